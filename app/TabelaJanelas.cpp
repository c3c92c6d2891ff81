// A tabela das janelas de trabalho que a janela principal abre pelo nome da
// classe.  Uma janela nova entra aqui com uma linha: a que a cria como o menu
// principal a abre e, quando não basta mostrá-la modal, a que a exibe.
//
// Este arquivo não faz parte de orvanel_core: é compilado em orvanel_janelas,
// que enxerga todas as pastas de janelas (cadastros, movimentos, cobrança,
// relatórios).
#include "Janelas.h"
#include "billing/frmCobrancaRetorno.h"
#include "cadConfiguracao.h"
#include "registries/cadClientes.h"
#include "movements/movCaixaContasCaixa.h"
#include "registries/cadContasBancarias.h"
#include "registries/cadContasCaixa.h"
#include "movements/movChequesContasBancarias.h"
#include "movements/movConciliacao.h"
#include "billing/frmCobrancaImpressao.h"
#include "reports/relAnaliseFinanceira.h"
#include "reports/relDemonstrativoResultados.h"
#include "reports/relFluxoCaixa.h"
#include "reports/relMovimentoDiario.h"

void RegistrarJanelas()
{
    // ---- núcleo ----
    Janelas::Registrar<TcadConfiguracao>(QStringLiteral("TcadConfiguracao"));

    // ---- cadastros ----
    Janelas::Registrar<TcadContasBancarias>(QStringLiteral("TcadContasBancarias"));
    Janelas::Registrar<TcadContasCaixa>(QStringLiteral("TcadContasCaixa"));
    Janelas::Registrar<TcadClientes>(QStringLiteral("TcadClientes"));

    // ---- movimentos ----
    Janelas::Registrar<TmovCaixaContasCaixa>(QStringLiteral("TmovCaixaContasCaixa"));
    Janelas::Registrar<TmovChequesContasBancarias>(QStringLiteral("TmovChequesContasBancarias"));
    Janelas::Registrar<TmovConciliacao>(QStringLiteral("TmovConciliacao"));

    // ---- cobrança e integração ----
    // pelo menu, a seleção feita na janela, para documentos de cobrança
    Janelas::Registrar(
        QStringLiteral("TfrmCobrancaImpressao"), [](QWidget *dono) -> QDialog * { return new TfrmCobrancaImpressao(dono); },
        [](QDialog *janela) {
            auto *frm = static_cast<TfrmCobrancaImpressao *>(janela);
            frm->TipoSelecao = QStringLiteral("S");
            frm->TipoDocumento = QStringLiteral("C");
            frm->exec();
        });
    Janelas::Registrar<TfrmCobrancaRetorno>(QStringLiteral("TfrmCobrancaRetorno"));

    // ---- relatórios ----
    Janelas::Registrar<TrelFluxoCaixa>(QStringLiteral("TrelFluxoCaixa"));
    Janelas::Registrar<TrelMovimentoDiario>(QStringLiteral("TrelMovimentoDiario"));
    Janelas::Registrar<TrelAnaliseFinanceira>(QStringLiteral("TrelAnaliseFinanceira"));
    Janelas::Registrar<TrelDemonstrativoResultados>(QStringLiteral("TrelDemonstrativoResultados"));
}
