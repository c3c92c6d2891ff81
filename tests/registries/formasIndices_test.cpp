// The receipt-form details editor and the readjustment indices.
#include "CadastrosTeste.h"
#include "registries/cadFormasPagamento.h"
#include "registries/cadFormasRecebimento.h"
#include "registries/cadFormasRecebimentoEditar.h"
#include "registries/cadIndices.h"
#include "support/Digitacao.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <QToolButton>

namespace {

class FormasIndices : public CadastrosTeste {
protected:
    void prepararBanco() override
    {
        // the key counter stands past the rows the fixture writes, as the program keeps it
        for (const char *t :
             {"ORV_FORMASRECEBIMENTO", "ORV_FORMASRECEBIMENTO_TAXAS", "ORV_INDICES", "ORV_INDICES_PERCENTUAIS"})
            exec(QStringLiteral("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('%1', 50)").arg(t));
        exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_SITUACAO) "
             "VALUES (1, 'CARTAO', 'A')");
        exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, CD_CLASSIFICACAO, TX_TITULO, TP_SITUACAO) "
             "VALUES (4, '01', 'LOJA', 'A')");
    }
};

TEST_F(FormasIndices, DetalhesGravamAFormaEAsTaxasPorCentro)
{
    QPointer<TcadFormasRecebimento> j = new TcadFormasRecebimento;
    j->show();
    EXPECT_TRUE(orvanel->tblCentrosCusto.isActive());
    naProximaModal<TcadFormasRecebimentoEditar>([&](TcadFormasRecebimentoEditar &e) {
        e.edtTaxa->setValue(2.5);
        e.navTaxas->click(NavButton::Insert);
        orvanel->tblFormasRecebimentoTaxas["ID_CENTROCUSTO"].setAsInteger(4);
        orvanel->tblFormasRecebimentoTaxas["PR_TAXA_CREDITO"].setAsFloat(3.1);
        e.btnConfirmar->click();
        if (e.isVisible()) e.btnCancelar->click();
    });
    j->btnDetalhes->click();
    EXPECT_EQ(orvanel->tblFormasRecebimento.state(), DataSetState::Browse);
    EXPECT_DOUBLE_EQ(valor("SELECT PR_ADMINISTRACAO FROM ORV_FORMASRECEBIMENTO WHERE ID_FORMARECEBIMENTO = 1").toDouble(),
                     2.5);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_FORMASRECEBIMENTO_TAXAS WHERE ID_FORMARECEBIMENTO = 1 "
                    "AND ID_CENTROCUSTO = 4 AND ID_ITEM = 51")
                  .toInt(),
              1);
    j->close();
    EXPECT_FALSE(orvanel->tblCentrosCusto.isActive()) << "what the window opened is closed again";
}

TEST_F(FormasIndices, DetalhesCanceladosNaoGravam)
{
    QPointer<TcadFormasRecebimento> j = new TcadFormasRecebimento;
    j->show();
    naProximaModal<TcadFormasRecebimentoEditar>([&](TcadFormasRecebimentoEditar &e) {
        e.edtTaxa->setValue(9);
        e.btnCancelar->click();
    });
    j->btnDetalhes->click();
    EXPECT_EQ(orvanel->tblFormasRecebimento.state(), DataSetState::Browse);
    EXPECT_TRUE(valor("SELECT PR_ADMINISTRACAO FROM ORV_FORMASRECEBIMENTO").isNull());
    j->close();
}

// Typing in a grid register: the first key opens the cell editor with it,
// the rest go to the editor.
void digitarNaGrade(DBGrid *grade, const QString &texto)
{
    for (const QChar ch : texto) {
        QWidget *alvo = grade->cellEditor() ? grade->cellEditor() : static_cast<QWidget *>(grade);
        QTest::keyClicks(alvo, QString(ch));
    }
}

// The two grid registers of forms, typed as office staff do: "Adicionar"
// puts the focus in the new row's first cell, the letters typed go into
// it, "Confirmar" saves them even while the cell editor is still open, and
// a form without a description is refused.
TEST_F(FormasIndices, FormasNovasDigitadasNaGrade)
{
    const struct {
        const char *janela;
        const char *tabela;
        std::function<TmstLista *()> criar;
    } casos[] = {
        {"Formas de Pagamento", "ORV_FORMASPAGAMENTO", [] { return new TcadFormasPagamento; }},
        {"Formas de Recebimento", "ORV_FORMASRECEBIMENTO", [] { return new TcadFormasRecebimento; }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.janela);
        const QString contar = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.tabela));
        const int antes = valor(contar).toInt();
        QPointer<TmstLista> j = c.criar();
        j->show();
        DataSet &ds = *j->dtsDB();

        // a nameless form is refused; the row stays to be typed
        respostas.clear();
        j->btnNovo->click();
        ASSERT_EQ(ds.state(), DataSetState::Insert);
        EXPECT_EQ(j->focusWidget(), j->grdLista) << "the new row takes the focus";
        EXPECT_EQ(j->grdLista->currentIndex().row(), ds.recNo());
        EXPECT_EQ(j->grdLista->currentIndex().column(), 0) << "in its first cell";
        j->btnConfirmar->click();
        EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Informe a Descrição.")});
        EXPECT_EQ(ds.state(), DataSetState::Insert);
        EXPECT_EQ(valor(contar).toInt(), antes);

        // typed into the cell and confirmed with the editor still open
        digitarNaGrade(j->grdLista, QStringLiteral("BOLETO ITAU"));
        ASSERT_NE(j->grdLista->cellEditor(), nullptr);
        respostas.clear();
        j->btnConfirmar->click();
        EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
        EXPECT_EQ(ds.state(), DataSetState::Browse);
        EXPECT_EQ(valor(contar).toInt(), antes + 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TX_DESCRICAO = 'BOLETO ITAU' AND TP_SITUACAO = 'A'")
                            .arg(QLatin1String(c.tabela)))
                      .toInt(),
                  1);

        // blanks only are no name either
        respostas.clear();
        j->btnNovo->click();
        digitarNaGrade(j->grdLista, QStringLiteral("   "));
        j->btnConfirmar->click();
        EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Informe a Descrição.")});
        EXPECT_EQ(valor(contar).toInt(), antes + 1);
        j->grdLista->commitCellEditor();
        ds.cancel();
        j->close();
        delete j.data();
    }
}

// After "Detalhes" (pressed with Enter) the keys go to the list again: the
// next letters typed open the cell editor, not the button.
TEST_F(FormasIndices, DepoisDosDetalhesOFocoVoltaAGrade)
{
    QPointer<TcadFormasRecebimento> j = new TcadFormasRecebimento;
    j->show();
    int abertos = 0;
    naProximaModal<TcadFormasRecebimentoEditar>([&](TcadFormasRecebimentoEditar &e) {
        ++abertos;
        e.btnCancelar->click();
    });
    j->btnDetalhes->setFocus();
    QTest::keyClick(j->btnDetalhes, Qt::Key_Return);
    EXPECT_EQ(abertos, 1) << "Enter pressed Detalhes";
    EXPECT_EQ(j->focusWidget(), j->grdLista);
    QTest::keyClick(j->grdLista, Qt::Key_Space);
    EXPECT_EQ(abertos, 1) << "a space no longer presses Detalhes";
    j->grdLista->commitCellEditor();
    if (orvanel->tblFormasRecebimento.isEditing()) orvanel->tblFormasRecebimento.cancel();
    j->close();
}

TEST_F(FormasIndices, IndiceNovoComSeuPercentual)
{
    QPointer<TcadIndices> j = new TcadIndices;
    j->show();
    EXPECT_EQ(j->windowTitle(), QString::fromUtf8("Índices de Reajuste"));
    j->btnNovo->click();
    ASSERT_EQ(orvanel->tblIndices.state(), DataSetState::Insert);
    j->edtDescricao->setValue("IGPM");
    j->navPercentuais->click(NavButton::Insert);
    DataSet &perc = orvanel->tblIndicesPercentuais;
    ASSERT_EQ(perc.state(), DataSetState::Insert);
    perc["DT_REFERENCIA"].setAsDate(QDate(2024, 1, 1));
    perc["PR_INDICE"].setAsFloat(4.5);
    ASSERT_TRUE(perc.post());
    j->btnConfirmar->click();
    EXPECT_EQ(orvanel->tblIndices.state(), DataSetState::Browse);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_INDICES WHERE ID_INDICE = 51 AND TX_DESCRICAO = 'IGPM' "
                    "AND TP_SITUACAO = 'A'")
                  .toInt(),
              1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_INDICES_PERCENTUAIS WHERE ID_INDICE = 51 AND PR_INDICE = 4.5").toInt(), 1);
    j->close();
}

using Digitacao::digitarCelula;

// A card fee typed in the fee grid is read as the "Taxa (%)" box reads it:
// "R$" and blanks set aside, four places at most, never below zero.  What
// the cell refuses is told naming the column, the editor keeps it, and the
// row is not saved without it.
TEST_F(FormasIndices, TaxaDigitadaNaGradeELidaComoNaCaixa)
{
    const struct {
        const char *digitado, *mensagem;
        double gravado;
    } casos[] = {
        {"2,123456", "Crédito: O valor tem mais de quatro casas decimais.", 0},
        {"-5", "Crédito: O valor não pode ser negativo.", 0},
        {"R$ x", "Crédito: 'R$ x' não é um valor válido.", 0},
        {"R$ 3", nullptr, 3},
        {"2,1235", nullptr, 2.1235},
        {"1.5", nullptr, 1.5},
    };
    QPointer<TcadFormasRecebimento> j = new TcadFormasRecebimento;
    j->show();
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        exec("DELETE FROM ORV_FORMASRECEBIMENTO_TAXAS");
        QStringList aoDigitar, aoConfirmar;
        bool editorAberto = false, confirmou = false;
        QString textoNoEditor;
        naProximaModal<TcadFormasRecebimentoEditar>([&](TcadFormasRecebimentoEditar &e) {
            DataSet &taxas = orvanel->tblFormasRecebimentoTaxas;
            e.navTaxas->click(NavButton::Insert);
            taxas["ID_CENTROCUSTO"].setAsInteger(4);
            e.grdTaxas->setFocus();
            e.grdTaxas->setCurrentIndex(e.grdTaxas->model()->index(taxas.recNo(), 1));
            respostas.clear();
            digitarCelula(e.grdTaxas, QString::fromUtf8(k.digitado));
            aoDigitar = respostas.texts();
            if (auto *ed = qobject_cast<QLineEdit *>(e.grdTaxas->cellEditor())) {
                editorAberto = true;
                textoNoEditor = ed->text();
            }
            respostas.clear();
            e.btnConfirmar->click();
            aoConfirmar = respostas.texts();
            confirmou = !e.isVisible() || e.result() == QDialog::Accepted;
            if (e.isVisible()) e.btnCancelar->click();
        });
        j->btnDetalhes->click();
        const QVariant gravado = valor("SELECT PR_TAXA_CREDITO FROM ORV_FORMASRECEBIMENTO_TAXAS WHERE ID_FORMARECEBIMENTO = 1");
        if (k.mensagem) {
            const QStringList esperada{QString::fromUtf8(k.mensagem)};
            EXPECT_EQ(aoDigitar, esperada);
            EXPECT_TRUE(editorAberto);
            EXPECT_EQ(textoNoEditor, QString::fromUtf8(k.digitado)) << "the editor keeps what was typed";
            EXPECT_EQ(aoConfirmar, esperada) << "the row is not saved without it";
            EXPECT_FALSE(gravado.isValid() && !gravado.isNull()) << "nothing written";
        } else {
            EXPECT_TRUE(aoDigitar.isEmpty()) << aoDigitar.join(u'|').toStdString();
            EXPECT_TRUE(confirmou);
            EXPECT_DOUBLE_EQ(gravado.toDouble(), k.gravado);
        }
        if (orvanel->tblFormasRecebimento.isEditing()) orvanel->tblFormasRecebimento.cancel();
    }
    j->close();
}

// The index grid reads its dates and rates as the boxes do; a date not in
// the calendar or a rate that is no number never leaves the row without it.
TEST_F(FormasIndices, PercentualDigitadoNaGradeDoIndice)
{
    const struct {
        int coluna;
        const char *digitado, *mensagem;
    } casos[] = {
        {0, "31/02/2026", "Referência: '31/02/2026' não é uma data válida."},
        {0, "1/3/26", "Referência: '1/3/26' não é uma data válida."},
        {1, "meio", "Índice: 'meio' não é um valor válido."},
        {1, "4,12345", "Índice: O valor tem mais de quatro casas decimais."},
        {0, "1/3/2026", nullptr},
        {1, "4,5", nullptr},
    };
    QPointer<TcadIndices> j = new TcadIndices;
    j->show();
    j->btnNovo->click();
    ASSERT_EQ(orvanel->tblIndices.state(), DataSetState::Insert);
    j->edtDescricao->setValue("IGPM");
    j->navPercentuais->click(NavButton::Insert);
    DataSet &perc = orvanel->tblIndicesPercentuais;
    ASSERT_EQ(perc.state(), DataSetState::Insert);
    DBGrid *g = j->grdPercentuais;
    g->setFocus();
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        g->setCurrentIndex(g->model()->index(perc.recNo(), k.coluna));
        respostas.clear();
        digitarCelula(g, QString::fromUtf8(k.digitado));
        if (k.mensagem) {
            EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8(k.mensagem)});
            // a post now is refused as well, and goes back to the cell
            respostas.clear();
            EXPECT_FALSE(perc.post());
            EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8(k.mensagem)});
            EXPECT_EQ(perc.state(), DataSetState::Insert);
            ASSERT_NE(g->cellEditor(), nullptr);
            QTest::keyClick(g->cellEditor(), Qt::Key_Escape);
            QCoreApplication::processEvents();
        } else {
            EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
        }
    }
    ASSERT_TRUE(perc.post());
    j->btnConfirmar->click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_INDICES_PERCENTUAIS WHERE DT_REFERENCIA = '2026-03-01' AND PR_INDICE = 4.5")
                  .toInt(),
              1);
    j->close();
}

}
