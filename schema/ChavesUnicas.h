#pragma once
// The unique keys of one-time events: a row that may be written only once
// (an imported receipt, by its origin and number; a bank statement line
// applied, by its account and its name in the statement).  One list serves
// the keys of a new database and the step of the database tool that adds
// them to an existing one (the database update): the columns a key needs,
// the marks of older rows, and the rows that repeat a key, listed (the update
// changes nothing while one is left).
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
    // on an older database, the rows written before the key existed get
    // `valor` in `coluna` where `condicao` holds (and the column is empty)
    struct Marca {
        QString coluna, valor, condicao;
    };
    QList<Marca> marcas;
    // the closed day sheets that counted a row of the table: a query with the
    // row's key as its one parameter, giving the sheet's table, its key, the
    // account's description and the day
    QString folhas;

    QString ddl() const; // CREATE UNIQUE INDEX ... COMPUTED BY (...)
    // UPDATE statements that mark the older rows
    QStringList preparo() const;
    // what the key will hold once the older rows are marked, read before any
    // change: with `colunasExistem` false the marked columns are not there yet
    QString expressaoMarcada(bool colunasExistem) const;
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

// The rows of the table that repeat a value of the key, each named, with the
// older rows counted as marked (the marks themselves are not written).  False
// and `erro` when the query fails.
bool listarRepetidas(Connection &c, const ChaveUnica &k, bool colunasExistem, QList<Repetida> &saida, QString *erro);

// The closed day sheets that counted the row named by a repeat, one line each
// ("Movimento de Caixa CAIXA GERAL, dia 05/03/2024 (ORV_CAIXA ID_MOVIMENTO=7)").
QStringList folhasQueContaram(Connection &c, const Repetida &r);

}
