// The retail data module's further catalogue details and code tables, the
// views of the documents a sale, an order or a purchase is linked to, the
// other selling documents, and the point-of-sale audit log.
#include "CriptografiaArquivo.h"
#include "ModulosEdicaoTeste.h"
#include "Relogio.h"
#include "SistemaTeste.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmPelmora.h"
#include "dtmVistane.h"
#include "support/TestDatabase.h"
#include "ui/Dialogs.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Fixed clock. Its time 08:30:15 appears in the log lines and in the DT_ATUALIZACAO stamps.
const QDateTime AgoraDocumentos(QDate(2024, 5, 10), QTime(8, 30, 15));
// Turns a UTF-8 literal, accents included, into a QString.
QString s(const char *t) { return QString::fromUtf8(t); }
}

class PelmoraDocumentosTest : public PelmoraEdicaoTeste {
protected:
    // User 4 is what ID_USUARIO stamps are checked against throughout these tests.
    PelmoraDocumentosTest() : PelmoraEdicaoTeste(AgoraDocumentos, 4) {}
};

TEST_F(PelmoraDocumentosTest, ProductDetailsSaveAnInsertingProductAndTakeTheirKeys)
{
    const struct {
        DataSet *ds;
        const char *chave; // null: keyed by product and supplier
    } casos[] = {
        {&p->tblProdutosFotos, "ID_FOTO"},       {&p->tblProdutosLotes, "ID_LOTE"},
        {&p->tblProdutosComponentes, "ID_COMPONENTE"}, {&p->tblProdutosPrecos, "ID_PRECO"},
        {&p->tblProdutosAplicacoes, "ID_ITEM"},  {&p->tblProdutosEan, "ID_EAN"},
        {&p->tblProdutosFornecedores, nullptr},
    };
    exec("INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME) VALUES (5, 'Fornecedor')");
    DataSet &prod = p->tblProdutos;
    ASSERT_TRUE(prod.open());
    int produtos = 0;
    // Each case appends a fresh product, so the saved products count up: the third case expects
    // code "00003".
    for (const auto &k : casos) {
        DataSet &d = *k.ds;
        ASSERT_TRUE(d.open()) << d.objectName().toStdString();
        ASSERT_TRUE(prod.append());
        ++produtos;
        ASSERT_TRUE(d.append()) << d.objectName().toStdString();
        // the product was saved and drew its code; the detail follows it
        EXPECT_EQ(prod.state(), DataSetState::Edit);
        // The expected code is the running count padded with zeros to five digits, so 1 gives
        // "00001".
        EXPECT_EQ(prod["CD_PRODUTO"].asString(), QStringLiteral("%1").arg(produtos, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(d["ID_PRODUTO"].value(), prod["ID_PRODUTO"].value()) << d.objectName().toStdString();
        if (k.chave) {
            // Each keyed detail starts its own key at 1.
            EXPECT_EQ(d[k.chave].asInteger(), 1) << d.objectName().toStdString();
        }
        else d["ID_FORNECEDOR"].setAsInteger(5);
        ASSERT_TRUE(d.post()) << d.objectName().toStdString();
        // Post stamps the fixture's user 4 on the detail.
        EXPECT_EQ(d["ID_USUARIO"].asInteger(), 4);
        ASSERT_TRUE(prod.post());
        ASSERT_TRUE(d.refresh());
        EXPECT_EQ(d.recordCount(), 1) << d.objectName().toStdString();
    }
    // One product was saved per case.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLM_PRODUTOS").toInt(), produtos);
}

TEST_F(PelmoraDocumentosTest, SerialNumbersBelongToTheCurrentLot)
{
    DataSet &prod = p->tblProdutos;
    DataSet &lotes = p->tblProdutosLotes;
    DataSet &series = p->tblProdutosSeries;
    for (DataSet *d : {&prod, &lotes, &series}) ASSERT_TRUE(d->open());
    ASSERT_TRUE(prod.append());
    ASSERT_TRUE(prod.post());
    for (const char *lote : {"L1", "L2"}) {
        ASSERT_TRUE(lotes.append());
        lotes["CD_LOTE"].setAsString(s(lote));
        ASSERT_TRUE(lotes.post());
    }
    // The series list follows the current lot. It takes ID_LOTE from the lot and ID_PRODUTO from
    // the product.
    ASSERT_TRUE(lotes.locate("CD_LOTE", s("L1")));
    ASSERT_TRUE(series.append());
    EXPECT_EQ(series["ID_LOTE"].value(), lotes["ID_LOTE"].value());
    EXPECT_EQ(series["ID_PRODUTO"].value(), prod["ID_PRODUTO"].value());
    series["CD_SERIE"].setAsString(s("S-100"));
    ASSERT_TRUE(series.post());
    // the other lot shows none of them
    ASSERT_TRUE(lotes.locate("CD_LOTE", s("L2")));
    // Moving to L2 empties the series list, and returning to L1 shows its one serial again.
    EXPECT_EQ(series.recordCount(), 0);
    ASSERT_TRUE(lotes.locate("CD_LOTE", s("L1")));
    EXPECT_EQ(series.recordCount(), 1);
}

TEST_F(PelmoraDocumentosTest, CodeTablesTakeKeysAndStampsAndDetailsSaveTheirMaster)
{
    const struct {
        DataSet *ds;
        const char *chave;
    } codigos[] = {
        {&p->tblAcabamentos, "ID_ACABAMENTO"}, {&p->tblTamanhos, "ID_TAMANHO"},   {&p->tblAliquotas, "ID_ALIQUOTA"},
        {&p->tblIcms, "ID_ICMS"},              {&p->tblComissoes, "ID_COMISSAO"}, {&p->tblMotoristas, "ID_MOTORISTA"},
        {&p->tblTransportadoras, "ID_TRANSPORTADORA"},
    };
    for (const auto &k : codigos) {
        DataSet &d = *k.ds;
        ASSERT_TRUE(d.open()) << d.objectName().toStdString();
        // Two rows per table show the keys counting 1 and then 2.
        for (int n = 1; n <= 2; ++n) {
            ASSERT_TRUE(d.append());
            EXPECT_EQ(d[k.chave].asInteger(), n) << d.objectName().toStdString();
            ASSERT_TRUE(d.post());
        }
        // After each post the row carries user 4 and the clock's exact instant in DT_ATUALIZACAO.
        EXPECT_EQ(d["ID_USUARIO"].asInteger(), 4);
        EXPECT_EQ(d["DT_ATUALIZACAO"].asDateTime(), AgoraDocumentos) << d.objectName().toStdString();
    }

    // a fiscal code added to a rate still being inserted saves the rate
    DataSet &al = p->tblAliquotas;
    DataSet &cfop = p->tblAliquotasCfop;
    ASSERT_TRUE(cfop.open());
    ASSERT_TRUE(al.append());
    ASSERT_TRUE(cfop.append());
    EXPECT_EQ(al.state(), DataSetState::Edit);
    // The two rates saved in the loop plus the one this append saved make 3.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLM_ALIQUOTAS").toInt(), 3);
    EXPECT_EQ(cfop["ID_ALIQUOTA"].value(), al["ID_ALIQUOTA"].value());
    ASSERT_TRUE(cfop.post());

    // a finish added while a product is being inserted saves the product
    DataSet &prod = p->tblProdutos;
    ASSERT_TRUE(prod.open());
    ASSERT_TRUE(prod.append());
    ASSERT_TRUE(p->tblAcabamentos.append());
    // This test's first product draws "00001" when the finish's append saves it.
    EXPECT_EQ(prod["CD_PRODUTO"].asString(), QStringLiteral("00001"));
    ASSERT_TRUE(p->tblAcabamentos.post());

    // a carrier's contacts follow the carrier
    DataSet &tr = p->tblTransportadoras;
    DataSet &ct = p->tblTransportadorasContatos;
    ASSERT_TRUE(ct.open());
    // The carrier list stands on its first row. The contact takes that carrier's key and starts
    // its own ID_CONTATO at 1.
    ASSERT_TRUE(tr.first());
    ASSERT_TRUE(ct.append());
    EXPECT_EQ(ct["ID_CONTATO"].asInteger(), 1);
    EXPECT_EQ(ct["ID_TRANSPORTADORA"].value(), tr["ID_TRANSPORTADORA"].value());
    ASSERT_TRUE(ct.post());
    ASSERT_TRUE(tr.next());
    // The second carrier shows none of the first one's contacts.
    EXPECT_EQ(ct.recordCount(), 0);
}

TEST_F(PelmoraDocumentosTest, ProductListAndStockLevelQuantities)
{
    exec("INSERT INTO PLM_PRODUTOS (ID_PRODUTO, CD_PRODUTO, TX_DESCRICAO, TX_UNIDADE, VL_COMPRA, TX_NORMA_TECNICA) "
         "VALUES (1, '00009', 'Parafuso', 'UN', 1.5, 'NBR 8800')");
    exec("INSERT INTO PLM_PRODUTOS_ESTOQUES (ID_ITEM, ID_PRODUTO, ID_ESTOQUE, NR_MINIMO) VALUES (1, 1, 2, 10)");
    DataSet &l = p->tblListagemProdutos;
    ASSERT_TRUE(l.open());
    // The listing has one row per product, even though a stock row exists.
    ASSERT_EQ(l.recordCount(), 1);
    EXPECT_EQ(l["CD_PRODUTO"].asString(), QStringLiteral("00009"));
    EXPECT_EQ(l["TX_UNIDADE"].asString(), QStringLiteral("UN"));
    EXPECT_DOUBLE_EQ(l["VL_COMPRA"].asFloat(), 1.5);
    EXPECT_EQ(l["TX_NORMA_TECNICA"].asString(), QStringLiteral("NBR 8800"));
    EXPECT_TRUE(l.isReadOnly());

    ASSERT_TRUE(p->tblProdutos.open());
    ASSERT_TRUE(p->tblProdutosEstoques.open());
    ASSERT_EQ(p->tblProdutosEstoques.recordCount(), 1);
    // With no movements recorded, the stock quantities come back null rather than zero.
    for (const char *campo : {"NR_ATUAL", "NR_RESERVADO", "NR_COMPRADO"})
        EXPECT_TRUE(p->tblProdutosEstoques[campo].isNull()) << campo;
}

TEST_F(PelmoraDocumentosTest, APurchaseListsTheDistinctOrdersOfItsItems)
{
    exec("INSERT INTO PLM_ORDENSCOMPRA (ID_ORDEMCOMPRA, CD_ORDEMCOMPRA, DT_ORDEMCOMPRA, TP_SITUACAO) VALUES "
         "(1, '00001', '2024-05-01', 'T')");
    exec("INSERT INTO PLM_ORDENSCOMPRA (ID_ORDEMCOMPRA, CD_ORDEMCOMPRA, DT_ORDEMCOMPRA, TP_SITUACAO) VALUES "
         "(2, '00002', '2024-05-02', 'P')");
    exec("INSERT INTO PLM_ORDENSCOMPRA (ID_ORDEMCOMPRA, CD_ORDEMCOMPRA, DT_ORDEMCOMPRA, TP_SITUACAO) VALUES "
         "(3, '00003', '2024-05-03', 'A')");
    exec("INSERT INTO PLM_COMPRAS (ID_COMPRA, DT_COMPRA) VALUES (1, '2024-05-05')");
    exec("INSERT INTO PLM_COMPRAS (ID_COMPRA, DT_COMPRA) VALUES (2, '2024-05-06')");
    // two items of the first order, one of the second, one of no order; the
    // third order belongs to the other purchase
    exec("INSERT INTO PLM_COMPRAS_PRODUTOS (ID_ITEM, ID_COMPRA, ID_ORDEMCOMPRA) VALUES (1, 1, 1)");
    exec("INSERT INTO PLM_COMPRAS_PRODUTOS (ID_ITEM, ID_COMPRA, ID_ORDEMCOMPRA) VALUES (2, 1, 1)");
    exec("INSERT INTO PLM_COMPRAS_PRODUTOS (ID_ITEM, ID_COMPRA, ID_ORDEMCOMPRA) VALUES (3, 1, 2)");
    exec("INSERT INTO PLM_COMPRAS_PRODUTOS (ID_ITEM, ID_COMPRA) VALUES (4, 1)");
    exec("INSERT INTO PLM_COMPRAS_PRODUTOS (ID_ITEM, ID_COMPRA, ID_ORDEMCOMPRA) VALUES (5, 2, 3)");
    ASSERT_TRUE(p->tblCompras.open());
    DataSet &o = p->tblComprasOrdens;
    ASSERT_TRUE(o.open());
    // Purchase 1 lists two distinct orders even though order 1 has two items. Item 4, which has no
    // order, adds nothing.
    ASSERT_EQ(o.recordCount(), 2);
    EXPECT_EQ(o["CD_ORDEMCOMPRA"].asString(), QStringLiteral("00001"));
    // The order statuses read T as Entregue Total, P as Entregue Parcial and A as Aguardando.
    EXPECT_EQ(o["TX_SITUACAO"].asString(), QStringLiteral("Entregue Total"));
    ASSERT_TRUE(o.next());
    EXPECT_EQ(o["TX_SITUACAO"].asString(), QStringLiteral("Entregue Parcial"));
    // Moving to purchase 2 refilters the list down to order 3.
    ASSERT_TRUE(p->tblCompras.next());
    ASSERT_EQ(o.recordCount(), 1);
    EXPECT_EQ(o["TX_SITUACAO"].asString(), QStringLiteral("Aguardando"));
}

TEST_F(PelmoraDocumentosTest, OtherSellingDocumentsTakeTheirDefaultsNumbersAndItems)
{
    // Stock place 6 and price table "C" are the configured defaults some documents are expected to
    // take.
    exec("INSERT INTO PLM_CONFIGURACAO (ID_CONFIGURACAO, ID_ESTOQUE_VENDA, TP_TABELA) VALUES (1, 6, 'C')");
    const struct {
        DataSet *ds, *itens;
        // contador names the SIS_NUMERACAO row each document draws from. The estoque and tabela
        // flags mark which configured defaults apply.
        const char *codigo, *data, *contador;
        bool estoque, tabela;
    } casos[] = {
        {&p->tblOrcamentos, &p->tblOrcamentosProdutos, "CD_ORCAMENTO", "DT_ORCAMENTO", "PLM_ORCAMENTOS", false, true},
        {&p->tblDevolucoes, &p->tblDevolucoesProdutos, "CD_DEVOLUCAO", "DT_DEVOLUCAO", "PLM_DEVOLUCOES", true, true},
        {&p->tblRetorno, &p->tblRetornoProdutos, "CD_RETORNO", "DT_RETORNO", "PLM_RETORNO", true, false},
        {&p->tblConsultas, &p->tblConsultasProdutos, "CD_CONSULTA", "DT_CONSULTA", "SHP_CONSULTAS", false, false},
    };
    // the consultations' numbering has been running already
    exec("INSERT INTO SIS_NUMERACAO (TX_TABELA, CD_NUMERACAO, TP_AUTOMATICO) VALUES ('SHP_CONSULTAS', '00041', 'S')");
    for (const auto &k : casos) {
        DataSet &d = *k.ds;
        DataSet &i = *k.itens;
        const std::string nome = d.objectName().toStdString();
        ASSERT_TRUE(d.open()) << nome;
        ASSERT_TRUE(i.open()) << nome;
        ASSERT_TRUE(d.append());
        EXPECT_EQ(d["TP_SITUACAO"].asString(), QStringLiteral("A")) << nome;
        EXPECT_EQ(d[k.data].asDate(), AgoraDocumentos.date()) << nome;
        if (k.estoque) {
            EXPECT_EQ(d["ID_ESTOQUE"].asInteger(), 6) << nome;
        }
        if (k.tabela) {
            EXPECT_EQ(d["TP_TABELA"].asString(), QStringLiteral("C")) << nome;
        }
        // an item saves the document still being inserted, which draws its number
        ASSERT_TRUE(i.append());
        // Consultations continue their running counter ("00041" plus one gives "00042"), while the
        // others start at "00001". The counter row is updated to the code drawn.
        const QString esperado = k.ds == &p->tblConsultas ? QStringLiteral("00042") : QStringLiteral("00001");
        EXPECT_EQ(d[k.codigo].asString(), esperado) << nome;
        EXPECT_EQ(scalar("SELECT CD_NUMERACAO FROM SIS_NUMERACAO WHERE TX_TABELA = ?", {s(k.contador)}).toString(), esperado)
            << nome;
        // Each document's first item gets ID_ITEM 1.
        EXPECT_EQ(i["ID_ITEM"].asInteger(), 1) << nome;
        i["NR_QUANTIDADE"].setAsFloat(2);
        ASSERT_TRUE(i.post()) << nome;
        ASSERT_TRUE(d.post());
        ASSERT_TRUE(i.refresh());
        EXPECT_EQ(i.recordCount(), 1) << nome;
    }

    // status texts of quotes and consultations
    const std::pair<const char *, const char *> textos[] = {
        {"A", "Aguardando"}, {"X", "Cancelado"}, {"R", "Reprovado"}, {"P", "Aprovado"}, {"T", ""}};
    // Each edit and post recomputes TX_SITUACAO. "T" gives an empty text here, although it means
    // Entregue Total for purchase orders.
    for (DataSet *d : {&p->tblOrcamentos, &p->tblConsultas})
        for (const auto &[letra, texto] : textos) {
            ASSERT_TRUE(d->edit());
            (*d)["TP_SITUACAO"].setAsString(s(letra));
            ASSERT_TRUE(d->post());
            EXPECT_EQ((*d)["TX_SITUACAO"].asString(), s(texto)) << d->objectName().toStdString() << letra;
        }
}

TEST_F(PelmoraDocumentosTest, ComponentsOfAnItemCarryTheItemAndItsDocument)
{
    const struct {
        DataSet *mestre, *itens, *componentes;
        const char *chave;
    } casos[] = {
        {&p->tblVendas, &p->tblVendasProdutos, &p->tblVendasComponentes, "ID_VENDA"},
        {&p->tblPedidos, &p->tblPedidosProdutos, &p->tblPedidosComponentes, "ID_PEDIDO"},
        {&p->tblOrcamentos, &p->tblOrcamentosProdutos, &p->tblOrcamentosComponentes, "ID_ORCAMENTO"},
    };
    for (const auto &k : casos) {
        for (DataSet *d : {k.mestre, k.itens, k.componentes}) ASSERT_TRUE(d->open());
        ASSERT_TRUE(k.mestre->append());
        ASSERT_TRUE(k.mestre->post());
        ASSERT_TRUE(k.itens->append());
        ASSERT_TRUE(k.itens->post());
        // A component takes ID_COMPONENTE 1, the current item's ID_ITEM and the document key the
        // item belongs to.
        ASSERT_TRUE(k.componentes->append());
        const std::string nome = k.componentes->objectName().toStdString();
        EXPECT_EQ(k.componentes->fieldByName("ID_COMPONENTE").asInteger(), 1) << nome;
        EXPECT_EQ(k.componentes->fieldByName("ID_ITEM").value(), k.itens->fieldByName("ID_ITEM").value()) << nome;
        EXPECT_EQ(k.componentes->fieldByName(k.chave).value(), k.mestre->fieldByName(k.chave).value()) << nome;
        ASSERT_TRUE(k.componentes->post());
        EXPECT_EQ(k.componentes->fieldByName("ID_USUARIO").asInteger(), 4);
    }
}

TEST_F(PelmoraDocumentosTest, SaleListsItsOrdersWorkOrdersAndProductionOrders)
{
    exec("INSERT INTO PLM_VENDAS (ID_VENDA, CD_VENDA, DT_VENDA, TP_SITUACAO) VALUES (1, '00001', '2024-05-01', 'E')");
    exec("INSERT INTO PLM_VENDAS (ID_VENDA, CD_VENDA, DT_VENDA, TP_SITUACAO) VALUES (2, '00002', '2024-05-02', 'A')");
    exec("INSERT INTO PLM_PEDIDOS (ID_PEDIDO, CD_PEDIDO, TP_SITUACAO) VALUES (1, '00010', 'T')");
    exec("INSERT INTO PLM_PEDIDOS (ID_PEDIDO, CD_PEDIDO, TP_SITUACAO) VALUES (2, '00011', 'P')");
    // Order 1 has two items billed by sale 1 and one by sale 2. Order 2 has one billed by sale 1
    // and one unbilled.
    exec("INSERT INTO PLM_PEDIDOS_PRODUTOS (ID_ITEM, ID_PEDIDO, ID_VENDA) VALUES (1, 1, 1)");
    exec("INSERT INTO PLM_PEDIDOS_PRODUTOS (ID_ITEM, ID_PEDIDO, ID_VENDA) VALUES (2, 1, 1)");
    exec("INSERT INTO PLM_PEDIDOS_PRODUTOS (ID_ITEM, ID_PEDIDO, ID_VENDA) VALUES (3, 2, 1)");
    exec("INSERT INTO PLM_PEDIDOS_PRODUTOS (ID_ITEM, ID_PEDIDO, ID_VENDA) VALUES (4, 1, 2)");
    exec("INSERT INTO PLM_PEDIDOS_PRODUTOS (ID_ITEM, ID_PEDIDO) VALUES (5, 2)");
    exec("INSERT INTO VSN_ORDENS (ID_ORDEMSERVICO, CD_ORDEMSERVICO, TP_SITUACAO) VALUES (7, '00157', 'X')");
    exec("INSERT INTO GRD_ORDENS (ID_ORDEM, CD_ORDEM, TP_SITUACAO) VALUES (8, 'F-1', 'A')");
    exec("INSERT INTO PLM_VENDAS_PRODUTOS (ID_ITEM, ID_VENDA, ID_ORDEMSERVICO, ID_ORDEM) VALUES (1, 1, 7, 8)");

    DataSet &v = p->tblVendas;
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(v.locate("ID_VENDA", 1));
    // Sale 1 lists the distinct orders 1 and 2, work order 7 and production order 8. Each table
    // reads its own letters: for orders, T is Faturado Total and P is Faturado Parcial; for work
    // orders, X is Cancelado; for production orders, A is Aguardando.
    const struct {
        DataSet *ds;
        const char *codigo;
        QStringList codigos, textos;
    } casos[] = {
        {&p->tblVendasPedidos, "CD_PEDIDO", {"00010", "00011"}, {"Faturado Total", "Faturado Parcial"}},
        {&p->tblVendasOrdens, "CD_ORDEMSERVICO", {"00157"}, {"Cancelado"}},
        {&p->tblVendasFabricacao, "CD_ORDEM", {"F-1"}, {"Aguardando"}},
    };
    for (const auto &k : casos) {
        DataSet &d = *k.ds;
        ASSERT_TRUE(d.open()) << d.objectName().toStdString();
        QStringList codigos, textos;
        for (d.first(); !d.eof(); d.next()) {
            codigos << d[k.codigo].asString();
            textos << d["TX_SITUACAO"].asString();
        }
        EXPECT_EQ(codigos, k.codigos) << d.objectName().toStdString();
        EXPECT_EQ(textos, k.textos) << d.objectName().toStdString();
    }

    // the sale keeps the codes of the orders it billed while their list is open
    ASSERT_TRUE(v.edit());
    ASSERT_TRUE(v.post());
    // While tblVendasPedidos is open, posting the sale stores the order codes joined by "/".
    EXPECT_EQ(scalar("SELECT TX_PEDIDOS FROM PLM_VENDAS WHERE ID_VENDA = 1").toString(), QStringLiteral("00010/00011"));
    p->tblVendasPedidos.close();
    ASSERT_TRUE(v.edit());
    ASSERT_TRUE(v.post());
    // COALESCE lets an empty string and NULL count the same once the list is closed.
    EXPECT_EQ(scalar("SELECT COALESCE(TX_PEDIDOS, '') FROM PLM_VENDAS WHERE ID_VENDA = 1").toString(), QString());

    // an order lists the sales made from it, and its billed items sale by sale
    DataSet &ped = p->tblPedidos;
    ASSERT_TRUE(ped.open());
    ASSERT_TRUE(ped.locate("ID_PEDIDO", 1));
    DataSet &pv = p->tblPedidosVendas;
    DataSet &ph = p->tblPedidosHistorico;
    ASSERT_TRUE(pv.open());
    ASSERT_TRUE(ph.open());
    // Order 1 was billed by sales 1 and 2, where E reads Emitida and A reads Aguardando. The
    // history list shows its three billed items.
    ASSERT_EQ(pv.recordCount(), 2);
    EXPECT_EQ(pv["CD_VENDA"].asString(), QStringLiteral("00001"));
    EXPECT_EQ(pv["TX_SITUACAO"].asString(), QStringLiteral("Emitida"));
    ASSERT_TRUE(pv.next());
    EXPECT_EQ(pv["TX_SITUACAO"].asString(), QStringLiteral("Aguardando"));
    EXPECT_EQ(ph.recordCount(), 3);
    // Order 2 was billed once, by sale 1. Its unbilled item 5 appears in neither list.
    ASSERT_TRUE(ped.locate("ID_PEDIDO", 2));
    EXPECT_EQ(pv.recordCount(), 1);
    EXPECT_EQ(ph.recordCount(), 1);
}

TEST_F(PelmoraDocumentosTest, SalesAndOrdersBelongToTheCurrentManufacturerInApplicationModeR)
{
    exec("INSERT INTO PLM_FABRICANTES (ID_FABRICANTE, TX_DESCRICAO) VALUES (3, 'Fabricante')");
    ASSERT_TRUE(p->tblFabricantes.open());
    // In mode "C" the manufacturer stays null. In mode "R" a new sale or order takes manufacturer
    // 3, the list's only row.
    for (const char *modo : {"C", "R"}) {
        exec("DELETE FROM PLM_CONFIGURACAO");
        exec("INSERT INTO PLM_CONFIGURACAO (ID_CONFIGURACAO, TP_APLICACAO) VALUES (1, ?)", {s(modo)});
        // Closing the configuration makes the next append see the newly written mode.
        p->tblConfiguracao.close();
        for (DataSet *d : {&p->tblVendas, &p->tblPedidos}) {
            ASSERT_TRUE(d->open());
            ASSERT_TRUE(d->append());
            if (s(modo) == QLatin1String("R")) {
                EXPECT_EQ((*d)["ID_FABRICANTE"].asInteger(), 3) << d->objectName().toStdString();
            } else {
                EXPECT_TRUE((*d)["ID_FABRICANTE"].isNull()) << d->objectName().toStdString();
            }
            d->cancel();
        }
    }
}

TEST_F(PelmoraDocumentosTest, AClientsProductsFollowTheClient)
{
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (1, 'Um')");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (2, 'Dois')");
    exec("INSERT INTO PLM_PRODUTOS (ID_PRODUTO, CD_PRODUTO, TX_DESCRICAO) VALUES (9, '00009', 'Parafuso')");
    DataSet &cli = m.orvanel->tblClientes;
    DataSet &cp = p->tblClientesProdutos;
    ASSERT_TRUE(cli.open());
    ASSERT_TRUE(cp.open());
    ASSERT_TRUE(cli.locate("ID_CLIENTE", 2));
    ASSERT_TRUE(cp.append());
    EXPECT_EQ(cp["ID_CLIENTE"].asInteger(), 2);
    cp["ID_PRODUTO"].setAsInteger(9);
    ASSERT_TRUE(cp.post());
    ASSERT_TRUE(cp.refresh());
    EXPECT_EQ(cp["TX_DESCRICAO"].asString(), QStringLiteral("Parafuso"));
    ASSERT_TRUE(cli.locate("ID_CLIENTE", 1));
    EXPECT_EQ(cp.recordCount(), 0);
}

TEST_F(PelmoraDocumentosTest, WorkOrderDocumentsNameTheirProductsThroughTheProductList)
{
    exec("INSERT INTO PLM_PRODUTOS (ID_PRODUTO, CD_PRODUTO, TX_DESCRICAO) VALUES (9, '00009', 'Parafuso')");
    exec("INSERT INTO VSN_ORCAMENTOS (ID_ORCAMENTO, CD_ORCAMENTO) VALUES (1, '00001')");
    exec("INSERT INTO VSN_ORCAMENTOS_PRODUTOS (ID_ITEM, ID_ORCAMENTO, ID_PRODUTO) VALUES (1, 1, 9)");
    exec("INSERT INTO VSN_ORDENS (ID_ORDEMSERVICO, CD_ORDEMSERVICO) VALUES (1, '00001')");
    exec("INSERT INTO VSN_ORDENS_PRODUTOS (ID_ITEM, ID_ORDEMSERVICO, ID_PRODUTO) VALUES (1, 1, 9)");
    ASSERT_TRUE(p->tblProdutos.open());
    TdtmVistane &v = *m.vistane;
    for (auto [mestre, itens] : {std::pair{&v.tblOrcamentos, &v.tblOrcamentosProdutos}, std::pair{&v.tblOrdens, &v.tblOrdensProdutos}}) {
        ASSERT_TRUE(mestre->open());
        ASSERT_TRUE(itens->open());
        EXPECT_EQ((*itens)["TX_PRODUTO"].asString(), QStringLiteral("Parafuso")) << itens->objectName().toStdString();
    }
}

// Puts the module in the "ZUNARO" edition, points the log folder at a temporary directory and
// seeds salesperson 2 for the log tests.
class PelmoraLogVendaTest : public PelmoraDocumentosTest {
protected:
    void SetUp() override
    {
        PelmoraDocumentosTest::SetUp();
        p->Modulo = QStringLiteral("ZUNARO");
        p->PastaLogVenda = pasta.path();
        exec("INSERT INTO PLM_VENDEDORES (ID_VENDEDOR, TX_NOME) VALUES (2, 'Ana')");
    }
    QStringList linhasDoLog()
    {
        // A missing file yields an empty array, so the test sees no lines instead of failing to
        // read.
        const QByteArray cifrado = [&] {
            QFile f(QDir(pasta.path()).filePath(QStringLiteral("sys86.dll")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Deciphers with the one-argument DescriptografarBytes and splits on CRLF, dropping empty
        // pieces such as the one after the final line break.
        return QString::fromUtf8(DescriptografarBytes(cifrado)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QTemporaryDir pasta;
    RecordingResponder caixas;
    // Declared after caixas so it is built with that responder already alive, and it goes out of
    // scope before it.
    ScopedDialogResponder escopo{caixas};
};

TEST_F(PelmoraLogVendaTest, EachSaleCreatedAppendsOneEncipheredLine)
{
    DataSet &v = p->tblVendas;
    ASSERT_TRUE(v.open());
    // Appending writes the "Criou" line at once, before the code, NFCe and salesperson are set,
    // which is why those fields are blank in it.
    ASSERT_TRUE(v.append());
    v["ID_VENDEDOR"].setAsInteger(2);
    v["CD_NFCE"].setAsString(QStringLiteral("123"));
    ASSERT_TRUE(v.post());
    // Adds a line built from the current posted sale: code "00001", NFCe "123" and the name of
    // salesperson 2.
    EXPECT_TRUE(p->RegistrarLogVenda(QStringLiteral("Emitiu")));
    QStringList linhas = linhasDoLog();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0], s("[2024-05-10 08:30:15] Venda: ; NFCe: ; Vendendor:; Ação:Criou"));
    EXPECT_EQ(linhas[1], s("[2024-05-10 08:30:15] Venda: 00001; NFCe: 123; Vendendor:Ana; Ação:Emitiu"));
    // No temp.txt is left behind in the folder after the log is written.
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath(QStringLiteral("temp.txt"))));
    EXPECT_EQ(caixas.count(), 0);
}

TEST_F(PelmoraLogVendaTest, OnlyThePointOfSaleEditionKeepsTheLogAndAFailureIsShown)
{
    DataSet &v = p->tblVendas;
    ASSERT_TRUE(v.open());
    // In the "ORVANEL" edition, saving a sale neither writes nor creates the log file.
    p->Modulo = QStringLiteral("ORVANEL");
    ASSERT_TRUE(v.append());
    ASSERT_TRUE(v.post());
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath(QStringLiteral("sys86.dll"))));

    // a folder that cannot take the log: the failure is told, the sale stays
    p->Modulo = QStringLiteral("ZUNARO");
    p->PastaLogVenda = QDir(pasta.path()).filePath(QStringLiteral("nao/existe"));
    ASSERT_TRUE(v.append());
    // The write failure shows one message, but the sale stays in Insert and can still be posted.
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(s("Não foi possível gravar o registro da venda.")));
    EXPECT_EQ(v.state(), DataSetState::Insert);
    ASSERT_TRUE(v.post());
    // Two sales were saved: the one without a log and the one whose log failed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLM_VENDAS").toInt(), 2);
}

TEST_F(PelmoraLogVendaTest, PointOfSaleSalesTakeTheStartingKindAndReceivableAccountOfThePointOfSale)
{
    // The point of sale starts sales with kind "B" and names account 55. The configuration names
    // 66.
    exec("INSERT INTO PLM_PONTOSVENDA (ID_PONTOVENDA, TX_NOME, TP_VENDA_INICIO, ID_CONTA_CREDITO) VALUES (1, 'Loja', 'B', 55)");
    exec("INSERT INTO PLM_CONFIGURACAO (ID_CONFIGURACAO, ID_CONTA_CREDITO) VALUES (1, 66)");
    ASSERT_TRUE(p->tblPontosVenda.open());
    DataSet &v = p->tblVendas;
    DataSet &r = p->tblVendasRecebimentos;
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(r.open());
    ASSERT_TRUE(v.append());
    EXPECT_EQ(v["TP_VENDA"].asString(), QStringLiteral("B"));
    // the sale carries a current account of its own from the configuration; without it the point of sale's
    v["ID_CONTA_CREDITO"].clear();
    ASSERT_TRUE(v.post());
    // The prefix goes before the sale's code in the receipt description: "V" plus "00001".
    p->PrefixoRecebimento = QStringLiteral("V");
    ASSERT_TRUE(r.append());
    // With the sale's own account cleared, the receipt takes the point of sale's 55 rather than
    // the configuration's 66.
    EXPECT_EQ(r["ID_CONTA_CREDITO"].asInteger(), 55);
    EXPECT_EQ(r["TX_DESCRICAO"].asString(), QStringLiteral("V00001"));
    r.cancel();
}

class PelmoraLogVendaSistemaTest : public SistemaTeste {};

TEST_F(PelmoraLogVendaSistemaTest, TheLogTakesItsKeyFromSistemaIniAndLivesInTheProgramFolder)
{
    // The ini sets ChaveLogVenda to 1234, which the last check uses to decipher the file.
    escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\nChaveLogVenda=1234\r\n"));
    auto sistema = novoSistema();
    ASSERT_TRUE(iniciar(*sistema));
    QObject dono;
    // Builds the edition modules, owned by dono, after the system has started from that ini.
    const ModulosEdicao m = CriarModulosEdicao(&dono);
    m.pelmora->Modulo = QStringLiteral("ZUNARO");
    ASSERT_TRUE(m.pelmora->tblVendas.open());
    ASSERT_TRUE(m.pelmora->tblVendas.append());
    // The log is looked for in the fixture's program folder, not in a folder set on the module.
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("sys86.dll")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray cifrado = f.readAll();
    EXPECT_TRUE(QString::fromUtf8(DescriptografarBytes(cifrado, 1234)).endsWith(s("Ação:Criou\r\n")));
    // The one-argument call and the call with 1234 give different results, so the file depends on
    // the configured key.
    EXPECT_NE(DescriptografarBytes(cifrado), DescriptografarBytes(cifrado, 1234));
    m.pelmora->tblVendas.cancel();
}
