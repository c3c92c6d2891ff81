#pragma once
// Small helpers shared by the data modules when they declare their datasets.
#include <QString>
#include <functional>
#include <initializer_list>

class Connection;
class DataSet;

namespace ModuloDados {
// Gives a dataset its connection, name, the table its posts and deletes
// write, and SQL.
void definir(DataSet &ds, Connection &c, const char *nome, const char *tabela, const QString &sql);
// Display mask of a field ("#,0.00", "0.0000%").
void formato(DataSet &ds, const char *campo, const char *mascara);
// The user of the stamps: the given function, or the logged-in user of dtmSistema.
std::function<int()> usuarioDoSistema(std::function<int()> idUsuario);

// A name a list shows beside one of its keys, read with the list's own rows
// through the named row's key: a lookup over a master list reads the whole
// list (every client of the firm) to name the few rows shown.
struct Nome {
    const char *nome;    // the list's column
    const char *chave;   // the list's column that points at the row
    const char *tabela;  // the row's table, its key and the column shown
    const char *chaveTabela;
    const char *valor;
    QString condicao;    // over the row's columns (%1 is their prefix), or empty
};
// SELECT the `colunas` of `tabela` (alias T) and the `nomes` FROM it WHERE
// `onde` ORDER BY `ordem`; `onde` and `ordem` name the table's columns with
// "T." and each may be empty (no clause).
QString visaoComNomes(const char *tabela, const char *colunas, std::initializer_list<Nome> nomes, const char *onde,
                      const char *ordem);
// The same over the table's whole rows (`T.*`).
QString comNomes(const char *tabela, std::initializer_list<Nome> nomes, const char *onde, const char *ordem);
// The name of a row being edited follows its key: a key set in an edit reads
// the name again by that key.
void nomesPelaChave(DataSet &ds, std::initializer_list<Nome> nomes);
}
