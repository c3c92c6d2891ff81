// The program on a shop's server with a database user of its own: the user
// reads and writes the program's rows and those of the work tables the
// databases declare, and can do nothing else (no table of its own); a second attachment's change is told as a concurrent change;
// a refused login and a server lost in the middle of a save name their
// cause, and the save is written whole or not at all after the reconnection;
// a list that was being read again when the server was lost is read again
// after it.
#include "SchemaBuilder.h"
#include "ServidorTeste.h"
#include "UsuarioPrograma.h"
#include "reports/relDemonstrativoResultados.h"
#include "core/SistemaTeste.h"
#include "mstCadastro.h"
#include "mstLista.h"
#include "ui/DBGrid.h"
#include "support/CopiaPrograma.h"
#include <QApplication>
#include <QDir>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QToolButton>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>

namespace {

QString novoNome(const char *prefixo)
{
    return QString::fromLatin1(prefixo) + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
}

// A database of the suite's server and a user of the program's own on it.
// Each in a folder of its own, as each firm's database is: the scratch
// database beside it is this test's alone (tests running at the same time
// changed the rights and the tables of one scratch database together, and
// the server refused one of them as "object DATABASE is in use").
struct BancoNoServidor {
    ServidorTeste servidor = ServidorTeste::doAmbiente();
    QString pasta, caminho, usuario, senha;

    bool criar()
    {
        if (!servidor.ok()) return false;
        pasta = novoNome("P");
        if (!QDir(servidor.bancos).mkpath(pasta)) {
            ADD_FAILURE() << "no folder for the database in " << servidor.bancos.toStdString();
            return false;
        }
        caminho = servidor.caminho(pasta + u'/' + novoNome("B") + QStringLiteral(".fdb"));
        usuario = novoNome("ORV");
        senha = QStringLiteral("s'") + QUuid::createUuid().toString(QUuid::Id128).left(10);
        QString erro;
        if (!SchemaBuilder::createDatabase(caminho, servidor.usuario, servidor.senha, &erro, false)) {
            ADD_FAILURE() << erro.toStdString();
            return false;
        }
        Connection admin;
        if (!admin.open(caminho, servidor.usuario, servidor.senha)) return false;
        QStringList feitas;
        if (!UsuarioPrograma::criar(admin, usuario, senha, feitas, &erro)) {
            ADD_FAILURE() << erro.toStdString();
            return false;
        }
        return true;
    }
    ~BancoNoServidor()
    {
        if (usuario.isEmpty() || !servidor.ok()) return;
        Connection admin;
        if (admin.open(caminho, servidor.usuario, servidor.senha)) admin.execDirect(QStringLiteral("DROP USER ") + usuario);
    }
};

// A relay between the program and the server, on a port of its own: cut, it
// drops every connection and refuses new ones, as a server that stopped;
// restored, it relays again, as the server back.
class Rele : public QThread {
public:
    explicit Rele(int portaServidor) : m_portaServidor(portaServidor) {}
    std::atomic<int> porta{0};
    void cortar()
    {
        executar([this] {
            m_servidor->close();
            for (QTcpSocket *s : m_servidor->findChildren<QTcpSocket *>()) s->abort();
        });
    }
    void religar() { executar([this] { m_servidor->listen(QHostAddress::LocalHost, quint16(porta.load())); }); }
    void parar()
    {
        quit();
        wait();
    }

protected:
    void run() override
    {
        QTcpServer servidor;
        m_servidor = &servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor, &QTcpServer::newConnection, &servidor, [&] {
            while (QTcpSocket *entrada = servidor.nextPendingConnection()) {
                auto *saida = new QTcpSocket(entrada);
                QObject::connect(entrada, &QTcpSocket::readyRead, saida, [=] { saida->write(entrada->readAll()); });
                QObject::connect(saida, &QTcpSocket::readyRead, entrada, [=] { entrada->write(saida->readAll()); });
                QObject::connect(entrada, &QTcpSocket::disconnected, entrada, &QObject::deleteLater);
                QObject::connect(saida, &QTcpSocket::disconnected, entrada, &QTcpSocket::abort);
                saida->connectToHost(QHostAddress::LocalHost, quint16(m_portaServidor));
            }
        });
        porta = servidor.serverPort();
        exec();
        m_servidor = nullptr;
    }

private:
    void executar(const std::function<void()> &f)
    {
        QMetaObject::invokeMethod(m_servidor, f, Qt::BlockingQueuedConnection);
    }
    int m_portaServidor;
    QTcpServer *m_servidor = nullptr;
};

class ServidorUsuarioPrograma : public SistemaTeste {
protected:
    void escreverIniServidor(const QString &dir, const QString &usuario, const QString &senha)
    {
        escreverIni(QStringLiteral("[Dados]\r\nDir=%1\r\nUsuario=%2\r\nSenha=%3\r\n[Sistema]\r\nAjustarDataHora=0\r\n")
                        .arg(dir, usuario, senha));
    }
};

} // namespace

TEST_F(ServidorUsuarioPrograma, TheProgramsUserHasTheRowsAndTheWorkTablesAndNothingElse)
{
    BancoNoServidor b;
    ASSERT_TRUE(b.criar()) << "the suite's server is not running (ORVANEL_SERVIDOR_ENV)";
    Connection u;
    ASSERT_TRUE(u.open(b.caminho, b.usuario, b.senha)) << u.defaultHandler().errors.back().fullText().toStdString();
    EXPECT_TRUE(u.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (90, 'VENDAS')"));
    EXPECT_TRUE(u.exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'COMPRAS' WHERE ID_GRUPO = 90"));
    EXPECT_EQ(u.scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 90").toString(), "COMPRAS");
    EXPECT_TRUE(u.exec("DELETE FROM SIS_GRUPOS WHERE ID_GRUPO = 90"));
    // nothing else: no table of its own, the program's tables, the server's users
    u.defaultHandler().errors.clear();
    DbError e;
    EXPECT_FALSE(u.execDirect("CREATE TABLE ORV_DEMRES_T1 (ID_PLANOCONTA INTEGER NOT NULL)", &e));
    EXPECT_FALSE(u.execDirect("CREATE GLOBAL TEMPORARY TABLE T_TRABALHO (ID INTEGER) ON COMMIT PRESERVE ROWS", &e));
    EXPECT_FALSE(u.execDirect("ALTER TABLE SIS_GRUPOS ADD TX_OUTRA VARCHAR(10)", &e));
    EXPECT_FALSE(u.execDirect("DROP TABLE ORV_CAIXA", &e));
    EXPECT_FALSE(u.execDirect("CREATE USER INTRUSO PASSWORD 'x'", &e));
    EXPECT_FALSE(u.execDirect("ALTER USER SYSDBA PASSWORD 'x'", &e));
    // the report that keeps its rows in a work table runs as the user
    {
        Connection admin;
        ASSERT_TRUE(admin.open(b.caminho, b.servidor.usuario, b.servidor.senha));
        ASSERT_TRUE(admin.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_GRUPO, "
                               "TP_CONTA, TP_SITUACAO) VALUES (1, '3', 'RECEITAS', 'R', 'S', 'A')"));
        ASSERT_TRUE(admin.exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_RECEITAS, CD_CONTA_DESPESAS) "
                               "VALUES (1, '3', '4')"));
    }
    DemonstrativoResultados::Filtros f;
    f.inicio = QDate(2026, 3, 1);
    f.fim = QDate(2026, 3, 31);
    f.somenteComMovimento = false;
    const DemonstrativoResultados::Resultado r = DemonstrativoResultados::Montar(u, f);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.linha(DemonstrativoResultados::IdResultado));
    EXPECT_GT(u.scalar("SELECT COUNT(*) FROM ORV_DEMRES").toInt(), 0);
    EXPECT_TRUE(DemonstrativoResultados::ApagarExecucao(u, r.execucao));
    EXPECT_EQ(u.scalar("SELECT COUNT(*) FROM ORV_DEMRES").toInt(), 0);
    // and the scratch database beside it, made by the tool with its work table
    QString erro;
    bool criado = false;
    ASSERT_TRUE(SchemaBuilder::ensureScratchBeside(b.caminho, b.servidor.usuario, b.servidor.senha, &erro, &criado))
        << erro.toStdString();
    EXPECT_EQ(SchemaBuilder::scratchBeside(b.caminho), b.servidor.caminho(b.pasta + QStringLiteral("/temp.gdb")));
    {
        Connection admin;
        ASSERT_TRUE(admin.open(SchemaBuilder::scratchBeside(b.caminho), b.servidor.usuario, b.servidor.senha));
        ASSERT_TRUE(UsuarioPrograma::conceder(admin, b.usuario, &erro)) << erro.toStdString();
    }
    Connection rascunho;
    ASSERT_TRUE(rascunho.open(SchemaBuilder::scratchBeside(b.caminho), b.usuario, b.senha));
    EXPECT_TRUE(rascunho.exec("INSERT INTO ORV_CONCILIACAO (ID_LEITURA, ID_CONCILIACAO, TX_DESCRICAO) VALUES (1, 1, 'X')"));
    EXPECT_EQ(rascunho.scalar("SELECT TX_DESCRICAO FROM ORV_CONCILIACAO").toString(), "X");
    rascunho.defaultHandler().errors.clear();
    EXPECT_FALSE(rascunho.execDirect(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE %1 (ID INTEGER) ON COMMIT PRESERVE ROWS")
                                         .arg(novoNome("T_")),
                                     &e));

    // the program started with it, and a second attachment's change told as such
    escreverIniServidor(b.caminho, b.usuario, b.senha);
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    EXPECT_EQ(paradas, 0);
    EXPECT_EQ(respostas.count(), 0);
    ASSERT_TRUE(u.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (91, 'VENDAS')"));
    DataSet &grupos = s->tblGrupos;
    grupos.close();
    ASSERT_TRUE(grupos.open());
    ASSERT_TRUE(grupos.locate("ID_GRUPO", 91));
    ASSERT_TRUE(u.exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'COMPRAS' WHERE ID_GRUPO = 91"));
    ASSERT_TRUE(grupos.edit());
    grupos.fieldByName("TX_DESCRICAO").setAsString("FINANCEIRO");
    EXPECT_FALSE(grupos.post());
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_TRUE(respostas.last().text.startsWith("Ocorreu uma atualização simultânea de registro.\r\r"));
    EXPECT_TRUE(respostas.last().text.contains("Cancele a alteração e leia o registro de novo"));
    EXPECT_EQ(u.scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 91").toString(), "COMPRAS");
}

// A user an older version made could create tables in both databases: the
// update command takes that away and leaves the rows.
TEST_F(ServidorUsuarioPrograma, TheUpdateTakesAwayTheRightsAnOlderVersionGave)
{
    BancoNoServidor b;
    ASSERT_TRUE(b.criar()) << "the suite's server is not running (ORVANEL_SERVIDOR_ENV)";
    QString erro;
    ASSERT_TRUE(SchemaBuilder::ensureScratchBeside(b.caminho, b.servidor.usuario, b.servidor.senha, &erro)) << erro.toStdString();
    Connection admin, adminRascunho;
    ASSERT_TRUE(admin.open(b.caminho, b.servidor.usuario, b.servidor.senha));
    ASSERT_TRUE(adminRascunho.open(SchemaBuilder::scratchBeside(b.caminho), b.servidor.usuario, b.servidor.senha));
    for (Connection *c : {&admin, &adminRascunho})
        ASSERT_TRUE(c->execDirect(QStringLiteral("GRANT CREATE TABLE TO USER ") + b.usuario));
    ASSERT_TRUE(admin.execDirect(QStringLiteral("GRANT REFERENCES ON ORV_PLANOCONTAS TO USER ") + b.usuario));
    {
        Connection u;
        ASSERT_TRUE(u.open(b.caminho, b.usuario, b.senha));
        const QString antes = novoNome("T_");
        EXPECT_TRUE(u.execDirect(QStringLiteral("CREATE TABLE %1 (ID INTEGER)").arg(antes)));  // the old rights
    }

    QStringList feitas;
    ASSERT_TRUE(UsuarioPrograma::acertar(admin, adminRascunho, feitas, &erro)) << erro.toStdString();
    const QString usuario = b.usuario.toUpper();
    EXPECT_EQ(feitas.filter("CREATE TABLE").size(), 2) << feitas.join('\n').toStdString();
    EXPECT_TRUE(feitas.contains(QStringLiteral("Direito retirado de %1 em %2: REFERENCES ON ORV_PLANOCONTAS")
                                    .arg(usuario, admin.databasePath())))
        << feitas.join('\n').toStdString();

    for (const QString &caminho : {b.caminho, SchemaBuilder::scratchBeside(b.caminho)}) {
        SCOPED_TRACE(caminho.toStdString());
        Connection u;
        ASSERT_TRUE(u.open(caminho, b.usuario, b.senha));
        DbError e;
        EXPECT_FALSE(u.execDirect(QStringLiteral("CREATE TABLE %1 (ID INTEGER)").arg(novoNome("T_")), &e));
    }
    Connection u;
    ASSERT_TRUE(u.open(b.caminho, b.usuario, b.senha));
    EXPECT_TRUE(u.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (90, 'VENDAS')"));
    EXPECT_EQ(u.scalar("SELECT COUNT(*) FROM ORV_DEMRES").toInt(), 0);
    // a second run finds nothing more to take away
    feitas.clear();
    ASSERT_TRUE(UsuarioPrograma::acertar(admin, adminRascunho, feitas, &erro)) << erro.toStdString();
    EXPECT_TRUE(feitas.isEmpty()) << feitas.join('\n').toStdString();
}

TEST_F(ServidorUsuarioPrograma, ARefusedLoginAtStartNamesSistemaIni)
{
    BancoNoServidor b;
    ASSERT_TRUE(b.criar()) << "the suite's server is not running (ORVANEL_SERVIDOR_ENV)";
    escreverIniServidor(b.caminho, b.usuario, QStringLiteral("errada"));
    auto s = novoSistema();
    EXPECT_FALSE(iniciar(*s));
    EXPECT_EQ(paradas, 1);
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().text,
              "O servidor de banco de dados recusou o usuário e a senha de sistema.ini (seção [Dados], chaves Usuario e "
              "Senha) para o banco:" + b.caminho + "\r\rConfira esse usuário e essa senha com o administrador do servidor.");
}

// The server stops in the middle of a save of two rows: the message names
// the server and asks to reconnect; nothing of the save is written, nor what
// the save tries after the loss; the server back, the program reconnects and
// the save can be made again.
TEST_F(ServidorUsuarioPrograma, AServerLostMidSaveAsksToReconnectAndWritesNothingHalf)
{
    BancoNoServidor b;
    ASSERT_TRUE(b.criar()) << "the suite's server is not running (ORVANEL_SERVIDOR_ENV)";
    Rele rele(b.servidor.porta);
    rele.start();
    while (rele.porta == 0) QThread::msleep(5);
    const QString pelaRede = QStringLiteral("127.0.0.1/%1:%2").arg(rele.porta.load()).arg(b.caminho.section(u':', 1));
    escreverIniServidor(pelaRede, b.usuario, b.senha);
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    Connection admin;
    ASSERT_TRUE(admin.open(b.caminho, b.servidor.usuario, b.servidor.senha));

    // the first answer: Yes while the server is still down, then Yes once it is back
    int perguntas = 0;
    struct Resposta : DialogResponder {
        std::function<DialogAnswer(const DialogRequest &)> f;
        DialogAnswer respond(const DialogRequest &r) override { return f(r); }
    } resposta;
    QStringList textos;
    resposta.f = [&](const DialogRequest &r) {
        textos << r.text;
        ++perguntas;
        if (perguntas >= 2) rele.religar(); // asked again: the server is back
        // a guard against a relay that could not listen again, not a count under test
        return perguntas > 20 ? DialogAnswer::no() : DialogAnswer::yes();
    };
    ScopedDialogResponder escopo(resposta);

    Connection &c = s->IBODatabase();
    ASSERT_TRUE(c.beginTransaction());
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (80, 'A')"));
    rele.cortar();
    EXPECT_FALSE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (81, 'B')"));
    ASSERT_EQ(textos.size(), 1);
    EXPECT_EQ(textos[0], QStringLiteral("A conexão com o banco de dados foi perdida: o servidor 127.0.0.1 não responde.\r\r"
                                        "O que estava sendo gravado não foi gravado; nada ficou pela metade.\r\r"
                                        "Verifique se o servidor 127.0.0.1 está ligado, com o serviço do Firebird em execução, "
                                        "aceitando conexões da rede (RemoteBindAddress no firebird.conf) e com a porta %1 aberta."
                                        "\r\rQuando ele voltar, responda Sim.\r\rDeseja reconectar?")
                             .arg(rele.porta.load()));
    EXPECT_EQ(paradas, 0);
    // the rest of the save is refused, committed or not
    EXPECT_FALSE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (82, 'C')"));
    EXPECT_FALSE(c.commit());
    EXPECT_FALSE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (83, 'D')"));
    EXPECT_EQ(textos.size(), 1);

    // back in the event loop the program reconnects, asking again while the server is down
    while (s->ReconexaoPendente()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[1].startsWith("O banco de dados ainda não responde:" + pelaRede)) << textos[1].toStdString();
    EXPECT_EQ(paradas, 0);
    ASSERT_TRUE(c.isOpen());
    EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM SIS_GRUPOS WHERE ID_GRUPO BETWEEN 80 AND 83").toInt(), 0);

    // the save made again goes through
    ASSERT_TRUE(c.beginTransaction());
    EXPECT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (80, 'A')"));
    EXPECT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (81, 'B')"));
    EXPECT_TRUE(c.commit());
    EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM SIS_GRUPOS WHERE ID_GRUPO BETWEEN 80 AND 83").toInt(), 2);
    rele.parar();
}

// The server stops while a list window reads its rows again ("Atualizar"):
// the program asks to reconnect, and once connected again the list is read
// again: its rows and its buttons are back, with no window left over it.
TEST_F(ServidorUsuarioPrograma, AServerLostWhileAListReadsAgainReadsItAgainAfterTheReconnection)
{
    BancoNoServidor b;
    ASSERT_TRUE(b.criar()) << "the suite's server is not running (ORVANEL_SERVIDOR_ENV)";
    Rele rele(b.servidor.porta);
    rele.start();
    while (rele.porta == 0) QThread::msleep(5);
    const QString pelaRede = QStringLiteral("127.0.0.1/%1:%2").arg(rele.porta.load()).arg(b.caminho.section(u':', 1));
    escreverIniServidor(pelaRede, b.usuario, b.senha);
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    {
        Connection admin;
        ASSERT_TRUE(admin.open(b.caminho, b.servidor.usuario, b.servidor.senha));
        ASSERT_TRUE(admin.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (70, 'VENDAS')"));
    }

    // Yes while the server is still down, then Yes once it is back
    int perguntas = 0;
    struct Resposta : DialogResponder {
        std::function<DialogAnswer(const DialogRequest &)> f;
        DialogAnswer respond(const DialogRequest &r) override { return f(r); }
    } resposta;
    QStringList textos;
    resposta.f = [&](const DialogRequest &r) {
        textos << r.text;
        ++perguntas;
        if (perguntas >= 2) rele.religar();
        // a guard against a relay that could not listen again, not a count under test
        return perguntas > 20 ? DialogAnswer::no() : DialogAnswer::yes();
    };
    ScopedDialogResponder escopo(resposta);

    DataSet &grupos = s->tblGrupos;
    grupos.close();
    ASSERT_TRUE(grupos.open());
    const int linhas = grupos.recordCount();
    ASSERT_GE(linhas, 2);
    TmstLista lista;
    lista.setDataSource(&grupos);
    lista.show();
    ASSERT_TRUE(lista.btnNovo->isEnabled());

    rele.cortar();
    lista.btnAtualizar->click();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("A conexão com o banco de dados foi perdida"))) << textos[0].toStdString();
    EXPECT_FALSE(grupos.isActive());   // the rows were let go and could not be read

    while (s->ReconexaoPendente()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(s->IBODatabase().isOpen());
    EXPECT_EQ(paradas, 0);
    ASSERT_TRUE(grupos.isActive());
    EXPECT_EQ(grupos.recordCount(), linhas);
    EXPECT_TRUE(grupos.locate("ID_GRUPO", 70));
    EXPECT_EQ(lista.grdLista->model()->rowCount(), linhas);
    for (QToolButton *botao : {lista.btnNovo, lista.btnModificar, lista.btnApagar, lista.btnAtualizar})
        EXPECT_TRUE(botao->isEnabled()) << botao->objectName().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // and the list goes on working on the new connection, asking nothing
    const qsizetype perguntadas = textos.size();
    lista.btnAtualizar->click();
    EXPECT_EQ(textos.size(), perguntadas);
    EXPECT_EQ(grupos.recordCount(), linhas);
    rele.parar();
}

// The server stops while a record editor saves its row: after the question
// to reconnect, the one message says what happened (the connection was lost
// and nothing was written; the row is still being edited), not that the
// database refused the record; once connected again, "Confirmar" saves it.
TEST_F(ServidorUsuarioPrograma, AServerLostWhileARecordSavesSaysSoAndTheRowIsSavedAfterTheReconnection)
{
    BancoNoServidor b;
    ASSERT_TRUE(b.criar()) << "the suite's server is not running (ORVANEL_SERVIDOR_ENV)";
    Rele rele(b.servidor.porta);
    rele.start();
    while (rele.porta == 0) QThread::msleep(5);
    const QString pelaRede = QStringLiteral("127.0.0.1/%1:%2").arg(rele.porta.load()).arg(b.caminho.section(u':', 1));
    escreverIniServidor(pelaRede, b.usuario, b.senha);
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    Connection admin;
    ASSERT_TRUE(admin.open(b.caminho, b.servidor.usuario, b.servidor.senha));
    ASSERT_TRUE(admin.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (70, 'VENDAS')"));

    int perguntas = 0;
    struct Resposta : DialogResponder {
        std::function<DialogAnswer(const DialogRequest &)> f;
        DialogAnswer respond(const DialogRequest &r) override { return f(r); }
    } resposta;
    QStringList textos;
    resposta.f = [&](const DialogRequest &r) {
        textos << r.text;
        if (r.kind != DialogKind::Confirmation) return DialogAnswer::ok();
        ++perguntas;
        if (perguntas >= 2) rele.religar();
        // a guard against a relay that could not listen again, not a count under test
        return perguntas > 20 ? DialogAnswer::no() : DialogAnswer::yes();
    };
    ScopedDialogResponder escopo(resposta);

    DataSet &grupos = s->tblGrupos;
    grupos.close();
    ASSERT_TRUE(grupos.open());
    ASSERT_TRUE(grupos.locate("ID_GRUPO", 70));
    TmstCadastro cadastro;
    cadastro.setDataSource(&grupos);
    cadastro.show();
    cadastro.btnModificar->click();
    ASSERT_TRUE(grupos.isEditing());
    grupos.fieldByName("TX_DESCRICAO").setAsString("COMPRAS");

    rele.cortar();
    cadastro.btnConfirmar->click();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("A conexão com o banco de dados foi perdida"))) << textos[0].toStdString();
    EXPECT_EQ(textos[1], QStringLiteral("A conexão com o banco de dados foi perdida e nada foi gravado: o registro continua "
                                        "em edição; clique em Confirmar de novo."));
    EXPECT_TRUE(grupos.isEditing());
    while (s->ReconexaoPendente()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(s->IBODatabase().isOpen());
    EXPECT_EQ(admin.scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 70").toString(), "VENDAS");
    ASSERT_TRUE(grupos.isEditing());
    EXPECT_EQ(grupos.fieldByName("TX_DESCRICAO").asString(), "COMPRAS");

    const qsizetype antes = textos.size();
    cadastro.btnConfirmar->click();
    EXPECT_EQ(textos.size(), antes) << textos.join(u'|').toStdString();
    EXPECT_FALSE(grupos.isEditing());
    EXPECT_EQ(admin.scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 70").toString(), "COMPRAS");
    cadastro.close();
    rele.parar();
}
