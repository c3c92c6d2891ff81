#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QStringList installQtTranslations()
{
    static QStringList missing;
    static bool done = false;
    if (done) return missing;
    done = true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qt_pt_BR is the catalogue that loads those of each installed module
    // (qtbase: the widgets and print support)
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qt_pt_BR"), folder) || !QCoreApplication::installTranslator(t)) {
        delete t;
        missing << folder + QStringLiteral("/qt_pt_BR.qm");
    }
    return missing;
}
