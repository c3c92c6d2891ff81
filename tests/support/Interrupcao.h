#pragma once
// Fault tests: this test program started again as a child that repeats one
// operation (printing a line before the first one, then "EXECUCAO <n>" after
// each one it finished) and killed with SIGKILL in the middle of a later one;
// then gfix's full validation of a database file the child wrote.
//
// Every wait here has a limit, and a wait that reaches it fails naming what
// it waited for (with what the child printed), instead of the test program
// waiting for CTest's timeout.  A test of several kills holds a
// PrazoInterrupcao: its waits share one limit, and a call that cannot be
// given a limit of its own (opening the database the child left) ends the
// test program with a message once that limit has passed.
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

// The limit shared by the waits of one test (one at a time per program).
class PrazoInterrupcao {
public:
    explicit PrazoInterrupcao(std::chrono::seconds limite = std::chrono::seconds(240))
        : m_limite(limite), m_fim(std::chrono::steady_clock::now() + limite)
    {
        const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
        m_teste = t ? std::string(t->test_suite_name()) + '.' + t->name() : std::string("?");
        atual() = this;
        m_vigia = std::thread([this] {
            std::unique_lock<std::mutex> trava(m_mutex);
            if (m_cond.wait_until(trava, m_fim + std::chrono::seconds(5), [this] { return m_acabou; })) return;
            std::fprintf(stderr, "FAILED: %s still waited for %s after its limit of %lld s; the test program ends\n",
                         m_teste.c_str(), m_passo.c_str(), static_cast<long long>(m_limite.count()));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        });
    }
    ~PrazoInterrupcao()
    {
        {
            std::lock_guard<std::mutex> trava(m_mutex);
            m_acabou = true;
        }
        m_cond.notify_all();
        m_vigia.join();
        atual() = nullptr;
    }
    PrazoInterrupcao(const PrazoInterrupcao &) = delete;
    PrazoInterrupcao &operator=(const PrazoInterrupcao &) = delete;

    // What the test waits for now, named if the limit passes.
    static void passo(const std::string &oQue)
    {
        if (PrazoInterrupcao *p = atual()) {
            std::lock_guard<std::mutex> trava(p->m_mutex);
            p->m_passo = oQue;
        }
    }
    // `limiteMs`, or what is left of the test's limit when that is less.
    static qint64 restanteMs(qint64 limiteMs)
    {
        const PrazoInterrupcao *p = atual();
        if (!p) return limiteMs;
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(p->m_fim - std::chrono::steady_clock::now());
        return std::clamp<qint64>(resta.count(), 0, limiteMs);
    }

private:
    static PrazoInterrupcao *&atual()
    {
        static PrazoInterrupcao *p = nullptr;
        return p;
    }
    std::chrono::seconds m_limite;
    std::chrono::steady_clock::time_point m_fim;
    std::string m_teste;
    std::string m_passo = "the test";
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_acabou = false;
    std::thread m_vigia;
};

struct FilhoInterrompido {
    bool ok = false;
    QString falha;      // what was waited for in vain, when !ok
    QByteArray saida;   // what the child printed
    QByteArray erros;   // what it printed on its error output
    int execucoes = 0;  // operations it reported finished
    std::string relato() const
    {
        return (falha + QStringLiteral("\n--- output:\n") + QString::fromUtf8(saida) + QStringLiteral("\n--- errors:\n")
                + QString::fromUtf8(erros.right(4000)))
            .toStdString();
    }
};

namespace Interrupcao {
// Limits of the single waits: guards against a child or a tool that hangs,
// far above what they take on a loaded machine.
constexpr qint64 PartidaMs = 30000;
constexpr qint64 PrimeiraExecucaoMs = 120000;
constexpr qint64 FimMs = 30000;
constexpr qint64 ValidacaoMs = 120000;

// The threads of a child that hangs, for the failure message: a stack of
// each when gdb is there, otherwise where each one sleeps in the kernel.
inline QString threadsDe(qint64 pid)
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (!gdb.isEmpty()) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(gdb, {QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(pid), QStringLiteral("-ex"),
                      QStringLiteral("thread apply all bt 25")});
        if (p.waitForFinished(30000)) return QString::fromUtf8(p.readAll().right(12000));
        p.kill();
        p.waitForFinished(FimMs);
    }
    QString r;
    const QDir tarefas(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &t : tarefas.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto ler = [&](const char *arquivo) {
            QFile f(tarefas.filePath(t + u'/' + QLatin1String(arquivo)));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
        };
        r += QStringLiteral("thread %1 %2: %3\n").arg(t, ler("comm"), ler("wchan"));
    }
    return r;
}
}

// Runs the test `filtro` of this program with `ambiente` added, waits until it
// finished one operation, lets it go on for a random part of the time that
// operation took, and kills it.
inline FilhoInterrompido interromperFilho(const QString &filtro, const QProcessEnvironment &ambiente)
{
    using namespace Interrupcao;
    FilhoInterrompido r;
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // the child runs its one test whatever share of the program the parent ran
    for (const char *v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QString::fromLatin1(v));
    // and keeps the engine's locks in a folder of its own: killed in the
    // middle of a call, it may leave a shared lock held there for ever (the
    // parent opens the database only once the child is gone)
    QTemporaryDir travas(QDir::temp().filePath(QStringLiteral("orvanel-travas-filho-XXXXXX")));
    if (travas.isValid()) env.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
    env.insert(ambiente);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    filho.setProcessEnvironment(env);
    const auto ler = [&] {
        r.saida += filho.readAllStandardOutput();
        r.erros += filho.readAllStandardError();
    };
    const auto acabar = [&] {
        if (filho.state() != QProcess::NotRunning) {
            filho.kill();
            if (!filho.waitForFinished(PrazoInterrupcao::restanteMs(FimMs)))
                r.falha += QStringLiteral(" (and the killed child did not end)");
        }
        ler();
    };

    PrazoInterrupcao::passo("the start of the child " + filtro.toStdString());
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
    if (!filho.waitForStarted(int(PrazoInterrupcao::restanteMs(PartidaMs)))) {
        r.falha = QStringLiteral("the child did not start: ") + filho.errorString();
        acabar();
        return r;
    }

    // The operation is timed from the line the child printed before it.
    PrazoInterrupcao::passo("the first operation of the child " + filtro.toStdString());
    QElapsedTimer relogio;
    relogio.start();
    const QDeadlineTimer limite(PrazoInterrupcao::restanteMs(PrimeiraExecucaoMs));
    qint64 inicio = 0;
    while (!r.saida.contains("EXECUCAO 1\n") && !limite.hasExpired() && filho.state() == QProcess::Running) {
        filho.waitForReadyRead(50);
        const qsizetype antes = r.saida.size();
        ler();
        const qsizetype fim = r.saida.lastIndexOf('\n');
        if (fim >= antes && !r.saida.contains("EXECUCAO 1\n")) inicio = relogio.elapsed();
    }
    if (!r.saida.contains("EXECUCAO 1\n")) {
        if (filho.state() == QProcess::Running) {
            r.falha = QStringLiteral("the child finished no operation within %1 s; its threads:\n%2")
                          .arg(relogio.elapsed() / 1000)
                          .arg(threadsDe(filho.processId()));
        } else {
            r.falha = QStringLiteral("the child ended before it finished an operation (exit code %1)").arg(filho.exitCode());
        }
        acabar();
        return r;
    }
    const qint64 umaVez = std::max<qint64>(relogio.elapsed() - inicio, 1);
    QThread::msleep(QRandomGenerator::global()->bounded(quint32(umaVez)));

    PrazoInterrupcao::passo("the end of the killed child " + filtro.toStdString());
    ::kill(pid_t(filho.processId()), SIGKILL);
    if (!filho.waitForFinished(int(PrazoInterrupcao::restanteMs(FimMs)))) {
        r.falha = QStringLiteral("the child did not end within %1 s of SIGKILL").arg(FimMs / 1000);
        ler();
        return r;
    }
    ler();
    r.execucoes = int(r.saida.count("EXECUCAO "));
    r.ok = filho.exitStatus() == QProcess::CrashExit;
    if (!r.ok) r.falha = QStringLiteral("the child ended by itself (exit code %1)").arg(filho.exitCode());
    return r;
}

// gfix -v -full on the file: true when it ran and found no fault; *relatorio
// gets what it printed, or why it did not end.  Firebird writes its pages in a
// careful order, so a process that dies may leave the marks a pointer page
// keeps about its data pages behind (the validation's "pointer page
// warnings"), which are not faults; any error, or any other line, is.
inline bool validarBanco(const QString &caminho, QString *relatorio)
{
    PrazoInterrupcao::passo("gfix -v -full on " + caminho.toStdString());
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                         QStringLiteral("SYSDBA"), caminho});
    const qint64 limite = PrazoInterrupcao::restanteMs(Interrupcao::ValidacaoMs);
    if (!gfix.waitForFinished(int(limite)) || gfix.exitStatus() != QProcess::NormalExit) {
        const bool rodando = gfix.state() != QProcess::NotRunning;
        if (rodando) {
            gfix.kill();
            gfix.waitForFinished(int(Interrupcao::FimMs));
        }
        *relatorio = (rodando ? QStringLiteral("gfix -v -full did not end within %1 s: ").arg(limite / 1000)
                              : QStringLiteral("gfix -v -full did not run: ") + gfix.errorString() + u'\n')
                     + QString::fromUtf8(gfix.readAll());
        return false;
    }
    *relatorio = QString::fromUtf8(gfix.readAll()).trimmed();
    static const QRegularExpression aviso(QStringLiteral("^Number of [a-z ]+ warnings\\s*:\\s*\\d+$"));
    for (const QString &linha : relatorio->split(u'\n', Qt::SkipEmptyParts)) {
        const QString l = linha.trimmed();
        if (l == QLatin1String("Summary of validation errors") || aviso.match(l).hasMatch()) continue;
        return false;
    }
    return true;
}
