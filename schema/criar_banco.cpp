// Command-line helper:
//   orvanel_criar_banco <banco> [usuario senha] creates a new database and,
//     beside it (on the server too), the empty scratch database temp.gdb;
//   orvanel_criar_banco --atualizar <banco> [usuario senha] brings a database
//     made by an earlier version up to date (every table, column, index, key
//     and reference a new one has), after listing the rows that stop it, and
//     the rights of the program's users to what a new user gets (the rows of
//     every table, no right over the structure);
//     --referencias and --indices, the names of its earlier steps, run it too;
//   orvanel_criar_banco --usuario <NOME> <banco> <usuario senha> creates the
//     program's own user on the server (password read from the standard
//     input) with the rights the program needs in the database and in its
//     scratch database;
//   orvanel_criar_banco --vazio <banco> [usuario senha] creates an empty one.
#include "Atualizacao.h"
#include "SchemaBuilder.h"
#include "UsuarioPrograma.h"
#include "db/Connection.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <algorithm>
#include <unistd.h>

namespace {

QString ultimoErro(Connection &c)
{
    return c.defaultHandler().errors.empty() ? QString() : c.defaultHandler().errors.back().fullText();
}

// Brings the database up to date in one run.
int atualizarBanco(const QString &path, const QString &usuario, const QString &senha)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!path.contains(u':') && !QFileInfo::exists(path)) {
        err << "O banco de dados não existe: " << path << "\n";
        return 1;
    }
    Connection c;
    if (!c.open(path, usuario, senha)) {
        err << "Não foi possível abrir o banco de dados: " << ultimoErro(c) << "\n";
        return 1;
    }
    Atualizacao::Resultado r;
    const bool ok = Atualizacao::atualizar(c, r);
    if (!r.bloqueios.isEmpty()) {
        out << "Nada foi alterado: estes registros impedem uma chave ou uma referência.\n"
               "Corrija-os (aponte-os para um registro que exista, esvazie a coluna ou apague as repetições, "
               "ficando um de cada) e rode de novo:\n";
        for (const QString &b : std::as_const(r.bloqueios)) out << "  " << b << "\n";
        return 1;
    }
    if (!ok) {
        err << "Não foi possível atualizar o banco de dados (ele precisa estar fora de uso): " << r.erro << "\n";
        if (r.ficaram.isEmpty()) {
            err << "Nada foi alterado.\n";
        } else {
            err << "Ficaram feitas estas alterações (rode de novo para completar):\n";
            for (const QString &f : std::as_const(r.ficaram)) err << "  " << f << "\n";
        }
        return 1;
    }
    for (const QString &f : std::as_const(r.feitas)) out << f << "\n";
    // the scratch database beside it, which a database made on a server
    // before lacked, with its work tables
    QString erro;
    bool rascunhoCriado = false;
    QStringList tabelasRascunho;
    const QString caminhoRascunho = SchemaBuilder::scratchBeside(path);
    if (!SchemaBuilder::ensureScratchBeside(path, usuario, senha, &erro, &rascunhoCriado, &tabelasRascunho)) {
        err << "Não foi possível criar o banco de rascunho " << caminhoRascunho << ": " << erro << "\n";
        return 1;
    }
    QStringList feitas;
    if (rascunhoCriado) feitas << QStringLiteral("Banco de rascunho criado: ") + caminhoRascunho;
    for (const QString &t : std::as_const(tabelasRascunho))
        feitas << QStringLiteral("Tabela do banco de rascunho: ") + t;
    // the program's users get the rows of both and no right over the structure
    if (!UsuarioPrograma::usuarios(c).isEmpty()) {
        Connection rascunho;
        if (!rascunho.open(caminhoRascunho, usuario, senha)) {
            err << "Não foi possível abrir o banco de rascunho " << caminhoRascunho << ": " << ultimoErro(rascunho) << "\n";
            return 1;
        }
        if (!UsuarioPrograma::acertar(c, rascunho, feitas, &erro)) {
            for (const QString &f : std::as_const(feitas)) out << f << "\n";
            err << "Não foi possível acertar os direitos: " << erro << "\n";
            return 1;
        }
    }
    for (const QString &f : std::as_const(feitas)) out << f << "\n";
    out << (r.feitas.isEmpty() && feitas.isEmpty() ? "O banco de dados já está atualizado.\n"
                                                   : "O banco de dados está atualizado.\n");
    return 0;
}

// The password of the program's user, from the standard input; asked twice
// without echo when that is a terminal.
QString lerSenha(const QString &nome)
{
    QTextStream in(stdin);
    QTextStream err(stderr);
    const bool terminal = isatty(STDIN_FILENO);
    termios antes{};
    if (terminal) {
        tcgetattr(STDIN_FILENO, &antes);
        termios sem = antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sem);
    }
    QString senha, confirmacao;
    if (terminal) err << "Senha do usuário " << nome << ": " << Qt::flush;
    senha = in.readLine();
    if (terminal) {
        err << "\nRepita a senha: " << Qt::flush;
        confirmacao = in.readLine();
        err << "\n";
        tcsetattr(STDIN_FILENO, TCSANOW, &antes);
        if (confirmacao != senha) return {};
    }
    return senha;
}

int criarUsuario(const QString &nome, const QString &path, const QString &usuario, const QString &senha)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!UsuarioPrograma::nomeValido(nome)) {
        err << "Nome de usuário inválido (letras, algarismos e _, começando por letra; não SYSDBA): " << nome << "\n";
        return 2;
    }
    const QString senhaNova = lerSenha(nome);
    if (senhaNova.isEmpty()) {
        err << "Nenhuma senha foi dada (ou as duas não conferem): nada foi feito.\n";
        return 1;
    }
    Connection c;
    if (!c.open(path, usuario, senha)) {
        err << "Não foi possível abrir o banco de dados: " << ultimoErro(c) << "\n";
        return 1;
    }
    QStringList feitas;
    QString erro;
    if (!UsuarioPrograma::criar(c, nome, senhaNova, feitas, &erro)) {
        for (const QString &f : std::as_const(feitas)) out << f << "\n";
        err << "Não foi possível criar o usuário: " << erro << "\n";
        return 1;
    }
    const QString caminhoRascunho = SchemaBuilder::scratchBeside(path);
    Connection rascunho;
    bool criado = false;
    if (!SchemaBuilder::ensureScratchBeside(path, usuario, senha, &erro, &criado)
        || !rascunho.open(caminhoRascunho, usuario, senha) || !UsuarioPrograma::conceder(rascunho, nome, &erro, &feitas)) {
        for (const QString &f : std::as_const(feitas)) out << f << "\n";
        err << "Não foi possível dar acesso ao banco de rascunho " << caminhoRascunho << ": " << erro << "\n";
        return 1;
    }
    if (criado) feitas << QStringLiteral("Banco de rascunho criado: ") + caminhoRascunho;
    feitas << QStringLiteral("Acesso ao banco de rascunho %1 concedido a %2").arg(caminhoRascunho, nome.toUpper());
    for (const QString &f : std::as_const(feitas)) out << f << "\n";
    return 0;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    const QString opcao = args.size() > 1 && args.at(1).startsWith(QLatin1String("--")) ? args.takeAt(1) : QString();
    const bool vazio = opcao == QLatin1String("--vazio");
    const bool atualizar = opcao == QLatin1String("--atualizar") || opcao == QLatin1String("--referencias")
                           || opcao == QLatin1String("--indices");
    const bool usuario = opcao == QLatin1String("--usuario");
    const QString nomeUsuario = usuario && args.size() > 1 ? args.takeAt(1) : QString();
    if (args.size() < 2 || (!opcao.isEmpty() && !vazio && !atualizar && !usuario)) {
        err << "uso: orvanel_criar_banco <banco> [usuario senha]\n"
               "     orvanel_criar_banco --atualizar <banco> [usuario senha]\n"
               "     orvanel_criar_banco --usuario <NOME> <banco> <usuario senha>   (a senha de NOME é lida da entrada)\n"
               "     orvanel_criar_banco --vazio <banco> [usuario senha]\n";
        return 2;
    }
    const QString path = args.at(1);
    if (atualizar) return atualizarBanco(path, args.value(2), args.value(3));
    if (usuario) return criarUsuario(nomeUsuario, path, args.value(2), args.value(3));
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
    if (vazio) return 0;
    // the scratch database of the reconciliation, beside the database
    if (!SchemaBuilder::ensureScratchBeside(path, args.value(2), args.value(3), &error)) {
        err << "O banco de dados foi criado, mas não o banco de rascunho " << SchemaBuilder::scratchBeside(path) << ": "
            << error << "\n";
        return 1;
    }
    return 0;
}
