#pragma once
// The unique keys of one-time events: a row that may be written only once
// (an imported receipt, by its origin and number; a bank statement line
// applied, by its account and its name in the statement).  One list serves
// the keys of a new database and the step of the database tool that adds
// them to an existing one: the table or columns a key needs, then the rows
// that repeat a key, listed (that key is not added while one is left, as
// with the references).
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Connection;

namespace ChavesUnicas {

struct ChaveUnica {
    QString nome;        // the unique index
    QString tabela;
    QString expressao;   // what must not repeat; NULL (rows the key is not for) may
    QString chaveLinha;  // the table's key column, to name the rows
    QString descricao;   // "recibo importado (origem e número)"
    // an older database may lack the whole table (it is created as a new
    // database has it) or only these columns: name and domain
    QList<QPair<QString, QString>> colunas;
    // run on an older database once its columns exist, before the repeats
    // are looked for (marks the rows written before the key existed)
    QStringList preparo;

    QString ddl() const; // CREATE UNIQUE INDEX ... COMPUTED BY (...)
};

// Every unique key, in the order they are created.
const QList<ChaveUnica> &lista();

// The statements of all keys, for a new database.
QStringList ddl();

// Whether the key's index is already in the database.
bool existe(Connection &c, const ChaveUnica &k);

// A row that repeats the key of another.
struct Repetida {
    ChaveUnica chave;
    QString linha; // "ID_RECEBIMENTO=12"
    QString valor; // the repeated value
    QString texto() const;
};

// Adds the missing keys to the database open on `c`: the tables and columns
// the keys need, the marks of older rows, then the keys.  When rows repeat a key,
// they are listed in `repetidas`, that key is not added and false is
// returned; `criadas` receives the description of each key added and
// `preparadas` what was made ready for them (a table or column created,
// older rows marked).  Firebird needs the table to
// itself to add a column or an index: the database should be in use by no
// one else.
bool adicionar(Connection &c, QList<Repetida> &repetidas, QStringList &criadas, QStringList &preparadas, QString *erro);

}
