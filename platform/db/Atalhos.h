#pragma once
// Short forms the data modules and windows use to reach a dataset's fields by
// a literal name.  Every file takes the ones it uses with `using Atalhos::...`
// instead of keeping its own copy.
#include "db/DataSet.h"
#include "db/Field.h"
#include "money/Currency.h"
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace Atalhos {
inline QString f(const char *nome) { return QString::fromLatin1(nome); }
// (found by the text's address, without making a string of the name)
inline Field &campo(DataSet &d, const char *nome) { return d.fieldByName(nome); }
inline Currency valor(DataSet &d, const char *nome) { return campo(d, nome).asCurrency(); }
inline QString texto(DataSet &d, const char *nome) { return campo(d, nome).asString(); }
inline QVariant valorDe(DataSet &d, const char *nome) { return campo(d, nome).value(); }
inline void definirValor(DataSet &d, const char *nome, const QVariant &v) { campo(d, nome).setValue(v); }
inline void definir(DataSet &d, const char *nome, const char *texto) { campo(d, nome).setAsString(f(texto)); }
// Opens a dataset that is not open yet.
inline bool abrir(DataSet &d) { return d.isActive() || d.open(); }

inline const QMetaType Texto{QMetaType::QString};
inline const QMetaType Inteiro{QMetaType::Int};

// A looked-up text field: `campo` shows `resultado` of the row of `origem`
// whose `chaveOrigem` equals this dataset's `chave`.
inline void pesquisa(DataSet &ds, const char *campo, const char *chave, DataSet &origem, const char *chaveOrigem,
                     const char *resultado)
{
    ds.addLookupField(f(campo), Texto, f(chave), &origem, f(chaveOrigem), f(resultado));
}
}
