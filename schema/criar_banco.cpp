// Command-line helper: orvanel_criar_banco <path> creates a new database file.
#include "SchemaBuilder.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err << "uso: orvanel_criar_banco <arquivo.fdb> [usuario] [senha]\n";
        return 2;
    }
    const QString path = args.at(1);
    if (!path.contains(u':') && QFileInfo::exists(path)) {
        err << "O banco de dados já existe: " << path << "\n";
        return 1;
    }
    QString error;
    if (!SchemaBuilder::createDatabase(path, args.value(2), args.value(3), &error)) {
        err << "Não foi possível criar o banco de dados: " << error << "\n";
        return 1;
    }
    return 0;
}
