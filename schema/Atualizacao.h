#pragma once
// Brings a database made by an earlier version up to the definition a new
// database gets: every domain, table, column, index, key and reference it
// lacks.  Nothing is changed before the whole database has been checked:
// rows that point at nothing (a reference), repeat a one-time event (a
// unique key) or hold a value their column may not (a check) are listed and
// the run stops there.  Then the tables and
// columns are made in one transaction and committed (Firebird lets a
// transaction write a column only after the one that made it committed),
// and the marks of older rows, the indexes, the keys and the references in a
// second one; when that one fails, the tables and columns the run made are
// dropped again, so a failed run leaves the database as it found it, or says
// exactly what stayed.
#include <QString>
#include <QStringList>

class Connection;

namespace Atualizacao {

struct Resultado {
    QStringList bloqueios; // rows that stop the run, one a line, with what to do
    QStringList feitas;    // each change made, in order
    QString erro;          // why the run failed
    QStringList ficaram;   // changes that stayed after a failure (empty: none)
};

// What the database open on `c` lacks of the definition, one line each
// ("Tabela: ...", "Coluna: ...", "Índice: ...", "Restrição: ...", "Domínio: ...").
QStringList faltando(Connection &c);

// Brings the database up to date.  True when it ended up to date (also when
// there was nothing to do); false with `bloqueios` (nothing changed) or
// `erro` (and `ficaram`) filled.  The database must be in use by no one else.
bool atualizar(Connection &c, Resultado &r);

// The database's own definition, one sorted line per table column (type,
// width, scale, nullability, domain), index (its table, columns or
// expression, uniqueness), constraint (kind, table, columns, the table it
// references and its delete rule) and domain: two databases with equal lines
// are equal for the program.
QStringList descrever(Connection &c);

}
