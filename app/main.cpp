#include "Janelas.h"
#include "Programa.h"
#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_sinal[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_sinal[0], &c, 1);
}

// A termination request (SIGTERM, SIGINT) closes the program through its
// event loop.  Installed before the first connection: the embedded database
// engine only takes these signals over when nobody else handles them, and
// then it does not end the process.
void tratarSinaisDeTermino(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_sinal) != 0) return;
    auto *aviso = new QSocketNotifier(g_sinal[1], QSocketNotifier::Read, &app);
    QObject::connect(aviso, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_sinal[1], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction acao = {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &acao, nullptr);
    sigaction(SIGINT, &acao, nullptr);
}
}

int main(int argc, char **argv)
{
    // The database's dates and times are local times; with TZ unset the C
    // library reads /etc/localtime again on every conversion of a row.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tovarine"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvanel"));
    tratarSinaisDeTermino(app);

    RegistrarJanelas();
    Programa programa(app, app.arguments().mid(1), QCoreApplication::applicationDirPath());
    return programa.Executar();
}
