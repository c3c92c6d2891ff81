// Matching return rows with receivables, their classification, the totals,
// and applying the rows to the receivables through the module's title rules.
#include "billing/ConciliacaoRetorno.h"
#include "billing/ProcessamentoRetorno.h"
#include "core/OrvanelTeste.h"
#include "support/Textos.h"

namespace {

const QDateTime Agora(QDate(2024, 5, 10), QTime(14, 30, 0));
const QDate Venc1(2024, 5, 1), Venc2(2024, 6, 1);

Currency R(const char* t) { return *Currency::fromString(QString::fromUtf8(t)); }

LinhaRetorno linha(const char* boleto, const char* pago, const char* valor = "0", QDate venc = {},
                   const char* registro = "", const char* codigo = "06")
{
    LinhaRetorno l;
    l.cdBoleto = U(boleto);
    l.vlRecebimento = R(pago);
    l.vlDocumento = R(valor);
    l.dtVencimento = venc;
    l.cdRegistro = U(registro);
    l.tpOcorrencia = U(codigo);
    l.dtOcorrencia = QDate(2024, 5, 8);
    l.dtRecebimento = QDate(2024, 5, 8);
    l.dtCredito = QDate(2024, 5, 9);
    return l;
}

class RetornoTest : public OrvanelTeste {
protected:
    RetornoTest() : OrvanelTeste(Agora, 7) {}
    void AntesDoModulo() override { contasPlano({21, 44, 55}); }

    // A receivable written straight to the table.
    // A receivable written straight to the table, in the bank account whose
    // chart row is `conta` (44 unless said).
    int titulo(const char* credito, const char* valor, QDate venc = Venc1, const char* registro = "",
               const char* situacao = "A", QDate recebido = {}, const char* taxa = "0", int conta = 44)
    {
        const int id = ++m_id;
        exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, "
             "CD_CREDITO, CD_REGISTRO, DT_VENCIMENTO, VL_DOCUMENTO, DT_RECEBIMENTO, VL_BOLETO_TAXA, ID_LANCAMENTO, "
             "ID_CONTA_CREDITO) VALUES (?, 'R', ?, 21, ?, ?, ?, ?, ?, ?, ?, ?)",
             {id, U(situacao), U(credito), U(registro), venc, R(valor).toDouble(),
              recebido.isNull() ? QVariant() : QVariant(recebido), R(taxa).toDouble(), id, conta});
        return id;
    }
    // Matching for the bank account whose chart row is `conta`.
    static OpcoesConciliacao daConta(int conta = 44)
    {
        OpcoesConciliacao o;
        o.contaCredito = conta;
        return o;
    }
    QVariant col(int id, const char* coluna)
    {
        return scalar(QStringLiteral("SELECT %1 FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?").arg(U(coluna)), {id});
    }

    int m_id = 1000;
};

// ------------------------------------------------------------ matching

TEST_F(RetornoTest, CasaPeloNumeroEDesempataPorValorEVencimento)
{
    const int a = titulo("777", "100,00", Venc1);
    const int b = titulo("777", "150,00", Venc2);
    titulo("555", "80,00");
    titulo("555", "90,00");
    const int unico = titulo("123", "60,00");
    titulo("999", "60,00", Venc1, "", "X");   // cancelled: never matched

    QList<LinhaRetorno> l = {linha("777", "150,00", "150,00", Venc2), linha("777", "100,00", "100,00", Venc1),
                             linha("555", "85,00", "85,00", Venc1), linha("123", "60,00"),
                             linha("888", "10,00"), linha("999", "60,00")};
    const int baixados = ConciliacaoRetorno(*c).casar(l, daConta());
    EXPECT_EQ(baixados, 0);
    EXPECT_EQ(l[0].idRecebimento, b);
    EXPECT_EQ(l[1].idRecebimento, a);
    EXPECT_EQ(l[0].tpSituacao, U("AG"));
    EXPECT_EQ(l[0].idContaDebito, 21);
    for (int i : {2, 4, 5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l[i].idRecebimento, 0);
        EXPECT_EQ(l[i].tpSituacao, U("NE"));
        EXPECT_EQ(l[i].txObservacao, U("** NÃO ENCONTRADO **"));
    }
    // one title: taken whatever the row's amount; the row takes its amount and due date
    EXPECT_EQ(l[3].idRecebimento, unico);
    EXPECT_EQ(l[3].vlDocumento, R("60,00"));
    EXPECT_EQ(l[3].dtVencimento, Venc1);
}

TEST_F(RetornoTest, RegistroVazioNaoCasaComRegistroVazio)
{
    const int porRegistro = titulo("111", "50,00", Venc1, "REG-9");
    titulo("", "70,00");   // neither number
    QList<LinhaRetorno> l = {linha("", "70,00", "70,00", Venc1), linha("nada", "50,00", "", {}, "REG-9"),
                             linha("000", "70,00", "70,00", Venc1, "")};
    ConciliacaoRetorno(*c).casar(l, daConta());
    EXPECT_EQ(l[0].tpSituacao, U("NE"));
    EXPECT_EQ(l[1].idRecebimento, porRegistro);
    EXPECT_EQ(l[2].tpSituacao, U("NE"));
}

TEST_F(RetornoTest, JaBaixadoEContado)
{
    const int id = titulo("321", "100,00", Venc1, "", "B", QDate(2024, 5, 5));
    QList<LinhaRetorno> l = {linha("321", "100,00"), linha("321", "0", "0", {}, "", "02")};
    EXPECT_EQ(ConciliacaoRetorno(*c).casar(l, daConta()), 1);
    EXPECT_EQ(l[0].idRecebimento, id);
    EXPECT_EQ(l[0].tpSituacao, U("BX"));
    EXPECT_EQ(l[0].txObservacao, U("BAIXADO EM 05/05/2024"));
    EXPECT_EQ(l[1].tpSituacao, U("IN"));
}

TEST_F(RetornoTest, MultaBradescoEJurosCorrigidos)
{
    titulo("B17", "100,00");
    titulo("REAL", "100,00");
    QList<LinhaRetorno> l = {linha("B17", "105,00", "", {}, "", "17"), linha("REAL", "103,00")};
    OpcoesConciliacao o = daConta();
    o.layout = U("237-09");
    o.prMulta = 2.0;
    o.corrigirJuros = true;
    ConciliacaoRetorno(*c).casar(l, o);
    EXPECT_EQ(l[0].vlMulta, R("2,00"));
    EXPECT_EQ(l[0].vlJuros, R("3,00"));
    EXPECT_EQ(l[0].tpSituacao, U("AG"));
    EXPECT_EQ(l[1].vlJuros, R("3,00"));
    EXPECT_EQ(l[1].tpSituacao, U("AG"));
}

// ------------------------------------------------------------ classification

TEST(ClassificacaoRetorno, Tabela)
{
    struct Caso {
        const char* pago;
        const char* juros;
        const char* multa;
        const char* desconto;
        const char* taxa;
        QDate recebido;
        const char* situacao;
        const char* diferenca;
    };
    const Caso casos[] = {
        {"102,00", "1,50", "0,50", "0", "0", {}, "AG", "2,00"},
        {"101,00", "0", "0", "0", "0", {}, "ER", "1,00"},
        {"95,00", "0", "0", "5,00", "0", {}, "AG", "0"},
        {"100,00", "0", "0", "0", "0", {}, "AG", "0"},
        {"99,00", "0", "0", "0", "0", {}, "ER", "-1,00"},
        {"103,50", "1,50", "0", "0", "2,00", {}, "AG", "3,50"},
        {"100,00", "0", "0", "0", "0", QDate(2024, 5, 2), "BX", "0"},
        {"0", "0", "0", "0", "0", {}, "IN", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.pago) + " " + c.situacao);
        LinhaRetorno l;
        l.vlDocumento = R("100,00");
        l.vlRecebimento = R(c.pago);
        l.vlJuros = R(c.juros);
        l.vlMulta = R(c.multa);
        l.vlDesconto = R(c.desconto);
        l.dtRecebimento = QDate(2024, 5, 8);
        ConciliacaoRetorno::classificar(l, c.recebido, R(c.taxa));
        EXPECT_EQ(l.tpSituacao, U(c.situacao));
        EXPECT_EQ(l.vlDiferenca, R(c.diferenca));
    }

    // settled by its situation, with no receipt date
    LinhaRetorno l;
    l.vlDocumento = l.vlRecebimento = R("100,00");
    l.dtCredito = QDate(2024, 5, 9);
    ConciliacaoRetorno::classificar(l, {}, {}, true);
    EXPECT_EQ(l.tpSituacao, U("BX"));
    EXPECT_EQ(l.txObservacao, U("BAIXADO"));
}

TEST(TotaisRetorno, SomamPorSituacaoECodigo)
{
    auto l = [](const char* sit, const char* cod, const char* pago, const char* doc) {
        LinhaRetorno r;
        r.tpSituacao = U(sit);
        r.tpOcorrencia = U(cod);
        r.vlRecebimento = R(pago);
        r.vlDocumento = R(doc);
        return r;
    };
    const TotaisRetorno t = TotaisRetorno::de({l("AG", "06", "100", "100"), l("ER", "06", "30", "25"),
                                              l("IN", "02", "0", "40"), l("IN", "03", "0", "7"),
                                              l("AG", "02", "10", "10")});
    EXPECT_EQ(t.total, R("140"));
    EXPECT_EQ(t.baixas, R("110"));
    EXPECT_EQ(t.diferenca, R("30"));
    EXPECT_EQ(t.confirmados, R("50"));
    EXPECT_EQ(t.rejeitados, R("7"));
}

// ------------------------------------------------------------ processing

TEST_F(RetornoTest, ProcessarRegistraBaixaEContaTudo)
{
    const int pago = titulo("P1", "100,00");
    const int errado = titulo("E1", "100,00");
    const int curto = titulo("C1", "100,00");
    const int rejeitado = titulo("R1", "100,00", Venc1, "", "B", QDate(2024, 5, 2));
    const int duas = titulo("D1", "50,00");
    const QString sqlAntes = m->tblRecebimentos.sql();

    LinhaRetorno a = linha("P1", "100,00", "100,00", Venc1, "REG77", "02");
    LinhaRetorno b = linha("E1", "101,00");
    LinhaRetorno ne = linha("NADA", "40,00");
    LinhaRetorno d = linha("C1", "90,00");
    LinhaRetorno rj = linha("R1", "0", "0", {}, "", "03");
    LinhaRetorno d1 = linha("D1", "50,00"), d2 = linha("D1", "50,00");
    QList<LinhaRetorno> l = {a, b, ne, d, rj, d1, d2};
    ConciliacaoRetorno(*c).casar(l, daConta());
    ASSERT_EQ(l[1].tpSituacao, U("ER"));
    ASSERT_EQ(l[2].tpSituacao, U("NE"));
    ASSERT_EQ(l[3].tpSituacao, U("ER"));
    l[3].tpSituacao = U("AG");   // a short payment passed by the user still leaves the title open

    // the second payment of one title is marked when the file is read
    ASSERT_EQ(l[5].tpSituacao, U("AG"));
    ASSERT_EQ(l[6].tpSituacao, U("ER"));

    ContagemProcessamento cont;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(l, 44, cont));
    EXPECT_EQ(cont.texto(), U("Fim do Processamento - Baixas: 2 - Registros: 1 - Rejeições: 1 - Ignorados: 2"));

    // "02" paid 100,00: registered and settled, stamped
    EXPECT_EQ(col(pago, "TP_SITUACAO").toString(), U("B"));
    EXPECT_EQ(col(pago, "CD_REGISTRO").toString(), U("REG77"));
    EXPECT_EQ(col(pago, "ID_CONTA_CREDITO").toInt(), 44);
    EXPECT_EQ(col(pago, "VL_RECEBIMENTO").toDouble(), 100.0);
    EXPECT_EQ(col(pago, "DT_RECEBIMENTO").toDate(), QDate(2024, 5, 8));
    EXPECT_EQ(col(pago, "DT_CREDITO").toDate(), QDate(2024, 5, 9));
    EXPECT_TRUE(col(pago, "DT_OCORRENCIA").isNull());
    EXPECT_EQ(col(pago, "ID_USUARIO").toInt(), 7);
    EXPECT_EQ(col(pago, "DT_ATUALIZACAO").toDateTime().date(), Agora.date());
    EXPECT_EQ(l[0].tpSituacao, U("BX"));

    // "ER" and "NE" change nothing
    EXPECT_TRUE(col(errado, "DT_RECEBIMENTO").isNull());
    EXPECT_TRUE(col(errado, "ID_USUARIO").isNull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_USUARIO IS NOT NULL").toInt(), 3);

    // short payment: the row says what was received; the title is untouched
    EXPECT_EQ(col(curto, "TP_SITUACAO").toString(), U("A"));
    EXPECT_TRUE(col(curto, "VL_RECEBIMENTO").isNull());
    EXPECT_TRUE(col(curto, "DT_RECEBIMENTO").isNull());
    EXPECT_TRUE(col(curto, "ID_USUARIO").isNull());
    EXPECT_EQ(l[3].tpSituacao, U("PR"));
    EXPECT_EQ(l[3].txObservacao, U("RECEBIDO MENOS QUE O DEVIDO - EM ABERTO"));
    EXPECT_EQ(l[3].vlRecebimento, R("90,00"));

    // rejection on a settled title: code and date only
    EXPECT_EQ(col(rejeitado, "TP_OCORRENCIA").toString(), U("03"));
    EXPECT_EQ(col(rejeitado, "DT_OCORRENCIA").toDate(), QDate(2024, 5, 8));
    EXPECT_EQ(col(rejeitado, "DT_RECEBIMENTO").toDate(), QDate(2024, 5, 2));

    // one title paid twice in one file: settled once
    EXPECT_EQ(col(duas, "TP_SITUACAO").toString(), U("B"));
    EXPECT_EQ(l[5].tpSituacao, U("BX"));
    EXPECT_EQ(l[6].tpSituacao, U("ER"));
    EXPECT_EQ(l[6].txObservacao, U("PAGAMENTO REPETIDO NO ARQUIVO"));

    EXPECT_EQ(m->tblRecebimentos.sql(), sqlAntes);
}

// Each bank account numbers its boletos from 00001: a file read for one
// account matches and settles only that account's titles.
TEST_F(RetornoTest, SoOsTitulosDaContaLidaCasamEBaixam)
{
    const int daPrimeira = titulo("00001", "100,00", Venc1, "", "B", QDate(2024, 5, 2), "0", 44);
    const int aberta = titulo("00002", "80,00", Venc1, "", "A", {}, "0", 44);
    const int daSegunda = titulo("00001", "100,00", Venc1, "", "A", {}, "0", 55);

    QList<LinhaRetorno> l = {linha("00001", "100,00"), linha("00002", "80,00")};
    EXPECT_EQ(ConciliacaoRetorno(*c).casar(l, daConta(55)), 0);
    EXPECT_EQ(l[0].idRecebimento, daSegunda);
    EXPECT_EQ(l[0].tpSituacao, U("AG"));
    EXPECT_EQ(l[1].tpSituacao, U("NE"));   // the first account's open title is not taken

    ContagemProcessamento cont;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(l, 55, cont));
    EXPECT_EQ(cont.baixas, 1);
    EXPECT_EQ(col(daSegunda, "TP_SITUACAO").toString(), U("B"));
    EXPECT_EQ(col(daSegunda, "ID_CONTA_CREDITO").toInt(), 55);
    EXPECT_EQ(col(daPrimeira, "DT_RECEBIMENTO").toDate(), QDate(2024, 5, 2));
    EXPECT_EQ(col(aberta, "TP_SITUACAO").toString(), U("A"));
    EXPECT_EQ(col(aberta, "ID_CONTA_CREDITO").toInt(), 44);
    EXPECT_TRUE(col(aberta, "DT_RECEBIMENTO").isNull());
}

// A title counts as settled by its situation; a settled title is never
// settled again by a later file.
TEST_F(RetornoTest, TituloBaixadoPelaSituacaoNaoEBaixadoDeNovo)
{
    const int semData = titulo("S1", "100,00", Venc1, "", "B");   // settled, no receipt date
    const int pago = titulo("S2", "100,00");

    QList<LinhaRetorno> primeiro = {linha("S2", "100,00")};
    ConciliacaoRetorno(*c).casar(primeiro, daConta());
    ContagemProcessamento cont;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(primeiro, 44, cont));
    ASSERT_EQ(col(pago, "TP_SITUACAO").toString(), U("B"));

    LinhaRetorno outra = linha("S2", "100,00");
    outra.dtRecebimento = outra.dtCredito = QDate(2024, 5, 20);
    QList<LinhaRetorno> segundo = {linha("S1", "100,00"), outra};
    EXPECT_EQ(ConciliacaoRetorno(*c).casar(segundo, daConta()), 2);
    EXPECT_EQ(segundo[0].tpSituacao, U("BX"));
    EXPECT_EQ(segundo[0].txObservacao, U("BAIXADO"));
    EXPECT_EQ(segundo[1].tpSituacao, U("BX"));
    EXPECT_EQ(segundo[1].txObservacao, U("BAIXADO EM 08/05/2024"));

    // settled by someone else between the reading and the processing
    QList<LinhaRetorno> terceiro = {linha("S1", "100,00")};
    terceiro[0].idRecebimento = semData;
    terceiro[0].vlDocumento = R("100,00");
    terceiro[0].tpSituacao = U("AG");
    ContagemProcessamento cont2;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(terceiro, 44, cont2));
    EXPECT_EQ(cont2.baixas, 0);
    EXPECT_EQ(terceiro[0].tpSituacao, U("BX"));
    EXPECT_TRUE(col(semData, "DT_RECEBIMENTO").isNull());
    EXPECT_TRUE(col(semData, "VL_RECEBIMENTO").isNull());
    EXPECT_EQ(col(pago, "DT_RECEBIMENTO").toDate(), QDate(2024, 5, 8));
}

// A paid line with neither occurrence nor credit date is an error row with
// its line number and settles nothing.
TEST_F(RetornoTest, PagamentoSemDataEErroESemBaixa)
{
    const int id = titulo("N1", "100,00");
    LinhaRetorno semData = linha("N1", "100,00");
    semData.dtOcorrencia = semData.dtRecebimento = semData.dtCredito = QDate();
    semData.linhaArquivo = 12;
    LinhaRetorno naoAchado = semData;
    naoAchado.cdBoleto = U("NADA");
    naoAchado.linhaArquivo = 13;
    QList<LinhaRetorno> l = {semData, naoAchado};
    EXPECT_EQ(ConciliacaoRetorno(*c).casar(l, daConta()), 0);
    EXPECT_EQ(l[0].idRecebimento, id);
    EXPECT_EQ(l[0].tpSituacao, U("ER"));
    EXPECT_EQ(l[0].txObservacao, U("PAGAMENTO SEM DATA - LINHA 12"));
    EXPECT_EQ(l[1].tpSituacao, U("ER"));
    EXPECT_EQ(l[1].txObservacao, U("PAGAMENTO SEM DATA - LINHA 13"));

    // even a row passed by hand as "AG" settles nothing
    l[0].tpSituacao = U("AG");
    ContagemProcessamento cont;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(l, 44, cont));
    EXPECT_EQ(cont.texto(), U("Fim do Processamento - Baixas: 0 - Registros: 0 - Rejeições: 0 - Ignorados: 2"));
    EXPECT_EQ(col(id, "TP_SITUACAO").toString(), U("A"));
    EXPECT_TRUE(col(id, "DT_RECEBIMENTO").isNull());
    EXPECT_TRUE(col(id, "ID_USUARIO").isNull());
}

// A short deposit leaves the title as it was; a later payment of the whole
// amount settles it.
TEST_F(RetornoTest, DepositoCurtoDeixaOTituloParaOPagamentoSeguinte)
{
    const int id = titulo("00007", "100,00");
    QList<LinhaRetorno> curto = {linha("00007", "60,00")};
    ConciliacaoRetorno(*c).casar(curto, daConta());
    ASSERT_EQ(curto[0].tpSituacao, U("ER"));
    curto[0].tpSituacao = U("AG");   // passed by the user
    ContagemProcessamento cont;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(curto, 44, cont));
    EXPECT_EQ(cont.baixas, 0);
    EXPECT_EQ(curto[0].txObservacao, U("RECEBIDO MENOS QUE O DEVIDO - EM ABERTO"));
    EXPECT_EQ(col(id, "TP_SITUACAO").toString(), U("A"));
    EXPECT_TRUE(col(id, "DT_RECEBIMENTO").isNull());
    EXPECT_TRUE(col(id, "VL_RECEBIMENTO").isNull());
    EXPECT_TRUE(col(id, "DT_CREDITO").isNull());

    LinhaRetorno inteiro = linha("00007", "100,00");
    inteiro.dtRecebimento = QDate(2024, 5, 25);
    QList<LinhaRetorno> depois = {inteiro};
    EXPECT_EQ(ConciliacaoRetorno(*c).casar(depois, daConta()), 0);
    ASSERT_EQ(depois[0].tpSituacao, U("AG"));
    ContagemProcessamento cont2;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(depois, 44, cont2));
    EXPECT_EQ(cont2.baixas, 1);
    EXPECT_EQ(col(id, "TP_SITUACAO").toString(), U("B"));
    EXPECT_EQ(col(id, "DT_RECEBIMENTO").toDate(), QDate(2024, 5, 25));
    EXPECT_EQ(col(id, "VL_RECEBIMENTO").toDouble(), 100.0);
}

// The totals after processing: what was settled, and what was not.
TEST_F(RetornoTest, TotaisDepoisDeProcessar)
{
    titulo("T1", "100,00");
    titulo("T2", "100,00");
    QList<LinhaRetorno> l = {linha("T1", "100,00"), linha("T2", "60,00")};
    ConciliacaoRetorno(*c).casar(l, daConta());
    TotaisRetorno t = TotaisRetorno::de(l);
    EXPECT_EQ(t.baixas, R("100,00"));
    EXPECT_EQ(t.diferenca, R("60,00"));

    ContagemProcessamento cont;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(l, 44, cont));
    t = TotaisRetorno::de(l);
    EXPECT_EQ(t.total, R("160,00"));
    EXPECT_EQ(t.baixas, R("100,00"));
    EXPECT_EQ(t.diferenca, R("60,00"));

    // a title already settled before the file counts as not settled by it
    QList<LinhaRetorno> deNovo = {linha("T1", "100,00")};
    ConciliacaoRetorno(*c).casar(deNovo, daConta());
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(deNovo, 44, cont));
    t = TotaisRetorno::de(deNovo);
    EXPECT_EQ(t.baixas, Currency());
    EXPECT_EQ(t.diferenca, R("100,00"));
}

// Two lines of one reading paying the same title: the second is marked when
// the file is read, so "Valor Baixas" counts the title once before and after
// the processing, which settles it once.
TEST_F(RetornoTest, DuasLinhasDoMesmoTituloUmaBaixa)
{
    const int id = titulo("W1", "100,00");
    titulo("W2", "50,00");
    LinhaRetorno registro = linha("W1", "0", "100,00", Venc1, "REG-W1", "02");
    LinhaRetorno primeira = linha("W1", "100,00"), segunda = linha("W1", "100,00"), outra = linha("W2", "50,00");
    registro.linhaArquivo = 3;
    primeira.linhaArquivo = 5;
    segunda.linhaArquivo = 9;
    outra.linhaArquivo = 11;
    LinhaRetorno curta = linha("W2", "20,00");   // short: never settles, so the next line of W2 is no repeat
    curta.linhaArquivo = 10;
    QList<LinhaRetorno> l = {registro, primeira, curta, segunda, outra};
    ConciliacaoRetorno(*c).casar(l, daConta());
    EXPECT_EQ(l[0].tpSituacao, U("IN"));   // a registration is not a payment
    EXPECT_EQ(l[1].tpSituacao, U("AG"));
    EXPECT_EQ(l[2].tpSituacao, U("ER"));
    EXPECT_EQ(l[3].tpSituacao, U("ER"));
    EXPECT_EQ(l[3].txObservacao, U("PAGAMENTO REPETIDO - VER LINHA 5"));
    EXPECT_EQ(l[3].idRecebimento, id);
    EXPECT_EQ(l[4].tpSituacao, U("AG"));
    TotaisRetorno t = TotaisRetorno::de(l);
    EXPECT_EQ(t.total, R("270,00"));
    EXPECT_EQ(t.baixas, R("150,00"));
    EXPECT_EQ(t.diferenca, R("120,00"));

    ContagemProcessamento cont;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(l, 44, cont));
    EXPECT_EQ(cont.texto(), U("Fim do Processamento - Baixas: 2 - Registros: 1 - Rejeições: 0 - Ignorados: 2"));
    EXPECT_EQ(col(id, "VL_RECEBIMENTO").toDouble(), 100.0);
    EXPECT_EQ(col(id, "CD_REGISTRO").toString(), U("REG-W1"));
    t = TotaisRetorno::de(l);
    EXPECT_EQ(t.baixas, R("150,00"));
}

// Between the reading and the processing another user cancels one title,
// deletes another and settles a third, on a second connection: processing
// writes none of them, each line says why, and the totals hold only what
// was settled.
TEST_F(RetornoTest, TituloMudadoDepoisDaLeituraNaoEGravado)
{
    const int cancelado = titulo("M1", "100,00");
    const int apagado = titulo("M2", "100,00");
    const int baixado = titulo("M3", "100,00");
    const int pago = titulo("M4", "100,00");
    const int registrado = titulo("M5", "100,00");
    QList<LinhaRetorno> l = {linha("M1", "100,00"), linha("M2", "100,00"), linha("M3", "100,00"),
                             linha("M4", "100,00"), linha("M5", "0", "100,00", Venc1, "REG-M5", "02")};
    ConciliacaoRetorno(*c).casar(l, daConta());
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(l[i].tpSituacao, U("AG")) << i;
    ASSERT_EQ(TotaisRetorno::de(l).baixas, R("400,00"));

    auto outro = db.openAnother();
    ASSERT_TRUE(outro->exec("UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'X' WHERE ID_RECEBIMENTO IN (?, ?)",
                            {cancelado, registrado}));
    ASSERT_TRUE(outro->exec("DELETE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {apagado}));
    ASSERT_TRUE(outro->exec("UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'B', DT_RECEBIMENTO = '2024-05-09', "
                            "VL_RECEBIMENTO = 100 WHERE ID_RECEBIMENTO = ?",
                            {baixado}));

    ContagemProcessamento cont;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(l, 44, cont));
    EXPECT_EQ(cont.texto(), U("Fim do Processamento - Baixas: 1 - Registros: 0 - Rejeições: 0 - Ignorados: 4"));
    EXPECT_EQ(l[0].tpSituacao, U("ER"));
    EXPECT_EQ(l[0].txObservacao, U("TÍTULO CANCELADO APÓS A LEITURA"));
    EXPECT_EQ(l[1].tpSituacao, U("NE"));
    EXPECT_EQ(l[1].txObservacao, U("TÍTULO EXCLUÍDO APÓS A LEITURA"));
    EXPECT_EQ(l[2].tpSituacao, U("BX"));
    EXPECT_EQ(l[2].txObservacao, U("BAIXADO EM 09/05/2024 APÓS A LEITURA"));
    EXPECT_EQ(l[3].tpSituacao, U("BX"));
    EXPECT_TRUE(l[3].baixou);
    EXPECT_EQ(l[4].tpSituacao, U("ER"));
    EXPECT_EQ(l[4].txObservacao, U("TÍTULO CANCELADO APÓS A LEITURA"));

    // what the other user saved stays; nothing of this file is on those titles
    EXPECT_EQ(col(cancelado, "TP_SITUACAO").toString(), U("X"));
    EXPECT_TRUE(col(cancelado, "DT_RECEBIMENTO").isNull());
    EXPECT_TRUE(col(cancelado, "VL_RECEBIMENTO").isNull());
    EXPECT_TRUE(col(cancelado, "ID_USUARIO").isNull());
    EXPECT_TRUE(col(registrado, "CD_REGISTRO").toString().isEmpty());
    EXPECT_TRUE(col(registrado, "TP_OCORRENCIA").isNull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {apagado}).toInt(), 0);
    EXPECT_EQ(col(baixado, "DT_RECEBIMENTO").toDate(), QDate(2024, 5, 9));
    EXPECT_TRUE(col(baixado, "DT_CREDITO").isNull());
    EXPECT_TRUE(col(baixado, "ID_USUARIO").isNull());
    EXPECT_EQ(col(pago, "TP_SITUACAO").toString(), U("B"));

    const TotaisRetorno t = TotaisRetorno::de(l);
    EXPECT_EQ(t.total, R("400,00"));
    EXPECT_EQ(t.baixas, R("100,00"));
    EXPECT_EQ(t.diferenca, R("300,00"));
}

// Another user settles the title on a second connection between the reading
// and the processing: processing leaves what that user saved.
TEST_F(RetornoTest, BaixaDeOutroUsuarioDepoisDaLeituraFica)
{
    const int id = titulo("U1", "100,00");
    QList<LinhaRetorno> l = {linha("U1", "100,00")};
    ConciliacaoRetorno(*c).casar(l, daConta());
    ASSERT_EQ(l[0].tpSituacao, U("AG"));

    auto outro = db.openAnother();
    ASSERT_TRUE(outro->exec("UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'B', DT_RECEBIMENTO = '2026-03-02', VL_RECEBIMENTO = 98, "
                            "ID_CONTA_CREDITO = 44 "
                            "WHERE ID_RECEBIMENTO = ?",
                            {id}));
    ContagemProcessamento cont;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(l, 44, cont));
    EXPECT_EQ(cont.baixas, 0);
    EXPECT_EQ(l[0].tpSituacao, U("BX"));
    EXPECT_FALSE(l[0].baixou);
    EXPECT_EQ(col(id, "VL_RECEBIMENTO").toDouble(), 98.0);
    EXPECT_EQ(col(id, "DT_RECEBIMENTO").toDate(), QDate(2026, 3, 2));
    EXPECT_TRUE(col(id, "ID_USUARIO").isNull());
}

// A short payment undone inside the file and a later refusal by the
// database: nothing of the file is kept, the short title included.
TEST_F(RetornoTest, RecusaDepoisDeUmPagamentoCurtoNadaFica)
{
    const int curto = titulo("K1", "100,00");
    const int pago = titulo("K2", "100,00");
    const int recusado = titulo("K3", "100,00");
    exec("CREATE EXCEPTION E_RECUSA_K 'baixa recusada'");
    exec("CREATE TRIGGER TR_RECUSA_K FOR ORV_RECEBIMENTOS BEFORE UPDATE AS BEGIN "
         "IF (NEW.CD_CREDITO = 'K3' AND NEW.DT_RECEBIMENTO IS NOT NULL) THEN EXCEPTION E_RECUSA_K; END");
    c->clearMetadataCache();
    QList<LinhaRetorno> l = {linha("K1", "40,00"), linha("K2", "100,00"), linha("K3", "100,00")};
    ConciliacaoRetorno(*c).casar(l, daConta());
    l[0].tpSituacao = U("AG");
    ContagemProcessamento cont;
    EXPECT_FALSE(ProcessamentoRetorno(*m).processar(l, 44, cont));
    EXPECT_EQ(c->defaultHandler().errors.size(), 1u);
    c->defaultHandler().errors.clear();
    EXPECT_FALSE(c->inTransaction());
    for (const int id : {curto, pago, recusado}) {
        EXPECT_EQ(col(id, "TP_SITUACAO").toString(), U("A"));
        EXPECT_TRUE(col(id, "DT_RECEBIMENTO").isNull());
        EXPECT_TRUE(col(id, "VL_RECEBIMENTO").isNull());
    }
    EXPECT_FALSE(l[1].baixou);
    EXPECT_EQ(l[1].tpSituacao, U("AG"));
}

// The file is applied in one transaction: a write the database refuses
// undoes the ones before it, and the lines and counts are as they were.
TEST_F(RetornoTest, UmaRecusaDoBancoDesfazOArquivoInteiro)
{
    const int primeiro = titulo("F1", "100,00");
    const int segundo = titulo("F2", "100,00");
    exec("CREATE EXCEPTION E_RECUSA 'baixa recusada'");
    exec("CREATE TRIGGER TR_RECUSA FOR ORV_RECEBIMENTOS BEFORE UPDATE AS BEGIN "
         "IF (NEW.CD_CREDITO = 'F2' AND NEW.DT_RECEBIMENTO IS NOT NULL) THEN EXCEPTION E_RECUSA; END");
    c->clearMetadataCache();
    QList<LinhaRetorno> l = {linha("F1", "100,00", "100,00", Venc1, "REG1", "02"), linha("F2", "100,00")};
    ConciliacaoRetorno(*c).casar(l, daConta());
    const QList<LinhaRetorno> antes = l;

    ContagemProcessamento cont;
    EXPECT_FALSE(ProcessamentoRetorno(*m).processar(l, 44, cont));
    EXPECT_EQ(c->defaultHandler().errors.size(), 1u);
    c->defaultHandler().errors.clear();
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(cont.texto(), U("Fim do Processamento - Baixas: 0 - Registros: 0 - Rejeições: 0 - Ignorados: 0"));
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].tpSituacao, antes[i].tpSituacao);
        EXPECT_EQ(l[i].txObservacao, antes[i].txObservacao);
    }
    for (const int id : {primeiro, segundo}) {
        EXPECT_EQ(col(id, "TP_SITUACAO").toString(), U("A"));
        EXPECT_TRUE(col(id, "DT_RECEBIMENTO").isNull());
        EXPECT_TRUE(col(id, "CD_REGISTRO").toString().isEmpty());
    }
    EXPECT_FALSE(m->tblRecebimentos.controlsDisabled());
}

// Warnings of the program while a scope lives (a field a rule asks for and
// the reading does not carry is one).
class AvisosAnotados {
public:
    AvisosAnotados() { s_avisos.clear(); m_anterior = qInstallMessageHandler(&anotar); }
    ~AvisosAnotados() { qInstallMessageHandler(m_anterior); }
    const QStringList& avisos() const { return s_avisos; }

private:
    static void anotar(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
    {
        if (tipo != QtDebugMsg && tipo != QtInfoMsg)
            s_avisos << texto;
    }
    static inline QStringList s_avisos;
    QtMessageHandler m_anterior = nullptr;
};

// Between the reading and the processing another user changes, on a second
// connection, what the settlement is judged by (the fee, the priority, the
// document, a boleto rate): each title is judged as it stands then, and no
// rule finds a field missing from the processing's reading.
TEST_F(RetornoTest, OQueOutroMudouDepoisDaLeituraDecideABaixa)
{
    struct Caso {
        const char* boleto;
        const char* pago;
        const char* mudanca;   // the other user's change
        const char* situacao;  // the title's afterwards
        const char* linha;     // the line's situation and text
        const char* observacao;
    };
    const Caso casos[] = {
        {"Q1", "100,00", "VL_BOLETO_TAXA = 2.5", "A", "PR", "RECEBIDO MENOS QUE O DEVIDO - EM ABERTO"},
        {"Q2", "99,97", "TP_PRIORIDADE = 'S'", "B", "BX", ""},
        {"Q3", "100,00", "VL_DOCUMENTO = 90", "A", "PR", "RECEBIDO MAIS QUE O DEVIDO - EM ABERTO"},
        {"Q4", "100,00", "PR_BOLETO_MULTA = 2, VL_BOLETO_MULTA = 0", "B", "BX", ""},
    };
    QList<LinhaRetorno> l;
    QList<int> ids;
    for (const Caso& k : casos) {
        ids << titulo(k.boleto, "100,00");
        l << linha(k.boleto, k.pago);
    }
    ConciliacaoRetorno(*c).casar(l, daConta());
    auto outro = db.openAnother();
    for (int i = 0; i < l.size(); ++i) {
        l[i].tpSituacao = U("AG");   // a line of another amount passed by the user
        ASSERT_TRUE(outro->exec(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET %1 WHERE ID_RECEBIMENTO = ?")
                                    .arg(U(casos[i].mudanca)),
                                {ids[i]}));
    }

    AvisosAnotados avisos;
    ContagemProcessamento cont;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(l, 44, cont));
    EXPECT_TRUE(avisos.avisos().isEmpty()) << avisos.avisos().join(u'\n').toStdString();
    EXPECT_EQ(cont.baixas, 2);
    for (int i = 0; i < l.size(); ++i) {
        SCOPED_TRACE(casos[i].boleto);
        EXPECT_EQ(col(ids[i], "TP_SITUACAO").toString(), U(casos[i].situacao));
        EXPECT_EQ(l[i].tpSituacao, U(casos[i].linha));
        EXPECT_EQ(l[i].txObservacao, U(casos[i].observacao));
        const bool baixado = l[i].tpSituacao == u"BX";
        EXPECT_EQ(col(ids[i], "DT_RECEBIMENTO").isNull(), !baixado);
        EXPECT_EQ(col(ids[i], "ID_USUARIO").isNull(), !baixado);
    }
    EXPECT_EQ(col(ids[1], "VL_RECEBIMENTO").toDouble(), 99.97);
    // a rate set with no amount: the settlement's post works the amount out
    EXPECT_EQ(col(ids[3], "VL_BOLETO_MULTA").toDouble(), 2.0);
}

// The card-fee payable tied to a title is paid when a return settles the
// title, on the title's receipt date; a cancelled one, one of a title the
// file leaves open and one of a title not in the file stay as they were.
TEST_F(RetornoTest, PagamentoVinculadoPagoPelaBaixaDoRetorno)
{
    const int pago = titulo("V1", "100,00");
    const int curto = titulo("V2", "100,00");
    const int fora = titulo("V3", "100,00");
    int n = 0;
    auto taxa = [&](int recebimento, const char* situacao) {
        const int id = ++n;
        exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, ID_RECEBIMENTO, VL_DOCUMENTO, "
             "DT_VENCIMENTO) VALUES (?, 'R', ?, ?, 3.5, '2024-05-30')",
             {id, U(situacao), recebimento});
        return id;
    };
    const int daBaixa = taxa(pago, "A"), cancelada = taxa(pago, "X"), doCurto = taxa(curto, "A"),
              deFora = taxa(fora, "A");
    QList<LinhaRetorno> l = {linha("V1", "100,00"), linha("V2", "60,00")};
    ConciliacaoRetorno(*c).casar(l, daConta());
    l[1].tpSituacao = U("AG");
    ContagemProcessamento cont;
    ASSERT_TRUE(ProcessamentoRetorno(*m).processar(l, 44, cont));
    EXPECT_EQ(cont.baixas, 1);
    auto pagamento = [&](int id, const char* coluna) {
        return scalar(QStringLiteral("SELECT %1 FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?").arg(U(coluna)), {id});
    };
    EXPECT_EQ(pagamento(daBaixa, "TP_SITUACAO").toString(), U("B"));
    EXPECT_EQ(pagamento(daBaixa, "VL_PAGAMENTO").toDouble(), 3.5);
    EXPECT_EQ(pagamento(daBaixa, "DT_PAGAMENTO").toDate(), QDate(2024, 5, 8));
    for (const int id : {cancelada, doCurto, deFora}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(pagamento(id, "DT_PAGAMENTO").isNull());
        EXPECT_TRUE(pagamento(id, "VL_PAGAMENTO").isNull());
    }
    EXPECT_EQ(pagamento(cancelada, "TP_SITUACAO").toString(), U("X"));
}

}  // namespace
