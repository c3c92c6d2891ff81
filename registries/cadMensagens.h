#pragma once
// Mensagens: As mensagens de cobrança dos boletos e o mês de cada uma (um mês, todos ou o do aniversário).
#include "cadTabelaCodigos.h"

class TcadMensagens : public TcadTabelaCodigos {
    Q_OBJECT
public:
    explicit TcadMensagens(QWidget *parent = nullptr);
};
