#include "MenuPrincipal.h"

namespace MenuPrincipal {

namespace {
using A = Abertura;
}

const QList<Menu> &Menus()
{
    static const QList<Menu> menus{
        {"mnuCadastro", "Cadastro", "ORV.01", true, {
            {"mnuPlanoContas", "&Plano de Contas", "ORV.01.01", true, "TcadPlanoContas", A::Propria},
            {"mnuCentrosCusto", "&Centros de Custo", "ORV.01.02", true, "TcadCentrosCusto", A::Janela},
            {"mnuContasCaixa", "Contas de Caixa", "ORV.01.03", true, "TcadContasCaixa", A::Janela},
            {"mnuContasBancarias", "Contas &Bancárias", "ORV.01.04", true, "TcadContasBancarias", A::Janela},
            {"mnuClientes", "Clientes", "ORV.01.05", true, "TcadClientes", A::Janela, true},
            {"mnuFornecedores", "&Fornecedores", "ORV.01.06", true, "TcadFornecedores", A::Janela},
            {"mnuFormasRecebimento", "Formas de Recebimento", "ORV.01.11", true, "TcadFormasRecebimento", A::Janela, true},
            {"mnuPrazosRecebimento", "Prazos de Recebimento", "ORV.01.13", true, "TcadPrazosRecebimento", A::Janela},
            {"mnuTiposRecebimento", "Tipos de Recebimento", "ORV.01.12", true, "TcadTiposRecebimento", A::Janela},
            {"mnuFormasPagamento", "Formas de Pagamento", "ORV.01.08", true, "TcadFormasPagamento", A::Janela, true},
            {"mnuPrazosPagamento", "Prazos de Pagamento", "ORV.01.10", true, "TcadPrazosPagamento", A::Janela},
            {"mnuTiposPagamento", "Tipos de Pagamento", "ORV.01.09", true, "TcadTiposPagamento", A::Janela},
            {"mnuIndices", "Índices de Reajuste", "", true, "TcadIndices", A::Janela, true},
            {"mnuFinanciamentos", "Índices de Financiamento", "", false, "TcadFinanciamentos", A::Janela},
            {"mnuAlineas", "Alíneas Bancárias", "", false, "TcadAlineas", A::Janela},
            {"mnuTiposDocumentos", "Tipos de Documentos", "ORV.01.14", true, "TcadTiposDocumentos", A::Janela},
            {"mnuMensagens", "&Mensagens de Cobrança", "ORV.01.16", true, "TcadMensagens", A::Janela},
            {"mnuConfiguracao", "Configuração", "ORV.01.70", true, "TcadConfiguracao", A::Janela, true},
            {"mnuLogoff", "Efetuar Logoff", "", true, "", A::Propria, true},
            {"mnuSair", "&Sair", "", true, "", A::Propria},
        }},
        {"mnuMovimento", "&Movimento", "ORV.02", true, {
            {"mnuContratosClientes", "Contratos com Clientes", "ORV.02.01", false, "TmovContratosClientes", A::Janela},
            {"mnuContratosFornecedores", "Contratos com Fornecedores", "", false, "", A::Nenhuma},
            {"mnuOrcamentoAnual", "Orçamento Anual", "", false, "", A::Nenhuma},
            {"mnuRecebimentos", "&Recebimentos", "ORV.02.21", true, "TmovRecebimentos", A::Janela, true},
            {"mnuPagamentos", "&Pagamentos", "ORV.02.20", true, "TmovPagamentos", A::Janela},
            {"mnuConferenciaRecebimentos", "Conferência de Recebimentos", "ORV.02.08", true, "TmovConferenciaRecebimentos",
             A::Mostrar, true},
            {"mnuConferenciaPagamentos", "Conferência de Pagamentos", "ORV.02.07", true, "TmovConferenciaPagamentos", A::Mostrar},
            {"mnuLiberacaoPagamentos", "Liberação de Pagamentos", "ORV.02.09", true, "TmovLiberacaoPagamentos", A::Mostrar},
            {"mnuPlanejamentoPagamentos", "Planejamento de Pagamentos", "", false, "TmovPlanejamentoPagamentos", A::Mostrar},
            {"mnuCaixa", "Movimento de Caixa", "ORV.01.30", true, "TmovCaixa", A::Propria, true},
            {"mnuBancario", "Movimento Bancário", "ORV.01.31", true, "TmovBancario", A::Propria},
            {"mnuConciliacao", "Conciliação Bancária", "", true, "TmovConciliacao", A::Propria},
            {"mnuCheques", "Emissão de Cheques", "ORV.01.40", true, "TmovCheques", A::Propria},
            {"mnuLancamentoRecebimentos", "Lançamento de Recebimentos", "", true, "TmovLancamentoRecebimentos", A::Janela, true},
            {"mnuBaixaManual", "Baixa de Recebimentos por Documento", "ORV.01.51", false, "TmovBaixaManual", A::Janela},
            {"mnuRecebimentosBaixa", "Baixa de Recebimentos Manual", "", false, "TmovRecebimentosBaixa", A::Janela},
        }},
        {"mnuCobranca", "Cobrança", "", true, {
            {"mnuCobrancaImpressao", "Impressão de Boletos", "ORV.01.50", true, "TfrmCobrancaImpressao", A::Propria},
            {"mnuCobrancaRetorno", "Leitura de Arquivo de Retorno", "ORV.01.52", true, "TfrmCobrancaRetorno", A::Janela},
            {"mnuCobrancaRemessa", "Geração do Arquivo de Remessa", "", true, "TfrmCobrancaRemessa", A::Janela},
            {"mnuCobrancaRejeitados", "Remanejar Títulos Rejeitados", "", true, "TfrmCobrancaRejeitados", A::Janela},
            {"mnuCobrancaIntegridade", "Verificar Integridade dos Sacados", "", false, "TfrmCobrancaIntegridade", A::Propria},
            {"mnuCobrancaFaturamento", "Faturamento", "", true, "TfrmCobrancaFaturamento", A::Janela, true},
            {"mnuCobrancaInternet", "Integrar Cobrança com Internet", "", false, "", A::Nenhuma},
            {"mnuDispararEmails", "Disparar Emails Cobrança", "", true, "", A::Nenhuma},
            {"mnuEnviarBoletos", "Enviar Boletos por Email", "", true, "TmovEnviarRectoEmail", A::Janela},
            {"mnuRelatorioCobranca", "Relatório de Cobrança", "", true, "TrelCobranca", A::Janela, true},
            {"mnuCobrancaTelefonica", "Cobrança Telefônica", "", true, "TmovCobranca", A::Propria},
        }},
        {"mnuRelatorios", "Relatórios", "ORV.05", true, {
            {"mnuRelRecebimentos", "&Recebimentos", "ORV.05.02", true, "TrelRecebimentos", A::Janela},
            {"mnuRelPagamentos", "Pa&gamentos", "ORV.05.01", true, "TrelPagamentos", A::Janela},
            {"mnuRelTransferencias", "Transferências", "", true, "TrelTransferencias", A::Janela},
            {"mnuRelRecebimentosCheques", "Recebimentos em Cheques", "", true, "TrelRecebimentosCheques", A::Janela},
            {"mnuRelCheques", "Emissão de C&heques", "ORV.05.03", true, "TrelCheques", A::Janela},
            {"mnuRelMovimentoDiario", "Movimento Diário", "ORV.05.10", true, "TrelMovimentoDiario", A::Janela, true},
            {"mnuRelAnaliseFinanceira", "Análise Financeira", "", true, "TrelAnaliseFinanceira", A::Janela},
            {"mnuRelFluxoCaixa", "Fluxo de Caixa", "ORV.05.20", true, "TrelFluxoCaixa", A::Janela},
            {"mnuRelDemonstrativo", "Demonstrativo de Resultados", "ORV.05.11", true, "TrelDemonstrativoResultados", A::Propria},
            {"mnuRelPrestacaoContas", "Prestação de Contas", "", true, "TrelPrestacaoContas", A::Propria},
        }},
        {"mnuFerramentas", "Ferramentas", "", false, {
            {"mnuConciliarRecebimentos", "Conciliar Recebimentos Baixados", "", true, "", A::Propria},
        }},
        {"mnuIntegracao", "Integração", "", true, {
            {"mnuAlterdata", "Exportar para Alterdata", "", true, "TfrmAlterdataWContExportar", A::Janela},
            {"mnuImportarCobranca", "Importar de Cobrança", "", true, "TfrmImportarCobranca", A::Mostrar},
        }},
        {"mnuAjuda", "Ajuda", "", true, {
            {"mnuSuporteRemoto", "Suporte Remoto", "", true, "", A::Propria},
            {"mnuSobre", "Sobre", "", true, "", A::Propria},
        }},
    };
    return menus;
}

namespace {
// O primeiro item que abre a janela, e o seu menu.
bool Achar(const QString &classe, const Menu **menu, const Item **item)
{
    for (const Menu &m : Menus())
        for (const Item &i : m.itens)
            if (*i.classe && classe == QLatin1String(i.classe)) {
                *menu = &m;
                *item = &i;
                return true;
            }
    return false;
}
}

QString CodigoDaJanela(const QString &classe)
{
    const Menu *m = nullptr;
    const Item *i = nullptr;
    return Achar(classe, &m, &i) ? QString::fromLatin1(i->codigo) : QString();
}

QStringList CadeiaDaJanela(const QString &classe)
{
    const Menu *m = nullptr;
    const Item *i = nullptr;
    QStringList cadeia;
    if (!Achar(classe, &m, &i)) return cadeia;
    for (const char *codigo : {m->codigo, i->codigo})
        if (*codigo) cadeia << QString::fromLatin1(codigo);
    return cadeia;
}

}
