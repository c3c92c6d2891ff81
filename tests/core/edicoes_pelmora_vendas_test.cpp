// The retail data module's sales: numbering by series, item kinds, taxes,
// fiscal texts and the receivables of a consigned sale.
#include "ModulosEdicaoTeste.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmPelmora.h"
#include "money/Currency.h"
#include "support/TestDatabase.h"
#include "ui/Dialogs.h"
#include <gtest/gtest.h>
#include "support/Valores.h"

namespace {
// Fixed clock for these tests, handed to the base fixture.
const QDateTime AgoraVendas(QDate(2024, 5, 10), QTime(8, 0, 0));
}

class PelmoraVendasTest : public PelmoraEdicaoTeste {
protected:
    PelmoraVendasTest() : PelmoraEdicaoTeste(AgoraVendas, 4) {}
};

TEST(PelmoraImpostos, TaxArithmetic)
{
    // ValorPercentual gives a percentage of a value rounded to cents: 18% of 123,45 is 22,221,
    // which gives 22,22.
    EXPECT_EQ(TdtmPelmora::ValorPercentual(reais("18"), reais("123,45")), reais("22,22"));
    // Kind "V" multiplies the quantity by the unit value, 3 × 1,25 = 3,75. A quantity of 3,9 also
    // yields 3,75, so only the whole part of the quantity is used.
    EXPECT_EQ(TdtmPelmora::ValorImposto("V", Currency(), Currency(), 3, reais("1,25")), reais("3,75"));
    EXPECT_EQ(TdtmPelmora::ValorImposto("V", Currency(), Currency(), 3.9, reais("1,25")), reais("3,75"));
    // Kind "P" takes the rate on the base: 10% of 55,55 is 5,555, rounded to 5,56.
    EXPECT_EQ(TdtmPelmora::ValorImposto("P", reais("10"), reais("55,55"), 0, Currency()), reais("5,56"));
    // Any other kind, here an empty one, gives zero whatever the other arguments are.
    EXPECT_EQ(TdtmPelmora::ValorImposto("", reais("10"), reais("55,55"), 3, reais("1")), Currency());
}

TEST(PelmoraImpostos, DelimitedText)
{
    // Fields are joined with commas and an empty field is written bare, so two empty fields give a
    // lone comma.
    EXPECT_EQ(TdtmPelmora::TextoDelimitado({"", ""}), QStringLiteral(","));
    // A field is quoted when it holds a space, comma, quote or carriage return, and each inner
    // quote is doubled. A plain field such as A stays bare.
    EXPECT_EQ(TdtmPelmora::TextoDelimitado({"A", "B C", "x,y", "di\"z", "fim\r"}),
              QStringLiteral("A,\"B C\",\"x,y\",\"di\"\"z\",\"fim\r\""));
}

TEST_F(PelmoraVendasTest, SaleOfSeriesSevenDrawsItsNumberOnceAndItsFiscalTextsFromItsTotal)
{
    // The configuration gives stock place 3 for sales, turns on the exemption and tax-estimate
    // texts, and sets a tax rate of 10%.
    exec("INSERT INTO PLM_CONFIGURACAO (ID_CONFIGURACAO, ID_ESTOQUE_VENDA, TP_NFE_ISENTO, TP_NFE_TRIBUTOS, NR_NFE_TRIBUTOS) "
         "VALUES (1, 3, 'S', 'S', 10)");
    exec("INSERT INTO PLM_SERIES (ID_SERIE, CD_SERIE) VALUES (7, 'S7')");
    // Series 7 is made the current row of the series table, and the new sale takes its series from
    // there.
    ASSERT_TRUE(p->tblSeries.open());
    ASSERT_TRUE(p->tblSeries.locate("ID_SERIE", 7));
    DataSet &v = p->tblVendas;
    ASSERT_TRUE(v.open());
    // A new sale starts open ('A'), with movement 'S', price table 'A' and the configured stock
    // place 3.
    ASSERT_TRUE(v.append());
    EXPECT_EQ(v["TP_SITUACAO"].asString(), QStringLiteral("A"));
    EXPECT_EQ(v["TP_MOVIMENTO"].asString(), QStringLiteral("S"));
    EXPECT_EQ(v["TP_TABELA"].asString(), QStringLiteral("A"));
    EXPECT_EQ(v["ID_ESTOQUE"].asInteger(), 3);
    v["VL_TOTAL"].setAsFloat(200);
    // The first post draws the number 00001 from series 7's own counter.
    ASSERT_TRUE(v.post());
    EXPECT_EQ(v["CD_VENDA"].asString(), QStringLiteral("00001"));
    EXPECT_EQ(v["ID_SERIE"].asInteger(), 7);
    // The fiscal text is built as delimited text. It holds two empty fields, then the tax
    // estimate, 10% of 200,00 = 20,00, quoted for its spaces and closing carriage return, then the
    // exemption text.
    EXPECT_EQ(v["TL_MENSAGEM"].asString(),
              QStringLiteral(",,\"Val Aprox dos Tributos R$20,00 (10,00%) - Fonte: IBPT \r\","
                             "\"ISENÇÃO DE ICMS: CONFORME CONVÊNIO ICMS 126 DE 24/09/2010\""));
    // Editing and posting again must not draw a new number: the counter keyed PLM_VENDAS_007 still
    // holds 00001 and the sale keeps its code.
    ASSERT_TRUE(v.edit());
    ASSERT_TRUE(v.post());
    EXPECT_EQ(scalar("SELECT CD_NUMERACAO FROM SIS_NUMERACAO WHERE TX_TABELA = 'PLM_VENDAS_007'").toString(),
              QStringLiteral("00001"));
    EXPECT_EQ(v["CD_VENDA"].asString(), QStringLiteral("00001"));
}

TEST_F(PelmoraVendasTest, ItemKindsByQuantityAndTaxesOfTheItem)
{
    DataSet &v = p->tblVendas;
    DataSet &i = p->tblVendasProdutos;
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(i.open());
    ASSERT_TRUE(v.append());
    ASSERT_TRUE(v.post());
    // Quantities 0 and 1 give kind "D", while 2 and 5,5 give "V"; the kind is set when the item is
    // posted.
    const std::pair<double, const char *> casos[] = {{0, "D"}, {1, "D"}, {2, "V"}, {5.5, "V"}};
    for (const auto &[qtd, tipo] : casos) {
        ASSERT_TRUE(i.append());
        i["NR_QUANTIDADE"].setAsFloat(qtd);
        ASSERT_TRUE(i.post());
        EXPECT_EQ(i["TP_PRODUTO"].asString(), QString::fromLatin1(tipo)) << qtd;
    }
    // under a fiscal operation of kind "E" (the sale's own, not the row the
    // fiscal list stands on) every item is "E"
    exec("INSERT INTO PLM_CFOP (ID_CFOP, CD_CFOP, TP_NF) VALUES (1, '5102', 'S')");
    exec("INSERT INTO PLM_CFOP (ID_CFOP, CD_CFOP, TP_NF) VALUES (2, '5949', 'E')");
    ASSERT_TRUE(p->tblCFOP.open());
    // Locating CFOP 2 in the fiscal list alone changes nothing, and the item posts again as "V".
    ASSERT_TRUE(p->tblCFOP.locate("ID_CFOP", 2));
    ASSERT_TRUE(i.edit());
    ASSERT_TRUE(i.post());
    EXPECT_EQ(i["TP_PRODUTO"].asString(), QStringLiteral("V"));
    ASSERT_TRUE(v.edit());
    // Once the sale itself carries CFOP 2, of kind 'E', each posted item gets "E" whatever its
    // quantity.
    v["ID_CFOP"].setAsInteger(2);
    ASSERT_TRUE(v.post());
    for (const double qtd : {1.0, 4.0}) {
        ASSERT_TRUE(i.edit());
        i["NR_QUANTIDADE"].setAsFloat(qtd);
        ASSERT_TRUE(i.post());
        EXPECT_EQ(i["TP_PRODUTO"].asString(), QStringLiteral("E")) << qtd;
    }
    ASSERT_TRUE(i.edit());
    // The ICMS value follows its base and rate as soon as both are set, before any post: 18% of
    // 123,45 = 22,22.
    i["VL_ICMS_BC"].setAsFloat(123.45);
    i["PR_ICMS"].setAsFloat(18);
    EXPECT_DOUBLE_EQ(i["VL_ICMS"].asFloat(), 22.22);
    // The substitution ICMS stays zero until a margin is given. With a 40% margin the base is 100
    // × 1,40 = 140 and the tax is 18% of 140 = 25,2.
    i["VL_TOTAL"].setAsFloat(100);
    i["PR_ICMS_ST"].setAsFloat(18);
    EXPECT_DOUBLE_EQ(i["VL_ICMS_ST"].asFloat(), 0.0);
    i["PR_ICMS_ST_MARGEM"].setAsFloat(40);
    EXPECT_DOUBLE_EQ(i["VL_BASE_CALCULO_SUB"].asFloat(), 140.0);
    EXPECT_DOUBLE_EQ(i["VL_ICMS_ST"].asFloat(), 25.2);
    // IPI by unit value is computed at post: 3 units × 1,25 = 3,75, the same result as
    // ValorImposto.
    i["NR_QUANTIDADE"].setAsFloat(3);
    i["TP_IPI_CALCULO"].setAsString(QStringLiteral("V"));
    i["VL_IPI_UNIDADE"].setAsFloat(1.25);
    ASSERT_TRUE(i.post());
    EXPECT_DOUBLE_EQ(i["VL_IPI"].asFloat(), 3.75);
}

TEST_F(PelmoraVendasTest, ConsignedSaleRefusesReceivables)
{
    // The responder records every message box instead of showing it, for as long as escopo lives.
    RecordingResponder caixas;
    ScopedDialogResponder escopo(caixas);
    DataSet &v = p->tblVendas;
    DataSet &r = p->tblVendasRecebimentos;
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(r.open());
    ASSERT_TRUE(v.append());
    v["TP_SITUACAO"].setAsString(QStringLiteral("C"));
    ASSERT_TRUE(v.post());
    ASSERT_TRUE(r.append());
    // The receivable is refused with a single message, and nothing reaches ORV_RECEBIMENTOS.
    EXPECT_FALSE(r.post());
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Não é possível fazer lançamento de recebimentos para venda consignada."));
    r.cancel();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 0);

    // an open sale takes them
    ASSERT_TRUE(v.edit());
    // Reopening the sale lets a receivable through. It is tagged 'PLM' and posts without another
    // message.
    v["TP_SITUACAO"].setAsString(QStringLiteral("A"));
    ASSERT_TRUE(v.post());
    ASSERT_TRUE(r.append());
    EXPECT_EQ(r["TP_LANCAMENTO"].asString(), QStringLiteral("PLM"));
    ASSERT_TRUE(r.post());
    EXPECT_EQ(caixas.count(), 1);
}

TEST_F(PelmoraVendasTest, OrderReceivablesAreForecastsOfTheOrdersOwnClientAndStockPlace)
{
    // The configuration gives stock place 5 for orders and price table 'B', and stock place 5
    // belongs to cost center 33.
    exec("INSERT INTO PLM_CONFIGURACAO (ID_CONFIGURACAO, ID_ESTOQUE_PEDIDO, TP_TABELA) VALUES (1, 5, 'B')");
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO) VALUES (33, 'Loja')");
    exec("INSERT INTO PLM_ESTOQUES (ID_ESTOQUE, TX_DESCRICAO, ID_CENTROCUSTO) VALUES (5, 'Loja', 33)");
    for (int conta : {601, 602})
        exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (?, 'Cliente', 'A')", {conta});
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (1, 'Do pedido', 601)");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (2, 'Outro', 602)");
    // The client table stands on client 2 while the order names client 1, so the receivable must
    // take its account from the order's client, not from the current client row.
    ASSERT_TRUE(m.orvanel->tblClientes.open());
    ASSERT_TRUE(m.orvanel->tblClientes.locate("ID_CLIENTE", 2));

    DataSet &o = p->tblPedidos;
    DataSet &r = p->tblPedidosRecebimentos;
    ASSERT_TRUE(o.open());
    ASSERT_TRUE(r.open());
    // A new order takes stock place 5 and table 'B' from the configuration, and starts as
    // "Aguardando".
    ASSERT_TRUE(o.append());
    EXPECT_EQ(o["ID_ESTOQUE"].asInteger(), 5);
    EXPECT_EQ(o["TP_TABELA"].asString(), QStringLiteral("B"));
    EXPECT_EQ(o["TX_SITUACAO"].asString(), QStringLiteral("Aguardando"));
    o["ID_CLIENTE"].setAsInteger(1);
    o["ID_FORMARECEBIMENTO"].setAsInteger(8);
    // Appending the first receivable already draws the order number 00001, before the order itself
    // is posted.
    ASSERT_TRUE(r.append());
    EXPECT_EQ(o["CD_PEDIDO"].asString(), QStringLiteral("00001"));
    r["VL_DOCUMENTO"].setAsFloat(50);
    ASSERT_TRUE(r.post());
    ASSERT_TRUE(o.post());
    // The written receivable carries chart row 601 of the order's client, cost center 33 of the
    // order's stock place, form 8, and a description with the order number.
    EXPECT_EQ(scalar("SELECT TP_LANCAMENTO || TP_RECEBIMENTO || ID_CONTA_DEBITO || '|' || ID_CENTROCUSTO || '|' || "
                     "ID_FORMA_DEBITO || '|' || TX_DESCRICAO FROM ORV_RECEBIMENTOS")
                  .toString(),
              QStringLiteral("SPDP601|33|8|Pedido nº 00001"));
    // After a refresh, the order's list holds exactly the one receivable.
    ASSERT_TRUE(r.refresh());
    EXPECT_EQ(r.recordCount(), 1);

    // an item is billed once a sale holds it
    DataSet &i = p->tblPedidosProdutos;
    ASSERT_TRUE(i.open());
    ASSERT_TRUE(i.append());
    // A new item is not billed ('N'). Giving it a sale (ID_VENDA 12) makes it billed ('S') on the
    // next post.
    ASSERT_TRUE(i.post());
    EXPECT_EQ(i["TP_FATURADO"].asString(), QStringLiteral("N"));
    ASSERT_TRUE(i.edit());
    i["ID_VENDA"].setAsInteger(12);
    ASSERT_TRUE(i.post());
    EXPECT_EQ(i["TP_FATURADO"].asString(), QStringLiteral("S"));
}

TEST_F(PelmoraVendasTest, TurningASaleWithReceivablesConsignedAsksAndDeletesThemOnYes)
{
    RecordingResponder caixas;
    ScopedDialogResponder escopo(caixas);
    DataSet &v = p->tblVendas;
    DataSet &r = p->tblVendasRecebimentos;
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(r.open());
    ASSERT_TRUE(v.append());
    ASSERT_TRUE(v.post());
    ASSERT_TRUE(r.append());
    ASSERT_TRUE(r.post());
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 1);

    ASSERT_TRUE(v.edit());
    v["TP_SITUACAO"].setAsString(QStringLiteral("C"));
    // Answering no to the warning makes the post fail and leaves the receivable in place.
    caixas.answerNo();
    EXPECT_FALSE(v.post());
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Esta venda possui formas de recebimento. Deseja realmente torná-la "
                                                 "consignada? Isso irá apagar todas os recebimentos."));
    EXPECT_EQ(caixas.last().kind, DialogKind::Warning);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 1);

    // Answering yes deletes every receivable of the sale, in the database and in the sale's list,
    // and the sale is saved as consigned.
    caixas.answerYes();
    ASSERT_TRUE(v.post());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 0);
    EXPECT_EQ(r.recordCount(), 0);
    EXPECT_EQ(scalar("SELECT TP_SITUACAO FROM PLM_VENDAS").toString(), QStringLiteral("C"));
}

// The database refuses the sale's write: its receivables are still there, in
// the database and in the sale's list, and the sale is as it was.
TEST_F(PelmoraVendasTest, ARefusedConsignedSaleKeepsItsReceivables)
{
    RecordingResponder caixas;
    ScopedDialogResponder escopo(caixas);
    DataSet &v = p->tblVendas;
    DataSet &r = p->tblVendasRecebimentos;
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(r.open());
    ASSERT_TRUE(v.append());
    ASSERT_TRUE(v.post());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(r.append());
        ASSERT_TRUE(r.post());
    }
    Connection &c = db.connection();
    // The trigger refuses any update that sets the sale to 'C', so the write fails after the user
    // has agreed to delete the receivables.
    ASSERT_TRUE(c.execDirect("CREATE EXCEPTION E_RECUSA 'venda recusada'"));
    ASSERT_TRUE(c.execDirect("CREATE TRIGGER TR_RECUSA FOR PLM_VENDAS BEFORE UPDATE AS BEGIN "
                             "IF (NEW.TP_SITUACAO = 'C') THEN EXCEPTION E_RECUSA; END"));
    ASSERT_TRUE(v.edit());
    v["TP_SITUACAO"].setAsString(QStringLiteral("C"));
    caixas.answerYes();
    // A recording handler catches the refusal on the connection for this one post.
    RecordingErrorHandler erros;
    c.setErrorHandler(&erros);
    EXPECT_FALSE(v.post());
    c.setErrorHandler(nullptr);
    EXPECT_FALSE(erros.errors.empty());
    // No transaction is left open after the refusal, and the sale stays in edit, so it can be
    // posted again or cancelled.
    EXPECT_FALSE(c.inTransaction());
    EXPECT_TRUE(v.isEditing());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 2);
    EXPECT_EQ(r.recordCount(), 2);
    EXPECT_EQ(scalar("SELECT TP_SITUACAO FROM PLM_VENDAS").toString(), QStringLiteral("A"));
    v.cancel();

    // the sale written, the receivables go with it
    ASSERT_TRUE(c.execDirect("DROP TRIGGER TR_RECUSA"));
    // With the trigger gone, the same change posts and both receivables are deleted.
    ASSERT_TRUE(v.edit());
    v["TP_SITUACAO"].setAsString(QStringLiteral("C"));
    caixas.answerYes();
    ASSERT_TRUE(v.post());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 0);
    EXPECT_EQ(r.recordCount(), 0);
}
