#pragma once
// The indexes that searches and lookups by a document number, a boleto
// number or the firm's own reference need, and the day sheets read from the
// latest, kept as one list: a new database
// gets them with its definition, and the database update adds the missing
// ones to a database created before they existed.
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

namespace Indices {

struct Indice {
    QString nome;     // at most 31 characters
    QString tabela;
    QStringList colunas;
    bool descendente = false; // read from its end: the latest first

    QString descricao() const; // "NOME em TABELA (COLUNA, ...)"
    QString ddl() const;       // CREATE [DESCENDING] INDEX ...
};

// Every index of the list, in the order they are created.
const QList<Indice> &lista();

// The CREATE INDEX statements of the list.
QStringList ddl();

// Whether an index (or a key's index) of that name is in the database.
bool existe(Connection &c, const QString &nome);
inline bool existe(Connection &c, const Indice &i) { return existe(c, i.nome); }

}
