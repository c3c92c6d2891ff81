// The program block run step by step as a separate process, for the tests
// of two copies of the program on one embedded database.  It answers every
// box from its command line, reports on standard output what it saw and did,
// one line each, and takes orders from standard input:
//   gravar <texto>   posts a new group with that description
//   sair             ends the message loop
//
// Arguments: <program folder> <instance key> <answer: sim|nao> [minimizar]
#include "Programa.h"
#include "dtmSistema.h"
#include "frmOrvanel.h"
#include "os/SingleInstance.h"
#include "ui/Dialogs.h"
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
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
    explicit Respostas(bool sim) : m_sim(sim) {}
    DialogAnswer respond(const DialogRequest &r) override
    {
        dizer(QStringLiteral("CAIXA:") + r.text);
        if (r.buttons.has(DialogButton::Yes)) return m_sim ? DialogAnswer::yes() : DialogAnswer::no();
        return DialogAnswer::ok();
    }

private:
    bool m_sim;
};

void gravar(const QString &descricao)
{
    DataSet &grupos = dtmSistema->tblGrupos;
    const bool ok = grupos.append() && (grupos.fieldByName(QStringLiteral("TX_DESCRICAO")).setAsString(descricao), true)
                    && grupos.post();
    dizer(ok ? QStringLiteral("GRAVOU:%1").arg(grupos.fieldByName(QStringLiteral("ID_GRUPO")).asInteger())
             : QStringLiteral("FALHOU"));
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) return 2;
    Respostas respostas(args.at(3) == QLatin1String("sim"));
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
    TfrmOrvanel *janela = programa.JanelaPrincipal();
    janela->Login = [] { return ResultadoLogin::Entrou; };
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
        }
    });

    QTimer::singleShot(0, &app, [&] {
        if (args.value(4) == QLatin1String("minimizar")) janela->showMinimized();
        dizer(QStringLiteral("PRONTO"));
    });
    const int codigo = programa.Rodar();
    dizer(QStringLiteral("SAIU"));
    return codigo;
}
