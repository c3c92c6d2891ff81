// Starting the program on an embedded database while a Firebird server runs on
// this computer: no start knocks on the local server's port, the scratch
// database is made when it is missing, and every start reaches its window.
#include "SchemaBuilder.h"
#include "ServidorTeste.h"
#include "support/CopiaPrograma.h"
#include "support/TestDatabase.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <memory>
#include <gtest/gtest.h>

namespace {
// Listens on Firebird's own port of the loopback address, where a client's
// loopback provider knocks, and relays every connection to the suite's real
// server.  A knock counts when the client's first packets name a database
// under `marca` (other programs of this computer may knock too).
class Porteiro : public QThread {
public:
    Porteiro(int portaServidor, const QByteArray &marca) : m_portaServidor(portaServidor), m_marca(marca) {}
    std::atomic<int> batidas{0};
    std::atomic<int> escutando{0}; // 1 listening, -1 port taken

protected:
    void run() override
    {
        QTcpServer porta;
        if (!porta.listen(QHostAddress::LocalHost, 3050)) {
            escutando = -1;
            return;
        }
        QObject::connect(&porta, &QTcpServer::newConnection, &porta, [&] {
            while (QTcpSocket *entrada = porta.nextPendingConnection()) {
                auto *saida = new QTcpSocket(entrada);
                auto inicio = std::make_shared<QByteArray>();
                QObject::connect(entrada, &QTcpSocket::readyRead, saida, [=, this] {
                    const QByteArray dados = entrada->readAll();
                    if (inicio->size() < 65536 && !inicio->contains(m_marca)) {
                        inicio->append(dados);
                        if (inicio->contains(m_marca)) ++batidas;
                    }
                    saida->write(dados);
                });
                QObject::connect(saida, &QTcpSocket::readyRead, entrada, [=] { entrada->write(saida->readAll()); });
                QObject::connect(entrada, &QTcpSocket::disconnected, entrada, &QObject::deleteLater);
                QObject::connect(saida, &QTcpSocket::disconnected, entrada, &QTcpSocket::disconnectFromHost);
                saida->connectToHost(QHostAddress::LocalHost, quint16(m_portaServidor));
            }
        });
        escutando = 1;
        exec();
    }

private:
    int m_portaServidor;
    QByteArray m_marca;
};
}

TEST(ArranqueComServidorLocal, TwentyStartsOnAnEmbeddedDatabaseNeverKnockOnTheLocalServer)
{
    const ServidorTeste servidor = ServidorTeste::doAmbiente();
    ASSERT_TRUE(servidor.ok()) << "the suite's server is not running (ORVANEL_SERVIDOR_ENV)";
    TestDatabase db;
    ASSERT_DB_OK(db);
    db.connection().close();
    Porteiro porteiro(servidor.porta, db.folder().toUtf8());
    porteiro.start();
    while (porteiro.escutando == 0) QThread::msleep(5);
    if (porteiro.escutando < 0) {
        porteiro.wait();
        GTEST_SKIP() << "127.0.0.1:3050 is taken by another program";
    }
    QTemporaryDir pasta, dados;
    ASSERT_TRUE(escreverIniCopia(pasta.path(), db.path()));
    QProcessEnvironment ambiente = ambienteCopia(dados.path());
    const QString rascunho = db.folder() + QStringLiteral("/temp.gdb");

    qint64 pior = 0;
    for (int i = 0; i < 20; ++i) {
        QFile::remove(rascunho); // every start meets a missing scratch database
        QElapsedTimer relogio;
        relogio.start();
        CopiaPrograma copia(QStringLiteral(ORVANEL_PROGRAMA_TESTE), pasta.path(),
                            QStringLiteral("TfrmOrvanel-arranque-") + QUuid::createUuid().toString(QUuid::Id128),
                            QStringLiteral("nao"), ambiente);
        ASSERT_TRUE(copia.esperar(QStringLiteral("PRONTO"))) << copia.saida();
        pior = std::max(pior, relogio.elapsed());
        EXPECT_TRUE(QFileInfo::exists(rascunho)) << "start " << i;
        EXPECT_TRUE(copia.terminar()) << copia.saida();
    }
    porteiro.quit();
    porteiro.wait();
    EXPECT_EQ(porteiro.batidas.load(), 0) << "the program knocked on the local server";
    std::printf("slowest of 20 starts up to the main window: %lld ms\n", static_cast<long long>(pior));
}

// The program on a shop's server: sistema.ini names "host/port:path" with the
// server's user and password, and the program starts up to its login on it,
// then posts through it.
TEST(ArranqueComServidorLocal, TheProgramStartsOnADatabaseOfTheServerAndPostsToIt)
{
    const ServidorTeste servidor = ServidorTeste::doAmbiente();
    ASSERT_TRUE(servidor.ok()) << "the suite's server is not running (ORVANEL_SERVIDOR_ENV)";
    const QString caminho = servidor.caminho(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb"));
    QString erro;
    ASSERT_TRUE(SchemaBuilder::createDatabase(caminho, servidor.usuario, servidor.senha, &erro)) << erro.toStdString();

    QTemporaryDir pasta, dados;
    {
        QFile ini(QDir(pasta.path()).filePath(QStringLiteral("sistema.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Dados]\r\nDir=%1\r\nUsuario=%2\r\nSenha=%3\r\n[Sistema]\r\nAjustarDataHora=0\r\n")
                      .arg(caminho, servidor.usuario, servidor.senha)
                      .toUtf8());
    }
    QProcessEnvironment ambiente = ambienteCopia(dados.path());
    CopiaPrograma copia(QStringLiteral(ORVANEL_PROGRAMA_TESTE), pasta.path(),
                        QStringLiteral("TfrmOrvanel-servidor-") + QUuid::createUuid().toString(QUuid::Id128),
                        QStringLiteral("nao"), ambiente);
    ASSERT_TRUE(copia.esperar(QStringLiteral("PRONTO"))) << copia.saida();
    copia.mandar(QStringLiteral("gravar GRUPO NO SERVIDOR"));
    ASSERT_TRUE(copia.esperar(QStringLiteral("GRAVOU:"))) << copia.saida();
    EXPECT_TRUE(copia.terminar()) << copia.saida();
    // no box was shown on the way
    for (const QString &l : std::as_const(copia.linhas)) EXPECT_FALSE(l.startsWith(QStringLiteral("CAIXA:"))) << l.toStdString();

    Connection c;
    ASSERT_TRUE(c.open(caminho, servidor.usuario, servidor.senha));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SIS_GRUPOS WHERE TX_DESCRICAO = 'GRUPO NO SERVIDOR'")).toInt(), 1);
}
