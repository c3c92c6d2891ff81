#pragma once
// "Conferência de Recebimentos": the unreceived receivables not yet
// conferred, entered within the dates and of the chosen client; the grid
// ticks them conferred ("Conferido", TP_CONFERIDO) and may change the client
// ("Cliente", a choice among the client accounts written to ID_CONTA_DEBITO).
#include "MarcacaoTitulos.h"

class TmovConferenciaRecebimentos : public TMarcacaoTitulos {
    Q_OBJECT
public:
    explicit TmovConferenciaRecebimentos(QWidget *parent = nullptr);
};
