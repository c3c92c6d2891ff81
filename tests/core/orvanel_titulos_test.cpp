// Rules of the financial data module's titles, on a fresh database.
#include "OrvanelTeste.h"
#include "support/Valores.h"

namespace {
// The time of day is 14:30, not midnight, so a date-only stamp such as DT_LANCAMENTO can be told
// apart from the full DT_ATUALIZACAO.
const QDateTime AgoraTitulos(QDate(2024, 5, 10), QTime(14, 30, 0));
const QDate HojeTitulos = AgoraTitulos.date();
// Two days before today. Split remainders fall due on it, and the receipt tests use it as their
// receipt date.
const QDate Pagamento(2024, 5, 8);
}

// Fixture for the titles; its module writes with user 7 and with the moment above as its current
// time.
class TitulosTest : public OrvanelTeste {
protected:
    TitulosTest() : OrvanelTeste(AgoraTitulos, 7) {}
    // 21 is the receivables' debit account, 31 the payables' credit account, and 61 the contract's
    // revenue account.
    void AntesDoModulo() override { contasPlano({21, 31, 61}); }
    // Counts every insert and update of a table from now on.
    void contarEscritas(const QString &tabela)
    {
        // Creates a sequence and a trigger that bumps it on every insert or update of the table.
        // Both have fixed names, so a test may set this up only once.
        exec("CREATE SEQUENCE ESCRITAS");
        exec("CREATE TRIGGER CONTA_ESCRITAS FOR " + tabela
             + " AFTER INSERT OR UPDATE AS DECLARE X BIGINT; BEGIN X = GEN_ID(ESCRITAS, 1); END");
    }
    // GEN_ID with a step of 0 reads the sequence without moving it, so this returns the writes
    // counted so far.
    int escritas() { return scalar("SELECT GEN_ID(ESCRITAS, 0) FROM RDB$DATABASE").toInt(); }

    // An open payable of `documento`, posted through the module.
    int novoPagamento(const char *documento, const QString &descricao = "Aluguel")
    {
        // Opens the payables only when closed, then appends an open payable on account 31, issued
        // 2024-04-01 and due 2024-05-01. The amount is given as text such as "100,00".
        DataSet &p = m->tblPagamentos;
        if (!p.isActive()) {
            EXPECT_TRUE(p.open());
        }
        EXPECT_TRUE(p.append());
        p["ID_CONTA_CREDITO"].setAsInteger(31);
        p["TX_DESCRICAO"].setAsString(descricao);
        p["DT_EMISSAO"].setAsDate(QDate(2024, 4, 1));
        p["DT_VENCIMENTO"].setAsDate(QDate(2024, 5, 1));
        p["VL_DOCUMENTO"].setAsCurrency(reais(documento));
        EXPECT_TRUE(p.post());
        // The key is read after post, from the row the set stands on.
        return p["ID_PAGAMENTO"].asInteger();
    }
    int novoRecebimento(const char *documento)
    {
        // Same pattern as novoPagamento, for a receivable on account 21 due 2024-05-01, with no
        // issue date set.
        DataSet &r = m->tblRecebimentos;
        if (!r.isActive()) {
            EXPECT_TRUE(r.open());
        }
        EXPECT_TRUE(r.append());
        r["ID_CONTA_DEBITO"].setAsInteger(21);
        r["TX_DESCRICAO"].setAsString("Mensalidade");
        r["DT_VENCIMENTO"].setAsDate(QDate(2024, 5, 1));
        r["VL_DOCUMENTO"].setAsCurrency(reais(documento));
        EXPECT_TRUE(r.post());
        return r["ID_RECEBIMENTO"].asInteger();
    }
};

TEST_F(TitulosTest, PayableDefaultsAndStamps)
{
    const int id = novoPagamento("100,00");
    EXPECT_GT(id, 0);
    Query q(*c);
    ASSERT_TRUE(q.exec("SELECT TP_PAGAMENTO, TP_SITUACAO, DT_LANCAMENTO, TP_CONFERIDO, TP_APROVADO, TP_CONTABILIZAR, "
                       "TP_CUSTO, TP_LIBERADO, TP_COBRANCA, TP_NOTAFISCAL, TP_LANCAMENTO, ID_LANCAMENTO, ID_USUARIO, "
                       "DT_ATUALIZACAO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = " + QString::number(id)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "R");
    EXPECT_EQ(q.value(1).toString(), "A");
    // DT_LANCAMENTO is today at midnight, not the 14:30 of the stamp below.
    EXPECT_EQ(q.value(2).toDateTime(), QDateTime(HojeTitulos, QTime(0, 0)));
    // Columns 3 to 9, TP_CONFERIDO through TP_NOTAFISCAL, all default to "N".
    for (int i = 3; i <= 9; ++i) EXPECT_EQ(q.value(i).toString(), "N") << i;
    EXPECT_EQ(q.value(10).toString(), "ORV");
    EXPECT_TRUE(q.value(11).isNull()); // payables keep no origin of their own
    EXPECT_EQ(q.value(12).toInt(), 7);
    EXPECT_EQ(q.value(13).toDateTime(), AgoraTitulos);
}

// A paid amount or a payment date settles a payable.  A payment below what
// is owed splits the title: the row becomes the settled part and an open
// title follows for the rest, due on the payment date.
TEST_F(TitulosTest, PayablePaymentsSettleSplitOrLeaveOpen)
{
    // Each case: the amounts typed, the situation set, then the expected document of the edited
    // row, its final situation and the remainder. The cases fit one rule: a split happens when
    // paid plus discount stays below the document, and the remainder is the document less the paid
    // amount. So 60 plus 10 of discount still leaves 40 open, 90 plus 10 closes 100 with no split,
    // and 60 with -5 splits into 60 and 40.
    struct Caso {
        const char *documento, *pago, *desconto, *situacao;
        const char *documentoBaixado, *situacaoFinal, *restante; // restante "" = no remainder
        bool semData = false;  // the payment date cleared too
    } casos[] = {
        {"100,00", "60,00", "0", "A", "60,00", "B", "40,00"},
        {"100,00", "60,00", "10,00", "A", "60,00", "B", "40,00"}, // the discount stays on the settled part
        {"100,00", "90,00", "10,00", "A", "100,00", "B", ""},
        {"100,00", "100,00", "0", "A", "100,00", "B", ""},
        {"100,00", "0", "0", "B", "100,00", "A", "", true},       // nothing paid and no date: open again
        {"100,00", "0", "0", "A", "100,00", "B", ""},             // a payment date alone settles, as it asks the right to
        {"100,00", "60,00", "-5,00", "A", "60,00", "B", "40,00"}, // split once, never again
        {"100,00", "60,00", "0", "X", "100,00", "X", ""},         // a cancelled title owes nothing
        {"100,00", "60,00", "0", "P", "60,00", "P", "40,00"},
    };
    int n = 0;
    for (const Caso &k : casos) {
        SCOPED_TRACE(++n);
        const int id = novoPagamento(k.documento);
        DataSet &p = m->tblPagamentos;
        ASSERT_TRUE(p.locate("ID_PAGAMENTO", id));
        ASSERT_TRUE(p.edit());
        p["TP_SITUACAO"].setAsString(k.situacao);
        // A foreign origin, "SCP" with a distinct id, is set so the remainder can be checked to
        // copy it.
        p["TP_LANCAMENTO"].setAsString("SCP");
        p["ID_LANCAMENTO"].setAsInteger(500 + n);
        if (k.semData) p["DT_PAGAMENTO"].clear();
        else p["DT_PAGAMENTO"].setAsDate(Pagamento);
        p["VL_PAGAMENTO"].setAsCurrency(reais(k.pago));
        p["VL_DESCONTO"].setAsCurrency(reais(k.desconto));
        ASSERT_TRUE(p.post());
        EXPECT_EQ(p.state(), DataSetState::Browse);
        // BaixaParcial is a flag the receivables' window raises. A payable's own split must not
        // leave it at "S".
        EXPECT_NE(m->BaixaParcial, "S");

        Query q(*c);
        ASSERT_TRUE(q.exec("SELECT VL_DOCUMENTO, TP_SITUACAO, TX_DESCRICAO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = "
                           + QString::number(id)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(Currency::fromDouble(q.value(0).toDouble()), reais(k.documentoBaixado));
        EXPECT_EQ(q.value(1).toString(), k.situacaoFinal);
        // When a split happens, both rows take the prefixed description; otherwise the description
        // stays as typed.
        const QString descricao = *k.restante ? "Pgtº.Parc. - Aluguel" : "Aluguel";
        EXPECT_EQ(q.value(2).toString(), descricao);

        // Keys only grow, so rows above id are exactly the ones this post added.
        const int seguintes = scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO > ?", {id}).toInt();
        if (!*k.restante) {
            EXPECT_EQ(seguintes, 0);
            continue;
        }
        ASSERT_EQ(seguintes, 1);
        // The remainder must be open and due on the payment date. It copies the description,
        // origin, credit account and issue date, is stamped today, and carries none of the
        // payment's amount, date or discount.
        ASSERT_TRUE(q.exec("SELECT VL_DOCUMENTO, TP_SITUACAO, DT_VENCIMENTO, TX_DESCRICAO, TP_LANCAMENTO, ID_LANCAMENTO, "
                           "ID_CONTA_CREDITO, DT_LANCAMENTO, DT_EMISSAO, VL_PAGAMENTO, DT_PAGAMENTO, VL_DESCONTO "
                           "FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO > " + QString::number(id)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(Currency::fromDouble(q.value(0).toDouble()), reais(k.restante));
        EXPECT_EQ(q.value(1).toString(), "A");
        EXPECT_EQ(q.value(2).toDateTime(), QDateTime(Pagamento, QTime(0, 0)));
        EXPECT_EQ(q.value(3).toString(), descricao);
        EXPECT_EQ(q.value(4).toString(), "SCP");
        EXPECT_EQ(q.value(5).toInt(), 500 + n);
        EXPECT_EQ(q.value(6).toInt(), 31);
        EXPECT_EQ(q.value(7).toDateTime(), QDateTime(HojeTitulos, QTime(0, 0)));
        EXPECT_EQ(q.value(8).toDateTime(), QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
        EXPECT_TRUE(q.value(9).isNull());
        EXPECT_TRUE(q.value(10).isNull());
        EXPECT_TRUE(q.value(11).isNull());
        // the list stands on the new open title
        EXPECT_EQ(Currency::fromDouble(p["VL_DOCUMENTO"].asFloat()), reais(k.restante));
        // Clearing the table and refreshing keeps each case's rows apart. The next novoPagamento
        // appends to the refreshed, empty set.
        exec("DELETE FROM ORV_PAGAMENTOS");
        ASSERT_TRUE(p.refresh());
    }
}

TEST_F(TitulosTest, PartialPaymentWritesEachRowOnce)
{
    const int id = novoPagamento("100,00");
    // Counting starts after the payable is created, so only the split's own writes are seen. Any
    // second update of either row would make the count 3.
    contarEscritas("ORV_PAGAMENTOS");
    DataSet &p = m->tblPagamentos;
    ASSERT_TRUE(p.locate("ID_PAGAMENTO", id));
    p.edit();
    p["DT_PAGAMENTO"].setAsDate(Pagamento);
    p["VL_PAGAMENTO"].setAsCurrency(reais("60,00"));
    ASSERT_TRUE(p.post());
    EXPECT_EQ(escritas(), 2); // the settled part, then its remainder
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 2);
    // The open list shows both rows right away, with no refresh.
    EXPECT_EQ(p.recordCount(), 2);
}

// The whole payment is refused by the database: the row stays as the user
// typed it, nothing new is written, and posting again after the cause is gone
// settles it as usual.
TEST_F(TitulosTest, RefusedPartialPaymentLeavesTheTitleAsTyped)
{
    const int id = novoPagamento("100,00");
    // The check refuses any description starting with "Pgt", which the split gives to both rows.
    // This makes the whole partial payment fail in the database.
    exec("ALTER TABLE ORV_PAGAMENTOS ADD CONSTRAINT CK_TESTE CHECK (TX_DESCRICAO NOT STARTING WITH 'Pgt')");
    c->clearMetadataCache();
    DataSet &p = m->tblPagamentos;
    ASSERT_TRUE(p.locate("ID_PAGAMENTO", id));
    p.edit();
    p["DT_PAGAMENTO"].setAsDate(Pagamento);
    p["VL_PAGAMENTO"].setAsCurrency(reais("60,00"));
    // The post fails and exactly one error reaches the handler. It is cleared so later checks
    // start clean.
    EXPECT_FALSE(p.post());
    EXPECT_EQ(c->defaultHandler().errors.size(), 1u);
    c->defaultHandler().errors.clear();
    // The row stays in Edit with the 100 document and the description as typed. The split's
    // changes to the row are not left on screen.
    EXPECT_EQ(p.state(), DataSetState::Edit);
    EXPECT_EQ(p["VL_DOCUMENTO"].asCurrency(), reais("100,00"));
    EXPECT_EQ(p["TX_DESCRICAO"].asString(), "Aluguel");
    EXPECT_NE(m->BaixaParcial, "S");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 1);
    EXPECT_EQ(scalar("SELECT VL_DOCUMENTO FROM ORV_PAGAMENTOS").toDouble(), 100.0);

    exec("ALTER TABLE ORV_PAGAMENTOS DROP CONSTRAINT CK_TESTE");
    // The same edit posts once the constraint is gone. It yields the 60 settled part and the 40
    // remainder, which still add up to 100.
    ASSERT_TRUE(p.post());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 2);
    EXPECT_EQ(scalar("SELECT SUM(VL_DOCUMENTO) FROM ORV_PAGAMENTOS").toDouble(), 100.0);
}

// The rates keep the configuration's four places: a daily interest of
// 0,0333 % is not cut to 0,03 % (a tenth of the interest).
TEST_F(TitulosTest, ReceivableDefaultsTakeTheConfiguredRatesWithTheirFourPlaces)
{
    // The configuration rates have up to four decimal places, which the new receivable must copy
    // exactly.
    exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, PR_JUROS, PR_MULTA, PR_DESCONTO_DIA, PR_DESCONTO_FIXO) "
         "VALUES (1, 0.0333, 2, 0.125, 5.555)");
    DataSet &r = m->tblRecebimentos;
    ASSERT_TRUE(r.open());
    ASSERT_TRUE(r.append());
    // The key is handed out on append, before any post.
    EXPECT_GT(r["ID_RECEBIMENTO"].asInteger(), 0);
    EXPECT_EQ(r["TP_RECEBIMENTO"].asString(), "R");
    EXPECT_EQ(r["TP_SITUACAO"].asString(), "A");
    EXPECT_EQ(r["DT_LANCAMENTO"].asDateTime(), QDateTime(HojeTitulos, QTime(0, 0)));
    EXPECT_EQ(r["TP_CONFERIDO"].asString(), "N");
    EXPECT_EQ(r["TP_CONTABILIZAR"].asString(), "N");
    EXPECT_EQ(r["TP_CUSTO"].asString(), "N");
    EXPECT_EQ(r["TP_LANCAMENTO"].asString(), "ORV");
    EXPECT_EQ(r["PR_BOLETO_JUROS"].asCurrency(), reais("0,0333"));
    EXPECT_EQ(r["PR_BOLETO_MULTA"].asCurrency(), reais("2"));
    EXPECT_EQ(r["PR_BOLETO_DESCONTO_DIA"].asCurrency(), reais("0,125"));
    EXPECT_EQ(r["PR_BOLETO_DESCONTO_FIXO"].asCurrency(), reais("5,555"));
    // Cancelled so the defaults are only read and nothing is written.
    r.cancel();
}

TEST_F(TitulosTest, ReceivableCreditDateOriginAndStamps)
{
    DataSet &r = m->tblRecebimentos;
    const int id = novoRecebimento("50,00");
    // entered by hand: its own origin
    EXPECT_EQ(scalar("SELECT ID_LANCAMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).toInt(), id);
    // The credit date stays empty until a receipt date is given.
    EXPECT_TRUE(scalar("SELECT DT_CREDITO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).isNull());
    EXPECT_EQ(scalar("SELECT ID_USUARIO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).toInt(), 7);

    r.edit();
    r["DT_RECEBIMENTO"].setAsDate(QDate(2024, 5, 3));
    r["VL_RECEBIMENTO"].setAsCurrency(reais("50,00"));
    ASSERT_TRUE(r.post());
    // The first receipt date, 3 May, fills the empty credit date.
    EXPECT_EQ(r["DT_CREDITO"].asDate(), QDate(2024, 5, 3));
    // a later change of the receipt date keeps the credit date
    r.edit();
    // Moved from 3 to 6 May; the stored credit date must stay at the 3rd.
    r["DT_RECEBIMENTO"].setAsDate(QDate(2024, 5, 6));
    ASSERT_TRUE(r.post());
    EXPECT_EQ(scalar("SELECT DT_CREDITO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).toDateTime().date(),
              QDate(2024, 5, 3));

    // an origin given by another module is kept
    r.append();
    // An origin set before post, "PLM" with 9001, replaces the default of the receivable's own
    // key.
    r["TP_LANCAMENTO"].setAsString("PLM");
    r["ID_LANCAMENTO"].setAsInteger(9001);
    ASSERT_TRUE(r.post());
    EXPECT_EQ(r["ID_LANCAMENTO"].asInteger(), 9001);
}

TEST_F(TitulosTest, ReceivableSituationFollowsTheAmounts)
{
    // Each case gives the priority, the amount received, the fee, the situation set and the
    // situation expected, on a document of 100,00. With priority "S", 99,96 and 100,05 settle but
    // 99,94 and 100,06 do not. With "N", only exactly 100,00 settles, or 101,50 with a fee of
    // 1,50. Situations "X", "P" and "S" stay as set, and "B" with nothing received goes back to
    // "A".
    struct Caso {
        const char *prioridade, *recebido, *taxa, *situacao, *esperado;
    } casos[] = {
        {"S", "99,96", "0", "A", "B"},   {"S", "99,94", "0", "A", "A"},  {"S", "100,05", "0", "A", "B"},
        {"S", "100,06", "0", "A", "A"},  {"N", "99,96", "0", "A", "A"},  {"N", "100,00", "0", "A", "B"},
        {"N", "100,01", "0", "A", "A"},  {"", "100,00", "0", "B", "B"},  {"N", "101,50", "1,50", "A", "B"},
        {"N", "100,00", "1,50", "A", "A"}, {"N", "0", "0", "B", "A"},    {"N", "100,00", "0", "X", "X"},
        {"S", "99,96", "0", "S", "S"},   {"N", "100,00", "0", "P", "P"},
    };
    DataSet &r = m->tblRecebimentos;
    // One receivable is edited again and again; each case overwrites the amounts the previous one
    // left.
    const int id = novoRecebimento("100,00");
    for (const Caso &k : casos) {
        SCOPED_TRACE(std::string(k.prioridade) + " " + k.recebido + " " + k.taxa + " " + k.situacao);
        // Located every round so each case edits the same row.
        ASSERT_TRUE(r.locate("ID_RECEBIMENTO", id));
        r.edit();
        r["TP_PRIORIDADE"].setAsString(k.prioridade);
        r["TP_SITUACAO"].setAsString(k.situacao);
        r["DT_RECEBIMENTO"].setAsDate(Pagamento);
        r["VL_RECEBIMENTO"].setAsCurrency(reais(k.recebido));
        r["VL_BOLETO_TAXA"].setAsCurrency(reais(k.taxa));
        ASSERT_TRUE(r.post());
        EXPECT_EQ(scalar("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).toString(),
                  k.esperado);
    }
    // fine, interest and discount count too
    r.edit();
    r["TP_PRIORIDADE"].setAsString("N");
    r["TP_SITUACAO"].setAsString("A");
    r["VL_BOLETO_TAXA"].clear();
    r["VL_MULTA"].setAsCurrency(reais("2,00"));
    r["VL_JUROS"].setAsCurrency(reais("0,33"));
    r["VL_DESCONTO"].setAsCurrency(reais("5,00"));
    // The expected amount is 100 + 2,00 of fine + 0,33 of interest - 5,00 of discount = 97,33.
    // This matches exactly under priority "N", so the title settles.
    r["VL_RECEBIMENTO"].setAsCurrency(reais("97,33"));
    ASSERT_TRUE(r.post());
    EXPECT_EQ(r["TP_SITUACAO"].asString(), "B");
    // A full settlement adds no remainder row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 1);
}

// The receivables window prepares a partial settlement (document reduced to
// what was received) and posts; the module adds the open remainder.
TEST_F(TitulosTest, ReceivablePartialSettlementPreparedByTheWindow)
{
    DataSet &r = m->tblRecebimentos;
    const int id = novoRecebimento("100,00");
    r.edit();
    // The window's side of a partial receipt: it raises the flag, stores the 40 still owed and
    // cuts the document to 60 before posting.
    m->BaixaParcial = "S";
    m->ValorRestante = reais("100,00") - reais("60,00");
    r["VL_DOCUMENTO"].setAsCurrency(reais("60,00"));
    r["DT_RECEBIMENTO"].setAsDate(Pagamento);
    r["VL_RECEBIMENTO"].setAsCurrency(reais("60,00"));
    ASSERT_TRUE(r.post());
    // The post lowers the flag again, so the next edit is a plain one.
    EXPECT_EQ(m->BaixaParcial, "N");

    // The settled row keeps its key and description, unlike the payables' split. The new open row
    // takes the 40 remainder, falls due on the receipt date, and keeps the same entry and debit
    // account.
    Query q(*c);
    ASSERT_TRUE(q.exec("SELECT ID_RECEBIMENTO, VL_DOCUMENTO, TP_SITUACAO, TX_DESCRICAO, DT_VENCIMENTO, ID_LANCAMENTO, "
                       "ID_CONTA_DEBITO, VL_RECEBIMENTO FROM ORV_RECEBIMENTOS ORDER BY ID_RECEBIMENTO"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), id);
    EXPECT_EQ(q.value(1).toDouble(), 60.0);
    EXPECT_EQ(q.value(2).toString(), "B");
    EXPECT_EQ(q.value(3).toString(), "Mensalidade");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toDouble(), 40.0);
    EXPECT_EQ(q.value(2).toString(), "A");
    EXPECT_EQ(q.value(3).toString(), "Mensalidade");
    EXPECT_EQ(q.value(4).toDateTime().date(), Pagamento);
    EXPECT_EQ(q.value(5).toInt(), id); // the same entry as the settled part
    EXPECT_EQ(q.value(6).toInt(), 21);
    EXPECT_TRUE(q.value(7).isNull());
    EXPECT_FALSE(q.next());
}

TEST_F(TitulosTest, CancellingTheEditForgetsAPreparedPartialSettlement)
{
    DataSet &r = m->tblRecebimentos;
    novoRecebimento("100,00");
    r.edit();
    m->BaixaParcial = "S";
    m->ValorRestante = reais("40,00");
    // Cancelling the edit resets the flag. The full receipt that follows therefore adds no
    // remainder, as the count of 1 shows.
    r.cancel();
    EXPECT_EQ(m->BaixaParcial, "N");
    r.edit();
    r["DT_RECEBIMENTO"].setAsDate(QDate(2024, 5, 1));
    r["VL_RECEBIMENTO"].setAsCurrency(reais("100,00"));
    ASSERT_TRUE(r.post());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 1);
}

// A payable tied to a receivable (the card fee) is paid with it.
TEST_F(TitulosTest, LinkedPayableIsSettledOnlyByAFullSettlement)
{
    const int pagamento = novoPagamento("6,00", "Taxa do cartão");
    const int recebimento = novoRecebimento("200,00");
    // The link is written with plain SQL, and the payables are refreshed so the set sees it.
    exec("UPDATE ORV_PAGAMENTOS SET ID_RECEBIMENTO = ? WHERE ID_PAGAMENTO = ?", {recebimento, pagamento});
    ASSERT_TRUE(m->tblPagamentos.refresh());
    DataSet &r = m->tblRecebimentos;

    // settled in part: the remainder is the current title, the fee waits
    r.edit();
    // A partial receipt: 150 received of 200 and 50 left. The linked 6,00 fee must stay open with
    // no paid amount.
    m->BaixaParcial = "S";
    m->ValorRestante = reais("50,00");
    r["VL_DOCUMENTO"].setAsCurrency(reais("150,00"));
    r["DT_RECEBIMENTO"].setAsDate(Pagamento);
    r["VL_RECEBIMENTO"].setAsCurrency(reais("150,00"));
    ASSERT_TRUE(r.post());
    EXPECT_EQ(scalar("SELECT TP_SITUACAO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {pagamento}).toString(), "A");
    EXPECT_TRUE(scalar("SELECT VL_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {pagamento}).isNull());

    // settled in full
    ASSERT_TRUE(r.locate("ID_RECEBIMENTO", recebimento));
    // Only the receipt date changes on the row located above. This settlement is full, so the fee
    // takes its 6,00 and this date.
    r.edit();
    r["DT_RECEBIMENTO"].setAsDate(QDate(2024, 5, 9));
    ASSERT_TRUE(r.post());
    EXPECT_EQ(r["TP_SITUACAO"].asString(), "B");
    Query q(*c);
    ASSERT_TRUE(q.exec("SELECT TP_SITUACAO, VL_PAGAMENTO, DT_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = "
                       + QString::number(pagamento)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "B");
    EXPECT_EQ(q.value(1).toDouble(), 6.0);
    EXPECT_EQ(q.value(2).toDateTime().date(), QDate(2024, 5, 9));
    // The fee is settled whole, never split.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 1);
}

// The fee payable is found in the table, not among the rows the payables'
// list happens to hold: closed, it is settled all the same.
TEST_F(TitulosTest, LinkedPayableIsSettledWhileThePayablesAreClosed)
{
    const int pagamento = novoPagamento("6,00");
    // The payables are closed before the link is made. The fee must be settled from the table, not
    // from rows the set holds.
    m->tblPagamentos.close();
    const int recebimento = novoRecebimento("10,00");
    exec("UPDATE ORV_PAGAMENTOS SET ID_RECEBIMENTO = ? WHERE ID_PAGAMENTO = ?", {recebimento, pagamento});
    DataSet &r = m->tblRecebimentos;
    r.edit();
    r["DT_RECEBIMENTO"].setAsDate(QDate(2024, 5, 1));
    r["VL_RECEBIMENTO"].setAsCurrency(reais("10,00"));
    ASSERT_TRUE(r.post());
    EXPECT_EQ(scalar("SELECT TP_SITUACAO FROM ORV_PAGAMENTOS").toString(), "B");
    EXPECT_EQ(scalar("SELECT VL_PAGAMENTO FROM ORV_PAGAMENTOS").toDouble(), 6.0);
}

TEST_F(TitulosTest, ContractInstalmentsTakeTheContractsData)
{
    // 55 and 56 are the two clients' accounts. Only 55, the contract client's, may become the
    // debit account.
    contasPlano({55, 56});
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO) VALUES (3, 'Centro')");
    exec("INSERT INTO ORV_TIPOSDOCUMENTOS (ID_TIPODOCUMENTO) VALUES (8)");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (4, 'Cliente do Contrato', 55)");
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (5, 'Outro', 56)");
    DataSet &k = m->tblContratosClientes;
    ASSERT_TRUE(k.open());
    ASSERT_TRUE(k.append());
    // The contract's key is handed out on append. It becomes ID_LANCAMENTO of every instalment
    // below.
    const int contrato = k["ID_CONTRATO"].asInteger();
    EXPECT_GT(contrato, 0);
    k["ID_CLIENTE"].setAsInteger(4);
    k["TX_DESCRICAO"].setAsString("Manutenção mensal");
    k["DT_INICIO"].setAsDate(QDate(2024, 1, 15));
    k["ID_CONTA_RECEITA"].setAsInteger(61);
    k["ID_CENTROCUSTO"].setAsInteger(3);
    k["ID_FORMARECEBIMENTO"].setAsInteger(2);
    k["ID_TIPODOCUMENTO"].setAsInteger(8);
    ASSERT_TRUE(k.post());
    EXPECT_EQ(scalar("SELECT ID_USUARIO FROM ORV_CONTRATOS_CLIENTES").toInt(), 7);

    // the clients' list stands on another client, or is closed: the payer is
    // still the contract's client
    for (bool listaAberta : {true, false}) {
        SCOPED_TRACE(listaAberta);
        if (listaAberta) {
            // The client list stands on client 5, who must not become the payer.
            ASSERT_TRUE(m->tblClientes.open());
            ASSERT_TRUE(m->tblClientes.locate("ID_CLIENTE", 5));
        } else {
            m->tblClientes.close();
        }
        DataSet &p = m->tblContratosRecebimentos;
        ASSERT_TRUE(p.open());
        // A new instalment takes the contract as its origin, with "CNC", "R" and situation "A",
        // before any field is typed.
        ASSERT_TRUE(p.append());
        EXPECT_EQ(p["ID_LANCAMENTO"].asInteger(), contrato);
        EXPECT_EQ(p["TP_LANCAMENTO"].asString(), "CNC");
        EXPECT_EQ(p["TP_RECEBIMENTO"].asString(), "R");
        EXPECT_EQ(p["TP_SITUACAO"].asString(), "A");
        p["DT_VENCIMENTO"].setAsDate(QDate(2024, 2, 15));
        p["VL_DOCUMENTO"].setAsCurrency(reais("300,00"));
        ASSERT_TRUE(p.post());
        const int id = p["ID_RECEBIMENTO"].asInteger();
        Query q(*c);
        // The stored instalment copies the contract's client account, revenue account, cost
        // centre, receipt form and document type. Its issue date is the contract's start, and its
        // description is the contract's.
        ASSERT_TRUE(q.exec("SELECT ID_CONTA_DEBITO, ID_CONTA_RECEITA, ID_CENTROCUSTO, ID_FORMA_CREDITO, ID_TIPODOCUMENTO, "
                           "DT_EMISSAO, TX_DESCRICAO, ID_USUARIO, PR_BOLETO_JUROS FROM ORV_RECEBIMENTOS "
                           "WHERE ID_RECEBIMENTO = " + QString::number(id)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 55);
        EXPECT_EQ(q.value(1).toInt(), 61);
        EXPECT_EQ(q.value(2).toInt(), 3);
        EXPECT_EQ(q.value(3).toInt(), 2);
        EXPECT_EQ(q.value(4).toInt(), 8);
        EXPECT_EQ(q.value(5).toDateTime().date(), QDate(2024, 1, 15));
        EXPECT_EQ(q.value(6).toString(), "Manutenção mensal");
        EXPECT_EQ(q.value(7).toInt(), 7);
        EXPECT_TRUE(q.value(8).isNull()); // no configured rates
    }
    // One instalment per pass, and both are still listed.
    EXPECT_EQ(m->tblContratosRecebimentos.recordCount(), 2);
}

TEST_F(TitulosTest, KeysOfCostSplitsAndSupplierContracts)
{
    const int pagamento = novoPagamento("90,00");
    DataSet &s = m->tblPagamentosCustos;
    ASSERT_TRUE(s.open());
    // The split keys run 1 and 2 in this table, separate from the payable's own key.
    std::vector<int> chaves;
    for (const char *parte : {"30,00", "60,00"}) {
        ASSERT_TRUE(s.append());
        chaves.push_back(s["ID_CUSTO"].asInteger());
        s["ID_PAGAMENTO"].setAsInteger(pagamento);
        s["VL_PAGAMENTO"].setAsCurrency(reais(parte));
        ASSERT_TRUE(s.post());
    }
    EXPECT_EQ(chaves, (std::vector<int>{1, 2}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_USUARIO = 7 AND DT_ATUALIZACAO = ?", {AgoraTitulos})
                  .toInt(),
              2);
    EXPECT_EQ(s.recordCount(), 2); // the detail of the current payable

    DataSet &f = m->tblContratosFornecedores;
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.append());
    // The first supplier contract takes key 1, which the payable below cites as its origin.
    EXPECT_EQ(f["ID_CONTRATO"].asInteger(), 1);
    ASSERT_TRUE(f.post());
    DataSet &fp = m->tblContratosPagamentos;
    ASSERT_TRUE(fp.open());
    ASSERT_TRUE(fp.append());
    // A key given by hand, 900, is kept. The payable is still stamped with user 7.
    fp["ID_PAGAMENTO"].setAsInteger(900);
    fp["TP_PAGAMENTO"].setAsString("R");
    fp["TP_LANCAMENTO"].setAsString("CNF");
    fp["ID_LANCAMENTO"].setAsInteger(1);
    ASSERT_TRUE(fp.post());
    EXPECT_EQ(scalar("SELECT ID_USUARIO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 900").toInt(), 7);
    EXPECT_EQ(fp.recordCount(), 1);
}
