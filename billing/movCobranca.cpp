/*
 * Runs the collection window: it picks clients that have open receivables, lists their debts with
 * interest and fine, lets the user mark debts, and turns the marked debts into a payment
 * agreement. Clients are chosen on the "Seleção" page (by client, city, due period, days overdue
 * and total) or on the "Agendamento" page (by CRM situation and date); either choice reloads the
 * data module's shared tblClientes, and the debts list tblClientesRecebimentos follows the current
 * client. Marking sets TP_PRIORIDADE to 'S'. A simulation writes the agreement's titles as
 * TP_RECEBIMENTO 'S' and keeps a copy of its inputs in m_simulacao. Confirmation checks the boxes
 * and the database against that copy, then in one transaction sets the debts to 'X' and makes the
 * titles real ('R'). The shared datasets' SQL is saved in the constructor, and Restaurar puts it
 * back once, on close or on destruction.
 */
#include "movCobranca.h"
#include "Encargos.h"
#include "db/Atalhos.h"
#include "ChavesCarimbos.h"
#include "FuncoesGerais.h"
#include "Janelas.h"
#include "NumeracaoCobranca.h"
#include "Relogio.h"
#include "VisualizarRelatorio.h"
#include "EscritaGuardada.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "dtmMirelda.h"
#include "dtmOrvanel.h"
#include <QPointer>
#include "dtmSistema.h"
#include "frmCobrancaImpressao.h"
#include "report/DataSetPipeline.h"
#include "settings/IniFile.h"
#include "ui/Cursor.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBMemo.h"
#include "ui/Dialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using Atalhos::campo;

// Fallback text for tblClientes when the SQL saved at opening was empty, so the shared list still
// reads every client after this window has changed it.
const QString TextoClientes = QStringLiteral("SELECT * FROM ORV_CLIENTES ORDER BY TX_NOME");
// Appended to the description of every debt that a confirmed agreement cancels, so the old title
// shows why it was closed.
const QString Liquidado = QStringLiteral(" (Liquidado por Acordo)");
// Shown when the confirmation finds that the boxes, the simulated titles or the debts in the
// database no longer match what was simulated.
const QString AcordoAlterado =
    QStringLiteral("O acordo foi alterado depois da simulação. Simule o acordo novamente antes de confirmá-lo.");

// Number typed in a box, read as every box reads it; while the boxes are
// being filled in, one that does not read yet (or is empty) counts as zero
// and the calculation goes on.  The simulation reads them again, refusing.
Currency Valor(const QLineEdit *e, int casas = 2)
{
    // An unreadable or empty box gives no value, and value_or turns that into a zero Currency, so
    // live recalculation never stops on a half-typed number.
    return readTypedNumber(e->text(), casas).value.value_or(Currency());
}
// Rates keep four places.
double Taxa(const QLineEdit *e) { return Valor(e, 4).toDouble(); }
// Amounts are shown with two decimal places, the same format the totals labels use.
void MostrarValor(QLineEdit *e, Currency v) { e->setText(v.toString(2, true)); }
// A rate shown with two places, and up to four when it holds them.
void MostrarTaxa(QLineEdit *e, double v)
{
    // The rate is formatted with four places, then at most two trailing zeros are cut. For
    // example, 2.5 becomes "2.5000" and then "2.50"; 0.033 becomes "0.0330" and then "0.033",
    // because the loop stops at the 3.
    QString t = Currency::fromDouble(v).toString(4, true);
    for (int i = 0; i < 2 && t.endsWith(u'0'); ++i) t.chop(1);
    e->setText(t);
}

// Small factories for the boxes, buttons and date fields below: each widget is parented to pai, so
// it is deleted with its page, and each gets an object name.
QLineEdit *caixa(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}
QPushButton *botao(QWidget *pai, const QString &texto, const char *nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}
DBDateEdit *novaData(QWidget *pai, const char *nome)
{
    auto *d = new DBDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    return d;
}
}  // namespace

// Builds the four tabs (indices 0 to 3) and wires their handlers. It then saves the shared
// datasets' SQL, opens the lookup lists, fills the city list, and closes the clients and debts
// lists so the window starts empty. FormShow fills in the default rates and dates last.
TmovCobranca::TmovCobranca(QWidget *parent) : TmstMaster(QStringLiteral("movCobranca"), parent)
{
    setWindowTitle(QStringLiteral("Cobrança"));
    resize(900, 620);
    // The data module is dereferenced here without a check, while dtmMirelda and dtmSistema are
    // tested before every use in this file.
    TdtmOrvanel &m = *dtmOrvanel;
    Connection &c = m.conexao();

    // The code that the authorization password must equal before the discount box unlocks.
    CodigoAutorizacao = QStringLiteral("6294");
    if (dtmSistema) {
        const IniFile ini(dtmSistema->PastaSistema + QStringLiteral("sistema.ini"));
        const QString lido = ini.readString(QStringLiteral("Cobranca"), QStringLiteral("Autorizacao"), CodigoAutorizacao);
        // A missing key falls back to the default through readString; an empty value is also
        // ignored, so the code can never become empty.
        if (!lido.isEmpty()) CodigoAutorizacao = lido;
    }

    // A read-only list of clients that feeds both lookups, one showing the name and one the code,
    // keyed by the same ID_CLIENTE.
    qrySelecionarCliente.setObjectName(QStringLiteral("qrySelecionarCliente"));
    qrySelecionarCliente.setConnection(&c);
    qrySelecionarCliente.setReadOnly(true);
    qrySelecionarCliente.setSql(QStringLiteral("SELECT ID_CLIENTE, CD_CLIENTE, TX_NOME FROM ORV_CLIENTES ORDER BY TX_NOME"));
    tblParcelas.setObjectName(QStringLiteral("tblParcelas"));
    tblParcelas.setConnection(&c);
    // tblParcelas lists the agreement's titles of the current client, simulated or real;
    // AbrirParcelas sets its SQL each time it opens it.
    tblParcelas.setUpdateTable(QStringLiteral("ORV_RECEBIMENTOS"));

    auto *raiz = new QVBoxLayout(pnlCorpo);
    pageCobranca = new QTabWidget(pnlCorpo);
    pageCobranca->setObjectName(QStringLiteral("pageCobranca"));
    raiz->addWidget(pageCobranca);

    // ---- Seleção ----
    auto *pSel = new QWidget;
    auto *lSel = new QVBoxLayout(pSel);
    auto *g = new QGridLayout;
    chkTodosClientes = new QCheckBox(QStringLiteral("Todos"), pSel);
    chkTodosClientes->setChecked(true);
    edtCliente = new DBLookupCombo(pSel);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setLookup(&qrySelecionarCliente, QStringLiteral("ID_CLIENTE"), QStringLiteral("TX_NOME"));
    edtCodigoCliente = new DBLookupCombo(pSel);
    edtCodigoCliente->setObjectName(QStringLiteral("edtCodigoCliente"));
    edtCodigoCliente->setLookup(&qrySelecionarCliente, QStringLiteral("ID_CLIENTE"), QStringLiteral("CD_CLIENTE"));
    // The two client combos mirror each other. The inequality test stops a change from bouncing
    // back and forth between their valueChanged signals.
    connect(edtCliente, &DBLookupCombo::valueChanged, this, [this] {
        if (edtCodigoCliente->value() != edtCliente->value()) edtCodigoCliente->setValue(edtCliente->value());
    });
    connect(edtCodigoCliente, &DBLookupCombo::valueChanged, this, [this] {
        if (edtCliente->value() != edtCodigoCliente->value()) edtCliente->setValue(edtCodigoCliente->value());
    });
    g->addWidget(new QLabel(QStringLiteral(" Cliente "), pSel), 0, 0);
    g->addWidget(chkTodosClientes, 0, 1);
    g->addWidget(edtCodigoCliente, 0, 2);
    g->addWidget(edtCliente, 0, 3);
    // Tab from the code to the name, as they stand on the screen
    setTabOrder(chkTodosClientes, edtCodigoCliente);
    setTabOrder(edtCodigoCliente, edtCliente);
    chkTodasCidades = new QCheckBox(QStringLiteral("Todas"), pSel);
    chkTodasCidades->setChecked(true);
    // The city list is editable, so a name that is not in the list can be typed; it is filled with
    // the distinct cities at the end of the constructor.
    edtCidade = new QComboBox(pSel);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    edtCidade->setEditable(true);
    g->addWidget(new QLabel(QStringLiteral(" Cidade "), pSel), 1, 0);
    g->addWidget(chkTodasCidades, 1, 1);
    g->addWidget(edtCidade, 1, 2, 1, 2);
    edtVencimentoInicial = novaData(pSel, "edtVencimentoInicial");
    edtVencimentoFinal = novaData(pSel, "edtVencimentoFinal");
    g->addWidget(new QLabel(QStringLiteral(" Período de Vencimento "), pSel), 2, 0);
    g->addWidget(edtVencimentoInicial, 2, 2);
    g->addWidget(edtVencimentoFinal, 2, 3);
    // When this box is unchecked, debts not yet due are left out; see CondicoesDebitos for when an
    // end date alone decides instead.
    chkIncluirAVencer = new QCheckBox(QStringLiteral("Incluir Débitos a Vencer"), pSel);
    g->addWidget(chkIncluirAVencer, 3, 2);
    edtDiasInicial = caixa(pSel, "edtDiasInicial");
    edtDiasFinal = caixa(pSel, "edtDiasFinal");
    g->addWidget(new QLabel(QStringLiteral(" Dias em Atraso "), pSel), 4, 0);
    g->addWidget(edtDiasInicial, 4, 2);
    g->addWidget(edtDiasFinal, 4, 3);
    edtValorInicial = caixa(pSel, "edtValorInicial");
    edtValorFinal = caixa(pSel, "edtValorFinal");
    g->addWidget(new QLabel(QStringLiteral(" Valor Total"), pSel), 5, 0);
    g->addWidget(edtValorInicial, 5, 2);
    g->addWidget(edtValorFinal, 5, 3);
    btnVisualizar = botao(pSel, QStringLiteral("Selecionar"), "btnVisualizar");
    g->addWidget(btnVisualizar, 5, 4);
    lSel->addLayout(g);
    // The column names and titles shared by the client grids on the selection page and the
    // scheduling page.
    const QStringList camposClientes{QStringLiteral("CD_CLIENTE"), QStringLiteral("TX_NOME"), QStringLiteral("TX_CIDADE"),
                                     QStringLiteral("TX_ESTADO")};
    const QStringList titulosClientes{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Cidade"),
                                      QStringLiteral("Estado")};
    // the clients' list of the selection and of the scheduling pages
    const auto gradeClientes = [&](QWidget *pai, const char *nome) {
        // Both grids show the same data module dataset, m.tblClientes, so a selection made on
        // either page also replaces what the other page shows.
        auto *g = new DBGrid(pai);
        g->setObjectName(QString::fromLatin1(nome));
        g->setDataSource(&m.tblClientes);
        g->setColumns(camposClientes, titulosClientes);
        g->setColumnWidths({80, 360, 240, 60});
        g->setReadOnly(true);
        return g;
    };
    grdClientes = gradeClientes(pSel, "grdClientes");
    lSel->addWidget(grdClientes, 1);
    pageCobranca->addTab(pSel, QStringLiteral("Seleção"));

    // ---- Agendamento ----
    auto *pAg = new QWidget;
    auto *lAg = new QVBoxLayout(pAg);
    auto *la = new QHBoxLayout;
    edtSituacao = new DBLookupCombo(pAg);
    edtSituacao->setObjectName(QStringLiteral("edtSituacao"));
    // The situation lookup is bound only when the CRM data module exists; without it the combo
    // stays empty and SpeedButton1Click refuses to run.
    if (dtmMirelda) edtSituacao->setLookup(&dtmMirelda->tblSituacoes, QStringLiteral("ID_SITUACAO"), QStringLiteral("TX_DESCRICAO"));
    edtAgendaInicial = novaData(pAg, "edtAgendaInicial");
    edtAgendaFinal = novaData(pAg, "edtAgendaFinal");
    SpeedButton1 = botao(pAg, QStringLiteral("&Selecionar"), "SpeedButton1");
    la->addWidget(new QLabel(QStringLiteral("Situação"), pAg));
    la->addWidget(edtSituacao, 1);
    la->addWidget(new QLabel(QStringLiteral(" Período de Agendamento "), pAg));
    la->addWidget(edtAgendaInicial);
    la->addWidget(edtAgendaFinal);
    la->addWidget(SpeedButton1);
    lAg->addLayout(la);
    grdAgendamento = gradeClientes(pAg, "grdAgendamento");
    lAg->addWidget(grdAgendamento, 1);
    pageCobranca->addTab(pAg, QStringLiteral("Agendamento"));

    // ---- Cobrança ----
    auto *pCob = new QWidget;
    auto *lCob = new QVBoxLayout(pCob);
    auto *gc = new QGridLayout;
    lblNome = new QLabel(pCob);
    lblTelefone = new QLabel(pCob);
    lblCelular = new QLabel(pCob);
    gc->addWidget(lblNome, 0, 0, 1, 2);
    gc->addWidget(lblTelefone, 0, 2);
    gc->addWidget(lblCelular, 0, 3);
    edtJuros = caixa(pCob, "edtJuros");
    edtMulta = caixa(pCob, "edtMulta");
    edtDataCalculo = novaData(pCob, "edtDataCalculo");
    gc->addWidget(new QLabel(QStringLiteral("Juros Dia"), pCob), 1, 0);
    gc->addWidget(edtJuros, 1, 1);
    gc->addWidget(new QLabel(QStringLiteral("Multa"), pCob), 1, 2);
    gc->addWidget(edtMulta, 1, 3);
    gc->addWidget(new QLabel(QStringLiteral("Data Cálculo"), pCob), 1, 4);
    gc->addWidget(edtDataCalculo, 1, 5);
    lblDebitos = new QLabel(pCob);
    lblDebitos->setObjectName(QStringLiteral("lblDebitos"));
    lblValorDebitos = new QLabel(pCob);
    lblValorDebitos->setObjectName(QStringLiteral("lblValorDebitos"));
    gc->addWidget(new QLabel(QStringLiteral("Débitos"), pCob), 2, 0);
    gc->addWidget(lblDebitos, 2, 1);
    gc->addWidget(new QLabel(QStringLiteral("Valor Débitos"), pCob), 2, 2);
    gc->addWidget(lblValorDebitos, 2, 3);
    lCob->addLayout(gc);
    grdDebitos = new DBGrid(pCob);
    grdDebitos->setObjectName(QStringLiteral("grdDebitos"));
    // The debts grid reads the VL_CALCULO_* columns from tblClientesRecebimentos; EntregarTaxas
    // hands the typed rates to the data module before each reopen or refresh of that list.
    grdDebitos->setDataSource(&m.tblClientesRecebimentos);
    grdDebitos->setColumns({QStringLiteral("TP_PRIORIDADE"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("VL_DOCUMENTO"),
                            QStringLiteral("NR_DIAS_ATRASO"), QStringLiteral("VL_CALCULO_JUROS"),
                            QStringLiteral("VL_CALCULO_MULTA"), QStringLiteral("VL_CALCULO_DEBITO")},
                           {QStringLiteral("#"), QStringLiteral("Dt.Vencimento"), QStringLiteral("Vlr.Documento"),
                            QStringLiteral("Atraso"), QStringLiteral("Vlr.Juros"), QStringLiteral("Vlr.Multa"),
                            QStringLiteral("Vlr.Débito")});
    grdDebitos->setReadOnly(true);
    grdDebitos->setColumnWidths({30, 100, 110, 70, 100, 100, 110});
    lCob->addWidget(grdDebitos, 1);
    auto *lt = new QHBoxLayout;
    lblTotalDocumento = new QLabel(pCob);
    lblTotalJuros = new QLabel(pCob);
    lblTotalMulta = new QLabel(pCob);
    lblTotalGeral = new QLabel(pCob);
    for (QLabel *l : {lblTotalDocumento, lblTotalJuros, lblTotalMulta, lblTotalGeral}) lt->addWidget(l);
    btnTodos = botao(pCob, QStringLiteral("Mostrar Todos"), "btnTodos");
    btnSelecionados = botao(pCob, QStringLiteral("Mostrar Selecionados"), "btnSelecionados");
    Button1 = botao(pCob, QStringLiteral("Selecionar Todos"), "Button1");
    lt->addWidget(btnTodos);
    lt->addWidget(btnSelecionados);
    lt->addWidget(Button1);
    lCob->addLayout(lt);
    gridHistorico = new DBGrid(pCob);
    gridHistorico->setObjectName(QStringLiteral("gridHistorico"));
    if (dtmMirelda) {
        gridHistorico->setDataSource(&dtmMirelda->tblClientesHistorico);
        gridHistorico->setColumns({QStringLiteral("DT_HISTORICO"), QStringLiteral("TX_ACAO"), QStringLiteral("TX_ATENDENTE"),
                                   QStringLiteral("TX_CONTATO"), QStringLiteral("TX_SITUACAO")},
                                  {QStringLiteral("Data"), QStringLiteral("Ação"), QStringLiteral("Atendente"),
                                   QStringLiteral("Contato"), QStringLiteral("Situação")});
    }
    // Filtering the history grid's events lets its focus loss run gridHistoricoExit, which posts
    // or drops the pending row and deletes blank lines.
    gridHistorico->installEventFilter(this);
    auto *lh = new QHBoxLayout;
    lh->addWidget(gridHistorico, 2);
    if (dtmMirelda) {
        auto *memHistorico = new DBMemo(pCob);
        memHistorico->setObjectName(QStringLiteral("memHistorico"));
        memHistorico->setDataSource(&dtmMirelda->tblClientesHistorico, QStringLiteral("TL_OBSERVACOES"));
        lh->addWidget(memHistorico, 1);
    }
    lCob->addLayout(lh, 1);
    pageCobranca->addTab(pCob, QStringLiteral("Cobrança"));

    // ---- Acordo ----
    auto *pAc = new QWidget;
    auto *lAc = new QVBoxLayout(pAc);
    lblNomeCompleto = new QLabel(pAc);
    lAc->addWidget(lblNomeCompleto);
    grdSelecionados = new DBGrid(pAc);
    grdSelecionados->setObjectName(QStringLiteral("grdSelecionados"));
    // The grid shares grdDebitos's dataset; on the Acordo page it shows only the marked debts,
    // because TabSheet2Show reopens that list in "selected only" mode.
    grdSelecionados->setDataSource(&m.tblClientesRecebimentos);
    grdSelecionados->setColumns({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("VL_DOCUMENTO"),
                                 QStringLiteral("NR_DIAS_ATRASO"), QStringLiteral("VL_CALCULO_DEBITO")},
                                {QStringLiteral("Dt.Vencimento"), QStringLiteral("Vlr.Documento"), QStringLiteral("Atraso"),
                                 QStringLiteral("Vlr.Débito")});
    grdSelecionados->setReadOnly(true);
    lAc->addWidget(grdSelecionados, 1);
    auto *f = new QGridLayout;
    edtValorAcordo = caixa(pAc, "edtValorAcordo");
    edtParcelas = caixa(pAc, "edtParcelas");
    // One instalment by default; SimulacaoAtual refuses an empty or non-positive count.
    edtParcelas->setText(QStringLiteral("1"));
    edtTxCorreio = caixa(pAc, "edtTxCorreio");
    edtTxBancaria = caixa(pAc, "edtTxBancaria");
    edtValorDesconto = caixa(pAc, "edtValorDesconto");
    // The discount value cannot be typed until SenhadeAutorizao1Click accepts the authorization
    // code; edtPercDescontoExit fills it from the percentage.
    edtValorDesconto->setReadOnly(true);
    edtPercDesconto = caixa(pAc, "edtPercDesconto");
    edtValorEntrada = caixa(pAc, "edtValorEntrada");
    edtPercJuros = caixa(pAc, "edtPercJuros");
    const std::pair<const char *, QLineEdit *> caixas[] = {
        {"Valor Acordo", edtValorAcordo}, {"Nº Parc", edtParcelas},          {"Tx.Correio", edtTxCorreio},
        {"Tx.Bancária", edtTxBancaria},   {"Valor Desc.", edtValorDesconto}, {"(%) Desc.", edtPercDesconto},
        {"Valor Entrada", edtValorEntrada}, {"(%) Juros", edtPercJuros}};
    // The eight boxes are laid out four per row, with labels on even rows and boxes on the odd row
    // below. For example, i = 5 ("(%) Desc.") puts its label at row 2, column 1 and its box at row
    // 3, column 1.
    int i = 0;
    for (const auto &[rotulo, e] : caixas) {
        f->addWidget(new QLabel(QString::fromUtf8(rotulo), pAc), i / 4 * 2, i % 4);
        f->addWidget(e, i / 4 * 2 + 1, i % 4);
        ++i;
    }
    lAc->addLayout(f);
    auto *f2 = new QFormLayout;
    edtContaCorrente = new DBLookupCombo(pAc);
    edtContaCorrente->setObjectName(QStringLiteral("edtContaCorrente"));
    edtContaCorrente->setLookup(&m.tblContasBancarias, QStringLiteral("ID_CONTABANCARIA"), QStringLiteral("TX_DESCRICAO"));
    edtReceita = new DBLookupCombo(pAc);
    edtReceita->setObjectName(QStringLiteral("edtReceita"));
    edtReceita->setLookup(&m.tblContasReceitas, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
    edtFormaRecebimento = new DBLookupCombo(pAc);
    edtFormaRecebimento->setObjectName(QStringLiteral("edtFormaRecebimento"));
    edtFormaRecebimento->setLookup(&m.tblFormasRecebimento, QStringLiteral("ID_FORMARECEBIMENTO"),
                                   QStringLiteral("TX_DESCRICAO"));
    edtPrimeiroVencimento = novaData(pAc, "edtPrimeiroVencimento");
    edtIncluirRemessa = new QCheckBox(QStringLiteral("Incluir na Remessa"), pAc);
    edtIncluirRemessa->setObjectName(QStringLiteral("edtIncluirRemessa"));
    // Checked by default; edtIncluirRemessaClick enables the bank account combo only while this
    // box is checked.
    edtIncluirRemessa->setChecked(true);
    memObservacao = new QPlainTextEdit(pAc);
    memObservacao->setObjectName(QStringLiteral("memObservacao"));
    f2->addRow(QStringLiteral("Conta Corrente"), edtContaCorrente);
    f2->addRow(QStringLiteral("Descrição da Receita"), edtReceita);
    f2->addRow(QStringLiteral("Condição de Recebimento"), edtFormaRecebimento);
    f2->addRow(QStringLiteral("Primeiro Vencimento"), edtPrimeiroVencimento);
    f2->addRow(QString(), edtIncluirRemessa);
    f2->addRow(QStringLiteral("Observação"), memObservacao);
    lAc->addLayout(f2);
    lblStatus = new QLabel(pAc);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lAc->addWidget(lblStatus);
    grdParcelas = new DBGrid(pAc);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->setDataSource(&tblParcelas);
    grdParcelas->setColumns({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("VL_DOCUMENTO"), QStringLiteral("CD_CREDITO"),
                             QStringLiteral("NR_PARCELA"), QStringLiteral("NR_PARCELAS"), QStringLiteral("TP_SITUACAO")},
                            {QStringLiteral("Dt.Vencimento"), QStringLiteral("Vlr.Documento"), QStringLiteral("Documento"),
                             QStringLiteral("Nr.Parc."), QStringLiteral("Tot.Parc"), QStringLiteral("Sit.")});
    grdParcelas->setReadOnly(true);
    // previsões em água, as demais em branco
    grdParcelas->setRowColors([](DataSet &d, int linha) {
        const Field *f = d.findField(QStringLiteral("TP_RECEBIMENTO"));
        if (!f) return QColor();
        // valueAt reads by column index, so the index is found by matching the Field pointer
        // against each field of the dataset.
        int indice = -1;
        for (int i = 0; i < d.fieldCount(); ++i)
            if (&d.field(i) == f) indice = i;
        return d.valueAt(linha, indice).toString() == QLatin1String("P") ? QColor(0x00, 0xFF, 0xFF) : QColor(Qt::white);
    });
    lAc->addWidget(grdParcelas, 1);
    auto *lb = new QHBoxLayout;
    btnRecebimentos = botao(pAc, QStringLiteral("Simular Acordo"), "btnRecebimentos");
    btnApagarSimulacao = botao(pAc, QStringLiteral("Apagar Simulação"), "btnApagarSimulacao");
    SpeedButton3 = botao(pAc, QStringLiteral("Confirmar Acordo"), "SpeedButton3");
    SpeedButton5 = botao(pAc, QStringLiteral("Imprimir Acordo"), "SpeedButton5");
    SpeedButton2 = botao(pAc, QStringLiteral("Imprimir Boletos"), "SpeedButton2");
    // The authorization button is only needed for its click, so it is kept in a local variable
    // rather than a member.
    auto *btnSenha = botao(pAc, QStringLiteral("Senha de Autorização"), "SenhadeAutorizao1");
    for (QPushButton *b : {btnRecebimentos, btnApagarSimulacao, SpeedButton3, SpeedButton5, SpeedButton2, btnSenha})
        lb->addWidget(b);
    lAc->addLayout(lb);
    pageCobranca->addTab(pAc, QStringLiteral("Acordo"));

    // ---- ligações ----
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    // After the debts are reloaded, either all of them or only the marked ones, the totals and
    // labels are recalculated from the new rows.
    connect(btnTodos, &QPushButton::clicked, this, [this] { btnTodosClick(false); tabCobrancaEnter(); });
    connect(btnSelecionados, &QPushButton::clicked, this, [this] { btnTodosClick(true); tabCobrancaEnter(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(grdDebitos, &QAbstractItemView::doubleClicked, this, [this] { grdDebitosDblClick(); });
    // A double click on a client jumps to the Cobrança tab; the currentChanged handler below then
    // refreshes that tab's totals.
    for (DBGrid *gr : {grdClientes, grdAgendamento})
        connect(gr, &QAbstractItemView::doubleClicked, this, [this] { pageCobranca->setCurrentIndex(2); });
    // Leaving a rate box hands the new rates on and re-reads the debts, so the interest and fine
    // columns follow the new rates.
    for (QLineEdit *e : {edtJuros, edtMulta})
        connect(e, &QLineEdit::editingFinished, this, [this] { edtJurosExit(); });
    // Leaving any of these boxes recalculates the agreement value and the discount percentage from
    // the marked debts, the discount and the two fees.
    for (QLineEdit *e : {edtValorAcordo, edtTxCorreio, edtTxBancaria, edtValorDesconto, edtPercJuros})
        connect(e, &QLineEdit::editingFinished, this, [this] { edtValorDescontoExit(); });
    connect(edtPercDesconto, &QLineEdit::editingFinished, this, [this] { edtPercDescontoExit(); });
    connect(btnRecebimentos, &QPushButton::clicked, this, [this] { btnRecebimentosClick(); });
    connect(btnApagarSimulacao, &QPushButton::clicked, this, [this] { apagarAcordo(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(btnSenha, &QPushButton::clicked, this, [this] { SenhadeAutorizao1Click(); });
    connect(edtIncluirRemessa, &QCheckBox::toggled, this, [this] { edtIncluirRemessaClick(); });
    // m_paginaAnterior tracks the previous tab. Leaving Acordo (3) reloads all the debts before
    // entering Acordo reloads only the marked ones. Entering Cobrança (2) refreshes its totals.
    connect(pageCobranca, &QTabWidget::currentChanged, this, [this](int indice) {
        if (m_paginaAnterior == 3 && indice != 3) TabSheet2Hide();
        if (indice == 2) tabCobrancaEnter();
        if (indice == 3) TabSheet2Show();
        m_paginaAnterior = indice;
    });

    // ---- abertura ----
    m_sqlClientes = m.tblClientes.sql();
    m_sqlRecebimentos = m.tblRecebimentos.sql();
    m_sqlDebitos = m.tblClientesRecebimentos.sql();
    // Lookups that are already open stay as they are, because other windows share them; only
    // closed ones are opened here.
    qrySelecionarCliente.open();
    for (DataSet *d : {&m.tblConfiguracao, &m.tblPlanoContas, &m.tblContasCorrente, &m.tblContasBancarias,
                       &m.tblContasReceitas, &m.tblFormasRecebimento, &m.tblMensagens})
        if (!d->isActive()) d->open();
    if (dtmMirelda)
        for (DataSet *d : {&dtmMirelda->tblConfiguracao, &dtmMirelda->tblSituacoes, &dtmMirelda->tblAcoes,
                           &dtmMirelda->tblAtendentes})
            if (!d->isActive()) d->open();
    {
        // The cities are read through a temporary dataset that is closed and destroyed at the end
        // of this block.
        DataSet cidades(&c);
        cidades.setReadOnly(true);
        cidades.setSql(QStringLiteral("SELECT DISTINCT TX_CIDADE FROM ORV_CLIENTES WHERE TX_CIDADE IS NOT NULL ORDER BY 1"));
        if (cidades.open())
            for (cidades.first(); !cidades.eof(); cidades.next()) edtCidade->addItem(campo(cidades, "TX_CIDADE").asString());
        // No city is preselected; the text is cleared after the list is filled.
        edtCidade->setCurrentText(QString());
    }
    // The clients and debts lists are closed so the window shows nothing until a selection is run
    // on this screen.
    m.tblClientes.close();
    m.tblClientesRecebimentos.close();
    FormShow();
}

TmovCobranca::~TmovCobranca()
{
    // Restaurar runs here as well, in case the window is destroyed without FormClose; its flag
    // makes the second call do nothing.
    Restaurar();
}

void TmovCobranca::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    m_mostrado = true;
}

bool TmovCobranca::eventFilter(QObject *o, QEvent *e)
{
    // Focus leaving the history grid runs its cleanup; the event is still passed on to the base
    // filter.
    if (o == gridHistorico && e->type() == QEvent::FocusOut) gridHistoricoExit();
    return TmstMaster::eventFilter(o, e);
}

void TmovCobranca::FormShow()
{
    DataSet &conf = dtmOrvanel->tblConfiguracao;
    // The default daily interest and fine come from the configuration row, or zero when the
    // configuration is not open.
    const double juros = conf.isActive() ? campo(conf, "PR_JUROS").asFloat() : 0;
    const double multa = conf.isActive() ? campo(conf, "PR_MULTA").asFloat() : 0;
    MostrarTaxa(edtJuros, juros);
    // The monthly interest box starts at thirty times the daily rate. For example, a daily 0.033
    // gives 0.99.
    MostrarTaxa(edtPercJuros, juros * 30);
    MostrarTaxa(edtMulta, multa);
    edtDataCalculo->setDate(Relogio::Hoje());
    edtPrimeiroVencimento->setDate(Relogio::Hoje());
    DataSet &contas = dtmOrvanel->tblContasBancarias;
    // The current row of the bank account list is preselected for the remittance, when the list is
    // open and has rows.
    if (contas.isActive() && !contas.isEmpty()) edtContaCorrente->setValue(campo(contas, "ID_CONTABANCARIA").value());
}

void TmovCobranca::FormClose()
{
    TmstMaster::FormClose();
    Restaurar();
}

// As listas compartilhadas voltam ao que eram antes da janela, por qualquer saída.
void TmovCobranca::Restaurar()
{
    // Runs at most once. Without the data module there are no shared lists to put back.
    if (m_restaurado || !dtmOrvanel) return;
    m_restaurado = true;
    TdtmOrvanel &m = *dtmOrvanel;
    m.tblClientes.close();
    m.tblClientes.clearParams();
    // An empty saved SQL gives way to TextoClientes, so the client list is never left without a
    // query.
    m.tblClientes.setSql(m_sqlClientes.isEmpty() ? TextoClientes : m_sqlClientes);
    m.tblClientesRecebimentos.close();
    m.tblClientesRecebimentos.clearParams();
    m.tblClientesRecebimentos.setSql(m_sqlDebitos);
    // A row left in edit on the shared receivables dataset, for example by a confirmation that
    // stopped, is cancelled before the dataset is closed.
    if (m.tblRecebimentos.isEditing()) m.tblRecebimentos.cancel();
    m.tblRecebimentos.close();
    m.tblRecebimentos.setSql(m_sqlRecebimentos);
}

// Reads the current client of the shared list; it returns an invalid QVariant when the list is
// closed or empty, which every caller takes as "no client".
QVariant TmovCobranca::IdCliente() const
{
    DataSet &cl = dtmOrvanel->tblClientes;
    if (!cl.isActive() || cl.isEmpty()) return {};
    return campo(cl, "ID_CLIENTE").value();
}

// ---- seleção ------------------------------------------------------------------

bool TmovCobranca::LerDias(int &d1, bool &tem1, int &d2, bool &tem2)
{
    // dias são números inteiros, de zero em diante, lidos como toda caixa lê
    std::optional<Currency> inicio, fim;
    // Days are read with zero decimal places and may not be negative; an empty box leaves its
    // optional without a value instead of refusing.
    if (!readNumberBox(edtDiasInicial, 0, NumberLimit::NotNegative, &inicio)
        || !readNumberBox(edtDiasFinal, 0, NumberLimit::NotNegative, &fim))
        return false;
    // The start and end are checked as a range; a refused range stops the reading and the query
    // does not run.
    if (!ConferirFaixa(QStringLiteral("Dias em Atraso"), inicio, fim, 0, edtDiasFinal)) return false;
    tem1 = inicio.has_value();
    tem2 = fim.has_value();
    // raw() holds four decimal places, so dividing by 10000 gives whole days; for example, 30 is
    // stored as 300000. The cap of 999999 keeps the value within int and within the range
    // QDate::addDays can handle.
    d1 = tem1 ? static_cast<int>(std::min<int64_t>(inicio->raw() / 10000, 999999)) : 0;
    d2 = tem2 ? static_cast<int>(std::min<int64_t>(fim->raw() / 10000, 999999)) : 0;
    return true;
}

bool TmovCobranca::LerValorTotal(QLineEdit *e, std::optional<Currency> &valor)
{
    return readNumberBox(e, 2, NumberLimit::Any, &valor);
}

// As condições dos débitos comuns à seleção de clientes e à lista de débitos.
bool TmovCobranca::CondicoesDebitos(QString &sql, QVariantMap &valores)
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    // Dates typed but not yet accepted by the date boxes are confirmed before they are read.
    if (!confirmTypedValues({edtVencimentoInicial, edtVencimentoFinal})) return false;
    if (!ConferirPeriodo(QStringLiteral("Vencimento"), edtVencimentoInicial->date(), edtVencimentoFinal->date(),
                         edtVencimentoFinal))
        return false;
    int d1 = 0, d2 = 0;
    bool tem1 = false, tem2 = false;
    if (!LerDias(d1, tem1, d2, tem2)) return false;
    const QDate hoje = Relogio::Hoje();
    if (!chkTodosClientes->isChecked() && edtCliente->value().isValid() && !edtCliente->value().isNull()) {
        sql += QStringLiteral(" AND ORV_CLIENTES.ID_CLIENTE = :CLIENTE");
        valores.insert(QStringLiteral("CLIENTE"), edtCliente->value());
    }
    if (!chkTodasCidades->isChecked()) {
        // The city is compared with the UNICODE_CI_AI collation, so case and accents are ignored;
        // the typed text is trimmed first.
        sql += QStringLiteral(" AND ORV_CLIENTES.TX_CIDADE COLLATE UNICODE_CI_AI = :CIDADE");
        valores.insert(QStringLiteral("CIDADE"), edtCidade->currentText().trimmed());
    }
    const QDate ini = edtVencimentoInicial->date(), fim = edtVencimentoFinal->date();
    if (ini.isValid()) {
        sql += QStringLiteral(" AND ORV_RECEBIMENTOS.DT_VENCIMENTO >= :VENC_INI");
        valores.insert(QStringLiteral("VENC_INI"), QDateTime(ini, QTime(0, 0)));
    }
    // The end bound is midnight of the next day with a strict "<", so the whole end day is
    // included. For example, an end date of the 10th gives "before the 11th at 00:00".
    if (fim.isValid()) {
        sql += QStringLiteral(" AND ORV_RECEBIMENTOS.DT_VENCIMENTO < :VENC_FIM");
        valores.insert(QStringLiteral("VENC_FIM"), QDateTime(fim.addDays(1), QTime(0, 0)));
    }
    // Debts not yet due are left out unless the box is checked, or unless only an end date is
    // given, in which case that date alone limits the period. "Due today" counts as due, because
    // the bound is tomorrow at midnight.
    if (!chkIncluirAVencer->isChecked() && !(fim.isValid() && !ini.isValid())) {
        sql += QStringLiteral(" AND ORV_RECEBIMENTOS.DT_VENCIMENTO < :HOJE");
        valores.insert(QStringLiteral("HOJE"), QDateTime(hoje.addDays(1), QTime(0, 0)));
    }
    // dias em atraso: o vencimento entre hoje - d2 e hoje - d1
    if (tem2) {
        sql += QStringLiteral(" AND ORV_RECEBIMENTOS.DT_VENCIMENTO >= :ATRASO_INI");
        valores.insert(QStringLiteral("ATRASO_INI"), QDateTime(hoje.addDays(-d2), QTime(0, 0)));
        sql += QStringLiteral(" AND ORV_RECEBIMENTOS.DT_VENCIMENTO < :ATRASO_FIM");
        valores.insert(QStringLiteral("ATRASO_FIM"), QDateTime(hoje.addDays(-(tem1 ? d1 : 0) + 1), QTime(0, 0)));
    } else if (tem1) {
        sql += QStringLiteral(" AND ORV_RECEBIMENTOS.DT_VENCIMENTO < :ATRASO_FIM");
        valores.insert(QStringLiteral("ATRASO_FIM"), QDateTime(hoje.addDays(-d1 + 1), QTime(0, 0)));
    }
    return true;
}

bool TmovCobranca::btnVisualizarClick()
{
    std::optional<Currency> minimo, maximo;
    if (!LerValorTotal(edtValorInicial, minimo) || !LerValorTotal(edtValorFinal, maximo)) return false;
    if (!ConferirFaixa(QStringLiteral("Valor Total"), minimo, maximo, 2, edtValorFinal)) return false;
    // The inner query finds clients with open receivables: not cancelled ('X'), of type 'R' and
    // not yet received. Receivables are tied to clients through the client's chart row,
    // ID_PLANOCONTA.
    QString sql = QStringLiteral(
        " SELECT  ORV_CLIENTES.*  FROM  ORV_CLIENTES WHERE ID_CLIENTE IN  (SELECT ORV_CLIENTES.ID_CLIENTE  FROM "
        "ORV_CLIENTES, ORV_RECEBIMENTOS  WHERE ORV_RECEBIMENTOS.ID_CONTA_DEBITO = ORV_CLIENTES.ID_PLANOCONTA  AND "
        "ORV_RECEBIMENTOS.TP_SITUACAO <> 'X' AND ORV_RECEBIMENTOS.TP_RECEBIMENTO = 'R' AND "
        "ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NULL ");
    QVariantMap valores;
    if (!CondicoesDebitos(sql, valores)) return false;
    // Grouping per client lets HAVING test the sum of each client's open document values. Interest
    // and fine are not part of that sum.
    sql += QStringLiteral(" GROUP BY ORV_CLIENTES.ID_CLIENTE");
    if (minimo) {
        sql += QStringLiteral(" HAVING SUM(ORV_RECEBIMENTOS.VL_DOCUMENTO) >= :VALOR_MIN");
        valores.insert(QStringLiteral("VALOR_MIN"), minimo->toDouble());
    }
    if (maximo) {
        // When both bounds are present, the second condition joins the first HAVING with AND
        // instead of starting a new one.
        sql += minimo ? QStringLiteral(" AND") : QStringLiteral(" HAVING");
        sql += QStringLiteral(" SUM(ORV_RECEBIMENTOS.VL_DOCUMENTO) <= :VALOR_MAX");
        valores.insert(QStringLiteral("VALOR_MAX"), maximo->toDouble());
    }
    // Closes the IN subquery that the opening text left open.
    sql += QStringLiteral(" ) ORDER BY ORV_CLIENTES.TX_NOME");

    // The busy cursor stays until the method returns, including the debts reload.
    BusyCursor espera;
    DataSet &cl = dtmOrvanel->tblClientes;
    cl.close();
    cl.clearParams();
    cl.setSql(sql);
    // Parameters are bound by name after the SQL is set, because setSql replaces the statement and
    // clearParams has already emptied the old values.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) cl.setParam(it.key(), it.value());
    if (!cl.open()) return false;
    // The debts list is then reloaded with every open debt, marked or not, under the same
    // conditions.
    return btnTodosClick(false);
}

bool TmovCobranca::SpeedButton1Click()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    const QVariant situacao = edtSituacao->value();
    // The situation is required. Without it the query would search no situation, so the method
    // stops and focus goes to the box.
    if (!situacao.isValid() || situacao.isNull()) {
        Dialogs::warning(QStringLiteral("SELECIONE A SITUAÇÃO"));
        edtSituacao->setFocus();
        return false;
    }
    if (!confirmTypedValues({edtAgendaInicial, edtAgendaFinal})) return false;
    if (!ConferirPeriodo(QStringLiteral("Período de Agendamento"), edtAgendaInicial->date(), edtAgendaFinal->date(),
                         edtAgendaFinal))
        return false;
    QString sql = QStringLiteral(
        " SELECT  ORV_CLIENTES.*  FROM  ORV_CLIENTES WHERE ID_CLIENTE IN  (SELECT ID_CLIENTE FROM "
        "CRM_CLIENTES_HISTORICO WHERE ID_SITUACAO = :SITUACAO");
    QVariantMap valores{{QStringLiteral("SITUACAO"), situacao}};
    // The scheduling dates are compared with DT_HISTORICO directly, without the next-day shift the
    // due dates use.
    if (edtAgendaInicial->date().isValid()) {
        sql += QStringLiteral(" AND DT_HISTORICO >= :AGENDA_INI");
        valores.insert(QStringLiteral("AGENDA_INI"), edtAgendaInicial->date());
    }
    if (edtAgendaFinal->date().isValid()) {
        sql += QStringLiteral(" AND DT_HISTORICO <= :AGENDA_FIM");
        valores.insert(QStringLiteral("AGENDA_FIM"), edtAgendaFinal->date());
    }
    sql += QStringLiteral(" ) ORDER BY ORV_CLIENTES.TX_NOME");
    DataSet &cl = dtmOrvanel->tblClientes;
    cl.close();
    cl.clearParams();
    cl.setSql(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) cl.setParam(it.key(), it.value());
    return cl.open();
}

void TmovCobranca::EntregarTaxas()
{
    // The rates go to the data module before every reopen or refresh of the debts list, so its
    // interest and fine columns use what is typed on this screen.
    dtmOrvanel->PercentualJurosDia = Taxa(edtJuros);
    dtmOrvanel->PercentualMulta = Taxa(edtMulta);
}

bool TmovCobranca::btnTodosClick(bool somenteSelecionados)
{
    // Remembers whether the list shows only the marked debts.
    m_somenteSelecionados = somenteSelecionados;
    QString sql = QStringLiteral(
        " SELECT  ORV_RECEBIMENTOS.*  FROM  ORV_CLIENTES, ORV_RECEBIMENTOS  WHERE ORV_RECEBIMENTOS.ID_CONTA_DEBITO = "
        "ORV_CLIENTES.ID_PLANOCONTA  AND ORV_RECEBIMENTOS.TP_SITUACAO <> 'X' AND ORV_RECEBIMENTOS.TP_RECEBIMENTO = 'R' "
        "AND ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NULL ");
    // Only debts marked 'S' in TP_PRIORIDADE; the Acordo page uses this mode.
    if (somenteSelecionados) sql += QStringLiteral(" AND ORV_RECEBIMENTOS.TP_PRIORIDADE = 'S'");
    QVariantMap valores;
    if (!CondicoesDebitos(sql, valores)) return false;
    // Debts are limited to one chart account through :ID_PLANOCONTA and listed oldest due first.
    sql += QStringLiteral(" AND ORV_RECEBIMENTOS.ID_CONTA_DEBITO = :ID_PLANOCONTA ORDER BY ORV_RECEBIMENTOS.DT_VENCIMENTO");
    m_parametrosDebitos = valores;
    EntregarTaxas();
    DataSet &d = dtmOrvanel->tblClientesRecebimentos;
    d.close();
    d.setSql(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) d.setParam(it.key(), it.value());
    return d.open();
}

void TmovCobranca::edtJurosExit()
{
    // Leaving a rate box also resets the first agreement due date to the calculation date.
    edtPrimeiroVencimento->setDate(edtDataCalculo->date());
    EntregarTaxas();
    DataSet &d = dtmOrvanel->tblClientesRecebimentos;
    if (d.isActive()) {
        const int pos = d.recNo();
        // refresh re-reads the rows with the new rates; the row number saved above is restored
        // afterwards.
        d.refresh();
        if (pos >= 0) d.setRecNo(pos);
    }
    tabCobrancaEnter();
}

void TmovCobranca::tabCobrancaEnter()
{
    DataSet &d = dtmOrvanel->tblClientesRecebimentos;
    DataSet &cl = dtmOrvanel->tblClientes;
    // The header labels are filled only when a client row exists; the totals below still need an
    // open debts list.
    if (cl.isActive() && !cl.isEmpty()) {
        lblNome->setText(campo(cl, "TX_NOME").asString());
        lblTelefone->setText(campo(cl, "TX_TELEFONE").asString());
        lblCelular->setText(campo(cl, "TX_CELULAR").asString());
        lblNomeCompleto->setText(campo(cl, "TX_NOME_COMPLETO").asString());
    }
    if (!d.isActive()) return;
    Currency documento, juros, multa, debitos, acordo;
    // The bookmark and disableControls keep the grids still while the loop walks every row; the
    // position comes back afterwards.
    const DataSet::Bookmark marca = d.bookmark();
    d.disableControls();
    for (d.first(); !d.eof(); d.next()) {
        documento += campo(d, "VL_DOCUMENTO").asCurrency();
        juros += campo(d, "VL_CALCULO_JUROS").asCurrency();
        multa += campo(d, "VL_CALCULO_MULTA").asCurrency();
        // Only marked debts count toward the agreement. A marked debt without a calculated value
        // counts at its document value.
        if (campo(d, "TP_PRIORIDADE").asString() == QLatin1String("S")) {
            const Currency debito = campo(d, "VL_CALCULO_DEBITO").isNull() ? campo(d, "VL_DOCUMENTO").asCurrency()
                                                                            : campo(d, "VL_CALCULO_DEBITO").asCurrency();
            debitos += debito;
            acordo += debito;
        }
    }
    if (d.bookmarkValid(marca)) d.gotoBookmark(marca);
    d.enableControls();
    // The count shows every listed row, while "Valor Débitos" sums only the marked ones.
    lblDebitos->setText(QString::number(d.recordCount()));
    lblValorDebitos->setText(debitos.toString(2, true));
    // The agreement value is reset to the marked total, before any discount or fee; CalcularAcordo
    // applies those when its boxes are left.
    MostrarValor(edtValorAcordo, acordo);
    lblTotalDocumento->setText(documento.toString(2, true));
    lblTotalJuros->setText(juros.toString(2, true));
    lblTotalMulta->setText(multa.toString(2, true));
    lblTotalGeral->setText((documento + juros + multa).toString(2, true));
    lblStatus->clear();
}

// ---- marcação -------------------------------------------------------------------

bool TmovCobranca::EditarRecebimento(const QVariant &id, const std::function<void(DataSet &)> &alterar, bool postar)
{
    // Opens the shared receivables dataset on a single row and puts it in edit. It returns false
    // when the row no longer exists or the edit is refused. With postar false, the row is left in
    // edit for the caller to post or cancel.
    DataSet &r = dtmOrvanel->tblRecebimentos;
    if (r.isEditing()) r.cancel();
    r.close();
    r.setSql(QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = :ID_RECEBIMENTO"));
    r.setParam(QStringLiteral("ID_RECEBIMENTO"), id);
    if (!r.open() || r.isEmpty()) return false;
    if (!r.edit()) return false;
    alterar(r);
    if (!postar) return true;
    // A refused post is cancelled, so the shared dataset is not left half-edited when false is
    // returned.
    if (!r.post()) {
        r.cancel();
        return false;
    }
    return true;
}

void TmovCobranca::grdDebitosDblClick()
{
    DataSet &d = dtmOrvanel->tblClientesRecebimentos;
    if (!d.isActive() || d.isEmpty()) return;
    const int pos = d.recNo();
    const QString atual = campo(d, "TP_PRIORIDADE").asString();
    // Toggles the mark: 'S' becomes 'N', and any other value, including an empty one, becomes 'S'.
    EditarRecebimento(campo(d, "ID_RECEBIMENTO").value(), [&](DataSet &r) {
        campo(r, "TP_PRIORIDADE").setAsString(atual == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
    });
    // The list is re-read to show the change, and the row the user clicked is made current again.
    d.refresh();
    if (pos >= 0) d.setRecNo(pos);
    tabCobrancaEnter();
}

void TmovCobranca::Button1Click()
{
    DataSet &d = dtmOrvanel->tblClientesRecebimentos;
    if (!d.isActive()) return;
    const int pos = d.recNo();
    Connection &c = dtmOrvanel->conexao();
    // The keys and names are collected before writing, because the writes must not move through
    // the dataset that is being read.
    QList<QPair<QVariant, QString>> titulos;   // key and how a refusal names it
    for (d.first(); !d.eof(); d.next()) {
        const QString documento = campo(d, "CD_CREDITO").asString().trimmed();
        titulos.append({campo(d, "ID_RECEBIMENTO").value(),
                        QStringLiteral("o título ") + (documento.isEmpty() ? campo(d, "ID_RECEBIMENTO").asString() : documento)});
    }
    // all of them or none; one the database refuses, or deleted since the
    // list was read, is named
    EscritaGuardada g(c);
    // The first update the database refuses ends the loop; Confirmar then reports that reason and
    // nothing is marked.
    for (const auto &[id, nome] : titulos)
        if (!g.Executar(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET TP_PRIORIDADE = 'S' WHERE ID_RECEBIMENTO = ?"), {id}, nome))
            break;
    if (!g.Confirmar()) Dialogs::warning(QStringLiteral("Os débitos não foram marcados: ") + g.Motivo() + u'.');
    d.refresh();
    if (pos >= 0) d.setRecNo(pos);
    tabCobrancaEnter();
}

void TmovCobranca::gridHistoricoExit()
{
    // Without a current client there are no history lines to clean up.
    const QVariant cliente = IdCliente();
    if (!cliente.isValid()) return;
    DataSet *h = dtmMirelda ? &dtmMirelda->tblClientesHistorico : nullptr;
    // uma linha nova deixada sem nada é abandonada
    if (h && h->state() == DataSetState::Insert && !h->modified()) h->cancel();
    // A row still in edit is posted before the delete, so a row with content is stored and kept.
    if (h && h->isEditing()) h->post();
    // as linhas sem data que o usuário deixou vazias são apagadas; as que têm
    // algo escrito ficam
    dtmOrvanel->conexao().exec(
        QStringLiteral("DELETE FROM CRM_CLIENTES_HISTORICO WHERE ID_CLIENTE = ? AND DT_HISTORICO IS NULL "
                       "AND ID_ACAO IS NULL AND ID_SITUACAO IS NULL AND ID_FUNCIONARIO IS NULL "
                       "AND COALESCE(TRIM(TX_CONTATO), '') = '' AND TL_OBSERVACOES IS NULL"),
        {cliente});
    if (h && h->isActive()) {
        const int pos = h->recNo();
        h->refresh();
        // The position is clamped to the new row count, because the delete may have removed lines
        // above or at it.
        if (pos >= 0) h->setRecNo(std::min(pos, h->recordCount() - 1));
    }
}

// ---- acordo ---------------------------------------------------------------------

void TmovCobranca::TabSheet2Show()
{
    // The Acordo page works on the marked debts only, and its totals are recalculated from them.
    btnTodosClick(true);
    tabCobrancaEnter();
    DataSet &rec = dtmOrvanel->tblContasReceitas;
    // The revenue defaults to the chart row titled "Acordo" when such a row exists; otherwise the
    // combo keeps its value.
    if (rec.isActive() && rec.locate(QStringLiteral("TX_TITULO"), QStringLiteral("Acordo")))
        edtReceita->setValue(campo(rec, "ID_PLANOCONTA").value());
}

void TmovCobranca::TabSheet2Hide()
{
    // Leaving the Acordo page brings back all the open debts, marked or not.
    btnTodosClick(false);
}

void TmovCobranca::CalcularAcordo()
{
    // The marked total is read back from its label; text that cannot be read counts as zero.
    const Currency debitos = Currency::fromString(lblValorDebitos->text()).value_or(Currency());
    const Currency desconto = Valor(edtValorDesconto);
    // Agreement = marked debts - discount + bank fee + mail fee. For example, 1000 - 100 + 5 + 3 =
    // 908.
    const Currency acordo = debitos - desconto + Valor(edtTxBancaria) + Valor(edtTxCorreio);
    MostrarValor(edtValorAcordo, acordo);
    // The discount percentage is shown only when the agreement is positive and the debts are not
    // zero, which also avoids dividing by zero. For example, 100 of 1000 gives 10.
    if (acordo > Currency() && !debitos.isZero())
        MostrarTaxa(edtPercDesconto, desconto.toDouble() / debitos.toDouble() * 100);
}

void TmovCobranca::edtValorDescontoExit() { CalcularAcordo(); }

void TmovCobranca::edtPercDescontoExit()
{
    const Currency debitos = Currency::fromString(lblValorDebitos->text()).value_or(Currency());
    // The discount is the debts times the percentage, rounded. For example, 7.5% of 1000 gives
    // 75.00. The agreement is then recalculated.
    MostrarValor(edtValorDesconto, ArredondarValor(debitos * (Taxa(edtPercDesconto) / 100)));
    CalcularAcordo();
}

void TmovCobranca::SenhadeAutorizao1Click()
{
    std::optional<QString> senha;
    // A PedirSenha hook takes precedence, then a registered "TfrmAutenticacao" window, then a
    // plain password prompt.
    if (PedirSenha) {
        senha = PedirSenha();
    } else if (Janelas::Existe(QStringLiteral("TfrmAutenticacao"))) {
        // The dialog is deleted by unique_ptr on return. Its edtSenha text is read only when the
        // dialog is accepted and the field exists.
        std::unique_ptr<QDialog> dlg(Janelas::Criar(QStringLiteral("TfrmAutenticacao"), this));
        if (dlg && dlg->exec() == QDialog::Accepted)
            if (auto *e = dlg->findChild<QLineEdit *>(QStringLiteral("edtSenha"))) senha = e->text();
    } else {
        bool ok = false;
        const QString t = Dialogs::inputPassword(QStringLiteral("Autenticação"), QStringLiteral("Digite a Senha de Autenticação:"),
                                                 &ok);
        if (ok) senha = t;
    }
    // o código só vale quando o pedido foi confirmado
    if (senha && *senha == CodigoAutorizacao) {
        // Only a matching code unlocks the discount value box.
        edtValorDesconto->setReadOnly(false);
        Dialogs::information(QStringLiteral("Autorizado!"));
    }
}

void TmovCobranca::edtIncluirRemessaClick()
{
    // The bank account only matters when the titles go into the remittance, so it is enabled only
    // then.
    edtContaCorrente->setEnabled(edtIncluirRemessa->isChecked());
}

void TmovCobranca::AbrirParcelas(const QString &tipo)
{
    // Lists the current client's titles of one kind: 'S' for a simulation, 'R' for confirmed ones.
    // The entry has no NR_PARCELA, so NULLS FIRST puts it at the top.
    tblParcelas.close();
    tblParcelas.setSql(QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'DEB' AND ID_LANCAMENTO = :ID "
                                      "AND TP_RECEBIMENTO = :TP ORDER BY NR_PARCELA NULLS FIRST, DT_VENCIMENTO, ID_RECEBIMENTO"));
    tblParcelas.setParam(QStringLiteral("ID"), IdCliente());
    tblParcelas.setParam(QStringLiteral("TP"), tipo);
    tblParcelas.open();
}

QString TmovCobranca::DocumentoParcela(int parcela, const QString &sufixo) const
{
    DataSet &cl = dtmOrvanel->tblClientes;
    // A code that is not a number gives 0, which becomes six zeros in the document.
    const qint64 codigo = campo(cl, "CD_CLIENTE").asString().trimmed().toLongLong();
    // Document = "99" + instalment (two digits) + client code (six digits) + suffix. For example,
    // instalment 3 of client 1234 with suffix "02" gives "990300123402". The widths are minimums,
    // so larger values make the text longer.
    return QStringLiteral("99") + QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0'))
         + QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')) + sufixo;
}

// Os dois dígitos que distinguem este acordo dos anteriores do cliente (nada
// no primeiro).  Uma simulação em curso guarda o seu: simular de novo não tira
// outro número do contador.
QString TmovCobranca::SufixoAcordo(const QVariant &cliente)
{
    Connection &c = dtmOrvanel->conexao();
    // An open simulation's first numbered instalment with a "99" document keeps that simulation's
    // agreement number.
    const QString anterior =
        c.scalar(QStringLiteral("SELECT FIRST 1 CD_CREDITO FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'DEB' "
                                "AND ID_LANCAMENTO = ? AND TP_RECEBIMENTO = 'S' AND NR_PARCELA IS NOT NULL "
                                "AND CD_CREDITO STARTING WITH '99' ORDER BY NR_PARCELA"),
                 {cliente})
            .toString()
            .trimmed();
    // A 10-character document carries no suffix, and mid(10) gives ""; a 12-character one gives
    // its last two characters. Any other length draws a new number from the counter.
    if (anterior.size() == 10 || anterior.size() == 12) return anterior.mid(10);
    // Each client has its own counter. The first agreement (1) takes no suffix; later ones take
    // the count modulo 100, so 2 gives "02" and 105 gives "05".
    const int acordo = Chaves::GerarCodigo(c, QStringLiteral("ORV_ACORDOS_") + cliente.toString());
    return acordo > 1 ? QStringLiteral("%1").arg(acordo % 100, 2, 10, QLatin1Char('0')) : QString();
}

// Os débitos marcados que a página "Acordo" mostra.
QVariantList TmovCobranca::DebitosMarcados(QList<QVariantList> *lidos)
{
    // Returns the marked debt keys in ascending numeric order. lidos receives, for each key in the
    // same order, the key, amount, situation, stamp and received date as the list showed them.
    QVariantList ids;
    DataSet &d = dtmOrvanel->tblClientesRecebimentos;
    if (!d.isActive()) return ids;
    const int pos = d.recNo();
    QList<QVariantList> linhas;
    for (d.first(); !d.eof(); d.next()) {
        if (campo(d, "TP_PRIORIDADE").asString() != QLatin1String("S")) continue;
        ids << campo(d, "ID_RECEBIMENTO").value();
        linhas << QVariantList{campo(d, "ID_RECEBIMENTO").value(), campo(d, "VL_DOCUMENTO").value(),
                               campo(d, "TP_SITUACAO").value(), campo(d, "DT_ATUALIZACAO").value(),
                               campo(d, "DT_RECEBIMENTO").value()};
    }
    // The list's current row is put back after the walk.
    if (pos >= 0) d.setRecNo(pos);
    const auto menor = [](const QVariant &a, const QVariant &b) { return a.toLongLong() < b.toLongLong(); };
    std::sort(ids.begin(), ids.end(), menor);
    // The snapshot rows are sorted by their key, like ids, so the two lists stay aligned and
    // Simulacao comparisons do not depend on the grid's order.
    std::sort(linhas.begin(), linhas.end(), [&](const QVariantList &a, const QVariantList &b) { return menor(a[0], b[0]); });
    if (lidos) *lidos = linhas;
    return ids;
}

// Inside the confirmation's transaction: every marked debt still open and
// holding the amount, situation and stamp the list showed at the simulation.
bool TmovCobranca::DebitosComoSimulados(const QList<QVariantList> &lidos)
{
    // Each debt is re-read inside the caller's transaction. A missing row, a received date, or
    // situation 'X' or 'B' refuses the whole check.
    Connection &c = dtmOrvanel->conexao();
    for (const QVariantList &l : lidos) {
        Query q(c);
        if (!q.exec(QStringLiteral("SELECT VL_DOCUMENTO, TP_SITUACAO, DT_ATUALIZACAO, DT_RECEBIMENTO FROM ORV_RECEBIMENTOS "
                                   "WHERE ID_RECEBIMENTO = ?"),
                    {l[0]})
            || !q.next())
            return false;
        const QString situacao = q.value(1).toString().trimmed();
        if (!q.value(3).isNull() || situacao == QLatin1String("X") || situacao == QLatin1String("B")) return false;
        // The four columns read, amount, situation, stamp and received date, are compared with
        // items 1 to 4 of the snapshot row, in the same order as the SELECT.
        for (int i = 0; i < 4; ++i)
            if (!EscritaGuardada::MesmoValor(q.value(i), l[i + 1])) return false;
    }
    return true;
}

// The agreement as its boxes hold it.  Each box is read by the program's
// one rule; what an agreement cannot hold is refused naming the box, and
// nothing is returned.
std::optional<TmovCobranca::Simulacao> TmovCobranca::SimulacaoAtual()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return std::nullopt;
    Simulacao s;
    // The client may be invalid; the callers check the client before or after this.
    s.cliente = IdCliente();
    std::optional<Currency> acordo, entrada, correio, bancaria, desconto, parcelas, juros;
    // Each box is read by its own rule: instalments as a whole number above zero, rates with four
    // places, the rest with two and not negative. A refused box returns at once; an empty box
    // leaves no value.
    if (!readNumberBox(edtValorAcordo, 2, NumberLimit::NotNegative, &acordo)
        || !readNumberBox(edtParcelas, 0, NumberLimit::AboveZero, &parcelas)
        || !readNumberBox(edtTxCorreio, 2, NumberLimit::NotNegative, &correio)
        || !readNumberBox(edtTxBancaria, 2, NumberLimit::NotNegative, &bancaria)
        || !readNumberBox(edtValorDesconto, 2, NumberLimit::NotNegative, &desconto)
        || !readNumberBox(edtValorEntrada, 2, NumberLimit::NotNegative, &entrada)
        || !readNumberBox(edtPercJuros, 4, NumberLimit::NotNegative, &juros))
        return std::nullopt;
    // The instalment count is the only value required; the other empty boxes count as zero.
    if (!parcelas) {
        refuseBox(edtParcelas, QStringLiteral("Informe o número de parcelas."));
        return std::nullopt;
    }
    s.acordo = acordo.value_or(Currency());
    s.entrada = entrada.value_or(Currency());
    s.txCorreio = correio.value_or(Currency());
    s.txBancaria = bancaria.value_or(Currency());
    s.desconto = desconto.value_or(Currency());
    // Dividing the raw value by Currency::Scale gives the whole instalment count.
    s.parcelas = int(parcelas->raw() / Currency::Scale);
    s.juros = juros.value_or(Currency()).toDouble();
    if (s.entrada > s.acordo) {
        refuseBox(edtValorEntrada, QStringLiteral("A entrada (%1) é maior do que o valor do acordo (%2).")
                                       .arg(s.entrada.toString(2, true), s.acordo.toString(2, true)));
        return std::nullopt;
    }
    // every instalment is worth something
    if (ArredondarValor((s.acordo - s.entrada) / s.parcelas) < Currency::fromRaw(100)) {
        refuseBox(edtParcelas, QStringLiteral("As parcelas do acordo ficariam sem valor: o valor do acordo (%1) menos a "
                                              "entrada (%2) não cobre %3 parcela(s).")
                                   .arg(s.acordo.toString(2, true), s.entrada.toString(2, true))
                                   .arg(s.parcelas));
        return std::nullopt;
    }
    // Without a valid first due date, the instalments start from today.
    s.primeiroVencimento = edtPrimeiroVencimento->date().isValid() ? edtPrimeiroVencimento->date() : Relogio::Hoje();
    s.remessa = edtIncluirRemessa->isChecked();
    s.conta = edtContaCorrente->value();
    s.forma = edtFormaRecebimento->value();
    // The marked debts and their snapshot are taken last, after every box has been accepted.
    s.debitos = DebitosMarcados(&s.lidos);
    return s;
}

bool TmovCobranca::Simulacao::operator==(const Simulacao &o) const
{
    // lidos and titulos are not compared here: the confirmation compares the titles separately and
    // checks the snapshot against the database.
    return cliente == o.cliente && acordo == o.acordo && entrada == o.entrada && txCorreio == o.txCorreio
        && txBancaria == o.txBancaria && desconto == o.desconto && parcelas == o.parcelas && juros == o.juros
        && primeiroVencimento == o.primeiroVencimento && remessa == o.remessa && conta == o.conta
        && forma == o.forma && debitos == o.debitos;
}

bool TmovCobranca::btnRecebimentosClick()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    const QVariant cliente = IdCliente();
    // Without a current client nothing is simulated, and the status label is not touched.
    if (!cliente.isValid()) return false;
    TdtmOrvanel &m = *dtmOrvanel;
    Connection &c = m.conexao();
    DataSet &cl = m.tblClientes;
    lblStatus->setText(QStringLiteral("ACORDO EM SIMULAÇÃO"));
    // The previous simulation is dropped first, so a run that fails leaves nothing that could be
    // confirmed.
    m_simulacao.reset();

    const std::optional<Simulacao> lida = SimulacaoAtual();
    if (!lida) {
        // A refused box clears the "in simulation" status set just above.
        lblStatus->clear();
        return false;
    }
    Simulacao simulada = *lida;
    const Currency acordo = simulada.acordo;
    const Currency entrada = simulada.entrada;
    const int n = simulada.parcelas;
    const double juros = simulada.juros;
    const QDate primeiro = simulada.primeiroVencimento;
    const QDate hoje = Relogio::Hoje();
    const QVariant contaCliente = campo(cl, "ID_PLANOCONTA").value();
    // the fine the instalments store and state: the configuration's, as 0
    // when the chosen "Condição de Recebimento" bears no fine
    double multaConfig = m.tblConfiguracao.isActive() ? campo(m.tblConfiguracao, "PR_MULTA").asFloat() : 0;
    const QVariant forma = simulada.forma;
    {
        // The form's other output is not used by the simulation.
        double semJuros = 0;
        if (!TdtmOrvanel::TaxasDaForma(c, forma, semJuros, multaConfig)) return false;
    }

    // a conta bancária escolhida: sua linha do plano, descrição, numeração e tarifa
    DataSet &contas = m.tblContasBancarias;
    QVariant contaPlano, contaTarifa;
    QString contaDescricao;
    bool automatica = false;
    // A chosen account that is found supplies its chart row, description and fee. TP_DOCUMENTO 'A'
    // means its documents come from the account's own numbering.
    if (contas.isActive() && edtContaCorrente->value().isValid()
        && contas.locate(QStringLiteral("ID_CONTABANCARIA"), edtContaCorrente->value())) {
        contaPlano = campo(contas, "ID_PLANOCONTA").value();
        contaDescricao = campo(contas, "TX_DESCRICAO").asString();
        contaTarifa = campo(contas, "VL_COBRANCA").value();
        automatica = campo(contas, "TP_DOCUMENTO").asString() == QLatin1String("A");
    }
    // o número deste acordo entre os acordos do cliente
    const QString sufixo = n > 0 && !automatica ? SufixoAcordo(cliente) : QString();

    struct Linha {
        QVariantMap v;
    };
    QList<Linha> linhas;
    // The fields common to the entry and to each instalment: simulated ('S'), open ('A'), posted
    // today against the client's account, and tied to the client through TP_LANCAMENTO 'DEB' and
    // ID_LANCAMENTO.
    auto base = [&](const QString &descricao) {
        Linha l;
        l.v = {{QStringLiteral("TP_RECEBIMENTO"), QStringLiteral("S")},
               {QStringLiteral("TP_SITUACAO"), QStringLiteral("A")},
               {QStringLiteral("DT_LANCAMENTO"), QDateTime(hoje, QTime(0, 0))},
               {QStringLiteral("TP_CONFERIDO"), QStringLiteral("N")},
               {QStringLiteral("TP_CONTABILIZAR"), QStringLiteral("N")},
               {QStringLiteral("TP_CUSTO"), QStringLiteral("N")},
               {QStringLiteral("TP_LANCAMENTO"), QStringLiteral("DEB")},
               {QStringLiteral("ID_LANCAMENTO"), cliente},
               {QStringLiteral("TX_DESCRICAO"), descricao},
               {QStringLiteral("DT_EMISSAO"), QDateTime(hoje, QTime(0, 0))},
               {QStringLiteral("ID_CONTA_DEBITO"), contaCliente}};
        return l;
    };
    // With the account's own numbering, each line takes the next bank document, replacing
    // CD_CREDITO, plus the account's fee. An empty number stops the simulation before the database
    // is touched.
    auto numerar = [&](Linha &l) -> bool {
        if (!automatica) return true;
        const QString doc = ProximoDocumento(m, ContaDocumento::Bancaria, contaPlano, true);
        if (doc.isEmpty()) return false;
        l.v.insert(QStringLiteral("CD_CREDITO"), doc);
        l.v.insert(QStringLiteral("VL_BOLETO_TAXA"), contaTarifa);
        return true;
    };
    // The entry falls due today and has no NR_PARCELA; the confirmation uses that to tell it apart
    // from the instalments.
    if (entrada > Currency()) {
        Linha l = base(QStringLiteral("Entrada de Parcelamento de Débito"));
        l.v.insert(QStringLiteral("CD_CREDITO"), QStringLiteral("ENTRADA ACORDO"));
        l.v.insert(QStringLiteral("VL_DOCUMENTO"), entrada.toDouble());
        l.v.insert(QStringLiteral("DT_VENCIMENTO"), QDateTime(hoje, QTime(0, 0)));
        if (!numerar(l)) return false;
        linhas << l;
    }
    if (n > 0) {
        // as parcelas somam o valor parcelado: o resto do arredondamento fica na última
        const Currency parcelado = acordo - entrada;
        const Currency valorBase = ArredondarValor(parcelado / n);
        for (int i = 1; i <= n; ++i) {
            const Currency principal = i < n ? valorBase : parcelado - valorBase * (n - 1);
            // Simple interest grows with the instalment number: principal × (rate/100 × i). For
            // example, 333.34 at 2% in instalment 3 gives 333.34 + 20.0004, rounded to 353.34.
            const Currency valor = ArredondarValor(principal + principal * (juros / 100 * i));
            // The description is the account's when the titles go into the remittance and an
            // account was found; otherwise it is "Acordo".
            Linha l = base(edtIncluirRemessa->isChecked() && contaPlano.isValid() ? contaDescricao : QStringLiteral("Acordo"));
            l.v.insert(QStringLiteral("CD_CREDITO"), DocumentoParcela(i, sufixo));
            l.v.insert(QStringLiteral("TX_REFERENCIA"), QStringLiteral("Parcela %1/%2").arg(i).arg(n));
            l.v.insert(QStringLiteral("NR_PARCELA"), i);
            l.v.insert(QStringLiteral("NR_PARCELAS"), n);
            // The boleto value columns come from the data module, with the configuration's fine or
            // 0 as decided above.
            l.v.insert(TdtmOrvanel::ColunasValoresBoleto(valor, 0, multaConfig, 0, 0));
            l.v.insert(QStringLiteral("VL_DOCUMENTO"), valor.toDouble());
            // Monthly due dates follow QDate::addMonths, which clamps to the month's last day. For
            // example, the 31st of January is followed by the 28th or 29th of February.
            l.v.insert(QStringLiteral("DT_VENCIMENTO"), QDateTime(primeiro.addMonths(i - 1), QTime(0, 0)));
            // The form of receipt is stored only when one is chosen.
            if (forma.isValid() && !forma.isNull()) l.v.insert(QStringLiteral("ID_FORMA_DEBITO"), forma);
            if (edtIncluirRemessa->isChecked() && contaPlano.isValid()) {
                l.v.insert(QStringLiteral("ID_CONTA_CREDITO"), contaPlano);
                // its boleto is printed from the account, the account's fee added
                l.v.insert(QStringLiteral("VL_BOLETO_TAXA"), contaTarifa);
            }
            if (!numerar(l)) return false;
            linhas << l;
        }
    }

    // a simulação anterior sai e a nova entra juntas
    tblParcelas.close();
    Chaves::LoteChaves chaves(c, QStringLiteral("ORV_RECEBIMENTOS"), int(linhas.size()));
    if (!c.beginTransaction()) return false;
    // The old simulated titles of this client are deleted in the same transaction that inserts the
    // new ones, so either the old set or the new set remains.
    bool ok = c.exec(QStringLiteral("DELETE FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'DEB' AND ID_LANCAMENTO = ? "
                                    "AND TP_RECEBIMENTO = 'S'"),
                     {cliente});
    for (Linha &l : linhas) {
        if (!ok) break;
        // A key of 0 means the generator failed, and the whole transaction is rolled back.
        const int id = Chaves::GerarCodigo(c, QStringLiteral("ORV_RECEBIMENTOS"));
        if (id == 0) { ok = false; break; }
        l.v.insert(QStringLiteral("ID_RECEBIMENTO"), id);
        l.v.insert(QStringLiteral("ID_USUARIO"), m.IdUsuarioCarimbo());
        l.v.insert(QStringLiteral("DT_ATUALIZACAO"), Relogio::Agora());
        // The INSERT takes its column names from the map's keys, all set by this method, and binds
        // the values to "?" in the same key order.
        const QStringList colunas = l.v.keys();
        QStringList marcas;
        QVariantList valores;
        for (const QString &k : colunas) {
            marcas << QStringLiteral("?");
            valores << l.v.value(k);
        }
        ok = c.exec(QStringLiteral("INSERT INTO ORV_RECEBIMENTOS (%1) VALUES (%2)")
                        .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                    valores);
    }
    // On success the transaction is committed; if the commit itself fails, ok becomes false and no
    // simulation is kept.
    if (ok) ok = c.commit();
    else c.rollback();
    // The list is reopened either way: it shows the new titles, or the earlier ones left by the
    // rollback.
    AbrirParcelas(QStringLiteral("S"));
    if (ok) {
        // The keys just inserted are kept with the inputs; the confirmation requires the database
        // to hold exactly this set.
        for (const Linha &l : linhas) simulada.titulos << l.v.value(QStringLiteral("ID_RECEBIMENTO"));
        m_simulacao = simulada;
    }
    return ok;
}

bool TmovCobranca::apagarAcordo()
{
    const QVariant cliente = IdCliente();
    // Without a current client there is nothing to delete.
    if (!cliente.isValid()) return false;
    tblParcelas.close();
    const bool ok = dtmOrvanel->conexao().exec(
        QStringLiteral("DELETE FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'DEB' AND ID_LANCAMENTO = ? AND TP_RECEBIMENTO = 'S'"),
        {cliente});
    // The simulation is forgotten only when the delete succeeds; the list then shows what remains.
    if (ok) m_simulacao.reset();
    AbrirParcelas(QStringLiteral("S"));
    return ok;
}

bool TmovCobranca::SpeedButton3Click()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    // Any discount needs a written observation that justifies it.
    if (Valor(edtValorDesconto) > Currency() && memObservacao->toPlainText().trimmed().isEmpty()) {
        Dialogs::warning(QStringLiteral("Justifique o desconto!"));
        memObservacao->setFocus();
        return false;
    }
    const QVariant cliente = IdCliente();
    if (!cliente.isValid()) return false;
    TdtmOrvanel &m = *dtmOrvanel;
    Connection &c = m.conexao();
    // sem simulação não há o que ponha no lugar dos débitos
    AbrirParcelas(QStringLiteral("S"));
    QVariantList titulos;
    QVariant entrada;   // a entrada é o título sem número de parcela
    QVariantList simulados;
    for (tblParcelas.first(); !tblParcelas.eof(); tblParcelas.next()) {
        const QVariant id = campo(tblParcelas, "ID_RECEBIMENTO").value();
        simulados << id;
        // The first title without an instalment number is the entry; every other title, including
        // any further one without a number, is treated as an instalment.
        if (campo(tblParcelas, "NR_PARCELA").isNull() && !entrada.isValid()) entrada = id;
        else titulos << id;
    }
    // Refused when nothing is simulated, when this window has no simulation, or when its
    // simulation belongs to another client.
    if (simulados.isEmpty() || !m_simulacao || m_simulacao->cliente != cliente) {
        Dialogs::warning(QStringLiteral("Simule o acordo antes de confirmá-lo."));
        return false;
    }
    // confirma-se o que foi simulado, nada digitado depois (nem uma simulação
    // feita noutra janela no lugar desta)
    const auto ordenadas = [](QVariantList ids) {
        std::sort(ids.begin(), ids.end(), [](const QVariant &a, const QVariant &b) { return a.toLongLong() < b.toLongLong(); });
        return ids;
    };
    const std::optional<Simulacao> atual = SimulacaoAtual();
    if (!atual) return false;
    // The boxes as they are now must equal the simulated inputs, and the database must hold
    // exactly the titles that simulation inserted, compared as sorted keys.
    if (!(*atual == *m_simulacao) || ordenadas(simulados) != ordenadas(m_simulacao->titulos)) {
        Dialogs::warning(AcordoAlterado);
        return false;
    }
    if (!Dialogs::confirm(QStringLiteral("Deseja CONFIRMAR este ACORDO?"))) return false;

    // The debts to cancel are the ones simulated, not the ones marked now.
    const QVariantList debitos = m_simulacao->debitos;
    tblParcelas.close();
    const QVariant receita = edtReceita->value();
    const QString observacao = memObservacao->toPlainText();

    // os débitos saem e os títulos do acordo entram juntos: uma escrita
    // recusada desfaz todas, e a simulação fica como estava
    bool ok = c.beginTransaction();
    // the debts are what was simulated: received, changed or cancelled by
    // another user meanwhile refuses the whole confirmation
    if (ok && !DebitosComoSimulados(m_simulacao->lidos)) {
        // A debt that changed is reported, and the lists and the simulation status are shown
        // again; m_simulacao is kept.
        c.rollback();
        Dialogs::warning(AcordoAlterado);
        btnTodosClick(true);
        tabCobrancaEnter();
        AbrirParcelas(QStringLiteral("S"));
        lblStatus->setText(QStringLiteral("ACORDO EM SIMULAÇÃO"));
        return false;
    }
    // Each simulated debt is cancelled ('X') and its description gains the Liquidado text; the
    // first refusal ends the loop.
    for (int i = 0; ok && i < debitos.size(); ++i)
        ok = EditarRecebimento(debitos.at(i), [](DataSet &r) {
            campo(r, "TP_SITUACAO").setAsString(QStringLiteral("X"));
            campo(r, "TX_DESCRICAO").setAsString(campo(r, "TX_DESCRICAO").asString() + Liquidado);
        });
    if (ok && entrada.isValid())
        ok = EditarRecebimento(entrada, [](DataSet &r) { campo(r, "TP_RECEBIMENTO").setAsString(QStringLiteral("R")); });
    // Each instalment becomes real and takes the revenue account and the observation.
    for (int i = 0; ok && i < titulos.size(); ++i)
        ok = EditarRecebimento(titulos.at(i), [&](DataSet &r) {
            campo(r, "ID_CONTA_RECEITA").setValue(receita);
            campo(r, "TL_OBSERVACAO").setAsString(observacao);
            campo(r, "TP_RECEBIMENTO").setAsString(QStringLiteral("R"));
        });
    if (ok) {
        ok = c.commit();
    } else if (c.inTransaction()) {
        c.rollback();
    }
    if (!ok) {
        // The shared dataset's pending edit from the failed step is dropped, and the lists are
        // shown as they are now.
        DataSet &r = m.tblRecebimentos;
        if (r.isEditing()) r.cancel();
        r.close();
        btnTodosClick(true);
        tabCobrancaEnter();
        AbrirParcelas(QStringLiteral("S"));
        lblStatus->setText(QStringLiteral("ACORDO EM SIMULAÇÃO"));
        return false;
    }
    // A confirmed simulation cannot be confirmed again.
    m_simulacao.reset();

    if (entrada.isValid()) {
        // a entrada, já real, vai para a baixa, em edição
        EditarRecebimento(entrada, [&](DataSet &r) {
            campo(r, "DT_RECEBIMENTO").setAsDate(Relogio::Hoje());
            campo(r, "ID_CONTA_RECEITA").setValue(receita);
            // what the title stores on this day, by the rule of every
            // settlement: each part in cents, the amount due their sum
            AplicarEncargos(r, TipoTitulo::Recebimento);
        }, false);
        // A BaixarEntrada hook takes precedence, then a registered "TcadAssinantesBaixa" window.
        // With neither, aceita stays false and the edit is cancelled.
        bool aceita = false;
        if (BaixarEntrada) {
            aceita = BaixarEntrada();
        } else if (Janelas::Existe(QStringLiteral("TcadAssinantesBaixa"))) {
            // the cashier frees itself when it closes
            QPointer<QDialog> baixa = Janelas::Criar(QStringLiteral("TcadAssinantesBaixa"), this);
            // QPointer becomes null if the dialog deletes itself when it closes, so the delete
            // below then does nothing.
            aceita = baixa && baixa->exec() == QDialog::Accepted;
            delete baixa.data();
        }
        // recusada, a entrada fica como estava: em aberto, sem baixa
        DataSet &r = m.tblRecebimentos;
        // Accepted, the edit is posted, and cancelled if the post fails. Refused, it is cancelled,
        // so the entry stays real but without a received date.
        if (r.isEditing()) {
            if (aceita) {
                if (!r.post()) r.cancel();
            } else {
                r.cancel();
            }
        }
    }

    // The list now shows the confirmed titles ('R').
    AbrirParcelas(QStringLiteral("R"));
    lblStatus->setText(QStringLiteral("ACORDO CONFIRMADO"));
    // The marked debts are reloaded; the cancelled ones ('X') drop out of the list, because the
    // query leaves cancelled rows out.
    btnTodosClick(true);
    return true;
}

// ---- impressão ------------------------------------------------------------------

Report TmovCobranca::RelatorioAcordo()
{
    // An A4 form: a title band with the logo and the client, a subreport of the debts with their
    // total, one detail line per instalment, then a summary with the total, the declaration and a
    // signature line.
    Report r(QStringLiteral("Formulário de Acordo"));
    r.paper = Paper::a4().setMargins(10, 10, 10, 10);
    // The detail band walks the "Parcelas" pipeline; fields marked "Cliente" or "Empresa" and the
    // "Debitos" subreport read other pipelines by name.
    r.main.pipeline = QStringLiteral("Parcelas");
    Band &t = r.main.addBand(BandType::Title, 80);
    t.addImageField(QStringLiteral("BL_LOGOMARCA"), {0, 0, 50, 20}, QStringLiteral("Empresa"));
    t.addLabel(QStringLiteral("ACORDO DE PAGAMENTO"), {0, 22, 190, 8}).setBold().setFontSize(14).setAlign(Align::Center);
    t.addLabel(QStringLiteral("Código do cliente:"), {0, 34, 38, 6}).setBold();
    t.addField(QStringLiteral("CD_CLIENTE"), {39, 34, 40, 6}, QStringLiteral("Cliente"));
    t.addLabel(QStringLiteral("Nome:"), {0, 41, 15, 6}).setBold();
    t.addField(QStringLiteral("TX_NOME"), {16, 41, 174, 6}, QStringLiteral("Cliente"));
    Section &deb = t.addSubReport(QStringLiteral("Debitos"), {0, 50, 190, 10});
    Band &dd = deb.addBand(BandType::Detail, 6);
    dd.addField(QStringLiteral("DT_VENCIMENTO"), {0, 0, 40, 6}).setFormat(QStringLiteral("dd/mm/yyyy"));
    dd.addField(QStringLiteral("VL_DOCUMENTO"), {45, 0, 40, 6}).setFormat(QStringLiteral("#,0.00")).setAlign(Align::Right);
    Band &ds = deb.addBand(BandType::Summary, 7);
    ds.addLabel(QStringLiteral("Total:"), {0, 0, 40, 6}).setBold();
    ds.addSum(QStringLiteral("VL_DOCUMENTO"), {45, 0, 40, 6}).setFormat(QStringLiteral("#,0.00")).setAlign(Align::Right);
    t.addLabel(QStringLiteral("Valor e Data de Vencimento das parcelas do acordo"), {0, 68, 190, 6}).setBold();
    Band &d = r.main.addBand(BandType::Detail, 6);
    d.addField(QStringLiteral("VL_DOCUMENTO"), {0, 0, 40, 6}).setFormat(QStringLiteral("#,0.00")).setAlign(Align::Right);
    d.addLabel(QStringLiteral("Vencimento:"), {45, 0, 25, 6});
    d.addField(QStringLiteral("DT_VENCIMENTO"), {71, 0, 40, 6}).setFormat(QStringLiteral("dd/mm/yyyy"));
    Band &s = r.main.addBand(BandType::Summary, 70);
    s.addLabel(QStringLiteral("Total:"), {0, 0, 20, 6}).setBold();
    s.addSum(QStringLiteral("VL_DOCUMENTO"), {21, 0, 40, 6}).setFormat(QStringLiteral("#,0.00")).setAlign(Align::Right);
    s.addMemo(QStringLiteral("Declaro ter recebido uma via deste acordo e estar ciente de que o não pagamento de qualquer "
                             "parcela implicará o bloqueio do sinal de TV ou internet, sem aviso prévio, e o envio dos "
                             "meus dados aos cadastros de restrição ao crédito."),
              {0, 12, 190, 20})
        .setWordWrap();
    s.addLabel(QStringLiteral("Telefone:"), {0, 36, 20, 6});
    s.addField(QStringLiteral("TX_TELEFONE"), {21, 36, 60, 6}, QStringLiteral("Cliente"));
    s.addLine({50, 56, 90, 0});
    s.addLabel(QStringLiteral("(Assinatura)"), {50, 57, 90, 6}).setAlign(Align::Center);
    return r;
}

void TmovCobranca::SpeedButton5Click()
{
    Report rep = RelatorioAcordo();
    // When the titles list is closed, the confirmed titles are printed; an open list is printed as
    // it stands, simulated or real.
    if (!tblParcelas.isActive()) AbrirParcelas(QStringLiteral("R"));
    // A Visualizar hook receives only the report and the titles, and replaces the preview below.
    if (Visualizar) {
        Visualizar(rep, tblParcelas);
        return;
    }
    DataSetPipeline parcelas(QStringLiteral("Parcelas"), &tblParcelas);
    DataSetPipeline debitos(QStringLiteral("Debitos"), &dtmOrvanel->tblClientesRecebimentos);
    // The client pipeline reads only the current row, so the form shows one client.
    DataSetPipeline cliente(QStringLiteral("Cliente"), &dtmOrvanel->tblClientes, DataSetPipeline::Mode::CurrentRow);
    VisualizarRelatorio(rep, {&parcelas, &debitos, &cliente}, this);
}

void TmovCobranca::SpeedButton2Click()
{
    const QVariant cliente = IdCliente();
    if (!cliente.isValid()) return;
    TfrmCobrancaImpressao frm(this);
    frm.TipoSelecao = QStringLiteral("F");
    frm.TipoDocumento = QStringLiteral("C");
    // The print window selects this client's debit titles.
    frm.IdLancamento = cliente.toInt();
    frm.TpLancamento = QStringLiteral("DEB");
    // The module name reads "COBRANÇA" while the boleto preview runs and is set back to "ORVANEL"
    // afterwards.
    if (dtmSistema) dtmSistema->Modulo = QStringLiteral("COBRANÇA");
    // The print window's preview is run directly; frm is a local variable and is destroyed when
    // this method returns.
    frm.btnVisualizarClick();
    if (dtmSistema) dtmSistema->Modulo = QStringLiteral("ORVANEL");
}
