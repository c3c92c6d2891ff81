#pragma once
// "Cheques - Selecionar Pagamentos": os pagamentos reais em aberto, por
// vencimento e favorecido, numa consulta própria sobre ORV_PAGAMENTOS (as
// regras de título do dtmOrvanel não correm nela).  Um duplo clique (ou Enter na linha) prende o
// pagamento ao cheque corrente de tblCheques e o baixa com a data de emissão
// do cheque, somando multa e juros quando vencido.
#include "mstMaster.h"

#include "db/DataSet.h"

class DBGrid;
class DBLookupCombo;
class QLabel;
class QLineEdit;
class QPushButton;

class TmovChequesPagamentos : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovChequesPagamentos(QWidget *parent = nullptr);
    ~TmovChequesPagamentos() override;

    DataSet qryPagamentos;
    QLineEdit *edtVencimentoInicial, *edtVencimentoFinal;   // dd/mm/aaaa
    DBLookupCombo *cmbFavorecido;
    QPushButton *btnSelecionar, *btnTodos;
    QLabel *lblNota;
    DBGrid *grdPagamentos;

    // "&Selecionar": false (com a mensagem) quando uma data não pôde ser lida.
    bool Selecionar();
    // "&Todos": só os ainda sem pagamento.
    void Todos();
    // Duplo clique ou Enter: prende e baixa o pagamento corrente.  False quando nada foi gravado.
    bool Prender();

protected:
    void showEvent(QShowEvent *e) override;
    void FormClose() override;

private:
    bool m_mostrado = false;
};
