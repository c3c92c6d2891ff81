#include "SelecaoClientes.h"

#include "db/DataSet.h"
#include "ui/Cursor.h"

namespace {

// Controls off for the walk, back on (and the row kept) on every way out.
struct Percurso {
    explicit Percurso(DataSet &d) : ds(d), marca(d.bookmark()) { ds.disableControls(); }
    ~Percurso()
    {
        if (ds.bookmarkValid(marca)) ds.gotoBookmark(marca);
        ds.enableControls();
    }
    DataSet &ds;
    DataSet::Bookmark marca;
};

}

bool SelecaoClientes::MarcarTodos(DataSet &clientes, bool marcar)
{
    BusyCursor ampulheta;
    Percurso p(clientes);
    const QString valor = marcar ? QStringLiteral("S") : QStringLiteral("N");
    for (clientes.first(); !clientes.eof(); clientes.next()) {
        if (!clientes.edit()) return false;
        clientes.fieldByName(QStringLiteral("TP_SELECIONADO")).setValue(valor);
        if (!clientes.post()) {
            clientes.cancel();
            return false;
        }
    }
    return true;
}

bool SelecaoClientes::AlternarMarca(DataSet &clientes)
{
    if (clientes.isEmpty() || !clientes.edit()) return false;
    Field &f = clientes.fieldByName(QStringLiteral("TP_SELECIONADO"));
    f.setValue(f.asString() == u"S" ? QStringLiteral("N") : QStringLiteral("S"));
    if (clientes.post()) return true;
    clientes.cancel();
    return false;
}

bool SelecaoClientes::RegistrarHistorico(DataSet &clientes, DataSet &historico, const Registro &r)
{
    BusyCursor ampulheta;
    bool ok = true;
    {
        Percurso p(clientes);
        for (clientes.first(); !clientes.eof(); clientes.next()) {
            if (!historico.isActive()) historico.open();
            if (!historico.append()) return false;
            historico.fieldByName(QStringLiteral("ID_CLIENTE")).setValue(clientes.fieldByName(QStringLiteral("ID_CLIENTE")).value());
            historico.fieldByName(QStringLiteral("DT_HISTORICO")).setValue(r.data);
            if (!r.acao.isNull()) historico.fieldByName(QStringLiteral("ID_ACAO")).setValue(r.acao);
            if (!r.atendente.isNull()) historico.fieldByName(QStringLiteral("ID_FUNCIONARIO")).setValue(r.atendente);
            if (!r.situacao.isNull()) historico.fieldByName(QStringLiteral("ID_SITUACAO")).setValue(r.situacao);
            if (!r.observacoes.isEmpty())
                historico.fieldByName(QStringLiteral("TL_OBSERVACOES")).setValue(r.observacoes);
            if (!historico.post()) {
                historico.cancel();
                ok = false;
                break;
            }
        }
    }
    if (historico.isActive()) historico.refresh();
    return ok;
}
