#pragma once
// Fault tests: this test program started again as a child that repeats one
// operation (printing "EXECUCAO <n>" after each one it finished) and killed
// with SIGKILL in the middle of a later one; then gfix's full validation of
// a database file the child wrote.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <sys/types.h>

struct FilhoInterrompido {
    bool ok = false;
    QByteArray saida;   // what the child printed
    int execucoes = 0;  // operations it reported finished
};

// Runs the test `filtro` of this program with `ambiente` added, waits until it
// finished one operation, lets it go on for a random part of the time that
// took, and kills it.
inline FilhoInterrompido interromperFilho(const QString &filtro, const QProcessEnvironment &ambiente)
{
    FilhoInterrompido r;
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ambiente);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    filho.setProcessEnvironment(env);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
    if (!filho.waitForStarted()) return r;
    QElapsedTimer relogio;
    relogio.start();
    while (!r.saida.contains("EXECUCAO 1\n") && relogio.elapsed() < 120000 && filho.state() == QProcess::Running) {
        filho.waitForReadyRead(50);
        r.saida += filho.readAllStandardOutput();
    }
    if (!r.saida.contains("EXECUCAO 1\n")) {
        filho.kill();
        filho.waitForFinished();
        r.saida += filho.readAllStandardOutput() + filho.readAllStandardError();
        return r;
    }
    const qint64 umaVez = std::max<qint64>(relogio.elapsed() * 9 / 10, 1);
    QThread::msleep(QRandomGenerator::global()->bounded(quint32(umaVez)));
    ::kill(pid_t(filho.processId()), SIGKILL);
    filho.waitForFinished(30000);
    r.saida += filho.readAllStandardOutput();
    r.execucoes = int(r.saida.count("EXECUCAO "));
    r.ok = filho.exitStatus() == QProcess::CrashExit;
    return r;
}

// gfix -v -full on the file: true when it ran and found no fault; *relatorio
// gets what it printed.  Firebird writes its pages in a careful order, so a
// process that dies may leave the marks a pointer page keeps about its data
// pages behind (the validation's "pointer page warnings"), which are not
// faults; any error, or any other line, is.
inline bool validarBanco(const QString &caminho, QString *relatorio)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                         QStringLiteral("SYSDBA"), caminho});
    if (!gfix.waitForFinished(120000) || gfix.exitStatus() != QProcess::NormalExit) return false;
    *relatorio = QString::fromUtf8(gfix.readAll()).trimmed();
    static const QRegularExpression aviso(QStringLiteral("^Number of [a-z ]+ warnings\\s*:\\s*\\d+$"));
    for (const QString &linha : relatorio->split(u'\n', Qt::SkipEmptyParts)) {
        const QString l = linha.trimmed();
        if (l == QLatin1String("Summary of validation errors") || aviso.match(l).hasMatch()) continue;
        return false;
    }
    return true;
}
