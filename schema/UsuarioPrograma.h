#pragma once
// The database user of the program's own on a Firebird server: the desks log
// in with it, not with the server's superuser.  It may read and write the
// rows of every table of the program and create its own work tables, and it
// owns nothing else: it cannot change or drop the program's tables, nor see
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
// rows of every table of that database and the right to create tables.
// `feitas` receives what was done, one line each.  False with `erro` on
// failure.
bool criar(Connection &c, const QString &nome, const QString &senha, QStringList &feitas, QString *erro);

// Grants the user the rows of every table of the database open on `c` and
// the right to create tables (the scratch database, or one the update gave
// new tables).
bool conceder(Connection &c, const QString &nome, QString *erro);

// The users other than the owner that may read the program's version row:
// the program's users, to whom the tables an update makes are granted.
QStringList usuarios(Connection &c);

// The grants of one table to one user.
QString concessaoTabela(const QString &tabela, const QString &usuario);

}
