#pragma once
// "Recebimentos - Parcelas": gera as parcelas do título corrente de
// dtmOrvanel->tblRecebimentos, que o botão "Parcelas" da tela de contas a
// receber já fez listar o lançamento (PrepararParcelas).  "&Lançar" apaga e
// refaz o lançamento (LancarParcelas), numerando cada documento pelo contador
// da conta; o navegador grava ou cancela a correção de uma parcela na grade.
// Janela de um só uso, aberta modal.
#include "Parcelas.h"
#include "mstMaster.h"

class DBGrid;
class DBNavigator;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TmovRecebimentosParcelas : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovRecebimentosParcelas(QWidget *parent = nullptr);

    QLineEdit *edtTotalParcelas;      // "N de Parcelas"
    QLineEdit *edtPrimeiroVencimento; // "Primeiro Vencimento" (dd/mm/aaaa)
    QRadioButton *rbTodoDia;          // "Todo dia"
    QLineEdit *edtTodoDia;            // o dia do primeiro vencimento (só mostra)
    QRadioButton *rbCadaDia;          // "A cada"
    QLineEdit *edtCadaDia;            // o intervalo em dias
    QRadioButton *rbMesmoVencimento;  // "Mesmo Vencimento"
    QPushButton *btnConfirmar;        // "&Lançar"
    DBNavigator *navParcelas;
    DBGrid *grdParcelas;

    PedidoParcelas Pedido() const;

    void FormShow();
    void btnConfirmarClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
