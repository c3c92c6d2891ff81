#pragma once
// The marks of the client selection (ORV_CLIENTES.TP_SELECIONADO, "S" marked)
// and the history rows written for the marked clients.  They work on the rows
// the client dataset lists, so they serve whatever selection is open.
#include <QDate>
#include <QString>
#include <QVariant>

class DataSet;

namespace SelecaoClientes {

// Sets TP_SELECIONADO of every listed client to "S" (marcar) or "N",
// posting each row.  False when a post fails (the walk stops there).
bool MarcarTodos(DataSet &clientes, bool marcar);
// Turns the mark of the current client over ("S" <-> "N").
bool AlternarMarca(DataSet &clientes);

struct Registro {
    QDate data;
    QVariant acao, atendente, situacao;   // null: not chosen
    QString observacoes;
};
// Appends one history row (CRM_CLIENTES_HISTORICO) for every listed client.
// False when a post fails.
bool RegistrarHistorico(DataSet &clientes, DataSet &historico, const Registro &r);

}
