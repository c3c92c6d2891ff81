// The chart of accounts and its owners (clients, suppliers, bank and cash
// accounts), cost centres, and children added to an owner being inserted.
#include "OrvanelTeste.h"
#include "db/Query.h"

namespace {
// The fixed moment the module takes as now; clients' registration dates take its day at midnight,
// suppliers' the whole moment.
const QDateTime AgoraPlano(QDate(2024, 5, 10), QTime(9, 15, 0));
}

class PlanoContasTest : public OrvanelTeste {
protected:
    // The 5 passed with it is what the tests expect back as ID_USUARIO on the rows the module
    // writes.
    PlanoContasTest() : OrvanelTeste(AgoraPlano, 5) {}
    void AntesDoModulo() override
    {
        // The roots of the chart: asset 1, liability 2, revenue 3, expense 4, and the parents of
        // client, supplier, bank and cash rows, which the owner tests expect as the classification
        // of each row they make.
        exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_ATIVO, CD_CONTA_PASSIVO, CD_CONTA_RECEITAS, "
             "CD_CONTA_DESPESAS, CD_CONTA_CLIENTES, CD_CONTA_FORNECEDORES, CD_CONTA_CONTASBANCARIAS, CD_CONTA_CONTASCAIXA) "
             "VALUES (1, '1', '2', '3', '4', '1.1.03', '2.1.01', '1.1.02', '1.1.01')");
    }
    int contas() { return scalar("SELECT COUNT(*) FROM ORV_PLANOCONTAS").toInt(); }
    // Reads the given columns of one chart row in column order; an empty list means no row has
    // that key, which the supplier test uses to show a row was deleted.
    QVariantList conta(const QVariant &id, const QString &colunas)
    {
        Query q(*c);
        EXPECT_TRUE(q.exec("SELECT " + colunas + " FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = " + id.toString()));
        QVariantList out;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i) out << q.value(i);
        return out;
    }

    // A client saved the way its registry saves it.
    int novoCliente(const QString &nome)
    {
        DataSet &cli = m->tblClientes;
        if (!cli.isActive()) {
            EXPECT_TRUE(cli.open());
        }
        EXPECT_TRUE(cli.append());
        cli["TX_NOME"].setAsString(nome);
        EXPECT_TRUE(cli.post());
        return cli["ID_CLIENTE"].asInteger();
    }
    // A chart row saved the way the chart window saves it.
    QVariant novaConta(const QString &classificacao, const QString &titulo, const QString &tipo = "A")
    {
        DataSet &pc = m->tblPlanoContas;
        if (!pc.isActive()) {
            EXPECT_TRUE(pc.open());
        }
        EXPECT_TRUE(pc.append());
        pc["CD_CLASSIFICACAO"].setAsString(classificacao);
        pc["TX_TITULO"].setAsString(titulo);
        pc["TP_CONTA"].setAsString(tipo);
        const QVariant id = pc["ID_PLANOCONTA"].value();
        EXPECT_TRUE(pc.post());
        return id;
    }
};

TEST_F(PlanoContasTest, AClientSavedFromItsRegistryKeepsOneChartRowInStep)
{
    // Context "C" is the one in which a client post makes and keeps its chart row; an empty
    // context or "P" makes none, as a later test shows.
    m->ContextoEdicao = "C";
    const int id = novoCliente("ACME LTDA");
    ASSERT_EQ(contas(), 1);
    const QVariant idConta = m->tblClientes["ID_PLANOCONTA"].value();
    EXPECT_EQ(scalar("SELECT ID_PLANOCONTA FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {id}), idConta);
    // The row goes under the clients' root 1.1.03 with the client's name as title and carries user
    // 5 from the fixture.
    EXPECT_EQ(conta(idConta, "CD_CLASSIFICACAO, TP_CONTA, TX_TITULO, TP_CONTACORRENTE, TP_ORIGEM, TP_ACESSO, TP_GRUPO, "
                             "TP_SITUACAO, TP_CUSTO, ID_USUARIO"),
              QVariantList({"1.1.03", "A", "ACME LTDA", "N", "D", "S", "A", "A", "D", 5}));
    EXPECT_EQ(m->tblClientes["CD_CLIENTE"].asString(), "00001");

    // renamed, blocked, inactive: the same row follows
    const struct { const char *nome, *situacao, *situacaoConta; } casos[] = {
        {"ACME S.A.", "A", "A"}, {"ACME S.A.", "B", "A"}, {"ACME S.A.", "I", "I"}, {"ACME", "A", "A"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.situacao);
        ASSERT_TRUE(m->tblClientes.edit());
        m->tblClientes["TX_NOME"].setAsString(k.nome);
        m->tblClientes["TP_SITUACAO"].setAsString(k.situacao);
        ASSERT_TRUE(m->tblClientes.post());
        EXPECT_EQ(contas(), 1);
        EXPECT_EQ(conta(idConta, "TX_TITULO, TP_SITUACAO"), QVariantList({k.nome, k.situacaoConta}));
    }

    // a window that left the chart showing revenue accounts only does not
    // stop the rename
    m->tblPlanoContas.close();
    // The chart dataset now holds only revenue rows, so the client's row is not in it and the
    // rename below must still reach the database.
    m->tblPlanoContas.setSql("SELECT * FROM ORV_PLANOCONTAS WHERE TP_GRUPO = 'R'");
    ASSERT_TRUE(m->tblPlanoContas.open());
    ASSERT_TRUE(m->tblClientes.edit());
    m->tblClientes["TX_NOME"].setAsString("ACME COMERCIO");
    ASSERT_TRUE(m->tblClientes.post());
    EXPECT_EQ(conta(idConta, "TX_TITULO"), QVariantList({"ACME COMERCIO"}));
}

// The client's own write refused after its chart row was made: posting again
// uses that row, it does not make a second one.
TEST_F(PlanoContasTest, ARefusedClientPostedAgainKeepsItsOneChartRow)
{
    // The check makes the database refuse the client's own write for this name.
    exec("ALTER TABLE ORV_CLIENTES ADD CONSTRAINT CK_NOME_TESTE CHECK (TX_NOME <> 'RECUSADO')");
    m->ContextoEdicao = "C";
    DataSet &cli = m->tblClientes;
    ASSERT_TRUE(cli.open());
    ASSERT_TRUE(cli.append());
    cli["TX_NOME"].setAsString("RECUSADO");
    EXPECT_FALSE(cli.post());
    // Exactly one error is recorded; it is cleared so nothing from this expected refusal stays in
    // the connection's list.
    ASSERT_EQ(c->defaultHandler().errors.size(), 1u);
    c->defaultHandler().errors.clear();
    // The refused post leaves the row in insert, so correcting the name and posting again is the
    // retry, and it must find the row already made.
    EXPECT_EQ(cli.state(), DataSetState::Insert);
    cli["TX_NOME"].setAsString("ACEITO");
    ASSERT_TRUE(cli.post());
    EXPECT_EQ(contas(), 1);
    EXPECT_EQ(conta(cli["ID_PLANOCONTA"].value(), "TX_TITULO"), QVariantList({"ACEITO"}));
    // a new client after it still gets its own row
    novoCliente("OUTRO");
    EXPECT_EQ(contas(), 2);
}

TEST_F(PlanoContasTest, WithoutAnOwnerWindowAClientGetsNoChartRow)
{
    const int id = novoCliente("Sem Conta");
    EXPECT_EQ(contas(), 0);
    EXPECT_TRUE(scalar("SELECT ID_PLANOCONTA FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {id}).isNull());
    // the chart window's context does not make one either
    m->ContextoEdicao = "P";
    novoCliente("Outro");
    EXPECT_EQ(contas(), 0);
}

TEST_F(PlanoContasTest, ClientDefaultsAndAddressCopies)
{
    DataSet &cli = m->tblClientes;
    ASSERT_TRUE(cli.open());
    ASSERT_TRUE(cli.append());
    EXPECT_GT(cli["ID_CLIENTE"].asInteger(), 0);
    EXPECT_EQ(cli["TP_CADASTRO"].asString(), "O");
    EXPECT_EQ(cli["TP_SITUACAO"].asString(), "A");
    EXPECT_EQ(cli["TP_TABELA"].asString(), "A");
    // The registration date is the fixed day at midnight, while suppliers take the full moment.
    EXPECT_EQ(cli["DT_CADASTRO"].asDateTime(), QDateTime(AgoraPlano.date(), QTime(0, 0)));
    EXPECT_EQ(cli["TP_COB_PRINCIPAL"].asString(), "S");
    EXPECT_EQ(cli["TP_ENT_PRINCIPAL"].asString(), "S");

    cli["TX_NOME"].setAsString("Ana");
    cli["TX_ENDERECO"].setAsString("Rua A");
    cli["NR_NUMERO"].setAsInteger(10);
    cli["TX_COMPLEMENTO"].setAsString("Sala 2");
    cli["TX_BAIRRO"].setAsString("Centro");
    cli["TX_CIDADE"].setAsString("Vitória");
    cli["TX_ESTADO"].setAsString("ES");
    cli["TX_CEP"].setAsString("29000-000");
    // With TP_ENT_PRINCIPAL at "N" the delivery address is not taken from the main one, while the
    // billing address, left at "S", copies every part of it.
    cli["TP_ENT_PRINCIPAL"].setAsString("N");
    cli["TX_ENT_ENDERECO"].setAsString("Depósito");
    ASSERT_TRUE(cli.post());
    Query q(*c);
    ASSERT_TRUE(q.exec("SELECT TX_COB_ENDERECO, NR_COB_NUMERO, TX_COB_COMPLEMENTO, TX_COB_BAIRRO, TX_COB_CIDADE, "
                       "TX_COB_ESTADO, TX_COB_CEP, TX_ENT_ENDERECO, NR_ENT_NUMERO FROM ORV_CLIENTES"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Rua A");
    EXPECT_EQ(q.value(1).toInt(), 10);
    EXPECT_EQ(q.value(2).toString(), "Sala 2");
    EXPECT_EQ(q.value(3).toString(), "Centro");
    EXPECT_EQ(q.value(4).toString(), "Vitória");
    EXPECT_EQ(q.value(5).toString(), "ES");
    EXPECT_EQ(q.value(6).toString(), "29000-000");
    EXPECT_EQ(q.value(7).toString(), "Depósito"); // delivery kept its own address
    EXPECT_TRUE(q.value(8).isNull());
}

// An analytic row saved in the chart window under an owner's root makes or
// renames that owner; other rows make none.
TEST_F(PlanoContasTest, TheChartWindowMakesAndRenamesOwners)
{
    m->ContextoEdicao = "P";
    // the clients' dataset is closed: the push opens it
    const QVariant idConta = novaConta("1.1.03.001", "BETA COMERCIO");
    Query q(*c);
    ASSERT_TRUE(q.exec("SELECT ID_CLIENTE, TX_NOME, CD_CLIENTE, TP_SITUACAO, ID_PLANOCONTA FROM ORV_CLIENTES"));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toString(), "BETA COMERCIO");
    // 00001 is the first client code, as for the client saved from its registry.
    EXPECT_EQ(q.value(2).toString(), "00001");
    EXPECT_EQ(q.value(3).toString(), "A");
    EXPECT_EQ(q.value(4), idConta);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(contas(), 1);

    // renamed and made inactive in the chart: the same client follows, also
    // when the clients' list shows a selection without it
    DataSet &pc = m->tblPlanoContas;
    ASSERT_TRUE(pc.locate("ID_PLANOCONTA", idConta));
    ASSERT_TRUE(pc.edit());
    pc["TX_TITULO"].setAsString("BETA LTDA");
    ASSERT_TRUE(pc.post());
    EXPECT_EQ(scalar("SELECT TX_NOME FROM ORV_CLIENTES WHERE ID_PLANOCONTA = ?", {idConta}).toString(), "BETA LTDA");
    m->tblClientes.close();
    // A selection with no rows: the client is no longer in the clients' dataset, and the chart
    // change below must still reach it in the database.
    m->tblClientes.setSql("SELECT * FROM ORV_CLIENTES WHERE 1 = 0");
    ASSERT_TRUE(m->tblClientes.open());
    ASSERT_TRUE(pc.locate("ID_PLANOCONTA", idConta));
    ASSERT_TRUE(pc.edit());
    pc["TX_TITULO"].setAsString("BETA S.A.");
    pc["TP_SITUACAO"].setAsString("I");
    ASSERT_TRUE(pc.post());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_CLIENTES").toInt(), 1);
    EXPECT_EQ(scalar("SELECT TX_NOME || TP_SITUACAO FROM ORV_CLIENTES").toString(), "BETA S.A.I");

    // expenses, a synthetic row under the clients' root, no context: no owner
    novaConta("4.1", "Aluguel");
    // Type "S" makes a synthetic row, which owns nothing even under the clients' root.
    novaConta("1.1.03", "Clientes", "S");
    m->ContextoEdicao.clear();
    novaConta("1.1.03.002", "Sem Dono");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_CLIENTES").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_FORNECEDORES").toInt(), 0);
}

TEST_F(PlanoContasTest, BankAccountsAreCurrentAccountsKeptInStepBothWays)
{
    m->ContextoEdicao = "C";
    DataSet &cb = m->tblContasBancarias;
    ASSERT_TRUE(cb.open());
    ASSERT_TRUE(cb.append());
    EXPECT_EQ(cb["TP_SITUACAO"].asString(), "A");
    EXPECT_EQ(cb["CD_DOCUMENTO"].asString(), "00000");
    EXPECT_EQ(cb["TP_IMPRESSAO_CHEQUES"].asString(), "W");
    EXPECT_EQ(cb["TP_DOCUMENTO"].asString(), "M");
    cb["TX_DESCRICAO"].setAsString("Banco do Brasil");
    ASSERT_TRUE(cb.post());
    const QVariant idConta = cb["ID_PLANOCONTA"].value();
    // Bank rows go under 1.1.02 and are current accounts, "S", unlike client rows.
    EXPECT_EQ(conta(idConta, "CD_CLASSIFICACAO, TX_TITULO, TP_CONTACORRENTE, TP_ORIGEM, TP_GRUPO"),
              QVariantList({"1.1.02", "Banco do Brasil", "S", "D", "A"}));

    // a closed account closes its row
    ASSERT_TRUE(cb.edit());
    cb["TP_SITUACAO"].setAsString("E");
    ASSERT_TRUE(cb.post());
    EXPECT_EQ(conta(idConta, "TP_SITUACAO"), QVariantList({"E"}));

    // renamed in the chart window
    m->ContextoEdicao = "P";
    DataSet &pc = m->tblPlanoContas;
    ASSERT_TRUE(pc.locate("ID_PLANOCONTA", idConta));
    ASSERT_TRUE(pc.edit());
    pc["TX_TITULO"].setAsString("BB Agência 1");
    pc["TP_SITUACAO"].setAsString("A");
    ASSERT_TRUE(pc.post());
    // The rename shows in the bank dataset's current row as well as in the database, and no second
    // chart row is made.
    EXPECT_EQ(cb["TX_DESCRICAO"].asString(), "BB Agência 1");
    EXPECT_EQ(scalar("SELECT TX_DESCRICAO || TP_SITUACAO FROM ORV_CONTASBANCARIAS").toString(), "BB Agência 1A");
    EXPECT_EQ(contas(), 1);

    // a cash account likewise
    m->ContextoEdicao = "C";
    ASSERT_TRUE(m->tblContasCaixa.open());
    ASSERT_TRUE(m->tblContasCaixa.append());
    m->tblContasCaixa["TX_DESCRICAO"].setAsString("Caixa Loja");
    ASSERT_TRUE(m->tblContasCaixa.post());
    EXPECT_EQ(conta(m->tblContasCaixa["ID_PLANOCONTA"].value(), "CD_CLASSIFICACAO, TP_CONTACORRENTE"),
              QVariantList({"1.1.01", "S"}));
}

TEST_F(PlanoContasTest, SupplierCodesAndDeletingASupplierDeletesItsRowOnly)
{
    m->ContextoEdicao = "C";
    DataSet &f = m->tblFornecedores;
    ASSERT_TRUE(f.open());
    // automatic numbering replaces a typed code
    exec("INSERT INTO SIS_NUMERACAO (TX_TABELA, TP_AUTOMATICO, CD_NUMERACAO) VALUES ('ORV_FORNECEDORES', 'S', '00041')");
    ASSERT_TRUE(f.append());
    EXPECT_EQ(f["DT_CADASTRO"].asDateTime(), AgoraPlano);
    f["TX_NOME"].setAsString("Papelaria Central");
    f["CD_FORNECEDOR"].setAsString("XYZ");
    ASSERT_TRUE(f.post());
    EXPECT_EQ(f["CD_FORNECEDOR"].asString(), "00042");
    const QVariant idConta = f["ID_PLANOCONTA"].value();
    EXPECT_EQ(conta(idConta, "CD_CLASSIFICACAO, TP_ORIGEM, TP_GRUPO, TX_TITULO"),
              QVariantList({"2.1.01", "C", "P", "Papelaria Central"}));
    // manual numbering keeps it
    exec("UPDATE SIS_NUMERACAO SET TP_AUTOMATICO = 'N' WHERE TX_TABELA = 'ORV_FORNECEDORES'");
    ASSERT_TRUE(f.append());
    f["TX_NOME"].setAsString("Gráfica");
    f["CD_FORNECEDOR"].setAsString("G-7");
    ASSERT_TRUE(f.post());
    EXPECT_EQ(f["CD_FORNECEDOR"].asString(), "G-7");

    // The payable's credit account is the supplier's chart row, which keeps that row in use.
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_CREDITO, VL_DOCUMENTO) VALUES (1, ?, 10)", {idConta});
    ASSERT_EQ(contas(), 2);
    m->ContextoEdicao.clear(); // deleting does not depend on the context
    // the payable holds the supplier's row: the database refuses it, and the
    // supplier's delete is undone with it
    ASSERT_TRUE(f.locate("ID_PLANOCONTA", idConta));
    // The refusal goes to a recording handler set for this call only, so it can be checked, and
    // the handler is removed right after.
    RecordingErrorHandler erros;
    c->setErrorHandler(&erros);
    EXPECT_FALSE(f.deleteRecord());
    c->setErrorHandler(nullptr);
    ASSERT_FALSE(erros.errors.empty());
    EXPECT_EQ(erros.errors.front().status(), 335544466);
    EXPECT_EQ(contas(), 2);
    // Both the supplier and its chart row remain after the refusal.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_FORNECEDORES WHERE ID_PLANOCONTA = ?", {idConta}).toInt(), 1);
    // without it both go
    exec("DELETE FROM ORV_PAGAMENTOS");
    // Read again before locating, since the dataset went through a refused delete.
    f.refresh();
    ASSERT_TRUE(f.locate("ID_PLANOCONTA", idConta));
    ASSERT_TRUE(f.deleteRecord());
    EXPECT_EQ(contas(), 1);
    EXPECT_TRUE(conta(idConta, "ID_PLANOCONTA").isEmpty());

    // deleting a chart row deletes no owner
    DataSet &pc = m->tblPlanoContas;
    // The only chart row left belongs to the second supplier; deleting it leaves that supplier in
    // place.
    ASSERT_TRUE(pc.first());
    ASSERT_TRUE(pc.deleteRecord());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_FORNECEDORES").toInt(), 1);
}

// The group comes from the first character of the classification compared
// with each root; of equal roots the later wins.
TEST_F(PlanoContasTest, ChartGroupFromTheClassificationRoots)
{
    // Worked: '3.01.02' starts with 3, the revenue root, so R; '1.1.005' starts with 1, the asset
    // root, so A, but against an asset root of '1.1' nothing matches; with asset and liability
    // both '1' the later, liability, wins; an empty classification or empty roots give no group.
    const struct {
        const char *ativo, *passivo, *receitas, *despesas, *classificacao, *grupo;
    } casos[] = {
        {"1", "2", "3", "4", "3.01.02", "R"}, {"1", "2", "3", "4", "5.1", ""},   {"1", "2", "3", "4", "1.1.005", "A"},
        {"1", "2", "3", "4", "2", "P"},       {"1", "2", "3", "4", "4.9", "D"},  {"1", "2", "3", "4", "", ""},
        {"1.1", "2", "3", "4", "1.1.005", ""}, {"1", "1", "3", "4", "1.2", "P"}, {"", "", "", "", "1.2", ""},
    };
    ASSERT_TRUE(m->tblConfiguracao.open());
    for (const auto &k : casos) {
        SCOPED_TRACE(k.classificacao);
        DataSet &cfg = m->tblConfiguracao;
        // The roots are posted before each row, so the row's group is taken from this case's
        // roots.
        ASSERT_TRUE(cfg.edit());
        cfg["CD_CONTA_ATIVO"].setAsString(k.ativo);
        cfg["CD_CONTA_PASSIVO"].setAsString(k.passivo);
        cfg["CD_CONTA_RECEITAS"].setAsString(k.receitas);
        cfg["CD_CONTA_DESPESAS"].setAsString(k.despesas);
        ASSERT_TRUE(cfg.post());
        const QVariant id = novaConta(k.classificacao, "Conta");
        EXPECT_EQ(conta(id, "COALESCE(TP_GRUPO, '')"), QVariantList({k.grupo}));
    }
    DataSet &pc = m->tblPlanoContas;
    // The chart row appended last shows the defaults a new row gets.
    EXPECT_EQ(pc["TP_CONTACORRENTE"].asString(), "N");
    EXPECT_EQ(pc["TP_SITUACAO"].asString(), "A");
    EXPECT_EQ(pc["TP_CONTABILIZAR"].asString(), "N");
    EXPECT_EQ(pc["TP_APROPRIACAO"].asString(), "D");
}

// Adding a child to an owner still being inserted posts the owner first and
// leaves it in edit, so the child takes its key.
TEST_F(PlanoContasTest, AChildOfARowBeingInsertedPostsItFirst)
{
    DataSet &cli = m->tblClientes;
    ASSERT_TRUE(cli.open());
    ASSERT_TRUE(m->tblClientesContatos.open());
    ASSERT_TRUE(cli.append());
    cli["TX_NOME"].setAsString("Ana");
    const int id = cli["ID_CLIENTE"].asInteger();
    ASSERT_TRUE(m->tblClientesContatos.append());
    EXPECT_EQ(cli.state(), DataSetState::Edit);
    EXPECT_EQ(scalar("SELECT TX_NOME FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {id}).toString(), "Ana");
    m->tblClientesContatos["TX_NOME"].setAsString("Bia");
    ASSERT_TRUE(m->tblClientesContatos.post());
    EXPECT_EQ(scalar("SELECT ID_CLIENTE FROM ORV_CLIENTES_CONTATOS").toInt(), id);
    EXPECT_GT(scalar("SELECT ID_CONTATO FROM ORV_CLIENTES_CONTATOS").toInt(), 0);
    // Posting the client again updates the row written when the contact was appended, so there is
    // still one client.
    ASSERT_TRUE(cli.post());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_CLIENTES").toInt(), 1);

    // an index's percentages
    ASSERT_TRUE(m->tblIndices.open());
    ASSERT_TRUE(m->tblIndicesPercentuais.open());
    ASSERT_TRUE(m->tblIndices.append());
    m->tblIndices["TX_DESCRICAO"].setAsString("IGPM");
    ASSERT_TRUE(m->tblIndicesPercentuais.append());
    EXPECT_EQ(m->tblIndices.state(), DataSetState::Edit);
    // The same happens for an index: its percentage takes the key of the index still being
    // inserted.
    EXPECT_EQ(m->tblIndicesPercentuais["ID_INDICE"].asInteger(), m->tblIndices["ID_INDICE"].asInteger());
    m->tblIndicesPercentuais.cancel();
    m->tblIndices.cancel();
}

TEST_F(PlanoContasTest, CostCentreDefaultsAndTheViewOfActiveCentres)
{
    DataSet &cc = m->tblCentrosCusto;
    ASSERT_TRUE(cc.open());
    ASSERT_TRUE(cc.append());
    cc["TX_TITULO"].setAsString("Matriz");
    ASSERT_TRUE(cc.post());
    Query q(*c);
    ASSERT_TRUE(q.exec("SELECT ID_CENTROCUSTO, TP_SITUACAO, TP_CONTABILIZAR, TP_CUSTO, TP_APROPRIACAO, ID_USUARIO "
                       "FROM ORV_CENTROSCUSTO"));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
    // The defaults of a new centre, joined into one text: situation, accounting flag, cost and
    // appropriation, with user 5 from the fixture.
    EXPECT_EQ(q.value(1).toString() + q.value(2).toString() + q.value(3).toString() + q.value(4).toString(), "ASSD");
    EXPECT_EQ(q.value(5).toInt(), 5);
    // The centres' dataset shows active centres only; the new centre, active by default, is its
    // one row.
    EXPECT_EQ(cc.recordCount(), 1);
    // Posting a centre leaves the parent-centre dataset open.
    ASSERT_TRUE(m->tblCentrosCustoPai.isActive());
    ASSERT_TRUE(cc.edit());
    cc["TP_SITUACAO"].setAsString("I");
    ASSERT_TRUE(cc.post());
    EXPECT_EQ(cc.recordCount(), 0); // an inactive centre leaves the view
}
