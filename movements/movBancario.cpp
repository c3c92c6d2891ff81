/*
 * Runs the bank account's day-sheet window. Each row of the bank-day table holds one working day's
 * opening book and available balances, the totals of its receipts, payments, transfers and issued
 * and cleared cheques, and the closing balances worked out from them. The constructor builds a
 * header bound to that row and tabbed read-only grids over five per-day views. It also swaps the
 * chart of accounts to its full query, which FormClose puts back. Every action that changes the
 * day's titles re-reads the affected view and then calls CalcularMovimento, which re-sums all
 * views into the row being edited. RecalcularSaldo chains closing balances forward from day to
 * day, and the print actions build a report fed by pipelines over the day and its views.
 */
#include "movBancario.h"
#include "db/Atalhos.h"
#include "Direitos.h"
#include "SaldoConta.h"
#include "movPagamentos.h"
#include "movRecebimentos.h"

#include "Janelas.h"
#include "VisualizarRelatorio.h"
#include "db/Abort.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "movBancarioPagamentos.h"
#include "movBancarioTransferencias.h"
#include "movChequesContasBancarias.h"
#include "MovimentoDiario.h"
#include "report/DataSetPipeline.h"
#include "ui/Cursor.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include "ui/DBRadioGroup.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/IncrementalSearch.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

namespace {

using Atalhos::f;

using Atalhos::abrir;

// Every method in this window reads or writes the current row of this table, so moving it
// elsewhere changes which day they act on.
DataSet &dias() { return dtmOrvanel->tblBancario; }

// The lists of the day sheet.
std::array<DataSet *, 5> visoes()
{
    // The order is receipts, payments, transfers, issued cheques, cleared cheques. The
    // constructor, FormShow and AbrirDia each loop over all five, so a view added to the sheet
    // must be added here as well.
    TdtmOrvanel &o = *dtmOrvanel;
    return {&o.tblBancarioRecebimentos, &o.tblBancarioPagamentos, &o.tblBancarioTransferencias, &o.tblBancarioEmitidos,
            &o.tblBancarioCompensados};
}

}  // namespace

// Starts from the day after, so the input day itself is never returned, and steps past weekends
// only. For example, Friday gives Saturday, then Sunday, then Monday. Saturday and Sunday input
// also both give Monday.
QDate TmovBancario::ProximoDiaUtil(const QDate &dia)
{
    QDate d = dia.addDays(1);
    while (d.dayOfWeek() == Qt::Saturday || d.dayOfWeek() == Qt::Sunday) d = d.addDays(1);
    return d;
}

// Builds the whole form over the bank-day table and wires every button through runGuarded. It
// leaves the day views closed so that FormShow reads them once, for the latest day.
TmovBancario::TmovBancario(QWidget *parent) : TmstCadastro(QStringLiteral("movBancario"), parent)
{
    setWindowTitle(QStringLiteral("Movimento Bancário"));
    resize(960, 640);
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet *ds = &o.tblBancario;

    // dtmSistema is tested before use, so the window still opens without it, only without the firm
    // and user tables.
    if (dtmSistema) {
        abrir(dtmSistema->tblEmpresa);
        abrir(dtmSistema->tblUsuarios);
    }
    // the whole chart, for the lookups of the day's views; put back on closing
    m_sqlPlanoContas = o.tblPlanoContas.sql();
    // The query text and the open state are both kept, so that FormClose can restore the chart
    // exactly, reopening it only if it was open before.
    m_planoContasAtivo = o.tblPlanoContas.isActive();
    o.tblPlanoContas.close();
    o.tblPlanoContas.setSql(QStringLiteral("SELECT * FROM ORV_PLANOCONTAS"));
    o.tblPlanoContas.open();
    // The whole lists of titles and the account's cheques are not read as the
    // window opens: nothing it shows comes from them (the day views name
    // their accounts and cheques themselves), and a title list shown names
    // each of its titles' accounts from the chart lists, which reads every
    // client of the firm.  What needs them opens them: the pickers, the title
    // windows, reopening a title, adding or removing a transfer.
    for (DataSet *d : {&o.tblContasDebito, &o.tblContasCredito, &o.tblContasCorrente, &o.tblContasReceitas,
                       &o.tblContasDespesas, &o.tblCentrosCusto, &o.tblContasBancarias, &o.tblFormasPagamento,
                       &o.tblFormasRecebimento, &o.tblTiposPagamento, &o.tblTiposRecebimento, &o.tblMensagens,
                       &o.tblTiposDocumentos, &o.tblConfiguracao})
        abrir(*d);
    // One ListaCompartilhada is kept for each title list. FormClose calls Devolver on each of them
    // as the window closes.
    for (DataSet *d : {&o.tblPagamentos, &o.tblRecebimentos, &o.tblTransferencias})
        m_listas.push_back(std::make_unique<ListaCompartilhada>(*d));

    setDataSource(ds);
    // Incremental search and the search grid both work on the movement date, one row per day.
    edtProcurar->setSearchField(f("DT_MOVIMENTO"));
    edtProcurar->setDataSource(ds, f("DT_MOVIMENTO"));
    grdProcurar->setColumns({f("DT_MOVIMENTO"), f("VL_SALDO_ANTERIOR"), f("VL_RECEBIMENTOS"), f("VL_PAGAMENTOS"),
                             f("VL_TRANSFERENCIAS"), f("VL_SALDO_ATUAL"), f("VL_DISPONIVEL_ATUAL"), f("TP_SITUACAO"),
                             f("DT_CONCILIACAO")},
                            {QStringLiteral("Data Movimento"), QStringLiteral("Vlr. Saldo Anterior"),
                             QStringLiteral("Vlr. Recebimentos"), QStringLiteral("Vlr. Pagamentos"),
                             QStringLiteral("Vlr. Transferências"), QStringLiteral("Vl. Saldo Atual"),
                             QStringLiteral("Saldo Disponível"), QStringLiteral("Situação"),
                             QStringLiteral("Data Conciliação")});
    grdProcurar->setColumnWidths({100, 115, 115, 100, 120, 100, 110, 60, 105});

    // The menu is attached through setMenuBar on the main layout, so it sits above the header
    // rather than inside any page.
    mnuPrincipal = new QMenuBar(this);
    mnuPrincipal->setObjectName(QStringLiteral("mnuPrincipal"));
    QMenu *opcoes = mnuPrincipal->addMenu(QStringLiteral("Opções"));
    mnuEncerrarMovimento = opcoes->addAction(QStringLiteral("Encerrar Movimento"));
    mnuEncerrarMovimento->setObjectName(QStringLiteral("mnuEncerrarMovimento"));
    mnuRecalcularSaldo = opcoes->addAction(QStringLiteral("Recalcular Saldo desta Data em Diante"));
    mnuRecalcularSaldo->setObjectName(QStringLiteral("mnuRecalcularSaldo"));
    QMenu *impressao = mnuPrincipal->addMenu(QStringLiteral("Impressão"));
    mnuImprimirMovimento = impressao->addAction(QStringLiteral("Movimento Bancário"));
    mnuImprimirMovimento->setObjectName(QStringLiteral("mnuImprimirMovimento"));
    layoutPrincipal->setMenuBar(mnuPrincipal);

    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), navPrincipal);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    // The print button is added only when the navigator has a layout; otherwise it is created but
    // not placed.
    if (auto *l = navPrincipal->layout()) l->addWidget(btnImprimir);

    // header
    grpCabecalho = new QGroupBox(this);
    grpCabecalho->setObjectName(QStringLiteral("grpCabecalho"));
    auto *gc = new QGridLayout(grpCabecalho);
    edtDataMovimento = new DBDateEdit(grpCabecalho);
    edtDataMovimento->setObjectName(QStringLiteral("edtDataMovimento"));
    edtDataMovimento->setDataSource(ds, f("DT_MOVIMENTO"));
    // Every header value box is read-only. The totals in them are written only by code
    // (CalcularMovimento, AbrirDia, RecalcularSaldo) and never typed.
    auto valor = [&](const char *nome, const char *campo) {
        auto *e = new DBCurrencyEdit(grpCabecalho);
        e->setObjectName(f(nome));
        e->setDataSource(ds, f(campo));
        e->setReadOnly(true);
        return e;
    };
    edtSaldoAnterior = valor("edtSaldoAnterior", "VL_SALDO_ANTERIOR");
    edtSaldoAtual = valor("edtSaldoAtual", "VL_SALDO_ATUAL");
    edtDisponivelAnterior = valor("edtDisponivelAnterior", "VL_DISPONIVEL_ANTERIOR");
    edtDisponivelAtual = valor("edtDisponivelAtual", "VL_DISPONIVEL_ATUAL");
    edtRecebimentos = valor("edtRecebimentos", "VL_RECEBIMENTOS");
    edtPagamentos = valor("edtPagamentos", "VL_PAGAMENTOS");
    edtTransferencias = valor("edtTransferencias", "VL_TRANSFERENCIAS");
    edtEmitidos = valor("edtEmitidos", "VL_EMITIDOS");
    edtCompensados = valor("edtCompensados", "VL_COMPENSADOS");
    rdgSituacao = new DBRadioGroup(grpCabecalho);
    rdgSituacao->setObjectName(QStringLiteral("rdgSituacao"));
    rdgSituacao->setTitle(QStringLiteral("Situação"));
    // The two choices pair with the TP_SITUACAO values; RecalcularSaldo tests for "A" to find an
    // open day.
    rdgSituacao->setItems({QStringLiteral("Aberto\tA"), QStringLiteral("Fechado\tF")});
    rdgSituacao->setColumns(2);
    rdgSituacao->setDataSource(ds, f("TP_SITUACAO"));
    // The grid puts the date and the two balance pairs in rows 0–1 and the five totals in rows
    // 2–3. The situation box sits in column 5, spanning all four rows.
    gc->addWidget(new QLabel(QStringLiteral("Data Movimento"), grpCabecalho), 0, 0);
    gc->addWidget(edtDataMovimento, 1, 0);
    gc->addWidget(new QLabel(QStringLiteral("Saldo Bancário"), grpCabecalho), 0, 1, 1, 2);
    gc->addWidget(edtSaldoAnterior, 1, 1);
    gc->addWidget(edtSaldoAtual, 1, 2);
    gc->addWidget(new QLabel(QStringLiteral("Saldo Disponível"), grpCabecalho), 0, 3, 1, 2);
    gc->addWidget(edtDisponivelAnterior, 1, 3);
    gc->addWidget(edtDisponivelAtual, 1, 4);
    const QList<QPair<QString, QWidget *>> totais = {{QStringLiteral("Recebimentos"), edtRecebimentos},
                                                     {QStringLiteral("Pagamentos"), edtPagamentos},
                                                     {QStringLiteral("Transferências"), edtTransferencias},
                                                     {QStringLiteral("Cheques Emitidos"), edtEmitidos},
                                                     {QStringLiteral("Cheques Compens."), edtCompensados}};
    for (int i = 0; i < totais.size(); ++i) {
        gc->addWidget(new QLabel(totais[i].first, grpCabecalho), 2, i);
        gc->addWidget(totais[i].second, 3, i);
    }
    gc->addWidget(rdgSituacao, 0, 5, 4, 1);
    // The header goes just above the page control, whatever index that control has in the main
    // layout.
    layoutPrincipal->insertWidget(layoutPrincipal->indexOf(pcClientes), grpCabecalho);

    // pages
    tabRecebimentos = TabSheet1;
    pcClientes->setTabText(0, QStringLiteral("Recebimentos"));
    tabPagamentos = new QWidget;
    tabPagamentos->setObjectName(QStringLiteral("tabPagamentos"));
    tabTransferencias = new QWidget;
    tabTransferencias->setObjectName(QStringLiteral("tabTransferencias"));
    tabCheques = new QWidget;
    tabCheques->setObjectName(QStringLiteral("tabCheques"));
    pcClientes->insertTab(1, tabPagamentos, QStringLiteral("&Pagamentos"));
    pcClientes->insertTab(2, tabTransferencias, QStringLiteral("Transferências"));
    pcClientes->insertTab(3, tabCheques, QStringLiteral("Cheques"));

    // Every grid is read-only with whole-row selection. Titles are changed only through the
    // buttons and windows below, never in the grid.
    auto grade = [](QWidget *p, DataSet *visao, const char *nome, const QStringList &campos, const QStringList &titulos) {
        auto *g = new DBGrid(p);
        g->setObjectName(f(nome));
        g->setReadOnly(true);
        g->setRowSelect(true);
        g->setDataSource(visao);
        g->setColumns(campos, titulos);
        return g;
    };
    // Each button is created straight into the member that the pointer-to-pointer names, so the
    // listed order is both the on-screen order and the order of assignment.
    auto pagina = [&](QWidget *p, DBGrid *g, QList<QPair<const char *, QPushButton **>> botoes) {
        auto *v = new QVBoxLayout(p);
        v->addWidget(g, 1);
        auto *h = new QHBoxLayout;
        for (auto &[texto, destino] : botoes) {
            *destino = new QPushButton(QString::fromUtf8(texto), p);
            h->addWidget(*destino);
        }
        h->addStretch();
        v->addLayout(h);
    };
    grdRecebimentos = grade(tabRecebimentos, &o.tblBancarioRecebimentos, "grdRecebimentos",
                            {f("TX_CLIENTE"), f("TX_DESCRICAO"), f("TX_TIPORECEBIMENTO"), f("VL_RECEBIMENTO")},
                            {QStringLiteral("Cliente"), QStringLiteral("Descrição"), QStringLiteral("Tipo de Recebimento"),
                             QStringLiteral("Valor Recebimento")});
    grdRecebimentos->setColumnWidths({240, 240, 140, 120});
    pagina(tabRecebimentos, grdRecebimentos,
           {{"Baixar", &btnBaixarRecebimento},
            {"Adicionar", &btnAdicionarRecebimento},
            {"Remover", &btnRemoverRecebimento},
            {"Visualizar", &btnVisualizarRecebimento}});
    grdPagamentos = grade(tabPagamentos, &o.tblBancarioPagamentos, "grdPagamentos",
                          {f("TX_FAVORECIDO"), f("TX_DESCRICAO"), f("VL_PAGAMENTO"), f("CD_CHEQUE")},
                          {QStringLiteral("Favorecido"), QStringLiteral("Descrição"), QStringLiteral("Valor Pagamento"),
                           QStringLiteral("N.Cheque")});
    grdPagamentos->setColumnWidths({240, 280, 120, 90});
    pagina(tabPagamentos, grdPagamentos,
           {{"Baixar", &btnBaixarPagamento},
            {"Adicionar", &btnAdicionarPagamento},
            {"Remover", &btnRemoverPagamento},
            {"Visualizar", &btnVisualizarPagamento}});
    grdTransferencias = grade(tabTransferencias, &o.tblBancarioTransferencias, "grdTransferencias",
                              {f("TX_CONTA_DEBITO"), f("TX_CONTA_CREDITO"), f("TX_FORMAPAGAMENTO"), f("TX_DESCRICAO"),
                               f("VL_TRANSFERENCIA")},
                              {QStringLiteral("Conta de Débito"), QStringLiteral("Conta de Crédito"),
                               QStringLiteral("Forma de Pagamento"), QStringLiteral("Descrição"),
                               QStringLiteral("Valor Transferência")});
    grdTransferencias->setColumnWidths({180, 180, 140, 220, 130});
    pagina(tabTransferencias, grdTransferencias,
           {{"Adicionar", &btnAdicionarTransferencia}, {"Remover", &btnRemoverTransferencia}});
    {
        auto *v = new QVBoxLayout(tabCheques);
        auto *paginas = new QTabWidget(tabCheques);
        auto *emitidos = new QWidget;
        auto *compensados = new QWidget;
        paginas->addTab(emitidos, QStringLiteral("Emitidos"));
        paginas->addTab(compensados, QStringLiteral("Compensados"));
        grdEmitidos = grade(emitidos, &o.tblBancarioEmitidos, "grdEmitidos",
                            {f("DT_EMISSAO"), f("DT_VENCIMENTO"), f("CD_CHEQUE"), f("VL_CHEQUE"), f("TX_DESCRICAO")},
                            {QStringLiteral("Data Emissão"), QStringLiteral("Data Vencimento"), QStringLiteral("Número"),
                             QStringLiteral("Valor"), QStringLiteral("Descrição")});
        grdEmitidos->setColumnWidths({100, 110, 90, 110, 300});
        (new QVBoxLayout(emitidos))->addWidget(grdEmitidos);
        grdCompensados = grade(compensados, &o.tblBancarioCompensados, "grdCompensados",
                               {f("DT_EMISSAO"), f("DT_VENCIMENTO"), f("DT_COMPENSACAO"), f("CD_CHEQUE"), f("VL_CHEQUE"),
                                f("TX_DESCRICAO")},
                               {QStringLiteral("Data Emissão"), QStringLiteral("Data Vencimento"),
                                QStringLiteral("Compensação"), QStringLiteral("Número"), QStringLiteral("Valor"),
                                QStringLiteral("Descrição")});
        grdCompensados->setColumnWidths({100, 110, 100, 90, 110, 300});
        (new QVBoxLayout(compensados))->addWidget(grdCompensados);
        v->addWidget(paginas, 1);
        btnCheques = new QPushButton(QStringLiteral("Cheques"), tabCheques);
        auto *h = new QHBoxLayout;
        h->addWidget(btnCheques);
        h->addStretch();
        v->addLayout(h);
    }
    // the bank day has no receipts picker: its "Baixar" is not offered
    btnBaixarRecebimento->setVisible(false);
    // Object names are set here, after the pages have made the buttons, because pagina only takes
    // the visible text.
    const QList<QPair<QPushButton *, const char *>> nomes = {
        {btnBaixarRecebimento, "btnBaixarRecebimento"},       {btnAdicionarRecebimento, "btnAdicionarRecebimento"},
        {btnRemoverRecebimento, "btnRemoverRecebimento"},     {btnVisualizarRecebimento, "btnVisualizarRecebimento"},
        {btnBaixarPagamento, "btnBaixarPagamento"},           {btnAdicionarPagamento, "btnAdicionarPagamento"},
        {btnRemoverPagamento, "btnRemoverPagamento"},         {btnVisualizarPagamento, "btnVisualizarPagamento"},
        {btnAdicionarTransferencia, "btnAdicionarTransferencia"}, {btnRemoverTransferencia, "btnRemoverTransferencia"},
        {btnCheques, "btnCheques"}};
    for (const auto &[b, n] : nomes) b->setObjectName(f(n));

    // Each click runs the action through runGuarded, so an Abort raised inside an action is
    // handled there and not in Qt's signal dispatch.
    auto ligar = [this](QPushButton *b, void (TmovBancario::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] { runGuarded([this, acao] { (this->*acao)(); }); });
    };
    ligar(btnAdicionarRecebimento, &TmovBancario::AdicionarRecebimento);
    ligar(btnRemoverRecebimento, &TmovBancario::RemoverRecebimento);
    ligar(btnVisualizarRecebimento, &TmovBancario::VisualizarRecebimento);
    ligar(btnBaixarPagamento, &TmovBancario::BaixarPagamentos);
    ligar(btnAdicionarPagamento, &TmovBancario::AdicionarPagamento);
    ligar(btnRemoverPagamento, &TmovBancario::RemoverPagamento);
    ligar(btnVisualizarPagamento, &TmovBancario::VisualizarPagamento);
    ligar(btnAdicionarTransferencia, &TmovBancario::AdicionarTransferencia);
    ligar(btnRemoverTransferencia, &TmovBancario::RemoverTransferencia);
    ligar(btnCheques, &TmovBancario::Cheques);
    ligar(btnImprimir, &TmovBancario::ImprimirMovimento);
    connect(grdRecebimentos, &QAbstractItemView::doubleClicked, this,
            [this] { runGuarded([this] { VisualizarRecebimento(); }); });
    connect(grdPagamentos, &QAbstractItemView::doubleClicked, this,
            [this] { runGuarded([this] { VisualizarPagamento(); }); });
    connect(mnuEncerrarMovimento, &QAction::triggered, this, [this] { runGuarded([this] { EncerrarMovimento(); }); });
    connect(mnuRecalcularSaldo, &QAction::triggered, this, [this] { runGuarded([this] { RecalcularSaldo(); }); });
    connect(mnuImprimirMovimento, &QAction::triggered, this, [this] { runGuarded([this] { ImprimirMovimento(); }); });
    // a day being added takes another working day typed in its date box
    connect(edtDataMovimento, &DBDateEdit::exited, this, [this] {
        runGuarded([this] {
            // Aplicar is given AbrirDia, so a new date typed into a day being added re-reads that
            // date's opening balances and views. The totals are then recalculated only while the
            // row is still being edited.
            m_dataNovaFolha.Aplicar(dias(), true, [this](const QDate &d) { return AbrirDia(d); });
            if (dias().isEditing()) CalcularMovimento();
        });
    });

    // the day views are read as the window is shown, for the sheet it shows
    // (the latest): open now, they would be read for the sheet the list
    // stands on and again as it moves
    for (DataSet *d : visoes()) d->close();

    // Edit state and value colours follow every state change, reload, row move and field change of
    // the day table.
    connect(ds, &DataSet::stateChanged, this, [this] { atualizarEdicao(); });
    connect(ds, &DataSet::layoutReset, this, [this] { atualizarEdicao(); atualizarCores(); });
    connect(ds, &DataSet::currentChanged, this, [this] { atualizarCores(); });
    connect(ds, &DataSet::fieldChanged, this, [this] { atualizarCores(); });
    atualizarEdicao();
    atualizarCores();
}

// The m_devolvido guard makes sure the restore in FormClose runs once, whether or not the window
// was closed before it is destroyed.
TmovBancario::~TmovBancario()
{
    if (!m_devolvido) runGuarded([this] { FormClose(); });
}

// m_devolvido is set before any work, so a second call does nothing. The base close runs first,
// then the chart's saved query comes back, and the shared title lists are returned last.
void TmovBancario::FormClose()
{
    if (m_devolvido) return;
    m_devolvido = true;
    TmstCadastro::FormClose();
    TdtmOrvanel &o = *dtmOrvanel;
    o.tblPlanoContas.close();
    o.tblPlanoContas.setSql(m_sqlPlanoContas);
    if (m_planoContasAtivo) o.tblPlanoContas.open();
    for (auto &l : m_listas) l->Devolver();
}

void TmovBancario::atualizarEdicao()
{
    // The header and the three title pages accept input only while the day is in insert or edit
    // mode. The cheques page stays enabled in every state.
    const bool editando = dias().isEditing();
    grpCabecalho->setEnabled(editando);
    // a day keeps its date once written
    edtDataMovimento->setReadOnly(dias().state() != DataSetState::Insert);
    for (QWidget *p : {tabRecebimentos, tabPagamentos, tabTransferencias}) p->setEnabled(editando);
}

void TmovBancario::atualizarCores()
{
    // Only these seven values are coloured; the issued and cleared cheque boxes are left as they
    // are.
    const QList<QPair<DBCurrencyEdit *, const char *>> valores = {
        {edtSaldoAnterior, "VL_SALDO_ANTERIOR"},     {edtSaldoAtual, "VL_SALDO_ATUAL"},
        {edtDisponivelAnterior, "VL_DISPONIVEL_ANTERIOR"}, {edtDisponivelAtual, "VL_DISPONIVEL_ATUAL"},
        {edtRecebimentos, "VL_RECEBIMENTOS"},        {edtPagamentos, "VL_PAGAMENTOS"},
        {edtTransferencias, "VL_TRANSFERENCIAS"}};
    MovimentoDiario::ColorirValores(dias(), valores);
}

void TmovBancario::FormShow()
{
    // The title carries the description from the current row of the bank-account table, so that
    // row must already be the account this sheet belongs to.
    TmstCadastro::FormShow();
    TdtmOrvanel &o = *dtmOrvanel;
    setWindowTitle(QStringLiteral("Movimento Bancário - ") + o.tblContasBancarias.fieldByName(f("TX_DESCRICAO")).asString());
    DataSet &dia = dias();
    // opening the window always brings the last day (the last of the list)
    // up to date, reading its views
    if (dia.isActive() && !dia.isEmpty() && dia.last()) {
        EditarDia();
        CalcularMovimento();
        MovimentoDiario::GravarTotais(dia);
    }
    // This covers views the block above left closed, for example when the day list is empty, so
    // every grid has been read at least once.
    for (DataSet *d : visoes())
        if (!d->isActive()) AtualizarVisao(*d);
}

void TmovBancario::FormActivate()
{
    // Activation is passed to MovimentoDiario together with the base handler, which is called
    // through the lambda rather than directly.
    MovimentoDiario::ReativarNoMesmoDia(dias(), [this] { TmstCadastro::FormActivate(); });
}

void TmovBancario::AtualizarVisao(DataSet &visao)
{
    // This wrapper and the two below are the only paths this window uses to reach the shared day
    // helpers, and they always act on the bank-day table.
    MovimentoDiario::AtualizarVisao(visao);
}

void TmovBancario::EditarDia()
{
    MovimentoDiario::EditarDia(dias());
}

void TmovBancario::GravarInclusao()
{
    MovimentoDiario::GravarInclusao(dias());
}

// ---- totals --------------------------------------------------------------------------------

void TmovBancario::CalcularMovimento()
{
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &dia = dias();
    // An empty table that is inserting still gets totals, so a day being added shows its figures
    // before its first post.
    if (!dia.isActive() || (dia.isEmpty() && !dia.isEditing())) return;
    // The day's own account is used to decide the direction of each transfer below.
    const QVariant conta = dia.fieldByName(f("ID_PLANOCONTA")).value();
    Currency recebimentos, pagamentos, transferencias, emitidos, compensados;

    // a payment or a transfer paid by one of our cheques counts through the cheque only
    auto somar = [&](DataSet &visao, const char *valor, int sinal, Currency &soma,
                     const std::function<bool(DataSet &)> &conta_ = {}) {
        // The view is refreshed before summing. A view that fails to open leaves its total at
        // zero.
        AtualizarVisao(visao);
        if (!visao.isActive()) return;
        // Controls are disabled while walking the rows, so the bound grid does not follow the
        // cursor one row at a time.
        visao.disableControls();
        for (visao.first(); !visao.eof() && !visao.isEmpty(); visao.next()) {
            if (conta_ && !conta_(visao)) continue;
            const Currency v = visao.fieldByName(f(valor)).asCurrency();
            // Receipts add, while payments and both cheque lists subtract, so every total carries
            // the sign it has on the balance. For example, a payment of 200 gives a payments total
            // of -200.
            soma += sinal > 0 ? v : -v;
        }
        visao.enableControls();
    };
    // A row with a null ID_CHEQUE was not paid by one of the account's cheques, so it counts
    // directly. Cheque-paid rows reach the balance through the cheque lists instead.
    const auto semCheque = [](DataSet &v) { return v.fieldByName(f("ID_CHEQUE")).isNull(); };
    somar(o.tblBancarioRecebimentos, "VL_RECEBIMENTO", +1, recebimentos);
    somar(o.tblBancarioPagamentos, "VL_PAGAMENTO", -1, pagamentos, semCheque);
    somar(o.tblBancarioEmitidos, "VL_CHEQUE", -1, emitidos);
    somar(o.tblBancarioCompensados, "VL_CHEQUE", -1, compensados);
    DataSet &trf = o.tblBancarioTransferencias;
    AtualizarVisao(trf);
    if (trf.isActive()) {
        trf.disableControls();
        for (trf.first(); !trf.eof() && !trf.isEmpty(); trf.next()) {
            const Currency v = trf.fieldByName(f("VL_TRANSFERENCIA")).asCurrency();
            // money in counts whatever paid it; money out paid by our cheque counts through the cheque
            if (MovimentoDiario::MesmaConta(trf.fieldByName(f("ID_CONTA_CREDITO")).value(), conta)) transferencias += v;
            else if (semCheque(trf)) transferencias -= v;
        }
        trf.enableControls();
    }

    EditarDia();
    // An unset available opening balance starts equal to the book opening balance.
    if (dia.fieldByName(f("VL_DISPONIVEL_ANTERIOR")).isNull())
        dia.fieldByName(f("VL_DISPONIVEL_ANTERIOR")).setValue(dia.fieldByName(f("VL_SALDO_ANTERIOR")).value());
    dia.fieldByName(f("VL_PAGAMENTOS")).setAsCurrency(pagamentos);
    dia.fieldByName(f("VL_RECEBIMENTOS")).setAsCurrency(recebimentos);
    dia.fieldByName(f("VL_TRANSFERENCIAS")).setAsCurrency(transferencias);
    dia.fieldByName(f("VL_EMITIDOS")).setAsCurrency(emitidos);
    dia.fieldByName(f("VL_COMPENSADOS")).setAsCurrency(compensados);
    // For example, with an opening balance of 1000 for both, receipts 500, payments -200,
    // transfers 100, cleared -300 and issued -400, the movement is 400. The book balance becomes
    // 1000+400-300 = 1100, and the available balance becomes 1000+400-400 = 1000.
    const Currency movimento = recebimentos + pagamentos + transferencias;
    dia.fieldByName(f("VL_SALDO_ATUAL")).setAsCurrency(dia.fieldByName(f("VL_SALDO_ANTERIOR")).asCurrency() + movimento + compensados);
    dia.fieldByName(f("VL_DISPONIVEL_ATUAL"))
        .setAsCurrency(dia.fieldByName(f("VL_DISPONIVEL_ANTERIOR")).asCurrency() + movimento + emitidos);
}

// ---- navigator ------------------------------------------------------------------------------

void TmovBancario::btnNovoClick()
{
    // Adds the day after the latest one, the next weekday, in place of the navigator's own insert.
    // It refuses while another change is pending.
    DataSet &dia = dias();
    if (dia.isEditing()) {
        Dialogs::message(DialogKind::Confirmation, QStringLiteral("Existem alterações pendentes, clique em CONFIRMAR ou CANCELAR."),
                         DialogButton::Ok);
        // Abort stops the click here, after the message, so a pending edit is never overwritten.
        Abort();
    }
    // The list is refreshed so that the last row really is the latest day, including days another
    // user may have added.
    dia.refresh();
    QDate data;
    if (!dia.isEmpty()) {
        dia.last();
        // When the list has no day yet, data stays invalid and nothing is appended.
        data = ProximoDiaUtil(dia.fieldByName(f("DT_MOVIMENTO")).asDate());
    }
    // the new latest day goes at the end of the list, where it sorts
    if (data.isValid() && dia.append()) {
        // If the opening balances cannot be read, the appended row is cancelled and no empty day
        // is left behind.
        if (AbrirDia(data)) {
            // The date is handed to m_dataNovaFolha so that a different date typed later (see the
            // date box and the confirm button) can re-open the day.
            m_dataNovaFolha.Iniciar(data);
            atualizarEdicao();
            CalcularMovimento();
        } else {
            dia.cancel();
        }
    }
    Abort();  // the navigator's own insert never runs
}

// The name comes from the shared day helper applied to the bank-day table.
QString TmovBancario::NomeRegistro() const
{
    return MovimentoDiario::NomeDia(dtmOrvanel->tblBancario);
}

// Writes the date and the two opening balances into the current row and re-reads all five views.
// It returns false, without touching the row, when the balances could not be read.
bool TmovBancario::AbrirDia(const QDate &data)
{
    // the day opens with the account's book and available balances at its
    // start, worked out from what moved it, never from a stored close
    DataSet &dia = dias();
    bool lido = true;
    // The account is taken from the current bank-account row, not from the day row.
    const QVariant conta = dtmOrvanel->tblContasBancarias.fieldByName(f("ID_PLANOCONTA")).value();
    const SaldoConta::Saldo saldo =
        conta.isNull() ? SaldoConta::Saldo() : SaldoConta::NoInicioDoDia(*dia.connection(), conta.toLongLong(), data, &lido);
    if (!lido) return false;
    dia.fieldByName(f("DT_MOVIMENTO")).setValue(data);
    dia.fieldByName(f("VL_SALDO_ANTERIOR")).setAsCurrency(saldo.contabil);
    dia.fieldByName(f("VL_DISPONIVEL_ANTERIOR")).setAsCurrency(saldo.disponivel);
    for (DataSet *d : visoes()) AtualizarVisao(*d);
    return true;
}

// A new date typed in the box is applied first. If that fails, Abort keeps the base confirm from
// posting the row.
void TmovBancario::btnConfirmarClick()
{
    if (!m_dataNovaFolha.Aplicar(dias(), true, [this](const QDate &d) { return AbrirDia(d); })) Abort();
    TmstCadastro::btnConfirmarClick();
    // Recalculating after the post re-reads the views for the day as it now stands.
    CalcularMovimento();
}

void TmovBancario::btnCancelarClick()
{
    // After a cancel the totals are worked out again from the views, so the header shows figures
    // for the row the cancel left current.
    TmstCadastro::btnCancelarClick();
    CalcularMovimento();
}

// ---- titles -------------------------------------------------------------------------------

void TmovBancario::BaixarPagamentos()
{
    // Lets the user pick payments to settle on this bank day. Nothing is shown or changed without
    // the payment-settling right.
    if (!Direitos::Permitir(Direitos::Acao::BaixarPagamento)) return;
    // The pending day is handled first, as it is before every window that adds titles to it.
    GravarInclusao();
    TdtmOrvanel &o = *dtmOrvanel;
    {
        // The QPointer makes the delete a no-op if the dialog was already destroyed while exec
        // ran.
        QPointer<QDialog> seletor = new TmovBancarioPagamentos(this);
        seletor->exec();
        delete seletor.data();
    }
    // The payments list is left unfiltered after the picker closes.
    o.tblPagamentos.setFiltered(false);
    AtualizarVisao(o.tblBancarioPagamentos);
    CalcularMovimento();
}

// Opens a payment or receipt window, either to add a new title on this day (novo) or to show the
// title at the grid's current row. Afterwards it refreshes that view and recalculates. The key
// field is read from the view and looked up in the full title list.
void TmovBancario::AbrirTitulo(const QString &classe, DataSet &visao, bool novo, const QString &chave, DataSet &titulos)
{
    if (novo) GravarInclusao();
    QVariant id;
    if (!novo) {
        // Viewing needs a current row; on an empty or closed view nothing opens.
        if (!visao.isActive() || visao.isEmpty()) return;
        id = visao.fieldByName(chave).value();
    }
    QPointer<QDialog> janela = Janelas::Criar(classe, this);
    // A null window means either the class is unknown, which gets the message here, or the user
    // was refused, which already showed its own message.
    if (!janela) {
        // a window the user may not open was refused with its own message
        if (!Janelas::Existe(classe)) Dialogs::information(QStringLiteral("Opção em Desenvolvimento"));
        return;
    }
    if (!novo) {
        // the title window starts on an empty list: it is given the title of the grid
        // (and puts its own list back when it closes)
        if (!MovimentoDiario::AbrirTituloPelaChave(titulos, chave, id)) {
            delete janela.data();
            AtualizarVisao(visao);
            return;
        }
    }
    if (novo) {
        // the title windows start the new title of the bank day themselves
        if (auto *p = dynamic_cast<TmovPagamentos *>(janela.data())) p->ModoAbertura = QStringLiteral("BANCARIO");
        else if (auto *r = dynamic_cast<TmovRecebimentos *>(janela.data())) r->ModoAbertura = QStringLiteral("BANCARIO");
        else janela->setProperty("ModoAbertura", QStringLiteral("BANCARIO"));
    }
    // Exibir is expected to block until the window is done, since the window is deleted and the
    // totals recalculated right after it.
    Janelas::Exibir(classe, janela);
    delete janela.data();
    AtualizarVisao(visao);
    CalcularMovimento();
}

void TmovBancario::AdicionarRecebimento()
{
    // This and the next three methods differ only in the window class, the view, the key field and
    // the flag for new versus existing.
    AbrirTitulo(QStringLiteral("TmovRecebimentos"), dtmOrvanel->tblBancarioRecebimentos, true, f("ID_RECEBIMENTO"),
                dtmOrvanel->tblRecebimentos);
}

void TmovBancario::AdicionarPagamento()
{
    AbrirTitulo(QStringLiteral("TmovPagamentos"), dtmOrvanel->tblBancarioPagamentos, true, f("ID_PAGAMENTO"),
                dtmOrvanel->tblPagamentos);
}

void TmovBancario::VisualizarRecebimento()
{
    AbrirTitulo(QStringLiteral("TmovRecebimentos"), dtmOrvanel->tblBancarioRecebimentos, false, f("ID_RECEBIMENTO"),
                dtmOrvanel->tblRecebimentos);
}

void TmovBancario::VisualizarPagamento()
{
    AbrirTitulo(QStringLiteral("TmovPagamentos"), dtmOrvanel->tblBancarioPagamentos, false, f("ID_PAGAMENTO"),
                dtmOrvanel->tblPagamentos);
}

// Undoes a title's settlement on this day through the shared helper. The view and the totals are
// refreshed only when the helper reports success.
void TmovBancario::Reabrir(DataSet &visao, DataSet &titulos, const QString &chave, const QStringList &campos)
{
    if (!MovimentoDiario::ReabrirTitulo(visao, titulos, chave, campos, dtmOrvanel->tblBancario)) return;
    AtualizarVisao(visao);
    CalcularMovimento();
}

void TmovBancario::RemoverRecebimento()
{
    // The receipt's settlement fields come from the shared helper's list.
    Reabrir(dtmOrvanel->tblBancarioRecebimentos, dtmOrvanel->tblRecebimentos, f("ID_RECEBIMENTO"),
            MovimentoDiario::CamposBaixaRecebimento());
}

void TmovBancario::RemoverPagamento()
{
    Reabrir(dtmOrvanel->tblBancarioPagamentos, dtmOrvanel->tblPagamentos, f("ID_PAGAMENTO"),
            MovimentoDiario::CamposBaixaPagamento());
}

void TmovBancario::AdicionarTransferencia()
{
    // A new transfer is entered through a TmovBancarioTransferencias dialog that the shared helper
    // creates. Its view and the totals are refreshed only if the helper adds it.
    GravarInclusao();
    TdtmOrvanel &o = *dtmOrvanel;
    if (!MovimentoDiario::IncluirTransferencia(o.tblTransferencias, [this] { return new TmovBancarioTransferencias(this); })) return;
    AtualizarVisao(o.tblBancarioTransferencias);
    CalcularMovimento();
}

void TmovBancario::RemoverTransferencia()
{
    TdtmOrvanel &o = *dtmOrvanel;
    // Removal works on the transfer at the view's current row. The bank-day table is passed along
    // as well.
    if (!MovimentoDiario::ExcluirTransferencia(o.tblBancarioTransferencias, o.tblTransferencias, o.tblBancario)) return;
    AtualizarVisao(o.tblBancarioTransferencias);
    CalcularMovimento();
}

// Only shows the account's cheques dialog. It re-reads no view and recalculates nothing
// afterwards.
void TmovBancario::Cheques()
{
    QPointer<QDialog> seletor = new TmovChequesContasBancarias(this);
    seletor->exec();
    delete seletor.data();
}

// ---- options -------------------------------------------------------------------------------

void TmovBancario::EncerrarMovimento()
{
    // Closing the day runs CalcularMovimento through the callback, so the day's figures are
    // recalculated as part of closing.
    MovimentoDiario::EncerrarDia(dias(), [this] { CalcularMovimento(); });
}

// Starting from an open day, walks forward to the last day and re-totals each one. Every day after
// the first takes as its opening balances the closing balances just posted for the day before.
void TmovBancario::RecalcularSaldo()
{
    DataSet &dia = dias();
    if (!dia.isActive() || dia.isEmpty()) return;
    // The start must be an open day. Later days are not checked for TP_SITUACAO and are rewritten
    // in turn.
    if (dia.fieldByName(f("TP_SITUACAO")).asString() != QLatin1String("A")) {
        Dialogs::information(QStringLiteral("Selecione um MOVIMENTO EM ABERTO para iniciar o cálculo"));
        return;
    }
    Cursor::setBusy();
    // the first day keeps its own opening balances; each later day starts from the one before
    bool primeiro = true;
    Currency saldo, disponivel;
    for (;;) {
        EditarDia();
        if (!primeiro) {
            // For example, if the day before posted 1100 book and 1000 available, those become
            // this day's VL_SALDO_ANTERIOR and VL_DISPONIVEL_ANTERIOR before its totals are
            // recalculated.
            dia.fieldByName(f("VL_SALDO_ANTERIOR")).setAsCurrency(saldo);
            dia.fieldByName(f("VL_DISPONIVEL_ANTERIOR")).setAsCurrency(disponivel);
        }
        primeiro = false;
        CalcularMovimento();
        // A failed post ends the walk with that day still in edit mode, which also suppresses the
        // final message.
        if (!dia.post()) break;
        saldo = dia.fieldByName(f("VL_SALDO_ATUAL")).asCurrency();
        disponivel = dia.fieldByName(f("VL_DISPONIVEL_ATUAL")).asCurrency();
        // Events are processed between days so that the window keeps repainting during a long
        // walk.
        QApplication::processEvents();
        if (!dia.next() || dia.eof()) break;
    }
    Cursor::setNormal();
    // The end message is shown only when the last post went through.
    if (!dia.isEditing()) Dialogs::information(QStringLiteral("FIM DO CÁLCULO"));
}

// ---- report ---------------------------------------------------------------------------------

Report TmovBancario::LayoutMovimentoBancario()
{
    Report r(QStringLiteral("Movimento Bancário"));
    r.paper = Paper::a4(Orientation::Landscape);
    r.paper.setMargins(6, 6, 6, 6);
    const double w = r.paper.width - 12;
    // Two decimals with thousands grouping; negative values keep their minus sign.
    const QString dinheiro = QStringLiteral("#,0.00;-#,0.00");

    MovimentoDiario::Cabecalho(r, w, QStringLiteral("Movimento Bancário"), QStringLiteral("Bancario"));

    // The detail band repeats once per record of the "Bancario" pipeline, and each list inside it
    // reads its own pipeline from PipelinesRelatorio.
    r.main.pipeline = QStringLiteral("Bancario");
    Band &det = r.main.addBand(BandType::Detail, 1);
    const auto lista = [&](double y, const char *pipeline, const QString &titulo,
                           std::initializer_list<MovimentoDiario::Coluna> colunas, const char *campoTotal,
                           const QString &rotuloTotal) {
        MovimentoDiario::Lista(det, w, y, f(pipeline), titulo, colunas, campoTotal, rotuloTotal);
    };
    // Each list's value column sits at the right edge, at w-40 with a width of 40. The other
    // columns start at fixed offsets with a 2 mm gap between them.
    lista(0, "BancarioPagamentos", QStringLiteral("Pagamentos"),
          {{"Favorecido", "TX_FAVORECIDO", 0, 80, false},
           {"Descrição", "TX_DESCRICAO", 82, 100, false},
           {"N.Cheque", "CD_CHEQUE", 184, 30, false},
           {"Valor", "VL_PAGAMENTO", w - 40, 40, true}},
          "VL_PAGAMENTO", QStringLiteral("Total de Pagamentos"));
    lista(0.3, "BancarioRecebimentos", QStringLiteral("Recebimentos"),
          {{"Cliente", "TX_CLIENTE", 0, 80, false},
           {"Descrição", "TX_DESCRICAO", 82, 100, false},
           {"Tipo de Recebimento", "TX_TIPORECEBIMENTO", 184, 55, false},
           {"Valor", "VL_RECEBIMENTO", w - 40, 40, true}},
          "VL_RECEBIMENTO", QStringLiteral("Total de Recebimentos"));
    lista(0.6, "BancarioTransferencias", QStringLiteral("Transferências"),
          {{"Conta de Débito", "TX_CONTA_DEBITO", 0, 55, false},
           {"Conta de Crédito", "TX_CONTA_CREDITO", 57, 55, false},
           {"Forma de Pagamento", "TX_FORMAPAGAMENTO", 114, 45, false},
           {"Descrição", "TX_DESCRICAO", 161, 80, false},
           {"Valor", "VL_TRANSFERENCIA", w - 40, 40, true}},
          "VL_TRANSFERENCIA", QStringLiteral("Total de Transferências"));

    // The summary shows book balances only: opening, the three totals and the closing balance. The
    // cheque totals and the available balances are not printed.
    Band &fecho = r.main.addBand(BandType::Summary, 30);
    fecho.addLine({0, 1, w, 0});
    const struct {
        const char *rotulo, *campo;
    } linhas[] = {{"Saldo Anterior", "VL_SALDO_ANTERIOR"},
                  {"Total de Recebimentos", "VL_RECEBIMENTOS"},
                  {"Total de Pagamentos", "VL_PAGAMENTOS"},
                  {"Total de Transferências", "VL_TRANSFERENCIAS"},
                  {"Saldo Atual", "VL_SALDO_ATUAL"}};
    // Rows are 5 apart starting at 3 (3, 8, 13, 18 and 23), so all five fit in the band's height
    // of 30.
    double y = 3;
    for (const auto &l : linhas) {
        fecho.addLabel(QString::fromUtf8(l.rotulo), {w - 130, y, 90, 5}).setBold().setFontSize(9).setAlign(Align::Right);
        fecho.addField(f(l.campo), {w - 40, y, 40, 5}, QStringLiteral("Bancario")).setFormat(dinheiro).setAlign(Align::Right).setBold().setFontSize(9);
        y += 5;
    }

    MovimentoDiario::Rodape(r, w);
    return r;
}

// The pipeline names here must match the names the layout uses, otherwise a list prints empty.
// m_pipelines is passed in for the shared helper to fill.
QList<DataPipeline *> TmovBancario::PipelinesRelatorio()
{
    TdtmOrvanel &o = *dtmOrvanel;
    return MovimentoDiario::Pipelines(m_pipelines, QStringLiteral("Bancario"), o.tblBancario,
                                      {{QStringLiteral("BancarioPagamentos"), &o.tblBancarioPagamentos},
                                       {QStringLiteral("BancarioRecebimentos"), &o.tblBancarioRecebimentos},
                                       {QStringLiteral("BancarioTransferencias"), &o.tblBancarioTransferencias}});
}

void TmovBancario::ImprimirMovimento()
{
    // Nothing is printed when there is no day to show.
    if (!dias().isActive() || dias().isEmpty()) return;
    Report r = LayoutMovimentoBancario();
    // The layout and the pipelines are built fresh for each print and shown in the report viewer
    // owned by this window.
    VisualizarRelatorio(r, PipelinesRelatorio(), this);
}
