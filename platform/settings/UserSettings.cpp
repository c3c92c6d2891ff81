/*
 * Opens per-user QSettings for an organisation store and an application store. By default they
 * live in the platform's native per-user location; once a test folder is set, they are INI files
 * under that folder. openKey maps a backslash, registry-style path onto one of the stores plus a
 * group, and registryPath gives a store's path. The test folder is one static value shared by
 * every call, so setting it redirects every later open.
 */
#include "UserSettings.h"
#include <QDir>

namespace {
QString &testFolder()
{
    static QString folder;
    return folder;
}

QString softwareKey()
{
    return QStringLiteral("Software\\") + UserSettings::organizationName();
}
}

void UserSettings::setStorageFolderForTests(const QString &folder)
{
    testFolder() = folder;
}

std::unique_ptr<QSettings> UserSettings::open(Store store)
{
    std::unique_ptr<QSettings> s;
    // The organisation store gets an empty application name, so QSettings opens the
    // organisation-level settings rather than a program's own.
    const QString app = store == Store::Application ? applicationName() : QString();
    if (!testFolder().isEmpty()) {
        const QString file = store == Store::Application
            ? QDir(testFolder()).filePath(organizationName() + u'/' + applicationName() + QStringLiteral(".conf"))
            : QDir(testFolder()).filePath(organizationName() + QStringLiteral(".conf"));
        s = std::make_unique<QSettings>(file, QSettings::IniFormat);
    } else {
        s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                        organizationName(), app);
    }
    // Without this, a key missing from the application store would be read from the organisation
    // store.
    s->setFallbacksEnabled(false);
    return s;
}

QString UserSettings::registryPath(Store store)
{
    return store == Store::Application ? softwareKey() + u'\\' + applicationName() : softwareKey();
}

std::unique_ptr<QSettings> UserSettings::openKey(const QString &registryPath)
{
    // Registry paths are case-blind and tolerate stray backslashes.
    QStringList parts = registryPath.split(u'\\', Qt::SkipEmptyParts);
    // True when the first two path parts equal a and b, ignoring case; a path with fewer than two
    // parts never matches.
    auto isPrefix = [&](const QString &a, const QString &b) {
        return parts.size() >= 2
            && parts[0].compare(a, Qt::CaseInsensitive) == 0
            && parts[1].compare(b, Qt::CaseInsensitive) == 0;
    };

    std::unique_ptr<QSettings> s;
    QStringList group;
    if (isPrefix(QStringLiteral("Software"), organizationName())) {
        if (parts.size() >= 3 && parts[2].compare(applicationName(), Qt::CaseInsensitive) == 0) {
            s = open(Store::Application);
            // For example "software\<organisation>\<application>\A\\B" opens the application store
            // with group "A/B", since empty parts were skipped.
            group = parts.mid(3);
        } else {
            s = open(Store::Organization);
            group = parts.mid(2);
        }
    } else {
        s = open(Store::Organization);
        // Any other path, such as "Control Panel\Desktop", becomes group "Other/Control
        // Panel/Desktop" of the organisation store, kept apart from the store's own top-level
        // values.
        group = QStringList{QStringLiteral("Other")} + parts;
    }
    // A path naming a store itself leaves no group, so the object stays at the store's root.
    if (!group.isEmpty())
        s->beginGroup(group.join(u'/'));
    return s;
}
