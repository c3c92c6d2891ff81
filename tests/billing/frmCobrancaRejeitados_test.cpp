// The rejected-titles window: the list of open titles marked "03" loaded when
// the window shows, moving them all to a picked account through the title
// rules, taking one off the list, and the payer-data check window; both
// opened from the menu's window table.
#include "billing/frmCobrancaIntegridade.h"
#include "billing/frmCobrancaRejeitados.h"
#include "core/Janelas.h"
#include "registries/ContasTeste.h"
#include "support/Recomeco.h"
#include "support/VezDoOutro.h"
#include "ui/DBLookupCombo.h"
#include "ui/StatusBar.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include "ui/DBNavigator.h"
#include "support/Textos.h"

namespace {

// Fixture seeding chart rows 21, 61 and 62, bank accounts 1 and 2 tied to rows 61 and 62, and
// three titles crossing the two list conditions. Only 501 is both open ('A') and marked "03". 502
// is marked but in situation 'B', and 503 is open but unmarked. So every test starts with a
// one-title list unless it adds titles.
class JanelaRejeitados : public ContasTeste {
protected:
    void prepararBanco() override
    {
        ContasTeste::prepararBanco();
        Connection &c = db.connection();
        // Row 21 is the debit account that every title written by titulo points to.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (21, 'MARIA DA SILVA')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (61, 'BANCO ITAU')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (62, 'BANCO REAL')"));
        // Accounts 1 and 2 are both active ('A'). The grid and the move's question show their
        // TX_DESCRICAO, looked up through ID_PLANOCONTA 61 or 62.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, "
                           "CD_COBRANCA, TP_SITUACAO) VALUES (1, 'ITAU COBRANCA', 61, '341-109', 'A')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, "
                           "CD_COBRANCA, TP_SITUACAO) VALUES (2, 'REAL COBRANCA', 62, '356-20', 'A')"));
        titulo(c, 501, "A1", "A", "03");
        titulo(c, 502, "B2", "B", "03");
        titulo(c, 503, "C3", "A", "");
    }
    // Each title has debit row 21, credit row 61, the same due and occurrence dates and amount
    // 100. Its id also fills ID_LANCAMENTO. The document, situation and occurrence are the only
    // parts that vary between calls.
    static void titulo(Connection &c, int id, const char *credito, const char *situacao, const char *ocorrencia)
    {
        ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, "
                           "ID_CONTA_CREDITO, CD_CREDITO, DT_VENCIMENTO, VL_DOCUMENTO, ID_LANCAMENTO, TP_OCORRENCIA, "
                           "DT_OCORRENCIA) VALUES (?, 'R', ?, 21, 61, ?, '2024-05-01', 100, ?, ?, '2024-05-08')",
                           {id, U(situacao), U(credito), id, U(ocorrencia)}));
    }
    // The column name is spliced into the SQL text, so callers pass only fixed column names. Only
    // the id is bound. When the row is gone, the caller must accept an invalid or null result, as
    // the deletion case does.
    QVariant col(int id, const char *coluna)
    {
        return db.connection().scalar(
            QStringLiteral("SELECT %1 FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?").arg(U(coluna)), {id});
    }
    // Shows the window and lets its one-shot timer load the list.
    TfrmCobrancaRejeitados *mostrar()
    {
        auto *j = abrir<TfrmCobrancaRejeitados>();
        // The list is filled by the window's timer and not by the constructor, so the helper waits
        // up to 60 s for the dataset to open.
        EXPECT_TRUE(QTest::qWaitFor([j] { return j->tblRejeitados.isActive(); }, 60000));
        return j;
    }
    // The window listing A1 and D4, REAL picked and the move's question to be answered Yes.
    TfrmCobrancaRejeitados *trocarA1eD4ParaReal()
    {
        // Callers must have inserted title 504 (D4) beforehand. Otherwise the expected list of A1
        // and D4 fails.
        auto *j = mostrar();
        EXPECT_EQ(documentos(j), (QStringList{U("A1"), U("D4")}));
        // The lookup takes the chart row: 62 picks bank account 2. Clearing the answers first
        // makes the queued Yes the only one, and makes last() refer to the move's own dialogs.
        j->edtContaCorrente->setValue(62);
        respostas.clear();
        respostas.answerYes();
        return j;
    }
    QStringList documentos(TfrmCobrancaRejeitados *j)
    {
        QStringList r;
        // The walk leaves the grid cursor at eof. Tests that then read a field call first() again.
        for (j->tblRejeitados.first(); !j->tblRejeitados.eof(); j->tblRejeitados.next())
            r << j->tblRejeitados.fieldByName(QStringLiteral("CD_CREDITO")).asString();
        return r;
    }
};

TEST_F(JanelaRejeitados, ListsOnlyOpenTitlesMarked03AfterShowing)
{
    // The window is built directly, without abrir, to check that nothing is read before show.
    auto *j = new TfrmCobrancaRejeitados;
    EXPECT_EQ(j->windowTitle(), U("Títulos Rejeitados"));
    EXPECT_FALSE(j->tblRejeitados.isActive());   // nothing is read before the window shows
    j->show();
    j->Ativar();
    ASSERT_TRUE(QTest::qWaitFor([j] { return j->tblRejeitados.isActive(); }, 60000));
    // The timer has stopped after its single run, so the list is not reloaded again.
    EXPECT_FALSE(j->tmrInicio->isActive());
    EXPECT_EQ(documentos(j), QStringList{U("A1")});
    EXPECT_EQ(j->stbStatus->simpleText(), U("Títulos Rejeitados: 1"));
    j->tblRejeitados.first();
    // The credit column shows the bank account's description, found through chart row 61, and not
    // the chart title.
    EXPECT_EQ(j->tblRejeitados.fieldByName(QStringLiteral("TX_CONTA_CREDITO")).asString(), U("ITAU COBRANCA"));
}

TEST_F(JanelaRejeitados, TrocarNeedsAPickedAccountThenMovesEveryListedTitle)
{
    // Title 504 is inserted before the window shows, so the timer's load lists it beside 501.
    titulo(db.connection(), 504, "D4", "A", "03");
    auto *j = mostrar();
    ASSERT_EQ(documentos(j), (QStringList{U("A1"), U("D4")}));

    // no account picked: asked for one, nothing changes
    respostas.answerOk();
    // Button1Click returns false whenever nothing is moved. Here it is refused with a single OK
    // dialog before any confirmation is asked.
    EXPECT_FALSE(j->Button1Click());
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().text, U("Escolha a Conta de Crédito para a qual os títulos listados passarão."));
    EXPECT_EQ(col(501, "ID_CONTA_CREDITO").toInt(), 61);

    // picked, but the confirmation answered No: nothing changes
    j->edtContaCorrente->setValue(62);
    respostas.answerNo();
    // The question names the picked account's description. Answering No leaves 504 on row 61 as
    // well.
    EXPECT_FALSE(j->Button1Click());
    EXPECT_EQ(respostas.last().text, U("Os títulos listados passarão para a conta REAL COBRANCA. Confirma?"));
    EXPECT_EQ(col(504, "ID_CONTA_CREDITO").toInt(), 61);

    respostas.answerYes();
    EXPECT_TRUE(j->Button1Click());
    for (int id : {501, 504}) {
        EXPECT_EQ(col(id, "ID_CONTA_CREDITO").toInt(), 62) << id;
        // The move changes the credit account and the stamps, but keeps the occurrence, so the
        // titles stay on the list.
        EXPECT_EQ(col(id, "TP_OCORRENCIA").toString(), U("03")) << id;   // still rejected
        EXPECT_EQ(col(id, "ID_USUARIO").toInt(), 7) << id;               // stamped by the title rules
        EXPECT_FALSE(col(id, "DT_ATUALIZACAO").isNull()) << id;
        EXPECT_EQ(col(id, "TP_SITUACAO").toString(), U("A")) << id;
    }
    // titles not listed are left alone
    EXPECT_EQ(col(502, "ID_CONTA_CREDITO").toInt(), 61);
    // 502 is not open and 503 is not marked, so neither was listed, and both keep row 61.
    EXPECT_EQ(col(503, "ID_CONTA_CREDITO").toInt(), 61);
    // the grid shows the new account on every row
    for (j->tblRejeitados.first(); !j->tblRejeitados.eof(); j->tblRejeitados.next())
        EXPECT_EQ(j->tblRejeitados.fieldByName(QStringLiteral("TX_CONTA_CREDITO")).asString(), U("REAL COBRANCA"));
    // the shared titles dataset is given back as it was
    EXPECT_EQ(orvanel->tblRecebimentos.sql(), U("SELECT * FROM ORV_RECEBIMENTOS WHERE TP_RECEBIMENTO = 'R' ORDER BY DT_VENCIMENTO"));
}

// Another user acts while the move is being confirmed: a title received, taken
// off the list or deleted meanwhile is left as it is and named; the others
// are moved.
TEST_F(JanelaRejeitados, TrocarLeavesAndNamesTitlesNoLongerOpenAndRejected)
{
    // Each case is one change to title 501, committed by a second connection while the
    // confirmation is on screen, after the list was read and before the move.
    const struct {
        const char *caso, *outro;
    } casos[] = {
        {"received by another user",
         "UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'B', DT_RECEBIMENTO = '2024-05-09', VL_RECEBIMENTO = 100 "
         "WHERE ID_RECEBIMENTO = 501"},
        {"taken off the list by another user",
         "UPDATE ORV_RECEBIMENTOS SET TP_OCORRENCIA = '', DT_OCORRENCIA = NULL WHERE ID_RECEBIMENTO = 501"},
        {"deleted by another user", "DELETE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 501"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        Connection &c = db.connection();
        // Every case rebuilds its own titles. 503 is absent, and 502 ('B') is not listed, so the
        // list is A1 and D4.
        ASSERT_TRUE(c.exec("DELETE FROM ORV_RECEBIMENTOS"));
        titulo(c, 501, "A1", "A", "03");
        titulo(c, 502, "B2", "B", "03");
        titulo(c, 504, "D4", "A", "03");
        auto *j = trocarA1eD4ParaReal();
        std::unique_ptr<Connection> outro = db.openAnother();
        ASSERT_TRUE(outro && outro->isOpen());
        // The other user's statement runs when the move's confirmation appears. vezes() == 1 below
        // proves that it ran exactly once, inside that dialog.
        VezDoOutro vez(respostas, U("Os títulos listados passarão"), [&] { ASSERT_TRUE(outro->exec(QString::fromUtf8(k.outro))); });
        EXPECT_TRUE(j->Button1Click());
        EXPECT_EQ(vez.vezes(), 1);
        EXPECT_EQ(respostas.texts().last(),
                  U("Estes títulos não estão mais em aberto e rejeitados e ficaram como estavam: A1."));
        EXPECT_EQ(col(504, "ID_CONTA_CREDITO").toInt(), 62);
        const QVariant contaA1 = col(501, "ID_CONTA_CREDITO");
        // 501 is either gone (invalid or null) or still on row 61, never moved to 62.
        EXPECT_TRUE(!contaA1.isValid() || contaA1.isNull() || contaA1.toInt() == 61) << contaA1.toInt();
        EXPECT_EQ(col(502, "ID_CONTA_CREDITO").toInt(), 61);
        EXPECT_FALSE(dtmOrvanel->conexao().inTransaction());
        // The grid is reloaded after the move, so A1, which no longer qualifies, drops out and
        // only D4 remains.
        EXPECT_EQ(documentos(j), QStringList{U("D4")});
        // Each case opens a new window, so the old one is deleted before the next iteration.
        delete j;
    }
}

// The database refusing the second move half-way: nothing moves, the refusal
// is named; started again, the same action moves them all.
TEST_F(JanelaRejeitados, TrocarIsOneUnitWhenTheDatabaseRefusesATitle)
{
    Connection &c = db.connection();
    // The refusal is armed for updates of 504. As the later DELETE FROM RECUSA shows, it applies
    // only while RECUSA holds a row.
    ASSERT_TRUE(criarRecusa(c, U("ORV_RECEBIMENTOS"), U("UPDATE"), U("NEW.ID_RECEBIMENTO = 504")));
    ASSERT_TRUE(c.exec("INSERT INTO RECUSA VALUES ('D4')"));
    // The trigger fires on UPDATE only, so inserting 504 after it is created still works.
    titulo(c, 504, "D4", "A", "03");
    auto *j = trocarA1eD4ParaReal();
    // A1 is listed first, so its move runs before D4 is refused. A1 still on row 61 afterwards
    // shows that the whole move was undone, not only D4.
    EXPECT_FALSE(j->Button1Click());
    EXPECT_EQ(respostas.texts().last(),
              U("A conta de crédito não foi trocada: o título D4 foi recusado pelo banco de dados. Nada foi alterado."));
    for (int id : {501, 504}) EXPECT_EQ(col(id, "ID_CONTA_CREDITO").toInt(), 61) << id;
    EXPECT_FALSE(dtmOrvanel->conexao().inTransaction());

    // the refusal ended the program: it is started again on the same database
    ASSERT_TRUE(recomecarAposParada({&db.connection(), &dtmOrvanel->conexao()}));
    ASSERT_TRUE(c.exec("DELETE FROM RECUSA"));
    // Calling the timer slot reloads the list directly. A new Yes is queued because the earlier
    // one was used by the refused attempt, and the picked account stays 62.
    j->tmrInicioTimer();
    respostas.answerYes();
    EXPECT_TRUE(j->Button1Click());
    for (int id : {501, 504}) EXPECT_EQ(col(id, "ID_CONTA_CREDITO").toInt(), 62) << id;
}

TEST_F(JanelaRejeitados, TrocarWithAnEmptyListDoesNothingVisible)
{
    // Every title is remarked '02', so nothing qualifies and the list is empty.
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET TP_OCORRENCIA = '02'"));
    auto *j = mostrar();
    EXPECT_EQ(j->stbStatus->simpleText(), U("Títulos Rejeitados: 0"));
    j->edtContaCorrente->setValue(62);
    // With an empty list, the move returns false without any dialog, even with an account picked.
    EXPECT_FALSE(j->Button1Click());
    EXPECT_EQ(respostas.count(), 0);
}

TEST_F(JanelaRejeitados, DesmarcarAsksFirst)
{
    auto *j = mostrar();
    respostas.answerNo();
    // Button2Click acts on the grid's current row, which is A1 right after loading.
    EXPECT_FALSE(j->Button2Click());
    EXPECT_EQ(respostas.last().text, U("Tem certeza que deseja retirar esse título da lista de rejeitados?"));
    EXPECT_EQ(col(501, "TP_OCORRENCIA").toString(), U("03"));
    EXPECT_EQ(documentos(j), QStringList{U("A1")});

    respostas.answerYes();
    EXPECT_TRUE(j->Button2Click());
    // isEmpty() on the string accepts both an empty and a null occurrence.
    EXPECT_TRUE(col(501, "TP_OCORRENCIA").toString().isEmpty());
    EXPECT_TRUE(col(501, "DT_OCORRENCIA").isNull());
    EXPECT_EQ(col(501, "ID_USUARIO").toInt(), 7);
    EXPECT_TRUE(documentos(j).isEmpty());
    EXPECT_EQ(j->stbStatus->simpleText(), U("Títulos Rejeitados: 0"));
}

TEST_F(JanelaRejeitados, IntegrityWindowIsInertWithItsControls)
{
    auto *j = abrir<TfrmCobrancaIntegridade>();
    EXPECT_EQ(j->windowTitle(), U("Verificar Integridade dos Sacados"));
    // All eight checks start unticked, and pressing Button1 neither opens the client query nor
    // asks anything.
    for (QCheckBox *c : {j->chkCep, j->chkEndereco30, j->chkEndereco40, j->chkCpf, j->chkCnpj, j->chkBairro,
                         j->chkCidade, j->chkEstado})
        EXPECT_FALSE(c->isChecked());
    EXPECT_EQ(j->chkEndereco40->text(), U("Endereço > 40"));
    j->Button1->click();
    EXPECT_FALSE(j->qryClientes.isActive());
    // Post and Cancel stay disabled because the client dataset was never opened or edited.
    EXPECT_FALSE(j->navClientes->button(NavButton::Post)->isEnabled());
    EXPECT_FALSE(j->navClientes->button(NavButton::Cancel)->isEnabled());
    EXPECT_EQ(respostas.count(), 0);
}

TEST_F(JanelaRejeitados, TheMenuTableOpensBothWindows)
{
    // Clearing the registry first means that only the windows registered by RegistrarJanelas can
    // be created by class name.
    Janelas::Limpar();
    RegistrarJanelas();
    QDialog *r = Janelas::Criar(QStringLiteral("TfrmCobrancaRejeitados"), nullptr);
    // Criar returns a QDialog. The cast proves that the name maps to the right class, and each
    // window is deleted right after.
    EXPECT_NE(qobject_cast<TfrmCobrancaRejeitados *>(r), nullptr);
    delete r;
    QDialog *i = Janelas::Criar(QStringLiteral("TfrmCobrancaIntegridade"), nullptr);
    EXPECT_NE(qobject_cast<TfrmCobrancaIntegridade *>(i), nullptr);
    delete i;
}

}  // namespace
