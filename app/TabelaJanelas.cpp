// A tabela das janelas de trabalho que a janela principal abre pelo nome da
// classe.  Uma janela nova entra aqui com uma linha: a que a cria como o menu
// principal a abre e, quando não basta mostrá-la modal, a que a exibe.
//
// Este arquivo não faz parte de orvanel_core: é compilado em orvanel_janelas,
// que enxerga todas as pastas de janelas (cadastros, movimentos, cobrança,
// relatórios).
#include "Janelas.h"
#include "cadConfiguracao.h"
#include "registries/cadAlineas.h"
#include "registries/cadAtividades.h"
#include "registries/cadFinanciamentos.h"
#include "registries/cadFormasPagamento.h"
#include "registries/cadMensagens.h"
#include "registries/cadPerfisClientes.h"
#include "registries/cadPerfisFornecedores.h"
#include "registries/cadPrazosPagamento.h"
#include "registries/cadPrazosRecebimento.h"
#include "registries/cadSegmentos.h"
#include "registries/cadTiposDocumentos.h"
#include "registries/cadTiposPagamento.h"
#include "registries/cadTiposRecebimento.h"
#include "registries/cadFormasRecebimento.h"
#include "registries/cadIndices.h"
#include "registries/cadCentrosCusto.h"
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
    Janelas::Registrar<TcadCentrosCusto>(QStringLiteral("TcadCentrosCusto"));
    Janelas::Registrar<TcadFormasRecebimento>(QStringLiteral("TcadFormasRecebimento"));
    Janelas::Registrar<TcadIndices>(QStringLiteral("TcadIndices"));
    Janelas::Registrar<TcadAlineas>(QStringLiteral("TcadAlineas"));
    Janelas::Registrar<TcadAtividades>(QStringLiteral("TcadAtividades"));
    Janelas::Registrar<TcadFinanciamentos>(QStringLiteral("TcadFinanciamentos"));
    Janelas::Registrar<TcadFormasPagamento>(QStringLiteral("TcadFormasPagamento"));
    Janelas::Registrar<TcadMensagens>(QStringLiteral("TcadMensagens"));
    Janelas::Registrar<TcadPerfisClientes>(QStringLiteral("TcadPerfisClientes"));
    Janelas::Registrar<TcadPerfisFornecedores>(QStringLiteral("TcadPerfisFornecedores"));
    Janelas::Registrar<TcadPrazosPagamento>(QStringLiteral("TcadPrazosPagamento"));
    Janelas::Registrar<TcadPrazosRecebimento>(QStringLiteral("TcadPrazosRecebimento"));
    Janelas::Registrar<TcadSegmentos>(QStringLiteral("TcadSegmentos"));
    Janelas::Registrar<TcadTiposDocumentos>(QStringLiteral("TcadTiposDocumentos"));
    Janelas::Registrar<TcadTiposPagamento>(QStringLiteral("TcadTiposPagamento"));
    Janelas::Registrar<TcadTiposRecebimento>(QStringLiteral("TcadTiposRecebimento"));

    // ---- movimentos ----
    Janelas::Registrar<TmovCaixaContasCaixa>(QStringLiteral("TmovCaixaContasCaixa"));
    Janelas::Registrar<TmovChequesContasBancarias>(QStringLiteral("TmovChequesContasBancarias"));
    Janelas::Registrar<TmovConciliacao>(QStringLiteral("TmovConciliacao"));
    Janelas::Registrar<TmovPagamentos>(QStringLiteral("TmovPagamentos"));

    // ---- cobrança e integração ----

    // ---- relatórios ----
}
