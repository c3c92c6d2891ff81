#include "Janelas.h"
#include "Programa.h"
#include <QApplication>
#include <QFile>

int main(int argc, char **argv)
{
    // The database's dates and times are local times; with TZ unset the C
    // library reads /etc/localtime again on every conversion of a row.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tovarine"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvanel"));
    Programa::TratarSinaisDeTermino(app);

    RegistrarJanelas();
    Programa programa(app, app.arguments().mid(1), QCoreApplication::applicationDirPath());
    return programa.Executar();
}
