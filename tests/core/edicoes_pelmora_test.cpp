// The retail data module: start-up order of the modules, seed rows and data
// fixes at every start, and the client credit summary.
#include "ModulosEdicaoTeste.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmMirelda.h"
#include "dtmOrvanel.h"
#include "dtmPelmora.h"
#include "dtmTembrin.h"
#include "support/TestDatabase.h"
#include "db/Query.h"
#include <gtest/gtest.h>
#include "support/Valores.h"

namespace {
// Fixed clock for every test here, handed to the base fixture. Its date, 10/05/2024, is "today"
// for the credit summary's due-date and balance-date checks.
const QDateTime AgoraPelmora(QDate(2024, 5, 10), QTime(8, 0, 0));
const QDate HojePelmora = AgoraPelmora.date();

// Runs sql and returns one string per row, with the columns joined by '|' and a null shown as "-",
// so an expected row such as "5|-" tells a null apart from a value. A failed query yields the
// single row "<query failed>", so the comparison fails instead of matching an empty result.
QStringList linhas(Connection &c, const QString &sql)
{
    Query q(c);
    QStringList l;
    if (!q.exec(sql, {})) return {QStringLiteral("<query failed>")};
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.columnCount(); ++i) campos << (q.value(i).isNull() ? "-" : q.value(i).toString());
        l << campos.join(u'|');
    }
    return l;
}
}

// Each test starts the program itself (iniciar()).
class PelmoraTest : public ModulosEdicaoTeste {
protected:
    PelmoraTest() : ModulosEdicaoTeste(AgoraPelmora, 0, false) {}
};

TEST_F(PelmoraTest, ModulesAreCreatedInTheStartUpOrderAndLinked)
{
    // iniciar() runs the program's start-up, which creates the modules as children of dono.
    iniciar();
    QStringList nomes;
    // Children come back in creation order, so the list checks the start-up order, with dtmVistane
    // created between dtmPelmora and dtmTembrin.
    for (QObject *o : dono->children()) nomes << o->objectName();
    EXPECT_EQ(nomes, QStringList({"dtmMirelda", "dtmOrvanel", "dtmPelmora", "dtmVistane", "dtmTembrin"}));
    // The global module pointers and the fixture's module set m must name the same objects.
    EXPECT_EQ(dtmMirelda, m.mirelda);
    EXPECT_EQ(dtmOrvanel, m.orvanel);
    EXPECT_EQ(dtmPelmora, m.pelmora);
    EXPECT_EQ(dtmTembrin, m.tembrin);
    // Each history or movement table is a detail of the client or supplier table in dtmOrvanel, so
    // it follows that table's current row.
    EXPECT_EQ(m.mirelda->tblClientesHistorico.masterSource(), &m.orvanel->tblClientes);
    EXPECT_EQ(m.mirelda->tblFornecedoresHistorico.masterSource(), &m.orvanel->tblFornecedores);
    EXPECT_EQ(m.pelmora->tblClientesMovimento.masterSource(), &m.orvanel->tblClientes);
    // the creation handler leaves nothing open
    for (DataSet *d : {&m.pelmora->tblSeries, &m.pelmora->tblTipos, &m.pelmora->tblConfiguracao})
        EXPECT_FALSE(d->isActive()) << d->name().toStdString();
}

TEST_F(PelmoraTest, FirstStartSeedsTypesAndSeriesAndFilesTheProducts)
{
    // Products are written before the first start with the type codes R, none, F, S and an unknown
    // X, so the start has rows to file.
    const struct { int id; const char *tipo; } produtos[] = {{1, "R"}, {2, nullptr}, {3, "F"}, {4, "S"}, {5, "X"}};
    for (const auto &p : produtos)
        exec("INSERT INTO PLM_PRODUTOS (ID_PRODUTO, TP_PRODUTO) VALUES (?, ?)",
             {p.id, p.tipo ? QVariant(QString(p.tipo)) : QVariant()});
    iniciar();

    // The start seeds five active types owned by user 0, numbered 1 to 5 in this order.
    EXPECT_EQ(linhas(*c, "SELECT ID_TIPO, TX_DESCRICAO, TP_SITUACAO, ID_USUARIO FROM PLM_TIPOS ORDER BY ID_TIPO"),
              QStringList({"1|Revenda|A|0", "2|Fabricado|A|0", "3|Matéria-Prima|A|0", "4|Componente|A|0",
                           "5|Consumo|A|0"}));
    // Filing maps the code R and a missing code to type 1, F to 2 and S to 5. The unknown X leaves
    // ID_TIPO null.
    EXPECT_EQ(linhas(*c, "SELECT ID_PRODUTO, ID_TIPO FROM PLM_PRODUTOS ORDER BY ID_PRODUTO"),
              QStringList({"1|1", "2|1", "3|2", "4|5", "5|-"}));
    EXPECT_EQ(linhas(*c, "SELECT ID_SERIE, CD_SERIE, TP_SITUACAO FROM PLM_SERIES"), QStringList({"1|A-1|A"}));

    // a second start adds nothing and moves no product
    exec("UPDATE PLM_PRODUTOS SET ID_TIPO = 4 WHERE ID_PRODUTO = 2");
    // Product 2 is first moved by hand to type 4, so a second start that filed products again
    // would put it back on type 1.
    iniciar();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLM_TIPOS").toInt(), 5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLM_SERIES").toInt(), 1);
    EXPECT_EQ(scalar("SELECT ID_TIPO FROM PLM_PRODUTOS WHERE ID_PRODUTO = 2").toInt(), 4);
}

TEST_F(PelmoraTest, DataFixesAtEveryStart)
{
    // Each pair gives one row with the column null and one with a value, so the checks show that
    // only the null rows are filled.
    exec("INSERT INTO PLM_CONFIGURACAO (ID_CONFIGURACAO) VALUES (1)");
    exec("INSERT INTO PLM_CONFIGURACAO (ID_CONFIGURACAO, TP_APLICACAO) VALUES (2, 'R')");
    exec("INSERT INTO PLM_VENDAS (ID_VENDA) VALUES (1)");
    exec("INSERT INTO PLM_VENDAS (ID_VENDA, ID_SERIE) VALUES (2, 3)");
    exec("INSERT INTO PLM_PONTOSVENDA (ID_PONTOVENDA) VALUES (1)");
    exec("INSERT INTO PLM_PONTOSVENDA (ID_PONTOVENDA, TP_VENDA_INICIO) VALUES (2, 'P')");
    // quotes: old counter only; stock places: both names (an older program
    // went on drawing under the old one)
    exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('PLM_ORCAMENTO', 17)");
    // Both names of the stock-place counter exist, PLM_ESTOQUE holding 30 and PLM_ESTOQUES holding
    // 12.
    exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('PLM_ESTOQUE', 30)");
    exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('PLM_ESTOQUES', 12)");
    iniciar();

    // A null TP_APLICACAO becomes 'C', a sale without a series gets series 1 and a null
    // TP_VENDA_INICIO becomes 'B'. The rows that already had values keep them.
    EXPECT_EQ(linhas(*c, "SELECT ID_CONFIGURACAO, TP_APLICACAO FROM PLM_CONFIGURACAO ORDER BY 1"),
              QStringList({"1|C", "2|R"}));
    EXPECT_EQ(linhas(*c, "SELECT ID_VENDA, ID_SERIE FROM PLM_VENDAS ORDER BY 1"), QStringList({"1|1", "2|3"}));
    EXPECT_EQ(linhas(*c, "SELECT ID_PONTOVENDA, TP_VENDA_INICIO FROM PLM_PONTOSVENDA ORDER BY 1"),
              QStringList({"1|B", "2|P"}));
    // The quote counter is renamed to PLM_ORCAMENTOS and keeps 17. Of the two stock-place counters
    // one row is left, under the new name, holding the old name's 30 rather than 12. The seeded
    // counters of series and types are left out of the query.
    EXPECT_EQ(linhas(*c, "SELECT TRIM(TX_TABELA), ID_CODIGO FROM SIS_CODIGOS WHERE TX_TABELA STARTING WITH 'PLM_' "
                         "AND TX_TABELA NOT IN ('PLM_SERIES', 'PLM_TIPOS') ORDER BY 1"),
              QStringList({"PLM_ESTOQUES|30", "PLM_ORCAMENTOS|17"}));

    // A second start must find nothing to rename and must leave both counters as they are.
    iniciar();
    EXPECT_EQ(linhas(*c, "SELECT TRIM(TX_TABELA), ID_CODIGO FROM SIS_CODIGOS WHERE TX_TABELA STARTING WITH 'PLM_' "
                         "AND TX_TABELA NOT IN ('PLM_SERIES', 'PLM_TIPOS') ORDER BY 1"),
              QStringList({"PLM_ESTOQUES|30", "PLM_ORCAMENTOS|17"}));
}

// The counters are renamed in one transaction: a refusal on the second one
// leaves the first as it was too.
TEST_F(PelmoraTest, CountersAreRenamedTogetherOrNotAtAll)
{
    exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('PLM_ORCAMENTO', 17)");
    exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('PLM_ESTOQUE', 30)");
    // The trigger raises an exception on any update of the PLM_ESTOQUE counter row, so the
    // database refuses the second rename.
    exec("CREATE EXCEPTION SEM_RENOMEAR 'o contador fica'");
    exec("CREATE TRIGGER ESTOQUE_FICA FOR SIS_CODIGOS BEFORE UPDATE AS BEGIN "
         "IF (OLD.TX_TABELA = 'PLM_ESTOQUE') THEN EXCEPTION SEM_RENOMEAR; END");
    iniciar();
    // The refusal reaches the connection's default handler as exactly one error, which is then
    // cleared.
    EXPECT_EQ(c->defaultHandler().errors.size(), 1u);
    c->defaultHandler().errors.clear();
    // Both counters keep their old names, so the quote rename, made before the refused one, was
    // rolled back with it.
    EXPECT_EQ(linhas(*c, "SELECT TRIM(TX_TABELA), ID_CODIGO FROM SIS_CODIGOS WHERE TX_TABELA IN "
                         "('PLM_ORCAMENTO', 'PLM_ORCAMENTOS', 'PLM_ESTOQUE', 'PLM_ESTOQUES') ORDER BY 1"),
              QStringList({"PLM_ESTOQUE|30", "PLM_ORCAMENTO|17"}));
}

// Today is 10/05/2024; the client's chart row is 21.
class ResumoCreditoTest : public PelmoraTest {
protected:
    // Seeds a client whose summary fields hold small known values (1 to 5, and dates in 2020), so
    // each test can tell which fields the summary rewrites and which it leaves alone.
    void SetUp() override
    {
        PelmoraTest::SetUp();
        // the chart rows of this client and of another one (22, client 502),
        // which the titles and sales name
        for (int conta : {21, 22})
            exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (?, 'Cliente', 'A')", {conta});
        // Client 502 sits on chart row 22, so titles on account 22 and sales of client 502 must
        // not count for client 501.
        exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (502, 'Outro', 22)");
        exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, VL_COMPRAS_TOTAL, VL_COMPRAS_MEDIO, "
             "VL_COMPRAS_ULTIMA, VL_DISPONIVEL, VL_SALDO, DT_COMPRA, DT_SALDO) "
             "VALUES (501, 'Ana', 21, 1, 2, 3, 4, 5, '2020-01-01', '2020-01-02')");
        // Receipt form 1 has TP_LIMITE 'S' and form 2 has 'N'. In the worked example, a title on
        // form 2 takes nothing from the limit.
        exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_LIMITE) VALUES (1, 'Boleto', 'S')");
        exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_LIMITE) VALUES (2, 'Cartão', 'N')");
        iniciar();
    }
    // Writes a receivable of kind 'R' charged to chart row conta. The valor argument is
    // comma-decimal text, read through reais.
    void recebimento(int id, int conta, QDate vencimento, int forma, const char *situacao, const char *valor)
    {
        exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, ID_CONTA_DEBITO, DT_VENCIMENTO, "
             "ID_FORMA_DEBITO, TP_SITUACAO, VL_DOCUMENTO) VALUES (?, 'R', ?, ?, ?, ?, ?)",
             {id, conta, vencimento, forma, situacao, reais(valor).toDouble()});
    }
    // Writes a sale with the given client, day, status and movement kind. The valor argument is
    // comma-decimal text, as in recebimento.
    void venda(int id, int cliente, QDate dia, const char *situacao, const char *movimento, const char *valor)
    {
        exec("INSERT INTO PLM_VENDAS (ID_VENDA, ID_CLIENTE, DT_VENDA, TP_SITUACAO, TP_MOVIMENTO, VL_TOTAL) "
             "VALUES (?, ?, ?, ?, ?, ?)",
             {id, cliente, dia, situacao, movimento, reais(valor).toDouble()});
    }
    // Opens the client table, moves to client 501 and puts the row in edit, because
    // ResumoCreditoCliente writes its results into the current client row. The row is returned
    // unposted.
    DataSet &cliente()
    {
        DataSet &cli = m.orvanel->tblClientes;
        EXPECT_TRUE(cli.open());
        EXPECT_TRUE(cli.locate("ID_CLIENTE", 501));
        EXPECT_TRUE(cli.edit());
        return cli;
    }
    // Reads a currency field of the current client row, whether it is being edited or not.
    Currency valor(const char *campo) { return m.orvanel->tblClientes[campo].asCurrency(); }
};

TEST_F(ResumoCreditoTest, WorkedExample)
{
    recebimento(1, 21, HojePelmora.addDays(-6), 1, "B", "100,00");   // due six days ago: not committed
    recebimento(2, 21, HojePelmora.addDays(-5), 1, "A", "150,00");   // five days ago: committed
    recebimento(3, 21, HojePelmora.addDays(1), 1, "B", "200,00");    // settled, due tomorrow: committed
    recebimento(4, 21, HojePelmora.addDays(20), 2, "A", "400,00");   // form outside the limit
    recebimento(5, 22, HojePelmora.addDays(20), 1, "A", "500,00");   // another client's
    recebimento(6, 21, HojePelmora.addDays(30), 1, "X", "50,00");    // cancelled, still committed
    venda(1, 501, QDate(2024, 4, 1), "A", "S", "100,00");
    venda(2, 501, QDate(2024, 5, 2), "A", "S", "10,00");      // three sales of the latest day
    venda(3, 501, QDate(2024, 5, 2), "C", "S", "20,00");
    venda(4, 501, QDate(2024, 5, 2), "A", "S", "30,50");
    venda(5, 501, QDate(2024, 5, 8), "X", "S", "999,00");     // cancelled
    venda(6, 501, QDate(2024, 5, 9), "A", "N", "888,00");     // no movement
    venda(7, 502, QDate(2024, 5, 9), "A", "S", "777,00");     // another client's

    // The limit of 1000,00 is set on the edited row before the summary runs. Available is this
    // limit less the committed titles 2, 3 and 6.
    DataSet &cli = cliente();
    cli["VL_LIMITE"].setAsCurrency(reais("1000,00"));
    m.pelmora->ResumoCreditoCliente();

    EXPECT_EQ(valor("VL_DISPONIVEL"), reais("600,00"));      // 1000 - (150 + 200 + 50)
    // Counted sales are 1 to 4: 100 + 10 + 20 + 30,50 = 160,50, and four sales give an average of
    // 40,125. The last purchase is the whole of 02/05/2024, 10 + 20 + 30,50 = 60,50, and that day
    // becomes DT_COMPRA.
    EXPECT_EQ(valor("VL_COMPRAS_TOTAL"), reais("160,50"));
    EXPECT_EQ(valor("VL_COMPRAS_MEDIO"), reais("40,125"));
    EXPECT_EQ(valor("VL_COMPRAS_ULTIMA"), reais("60,50"));
    EXPECT_EQ(cli["DT_COMPRA"].asDate(), QDate(2024, 5, 2));
    EXPECT_EQ(valor("VL_SALDO"), reais("350,00"));           // the titles no longer open: 100 + 200 + 50
    EXPECT_EQ(cli["DT_SALDO"].asDate(), HojePelmora);
    // The summary leaves the points-of-sale and configuration tables open.
    EXPECT_TRUE(m.pelmora->tblPontosVenda.isActive());
    EXPECT_TRUE(m.pelmora->tblConfiguracao.isActive());
    // Posting writes the computed available amount to the database.
    ASSERT_TRUE(cli.post());
    EXPECT_DOUBLE_EQ(scalar("SELECT VL_DISPONIVEL FROM ORV_CLIENTES WHERE ID_CLIENTE = 501").toDouble(), 600.0);
}

TEST_F(ResumoCreditoTest, NoLimitChangesNothing)
{
    recebimento(1, 21, HojePelmora, 1, "A", "150,00");
    venda(1, 501, HojePelmora, "A", "S", "10,00");
    // A zero limit and a negative limit both leave every summary field at its seeded value,
    // DT_SALDO included.
    for (const char *limite : {"0,00", "-5,00"}) {
        DataSet &cli = cliente();
        cli["VL_LIMITE"].setAsCurrency(reais(limite));
        m.pelmora->ResumoCreditoCliente();
        EXPECT_EQ(valor("VL_DISPONIVEL"), Currency(4));
        EXPECT_EQ(valor("VL_COMPRAS_TOTAL"), Currency(1));
        EXPECT_EQ(valor("VL_COMPRAS_MEDIO"), Currency(2));
        EXPECT_EQ(valor("VL_COMPRAS_ULTIMA"), Currency(3));
        EXPECT_EQ(valor("VL_SALDO"), Currency(5));
        EXPECT_EQ(cli["DT_SALDO"].asDate(), QDate(2020, 1, 2));
        // Cancelling drops the edit so the next pass can edit the row again.
        cli.cancel();
    }
}

// No counted sale: the purchase totals stay, the last purchase is cleared.
// A client without a chart row has nothing committed.
TEST_F(ResumoCreditoTest, ClientWithoutSalesOrAccount)
{
    // With no chart row the available amount equals the limit of 300,00, and the balance is zero,
    // dated today.
    exec("UPDATE ORV_CLIENTES SET ID_PLANOCONTA = NULL");
    recebimento(1, 21, HojePelmora, 1, "A", "150,00");
    // The only sale is cancelled, so the total and average keep their seeded 1 and 2, while the
    // last purchase becomes zero and DT_COMPRA becomes null.
    venda(1, 501, HojePelmora, "X", "S", "10,00");
    DataSet &cli = cliente();
    cli["VL_LIMITE"].setAsCurrency(reais("300,00"));
    m.pelmora->ResumoCreditoCliente();
    EXPECT_EQ(valor("VL_DISPONIVEL"), reais("300,00"));
    EXPECT_EQ(valor("VL_COMPRAS_TOTAL"), Currency(1));
    EXPECT_EQ(valor("VL_COMPRAS_MEDIO"), Currency(2));
    EXPECT_EQ(valor("VL_COMPRAS_ULTIMA"), Currency());
    EXPECT_TRUE(cli["DT_COMPRA"].isNull());
    EXPECT_EQ(valor("VL_SALDO"), Currency());
    EXPECT_EQ(cli["DT_SALDO"].asDate(), HojePelmora);
}
