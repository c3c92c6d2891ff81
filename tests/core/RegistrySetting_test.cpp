#include "AppVerInfo.h"
#include "ImpressaoQt.h"
#include "RegistrySetting.h"
#include "settings/UserSettings.h"
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Every test keeps the per-user settings in a folder of its own.
class RegistrySettingTest : public ::testing::Test {
protected:
    void SetUp() override { UserSettings::setStorageFolderForTests(m_dir.path()); }
    void TearDown() override { UserSettings::setStorageFolderForTests({}); }

    QVariant armazenado(const QString &caminho, const QString &nome)
    {
        return UserSettings::openKey(caminho)->value(nome);
    }

    QTemporaryDir m_dir;
};

const QString ChavePrograma = QStringLiteral("Software\\Tovarine\\Orvanel");
}

TEST(AppVerInfo, VersionDataIsCompiledIn)
{
    TAppVerInfo v;
    EXPECT_EQ(v.CompanyName(), "Tovarine");
    EXPECT_EQ(v.FileDescription(), QString::fromUtf8("Gestão Financeira"));
    EXPECT_EQ(v.FileVersion(), "2.80.251.4");
    EXPECT_EQ(v.OriginalFilename(), "Orvanel");
    // The release-notes key is built from these two.
    EXPECT_EQ(QStringLiteral("Software\\%1\\%2").arg(v.CompanyName(), v.OriginalFilename()), ChavePrograma);
}

TEST_F(RegistrySettingTest, ActivatingCreatesAMissingValueWithTheCachedOne)
{
    TRegistrySetting reg;
    reg.setPath(ChavePrograma);
    reg.setValueName("OcultarNotas");
    reg.setValueType(vtInteger);
    reg.setActive(true);
    EXPECT_TRUE(reg.Active());
    EXPECT_EQ(reg.AsInteger(), 0);
    EXPECT_EQ(armazenado(ChavePrograma, "OcultarNotas").toInt(), 0);
    EXPECT_TRUE(UserSettingKeys::OcultarNotas.exists());
}

TEST_F(RegistrySettingTest, WritesThroughOnlyWhileActiveAndForTheBoundType)
{
    TRegistrySetting reg;
    reg.setPath(ChavePrograma);
    reg.setValueName("OcultarNotas");
    reg.setValueType(vtInteger);

    reg.setAsInteger(1);                     // inactive: cached only
    EXPECT_FALSE(UserSettingKeys::OcultarNotas.exists());

    reg.setActive(true);                     // missing: the cached 1 is written and read back
    EXPECT_EQ(UserSettingKeys::OcultarNotas.value(), 1);
    reg.setAsInteger(0);                     // active: written at once
    EXPECT_EQ(UserSettingKeys::OcultarNotas.value(), 0);
    reg.setAsString("texto");                // not the bound type
    EXPECT_EQ(UserSettingKeys::OcultarNotas.value(), 0);

    reg.setActive(false);
    reg.setAsInteger(1);
    EXPECT_EQ(UserSettingKeys::OcultarNotas.value(), 0);

    reg.setActive(true);
    reg.setValueType(vtString);              // deactivates without touching the value
    EXPECT_FALSE(reg.Active());
    EXPECT_EQ(UserSettingKeys::OcultarNotas.value(), 0);
}

TEST_F(RegistrySettingTest, ActivatingReadsAnExistingValue)
{
    UserSettingKeys::Usuario.setValue(QString::fromUtf8("JOSÉ"));
    TRegistrySetting reg;
    reg.setPath("Software\\Tovarine");
    reg.setValueName("Usuario");
    reg.setValueType(vtString);
    reg.setAsString("outro");
    reg.setActive(true);
    EXPECT_EQ(reg.AsString(), QString::fromUtf8("JOSÉ"));
}

TEST_F(RegistrySettingTest, DateTimeAndFloatRoundTrip)
{
    const QDateTime quando(QDate(2024, 2, 29), QTime(13, 14, 15, 16));
    {
        TRegistrySetting reg;
        reg.setPath(ChavePrograma + "\\Testes");
        reg.setValueName("Quando");
        reg.setActive(true);                 // date-time is the default type
        reg.setAsDateTime(quando);
        reg.setValueType(vtFloat);
        reg.setValueName("Quanto");
        reg.setActive(true);
        reg.setAsFloat(1234.5678);
    }
    TRegistrySetting reg;
    reg.setPath(ChavePrograma + "\\Testes");
    reg.setValueName("Quando");
    reg.setActive(true);
    EXPECT_EQ(reg.AsDateTime(), quando);
    reg.setValueType(vtFloat);
    reg.setValueName("Quanto");
    reg.setActive(true);
    EXPECT_DOUBLE_EQ(reg.AsFloat(), 1234.5678);
}

TEST_F(RegistrySettingTest, AValueOfAnotherTypeRaises)
{
    UserSettings::open(UserSettings::Store::Application)->setValue("OcultarNotas", "sim");
    TRegistrySetting reg;
    reg.setPath(ChavePrograma);
    reg.setValueName("OcultarNotas");
    reg.setValueType(vtInteger);
    EXPECT_THROW(reg.setActive(true), ErroRegistro);
    EXPECT_FALSE(reg.Active());
}
