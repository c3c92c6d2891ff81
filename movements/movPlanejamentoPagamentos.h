#pragma once
// "Planejamento de Pagamentos": the released unpaid payables (or, with
// "&Todos", every unpaid one); for each the grid sets the paying account
// ("Conta Corrente", ID_CONTA_DEBITO), the form ("Forma Pgto",
// ID_FORMA_CREDITO, the payable's payment condition, among the forms of
// payment) and the type of payment ("Tipo Pgto", ID_TIPOPAGAMENTO).  Beside
// them, the bank and cash accounts with what the planned payables take from
// each ("Atualizar Cálculos", also when the window is shown).
#include "MarcacaoTitulos.h"
#include "db/DataSet.h"

class QTabWidget;

class TmovPlanejamentoPagamentos : public TMarcacaoTitulos {
    Q_OBJECT
public:
    explicit TmovPlanejamentoPagamentos(QWidget *parent = nullptr);

    QPushButton *btnTodos;             // "&Todos"
    QPushButton *btnFechar;            // "&Fechar"
    QPushButton *btnAtualizarCalculos; // "Atualizar Cálculos"
    QTabWidget *pcContas;
    DBGrid *grdContasBancarias, *grdContasCaixa;

    // The accounts' own lists of the side pages: per account the planned
    // payables (released, unpaid, paid from it) and the balance left after them.
    DataSet qryContasBancarias, qryContasCaixa;

    // "&Todos": every unpaid payable, released or not.
    void Todos();
    // "Atualizar Cálculos".
    void AtualizarCalculos();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_mostrada = false;
};
