#pragma once
// "Pagamentos - Parcelas": gera as parcelas do título corrente de
// dtmOrvanel->tblPagamentos, que o botão "Parcelas" da tela de contas a pagar
// já fez listar o lançamento (PrepararParcelas).  "&Lançar Parcelas" apaga e
// refaz o lançamento (LancarParcelas); o navegador grava ou cancela a correção
// de uma parcela na grade.  Janela de um só uso, aberta modal.
#include "JanelaParcelas.h"

class TmovPagamentosParcelas : public JanelaParcelas {
    Q_OBJECT
public:
    explicit TmovPagamentosParcelas(QWidget *parent = nullptr);

    // edtTotalParcelas: "Total de Parcelas"
    QRadioButton *rbNenhuma;          // " Seqüência ": "Nenhuma"
    QRadioButton *rbAutomatica;       // " Seqüência ": "Automática"
    QPushButton *btnLancar;           // "&Lançar Parcelas"

    // O que a janela informa agora.
    PedidoParcelas Pedido() const;

    void btnLancarClick();
};
