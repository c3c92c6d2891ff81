#pragma once
// Cadastro de Contas de Caixa: o editor de registros sobre
// dtmOrvanel->tblContasCaixa.  Cabeçalho sempre visível (descrição e
// situação) e página "&Cadastro" com o saldo inicial, a numeração dos
// documentos, a impressora do recibo e o usuário do caixa.
//
// Cada conta de caixa é também uma linha do plano de contas: com
// ContextoEdicao "C" as regras do dtmOrvanel criam e renomeiam essa linha ao
// gravar a conta.
#include "mstCadastro.h"

class DBCheckBox;
class DBCurrencyEdit;
class DBDateEdit;
class DBLineEdit;
class DBLookupCombo;
class DBRadioGroup;
class QGroupBox;

class TcadContasCaixa : public TmstCadastro {
    Q_OBJECT
public:
    explicit TcadContasCaixa(QWidget *parent = nullptr);

    QGroupBox *grpCabecalho;
    DBLineEdit *edtDescricao;
    DBRadioGroup *rdgSituacao;

    DBCurrencyEdit *edtSaldo;
    DBDateEdit *edtDataSaldo;
    DBCheckBox *chkDocumentoAutomatico;
    DBLineEdit *edtDocumento;
    DBLineEdit *edtImpressora;
    DBCheckBox *chkCortar;
    DBLineEdit *edtAvanco;
    DBLookupCombo *edtUsuarioCaixa;

protected:
    void FormActivate() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnConfirmarClick() override;
    void btnCancelarClick() override;

private:
    void atualizarEdicao();
    void iniciarEdicao();
};
