#include "LinhaRelida.h"
#include "EscritaGuardada.h"
#include "db/DataSet.h"

#include <QList>
#include <utility>

void RelerLinhaEmEdicao(DataSet &d, const QStringList &doBanco)
{
    if (!d.isActive() || d.isEmpty() || d.state() == DataSetState::Insert) return;
    const bool editando = d.isEditing();
    QList<std::pair<int, QVariant>> mudados;
    if (editando) {
        for (int i = 0; i < d.fieldCount(); ++i) {
            const Field &f = d.field(i);
            if (f.kind() == FieldKind::Data && !doBanco.contains(f.name())
                && !EscritaGuardada::MesmoValor(f.value(), f.oldValue()))
                mudados << std::pair{i, f.value()};
        }
        d.cancel();
    }
    d.refreshRecord();
    if (!editando || !d.edit()) return;
    for (const auto &[i, v] : mudados) d.field(i).setValue(v);
}
