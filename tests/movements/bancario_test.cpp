// Movimento Bancário on a fresh database: the two balances with the own
// cheques issued and cleared, new working days, the forward recompute, the
// bank payments picker, the chart put back on closing and the day report.
#include "core/PrincipalTeste.h"
#include "db/Connection.h"
#include "db/Plano.h"
#include "movements/movBancario.h"
#include "movements/movBancarioPagamentos.h"
#include "movements/movChequesContasBancarias.h"
#include "movements/movCheques.h"
#include "frmOrvanel.h"
#include "report/ReportEngine.h"
#include "support/Digitacao.h"
#include "ui/DBDateEdit.h"
#include "ui/DBGrid.h"
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {
const QDate Dia1(2026, 3, 10);  // a Tuesday
const QDate Dia3(2026, 3, 12);
constexpr int Banco = 10, Outro = 12, Fornecedor = 20;
}  // namespace

class MovBancario : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        if (HasFatalFailure()) return;
        iniPadrao();
        Relogio::DefinirParaTestes([] { return QDateTime(Dia3, QTime(9, 0)); });
        Connection &c = db.connection();
        const struct {
            int id;
            const char *titulo, *grupo, *corrente;
        } contas[] = {{Banco, "BANCO ITAU", "A", "S"}, {Outro, "BANCO BRADESCO", "A", "S"}, {Fornecedor, "FORNECEDOR X", "P", "N"}};
        for (const auto &p : contas)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, "
                               "TP_CONTACORRENTE, TP_SITUACAO) VALUES (?, ?, ?, 'A', ?, ?, 'A')",
                               {p.id, QString::fromLatin1(p.titulo), QString::number(p.id), QString::fromLatin1(p.grupo),
                                QString::fromLatin1(p.corrente)}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO) VALUES (1)"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO, VL_SALDO_BANCARIO, VL_SALDO_DISPONIVEL, DT_SALDO) "
                           "VALUES (4, 'ITAU', ?, '341', 'A', 1000, 1000, ?)",
                           {Banco, Dia1}));
        // the first day, as the opening makes it
        ASSERT_TRUE(c.exec("INSERT INTO ORV_BANCARIO (ID_MOVIMENTO, ID_CONTABANCARIA, TP_SITUACAO, DT_MOVIMENTO, "
                           "VL_SALDO_ANTERIOR, VL_DISPONIVEL_ANTERIOR, VL_SALDO_ATUAL, VL_DISPONIVEL_ATUAL) "
                           "VALUES (900, 4, 'A', ?, 1000, 1000, 1000, 1000)",
                           {Dia1}));
        for (const char *tabela : {"ORV_PAGAMENTOS", "ORV_BANCARIO", "ORV_TRANSFERENCIAS"})
            ASSERT_TRUE(c.exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES (?, 1000)", {QString::fromLatin1(tabela)}));
        iniciarModulos();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(orvanel->tblContasBancarias.open());
        ASSERT_TRUE(orvanel->tblContasBancarias.locate(QStringLiteral("ID_CONTABANCARIA"), 4));
        ASSERT_TRUE(orvanel->tblBancario.open());
    }
    void TearDown() override
    {
        if (janela) {
            if (orvanel->tblBancario.isEditing()) orvanel->tblBancario.cancel();
            delete janela.data();
        }
        PrincipalTeste::TearDown();
    }
    TmovBancario &abrir()
    {
        janela = new TmovBancario;
        janela->show();
        return *janela;
    }
    void cheque(int id, double valor, const QDate &emissao, const QDate &compensacao)
    {
        cheque(id, valor, QDateTime(emissao, QTime(0, 0)),
               compensacao.isValid() ? QDateTime(compensacao, QTime(0, 0)) : QDateTime());
    }
    void cheque(int id, double valor, const QDateTime &emissao, const QDateTime &compensacao)
    {
        ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, CD_CHEQUE, DT_EMISSAO, "
                                         "DT_VENCIMENTO, DT_COMPENSACAO, VL_CHEQUE, TP_SITUACAO) VALUES (?, 4, ?, ?, ?, ?, ?, 'E')",
                                         {id, QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')), emissao, emissao,
                                          compensacao.isValid() ? QVariant(compensacao) : QVariant(), valor}));
    }
    void pagamento(int id, double valor, const QDate &pagamento, const QDate &debito, const QVariant &idCheque = {})
    {
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_CREDITO, "
            "ID_CONTA_DEBITO, VL_DOCUMENTO, VL_PAGAMENTO, DT_VENCIMENTO, DT_PAGAMENTO, DT_DEBITO, ID_CHEQUE) "
            "VALUES (?, 'R', ?, 'ORV', ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, QString::fromLatin1(pagamento.isValid() ? "B" : "A"), Fornecedor,
             pagamento.isValid() ? QVariant(Banco) : QVariant(), valor, pagamento.isValid() ? QVariant(valor) : QVariant(),
             Dia1, pagamento.isValid() ? QVariant(pagamento) : QVariant(), debito.isValid() ? QVariant(debito) : QVariant(),
             idCheque}));
    }
    double dia(const QDate &data, const char *campo)
    {
        return valor(QStringLiteral("SELECT %1 FROM ORV_BANCARIO WHERE ID_CONTABANCARIA = 4 AND DT_MOVIMENTO = ?")
                         .arg(QString::fromLatin1(campo)),
                     {data})
            .toDouble();
    }
    double atual(const char *campo) { return orvanel->tblBancario.fieldByName(QString::fromLatin1(campo)).asFloat(); }

    QPointer<TmovBancario> janela;
};

TEST_F(MovBancario, ChequesMoveTheAvailableBalanceWhenIssuedAndTheBookBalanceWhenCleared)
{
    cheque(1, 500, Dia1, Dia3);
    // the payable the cheque paid is counted through the cheque only
    pagamento(1, 500, Dia1, Dia3, 1);
    TmovBancario &w = abrir();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Movimento Bancário - ITAU"));
    // opening brings the last day up to date
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_EMITIDOS"), -500);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_SALDO_ATUAL"), 1000);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_DISPONIVEL_ATUAL"), 500);

    w.btnNovo->click();
    ASSERT_EQ(orvanel->tblBancario.state(), DataSetState::Insert);
    EXPECT_EQ(orvanel->tblBancario.fieldByName("DT_MOVIMENTO").asDate(), Dia1.addDays(1));
    EXPECT_DOUBLE_EQ(atual("VL_DISPONIVEL_ANTERIOR"), 500);
    w.btnConfirmar->click();
    ASSERT_FALSE(orvanel->tblBancario.isEditing());
    w.btnNovo->click();
    EXPECT_EQ(orvanel->tblBancario.fieldByName("DT_MOVIMENTO").asDate(), Dia3);
    w.btnConfirmar->click();
    EXPECT_DOUBLE_EQ(dia(Dia3, "VL_COMPENSADOS"), -500);
    EXPECT_DOUBLE_EQ(dia(Dia3, "VL_PAGAMENTOS"), 0);
    EXPECT_DOUBLE_EQ(dia(Dia3, "VL_SALDO_ATUAL"), 500);
    EXPECT_DOUBLE_EQ(dia(Dia3, "VL_DISPONIVEL_ATUAL"), 500);
    EXPECT_DOUBLE_EQ(valor("SELECT VL_SALDO_BANCARIO FROM ORV_CONTASBANCARIAS").toDouble(), 500);

    // the forward recompute carries both balances
    ASSERT_TRUE(orvanel->tblBancario.first());
    w.RecalcularSaldo();
    EXPECT_EQ(respostas.texts().last(), QStringLiteral("FIM DO CÁLCULO"));
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_DISPONIVEL_ATUAL"), 500);
    EXPECT_DOUBLE_EQ(dia(Dia3, "VL_DISPONIVEL_ANTERIOR"), 500);
    EXPECT_DOUBLE_EQ(dia(Dia3, "VL_SALDO_ATUAL"), 500);
}

// Cheque dates written with a time of day still fall in their days, like the
// titles and the transfers.
// A new day may be typed over the offered one, to start on today's sheet
// without a sheet for each day between: never before the offered day, never
// after today, never on a weekend.  The typed day opens with both balances at
// its start, counting what moved the account on the days left without a
// sheet, and lists that day's movements; once written it keeps its date.
TEST_F(MovBancario, ANewDayTypedOverTheOfferedOneStartsThatDayWithItsBalances)
{
    const QDate segunda(2026, 3, 16);
    Relogio::DefinirParaTestes([segunda] { return QDateTime(segunda, QTime(9, 0)); });
    cheque(1, 200, QDate(2026, 3, 11), QDate(2026, 3, 13));  // on days that get no sheet
    pagamento(1, 100, QDate(2026, 3, 12), QDate(2026, 3, 12));
    pagamento(2, 50, segunda, segunda);                       // on the typed day
    TmovBancario &w = abrir();
    Digitacao::ativar(&w);
    w.btnNovo->click();
    DataSet &d = orvanel->tblBancario;
    ASSERT_EQ(d.state(), DataSetState::Insert);
    ASSERT_EQ(d.fieldByName("DT_MOVIMENTO").asDate(), QDate(2026, 3, 11));
    EXPECT_FALSE(w.edtDataMovimento->isReadOnly());
    const struct {
        const char *digitada;
        QString recusa;
    } recusadas[] = {
        {"10032026", QStringLiteral("A data do movimento não pode ser anterior a 11/03/2026.")},
        {"17032026", QStringLiteral("A data do movimento não pode ser posterior a 16/03/2026.")},
        {"14032026", QStringLiteral("O MOVIMENTO BANCÁRIO é de dias úteis: 14/03/2026 é um sábado.")},
    };
    for (const auto &k : recusadas) {
        SCOPED_TRACE(k.digitada);
        respostas.clear();
        Digitacao::digitar(w.edtDataMovimento, QString::fromLatin1(k.digitada));
        EXPECT_EQ(respostas.texts(), QStringList{k.recusa});
        EXPECT_EQ(d.fieldByName("DT_MOVIMENTO").asDate(), QDate(2026, 3, 11));
        EXPECT_EQ(w.edtDataMovimento->date(), QDate(2026, 3, 11));
    }
    respostas.clear();
    Digitacao::digitar(w.edtDataMovimento, QStringLiteral("16032026"));
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(d.fieldByName("DT_MOVIMENTO").asDate(), segunda);
    EXPECT_DOUBLE_EQ(atual("VL_SALDO_ANTERIOR"), 700);       // 1000 - cheque cleared 200 - payment 100
    EXPECT_DOUBLE_EQ(atual("VL_DISPONIVEL_ANTERIOR"), 700);  // 1000 - cheque issued 200 - payment 100
    EXPECT_DOUBLE_EQ(atual("VL_PAGAMENTOS"), -50);
    EXPECT_EQ(orvanel->tblBancarioPagamentos.recordCount(), 1);
    w.btnConfirmar->click();
    ASSERT_FALSE(d.isEditing()) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(valor("SELECT LIST(CAST(DT_MOVIMENTO AS DATE), ' ') FROM ORV_BANCARIO").toString(),
              QStringLiteral("2026-03-10 2026-03-16"));
    EXPECT_DOUBLE_EQ(dia(segunda, "VL_SALDO_ATUAL"), 650);
    EXPECT_DOUBLE_EQ(dia(segunda, "VL_DISPONIVEL_ATUAL"), 650);
    // a written day keeps its date
    w.btnModificar->click();
    ASSERT_TRUE(d.isEditing());
    EXPECT_TRUE(w.edtDataMovimento->isReadOnly());
}

TEST_F(MovBancario, AChequeWithATimeOfDayCountsOnceInTheDaysItWasIssuedAndCleared)
{
    cheque(1, 300, QDateTime(Dia1, QTime(11, 0)), QDateTime(Dia3, QTime(8, 0)));
    pagamento(1, 300, Dia1, Dia3, 1);
    TmovBancario &w = abrir();
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_EMITIDOS"), -300);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_SALDO_ATUAL"), 1000);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_DISPONIVEL_ATUAL"), 700);
    w.btnNovo->click();
    w.btnConfirmar->click();
    ASSERT_FALSE(orvanel->tblBancario.isEditing());
    w.btnNovo->click();
    ASSERT_EQ(orvanel->tblBancario.fieldByName("DT_MOVIMENTO").asDate(), Dia3);
    w.btnConfirmar->click();
    const QDate dia2 = Dia1.addDays(1);
    EXPECT_DOUBLE_EQ(dia(dia2, "VL_EMITIDOS"), 0);
    EXPECT_DOUBLE_EQ(dia(dia2, "VL_COMPENSADOS"), 0);
    EXPECT_DOUBLE_EQ(dia(dia2, "VL_DISPONIVEL_ATUAL"), 700);
    EXPECT_DOUBLE_EQ(dia(Dia3, "VL_EMITIDOS"), 0);
    EXPECT_DOUBLE_EQ(dia(Dia3, "VL_COMPENSADOS"), -300);
    EXPECT_DOUBLE_EQ(dia(Dia3, "VL_PAGAMENTOS"), 0);
    EXPECT_DOUBLE_EQ(dia(Dia3, "VL_SALDO_ATUAL"), 700);
    EXPECT_DOUBLE_EQ(dia(Dia3, "VL_DISPONIVEL_ATUAL"), 700);
}

TEST_F(MovBancario, PaymentsCountByTheirDebitDateAndTransfersPaidByChequeCountOnce)
{
    pagamento(1, 70, Dia1, Dia1);             // settled for the bank day
    pagamento(2, 40, Dia1, {});               // a payment date but no debit date: no bank day
    cheque(3, 25, Dia1, {});
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, ID_CONTA_DEBITO, "
                                     "ID_CONTA_CREDITO, VL_TRANSFERENCIA, ID_CHEQUE) VALUES (1, ?, ?, ?, 25, 3)",
                                     {Dia1, Banco, Outro}));
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, ID_CONTA_DEBITO, "
                                     "ID_CONTA_CREDITO, VL_TRANSFERENCIA) VALUES (2, ?, ?, ?, 15)",
                                     {Dia1, Outro, Banco}));
    // money the other account sent by its own cheque comes in like any other
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                                     "TP_SITUACAO) VALUES (5, 'BRADESCO', ?, '237', 'A')",
                                     {Outro}));
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, CD_CHEQUE, DT_EMISSAO, DT_VENCIMENTO, "
                                     "VL_CHEQUE, TP_SITUACAO) VALUES (4, 5, '000004', ?, ?, 35, 'E')",
                                     {Dia1, Dia1}));
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, ID_CONTA_DEBITO, "
                                     "ID_CONTA_CREDITO, VL_TRANSFERENCIA, ID_CHEQUE) VALUES (3, ?, ?, ?, 35, 4)",
                                     {Dia1, Outro, Banco}));
    abrir();
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_PAGAMENTOS"), -70);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_TRANSFERENCIAS"), 50);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_EMITIDOS"), -25);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_SALDO_ATUAL"), 980);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_DISPONIVEL_ATUAL"), 955);
}

// A busy day: its totals count every title of the day to the cent, beyond
// the rows its list reads at first, and no title of another day or account.
TEST_F(MovBancario, ABusyDaysTotalsCountEveryTitleOfTheDayToTheCent)
{
    ASSERT_TRUE(db.connection().execDirect(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 400) DO BEGIN "
        "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_CREDITO, "
        "CD_DEBITO, DT_VENCIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO, DT_RECEBIMENTO, DT_CREDITO) "
        "VALUES (1000 + :I, 'R', 'B', 'ORV', 10, 'REC-' || :I, DATE '2026-03-10', :I / 100.00, :I / 100.00, "
        "DATE '2026-03-10', TIMESTAMP '2026-03-10 00:00:00' + :I / 1000.00); I = I + 1; END END"));
    // a receipt of another day and one of another account count in neither
    ASSERT_TRUE(db.connection().exec(
        "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_CREDITO, "
        "CD_DEBITO, DT_VENCIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO, DT_RECEBIMENTO, DT_CREDITO) VALUES "
        "(1, 'R', 'B', 'ORV', ?, 'X', ?, 7, 7, ?, ?)",
        {Banco, Dia1, Dia1, Dia1.addDays(1)}));
    ASSERT_TRUE(db.connection().exec(
        "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_CREDITO, "
        "CD_DEBITO, DT_VENCIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO, DT_RECEBIMENTO, DT_CREDITO) VALUES "
        "(2, 'R', 'B', 'ORV', ?, 'Y', ?, 9, 9, ?, ?)",
        {Outro, Dia1, Dia1, Dia1}));
    pagamento(3, 0.35, Dia1, Dia1);
    abrir();
    // 0,01 + 0,02 + ... + 4,00
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_RECEBIMENTOS"), 802.00);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_PAGAMENTOS"), -0.35);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_SALDO_ATUAL"), 1801.65);
}

// The day views of the bank and of the cash are read through the index of
// their day's date, never by walking an index of the account or of the table
// over every title (a firm's account holds ten years of them).
TEST_F(MovBancario, TheDayViewsAreReadThroughTheirDatesIndex)
{
    const struct {
        DataSet *visao;
        const char *indice;
    } casos[] = {{&orvanel->tblBancarioRecebimentos, "IX_RECEBIMENTOS_CREDITO"},
                 {&orvanel->tblBancarioPagamentos, "IX_PAGAMENTOS_DEBITO"},
                 {&orvanel->tblBancarioTransferencias, "IX_TRANSFERENCIAS_DATA"},
                 {&orvanel->tblCaixaRecebimentos, "IX_RECEBIMENTOS_RECEBIMENTO"},
                 {&orvanel->tblCaixaPagamentos, "IX_PAGAMENTOS_PAGAMENTO"},
                 {&orvanel->tblCaixaTransferencias, "IX_TRANSFERENCIAS_DATA"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.visao->objectName().toStdString());
        QString erro;
        const QString plano = Plano::de(sistema->IBODatabase(), k.visao->sql(), false, &erro);
        ASSERT_FALSE(plano.isEmpty()) << erro.toStdString();
        EXPECT_TRUE(plano.contains(QStringLiteral("T INDEX (%1)").arg(QString::fromLatin1(k.indice)))) << plano.toStdString();
        EXPECT_FALSE(plano.contains(QLatin1String("ORDER"))) << plano.toStdString();
        EXPECT_FALSE(plano.contains(QLatin1String("FK_"))) << plano.toStdString();
        EXPECT_FALSE(plano.contains(QLatin1String("NATURAL"))) << plano.toStdString();
    }
}

TEST_F(MovBancario, APayablePaidWithClientsChequesCountsInNoBankDay)
{
    pagamento(1, 70, Dia1, Dia1);
    // settled wholly with clients' cheques: no account of ours paid it, so it
    // counts through the cheques only, never in a day of the account
    ASSERT_TRUE(db.connection().exec(
        "INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_CREDITO, "
        "VL_DOCUMENTO, VL_PAGAMENTO, DT_VENCIMENTO, DT_PAGAMENTO, DT_DEBITO) VALUES (2, 'R', 'B', 'ORV', ?, 500, 500, ?, ?, ?)",
        {Fornecedor, Dia1, Dia1, Dia1}));
    abrir();
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_PAGAMENTOS"), -70);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_SALDO_ATUAL"), 930);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_DISPONIVEL_ATUAL"), 930);
}

TEST_F(MovBancario, TheBankPickerSettlesOnTheDayWithTheDebitDateAndNoForm)
{
    pagamento(1, 80, {}, {});
    pagamento(2, 60, Dia1.addDays(-3), {});  // already settled elsewhere
    // the supplier list narrowed by another window keeps its filter after the picker
    DataSet &fornecedores = orvanel->tblContasCredito;
    fornecedores.setFilterText(QStringLiteral("ID_PLANOCONTA > 0"));
    fornecedores.setFiltered(true);
    TmovBancario &w = abrir();
    w.btnModificar->click();
    int vistos = -1;
    QString filtroDentro;
    naProximaModal<TmovBancarioPagamentos>([&](TmovBancarioPagamentos &s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Movimento Bancário - Baixar Pagamentos"));
        filtroDentro = fornecedores.filterText();
        vistos = s.Titulos().recordCount();
        EXPECT_TRUE(s.Baixar());
        s.reject();
    });
    w.btnBaixarPagamento->click();
    EXPECT_EQ(vistos, 1);
    EXPECT_EQ(valor("SELECT DT_DEBITO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toDate(), Dia1);
    EXPECT_EQ(valor("SELECT DT_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toDate(), Dia1);
    EXPECT_EQ(valor("SELECT ID_CONTA_DEBITO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toInt(), Banco);
    EXPECT_TRUE(valor("SELECT ID_FORMA_DEBITO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").isNull());
    EXPECT_DOUBLE_EQ(atual("VL_PAGAMENTOS"), -80);
    EXPECT_FALSE(orvanel->tblPagamentos.isFiltered());
    EXPECT_NE(filtroDentro, QStringLiteral("ID_PLANOCONTA > 0"));
    EXPECT_EQ(fornecedores.filterText(), QStringLiteral("ID_PLANOCONTA > 0"));
    EXPECT_TRUE(fornecedores.isFiltered());
    fornecedores.setFiltered(false);
    // the receipts page offers no picker of payments
    EXPECT_TRUE(w.btnBaixarRecebimento->isHidden());
}

// A payable another user settled after the picker listed it is left as the
// other user left it, and the picker says so with its number.
TEST_F(MovBancario, TheBankPickerLeavesAPayableAnotherUserSettledMeanwhile)
{
    pagamento(1, 200, {}, {});
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_PAGAMENTOS SET CD_CREDITO = 'NF-77' WHERE ID_PAGAMENTO = 1"));
    TmovBancario &w = abrir();
    w.btnModificar->click();
    bool baixou = true;
    QStringList textos;
    naProximaModal<TmovBancarioPagamentos>([&](TmovBancarioPagamentos &s) {
        auto outro = db.openAnother();
        EXPECT_TRUE(outro->exec("UPDATE ORV_PAGAMENTOS SET TP_SITUACAO = 'B', VL_PAGAMENTO = 150, VL_DESCONTO = 50, "
                                "DT_PAGAMENTO = '2026-03-01' WHERE ID_PAGAMENTO = 1"));
        respostas.clear();
        baixou = s.Baixar();
        textos = respostas.texts();
        s.reject();
    });
    w.btnBaixarPagamento->click();
    EXPECT_FALSE(baixou);
    EXPECT_EQ(textos, QStringList{QStringLiteral("Os títulos abaixo não foram baixados: foram alterados por outro usuário "
                                                 "depois que a lista foi lida.\r\rNF-77 - baixado ou mudado de situação "
                                                 "por outro usuário")});
    EXPECT_DOUBLE_EQ(valor("SELECT VL_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toDouble(), 150);
    EXPECT_EQ(valor("SELECT DT_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toDate(), QDate(2026, 3, 1));
    EXPECT_TRUE(valor("SELECT DT_DEBITO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").isNull());
    EXPECT_TRUE(valor("SELECT ID_CONTA_DEBITO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").isNull());
}

TEST_F(MovBancario, NewWorkingDaysSkipTheWeekendAndPendingChangesAreRefused)
{
    const struct {
        QDate de, para;
    } casos[] = {{QDate(2026, 3, 13), QDate(2026, 3, 16)},   // Friday -> Monday
                 {QDate(2026, 3, 14), QDate(2026, 3, 16)},   // Saturday -> Monday
                 {QDate(2026, 3, 10), QDate(2026, 3, 11)}};
    for (const auto &c : casos) EXPECT_EQ(TmovBancario::ProximoDiaUtil(c.de), c.para) << c.de.toString().toStdString();

    TmovBancario &w = abrir();
    w.btnModificar->click();
    w.btnNovo->click();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Existem alterações pendentes, clique em CONFIRMAR ou CANCELAR.")});
    EXPECT_EQ(orvanel->tblBancario.state(), DataSetState::Edit);
}

TEST_F(MovBancario, ClosingPutsTheChartBackAndTheReportListsTheDay)
{
    DataSet &plano = orvanel->tblPlanoContas;
    const QString sql = plano.sql();
    pagamento(1, 70, Dia1, Dia1);
    TmovBancario &w = abrir();
    EXPECT_EQ(plano.sql(), QStringLiteral("SELECT * FROM ORV_PLANOCONTAS"));
    ReportEngine e;
    for (DataPipeline *p : w.PipelinesRelatorio()) e.addPipeline(p);
    const QStringList textos = e.generate(TmovBancario::LayoutMovimentoBancario()).pageTexts(0);
    for (const char *t : {"Movimento Bancário", "10/03/2026", "FORNECEDOR X", "Total de Pagamentos", "Saldo Anterior",
                          "Saldo Atual", "930,00"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << "\n" << textos.join(u'|').toStdString();
    w.close();
    EXPECT_EQ(plano.sql(), sql);
}

// The menu opens the bank day and the cheque book through the bank-account picker.
TEST_F(MovBancario, MenuOpensTheBankDayAndTheChequeBookThroughTheAccountPicker)
{
    orvanel->tblBancario.close();
    orvanel->tblContasBancarias.close();
    TfrmOrvanel principal;
    QString banco, cheques;
    quandoAbrir<TmovChequesContasBancarias>([](TmovChequesContasBancarias &s) { s.btnOK->click(); });
    quandoAbrir<TmovBancario>([&banco](TmovBancario &j) {
        banco = j.windowTitle();
        j.reject();
    });
    principal.Item(QStringLiteral("mnuBancario"))->trigger();
    EXPECT_EQ(banco, QStringLiteral("Movimento Bancário - ITAU"));
    EXPECT_FALSE(orvanel->tblContasBancarias.isFiltered());
    // the chart keeps its ordering after the bank day
    EXPECT_TRUE(orvanel->tblPlanoContas.sql().contains(QLatin1String("ORDER BY")));

    quandoAbrir<TmovChequesContasBancarias>([](TmovChequesContasBancarias &s) { s.btnOK->click(); });
    quandoAbrir<TmovCheques>([&cheques](TmovCheques &j) {
        cheques = j.windowTitle();
        j.reject();
    });
    principal.Item(QStringLiteral("mnuCheques"))->trigger();
    EXPECT_EQ(cheques, QStringLiteral("Cheques - ITAU"));
}

// Like the cash day, the bank day opens on the account's latest day sheet,
// and stays on it when the window is activated again.
TEST_F(MovBancario, TheWindowOpensOnTheLatestDaySheetAndStaysThere)
{
    for (const auto &[id, data] : {std::pair{901, Dia1.addDays(1)}, std::pair{902, Dia3}})
        ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_BANCARIO (ID_MOVIMENTO, ID_CONTABANCARIA, TP_SITUACAO, DT_MOVIMENTO, "
                                         "VL_SALDO_ANTERIOR, VL_DISPONIVEL_ANTERIOR, VL_SALDO_ATUAL, VL_DISPONIVEL_ATUAL) "
                                         "VALUES (?, 4, 'A', ?, 1000, 1000, 1000, 1000)",
                                         {id, data}));
    orvanel->tblBancario.close();
    orvanel->tblContasBancarias.close();
    TfrmOrvanel principal;
    QList<QDate> mostrados;
    quandoAbrir<TmovChequesContasBancarias>([](TmovChequesContasBancarias &s) { s.btnOK->click(); });
    quandoAbrir<TmovBancario>([&mostrados, this](TmovBancario &j) {
        mostrados << orvanel->tblBancario.fieldByName(QStringLiteral("DT_MOVIMENTO")).asDate();
        j.Ativar();
        mostrados << orvanel->tblBancario.fieldByName(QStringLiteral("DT_MOVIMENTO")).asDate();
        j.reject();
    });
    principal.Item(QStringLiteral("mnuBancario"))->trigger();
    EXPECT_EQ(mostrados, (QList<QDate>{Dia3, Dia3}));
}

// As on the cash day, the sheets are listed in date order and read from
// the latest: the window opens on the latest of 201 sheets having read only
// the newest ones; "Anterior" past them reads the others, "Primeiro" goes to
// the oldest and "Último" to the latest.  Coming back to the window reads
// the list again: a sheet another user added since shows at its end, and
// the window stays on the sheet it was on.
TEST_F(MovBancario, TheNavigatorRunsInDateOrderFromTheLatestSheet)
{
    Connection &c = db.connection();
    // 200 closed sheets before the fixture's latest one (Dia1)
    ASSERT_TRUE(c.execDirect(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 200) DO BEGIN "
        "INSERT INTO ORV_BANCARIO (ID_MOVIMENTO, ID_CONTABANCARIA, TP_SITUACAO, DT_MOVIMENTO, VL_SALDO_ANTERIOR, "
        "VL_DISPONIVEL_ANTERIOR, VL_SALDO_ATUAL, VL_DISPONIVEL_ATUAL) "
        "VALUES (:I, 4, 'F', DATE '2026-03-10' - 201 + :I, 1000, 1000, 1000, 1000); I = I + 1; END END"));
    DataSet &dias = orvanel->tblBancario;
    ASSERT_TRUE(dias.refresh());
    const QString plano = Plano::de(sistema->IBODatabase(), dias.sql());
    EXPECT_TRUE(plano.contains(QLatin1String("IX_BANCARIO_CONTA_DATA_DESC"))) << plano.toStdString();
    TmovBancario &w = abrir();
    const auto data = [&dias] { return dias.fieldByName("DT_MOVIMENTO").asDate(); };
    EXPECT_EQ(dias.fieldByName("ID_MOVIMENTO").asInteger(), 900);
    EXPECT_EQ(dias.recordCount(), TdtmOrvanel::FolhasRecentes);
    EXPECT_FALSE(w.btnProximo->isEnabled());
    ASSERT_TRUE(dias.setRecNo(0));
    EXPECT_EQ(data(), Dia1.addDays(1 - TdtmOrvanel::FolhasRecentes));
    w.btnAnterior->click();
    EXPECT_EQ(data(), Dia1.addDays(-TdtmOrvanel::FolhasRecentes));
    EXPECT_EQ(dias.recordCount(), 201);
    w.btnProximo->click();
    EXPECT_EQ(data(), Dia1.addDays(1 - TdtmOrvanel::FolhasRecentes));
    w.btnPrimeiro->click();
    EXPECT_EQ(data(), Dia1.addDays(-200));
    w.btnUltimo->click();
    EXPECT_EQ(dias.fieldByName("ID_MOVIMENTO").asInteger(), 900);

    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    ASSERT_TRUE(outro->exec("INSERT INTO ORV_BANCARIO (ID_MOVIMENTO, ID_CONTABANCARIA, TP_SITUACAO, DT_MOVIMENTO, "
                            "VL_SALDO_ANTERIOR, VL_DISPONIVEL_ANTERIOR, VL_SALDO_ATUAL, VL_DISPONIVEL_ATUAL) "
                            "VALUES (950, 4, 'A', ?, 1000, 1000, 1000, 1000)",
                            {Dia3}));
    w.Ativar();
    w.Ativar();
    EXPECT_EQ(dias.fieldByName("ID_MOVIMENTO").asInteger(), 900);
    w.btnUltimo->click();
    EXPECT_EQ(data(), Dia3);
    w.btnAnterior->click();
    EXPECT_EQ(dias.fieldByName("ID_MOVIMENTO").asInteger(), 900);
}

// "Visualizar" and "Remover" find the title of the grid by its key: the whole
// payables list is never read (its rows are more than a list reads at first),
// and it is given back as it was.
TEST_F(MovBancario, VisualizarAndRemoverReadTheTitleByItsKey)
{
    Connection &c = db.connection();
    ASSERT_TRUE(c.execDirect(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 150) DO BEGIN "
        "INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_CREDITO, "
        "VL_DOCUMENTO, DT_VENCIMENTO) VALUES (100 + :I, 'R', 'A', 'ORV', 20, 10, DATE '2026-01-01'); "
        "I = I + 1; END END"));
    pagamento(400, 45, Dia1, Dia1);
    DataSet &lista = orvanel->tblPagamentos;
    ASSERT_TRUE(lista.open());
    const QString sql = lista.sql();
    TmovBancario &w = abrir();
    w.btnModificar->click();
    int vistos = 0;
    registrarFalsa(QStringLiteral("TmovPagamentos"), [&vistos, this](JanelaFalsa &) {
        vistos = orvanel->tblPagamentos.fieldByName("ID_PAGAMENTO").asInteger();
    });
    QStringList lidas;
    Plano::observar(sistema->IBODatabase(), [&lidas](const QString &s) { lidas << s; });
    ASSERT_TRUE(orvanel->tblBancarioPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), 400));
    w.btnVisualizarPagamento->click();
    EXPECT_EQ(vistos, 400);
    ASSERT_TRUE(orvanel->tblBancarioPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), 400));
    w.btnRemoverPagamento->click();
    Plano::observar(sistema->IBODatabase(), {});
    EXPECT_TRUE(lidas.contains(QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = :ID")))
        << lidas.join(u'\n').toStdString();
    EXPECT_TRUE(valor("SELECT DT_DEBITO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 400").isNull());
    if (orvanel->tblBancario.isEditing()) orvanel->tblBancario.cancel();
    delete janela.data();
    EXPECT_EQ(lista.sql(), sql);
    EXPECT_TRUE(lista.isActive());
    EXPECT_FALSE(lista.allFetched());
}

TEST_F(MovBancario, TitlesOfTheDayOpenInTheTitleWindowsOnTheirOwnRow)
{
    pagamento(1, 70, Dia1, Dia1);
    pagamento(2, 30, Dia1, Dia1);
    DataSet &lista = orvanel->tblPagamentos;
    const QString sql = lista.sql();
    TmovBancario &w = abrir();
    QStringList modos;
    QList<int> vistos;
    int linhas = -1;
    registrarFalsa(QStringLiteral("TmovPagamentos"), [&](JanelaFalsa &j) {
        modos << j.property("ModoAbertura").toString();
        linhas = orvanel->tblPagamentos.recordCount();
        vistos << orvanel->tblPagamentos.fieldByName("ID_PAGAMENTO").asInteger();
    });
    ASSERT_TRUE(orvanel->tblBancarioPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), 2));
    w.VisualizarPagamento();
    EXPECT_EQ(vistos, QList<int>{2});
    EXPECT_EQ(linhas, 1);
    w.btnModificar->click();
    w.AdicionarPagamento();
    EXPECT_EQ(modos, (QStringList{QString(), QStringLiteral("BANCARIO")}));
    // the payables list pointed at one title is given back on closing
    if (orvanel->tblBancario.isEditing()) orvanel->tblBancario.cancel();
    delete janela.data();
    EXPECT_EQ(lista.sql(), sql);
    EXPECT_FALSE(lista.isFiltered());
}

// "Remover" of the bank day over a title another user changed since the day's
// list was read is refused naming the title, and the other user's change
// stays; an unchanged title is reopened and leaves the day.
TEST_F(MovBancario, RemoverOverATitleAnotherUserChangedIsRefusedAndTheChangeStays)
{
    pagamento(1, 70, Dia1, Dia1);
    pagamento(2, 45, Dia1, Dia1);
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_PAGAMENTOS SET CD_CREDITO = 'NF-' || ID_PAGAMENTO"));
    ASSERT_TRUE(db.connection().exec(
        "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_CREDITO, "
        "CD_DEBITO, DT_VENCIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO, DT_RECEBIMENTO, DT_CREDITO) "
        "VALUES (5, 'R', 'B', 'ORV', ?, 'REC-5', ?, 80, 80, ?, ?)",
        {Banco, Dia1, Dia1, Dia1}));
    TmovBancario &w = abrir();
    w.btnModificar->click();
    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    // the other user moves the receipt's credit to another day, then (after
    // the day was read again) the payment's debit to another account
    respostas.clear();
    ASSERT_TRUE(outro->exec("UPDATE ORV_RECEBIMENTOS SET DT_CREDITO = ? WHERE ID_RECEBIMENTO = 5", {Dia3}));
    w.btnRemoverRecebimento->click();
    ASSERT_TRUE(outro->exec("UPDATE ORV_PAGAMENTOS SET ID_CONTA_DEBITO = ?, DT_ATUALIZACAO = ? WHERE ID_PAGAMENTO = 1",
                            {Outro, QDateTime(Dia3, QTime(9, 30))}));
    ASSERT_TRUE(orvanel->tblBancarioPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), 1));
    w.btnRemoverPagamento->click();
    EXPECT_EQ(respostas.texts(),
              (QStringList{QStringLiteral("O título não foi reaberto: o recebimento REC-5 foi alterado por outro usuário."),
                           QStringLiteral("O título não foi reaberto: o pagamento NF-1 foi alterado por outro usuário.")}));
    EXPECT_EQ(valor("SELECT ID_CONTA_DEBITO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toInt(), Outro);
    EXPECT_DOUBLE_EQ(valor("SELECT VL_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toDouble(), 70);
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toString(), QStringLiteral("B"));
    EXPECT_EQ(valor("SELECT DT_CREDITO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 5").toDate(), Dia3);
    EXPECT_DOUBLE_EQ(valor("SELECT VL_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 5").toDouble(), 80);
    EXPECT_FALSE(db.connection().inTransaction());

    // the payment nobody touched is reopened
    respostas.clear();
    ASSERT_TRUE(orvanel->tblBancarioPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), 2));
    w.btnRemoverPagamento->click();
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'/').toStdString();
    EXPECT_TRUE(valor("SELECT COALESCE(DT_PAGAMENTO, DT_DEBITO, VL_PAGAMENTO, ID_CONTA_DEBITO) FROM ORV_PAGAMENTOS "
                      "WHERE ID_PAGAMENTO = 2")
                    .isNull());
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 2").toString(), QStringLiteral("A"));
}

// The database refuses the reopening as it writes the title (a trigger):
// "Remover" says the title was not reopened, the title stays settled as it
// was, no transaction is left open, and the shared list of titles it read
// the title through is given back as it was found.
TEST_F(MovBancario, RemoverRefusedByTheDatabaseLeavesTheTitleSettled)
{
    pagamento(1, 70, Dia1, Dia1);
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec("CREATE EXCEPTION E_RECUSA_REABERTURA 'reabertura recusada'"));
    ASSERT_TRUE(c.execDirect("CREATE TRIGGER TR_RECUSA_REABERTURA FOR ORV_PAGAMENTOS BEFORE UPDATE AS BEGIN "
                             "IF (OLD.VL_PAGAMENTO IS NOT NULL AND NEW.VL_PAGAMENTO IS NULL) THEN "
                             "EXCEPTION E_RECUSA_REABERTURA; END"));
    const QString lista = orvanel->tblPagamentos.sql();
    TmovBancario &w = abrir();
    w.btnModificar->click();
    respostas.clear();
    ASSERT_TRUE(orvanel->tblBancarioPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), 1));
    w.btnRemoverPagamento->click();
    // the engine's refusal is reported as every database error is, then
    // what it meant for the title
    ASSERT_FALSE(respostas.texts().isEmpty());
    EXPECT_EQ(respostas.texts().last(),
              QStringLiteral("O título não foi reaberto: o pagamento 1 foi recusado pelo banco de dados."))
        << respostas.texts().join(u'/').toStdString();
    EXPECT_DOUBLE_EQ(valor("SELECT VL_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toDouble(), 70);
    EXPECT_EQ(valor("SELECT DT_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toDate(), Dia1);
    EXPECT_EQ(valor("SELECT ID_CONTA_DEBITO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toInt(), Banco);
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toString(), QStringLiteral("B"));
    EXPECT_FALSE(c.inTransaction());
    EXPECT_FALSE(orvanel->tblPagamentos.isEditing());
    EXPECT_EQ(orvanel->tblPagamentos.sql(), lista);
    // the day still lists the payment it could not give up
    EXPECT_TRUE(orvanel->tblBancarioPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), 1));
}

// The bank day's doors hold the payables' codes: "Baixar" opens the picker
// only for a group that may settle payables, "Remover" reopens only for one
// that may change settled ones; a refused door says "Este usuário não tem
// acesso a esta opção." and the payable stays as it was.
TEST_F(MovBancario, SettlingAndReopeningPayablesNeedTheirCodes)
{
    const struct Caso {
        const char *grupo;
        QStringList negados;
        bool baixa, reabre;
    } casos[] = {
        {"todos os direitos", {}, true, true},
        {"sem baixar pagamentos", {"02.02.20.06"}, false, true},
        {"sem alterar pagamentos baixados", {"02.02.20.20"}, true, false},
        {"só recebimentos negados", {"02.02.21.06", "02.02.21.99"}, true, true},
    };
    int id = 1, grupo = 90;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.grupo);
        const int aPagar = id++, pago = id++;
        pagamento(aPagar, 40, {}, {});
        pagamento(pago, 30, Dia1, Dia1);
        grupoNegado(*sistema, grupo++, caso.negados);
        TmovBancario &w = abrir();
        w.btnModificar->click();  // the day's pages are enabled while it is changed
        respostas.clear();
        baixarPeloSeletor<TmovBancarioPagamentos>(w.btnBaixarPagamento, caso.baixa, QStringLiteral("ID_PAGAMENTO"), aPagar);
        EXPECT_EQ(respostas.texts(), caso.baixa ? QStringList() : QStringList{QStringLiteral("Este usuário não tem acesso a esta opção.")});
        EXPECT_EQ(valor("SELECT DT_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {aPagar}).toDate(),
                  caso.baixa ? Dia1 : QDate());

        respostas.clear();
        ASSERT_TRUE(orvanel->tblBancarioPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), pago));
        w.btnRemoverPagamento->click();
        EXPECT_EQ(respostas.texts(), caso.reabre ? QStringList() : QStringList{QStringLiteral("Este usuário não tem acesso a esta opção.")});
        EXPECT_EQ(valor("SELECT DT_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {pago}).toDate(),
                  caso.reabre ? QDate() : Dia1);
        if (orvanel->tblBancario.isEditing()) orvanel->tblBancario.cancel();
        delete janela.data();
    }
}

// The day's grids name the accounts and cheques of its titles as the chart
// lists of their groups would, though the window reads no more of those lists
// than their first rows: a client far down the list is named, an inactive
// account is not, nor a cheque of another bank account.
TEST_F(MovBancario, TheDayNamesItsAccountsAndChequesWithoutReadingTheWholeChartLists)
{
    Connection &c = db.connection();
    // more clients than a list reads at first; the day's client sorts last
    ASSERT_TRUE(c.execDirect(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 150) DO BEGIN "
        "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
        "VALUES (1000 + :I, 'CLIENTE ' || LPAD(:I, 3, '0'), '1.1.03', 'A', 'A', 'A'); I = I + 1; END END"));
    const struct {
        int id;
        const char *titulo, *grupo, *situacao;
    } contas[] = {{2000, "ZULMIRA", "A", "A"}, {2001, "CLIENTE INATIVO", "A", "I"}, {2002, "ALUGUEL", "D", "A"}};
    for (const auto &k : contas)
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, "
                           "TP_SITUACAO) VALUES (?, ?, '9', 'A', ?, ?)",
                           {k.id, QString::fromLatin1(k.titulo), QString::fromLatin1(k.grupo), QString::fromLatin1(k.situacao)}));
    for (const auto &[id, cliente] : {std::pair{5, 2000}, std::pair{6, 2001}})
        ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, TP_LANCAMENTO, "
                           "ID_CONTA_DEBITO, ID_CONTA_CREDITO, DT_VENCIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO, DT_RECEBIMENTO, "
                           "DT_CREDITO) VALUES (?, 'R', 'B', 'ORV', ?, ?, ?, 80, 80, ?, ?)",
                           {id, cliente, Banco, Dia1, Dia1, Dia1}));
    // one cheque of this account, one of another
    ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, TP_SITUACAO) "
                       "VALUES (5, 'BRADESCO', ?, '237', 'A')",
                       {Outro}));
    cheque(1, 70, Dia1, {});
    ASSERT_TRUE(c.exec("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, CD_CHEQUE, DT_EMISSAO, VL_CHEQUE, TP_SITUACAO) "
                       "VALUES (2, 5, '000777', ?, 30, 'E')",
                       {Dia3}));
    pagamento(1, 70, Dia1, Dia1, 1);
    pagamento(2, 30, Dia1, Dia1, 2);
    ASSERT_TRUE(c.exec("UPDATE ORV_PAGAMENTOS SET ID_CONTA_DESPESA = 2002 WHERE ID_PAGAMENTO = 1"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO, DT_TRANSFERENCIA, "
                       "VL_TRANSFERENCIA) VALUES (1, ?, ?, ?, 50)",
                       {Banco, Outro, Dia1}));
    TmovBancario &w = abrir();

    const struct {
        DBGrid *grade;
        const char *chave;
        int id, coluna;
        const char *mostrado;
    } casos[] = {{w.grdRecebimentos, "ID_RECEBIMENTO", 5, 0, "ZULMIRA"},
                 {w.grdRecebimentos, "ID_RECEBIMENTO", 6, 0, ""},
                 {w.grdPagamentos, "ID_PAGAMENTO", 1, 0, "FORNECEDOR X"},
                 {w.grdPagamentos, "ID_PAGAMENTO", 1, 3, "000001"},
                 {w.grdPagamentos, "ID_PAGAMENTO", 2, 3, ""},
                 {w.grdTransferencias, "ID_TRANSFERENCIA", 1, 0, "BANCO ITAU"},
                 {w.grdTransferencias, "ID_TRANSFERENCIA", 1, 1, "BANCO BRADESCO"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.chave) + " " + std::to_string(k.id));
        DataSet &visao = *k.grade->dataSet();
        ASSERT_TRUE(visao.locate(QString::fromLatin1(k.chave), k.id));
        EXPECT_EQ(k.grade->model()->index(visao.recNo(), k.coluna).data().toString().trimmed(),
                  QString::fromLatin1(k.mostrado));
    }
    ASSERT_TRUE(orvanel->tblBancarioPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), 1));
    EXPECT_EQ(orvanel->tblBancarioPagamentos.fieldByName("TX_CONTA_DESPESA").asString(), QStringLiteral("ALUGUEL"));
    // the clients' list was read only as far as its first rows
    EXPECT_TRUE(orvanel->tblContasDebito.isActive());
    EXPECT_FALSE(orvanel->tblContasDebito.allFetched());
    // the day's report names them the same
    ReportEngine e;
    for (DataPipeline *p : w.PipelinesRelatorio()) e.addPipeline(p);
    const QStringList textos = e.generate(TmovBancario::LayoutMovimentoBancario()).pageTexts(0);
    for (const char *t : {"ZULMIRA", "FORNECEDOR X", "000001", "BANCO BRADESCO"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << "\n" << textos.join(u'|').toStdString();
}

// Opening the window reads each list of the day once, for the sheet it shows,
// and none of the whole title lists; coming back to the window and "Atualizar"
// still show what another user wrote on the day since.
TEST_F(MovBancario, OpeningReadsEachDayListOnceAndComingBackShowsOtherUsersTitles)
{
    pagamento(1, 70, Dia1, Dia1);
    Connection &c = sistema->IBODatabase();
    QStringList lidas;
    Plano::observar(c, [&lidas](const QString &sql) { lidas << sql; });
    TmovBancario &w = abrir();
    Plano::observar(c, {});
    TdtmOrvanel &o = *orvanel;
    for (DataSet *visao : {&o.tblBancarioRecebimentos, &o.tblBancarioPagamentos, &o.tblBancarioTransferencias,
                           &o.tblBancarioEmitidos, &o.tblBancarioCompensados}) {
        SCOPED_TRACE(visao->name().toStdString());
        EXPECT_EQ(lidas.count(visao->sql()), 1);
        // the names come through the keys of the rows named
        const QString plano = Plano::de(c, visao->sql());
        for (const char *lida : {"N1 NATURAL", "N2 NATURAL", "N3 NATURAL"})
            EXPECT_FALSE(plano.contains(QLatin1String(lida))) << plano.toStdString();
    }
    for (DataSet *lista : {&o.tblPagamentos, &o.tblRecebimentos, &o.tblTransferencias, &o.tblCheques})
        EXPECT_FALSE(lidas.contains(lista->sql())) << lista->sql().toStdString();
    ASSERT_EQ(o.tblBancarioPagamentos.recordCount(), 1);

    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    auto pagoPeloOutro = [&outro](int id) {
        return outro->exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, TP_LANCAMENTO, "
                           "ID_CONTA_CREDITO, ID_CONTA_DEBITO, VL_DOCUMENTO, VL_PAGAMENTO, DT_VENCIMENTO, DT_PAGAMENTO, "
                           "DT_DEBITO) VALUES (?, 'R', 'B', 'ORV', ?, ?, 10, 10, ?, ?, ?)",
                           {id, Fornecedor, Banco, Dia1, Dia1, Dia1});
    };
    ASSERT_TRUE(pagoPeloOutro(2));
    w.Ativar();
    w.Ativar();
    EXPECT_TRUE(o.tblBancarioPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), 2));
    ASSERT_TRUE(pagoPeloOutro(3));
    w.btnAtualizar->click();
    EXPECT_TRUE(o.tblBancarioPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), 3));
    EXPECT_EQ(o.tblBancario.fieldByName("DT_MOVIMENTO").asDate(), Dia1);
}
