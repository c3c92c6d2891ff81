#pragma once
// The client window's printing and tools over the shared client dataset
// (dtmOrvanel.tblClientes and its details as the window has them open):
// client reports, mailing labels, turning a client into a prospect and the
// IBGE municipality codes.
#include "report/ReportModel.h"

#include <QList>
#include <functional>

class DataPipeline;
class MemTable;
class QWidget;

namespace FerramentasClientes {

enum class Ficha { Cliente, Cadastral, Financeira };

// How a report is shown: the preview (VisualizarRelatorio) unless replaced
// (tests render it to a file instead).
using Exibicao = std::function<void(Report &, const QList<DataPipeline *> &)>;
void DefinirExibicao(Exibicao exibir);

// Built-in layouts, kept under their names on first use.
Report LayoutRelacaoClientes();   // "Relação de Clientes": A4 landscape
Report LayoutEtiquetas();         // "Etiquetas de Clientes": three columns on Letter
// "Ficha de Cliente", "Ficha Cadastral de Cliente", "Ficha Financeira de
// Cliente": A4, the current client.
Report LayoutFicha(Ficha ficha);
// The label sheet: one row per label, in printing order.
void DefinirTabelaEtiquetas(MemTable &t);

void RelacaoClientes();
void FichaCliente(Ficha ficha);
// Mailing labels of the marked clients: by name, or one per printable
// contact (porContatos).
void Etiquetas(bool porContatos, QWidget *pai);

// Copies the current client, its contacts and its history into a new
// prospect and sets the client inactive, all in one transaction.  False when
// the database refused a step (nothing is kept then).
bool ConverterParaPotencial();
// Gives every listed client the IBGE code of its city when exactly one city
// of that name is known.  Returns how many clients were given a code.
int VerificarCodigosIbge();
// Lists the clients without an IBGE city code.
void ClientesSemCodigoIbge();

}
