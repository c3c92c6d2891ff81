/*
 * Builds the payables report window: the constructor reads the column list of ORV_PAGAMENTOS,
 * opens the lookup datasets, gives qryPagamentos its lookup and calculated fields and lays out the
 * filter panel in two columns with a row of multi-select check lists below. On "Visualizar" the
 * inherited run calls MontarSql before the query opens, then MontarTextos and LayoutEscolhido.
 * MontarSql turns the panel into one SELECT: when a cost centre or expense account filter or the
 * by-account format is in use, it joins each payable to its split lines and replaces the amounts
 * by the lines' shares. The index lists Referencias, ColunasReferencia and the rotulos of
 * MontarTextos share one order, as do Formatos, m_layouts and the cases of MontarSql.
 */
#include "relPagamentos.h"
#include "Encargos.h"
#include "LayoutListagem.h"
#include "Relogio.h"
#include "dtmSistema.h"
#include "relPagamentosLayouts.h"
#include "db/Connection.h"
#include "money/Currency.h"
#include "ui/CheckListBox.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Same order as ColunasReferencia and the header labels of MontarTextos; Referencia() is an index
// into all three, so an entry added here needs one in each.
const QStringList TrelPagamentos::Referencias{QStringLiteral("Vencimento"), QStringLiteral("Pagamento"), QStringLiteral("Crédito"),
                                              QStringLiteral("Emissão"), QStringLiteral("Lançamento")};
// Same order as m_layouts and the cases of MontarSql: index 4 is the by-account list, and index 6
// ("com Juros") is served by the switch's default case.
const QStringList TrelPagamentos::Formatos{
    QStringLiteral("Todos os Pagamentos"),          QStringLiteral("Pagamentos em Aberto"),
    QStringLiteral("Pagamentos em Atraso"),         QStringLiteral("Pagamentos Realizados"),
    QStringLiteral("Pagamentos por Despesa"),       QStringLiteral("Pagamentos em Aberto no Período"),
    QStringLiteral("Pagamentos Realizados com Juros")};

namespace {


// The date column each reference filters and sorts on, by the index of Referencias: "Pagamento"
// (1) is DT_PAGAMENTO, and "Crédito" (2) is DT_DEBITO.
const char *const ColunasReferencia[] = {"DT_VENCIMENTO", "DT_PAGAMENTO", "DT_DEBITO", "DT_EMISSAO", "DT_LANCAMENTO"};

} // namespace

// With no connection given, the window uses the system data module's database; m_layouts must stay
// in the order of Formatos because LayoutEscolhido indexes it by Formato().
TrelPagamentos::TrelPagamentos(QWidget *owner, Connection *conexao)
    : TrelPadrao(owner, QStringLiteral("relPagamentos")),
      m_conexao(conexao ? *conexao : dtmSistema->IBODatabase()),
      pplPagamentos(QStringLiteral("Pagamentos"), &qryPagamentos),
      m_layouts{LayoutsPagamentos::RelatorioPagamentos(),          LayoutsPagamentos::RelatorioPagamentosAberto(),
                LayoutsPagamentos::RelatorioPagamentosAtraso(),    LayoutsPagamentos::RelatorioPagamentosRealizados(),
                LayoutsPagamentos::RelatorioPagamentosDespesa(),   LayoutsPagamentos::RelatorioPagamentosAbertoPeriodo(),
                LayoutsPagamentos::RelatorioPagamentosJuros()}
{
    setWindowTitle(QStringLiteral("Relatório de Pagamentos"));
    Connection &c = m_conexao;
    qryPagamentos.setConnection(&c);
    qryPagamentos.setReadOnly(true);

    {
        // Reads the table's columns in their declared order from the database's system table,
        // leaving out VL_PAGAMENTO because MontarSql always selects that column itself (own or
        // split share). If the read fails, m_colunas stays empty.
        DataSet q(&c);
        q.setSql(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'ORV_PAGAMENTOS' "
                                "ORDER BY RDB$FIELD_POSITION"));
        if (q.open())
            for (q.first(); !q.eof(); q.next())
                if (q.field(0).asString() != QLatin1String("VL_PAGAMENTO")) m_colunas << q.field(0).asString();
    }

    // These unordered lists feed only the lookup fields and the calculated texts below, by key.
    m_tblPlanoContas = ListaLeitura(c, QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS"));
    m_tblCentrosTodos = ListaLeitura(c, QStringLiteral("SELECT ID_CENTROCUSTO, TX_TITULO FROM ORV_CENTROSCUSTO"));
    m_tblFornecedores = ListaLeitura(c, QStringLiteral("SELECT ID_PLANOCONTA, TX_CNPJ FROM ORV_FORNECEDORES WHERE ID_PLANOCONTA IS NOT NULL"));
    m_tblTiposPagamento = ListaLeitura(c, QStringLiteral("SELECT ID_TIPOPAGAMENTO, TX_DESCRICAO FROM ORV_TIPOSPAGAMENTO"));
    m_tblFormasRecebimento = ListaLeitura(c, QStringLiteral("SELECT ID_FORMAPAGAMENTO, TX_DESCRICAO FROM ORV_FORMASPAGAMENTO"));
    // The user's cost centres only, when the user is restricted to them.
    m_restrito = dtmSistema && dtmSistema->CentrosCustoUsuario == QLatin1String("S");
    const bool restrito = m_restrito;
    if (restrito) {
        m_tblCentros = ListaLeitura(c, QStringLiteral("SELECT ID_CENTROCUSTO, TX_TITULO FROM ORV_CENTROSCUSTO WHERE ID_CENTROCUSTO IN "
                                               "(SELECT ID_CENTROCUSTO FROM SIS_USUARIOS_CENTROSCUSTO WHERE ID_USUARIO = :USUARIO) "
                                               "ORDER BY TX_TITULO"));
        // Binds the logged-in user's id, so the centres list holds only the centres linked to that
        // user.
        m_tblCentros->setParam(QStringLiteral("USUARIO"), dtmSistema->IdUsuario);
    } else {
        m_tblCentros = ListaLeitura(c, QStringLiteral("SELECT ID_CENTROCUSTO, TX_TITULO FROM ORV_CENTROSCUSTO ORDER BY TX_TITULO"));
    }
    m_tblContas = ListaLeitura(c, QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS WHERE TP_CONTA = 'A' AND TP_CONTACORRENTE = 'S' "
                                          "AND TP_SITUACAO = 'A' ORDER BY TX_TITULO"));
    m_tblFavorecidos = ListaLeitura(c, QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS WHERE TP_CONTA = 'A' AND TP_GRUPO = 'P' "
                                               "ORDER BY TX_TITULO"));
    m_tblDespesas = ListaLeitura(c, QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS WHERE TP_CONTA = 'A' AND TP_GRUPO = 'D' "
                                            "ORDER BY TX_TITULO"));
    m_tblTipos = ListaLeitura(c, QStringLiteral("SELECT ID_TIPODOCUMENTO, TX_DESCRICAO FROM ORV_TIPOSDOCUMENTOS ORDER BY TX_DESCRICAO"));
    m_tblFormas = ListaLeitura(c, QStringLiteral("SELECT ID_FORMAPAGAMENTO, TX_DESCRICAO FROM ORV_FORMASPAGAMENTO ORDER BY TX_DESCRICAO"));
    // Only the lookup sources are opened here; the lists behind the check lists are opened by
    // PreencherLista when it finds them closed.
    for (DataSet *d : {m_tblPlanoContas.get(), m_tblCentrosTodos.get(), m_tblFornecedores.get(), m_tblTiposPagamento.get(),
                       m_tblFormasRecebimento.get(), m_tblTipos.get()})
        d->open();

    const QMetaType texto(QMetaType::QString), valor(QMetaType::Double), data(QMetaType::QDate);
    // Adds a text lookup field named `nome`: the row's `chave` value is looked up in `chaveDs` of
    // `ds`, and the field shows that row's `resultado`.
    const auto busca = [&](const char *nome, const char *chave, DataSet *ds, const char *chaveDs, const char *resultado) {
        qryPagamentos.addLookupField(QString::fromLatin1(nome), texto, QString::fromLatin1(chave), ds, QString::fromLatin1(chaveDs),
                                     QString::fromLatin1(resultado));
    };
    busca("TX_FAVORECIDO", "ID_CONTA_CREDITO", m_tblPlanoContas.get(), "ID_PLANOCONTA", "TX_TITULO");
    // Gives a value only when the credit account belongs to a supplier row, since the list holds
    // only suppliers with an account.
    busca("TX_FAVORECIDO_CNPJ", "ID_CONTA_CREDITO", m_tblFornecedores.get(), "ID_PLANOCONTA", "TX_CNPJ");
    busca("TX_CONTACORRENTE", "ID_CONTA_DEBITO", m_tblPlanoContas.get(), "ID_PLANOCONTA", "TX_TITULO");
    busca("TX_FORMA_CREDITO", "ID_FORMA_CREDITO", m_tblFormasRecebimento.get(), "ID_FORMAPAGAMENTO", "TX_DESCRICAO");
    busca("TX_FORMA_DEBITO", "ID_FORMA_DEBITO", m_tblFormasRecebimento.get(), "ID_FORMAPAGAMENTO", "TX_DESCRICAO");
    busca("TX_TIPODOCUMENTO", "ID_TIPODOCUMENTO", m_tblTipos.get(), "ID_TIPODOCUMENTO", "TX_DESCRICAO");
    busca("TX_TIPOPAGAMENTO", "ID_TIPOPAGAMENTO", m_tblTiposPagamento.get(), "ID_TIPOPAGAMENTO", "TX_DESCRICAO");
    // These fields have no column behind them; onCalcFields fills them row by row.
    qryPagamentos.addCalculatedField(QStringLiteral("VL_CALC_MULTA"), valor);
    qryPagamentos.addCalculatedField(QStringLiteral("VL_CALC_JUROS"), valor);
    qryPagamentos.addCalculatedField(QStringLiteral("VL_CALC_PAGAMENTO"), valor);
    qryPagamentos.addCalculatedField(QStringLiteral("DT_PROTESTO"), data);
    qryPagamentos.addCalculatedField(QStringLiteral("TX_CENTROCUSTO"), texto, 60);
    qryPagamentos.addCalculatedField(QStringLiteral("TX_CONTA_DESPESA"), texto, 60);
    DataSet *centros = m_tblCentrosTodos.get();
    DataSet *plano = m_tblPlanoContas.get();
    // The lambda keeps plain pointers to two datasets owned by this window through unique_ptr, so
    // it relies on the window outliving the query's use of it.
    qryPagamentos.onCalcFields = [centros, plano](DataSet &d) {
        const QDate vencimento = d[QStringLiteral("DT_VENCIMENTO")].asDate();
        // what the title owes if paid today: the fine, interest and bank fee
        // it stores, by the rule of every settlement
        const ValoresBaixa v = DevidoHoje(d, TipoTitulo::Pagamento);
        d[QStringLiteral("VL_CALC_MULTA")].setAsCurrency(v.multa);
        d[QStringLiteral("VL_CALC_JUROS")].setAsCurrency(v.juros);
        d[QStringLiteral("VL_CALC_PAGAMENTO")]
            .setAsCurrency(d[QStringLiteral("VL_DOCUMENTO")].asCurrency() + v.multa + v.juros + v.boletoTaxa);
        // Protest date is due date plus NR_PROTESTO days; a row without a due date leaves it
        // empty.
        if (vencimento.isValid()) d[QStringLiteral("DT_PROTESTO")].setAsDate(vencimento.addDays(d[QStringLiteral("NR_PROTESTO")].asInteger()));
        // The split line's centre (_2) wins over the payable's own (_1) when positive; without the
        // split join MontarSql selects 0 for _2, so the payable's own value is used.
        int centro = d[QStringLiteral("ID_CENTROCUSTO_1")].asInteger();
        if (d[QStringLiteral("ID_CENTROCUSTO_2")].asInteger() > 0) centro = d[QStringLiteral("ID_CENTROCUSTO_2")].asInteger();
        int despesa = d[QStringLiteral("ID_CONTA_DESPESA_1")].asInteger();
        if (d[QStringLiteral("ID_CONTA_DESPESA_2")].asInteger() > 0) despesa = d[QStringLiteral("ID_CONTA_DESPESA_2")].asInteger();
        // A key that is not positive gives a null text rather than a lookup.
        d[QStringLiteral("TX_CENTROCUSTO")].setValue(
            centro > 0 ? centros->lookup(QStringLiteral("ID_CENTROCUSTO"), {centro}, QStringLiteral("TX_TITULO")) : QVariant());
        d[QStringLiteral("TX_CONTA_DESPESA")].setValue(
            despesa > 0 ? plano->lookup(QStringLiteral("ID_PLANOCONTA"), {despesa}, QStringLiteral("TX_TITULO")) : QVariant());
    };

    // ---- controls
    // the filters in two columns, so the window fits a small screen
    const DuasColunas colunas = FiltrosEmDuasColunas(pnlCorpo, 3, 2);
    QVBoxLayout *const raiz = colunas.raiz, *const esquerda = colunas.esquerda, *const direita = colunas.direita;
    QVBoxLayout *corpo = esquerda;
    GrupoPeriodo(pnlCorpo, corpo, edtDataInicial, edtDataFinal);
    // `corpo` is captured by reference, so each call lands in whatever layout `corpo` points to at
    // that moment; the " Formato " group further down ends up in the root, under both columns.
    const auto radios = [&](const QString &titulo, const QStringList &textos, QList<QRadioButton *> &botoes, int colunas) {
        GrupoEscolhas(pnlCorpo, corpo, titulo, textos, botoes, colunas);
    };
    radios(QStringLiteral(" Referência "), Referencias, rdgReferencia, 5);
    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Pagamentos "), {&rdbReais, &rdbPrevistos, &rdbTodos},
                {QStringLiteral("Reais"), QStringLiteral("Previstos"), QStringLiteral("Todos")});
    QHBoxLayout *opcoes = GrupoCustoContabilizado(pnlCorpo, corpo, cmbCusto, cmbContabilizado);
    const QStringList escolhas{QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")};
    for (auto [rotulo, combo] : {std::pair{"Aprovado", &cmbAprovado}, std::pair{"Liberado", &cmbLiberado},
                                 std::pair{"Prioridade", &cmbPrioridade}}) {
        *combo = new QComboBox(pnlCorpo);
        (*combo)->addItems(escolhas);
        opcoes->addWidget(new QLabel(QString::fromLatin1(rotulo), pnlCorpo));
        opcoes->addWidget(*combo);
    }
    opcoes->addStretch();

    {
        auto *g = new QGroupBox(QStringLiteral(" Descrição "), pnlCorpo);
        auto *l = new QHBoxLayout(g);
        edtDescricao = new QLineEdit(g);
        chkSensivel = new QCheckBox(QStringLiteral("Sensível a maiúsculas e minúsculas"), g);
        l->addWidget(edtDescricao, 1);
        l->addWidget(chkSensivel);
        corpo->addWidget(g);
        // Unticked, what is typed is upper-cased as it is typed.
        connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString &t) {
            if (chkSensivel->isChecked()) return;
            const int pos = edtDescricao->cursorPosition();
            edtDescricao->setText(t.toUpper());
            edtDescricao->setCursorPosition(pos);
        });
    }

    // Lookup filters go to the right column from here on.
    corpo = direita;
    const auto par = [&](const QString &titulo, const QString &todos, DataSet *lookup, const QString &chave,
                         const QString &campo, const QString &rotulo) {
        return GrupoFiltroTodos(pnlCorpo, corpo, titulo, todos, lookup, chave, campo, rotulo, this);
    };
    filtroFavorecido = par(QStringLiteral(" Favorecido "), QStringLiteral("Todos"), m_tblFavorecidos.get(),
                           QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"), QStringLiteral("Favorecido: "));
    filtroContaCorrente = par(QStringLiteral(" Conta Corrente "), QStringLiteral("Todas"), m_tblContas.get(),
                              QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"), QStringLiteral("Conta Corrente: "));
    filtroContaDespesa = par(QStringLiteral(" Conta Despesa "), QStringLiteral("Todas"), m_tblDespesas.get(),
                             QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"), QStringLiteral("Conta Despesa: "));
    filtroCentroCusto = par(QStringLiteral(" Centro de Custo "), QStringLiteral("Todos"), m_tblCentros.get(),
                            QStringLiteral("ID_CENTROCUSTO"), QStringLiteral("TX_TITULO"), QStringLiteral("Centro de Custo: "));
    filtroTipoDocumento = par(QStringLiteral(" Tipo de Documento "), QStringLiteral("Todos"), m_tblTipos.get(),
                              QStringLiteral("ID_TIPODOCUMENTO"), QStringLiteral("TX_DESCRICAO"), QStringLiteral("Tipo de Documento: "));
    filtroFormaPagamento = par(QStringLiteral(" Condição de Pagamento "), QStringLiteral("Todas"), m_tblFormas.get(),
                               QStringLiteral("ID_FORMAPAGAMENTO"), QStringLiteral("TX_DESCRICAO"),
                               QStringLiteral("Condição de Pagamento: "));
    if (restrito) {
        // Every run filters by one of the user's centres.
        filtroCentroCusto->chkTodos()->setChecked(false);
        filtroCentroCusto->chkTodos()->setEnabled(false);
        if (filtroCentroCusto->cmbLookup()->count() > 0) filtroCentroCusto->cmbLookup()->setCurrentIndex(0);
    }

    esquerda->addStretch();
    direita->addStretch();
    // What follows spans both columns.
    corpo = raiz;
    {
        chkMultiselecao = new QCheckBox(QStringLiteral("Multiseleção"), pnlCorpo);
        corpo->addWidget(chkMultiselecao);
        auto *g = new QWidget(pnlCorpo);
        auto *l = new QHBoxLayout(g);
        l->setContentsMargins(0, 0, 0, 0);
        // Four check lists side by side, hidden until "Multiseleção" is ticked; while it is ticked
        // they replace the single-choice favorecido, document type, centre and expense filters.
        for (Lista *lst : {&m_favorecidos, &m_tipos, &m_centros, &m_despesas}) {
            lst->lista = new CheckListBox(g);
            l->addWidget(lst->lista);
        }
        lstFavorecidos = m_favorecidos.lista;
        lstTiposDocumento = m_tipos.lista;
        lstCentrosCusto = m_centros.lista;
        lstContasDespesa = m_despesas.lista;
        PreencherLista(m_favorecidos, *m_tblFavorecidos, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
        PreencherLista(m_tipos, *m_tblTipos, QStringLiteral("ID_TIPODOCUMENTO"), QStringLiteral("TX_DESCRICAO"));
        PreencherLista(m_centros, *m_tblCentros, QStringLiteral("ID_CENTROCUSTO"), QStringLiteral("TX_TITULO"));
        PreencherLista(m_despesas, *m_tblDespesas, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
        g->setVisible(false);
        connect(chkMultiselecao, &QCheckBox::toggled, g, &QWidget::setVisible);
        corpo->addWidget(g);
    }
    radios(QStringLiteral(" Formato "), Formatos, rdgFormato, 3);
    btnVisualizar = BotaoVisualizar(pnlCorpo, corpo);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    // The period opens as the start of the month up to today.
    DatasPadrao(edtDataInicial, edtDataFinal);
}

TrelPagamentos::~TrelPagamentos() { qryPagamentos.close(); }

// Fills a check list with one item per dataset row and keeps the row's key at the same index in
// `chaves`; Marcados relies on that parallel order. The dataset is left on its first row.
void TrelPagamentos::PreencherLista(Lista &l, DataSet &ds, const QString &chave, const QString &texto)
{
    if (!ds.isActive()) ds.open();
    l.lista->clear();
    l.chaves.clear();
    for (ds.first(); !ds.eof(); ds.next()) {
        l.lista->addCheckItem(ds.fieldByName(texto).asString());
        l.chaves << ds.fieldByName(chave).value();
    }
    ds.first();
}

// Maps each checked index to its key, skipping any index past the stored keys.
QVariantList TrelPagamentos::Marcados(const Lista &l) const
{
    QVariantList out;
    for (int i : l.lista->checkedIndexes())
        if (i < l.chaves.size()) out << l.chaves[i];
    return out;
}

// True only when every item is checked; an empty list never counts as all checked.
bool TrelPagamentos::TodosMarcados(const Lista &l) const
{
    return !l.chaves.isEmpty() && l.lista->checkedIndexes().size() >= l.chaves.size();
}

int TrelPagamentos::Referencia() const { return Escolhido(rdgReferencia); }

int TrelPagamentos::Formato() const { return Escolhido(rdgFormato); }

bool TrelPagamentos::EscolherReferencia(const QString &texto) { return Escolher(rdgReferencia, Referencias, texto); }

bool TrelPagamentos::EscolherFormato(const QString &texto) { return Escolher(rdgFormato, Formatos, texto); }

// A blank end date means today, so the SQL bound and the header text agree on the same end.
QDate TrelPagamentos::FimPeriodo() const
{
    return edtDataFinal->Data().isValid() ? edtDataFinal->Data() : Relogio::Hoje();
}

// Every lookup clause on centre or expense account (rateado) is added only when porCentro or
// porDespesa is true, which also turns `rateio` on; so the alias ORV_PAGAMENTOS_CUSTOS always
// exists when those clauses use it.
void TrelPagamentos::MontarSql(SqlRelatorio &sql)
{
    const QString referencia = QStringLiteral("ORV_PAGAMENTOS.") + QString::fromLatin1(ColunasReferencia[Referencia()]);
    const bool multi = chkMultiselecao->isChecked();
    const QVariantList centros = Marcados(m_centros), despesas = Marcados(m_despesas);
    const bool porCentro = multi || filtroCentroCusto->Ativo() || m_restrito;
    const bool porDespesa = multi || filtroContaDespesa->Ativo();
    // the list by expense account shows a split payable under each of its lines' accounts
    const bool porConta = Formato() == 4;
    const bool rateio = porCentro || porDespesa || porConta;

    // A split line carries its share of the title's amounts, so the lines of
    // a title add up to the title and each title counts once in the totals.
    static const QStringList rateadas{QStringLiteral("VL_DOCUMENTO"), QStringLiteral("VL_JUROS"), QStringLiteral("VL_MULTA"),
                                      QStringLiteral("VL_DESCONTO")};
    // Picks the payable's own amount for a row without a split line, else the line's share: a
    // 300.00 document split into lines of 100.00 and 200.00 gives two rows showing 100.00 and
    // 200.00.
    const auto parte = [](const QString &coluna) {
        return QStringLiteral("IIF(ORV_PAGAMENTOS_CUSTOS.ID_CUSTO IS NULL, ORV_PAGAMENTOS.%1, ORV_PAGAMENTOS_CUSTOS.%1_RATEIO) AS %1")
            .arg(coluna);
    };
    QStringList colunas;
    for (const QString &c : m_colunas)
        colunas << (rateio && rateadas.contains(c) ? parte(c) : QStringLiteral("ORV_PAGAMENTOS.") + c);
    // DT_REFERENCIA and the _1/_2 pairs come first; onCalcFields reads the _1/_2 columns to choose
    // the centre and account texts.
    sql.Texto(QStringLiteral(" SELECT %1 AS DT_REFERENCIA, ORV_PAGAMENTOS.ID_CENTROCUSTO AS ID_CENTROCUSTO_1, "
                             "ORV_PAGAMENTOS.ID_CONTA_DESPESA AS ID_CONTA_DESPESA_1, ORV_PAGAMENTOS.VL_PAGAMENTO AS VL_PAGAMENTO_1, ")
                  .arg(referencia));
    if (rateio)
        sql.Texto(QStringLiteral("ORV_PAGAMENTOS_CUSTOS.ID_CENTROCUSTO AS ID_CENTROCUSTO_2, ORV_PAGAMENTOS_CUSTOS.ID_CONTA_DESPESA AS "
                                 "ID_CONTA_DESPESA_2, ORV_PAGAMENTOS_CUSTOS.VL_PAGAMENTO AS VL_PAGAMENTO_2, ")
                      + parte(QStringLiteral("VL_PAGAMENTO")) + QStringLiteral(", "));
    else
        sql.Texto(QStringLiteral("CAST(0 AS INTEGER) AS ID_CENTROCUSTO_2, CAST(0 AS INTEGER) AS ID_CONTA_DESPESA_2, "
                                 "CAST(0 AS NUMERIC(12,2)) AS VL_PAGAMENTO_2, ORV_PAGAMENTOS.VL_PAGAMENTO, "));
    sql.Texto(colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ORV_PAGAMENTOS"));
    // LEFT OUTER keeps payables that have no split lines, with null line columns.
    if (rateio)
        sql.Texto(QStringLiteral(" LEFT OUTER JOIN %1 ORV_PAGAMENTOS_CUSTOS ON ORV_PAGAMENTOS.ID_PAGAMENTO = ORV_PAGAMENTOS_CUSTOS.ID_PAGAMENTO")
                      .arg(RateioPagamentos()));
    // The base WHERE chooses real, planned or both; every later clause starts with AND.
    if (rdbReais->isChecked()) sql.Texto(QStringLiteral(" WHERE ORV_PAGAMENTOS.TP_PAGAMENTO = 'R'"));
    else if (rdbPrevistos->isChecked()) sql.Texto(QStringLiteral(" WHERE ORV_PAGAMENTOS.TP_PAGAMENTO = 'P'"));
    else sql.Texto(QStringLiteral(" WHERE 1=1 "));
    sql.ExcluirCanceladosSuspensos(QStringLiteral("ORV_PAGAMENTOS.TP_SITUACAO"));

    // The ticked keys of a list as bound values: " AND (coluna IN (:P1, :P2))";
    // nothing ticked selects nothing; every box ticked is every row, those
    // with no key too (a payable with no document type under "every type").
    const auto chavesEm = [&](const QString &coluna, const QVariantList &chaves) {
        sql.Texto(QStringLiteral("%1 IN (").arg(coluna));
        for (int i = 0; i < chaves.size(); ++i) sql.Igual(i ? QStringLiteral(", ") : QString(), chaves[i]);
        sql.Texto(QStringLiteral(")"));
    };
    // Nothing ticked adds AND 1=2 and lists no row; all ticked also admits rows whose column is
    // null.
    const auto emLista = [&](const QString &coluna, const Lista &l) {
        const QVariantList chaves = Marcados(l);
        if (chaves.isEmpty()) {
            sql.Texto(QStringLiteral(" AND 1=2"));
            return;
        }
        sql.Texto(QStringLiteral(" AND ("));
        chavesEm(coluna, chaves);
        if (TodosMarcados(l)) sql.Texto(QStringLiteral(" OR %1 IS NULL").arg(coluna));
        sql.Texto(QStringLiteral(")"));
    };
    // A split payable holds its centres and accounts in its split rows.
    const auto rateado = [&](const QString &coluna, const QVariantList &chaves, bool todos) {
        if (chaves.isEmpty()) {
            sql.Texto(QStringLiteral(" AND 1=2"));
            return;
        }
        const QString propria = QStringLiteral("ORV_PAGAMENTOS.") + coluna, rateio = QStringLiteral("ORV_PAGAMENTOS_CUSTOS.") + coluna;
        sql.Texto(QStringLiteral(" AND (("));
        chavesEm(propria, chaves);
        sql.Texto(QStringLiteral(") OR (%1 IS NULL AND (").arg(propria));
        chavesEm(rateio, chaves);
        if (todos) sql.Texto(QStringLiteral(" OR %1 IS NULL").arg(rateio));
        sql.Texto(QStringLiteral(")))"));
    };
    if (multi) {
        emLista(QStringLiteral("ORV_PAGAMENTOS.ID_CONTA_CREDITO"), m_favorecidos);
        emLista(QStringLiteral("ORV_PAGAMENTOS.ID_TIPODOCUMENTO"), m_tipos);
        // A restricted user never gets the null branch, even with every centre ticked.
        rateado(QStringLiteral("ID_CENTROCUSTO"), centros, TodosMarcados(m_centros) && !m_restrito);
        rateado(QStringLiteral("ID_CONTA_DESPESA"), despesas, TodosMarcados(m_despesas));
    }

    // The typed text goes through EscaparLike and the clause declares backslash as the escape.
    // Unticked, both column and text are upper-cased, so the match ignores case.
    const QString descricao = edtDescricao->text();
    if (!descricao.isEmpty()) {
        if (chkSensivel->isChecked())
            sql.Igual(QStringLiteral(" AND ORV_PAGAMENTOS.TX_DESCRICAO LIKE "),
                      QLatin1Char('%') + EscaparLike(descricao) + QLatin1Char('%'), QStringLiteral(" ESCAPE '\\'"));
        else
            sql.Igual(QStringLiteral(" AND UPPER(ORV_PAGAMENTOS.TX_DESCRICAO) LIKE "),
                      QLatin1Char('%') + EscaparLike(descricao.toUpper()) + QLatin1Char('%'), QStringLiteral(" ESCAPE '\\'"));
    }
    sql.SimNao(QStringLiteral("ORV_PAGAMENTOS.TP_CUSTO"), cmbCusto->currentText());
    sql.SimNao(QStringLiteral("ORV_PAGAMENTOS.TP_CONTABILIZAR"), cmbContabilizado->currentText());
    sql.SimNao(QStringLiteral("ORV_PAGAMENTOS.TP_APROVADO"), cmbAprovado->currentText());
    sql.SimNao(QStringLiteral("ORV_PAGAMENTOS.TP_LIBERADO"), cmbLiberado->currentText());
    sql.SimNao(QStringLiteral("ORV_PAGAMENTOS.TP_PRIORIDADE"), cmbPrioridade->currentText());

    // Without multi-selection, the single centre wins; otherwise a restricted user is kept to all
    // keys of the centres list.
    if (!multi && filtroCentroCusto->Ativo()) rateado(QStringLiteral("ID_CENTROCUSTO"), {filtroCentroCusto->Chave()}, false);
    // A user kept to some cost centres sees only theirs, whatever is chosen.
    else if (!multi && m_restrito) rateado(QStringLiteral("ID_CENTROCUSTO"), m_centros.chaves, false);
    // Current account and payment condition apply in both modes, since no check list replaces
    // them.
    if (filtroContaCorrente->Ativo()) sql.Igual(QStringLiteral(" AND ORV_PAGAMENTOS.ID_CONTA_DEBITO = "), filtroContaCorrente->Chave());
    // A favorecido fixed by the caller (IdFavorecido) takes precedence over the combo.
    if (IdFavorecido != 0) sql.Igual(QStringLiteral(" AND ORV_PAGAMENTOS.ID_CONTA_CREDITO = "), IdFavorecido);
    else if (!multi && filtroFavorecido->Ativo())
        sql.Igual(QStringLiteral(" AND ORV_PAGAMENTOS.ID_CONTA_CREDITO = "), filtroFavorecido->Chave());
    if (!multi && filtroContaDespesa->Ativo()) rateado(QStringLiteral("ID_CONTA_DESPESA"), {filtroContaDespesa->Chave()}, false);
    if (!multi && filtroTipoDocumento->Ativo())
        sql.Igual(QStringLiteral(" AND ORV_PAGAMENTOS.ID_TIPODOCUMENTO = "), filtroTipoDocumento->Chave());
    if (filtroFormaPagamento->Ativo()) sql.Igual(QStringLiteral(" AND ORV_PAGAMENTOS.ID_FORMA_CREDITO = "), filtroFormaPagamento->Chave());

    // The period is on the chosen reference column, up to the whole end day.
    const QDate fim = FimPeriodo();
    sql.Periodo(referencia, edtDataInicial->Data(), fim);
    // The debit and credit document codes match by prefix, with LIKE wildcards escaped.
    if (!DocumentoDebito.isEmpty())
        sql.Igual(QStringLiteral(" AND ORV_PAGAMENTOS.CD_DEBITO LIKE "), EscaparLike(DocumentoDebito) + QLatin1Char('%'),
                  QStringLiteral(" ESCAPE '\\'"));
    if (!DocumentoCredito.isEmpty())
        sql.Igual(QStringLiteral(" AND ORV_PAGAMENTOS.CD_CREDITO LIKE "), EscaparLike(DocumentoCredito) + QLatin1Char('%'),
                  QStringLiteral(" ESCAPE '\\'"));

    // Default sort: reference date, then favorecido, then credit document.
    const QString ordemReferencia =
        QStringLiteral(" ORDER BY %1, ORV_PAGAMENTOS.ID_CONTA_CREDITO, ORV_PAGAMENTOS.CD_CREDITO").arg(referencia);
    switch (Formato()) {
    case 0: sql.Texto(ordemReferencia); break;
    case 1:
        sql.Texto(QStringLiteral(" AND ORV_PAGAMENTOS.DT_PAGAMENTO IS NULL"));
        sql.Texto(ordemReferencia);
        break;
    case 2:
        // Overdue: due before today.
        sql.Texto(QStringLiteral(" AND ORV_PAGAMENTOS.DT_PAGAMENTO IS NULL"));
        // Bound as midnight today, so a title due today is not yet overdue.
        sql.Igual(QStringLiteral(" AND ORV_PAGAMENTOS.DT_VENCIMENTO < "), QDateTime(Relogio::Hoje(), QTime(0, 0)));
        sql.Texto(ordemReferencia);
        break;
    case 3:
        sql.Texto(QStringLiteral(" AND ORV_PAGAMENTOS.DT_PAGAMENTO IS NOT NULL"));
        // Realized payments sort by debit date under the "Crédito" reference (index 2), else by
        // payment date.
        sql.Texto(Referencia() == 2 ? QStringLiteral(" ORDER BY ORV_PAGAMENTOS.DT_DEBITO")
                                    : QStringLiteral(" ORDER BY ORV_PAGAMENTOS.DT_PAGAMENTO"));
        break;
    case 4:
        // Sorts by the split line's account, falling back to the payable's own, so a split payable
        // appears under each of its lines' accounts.
        sql.Texto(QStringLiteral(" ORDER BY COALESCE(ORV_PAGAMENTOS_CUSTOS.ID_CONTA_DESPESA, ORV_PAGAMENTOS.ID_CONTA_DESPESA), "
                                 "ORV_PAGAMENTOS.DT_PAGAMENTO"));
        break;
    case 5:
        // Still open after the end of the period.
        sql.Igual(QStringLiteral(" AND ((ORV_PAGAMENTOS.DT_PAGAMENTO IS NULL) OR (ORV_PAGAMENTOS.DT_PAGAMENTO >= "),
                  QDateTime(fim.addDays(1), QTime(0, 0)), QStringLiteral("))"));
        sql.Texto(ordemReferencia);
        break;
    default:
        // Format 6 keeps titles with a recorded interest or fine above zero.
        sql.Texto(QStringLiteral(" AND ((ORV_PAGAMENTOS.VL_JUROS > 0) OR (ORV_PAGAMENTOS.VL_MULTA > 0))"));
        sql.Texto(ordemReferencia);
        break;
    }
}

// Builds the header texts after the query is open; same reference index as the SQL.
void TrelPagamentos::MontarTextos()
{
    static const char *const rotulos[] = {"Referência: Data de Vencimento", "Referência: Data de Pagamento",
                                          "Referência: Data de Débito", "Referência: Data de Emissão",
                                          "Referência: Data de Lançamento"};
    const bool multi = chkMultiselecao->isChecked();
    // In multi-select mode the single-choice labels (favorecido, expense account, document type,
    // centre) are blanked since those combos were not used; the favorecido label is also blanked
    // when IdFavorecido fixes it. TextoTitulo drops the empty labels.
    Titulo = TextoTitulo({QString::fromUtf8(rotulos[Referencia()]), filtroContaCorrente->Rotulo(),
                          (IdFavorecido == 0 && !multi) ? filtroFavorecido->Rotulo() : QString(),
                          multi ? QString() : filtroContaDespesa->Rotulo(), multi ? QString() : filtroTipoDocumento->Rotulo(),
                          filtroFormaPagamento->Rotulo(), multi ? QString() : filtroCentroCusto->Rotulo()});
    // Uses FimPeriodo so a blank end shows as today, matching the SQL.
    Periodo = TextoPeriodo(edtDataInicial->Data(), FimPeriodo());
}

// Escolhido gives 0 when no format button is checked, so the first layout is the fallback.
Report &TrelPagamentos::LayoutEscolhido() { return m_layouts[Formato()]; }
