// Movimento de Caixa on a fresh database: the day's totals from its titles and
// transfers, new days from the last day row, the forward recompute, the
// settlement pickers, reopening a title, the transfer dialogs, closing a day
// and the day report.
#include "core/PrincipalTeste.h"
#include "Direitos.h"
#include "VisualizarRelatorio.h"
#include "db/Plano.h"
#include "db/Query.h"
#include "frmOrvanel.h"
#include "movements/movBancarioTransferencias.h"
#include "movements/movCaixa.h"
#include "movements/movCaixaContasCaixa.h"
#include "movements/movCaixaPagamentos.h"
#include "movements/movCaixaRecebimentos.h"
#include "movements/movCaixaTransferencias.h"
#include "report/ReportEngine.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// Date of the seeded day row 900 and of the cash account's balance; every other day in these tests
// is reached with addDays from it.
const QDate DiaCaixa(2026, 3, 10);
// Text the window shows when "Adicionar" is pressed while a day is still being inserted; the
// new-days test compares the last answer with it.
const QString Pendente = QStringLiteral("Existem alterações pendentes, clique em CONFIRMAR ou CANCELAR.");
// Chart-of-accounts ids made in SetUp: Caixa is the chart account of cash account 1, ContaBanco
// that of bank account 4, ContaOutra a third current account, and the last two are the supplier
// and client used by pagar and receber.
constexpr int Caixa = 10, ContaBanco = 11, ContaOutra = 12, ClienteCaixa = 40, FornecedorCaixa = 20;
}

// Each test starts on an empty database seeded with one cash account at a balance of 1000, one
// open day at that balance, a bank account and the cash receipt and payment forms; the helpers
// below write titles and transfers straight through the shared data module.
class MovCaixa : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        iniPadrao();
        // The clock is fixed after DiaCaixa, so any stamp the code takes from it is the same on
        // every run.
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2026, 3, 20), QTime(9, 0)); });
        Connection &c = db.connection();
        // Group and current-account flag per row: the cash and both banks are current ('S'); the
        // supplier sits in group 'P' and the client in 'A', neither current.
        const struct {
            int id;
            const char *titulo, *grupo, *corrente;
        } contas[] = {{Caixa, "CAIXA GERAL", "A", "S"}, {ContaBanco, "BANCO ITAU", "A", "S"}, {ContaOutra, "BANCO BRADESCO", "A", "S"},
                      {FornecedorCaixa, "FORNECEDOR X", "P", "N"}, {ClienteCaixa, "CLIENTE Y", "A", "N"}};
        // The classification code is the id as text, which keeps every row distinct.
        for (const auto &p : contas)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, "
                               "TP_CONTACORRENTE, TP_SITUACAO) VALUES (?, ?, ?, 'A', ?, ?, 'A')",
                               {p.id, QString::fromLatin1(p.titulo), QString::number(p.id), QString::fromLatin1(p.grupo),
                                QString::fromLatin1(p.corrente)}));
        // Forms 2 and 3 become the configuration's cash forms; settling from the day is later
        // expected to write 2 on receipts and 3 on payments.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO) VALUES (2, 'DINHEIRO')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO) VALUES (3, 'ESPECIE')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, ID_FORMARECEBIMENTO_CAIXA, "
                           "ID_FORMAPAGAMENTO_CAIXA) VALUES (1, 2, 3)"));
        // Cash account 1 is tied to chart account Caixa with 1000 on DiaCaixa; saldoConta and
        // dataSaldo read this row back after each confirm.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, TP_SITUACAO, ID_PLANOCONTA, VL_SALDO, "
                           "DT_SALDO) VALUES (1, 'CAIXA GERAL', 'A', ?, 1000, ?)",
                           {Caixa, DiaCaixa}));
        // Bank account 4 is tied to ContaBanco, so a cash-to-bank transfer can be seen from a bank
        // day of account 4.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO) VALUES (4, 'ITAU', ?, '341', 'A')",
                           {ContaBanco}));
        // the first day, as the opening makes it: closing on its opening balance
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, TP_SITUACAO, DT_MOVIMENTO, "
                           "VL_SALDO_ANTERIOR, VL_SALDO_ATUAL) VALUES (900, 1, 'A', ?, 1000, 1000)",
                           {DiaCaixa}));
        // A fatal failure in iniciarModulos ends SetUp before the tables are opened, so the test
        // body does not run against a half-built module.
        iniciarModulos();
        if (HasFatalFailure()) return;
        // Account 1 is made current before the day table is opened, and the tests expect the day
        // rows of that account.
        ASSERT_TRUE(orvanel->tblContasCaixa.open());
        ASSERT_TRUE(orvanel->tblContasCaixa.locate(QStringLiteral("ID_CONTACAIXA"), 1));
        ASSERT_TRUE(orvanel->tblCaixa.open());
    }
    // A pending insert or edit of the shared day table is cancelled before the window goes, so no
    // half-written day is left on the table.
    void TearDown() override
    {
        // janela is a QPointer, so it is already null when a test deleted the window itself, as
        // the looping tests do.
        if (janela) {
            if (orvanel->tblCaixa.isEditing()) orvanel->tblCaixa.cancel();
            delete janela.data();
        }
        PrincipalTeste::TearDown();
    }

    // Each call makes and shows a fresh window and keeps it in janela, which TearDown and the
    // looping tests delete.
    TmovCaixa &abrir()
    {
        janela = new TmovCaixa;
        janela->show();
        return *janela;
    }

    // A receivable of the client; settled in the cash on `dia` when given.
    int receber(double valor, const QDate &dia = {}, const QString &documento = QString(), const char *situacao = nullptr,
                const QDate &vencimento = QDate(2026, 3, 5), int cliente = ClienteCaixa)
    {
        // Receipts are written through the shared receivables table, which is opened on first use
        // and stays open for later calls.
        DataSet &t = orvanel->tblRecebimentos;
        if (!t.isActive()) {
            EXPECT_TRUE(t.open());
        }
        EXPECT_TRUE(t.append());
        t.fieldByName("ID_CONTA_DEBITO").setValue(cliente);
        t.fieldByName("VL_DOCUMENTO").setValue(valor);
        t.fieldByName("DT_VENCIMENTO").setValue(vencimento);
        t.fieldByName("CD_DEBITO").setValue(documento);
        // With a day given the title is settled on it in full: the received value equals the
        // document value and the credit account is the cash, which is what the day's receipt list
        // counts.
        if (dia.isValid()) {
            t.fieldByName("DT_RECEBIMENTO").setValue(dia);
            t.fieldByName("VL_RECEBIMENTO").setValue(valor);
            t.fieldByName("ID_CONTA_CREDITO").setValue(Caixa);
        }
        EXPECT_TRUE(t.post());
        // The id is read after post, when the row holds its stored key.
        const int id = t.fieldByName("ID_RECEBIMENTO").asInteger();
        // The status is written with SQL after the post, so a value such as "X" for a cancelled
        // title goes in without passing the table's rules.
        if (situacao) {
            EXPECT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = ? WHERE ID_RECEBIMENTO = ?",
                                             {QString::fromLatin1(situacao), id}));
        }
        return id;
    }
    // Mirror of receber for payables: the supplier is the credit side, and a settled payment takes
    // the cash as its debit account with its document value paid.
    int pagar(double valor, const QDate &dia = {}, const QString &documento = QString())
    {
        DataSet &t = orvanel->tblPagamentos;
        if (!t.isActive()) {
            EXPECT_TRUE(t.open());
        }
        EXPECT_TRUE(t.append());
        t.fieldByName("ID_CONTA_CREDITO").setValue(FornecedorCaixa);
        t.fieldByName("VL_DOCUMENTO").setValue(valor);
        t.fieldByName("DT_VENCIMENTO").setValue(QDate(2026, 3, 5));
        t.fieldByName("CD_CREDITO").setValue(documento);
        if (dia.isValid()) {
            t.fieldByName("DT_PAGAMENTO").setValue(dia);
            t.fieldByName("VL_PAGAMENTO").setValue(valor);
            t.fieldByName("ID_CONTA_DEBITO").setValue(Caixa);
        }
        EXPECT_TRUE(t.post());
        return t.fieldByName("ID_PAGAMENTO").asInteger();
    }
    // ASSERT here returns from this helper only; the calling test goes on after a failed append or
    // post.
    void transferir(double valor, int debito, int credito, const QDate &dia)
    {
        DataSet &t = orvanel->tblTransferencias;
        if (!t.isActive()) {
            ASSERT_TRUE(t.open());
        }
        ASSERT_TRUE(t.append());
        t.fieldByName("ID_CONTA_DEBITO").setValue(debito);
        t.fieldByName("ID_CONTA_CREDITO").setValue(credito);
        t.fieldByName("VL_TRANSFERENCIA").setValue(valor);
        t.fieldByName("DT_TRANSFERENCIA").setValue(dia);
        ASSERT_TRUE(t.post());
    }
    // Reads one column of the day row of cash account 1 on a date; campo is pasted into the SQL,
    // so only literal column names go there.
    double dia(const QDate &data, const char *campo)
    {
        return valor(QStringLiteral("SELECT %1 FROM ORV_CAIXA WHERE ID_CONTACAIXA = 1 AND DT_MOVIMENTO = ?")
                         .arg(QString::fromLatin1(campo)),
                     {data})
            .toDouble();
    }
    double saldoConta() { return valor(QStringLiteral("SELECT VL_SALDO FROM ORV_CONTASCAIXA WHERE ID_CONTACAIXA = 1")).toDouble(); }
    QDate dataSaldo() { return valor(QStringLiteral("SELECT DT_SALDO FROM ORV_CONTASCAIXA WHERE ID_CONTACAIXA = 1")).toDate(); }
    // Presses "Modificar" only when the day is not already being edited, so it works both after
    // abrir and after a test already began an edit.
    void confirmar()
    {
        if (!orvanel->tblCaixa.isEditing()) janela->btnModificar->click();
        janela->btnConfirmar->click();
        ASSERT_FALSE(orvanel->tblCaixa.isEditing());
    }

    // Owned by the fixture; null once the window was deleted.
    QPointer<TmovCaixa> janela;
};

TEST_F(MovCaixa, DayTotalsComeFromItsTitlesAndTransfersAndMoveTheAccountBalance)
{
    // Two receipts of the day make 150; the 70 of the next day must stay out of this day.
    receber(100, DiaCaixa);
    receber(50, DiaCaixa);
    receber(70, DiaCaixa.addDays(1));  // another day
    // Payments are stored negative: the 30 paid shows as -30.
    pagar(30, DiaCaixa);
    // Transfers count by side: 20 into the cash less 5 out of it makes 15, and the 99 between the
    // two banks touches neither, so the close is 1000 + 150 - 30 + 15 = 1135.
    transferir(20, ContaBanco, Caixa, DiaCaixa);
    transferir(5, Caixa, ContaBanco, DiaCaixa);
    transferir(99, ContaBanco, ContaOutra, DiaCaixa);  // between two other accounts
    TmovCaixa &w = abrir();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Caixa - CAIXA GERAL"));
    // The header stays disabled until "Modificar", and again after "Confirmar".
    EXPECT_FALSE(w.grpCabecalho->isEnabled());
    w.btnModificar->click();
    EXPECT_TRUE(w.grpCabecalho->isEnabled());
    EXPECT_TRUE(w.tabPagamentos->isEnabled());
    w.btnConfirmar->click();
    ASSERT_FALSE(orvanel->tblCaixa.isEditing());
    EXPECT_DOUBLE_EQ(dia(DiaCaixa, "VL_RECEBIMENTOS"), 150);
    EXPECT_DOUBLE_EQ(dia(DiaCaixa, "VL_PAGAMENTOS"), -30);
    EXPECT_DOUBLE_EQ(dia(DiaCaixa, "VL_TRANSFERENCIAS"), 15);
    EXPECT_DOUBLE_EQ(dia(DiaCaixa, "VL_SALDO_ATUAL"), 1135);
    // Confirming the latest day also moves the cash account's balance and balance date to that
    // day.
    EXPECT_DOUBLE_EQ(saldoConta(), 1135);
    EXPECT_EQ(dataSaldo(), DiaCaixa);
    // The payments total is shown in red and the receipts total in blue.
    EXPECT_EQ(w.edtPagamentos->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(w.edtRecebimentos->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_FALSE(w.grpCabecalho->isEnabled());
}

// Confirming the day keeps the time each title was settled at.
TEST_F(MovCaixa, ConfirmingTheDayKeepsTheTimeOfEachSettlement)
{
    // A settlement at the last second of the day still belongs to it; the check after confirming
    // is that the stored date-times are unchanged, not only the day's totals.
    const QDateTime tarde(DiaCaixa, QTime(23, 59, 59));
    const int recebido = receber(80, DiaCaixa);
    const int pago = pagar(30, DiaCaixa);
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET DT_RECEBIMENTO = ? WHERE ID_RECEBIMENTO = ?", {tarde, recebido}));
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_PAGAMENTOS SET DT_PAGAMENTO = ? WHERE ID_PAGAMENTO = ?",
                                     {QDateTime(DiaCaixa, QTime(11, 0)), pago}));
    abrir();
    confirmar();
    EXPECT_DOUBLE_EQ(dia(DiaCaixa, "VL_RECEBIMENTOS"), 80);
    EXPECT_DOUBLE_EQ(dia(DiaCaixa, "VL_PAGAMENTOS"), -30);
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?"), {recebido}).toDateTime(),
              tarde);
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?"), {pago}).toDateTime(),
              QDateTime(DiaCaixa, QTime(11, 0)));
}

// Starting from the seeded day alone, "Adicionar" proposes DiaCaixa + 1 opening on the seeded
// close of 1000.
TEST_F(MovCaixa, NewDaysFollowTheLastDayRowAndAnOlderDayNeverMovesTheBalanceBack)
{
    TmovCaixa &w = abrir();
    w.btnNovo->click();
    DataSet &d = orvanel->tblCaixa;
    ASSERT_EQ(d.state(), DataSetState::Insert);
    EXPECT_EQ(d.fieldByName("DT_MOVIMENTO").asDate(), DiaCaixa.addDays(1));
    EXPECT_DOUBLE_EQ(d.fieldByName("VL_SALDO_ANTERIOR").asFloat(), 1000);
    // a second "Adicionar" while the day is pending is refused
    w.btnNovo->click();
    EXPECT_EQ(respostas.texts().value(respostas.texts().size() - 1), Pendente);
    // A receipt of 40 on the new day makes its close 1000 + 40 = 1040, which also becomes the
    // account's balance.
    receber(40, DiaCaixa.addDays(1));
    w.btnConfirmar->click();
    ASSERT_FALSE(d.isEditing());
    EXPECT_DOUBLE_EQ(dia(DiaCaixa.addDays(1), "VL_SALDO_ATUAL"), 1040);
    EXPECT_DOUBLE_EQ(saldoConta(), 1040);

    // confirming the older day leaves the account on the newer one
    ASSERT_TRUE(d.first());
    confirmar();
    EXPECT_DOUBLE_EQ(saldoConta(), 1040);
    EXPECT_EQ(dataSaldo(), DiaCaixa.addDays(1));

    // the account's balance date put back does not make a day that exists
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASCAIXA SET DT_SALDO = ?, VL_SALDO = 1 WHERE ID_CONTACAIXA = 1", {DiaCaixa}));
    w.btnNovo->click();
    ASSERT_EQ(d.state(), DataSetState::Insert);
    EXPECT_EQ(d.fieldByName("DT_MOVIMENTO").asDate(), DiaCaixa.addDays(2));
    EXPECT_DOUBLE_EQ(d.fieldByName("VL_SALDO_ANTERIOR").asFloat(), 1040);
    d.cancel();
}

TEST_F(MovCaixa, ForwardRecomputeCarriesTheBalanceAndRefusesAClosedDay)
{
    TmovCaixa &w = abrir();
    DataSet &d = orvanel->tblCaixa;
    // Two new days, each confirmed empty, make three rows: DiaCaixa, + 1 and + 2, all at 1000.
    for (int i = 0; i < 2; ++i) {
        w.btnNovo->click();
        w.btnConfirmar->click();
        ASSERT_FALSE(d.isEditing());
    }
    ASSERT_EQ(d.recordCount(), 3);
    // a closed day after the first one is recomputed like an open one
    ASSERT_TRUE(d.first());
    ASSERT_TRUE(d.next());
    // The queued yes answers the close question that "Encerrar" asks.
    respostas.answerYes();
    w.mnuEncerrarMovimento->trigger();
    ASSERT_EQ(valor(QStringLiteral("SELECT TP_SITUACAO FROM ORV_CAIXA WHERE DT_MOVIMENTO = ?"), {DiaCaixa.addDays(1)}).toString(),
              QStringLiteral("F"));
    // A receipt of 10 on the first day is written after the days were confirmed, so only the
    // recompute can carry it forward.
    const int receita = receber(10, DiaCaixa);
    // an older stamp shows whether the recompute wrote the title again
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET DT_ATUALIZACAO = ? WHERE ID_RECEBIMENTO = ?",
                                     {QDateTime(QDate(2020, 1, 1), QTime(8, 0)), receita}));
    ASSERT_TRUE(d.first());
    const int antes = respostas.texts().size();
    // Recomputing from the first day gives 1000 + 10 = 1010 there and carries it through the
    // closed day + 1 into + 2 and the account, with one message only.
    w.mnuRecalcularSaldo->trigger();
    EXPECT_EQ(respostas.texts().mid(antes), QStringList{QStringLiteral("FIM DO CÁLCULO")});
    EXPECT_FALSE(d.isEditing());
    EXPECT_DOUBLE_EQ(dia(DiaCaixa, "VL_SALDO_ATUAL"), 1010);
    EXPECT_DOUBLE_EQ(dia(DiaCaixa.addDays(1), "VL_SALDO_ANTERIOR"), 1010);
    EXPECT_DOUBLE_EQ(dia(DiaCaixa.addDays(1), "VL_SALDO_ATUAL"), 1010);
    EXPECT_DOUBLE_EQ(dia(DiaCaixa.addDays(2), "VL_SALDO_ATUAL"), 1010);
    EXPECT_DOUBLE_EQ(saldoConta(), 1010);
    // The closed day keeps its status after being recomputed, and the receipt keeps its old stamp,
    // so the titles are read and not rewritten.
    EXPECT_EQ(valor(QStringLiteral("SELECT TP_SITUACAO FROM ORV_CAIXA WHERE DT_MOVIMENTO = ?"), {DiaCaixa.addDays(1)}).toString(),
              QStringLiteral("F"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_ATUALIZACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?"), {receita})
                  .toDateTime(),
              QDateTime(QDate(2020, 1, 1), QTime(8, 0)));

    // closing the first day asks, then the recompute refuses to start on it
    ASSERT_TRUE(d.first());
    // Closing the first day asks with its date in the text, then marks it "F".
    respostas.answer(DialogAnswer::yes());
    w.mnuEncerrarMovimento->trigger();
    EXPECT_EQ(respostas.texts().last(), QStringLiteral("O MOVIMENTO do dia 10/03/2026 será FECHADO. Confirma?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TP_SITUACAO FROM ORV_CAIXA WHERE DT_MOVIMENTO = ?"), {DiaCaixa}).toString(),
              QStringLiteral("F"));
    const int fechado = respostas.texts().size();
    // A second "Encerrar" on a closed day asks nothing; the answer count stays the same.
    w.mnuEncerrarMovimento->trigger();  // already closed: nothing asked
    EXPECT_EQ(respostas.texts().size(), fechado);
    // The recompute now refuses to start on the closed first day.
    w.mnuRecalcularSaldo->trigger();
    EXPECT_EQ(respostas.texts().last(), QStringLiteral("Selecione um MOVIMENTO EM ABERTO para iniciar o cálculo"));
}

// The cash day shows what a receipt will write before writing it.  A title
// thirty days late that stores no fine or interest says so, and "Não" writes
// nothing; a title that stores them is settled with its fine and interest; a form of receipt the title holds is kept, an empty one takes the
// cash form.
TEST_F(MovCaixa, ReceiptPickerShowsTheAmountsAndSaysWhenALateTitleCarriesNoCharges)
{
    // CARNE carries neither fine nor interest and BOLETO carries both; each overdue title is tied
    // to one of them.
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_MULTA, TP_JUROS) "
                       "VALUES (5, 'CARNE', 'N', 'N')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_MULTA, TP_JUROS) "
                       "VALUES (6, 'BOLETO', 'S', 'S')"));
    // Both titles fall due thirty days before Dia1 and are left open, so the picker must settle
    // them late.
    const int semEncargos = receber(300, {}, QStringLiteral("PARC-2"), nullptr, Dia1.addDays(-30));
    const int comEncargos = receber(300, {}, QStringLiteral("PARC-3"), nullptr, Dia1.addDays(-30));
    ASSERT_TRUE(c.exec("UPDATE ORV_RECEBIMENTOS SET ID_FORMA_DEBITO = 5, ID_FORMA_CREDITO = 5 WHERE ID_RECEBIMENTO = ?",
                       {semEncargos}));
    // PARC-3 has no credit form of its own, so settling it is expected to write the cash form 2;
    // PARC-2 keeps its form 5.
    ASSERT_TRUE(c.exec("UPDATE ORV_RECEBIMENTOS SET ID_FORMA_DEBITO = 6, VL_BOLETO_MULTA = 6, VL_BOLETO_JUROS = 0.1 "
                       "WHERE ID_RECEBIMENTO = ?",
                       {comEncargos}));
    TmovCaixa &w = abrir();
    w.btnModificar->click();
    QStringList mostrados;
    // The handler runs inside the picker's modal loop, started by the click on "Baixar" further
    // down.
    naProximaModal<TmovCaixaRecebimentos>([&](TmovCaixaRecebimentos &s) {
        // Types the document into the filter box over what is there and filters, leaving that
        // title current.
        const auto escolher = [&s](const char *documento) {
            s.edtDocumento->setFocus();
            s.edtDocumento->selectAll();
            QTest::keyClicks(s.edtDocumento, QString::fromLatin1(documento));
            s.btnSelecionar->click();
        };
        escolher("PARC-2");
        // With "Não" queued Baixar returns false; the text it showed is kept, then the same title
        // is settled with "Sim".
        respostas.answerNo();
        EXPECT_FALSE(s.Baixar()) << "the cashier refused: nothing is written";
        mostrados << respostas.texts().last();
        respostas.answerYes();
        EXPECT_TRUE(s.Baixar());
        escolher("PARC-3");
        respostas.answerYes();
        EXPECT_TRUE(s.Baixar());
        mostrados << respostas.texts().last();
        // Closing the picker ends the modal loop and hands control back to the click.
        s.reject();
    });
    w.btnBaixarRecebimento->click();
    ASSERT_EQ(mostrados.size(), 2);
    // PARC-2 is settled at its 300,00 with a note that the late title carries no fine or interest.
    EXPECT_EQ(mostrados[0], QStringLiteral("Recebimento PARC-2 - CLIENTE Y\nValor Documento: 300,00\nMulta: 0,00\n"
                                           "Juros: 0,00\nDesconto: 0,00\nValor Recebido: 300,00\n\n"
                                           "Vencido há 30 dias e baixado SEM MULTA E SEM JUROS: o título não os "
                                           "cobra.\n\nConfirma a baixa?"));
    // PARC-3 shows a fine of 6,00 and interest of 3,00, so 300 + 6 + 3 = 309,00 is received.
    EXPECT_EQ(mostrados[1], QStringLiteral("Recebimento PARC-3 - CLIENTE Y\nValor Documento: 300,00\nMulta: 6,00\n"
                                           "Juros: 3,00\nDesconto: 0,00\nValor Recebido: 309,00\n\nConfirma a baixa?"));
    // Reads the settled amounts, credit form, status and date of one receipt as a list, to compare
    // the whole row at once.
    const auto linha = [this](int id) {
        Query q(db.connection());
        q.prepare(QStringLiteral("SELECT VL_RECEBIMENTO, VL_MULTA, VL_JUROS, ID_FORMA_CREDITO, TP_SITUACAO, DT_RECEBIMENTO "
                                 "FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?"));
        q.bind(0, id);
        EXPECT_TRUE(q.exec() && q.next());
        return QVariantList{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toInt(),
                            q.value(4).toString(), q.value(5).toDate()};
    };
    // The stored rows match what was shown: 300 with form 5 kept, and 309 split as 6 and 3 with
    // the cash form 2, both at status "B" on Dia1.
    EXPECT_EQ(linha(semEncargos), (QVariantList{300.0, 0.0, 0.0, 5, QStringLiteral("B"), Dia1}));
    EXPECT_EQ(linha(comEncargos), (QVariantList{309.0, 6.0, 3.0, 2, QStringLiteral("B"), Dia1}));
}

TEST_F(MovCaixa, PickersSettleOnlyOpenTitlesWithTheCashAccountAndForms)
{
    // The apostrophe in the document checks that the filter text is matched as data.
    const int aberto = receber(75, {}, QStringLiteral("O'BRIEN-1"));
    receber(80, {}, QStringLiteral("NF-2"));
    // Of the four receipts only "O'BRIEN-1" and NF-2 are open; the cancelled and the already
    // settled ones must not be listed.
    receber(90, {}, QStringLiteral("NF-3"), "X");  // cancelled
    receber(60, DiaCaixa.addDays(-3), QStringLiteral("NF-4"));  // already settled
    const int pagamento = pagar(45, {}, QStringLiteral("BOLETO 9"));
    TmovCaixa &w = abrir();
    w.btnModificar->click();
    int vistos = -1, filtrados = -1;
    bool baixou = false;
    naProximaModal<TmovCaixaRecebimentos>([&](TmovCaixaRecebimentos &s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Movimento de Caixa - Baixar Recebimentos"));
        // The picker shows the two open receipts before filtering, and one after filtering by
        // document.
        vistos = s.Titulos().recordCount();
        s.edtDocumento->setText(QStringLiteral("O'BRIEN-1"));
        s.btnSelecionar->click();
        filtrados = s.Titulos().recordCount();
        // Baixar shows the amounts first, so a yes is queued before it.
        respostas.answerYes();  // the amount is shown before it is written
        baixou = s.Baixar();
        s.reject();
    });
    w.btnBaixarRecebimento->click();
    EXPECT_EQ(vistos, 2);
    EXPECT_EQ(filtrados, 1);
    EXPECT_TRUE(baixou);
    // Reads one column of one title by id through a given SQL text.
    const auto campo = [this](const char *sql, int id) { return valor(QString::fromLatin1(sql), {id}); };
    // The settled receipt takes the day's date, its full 75, the cash account, the cash form 2 and
    // status "B".
    EXPECT_EQ(campo("SELECT DT_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", aberto).toDate(), DiaCaixa);
    EXPECT_DOUBLE_EQ(campo("SELECT VL_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", aberto).toDouble(), 75);
    EXPECT_EQ(campo("SELECT ID_CONTA_CREDITO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", aberto).toInt(), Caixa);
    EXPECT_EQ(campo("SELECT ID_FORMA_CREDITO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", aberto).toInt(), 2);
    EXPECT_EQ(campo("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", aberto).toString(), QStringLiteral("B"));
    // After the picker closes, the shared receivables and debit-account tables are left
    // unfiltered.
    EXPECT_FALSE(orvanel->tblRecebimentos.isFiltered());
    EXPECT_FALSE(orvanel->tblContasDebito.isFiltered());
    // The open day's receipts total is 75 before confirming.
    EXPECT_DOUBLE_EQ(orvanel->tblCaixa.fieldByName("VL_RECEBIMENTOS").asFloat(), 75);

    // Only the one open payment is listed; Baixar settles it without a question queued.
    naProximaModal<TmovCaixaPagamentos>([&](TmovCaixaPagamentos &s) {
        EXPECT_EQ(s.Titulos().recordCount(), 1);
        EXPECT_TRUE(s.Baixar());
        s.reject();
    });
    w.btnBaixarPagamento->click();
    // The payment takes the day's date, its 45, the cash as debit account and the cash form 3, and
    // counts -45 on the day.
    EXPECT_EQ(campo("SELECT DT_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", pagamento).toDate(), DiaCaixa);
    EXPECT_DOUBLE_EQ(campo("SELECT VL_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", pagamento).toDouble(), 45);
    EXPECT_EQ(campo("SELECT ID_CONTA_DEBITO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", pagamento).toInt(), Caixa);
    EXPECT_EQ(campo("SELECT ID_FORMA_DEBITO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", pagamento).toInt(), 3);
    EXPECT_DOUBLE_EQ(orvanel->tblCaixa.fieldByName("VL_PAGAMENTOS").asFloat(), -45);
    // The close is 1000 + 75 - 45 = 1030.
    w.btnConfirmar->click();
    EXPECT_DOUBLE_EQ(dia(DiaCaixa, "VL_SALDO_ATUAL"), 1030);
}

TEST_F(MovCaixa, RemoverReopensTheTitleSoItLeavesTheDay)
{
    const int recebido = receber(100, DiaCaixa);
    const int pago = pagar(30, DiaCaixa);
    TmovCaixa &w = abrir();
    w.btnModificar->click();
    // The day is computed while in edit: 1000 + 100 - 30 = 1070.
    w.CalcularMovimento();
    EXPECT_DOUBLE_EQ(orvanel->tblCaixa.fieldByName("VL_SALDO_ATUAL").asFloat(), 1070);
    // Removing the current receipt and payment takes them off the day, back to 1000.
    w.btnRemoverRecebimento->click();
    w.btnRemoverPagamento->click();
    EXPECT_DOUBLE_EQ(orvanel->tblCaixa.fieldByName("VL_SALDO_ATUAL").asFloat(), 1000);
    // COALESCE over the four settlement fields is null only when every one of them was cleared.
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(DT_RECEBIMENTO, DT_CREDITO, VL_RECEBIMENTO, ID_CONTA_CREDITO) "
                                   "FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?"),
                    {recebido})
                  .isNull(),
              true);
    // The reopened titles go back to status "A".
    EXPECT_EQ(valor(QStringLiteral("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?"), {recebido}).toString(),
              QStringLiteral("A"));
    EXPECT_TRUE(valor(QStringLiteral("SELECT COALESCE(DT_PAGAMENTO, DT_DEBITO, VL_PAGAMENTO, ID_CONTA_DEBITO) "
                                     "FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?"),
                      {pago})
                    .isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT TP_SITUACAO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?"), {pago}).toString(),
              QStringLiteral("A"));
}

// Another user changed the title after the day's list was read (moved the
// receipt to the bank, changed its date or amount, or only saved it again):
// "Remover" refuses naming the title, and the other user's change stays.
TEST_F(MovCaixa, RemoverOverATitleAnotherUserChangedIsRefusedAndTheChangeStays)
{
    // Each case changes the title on a second connection after the window read the day's list.
    const struct {
        const char *caso;
        bool pagamento;
        const char *sql;
    } casos[] = {
        {"receipt moved to the bank", false,
         "UPDATE ORV_RECEBIMENTOS SET ID_CONTA_CREDITO = 11, DT_CREDITO = '2026-03-11', "
         "DT_ATUALIZACAO = '2026-03-20 09:30:00' WHERE ID_RECEBIMENTO = ?"},
        {"receipt amount", false, "UPDATE ORV_RECEBIMENTOS SET VL_RECEBIMENTO = 90 WHERE ID_RECEBIMENTO = ?"},
        {"receipt saved again", false,
         "UPDATE ORV_RECEBIMENTOS SET DT_ATUALIZACAO = '2026-03-20 09:30:00' WHERE ID_RECEBIMENTO = ?"},
        {"payment date", true, "UPDATE ORV_PAGAMENTOS SET DT_PAGAMENTO = '2026-03-09' WHERE ID_PAGAMENTO = ?"},
        {"payment deleted", true, "DELETE FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?"},
    };
    // Each pass makes its own title and window and ends by deleting all rows of that table, so the
    // next case starts with one title only.
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        const int id = k.pagamento ? pagar(30, DiaCaixa, QStringLiteral("NF-9")) : receber(100, DiaCaixa, QStringLiteral("REC-7"));
        TmovCaixa &w = abrir();
        w.btnModificar->click();
        // Answers are cleared so that only what "Remover" shows is compared.
        respostas.clear();
        std::unique_ptr<Connection> outro = db.openAnother();
        ASSERT_TRUE(outro && outro->isOpen());
        // The other user's change is committed on a second connection before "Remover" is pressed.
        ASSERT_TRUE(outro->exec(QString::fromLatin1(k.sql), {id}));
        const char *tabela = k.pagamento ? "ORV_PAGAMENTOS" : "ORV_RECEBIMENTOS";
        const char *chave = k.pagamento ? "ID_PAGAMENTO" : "ID_RECEBIMENTO";
        const QString linha = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(QLatin1String(tabela), QLatin1String(chave));
        // Reads every column of the title's row, or an empty list once the row is gone, as in the
        // deleted payment case.
        const auto ler = [&] {
            QVariantList r;
            Query q(db.connection());
            if (q.exec(linha, {id}) && q.next())
                for (int i = 0; i < q.columnCount(); ++i) r << q.value(i);
            return r;
        };
        // The whole row before "Remover"; it must be the same after, so the other user's change
        // stays.
        const QVariantList antes = ler();
        (k.pagamento ? w.btnRemoverPagamento : w.btnRemoverRecebimento)->click();
        EXPECT_EQ(ler(), antes);
        // One message, naming the title by its kind and document.
        EXPECT_EQ(respostas.texts(),
                  QStringList{QStringLiteral("O título não foi reaberto: %1 foi alterado por outro usuário.")
                                  .arg(k.pagamento ? QStringLiteral("o pagamento NF-9") : QStringLiteral("o recebimento REC-7"))});
        // A refused "Remover" leaves no transaction open.
        EXPECT_FALSE(db.connection().inTransaction());
        // The window is torn down and the second connection closed before the table is emptied for
        // the next case.
        orvanel->tblCaixa.cancel();
        delete janela.data();
        outro.reset();
        ASSERT_TRUE(db.connection().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela))));
    }
}

TEST_F(MovCaixa, OpeningFromTheMenuRefusesWithoutAccountOrOpeningDate)
{
    // Each case breaks the cash account in one way and gives the text the menu must show.
    const struct {
        const char *sql;
        QString texto;
    } casos[] = {
        {"UPDATE ORV_CONTASCAIXA SET TP_SITUACAO = 'I'", QStringLiteral("Você deve cadastrar uma CONTA DE CAIXA.")},
        {"UPDATE ORV_CONTASCAIXA SET DT_SALDO = NULL",
         QStringLiteral("Para inicializar o MOVIMENTO DE CAIXA é necessário informar o\r\rSALDO INICIAL no cadastro de "
                        "CONTAS DE CAIXA.")},
    };
    // With no day rows, opening from the menu must start the cash movement from the account.
    ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_CAIXA"));
    TfrmOrvanel principal;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.sql);
        // Each case starts from an active account with its balance date, then applies its own
        // change.
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASCAIXA SET TP_SITUACAO = 'A', DT_SALDO = ?", {DiaCaixa}));
        ASSERT_TRUE(db.connection().exec(QString::fromLatin1(caso.sql)));
        // The accounts table is closed so the menu reads the changed row again.
        orvanel->tblContasCaixa.close();
        bool escolheu = false;
        // Only the case without a balance date reaches the account picker, which is accepted with
        // OK; the inactive case never shows it.
        if (QByteArray(caso.sql).contains("DT_SALDO"))
            naProximaModal<TmovCaixaContasCaixa>([&](TmovCaixaContasCaixa &s) {
                escolheu = true;
                s.btnOK->click();
            });
        respostas.clear();
        // Opening from the main menu shows one message, writes no day row and leaves no modal
        // open.
        principal.Item("mnuCaixa")->trigger();
        EXPECT_EQ(respostas.texts(), QStringList{caso.texto});
        EXPECT_EQ(escolheu, QByteArray(caso.sql).contains("DT_SALDO"));
        EXPECT_EQ(contar(QStringLiteral("ORV_CAIXA")), 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(MovCaixa, TransferDialogRefusesIncompleteTransfersWithItsTexts)
{
    // The dialog checks run with the day in edit, as when opened from the day.
    TmovCaixa &w = abrir();
    w.btnModificar->click();
    DataSet &t = orvanel->tblTransferencias;
    const struct {
        const char *caso;
        // With "Crédito" chosen the cash sits on the credit side, so the account left to fill is
        // the debit one.
        bool credito;  // "Crédito" chosen
        QVariant outra;
        double valor;
        QString texto;
    } casos[] = {
        {"no credit account", false, QVariant(), 10, QStringLiteral("Não é possível fazer uma TRANSFERÊNCIA sem a CONTA DE CRÉDITO")},
        {"no debit account", true, QVariant(), 10, QStringLiteral("Não é possível fazer uma TRANSFERÊNCIA sem a CONTA DE DÉBITO")},
        {"same account", false, Caixa, 10, QStringLiteral("Não é possível fazer uma TRANSFERÊNCIA para a MESMA CONTA")},
        {"zero value", false, ContaBanco, 0, QStringLiteral("Não é possível fazer uma TRANSFERÊNCIA sem VALOR.")},
        {"negative value", false, ContaBanco, -5, QStringLiteral("Não é possível fazer uma TRANSFERÊNCIA sem VALOR.")},
    };
    // Each case appends a transfer row, opens a dialog on it and fills the other side and the
    // amount.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        ASSERT_TRUE(t.open() || t.isActive());
        ASSERT_TRUE(t.append());
        QPointer<TmovCaixaTransferencias> dlg = new TmovCaixaTransferencias(&w);
        dlg->show();
        if (caso.credito) dlg->rbCredito->setChecked(true);
        const char *outra = caso.credito ? "ID_CONTA_DEBITO" : "ID_CONTA_CREDITO";
        t.fieldByName(outra).setValue(caso.outra);
        t.fieldByName("VL_TRANSFERENCIA").setValue(caso.valor);
        // A refused Confirmar keeps the dialog open and the row in edit; reject then cancels the
        // row.
        EXPECT_FALSE(dlg->Confirmar());
        EXPECT_EQ(respostas.texts().last(), caso.texto);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(t.isEditing());
        dlg->reject();
        EXPECT_FALSE(t.isEditing());
        delete dlg.data();
    }
    // None of the refused cases writes a transfer.
    EXPECT_EQ(contar(QStringLiteral("ORV_TRANSFERENCIAS")), 0);
}

TEST_F(MovCaixa, TransferFromCashToBankCountsOnBothDaysAndEscLeavesNoRow)
{
    // A bank day of account 4 on the same date, so the transfer can be seen from the bank side.
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_BANCARIO (ID_MOVIMENTO, ID_CONTABANCARIA, TP_SITUACAO, DT_MOVIMENTO) "
                                     "VALUES (1, 4, 'A', ?)",
                                     {DiaCaixa}));
    TmovCaixa &w = abrir();
    w.btnModificar->click();
    bool tipos = false;
    naProximaModal<TmovCaixaTransferencias>([&](TmovCaixaTransferencias &s) {
        DataSet &t = orvanel->tblTransferencias;
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Movimento de Caixa - Transferências"));
        // The dialog opens with the cash as debit; each radio switch moves the cash to the chosen
        // side and empties the other.
        EXPECT_EQ(t.fieldByName("ID_CONTA_DEBITO").asInteger(), Caixa);
        t.fieldByName("ID_CONTA_CREDITO").setValue(ContaBanco);
        s.rbCredito->setChecked(true);  // the other side is emptied each time
        EXPECT_EQ(t.fieldByName("ID_CONTA_CREDITO").asInteger(), Caixa);
        EXPECT_TRUE(t.fieldByName("ID_CONTA_DEBITO").isNull());
        s.rbDebito->setChecked(true);
        // Recorded here and checked after the modal loop ends, as the handler runs inside it.
        tipos = t.fieldByName("ID_CONTA_DEBITO").asInteger() == Caixa && t.fieldByName("ID_CONTA_CREDITO").isNull();
        t.fieldByName("ID_CONTA_CREDITO").setValue(ContaBanco);
        t.fieldByName("VL_TRANSFERENCIA").setValue(200.0);
        // 200 from the cash to the bank on the day's date.
        EXPECT_TRUE(s.Confirmar());
    });
    w.btnAdicionarTransferencia->click();
    EXPECT_TRUE(tipos);
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_TRANSFERENCIA FROM ORV_TRANSFERENCIAS")).toDate(), DiaCaixa);
    // The cash day sees it going out: -200.
    EXPECT_DOUBLE_EQ(orvanel->tblCaixa.fieldByName("VL_TRANSFERENCIAS").asFloat(), -200);

    // the bank day of the same date sees it coming in
    ASSERT_TRUE(orvanel->tblContasBancarias.open());
    ASSERT_TRUE(orvanel->tblContasBancarias.locate(QStringLiteral("ID_CONTABANCARIA"), 4));
    ASSERT_TRUE(orvanel->tblBancario.open());
    ASSERT_TRUE(orvanel->tblBancarioTransferencias.open());
    ASSERT_EQ(orvanel->tblBancarioTransferencias.recordCount(), 1);
    EXPECT_EQ(orvanel->tblBancarioTransferencias.fieldByName("ID_CONTA_CREDITO").asInteger(), ContaBanco);
    EXPECT_DOUBLE_EQ(orvanel->tblBancarioTransferencias.fieldByName("VL_TRANSFERENCIA").asFloat(), 200);

    // the bank dialog takes the bank day's account as its own
    ASSERT_TRUE(orvanel->tblTransferencias.append());
    {
        QPointer<TmovBancarioTransferencias> b = new TmovBancarioTransferencias(&w);
        b->show();
        EXPECT_EQ(b->windowTitle(), QStringLiteral("Movimento Bancário - Transferências"));
        EXPECT_EQ(orvanel->tblTransferencias.fieldByName("ID_CONTA_DEBITO").asInteger(), ContaBanco);
        b->reject();
        delete b.data();
    }
    EXPECT_FALSE(orvanel->tblTransferencias.isEditing());

    // Esc on the cash dialog leaves no row
    naProximaModal<TmovCaixaTransferencias>([](TmovCaixaTransferencias &s) {
        dtmOrvanel->tblTransferencias.fieldByName("VL_TRANSFERENCIA").setValue(50.0);
        QTest::keyClick(&s, Qt::Key_Escape);
    });
    w.btnAdicionarTransferencia->click();
    EXPECT_EQ(contar(QStringLiteral("ORV_TRANSFERENCIAS")), 1);
    EXPECT_FALSE(orvanel->tblTransferencias.isEditing());

    // "Remover" deletes it from both days
    w.btnRemoverTransferencia->click();
    EXPECT_EQ(contar(QStringLiteral("ORV_TRANSFERENCIAS")), 0);
    EXPECT_DOUBLE_EQ(orvanel->tblCaixa.fieldByName("VL_TRANSFERENCIAS").asFloat(), 0);
}

TEST_F(MovCaixa, DayReportListsTheThreeMovementsWithTotalsAndRendersToPdf)
{
    // Receipts 150, payment 30 and a transfer of 20 into the cash, all on the seeded day.
    receber(100, DiaCaixa);
    receber(50, DiaCaixa);
    pagar(30, DiaCaixa);
    transferir(20, ContaBanco, Caixa, DiaCaixa);
    TmovCaixa &w = abrir();
    confirmar();
    // The layout is built apart from the window; the window only supplies the data pipelines.
    Report r = TmovCaixa::LayoutMovimentoCaixa();
    EXPECT_EQ(r.paper.orientation, Orientation::Landscape);
    ReportEngine e;
    const QList<DataPipeline *> pipelines = w.PipelinesRelatorio();
    // Each pipeline the window gives is added to the engine before generating.
    for (DataPipeline *p : pipelines) e.addPipeline(p);
    const GeneratedReport out = e.generate(r);
    ASSERT_EQ(out.pageCount(), 1);
    const QStringList textos = out.pageTexts(0);
    // Each expected text must appear on the single page; the message lists all texts found when
    // one is not.
    for (const char *t : {"Movimento de Caixa", "10/03/2026", "Pagamentos", "FORNECEDOR X", "Total de Pagamentos", "30,00",
                          "Recebimentos", "CLIENTE Y", "Total de Recebimentos", "150,00", "Transferências", "BANCO ITAU",
                          "CAIXA GERAL", "Total de Transfererências", "20,00", "-30,00"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << "\n" << textos.join(u'|').toStdString();

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("caixa.pdf"));
    QString erro;
    // The same layout and pipelines render to a PDF in a temporary folder, and the file must have
    // some size.
    ASSERT_TRUE(ImprimirRelatorioPdf(r, w.PipelinesRelatorio(), arquivo, &erro)) << erro.toStdString();
    EXPECT_GT(QFileInfo(arquivo).size(), 1000);
}

TEST_F(MovCaixa, NewAndShownTitlesGoThroughTheTitleWindowsInCashMode)
{
    // A receipt on the seeded day, for "Visualizar" to open later.
    const int recebido = receber(100, DiaCaixa);
    TmovCaixa &w = abrir();
    QStringList modos;
    QVariant corrente;
    // A fake title window records its opening mode and the receipt current when it opens; opened
    // with a mode, it also writes a receipt of 25 on the new day.
    registrarFalsa(QStringLiteral("TmovRecebimentos"), [&](JanelaFalsa &j) {
        modos << j.property("ModoAbertura").toString();
        corrente = orvanel->tblRecebimentos.fieldByName("ID_RECEBIMENTO").value();
        // the window enters a receipt of the day while it is open
        if (!j.property("ModoAbertura").isNull()) receber(25, DiaCaixa.addDays(1));
    });
    // a new day still being added is written before the title window opens
    w.btnNovo->click();
    ASSERT_EQ(orvanel->tblCaixa.state(), DataSetState::Insert);
    w.btnAdicionarRecebimento->click();
    // The window is opened in "CAIXA" mode, the day row is written first and the day comes back in
    // edit with the 25 entered meanwhile.
    EXPECT_EQ(modos, QStringList{QStringLiteral("CAIXA")});
    EXPECT_EQ(abertas, QStringList{QStringLiteral("TmovRecebimentos")});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORV_CAIXA WHERE DT_MOVIMENTO = ?"), {DiaCaixa.addDays(1)}).toInt(), 1);
    EXPECT_EQ(orvanel->tblCaixa.state(), DataSetState::Edit);
    EXPECT_DOUBLE_EQ(orvanel->tblCaixa.fieldByName("VL_RECEBIMENTOS").asFloat(), 25);
    w.btnConfirmar->click();

    // "Visualizar" opens the window on the receipt of the grid (of the
    // earlier day)
    ASSERT_TRUE(orvanel->tblCaixa.first());
    w.btnVisualizarRecebimento->click();
    EXPECT_EQ(corrente.toInt(), recebido);

    // a title window not yet in the program says so
    Janelas::Remover(QStringLiteral("TmovPagamentos"));
    w.btnModificar->click();
    w.btnAdicionarPagamento->click();
    EXPECT_EQ(respostas.texts().last(), QStringLiteral("Opção em Desenvolvimento"));
}

TEST_F(MovCaixa, ActivatingTheWindowKeepsTheCurrentDayAndItsPendingTotals)
{
    TmovCaixa &w = abrir();
    // A second day is added and confirmed, and the last row is made current.
    w.btnNovo->click();
    w.btnConfirmar->click();
    DataSet &d = orvanel->tblCaixa;
    ASSERT_EQ(d.recordCount(), 2);
    ASSERT_TRUE(d.last());
    // Activating keeps the current day rather than moving to another row.
    w.Ativar();
    EXPECT_EQ(d.fieldByName("DT_MOVIMENTO").asDate(), DiaCaixa.addDays(1));
    // A receipt of 30 on that day, computed during an edit: 1000 + 30 = 1030 pending.
    receber(30, DiaCaixa.addDays(1));
    w.btnModificar->click();
    w.CalcularMovimento();
    // Activating during the edit keeps the edit, the day and the pending 1030, and confirming
    // stores them.
    w.Ativar();
    EXPECT_EQ(d.state(), DataSetState::Edit);
    EXPECT_EQ(d.fieldByName("DT_MOVIMENTO").asDate(), DiaCaixa.addDays(1));
    EXPECT_DOUBLE_EQ(d.fieldByName("VL_SALDO_ATUAL").asFloat(), 1030);
    w.btnConfirmar->click();
    EXPECT_DOUBLE_EQ(dia(DiaCaixa.addDays(1), "VL_SALDO_ATUAL"), 1030);
}

TEST_F(MovCaixa, ReceiptsPickerNarrowsByDueDatesClientAndDocument)
{
    // A second client, so the client filter has a title to tell apart.
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, "
                                     "TP_GRUPO, TP_CONTACORRENTE, TP_SITUACAO) VALUES (41, 'CLIENTE Z', '41', 'A', 'A', 'N', 'A')"));
    // Due dates 01/03, 15/03 and 31/03; only B-1 belongs to client 41.
    receber(10, {}, QStringLiteral("A-1"), nullptr, QDate(2026, 3, 1));
    receber(20, {}, QStringLiteral("A-2"), nullptr, QDate(2026, 3, 15));
    receber(30, {}, QStringLiteral("B-1"), nullptr, QDate(2026, 3, 31), 41);
    // Empty texts leave a bound open; 15/03 as the end keeps the title due that day, so the end
    // bound is inclusive.
    const struct {
        const char *inicio, *fim;
        int cliente;
        const char *documento;
        QList<double> valores;
    } casos[] = {
        {"", "", 0, "", {10, 20, 30}},
        {"10/03/2026", "", 0, "", {20, 30}},
        {"", "15/03/2026", 0, "", {10, 20}},
        {"02/03/2026", "30/03/2026", 0, "", {20}},
        {"", "", 41, "", {30}},
        {"", "", 0, "A-2", {20}},
        {"", "", 0, "A-2' OR 'X' = 'X", {}},
    };
    TmovCaixa &w = abrir();
    w.btnModificar->click();
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.inicio) + "|" + caso.fim + "|" + caso.documento);
        QList<double> vistos;
        naProximaModal<TmovCaixaRecebimentos>([&](TmovCaixaRecebimentos &s) {
            s.edtVencimentoInicial->setText(QString::fromLatin1(caso.inicio));
            s.edtVencimentoFinal->setText(QString::fromLatin1(caso.fim));
            if (caso.cliente) s.cmbPessoa->setValue(caso.cliente);
            s.edtDocumento->setText(QString::fromLatin1(caso.documento));
            s.btnSelecionar->click();
            DataSet &t = s.Titulos();
            // isEmpty stops the loop on an empty list, where first would leave eof unset.
            for (t.first(); !t.eof() && !t.isEmpty(); t.next()) vistos << t.fieldByName("VL_DOCUMENTO").asFloat();
            s.btnTodos->click();
            EXPECT_EQ(t.recordCount(), 3);
            s.reject();
        });
        w.btnBaixarRecebimento->click();
        // Sorted, because the test checks which titles are listed and not their order.
        std::sort(vistos.begin(), vistos.end());
        EXPECT_EQ(vistos, caso.valores);
    }
}

// The title windows opened from the cash day check their own access codes,
// as the menu does: a group refused the receivables code gets the message and
// no window; the payables window, allowed, still opens.
TEST_F(MovCaixa, TheReceivablesWindowIsRefusedToAGroupWithoutItsCode)
{
    Connection &c = db.connection();
    // Group 90 is refused one access code; the rights tables are closed so they are read again
    // with this group.
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (90, 'CAIXA')"));
    ASSERT_TRUE(c.exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (900, 'ORV.02.21')"));
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (90, 900, 'N')"));
    for (DataSet *d : {&sistema->tblGruposAcessos, &sistema->tblAcessos, &sistema->tblGrupos}) d->close();
    sistema->IdGrupo = 90;
    TmovCaixa &w = abrir();
    // Fake title windows record each opening in abertas, so a refused one shows as absent.
    registrarFalsa(QStringLiteral("TmovRecebimentos"));
    registrarFalsa(QStringLiteral("TmovPagamentos"));
    abertas.clear();
    respostas.clear();
    // The day is put in insert, as adding a title from the window needs.
    w.btnNovo->click();
    w.btnAdicionarRecebimento->click();
    EXPECT_TRUE(abertas.isEmpty());
    // The receivables window is refused with the access text and no window opens.
    EXPECT_EQ(respostas.texts(), QStringList{Janelas::MsgSemAcesso});
    w.btnAdicionarPagamento->click();
    EXPECT_EQ(abertas, QStringList{QStringLiteral("TmovPagamentos")});
    // The payables window opens and no second message is shown.
    EXPECT_EQ(respostas.count(), 1);
}

// The day's transfer with an amount typed that is no amount ("-" alone) is
// refused with the box's own message before the dialog's checks, the box
// keeps the focus and no transfer is written.
TEST_F(MovCaixa, AnAmountThatIsNoValueStopsTheDayTransfer)
{
    TmovCaixa &w = abrir();
    w.btnModificar->click();
    DataSet &t = orvanel->tblTransferencias;
    // The transfer row is opened and appended by hand, as the day does before opening its dialog.
    ASSERT_TRUE(t.open() || t.isActive());
    ASSERT_TRUE(t.append());
    QPointer<TmovCaixaTransferencias> dlg = new TmovCaixaTransferencias(&w);
    dlg->show();
    // The dialog is made the active window so that focus checks apply to it.
    QApplication::setActiveWindow(dlg);
    t.fieldByName("ID_CONTA_CREDITO").setValue(ContaBanco);
    dlg->edtValor->setFocus();
    ASSERT_TRUE(dlg->edtValor->hasFocus());
    // A lone "-" typed in the amount box is not a number.
    QTest::keyClicks(dlg->edtValor, "-");
    respostas.clear();
    // Confirmar fails on the box's own message, before any of the dialog's checks, and the focus
    // stays on the box.
    EXPECT_FALSE(dlg->Confirmar());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Valor: '-' não é um valor válido.")});
    EXPECT_EQ(QApplication::focusWidget(), dlg->edtValor);
    EXPECT_TRUE(t.isEditing());
    EXPECT_EQ(contar(QStringLiteral("ORV_TRANSFERENCIAS")), 0);
    // nor does any other post of the row write it
    EXPECT_FALSE(t.post());
    EXPECT_EQ(contar(QStringLiteral("ORV_TRANSFERENCIAS")), 0);
    dlg->reject();
    delete dlg.data();
}

// Settling and reopening need their codes at the action, whatever door: a
// group refused them gets "Este usuário não tem acesso a esta opção." from the
// day's "Baixar" (and no picker) and from "Remover", and the titles stay as
// they were; a group refused only other codes settles and reopens.
TEST_F(MovCaixa, SettlingAndReopeningFromTheDayNeedTheirCodes)
{
    // Each case names the codes its group is refused and which of the four actions must still
    // work.
    const struct Caso {
        const char *grupo;
        QStringList negados;
        bool baixaRecebimento, reabreRecebimento, baixaPagamento, reabrePagamento;
    } casos[] = {
        {"todos os direitos", {}, true, true, true, true},
        {"sem baixas", {"02.02.21.06", "02.02.21.99", "02.02.20.06", "02.02.20.20"}, false, false, false, false},
        {"só pagamentos", {"02.02.21.06", "02.02.21.99"}, false, false, true, true},
        {"reabre mas não baixa", {"02.02.21.06", "02.02.20.06"}, false, true, false, true},
        {"sem o menu Relatórios", {"ORV.05"}, true, true, true, true},
    };
    // The group the fixture starts with, restored each pass to write the titles.
    const int semRestricao = sistema->IdGrupo;
    // Each case takes a new group id, so the refusals of one case do not carry into the next.
    int grupo = 90;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.grupo);
        // the titles are written by a user who may
        for (DataSet *d : {&sistema->tblGruposAcessos, &sistema->tblAcessos, &sistema->tblGrupos}) d->close();
        sistema->IdGrupo = semRestricao;
        // An open and a settled title of each kind: "Baixar" works on the open one and "Remover"
        // on the settled one.
        const int aberto = receber(50), recebido = receber(60, Dia1);
        const int aPagar = pagar(40), pago = pagar(30, Dia1);
        grupoNegado(*sistema, grupo++, caso.negados);
        TmovCaixa &w = abrir();
        w.btnModificar->click();  // the day's pages are enabled while it is changed
        const auto data = [this](const char *sql, int id) { return valor(QString::fromLatin1(sql), {id}).toDate(); };

        // "Baixar" of the receipts: the picker settles the open title with a
        // double click, once the cashier confirms what it proposes
        respostas.clear();
        // The confirmation is queued only when settling must go through; a refused case must show
        // the access text alone.
        if (caso.baixaRecebimento) respostas.answerYes();
        baixarPeloSeletor<TmovCaixaRecebimentos>(w.btnBaixarRecebimento, caso.baixaRecebimento,
                                                 QStringLiteral("ID_RECEBIMENTO"), aberto);
        if (caso.baixaRecebimento) {
            ASSERT_EQ(respostas.texts().size(), 1);
            EXPECT_TRUE(respostas.texts().front().endsWith(QStringLiteral("Confirma a baixa?")));
        } else {
            EXPECT_EQ(respostas.texts(), QStringList{Direitos::MsgSemAcesso});
        }
        // The open receipt is settled on Dia1 only when allowed, otherwise it stays without a
        // date.
        EXPECT_EQ(data("SELECT DT_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", aberto),
                  caso.baixaRecebimento ? Dia1 : QDate());

        // "Remover" of the receipts reopens the settled one
        respostas.clear();
        // The settled receipt is made current in the day's list before "Remover".
        ASSERT_TRUE(orvanel->tblCaixaRecebimentos.locate(QStringLiteral("ID_RECEBIMENTO"), recebido));
        w.btnRemoverRecebimento->click();
        EXPECT_EQ(respostas.texts(), caso.reabreRecebimento ? QStringList() : QStringList{Direitos::MsgSemAcesso});
        EXPECT_EQ(data("SELECT DT_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", recebido),
                  caso.reabreRecebimento ? QDate() : Dia1);

        // the same two doors of the payments
        respostas.clear();
        // The payments side, checked the same way but with no question when the settlement is
        // allowed.
        baixarPeloSeletor<TmovCaixaPagamentos>(w.btnBaixarPagamento, caso.baixaPagamento, QStringLiteral("ID_PAGAMENTO"),
                                               aPagar);
        EXPECT_EQ(respostas.texts(), caso.baixaPagamento ? QStringList() : QStringList{Direitos::MsgSemAcesso});
        EXPECT_EQ(data("SELECT DT_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", aPagar),
                  caso.baixaPagamento ? Dia1 : QDate());

        respostas.clear();
        ASSERT_TRUE(orvanel->tblCaixaPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), pago));
        w.btnRemoverPagamento->click();
        EXPECT_EQ(respostas.texts(), caso.reabrePagamento ? QStringList() : QStringList{Direitos::MsgSemAcesso});
        EXPECT_EQ(data("SELECT DT_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", pago),
                  caso.reabrePagamento ? QDate() : Dia1);

        // Each pass ends with the day out of edit and the window deleted, so the next case opens a
        // fresh one.
        if (orvanel->tblCaixa.isEditing()) orvanel->tblCaixa.cancel();
        delete janela.data();
    }
}

// The title rules hold the same codes whatever posts the title: a settlement
// written straight on the shared receivables by a refused group is not
// posted, and the row stays in edit.
TEST_F(MovCaixa, ThePostOfATitleHoldsTheSettlementCodes)
{
    // An open and a settled receipt, written before the group is refused.
    const int aberto = receber(50);
    const int recebido = receber(60, Dia1);
    // Group 90 is refused the two codes that the picker test denies for receipts.
    grupoNegado(*sistema, 90, {QStringLiteral("02.02.21.06"), QStringLiteral("02.02.21.99")});
    DataSet &t = orvanel->tblRecebimentos;
    respostas.clear();
    // Settling straight on the shared table is refused at post, and the row stays in edit until
    // cancelled.
    ASSERT_TRUE(t.locate(QStringLiteral("ID_RECEBIMENTO"), aberto));
    ASSERT_TRUE(t.edit());
    t.fieldByName("DT_RECEBIMENTO").setValue(Dia1);
    t.fieldByName("VL_RECEBIMENTO").setValue(50);
    EXPECT_FALSE(t.post());
    EXPECT_TRUE(t.isEditing());
    t.cancel();
    // a change that leaves the settlement alone is no settlement
    ASSERT_TRUE(t.locate(QStringLiteral("ID_RECEBIMENTO"), recebido));
    ASSERT_TRUE(t.edit());
    t.fieldByName("TX_DESCRICAO").setValue(QStringLiteral("OBS"));
    EXPECT_TRUE(t.post());
    ASSERT_TRUE(t.edit());
    // Clearing its receipt date counts as reopening and is refused, giving the second access
    // message.
    t.fieldByName("DT_RECEBIMENTO").clear();
    EXPECT_FALSE(t.post());
    t.cancel();
    EXPECT_EQ(respostas.texts(), QStringList(2, Direitos::MsgSemAcesso));
    // Neither title changed in the database.
    EXPECT_TRUE(valor(QStringLiteral("SELECT DT_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?"), {aberto}).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?"), {recebido}).toDate(),
              Dia1);
}

TEST_F(MovCaixa, TheDayShowsItsTotalsAsTheyStandWhenShownAgain)
{
    // a receipt of 300,00 settled on the open day, then grown to 308,97 by
    // its fine in the receivables window: the day's stored totals follow as
    // soon as the day is shown again, with no "Modificar" and "Confirmar"
    const int id = receber(300, Dia1);
    TmovCaixa &w = abrir();
    // The day is confirmed once with the receipt at 300.
    confirmar();
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_RECEBIMENTOS"), 300);
    // The receipt grows in the database behind the window.
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET VL_MULTA = 8.97, VL_RECEBIMENTO = 308.97 WHERE ID_RECEBIMENTO = ?", {id}));
    // Activating the open day writes the new totals with no edit: 308.97 received and a close of
    // 1000 + 308.97 = 1308.97.
    w.Ativar();
    EXPECT_FALSE(orvanel->tblCaixa.isEditing());
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_RECEBIMENTOS"), 308.97);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_SALDO_ATUAL"), 1308.97);
    // and the next day opens from what the account held, not from a stored close
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET VL_RECEBIMENTO = 310 WHERE ID_RECEBIMENTO = ?", {id}));
    w.btnNovo->click();
    ASSERT_EQ(orvanel->tblCaixa.state(), DataSetState::Insert);
    EXPECT_DOUBLE_EQ(orvanel->tblCaixa.fieldByName("VL_SALDO_ANTERIOR").asFloat(), 1310);
    orvanel->tblCaixa.cancel();
    // a closed day keeps the totals it was closed with
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CAIXA SET TP_SITUACAO = 'F' WHERE ID_MOVIMENTO = 900"));
    ASSERT_TRUE(orvanel->tblCaixa.refresh());
    w.Ativar();
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_RECEBIMENTOS"), 308.97);
}

// The opening reads the day's three lists once: the activation that comes
// with it keeps the totals the opening computed.  After a key the user
// pressed, or when another user's change was read, the next activation
// computes them again from the database, reading each list once.
TEST_F(MovCaixa, TheOpeningReadsTheDayListsOnceAndTheNextActivationAgain)
{
    const int id = receber(300, Dia1);
    QStringList lidas;
    // Every SQL text run on the connection is recorded while the window opens and first activates.
    Plano::observar(sistema->IBODatabase(), [&lidas](const QString &sql) { lidas << sql; });
    TmovCaixa &w = abrir();
    w.Ativar();
    Plano::observar(sistema->IBODatabase(), {});
    const QString recebimentos = orvanel->tblCaixaRecebimentos.sql();
    // Each of the three lists was read once across the opening and the activation that follows it.
    EXPECT_EQ(lidas.count(recebimentos), 1) << lidas.join(u'\n').toStdString();
    EXPECT_EQ(lidas.count(orvanel->tblCaixaPagamentos.sql()), 1);
    EXPECT_EQ(lidas.count(orvanel->tblCaixaTransferencias.sql()), 1);
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_RECEBIMENTOS"), 300);

    ASSERT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET VL_MULTA = 8.97, VL_RECEBIMENTO = 308.97 WHERE ID_RECEBIMENTO = ?", {id}));
    // A key pressed in the window, after the other change, makes the next activation compute
    // again.
    QTest::keyClick(&w, Qt::Key_Shift);
    lidas.clear();
    Plano::observar(sistema->IBODatabase(), [&lidas](const QString &sql) { lidas << sql; });
    w.Ativar();
    Plano::observar(sistema->IBODatabase(), {});
    // once each: the totals count the lists the activation read again
    EXPECT_EQ(lidas.count(recebimentos), 1) << lidas.join(u'\n').toStdString();
    EXPECT_EQ(lidas.count(orvanel->tblCaixaPagamentos.sql()), 1);
    EXPECT_EQ(lidas.count(orvanel->tblCaixaTransferencias.sql()), 1);
    // That activation read each list once more and the total follows the changed receipt.
    EXPECT_DOUBLE_EQ(dia(Dia1, "VL_RECEBIMENTOS"), 308.97);
}

// The cash day's grids name the clients, payees and accounts of its titles as
// the chart lists of their groups do: a client whose name sorts after the
// first rows of the list is named, an inactive client's account is not.
TEST_F(MovCaixa, TheDayNamesItsAccountsAsTheChartListsDo)
{
    Connection &c = db.connection();
    // 150 clients named "CLIENTE 001" to "CLIENTE 150", all sorting before the client used here.
    ASSERT_TRUE(c.execDirect(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 150) DO BEGIN "
        "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
        "VALUES (1000 + :I, 'CLIENTE ' || LPAD(:I, 3, '0'), '1.1.03', 'A', 'A', 'A'); I = I + 1; END END"));
    // ZULMIRA sorts after all of them; the inactive client is a title's account but must not be
    // named.
    for (const auto &[id, titulo, situacao] : {std::tuple{2000, "ZULMIRA", "A"}, std::tuple{2001, "CLIENTE INATIVO", "I"}})
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, "
                           "TP_SITUACAO) VALUES (?, ?, '9', 'A', 'A', ?)",
                           {id, QString::fromLatin1(titulo), QString::fromLatin1(situacao)}));
    const int longe = receber(80, DiaCaixa, QStringLiteral("R1"), nullptr, QDate(2026, 3, 5), 2000);
    const int inativo = receber(60, DiaCaixa, QStringLiteral("R2"), nullptr, QDate(2026, 3, 5), 2001);
    const int pago = pagar(30, DiaCaixa, QStringLiteral("P1"));
    // One transfer out of the cash, so the transfers grid has a first row.
    transferir(20, Caixa, ContaBanco, DiaCaixa);
    TmovCaixa &w = abrir();
    confirmar();
    // For each grid, which row by key (or the first when id is 0), which column and the text
    // expected there.
    const struct {
        DBGrid *grade;
        const char *chave;
        int id, coluna;
        const char *mostrado;
    } casos[] = {{w.grdRecebimentos, "ID_RECEBIMENTO", longe, 0, "ZULMIRA"},
                 {w.grdRecebimentos, "ID_RECEBIMENTO", inativo, 0, ""},
                 {w.grdPagamentos, "ID_PAGAMENTO", pago, 0, "FORNECEDOR X"},
                 {w.grdTransferencias, "ID_TRANSFERENCIA", 0, 0, "CAIXA GERAL"},
                 {w.grdTransferencias, "ID_TRANSFERENCIA", 0, 1, "BANCO ITAU"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.mostrado);
        DataSet &visao = *k.grade->dataSet();
        if (k.id) ASSERT_TRUE(visao.locate(QString::fromLatin1(k.chave), k.id));
        else ASSERT_TRUE(visao.first());
        // The grid row is the data set's record number; the text is trimmed before comparing.
        EXPECT_EQ(k.grade->model()->index(visao.recNo(), k.coluna).data().toString().trimmed(),
                  QString::fromLatin1(k.mostrado));
    }
}

// The sheets are listed in date order, read from the latest: the window
// opens on the latest of 201 sheets having read only the newest ones (found
// through the account's descending date index).  "Próximo" and "Último" go
// forward in time, "Anterior" and "Primeiro" back; going back past the
// newest sheets read reads the others, by either button.  Coming back to
// the window reads the list again: a sheet another user added since shows
// at its end and the window stays on its sheet; a new day follows the
// latest sheet, at the end.
TEST_F(MovCaixa, TheNavigatorRunsInDateOrderFromTheLatestSheet)
{
    // 200 closed days before the seeded one: I = 1 gives DiaCaixa - 200 and I = 200 gives DiaCaixa
    // - 1, so with row 900 there are 201 days.
    ASSERT_TRUE(db.connection().execDirect(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 200) DO BEGIN "
        "INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, TP_SITUACAO, DT_MOVIMENTO, VL_SALDO_ANTERIOR, VL_SALDO_ATUAL) "
        "VALUES (:I, 1, 'F', DATE '2026-03-10' - 201 + :I, 1000, 1000); I = I + 1; END END"));
    DataSet &dias = orvanel->tblCaixa;
    ASSERT_TRUE(dias.refresh());
    // The plan of the day query must use the account's descending date index.
    const QString plano = Plano::de(sistema->IBODatabase(), dias.sql());
    EXPECT_TRUE(plano.contains(QLatin1String("IX_CAIXA_CONTA_DATA_DESC"))) << plano.toStdString();
    TmovCaixa &w = abrir();
    const auto data = [&dias] { return dias.fieldByName("DT_MOVIMENTO").asDate(); };
    // The window opens on the latest day, row 900, with only the recent sheets read, so "Próximo"
    // and "Último" are off.
    EXPECT_EQ(dias.fieldByName("ID_MOVIMENTO").asInteger(), 900);
    EXPECT_EQ(dias.recordCount(), TdtmOrvanel::FolhasRecentes);
    EXPECT_FALSE(w.btnProximo->isEnabled());
    EXPECT_FALSE(w.btnUltimo->isEnabled());
    EXPECT_TRUE(w.btnPrimeiro->isEnabled());
    w.btnAnterior->click();
    EXPECT_EQ(data(), DiaCaixa.addDays(-1));
    w.btnProximo->click();
    EXPECT_EQ(data(), DiaCaixa);

    // back to the oldest sheet read, and on past it
    for (int i = 1; i < TdtmOrvanel::FolhasRecentes; ++i) w.btnAnterior->click();
    EXPECT_EQ(data(), DiaCaixa.addDays(1 - TdtmOrvanel::FolhasRecentes));
    EXPECT_EQ(dias.recNo(), 0);
    EXPECT_TRUE(w.btnAnterior->isEnabled());
    // One more step reads the rest, giving 201 rows; "Primeiro" then goes to DiaCaixa - 200 and
    // "Último" back to DiaCaixa.
    w.btnAnterior->click();
    EXPECT_EQ(data(), DiaCaixa.addDays(-TdtmOrvanel::FolhasRecentes));
    EXPECT_EQ(dias.recordCount(), 201);
    w.btnPrimeiro->click();
    EXPECT_EQ(data(), DiaCaixa.addDays(-200));
    EXPECT_FALSE(w.btnAnterior->isEnabled());
    w.btnUltimo->click();
    EXPECT_EQ(data(), DiaCaixa);

    // "Primeiro" from the newest sheets alone goes to the oldest of all
    TdtmOrvanel::LerFolhasRecentes(dias);
    ASSERT_TRUE(dias.refresh());
    EXPECT_EQ(dias.recordCount(), TdtmOrvanel::FolhasRecentes);
    EXPECT_EQ(data(), DiaCaixa);
    w.btnPrimeiro->click();
    EXPECT_EQ(data(), DiaCaixa.addDays(-200));
    EXPECT_EQ(dias.recordCount(), 201);
    // the search page lists every sheet
    TdtmOrvanel::LerFolhasRecentes(dias);
    w.btnUltimo->click();
    ASSERT_TRUE(dias.refresh());
    EXPECT_EQ(dias.recordCount(), TdtmOrvanel::FolhasRecentes);
    // The search tab reads every sheet and keeps the current day; the first tab is shown again
    // afterwards.
    w.pcClientes->setCurrentWidget(w.TabSheet2);
    EXPECT_EQ(dias.recordCount(), 201);
    EXPECT_EQ(data(), DiaCaixa);
    w.pcClientes->setCurrentWidget(w.TabSheet1);

    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    // Another user adds a day at DiaCaixa + 2.
    ASSERT_TRUE(outro->exec("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, TP_SITUACAO, DT_MOVIMENTO, "
                            "VL_SALDO_ANTERIOR, VL_SALDO_ATUAL) VALUES (950, 1, 'A', ?, 1000, 1000)",
                            {DiaCaixa.addDays(2)}));
    // Activating reads the list again, stays on row 900 and enables "Último"; "Próximo" reaches
    // the new day.
    w.Ativar();
    w.Ativar();
    EXPECT_EQ(dias.fieldByName("ID_MOVIMENTO").asInteger(), 900);
    EXPECT_TRUE(w.btnUltimo->isEnabled());
    w.btnProximo->click();
    EXPECT_EQ(data(), DiaCaixa.addDays(2));
    EXPECT_FALSE(w.btnUltimo->isEnabled());
    // a new day follows the latest sheet and goes at the end of the list
    w.btnNovo->click();
    ASSERT_EQ(dias.state(), DataSetState::Insert);
    EXPECT_EQ(dias.recNo(), dias.fetchedCount() - 1);
    EXPECT_EQ(data(), DiaCaixa.addDays(3));
    dias.cancel();
}
