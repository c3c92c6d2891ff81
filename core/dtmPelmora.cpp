/*
 * Builds a data module of database tables for sellers, points of sale, products, stock, purchasing
 * and stock movements. Each table is defined on the shared connection, and detail tables are tied
 * to their masters by a key field. Every table gets edit rules from one rule set: keys, defaults,
 * dates, numbering and saving the master. The constructor runs these steps in a fixed order,
 * because later steps use tables defined by earlier ones. DataModuleCreate seeds the series and
 * type tables and repairs old data, and ResumoCreditoCliente fills a client's credit fields from
 * receivables and sales.
 */
#include "dtmPelmora.h"
#include "db/Atalhos.h"
#include "ModuloDados.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "money/Currency.h"
#include "db/Query.h"
#include "db/Abort.h"
#include "ui/Dialogs.h"

// Global pointer to the first instance built. The constructor sets it only while it is null, and
// the destructor clears it only when it still points at this instance.
TdtmPelmora *dtmPelmora = nullptr;

namespace {
using ModuloDados::definir;
using ModuloDados::formato;
using ModuloDados::usuarioDoSistema;
using Atalhos::Texto;




Currency moeda(const QVariant &v)
{
    return v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
}

// The product types seeded into an empty table, in this order, with the
// product kinds each one takes over (an empty kind is written as NULL).
struct TipoInicial {
    // Stored in TX_DESCRICAO of the new type row.
    const char *descricao;
    // Each entry is matched against PLM_PRODUTOS.TP_PRODUTO, and a nullptr entry matches products
    // whose kind is NULL.
    std::vector<const char *> tiposProduto;
};
// For example, "Revenda" takes products of kind "R" and products with no kind, so seeding it runs
// two UPDATEs.
const TipoInicial TiposIniciais[] = {
    {"Revenda", {"R", nullptr}},
    {"Fabricado", {"F"}},
    {"Matéria-Prima", {"M"}},
    {"Componente", {"C"}},
    {"Consumo", {"S"}},
};
}

// Uses the system database and the global dtmOrvanel, which is dereferenced here, so that module
// must exist first. The empty user-id function is handed to usuarioDoSistema.
TdtmPelmora::TdtmPelmora(QObject *parent) : TdtmPelmora(dtmSistema->IBODatabase(), *dtmOrvanel, {}, parent) {}

// The order matters. The tables must be defined before criarPesquisas, because the lookup there
// reads tblPontosVenda. They must also be defined before the rule steps that attach rules to them.
TdtmPelmora::TdtmPelmora(Connection &conexao, TdtmOrvanel &orvanel, std::function<int()> idUsuario, QObject *parent)
    : QObject(parent), m_conexao(conexao), m_orvanel(orvanel),
      m_regras(QStringLiteral("TdtmPelmora"), conexao, usuarioDoSistema(std::move(idUsuario)))
{
    setObjectName(QStringLiteral("dtmPelmora"));
    criarDataSets();
    criarPesquisas();
    instalarRegras();
    criarCatalogoCompras();
    instalarRegrasCatalogoCompras();
    criarMovimentos();
    criarCodigosCatalogo();
    criarVendas();
    instalarRegrasVendas();
    criarDetalhesCatalogo();
    criarDocumentos();
    // A second instance does not replace the global, so dtmPelmora keeps pointing at the first.
    if (!dtmPelmora) dtmPelmora = this;
}

TdtmPelmora::~TdtmPelmora()
{
    if (dtmPelmora == this) dtmPelmora = nullptr;
}

// ---- datasets ------------------------------------------------------------------------

void TdtmPelmora::criarDataSets()
{
    // Each detail query filters on a ":ID_..." parameter named after the field given to
    // setMasterSource. The detail then shows only the rows of the master's current record.
    Connection &c = m_conexao;

    definir(tblVendedores, c, "tblVendedores", "PLM_VENDEDORES", QStringLiteral("SELECT * FROM PLM_VENDEDORES ORDER BY TX_NOME"));
    definir(tblVendedoresZunaro, c, "tblVendedoresZunaro", "PLM_VENDEDORES_ZUNARO",
            QStringLiteral("SELECT * FROM PLM_VENDEDORES_ZUNARO WHERE ID_VENDEDOR = :ID_VENDEDOR ORDER BY ID_ITEM"));
    definir(tblVendedoresFabricantes, c, "tblVendedoresFabricantes", "PLM_VENDEDORES_FABRICANTES",
            QStringLiteral("SELECT * FROM PLM_VENDEDORES_FABRICANTES WHERE ID_VENDEDOR = :ID_VENDEDOR ORDER BY ID_ITEM"));
    for (DataSet *d : {&tblVendedoresZunaro, &tblVendedoresFabricantes})
        d->setMasterSource(&tblVendedores, QStringList{QStringLiteral("ID_VENDEDOR")});

    definir(tblPontosVenda, c, "tblPontosVenda", "PLM_PONTOSVENDA", QStringLiteral("SELECT * FROM PLM_PONTOSVENDA ORDER BY TX_NOME"));
    definir(tblRotas, c, "tblRotas", "PLM_ROTAS", QStringLiteral("SELECT * FROM PLM_ROTAS ORDER BY TX_DESCRICAO"));
    definir(tblIndicacoes, c, "tblIndicacoes", "PLM_INDICACOES", QStringLiteral("SELECT * FROM PLM_INDICACOES ORDER BY TX_NOME"));
    definir(tblCFOP, c, "tblCFOP", "PLM_CFOP", QStringLiteral("SELECT * FROM PLM_CFOP ORDER BY CD_CFOP"));

    definir(tblClientesMovimento, c, "tblClientesMovimento", "PLM_CLIENTES_MOVIMENTO",
            QStringLiteral("SELECT * FROM PLM_CLIENTES_MOVIMENTO WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY DT_VENDA"));
    // The client movements follow the client selected in the other module's tblClientes, not a
    // table of this module.
    tblClientesMovimento.setMasterSource(&m_orvanel.tblClientes, QStringList{QStringLiteral("ID_CLIENTE")});

    definir(tblConfiguracao, c, "tblConfiguracao", "PLM_CONFIGURACAO", QStringLiteral("SELECT * FROM PLM_CONFIGURACAO"));
    definir(tblSeries, c, "tblSeries", "PLM_SERIES", QStringLiteral("SELECT * FROM PLM_SERIES ORDER BY CD_SERIE, TX_DESCRICAO"));
    definir(tblTipos, c, "tblTipos", "PLM_TIPOS", QStringLiteral("SELECT * FROM PLM_TIPOS ORDER BY TX_DESCRICAO"));
}

void TdtmPelmora::criarPesquisas()
{
    // TX_PONTOVENDA shows the name (TX_NOME) of the point of sale whose ID_PONTOVENDA matches the
    // row's own ID_PONTOVENDA.
    tblVendedoresZunaro.addLookupField(QStringLiteral("TX_PONTOVENDA"), Texto, QStringLiteral("ID_PONTOVENDA"),
                                       &tblPontosVenda, QStringLiteral("ID_PONTOVENDA"), QStringLiteral("TX_NOME"));
    // The three commission fields use different display masks: a plain two-decimal number for
    // sellers, and percent masks with one or two decimals for manufacturers and referrals.
    formato(tblVendedores, "PR_COMISSAO", "0.00");
    formato(tblVendedoresFabricantes, "PR_COMISSAO", "0.0%");
    formato(tblIndicacoes, "PR_COMISSAO", "0.00%");
}

void TdtmPelmora::instalarRegras()
{
    // Every rule is registered in m_regras, which was built with the connection and the system
    // user.
    RegrasEdicao &r = m_regras;
    const QString ativo = QStringLiteral("A");
    const QString sim = QStringLiteral("S");

    r.aplicar(tblVendedores, RegraEdicao()
                                 .chave(QStringLiteral("ID_VENDEDOR"))
                                 .padrao(QStringLiteral("TP_VENDEDOR"), QStringLiteral("V"))
                                 .padrao(QStringLiteral("TP_SITUACAO"), ativo));
    // Seller detail rows take no stamp and save the seller first, so they can be added while the
    // seller is still being inserted.
    for (DataSet *d : {&tblVendedoresZunaro, &tblVendedoresFabricantes})
        r.aplicar(*d, RegraEdicao().chave(QStringLiteral("ID_ITEM")).carimbo(Carimbo::Nenhum).salvaMestre());

    r.aplicar(tblPontosVenda, RegraEdicao().chave(QStringLiteral("ID_PONTOVENDA")));
    r.aplicar(tblRotas, RegraEdicao().chave(QStringLiteral("ID_ROTA")));
    // in the point-of-sale edition a referrer belongs to the current point of sale's cost centre
    r.aplicar(tblIndicacoes,
              RegraEdicao().chave(QStringLiteral("ID_INDICACAO")).padrao(QStringLiteral("ID_CENTROCUSTO"), [this](DataSet &d) {
                  // Outside the "ZUNARO" module, or with the point-of-sale table closed, the
                  // default is the row's own value, which leaves the field as it is.
                  if (codigoModulo() == QLatin1String("ZUNARO") && tblPontosVenda.isActive())
                      return tblPontosVenda.fieldByName(QStringLiteral("ID_CENTROCUSTO")).value();
                  return d.fieldByName(QStringLiteral("ID_CENTROCUSTO")).value();
              }));
    r.aplicar(tblCFOP, RegraEdicao()
                           .chave(QStringLiteral("ID_CFOP"))
                           .padrao(QStringLiteral("TP_ICMS"), sim)
                           .padrao(QStringLiteral("TP_IPI"), sim));
    r.aplicar(tblClientesMovimento, RegraEdicao().chave(QStringLiteral("ID_ITEM")).carimbo(Carimbo::Nenhum));
    r.aplicar(tblConfiguracao, RegraEdicao()
                                   .chave(QStringLiteral("ID_CONFIGURACAO"))
                                   .padrao(QStringLiteral("TP_APLICACAO"), QStringLiteral("C")));
    // A new series starts with the code "A-1" and is active, which is all the seeded row in
    // criarSeries gets.
    r.aplicar(tblSeries, RegraEdicao()
                             .chave(QStringLiteral("ID_SERIE"))
                             .padrao(QStringLiteral("CD_SERIE"), QStringLiteral("A-1"))
                             .padrao(QStringLiteral("TP_SITUACAO"), ativo));
    r.aplicar(tblTipos, RegraEdicao().chave(QStringLiteral("ID_TIPO")).padrao(QStringLiteral("TP_SITUACAO"), ativo));
}

// ---- creation handler -------------------------------------------------------------------

void TdtmPelmora::DataModuleCreate()
{
    // The series and types are seeded before the repairs run.
    criarSeries();
    criarTipos();
    corrigirDados();
}

void TdtmPelmora::criarSeries()
{
    // If the table cannot be opened, nothing is seeded. An empty table gets one row filled only by
    // the rule defaults. A failed post is cancelled so the table is not left in insert, and the
    // table is closed in either case.
    if (!tblSeries.open()) return;
    if (tblSeries.isEmpty() && tblSeries.append() && !tblSeries.post()) tblSeries.cancel();
    tblSeries.close();
}

void TdtmPelmora::criarTipos()
{
    if (!tblTipos.open()) return;
    if (tblTipos.isEmpty()) {
        for (const TipoInicial &t : TiposIniciais) {
            // If an append fails, the remaining types are skipped.
            if (!tblTipos.append()) break;
            tblTipos.fieldByName(QStringLiteral("TX_DESCRICAO")).setAsString(QString::fromUtf8(t.descricao));
            // When a post is refused, the row is cancelled and seeding stops, so the product
            // UPDATEs for that type never run.
            if (!tblTipos.post()) {
                tblTipos.cancel();
                break;
            }
            // the products of the kinds this type stands for are filed under it
            const int id = tblTipos.fieldByName(QStringLiteral("ID_TIPO")).asInteger();
            // The results of these UPDATEs are not checked, so a failing one does not stop the
            // seeding of the other types.
            for (const char *tipo : t.tiposProduto) {
                if (tipo)
                    m_conexao.exec(QStringLiteral("UPDATE PLM_PRODUTOS SET ID_TIPO = ? WHERE TP_PRODUTO = ?"),
                                   {id, QString::fromLatin1(tipo)});
                else
                    m_conexao.exec(QStringLiteral("UPDATE PLM_PRODUTOS SET ID_TIPO = ? WHERE TP_PRODUTO IS NULL"), {id});
            }
        }
    }
    tblTipos.close();
}

void TdtmPelmora::corrigirDados()
{
    Connection &c = m_conexao;
    // Configuration rows with no application get "C", the same value the rule gives new rows.
    c.exec(QStringLiteral("UPDATE PLM_CONFIGURACAO SET TP_APLICACAO = ? WHERE TP_APLICACAO IS NULL"), {QStringLiteral("C")});

    // counters renamed to their tables' names; when a counter under the new
    // name exists already (an older program drew keys under the old one
    // afterwards), it keeps the higher of the two and the old row goes.  All
    // in one transaction: a refusal leaves every counter as it was, never a
    // counter merged and not yet renamed.
    const std::pair<const char *, const char *> renomeados[] = {{"PLM_ORCAMENTO", "PLM_ORCAMENTOS"},
                                                                {"PLM_ESTOQUE", "PLM_ESTOQUES"}};
    // The method opens and commits its own transaction only when none is running. Inside a
    // caller's transaction, it leaves the commit or rollback to the caller.
    const bool propria = !c.inTransaction();
    // If the transaction cannot begin, the method returns here, so the series and point-of-sale
    // repairs below are also skipped.
    if (propria && !c.beginTransaction()) return;
    bool ok = true;
    for (const auto &[antigo, novo] : renomeados) {
        const QString a = QString::fromLatin1(antigo), n = QString::fromLatin1(novo);
        // The && chain stops at the first failure, and later statements do not run. Example: old
        // PLM_ORCAMENTO holds 120 and new PLM_ORCAMENTOS holds 95. The new row becomes 120, the
        // old row is deleted, and the rename finds nothing left. With only the old row present,
        // the first two statements do nothing and the third renames it. Deleting before renaming
        // means the rename never creates a second row for the new name.
        ok = ok
             && c.exec(QStringLiteral("UPDATE SIS_CODIGOS N SET N.ID_CODIGO = "
                                      "(SELECT MAXVALUE(COALESCE(N.ID_CODIGO, 0), COALESCE(MAX(A.ID_CODIGO), 0)) "
                                      "FROM SIS_CODIGOS A WHERE A.TX_TABELA = ?) "
                                      "WHERE N.TX_TABELA = ? AND EXISTS (SELECT 1 FROM SIS_CODIGOS A WHERE A.TX_TABELA = ?)"),
                       {a, n, a})
             && c.exec(QStringLiteral("DELETE FROM SIS_CODIGOS WHERE TX_TABELA = ? "
                                      "AND EXISTS (SELECT 1 FROM SIS_CODIGOS N WHERE N.TX_TABELA = ?)"),
                       {a, n})
             && c.exec(QStringLiteral("UPDATE SIS_CODIGOS SET TX_TABELA = ? WHERE TX_TABELA = ?"), {n, a});
    }
    // The results of commit and rollback are ignored.
    if (propria) ok ? (void)c.commit() : (void)c.rollback();

    // These repairs run after the counter transaction has ended, one statement each, and their
    // results are not checked. Sales with no series get series id 1.
    c.exec(QStringLiteral("UPDATE PLM_VENDAS SET ID_SERIE = ? WHERE ID_SERIE IS NULL"), {1});
    c.exec(QStringLiteral("UPDATE PLM_PONTOSVENDA SET TP_VENDA_INICIO = ? WHERE TP_VENDA_INICIO IS NULL"),
           {QStringLiteral("B")});
}

// ---- client credit summary ------------------------------------------------------------------

void TdtmPelmora::ResumoCreditoCliente()
{
    // Both tables are opened if closed, but their results are not used by this method.
    if (!tblPontosVenda.isActive()) tblPontosVenda.open();
    if (!tblConfiguracao.isActive()) tblConfiguracao.open();

    DataSet &cliente = m_orvanel.tblClientes;
    // Works only while the client record is being edited. Otherwise no field is written.
    if (!cliente.isEditing()) return;
    const Currency limite = cliente.fieldByName(QStringLiteral("VL_LIMITE")).asCurrency();
    // A zero or negative limit leaves every summary field untouched.
    if (limite <= Currency()) return;

    const QVariant conta = cliente.fieldByName(QStringLiteral("ID_PLANOCONTA")).value();
    const QVariant idCliente = cliente.fieldByName(QStringLiteral("ID_CLIENTE")).value();
    // Example: if today is the 10th, receivables due on or after the 5th count as committed.
    const QDate hoje = Relogio::Hoje();
    Connection &c = m_conexao;
    Query q(c);

    // committed: the client's receivables due from five days ago onward, in
    // any situation, whose receipt form counts toward the limit
    if (!q.exec(QStringLiteral("SELECT SUM(VL_DOCUMENTO) AS VL_RECEBIMENTOS FROM ORV_RECEBIMENTOS "
                               "WHERE DT_VENCIMENTO >= ? AND ID_FORMA_DEBITO IN "
                               "(SELECT ID_FORMARECEBIMENTO FROM ORV_FORMASRECEBIMENTO WHERE TP_LIMITE = ?) "
                               "AND ID_CONTA_DEBITO = ?"),
                {hoje.addDays(-5), QStringLiteral("S"), conta}))
        return;
    // Available equals limit minus committed, and it can go negative. Example: a limit of 5000
    // with 1200 committed gives 3800. If a later query fails, the method returns with the fields
    // already written kept.
    const Currency comprometido = q.next() ? moeda(q.value(0)) : Currency();
    cliente.fieldByName(QStringLiteral("VL_DISPONIVEL")).setAsCurrency(limite - comprometido);

    // purchases: every sale neither cancelled nor marked as no movement
    if (!q.exec(QStringLiteral("SELECT SUM(VL_TOTAL) AS VL_COMPRAS, COUNT(*) AS NR_QUANTIDADE FROM PLM_VENDAS "
                               "WHERE ID_CLIENTE = ? AND TP_SITUACAO <> 'X' AND TP_MOVIMENTO <> 'N'"),
                {idCliente}))
        return;
    // The count guard avoids dividing by zero. Example: 3 sales totalling 900 give an average of
    // 300. With no sales, the total and average are left as they were, not cleared.
    if (q.next() && q.value(1).toInt() > 0) {
        const Currency compras = moeda(q.value(0));
        cliente.fieldByName(QStringLiteral("VL_COMPRAS_TOTAL")).setAsCurrency(compras);
        cliente.fieldByName(QStringLiteral("VL_COMPRAS_MEDIO")).setAsCurrency(compras / q.value(1).toInt());
    }

    // last purchase: all the sales of the latest sale day; none clears it
    if (!q.exec(QStringLiteral("SELECT SUM(VL_TOTAL) AS VL_COMPRAS, DT_VENDA AS DT_COMPRA FROM PLM_VENDAS "
                               "WHERE ID_CLIENTE = ? AND TP_SITUACAO <> 'X' AND TP_MOVIMENTO <> 'N' "
                               "GROUP BY DT_VENDA ORDER BY DT_VENDA DESC"),
                {idCliente}))
        return;
    // The groups come newest first, so the first row is the latest sale day, with the sum of all
    // that day's sales.
    if (q.next()) {
        cliente.fieldByName(QStringLiteral("VL_COMPRAS_ULTIMA")).setAsCurrency(moeda(q.value(0)));
        cliente.fieldByName(QStringLiteral("DT_COMPRA")).setAsDate(q.value(1).toDate());
    } else {
        cliente.fieldByName(QStringLiteral("VL_COMPRAS_ULTIMA")).setAsCurrency(Currency());
        cliente.fieldByName(QStringLiteral("DT_COMPRA")).clear();
    }

    // balance: the client's receivables that are no longer open
    if (!q.exec(QStringLiteral("SELECT SUM(VL_DOCUMENTO) AS VL_SALDO FROM ORV_RECEBIMENTOS "
                               "WHERE ID_CONTA_DEBITO = ? AND TP_SITUACAO <> 'A'"),
                {conta}))
        return;
    // With no rows the balance is zero. The balance date is set to today either way.
    cliente.fieldByName(QStringLiteral("VL_SALDO")).setAsCurrency(q.next() ? moeda(q.value(0)) : Currency());
    cliente.fieldByName(QStringLiteral("DT_SALDO")).setAsDate(hoje);
}

// ---- catalogue, stock and purchasing -------------------------------------------------------

namespace {
// "##.00" with the decimal comma: 0.5 -> ",50", 1.5 -> "1,50"
QString duasCasas(double v)
{
    // Rounded to two decimals by QString::number. The dot is swapped for a comma only after the
    // leading zero is dropped.
    QString t = QString::number(v, 'f', 2);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0."))) t.remove(1, 1);
    return t.replace(u'.', u',');
}

using Atalhos::valorDe;

using Atalhos::definirValor;
}

// The quantity is taken as an integer, zero-padded to two digits, then cut to its last two digits:
// 5 becomes "05" and 120 becomes "20". Example: 5, 1.5 and 2 give "05 - 1,50 x 2,00". A null
// quantity gives "00".
QString TdtmPelmora::DescricaoFormato(const QVariant &quantidade, double largura, double comprimento)
{
    QString q = QString::number(quantidade.toLongLong()).rightJustified(2, u'0');
    q = q.right(2);
    return q + QStringLiteral(" - ") + duasCasas(largura) + QStringLiteral(" x ") + duasCasas(comprimento);
}

// Opens the configuration table on demand. Returns a null value when the table cannot be opened or
// has no rows; otherwise returns the field from the current row.
QVariant TdtmPelmora::configuracao(const char *campo)
{
    if (!tblConfiguracao.isActive()) tblConfiguracao.open();
    if (!tblConfiguracao.isActive() || tblConfiguracao.isEmpty()) return {};
    return valorDe(tblConfiguracao, campo);
}

// A null supplier returns a null value without querying. Otherwise the result is whatever scalar
// returns for the supplier's chart account.
QVariant TdtmPelmora::contaFornecedor(const QVariant &idFornecedor)
{
    if (idFornecedor.isNull()) return {};
    return m_conexao.scalar(QStringLiteral("SELECT ID_PLANOCONTA FROM ORV_FORNECEDORES WHERE ID_FORNECEDOR = ?"),
                            {idFornecedor});
}

void TdtmPelmora::criarCatalogoCompras()
{
    Connection &c = m_conexao;
    definir(tblProdutos, c, "tblProdutos", "PLM_PRODUTOS", QStringLiteral("SELECT * FROM PLM_PRODUTOS ORDER BY TX_DESCRICAO"));
    definir(tblProdutosEstoques, c, "tblProdutosEstoques", "PLM_PRODUTOS_ESTOQUES",
            QStringLiteral("SELECT * FROM PLM_PRODUTOS_ESTOQUES WHERE ID_PRODUTO = :ID_PRODUTO ORDER BY ID_ITEM"));
    definir(tblProdutosFormatos, c, "tblProdutosFormatos", "PLM_PRODUTOS_FORMATOS",
            QStringLiteral("SELECT * FROM PLM_PRODUTOS_FORMATOS WHERE ID_PRODUTO = :ID_PRODUTO ORDER BY NR_QUANTIDADE"));
    for (DataSet *d : {&tblProdutosEstoques, &tblProdutosFormatos})
        d->setMasterSource(&tblProdutos, QStringList{QStringLiteral("ID_PRODUTO")});
    // TX_DESCRICAO is not stored. It is 40 characters wide and recomputed by the rule below from
    // the row's quantity, width and length.
    tblProdutosFormatos.addCalculatedField(QStringLiteral("TX_DESCRICAO"), Texto, 40);
    tblProdutosFormatos.addCalcFieldsRule([](DataSet &d) {
        d.fieldByName(QStringLiteral("TX_DESCRICAO"))
            .setAsString(DescricaoFormato(valorDe(d, "NR_QUANTIDADE"), valorDe(d, "NR_LARGURA").toDouble(),
                                          valorDe(d, "NR_COMPRIMENTO").toDouble()));
    });

    definir(tblEstoques, c, "tblEstoques", "PLM_ESTOQUES", QStringLiteral("SELECT * FROM PLM_ESTOQUES ORDER BY TX_DESCRICAO"));

    definir(tblCotacoes, c, "tblCotacoes", "PLM_COTACOES", QStringLiteral("SELECT * FROM PLM_COTACOES ORDER BY CD_COTACAO"));
    definir(tblCotacoesProdutos, c, "tblCotacoesProdutos", "PLM_COTACOES_PRODUTOS",
            QStringLiteral("SELECT * FROM PLM_COTACOES_PRODUTOS WHERE ID_COTACAO = :ID_COTACAO ORDER BY ID_ITEM"));
    tblCotacoesProdutos.setMasterSource(&tblCotacoes, QStringList{QStringLiteral("ID_COTACAO")});

    definir(tblOrdensCompra, c, "tblOrdensCompra", "PLM_ORDENSCOMPRA",
            QStringLiteral("SELECT * FROM PLM_ORDENSCOMPRA ORDER BY CD_ORDEMCOMPRA"));
    definir(tblOrdensCompraProdutos, c, "tblOrdensCompraProdutos", "PLM_ORDENSCOMPRA_PRODUTOS",
            QStringLiteral("SELECT * FROM PLM_ORDENSCOMPRA_PRODUTOS WHERE ID_ORDEMCOMPRA = :ID_ORDEMCOMPRA ORDER BY ID_ITEM"));
    // Purchase-order and purchase instalments share ORV_PAGAMENTOS. They are told apart by
    // TP_LANCAMENTO ("SOC"/"SCP") and TP_PAGAMENTO ("P"/"R"). The rules give new rows the same
    // values, so they stay within their own filter.
    definir(tblOrdensCompraPagamentos, c, "tblOrdensCompraPagamentos", "ORV_PAGAMENTOS",
            QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE ID_LANCAMENTO = :ID_ORDEMCOMPRA "
                           "AND TP_LANCAMENTO = 'SOC' AND TP_PAGAMENTO = 'P' ORDER BY DT_VENCIMENTO"));
    for (DataSet *d : {&tblOrdensCompraProdutos, &tblOrdensCompraPagamentos})
        d->setMasterSource(&tblOrdensCompra, QStringList{QStringLiteral("ID_ORDEMCOMPRA")});

    definir(tblCompras, c, "tblCompras", "PLM_COMPRAS", QStringLiteral("SELECT * FROM PLM_COMPRAS ORDER BY DT_COMPRA"));
    definir(tblComprasProdutos, c, "tblComprasProdutos", "PLM_COMPRAS_PRODUTOS",
            QStringLiteral("SELECT * FROM PLM_COMPRAS_PRODUTOS WHERE ID_COMPRA = :ID_COMPRA ORDER BY ID_ITEM"));
    definir(tblComprasPagamentos, c, "tblComprasPagamentos", "ORV_PAGAMENTOS",
            QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE ID_LANCAMENTO = :ID_COMPRA "
                           "AND TP_LANCAMENTO = 'SCP' AND TP_PAGAMENTO = 'R' ORDER BY DT_VENCIMENTO"));
    for (DataSet *d : {&tblComprasProdutos, &tblComprasPagamentos})
        d->setMasterSource(&tblCompras, QStringList{QStringLiteral("ID_COMPRA")});
    // Both instalment tables run TrabalharValoresBoleto before each post.
    for (DataSet *d : {&tblOrdensCompraPagamentos, &tblComprasPagamentos})
        d->addBeforePostRule(&TdtmOrvanel::TrabalharValoresBoleto);
}

void TdtmPelmora::instalarRegrasCatalogoCompras()
{
    RegrasEdicao &r = m_regras;
    const QString ativo = QStringLiteral("A"), sim = QStringLiteral("S"), nao = QStringLiteral("N");
    // chave starts a rule with its key, and numero pairs a code field with its counter name.
    const auto chave = [](const char *campo) { return RegraEdicao().chave(QString::fromLatin1(campo)); };
    const auto numero = [](const char *campo, const char *contador) {
        return std::make_pair(QString::fromLatin1(campo), QString::fromLatin1(contador));
    };
    // doConfig builds a default that reads the configuration each time the rule fires, not once
    // when the rules are installed.
    const auto doConfig = [this](const char *campo) {
        return [this, campo](DataSet &) { return configuracao(campo); };
    };

    // Product codes are drawn from the "PLM_PRODUTOS" counter in ModoNumero::Sobrescrever mode.
    auto [cdProduto, nProduto] = numero("CD_PRODUTO", "PLM_PRODUTOS");
    r.aplicar(tblProdutos, chave("ID_PRODUTO")
                               .padrao(QStringLiteral("TP_SITUACAO"), ativo)
                               .padrao(QStringLiteral("TP_VENDAS"), sim)
                               .padrao(QStringLiteral("TP_COMPRAS"), sim)
                               .padrao(QStringLiteral("TP_ESTOQUE"), nao)
                               .padrao(QStringLiteral("TP_CALCULO"), nao)
                               .padrao(QStringLiteral("TP_ICMS_VENDA"), nao)
                               .padrao(QStringLiteral("CD_SITUACAO_TRIBUTARIA"), QStringLiteral("000"))
                               .padrao(QStringLiteral("ID_TIPO"),
                                       [this](DataSet &) {
                                           // The type defaults to the current row of tblTipos, and
                                           // to null when that table is closed or empty.
                                           if (tblTipos.isActive() && !tblTipos.isEmpty()) return valorDe(tblTipos, "ID_TIPO");
                                           return QVariant();
                                       })
                               .numero(ModoNumero::Sobrescrever, cdProduto, nProduto));

    // a stock level belongs to a stock place: without one the row is refused
    // and stays in edit for the place to be chosen
    r.aplicar(tblProdutosEstoques, chave("ID_ITEM").salvaMestre());
    tblProdutosEstoques.addBeforePostRule([](DataSet &d) {
        if (!d.fieldByName(QStringLiteral("ID_ESTOQUE")).isNull()) return;
        Dialogs::warning(QStringLiteral("Informe o estoque do produto."));
        // Abort() stops the post after the warning, so the row is not saved.
        Abort();
    });
    r.aplicar(tblProdutosFormatos, chave("ID_FORMATO").salvaMestre());
    r.aplicar(tblEstoques, chave("ID_ESTOQUE"));

    auto [cdCotacao, nCotacao] = numero("CD_COTACAO", "PLM_COTACOES");
    r.aplicar(tblCotacoes, chave("ID_COTACAO")
                               .padrao(QStringLiteral("TP_SITUACAO"), ativo)
                               .hoje(QStringLiteral("DT_COTACAO"))
                               .numero(ModoNumero::Sobrescrever, cdCotacao, nCotacao)
                               .situacoes({{QStringLiteral("A"), QStringLiteral("Aguardando")},
                                           {QStringLiteral("X"), QStringLiteral("Cancelada")},
                                           {QStringLiteral("V"), QStringLiteral("Aprovada")}}));
    // Unlike the one-argument chave used for other item tables, this key is given a counter name
    // as well.
    r.aplicar(tblCotacoesProdutos, RegraEdicao().chave(QStringLiteral("ID_ITEM"), QStringLiteral("PLM_COTACOES_PRODUTOS")).salvaMestre());

    auto [cdOrdem, nOrdem] = numero("CD_ORDEMCOMPRA", "PLM_ORDENSCOMPRA");
    // New orders take their stock place from the configuration field "ID_ESTOQUE_COMPRA".
    r.aplicar(tblOrdensCompra, chave("ID_ORDEMCOMPRA")
                                   .padrao(QStringLiteral("ID_ESTOQUE"), doConfig("ID_ESTOQUE_COMPRA"))
                                   .padrao(QStringLiteral("TP_SITUACAO"), ativo)
                                   .hoje(QStringLiteral("DT_ORDEMCOMPRA"))
                                   .numero(ModoNumero::Sobrescrever, cdOrdem, nOrdem)
                                   .situacoes({{QStringLiteral("A"), QStringLiteral("Aguardando")},
                                               {QStringLiteral("X"), QStringLiteral("Cancelada")},
                                               {QStringLiteral("T"), QStringLiteral("Entregue Total")},
                                               {QStringLiteral("P"), QStringLiteral("Entregue Parcial")}}));
    r.aplicar(tblOrdensCompraProdutos, chave("ID_ITEM").salvaMestre());

    // a purchase has no document number of its own
    r.aplicar(tblCompras, chave("ID_COMPRA")
                              .padrao(QStringLiteral("ID_ESTOQUE"), doConfig("ID_ESTOQUE_COMPRA"))
                              .padrao(QStringLiteral("TP_SITUACAO"), ativo)
                              .hoje(QStringLiteral("DT_LANCAMENTO"))
                              .hoje(QStringLiteral("DT_COMPRA"))
                              .padrao(QStringLiteral("PR_DESCONTO"), QVariant(0)));
    r.aplicar(tblComprasProdutos,
              RegraEdicao().chave(QStringLiteral("ID_ITEM"), QStringLiteral("PLM_COMPRAS_PRODUTOS")).salvaMestre());

    // instalments of a purchase order: forecast titles, open, payable to the
    // order's own supplier; an order still being inserted is saved first, so
    // the description carries its number
    r.aplicar(tblOrdensCompraPagamentos,
              chave("ID_PAGAMENTO")
                  .salvaMestre()
                  .hoje(QStringLiteral("DT_LANCAMENTO"))
                  .padrao(QStringLiteral("DT_EMISSAO"), [this](DataSet &) { return valorDe(tblOrdensCompra, "DT_ORDEMCOMPRA"); })
                  .padrao(QStringLiteral("ID_LANCAMENTO"), [this](DataSet &) { return valorDe(tblOrdensCompra, "ID_ORDEMCOMPRA"); })
                  .padrao(QStringLiteral("TP_LANCAMENTO"), QStringLiteral("SOC"))
                  .padrao(QStringLiteral("TP_PAGAMENTO"), QStringLiteral("P"))
                  .padrao(QStringLiteral("ID_CONTA_CREDITO"),
                          [this](DataSet &) { return contaFornecedor(valorDe(tblOrdensCompra, "ID_FORNECEDOR")); })
                  .padrao(QStringLiteral("ID_CONTA_DESPESA"), [this](DataSet &) { return valorDe(tblOrdensCompra, "ID_CONTA_DESPESA"); })
                  .padrao(QStringLiteral("ID_CENTROCUSTO"), [this](DataSet &) { return valorDe(tblOrdensCompra, "ID_CENTROCUSTO"); })
                  .padrao(QStringLiteral("ID_TIPODOCUMENTO"), [this](DataSet &) { return valorDe(tblOrdensCompra, "ID_TIPODOCUMENTO"); })
                  .padrao(QStringLiteral("ID_FORMA_CREDITO"), [this](DataSet &) { return valorDe(tblOrdensCompra, "ID_FORMAPAGAMENTO"); })
                  .padrao(QStringLiteral("TX_DESCRICAO"),
                          [this](DataSet &) {
                              // Example: order code 37 gives "O.C. nº 37". A null code gives just
                              // the prefix.
                              return QVariant(QStringLiteral("O.C. nº ") + valorDe(tblOrdensCompra, "CD_ORDEMCOMPRA").toString());
                          })
                  .padrao(QStringLiteral("TP_SITUACAO"), ativo));

    // instalments of a purchase: real titles, open, payable to the purchase's
    // supplier; the accounts are taken again on every post
    r.aplicar(tblComprasPagamentos, chave("ID_PAGAMENTO")
                                        .salvaMestre()
                                        .padrao(QStringLiteral("ID_LANCAMENTO"),
                                                [this](DataSet &) { return valorDe(tblCompras, "ID_COMPRA"); })
                                        .padrao(QStringLiteral("TP_LANCAMENTO"), QStringLiteral("SCP"))
                                        .padrao(QStringLiteral("TP_PAGAMENTO"), QStringLiteral("R"))
                                        .padrao(QStringLiteral("TP_SITUACAO"), ativo));
    // Runs on every post, so a change to the purchase's accounts or payment form reaches its
    // instalments when they are next saved. The credit account is overwritten only when the
    // supplier has one. Otherwise the instalment keeps its own.
    tblComprasPagamentos.addBeforePostRule([this](DataSet &d) {
        const QVariant conta = contaFornecedor(valorDe(tblCompras, "ID_FORNECEDOR"));
        if (!conta.isNull()) definirValor(d, "ID_CONTA_CREDITO", conta);
        for (const char *campo : {"ID_CONTA_DESPESA", "ID_CENTROCUSTO", "ID_TIPODOCUMENTO"})
            definirValor(d, campo, valorDe(tblCompras, campo));
        definirValor(d, "ID_FORMA_CREDITO", valorDe(tblCompras, "ID_FORMAPAGAMENTO"));
    });
}

// Stock movements: the master with its defaults and number on first post,
// the items (with the product's code and description) saving an inserting
// master.
void TdtmPelmora::criarMovimentos()
{
    // With estoqueVenda, the stock place defaults to the configuration field "ID_ESTOQUE_VENDA".
    // With tabelaPreco, TP_TABELA defaults to "A".
    struct Movimento {
        DataSet *mestre, *itens;
        const char *nome, *nomeItens, *tabela, *chave;
        bool estoqueVenda, tabelaPreco;
    };
    const Movimento movimentos[] = {
        {&tblRequisicoes, &tblRequisicoesProdutos, "tblRequisicoes", "tblRequisicoesProdutos", "REQUISICOES", "REQUISICAO", false, false},
        {&tblEntradas, &tblEntradasProdutos, "tblEntradas", "tblEntradasProdutos", "ENTRADAS", "ENTRADA", true, true},
        {&tblSaidas, &tblSaidasProdutos, "tblSaidas", "tblSaidasProdutos", "SAIDAS", "SAIDA", true, true},
        {&tblTransferencias, &tblTransferenciasProdutos, "tblTransferencias", "tblTransferenciasProdutos", "TRANSFERENCIAS",
         "TRANSFERENCIA", false, true},
        {&tblInventario, &tblInventarioProdutos, "tblInventario", "tblInventarioProdutos", "INVENTARIO", "INVENTARIO", false, false},
    };
    for (const Movimento &mv : movimentos) {
        // Example: tabela "ENTRADAS" and chave "ENTRADA" give master PLM_ENTRADAS ordered by
        // CD_ENTRADA, items in PLM_ENTRADAS_PRODUTOS linked by ID_ENTRADA, date DT_ENTRADA, and
        // numbers from the "PLM_ENTRADAS" counter.
        const QString tabela = QStringLiteral("PLM_") + QString::fromLatin1(mv.tabela);
        const QString itens = tabela + QStringLiteral("_PRODUTOS");
        const QString sufixo = QString::fromLatin1(mv.chave);
        // These byte arrays hold the Latin-1 table names whose constData pointers are passed to
        // definir.
        const QByteArray tabelaL = tabela.toLatin1(), itensL = itens.toLatin1();
        definir(*mv.mestre, m_conexao, mv.nome, tabelaL.constData(),
                QStringLiteral("SELECT * FROM %1 ORDER BY CD_%2").arg(tabela, sufixo));
        // The LEFT JOIN keeps items whose product is missing, with CD_PRODUTO and TX_DESCRICAO
        // left null.
        definir(*mv.itens, m_conexao, mv.nomeItens, itensL.constData(),
                QStringLiteral("SELECT I.*, P.CD_PRODUTO, P.TX_DESCRICAO FROM %1 I LEFT JOIN PLM_PRODUTOS P "
                               "ON P.ID_PRODUTO = I.ID_PRODUTO WHERE I.ID_%2 = :ID_%2 ORDER BY I.ID_ITEM")
                    .arg(itens, sufixo));
        mv.itens->setMasterSource(mv.mestre, QStringList{QStringLiteral("ID_") + sufixo});

        RegraEdicao regra = RegraEdicao().chave(QStringLiteral("ID_") + sufixo).hoje(QStringLiteral("DT_") + sufixo);
        if (mv.estoqueVenda)
            regra.padrao(QStringLiteral("ID_ESTOQUE"), [this](DataSet &) { return configuracao("ID_ESTOQUE_VENDA"); });
        if (mv.tabelaPreco) regra.padrao(QStringLiteral("TP_TABELA"), QStringLiteral("A"));
        regra.padrao(QStringLiteral("TP_SITUACAO"), QStringLiteral("A"));
        // In transfers, when the module is "ZUNARO" and a point of sale is open and non-empty, the
        // output stock place defaults to that point of sale's stock. Otherwise the row keeps its
        // own value.
        if (mv.mestre == &tblTransferencias)
            regra.padrao(QStringLiteral("ID_ESTOQUE_SAIDA"), [this](DataSet &d) {
                if (codigoModulo() == QLatin1String("ZUNARO") && tblPontosVenda.isActive() && !tblPontosVenda.isEmpty())
                    return valorDe(tblPontosVenda, "ID_ESTOQUE");
                return valorDe(d, "ID_ESTOQUE_SAIDA");
            });
        // The movement code is drawn from a counter named after the master table, such as
        // "PLM_SAIDAS" for exits.
        regra.numero(ModoNumero::Sobrescrever, QStringLiteral("CD_") + sufixo, tabela);
        m_regras.aplicar(*mv.mestre, regra);
        // Item keys are given the item table's name, such as "PLM_SAIDAS_PRODUTOS". Items save a
        // master still being inserted.
        m_regras.aplicar(*mv.itens, RegraEdicao().chave(QStringLiteral("ID_ITEM"), itens).salvaMestre());
    }
}

void TdtmPelmora::criarCodigosCatalogo()
{
    Connection &c = m_conexao;
    const QString ativo = QStringLiteral("A");
    definir(tblClasses, c, "tblClasses", "PLM_CLASSES", QStringLiteral("SELECT * FROM PLM_CLASSES ORDER BY TX_DESCRICAO"));
    definir(tblGrupos, c, "tblGrupos", "PLM_GRUPOS", QStringLiteral("SELECT * FROM PLM_GRUPOS ORDER BY TX_DESCRICAO"));
    // A second view of PLM_GRUPOS, limited to the groups of the current class. It has the same
    // ID_GRUPO key rule as tblGrupos.
    definir(tblClassesGrupos, c, "tblClassesGrupos", "PLM_GRUPOS",
            QStringLiteral("SELECT * FROM PLM_GRUPOS WHERE ID_CLASSE = :ID_CLASSE ORDER BY TX_DESCRICAO"));
    tblClassesGrupos.setMasterSource(&tblClasses, QStringList{QStringLiteral("ID_CLASSE")});
    definir(tblFabricantes, c, "tblFabricantes", "PLM_FABRICANTES", QStringLiteral("SELECT * FROM PLM_FABRICANTES ORDER BY TX_DESCRICAO"));
    definir(tblUnidades, c, "tblUnidades", "PLM_UNIDADES", QStringLiteral("SELECT * FROM PLM_UNIDADES ORDER BY TX_DESCRICAO"));
    definir(tblAplicacoes, c, "tblAplicacoes", "PLM_APLICACOES", QStringLiteral("SELECT * FROM PLM_APLICACOES ORDER BY TX_DESCRICAO"));
    definir(tblHistorico, c, "tblHistorico", "PLM_HISTORICO", QStringLiteral("SELECT * FROM PLM_HISTORICO ORDER BY TX_DESCRICAO"));

    m_regras.aplicar(tblClasses, RegraEdicao().chave(QStringLiteral("ID_CLASSE")));
    m_regras.aplicar(tblGrupos, RegraEdicao().chave(QStringLiteral("ID_GRUPO")));
    // Groups added under a class save that class first.
    m_regras.aplicar(tblClassesGrupos, RegraEdicao().chave(QStringLiteral("ID_GRUPO")).salvaMestre());
    m_regras.aplicar(tblUnidades, RegraEdicao().chave(QStringLiteral("ID_UNIDADE")));
    m_regras.aplicar(tblFabricantes, RegraEdicao().chave(QStringLiteral("ID_FABRICANTE")).padrao(QStringLiteral("TP_SITUACAO"), ativo));
    m_regras.aplicar(tblAplicacoes, RegraEdicao().chave(QStringLiteral("ID_APLICACAO")).padrao(QStringLiteral("TP_SITUACAO"), ativo));
    m_regras.aplicar(tblHistorico, RegraEdicao().chave(QStringLiteral("ID_HISTORICO")).padrao(QStringLiteral("TP_SITUACAO"), ativo));
}
