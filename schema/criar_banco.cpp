// Command-line helper: orvanel_criar_banco <path> creates a new database file;
// orvanel_criar_banco --vazio <path> creates an empty one (the scratch database);
// orvanel_criar_banco --referencias <path> adds the foreign keys and the unique
// keys of one-time events to an existing database, after listing the rows that
// would break them (nothing is added while one is left);
// orvanel_criar_banco --indices <path> adds the indexes a database created by
// an earlier version lacks.
#include "ChavesUnicas.h"
#include "Indices.h"
#include "Referencias.h"
#include "SchemaBuilder.h"
#include "db/Connection.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

// What one step that adds constraints says: the rows that stop it, what it
// made ready and each constraint it added, why it failed, and how it ended.
struct TextosPasso {
    const char *nenhuma, *bloqueado; // around the count of the rows that stop the step
    const char *criada;              // before each constraint added
    const char *falhou;              // before the error
    const char *jaTinha, *agoraTem;
};

int relatar(QTextStream &out, QTextStream &err, const TextosPasso &t, bool ok, const QStringList &preparadas,
            const QStringList &criadas, const QStringList &bloqueios, const QString &erro)
{
    for (const QString &s : preparadas) out << s << "\n";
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

int adicionarReferencias(Connection &c, QTextStream &out, QTextStream &err)
{
    static const TextosPasso t{"Nenhuma referência foi criada: ",
                               " registro(s) apontam para registros que não existem.\n"
                               "Corrija ou apague estes registros e rode de novo:\n",
                               "Referência criada: ",
                               "Não foi possível criar as referências (o banco precisa estar fora de uso): ",
                               "O banco de dados já tem todas as referências.\n",
                               "O banco de dados tem agora todas as referências.\n"};
    QList<Referencias::Orfa> orfas;
    QStringList criadas, bloqueios;
    QString erro;
    const bool ok = Referencias::adicionar(c, orfas, criadas, &erro);
    for (const Referencias::Orfa &o : orfas) bloqueios << o.texto();
    // the references are added all together or none
    return relatar(out, err, t, ok, {}, bloqueios.isEmpty() ? criadas : QStringList(), bloqueios, erro);
}

// The unique keys of one-time events; rows that repeat one are listed and
// that key is not added.
int adicionarChaves(Connection &c, QTextStream &out, QTextStream &err)
{
    static const TextosPasso t{"Chave única não criada: ",
                               " registro(s) repetem a chave de outro.\n"
                               "Apague as repetições (fica um registro de cada) e rode de novo:\n",
                               "Chave única criada: ",
                               "Não foi possível criar as chaves únicas (o banco precisa estar fora de uso): ",
                               "O banco de dados já tem todas as chaves únicas.\n",
                               "O banco de dados tem agora todas as chaves únicas.\n"};
    QList<ChavesUnicas::Repetida> repetidas;
    QStringList criadas, preparadas, bloqueios;
    QString erro;
    const bool ok = ChavesUnicas::adicionar(c, repetidas, criadas, preparadas, &erro);
    for (const ChavesUnicas::Repetida &r : repetidas) bloqueios << r.texto();
    return relatar(out, err, t, ok, preparadas, criadas, bloqueios, erro);
}

int adicionarIndices(Connection &c, QTextStream &out, QTextStream &err)
{
    static const TextosPasso t{"", "", "Índice criado: ",
                               "Não foi possível criar os índices (o banco precisa estar fora de uso): ",
                               "O banco de dados já tem todos os índices.\n",
                               "O banco de dados tem agora todos os índices.\n"};
    QStringList criados;
    QString erro;
    const bool ok = Indices::adicionar(c, criados, &erro);
    return relatar(out, err, t, ok, {}, criados, {}, erro);
}

// What a step does to the open database: 0 when it ended well.
using Passo = int (*)(Connection &, QTextStream &, QTextStream &);

int atualizarBanco(const QString &path, const QString &usuario, const QString &senha, const QList<Passo> &passos)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!path.contains(u':') && !QFileInfo::exists(path)) {
        err << "O banco de dados não existe: " << path << "\n";
        return 1;
    }
    Connection c;
    if (!c.open(path, usuario, senha)) {
        err << "Não foi possível abrir o banco de dados: "
            << (c.defaultHandler().errors.empty() ? QString() : c.defaultHandler().errors.back().fullText()) << "\n";
        return 1;
    }
    int resultado = 0;
    for (Passo passo : passos) {
        const int r = passo(c, out, err);
        if (resultado == 0) resultado = r;
    }
    return resultado;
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
    if (referencias) return atualizarBanco(path, args.value(2), args.value(3), {adicionarReferencias, adicionarChaves});
    if (indices) return atualizarBanco(path, args.value(2), args.value(3), {adicionarIndices});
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
