#pragma once
// The references between tables: which column of which table points at the
// key of which other table, and what deleting the row pointed at does.  One
// list serves the foreign keys of a new database, the step that adds them to
// an existing one, and the check the windows run before a delete on a
// database that does not have them yet.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Connection;
class DataSet;

namespace Referencias {

enum class AoApagar {
    Recusar, // the row pointed at cannot be deleted while this row exists
    Cascata, // this row goes with the row it points at (a child of its owner)
};

struct Referencia {
    QString tabela; // the table whose column points
    QString coluna;
    QString alvo;   // the table pointed at
    QString chave;  // its key column
    AoApagar regra = AoApagar::Recusar;

    QString nome() const;      // name of the constraint (at most 31 characters)
    QString descricao() const; // "TABELA.COLUNA -> ALVO"
    QString ddl() const;       // ALTER TABLE ... ADD CONSTRAINT ... FOREIGN KEY
};

// Every reference, in the order the constraints are created.
const QList<Referencia> &lista();

// The ALTER TABLE statements of all references.
QStringList ddl();

// The first reference that holds the row of `tabela` whose key is `id`:
// "TABELA.COLUNA" of a row that points at it through a refusing reference,
// empty when none does.  For an owner of a chart row (clients, suppliers,
// bank and cash accounts), give its `ID_PLANOCONTA` as `planoConta`: the rows
// pointing at that chart row hold the owner too, since the owner's delete
// takes its chart row with it.  A failed query counts as referenced.
QString referenciadoPor(Connection &c, const QString &tabela, const QVariant &id, const QVariant &planoConta = {});

// Checks the row before a delete: when a row points at it (see
// referenciadoPor) the refusal goes to the connection's error handler as the
// database's own integrity error would, and true is returned; the caller then
// deletes nothing.
bool recusarSeReferenciado(Connection &c, const QString &tabela, const QVariant &id,
                           const QVariant &planoConta = {});
// The same for the current row of a dataset with a one-column key and an
// update table (the owner's chart row is taken from its ID_PLANOCONTA).
bool recusarSeReferenciado(DataSet &ds);

// Rows that would break a reference: each names its table, its key, the
// column and the value that points at nothing.
struct Orfa {
    Referencia referencia;
    QString linha; // "ID_RECEBIMENTO=12"
    QString valor;
    QString texto() const;
};

// Every row that breaks a reference whose constraint is missing (a table or
// column not made yet holds none).  Returns
// false and fills `erro` when a query fails (a missing table, say).
bool orfas(Connection &c, QList<Orfa> &saida, QString *erro);

// Whether the foreign key of `r` (by table and column) is already in the
// database.
bool existe(Connection &c, const Referencia &r);

// A short stable digest of a name (FNV-1a), so a constraint name shortened to
// Firebird's limit stays the same from one build to the next.
quint32 resumo(const QByteArray &b);

// The columns of a table's primary key, in their order (empty when the table
// has none or the query fails): how a listed row is named.
QStringList chavePrimaria(Connection &c, const QString &tabela);

}
