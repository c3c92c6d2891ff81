// The lookups by a document number, a boleto number or the firm's own
// reference, and the chart lists the windows read as they open, are
// answered through an index: the engine's plan of each statement names it
// and reads no table whole.  The database tool adds the
// indexes to a database made without them, once.
#include "Atualizacao.h"
#include "Indices.h"
#include "billing/ConciliacaoRetorno.h"
#include "dtmOrvanel.h"
#include "dtmVistane.h"
#include "db/Plano.h"
#include "movements/movPagamentos.h"
#include "movements/movRecebimentos.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

namespace {

struct Busca {
    const char *nome;
    QString sql;
    QStringList indices; // every one must be in the plan
};

QList<Busca> buscas(TdtmOrvanel &m)
{
    const ConciliacaoRetorno::Consultas &r = ConciliacaoRetorno::consultas();
    const QString grupo = QStringLiteral("ORDER IX_PLANOCONTAS_GRUPO_TITULO");
    return {
        {"return line by boleto number", r.porBoleto, {QStringLiteral("IX_RECEBIMENTOS_DOCUMENTO")}},
        {"return line by reference", r.porRegistro, {QStringLiteral("IX_RECEBIMENTOS_REGISTRO")}},
        {"return line by either", r.porAmbos,
         {QStringLiteral("IX_RECEBIMENTOS_REGISTRO"), QStringLiteral("IX_RECEBIMENTOS_DOCUMENTO")}},
        {"receivable's document check", TmovRecebimentos::SqlDocumentoExistente(),
         {QStringLiteral("IX_RECEBIMENTOS_DOC_DEBITO")}},
        {"payable's document check", TmovPagamentos::SqlDocumentoExistente(),
         {QStringLiteral("IX_PAGAMENTOS_DOC_CREDITO")}},
        // run on every start: without the index each read every receivable
        {"start-up move of the invoices' older origin", TdtmVistane::SqlOrigemNotasAntiga(),
         {QStringLiteral("IX_RECEBIMENTOS_ORIGEM")}},
        {"start-up move of the work orders' receivables", TdtmVistane::SqlOrigemOrdens(),
         {QStringLiteral("IX_RECEBIMENTOS_ORIGEM")}},
        // the chart lists of the windows' boxes, read in title order by
        // walking the index from the list's first title: the title index
        // alone walked the whole chart (every client and supplier) to find
        // the few accounts of a group
        {"current accounts' list", m.tblContasCorrente.sql(), {QStringLiteral("ORDER IX_PLANOCONTAS_CORRENTE_TITULO")}},
        {"revenue accounts' list", m.tblContasReceitas.sql(), {grupo}},
        {"expense accounts' list", m.tblContasDespesas.sql(), {grupo}},
        {"clients' list of the chart", m.tblContasDebito.sql(), {grupo}},
        {"suppliers' list of the chart", m.tblContasCredito.sql(), {grupo}},
    };
}

void conferirPlanos(Connection &c)
{
    TdtmOrvanel modulo(c, [] { return 1; });
    for (const Busca &b : buscas(modulo)) {
        QString erro;
        const QString plano = Plano::de(c, b.sql, false, &erro);
        ASSERT_FALSE(plano.isEmpty()) << b.nome << ": " << erro.toStdString();
        for (const QString &i : b.indices) EXPECT_TRUE(plano.contains(i)) << b.nome << ": " << plano.toStdString();
        EXPECT_FALSE(plano.contains(QLatin1String("NATURAL"))) << b.nome << ": " << plano.toStdString();
        // the receiving account's index would walk every title of the account
        EXPECT_FALSE(plano.contains(QLatin1String("IX_RECEBIMENTOS_CONTA_CREDITO"))) << b.nome << ": " << plano.toStdString();
    }
}

} // namespace

TEST(SchemaIndices, LookupsByDocumentBoletoNumberAndReferenceGoThroughTheirIndex)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    conferirPlanos(db.connection());
}

TEST(SchemaIndices, TheToolAddsTheMissingIndexesOnce)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    // a database made before the indexes existed
    for (const Indices::Indice &i : Indices::lista()) {
        DbError e;
        ASSERT_TRUE(c.execDirect(QStringLiteral("DROP INDEX ") + i.nome, &e)) << e.fullText().toStdString();
        EXPECT_FALSE(Indices::existe(c, i));
    }
    EXPECT_TRUE(Plano::de(c, TmovRecebimentos::SqlDocumentoExistente()).contains(QLatin1String("NATURAL")));

    Atualizacao::Resultado r;
    ASSERT_TRUE(Atualizacao::atualizar(c, r)) << r.erro.toStdString();
    EXPECT_EQ(r.feitas, (QStringList{QString::fromUtf8("Índice: IX_RECEBIMENTOS_DOC_DEBITO"),
                                     QString::fromUtf8("Índice: IX_RECEBIMENTOS_REGISTRO"),
                                     QString::fromUtf8("Índice: IX_PAGAMENTOS_DOC_CREDITO"),
                                     QString::fromUtf8("Índice: IX_RECEBIMENTOS_ORIGEM"),
                                     QString::fromUtf8("Índice: IX_CAIXA_CONTA_DATA_DESC"),
                                     QString::fromUtf8("Índice: IX_BANCARIO_CONTA_DATA_DESC"),
                                     QString::fromUtf8("Índice: IX_PLANOCONTAS_GRUPO_TITULO"),
                                     QString::fromUtf8("Índice: IX_PLANOCONTAS_CORRENTE_TITULO")}));
    for (const Indices::Indice &i : Indices::lista()) EXPECT_TRUE(Indices::existe(c, i)) << i.nome.toStdString();
    conferirPlanos(c);

    Atualizacao::Resultado outra;
    EXPECT_TRUE(Atualizacao::atualizar(c, outra));
    EXPECT_TRUE(outra.feitas.isEmpty());
}

TEST(SchemaIndices, APlanOfAStatementTheEngineRefusesIsEmptyWithItsMessage)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    QString erro;
    EXPECT_TRUE(Plano::de(db.connection(), QStringLiteral("SELECT * FROM NAO_EXISTE"), false, &erro).isEmpty());
    EXPECT_TRUE(erro.contains(QLatin1String("NAO_EXISTE"))) << erro.toStdString();
}
