#pragma once
// Alíneas de Cheques Devolvidos: Os motivos de devolução de cheques (abre só a sua tabela).
#include "cadTabelaCodigos.h"

class TcadAlineas : public TcadTabelaCodigos {
    Q_OBJECT
public:
    explicit TcadAlineas(QWidget *parent = nullptr);
};
