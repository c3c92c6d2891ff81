#pragma once
// Editor de uma conta do plano (a linha em inclusão ou edição de
// dtmOrvanel.tblPlanoContas).  "Confirmar" grava e fecha; "Cancelar" ou
// fechar de outro modo desfaz a inclusão ou a edição.
#include "mstMaster.h"
#include <memory>

class DBCheckBox;
class DBComboBox;
class DBCurrencyEdit;
class DBLineEdit;
class DBLookupCombo;
class DBRadioGroup;
class DataSet;
class QGroupBox;
class QPushButton;

class TcadPlanoContasEditar : public TmstMaster {
    Q_OBJECT
public:
    explicit TcadPlanoContasEditar(QWidget *parent = nullptr);
    ~TcadPlanoContasEditar() override;

    DBLineEdit *edtCodigo, *edtClassificacao, *edtTitulo;
    DBRadioGroup *rdgTipo, *rdgOrigem, *rdgCustos, *rdgSituacao;
    DBComboBox *cmbExportacao;
    DBCheckBox *chkContabilizar, *chkCusto;
    QGroupBox *grpRateio, *grpCalculo;
    DBLookupCombo *cmbContaRateio, *cmbContaCalculo;
    DBCurrencyEdit *edtPercentual;
    QPushButton *Button1, *Button2;

    // As contas analíticas das duas escolhas de conta.
    std::unique_ptr<DataSet> qryContas;

    void Button1Click();
    void Button2Click();
    void rdgTipoChange();
    void rdgCustosChange();

protected:
    void showEvent(QShowEvent *e) override;
    void FormClose() override;

private:
    void FormShow();
    void ConferirClassificacao();
    bool m_confirmado = false;
    // the classification a new row took from the row it was added from
    QString m_classificacaoCopiada;
};
