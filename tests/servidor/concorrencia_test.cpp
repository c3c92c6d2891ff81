// Several computers on one Firebird server: each "computer" is a process with
// a connection and a financial data module of its own, on a database created
// on the suite's server by the program's own definition.
#include "Relogio.h"
#include "SchemaBuilder.h"
#include "ServidorTeste.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include <QUuid>
#include <gtest/gtest.h>
#include <set>
#include <QProcess>
#include <memory>

namespace {

class Servidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        servidor = ServidorTeste::doAmbiente();
        ASSERT_TRUE(servidor.ok()) << "the suite's server is not running (ORVANEL_SERVIDOR_ENV)";
        caminho = servidor.caminho(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb"));
        QString erro;
        ASSERT_TRUE(SchemaBuilder::createDatabase(caminho, servidor.usuario, servidor.senha, &erro)) << erro.toStdString();
        // the supplier's chart row that the computers' payables name
        ASSERT_TRUE(conectar()->exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) "
                                                    "VALUES (31, 'FORNECEDOR', 'A')")));
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2024, 5, 10), QTime(9, 0)); });
    }
    void TearDown() override { Relogio::DefinirParaTestes({}); }

    std::unique_ptr<Connection> conectar() const
    {
        auto c = std::make_unique<Connection>();
        EXPECT_TRUE(c->open(caminho, servidor.usuario, servidor.senha)) << caminho.toStdString();
        return c;
    }

    // Runs `n` computers at once, each a process doing `trabalho` `vezes`
    // times; gives every value they got, and counts the errors they had.
    QStringList computadores(int n, const QString &trabalho, int vezes, const QString &nome, int *erros)
    {
        std::vector<std::unique_ptr<QProcess>> processos;
        for (int i = 0; i < n; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
            ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p->setProcessEnvironment(ambiente);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QStringLiteral(ORVANEL_COMPUTADOR_TESTE),
                     {caminho, servidor.usuario, servidor.senha, trabalho, QString::number(vezes),
                      nome.contains(u'%') ? nome.arg(i) : nome});
            processos.push_back(std::move(p));
        }
        QStringList valores;
        *erros = 0;
        for (auto &p : processos) {
            // however long a loaded machine takes: the suite's time limit is the bound
            EXPECT_TRUE(p->waitForFinished(-1));
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0);
            // every line counts, an empty one too (only the end of the last line is dropped)
            QStringList linhas = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n');
            if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
            for (const QString &l : std::as_const(linhas)) {
                if (l.startsWith(QStringLiteral("ERROS:"))) *erros += l.mid(6).toInt();
                else valores << l;
                EXPECT_FALSE(l.startsWith(QStringLiteral("FALHOU"))) << trabalho.toStdString() << ": " << l.toStdString();
            }
        }
        return valores;
    }

    ServidorTeste servidor;
    QString caminho;
};

TEST_F(Servidor, KeysNumbersAndChequeNumbersDrawnByTwoThenEightComputersAreNeverShared)
{
    auto c = conectar();
    for (int conta : {2, 8})
        ASSERT_TRUE(c->exec(QStringLiteral("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, TP_CHEQUE, CD_CHEQUE) "
                                           "VALUES (?, 'BANCO', 'A', '000100')"),
                            {conta}));
    for (const int n : {2, 8}) {
        const int vezes = 40;
        const int total = vezes * n;
        int erros = 0;
        const QStringList chaves = computadores(n, QStringLiteral("chaves"), vezes, QStringLiteral("ORV_RECEBIMENTOS_%1").arg(n), &erros);
        EXPECT_EQ(erros, 0);
        std::set<int> k;
        for (const QString &v : chaves) k.insert(v.toInt());
        EXPECT_EQ(chaves.size(), total);
        EXPECT_EQ(int(k.size()), total) << "duplicate keys with " << n << " computers";
        EXPECT_EQ(*k.begin(), 1);
        EXPECT_EQ(*k.rbegin(), total);

        const QStringList numeros = computadores(n, QStringLiteral("numeros"), vezes, QStringLiteral("ORV_DOCUMENTOS_%1").arg(n), &erros);
        EXPECT_EQ(erros, 0);
        EXPECT_EQ(numeros.size(), total);
        EXPECT_EQ(int(std::set<QString>(numeros.begin(), numeros.end()).size()), total) << "duplicate numbers with " << n;
        EXPECT_FALSE(numeros.contains(QString()));

        const QStringList cheques = computadores(n, QStringLiteral("cheques"), vezes, QString::number(n), &erros);
        EXPECT_EQ(erros, 0);
        const std::set<QString> c(cheques.begin(), cheques.end());
        EXPECT_EQ(cheques.size(), total) << "cheque lines printed with " << n;
        EXPECT_FALSE(c.count(QStringLiteral("SEM NUMERO"))) << "a cheque written with no number with " << n;
        // what the database holds, told apart from what the computers printed:
        // cheques, numbered ones, different numbers, the first and the last,
        // and the number the account holds
        const QString ultimo = QStringLiteral("%1").arg(100 + total, 6, 10, QLatin1Char('0'));
        EXPECT_EQ(conectar()
                      ->scalar(QStringLiteral("SELECT COUNT(*) || ' ' || COUNT(H.CD_CHEQUE) || ' ' || COUNT(DISTINCT H.CD_CHEQUE) "
                                              "|| ' ' || MIN(H.CD_CHEQUE) || ' ' || MAX(H.CD_CHEQUE) || ' ' || MAX(B.CD_CHEQUE) "
                                              "FROM ORV_CHEQUES H JOIN ORV_CONTASBANCARIAS B "
                                              "ON B.ID_CONTABANCARIA = H.ID_CONTABANCARIA WHERE H.ID_CONTABANCARIA = ?"),
                               {n})
                      .toString(),
                  QStringLiteral("%1 %1 %1 000101 %2 %2").arg(total).arg(ultimo))
            << "cheques kept with " << n;
        EXPECT_EQ(int(c.size()), total) << "duplicate cheques with " << n;
        EXPECT_FALSE(c.count(QString()));
        EXPECT_EQ(*c.rbegin(), ultimo);
    }
}

// Every computer posts new payables through the module at the same time:
// every row is there once, with its own key.
TEST_F(Servidor, EightComputersPostingPayablesAtOnceLoseNothing)
{
    int erros = 0;
    const QStringList ids = computadores(8, QStringLiteral("pagamentos"), 25, QStringLiteral("C%1"), &erros);
    EXPECT_EQ(erros, 0);
    EXPECT_FALSE(ids.contains(QString()));
    auto c = conectar();
    EXPECT_EQ(ids.size(), 200);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_PAGAMENTOS")).toInt(), 200);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(DISTINCT ID_PAGAMENTO) FROM ORV_PAGAMENTOS")).toInt(), 200);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(DISTINCT TX_DESCRICAO) FROM ORV_PAGAMENTOS")).toInt(), 200);
}

// A list kept open on one computer while others write: the writers are never
// held up, the list sees their rows when it is read again, and the open list
// does not keep a snapshot transaction alive on the server.
TEST_F(Servidor, ALongOpenListHoldsUpNoWriterAndSeesTheirRowsWhenReadAgain)
{
    auto leitor = conectar();
    ASSERT_TRUE(leitor->exec(QStringLiteral("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, VL_DOCUMENTO, TX_DESCRICAO) "
                                            "SELECT FIRST 500 RDB$RELATION_ID + 0 * 0, 'R', 1, 'X' FROM RDB$RELATIONS")));
    const int antes = leitor->scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_PAGAMENTOS")).toInt();
    ASSERT_GT(antes, 10);
    ASSERT_TRUE(leitor->exec(QStringLiteral("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('ORV_PAGAMENTOS', 100000)")));

    DataSet lista(leitor.get());
    lista.setSql(QStringLiteral("SELECT * FROM ORV_PAGAMENTOS ORDER BY ID_PAGAMENTO"));
    lista.setUpdateTable(QStringLiteral("ORV_PAGAMENTOS"));
    ASSERT_TRUE(lista.open());
    QList<int> primeiros;
    for (int i = 0; i < 4; ++i, lista.next()) primeiros << lista[QStringLiteral("ID_PAGAMENTO")].asInteger();
    ASSERT_TRUE(lista.first());

    // other computers write while the list stays open: new rows, and the
    // first rows of the list changed
    int erros = 0;
    EXPECT_EQ(computadores(4, QStringLiteral("pagamentos"), 10, QStringLiteral("NOVO%1"), &erros).size(), 40);
    EXPECT_EQ(erros, 0);
    auto escritor = conectar();
    for (int id : primeiros)
        EXPECT_TRUE(escritor->exec(QStringLiteral("UPDATE ORV_PAGAMENTOS SET TX_DESCRICAO = 'MUDOU' WHERE ID_PAGAMENTO = ?"), {id}));
    EXPECT_TRUE(escritor->defaultHandler().errors.empty());

    ASSERT_TRUE(lista.refresh());
    EXPECT_EQ(lista.recordCount(), antes + 40);
    ASSERT_TRUE(lista.first());
    for (int i = 0; i < 4; ++i, lista.next())
        EXPECT_EQ(lista[QStringLiteral("TX_DESCRICAO")].asString(), QStringLiteral("MUDOU")) << i;
    EXPECT_TRUE(leitor->defaultHandler().errors.empty());
}

}
