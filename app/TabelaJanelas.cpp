// A tabela das janelas de trabalho que a janela principal abre pelo nome da
// classe.  Uma janela nova entra aqui com uma linha: a que a cria como o menu
// principal a abre e, quando não basta mostrá-la modal, a que a exibe.
//
// Este arquivo não faz parte de orvanel_core: é compilado em orvanel_janelas,
// que enxerga todas as pastas de janelas (cadastros, movimentos, cobrança,
// relatórios).
#include "Janelas.h"
#include "cadConfiguracao.h"
#include "registries/cadPlanoContas.h"
#include "movements/movCaixaContasCaixa.h"
#include "registries/cadContasBancarias.h"
#include "registries/cadContasCaixa.h"
#include "movements/movChequesContasBancarias.h"
#include "movements/movConciliacao.h"
#include "movements/movPagamentos.h"

void RegistrarJanelas()
{
    // ---- núcleo ----
    Janelas::Registrar<TcadConfiguracao>(QStringLiteral("TcadConfiguracao"));

    // ---- cadastros ----
    Janelas::Registrar<TcadContasBancarias>(QStringLiteral("TcadContasBancarias"));
    Janelas::Registrar<TcadContasCaixa>(QStringLiteral("TcadContasCaixa"));
    Janelas::Registrar<TcadPlanoContas>(QStringLiteral("TcadPlanoContas"));

    // ---- movimentos ----
    Janelas::Registrar<TmovCaixaContasCaixa>(QStringLiteral("TmovCaixaContasCaixa"));
    Janelas::Registrar<TmovChequesContasBancarias>(QStringLiteral("TmovChequesContasBancarias"));
    Janelas::Registrar<TmovConciliacao>(QStringLiteral("TmovConciliacao"));
    Janelas::Registrar<TmovPagamentos>(QStringLiteral("TmovPagamentos"));

    // ---- cobrança e integração ----

    // ---- relatórios ----
}
