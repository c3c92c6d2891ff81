#include "relRecebimentos.h"
#include "Encargos.h"
#include "LayoutListagem.h"
#include "Relogio.h"
#include "dtmSistema.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "money/Currency.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// ---- layouts -----------------------------------------------------------------

namespace LayoutsRecebimentos {

namespace {

const QString Reais = QStringLiteral("R$ ###,##0.00");

Report Geral(const QString &nome)
{
    Listagem::Definicao d;
    d.nome = nome;
    d.pipeline = QStringLiteral("Recebimentos");
    d.campoGrupo = QStringLiteral("DT_REFERENCIA");
    d.colunas = {
        {QStringLiteral("Data"), QStringLiteral("DT_REFERENCIA"), 0, 18, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Nome"), QStringLiteral("TX_CLIENTE"), 19, 58},
        {QStringLiteral("Documento"), QStringLiteral("CD_CREDITO"), 78, 24},
        {QStringLiteral("Valor Documento"), QStringLiteral("VL_DOCUMENTO"), 103, 28, Reais},
        {QStringLiteral("Valor Recebido"), QStringLiteral("VL_RECEBIMENTO"), 132, 28, Reais},
        {QStringLiteral("Valor Juros"), QStringLiteral("VL_JUROS"), 161, 29, Reais},
    };
    for (const char *c : {"VL_DOCUMENTO", "VL_RECEBIMENTO", "VL_JUROS"})
        for (const Listagem::Coluna &col : d.colunas)
            if (col.campo == QLatin1String(c)) {
                d.somasGrupo.push_back({col.campo, col.x - 6, col.w + 6, Reais});
                d.somasTotal.push_back({col.campo, col.x - 6, col.w + 6, Reais});
            }
    d.xRotulo = 60;
    return Listagem::Montar(d);
}

} // namespace

Report RelatorioRecebimentos() { return Geral(QStringLiteral("Relatório de Recebimentos")); }
Report RelatorioRecebimentosRealizados() { return Geral(QStringLiteral("Relatório de Recebimentos Realizados")); }

Report RelatorioRecebimentosAberto()
{
    Listagem::Definicao d;
    d.nome = QStringLiteral("Relatório de Recebimentos em Aberto");
    d.pipeline = QStringLiteral("Recebimentos");
    d.campoGrupo = QStringLiteral("DT_REFERENCIA");
    d.colunas = {
        {QStringLiteral("Data"), QStringLiteral("DT_REFERENCIA"), 0, 20, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Nome"), QStringLiteral("TX_CLIENTE"), 22, 90},
        {QStringLiteral("Documento"), QStringLiteral("CD_CREDITO"), 114, 36},
        {QStringLiteral("Valor Documento"), QStringLiteral("VL_DOCUMENTO"), 152, 38, Reais},
    };
    d.somasGrupo = {{QStringLiteral("VL_DOCUMENTO"), 146, 44, Reais}};
    d.somasTotal = d.somasGrupo;
    d.xRotulo = 114;
    return Listagem::Montar(d);
}

Report RelatorioRecebimentosAtraso()
{
    Listagem::Definicao d;
    d.nome = QStringLiteral("Relatório de Recebimentos em Atraso");
    d.pipeline = QStringLiteral("Recebimentos");
    d.campoGrupo = QStringLiteral("DT_REFERENCIA");
    d.colunas = {
        {QStringLiteral("Data"), QStringLiteral("DT_REFERENCIA"), 0, 17, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Nome"), QStringLiteral("TX_CLIENTE"), 18, 40},
        {QStringLiteral("Documento"), QStringLiteral("CD_DEBITO"), 59, 20},
        {QStringLiteral("Valor Documento"), QStringLiteral("VL_DOCUMENTO"), 80, 28, Reais},
        {QStringLiteral("Valor Multa"), QStringLiteral("VL_CALC_MULTA"), 109, 23, Reais},
        {QStringLiteral("Valor Juros"), QStringLiteral("VL_CALC_JUROS"), 133, 26, Reais},
        {QStringLiteral("Valor Total Débito"), QStringLiteral("VL_CALC_RECEBIMENTO"), 160, 30, Reais},
    };
    for (const Listagem::Coluna &col : d.colunas)
        if (col.campo.startsWith(QLatin1String("VL_"))) {
            d.somasGrupo.push_back({col.campo, col.x - 4, col.w + 4, Reais});
            d.somasTotal.push_back({col.campo, col.x - 4, col.w + 4, Reais});
        }
    d.xRotulo = 40;
    return Listagem::Montar(d);
}

Report RelatorioRecebimentosReceita()
{
    const QString formato = QStringLiteral("$#,0.00;($#,0.00)");
    Listagem::Definicao d;
    d.nome = QStringLiteral("Relatório de Recebimentos por Conta de Receita");
    d.pipeline = QStringLiteral("Recebimentos");
    d.campoGrupo = QStringLiteral("TX_CONTA_RECEITA");
    d.campoCabecalhoGrupo = QStringLiteral("TX_CONTA_RECEITA");
    d.colunas = {
        {QStringLiteral("Recebimento"), QStringLiteral("DT_RECEBIMENTO"), 0, 22, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Nome do Cliente"), QStringLiteral("TX_CLIENTE"), 23, 64},
        {QStringLiteral("Descrição"), QStringLiteral("TX_DESCRICAO"), 89, 65},
        {QStringLiteral("Valor Recebido"), QStringLiteral("VL_RECEBIMENTO"), 156, 34, formato},
    };
    d.somasGrupo = {{QStringLiteral("VL_RECEBIMENTO"), 146, 44, formato}};
    d.somasTotal = d.somasGrupo;
    d.xRotulo = 100;
    return Listagem::Montar(d);
}

} // namespace LayoutsRecebimentos

// ---- FiltroNome ------------------------------------------------------------------

FiltroNome::FiltroNome(QCheckBox *todos, QComboBox *combo, const QString &rotulo, QObject *parent)
    : QObject(parent ? parent : todos), m_todos(todos), m_combo(combo), m_rotulo(rotulo)
{
    m_combo->setEditable(true);
    m_todos->setChecked(true);
    m_todos->installEventFilter(this);
    m_combo->installEventFilter(this);
    connect(m_todos, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) m_combo->setEditText(QString());
    });
}

void FiltroNome::Preencher(const QStringList &nomes)
{
    const QString atual = m_combo->currentText();
    m_combo->clear();
    m_combo->addItems(nomes);
    m_combo->setEditText(atual);
}

bool FiltroNome::Ativo() const { return !m_todos->isChecked() && !Texto().isEmpty(); }
QString FiltroNome::Texto() const { return m_combo->currentText().trimmed(); }
QString FiltroNome::Rotulo() const { return Ativo() ? m_rotulo + Texto() : QString(); }

void FiltroNome::Escolher(const QString &nome)
{
    m_todos->setChecked(false);
    m_combo->setEditText(nome);
}

void FiltroNome::MarcarTodos() { m_todos->setChecked(true); }

bool FiltroNome::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_combo) m_todos->setChecked(false);
        else if (watched == m_todos) m_combo->setEditText(QString());
    }
    return QObject::eventFilter(watched, event);
}

// ---- the window ------------------------------------------------------------------

const QStringList TrelRecebimentos::Referencias{QStringLiteral("Vencimento"), QStringLiteral("Recebimento"),
                                                QStringLiteral("Crédito"), QStringLiteral("Emissão"),
                                                QStringLiteral("Lançamento")};
const QStringList TrelRecebimentos::Formatos{QStringLiteral("Todos os Recebimentos"), QStringLiteral("Recebimentos em Aberto"),
                                             QStringLiteral("Recebimentos em Atraso"), QStringLiteral("Recebimentos Realizados"),
                                             QStringLiteral("Recebimentos por Receita")};

namespace {

// Days from the due date to today, never below zero: titles not yet due owe
// no interest.

} // namespace

TrelRecebimentos::TrelRecebimentos(QWidget *owner, Connection *conexao)
    : TrelPadrao(owner, QStringLiteral("relRecebimentos")),
      m_conexao(conexao ? *conexao : dtmSistema->IBODatabase()),
      pplRecebimentos(QStringLiteral("Recebimentos"), &qryRecebimentos),
      pplContratos(QStringLiteral("Contratos"), &qryContratos),
      m_layouts{LayoutsRecebimentos::RelatorioRecebimentos(), LayoutsRecebimentos::RelatorioRecebimentosAberto(),
                LayoutsRecebimentos::RelatorioRecebimentosAtraso(), LayoutsRecebimentos::RelatorioRecebimentosRealizados(),
                LayoutsRecebimentos::RelatorioRecebimentosReceita()}
{
    setWindowTitle(QStringLiteral("Relatório de Recebimentos"));
    Connection &c = m_conexao;
    qryRecebimentos.setConnection(&c);
    qryRecebimentos.setReadOnly(true);
    qryContratos.setConnection(&c);
    qryContratos.setReadOnly(true);

    m_tblPlanoContas = ListaLeitura(c, QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS"));
    m_tblCentros = ListaLeitura(c, QStringLiteral("SELECT ID_CENTROCUSTO, TX_TITULO FROM ORV_CENTROSCUSTO WHERE TP_SITUACAO = 'A' ORDER BY TX_TITULO"));
    m_tblTipos = ListaLeitura(c, QStringLiteral("SELECT ID_TIPODOCUMENTO, TX_DESCRICAO FROM ORV_TIPOSDOCUMENTOS WHERE TP_SITUACAO = 'A' ORDER BY TX_DESCRICAO"));
    m_tblFormas = ListaLeitura(c, QStringLiteral("SELECT ID_FORMARECEBIMENTO, TX_DESCRICAO FROM ORV_FORMASRECEBIMENTO WHERE TP_SITUACAO = 'A' ORDER BY TX_DESCRICAO"));
    m_tblPrazos = ListaLeitura(c, QStringLiteral("SELECT ID_PRAZORECEBIMENTO, TX_DESCRICAO FROM ORV_PRAZOSRECEBIMENTO WHERE TP_SITUACAO = 'A' ORDER BY TX_DESCRICAO"));
    m_tblClientes = ListaLeitura(c, QStringLiteral("SELECT ID_PLANOCONTA, TX_NOME FROM ORV_CLIENTES WHERE ID_PLANOCONTA IS NOT NULL ORDER BY TX_NOME"));
    m_tblContas = ListaLeitura(c, QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS WHERE TP_CONTA = 'A' AND TP_CONTACORRENTE = 'S' "
                                          "AND TP_SITUACAO = 'A' ORDER BY TX_TITULO"));
    m_tblReceitas = ListaLeitura(c, QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS WHERE TP_CONTA = 'A' AND TP_GRUPO = 'R' "
                                            "ORDER BY TX_TITULO"));
    m_tblPlanoContas->open();

    const QMetaType texto(QMetaType::QString), valor(QMetaType::Double), inteiro(QMetaType::Int);
    qryRecebimentos.addLookupField(QStringLiteral("TX_CLIENTE"), texto, QStringLiteral("ID_CONTA_DEBITO"), m_tblPlanoContas.get(),
                                   QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
    qryRecebimentos.addLookupField(QStringLiteral("TX_CONTA_RECEITA"), texto, QStringLiteral("ID_CONTA_RECEITA"), m_tblPlanoContas.get(),
                                   QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
    qryRecebimentos.addCalculatedField(QStringLiteral("NR_DIAS_ATRASO"), inteiro);
    qryRecebimentos.addCalculatedField(QStringLiteral("VL_CALC_MULTA"), valor);
    qryRecebimentos.addCalculatedField(QStringLiteral("VL_CALC_JUROS"), valor);
    qryRecebimentos.addCalculatedField(QStringLiteral("VL_CALC_RECEBIMENTO"), valor);
    qryRecebimentos.addCalculatedField(QStringLiteral("VL_LIQUIDO"), valor);
    qryRecebimentos.onCalcFields = [](DataSet &d) {
        const int dias = DiasAtraso(d[QStringLiteral("DT_VENCIMENTO")].asDate());
        const Currency documento = d[QStringLiteral("VL_DOCUMENTO")].asCurrency();
        // what the title owes if settled today: the fine, interest and bank
        // fee it stores, by the rule of every settlement
        const ValoresBaixa v = DevidoHoje(d, TipoTitulo::Recebimento);
        d[QStringLiteral("NR_DIAS_ATRASO")].setAsInteger(dias);
        d[QStringLiteral("VL_CALC_MULTA")].setAsCurrency(v.multa);
        d[QStringLiteral("VL_CALC_JUROS")].setAsCurrency(v.juros);
        d[QStringLiteral("VL_CALC_RECEBIMENTO")].setAsCurrency(documento + v.multa + v.juros + v.boletoTaxa);
        d[QStringLiteral("VL_LIQUIDO")].setAsCurrency(documento - d[QStringLiteral("VL_BOLETO_DESCONTO_FIXO")].asCurrency());
    };
    // The subscription contracts of each title's client, for layouts that want them.
    qryContratos.setSql(QStringLiteral("SELECT T.ID_CONTRATO, T.ID_CLIENTE, T.CD_CONTRATO FROM TBN_CONTRATOS T "
                                       "JOIN ORV_CLIENTES C ON C.ID_CLIENTE = T.ID_CLIENTE WHERE C.ID_PLANOCONTA = :ID_CONTA_DEBITO "
                                       "ORDER BY T.CD_CONTRATO"));
    qryContratos.setMasterSource(&qryRecebimentos, QStringList{QStringLiteral("ID_CONTA_DEBITO")});

    // ---- controls
    // the filters in two columns, so the window fits a small screen
    const DuasColunas colunas = FiltrosEmDuasColunas(pnlCorpo);
    QVBoxLayout *const raiz = colunas.raiz, *const esquerda = colunas.esquerda, *const direita = colunas.direita;
    QVBoxLayout *corpo = esquerda;
    GrupoPeriodo(pnlCorpo, corpo, edtDataInicial, edtDataFinal);
    {
        auto *g = new QGroupBox(QStringLiteral(" Referência "), pnlCorpo);
        auto *l = new QHBoxLayout(g);
        for (const QString &t : Referencias) {
            auto *b = new QRadioButton(t, g);
            l->addWidget(b);
            rdgReferencia << b;
        }
        rdgReferencia.first()->setChecked(true);
        corpo->addWidget(g);
    }
    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Recebimentos "), {&rdbReais, &rdbPrevistos, &rdbTodos},
                {QStringLiteral("Reais"), QStringLiteral("Previstos"), QStringLiteral("Todos")});
    GrupoCustoContabilizado(pnlCorpo, corpo, cmbCusto, cmbContabilizado)->addStretch();

    const auto par = [&](const QString &titulo, const QString &todos, DataSet *lookup, const QString &chave,
                         const QString &campo, const QString &rotulo) {
        return GrupoFiltroTodos(pnlCorpo, corpo, titulo, todos, lookup, chave, campo, rotulo, this);
    };
    filtroCliente = par(QStringLiteral(" Cliente "), QStringLiteral("Todos"), m_tblClientes.get(), QStringLiteral("ID_PLANOCONTA"),
                        QStringLiteral("TX_NOME"), QStringLiteral("Cliente: "));
    filtroContaCorrente = par(QStringLiteral(" Conta Corrente "), QStringLiteral("Todas"), m_tblContas.get(),
                              QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"), QStringLiteral("Conta Corrente: "));
    filtroContaReceita = par(QStringLiteral(" Conta Receita "), QStringLiteral("Todas"), m_tblReceitas.get(),
                             QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"), QStringLiteral("Conta Receita: "));
    corpo = direita;
    filtroCentroCusto = par(QStringLiteral(" Centro de Custo "), QStringLiteral("Todos"), m_tblCentros.get(),
                            QStringLiteral("ID_CENTROCUSTO"), QStringLiteral("TX_TITULO"), QStringLiteral("Centro de Custo: "));
    filtroTipoDocumento = par(QStringLiteral(" Tipo de Documento "), QStringLiteral("Todos"), m_tblTipos.get(),
                              QStringLiteral("ID_TIPODOCUMENTO"), QStringLiteral("TX_DESCRICAO"), QStringLiteral("Tipo de Documento: "));
    filtroFormaRecebimento = par(QStringLiteral(" Condição de Recebimento "), QStringLiteral("Todas"), m_tblFormas.get(),
                                 QStringLiteral("ID_FORMARECEBIMENTO"), QStringLiteral("TX_DESCRICAO"),
                                 QStringLiteral("Condição de Recebimento: "));
    filtroPrazoRecebimento = par(QStringLiteral(" Prazo de Recebimento "), QStringLiteral("Todos"), m_tblPrazos.get(),
                                 QStringLiteral("ID_PRAZORECEBIMENTO"), QStringLiteral("TX_DESCRICAO"),
                                 QStringLiteral("Prazo de Recebimento: "));
    {
        QCheckBox *chk;
        QComboBox *cmb;
        GrupoTodos(pnlCorpo, corpo, QStringLiteral(" Cidade "), QStringLiteral("Todas"), chk, cmb);
        filtroCidade = new FiltroNome(chk, cmb, QStringLiteral("Cidade: "), this);
        filtroCidade->Preencher(Nomes(c, QStringLiteral("SELECT DISTINCT TX_NOME FROM CRM_CIDADES WHERE TX_NOME IS NOT NULL ORDER BY 1")));
        GrupoTodos(pnlCorpo, corpo, QStringLiteral(" Estado "), QStringLiteral("Todos"), chk, cmb);
        filtroEstado = new FiltroNome(chk, cmb, QStringLiteral("Estado: "), this);
        filtroEstado->Preencher(Nomes(c, QStringLiteral("SELECT DISTINCT TX_NOME FROM CRM_ESTADOS WHERE TX_NOME IS NOT NULL ORDER BY 1")));
    }
    esquerda->addStretch();
    direita->addStretch();
    corpo = raiz;
    GrupoEscolhas(pnlCorpo, corpo, QStringLiteral(" Formato "), Formatos, rdgFormato, 3);
    btnVisualizar = BotaoVisualizar(pnlCorpo, corpo);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    DatasPadrao(edtDataInicial, edtDataFinal);
}

TrelRecebimentos::~TrelRecebimentos()
{
    qryContratos.close();
    qryRecebimentos.close();
}

int TrelRecebimentos::Referencia() const { return Escolhido(rdgReferencia); }

int TrelRecebimentos::Formato() const { return Escolhido(rdgFormato); }

bool TrelRecebimentos::EscolherReferencia(const QString &texto) { return Escolher(rdgReferencia, Referencias, texto); }

bool TrelRecebimentos::EscolherFormato(const QString &texto) { return Escolher(rdgFormato, Formatos, texto); }

void TrelRecebimentos::MontarSql(SqlRelatorio &sql)
{
    static const char *const colunas[] = {"DT_VENCIMENTO", "DT_RECEBIMENTO", "DT_CREDITO", "DT_EMISSAO", "DT_LANCAMENTO"};
    const QString referencia = QString::fromLatin1(colunas[Referencia()]);
    sql.Texto(QStringLiteral(" SELECT %1 AS DT_REFERENCIA, ").arg(referencia));
    if (rdbReais->isChecked()) sql.Texto(QStringLiteral(" ORV_RECEBIMENTOS.* FROM ORV_RECEBIMENTOS WHERE TP_RECEBIMENTO = 'R'"));
    else if (rdbPrevistos->isChecked()) sql.Texto(QStringLiteral(" ORV_RECEBIMENTOS.* FROM ORV_RECEBIMENTOS WHERE TP_RECEBIMENTO = 'P'"));
    else sql.Texto(QStringLiteral(" ORV_RECEBIMENTOS.* FROM ORV_RECEBIMENTOS WHERE 1=1 "));
    sql.ExcluirCanceladosSuspensos();
    sql.SimNao(QStringLiteral("TP_CUSTO"), cmbCusto->currentText());
    sql.SimNao(QStringLiteral("TP_CONTABILIZAR"), cmbContabilizado->currentText());

    if (filtroCentroCusto->Ativo()) sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_CENTROCUSTO = "), filtroCentroCusto->Chave());
    if (filtroTipoDocumento->Ativo()) sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_TIPODOCUMENTO = "), filtroTipoDocumento->Chave());
    if (filtroFormaRecebimento->Ativo()) {
        sql.Igual(QStringLiteral(" AND (ORV_RECEBIMENTOS.ID_FORMA_DEBITO = "), filtroFormaRecebimento->Chave());
        sql.Igual(QStringLiteral(" OR ORV_RECEBIMENTOS.ID_FORMA_CREDITO = "), filtroFormaRecebimento->Chave(), QStringLiteral(")"));
    }
    if (filtroPrazoRecebimento->Ativo())
        sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_PRAZORECEBIMENTO = "), filtroPrazoRecebimento->Chave());
    if (filtroCliente->Ativo()) sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_CONTA_DEBITO = "), filtroCliente->Chave());
    if (filtroCidade->Ativo())
        sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_CONTA_DEBITO IN (SELECT ID_PLANOCONTA FROM ORV_CLIENTES "
                                 "WHERE ORV_CLIENTES.TX_CIDADE COLLATE UNICODE_CI_AI = "),
                  filtroCidade->Texto(), QStringLiteral(")"));
    if (filtroEstado->Ativo())
        sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_CONTA_DEBITO IN (SELECT ID_PLANOCONTA FROM ORV_CLIENTES "
                                 "WHERE ORV_CLIENTES.TX_ESTADO COLLATE UNICODE_CI_AI = "),
                  filtroEstado->Texto(), QStringLiteral(")"));
    if (filtroContaCorrente->Ativo()) sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_CONTA_CREDITO = "), filtroContaCorrente->Chave());
    if (filtroContaReceita->Ativo()) sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_CONTA_RECEITA = "), filtroContaReceita->Chave());

    // An empty end date ends the period today.
    const QDate fim = edtDataFinal->Data().isValid() ? edtDataFinal->Data() : Relogio::Hoje();
    sql.Periodo(QStringLiteral("ORV_RECEBIMENTOS.") + referencia, edtDataInicial->Data(), fim);
    if (!DocumentoAceite.isEmpty())
        sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.CD_DEBITO LIKE "), EscaparLike(DocumentoAceite) + QLatin1Char('%'),
                  QStringLiteral(" ESCAPE '\\'"));
    if (!DocumentoBaixa.isEmpty())
        sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.CD_CREDITO LIKE "), EscaparLike(DocumentoBaixa) + QLatin1Char('%'),
                  QStringLiteral(" ESCAPE '\\'"));

    const QString ordemReferencia =
        QStringLiteral(" ORDER BY ORV_RECEBIMENTOS.%1, ORV_RECEBIMENTOS.CD_DEBITO, ORV_RECEBIMENTOS.ID_CONTA_CREDITO, "
                       "ORV_RECEBIMENTOS.CD_CREDITO").arg(referencia);
    switch (Formato()) {
    case 0:
        sql.Texto(QStringLiteral(" ORDER BY ORV_RECEBIMENTOS.%1, ORV_RECEBIMENTOS.ID_CONTA_DEBITO, ORV_RECEBIMENTOS.CD_DEBITO, "
                                 "ORV_RECEBIMENTOS.CD_CREDITO").arg(referencia));
        break;
    case 1:
        sql.Texto(QStringLiteral(" AND ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NULL"));
        sql.Texto(ordemReferencia);
        break;
    case 2:
        // Overdue: due before today.
        sql.Texto(QStringLiteral(" AND ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NULL"));
        sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.DT_VENCIMENTO < "), QDateTime(Relogio::Hoje(), QTime(0, 0)));
        sql.Texto(ordemReferencia);
        break;
    case 3:
        sql.Texto(QStringLiteral(" AND ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NOT NULL"));
        sql.Texto(QStringLiteral(" ORDER BY ORV_RECEBIMENTOS.DT_RECEBIMENTO, ORV_RECEBIMENTOS.CD_DEBITO"));
        break;
    default:
        sql.Texto(QStringLiteral(" AND ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NOT NULL"));
        sql.Texto(QStringLiteral(" ORDER BY ORV_RECEBIMENTOS.ID_CONTA_RECEITA, ORV_RECEBIMENTOS.DT_RECEBIMENTO"));
        break;
    }
}

void TrelRecebimentos::MontarTextos()
{
    static const char *const rotulos[] = {"Referência: Data de Vencimento", "Referência: Data de Recebimento",
                                          "Referência: Data de Crédito", "Referência: Data de Emissão",
                                          "Referência: Data de Lançamento"};
    Titulo = TextoTitulo({QString::fromUtf8(rotulos[Referencia()]), filtroContaCorrente->Rotulo(), filtroCliente->Rotulo(),
                          filtroContaReceita->Rotulo(), filtroFormaRecebimento->Rotulo(), filtroCentroCusto->Rotulo(),
                          filtroCidade->Rotulo(), filtroEstado->Rotulo()});
    const QDate fim = edtDataFinal->Data().isValid() ? edtDataFinal->Data() : Relogio::Hoje();
    Periodo = TextoPeriodo(edtDataInicial->Data(), fim);
}

Report &TrelRecebimentos::LayoutEscolhido() { return m_layouts[Formato()]; }

QList<DataPipeline *> TrelRecebimentos::Pipelines() { return {&pplRecebimentos, &pplContratos}; }
