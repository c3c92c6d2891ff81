#pragma once
// "Selecionar Cheques para Pagamentos": os cheques de clientes ainda não
// depositados (recebimentos com dados de cheque e sem data de recebimento) na
// lista compartilhada tblRecebimentos.  Um duplo clique (ou Enter na linha) prende o cheque ao
// pagamento corrente e o dá por recebido na data de pagamento do título; num
// cheque já preso, solta-o.  O cheque e os valores de cheques do pagamento a
// que ele passa a pertencer (ou de que sai) são gravados numa transação só.
//
// A lista compartilhada volta ao SQL, aos parâmetros e ao filtro que tinha
// quando a janela fecha, por qualquer caminho.
#include "mstMaster.h"

#include <QMap>
#include <QVariant>

class DataSet;
class DBGrid;
class EscritaGuardada;
class DBLookupCombo;
class QLabel;
class QLineEdit;
class QPushButton;

// Writes, inside the operation of `g`, the cheque amounts of the payable
// `idPagamento` as the database holds its cheques: VL_CHEQUES the sum of
// their values and VL_PAGAMENTO that plus the complement, so a cheque is
// never tied to or freed from a payable without its amounts.  `nome` names
// the payable in a refusal ("o pagamento NF-1").
bool GravarValoresChequesPagamento(EscritaGuardada &g, const QVariant &idPagamento, const QString &nome);

class TmovPagamentosCheques : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovPagamentosCheques(QWidget *parent = nullptr);
    ~TmovPagamentosCheques() override;

    DBLookupCombo *cmbCliente;
    QLineEdit *edtVencimentoInicial, *edtVencimentoFinal;   // dd/mm/aaaa
    QLineEdit *edtCheque;
    QPushButton *btnFiltrar;                                // "&Selecionar"
    QLabel *lblNota;
    DBGrid *grdPagamentos;

    // "&Selecionar": false (com a mensagem) quando uma data digitada não pôde ser lida.
    bool btnFiltrarClick();
    // Duplo clique ou Enter: prende ou solta o cheque corrente.  False quando nada foi gravado.
    bool grdPagamentosDblClick();

protected:
    void FormClose() override;

private:
    DataSet &m_recebimentos;
    QString m_sql, m_filtro;
    bool m_filtrado = false, m_ativo = false, m_devolvido = false;
};
