#pragma once
// Perfis de Fornecedores: Os perfis de fornecedores.
#include "cadTabelaCodigos.h"

class TcadPerfisFornecedores : public TcadTabelaCodigos {
    Q_OBJECT
public:
    explicit TcadPerfisFornecedores(QWidget *parent = nullptr);
};
