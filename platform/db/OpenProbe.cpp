#include "OpenProbe.h"
#include "Connection.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace OpenProbe {

namespace {
struct Estado {
    std::mutex mutex;
    std::condition_variable fim;
    bool terminou = false;
};

// Most starts: the probe answers in a moment, and no event needs handling.
constexpr auto RespostaImediata = std::chrono::milliseconds(300);
constexpr int Intervalo = 100;
}

Result run(const QString &databasePath, const QString &user, const QString &password, const QString &sql,
           const std::function<bool(qint64)> &waiting)
{
    QElapsedTimer relogio;
    relogio.start();
    auto estado = std::make_shared<Estado>();
    // the thread keeps its own copy of everything: a probe given up outlives this call
    std::thread([estado, databasePath, user, password, sql] {
        {
            Connection conexao;
            if (conexao.open(databasePath, user, password)) conexao.scalar(sql);
        }
        const std::lock_guard<std::mutex> trava(estado->mutex);
        estado->terminou = true;
        estado->fim.notify_all();
    }).detach();

    {
        std::unique_lock<std::mutex> trava(estado->mutex);
        if (estado->fim.wait_for(trava, RespostaImediata, [&] { return estado->terminou; })) return Result::Answered;
    }
    const auto terminou = [&] {
        const std::lock_guard<std::mutex> trava(estado->mutex);
        return estado->terminou;
    };
    Result resultado = Result::Answered;
    QEventLoop laco;
    QTimer vez;
    vez.setInterval(Intervalo);
    QObject::connect(&vez, &QTimer::timeout, &laco, [&] {
        if (terminou()) {
            laco.quit();
        } else if (!waiting(relogio.elapsed())) {
            resultado = Result::GaveUp;
            laco.quit();
        }
    });
    if (!waiting(relogio.elapsed())) return terminou() ? Result::Answered : Result::GaveUp;
    vez.start();
    laco.exec();
    // a loop ended from outside (the program asked to end) gives up too
    if (resultado == Result::Answered && !terminou()) resultado = Result::GaveUp;
    return resultado;
}

}
