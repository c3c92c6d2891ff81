#pragma once
// What the three base forms (TmstMaster, TmstLista, TmstCadastro) share
// without deriving from one another.
#include <QString>

class Connection;
class DataSet;
class QWidget;

namespace BaseForm {

// True when Enter and Esc belong to the focused control and not to the
// window: a data-aware grid; a multi-line text box (memo or rich edit, any
// Tag); a data-aware edit, combo, lookup combo or date picker whose Tag is 1.
bool TeclaDoControle(QWidget *focus);

// The main connection (the system data module's), or nullptr when it is not
// open.
Connection *ConexaoPrincipal();

// The main connection commits its open work and re-reads its open datasets.
// A dataset in edit or insert is left as it is: re-reading would post or drop
// what the user is typing.
void ConfirmarERecarregar();

// The users dataset of the system data module when it is open (else nullptr).
DataSet *UsuariosAbertos();

// Text of the row's last change, for the status bar: the name of the user of
// its ID_USUARIO (cut to `tamanhoNome` characters and trimmed when
// tamanhoNome > 0) + " - " + DT_ATUALIZACAO as text; DT_ATUALIZACAO alone
// when the user is not found.  False (and `texto` untouched) while the users
// dataset is closed.
bool UltimaAlteracao(DataSet &ds, QString &texto, int tamanhoNome = 0);

}
