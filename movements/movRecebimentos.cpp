#include "movRecebimentos.h"
#include "OrdemTitulos.h"
#include "db/Atalhos.h"
#include "db/Like.h"
#include "Direitos.h"
#include "ExclusaoTitulos.h"
#include "EscritaGuardada.h"

#include "FiltroSituacao.h"
#include "FuncoesGerais.h"
#include "ChavesCarimbos.h"
#include "Janelas.h"
#include "Parcelas.h"
#include "RecebimentosLayouts.h"
#include "VisualizarRelatorio.h"
#include "relRecebimentos.h"
#include "report/DataSetPipeline.h"
#include "Relogio.h"
#include "billing/frmCobrancaImpressao.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "movRecebimentosParcelas.h"
#include "ui/Cursor.h"
#include "ui/DBCheckBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBMemo.h"
#include "ui/DBNavigator.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/IncrementalSearch.h"
#include "ui/LazyPage.h"
#include "ui/StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The window opens on an empty list.  The key is never null, so the engine
// answers through the primary key without reading a row (a condition that is
// false by itself, such as 1=2, makes Firebird 3 read the whole table).
const QString SqlVazio =
    QStringLiteral("SELECT FIRST 1 * FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO IS NULL AND TP_RECEBIMENTO='R' ");
const QString RecebimentoBaixadoApagar = QStringLiteral("Este recebimento foi BAIXADO e não pode ser apagado");
const QString RecebimentoCanceladoApagar = QStringLiteral("Este recebimento foi CANCELADO e não pode ser apagado");
const QString PerguntaApagar = QStringLiteral("Deseja APAGAR este recebimento?");

DataSet &recebimentos() { return dtmOrvanel->tblRecebimentos; }
using Atalhos::campo;
using Atalhos::valor;
using Atalhos::texto;
using Atalhos::abrir;
bool temAcesso(const char *codigo) { return !dtmSistema || dtmSistema->TemAcesso(QString::fromLatin1(codigo)); }
// the amount a boleto column keeps for that rate
Currency percentual(const char *coluna, Currency base, double pr)
{
    return TdtmOrvanel::ValorBoletoColuna(QString::fromLatin1(coluna), base, pr);
}

template <class T>
T *editor(QWidget *pai, const char *campoNome, const char *nome)
{
    auto *e = new T(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(&recebimentos(), QString::fromLatin1(campoNome));
    return e;
}

DBLookupCombo *pesquisa(QWidget *pai, DataSet *dados, const char *campoNome, DataSet *lista, const char *chave,
                        const char *mostrado, const char *nome)
{
    auto *e = new DBLookupCombo(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (dados) e->setDataSource(dados, QString::fromLatin1(campoNome));
    e->setLookup(lista, QString::fromLatin1(chave), QString::fromLatin1(mostrado));
    return e;
}

QLineEdit *linha(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

QLabel *rotulo(const QString &t, QWidget *pai) { return new QLabel(t, pai); }

// Only active rows can be picked while the lookup has the focus.
void estreitar(DBLookupCombo *e)
{
    QObject::connect(e, &DBLookupCombo::entered, e, [e] {
        DataSet *l = e->lookupDataSet();
        if (!l || !l->findField(QStringLiteral("TP_SITUACAO"))) return;
        l->setFilterText(QStringLiteral("TP_SITUACAO = 'A'"));
        l->setFiltered(true);
    });
    QObject::connect(e, &DBLookupCombo::exited, e, [e] {
        if (DataSet *l = e->lookupDataSet()) l->setFiltered(false);
    });
}

// A date typed for a filter: empty gives a null date; an unreadable one is
// refused with a message (false).
bool lerData(QLineEdit *e, QDate *data)
{
    const QString t = e->text().trimmed();
    if (LerDataDigitada(t, *data)) return true;
    Dialogs::error(QStringLiteral("'%1' não é uma data válida.").arg(t));
    e->setFocus();
    return false;
}

bool lerValor(QLineEdit *e, std::optional<Currency> *v) { return readNumberBox(e, 2, NumberLimit::Any, v); }

QString dinheiro(Currency v) { return v.toString(2, true); }

}  // namespace

// ---- construção ------------------------------------------------------------------------------

TmovRecebimentos::TmovRecebimentos(QWidget *parent) : TmstCadastro(QStringLiteral("movRecebimentos"), parent)
{
    setWindowTitle(QStringLiteral("Recebimentos"));
    resize(820, 640);

    DataSet &t = recebimentos();
    // what the shared list held, put back when the window closes
    m_sqlAnterior = t.sql();
    m_filtroAnterior = t.filterText();
    m_filtradoAnterior = t.isFiltered();
    m_ativoAnterior = t.isActive();

    t.close();
    t.clearParams();
    t.setSql(SqlVazio);
    t.setFiltered(false);
    abrir(t);
    setDataSource(&t);

    // the card-fee payable follows every post of a receivable while the window is open
    m_afterPostAnterior = t.afterPost;
    t.afterPost = [this](DataSet &d) {
        QVariantMap titulo;
        for (const char *c : {"ID_RECEBIMENTO", "ID_FORMA_DEBITO", "VL_DOCUMENTO", "ID_CENTROCUSTO", "DT_EMISSAO",
                              "DT_VENCIMENTO", "TP_SITUACAO"})
            titulo.insert(QString::fromLatin1(c), campo(d, c).value());
        gravarTaxaCartao(titulo);
        if (m_afterPostAnterior) m_afterPostAnterior(d);
    };

    tblSelecionarCliente.setConnection(&dtmOrvanel->conexao());
    tblSelecionarCliente.setObjectName(QStringLiteral("tblSelecionarCliente"));
    tblSelecionarCliente.setReadOnly(true);
    tblSelecionarCliente.setSql(QStringLiteral(
        "SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS WHERE TP_CONTA = 'A' AND TP_GRUPO = 'A' "
        "AND TP_ORIGEM = 'D' AND TP_SITUACAO = 'A' ORDER BY TX_TITULO"));
    tblSelecionarCentroCusto.setConnection(&dtmOrvanel->conexao());
    tblSelecionarCentroCusto.setObjectName(QStringLiteral("tblSelecionarCentroCusto"));
    tblSelecionarCentroCusto.setReadOnly(true);
    tblSelecionarCentroCusto.setSql(
        QStringLiteral("SELECT ID_CENTROCUSTO, TX_TITULO FROM ORV_CENTROSCUSTO ORDER BY TX_TITULO"));

    montarMenus();
    montarRecebimento();
    // The other pages are in the tab bar from the start, empty: each is
    // built the first time it is shown or needed.
    const auto pagina = [this](int indice, const char *nome, const QString &titulo) {
        auto *w = new QWidget;
        w->setObjectName(QString::fromLatin1(nome));
        pcClientes->insertTab(indice, w, titulo);
        return w;
    };
    tbsDetalhes = pagina(1, "tbsDetalhes", QStringLiteral("Detalhes"));
    tbsCheques = pagina(2, "tbsCheques", QStringLiteral("Selecionar Cheques"));
    tbsBaixarVarios = pagina(3, "tbsBaixarVarios", QStringLiteral("Baixar Vários"));
    tbsSelecionar = TabSheet2;
    const auto adiada = [this](QWidget *w, void (TmovRecebimentos::*montar)()) {
        return new LazyPage(pcClientes, w, [this, montar] { (this->*montar)(); });
    };
    m_detalhes = adiada(tbsDetalhes, &TmovRecebimentos::montarDetalhes);
    m_cheques = adiada(tbsCheques, &TmovRecebimentos::montarCheques);
    m_baixarVarios = adiada(tbsBaixarVarios, &TmovRecebimentos::montarBaixarVarios);
    m_selecionar = adiada(tbsSelecionar, &TmovRecebimentos::montarSelecionar);
    prepararSelecionar();
    abrirTabelas();
    ligarNovosCadastros();

    stbStatus->setPanelText(3, QStringLiteral("Recebimentos Reais"));
    m_montada = true;
    habilitarEdicao(false);
    connect(&t, &DataSet::stateChanged, this, [this] { habilitarEdicao(recebimentos().isEditing()); });
}

TmovRecebimentos::~TmovRecebimentos()
{
    if (!m_fechando && dtmOrvanel) FormClose();
}

void TmovRecebimentos::abrirTabelas()
{
    TdtmOrvanel &m = *dtmOrvanel;
    if (dtmSistema) {
        for (DataSet *d : {&dtmSistema->tblUsuarios, &dtmSistema->tblEmpresa}) abrir(*d);
    }
    // The lists the window's boxes show, and the cost split of the current
    // title.  The payables (refreshed after a card-fee payable is written,
    // when they are open) and the client registry (opened by the buttons that
    // need it) are not read at start: nothing the opening window shows comes
    // from them, and at a firm's size they are large tables.  The cheque
    // returns' reasons are read with "Detalhes", the one page showing them.
    for (DataSet *d : {&m.tblRecebimentosCustos, &m.tblConfiguracao, &m.tblContasDebito, &m.tblCentrosCusto,
                       &m.tblContasCorrente, &m.tblFormasRecebimento, &m.tblPrazosRecebimento, &m.tblContasReceitas,
                       &m.tblContasBancarias, &m.tblContasCaixa, &m.tblTiposDocumentos, &m.tblTiposRecebimento,
                       &m.tblMensagens})
        abrir(*d);
}

void TmovRecebimentos::montarMenus()
{
    mnuPrincipal = new QMenuBar(this);
    mnuPrincipal->setObjectName(QStringLiteral("mnuPrincipal"));
    layoutPrincipal->insertWidget(0, mnuPrincipal);
    const auto item = [this](QMenu *menu, const QString &texto, const char *nome, void (TmovRecebimentos::*h)()) {
        QAction *a = menu->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, h] { runGuarded([this, h] { (this->*h)(); }); });
        return a;
    };
    QMenu *op = mnuPrincipal->addMenu(QStringLiteral("Operações"));
    mnuAberto = item(op, QStringLiteral("Recebimento Aberto"), "Aberto1", &TmovRecebimentos::Aberto1Click);
    mnuProtestado = item(op, QStringLiteral("Recebimento Protestado"), "Protestado1", &TmovRecebimentos::Protestado1Click);
    mnuSuspenso = item(op, QStringLiteral("Recebimento Suspenso"), "Suspenso1", &TmovRecebimentos::Suspenso1Click);
    mnuCancelado = item(op, QStringLiteral("Cancelar Recebimento"), "Baixada1", &TmovRecebimentos::Baixada1Click);

    QMenu *tipo = mnuPrincipal->addMenu(QStringLiteral("Selecionar Tipo"));
    mnuSelecionarReais = item(tipo, QStringLiteral("Reais"), "mnuSelecionarReais", &TmovRecebimentos::mnuSelecionarReaisClick);
    mnuSelecionarPrevistos =
        item(tipo, QStringLiteral("Previstos"), "mnuSelecionarPrevistos", &TmovRecebimentos::mnuSelecionarPrevistosClick);
    for (QAction *a : {mnuSelecionarReais, mnuSelecionarPrevistos}) a->setCheckable(true);
    mnuSelecionarReais->setChecked(true);

    QMenu *sit = mnuPrincipal->addMenu(QStringLiteral("Selecionar Situação"));
    mnuSelecionarTodos = item(sit, QStringLiteral("Todos"), "mnuSelecionarTodos", &TmovRecebimentos::mnuSelecionarTodosClick);
    mnuSelecionarAbertos =
        item(sit, QStringLiteral("Abertos"), "mnuSelecionarAbertos", &TmovRecebimentos::mnuSelecionarAbertosClick);
    mnuSelecionarBaixados =
        item(sit, QStringLiteral("Baixados"), "mnuSelecionarBaixados", &TmovRecebimentos::mnuSelecionarBaixadosClick);
    for (QAction *a : {mnuSelecionarTodos, mnuSelecionarAbertos, mnuSelecionarBaixados}) a->setCheckable(true);
    mnuSelecionarTodos->setChecked(true);

    QMenu *imp = mnuPrincipal->addMenu(QStringLiteral("Impressão"));
    mnuImpRecibo = item(imp, QStringLiteral("Recibo"), "mnuImpRecibo", &TmovRecebimentos::mnuImpReciboClick);
    mnuNotaFiscal = item(imp, QStringLiteral("Nota Fiscal"), "NotaFiscal1", &TmovRecebimentos::NotaFiscal1Click);
    mnuFaturaDuplicata =
        item(imp, QStringLiteral("Fatura/Duplicata"), "FaturaDuplicata1", &TmovRecebimentos::FaturaDuplicata1Click);
    mnuCobrancaParcela = item(imp, QStringLiteral("Cobrança desta parcela"), "Cobranadestaparcela1",
                              &TmovRecebimentos::Cobranadestaparcela1Click);
    mnuCobrancaTodas = item(imp, QStringLiteral("Cobrança de todas as parcelas"), "Cobranadetodasasparcelas1",
                            &TmovRecebimentos::Cobranadetodasasparcelas1Click);
}

void TmovRecebimentos::montarRecebimento()
{
    TdtmOrvanel &m = *dtmOrvanel;
    DataSet *ds = &recebimentos();
    tbsRecebimento = TabSheet1;
    pcClientes->setTabText(0, QStringLiteral("&Recebimento"));
    auto *v = new QVBoxLayout(tbsRecebimento);
    grpRecebimento = new QGroupBox(tbsRecebimento);
    grpRecebimento->setObjectName(QStringLiteral("grpRecebimento"));
    v->addWidget(grpRecebimento);
    auto *vg = new QVBoxLayout(grpRecebimento);

    pnlAceite = new QGroupBox(grpRecebimento);
    pnlAceite->setObjectName(QStringLiteral("pnlAceite"));
    auto *g = new QGridLayout(pnlAceite);
    QWidget *p = pnlAceite;
    edtCliente = pesquisa(p, ds, "ID_CONTA_DEBITO", &m.tblContasDebito, "ID_PLANOCONTA", "TX_TITULO", "edtCliente");
    btnContaDebito = DBLookupCombo::registryButton(p, QStringLiteral("btnContaDebito"));
    edtContaReceita =
        pesquisa(p, ds, "ID_CONTA_RECEITA", &m.tblContasReceitas, "ID_PLANOCONTA", "TX_TITULO_RECEITA", "edtContaReceita");
    RxSpeedButton4 = DBLookupCombo::registryButton(p, QStringLiteral("RxSpeedButton4"));
    edtCentroCusto = pesquisa(p, ds, "ID_CENTROCUSTO", &m.tblCentrosCusto, "ID_CENTROCUSTO", "TX_TITULO", "edtCentroCusto");
    edtDescricao = editor<DBLineEdit>(p, "TX_DESCRICAO", "edtDescricao");
    edtTipoDocumento =
        pesquisa(p, ds, "ID_TIPODOCUMENTO", &m.tblTiposDocumentos, "ID_TIPODOCUMENTO", "TX_DESCRICAO", "edtTipoDocumento");
    edtDocumento = editor<DBLineEdit>(p, "CD_DEBITO", "edtDocumento");
    edtCondicaoRecebimento = pesquisa(p, ds, "ID_FORMA_DEBITO", &m.tblFormasRecebimento, "ID_FORMARECEBIMENTO",
                                      "TX_DESCRICAO", "edtCondicaoRecebimento");
    edtDataLancamento = editor<DBDateEdit>(p, "DT_LANCAMENTO", "edtDataLancamento");
    edtDataLancamento->setReadOnly(true);
    edtDataEmissao = editor<DBDateEdit>(p, "DT_EMISSAO", "edtDataEmissao");
    edtDataVencimento = editor<DBDateEdit>(p, "DT_VENCIMENTO", "edtDataVencimento");
    lblDia = new QLabel(p);
    lblDia->setObjectName(QStringLiteral("lblDia"));
    edtValorDocumento = editor<DBCurrencyEdit>(p, "VL_DOCUMENTO", "edtValorDocumento");
    edtParcela = editor<DBLineEdit>(p, "NR_PARCELA", "edtParcela");
    edtParcelas = editor<DBLineEdit>(p, "NR_PARCELAS", "edtParcelas");
    edtReferencia = editor<DBLineEdit>(p, "TX_REFERENCIA", "edtReferencia");
    edtPercMulta = editor<DBPercentEdit>(p, "PR_BOLETO_MULTA", "edtPercMulta");
    edtValorMulta = editor<DBCurrencyEdit>(p, "VL_BOLETO_MULTA", "edtValorMulta");
    edtPercJuros = editor<DBPercentEdit>(p, "PR_BOLETO_JUROS", "edtPercJuros");
    edtValorJuros = editor<DBCurrencyEdit>(p, "VL_BOLETO_JUROS", "edtValorJuros");
    edtPercDescontoDia = editor<DBPercentEdit>(p, "PR_BOLETO_DESCONTO_DIA", "edtPercDescontoDia");
    edtValorDescontoDia = editor<DBCurrencyEdit>(p, "VL_BOLETO_DESCONTO_DIA", "edtValorDescontoDia");
    edtPercDescontoFixo = editor<DBPercentEdit>(p, "PR_BOLETO_DESCONTO_FIXO", "edtPercDescontoFixo");
    edtValorDescontoFixo = editor<DBCurrencyEdit>(p, "VL_BOLETO_DESCONTO_FIXO", "edtValorDescontoFixo");
    edtTaxaBancaria = editor<DBCurrencyEdit>(p, "VL_BOLETO_TAXA", "edtTaxaBancaria");
    edtProtesto = editor<DBLineEdit>(p, "NR_PROTESTO", "edtProtesto");
    const auto caixa = [p](const char *campoNome, const char *nome, const char *textoCaixa) {
        auto *c = editor<DBCheckBox>(p, campoNome, nome);
        c->setText(QString::fromUtf8(textoCaixa));
        c->setValues(QStringLiteral("S"), QStringLiteral("N"));
        return c;
    };
    chkConferido = caixa("TP_CONFERIDO", "chkConferido", "Conferido");
    chkContabilizar = caixa("TP_CONTABILIZAR", "chkContabilizar", "Contabilizar");
    chkCusto = caixa("TP_CUSTO", "chkCusto", "Custo");
    chkNotaFiscal = caixa("TP_NOTAFISCAL", "chkNotaFiscal", "Nota Fiscal");
    chkCobranca = caixa("TP_COBRANCA", "chkCobranca", "Cobrança");
    chkPrevisao = caixa("TP_PREVISAO", "chkPrevisao", "Previsão");
    btnParcelas = new QPushButton(QStringLiteral("Parcelas"), p);
    btnParcelas->setObjectName(QStringLiteral("btnParcelas"));
    btnApropriacao = new QPushButton(QStringLiteral("Apropriação de Custos"), p);
    btnApropriacao->setObjectName(QStringLiteral("btnApropriacao"));

    int l = 0;
    g->addWidget(rotulo(QStringLiteral("Cliente"), p), l, 0);
    g->addWidget(edtCliente, l, 1, 1, 4);
    g->addWidget(btnContaDebito, l, 5);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Descrição da Receita"), p), l, 0);
    g->addWidget(edtContaReceita, l, 1, 1, 4);
    g->addWidget(RxSpeedButton4, l, 5);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Centro de Custo"), p), l, 0);
    g->addWidget(edtCentroCusto, l, 1, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Descrição"), p), l, 3);
    g->addWidget(edtDescricao, l, 4, 1, 2);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Tipo de Documento"), p), l, 0);
    g->addWidget(edtTipoDocumento, l, 1);
    g->addWidget(rotulo(QStringLiteral("Documento"), p), l, 2);
    g->addWidget(edtDocumento, l, 3);
    g->addWidget(rotulo(QStringLiteral("Condição de Recebimento"), p), l, 4);
    g->addWidget(edtCondicaoRecebimento, l, 5);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Data Lançamento"), p), l, 0);
    g->addWidget(edtDataLancamento, l, 1);
    g->addWidget(rotulo(QStringLiteral("Data Emissão"), p), l, 2);
    g->addWidget(edtDataEmissao, l, 3);
    g->addWidget(rotulo(QStringLiteral("Data Vencimento"), p), l, 4);
    auto *venc = new QHBoxLayout;
    venc->addWidget(edtDataVencimento);
    venc->addWidget(rotulo(QStringLiteral("Dia"), p));
    venc->addWidget(lblDia);
    g->addLayout(venc, l, 5);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Valor Documento"), p), l, 0);
    g->addWidget(edtValorDocumento, l, 1);
    g->addWidget(rotulo(QStringLiteral("Nº Parc."), p), l, 2);
    g->addWidget(edtParcela, l, 3);
    g->addWidget(rotulo(QStringLiteral("Qtd.Parc"), p), l, 4);
    g->addWidget(edtParcelas, l, 5);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Vlr.Multa"), p), l, 0);
    g->addWidget(edtPercMulta, l, 1);
    g->addWidget(edtValorMulta, l, 2);
    g->addWidget(rotulo(QStringLiteral("Vlr.Juros Mora/Dia"), p), l, 3);
    g->addWidget(edtPercJuros, l, 4);
    g->addWidget(edtValorJuros, l, 5);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Desc/Dia Antecip."), p), l, 0);
    g->addWidget(edtPercDescontoDia, l, 1);
    g->addWidget(edtValorDescontoDia, l, 2);
    g->addWidget(rotulo(QStringLiteral("Desconto Fixo"), p), l, 3);
    g->addWidget(edtPercDescontoFixo, l, 4);
    g->addWidget(edtValorDescontoFixo, l, 5);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Tx.Banc."), p), l, 0);
    g->addWidget(edtTaxaBancaria, l, 1);
    g->addWidget(rotulo(QStringLiteral("Dias Protesto"), p), l, 2);
    g->addWidget(edtProtesto, l, 3);
    g->addWidget(rotulo(QStringLiteral("Referência"), p), l, 4);
    g->addWidget(edtReferencia, l, 5);
    ++l;
    auto *caixas = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(chkConferido), static_cast<QWidget *>(chkContabilizar),
                       static_cast<QWidget *>(chkCusto), static_cast<QWidget *>(chkNotaFiscal),
                       static_cast<QWidget *>(chkCobranca), static_cast<QWidget *>(chkPrevisao),
                       static_cast<QWidget *>(btnParcelas), static_cast<QWidget *>(btnApropriacao)})
        caixas->addWidget(w);
    g->addLayout(caixas, l, 0, 1, 6);
    vg->addWidget(pnlAceite);

    pnlBaixa = new QGroupBox(QStringLiteral("Baixa"), grpRecebimento);
    pnlBaixa->setObjectName(QStringLiteral("pnlBaixa"));
    auto *b = new QGridLayout(pnlBaixa);
    p = pnlBaixa;
    edtContaCorrente =
        pesquisa(p, ds, "ID_CONTA_CREDITO", &m.tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO", "edtContaCorrente");
    edtFormaRecebimento = pesquisa(p, ds, "ID_FORMA_CREDITO", &m.tblFormasRecebimento, "ID_FORMARECEBIMENTO",
                                   "TX_DESCRICAO", "edtFormaRecebimento");
    edtDocumentoBaixa = editor<DBLineEdit>(p, "CD_CREDITO", "edtDocumentoBaixa");
    edtDataRecebimento = editor<DBDateEdit>(p, "DT_RECEBIMENTO", "edtDataRecebimento");
    edtDataCredito = editor<DBDateEdit>(p, "DT_CREDITO", "edtDataCredito");
    edtValorMultaBaixa = editor<DBCurrencyEdit>(p, "VL_MULTA", "edtValorMultaBaixa");
    edtValorJurosBaixa = editor<DBCurrencyEdit>(p, "VL_JUROS", "edtValorJurosBaixa");
    edtValorDesconto = editor<DBCurrencyEdit>(p, "VL_DESCONTO", "edtValorDesconto");
    edtValorRecebido = editor<DBCurrencyEdit>(p, "VL_RECEBIMENTO", "edtValorRecebido");
    cmbSituacao = editor<DBComboBox>(p, "TP_SITUACAO", "cmbSituacao");
    cmbSituacao->setItems({QStringLiteral("Aberto\tA"), QStringLiteral("Cancelado\tX"), QStringLiteral("Baixado\tB"),
                           QStringLiteral("Protestado\tP"), QStringLiteral("Suspenso\tS")});
    cmbSituacao->setReadOnly(true);
    edtTipoRecebimento = pesquisa(p, ds, "ID_TIPORECEBIMENTO", &m.tblTiposRecebimento, "ID_TIPORECEBIMENTO",
                                  "TX_DESCRICAO", "edtTipoRecebimento");
    btnBaixaDataAtual = new QPushButton(QStringLiteral("Baixa na Data Atual"), p);
    btnBaixaDataAtual->setObjectName(QStringLiteral("btnBaixaDataAtual"));
    btnBaixaVencimento = new QPushButton(QStringLiteral("Baixa no Vencimento"), p);
    btnBaixaVencimento->setObjectName(QStringLiteral("btnBaixaVencimento"));
    l = 0;
    b->addWidget(rotulo(QStringLiteral("Conta Corrente"), p), l, 0);
    b->addWidget(edtContaCorrente, l, 1, 1, 2);
    b->addWidget(rotulo(QStringLiteral("Forma de Recebimento"), p), l, 3);
    b->addWidget(edtFormaRecebimento, l, 4);
    b->addWidget(rotulo(QStringLiteral("Documento "), p), l, 5);
    b->addWidget(edtDocumentoBaixa, l, 6);
    ++l;
    b->addWidget(rotulo(QStringLiteral("Data Recebimento"), p), l, 0);
    b->addWidget(edtDataRecebimento, l, 1);
    b->addWidget(rotulo(QStringLiteral("Data Crédito"), p), l, 2);
    b->addWidget(edtDataCredito, l, 3);
    b->addWidget(rotulo(QStringLiteral("Situação"), p), l, 4);
    b->addWidget(cmbSituacao, l, 5, 1, 2);
    ++l;
    b->addWidget(rotulo(QStringLiteral("Valor Multa"), p), l, 0);
    b->addWidget(edtValorMultaBaixa, l, 1);
    b->addWidget(rotulo(QStringLiteral("Valor Juros"), p), l, 2);
    b->addWidget(edtValorJurosBaixa, l, 3);
    b->addWidget(rotulo(QStringLiteral("Valor Desc."), p), l, 4);
    b->addWidget(edtValorDesconto, l, 5);
    ++l;
    b->addWidget(rotulo(QStringLiteral("Valor Recebido"), p), l, 0);
    b->addWidget(edtValorRecebido, l, 1);
    b->addWidget(rotulo(QStringLiteral("Informação do Tipo de Recebimento"), p), l, 2);
    b->addWidget(edtTipoRecebimento, l, 3, 1, 2);
    b->addWidget(btnBaixaDataAtual, l, 5);
    b->addWidget(btnBaixaVencimento, l, 6);
    vg->addWidget(pnlBaixa);
    v->addStretch(1);

    for (DBLookupCombo *e : {edtCliente, edtContaReceita, edtCentroCusto, edtTipoDocumento, edtCondicaoRecebimento,
                             edtContaCorrente, edtFormaRecebimento, edtTipoRecebimento})
        estreitar(e);

    const auto ao = [this](auto *w, void (TmovRecebimentos::*h)()) {
        connect(w, &std::remove_pointer_t<decltype(w)>::exited, this, [this, h] { runGuarded([this, h] { (this->*h)(); }); });
    };
    ao(edtCondicaoRecebimento, &TmovRecebimentos::edtCondicaoRecebimentoExit);
    ao(edtDataEmissao, &TmovRecebimentos::edtValorDocumentoExit);
    ao(edtDataLancamento, &TmovRecebimentos::edtValorDocumentoExit);
    ao(edtValorDocumento, &TmovRecebimentos::edtValorDocumentoExit);
    ao(edtFormaRecebimento, &TmovRecebimentos::edtFormaRecebimentoExit);
    ao(edtContaReceita, &TmovRecebimentos::edtContaReceitaExit);
    ao(edtCentroCusto, &TmovRecebimentos::edtCentroCustoExit);
    ao(edtDocumento, &TmovRecebimentos::edtDocumentoExit);
    const std::tuple<DBPercentEdit *, const char *, const char *> percentuais[] = {
        {edtPercMulta, "PR_BOLETO_MULTA", "VL_BOLETO_MULTA"},
        {edtPercJuros, "PR_BOLETO_JUROS", "VL_BOLETO_JUROS"},
        {edtPercDescontoDia, "PR_BOLETO_DESCONTO_DIA", "VL_BOLETO_DESCONTO_DIA"},
        {edtPercDescontoFixo, "PR_BOLETO_DESCONTO_FIXO", "VL_BOLETO_DESCONTO_FIXO"}};
    for (const auto &[e, pr, vl] : percentuais)
        connect(e, &DBLineEdit::exited, this, [this, pr = pr, vl = vl] { runGuarded([this, pr, vl] { edtPercentualExit(pr, vl); }); });

    const auto clique = [this](QAbstractButton *w, void (TmovRecebimentos::*h)()) {
        connect(w, &QAbstractButton::clicked, this, [this, h] { runGuarded([this, h] { (this->*h)(); }); });
    };
    clique(btnBaixaDataAtual, &TmovRecebimentos::btnBaixaDataAtualClick);
    clique(btnBaixaVencimento, &TmovRecebimentos::btnBaixaVencimentoClick);
    clique(btnParcelas, &TmovRecebimentos::btnLancarPagamentosClick);
    clique(btnContaDebito, &TmovRecebimentos::btnContaDebitoClick);
    clique(RxSpeedButton4, &TmovRecebimentos::RxSpeedButton4Click);
}

void TmovRecebimentos::montarDetalhes()
{
    TdtmOrvanel &m = *dtmOrvanel;
    DataSet *ds = &recebimentos();
    abrir(m.tblAlineas);
    QWidget *p = tbsDetalhes;
    auto *g = new QGridLayout(p);
    memMensagens = editor<DBMemo>(p, "TL_MENSAGENS", "memMensagens");
    memObservacao = editor<DBMemo>(p, "TL_OBSERVACAO", "memObservacao");
    memInstrucoes = editor<DBMemo>(p, "TL_INSTRUCOES", "memInstrucoes");
    g->addWidget(rotulo(QStringLiteral("Mensagens do Boleto"), p), 0, 0);
    g->addWidget(rotulo(QStringLiteral("Observação"), p), 0, 1);
    g->addWidget(rotulo(QStringLiteral("Instruções do Boleto"), p), 0, 2);
    g->addWidget(memMensagens, 1, 0);
    g->addWidget(memObservacao, 1, 1);
    g->addWidget(memInstrucoes, 1, 2);

    auto *cheque = new QGroupBox(QStringLiteral(" Cheque "), p);
    cheque->setObjectName(QStringLiteral("grpCheque"));
    auto *c = new QGridLayout(cheque);
    QWidget *q = cheque;
    edtBanco = editor<DBLineEdit>(q, "TX_BANCO", "edtBanco");
    edtAgencia = editor<DBLineEdit>(q, "TX_AGENCIA", "edtAgencia");
    edtConta = editor<DBLineEdit>(q, "TX_CONTA", "edtConta");
    edtCheque = editor<DBLineEdit>(q, "TX_CHEQUE", "edtCheque");
    edtEmitente = editor<DBLineEdit>(q, "TX_EMITENTE", "edtEmitente");
    edtDocumentoEmitente = editor<DBLineEdit>(q, "TX_DOCUMENTO", "edtDocumentoEmitente");
    edtValorCheque = editor<DBCurrencyEdit>(q, "VL_DOCUMENTO", "edtValorCheque");
    edtVencimentoCheque = editor<DBDateEdit>(q, "DT_VENCIMENTO", "edtVencimentoCheque");
    edtRecebimentoCheque = editor<DBDateEdit>(q, "DT_RECEBIMENTO", "edtRecebimentoCheque");
    edtDevolucao = editor<DBDateEdit>(q, "DT_DEVOLUCAO", "edtDevolucao");
    edtCompensacao = editor<DBDateEdit>(q, "DT_VENCIMENTO", "edtCompensacao");
    edtAlinea1 = pesquisa(q, ds, "ID_ALINEA_1", &m.tblAlineas, "ID_ALINEA", "TX_DESCRICAO", "edtAlinea1");
    edtAlinea2 = pesquisa(q, ds, "ID_ALINEA_2", &m.tblAlineas, "ID_ALINEA", "TX_DESCRICAO", "edtAlinea2");
    edtChequeObservacao = editor<DBLineEdit>(q, "TX_CHEQUE_OBSERVACAO", "edtChequeObservacao");
    edtLeituraCheque = linha(q, "edtLeituraCheque");
    edtLeituraCheque->hide();
    edtLeituraCheque->installEventFilter(this);
    int l = 0;
    c->addWidget(rotulo(QStringLiteral("Banco"), q), l, 0);
    c->addWidget(edtBanco, l, 1);
    c->addWidget(rotulo(QStringLiteral("Ag"), q), l, 2);
    c->addWidget(edtAgencia, l, 3);
    c->addWidget(rotulo(QStringLiteral("Conta"), q), l, 4);
    c->addWidget(edtConta, l, 5);
    c->addWidget(rotulo(QStringLiteral("Cheque"), q), l, 6);
    c->addWidget(edtCheque, l, 7);
    ++l;
    c->addWidget(edtLeituraCheque, l, 0, 1, 8);
    ++l;
    c->addWidget(rotulo(QStringLiteral("Emitente"), q), l, 0);
    c->addWidget(edtEmitente, l, 1, 1, 3);
    c->addWidget(rotulo(QStringLiteral("Documento Emitente"), q), l, 4);
    c->addWidget(edtDocumentoEmitente, l, 5);
    c->addWidget(rotulo(QStringLiteral("Valor"), q), l, 6);
    c->addWidget(edtValorCheque, l, 7);
    ++l;
    c->addWidget(rotulo(QStringLiteral("Data Vencimento"), q), l, 0);
    c->addWidget(edtVencimentoCheque, l, 1);
    c->addWidget(rotulo(QStringLiteral("Data Recebimento"), q), l, 2);
    c->addWidget(edtRecebimentoCheque, l, 3);
    c->addWidget(rotulo(QStringLiteral("Data Devolução"), q), l, 4);
    c->addWidget(edtDevolucao, l, 5);
    c->addWidget(rotulo(QStringLiteral("Data Compensação"), q), l, 6);
    c->addWidget(edtCompensacao, l, 7);
    ++l;
    c->addWidget(rotulo(QStringLiteral("1a Dev."), q), l, 0);
    c->addWidget(edtAlinea1, l, 1, 1, 3);
    c->addWidget(rotulo(QStringLiteral("2a Dev."), q), l, 4);
    c->addWidget(edtAlinea2, l, 5, 1, 3);
    ++l;
    c->addWidget(rotulo(QStringLiteral("Observação"), q), l, 0);
    c->addWidget(edtChequeObservacao, l, 1, 1, 7);
    g->addWidget(cheque, 2, 0, 1, 3);

    auto *nfe = new QGroupBox(QStringLiteral(" Nota Fiscal Eletrônica "), p);
    nfe->setObjectName(QStringLiteral("grpNfe"));
    auto *n = new QHBoxLayout(nfe);
    edtNfeEmissao = editor<DBDateEdit>(nfe, "DT_NFE_EMISSAO", "edtNfeEmissao");
    edtNfeNumero = editor<DBLineEdit>(nfe, "CD_NFE_NUMERO", "edtNfeNumero");
    edtNfeProtocolo = editor<DBLineEdit>(nfe, "CD_NFE_PROTOCOLO", "edtNfeProtocolo");
    n->addWidget(rotulo(QStringLiteral("Data de Emissão"), nfe));
    n->addWidget(edtNfeEmissao);
    n->addWidget(rotulo(QStringLiteral("Nº NFe"), nfe));
    n->addWidget(edtNfeNumero);
    n->addWidget(rotulo(QStringLiteral("Nº Protocolo"), nfe));
    n->addWidget(edtNfeProtocolo);
    g->addWidget(nfe, 3, 0, 1, 3);

    edtPagamento = editor<DBLineEdit>(p, "ID_PAGAMENTO", "edtPagamento");
    edtPagamento->setReadOnly(true);
    auto *pg = new QHBoxLayout;
    pg->addWidget(rotulo(QStringLiteral("Recebimento utilizado no Pagamento No. "), p));
    pg->addWidget(edtPagamento);
    g->addLayout(pg, 4, 0, 1, 3);

    connect(edtBanco, &QLineEdit::textEdited, this, [this] { runGuarded([this] { edtBancoChange(); }); });
    for (DBLookupCombo *a : {edtAlinea1, edtAlinea2})
        connect(a, &DBLookupCombo::exited, this, [this] { runGuarded([this] { edtContaReceitaExit(); }); });
    habilitarDetalhes();
}

void TmovRecebimentos::montarCheques()
{
    TdtmOrvanel &m = *dtmOrvanel;
    QWidget *p = tbsCheques;
    auto *v = new QVBoxLayout(p);
    auto *g = new QGridLayout;
    edtChqCliente = pesquisa(p, nullptr, "", &m.tblContasDebito, "ID_PLANOCONTA", "TX_TITULO", "edtChqCliente");
    edtChqValor = linha(p, "edtChqValor");
    edtChqBanco = linha(p, "edtChqBanco");
    edtChqAgencia = linha(p, "edtChqAgencia");
    edtChqCheque = linha(p, "edtChqCheque");
    edtChqConta = linha(p, "edtChqConta");
    edtChqNome = linha(p, "edtChqNome");
    edtChqDocumento = linha(p, "edtChqDocumento");
    edtChqInicial = linha(p, "edtChqInicial");
    edtChqFinal = linha(p, "edtChqFinal");
    SpeedButton3 = new QPushButton(QStringLiteral("&Selecionar"), p);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    const std::pair<const char *, QWidget *> campos[] = {
        {"Cliente", edtChqCliente}, {"Valor", edtChqValor},   {"Banco", edtChqBanco},
        {"Agência", edtChqAgencia}, {"Cheque", edtChqCheque}, {"Conta", edtChqConta},
        {"Nome", edtChqNome},       {"Documento Emitente", edtChqDocumento},
        {"Vencimento", edtChqInicial}, {"até", edtChqFinal}};
    int i = 0;
    for (const auto &[r, w] : campos) {
        g->addWidget(rotulo(QString::fromUtf8(r), p), i / 4, (i % 4) * 2);
        g->addWidget(w, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    g->addWidget(SpeedButton3, 3, 7);
    v->addLayout(g);
    grdCheques = new DBGrid(p);
    grdCheques->setObjectName(QStringLiteral("grdCheques"));
    grdCheques->setReadOnly(true);
    grdCheques->setRowSelect(true);
    grdCheques->setDataSource(&recebimentos());
    grdCheques->setColumns({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("TX_BANCO"), QStringLiteral("TX_AGENCIA"),
                            QStringLiteral("TX_CONTA"), QStringLiteral("TX_CHEQUE"), QStringLiteral("TX_EMITENTE"),
                            QStringLiteral("VL_DOCUMENTO")},
                           {QStringLiteral("Vencimento"), QStringLiteral("Banco"), QStringLiteral("Agência"),
                            QStringLiteral("Conta"), QStringLiteral("Cheque"), QStringLiteral("Emitente"),
                            QStringLiteral("Valor")});
    v->addWidget(grdCheques, 1);
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { runGuarded([this] { SpeedButton3Click(); }); });
    connect(grdCheques, &QAbstractItemView::doubleClicked, this,
            [this] { runGuarded([this] { grdProcurarDblClick(); }); });
}

void TmovRecebimentos::montarBaixarVarios()
{
    TdtmOrvanel &m = *dtmOrvanel;
    QWidget *p = tbsBaixarVarios;
    auto *v = new QVBoxLayout(p);
    auto *g = new QGridLayout;
    edtBxInicial = linha(p, "edtBxInicial");
    edtBxFinal = linha(p, "edtBxFinal");
    chkBxTodos = new QCheckBox(QStringLiteral("Todos"), p);
    chkBxTodos->setObjectName(QStringLiteral("chkBxTodos"));
    edtBxCliente = pesquisa(p, nullptr, "", &m.tblContasDebito, "ID_PLANOCONTA", "TX_TITULO", "edtBxCliente");
    edtBxCondicao =
        pesquisa(p, nullptr, "", &m.tblFormasRecebimento, "ID_FORMARECEBIMENTO", "TX_DESCRICAO", "edtBxCondicao");
    edtBxCentroCusto = pesquisa(p, nullptr, "", &m.tblCentrosCusto, "ID_CENTROCUSTO", "TX_TITULO", "edtBxCentroCusto");
    edtBxDocumento = linha(p, "edtBxDocumento");
    btnFiltrar = new QPushButton(QStringLiteral("&Selecionar"), p);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnTodos = new QPushButton(QStringLiteral("&Todos Abertos"), p);
    btnTodos->setObjectName(QStringLiteral("btnTodos"));
    g->addWidget(rotulo(QStringLiteral("Vencimento"), p), 0, 0);
    g->addWidget(edtBxInicial, 0, 1);
    g->addWidget(rotulo(QStringLiteral("até"), p), 0, 2);
    g->addWidget(edtBxFinal, 0, 3);
    g->addWidget(rotulo(QStringLiteral("Cliente"), p), 1, 0);
    g->addWidget(edtBxCliente, 1, 1, 1, 2);
    g->addWidget(chkBxTodos, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Condição de Recebimento"), p), 2, 0);
    g->addWidget(edtBxCondicao, 2, 1);
    g->addWidget(rotulo(QStringLiteral("Centro de Custo"), p), 2, 2);
    g->addWidget(edtBxCentroCusto, 2, 3);
    g->addWidget(rotulo(QStringLiteral("Documento"), p), 3, 0);
    g->addWidget(edtBxDocumento, 3, 1);
    g->addWidget(btnFiltrar, 3, 2);
    g->addWidget(btnTodos, 3, 3);
    v->addLayout(g);

    auto *info = new QGroupBox(QStringLiteral(" Informações para a Baixa "), p);
    auto *ib = new QGridLayout(info);
    edtBxData = linha(info, "edtBxData");
    edtBxConta = pesquisa(info, nullptr, "", &m.tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO", "edtBxConta");
    edtBxForma = pesquisa(info, nullptr, "", &m.tblFormasRecebimento, "ID_FORMARECEBIMENTO", "TX_DESCRICAO", "edtBxForma");
    edtBxTipo = pesquisa(info, nullptr, "", &m.tblTiposRecebimento, "ID_TIPORECEBIMENTO", "TX_DESCRICAO", "edtBxTipo");
    btnBaixarTodos = new QPushButton(QStringLiteral("&Baixar Todos"), info);
    btnBaixarTodos->setObjectName(QStringLiteral("btnBaixarTodos"));
    ib->addWidget(rotulo(QStringLiteral("Data Recebimento"), info), 0, 0);
    ib->addWidget(edtBxData, 0, 1);
    ib->addWidget(rotulo(QStringLiteral("Conta Corrente"), info), 0, 2);
    ib->addWidget(edtBxConta, 0, 3);
    ib->addWidget(rotulo(QStringLiteral("Forma de Recebimento"), info), 1, 0);
    ib->addWidget(edtBxForma, 1, 1);
    ib->addWidget(rotulo(QStringLiteral("Tipo de Recebimento"), info), 1, 2);
    ib->addWidget(edtBxTipo, 1, 3);
    ib->addWidget(btnBaixarTodos, 1, 4);
    v->addWidget(info);

    grdRecebimentos = new DBGrid(p);
    grdRecebimentos->setObjectName(QStringLiteral("grdRecebimentos"));
    grdRecebimentos->setReadOnly(true);
    grdRecebimentos->setRowSelect(true);
    grdRecebimentos->setDataSource(&recebimentos());
    grdRecebimentos->setColumns({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_CREDITO"),
                                 QStringLiteral("TX_CLIENTE"), QStringLiteral("VL_DOCUMENTO"),
                                 QStringLiteral("DT_RECEBIMENTO"), QStringLiteral("VL_RECEBIMENTO"),
                                 QStringLiteral("TX_TIPORECEBIMENTO")},
                                {QStringLiteral("Vencimento"), QStringLiteral("Documento"), QStringLiteral("Cliente"),
                                 QStringLiteral("Vlr.Documento"), QStringLiteral("Dt.Recebimento"),
                                 QStringLiteral("Vl.Recebimento"), QStringLiteral("Tipo Recebimento")});
    v->addWidget(grdRecebimentos, 1);
    auto *tot = new QHBoxLayout;
    lblBxTotal = new QLabel(p);
    lblBxReceber = new QLabel(p);
    lblBxRecebido = new QLabel(p);
    for (auto [r, w] : {std::pair{"Valor Total", lblBxTotal}, std::pair{"Valor a Receber", lblBxReceber},
                        std::pair{"Valor Recebido", lblBxRecebido}}) {
        tot->addWidget(rotulo(QString::fromUtf8(r), p));
        tot->addWidget(w);
    }
    v->addLayout(tot);

    connect(btnFiltrar, &QPushButton::clicked, this, [this] { runGuarded([this] { btnFiltrarClick(); }); });
    connect(btnTodos, &QPushButton::clicked, this, [this] { runGuarded([this] { btnTodosClick(); }); });
    connect(btnBaixarTodos, &QPushButton::clicked, this, [this] { runGuarded([this] { btnBaixarTodosClick(); }); });
    connect(grdRecebimentos, &QAbstractItemView::doubleClicked, this,
            [this] { runGuarded([this] { grdRecebimentosDblClick(true); }); });
    connect(chkBxTodos, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) edtBxCliente->clear();
        else if (recebimentos().isActive() && !recebimentos().isEmpty())
            edtBxCliente->setValue(campo(recebimentos(), "ID_CONTA_DEBITO").value());
    });
    connect(edtBxCliente, &DBLookupCombo::valueChanged, this, [this] {
        if (!edtBxCliente->value().isNull()) chkBxTodos->setChecked(false);
    });
    if (m_totaisMostrados) mostrarTotais();
}

// The search page is the record editor's own (its grid stays there); the
// page goes last and takes its caption as the window opens.
void TmovRecebimentos::prepararSelecionar()
{
    pcClientes->setTabText(pcClientes->indexOf(TabSheet2), QStringLiteral("Selecionar"));
    edtProcurar->hide();
    grdProcurar->setColumns({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("TX_CLIENTE"), QStringLiteral("TX_DESCRICAO"),
                             QStringLiteral("CD_DEBITO"), QStringLiteral("VL_DOCUMENTO"), QStringLiteral("DT_RECEBIMENTO"),
                             QStringLiteral("VL_RECEBIMENTO")},
                            {QStringLiteral("Vencimento"), QStringLiteral("Cliente"), QStringLiteral("Descrição"),
                             QStringLiteral("Documento"), QStringLiteral("Vlr.Documento"), QStringLiteral("Recebimento"),
                             QStringLiteral("Vlr.Recebido")});
    // the search page is the last one
    pcClientes->removeTab(pcClientes->indexOf(TabSheet2));
    pcClientes->addTab(TabSheet2, QStringLiteral("Selecionar"));
    connect(grdProcurar, &QAbstractItemView::doubleClicked, this,
            [this] { runGuarded([this] { grdProcurarDblClick(); }); });
    // the page's own lists are read while it is shown
    connect(pcClientes, &QTabWidget::currentChanged, this, [this] {
        if (pcClientes->currentWidget() == tbsSelecionar) {
            garantirSelecionar();
            abrir(tblSelecionarCliente);
            abrir(tblSelecionarCentroCusto);
            for (DBLookupCombo *e : {edtSelCliente, edtSelCentroCusto, edtSelContaCorrente}) e->clear();
        } else {
            tblSelecionarCliente.close();
            tblSelecionarCentroCusto.close();
        }
    });
}

void TmovRecebimentos::montarSelecionar()
{
    TdtmOrvanel &m = *dtmOrvanel;
    auto *v = qobject_cast<QVBoxLayout *>(TabSheet2->layout());
    QWidget *p = TabSheet2;
    auto *g = new QGridLayout;
    edtSelCliente = pesquisa(p, nullptr, "", &tblSelecionarCliente, "ID_PLANOCONTA", "TX_TITULO", "edtSelCliente");
    edtSelCentroCusto =
        pesquisa(p, nullptr, "", &tblSelecionarCentroCusto, "ID_CENTROCUSTO", "TX_TITULO", "edtSelCentroCusto");
    edtSelContaCorrente =
        pesquisa(p, nullptr, "", &m.tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO", "edtSelContaCorrente");
    edtSelValor = linha(p, "edtSelValor");
    edtSelDocAceite = linha(p, "edtSelDocAceite");
    edtSelDocBaixa = linha(p, "edtSelDocBaixa");
    edtSelLancamento = linha(p, "edtSelLancamento");
    edtSelInicial = linha(p, "edtSelInicial");
    edtSelFinal = linha(p, "edtSelFinal");
    cmbSelReferencia = new QComboBox(p);
    cmbSelReferencia->setObjectName(QStringLiteral("cmbSelReferencia"));
    cmbSelReferencia->addItems({QStringLiteral("Vencimento"), QStringLiteral("Recebimento"), QStringLiteral("Emissão"),
                                QStringLiteral("Lançamento")});
    cmbSelFormato = new QComboBox(p);
    cmbSelFormato->setObjectName(QStringLiteral("cmbSelFormato"));
    cmbSelFormato->addItems({QStringLiteral("Todos os Recebimentos"), QStringLiteral("Recebimentos em Aberto"),
                             QStringLiteral("Recebimentos em Atraso"), QStringLiteral("Recebimentos Realizados")});
    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), p);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionarImprimir = new QPushButton(QStringLiteral("&Imprimir"), p);
    btnSelecionarImprimir->setObjectName(QStringLiteral("btnSelecionarImprimir"));
    const std::pair<const char *, QWidget *> campos[] = {
        {"Cliente", edtSelCliente},       {"Centro de Custo", edtSelCentroCusto},
        {"Conta Corrente", edtSelContaCorrente}, {"Valor", edtSelValor},
        {"Doc.Aceite", edtSelDocAceite},  {"Doc.Baixa", edtSelDocBaixa},
        {"Lançamento", edtSelLancamento}, {"Referência", cmbSelReferencia},
        {"Período", edtSelInicial},       {"até", edtSelFinal},
        {"Formato", cmbSelFormato}};
    int i = 0;
    for (const auto &[r, w] : campos) {
        g->addWidget(rotulo(QString::fromUtf8(r), p), i / 3, (i % 3) * 2);
        g->addWidget(w, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    g->addWidget(btnSelecionar, 4, 0);
    g->addWidget(btnSelecionarImprimir, 4, 1);
    v->insertLayout(0, g);
    auto *tot = new QHBoxLayout;
    lblSelTotal = new QLabel(p);
    lblSelReceber = new QLabel(p);
    lblSelRecebido = new QLabel(p);
    for (auto [r, w] : {std::pair{"Valor Total", lblSelTotal}, std::pair{"Valor a Receber", lblSelReceber},
                        std::pair{"Valor Recebido", lblSelRecebido}}) {
        tot->addWidget(rotulo(QString::fromUtf8(r), p));
        tot->addWidget(w);
    }
    v->addLayout(tot);

    connect(btnSelecionar, &QPushButton::clicked, this, [this] { runGuarded([this] { btnSelecionarClick(); }); });
    connect(btnSelecionarImprimir, &QPushButton::clicked, this,
            [this] { runGuarded([this] { btnSelecionarImprimirClick(); }); });
    if (m_totaisMostrados) mostrarTotais();
}

void TmovRecebimentos::garantirDetalhes() { if (m_detalhes) m_detalhes->ensure(); }
void TmovRecebimentos::garantirCheques() { if (m_cheques) m_cheques->ensure(); }
void TmovRecebimentos::garantirBaixarVarios() { if (m_baixarVarios) m_baixarVarios->ensure(); }
void TmovRecebimentos::garantirSelecionar() { if (m_selecionar) m_selecionar->ensure(); }
bool TmovRecebimentos::detalhesMontada() const { return m_detalhes && m_detalhes->built(); }
bool TmovRecebimentos::chequesMontada() const { return m_cheques && m_cheques->built(); }
bool TmovRecebimentos::baixarVariosMontada() const { return m_baixarVarios && m_baixarVarios->built(); }
bool TmovRecebimentos::selecionarMontada() const { return m_selecionar && m_selecionar->built(); }

// ---- novos cadastros pelas pesquisas ----------------------------------------------------------

namespace {
QString perguntaCadastro(const QString &prefixo, const QString &nome, const QString &sufixo)
{
    return prefixo + nome + sufixo + QLatin1Char('\r') + QStringLiteral("Deseja cadastrá-lo automaticamente?");
}
}

void TmovRecebimentos::ligarNovosCadastros()
{
    TdtmOrvanel &m = *dtmOrvanel;
    edtCliente->onNotInList = [this](const QString &nome) { return novoCliente(nome); };
    edtTipoDocumento->onNotInList = [this, &m](const QString &nome) {
        return novoCodigo(m.tblTiposDocumentos, QStringLiteral("O Tipo de Documento \""),
                          QStringLiteral("\" não está cadastrado."), nome);
    };
    for (DBLookupCombo *e : {edtCondicaoRecebimento, edtFormaRecebimento})
        e->onNotInList = [this, &m](const QString &nome) {
            return novoCodigo(m.tblFormasRecebimento, QStringLiteral("A Forma de Recebimento \""),
                              QStringLiteral("\" não está cadastrada."), nome);
        };
    edtTipoRecebimento->onNotInList = [this, &m](const QString &nome) {
        return novoCodigo(m.tblTiposRecebimento, QStringLiteral("O Tipo de Recebimento \""),
                          QStringLiteral("\" não está cadastrado."), nome);
    };
}

bool TmovRecebimentos::novoCliente(const QString &nome)
{
    if (nome.trimmed().isEmpty()) return false;
    if (!DBLookupCombo::confirmAdding(perguntaCadastro(QStringLiteral("O Cliente \""), nome, QStringLiteral("\" não está cadastrado.")))) {
        edtCliente->setFocus();
        return false;
    }
    TdtmOrvanel &m = *dtmOrvanel;
    Cursor::setBusy();
    m.ContextoEdicao = QStringLiteral("C");
    DataSet &c = m.tblClientes;
    bool ok = abrir(c) && c.append();
    if (ok) {
        campo(c, "TX_NOME").setAsString(nome);
        ok = c.post();
        if (!ok && c.isEditing()) c.cancel();
    }
    if (ok) {
        DataSet &t = recebimentos();
        if (t.isEditing() || t.edit()) campo(t, "ID_CONTA_DEBITO").setValue(campo(c, "ID_PLANOCONTA").value());
        m.tblContasDebito.refresh();
    }
    Cursor::setNormal();
    return ok;
}

bool TmovRecebimentos::novoCodigo(DataSet &tabela, const QString &prefixo, const QString &sufixo, const QString &nome)
{
    if (nome.trimmed().isEmpty()) return false;
    if (!DBLookupCombo::confirmAdding(perguntaCadastro(prefixo, nome, sufixo))) Abort();
    tabela.setFiltered(false);
    if (!abrir(tabela) || !tabela.append()) return false;
    campo(tabela, "TX_DESCRICAO").setAsString(nome);
    if (Field *s = tabela.findField(QStringLiteral("TP_SITUACAO")); s && s->isNull()) s->setAsString(QStringLiteral("A"));
    if (!tabela.post()) {
        if (tabela.isEditing()) tabela.cancel();
        return false;
    }
    return true;
}

// ---- estado --------------------------------------------------------------------------------

void TmovRecebimentos::habilitarEdicao(bool ativa)
{
    m_edicaoAtiva = ativa;
    grpRecebimento->setEnabled(ativa);
    pnlAceite->setEnabled(ativa && temAcesso("02.02.21.05"));
    pnlBaixa->setEnabled(ativa && temAcesso("02.02.21.06"));
    habilitarDetalhes();
}

// "Detalhes" follows the edit as it stands, also when it is built later.
void TmovRecebimentos::habilitarDetalhes()
{
    if (!detalhesMontada()) return;
    for (int i = 0; i < tbsDetalhes->layout()->count(); ++i)
        if (QWidget *w = tbsDetalhes->layout()->itemAt(i)->widget()) w->setEnabled(m_edicaoAtiva);
}

void TmovRecebimentos::FormShow()
{
    TmstCadastro::FormShow();
    if (ModoAbertura == QLatin1String("BANCARIO")) navPrincipal->click(NavButton::Insert);
}

void TmovRecebimentos::FormClose()
{
    if (m_fechando) return;
    m_fechando = true;
    TmstCadastro::FormClose();
    DataSet &t = recebimentos();
    t.afterPost = m_afterPostAnterior;
    t.close();
    t.clearParams();
    t.setSql(m_sqlAnterior);
    t.setFilterText(m_filtroAnterior);
    t.setFiltered(m_filtradoAnterior);
    if (m_ativoAnterior) t.open();
}

void TmovRecebimentos::dtsDBDataChange()
{
    if (!m_montada) return;
    DataSet &t = recebimentos();
    if (!t.isActive() || t.isEmpty()) {
        lblDia->clear();
        return;
    }
    stbStatus->setPanelText(1, QStringLiteral("Origem: ") + texto(t, "TP_LANCAMENTO"));
    stbStatus->setPanelText(2, QStringLiteral("Nº ") + QStringLiteral("%1").arg(campo(t, "ID_RECEBIMENTO").asInteger(), 5, 10, QLatin1Char('0')));
    static const char *const dias[] = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"};
    const QDate venc = campo(t, "DT_VENCIMENTO").asDate();
    lblDia->setText(venc.isValid() ? QString::fromLatin1(dias[venc.dayOfWeek() - 1]) : QString());
    // a title split by cost has its revenue account and cost centre in the split
    DataSet &custos = dtmOrvanel->tblRecebimentosCustos;
    const bool rateado = custos.isActive() && !custos.isEmpty();
    for (DBLookupCombo *e : {edtContaReceita, edtCentroCusto}) e->setEnabled(!rateado);
    cmbSituacao->setStyleSheet(texto(t, "TP_SITUACAO") == QLatin1String("X")
                                   ? QStringLiteral("QComboBox { background-color: red; }")
                                   : QString());
}

// ---- navegador -------------------------------------------------------------------------------

void TmovRecebimentos::btnNovoClick()
{
    RecusarSePendente();
    TdtmOrvanel &m = *dtmOrvanel;
    DataSet &t = recebimentos();
    habilitarEdicao(true);
    pcClientes->setCurrentWidget(tbsRecebimento);
    edtCliente->setFocus();
    if (!t.append()) Abort();
    if (ModoAbertura == QLatin1String("BANCARIO")) {
        if (abrir(m.tblContasBancarias) && !m.tblContasBancarias.isEmpty())
            campo(t, "ID_CONTA_CREDITO").setValue(campo(m.tblContasBancarias, "ID_PLANOCONTA").value());
        if (m.tblBancario.isActive() && !m.tblBancario.isEmpty()) {
            campo(t, "DT_VENCIMENTO").setValue(campo(m.tblBancario, "DT_MOVIMENTO").value());
            campo(t, "DT_RECEBIMENTO").setValue(campo(m.tblBancario, "DT_MOVIMENTO").value());
        }
    } else if (ModoAbertura == QLatin1String("CAIXA")) {
        if (abrir(m.tblContasCaixa) && !m.tblContasCaixa.isEmpty())
            campo(t, "ID_CONTA_CREDITO").setValue(campo(m.tblContasCaixa, "ID_PLANOCONTA").value());
        if (m.tblCaixa.isActive() && !m.tblCaixa.isEmpty()) {
            campo(t, "DT_VENCIMENTO").setValue(campo(m.tblCaixa, "DT_MOVIMENTO").value());
            campo(t, "DT_RECEBIMENTO").setValue(campo(m.tblCaixa, "DT_MOVIMENTO").value());
        }
        if (abrir(m.tblConfiguracao))
            CopiarPadrao(campo(t, "ID_FORMA_CREDITO"), campo(m.tblConfiguracao, "ID_FORMARECEBIMENTO_CAIXA").value());
    }
    // the boleto rates of the configuration, in every mode
    if (abrir(m.tblConfiguracao)) {
        campo(t, "PR_BOLETO_JUROS").setValue(campo(m.tblConfiguracao, "PR_JUROS").value());
        campo(t, "PR_BOLETO_MULTA").setValue(campo(m.tblConfiguracao, "PR_MULTA").value());
        campo(t, "PR_BOLETO_DESCONTO_DIA").setValue(campo(m.tblConfiguracao, "PR_DESCONTO_DIA").value());
        campo(t, "PR_BOLETO_DESCONTO_FIXO").setValue(campo(m.tblConfiguracao, "PR_DESCONTO_FIXO").value());
    }
    Abort();
}

void TmovRecebimentos::btnModificarClick()
{
    DataSet &t = recebimentos();
    if (!t.isActive() || t.isEmpty()) Abort();
    const QString sit = texto(t, "TP_SITUACAO");
    if (!temAcesso("02.02.21.99") && (sit == QLatin1String("B") || sit == QLatin1String("X"))) Abort();
    habilitarEdicao(true);
    pcClientes->setCurrentWidget(tbsRecebimento);
    if (temAcesso("02.02.21.05")) edtCliente->setFocus();
    if (temAcesso("02.02.21.06")) edtContaCorrente->setFocus();
}

void TmovRecebimentos::btnConfirmarClick()
{
    TmstCadastro::btnConfirmarClick();
    TBaixaTitulo baixa(*dtmOrvanel, recebimentos(), TipoTitulo::Recebimento);
    if (!baixa.Confirmar()) {
        if (!baixa.CampoFoco().isEmpty()) edtValorRecebido->setFocus();
        Abort();
    }
    if (ModoAbertura == QLatin1String("BANCARIO")) QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
}

void TmovRecebimentos::btnCancelarClick()
{
    TmstCadastro::btnCancelarClick();
}

void TmovRecebimentos::btnApagarClick()
{
    RecusarSePendente();
    DataSet &t = recebimentos();
    if (!t.isActive() || t.isEmpty()) Abort();
    const QString sit = texto(t, "TP_SITUACAO");
    // a title of any origin (contracts, work orders, imports) can be deleted
    if (sit == QLatin1String("B")) {
        Dialogs::information(RecebimentoBaixadoApagar);
    } else if (sit == QLatin1String("X")) {
        Dialogs::information(RecebimentoCanceladoApagar);
    } else if (Dialogs::confirm(PerguntaApagar)) {
        // the cost split, the open card-fee payable and the title go
        // together, judged on the rows as the database holds them then
        RegrasExclusao regras;
        regras.textoBaixado = RecebimentoBaixadoApagar;
        regras.textoCancelado = RecebimentoCanceladoApagar;
        ApagarRecebimento(dtmOrvanel->conexao(),
                          {campo(t, "ID_RECEBIMENTO").value(), campo(t, "DT_ATUALIZACAO").value()}, regras);
        if (t.isActive() && !t.isEditing()) t.refresh();
        DataSet &pg = dtmOrvanel->tblPagamentos;
        if (pg.isActive() && !pg.isEditing()) pg.refresh();
    }
    Abort();
}

// ---- situação ----------------------------------------------------------------------------------

void TmovRecebimentos::mudarSituacao(const QString &nova)
{
    DataSet &t = recebimentos();
    if (!t.edit()) return;
    campo(t, "TP_SITUACAO").setAsString(nova);
    t.post();
}

void TmovRecebimentos::Aberto1Click()
{
    DataSet &t = recebimentos();
    if (!t.isActive() || t.isEmpty()) return;
    if (texto(t, "TP_SITUACAO") == QLatin1String("B"))
        Dialogs::information(QStringLiteral("Para REABRIR um recebimento você deve MODIFICAR A BAIXA"));
    else
        mudarSituacao(QStringLiteral("A"));
}

// Protested or suspended: never a settled or cancelled receivable.
void TmovRecebimentos::marcarEmCobranca(const QString &nova, const QString &estado)
{
    DataSet &t = recebimentos();
    if (!t.isActive() || t.isEmpty()) return;
    const QString s = texto(t, "TP_SITUACAO");
    if (s == QLatin1String("B")) Dialogs::information(QStringLiteral("Um recebimento BAIXADO não pode ser ") + estado);
    else if (s == QLatin1String("X"))
        Dialogs::information(QStringLiteral("Um recebimento CANCELADO não pode ser ") + estado);
    else mudarSituacao(nova);
}

void TmovRecebimentos::Protestado1Click()
{
    marcarEmCobranca(QStringLiteral("P"), QStringLiteral("PROTESTADO"));
}

void TmovRecebimentos::Suspenso1Click()
{
    marcarEmCobranca(QStringLiteral("S"), QStringLiteral("SUSPENSO"));
}

void TmovRecebimentos::Baixada1Click()
{
    DataSet &t = recebimentos();
    if (!t.isActive() || t.isEmpty()) return;
    if (texto(t, "TP_SITUACAO") == QLatin1String("B")) {
        Dialogs::information(QStringLiteral("Um recebimento BAIXADO não pode ser CANCELADO"));
        return;
    }
    if (!Dialogs::confirm(QStringLiteral("Este recebimento será CANCELADO. Confirma?"))) return;
    mudarSituacao(QStringLiteral("X"));
}

void TmovRecebimentos::carregarTipo(const QString &tipo)
{
    DataSet &t = recebimentos();
    abrirSql(t, QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE TP_RECEBIMENTO = :TIPO ORDER BY DT_VENCIMENTO"),
             {{QStringLiteral("TIPO"), tipo}});
    const bool reais = tipo == QLatin1String("R");
    stbStatus->setPanelText(3, reais ? QStringLiteral("Recebimentos Reais") : QStringLiteral("Recebimentos Previstos"));
    mnuSelecionarReais->setChecked(reais);
    mnuSelecionarPrevistos->setChecked(!reais);
}

void TmovRecebimentos::mnuSelecionarReaisClick() { carregarTipo(QStringLiteral("R")); }
void TmovRecebimentos::mnuSelecionarPrevistosClick() { carregarTipo(QStringLiteral("P")); }

void TmovRecebimentos::filtrarSituacao(const QString &situacao, QAction *item, const QString &textoPainel)
{
    DataSet &t = recebimentos();
    FiltrarSituacao(t, situacao);
    for (QAction *a : {mnuSelecionarTodos, mnuSelecionarAbertos, mnuSelecionarBaixados}) a->setChecked(a == item);
    stbStatus->setPanelText(4, textoPainel);
}

void TmovRecebimentos::mnuSelecionarTodosClick() { filtrarSituacao({}, mnuSelecionarTodos, QStringLiteral("Todos")); }
void TmovRecebimentos::mnuSelecionarAbertosClick()
{
    filtrarSituacao(QStringLiteral("A"), mnuSelecionarAbertos, QStringLiteral("Abertos"));
}
void TmovRecebimentos::mnuSelecionarBaixadosClick()
{
    filtrarSituacao(QStringLiteral("B"), mnuSelecionarBaixados, QStringLiteral("Baixados"));
}

// ---- regras do título ------------------------------------------------------------------------------

QDate TmovRecebimentos::VencimentoPrazo(const QDate &emissao, int dias, bool uteis)
{
    QDate d = emissao.addDays(dias);
    if (uteis) {
        if (d.dayOfWeek() == Qt::Sunday) d = d.addDays(1);
        if (d.dayOfWeek() == Qt::Saturday) d = d.addDays(2);
    }
    return d;
}

// Fine and interest of the title by its condition form.  A form that does not
// charge one zeroes its rate and amount; a form that charges it keeps the
// rate the title holds, and when the form is being chosen (`escolhida`) a
// rate of 0 (left by a form that did not charge it) takes the
// configuration's.  With no form chosen yet the rates stay as they are.  The
// amounts follow the rates, as the title keeps them (ValorBoletoColuna).
void TmovRecebimentos::aplicarMultaJuros(const QVariant &idForma, bool escolhida)
{
    DataSet &t = recebimentos();
    TdtmOrvanel &m = *dtmOrvanel;
    bool comForma = false;
    QString multa, juros;
    if (!idForma.isNull()) {
        DataSet q(&m.conexao());
        q.setReadOnly(true);
        q.setSql(QStringLiteral("SELECT TP_MULTA, TP_JUROS FROM ORV_FORMASRECEBIMENTO WHERE ID_FORMARECEBIMENTO = :ID"));
        q.setParam(QStringLiteral("ID"), idForma);
        if (q.open() && !q.isEmpty()) {
            comForma = true;
            multa = texto(q, "TP_MULTA");
            juros = texto(q, "TP_JUROS");
        }
    }
    const bool configuracao = abrir(m.tblConfiguracao) && !m.tblConfiguracao.isEmpty();
    const Currency documento = valor(t, "VL_DOCUMENTO");
    const std::tuple<QString, const char *, const char *, const char *> regras[] = {
        {multa, "PR_BOLETO_MULTA", "VL_BOLETO_MULTA", "PR_MULTA"},
        {juros, "PR_BOLETO_JUROS", "VL_BOLETO_JUROS", "PR_JUROS"}};
    for (const auto &[cobra, pr, vl, prConfiguracao] : regras) {
        if (comForma && cobra != QLatin1String("S")) {
            campo(t, pr).setAsFloat(0);
            campo(t, vl).setAsCurrency(Currency());
            continue;
        }
        Currency taxa = Currency::fromDouble(campo(t, pr).asFloat());
        if (comForma && escolhida && taxa.isZero() && configuracao) taxa = valor(m.tblConfiguracao, prConfiguracao);
        campo(t, pr).setAsFloat(taxa.toDouble());
        campo(t, vl).setAsCurrency(percentual(vl, documento, taxa.toDouble()));
    }
}

// The boleto's messages: the description and the instruction lines of the
// title's rates, due date and value as they stand.
void TmovRecebimentos::escreverMensagens()
{
    DataSet &t = recebimentos();
    TdtmOrvanel &m = *dtmOrvanel;
    QDate nascimento;
    if (!campo(t, "ID_CONTA_DEBITO").isNull())
        nascimento = m.conexao()
                         .scalar(QStringLiteral("SELECT FIRST 1 DT_NASCIMENTO FROM ORV_CLIENTES WHERE ID_PLANOCONTA = ?"),
                                 {campo(t, "ID_CONTA_DEBITO").value()})
                         .toDate();
    QString modo;
    if (abrir(m.tblConfiguracao)) modo = texto(m.tblConfiguracao, "TP_MENSAGEM_DESCONTO");
    campo(t, "TL_MENSAGENS")
        .setAsString(texto(t, "TX_DESCRICAO") + QLatin1Char('\r')
                     + m.MensagemBoleto(modo, campo(t, "DT_VENCIMENTO").asDate(), nascimento, valor(t, "VL_DOCUMENTO"),
                                        campo(t, "PR_BOLETO_JUROS").asFloat(), campo(t, "PR_BOLETO_MULTA").asFloat(),
                                        campo(t, "PR_BOLETO_DESCONTO_DIA").asFloat(),
                                        campo(t, "PR_BOLETO_DESCONTO_FIXO").asFloat()));
}

void TmovRecebimentos::edtCondicaoRecebimentoExit()
{
    DataSet &t = recebimentos();
    if (!t.isEditing()) return;
    const QVariant forma = campo(t, "ID_FORMA_DEBITO").value();
    if (forma.isNull()) return;
    DataSet q(&dtmOrvanel->conexao());
    q.setReadOnly(true);
    // the form's revenue account is a default for the title only when it is
    // an active analytic revenue account (the title's box takes no other)
    q.setSql(QStringLiteral("SELECT C.ID_PLANOCONTA AS ID_CONTA_RECEITA, P.NR_PRAZO_1, P.TP_VENCIMENTO, "
                            "P.ID_PRAZORECEBIMENTO "
                            "FROM ORV_FORMASRECEBIMENTO F LEFT JOIN ORV_PRAZOSRECEBIMENTO P "
                            "ON P.ID_PRAZORECEBIMENTO = F.ID_PRAZORECEBIMENTO AND P.TP_PRAZO IN ('P', 'F') "
                            "LEFT JOIN ORV_PLANOCONTAS C ON C.ID_PLANOCONTA = F.ID_CONTA_RECEITA "
                            "AND C.TP_CONTA = 'A' AND C.TP_GRUPO = 'R' AND C.TP_SITUACAO = 'A' "
                            "WHERE F.ID_FORMARECEBIMENTO = :ID"));
    q.setParam(QStringLiteral("ID"), forma);
    if (!q.open() || q.isEmpty()) return;
    aplicarMultaJuros(forma, true);
    CopiarPadrao(campo(t, "ID_CONTA_RECEITA"), campo(q, "ID_CONTA_RECEITA").value());
    if (!campo(q, "ID_PRAZORECEBIMENTO").isNull()) {
        const QDate emissao = campo(t, "DT_EMISSAO").asDate();
        if (emissao.isValid())
            campo(t, "DT_VENCIMENTO")
                .setAsDate(VencimentoPrazo(emissao, campo(q, "NR_PRAZO_1").asInteger(),
                                           texto(q, "TP_VENCIMENTO") == QLatin1String("U")));
    }
    edtDataVencimento->reload();
    // the instruction lines follow the rates and the due date the form gave
    escreverMensagens();
}

void TmovRecebimentos::edtValorDocumentoExit()
{
    DataSet &t = recebimentos();
    if (!t.isEditing()) return;
    TdtmOrvanel &m = *dtmOrvanel;
    const QVariant forma = campo(t, "ID_FORMA_DEBITO").value();
    aplicarMultaJuros(forma, false);

    const Currency documento = valor(t, "VL_DOCUMENTO");
    campo(t, "VL_BOLETO_DESCONTO_DIA").setAsCurrency(percentual("VL_BOLETO_DESCONTO_DIA", documento, campo(t, "PR_BOLETO_DESCONTO_DIA").asFloat()));
    campo(t, "VL_BOLETO_DESCONTO_FIXO").setAsCurrency(percentual("VL_BOLETO_DESCONTO_FIXO", documento, campo(t, "PR_BOLETO_DESCONTO_FIXO").asFloat()));

    escreverMensagens();

    // a card form: its fee is given as the fixed discount (the payable is
    // written after the title is posted)
    if (!forma.isNull() && !documento.isZero()) {
        DataSet q(&m.conexao());
        q.setReadOnly(true);
        q.setSql(QStringLiteral("SELECT PR_ADMINISTRACAO FROM ORV_FORMASRECEBIMENTO "
                                "WHERE ID_FORMARECEBIMENTO = :ID AND ID_CONTA_DESPESA IS NOT NULL"));
        q.setParam(QStringLiteral("ID"), forma);
        if (q.open() && !q.isEmpty()) {
            // the fee's rate is the title's fixed-discount rate, so every post
            // of the title works the same amount from it
            const double taxa = campo(q, "PR_ADMINISTRACAO").asFloat();
            campo(t, "PR_BOLETO_DESCONTO_FIXO").setAsFloat(taxa);
            campo(t, "VL_BOLETO_DESCONTO_FIXO").setAsCurrency(percentual("VL_BOLETO_DESCONTO_FIXO", documento, taxa));
        }
    }

    if (ModoAbertura == QLatin1String("BANCARIO")) campo(t, "VL_RECEBIMENTO").setAsCurrency(documento);
}

// The card-fee payable of a posted receivable: found by ID_RECEBIMENTO in
// the database, created or updated while it is open.
void TmovRecebimentos::gravarTaxaCartao(const QVariantMap &titulo)
{
    TdtmOrvanel &m = *dtmOrvanel;
    Connection &c = m.conexao();
    const QVariant id = titulo.value(QStringLiteral("ID_RECEBIMENTO"));
    const QVariant forma = titulo.value(QStringLiteral("ID_FORMA_DEBITO"));
    const Currency documento = Currency::fromDouble(titulo.value(QStringLiteral("VL_DOCUMENTO")).toDouble());
    if (id.isNull()) return;

    DataSet f(&c);
    f.setReadOnly(true);
    f.setSql(QStringLiteral("SELECT F.PR_ADMINISTRACAO, F.ID_CONTA_DESPESA, F.ID_CONTA_CREDITO, D.TP_CONTABILIZAR, "
                            "D.TP_CUSTO FROM ORV_FORMASRECEBIMENTO F LEFT JOIN ORV_PLANOCONTAS D "
                            "ON D.ID_PLANOCONTA = F.ID_CONTA_DESPESA "
                            "WHERE F.ID_FORMARECEBIMENTO = :ID AND F.ID_CONTA_DESPESA IS NOT NULL"));
    f.setParam(QStringLiteral("ID"), forma);
    const bool cartao = !forma.isNull() && !documento.isZero()
                        && titulo.value(QStringLiteral("TP_SITUACAO")).toString() != QLatin1String("X");
    if (!cartao || !f.open() || f.isEmpty()) {
        // no card fee any more (another form, no value, cancelled): an open fee goes
        if (!c.exec(QStringLiteral("DELETE FROM ORV_PAGAMENTOS WHERE ID_RECEBIMENTO = ? AND TP_SITUACAO = 'A' AND ")
                        + CondicaoLigadoAberto(),
                    {id}))
            Abort();
        return;
    }

    DataSet p(&c);
    p.setObjectName(QStringLiteral("qryTaxaCartao"));
    p.setSql(QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE ID_RECEBIMENTO = :ID ORDER BY ID_PAGAMENTO"));
    p.setUpdateTable(QStringLiteral("ORV_PAGAMENTOS"));
    p.setParam(QStringLiteral("ID"), id);
    AplicarChaveCarimbo(p, {QStringLiteral("ID_PAGAMENTO"), QStringLiteral("ORV_PAGAMENTOS")}, c,
                        [&m] { return m.IdUsuarioCarimbo(); });
    // a fee that cannot be written fails the receivable's post with it
    if (!p.open()) Abort();
    if (p.isEmpty()) {
        if (!p.append()) Abort();
        campo(p, "TP_PAGAMENTO").setAsString(QStringLiteral("R"));
        campo(p, "TP_SITUACAO").setAsString(QStringLiteral("A"));
        campo(p, "DT_LANCAMENTO").setAsDate(Relogio::Hoje());
        for (const char *n : {"TP_CONFERIDO", "TP_APROVADO", "TP_LIBERADO", "TP_COBRANCA", "TP_NOTAFISCAL"})
            campo(p, n).setAsString(QStringLiteral("N"));
        campo(p, "TP_LANCAMENTO").setAsString(QStringLiteral("ORV"));
    } else {
        // a fee already paid or cancelled is left as it is
        const QString s = texto(p, "TP_SITUACAO");
        if (s == QLatin1String("B") || s == QLatin1String("X")) return;
        if (!p.edit()) Abort();
    }
    campo(p, "ID_CENTROCUSTO").setValue(titulo.value(QStringLiteral("ID_CENTROCUSTO")));
    campo(p, "ID_CONTA_CREDITO").setValue(campo(f, "ID_CONTA_CREDITO").value());
    campo(p, "ID_CONTA_DESPESA").setValue(campo(f, "ID_CONTA_DESPESA").value());
    campo(p, "VL_DOCUMENTO").setAsCurrency(ArredondarValor(TdtmOrvanel::ValorBoleto(documento, campo(f, "PR_ADMINISTRACAO").asFloat())));
    campo(p, "DT_EMISSAO").setValue(titulo.value(QStringLiteral("DT_EMISSAO")));
    campo(p, "DT_VENCIMENTO").setValue(titulo.value(QStringLiteral("DT_VENCIMENTO")));
    campo(p, "ID_RECEBIMENTO").setValue(id);
    campo(p, "TP_CONTABILIZAR").setValue(campo(f, "TP_CONTABILIZAR").value());
    campo(p, "TP_CUSTO").setValue(campo(f, "TP_CUSTO").value());
    if (!p.post()) {
        if (p.isEditing()) p.cancel();
        Abort();
    }
    DataSet &pg = m.tblPagamentos;
    if (pg.isActive() && pg.state() == DataSetState::Browse) pg.refresh();
}

void TmovRecebimentos::edtFormaRecebimentoExit()
{
    DataSet &t = recebimentos();
    if (!t.isEditing()) return;
    if (NumerarDocumento(*dtmOrvanel, t)) {
        edtDocumentoBaixa->reload();
        edtTaxaBancaria->reload();
    }
}

void TmovRecebimentos::edtContaReceitaExit()
{
    DataSet &t = recebimentos();
    if (!t.isEditing() || campo(t, "ID_CONTA_RECEITA").isNull()) return;
    DataSet q(&dtmOrvanel->conexao());
    q.setReadOnly(true);
    q.setSql(QStringLiteral("SELECT TP_CONTABILIZAR, TP_CUSTO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = :ID"));
    q.setParam(QStringLiteral("ID"), campo(t, "ID_CONTA_RECEITA").value());
    if (!q.open() || q.isEmpty()) return;
    campo(t, "TP_CONTABILIZAR").setValue(campo(q, "TP_CONTABILIZAR").value());
    campo(t, "TP_CUSTO").setValue(campo(q, "TP_CUSTO").value());
}

void TmovRecebimentos::edtCentroCustoExit()
{
    DataSet &t = recebimentos();
    if (!t.isEditing() || campo(t, "ID_CENTROCUSTO").isNull()) return;
    DataSet q(&dtmOrvanel->conexao());
    q.setReadOnly(true);
    q.setSql(QStringLiteral("SELECT TP_CONTABILIZAR, TP_CUSTO FROM ORV_CENTROSCUSTO WHERE ID_CENTROCUSTO = :ID"));
    q.setParam(QStringLiteral("ID"), campo(t, "ID_CENTROCUSTO").value());
    if (!q.open() || q.isEmpty()) return;
    if (texto(t, "TP_CONTABILIZAR").isEmpty()) campo(t, "TP_CONTABILIZAR").setValue(campo(q, "TP_CONTABILIZAR").value());
    if (texto(t, "TP_CUSTO").isEmpty()) campo(t, "TP_CUSTO").setValue(campo(q, "TP_CUSTO").value());
}

void TmovRecebimentos::edtDocumentoExit()
{
    DataSet &t = recebimentos();
    const QString documento = texto(t, "CD_DEBITO");
    if (!t.isEditing() || documento.isEmpty()) return;
    const bool existe = dtmOrvanel->conexao().scalar(SqlDocumentoExistente(), {documento}).isValid();
    if (existe
        && Dialogs::message(DialogKind::Warning, QStringLiteral("Recebimento com esse documento existente, deseja continuar?"),
                            DialogButton::Yes | DialogButton::No)
               != DialogButton::Yes) {
        edtDocumento->setFocus();
        edtDocumento->selectAll();
    }
}

void TmovRecebimentos::edtPercentualExit(const char *campoPercentual, const char *campoValor)
{
    DataSet &t = recebimentos();
    if (!t.isEditing()) return;
    campo(t, campoValor).setAsCurrency(percentual(campoValor, valor(t, "VL_DOCUMENTO"), campo(t, campoPercentual).asFloat()));
    // a rate typed by hand is the one the boleto states
    escreverMensagens();
}

// ---- leitura CMC7 -------------------------------------------------------------------------------

void TmovRecebimentos::edtBancoChange()
{
    garantirDetalhes();
    const QString t = edtBanco->text();
    if (!t.startsWith(QLatin1Char('<'))) return;
    edtLeituraCheque->setText(t);
    edtLeituraCheque->show();
    edtLeituraCheque->setFocus();
    edtLeituraCheque->setCursorPosition(int(t.size()));
}

bool TmovRecebimentos::edtLeituraChequeKeyPress(QChar tecla)
{
    if (tecla != QLatin1Char('?') && tecla != QLatin1Char(':')) return false;
    garantirDetalhes();
    DataSet &t = recebimentos();
    const LinhaCmc7 linhaLida = LerLinhaCmc7(edtLeituraCheque->text());
    if (t.isEditing() || t.edit()) {
        campo(t, "TX_BANCO").setAsString(linhaLida.banco);
        campo(t, "TX_AGENCIA").setAsString(linhaLida.agencia);
        campo(t, "TX_CHEQUE").setAsString(linhaLida.cheque);
        campo(t, "TX_CONTA").setAsString(linhaLida.conta);
    }
    edtLeituraCheque->hide();
    edtLeituraCheque->clear();
    for (DBLineEdit *e : {edtBanco, edtAgencia, edtCheque, edtConta}) e->reload();
    edtValorCheque->setFocus();
    return true;
}

bool TmovRecebimentos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtLeituraCheque && evento->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(evento)->text();
        if (t.size() == 1) {
            bool lida = false;
            runGuarded([&] { lida = edtLeituraChequeKeyPress(t.at(0)); });
            if (lida) return true;
        }
    }
    return TmstCadastro::eventFilter(objeto, evento);
}

// ---- baixa -----------------------------------------------------------------------------------------

void TmovRecebimentos::btnBaixaDataAtualClick()
{
    DataSet &t = recebimentos();
    if (!t.isEditing() && !t.edit()) return;
    campo(t, "DT_RECEBIMENTO").setAsDate(Relogio::Hoje());
    TBaixaTitulo(*dtmOrvanel, t, TipoTitulo::Recebimento).CalcularEncargos();
}

void TmovRecebimentos::btnBaixaVencimentoClick()
{
    DataSet &t = recebimentos();
    if (!t.isEditing() && !t.edit()) return;
    campo(t, "DT_RECEBIMENTO").setValue(campo(t, "DT_VENCIMENTO").value());
    campo(t, "DT_CREDITO").setValue(campo(t, "DT_VENCIMENTO").value());
    TBaixaTitulo(*dtmOrvanel, t, TipoTitulo::Recebimento).CalcularEncargos();
}

void TmovRecebimentos::btnLancarPagamentosClick()
{
    QString foco;
    if (!PrepararParcelas(*dtmOrvanel, TipoTitulo::Recebimento, &foco)) {
        if (foco == QLatin1String("NR_PARCELAS")) edtParcelas->setFocus();
        return;
    }
    auto *j = new TmovRecebimentosParcelas(this);
    j->exec();
}

void TmovRecebimentos::btnContaDebitoClick()
{
    TdtmOrvanel &m = *dtmOrvanel;
    DataSet &t = recebimentos();
    Cursor::setBusy();
    abrir(m.tblClientes);
    if (t.isActive() && !t.isEmpty())
        m.tblClientes.locate(QStringLiteral("ID_PLANOCONTA"), campo(t, "ID_CONTA_DEBITO").value());
    QDialog *j = Janelas::Criar(QStringLiteral("TcadClientes"), this);
    Cursor::setNormal();
    if (!j) {
        if (!Janelas::Existe(QStringLiteral("TcadClientes"))) Dialogs::information(QStringLiteral("Opção em Desenvolvimento"));
        return;
    }
    Janelas::Exibir(QStringLiteral("TcadClientes"), j);
    if (t.isActive() && (t.isEditing() || t.edit()) && !m.tblClientes.isEmpty())
        campo(t, "ID_CONTA_DEBITO").setValue(campo(m.tblClientes, "ID_PLANOCONTA").value());
    m.tblContasDebito.refresh();
}

void TmovRecebimentos::RxSpeedButton4Click()
{
    TdtmOrvanel &m = *dtmOrvanel;
    DataSet &plano = m.tblPlanoContas;
    const QString sqlAntes = plano.sql();
    const bool ativo = plano.isActive();
    plano.close();
    plano.setSql(QStringLiteral(
        "SELECT * FROM ORV_PLANOCONTAS WHERE TP_GRUPO = 'R' AND TP_SITUACAO='A' ORDER BY CD_CLASSIFICACAO"));
    plano.open();
    if (QDialog *j = Janelas::Criar(QStringLiteral("TcadPlanoContas"), this)) {
        // the chart window opens on its revenue group
        if (auto *receitas = j->findChild<QAction *>(QStringLiteral("mnuSelecionarGrupoReceitas"))) receitas->trigger();
        Janelas::Exibir(QStringLiteral("TcadPlanoContas"), j);
    } else if (!Janelas::Existe(QStringLiteral("TcadPlanoContas"))) {
        Dialogs::information(QStringLiteral("Opção em Desenvolvimento"));
    }
    // the chart list is put back as it was
    plano.setFiltered(false);
    plano.close();
    plano.setSql(sqlAntes);
    if (ativo) plano.open();
    m.tblContasReceitas.refresh();
}

// ---- pesquisas -------------------------------------------------------------------------------------

QString TmovRecebimentos::SqlDocumentoExistente()
{
    return QStringLiteral("SELECT FIRST 1 ID_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE CD_DEBITO = ?");
}

QString TmovRecebimentos::PrefixoLike(const QString &texto)
{
    return EscaparLike(texto) + u'%';
}

bool TmovRecebimentos::abrirSql(DataSet &ds, const QString &sql, const QVariantMap &valores)
{
    if (ds.isEditing()) ds.cancel();
    ds.close();
    ds.clearParams();
    ds.setSql(sql);
    for (auto i = valores.cbegin(); i != valores.cend(); ++i) ds.setParam(i.key(), i.value());
    return ds.open();
}

bool TmovRecebimentos::btnSelecionarClick()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    garantirSelecionar();
    btnSelecionarImprimir->setEnabled(true);
    QString sql = QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE TP_RECEBIMENTO = 'R' AND TP_SITUACAO <> 'C' ");
    QVariantMap v;
    const auto porId = [&](DBLookupCombo *e, const char *coluna, const char *param) {
        if (e->value().isNull()) return;
        sql += QStringLiteral(" AND %1 = :%2").arg(QString::fromLatin1(coluna), QString::fromLatin1(param));
        v.insert(QString::fromLatin1(param), e->value());
    };
    porId(edtSelCliente, "ID_CONTA_DEBITO", "CLIENTE");
    porId(edtSelCentroCusto, "ID_CENTROCUSTO", "CENTRO");
    porId(edtSelContaCorrente, "ID_CONTA_CREDITO", "CONTA");
    std::optional<Currency> valorDoc;
    if (!lerValor(edtSelValor, &valorDoc)) return false;
    if (valorDoc) {
        sql += QStringLiteral(" AND VL_DOCUMENTO = :VALOR");
        v.insert(QStringLiteral("VALOR"), valorDoc->toDouble());
        btnSelecionarImprimir->setEnabled(false);
    }
    // a document by its first characters, through the column's index
    const auto prefixo = [&](QLineEdit *e, const char *coluna, const char *param) {
        if (e->text().isEmpty()) return;
        sql += QStringLiteral(" AND %1 STARTING WITH :%2").arg(QString::fromLatin1(coluna), QString::fromLatin1(param));
        v.insert(QString::fromLatin1(param), e->text());
    };
    prefixo(edtSelDocAceite, "CD_DEBITO", "DOC_ACEITE");
    prefixo(edtSelDocBaixa, "CD_CREDITO", "DOC_BAIXA");
    // an entry number: a whole number from 1, read as every box reads
    std::optional<Currency> lancamento;
    if (!readNumberBox(edtSelLancamento, 0, NumberLimit::AboveZero, &lancamento)) return false;
    if (lancamento) {
        sql += QStringLiteral(" AND ID_RECEBIMENTO = :LANCAMENTO");
        v.insert(QStringLiteral("LANCAMENTO"), qint64(lancamento->raw() / 10000));
        btnSelecionarImprimir->setEnabled(false);
    }
    QDate inicio, fim;
    if (!lerData(edtSelInicial, &inicio) || !lerData(edtSelFinal, &fim)) return false;
    if (!ConferirPeriodo(QStringLiteral("Período"), inicio, fim, edtSelFinal)) return false;
    static const char *const colunas[] = {"DT_VENCIMENTO", "DT_RECEBIMENTO", "DT_EMISSAO", "DT_LANCAMENTO"};
    const QString coluna = QString::fromLatin1(colunas[qBound(0, cmbSelReferencia->currentIndex(), 3)]);
    if (inicio.isValid()) {
        sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" >= :INICIO");
        v.insert(QStringLiteral("INICIO"), inicio);
    }
    if (fim.isValid()) {
        sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" <= :FIM");
        v.insert(QStringLiteral("FIM"), fim);
    }
    switch (cmbSelFormato->currentIndex()) {
    case 1: sql += QStringLiteral(" AND DT_RECEBIMENTO IS NULL"); break;
    case 2:
        sql += QStringLiteral(" AND DT_RECEBIMENTO IS NULL AND DT_VENCIMENTO < :HOJE");
        v.insert(QStringLiteral("HOJE"), Relogio::Hoje());
        break;
    case 3: sql += QStringLiteral(" AND DT_RECEBIMENTO IS NOT NULL"); break;
    default: break;
    }
    // a client, a document or an entry number picks a handful of titles
    sql += OrdemPorVencimento(v.contains(QStringLiteral("CLIENTE")) || v.contains(QStringLiteral("DOC_ACEITE"))
                              || v.contains(QStringLiteral("DOC_BAIXA")) || v.contains(QStringLiteral("LANCAMENTO")));
    abrirSql(recebimentos(), sql, v);
    TotalizarSelecao();
    return true;
}

void TmovRecebimentos::PrepararRelatorio(TrelRecebimentos &rel)
{
    garantirSelecionar();
    if (!edtSelCliente->value().isNull()) rel.filtroCliente->Escolher(edtSelCliente->value());
    if (!edtSelCentroCusto->value().isNull()) rel.filtroCentroCusto->Escolher(edtSelCentroCusto->value());
    // the dates as the search read them
    QDate inicio, fim;
    LerDataDigitada(edtSelInicial->text(), inicio);
    LerDataDigitada(edtSelFinal->text(), fim);
    rel.edtDataInicial->setData(inicio);
    rel.edtDataFinal->setData(fim);
    rel.EscolherReferencia(cmbSelReferencia->currentText());
    rel.EscolherFormato(cmbSelFormato->currentText());
    rel.DocumentoAceite = edtSelDocAceite->text();
    rel.DocumentoBaixa = edtSelDocBaixa->text();
}

void TmovRecebimentos::btnSelecionarImprimirClick()
{
    if (!btnSelecionarClick()) return;
    TrelRecebimentos rel(this);
    PrepararRelatorio(rel);
    rel.btnVisualizarClick();
}

void TmovRecebimentos::SpeedButton3Click()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return;
    garantirCheques();
    QString sql = QStringLiteral(
        "SELECT * FROM ORV_RECEBIMENTOS WHERE TX_BANCO IS NOT NULL AND TP_RECEBIMENTO = 'R' AND TP_SITUACAO <> 'C' ");
    QVariantMap v;
    if (!edtChqCliente->value().isNull()) {
        sql += QStringLiteral(" AND ID_CONTA_DEBITO = :CLIENTE");
        v.insert(QStringLiteral("CLIENTE"), edtChqCliente->value());
    }
    std::optional<Currency> valorDoc;
    if (!lerValor(edtChqValor, &valorDoc)) return;
    if (valorDoc) {
        sql += QStringLiteral(" AND VL_DOCUMENTO = :VALOR");
        v.insert(QStringLiteral("VALOR"), valorDoc->toDouble());
    }
    const std::pair<QLineEdit *, const char *> prefixos[] = {
        {edtChqBanco, "TX_BANCO"}, {edtChqAgencia, "TX_AGENCIA"}, {edtChqCheque, "TX_CHEQUE"},
        {edtChqConta, "TX_CONTA"}, {edtChqNome, "TX_EMITENTE"},   {edtChqDocumento, "TX_DOCUMENTO"}};
    for (const auto &[e, coluna] : prefixos) {
        if (e->text().isEmpty()) continue;
        const QString c = QString::fromLatin1(coluna);
        sql += QStringLiteral(" AND %1 LIKE :%1 ESCAPE '\\'").arg(c);
        v.insert(c, PrefixoLike(e->text()));
    }
    QDate inicio, fim;
    if (!lerData(edtChqInicial, &inicio) || !lerData(edtChqFinal, &fim)) return;
    if (!ConferirPeriodo(QStringLiteral("Vencimento"), inicio, fim, edtChqFinal)) return;
    if (inicio.isValid()) {
        sql += QStringLiteral(" AND DT_VENCIMENTO >= :INICIO");
        v.insert(QStringLiteral("INICIO"), inicio);
    }
    if (fim.isValid()) {
        sql += QStringLiteral(" AND DT_VENCIMENTO <= :FIM");
        v.insert(QStringLiteral("FIM"), fim);
    }
    sql += OrdemPorVencimento(v.contains(QStringLiteral("CLIENTE")));
    abrirSql(recebimentos(), sql, v);
    TotalizarSelecao();
}

void TmovRecebimentos::grdProcurarDblClick()
{
    pcClientes->setCurrentIndex(0);
}

void TmovRecebimentos::btnFiltrarClick()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return;
    garantirBaixarVarios();
    QString sql = QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE 1=1");
    QVariantMap v;
    QDate inicio, fim;
    if (!lerData(edtBxInicial, &inicio) || !lerData(edtBxFinal, &fim)) return;
    if (!ConferirPeriodo(QStringLiteral("Vencimento"), inicio, fim, edtBxFinal)) return;
    if (inicio.isValid()) {
        sql += QStringLiteral("\nAND DT_VENCIMENTO >= :INICIO");
        v.insert(QStringLiteral("INICIO"), inicio);
    }
    if (fim.isValid()) {
        sql += QStringLiteral("\nAND DT_VENCIMENTO <= :FIM");
        v.insert(QStringLiteral("FIM"), fim);
    }
    if (!chkBxTodos->isChecked() && !edtBxCliente->value().isNull()) {
        sql += QStringLiteral("\nAND ID_CONTA_DEBITO = :CLIENTE");
        v.insert(QStringLiteral("CLIENTE"), edtBxCliente->value());
    }
    if (!edtBxCondicao->value().isNull()) {
        sql += QStringLiteral("\nAND ID_FORMA_DEBITO = :FORMA");
        v.insert(QStringLiteral("FORMA"), edtBxCondicao->value());
    }
    if (!edtBxCentroCusto->value().isNull()) {
        sql += QStringLiteral("\nAND ID_CENTROCUSTO = :CENTRO");
        v.insert(QStringLiteral("CENTRO"), edtBxCentroCusto->value());
    }
    if (!edtBxDocumento->text().isEmpty()) {
        sql += QStringLiteral("\nAND CD_DEBITO = :DOCUMENTO");
        v.insert(QStringLiteral("DOCUMENTO"), edtBxDocumento->text());
    }
    sql += u'\n' + OrdemPorVencimento(v.contains(QStringLiteral("CLIENTE")) || v.contains(QStringLiteral("DOCUMENTO"))).trimmed();
    recebimentos().setFiltered(false);
    abrirSql(recebimentos(), sql, v);
    TotalizarSelecao();
}

void TmovRecebimentos::btnTodosClick()
{
    btnFiltrarClick();
    DataSet &t = recebimentos();
    t.setFilterFunction([](DataSet &d) { return campo(d, "DT_RECEBIMENTO").isNull(); });
    t.setFiltered(true);
    TotalizarSelecao();
}

// One title of the batch page.  Only open titles are settled; a settled one
// double-clicked in the grid is reopened.
void TmovRecebimentos::baixarLinha(bool daGrade)
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return;
    garantirBaixarVarios();
    DataSet &t = recebimentos();
    const QString sit = texto(t, "TP_SITUACAO");
    const bool recebido = valor(t, "VL_RECEBIMENTO") > Currency();
    if (daGrade && recebido) {
        if (sit == QLatin1String("X")) return;
        if (!Direitos::Permitir(Direitos::Acao::AlterarRecebimentoBaixado) || !t.edit()) return;
        for (const char *c : {"DT_RECEBIMENTO", "VL_RECEBIMENTO", "ID_CONTA_CREDITO", "ID_FORMA_CREDITO", "DT_CREDITO"})
            campo(t, c).clear();
        campo(t, "TP_SITUACAO").setAsString(QStringLiteral("A"));
        if (!t.post() && t.isEditing()) t.cancel();
        return;
    }
    if (recebido || sit == QLatin1String("B") || sit == QLatin1String("X")
        || texto(t, "TP_RECEBIMENTO") == QLatin1String("P"))
        return;
    QDate data;
    if (!lerData(edtBxData, &data)) Abort();
    if (!Direitos::Permitir(Direitos::Acao::BaixarRecebimento) || !t.edit()) return;
    campo(t, "DT_RECEBIMENTO").setAsDate(data.isValid() ? data : Relogio::Hoje());
    // what the payer owes on that day: the document with the fine, interest,
    // discount and bank fee the title stores
    AplicarEncargos(t, TipoTitulo::Recebimento);
    if (!edtBxConta->value().isNull()) campo(t, "ID_CONTA_CREDITO").setValue(edtBxConta->value());
    if (!edtBxForma->value().isNull()) campo(t, "ID_FORMA_CREDITO").setValue(edtBxForma->value());
    if (!edtBxTipo->value().isNull()) campo(t, "ID_TIPORECEBIMENTO").setValue(edtBxTipo->value());
    if (!t.post() && t.isEditing()) t.cancel();
}

void TmovRecebimentos::grdRecebimentosDblClick(bool daGrade)
{
    DataSet &t = recebimentos();
    if (!t.isActive() || t.isEmpty() || t.isEditing()) return;
    baixarLinha(daGrade);
    if (daGrade) TotalizarSelecao();
}

namespace {
// A title "Baixar Todos" settles: not received, settled, cancelled nor a forecast.
bool abertoParaBaixa(DataSet &t)
{
    const QString sit = texto(t, "TP_SITUACAO");
    return !(valor(t, "VL_RECEBIMENTO") > Currency()) && sit != QLatin1String("B") && sit != QLatin1String("X")
           && texto(t, "TP_RECEBIMENTO") != QLatin1String("P");
}
}

void TmovRecebimentos::btnBaixarTodosClick()
{
    DataSet &t = recebimentos();
    if (!t.isActive() || t.isEditing()) return;
    if (!Direitos::Permitir(Direitos::Acao::BaixarRecebimento)) return;
    garantirBaixarVarios();
    QDate data;
    if (!lerData(edtBxData, &data)) return;
    // the rows are visited by key: settling a title may move it out of a filtered list
    QVariantList chaves;
    for (bool ok = t.first(); ok && !t.eof(); ok = t.next()) chaves << campo(t, "ID_RECEBIMENTO").value();
    // each title is read again just before it is settled: one another user
    // settled, changed or deleted since the list was read is left as it is
    TitulosPulados pulados("ID_RECEBIMENTO", "CD_DEBITO");
    // a title the database refuses (in use by another user) is named at the
    // end with the others left open; the batch goes on without it
    ErrosAnotados erros(*t.connection(), ErrosAnotados::Repassar::SoGraves);
    for (const QVariant &k : chaves) {
        if (!t.locate(QStringLiteral("ID_RECEBIMENTO"), k) || !abertoParaBaixa(t)) continue;
        if (!pulados.Conferir(t, abertoParaBaixa)) continue;
        erros.Esquecer();
        baixarLinha(false);
        // a lost connection, or an error that ends the program: no more
        if (erros.Ultimo() && !pulados.Recusado(t, "TX_CLIENTE", erros)) break;
        QCoreApplication::processEvents();
    }
    TotalizarSelecao();
    pulados.Mostrar();
}

void TmovRecebimentos::TotalizarSelecao()
{
    DataSet &t = recebimentos();
    m_aReceber = Currency();
    m_recebido = Currency();
    if (t.isActive() && !t.isEditing()) {
        t.disableControls();
        const DataSet::Bookmark marca = t.bookmark();
        for (bool ok = t.first(); ok && !t.eof(); ok = t.next()) {
            const Currency recebido = valor(t, "VL_RECEBIMENTO");
            if (!recebido.isZero()) m_recebido = m_recebido + recebido;
            else m_aReceber = m_aReceber + valor(t, "VL_DOCUMENTO") - valor(t, "VL_BOLETO_DESCONTO_FIXO");
        }
        if (t.bookmarkValid(marca)) t.gotoBookmark(marca);
        t.enableControls();
    }
    mostrarTotais();
}

// The totals on the pages that show them; a page built later shows them as
// it is built.
void TmovRecebimentos::mostrarTotais()
{
    m_totaisMostrados = true;
    const auto mostrar = [this](QLabel *total, QLabel *receber, QLabel *recebido) {
        total->setText(dinheiro(ValorTotal()));
        receber->setText(dinheiro(m_aReceber));
        recebido->setText(dinheiro(m_recebido));
    };
    if (lblSelTotal) mostrar(lblSelTotal, lblSelReceber, lblSelRecebido);
    if (lblBxTotal) mostrar(lblBxTotal, lblBxReceber, lblBxRecebido);
}

// ---- impressões ------------------------------------------------------------------------------------

void TmovRecebimentos::ExibirRelatorio(Report &relatorio, const QList<DataPipeline *> &pipelines)
{
    VisualizarRelatorio(relatorio, pipelines, this);
}

void TmovRecebimentos::VisualizarCobranca(TfrmCobrancaImpressao &frm)
{
    frm.btnVisualizarClick();
}

void TmovRecebimentos::mnuImpReciboClick()
{
    DataSet &t = recebimentos();
    if (!t.isActive() || t.isEmpty()) return;
    Cursor::setBusy();
    DataSetPipeline ppl(QStringLiteral("Recebimentos"), &t, DataSetPipeline::Mode::CurrentRow);
    Report rep = LayoutsRecebimentos::Recibo();
    ExibirRelatorio(rep, {&ppl});
    Cursor::setNormal();
}

void TmovRecebimentos::NotaFiscal1Click()
{
    DataSet &t = recebimentos();
    if (!t.isActive() || t.isEmpty()) return;
    Cursor::setBusy();
    // the client the title points at
    DataSet cliente(&dtmOrvanel->conexao());
    cliente.setReadOnly(true);
    cliente.setSql(QStringLiteral("SELECT FIRST 1 * FROM ORV_CLIENTES WHERE ID_PLANOCONTA = :CONTA ORDER BY ID_CLIENTE"));
    cliente.setParam(QStringLiteral("CONTA"), campo(t, "ID_CONTA_DEBITO").value());
    if (campo(t, "ID_CONTA_DEBITO").isNull() || !cliente.open() || cliente.isEmpty()) {
        Cursor::setNormal();
        Dialogs::information(QStringLiteral("NÃO É POSSÍVEL IMPRIMIR NOTA FISCAL PARA ESTA CONTA DE RECEBIMENTO"));
        return;
    }
    DataSetPipeline pplTitulo(QStringLiteral("Recebimentos"), &t, DataSetPipeline::Mode::CurrentRow);
    DataSetPipeline pplCliente(QStringLiteral("Clientes"), &cliente, DataSetPipeline::Mode::CurrentRow);
    Report rep = LayoutsRecebimentos::NotaFiscal();
    ExibirRelatorio(rep, {&pplTitulo, &pplCliente});
    Cursor::setNormal();
}

void TmovRecebimentos::imprimirCobranca(bool todas, const QString &tipoDocumento)
{
    DataSet &t = recebimentos();
    if (!t.isActive() || t.isEmpty()) return;
    Cursor::setBusy();
    TfrmCobrancaImpressao frm(this);
    frm.TipoSelecao = QStringLiteral("F");
    frm.TipoDocumento = tipoDocumento;
    if (todas) {
        frm.IdLancamento = campo(t, "ID_LANCAMENTO").asInteger();
        frm.TpLancamento = QStringLiteral("ORV");
    } else {
        frm.IdRecebimento = campo(t, "ID_RECEBIMENTO").asInteger();
    }
    Cursor::setNormal();
    VisualizarCobranca(frm);
}

void TmovRecebimentos::FaturaDuplicata1Click() { imprimirCobranca(false, QStringLiteral("D")); }
void TmovRecebimentos::Cobranadestaparcela1Click() { imprimirCobranca(false, QStringLiteral("C")); }
void TmovRecebimentos::Cobranadetodasasparcelas1Click() { imprimirCobranca(true, QStringLiteral("C")); }
