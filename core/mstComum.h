#pragma once
// What the three base forms (TmstMaster, TmstLista, TmstCadastro) share
// without deriving from one another.
#include "ui/DBNavigator.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <initializer_list>

class Connection;
class QAbstractButton;
class DataSet;
class KeyPreview;
class QKeyEvent;
class QToolButton;
class QWidget;

namespace BaseForm {

// True when Enter and Esc belong to the focused control and not to the
// window: a data-aware grid; a multi-line text box (memo or rich edit, any
// Tag); a data-aware edit, combo, lookup combo or date picker whose Tag is 1.
bool TeclaDoControle(QWidget *focus);

// The button that has the focus (a push or tool button, not a check box or
// a radio button), or nullptr.  Enter presses that button; only from an
// input box does it move the focus to the next box.
QAbstractButton *BotaoFocado(QWidget *focus);

// Enter as the windows read it: a focused button is pressed (true); else
// false, and the caller moves the focus to the next box.
bool PressionarBotaoFocado(QWidget *focus);

// The main connection (the system data module's), or nullptr when it is not
// open.
Connection *ConexaoPrincipal();

// The main connection commits its open work and re-reads its open datasets
// (those that read their rows at or before `lidosAte` on the datasets'
// reading clock, DataSet::readAt; all of them by default).  A dataset in edit
// or insert is left as it is: re-reading would post or drop what the user is
// typing.
void ConfirmarERecarregar(quint64 lidosAte = ~quint64(0));

// The datasets' reading clock at the user's last move: a window of the
// program gained or lost the focus or closed, or a key or a mouse button was
// pressed.  What was read after it was read for what the user is doing now.
void MarcarLeituras();
quint64 UltimaMarcaDeLeitura();
// How many keys and mouse buttons the user has pressed in the program's
// windows so far.
quint64 MovimentosDoUsuario();

// The re-reading of a window's lists as it is activated, which shows what
// other users wrote since they were read.  On its first activation only the
// lists read before the user's move that opened the window are read again:
// those its menu item and the window itself read as it opened are fresh.
// Every later activation reads them all again.
class Releitura {
public:
    Releitura();
    void aoAtivar();

private:
    quint64 m_desde;
    bool m_ativada = false;
};

// The users dataset of the system data module when it is open (else nullptr).
DataSet *UsuariosAbertos();

// Text of the row's last change, for the status bar: the name of the user of
// its ID_USUARIO (cut to `tamanhoNome` characters and trimmed when
// tamanhoNome > 0) + " - " + DT_ATUALIZACAO as text; DT_ATUALIZACAO alone
// when the user is not found.  False (and `texto` untouched) while the users
// dataset is closed.
bool UltimaAlteracao(DataSet &ds, QString &texto, int tamanhoNome = 0);

// One navigator button of a base form: the button gets the name, lands in
// the form's pointer and runs the form's handler before its action.
struct BotaoNavegador {
    NavButton botao;
    QToolButton **destino;
    const char *nome;
    std::function<void()> clique;
};
void LigarNavegador(DBNavigator *nav, std::initializer_list<BotaoNavegador> botoes);

// True while the navigator's dataset is in edit or insert.
bool EdicaoPendente(const DBNavigator *nav);

// The window's key preview running `tratar` guarded (an Abort() or error
// stops there); true from `tratar` swallows the key.
KeyPreview *PreverTeclas(QWidget *janela, std::function<bool(QKeyEvent *, QWidget *)> tratar);

// Closing a base form: `podeFechar` guarded (false or an error keeps the
// window open), then `fechar` guarded.  True when the dialog may finish.
bool Fechar(const std::function<bool()> &podeFechar, const std::function<void()> &fechar);

}
