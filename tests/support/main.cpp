// Test programs run inside a QApplication (offscreen in CI).  A box that a
// test did not answer with a responder of its own fails that test instead of
// waiting for a click that never comes; so does a modal window that stays on
// the screen: after a while the test fails with its name and the window is
// closed, instead of the program waiting for CTest's timeout.
#include "Senhas.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {
// A modal window on the screen for this long has no one to answer it: as
// long as a test waits for a window to open (Modais.h), which a loaded
// machine or the sanitizers may need for a window's own slow work.
constexpr qint64 LimiteModalMs = 120000;

void vigiarModais(QApplication &app)
{
    auto *vigia = new QTimer(&app);
    auto janela = std::make_shared<QPointer<QWidget>>();
    auto desde = std::make_shared<QElapsedTimer>();
    QObject::connect(vigia, &QTimer::timeout, vigia, [janela, desde] {
        QWidget *w = QApplication::activeModalWidget();
        if (w != janela->data()) {
            *janela = w;
            desde->start();
            return;
        }
        if (!w || desde->elapsed() < LimiteModalMs) return;
        const ::testing::TestInfo *teste = ::testing::UnitTest::GetInstance()->current_test_info();
        ADD_FAILURE() << "the modal window " << w->metaObject()->className() << " (\""
                      << w->windowTitle().toStdString() << "\") was left on the screen by "
                      << (teste ? std::string(teste->test_suite_name()) + '.' + teste->name() : std::string("?"));
        *janela = nullptr;
        if (auto *d = qobject_cast<QDialog *>(w)) d->reject();
        else w->close();
    });
    vigia->start(500);
}
}

int main(int argc, char **argv)
{
    // The embedded engine keeps its lock tables and shared memory in one
    // folder for every process of the machine.  A process killed at the wrong
    // moment (a test that kills its child, a timeout) can leave a shared lock
    // there held for ever, and every later database creation on the machine
    // waits for it.  Each test program gets a folder of its own; the processes
    // it starts inherit it, so two programs on one database still see each
    // other's locks.
    QTemporaryDir travas(QDir::temp().filePath(QStringLiteral("orvanel-travas-XXXXXX")));
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") && travas.isValid())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(travas.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ORVANEL_TEST_DATA"))
        qputenv("ORVANEL_TEST_DATA", ORVANEL_TEST_DATA_DIR);
    if (qEnvironmentVariableIsEmpty("ORVANEL_SHARED_DATA"))
        qputenv("ORVANEL_SHARED_DATA", ORVANEL_SHARED_DATA_DIR);
    // Every test writes and checks passwords in a throwaway database: one
    // iteration instead of a fifth of a second (half a second under the
    // sanitizers) for each password saved or checked.
    DefinirIteracoesSenha(1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    RecordingResponder unanswered([](const QString &problem) {
        ADD_FAILURE() << "no responder installed by the test: " << problem.toStdString();
    });
    ScopedDialogResponder guard(unanswered);
    vigiarModais(app);
    return RUN_ALL_TESTS();
}
