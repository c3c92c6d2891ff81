// The code-table list: record count and last change, re-reading on
// activation, deleting with its own refusal text and the pending-edit refusal.
#include "FormasBase.h"
#include "db/DataSet.h"
#include "db/Plano.h"
#include "mstLista.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"

namespace {

// Fixture for the list window: the database gets 1234 payment forms, SetUp opens a dataset over
// them ordered by key and shows a TmstLista bound to it, and each test drives the list through
// that dataset while reading its status bar and the recorded message boxes.
class MstLista : public FormasBaseTeste {
protected:
    void prepararBanco() override
    {
        // The loop inserts keys 1 to 1234 with descriptions such as 'FORMA 12', which gives the
        // count the first test expects as "Registros: 1.234".
        ASSERT_TRUE(db.connection().exec(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
            "WHILE (I <= 1234) DO BEGIN "
            "INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO) VALUES (:I, 'FORMA ' || :I); "
            "I = I + 1; END END"));
        // Row 1 gets user 7 and a full date and time, and the first test expects a user's name
        // before them in the last-change panel; row 2 gets user 99, for which only the date is
        // expected.
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_FORMASPAGAMENTO SET ID_USUARIO = 7, DT_ATUALIZACAO = ? "
                                         "WHERE ID_FORMAPAGAMENTO = 1",
                                         {QDateTime(QDate(2024, 3, 5), QTime(8, 9, 7))}));
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_FORMASPAGAMENTO SET ID_USUARIO = 99, DT_ATUALIZACAO = ? "
                                         "WHERE ID_FORMAPAGAMENTO = 2",
                                         {QDateTime(QDate(2024, 3, 6), QTime(0, 0))}));
        // a supplier that pays with form 3
        ASSERT_TRUE(db.connection().exec("ALTER TABLE ORV_FORNECEDORES ADD CONSTRAINT FK_TESTE_FORMA "
                                         "FOREIGN KEY (ID_FORMAPAGAMENTO) REFERENCES ORV_FORMASPAGAMENTO"));
        // The foreign key added just above makes form 3 undeletable while this supplier points at
        // it, which is the refusal the delete test expects.
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME, ID_FORMAPAGAMENTO) VALUES (1, 'ACME', 3)"));
    }
    void SetUp() override
    {
        FormasBaseTeste::SetUp();
        // ASSERT in the base SetUp only leaves that function, so a fatal failure there is checked
        // here before principal() or the database is used.
        if (HasFatalFailure()) return;
        formas = std::make_unique<DataSet>(&principal());
        formas->setSql("SELECT * FROM ORV_FORMASPAGAMENTO ORDER BY ID_FORMAPAGAMENTO");
        formas->setUpdateTable("ORV_FORMASPAGAMENTO");
        ASSERT_TRUE(formas->open());
        // The name given is the window's name; the first test expects it as the system's current
        // form.
        lista = new TmstLista(QStringLiteral("lstFormasPagamento"));
        lista->setDataSource(formas.get());
        lista->show();
    }
    void TearDown() override
    {
        // The list is closed only while it still exists; the pending change is cancelled first
        // because closing with a row in edit is refused, and the pending-edit test shows the
        // window freed only after liberar().
        if (lista) {
            formas->cancel();
            lista->close();
            liberar();
        }
        // The dataset goes only after the window bound to it has been closed.
        formas.reset();
        FormasBaseTeste::TearDown();
    }
    // Counts in the database itself, so a delete is judged by what was written and not by what the
    // dataset shows.
    int formasNoBanco() { return valor("SELECT COUNT(*) FROM ORV_FORMASPAGAMENTO").toInt(); }

    std::unique_ptr<DataSet> formas;
    // A QPointer because the window frees itself after closing; it then reads null and TearDown
    // skips the close.
    QPointer<TmstLista> lista;
};

TEST_F(MstLista, ContaOsRegistrosEMostraAUltimaAlteracao)
{
    EXPECT_EQ(sistema->FormularioAtual, QStringLiteral("lstFormasPagamento"));
    // The count is shown with a thousands dot: 1234 becomes 1.234.
    EXPECT_EQ(lista->stbStatus->panelText(0), QStringLiteral("Registros: 1.234"));
    EXPECT_EQ(lista->stbStatus->panelText(2), QStringLiteral("JOAO CARLOS SANTOS - 05/03/2024 08:09:07"));
    // Rows are ordered by key, so next() moves from form 1 to form 2 and the last-change panel
    // follows the current row.
    formas->next();
    EXPECT_EQ(lista->stbStatus->panelText(2), QStringLiteral("06/03/2024")) << "user 99 is not in SIS_USUARIOS";

    formas->append();
    formas->fieldByName("ID_FORMAPAGAMENTO").setAsInteger(5000);
    ASSERT_TRUE(formas->post());
    // The count follows a posted insert without the window being activated again.
    EXPECT_EQ(lista->stbStatus->panelText(0), QStringLiteral("Registros: 1.235"));
}

TEST_F(MstLista, FecharComLinhaEmEdicaoERecusado)
{
    formas->edit();
    formas->fieldByName("TX_DESCRICAO").setAsString("MUDOU");
    // Closing with a typed change not yet posted is refused with the message below; the window
    // stays up and the row stays in edit, so nothing typed is lost.
    EXPECT_FALSE(lista->close());
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(respostas.texts(), QStringList{"Existem alterações pendendes, clique em CONFIRMAR ou CANCELAR"});
    EXPECT_EQ(formas->state(), DataSetState::Edit);

    formas->cancel();
    // Cleared so the empty check below covers only the second close.
    respostas.clear();
    EXPECT_TRUE(lista->close());
    EXPECT_TRUE(respostas.texts().isEmpty());
    liberar();
    EXPECT_TRUE(lista.isNull()) << "the list frees itself when it closes";
}

TEST_F(MstLista, ApagarPerguntaEAvisaQuandoORegistroEstaEmUso)
{
    formas->locate("ID_FORMAPAGAMENTO", 4);
    respostas.answerNo();
    // Answering no to the confirmation keeps the row: the click reports false and the database
    // still holds all 1234.
    EXPECT_FALSE(lista->navPrincipal->click(NavButton::Delete));
    EXPECT_EQ(formasNoBanco(), 1234);

    respostas.answerYes();
    lista->navPrincipal->click(NavButton::Delete);
    EXPECT_EQ(formasNoBanco(), 1233);
    EXPECT_EQ(lista->stbStatus->panelText(0), QStringLiteral("Registros: 1.233"));

    formas->locate("ID_FORMAPAGAMENTO", 3);
    // Drops the earlier deletes' messages so the list below holds only this attempt: the question,
    // the general integrity text and then the list's own refusal, after which the row stays and
    // the cursor is still on form 3.
    respostas.clear();
    respostas.answerYes();
    lista->navPrincipal->click(NavButton::Delete);
    EXPECT_EQ(respostas.texts(),
              (QStringList{"Deseja apagar este registro?",
                           "Houve uma violação de integridade no sistema. Não é possível realizar esta operação.",
                           "Este registro está sendo utilizado pelo sistema e não pode ser apagado"}));
    EXPECT_EQ(formasNoBanco(), 1233);
    EXPECT_EQ(formas->fieldByName("ID_FORMAPAGAMENTO").asInteger(), 3);
    EXPECT_EQ(paradas, 0);
}

// The first activation is the window's opening: the list it was opened on
// was just read and is not read again.  Coming back to the window reads it
// again, which shows what another computer wrote meanwhile.
TEST_F(MstLista, AtivarReleOsDadosSemTocarNaLinhaEmEdicao)
{
    QStringList lidas;
    // Every statement sent through principal() is recorded until the observer is cleared two lines
    // down, so only what Ativar sends is looked at.
    Plano::observar(principal(), [&lidas](const QString &sql) { lidas << sql; });
    lista->Ativar();
    Plano::observar(principal(), {});
    EXPECT_FALSE(lidas.contains(formas->sql())) << lidas.join(u'\n').toStdString();
    EXPECT_EQ(lista->stbStatus->panelText(0), QStringLiteral("Registros: 1.234"));

    // The row goes in through db.connection() and not through the dataset, as another computer
    // would write it.
    ASSERT_TRUE(db.connection().exec(
        "INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO) VALUES (9000, 'DE OUTRO COMPUTADOR')"));
    // The cursor is moved off the first row so that staying on its row is checked somewhere other
    // than the start.
    formas->locate("ID_FORMAPAGAMENTO", 10);
    lista->Ativar();
    EXPECT_EQ(lista->stbStatus->panelText(0), QStringLiteral("Registros: 1.235"));
    EXPECT_EQ(formas->fieldByName("ID_FORMAPAGAMENTO").asInteger(), 10) << "the list stays on its row";

    ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_FORMASPAGAMENTO WHERE ID_FORMAPAGAMENTO = 9000"));
    formas->edit();
    formas->fieldByName("TX_DESCRICAO").setAsString("DIGITANDO");
    // With a row in edit, Ativar keeps the edit and its typed text, and the database still holds
    // the old description: activation neither reads over the edit nor posts it.
    lista->Ativar();
    EXPECT_EQ(formas->state(), DataSetState::Edit);
    EXPECT_EQ(formas->fieldByName("TX_DESCRICAO").asString(), QStringLiteral("DIGITANDO"));
    EXPECT_EQ(valor("SELECT TX_DESCRICAO FROM ORV_FORMASPAGAMENTO WHERE ID_FORMAPAGAMENTO = 10").toString(),
              QStringLiteral("FORMA 10"));
}

}
