#pragma once
// Formas de Pagamento: As formas de pagamento.
#include "cadTabelaCodigos.h"

class TcadFormasPagamento : public TcadTabelaCodigos {
    Q_OBJECT
public:
    explicit TcadFormasPagamento(QWidget *parent = nullptr);
};
