// The record editor: refusals while an edit is pending, the cancel and
// delete questions, the last change and the identification panel, closing.
#include "FormasBase.h"
#include "db/DataSet.h"
#include "mstCadastro.h"
#include "ui/DBEdit.h"
#include "ui/DBNavigator.h"
#include "ui/IncrementalSearch.h"

#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// This refusal text is expected whenever an action needs the pending edit to be confirmed or
// cancelled first.
const QString Pendente = QStringLiteral("Existem alterações pendentes, clique em CONFIRMAR ou CANCELAR.");

class MstCadastro : public FormasBaseTeste {
protected:
    // Four clients get IDs 1 to 4, names in alphabetical order, user 7, and one day per client
    // from March 5. For example, i = 1 gives BRUNO, ID 2, dated 2024-03-06 09:30.
    void prepararBanco() override
    {
        Connection &c = db.connection();
        const char *nomes[] = {"ANA", "BRUNO", "CARLA", "DANIEL"};
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_USUARIO, DT_ATUALIZACAO) "
                               "VALUES (?, ?, 7, ?)",
                               {i + 1, QString::fromLatin1(nomes[i]), QDateTime(QDate(2024, 3, 5 + i), QTime(9, 30))}));
        // a returned cheque holds its client
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CLIENTES_CHEQUES (ID_CHEQUE, ID_CLIENTE) VALUES (1, 3)"));
        // The row is keyed by the form title that SetUp gives the window, and it feeds status
        // panel 4.
        ASSERT_TRUE(c.exec("INSERT INTO QLT_IDENTIFICACOES (ID_IDENTIFICACAO, TX_FORMULARIO, TX_IDENTIFICACAO) "
                           "VALUES (1, 'Cadastro de Clientes', 'FQ-012 REV. 3')"));
    }
    void SetUp() override
    {
        FormasBaseTeste::SetUp();
        if (HasFatalFailure()) return;
        // Ordering by name makes Next go from BRUNO to CARLA. Locating ID 2 makes BRUNO the
        // current row.
        clientes = std::make_unique<DataSet>(&principal());
        clientes->setSql("SELECT * FROM ORV_CLIENTES ORDER BY TX_NOME");
        clientes->setUpdateTable("ORV_CLIENTES");
        ASSERT_TRUE(clientes->open());
        ASSERT_TRUE(clientes->locate("ID_CLIENTE", 2));
        janela = new TmstCadastro(QStringLiteral("cadClientes"));
        janela->setWindowTitle(QStringLiteral("Cadastro de Clientes"));
        // The name editor sits on the first tab page. The second page is left to the form's own
        // search field.
        auto *layout = new QVBoxLayout(janela->TabSheet1);
        edtNome = new DBLineEdit(janela->TabSheet1);
        edtNome->setDataSource(clientes.get(), "TX_NOME");
        layout->addWidget(edtNome);
        // The data source is set before Ativar, so the panels are filled from BRUNO's row.
        janela->setDataSource(clientes.get());
        janela->show();
        janela->Ativar();
    }
    void TearDown() override
    {
        if (janela) {
            // Cancelling first keeps the close from being refused because of a pending edit, as
            // PaginasEFechamento shows.
            clientes->cancel();
            janela->close();
            // After close, liberar is what lets the QPointer become null, as PaginasEFechamento
            // checks.
            liberar();
        }
        // The dataset is released only after the window that uses it is gone.
        clientes.reset();
        FormasBaseTeste::TearDown();
    }
    // Types over the whole text of the name, as a user would.
    void digitarNome(const QString &texto)
    {
        edtNome->setFocus();
        edtNome->selectAll();
        // Backspace over the selection empties the field, so the typed text replaces the name
        // instead of being added to it.
        QTest::keyClick(edtNome, Qt::Key_Backspace);
        QTest::keyClicks(edtNome, texto);
    }
    QString nome() { return clientes->fieldByName("TX_NOME").asString(); }
    QString nomeNoBanco(int id)
    {
        return valor("SELECT TX_NOME FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {id}).toString();
    }

    std::unique_ptr<DataSet> clientes;
    QPointer<TmstCadastro> janela;
    DBLineEdit *edtNome = nullptr;
};

TEST_F(MstCadastro, ComEdicaoPendenteNaoMudaDeLinhaNemAcrescenta)
{
    clientes->edit();
    clientes->fieldByName("TX_NOME").setAsString("BRUNO ALTERADO");
    // Each of these buttons is refused while the edit is pending. Each refusal shows exactly one
    // OK-only confirmation and leaves the row, its state and the typed value as they were.
    for (NavButton b : {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last, NavButton::Insert,
                        NavButton::Refresh, NavButton::Delete}) {
        respostas.clear();
        EXPECT_FALSE(janela->navPrincipal->click(b));
        ASSERT_EQ(respostas.count(), 1);
        EXPECT_EQ(respostas.last().text, Pendente);
        EXPECT_EQ(respostas.last().kind, DialogKind::Confirmation);
        EXPECT_EQ(respostas.last().buttons, DialogButtons(DialogButton::Ok));
        EXPECT_EQ(clientes->state(), DataSetState::Edit);
        EXPECT_EQ(nome(), QStringLiteral("BRUNO ALTERADO"));
        EXPECT_EQ(clientes->fieldByName("ID_CLIENTE").asInteger(), 2);
    }
    EXPECT_EQ(nomeNoBanco(2), QStringLiteral("BRUNO")) << "nothing was posted";

    // Once the edit is cancelled, the same navigation works and shows no message.
    clientes->cancel();
    respostas.clear();
    EXPECT_TRUE(janela->navPrincipal->click(NavButton::Next));
    EXPECT_EQ(nome(), QStringLiteral("CARLA"));
    EXPECT_TRUE(respostas.texts().isEmpty());
}

TEST_F(MstCadastro, CancelarPergunta)
{
    ASSERT_TRUE(janela->navPrincipal->click(NavButton::Edit));
    digitarNome(QStringLiteral("OUTRO NOME"));
    ASSERT_EQ(nome(), QStringLiteral("OUTRO NOME"));

    // Answering No to the question keeps the edit and the typed text.
    respostas.answerNo();
    EXPECT_FALSE(janela->navPrincipal->click(NavButton::Cancel));
    EXPECT_EQ(respostas.texts(), QStringList{"Deseja cancelar as modificações?"});
    EXPECT_EQ(respostas.last().kind, DialogKind::Confirmation);
    EXPECT_EQ(clientes->state(), DataSetState::Edit);
    EXPECT_EQ(nome(), QStringLiteral("OUTRO NOME"));

    // Answering Yes restores BRUNO in both the dataset and the visible editor.
    respostas.answerYes();
    EXPECT_TRUE(janela->navPrincipal->click(NavButton::Cancel));
    EXPECT_EQ(clientes->state(), DataSetState::Browse);
    EXPECT_EQ(nome(), QStringLiteral("BRUNO"));
    EXPECT_EQ(edtNome->text(), QStringLiteral("BRUNO"));
}

TEST_F(MstCadastro, ConfirmarGrava)
{
    ASSERT_TRUE(janela->navPrincipal->click(NavButton::Edit));
    digitarNome(QStringLiteral("BRUNO SOUZA"));
    // The typed text reaches the database, so it must have reached the field before the post.
    EXPECT_TRUE(janela->navPrincipal->click(NavButton::Post));
    EXPECT_EQ(nomeNoBanco(2), QStringLiteral("BRUNO SOUZA"));
    EXPECT_NE(janela->focusWidget(), edtNome) << "the focus moved on before the post";
}

TEST_F(MstCadastro, ApagarRegistroComDependencias)
{
    // CARLA (ID 3) is held by the cheque row, so her delete fails.
    ASSERT_TRUE(clientes->locate("ID_CLIENTE", 3));
    respostas.answerYes();
    // Yes to the question leads to an integrity error, then a warning. The row stays, and the
    // program does not stop.
    EXPECT_FALSE(janela->navPrincipal->click(NavButton::Delete));
    EXPECT_EQ(respostas.texts(),
              (QStringList{"Deseja apagar este registro?",
                           "Houve uma violação de integridade no sistema. Não é possível realizar esta operação.",
                           "Este registro está sendo utilizado pelo sistema ou contém dependências e não pode ser apagado"}));
    EXPECT_EQ(respostas.last().kind, DialogKind::Warning);
    EXPECT_EQ(nomeNoBanco(3), QStringLiteral("CARLA"));
    EXPECT_EQ(nome(), QStringLiteral("CARLA"));
    EXPECT_EQ(paradas, 0);

    // without dependants: No keeps the row, Yes deletes it
    ASSERT_TRUE(clientes->locate("ID_CLIENTE", 4));
    respostas.clear();
    respostas.answerNo();
    // The return value is ignored; only the database is checked, and it still holds DANIEL after
    // No.
    janela->navPrincipal->click(NavButton::Delete);
    EXPECT_EQ(nomeNoBanco(4), QStringLiteral("DANIEL"));
    respostas.answerYes();
    janela->navPrincipal->click(NavButton::Delete);
    EXPECT_TRUE(nomeNoBanco(4).isEmpty());
    // Only the two questions appear; the delete without dependants raises no error.
    EXPECT_EQ(respostas.texts(), (QStringList{"Deseja apagar este registro?", "Deseja apagar este registro?"}));
}

TEST_F(MstCadastro, PaineisDaUltimaAlteracaoEDaIdentificacao)
{
    // Panel 1 joins user 7's name with BRUNO's DT_ATUALIZACAO, day 5 + 1.
    EXPECT_EQ(janela->stbStatus->panelText(1), QStringLiteral("JOAO CARLOS - 06/03/2024 09:30:00"))
        << "the first 12 characters of the name, trimmed";
    EXPECT_EQ(janela->stbStatus->panelText(4), QStringLiteral("FQ-012 REV. 3"));

    // A second window whose title has no identification row shows an empty panel 4.
    auto *outra = new TmstCadastro(QStringLiteral("cadOutro"));
    outra->setWindowTitle(QStringLiteral("Cadastro de Fornecedores"));
    outra->show();
    outra->Ativar();
    EXPECT_TRUE(outra->stbStatus->panelText(4).isEmpty());
    outra->close();
    // After closing the second window, FormularioAtual still holds its name.
    EXPECT_EQ(sistema->FormularioAtual, QStringLiteral("cadOutro"));
}

TEST_F(MstCadastro, PaginasEFechamento)
{
    EXPECT_EQ(janela->pcClientes->currentIndex(), 0);
    // Switching to the second page puts focus on the search field.
    janela->pcClientes->setCurrentIndex(1);
    EXPECT_EQ(janela->focusWidget(), janela->edtProcurar);
    // Searching "dan" lands on DANIEL, so the search ignores case.
    janela->edtProcurar->search(QStringLiteral("dan"));
    EXPECT_EQ(nome(), QStringLiteral("DANIEL"));

    // A filter and a pending edit together: the close is refused with the pending-edit text and
    // the window stays open.
    clientes->setFilterText("TX_NOME <> 'ANA'");
    clientes->setFiltered(true);
    clientes->edit();
    EXPECT_FALSE(janela->close());
    EXPECT_EQ(respostas.texts(), QStringList{Pendente});
    EXPECT_TRUE(janela->isVisible());

    clientes->cancel();
    EXPECT_TRUE(janela->close());
    liberar();
    EXPECT_TRUE(janela.isNull());
    // The close also removed the filter, so all four clients are back.
    EXPECT_FALSE(clientes->isFiltered()) << "closing removes the filter";
    EXPECT_EQ(clientes->recordCount(), 4);
}

}
