#pragma once
// Prazos de Pagamento: os prazos parcelados e os de dia fixo (TcadPrazos).
#include "cadPrazos.h"

class TcadPrazosPagamento : public TcadPrazos {
    Q_OBJECT
public:
    explicit TcadPrazosPagamento(QWidget *parent = nullptr);
};
