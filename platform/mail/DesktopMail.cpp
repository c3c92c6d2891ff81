#include "DesktopMail.h"
#include <QFileInfo>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QStandardPaths>

namespace {
QString &programOverride()
{
    static QString program;
    return program;
}

// How long to wait for the mail program to take the message.  Some mail
// programs keep the launcher waiting while their window is open; after this
// the message is in the user's hands and the hand-off counts as done.
constexpr int HandOffWaitMs = 20000;

// A plain mailbox address: no blanks, controls or characters that would be
// read as further mailto: fields or as an option.
bool acceptableAddress(const QString &address)
{
    if (address.isEmpty())
        return true;
    if (address.startsWith(u'-') || address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return false;
    for (QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f)
            return false;
        if (QStringLiteral("?&%,;<>\"()[]\\").contains(c))
            return false;
    }
    return true;
}

int statusFromExitCode(int exitCode)
{
    // xdg-email: 0 done, 1 syntax error, 2 a file does not exist, 3 no tool to
    // do it, 4 the action failed, 5 no permission to read a file.
    switch (exitCode) {
    case 0: return DesktopMail::Success;
    case 2: return DesktopMail::AttachmentNotFound;
    case 3: return DesktopMail::NotSupported;
    case 5: return DesktopMail::AttachmentOpenFailure;
    default: return DesktopMail::Failure;
    }
}
}

QString DesktopMail::program()
{
    if (!programOverride().isEmpty())
        return programOverride();
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

void DesktopMail::setProgramForTests(const QString &program)
{
    programOverride() = program;
}

int DesktopMail::send(const Message &message)
{
    if (!acceptableAddress(message.address))
        return InvalidRecipients;
    const QString exe = program();
    if (exe.isEmpty())
        return NotSupported;

    QStringList args{QStringLiteral("--utf8"),
                     QStringLiteral("--subject"), message.subject,
                     QStringLiteral("--body"), message.body};
    for (const QString &file : message.attachments)
        args << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
    if (!message.address.isEmpty())
        args << message.address;

    auto *process = new QProcess;
    process->setProgram(exe);
    process->setArguments(args);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return NotSupported;
    }
    // Wait for the hand-off while the windows go on painting and their timers
    // run (no typing or clicking reaches them meanwhile).
    if (process->state() != QProcess::NotRunning) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(HandOffWaitMs);
        if (process->state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (process->state() != QProcess::NotRunning) {
        // Still running: the mail program has the message.  Let it go on and
        // free the process object when it ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return Success;
    }
    const int status = process->exitStatus() == QProcess::NormalExit
        ? statusFromExitCode(process->exitCode())
        : int(Failure);
    delete process;
    return status;
}
