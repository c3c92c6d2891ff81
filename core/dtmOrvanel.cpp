/*
 * Builds the financial data module: clients, suppliers, the chart of accounts, cost centres, bank
 * and cash accounts, titles, contracts, cash and bank day sheets, cheques and code tables, all on
 * one connection. The constructor runs its steps in a fixed order (datasets, name lookups, display
 * formats, title rules, chart rules, calculations, other rules), and later steps refer to datasets
 * and fields made by earlier ones. Master links tie each detail to its master's current row, down
 * to the day views of a sheet. Local helpers build the chart lists, the windowed SQL of the day
 * sheets and the checked re-ordering of clients and suppliers.
 */
#include "dtmOrvanel.h"
#include "db/Atalhos.h"
#include "ModuloDados.h"
#include "ChavesCarimbos.h"
#include "db/Connection.h"
#include "dtmSistema.h"
#include <QDate>
#include <QRegularExpression>

TdtmOrvanel *dtmOrvanel = nullptr;

// The only columns OrdenarClientes accepts; a name is checked against this list before it is
// written into SQL text.
const QStringList TdtmOrvanel::OrdensClientes = {
    QStringLiteral("TX_NOME"), QStringLiteral("TX_FANTASIA"), QStringLiteral("CD_CLIENTE"),
    QStringLiteral("TX_PAI_NOME"), QStringLiteral("TX_MAE_NOME"), QStringLiteral("TX_RESP_NOME")};
// The only columns OrdenarFornecedores accepts.
const QStringList TdtmOrvanel::OrdensFornecedores = {
    QStringLiteral("TX_NOME"), QStringLiteral("TX_FANTASIA"), QStringLiteral("CD_FORNECEDOR")};

namespace {
using ModuloDados::definir;
using ModuloDados::formato;
using Atalhos::Texto;
using Atalhos::Inteiro;



using Atalhos::pesquisa;

// The chart lists by group; %1 is the prefix of the chart's columns.
const QString ContasDebito = QStringLiteral("%1TP_CONTA = 'A' AND %1TP_GRUPO = 'A' AND %1TP_SITUACAO = 'A'");
// The credit accounts: the same shape as the debit condition above, with TP_GRUPO = 'P'.
const QString ContasCredito = QStringLiteral("%1TP_CONTA = 'A' AND %1TP_GRUPO = 'P' AND %1TP_SITUACAO = 'A'");
// Current accounts are chosen by TP_CONTACORRENTE instead of by group, so they need OrdemCorrente
// instead of OrdemGrupo.
const QString ContasCorrente = QStringLiteral("%1TP_CONTA = 'A' AND %1TP_CONTACORRENTE = 'S' AND %1TP_SITUACAO = 'A'");
// Expense accounts: TP_GRUPO = 'D'.
const QString ContasDespesas = QStringLiteral("%1TP_CONTA = 'A' AND %1TP_GRUPO = 'D' AND %1TP_SITUACAO = 'A'");
// Revenue accounts: TP_GRUPO = 'R'.
const QString ContasReceitas = QStringLiteral("%1TP_CONTA = 'A' AND %1TP_GRUPO = 'R' AND %1TP_SITUACAO = 'A'");

// A chart list in title order.  The list's condition fixes every column the
// order names before the title, so the rows come in title order; written so,
// the order is the chart's index on those columns (IX_PLANOCONTAS_GRUPO_TITULO,
// IX_PLANOCONTAS_CORRENTE_TITULO), which the engine walks from the list's
// first title.  Ordered by the title alone, it may walk the title index over
// the whole chart (every client and supplier of the firm) to find the few
// accounts of a group.
const QString OrdemGrupo = QStringLiteral("TP_GRUPO, TP_CONTA, TP_SITUACAO, TX_TITULO");
// Used only with ContasCorrente, whose condition fixes TP_CONTACORRENTE, TP_CONTA and TP_SITUACAO
// before the title.
const QString OrdemCorrente = QStringLiteral("TP_CONTACORRENTE, TP_CONTA, TP_SITUACAO, TX_TITULO");

// The default OrdemGrupo suits the four group conditions; the current-account list must pass
// OrdemCorrente.
QString lista(const QString &condicao, const QString &ordem = OrdemGrupo)
{
    // %1 is filled with nothing, so the columns stand unprefixed: ContasCredito becomes WHERE
    // TP_CONTA = 'A' AND TP_GRUPO = 'P' AND TP_SITUACAO = 'A' ORDER BY TP_GRUPO, TP_CONTA,
    // TP_SITUACAO, TX_TITULO.
    return QStringLiteral("SELECT * FROM ORV_PLANOCONTAS WHERE ") + condicao.arg(QString()) + QStringLiteral(" ORDER BY ")
           + ordem;
}

// A day view shows the names its titles point at as a lookup over the shared
// list would (the chart list of the group: the title of an active analytic row
// of that group, else nothing), read with the view's own rows.
using ModuloDados::Nome;
using ModuloDados::comNomes;
using ModuloDados::nomesPelaChave;
using ModuloDados::visaoComNomes;
// An alias: the day views are built exactly as visaoComNomes builds any view.
const auto visaoDoDia = visaoComNomes;
// Each account name reads TX_TITULO from ORV_PLANOCONTAS by ID_PLANOCONTA, with the group
// condition passed with its %1 still unfilled.
Nome nomeConta(const char *nome, const char *chave, const QString &lista)
{
    return {nome, chave, "ORV_PLANOCONTAS", "ID_PLANOCONTA", "TX_TITULO", lista};
}

// The day sheets of an account (`conta` names its column), in date order.
// Until the list is told to read them all (DESDE, a date) it reads only the
// newest FolhasRecentes sheets: from the date of the oldest of them, found
// through the account's descending date index (and not looked for at all
// once DESDE is given), so a window opens on the latest sheet of ten years
// reading a few dozen rows.
QString folhasDoDia(const char *tabela, const char *conta)
{
    // The first .arg fills %1 and %2 and the second fills %3. With a FolhasRecentes of 30, SKIP 29
    // yields the 30th newest DT_MOVIMENTO, and the list reads from that date on. An account with
    // only 12 sheets gets no row from the subquery, so COALESCE falls to 0001-01-01 and all 12
    // sheets are read.
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2 AND DT_MOVIMENTO >= COALESCE(CAST(:DESDE AS DATE), "
                          "(SELECT FIRST 1 SKIP %3 R.DT_MOVIMENTO FROM %1 R WHERE R.%2 = :%2 "
                          "ORDER BY R.DT_MOVIMENTO DESC), DATE '0001-01-01') ORDER BY DT_MOVIMENTO")
        .arg(QString::fromLatin1(tabela), QString::fromLatin1(conta))
        .arg(TdtmOrvanel::FolhasRecentes - 1);
}

// The list of folhasDoDia reads the sheets before its window when the user
// goes back past it: a full window may have older sheets before it.
void lerFolhasDoFim(DataSet &dias)
{
    // Starts with DESDE null, so the window of recent sheets applies.
    dias.setParam(QStringLiteral("DESDE"), QVariant());
    dias.earlierRows = [](DataSet &d) {
        // A list with fewer rows than the window has already read every sheet, because the
        // subquery found no older date; only a full window with DESDE still null can have older
        // sheets before it.
        return d.isActive() && d.param(QStringLiteral("DESDE")).isNull()
               && d.recordCount() >= TdtmOrvanel::FolhasRecentes;
    };
    dias.readEarlierRows = [](DataSet &d) {
        // Any non-null DESDE wins the COALESCE, and the earliest QDate reads every sheet. Once
        // DESDE is set, earlierRows answers false, so the older rows are read once until
        // LerFolhasRecentes clears it.
        d.setParam(QStringLiteral("DESDE"), QDate(1, 1, 1));
        return d.refresh();
    };
}

// Replaces the ORDER BY clause of a dataset's SQL; an open dataset is read
// again and kept on the row it stood on.
void trocarOrdem(DataSet &ds, const QString &ordem)
{
    // Matches from the first whitespace-led ORDER BY to the end of the text, in any case and
    // across line breaks, so the whole old order is removed.
    static const QRegularExpression re(QStringLiteral("\\s+ORDER\\s+BY\\s.*$"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    // Example: SELECT * FROM ORV_CLIENTES ORDER BY TX_NOME with ordem CD_CLIENTE DESC becomes
    // SELECT * FROM ORV_CLIENTES ORDER BY CD_CLIENTE DESC.
    QString sql = ds.sql();
    sql.remove(re);
    sql += QStringLiteral(" ORDER BY ") + ordem;
    const bool ativo = ds.isActive();
    // The key values are taken before the SQL changes, while the current row can still be read.
    const QStringList chaves = ativo ? ds.keyFields() : QStringList();
    QVariantList valores;
    for (const QString &k : chaves) valores << ds.fieldByName(k).value();
    // If checkBrowseMode fails, the dataset keeps its old SQL and order and is not reopened.
    if (ativo && !ds.checkBrowseMode()) return;
    ds.setSql(sql);
    // A closed dataset only gets the new text, and reads with it whenever it is next opened.
    if (!ativo) return;
    // The old row is searched for only when the first key held a value; several keys are joined
    // with ';' and matched against the saved values in the same order.
    if (ds.open() && !chaves.isEmpty() && !valores.value(0).isNull())
        ds.locate(chaves.join(u';'), valores);
}

bool ordenar(DataSet &ds, const QStringList &escolhas, const QString &campo, bool descendente)
{
    // A name such as " tx_fantasia " becomes TX_FANTASIA and matches; an unknown name returns
    // false and leaves the SQL as it was.
    const QString c = campo.trimmed().toUpper();
    if (!escolhas.contains(c)) return false;
    // DESC is appended only after the check, so the only text written into the SQL is a listed
    // column and that suffix.
    trocarOrdem(ds, descendente ? c + QStringLiteral(" DESC") : c);
    return true;
}
}

QString TdtmOrvanel::PagamentosComFavorecido()
{
    // With no condition and no order, this gives SQL over every payable with TX_FAVORECIDO named
    // as the credit chart list names it; it builds text only and touches no dataset.
    return comNomes("ORV_PAGAMENTOS", {nomeConta("TX_FAVORECIDO", "ID_CONTA_CREDITO", ContasCredito)}, nullptr, nullptr);
}

// Dereferences dtmSistema to reach its connection, so the system data module must already exist.
TdtmOrvanel::TdtmOrvanel(QObject *parent) : TdtmOrvanel(dtmSistema->IBODatabase(), {}, parent) {}

TdtmOrvanel::TdtmOrvanel(Connection &conexao, std::function<int()> idUsuario, QObject *parent)
    : QObject(parent), m_conexao(conexao), m_idUsuario(std::move(idUsuario))
{
    // The fallback reads dtmSistema at each call, so it follows the current IdUsuario and gives 0
    // when there is no system module.
    if (!m_idUsuario) m_idUsuario = [] { return dtmSistema ? dtmSistema->IdUsuario : 0; };
    criarDataSets();
    criarPesquisas();
    criarFormatos();
    instalarRegrasTitulos();
    instalarRegrasPlanoContas();
    criarCalculos();
    instalarRegrasDiversas();
    // Only the first instance sets the global, and only once every dataset and rule is in place;
    // the destructor clears it only for that instance.
    if (!dtmOrvanel) dtmOrvanel = this;
}

TdtmOrvanel::~TdtmOrvanel()
{
    if (dtmOrvanel == this) dtmOrvanel = nullptr;
}

void TdtmOrvanel::LerFolhasRecentes(DataSet &dias)
{
    // Only clears DESDE and reads nothing: the list goes back to its window of recent sheets at
    // its next open or refresh, and earlierRows can answer true again.
    dias.setParam(QStringLiteral("DESDE"), QVariant());
}

bool TdtmOrvanel::OrdenarClientes(const QString &campo, bool descendente)
{
    // Returns false when campo is not in OrdensClientes, and the clients keep their current order.
    return ordenar(tblClientes, OrdensClientes, campo, descendente);
}

bool TdtmOrvanel::OrdenarFornecedores(const QString &campo, bool descendente)
{
    // The same for suppliers, checked against OrdensFornecedores.
    return ordenar(tblFornecedores, OrdensFornecedores, campo, descendente);
}

void TdtmOrvanel::LigarClassificacoesClientes(DataSet &segmentos, DataSet &atividades)
{
    // Checked by field, so tying a second relations module adds no second TX_SEGMENTO or
    // TX_ATIVIDADE, and the lists tied first stay in use.
    if (!tblClientes.findField(QStringLiteral("TX_SEGMENTO")))
        pesquisa(tblClientes, "TX_SEGMENTO", "ID_SEGMENTO", segmentos, "ID_SEGMENTO", "TX_DESCRICAO");
    if (!tblClientes.findField(QStringLiteral("TX_ATIVIDADE")))
        pesquisa(tblClientes, "TX_ATIVIDADE", "ID_ATIVIDADE", atividades, "ID_ATIVIDADE", "TX_DESCRICAO");
}

// ---- datasets ------------------------------------------------------------------

void TdtmOrvanel::criarDataSets()
{
    Connection &c = m_conexao;
    // the names a list shows beside its keys, as the chart lists of each
    // group and the active cost centres name them
    const Nome despesa = nomeConta("TX_CONTA_DESPESA", "ID_CONTA_DESPESA", ContasDespesas);
    const Nome receita = nomeConta("TX_CONTA_RECEITA", "ID_CONTA_RECEITA", ContasReceitas);
    const Nome favorecido = nomeConta("TX_FAVORECIDO", "ID_CONTA_CREDITO", ContasCredito);
    const Nome cliente = nomeConta("TX_CLIENTE", "ID_CONTA_DEBITO", ContasDebito);
    const Nome contaDebito = nomeConta("TX_CONTA_DEBITO", "ID_CONTA_DEBITO", ContasCorrente);
    const Nome contaCredito = nomeConta("TX_CONTA_CREDITO", "ID_CONTA_CREDITO", ContasCorrente);
    // The cost-centre name is limited by its own condition to centres whose TP_SITUACAO is 'A',
    // with %1 left for the prefix.
    const Nome centroCusto{"TX_CENTROCUSTO", "ID_CENTROCUSTO", "ORV_CENTROSCUSTO", "ID_CENTROCUSTO", "TX_TITULO",
                           QStringLiteral("%1TP_SITUACAO = 'A'")};

    // Unfiltered: the configuration is read as a whole table.
    definir(tblConfiguracao, c, "tblConfiguracao", "ORV_CONFIGURACAO", QStringLiteral("SELECT * FROM ORV_CONFIGURACAO"));

    // clients
    definir(tblClientes, c, "tblClientes", "ORV_CLIENTES", QStringLiteral("SELECT * FROM ORV_CLIENTES ORDER BY TX_NOME"));
    // Only rows with TP_RECEBIMENTO = 'R' whose debit account is the client's chart row, so a
    // client's receivables follow its ID_PLANOCONTA, not its ID_CLIENTE.
    definir(tblClientesRecebimentos, c, "tblClientesRecebimentos", "ORV_RECEBIMENTOS",
            QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_CONTA_DEBITO = :ID_PLANOCONTA "
                           "AND TP_RECEBIMENTO = 'R' ORDER BY DT_VENCIMENTO"));
    tblClientesRecebimentos.setMasterSource(&tblClientes, QStringList{QStringLiteral("ID_PLANOCONTA")});
    definir(tblClientesContatos, c, "tblClientesContatos", "ORV_CLIENTES_CONTATOS",
            QStringLiteral("SELECT * FROM ORV_CLIENTES_CONTATOS WHERE ID_CLIENTE = :ID_CLIENTE "
                           "ORDER BY TP_PRINCIPAL DESC, TX_NOME"));
    definir(tblClientesComerciais, c, "tblClientesComerciais", "ORV_CLIENTES_COMERCIAIS",
            QStringLiteral("SELECT * FROM ORV_CLIENTES_COMERCIAIS WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY ID_REFERENCIA"));
    definir(tblClientesBancos, c, "tblClientesBancos", "ORV_CLIENTES_BANCOS",
            QStringLiteral("SELECT * FROM ORV_CLIENTES_BANCOS WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY ID_REFERENCIA"));
    definir(tblClientesCheques, c, "tblClientesCheques", "ORV_CLIENTES_CHEQUES",
            QStringLiteral("SELECT * FROM ORV_CLIENTES_CHEQUES WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY ID_CHEQUE"));
    // The left join brings the related client's name, trade name and code, and keeps a relation
    // whose client row is missing, with null names.
    definir(tblClientesRelacoes, c, "tblClientesRelacoes", "ORV_CLIENTES_RELACOES",
            QStringLiteral("SELECT R.*, C.TX_NOME, C.TX_FANTASIA, C.CD_CLIENTE FROM ORV_CLIENTES_RELACOES R "
                           "LEFT JOIN ORV_CLIENTES C ON C.ID_CLIENTE = R.ID_RELACAO "
                           "WHERE R.ID_CLIENTE = :ID_CLIENTE ORDER BY C.TX_NOME"));
    definir(tblClientesSpc, c, "tblClientesSpc", "ORV_CLIENTES_SPC",
            QStringLiteral("SELECT * FROM ORV_CLIENTES_SPC WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY DT_SPC"));
    // These six details all follow the current client's ID_CLIENTE.
    for (DataSet *d : {&tblClientesContatos, &tblClientesComerciais, &tblClientesBancos, &tblClientesCheques,
                       &tblClientesRelacoes, &tblClientesSpc})
        d->setMasterSource(&tblClientes, QStringList{QStringLiteral("ID_CLIENTE")});

    // suppliers
    definir(tblFornecedores, c, "tblFornecedores", "ORV_FORNECEDORES", QStringLiteral("SELECT * FROM ORV_FORNECEDORES ORDER BY TX_NOME"));
    // A supplier's payables are the rows whose credit account is the supplier's chart row; this
    // list applies no TP_PAGAMENTO filter.
    definir(tblFornecedoresPagamentos, c, "tblFornecedoresPagamentos", "ORV_PAGAMENTOS",
            QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE ID_CONTA_CREDITO = :ID_PLANOCONTA ORDER BY DT_VENCIMENTO"));
    tblFornecedoresPagamentos.setMasterSource(&tblFornecedores, QStringList{QStringLiteral("ID_PLANOCONTA")});
    definir(tblFornecedoresContatos, c, "tblFornecedoresContatos", "ORV_FORNECEDORES_CONTATOS",
            QStringLiteral("SELECT * FROM ORV_FORNECEDORES_CONTATOS WHERE ID_FORNECEDOR = :ID_FORNECEDOR "
                           "ORDER BY TP_PRINCIPAL DESC, TX_NOME"));
    definir(tblFornecedoresComerciais, c, "tblFornecedoresComerciais", "ORV_FORNECEDORES_COMERCIAIS",
            QStringLiteral("SELECT * FROM ORV_FORNECEDORES_COMERCIAIS WHERE ID_FORNECEDOR = :ID_FORNECEDOR ORDER BY ID_REFERENCIA"));
    definir(tblFornecedoresBancos, c, "tblFornecedoresBancos", "ORV_FORNECEDORES_BANCOS",
            QStringLiteral("SELECT * FROM ORV_FORNECEDORES_BANCOS WHERE ID_FORNECEDOR = :ID_FORNECEDOR ORDER BY ID_REFERENCIA"));
    // the retail edition's product links of the supplier, with the product's description
    definir(tblFornecedoresProdutos, c, "tblFornecedoresProdutos", "PLM_PRODUTOS_FORNECEDORES",
            QStringLiteral("SELECT F.*, P.TX_DESCRICAO FROM PLM_PRODUTOS_FORNECEDORES F "
                           "LEFT JOIN PLM_PRODUTOS P ON P.ID_PRODUTO = F.ID_PRODUTO "
                           "WHERE F.ID_FORNECEDOR = :ID_FORNECEDOR ORDER BY P.TX_DESCRICAO"));
    // These four details follow the current supplier's ID_FORNECEDOR.
    for (DataSet *d : {&tblFornecedoresContatos, &tblFornecedoresComerciais, &tblFornecedoresBancos,
                       &tblFornecedoresProdutos})
        d->setMasterSource(&tblFornecedores, QStringList{QStringLiteral("ID_FORNECEDOR")});

    // chart of accounts
    definir(tblPlanoContas, c, "tblPlanoContas", "ORV_PLANOCONTAS",
            QStringLiteral("SELECT * FROM ORV_PLANOCONTAS ORDER BY CD_CLASSIFICACAO, TX_TITULO"));
    // The five chart lists differ only in their condition, and each condition fixes the columns
    // its order names before TX_TITULO.
    definir(tblContasDebito, c, "tblContasDebito", "ORV_PLANOCONTAS", lista(ContasDebito));
    definir(tblContasCredito, c, "tblContasCredito", "ORV_PLANOCONTAS", lista(ContasCredito));
    definir(tblContasCorrente, c, "tblContasCorrente", "ORV_PLANOCONTAS", lista(ContasCorrente, OrdemCorrente));
    definir(tblContasReceitas, c, "tblContasReceitas", "ORV_PLANOCONTAS", lista(ContasReceitas));
    definir(tblContasDespesas, c, "tblContasDespesas", "ORV_PLANOCONTAS", lista(ContasDespesas));
    // Rows of group R with TP_CONTA = 'S', ordered by the title alone.
    definir(tblReceitasSinteticas, c, "tblReceitasSinteticas", "ORV_PLANOCONTAS",
            QStringLiteral("SELECT * FROM ORV_PLANOCONTAS WHERE TP_CONTA = 'S' AND TP_GRUPO = 'R' ORDER BY TX_TITULO"));
    // revenue and expense accounts are shown with their classification
    tblContasReceitas.addCalculatedField(QStringLiteral("TX_TITULO_RECEITA"), Texto, 100);
    // Built for each row from TX_TITULO and CD_CLASSIFICACAO: a title Aluguéis with classification
    // 3.1.02 shows as Aluguéis (3.1.02), in a field of 100 characters.
    tblContasReceitas.onCalcFields = [](DataSet &d) {
        d[QStringLiteral("TX_TITULO_RECEITA")].setAsString(d[QStringLiteral("TX_TITULO")].asString() + QStringLiteral(" (")
                                                          + d[QStringLiteral("CD_CLASSIFICACAO")].asString() + u')');
    };
    // The expense list builds TX_TITULO_DESPESA the same way.
    tblContasDespesas.addCalculatedField(QStringLiteral("TX_TITULO_DESPESA"), Texto, 100);
    tblContasDespesas.onCalcFields = [](DataSet &d) {
        d[QStringLiteral("TX_TITULO_DESPESA")].setAsString(d[QStringLiteral("TX_TITULO")].asString() + QStringLiteral(" (")
                                                          + d[QStringLiteral("CD_CLASSIFICACAO")].asString() + u')');
    };

    // cost centres: the active ones, and every other centre as the parent choices
    definir(tblCentrosCusto, c, "tblCentrosCusto", "ORV_CENTROSCUSTO",
            QStringLiteral("SELECT * FROM ORV_CENTROSCUSTO WHERE TP_SITUACAO = 'A' ORDER BY CD_CLASSIFICACAO, TX_TITULO"));
    definir(tblCentrosCustoPai, c, "tblCentrosCustoPai", "ORV_CENTROSCUSTO",
            QStringLiteral("SELECT ID_CENTROCUSTO, TX_TITULO FROM ORV_CENTROSCUSTO "
                           "WHERE ID_CENTROCUSTO IS DISTINCT FROM :ID_CENTROCUSTO ORDER BY CD_CLASSIFICACAO, TX_TITULO"));
    tblCentrosCustoPai.setMasterSource(&tblCentrosCusto, QStringList{QStringLiteral("ID_CENTROCUSTO")});
    // Read-only, because it only offers choices.
    tblCentrosCustoPai.setReadOnly(true);
    // Opening the active centres opens the parent choices as well, so they are ready with the
    // first centre's parameter.
    tblCentrosCusto.afterOpen = [this](DataSet &) { tblCentrosCustoPai.open(); };

    // bank and cash accounts
    definir(tblContasBancarias, c, "tblContasBancarias", "ORV_CONTASBANCARIAS",
            QStringLiteral("SELECT * FROM ORV_CONTASBANCARIAS ORDER BY TX_DESCRICAO"));
    definir(tblContasCaixa, c, "tblContasCaixa", "ORV_CONTASCAIXA", QStringLiteral("SELECT * FROM ORV_CONTASCAIXA ORDER BY TX_DESCRICAO"));

    // titles (windows replace the SQL text of the two main lists)
    definir(tblRecebimentos, c, "tblRecebimentos", "ORV_RECEBIMENTOS",
            QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE TP_RECEBIMENTO = 'R' ORDER BY DT_VENCIMENTO"));
    definir(tblPagamentos, c, "tblPagamentos", "ORV_PAGAMENTOS",
            QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE TP_PAGAMENTO = 'R' ORDER BY DT_VENCIMENTO"));
    // the cost splits, with their accounts' and cost centres' names
    definir(tblPagamentosCustos, c, "tblPagamentosCustos", "ORV_PAGAMENTOS_CUSTOS",
            comNomes("ORV_PAGAMENTOS_CUSTOS", {despesa, centroCusto}, "T.ID_PAGAMENTO = :ID_PAGAMENTO", "T.ID_CUSTO"));
    nomesPelaChave(tblPagamentosCustos, {despesa, centroCusto});
    // The cost splits take :ID_PAGAMENTO from the current payable.
    tblPagamentosCustos.setMasterSource(&tblPagamentos, QStringList{QStringLiteral("ID_PAGAMENTO")});
    definir(tblRecebimentosCustos, c, "tblRecebimentosCustos", "ORV_RECEBIMENTOS_CUSTOS",
            comNomes("ORV_RECEBIMENTOS_CUSTOS", {receita, centroCusto}, "T.ID_RECEBIMENTO = :ID_RECEBIMENTO",
                     "T.ID_CUSTO"));
    nomesPelaChave(tblRecebimentosCustos, {receita, centroCusto});
    tblRecebimentosCustos.setMasterSource(&tblRecebimentos, QStringList{QStringLiteral("ID_RECEBIMENTO")});
    // clients' cheques (receivables) that paid the current payable, with the client's name
    definir(tblPagamentosCheques, c, "tblPagamentosCheques", "ORV_RECEBIMENTOS",
            comNomes("ORV_RECEBIMENTOS", {cliente}, "T.ID_PAGAMENTO = :ID_PAGAMENTO", "T.DT_VENCIMENTO"));
    nomesPelaChave(tblPagamentosCheques, {cliente});
    tblPagamentosCheques.setMasterSource(&tblPagamentos, QStringList{QStringLiteral("ID_PAGAMENTO")});

    // contracts and their instalments
    // the contracts with their clients' names
    const Nome clienteContrato{"TX_CLIENTE", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", "TX_NOME", {}};
    definir(tblContratosClientes, c, "tblContratosClientes", "ORV_CONTRATOS_CLIENTES",
            comNomes("ORV_CONTRATOS_CLIENTES", {clienteContrato}, nullptr, nullptr));
    nomesPelaChave(tblContratosClientes, {clienteContrato});
    definir(tblContratosFornecedores, c, "tblContratosFornecedores", "ORV_CONTRATOS_FORNECEDORES",
            QStringLiteral("SELECT * FROM ORV_CONTRATOS_FORNECEDORES"));
    // A client contract's instalments are receivables with TP_LANCAMENTO = 'CNC' and ID_LANCAMENTO
    // equal to the contract's ID_CONTRATO; supplier contracts use 'CNF' over the payables.
    definir(tblContratosRecebimentos, c, "tblContratosRecebimentos", "ORV_RECEBIMENTOS",
            QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE TP_RECEBIMENTO = 'R' AND TP_LANCAMENTO = 'CNC' "
                           "AND ID_LANCAMENTO = :ID_CONTRATO ORDER BY DT_VENCIMENTO"));
    tblContratosRecebimentos.setMasterSource(&tblContratosClientes, QStringList{QStringLiteral("ID_CONTRATO")});
    definir(tblContratosPagamentos, c, "tblContratosPagamentos", "ORV_PAGAMENTOS",
            QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE TP_PAGAMENTO = 'R' AND TP_LANCAMENTO = 'CNF' "
                           "AND ID_LANCAMENTO = :ID_CONTRATO ORDER BY DT_VENCIMENTO"));
    tblContratosPagamentos.setMasterSource(&tblContratosFornecedores, QStringList{QStringLiteral("ID_CONTRATO")});

    // cash days of the current cash account in date order, read from the
    // latest (folhasDoDia): the day windows stand on the latest sheet having
    // read a few dozen, not ten years of sheets; the day views take the
    // account's chart row and the day (a whole day: a time stored with a
    // date never hides a title or a transfer from its day).  A day view is read through its date's index
    // alone: the account (written "+ 0") and the order (the same) would let
    // the engine walk the account's or the table's index over every title of
    // ten years to find the few of one day, as the day's totals read them all.
    definir(tblCaixa, c, "tblCaixa", "ORV_CAIXA", folhasDoDia("ORV_CAIXA", "ID_CONTACAIXA"));
    // Gives tblCaixa its DESDE parameter and its earlierRows and readEarlierRows callbacks.
    lerFolhasDoFim(tblCaixa);
    // Sheets follow the current cash account by ID_CONTACAIXA, which fills the :ID_CONTACAIXA of
    // folhasDoDia.
    tblCaixa.setMasterSource(&tblContasCaixa, QStringList{QStringLiteral("ID_CONTACAIXA")});
    // ID_PLANOCONTA is not a column of ORV_CAIXA. It is calculated from the current cash account's
    // chart row, and is null while the accounts are closed, so it can serve as a master field for
    // the day views.
    tblCaixa.addCalculatedField(QStringLiteral("ID_PLANOCONTA"), Inteiro);
    tblCaixa.onCalcFields = [this](DataSet &d) {
        d[QStringLiteral("ID_PLANOCONTA")].setValue(tblContasCaixa.isActive() ? tblContasCaixa[QStringLiteral("ID_PLANOCONTA")].value()
                                                                              : QVariant());
    };
    // Each day view takes :ID_PLANOCONTA and :DT_MOVIMENTO from the current sheet's fields of the
    // same names.
    const QStringList diaConta = {QStringLiteral("ID_PLANOCONTA"), QStringLiteral("DT_MOVIMENTO")};
    // DT_MOVIMENTO is cast to a date and the range stops before the next day, so a payment stamped
    // 15:30 on the sheet's day still falls inside it.
    definir(tblCaixaPagamentos, c, "tblCaixaPagamentos", "ORV_PAGAMENTOS",
            visaoDoDia("ORV_PAGAMENTOS",
                       "ID_PAGAMENTO, DT_PAGAMENTO, ID_CONTA_CREDITO, ID_CONTA_DEBITO, ID_TIPOPAGAMENTO, ID_CONTA_DESPESA, "
                       "TX_DESCRICAO, VL_PAGAMENTO, CD_CREDITO, DT_ATUALIZACAO",
                       {despesa, favorecido},
                       "T.ID_CONTA_DEBITO + 0 = :ID_PLANOCONTA AND T.DT_PAGAMENTO >= CAST(:DT_MOVIMENTO AS DATE) "
                       "AND T.DT_PAGAMENTO < DATEADD(1 DAY TO CAST(:DT_MOVIMENTO AS DATE))",
                       "T.ID_CONTA_CREDITO + 0"));
    // Receivables enter the account through their credit account; the payables above leave it
    // through their debit account.
    definir(tblCaixaRecebimentos, c, "tblCaixaRecebimentos", "ORV_RECEBIMENTOS",
            visaoDoDia("ORV_RECEBIMENTOS",
                       "ID_RECEBIMENTO, DT_RECEBIMENTO, ID_CONTA_CREDITO, ID_CONTA_DEBITO, ID_TIPORECEBIMENTO, TX_DESCRICAO, "
                       "VL_RECEBIMENTO, CD_DEBITO, DT_ATUALIZACAO",
                       {cliente},
                       "T.ID_CONTA_CREDITO + 0 = :ID_PLANOCONTA AND T.DT_RECEBIMENTO >= CAST(:DT_MOVIMENTO AS DATE) "
                       "AND T.DT_RECEBIMENTO < DATEADD(1 DAY TO CAST(:DT_MOVIMENTO AS DATE))",
                       "T.ID_CONTA_CREDITO + 0"));
    // A transfer belongs to an account's day whether the account pays it or receives it, so both
    // sides are tested.
    const char *transferenciasDoDia = "(T.ID_CONTA_DEBITO + 0 = :ID_PLANOCONTA OR T.ID_CONTA_CREDITO + 0 = :ID_PLANOCONTA) "
                                      "AND T.DT_TRANSFERENCIA >= CAST(:DT_MOVIMENTO AS DATE) "
                                      "AND T.DT_TRANSFERENCIA < DATEADD(1 DAY TO CAST(:DT_MOVIMENTO AS DATE))";
    definir(tblCaixaTransferencias, c, "tblCaixaTransferencias", "ORV_TRANSFERENCIAS",
            visaoDoDia("ORV_TRANSFERENCIAS",
                       "ID_TRANSFERENCIA, DT_TRANSFERENCIA, TX_DESCRICAO, ID_CONTA_CREDITO, ID_CONTA_DEBITO, "
                       "ID_FORMAPAGAMENTO, DT_ATUALIZACAO, VL_TRANSFERENCIA",
                       {contaDebito, contaCredito}, transferenciasDoDia, "T.ID_TRANSFERENCIA + 0"));
    // The three cash-day views share the sheet's account and date.
    for (DataSet *d : {&tblCaixaPagamentos, &tblCaixaRecebimentos, &tblCaixaTransferencias})
        d->setMasterSource(&tblCaixa, diaConta);

    // bank days of the current bank account, as the cash days
    definir(tblBancario, c, "tblBancario", "ORV_BANCARIO", folhasDoDia("ORV_BANCARIO", "ID_CONTABANCARIA"));
    // Bank sheets get the same DESDE window and callbacks as the cash sheets.
    lerFolhasDoFim(tblBancario);
    // Bank sheets follow the current bank account by ID_CONTABANCARIA and calculate ID_PLANOCONTA
    // from its chart row, as the cash sheets do.
    tblBancario.setMasterSource(&tblContasBancarias, QStringList{QStringLiteral("ID_CONTABANCARIA")});
    tblBancario.addCalculatedField(QStringLiteral("ID_PLANOCONTA"), Inteiro);
    tblBancario.onCalcFields = [this](DataSet &d) {
        d[QStringLiteral("ID_PLANOCONTA")].setValue(tblContasBancarias.isActive()
                                                        ? tblContasBancarias[QStringLiteral("ID_PLANOCONTA")].value()
                                                        : QVariant());
    };
    // the number of the account's own cheque that paid a payment
    const Nome cheque{"CD_CHEQUE", "ID_CHEQUE", "ORV_CHEQUES", "ID_CHEQUE", "CD_CHEQUE",
                QStringLiteral("%1ID_CONTABANCARIA = :ID_CONTABANCARIA")};
    // On the bank day, payables are placed by DT_DEBITO and receivables by DT_CREDITO, where the
    // cash day uses DT_PAGAMENTO and DT_RECEBIMENTO.
    definir(tblBancarioPagamentos, c, "tblBancarioPagamentos", "ORV_PAGAMENTOS",
            visaoDoDia("ORV_PAGAMENTOS",
                       "ID_PAGAMENTO, DT_PAGAMENTO, DT_DEBITO, ID_CONTA_CREDITO, ID_CONTA_DEBITO, ID_TIPOPAGAMENTO, "
                       "ID_CONTA_DESPESA, TX_DESCRICAO, VL_PAGAMENTO, ID_CHEQUE, CD_CREDITO, DT_ATUALIZACAO",
                       {despesa, favorecido, cheque},
                       "T.ID_CONTA_DEBITO + 0 = :ID_PLANOCONTA AND T.DT_DEBITO >= CAST(:DT_MOVIMENTO AS DATE) "
                       "AND T.DT_DEBITO < DATEADD(1 DAY TO CAST(:DT_MOVIMENTO AS DATE))",
                       "T.ID_CONTA_CREDITO + 0"));
    definir(tblBancarioRecebimentos, c, "tblBancarioRecebimentos", "ORV_RECEBIMENTOS",
            visaoDoDia("ORV_RECEBIMENTOS",
                       "ID_RECEBIMENTO, DT_RECEBIMENTO, DT_CREDITO, ID_CONTA_CREDITO, ID_CONTA_DEBITO, ID_TIPORECEBIMENTO, "
                       "TX_DESCRICAO, VL_RECEBIMENTO, CD_DEBITO, DT_ATUALIZACAO",
                       {cliente},
                       "T.ID_CONTA_CREDITO + 0 = :ID_PLANOCONTA AND T.DT_CREDITO >= CAST(:DT_MOVIMENTO AS DATE) "
                       "AND T.DT_CREDITO < DATEADD(1 DAY TO CAST(:DT_MOVIMENTO AS DATE))",
                       "T.ID_CONTA_CREDITO + 0"));
    // the bank day also needs to know which transfers a cheque paid
    definir(tblBancarioTransferencias, c, "tblBancarioTransferencias", "ORV_TRANSFERENCIAS",
            visaoDoDia("ORV_TRANSFERENCIAS",
                       "ID_TRANSFERENCIA, DT_TRANSFERENCIA, TX_DESCRICAO, ID_CONTA_CREDITO, ID_CONTA_DEBITO, "
                       "ID_FORMAPAGAMENTO, DT_ATUALIZACAO, VL_TRANSFERENCIA, ID_CHEQUE",
                       {contaDebito, contaCredito}, transferenciasDoDia, "T.ID_TRANSFERENCIA + 0"));
    // The bank receivables and transfers take only the chart row and the date.
    for (DataSet *d : {&tblBancarioRecebimentos, &tblBancarioTransferencias}) d->setMasterSource(&tblBancario, diaConta);
    // The payables also take ID_CONTABANCARIA, because the cheque name's condition reads
    // :ID_CONTABANCARIA to keep to this bank account's cheques.
    tblBancarioPagamentos.setMasterSource(&tblBancario, diaConta + QStringList{QStringLiteral("ID_CONTABANCARIA")});
    const QStringList diaBanco = {QStringLiteral("ID_CONTABANCARIA"), QStringLiteral("DT_MOVIMENTO")};
    // Cheques are kept by bank account and not by chart row, so these two lists take
    // ID_CONTABANCARIA and DT_MOVIMENTO from the sheet, one by DT_EMISSAO and the other by
    // DT_COMPENSACAO.
    definir(tblBancarioEmitidos, c, "tblBancarioEmitidos", "ORV_CHEQUES",
            QStringLiteral("SELECT * FROM ORV_CHEQUES WHERE ID_CONTABANCARIA = :ID_CONTABANCARIA "
                           "AND DT_EMISSAO >= CAST(:DT_MOVIMENTO AS DATE) "
                           "AND DT_EMISSAO < DATEADD(1 DAY TO CAST(:DT_MOVIMENTO AS DATE)) ORDER BY CD_CHEQUE"));
    definir(tblBancarioCompensados, c, "tblBancarioCompensados", "ORV_CHEQUES",
            QStringLiteral("SELECT * FROM ORV_CHEQUES WHERE ID_CONTABANCARIA = :ID_CONTABANCARIA "
                           "AND DT_COMPENSACAO >= CAST(:DT_MOVIMENTO AS DATE) "
                           "AND DT_COMPENSACAO < DATEADD(1 DAY TO CAST(:DT_MOVIMENTO AS DATE)) ORDER BY CD_CHEQUE"));
    for (DataSet *d : {&tblBancarioEmitidos, &tblBancarioCompensados})
        d->setMasterSource(&tblBancario, diaBanco);

    // own cheques of the current bank account, and what each one paid
    definir(tblCheques, c, "tblCheques", "ORV_CHEQUES",
            QStringLiteral("SELECT * FROM ORV_CHEQUES WHERE ID_CONTABANCARIA = :ID_CONTABANCARIA ORDER BY CD_CHEQUE"));
    // The current bank account's own cheques; through ID_CHEQUE they lead to the payables and
    // transfers each one paid.
    tblCheques.setMasterSource(&tblContasBancarias, QStringList{QStringLiteral("ID_CONTABANCARIA")});
    definir(tblChequesPagamentos, c, "tblChequesPagamentos", "ORV_PAGAMENTOS",
            comNomes("ORV_PAGAMENTOS", {favorecido}, "T.ID_CHEQUE = :ID_CHEQUE", "T.DT_VENCIMENTO"));
    nomesPelaChave(tblChequesPagamentos, {favorecido});
    definir(tblChequesTransferencias, c, "tblChequesTransferencias", "ORV_TRANSFERENCIAS",
            comNomes("ORV_TRANSFERENCIAS", {contaCredito}, "T.ID_CHEQUE = :ID_CHEQUE", "T.ID_TRANSFERENCIA"));
    nomesPelaChave(tblChequesTransferencias, {contaCredito});
    // Both lists take :ID_CHEQUE from the current cheque.
    for (DataSet *d : {&tblChequesPagamentos, &tblChequesTransferencias})
        d->setMasterSource(&tblCheques, QStringList{QStringLiteral("ID_CHEQUE")});
    definir(tblTransferencias, c, "tblTransferencias", "ORV_TRANSFERENCIAS", QStringLiteral("SELECT * FROM ORV_TRANSFERENCIAS"));
    definir(tblRemessas, c, "tblRemessas", "ORV_REMESSAS",
            QStringLiteral("SELECT * FROM ORV_REMESSAS WHERE ID_CONTABANCARIA = :ID_CONTABANCARIA ORDER BY ID_REMESSA"));
    // Remittances follow the current bank account.
    tblRemessas.setMasterSource(&tblContasBancarias, QStringList{QStringLiteral("ID_CONTABANCARIA")});

    // code tables
    definir(tblFormasPagamento, c, "tblFormasPagamento", "ORV_FORMASPAGAMENTO",
            QStringLiteral("SELECT * FROM ORV_FORMASPAGAMENTO ORDER BY TX_DESCRICAO"));
    definir(tblFormasRecebimento, c, "tblFormasRecebimento", "ORV_FORMASRECEBIMENTO",
            QStringLiteral("SELECT * FROM ORV_FORMASRECEBIMENTO ORDER BY TX_DESCRICAO"));
    definir(tblFormasRecebimentoPrazos, c, "tblFormasRecebimentoPrazos", "ORV_FORMASRECEBIMENTO_PRAZOS",
            QStringLiteral("SELECT * FROM ORV_FORMASRECEBIMENTO_PRAZOS WHERE ID_FORMARECEBIMENTO = :ID_FORMARECEBIMENTO "
                           "ORDER BY ID_ITEM"));
    definir(tblFormasRecebimentoTaxas, c, "tblFormasRecebimentoTaxas", "ORV_FORMASRECEBIMENTO_TAXAS",
            QStringLiteral("SELECT * FROM ORV_FORMASRECEBIMENTO_TAXAS WHERE ID_FORMARECEBIMENTO = :ID_FORMARECEBIMENTO "
                           "ORDER BY ID_ITEM"));
    // Terms and rates follow the current receipt form's ID_FORMARECEBIMENTO.
    for (DataSet *d : {&tblFormasRecebimentoPrazos, &tblFormasRecebimentoTaxas})
        d->setMasterSource(&tblFormasRecebimento, QStringList{QStringLiteral("ID_FORMARECEBIMENTO")});
    definir(tblTiposDocumentos, c, "tblTiposDocumentos", "ORV_TIPOSDOCUMENTOS",
            QStringLiteral("SELECT * FROM ORV_TIPOSDOCUMENTOS ORDER BY TX_DESCRICAO"));
    definir(tblTiposPagamento, c, "tblTiposPagamento", "ORV_TIPOSPAGAMENTO",
            QStringLiteral("SELECT * FROM ORV_TIPOSPAGAMENTO ORDER BY TX_DESCRICAO"));
    definir(tblTiposRecebimento, c, "tblTiposRecebimento", "ORV_TIPOSRECEBIMENTO",
            QStringLiteral("SELECT * FROM ORV_TIPOSRECEBIMENTO ORDER BY TX_DESCRICAO"));
    definir(tblFinanciamentos, c, "tblFinanciamentos", "ORV_FINANCIAMENTOS",
            QStringLiteral("SELECT * FROM ORV_FINANCIAMENTOS ORDER BY TX_DESCRICAO"));
    definir(tblIndices, c, "tblIndices", "ORV_INDICES", QStringLiteral("SELECT * FROM ORV_INDICES ORDER BY TX_DESCRICAO"));
    definir(tblIndicesPercentuais, c, "tblIndicesPercentuais", "ORV_INDICES_PERCENTUAIS",
            QStringLiteral("SELECT * FROM ORV_INDICES_PERCENTUAIS WHERE ID_INDICE = :ID_INDICE ORDER BY DT_REFERENCIA"));
    // The percentages follow the current index, by DT_REFERENCIA.
    tblIndicesPercentuais.setMasterSource(&tblIndices, QStringList{QStringLiteral("ID_INDICE")});
    // The combined lists take both TP_PRAZO values, P and F; the Parc and Fixo lists below hold
    // one value each.
    definir(tblPrazosPagamento, c, "tblPrazosPagamento", "ORV_PRAZOSPAGAMENTO",
            QStringLiteral("SELECT * FROM ORV_PRAZOSPAGAMENTO WHERE TP_PRAZO = 'P' OR TP_PRAZO = 'F' ORDER BY TX_DESCRICAO"));
    definir(tblPrazosRecebimento, c, "tblPrazosRecebimento", "ORV_PRAZOSRECEBIMENTO",
            QStringLiteral("SELECT * FROM ORV_PRAZOSRECEBIMENTO WHERE TP_PRAZO = 'P' OR TP_PRAZO = 'F' ORDER BY TX_DESCRICAO"));
    definir(tblPrazosPagamentoParc, c, "tblPrazosPagamentoParc", "ORV_PRAZOSPAGAMENTO",
            QStringLiteral("SELECT * FROM ORV_PRAZOSPAGAMENTO WHERE TP_PRAZO = 'P' ORDER BY TX_DESCRICAO"));
    definir(tblPrazosPagamentoFixo, c, "tblPrazosPagamentoFixo", "ORV_PRAZOSPAGAMENTO",
            QStringLiteral("SELECT * FROM ORV_PRAZOSPAGAMENTO WHERE TP_PRAZO = 'F' ORDER BY TX_DESCRICAO"));
    definir(tblPrazosRecebimentoParc, c, "tblPrazosRecebimentoParc", "ORV_PRAZOSRECEBIMENTO",
            QStringLiteral("SELECT * FROM ORV_PRAZOSRECEBIMENTO WHERE TP_PRAZO = 'P' ORDER BY TX_DESCRICAO"));
    definir(tblPrazosRecebimentoFixo, c, "tblPrazosRecebimentoFixo", "ORV_PRAZOSRECEBIMENTO",
            QStringLiteral("SELECT * FROM ORV_PRAZOSRECEBIMENTO WHERE TP_PRAZO = 'F' ORDER BY TX_DESCRICAO"));
    definir(tblMensagens, c, "tblMensagens", "ORV_MENSAGENS", QStringLiteral("SELECT * FROM ORV_MENSAGENS ORDER BY TX_MENSAGEM"));
    definir(tblAlineas, c, "tblAlineas", "ORV_ALINEAS", QStringLiteral("SELECT * FROM ORV_ALINEAS ORDER BY CD_ALINEA"));

    definir(tblCarteiras, c, "tblCarteiras", "ORV_CARTEIRAS", QStringLiteral("SELECT * FROM ORV_CARTEIRAS ORDER BY CD_CARTEIRA"));
    definir(tblPatrimonio, c, "tblPatrimonio", "ORV_PATRIMONIO", QStringLiteral("SELECT * FROM ORV_PATRIMONIO ORDER BY TX_DESCRICAO"));
    definir(tblPatrimonioHistorico, c, "tblPatrimonioHistorico", "ORV_PATRIMONIO_HISTORICO",
            QStringLiteral("SELECT * FROM ORV_PATRIMONIO_HISTORICO ORDER BY DT_ENTRADA"));
    definir(tblPatrimonioManutencao, c, "tblPatrimonioManutencao", "ORV_PATRIMONIO_MANUTENCAO",
            QStringLiteral("SELECT * FROM ORV_PATRIMONIO_MANUTENCAO ORDER BY DT_MANUTENCAO"));
}

// ---- names shown beside the keys -------------------------------------------------

void TdtmOrvanel::criarPesquisas()
{
    // receivables: the payer and the accounts, forms and types by name
    auto recebimento = [this](DataSet &d) {
        // Each call adds a name field: TX_CLIENTE is the TX_TITULO of the tblContasDebito row
        // whose ID_PLANOCONTA equals this row's ID_CONTA_DEBITO.
        pesquisa(d, "TX_CLIENTE", "ID_CONTA_DEBITO", tblContasDebito, "ID_PLANOCONTA", "TX_TITULO");
        pesquisa(d, "TX_CONTACORRENTE", "ID_CONTA_CREDITO", tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO");
        pesquisa(d, "TX_CENTROCUSTO", "ID_CENTROCUSTO", tblCentrosCusto, "ID_CENTROCUSTO", "TX_TITULO");
        // Both form names are read from tblFormasRecebimento, one by ID_FORMA_CREDITO and the
        // other by ID_FORMA_DEBITO.
        pesquisa(d, "TX_FORMA_CREDITO", "ID_FORMA_CREDITO", tblFormasRecebimento, "ID_FORMARECEBIMENTO", "TX_DESCRICAO");
        pesquisa(d, "TX_FORMA_DEBITO", "ID_FORMA_DEBITO", tblFormasRecebimento, "ID_FORMARECEBIMENTO", "TX_DESCRICAO");
        pesquisa(d, "TX_TIPODOCUMENTO", "ID_TIPODOCUMENTO", tblTiposDocumentos, "ID_TIPODOCUMENTO", "TX_DESCRICAO");
        pesquisa(d, "TX_TIPORECEBIMENTO", "ID_TIPORECEBIMENTO", tblTiposRecebimento, "ID_TIPORECEBIMENTO", "TX_DESCRICAO");
        pesquisa(d, "TX_CONTA_RECEITA", "ID_CONTA_RECEITA", tblContasReceitas, "ID_PLANOCONTA", "TX_TITULO");
    };
    // Only the main receivables list gets these lookups.
    recebimento(tblRecebimentos);

    // payables: the payee, the paying account, forms and types by name
    auto pagamento = [this](DataSet &d) {
        // The same as the receivable side with the accounts swapped: the payee is the credit
        // account and the paying current account is the debit one.
        pesquisa(d, "TX_FAVORECIDO", "ID_CONTA_CREDITO", tblContasCredito, "ID_PLANOCONTA", "TX_TITULO");
        pesquisa(d, "TX_CONTACORRENTE", "ID_CONTA_DEBITO", tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO");
        pesquisa(d, "TX_CENTROCUSTO", "ID_CENTROCUSTO", tblCentrosCusto, "ID_CENTROCUSTO", "TX_TITULO");
        pesquisa(d, "TX_FORMA_CREDITO", "ID_FORMA_CREDITO", tblFormasPagamento, "ID_FORMAPAGAMENTO", "TX_DESCRICAO");
        pesquisa(d, "TX_FORMA_DEBITO", "ID_FORMA_DEBITO", tblFormasPagamento, "ID_FORMAPAGAMENTO", "TX_DESCRICAO");
        pesquisa(d, "TX_TIPODOCUMENTO", "ID_TIPODOCUMENTO", tblTiposDocumentos, "ID_TIPODOCUMENTO", "TX_DESCRICAO");
        pesquisa(d, "TX_TIPOPAGAMENTO", "ID_TIPOPAGAMENTO", tblTiposPagamento, "ID_TIPOPAGAMENTO", "TX_DESCRICAO");
        pesquisa(d, "TX_CONTA_DESPESA", "ID_CONTA_DESPESA", tblContasDespesas, "ID_PLANOCONTA", "TX_TITULO");
    };
    pagamento(tblPagamentos);
    // The supplier's payables get only their credit form's name; their credit account is already
    // the supplier's own chart row.
    pesquisa(tblFornecedoresPagamentos, "TX_FORMA_CREDITO", "ID_FORMA_CREDITO", tblFormasPagamento, "ID_FORMAPAGAMENTO",
             "TX_DESCRICAO");

    // the day views of the cash and bank days
    // (the names of accounts and cheques come with the views' own rows)
    for (DataSet *d : {&tblCaixaRecebimentos, &tblBancarioRecebimentos})
        pesquisa(*d, "TX_TIPORECEBIMENTO", "ID_TIPORECEBIMENTO", tblTiposRecebimento, "ID_TIPORECEBIMENTO", "TX_DESCRICAO");
    for (DataSet *d : {&tblCaixaPagamentos, &tblBancarioPagamentos})
        pesquisa(*d, "TX_TIPOPAGAMENTO", "ID_TIPOPAGAMENTO", tblTiposPagamento, "ID_TIPOPAGAMENTO", "TX_DESCRICAO");
    for (DataSet *d : {&tblCaixaTransferencias, &tblBancarioTransferencias})
        pesquisa(*d, "TX_FORMAPAGAMENTO", "ID_FORMAPAGAMENTO", tblFormasPagamento, "ID_FORMAPAGAMENTO", "TX_DESCRICAO");

    // (the cost splits, the clients' cheques of a payable and what a cheque
    // paid name their accounts with their own rows: a lookup over a chart list
    // reads the whole list, every client of the firm)
}

// ---- display formats -------------------------------------------------------------

void TdtmOrvanel::criarFormatos()
{
    // The percentage masks differ in decimals: PR_JUROS shows four places, PR_DESCONTO_DIA three,
    // PR_MULTA and PR_DESCONTO_FIXO one.
    formato(tblConfiguracao, "PR_MULTA", "0.0%");
    formato(tblConfiguracao, "PR_JUROS", "0.0000%");
    formato(tblConfiguracao, "PR_DESCONTO_DIA", "0.000%");
    formato(tblConfiguracao, "PR_DESCONTO_FIXO", "0.0%");

    // Every chart list shows PR_CALCULO with the same mask.
    for (DataSet *d : {&tblPlanoContas, &tblContasDebito, &tblContasCredito, &tblContasCorrente, &tblContasReceitas,
                       &tblContasDespesas, &tblReceitasSinteticas})
        formato(*d, "PR_CALCULO", "0.0%");

    // PR_ENCARGOS is shown as a plain number, without the percent sign of the two fields below it.
    formato(tblCentrosCusto, "PR_ENCARGOS", "0.0");
    formato(tblCentrosCusto, "PR_COMPRAS", "0.00%");
    formato(tblCentrosCusto, "PR_AVISO", "0.00%");

    // The bank account rates all show two decimals.
    formato(tblContasBancarias, "PR_ESPECIAL", "0.00%");
    formato(tblContasBancarias, "PR_EMPRESTIMO", "0.00%");
    formato(tblContasBancarias, "PR_TAXA_APLICACAO", "0.00%");
    // Unlike the other date masks here, this one keeps the time of day.
    formato(tblRemessas, "DT_CRIACAO", "dd/mm/yyyy hh:nn");

    // the boleto rates of every full view of the titles
    for (DataSet *d : {&tblRecebimentos, &tblPagamentos, &tblClientesRecebimentos, &tblFornecedoresPagamentos,
                       &tblPagamentosCheques, &tblContratosRecebimentos, &tblContratosPagamentos, &tblChequesPagamentos}) {
        // The title's boleto fields use the same masks as the matching configuration fields above.
        formato(*d, "PR_BOLETO_JUROS", "0.0000%");
        formato(*d, "PR_BOLETO_MULTA", "0.0%");
        formato(*d, "PR_BOLETO_DESCONTO_DIA", "0.000%");
        formato(*d, "PR_BOLETO_DESCONTO_FIXO", "0.0%");
    }
    // a document value changed through any of the other views of the titles
    // works the boleto amounts again (the title lists have it in their rules)
    for (DataSet *d : {&tblClientesRecebimentos, &tblFornecedoresPagamentos, &tblPagamentosCheques,
                       &tblContratosPagamentos, &tblChequesPagamentos})
        d->addBeforePostRule(&TrabalharValoresBoleto);
}
