#pragma once
// Seletor "Movimento Bancário - Baixar Pagamentos": baixa por duplo clique, no
// dia corrente do banco (pagamento e débito), os títulos em aberto da lista
// compartilhada, com a conta bancária do dia e sem forma de pagamento.
#include "SeletorBaixaCaixa.h"

class TmovBancarioPagamentos : public TSeletorBaixaCaixa {
    Q_OBJECT
public:
    explicit TmovBancarioPagamentos(QWidget *parent = nullptr)
        : TSeletorBaixaCaixa(QStringLiteral("movBancarioPagamentos"), Tipo::PagamentoBancario, parent)
    {
    }
};
