#pragma once
// Tipos de Pagamento: Os tipos de pagamento.
#include "cadTabelaCodigos.h"

class TcadTiposPagamento : public TcadTabelaCodigos {
    Q_OBJECT
public:
    explicit TcadTiposPagamento(QWidget *parent = nullptr);
};
