#pragma once
// Small helpers shared by the data modules when they declare their datasets.
#include <QString>
#include <functional>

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
}
