// The unique keys of one-time events: a new database has them; the database
// tool brings an older database up to them (the columns they need, the rows
// written before the key marked), lists the rows that repeat a key and adds
// it only once none is left.
#include "ChavesUnicas.h"
#include "db/Query.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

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
    for (const ChavesUnicas::ChaveUnica &k : ChavesUnicas::lista())
        ASSERT_TRUE(c.execDirect(QStringLiteral("DROP INDEX ") + k.nome));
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

    QList<ChavesUnicas::Repetida> repetidas;
    QStringList criadas, preparadas;
    QString erro;
    EXPECT_FALSE(ChavesUnicas::adicionar(c, repetidas, criadas, preparadas, &erro));
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    QStringList textos;
    for (const ChavesUnicas::Repetida &r : repetidas) textos << r.texto();
    EXPECT_EQ(textos, (QStringList{
                          QString::fromUtf8("ORV_RECEBIMENTOS ID_RECEBIMENTO=1: recibo importado (origem e número) "
                                            "\"COB|00042\" se repete"),
                          QString::fromUtf8("ORV_RECEBIMENTOS ID_RECEBIMENTO=2: recibo importado (origem e número) "
                                            "\"COB|00042\" se repete")}));
    EXPECT_EQ(preparadas, (QStringList{QStringLiteral("Coluna criada: ORV_RECEBIMENTOS.TP_ORIGEM_RECIBO"),
                                       QString::fromUtf8("recibo importado (origem e número): 3 registro(s) anteriores à "
                                                         "chave marcados")}));
    EXPECT_TRUE(criadas.isEmpty());
    EXPECT_FALSE(ChavesUnicas::existe(c, ChavesUnicas::lista().first()));
    EXPECT_EQ(c.scalar("SELECT LIST(ID_RECEBIMENTO, ',') FROM (SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS "
                       "WHERE TP_ORIGEM_RECIBO = 'COB' ORDER BY 1)")
                  .toString(),
              QStringLiteral("1,2,3"));

    // one of the repeats deleted, the key is added
    ASSERT_TRUE(c.exec("DELETE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 2"));
    repetidas.clear();
    preparadas.clear();
    EXPECT_TRUE(ChavesUnicas::adicionar(c, repetidas, criadas, preparadas, &erro)) << erro.toStdString();
    EXPECT_TRUE(repetidas.isEmpty());
    EXPECT_EQ(criadas, QStringList{QString::fromUtf8("ORV_RECEBIMENTOS.recibo importado (origem e número)")});
    EXPECT_TRUE(ChavesUnicas::existe(c, ChavesUnicas::lista().first()));
    EXPECT_FALSE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_ORIGEM_RECIBO, CD_RECIBO) VALUES (6, 'COB', '00042')"));
    EXPECT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, CD_RECIBO) VALUES (7, '00042')"));

    // run again, it adds nothing
    criadas.clear();
    preparadas.clear();
    EXPECT_TRUE(ChavesUnicas::adicionar(c, repetidas, criadas, preparadas, &erro));
    EXPECT_TRUE(criadas.isEmpty());
    EXPECT_TRUE(preparadas.isEmpty());
}
