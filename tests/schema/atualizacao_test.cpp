// A database made by the definition as it stood before the references, the
// unique keys of one-time events and the document indexes, brought up to
// date by the one run of the database tool: first stopped by its bad rows
// with nothing changed, then made equal, table by table, to a new database,
// every row and amount kept; a run that fails half-way leaves it as it was.
#include "Atualizacao.h"
#include "ChavesUnicas.h"
#include "Limites.h"
#include "Referencias.h"
#include "UsuarioPrograma.h"
#include "db/Script.h"
#include "support/TestDatabase.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A database of the earlier definition, in `pasta`.
std::unique_ptr<Connection> bancoAntigo(const QTemporaryDir &pasta)
{
    const QString caminho = pasta.filePath(QStringLiteral("ANTIGO.FDB"));
    QString erro;
    if (!Connection::createDatabase(caminho, {}, {}, &erro, 16384, false)) {
        ADD_FAILURE() << erro.toStdString();
        return nullptr;
    }
    auto c = std::make_unique<Connection>();
    if (!c->open(caminho)) return nullptr;
    QFile f(qEnvironmentVariable("ORVANEL_TEST_DATA") + QStringLiteral("/esquema_antes_das_referencias.sql"));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "fixture missing";
        return nullptr;
    }
    for (const QString &s : Script::split(QString::fromUtf8(f.readAll()))) {
        DbError e;
        if (!c->execDirect(s, &e)) {
            ADD_FAILURE() << e.fullText().toStdString() << "\n" << s.toStdString();
            return nullptr;
        }
    }
    c->clearMetadataCache();
    return c;
}

// The rows of the older database: a cash account with a closed day that
// counted a receipt imported twice, a title pointing at a chart row that is
// gone, and amounts to be kept to the cent.
void linhas(Connection &c)
{
    const char *const sql[] = {
        "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (1, 'CAIXA GERAL', 'A')",
        "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (2, 'CLIENTE A', 'A')",
        "INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA) VALUES (1, 'CAIXA GERAL', 1)",
        "INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, TP_SITUACAO, DT_MOVIMENTO, VL_RECEBIMENTOS) "
        "VALUES (7, 1, 'F', '2024-03-05', 300.50)",
        // the receipt 42 of the collection application, imported twice
        "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, CD_RECIBO, CD_CREDITO, ID_CONTA_DEBITO, "
        "ID_CONTA_CREDITO, DT_RECEBIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO) VALUES (11, 'R', '00042', '42', 2, 1, "
        "'2024-03-05 10:00', 150.25, 150.25)",
        "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, CD_RECIBO, CD_CREDITO, ID_CONTA_DEBITO, "
        "ID_CONTA_CREDITO, DT_RECEBIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO) VALUES (12, 'R', '00042', '42', 2, 1, "
        "'2024-03-05 10:00', 150.25, 150.25)",
        // a payable whose supplier's chart row was deleted
        "INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_CREDITO, VL_DOCUMENTO) VALUES (5, 99, 1234.56)",
    };
    for (const char *s : sql) ASSERT_TRUE(c.exec(QString::fromUtf8(s))) << s;
}

QStringList valores(Connection &c)
{
    QStringList out;
    for (const char *sql : {"SELECT LIST(ID_RECEBIMENTO || ':' || VL_RECEBIMENTO, ' ') FROM ORV_RECEBIMENTOS",
                            "SELECT LIST(ID_PAGAMENTO || ':' || VL_DOCUMENTO, ' ') FROM ORV_PAGAMENTOS",
                            "SELECT LIST(ID_MOVIMENTO || ':' || VL_RECEBIMENTOS, ' ') FROM ORV_CAIXA"})
        out << c.scalar(QString::fromLatin1(sql)).toString();
    return out;
}

// The lines of `a` that `b` lacks, for a readable failure.
QStringList diferenca(const QStringList &a, const QStringList &b)
{
    QStringList out;
    for (const QString &l : a)
        if (!b.contains(l)) out << l;
    return out;
}

} // namespace

TEST(AtualizacaoBanco, AnOlderDatabaseIsStoppedByItsRowsThenEqualsANewOne)
{
    TestDatabase novo;
    ASSERT_DB_OK(novo);
    const QStringList esperado = Atualizacao::descrever(novo.connection());
    EXPECT_TRUE(esperado.filter(QStringLiteral("ERRO")).isEmpty()) << esperado.filter(QStringLiteral("ERRO")).join(u'\n').toStdString();
    EXPECT_TRUE(esperado.contains(QStringLiteral("COLUNA ORV_RECEBIMENTOS.TP_ORIGEM_RECIBO 37 0 3 0 0 4 TP_3")))
        << esperado.filter(QStringLiteral("TP_ORIGEM_RECIBO")).join(u'\n').toStdString();
    EXPECT_FALSE(esperado.filter(QRegularExpression(QStringLiteral("^RESTRICAO FK_\\S+ FOREIGN KEY ORV_PAGAMENTOS ID_CONTA_CREDITO "
                                                                   "ORV_PLANOCONTAS RESTRICT$")))
                     .isEmpty());
    EXPECT_TRUE(Atualizacao::faltando(novo.connection()).isEmpty());

    QTemporaryDir pasta;
    auto antigo = bancoAntigo(pasta);
    ASSERT_TRUE(antigo);
    Connection &c = *antigo;
    linhas(c);
    // the desks of this database log in with a user of the program's own
    QString erroConcessao;
    ASSERT_TRUE(UsuarioPrograma::conceder(c, QStringLiteral("ORVANEL"), &erroConcessao)) << erroConcessao.toStdString();
    const QStringList antes = Atualizacao::descrever(c);
    EXPECT_NE(antes, esperado);
    const QStringList falta = Atualizacao::faltando(c);
    for (const char *o : {"Tabela: ORV_EXTRATO_APLICADO", "Coluna: ORV_RECEBIMENTOS.TP_ORIGEM_RECIBO",
                          "Índice: IX_PAGAMENTOS_DOC_CREDITO", "Índice: IX_RECEBIMENTOS_DOC_DEBITO",
                          "Índice: IX_RECEBIMENTOS_REGISTRO", "Índice: UQ_RECEBIMENTOS_RECIBO"})
        EXPECT_TRUE(falta.contains(QString::fromUtf8(o))) << o;

    // the rows that stop it are listed, with the closed day that counted the
    // repeated receipt, and nothing changes
    Atualizacao::Resultado r;
    EXPECT_FALSE(Atualizacao::atualizar(c, r));
    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    EXPECT_TRUE(r.feitas.isEmpty());
    EXPECT_TRUE(r.bloqueios.contains(QString::fromUtf8(
        "ORV_PAGAMENTOS ID_PAGAMENTO=5: ID_CONTA_CREDITO = 99 não existe em ORV_PLANOCONTAS")))
        << r.bloqueios.join(u'\n').toStdString();
    const QString folha =
        QString::fromUtf8("    contado na folha fechada: Movimento de Caixa CAIXA GERAL, dia 05/03/2024 (ORV_CAIXA ID_MOVIMENTO=7)");
    EXPECT_EQ(r.bloqueios.filter(QStringLiteral("\"COB|00042\" se repete")).size(), 2);
    EXPECT_EQ(r.bloqueios.count(folha), 2) << r.bloqueios.join(u'\n').toStdString();
    EXPECT_EQ(Atualizacao::descrever(c), antes);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 2);

    // fixed as the list says, one run brings it to the new definition
    ASSERT_TRUE(c.exec("DELETE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 12"));
    ASSERT_TRUE(c.exec("UPDATE ORV_PAGAMENTOS SET ID_CONTA_CREDITO = NULL WHERE ID_PAGAMENTO = 5"));
    const QStringList guardados = valores(c);
    Atualizacao::Resultado r2;
    ASSERT_TRUE(Atualizacao::atualizar(c, r2)) << r2.erro.toStdString() << r2.bloqueios.join(u'\n').toStdString();
    EXPECT_TRUE(r2.feitas.contains(QString::fromUtf8("recibo importado (origem e número): 1 registro(s) anteriores à chave marcados")))
        << r2.feitas.join(u'\n').toStdString();
    const QStringList depois = Atualizacao::descrever(c);
    EXPECT_EQ(depois, esperado) << "lacks:\n" << diferenca(esperado, depois).join(u'\n').toStdString()
                                << "\nhas more:\n" << diferenca(depois, esperado).join(u'\n').toStdString();
    EXPECT_EQ(valores(c), guardados);
    // the table the run made is the program user's too
    EXPECT_TRUE(r2.feitas.contains(QStringLiteral("Acesso a ORV_EXTRATO_APLICADO concedido a ORVANEL")));
    EXPECT_EQ(c.scalar("SELECT LIST(TRIM(RDB$PRIVILEGE), '') FROM (SELECT RDB$PRIVILEGE FROM RDB$USER_PRIVILEGES "
                       "WHERE RDB$USER = 'ORVANEL' AND RDB$RELATION_NAME = 'ORV_EXTRATO_APLICADO' ORDER BY 1)")
                  .toString(),
              QStringLiteral("DISU"));
    EXPECT_EQ(c.scalar("SELECT TP_ORIGEM_RECIBO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 11").toString(), "COB");

    // run again, nothing to do
    Atualizacao::Resultado r3;
    EXPECT_TRUE(Atualizacao::atualizar(c, r3));
    EXPECT_TRUE(r3.feitas.isEmpty());
}

// The second transaction refused (an index already holds the name a
// reference needs): the table and column the first one made are dropped
// again and the database is as it was.
TEST(AtualizacaoBanco, ARunRefusedHalfWayLeavesTheDatabaseAsItWas)
{
    QTemporaryDir pasta;
    auto antigo = bancoAntigo(pasta);
    ASSERT_TRUE(antigo);
    Connection &c = *antigo;
    const QString nome = Referencias::lista().last().nome();
    ASSERT_TRUE(c.execDirect(QStringLiteral("CREATE INDEX %1 ON ORV_CLIENTES (TX_NOME)").arg(nome)));
    c.clearMetadataCache();
    const QStringList antes = Atualizacao::descrever(c);
    Atualizacao::Resultado r;
    EXPECT_FALSE(Atualizacao::atualizar(c, r));
    EXPECT_TRUE(r.bloqueios.isEmpty()) << r.bloqueios.join(u'\n').toStdString();
    EXPECT_FALSE(r.erro.isEmpty());
    EXPECT_TRUE(r.ficaram.isEmpty()) << r.ficaram.join(u'\n').toStdString();
    EXPECT_EQ(Atualizacao::descrever(c), antes) << diferenca(Atualizacao::descrever(c), antes).join(u'\n').toStdString();
}

// What a column may hold: an older database with a fee below zero and a
// received amount without its date is stopped with those rows listed and
// nothing changed; mended, one run adds the checks, and then the database
// itself refuses a plain UPDATE that breaks one.
TEST(AtualizacaoBanco, RowsThatBreakADeclaredLimitStopTheRunAndAreListed)
{
    QTemporaryDir pasta;
    auto antigo = bancoAntigo(pasta);
    ASSERT_TRUE(antigo);
    Connection &c = *antigo;
    ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, VL_DOCUMENTO, VL_BOLETO_TAXA) VALUES (21, 100, -5)"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, VL_DOCUMENTO, NR_PARCELA) VALUES (22, 80, 0)"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, VL_DOCUMENTO, VL_BOLETO_TAXA) VALUES (23, -40, 2)"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO) VALUES (24, 80, 80)"));
    QString restricaoTaxa;
    for (const ColumnRule &k : Limites::lista())
        if (k.table == QLatin1String("ORV_RECEBIMENTOS") && k.column == QLatin1String("VL_BOLETO_TAXA"))
            restricaoTaxa = QStringLiteral("Restrição: ") + Limites::nome(k);
    EXPECT_TRUE(Atualizacao::faltando(c).contains(restricaoTaxa)) << restricaoTaxa.toStdString();
    const QStringList antes = Atualizacao::descrever(c);

    Atualizacao::Resultado r;
    EXPECT_FALSE(Atualizacao::atualizar(c, r));
    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    EXPECT_TRUE(r.feitas.isEmpty());
    EXPECT_EQ(r.bloqueios,
              (QStringList{QString::fromUtf8("ORV_RECEBIMENTOS ID_RECEBIMENTO=21: VL_BOLETO_TAXA = -5: O valor não pode ser negativo."),
                           QString::fromUtf8("ORV_PAGAMENTOS ID_PAGAMENTO=22: NR_PARCELA = 0: O valor deve ser no mínimo 1."),
                           QString::fromUtf8("ORV_RECEBIMENTOS ID_RECEBIMENTO=24: VL_RECEBIMENTO = 80: "
                                             "O valor só pode ser gravado junto com a data.")}))
        << r.bloqueios.join(u'\n').toStdString();
    EXPECT_EQ(Atualizacao::descrever(c), antes);
    EXPECT_DOUBLE_EQ(c.scalar("SELECT VL_BOLETO_TAXA FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 21").toDouble(), -5);

    ASSERT_TRUE(c.exec("UPDATE ORV_RECEBIMENTOS SET VL_BOLETO_TAXA = 5 WHERE ID_RECEBIMENTO = 21"));
    ASSERT_TRUE(c.exec("UPDATE ORV_PAGAMENTOS SET NR_PARCELA = 1 WHERE ID_PAGAMENTO = 22"));
    ASSERT_TRUE(c.exec("UPDATE ORV_RECEBIMENTOS SET DT_RECEBIMENTO = '2026-03-02' WHERE ID_RECEBIMENTO = 24"));
    Atualizacao::Resultado r2;
    ASSERT_TRUE(Atualizacao::atualizar(c, r2)) << r2.erro.toStdString() << r2.bloqueios.join(u'\n').toStdString();
    EXPECT_TRUE(r2.feitas.contains(restricaoTaxa))
        << r2.feitas.join(u'\n').toStdString();
    EXPECT_FALSE(c.exec("UPDATE ORV_RECEBIMENTOS SET VL_BOLETO_TAXA = -5 WHERE ID_RECEBIMENTO = 21"));
    EXPECT_FALSE(c.exec("UPDATE ORV_PAGAMENTOS SET NR_PARCELA = 0 WHERE ID_PAGAMENTO = 22"));
    EXPECT_FALSE(c.exec("UPDATE ORV_RECEBIMENTOS SET DT_RECEBIMENTO = NULL WHERE ID_RECEBIMENTO = 24"));
    EXPECT_DOUBLE_EQ(c.scalar("SELECT VL_BOLETO_TAXA FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 21").toDouble(), 5);
    // a document below zero stays: it is no fee
    EXPECT_DOUBLE_EQ(c.scalar("SELECT VL_DOCUMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 23").toDouble(), -40);
}
