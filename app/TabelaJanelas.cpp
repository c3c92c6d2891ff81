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
#include "registries/cadClientesRegistro.h"
#include "registries/frmExportarClientes.h"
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
#include "registries/cadFornecedores.h"
#include "movements/movCaixa.h"
#include "movements/movCaixaContasCaixa.h"
#include "movements/movCaixaPagamentos.h"
#include "movements/movCaixaRecebimentos.h"
#include "movements/movCaixaTransferencias.h"
#include "movements/movBancarioTransferencias.h"
#include "registries/cadContasBancarias.h"
#include "registries/cadContasCaixa.h"
#include "movements/movChequesContasBancarias.h"
#include "movements/movConciliacao.h"
#include "billing/frmCobrancaImpressao.h"
#include "movements/movRecebimentos.h"
#include "billing/frmCobrancaRemessa.h"
#include "reports/relAnaliseFinanceira.h"
#include "reports/relDemonstrativoResultados.h"
#include "reports/relFluxoCaixa.h"
#include "reports/relMovimentoDiario.h"
#include "reports/relCheques.h"
#include "reports/relCobranca.h"
#include "reports/relPagamentos.h"
#include "reports/relRecebimentos.h"
#include "reports/relRecebimentosCheques.h"
#include "reports/relTransferencias.h"
#include "billing/frmCobrancaRejeitados.h"
#include "billing/frmCobrancaIntegridade.h"
#include "movements/movPagamentos.h"
#include "movements/cadAssinantesBaixa.h"
#include "dtmOrvanel.h"
#include "billing/frmAlterdataWContExportar.h"
#include "billing/frmImportarCobranca.h"
#include "reports/relPrestacaoContas.h"
#include "movements/movConferenciaPagamentos.h"
#include "movements/movConferenciaRecebimentos.h"
#include "movements/movLiberacaoPagamentos.h"
#include "movements/movPlanejamentoPagamentos.h"
#include "movements/movContratosClientes.h"
#include "movements/movLancamentoRecebimentos.h"
#include "movements/movBaixaManual.h"
#include "movements/movRecebimentosBaixa.h"
#include "movements/movPagamentosCustos.h"
#include "movements/movPagamentosCheques.h"
#include "movements/movCheques.h"
#include "movements/movChequesPagamentos.h"
#include "movements/movBancario.h"
#include "movements/movBancarioPagamentos.h"
#include "billing/frmCobrancaFaturamento.h"
#include "billing/movCobranca.h"
#include "billing/movEnviarRectoEmail.h"

void RegistrarJanelas()
{
    // ---- núcleo ----
    Janelas::Registrar<TcadConfiguracao>(QStringLiteral("TcadConfiguracao"));

    // ---- cadastros ----
    Janelas::Registrar<TcadContasBancarias>(QStringLiteral("TcadContasBancarias"));
    Janelas::Registrar<TcadContasCaixa>(QStringLiteral("TcadContasCaixa"));
    Janelas::Registrar<TcadClientes>(QStringLiteral("TcadClientes"));
    Janelas::Registrar<TcadClientesRegistro>(QStringLiteral("TcadClientesRegistro"));
    Janelas::Registrar<TfrmExportarClientes>(QStringLiteral("TfrmExportarClientes"));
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
    Janelas::Registrar<TcadFornecedores>(QStringLiteral("TcadFornecedores"));

    // ---- movimentos ----
    Janelas::Registrar<TmovCaixaContasCaixa>(QStringLiteral("TmovCaixaContasCaixa"));
    Janelas::Registrar<TmovCaixa>(QStringLiteral("TmovCaixa"));
    Janelas::Registrar<TmovCaixaRecebimentos>(QStringLiteral("TmovCaixaRecebimentos"));
    Janelas::Registrar<TmovCaixaPagamentos>(QStringLiteral("TmovCaixaPagamentos"));
    Janelas::Registrar<TmovCaixaTransferencias>(QStringLiteral("TmovCaixaTransferencias"));
    Janelas::Registrar<TmovBancarioTransferencias>(QStringLiteral("TmovBancarioTransferencias"));
    Janelas::Registrar<TmovChequesContasBancarias>(QStringLiteral("TmovChequesContasBancarias"));
    Janelas::Registrar<TmovRecebimentos>(QStringLiteral("TmovRecebimentos"));
    Janelas::Registrar<TmovConciliacao>(QStringLiteral("TmovConciliacao"));
    Janelas::Registrar<TmovPagamentos>(QStringLiteral("TmovPagamentos"));
    // the subscriber cashier has no menu item: the collection desk opens it
    // over the receivable it holds in edit (the agreement's down payment)
    Janelas::Registrar(QStringLiteral("TcadAssinantesBaixa"), [](QWidget *dono) -> QDialog * {
        const int id = dtmOrvanel->tblRecebimentos.fieldByName(QStringLiteral("ID_RECEBIMENTO")).asInteger();
        return new TcadAssinantesBaixa(id, dono);
    });
    Janelas::Registrar<TmovConferenciaPagamentos>(QStringLiteral("TmovConferenciaPagamentos"));
    Janelas::Registrar<TmovConferenciaRecebimentos>(QStringLiteral("TmovConferenciaRecebimentos"));
    Janelas::Registrar<TmovLiberacaoPagamentos>(QStringLiteral("TmovLiberacaoPagamentos"));
    Janelas::Registrar<TmovPlanejamentoPagamentos>(QStringLiteral("TmovPlanejamentoPagamentos"));
    Janelas::Registrar<TmovContratosClientes>(QStringLiteral("TmovContratosClientes"));
    Janelas::Registrar<TmovLancamentoRecebimentos>(QStringLiteral("TmovLancamentoRecebimentos"));
    Janelas::Registrar<TmovBaixaManual>(QStringLiteral("TmovBaixaManual"));
    Janelas::Registrar<TmovRecebimentosBaixa>(QStringLiteral("TmovRecebimentosBaixa"));
    Janelas::Registrar<TmovPagamentosCustos>(QStringLiteral("TmovPagamentosCustos"));
    Janelas::Registrar<TmovPagamentosCheques>(QStringLiteral("TmovPagamentosCheques"));
    Janelas::Registrar<TmovCheques>(QStringLiteral("TmovCheques"));
    Janelas::Registrar<TmovChequesPagamentos>(QStringLiteral("TmovChequesPagamentos"));
    Janelas::Registrar<TmovBancario>(QStringLiteral("TmovBancario"));
    Janelas::Registrar<TmovBancarioPagamentos>(QStringLiteral("TmovBancarioPagamentos"));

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
    Janelas::Registrar<TfrmCobrancaRemessa>(QStringLiteral("TfrmCobrancaRemessa"));
    Janelas::Registrar<TfrmCobrancaRejeitados>(QStringLiteral("TfrmCobrancaRejeitados"));
    Janelas::Registrar<TfrmCobrancaIntegridade>(QStringLiteral("TfrmCobrancaIntegridade"));
    Janelas::Registrar<TfrmAlterdataWContExportar>(QStringLiteral("TfrmAlterdataWContExportar"));
    Janelas::Registrar<TfrmImportarCobranca>(QStringLiteral("TfrmImportarCobranca"));
    Janelas::Registrar<TfrmCobrancaFaturamento>(QStringLiteral("TfrmCobrancaFaturamento"));
    Janelas::Registrar<TmovCobranca>(QStringLiteral("TmovCobranca"));
    Janelas::Registrar<TmovEnviarRectoEmail>(QStringLiteral("TmovEnviarRectoEmail"));

    // ---- relatórios ----
    Janelas::Registrar<TrelFluxoCaixa>(QStringLiteral("TrelFluxoCaixa"));
    Janelas::Registrar<TrelMovimentoDiario>(QStringLiteral("TrelMovimentoDiario"));
    Janelas::Registrar<TrelAnaliseFinanceira>(QStringLiteral("TrelAnaliseFinanceira"));
    Janelas::Registrar<TrelDemonstrativoResultados>(QStringLiteral("TrelDemonstrativoResultados"));
    // a window that is never shown: it asks for the file and previews the list
    Janelas::Registrar(
        QStringLiteral("TrelPrestacaoContas"), [](QWidget *dono) -> QDialog * { return new TrelPrestacaoContas(dono); },
        [](QDialog *janela) { static_cast<TrelPrestacaoContas *>(janela)->CarregarPrestacaoContas(); });
    Janelas::Registrar<TrelRecebimentos>(QStringLiteral("TrelRecebimentos"));
    Janelas::Registrar<TrelPagamentos>(QStringLiteral("TrelPagamentos"));
    Janelas::Registrar<TrelCheques>(QStringLiteral("TrelCheques"));
    Janelas::Registrar<TrelRecebimentosCheques>(QStringLiteral("TrelRecebimentosCheques"));
    Janelas::Registrar<TrelTransferencias>(QStringLiteral("TrelTransferencias"));
    Janelas::Registrar<TrelCobranca>(QStringLiteral("TrelCobranca"));
}
