// The references between tables: a new database refuses to delete a row that
// another row points at (and takes an owner's details with it); the check the
// windows run refuses the same rows on a database without the constraints;
// the step that adds them to an existing database lists the rows that would
// break one and adds nothing until they are fixed.
#include "Atualizacao.h"
#include "Referencias.h"
#include "db/Query.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <QMap>

namespace {

constexpr long Integridade = 335544466;

// A row of `tabela` with `valores`, every other column that must be filled
// given a value of its type.
bool inserir(Connection &c, const QString &tabela, QMap<QString, QVariant> valores)
{
    Query q(c);
    q.exec(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF "
                          "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                          "WHERE RF.RDB$RELATION_NAME = ? AND COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG) = 1 "
                          "AND RF.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$DEFAULT_SOURCE IS NULL"),
           {tabela});
    int n = 0;
    while (q.next()) {
        const QString coluna = q.value(0).toString();
        if (valores.contains(coluna)) continue;
        const int tipo = q.value(1).toInt();
        if (tipo == 14 || tipo == 37) valores[coluna] = QStringLiteral("X");           // char, varchar
        else if (tipo == 35 || tipo == 12) valores[coluna] = QDateTime::currentDateTime(); // timestamp, date
        else valores[coluna] = 700000 + ++n;
    }
    QStringList marcas(valores.size(), QStringLiteral("?"));
    return c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tabela, valores.keys().join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                  valores.values());
}

// The key column of a table (the first of its primary key).
QString chave(Connection &c, const QString &tabela)
{
    return c.scalar(QStringLiteral("SELECT FIRST 1 TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                                   "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                                   "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND RC.RDB$RELATION_NAME = ? "
                                   "ORDER BY S.RDB$FIELD_POSITION"),
                    {tabela})
        .toString();
}

// Every reference: the row pointed at, and a row of the referencing table
// pointing at it (its own key a number of its own).
void montar(Connection &c, const Referencias::Referencia &r, int alvo, int linha)
{
    ASSERT_TRUE(inserir(c, r.alvo, {{r.chave, alvo}}));
    QMap<QString, QVariant> v{{r.coluna, alvo}};
    const QString k = chave(c, r.tabela);
    if (k != r.coluna) v[k] = linha;
    ASSERT_TRUE(inserir(c, r.tabela, v));
}

void soltarReferencias(Connection &c)
{
    for (const Referencias::Referencia &r : Referencias::lista()) {
        DbError e;
        ASSERT_TRUE(c.execDirect(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(r.tabela, r.nome()), &e))
            << e.fullText().toStdString();
    }
    c.clearMetadataCache();
}

} // namespace

TEST(SchemaReferencias, ConstraintNamesAreShortAndDistinct)
{
    QSet<QString> nomes;
    for (const Referencias::Referencia &r : Referencias::lista()) {
        EXPECT_LE(r.nome().size(), 31) << r.nome().toStdString();
        EXPECT_FALSE(nomes.contains(r.nome())) << r.nome().toStdString();
        nomes.insert(r.nome());
    }
}

// For each reference, a row pointing at the target: deleting the target is
// refused with the integrity error, or takes the row with it when the row is
// a detail the owner's delete removes.
TEST(SchemaReferencias, EveryReferenceHoldsOrGoesWithItsTarget)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    int n = 0;
    for (const Referencias::Referencia &r : Referencias::lista()) {
        SCOPED_TRACE(r.descricao().toStdString());
        const int alvo = 800000 + ++n, linha = 900000 + n;
        montar(c, r, alvo, linha);
        RecordingErrorHandler erros;
        c.setErrorHandler(&erros);
        // a row may not point at nothing
        EXPECT_FALSE(c.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(r.tabela, r.coluna),
                            {alvo + 50000, alvo}));
        erros.errors.clear();
        const bool apagou = c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(r.alvo, r.chave), {alvo});
        c.setErrorHandler(nullptr);
        const int restam =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(r.tabela, r.coluna), {alvo}).toInt();
        if (r.regra == Referencias::AoApagar::Cascata) {
            EXPECT_TRUE(apagou);
            EXPECT_EQ(restam, 0);
        } else {
            EXPECT_FALSE(apagou);
            ASSERT_FALSE(erros.errors.empty());
            EXPECT_EQ(erros.errors.front().status(), Integridade);
            EXPECT_EQ(restam, 1);
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(r.alvo, r.chave), {alvo})
                          .toInt(),
                      1);
        }
    }
}

// Deleting an owner with its chart row in one transaction: titles that name
// the chart row hold both, and the rollback leaves the owner whole.
TEST(SchemaReferencias, TitlesHoldAnOwnerAndItsChartRow)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (1, 'C', 'A')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, ID_PLANOCONTA) VALUES (1, 1)"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_CLIENTES_CONTATOS (ID_CONTATO, ID_CLIENTE) VALUES (1, 1)"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_DEBITO, VL_DOCUMENTO) VALUES (1, 1, 10)"));
    RecordingErrorHandler erros;
    c.setErrorHandler(&erros);
    ASSERT_TRUE(c.beginTransaction());
    EXPECT_TRUE(c.exec("DELETE FROM ORV_CLIENTES WHERE ID_CLIENTE = 1"));
    EXPECT_FALSE(c.exec("DELETE FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = 1"));
    ASSERT_TRUE(c.rollback());
    c.setErrorHandler(nullptr);
    ASSERT_EQ(erros.errors.size(), 1u);
    EXPECT_EQ(erros.errors.front().status(), Integridade);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ORV_CLIENTES").toInt(), 1);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ORV_CLIENTES_CONTATOS").toInt(), 1);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ORV_PLANOCONTAS").toInt(), 1);

    // without the title both go, the contact with the client
    ASSERT_TRUE(c.exec("DELETE FROM ORV_RECEBIMENTOS"));
    ASSERT_TRUE(c.beginTransaction());
    EXPECT_TRUE(c.exec("DELETE FROM ORV_CLIENTES WHERE ID_CLIENTE = 1"));
    EXPECT_TRUE(c.exec("DELETE FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = 1"));
    ASSERT_TRUE(c.commit());
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ORV_CLIENTES_CONTATOS").toInt(), 0);
}

// On a database without the constraints the windows' check refuses the same
// rows, through the error handler, with the integrity error; the details that
// go with their owner do not hold it.
TEST(SchemaReferencias, TheCheckRefusesWhatTheConstraintsRefuse)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    soltarReferencias(c);
    int n = 0;
    for (const Referencias::Referencia &r : Referencias::lista()) {
        SCOPED_TRACE(r.descricao().toStdString());
        const int alvo = 800000 + ++n, linha = 900000 + n;
        EXPECT_TRUE(Referencias::referenciadoPor(c, r.alvo, alvo).isEmpty());
        montar(c, r, alvo, linha);
        RecordingErrorHandler erros;
        c.setErrorHandler(&erros);
        const bool recusou = Referencias::recusarSeReferenciado(c, r.alvo, alvo);
        c.setErrorHandler(nullptr);
        if (r.regra == Referencias::AoApagar::Cascata) {
            EXPECT_FALSE(recusou);
            EXPECT_TRUE(erros.errors.empty());
        } else {
            EXPECT_TRUE(recusou);
            ASSERT_EQ(erros.errors.size(), 1u);
            EXPECT_EQ(erros.errors.front().status(), Integridade);
        }
    }
}

// An owner is held by what points at its chart row.
TEST(SchemaReferencias, TheCheckOfAnOwnerLooksAtItsChartRow)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    struct Caso { const char *tabela; const char *titulo; const char *coluna; };
    const Caso casos[] = {{"ORV_CLIENTES", "ORV_RECEBIMENTOS", "ID_CONTA_DEBITO"},
                          {"ORV_FORNECEDORES", "ORV_PAGAMENTOS", "ID_CONTA_CREDITO"},
                          {"ORV_CONTASBANCARIAS", "ORV_TRANSFERENCIAS", "ID_CONTA_DEBITO"},
                          {"ORV_CONTASCAIXA", "ORV_PAGAMENTOS", "ID_CONTA_DEBITO"}};
    int n = 0;
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.tabela);
        const int conta = 100 + ++n;
        ASSERT_TRUE(inserir(c, QStringLiteral("ORV_PLANOCONTAS"), {{QStringLiteral("ID_PLANOCONTA"), conta}}));
        EXPECT_TRUE(Referencias::referenciadoPor(c, QLatin1String(k.tabela), n, conta).isEmpty());
        ASSERT_TRUE(inserir(c, QLatin1String(k.titulo),
                            {{chave(c, QLatin1String(k.titulo)), 100 + n}, {QLatin1String(k.coluna), conta}}));
        EXPECT_EQ(Referencias::referenciadoPor(c, QLatin1String(k.tabela), n, conta),
                  QStringLiteral("%1.%2").arg(QLatin1String(k.titulo), QLatin1String(k.coluna)));
        // the chart row alone is held too, but not the row of another table
        EXPECT_FALSE(Referencias::referenciadoPor(c, QStringLiteral("ORV_PLANOCONTAS"), conta).isEmpty());
        EXPECT_TRUE(Referencias::referenciadoPor(c, QStringLiteral("ORV_CENTROSCUSTO"), n, conta).isEmpty());
    }
}

// The step for an existing database: an orphan is listed and nothing is
// added; once it is fixed every constraint is added; run again, it adds none.
TEST(SchemaReferencias, TheStepListsOrphansThenAddsEveryConstraint)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    soltarReferencias(c);
    ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (5, 'C', 'A')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_DEBITO, ID_CONTA_CREDITO, VL_DOCUMENTO) "
                       "VALUES (12, 5, 77, 10)"));
    ASSERT_TRUE(c.exec("INSERT INTO TBN_CONTRATOS (ID_CONTRATO, ID_CLIENTE) VALUES (3, 40)"));

    Atualizacao::Resultado r;
    EXPECT_FALSE(Atualizacao::atualizar(c, r));
    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    EXPECT_EQ(r.bloqueios, (QStringList{QString::fromUtf8("TBN_CONTRATOS ID_CONTRATO=3: ID_CLIENTE = 40 não existe em "
                                                          "ORV_CLIENTES"),
                                        QString::fromUtf8("ORV_RECEBIMENTOS ID_RECEBIMENTO=12: ID_CONTA_CREDITO = 77 não "
                                                          "existe em ORV_PLANOCONTAS")}));
    EXPECT_TRUE(r.feitas.isEmpty());
    for (const Referencias::Referencia &ref : Referencias::lista()) EXPECT_FALSE(Referencias::existe(c, ref));
    // the orphans are still there: the step deletes nothing
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM TBN_CONTRATOS").toInt(), 1);

    ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (77, 'B', 'A')"));
    ASSERT_TRUE(c.exec("DELETE FROM TBN_CONTRATOS"));
    Atualizacao::Resultado r2;
    EXPECT_TRUE(Atualizacao::atualizar(c, r2)) << r2.erro.toStdString();
    EXPECT_TRUE(r2.bloqueios.isEmpty());
    EXPECT_EQ(r2.feitas.size(), Referencias::lista().size());
    for (const Referencias::Referencia &ref : Referencias::lista())
        EXPECT_TRUE(Referencias::existe(c, ref)) << ref.descricao().toStdString();

    Atualizacao::Resultado r3;
    EXPECT_TRUE(Atualizacao::atualizar(c, r3));
    EXPECT_TRUE(r3.feitas.isEmpty());
}
