#pragma once
// "Pagamentos - Parcelas": gera as parcelas do título corrente de
// dtmOrvanel->tblPagamentos, que o botão "Parcelas" da tela de contas a pagar
// já fez listar o lançamento (PrepararParcelas).  "&Lançar Parcelas" apaga e
// refaz o lançamento (LancarParcelas); o navegador grava ou cancela a correção
// de uma parcela na grade.  Janela de um só uso, aberta modal.
#include "Parcelas.h"
#include "mstMaster.h"

class DBGrid;
class DBNavigator;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TmovPagamentosParcelas : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovPagamentosParcelas(QWidget *parent = nullptr);

    QLineEdit *edtTotalParcelas;      // "Total de Parcelas"
    QLineEdit *edtPrimeiroVencimento; // "Primeiro Vencimento" (dd/mm/aaaa)
    QRadioButton *rbTodoDia;          // "Todo dia"
    QLineEdit *edtTodoDia;            // o dia do primeiro vencimento (só mostra)
    QRadioButton *rbCadaDia;          // "A cada"
    QLineEdit *edtCadaDia;            // o intervalo em dias
    QRadioButton *rbNenhuma;          // " Seqüência ": "Nenhuma"
    QRadioButton *rbAutomatica;       // " Seqüência ": "Automática"
    QPushButton *btnLancar;           // "&Lançar Parcelas"
    DBNavigator *navParcelas;
    DBGrid *grdParcelas;

    // O que a janela informa agora.
    PedidoParcelas Pedido() const;

    void FormShow();
    void btnLancarClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
