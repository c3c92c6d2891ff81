/*
 * Prints the collection documents for open receivable titles: receipts, forms, boletos, carnês,
 * duplicatas, or a proof of delivery. MontarConsultaCobranca builds one SQL over clients and
 * receivables, either from the title or launch a caller asked for (TipoSelecao "F") or from the
 * window's own account, period, client and cost-centre choices ("S"). It opens qryCobranca and
 * explains an empty result through TitulosIncompletos and MotivoSemCobrancas. For each row,
 * qryCobrancaCalcFields fills payer, boleto and amount-in-words fields from the account and client
 * caches that LerContas and Cliente rebuild each run. ImprimirCobranca picks the layout from the
 * first row's credit account, and Exibir feeds it two pipelines: one over the query, and one
 * answering bank-account fields from the cache.
 */
#include "frmCobrancaImpressao.h"

#include "FuncoesGerais.h"
#include "BeneficiarioBoleto.h"
#include "db/Query.h"
#include "Direitos.h"
#include "ImpressaoCobrancaLayouts.h"
#include "Relogio.h"
#include "VisualizarRelatorio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "report/DataSetPipeline.h"
#include "report/ReportEngine.h"
#include "report/ReportPreview.h"
#include "ui/Cursor.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString SemCobrancas = QStringLiteral("Não existem cobranças para serem impressas.");
const QString ContaCreditoIncorreta = QStringLiteral("Conta de crédito não cadastrada corretamente.");
const QString ClienteNaoEncontrado = QStringLiteral("Não foi possível imprimir esse boleto");
const QString FiltroAtivas = QStringLiteral("TP_SITUACAO = 'A'");
const QString MascaraData = QStringLiteral("99/99/9999;_");

// Converts UTF-8 literals, so the accented letters of the messages are kept.
QString s(const char *t) { return QString::fromUtf8(t); }

// A data de uma caixa; nula quando a caixa está vazia.  ok fica falso quando
// há algo digitado que não é uma data.
QDate LerData(const QLineEdit *caixa, bool &ok)
{
    QDate d;
    ok = LerDataDigitada(caixa->text(), d);
    return d;
}

void EscreverData(QLineEdit *caixa, const QDate &data)
{
    // An invalid date empties the box instead of writing a malformed text.
    caixa->setText(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

// Põe o cursor normal de volta em qualquer saída.
struct CursorNormalAoSair {
    // Every return path of MontarConsultaCobranca and ImprimirCobranca restores the cursor through
    // this destructor, including early returns.
    ~CursorNormalAoSair() { Cursor::setNormal(); }
};

} // namespace

// All three datasets share the module's connection. Both m_centrosCusto and m_contasBoleto are
// read-only lists owned by this window.
TfrmCobrancaImpressao::TfrmCobrancaImpressao(QWidget *parent)
    : TmstMaster(QStringLiteral("frmCobrancaImpressao"), parent), qryCobranca(&dtmOrvanel->conexao()),
      m_centrosCusto(&dtmOrvanel->conexao()), m_contasBoleto(&dtmOrvanel->conexao())
{
    setWindowTitle(s("Impressão de Cobrança"));
    qryCobranca.setObjectName(QStringLiteral("qryCobranca"));
    qryCobranca.setReadOnly(true);
    m_centrosCusto.setSql(QStringLiteral("SELECT ID_CENTROCUSTO, TX_TITULO FROM ORV_CENTROSCUSTO"));
    m_centrosCusto.setReadOnly(true);
    // boletos are printed for the bank accounts: the active current accounts
    // of the chart that a bank account owns, a list of the window's own (a
    // cash account is no choice here)
    m_contasBoleto.setObjectName(QStringLiteral("m_contasBoleto"));
    m_contasBoleto.setSql(QStringLiteral(
        "SELECT P.ID_PLANOCONTA, P.TX_TITULO FROM ORV_PLANOCONTAS P "
        "WHERE P.TP_CONTACORRENTE = 'S' AND P.TP_SITUACAO = 'A' "
        "AND EXISTS (SELECT 1 FROM ORV_CONTASBANCARIAS B WHERE B.ID_PLANOCONTA = P.ID_PLANOCONTA) "
        "ORDER BY P.TX_TITULO"));
    m_contasBoleto.setReadOnly(true);
    // The account list is opened once, here, and is not reopened on later runs. It therefore
    // reflects the accounts as they were when the window was created.
    m_contasBoleto.open();

    TdtmOrvanel &o = *dtmOrvanel;
    auto *grade = new QGridLayout(pnlCorpo);
    int linha = 0;
    // The label goes on the current row. The widget that closes the row advances linha with
    // linha++.
    auto rotulo = [&](const QString &texto) { grade->addWidget(new QLabel(texto, pnlCorpo), linha, 0); };

    rotulo(QStringLiteral("Cliente"));
    chkClientes = new QCheckBox(QStringLiteral("Todos"), pnlCorpo);
    chkClientes->setChecked(true);
    edtClientes = new DBLookupCombo(pnlCorpo);
    edtClientes->setLookup(&o.tblClientes, QStringLiteral("ID_CLIENTE"), QStringLiteral("TX_NOME"));
    grade->addWidget(edtClientes, linha, 1);
    grade->addWidget(chkClientes, linha++, 2);

    rotulo(QStringLiteral("Conta Corrente"));
    edtContaCorrente = new DBLookupCombo(pnlCorpo);
    edtContaCorrente->setLookup(&m_contasBoleto, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
    grade->addWidget(edtContaCorrente, linha++, 1);

    rotulo(QStringLiteral("Centro de Custo"));
    chkCentrosCusto = new QCheckBox(QStringLiteral("Todos"), pnlCorpo);
    chkCentrosCusto->setChecked(true);
    edtCentrosCusto = new DBLookupCombo(pnlCorpo);
    edtCentrosCusto->setLookup(&o.tblCentrosCusto, QStringLiteral("ID_CENTROCUSTO"), QStringLiteral("TX_TITULO"));
    grade->addWidget(edtCentrosCusto, linha, 1);
    grade->addWidget(chkCentrosCusto, linha++, 2);

    rotulo(s("Forma de Recebimento"));
    edtFormaRecebimento = new DBLookupCombo(pnlCorpo);
    edtFormaRecebimento->setLookup(&o.tblFormasRecebimento, QStringLiteral("ID_FORMARECEBIMENTO"), QStringLiteral("TX_DESCRICAO"));
    grade->addWidget(edtFormaRecebimento, linha++, 1);

    rotulo(QStringLiteral("Vencimento"));
    auto *datas = new QHBoxLayout;
    edtDataInicial = new QLineEdit(pnlCorpo);
    edtDataFinal = new QLineEdit(pnlCorpo);
    for (QLineEdit *e : {edtDataInicial, edtDataFinal}) e->setInputMask(MascaraData);
    datas->addWidget(edtDataInicial);
    datas->addWidget(new QLabel(s("até"), pnlCorpo));
    datas->addWidget(edtDataFinal);
    datas->addStretch();
    grade->addLayout(datas, linha++, 1);

    chkContraApresentacao = new QCheckBox(s("Contra Apresentação"), pnlCorpo);
    chkComprovante = new QCheckBox(QStringLiteral("Comprovante de Entrega"), pnlCorpo);
    grade->addWidget(chkContraApresentacao, linha++, 1);
    grade->addWidget(chkComprovante, linha++, 1);

    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), pnlCorpo);
    grade->addWidget(btnVisualizar, linha++, 2);

    connect(btnVisualizar, &QPushButton::clicked, this, guarded([this] { btnVisualizarClick(); }));
    connect(chkClientes, &QCheckBox::clicked, this, guarded([this] { chkClientesClick(); }));
    connect(chkCentrosCusto, &QCheckBox::clicked, this, guarded([this] { chkCentrosCustoClick(); }));
    for (DBLookupCombo *c : {edtClientes, edtContaCorrente, edtCentrosCusto, edtFormaRecebimento})
        c->comboBox()->installEventFilter(this);

    // The lookup and calculated fields are declared here, before MontarConsultaCobranca first
    // opens the query.
    criarCampos();
    m_pplCobranca = std::make_unique<DataSetPipeline>(QStringLiteral("Cobranca"), &qryCobranca);
    // This pipeline has no dataset of its own. Each field read returns the cached bank account of
    // the current qryCobranca row, found by its ID_CONTA_CREDITO. The field name is upper-cased to
    // match the keys LerContas writes. A closed query gives empty values, and the list names the
    // fields the layouts can read, including the three TX_CEDENTE fields that LerContas adds.
    m_pplContasBancarias = std::make_unique<CallbackPipeline>(QStringLiteral("ContasBancarias"), [this](const QString &campo) {
        if (!qryCobranca.isActive()) return QVariant();
        return ContaDoTitulo(qryCobranca[QStringLiteral("ID_CONTA_CREDITO")].value()).value(campo.toUpper());
    }, QStringList{QStringLiteral("TX_TITULAR"), QStringLiteral("TX_BANCO"), QStringLiteral("CD_CARTEIRA"),
                   QStringLiteral("TX_LOCALPAGAMENTO_1"), QStringLiteral("TX_LOCALPAGAMENTO_2"), QStringLiteral("VL_COBRANCA"),
                   QStringLiteral("BL_LOGO"), QStringLiteral("TX_DESCRICAO"), QStringLiteral("CD_BANCO"),
                   QStringLiteral("CD_BANCO_DV"), QStringLiteral("CD_AGENCIA"), QStringLiteral("CD_CONTA"),
                   QStringLiteral("TX_CEDENTE"), QStringLiteral("TX_CEDENTE_DOCUMENTO"),
                   QStringLiteral("TX_CEDENTE_IDENTIFICACAO")});
}

TfrmCobrancaImpressao::~TfrmCobrancaImpressao() = default;

DataPipeline &TfrmCobrancaImpressao::pplCobranca() { return *m_pplCobranca; }
DataPipeline &TfrmCobrancaImpressao::pplContasBancarias() { return *m_pplContasBancarias; }

void TfrmCobrancaImpressao::criarCampos()
{
    // TX_CENTROCUSTO looks up m_centrosCusto. MontarConsultaCobranca reopens that list on every
    // run, so cost centres added since are found.
    const QMetaType texto(QMetaType::QString);
    qryCobranca.addLookupField(QStringLiteral("TX_CENTROCUSTO"), texto, QStringLiteral("ID_CENTROCUSTO"), &m_centrosCusto,
                               QStringLiteral("ID_CENTROCUSTO"), QStringLiteral("TX_TITULO"));
    const struct { const char *nome; int tamanho; } textos[] = {
        {"TX_COBRANCA_NOME", 60}, {"TX_COBRANCA_DOCUMENTO", 18}, {"TX_COBRANCA_ENDERECO", 60},
        {"TX_COBRANCA_COMPLEMENTO", 40}, {"TX_COBRANCA_BAIRRO", 40}, {"TX_COBRANCA_CIDADE", 40},
        {"TX_COBRANCA_ESTADO", 2}, {"TX_COBRANCA_CEP", 9}, {"TX_VENCIMENTO", 40}, {"TX_EXTENSO", 400},
        {"CD_BANCO", 10}, {"TX_CODIGO_BANCO", 10}, {"TX_CARTEIRA", 5}, {"TX_NOSSO_NUMERO", 20},
        {"TX_AGENCIA_CODIGO", 20}, {"TX_CODIGO_BARRAS", 60}, {"TX_REPRESENTACAO", 60},
        // por que a linha não pode ter boleto (conferido antes da visualização)
        {"TX_ERRO_BOLETO", 400},
    };
    // The numbers are the declared widths of the text fields. TX_EXTENSO and TX_ERRO_BOLETO get
    // 400 because they hold sentences.
    for (const auto &t : textos) qryCobranca.addCalculatedField(QString::fromLatin1(t.nome), texto, t.tamanho);
    qryCobranca.addCalculatedField(QStringLiteral("NR_COBRANCA_NUMERO"), QMetaType(QMetaType::Int));
    // The query calls this for each row it computes, and the handler reads the caches rebuilt at
    // the start of each run.
    qryCobranca.onCalcFields = [this](DataSet &d) { qryCobrancaCalcFields(d); };
}

// ---- controles -------------------------------------------------------------------------------------

void TfrmCobrancaImpressao::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    // The defaults are set on the first show only. Later shows keep whatever the user has chosen.
    if (m_inicializada) return;
    m_inicializada = true;
    // a primeira conta bancária e o mês corrente até hoje
    DataSet &contas = m_contasBoleto;
    // The default account is the first row of m_contasBoleto, which is ordered by title. With no
    // bank account, the box stays empty.
    if (contas.isActive() && contas.first()) edtContaCorrente->setValue(contas[QStringLiteral("ID_PLANOCONTA")].value());
    const QDate hoje = Relogio::Hoje();
    // The period runs from the first of the current month to today. For example, on the 17th it is
    // the 1st to the 17th.
    EscreverData(edtDataInicial, QDate(hoje.year(), hoje.month(), 1));
    EscreverData(edtDataFinal, hoje);
}

void TfrmCobrancaImpressao::FormClose()
{
    TmstMaster::FormClose();
    // as listas compartilhadas voltam sem o filtro de ativas posto para esta janela
    dtmOrvanel->tblContasCorrente.setFiltered(false);
    dtmOrvanel->tblCentrosCusto.setFiltered(false);
}

bool TfrmCobrancaImpressao::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == edtClientes->comboBox()) chkClientes->setChecked(false);
        else if (o == edtCentrosCusto->comboBox()) chkCentrosCusto->setChecked(false);
        else if (o == edtFormaRecebimento->comboBox()) runGuarded([this] { edtContaCorrenteEnter(); });
    } else if (e->type() == QEvent::FocusOut) {
        // the account box lists only active accounts already; its list is
        // never filtered while it is open, so a row picked stays picked
        if (o == edtFormaRecebimento->comboBox()) runGuarded([this] { edtContaCorrenteExit(); });
        else if (o == edtCentrosCusto->comboBox()) runGuarded([this] { edtCentrosCustoExit(); });
    }
    // Nothing is consumed here: the base class sees every event and its answer is returned.
    return TmstMaster::eventFilter(o, e);
}

void TfrmCobrancaImpressao::chkClientesClick()
{
    edtClientes->clear();
}

void TfrmCobrancaImpressao::chkCentrosCustoClick()
{
    edtCentrosCusto->clear();
}

void TfrmCobrancaImpressao::edtContaCorrenteEnter()
{
    DataSet &contas = dtmOrvanel->tblContasCorrente;
    // o filtro que estava volta na saída
    m_filtroContasCorrente = contas.filterText();
    m_contasCorrenteFiltradas = contas.isFiltered();
    contas.setFilterText(FiltroAtivas);
    contas.setFiltered(true);
}

void TfrmCobrancaImpressao::edtContaCorrenteExit()
{
    DataSet &contas = dtmOrvanel->tblContasCorrente;
    contas.setFiltered(false);
    // An empty saved text leaves the active-only text in place. The saved on/off state then
    // decides whether any text applies at all.
    if (!m_filtroContasCorrente.isEmpty()) contas.setFilterText(m_filtroContasCorrente);
    contas.setFiltered(m_contasCorrenteFiltradas);
}

void TfrmCobrancaImpressao::edtCentrosCustoExit()
{
    // Only the cost-centre list's filtering is switched off here. Its filter text is left as it
    // stands.
    dtmOrvanel->tblCentrosCusto.setFiltered(false);
}

// ---- seleção ---------------------------------------------------------------------------------------

void TfrmCobrancaImpressao::btnVisualizarClick()
{
    MontarConsultaCobranca();
}

void TfrmCobrancaImpressao::MontarConsultaCobranca()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return;
    // every opener runs this: the menu, the receivables window, the collection desk
    if (!Direitos::Permitir(Direitos::Acao::ImprimirBoletos)) return;
    // The cursor goes back to normal through `normal` on every return below.
    Cursor::setBusy();
    CursorNormalAoSair normal;

    bool okInicial = true, okFinal = true;
    // Only the window's own selection reads the period. A caller's request ("F") leaves both dates
    // null and both ok flags true, so no date filter applies.
    const QDate inicial = TipoSelecao == QLatin1String("S") ? LerData(edtDataInicial, okInicial) : QDate();
    const QDate final_ = TipoSelecao == QLatin1String("S") ? LerData(edtDataFinal, okFinal) : QDate();
    if (!okInicial || !okFinal) {
        Dialogs::warning(s("Informe uma data de vencimento válida."));
        (okInicial ? edtDataFinal : edtDataInicial)->setFocus();
        return;
    }
    if (!ConferirPeriodo(s("Vencimento"), inicial, final_, edtDataFinal)) return;

    // VL_LIQUIDO and VL_MULTA are computed in the SQL. For example, a 100,00 title with a 5,00
    // fixed discount gives 95,00 and 102,00. A null discount makes VL_LIQUIDO null by SQL's rules.
    // The join between the two tables lives in pedido.
    QString sql = QStringLiteral(
        "SELECT ORV_CLIENTES.ID_CLIENTE, ORV_CLIENTES.CD_CLIENTE, ORV_CLIENTES.TX_NOME, ORV_CLIENTES.TX_EMAIL,\n"
        "ORV_CLIENTES.TX_COB_ENDERECO AS TX_ENDERECO, ORV_CLIENTES.NR_COB_NUMERO AS NR_NUMERO,\n"
        "ORV_CLIENTES.TX_COB_COMPLEMENTO AS TX_COMPLEMENTO, ORV_CLIENTES.TX_COB_BAIRRO AS TX_BAIRRO,\n"
        "ORV_CLIENTES.TX_COB_CIDADE AS TX_CIDADE, ORV_CLIENTES.TX_COB_ESTADO AS TX_ESTADO, ORV_CLIENTES.TX_COB_CEP AS TX_CEP,\n"
        "ORV_CLIENTES.TX_CNPJ, ORV_CLIENTES.TX_CPF, ORV_CLIENTES.TX_IE,\n"
        "ORV_RECEBIMENTOS.ID_RECEBIMENTO, ORV_RECEBIMENTOS.ID_CONTA_CREDITO, ORV_RECEBIMENTOS.ID_CENTROCUSTO,\n"
        "ORV_RECEBIMENTOS.TX_DESCRICAO, ORV_RECEBIMENTOS.TX_REFERENCIA, ORV_RECEBIMENTOS.CD_CREDITO,\n"
        "ORV_RECEBIMENTOS.DT_EMISSAO, ORV_RECEBIMENTOS.DT_VENCIMENTO, ORV_RECEBIMENTOS.VL_DOCUMENTO,\n"
        "ORV_RECEBIMENTOS.VL_DOCUMENTO - ORV_RECEBIMENTOS.VL_BOLETO_DESCONTO_FIXO AS VL_LIQUIDO,\n"
        "ORV_RECEBIMENTOS.VL_DOCUMENTO + (ORV_RECEBIMENTOS.VL_DOCUMENTO * 2 / 100) AS VL_MULTA,\n"
        "ORV_RECEBIMENTOS.NR_PARCELA, ORV_RECEBIMENTOS.NR_PARCELAS, ORV_RECEBIMENTOS.TL_MENSAGENS,\n"
        "ORV_RECEBIMENTOS.TL_INSTRUCOES, ORV_RECEBIMENTOS.TL_OBSERVACAO\n"
        "FROM ORV_CLIENTES, ORV_RECEBIMENTOS\n");
    // os títulos do pedido, com ou sem os dados do boleto
    QString pedido = QStringLiteral(
        "WHERE ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NULL\n"
        "AND ORV_RECEBIMENTOS.ID_CONTA_DEBITO = ORV_CLIENTES.ID_PLANOCONTA\n"
        "AND ORV_RECEBIMENTOS.TP_RECEBIMENTO = 'R'\n"
        "AND ORV_RECEBIMENTOS.TP_SITUACAO = 'A'\n");
    QVariantMap parametros;
    // A caller's request selects one title when there is no launch or when a title key is given,
    // and otherwise every title of the launch. ImprimirCobranca uses the same test for umTitulo.
    if (TipoSelecao == QLatin1String("F")) {
        if (IdLancamento == 0 || IdRecebimento != 0) {
            pedido += QStringLiteral("AND ORV_RECEBIMENTOS.ID_RECEBIMENTO = :ID_RECEBIMENTO\n");
            parametros.insert(QStringLiteral("ID_RECEBIMENTO"), IdRecebimento);
        } else {
            pedido += QStringLiteral("AND ORV_RECEBIMENTOS.ID_LANCAMENTO = :ID_LANCAMENTO AND ORV_RECEBIMENTOS.TP_LANCAMENTO = :TP_LANCAMENTO\n");
            parametros.insert(QStringLiteral("ID_LANCAMENTO"), IdLancamento);
            parametros.insert(QStringLiteral("TP_LANCAMENTO"), TpLancamento);
        }
    } else if (TipoSelecao == QLatin1String("S")) {
        if (inicial.isValid()) {
            pedido += QStringLiteral("AND ORV_RECEBIMENTOS.DT_VENCIMENTO >= :DT_INICIAL\n");
            parametros.insert(QStringLiteral("DT_INICIAL"), inicial);
        }
        if (final_.isValid()) {
            // o dia final inteiro
            pedido += QStringLiteral("AND ORV_RECEBIMENTOS.DT_VENCIMENTO < :DT_FINAL\n");
            // The bound is exclusive and one day later. For example, a final date on the 31st
            // binds the 1st of the next month, so a due date with a time on the 31st still counts.
            parametros.insert(QStringLiteral("DT_FINAL"), final_.addDays(1));
        }
        // In "S" mode the account is always a condition. MotivoSemCobrancas rewrites this exact
        // line of text, so the two must stay identical.
        pedido += QStringLiteral("AND ORV_RECEBIMENTOS.ID_CONTA_CREDITO = :ID_CONTA_CREDITO\n");
        parametros.insert(QStringLiteral("ID_CONTA_CREDITO"), edtContaCorrente->value());
    }
    if (!chkClientes->isChecked()) {
        pedido += QStringLiteral("AND ORV_CLIENTES.ID_CLIENTE = :ID_CLIENTE\n");
        parametros.insert(QStringLiteral("ID_CLIENTE"), edtClientes->value());
    }
    if (!chkCentrosCusto->isChecked()) {
        pedido += QStringLiteral("AND ORV_RECEBIMENTOS.ID_CENTROCUSTO = :ID_CENTROCUSTO\n");
        parametros.insert(QStringLiteral("ID_CENTROCUSTO"), edtCentrosCusto->value());
    }
    // só os que têm conta corrente e número do documento (o do boleto)
    sql += pedido
           + QStringLiteral("AND ORV_RECEBIMENTOS.ID_CONTA_CREDITO IS NOT NULL\n"
                            "AND ORV_RECEBIMENTOS.CD_CREDITO IS NOT NULL\n"
                            "AND ORV_RECEBIMENTOS.CD_CREDITO <> ''\n"
                            "ORDER BY TX_NOME, DT_VENCIMENTO");

    // Both caches are rebuilt before the query opens, because the calculated fields read them row
    // by row. Edits to accounts or clients since the last run are therefore seen.
    LerContas();
    m_clientes.clear();
    m_centrosCusto.close();
    m_centrosCusto.open();

    qryCobranca.close();
    qryCobranca.setSql(sql);
    // The parameters are cleared, so names bound on an earlier run (a launch key, a client) are
    // not carried into a query that no longer uses them.
    qryCobranca.clearParams();
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) qryCobranca.setParam(it.key(), it.value());
    if (!qryCobranca.open()) return;
    // This is always computed. It is appended to the "none" message when the result is empty, and
    // otherwise shown as a warning before printing.
    const QString faltas = TitulosIncompletos(pedido, parametros);
    if (qryCobranca.isEmpty()) {
        QString texto = SemCobrancas;
        if (!faltas.isEmpty()) texto += QStringLiteral("\r\r") + faltas;
        else if (const QString motivo = MotivoSemCobrancas(pedido, parametros); !motivo.isEmpty())
            texto += QStringLiteral("\r\r") + motivo;
        Dialogs::warning(texto);
    } else {
        if (!faltas.isEmpty()) Dialogs::warning(faltas);
        ImprimirCobranca();
    }
    // The query is closed after the preview returns. The pipelines read it only while Exibir runs.
    qryCobranca.close();
}

// Os títulos do pedido que ficam fora por faltar a conta corrente ou o número
// do documento, um por linha com o que falta; vazio quando não há nenhum.
QString TfrmCobrancaImpressao::TitulosIncompletos(const QString &pedido, const QVariantMap &parametros)
{
    DataSet q(&dtmOrvanel->conexao());
    q.setReadOnly(true);
    q.setSql(QStringLiteral("SELECT ORV_RECEBIMENTOS.ID_RECEBIMENTO, ORV_CLIENTES.TX_NOME, ORV_RECEBIMENTOS.DT_VENCIMENTO, "
                            "ORV_RECEBIMENTOS.NR_PARCELA, ORV_RECEBIMENTOS.NR_PARCELAS, "
                            "ORV_RECEBIMENTOS.ID_CONTA_CREDITO, ORV_RECEBIMENTOS.CD_CREDITO\n"
                            "FROM ORV_CLIENTES, ORV_RECEBIMENTOS\n")
             + pedido
             + QStringLiteral("AND (ORV_RECEBIMENTOS.ID_CONTA_CREDITO IS NULL OR ORV_RECEBIMENTOS.CD_CREDITO IS NULL "
                              "OR ORV_RECEBIMENTOS.CD_CREDITO = '')\n"
                              "ORDER BY TX_NOME, DT_VENCIMENTO, ID_RECEBIMENTO"));
    // The same filter text is reused, so the same parameters are bound here.
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) q.setParam(it.key(), it.value());
    if (!q.open() || q.isEmpty()) return {};
    constexpr int Mostrados = 15;
    QStringList linhas;
    int total = 0;
    // total counts every row, while only the first Mostrados rows become lines. For example, 18
    // rows give 15 lines and then "e mais 3 títulos.".
    for (bool ok = q.first(); ok && !q.eof(); ok = q.next(), ++total) {
        if (total >= Mostrados) continue;
        const bool semConta = q[QStringLiteral("ID_CONTA_CREDITO")].isNull();
        // A document that is blank after trimming counts as missing.
        const bool semDocumento = q[QStringLiteral("CD_CREDITO")].asString().trimmed().isEmpty();
        QString falta;
        if (semConta && semDocumento)
            falta = s("faltam a Conta Corrente e o Documento (número do boleto)");
        else if (semConta)
            falta = s("falta a Conta Corrente");
        else
            falta = s("falta o Documento (número do boleto)");
        // The key is padded with zeros to at least five digits, so 42 gives "Nº 00042". Longer
        // keys are printed whole.
        QString titulo = s("Nº %1").arg(q[QStringLiteral("ID_RECEBIMENTO")].asInteger(), 5, 10, QLatin1Char('0'));
        // The instalment text appears only for multi-part titles, for example " parcela 2/3".
        if (q[QStringLiteral("NR_PARCELAS")].asInteger() > 1)
            titulo += s(" parcela %1/%2").arg(q[QStringLiteral("NR_PARCELA")].asInteger())
                          .arg(q[QStringLiteral("NR_PARCELAS")].asInteger());
        const QDate vencimento = q[QStringLiteral("DT_VENCIMENTO")].asDate();
        linhas << s("%1 - %2%3: %4")
                      .arg(titulo, q[QStringLiteral("TX_NOME")].asString().trimmed(),
                           vencimento.isValid() ? s(", venc. ") + vencimento.toString(QStringLiteral("dd/MM/yyyy"))
                                                : QString(),
                           falta);
    }
    if (total > Mostrados) linhas << s("e mais %1 títulos.").arg(total - Mostrados);
    // The header is reached only when at least one row existed, because an empty result has
    // already returned an empty string.
    return s("Títulos sem os dados do boleto, não impressos (preencha-os no Recebimento):\r") + linhas.join(u'\r');
}

QString TfrmCobrancaImpressao::MotivoSemCobrancas(const QString &pedido, const QVariantMap &parametros)
{
    Connection &c = dtmOrvanel->conexao();
    // A null account, or a title that is blank after trimming, is shown as "sem conta".
    auto tituloDaConta = [&c](const QVariant &id) {
        const QString t = id.isNull() ? QString()
                                      : c.scalar(QStringLiteral("SELECT TX_TITULO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?"),
                                                 {id}).toString().trimmed();
        return t.isEmpty() ? s("sem conta") : t;
    };
    auto data = [](const QVariant &v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); };

    // Each title a caller asked for is checked against the client, cost-centre and account
    // filters, and gets the first reason that applies, in this order: received, cancelled ('X'),
    // not of type 'R', not in situation 'A'. A title passing all four is reported as having no
    // client found.
    if (TipoSelecao != QLatin1String("S")) {
        // the titles asked for by another window: what keeps each one out
        DataSet q(&c);
        q.setReadOnly(true);
        QString onde = QStringLiteral("ID_RECEBIMENTO = :ID_RECEBIMENTO");
        if (parametros.contains(QStringLiteral("ID_LANCAMENTO")))
            onde = QStringLiteral("ID_LANCAMENTO = :ID_LANCAMENTO AND TP_LANCAMENTO = :TP_LANCAMENTO");
        q.setSql(QStringLiteral("SELECT ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, DT_RECEBIMENTO FROM ORV_RECEBIMENTOS "
                                "WHERE ") + onde + QStringLiteral(" ORDER BY DT_VENCIMENTO, ID_RECEBIMENTO"));
        // Only the parameters the request actually set are bound.
        for (const char *p : {"ID_RECEBIMENTO", "ID_LANCAMENTO", "TP_LANCAMENTO"})
            if (parametros.contains(QLatin1String(p))) q.setParam(QLatin1String(p), parametros.value(QLatin1String(p)));
        if (!q.open()) return {};
        if (q.isEmpty()) return {};  // none asked for: nothing more to say
        QStringList linhas;
        int total = 0;
        for (bool ok = q.first(); ok && !q.eof(); ok = q.next(), ++total) {
            // The same cap applies here: fifteen lines, then a count of the rest.
            if (total >= 15) continue;
            QString motivo;
            const QString situacao = q[QStringLiteral("TP_SITUACAO")].asString();
            if (!q[QStringLiteral("DT_RECEBIMENTO")].isNull())
                motivo = s("recebido em ") + data(q[QStringLiteral("DT_RECEBIMENTO")].value());
            else if (situacao == QLatin1String("X"))
                motivo = s("cancelado");
            else if (q[QStringLiteral("TP_RECEBIMENTO")].asString() != QLatin1String("R"))
                motivo = s("é uma previsão, não um título a receber");
            else if (situacao != QLatin1String("A"))
                motivo = s("não está em aberto (situação %1)").arg(situacao.isEmpty() ? s("vazia") : situacao);
            else
                motivo = s("o cliente do título não foi encontrado");
            linhas << s("Nº %1: %2").arg(q[QStringLiteral("ID_RECEBIMENTO")].asInteger(), 5, 10, QLatin1Char('0')).arg(motivo);
        }
        if (total > 15) linhas << s("e mais %1 títulos.").arg(total - 15);
        return linhas.join(u'\r');
    }

    // the window's selection: the account and the period chosen, and the
    // open titles of that period kept in other accounts
    const QVariant conta = parametros.value(QStringLiteral("ID_CONTA_CREDITO"));
    QString texto = s("Nenhum título em aberto da conta %1").arg(tituloDaConta(conta));
    const QVariant inicial = parametros.value(QStringLiteral("DT_INICIAL"));
    const QVariant final_ = parametros.value(QStringLiteral("DT_FINAL"));
    // DT_FINAL holds the day after the final date, so one day is taken off to show the date the
    // user typed.
    if (inicial.isValid() && final_.isValid())
        texto += s(" vence de %1 a %2").arg(data(inicial), data(final_.toDate().addDays(-1)));
    else if (inicial.isValid())
        texto += s(" vence a partir de %1").arg(data(inicial));
    else if (final_.isValid())
        texto += s(" vence até %1").arg(data(final_.toDate().addDays(-1)));
    texto += u'.';

    // The account condition is rewritten to IS DISTINCT FROM, which also matches titles with no
    // credit account and every account when none was chosen. Each counted group is then named
    // through tituloDaConta.
    QString outras = pedido;
    outras.replace(QStringLiteral("AND ORV_RECEBIMENTOS.ID_CONTA_CREDITO = :ID_CONTA_CREDITO\n"),
                   QStringLiteral("AND ORV_RECEBIMENTOS.ID_CONTA_CREDITO IS DISTINCT FROM :ID_CONTA_CREDITO\n"));
    DataSet q(&c);
    q.setReadOnly(true);
    q.setSql(QStringLiteral("SELECT ORV_RECEBIMENTOS.ID_CONTA_CREDITO, COUNT(*) AS NR_TITULOS FROM ORV_CLIENTES, ORV_RECEBIMENTOS\n")
             + outras + QStringLiteral("GROUP BY ORV_RECEBIMENTOS.ID_CONTA_CREDITO"));
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) q.setParam(it.key(), it.value());
    // With no titles in other accounts, or a failed query, only the first sentence is returned.
    if (!q.open() || q.isEmpty()) return texto;
    QStringList contas;
    for (bool ok = q.first(); ok && !q.eof(); ok = q.next()) {
        const int n = q[QStringLiteral("NR_TITULOS")].asInteger();
        contas << s("%1 (%2 %3)").arg(tituloDaConta(q[QStringLiteral("ID_CONTA_CREDITO")].value())).arg(n)
                      .arg(n == 1 ? s("título") : s("títulos"));
    }
    // The list is sorted by the displayed text, so it runs alphabetically by account name.
    contas.sort(Qt::CaseInsensitive);
    return texto + s("\rNo mesmo período há títulos em aberto de outras contas: ") + contas.join(QStringLiteral(", "))
           + u'.';
}

// ---- contas e clientes -------------------------------------------------------------------------------

void TfrmCobrancaImpressao::LerContas()
{
    m_contas.clear();
    DataSet contas(&dtmOrvanel->conexao());
    // Only bank accounts linked to a chart row are cached, because the cache is keyed by
    // ID_PLANOCONTA.
    contas.setSql(QStringLiteral("SELECT * FROM ORV_CONTASBANCARIAS WHERE ID_PLANOCONTA IS NOT NULL"));
    contas.setReadOnly(true);
    // When the open fails, the cache stays empty, and every row's account lookup gives an empty
    // map.
    if (!contas.open()) return;
    // the firm stands in for what an account leaves blank of its holder
    QString nomeEmpresa, cnpjEmpresa;
    {
        Query empresa(dtmOrvanel->conexao());
        if (empresa.exec(QStringLiteral("SELECT FIRST 1 TX_NOME, TX_CNPJ FROM SIS_EMPRESA ORDER BY ID_EMPRESA")) && empresa.next()) {
            nomeEmpresa = empresa.value(0).toString();
            cnpjEmpresa = empresa.value(1).toString();
        }
    }
    for (bool ok = contas.first(); ok && !contas.eof(); ok = contas.next()) {
        QVariantMap linha;
        // Column names are upper-cased, so lookups by upper-case name work whatever case the
        // driver reports.
        for (int i = 0; i < contas.fieldCount(); ++i) linha.insert(contas.field(i).name().toUpper(), contas.field(i).value());
        // The result replaces TX_TITULAR and fills the three TX_CEDENTE fields that the
        // ContasBancarias pipeline exposes.
        const BeneficiarioBoleto b = Beneficiario(linha.value(QStringLiteral("TX_TITULAR")).toString(),
                                                  linha.value(QStringLiteral("TX_CNPJ")).toString(), nomeEmpresa, cnpjEmpresa);
        linha.insert(QStringLiteral("TX_TITULAR"), b.nome);
        linha.insert(QStringLiteral("TX_CEDENTE"), b.nome);
        // With a document, the field holds the type and the number joined by a space. Otherwise it
        // is empty.
        linha.insert(QStringLiteral("TX_CEDENTE_DOCUMENTO"),
                     b.documento.isEmpty() ? QString() : b.tipoDocumento + u' ' + b.documento);
        linha.insert(QStringLiteral("TX_CEDENTE_IDENTIFICACAO"), b.Identificacao());
        m_contas.insert(contas[QStringLiteral("ID_PLANOCONTA")].asLargeInt(), linha);
    }
}

QVariantMap TfrmCobrancaImpressao::ContaDoTitulo(const QVariant &idPlanoConta) const
{
    // A null id, or an account not in the cache, gives an empty map. Callers treat that as "no
    // account data".
    if (idPlanoConta.isNull()) return {};
    return m_contas.value(idPlanoConta.toLongLong());
}

QVariantMap TfrmCobrancaImpressao::Cliente(const QVariant &idCliente)
{
    // Clients are cached for the run. A client that is not found is cached as an empty map, so it
    // is not queried again for every row.
    const qint64 id = idCliente.toLongLong();
    const auto it = m_clientes.constFind(id);
    if (it != m_clientes.constEnd()) return *it;
    DataSet cliente(&dtmOrvanel->conexao());
    cliente.setSql(QStringLiteral("SELECT * FROM ORV_CLIENTES WHERE ID_CLIENTE = :ID_CLIENTE"));
    cliente.setParam(QStringLiteral("ID_CLIENTE"), idCliente);
    cliente.setReadOnly(true);
    QVariantMap linha;
    if (cliente.open() && cliente.first() && !cliente.eof())
        for (int i = 0; i < cliente.fieldCount(); ++i) linha.insert(cliente.field(i).name().toUpper(), cliente.field(i).value());
    m_clientes.insert(id, linha);
    return linha;
}

CamposBoleto TfrmCobrancaImpressao::CamposDaLinha(DataSet &d)
{
    // The bank data comes from the cached account and the title data from the row. CD_CREDITO
    // serves both as the nosso número and as the start of the identification, so document 123 for
    // client X gives "123 (X)".
    const QVariantMap conta = ContaDoTitulo(d[QStringLiteral("ID_CONTA_CREDITO")].value());
    auto t = [&conta](const char *campo) { return conta.value(QString::fromLatin1(campo)).toString(); };
    ContaBoleto c;
    c.CdCobranca = t("CD_COBRANCA");
    c.Agencia = t("CD_AGENCIA");
    c.AgenciaDv = t("CD_AGENCIA_DV");
    c.Conta = t("CD_CONTA");
    c.ContaDv = t("CD_CONTA_DV");
    c.Convenio = t("CD_CONVENIO");
    const QVariant taxa = conta.value(QStringLiteral("VL_COBRANCA"));
    // A null fee becomes a zero Currency instead of an invalid value.
    c.Taxa = taxa.isNull() ? Currency() : Currency::fromDouble(taxa.toDouble());
    TituloBoleto titulo;
    const QString documento = d[QStringLiteral("CD_CREDITO")].asString();
    titulo.Identificacao = documento + QStringLiteral(" (") + d[QStringLiteral("TX_NOME")].asString() + u')';
    titulo.NossoNumero = documento;
    titulo.Vencimento = d[QStringLiteral("DT_VENCIMENTO")].asDate();
    titulo.Valor = d[QStringLiteral("VL_DOCUMENTO")].asCurrency();
    return CalcularCamposBoleto(c, titulo);
}

// ---- campos calculados -------------------------------------------------------------------------------

void TfrmCobrancaImpressao::qryCobrancaCalcFields(DataSet &d)
{
    auto campo = [&d](const char *nome) -> Field & { return d[QString::fromLatin1(nome)]; };
    // Only document kind "C" fills the payer, due-date and boleto fields. Every kind still gets
    // TX_EXTENSO below.
    if (TipoDocumento == QLatin1String("C")) {
        const QVariantMap cli = Cliente(d[QStringLiteral("ID_CLIENTE")].value());
        // An empty map means the client row was not found. The error stops ConferirBoletos for
        // boleto and carnê layouts.
        if (cli.isEmpty()) {
            campo("TX_ERRO_BOLETO").setAsString(ClienteNaoEncontrado);
        } else {
            auto v = [&cli](const QString &nome) { return cli.value(nome); };
            const QString corresp = v(QStringLiteral("TP_CORRESPONDENCIA")).toString();
            // An empty code or "A" bills the client itself, with the CPF for type "F" and
            // otherwise the CNPJ. "P", "M" and "R" bill the father, the mother or the responsible
            // person through prefixed columns, which have no number or complement. Any other code
            // leaves the payer fields empty.
            if (corresp.isEmpty() || corresp == QLatin1String("A")) {
                campo("TX_COBRANCA_NOME").setValue(v(QStringLiteral("TX_NOME")));
                campo("TX_COBRANCA_DOCUMENTO").setValue(v(QStringLiteral("TP_CLIENTE")).toString() == QLatin1String("F")
                                                            ? v(QStringLiteral("TX_CPF")) : v(QStringLiteral("TX_CNPJ")));
                campo("TX_COBRANCA_ENDERECO").setValue(v(QStringLiteral("TX_COB_ENDERECO")));
                campo("NR_COBRANCA_NUMERO").setValue(v(QStringLiteral("NR_COB_NUMERO")));
                campo("TX_COBRANCA_COMPLEMENTO").setValue(v(QStringLiteral("TX_COB_COMPLEMENTO")));
                campo("TX_COBRANCA_BAIRRO").setValue(v(QStringLiteral("TX_COB_BAIRRO")));
                campo("TX_COBRANCA_CIDADE").setValue(v(QStringLiteral("TX_COB_CIDADE")));
                campo("TX_COBRANCA_ESTADO").setValue(v(QStringLiteral("TX_COB_ESTADO")));
                campo("TX_COBRANCA_CEP").setValue(v(QStringLiteral("TX_COB_CEP")));
            } else if (corresp == QLatin1String("P") || corresp == QLatin1String("M") || corresp == QLatin1String("R")) {
                const QString p = corresp == QLatin1String("P") ? QStringLiteral("TX_PAI_")
                                : corresp == QLatin1String("M") ? QStringLiteral("TX_MAE_") : QStringLiteral("TX_RESP_");
                campo("TX_COBRANCA_NOME").setValue(v(p + QStringLiteral("NOME")));
                campo("TX_COBRANCA_DOCUMENTO").setValue(v(p + QStringLiteral("CPF")));
                campo("TX_COBRANCA_ENDERECO").setValue(v(p + QStringLiteral("ENDERECO")));
                campo("TX_COBRANCA_BAIRRO").setValue(v(p + QStringLiteral("BAIRRO")));
                campo("TX_COBRANCA_CIDADE").setValue(v(p + QStringLiteral("CIDADE")));
                campo("TX_COBRANCA_ESTADO").setValue(v(p + QStringLiteral("ESTADO")));
                campo("TX_COBRANCA_CEP").setValue(v(p + QStringLiteral("CEP")));
            }
        }
        // "Contra Apresentação" replaces the due-date text on every row of the run.
        campo("TX_VENCIMENTO").setAsString(chkContraApresentacao->isChecked()
                                               ? s("CONTRA APRESENTAÇÃO")
                                               : d[QStringLiteral("DT_VENCIMENTO")].asDate().toString(QStringLiteral("dd/MM/yyyy")));

        const CamposBoleto b = CamposDaLinha(d);
        campo("CD_BANCO").setAsString(b.Banco);
        campo("TX_CARTEIRA").setAsString(b.Carteira);
        campo("TX_NOSSO_NUMERO").setAsString(b.NossoNumero);
        campo("TX_AGENCIA_CODIGO").setAsString(b.AgenciaCodigo);
        campo("TX_CODIGO_BARRAS").setAsString(b.CodigoBarras);
        campo("TX_REPRESENTACAO").setAsString(b.LinhaDigitavel);
        // A client-not-found message written earlier keeps precedence over the boleto's own error.
        if (!b.Erro.isEmpty() && campo("TX_ERRO_BOLETO").asString().isEmpty()) campo("TX_ERRO_BOLETO").setAsString(b.Erro);
        const QVariantMap conta = ContaDoTitulo(d[QStringLiteral("ID_CONTA_CREDITO")].value());
        // With an account, the bank field is its code and check digit joined by a hyphen, for
        // example "237-2".
        if (!conta.isEmpty())
            campo("TX_CODIGO_BANCO").setAsString(conta.value(QStringLiteral("CD_BANCO")).toString() + u'-'
                                                 + conta.value(QStringLiteral("CD_BANCO_DV")).toString());
    }
    const Currency valor = d[QStringLiteral("VL_DOCUMENTO")].asCurrency();
    // The absolute value with two decimals is written out, so a negative amount reads as its
    // magnitude.
    m_extenso.setNumero(valor.abs().toString(2, false));
    campo("TX_EXTENSO").setAsString(u'(' + m_extenso.Extenso() + u')');
}

// ---- impressão ---------------------------------------------------------------------------------------

bool TfrmCobrancaImpressao::ConferirBoletos()
{
    // Rows are scanned once, and identical error texts are kept only once. Many titles with the
    // same problem therefore produce a single line in the warning.
    QStringList erros;
    for (bool ok = qryCobranca.first(); ok && !qryCobranca.eof(); ok = qryCobranca.next()) {
        const QString erro = qryCobranca[QStringLiteral("TX_ERRO_BOLETO")].asString();
        if (!erro.isEmpty() && !erros.contains(erro)) erros << erro;
    }
    // The cursor is returned to the first row, so the preview starts from the first title.
    qryCobranca.first();
    if (erros.isEmpty()) return true;
    Dialogs::warning(erros.join(QStringLiteral("\r")));
    return false;
}

void TfrmCobrancaImpressao::ImprimirCobranca()
{
    CursorNormalAoSair normal;
    qryCobranca.first();

    // The proof of delivery takes precedence over TipoDocumento. It is shown through the embedded
    // preview, with no layout kept.
    if (chkComprovante->isChecked()) {
        Report r = LayoutsImpressaoCobranca::Comprovante();
        Exibir(r, false);
        return;
    }

    Connection &c = dtmOrvanel->conexao();
    // The first row's account decides the layout for all rows of the run.
    const QVariant idConta = qryCobranca[QStringLiteral("ID_CONTA_CREDITO")].value();
    if (TipoDocumento == QLatin1String("C")) {
        // The account must be an active chart row of type 'A' marked as a current account. Any
        // other account stops printing with ContaCreditoIncorreta.
        const QVariant classificacao = idConta.isNull() ? QVariant() : c.scalar(QStringLiteral(
            "SELECT CD_CLASSIFICACAO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ? AND TP_CONTA = 'A' "
            "AND TP_CONTACORRENTE = 'S' AND TP_SITUACAO = 'A'"), {idConta});
        if (!classificacao.isValid() || classificacao.isNull()) {
            Dialogs::warning(ContaCreditoIncorreta);
            return;
        }
        const QString cls = classificacao.toString();
        const QString contasCaixa = c.scalar(QStringLiteral("SELECT FIRST 1 CD_CONTA_CONTASCAIXA FROM ORV_CONFIGURACAO")).toString();
        const QString contasBancarias = c.scalar(QStringLiteral("SELECT FIRST 1 CD_CONTA_CONTASBANCARIAS FROM ORV_CONFIGURACAO")).toString();
        // The classification is compared with the configured cash-account and bank-account
        // classifications. Matching neither, or a bank collection type other than F, B or C, shows
        // nothing.
        if (!cls.isEmpty() && cls == contasCaixa) {
            const QString caixa = c.scalar(QStringLiteral("SELECT FIRST 1 TX_DESCRICAO FROM ORV_CONTASCAIXA WHERE ID_PLANOCONTA = ?"),
                                           {idConta}).toString();
            Report r = LayoutsImpressaoCobranca::Recibo();
            r.name = QStringLiteral("Cobrança Recibo ") + caixa;
            Exibir(r, true);
        } else if (!cls.isEmpty() && cls == contasBancarias) {
            const QVariantMap conta = ContaDoTitulo(idConta);
            const QString tipo = conta.value(QStringLiteral("TP_COBRANCA")).toString();
            const QString descricao = conta.value(QStringLiteral("TX_DESCRICAO")).toString();
            if (tipo == QLatin1String("F")) {
                Report r = LayoutsImpressaoCobranca::Formulario();
                r.name = s("Cobrança Formulário ") + descricao;
                Exibir(r, true);
            } else if (tipo == QLatin1String("B")) {
                if (!ConferirBoletos()) return;
                Report r = LayoutsImpressaoCobranca::Boleto();
                r.name = s("Cobrança Boletos ") + descricao;
                // This uses the same test as the single-title branch in MontarConsultaCobranca.
                // The recipient's name and e-mail are set on dtmSistema only for one title, and
                // Limpar clears them when this block ends, after Exibir has returned.
                const bool umTitulo = !(IdLancamento != 0 && IdRecebimento == 0);
                if (umTitulo) {
                    dtmSistema->NomeDestinatario = qryCobranca[QStringLiteral("TX_NOME")].asString();
                    dtmSistema->EmailDestinatario = qryCobranca[QStringLiteral("TX_EMAIL")].asString();
                }
                struct Limpar {
                    bool ativo;
                    ~Limpar()
                    {
                        if (!ativo || !dtmSistema) return;
                        dtmSistema->NomeDestinatario.clear();
                        dtmSistema->EmailDestinatario.clear();
                    }
                } limpar{umTitulo};
                Exibir(r, true);
            } else if (tipo == QLatin1String("C")) {
                if (!ConferirBoletos()) return;
                Report r = LayoutsImpressaoCobranca::Carne();
                r.name = s("Cobrança Carnês ") + descricao;
                Exibir(r, true);
            }
        }
    } else if (TipoDocumento == QLatin1String("D")) {
        // a duplicata leva o nome da conta do próprio título
        QString descricao = ContaDoTitulo(idConta).value(QStringLiteral("TX_DESCRICAO")).toString();
        // When no bank account owns the chart row, the cash account's description is used instead.
        if (descricao.isEmpty() && !idConta.isNull())
            descricao = c.scalar(QStringLiteral("SELECT FIRST 1 TX_DESCRICAO FROM ORV_CONTASCAIXA WHERE ID_PLANOCONTA = ?"),
                                 {idConta}).toString();
        Report r = LayoutsImpressaoCobranca::Duplicata();
        r.name = QStringLiteral("Cobrança Duplicata ") + descricao;
        Exibir(r, true);
    }
}

void TfrmCobrancaImpressao::Exibir(Report &layout, bool guardarLayout)
{
    // Both pipelines are passed for every layout, whether it reads bank-account fields or not.
    const QList<DataPipeline *> pipelines = {m_pplCobranca.get(), m_pplContasBancarias.get()};
    // Every layout except the proof of delivery goes through dtmSistema's viewer.
    if (guardarLayout) {
        dtmSistema->VisualizarRelatorio(layout, pipelines, this);
        return;
    }
    // o comprovante: o layout embutido na tela do gerador, maximizada na largura da página
    PipelinesSistema sistema(dtmOrvanel->conexao());
    ReportEngine engine;
    for (DataPipeline *p : pipelines) engine.addPipeline(p);
    // The system's pipelines are added after the window's two.
    for (DataPipeline *p : sistema.Lista()) engine.addPipeline(p);
    engine.setPrintDateTime(Relogio::Agora());
    QDialog tela(this);
    tela.setWindowTitle(layout.name);
    auto *caixa = new QVBoxLayout(&tela);
    caixa->setContentsMargins(0, 0, 0, 0);
    auto *preview = new ReportPreview(&tela);
    caixa->addWidget(preview);
    // The report is generated before the dialog is shown. exec blocks until the user closes the
    // preview, so qryCobranca stays open meanwhile.
    preview->setReport(engine.generate(layout));
    preview->setZoomMode(ReportPreview::ZoomMode::PageWidth);
    tela.setWindowState(Qt::WindowMaximized);
    tela.exec();
}
