#pragma once
// The client window's printing and tools over the shared client dataset
// (dtmOrvanel.tblClientes and its details as the window has them open):
// client reports, mailing labels, turning a client into a prospect and the
// IBGE municipality codes.
class QWidget;

namespace FerramentasClientes {

enum class Ficha { Cliente, Cadastral, Financeira };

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
