#pragma once
// "Contratos com Clientes": the contracts of clients (the record editor over
// dtmOrvanel->tblContratosClientes) and their monthly instalments, each a
// receivable of origin "CNC" (tblContratosRecebimentos).
//
// "Lançar Recebimentos" replaces the contract's instalments as a whole, in
// one transaction: the first due date and each month after it (the month's
// last day when the day does not exist), the reference "mm/yyyy", the
// document number from the counter of the receiving bank account when the
// account numbers automatically and the contract's form is the account's
// boleto form, the boleto text and the boleto amounts from the
// configuration's rates (interest and discount per day as rate / 30, and the
// text states those same per-day amounts).  A contract with a settled
// instalment is refused before anything is deleted.
#include "db/DataSet.h"
#include "mstCadastro.h"

class DBCheckBox;
class DBComboBox;
class DBCurrencyEdit;
class DBDateEdit;
class DBGrid;
class DBLineEdit;
class DBLookupCombo;
class DBMemo;
class DBNavigator;
class QAction;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TmovContratosClientes : public TmstCadastro {
    Q_OBJECT
public:
    explicit TmovContratosClientes(QWidget *parent = nullptr);
    ~TmovContratosClientes() override;

    // header
    QGroupBox *grpContrato;
    DBLineEdit *edtContrato, *edtDescricao;
    DBLookupCombo *cmbCliente, *cmbCentroCusto;
    DBComboBox *cmbSituacao;
    DBDateEdit *edtInicio, *edtTermino;
    DBCurrencyEdit *edtValorTotal;
    // "&Recebimentos"
    QTabWidget *pcContrato;
    DBLookupCombo *cmbContaCredito, *cmbContaReceita, *cmbFormaRecebimento, *cmbTipoDocumento;
    DBLineEdit *edtParcelas;
    DBDateEdit *edtVencimento;
    DBCurrencyEdit *edtValorParcela;
    DBCheckBox *chkNotaFiscal, *chkCobranca;
    QPushButton *btnLancarRecebimentos;   // "Lançar Recebimentos"
    QPushButton *btnImprimirCobranca, *btnImprimirNota, *btnImprimirContrato;
    DBGrid *grdRecebimentos;
    DBNavigator *navRecebimentos;
    // "Contrato"
    DBMemo *memContrato;

    // "Lançar Recebimentos"; false when refused (the message was shown) or
    // the database refused a step (nothing of the run is kept).
    bool LancarRecebimentos();
    // Double click on the instalment grid: the receivables window over it.
    void grdRecebimentosDblClick();

protected:
    void FormClose() override;
    void btnNovoClick() override;

private:
    void atualizarEdicao();
    bool m_fechada = false;
};
