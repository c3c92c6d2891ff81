#pragma once
// The plain dialog of the program: filter and report forms, pickers,
// confirmations and small editors derive from it.
//
// - Created: dtmSistema's FormularioAtual takes the window's name (the error
//   log prints it).
// - Activated: the normal cursor comes back (the menu set the hourglass).
// - Keys are seen before the controls: Enter moves to the next control and
//   Esc closes the window, unless the focused control keeps them (a grid, a
//   memo, or a data-aware edit, combo, lookup or date picker whose Tag is 1).
// - Closed: normal cursor, and the window frees itself.
//
// Descendants put their controls in pnlCorpo and override the Form* handlers,
// calling the inherited one first.
#include <QDialog>

#include <functional>

class CheckListBox;
class DataSet;
class DBGrid;
class KeyPreview;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QVBoxLayout;
class StatusBar;

class TmstMaster : public QDialog {
    Q_OBJECT
public:
    // `nome` is the window's Name ("frmLogin", "relPagamentos").
    explicit TmstMaster(const QString &nome = QStringLiteral("mstMaster"), QWidget *parent = nullptr);
    ~TmstMaster() override;

    QWidget *pnlCorpo;
    StatusBar *stbStatus;

    // The values of `campo` in the rows of `ds` whose item in `lista` is
    // ticked (item i stands for row i), as delimited text: items separated
    // by commas, an item holding a blank, a comma or a double quote enclosed
    // in double quotes.  Leaves the dataset past its last row.
    virtual QString ListarSelecionados(CheckListBox *lista, DataSet *ds, const QString &campo);

    // Runs the window's handlers as the window events would (tests and
    // callers that drive the window without a real event).
    void Ativar() { ativar(); }

protected:
    virtual void FormActivate();
    // Key seen before the focused control; true swallows it.
    virtual bool FormKeyDown(QKeyEvent *event, QWidget *foco);
    // False refuses to close.
    virtual bool FormCloseQuery();
    virtual void FormClose();

    QVBoxLayout *layoutPrincipal;

    // The body of a window that picks one row: in pnlCorpo the read-only
    // grid "grdContas" of `ds` (whole rows selected) over a row where
    // `antesDosBotoes` puts what goes left of "OK" (the default button,
    // "btnOK") and "&Cancelar" ("btnCancelar").  "OK", a double click on
    // the grid or Enter on its current row accept the window; "&Cancelar" rejects it.
    struct Escolha {
        DBGrid *grade;
        QPushButton *ok;
        QPushButton *cancelar;
    };
    Escolha MontarEscolha(DataSet *ds, const QStringList &campos, const QStringList &titulos,
                          const QList<int> &larguras, const std::function<void(QHBoxLayout *)> &antesDosBotoes);

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int resultado) override;

private:
    void ativar();
    KeyPreview *m_teclas;
};

// Delimited text as the program's string lists give it: items separated by
// commas, an item holding a character up to blank, a comma or a double quote
// quoted (inner quotes doubled).
QString TextoDelimitado(const QStringList &itens);
