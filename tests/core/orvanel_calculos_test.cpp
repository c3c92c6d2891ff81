// Boleto instruction lines and the calculated fields of the financial data
// module, on a fixed day.
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "support/TestDatabase.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Parses an amount written with a decimal comma into Currency and dereferences the result
// unchecked, so every text passed must be a valid amount.
Currency emReais(const char *texto) { return *Currency::fromString(QString::fromLatin1(texto)); }

// The lines of an instruction text, blanks around the amounts made single.
QStringList linhas(const QString &texto)
{
    // Example: "A  B\rC\r" becomes "A B\rC\r" and splits into "A B", "C" and an empty piece; the
    // empty piece is removed and checked, and an empty text gives an empty list.
    QString t = texto;
    t.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
    QStringList l = t.split(u'\r');
    EXPECT_EQ(l.takeLast(), QString()) << "every line ends with a carriage return";
    return l;
}

void fixarDia(const QDate &dia)
{
    // The clock given to Relogio returns this day at 16:00 every time it is asked, until TearDown
    // clears it.
    Relogio::DefinirParaTestes([dia] { return QDateTime(dia, QTime(16, 0)); });
}
}

class CalculosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
        // The day is fixed and the chart row inserted before the module is built, so the module
        // starts from both.
        fixarDia(QDate(2024, 5, 10));
        // the client's chart row that the titles name
        exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (10, 'Ana', 'A')");
        m = std::make_unique<TdtmOrvanel>(*c, [] { return 3; });
    }
    void TearDown() override
    {
        m.reset();
        Relogio::DefinirParaTestes({});
        // gtest evaluates the streamed message only on failure, so errors.front() is reached only
        // when the list is not empty.
        EXPECT_TRUE(c->defaultHandler().errors.empty()) << c->defaultHandler().errors.front().fullText().toStdString();
    }
    // A failed ASSERT here ends only this helper, not the calling test, so the rest of the test
    // still runs.
    void exec(const QString &sql, const QVariantList &v = {}) { ASSERT_TRUE(c->exec(sql, v)) << sql.toStdString(); }
    // Reads a dataset again so its calculated fields see the current day.
    static void reabrir(DataSet &d)
    {
        d.close();
        ASSERT_TRUE(d.open());
    }

    TestDatabase db;
    Connection *c = nullptr;
    std::unique_ptr<TdtmOrvanel> m;
};

TEST_F(CalculosTest, BoletoLinesByMode)
{
    // The third value picks when a message applies: TD in every month, a two-digit month only in
    // that month, AN in the month of the client's birthday.
    const struct { int id; const char *texto, *mes; } mensagens[] = {
        {1, "A TODOS", "TD"}, {2, "B MAIO", "05"}, {3, "C ANIVERSARIO", "AN"}, {4, "D MARCO", "03"}};
    for (const auto &k : mensagens)
        exec("INSERT INTO ORV_MENSAGENS (ID_MENSAGEM, TX_MENSAGEM, TP_MES) VALUES (?, ?, ?)",
             {k.id, QString(k.texto), QString(k.mes)});
    const QDate vencimento(2024, 5, 10), nascimento(1990, 5, 20);
    // The due date and the birth date share a month, so A, B and C apply and the March message
    // does not; the rate lines come from 150,00 with the rates passed below: 1 % is 1,50 a day, 2
    // % a fine of 3,00, 0,1 % a discount of 0,15 a day.
    const QStringList inicio = {"A TODOS", "B MAIO", "C ANIVERSARIO", "APÓS VENCIMENTO COBRAR 1,50 POR DIA DE ATRASO",
                                "APÓS VENCIMENTO COBRAR MULTA DE 3,00", "CONCEDER DESCONTO DE 0,15 POR DIA DE ANTECIPACAO"};
    // Only the last line depends on the mode: 2 gives the amount less the 10 % fixed discount,
    // 150,00 - 15,00 = 135,00; 1 and an empty mode give the 15,00 discount itself; 0 and 3 add
    // nothing.
    const struct { const char *modo, *ultima; } modos[] = {
        {"2", "PAGAMENTO ATÉ 10/05/2024 VALOR DE 135,00"},
        {"1", "ATÉ 10/05/2024 CONCEDER DESCONTO DE 15,00"},
        {"", "ATÉ 10/05/2024 CONCEDER DESCONTO DE 15,00"},
        {"0", nullptr},
        {"3", nullptr},
    };
    for (const auto &k : modos) {
        SCOPED_TRACE(k.modo);
        QStringList esperado = inicio;
        if (k.ultima) esperado << QString::fromUtf8(k.ultima);
        EXPECT_EQ(linhas(m->MensagemBoleto(k.modo, vencimento, nascimento, emReais("150,00"), 1, 2, 0.1, 10)), esperado);
    }

    // no birthday message without a birth date or in another month; no rate
    // lines for rates of zero
    const QStringList semAniversario = {"A TODOS", "B MAIO"};
    // With every rate at 0 there are no rate lines, and mode 1 with no fixed discount adds no last
    // line either.
    EXPECT_EQ(linhas(m->MensagemBoleto("1", vencimento, QDate(), emReais("150,00"), 0, 0, 0, 0)), semAniversario);
    EXPECT_EQ(linhas(m->MensagemBoleto("1", vencimento, QDate(1990, 12, 1), emReais("150,00"), 0, 0, 0, 0)), semAniversario);
    EXPECT_EQ(linhas(m->MensagemBoleto("1", QDate(2024, 3, 5), QDate(), emReais("150,00"), 0, 0, 0, 0)),
              QStringList({"A TODOS", "D MARCO"}));
}

TEST_F(CalculosTest, BoletoAmountsKeepAllTheirDigits)
{
    // A rate of 100 % a day makes the daily interest the whole amount, 1.234.567,89, with
    // separators and cents kept; in mode 2 the 10 % discount of 123.456,789 leaves 1.111.111,101,
    // shown as 1.111.111,10.
    EXPECT_EQ(linhas(m->MensagemBoleto("0", QDate(2024, 5, 10), QDate(), emReais("1234567,89"), 100, 0, 0, 0)),
              QStringList({"APÓS VENCIMENTO COBRAR 1.234.567,89 POR DIA DE ATRASO"}));
    EXPECT_EQ(linhas(m->MensagemBoleto("2", QDate(2024, 5, 10), QDate(), emReais("1234567,89"), 0, 0, 0, 10)),
              QStringList({"PAGAMENTO ATÉ 10/05/2024 VALOR DE 1.111.111,10"}));
}

// Days late with the weekend rule, and what the title owes on each day with
// the configuration's rates.
TEST_F(CalculosTest, DaysLateAndAmountDueOfAReceivable)
{
    exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, PR_JUROS, PR_MULTA) VALUES (1, 0.5, 2)");
    const QDate sabado(2024, 5, 11), domingo(2024, 5, 12), sexta(2024, 5, 10);
    // Worked with 0,5 % a day and a 2 % fine on 100,00 with a fixed discount of 5,00: a Saturday
    // or Sunday due date counts from the Monday, so read on Monday it is not late and owes 95,00,
    // and read on Tuesday it is one day late and owes 100,00 + 0,50 + 2,00 = 102,50; a Friday due
    // date read on Monday is three days late, 1,50 + 2,00, owing 103,50; on or before the due date
    // the discount applies.
    const struct { QDate vencimento; QDate hoje; int dias; const char *juros, *multa, *desconto, *devido; } casos[] = {
        {sabado, QDate(2024, 5, 12), 0, "0", "0", "5,00", "95,00"},
        {sabado, QDate(2024, 5, 13), 0, "0", "0", "5,00", "95,00"},
        {sabado, QDate(2024, 5, 14), 1, "0,50", "2,00", "0", "102,50"},
        {domingo, QDate(2024, 5, 13), 0, "0", "0", "5,00", "95,00"},
        {domingo, QDate(2024, 5, 14), 1, "0,50", "2,00", "0", "102,50"},
        {sexta, QDate(2024, 5, 10), 0, "0", "0", "5,00", "95,00"},
        {sexta, QDate(2024, 5, 13), 3, "1,50", "2,00", "0", "103,50"},
        {sexta, QDate(2024, 5, 1), 0, "0", "0", "5,00", "95,00"},
    };
    int id = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE((k.vencimento.toString("dd/MM") + " on " + k.hoje.toString("dd/MM")).toStdString());
        // Emptying the table leaves each new title as the dataset's only row, so the fields below
        // read that title.
        exec("DELETE FROM ORV_RECEBIMENTOS");
        exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, DT_VENCIMENTO, VL_DOCUMENTO, "
             "VL_BOLETO_DESCONTO_FIXO) VALUES (?, 'R', ?, 100, 5)",
             {++id, k.vencimento});
        // The day is fixed before reabrir, since opening the dataset is when the day is read.
        fixarDia(k.hoje);
        DataSet &r = m->tblRecebimentos;
        reabrir(r);
        EXPECT_EQ(r["NR_DIAS_ATRASO"].asInteger(), k.dias);
        EXPECT_EQ(r["VL_JUROS_ATUAL"].asCurrency(), emReais(k.juros));
        EXPECT_EQ(r["VL_MULTA_ATUAL"].asCurrency(), emReais(k.multa));
        EXPECT_EQ(r["VL_DESCONTO_ATUAL"].asCurrency(), emReais(k.desconto));
        EXPECT_EQ(r["VL_DEVIDO"].asCurrency(), emReais(k.devido));
        EXPECT_EQ(r["VL_IMPOSTO"].asCurrency(), emReais("2,00"));
    }
}

// The collection desk's figures: from the due date on, no weekend rule, each
// debt's interest and fine in cents.
TEST_F(CalculosTest, ACollectionDesksFiguresForAClientsTitles)
{
    exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (1, 'Ana', 10)");
    // Worked at 0,333 % a day and a 2 % fine: 33,33 nine days late gives 33,33 × 0,333 % × 9 ≈
    // 0,999, so 1,00 of interest, and a fine of 0,6666, so 0,67, for a debt of 35,00; a title due
    // today owes the fine but no interest, 102,00; one due tomorrow owes only its document.
    const struct { int id; QDate vencimento; const char *documento; int dias; const char *juros, *multa, *debito; } casos[] = {
        {1, QDate(2024, 5, 1), "33,33", 9, "1,00", "0,67", "35,00"},
        {2, QDate(2024, 5, 10), "100,00", 0, "0", "2,00", "102,00"},
        {3, QDate(2024, 5, 11), "100,00", 0, "0", "0", "100,00"},
    };
    for (const auto &k : casos)
        exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, ID_CONTA_DEBITO, DT_VENCIMENTO, VL_DOCUMENTO) "
             "VALUES (?, 'R', 10, ?, ?)",
             {k.id, k.vencimento, emReais(k.documento).toDouble()});
    // The rates are set on the module before the dataset is opened, and below it is opened again
    // after they change.
    m->PercentualJurosDia = 0.333;
    m->PercentualMulta = 2;
    ASSERT_TRUE(m->tblClientes.open());
    DataSet &r = m->tblClientesRecebimentos;
    ASSERT_TRUE(r.open());
    for (const auto &k : casos) {
        SCOPED_TRACE(k.id);
        ASSERT_TRUE(r.locate("ID_RECEBIMENTO", k.id));
        EXPECT_EQ(r["NR_DIAS_ATRASO"].asInteger(), k.dias);
        EXPECT_EQ(r["VL_CALCULO_JUROS"].asCurrency(), emReais(k.juros));
        EXPECT_EQ(r["VL_CALCULO_MULTA"].asCurrency(), emReais(k.multa));
        EXPECT_EQ(r["VL_CALCULO_DEBITO"].asCurrency(), emReais(k.debito));
    }

    // two debts of 12,50 one day late at 1 % a day: 0,125 of interest each
    // is 0,13, so the two debts come to 25,26, as the desk shows them
    exec("DELETE FROM ORV_RECEBIMENTOS");
    for (int id : {4, 5})
        exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, ID_CONTA_DEBITO, DT_VENCIMENTO, VL_DOCUMENTO) "
             "VALUES (?, 'R', 10, ?, 12.5)",
             {id, QDate(2024, 5, 9)});
    m->PercentualJurosDia = 1;
    m->PercentualMulta = 0;
    r.close();
    ASSERT_TRUE(r.open());
    // Summed in Currency so the per-row rounded debts, 12,63 each, are compared exactly with the
    // desk's 25,26.
    Currency soma;
    for (r.first(); !r.eof(); r.next()) {
        EXPECT_EQ(r["VL_CALCULO_JUROS"].asCurrency(), emReais("0,13"));
        soma += r["VL_CALCULO_DEBITO"].asCurrency();
    }
    EXPECT_EQ(soma, emReais("25,26"));
}

TEST_F(CalculosTest, AmountsInWords)
{
    exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, DT_VENCIMENTO, DT_RECEBIMENTO, VL_RECEBIMENTO) "
         "VALUES (1, 'R', ?, ?, 12.30)",
         {QDate(2024, 5, 1), QDate(2024, 5, 1)});
    exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, DT_VENCIMENTO, DT_RECEBIMENTO, VL_RECEBIMENTO) "
         "VALUES (2, 'R', ?, ?, 1.01)",
         {QDate(2024, 5, 2), QDate(2024, 5, 2)});
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, VL_PAGAMENTO) VALUES (1, 'R', 100)");
    exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO) VALUES (1, 'Banco do Brasil')");
    exec("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, CD_CHEQUE, VL_CHEQUE) VALUES (1, 1, '000010', 2500.5)");
    DataSet &r = m->tblRecebimentos;
    ASSERT_TRUE(r.open());
    EXPECT_EQ(r["TX_EXTENSO"].asString(), "(doze Reais e trinta centavos)");
    // an amount below zero (a received amount may not be one) is written by
    // its absolute value and marked
    EXPECT_EQ(m->ValorPorExtenso(emReais("-12,30")), "(doze Reais e trinta centavos negativo)");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r["TX_EXTENSO"].asString(), "(um Real e um centavo)");
    ASSERT_TRUE(m->tblPagamentos.open());
    // With no cents the words stop after "Reais" and a space.
    EXPECT_EQ(m->tblPagamentos["TX_EXTENSO"].asString(), "(cem Reais )");
    ASSERT_TRUE(m->tblContasBancarias.open());
    // The bank accounts are opened before the cheques, whose TX_CONTABANCARIA is expected to show
    // the account's description.
    ASSERT_TRUE(m->tblCheques.open());
    EXPECT_EQ(m->tblCheques["TX_EXTENSO"].asString(), "(dois mil quinhentos Reais e cinqüenta centavos)");
    EXPECT_EQ(m->tblCheques["TX_CONTABANCARIA"].asString(), "Banco do Brasil");
}

TEST_F(CalculosTest, AClientsFullNameAddressAndTexts)
{
    // Worked: the name is trimmed and a non-blank fantasy name added in parentheses; the address
    // joins street, the number only when it is not 0, and the complement, with a space left before
    // an empty complement; the inscription is the IM when there is one and the IE otherwise;
    // marital codes C and V give texts and an unknown code gives an empty one.
    const struct {
        const char *nome, *fantasia, *endereco; int numero; const char *complemento, *im, *ie, *estadoCivil;
        const char *nomeCompleto, *enderecoCompleto, *inscricao, *estadoCivilTexto;
    } casos[] = {
        {" Ana Souza ", " Padaria Sol ", "Rua A", 10, "Sala 2", "123", "456", "C",
         "Ana Souza (Padaria Sol)", "Rua A 10 Sala 2", "123", "Casado(a)"},
        {"Bruno", "  ", "Rua B", 0, "Fundos", "", "789", "V", "Bruno", "Rua B Fundos", "789", "Viúvo(a)"},
        {"Caio", "", "Rua C", 5, "", "", "", "X", "Caio", "Rua C 5 ", "", ""},
    };
    int id = 0;
    for (const auto &k : casos)
        exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, TX_FANTASIA, TX_ENDERECO, NR_NUMERO, TX_COMPLEMENTO, TX_IM, "
             "TX_IE, TP_ESTADOCIVIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {++id, QString(k.nome), QString(k.fantasia), QString(k.endereco), k.numero, QString(k.complemento),
              QString(k.im), QString(k.ie), QString(k.estadoCivil)});
    DataSet &cli = m->tblClientes;
    ASSERT_TRUE(cli.open());
    id = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nome);
        ASSERT_TRUE(cli.locate("ID_CLIENTE", ++id));
        EXPECT_EQ(cli["TX_NOME_COMPLETO"].asString(), QString::fromUtf8(k.nomeCompleto));
        EXPECT_EQ(cli["TX_ENDERECO_COMPLETO"].asString(), QString::fromUtf8(k.enderecoCompleto));
        EXPECT_EQ(cli["TX_INSCRICAO"].asString(), QString::fromUtf8(k.inscricao));
        EXPECT_EQ(cli["TX_ESTADOCIVIL"].asString(), QString::fromUtf8(k.estadoCivilTexto));
    }
}

// The one rule every title post meets: a new title stores the amounts its
// rates give, in cents; a changed document or rate works them again; an
// amount with no rate is the user's own.  Worked by hand on 150,00 with
// 0,033 % a day, 2 % fine, 0,1 % a day and 10 % fixed discount.
TEST_F(CalculosTest, EveryTitlePostStoresTheBoletoAmountsOfItsRates)
{
    struct Taxas {
        double juros, multa, descontoDia, descontoFixo;
    };
    // Worked on 150,00: 0,033 % is 0,0495 and is stored as 0.05, 2 % as 3.00, 0,1 % as 0.15 and 10
    // % as 15.00; a typed fine stays when its rate is 0 but becomes 3.00 under a 2 % rate; a
    // document raised to 300,00 works them again as 0.099 → 0.10, 6.00, 0.30 and 30.00.
    const struct {
        const char *caso;
        Taxas taxas;
        const char *multaDigitada; // typed into VL_BOLETO_MULTA before the post (nullptr: nothing)
        const char *novoDocumento; // the document changed in a later edit (nullptr: no edit)
        const char *esperado;      // interest/day, fine, discount/day, fixed discount as stored
    } casos[] = {
        {"rates on a new title", {0.033, 2, 0.1, 10}, nullptr, nullptr, "0.05 3.00 0.15 15.00"},
        {"typed fine without its rate", {0.033, 0, 0, 0}, "7,00", nullptr, "0.05 7.00 0.00 0.00"},
        {"typed fine under a rate", {0, 2, 0, 0}, "7,00", nullptr, "0.00 3.00 0.00 0.00"},
        {"the document changed", {0.033, 2, 0.1, 10}, nullptr, "300,00", "0.10 6.00 0.30 30.00"},
    };
    DataSet &t = m->tblRecebimentos;
    ASSERT_TRUE(t.open());
    // Reads the stored row straight from the database, nulls as 0 and each amount cast to two
    // decimals, joined with spaces, so the check is on what was written, in the database's own
    // format with a decimal point.
    const auto guardado = [&](const QVariant &id) {
        return c->scalar(QStringLiteral("SELECT CAST(COALESCE(VL_BOLETO_JUROS, 0) AS NUMERIC(9, 2)) || ' ' || "
                                        "CAST(COALESCE(VL_BOLETO_MULTA, 0) AS NUMERIC(9, 2)) || ' ' || "
                                        "CAST(COALESCE(VL_BOLETO_DESCONTO_DIA, 0) AS NUMERIC(9, 2)) || ' ' || "
                                        "CAST(COALESCE(VL_BOLETO_DESCONTO_FIXO, 0) AS NUMERIC(9, 2)) "
                                        "FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?"),
                         {id})
            .toString();
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        ASSERT_TRUE(t.append());
        // Account 10 is the chart row inserted in SetUp.
        t[QStringLiteral("ID_CONTA_DEBITO")].setValue(10);
        t[QStringLiteral("DT_VENCIMENTO")].setAsDate(QDate(2024, 6, 10));
        t[QStringLiteral("VL_DOCUMENTO")].setAsCurrency(emReais("150,00"));
        t[QStringLiteral("PR_BOLETO_JUROS")].setAsFloat(k.taxas.juros);
        t[QStringLiteral("PR_BOLETO_MULTA")].setAsFloat(k.taxas.multa);
        t[QStringLiteral("PR_BOLETO_DESCONTO_DIA")].setAsFloat(k.taxas.descontoDia);
        t[QStringLiteral("PR_BOLETO_DESCONTO_FIXO")].setAsFloat(k.taxas.descontoFixo);
        if (k.multaDigitada) t[QStringLiteral("VL_BOLETO_MULTA")].setAsCurrency(emReais(k.multaDigitada));
        ASSERT_TRUE(t.post());
        const QVariant id = t[QStringLiteral("ID_RECEBIMENTO")].value();
        if (k.novoDocumento) {
            ASSERT_TRUE(t.edit());
            t[QStringLiteral("VL_DOCUMENTO")].setAsCurrency(emReais(k.novoDocumento));
            ASSERT_TRUE(t.post());
        }
        EXPECT_EQ(guardado(id), QString::fromLatin1(k.esperado));
    }
}
