#pragma once
// Atividades: As atividades de clientes e fornecedores.
#include "cadTabelaCodigos.h"

class TcadAtividades : public TcadTabelaCodigos {
    Q_OBJECT
public:
    explicit TcadAtividades(QWidget *parent = nullptr);
};
