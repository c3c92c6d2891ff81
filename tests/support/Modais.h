#pragma once
// Answering a modal window in a test: the answer waits for the window to be
// on the screen (looked for on every pass of the event loop, the first one
// included), never for a fixed time; a window that does not appear fails the
// test within a limit, naming the class it waited for, and the watch ends
// with the test that started it.
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace Modais {

// A guard against a window that never comes, not a measure of anything.
constexpr std::chrono::milliseconds Limite{120000};

// Runs `acao` on the first modal window on the screen that is a T.
template <class T = QWidget>
void quandoAbrir(std::function<void(T &)> acao, std::chrono::milliseconds limite = Limite)
{
    const ::testing::TestInfo *teste = ::testing::UnitTest::GetInstance()->current_test_info();
    auto *vigia = new QTimer(qApp);
    vigia->setInterval(0);
    auto *relogio = new QElapsedTimer;
    relogio->start();
    QObject::connect(vigia, &QTimer::destroyed, [relogio] { delete relogio; });
    QObject::connect(vigia, &QTimer::timeout, vigia, [vigia, relogio, acao, limite, teste] {
        vigia->setInterval(5);
        const auto parar = [vigia] {
            vigia->stop();
            vigia->deleteLater();
        };
        // the test that waited has ended: nothing of it is answered in another
        if (::testing::UnitTest::GetInstance()->current_test_info() != teste) return parar();
        if (T *t = qobject_cast<T *>(QApplication::activeModalWidget())) {
            parar();
            acao(*t);
            return;
        }
        if (relogio->elapsed() < limite.count()) return;
        parar();
        QWidget *outra = QApplication::activeModalWidget();
        ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " appeared within "
                      << limite.count() / 1000 << " s"
                      << (outra ? std::string(" (on the screen: ") + outra->metaObject()->className() + ')' : std::string());
    });
    vigia->start();
}


// Runs `acao` and gives the classes of the modal windows it opened, each
// closed (rejected) as soon as it is on the screen: for a door that must open
// nothing, so a window that opens all the same is named, never waited on.
inline QStringList abertasDurante(const std::function<void()> &acao)
{
    QStringList abertas;
    // a window that takes a while to close (a preview stops its generation
    // first) is asked again, but named once
    QList<QPointer<QWidget>> vistas;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&abertas, &vistas] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            if (!vistas.contains(m)) {
                vistas << m;
                abertas << QString::fromLatin1(m->metaObject()->className());
            }
            if (auto *d = qobject_cast<QDialog *>(m)) d->reject();
            else m->close();
        }
    });
    vigia.start();
    acao();
    return abertas;
}

}
