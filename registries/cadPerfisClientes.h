#pragma once
// Perfis de Clientes: Os perfis de clientes.
#include "cadTabelaCodigos.h"

class TcadPerfisClientes : public TcadTabelaCodigos {
    Q_OBJECT
public:
    explicit TcadPerfisClientes(QWidget *parent = nullptr);
};
