#pragma once
// Índices de Financiamento: Os índices de financiamento (abre só a sua tabela).
#include "cadTabelaCodigos.h"

class TcadFinanciamentos : public TcadTabelaCodigos {
    Q_OBJECT
public:
    explicit TcadFinanciamentos(QWidget *parent = nullptr);
};
