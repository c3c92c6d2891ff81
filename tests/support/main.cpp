// Test programs run inside a QApplication (offscreen in CI).  A box that a
// test did not answer with a responder of its own fails that test instead of
// waiting for a click that never comes.
#include "ui/Dialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ORVANEL_TEST_DATA"))
        qputenv("ORVANEL_TEST_DATA", ORVANEL_TEST_DATA_DIR);
    if (qEnvironmentVariableIsEmpty("ORVANEL_SHARED_DATA"))
        qputenv("ORVANEL_SHARED_DATA", ORVANEL_SHARED_DATA_DIR);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    RecordingResponder unanswered([](const QString &problem) {
        ADD_FAILURE() << "no responder installed by the test: " << problem.toStdString();
    });
    ScopedDialogResponder guard(unanswered);
    return RUN_ALL_TESTS();
}
