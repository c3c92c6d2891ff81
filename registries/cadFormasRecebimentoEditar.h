#pragma once
// Detalhes de uma forma de recebimento (a linha em edição de
// dtmOrvanel.tblFormasRecebimento): contas, taxa, prazo e conta padrão, as
// marcas, e as grades das taxas por centro de custo e dos prazos aceitos, cada
// uma com o seu navegador.  "Confirmar" grava a forma e fecha; "Cancelar" ou
// fechar de outro modo desfaz a edição.
#include "mstMaster.h"

class DBCheckBox;
class DBCurrencyEdit;
class DBGrid;
class DBLookupCombo;
class DBNavigator;
class QPushButton;

class TcadFormasRecebimentoEditar : public TmstMaster {
    Q_OBJECT
public:
    explicit TcadFormasRecebimentoEditar(QWidget *parent = nullptr);

    DBLookupCombo *cmbContaReceita, *cmbContaDespesa, *cmbPrazo, *cmbContaCredito, *cmbContaCorrente;
    DBCurrencyEdit *edtTaxa, *edtDesconto;
    DBCheckBox *chkImpressao, *chkCliente, *chkJuros, *chkMulta;
    DBGrid *grdTaxas, *grdPrazos;
    DBNavigator *navTaxas, *navPrazos;
    QPushButton *btnConfirmar, *btnCancelar;

    void btnConfirmarClick();
    void btnCancelarClick();

protected:
    void showEvent(QShowEvent *e) override;
    void FormClose() override;

private:
    bool m_confirmado = false;
};
