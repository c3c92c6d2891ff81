// The program block run step by step as a separate process, for the tests
// of two copies of the program on one embedded database.  It answers every
// box from its command line, reports on standard output what it saw and did,
// one line each, and takes orders from standard input:
//   gravar <texto>   posts a new group with that description
//   sair             ends the message loop
//   terminar         stops the program as a fatal database error does
//   travar <texto>   inserts a group in a transaction left open, then
//                    blocks the main thread for good (a program stuck in
//                    its work)
//
// ORVANEL_LIMITE_TERMINO_MS, when set, is the limit after which the ending
// stops waiting for the program and closes the engine itself.
//
// Arguments: <program folder> <instance key> <answer: sim|nao|esperar> [minimizar|notas|login]
//   esperar  leaves each box on the screen (until a termination request)
//   notas    runs the program's own login, release notes first
//   login    the same with the release notes hidden: the login window first
// It ends on SIGTERM as the program does, and says which modal window each
// time one appears ("JANELA:<class>"), and the start-up window's notice each
// time that window appears ("ABERTURA:<notice>", empty without one).
#include "Programa.h"
#include "Senhas.h"
#include "dtmSistema.h"
#include "frmOrvanel.h"
#include "frmSplash.h"
#include <QLabel>
#include "os/SingleInstance.h"
#include "ui/Dialogs.h"
#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {
void dizer(const QString &linha)
{
    std::fputs((linha + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class Respostas : public DialogResponder {
public:
    explicit Respostas(const QString &resposta) : m_resposta(resposta) {}
    DialogAnswer respond(const DialogRequest &r) override
    {
        dizer(QStringLiteral("CAIXA:") + r.text);
        if (m_resposta == QLatin1String("esperar")) {
            // a box on the screen: a modal loop that only a termination ends
            QEventLoop modal;
            modal.exec();
            return r.buttons.has(DialogButton::No) ? DialogAnswer::no() : DialogAnswer::cancel();
        }
        if (r.buttons.has(DialogButton::Yes))
            return m_resposta == QLatin1String("sim") ? DialogAnswer::yes() : DialogAnswer::no();
        return DialogAnswer::ok();
    }

private:
    QString m_resposta;
};

// Names each modal window as it appears, and what the start-up window says.
class Janelas : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow()
            && static_cast<QWidget *>(o)->isModal())
            dizer(QStringLiteral("JANELA:") + QString::fromLatin1(o->metaObject()->className()));
        if (e->type() == QEvent::Show)
            if (auto *abertura = qobject_cast<TfrmSplash *>(o))
                dizer(QStringLiteral("ABERTURA:") + abertura->lblEspera->text());
        return false;
    }
};

void gravar(const QString &descricao)
{
    DataSet &grupos = dtmSistema->tblGrupos;
    const bool ok = grupos.append() && (grupos.fieldByName(QStringLiteral("TX_DESCRICAO")).setAsString(descricao), true)
                    && grupos.post();
    dizer(ok ? QStringLiteral("GRAVOU:%1").arg(grupos.fieldByName(QStringLiteral("ID_GRUPO")).asInteger())
             : QStringLiteral("FALHOU"));
}

void travar(const QString &descricao)
{
    Connection &c = dtmSistema->IBODatabase();
    const bool ok = c.beginTransaction()
                    && c.exec(QStringLiteral("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (9999, ?)"),
                              {descricao});
    dizer(ok ? QStringLiteral("TRAVADO") : QStringLiteral("FALHOU"));
    for (;;) QThread::sleep(60);
}
}

int main(int argc, char **argv)
{
    // passwords of a test's throwaway database, as in the test programs
    DefinirIteracoesSenha(1);
    QApplication app(argc, argv);
    const int limiteMs = qEnvironmentVariableIsSet("ORVANEL_LIMITE_TERMINO_MS")
                             ? qEnvironmentVariableIntValue("ORVANEL_LIMITE_TERMINO_MS")
                             : 10000;
    Programa::TratarSinaisDeTermino(app, std::chrono::milliseconds(limiteMs));
    const QStringList args = app.arguments();
    if (args.size() < 4) return 2;
    Janelas janelas;
    app.installEventFilter(&janelas);
    Respostas respostas(args.at(3));
    const QString modo = args.value(4);
    ScopedDialogResponder escopo(respostas);

    Programa programa(app, {}, args.at(1), args.at(2));
    if (!programa.VerificarOutraCopia()) {
        dizer(QStringLiteral("FIM"));
        return 0;
    }
    programa.PrepararMotor();
    dizer(QStringLiteral("FIREBIRD:") + qEnvironmentVariable("FIREBIRD"));
    // a process stop ends this process at once, with a line saying so
    if (!programa.Criar()) {
        dizer(QStringLiteral("PAROU"));
        return 1;
    }
    programa.Sistema()->LimiteEncerramento = std::chrono::milliseconds(limiteMs);
    TfrmOrvanel *janela = programa.JanelaPrincipal();
    if (modo == QLatin1String("login")) programa.Sistema()->GravarOcultarNotas(true);
    else if (modo == QLatin1String("notas")) programa.Sistema()->GravarOcultarNotas(false);
    else janela->Login = [] { return ResultadoLogin::Entrou; };
    QObject::connect(&programa.Instancia(), &SingleInstance::raiseRequested, janela, [janela] {
        dizer(QStringLiteral("ELEVADA:visivel=%1,minimizada=%2")
                  .arg(int(janela->isVisible()))
                  .arg(int(janela->isMinimized())));
    });

    QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
    QString pendente;
    QObject::connect(&entrada, &QSocketNotifier::activated, &app, [&] {
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pendente += QString::fromUtf8(buf, int(n));
        qsizetype fim;
        while ((fim = pendente.indexOf(u'\n')) >= 0) {
            const QString ordem = pendente.left(fim).trimmed();
            pendente.remove(0, fim + 1);
            if (ordem == QLatin1String("sair")) QCoreApplication::quit();
            else if (ordem.startsWith(QLatin1String("gravar "))) gravar(ordem.mid(7));
            else if (ordem == QLatin1String("terminar")) programa.Sistema()->Terminar();
            else if (ordem.startsWith(QLatin1String("travar "))) travar(ordem.mid(7));
        }
    });

    QTimer::singleShot(0, &app, [&] {
        if (modo == QLatin1String("minimizar")) janela->showMinimized();
        dizer(QStringLiteral("PRONTO"));
    });
    const int codigo = programa.Rodar();
    dizer(QStringLiteral("SAIU"));
    return codigo;
}
