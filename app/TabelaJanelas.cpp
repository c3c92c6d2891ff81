// A tabela das janelas de trabalho que a janela principal abre pelo nome da
// classe.  Uma janela nova entra aqui com uma linha: a que a cria como o menu
// principal a abre e, quando não basta mostrá-la modal, a que a exibe.
//
// Este arquivo não faz parte de orvanel_core: é compilado em orvanel_janelas,
// que enxerga todas as pastas de janelas (cadastros, movimentos, cobrança,
// relatórios).
#include "Janelas.h"
#include "cadConfiguracao.h"
#include "registries/cadCentrosCusto.h"
#include "registries/cadPlanoContas.h"
#include "movements/movCaixaContasCaixa.h"
#include "movements/movChequesContasBancarias.h"

void RegistrarJanelas()
{
    // ---- núcleo ----
    Janelas::Registrar<TcadConfiguracao>(QStringLiteral("TcadConfiguracao"));

    // ---- cadastros ----
    Janelas::Registrar<TcadPlanoContas>(QStringLiteral("TcadPlanoContas"));
    Janelas::Registrar<TcadCentrosCusto>(QStringLiteral("TcadCentrosCusto"));

    // ---- movimentos ----
    Janelas::Registrar<TmovCaixaContasCaixa>(QStringLiteral("TmovCaixaContasCaixa"));
    Janelas::Registrar<TmovChequesContasBancarias>(QStringLiteral("TmovChequesContasBancarias"));

    // ---- cobrança e integração ----

    // ---- relatórios ----
}
