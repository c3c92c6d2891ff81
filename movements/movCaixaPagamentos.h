#pragma once
// Seletor "Movimento de Caixa - Baixar Pagamentos": baixa por duplo clique, no dia
// corrente do caixa, os títulos em aberto da lista compartilhada.
#include "SeletorBaixaCaixa.h"

class TmovCaixaPagamentos : public TSeletorBaixaCaixa {
    Q_OBJECT
public:
    explicit TmovCaixaPagamentos(QWidget *parent = nullptr)
        : TSeletorBaixaCaixa(QStringLiteral("movCaixaPagamentos"), Tipo::Pagamento, parent)
    {
    }
};
