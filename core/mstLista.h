#pragma once
// The list of one code table, edited in place in a grid, with a navigator
// and a status bar (panel 0 the record count, panel 2 the last change).
//
// The descendant points the window at its dataset with setDataSource() and
// adds its columns to grdLista.  The navigator's buttons run the btn*Click
// handlers first; a handler that calls Abort() cancels the button's action.
// "Apagar" asks and deletes by itself; a pending edit keeps the window open.
#include "mstComum.h"

#include <QDialog>

class DBGrid;
class DBNavigator;
class DataSet;
class KeyPreview;
class QKeyEvent;
class QToolButton;
class QVBoxLayout;
class StatusBar;

class TmstLista : public QDialog {
    Q_OBJECT
public:
    explicit TmstLista(const QString &nome = QStringLiteral("mstLista"), QWidget *parent = nullptr);
    ~TmstLista() override;

    DBGrid *grdLista;
    DBNavigator *navPrincipal;
    QToolButton *btnPrimeiro, *btnUltimo, *btnNovo, *btnModificar, *btnConfirmar, *btnCancelar,
        *btnApagar, *btnAtualizar;
    StatusBar *stbStatus;

    // The dataset of the list (the window's data source).
    void setDataSource(DataSet *ds);
    DataSet *dtsDB() const { return m_ds; }

    void Ativar() { ativar(); }

protected:
    virtual void FormActivate();
    virtual bool FormCloseQuery();
    virtual void FormClose();
    virtual void dtsDBDataChange();

    virtual void btnPrimeiroClick() {}
    virtual void btnUltimoClick() {}
    virtual void btnNovoClick() {}
    virtual void btnModificarClick() {}
    virtual void btnConfirmarClick() {}
    virtual void btnCancelarClick() {}
    virtual void btnApagarClick();
    virtual void btnAtualizarClick();

    bool EdicaoPendente() const;

    QVBoxLayout *layoutPrincipal;

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int resultado) override;

private:
    void ativar();
    void dadosMudaram();

    DataSet *m_ds = nullptr;
    KeyPreview *m_teclas;
    BaseForm::Releitura m_releitura;
};
