// Command-line helper: orvanel_criar_banco <path> creates a new database file;
// orvanel_criar_banco --vazio <path> creates an empty one (the scratch database).
#include "SchemaBuilder.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    const bool vazio = args.size() > 1 && args.at(1) == QLatin1String("--vazio");
    if (vazio) args.removeAt(1);
    if (args.size() < 2) {
        err << "uso: orvanel_criar_banco [--vazio] <arquivo.fdb> [usuario] [senha]\n";
        return 2;
    }
    const QString path = args.at(1);
    if (!path.contains(u':') && QFileInfo::exists(path)) {
        err << "O banco de dados já existe: " << path << "\n";
        return 1;
    }
    QString error;
    const bool criado = vazio ? SchemaBuilder::createEmptyDatabase(path, args.value(2), args.value(3), &error)
                              : SchemaBuilder::createDatabase(path, args.value(2), args.value(3), &error);
    if (!criado) {
        err << "Não foi possível criar o banco de dados: " << error << "\n";
        return 1;
    }
    return 0;
}
