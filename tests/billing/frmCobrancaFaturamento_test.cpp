// Faturamento mensal on an embedded database: each client numbered by its own
// account's counter with that account's fee, the due date and description of
// the reference month, a due day past the month's end, a second run of the
// same month, clients skipped, a cash account and a refused reference.
#include "core/PrincipalTeste.h"
#include "billing/frmCobrancaFaturamento.h"
#include "ChavesCarimbos.h"
#include "movements/Baixa.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>
#include <set>

class CobrancaFaturamento : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        if (HasFatalFailure()) return;
        iniPadrao();
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2024, 11, 20), QTime(9, 0)); });
        Connection &c = db.connection();
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, PR_JUROS, PR_MULTA, PR_DESCONTO_DIA, "
                           "PR_DESCONTO_FIXO) VALUES (1, 0.033, 2, 0, 0)"));
        for (int id : {10, 11, 12})
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_SITUACAO) "
                               "VALUES (?, ?, 'A', 'A')", {id, QStringLiteral("CONTA %1").arg(id)}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO, CD_DOCUMENTO, VL_COBRANCA) VALUES (1, 'BANCO A', 10, '341', 'A', '00100', 2.5)"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO, CD_DOCUMENTO, VL_COBRANCA) VALUES (2, 'BANCO B', 11, '237', 'A', '00500', 1.75)"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, TP_SITUACAO, "
                           "CD_DOCUMENTO) VALUES (1, 'CAIXA', 12, 'A', '7')"));
    }
    void TearDown() override
    {
        delete janela.data();
        PrincipalTeste::TearDown();
    }
    void cliente(int id, const QString &nome, int conta, double mensalidade, int dia, const char *situacao = "A",
                 const char *cobranca = "S")
    {
        // the client's own chart row, which its receivables name
        ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_SITUACAO) "
                                         "VALUES (?, ?, 'A', 'A')",
                                         {1000 + id, nome}));
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, TP_SITUACAO, TP_COBRANCA, ID_CONTA_CREDITO, "
            "VL_MENSALIDADE_1, NR_VENCIMENTO_1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {id, nome, 1000 + id, QString::fromLatin1(situacao), QString::fromLatin1(cobranca), conta, mensalidade,
             dia ? QVariant(dia) : QVariant()}));
    }
    TfrmCobrancaFaturamento &abrir(const QString &referencia)
    {
        iniciarModulos();
        janela = new TfrmCobrancaFaturamento;
        janela->edtReferencia->setText(referencia);
        return *janela;
    }
    QVariant valor(const QString &sql, const QVariantList &v = {}) { return db.connection().scalar(sql, v); }
    // One client of 150,00 due on the 10th through BANCO A, with a form of
    // its own that bears the fine and the interest as told, billed for 12/2024.
    void faturarComForma(int id, const QString &nome, const char *multa, const char *juros)
    {
        Connection &c = db.connection();
        ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_MULTA, TP_JUROS, "
                           "TP_SITUACAO) VALUES (?, 'BOLETO', ?, ?, 'A')",
                           {id, QString::fromLatin1(multa), QString::fromLatin1(juros)}));
        cliente(id, nome, 10, 150, 10);
        ASSERT_TRUE(c.exec("UPDATE ORV_CLIENTES SET ID_FORMARECEBIMENTO = ? WHERE ID_CLIENTE = ?", {id, id}));
        ASSERT_TRUE(abrir(QStringLiteral("12/2024")).Button1Click());
    }
    struct Titulo {
        QString documento, descricao;
        QDate vencimento;
        double taxa;
        QString mensagens;
    };
    Titulo titulo(int cliente)
    {
        DataSet q(&db.connection());
        q.setSql(QStringLiteral("SELECT CD_CREDITO, TX_DESCRICAO, DT_VENCIMENTO, VL_BOLETO_TAXA, TL_MENSAGENS "
                                "FROM ORV_RECEBIMENTOS WHERE ID_CONTA_DEBITO = :C"));
        q.setParam(QStringLiteral("C"), 1000 + cliente);
        EXPECT_TRUE(q.open());
        EXPECT_EQ(q.recordCount(), 1) << cliente;
        return {q[QStringLiteral("CD_CREDITO")].asString(), q[QStringLiteral("TX_DESCRICAO")].asString(),
                q[QStringLiteral("DT_VENCIMENTO")].asDate(), q[QStringLiteral("VL_BOLETO_TAXA")].asFloat(),
                q[QStringLiteral("TL_MENSAGENS")].asString()};
    }
    QPointer<TfrmCobrancaFaturamento> janela;
};

TEST_F(CobrancaFaturamento, TenClientsOfOneAccountTakeTheNextNumbersAndTheCounterEndsOnTheLast)
{
    for (int i = 1; i <= 10; ++i) cliente(i, QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0')), 10, 50, 5);
    cliente(11, QStringLiteral("OUTRA CONTA"), 11, 80, 10);
    TfrmCobrancaFaturamento &j = abrir(QStringLiteral("12/2024"));
    ASSERT_TRUE(j.Button1Click());
    for (int i = 1; i <= 10; ++i) {
        const Titulo t = titulo(i);
        EXPECT_EQ(t.documento, QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(t.vencimento, QDate(2024, 12, 5));
        EXPECT_EQ(t.descricao, QStringLiteral("DEZEMBRO/2024"));
        EXPECT_DOUBLE_EQ(t.taxa, 2.5);
        EXPECT_FALSE(t.mensagens.isEmpty());
    }
    EXPECT_EQ(valor("SELECT CD_DOCUMENTO FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 1").toString(), "00110");
    // the other client's own account: its counter and its fee
    EXPECT_EQ(titulo(11).documento, QStringLiteral("00501"));
    EXPECT_DOUBLE_EQ(titulo(11).taxa, 1.75);
    EXPECT_EQ(valor("SELECT CD_DOCUMENTO FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 2").toString(), "00501");
    const QStringList linhas = j.memSaida->toPlainText().split(u'\n');
    ASSERT_EQ(linhas.size(), 11);
    EXPECT_EQ(linhas.first(), QStringLiteral("CLIENTE 01 - 50,00"));
    EXPECT_EQ(linhas.last(), QStringLiteral("OUTRA CONTA - 80,00"));
}

// What the boleto states is what the title stores and what its settlement
// charges.  Worked by hand: interest 0,033 % a day and a 2 % fine on ANA's
// 150,00, through BANCO A (fee 2,50), due 10/12/2024:
//
//   fine          150,00 x 2 %     = 3,00
//   interest/day  150,00 x 0,033 % = 0,0495, kept in cents as the file sends it: 0,05
//   paid 20/12 (10 days late): 150,00 + 3,00 + 10 x 0,05 + 2,50 = 156,00
TEST_F(CobrancaFaturamento, TheBoletoAmountsAreStoredAndTheLateSettlementChargesThem)
{
    Connection &c = db.connection();
    ASSERT_NO_FATAL_FAILURE(faturarComForma(1, QStringLiteral("ANA"), "S", "S"));

    DataSet q(&c);
    q.setSql(QStringLiteral("SELECT ID_RECEBIMENTO, PR_BOLETO_JUROS, VL_BOLETO_JUROS, PR_BOLETO_MULTA, VL_BOLETO_MULTA, "
                            "VL_BOLETO_DESCONTO_DIA, VL_BOLETO_DESCONTO_FIXO, VL_BOLETO_TAXA, ID_FORMA_DEBITO, "
                            "TL_MENSAGENS FROM ORV_RECEBIMENTOS WHERE ID_CONTA_DEBITO = 1001"));
    ASSERT_TRUE(q.open());
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_DOUBLE_EQ(q[QStringLiteral("PR_BOLETO_JUROS")].asFloat(), 0.033);
    EXPECT_EQ(q[QStringLiteral("VL_BOLETO_JUROS")].asCurrency(), Currency::fromDouble(0.05));
    EXPECT_DOUBLE_EQ(q[QStringLiteral("PR_BOLETO_MULTA")].asFloat(), 2);
    EXPECT_EQ(q[QStringLiteral("VL_BOLETO_MULTA")].asCurrency(), Currency(3));
    EXPECT_TRUE(q[QStringLiteral("VL_BOLETO_DESCONTO_DIA")].asCurrency().isZero());
    EXPECT_TRUE(q[QStringLiteral("VL_BOLETO_DESCONTO_FIXO")].asCurrency().isZero());
    EXPECT_EQ(q[QStringLiteral("VL_BOLETO_TAXA")].asCurrency(), Currency::fromDouble(2.5));
    EXPECT_EQ(q[QStringLiteral("ID_FORMA_DEBITO")].asInteger(), 1);
    // the text states the stored amounts
    const QString texto = q[QStringLiteral("TL_MENSAGENS")].asString();
    EXPECT_TRUE(texto.contains(QStringLiteral("APÓS VENCIMENTO COBRAR 0,05 POR DIA DE ATRASO\r"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("COBRAR MULTA DE 3,00\r"))) << texto.toStdString();
    const QVariant id = q[QStringLiteral("ID_RECEBIMENTO")].value();

    // paid ten days late into the bank account
    DataSet &t = orvanel->tblRecebimentos;
    t.close();
    ASSERT_TRUE(t.open());
    ASSERT_TRUE(t.locate(QStringLiteral("ID_RECEBIMENTO"), id));
    ASSERT_TRUE(t.edit());
    t[QStringLiteral("DT_RECEBIMENTO")].setAsDate(QDate(2024, 12, 20));
    t[QStringLiteral("ID_CONTA_CREDITO")].setValue(10);
    TBaixaTitulo(*orvanel, t, TipoTitulo::Recebimento).CalcularEncargos();
    EXPECT_EQ(t[QStringLiteral("VL_RECEBIMENTO")].asCurrency(), Currency(156));
    ASSERT_TRUE(t.post());

    q.setSql(QStringLiteral("SELECT TP_SITUACAO, VL_RECEBIMENTO, VL_MULTA, VL_JUROS, VL_DESCONTO FROM ORV_RECEBIMENTOS "
                            "WHERE ID_RECEBIMENTO = :ID"));
    q.setParam(QStringLiteral("ID"), id);
    ASSERT_TRUE(q.open());
    EXPECT_EQ(q[QStringLiteral("TP_SITUACAO")].asString(), QStringLiteral("B"));
    EXPECT_EQ(q[QStringLiteral("VL_RECEBIMENTO")].asCurrency(), Currency(156));
    EXPECT_EQ(q[QStringLiteral("VL_MULTA")].asCurrency(), Currency(3));
    EXPECT_EQ(q[QStringLiteral("VL_JUROS")].asCurrency(), Currency::fromDouble(0.5));
    EXPECT_TRUE(q[QStringLiteral("VL_DESCONTO")].asCurrency().isZero());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_RECEBIMENTOS")).toInt(), 1); // no remainder
}

// A client whose form bears no fine (TP_MULTA "N") gets a boleto that
// promises none, as its settlement will charge none; the interest stays.
TEST_F(CobrancaFaturamento, AFormWithoutFineGetsABoletoWithoutFine)
{
    ASSERT_NO_FATAL_FAILURE(faturarComForma(2, QStringLiteral("BIA"), "N", "S"));
    EXPECT_EQ(valor("SELECT CAST(PR_BOLETO_MULTA AS NUMERIC(9, 3)) || ' ' || CAST(COALESCE(VL_BOLETO_MULTA, 0) AS "
                    "NUMERIC(9, 2)) || ' ' || CAST(PR_BOLETO_JUROS AS NUMERIC(9, 3)) || ' ' || "
                    "CAST(VL_BOLETO_JUROS AS NUMERIC(9, 4)) FROM ORV_RECEBIMENTOS WHERE ID_CONTA_DEBITO = 1002")
                  .toString(),
              QStringLiteral("0.000 0.00 0.033 0.0500"));
    const QString texto = titulo(2).mensagens;
    EXPECT_FALSE(texto.contains(QStringLiteral("MULTA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("COBRAR 0,05 POR DIA DE ATRASO"))) << texto.toStdString();
}

// A client with no receipt form: the title stores what the rates give, as
// its boleto states it, and the late settlement charges it.  Worked by hand:
// 200,00 through BANCO B (fee 1,75), fine 2 % = 4,00, interest 0,033 % a day
// = 0,066, kept as 0,07; paid 30/12, 20 days late: 200,00 + 4,00 + 20 x 0,07
// + 1,75 = 207,15.
TEST_F(CobrancaFaturamento, AClientWithoutAFormIsChargedWhatItsBoletoStates)
{
    cliente(3, QStringLiteral("CAIO"), 11, 200, 10);
    ASSERT_TRUE(abrir(QStringLiteral("12/2024")).Button1Click());
    EXPECT_EQ(valor("SELECT CAST(VL_BOLETO_MULTA AS NUMERIC(9, 2)) || ' ' || CAST(VL_BOLETO_JUROS AS NUMERIC(9, 4)) "
                    "|| ' ' || CAST(VL_BOLETO_TAXA AS NUMERIC(9, 2)) || ' ' || COALESCE(ID_FORMA_DEBITO, 0) "
                    "FROM ORV_RECEBIMENTOS WHERE ID_CONTA_DEBITO = 1003")
                  .toString(),
              QStringLiteral("4.00 0.0700 1.75 0"));
    const QString texto = titulo(3).mensagens;
    EXPECT_TRUE(texto.contains(QStringLiteral("APÓS VENCIMENTO COBRAR 0,07 POR DIA DE ATRASO\r"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("COBRAR MULTA DE 4,00\r"))) << texto.toStdString();

    DataSet &t = orvanel->tblRecebimentos;
    t.close();
    ASSERT_TRUE(t.open());
    ASSERT_TRUE(t.locate(QStringLiteral("ID_CONTA_DEBITO"), 1003));
    ASSERT_TRUE(t.edit());
    t[QStringLiteral("DT_RECEBIMENTO")].setAsDate(QDate(2024, 12, 30));
    t[QStringLiteral("ID_CONTA_CREDITO")].setValue(11);
    TBaixaTitulo(*orvanel, t, TipoTitulo::Recebimento).CalcularEncargos();
    EXPECT_EQ(t[QStringLiteral("VL_MULTA")].asCurrency(), Currency(4));
    EXPECT_EQ(t[QStringLiteral("VL_JUROS")].asCurrency(), Currency::fromDouble(1.4));
    EXPECT_EQ(t[QStringLiteral("VL_RECEBIMENTO")].asCurrency(), Currency::fromDouble(207.15));
    ASSERT_TRUE(t.post());
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_CONTA_DEBITO = 1003").toString(),
              QStringLiteral("B"));
}

TEST_F(CobrancaFaturamento, DueDayPastTheMonthEndFallsOnItsLastDay)
{
    EXPECT_EQ(TfrmCobrancaFaturamento::Vencimento(31, 4, 2024), QDate(2024, 4, 30));
    EXPECT_EQ(TfrmCobrancaFaturamento::Vencimento(30, 2, 2024), QDate(2024, 2, 29));
    EXPECT_EQ(TfrmCobrancaFaturamento::Vencimento(5, 12, 2024), QDate(2024, 12, 5));
    EXPECT_FALSE(TfrmCobrancaFaturamento::Vencimento(0, 4, 2024).isValid());
    EXPECT_FALSE(TfrmCobrancaFaturamento::Vencimento(32, 4, 2024).isValid());
    cliente(1, QStringLiteral("ANA"), 10, 1234.5, 31);
    TfrmCobrancaFaturamento &j = abrir(QStringLiteral("04/2024"));
    ASSERT_TRUE(j.Button1Click());
    EXPECT_EQ(titulo(1).vencimento, QDate(2024, 4, 30));
    EXPECT_EQ(titulo(1).descricao, QStringLiteral("ABRIL/2024"));
    EXPECT_EQ(j.memSaida->toPlainText(), QStringLiteral("ANA - 1.234,50"));
}

TEST_F(CobrancaFaturamento, ASecondRunOfTheSameMonthBillsNobodyTwice)
{
    cliente(1, QStringLiteral("ANA"), 10, 50, 5);
    cliente(2, QStringLiteral("BETO"), 10, 60, 5);
    TfrmCobrancaFaturamento &j = abrir(QStringLiteral("12/2024"));
    ASSERT_TRUE(j.Button1Click());
    cliente(3, QStringLiteral("CAIO"), 10, 70, 5);   // a client added afterwards is billed by the second run
    ASSERT_TRUE(j.Button1Click());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 3);
    EXPECT_EQ(titulo(3).documento, QStringLiteral("00103"));
    EXPECT_EQ(valor("SELECT CD_DOCUMENTO FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 1").toString(), "00103");
    // another month is billed again
    j.edtReferencia->setText(QStringLiteral("01/2025"));
    ASSERT_TRUE(j.Button1Click());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 6);
}

// Two desks billing the same month at once: the second meets the first's
// reservation of a client and is refused whole, in one message that names
// the client and the month; nothing of it is written, and once the first desk
// is done the month bills the others.
TEST_F(CobrancaFaturamento, TwoDesksBillingTheSameMonthRefuseTheSecondNamingTheClient)
{
    cliente(1, QStringLiteral("ANA"), 10, 50, 5);
    cliente(2, QStringLiteral("BETO"), 10, 60, 5);
    TfrmCobrancaFaturamento &j = abrir(QStringLiteral("12/2024"));
    std::unique_ptr<Connection> outra = db.openAnother();
    ASSERT_TRUE(outra && outra->isOpen());
    ASSERT_TRUE(outra->beginTransaction());
    ASSERT_TRUE(outra->exec("INSERT INTO ORV_FATURAMENTOS (ID_FATURAMENTO, ID_CLIENTE, CD_REFERENCIA) "
                            "VALUES (900, 2, '12/2024')"));
    dtmOrvanel->conexao().setLockTimeout(1);
    respostas.clear();
    EXPECT_FALSE(j.Button1Click());
    dtmOrvanel->conexao().setLockTimeout(5);
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("Nenhum título foi gerado na referência 12/2024: o cliente BETO está sendo "
                                         "faturado na referência 12/2024 por outro usuário. Nada foi gravado.")});
    EXPECT_FALSE(dtmOrvanel->conexao().inTransaction());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_FATURAMENTOS").toInt(), 0);
    EXPECT_TRUE(j.memSaida->toPlainText().isEmpty());

    // the first desk done (its title for BETO written), the month bills ANA alone
    ASSERT_TRUE(outra->exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, VL_DOCUMENTO, "
                            "DT_VENCIMENTO) VALUES (900, 'R', 'A', 60, '2024-12-05')"));
    ASSERT_TRUE(outra->exec("UPDATE ORV_FATURAMENTOS SET ID_RECEBIMENTO = 900 WHERE ID_FATURAMENTO = 900"));
    ASSERT_TRUE(outra->commit());
    ASSERT_TRUE(j.Button1Click());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 2);
    EXPECT_EQ(titulo(1).vencimento, QDate(2024, 12, 5));
    EXPECT_TRUE(j.memSaida->toPlainText().contains(QStringLiteral("ANA - 50,00")));
    EXPECT_TRUE(j.memSaida->toPlainText().contains(QStringLiteral("BETO - não faturado: já faturado na referência 12/2024")));
}

// The guard holds only while the month's title exists: a client whose title
// was deleted is billed again; the clients skipped are listed with the
// reason, and a run that bills nobody says so.
TEST_F(CobrancaFaturamento, AClientWhoseTitleWasDeletedIsBilledAgainAndTheSkippedAreListed)
{
    cliente(1, QStringLiteral("ANA"), 10, 50, 5);
    cliente(2, QStringLiteral("BETO"), 10, 60, 5);
    TfrmCobrancaFaturamento &j = abrir(QStringLiteral("12/2024"));
    ASSERT_TRUE(j.Button1Click());
    const QVariant tituloAna = valor("SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_CONTA_DEBITO = 1001");
    const QVariant tituloBeto = valor("SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_CONTA_DEBITO = 1002");
    ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {tituloAna}));

    j.memSaida->clear();
    ASSERT_TRUE(j.Button1Click());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_CONTA_DEBITO = 1001").toInt(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_CONTA_DEBITO = 1002").toInt(), 1);
    EXPECT_EQ(valor("SELECT F.ID_RECEBIMENTO FROM ORV_FATURAMENTOS F WHERE F.ID_CLIENTE = 1").toInt(),
              valor("SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_CONTA_DEBITO = 1001").toInt());
    EXPECT_EQ(j.memSaida->toPlainText().split(u'\n'),
              (QStringList{QStringLiteral("ANA - 50,00"),
                           QStringLiteral("BETO - não faturado: já faturado na referência 12/2024 (título %1)")
                               .arg(tituloBeto.toString())}));

    // nobody left to bill: every client listed, and the run says so
    j.memSaida->clear();
    ASSERT_TRUE(j.Button1Click());
    const QStringList linhas = j.memSaida->toPlainText().split(u'\n');
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("ANA - não faturado: já faturado na referência 12/2024")));
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("BETO - não faturado: já faturado na referência 12/2024")));
    EXPECT_EQ(linhas[2], QStringLiteral("Nenhum título gerado na referência 12/2024."));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 2);
}

TEST_F(CobrancaFaturamento, SkipsInactiveUnbilledAndZeroClientsAndACashAccountGetsNoInstructions)
{
    cliente(1, QStringLiteral("ZERO"), 10, 0, 5);
    cliente(2, QStringLiteral("INATIVO"), 10, 50, 5, "I");
    cliente(3, QStringLiteral("SEM COBRANCA"), 10, 50, 5, "A", "N");
    cliente(4, QStringLiteral("CAIXA"), 12, 40, 8);
    TfrmCobrancaFaturamento &j = abrir(QStringLiteral("03/2024"));
    ASSERT_TRUE(j.Button1Click());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 1);
    const Titulo t = titulo(4);
    EXPECT_EQ(t.documento, QStringLiteral("00008"));
    EXPECT_TRUE(t.mensagens.isEmpty());
    EXPECT_DOUBLE_EQ(t.taxa, 0);
    EXPECT_EQ(valor("SELECT CD_DOCUMENTO FROM ORV_CONTASCAIXA WHERE ID_CONTACAIXA = 1").toString(), "00008");
    EXPECT_EQ(j.memSaida->toPlainText(), QStringLiteral("CAIXA - 40,00"));
}

TEST_F(CobrancaFaturamento, ABadReferenceOrDueDayRefusesTheWholeRunBeforeWriting)
{
    cliente(1, QStringLiteral("ANA"), 10, 50, 5);
    cliente(2, QStringLiteral("BETO"), 10, 60, 0);
    TfrmCobrancaFaturamento &j = abrir(QStringLiteral("13/2024"));
    EXPECT_FALSE(j.Button1Click());
    j.edtReferencia->setText(QStringLiteral("12/2024"));
    EXPECT_FALSE(j.Button1Click());
    EXPECT_EQ(respostas.texts(), (QStringList{QStringLiteral("Referência inválida: informe o mês e o ano (mm/aaaa)."),
                                              QStringLiteral("Dia de vencimento inválido para:\rBETO")}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 0);
    EXPECT_EQ(valor("SELECT CD_DOCUMENTO FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 1").toString(), "00100");
}

// A run is one unit: its keys reserved by one counter statement for the run's
// count, its titles written in one transaction.
class CobrancaFaturamentoLote : public CobrancaFaturamento {
protected:
    int contador(const char *nome)
    {
        return valor("SELECT COALESCE(MAX(ID_CODIGO), 0) FROM SIS_CODIGOS WHERE TX_TABELA = ?",
                     {QString::fromLatin1(nome)}).toInt();
    }
    std::set<int> chaves()
    {
        std::set<int> ids;
        DataSet q(&db.connection());
        q.setSql(QStringLiteral("SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS"));
        EXPECT_TRUE(q.open());
        for (q.first(); !q.eof(); q.next()) ids.insert(q[QStringLiteral("ID_RECEBIMENTO")].asInteger());
        return ids;
    }
};

TEST_F(CobrancaFaturamentoLote, TheCounterAdvancesByTheRunsCountAndAFailedRunLeavesAGapAndNoTitle)
{
    for (int i = 1; i <= 5; ++i) cliente(i, QStringLiteral("CLIENTE %1").arg(i), 10, 100 + i, 5);
    cliente(6, QStringLiteral("ZERO"), 10, 0, 5); // not billed, not counted
    ASSERT_GT(Chaves::GerarCodigo(db.connection(), QStringLiteral("ORV_RECEBIMENTOS")), 0);
    const int antes = contador("ORV_RECEBIMENTOS");

    // the third client is refused by the database: nothing of the run is kept
    db.connection().exec("CREATE EXCEPTION E_RECUSA 'recusado'");
    ASSERT_TRUE(db.connection().exec("CREATE TRIGGER TR_RECUSA FOR ORV_RECEBIMENTOS BEFORE INSERT AS BEGIN "
                                     "IF (NEW.VL_DOCUMENTO = 103) THEN EXCEPTION E_RECUSA; END"));
    TfrmCobrancaFaturamento &j = abrir(QStringLiteral("12/2024"));
    RecordingErrorHandler erros;
    dtmOrvanel->conexao().setErrorHandler(&erros);
    EXPECT_FALSE(j.Button1Click());
    dtmOrvanel->conexao().setErrorHandler(nullptr);
    EXPECT_FALSE(erros.errors.empty()); // the user sees the database's refusal
    EXPECT_FALSE(dtmOrvanel->conexao().inTransaction());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_FATURAMENTOS").toInt(), 0);
    EXPECT_TRUE(j.memSaida->toPlainText().isEmpty());
    EXPECT_TRUE(dtmOrvanel->tblRecebimentos.isEmpty());
    EXPECT_FALSE(dtmOrvanel->tblRecebimentos.controlsDisabled());
    // one statement reserved the run's five keys: they stay a gap
    EXPECT_EQ(contador("ORV_RECEBIMENTOS"), antes + 5);
    EXPECT_EQ(contador("ORV_FATURAMENTOS"), 5);

    // the same run again bills everyone with keys after the gap, each once
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CLIENTES SET VL_MENSALIDADE_1 = 203 WHERE ID_CLIENTE = 3"));
    ASSERT_TRUE(j.Button1Click());
    EXPECT_EQ(chaves(), (std::set<int>{antes + 6, antes + 7, antes + 8, antes + 9, antes + 10}));
    EXPECT_EQ(contador("ORV_RECEBIMENTOS"), antes + 10);
    EXPECT_EQ(contador("ORV_FATURAMENTOS"), 10);
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT ID_RECEBIMENTO) FROM ORV_FATURAMENTOS").toInt(), 5);
    EXPECT_EQ(j.memSaida->toPlainText().split(u'\n').size(), 5);
    EXPECT_EQ(dtmOrvanel->tblRecebimentos.recordCount(), 5);
}
