#pragma once
// The database user of the program's own on a Firebird server: the desks log
// in with it, not with the server's superuser.  It may read and write the
// rows of every table of the program (and of the work tables the database
// declares) and nothing else: it cannot make, change or drop a table, nor see
// or change the server's users.  The administrator gives its password; none
// is built in.
#include <QString>
#include <QStringList>

class Connection;

namespace UsuarioPrograma {

// Whether `nome` may name the user: letters, digits and "_", starting with a
// letter, at most 31 characters, and not the superuser.
bool nomeValido(const QString &nome);

// Creates the user on the server of the database open on `c` (the superuser's
// connection), or gives an existing one the new password, and grants it the
// rows of every table of that database (conceder).
// `feitas` receives what was done, one line each.  False with `erro` on
// failure.
bool criar(Connection &c, const QString &nome, const QString &senha, QStringList &feitas, QString *erro);

// Grants the user the rows of every table of the database open on `c` and
// takes away any right over the structure it holds (CREATE TABLE and the
// like, REFERENCES), so that a user an older version made ends with what a
// new one gets; `feitas`, when given, receives each right taken away.
bool conceder(Connection &c, const QString &nome, QString *erro, QStringList *feitas = nullptr);

// Brings every program user of the database open on `banco` (usuarios) to
// what a new user gets, there and in the scratch database open on
// `rascunho`: the update command runs it.  `feitas` receives each right
// taken away.
bool acertar(Connection &banco, Connection &rascunho, QStringList &feitas, QString *erro);

// The users other than the owner that may read the program's version row:
// the program's users, to whom the tables an update makes are granted.
QStringList usuarios(Connection &c);

// The grants of one table to one user.
QString concessaoTabela(const QString &tabela, const QString &usuario);

}
