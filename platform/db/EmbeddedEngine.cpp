#include "EmbeddedEngine.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <future>
#include <ibase.h>
#include <memory>
#include <mutex>
#include <thread>

namespace EmbeddedEngine {

namespace {
// Only the providers the program uses: the embedded engine for a file path and
// the remote one for "host:path".  Without the loopback provider a file that
// the engine cannot open is never retried as a login on a local server.
const QByteArray SharedConf = "# Written by the program: the embedded engine shares database files with\n"
                              "# the other processes that open them.\n"
                              "ServerMode = SuperClassic\n"
                              "Providers = Remote, Engine12\n";

// The file of the loaded client library, followed through its links.
QString clientLibraryFile()
{
    void *symbol = dlsym(RTLD_DEFAULT, "isc_attach_database");
    if (!symbol) return {};
    Dl_info info{};
    if (!dladdr(symbol, &info) || !info.dli_fname) return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
}

QStringList candidates()
{
    QStringList out;
    const QString lib = clientLibraryFile();
    if (!lib.isEmpty()) {
        const QDir dir = QFileInfo(lib).dir();
        // Debian and Ubuntu: <libdir>/firebird/3.0; an installation of its
        // own: <root>/lib/libfbclient.so
        out << dir.filePath(QStringLiteral("firebird/3.0")) << dir.filePath(QStringLiteral("firebird"))
            << QDir::cleanPath(dir.filePath(QStringLiteral(".."))) << dir.path();
    }
    out << QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0") << QStringLiteral("/usr/lib/aarch64-linux-gnu/firebird/3.0")
        << QStringLiteral("/usr/lib/firebird/3.0") << QStringLiteral("/usr/lib64/firebird") << QStringLiteral("/usr/lib/firebird")
        << QStringLiteral("/opt/firebird");
    return out;
}
}

namespace {
int refuseSignalShutdown(const int reason, const int, void *) { return reason == fb_shutrsn_signal ? 1 : 0; }
}

void leaveSignalsToProgram()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
    });
}

void endProcessAfter(const std::chrono::milliseconds limit, const int code, const std::chrono::milliseconds engineLimit)
{
    static std::atomic<bool> started{false};
    if (started.exchange(true)) return;
    std::thread([limit, code, engineLimit] {
        std::this_thread::sleep_for(limit);
        // The engine's own shutdown may stall as well: it runs in a thread of
        // its own, waited for no longer than its limit.
        auto done = std::make_shared<std::promise<int>>();
        std::future<int> result = done->get_future();
        std::thread([done, engineLimit] {
            done->set_value(fb_shutdown(static_cast<unsigned>(engineLimit.count()), fb_shutrsn_app_stopped));
        }).detach();
        const bool closed = result.wait_for(engineLimit + std::chrono::seconds(1)) == std::future_status::ready
                            && result.get() == 0;
        std::fprintf(stderr, "The program did not end within %lld ms of the request; %s\n",
                     static_cast<long long>(limit.count()),
                     closed ? "the database engine was closed and the process ends"
                            : "the database engine did not close in time and the process ends");
        std::fflush(stderr);
        std::_Exit(code);
    }).detach();
}

QStringList rootEntries()
{
    return {QStringLiteral("plugins"), QStringLiteral("intl"), QStringLiteral("lib"), QStringLiteral("firebird.msg"),
            QStringLiteral("plugins.conf")};
}

bool isEngineRoot(const QString &folder)
{
    if (folder.isEmpty()) return false;
    const QDir plugins(QDir(folder).filePath(QStringLiteral("plugins")));
    return !plugins.entryList({QStringLiteral("libEngine*.so")}, QDir::Files).isEmpty();
}

QString systemRoot()
{
    for (const QString &c : candidates())
        if (isEngineRoot(c)) return QDir::cleanPath(c);
    return {};
}

bool buildSharedRoot(const QString &folder, const QString &systemRootFolder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) return false;
    const QString absoluteRoot = QFileInfo(systemRootFolder).absoluteFilePath();

    for (const QString &name : rootEntries()) {
        const QString target = QDir(absoluteRoot).filePath(name);
        const QString link = dir.filePath(name);
        const QFileInfo existing(link);
        if (existing.isSymLink() && existing.symLinkTarget() == QFileInfo(target).absoluteFilePath()) continue;
        if (existing.isSymLink() || existing.isFile()) QFile::remove(link);
        else if (existing.isDir()) continue; // a real folder put there by hand is kept
        if (!QFileInfo::exists(target)) continue;
        // another process may be making the same link at this moment
        if (!QFile::link(target, link) && !QFileInfo(link).isSymLink()) return false;
    }

    const QString confPath = dir.filePath(QStringLiteral("firebird.conf"));
    QFile current(confPath);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == SharedConf) return true;
    current.close();
    QSaveFile conf(confPath);
    if (!conf.open(QIODevice::WriteOnly)) return false;
    conf.write(SharedConf);
    return conf.commit();
}

QString prepareSharedEngine(const QString &folder)
{
    const QString already = qEnvironmentVariable("FIREBIRD");
    if (!already.isEmpty()) return already;
    const QString root = systemRoot();
    if (root.isEmpty() || !buildSharedRoot(folder, root)) return {};
    qputenv("FIREBIRD", QFile::encodeName(QDir(folder).absolutePath()));
    return QDir(folder).absolutePath();
}

}
