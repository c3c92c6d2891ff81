#pragma once
// "Recebimentos - Parcelas": gera as parcelas do título corrente de
// dtmOrvanel->tblRecebimentos, que o botão "Parcelas" da tela de contas a
// receber já fez listar o lançamento (PrepararParcelas).  "&Lançar" apaga e
// refaz o lançamento (LancarParcelas), numerando cada documento pelo contador
// da conta; o navegador grava ou cancela a correção de uma parcela na grade.
// Janela de um só uso, aberta modal.
#include "JanelaParcelas.h"

class TmovRecebimentosParcelas : public JanelaParcelas {
    Q_OBJECT
public:
    explicit TmovRecebimentosParcelas(QWidget *parent = nullptr);

    // edtTotalParcelas: "N de Parcelas"
    QRadioButton *rbMesmoVencimento;  // "Mesmo Vencimento"
    QPushButton *btnConfirmar;        // "&Lançar"

    PedidoParcelas Pedido() const;

    void btnConfirmarClick();
};
