#include "ModuloDados.h"
#include "db/DataSet.h"
#include "dtmSistema.h"

void ModuloDados::definir(DataSet &ds, Connection &c, const char *nome, const char *tabela, const QString &sql)
{
    ds.setConnection(&c);
    ds.setObjectName(QString::fromLatin1(nome));
    ds.setUpdateTable(QString::fromLatin1(tabela));
    ds.setSql(sql);
}

void ModuloDados::formato(DataSet &ds, const char *campo, const char *mascara)
{
    ds.addDataField(QString::fromLatin1(campo)).setDisplayFormat(QString::fromLatin1(mascara));
}

std::function<int()> ModuloDados::usuarioDoSistema(std::function<int()> idUsuario)
{
    if (idUsuario) return idUsuario;
    return [] { return dtmSistema ? dtmSistema->IdUsuario : 0; };
}
