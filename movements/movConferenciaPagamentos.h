#pragma once
// "Conferência de Pagamentos": the unpaid payables not yet conferred, entered
// within the dates and of the chosen supplier; the grid ticks them conferred
// ("Conferido", TP_CONFERIDO) and approved ("Aprovado", TP_APROVADO).
#include "MarcacaoTitulos.h"

class TmovConferenciaPagamentos : public TMarcacaoTitulos {
    Q_OBJECT
public:
    explicit TmovConferenciaPagamentos(QWidget *parent = nullptr);
};
