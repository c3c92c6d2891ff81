#pragma once
// Per-user settings, in place of the current user's registry hive.
//
// Two stores, as the registry keys were:
//   Software\Tovarine           organisation-wide values (Usuario)
//   Software\Tovarine\Orvanel   the program's own values (OcultarNotas, ExibirFantasia)
// Each value is declared once below as a typed key with its name and default.
#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

class UserSettings {
public:
    enum class Store { Organization, Application };

    static QString organizationName() { return QStringLiteral("Tovarine"); }
    static QString applicationName() { return QStringLiteral("Orvanel"); }

    // Tests keep the settings in a folder of their own (the organisation
    // store as <folder>/Tovarine.conf, the program's as
    // <folder>/Tovarine/Orvanel.conf).  An empty folder restores the user's
    // normal settings location.
    static void setStorageFolderForTests(const QString &folder);

    // One store, with no fallback from the program's store to the
    // organisation's (they were separate registry keys).
    static std::unique_ptr<QSettings> open(Store store);

    // A registry-style key path under the current user's hive.
    // "Software\Tovarine" and "Software\Tovarine\Orvanel" (case-blind) are the
    // two stores; keys below them are groups inside; any other path is a group
    // of the organisation store named after the path.  The group is already
    // begun on the returned object.
    static std::unique_ptr<QSettings> openKey(const QString &registryPath);

    // The registry path of a store ("Software\Tovarine", "Software\Tovarine\Orvanel").
    static QString registryPath(Store store);
};

// One per-user value: its store, name, type and default.
template <typename T>
class UserSetting {
public:
    UserSetting(UserSettings::Store store, const char *name, T defaultValue)
        : m_store(store), m_name(QString::fromLatin1(name)), m_default(std::move(defaultValue)) {}

    UserSettings::Store store() const { return m_store; }
    QString name() const { return m_name; }
    QString registryPath() const { return UserSettings::registryPath(m_store); }
    T defaultValue() const { return m_default; }

    bool exists() const { return UserSettings::open(m_store)->contains(m_name); }

    // The stored value; the default when missing or not readable as T.
    T value() const
    {
        QVariant v = UserSettings::open(m_store)->value(m_name);
        if (!v.isValid() || !v.convert(QMetaType::fromType<T>()))
            return m_default;
        return v.value<T>();
    }

    void setValue(const T &value) const
    {
        auto s = UserSettings::open(m_store);
        s->setValue(m_name, QVariant::fromValue(value));
        s->sync();
    }

private:
    UserSettings::Store m_store;
    QString m_name;
    T m_default;
};

// The per-user values of the program.
namespace UserSettingKeys {
// Last name typed in the login dialog.
inline const UserSetting<QString> Usuario{UserSettings::Store::Organization, "Usuario", QString()};
// 1 hides the release notes at start-up.
inline const UserSetting<int> OcultarNotas{UserSettings::Store::Application, "OcultarNotas", 0};
// Payables window: 1 chooses the payee by the supplier's trade name.
inline const UserSetting<int> ExibirFantasia{UserSettings::Store::Application, "ExibirFantasia", 0};
}
