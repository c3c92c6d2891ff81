#include "movChequesPagamentos.h"
#include "OrdemTitulos.h"
#include "db/Atalhos.h"
#include "Direitos.h"
#include "Encargos.h"
#include "EscritaGuardada.h"
#include "movCheques.h"

#include "FuncoesGerais.h"
#include "Relogio.h"
#include "SeletorBaixaCaixa.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "ui/DBGrid.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
using Atalhos::f;
}  // namespace

TmovChequesPagamentos::TmovChequesPagamentos(QWidget *parent) : TmstMaster(QStringLiteral("movChequesPagamentos"), parent)
{
    setWindowTitle(QStringLiteral("Cheques - Selecionar Pagamentos"));
    resize(820, 440);
    TdtmOrvanel &o = *dtmOrvanel;
    qryPagamentos.setConnection(&o.conexao());
    qryPagamentos.setObjectName(QStringLiteral("qryPagamentos"));
    // Posts from this query write ORV_PAGAMENTOS and find the row by ID_PAGAMENTO, so the joined
    // payee name is only shown and never written.
    qryPagamentos.setUpdateTable(QStringLiteral("ORV_PAGAMENTOS"));
    qryPagamentos.setKeyFields(QStringLiteral("ID_PAGAMENTO"));

    auto *v = new QVBoxLayout(pnlCorpo);
    auto *g = new QGridLayout;
    auto data = [this](const char *nome) { return CaixaDataDigitada(pnlCorpo, nome); };
    edtVencimentoInicial = data("edtVencimentoInicial");
    edtVencimentoFinal = data("edtVencimentoFinal");
    cmbFavorecido = new DBLookupCombo(pnlCorpo);
    cmbFavorecido->setObjectName(QStringLiteral("cmbFavorecido"));
    cmbFavorecido->setLookup(&o.tblContasCredito, f("ID_PLANOCONTA"), f("TX_TITULO"));
    // the suppliers are read when the box is first used: the payables name
    // their payees with their own rows
    cmbFavorecido->setOpenOnUse();
    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), pnlCorpo);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnTodos = new QPushButton(QStringLiteral("&Todos"), pnlCorpo);
    btnTodos->setObjectName(QStringLiteral("btnTodos"));
    g->addWidget(new QLabel(QStringLiteral("Vencimento"), pnlCorpo), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("até"), pnlCorpo), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Favorecido"), pnlCorpo), 0, 2);
    g->addWidget(edtVencimentoInicial, 1, 0);
    g->addWidget(edtVencimentoFinal, 1, 1);
    g->addWidget(cmbFavorecido, 1, 2);
    g->addWidget(btnSelecionar, 1, 3);
    g->addWidget(btnTodos, 1, 4);
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    grdPagamentos = new DBGrid(pnlCorpo);
    grdPagamentos->setObjectName(QStringLiteral("grdPagamentos"));
    // Read-only with whole-row selection: the grid only chooses a row, and every change goes
    // through Prender.
    grdPagamentos->setReadOnly(true);
    grdPagamentos->setRowSelect(true);
    grdPagamentos->setDataSource(&qryPagamentos);
    grdPagamentos->setColumns({f("DT_VENCIMENTO"), f("CD_CREDITO"), f("TX_FAVORECIDO"), f("VL_DOCUMENTO"), f("DT_PAGAMENTO")},
                              {QStringLiteral("Vencimento"), QStringLiteral("Documento"), QStringLiteral("Favorecido"),
                               QStringLiteral("Valor Documento"), QStringLiteral("Pagamento")});
    grdPagamentos->setColumnWidths({90, 110, 260, 120, 90});
    v->addWidget(grdPagamentos, 1);
    lblNota = new QLabel(QStringLiteral("Clique para selecionar o pagamento"), pnlCorpo);
    lblNota->setObjectName(QStringLiteral("lblNota"));
    v->addWidget(lblNota);

    connect(btnSelecionar, &QPushButton::clicked, this, [this] { runGuarded([this] { Selecionar(); }); });
    connect(btnTodos, &QPushButton::clicked, this, [this] { runGuarded([this] { Todos(); }); });
    // A row chosen in the grid (double click or Enter) attaches that payable to the current
    // cheque.
    connect(grdPagamentos, &DBGrid::rowChosen, this, [this] { runGuarded([this] { Prender(); }); });

    // on show both dates are today and the selection runs
    const QString hoje = Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy"));
    edtVencimentoInicial->setText(hoje);
    edtVencimentoFinal->setText(hoje);
}

TmovChequesPagamentos::~TmovChequesPagamentos() = default;

void TmovChequesPagamentos::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    // m_mostrado limits the automatic selection to the first show; showing the window again keeps
    // the user's filters and rows.
    if (!m_mostrado) {
        m_mostrado = true;
        runGuarded([this] { Selecionar(); });
    }
}

bool TmovChequesPagamentos::Selecionar()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    // Both dates must be readable before anything runs; a date DataLida leaves invalid adds no
    // bound on that side, as the isValid checks below show.
    QDate inicio, fim;
    if (!DataLida(edtVencimentoInicial->text(), inicio) || !DataLida(edtVencimentoFinal->text(), fim)) {
        Dialogs::information(QStringLiteral("Data inválida."));
        return false;
    }
    // ConferirPeriodo can refuse the range, and edtVencimentoFinal is the field it is given for
    // that case.
    if (!ConferirPeriodo(QStringLiteral("Vencimento"), inicio, fim, edtVencimentoFinal)) return false;
    DataSet &q = qryPagamentos;
    if (q.isEditing()) q.cancel();
    q.close();
    q.setFiltered(false);
    q.clearParams();
    // only open real titles can be paid by a cheque; each with its payee's name
    QString sql = TdtmOrvanel::PagamentosComFavorecido()
                  + QStringLiteral(" WHERE T.DT_PAGAMENTO IS NULL AND T.TP_PAGAMENTO='R' AND T.TP_SITUACAO = 'A'");
    if (inicio.isValid()) {
        sql += QStringLiteral(" AND T.DT_VENCIMENTO >= :DT_INICIAL");
        q.setParam(QStringLiteral("DT_INICIAL"), inicio);
    }
    if (fim.isValid()) {
        sql += QStringLiteral(" AND T.DT_VENCIMENTO < :DT_FINAL");
        // The end bound is exclusive on the next day, so a due date on the final day counts at any
        // time: a final date of the 10th binds DT_FINAL to the 11th at midnight.
        q.setParam(QStringLiteral("DT_FINAL"), fim.addDays(1));
    }
    const QVariant favorecido = cmbFavorecido->value();
    if (favorecido.isValid() && !favorecido.isNull()) {
        sql += QStringLiteral(" AND T.ID_CONTA_CREDITO = :ID_FAVORECIDO");
        q.setParam(QStringLiteral("ID_FAVORECIDO"), favorecido);
    }
    // OrdemPorVencimento is told whether the rows are narrowed to one payee.
    sql += OrdemPorVencimento(favorecido.isValid() && !favorecido.isNull());
    q.setSql(sql);
    // The result is whether the query opened; a failed open leaves the grid empty.
    return q.open();
}

void TmovChequesPagamentos::Todos()
{
    DataSet &q = qryPagamentos;
    // With no selection run yet there is nothing to filter.
    if (!q.isActive()) return;
    // Keeps only rows whose DT_PAGAMENTO is still null, so payables that Prender has settled since
    // the selection drop out of view.
    q.setFilterFunction([](DataSet &d) { return d.fieldByName(QStringLiteral("DT_PAGAMENTO")).isNull(); });
    q.setFiltered(true);
}

bool TmovChequesPagamentos::Prender()
{
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &q = qryPagamentos;
    DataSet &cheque = o.tblCheques;
    // Both the chosen payable and the target cheque must exist; a cheque row without an ID_CHEQUE
    // has not been saved and cannot be referenced.
    if (!q.isActive() || q.isEmpty() || !cheque.isActive() || cheque.isEmpty()) return false;
    if (cheque.fieldByName(f("ID_CHEQUE")).isNull()) return false;
    // attaching settles the payable on the cheque
    if (!Direitos::Permitir(Direitos::Acao::BaixarPagamento)) return false;
    // a title already paid is never paid again
    if (!q.fieldByName(f("DT_PAGAMENTO")).isNull() || q.fieldByName(f("TP_SITUACAO")).asString() != QLatin1String("A"))
        return false;
    // The cheque payment form comes from the first ORV_CONFIGURACAO row and is read before the
    // edit starts, so no query runs while the row is being edited.
    const QVariant forma = o.conexao().scalar(QStringLiteral("SELECT FIRST 1 ID_FORMAPAGAMENTO_CHEQUE FROM ORV_CONFIGURACAO"));
    if (!q.edit()) return false;
    // The payment date is the cheque's issue date, not today; AplicarEncargos below reckons the
    // charges from the fields set here.
    const QDate pagamento = cheque.fieldByName(f("DT_EMISSAO")).asDate();
    q.fieldByName(f("ID_CHEQUE")).setValue(cheque.fieldByName(f("ID_CHEQUE")).value());
    // The debit account is the chart-of-accounts row of the bank account current in
    // tblContasBancarias, which is the one picked when the cheque screens were opened.
    q.fieldByName(f("ID_CONTA_DEBITO")).setValue(o.tblContasBancarias.fieldByName(f("ID_PLANOCONTA")).value());
    q.fieldByName(f("ID_FORMA_DEBITO")).setValue(forma);
    q.fieldByName(f("ID_TIPOPAGAMENTO")).setValue(cheque.fieldByName(f("ID_TIPOPAGAMENTO")).value());
    // The cheque number becomes the payable's debit document, and status B marks the payable as
    // settled.
    q.fieldByName(f("CD_DEBITO")).setAsString(cheque.fieldByName(f("CD_CHEQUE")).asString());
    q.fieldByName(f("DT_PAGAMENTO")).setAsDate(pagamento);
    q.fieldByName(f("TP_SITUACAO")).setAsString(QStringLiteral("B"));
    // paid on the cheque's date: the fine, interest, discount and bank fee
    // the payable stores, by the rule of every settlement
    AplicarEncargos(q, TipoTitulo::Pagamento);
    // the payable and the cheque's value are one unit: both written, or neither
    const QString documento = q.fieldByName(f("CD_CREDITO")).asString().trimmed();
    // The post and the cheque value share this guarded write: a failed post is recorded through
    // Falhou with the payable's document, and in that case the cheque value is not written.
    EscritaGuardada g(o.conexao());
    if (!q.post()) g.Falhou(QStringLiteral("o pagamento ") + documento);
    else
        GravarValorCheque(g, cheque.fieldByName(f("ID_CHEQUE")).value(),
                          QStringLiteral("o cheque ") + cheque.fieldByName(f("CD_CHEQUE")).asString().trimmed());
    // When the write does not commit, the dataset is put back to match the database before the
    // user sees Motivo's reason.
    if (!g.Confirmar()) {
        if (q.isEditing()) q.cancel();
        else q.refresh();   // the post was undone with the transaction
        Dialogs::warning(QStringLiteral("O PAGAMENTO não foi preso ao cheque: ") + g.Motivo()
                         + QStringLiteral(". Nada foi alterado."));
        return false;
    }
    // True only when the payable and the cheque value were both committed.
    return true;
}

void TmovChequesPagamentos::FormClose()
{
    TmstMaster::FormClose();
    // A pending edit is cancelled before the query closes, so a half-filled payable is never left
    // pending.
    if (qryPagamentos.isEditing()) qryPagamentos.cancel();
    qryPagamentos.close();
}
