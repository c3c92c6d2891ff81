#pragma once
// Centros de Custo: a lista dos centros (dtmOrvanel.tblCentrosCusto) com o
// título e a situação editáveis abaixo da grade, as seleções de ativos e
// inativos e a impressão.  Incluir e modificar abrem TcadCentrosCustoEditar.
// Ao fechar, o SQL que a janela encontrou no conjunto volta a valer.
#include "mstLista.h"

class DBComboBox;
class DBLineEdit;
class IncrementalSearch;
class QAction;
class QMenuBar;

class TcadCentrosCusto : public TmstLista {
    Q_OBJECT
public:
    explicit TcadCentrosCusto(QWidget *parent = nullptr);
    ~TcadCentrosCusto() override;

    QMenuBar *mnuPrincipal;
    QAction *mnuSelecionarAtivos, *mnuSelecionarInativos, *mnuRelCentrosCusto;
    IncrementalSearch *edtProcurarCodigo, *edtProcurarClassificacao, *edtProcurarTitulo;
    DBLineEdit *edtTitulo;
    DBComboBox *cmbSituacao;

    void mnuSelecionarAtivosClick();
    void mnuSelecionarInativosClick();
    void mnuRelCentrosCustoClick();

protected:
    void FormClose() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnApagarClick() override;

private:
    void Selecionar(QAction *item, const char *situacao);
    void AbrirEditor();
    QString m_sqlOriginal;
    bool m_ativoOriginal = false;
};
