// The sale-term window: a sale split into the instalments of a receipt term
// (the remainder on the last one), the instalments due on the sale day
// settled at once into the chosen account, the card fee of the form for the
// chosen cost centre with its memo lines, the refusals, and "Apagar".
#include "TitulosTeste.h"

#include "movements/movLancamentoRecebimentos.h"
#include "ui/DBLookupCombo.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Adds receipt terms and card fee rows to the base data, fills the sale-term window through venda,
// and reads what was written back through linhas, one value per instalment.
class LancamentoRecebimentos : public TitulosTeste {
protected:
    // Term 1 gives three instalments at 0, 30 and 60 days, term 2 one at 30 days, term 3 declares
    // no instalments, and term 4 is a fixed-day term on day 10; the fee rows give form 2 rates for
    // centre 1 only and form 3 rates for centre 2 only.
    void prepararBanco() override
    {
        TitulosTeste::prepararBanco();
        // When the base preparation already failed fatally, none of these inserts runs on top of
        // it.
        if (HasFatalFailure()) return;
        const char *const linhas[] = {
            "INSERT INTO ORV_PRAZOSRECEBIMENTO (ID_PRAZORECEBIMENTO, TX_DESCRICAO, TP_PRAZO, NR_PARCELAS, NR_PRAZO_1, "
            "NR_PRAZO_2, NR_PRAZO_3, TP_SITUACAO) VALUES (1, '0/30/60', 'P', 3, 0, 30, 60, 'A')",
            "INSERT INTO ORV_PRAZOSRECEBIMENTO (ID_PRAZORECEBIMENTO, TX_DESCRICAO, TP_PRAZO, NR_PARCELAS, NR_PRAZO_1, "
            "TP_SITUACAO) VALUES (2, '30 DIAS', 'P', 1, 30, 'A')",
            "INSERT INTO ORV_PRAZOSRECEBIMENTO (ID_PRAZORECEBIMENTO, TX_DESCRICAO, TP_PRAZO, NR_PARCELAS, TP_SITUACAO) "
            "VALUES (3, 'SEM PARCELAS', 'P', 0, 'A')",
            "INSERT INTO ORV_PRAZOSRECEBIMENTO (ID_PRAZORECEBIMENTO, TX_DESCRICAO, TP_PRAZO, NR_DIA, TP_SITUACAO) "
            "VALUES (4, 'DIA 10', 'F', 10, 'A')",
            // the card's fees: 2,00 on one payment and 3,50 on instalments at the shop; only the factory at the cash form
            "INSERT INTO ORV_FORMASRECEBIMENTO_TAXAS (ID_ITEM, ID_FORMARECEBIMENTO, ID_CENTROCUSTO, PR_TAXA_CREDITO, "
            "PR_TAXA_PARCELADO) VALUES (1, 2, 1, 2, 3.5)",
            "INSERT INTO ORV_FORMASRECEBIMENTO_TAXAS (ID_ITEM, ID_FORMARECEBIMENTO, ID_CENTROCUSTO, PR_TAXA_CREDITO, "
            "PR_TAXA_PARCELADO) VALUES (2, 3, 2, 1, 1)",
        };
        // The failing statement is streamed into the assertion message, so a bad row names itself.
        for (const char *sql : linhas) ASSERT_TRUE(db.connection().exec(QString::fromUtf8(sql))) << sql;
    }

    // Every field a sale needs is filled, but the sale is not launched. The sale day is fixed at
    // 10/05/2024 so the due dates can be traced, and the client 10, revenue 30 and account 51 come
    // from the base data.
    TmovLancamentoRecebimentos *venda(int forma, int prazo, const char *valorVenda, int centro = 1)
    {
        auto *j = abrir<TmovLancamentoRecebimentos>();
        j->cmbFormaRecebimento->setValue(forma);
        j->cmbPrazoRecebimento->setValue(prazo);
        j->edtDataVenda->setText(QStringLiteral("10/05/2024"));
        j->cmbCentroCusto->setValue(centro);
        j->edtValor->setText(QString::fromUtf8(valorVenda));
        j->cmbCliente->setValue(10);
        j->cmbContaReceita->setValue(30);
        j->cmbContaCorrente->setValue(51);
        return j;
    }
    QStringList linhas(const char *colunas)
    {
        QStringList r;
        Query q(principal());
        // Only column 0 is read, so colunas must be one expression, which is why callers join
        // columns with ||. A failing query yields the single entry "erro" so that the comparison
        // fails instead of matching an empty list.
        if (!q.exec(QStringLiteral("SELECT %1 FROM ORV_RECEBIMENTOS ORDER BY NR_PARCELA").arg(QString::fromLatin1(colunas))))
            return {QStringLiteral("erro")};
        while (q.next()) r << q.value(0).toString();
        return r;
    }
    // The memo ends with a newline, so the split gives one empty entry after the last line; the
    // tests expect one entry more than the number of instalments.
    QStringList memo(TmovLancamentoRecebimentos *j) { return j->memSaida->toPlainText().split(u'\n'); }
};

TEST_F(LancamentoRecebimentos, SaleSplitWithTheRemainderOnTheLastAndTheDayZeroInstalmentSettled)
{
    // 100,00 over term 1: 33,33 and 33,33, then the remainder on the last, 100 - 66,66 = 33,34;
    // due dates 10/05 + 0, + 30 = 09/06 and + 60 = 09/07.
    auto *j = venda(1, 1, "100,00");
    ASSERT_TRUE(j->Lancar());
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas("VL_DOCUMENTO"), (QStringList{"33.33", "33.33", "33.34"}));
    EXPECT_EQ(linhas("CAST(DT_VENCIMENTO AS DATE)"), (QStringList{"2024-05-10", "2024-06-09", "2024-07-09"}));
    EXPECT_EQ(linhas("TP_SITUACAO || ' ' || CAST(COALESCE(VL_RECEBIMENTO, 0) AS NUMERIC(18, 2)) || ' ' || "
                     "COALESCE(CAST(DT_RECEBIMENTO AS DATE), '-')"),
              (QStringList{"B 33.33 2024-05-10", "A 0.00 -", "A 0.00 -"}));
    // Debit client 10, revenue 30, credit account 51, centre 1, forms 1 and 1, term 1 and 3
    // instalments, the same on every instalment.
    EXPECT_EQ(linhas("ID_CONTA_DEBITO || ' ' || ID_CONTA_RECEITA || ' ' || ID_CONTA_CREDITO || ' ' || ID_CENTROCUSTO || ' ' "
                     "|| ID_FORMA_DEBITO || ' ' || ID_FORMA_CREDITO || ' ' || ID_PRAZORECEBIMENTO || ' ' || NR_PARCELAS"),
              QStringList(3, QStringLiteral("10 30 51 1 1 1 1 3")));
    // a form without fee rows writes no fee
    const QStringList m = memo(j);
    ASSERT_EQ(m.size(), 4);
    // Each memo line ends with the due date, the fee, the document amount and the net amount.
    EXPECT_TRUE(m[0].endsWith(QStringLiteral(" - 10/05/2024 - 0,00 - 33,33 - 33,33"))) << m[0].toStdString();
    EXPECT_TRUE(m[2].endsWith(QStringLiteral(" - 09/07/2024 - 0,00 - 33,34 - 33,34"))) << m[2].toStdString();
    EXPECT_EQ(m[3], QString());
}

TEST_F(LancamentoRecebimentos, TheCardFeeOfTheChosenCostCentre)
{
    // Case one: 300,00 on term 1 is three instalments of 100,00 at the instalment rate of 3,5 %,
    // so 96,50 net. Case two: one payment at 2 %, 300 - 6,00 = 294,00, which shows that the fee
    // field holds the rate and not the amount.
    const struct {
        int forma, prazo, centro;
        const char *venda;
        QStringList fim;  // the end of each memo line
    } casos[] = {
        {2, 1, 1, "300,00", {" - 3,50 - 100,00 - 96,50", " - 3,50 - 100,00 - 96,50", " - 3,50 - 100,00 - 96,50"}},
        {2, 2, 1, "300,00", {" - 2,00 - 300,00 - 294,00"}},
        {3, 2, 1, "50,00", {" - 0,00 - 50,00 - 50,00"}},  // fee rows, none of this centre
    };
    for (const auto &c : casos) {
        // Removes the instalments of the previous case, so linhas reads only this sale.
        ASSERT_TRUE(principal().exec("DELETE FROM ORV_RECEBIMENTOS"));
        auto *j = venda(c.forma, c.prazo, c.venda, c.centro);
        ASSERT_TRUE(j->Lancar());
        const QStringList m = memo(j);
        ASSERT_EQ(m.size(), c.fim.size() + 1);
        for (int i = 0; i < c.fim.size(); ++i) {
            EXPECT_TRUE(m[i].endsWith(c.fim[i])) << m[i].toStdString();
            // Memo lines and keys are both in instalment order, so line i must start with the key
            // of instalment i.
            EXPECT_TRUE(m[i].startsWith(linhas("ID_RECEBIMENTO")[i] + QStringLiteral(" - "))) << m[i].toStdString();
        }
        // The rate in the first memo line is the one expected in PR_BOLETO_DESCONTO_FIXO, in the
        // database's decimal form: 3,50 is stored as 3.5.
        const QString taxa = c.fim[0].section(QStringLiteral(" - "), 1, 1);
        EXPECT_EQ(linhas("PR_BOLETO_DESCONTO_FIXO"),
                  QStringList(c.fim.size(), taxa == QLatin1String("3,50") ? QStringLiteral("3.5")
                                            : taxa == QLatin1String("2,00") ? QStringLiteral("2")
                                                                           : QStringLiteral("0")));
        fechar();
    }
    // Only the last case's single instalment remains, and it stores no fixed-discount amount.
    EXPECT_EQ(linhas("VL_BOLETO_DESCONTO_FIXO"), QStringList{"0"});
}

TEST_F(LancamentoRecebimentos, RefusalsWriteNothing)
{
    const struct {
        int prazo;
        const char *valorVenda;
        // A pointer to the combo that is cleared after venda has filled it; nullptr leaves every
        // choice filled.
        DBLookupCombo *TmovLancamentoRecebimentos::*semEscolha;  // a choice left empty
        QStringList caixas;
        QString memo;
    } casos[] = {
        {3, "100,00", nullptr, {QStringLiteral("Prazo de Recebimento sem o NÚMERO DE PARCELAS")}, QString()},
        {4, "100,00", nullptr, {}, QStringLiteral("\n")},  // a fixed-day term launches nothing
        {1, "cem", nullptr, {QStringLiteral("Valor: 'cem' não é um valor válido.")}, QString()},
        // the sale's client, revenue and receiving account are the user's choices, never a list's current row
        {1, "100,00", &TmovLancamentoRecebimentos::cmbCliente, {QStringLiteral("Selecione o Cliente")}, QString()},
        {1, "100,00", &TmovLancamentoRecebimentos::cmbContaReceita,
         {QStringLiteral("Selecione a Descrição da Receita")}, QString()},
        {1, "100,00", &TmovLancamentoRecebimentos::cmbContaCorrente,
         {QStringLiteral("Selecione a Conta de Recebimento")}, QString()},
    };
    for (const auto &c : casos) {
        respostas.clear();
        auto *j = venda(1, c.prazo, c.valorVenda);
        if (c.semEscolha) (j->*c.semEscolha)->clear();
        EXPECT_FALSE(j->Lancar());
        EXPECT_EQ(respostas.texts(), c.caixas);
        // In both branches the comparison holds only when the memo is empty: a nonempty expected
        // value gets a newline appended to the actual text, so "\n" matches only an empty memo.
        EXPECT_EQ(j->memSaida->toPlainText() + (c.memo.isEmpty() ? QString() : QStringLiteral("\n")), c.memo);
        // A refusal writes no instalment at all.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 0);
        fechar();
    }
}

TEST_F(LancamentoRecebimentos, ApagarDeletesByTheTypedNumberAfterTheQuestion)
{
    // 501 is a plain open title, 502 is settled ("B" with 80 received), and 503 carries another
    // origin; the payment row linked to 501 must go with it.
    recebimento(501, "X1", 80, QDate(2024, 6, 1));
    recebimento(502, "X2", 80, QDate(2024, 6, 1), 10, 80.0, "B");
    recebimento(503, "X3", 80, QDate(2024, 6, 1), 10, {}, "A", "R", "CNC");
    ASSERT_TRUE(principal().exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_RECEBIMENTO, VL_DOCUMENTO) VALUES (1, 501, 2)"));
    // The window uses the shared table, whose query must be restored when the window closes.
    const QString sqlAntes = orvanel->tblRecebimentos.sql();
    auto *j = abrir<TmovLancamentoRecebimentos>();
    EXPECT_EQ(j->edtNumero->text(), QStringLiteral("0"));

    // The order of the cases matters. 501 first survives a "no" and is deleted only in the last
    // case. 999 gets the question and, after yes, deletes nothing and shows no further box. An
    // unreadable number is refused before any question.
    const struct {
        const char *numero;
        DialogAnswer resposta;
        QStringList caixas;
        bool apagado;
    } casos[] = {
        {"5x", DialogAnswer::ok(), {QStringLiteral("Número: '5x' não é um valor válido.")}, false},
        {"501", DialogAnswer::no(), {QStringLiteral("Confirma a exclusão do recebimento 501?")}, false},
        {"502", DialogAnswer::yes(),
         {QStringLiteral("Confirma a exclusão do recebimento 502?"),
          QStringLiteral("Este recebimento foi BAIXADO e não pode ser apagado")}, false},
        {"503", DialogAnswer::yes(),
         {QStringLiteral("Confirma a exclusão do recebimento 503?"),
          QStringLiteral("Este recebimento não foi lançado pelo ORVANEL e não pode ser apagado")}, false},
        {"999", DialogAnswer::yes(), {QStringLiteral("Confirma a exclusão do recebimento 999?")}, false},
        {"501", DialogAnswer::yes(), {QStringLiteral("Confirma a exclusão do recebimento 501?")}, true},
    };
    for (const auto &c : casos) {
        respostas.clear();
        // The queued answer is given to the confirmation box.
        respostas.answer(c.resposta);
        j->edtNumero->setText(QString::fromLatin1(c.numero));
        EXPECT_EQ(j->Apagar(), c.apagado) << c.numero;
        EXPECT_EQ(respostas.texts(), c.caixas) << c.numero;
    }
    // Only the one deletion that went through is written to the memo.
    EXPECT_EQ(j->memSaida->toPlainText(), QStringLiteral("\nApagado: 501\n"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 0) << "the card-fee payable goes with it";
    fechar();
    EXPECT_EQ(orvanel->tblRecebimentos.sql(), sqlAntes);
    EXPECT_FALSE(orvanel->tblRecebimentos.isActive());
}

} // namespace

// A sale's instalments take keys reserved by one counter statement and are
// written in one transaction: a refused sale writes nothing and leaves its
// block as a gap, never a key given twice.
TEST_F(LancamentoRecebimentos, TheSaleReservesItsKeysAtOnceAndARefusedOneLeavesAGap)
{
    ASSERT_TRUE(principal().exec("CREATE EXCEPTION E_LOTE 'parcela recusada'"));
    // The trigger refuses any instalment of 666, so the whole sale must roll back.
    ASSERT_TRUE(principal().exec("CREATE TRIGGER TR_LOTE FOR ORV_RECEBIMENTOS BEFORE INSERT AS BEGIN "
                                 "IF (NEW.VL_DOCUMENTO = 666) THEN EXCEPTION E_LOTE; END"));
    // The counter is the highest reserved key for the receivables table, read before and after
    // each sale.
    const QString contador = "SELECT COALESCE(MAX(ID_CODIGO), 0) FROM SIS_CODIGOS WHERE TX_TABELA = 'ORV_RECEBIMENTOS'";
    const int antes = valor(contador).toInt();
    const struct {
        const char *valorVenda;
        bool gravada;
        QStringList chaves;  // every receivable after the sale, by key
        int contador;        // the counter after the sale
    } casos[] = {
        {"100,00", true, {QString::number(antes + 1), QString::number(antes + 2), QString::number(antes + 3)}, antes + 3},
        // 666,00 each: the database refuses the first and nothing is kept
        {"1.998,00", false, {QString::number(antes + 1), QString::number(antes + 2), QString::number(antes + 3)},
         antes + 6},
        {"90,00", true,
         {QString::number(antes + 1), QString::number(antes + 2), QString::number(antes + 3), QString::number(antes + 7),
          QString::number(antes + 8), QString::number(antes + 9)},
         antes + 9},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valorVenda);
        respostas.clear();
        auto *j = venda(1, 1, c.valorVenda);
        EXPECT_EQ(j->Lancar(), c.gravada);
        // A message box appears exactly when the sale is refused.
        EXPECT_EQ(respostas.texts().isEmpty(), c.gravada);
        // Whether the sale commits or is refused, no transaction is left open.
        EXPECT_FALSE(principal().inTransaction());
        QStringList chaves;
        Query q(principal());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS ORDER BY 1")));
        while (q.next()) chaves << q.value(0).toString();
        EXPECT_EQ(chaves, c.chaves);
        EXPECT_EQ(valor(contador).toInt(), c.contador);
        if (!c.gravada) {
            EXPECT_TRUE(j->memSaida->toPlainText().isEmpty());
            // the refusal was fatal: the program stopped writing and ended;
            // it is started again on the same database
            EXPECT_EQ(paradas, 1);
            paradas = 0;
            ASSERT_TRUE(principal().reconnect());
        }
        fechar();
    }
}
