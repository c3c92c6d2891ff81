// Test programs run inside a QApplication (offscreen in CI).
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
    return RUN_ALL_TESTS();
}
