// The unique keys of one-time events: a new database refuses a statement line
// applied twice to one account; the step that adds the keys to an existing
// database makes the table it lacks, lists the repeated rows and adds nothing
// until they are gone.
#include "ChavesUnicas.h"
#include "db/Connection.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

namespace {

constexpr long ChaveRepetida = 335544665;

bool linha(Connection &c, int conta, const char *chave)
{
    static int id = 0;
    return c.exec(QStringLiteral("INSERT INTO ORV_EXTRATO_APLICADO (ID_APLICACAO, ID_CONTABANCARIA, TX_CHAVE, VL_MOVIMENTO) "
                                 "VALUES (?, ?, ?, 150.25)"),
                  {++id, conta, QString::fromLatin1(chave)});
}

bool ddl(Connection &c, const QString &sql)
{
    DbError e;
    const bool ok = c.execDirect(sql, &e);
    EXPECT_TRUE(ok) << e.fullText().toStdString();
    c.clearMetadataCache();
    return ok;
}

}  // namespace

TEST(SchemaChavesUnicas, ANewDatabaseAppliesAStatementLineOncePerAccount)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    for (const ChavesUnicas::Chave &k : ChavesUnicas::lista()) EXPECT_TRUE(ChavesUnicas::existe(c, k)) << k.nome.toStdString();
    ASSERT_TRUE(linha(c, 4, "FABC123"));
    ASSERT_TRUE(linha(c, 5, "FABC123"));   // the same FITID on another account
    ASSERT_TRUE(linha(c, 4, "D20240315|D|15025|000123"));
    EXPECT_FALSE(linha(c, 4, "FABC123"));
    ASSERT_FALSE(c.defaultHandler().errors.empty());
    EXPECT_TRUE(c.defaultHandler().errors.back().hasCode(ChaveRepetida));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ORV_EXTRATO_APLICADO").toInt(), 3);
}

TEST(SchemaChavesUnicas, TheStepMakesTheTableListsRepeatsThenAddsTheKey)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    const ChavesUnicas::Chave &k = ChavesUnicas::lista().first();

    // a database made before the applied lines were kept
    ASSERT_TRUE(ddl(c, QStringLiteral("DROP TABLE ORV_EXTRATO_APLICADO")));
    QList<ChavesUnicas::Repetida> repetidas;
    QStringList criadas;
    QString erro;
    EXPECT_TRUE(ChavesUnicas::adicionar(c, repetidas, criadas, &erro)) << erro.toStdString();
    EXPECT_EQ(criadas, (QStringList{QStringLiteral("tabela ORV_EXTRATO_APLICADO"),
                                    QStringLiteral("ORV_EXTRATO_APLICADO (ID_CONTABANCARIA, TX_CHAVE)")}));
    EXPECT_TRUE(ChavesUnicas::existe(c, k));

    // a table without its key, holding a line applied twice
    ASSERT_TRUE(ddl(c, QStringLiteral("ALTER TABLE ORV_EXTRATO_APLICADO DROP CONSTRAINT ") + k.nome));
    ASSERT_TRUE(linha(c, 4, "FX1"));
    ASSERT_TRUE(linha(c, 4, "FX1"));
    ASSERT_TRUE(linha(c, 4, "FX2"));
    criadas.clear();
    EXPECT_FALSE(ChavesUnicas::adicionar(c, repetidas, criadas, &erro));
    QStringList textos;
    for (const ChavesUnicas::Repetida &r : repetidas) textos << r.texto();
    EXPECT_EQ(textos, QStringList{QStringLiteral("ORV_EXTRATO_APLICADO (ID_CONTABANCARIA, TX_CHAVE) = (4, FX1): 2 registros")});
    EXPECT_TRUE(criadas.isEmpty());
    EXPECT_FALSE(ChavesUnicas::existe(c, k));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ORV_EXTRATO_APLICADO").toInt(), 3);   // nothing deleted

    ASSERT_TRUE(c.exec("DELETE FROM ORV_EXTRATO_APLICADO WHERE TX_CHAVE = 'FX1'"));
    repetidas.clear();
    EXPECT_TRUE(ChavesUnicas::adicionar(c, repetidas, criadas, &erro)) << erro.toStdString();
    EXPECT_EQ(criadas, QStringList{k.descricao()});
    EXPECT_TRUE(ChavesUnicas::existe(c, k));
    criadas.clear();
    EXPECT_TRUE(ChavesUnicas::adicionar(c, repetidas, criadas, &erro));
    EXPECT_TRUE(criadas.isEmpty());
}
