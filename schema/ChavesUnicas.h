#pragma once
// The unique keys that make a one-time event (a bank statement line applied)
// impossible to record twice, whatever the code that writes it.  One list
// serves the constraints of a new database and the step that adds them to an
// existing one: that step creates a table the database lacks, lists the rows
// that would break a key, and adds nothing while one is left.
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

namespace ChavesUnicas {

struct Chave {
    QString tabela;
    QStringList colunas;
    QString nome;              // name of the constraint
    QString descricao() const; // "TABELA (COLUNA, COLUNA)"
    QString ddl() const;       // ALTER TABLE ... ADD CONSTRAINT ... UNIQUE
};

// Every unique key, in the order the constraints are created.
const QList<Chave> &lista();

// The ALTER TABLE statements of all keys.
QStringList ddl();

// A value of the key held by more than one row.
struct Repetida {
    Chave chave;
    QStringList valores; // one per column, as text
    int linhas = 0;      // how many rows hold it
    QString texto() const;
};

// Whether the key's constraint (by name) is already in the database.
bool existe(Connection &c, const Chave &k);

// Adds the missing tables and keys to the database open on `c`.  When rows
// would break a key, lists them in `repetidas`, adds no key and returns
// false; `criadas` receives what was created ("tabela X", the key's
// description).  The database should be in use by no one else.
bool adicionar(Connection &c, QList<Repetida> &repetidas, QStringList &criadas, QString *erro);

}
