/*
 * Lets the user tie a client's undeposited cheque to the current payable, or free one already
 * tied, from the shared tblRecebimentos list, and keeps the payable's cheque amounts in step. The
 * constructor saves the list's SQL, filter and open state and closes it; btnFiltrarClick rebuilds
 * its SQL from SqlCheques plus the filters typed. A double click or Enter runs
 * grdPagamentosDblClick, which posts the cheque and then calls GravarValoresChequesPagamento
 * inside the same EscritaGuardada, so both writes are confirmed or undone together. FormClose,
 * reached by closing or from the destructor, puts the list back once.
 */
#include "movPagamentosCheques.h"
#include "FuncoesGerais.h"
#include "db/Atalhos.h"
#include "Direitos.h"

#include "EscritaGuardada.h"

#include "Relogio.h"
#include "SeletorBaixaCaixa.h"
#include "db/DataSet.h"
#include "db/Connection.h"
#include "money/Currency.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "ui/DBGrid.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using Atalhos::f;

// Base of every search: receipts with bank data and no receipt date, whether tied or not;
// btnFiltrarClick appends its filters to it with AND.
const QString SqlCheques =
    QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE DT_RECEBIMENTO IS NULL AND TX_BANCO IS NOT NULL");
}  // namespace

bool GravarValoresChequesPagamento(EscritaGuardada &g, const QVariant &idPagamento, const QString &nome)
{
    // Read after the cheque's own post in the same operation, so the sum already counts a cheque
    // just tied and leaves out one just freed; a payable with no cheques gets 0 through COALESCE.
    const auto lido = g.Ler(QStringLiteral("SELECT COALESCE(SUM(VL_DOCUMENTO), 0) FROM ORV_RECEBIMENTOS WHERE ID_PAGAMENTO = ?"),
                            {idPagamento});
    if (!lido) return g.Falhou(nome);
    const Currency cheques = Currency::fromDouble(lido->at(0).toDouble()).roundedToCents();
    // the paid amount written settles, changes or reopens the payable: the
    // right that a post of the payable would need
    const auto titulo = g.Ler(QStringLiteral("SELECT DT_PAGAMENTO, VL_PAGAMENTO, COALESCE(VL_COMPLEMENTO, 0) "
                                             "FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ? WITH LOCK"),
                              {idPagamento}, nome);
    // When the payable is not read, g.Alterada reports it as changed while the operation is still
    // active; otherwise false is returned as it is.
    if (!titulo) return g.Ativa() ? g.Alterada(nome) : false;
    // Example: cheques 300,00 and complement 50,00 give 350,00, the same amount the UPDATE writes
    // to VL_PAGAMENTO.
    const Currency pago = cheques + Currency::fromDouble(titulo->at(2).toDouble());
    // The old payment date and amount against the same date with the new amount tell whether the
    // write settles, alters or reopens the payable; no action means no right is checked.
    const auto acao = Direitos::AcaoDaBaixa(
        BaixaTitulo::MudancaDaGravacao(titulo->at(0), titulo->at(1), titulo->at(0), pago.toDouble()), false);
    if (acao && !Direitos::Tem(*acao))
        return g.Recusar(nome, *acao == Direitos::Acao::BaixarPagamento
                                   ? QStringLiteral("não pode ser baixado por este usuário")
                                   : QStringLiteral("está baixado e este usuário não pode alterar a baixa"));
    // Both amounts come from the values read above, not from the open screen; the user and the
    // time are stamped with them.
    return g.Executar(QStringLiteral("UPDATE ORV_PAGAMENTOS SET VL_CHEQUES = ?, VL_PAGAMENTO = ? + COALESCE(VL_COMPLEMENTO, 0), "
                                     "ID_USUARIO = ?, DT_ATUALIZACAO = ? WHERE ID_PAGAMENTO = ?"),
                      {cheques.toDouble(), cheques.toDouble(), dtmSistema ? QVariant(dtmSistema->IdUsuario) : QVariant(),
                       Relogio::Agora(), idPagamento},
                      nome);
}

TmovPagamentosCheques::TmovPagamentosCheques(QWidget *parent)
    : TmstMaster(QStringLiteral("movPagamentosCheques"), parent), m_recebimentos(dtmOrvanel->tblRecebimentos)
{
    setWindowTitle(QStringLiteral("Selecionar Cheques para Pagamentos"));
    resize(820, 440);
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &r = m_recebimentos;
    // what the shared list was, to be put back on closing
    m_sql = r.sql();
    m_filtro = r.filterText();
    m_filtrado = r.isFiltered();
    m_ativo = r.isActive();
    // A pending edit on the shared list is dropped before closing it; the list stays closed and
    // unfiltered until the first search.
    if (r.isEditing()) r.cancel();
    r.close();
    r.setFiltered(false);
    // The client lookup needs the debit accounts open; FormClose does not close them again.
    if (!o.tblContasDebito.isActive()) o.tblContasDebito.open();

    auto *v = new QVBoxLayout(pnlCorpo);
    auto *g = new QGridLayout;
    cmbCliente = new DBLookupCombo(pnlCorpo);
    cmbCliente->setObjectName(QStringLiteral("cmbCliente"));
    cmbCliente->setLookup(&o.tblContasDebito, f("ID_PLANOCONTA"), f("TX_TITULO"));
    auto data = [this](const char *nome) { return CaixaDataDigitada(pnlCorpo, nome); };
    edtVencimentoInicial = data("edtVencimentoInicial");
    edtVencimentoFinal = data("edtVencimentoFinal");
    edtCheque = new QLineEdit(pnlCorpo);
    edtCheque->setObjectName(QStringLiteral("edtCheque"));
    btnFiltrar = new QPushButton(QStringLiteral("&Selecionar"), pnlCorpo);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    g->addWidget(new QLabel(QStringLiteral("Cliente"), pnlCorpo), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Vencimento"), pnlCorpo), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), pnlCorpo), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Cheque"), pnlCorpo), 0, 3);
    g->addWidget(cmbCliente, 1, 0);
    g->addWidget(edtVencimentoInicial, 1, 1);
    g->addWidget(edtVencimentoFinal, 1, 2);
    g->addWidget(edtCheque, 1, 3);
    g->addWidget(btnFiltrar, 1, 4);
    g->setColumnStretch(0, 1);
    v->addLayout(g);
    lblNota = new QLabel(QStringLiteral("Clique 2x no cheque para efetuar a baixa"), pnlCorpo);
    lblNota->setObjectName(QStringLiteral("lblNota"));
    v->addWidget(lblNota);
    grdPagamentos = new DBGrid(pnlCorpo);
    grdPagamentos->setObjectName(QStringLiteral("grdPagamentos"));
    grdPagamentos->setReadOnly(true);
    grdPagamentos->setRowSelect(true);
    grdPagamentos->setDataSource(&r);
    grdPagamentos->setColumns({f("TX_CLIENTE"), f("DT_VENCIMENTO"), f("VL_DOCUMENTO"), f("TX_BANCO"), f("TX_CONTA"),
                               f("TX_AGENCIA"), f("TX_CHEQUE")},
                              {QStringLiteral("Cliente"), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                               QStringLiteral("Bco."), QStringLiteral("Conta"), QStringLiteral("Ag."), QStringLiteral("Cheque")});
    grdPagamentos->setColumnWidths({240, 90, 100, 50, 90, 60, 80});
    // a cheque already tied to a payable is painted cyan
    grdPagamentos->setRowColors([](DataSet &d, int linha) {
        const bool preso = !d.valueAt(linha, d.fieldByName(QStringLiteral("ID_PAGAMENTO")).index()).isNull();
        return preso ? QColor(Qt::cyan) : QColor(Qt::white);
    });
    v->addWidget(grdPagamentos, 1);

    connect(btnFiltrar, &QPushButton::clicked, this, [this] { runGuarded([this] { btnFiltrarClick(); }); });
    connect(grdPagamentos, &DBGrid::rowChosen, this, [this] { runGuarded([this] { grdPagamentosDblClick(); }); });
}

TmovPagamentosCheques::~TmovPagamentosCheques()
{
    // A window destroyed without FormClose having run still restores the shared list; m_devolvido
    // keeps it to one restore.
    if (!m_devolvido) FormClose();
}

bool TmovPagamentosCheques::btnFiltrarClick()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    QDate inicio, fim;
    // Each box is read on its own; a successful read that leaves its QDate invalid adds no bound
    // on that side.
    if (!DataLida(edtVencimentoInicial->text(), inicio) || !DataLida(edtVencimentoFinal->text(), fim)) {
        Dialogs::information(QStringLiteral("Data inválida."));
        return false;
    }
    if (!ConferirPeriodo(QStringLiteral("Vencimento"), inicio, fim, edtVencimentoFinal)) return false;
    DataSet &r = m_recebimentos;
    if (r.isEditing()) r.cancel();
    r.close();
    // Parameters of the previous search are dropped so only those of the filters now filled stay
    // bound.
    r.clearParams();
    QString sql = SqlCheques;
    if (inicio.isValid()) {
        sql += QStringLiteral(" AND DT_VENCIMENTO >= :DT_INICIAL");
        r.setParam(QStringLiteral("DT_INICIAL"), inicio);
    }
    if (fim.isValid()) {
        sql += QStringLiteral(" AND DT_VENCIMENTO <= :DT_FINAL");
        r.setParam(QStringLiteral("DT_FINAL"), fim);
    }
    // A cleared lookup gives an invalid or null value; both mean any client.
    const QVariant cliente = cmbCliente->value();
    if (cliente.isValid() && !cliente.isNull()) {
        sql += QStringLiteral(" AND ID_CONTA_DEBITO = :ID_CLIENTE");
        r.setParam(QStringLiteral("ID_CLIENTE"), cliente);
    }
    const QString cheque = edtCheque->text().trimmed();
    if (!cheque.isEmpty()) {
        sql += QStringLiteral(" AND TX_CHEQUE = :TX_CHEQUE");
        r.setParam(QStringLiteral("TX_CHEQUE"), cheque);
    }
    // Example: only a final date and cheque 123 give SqlCheques plus AND DT_VENCIMENTO <=
    // :DT_FINAL AND TX_CHEQUE = :TX_CHEQUE, with two parameters.
    r.setSql(sql);
    return r.open();
}

bool TmovPagamentosCheques::grdPagamentosDblClick()
{
    DataSet &r = m_recebimentos;
    DataSet &t = dtmOrvanel->tblPagamentos;
    if (!r.isActive() || r.isEmpty()) return false;
    // the payable whose cheques change: the one the cheque pays now, or the current one
    const bool soltar = !r.fieldByName(f("ID_PAGAMENTO")).isNull();
    const QVariant pagamento = soltar ? r.fieldByName(f("ID_PAGAMENTO")).value() : t.fieldByName(f("ID_PAGAMENTO")).value();
    // CD_CREDITO only names the payable in messages; when empty the id is used instead.
    const QString documento =
        dtmOrvanel->conexao().scalar(QStringLiteral("SELECT CD_CREDITO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?"), {pagamento})
            .toString()
            .trimmed();
    const QString cheque = r.fieldByName(f("TX_CHEQUE")).asString().trimmed();
    // tying a client's cheque settles it; freeing it reopens it
    if (!Direitos::Permitir(soltar ? Direitos::Acao::AlterarRecebimentoBaixado : Direitos::Acao::BaixarRecebimento))
        return false;
    // Rights are checked before any write; the cheque's post and the payable's amounts then share
    // this one guarded operation.
    EscritaGuardada g(dtmOrvanel->conexao());
    if (!r.edit()) return false;
    if (soltar) {
        // the cheque is freed: what tying it wrote is cleared
        for (const char *c : {"ID_PAGAMENTO", "DT_RECEBIMENTO", "VL_RECEBIMENTO", "ID_CONTA_CREDITO", "ID_FORMA_CREDITO",
                              "DT_CREDITO"})
            r.fieldByName(f(c)).clear();
    } else {
        // the cheque is received the day it is tied, whatever the payable's
        // own payment date
        r.fieldByName(f("ID_PAGAMENTO")).setValue(t.fieldByName(f("ID_PAGAMENTO")).value());
        r.fieldByName(f("DT_RECEBIMENTO")).setAsDate(Relogio::Hoje());
        // The amount received is the cheque's full face value.
        r.fieldByName(f("VL_RECEBIMENTO")).setValue(r.fieldByName(f("VL_DOCUMENTO")).value());
    }
    // The payable's amounts are recomputed only after the cheque's post succeeded; a failed post
    // records the failure under the cheque's name.
    if (!r.post()) g.Falhou(QStringLiteral("o cheque ") + cheque);
    else GravarValoresChequesPagamento(g, pagamento, QStringLiteral("o pagamento ") + (documento.isEmpty() ? pagamento.toString() : documento));
    // On failure the list is brought back to the database and the message carries g.Motivo().
    if (!g.Confirmar()) {
        if (r.isEditing()) r.cancel();
        else r.refresh();   // the post was undone with the transaction
        Dialogs::warning((soltar ? QStringLiteral("O cheque não foi solto: ") : QStringLiteral("O cheque não foi preso ao pagamento: "))
                         + g.Motivo() + QStringLiteral(". Nada foi alterado."));
        return false;
    }
    return true;
}

void TmovPagamentosCheques::FormClose()
{
    // Runs once: the destructor calls it again after a normal close.
    if (m_devolvido) return;
    m_devolvido = true;
    TmstMaster::FormClose();
    DataSet &r = m_recebimentos;
    if (r.isEditing()) r.cancel();
    r.close();
    // Unfiltered while the old filter text is set, then the saved flag is reapplied; the list is
    // reopened only if it was open when the window came.
    r.setFiltered(false);
    r.clearParams();
    r.setSql(m_sql);
    r.setFilterText(m_filtro);
    r.setFiltered(m_filtrado);
    if (m_ativo) r.open();
}
