#include "ChavesCarimbos.h"
#include "Relogio.h"
#include "db/DataSet.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <chrono>
#include <future>
#include <set>
#include <thread>

class ChavesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_DB_OK(db); }
    void TearDown() override { Relogio::DefinirParaTestes({}); }
    TestDatabase db;
};

TEST_F(ChavesTest, CountersStartAtOneAndGrowPerExactName)
{
    Connection &c = db.connection();
    EXPECT_EQ(Chaves::GerarCodigo(c, "ORV_CLIENTES"), 1);
    EXPECT_EQ(Chaves::GerarCodigo(c, "ORV_CLIENTES"), 2);
    EXPECT_EQ(Chaves::GerarCodigo(c, "orv_clientes"), 1); // case makes another counter
    EXPECT_EQ(c.scalar("SELECT ID_CODIGO FROM SIS_CODIGOS WHERE TX_TABELA = 'ORV_CLIENTES'").toInt(), 2);
}

TEST_F(ChavesTest, TwoComputersDrawingInterleavedNeverShareAKey)
{
    auto outro = db.openAnother();
    std::set<int> chaves;
    for (int i = 0; i < 100; ++i) {
        chaves.insert(Chaves::GerarCodigo(db.connection(), "ORV_RECEBIMENTOS"));
        chaves.insert(Chaves::GerarCodigo(*outro, "ORV_RECEBIMENTOS"));
    }
    EXPECT_EQ(chaves.size(), 200u);
    EXPECT_EQ(*chaves.begin(), 1);
    EXPECT_EQ(*chaves.rbegin(), 200);
}

// A counter held by another computer's open transaction: the draw waits for
// it and takes the number after the one it wrote; held past the time conflicts
// are retried, the draw fails with the conflict reported, after that time and
// not after a count of tries (with a lock wait of 1 s, 200 tries took 200 s).
TEST_F(ChavesTest, ADrawWaitsForAHeldCounterAndGivesUpAfterItsTimeNotAfterACount)
{
    Connection &c = db.connection();
    ASSERT_EQ(Chaves::GerarNumeracao(c, "ORV_CLIENTES", 3), "00001");
    const auto segurar = [](Connection &outro) {
        return outro.beginTransaction()
               && outro.exec("UPDATE SIS_NUMERACAO SET CD_NUMERACAO = '00041' WHERE TX_TABELA = 'ORV_CLIENTES'");
    };

    // the other computer, a thread with a connection of its own, commits 0.8 s after it took the row
    std::promise<bool> preso;
    std::thread outroComputador([&] {
        auto outro = db.openAnother();
        const bool ok = segurar(*outro);
        preso.set_value(ok);
        if (!ok) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        outro->commit();
    });
    ASSERT_TRUE(preso.get_future().get());
    EXPECT_EQ(Chaves::GerarNumeracao(c, "ORV_CLIENTES", 3), "00042");
    outroComputador.join();
    EXPECT_TRUE(c.defaultHandler().errors.empty());

    auto outro = db.openAnother();
    c.setLockTimeout(1);
    ASSERT_TRUE(segurar(*outro));
    // (set only around the draw: a failed check leaves the program's time for the next tests)
    const int esperaPrograma = Chaves::EsperaConflitosMs();
    Chaves::DefinirEsperaConflitosMs(2500);
    QElapsedTimer t;
    t.start();
    bool ok = true;
    EXPECT_EQ(Chaves::GerarNumeracao(c, "ORV_CLIENTES", 3, &ok), "");
    const qint64 levou = t.elapsed();
    Chaves::DefinirEsperaConflitosMs(esperaPrograma);
    EXPECT_FALSE(ok);
    EXPECT_GE(levou, 2500);
    EXPECT_LT(levou, 60000);
    ASSERT_EQ(c.defaultHandler().errors.size(), 1u);
    // the conflict itself is what is reported (a lock wait ends as a deadlock or an update conflict)
    const DbError &erro = c.defaultHandler().errors.back();
    EXPECT_TRUE(erro.hasCode(335544336) || erro.hasCode(335544451) || erro.hasCode(335544510)) << erro.fullText().toStdString();
    c.defaultHandler().errors.clear();
    ASSERT_TRUE(outro->rollback());
    EXPECT_EQ(Chaves::GerarNumeracao(c, "ORV_CLIENTES", 3), "00043");
}

TEST_F(ChavesTest, NumberingRules)
{
    Connection &c = db.connection();
    EXPECT_FALSE(Chaves::NumeracaoAutomatica(c, "ORV_CLIENTES"));
    EXPECT_EQ(Chaves::GerarNumeracao(c, "ORV_CLIENTES", 3), "00001");
    EXPECT_TRUE(Chaves::NumeracaoAutomatica(c, "ORV_CLIENTES"));
    EXPECT_EQ(Chaves::GerarNumeracao(c, "ORV_CLIENTES", 3), "00002");

    ASSERT_TRUE(c.exec("UPDATE SIS_NUMERACAO SET CD_NUMERACAO = '99999' WHERE TX_TABELA = 'ORV_CLIENTES'"));
    EXPECT_EQ(Chaves::GerarNumeracao(c, "ORV_CLIENTES", 3), "100000");

    ASSERT_TRUE(c.exec("INSERT INTO SIS_NUMERACAO (TX_TABELA, TP_AUTOMATICO, CD_NUMERACAO) VALUES ('ORV_FORNECEDORES', 'N', '00007')"));
    EXPECT_EQ(Chaves::GerarNumeracao(c, "ORV_FORNECEDORES", 3), "");
    EXPECT_FALSE(Chaves::NumeracaoAutomatica(c, "ORV_FORNECEDORES"));
    EXPECT_EQ(c.scalar("SELECT CD_NUMERACAO FROM SIS_NUMERACAO WHERE TX_TABELA = 'ORV_FORNECEDORES'").toString(), "00007");
}

TEST(Numeracao, TypedNumbersAreNormalised)
{
    const std::pair<const char *, const char *> casos[] = {
        {"42", "00042"}, {"abc", "00000"}, {"", "00000"}, {"123456", "123456"}, {" 7 ", "00007"}};
    for (const auto &[entrada, esperado] : casos)
        EXPECT_EQ(Chaves::NormalizarNumeracao(entrada), QString(esperado)) << entrada;
}

TEST_F(ChavesTest, DatasetsTakeTheirKeyInAfterInsertAndStampsInBeforePost)
{
    Connection &c = db.connection();
    const QDateTime fixo(QDate(2024, 5, 10), QTime(9, 30));
    Relogio::DefinirParaTestes([&] { return fixo; });
    DataSet ds(&c);
    ds.setSql("SELECT * FROM SIS_GRUPOS");
    ds.setUpdateTable("SIS_GRUPOS");
    int usuario = 5;
    AplicarChaveCarimbo(ds, {"ID_GRUPO", "SIS_GRUPOS"}, c, [&] { return usuario; });
    int chaveVistaNoHandler = -1;
    ds.afterInsert = [&](DataSet &d) { chaveVistaNoHandler = d["ID_GRUPO"].asInteger(); };
    ASSERT_TRUE(ds.open());
    ds.append();
    EXPECT_EQ(chaveVistaNoHandler, 1);
    ds["TX_DESCRICAO"].setAsString("VENDAS");
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(c.scalar("SELECT ID_USUARIO FROM SIS_GRUPOS WHERE ID_GRUPO = 1").toInt(), 5);
    EXPECT_EQ(c.scalar("SELECT DT_ATUALIZACAO FROM SIS_GRUPOS WHERE ID_GRUPO = 1").toDateTime(), fixo);

    // a cancelled insert uses its key up
    ds.append();
    ds.cancel();
    ds.append();
    EXPECT_EQ(ds["ID_GRUPO"].asInteger(), 3);
}

TEST_F(ChavesTest, DateOnlyStampLeavesTheUserColumnAlone)
{
    Connection &c = db.connection();
    DataSet ds(&c);
    ds.setSql("SELECT * FROM SIS_USUARIOS");
    ds.setUpdateTable("SIS_USUARIOS");
    AplicarChaveCarimbo(ds, {"ID_USUARIO", "SIS_USUARIOS", Carimbo::SomenteData}, c, [] { return 99; });
    ASSERT_TRUE(ds.open());
    ds.append();
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(c.scalar("SELECT ID_USUARIO FROM SIS_USUARIOS").toInt(), 1);
    EXPECT_FALSE(c.scalar("SELECT DT_ATUALIZACAO FROM SIS_USUARIOS").isNull());
}

TEST_F(ChavesTest, ARunReservesItsKeysAtOnceAndAFailedRunLeavesAGap)
{
    Connection &c = db.connection();
    auto outro = db.openAnother();
    EXPECT_EQ(Chaves::GerarCodigo(c, "SIS_GRUPOS"), 1);
    std::set<int> chaves;
    {
        Chaves::LoteChaves lote(c, "SIS_GRUPOS", 4);
        DataSet ds(&c);
        ds.setSql("SELECT * FROM SIS_GRUPOS");
        ds.setUpdateTable("SIS_GRUPOS");
        AplicarChaveCarimbo(ds, {"ID_GRUPO", "SIS_GRUPOS"}, c, [] { return 1; });
        ASSERT_TRUE(ds.open());
        ASSERT_TRUE(c.beginTransaction());
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(ds.append());
            chaves.insert(ds["ID_GRUPO"].asInteger());
            ds["TX_DESCRICAO"].setAsString(QString("GRUPO %1").arg(i));
            ASSERT_TRUE(ds.post());
            // another computer drawing meanwhile gets a key after the reserved block
            if (i == 1) chaves.insert(Chaves::GerarCodigo(*outro, "SIS_GRUPOS"));
        }
        EXPECT_EQ(lote.usadas(), 6);
        ASSERT_TRUE(c.commit());
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM SIS_GRUPOS").toInt(), 6);
    }
    // blocks 2..5 and 7..10, each reserved by one statement; 6 went to the other computer
    EXPECT_EQ(chaves, (std::set<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(c.scalar("SELECT ID_CODIGO FROM SIS_CODIGOS WHERE TX_TABELA = 'SIS_GRUPOS'").toInt(), 10);

    // a run rolled back leaves its block as a gap; keys after it come from the counter again
    {
        Chaves::LoteChaves lote(c, "SIS_GRUPOS", 100);
        ASSERT_TRUE(c.beginTransaction());
        EXPECT_EQ(Chaves::GerarCodigo(c, "SIS_GRUPOS"), 11);
        c.rollback();
    }
    EXPECT_EQ(Chaves::GerarCodigo(c, "SIS_GRUPOS"), 111);
    EXPECT_EQ(Chaves::ReservarCodigos(c, "NOVO_CONTADOR", 50), 1);
    EXPECT_EQ(Chaves::GerarCodigo(c, "NOVO_CONTADOR"), 51);
}

// An account's counter: the number it holds plus one, in so many digits (text
// that is not a number counts as zero); "" for an account that numbers by
// hand or none at all; only the account named moves.
TEST_F(ChavesTest, AnAccountsNextNumberIsItsCounterPlusOne)
{
    Connection &c = db.connection();
    const Chaves::ContadorConta cheques{"ORV_CONTASBANCARIAS", "ID_CONTABANCARIA", "CD_CHEQUE", "TP_CHEQUE", 6};
    const Chaves::ContadorConta documentos{"ORV_CONTASBANCARIAS", "ID_CONTABANCARIA", "CD_DOCUMENTO", "TP_DOCUMENTO", 5};
    const Chaves::ContadorConta qualquer{"ORV_CONTASBANCARIAS", "ID_CONTABANCARIA", "CD_DOCUMENTO", nullptr, 5};
    const struct {
        const Chaves::ContadorConta &contador;
        const char *tipo, *atual, *numero, *guardado;
    } casos[] = {
        {cheques, "A", "000120", "000121", "000121"},
        {cheques, "A", "999999", "1000000", "1000000"},
        {cheques, "A", nullptr, "000001", "000001"},
        {cheques, "A", " 41 ", "000042", "000042"},
        {cheques, "A", "12ab", "000001", "000001"},
        {cheques, "M", "000120", "", "000120"},
        {cheques, nullptr, "000120", "", "000120"},
        {documentos, "A", "00007", "00008", "00008"},
        {documentos, "M", "00007", "", "00007"},
        {qualquer, "M", "00007", "00008", "00008"},
    };
    ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, TP_CHEQUE, CD_CHEQUE, "
                       "TP_DOCUMENTO, CD_DOCUMENTO) VALUES (99, 'OUTRA', 'A', '000050', 'A', '00050')"));
    int id = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE(++id);
        const QString coluna = QString::fromLatin1(k.contador.coluna);
        const QString tipo = coluna == QLatin1String("CD_CHEQUE") ? QStringLiteral("TP_CHEQUE") : QStringLiteral("TP_DOCUMENTO");
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, %1, %2) "
                                          "VALUES (?, 'BANCO', ?, ?)").arg(tipo, coluna),
                           {id, k.tipo ? QVariant(QString::fromLatin1(k.tipo)) : QVariant(),
                            k.atual ? QVariant(QString::fromLatin1(k.atual)) : QVariant()}));
        bool ok = false;
        EXPECT_EQ(Chaves::ProximoNumeroConta(c, k.contador, id, 7, &ok), QString::fromLatin1(k.numero));
        EXPECT_TRUE(ok);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT %1 FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = ?").arg(coluna), {id})
                      .toString(),
                  QString::fromLatin1(k.guardado));
    }
    bool ok = false;
    EXPECT_EQ(Chaves::ProximoNumeroConta(c, cheques, 1000, 7, &ok), QString()); // no such account
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.scalar("SELECT CD_CHEQUE || ' ' || CD_DOCUMENTO FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 99")
                  .toString(),
              "000050 00050");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ORV_CONTASBANCARIAS WHERE ID_USUARIO = 7").toInt(), 7);
    EXPECT_TRUE(c.defaultHandler().errors.empty());
}

// The counter is read where it is kept: a number another computer wrote is
// followed; a number drawn inside a transaction that is given up stays drawn
// (a gap, never the same number twice); a refusal by the database is
// reported, gives no number and moves nothing.
TEST_F(ChavesTest, AnAccountsNumberFollowsOtherComputersAndARefusalGivesNone)
{
    Connection &c = db.connection();
    const Chaves::ContadorConta cheques{"ORV_CONTASBANCARIAS", "ID_CONTABANCARIA", "CD_CHEQUE", "TP_CHEQUE", 6};
    ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, TP_CHEQUE, CD_CHEQUE) "
                       "VALUES (1, 'BANCO', 'A', '000120')"));
    // the database refuses the account's number 000504
    ASSERT_TRUE(c.exec("CREATE EXCEPTION E_RECUSA 'recusado'"));
    ASSERT_TRUE(c.exec("CREATE TRIGGER TR_RECUSA FOR ORV_CONTASBANCARIAS BEFORE UPDATE AS BEGIN "
                       "IF (NEW.CD_CHEQUE = '000504' AND NOT EXISTS (SELECT 1 FROM SIS_GRUPOS WHERE ID_GRUPO = 504)) "
                       "THEN EXCEPTION E_RECUSA; END"));
    auto outro = db.openAnother();
    ASSERT_TRUE(outro->exec("UPDATE ORV_CONTASBANCARIAS SET CD_CHEQUE = '000500'"));
    EXPECT_EQ(Chaves::ProximoNumeroConta(c, cheques, 1, 1), "000501");

    ASSERT_TRUE(c.beginTransaction());
    EXPECT_EQ(Chaves::ProximoNumeroConta(c, cheques, 1, 1), "000502");
    c.rollback();
    EXPECT_EQ(Chaves::ProximoNumeroConta(*outro, cheques, 1, 2), "000503");

    bool ok = true;
    EXPECT_EQ(Chaves::ProximoNumeroConta(c, cheques, 1, 1, &ok), QString());
    EXPECT_FALSE(ok);
    ASSERT_EQ(c.defaultHandler().errors.size(), 1u);
    EXPECT_TRUE(c.defaultHandler().errors.front().fullText().contains("recusado"));
    EXPECT_EQ(c.scalar("SELECT CD_CHEQUE FROM ORV_CONTASBANCARIAS").toString(), "000503");
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (504, 'ACEITA')"));
    EXPECT_EQ(Chaves::ProximoNumeroConta(c, cheques, 1, 1, &ok), "000504");
    EXPECT_TRUE(ok);
}

// A draw that collides with another computer is drawn again: nothing of the
// failed statement was written.  The server can also lose the row it was
// reading again while another computer changes it ("no current record for
// fetch operation"); that is the same collision, not a refusal.  Anything
// else is reported at once.
TEST_F(ChavesTest, ADrawIsDoneAgainAfterACollisionAndStopsAtARefusal)
{
    const struct {
        std::vector<long> codigos;
        bool repete;
    } casos[] = {
        {{335544348}, true},                       // no current record for fetch
        {{335544336, 335544451, 335544878}, true}, // deadlock, update conflict, concurrent transaction
        {{335544345, 335544510}, true},            // lock conflict, lock time-out
        {{335544336, 335545096}, true},            // read conflict
        {{335544665, 335544349}, true},            // the new counter inserted by another computer
        {{335544466, 335544558}, false},           // a reference or a check refused
        {{335544321, 335544914}, false},           // a value too long
    };
    Connection &c = db.connection();
    for (const auto &caso : casos) {
        c.defaultHandler().errors.clear();
        int vezes = 0;
        const bool ok = Chaves::RepetirNoLado(c, [&](Connection &) -> std::optional<DbError> {
            if (++vezes > 1) return std::nullopt;
            DbError e;
            e.codes = caso.codigos;
            e.text = QStringLiteral("first try");
            return e;
        });
        EXPECT_EQ(ok, caso.repete) << caso.codigos.front();
        EXPECT_EQ(vezes, caso.repete ? 2 : 1) << caso.codigos.front();
        EXPECT_EQ(c.defaultHandler().errors.size(), caso.repete ? 0u : 1u) << caso.codigos.front();
    }
    c.defaultHandler().errors.clear();
}
