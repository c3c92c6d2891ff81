// Two copies of the program: the second start asks before opening another
// copy; No brings the running one to the front and ends, Yes opens a second
// program on the same embedded database, and both post to it.
#include "support/CopiaPrograma.h"
#include "support/Interrupcao.h"
#include "support/TestDatabase.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <memory>

namespace {
const QString Pergunta = QStringLiteral("CAIXA:O ORVANEL já está aberto, deseja abrir novamente?");
constexpr int Espera = CopiaPrograma::Espera;

class Copia : public CopiaPrograma {
public:
    Copia(const QString &pasta, const QString &chave, const QString &resposta, const QProcessEnvironment &ambiente,
          const QStringList &extra = {})
        : CopiaPrograma(QStringLiteral(ORVANEL_PROGRAMA_TESTE), pasta, chave, resposta, ambiente, extra)
    {
    }
};
}

TEST(ProgramaDuasCopias, SecondStartAsksNoRaisesTheFirstYesSharesTheDatabase)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    // the copies run the engine in the shared mode; this process lets go of the file
    db.connection().close();

    QTemporaryDir pasta, dados;
    ASSERT_TRUE(escreverIniCopia(pasta.path(), db.path()));
    QProcessEnvironment ambiente = ambienteCopia(dados.path());
    const QString chave = QStringLiteral("TfrmOrvanel-teste-") + QUuid::createUuid().toString(QUuid::Id128);

    Copia primeira(pasta.path(), chave, QStringLiteral("nao"), ambiente, {QStringLiteral("minimizar")});
    ASSERT_TRUE(primeira.esperar(QStringLiteral("PRONTO"))) << primeira.saida();
    EXPECT_FALSE(primeira.linhas.contains(Pergunta)) << primeira.saida();
    EXPECT_TRUE(primeira.linhas.contains(QStringLiteral("FIREBIRD:") + dados.path() + QStringLiteral("/Tovarine/Orvanel/firebird")))
        << primeira.saida();
    const QString motor = dados.path() + QStringLiteral("/Tovarine/Orvanel/firebird/");
    QFile conf(motor + QStringLiteral("firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QByteArray texto = conf.readAll();
    EXPECT_TRUE(texto.contains("ServerMode = SuperClassic"));
    // no loopback provider: a file path never becomes a login on a local server
    EXPECT_TRUE(texto.contains("Providers = Remote, Engine12")) << texto.toStdString();
    EXPECT_TRUE(QFileInfo(motor + QStringLiteral("plugins")).isSymLink());

    {
        Copia nao(pasta.path(), chave, QStringLiteral("nao"), ambiente);
        ASSERT_TRUE(nao.esperar(QStringLiteral("FIM"))) << nao.saida();
        EXPECT_EQ(nao.linhas.first(), Pergunta) << nao.saida();
        ASSERT_TRUE(nao.p.waitForFinished(Espera));
        EXPECT_EQ(nao.p.exitCode(), 0);
        ASSERT_TRUE(primeira.esperar(QStringLiteral("ELEVADA:"))) << primeira.saida();
        EXPECT_EQ(primeira.linhas.last(), QStringLiteral("ELEVADA:visivel=1,minimizada=0"));
    }

    Copia sim(pasta.path(), chave, QStringLiteral("sim"), ambiente);
    ASSERT_TRUE(sim.esperar(QStringLiteral("PRONTO"))) << sim.saida();
    EXPECT_EQ(sim.linhas.first(), Pergunta) << sim.saida();

    // both programs are running on the same file and both post to it
    primeira.mandar(QStringLiteral("gravar PRIMEIRA COPIA"));
    ASSERT_TRUE(primeira.esperar(QStringLiteral("GRAVOU:"))) << primeira.saida();
    sim.mandar(QStringLiteral("gravar SEGUNDA COPIA"));
    ASSERT_TRUE(sim.esperar(QStringLiteral("GRAVOU:"))) << sim.saida();
    EXPECT_NE(primeira.linhas.last(), sim.linhas.last()) << "the two copies drew the same key";

    EXPECT_TRUE(sim.terminar()) << sim.saida();
    EXPECT_TRUE(primeira.terminar()) << primeira.saida();

    auto c = db.openAnother();
    ASSERT_TRUE(c->isOpen());
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM SIS_GRUPOS WHERE TX_DESCRICAO IN "
                                       "('PRIMEIRA COPIA', 'SEGUNDA COPIA')")).toInt(), 2);
}

// A termination request (SIGTERM, as a logout or a shutdown sends it) while a
// modal window or question is on the screen: the program closes it, closes
// its connections and ends within seconds, and the database is left clean.
TEST(ProgramaTermino, SigtermAtAWindowOrQuestionEndsTheProgramCleanly)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    ASSERT_TRUE(db.connection().exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (1, 'ANA', 1)"));
    db.connection().close();

    QTemporaryDir pasta, dados;
    ASSERT_TRUE(escreverIniCopia(pasta.path(), db.path()));
    QProcessEnvironment ambiente = ambienteCopia(dados.path());
    // The copy's last resort (which ends it without order) waits a minute
    // here: an ending in order is told by the message loop's return and the
    // exit code, not by a clock that a loaded machine or the sanitizers slow.
    ambiente.insert(QStringLiteral("ORVANEL_LIMITE_TERMINO_MS"), QStringLiteral("60000"));
    const QString chave = QStringLiteral("TfrmOrvanel-termino-") + QUuid::createUuid().toString(QUuid::Id128);

    // ends the copy with SIGTERM once it shows `janela`; true when it ended
    // by itself, in order, well before its own guard would end it
    const auto terminarEm = [](Copia &copia, const QString &janela) {
        const bool visto = std::any_of(copia.linhas.cbegin(), copia.linhas.cend(),
                                       [&janela](const QString &l) { return l.startsWith(janela); });
        if (!visto && !copia.esperar(janela)) {
            ADD_FAILURE() << "no " << janela.toStdString() << ":\n" << copia.saida();
            return;
        }
        QElapsedTimer relogio;
        relogio.start();
        ::kill(pid_t(copia.p.processId()), SIGTERM);
        ASSERT_TRUE(copia.p.waitForFinished(Espera)) << copia.saida();
        copia.esperar(QStringLiteral("--fim--"));
        EXPECT_LT(relogio.elapsed(), 30000) << janela.toStdString();
        EXPECT_EQ(copia.p.exitStatus(), QProcess::NormalExit) << copia.saida();
        EXPECT_EQ(copia.p.exitCode(), 0) << copia.saida();
    };

    const struct {
        const char *modo, *janela;
    } casos[] = {{"notas", "JANELA:TfrmNotas"}, {"login", "JANELA:TfrmLogin"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modo);
        Copia copia(pasta.path(), chave, QStringLiteral("nao"), ambiente, {QString::fromLatin1(c.modo)});
        terminarEm(copia, QString::fromLatin1(c.janela));
        EXPECT_TRUE(copia.linhas.contains(QStringLiteral("SAIU"))) << copia.saida();
    }
    {
        SCOPED_TRACE("already open");
        Copia primeira(pasta.path(), chave, QStringLiteral("nao"), ambiente, {QStringLiteral("minimizar")});
        ASSERT_TRUE(primeira.esperar(QStringLiteral("PRONTO"))) << primeira.saida();
        Copia segunda(pasta.path(), chave, QStringLiteral("esperar"), ambiente);
        terminarEm(segunda, Pergunta);
        EXPECT_TRUE(segunda.linhas.contains(QStringLiteral("FIM"))) << segunda.saida();
        // and the first one, at its main window
        terminarEm(primeira, QStringLiteral("PRONTO"));
        EXPECT_TRUE(primeira.linhas.contains(QStringLiteral("SAIU"))) << primeira.saida();
    }

    QString relatorio;
    EXPECT_TRUE(validarBanco(db.path(), &relatorio)) << relatorio.toStdString();
}

// The ways out that no window asks for: a fatal database error stops the
// program in order (the message loop ends, the windows and connections are
// closed, the code says failure); a program stuck in its work when asked to
// end is ended by its last resort once its limit passes, the engine closed
// first.  Either way the work left uncommitted is absent and the database is
// clean.
TEST(ProgramaTermino, AFatalStopEndsInOrderAndAStuckProgramEndsAtItsLimit)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    db.connection().close();
    QTemporaryDir pasta, dados;
    ASSERT_TRUE(escreverIniCopia(pasta.path(), db.path()));
    QProcessEnvironment ambiente = ambienteCopia(dados.path());
    const QString chave = QStringLiteral("TfrmOrvanel-parada-") + QUuid::createUuid().toString(QUuid::Id128);

    {
        SCOPED_TRACE("fatal database error");
        Copia copia(pasta.path(), chave, QStringLiteral("nao"), ambiente, {QStringLiteral("minimizar")});
        ASSERT_TRUE(copia.esperar(QStringLiteral("PRONTO"))) << copia.saida();
        copia.mandar(QStringLiteral("terminar"));
        ASSERT_TRUE(copia.p.waitForFinished(Espera)) << copia.saida();
        copia.esperar(QStringLiteral("--fim--"));
        // the message loop returned: the ending went through the program's own order
        EXPECT_TRUE(copia.linhas.contains(QStringLiteral("SAIU"))) << copia.saida();
        EXPECT_EQ(copia.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copia.p.exitCode(), EXIT_FAILURE) << copia.saida();
    }
    {
        SCOPED_TRACE("stuck at SIGTERM");
        QProcessEnvironment curto = ambiente;
        curto.insert(QStringLiteral("ORVANEL_LIMITE_TERMINO_MS"), QStringLiteral("500"));
        Copia copia(pasta.path(), chave, QStringLiteral("nao"), curto, {QStringLiteral("minimizar")});
        ASSERT_TRUE(copia.esperar(QStringLiteral("PRONTO"))) << copia.saida();
        copia.mandar(QStringLiteral("travar PRESO"));
        ASSERT_TRUE(copia.esperar(QStringLiteral("TRAVADO"))) << copia.saida();
        QElapsedTimer relogio;
        relogio.start();
        ::kill(pid_t(copia.p.processId()), SIGTERM);
        ASSERT_TRUE(copia.p.waitForFinished(Espera)) << copia.saida();
        copia.esperar(QStringLiteral("--fim--"));
        // half a second, then at most the engine's own wait to close
        EXPECT_LT(relogio.elapsed(), 20000);
        EXPECT_FALSE(copia.linhas.contains(QStringLiteral("SAIU"))) << copia.saida();
        EXPECT_EQ(copia.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copia.p.exitCode(), EXIT_FAILURE) << copia.saida();
    }

    QString relatorio;
    EXPECT_TRUE(validarBanco(db.path(), &relatorio)) << relatorio.toStdString();
    auto c = db.openAnother();
    ASSERT_TRUE(c->isOpen());
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM SIS_GRUPOS WHERE TX_DESCRICAO = 'PRESO'")).toInt(), 0);
}

// Another copy that stopped with the database open (halted, or hung in its
// own exit) makes every other copy's engine wait for it.  The start-up window
// says the database is awaited; when the other copy goes on, so does the
// start; when it never does, after the limit the database is named as held
// and the program ends.
TEST(ProgramaEsperaBanco, TheSplashSaysTheDatabaseIsAwaitedAndTheWaitHasALimit)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    db.connection().close();

    QTemporaryDir pasta, pastaLimite, dados;
    ASSERT_TRUE(escreverIniCopia(pasta.path(), db.path()));
    ASSERT_TRUE(escreverIniCopia(pastaLimite.path(), db.path(), QStringLiteral("EsperaAbertura=2\r\n")));
    QProcessEnvironment ambiente = ambienteCopia(dados.path());
    const auto chave = [] { return QStringLiteral("TfrmOrvanel-espera-") + QUuid::createUuid().toString(QUuid::Id128); };
    const QString aguardando = QStringLiteral("ABERTURA:Aguardando o banco de dados, em uso por outro programa...");

    // the first copy alone on the file, then halted
    Copia parada(pasta.path(), chave(), QStringLiteral("nao"), ambiente, {QStringLiteral("minimizar")});
    ASSERT_TRUE(parada.esperar(QStringLiteral("PRONTO"))) << parada.saida();
    const pid_t pidParada = pid_t(parada.p.processId());
    ASSERT_EQ(::kill(pidParada, SIGSTOP), 0);

    {
        SCOPED_TRACE("the limit passes");
        Copia limitada(pastaLimite.path(), chave(), QStringLiteral("nao"), ambiente);
        ASSERT_TRUE(limitada.esperar(QStringLiteral("ABERTURA:"))) << limitada.saida();
        EXPECT_EQ(limitada.linhas.last(), aguardando);
        ASSERT_TRUE(limitada.esperar(QStringLiteral("CAIXA:"))) << limitada.saida();
        EXPECT_EQ(limitada.linhas.last(),
                  QStringLiteral("CAIXA:O banco de dados está em uso por outro programa, que não o libera, "
                                 "e não pôde ser aberto:\r") + db.path()
                      + QStringLiteral("\r\rFeche os outros programas que usam este banco de dados e tente novamente."));
        ASSERT_TRUE(limitada.p.waitForFinished(Espera)) << limitada.saida();
        EXPECT_EQ(limitada.p.exitCode(), 1);
        limitada.esperar(QStringLiteral("--fim--"));
        EXPECT_FALSE(limitada.linhas.contains(QStringLiteral("PRONTO"))) << limitada.saida();
    }
    {
        SCOPED_TRACE("the other copy goes on");
        Copia seguinte(pasta.path(), chave(), QStringLiteral("nao"), ambiente);
        ASSERT_TRUE(seguinte.esperar(QStringLiteral("ABERTURA:"))) << seguinte.saida();
        EXPECT_EQ(seguinte.linhas.last(), aguardando);
        ASSERT_EQ(::kill(pidParada, SIGCONT), 0);
        ASSERT_TRUE(seguinte.esperar(QStringLiteral("PRONTO"))) << seguinte.saida();
        // the window of the start itself, without the notice, and no box
        EXPECT_TRUE(seguinte.linhas.contains(QStringLiteral("ABERTURA:"))) << seguinte.saida();
        for (const QString &l : std::as_const(seguinte.linhas)) EXPECT_FALSE(l.startsWith(QStringLiteral("CAIXA:"))) << l.toStdString();
        EXPECT_TRUE(seguinte.terminar()) << seguinte.saida();
    }
    EXPECT_TRUE(parada.terminar()) << parada.saida();

    QString relatorio;
    EXPECT_TRUE(validarBanco(db.path(), &relatorio)) << relatorio.toStdString();
}

#include "Programa.h"
#include "os/SingleInstance.h"
#include "SistemaTeste.h"
#include "dtmCep.h"
#include "dtmOrvanel.h"
#include "dtmRemoto.h"
#include "dtmTemp.h"
#include "frmOrvanel.h"
#include "frmSplash.h"
#include <QApplication>

using ProgramaCriacao = SistemaTeste;

TEST_F(ProgramaCriacao, ModulesAndMainWindowAreCreatedAndTheSplashIsFreed)
{
    escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n[Remoto]\r\nApi=http://127.0.0.1/api\r\n"));
    Programa programa(*qApp, {}, pasta.path(), QStringLiteral("TfrmOrvanel-criacao-") + QUuid::createUuid().toString(QUuid::Id128));
    ASSERT_TRUE(programa.VerificarOutraCopia());
    ASSERT_TRUE(programa.Criar());
    EXPECT_EQ(dtmSistema, programa.Sistema());
    EXPECT_EQ(frmOrvanel, programa.JanelaPrincipal());
    EXPECT_TRUE(dtmRemoto && dtmCep && dtmTemp && dtmOrvanel);
    EXPECT_EQ(dtmRemoto->EnderecoBase, QUrl(QStringLiteral("http://127.0.0.1/api")));
    EXPECT_EQ(&dtmOrvanel->conexao(), &dtmSistema->IBODatabase());
    EXPECT_TRUE(programa.Instancia().isListening());
    for (QWidget *w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TfrmSplash *>(w), nullptr);
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
}
