// Command-line helper: orvanel_criar_banco <path> creates a new database file;
// orvanel_criar_banco --vazio <path> creates an empty one (the scratch database);
// orvanel_criar_banco --referencias <path> adds the foreign keys to an existing
// database, after listing the rows that would break them (nothing is added
// while one is left); orvanel_criar_banco --indices <path> adds the indexes a
// database created by an earlier version lacks.
#include "Indices.h"
#include "Referencias.h"
#include "SchemaBuilder.h"
#include "db/Connection.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Opens a database that must already exist; says why on stderr when it cannot.
bool abrirExistente(Connection &c, const QString &path, const QString &usuario, const QString &senha)
{
    QTextStream err(stderr);
    if (!path.contains(u':') && !QFileInfo::exists(path)) {
        err << "O banco de dados não existe: " << path << "\n";
        return false;
    }
    if (!c.open(path, usuario, senha)) {
        err << "Não foi possível abrir o banco de dados: "
            << (c.defaultHandler().errors.empty() ? QString() : c.defaultHandler().errors.back().fullText()) << "\n";
        return false;
    }
    return true;
}

int adicionarReferencias(const QString &path, const QString &usuario, const QString &senha)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    Connection c;
    if (!abrirExistente(c, path, usuario, senha)) return 1;
    QList<Referencias::Orfa> orfas;
    QStringList criadas;
    QString erro;
    const bool ok = Referencias::adicionar(c, orfas, criadas, &erro);
    if (!orfas.isEmpty()) {
        out << "Nenhuma referência foi criada: " << orfas.size()
            << " registro(s) apontam para registros que não existem.\n"
               "Corrija ou apague estes registros e rode de novo:\n";
        for (const Referencias::Orfa &o : orfas) out << "  " << o.texto() << "\n";
        return 1;
    }
    for (const QString &s : criadas) out << "Referência criada: " << s << "\n";
    if (!ok) {
        err << "Não foi possível criar as referências (o banco precisa estar fora de uso): " << erro << "\n";
        return 1;
    }
    out << (criadas.isEmpty() ? "O banco de dados já tem todas as referências.\n"
                              : "O banco de dados tem agora todas as referências.\n");
    return 0;
}

int adicionarIndices(const QString &path, const QString &usuario, const QString &senha)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    Connection c;
    if (!abrirExistente(c, path, usuario, senha)) return 1;
    QStringList criados;
    QString erro;
    const bool ok = Indices::adicionar(c, criados, &erro);
    for (const QString &s : criados) out << "Índice criado: " << s << "\n";
    if (!ok) {
        err << "Não foi possível criar os índices (o banco precisa estar fora de uso): " << erro << "\n";
        return 1;
    }
    out << (criados.isEmpty() ? "O banco de dados já tem todos os índices.\n"
                              : "O banco de dados tem agora todos os índices.\n");
    return 0;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    const bool vazio = args.size() > 1 && args.at(1) == QLatin1String("--vazio");
    const bool referencias = args.size() > 1 && args.at(1) == QLatin1String("--referencias");
    const bool indices = args.size() > 1 && args.at(1) == QLatin1String("--indices");
    if (vazio || referencias || indices) args.removeAt(1);
    if (args.size() < 2) {
        err << "uso: orvanel_criar_banco [--vazio] <arquivo.fdb> [usuario] [senha]\n"
               "     orvanel_criar_banco --referencias <arquivo.fdb> [usuario] [senha]\n"
               "     orvanel_criar_banco --indices <arquivo.fdb> [usuario] [senha]\n";
        return 2;
    }
    const QString path = args.at(1);
    if (referencias) return adicionarReferencias(path, args.value(2), args.value(3));
    if (indices) return adicionarIndices(path, args.value(2), args.value(3));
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
