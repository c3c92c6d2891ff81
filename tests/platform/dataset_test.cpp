#include "db/Abort.h"
#include "db/DataSet.h"
#include "db/Script.h"
#include "support/BancoComErros.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <cstdio>

namespace {

// Records the events of a DataSet in order.
struct EventLog {
    QStringList events;
    void attach(DataSet &ds)
    {
        ds.beforeInsert = [this](DataSet &) { events << "beforeInsert"; };
        ds.onNewRecord = [this](DataSet &) { events << "onNewRecord"; };
        ds.afterInsert = [this](DataSet &) { events << "afterInsert"; };
        ds.beforeEdit = [this](DataSet &) { events << "beforeEdit"; };
        ds.afterEdit = [this](DataSet &) { events << "afterEdit"; };
        ds.beforePost = [this](DataSet &) { events << "beforePost"; };
        ds.afterPost = [this](DataSet &) { events << "afterPost"; };
        ds.beforeCancel = [this](DataSet &) { events << "beforeCancel"; };
        ds.afterCancel = [this](DataSet &) { events << "afterCancel"; };
        ds.beforeDelete = [this](DataSet &) { events << "beforeDelete"; };
        ds.afterDelete = [this](DataSet &) { events << "afterDelete"; };
        ds.beforeScroll = [this](DataSet &) { events << "beforeScroll"; };
        ds.afterScroll = [this](DataSet &) { events << "afterScroll"; };
        ds.beforeOpen = [this](DataSet &) { events << "beforeOpen"; };
        ds.afterOpen = [this](DataSet &) { events << "afterOpen"; };
    }
    QString take() { const QString s = events.join(','); events.clear(); return s; }
};

class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
    }
    void exec(const QString &sql, const QVariantList &v = {}) { ASSERT_TRUE(c->exec(sql, v)) << sql.toStdString(); }
    int count(const QString &sqlWhere) { return c->scalar("SELECT COUNT(*) FROM " + sqlWhere).toInt(); }
    void addGroups(int n)
    {
        for (int i = 1; i <= n; ++i)
            exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (?, ?)", {i, QString("GRUPO %1").arg(i)});
    }
    std::unique_ptr<DataSet> groups()
    {
        auto ds = std::make_unique<DataSet>(c);
        ds->setObjectName("tblGrupos");
        ds->setSql("SELECT * FROM SIS_GRUPOS ORDER BY ID_GRUPO");
        ds->setUpdateTable("SIS_GRUPOS");
        return ds;
    }
    // users with their group's name looked up and a calculated field
    static void usersWithGroupAndCalculated(DataSet &u, DataSet &groups)
    {
        u.setSql("SELECT * FROM SIS_USUARIOS");
        u.setUpdateTable("SIS_USUARIOS");
        u.addLookupField("TX_GRUPO", QMetaType(QMetaType::QString), "ID_GRUPO", &groups, "ID_GRUPO", "TX_DESCRICAO");
        u.addCalculatedField("TX_MAIUSCULO", QMetaType(QMetaType::QString), 20);
    }
    // The rows `ds` holds are, one by one and column by column, the `rows`
    // rows a fresh read of `sql` gives.
    void expectRowsAsRead(DataSet &ds, const QString &sql, int rows, const char *fase)
    {
        DataSet lido(c);
        lido.setSql(sql);
        ASSERT_TRUE(lido.open());
        int n = 0;
        for (lido.first(), ds.first(); !lido.eof(); lido.next(), ds.next(), ++n) {
            ASSERT_FALSE(ds.eof()) << fase << " linha " << n;
            for (int i = 0; i < lido.fieldCount(); ++i) {
                const QString nome = lido.field(i).name();
                const QVariant esperado = lido.field(i).value(), obtido = ds[nome].value();
                EXPECT_EQ(esperado.isNull(), obtido.isNull()) << fase << ' ' << nome.toStdString() << " linha " << n;
                EXPECT_EQ(esperado, obtido) << fase << ' ' << nome.toStdString() << " linha " << n << ": "
                                            << esperado.toString().toStdString() << " / " << obtido.toString().toStdString();
            }
        }
        EXPECT_TRUE(ds.eof()) << fase;
        EXPECT_EQ(n, rows) << fase;
    }
    TestDatabase db;
    Connection *c = nullptr;
};

TEST_F(DataSetTest, AppendAndPostFireEventsInTheOldOrder)
{
    auto ds = groups();
    EventLog log;
    log.attach(*ds);
    ASSERT_TRUE(ds->open());
    EXPECT_EQ(log.take(), "beforeOpen,afterOpen,afterScroll");

    // keys are given in after-insert, so the user sees them before typing
    ds->afterInsert = [&](DataSet &d) { log.events << "afterInsert"; d["ID_GRUPO"].setAsInteger(7); };
    ASSERT_TRUE(ds->append());
    EXPECT_EQ(log.take(), "beforeInsert,onNewRecord,afterInsert,afterScroll");
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ((*ds)["ID_GRUPO"].asInteger(), 7);

    (*ds)["TX_DESCRICAO"].setAsString("FINANCEIRO");
    ASSERT_TRUE(ds->post());
    EXPECT_EQ(log.take(), "beforePost,afterPost");
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 7").toString(), "FINANCEIRO");

    ASSERT_TRUE(ds->edit());
    (*ds)["TX_DESCRICAO"].setAsString("CONTAS");
    ds->cancel();
    EXPECT_EQ(log.take(), "beforeEdit,afterEdit,beforeCancel,afterCancel,afterScroll");
    EXPECT_EQ((*ds)["TX_DESCRICAO"].asString(), "FINANCEIRO");
}

TEST_F(DataSetTest, FailedPostLeavesTheRowInInsertAndCallsTheHandlerOnce)
{
    addGroups(1);
    RecordingErrorHandler handler;
    c->setErrorHandler(&handler);
    auto ds = groups();
    ASSERT_TRUE(ds->open());
    ASSERT_TRUE(ds->append());
    (*ds)["ID_GRUPO"].setAsInteger(1); // duplicate key
    (*ds)["TX_DESCRICAO"].setAsString("REPETIDO");
    EXPECT_FALSE(ds->post());
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    ASSERT_EQ(handler.errors.size(), 1u);
    EXPECT_EQ(handler.errors[0].sqlCode, -803);
    EXPECT_EQ((*ds)["TX_DESCRICAO"].asString(), "REPETIDO");
    // the user fixes the key and posts again
    (*ds)["ID_GRUPO"].setAsInteger(2);
    EXPECT_TRUE(ds->post());
    EXPECT_EQ(count("SIS_GRUPOS"), 2);
    c->setErrorHandler(nullptr);
}

TEST_F(DataSetTest, AbortInBeforePostKeepsTheEditQuietly)
{
    addGroups(1);
    auto ds = groups();
    ds->beforePost = [](DataSet &d) { if (d["TX_DESCRICAO"].asString().isEmpty()) Abort(); };
    ASSERT_TRUE(ds->open());
    ASSERT_TRUE(ds->edit());
    (*ds)["TX_DESCRICAO"].setAsString("");
    EXPECT_FALSE(ds->post());
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_TRUE(c->defaultHandler().errors.empty());
    EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS").toString(), "GRUPO 1");
}

TEST_F(DataSetTest, DetailFollowsTheMastersScroll)
{
    addGroups(3);
    for (int i = 1; i <= 5; ++i)
        exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (?, ?, ?)",
             {i, QString("U%1").arg(i), i <= 3 ? 1 : 3});
    auto master = groups();
    DataSet detail(c);
    detail.setSql("SELECT * FROM SIS_USUARIOS WHERE ID_GRUPO = :ID_GRUPO ORDER BY ID_USUARIO");
    detail.setUpdateTable("SIS_USUARIOS");
    detail.setMasterSource(master.get(), QStringList{"ID_GRUPO"});
    ASSERT_TRUE(master->open());
    ASSERT_TRUE(detail.open());
    EXPECT_EQ(detail.recordCount(), 3);
    master->next();
    EXPECT_EQ(detail.recordCount(), 0);
    master->next();
    EXPECT_EQ(detail.recordCount(), 2);
    EXPECT_EQ(detail["TX_USUARIO"].asString(), "U4");
    // a new master row shows an empty detail
    master->append();
    master->fieldByName("ID_GRUPO").setAsInteger(9);
    EXPECT_EQ(detail.recordCount(), 0);
}

// A master read again reads its details once, for the row it stands on
// afterwards (another user's rows show), and their details with them; a
// detail is never read for the empty row of its master being read again.
TEST_F(DataSetTest, AMasterReadAgainReadsItsDetailsOnceForItsRow)
{
    addGroups(3);
    for (int i = 1; i <= 3; ++i)
        exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (?, ?, 2)", {i, QString("U%1").arg(i)});
    auto master = groups();
    DataSet detail(c), neto(c);
    detail.setSql("SELECT * FROM SIS_USUARIOS WHERE ID_GRUPO = :ID_GRUPO ORDER BY ID_USUARIO");
    detail.setMasterSource(master.get(), QStringList{"ID_GRUPO"});
    neto.setSql("SELECT * FROM SIS_GRUPOS WHERE ID_GRUPO = :ID_GRUPO");
    neto.setMasterSource(&detail, QStringList{"ID_GRUPO"});
    ASSERT_TRUE(master->open());
    ASSERT_TRUE(detail.open());
    ASSERT_TRUE(neto.open());
    ASSERT_TRUE(master->locate("ID_GRUPO", 2));
    ASSERT_EQ(detail.recordCount(), 3);
    QList<QVariant> lidos;
    detail.afterOpen = [&](DataSet &d) { lidos << master->fieldByName("ID_GRUPO").value(); Q_UNUSED(d); };
    int netos = 0;
    neto.afterOpen = [&](DataSet &) { ++netos; };
    auto outro = db.openAnother();
    ASSERT_TRUE(outro->exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (4, 'U4', 2)"));
    ASSERT_TRUE(outro->exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'NOVO' WHERE ID_GRUPO = 2"));
    ASSERT_TRUE(master->refresh());
    EXPECT_EQ(lidos, QList<QVariant>{2});
    EXPECT_EQ(detail.recordCount(), 4);
    EXPECT_EQ(netos, 1);
    EXPECT_EQ(neto["TX_DESCRICAO"].asString(), "NOVO");
    // moving the master still moves the details
    master->next();
    EXPECT_EQ(detail.recordCount(), 0);
}

TEST_F(DataSetTest, FilterHidesRowsAndRecordCountFollows)
{
    addGroups(10);
    auto ds = groups();
    ASSERT_TRUE(ds->open());
    EXPECT_EQ(ds->recordCount(), 10);
    ds->setFilterFunction([](DataSet &d) { return d["ID_GRUPO"].asInteger() % 2 == 0; });
    ds->setFiltered(true);
    EXPECT_EQ(ds->recordCount(), 5);
    EXPECT_EQ((*ds)["ID_GRUPO"].asInteger(), 2);
    int seen = 0;
    for (ds->first(); !ds->eof(); ds->next()) ++seen;
    EXPECT_EQ(seen, 5);

    ASSERT_TRUE(ds->setFilterText("TX_DESCRICAO = 'GRUPO 3' OR ID_GRUPO >= 9"));
    EXPECT_EQ(ds->recordCount(), 3);
    ds->setFiltered(false);
    EXPECT_EQ(ds->recordCount(), 10);
}

TEST_F(DataSetTest, TextLongerThanItsColumnIsCut)
{
    DataSet ds(c);
    ds.setSql("SELECT * FROM SIS_USUARIOS");
    ds.setUpdateTable("SIS_USUARIOS");
    ASSERT_TRUE(ds.open());
    ASSERT_TRUE(ds.append());
    ds["ID_USUARIO"].setAsInteger(1);
    ds["TX_USUARIO"].setAsString("ABCDEFGHIJKLMNOPQRSTUVWXY"); // 25 characters, column of 20
    EXPECT_EQ(ds["TX_USUARIO"].asString(), "ABCDEFGHIJKLMNOPQRST");
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(c->scalar("SELECT TX_USUARIO FROM SIS_USUARIOS").toString(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(c->defaultHandler().errors.empty());
}

TEST_F(DataSetTest, PostFromInsideBeforePostWritesTheRowOnce)
{
    auto ds = groups();
    int beforePosts = 0, afterPosts = 0;
    bool again = true;
    ds->beforePost = [&](DataSet &d) {
        ++beforePosts;
        if (again) {
            again = false;
            d["TX_DESCRICAO"].setAsString("PARCIAL");
            EXPECT_TRUE(d.post()); // the whole post runs for the changed row
        }
    };
    ds->afterPost = [&](DataSet &) { ++afterPosts; };
    ASSERT_TRUE(ds->open());
    ds->append();
    (*ds)["ID_GRUPO"].setAsInteger(1);
    EXPECT_TRUE(ds->post()); // the outer post finds the row written and ends quietly
    EXPECT_EQ(beforePosts, 2);
    EXPECT_EQ(afterPosts, 1);
    EXPECT_EQ(count("SIS_GRUPOS"), 1);
    EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS").toString(), "PARCIAL");
    EXPECT_TRUE(c->defaultHandler().errors.empty());
}

TEST_F(DataSetTest, AfterPostMayAppendAndPostAnotherRowOfTheSameDataSet)
{
    // the pattern of a partial payment: the posted row creates its remainder
    auto ds = groups();
    bool remainder = true;
    ds->afterPost = [&](DataSet &d) {
        if (!remainder) return;
        remainder = false;
        const int id = d["ID_GRUPO"].asInteger();
        d.append();
        d["ID_GRUPO"].setAsInteger(id + 100);
        d["TX_DESCRICAO"].setAsString("RESTANTE");
        EXPECT_TRUE(d.post());
    };
    ASSERT_TRUE(ds->open());
    ds->append();
    (*ds)["ID_GRUPO"].setAsInteger(1);
    EXPECT_TRUE(ds->post());
    EXPECT_EQ(count("SIS_GRUPOS"), 2);
    EXPECT_EQ(ds->recordCount(), 2);
    EXPECT_EQ((*ds)["ID_GRUPO"].asInteger(), 101);
}

TEST_F(DataSetTest, PostInsideAnotherDataSetsEvent)
{
    auto g = groups();
    DataSet u(c);
    u.setSql("SELECT * FROM SIS_USUARIOS");
    u.setUpdateTable("SIS_USUARIOS");
    ASSERT_TRUE(u.open());
    g->afterPost = [&](DataSet &d) {
        u.append();
        u["ID_USUARIO"].setAsInteger(d["ID_GRUPO"].asInteger());
        u["ID_GRUPO"].setAsInteger(d["ID_GRUPO"].asInteger());
        EXPECT_TRUE(u.post());
    };
    ASSERT_TRUE(g->open());
    g->append();
    (*g)["ID_GRUPO"].setAsInteger(5);
    ASSERT_TRUE(g->post());
    EXPECT_EQ(count("SIS_USUARIOS WHERE ID_GRUPO = 5"), 1);
}

TEST_F(DataSetTest, DataSetOverAJoinWritesOnlyItsOwnTable)
{
    addGroups(1);
    exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (1, 'ANA', 1)");
    DataSet ds(c);
    ds.setSql("SELECT U.*, G.TX_DESCRICAO AS TX_GRUPO FROM SIS_USUARIOS U "
              "LEFT JOIN SIS_GRUPOS G ON G.ID_GRUPO = U.ID_GRUPO");
    ds.setUpdateTable("SIS_USUARIOS");
    ASSERT_TRUE(ds.open());
    EXPECT_EQ(ds.updateTable(), "SIS_USUARIOS");
    EXPECT_EQ(ds["TX_GRUPO"].asString(), "GRUPO 1");
    EXPECT_FALSE(ds["TX_GRUPO"].isWritable());
    ds.edit();
    ds["TX_USUARIO"].setAsString("BIA");
    ds["TX_GRUPO"].setAsString("OUTRO");
    ASSERT_TRUE(ds.post()) << (c->defaultHandler().errors.empty() ? "" : c->defaultHandler().errors.back().fullText().toStdString());
    EXPECT_EQ(c->scalar("SELECT TX_USUARIO FROM SIS_USUARIOS").toString(), "BIA");
    EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS").toString(), "GRUPO 1");
}

TEST_F(DataSetTest, TableWithoutKeyIsWrittenByItsOldValues)
{
    exec("INSERT INTO SIS_VERSAO (CD_VERSAO) VALUES ('1.0')");
    exec("INSERT INTO SIS_VERSAO (CD_VERSAO) VALUES ('2.0')");
    DataSet ds(c);
    ds.setSql("SELECT * FROM SIS_VERSAO ORDER BY CD_VERSAO");
    ds.setUpdateTable("SIS_VERSAO");
    ASSERT_TRUE(ds.open());
    EXPECT_TRUE(ds.keyFields().isEmpty());
    ds.next();
    ds.edit();
    ds["CD_ANTERIOR"].setAsString("1.0");
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(count("SIS_VERSAO WHERE CD_ANTERIOR = '1.0'"), 1);
    EXPECT_EQ(c->scalar("SELECT CD_VERSAO FROM SIS_VERSAO WHERE CD_ANTERIOR IS NOT NULL").toString(), "2.0");
    ASSERT_TRUE(ds.deleteRecord());
    EXPECT_EQ(count("SIS_VERSAO"), 1);
}

TEST_F(DataSetTest, RowsAreFetchedOnDemand)
{
    exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5000) DO BEGIN "
         "INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (:I, 'G' || :I); I = I + 1; END END");
    auto ds = groups();
    ASSERT_TRUE(ds->open());
    EXPECT_LT(ds->fetchedCount(), 5000);
    EXPECT_FALSE(ds->allFetched());
    ASSERT_TRUE(ds->locate("TX_DESCRICAO", QString("G300")));
    EXPECT_EQ((*ds)["ID_GRUPO"].asInteger(), 300);
    EXPECT_FALSE(ds->allFetched());
    ds->last();
    EXPECT_EQ((*ds)["ID_GRUPO"].asInteger(), 5000);
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recordCount(), 5000);
}

TEST_F(DataSetTest, LocateOptionsAndBookmarks)
{
    addGroups(3);
    auto ds = groups();
    ASSERT_TRUE(ds->open());
    EXPECT_FALSE(ds->locate("TX_DESCRICAO", QString("grupo 2")));
    EXPECT_TRUE(ds->locate("TX_DESCRICAO", QString("grupo 2"), LocateCaseInsensitive));
    const auto mark = ds->bookmark();
    EXPECT_TRUE(ds->locate("TX_DESCRICAO", QString("GRUPO"), LocatePartialKey));
    EXPECT_EQ((*ds)["ID_GRUPO"].asInteger(), 1);
    EXPECT_TRUE(ds->gotoBookmark(mark));
    EXPECT_EQ((*ds)["ID_GRUPO"].asInteger(), 2);
    EXPECT_EQ(ds->lookup("ID_GRUPO", {3}, "TX_DESCRICAO").toString(), "GRUPO 3");
    EXPECT_EQ((*ds)["ID_GRUPO"].asInteger(), 2); // lookup does not move
}

TEST_F(DataSetTest, EditOnAnEmptyDataSetAppends)
{
    auto ds = groups();
    ASSERT_TRUE(ds->open());
    ASSERT_TRUE(ds->edit());
    EXPECT_EQ(ds->state(), DataSetState::Insert);
}

TEST_F(DataSetTest, MovingPostsAPendingEdit)
{
    addGroups(2);
    auto ds = groups();
    ASSERT_TRUE(ds->open());
    ds->edit();
    (*ds)["TX_DESCRICAO"].setAsString("MUDOU");
    ds->next();
    EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 1").toString(), "MUDOU");
}

TEST_F(DataSetTest, DeleteRemovesTheRowAndAFailedDeleteKeepsIt)
{
    addGroups(3);
    auto ds = groups();
    EventLog log;
    ASSERT_TRUE(ds->open());
    ds->next();
    log.attach(*ds);
    ASSERT_TRUE(ds->deleteRecord());
    EXPECT_EQ(log.take(), "beforeDelete,afterDelete,afterScroll");
    EXPECT_EQ(ds->recordCount(), 2);
    EXPECT_EQ((*ds)["ID_GRUPO"].asInteger(), 3);
    EXPECT_EQ(count("SIS_GRUPOS"), 2);
    ds->beforeDelete = [](DataSet &) { Abort(); };
    EXPECT_FALSE(ds->deleteRecord());
    EXPECT_EQ(count("SIS_GRUPOS"), 2);
}

// A delete is guarded like the update of a post: the row goes only while it
// still holds, in the database, what was read: its change stamp where the
// table has one, else every value read.  Otherwise the concurrent-change
// error is reported, nothing is deleted and the row stays in the list.
TEST_F(DataSetTest, DeleteOnlyWhileTheRowHoldsWhatWasRead)
{
    const QDateTime lido(QDate(2024, 5, 2), QTime(8, 0, 0, 120));
    const struct {
        const char *caso;
        const char *tabela, *sql, *outro; // the other user's write, on row 1
        bool apaga;
    } casos[] = {
        {"stamp unchanged", "SIS_GRUPOS", "SELECT * FROM SIS_GRUPOS ORDER BY ID_GRUPO", nullptr, true},
        {"stamp changed by another user", "SIS_GRUPOS", "SELECT * FROM SIS_GRUPOS ORDER BY ID_GRUPO",
         "UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'OUTRO', DT_ATUALIZACAO = '2024-05-02 09:00:00' WHERE ID_GRUPO = 1", false},
        // the stamp stands for the row where the table has one
        {"only a value changed, stamp kept", "SIS_GRUPOS", "SELECT * FROM SIS_GRUPOS ORDER BY ID_GRUPO",
         "UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'OUTRO' WHERE ID_GRUPO = 1", true},
        {"deleted by another user", "SIS_GRUPOS", "SELECT * FROM SIS_GRUPOS ORDER BY ID_GRUPO",
         "DELETE FROM SIS_GRUPOS WHERE ID_GRUPO = 1", false},
        // a dataset that does not read the stamp compares the values it read
        {"stamp not read, value changed", "SIS_GRUPOS", "SELECT ID_GRUPO, TX_DESCRICAO FROM SIS_GRUPOS ORDER BY ID_GRUPO",
         "UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'OUTRO' WHERE ID_GRUPO = 1", false},
        // a table without a stamp: every value read, nulls included
        {"no stamp, unchanged", "SIS_ACESSOS", "SELECT * FROM SIS_ACESSOS ORDER BY ID_ACESSO", nullptr, true},
        {"no stamp, a value changed", "SIS_ACESSOS", "SELECT * FROM SIS_ACESSOS ORDER BY ID_ACESSO",
         "UPDATE SIS_ACESSOS SET TX_DESCRICAO = 'OUTRO' WHERE ID_ACESSO = 1", false},
        {"no stamp, a null filled", "SIS_ACESSOS", "SELECT * FROM SIS_ACESSOS ORDER BY ID_ACESSO",
         "UPDATE SIS_ACESSOS SET ID_PARENT = 2 WHERE ID_ACESSO = 1", false},
    };
    auto outro = db.openAnother();
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        const QString tabela = QString::fromLatin1(k.tabela);
        exec("DELETE FROM SIS_GRUPOS");
        exec("DELETE FROM SIS_ACESSOS");
        for (int id : {1, 2}) {
            exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO, DT_ATUALIZACAO) VALUES (?, 'G', ?)", {id, lido});
            exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO, TX_DESCRICAO) VALUES (?, 'ORV', 'A')", {id});
        }
        DataSet ds(c);
        ds.setSql(QString::fromLatin1(k.sql));
        ds.setUpdateTable(tabela);
        ASSERT_TRUE(ds.open());
        if (k.outro) {
            ASSERT_TRUE(outro->exec(QString::fromLatin1(k.outro)));
        }
        const QString depoisDoOutro = c->scalar("SELECT LIST(L) FROM (SELECT ID_GRUPO || COALESCE(TX_DESCRICAO, '') AS L "
                                                "FROM SIS_GRUPOS UNION ALL SELECT ID_ACESSO || COALESCE(TX_DESCRICAO, '') || "
                                                "COALESCE(ID_PARENT, '') FROM SIS_ACESSOS)")
                                          .toString();
        c->defaultHandler().errors.clear();

        EXPECT_EQ(ds.deleteRecord(), k.apaga);
        if (k.apaga) {
            EXPECT_TRUE(c->defaultHandler().errors.empty());
            EXPECT_EQ(count(tabela + " WHERE " + ds.keyFields().first() + " = 1"), 0);
            EXPECT_EQ(ds.recordCount(), 1);
        } else {
            ASSERT_EQ(c->defaultHandler().errors.size(), 1u);
            EXPECT_EQ(c->defaultHandler().errors.front().status(), 335544345); // "atualização simultânea"
            EXPECT_EQ(ds.recordCount(), 2);
            EXPECT_EQ(ds.fieldByName(ds.keyFields().first()).asInteger(), 1);
            // the other user's row stays as the other user left it
            EXPECT_EQ(c->scalar("SELECT LIST(L) FROM (SELECT ID_GRUPO || COALESCE(TX_DESCRICAO, '') AS L "
                                "FROM SIS_GRUPOS UNION ALL SELECT ID_ACESSO || COALESCE(TX_DESCRICAO, '') || "
                                "COALESCE(ID_PARENT, '') FROM SIS_ACESSOS)")
                          .toString(),
                      depoisDoOutro);
        }
        // the other row, unchanged, is deleted
        ds.last();
        EXPECT_TRUE(ds.deleteRecord());
        EXPECT_EQ(count(tabela + " WHERE " + ds.keyFields().first() + " = 2"), 0);
    }
}

// A change of a row read is written only while the row still holds, in the
// database, the values read of the fields changed and the stamp; it writes
// only the fields changed, and the fields never read or set in the edit stay
// as they were read, in the database and in the dataset.
TEST_F(DataSetTest, AnEditWritesOnlyWhileTheRowHoldsWhatWasRead)
{
    const QDateTime lido(QDate(2024, 5, 2), QTime(8, 0, 0, 120));
    const struct {
        const char *caso;
        const char *outro; // the other user's write, on row 1
        bool grava;
        const char *noBanco; // row 1 afterwards: text, user, stamp's hour
    } casos[] = {
        {"row as read", nullptr, true, "NOVO|7|8"},
        {"stamp changed by another user", "UPDATE SIS_GRUPOS SET DT_ATUALIZACAO = '2024-05-02 09:00:00' WHERE ID_GRUPO = 1",
         false, "G|7|9"},
        {"the field changed was changed by another user", "UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'OUTRO' WHERE ID_GRUPO = 1",
         false, "OUTRO|7|8"},
        {"a field not changed here was changed by another user", "UPDATE SIS_GRUPOS SET ID_USUARIO = 9 WHERE ID_GRUPO = 1",
         true, "NOVO|9|8"},
        {"deleted by another user", "DELETE FROM SIS_GRUPOS WHERE ID_GRUPO = 1", false, ""},
    };
    auto outro = db.openAnother();
    const QString linha1 = "SELECT TX_DESCRICAO || '|' || ID_USUARIO || '|' || EXTRACT(HOUR FROM DT_ATUALIZACAO) "
                           "FROM SIS_GRUPOS WHERE ID_GRUPO = 1";
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        exec("DELETE FROM SIS_GRUPOS");
        for (int id : {1, 2}) exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO, ID_USUARIO, DT_ATUALIZACAO) VALUES (?, 'G', 7, ?)", {id, lido});
        auto ds = groups();
        ASSERT_TRUE(ds->open());
        ASSERT_TRUE(ds->edit());
        if (k.outro) {
            ASSERT_TRUE(outro->exec(QString::fromLatin1(k.outro)));
        }
        c->defaultHandler().errors.clear();
        ds->fieldByName("TX_DESCRICAO").setAsString("NOVO");
        EXPECT_EQ(ds->fieldByName("TX_DESCRICAO").oldValue().toString(), "G");
        EXPECT_EQ(ds->post(), k.grava);
        EXPECT_EQ(c->scalar(linha1).toString(), QString::fromLatin1(k.noBanco));
        if (k.grava) {
            EXPECT_TRUE(c->defaultHandler().errors.empty());
            EXPECT_EQ(ds->state(), DataSetState::Browse);
            // the row as the dataset holds it: what it wrote, the rest as read
            EXPECT_EQ(ds->fieldByName("TX_DESCRICAO").asString(), "NOVO");
            EXPECT_EQ(ds->fieldByName("ID_USUARIO").asInteger(), 7);
            EXPECT_EQ(ds->fieldByName("DT_ATUALIZACAO").asDateTime(), lido);
        } else {
            ASSERT_EQ(c->defaultHandler().errors.size(), 1u);
            EXPECT_EQ(c->defaultHandler().errors.front().status(), 335544345); // "atualização simultânea"
            // still being edited, with the value typed and the values read
            EXPECT_EQ(ds->state(), DataSetState::Edit);
            EXPECT_EQ(ds->fieldByName("TX_DESCRICAO").asString(), "NOVO");
            EXPECT_EQ(ds->fieldByName("DT_ATUALIZACAO").oldValue().toDateTime(), lido);
            ds->cancel();
            EXPECT_EQ(ds->fieldByName("TX_DESCRICAO").asString(), "G");
        }
        // the other row, read and posted with the same statement, is written
        ds->last();
        ASSERT_TRUE(ds->edit());
        ds->fieldByName("TX_DESCRICAO").setAsString("SEGUNDO");
        EXPECT_TRUE(ds->post());
        EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO || '|' || ID_USUARIO FROM SIS_GRUPOS WHERE ID_GRUPO = 2").toString(), "SEGUNDO|7");
    }
}

// A row this dataset wrote is deleted by what it wrote: the stamp its post
// set, or, without a stamp, the values it inserted (text longer than the
// column compared as it was cut).
TEST_F(DataSetTest, DeleteOfARowThisDataSetWrote)
{
    auto ds = groups();
    ds->addBeforePostRule([](DataSet &d) { d["DT_ATUALIZACAO"].setValue(QDateTime(QDate(2024, 5, 2), QTime(8, 0, 0, 5))); });
    ASSERT_TRUE(ds->open());
    ASSERT_TRUE(ds->append());
    (*ds)["ID_GRUPO"].setAsInteger(4);
    ASSERT_TRUE(ds->post());
    ASSERT_TRUE(ds->edit());
    (*ds)["TX_DESCRICAO"].setAsString("NOVO");
    ASSERT_TRUE(ds->post());
    EXPECT_TRUE(ds->deleteRecord());
    EXPECT_EQ(count("SIS_GRUPOS"), 0);

    DataSet a(c);
    a.setSql("SELECT * FROM SIS_ACESSOS");
    a.setUpdateTable("SIS_ACESSOS");
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(a.append());
    a["ID_ACESSO"].setAsInteger(9);
    a["CD_ACESSO"].setAsString(QString(30, u'X'));
    ASSERT_TRUE(a.post());
    EXPECT_TRUE(a.deleteRecord());
    EXPECT_EQ(count("SIS_ACESSOS"), 0);
    EXPECT_TRUE(c->defaultHandler().errors.empty());
}

TEST_F(DataSetTest, CalculatedAndLookupFields)
{
    addGroups(2);
    exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (1, 'ana', 2)");
    auto g = groups();
    ASSERT_TRUE(g->open());
    DataSet u(c);
    usersWithGroupAndCalculated(u, *g);
    u.onCalcFields = [](DataSet &d) { d["TX_MAIUSCULO"].setAsString(d["TX_USUARIO"].asString().toUpper()); };
    ASSERT_TRUE(u.open());
    EXPECT_EQ(u["TX_GRUPO"].asString(), "GRUPO 2");
    EXPECT_EQ(u["TX_MAIUSCULO"].asString(), "ANA");
    u.edit();
    u["TX_USUARIO"].setAsString("bia");
    u["ID_GRUPO"].setAsInteger(1);
    EXPECT_EQ(u["TX_MAIUSCULO"].asString(), "BIA"); // recomputed as the row changes
    EXPECT_EQ(u["TX_GRUPO"].asString(), "GRUPO 1");
    ASSERT_TRUE(u.post());
}

// A run that sets many values with controls disabled has its calculated and
// lookup fields computed when one is read or at the post, not after every value.
TEST_F(DataSetTest, CalculatedFieldsWaitForAReadWhileControlsAreDisabled)
{
    addGroups(2);
    auto g = groups();
    ASSERT_TRUE(g->open());
    DataSet u(c);
    usersWithGroupAndCalculated(u, *g);
    int calculos = 0;
    u.onCalcFields = [&](DataSet &d) {
        ++calculos;
        d["TX_MAIUSCULO"].setAsString(d["TX_USUARIO"].asString().toUpper());
    };
    ASSERT_TRUE(u.open());
    u.disableControls();
    ASSERT_TRUE(u.append());
    calculos = 0;
    u["ID_USUARIO"].setAsInteger(7);
    u["TX_USUARIO"].setAsString("caio");
    u["ID_GRUPO"].setAsInteger(2);
    EXPECT_EQ(calculos, 0);
    EXPECT_EQ(u["TX_MAIUSCULO"].asString(), "CAIO");
    EXPECT_EQ(u["TX_GRUPO"].asString(), "GRUPO 2");
    EXPECT_EQ(calculos, 1);
    u["TX_USUARIO"].setAsString("davi");
    ASSERT_TRUE(u.post());
    u.enableControls();
    EXPECT_EQ(u["TX_MAIUSCULO"].asString(), "DAVI"); // the posted row keeps what the post computed
    // enabled again, every value set computes them at once
    ASSERT_TRUE(u.edit());
    calculos = 0;
    u["TX_USUARIO"].setAsString("eva");
    EXPECT_EQ(calculos, 1);
    u.cancel();
}

TEST_F(DataSetTest, CursorOpenedInsideATransactionOutlivesTheCommit)
{
    exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500) DO BEGIN "
         "INSERT INTO SIS_GRUPOS (ID_GRUPO) VALUES (:I); I = I + 1; END END");
    ASSERT_TRUE(c->beginTransaction());
    auto ds = groups();
    ASSERT_TRUE(ds->open());
    EXPECT_FALSE(ds->allFetched());
    ASSERT_TRUE(c->commit());
    EXPECT_EQ(ds->recordCount(), 500);
}

// A dataset that reads one row by its key, opened again for each key inside
// one transaction: the row is read whole and written, a missing key reads
// nothing, and the writes stand or fall with the transaction.
TEST_F(DataSetTest, ARowReadByItsKeyIsWrittenInsideTheTransaction)
{
    addGroups(3);
    const struct {
        bool confirma;
        const char *depois; // the groups' texts afterwards
    } casos[] = {{true, "LIDO 1|GRUPO 2|LIDO 3"}, {false, "GRUPO 1|GRUPO 2|GRUPO 3"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.confirma);
        DataSet ds(c);
        ds.setSql("SELECT * FROM SIS_GRUPOS WHERE ID_GRUPO = :ID_GRUPO");
        ds.setUpdateTable("SIS_GRUPOS");
        ds.setAtMostOneRow(true);
        ASSERT_TRUE(c->beginTransaction());
        for (const int id : {1, 9, 3}) {
            ds.close();
            ds.setParam("ID_GRUPO", id);
            ASSERT_TRUE(ds.open());
            if (id == 9) {
                EXPECT_TRUE(ds.isEmpty());
                EXPECT_EQ(ds.recordCount(), 0);
                continue;
            }
            EXPECT_EQ(ds.recordCount(), 1);
            EXPECT_EQ(ds.fieldByName("TX_DESCRICAO").asString(), QString("GRUPO %1").arg(id));
            ASSERT_TRUE(ds.edit());
            ds.fieldByName("TX_DESCRICAO").setAsString(QString("LIDO %1").arg(id));
            ASSERT_TRUE(ds.post());
        }
        ASSERT_TRUE(k.confirma ? c->commit() : c->rollback());
        EXPECT_EQ(c->scalar("SELECT LIST(TX_DESCRICAO, '|') FROM (SELECT TX_DESCRICAO FROM SIS_GRUPOS ORDER BY ID_GRUPO)")
                      .toString(),
                  QString::fromLatin1(k.depois));
        exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'GRUPO ' || ID_GRUPO");
    }
}

TEST_F(DataSetTest, WritesAreCommittedAtOnceForOtherConnections)
{
    auto other = db.openAnother();
    auto ds = groups();
    ASSERT_TRUE(ds->open());
    ds->append();
    (*ds)["ID_GRUPO"].setAsInteger(1);
    ASSERT_TRUE(ds->post());
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM SIS_GRUPOS").toInt(), 1);
}

TEST_F(DataSetTest, ScriptRunsInOneTransaction)
{
    Script s(*c);
    s.setSilent(true);
    s.setSql("INSERT INTO SIS_GRUPOS (ID_GRUPO) VALUES (1);\nINSERT INTO SIS_GRUPOS (ID_GRUPO) VALUES (1);");
    EXPECT_FALSE(s.execute());
    EXPECT_EQ(count("SIS_GRUPOS"), 0);
    EXPECT_TRUE(c->defaultHandler().errors.empty()); // a silent script leaves errors to its caller
    EXPECT_FALSE(s.lastError().isEmpty());
}

} // namespace

TEST(DataSetStatements, PreparedWritesFollowTheTransactionInForce)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    DataSet ds(&c);
    ds.setSql("SELECT * FROM SIS_GRUPOS");
    ds.setUpdateTable("SIS_GRUPOS");
    ASSERT_TRUE(ds.open());
    auto add = [&](int id) {
        ds.append();
        ds["ID_GRUPO"].setAsInteger(id);
        ds["TX_DESCRICAO"].setAsString("G");
        return ds.post();
    };
    ASSERT_TRUE(add(1));                   // committed at once
    ASSERT_TRUE(c.beginTransaction());
    ASSERT_TRUE(add(2));                   // same statement, now inside the transaction
    ASSERT_TRUE(c.rollback());
    ASSERT_TRUE(add(3));                   // and committed at once again
    EXPECT_EQ(c.scalar("SELECT LIST(ID_GRUPO) FROM (SELECT ID_GRUPO FROM SIS_GRUPOS ORDER BY ID_GRUPO)").toString(), "1,3");
    EXPECT_TRUE(c.defaultHandler().errors.empty());
}

// A dataset opened again and again on one row (a run reading each row again
// before writing it) keeps its fields and, inside a transaction, its write
// statements between opens; it still follows the table when its metadata
// changes in between: a new column is read and written, and a trigger
// another attachment creates refuses the next write made outside a
// transaction.
TEST(DataSetStatements, OpenedAgainItFollowsAChangedTable)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'A')"));
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (2, 'B')"));
    DataSet ds(&c);
    ds.setSql("SELECT * FROM SIS_GRUPOS WHERE ID_GRUPO = :ID");
    ds.setUpdateTable("SIS_GRUPOS");
    auto renomear = [&](int id, const QString &texto) {
        ds.close();
        ds.setParam("ID", id);
        if (!ds.open() || ds.isEmpty() || !ds.edit()) return false;
        ds["TX_DESCRICAO"].setAsString(texto);
        return ds.post();
    };
    ASSERT_TRUE(c.beginTransaction());
    ASSERT_TRUE(renomear(1, "A1"));
    ASSERT_TRUE(renomear(2, "B1"));
    ASSERT_TRUE(c.commit());

    ASSERT_TRUE(c.exec("ALTER TABLE SIS_GRUPOS ADD TX_SIGLA VARCHAR(5)"));
    ds.close();
    ds.setParam("ID", 1);
    ASSERT_TRUE(ds.open());
    ASSERT_NE(ds.findField("TX_SIGLA"), nullptr);
    ASSERT_TRUE(ds.edit());
    ds["TX_SIGLA"].setAsString("GA");
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(c.scalar("SELECT TX_SIGLA FROM SIS_GRUPOS WHERE ID_GRUPO = 1").toString(), "GA");

    EXPECT_TRUE(renomear(1, "A2"));
    EXPECT_TRUE(renomear(2, "B2"));
    ds.close();
    {
        auto outra = db.openAnother();
        ASSERT_TRUE(outra->exec("CREATE EXCEPTION E_GRUPO 'grupo recusado'"));
        ASSERT_TRUE(outra->exec("CREATE TRIGGER TR_GRUPO FOR SIS_GRUPOS BEFORE UPDATE AS BEGIN "
                                "IF (NEW.TX_DESCRICAO = 'X') THEN EXCEPTION E_GRUPO; END"));
    }
    EXPECT_TRUE(renomear(1, "A3"));
    EXPECT_FALSE(renomear(2, "X"));
    EXPECT_EQ(c.defaultHandler().errors.size(), 1u);
    EXPECT_EQ(c.scalar("SELECT LIST(TX_DESCRICAO) FROM (SELECT TX_DESCRICAO FROM SIS_GRUPOS ORDER BY ID_GRUPO)")
                  .toString(),
              "A3,B2");
}

TEST(FormatValue, MasksOfNumbersAndDates)
{
    const struct { QVariant valor; const char *mascara, *esperado; } casos[] = {
        {1234.5, "#,0.00", "1.234,50"},
        {-1234.5, "#,0.00;(#,0.00)", "(1.234,50)"},
        {2.0, "0.0%", "2,0%"},          // a percentage is kept as a percentage
        {0.0333, "0.0000%", "0,0333%"},
        {12.0, "R$ #,0.00", "R$ 12,00"},
        {QDate(2024, 5, 9), "dd/mm/yyyy", "09/05/2024"},
    };
    for (const auto &k : casos)
        EXPECT_EQ(formatValue(k.valor, QString::fromLatin1(k.mascara)), QString::fromUtf8(k.esperado)) << k.mascara;
}

// One row read again in place: the position stays, a detail stays open on
// the same rows and is not read again.
TEST_F(DataSetTest, RefreshRecordReadsTheCurrentRowAgainInPlace)
{
    addGroups(3);
    exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (1, 'U1', 2)");
    auto master = groups();
    DataSet detail(c);
    detail.setSql("SELECT * FROM SIS_USUARIOS WHERE ID_GRUPO = :ID_GRUPO");
    detail.setUpdateTable("SIS_USUARIOS");
    detail.setMasterSource(master.get(), QStringList{"ID_GRUPO"});
    ASSERT_TRUE(master->open());
    ASSERT_TRUE(master->next());
    ASSERT_TRUE(detail.open());
    int reopened = 0;
    detail.afterOpen = [&](DataSet &) { ++reopened; };
    exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'NOVO' WHERE ID_GRUPO IN (2, 3)");
    ASSERT_TRUE(master->refreshRecord());
    EXPECT_EQ(master->recNo(), 1);
    EXPECT_EQ((*master)["TX_DESCRICAO"].asString(), "NOVO");
    EXPECT_EQ(master->valueAt(2, (*master)["TX_DESCRICAO"].index()).toString(), "GRUPO 3"); // others untouched
    EXPECT_EQ(reopened, 0);
    EXPECT_EQ(detail["TX_USUARIO"].asString(), "U1");
    // not while editing, nor for a row that is gone
    ASSERT_TRUE(master->edit());
    EXPECT_FALSE(master->refreshRecord());
    master->cancel();
    exec("DELETE FROM SIS_GRUPOS WHERE ID_GRUPO = 2");
    EXPECT_FALSE(master->refreshRecord());
}

// A list that reads a name with its rows through a join: the row read again
// alone comes from the list's own statement for that row's key, so another
// user's change of the row's key, and of the name it points at, shows in the
// name as it shows in the key; the list's condition (which the row may no
// longer meet) and order are left out, a parameter of a join is bound, and a
// statement that cannot be read for one row (tables joined by a comma), or
// whose inner join now leaves the row out, reads the table's row alone, its
// joined name as it was.
TEST_F(DataSetTest, RefreshRecordReadsTheNamesTheListJoinsForTheRowsKeyNow)
{
    addGroups(3);
    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    const struct {
        const char *sql;
        const char *nomeRelido;
    } casos[] = {
        {"SELECT U.*, G.TX_DESCRICAO AS TX_GRUPO FROM SIS_USUARIOS U LEFT JOIN SIS_GRUPOS G ON G.ID_GRUPO = U.ID_GRUPO "
         "WHERE U.TX_USUARIO STARTING WITH :INICIO ORDER BY U.TX_USUARIO",
         "GERENTES"},
        {"SELECT U.*, G.TX_DESCRICAO AS TX_GRUPO, 'FROM X WHERE' AS TX_ROTULO, (SELECT COUNT(*) FROM SIS_USUARIOS X "
         "WHERE X.ID_GRUPO = U.ID_GRUPO) AS NR_COLEGAS FROM SIS_USUARIOS AS U /* the users, FROM SIS_USUARIOS */ "
         "LEFT JOIN SIS_GRUPOS G ON G.ID_GRUPO = U.ID_GRUPO AND G.ID_GRUPO <> :FORA WHERE U.TX_USUARIO STARTING WITH :INICIO",
         "GERENTES"},
        {"SELECT SIS_USUARIOS.*, G.TX_DESCRICAO AS TX_GRUPO FROM SIS_GRUPOS G RIGHT JOIN SIS_USUARIOS "
         "ON G.ID_GRUPO = SIS_USUARIOS.ID_GRUPO WHERE SIS_USUARIOS.TX_USUARIO STARTING WITH :INICIO",
         "GERENTES"},
        {"SELECT U.*, G.TX_DESCRICAO AS TX_GRUPO FROM SIS_USUARIOS U, SIS_GRUPOS G WHERE G.ID_GRUPO = U.ID_GRUPO "
         "AND U.TX_USUARIO STARTING WITH :INICIO",
         "GRUPO 1"},
        {"SELECT U.*, G.TX_DESCRICAO AS TX_GRUPO FROM SIS_USUARIOS U JOIN SIS_GRUPOS G ON G.ID_GRUPO = U.ID_GRUPO "
         "AND G.ID_GRUPO < :ACIMA WHERE U.TX_USUARIO STARTING WITH :INICIO",
         "GRUPO 1"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.sql);
        exec("DELETE FROM SIS_USUARIOS");
        exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'GRUPO 3' WHERE ID_GRUPO = 3");
        exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (1, 'ANA', 1)");
        exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (2, 'ALICE', 2)");
        DataSet u(c);
        u.setSql(k.sql);
        u.setUpdateTable("SIS_USUARIOS");
        u.setParam("INICIO", "A");
        u.setParam("FORA", 2);
        u.setParam("ACIMA", 3);
        ASSERT_TRUE(u.open());
        ASSERT_TRUE(u.locate("ID_USUARIO", 1));
        EXPECT_EQ(u["TX_GRUPO"].asString(), "GRUPO 1");
        // user B moves the row to another group, renames that group and the
        // row, so it no longer meets the list's condition
        ASSERT_TRUE(outro->exec("UPDATE SIS_USUARIOS SET ID_GRUPO = 3, TX_USUARIO = 'ZECA' WHERE ID_USUARIO = 1"));
        ASSERT_TRUE(outro->exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'GERENTES' WHERE ID_GRUPO = 3"));
        ASSERT_TRUE(u.refreshRecord());
        EXPECT_EQ(u["ID_USUARIO"].asInteger(), 1);
        EXPECT_EQ(u["ID_GRUPO"].asInteger(), 3);
        EXPECT_EQ(u["TX_USUARIO"].asString(), "ZECA");
        EXPECT_EQ(u["TX_GRUPO"].asString(), k.nomeRelido);
        if (u.findField("TX_ROTULO")) {
            EXPECT_EQ(u["TX_ROTULO"].asString(), "FROM X WHERE");
            EXPECT_EQ(u["NR_COLEGAS"].asInteger(), 1);
        }
        EXPECT_EQ(u.recordCount(), 2);
        // the row is written as before, and read again after its post
        ASSERT_TRUE(u.edit());
        u["TX_NOME"].setAsString("Ana Souza");
        ASSERT_TRUE(u.post());
        EXPECT_EQ(c->scalar("SELECT TX_NOME FROM SIS_USUARIOS WHERE ID_USUARIO = 1").toString(), "Ana Souza");
        u.close();
    }
}

// A list whose statement is changed (a filter, another order) reads a row
// again through its statement as it stands now, not the one it had before.
TEST_F(DataSetTest, RefreshRecordFollowsTheListsStatementWhenItChanges)
{
    addGroups(3);
    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    const char *juntos = "SELECT U.*, G.TX_DESCRICAO AS TX_GRUPO FROM SIS_USUARIOS U LEFT JOIN SIS_GRUPOS G "
                         "ON G.ID_GRUPO = U.ID_GRUPO ORDER BY U.TX_USUARIO";
    // the same columns, tables joined by a comma: read again from the table alone
    const char *virgula = "SELECT U.*, G.TX_DESCRICAO AS TX_GRUPO FROM SIS_USUARIOS U, SIS_GRUPOS G "
                          "WHERE G.ID_GRUPO = U.ID_GRUPO ORDER BY U.ID_USUARIO";
    exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (1, 'ANA', 1)");
    DataSet u(c);
    u.setUpdateTable("SIS_USUARIOS");
    int grupo = 1;
    for (const auto &[sql, nome] : {std::pair{juntos, "GRUPO 2"}, std::pair{virgula, "GRUPO 2"},
                                    std::pair{juntos, "GRUPO 1"}}) {
        SCOPED_TRACE(sql);
        u.close();
        u.setSql(sql);
        ASSERT_TRUE(u.open());
        ASSERT_TRUE(u.locate("ID_USUARIO", 1));
        const QString antes = u["TX_GRUPO"].asString();
        grupo = grupo % 3 + 1;
        ASSERT_TRUE(outro->exec("UPDATE SIS_USUARIOS SET ID_GRUPO = ? WHERE ID_USUARIO = 1", {grupo}));
        ASSERT_TRUE(u.refreshRecord());
        EXPECT_EQ(u["ID_GRUPO"].asInteger(), grupo);
        // joined: the new group's name; by a comma: the name as it was read
        EXPECT_EQ(u["TX_GRUPO"].asString(), sql == virgula ? antes : QString::fromLatin1(nome));
    }
}

// A database of its own whose errors are recorded.
using DataSetAfterPost = BancoComErros;

TEST_F(DataSetAfterPost, ARowTheAfterPostCouldNotWriteMakesThePostFail)
{
    ASSERT_TRUE(c->exec("INSERT INTO SIS_GRUPOS (ID_GRUPO) VALUES (101)"));
    DataSet ds(c);
    ds.setSql("SELECT * FROM SIS_GRUPOS");
    ds.setUpdateTable("SIS_GRUPOS");
    bool restante = true;
    ds.afterPost = [&](DataSet &d) {
        if (!restante) return;
        restante = false;
        d.append();
        d["ID_GRUPO"].setAsInteger(101); // refused: the key exists
        d.post();
    };
    ASSERT_TRUE(ds.open());
    ds.append();
    ds["ID_GRUPO"].setAsInteger(1);
    EXPECT_FALSE(ds.post());
    EXPECT_EQ(ds.state(), DataSetState::Insert); // the refused row waits to be fixed
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM SIS_GRUPOS WHERE ID_GRUPO = 1").toInt(), 1);
    EXPECT_EQ(handler.errors.size(), 1u);
}

// A rule after the write that the database refuses (a trigger) undoes the
// post whole: the table keeps the row as it was, the edit waits with the
// changes typed and the values read, even those the edit never read, and
// posting it again writes it; cancelled, the row shows what was read.
TEST_F(DataSetAfterPost, ARefusedRuleAfterTheWritePutsTheEditedRowBack)
{
    ASSERT_TRUE(c->exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO, ID_USUARIO) VALUES (1, 'UM', 7)"));
    ASSERT_TRUE(c->exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO, ID_USUARIO) VALUES (2, 'DOIS', 8)"));
    auto outro = db.openAnother();
    ASSERT_TRUE(outro->exec("CREATE EXCEPTION E_RECUSADO 'recusado'"));
    ASSERT_TRUE(outro->exec("CREATE TRIGGER T_RECUSA FOR SIS_USUARIOS BEFORE INSERT AS BEGIN "
                            "IF (NEW.TX_USUARIO = 'RECUSAR') THEN EXCEPTION E_RECUSADO; END"));
    DataSet ds(c);
    ds.setSql("SELECT * FROM SIS_GRUPOS ORDER BY ID_GRUPO");
    ds.setUpdateTable("SIS_GRUPOS");
    ds.setTransactional(true);
    QString usuario = "RECUSAR";
    ds.afterPost = [&](DataSet &d) {
        const QVariant grupo = d["ID_GRUPO"].value();
        if (!c->exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (?, ?, ?)",
                    {grupo, usuario, grupo}))
            Abort();
    };
    auto tabela = [&](int grupo) {
        return outro->scalar("SELECT TX_DESCRICAO || '/' || ID_USUARIO FROM SIS_GRUPOS WHERE ID_GRUPO = ?", {grupo})
            .toString();
    };
    ASSERT_TRUE(ds.open());
    ASSERT_TRUE(ds.locate("ID_GRUPO", 2));
    ASSERT_TRUE(ds.edit());
    ds["TX_DESCRICAO"].setAsString("NOVO");
    EXPECT_FALSE(ds.post());
    EXPECT_EQ(handler.errors.size(), 1u);
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_EQ(ds["TX_DESCRICAO"].asString(), "NOVO");
    EXPECT_EQ(ds["TX_DESCRICAO"].oldValue().toString(), "DOIS");
    EXPECT_EQ(ds["ID_USUARIO"].asInteger(), 8);
    EXPECT_EQ(ds["ID_USUARIO"].oldValue().toInt(), 8);
    EXPECT_EQ(tabela(2), "DOIS/8");
    EXPECT_EQ(outro->scalar("SELECT COUNT(*) FROM SIS_USUARIOS").toInt(), 0);

    usuario = "ACEITAR";
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds["TX_DESCRICAO"].asString(), "NOVO");
    EXPECT_EQ(ds["ID_USUARIO"].asInteger(), 8);
    EXPECT_EQ(tabela(2), "NOVO/8");
    EXPECT_EQ(outro->scalar("SELECT COUNT(*) FROM SIS_USUARIOS WHERE ID_GRUPO = 2").toInt(), 1);

    usuario = "RECUSAR";
    ASSERT_TRUE(ds.locate("ID_GRUPO", 1));
    ASSERT_TRUE(ds.edit());
    ds["ID_USUARIO"].setAsInteger(9);
    EXPECT_FALSE(ds.post());
    ds.cancel();
    EXPECT_EQ(ds["TX_DESCRICAO"].asString(), "UM");
    EXPECT_EQ(ds["ID_USUARIO"].asInteger(), 7);
    EXPECT_EQ(tabela(1), "UM/7");
    ASSERT_TRUE(ds.locate("ID_GRUPO", 2));
    EXPECT_EQ(ds["TX_DESCRICAO"].asString(), "NOVO");
}

// A posted row is kept as the engine stored it: reading it back from the
// dataset gives what a fresh read of the table gives, for every column type.
TEST_F(DataSetTest, PostedRowsReadBackAsTheDatabaseKeepsThem)
{
    exec("CREATE TABLE TIPOS (ID INTEGER NOT NULL PRIMARY KEY, TX VARCHAR(10), CH CHAR(3), SM SMALLINT, "
         "BI BIGINT, N2 NUMERIC(15,2), N4 NUMERIC(18,4), DB DOUBLE PRECISION, FL FLOAT, DT DATE, HR TIME, "
         "TS TIMESTAMP, BO BOOLEAN, MEMO BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE 0, OC VARCHAR(4) CHARACTER SET OCTETS)");
    DataSet ds(c);
    ds.setSql("SELECT * FROM TIPOS ORDER BY ID");
    ds.setUpdateTable("TIPOS");
    ASSERT_TRUE(ds.open());
    struct Linha { int id; QVariantMap valores; };
    const Linha linhas[] = {
        {1, {{"TX", QString("ação ÇÃ")}, {"CH", QString("A")}, {"SM", 7}, {"BI", qint64(1) << 40},
             {"N2", 1234.565}, {"N4", -0.00005}, {"DB", 1.0 / 3}, {"FL", 2.5}, {"DT", QDate(2024, 2, 29)},
             {"HR", QTime(23, 59, 58, 123)}, {"TS", QDateTime(QDate(1999, 12, 31), QTime(8, 30, 0, 456))},
             {"BO", true}, {"MEMO", QString("linha 1\nlinha ²")}, {"BIN", QByteArray("\x00\x01\xff", 3)},
             {"OC", QByteArray("ab")}}},
        {2, {}}, // every column null
        {3, {{"TX", QString("")}, {"CH", QString("XYZ")}, {"N2", 0.005}, {"SM", -32768}, {"BO", false}}},
    };
    for (const Linha &l : linhas) {
        ASSERT_TRUE(ds.append());
        ds["ID"].setAsInteger(l.id);
        for (auto it = l.valores.begin(); it != l.valores.end(); ++it) ds[it.key()].setValue(it.value());
        ASSERT_TRUE(ds.post());
    }
    // an edited row too
    ASSERT_TRUE(ds.locate("ID", 3));
    ASSERT_TRUE(ds.edit());
    ds["N4"].setAsFloat(12.34567);
    ds["TX"].setAsString("editado");
    ASSERT_TRUE(ds.post());

    auto comoNoBanco = [&](const char *fase) { expectRowsAsRead(ds, "SELECT * FROM TIPOS ORDER BY ID", 3, fase); };
    comoNoBanco("posted");

    // fetched rows edited: a shorter row is written over its own bytes, a
    // longer one elsewhere, and the rows beside them stay whole
    ds.close();
    ASSERT_TRUE(ds.open());
    const struct {
        int id;
        const char *campo;
        QVariant valor;
    } edicoes[] = {{1, "TX", QString("a")}, {2, "MEMO", QString("agora com texto")}, {3, "TX", QString("0123456789")},
                   {1, "OC", QVariant(QMetaType(QMetaType::QByteArray))}, {3, "TX", QString("b")}};
    for (const auto &e : edicoes) {
        ASSERT_TRUE(ds.locate("ID", e.id));
        ASSERT_TRUE(ds.edit());
        ds[e.campo].setValue(e.valor);
        ASSERT_TRUE(ds.post()) << e.campo;
    }
    comoNoBanco("edited");
}

// A long run of posts in one transaction, as the bulk runs post: every row
// kept reads back as the database keeps it, across the dataset's blocks of
// rows, with text cut to its column, nulls, texts and bytes in blobs, and
// rows written by statements of several shapes (the columns left null are
// not written); then rows of the run edited, some longer than they were.
TEST_F(DataSetTest, ALongRunOfPostsReadsBackAsTheDatabaseKeepsIt)
{
    exec("CREATE TABLE LOTE (ID INTEGER NOT NULL PRIMARY KEY, TX VARCHAR(10), N2 NUMERIC(15,2), "
         "DB DOUBLE PRECISION, TS TIMESTAMP, MEMO BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE 0)");
    DataSet ds(c);
    ds.setSql("SELECT * FROM LOTE ORDER BY ID");
    ds.setUpdateTable("LOTE");
    ASSERT_TRUE(ds.open());
    const int linhas = 6000;
    const QDateTime inicio(QDate(2024, 1, 1), QTime(0, 0));
    ASSERT_TRUE(c->beginTransaction());
    for (int i = 1; i <= linhas; ++i) {
        ASSERT_TRUE(ds.append());
        ds["ID"].setAsInteger(i);
        if (i % 5 == 1) ds["TX"].setAsString(QStringLiteral("LONGO DEMAIS %1").arg(i)); // cut to ten
        else if (i % 5 != 0) ds["TX"].setAsString(QStringLiteral("T%1").arg(i));
        if (i % 3 != 0) ds["N2"].setAsFloat(i * 0.125);
        ds["DB"].setAsFloat(i / 7.0);
        if (i % 4 != 0) ds["TS"].setAsDateTime(inicio.addSecs(i));
        if (i % 100 == 0) ds["MEMO"].setAsString(QStringLiteral("memo %1 ação ").arg(i).repeated(60));
        if (i % 250 == 0) ds["BIN"].setValue(QByteArray(300 + i % 7, char(i % 256)).append('\0').append("fim"));
        ASSERT_TRUE(ds.post()) << i;
    }
    ASSERT_TRUE(ds.locate("ID", 1));
    EXPECT_EQ(ds["TX"].asString(), "LONGO DEMA");
    ASSERT_TRUE(ds.locate("ID", 15));
    EXPECT_TRUE(ds["TX"].isNull());
    EXPECT_TRUE(ds["N2"].isNull());
    // rows of the run edited: text longer than it was, a value made null
    for (int i = 7; i <= linhas; i += 7) {
        ASSERT_TRUE(ds.locate("ID", i));
        ASSERT_TRUE(ds.edit());
        ds["TX"].setAsString(QStringLiteral("MUITO MAIS LONGO %1").arg(i));
        ds["N2"].clear();
        ASSERT_TRUE(ds.post()) << i;
    }
    ASSERT_TRUE(c->commit());
    expectRowsAsRead(ds, "SELECT * FROM LOTE ORDER BY ID", linhas, "run");
    ds.close();
    ASSERT_TRUE(ds.open());
    expectRowsAsRead(ds, "SELECT * FROM LOTE ORDER BY ID", linhas, "read again");
}

// The database refuses the 5 000th row of a run: that post fails once, to
// the handler, and leaves its row being inserted with its values; the rows
// posted before it are the database's, and the run goes on once the row is
// fixed.
TEST_F(DataSetTest, ARefusalHalfWayThroughARunLeavesTheDataSetAsTheDatabase)
{
    exec("CREATE TABLE LOTE (ID INTEGER NOT NULL PRIMARY KEY, TX VARCHAR(10), N2 NUMERIC(15,2))");
    exec("CREATE EXCEPTION EX_LOTE 'linha recusada'");
    exec("CREATE TRIGGER TR_LOTE FOR LOTE BEFORE INSERT AS BEGIN IF (NEW.ID = 5000) THEN EXCEPTION EX_LOTE; END");
    RecordingErrorHandler handler;
    c->setErrorHandler(&handler);
    DataSet ds(c);
    ds.setSql("SELECT * FROM LOTE ORDER BY ID");
    ds.setUpdateTable("LOTE");
    ASSERT_TRUE(ds.open());
    ASSERT_TRUE(c->beginTransaction());
    for (int i = 1; i <= 5000; ++i) {
        ASSERT_TRUE(ds.append());
        ds["ID"].setAsInteger(i);
        ds["TX"].setAsString(QStringLiteral("T%1").arg(i));
        ds["N2"].setAsFloat(i / 100.0);
        if (i < 5000) {
            ASSERT_TRUE(ds.post()) << i;
        }
    }
    EXPECT_FALSE(ds.post());
    EXPECT_EQ(handler.errors.size(), 1u);
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    EXPECT_EQ(ds["ID"].asInteger(), 5000);
    EXPECT_EQ(ds["TX"].asString(), "T5000");
    EXPECT_EQ(count("LOTE"), 4999);
    // the user fixes the row, and the run goes on
    ds["ID"].setAsInteger(50000);
    ASSERT_TRUE(ds.post());
    for (int i = 5001; i <= 5010; ++i) {
        ASSERT_TRUE(ds.append());
        ds["ID"].setAsInteger(i);
        ds["TX"].setAsString(QStringLiteral("T%1").arg(i));
        ASSERT_TRUE(ds.post()) << i;
    }
    EXPECT_EQ(handler.errors.size(), 1u);
    ASSERT_TRUE(c->commit());
    c->setErrorHandler(nullptr);
    // the dataset holds its rows in the order they were posted
    expectRowsAsRead(ds,
                     "SELECT * FROM LOTE ORDER BY CASE WHEN ID < 5000 THEN ID WHEN ID = 50000 THEN 5000 ELSE ID + 1 END",
                     5010, "after the refusal");
}

// A field named in the code is found by what its name says, wherever the
// text is kept: a buffer whose text changes between lookups, small letters,
// a name one letter short or long, and the fields built anew by another
// statement.
TEST_F(DataSetTest, FieldsNamedInTheCodeAreFoundByTheirText)
{
    addGroups(1);
    auto ds = groups();
    ASSERT_TRUE(ds->open());
    const struct {
        const char *texto;
        const char *campo; // null: no such field
    } casos[] = {{"ID_GRUPO", "ID_GRUPO"},     {"TX_DESCRICAO", "TX_DESCRICAO"}, {"id_grupo", "ID_GRUPO"},
                 {"Tx_Descricao", "TX_DESCRICAO"}, {"TX_DESCRICA", nullptr},      {"TX_DESCRICAOS", nullptr},
                 {"ID_GRUPO", "ID_GRUPO"}};
    char nome[32]; // the same buffer for every name
    for (const char *sql : {"SELECT * FROM SIS_GRUPOS", "SELECT TX_DESCRICAO, ID_GRUPO FROM SIS_GRUPOS"}) {
        ds->close();
        ds->setSql(sql);
        ASSERT_TRUE(ds->open()) << sql;
        for (int volta = 0; volta < 2; ++volta)
            for (const auto &caso : casos) {
                std::snprintf(nome, sizeof nome, "%s", caso.texto);
                const Field *f = ds->findField(static_cast<const char *>(nome));
                if (!caso.campo) {
                    EXPECT_EQ(f, nullptr) << sql << ": " << caso.texto;
                    continue;
                }
                ASSERT_NE(f, nullptr) << sql << ": " << caso.texto;
                EXPECT_EQ(f, ds->findField(QString::fromLatin1(caso.campo))) << sql << ": " << caso.texto;
            }
    }
}

// Signals are sent only once something listens, and a listener that comes
// after rows were added and posted unheard hears the next ones.
TEST_F(DataSetTest, AListenerThatComesLaterHearsTheNextRows)
{
    auto ds = groups();
    ASSERT_TRUE(ds->open());
    ASSERT_TRUE(ds->append());
    ds->fieldByName("ID_GRUPO").setAsInteger(1);
    ds->fieldByName("TX_DESCRICAO").setAsString("UM");
    ASSERT_TRUE(ds->post());
    QStringList ouvidos;
    QObject::connect(ds.get(), &DataSet::rowInserted, [&](int at) { ouvidos << QStringLiteral("inserted %1").arg(at); });
    QObject::connect(ds.get(), &DataSet::rowUpdated, [&](int at) { ouvidos << QStringLiteral("updated %1").arg(at); });
    QObject::connect(ds.get(), &DataSet::masterChanged, [&] { ouvidos << QStringLiteral("master"); });
    bool recusar = true;
    QObject::connect(ds.get(), &DataSet::postRequested, [&](bool *refused) { *refused = recusar; });
    ASSERT_TRUE(ds->append());
    ds->fieldByName("ID_GRUPO").setAsInteger(2);
    ds->fieldByName("TX_DESCRICAO").setAsString("DOIS");
    EXPECT_FALSE(ds->post()); // a bound control refused the row
    recusar = false;
    ASSERT_TRUE(ds->post());
    EXPECT_EQ(ouvidos.join(','), "inserted 1,master,master,master,updated 1,master");
    EXPECT_EQ(count("SIS_GRUPOS"), 2);
}

// Closed datasets hand their blocks of rows to the next ones: rows fetched
// into reused blocks, over several blocks, read back whole, and a dataset
// still open keeps its own rows while others close, reopen and the kept
// blocks are given back.
TEST_F(DataSetTest, RowsInBlocksReusedFromClosedDataSetsReadBackWhole)
{
    exec("CREATE TABLE LONGAS (ID INTEGER NOT NULL PRIMARY KEY, TX VARCHAR(2000))");
    constexpr int Linhas = 600; // about 1 kB a row: a few blocks
    const auto texto = [](int id, QChar letra) { return QString(900 + id % 50, letra) + QString::number(id); };
    exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                        "INSERT INTO LONGAS VALUES (:I, RPAD('', 900 + MOD(:I, 50), 'A') || :I); I = I + 1; END END")
             .arg(Linhas));
    const auto conferir = [&](DataSet &ds, QChar letra, const char *quem) {
        int n = 0;
        for (ds.first(); !ds.eof(); ds.next()) {
            ++n;
            ASSERT_EQ(ds["ID"].asInteger(), n) << quem;
            ASSERT_EQ(ds["TX"].asString(), texto(n, letra)) << quem << " row " << n;
        }
        EXPECT_EQ(n, Linhas) << quem;
    };
    DataSet a(c), b(c);
    a.setSql("SELECT * FROM LONGAS ORDER BY ID");
    b.setSql("SELECT ID, REPLACE(TX, 'A', 'B') AS TX FROM LONGAS ORDER BY ID");
    ASSERT_TRUE(a.open());
    conferir(a, u'A', "a");
    a.close(); // its blocks go to the next
    ASSERT_TRUE(b.open());
    conferir(b, u'B', "b in a's blocks");
    ASSERT_TRUE(a.open());
    conferir(a, u'A', "a again");
    a.close();
    DataSet::releaseRowBlocks();
    ASSERT_TRUE(a.open());
    conferir(a, u'A', "a after the kept blocks were given back");
    conferir(b, u'B', "b, open all along");
}

namespace {
// The write check of a test: what it is asked, in order, and what it answers.
struct ConferenciaGravacoes {
    QStringList perguntas;
    std::function<bool(DataSet &, WriteKind)> resposta = [](DataSet &, WriteKind) { return true; };
    ConferenciaGravacoes()
    {
        DataSet::setWriteCheck([this](DataSet &d, WriteKind k) {
            perguntas << d.updateTable() + (k == WriteKind::Insert ? " insert" : k == WriteKind::Update ? " update" : " delete");
            return resposta(d, k);
        });
    }
    ~ConferenciaGravacoes() { DataSet::setWriteCheck({}); }
};
}  // namespace

// The write check is asked before anything of a post or a delete runs: a
// refusal leaves the row being edited (or still there), with no event fired
// and nothing written.  A write made by the rules of another (a post from
// inside a before-post) is asked for its own table too, as if it were made
// alone; refused, the rule fails the outer post and nothing of either is
// written.
TEST_F(DataSetTest, TheWriteCheckIsAskedBeforeEveryWriteAlsoOneMadeInsideAnother)
{
    addGroups(1);
    ConferenciaGravacoes conferencia;
    auto ds = groups();
    EventLog log;
    log.attach(*ds);
    ASSERT_TRUE(ds->open());
    log.take();

    conferencia.resposta = [](DataSet &, WriteKind) { return false; };
    ASSERT_TRUE(ds->append());
    (*ds)["ID_GRUPO"].setAsInteger(2);
    (*ds)["TX_DESCRICAO"].setAsString("NOVO");
    log.take();
    EXPECT_FALSE(ds->post());
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(log.take(), "");
    ds->cancel();
    ASSERT_TRUE(ds->first());
    ASSERT_TRUE(ds->edit());
    (*ds)["TX_DESCRICAO"].setAsString("MUDADO");
    log.take();
    EXPECT_FALSE(ds->post());
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    ds->cancel();
    log.take();
    EXPECT_FALSE(ds->deleteRecord());
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(conferencia.perguntas, (QStringList{"SIS_GRUPOS insert", "SIS_GRUPOS update", "SIS_GRUPOS delete"}));
    EXPECT_EQ(c->scalar("SELECT LIST(TX_DESCRICAO) FROM SIS_GRUPOS").toString(), "GRUPO 1");

    // allowed: the post writes, and so does the row its before-post writes
    // in another table, asked for that table
    conferencia.perguntas.clear();
    conferencia.resposta = [](DataSet &, WriteKind) { return true; };
    auto outro = std::make_unique<DataSet>(c);
    outro->setSql("SELECT * FROM SIS_ACESSOS");
    outro->setUpdateTable("SIS_ACESSOS");
    ASSERT_TRUE(outro->open());
    ds->beforePost = [&](DataSet &) {
        ASSERT_TRUE(outro->append());
        (*outro)["ID_ACESSO"].setAsInteger(1);
        (*outro)["CD_ACESSO"].setAsString("X");
        ASSERT_TRUE(outro->post());
    };
    ASSERT_TRUE(ds->edit());
    (*ds)["TX_DESCRICAO"].setAsString("MUDADO");
    EXPECT_TRUE(ds->post());
    EXPECT_EQ(conferencia.perguntas, (QStringList{"SIS_GRUPOS update", "SIS_ACESSOS insert"}));
    EXPECT_EQ(count("SIS_ACESSOS WHERE CD_ACESSO = 'X'"), 1);
    EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS").toString(), "MUDADO");

    // the row written inside refused for its table: the outer post fails
    // and stays in edit, and neither row is written
    conferencia.perguntas.clear();
    conferencia.resposta = [](DataSet &d, WriteKind) { return d.updateTable() != "SIS_ACESSOS"; };
    ds->beforePost = [&](DataSet &) {
        ASSERT_TRUE(outro->append());
        (*outro)["ID_ACESSO"].setAsInteger(2);
        (*outro)["CD_ACESSO"].setAsString("Y");
        if (!outro->post()) {
            outro->cancel();
            Abort();
        }
    };
    ASSERT_TRUE(ds->edit());
    (*ds)["TX_DESCRICAO"].setAsString("OUTRO");
    EXPECT_FALSE(ds->post());
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(conferencia.perguntas, (QStringList{"SIS_GRUPOS update", "SIS_ACESSOS insert"}));
    EXPECT_EQ(count("SIS_ACESSOS WHERE CD_ACESSO = 'Y'"), 0);
    EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS").toString(), "MUDADO");
    ds->cancel();

    conferencia.perguntas.clear();
    ds->beforePost = nullptr;
    EXPECT_TRUE(ds->deleteRecord());
    EXPECT_EQ(conferencia.perguntas, QStringList{"SIS_GRUPOS delete"});
    EXPECT_EQ(count("SIS_GRUPOS"), 0);
}
