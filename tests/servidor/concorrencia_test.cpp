// Several computers on one Firebird server: each "computer" is a thread with
// a connection and a financial data module of its own, on a database created
// on the suite's server by the program's own definition.
#include "ChavesCarimbos.h"
#include "Relogio.h"
#include "SchemaBuilder.h"
#include "ServidorTeste.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include <QUuid>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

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
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2024, 5, 10), QTime(9, 0)); });
    }
    void TearDown() override { Relogio::DefinirParaTestes({}); }

    std::unique_ptr<Connection> conectar() const
    {
        auto c = std::make_unique<Connection>();
        EXPECT_TRUE(c->open(caminho, servidor.usuario, servidor.senha)) << caminho.toStdString();
        return c;
    }

    // Runs `trabalho(i, conexao)` on `n` computers at once.
    template <typename F> void emParalelo(int n, F trabalho)
    {
        std::vector<std::thread> computadores;
        for (int i = 0; i < n; ++i)
            computadores.emplace_back([this, i, &trabalho] {
                auto c = conectar();
                if (c->isOpen()) trabalho(i, *c);
            });
        for (auto &t : computadores) t.join();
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
        std::mutex trava;
        std::multiset<int> chaves;
        std::multiset<QString> numeros, cheques;
        int falhas = 0;
        const QString contador = QStringLiteral("ORV_RECEBIMENTOS_%1").arg(n);
        const QString numeracao = QStringLiteral("ORV_DOCUMENTOS_%1").arg(n);
        emParalelo(n, [&](int, Connection &conexao) {
            TdtmOrvanel modulo(conexao, [] { return 1; });
            DataSet &cheque = modulo.tblCheques;
            cheque.open();
            std::vector<int> k;
            std::vector<QString> nums, chqs;
            for (int j = 0; j < 40; ++j) {
                k.push_back(Chaves::GerarCodigo(conexao, contador));
                nums.push_back(Chaves::GerarNumeracao(conexao, numeracao, 1));
                // a new cheque of the account takes its next number
                const bool ok = cheque.append()
                                && (cheque[QStringLiteral("ID_CONTABANCARIA")].setAsInteger(n),
                                    cheque[QStringLiteral("VL_CHEQUE")].setAsFloat(10), cheque.post());
                chqs.push_back(ok ? cheque[QStringLiteral("CD_CHEQUE")].asString() : QString());
            }
            std::lock_guard<std::mutex> l(trava);
            chaves.insert(k.begin(), k.end());
            numeros.insert(nums.begin(), nums.end());
            cheques.insert(chqs.begin(), chqs.end());
            falhas += int(conexao.defaultHandler().errors.size());
        });
        const size_t total = size_t(40 * n);
        EXPECT_EQ(falhas, 0) << n << " computers";
        EXPECT_EQ(std::set<int>(chaves.begin(), chaves.end()).size(), total) << "duplicate keys with " << n;
        EXPECT_EQ(*chaves.begin(), 1);
        EXPECT_EQ(*chaves.rbegin(), int(total));
        EXPECT_EQ(std::set<QString>(numeros.begin(), numeros.end()).size(), total) << "duplicate numbers with " << n;
        EXPECT_EQ(std::set<QString>(cheques.begin(), cheques.end()).size(), total) << "duplicate cheques with " << n;
        EXPECT_EQ(*cheques.rbegin(), QStringLiteral("%1").arg(100 + int(total), 6, 10, QLatin1Char('0')));
    }
}

// Every computer posts new payables through the module at the same time:
// every row is there once, with its own key.
TEST_F(Servidor, EightComputersPostingPayablesAtOnceLoseNothing)
{
    std::atomic<int> gravados{0};
    emParalelo(8, [&](int i, Connection &conexao) {
        TdtmOrvanel modulo(conexao, [] { return 1; });
        DataSet &p = modulo.tblPagamentos;
        if (!p.open()) return;
        for (int j = 0; j < 25; ++j) {
            if (!p.append()) return;
            p[QStringLiteral("ID_CONTA_CREDITO")].setAsInteger(31);
            p[QStringLiteral("TX_DESCRICAO")].setAsString(QStringLiteral("C%1-%2").arg(i).arg(j));
            p[QStringLiteral("DT_VENCIMENTO")].setAsDate(QDate(2024, 6, 1));
            p[QStringLiteral("VL_DOCUMENTO")].setAsFloat(10.0 + j);
            if (p.post()) ++gravados;
        }
    });
    auto c = conectar();
    EXPECT_EQ(gravados.load(), 200);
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

    DataSet lista(leitor.get());
    lista.setSql(QStringLiteral("SELECT * FROM ORV_PAGAMENTOS ORDER BY ID_PAGAMENTO"));
    lista.setUpdateTable(QStringLiteral("ORV_PAGAMENTOS"));
    ASSERT_TRUE(lista.open());
    QList<int> primeiros;
    for (int i = 0; i < 4; ++i, lista.next()) primeiros << lista[QStringLiteral("ID_PAGAMENTO")].asInteger();
    ASSERT_TRUE(lista.first());

    emParalelo(4, [&](int i, Connection &conexao) {
        for (int j = 0; j < 10; ++j)
            EXPECT_TRUE(conexao.exec(QStringLiteral("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, VL_DOCUMENTO) "
                                                    "VALUES (?, 'R', 2)"),
                                     {100000 + i * 100 + j}));
        EXPECT_TRUE(conexao.exec(QStringLiteral("UPDATE ORV_PAGAMENTOS SET TX_DESCRICAO = 'MUDOU' WHERE ID_PAGAMENTO = ?"),
                                 {primeiros.at(i)}));
        EXPECT_TRUE(conexao.defaultHandler().errors.empty()) << conexao.defaultHandler().errors.front().fullText().toStdString();
    });

    ASSERT_TRUE(lista.refresh());
    EXPECT_EQ(lista.recordCount(), antes + 40);
    ASSERT_TRUE(lista.first());
    for (int i = 0; i < 4; ++i, lista.next())
        EXPECT_EQ(lista[QStringLiteral("TX_DESCRICAO")].asString(), QStringLiteral("MUDOU")) << i;
    EXPECT_TRUE(leitor->defaultHandler().errors.empty());
}

}
