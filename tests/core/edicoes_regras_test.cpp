// The record rules shared by the edition data modules: keys and their
// counters, defaults, history rows, document numbers, saving an inserting
// master and status texts, on a fresh database.
#include "RegrasEdicao.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmMirelda.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

namespace {
// The clock fixed for the whole file. Its 59 seconds let the history test show that the time is
// cut, not rounded (09:05:59 reads back as "09:05"), and stamps and defaults can be compared for
// exact equality.
const QDateTime AgoraRegras(QDate(2024, 5, 10), QTime(9, 5, 59));
}

class RegrasEdicaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
        // Every stamp and default read from Relogio during a test is this fixed instant. TearDown
        // passes an empty function so the next test starts from the real clock again.
        Relogio::DefinirParaTestes([] { return AgoraRegras; });
    }
    void TearDown() override
    {
        Relogio::DefinirParaTestes({});
        // The message after << is built only when the expectation fails, so front() is reached
        // only with a non-empty list. Any error recorded by the connection's default handler
        // during the test fails it here.
        EXPECT_TRUE(c->defaultHandler().errors.empty()) << c->defaultHandler().errors.front().fullText().toStdString();
    }
    // A fatal assertion inside this void helper returns from the helper only, not from the test.
    // The SQL text is printed to show which statement failed.
    void exec(const QString &sql, const QVariantList &v = {}) { ASSERT_TRUE(c->exec(sql, v)) << sql.toStdString(); }
    QVariant scalar(const QString &sql, const QVariantList &v = {}) { return c->scalar(sql, v); }
    int contador(const QString &nome)
    {
        // A table with no row in SIS_CODIGOS gives a null value, which toInt turns into 0.
        return scalar("SELECT ID_CODIGO FROM SIS_CODIGOS WHERE TX_TABELA = ?", {nome}).toInt();
    }
    void definir(DataSet &ds, const char *nome, const QString &sql)
    {
        ds.setConnection(c);
        ds.setObjectName(nome);
        ds.setSql(sql);
        // The update table is the first word after " FROM ". For example, "SELECT * FROM
        // CRM_POTENCIAIS ORDER BY TX_NOME" gives CRM_POTENCIAIS, and the detail query further down
        // gives CRM_POTENCIAIS_CONTATOS.
        ds.setUpdateTable(sql.section(QStringLiteral(" FROM "), 1).section(u' ', 0, 0));
    }

    TestDatabase db;
    Connection *c = nullptr;
};

TEST_F(RegrasEdicaoTest, KeysComeFromTheTablesCounterOrTheOneNamedForTheDataSet)
{
    // The counter for the actions data set is CRM_ACAO, not the table's name. The CRM_ACOES row is
    // there to show it is left alone. Starting at 40, the new row takes 40 + 1 = 41 and the
    // counter is left at 41.
    exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('CRM_ACAO', 40)");
    exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('CRM_ACOES', 900)");
    // The lambda gives the current user's id; 12 is what the city row's ID_USUARIO must carry.
    TdtmMirelda m(*c, [] { return 12; });

    ASSERT_TRUE(m.tblAcoes.open());
    ASSERT_TRUE(m.tblAcoes.append());
    EXPECT_EQ(m.tblAcoes["ID_ACAO"].asInteger(), 41);
    m.tblAcoes["TX_DESCRICAO"].setAsString("Telefonema");
    ASSERT_TRUE(m.tblAcoes.post());
    EXPECT_EQ(contador("CRM_ACAO"), 41);
    EXPECT_EQ(contador("CRM_ACOES"), 900);

    // a city typed in a registry: only its name, key and stamps
    ASSERT_TRUE(m.tblCidades.open());
    ASSERT_TRUE(m.tblCidades.append());
    m.tblCidades["TX_NOME"].setAsString("Vitória");
    ASSERT_TRUE(m.tblCidades.post());
    Query q(*c);
    ASSERT_TRUE(q.exec("SELECT ID_CIDADE, ID_USUARIO, DT_ATUALIZACAO, TX_ESTADO, CD_IBGE FROM CRM_CIDADES", {}));
    ASSERT_TRUE(q.next());
    // No SIS_CODIGOS row existed for the cities, so the first key is 1. The user and stamp come
    // from the lambda and the fixed clock, and the columns never typed stay null.
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 12);
    EXPECT_EQ(q.value(2).toDateTime(), AgoraRegras);
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_TRUE(q.value(4).isNull());
    EXPECT_FALSE(q.next());

    // ContadorChave names the counter for a module class and data set. An empty string means no
    // counter is named, and the key comes from the table's own counter, as the city's did above.
    EXPECT_EQ(RegrasEdicao::ContadorChave("TdtmVistane", "tblNotas"), "VSN_ORDENS");
    EXPECT_EQ(RegrasEdicao::ContadorChave("TdtmMirelda", "tblCidades"), "");
}

TEST_F(RegrasEdicaoTest, DefaultsFollowTheKeyAndPrecedeTheDataSetsOwnHandler)
{
    TdtmMirelda m(*c, [] { return 3; });
    QVariant situacaoNoHandler;
    // The handler reads TP_SITUACAO when it runs. Seeing "A" there shows the defaults are filled
    // in before the data set's own afterInsert.
    m.tblPotenciais.afterInsert = [&](DataSet &d) { situacaoNoHandler = d["TP_SITUACAO"].value(); };
    ASSERT_TRUE(m.tblPotenciais.open());
    ASSERT_TRUE(m.tblPotenciais.append());
    // On a fresh database the first drawn key is 1. The status and register date are already set
    // on append, before any post.
    EXPECT_EQ(m.tblPotenciais["ID_POTENCIAL"].asInteger(), 1);
    EXPECT_EQ(m.tblPotenciais["TP_SITUACAO"].asString(), "A");
    EXPECT_EQ(m.tblPotenciais["DT_CADASTRO"].asDateTime(), AgoraRegras);
    EXPECT_EQ(situacaoNoHandler.toString(), "A");

    ASSERT_TRUE(m.tblPerfisClientes.open());
    ASSERT_TRUE(m.tblPerfisClientes.append());
    EXPECT_EQ(m.tblPerfisClientes["ID_PERFIL"].asInteger(), 1);
    EXPECT_EQ(m.tblPerfisClientes["TP_SITUACAO"].asString(), "A");
    // Cancelled so the appended profile row is never written.
    m.tblPerfisClientes.cancel();
}

TEST_F(RegrasEdicaoTest, HistoryRowTakesTodayAndTheTimeWithoutSeconds)
{
    // The history row takes its ID_POTENCIAL from the potential that tblPotenciais stands on.
    // Being the only row, key 5 is the current one once the master opens.
    exec("INSERT INTO CRM_POTENCIAIS (ID_POTENCIAL, TX_NOME) VALUES (5, 'Loja Azul')");
    TdtmMirelda m(*c, [] { return 1; });
    ASSERT_TRUE(m.tblPotenciais.open());
    ASSERT_TRUE(m.tblPotenciaisHistorico.open());
    ASSERT_TRUE(m.tblPotenciaisHistorico.append());
    EXPECT_EQ(m.tblPotenciaisHistorico["ID_POTENCIAL"].asInteger(), 5);
    ASSERT_TRUE(m.tblPotenciaisHistorico.post());

    Query q(*c);
    ASSERT_TRUE(q.exec("SELECT ID_HISTORICO, ID_POTENCIAL, DT_HISTORICO, HR_HISTORICO FROM CRM_POTENCIAIS_HISTORICO",
                        {}));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 5);
    // DT_HISTORICO comes back as a date with no time part, while HR_HISTORICO holds only the hours
    // and minutes.
    EXPECT_EQ(q.value(2).metaType().id(), QMetaType::QDate);
    EXPECT_EQ(q.value(2).toDate(), QDate(2024, 5, 10));
    EXPECT_EQ(q.value(3).toString(), "09:05");
    // The field displays the date as day/month/year.
    EXPECT_EQ(m.tblPotenciaisHistorico["DT_HISTORICO"].displayText(), "10/05/2024");
}

// The three ways a document row takes its number, with the numbering
// automatic or manual and a code typed by the user or not.
TEST_F(RegrasEdicaoTest, DocumentNumberOnTheFirstPost)
{
    // Only MANUAL has a numbering row, set to manual. The AUTO names have none, and the cases
    // expecting "00001" show that a missing row numbers automatically from 00001.
    exec("INSERT INTO SIS_NUMERACAO (TX_TABELA, TP_AUTOMATICO, CD_NUMERACAO) VALUES ('MANUAL', 'N', '00000')");
    // Each case gives a mode, a numbering name, the code typed before the first post (null for
    // none) and the code expected in the table. Sobrescrever puts an automatic number over a typed
    // one; Preencher keeps a typed code and writes the drawn number only into an empty one; Sempre
    // writes the automatic number and, under manual numbering, leaves even a typed code empty.
    const struct {
        ModoNumero modo;
        const char *numeracao;
        const char *digitado;
        const char *esperado;
    } casos[] = {
        {ModoNumero::Sobrescrever, "AUTO1", "X9", "00001"},
        {ModoNumero::Sobrescrever, "MANUAL", "X9", "X9"},
        {ModoNumero::Sobrescrever, "MANUAL", nullptr, ""},
        {ModoNumero::Preencher, "AUTO2", "X9", "X9"},
        {ModoNumero::Preencher, "AUTO3", nullptr, "00001"},
        {ModoNumero::Sempre, "AUTO4", "X9", "00001"},
        {ModoNumero::Sempre, "MANUAL", "X9", ""},
    };
    // Keys are set by hand because this rule names no key column; each case writes a new row.
    int id = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.numeracao) + " " + (caso.digitado ? caso.digitado : "-"));
        // A fresh RegrasEdicao per case, so ultimoNumero reports only this case's draw: "00001"
        // for each automatic name, since each is its own first number, and empty under manual
        // numbering.
        RegrasEdicao regras("Teste", *c, [] { return 2; });
        DataSet ds;
        definir(ds, "tblPotenciais", "SELECT * FROM CRM_POTENCIAIS");
        regras.aplicar(ds, RegraEdicao().numero(caso.modo, "CD_POTENCIAL", caso.numeracao));
        ASSERT_TRUE(ds.open());
        ASSERT_TRUE(ds.append());
        ds["ID_POTENCIAL"].setAsInteger(++id);
        if (caso.digitado) ds["CD_POTENCIAL"].setAsString(caso.digitado);
        ASSERT_TRUE(ds.post());
        // COALESCE turns a null code into "", so a code never written and an empty one compare
        // alike.
        EXPECT_EQ(scalar("SELECT COALESCE(CD_POTENCIAL, '') FROM CRM_POTENCIAIS WHERE ID_POTENCIAL = ?", {id}).toString(),
                  caso.esperado);
        EXPECT_EQ(regras.ultimoNumero(), QString(caso.numeracao).startsWith("AUTO") ? "00001" : "");

        // a later post of the same row draws no number; only the stamps change
        ASSERT_TRUE(ds.edit());
        ds["CD_POTENCIAL"].clear();
        ASSERT_TRUE(ds.post());
        EXPECT_TRUE(scalar("SELECT CD_POTENCIAL FROM CRM_POTENCIAIS WHERE ID_POTENCIAL = ?", {id}).isNull());
    }
    // the typed code stayed, but the number was consumed
    EXPECT_EQ(scalar("SELECT CD_NUMERACAO FROM SIS_NUMERACAO WHERE TX_TABELA = 'AUTO2'").toString(), "00001");
}

TEST_F(RegrasEdicaoTest, NumberDrawnOnAnyPostWhileTheCodeIsEmptyAndByTheRowsCounter)
{
    RegrasEdicao regras("Teste", *c, [] { return 2; });
    DataSet ds;
    definir(ds, "tblPotenciais", "SELECT * FROM CRM_POTENCIAIS");
    // The numbering name is computed from the row when it is posted: TP_POTENCIAL "B" gives
    // "SERIE_B". numeroEnquantoVazio lets any post draw while CD_POTENCIAL is empty, not only the
    // first.
    regras.aplicar(ds, RegraEdicao()
                           .chave("ID_POTENCIAL")
                           .numero(ModoNumero::Sobrescrever, "CD_POTENCIAL",
                                   [](DataSet &d) { return "SERIE_" + d["TP_POTENCIAL"].asString(); })
                           .numeroEnquantoVazio());
    // The series row is inserted after the rule is applied, so it must be read at post time.
    exec("INSERT INTO SIS_NUMERACAO (TX_TABELA, TP_AUTOMATICO, CD_NUMERACAO) VALUES ('SERIE_B', 'N', '00000')");
    ASSERT_TRUE(ds.open());
    ASSERT_TRUE(ds.append());
    ds["TP_POTENCIAL"].setAsString("B");
    ASSERT_TRUE(ds.post()); // manual: no code yet
    EXPECT_TRUE(ds["CD_POTENCIAL"].isNull());
    // With the series switched to automatic at 00041, the next post of the still-empty row draws
    // 00042 and leaves that as the series' last number.
    exec("UPDATE SIS_NUMERACAO SET TP_AUTOMATICO = 'S', CD_NUMERACAO = '00041' WHERE TX_TABELA = 'SERIE_B'");
    ASSERT_TRUE(ds.edit());
    ASSERT_TRUE(ds.post()); // still empty: drawn now
    EXPECT_EQ(ds["CD_POTENCIAL"].asString(), "00042");
    ASSERT_TRUE(ds.edit());
    ASSERT_TRUE(ds.post()); // has its code: nothing drawn
    // The series still reads 00042, so the third post, made with a code present, consumed nothing.
    EXPECT_EQ(scalar("SELECT CD_NUMERACAO FROM SIS_NUMERACAO WHERE TX_TABELA = 'SERIE_B'").toString(), "00042");
}

// A detail appended while its master is being inserted: the master is
// written first (its first-post number included) and stays in edit.
TEST_F(RegrasEdicaoTest, InsertingMasterIsSavedBeforeTheDetail)
{
    RegrasEdicao regras("Teste", *c, [] { return 4; });
    DataSet mestre, detalhe;
    definir(mestre, "tblPotenciais", "SELECT * FROM CRM_POTENCIAIS ORDER BY TX_NOME");
    definir(detalhe, "tblPotenciaisContatos",
            "SELECT * FROM CRM_POTENCIAIS_CONTATOS WHERE ID_POTENCIAL = :ID_POTENCIAL ORDER BY TP_PRINCIPAL DESC");
    // The detail's :ID_POTENCIAL parameter follows the master's ID_POTENCIAL, and a new detail row
    // takes that value from the master (1 below).
    detalhe.setMasterSource(&mestre, QStringList{"ID_POTENCIAL"});
    regras.aplicar(mestre, RegraEdicao().chave("ID_POTENCIAL").numero(ModoNumero::Sobrescrever, "CD_POTENCIAL"));
    // salvaMestre makes a detail append post a master that is still inserting. The master's key
    // rule and first-post number then apply before the detail takes its link.
    regras.aplicar(detalhe, RegraEdicao().chave("ID_CONTATO").salvaMestre());
    ASSERT_TRUE(mestre.open());
    ASSERT_TRUE(detalhe.open());

    ASSERT_TRUE(mestre.append());
    mestre["TX_NOME"].setAsString("Padaria Sol");
    ASSERT_TRUE(detalhe.append());
    // After being written, the master is back in edit. Its key 1 and code 00001 are already in the
    // table.
    EXPECT_EQ(mestre.state(), DataSetState::Edit);
    EXPECT_EQ(mestre["CD_POTENCIAL"].asString(), "00001");
    EXPECT_EQ(scalar("SELECT CD_POTENCIAL FROM CRM_POTENCIAIS WHERE ID_POTENCIAL = 1").toString(), "00001");
    EXPECT_EQ(detalhe["ID_POTENCIAL"].asInteger(), 1);
    detalhe["TX_NOME"].setAsString("Maria");
    ASSERT_TRUE(detalhe.post());
    EXPECT_EQ(scalar("SELECT ID_POTENCIAL FROM CRM_POTENCIAIS_CONTATOS WHERE ID_CONTATO = 1").toInt(), 1);

    // the master, now edited, is posted again without a new number
    ASSERT_TRUE(mestre.post());
    // There is still one row, and the numbering still reads 00001, so the second post updated the
    // master and drew nothing. The numbering row carries the table's name because this rule gives
    // no other.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CRM_POTENCIAIS").toInt(), 1);
    EXPECT_EQ(scalar("SELECT CD_NUMERACAO FROM SIS_NUMERACAO WHERE TX_TABELA = 'CRM_POTENCIAIS'").toString(), "00001");

    // a master in browse is left alone
    ASSERT_TRUE(detalhe.append());
    // A master already in browse is neither posted nor put into edit by the detail's append.
    EXPECT_EQ(mestre.state(), DataSetState::Browse);
    detalhe.cancel();
}

TEST_F(RegrasEdicaoTest, StatusTextsFromAFixedMap)
{
    exec("INSERT INTO CRM_SITUACOES (ID_SITUACAO, TX_DESCRICAO, TP_SITUACAO) VALUES (1, 'a', 'A')");
    exec("INSERT INTO CRM_SITUACOES (ID_SITUACAO, TX_DESCRICAO, TP_SITUACAO) VALUES (2, 'b', 'I')");
    exec("INSERT INTO CRM_SITUACOES (ID_SITUACAO, TX_DESCRICAO, TP_SITUACAO) VALUES (3, 'c', 'Z')");
    exec("INSERT INTO CRM_SITUACOES (ID_SITUACAO, TX_DESCRICAO) VALUES (4, 'd')");
    RegrasEdicao regras("Teste", *c, {});
    DataSet ds;
    definir(ds, "tblSituacoes", "SELECT * FROM CRM_SITUACOES ORDER BY ID_SITUACAO");
    // The map fills the calculated TX_SITUACAO, and the data set's own onCalcFields runs after it,
    // which is how "Inativo" becomes "Inativo!".
    regras.aplicar(ds, RegraEdicao().situacoes({{"A", "Ativo"}, {"I", "Inativo"}}));
    ds.onCalcFields = [](DataSet &d) {
        // the dataset's own calculation sees the status text already
        if (d["TX_SITUACAO"].asString() == "Inativo") d["TX_SITUACAO"].setAsString("Inativo!");
    };
    ASSERT_TRUE(ds.open());
    QStringList textos;
    for (ds.first(); !ds.eof(); ds.next()) textos << ds["TX_SITUACAO"].asString();
    EXPECT_EQ(textos, QStringList({"Ativo", "Inativo!", "", ""}));
    // The calculated text field is 40 characters wide.
    EXPECT_EQ(ds["TX_SITUACAO"].size(), 40);

    // and it follows the status as it is edited
    ds.first();
    // Changing TP_SITUACAO recalculates at once, before any post, with both the map and the data
    // set's calculation applied.
    ASSERT_TRUE(ds.edit());
    ds["TP_SITUACAO"].setAsString("I");
    EXPECT_EQ(ds["TX_SITUACAO"].asString(), "Inativo!");
    ds.cancel();
}
