/*
 * Tests that user settings are kept in two stores: one for the organisation (Tovarine.conf) and
 * one for the program (Tovarine/Orvanel.conf), with no fallback from one to the other. The tests
 * also check that a missing or unreadable value reads as its default, and that registry-style
 * paths reach the same groups. Each test runs against a throwaway folder set up by the fixture.
 */
#include "settings/UserSettings.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class UserSettingsTest : public ::testing::Test {
protected:
    // Each test points storage at a fresh temporary folder, so no test sees another test's values
    // or any real settings.
    void SetUp() override { UserSettings::setStorageFolderForTests(m_dir.path()); }
    // TearDown runs before m_dir is destroyed, so the redirect is undone while the folder still
    // exists.
    void TearDown() override { UserSettings::setStorageFolderForTests({}); }
    QTemporaryDir m_dir;
};
}

TEST_F(UserSettingsTest, MissingValuesReadAsTheirDefaults)
{
    EXPECT_FALSE(UserSettingKeys::ExibirFantasia.exists());
    EXPECT_EQ(UserSettingKeys::ExibirFantasia.value(), 0);
    EXPECT_EQ(UserSettingKeys::Usuario.value(), QString());
}

TEST_F(UserSettingsTest, OrganizationAndProgramValuesLiveApart)
{
    UserSettingKeys::Usuario.setValue(QStringLiteral("MARIA"));
    UserSettingKeys::ExibirFantasia.setValue(1);

    EXPECT_TRUE(QFile::exists(m_dir.filePath("Tovarine.conf")));
    EXPECT_TRUE(QFile::exists(m_dir.filePath("Tovarine/Orvanel.conf")));
    EXPECT_EQ(UserSettingKeys::Usuario.value(), QStringLiteral("MARIA"));
    EXPECT_EQ(UserSettingKeys::ExibirFantasia.value(), 1);
    // no fallback from the program's store to the organisation's
    EXPECT_FALSE(UserSettings::open(UserSettings::Store::Application)->contains("Usuario"));
    EXPECT_FALSE(UserSettings::open(UserSettings::Store::Organization)->contains("ExibirFantasia"));
}

TEST_F(UserSettingsTest, RegistryPathsNameTheStores)
{
    EXPECT_EQ(UserSettingKeys::Usuario.registryPath(), QStringLiteral("Software\\Tovarine"));
    EXPECT_EQ(UserSettingKeys::OcultarNotas.registryPath(), QStringLiteral("Software\\Tovarine\\Orvanel"));

    // Letter case and a trailing backslash are ignored: this path reaches the same group as
    // OcultarNotas.registryPath().
    UserSettings::openKey(QStringLiteral("software\\TOVARINE\\orvanel\\"))->setValue("OcultarNotas", 1);
    EXPECT_EQ(UserSettingKeys::OcultarNotas.value(), 1);
    UserSettings::openKey(QStringLiteral("Software\\Tovarine\\Orvanel\\Janelas"))->setValue("OcultarNotas", 5);
    EXPECT_EQ(UserSettingKeys::OcultarNotas.value(), 1);   // a sub-key is a group of its own
    // A path outside the organisation's key names neither store, so Usuario keeps its default
    // empty string.
    UserSettings::openKey(QStringLiteral("Software\\Outra"))->setValue("Usuario", "X");
    EXPECT_EQ(UserSettingKeys::Usuario.value(), QString());
}

TEST_F(UserSettingsTest, UnreadableValueFallsBackToTheDefault)
{
    // Text that does not read as a number gives the default 0 rather than an error.
    UserSettings::open(UserSettings::Store::Application)->setValue("ExibirFantasia", "talvez");
    EXPECT_EQ(UserSettingKeys::ExibirFantasia.value(), 0);
}
