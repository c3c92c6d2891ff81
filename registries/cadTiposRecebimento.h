#pragma once
// Tipos de Recebimento: Os tipos de recebimento.
#include "cadTabelaCodigos.h"

class TcadTiposRecebimento : public TcadTabelaCodigos {
    Q_OBJECT
public:
    explicit TcadTiposRecebimento(QWidget *parent = nullptr);
};
