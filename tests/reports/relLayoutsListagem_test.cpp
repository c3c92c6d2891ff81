// The built-in layouts of the listing reports survive being kept in the
// database: written to XML and read back they are the same layouts.
#include "relCheques.h"
#include "relCobrancaLayouts.h"
#include "relPagamentosLayouts.h"
#include "relRecebimentos.h"
#include "relRecebimentosCheques.h"
#include "relTransferencias.h"
#include <gtest/gtest.h>

TEST(LayoutsListagem, BuiltInLayoutsRoundTripThroughTheirXml)
{
    const Report layouts[] = {
        LayoutsRecebimentos::RelatorioRecebimentos(),       LayoutsRecebimentos::RelatorioRecebimentosAberto(),
        LayoutsRecebimentos::RelatorioRecebimentosAtraso(), LayoutsRecebimentos::RelatorioRecebimentosRealizados(),
        LayoutsRecebimentos::RelatorioRecebimentosReceita(), LayoutsPagamentos::RelatorioPagamentosAberto(),
        LayoutsPagamentos::RelatorioPagamentosAbertoPeriodo(), LayoutsPagamentos::RelatorioPagamentosAtraso(),
        LayoutsPagamentos::RelatorioPagamentosRealizados(), LayoutsPagamentos::RelatorioPagamentosDespesa(),
        LayoutsPagamentos::RelatorioPagamentosJuros(),      LayoutsCheques::RelatorioCheques(),
        LayoutsCheques::RelatorioRecebimentosCheques(),     LayoutsTransferencias::RelatorioTransferencias(),
        LayoutsCobranca::MaioresDevedores(),                LayoutsCobranca::RelacaoPorCliente(),
        LayoutsCobranca::TotalPorCliente(),                 LayoutsCobranca::TotalPorBairro(),
        LayoutsCobranca::TotalPorCidade(),                  LayoutsCobranca::TotalPorRegiao(),
        LayoutsCobranca::CartaCobranca(),                   LayoutsCobranca::CartaAvisoFinal(),
        LayoutsCobranca::CartaSPC(),                        LayoutsCobranca::ProtocoloEntrega(),
    };
    QStringList nomes;
    for (const Report &r : layouts) {
        QString erro;
        const std::optional<Report> lido = Report::fromXml(r.toXml(), &erro);
        ASSERT_TRUE(lido.has_value()) << r.name.toStdString() << ": " << erro.toStdString();
        EXPECT_TRUE(*lido == r) << r.name.toStdString();
        nomes << r.name;
    }
    // every layout is kept under a name of its own
    nomes.removeDuplicates();
    EXPECT_EQ(nomes.size(), int(std::size(layouts)));
}
