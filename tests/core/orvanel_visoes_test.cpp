// Views, links, lookups, formats and searches of the financial data module.
#include "BuscaSemAcento.h"
#include "db/Connection.h"
#include "db/Plano.h"
#include "db/SingleRow.h"
#include <QRegularExpression>
#include "dtmOrvanel.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

// Runs the financial data module's datasets against a test database and checks the rows, names,
// order, display text and query plans they produce. Each test gets a fresh fixture: SetUp builds
// the module on the database's connection, and the test seeds tables with plain SQL through the
// same connection. The test then opens or moves the module's datasets and compares whole columns
// read by a helper. TearDown destroys the module first and then requires that the connection's
// default handler logged no errors, so an error raised anywhere in a test, including during
// destruction, fails it.
class VisoesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A database that is not usable stops SetUp here, so no test body runs against a missing
        // connection.
        ASSERT_DB_OK(db);
        // The pointer borrows the connection owned by db, so it is valid only while the fixture
        // lives.
        c = &db.connection();
        // The module shares this connection, so rows inserted through exec are the rows its
        // datasets read.
        m = std::make_unique<TdtmOrvanel>(*c, [] { return 1; });
    }
    void TearDown() override
    {
        // Destroying the module before the check below means errors logged while it tears down are
        // also counted.
        m.reset();
        // The streamed message is built only when the expectation fails, so front() is read only
        // when the error list is not empty.
        EXPECT_TRUE(c->defaultHandler().errors.empty()) << c->defaultHandler().errors.front().fullText().toStdString();
    }
    // The fatal assertion returns only from this helper, so the calling test keeps running after a
    // failed statement. With no values, the statement runs without bound parameters.
    void exec(const QString &sql, const QVariantList &v = {}) { ASSERT_TRUE(c->exec(sql, v)) << sql.toStdString(); }
    // The plan reads `apelido` through the primary key of `tabela`.
    static bool porChave(const QString &plano, const QString &apelido, const QString &tabela)
    {
        // The alias must stand as a whole word right before " INDEX (", and the index list may not
        // cross a closing parenthesis, so a key named in a later clause is not credited to this
        // alias. Example: "N1 INDEX (PK_ORV_PLANOCONTAS)" matches alias N1 and table
        // ORV_PLANOCONTAS, while "N11 INDEX (...)" does not match N1.
        return QRegularExpression(QStringLiteral("\\b%1 INDEX \\([^)]*\\bPK_%2\\b").arg(apelido, tabela)).match(plano).hasMatch();
    }
    static QStringList coluna(DataSet &d, const QString &campo)
    {
        QStringList out;
        // Reads every row from the first and leaves the dataset at its end, so a caller that needs
        // a current row must move it again. A null field comes back as an empty string, which is
        // why unnamed rows are expected as "".
        for (d.first(); !d.eof(); d.next()) out << d[campo].asString();
        return out;
    }
    void conta(int id, const QString &titulo, const QString &tipo, const QString &grupo, const QString &corrente,
               const QString &situacao, const QString &classificacao = "1")
    {
        // Judging by the tests below, tipo 'A' rows fill the analytic lists and 'S' rows the
        // synthetic one, grupo picks the list (A debit, P credit, R revenue, D expense), corrente
        // 'S' marks current accounts and situacao 'I' drops a row from every list.
        exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_CONTACORRENTE, TP_SITUACAO, "
             "CD_CLASSIFICACAO) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {id, titulo, tipo, grupo, corrente, situacao, classificacao});
    }

    // Declared first, so it is destroyed after the module and the borrowed connection pointer.
    TestDatabase db;
    Connection *c = nullptr;
    std::unique_ptr<TdtmOrvanel> m;
};

// Constructing the module points the global at it, and no dataset opens until a test asks.
TEST_F(VisoesTest, NothingOpensAtCreationAndTheGlobalIsSet)
{
    EXPECT_EQ(dtmOrvanel, m.get());
    for (DataSet *d : {&m->tblConfiguracao, &m->tblClientes, &m->tblRecebimentos, &m->tblPagamentos, &m->tblPlanoContas})
        EXPECT_FALSE(d->isActive()) << d->name().toStdString();
    EXPECT_EQ(m->tblRecebimentos.name(), "tblRecebimentos");
    EXPECT_TRUE(m->BaixaParcial.isEmpty());
    EXPECT_TRUE(m->ContextoEdicao.isEmpty());
    EXPECT_TRUE(m->ValorRestante.isZero());
}

// Opening each dataset on empty tables runs its statement against the schema, so a wrong column or
// table fails here, and the streamed name says which dataset failed.
TEST_F(VisoesTest, EveryViewOpensOnTheSchema)
{
    // the retail edition's product links come with that edition's tables
    for (DataSet *d : {&m->tblConfiguracao, &m->tblClientes, &m->tblClientesRecebimentos, &m->tblClientesContatos,
                       &m->tblClientesComerciais, &m->tblClientesBancos, &m->tblClientesCheques, &m->tblClientesRelacoes,
                       &m->tblClientesSpc, &m->tblFornecedores, &m->tblFornecedoresPagamentos,
                       &m->tblFornecedoresContatos, &m->tblFornecedoresComerciais, &m->tblFornecedoresBancos,
                       &m->tblPlanoContas, &m->tblContasDebito, &m->tblContasCredito, &m->tblContasCorrente,
                       &m->tblContasReceitas, &m->tblContasDespesas, &m->tblReceitasSinteticas, &m->tblCentrosCusto,
                       &m->tblCentrosCustoPai, &m->tblContasBancarias, &m->tblContasCaixa, &m->tblRecebimentos,
                       &m->tblPagamentos, &m->tblPagamentosCustos, &m->tblRecebimentosCustos, &m->tblPagamentosCheques,
                       &m->tblContratosClientes, &m->tblContratosFornecedores, &m->tblContratosRecebimentos,
                       &m->tblContratosPagamentos, &m->tblCaixa, &m->tblCaixaPagamentos, &m->tblCaixaRecebimentos,
                       &m->tblCaixaTransferencias, &m->tblBancario, &m->tblBancarioPagamentos,
                       &m->tblBancarioRecebimentos, &m->tblBancarioTransferencias, &m->tblBancarioEmitidos,
                       &m->tblBancarioCompensados, &m->tblCheques, &m->tblChequesPagamentos,
                       &m->tblChequesTransferencias, &m->tblTransferencias, &m->tblRemessas, &m->tblFormasPagamento,
                       &m->tblFormasRecebimento, &m->tblFormasRecebimentoPrazos, &m->tblFormasRecebimentoTaxas,
                       &m->tblTiposDocumentos, &m->tblTiposPagamento, &m->tblTiposRecebimento, &m->tblFinanciamentos,
                       &m->tblIndices, &m->tblIndicesPercentuais, &m->tblPrazosPagamento, &m->tblPrazosRecebimento,
                       &m->tblPrazosPagamentoParc, &m->tblPrazosPagamentoFixo, &m->tblPrazosRecebimentoParc,
                       &m->tblPrazosRecebimentoFixo, &m->tblMensagens, &m->tblAlineas, &m->tblCarteiras,
                       &m->tblPatrimonio, &m->tblPatrimonioHistorico, &m->tblPatrimonioManutencao})
        EXPECT_TRUE(d->open()) << d->name().toStdString();
}

TEST_F(VisoesTest, AClientIsFoundByItsNameWithoutAccents)
{
    // The three names mix case and accents so the search must ignore both.
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (1, 'José da Silva')");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (2, 'JOÃO PEÇANHA')");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (3, 'Maria Josefa')");
    DataSet &cli = m->tblClientes;
    // The condition is built around the named parameter NOME, so the search text reaches the
    // statement only as a bound value.
    cli.setSql("SELECT * FROM ORV_CLIENTES WHERE " + BuscaSemAcento::Contem("TX_NOME", "NOME") + " ORDER BY TX_NOME");
    // Worked cases: "jose" is found inside both "José da Silva" and "Maria Josefa"; "silvã" still
    // finds "Silva", so accents in the search are dropped too. The quote-and-comment text is bound
    // as a value, so it matches no name rather than every row.
    const std::pair<const char *, QStringList> contem[] = {
        {"jose", {"José da Silva", "Maria Josefa"}},
        {"JOSÉ DA", {"José da Silva"}},
        {"pecanha", {"JOÃO PEÇANHA"}},
        {"joao peçanha", {"JOÃO PEÇANHA"}},
        {"silvã", {"José da Silva"}},
        {"pedro", {}},
        {"' OR 1=1 --", {}},
    };
    for (const auto &[busca, nomes] : contem) {
        // Each case closes the list, sets the new value and opens it again, so the statement runs
        // anew with that value.
        cli.close();
        cli.setParam("NOME", QString::fromUtf8(busca));
        ASSERT_TRUE(cli.open());
        EXPECT_EQ(coluna(cli, "TX_NOME"), nomes) << busca;
    }
    // prefix and whole-name forms, with positional parameters
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM ORV_CLIENTES WHERE " + BuscaSemAcento::ComecaCom("TX_NOME"), {"jo"}).toInt(),
              2);
    // ComecaCom with "jo" counts "José da Silva" and "JOÃO PEÇANHA" but not "Maria Josefa", giving
    // 2; Igual needs the whole name and finds client 1 despite the mixed case.
    EXPECT_EQ(c->scalar("SELECT ID_CLIENTE FROM ORV_CLIENTES WHERE " + BuscaSemAcento::Igual("TX_NOME"),
                        {"jose DA silva"}).toInt(), 1);
}

TEST_F(VisoesTest, ChartViewsListTheirAccountsByTitle)
{
    // Nine rows cover the filters: an inactive row (2), synthetic rows (3, 8), a non-current row
    // (4) and one row in each of the groups P, R and D.
    conta(1, "Caixa Geral", "A", "A", "S", "A");
    conta(2, "Banco Antigo", "A", "A", "S", "I");
    conta(3, "Disponível", "S", "A", "S", "A");
    conta(4, "Clientes Diversos", "A", "A", "N", "A");
    conta(5, "Banco do Brasil", "A", "A", "S", "A");
    conta(6, "Fornecedor X", "A", "P", "N", "A");
    conta(7, "Vendas", "A", "R", "N", "A", "3.1");
    conta(8, "Receitas", "S", "R", "N", "A");
    conta(9, "Aluguel", "A", "D", "N", "A", "4.2");
    // Only rows 1 and 5 are analytic, active, current and of group A; they come back ordered by
    // title.
    ASSERT_TRUE(m->tblContasCorrente.open());
    EXPECT_EQ(coluna(m->tblContasCorrente, "TX_TITULO"), QStringList({"Banco do Brasil", "Caixa Geral"}));
    // Row 4 joins the debit list because that list does not require a current account, while rows
    // 2 and 3 stay out.
    ASSERT_TRUE(m->tblContasDebito.open());
    EXPECT_EQ(coluna(m->tblContasDebito, "TX_TITULO"),
              QStringList({"Banco do Brasil", "Caixa Geral", "Clientes Diversos"}));
    ASSERT_TRUE(m->tblContasCredito.open());
    EXPECT_EQ(coluna(m->tblContasCredito, "TX_TITULO"), QStringList({"Fornecedor X"}));
    // The revenue title appends the classification in parentheses, so row 7 reads "Vendas (3.1)".
    ASSERT_TRUE(m->tblContasReceitas.open());
    EXPECT_EQ(coluna(m->tblContasReceitas, "TX_TITULO_RECEITA"), QStringList({"Vendas (3.1)"}));
    ASSERT_TRUE(m->tblContasDespesas.open());
    EXPECT_EQ(coluna(m->tblContasDespesas, "TX_TITULO_DESPESA"), QStringList({"Aluguel (4.2)"}));
    ASSERT_TRUE(m->tblReceitasSinteticas.open());
    EXPECT_EQ(coluna(m->tblReceitasSinteticas, "TX_TITULO"), QStringList({"Receitas"}));
    ASSERT_TRUE(m->tblPlanoContas.open());
    // The full chart is not filtered: all nine rows, including inactive and synthetic ones.
    EXPECT_EQ(m->tblPlanoContas.recordCount(), 9);
}

TEST_F(VisoesTest, AClientsReceivablesAreItsRealTitles)
{
    conta(10, "Ana", "A", "A", "N", "A");
    conta(20, "Bruno", "A", "A", "N", "A");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (1, 'Ana', 10)");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (2, 'Bruno', 20)");
    // Only rows 1, 3 and 4 have type 'R'; rows 2 ('P') and 5 ('S') are on Ana's account but must
    // not show.
    const struct { int id, conta; const char *tipo; int dia; } titulos[] = {
        {1, 10, "R", 20}, {2, 10, "P", 5}, {3, 20, "R", 1}, {4, 10, "R", 3}, {5, 10, "S", 4}};
    for (const auto &t : titulos)
        exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_DEBITO, TP_RECEBIMENTO, DT_VENCIMENTO) "
             "VALUES (?, ?, ?, ?)",
             {t.id, t.conta, QString(t.tipo), QDate(2024, 6, t.dia)});
    ASSERT_TRUE(m->tblClientes.open());
    // The detail follows the current client through its chart account; for Ana (account 10) it
    // lists 4 (day 3) before 1 (day 20), by due date.
    ASSERT_TRUE(m->tblClientesRecebimentos.open());
    EXPECT_EQ(coluna(m->tblClientesRecebimentos, "ID_RECEBIMENTO"), QStringList({"4", "1"}));
    // Moving the master re-reads the detail for Bruno's account 20. The column walk above did not
    // move tblClientes, so next() lands on the second client.
    ASSERT_TRUE(m->tblClientes.next()); // Bruno
    EXPECT_EQ(coluna(m->tblClientesRecebimentos, "ID_RECEBIMENTO"), QStringList({"3"}));

    // the main receivables list keeps the real titles by due date
    ASSERT_TRUE(m->tblRecebimentos.open());
    // All 'R' titles by due date: 3 on day 1, 4 on day 3, 1 on day 20.
    EXPECT_EQ(coluna(m->tblRecebimentos, "ID_RECEBIMENTO"), QStringList({"3", "4", "1"}));
}

TEST_F(VisoesTest, TitlesShowTheNamesOfTheirAccounts)
{
    conta(10, "Ana Souza", "A", "A", "N", "A");
    conta(11, "Caixa", "A", "A", "S", "A");
    conta(12, "Mensalidades", "A", "R", "N", "A");
    conta(13, "Papelaria Central", "A", "P", "N", "A");
    exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO) VALUES (1, 'Boleto')");
    exec("INSERT INTO ORV_TIPOSRECEBIMENTO (ID_TIPORECEBIMENTO, TX_DESCRICAO) VALUES (1, 'Serviços')");
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (1, 'Matriz', 'A')");
    // The receivable points at the client, the current account, the revenue account, the form, the
    // type and the centre, so each name below has one source row.
    exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, ID_CONTA_DEBITO, ID_CONTA_CREDITO, "
         "ID_CONTA_RECEITA, ID_FORMA_CREDITO, ID_TIPORECEBIMENTO, ID_CENTROCUSTO) VALUES (1, 'R', 10, 11, 12, 1, 1, 1)");
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, ID_CONTA_CREDITO, ID_CONTA_DEBITO) "
         "VALUES (1, 'R', 13, 11)");
    // The test opens these lookups before the titles list.
    for (DataSet *d : {&m->tblContasDebito, &m->tblContasCorrente, &m->tblContasReceitas, &m->tblContasCredito,
                       &m->tblFormasRecebimento, &m->tblTiposRecebimento, &m->tblCentrosCusto})
        ASSERT_TRUE(d->open());
    DataSet &r = m->tblRecebimentos;
    ASSERT_TRUE(r.open());
    // The client name comes from the debit side and the current account from the credit side of a
    // receivable.
    EXPECT_EQ(r["TX_CLIENTE"].asString(), "Ana Souza");
    EXPECT_EQ(r["TX_CONTACORRENTE"].asString(), "Caixa");
    EXPECT_EQ(r["TX_CONTA_RECEITA"].asString(), "Mensalidades");
    EXPECT_EQ(r["TX_FORMA_CREDITO"].asString(), "Boleto");
    EXPECT_EQ(r["TX_TIPORECEBIMENTO"].asString(), "Serviços");
    EXPECT_EQ(r["TX_CENTROCUSTO"].asString(), "Matriz");
    // No debit form was stored, so its name stays null instead of borrowing another row's.
    EXPECT_TRUE(r["TX_FORMA_DEBITO"].isNull());
    DataSet &p = m->tblPagamentos;
    ASSERT_TRUE(p.open());
    // On a payable the sides swap: the payee is on the credit side (13) and the current account on
    // the debit side (11).
    EXPECT_EQ(p["TX_FAVORECIDO"].asString(), "Papelaria Central");
    EXPECT_EQ(p["TX_CONTACORRENTE"].asString(), "Caixa");
}

// The cash day's views take the account's chart row and the day; a transfer
// shows on either side of the account.
TEST_F(VisoesTest, CashDayViewsFollowTheAccountAndTheDay)
{
    // Every row below falls on this day or the next, so each cash sheet must pick only its own
    // day.
    const QDate dia(2024, 3, 4);
    // Three current accounts: only 50 belongs to the cash account; 60 and 70 are the other ends of
    // transfers.
    for (int id : {50, 60, 70}) conta(id, QStringLiteral("Conta %1").arg(id), "A", "A", "S", "A");
    exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA) VALUES (1, 'Caixa Loja', 50)");
    // Two sheets of the same cash account on consecutive days.
    exec("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, DT_MOVIMENTO) VALUES (1, 1, ?)", {dia});
    exec("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, DT_MOVIMENTO) VALUES (2, 1, ?)", {dia.addDays(1)});
    // Transfers 1 and 2 have account 50 on opposite sides; transfer 3 (60 to 70) never touches it
    // and must not show.
    exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO, DT_TRANSFERENCIA) "
         "VALUES (1, 50, 60, ?)", {dia});
    exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO, DT_TRANSFERENCIA) "
         "VALUES (2, 60, 50, ?)", {dia});
    exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO, DT_TRANSFERENCIA) "
         "VALUES (3, 60, 70, ?)", {dia});
    // One receipt on each day and a single payment on the second day, all on account 50.
    exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_CREDITO, DT_RECEBIMENTO, VL_RECEBIMENTO) "
         "VALUES (1, 50, ?, 10)", {dia});
    exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_CREDITO, DT_RECEBIMENTO, VL_RECEBIMENTO) "
         "VALUES (2, 50, ?, 20)", {dia.addDays(1)});
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DEBITO, DT_PAGAMENTO, VL_PAGAMENTO) VALUES (1, 50, ?, 5)",
         {dia.addDays(1)});
    ASSERT_TRUE(m->tblContasCaixa.open());
    ASSERT_TRUE(m->tblCaixa.open());
    // The sheet carries the chart row of its cash account, 50, which the detail lists filter on.
    EXPECT_EQ(m->tblCaixa["ID_PLANOCONTA"].asInteger(), 50);
    for (DataSet *d : {&m->tblCaixaTransferencias, &m->tblCaixaRecebimentos, &m->tblCaixaPagamentos})
        ASSERT_TRUE(d->open());
    // the sheets are listed in date order
    EXPECT_EQ(m->tblCaixa["DT_MOVIMENTO"].asDate(), dia);
    // First day: both transfers with account 50 on either side, receipt 1, and no payment because
    // the only payment is dated the next day.
    EXPECT_EQ(coluna(m->tblCaixaTransferencias, "ID_TRANSFERENCIA"), QStringList({"1", "2"}));
    EXPECT_EQ(coluna(m->tblCaixaRecebimentos, "ID_RECEBIMENTO"), QStringList({"1"}));
    EXPECT_EQ(m->tblCaixaPagamentos.recordCount(), 0);
    // Moving to the next sheet re-reads its details: no transfers, receipt 2 and payment 1.
    ASSERT_TRUE(m->tblCaixa.next());
    EXPECT_EQ(m->tblCaixa["DT_MOVIMENTO"].asDate(), dia.addDays(1));
    EXPECT_EQ(m->tblCaixaTransferencias.recordCount(), 0);
    EXPECT_EQ(coluna(m->tblCaixaRecebimentos, "ID_RECEBIMENTO"), QStringList({"2"}));
    EXPECT_EQ(m->tblCaixaPagamentos.recordCount(), 1);
}

// The cost splits, the clients' cheques of a payable and what a cheque paid
// name the accounts and cost centres their rows point at as the chart lists
// of each group would (an active analytic row of the group, else no name),
// and the contracts their clients, read with their own rows: none of the
// chart lists nor the clients' list is read.  A key changed in an edit brings
// its name along; a name another user changed shows when the list is read
// again, and so does a key another user changed when one row is read again.
TEST_F(VisoesTest, ListsNameTheirAccountsWithTheirOwnRows)
{
    // The expected empty names come from these rows: 12 is inactive, 17 is synthetic, and 10, 15
    // and 16 sit in groups other than the one a given column names from.
    conta(10, "Ana Souza", "A", "A", "N", "A");
    conta(11, "Banco Itau", "A", "A", "S", "A");
    conta(12, "Cliente Inativo", "A", "A", "N", "I");
    conta(13, "Papelaria Central", "A", "P", "N", "A");
    conta(15, "Material", "A", "D", "N", "A");
    conta(16, "Mensalidades", "A", "R", "N", "A");
    conta(17, "Bancos", "S", "A", "S", "A");
    conta(14, "Grafica", "A", "P", "N", "A");
    conta(18, "Limpeza", "A", "D", "N", "A");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (1, 'Ana Souza')");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (2, 'Bruno Lima')");
    // a contract of client 1, another of no client yet
    exec("INSERT INTO ORV_CONTRATOS_CLIENTES (ID_CONTRATO, CD_CONTRATO, ID_CLIENTE) VALUES (1, 'C-1', 1)");
    // Contract 2 has no client, so its name is expected empty.
    exec("INSERT INTO ORV_CONTRATOS_CLIENTES (ID_CONTRATO, CD_CONTRATO) VALUES (2, 'C-2')");
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (1, 'Matriz', 'A')");
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (2, 'Antiga', 'I')");
    exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA) VALUES (1, 'Itau', 11)");
    // Cheque 7 on bank account 1 is the only cheque, so the cheque lists below all describe it.
    exec("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, CD_CHEQUE) VALUES (7, 1, '000007')");
    // a payable paid by cheque 7 to a supplier, another to a client's chart row
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, ID_CONTA_CREDITO, ID_CHEQUE, DT_VENCIMENTO) "
         "VALUES (1, 'R', 13, 7, DATE '2026-03-01')");
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, ID_CONTA_CREDITO, ID_CHEQUE, DT_VENCIMENTO) "
         "VALUES (2, 'R', 10, 7, DATE '2026-03-02')");
    // clients' cheques that paid payable 1: an active client, an inactive one
    exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, ID_CONTA_DEBITO, ID_PAGAMENTO, DT_VENCIMENTO) "
         "VALUES (1, 'R', 10, 1, DATE '2026-03-01')");
    // The second cheque came from client account 12, which is inactive, so its name is expected
    // empty.
    exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, ID_CONTA_DEBITO, ID_PAGAMENTO, DT_VENCIMENTO) "
         "VALUES (2, 'R', 12, 1, DATE '2026-03-02')");
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO) VALUES (1, 1, 15, 1)");
    // Payable cost row 2 points at a revenue account (16) and an inactive centre (2), so both
    // names are expected empty.
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO) VALUES (2, 1, 16, 2)");
    exec("INSERT INTO ORV_RECEBIMENTOS_CUSTOS (ID_CUSTO, ID_RECEBIMENTO, ID_CONTA_RECEITA, ID_CENTROCUSTO) "
         "VALUES (1, 1, 16, 1)");
    // Receivable cost row 2 points at an expense account (15), which is outside the revenue list's
    // group.
    exec("INSERT INTO ORV_RECEBIMENTOS_CUSTOS (ID_CUSTO, ID_RECEBIMENTO, ID_CONTA_RECEITA, ID_CENTROCUSTO) "
         "VALUES (2, 1, 15, 2)");
    exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, ID_CONTA_CREDITO, ID_CHEQUE) VALUES (1, 11, 7)");
    // Transfer 2 goes to synthetic account 17, so it has no name.
    exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, ID_CONTA_CREDITO, ID_CHEQUE) VALUES (2, 17, 7)");
    // the masters on payable 1, receivable 1 and cheque 7
    for (DataSet *d : {&m->tblPagamentos, &m->tblRecebimentos, &m->tblContasBancarias}) ASSERT_TRUE(d->open());
    // The cost and cheque lists below are read for payable 1 and receivable 1, so their rows are
    // located first.
    ASSERT_TRUE(m->tblPagamentos.locate("ID_PAGAMENTO", 1));
    ASSERT_TRUE(m->tblRecebimentos.locate("ID_RECEBIMENTO", 1));
    ASSERT_TRUE(m->tblCheques.open());
    // Each case pairs a list with one name column and the expected names in the list's row order.
    const struct {
        DataSet *lista;
        const char *nome;
        QStringList mostrados;
    } casos[] = {
        {&m->tblPagamentosCustos, "TX_CONTA_DESPESA", {"Material", ""}},
        {&m->tblPagamentosCustos, "TX_CENTROCUSTO", {"Matriz", ""}},
        {&m->tblRecebimentosCustos, "TX_CONTA_RECEITA", {"Mensalidades", ""}},
        {&m->tblRecebimentosCustos, "TX_CENTROCUSTO", {"Matriz", ""}},
        {&m->tblPagamentosCheques, "TX_CLIENTE", {"Ana Souza", ""}},
        {&m->tblChequesPagamentos, "TX_FAVORECIDO", {"Papelaria Central", ""}},
        {&m->tblChequesTransferencias, "TX_CONTA_CREDITO", {"Banco Itau", ""}},
        {&m->tblContratosClientes, "TX_CLIENTE", {"Ana Souza", ""}},
    };
    for (const auto &k : casos) {
        // The trace names the list and column in any failure inside the loop.
        SCOPED_TRACE(k.lista->name().toStdString() + " " + k.nome);
        ASSERT_TRUE(k.lista->open());
        EXPECT_EQ(coluna(*k.lista, k.nome), k.mostrados);
    }
    for (DataSet *d : {&m->tblContasDebito, &m->tblContasCredito, &m->tblContasCorrente, &m->tblContasDespesas,
                       &m->tblContasReceitas, &m->tblCentrosCusto, &m->tblClientes})
        EXPECT_FALSE(d->isActive()) << d->name().toStdString();

    // a key set in an edit brings its name; the row is written as before
    DataSet &custos = m->tblPagamentosCustos;
    ASSERT_TRUE(custos.locate("ID_CUSTO", 2));
    ASSERT_TRUE(custos.edit());
    // Setting a key during the edit fills its name at once: 15 is an expense account, so
    // "Material" appears.
    custos["ID_CONTA_DESPESA"].setValue(15);
    custos["ID_CENTROCUSTO"].setValue(1);
    EXPECT_EQ(custos["TX_CONTA_DESPESA"].asString(), "Material");
    EXPECT_EQ(custos["TX_CENTROCUSTO"].asString(), "Matriz");
    // Centre 2 is inactive, so its name clears rather than keeping "Matriz".
    custos["ID_CENTROCUSTO"].setValue(2);
    EXPECT_TRUE(custos["TX_CENTROCUSTO"].isNull());
    custos["ID_CENTROCUSTO"].clear();
    EXPECT_TRUE(custos["TX_CENTROCUSTO"].isNull());
    ASSERT_TRUE(custos.post());
    // Only the keys set last reach the table: account 15 and a null centre.
    EXPECT_EQ(c->scalar("SELECT ID_CONTA_DESPESA FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_CUSTO = 2").toInt(), 15);
    EXPECT_TRUE(c->scalar("SELECT ID_CENTROCUSTO FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_CUSTO = 2").isNull());
    DataSet &transferencias = m->tblChequesTransferencias;
    // A new row also names its key as soon as it is set; cancel drops the row so the list keeps
    // its two transfers.
    ASSERT_TRUE(transferencias.append());
    transferencias["ID_CONTA_CREDITO"].setValue(11);
    EXPECT_EQ(transferencias["TX_CONTA_CREDITO"].asString(), "Banco Itau");
    transferencias.cancel();
    DataSet &contratos = m->tblContratosClientes;
    ASSERT_TRUE(contratos.locate("ID_CONTRATO", 2));
    ASSERT_TRUE(contratos.edit());
    contratos["ID_CLIENTE"].setValue(2);
    // Contract 2 had no client and now names client 2, and post stores the key.
    EXPECT_EQ(contratos["TX_CLIENTE"].asString(), "Bruno Lima");
    ASSERT_TRUE(contratos.post());
    EXPECT_EQ(c->scalar("SELECT ID_CLIENTE FROM ORV_CONTRATOS_CLIENTES WHERE ID_CONTRATO = 2").toInt(), 2);

    // another user renames the supplier: the list read again shows it
    std::unique_ptr<Connection> outro = db.openAnother();
    // A second connection stands for another user; it is checked before its first use.
    ASSERT_TRUE(outro && outro->isOpen());
    ASSERT_TRUE(outro->exec("UPDATE ORV_PLANOCONTAS SET TX_TITULO = 'Papelaria Nova' WHERE ID_PLANOCONTA = 13"));
    // Re-reading the whole list picks up the renamed payee, while the second row stays unnamed.
    ASSERT_TRUE(m->tblChequesPagamentos.refresh());
    EXPECT_EQ(coluna(m->tblChequesPagamentos, "TX_FAVORECIDO"), QStringList({"Papelaria Nova", ""}));

    // another user points a row at another account, client or centre and
    // renames it: the row read again alone names what it now points at (no
    // name when that is outside the list's group)
    const struct {
        DataSet *lista;
        const char *chave;
        int linha;
        const char *mudanca, *renomeia, *nome, *esperado;
    } relidas[] = {
        {&m->tblPagamentosCustos, "ID_CUSTO", 1, "UPDATE ORV_PAGAMENTOS_CUSTOS SET ID_CONTA_DESPESA = 18 WHERE ID_CUSTO = 1",
         "UPDATE ORV_PLANOCONTAS SET TX_TITULO = 'Limpeza e Copa' WHERE ID_PLANOCONTA = 18", "TX_CONTA_DESPESA",
         "Limpeza e Copa"},
        {&m->tblRecebimentosCustos, "ID_CUSTO", 2, "UPDATE ORV_RECEBIMENTOS_CUSTOS SET ID_CENTROCUSTO = 1 WHERE ID_CUSTO = 2",
         "UPDATE ORV_CENTROSCUSTO SET TX_TITULO = 'Matriz Sul' WHERE ID_CENTROCUSTO = 1", "TX_CENTROCUSTO", "Matriz Sul"},
        {&m->tblPagamentosCheques, "ID_RECEBIMENTO", 1,
         "UPDATE ORV_RECEBIMENTOS SET ID_CONTA_DEBITO = 12 WHERE ID_RECEBIMENTO = 1",
         "UPDATE ORV_PLANOCONTAS SET TX_TITULO = 'Cliente Antigo' WHERE ID_PLANOCONTA = 12", "TX_CLIENTE", ""},
        {&m->tblChequesPagamentos, "ID_PAGAMENTO", 1, "UPDATE ORV_PAGAMENTOS SET ID_CONTA_CREDITO = 14 WHERE ID_PAGAMENTO = 1",
         "UPDATE ORV_PLANOCONTAS SET TX_TITULO = 'Grafica Nova' WHERE ID_PLANOCONTA = 14", "TX_FAVORECIDO",
         "Grafica Nova"},
        {&m->tblChequesTransferencias, "ID_TRANSFERENCIA", 1,
         "UPDATE ORV_TRANSFERENCIAS SET ID_CONTA_CREDITO = 17 WHERE ID_TRANSFERENCIA = 1",
         "UPDATE ORV_PLANOCONTAS SET TX_TITULO = 'Bancos e Caixas' WHERE ID_PLANOCONTA = 17", "TX_CONTA_CREDITO", ""},
        {&m->tblContratosClientes, "ID_CONTRATO", 1, "UPDATE ORV_CONTRATOS_CLIENTES SET ID_CLIENTE = 2 WHERE ID_CONTRATO = 1",
         "UPDATE ORV_CLIENTES SET TX_NOME = 'Bruno Lima Filho' WHERE ID_CLIENTE = 2", "TX_CLIENTE", "Bruno Lima Filho"},
    };
    // Both updates run before the row is read again, so the expected name proves the new key was
    // followed and the new name read.
    for (const auto &k : relidas) {
        SCOPED_TRACE(k.lista->name().toStdString() + " " + k.nome);
        ASSERT_TRUE(k.lista->locate(k.chave, k.linha));
        ASSERT_TRUE(outro->exec(k.mudanca));
        ASSERT_TRUE(outro->exec(k.renomeia));
        // Only the current row is read again; the key check below confirms the list stayed on the
        // same row. Example: receivable 1 moves to account 12, which is inactive, so even after
        // the rename its name is empty.
        ASSERT_TRUE(k.lista->refreshRecord());
        EXPECT_EQ(k.lista->fieldByName(k.nome).asString(), k.esperado);
        EXPECT_EQ((*k.lista)[k.chave].asInteger(), k.linha);
    }
}

// The names are joined through the named row's primary key, in the list and
// in the statement that reads one row of it again, which also finds its row
// by the list's own key: no name and no row read again walks a table.
TEST_F(VisoesTest, NamesAreJoinedThroughTheNamedRowsKey)
{
    // N1, N2 and so on are the aliases of the named tables in the order listed here, and T is the
    // alias of the table the list writes.
    const struct {
        DataSet *lista;
        QStringList nomeados; // the tables of the names, in the list's order
    } casos[] = {
        {&m->tblPagamentosCustos, {"ORV_PLANOCONTAS", "ORV_CENTROSCUSTO"}},
        {&m->tblRecebimentosCustos, {"ORV_PLANOCONTAS", "ORV_CENTROSCUSTO"}},
        {&m->tblPagamentosCheques, {"ORV_PLANOCONTAS"}},
        {&m->tblChequesPagamentos, {"ORV_PLANOCONTAS"}},
        {&m->tblChequesTransferencias, {"ORV_PLANOCONTAS"}},
        {&m->tblContratosClientes, {"ORV_CLIENTES"}},
        {&m->tblCaixaPagamentos, {"ORV_PLANOCONTAS", "ORV_PLANOCONTAS"}},
        {&m->tblBancarioPagamentos, {"ORV_PLANOCONTAS", "ORV_PLANOCONTAS", "ORV_CHEQUES"}},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.lista->name().toStdString());
        const QString tabela = k.lista->updateTable();
        // The one-row statement is derived from the list's statement, its written table and its
        // key fields; an empty result means none could be derived.
        const QString umaLinha = SingleRow::sql(k.lista->sql(), tabela, k.lista->keyFields());
        ASSERT_FALSE(umaLinha.isEmpty()) << k.lista->sql().toStdString();
        // Both the full list and its one-row form must read every named table through that table's
        // primary key.
        for (const QString &sql : {k.lista->sql(), umaLinha}) {
            QString erro;
            // The error text is kept so a statement that cannot be planned reports why.
            const QString plano = Plano::de(*c, sql, false, &erro);
            ASSERT_FALSE(plano.isEmpty()) << erro.toStdString();
            for (int i = 0; i < k.nomeados.size(); ++i)
                EXPECT_TRUE(porChave(plano, QStringLiteral("N%1").arg(i + 1), k.nomeados[i])) << plano.toStdString();
        }
        // Only the one-row form is checked for NATURAL: it must find its own row by key, while the
        // full list may read its whole table.
        const QString plano = Plano::de(*c, umaLinha);
        EXPECT_TRUE(porChave(plano, QStringLiteral("T"), tabela)) << plano.toStdString();
        EXPECT_FALSE(plano.contains(QLatin1String("NATURAL"))) << plano.toStdString();
    }
    // the cheque's payables picker
    const QString plano = Plano::de(*c, TdtmOrvanel::PagamentosComFavorecido() + " WHERE T.ID_CONTA_CREDITO = :ID");
    EXPECT_TRUE(porChave(plano, QStringLiteral("N1"), QStringLiteral("ORV_PLANOCONTAS"))) << plano.toStdString();
    EXPECT_FALSE(plano.contains(QLatin1String("NATURAL"))) << plano.toStdString();
}

TEST_F(VisoesTest, CostCentresOpenTheirParentChoices)
{
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, CD_CLASSIFICACAO, TP_SITUACAO) VALUES (1, 'Matriz', '1', 'A')");
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, CD_CLASSIFICACAO, TP_SITUACAO) VALUES (2, 'Filial', '2', 'A')");
    // Centre 3 is inactive, so it must stay out of the main list but may still be offered as a
    // parent.
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, CD_CLASSIFICACAO, TP_SITUACAO) VALUES (3, 'Antiga', '3', 'I')");
    ASSERT_TRUE(m->tblCentrosCusto.open());
    // Only active centres, and not in title order, since "Filial" would sort before "Matriz".
    EXPECT_EQ(coluna(m->tblCentrosCusto, "TX_TITULO"), QStringList({"Matriz", "Filial"}));
    // Opening the centres also opened the parent choices.
    ASSERT_TRUE(m->tblCentrosCustoPai.isActive());
    // The column walk left the list at its end, so it is moved back to Matriz before reading its
    // choices.
    m->tblCentrosCusto.first();
    // Matriz may take any other centre as parent, inactive ones included, but never itself.
    EXPECT_EQ(coluna(m->tblCentrosCustoPai, "TX_TITULO"), QStringList({"Filial", "Antiga"}));
    // a new centre (its key drawn past the existing ones) may take any other as its parent
    exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('ORV_CENTROSCUSTO', 3)");
    ASSERT_TRUE(m->tblCentrosCusto.append());
    // A new row is none of the three existing centres, so all three are offered.
    EXPECT_EQ(m->tblCentrosCustoPai.recordCount(), 3);
    m->tblCentrosCusto.cancel();
}

TEST_F(VisoesTest, RegistriesAreOrderedByTheirChoices)
{
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, TX_FANTASIA, CD_CLIENTE) VALUES (1, 'Ana', 'Zeta', '00002')");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, TX_FANTASIA, CD_CLIENTE) VALUES (2, 'Bia', 'Alfa', '00001')");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, TX_FANTASIA, CD_CLIENTE) VALUES (3, 'Caio', 'Meio', '00003')");
    DataSet &cli = m->tblClientes;
    ASSERT_TRUE(cli.open());
    // The default order is by name.
    EXPECT_EQ(coluna(cli, "TX_NOME"), QStringList({"Ana", "Bia", "Caio"}));
    ASSERT_TRUE(cli.locate("ID_CLIENTE", 3));
    // The column name is accepted in lower case, and the current client stays current after the
    // reorder: by trade name, Alfa (Bia), Meio (Caio), Zeta (Ana).
    EXPECT_TRUE(m->OrdenarClientes("tx_fantasia"));
    EXPECT_EQ(cli["ID_CLIENTE"].asInteger(), 3); // still on the same client
    EXPECT_EQ(coluna(cli, "TX_NOME"), QStringList({"Bia", "Caio", "Ana"}));
    // With true the order is reversed: codes 00003, 00002, 00001 give Caio, Ana, Bia.
    EXPECT_TRUE(m->OrdenarClientes("CD_CLIENTE", true));
    EXPECT_EQ(coluna(cli, "TX_NOME"), QStringList({"Caio", "Ana", "Bia"}));
    // Text that is not a plain column name is refused and false is returned.
    EXPECT_FALSE(m->OrdenarClientes("TX_NOME; DROP TABLE ORV_CLIENTES"));
    EXPECT_FALSE(m->OrdenarFornecedores("TX_PAI_NOME"));
    EXPECT_TRUE(m->OrdenarFornecedores("CD_FORNECEDOR"));
    // The chosen column ends the statement as written.
    EXPECT_TRUE(m->tblFornecedores.sql().endsWith("ORDER BY CD_FORNECEDOR"));
}

TEST_F(VisoesTest, RatesAreShownAsTheyAreKept)
{
    // The stored values are the ones shown: 0.0333 is displayed as 0,0333%, not multiplied by 100.
    exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, PR_JUROS, PR_MULTA, PR_DESCONTO_DIA) VALUES (1, 0.0333, 2, 0.5)");
    exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, PR_BOLETO_JUROS, PR_BOLETO_MULTA) "
         "VALUES (1, 'R', 0.03, 2.5)");
    ASSERT_TRUE(m->tblConfiguracao.open());
    // Each rate has its own number of decimals with a comma separator: four for interest, one for
    // the fine, three for the daily discount.
    EXPECT_EQ(m->tblConfiguracao["PR_JUROS"].displayText(), "0,0333%");
    EXPECT_EQ(m->tblConfiguracao["PR_MULTA"].displayText(), "2,0%");
    EXPECT_EQ(m->tblConfiguracao["PR_DESCONTO_DIA"].displayText(), "0,500%");
    ASSERT_TRUE(m->tblRecebimentos.open());
    EXPECT_EQ(m->tblRecebimentos["PR_BOLETO_JUROS"].displayText(), "0,0300%");
    EXPECT_EQ(m->tblRecebimentos["PR_BOLETO_MULTA"].displayText(), "2,5%");
}

TEST_F(VisoesTest, ClientsLookUpTheClassificationsOfAnotherModule)
{
    // These datasets belong to the test, not the module, and stand for another module's tables.
    DataSet segmentos(c), atividades(c);
    exec("CREATE TABLE T_SEGMENTOS (ID_SEGMENTO INTEGER NOT NULL PRIMARY KEY, TX_DESCRICAO VARCHAR(60))");
    exec("CREATE TABLE T_ATIVIDADES (ID_ATIVIDADE INTEGER NOT NULL PRIMARY KEY, TX_DESCRICAO VARCHAR(60))");
    // The descriptions here differ from the client's own code tables below, so the expected text
    // shows which source named the row.
    exec("INSERT INTO T_SEGMENTOS VALUES (4, 'Varejo')");
    exec("INSERT INTO T_ATIVIDADES VALUES (9, 'Padaria')");
    // the client's own code tables, which its columns point at
    exec("INSERT INTO CRM_SEGMENTOS (ID_SEGMENTO, TX_DESCRICAO) VALUES (4, 'Segmento')");
    exec("INSERT INTO CRM_ATIVIDADES (ID_ATIVIDADE, TX_DESCRICAO) VALUES (9, 'Atividade')");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_SEGMENTO, ID_ATIVIDADE) VALUES (1, 'Ana', 4, 9)");
    segmentos.setSql("SELECT * FROM T_SEGMENTOS");
    atividades.setSql("SELECT * FROM T_ATIVIDADES");
    ASSERT_TRUE(segmentos.open());
    ASSERT_TRUE(atividades.open());
    // The link is made before the clients open, and the names come from the linked datasets:
    // "Varejo" and "Padaria", not the code tables' "Segmento" and "Atividade".
    m->LigarClassificacoesClientes(segmentos, atividades);
    ASSERT_TRUE(m->tblClientes.open());
    EXPECT_EQ(m->tblClientes["TX_SEGMENTO"].asString(), "Varejo");
    EXPECT_EQ(m->tblClientes["TX_ATIVIDADE"].asString(), "Padaria");
    // The clients list is closed before the linked local datasets go out of scope at the end of
    // the test.
    m->tblClientes.close();
}
