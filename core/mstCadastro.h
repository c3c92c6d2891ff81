#pragma once
// The record editor: a "&Cadastro" page with the descendant's editing
// controls, a "&Procurar" page with an incremental search on TX_NOME and a
// read-only grid, a navigator and a status bar (panel 1 the last change,
// panel 4 the window's identification from QLT_IDENTIFICACOES).
//
// The navigator's buttons run the btn*Click handlers first; a handler that
// calls Abort() cancels the button's action.  While an edit is pending the
// window refuses to move, add, delete, refresh or close; "Cancelar" asks
// first; "Apagar" asks and deletes by itself.  Closing removes the dataset's
// filter and cancels a pending edit.  A "Confirmar" the database refuses
// tells, after the error handler's message, which record and why, and the
// record stays in edit.
#include "mstComum.h"

#include <QDialog>
#include <memory>

class DBGrid;
class DBNavigator;
class DataSet;
class ErrosAnotados;
class IncrementalSearch;
class KeyPreview;
class QKeyEvent;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class StatusBar;

class TmstCadastro : public QDialog {
    Q_OBJECT
public:
    explicit TmstCadastro(const QString &nome = QStringLiteral("mstCadastro"), QWidget *parent = nullptr);
    ~TmstCadastro() override;

    QTabWidget *pcClientes;
    QWidget *TabSheet1;   // "&Cadastro"
    QWidget *TabSheet2;   // "&Procurar"
    IncrementalSearch *edtProcurar;
    DBGrid *grdProcurar;
    DBNavigator *navPrincipal;
    QToolButton *btnPrimeiro, *btnAnterior, *btnProximo, *btnUltimo, *btnNovo, *btnModificar, *btnConfirmar,
        *btnCancelar, *btnApagar, *btnAtualizar;
    StatusBar *stbStatus;

    // The edited dataset (the window's data source).
    void setDataSource(DataSet *ds);
    DataSet *dtsDB() const { return m_ds; }

    void Ativar() { ativar(); }

protected:
    virtual void FormShow();
    virtual void FormActivate();
    virtual bool FormKeyDown(QKeyEvent *event, QWidget *foco);
    virtual bool FormCloseQuery();
    virtual void FormClose();
    virtual void dtsDBDataChange();
    virtual void pcClientesChange();

    virtual void btnPrimeiroClick();
    virtual void btnAnteriorClick();
    virtual void btnProximoClick();
    virtual void btnUltimoClick();
    virtual void btnNovoClick();
    virtual void btnModificarClick() {}
    virtual void btnConfirmarClick();
    virtual void btnCancelarClick();
    virtual void btnApagarClick();
    virtual void btnAtualizarClick();

    // How a refusal names the record being saved ("o movimento do dia
    // 10/03/2026"); "o registro" unless the window says better.
    virtual QString NomeRegistro() const;

    bool EdicaoPendente() const;
    // The pending-changes message and Abort() when an edit is pending.
    void RecusarSePendente();

    QVBoxLayout *layoutPrincipal;

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int resultado) override;

private:
    void ativar();
    void identificar();

    DataSet *m_ds = nullptr;
    KeyPreview *m_teclas;
    // the errors of the post under way ("Confirmar")
    std::unique_ptr<ErrosAnotados> m_erros;
    BaseForm::Releitura m_releitura;
};
