#include "relCobranca.h"
#include "Direitos.h"
#include "FuncoesGerais.h"
#include "relCobrancaLayouts.h"
#include "LayoutListagem.h"
#include "Relogio.h"
#include "VisualizarRelatorio.h"
#include "dtmSistema.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "money/Currency.h"
#include "ui/DBEdit.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/StatusBar.h"
#include "text/TextoImpressora.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace orvanel::mail;

const QStringList TrelCobranca::Formatos{
    QStringLiteral("Maiores Devedores"), QStringLiteral("Relação por Cliente"), QStringLiteral("Total por Cliente"),
    QStringLiteral("Total por Bairro"),  QStringLiteral("Total por Cidade"),    QStringLiteral("Total por Região"),
    QStringLiteral("Carta de Cobrança"), QStringLiteral("Carta de Aviso Final"), QStringLiteral("Carta de SPC"),
    QStringLiteral("Protocolo de Entrega")};
const QStringList TrelCobranca::Ordens{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Bairro + Rua + Nº"),
                                       QStringLiteral("Bairro + Nome")};

namespace {

enum FormatoCobranca { Ranking, Relacao, TotalCliente, TotalBairro, TotalCidade, TotalRegiao, Cobranca, AvisoFinal, SPC, Protocolo };

// Days late as the letters count them: a title due on a Saturday or Sunday
// may be paid on the Monday.  Titles not yet due are not late.
int DiasAtrasoCobranca(const QDate &vencimento)
{
    if (!vencimento.isValid()) return 0;
    qint64 dias = vencimento.daysTo(Relogio::Hoje());
    if (dias > 0 && vencimento.dayOfWeek() == Qt::Saturday) dias -= 2;
    else if (dias > 0 && vencimento.dayOfWeek() == Qt::Sunday) dias -= 1;
    return int(std::max<qint64>(0, dias));
}

Currency Percentual(Currency valor, double percentual)
{
    return (valor * (percentual / 100.0)).roundedToCents();
}

QString SemCaracteresDeCaminho(const QString &nome)
{
    QString out;
    for (QChar c : nome)
        if (!QStringLiteral("/\\:*?\"<>|").contains(c) && c.unicode() >= 32) out += c;
    return out.trimmed();
}

const QString ColunasCliente = QStringLiteral(
    "C.ID_CLIENTE, C.ID_PLANOCONTA, C.CD_CLIENTE, C.TX_RESP_NOME, C.TX_TELEFONE, C.TX_CELULAR, C.TX_TELEFONE_RESIDENCIAL, "
    "C.TX_TELEFONE_CELULAR, C.TX_TELEFONE_COMERCIAL, C.TX_TELEFONE_CONTATO, C.TP_SITUACAO, "
    "CASE C.TP_SITUACAO WHEN 'A' THEN 'Ativo' WHEN 'I' THEN 'Inativo' WHEN 'B' THEN 'Bloqueado' WHEN 'X' THEN 'Cancelado' "
    "ELSE '' END AS TX_SITUACAO");

} // namespace

TrelCobranca::TrelCobranca(QWidget *owner, Connection *conexao)
    : TrelPadrao(owner, QStringLiteral("relCobranca")), m_conexao(conexao ? *conexao : dtmSistema->IBODatabase()),
      pplRecebimentos(QStringLiteral("Cobranca"), &qryRecebimentos),
      m_layouts{LayoutsCobranca::MaioresDevedores(), LayoutsCobranca::RelacaoPorCliente(), LayoutsCobranca::TotalPorCliente(),
                LayoutsCobranca::TotalPorBairro(),   LayoutsCobranca::TotalPorCidade(),    LayoutsCobranca::TotalPorRegiao(),
                LayoutsCobranca::CartaCobranca(),    LayoutsCobranca::CartaAvisoFinal(),   LayoutsCobranca::CartaSPC(),
                LayoutsCobranca::ProtocoloEntrega()}
{
    setWindowTitle(QStringLiteral("Relatório de Cobrança"));
    Connection &c = m_conexao;
    qryRecebimentos.setConnection(&c);
    qryRecebimentos.setReadOnly(true);
    const auto lista = [&](const QString &sql) { return ListaLeitura(c, sql); };
    // The retail module's sellers when the retail configuration names an
    // application, else the subscription module's.
    m_vendedorVarejo = !c.scalar(QStringLiteral("SELECT FIRST 1 TP_APLICACAO FROM PLM_CONFIGURACAO WHERE TP_APLICACAO IS NOT NULL "
                                                 "AND TP_APLICACAO <> ''"), {}).toString().isEmpty();
    m_tblVendedores = lista(m_vendedorVarejo ? QStringLiteral("SELECT ID_VENDEDOR, TX_NOME FROM PLM_VENDEDORES ORDER BY TX_NOME")
                                             : QStringLiteral("SELECT ID_VENDEDOR, TX_NOME FROM TBN_VENDEDORES ORDER BY TX_NOME"));
    m_tblClientes = lista(QStringLiteral("SELECT ID_PLANOCONTA, TX_NOME FROM ORV_CLIENTES WHERE ID_PLANOCONTA IS NOT NULL ORDER BY TX_NOME"));
    m_tblCentros = lista(QStringLiteral("SELECT ID_CENTROCUSTO, TX_TITULO FROM ORV_CENTROSCUSTO WHERE TP_SITUACAO = 'A' ORDER BY TX_TITULO"));
    m_tblFormas = lista(QStringLiteral("SELECT ID_FORMARECEBIMENTO, TX_DESCRICAO FROM ORV_FORMASRECEBIMENTO ORDER BY TX_DESCRICAO"));
    m_tblReceitas = lista(QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS WHERE TP_CONTA = 'A' AND TP_GRUPO = 'R' "
                                         "ORDER BY TX_TITULO"));
    m_tblSituacoes = lista(QStringLiteral("SELECT CAST('A' AS VARCHAR(1)) AS TP_SITUACAO, CAST('Ativo' AS VARCHAR(20)) AS TX_SITUACAO, 1 AS N "
                                          "FROM RDB$DATABASE UNION ALL SELECT 'I', 'Inativo', 2 FROM RDB$DATABASE "
                                          "UNION ALL SELECT 'B', 'Bloqueado', 3 FROM RDB$DATABASE ORDER BY 3"));

    const QMetaType valor(QMetaType::Double), inteiro(QMetaType::Int);
    qryRecebimentos.addCalculatedField(QStringLiteral("NR_DIAS_ATRASO"), inteiro);
    qryRecebimentos.addCalculatedField(QStringLiteral("VL_CALC_JUROS"), valor);
    qryRecebimentos.addCalculatedField(QStringLiteral("VL_CALC_MULTA"), valor);
    qryRecebimentos.addCalculatedField(QStringLiteral("VL_CALC_RECEBIMENTO"), valor);
    qryRecebimentos.addCalculatedField(QStringLiteral("VL_CALC_DESCONTO"), valor);
    qryRecebimentos.onCalcFields = [this](DataSet &d) {
        Field *vencimento = d.findField(QStringLiteral("DT_VENCIMENTO"));
        if (!vencimento) return; // the ranking has one row per client
        const int dias = DiasAtrasoCobranca(vencimento->asDate());
        const Currency documento = d[QStringLiteral("VL_DOCUMENTO")].asCurrency();
        const Currency juros = (documento * (m_prJuros / 100.0 * dias)).roundedToCents();
        const Currency multa = Percentual(documento, m_prMulta);
        d[QStringLiteral("NR_DIAS_ATRASO")].setAsInteger(dias);
        d[QStringLiteral("VL_CALC_JUROS")].setAsCurrency(juros);
        d[QStringLiteral("VL_CALC_MULTA")].setAsCurrency(multa);
        d[QStringLiteral("VL_CALC_RECEBIMENTO")].setAsCurrency(multa + documento + juros);
        d[QStringLiteral("VL_CALC_DESCONTO")].setAsCurrency(
            documento - Percentual(documento, d[QStringLiteral("PR_BOLETO_DESCONTO_FIXO")].asFloat()));
    };

    // ---- controls
    // the filters in two columns, so the window fits a small screen
    const DuasColunas colunas = FiltrosEmDuasColunas(pnlCorpo);
    QVBoxLayout *const raiz = colunas.raiz, *const esquerda = colunas.esquerda, *const direita = colunas.direita;
    QVBoxLayout *corpo = esquerda;
    GrupoPeriodo(pnlCorpo, corpo, edtDataInicial, edtDataFinal);
    {
        auto *g = new QGroupBox(QStringLiteral(" Faixas "), pnlCorpo);
        auto *l = new QGridLayout(g);
        int linha = 0;
        for (auto [rotulo, a, b] : {std::tuple{"Código", &edtCodigoInicial, &edtCodigoFinal},
                                    std::tuple{"Dias de Atraso", &edtAtrasoInicial, &edtAtrasoFinal},
                                    std::tuple{"Parcelas", &edtParcelasInicial, &edtParcelasFinal},
                                    std::tuple{"Valores", &edtValorInicial, &edtValorFinal}}) {
            *a = new QLineEdit(g);
            *b = new QLineEdit(g);
            // both ends of a range answer to the range's caption
            (*a)->setAccessibleName(QString::fromUtf8(rotulo));
            (*b)->setAccessibleName(QString::fromUtf8(rotulo));
            l->addWidget(new QLabel(QString::fromUtf8(rotulo), g), linha, 0);
            l->addWidget(*a, linha, 1);
            l->addWidget(new QLabel(QStringLiteral("até"), g), linha, 2);
            l->addWidget(*b, linha, 3);
            ++linha;
        }
        edtDia = new QLineEdit(g);
        l->addWidget(new QLabel(QStringLiteral("Dia Vcto"), g), linha, 0);
        l->addWidget(edtDia, linha, 1);
        ++linha;
        edtEndereco = new QLineEdit(g);
        edtIBairro = new QLineEdit(g);
        l->addWidget(new QLabel(QStringLiteral("Endereço"), g), linha, 0);
        l->addWidget(edtEndereco, linha, 1, 1, 3);
        ++linha;
        l->addWidget(new QLabel(QStringLiteral("Bairro"), g), linha, 0);
        l->addWidget(edtIBairro, linha, 1, 1, 3);
        corpo->addWidget(g);
        edtCodigoInicial->setText(QStringLiteral("000001"));
        edtCodigoFinal->setText(QStringLiteral("999999"));
        for (QLineEdit *e : {edtCodigoInicial, edtCodigoFinal})
            connect(e, &QLineEdit::editingFinished, this, [e] {
                bool ok = false;
                const qlonglong n = e->text().trimmed().toLongLong(&ok);
                if (ok) e->setText(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')));
            });
    }
    const auto par = [&](const QString &titulo, const QString &todos, DataSet *lookup, const QString &chave,
                         const QString &campo, const QString &rotulo) {
        return GrupoFiltroTodos(pnlCorpo, corpo, titulo, todos, lookup, chave, campo, rotulo, this);
    };
    filtroCliente = par(QStringLiteral(" Cliente "), QStringLiteral("Todos"), m_tblClientes.get(), QStringLiteral("ID_PLANOCONTA"),
                        QStringLiteral("TX_NOME"), QStringLiteral("Cliente: "));
    filtroCentroCusto = par(QStringLiteral(" Centro de Custo "), QStringLiteral("Todos"), m_tblCentros.get(),
                            QStringLiteral("ID_CENTROCUSTO"), QStringLiteral("TX_TITULO"), QStringLiteral("Centro de Custo: "));
    corpo = direita;
    filtroFormaRecebimento = par(QStringLiteral(" Forma de Recebimento "), QStringLiteral("Todas"), m_tblFormas.get(),
                                 QStringLiteral("ID_FORMARECEBIMENTO"), QStringLiteral("TX_DESCRICAO"),
                                 QStringLiteral("Forma Recebimento: "));
    filtroContaReceita = par(QStringLiteral(" Conta Receita "), QStringLiteral("Todas"), m_tblReceitas.get(),
                             QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"), QStringLiteral("Conta Receita: "));
    filtroVendedor = par(QStringLiteral(" Vendedor "), QStringLiteral("Todos"), m_tblVendedores.get(), QStringLiteral("ID_VENDEDOR"),
                         QStringLiteral("TX_NOME"), QStringLiteral("Vendedor: "));
    filtroSituacao = par(QStringLiteral(" Situação "), QStringLiteral("Todas"), m_tblSituacoes.get(), QStringLiteral("TP_SITUACAO"),
                         QStringLiteral("TX_SITUACAO"), QStringLiteral("Situação: "));
    {
        QCheckBox *chk;
        QComboBox *cmb;
        GrupoTodos(pnlCorpo, corpo, QStringLiteral(" Bairro "), QStringLiteral("Todos"), chk, cmb);
        filtroBairro = new FiltroNome(chk, cmb, QStringLiteral("Bairro: "), this);
        filtroBairro->Preencher(Nomes(c, QStringLiteral("SELECT DISTINCT TX_NOME FROM CRM_BAIRROS WHERE TX_NOME IS NOT NULL ORDER BY 1")));
        GrupoTodos(pnlCorpo, corpo, QStringLiteral(" Cidade "), QStringLiteral("Todas"), chk, cmb);
        filtroCidade = new FiltroNome(chk, cmb, QStringLiteral("Cidade: "), this);
        filtroCidade->Preencher(Nomes(c, QStringLiteral("SELECT DISTINCT TX_NOME FROM CRM_CIDADES WHERE TX_NOME IS NOT NULL ORDER BY 1")));
    }
    const auto radios = [&](const QString &titulo, const QStringList &textos, QList<QRadioButton *> &botoes, int colunas) {
        GrupoEscolhas(pnlCorpo, corpo, titulo, textos, botoes, colunas);
    };
    // the ten formats in two rows, and the SPC choice on the left: the
    // window fits a 1366x768 screen
    radios(QStringLiteral(" Formato "), Formatos, rdgFormato, 5);
    corpo = esquerda;
    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" SPC "), {&rdbSpcTodos, &rdbSpcSim, &rdbSpcNao},
                {QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")});
    radios(QStringLiteral(" Ordem "), Ordens, rdgOrdem, 4);
    esquerda->addStretch();
    direita->addStretch();
    corpo = raiz;
    chkEmail = new QCheckBox(QStringLiteral("Somente com email"), pnlCorpo);
    chkRegistrarEmissao = new QCheckBox(QStringLiteral("Registrar Emissão das Cartas"), pnlCorpo);
    // side by side, each pair on one row
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(chkEmail);
    marcas->addWidget(chkRegistrarEmissao);
    marcas->addStretch();
    corpo->addLayout(marcas);
    txtProgesso = new QLabel(pnlCorpo);
    ProgressBar = new QProgressBar(pnlCorpo);
    auto *progresso = new QHBoxLayout;
    progresso->addWidget(txtProgesso);
    progresso->addWidget(ProgressBar, 1);
    corpo->addLayout(progresso);
    auto *botoes = new QHBoxLayout;
    btnEnviar = new QPushButton(QStringLiteral("Enviar Emails"), pnlCorpo);
    btnEnviar->setObjectName(QStringLiteral("btnEnviar"));
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), pnlCorpo);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    botoes->addStretch();
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), pnlCorpo);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setEnabled(false);
    botoes->addWidget(btnEnviar);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnVisualizar);
    corpo->addLayout(botoes);
    btnEnviar->setEnabled(false);
    for (QRadioButton *b : rdgFormato)
        connect(b, &QRadioButton::toggled, this, [this] { btnEnviar->setEnabled(FormatoCarta()); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { runGuarded([this] { btnVisualizarClick(false); }); });
    connect(btnEnviar, &QPushButton::clicked, this, [this] { runGuarded([this] { btnVisualizarClick(true); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(&m_lote, &EnvioLote::inicio, this, [this](int i, int total) {
        txtProgesso->setText(QStringLiteral("Enviando email %1/%2").arg(i + 1).arg(total));
        ProgressBar->setValue(i + 1);
    });
    connect(&m_lote, &EnvioLote::resultado, this, [this](int i, const SendResult &r) { CartaRespondida(i, r); });
    connect(&m_lote, &EnvioLote::concluido, this, [this](bool cancelado) { CartasConcluidas(cancelado); });

    DatasPadrao(edtDataInicial, edtDataFinal);
    LerConfiguracao();
}

TrelCobranca::~TrelCobranca()
{
    // the sending thread is stopped and waited for by m_lote; what it still
    // reported is not handled any more
    disconnect(&m_lote, nullptr, this, nullptr);
    qryRecebimentos.close();
}

bool TrelCobranca::FormCloseQuery()
{
    AguardarEnvio();
    return TrelPadrao::FormCloseQuery();
}

void TrelCobranca::LerConfiguracao()
{
    Connection &c = m_conexao;
    DataSet cfg(&c);
    cfg.setSql(QStringLiteral("SELECT FIRST 1 PR_JUROS, PR_MULTA FROM ORV_CONFIGURACAO ORDER BY ID_CONFIGURACAO"));
    if (cfg.open() && !cfg.eof()) {
        m_prJuros = cfg.field(0).asFloat();
        m_prMulta = cfg.field(1).asFloat();
    }
    DataSet emp(&c);
    emp.setSql(QStringLiteral("SELECT FIRST 1 TX_EMAIL_SMTP, TX_EMAIL_SMTP_PORTA, TX_EMAIL_USUARIO, TX_EMAIL_SENHA, TX_NOME "
                              "FROM SIS_EMPRESA ORDER BY ID_EMPRESA"));
    if (emp.open() && !emp.eof()) {
        ConfiguracaoSmtp.host = emp.field(0).asString().trimmed();
        const int porta = emp.field(1).asInteger();
        ConfiguracaoSmtp.port = porta > 0 ? porta : 25;
        ConfiguracaoSmtp.user = emp.field(2).asString();
        ConfiguracaoSmtp.password = emp.field(3).asString();
        ConfiguracaoSmtp.fromAddress = ConfiguracaoSmtp.user;
        m_empresa = emp.field(4).asString();
        ConfiguracaoSmtp.fromName = m_empresa;
    }
    ConfiguracaoSmtp.allowPlain = envioSemCriptografiaPermitido(dtmSistema ? dtmSistema->PastaSistema : QString());
    ConfiguracaoSmtp.timeoutSeconds = tempoLimiteEmail(dtmSistema ? dtmSistema->PastaSistema : QString());
}

bool TrelCobranca::EscolherFormato(const QString &texto) { return Escolher(rdgFormato, Formatos, texto); }

int TrelCobranca::Formato() const { return Escolhido(rdgFormato); }

int TrelCobranca::Ordem() const { return Escolhido(rdgOrdem); }

bool TrelCobranca::LerInteiro(QLineEdit *e, int *valor, bool *informado)
{
    // days, counts and the day of the month: whole numbers from zero, read as every box reads
    std::optional<Currency> lido;
    if (!readNumberBox(e, 0, NumberLimit::NotNegative, &lido)) return false;
    *informado = lido.has_value();
    *valor = lido ? static_cast<int>(std::min<int64_t>(lido->raw() / 10000, 999999)) : 0;
    return true;
}

QVariant TrelCobranca::pplConfiguracaoGetFieldValue(const QString &campo) const
{
    if (campo.compare(QLatin1String("TX_USUARIO"), Qt::CaseInsensitive) == 0)
        return dtmSistema ? dtmSistema->NomeUsuario : QString();
    return TrelPadrao::pplConfiguracaoGetFieldValue(campo);
}

void TrelCobranca::MontarSql(SqlRelatorio &sql)
{
    // Every typed number is read before anything runs.
    int atrasoIni = 0, atrasoFim = 0, parcIni = 0, parcFim = 0, dia = 0;
    bool temAtrasoIni, temAtrasoFim, temParcIni, temParcFim, temDia;
    if (!LerInteiro(edtAtrasoInicial, &atrasoIni, &temAtrasoIni) || !LerInteiro(edtAtrasoFinal, &atrasoFim, &temAtrasoFim)
        || !LerInteiro(edtParcelasInicial, &parcIni, &temParcIni) || !LerInteiro(edtParcelasFinal, &parcFim, &temParcFim)
        || !LerInteiro(edtDia, &dia, &temDia))
        Abort();
    std::optional<Currency> valorIni, valorFim;
    for (auto [e, v] : {std::pair{edtValorInicial, &valorIni}, std::pair{edtValorFinal, &valorFim}})
        if (!readNumberBox(e, 2, NumberLimit::Any, v)) Abort();
    // a range whose end comes before its start is refused, as a reversed period is
    const auto faixa = [](bool tem1, int v1, bool tem2, int v2) {
        return std::pair{tem1 ? std::optional(Currency::fromRaw(int64_t(v1) * 10000)) : std::nullopt,
                         tem2 ? std::optional(Currency::fromRaw(int64_t(v2) * 10000)) : std::nullopt};
    };
    const auto [atrasoDe, atrasoAte] = faixa(temAtrasoIni, atrasoIni, temAtrasoFim, atrasoFim);
    const auto [parcDe, parcAte] = faixa(temParcIni, parcIni, temParcFim, parcFim);
    if (!ConferirFaixa(QStringLiteral("Dias de Atraso"), atrasoDe, atrasoAte, 0, edtAtrasoFinal)
        || !ConferirFaixa(QStringLiteral("Parcelas"), parcDe, parcAte, 0, edtParcelasFinal)
        || !ConferirFaixa(QStringLiteral("Valores"), valorIni, valorFim, 2, edtValorFinal))
        Abort();

    const int formato = Formato();
    const QString codigoIni = edtCodigoInicial->text().trimmed(), codigoFim = edtCodigoFinal->text().trimmed();
    const bool faixaCodigo = codigoIni != QLatin1String("000001") || codigoFim != QLatin1String("999999");
    const QDate hoje = Relogio::Hoje();

    if (formato == Ranking) {
        sql.Texto(QStringLiteral("SELECT ") + ColunasCliente
                  + QStringLiteral(", C.TX_NOME, SUM(ORV_RECEBIMENTOS.VL_DOCUMENTO) AS VL_DEBITO, COUNT(*) AS NR_DEBITOS "));
    } else {
        sql.Texto(QStringLiteral(
                      "SELECT ORV_RECEBIMENTOS.ID_RECEBIMENTO, ORV_RECEBIMENTOS.CD_CREDITO, ORV_RECEBIMENTOS.CD_DEBITO, "
                      "ORV_RECEBIMENTOS.TX_DESCRICAO, ORV_RECEBIMENTOS.DT_EMISSAO, ORV_RECEBIMENTOS.DT_VENCIMENTO, "
                      "ORV_RECEBIMENTOS.VL_DOCUMENTO, ORV_RECEBIMENTOS.PR_BOLETO_DESCONTO_FIXO, ORV_RECEBIMENTOS.VL_BOLETO_JUROS, "
                      "ORV_RECEBIMENTOS.VL_BOLETO_MULTA, ORV_RECEBIMENTOS.NR_PARCELA, ORV_RECEBIMENTOS.NR_PARCELAS, "
                      "ORV_RECEBIMENTOS.ID_CONTA_DEBITO, ORV_RECEBIMENTOS.ID_CONTA_CREDITO, ORV_RECEBIMENTOS.ID_CONTA_RECEITA, "
                      "ORV_RECEBIMENTOS.ID_CENTROCUSTO, ORV_RECEBIMENTOS.ID_FORMA_CREDITO, "
                      "ORV_RECEBIMENTOS.TP_SITUACAO AS TP_SITUACAO_TITULO, ORV_RECEBIMENTOS.TX_REFERENCIA, ")
                  + ColunasCliente
                  + QStringLiteral(
                      ", C.TX_NOME AS TX_CLIENTE, C.TX_ENDERECO, C.NR_NUMERO, C.TX_COMPLEMENTO, C.TX_BAIRRO, C.TX_CIDADE, C.TX_ESTADO, "
                      "C.TX_CEP, C.TX_COB_ENDERECO, C.NR_COB_NUMERO, C.TX_COB_COMPLEMENTO, C.TX_COB_BAIRRO, C.TX_COB_CIDADE, "
                      "C.TX_COB_ESTADO, C.TX_COB_CEP, C.TX_REFERENCIA AS TX_ENDERECO_REFERENCIA, C.TX_EMAIL, "
                      "CASE C.TP_CLIENTE WHEN 'F' THEN C.TX_CPF WHEN 'J' THEN C.TX_CNPJ ELSE '' END AS TX_CPFCNPJ, "
                      "CASE WHEN COALESCE(C.TX_ENDERECO, '') = COALESCE(C.TX_COB_ENDERECO, '') "
                      "AND COALESCE(C.NR_NUMERO, 0) = COALESCE(C.NR_COB_NUMERO, 0) THEN D.TX_DESCRICAO ELSE '' END AS TX_CONDOMINIO, "
                      "(SELECT FIRST 1 G.TX_NOME FROM CRM_BAIRROS B JOIN CRM_REGIOES G ON G.ID_REGIAO = B.ID_REGIAO "
                      "WHERE B.TX_NOME COLLATE UNICODE_CI_AI = C.TX_BAIRRO) AS TX_REGIAO "));
    }
    sql.Texto(QStringLiteral("FROM ORV_RECEBIMENTOS JOIN ORV_CLIENTES C ON C.ID_PLANOCONTA = ORV_RECEBIMENTOS.ID_CONTA_DEBITO "
                             "LEFT JOIN TBN_CONDOMINIOS D ON D.ID_CONDOMINIO = C.ID_CONDOMINIO "
                             "WHERE ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NULL AND ORV_RECEBIMENTOS.TP_RECEBIMENTO = 'R' "
                             "AND ORV_RECEBIMENTOS.TP_SITUACAO <> 'X'"));
    if (formato == Ranking || faixaCodigo) {
        sql.Igual(QStringLiteral(" AND C.CD_CLIENTE >= "), codigoIni);
        sql.Igual(QStringLiteral(" AND C.CD_CLIENTE <= "), codigoFim);
    }
    if (rdbSpcSim->isChecked()) sql.Texto(QStringLiteral(" AND C.TP_SPC = 'S'"));
    else if (rdbSpcNao->isChecked()) sql.Texto(QStringLiteral(" AND COALESCE(C.TP_SPC, '') <> 'S'"));
    if (filtroCentroCusto->Ativo()) sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_CENTROCUSTO = "), filtroCentroCusto->Chave());
    if (filtroFormaRecebimento->Ativo())
        sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_FORMA_CREDITO = "), filtroFormaRecebimento->Chave());
    if (filtroContaReceita->Ativo()) sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_CONTA_RECEITA = "), filtroContaReceita->Chave());
    if (filtroCliente->Ativo()) sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_CONTA_DEBITO = "), filtroCliente->Chave());

    const QString endereco = edtEndereco->text().simplified();
    if (!endereco.isEmpty()) {
        QStringList palavras = endereco.split(QLatin1Char(' '));
        bool ok = false;
        const int numero = palavras.last().toInt(&ok);
        if (ok && numero >= 1 && palavras.size() > 1) {
            palavras.removeLast();
            sql.Igual(QStringLiteral(" AND UPPER(C.TX_ENDERECO) LIKE "),
                      QLatin1Char('%') + EscaparLike(palavras.join(QLatin1Char(' ')).toUpper()) + QLatin1Char('%'),
                      QStringLiteral(" ESCAPE '\\'"));
            sql.Igual(QStringLiteral(" AND C.NR_NUMERO = "), numero);
        } else {
            sql.Igual(QStringLiteral(" AND UPPER(C.TX_ENDERECO) LIKE "),
                      QLatin1Char('%') + EscaparLike(endereco.toUpper()) + QLatin1Char('%'), QStringLiteral(" ESCAPE '\\'"));
        }
    }
    const QString bairro = edtIBairro->text().trimmed();
    if (!bairro.isEmpty())
        sql.Igual(QStringLiteral(" AND UPPER(C.TX_BAIRRO) LIKE "), QLatin1Char('%') + EscaparLike(bairro.toUpper()) + QLatin1Char('%'),
                  QStringLiteral(" ESCAPE '\\'"));
    if (filtroBairro->Ativo())
        sql.Igual(QStringLiteral(" AND C.TX_BAIRRO COLLATE UNICODE_CI_AI = "), filtroBairro->Texto());
    if (filtroCidade->Ativo())
        sql.Igual(QStringLiteral(" AND C.TX_CIDADE COLLATE UNICODE_CI_AI = "), filtroCidade->Texto());
    if (filtroVendedor->Ativo()) {
        if (m_vendedorVarejo) sql.Igual(QStringLiteral(" AND C.ID_VENDEDOR = "), filtroVendedor->Chave());
        else
            sql.Igual(QStringLiteral(" AND C.ID_CLIENTE IN (SELECT ID_CLIENTE FROM TBN_CONTRATOS WHERE ID_VENDEDOR = "),
                      filtroVendedor->Chave(), QStringLiteral(")"));
    }
    if (filtroSituacao->Ativo()) sql.Igual(QStringLiteral(" AND C.TP_SITUACAO = "), filtroSituacao->Chave());
    if (temDia) sql.Igual(QStringLiteral(" AND EXTRACT(DAY FROM ORV_RECEBIMENTOS.DT_VENCIMENTO) = "), dia);
    const QDate inicio = edtDataInicial->Data();
    const QDate fim = edtDataFinal->Data().isValid() ? edtDataFinal->Data() : hoje;
    sql.Periodo(QStringLiteral("ORV_RECEBIMENTOS.DT_VENCIMENTO"), inicio, fim);

    // Days late: due between today - final and today - initial.
    if (temAtrasoIni || temAtrasoFim) {
        const QDate de = temAtrasoFim ? hoje.addDays(-atrasoFim) : QDate();
        const QDate ate = temAtrasoIni ? hoje.addDays(-atrasoIni) : hoje;
        sql.Periodo(QStringLiteral("ORV_RECEBIMENTOS.DT_VENCIMENTO"), de, ate);
    }
    if (temParcIni || temParcFim) {
        sql.Texto(QStringLiteral(" AND C.ID_PLANOCONTA IN (SELECT X.ID_CONTA_DEBITO FROM ORV_RECEBIMENTOS X WHERE "
                                 "X.DT_RECEBIMENTO IS NULL AND X.TP_SITUACAO = 'A'"));
        sql.Periodo(QStringLiteral("X.DT_VENCIMENTO"), inicio, fim);
        sql.Texto(QStringLiteral(" GROUP BY X.ID_CONTA_DEBITO HAVING 1=1"));
        if (temParcIni) sql.Igual(QStringLiteral(" AND COUNT(*) >= "), parcIni);
        if (temParcFim) sql.Igual(QStringLiteral(" AND COUNT(*) <= "), parcFim);
        sql.Texto(QStringLiteral(")"));
    }
    if (chkEmail->isChecked() || m_enviando) sql.Texto(QStringLiteral(" AND C.TX_EMAIL <> ''"));

    if (formato == Ranking) {
        sql.Texto(QStringLiteral(" GROUP BY C.ID_CLIENTE, C.ID_PLANOCONTA, C.CD_CLIENTE, C.TX_RESP_NOME, C.TX_TELEFONE, C.TX_CELULAR, "
                                 "C.TX_TELEFONE_RESIDENCIAL, C.TX_TELEFONE_CELULAR, C.TX_TELEFONE_COMERCIAL, C.TX_TELEFONE_CONTATO, "
                                 "C.TP_SITUACAO, C.TX_NOME"));
        if (valorIni || valorFim) {
            sql.Texto(QStringLiteral(" HAVING 1=1"));
            if (valorIni) sql.Igual(QStringLiteral(" AND SUM(ORV_RECEBIMENTOS.VL_DOCUMENTO) >= "), valorIni->toDouble());
            if (valorFim) sql.Igual(QStringLiteral(" AND SUM(ORV_RECEBIMENTOS.VL_DOCUMENTO) <= "), valorFim->toDouble());
        }
        sql.Texto(QStringLiteral(" ORDER BY SUM(ORV_RECEBIMENTOS.VL_DOCUMENTO) DESC, C.TX_NOME"));
        return;
    }
    const QString resto = QStringLiteral(", C.ID_CLIENTE, ORV_RECEBIMENTOS.DT_VENCIMENTO, ORV_RECEBIMENTOS.ID_CONTA_CREDITO, "
                                         "ORV_RECEBIMENTOS.CD_CREDITO");
    QString ordem;
    switch (formato) {
    case TotalBairro: ordem = QStringLiteral("C.TX_BAIRRO"); break;
    case TotalCidade: ordem = QStringLiteral("C.TX_CIDADE"); break;
    case TotalRegiao: ordem = QStringLiteral("TX_REGIAO"); break;
    default:
        switch (Ordem()) {
        case 0: ordem = QStringLiteral("C.CD_CLIENTE"); break;
        case 1: ordem = QStringLiteral("C.TX_NOME"); break;
        case 2: ordem = QStringLiteral("C.TX_COB_BAIRRO, C.TX_COB_ENDERECO, C.NR_COB_NUMERO, C.TX_NOME"); break;
        default: ordem = QStringLiteral("C.TX_COB_BAIRRO, C.TX_NOME"); break;
        }
    }
    sql.Texto(QStringLiteral(" ORDER BY ") + ordem + resto);
}

void TrelCobranca::MontarTextos()
{
    QStringList rotulos{filtroCentroCusto->Rotulo(), filtroContaReceita->Rotulo(), filtroSituacao->Rotulo(),
                        filtroCliente->Rotulo(), filtroVendedor->Rotulo(), filtroBairro->Rotulo(), filtroCidade->Rotulo()};
    if (Formato() == Ranking) {
        // the heading states the values the filter read
        const auto texto = [](QLineEdit *e) { return readTypedNumber(e->text(), 2).value.value_or(Currency()).toString(2); };
        const bool a = !edtValorInicial->text().trimmed().isEmpty(), b = !edtValorFinal->text().trimmed().isEmpty();
        if (a && b) rotulos << QStringLiteral("Valores de ") + texto(edtValorInicial) + QStringLiteral(" a ") + texto(edtValorFinal);
        else if (a) rotulos << QStringLiteral("Valores acima de ") + texto(edtValorInicial);
        else if (b) rotulos << QStringLiteral("Valores abaixo de ") + texto(edtValorFinal);
    }
    const auto inteiro = [](QLineEdit *e) {
        const TypedNumber n = readTypedNumber(e->text(), 0);
        return n.value ? QString::number(n.value->raw() / 10000) : QString();
    };
    const QString ai = inteiro(edtAtrasoInicial), af = inteiro(edtAtrasoFinal);
    if (!ai.isEmpty() && !af.isEmpty()) rotulos << ai + QStringLiteral(" a ") + af + QStringLiteral(" dias de atraso");
    else if (!af.isEmpty()) rotulos << QStringLiteral("Até ") + af + QStringLiteral(" dias de atraso");
    else if (!ai.isEmpty()) rotulos << QStringLiteral("Após ") + ai + QStringLiteral(" dias de atraso");
    const QString pi = inteiro(edtParcelasInicial), pf = inteiro(edtParcelasFinal);
    if (!pi.isEmpty() && !pf.isEmpty()) rotulos << QStringLiteral("Entre %1 até %2 parcelas de atraso").arg(pi, pf);
    else if (!pi.isEmpty()) rotulos << QStringLiteral("Após %1 parcelas de atraso").arg(pi);
    else if (!pf.isEmpty()) rotulos << QStringLiteral("Até %1 parcelas de atraso").arg(pf);
    Titulo = TextoTitulo(rotulos);
    const QDate fim = edtDataFinal->Data().isValid() ? edtDataFinal->Data() : Relogio::Hoje();
    Periodo = TextoPeriodo(edtDataInicial->Data(), fim);
}

Report &TrelCobranca::LayoutEscolhido() { return m_layouts[Formato()]; }

QList<int> TrelCobranca::Clientes()
{
    QList<int> out;
    qryRecebimentos.disableControls();
    for (bool ok = qryRecebimentos.first(); ok && !qryRecebimentos.eof(); ok = qryRecebimentos.next()) {
        const int id = qryRecebimentos.fieldByName(QStringLiteral("ID_CLIENTE")).asInteger();
        if (out.isEmpty() || out.last() != id) out << id;
    }
    qryRecebimentos.first();
    qryRecebimentos.enableControls();
    return out;
}

void TrelCobranca::btnVisualizarClick(bool enviar)
{
    if (!Direitos::PermitirJanela(QStringLiteral("TrelCobranca"))) return;
    if (!edtDataInicial->Data().isValid()) {
        Dialogs::information(QStringLiteral("Selecione a DATA INICIAL de vencimento"));
        return;
    }
    if (!edtDataFinal->Data().isValid()) {
        Dialogs::information(QStringLiteral("Selecione a DATA FINAL de vencimento"));
        return;
    }
    if (enviar && !FormatoCarta()) return;
    m_enviando = enviar;
    struct Fim {
        bool &f;
        ~Fim() { f = false; }
    } fim{m_enviando};
    {
        SqlRelatorio sql;
        MontarSql(sql);
        sql.Aplicar(qryRecebimentos);
        if (!qryRecebimentos.open()) return;
    }
    MontarTextos();
    if (enviar) {
        EnviarCartasCobranca();
    } else {
        QList<DataPipeline *> pipelines = Pipelines();
        pipelines << &pplConfiguracao();
        Exibir(LayoutEscolhido(), pipelines);
        if (FormatoCarta() && chkRegistrarEmissao->isChecked()) Registrar(Clientes(), false, Formato());
    }
    qryRecebimentos.close();
}

bool TrelCobranca::GerarCarta(Report &layout, const QString &arquivo)
{
    QList<DataPipeline *> pipelines = Pipelines();
    pipelines << &pplConfiguracao();
    return ImprimirRelatorioPdf(layout, pipelines, arquivo, &m_erroCarta);
}

void TrelCobranca::EnviarCartasCobranca()
{
    if (m_lote.emAndamento()) return;
    ClientesEnviados.clear();
    ClientesNaoConfirmados.clear();
    m_falhas.clear();
    m_semConfirmacao.clear();
    m_ignorados.clear();
    txtProgesso->setText(QStringLiteral("Conectando no servidor de email..."));
    chkRegistrarEmissao->setChecked(true);
    std::unique_ptr<MailSender> remetente;
    if (!ConfiguracaoSmtp.host.isEmpty())
        remetente = CriarRemetente ? CriarRemetente(ConfiguracaoSmtp) : std::make_unique<SmtpSender>(ConfiguracaoSmtp);
    // A server that cannot be reached, or refuses the login, stops here:
    // nothing is printed, sent or recorded, and the user reads why.  The
    // window answers meanwhile ("Cancelar" stops the wait).
    btnEnviar->setEnabled(false);
    btnCancelar->setEnabled(true);
    const SendResult conexao = remetente ? m_lote.verificar(*remetente) : SendResult();
    const auto parar = [this] {
        btnCancelar->setEnabled(false);
        btnEnviar->setEnabled(FormatoCarta());
    };
    if (conexao.cancelado || (remetente && m_lote.cancelado())) {
        parar();
        txtProgesso->setText(QStringLiteral("Envio cancelado - 0 emails enviados com sucesso"));
        return;
    }
    if (!conexao.accepted) {
        parar();
        txtProgesso->setText(QStringLiteral("Falha ao conectar no servidor de email"));
        stbStatus->showMessage(QStringLiteral("Desconectado"));
        Dialogs::error(QStringLiteral("Falha ao conectar no servidor de email.\r")
                       + (remetente ? conexao.error.left(300)
                                    : QStringLiteral("O servidor de email (SMTP) não está informado no cadastro da empresa.")));
        return;
    }
    Report &layout = LayoutEscolhido();
    // The program folder, or the user's data folder where the program folder
    // cannot be written, as the preview does with its PDF.
    QString pasta = dtmSistema ? dtmSistema->PastaSistema : QString();
    const auto gravavel = [](const QString &p) { return !p.isEmpty() && QFileInfo(p).isDir() && QFileInfo(p).isWritable(); };
    if (!gravavel(pasta) && dtmSistema) {
        pasta = dtmSistema->PastaDadosUsuario;
        QDir().mkpath(pasta);
    }
    const QString nomeArquivo = SemCaracteresDeCaminho(QStringLiteral("Comunicado ") + m_empresa) + QStringLiteral(".pdf");
    const QString arquivo = QDir(pasta).filePath(nomeArquivo);
    const QString assunto = Formatos[Formato()];

    QByteArray logo;
    QString assinatura;
    {
        DataSet emp(&m_conexao);
        emp.setSql(QStringLiteral("SELECT FIRST 1 BL_LOGOMARCA, TL_EMAIL_ASSINATURA FROM SIS_EMPRESA ORDER BY ID_EMPRESA"));
        if (emp.open() && !emp.eof()) {
            logo = emp.field(0).asBytes();
            assinatura = emp.field(1).asString();
        }
    }
    QStringList html{QStringLiteral("<html>"), QStringLiteral("<head>"),
                     QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
                     QStringLiteral("<title>Carta de Cobranca</title>"), QStringLiteral("</head>"), QStringLiteral("<body>"),
                     QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")};
    if (!logo.isEmpty())
        html << QStringLiteral("<tr><td><img src=\"cid:logo\" alt=\"Logo\"></td></tr>");
    html << QStringLiteral("<tr><td><p>") + assinatura.toHtmlEscaped() + QStringLiteral("</p></td></tr>") << QStringLiteral("</table>")
         << QStringLiteral("</body>") << QStringLiteral("</html>");

    // Every letter is printed here, on the window's thread (the report reads
    // the database); only the sending goes to the sending thread.
    const QList<int> clientes = Clientes();
    ProgressBar->setRange(0, int(clientes.size()));
    QList<Message> mensagens;
    m_clientesLote.clear();
    m_enderecosLote.clear();
    int posicao = 0;
    for (int id : clientes) {
        ++posicao;
        txtProgesso->setText(QStringLiteral("Preparando carta %1/%2").arg(posicao).arg(clientes.size()));
        QCoreApplication::processEvents();
        if (m_lote.cancelado()) break;
        qryRecebimentos.setFilterFunction([id](DataSet &d) { return d.fieldByName(QStringLiteral("ID_CLIENTE")).asInteger() == id; });
        qryRecebimentos.setFiltered(true);
        qryRecebimentos.first();
        // the client by name and code, and every valid address of the field
        // ("ana@ex.com; financeiro@ex.com"); a client left out is named with why
        const QString campoEmail = qryRecebimentos.fieldByName(QStringLiteral("TX_EMAIL")).asString();
        const QString cliente = QStringLiteral("%1 (%2)").arg(
            CampoImpressora(qryRecebimentos.fieldByName(QStringLiteral("TX_CLIENTE")).asString()).trimmed().left(60),
            qryRecebimentos.fieldByName(QStringLiteral("CD_CLIENTE")).asString().trimmed());
        const EnderecosCampo enderecos = enderecosDoCampo(campoEmail);
        m_erroCarta.clear();
        const bool gerada = !enderecos.validos.isEmpty() && GerarCarta(layout, arquivo);
        qryRecebimentos.setFiltered(false);
        if (enderecos.validos.isEmpty()) {
            m_falhas << cliente + QStringLiteral(": nenhum endereço de e-mail válido em \"%1\"")
                                      .arg(CampoImpressora(campoEmail).trimmed().left(40));
            continue;
        }
        if (!enderecos.invalidos.isEmpty())
            m_ignorados << cliente + QStringLiteral(": ")
                               + CampoImpressora(enderecos.invalidos.join(QStringLiteral("; "))).left(40);
        const QString endereco = cliente + QStringLiteral(" - ") + enderecos.validos.join(QStringLiteral(", "));
        QFile f(arquivo);
        if (!gerada || !f.open(QIODevice::ReadOnly)) {
            // a layout that cannot be printed says why, naming the layout
            m_falhas << (m_erroCarta.isEmpty()
                             ? QStringLiteral("%1: não foi possível gravar a carta em %2").arg(endereco, arquivo)
                             : QStringLiteral("%1: %2").arg(endereco, m_erroCarta));
            continue;
        }
        Message m;
        m.to = enderecos.validos;
        m.subject = assunto;
        m.textBody = QStringLiteral("Comunicado importante");
        m.htmlBody = html.join(QLatin1Char('\n'));
        if (!logo.isEmpty()) m.inlineParts << InlinePart{QStringLiteral("logo"), logo, QStringLiteral("image/jpeg"), {}};
        m.attachments << Attachment{nomeArquivo, f.readAll(), QStringLiteral("application/pdf")};
        f.close();
        mensagens << m;
        m_clientesLote << id;
        m_enderecosLote << endereco;
    }
    QFile::remove(arquivo);
    if (m_lote.cancelado()) {
        parar();
        txtProgesso->setText(QStringLiteral("Envio cancelado - 0 emails enviados com sucesso"));
        return;
    }
    m_formatoLote = Formato();
    ProgressBar->setRange(0, std::max(1, int(mensagens.size())));
    ProgressBar->setValue(0);
    if (mensagens.isEmpty()) {
        CartasConcluidas(false);
        return;
    }
    // One message after the other on the sending thread; each answer comes
    // back here (CartaRespondida), the end too (CartasConcluidas).
    m_lote.iniciar(mensagens, std::move(remetente));
}

void TrelCobranca::btnCancelarClick()
{
    m_lote.cancelar();
    btnCancelar->setEnabled(false);
    txtProgesso->setText(QStringLiteral("Cancelando..."));
}

void TrelCobranca::CartaRespondida(int indice, const SendResult &r)
{
    // A message the server refuses is skipped, with its reason; the next client follows.
    const QString &endereco = m_enderecosLote.at(indice);
    if (r.accepted) {
        ClientesEnviados << m_clientesLote.at(indice);
    } else if (r.naoConfirmado) {
        ClientesNaoConfirmados << m_clientesLote.at(indice);
        m_semConfirmacao << endereco;
    } else if (!r.cancelado) {
        m_falhas << endereco + QStringLiteral(": ") + r.error.left(300);
    }
}

void TrelCobranca::CartasConcluidas(bool cancelado)
{
    btnCancelar->setEnabled(false);
    btnEnviar->setEnabled(FormatoCarta());
    stbStatus->showMessage(QStringLiteral("Desconectado"));
    QString resumo = QStringLiteral("%1 emails enviados com sucesso").arg(ClientesEnviados.size());
    if (cancelado) resumo = QStringLiteral("Envio cancelado - ") + resumo;
    if (!ClientesNaoConfirmados.isEmpty())
        resumo += QStringLiteral(", %1 não confirmados").arg(ClientesNaoConfirmados.size());
    // every client of the selection left out counts, and is named below with why
    if (!m_falhas.isEmpty())
        resumo += QStringLiteral(", %1 clientes não enviados").arg(m_falhas.size());
    txtProgesso->setText(resumo);
    QString aviso;
    if (!m_falhas.isEmpty()) aviso += QStringLiteral("\rNão foram enviados:\r") + m_falhas.join(QLatin1Char('\r'));
    if (!m_semConfirmacao.isEmpty())
        aviso += QStringLiteral("\rEnvio não confirmado pelo servidor (podem ter sido entregues; não serão reenviados):\r")
               + m_semConfirmacao.join(QLatin1Char('\r'));
    if (!m_ignorados.isEmpty())
        aviso += QStringLiteral("\rEndereços inválidos deixados de lado (a carta foi aos outros endereços do cliente):\r")
               + m_ignorados.join(QLatin1Char('\r'));
    m_falhas.clear();
    m_semConfirmacao.clear();
    m_ignorados.clear();
    if (!aviso.isEmpty()) Dialogs::warning(resumo + u'.' + aviso);
    if (chkRegistrarEmissao->isChecked()) {
        Registrar(ClientesEnviados, true, m_formatoLote);
        Registrar(ClientesNaoConfirmados, true, m_formatoLote, true);
    }
    emit envioConcluido();
}

void TrelCobranca::AguardarEnvio() { m_lote.aguardar(); }

void TrelCobranca::Registrar(const QList<int> &clientes, bool email, int formato, bool naoConfirmado)
{
    static const char *const textos[][2] = {{"Emissão Carta Cobrança", "Emissão Email Cobrança"},
                                            {"Emissão Carta Aviso Final", "Emissão Email Aviso Final"},
                                            {"Emissão Carta SPC", "Emissão Email SPC"}};
    const int f = formato - Cobranca;
    if (f < 0 || f > 2) return;
    QString texto = QString::fromUtf8(textos[f][email ? 1 : 0]);
    if (naoConfirmado) texto += QStringLiteral(" não confirmada pelo servidor");
    for (int id : clientes) {
        const int chave = dtmSistema->GerarCodigo(QStringLiteral("TBN_OBSERVACAO"));
        const QDateTime agora = Relogio::Agora();
        m_conexao.exec(QStringLiteral("INSERT INTO TBN_OBSERVACOES (ID_OBSERVACAO, ID_CLIENTE, DT_OBSERVACAO, TX_OBSERVACAO, ID_USUARIO, "
                                      "DT_ATUALIZACAO) VALUES (?, ?, ?, ?, ?, ?)"),
                       {chave, id, agora, texto, dtmSistema->IdUsuario, agora});
    }
}
