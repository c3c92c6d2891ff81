#pragma once
// O diálogo de transferência dos dois movimentos (caixa e bancário): a
// linha nova de tblTransferencias que o dia acrescentou, com a conta de
// débito, a de crédito, a forma, a descrição e o valor.  A conta própria é a
// conta do plano do dia (ID_PLANOCONTA da folha) e a transferência leva a
// data do dia.  Fechar o diálogo por qualquer caminho que não seja
// "Confirmar" cancela a linha acrescentada.
#include "mstMaster.h"

class DataSet;
class DBCurrencyEdit;
class DBLineEdit;
class DBLookupCombo;
class QPushButton;
class QRadioButton;

class TTransferenciaDia : public TmstMaster {
    Q_OBJECT
public:
    QRadioButton *rbDebito;
    QRadioButton *rbCredito;
    DBLookupCombo *cmbContaDebito;
    DBLookupCombo *cmbContaCredito;
    DBLookupCombo *cmbFormaPagamento;
    DBLineEdit *edtDescricao;
    DBCurrencyEdit *edtValor;
    QPushButton *btnConfirmar;
    QPushButton *btnCancelar;

    // "Confirmar": as verificações, a data do dia e a gravação.  Verdadeiro
    // quando a transferência foi gravada (o diálogo então fecha).
    bool Confirmar();

protected:
    // `dia`: a folha do movimento (tblCaixa ou tblBancario).
    TTransferenciaDia(const QString &nome, const QString &titulo, DataSet &dia, QWidget *parent);

    void showEvent(QShowEvent *e) override;
    void FormClose() override;

private:
    void TipoTransferencia();

    DataSet &m_dia;
    DataSet &m_transferencias;
    bool m_mostrado = false;
};
