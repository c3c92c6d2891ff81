#include "movPagamentos.h"
#include "OrdemTitulos.h"
#include "FuncoesGerais.h"
#include "db/Atalhos.h"
#include "db/Like.h"
#include "Direitos.h"
#include "EscritaGuardada.h"
#include "db/Query.h"
#include "ExclusaoTitulos.h"
#include "LinhaRelida.h"
#include "FiltroSituacao.h"
#include "Parcelas.h"
#include "Relogio.h"
#include "RegistrySetting.h"
#include "VisualizarRelatorio.h"
#include "relPagamentos.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "frmGauge.h"
#include "Janelas.h"
#include "movPagamentosCheques.h"
#include "movPagamentosCustos.h"
#include "movPagamentosParcelas.h"
#include "report/DataSetPipeline.h"
#include "report/ReportModel.h"
#include "ui/Cursor.h"
#include "ui/DBCheckBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBMemo.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/IncrementalSearch.h"
#include "ui/LazyPage.h"
#include "ui/StatusBar.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Aberto = QStringLiteral("A");
const QString Baixado = QStringLiteral("B");
const QString Cancelado = QStringLiteral("X");
// The window opens on an empty list.  The key is never null, so the engine
// answers through the primary key without reading a row (a condition that is
// false by itself, such as 1=2, makes Firebird 3 read the whole table).
const QString SqlInicial = QStringLiteral("SELECT FIRST 1 * FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO IS NULL");
const QString SqlPlanoContas = QStringLiteral(
    "SELECT * FROM ORV_PLANOCONTAS WHERE TP_SITUACAO='A' AND (TP_GRUPO = 'P' OR TP_GRUPO = 'D') "
    "ORDER BY CD_CLASSIFICACAO, TX_TITULO");
const QString ChaveRegistro = QStringLiteral("Software\\Tovarine\\Orvanel");
// what tying or freeing a client's cheque writes on the payable
// how a refusal names the payable's cheques
const QString ChequesMudados = QStringLiteral("o valor dos cheques do pagamento");
const QStringList ValoresCheques = {QStringLiteral("VL_CHEQUES"), QStringLiteral("VL_PAGAMENTO"), QStringLiteral("ID_USUARIO"),
                                    QStringLiteral("DT_ATUALIZACAO")};

using Atalhos::campo;
using Atalhos::texto;

TdtmOrvanel &mod() { return *dtmOrvanel; }
DataSet &titulos() { return dtmOrvanel->tblPagamentos; }

DBLookupCombo *lookup(QWidget *dono, const char *nome, DataSet *ds, const char *campoTitulo, DataSet &lista,
                      const char *chave, const char *texto)
{
    auto *c = new DBLookupCombo(dono);
    c->setObjectName(QString::fromLatin1(nome));
    if (ds) c->setDataSource(ds, QString::fromLatin1(campoTitulo));
    c->setLookup(&lista, QString::fromLatin1(chave), QString::fromLatin1(texto));
    return c;
}

template <class T> T *ligado(QWidget *dono, const char *nome, const char *campoTitulo)
{
    auto *e = new T(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(&titulos(), QString::fromLatin1(campoTitulo));
    return e;
}

DBCheckBox *marca(QWidget *dono, const char *nome, const QString &rotulo, const char *campoTitulo)
{
    auto *c = new DBCheckBox(rotulo, dono);
    c->setObjectName(QString::fromLatin1(nome));
    c->setDataSource(&titulos(), QString::fromLatin1(campoTitulo));
    c->setValues(QStringLiteral("S"), QStringLiteral("N"));
    return c;
}

QLineEdit *soLeitura(QWidget *dono, const char *nome)
{
    auto *e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

const char *const DiasSemana[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB"};

}

QString FormatarValorPagamento(Currency valor)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor.roundedToCents().toDouble(), 'f', 2);
}

// ---- creation ------------------------------------------------------------------------------

TmovPagamentos::TmovPagamentos(QWidget *parent) : TmstCadastro(QStringLiteral("movPagamentos"), parent)
{
    setWindowTitle(QStringLiteral("Pagamentos"));
    TdtmOrvanel &o = mod();
    m_contextoAntes = o.ContextoEdicao;

    if (dtmSistema) {
        dtmSistema->tblUsuarios.open();
        dtmSistema->tblEmpresa.open();
    }

    // what the shared datasets were, to be put back on closing
    DataSet &t = o.tblPagamentos;
    m_sqlPagamentos = t.sql();
    m_filtroPagamentos = t.filterText();
    m_pagamentosFiltrado = t.isFiltered();
    m_pagamentosAtivo = t.isActive();
    m_sqlPlanoContas = o.tblPlanoContas.sql();
    m_planoContasAtivo = o.tblPlanoContas.isActive();

    if (t.isEditing()) t.cancel();
    t.close();
    t.setFiltered(false);
    t.clearParams();
    t.setSql(SqlInicial);
    t.open();
    o.tblPlanoContas.close();
    o.tblPlanoContas.setSql(SqlPlanoContas);
    o.tblPlanoContas.open();

    for (DataSet *d : {&o.tblPagamentosCustos, &o.tblPagamentosCheques, &o.tblConfiguracao, &o.tblFornecedores,
                       &o.tblContasDebito, &o.tblContasCredito, &o.tblContasDespesas, &o.tblCentrosCusto,
                       &o.tblContasCorrente, &o.tblFormasPagamento, &o.tblContasBancarias, &o.tblContasCaixa,
                       &o.tblTiposDocumentos, &o.tblTiposPagamento})
        if (!d->isActive()) d->open();

    Connection &c = o.conexao();
    tblSelecionarContaCredito.setConnection(&c);
    tblSelecionarContaCredito.setObjectName(QStringLiteral("tblSelecionarContaCredito"));
    tblSelecionarContaCredito.setSql(QStringLiteral(
        "SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS WHERE TP_CONTA = 'A' AND TP_GRUPO = 'P' "
        "AND TP_ORIGEM = 'C' ORDER BY TX_TITULO"));
    tblSelecionarContaCredito.setReadOnly(true);
    tblSelecionarCentroCusto.setConnection(&c);
    tblSelecionarCentroCusto.setObjectName(QStringLiteral("tblSelecionarCentroCusto"));
    tblSelecionarCentroCusto.setSql(
        QStringLiteral("SELECT ID_CENTROCUSTO, TX_TITULO FROM ORV_CENTROSCUSTO ORDER BY TX_TITULO"));
    tblSelecionarCentroCusto.setReadOnly(true);
    tblSelecionarTipoDocumento.setConnection(&c);
    tblSelecionarTipoDocumento.setObjectName(QStringLiteral("tblSelecionarTipoDocumento"));
    tblSelecionarTipoDocumento.setSql(
        QStringLiteral("SELECT ID_TIPODOCUMENTO, TX_DESCRICAO FROM ORV_TIPOSDOCUMENTOS ORDER BY TX_DESCRICAO"));
    tblSelecionarTipoDocumento.setReadOnly(true);

    const std::pair<const char *, int> textos[] = {{"CD_FORNECEDOR", 10}, {"TX_FORNECEDOR", 60}, {"CD_CREDITO", 20}};
    for (const auto &[nome, tamanho] : textos) txtPagamentos.addText(QString::fromLatin1(nome), tamanho);
    for (const char *nome : {"DT_LANCAMENTO", "DT_EMISSAO", "DT_VENCIMENTO", "DT_PAGAMENTO"})
        txtPagamentos.addDate(QString::fromLatin1(nome));
    for (const char *nome : {"VL_DOCUMENTO", "VL_JUROS", "VL_DESCONTO", "VL_PAGAMENTO"})
        txtPagamentos.addAmount(QString::fromLatin1(nome));
    const std::pair<const char *, int> codigos[] = {{"CD_PLANOCONTA", 20}, {"CD_CENTROCUSTO", 10}, {"CD_CONTACORRENTE", 20},
                                                   {"TX_DESCRICAO", 100}, {"TL_OBSERVACAO", 0}, {"CD_DEBITO", 20}};
    for (const auto &[nome, tamanho] : codigos) txtPagamentos.addText(QString::fromLatin1(nome), tamanho);

    montarTela();
    setDataSource(&t);
    grdProcurar->setColumns({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_CREDITO"),
                             QStringLiteral("TX_FAVORECIDO"), QStringLiteral("TX_DESCRICAO"),
                             QStringLiteral("VL_DOCUMENTO"), QStringLiteral("DT_PAGAMENTO"),
                             QStringLiteral("VL_PAGAMENTO")},
                            {QStringLiteral("Vencimento"), QStringLiteral("Documento"), QStringLiteral("Favorecido"),
                             QStringLiteral("Descrição"), QStringLiteral("Vlr.Documento"),
                             QStringLiteral("Dt.Pagamento"), QStringLiteral("Vl.Pagamento")});
    stbStatus->setPanelText(3, QStringLiteral("Pagamentos Reais"));
    habilitarEdicao(false);
}

TmovPagamentos::~TmovPagamentos()
{
    // a window freed without its close still puts the shared datasets back
    if (!m_devolvido) runGuarded([this] { FormClose(); });
}

void TmovPagamentos::montarTela()
{
    montarMenu();
    pcClientes->setTabText(0, QStringLiteral("&Pagamento"));
    pcClientes->setTabText(1, QStringLiteral("Pesquisar"));
    tabCheques = new QWidget;
    tabCheques->setObjectName(QStringLiteral("tabCheques"));
    tabObservacoes = new QWidget;
    tabObservacoes->setObjectName(QStringLiteral("tabObservacoes"));
    tabBaixarVarios = new QWidget;
    tabBaixarVarios->setObjectName(QStringLiteral("tabBaixarVarios"));
    pcClientes->insertTab(1, tabCheques, QStringLiteral("Cheques"));
    pcClientes->insertTab(2, tabObservacoes, QStringLiteral("Observações"));
    pcClientes->insertTab(3, tabBaixarVarios, QStringLiteral("Baixar Vários"));
    montarPagina();

    // The other pages are in the tab bar from the start, empty: each is
    // built the first time it is shown or needed.
    const auto adiada = [this](QWidget *w, void (TmovPagamentos::*montar)()) {
        return new LazyPage(pcClientes, w, [this, montar] { (this->*montar)(); });
    };
    m_cheques = adiada(tabCheques, &TmovPagamentos::montarCheques);
    m_observacoes = adiada(tabObservacoes, &TmovPagamentos::montarObservacoes);
    m_baixarVarios = adiada(tabBaixarVarios, &TmovPagamentos::montarBaixarVarios);
    // the search page is the record editor's own (its grid stays there)
    edtProcurar->hide();
    connect(grdProcurar, &QAbstractItemView::doubleClicked, this, [this] { pcClientes->setCurrentIndex(0); });
    m_pesquisa = adiada(TabSheet2, &TmovPagamentos::montarPesquisa);
    ligarEventos();
}

void TmovPagamentos::montarObservacoes()
{
    auto *obs = new QVBoxLayout(tabObservacoes);
    memObservacao = ligado<DBMemo>(tabObservacoes, "memObservacao", "TL_OBSERVACAO");
    memObservacao->setEnabled(m_observacaoHabilitada);
    obs->addWidget(memObservacao);
}

void TmovPagamentos::garantirCheques() { if (m_cheques) m_cheques->ensure(); }
void TmovPagamentos::garantirObservacoes() { if (m_observacoes) m_observacoes->ensure(); }
void TmovPagamentos::garantirBaixarVarios() { if (m_baixarVarios) m_baixarVarios->ensure(); }
void TmovPagamentos::garantirPesquisa() { if (m_pesquisa) m_pesquisa->ensure(); }
bool TmovPagamentos::chequesMontada() const { return m_cheques && m_cheques->built(); }
bool TmovPagamentos::observacoesMontada() const { return m_observacoes && m_observacoes->built(); }
bool TmovPagamentos::baixarVariosMontada() const { return m_baixarVarios && m_baixarVarios->built(); }
bool TmovPagamentos::pesquisaMontada() const { return m_pesquisa && m_pesquisa->built(); }

void TmovPagamentos::montarMenu()
{
    mnuPrincipal = new QMenuBar(this);
    mnuPrincipal->setObjectName(QStringLiteral("mnuPrincipal"));
    layoutPrincipal->setMenuBar(mnuPrincipal);
    auto acao = [this](QMenu *m, const char *nome, const QString &rotulo, std::function<void()> f) {
        QAction *a = m->addAction(rotulo);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [f = std::move(f)] { runGuarded(f); });
        return a;
    };
    QMenu *opcoes = mnuPrincipal->addMenu(QStringLiteral("Opções"));
    mnuFavorecidoNomeFantasia = acao(opcoes, "mnuFavorecidoNomeFantasia", QStringLiteral("Favorecido pelo Nome Fantasia"),
                                     [this] { AlternarNomeFantasia(); });
    mnuFavorecidoNomeFantasia->setCheckable(true);
    mnuFavorecidoNomeFantasia->setShortcut(QKeySequence(Qt::Key_F12));

    QMenu *op = mnuPrincipal->addMenu(QStringLiteral("Operações"));
    Aberto1 = acao(op, "Aberto1", QStringLiteral("Modificar para Aberto"), [this] { ModificarParaAberto(); });
    Protestado1 = acao(op, "Protestado1", QStringLiteral("Modificar para Protestado"), [this] { ModificarParaProtestado(); });
    Suspenso1 = acao(op, "Suspenso1", QStringLiteral("Modificar para Suspenso"), [this] { ModificarParaSuspenso(); });
    Cancelado1 = acao(op, "Cancelado1", QStringLiteral("Cancelar Pagamento"), [this] { CancelarPagamento(); });

    QMenu *tipo = mnuPrincipal->addMenu(QStringLiteral("Selecionar Tipo"));
    mnuSelecionarReais = acao(tipo, "mnuSelecionarReais", QStringLiteral("Reais"), [this] { SelecionarTipo(QStringLiteral("R")); });
    mnuSelecionarPrevistos =
        acao(tipo, "mnuSelecionarPrevistos", QStringLiteral("Previstos"), [this] { SelecionarTipo(QStringLiteral("P")); });
    for (QAction *a : {mnuSelecionarReais, mnuSelecionarPrevistos}) a->setCheckable(true);
    mnuSelecionarReais->setChecked(true);

    QMenu *sit = mnuPrincipal->addMenu(QStringLiteral("Selecionar Situação"));
    mnuSelecionarTodos = acao(sit, "mnuSelecionarTodos", QStringLiteral("Todos"), [this] { SelecionarSituacao({}); });
    mnuSelecionarAbertos = acao(sit, "mnuSelecionarAbertos", QStringLiteral("Abertos"), [this] { SelecionarSituacao(Aberto); });
    mnuSelecionarBaixados = acao(sit, "mnuSelecionarBaixados", QStringLiteral("Baixados"), [this] { SelecionarSituacao(Baixado); });
    Cancelados1 = acao(sit, "Cancelados1", QStringLiteral("Cancelados"), [this] { SelecionarSituacao(Cancelado); });
    for (QAction *a : {mnuSelecionarTodos, mnuSelecionarAbertos, mnuSelecionarBaixados, Cancelados1}) a->setCheckable(true);
    mnuSelecionarTodos->setChecked(true);

    QMenu *imp = mnuPrincipal->addMenu(QStringLiteral("Impressão"));
    mnuImpRecibo = acao(imp, "mnuImpRecibo", QStringLiteral("Recibo de Pagamento"), [this] { ImprimirRecibo(); });

    QMenu *fer = mnuPrincipal->addMenu(QStringLiteral("Ferramentas"));
    ImportarPagamentos1 =
        acao(fer, "ImportarPagamentos1", QStringLiteral("Importar Pagamentos"), [this] { ImportarPagamentosClick(); });
    AcertarApropriaodeCustos1 = acao(fer, "AcertarApropriaodeCustos1", QStringLiteral("Acertar Apropriação de Custos"),
                                     [this] { AcertarApropriaodeCustos1Click(); });
}

void TmovPagamentos::montarPagina()
{
    TdtmOrvanel &o = mod();
    DataSet *t = &o.tblPagamentos;
    auto *pagina = new QVBoxLayout(TabSheet1);
    grpPagamento = new QGroupBox(TabSheet1);
    grpPagamento->setObjectName(QStringLiteral("grpPagamento"));
    pagina->addWidget(grpPagamento);
    auto *grupo = new QVBoxLayout(grpPagamento);

    pnlAceite = new QGroupBox(grpPagamento);
    pnlAceite->setObjectName(QStringLiteral("pnlAceite"));
    grupo->addWidget(pnlAceite);
    auto *a = new QGridLayout(pnlAceite);
    QWidget *p = pnlAceite;
    int linha = 0;
    auto rotulo = [&](const QString &r, QWidget *w, int col = 0, int span = 1) {
        a->addWidget(new QLabel(r, p), linha, col);
        a->addWidget(w, linha, col + 1, 1, span);
    };

    cmbFavorecido = lookup(p, "cmbFavorecido", t, "ID_CONTA_CREDITO", o.tblContasCredito, "ID_PLANOCONTA", "TX_TITULO");
    cmbFavorecidoFantasia =
        lookup(p, "cmbFavorecidoFantasia", t, "ID_CONTA_CREDITO", o.tblFornecedores, "ID_PLANOCONTA", "TX_FANTASIA");
    auto *fav = new QHBoxLayout;
    fav->addWidget(cmbFavorecido);
    fav->addWidget(cmbFavorecidoFantasia);
    a->addWidget(new QLabel(QStringLiteral("Favorecido"), p), linha, 0);
    a->addLayout(fav, linha++, 1, 1, 5);
    cmbContaDespesa = lookup(p, "cmbContaDespesa", t, "ID_CONTA_DESPESA", o.tblContasDespesas, "ID_PLANOCONTA", "TX_TITULO");
    rotulo(QStringLiteral("Descrição da Despesa"), cmbContaDespesa, 0, 5);
    ++linha;
    cmbCentroCusto = lookup(p, "cmbCentroCusto", t, "ID_CENTROCUSTO", o.tblCentrosCusto, "ID_CENTROCUSTO", "TX_TITULO");
    rotulo(QStringLiteral("Centro de Custo"), cmbCentroCusto, 0, 5);
    ++linha;
    edtDescricao = ligado<DBLineEdit>(p, "edtDescricao", "TX_DESCRICAO");
    rotulo(QStringLiteral("Descrição"), edtDescricao, 0, 5);
    ++linha;
    cmbTipoDocumento =
        lookup(p, "cmbTipoDocumento", t, "ID_TIPODOCUMENTO", o.tblTiposDocumentos, "ID_TIPODOCUMENTO", "TX_DESCRICAO");
    rotulo(QStringLiteral("Tipo de Documento"), cmbTipoDocumento);
    edtDocumento = ligado<DBLineEdit>(p, "edtDocumento", "CD_CREDITO");
    rotulo(QStringLiteral("Documento"), edtDocumento, 2);
    cmbFormaCredito =
        lookup(p, "cmbFormaCredito", t, "ID_FORMA_CREDITO", o.tblFormasPagamento, "ID_FORMAPAGAMENTO", "TX_DESCRICAO");
    rotulo(QStringLiteral("Condição de Pagamento"), cmbFormaCredito, 4);
    ++linha;
    edtDataLancamento = ligado<DBDateEdit>(p, "edtDataLancamento", "DT_LANCAMENTO");
    edtDataLancamento->setReadOnly(true);
    rotulo(QStringLiteral("Data Lançamento"), edtDataLancamento);
    edtDataEmissao = ligado<DBDateEdit>(p, "edtDataEmissao", "DT_EMISSAO");
    rotulo(QStringLiteral("Data Emissão"), edtDataEmissao, 2);
    edtDataVencimento = ligado<DBDateEdit>(p, "edtDataVencimento", "DT_VENCIMENTO");
    rotulo(QStringLiteral("Data Vencimento"), edtDataVencimento, 4);
    edtDia = soLeitura(p, "edtDia");
    rotulo(QStringLiteral("Dia"), edtDia, 6);
    ++linha;
    edtValorDocumento = ligado<DBCurrencyEdit>(p, "edtValorDocumento", "VL_DOCUMENTO");
    rotulo(QStringLiteral("Valor Documento"), edtValorDocumento);
    edtParcela = ligado<DBLineEdit>(p, "edtParcela", "NR_PARCELA");
    rotulo(QStringLiteral("Nº Parc."), edtParcela, 2);
    edtParcelas = ligado<DBLineEdit>(p, "edtParcelas", "NR_PARCELAS");
    rotulo(QStringLiteral("Qtd.Parc"), edtParcelas, 4);
    edtReferencia = ligado<DBLineEdit>(p, "edtReferencia", "TX_REFERENCIA");
    rotulo(QStringLiteral("Referência"), edtReferencia, 6);
    ++linha;
    edtPrMulta = ligado<DBPercentEdit>(p, "edtPrMulta", "PR_BOLETO_MULTA");
    edtVlMulta = ligado<DBCurrencyEdit>(p, "edtVlMulta", "VL_BOLETO_MULTA");
    edtPrJuros = ligado<DBPercentEdit>(p, "edtPrJuros", "PR_BOLETO_JUROS");
    edtVlJuros = ligado<DBCurrencyEdit>(p, "edtVlJuros", "VL_BOLETO_JUROS");
    edtPrDescontoDia = ligado<DBPercentEdit>(p, "edtPrDescontoDia", "PR_BOLETO_DESCONTO_DIA");
    edtVlDescontoDia = ligado<DBCurrencyEdit>(p, "edtVlDescontoDia", "VL_BOLETO_DESCONTO_DIA");
    edtPrDescontoFixo = ligado<DBPercentEdit>(p, "edtPrDescontoFixo", "PR_BOLETO_DESCONTO_FIXO");
    edtVlDescontoFixo = ligado<DBCurrencyEdit>(p, "edtVlDescontoFixo", "VL_BOLETO_DESCONTO_FIXO");
    rotulo(QStringLiteral("Vlr.Multa"), edtPrMulta);
    a->addWidget(edtVlMulta, linha, 2);
    rotulo(QStringLiteral("Vlr.Juros Mora/Dia"), edtPrJuros, 3);
    a->addWidget(edtVlJuros, linha, 5);
    ++linha;
    rotulo(QStringLiteral("Desc/Dia Antecip."), edtPrDescontoDia);
    a->addWidget(edtVlDescontoDia, linha, 2);
    rotulo(QStringLiteral("Desconto Fixo"), edtPrDescontoFixo, 3);
    a->addWidget(edtVlDescontoFixo, linha, 5);
    ++linha;
    edtTaxa = ligado<DBCurrencyEdit>(p, "edtTaxa", "VL_BOLETO_TAXA");
    rotulo(QStringLiteral("Tx.Banc."), edtTaxa);
    edtProtesto = ligado<DBLineEdit>(p, "edtProtesto", "NR_PROTESTO");
    rotulo(QStringLiteral("Dias Protesto"), edtProtesto, 2);
    edtLocalPagamento = ligado<DBLineEdit>(p, "edtLocalPagamento", "TX_LOCAL_PAGAMENTO");
    rotulo(QStringLiteral("Local de Pagamento"), edtLocalPagamento, 4, 3);
    ++linha;
    auto *marcas = new QHBoxLayout;
    chkCusto = marca(p, "chkCusto", QStringLiteral("Custo"), "TP_CUSTO");
    chkContabilizar = marca(p, "chkContabilizar", QStringLiteral("Contabilizar"), "TP_CONTABILIZAR");
    chkAprovado = marca(p, "chkAprovado", QStringLiteral("Aprovado"), "TP_APROVADO");
    chkConferido = marca(p, "chkConferido", QStringLiteral("Conferido"), "TP_CONFERIDO");
    chkNotaFiscal = marca(p, "chkNotaFiscal", QStringLiteral("Nota Fiscal"), "TP_NOTAFISCAL");
    chkCobranca = marca(p, "chkCobranca", QStringLiteral("Cobrança"), "TP_COBRANCA");
    chkPrioridade = marca(p, "chkPrioridade", QStringLiteral("Prioridade"), "TP_PRIORIDADE");
    chkPrevisao = marca(p, "chkPrevisao", QStringLiteral("Previsão"), "TP_PREVISAO");
    for (QWidget *w : {static_cast<QWidget *>(chkCusto), static_cast<QWidget *>(chkContabilizar),
                       static_cast<QWidget *>(chkAprovado), static_cast<QWidget *>(chkConferido),
                       static_cast<QWidget *>(chkNotaFiscal), static_cast<QWidget *>(chkCobranca),
                       static_cast<QWidget *>(chkPrioridade), static_cast<QWidget *>(chkPrevisao)})
        marcas->addWidget(w);
    btnLancarPagamentos = new QPushButton(QStringLiteral("Parcelas"), p);
    btnLancarPagamentos->setObjectName(QStringLiteral("btnLancarPagamentos"));
    m_btnApropriacao = new QPushButton(QStringLiteral("Apropriação de Custos"), p);
    m_btnApropriacao->setObjectName(QStringLiteral("SpeedButton5"));
    marcas->addWidget(btnLancarPagamentos);
    marcas->addWidget(m_btnApropriacao);
    a->addLayout(marcas, linha++, 0, 1, 8);

    // settlement
    pnlBaixa = new QGroupBox(QStringLiteral("Baixa"), grpPagamento);
    pnlBaixa->setObjectName(QStringLiteral("pnlBaixa"));
    grupo->addWidget(pnlBaixa);
    auto *b = new QGridLayout(pnlBaixa);
    p = pnlBaixa;
    a = b;
    linha = 0;
    cmbContaCorrente = lookup(p, "cmbContaCorrente", t, "ID_CONTA_DEBITO", o.tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO");
    rotulo(QStringLiteral("Conta Corrente"), cmbContaCorrente, 0, 3);
    cmbFormaDebito =
        lookup(p, "cmbFormaDebito", t, "ID_FORMA_DEBITO", o.tblFormasPagamento, "ID_FORMAPAGAMENTO", "TX_DESCRICAO");
    rotulo(QStringLiteral("Forma de Pagamento"), cmbFormaDebito, 4, 3);
    ++linha;
    edtDocumentoDebito = ligado<DBLineEdit>(p, "edtDocumentoDebito", "CD_DEBITO");
    rotulo(QStringLiteral("Documento "), edtDocumentoDebito);
    edtDataPagamento = ligado<DBDateEdit>(p, "edtDataPagamento", "DT_PAGAMENTO");
    rotulo(QStringLiteral("Data Pagamento"), edtDataPagamento, 2);
    edtDataDebito = ligado<DBDateEdit>(p, "edtDataDebito", "DT_DEBITO");
    rotulo(QStringLiteral("Data Débito"), edtDataDebito, 4);
    ++linha;
    edtMulta = ligado<DBCurrencyEdit>(p, "edtMulta", "VL_MULTA");
    rotulo(QStringLiteral("Vlr Multa"), edtMulta);
    edtJuros = ligado<DBCurrencyEdit>(p, "edtJuros", "VL_JUROS");
    rotulo(QStringLiteral("Valor Juros"), edtJuros, 2);
    edtDesconto = ligado<DBCurrencyEdit>(p, "edtDesconto", "VL_DESCONTO");
    rotulo(QStringLiteral("Vlr Desconto"), edtDesconto, 4);
    edtValorPago = ligado<DBCurrencyEdit>(p, "edtValorPago", "VL_PAGAMENTO");
    rotulo(QStringLiteral("Valor Pago"), edtValorPago, 6);
    ++linha;
    chkLiberado = marca(p, "chkLiberado", QStringLiteral("Liberado"), "TP_LIBERADO");
    a->addWidget(chkLiberado, linha, 0);
    cmbSituacao = ligado<DBComboBox>(p, "cmbSituacao", "TP_SITUACAO");
    cmbSituacao->setItems({QStringLiteral("Aberto\tA"), QStringLiteral("Cancelado\tX"), QStringLiteral("Baixado\tB"),
                           QStringLiteral("Protestado\tP"), QStringLiteral("Suspenso\tS")});
    cmbSituacao->setReadOnly(true);
    rotulo(QStringLiteral("Situação"), cmbSituacao, 1);
    cmbTipoPagamento =
        lookup(p, "cmbTipoPagamento", t, "ID_TIPOPAGAMENTO", o.tblTiposPagamento, "ID_TIPOPAGAMENTO", "TX_DESCRICAO");
    rotulo(QStringLiteral("Informação do Tipo de Pagamento"), cmbTipoPagamento, 3, 2);
    ++linha;
    btnBaixaDataAtual = new QPushButton(QStringLiteral("Baixa na Data Atual"), p);
    btnBaixaDataAtual->setObjectName(QStringLiteral("SpeedButton2"));
    btnBaixaVencimento = new QPushButton(QStringLiteral("Baixa no Vencimento"), p);
    btnBaixaVencimento->setObjectName(QStringLiteral("SpeedButton1"));
    a->addWidget(btnBaixaDataAtual, linha, 0, 1, 2);
    a->addWidget(btnBaixaVencimento, linha, 2, 1, 2);
    pagina->addStretch(1);
}

void TmovPagamentos::montarBaixarVarios()
{
    TdtmOrvanel &o = mod();
    auto *l = new QVBoxLayout(tabBaixarVarios);
    auto *topo = new QHBoxLayout;
    chkAbertos = new QCheckBox(QStringLiteral("Abertos"), tabBaixarVarios);
    chkAbertos->setObjectName(QStringLiteral("chkAbertos"));
    topo->addWidget(chkAbertos);
    btnBaixarTodos = new QPushButton(QStringLiteral("Baixar Todos"), tabBaixarVarios);
    btnBaixarTodos->setObjectName(QStringLiteral("Button3"));
    topo->addWidget(btnBaixarTodos);
    topo->addStretch(1);
    topo->addWidget(new QLabel(QStringLiteral("Valor Total"), tabBaixarVarios));
    edtLoteValorTotal = soLeitura(tabBaixarVarios, "edtLoteValorTotal");
    topo->addWidget(edtLoteValorTotal);
    topo->addWidget(new QLabel(QStringLiteral("Valor a Pagar"), tabBaixarVarios));
    edtLoteValorAPagar = soLeitura(tabBaixarVarios, "edtLoteValorAPagar");
    topo->addWidget(edtLoteValorAPagar);
    l->addLayout(topo);

    auto *caixa = new QGroupBox(QStringLiteral(" Informações para a Baixa "), tabBaixarVarios);
    auto *f = new QFormLayout(caixa);
    edtBaixaData = new QDateEdit(Relogio::Hoje(), caixa);
    edtBaixaData->setObjectName(QStringLiteral("edtBaixaData"));
    edtBaixaData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtBaixaData->setCalendarPopup(true);
    f->addRow(QStringLiteral("Data Pagamento"), edtBaixaData);
    cmbBaixaConta = lookup(caixa, "cmbBaixaConta", nullptr, "", o.tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO");
    f->addRow(QStringLiteral("Conta Corrente"), cmbBaixaConta);
    cmbBaixaForma = lookup(caixa, "cmbBaixaForma", nullptr, "", o.tblFormasPagamento, "ID_FORMAPAGAMENTO", "TX_DESCRICAO");
    f->addRow(QStringLiteral("Forma de Pagamento"), cmbBaixaForma);
    cmbBaixaTipo = lookup(caixa, "cmbBaixaTipo", nullptr, "", o.tblTiposPagamento, "ID_TIPOPAGAMENTO", "TX_DESCRICAO");
    f->addRow(QStringLiteral("Tipo de Pagamento"), cmbBaixaTipo);
    l->addWidget(caixa);

    grdPagamentos = new DBGrid(tabBaixarVarios);
    grdPagamentos->setObjectName(QStringLiteral("grdPagamentos"));
    grdPagamentos->setDataSource(&o.tblPagamentos);
    grdPagamentos->setColumns({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_DEBITO"),
                               QStringLiteral("TX_FAVORECIDO"), QStringLiteral("VL_DOCUMENTO"),
                               QStringLiteral("DT_PAGAMENTO"), QStringLiteral("VL_PAGAMENTO"),
                               QStringLiteral("TX_TIPOPAGAMENTO")},
                              {QStringLiteral("Vencimento"), QStringLiteral("Documento"), QStringLiteral("Favorecido"),
                               QStringLiteral("Vlr.Documento"), QStringLiteral("Dt.Pagamento"),
                               QStringLiteral("Vl.Pagamento"), QStringLiteral("Tipo Pagamento")});
    grdPagamentos->setReadOnly(true);
    grdPagamentos->setRowSelect(true);
    l->addWidget(grdPagamentos, 1);

    connect(grdPagamentos, &QAbstractItemView::doubleClicked, this,
            [this] { runGuarded([this] { grdPagamentosDblClick(true); }); });
    connect(btnBaixarTodos, &QPushButton::clicked, this, [this] { runGuarded([this] { BaixarTodos(); }); });
    connect(chkAbertos, &QCheckBox::clicked, this, [this] { runGuarded([this] { chkAbertosClick(); }); });
    if (m_totaisMostrados) mostrarTotais();
}

void TmovPagamentos::montarPesquisa()
{
    TdtmOrvanel &o = mod();
    auto *l = qobject_cast<QVBoxLayout *>(TabSheet2->layout());
    auto *filtros = new QWidget(TabSheet2);
    auto *g = new QGridLayout(filtros);
    QWidget *p = filtros;
    int linha = 0;
    auto rotulo = [&](const QString &r, QWidget *w, int col = 0, int span = 1) {
        g->addWidget(new QLabel(r, p), linha, col);
        g->addWidget(w, linha, col + 1, 1, span);
    };
    auto linhaTexto = [&](const char *nome) {
        auto *e = new QLineEdit(p);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    auto escolhas = [&](const char *nome, const QStringList &itens) {
        auto *c = new QComboBox(p);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        return c;
    };
    cmbSelFavorecido = lookup(p, "cmbSelFavorecido", nullptr, "", tblSelecionarContaCredito, "ID_PLANOCONTA", "TX_TITULO");
    rotulo(QStringLiteral("Favorecido"), cmbSelFavorecido, 0, 3);
    cmbSelCentroCusto = lookup(p, "cmbSelCentroCusto", nullptr, "", tblSelecionarCentroCusto, "ID_CENTROCUSTO", "TX_TITULO");
    rotulo(QStringLiteral("Centro de Custo"), cmbSelCentroCusto, 4, 3);
    ++linha;
    cmbSelContaDespesa = lookup(p, "cmbSelContaDespesa", nullptr, "", o.tblContasDespesas, "ID_PLANOCONTA", "TX_TITULO");
    rotulo(QStringLiteral("Descrição da Despesa"), cmbSelContaDespesa, 0, 3);
    cmbSelTipoDocumento =
        lookup(p, "cmbSelTipoDocumento", nullptr, "", tblSelecionarTipoDocumento, "ID_TIPODOCUMENTO", "TX_DESCRICAO");
    rotulo(QStringLiteral("Tipo de Documento"), cmbSelTipoDocumento, 4, 3);
    ++linha;
    cmbSelContaCorrente = lookup(p, "cmbSelContaCorrente", nullptr, "", o.tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO");
    rotulo(QStringLiteral("Conta Corrente"), cmbSelContaCorrente, 0, 3);
    edtSelValor = linhaTexto("edtSelValor");
    rotulo(QStringLiteral("Valor"), edtSelValor, 4);
    edtSelLancamento = linhaTexto("edtSelLancamento");
    rotulo(QStringLiteral("Lançamento"), edtSelLancamento, 6);
    ++linha;
    edtSelDocumento = linhaTexto("edtSelDocumento");
    rotulo(QStringLiteral("Documento"), edtSelDocumento);
    edtSelReferencia = linhaTexto("edtSelReferencia");
    rotulo(QStringLiteral("Referência"), edtSelReferencia, 2);
    ++linha;
    cmbSelReferencia = escolhas("cmbSelReferencia", {QStringLiteral("Vencimento"), QStringLiteral("Pagamento"),
                                                     QStringLiteral("Emissão"), QStringLiteral("Lançamento")});
    rotulo(QStringLiteral("Referência"), cmbSelReferencia);
    edtSelDataInicial = linhaTexto("edtSelDataInicial");
    edtSelDataInicial->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    rotulo(QStringLiteral("Período"), edtSelDataInicial, 2);
    edtSelDataFinal = linhaTexto("edtSelDataFinal");
    edtSelDataFinal->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    rotulo(QStringLiteral("até"), edtSelDataFinal, 4);
    ++linha;
    cmbSelFormato = escolhas("cmbSelFormato", {QStringLiteral("Pagamentos em Aberto"), QStringLiteral("Pagamentos em Atraso"),
                                               QStringLiteral("Pagamentos Realizados"), QStringLiteral("Todos os Pagamentos")});
    cmbSelFormato->setCurrentIndex(3);
    rotulo(QStringLiteral("Formato"), cmbSelFormato);
    const QStringList simNao = {QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Todos")};
    cmbSelCusto = escolhas("cmbSelCusto", simNao);
    cmbSelCusto->setCurrentIndex(2);
    rotulo(QStringLiteral("Custo"), cmbSelCusto, 2);
    cmbSelContabilizado = escolhas("cmbSelContabilizado", simNao);
    cmbSelContabilizado->setCurrentIndex(2);
    rotulo(QStringLiteral("Contabilizado"), cmbSelContabilizado, 4);
    ++linha;
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), p);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionarImprimir = new QPushButton(QStringLiteral("Imprimir"), p);
    btnSelecionarImprimir->setObjectName(QStringLiteral("btnSelecionarImprimir"));
    g->addWidget(btnSelecionar, linha, 0);
    g->addWidget(btnSelecionarImprimir, linha, 1);
    ++linha;
    edtTotal = soLeitura(p, "edtTotal");
    rotulo(QStringLiteral("Valor Total"), edtTotal);
    edtTotalAPagar = soLeitura(p, "edtTotalAPagar");
    rotulo(QStringLiteral("Valor a Pagar"), edtTotalAPagar, 2);
    edtTotalPago = soLeitura(p, "edtTotalPago");
    rotulo(QStringLiteral("Valor Pago"), edtTotalPago, 4);
    l->insertWidget(0, filtros);

    connect(btnSelecionar, &QPushButton::clicked, this, [this] { runGuarded([this] { Selecionar(); }); });
    connect(btnSelecionarImprimir, &QPushButton::clicked, this, [this] { runGuarded([this] { btnSelecionarImprimirClick(); }); });
    if (m_totaisMostrados) mostrarTotais();
}

void TmovPagamentos::ligarEventos()
{
    TdtmOrvanel &o = mod();
    estreitar(cmbFavorecido, o.tblContasCredito);
    estreitar(cmbFavorecidoFantasia, o.tblContasCredito);
    estreitar(cmbContaDespesa, o.tblContasDespesas);
    estreitar(cmbCentroCusto, o.tblCentrosCusto);
    estreitar(cmbContaCorrente, o.tblContasCorrente);
    estreitar(cmbFormaCredito, o.tblFormasPagamento);
    estreitar(cmbFormaDebito, o.tblFormasPagamento);
    estreitar(cmbTipoPagamento, o.tblTiposPagamento);
    estreitar(cmbTipoDocumento, o.tblTiposDocumentos);

    connect(cmbContaDespesa, &DBLookupCombo::exited, this, [] {
        runGuarded([] {
            DataSet &t = titulos();
            if (!t.isEditing() || campo(t, "ID_CONTA_DESPESA").isNull()) return;
            DataSet &d = mod().tblContasDespesas;
            const QVariantList chave{campo(t, "ID_CONTA_DESPESA").value()};
            campo(t, "TP_CONTABILIZAR").setValue(d.lookup(QStringLiteral("ID_PLANOCONTA"), chave, QStringLiteral("TP_CONTABILIZAR")));
            campo(t, "TP_CUSTO").setValue(d.lookup(QStringLiteral("ID_PLANOCONTA"), chave, QStringLiteral("TP_CUSTO")));
        });
    });
    connect(cmbCentroCusto, &DBLookupCombo::exited, this, [] {
        runGuarded([] {
            DataSet &t = titulos();
            if (!t.isEditing() || campo(t, "ID_CENTROCUSTO").isNull()) return;
            DataSet &c = mod().tblCentrosCusto;
            const QVariantList chave{campo(t, "ID_CENTROCUSTO").value()};
            if (texto(t, "TP_CONTABILIZAR").isEmpty())
                campo(t, "TP_CONTABILIZAR").setValue(c.lookup(QStringLiteral("ID_CENTROCUSTO"), chave, QStringLiteral("TP_CONTABILIZAR")));
            if (texto(t, "TP_CUSTO").isEmpty())
                campo(t, "TP_CUSTO").setValue(c.lookup(QStringLiteral("ID_CENTROCUSTO"), chave, QStringLiteral("TP_CUSTO")));
        });
    });

    const std::pair<DBPercentEdit *, std::pair<const char *, const char *>> percentuais[] = {
        {edtPrMulta, {"PR_BOLETO_MULTA", "VL_BOLETO_MULTA"}},
        {edtPrJuros, {"PR_BOLETO_JUROS", "VL_BOLETO_JUROS"}},
        {edtPrDescontoDia, {"PR_BOLETO_DESCONTO_DIA", "VL_BOLETO_DESCONTO_DIA"}},
        {edtPrDescontoFixo, {"PR_BOLETO_DESCONTO_FIXO", "VL_BOLETO_DESCONTO_FIXO"}},
    };
    for (const auto &[edit, campos] : percentuais) {
        const auto [pr, vl] = campos;
        connect(edit, &DBLineEdit::exited, this, [this, pr = pr, vl = vl] { runGuarded([this, pr, vl] { CalcularPercentual(pr, vl); }); });
    }
    connect(edtValorPago, &DBLineEdit::entered, this, [this] { runGuarded([this] { ProporValorPago(); }); });
    connect(edtValorDocumento, &DBLineEdit::exited, this, [this] {
        runGuarded([this] {
            if (titulos().isEditing()) CalcularEncargos();
        });
    });
    connect(edtDocumento, &DBLineEdit::exited, this, [this] { runGuarded([this] { VerificarDocumento(); }); });
    connect(btnBaixaDataAtual, &QPushButton::clicked, this, [this] { runGuarded([this] { BaixaDataAtual(); }); });
    connect(btnBaixaVencimento, &QPushButton::clicked, this, [this] { runGuarded([this] { BaixaVencimento(); }); });
    connect(btnLancarPagamentos, &QPushButton::clicked, this, [this] { runGuarded([this] { btnLancarPagamentosClick(); }); });
    connect(m_btnApropriacao, &QPushButton::clicked, this, [this] { runGuarded([this] { SpeedButton5Click(); }); });
    connect(edtValorPago, &DBLineEdit::exited, this, [this] { runGuarded([this] { SairValorPago(); }); });

    // the buttons beside the lookups open their registries (those this build has)
    const std::pair<DBLookupCombo *, const char *> registros[] = {
        {cmbTipoDocumento, "TcadTiposDocumentos"}, {cmbFormaCredito, "TcadFormasPagamento"},
        {cmbFormaDebito, "TcadFormasPagamento"},   {cmbFavorecido, "TcadFornecedores"},
        {cmbFavorecidoFantasia, "TcadFornecedores"}, {cmbCentroCusto, "TcadCentrosCusto"},
        {cmbContaDespesa, "TcadPlanoContas"},      {cmbTipoPagamento, "TcadTiposPagamento"}};
    for (const auto &[combo, janela] : registros) {
        const QString classe = QString::fromLatin1(janela);
        combo->setAddButtonVisible(Janelas::Existe(classe));
        connect(combo, &DBLookupCombo::addClicked, this, [this, classe, combo = combo] {
            runGuarded([this, classe, combo] {
                Cursor::setBusy();
                QPointer<QDialog> janela = Janelas::Criar(classe, this);
                if (janela) Janelas::Exibir(classe, janela);
                delete janela.data();
                Cursor::setNormal();
                if (DataSet *lista = combo->lookupDataSet(); lista && lista->isActive()) lista->refresh();
            });
        });
    }

    cmbFavorecido->onNotInList = [this](const QString &t) { return NovoFornecedor(t); };
    cmbFavorecidoFantasia->onNotInList = [this](const QString &t) { return NovoFornecedor(t); };
    cmbTipoDocumento->onNotInList = [this](const QString &t) { return NovoTipoDocumento(t); };
    cmbFormaCredito->onNotInList = [this](const QString &t) { return NovaFormaPagamento(t); };
    cmbFormaDebito->onNotInList = [this](const QString &t) { return NovaFormaPagamento(t); };
    cmbTipoPagamento->onNotInList = [this](const QString &t) { return NovoTipoPagamento(t); };
}

// Only active rows while the lookup has the focus.
void TmovPagamentos::estreitar(DBLookupCombo *combo, DataSet &lista)
{
    DataSet *l = &lista;
    connect(combo, &DBLookupCombo::entered, this, [l] {
        runGuarded([l] {
            l->setFilterText(QStringLiteral("TP_SITUACAO = 'A'"));
            l->setFiltered(true);
        });
    });
    connect(combo, &DBLookupCombo::exited, this, [l] { runGuarded([l] { l->setFiltered(false); }); });
}

bool TmovPagamentos::temAcesso(const char *codigo) const
{
    return !dtmSistema || dtmSistema->TemAcesso(QString::fromLatin1(codigo));
}

DBLookupCombo *TmovPagamentos::FavorecidoVisivel() const
{
    return m_fantasia ? cmbFavorecidoFantasia : cmbFavorecido;
}

void TmovPagamentos::mostrarFavorecido()
{
    cmbFavorecido->setVisible(!m_fantasia);
    cmbFavorecidoFantasia->setVisible(m_fantasia);
    mnuFavorecidoNomeFantasia->setChecked(m_fantasia);
}

void TmovPagamentos::habilitarEdicao(bool habilitar)
{
    grpPagamento->setEnabled(habilitar);
    TabSheet1->setEnabled(true);
    tabObservacoes->setEnabled(habilitar);
    habilitarObservacao(habilitar);
    pnlAceite->setEnabled(habilitar);
    pnlBaixa->setEnabled(habilitar);
}

// The notes box follows the edit as it stands, also when it is built later.
void TmovPagamentos::habilitarObservacao(bool habilitar)
{
    m_observacaoHabilitada = habilitar;
    if (memObservacao) memObservacao->setEnabled(habilitar);
}

// ---- show and close -------------------------------------------------------------------------

void TmovPagamentos::FormShow()
{
    TmstCadastro::FormShow();
    TRegistrySetting reg;
    reg.setRootKey(rHKEY_CURRENT_USER);
    reg.setPath(ChaveRegistro);
    reg.setValueName(QStringLiteral("ExibirFantasia"));
    reg.setValueType(vtInteger);
    try {
        reg.setActive(true);
        m_fantasia = reg.AsInteger() == 1;
    } catch (const ErroRegistro &) {
        m_fantasia = false;
    }
    mostrarFavorecido();
    if (ModoAbertura == QLatin1String("BANCARIO")) novoTitulo();
}

void TmovPagamentos::FormClose()
{
    if (m_devolvido) return;
    TmstCadastro::FormClose();
    m_devolvido = true;
    TdtmOrvanel &o = mod();
    DataSet &t = o.tblPagamentos;
    if (t.isEditing()) t.cancel();
    t.close();
    t.setFiltered(false);
    t.setFilterText(m_filtroPagamentos);
    t.setFiltered(m_pagamentosFiltrado);
    t.clearParams();
    t.setSql(m_sqlPagamentos);
    if (m_pagamentosAtivo) t.open();
    o.tblPlanoContas.close();
    o.tblPlanoContas.setSql(m_sqlPlanoContas);
    if (m_planoContasAtivo) o.tblPlanoContas.open();
    for (DataSet *d : {&o.tblContasCredito, &o.tblContasDespesas, &o.tblCentrosCusto, &o.tblContasCorrente,
                       &o.tblFormasPagamento, &o.tblTiposPagamento, &o.tblTiposDocumentos})
        d->setFiltered(false);
    o.ContextoEdicao = m_contextoAntes;
}

// ---- editing states ---------------------------------------------------------------------------

void TmovPagamentos::novoTitulo()
{
    TdtmOrvanel &o = mod();
    DataSet &t = o.tblPagamentos;
    grpPagamento->setEnabled(true);
    tabObservacoes->setEnabled(true);
    habilitarObservacao(true);
    pnlAceite->setEnabled(temAcesso("02.02.20.05"));
    pnlBaixa->setEnabled(temAcesso("02.02.20.06"));
    pcClientes->setCurrentIndex(0);
    FavorecidoVisivel()->setFocus();
    if (!t.isActive()) t.open();
    if (!t.append()) return;
    if (ModoAbertura == QLatin1String("BANCARIO")) {
        if (o.tblContasBancarias.isActive() && !o.tblContasBancarias.isEmpty())
            campo(t, "ID_CONTA_DEBITO").setValue(campo(o.tblContasBancarias, "ID_PLANOCONTA").value());
        if (!o.tblBancario.isActive()) o.tblBancario.open();
        if (!o.tblBancario.isEmpty()) {
            const QDate dia = campo(o.tblBancario, "DT_MOVIMENTO").asDate();
            campo(t, "DT_VENCIMENTO").setAsDate(dia);
            campo(t, "DT_PAGAMENTO").setAsDate(dia);
        }
    } else if (ModoAbertura == QLatin1String("CAIXA")) {
        if (o.tblContasCaixa.isActive() && !o.tblContasCaixa.isEmpty())
            campo(t, "ID_CONTA_DEBITO").setValue(campo(o.tblContasCaixa, "ID_PLANOCONTA").value());
        if (!o.tblCaixa.isActive()) o.tblCaixa.open();
        if (!o.tblCaixa.isEmpty()) {
            const QDate dia = campo(o.tblCaixa, "DT_MOVIMENTO").asDate();
            campo(t, "DT_VENCIMENTO").setAsDate(dia);
            campo(t, "DT_PAGAMENTO").setAsDate(dia);
        }
        // a cash payment takes the configuration's cash payment form
        if (!o.tblConfiguracao.isActive()) o.tblConfiguracao.open();
        if (!o.tblConfiguracao.isEmpty())
            CopiarPadrao(campo(t, "ID_FORMA_DEBITO"), campo(o.tblConfiguracao, "ID_FORMAPAGAMENTO_CAIXA").value());
    }
}

void TmovPagamentos::btnNovoClick()
{
    TmstCadastro::btnNovoClick();
    novoTitulo();
    Abort();
}

void TmovPagamentos::btnModificarClick()
{
    DataSet &t = titulos();
    if (!t.isActive() || t.isEmpty()) Abort();
    const QString s = texto(t, "TP_SITUACAO");
    if (!temAcesso("02.02.20.20") && (s == Baixado || s == Cancelado)) Abort();
    TmstCadastro::btnModificarClick();
    grpPagamento->setEnabled(true);
    tabObservacoes->setEnabled(true);
    habilitarObservacao(true);
    pcClientes->setCurrentIndex(0);
    const bool aceite = temAcesso("02.02.20.05");
    const bool baixa = temAcesso("02.02.20.06");
    pnlAceite->setEnabled(aceite);
    pnlBaixa->setEnabled(baixa);
    if (aceite) FavorecidoVisivel()->setFocus();
    if (baixa) cmbContaCorrente->setFocus();
}

// Whether the clients' cheques tied to the payable in the database (read
// inside the operation of `g` when given) are as many, and add up to as
// much, as the ones its page shows.  A failed reading refuses `g`.
bool TmovPagamentos::chequesComoMostrados(EscritaGuardada *g)
{
    DataSet &t = titulos();
    DataSet &cheques = mod().tblPagamentosCheques;
    if (!cheques.isActive() || cheques.isEditing()) return true;
    int vistos = 0;
    Currency soma;
    {
        ControlesDesligados parados(cheques);
        const auto marca = cheques.bookmark();
        for (cheques.first(); !cheques.eof() && !cheques.isEmpty(); cheques.next(), ++vistos)
            soma += campo(cheques, "VL_DOCUMENTO").asCurrency();
        if (cheques.bookmarkValid(marca)) cheques.gotoBookmark(marca);
    }
    const QString sql = QStringLiteral("SELECT COUNT(*), COALESCE(SUM(VL_DOCUMENTO), 0) FROM ORV_RECEBIMENTOS "
                                       "WHERE ID_PAGAMENTO = ?");
    const QVariantList chave{campo(t, "ID_PAGAMENTO").value()};
    QVariantList lido;
    if (g) {
        const auto linha = g->Ler(sql, chave);
        if (!linha) {
            g->Falhou(ChequesMudados);
            return false;
        }
        lido = *linha;
    } else {
        Query q(mod().conexao());
        if (!q.exec(sql, chave) || !q.next()) return true; // the save reads them again
        lido = {q.value(0), q.value(1)};
    }
    return lido.at(0).toInt() == vistos
           && Currency::fromDouble(lido.at(1).toDouble()).roundedToCents() == soma.roundedToCents();
}

void TmovPagamentos::btnConfirmarClick()
{
    TmstCadastro::btnConfirmarClick();
    DataSet &t = titulos();
    if (!t.isEditing()) Abort();
    TBaixaTitulo baixa(mod(), t, TipoTitulo::Pagamento);
    // The amounts the payment's questions weigh come from the clients'
    // cheques the page shows: tied or freed by another user meanwhile, the
    // page is read again and nothing is asked or written.
    const auto chequesMudaram = [this] {
        Dialogs::warning(QStringLiteral("O PAGAMENTO não foi gravado: ") + ChequesMudados
                         + QStringLiteral(" foi alterado por outro usuário. Nada foi alterado."));
        DataSet &cheques = mod().tblPagamentosCheques;
        if (cheques.isActive()) cheques.refresh();
        CalcularValorCheques();
    };
    if (!chequesComoMostrados(nullptr)) {
        chequesMudaram();
        Abort();
    }
    if (!baixa.Confirmar()) {
        if (!baixa.CampoFoco().isEmpty()) edtValorPago->setFocus();
        Abort();
    }
    // The title is posted here rather than by the navigator, so a refused post
    // leaves the edit open with its panels enabled.  It is written only while,
    // inside the same transaction, the clients' cheques tied to it are still
    // the ones its page shows.
    {
        EscritaGuardada g(mod().conexao());
        if (!chequesComoMostrados(&g) && g.Ativa()) g.Alterada(ChequesMudados);
        const bool conferem = g.Ativa();
        if (conferem && !t.post()) g.Falhou(QStringLiteral("o pagamento"));
        if (!g.Confirmar()) {
            if (!conferem) chequesMudaram();
            Abort();
        }
    }
    habilitarEdicao(false);
    // from the bank day the window closes once the title is stored
    if (ModoAbertura == QLatin1String("BANCARIO")) close();
    Abort();
}

void TmovPagamentos::btnCancelarClick()
{
    TmstCadastro::btnCancelarClick();
    habilitarEdicao(false);
}

// ---- display ------------------------------------------------------------------------------------

void TmovPagamentos::dtsDBDataChange()
{
    TmstCadastro::dtsDBDataChange();
    DataSet &t = titulos();
    if (!t.isActive() || (t.isEmpty() && !t.isEditing())) {
        edtDia->clear();
        stbStatus->setPanelText(2, QString());
        return;
    }
    const QDate vencimento = campo(t, "DT_VENCIMENTO").asDate();
    edtDia->setText(vencimento.isValid() ? QString::fromLatin1(DiasSemana[vencimento.dayOfWeek() % 7]) : QString());
    DataSet &custos = mod().tblPagamentosCustos;
    const bool rateado = custos.isActive() && !custos.isEmpty() && !campo(t, "ID_PAGAMENTO").isNull();
    for (DBLookupCombo *c : {cmbContaDespesa, cmbCentroCusto}) {
        c->setEnabled(!rateado);
        QPalette p = c->palette();
        p.setColor(QPalette::Base, rateado ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
        c->setPalette(p);
    }
    const QString s = texto(t, "TP_SITUACAO");
    QPalette ps = cmbSituacao->palette();
    ps.setColor(QPalette::Base, s == Cancelado ? QColor(Qt::red) : palette().color(QPalette::Button));
    ps.setColor(QPalette::Button, s == Cancelado ? QColor(Qt::red) : palette().color(QPalette::Button));
    cmbSituacao->setPalette(ps);
    tabCheques->setEnabled(s == Aberto);
    stbStatus->setPanelText(2, QStringLiteral("Nº ") + QStringLiteral("%1").arg(campo(t, "ID_PAGAMENTO").asInteger(), 5, 10, QLatin1Char('0')));
}

void TmovPagamentos::pcClientesChange()
{
    if (pcClientes->currentWidget() == TabSheet2) {
        garantirPesquisa();
        for (DataSet *d : {&tblSelecionarContaCredito, &tblSelecionarCentroCusto, &tblSelecionarTipoDocumento})
            if (!d->isActive()) d->open();
        for (DBLookupCombo *c : {cmbSelFavorecido, cmbSelCentroCusto, cmbSelTipoDocumento, cmbSelContaCorrente})
            if (c) c->clear();
    } else {
        for (DataSet *d : {&tblSelecionarContaCredito, &tblSelecionarCentroCusto, &tblSelecionarTipoDocumento})
            d->close();
    }
}

// ---- proposals -------------------------------------------------------------------------------------

void TmovPagamentos::CalcularEncargos()
{
    DataSet &t = titulos();
    if (!t.isActive() || (t.isEmpty() && !t.isEditing())) return;
    TBaixaTitulo baixa(mod(), t, TipoTitulo::Pagamento);
    baixa.CalcularEncargos();
}

void TmovPagamentos::BaixaDataAtual()
{
    DataSet &t = titulos();
    if (!t.isEditing()) return;
    CopiarPadrao(campo(t, "ID_FORMA_DEBITO"), campo(t, "ID_FORMA_CREDITO").value());
    campo(t, "DT_PAGAMENTO").setAsDate(Relogio::Hoje());
    campo(t, "DT_DEBITO").setAsDate(Relogio::Hoje());
    CalcularEncargos();
}

void TmovPagamentos::BaixaVencimento()
{
    DataSet &t = titulos();
    if (!t.isEditing()) return;
    CopiarPadrao(campo(t, "ID_FORMA_DEBITO"), campo(t, "ID_FORMA_CREDITO").value());
    campo(t, "DT_PAGAMENTO").setValue(campo(t, "DT_VENCIMENTO").value());
    campo(t, "DT_DEBITO").setValue(campo(t, "DT_VENCIMENTO").value());
    CalcularEncargos();
}

void TmovPagamentos::ProporValorPago()
{
    DataSet &t = titulos();
    if (!t.isEditing()) return;
    // the same amount the settlement proposal gives: the bank fee is paid too
    const Currency pago = campo(t, "VL_DOCUMENTO").asCurrency() + campo(t, "VL_BOLETO_TAXA").asCurrency()
                          + campo(t, "VL_JUROS").asCurrency() + campo(t, "VL_MULTA").asCurrency()
                          - campo(t, "VL_DESCONTO").asCurrency();
    campo(t, "VL_PAGAMENTO").setAsCurrency(pago);
}

void TmovPagamentos::CalcularPercentual(const char *percentual, const char *valor)
{
    DataSet &t = titulos();
    if (!t.isEditing()) return;
    // the amount the boleto states and the rules work again when the value changes
    campo(t, valor).setAsCurrency(TdtmOrvanel::ValorBoletoColuna(QString::fromLatin1(valor), campo(t, "VL_DOCUMENTO").asCurrency(),
                                                                 campo(t, percentual).asFloat()));
}

QString TmovPagamentos::SqlDocumentoExistente()
{
    return QStringLiteral("SELECT FIRST 1 ID_PAGAMENTO FROM ORV_PAGAMENTOS WHERE CD_CREDITO = ?");
}

void TmovPagamentos::VerificarDocumento()
{
    DataSet &t = titulos();
    if (!t.isActive()) return;
    const QString documento = texto(t, "CD_CREDITO");
    if (documento.isEmpty()) return;
    if (!mod().conexao().scalar(SqlDocumentoExistente(), {documento}).isValid()) return;
    if (Dialogs::message(DialogKind::Warning, QStringLiteral("Pagamento com esse documento existente, deseja continuar?"),
                         DialogButton::Yes | DialogButton::No)
        == DialogButton::Yes)
        return;
    edtDocumento->selectAll();
    edtDocumento->setFocus();
}

// ---- search and totals ----------------------------------------------------------------------------

bool TmovPagamentos::MontarPesquisa(QString &sql, QMap<QString, QVariant> &valores)
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    garantirPesquisa();
    bool imprimir = true;
    valores.clear();
    sql = QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE TP_PAGAMENTO = 'R' AND TP_SITUACAO <> 'C' ");
    auto id = [&](DBLookupCombo *c, const char *coluna, const char *parametro) {
        const QVariant v = c->value();
        if (v.isNull() || !v.isValid()) return;
        sql += QStringLiteral(" AND %1 = :%2").arg(QLatin1String(coluna), QLatin1String(parametro));
        valores.insert(QString::fromLatin1(parametro), v);
    };
    id(cmbSelFavorecido, "ID_CONTA_CREDITO", "FAVORECIDO");
    id(cmbSelCentroCusto, "ID_CENTROCUSTO", "CENTROCUSTO");
    id(cmbSelContaDespesa, "ID_CONTA_DESPESA", "CONTADESPESA");
    id(cmbSelTipoDocumento, "ID_TIPODOCUMENTO", "TIPODOCUMENTO");
    id(cmbSelContaCorrente, "ID_CONTA_DEBITO", "CONTACORRENTE");

    std::optional<Currency> v;
    if (!readNumberBox(edtSelValor, 2, NumberLimit::Any, &v)) return false;
    if (v) {
        sql += QStringLiteral(" AND VL_DOCUMENTO = :VALOR");
        valores.insert(QStringLiteral("VALOR"), v->roundedToCents().toDouble());
        imprimir = false;
    }
    const QString documento = edtSelDocumento->text();
    if (!documento.isEmpty()) {
        // by its first characters, through the column's index
        sql += QStringLiteral(" AND CD_CREDITO STARTING WITH :DOCUMENTO");
        valores.insert(QStringLiteral("DOCUMENTO"), documento);
    }
    const QString referencia = edtSelReferencia->text();
    if (!referencia.isEmpty()) {
        sql += QStringLiteral(" AND TX_REFERENCIA LIKE :REFERENCIA ESCAPE '\\'");
        valores.insert(QStringLiteral("REFERENCIA"), EscaparLike(referencia) + u'%');
        imprimir = false;
    }
    // an entry number: a whole number from 1, read as every box reads
    std::optional<Currency> lancamento;
    if (!readNumberBox(edtSelLancamento, 0, NumberLimit::AboveZero, &lancamento)) return false;
    if (lancamento) {
        sql += QStringLiteral(" AND ID_PAGAMENTO = :LANCAMENTO");
        valores.insert(QStringLiteral("LANCAMENTO"), qint64(lancamento->raw() / 10000));
        imprimir = false;
    }
    static const char *const Colunas[] = {"DT_VENCIMENTO", "DT_PAGAMENTO", "DT_EMISSAO", "DT_LANCAMENTO"};
    const QLatin1String coluna(Colunas[std::clamp(cmbSelReferencia->currentIndex(), 0, 3)]);
    QDate datas[2];
    const std::pair<QLineEdit *, std::pair<const char *, const char *>> periodo[] = {
        {edtSelDataInicial, {" >= ", "DATAINICIAL"}}, {edtSelDataFinal, {" <= ", "DATAFINAL"}}};
    for (int i = 0; i < 2; ++i) {
        QLineEdit *edit = periodo[i].first;
        if (!LerDataDigitada(edit->text(), datas[i])) {
            Dialogs::error(QStringLiteral("'%1' não é uma data válida.").arg(edit->text()));
            edit->setFocus();
            return false;
        }
    }
    if (!ConferirPeriodo(QStringLiteral("Período"), datas[0], datas[1], edtSelDataFinal)) return false;
    for (int i = 0; i < 2; ++i) {
        if (!datas[i].isValid()) continue;
        const auto &partes = periodo[i].second;
        sql += QStringLiteral(" AND ") + coluna + QLatin1String(partes.first) + u':' + QLatin1String(partes.second);
        valores.insert(QString::fromLatin1(partes.second), datas[i]);
    }
    switch (cmbSelFormato->currentIndex()) {
    case 0: sql += QStringLiteral(" AND DT_PAGAMENTO IS NULL"); break;
    case 1:
        sql += QStringLiteral(" AND DT_PAGAMENTO IS NULL AND DT_VENCIMENTO < :HOJE");
        valores.insert(QStringLiteral("HOJE"), Relogio::Hoje());
        break;
    case 2: sql += QStringLiteral(" AND DT_PAGAMENTO IS NOT NULL"); break;
    default: break;
    }
    switch (cmbSelCusto->currentIndex()) {
    case 0: sql += QStringLiteral(" AND ORV_PAGAMENTOS.TP_CUSTO = 'S'"); break;
    case 1: sql += QStringLiteral(" AND ORV_PAGAMENTOS.TP_CUSTO <> 'S'"); break;
    default: break;
    }
    switch (cmbSelContabilizado->currentIndex()) {
    case 0: sql += QStringLiteral(" AND ORV_PAGAMENTOS.TP_CONTABILIZAR = 'S'"); break;
    case 1: sql += QStringLiteral(" AND ORV_PAGAMENTOS.TP_CONTABILIZAR <> 'S'"); break;
    default: break;
    }
    // a supplier, a document or an entry number picks a handful of titles
    sql += OrdemPorVencimento(valores.contains(QStringLiteral("FAVORECIDO")) || valores.contains(QStringLiteral("DOCUMENTO"))
                              || valores.contains(QStringLiteral("LANCAMENTO")));
    btnSelecionarImprimir->setEnabled(imprimir);
    return true;
}

bool TmovPagamentos::Selecionar()
{
    QString sql;
    QMap<QString, QVariant> valores;
    if (!MontarPesquisa(sql, valores)) return false;
    DataSet &t = titulos();
    if (t.isEditing()) t.cancel();
    t.close();
    t.clearParams();
    t.setSql(sql);
    for (auto i = valores.cbegin(); i != valores.cend(); ++i) t.setParam(i.key(), i.value());
    t.open();
    TotalizarSelecao();
    return true;
}

void TmovPagamentos::PrepararRelatorio(TrelPagamentos &rel)
{
    garantirPesquisa();
    if (!cmbSelFavorecido->value().isNull()) rel.IdFavorecido = cmbSelFavorecido->value().toInt();
    if (!cmbSelCentroCusto->value().isNull()) rel.filtroCentroCusto->Escolher(cmbSelCentroCusto->value());
    // the dates as the search read them (Selecionar has refused any other)
    QDate inicio, fim;
    LerDataDigitada(edtSelDataInicial->text(), inicio);
    LerDataDigitada(edtSelDataFinal->text(), fim);
    rel.edtDataInicial->setData(inicio);
    rel.edtDataFinal->setData(fim);
    rel.EscolherReferencia(cmbSelReferencia->currentText());
    rel.EscolherFormato(cmbSelFormato->currentText());
    rel.cmbCusto->setCurrentText(cmbSelCusto->currentText());
    rel.cmbContabilizado->setCurrentText(cmbSelContabilizado->currentText());
    rel.DocumentoCredito = edtSelDocumento->text();
}

void TmovPagamentos::btnSelecionarImprimirClick()
{
    if (!Selecionar()) return;
    TrelPagamentos rel(this);
    PrepararRelatorio(rel);
    rel.btnVisualizarClick();
}

void TmovPagamentos::TotalizarSelecao()
{
    DataSet &t = titulos();
    m_aPagar = Currency();
    m_pago = Currency();
    if (t.isActive() && !t.isEditing()) {
        t.disableControls();
        const DataSet::Bookmark marca = t.bookmark();
        for (t.first(); !t.eof(); t.next()) {
            const Currency pago = campo(t, "VL_PAGAMENTO").asCurrency();
            if (!pago.isZero())
                m_pago += pago;
            else
                m_aPagar += campo(t, "VL_DOCUMENTO").asCurrency() - campo(t, "VL_BOLETO_DESCONTO_FIXO").asCurrency();
        }
        if (t.bookmarkValid(marca)) t.gotoBookmark(marca);
        t.enableControls();
    }
    mostrarTotais();
}

// The totals on the pages that show them; a page built later shows them as
// it is built.
void TmovPagamentos::mostrarTotais()
{
    m_totaisMostrados = true;
    const QString total = FormatarValorPagamento(m_aPagar + m_pago);
    if (edtTotal) {
        edtTotal->setText(total);
        edtTotalAPagar->setText(FormatarValorPagamento(m_aPagar));
        edtTotalPago->setText(FormatarValorPagamento(m_pago));
    }
    if (edtLoteValorTotal) {
        edtLoteValorTotal->setText(total);
        edtLoteValorAPagar->setText(FormatarValorPagamento(m_aPagar));
    }
}

void TmovPagamentos::SelecionarTipo(const QString &tipo)
{
    DataSet &t = titulos();
    if (t.isEditing()) RecusarSePendente();
    t.close();
    t.clearParams();
    t.setSql(QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE TP_PAGAMENTO = '%1' ORDER BY DT_VENCIMENTO")
                 .arg(tipo == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("R")));
    t.open();
    const bool previstos = tipo == QLatin1String("P");
    stbStatus->setPanelText(3, previstos ? QStringLiteral("Pagamentos Previstos") : QStringLiteral("Pagamentos Reais"));
    mnuSelecionarReais->setChecked(!previstos);
    mnuSelecionarPrevistos->setChecked(previstos);
}

void TmovPagamentos::SelecionarSituacao(const QString &situacao)
{
    DataSet &t = titulos();
    if (t.isEditing()) RecusarSePendente();
    FiltrarSituacao(t, situacao);
    mnuSelecionarTodos->setChecked(situacao.isEmpty());
    mnuSelecionarAbertos->setChecked(situacao == Aberto);
    mnuSelecionarBaixados->setChecked(situacao == Baixado);
    Cancelados1->setChecked(situacao == Cancelado);
    stbStatus->setPanelText(4, situacao.isEmpty()          ? QStringLiteral("Todos")
                               : situacao == Aberto  ? QStringLiteral("Abertos")
                               : situacao == Baixado ? QStringLiteral("Baixados")
                                                     : QStringLiteral("Cancelados"));
}

// ---- situation changes ----------------------------------------------------------------------------

void TmovPagamentos::mudarSituacao(const QString &situacao)
{
    DataSet &t = titulos();
    if (!t.edit()) return;
    campo(t, "TP_SITUACAO").setAsString(situacao);
    t.post();
}

namespace {
void mensagem(const QString &t) { Dialogs::message(DialogKind::Plain, t, DialogButton::Ok); }
}

void TmovPagamentos::ModificarParaAberto()
{
    DataSet &t = titulos();
    if (!t.isActive() || t.isEmpty() || t.isEditing()) return;
    if (texto(t, "TP_SITUACAO") == Baixado)
        mensagem(QStringLiteral("Para REABRIR um pagamento você deve MODIFICAR A BAIXA"));
    else
        mudarSituacao(Aberto);
}

// Protested or suspended: never a settled or cancelled payable.
void TmovPagamentos::marcarEmCobranca(const QString &nova, const QString &estado)
{
    DataSet &t = titulos();
    if (!t.isActive() || t.isEmpty() || t.isEditing()) return;
    const QString s = texto(t, "TP_SITUACAO");
    if (s == Baixado)
        mensagem(QStringLiteral("Um pagamento BAIXADO não pode ser ") + estado);
    else if (s == Cancelado)
        mensagem(QStringLiteral("Um pagamento CANCELADO não pode ser ") + estado);
    else
        mudarSituacao(nova);
}

void TmovPagamentos::ModificarParaProtestado()
{
    marcarEmCobranca(QStringLiteral("P"), QStringLiteral("PROTESTADO"));
}

void TmovPagamentos::ModificarParaSuspenso()
{
    marcarEmCobranca(QStringLiteral("S"), QStringLiteral("SUSPENSO"));
}

void TmovPagamentos::CancelarPagamento()
{
    DataSet &t = titulos();
    if (!t.isActive() || t.isEmpty() || t.isEditing()) return;
    if (texto(t, "TP_SITUACAO") == Baixado) {
        mensagem(QStringLiteral("Um pagamento BAIXADO não pode ser CANCELADO"));
        return;
    }
    if (!Dialogs::confirm(QStringLiteral("Este pagamento será CANCELADO. Confirma?"))) return;
    mudarSituacao(Cancelado);
}

// ---- deletion -----------------------------------------------------------------------------------------

namespace {
const QString TextoOrigemApagar = QStringLiteral("Este pagamento não foi lançado pelo ORVANEL e não pode ser apagado");
const QString TextoBaixadoApagar = QStringLiteral("Este pagamento foi BAIXADO e não pode ser apagado");
const QString TextoCanceladoApagar = QStringLiteral("Este pagamento foi CANCELADO e não pode ser apagado");
}

void TmovPagamentos::btnApagarClick()
{
    RecusarSePendente();
    DataSet &t = titulos();
    if (!t.isActive() || t.isEmpty()) Abort();
    const QString s = texto(t, "TP_SITUACAO");
    if (texto(t, "TP_LANCAMENTO") != QLatin1String("ORV"))
        mensagem(TextoOrigemApagar);
    else if (s == Baixado)
        mensagem(TextoBaixadoApagar);
    else if (s == Cancelado)
        mensagem(TextoCanceladoApagar);
    else if (Dialogs::confirm(QStringLiteral("Deseja APAGAR este pagamento?")))
        apagarTitulo(campo(t, "ID_PAGAMENTO").value());
    Abort();
}

// The title, its cost splits and the tie of the clients' cheques that paid it
// go in one transaction, judged on the row as the database holds it then (the
// list may be old): a refusal leaves everything as it was.
bool TmovPagamentos::apagarTitulo(const QVariant &id)
{
    DataSet &t = titulos();
    const TituloLido lido{id, campo(t, "DT_ATUALIZACAO").value()};
    RegrasExclusao regras;
    regras.somenteOrigemOrv = true;
    regras.textoOrigem = TextoOrigemApagar;
    regras.textoBaixado = TextoBaixadoApagar;
    regras.textoCancelado = TextoCanceladoApagar;
    regras.tipo = DialogKind::Plain;
    const bool ok = ApagarPagamento(mod().conexao(), lido, regras);
    // deleted, or refused because the row changed: the list shows the database
    if (!t.isEditing()) t.refresh();
    return ok;
}

// ---- new rows from the lookups -----------------------------------------------------------------------

namespace {
QString pergunta(const char *prefixo, const QString &texto, const char *sufixo)
{
    return QString::fromUtf8(prefixo) + texto + QString::fromUtf8(sufixo) + QStringLiteral("\rDeseja cadastrá-lo automaticamente?");
}
}

bool TmovPagamentos::NovoFornecedor(const QString &textoDigitado)
{
    if (textoDigitado.isEmpty()) return false;
    if (!DBLookupCombo::confirmAdding(pergunta("O Fornecedor \"", textoDigitado, "\" não está cadastrado."))) {
        FavorecidoVisivel()->setFocus();
        return false;
    }
    TdtmOrvanel &o = mod();
    Cursor::setBusy();
    o.ContextoEdicao = QStringLiteral("C");
    DataSet &f = o.tblFornecedores;
    if (!f.isActive()) f.open();
    bool ok = f.append();
    if (ok) {
        campo(f, "TX_NOME").setAsString(textoDigitado);
        ok = f.post();
        if (!ok && f.isEditing()) f.cancel();
    }
    if (ok) {
        const QVariant conta = campo(f, "ID_PLANOCONTA").value();
        DataSet &t = titulos();
        if (t.isActive() && (t.isEditing() || t.edit())) campo(t, "ID_CONTA_CREDITO").setValue(conta);
        o.tblContasCredito.refresh();
    }
    Cursor::setNormal();
    return ok;
}

bool TmovPagamentos::novoCodigo(DataSet &tabela, const QString &textoDigitado)
{
    if (!tabela.isActive()) tabela.open();
    if (!tabela.append()) return false;
    campo(tabela, "TX_DESCRICAO").setAsString(textoDigitado);
    if (tabela.post()) return true;
    if (tabela.isEditing()) tabela.cancel();
    return false;
}

bool TmovPagamentos::NovoTipoDocumento(const QString &t)
{
    if (t.isEmpty()) return false;
    if (!DBLookupCombo::confirmAdding(pergunta("O Tipo de Documento \"", t, "\" não está cadastrado."))) Abort();
    return novoCodigo(mod().tblTiposDocumentos, t);
}

bool TmovPagamentos::NovaFormaPagamento(const QString &t)
{
    if (t.isEmpty()) return false;
    if (!DBLookupCombo::confirmAdding(pergunta("A Forma de Pagamento \"", t, "\" não está cadastrada."))) Abort();
    return novoCodigo(mod().tblFormasPagamento, t);
}

bool TmovPagamentos::NovoTipoPagamento(const QString &t)
{
    if (t.isEmpty()) return false;
    if (!DBLookupCombo::confirmAdding(pergunta("O Tipo de Pagamento \"", t, "\" não está cadastrado."))) Abort();
    return novoCodigo(mod().tblTiposPagamento, t);
}

void TmovPagamentos::AlternarNomeFantasia()
{
    m_fantasia = !m_fantasia;
    mostrarFavorecido();
    TRegistrySetting reg;
    reg.setRootKey(rHKEY_CURRENT_USER);
    reg.setPath(ChaveRegistro);
    reg.setValueName(QStringLiteral("ExibirFantasia"));
    reg.setValueType(vtInteger);
    try {
        reg.setActive(true);
    } catch (const ErroRegistro &) {
        // a stored value that is not a number is written over
    }
    reg.setAsInteger(m_fantasia ? 1 : 0);
}

// ---- instalments -----------------------------------------------------------------------------------------

void TmovPagamentos::btnLancarPagamentosClick()
{
    QString foco;
    if (!PrepararParcelas(mod(), TipoTitulo::Pagamento, &foco)) {
        if (foco == QLatin1String("NR_PARCELAS")) edtParcelas->setFocus();
        else if (foco == QLatin1String("VL_DOCUMENTO")) edtValorDocumento->setFocus();
        else if (foco == QLatin1String("DT_VENCIMENTO")) edtDataVencimento->setFocus();
        return;
    }
    habilitarEdicao(false);
    auto *parcelas = new TmovPagamentosParcelas(this);
    parcelas->exec();
}

// ---- batch settlement ----------------------------------------------------------------------------------

void TmovPagamentos::aplicarBaixaLote()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return;
    garantirBaixarVarios();
    DataSet &t = titulos();
    campo(t, "DT_PAGAMENTO").setAsDate(edtBaixaData->date());
    campo(t, "VL_PAGAMENTO").setValue(campo(t, "VL_DOCUMENTO").value());
    const std::pair<DBLookupCombo *, const char *> escolhas[] = {
        {cmbBaixaConta, "ID_CONTA_DEBITO"}, {cmbBaixaForma, "ID_FORMA_DEBITO"}, {cmbBaixaTipo, "ID_TIPOPAGAMENTO"}};
    for (const auto &[combo, coluna] : escolhas) {
        const QVariant v = combo->value();
        if (v.isValid() && !v.isNull()) campo(t, coluna).setValue(v);
    }
}

namespace {
// Only open real titles are settled by the batch (settled, cancelled,
// protested, suspended and forecast titles are left as they are).
bool abertoReal(DataSet &t)
{
    return texto(t, "TP_SITUACAO") == Aberto && texto(t, "TP_PAGAMENTO") != QLatin1String("P");
}
}

void TmovPagamentos::grdPagamentosDblClick(bool daGrade)
{
    garantirBaixarVarios();
    DataSet &t = titulos();
    if (!t.isActive() || t.isEmpty() || t.isEditing()) return;
    if (daGrade && campo(t, "VL_PAGAMENTO").asCurrency() > Currency()) {
        // reopened: what the settlement wrote goes, its booking date included
        if (!Direitos::Permitir(Direitos::Acao::AlterarPagamentoBaixado) || !t.edit()) return;
        for (const char *c : {"DT_PAGAMENTO", "VL_PAGAMENTO", "DT_DEBITO", "ID_CONTA_DEBITO", "ID_FORMA_DEBITO"})
            campo(t, c).clear();
    } else {
        if (!abertoReal(t) || !Direitos::Permitir(Direitos::Acao::BaixarPagamento) || !t.edit()) return;
        aplicarBaixaLote();
    }
    if (!t.post()) return;
    if (daGrade) TotalizarSelecao();
}

void TmovPagamentos::BaixarTodos()
{
    DataSet &t = titulos();
    if (!t.isActive() || t.isEditing()) return;
    if (!Direitos::Permitir(Direitos::Acao::BaixarPagamento)) return;
    garantirBaixarVarios();
    // the keys first: a settled title may leave a filtered list
    QVariantList abertos;
    for (t.first(); !t.eof(); t.next())
        if (abertoReal(t)) abertos << campo(t, "ID_PAGAMENTO").value();
    // each title is read again just before it is settled: one another user
    // settled, changed or deleted since the list was read is left as it is
    TitulosPulados pulados("ID_PAGAMENTO", "CD_CREDITO");
    // a title the database refuses (in use by another user) is named at the
    // end with the others left open; the batch goes on without it
    ErrosAnotados erros(*t.connection(), ErrosAnotados::Repassar::SoGraves);
    for (const QVariant &id : abertos) {
        QCoreApplication::processEvents();
        if (!t.locate(QStringLiteral("ID_PAGAMENTO"), id) || !abertoReal(t)) continue;
        erros.Esquecer();
        if (!pulados.Conferir(t, abertoReal) || !t.edit()) continue;
        aplicarBaixaLote();
        if (!t.post()) {
            if (t.isEditing()) t.cancel();
            // a lost connection, or an error that ends the program: no more
            if (!pulados.Recusado(t, "TX_FAVORECIDO", erros)) break;
        }
    }
    t.first();
    TotalizarSelecao();
    pulados.Mostrar();
}

void TmovPagamentos::chkAbertosClick()
{
    garantirBaixarVarios();
    DataSet &t = titulos();
    t.setFilterText(QStringLiteral("TP_SITUACAO='A'"));
    t.setFiltered(chkAbertos->isChecked());
}

// ---- text import ---------------------------------------------------------------------------------------

namespace {

// One record of the import file, by column name.
using LinhaImportacao = QHash<QString, QVariant>;

QString textoLinha(const LinhaImportacao &l, const char *c) { return l.value(QString::fromLatin1(c)).toString(); }
Currency valorLinha(const LinhaImportacao &l, const char *c)
{
    return Currency::fromDouble(l.value(QString::fromLatin1(c)).toDouble());
}

}

void TmovPagamentos::ImportarPagamentosClick()
{
    FileDialogOptions opcoes;
    opcoes.title = QStringLiteral("Importar Pagamentos");
    opcoes.filter = QStringLiteral("Arquivo Texto (*.txt)|*.txt");
    opcoes.defaultSuffix = QStringLiteral("txt");
    const QString arquivo = Dialogs::openFileName(opcoes);
    if (arquivo.isEmpty()) return;
    ImportarArquivo(arquivo);
}

bool TmovPagamentos::ImportarArquivo(const QString &arquivo)
{
    TdtmOrvanel &o = mod();
    Connection &c = o.conexao();
    DataSet &t = o.tblPagamentos;
    if (t.isEditing()) RecusarSePendente();

    auto *gauge = new TfrmGauge(this);
    gauge->setAttribute(Qt::WA_DeleteOnClose);
    gauge->setWindowTitle(QStringLiteral("Importação de Pagamentos"));
    gauge->setMensagem(QStringLiteral("Importando Pagamentos"));
    gauge->show();
    struct Fechar {
        TfrmGauge *g;
        ~Fechar() { g->close(); }
    } fechar{gauge};

    // the file is read whole before anything is written: a value that its
    // column cannot take stops the import with the conversion error
    QString erro;
    txtPagamentos.open();
    txtPagamentos.emptyTable();
    if (!txtPagamentos.loadFromFile(arquivo, &erro)) {
        // a value the file cannot give (an amount past the cent, a text
        // longer than its column) is told naming its line
        Dialogs::error(erro);
        return false;
    }
    QList<LinhaImportacao> linhas;
    for (bool ha = txtPagamentos.first(); ha && !txtPagamentos.eof(); ha = txtPagamentos.next()) {
        LinhaImportacao l;
        for (int i = 0; i < txtPagamentos.fieldCount(); ++i) {
            const QVariant v = txtPagamentos.value(i);
            if (!v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                l.insert(txtPagamentos.field(i).name, v);
        }
        linhas << l;
    }
    gauge->setMaximo(int(linhas.size()));
    o.ContextoEdicao = QStringLiteral("C");
    DataSet &f = o.tblFornecedores;
    if (!f.isActive()) f.open();
    if (!t.isActive()) t.open();

    auto novoFornecedor = [&](const QString &codigo, const QString &nome, QVariant &conta) {
        if (!f.append()) return false;
        campo(f, "CD_FORNECEDOR").setAsString(codigo);
        campo(f, "TX_NOME").setAsString(nome);
        if (!f.post()) {
            if (f.isEditing()) f.cancel();
            return false;
        }
        // the file's code is kept even where the suppliers are numbered
        // automatically, so the next import finds the supplier by it
        if (!codigo.isEmpty() && texto(f, "CD_FORNECEDOR") != codigo && f.edit()) {
            campo(f, "CD_FORNECEDOR").setAsString(codigo);
            if (!f.post()) {
                if (f.isEditing()) f.cancel();
                return false;
            }
        }
        conta = campo(f, "ID_PLANOCONTA").value();
        return true;
    };
    auto procurar = [&](const QString &sql, const QVariant &v) {
        const QVariant r = c.scalar(sql, {v});
        return r.isValid() ? r : QVariant();
    };

    for (const LinhaImportacao &l : linhas) {
        const QString codigo = textoLinha(l, "CD_FORNECEDOR");
        const QString nome = textoLinha(l, "TX_FORNECEDOR");
        QVariant conta;
        // 1-2: the supplier by code, then by name, created when missing
        if (!codigo.isEmpty()) {
            conta = procurar(QStringLiteral("SELECT FIRST 1 ID_PLANOCONTA FROM ORV_FORNECEDORES WHERE CD_FORNECEDOR = ? "
                                            "ORDER BY ID_FORNECEDOR"),
                             codigo);
            if (conta.isNull() && !novoFornecedor(codigo, nome, conta)) return false;
        }
        if (!nome.isEmpty()) {
            conta = procurar(QStringLiteral("SELECT FIRST 1 ID_PLANOCONTA FROM ORV_FORNECEDORES WHERE TX_NOME = ? "
                                            "ORDER BY ID_FORNECEDOR"),
                             nome);
            if (conta.isNull() && !novoFornecedor(codigo, nome, conta)) return false;
        }
        // 3: a document already stored is not imported again
        const QString documento = textoLinha(l, "CD_CREDITO");
        const bool repetido =
            !documento.isEmpty()
            && c.scalar(SqlDocumentoExistente(), {documento}).isValid();
        if (!repetido) {
            // 4-7: the title
            if (!t.append()) return false;
            if (!codigo.isEmpty() || !nome.isEmpty()) campo(t, "ID_CONTA_CREDITO").setValue(conta);
            const std::pair<const char *, QString> codigos[] = {
                {"ID_CONTA_DESPESA",
                 QStringLiteral("SELECT FIRST 1 ID_PLANOCONTA FROM ORV_PLANOCONTAS WHERE CD_PLANOCONTA = ? "
                                "AND TP_SITUACAO = 'A' AND (TP_GRUPO = 'P' OR TP_GRUPO = 'D')")},
                {"ID_CENTROCUSTO", QStringLiteral("SELECT FIRST 1 ID_CENTROCUSTO FROM ORV_CENTROSCUSTO "
                                                  "WHERE CD_CENTROCUSTO = ? AND TP_SITUACAO = 'A'")},
                {"ID_CONTA_DEBITO", QStringLiteral("SELECT FIRST 1 ID_PLANOCONTA FROM ORV_CONTASBANCARIAS WHERE CD_CONTA = ?")},
            };
            const char *origens[] = {"CD_PLANOCONTA", "CD_CENTROCUSTO", "CD_CONTACORRENTE"};
            for (int i = 0; i < 3; ++i) {
                const QString cd = textoLinha(l, origens[i]);
                if (cd.isEmpty()) continue;
                const QVariant id = procurar(codigos[i].second, cd);
                if (!id.isNull()) campo(t, codigos[i].first).setValue(id);
            }
            for (const char *col : {"CD_CREDITO", "CD_DEBITO", "DT_EMISSAO", "DT_VENCIMENTO", "DT_PAGAMENTO",
                                    "TX_DESCRICAO", "TL_OBSERVACAO"})
                if (l.contains(QString::fromLatin1(col))) campo(t, col).setValue(l.value(QString::fromLatin1(col)));
            for (const char *col : {"VL_DOCUMENTO", "VL_JUROS", "VL_DESCONTO", "VL_PAGAMENTO"})
                if (valorLinha(l, col) > Currency()) campo(t, col).setAsCurrency(valorLinha(l, col));
            // a launch date given in the file is kept; without one the title
            // keeps the import day
            if (l.contains(QStringLiteral("DT_LANCAMENTO")))
                campo(t, "DT_LANCAMENTO").setValue(l.value(QStringLiteral("DT_LANCAMENTO")));
            if (!t.post()) {
                if (t.isEditing()) t.cancel();
                return false;
            }
        }
        // 8
        const QDate vencimento = l.value(QStringLiteral("DT_VENCIMENTO")).toDate();
        gauge->Avancar(vencimento.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
                       + textoLinha(l, "TX_DESCRICAO"));
    }
    return true;
}

// ---- receipt --------------------------------------------------------------------------------------------

Report LayoutReciboPagamento()
{
    Report r(QStringLiteral("Recibo de Pagamento"));
    r.paper = Paper::a4();
    r.paper.setMargins(6, 6, 6, 6);
    r.main.pipeline = QStringLiteral("Pagamento");
    Band &d = r.main.addBand(BandType::Detail, 150);
    const QString pipeline = QStringLiteral("Pagamento");
    const QString empresa = QStringLiteral("Empresa");
    d.addLabel(QStringLiteral("RECIBO DE PAGAMENTO"), {0, 4, 198, 9}).setBold().setFontSize(16).setAlign(Align::Center);
    d.addLabel(QStringLiteral("Recebi da"), {0, 20, 20, 6}).setFontSize(10);
    d.addField(QStringLiteral("TX_NOME"), {20, 20, 100, 6}, empresa).setFontSize(10).setBold();
    d.addLabel(QStringLiteral(", o valor confome descrito abaixo:"), {120, 20, 78, 6}).setFontSize(10);
    d.addLabel(QStringLiteral("Valor total:"), {0, 30, 25, 6}).setFontSize(10);
    d.addField(QStringLiteral("VL_PAGAMENTO"), {25, 30, 50, 6}, pipeline)
        .setFormat(QStringLiteral("$#,0.00;-$#,0.00")).setFontSize(10).setBold();
    d.addField(QStringLiteral("TX_EXTENSO"), {0, 38, 198, 12}, pipeline).setFontSize(10);
    d.addLabel(QStringLiteral("Referente a :"), {0, 52, 25, 6}).setFontSize(10);
    d.addField(QStringLiteral("TX_DESCRICAO"), {25, 52, 173, 6}, pipeline).setFontSize(10);
    d.addLabel(QStringLiteral("Documento:"), {0, 62, 22, 6}).setFontSize(10);
    d.addField(QStringLiteral("TX_TIPODOCUMENTO"), {22, 62, 60, 6}, pipeline).setFontSize(10);
    d.addLabel(QStringLiteral("Nº:"), {84, 62, 8, 6}).setFontSize(10);
    d.addField(QStringLiteral("CD_CREDITO"), {92, 62, 40, 6}, pipeline).setFontSize(10);
    d.addLabel(QStringLiteral("Parcela:"), {134, 62, 18, 6}).setFontSize(10);
    d.addField(QStringLiteral("NR_PARCELA"), {152, 62, 10, 6}, pipeline).setFontSize(10).setAlign(Align::Right);
    d.addLabel(QStringLiteral("/"), {162, 62, 3, 6}).setFontSize(10);
    d.addField(QStringLiteral("NR_PARCELAS"), {165, 62, 10, 6}, pipeline).setFontSize(10);
    d.addLabel(QStringLiteral("Local"), {60, 76, 30, 6}).setFontSize(10).setAlign(Align::Right);
    d.addLabel(QStringLiteral(", "), {90, 76, 4, 6}).setFontSize(10);
    d.addField(QStringLiteral("DT_PAGAMENTO"), {94, 76, 80, 6}, pipeline)
        .setFormat(QStringLiteral("dd 'de' mmmm 'de' yyyy.")).setFontSize(10);
    d.addLine({50, 100, 100, 0});
    d.addField(QStringLiteral("TX_FAVORECIDO"), {50, 101, 100, 6}, pipeline).setFontSize(10).setAlign(Align::Center);
    d.addShape(ShapeKind::Rectangle, {0, 112, 198, 22});
    d.addLabel(QStringLiteral("FORMA DE PAGAMENTO"), {0, 113, 198, 5}).setBold().setFontSize(9).setAlign(Align::Center);
    const struct {
        const char *titulo, *campo;
        double x, w;
    } colunas[] = {{"CONTA CORRENTE", "TX_CONTACORRENTE", 2, 70},
                   {"Nº DOCUMENTO", "CD_DEBITO", 74, 40},
                   {"VALOR - R$", "VL_PAGAMENTO", 116, 40},
                   {"VENCIMENTO", "DT_VENCIMENTO", 158, 38}};
    for (const auto &c : colunas) {
        d.addLabel(QString::fromUtf8(c.titulo), {c.x, 120, c.w, 5}).setBold().setFontSize(8);
        Item &it = d.addField(QString::fromLatin1(c.campo), {c.x, 126, c.w, 6}, pipeline).setFontSize(9);
        if (QByteArray(c.campo) == "VL_PAGAMENTO") it.setFormat(QStringLiteral("#,##0.00"));
        if (QByteArray(c.campo) == "DT_VENCIMENTO") it.setFormat(QStringLiteral("dd/mm/yyyy"));
    }
    return r;
}

void TmovPagamentos::ImprimirRecibo()
{
    DataSet &t = titulos();
    if (!t.isActive() || t.isEmpty() || t.isEditing()) return;
    Report rep = LayoutReciboPagamento();
    DataSetPipeline ppl(QStringLiteral("Pagamento"), &t, DataSetPipeline::Mode::CurrentRow);
    if (dtmSistema) dtmSistema->VisualizarRelatorio(rep, {&ppl}, this);
}

// ---- cost split and clients' cheques ------------------------------------------------------------------

void TmovPagamentos::montarCheques()
{
    TdtmOrvanel &o = mod();
    auto *ch = new QVBoxLayout(tabCheques);
    ch->addWidget(new QLabel(QStringLiteral("Cheques Utilizados para a Baixa deste Pagamento:"), tabCheques));
    grdCheques = new DBGrid(tabCheques);
    grdCheques->setObjectName(QStringLiteral("grdCheques"));
    grdCheques->setDataSource(&o.tblPagamentosCheques);
    grdCheques->setColumns({QStringLiteral("TX_CLIENTE"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("VL_DOCUMENTO"),
                            QStringLiteral("TX_BANCO"), QStringLiteral("TX_AGENCIA"), QStringLiteral("TX_CONTA"),
                            QStringLiteral("TX_CHEQUE"), QStringLiteral("TX_EMITENTE")},
                           {QStringLiteral("Cliente"), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                            QStringLiteral("Bco."), QStringLiteral("Ag."), QStringLiteral("Conta"), QStringLiteral("Cheque"),
                            QStringLiteral("Emitente")});
    grdCheques->setReadOnly(true);
    grdCheques->setRowSelect(true);
    ch->addWidget(grdCheques, 1);
    auto *valores = new QHBoxLayout;
    auto valor = [&](const char *nome, const char *campoTitulo, const QString &rotulo) {
        auto *e = ligado<DBCurrencyEdit>(tabCheques, nome, campoTitulo);
        valores->addWidget(new QLabel(rotulo, tabCheques));
        valores->addWidget(e);
        return e;
    };
    edtValorCheques = valor("edtValorCheques", "VL_CHEQUES", QStringLiteral("Valor Cheques"));
    edtValorCheques->setReadOnly(true);
    edtValorComplemento = valor("edtValorComplemento", "VL_COMPLEMENTO", QStringLiteral("Valor Complemento"));
    edtValorPagoCheques = valor("edtValorPagoCheques", "VL_PAGAMENTO", QStringLiteral("Valor Pago"));
    valores->addStretch();
    ch->addLayout(valores);
    auto *botoes = new QHBoxLayout;
    btnAdicionarCheque = new QPushButton(QStringLiteral("Adicionar Cheque"), tabCheques);
    btnAdicionarCheque->setObjectName(QStringLiteral("btnAdicionarCheque"));
    btnRemoverCheque = new QPushButton(QStringLiteral("Remover Cheque"), tabCheques);
    btnRemoverCheque->setObjectName(QStringLiteral("btnRemoverCheque"));
    btnImprimirCheques = new QPushButton(QStringLiteral("Imprimir Relação"), tabCheques);
    btnImprimirCheques->setObjectName(QStringLiteral("btnImprimirCheques"));
    for (QPushButton *b : {btnAdicionarCheque, btnRemoverCheque, btnImprimirCheques}) botoes->addWidget(b);
    botoes->addStretch();
    ch->addLayout(botoes);

    connect(btnAdicionarCheque, &QPushButton::clicked, this, [this] { runGuarded([this] { btnAdicionarChequeClick(); }); });
    connect(btnRemoverCheque, &QPushButton::clicked, this, [this] { runGuarded([this] { btnRemoverChequeClick(); }); });
    connect(btnImprimirCheques, &QPushButton::clicked, this, [this] { runGuarded([this] { btnImprimirChequesClick(); }); });
    connect(edtValorComplemento, &DBLineEdit::exited, this, [this] { runGuarded([this] { SairValorComplemento(); }); });
    connect(edtValorPagoCheques, &DBLineEdit::exited, this, [this] { runGuarded([this] { SairValorPago(); }); });
}

// A title being inserted or edited is written and put back in edit before a
// companion window works on its rows.
void TmovPagamentos::gravarEVoltarAEdicao(bool tambemEdicao)
{
    DataSet &t = titulos();
    const bool inserindo = t.state() == DataSetState::Insert;
    if (!inserindo && !(tambemEdicao && t.state() == DataSetState::Edit)) return;
    if (!t.post()) Abort();
    if (!t.edit()) Abort();
}

void TmovPagamentos::SpeedButton5Click()
{
    DataSet &t = titulos();
    if (!t.isActive() || (t.isEmpty() && !t.isEditing())) return;
    gravarEVoltarAEdicao(true);
    {
        QPointer<TmovPagamentosCustos> janela = new TmovPagamentosCustos(this);
        janela->exec();
        delete janela.data();
    }
    dtsDBDataChange();
}

void TmovPagamentos::AcertarApropriaodeCustos1Click()
{
    DataSet &t = titulos();
    if (!t.isActive() || t.isEmpty()) return;
    if (t.isEditing()) t.cancel();
    Connection &c = mod().conexao();
    const auto marca = t.bookmark();
    t.disableControls();
    for (t.first(); !t.eof(); t.next()) {
        const QVariant id = campo(t, "ID_PAGAMENTO").value();
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_PAGAMENTO = ?"), {id}).toInt() == 0)
            continue;
        if (campo(t, "ID_CENTROCUSTO").isNull() && campo(t, "ID_CONTA_DESPESA").isNull()) continue;
        if (!t.edit()) break;
        campo(t, "ID_CENTROCUSTO").clear();
        campo(t, "ID_CONTA_DESPESA").clear();
        if (!t.post()) {
            if (t.isEditing()) t.cancel();
            break;
        }
    }
    if (t.bookmarkValid(marca)) t.gotoBookmark(marca);
    t.enableControls();
}

void TmovPagamentos::btnAdicionarChequeClick()
{
    DataSet &t = titulos();
    if (!t.isActive() || (t.isEmpty() && !t.isEditing())) return;
    gravarEVoltarAEdicao(false);
    if (campo(t, "ID_PAGAMENTO").isNull()) return;
    {
        QPointer<TmovPagamentosCheques> janela = new TmovPagamentosCheques(this);
        janela->exec();
        delete janela.data();
    }
    // each cheque was tied or freed with the payable's cheque amounts
    RelerLinhaEmEdicao(t, ValoresCheques);
    DataSet &cheques = mod().tblPagamentosCheques;
    if (cheques.isActive()) cheques.refresh();
    else cheques.open();
    CalcularValorCheques();
}

void TmovPagamentos::btnRemoverChequeClick()
{
    DataSet &cheques = mod().tblPagamentosCheques;
    if (!cheques.isActive() || cheques.isEmpty()) return;
    // freeing a client's cheque reopens it
    if (!Direitos::Permitir(Direitos::Acao::AlterarRecebimentoBaixado)) return;
    if (!cheques.edit()) return;
    for (const char *c : {"ID_PAGAMENTO", "DT_RECEBIMENTO", "VL_RECEBIMENTO", "ID_CONTA_CREDITO", "ID_FORMA_CREDITO",
                          "DT_CREDITO"})
        campo(cheques, c).clear();
    // this list has no title rules: the freed cheque is open again here
    if (texto(cheques, "TP_SITUACAO") == Baixado) campo(cheques, "TP_SITUACAO").setAsString(Aberto);
    // the cheque freed and the payable's cheque amounts, together
    DataSet &t = titulos();
    const QString cheque = QStringLiteral("o cheque ") + texto(cheques, "TX_CHEQUE").trimmed();
    EscritaGuardada g(mod().conexao());
    if (!cheques.post()) g.Falhou(cheque);
    else GravarValoresChequesPagamento(g, campo(t, "ID_PAGAMENTO").value(), QStringLiteral("o pagamento ") + texto(t, "CD_CREDITO").trimmed());
    if (!g.Confirmar()) {
        if (cheques.isEditing()) cheques.cancel();
        cheques.refresh();
        Dialogs::warning(QStringLiteral("O cheque não foi solto: ") + g.Motivo() + QStringLiteral(". Nada foi alterado."));
        return;
    }
    RelerLinhaEmEdicao(t, ValoresCheques);
    cheques.refresh();
    CalcularValorCheques();
}

void TmovPagamentos::CalcularValorCheques()
{
    DataSet &t = titulos();
    DataSet &cheques = mod().tblPagamentosCheques;
    if (!t.isActive() || (t.isEmpty() && !t.isEditing())) return;
    Currency soma;
    if (cheques.isActive()) {
        cheques.disableControls();
        const auto marca = cheques.bookmark();
        for (cheques.first(); !cheques.eof() && !cheques.isEmpty(); cheques.next())
            soma += campo(cheques, "VL_DOCUMENTO").asCurrency();
        if (cheques.bookmarkValid(marca)) cheques.gotoBookmark(marca);
        cheques.enableControls();
    }
    if (!t.isEditing() && !t.edit()) return;
    campo(t, "VL_CHEQUES").setAsCurrency(soma);
    campo(t, "VL_PAGAMENTO").setAsCurrency(soma + campo(t, "VL_COMPLEMENTO").asCurrency());
}

void TmovPagamentos::SairValorComplemento()
{
    DataSet &t = titulos();
    if (!t.isActive() || (t.isEmpty() && !t.isEditing())) return;
    const Currency pago = campo(t, "VL_COMPLEMENTO").asCurrency() + campo(t, "VL_CHEQUES").asCurrency();
    if (!t.isEditing() && campo(t, "VL_PAGAMENTO").asCurrency() == pago) return;
    if (!t.isEditing() && !t.edit()) return;
    campo(t, "VL_PAGAMENTO").setAsCurrency(pago);
}

void TmovPagamentos::SairValorPago()
{
    DataSet &t = titulos();
    if (!t.isActive() || (t.isEmpty() && !t.isEditing())) return;
    if (campo(t, "VL_PAGAMENTO").isNull() && campo(t, "VL_CHEQUES").isNull()) return;
    const Currency complemento = campo(t, "VL_PAGAMENTO").asCurrency() - campo(t, "VL_CHEQUES").asCurrency();
    if (!t.isEditing() && campo(t, "VL_COMPLEMENTO").asCurrency() == complemento) return;
    if (!t.isEditing() && !t.edit()) return;
    campo(t, "VL_COMPLEMENTO").setAsCurrency(complemento);
}

Report LayoutRelacaoCheques()
{
    Report r(QStringLiteral("Relação de Cheques"));
    r.paper = Paper::a4();
    r.paper.setMargins(6, 6, 6, 6);
    const double w = r.paper.width - 12;
    r.main.pipeline = QStringLiteral("Cheques");
    Band &cab = r.main.addBand(BandType::PageHeader, 26);
    cab.addLabel(QStringLiteral("Sistema Brivasol"), {0, 0, 60, 5}).setFontSize(8);
    cab.addField(QStringLiteral("TX_NOME"), {0, 5, w, 6}, QStringLiteral("Empresa")).setBold().setFontSize(11);
    cab.addLabel(QStringLiteral("Relação Cheques"), {0, 12, w, 6}).setAlign(Align::Center).setBold().setFontSize(12);
    const struct {
        const char *titulo, *campo;
        double x, w;
        bool valor;
    } colunas[] = {{"Cliente", "TX_CLIENTE", 0, 55, false},     {"Valor", "VL_DOCUMENTO", 56, 24, true},
                   {"Banco", "TX_BANCO", 82, 14, false},        {"Ag.", "TX_AGENCIA", 97, 14, false},
                   {"Cheque", "TX_CHEQUE", 112, 20, false},     {"Emitente", "TX_EMITENTE", 133, 40, false},
                   {"Vencimento", "DT_VENCIMENTO", 174, 24, false}};
    Band &det = r.main.addBand(BandType::Detail, 5);
    for (const auto &c : colunas) {
        cab.addLabel(QString::fromUtf8(c.titulo), {c.x, 20, c.w, 5}).setBold().setFontSize(8).setAlign(c.valor ? Align::Right : Align::Left);
        Item &it = det.addField(QString::fromLatin1(c.campo), {c.x, 0, c.w, 5}).setFontSize(8);
        if (c.valor) it.setFormat(QStringLiteral("#,##0.00")).setAlign(Align::Right);
        if (QByteArray(c.campo) == "DT_VENCIMENTO") it.setFormat(QStringLiteral("dd/mm/yyyy"));
    }
    cab.addLine({0, 25.5, w, 0});
    Band &soma = r.main.addBand(BandType::Summary, 8);
    soma.addLine({0, 0.5, w, 0});
    soma.addLabel(QStringLiteral("Valor Total"), {0, 1.5, 50, 5}).setBold().setFontSize(9);
    soma.addSum(QStringLiteral("VL_DOCUMENTO"), {56, 1.5, 24, 5}).setFormat(QStringLiteral("#,##0.00")).setAlign(Align::Right).setBold().setFontSize(9);
    Band &rodape = r.main.addBand(BandType::PageFooter, 8);
    rodape.addLine({0, 1, w, 0});
    rodape.addSystem(SystemValue::PrintDateTime, {0, 2, 60, 5}, QStringLiteral("dd/mm/yyyy hh:nn")).setFontSize(8);
    rodape.addSystem(SystemValue::PageNofM, {w - 60, 2, 60, 5}).setAlign(Align::Right).setFontSize(8);
    return r;
}

void TmovPagamentos::btnImprimirChequesClick()
{
    DataSet &cheques = mod().tblPagamentosCheques;
    if (!cheques.isActive()) cheques.open();
    Report rep = LayoutRelacaoCheques();
    DataSetPipeline ppl(QStringLiteral("Cheques"), &cheques);
    if (dtmSistema) dtmSistema->VisualizarRelatorio(rep, {&ppl}, this);
}
