#pragma once
// Prazos de Recebimento: os prazos parcelados e os de dia fixo (TcadPrazos).
#include "cadPrazos.h"

class TcadPrazosRecebimento : public TcadPrazos {
    Q_OBJECT
public:
    explicit TcadPrazosRecebimento(QWidget *parent = nullptr);
};
