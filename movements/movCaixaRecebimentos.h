#pragma once
// Seletor "Movimento de Caixa - Baixar Recebimentos": baixa por duplo clique, no dia
// corrente do caixa, os títulos em aberto da lista compartilhada.
#include "SeletorBaixaCaixa.h"

class TmovCaixaRecebimentos : public TSeletorBaixaCaixa {
    Q_OBJECT
public:
    explicit TmovCaixaRecebimentos(QWidget *parent = nullptr)
        : TSeletorBaixaCaixa(QStringLiteral("movCaixaRecebimentos"), Tipo::Recebimento, parent)
    {
    }
};
