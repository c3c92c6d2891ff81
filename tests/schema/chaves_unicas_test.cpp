// The unique keys of one-time events: a new database has them; the database
// tool brings an older database up to them (the table or columns they need,
// the rows written before the key marked), lists the rows that repeat a key
// and adds it only once none is left.
#include "Atualizacao.h"
#include "ChavesUnicas.h"
#include "db/Query.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

namespace {

// A duplicate in a unique index.
constexpr long ValorRepetido = 335544349;

const ChavesUnicas::ChaveUnica &chave(const char *tabela)
{
    for (const ChavesUnicas::ChaveUnica &k : ChavesUnicas::lista())
        if (k.tabela == QLatin1String(tabela)) return k;
    ADD_FAILURE() << "no key on " << tabela;
    return ChavesUnicas::lista().first();
}

bool linhaAplicada(Connection &c, int conta, const char *linha)
{
    static int id = 0;
    return c.exec(QStringLiteral("INSERT INTO ORV_EXTRATO_APLICADO (ID_APLICACAO, ID_CONTABANCARIA, TX_CHAVE, VL_MOVIMENTO) "
                                 "VALUES (?, ?, ?, 150.25)"),
                  {++id, conta, QString::fromLatin1(linha)});
}

bool ddl(Connection &c, const QString &sql)
{
    DbError e;
    const bool ok = c.execDirect(sql, &e);
    EXPECT_TRUE(ok) << e.fullText().toStdString();
    c.clearMetadataCache();
    return ok;
}

} // namespace

TEST(SchemaChavesUnicas, ANewDatabaseHasEveryKey)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    for (const ChavesUnicas::ChaveUnica &k : ChavesUnicas::lista())
        EXPECT_TRUE(ChavesUnicas::existe(db.connection(), k)) << k.nome.toStdString();
}

TEST(SchemaChavesUnicas, TheToolMarksOlderImportsListsRepeatsThenAddsTheKey)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    // a database from before the key: no index, no origin column
    ASSERT_TRUE(c.execDirect(QStringLiteral("DROP INDEX ") + chave("ORV_RECEBIMENTOS").nome));
    ASSERT_TRUE(c.execDirect("ALTER TABLE ORV_RECEBIMENTOS DROP TP_ORIGEM_RECIBO"));
    c.clearMetadataCache();
    const struct {
        int id;
        const char *recibo, *credito;
    } linhas[] = {
        {1, "00042", "42"},     // imported twice by two users at once
        {2, "00042", "42"},
        {3, "123456", "123456"},// imported, a number of six digits
        {4, "00042", "000777"}, // numbers typed at the cashier, repeated
        {5, "00042", "000778"},
    };
    for (const auto &l : linhas)
        ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, CD_RECIBO, CD_CREDITO) "
                           "VALUES (?, 'R', ?, ?)",
                           {l.id, QString::fromLatin1(l.recibo), QString::fromLatin1(l.credito)}));

    // the repeats are listed, counting the older imports as marked, and
    // nothing changes: no column, no mark
    Atualizacao::Resultado r;
    EXPECT_FALSE(Atualizacao::atualizar(c, r));
    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    EXPECT_EQ(r.bloqueios, (QStringList{
                               QString::fromUtf8("ORV_RECEBIMENTOS ID_RECEBIMENTO=1: recibo importado (origem e número) "
                                                 "\"COB|00042\" se repete"),
                               QString::fromUtf8("ORV_RECEBIMENTOS ID_RECEBIMENTO=2: recibo importado (origem e número) "
                                                 "\"COB|00042\" se repete")}));
    EXPECT_TRUE(r.feitas.isEmpty());
    c.clearMetadataCache();
    EXPECT_EQ(c.tableInfo(QStringLiteral("ORV_RECEBIMENTOS")).column(QStringLiteral("TP_ORIGEM_RECIBO")), nullptr);
    EXPECT_FALSE(ChavesUnicas::existe(c, chave("ORV_RECEBIMENTOS")));

    // one of the repeats deleted: the column, the marks of the older imports, the key
    ASSERT_TRUE(c.exec("DELETE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 2"));
    Atualizacao::Resultado r2;
    EXPECT_TRUE(Atualizacao::atualizar(c, r2)) << r2.erro.toStdString();
    EXPECT_EQ(r2.feitas, (QStringList{QStringLiteral("Coluna: ORV_RECEBIMENTOS.TP_ORIGEM_RECIBO"),
                                      QString::fromUtf8("recibo importado (origem e número): 2 registro(s) anteriores à "
                                                        "chave marcados"),
                                      QString::fromUtf8("Índice: UQ_RECEBIMENTOS_RECIBO")}));
    EXPECT_TRUE(ChavesUnicas::existe(c, chave("ORV_RECEBIMENTOS")));
    EXPECT_EQ(c.scalar("SELECT LIST(ID_RECEBIMENTO, ',') FROM (SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS "
                       "WHERE TP_ORIGEM_RECIBO = 'COB' ORDER BY 1)")
                  .toString(),
              QStringLiteral("1,3"));
    EXPECT_FALSE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_ORIGEM_RECIBO, CD_RECIBO) VALUES (6, 'COB', '00042')"));
    EXPECT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, CD_RECIBO) VALUES (7, '00042')"));

    // run again, it adds nothing
    Atualizacao::Resultado r3;
    EXPECT_TRUE(Atualizacao::atualizar(c, r3));
    EXPECT_TRUE(r3.feitas.isEmpty());
}

TEST(SchemaChavesUnicas, ANewDatabaseAppliesAStatementLineOncePerAccount)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    ASSERT_TRUE(linhaAplicada(c, 4, "FABC123"));
    ASSERT_TRUE(linhaAplicada(c, 5, "FABC123")); // the same FITID on another account
    ASSERT_TRUE(linhaAplicada(c, 4, "D20240315|D|15025|000123"));
    EXPECT_FALSE(linhaAplicada(c, 4, "FABC123"));
    ASSERT_FALSE(c.defaultHandler().errors.empty());
    EXPECT_TRUE(c.defaultHandler().errors.back().hasCode(ValorRepetido));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ORV_EXTRATO_APLICADO").toInt(), 3);
}

TEST(SchemaChavesUnicas, TheToolMakesTheTableListsRepeatedLinesThenAddsTheKey)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    const ChavesUnicas::ChaveUnica &k = chave("ORV_EXTRATO_APLICADO");

    // a database made before the applied lines were kept
    ASSERT_TRUE(ddl(c, QStringLiteral("DROP TABLE ORV_EXTRATO_APLICADO")));
    Atualizacao::Resultado r;
    EXPECT_TRUE(Atualizacao::atualizar(c, r)) << r.erro.toStdString();
    EXPECT_EQ(r.feitas, (QStringList{QStringLiteral("Tabela: ORV_EXTRATO_APLICADO"), QString::fromUtf8("Índice: ") + k.nome}));
    EXPECT_TRUE(ChavesUnicas::existe(c, k));

    // a table without its key, holding a line applied twice
    ASSERT_TRUE(ddl(c, QStringLiteral("DROP INDEX ") + k.nome));
    ASSERT_TRUE(linhaAplicada(c, 4, "FX1"));
    ASSERT_TRUE(linhaAplicada(c, 4, "FX1"));
    ASSERT_TRUE(linhaAplicada(c, 4, "FX2"));
    ASSERT_TRUE(linhaAplicada(c, 5, "FX1"));
    Atualizacao::Resultado r2;
    EXPECT_FALSE(Atualizacao::atualizar(c, r2));
    const int primeira = c.scalar("SELECT MIN(ID_APLICACAO) FROM ORV_EXTRATO_APLICADO").toInt();
    EXPECT_EQ(r2.bloqueios, (QStringList{QStringLiteral("ORV_EXTRATO_APLICADO ID_APLICACAO=%1: linha de extrato aplicada (conta e "
                                                        "linha) \"4|FX1\" se repete")
                                             .arg(primeira),
                                         QStringLiteral("ORV_EXTRATO_APLICADO ID_APLICACAO=%1: linha de extrato aplicada (conta e "
                                                        "linha) \"4|FX1\" se repete")
                                             .arg(primeira + 1)}));
    EXPECT_TRUE(r2.feitas.isEmpty());
    EXPECT_FALSE(ChavesUnicas::existe(c, k));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ORV_EXTRATO_APLICADO").toInt(), 4); // nothing deleted

    ASSERT_TRUE(c.exec("DELETE FROM ORV_EXTRATO_APLICADO WHERE ID_APLICACAO = ?", {primeira + 1}));
    Atualizacao::Resultado r3;
    EXPECT_TRUE(Atualizacao::atualizar(c, r3)) << r3.erro.toStdString();
    EXPECT_EQ(r3.feitas, QStringList{QString::fromUtf8("Índice: ") + k.nome});
    EXPECT_TRUE(ChavesUnicas::existe(c, k));
}
