// The cheque book on a fresh database: numbering from the bank account,
// attaching, detaching, cancelling and deleting cheques, the layouts, and the
// serial cheque printers talking to a pseudo-terminal pair made by socat.
#include "support/Recomeco.h"
#include "core/PrincipalTeste.h"
#include "db/Connection.h"
#include "movements/ImpressoraCheque.h"
#include "text/TextoImpressora.h"
#include "movements/movCheques.h"
#include "movements/movChequesPagamentos.h"
#include "report/ReportEngine.h"
#include "support/Digitacao.h"
#include "ui/DBEdit.h"
#include "ui/DBDateEdit.h"
#include "ui/DBLookupCombo.h"
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QSet>
#include <atomic>
#include <functional>
#include <mutex>
#include <fcntl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {
const QDate HojeCheques(2024, 3, 11);
constexpr int BancoCheques = 10, FornecedorCheques = 20;
const QString NaoApaga = QStringLiteral("Este CHEQUE não pode mais ser apagado, somente CANCELADO.");
const QString CancelaCheque = QStringLiteral("Deseja CANCELAR este CHEQUE?");
const QString CancelaPagamento = QStringLiteral("Este PAGAMENTO será CANCELADO. Confirma?");
const QString NaoPosicionado = QStringLiteral("O cheque não está posicionado na impressora");
}  // namespace

class Cheques : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        if (HasFatalFailure()) return;
        iniPadrao();
        // Pins the clock before any window exists, so defaults such as DT_EMISSAO read 2024-03-11
        // and lateness is counted up to that day.
        Relogio::DefinirParaTestes([] { return QDateTime(HojeCheques, QTime(10, 0)); });
        Connection &c = db.connection();
        const struct {
            int id;
            const char *titulo, *grupo, *corrente;
        } contas[] = {{BancoCheques, "BANCO ITAU", "A", "S"}, {FornecedorCheques, "FORNECEDOR X", "P", "N"}, {11, "BANCO BRASIL", "A", "S"}};
        // Accounts 10 and 11 are flagged current ('S') and 20 is not; 20 is the creditor of every
        // payable made by pagamento, and 11 is the account transfers are credited to.
        for (const auto &p : contas)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, "
                               "TP_CONTACORRENTE, TP_SITUACAO) VALUES (?, ?, ?, 'A', ?, ?, 'A')",
                               {p.id, QString::number(p.id), QString::fromLatin1(p.titulo), QString::fromLatin1(p.grupo),
                                QString::fromLatin1(p.corrente)}));
        // Form 7 is named the cheque form in the configuration; attaching a payable later stamps
        // its ID_FORMA_DEBITO with 7.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO) VALUES (7, 'CHEQUE')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, ID_FORMAPAGAMENTO_CHEQUE) VALUES (1, 7)"));
        // Bank account 4 has used number '000120', so the first cheque numbered in any test is
        // 000121; print type 'C' with port '2' selects the serial printer on COM2, and
        // TX_LOCAL_EMISSAO is the place the layouts and the serial printer write.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO, TP_CHEQUE, CD_CHEQUE, TP_IMPRESSAO_CHEQUES, TP_PORTA_SERIAL, TX_LOCAL_EMISSAO) "
                           "VALUES (4, 'ITAU', ?, '341', 'A', 'A', '000120', 'C', '2', 'São Paulo')",
                           {BancoCheques}));
        // A SIS_CODIGOS row at 100 for each table the window creates rows in; rows the tests
        // insert directly use ids below it.
        for (const char *tabela : {"ORV_PAGAMENTOS", "ORV_CHEQUES", "ORV_TRANSFERENCIAS"})
            ASSERT_TRUE(c.exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES (?, 100)", {QString::fromLatin1(tabela)}));
        // Started only after the data is in place, so the datasets the modules open see it.
        iniciarModulos();
        if (HasFatalFailure()) return;
        // The window works on the current record of tblContasBancarias: its title, its numbering
        // and its print setup all come from account 4, located here.
        ASSERT_TRUE(orvanel->tblContasBancarias.open());
        ASSERT_TRUE(orvanel->tblContasBancarias.locate(QStringLiteral("ID_CONTABANCARIA"), 4));
    }
    void TearDown() override
    {
        // Clears any fake printer factory a test installed, so later tests build real printers
        // again.
        DefinirFabricaImpressoraCheque({});
        // janela is a QPointer and is null once a test deleted the window itself, as the clearing
        // test does at the end of each case.
        if (janela) {
            // A cheque left in edit is cancelled first, so the shared dataset is not left in edit
            // when its window goes away.
            if (orvanel->tblCheques.isEditing()) orvanel->tblCheques.cancel();
            delete janela.data();
        }
        // Deferred deletions run now, before the base fixture closes the database under the
        // widgets still queued for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PrincipalTeste::TearDown();
    }
    TmovCheques &abrir()
    {
        // The window lives until TearDown or until a test deletes it; the returned reference must
        // not be used after that.
        janela = new TmovCheques;
        janela->show();
        return *janela;
    }
    void pagamento(int id, double documento, const QDate &vencimento, double multa = 0, double juros = 0)
    {
        // An open ('A') payable owed to account 20 whose credit code is NF-<id>; that code is how
        // refusal messages name it, as in "o pagamento NF-2".
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_CREDITO, CD_CREDITO, "
            "VL_DOCUMENTO, DT_VENCIMENTO, VL_BOLETO_MULTA, VL_BOLETO_JUROS) VALUES (?, 'R', 'A', 'ORV', ?, ?, ?, ?, ?, ?)",
            {id, FornecedorCheques, QStringLiteral("NF-%1").arg(id), documento, vencimento, multa, juros}));
    }
    void chequeGravado(int id, const char *numero, double valor = 10)
    {
        // A cheque already on file for account 4, active, issued and due today; it skips the
        // window's numbering, so the account's last number is left unchanged.
        ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, CD_CHEQUE, DT_EMISSAO, "
                                         "DT_VENCIMENTO, VL_CHEQUE, TP_SITUACAO) VALUES (?, 4, ?, ?, ?, ?, 'A')",
                                         {id, QString::fromLatin1(numero), HojeCheques, HojeCheques, valor}));
    }
    QVariant col(const char *tabela, const char *chave, int id, const char *coluna)
    {
        // Table, key and column are pasted into the SQL text, so the column may be an expression
        // such as COALESCE(VL_CHEQUE, 0); only the key value is bound.
        return valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(QLatin1String(coluna), QLatin1String(tabela), QLatin1String(chave)),
                     {id});
    }
    // The account's last used number: the window numbers a cheque with the next one and gives it
    // back only in the cases the tests below check.
    QString numeroConta() { return valor("SELECT CD_CHEQUE FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 4").toString(); }
    // Attaches the payables through the picker, by key.
    void prender(TmovCheques &w, QList<int> ids)
    {
        // Registered before AdicionarPagamentos opens the picker modally; the handler runs inside
        // that modal loop, and reject ends it so control returns to the line after the call.
        naProximaModal<TmovChequesPagamentos>([ids](TmovChequesPagamentos &s) {
            EXPECT_EQ(s.windowTitle(), QStringLiteral("Cheques - Selecionar Pagamentos"));
            // Empty due-date bounds list every open payable, whatever its due date.
            s.edtVencimentoInicial->clear();
            s.edtVencimentoFinal->clear();
            EXPECT_TRUE(s.Selecionar());
            for (int id : ids) {
                // Prender acts on the row the query is positioned on, so each id is located first.
                EXPECT_TRUE(s.qryPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), id)) << id;
                EXPECT_TRUE(s.Prender()) << id;
            }
            s.reject();
        });
        w.AdicionarPagamentos();
    }

    QPointer<TmovCheques> janela;
};

TEST_F(Cheques, NumbersComeFromTheAccountAndGoBackOnlyWhileLast)
{
    TmovCheques &w = abrir();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cheques - ITAU"));
    // The number box is read-only: a cheque's number comes only from the account.
    EXPECT_TRUE(w.edtNumero->isReadOnly());
    w.btnNovo->click();
    DataSet &c = orvanel->tblCheques;
    ASSERT_EQ(c.state(), DataSetState::Insert);
    EXPECT_EQ(c.fieldByName("TP_SITUACAO").asString(), QStringLiteral("A"));
    EXPECT_EQ(c.fieldByName("DT_EMISSAO").asDate(), HojeCheques);
    c.fieldByName("VL_CHEQUE").setValue(55.0);
    // Confirmar numbers and writes the cheque: the account's 000120 plus one gives 000121, stored
    // on the cheque and back on the account.
    ASSERT_TRUE(w.Confirmar());
    EXPECT_EQ(c.fieldByName("CD_CHEQUE").asString(), QStringLiteral("000121"));
    EXPECT_EQ(numeroConta(), QStringLiteral("000121"));
    // a cheque without children keeps the value typed by hand
    EXPECT_DOUBLE_EQ(c.fieldByName("VL_CHEQUE").asFloat(), 55);

    // Queues the reply to the confirmation question ApagarCheque asks.
    respostas.answerYes();
    EXPECT_TRUE(w.ApagarCheque());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Este CHEQUE será apagado. Confirma?")});
    // The deleted cheque held the account's last number, so 000121 goes back to 000120.
    EXPECT_EQ(numeroConta(), QStringLiteral("000120"));
    EXPECT_EQ(contar(QStringLiteral("ORV_CHEQUES")), 0);

    // an older cheque is only cancelled
    chequeGravado(1, "000119");
    chequeGravado(2, "000121");
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASBANCARIAS SET CD_CHEQUE = '000121'"));
    c.refresh();
    ASSERT_TRUE(c.locate(QStringLiteral("ID_CHEQUE"), 1));
    respostas.clear();
    // The refusal comes before any confirmation question, and both rows stay.
    EXPECT_FALSE(w.ApagarCheque());
    EXPECT_EQ(respostas.texts(), QStringList{NaoApaga});
    EXPECT_EQ(contar(QStringLiteral("ORV_CHEQUES")), 2);

    // the last cheque gives its number back only while the account still holds it
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASBANCARIAS SET CD_CHEQUE = '000125'"));
    ASSERT_TRUE(c.locate(QStringLiteral("ID_CHEQUE"), 2));
    respostas.answerYes();
    EXPECT_TRUE(w.ApagarCheque());
    EXPECT_EQ(numeroConta(), QStringLiteral("000125"));
}

TEST_F(Cheques, AChequeWithChildrenIsNotDeleted)
{
    // Cheque 000121 with a payable pointing at it, which blocks deletion first.
    chequeGravado(1, "000121");
    pagamento(1, 100, HojeCheques);
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_PAGAMENTOS SET ID_CHEQUE = 1"));
    TmovCheques &w = abrir();
    EXPECT_FALSE(w.ApagarCheque());
    // The payable is detached and a transfer now references the cheque; respostas is not cleared,
    // so both refusal texts accumulate in order.
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_PAGAMENTOS SET ID_CHEQUE = NULL"));
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, ID_CHEQUE, ID_CONTA_DEBITO, "
                                     "ID_CONTA_CREDITO, VL_TRANSFERENCIA, DT_TRANSFERENCIA) VALUES (1, 1, 10, 11, 5, ?)",
                                     {HojeCheques}));
    EXPECT_FALSE(w.ApagarCheque());
    EXPECT_EQ(respostas.texts(), (QStringList{QStringLiteral("Antes de apagar o CHEQUE cancele os PAGAMENTOS realizados."),
                                              QStringLiteral("Antes de apagar o CHEQUE cancele as TRANSFERÊNCIAS realizadas.")}));
    EXPECT_EQ(contar(QStringLiteral("ORV_CHEQUES")), 1);
}

// A cheque another user changed after the list was read is neither deleted
// nor cancelled: the concurrent-change message, and the other user's cheque,
// payable and account number stay as they were.
TEST_F(Cheques, AChequeChangedByAnotherUserIsNeitherDeletedNorCancelled)
{
    chequeGravado(1, "000121");
    pagamento(1, 100, HojeCheques);
    TmovCheques &w = abrir();
    // openAnother acts as another user: its committed update stamps DT_ATUALIZACAO, and the window
    // compares that against the row it read.
    auto outro = db.openAnother();
    ASSERT_TRUE(outro->exec("UPDATE ORV_CHEQUES SET TX_NOMINAL = 'OUTRO', DT_ATUALIZACAO = '2024-03-11 09:00:00' "
                            "WHERE ID_CHEQUE = 1"));
    respostas.answerYes();
    // The question is asked and answered before the change is found; the delete then stops, the
    // other user's TX_NOMINAL stays and the account keeps 000120.
    EXPECT_FALSE(w.ApagarCheque());
    EXPECT_EQ(respostas.texts(),
              (QStringList{QStringLiteral("Este CHEQUE será apagado. Confirma?"),
                           QStringLiteral("O CHEQUE não foi apagado: o cheque 000121 foi alterado por outro usuário.")}));
    EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", 1, "TX_NOMINAL").toString(), QStringLiteral("OUTRO"));
    EXPECT_EQ(numeroConta(), QStringLiteral("000120"));

    // the list read again; then the other user changes the cheque once more
    orvanel->tblCheques.refresh();
    ASSERT_TRUE(outro->exec("UPDATE ORV_CHEQUES SET VL_CHEQUE = 100, DT_ATUALIZACAO = '2024-03-11 09:30:00' "
                            "WHERE ID_CHEQUE = 1"));
    respostas.clear();
    respostas.answerYes();
    EXPECT_FALSE(w.CancelarCheque());
    EXPECT_EQ(respostas.texts(),
              (QStringList{CancelaCheque, QStringLiteral("O CHEQUE não foi cancelado: o cheque 000121 foi alterado por "
                                                         "outro usuário. Nada foi alterado.")}));
    EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", 1, "TP_SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(col("ORV_CHEQUES", "ID_CHEQUE", 1, "VL_CHEQUE").toDouble(), 100);
    // paradas stays 0: a concurrent change is only reported, whereas the database refusals below
    // need recomecarAposParada.
    EXPECT_EQ(paradas, 0);
}

TEST_F(Cheques, AttachingALatePayableSettlesItWithFineAndInterestAndDetachingClearsIt)
{
    // Due 1 March with fine 2.0 and interest 0.10; from 1 to 11 March is ten days, and the
    // expected interest of 1 fits 10 × 0.10, so the paid value is 100 + 2 + 1 = 103.
    pagamento(1, 100, QDate(2024, 3, 1), 2.0, 0.10);
    TmovCheques &w = abrir();
    w.btnNovo->click();
    DataSet &c = orvanel->tblCheques;
    c.fieldByName("VL_CHEQUE").setValue(10.0);
    // The new cheque is still unsaved here; the window writes it before opening the picker, so it
    // has a number and an id for the payable to point at.
    prender(w, {1});
    // the cheque was written (numbered) before the picker
    EXPECT_EQ(c.fieldByName("CD_CHEQUE").asString(), QStringLiteral("000121"));
    EXPECT_DOUBLE_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "VL_MULTA").toDouble(), 2);
    EXPECT_DOUBLE_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "VL_JUROS").toDouble(), 1);
    EXPECT_DOUBLE_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "VL_PAGAMENTO").toDouble(), 103);
    // 'B' is the state of an attached payable; CD_DEBITO takes the cheque number, the debit
    // account is account 4's ledger account 10, and the form is 7 from the configuration.
    EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "TP_SITUACAO").toString(), QStringLiteral("B"));
    EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "CD_DEBITO").toString(), QStringLiteral("000121"));
    EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "DT_PAGAMENTO").toDate(), HojeCheques);
    EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "ID_CONTA_DEBITO").toInt(), BancoCheques);
    EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "ID_FORMA_DEBITO").toInt(), 7);
    // the first attachment replaces the typed value; the payee comes from the payable
    EXPECT_DOUBLE_EQ(c.fieldByName("VL_CHEQUE").asFloat(), 103);
    EXPECT_EQ(c.fieldByName("TX_NOMINAL").asString(), QStringLiteral("FORNECEDOR X"));
    // The cheque's clearing date reaches the payable's DT_DEBITO when Confirmar writes them.
    c.fieldByName("DT_COMPENSACAO").setValue(QDate(2024, 3, 14));
    ASSERT_TRUE(w.Confirmar());
    EXPECT_DOUBLE_EQ(valor("SELECT VL_CHEQUE FROM ORV_CHEQUES").toDouble(), 103);
    EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "DT_DEBITO").toDate(), QDate(2024, 3, 14));

    respostas.answerYes();
    // Detaching reverses the settlement column by column and reopens the payable; CD_DEBITO is
    // checked as an empty string, not for null.
    EXPECT_TRUE(w.CancelarPagamento());
    for (const char *coluna : {"ID_CHEQUE", "ID_CONTA_DEBITO", "VL_PAGAMENTO", "DT_PAGAMENTO", "DT_DEBITO", "VL_JUROS"})
        EXPECT_TRUE(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, coluna).isNull()) << coluna;
    EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "TP_SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "CD_DEBITO").toString(), QString());
}

TEST_F(Cheques, CancellingAsksEveryQuestionFirstSoANoChangesNothing)
{
    pagamento(1, 100, HojeCheques);
    pagamento(2, 50, HojeCheques);
    TmovCheques &w = abrir();
    w.btnNovo->click();
    // Payables of 100 and 50 on one cheque, whose value becomes their sum, 150.
    prender(w, {1, 2});
    ASSERT_TRUE(w.Confirmar());
    DataSet &c = orvanel->tblCheques;
    const int id = c.fieldByName("ID_CHEQUE").asInteger();
    EXPECT_DOUBLE_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "VL_CHEQUE").toDouble(), 150);
    // a transfer the cheque also pays
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, ID_CHEQUE, ID_CONTA_DEBITO, "
                                     "ID_CONTA_CREDITO, VL_TRANSFERENCIA, DT_TRANSFERENCIA) VALUES (1, ?, 10, 11, 5, ?)",
                                     {id, HojeCheques}));

    // Yes to the cheque, Yes to the first payable, No to the second; the transfer gets no question
    // of its own, as the three texts show.
    respostas.answerYes().answerYes().answerNo();
    // The single No cancels everything: the two earlier Yes answers changed nothing, because every
    // question is asked before any write.
    EXPECT_FALSE(w.CancelarCheque());
    EXPECT_EQ(respostas.texts(), (QStringList{CancelaCheque, CancelaPagamento, CancelaPagamento}));
    EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "TP_SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "VL_CHEQUE").toDouble(), 150);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_CHEQUE = ? AND TP_SITUACAO = 'B'", {id}).toInt(), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_TRANSFERENCIAS WHERE ID_CHEQUE = ?", {id}).toInt(), 1);

    respostas.clear();
    // All Yes: the cheque becomes 'X' with value 0, both payables are detached and open again, and
    // the transfer row is removed.
    respostas.answerYes().answerYes().answerYes();
    EXPECT_TRUE(w.CancelarCheque());
    EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "TP_SITUACAO").toString(), QStringLiteral("X"));
    EXPECT_DOUBLE_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "VL_CHEQUE").toDouble(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_CHEQUE IS NULL AND TP_SITUACAO = 'A'").toInt(), 2);
    EXPECT_EQ(contar(QStringLiteral("ORV_TRANSFERENCIAS")), 0);
    // the number stays used, and a cancelled cheque takes no payables and is not printed
    EXPECT_EQ(numeroConta(), QStringLiteral("000121"));
    respostas.clear();
    // Both calls stop at the state check with the same message, before any picker or print.
    w.AdicionarPagamentos();
    w.ImprimirCheque();
    EXPECT_EQ(respostas.texts(), (QStringList{QStringLiteral("Este CHEQUE está CANCELADO ou COMPENSADO."),
                                              QStringLiteral("Este CHEQUE está CANCELADO ou COMPENSADO.")}));
}

// The payables picker by keyboard: Enter on the highlighted row attaches it,
// as a double click does, and Enter on the next row the next one.  Back in
// the window, the new cheque that took them is the one shown, as the last
// row, with the navigator's buttons as for it.
TEST_F(Cheques, EnterInThePickerAttachesThePayableAndTheNewChequeIsShown)
{
    // Two cheques on file, so the new one is the third row and 000121 its number.
    chequeGravado(1, "000118", 10);
    chequeGravado(2, "000119", 20);
    pagamento(10, 100, HojeCheques);
    pagamento(11, 70, HojeCheques);
    TmovCheques &w = abrir();
    DataSet &c = orvanel->tblCheques;
    ASSERT_EQ(c.recordCount(), 2);
    // Ativar reads the window's lists as it would on activation, so recordCount 2 above and 3
    // below come from fresh reads.
    w.Ativar();
    w.btnNovo->click();
    naProximaModal<TmovChequesPagamentos>([](TmovChequesPagamentos &s) {
        s.edtVencimentoInicial->clear();
        s.edtVencimentoFinal->clear();
        ASSERT_TRUE(s.Selecionar());
        ASSERT_EQ(s.qryPagamentos.recordCount(), 2);
        // Focus on the grid, so the Return keys go to it as a user's Enter would.
        s.grdPagamentos->setFocus();
        ASSERT_TRUE(s.qryPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), 11));
        // Enter attaches payable 11, and the picker's own row shows it paid today.
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(s.qryPagamentos.fieldByName("DT_PAGAMENTO").asDate(), HojeCheques);
        // the rows stay listed; Enter on an attached one attaches nothing again
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        s.reject();
    });
    w.AdicionarPagamentos();
    // the window is active again as the picker closes: its lists are read again
    w.Ativar();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_CHEQUE IS NOT NULL").toInt(), 1);
    const QVariant novo = valor("SELECT ID_CHEQUE FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 11");
    ASSERT_FALSE(novo.isNull());
    EXPECT_EQ(c.fieldByName("ID_CHEQUE").value().toInt(), novo.toInt());
    EXPECT_EQ(c.fieldByName("CD_CHEQUE").asString(), QStringLiteral("000121"));
    EXPECT_EQ(w.edtNumero->text(), QStringLiteral("000121"));
    EXPECT_EQ(c.recordCount(), 3);
    // With three rows, recNo 2 is the last one (counted from zero), so First and Previous are
    // enabled.
    EXPECT_EQ(c.recNo(), 2);
    EXPECT_TRUE(w.btnPrimeiro->isEnabled());
    EXPECT_TRUE(w.btnAnterior->isEnabled());
    EXPECT_EQ(orvanel->tblChequesPagamentos.recordCount(), 1);
    // still the cheque's own edit: written only by its "Confirmar"
    EXPECT_TRUE(c.isEditing());
}

TEST_F(Cheques, PrintingChecksTheAccountsSetupFirst)
{
    // Each case first restores all three settings and then nulls one, so only that check can fail;
    // the messages keep their '\r' line breaks.
    chequeGravado(1, "000121", 103);
    const struct {
        const char *ajuste;
        QString mensagem;
    } casos[] = {
        {"TP_IMPRESSAO_CHEQUES = NULL", QStringLiteral("Antes de imprimir o cheque você deve configurar o tipo de impressão.")},
        {"CD_BANCO = NULL", QStringLiteral("PARA REALIZAR A IMPRESSÃO É NECESSÁRIO INFORMAR\r\rO NÚMERO DO BANCO NO CADASTRO "
                                           "DA CONTA BANCÁRIA")},
        {"TP_PORTA_SERIAL = NULL", QStringLiteral("PARA REALIZAR A IMPRESSÃO É NECESSÁRIO INFORMAR\r\rA PORTA DE "
                                                  "COMUNICAÇÃO DA IMPRESSORA")},
    };
    TmovCheques &w = abrir();
    for (const auto &caso : casos) {
        ASSERT_TRUE(db.connection().exec(QStringLiteral("UPDATE ORV_CONTASBANCARIAS SET TP_IMPRESSAO_CHEQUES = 'C', "
                                                        "CD_BANCO = '341', TP_PORTA_SERIAL = '2'")));
        ASSERT_TRUE(db.connection().exec(QStringLiteral("UPDATE ORV_CONTASBANCARIAS SET %1").arg(QLatin1String(caso.ajuste))));
        // The update went straight to the database; refreshRecord makes the window's account
        // record see it.
        orvanel->tblContasBancarias.refreshRecord();
        respostas.clear();
        w.ImprimirCheque();
        EXPECT_EQ(respostas.texts(), QStringList{caso.mensagem}) << caso.ajuste;
    }
}

TEST_F(Cheques, LayoutsPrintTheChequeOnItsFormAndAWindowsPrintMarksItIssued)
{
    chequeGravado(1, "000121", 103);
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CHEQUES SET TX_NOMINAL = 'FORNECEDOR X', DT_VENCIMENTO = ?", {QDate(2024, 3, 15)}));
    // 'W' selects printing through the report layouts instead of the serial printer.
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASBANCARIAS SET TP_IMPRESSAO_CHEQUES = 'W'"));
    orvanel->tblContasBancarias.refreshRecord();
    TmovCheques &w = abrir();
    // The layout is named by its argument; its page measures 175 by 76.
    const Report r = TmovCheques::LayoutCheque(QStringLiteral("Cheque ITAU"));
    EXPECT_EQ(r.name, QStringLiteral("Cheque ITAU"));
    EXPECT_DOUBLE_EQ(r.paper.width, 175);
    EXPECT_DOUBLE_EQ(r.paper.height, 76);
    ReportEngine e;
    // The engine is fed with the window's pipelines, so every layout reads the current cheque and
    // account.
    for (DataPipeline *p : w.PipelinesRelatorio()) e.addPipeline(p);
    const QStringList textos = e.generate(r).pageTexts(0);
    // 103 as "103,00" and in words, the payee, and the account's place of issue.
    for (const char *t : {"103,00", "(cento e três Reais )", "FORNECEDOR X", "São Paulo"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << "\n" << textos.join(u'|').toStdString();
    for (const Report &outro : {TmovCheques::LayoutCopiaCheque(), TmovCheques::LayoutReciboCheque(),
                                TmovCheques::LayoutRelacaoPagamentos()})
        EXPECT_GE(e.generate(outro).pageCount(), 1) << outro.name.toStdString();
    const QStringList copia = e.generate(TmovCheques::LayoutCopiaCheque()).pageTexts(0);
    EXPECT_TRUE(copia.contains(QStringLiteral("Cópia de Cheque"))) << copia.join(u'|').toStdString();
    EXPECT_TRUE(copia.contains(QStringLiteral("000121"))) << copia.join(u'|').toStdString();

    // The Windows print opens a preview dialog; the handler rejects it, and the cheque is still
    // marked 'E' afterwards.
    naProximaModal([](QWidget *janelaPrevia) {
        if (auto *d = qobject_cast<QDialog *>(janelaPrevia)) d->reject();
    });
    w.ImprimirCheque();
    EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", 1, "TP_SITUACAO").toString(), QStringLiteral("E"));
}

// ---- serial cheque printers ----------------------------------------------------------------

// A socat pseudo-terminal pair: the program opens "programa", the fake printer
// answers on "impressora".
class ParPty {
public:
    bool iniciar(const QString &pasta)
    {
        // The program opens "com" and the fake printer "impressora"; socat links each name to one
        // side of a pseudo-terminal pair.
        programa = pasta + QStringLiteral("/com");
        impressora = pasta + QStringLiteral("/impressora");
        m_socat.start(QStringLiteral("socat"),
                      {QStringLiteral("pty,raw,echo=0,link=") + programa, QStringLiteral("pty,raw,echo=0,link=") + impressora});
        // a guard against a socat that never starts, not a measure: a loaded
        // machine may take seconds to start it
        for (int i = 0; i < 1500; ++i) {
            if (QFileInfo::exists(programa) && QFileInfo::exists(impressora)) return true;
            QThread::msleep(20);
        }
        return false;
    }
    ~ParPty()
    {
        // Stops socat and waits up to two seconds for it to end.
        m_socat.terminate();
        m_socat.waitForFinished(2000);
    }
    QString programa, impressora;

private:
    QProcess m_socat;
};

// Reads what the program sends; answers `resposta` once the status question arrives.
class ImpressoraFalsa {
public:
    ImpressoraFalsa(const QString &dispositivo, QByteArray pergunta, QByteArray resposta)
    {
        // Opened read-write without becoming the controlling terminal, then set raw so every byte
        // passes unchanged; the reader thread starts only after the descriptor is set up.
        m_fd = ::open(dispositivo.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (m_fd >= 0) {
            termios t{};
            tcgetattr(m_fd, &t);
            cfmakeraw(&t);
            tcsetattr(m_fd, TCSANOW, &t);
        }
        // The thread takes its own copies of pergunta and resposta, so the constructor's arguments
        // may go away.
        m_thread = std::thread([this, pergunta, resposta] {
            bool respondeu = false;
            while (!m_parar) {
                char buf[256];
                fd_set s;
                FD_ZERO(&s);
                FD_SET(m_fd, &s);
                // A 20 ms wait on select lets the loop see m_parar regularly; a blocking read
                // could keep the destructor's join waiting for bytes that never come.
                timeval tv{0, 20000};
                if (::select(m_fd + 1, &s, nullptr, nullptr, &tv) <= 0) continue;
                const ssize_t n = ::read(m_fd, buf, sizeof buf);
                if (n <= 0) continue;
                std::lock_guard<std::mutex> l(m_mutex);
                m_recebido.append(buf, int(n));
                // Answers only the first time the question is in the buffer; later copies get no
                // reply.
                if (!respondeu && m_recebido.contains(pergunta)) {
                    respondeu = true;
                    (void)!::write(m_fd, resposta.constData(), size_t(resposta.size()));
                }
            }
        });
    }
    ~ImpressoraFalsa()
    {
        // Stop, join, then close: the descriptor is closed only after the thread has stopped
        // reading it.
        m_parar = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) ::close(m_fd);
    }
    bool aberta() const { return m_fd >= 0; }
    // What arrived, once at least `esperado` bytes are there (or thirty seconds
    // passed: a guard, not a measure), plus a moment for anything sent after them.
    QByteArray recebido(int esperado)
    {
        // Waits up to 1500 × 20 ms for at least esperado bytes; the lock is released before each
        // sleep so the reader thread can append meanwhile.
        for (int i = 0; i < 1500; ++i) {
            {
                std::lock_guard<std::mutex> l(m_mutex);
                if (m_recebido.size() >= esperado) break;
            }
            QThread::msleep(20);
        }
        // 150 ms more, so bytes sent after the expected ones also arrive and make an equality
        // check fail.
        QThread::msleep(150);
        std::lock_guard<std::mutex> l(m_mutex);
        return m_recebido;
    }

private:
    int m_fd = -1;
    // Set by the destructor, read by the reader thread without the mutex, hence atomic.
    std::atomic<bool> m_parar{false};
    std::mutex m_mutex;
    // Filled by the reader thread and read by recebido, both under m_mutex.
    QByteArray m_recebido;
    std::thread m_thread;
};

// Whether this process still holds the device open.
bool PortaAberta(const QString &dispositivo)
{
    // Resolves the socat link to the pseudo-terminal device; each entry under /proc/self/fd is a
    // link to what that descriptor has open, so a match means this process still holds the device.
    const QString alvo = QFileInfo(dispositivo).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files | QDir::AllEntries))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == alvo) return true;
    return false;
}

class ChequesImpressora : public Cheques {
protected:
    void SetUp() override
    {
        Cheques::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(pasta.isValid());
        ASSERT_TRUE(par.iniciar(pasta.path()));
        // Points port COM2 at the program's end of the pair; the account's port '2' makes the
        // window print there, as DispositivoDaPorta confirms in the first test.
        qputenv("ORVANEL_COM2", par.programa.toLocal8Bit());
        chequeGravado(1, "000121", 103);
        // An accented, mixed-case payee and a due date of 15 March, to check how they reach the
        // wire.
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_CHEQUES SET TX_NOMINAL = 'Fornecedor Ação', DT_VENCIMENTO = ?",
                                         {QDate(2024, 3, 15)}));
    }
    void TearDown() override
    {
        // Removed so later tests do not find the pair's path.
        qunsetenv("ORVANEL_COM2");
        Cheques::TearDown();
    }
    // Declared before par, so par is destroyed first: socat stops before the temporary folder
    // holding its links is removed.
    QTemporaryDir pasta;
    ParPty par;
};

TEST_F(ChequesImpressora, ModelCOnPort2ReceivesTheChequeInItsCommandsAndReleasesThePort)
{
    EXPECT_EQ(DispositivoDaPorta(QStringLiteral("COM2")), par.programa);
    TmovCheques &w = abrir();
    // Opened after the window but before printing; it replies once the window asks its question.
    ImpressoraFalsa falsa(par.impressora, QByteArray("\x1C" "S"), QByteArray("\x1C" "1"));
    ASSERT_TRUE(falsa.aberta());
    EXPECT_TRUE(w.ImprimirChequeImpressora());
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    // Traced: the question, bank 341, 103.00 as 10300 cents padded to twelve digits, due
    // 15/03/2024 as 150324, payee and city upper-cased without accents, then the last command;
    // every field ends in CR.
    const QByteArray esperado = QByteArray("\x1C" "S")
                                + "\x1C" "01" "341\r"
                                + "\x1C" "02" "000000010300\r"
                                + "\x1C" "03" "150324\r"
                                + "\x1C" "04" "FORNECEDOR ACAO\r"
                                + "\x1C" "05" "SAO PAULO\r"
                                + "\x1C" "PR\r";
    EXPECT_EQ(falsa.recebido(int(esperado.size())), esperado);
    // The port is released once printing ends.
    EXPECT_FALSE(PortaAberta(par.programa));
    // the serial print leaves the cheque's state alone
    EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", 1, "TP_SITUACAO").toString(), QStringLiteral("A"));
}

TEST_F(ChequesImpressora, APrinterWithoutAChequeInPlaceGivesTheMessageAndThePortIsClosed)
{
    TmovCheques &w = abrir();
    // A different reply to the same question: the window stops after asking, so only those two
    // bytes are sent, and it shows the not-positioned message.
    ImpressoraFalsa falsa(par.impressora, QByteArray("\x1C" "S"), QByteArray("\x1C" "0"));
    ASSERT_TRUE(falsa.aberta());
    EXPECT_FALSE(w.ImprimirChequeImpressora());
    EXPECT_EQ(respostas.texts(), QStringList{NaoPosicionado});
    EXPECT_EQ(falsa.recebido(2), QByteArray("\x1C" "S"));
    EXPECT_FALSE(PortaAberta(par.programa));
}

// A port that takes the position question but fails the cheque's commands.
TEST_F(Cheques, AFailedWriteToThePrinterNamesThePortAndLeavesTheChequeAlone)
{
    // A printer that activates and reports a cheque in place but fails ImprimirCheque, reaching
    // the write-failure path without a device.
    struct Falha : ImpressoraCheque {
        QString Modelo() const override { return QStringLiteral("Chronos"); }
        bool Ativar(const QString &, QString *) override { return ativa = true; }
        bool Ativa() const override { return ativa; }
        bool ChequePosicionado() override { return true; }
        bool ImprimirCheque(const DadosCheque &) override { return false; }
        void Desativar() override { ativa = false; }
        bool ativa = false;
    };
    // Any model letter gets the fake; TearDown clears the factory.
    DefinirFabricaImpressoraCheque([](QChar) { return std::make_unique<Falha>(); });
    chequeGravado(1, "000121", 103);
    TmovCheques &w = abrir();
    EXPECT_FALSE(w.ImprimirChequeImpressora());
    // The port is named COM2 from the account's '2', and the cheque keeps state 'A'.
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("Não foi possível enviar o cheque à impressora na porta COM2.\rO cheque não foi impresso.")});
    EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", 1, "TP_SITUACAO").toString(), QStringLiteral("A"));
}

TEST(ImpressorasCheque, EveryModelHasItsOwnCommandSetBehindTheSameInterface)
{
    // Number "1", value 1234.50, 31 December 2024, an accented payee and city.
    DadosCheque d{QStringLiteral("1"), Currency::fromDouble(1234.5), QDate(2024, 12, 31), QStringLiteral("José"),
                  QStringLiteral("Vitória")};
    QSet<QByteArray> vistos;
    for (const char m : {'B', 'C', 'H', 'P', 'S'}) {
        const ComandosImpressoraCheque *c = ComandosDoModelo(QChar::fromLatin1(m));
        ASSERT_NE(c, nullptr) << m;
        const QByteArray bytes = MontarComandosCheque(*c, d);
        // The bytes must hold "1" padded to three digits, 1234.50 as 123450 cents, names
        // upper-cased without accents, and the date in eight or six digits depending on
        // anoCom4Digitos.
        EXPECT_TRUE(bytes.contains("001")) << m;
        EXPECT_TRUE(bytes.contains("123450")) << m;
        EXPECT_TRUE(bytes.contains("JOSE")) << m;
        EXPECT_TRUE(bytes.contains("VITORIA")) << m;
        EXPECT_TRUE(bytes.contains(c->anoCom4Digitos ? "31122024" : "311224")) << m;
        vistos.insert(bytes);
        EXPECT_NE(CriarImpressoraCheque(QChar::fromLatin1(m)), nullptr) << m;
    }
    // Five distinct byte strings: no two models build the same commands.
    EXPECT_EQ(vistos.size(), 5);
    // 'W', the layout print, has no serial command set, and an unknown letter yields no printer.
    EXPECT_EQ(ComandosDoModelo(QChar::fromLatin1('W')), nullptr);
    EXPECT_EQ(CriarImpressoraCheque(QChar::fromLatin1('Z')), nullptr);
}

// Texts reach the printer plain: a control byte in the payee or the place
// (a CR that would end the field and start a second value command, an ESC,
// a field separator) becomes a space, for every model.
TEST(ImpressorasCheque, TextsCarryNoControlCharacters)
{
    // The payee and city as the sanitized inputs must come out, with accents already gone.
    const DadosCheque limpo{QStringLiteral("1"), Currency::fromDouble(10), QDate(2024, 12, 31),
                            QStringLiteral("JOSE V000009999999"), QStringLiteral("VITORIA")};
    const struct {
        const char *nome;
        QString favorecido, cidade;
    } casos[] = {
        {"CR and a field separator", QStringLiteral("José\r\x1CV000009999999"), QStringLiteral("Vitória")},
        {"ESC, LF and a C1 byte", QStringLiteral("José\x1B\nV000009999999"), QStringLiteral("Vitória\u0085")},
        {"line separator and DEL", QStringLiteral("José\u2028\x7FV000009999999"), QStringLiteral("\tVitória\r")},
        {"ESC, form feed, CR LF", QStringLiteral("José\x1B\x0C\r\nV000009999999"), QStringLiteral("Vitória\x0C")},
    };
    for (const char m : {'B', 'C', 'H', 'P', 'S'}) {
        const ComandosImpressoraCheque *c = ComandosDoModelo(QChar::fromLatin1(m));
        ASSERT_NE(c, nullptr) << m;
        for (const auto &caso : casos) {
            DadosCheque d = limpo;
            d.favorecido = caso.favorecido;
            d.cidade = caso.cidade;
            // Equal output means each run of control characters becomes the single space between
            // "JOSE" and "V000009999999", and the tab and CR around the city disappear.
            EXPECT_EQ(MontarComandosCheque(*c, d), MontarComandosCheque(*c, limpo)) << m << ": " << caso.nome;
            // CampoImpressora alone leaves no ESC in the payee.
            EXPECT_EQ(CampoImpressora(caso.favorecido).count(QChar(0x1B)), 0) << caso.nome;
        }
    }
}

TEST_F(Cheques, TransfersPaidByTheChequeTakeItsDateAndAccountAndMakeItsValue)
{
    TmovCheques &w = abrir();
    w.btnNovo->click();
    DataSet &c = orvanel->tblCheques;
    c.fieldByName("DT_EMISSAO").setValue(QDate(2024, 3, 8));
    // AdicionarTransferencia writes the unsaved cheque first, as attaching payables does, so it
    // already has number 000121, and opens a transfer in insert.
    w.AdicionarTransferencia();
    DataSet &t = orvanel->tblChequesTransferencias;
    ASSERT_EQ(t.state(), DataSetState::Insert);
    EXPECT_EQ(c.fieldByName("CD_CHEQUE").asString(), QStringLiteral("000121"));
    t.fieldByName("ID_CONTA_CREDITO").setValue(11);
    t.fieldByName("VL_TRANSFERENCIA").setValue(30.0);
    // The transfer takes the cheque's issue date, 8 March rather than today, and ledger account 10
    // as debit; its 30 becomes the cheque's value.
    ASSERT_TRUE(w.GravarTransferencia());
    EXPECT_EQ(valor("SELECT DT_TRANSFERENCIA FROM ORV_TRANSFERENCIAS").toDate(), QDate(2024, 3, 8));
    EXPECT_EQ(valor("SELECT ID_CONTA_DEBITO FROM ORV_TRANSFERENCIAS").toInt(), BancoCheques);
    EXPECT_DOUBLE_EQ(c.fieldByName("VL_CHEQUE").asFloat(), 30);

    // No keeps the transfer and Yes removes it; both replies answer the same question.
    respostas.answerNo();
    EXPECT_FALSE(w.CancelarTransferencia());
    EXPECT_EQ(contar(QStringLiteral("ORV_TRANSFERENCIAS")), 1);
    respostas.answerYes();
    EXPECT_TRUE(w.CancelarTransferencia());
    EXPECT_EQ(respostas.texts(), (QStringList{QStringLiteral("Esta TRANSFERÊNCIA será CANCELADA. Confirma?"),
                                              QStringLiteral("Esta TRANSFERÊNCIA será CANCELADA. Confirma?")}));
    EXPECT_EQ(contar(QStringLiteral("ORV_TRANSFERENCIAS")), 0);
}

// Clearing a cheque is one unit with the booking date of every payable it
// pays: the database refusing the second payable, refusing the cheque, a
// payable locked by another user's unfinished change, or one another user
// changed since the list was read, each leaves everything as it was (the
// cheque not cleared, no payable dated) and names the row and why; with the
// obstacle gone the same confirmation clears it all.
TEST_F(Cheques, ClearingIsOneUnitWithThePayablesAndARefusalNamesTheRow)
{
    Connection &c = db.connection();
    // refusals by the database, switched on by the row of RECUSA (made before
    // the window prepares its statements, which keep the triggers they saw)
    ASSERT_TRUE(c.exec("CREATE EXCEPTION E_RECUSA 'recusado'"));
    ASSERT_TRUE(c.exec("CREATE TABLE RECUSA (ALVO VARCHAR(10))"));
    // Payable 2 is refused only while its DT_DEBITO is being set and RECUSA holds 'PAGAMENTO';
    // payable 1 is never refused.
    ASSERT_TRUE(c.exec("CREATE TRIGGER TR_RECUSA_PAGAMENTO FOR ORV_PAGAMENTOS BEFORE UPDATE AS BEGIN "
                       "IF (NEW.ID_PAGAMENTO = 2 AND NEW.DT_DEBITO IS NOT NULL "
                       "AND EXISTS (SELECT 1 FROM RECUSA WHERE ALVO = 'PAGAMENTO')) THEN EXCEPTION E_RECUSA; END"));
    // Any cheque being given a clearing date is refused while RECUSA holds 'CHEQUE'.
    ASSERT_TRUE(c.exec("CREATE TRIGGER TR_RECUSA_CHEQUE FOR ORV_CHEQUES BEFORE UPDATE AS BEGIN "
                       "IF (NEW.DT_COMPENSACAO IS NOT NULL "
                       "AND EXISTS (SELECT 1 FROM RECUSA WHERE ALVO = 'CHEQUE')) THEN EXCEPTION E_RECUSA; END"));
    const QDate compensacao(2024, 3, 14);
    const struct {
        const char *caso;
        // obstaculo sets the case up, possibly opening the other user's connection; motivo is the
        // part of the message naming the row; remover takes the obstacle away before the retry.
        std::function<void(std::unique_ptr<Connection> &)> obstaculo;
        QString motivo;
        std::function<void()> remover;
    } casos[] = {
        {"the second payable refused",
         [&](std::unique_ptr<Connection> &) { ASSERT_TRUE(c.exec("INSERT INTO RECUSA VALUES ('PAGAMENTO')")); },
         QStringLiteral("o pagamento NF-2 foi recusado pelo banco de dados"),
         [&] { ASSERT_TRUE(c.exec("DELETE FROM RECUSA")); }},
        {"the cheque refused",
         [&](std::unique_ptr<Connection> &) { ASSERT_TRUE(c.exec("INSERT INTO RECUSA VALUES ('CHEQUE')")); },
         QStringLiteral("o cheque 000121 foi recusado pelo banco de dados"),
         [&] { ASSERT_TRUE(c.exec("DELETE FROM RECUSA")); }},
        {"a payable locked by another user",
         [&](std::unique_ptr<Connection> &outro) {
             // The other user's uncommitted update holds payable 2's row; the window's lock
             // timeout is cut to 1 so its own update gives up instead of waiting.
             outro = db.openAnother();
             ASSERT_TRUE(outro && outro->isOpen());
             ASSERT_TRUE(outro->beginTransaction());
             ASSERT_TRUE(outro->exec("UPDATE ORV_PAGAMENTOS SET TX_DESCRICAO = 'em uso' WHERE ID_PAGAMENTO = 2"));
             dtmOrvanel->conexao().setLockTimeout(1);
         },
         QStringLiteral("o pagamento NF-2 está em uso por outro usuário"),
         [] {}},
        {"a payable another user changed",
         [&](std::unique_ptr<Connection> &outro) {
             outro = db.openAnother();
             ASSERT_TRUE(outro && outro->isOpen());
             // A committed change to payable 2 after the window read its list.
             ASSERT_TRUE(outro->exec("UPDATE ORV_PAGAMENTOS SET VL_PAGAMENTO = 90 WHERE ID_PAGAMENTO = 2"));
         },
         QStringLiteral("o pagamento NF-2 foi alterado por outro usuário"),
         [&] { ASSERT_TRUE(c.exec("UPDATE ORV_PAGAMENTOS SET VL_PAGAMENTO = 80 WHERE ID_PAGAMENTO = 2")); }},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        // Each case starts with empty tables and the number at 000120, so the cheque is again
        // 000121 with payables of 100 and 80.
        ASSERT_TRUE(c.exec("DELETE FROM ORV_PAGAMENTOS"));
        ASSERT_TRUE(c.exec("DELETE FROM ORV_CHEQUES"));
        ASSERT_TRUE(c.exec("UPDATE ORV_CONTASBANCARIAS SET CD_CHEQUE = '000120'"));
        orvanel->tblContasBancarias.refreshRecord();
        pagamento(1, 100, HojeCheques);
        pagamento(2, 80, HojeCheques);
        TmovCheques &w = abrir();
        w.btnNovo->click();
        DataSet &ch = orvanel->tblCheques;
        prender(w, {1, 2});
        ASSERT_EQ(ch.fieldByName("CD_CHEQUE").asString(), QStringLiteral("000121"));
        ASSERT_TRUE(ch.isEditing());
        const int id = ch.fieldByName("ID_CHEQUE").asInteger();
        // Date 14 March and state 'C' are set in the edit; Confirmar writes them together with
        // both payables' DT_DEBITO.
        ch.fieldByName("DT_COMPENSACAO").setValue(compensacao);
        ch.fieldByName("TP_SITUACAO").setValue(QStringLiteral("C"));
        std::unique_ptr<Connection> outro;
        // The obstacle comes after the payables were attached and before Confirmar.
        k.obstaculo(outro);
        respostas.clear();
        EXPECT_FALSE(w.Confirmar());
        // The other user's transaction ends only after the failed Confirmar, releasing the lock;
        // the window's timeout goes back to 5.
        if (outro && outro->inTransaction()) outro->rollback();
        dtmOrvanel->conexao().setLockTimeout(5);
        EXPECT_FALSE(dtmOrvanel->conexao().inTransaction());
        const QStringList textos = respostas.texts();
        ASSERT_FALSE(textos.isEmpty());
        EXPECT_EQ(textos.last(), QStringLiteral("O CHEQUE não foi confirmado: ") + k.motivo
                                     + QStringLiteral(". Nada foi alterado."));
        // On file the cheque is uncleared and still 'A', and no payable is dated, not even payable
        // 1, which no trigger refuses.
        EXPECT_TRUE(col("ORV_CHEQUES", "ID_CHEQUE", id, "DT_COMPENSACAO").isNull());
        EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "TP_SITUACAO").toString(), QStringLiteral("A"));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE DT_DEBITO IS NOT NULL").toInt(), 0);
        // the cheque is still being confirmed, as the user left it
        EXPECT_TRUE(ch.isEditing());
        EXPECT_EQ(ch.fieldByName("TP_SITUACAO").asString(), QStringLiteral("C"));

        // a refusal by the database ends the program: it is started again
        ASSERT_TRUE(recomecarAposParada({&db.connection(), &dtmOrvanel->conexao()}));
        // In the locking case there is nothing left to remove, because the rollback above already
        // released the row.
        k.remover();
        ASSERT_TRUE(orvanel->tblChequesPagamentos.refresh());  // the list read again
        respostas.clear();
        // The edit is resumed only if the restart ended it, and the clearing is typed again.
        if (!ch.isEditing()) ch.edit();
        ch.fieldByName("DT_COMPENSACAO").setValue(compensacao);
        ch.fieldByName("TP_SITUACAO").setValue(QStringLiteral("C"));
        EXPECT_TRUE(w.Confirmar()) << respostas.texts().join(u'/').toStdString();
        EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "DT_COMPENSACAO").toDate(), compensacao);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE DT_DEBITO = ?", {compensacao}).toInt(), 2);
        // A fresh window for the next case; the QPointer is then null for TearDown.
        delete janela.data();
    }
}

// Cancelling a cheque that another user cleared after it was read, or whose
// second payable the database refuses to detach, changes nothing and names
// the row: the payables stay attached and the cheque keeps its value.
TEST_F(Cheques, ACancellationOverAChangedChequeOrARefusedPayableChangesNothing)
{
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec("CREATE EXCEPTION E_RECUSA 'recusado'"));
    ASSERT_TRUE(c.exec("CREATE TABLE RECUSA (ALVO VARCHAR(10))"));
    // Refuses payable 2 being detached (ID_CHEQUE set to null) while RECUSA has any row.
    ASSERT_TRUE(c.exec("CREATE TRIGGER TR_RECUSA FOR ORV_PAGAMENTOS BEFORE UPDATE AS BEGIN "
                       "IF (NEW.ID_PAGAMENTO = 2 AND NEW.ID_CHEQUE IS NULL "
                       "AND EXISTS (SELECT 1 FROM RECUSA)) THEN EXCEPTION E_RECUSA; END"));
    pagamento(1, 100, HojeCheques);
    pagamento(2, 50, HojeCheques);
    TmovCheques &w = abrir();
    w.btnNovo->click();
    prender(w, {1, 2});
    // A confirmed cheque of 150 with both payables attached as 'B'.
    ASSERT_TRUE(w.Confirmar());
    const int id = orvanel->tblCheques.fieldByName("ID_CHEQUE").asInteger();
    // Checks shared by both attempts: not cancelled, value 150, both payables still attached, and
    // no transaction left open on the window's connection.
    const auto naoMudou = [&] {
        EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "TP_SITUACAO").toString() != QStringLiteral("X"), true);
        EXPECT_DOUBLE_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "VL_CHEQUE").toDouble(), 150);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_CHEQUE = ? AND TP_SITUACAO = 'B'", {id}).toInt(), 2);
        EXPECT_FALSE(dtmOrvanel->conexao().inTransaction());
    };

    ASSERT_TRUE(c.exec("INSERT INTO RECUSA VALUES ('PAGAMENTO')"));
    respostas.clear();
    // Yes to the cheque and to each payable, so cancelling gets past its questions to the writes
    // and meets the refusal.
    respostas.answerYes().answerYes().answerYes();
    EXPECT_FALSE(w.CancelarCheque());
    ASSERT_FALSE(respostas.texts().isEmpty());
    EXPECT_EQ(respostas.texts().last(),
              QStringLiteral("O CHEQUE não foi cancelado: o pagamento NF-2 foi recusado pelo banco de dados. Nada foi alterado."));
    naoMudou();
    // the refusal ended the program: it is started again on the same database
    ASSERT_TRUE(recomecarAposParada({&db.connection(), &dtmOrvanel->conexao()}));
    ASSERT_TRUE(c.exec("DELETE FROM RECUSA"));

    // Another user clears the cheque at 11:00, after the window read it at 10:00.
    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    ASSERT_TRUE(outro->exec("UPDATE ORV_CHEQUES SET TP_SITUACAO = 'C', DT_COMPENSACAO = ?, DT_ATUALIZACAO = ? "
                            "WHERE ID_CHEQUE = ?",
                            {HojeCheques, QDateTime(HojeCheques, QTime(11, 0)), id}));
    respostas.clear();
    respostas.answerYes().answerYes().answerYes();
    EXPECT_FALSE(w.CancelarCheque());
    EXPECT_EQ(respostas.texts().last(),
              QStringLiteral("O CHEQUE não foi cancelado: o cheque 000121 foi alterado por outro usuário. Nada foi alterado."));
    naoMudou();
    // The other user's clearing is what stays on file.
    EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "TP_SITUACAO").toString(), QStringLiteral("C"));
}

// A new cheque typed with real keys (Tab between the boxes, the value and the
// clearing date typed, "Confirmar" pressed from the keyboard): only a value
// above zero with a clearing date on or after the issue is written, and only
// then is a number used up.
TEST_F(Cheques, ACheckIsWrittenOnlyByConfirmarWithAValueAboveZero)
{
    const QString Zero = QStringLiteral("Valor do Cheque: O valor do cheque deve ser maior que zero.");
    const struct {
        const char *valor, *compensacao;
        QStringList mensagens;
        // What the LIST query returns, "number value" per written cheque, or an empty string when
        // nothing may be written.
        const char *gravado;  // number and value written, "" none
    } casos[] = {
        {"-5", "", {QStringLiteral("Valor do Cheque: O valor do cheque deve ser maior que zero.")}, ""},
        {"0", "", {Zero}, ""},
        {"", "", {Zero}, ""},
        {"10,555", "", {QStringLiteral("Valor do Cheque: O valor tem mais de duas casas decimais.")}, ""},
        {"55,00", "01032024",
         {QStringLiteral("Data Compensação: A data de compensação (01/03/2024) é anterior à data de emissão (11/03/2024).")},
         ""},
        {"R$ 55,00", "11032024", {}, "000121 55.00"},
    };
    TmovCheques &w = abrir();
    // Keys, clicks and focus changes now go to the window as a user's would.
    Digitacao::ativar(&w);
    DataSet &c = orvanel->tblCheques;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.valor);
        Digitacao::pressionar(w.btnNovo);
        ASSERT_EQ(c.state(), DataSetState::Insert);
        // Key_unknown as the final key leaves the focus in the value box; the Tab below is what
        // leaves it.
        Digitacao::digitar(w.edtValor, QString::fromUtf8(k.valor), Qt::Key_unknown);
        // leaving the value by Tab: a box that cannot hold its text says so
        respostas.clear();
        QTest::keyClick(w.edtValor, Qt::Key_Tab);
        QStringList ditas = respostas.texts();
        if (*k.compensacao) Digitacao::digitar(w.edtDataCompensacao, QString::fromLatin1(k.compensacao));
        respostas.clear();
        Digitacao::pressionar(w.btnConfirmar);
        ditas += respostas.texts();
        // A message may come both on leaving the box and on Confirmar; each counts once.
        ditas.removeDuplicates();
        EXPECT_EQ(ditas, k.mensagens);
        const QString gravado = valor("SELECT LIST(CD_CHEQUE || ' ' || CAST(VL_CHEQUE AS NUMERIC(18, 2)), ',') "
                                      "FROM ORV_CHEQUES").toString();
        EXPECT_EQ(gravado, QString::fromLatin1(k.gravado));
        // Only the case that writes a cheque moves the account to 000121.
        EXPECT_EQ(numeroConta(), *k.gravado ? QStringLiteral("000121") : QStringLiteral("000120"));
        if (c.isEditing()) {
            // a value the box cannot take is told again as the focus leaves it for "Cancelar"
            if (w.edtValor->hasUnreadableText()) respostas.answerOk();
            respostas.answerYes();
            Digitacao::pressionar(w.btnCancelar);
        }
        EXPECT_FALSE(c.isEditing());
    }
}

// "Adicionar" in a new cheque writes it only to take the payables; giving the
// cheque up with "Cancelar" takes it away again: the payable is open as it
// was, no cheque is on file and the number goes back.
TEST_F(Cheques, CancellingANewChequeThatTookPayablesLeavesNothing)
{
    pagamento(1, 100, HojeCheques);
    TmovCheques &w = abrir();
    Digitacao::ativar(&w);
    DataSet &c = orvanel->tblCheques;
    Digitacao::pressionar(w.btnNovo);
    // The cheque is written to take the payable: number 000121 is used and the payable is 'B'
    // before any Confirmar.
    prender(w, {1});
    EXPECT_EQ(numeroConta(), QStringLiteral("000121"));
    EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "TP_SITUACAO").toString(), QStringLiteral("B"));
    respostas.answerYes();
    // Cancelar with Yes deletes the written cheque, gives 000121 back and reopens and detaches the
    // payable.
    Digitacao::pressionar(w.btnCancelar);
    EXPECT_FALSE(c.isEditing());
    EXPECT_EQ(contar(QStringLiteral("ORV_CHEQUES")), 0);
    EXPECT_EQ(numeroConta(), QStringLiteral("000120"));
    EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "TP_SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_TRUE(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "ID_CHEQUE").isNull());

    // confirmed, it stays
    Digitacao::pressionar(w.btnNovo);
    prender(w, {1});
    // The same steps ended by Confirmar keep the cheque, 000121 for 100.00, the payable's value.
    Digitacao::pressionar(w.btnConfirmar);
    EXPECT_FALSE(c.isEditing());
    EXPECT_EQ(valor("SELECT CD_CHEQUE || ' ' || CAST(VL_CHEQUE AS NUMERIC(18, 2)) FROM ORV_CHEQUES").toString(),
              QStringLiteral("000121 100.00"));
}
// A cheque whose value is not above zero is refused on both ways of printing,
// before anything happens: the serial printer's port is never opened and no
// command is sent, the form is neither previewed nor marked issued.
TEST_F(Cheques, AChequeOfNoValueOrANegativeOneIsNeitherSentNorMarked)
{
    struct Registro {
        // Port activations and cheques sent by the fake printer, counted across all cases.
        int ativacoes = 0, cheques = 0;
    } registro;
    struct Gravadora : ImpressoraCheque {
        explicit Gravadora(Registro &r) : r(r) {}
        QString Modelo() const override { return QStringLiteral("Chronos"); }
        bool Ativar(const QString &, QString *) override { ++r.ativacoes; return ativa = true; }
        bool Ativa() const override { return ativa; }
        bool ChequePosicionado() override { return true; }
        bool ImprimirCheque(const DadosCheque &) override { ++r.cheques; return true; }
        void Desativar() override { ativa = false; }
        Registro &r;
        bool ativa = false;
    };
    // Every model letter gets a printer that records into registro instead of using a port.
    DefinirFabricaImpressoraCheque([&registro](QChar) { return std::make_unique<Gravadora>(registro); });
    const struct {
        const char *impressao;
        double valor;
        QString mensagem;
    } casos[] = {
        {"C", 0, QStringLiteral("Não é possível imprimir um cheque sem valor.")},
        {"C", -150.25, QStringLiteral("Não é possível imprimir um cheque de valor negativo.")},
        {"W", 0, QStringLiteral("Não é possível imprimir um cheque sem valor.")},
        {"W", -150.25, QStringLiteral("Não é possível imprimir um cheque de valor negativo.")},
    };
    chequeGravado(1, "000121");
    TmovCheques &w = abrir();
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.impressao) + " " + std::to_string(caso.valor));
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASBANCARIAS SET TP_IMPRESSAO_CHEQUES = ?",
                                         {QString::fromLatin1(caso.impressao)}));
        // The value is changed directly; both datasets are refreshed below so the window sees the
        // new print type and value.
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_CHEQUES SET VL_CHEQUE = ? WHERE ID_CHEQUE = 1", {caso.valor}));
        orvanel->tblContasBancarias.refreshRecord();
        orvanel->tblCheques.refresh();
        respostas.clear();
        // abertasDurante collects the modal windows opened during the click; none means no
        // preview. The same button serves both print types.
        EXPECT_TRUE(Modais::abertasDurante([&] { w.btnImprimir->click(); }).isEmpty());
        EXPECT_EQ(respostas.texts(), QStringList{caso.mensagem});
        // No activation: the value check comes before the port is opened, and the cheque is not
        // marked.
        EXPECT_EQ(registro.ativacoes, 0);
        EXPECT_EQ(registro.cheques, 0);
        EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", 1, "TP_SITUACAO").toString(), QStringLiteral("A"));
    }
}


// Attaching a payable writes the cheque's value with it, in one transaction:
// the database refusing the value attaches nothing; a payable another user
// changed after the picker read it is not attached either; attached, the
// cheque holds what it pays before any "Confirmar", and a confirmation that
// is refused leaves the two as they were.
// The picker names each payable's payee with its own row (no name for an
// account outside the suppliers' list); neither the cheque book nor the
// picker reads the suppliers until "Favorecido" is used, and a supplier typed
// there narrows the selection.  A name another user changed shows when the
// selection runs again.
TEST_F(Cheques, ThePickerNamesThePayeesAndReadsTheSuppliersWhenTheBoxIsUsed)
{
    Connection &c = db.connection();
    // Supplier Y is account 21; below, payable 2 is owed to it and payable 3 to bank ledger 10,
    // which is outside the suppliers' list.
    ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
                       "VALUES (21, 'FORNECEDOR Y', 'A', 'P', 'A')"));
    pagamento(1, 100, HojeCheques);
    pagamento(2, 200, HojeCheques);
    pagamento(3, 300, HojeCheques);
    ASSERT_TRUE(c.exec("UPDATE ORV_PAGAMENTOS SET ID_CONTA_CREDITO = 21 WHERE ID_PAGAMENTO = 2"));
    ASSERT_TRUE(c.exec("UPDATE ORV_PAGAMENTOS SET ID_CONTA_CREDITO = ? WHERE ID_PAGAMENTO = 3", {BancoCheques}));
    TmovCheques &w = abrir();
    w.btnNovo->click();
    // Novo leaves the supplier list unread.
    EXPECT_FALSE(orvanel->tblContasCredito.isActive());
    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    // Collects every row's payee name; sorting makes the comparison independent of row order.
    const auto favorecidos = [](DataSet &q) {
        QStringList nomes;
        for (q.first(); !q.eof(); q.next()) nomes << q.fieldByName("TX_FAVORECIDO").asString();
        nomes.sort(); // all due today
        return nomes;
    };
    naProximaModal<TmovChequesPagamentos>([&](TmovChequesPagamentos &s) {
        // Payable 3's empty name is the bank account, outside the suppliers' list, and the
        // suppliers are still unread.
        EXPECT_EQ(favorecidos(s.qryPagamentos), QStringList({"", "FORNECEDOR X", "FORNECEDOR Y"}));
        EXPECT_FALSE(orvanel->tblContasCredito.isActive());
        Digitacao::ativar(&s);
        // Typing in the box opens the suppliers and selects 21.
        Digitacao::digitar(s.cmbFavorecido->comboBox(), QStringLiteral("FORNECEDOR Y"));
        EXPECT_TRUE(orvanel->tblContasCredito.isActive());
        EXPECT_EQ(s.cmbFavorecido->value().toInt(), 21);
        // Renamed by another user after the box read it: the next selection lists only payable 2,
        // with the new name read with its row.
        ASSERT_TRUE(outro->exec("UPDATE ORV_PLANOCONTAS SET TX_TITULO = 'FORNECEDOR Y LTDA' WHERE ID_PLANOCONTA = 21"));
        Digitacao::pressionar(s.btnSelecionar);
        EXPECT_EQ(favorecidos(s.qryPagamentos), QStringList({"FORNECEDOR Y LTDA"}));
        s.reject();
    });
    w.AdicionarPagamentos();
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
}

TEST_F(Cheques, APayableIsAttachedTogetherWithTheChequesValue)
{
    Connection &c = db.connection();
    // made before the window prepares its statements, which keep the triggers they saw
    ASSERT_TRUE(criarRecusa(c, QStringLiteral("ORV_CHEQUES"), QStringLiteral("UPDATE"),
                            QStringLiteral("(EXISTS (SELECT 1 FROM RECUSA WHERE ALVO = 'VALOR') AND NEW.VL_CHEQUE = 250) "
                                           "OR (EXISTS (SELECT 1 FROM RECUSA WHERE ALVO = 'CHEQUE') "
                                           "AND NEW.TX_DESCRICAO = 'ALUGUEL')")));
    pagamento(1, 250, HojeCheques);
    pagamento(2, 80, HojeCheques);
    TmovCheques &w = abrir();
    w.btnNovo->click();
    DataSet &ch = orvanel->tblCheques;
    // A picker run in which Prender must fail for payable id; antes runs after the row is located
    // and before Prender.
    const auto tentar = [&](int id, const std::function<void()> &antes) {
        naProximaModal<TmovChequesPagamentos>([&, id](TmovChequesPagamentos &s) {
            s.edtVencimentoInicial->clear();
            s.edtVencimentoFinal->clear();
            EXPECT_TRUE(s.Selecionar());
            EXPECT_TRUE(s.qryPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), id));
            antes();
            EXPECT_FALSE(s.Prender());
            s.reject();
        });
        respostas.clear();
        w.AdicionarPagamentos();
    };
    const auto solto = [&](int id) {
        EXPECT_TRUE(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", id, "ID_CHEQUE").isNull()) << id;
        EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", id, "TP_SITUACAO").toString(), QStringLiteral("A")) << id;
    };

    // the database refuses the cheque's value
    ASSERT_TRUE(c.exec("INSERT INTO RECUSA VALUES ('VALOR')"));
    // Payable 1 of 250 would make the cheque's value 250, which is refused; the cheque was still
    // written and numbered before the picker opened.
    tentar(1, [] {});
    ASSERT_EQ(ch.fieldByName("CD_CHEQUE").asString(), QStringLiteral("000121"));
    const int id = ch.fieldByName("ID_CHEQUE").asInteger();
    ASSERT_FALSE(respostas.texts().isEmpty());
    EXPECT_EQ(respostas.texts().last(), QStringLiteral("O PAGAMENTO não foi preso ao cheque: o cheque 000121 foi recusado "
                                                       "pelo banco de dados. Nada foi alterado."));
    solto(1);
    // The cheque's value stays null or 0, never the refused 250.
    EXPECT_DOUBLE_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "COALESCE(VL_CHEQUE, 0)").toDouble(), 0);
    EXPECT_FALSE(dtmOrvanel->conexao().inTransaction());
    ASSERT_TRUE(recomecarAposParada({&db.connection(), &dtmOrvanel->conexao()}));
    ASSERT_TRUE(c.exec("DELETE FROM RECUSA"));

    // another user changes the payable after the picker read it
    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    // The change lands after the selection read payable 2 and before Prender.
    tentar(2, [&] {
        ASSERT_TRUE(outro->exec("UPDATE ORV_PAGAMENTOS SET VL_DOCUMENTO = 90, DT_ATUALIZACAO = ? WHERE ID_PAGAMENTO = 2",
                                {QDateTime(HojeCheques, QTime(11, 0))}));
    });
    EXPECT_TRUE(respostas.texts().last().startsWith(QStringLiteral("O PAGAMENTO não foi preso ao cheque: o pagamento NF-2 ")))
        << respostas.texts().join(u'|').toStdString();
    solto(2);

    // attached: the cheque holds what it pays at once
    prender(w, {1});
    EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "ID_CHEQUE").toInt(), id);
    EXPECT_DOUBLE_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "VL_CHEQUE").toDouble(), 250);
    ASSERT_TRUE(ch.isEditing());
    EXPECT_DOUBLE_EQ(ch.fieldByName("VL_CHEQUE").asFloat(), 250);

    // a refused confirmation changes nothing, and the two still agree
    ASSERT_TRUE(c.exec("INSERT INTO RECUSA VALUES ('CHEQUE')"));
    // ALUGUEL is refused only on this Confirmar; the value 250 written when attaching stays, as
    // does the attachment.
    ch.fieldByName("TX_DESCRICAO").setAsString(QStringLiteral("ALUGUEL"));
    respostas.clear();
    EXPECT_FALSE(w.Confirmar());
    EXPECT_EQ(respostas.texts().last(),
              QStringLiteral("O CHEQUE não foi confirmado: o cheque 000121 foi recusado pelo banco de dados. Nada foi alterado."));
    EXPECT_TRUE(col("ORV_CHEQUES", "ID_CHEQUE", id, "TX_DESCRICAO").isNull());
    EXPECT_DOUBLE_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "VL_CHEQUE").toDouble(), 250);
    EXPECT_EQ(col("ORV_PAGAMENTOS", "ID_PAGAMENTO", 1, "ID_CHEQUE").toInt(), id);
    ASSERT_TRUE(recomecarAposParada({&db.connection(), &dtmOrvanel->conexao()}));
    ASSERT_TRUE(c.exec("DELETE FROM RECUSA"));
    if (!ch.isEditing()) {
        ASSERT_TRUE(ch.edit());
    }
    // After the restart the same description goes through, and the value is still 250.
    ch.fieldByName("TX_DESCRICAO").setAsString(QStringLiteral("ALUGUEL"));
    EXPECT_TRUE(w.Confirmar()) << respostas.texts().join(u'/').toStdString();
    EXPECT_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "TX_DESCRICAO").toString(), QStringLiteral("ALUGUEL"));
    EXPECT_DOUBLE_EQ(col("ORV_CHEQUES", "ID_CHEQUE", id, "VL_CHEQUE").toDouble(), 250);
}
