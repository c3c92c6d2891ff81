// The retail data module's catalogue, stock and purchasing rules.
#include "ModulosEdicaoTeste.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmPelmora.h"
#include "support/TestDatabase.h"
#include "ui/Dialogs.h"
#include <gtest/gtest.h>

namespace {
// Fixed clock for the purchasing tests; every document date default is expected to equal its date.
const QDateTime AgoraCompras(QDate(2024, 5, 10), QTime(8, 0, 0));
}

// Runs with user 4, which the payables row saved later is expected to carry in ID_USUARIO.
class PelmoraComprasTest : public PelmoraEdicaoTeste {
protected:
    PelmoraComprasTest() : PelmoraEdicaoTeste(AgoraCompras, 4) {}
};

TEST(PelmoraFormatos, DescriptionOfAFormat)
{
    // Cases covering the formatting rules. The quantity is shown as its last two digits (123 gives
    // "23"). A null quantity gives "00". Measures use a decimal comma and drop the leading zero
    // below one (0.5 gives ",50", 0.0 gives ",00").
    const struct {
        QVariant quantidade;
        double largura, comprimento;
        const char *texto;
    } casos[] = {
        {5, 1.5, 2.0, "05 - 1,50 x 2,00"},
        {5, 0.5, 12.25, "05 - ,50 x 12,25"},
        {123, 10.0, 0.0, "23 - 10,00 x ,00"},
        {QVariant(), 1.0, 1.0, "00 - 1,00 x 1,00"},
    };
    for (const auto &k : casos)
        EXPECT_EQ(TdtmPelmora::DescricaoFormato(k.quantidade, k.largura, k.comprimento), QString::fromLatin1(k.texto));
}

TEST_F(PelmoraComprasTest, NewProductTakesItsDefaultsAndNumberAndItsFormatsDescribeThemselves)
{
    // ID_TIPO is checked as 2 once the types list stands on "Fabricado", so the list is positioned
    // before the product is appended.
    ASSERT_TRUE(p->tblTipos.open());
    ASSERT_TRUE(p->tblTipos.locate("TX_DESCRICAO", QStringLiteral("Fabricado")));
    DataSet &prod = p->tblProdutos;
    DataSet &fmt = p->tblProdutosFormatos;
    ASSERT_TRUE(prod.open());
    ASSERT_TRUE(fmt.open());
    ASSERT_TRUE(prod.append());
    // The defaults a new product must carry, checked field by field so a failure names the field.
    for (const auto &[campo, valor] : std::initializer_list<std::pair<const char *, const char *>>{
             {"TP_SITUACAO", "A"}, {"TP_VENDAS", "S"}, {"TP_COMPRAS", "S"}, {"TP_ESTOQUE", "N"},
             {"TP_CALCULO", "N"}, {"TP_ICMS_VENDA", "N"}, {"CD_SITUACAO_TRIBUTARIA", "000"}})
        EXPECT_EQ(prod[campo].asString(), QString::fromLatin1(valor)) << campo;
    EXPECT_EQ(prod["ID_TIPO"].asInteger(), 2);

    // a format added to a product still being inserted saves the product,
    // which draws its code
    ASSERT_TRUE(fmt.append());
    // The first product drawn gets "00001", the counter padded to five digits.
    EXPECT_EQ(prod["CD_PRODUTO"].asString(), QStringLiteral("00001"));
    EXPECT_EQ(fmt["ID_PRODUTO"].value(), prod["ID_PRODUTO"].value());
    fmt["NR_QUANTIDADE"].setAsInteger(5);
    fmt["NR_LARGURA"].setAsFloat(0.5);
    fmt["NR_COMPRIMENTO"].setAsFloat(2);
    ASSERT_TRUE(fmt.post());
    // The description is filled on post by the same rule as DescricaoFormato: 5, 0.5 and 2 give
    // "05 - ,50 x 2,00".
    EXPECT_EQ(fmt["TX_DESCRICAO"].asString(), QStringLiteral("05 - ,50 x 2,00"));
    ASSERT_TRUE(prod.post());
}

TEST_F(PelmoraComprasTest, StockLevelWithoutAStockPlaceIsRefusedWithAMessage)
{
    // Collects message boxes instead of showing them, for as long as escopo lives.
    RecordingResponder caixas;
    ScopedDialogResponder escopo(caixas);
    DataSet &prod = p->tblProdutos;
    DataSet &est = p->tblProdutosEstoques;
    ASSERT_TRUE(prod.open());
    ASSERT_TRUE(est.open());
    ASSERT_TRUE(prod.append());
    ASSERT_TRUE(prod.post());
    ASSERT_TRUE(est.append());
    est["NR_MINIMO"].setAsFloat(3);
    // With ID_ESTOQUE unset the post fails and exactly one message is shown.
    EXPECT_FALSE(est.post());
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe o estoque do produto."));
    // the row stays for the place to be chosen
    EXPECT_EQ(est.state(), DataSetState::Insert);
    EXPECT_EQ(est["NR_MINIMO"].asFloat(), 3.0);
    est["ID_ESTOQUE"].setAsInteger(1);
    ASSERT_TRUE(est.post());
    // Proves the retried post saved the minimum typed before the refusal.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLM_PRODUTOS_ESTOQUES WHERE ID_ESTOQUE = 1 AND NR_MINIMO = 3").toInt(), 1);
}

TEST_F(PelmoraComprasTest, PurchasingDocumentDefaultsAndStatusTexts)
{
    // ID_ESTOQUE_COMPRA 7 is the stock place that purchase orders and purchases are expected to
    // default to.
    exec("INSERT INTO PLM_CONFIGURACAO (ID_CONFIGURACAO, ID_ESTOQUE_COMPRA) VALUES (1, 7)");
    DataSet &oc = p->tblOrdensCompra;
    DataSet &cot = p->tblCotacoes;
    DataSet &cp = p->tblCompras;
    for (DataSet *d : {&oc, &cot, &cp}) ASSERT_TRUE(d->open());

    ASSERT_TRUE(oc.append());
    EXPECT_EQ(oc["ID_ESTOQUE"].asInteger(), 7);
    EXPECT_EQ(oc["DT_ORDEMCOMPRA"].asDate(), AgoraCompras.date());
    // Status letters map to texts, and an unlisted letter such as "V" gives an empty text. The
    // text appears after post, so each pass posts and then re-enters Edit.
    const std::pair<const char *, const char *> ordens[] = {
        {"A", "Aguardando"}, {"X", "Cancelada"}, {"T", "Entregue Total"}, {"P", "Entregue Parcial"}, {"V", ""}};
    for (const auto &[letra, texto] : ordens) {
        oc["TP_SITUACAO"].setAsString(QString::fromLatin1(letra));
        ASSERT_TRUE(oc.post());
        EXPECT_EQ(oc["TX_SITUACAO"].asString(), QString::fromLatin1(texto)) << letra;
        ASSERT_TRUE(oc.edit());
    }
    // cancel drops only the last pending edit. The order was already posted and had drawn its
    // code.
    oc.cancel();
    EXPECT_EQ(oc["CD_ORDEMCOMPRA"].asString(), QStringLiteral("00001"));

    ASSERT_TRUE(cot.append());
    // Quotations share "A" and "X" with orders but read "V" as Aprovada. Any other letter, here
    // "T", gives an empty text.
    const std::pair<const char *, const char *> cotacoes[] = {
        {"A", "Aguardando"}, {"X", "Cancelada"}, {"V", "Aprovada"}, {"T", ""}};
    for (const auto &[letra, texto] : cotacoes) {
        cot["TP_SITUACAO"].setAsString(QString::fromLatin1(letra));
        ASSERT_TRUE(cot.post());
        EXPECT_EQ(cot["TX_SITUACAO"].asString(), QString::fromLatin1(texto)) << letra;
        ASSERT_TRUE(cot.edit());
    }
    cot.cancel();

    // a purchase draws no number: its code columns stay as typed
    ASSERT_TRUE(cp.append());
    EXPECT_EQ(cp["ID_ESTOQUE"].asInteger(), 7);
    EXPECT_EQ(cp["TP_SITUACAO"].asString(), QStringLiteral("A"));
    EXPECT_EQ(cp["DT_COMPRA"].asDate(), AgoraCompras.date());
    EXPECT_EQ(cp["PR_DESCONTO"].asFloat(), 0.0);
    cp["CD_NOTAFISCAL"].setAsString(QStringLiteral("NF 12"));
    ASSERT_TRUE(cp.post());
    // A purchase keeps the typed invoice number unchanged.
    EXPECT_EQ(scalar("SELECT CD_NOTAFISCAL FROM PLM_COMPRAS").toString(), QStringLiteral("NF 12"));
}

TEST_F(PelmoraComprasTest, InstalmentsArePayableToTheDocumentsOwnSupplierAndOpen)
{
    // the chart rows and cost centre the payables name
    for (int conta : {701, 702, 40})
        exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (?, 'Conta', 'A')", {conta});
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO) VALUES (9, 'Centro')");
    exec("INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME, ID_PLANOCONTA) VALUES (1, 'Do pedido', 701)");
    exec("INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME, ID_PLANOCONTA) VALUES (2, 'Outro', 702)");
    // the financial module's supplier list stands on the other supplier
    ASSERT_TRUE(m.orvanel->tblFornecedores.open());
    // Standing on supplier 2 shows that the instalment's credit account comes from the order's
    // supplier 1 (701), not from this list (702).
    ASSERT_TRUE(m.orvanel->tblFornecedores.locate("ID_FORNECEDOR", 2));

    DataSet &oc = p->tblOrdensCompra;
    DataSet &ocp = p->tblOrdensCompraPagamentos;
    ASSERT_TRUE(oc.open());
    ASSERT_TRUE(ocp.open());
    ASSERT_TRUE(oc.append());
    oc["ID_FORNECEDOR"].setAsInteger(1);
    oc["ID_CONTA_DESPESA"].setAsInteger(40);
    oc["ID_FORMAPAGAMENTO"].setAsInteger(3);
    ASSERT_TRUE(ocp.append());
    // An order instalment is a payable ("P") of kind "SOC" in situation "A". Its credit account
    // comes from the supplier's chart row, and its expense account and payment form come from the
    // order.
    EXPECT_EQ(ocp["TP_LANCAMENTO"].asString(), QStringLiteral("SOC"));
    EXPECT_EQ(ocp["TP_PAGAMENTO"].asString(), QStringLiteral("P"));
    EXPECT_EQ(ocp["TP_SITUACAO"].asString(), QStringLiteral("A"));
    EXPECT_EQ(ocp["ID_CONTA_CREDITO"].asInteger(), 701);
    EXPECT_EQ(ocp["ID_CONTA_DESPESA"].asInteger(), 40);
    EXPECT_EQ(ocp["ID_FORMA_CREDITO"].asInteger(), 3);
    // ID_LANCAMENTO ties the instalment to its order. The description carries the code the order
    // drew when this append saved it.
    EXPECT_EQ(ocp["ID_LANCAMENTO"].value(), oc["ID_ORDEMCOMPRA"].value());
    EXPECT_EQ(ocp["TX_DESCRICAO"].asString(), QStringLiteral("O.C. nº 00001"));
    ocp["VL_DOCUMENTO"].setAsFloat(10);
    ASSERT_TRUE(ocp.post());
    ASSERT_TRUE(oc.post());
    // Payables land in ORV_PAGAMENTOS stamped with the fixture's user 4.
    EXPECT_EQ(scalar("SELECT ID_USUARIO FROM ORV_PAGAMENTOS").toInt(), 4);

    DataSet &cp = p->tblCompras;
    DataSet &cpp = p->tblComprasPagamentos;
    ASSERT_TRUE(cp.open());
    ASSERT_TRUE(cpp.open());
    ASSERT_TRUE(cp.append());
    cp["ID_FORNECEDOR"].setAsInteger(1);
    cp["ID_CENTROCUSTO"].setAsInteger(9);
    ASSERT_TRUE(cpp.append());
    // Appending the instalment saved the purchase that was still being inserted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLM_COMPRAS").toInt(), 1);
    // Purchase instalments use kind "SCP" and payment "R" instead of the order's "SOC" and "P".
    EXPECT_EQ(cpp["TP_LANCAMENTO"].asString(), QStringLiteral("SCP"));
    EXPECT_EQ(cpp["TP_PAGAMENTO"].asString(), QStringLiteral("R"));
    EXPECT_EQ(cpp["TP_SITUACAO"].asString(), QStringLiteral("A"));
    ASSERT_TRUE(cpp.post());
    // Checked after post: account 701 from supplier 1, and cost centre 9 from the purchase.
    EXPECT_EQ(cpp["ID_CONTA_CREDITO"].asInteger(), 701);
    EXPECT_EQ(cpp["ID_CENTROCUSTO"].asInteger(), 9);
    ASSERT_TRUE(cp.post());
    ASSERT_TRUE(cpp.refresh());
    // After the purchase is posted and the list reread, the one instalment is still linked to it.
    EXPECT_EQ(cpp.recordCount(), 1);
}

TEST_F(PelmoraComprasTest, StockMovementsTakeTheirDefaultsNumbersAndItems)
{
    // ID_ESTOQUE_VENDA 6 is the default expected on the entries and exits cases.
    exec("INSERT INTO PLM_CONFIGURACAO (ID_CONFIGURACAO, ID_ESTOQUE_VENDA) VALUES (1, 6)");
    // A null estoque marks movements whose stock place default is not checked.
    const struct {
        DataSet *mestre, *itens;
        const char *codigo, *data, *estoque;
    } casos[] = {
        {&p->tblRequisicoes, &p->tblRequisicoesProdutos, "CD_REQUISICAO", "DT_REQUISICAO", nullptr},
        {&p->tblEntradas, &p->tblEntradasProdutos, "CD_ENTRADA", "DT_ENTRADA", "ID_ESTOQUE"},
        {&p->tblSaidas, &p->tblSaidasProdutos, "CD_SAIDA", "DT_SAIDA", "ID_ESTOQUE"},
        {&p->tblTransferencias, &p->tblTransferenciasProdutos, "CD_TRANSFERENCIA", "DT_TRANSFERENCIA", nullptr},
        {&p->tblInventario, &p->tblInventarioProdutos, "CD_INVENTARIO", "DT_INVENTARIO", nullptr},
    };
    for (const auto &k : casos) {
        // This local m hides the fixture's m inside the loop.
        DataSet &m = *k.mestre;
        DataSet &i = *k.itens;
        ASSERT_TRUE(m.open()) << m.name().toStdString();
        ASSERT_TRUE(i.open());
        ASSERT_TRUE(m.append());
        EXPECT_EQ(m["TP_SITUACAO"].asString(), QStringLiteral("A")) << k.codigo;
        EXPECT_EQ(m[k.data].asDate(), AgoraCompras.date()) << k.codigo;
        if (k.estoque) {
            EXPECT_EQ(m[k.estoque].asInteger(), 6) << k.codigo;
        }
        // an item saves the movement still being inserted, which draws its number
        ASSERT_TRUE(i.append());
        // Each movement table draws from its own counter, so every first movement gets "00001".
        EXPECT_EQ(m[k.codigo].asString(), QStringLiteral("00001")) << k.codigo;
        i["NR_QUANTIDADE"].setAsFloat(2);
        ASSERT_TRUE(i.post()) << k.codigo;
        ASSERT_TRUE(m.post());
        ASSERT_TRUE(i.refresh());
        // After the master is posted, rereading the items still shows the one row.
        EXPECT_EQ(i.recordCount(), 1) << k.codigo;
    }
}

TEST_F(PelmoraComprasTest, GroupsOfAClassShareTheGroupsCounter)
{
    DataSet &cl = p->tblClasses;
    DataSet &cg = p->tblClassesGrupos;
    DataSet &g = p->tblGrupos;
    ASSERT_TRUE(g.open());
    // Saving one group first moves the shared counter past that group's key.
    ASSERT_TRUE(g.append());
    ASSERT_TRUE(g.post());
    ASSERT_TRUE(cl.open());
    ASSERT_TRUE(cg.open());
    ASSERT_TRUE(cl.append());
    // a group added to a class still being inserted saves the class first
    ASSERT_TRUE(cg.append());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLM_CLASSES").toInt(), 1);
    // The class's group key is drawn from the same counter as tblGrupos, so it is one more than
    // the group saved above.
    EXPECT_EQ(cg["ID_GRUPO"].asInteger(), g["ID_GRUPO"].asInteger() + 1);
    EXPECT_EQ(cg["ID_CLASSE"].value(), cl["ID_CLASSE"].value());
    ASSERT_TRUE(cg.post());
    ASSERT_TRUE(cl.post());

    DataSet &f = p->tblFabricantes;
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.append());
    EXPECT_EQ(f["TP_SITUACAO"].asString(), QStringLiteral("A"));
    ASSERT_TRUE(f.post());
}
