// Command-line helper: orvanel_criar_banco <path> creates a new database file;
// orvanel_criar_banco --vazio <path> creates an empty one (the scratch database);
// orvanel_criar_banco --referencias <path> adds the foreign keys to an existing
// database, after listing the rows that would break them (nothing is added
// while one is left); orvanel_criar_banco --chaves <path> adds the unique keys
// of one-time events (and the tables they need) the same way, after listing
// the rows that repeat a key.
#include "ChavesUnicas.h"
#include "Referencias.h"
#include "SchemaBuilder.h"
#include "db/Connection.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <functional>

namespace {

// Opens a database that must exist already; says why not on the error output.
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

// What one step that adds constraints says: the rows that stop it, each
// constraint it added, why it failed, and how it ended.
struct TextosPasso {
    const char *nenhuma, *bloqueado;   // around the count of the rows that stop the step
    const char *criada;      // before each constraint added
    const char *falhou;      // before the error
    const char *jaTinha, *agoraTem;
};

// Runs a step that adds constraints to an existing database: `passo` fills
// the rows that stop it (nothing is added then), what it added and the error.
int rodarPasso(const QString &path, const QString &usuario, const QString &senha, const TextosPasso &t,
               const std::function<bool(Connection &, QStringList &, QStringList &, QString *)> &passo)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    Connection c;
    if (!abrirExistente(c, path, usuario, senha)) return 1;
    QStringList bloqueios, criadas;
    QString erro;
    const bool ok = passo(c, bloqueios, criadas, &erro);
    for (const QString &s : criadas) out << t.criada << s << "\n";
    if (!bloqueios.isEmpty()) {
        out << t.nenhuma << bloqueios.size() << t.bloqueado;
        for (const QString &b : bloqueios) out << "  " << b << "\n";
        return 1;
    }
    if (!ok) {
        err << t.falhou << erro << "\n";
        return 1;
    }
    out << (criadas.isEmpty() ? t.jaTinha : t.agoraTem);
    return 0;
}

int adicionarReferencias(const QString &path, const QString &usuario, const QString &senha)
{
    const TextosPasso t{"Nenhuma referência foi criada: ",
                        " registro(s) apontam para registros que não existem.\n"
                        "Corrija ou apague estes registros e rode de novo:\n",
                        "Referência criada: ",
                        "Não foi possível criar as referências (o banco precisa estar fora de uso): ",
                        "O banco de dados já tem todas as referências.\n",
                        "O banco de dados tem agora todas as referências.\n"};
    return rodarPasso(path, usuario, senha, t, [](Connection &c, QStringList &bloqueios, QStringList &criadas, QString *erro) {
        QList<Referencias::Orfa> orfas;
        const bool ok = Referencias::adicionar(c, orfas, criadas, erro);
        for (const Referencias::Orfa &o : orfas) bloqueios << o.texto();
        return ok;
    });
}

int adicionarChaves(const QString &path, const QString &usuario, const QString &senha)
{
    const TextosPasso t{"Nenhuma chave única foi criada: ",
                        " valor(es) se repetem em mais de um registro.\n"
                        "Corrija ou apague os registros repetidos e rode de novo:\n",
                        "Criado: ",
                        "Não foi possível criar as chaves únicas (o banco precisa estar fora de uso): ",
                        "O banco de dados já tem todas as chaves únicas.\n",
                        "O banco de dados tem agora todas as chaves únicas.\n"};
    return rodarPasso(path, usuario, senha, t, [](Connection &c, QStringList &bloqueios, QStringList &criadas, QString *erro) {
        QList<ChavesUnicas::Repetida> repetidas;
        const bool ok = ChavesUnicas::adicionar(c, repetidas, criadas, erro);
        for (const ChavesUnicas::Repetida &r : repetidas) bloqueios << r.texto();
        return ok;
    });
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    const bool vazio = args.size() > 1 && args.at(1) == QLatin1String("--vazio");
    const bool referencias = args.size() > 1 && args.at(1) == QLatin1String("--referencias");
    const bool chaves = args.size() > 1 && args.at(1) == QLatin1String("--chaves");
    if (vazio || referencias || chaves) args.removeAt(1);
    if (args.size() < 2) {
        err << "uso: orvanel_criar_banco [--vazio] <arquivo.fdb> [usuario] [senha]\n"
               "     orvanel_criar_banco --referencias <arquivo.fdb> [usuario] [senha]\n"
               "     orvanel_criar_banco --chaves <arquivo.fdb> [usuario] [senha]\n";
        return 2;
    }
    const QString path = args.at(1);
    if (referencias) return adicionarReferencias(path, args.value(2), args.value(3));
    if (chaves) return adicionarChaves(path, args.value(2), args.value(3));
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
