// The client-relations data module beside the financial one: client and
// supplier history, the attendants of the configured function, the
// geography lookups.
#include "ModulosEdicaoTeste.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmMirelda.h"
#include "dtmOrvanel.h"
#include "dtmPelmora.h"
#include "support/TestDatabase.h"
#include "db/Query.h"
#include <gtest/gtest.h>

namespace {
// Fixed clock instant handed to the fixture. Its seconds (59) let the tests show that HR_HISTORICO
// keeps only hours and minutes, "09:05", with no rounding up.
const QDateTime Agora(QDate(2024, 5, 10), QTime(9, 5, 59));

// Walks every row from first() until eof() and gathers one column as strings, in the data set's
// own order. It leaves the cursor past the last row, so a caller that needs a current row must
// reposition.
QStringList coluna(DataSet &ds, const char *campo)
{
    QStringList l;
    for (ds.first(); !ds.eof(); ds.next()) l << ds[campo].asString();
    return l;
}
}

// Runs each test against the fixed clock with user 9, the value the history rows are expected to
// stamp into ID_USUARIO.
class MireldaTest : public ModulosEdicaoTeste {
protected:
    MireldaTest() : ModulosEdicaoTeste(Agora, 9) {}
};

// The registry adds a history row to a client it is still registering.
TEST_F(MireldaTest, HistoryOfAClientBeingInsertedSavesTheClientFirst)
{
    DataSet &cli = m.orvanel->tblClientes;
    DataSet &hist = m.mirelda->tblClientesHistorico;
    ASSERT_TRUE(cli.open());
    ASSERT_TRUE(hist.open());
    ASSERT_TRUE(cli.append());
    // Sets a key only when append left it null, so the test holds whether or not the client table
    // draws its own id.
    if (cli["ID_CLIENTE"].isNull()) cli["ID_CLIENTE"].setAsInteger(501);
    cli["TX_NOME"].setAsString("Mercearia Boa Vista");
    // Nothing is saved yet; the client exists only in the open insert buffer.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_CLIENTES").toInt(), 0);

    // Appending a detail while the client is in Insert posts the client first and leaves it in
    // Edit. That way the history row can copy a real ID_CLIENTE.
    ASSERT_TRUE(hist.append());
    EXPECT_EQ(cli.state(), DataSetState::Edit);
    const int idCliente = cli["ID_CLIENTE"].asInteger();
    EXPECT_EQ(scalar("SELECT TX_NOME FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {idCliente}).toString(),
              "Mercearia Boa Vista");
    EXPECT_EQ(hist["ID_CLIENTE"].asInteger(), idCliente);
    EXPECT_EQ(hist["ID_HISTORICO"].asInteger(), 1);
    EXPECT_EQ(hist["HR_HISTORICO"].asString(), "09:05");
    hist["TX_CONTATO"].setAsString("Sr. Pedro");
    ASSERT_TRUE(hist.post());

    Query q(*c);
    // Reads the table directly, so the date, time and user stamps are proven to reach the database
    // and not only the buffer.
    ASSERT_TRUE(q.exec("SELECT ID_CLIENTE, DT_HISTORICO, HR_HISTORICO, ID_USUARIO FROM CRM_CLIENTES_HISTORICO", {}));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), idCliente);
    EXPECT_EQ(q.value(1).toDate(), Agora.date());
    EXPECT_EQ(q.value(2).toString(), "09:05");
    EXPECT_EQ(q.value(3).toInt(), 9);
    // The detail's append left the client in Edit, so it still has to be posted.
    ASSERT_TRUE(cli.post());

    // the list follows the client it stands on
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (502, 'Armazém')");
    // Rereads the clients so the row inserted outside the data set becomes locatable.
    ASSERT_TRUE(cli.refresh());
    ASSERT_TRUE(cli.locate("ID_CLIENTE", 502));
    // The history list is filtered by the current client: standing on 502 shows none, and
    // returning to the first client shows its one row.
    EXPECT_EQ(hist.recordCount(), 0);
    ASSERT_TRUE(cli.locate("ID_CLIENTE", idCliente));
    EXPECT_EQ(hist.recordCount(), 1);
}

TEST_F(MireldaTest, SupplierHistoryFollowsTheSupplier)
{
    exec("INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME) VALUES (7, 'Distribuidora Leste')");
    exec("INSERT INTO CRM_ACOES (ID_ACAO, TX_DESCRICAO) VALUES (1, 'Visita')");
    ASSERT_TRUE(m.orvanel->tblFornecedores.open());
    ASSERT_TRUE(m.mirelda->tblAcoes.open());
    DataSet &hist = m.mirelda->tblFornecedoresHistorico;
    ASSERT_TRUE(hist.open());
    // The supplier list's only row is supplier 7, and the new history row takes ID_FORNECEDOR from
    // it, as the last check confirms.
    ASSERT_TRUE(hist.append());
    hist["ID_ACAO"].setAsInteger(1);
    ASSERT_TRUE(hist.post());
    // TX_ACAO resolves ID_ACAO through tblAcoes, which is why that list is opened before the
    // history.
    EXPECT_EQ(hist["TX_ACAO"].asString(), "Visita");
    EXPECT_EQ(scalar("SELECT ID_FORNECEDOR FROM CRM_FORNECEDORES_HISTORICO").toInt(), 7);
}

TEST_F(MireldaTest, AttendantsAreTheStaffOfTheConfiguredFunctionByName)
{
    // Functions 7, 3, 7 and none. Only ids 1 and 3 share function 7, which the configuration row
    // will name.
    const struct { int id, funcao; const char *nome; } pessoas[] = {
        {1, 7, "Zélia"}, {2, 3, "Ana"}, {3, 7, "Bruno"}, {4, 0, "Carlos"}};
    for (const auto &p : pessoas)
        exec("INSERT INTO KSV_FUNCIONARIOS (ID_FUNCIONARIO, ID_FUNCAO, TX_NOME) VALUES (?, ?, ?)",
             {p.id, p.funcao ? QVariant(p.funcao) : QVariant(), QString::fromUtf8(p.nome)});
    TdtmMirelda &crm = *m.mirelda;

    // without a configuration row the list is empty
    ASSERT_TRUE(crm.tblConfiguracao.open());
    ASSERT_TRUE(crm.tblAtendentes.open());
    EXPECT_EQ(crm.tblAtendentes.recordCount(), 0);
    // Both are closed so that reopening them after the insert rereads the configured function the
    // attendants list depends on.
    crm.tblAtendentes.close();
    crm.tblConfiguracao.close();

    exec("INSERT INTO CRM_CONFIGURACAO (ID_CONFIGURACAO, ID_FUNCAO_ATENDENTE) VALUES (1, 7)");
    ASSERT_TRUE(crm.tblConfiguracao.open());
    ASSERT_TRUE(crm.tblAtendentes.open());
    // The names come sorted, Bruno before Zélia, although Zélia has the lower id. Ana (function 3)
    // and Carlos (no function) are left out.
    EXPECT_EQ(coluna(crm.tblAtendentes, "TX_NOME"), QStringList({"Bruno", "Zélia"}));

    // history rows show the attendant's name
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (1, 'Ana')");
    exec("INSERT INTO CRM_CLIENTES_HISTORICO (ID_HISTORICO, ID_CLIENTE, ID_FUNCIONARIO) VALUES (1, 1, 1)");
    ASSERT_TRUE(m.orvanel->tblClientes.open());
    ASSERT_TRUE(crm.tblClientesHistorico.open());
    // The history's ID_FUNCIONARIO 1 resolves to a name through the attendants list.
    EXPECT_EQ(crm.tblClientesHistorico["TX_ATENDENTE"].asString(), "Zélia");

    // someone added to the list belongs to it
    exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('KSV_FUNCIONARIOS', 4)");
    ASSERT_TRUE(crm.tblAtendentes.append());
    crm.tblAtendentes["TX_NOME"].setAsString("Dora");
    ASSERT_TRUE(crm.tblAtendentes.post());
    Query q(*c);
    ASSERT_TRUE(q.exec("SELECT ID_FUNCIONARIO, ID_FUNCAO, TP_SITUACAO FROM KSV_FUNCIONARIOS WHERE TX_NOME = 'Dora'",
                        {}));
    ASSERT_TRUE(q.next());
    // The new person takes the next code (4 + 1), the configured function 7 and situation "A".
    EXPECT_EQ(q.value(0).toInt(), 5);
    EXPECT_EQ(q.value(1).toInt(), 7);
    EXPECT_EQ(q.value(2).toString(), "A");
}

TEST_F(MireldaTest, GeographyRowsShowTheirRegionsName)
{
    exec("INSERT INTO CRM_REGIOES (ID_REGIAO, TX_NOME) VALUES (2, 'Grande Vitória')");
    exec("INSERT INTO CRM_BAIRROS (ID_BAIRRO, TX_NOME, ID_REGIAO) VALUES (1, 'Praia do Canto', 2)");
    exec("INSERT INTO CRM_BAIRROS (ID_BAIRRO, TX_NOME) VALUES (2, 'Centro')");
    exec("INSERT INTO CRM_CIDADES (ID_CIDADE, TX_NOME, ID_REGIAO) VALUES (1, 'Vila Velha', 2)");
    TdtmMirelda &crm = *m.mirelda;
    ASSERT_TRUE(crm.tblRegioes.open());
    ASSERT_TRUE(crm.tblBairros.open());
    // Centro comes before Praia do Canto, not in key order. A neighbourhood without ID_REGIAO
    // shows an empty region name.
    EXPECT_EQ(coluna(crm.tblBairros, "TX_REGIAO"), QStringList({"", "Grande Vitória"}));
    ASSERT_TRUE(crm.tblCidades.open());
    EXPECT_EQ(crm.tblCidades["TX_REGIAO"].asString(), "Grande Vitória");
}

TEST_F(MireldaTest, ClientsShowTheirSegmentAndActivityFromTheLists)
{
    exec("INSERT INTO CRM_SEGMENTOS (ID_SEGMENTO, TX_DESCRICAO) VALUES (3, 'Varejo')");
    exec("INSERT INTO CRM_ATIVIDADES (ID_ATIVIDADE, TX_DESCRICAO) VALUES (4, 'Padaria')");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_SEGMENTO, ID_ATIVIDADE) VALUES (1, 'Ana', 3, 4)");
    // The lookup lists are opened before the clients so TX_SEGMENTO and TX_ATIVIDADE can resolve
    // ids 3 and 4.
    ASSERT_TRUE(m.mirelda->tblSegmentos.open());
    ASSERT_TRUE(m.mirelda->tblAtividades.open());
    ASSERT_TRUE(m.orvanel->tblClientes.open());
    EXPECT_EQ(m.orvanel->tblClientes["TX_SEGMENTO"].asString(), "Varejo");
    EXPECT_EQ(m.orvanel->tblClientes["TX_ATIVIDADE"].asString(), "Padaria");
}

TEST_F(MireldaTest, EveryDataSetOfTheEditionModulesOpensOnTheSchema)
{
    TdtmMirelda &crm = *m.mirelda;
    TdtmPelmora &plm = *m.pelmora;
    // The client and supplier lists are opened first because several of the sets below follow one
    // of them.
    ASSERT_TRUE(m.orvanel->tblClientes.open());
    ASSERT_TRUE(m.orvanel->tblFornecedores.open());
    for (DataSet *d : {&crm.tblOrigens, &crm.tblSegmentos, &crm.tblAtividades, &crm.tblAcoes, &crm.tblSituacoes,
                       &crm.tblPerfisClientes, &crm.tblPerfisFornecedores, &crm.tblPerfisPotenciais, &crm.tblRegioes,
                       &crm.tblPaises, &crm.tblEstados, &crm.tblCidades, &crm.tblBairros, &crm.tblConfiguracao,
                       &crm.tblAtendentes, &crm.tblPotenciais, &crm.tblPotenciaisContatos, &crm.tblPotenciaisHistorico,
                       &crm.tblClientesHistorico, &crm.tblFornecedoresHistorico, &plm.tblVendedores,
                       &plm.tblVendedoresZunaro, &plm.tblVendedoresFabricantes, &plm.tblPontosVenda, &plm.tblRotas,
                       &plm.tblIndicacoes, &plm.tblCFOP, &plm.tblClientesMovimento, &plm.tblConfiguracao,
                       &plm.tblSeries, &plm.tblTipos, &m.orvanel->tblFornecedoresProdutos})
        EXPECT_TRUE(d->open()) << d->name().toStdString();
}
