#pragma once
// Editor de um centro de custo (a linha em inclusão ou edição de
// dtmOrvanel.tblCentrosCusto).  Fechado com "Confirmar" grava a linha; de
// qualquer outro modo (Cancelar, Esc, o botão de fechar) a desfaz.
#include "mstMaster.h"

class DBCheckBox;
class DBLineEdit;
class DBLookupCombo;
class DBRadioGroup;
class QGroupBox;
class QPushButton;

class TcadCentrosCustoEditar : public TmstMaster {
    Q_OBJECT
public:
    explicit TcadCentrosCustoEditar(QWidget *parent = nullptr);

    DBLineEdit *edtCodigo, *edtClassificacao, *edtTitulo;
    DBRadioGroup *rdgTipo, *rdgCustos, *rdgSituacao;
    DBLookupCombo *cmbContaRateio, *cmbContaDespesa, *cmbPai;
    DBCheckBox *chkCusto, *chkContabilizar;
    QGroupBox *grpInformacoes;
    QPushButton *btnConfirmar, *btnCancelar;

    void rdgCustosChange();

protected:
    void showEvent(QShowEvent *e) override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void done(int resultado) override;

private:
    void FormShow();
    int m_resultado = Rejected;
};
