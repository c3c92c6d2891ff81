// The code-table lists: the record count, the grid's choice lists, the two
// pages of the terms with their bounds, and the segment import.
#include "CadastrosTeste.h"
#include "Janelas.h"
#include "db/DataSetModel.h"
#include "registries/cadFinanciamentos.h"
#include "registries/cadFormasPagamento.h"
#include "support/Digitacao.h"
#include "registries/cadMensagens.h"
#include "registries/cadPrazosPagamento.h"
#include "registries/cadPrazosRecebimento.h"
#include "registries/cadSegmentos.h"
#include "ui/DBGrid.h"
#include "ui/StatusBar.h"
#include <QPointer>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Opens each code-table window through abrir<T>, closes the ones still open in TearDown, and seeds
// SIS_CODIGOS before each test.
class TabelasCodigos : public CadastrosTeste {
protected:
    void prepararBanco() override
    {
        // Seeds one SIS_CODIGOS row with ID_CODIGO 100 for each of these four tables.
        for (const char *t : {"ORV_PRAZOSPAGAMENTO", "ORV_PRAZOSRECEBIMENTO", "CRM_SEGMENTOS", "ORV_MENSAGENS"})
            exec(QStringLiteral("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('%1', 100)").arg(t));
    }
    template <class T>
    T *abrir()
    {
        // Each window is held through a QPointer. A window deleted on close leaves a null entry
        // instead of a dangling pointer.
        auto *j = new T;
        j->show();
        janelas << j;
        return j;
    }
    void TearDown() override
    {
        // Only the windows still alive are closed, and they are closed before the base teardown
        // runs.
        for (QPointer<QDialog> &j : janelas)
            if (j) j->close();
        CadastrosTeste::TearDown();
    }
    int contar(const QString &sql, const QVariantList &v = {}) { return valor(sql, v).toInt(); }

    QList<QPointer<QDialog>> janelas;
};

TEST_F(TabelasCodigos, BarraDeEstadoContaOsRegistros)
{
    // One statement inserts 1234 active payment forms. The status bar must then show the count
    // with a thousands dot: 'Registros: 1.234'.
    exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1234) DO BEGIN "
         "INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO, TP_SITUACAO) VALUES (:I, 'FORMA ' || :I, 'A'); "
         "I = I + 1; END END");
    auto *j = abrir<TcadFormasPagamento>();
    EXPECT_EQ(j->windowTitle(), "Formas de Pagamento");
    EXPECT_EQ(j->stbStatus->panelText(0), "Registros: 1.234");
    // Column 1 holds the situation. The stored 'A' reads as 'Ativo' through the grid's choice
    // list.
    const QModelIndex situacao = j->grdLista->model()->index(0, 1);
    EXPECT_EQ(situacao.data().toString(), "Ativo") << "the choice list shows the text of the value";
}

TEST_F(TabelasCodigos, MesDaMensagemEscolhidoNaGrade)
{
    exec("INSERT INTO ORV_MENSAGENS (ID_MENSAGEM, TX_MENSAGEM, TP_MES) VALUES (1, 'FELIZ ANIVERSARIO', 'AN')");
    auto *j = abrir<TcadMensagens>();
    QAbstractItemModel *m = j->grdLista->model();
    EXPECT_EQ(m->index(0, 1).data().toString(), QString::fromUtf8("Aniversário"));
    // setData only changes the row in the data set. The post on the next line is what sends 'TD'
    // to the table.
    ASSERT_TRUE(m->setData(m->index(0, 1), "TD"));
    ASSERT_TRUE(orvanel->tblMensagens.post());
    EXPECT_EQ(valor("SELECT TP_MES FROM ORV_MENSAGENS WHERE ID_MENSAGEM = 1").toString(), "TD");
}

// "Valor TAC" of a financing index typed "-5" into its cell: refused naming
// the column, the row kept in edit and nothing written.
TEST_F(TabelasCodigos, ValorTacNegativoRecusadoNaGrade)
{
    exec("INSERT INTO ORV_FINANCIAMENTOS (ID_FINANCIAMENTO, TX_DESCRICAO, PR_FINANCIAMENTO, VL_TAC, TP_SITUACAO) "
         "VALUES (1, 'CDC', 1.5, 30, 'A')");
    auto *j = abrir<TcadFinanciamentos>();
    DBGrid *g = j->grdLista;
    g->setFocus();
    // Column 2 is the 'Valor TAC' cell, and the typing goes into it.
    g->setCurrentIndex(g->model()->index(0, 2));
    respostas.clear();
    // One OK is queued to answer the refusal message.
    respostas.answerOk();
    Digitacao::digitarCelula(g, QStringLiteral("-5"));
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Valor TAC: O valor não pode ser negativo.")});
    // a post now (the row in edit or not) writes nothing
    if (orvanel->tblFinanciamentos.isEditing()) {
        EXPECT_FALSE(orvanel->tblFinanciamentos.post());
    }
    // Escape on the cell editor, then a cancel if the row is still editing, drops the edit. The
    // final read must see the stored 30.
    if (g->cellEditor()) QTest::keyClick(g->cellEditor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    if (orvanel->tblFinanciamentos.isEditing()) orvanel->tblFinanciamentos.cancel();
    EXPECT_DOUBLE_EQ(valor("SELECT VL_TAC FROM ORV_FINANCIAMENTOS WHERE ID_FINANCIAMENTO = 1").toDouble(), 30);
}

// fixo picks the fixed-terms page and recebimento picks the receivables window. campo is the
// column typed into, digitado the value typed, and gravado the value that must reach the table.
struct CasoPrazo {
    const char *nome;
    bool fixo;
    bool recebimento;
    const char *campo;
    int digitado;
    int gravado;
};

class Prazos : public TabelasCodigos, public ::testing::WithParamInterface<CasoPrazo> {};

TEST_P(Prazos, LimitesAoGravarPelaPaginaMostrada)
{
    const CasoPrazo &c = GetParam();
    // Both windows derive from TcadPrazos, so one body drives either of them.
    TcadPrazos *j = c.recebimento ? static_cast<TcadPrazos *>(abrir<TcadPrazosRecebimento>())
                                  : static_cast<TcadPrazos *>(abrir<TcadPrazosPagamento>());
    // The page is chosen before btnNovo, because the data set used is the one for the page shown.
    if (c.fixo) j->pgcPrazos->setCurrentWidget(j->tbsFixos);
    DataSet *ds = j->dtsDB();
    ASSERT_TRUE(ds);
    j->btnNovo->click();
    ASSERT_EQ(ds->state(), DataSetState::Insert);
    (*ds)["TX_DESCRICAO"].setAsString("PRAZO");
    (*ds)[c.campo].setAsInteger(c.digitado);
    j->btnConfirmar->click();
    // Browse after confirming means the post went through with the bound applied, instead of being
    // refused.
    ASSERT_EQ(ds->state(), DataSetState::Browse);
    const QString tabela = c.recebimento ? "ORV_PRAZOSRECEBIMENTO" : "ORV_PRAZOSPAGAMENTO";
    EXPECT_EQ(valor(QStringLiteral("SELECT %1 FROM %2").arg(c.campo, tabela)).toInt(), c.gravado);
    // TP_PRAZO records the page the row came from: 'F' for fixed, 'P' for the installments page.
    EXPECT_EQ(valor(QStringLiteral("SELECT TP_PRAZO FROM %1").arg(tabela)).toString(), c.fixo ? "F" : "P");
}

// The day is bounded to 1..31 on both windows (0 becomes 1, 40 becomes 31). Payment installments
// are bounded to 1..12. A receivable keeps 0 installments as typed.
INSTANTIATE_TEST_SUITE_P(
    Casos, Prazos,
    ::testing::Values(CasoPrazo{"DiaZeroViraUm", true, false, "NR_DIA", 0, 1},
                      CasoPrazo{"Dia40Vira31", true, true, "NR_DIA", 40, 31},
                      CasoPrazo{"QuinzeParcelasViramDoze", false, false, "NR_PARCELAS", 15, 12},
                      CasoPrazo{"ZeroParcelasDePagamentoViraUma", false, false, "NR_PARCELAS", 0, 1},
                      CasoPrazo{"ZeroParcelasDeRecebimentoFica", false, true, "NR_PARCELAS", 0, 0}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(TabelasCodigos, FecharOsPrazosReleOConjuntoDeTodos)
{
    // The set of all terms reads 0 while the window is open. Only after close does it hold the
    // fixed term just added.
    DataSet &todos = orvanel->tblPrazosPagamento;
    auto *j = abrir<TcadPrazosPagamento>();
    EXPECT_EQ(todos.recordCount(), 0);
    j->pgcPrazos->setCurrentWidget(j->tbsFixos);
    j->btnNovo->click();
    orvanel->tblPrazosPagamentoFixo["TX_DESCRICAO"].setAsString("DIA 10");
    orvanel->tblPrazosPagamentoFixo["NR_DIA"].setAsInteger(10);
    j->btnConfirmar->click();
    // After confirming on the fixed page, the grid is back on the installments data set.
    EXPECT_EQ(j->grdLista->dataSet(), &orvanel->tblPrazosPagamentoParc);
    j->close();
    EXPECT_EQ(todos.recordCount(), 1);
}

TEST_F(TabelasCodigos, ImportarSegmentosAcrescentaSoDescricoesNovas)
{
    exec("INSERT INTO CRM_SEGMENTOS (ID_SEGMENTO, TX_DESCRICAO) VALUES (1, 'COMÉRCIO')");
    // Lines are split by CRLF, and the header names the column. Besides the description already
    // stored, the file has a lower-case variant, a blank line and a repeated last line. Only the
    // variant and one copy of the repeat are added, so 1 + 2 = 3.
    gravar("segmentos.txt", "TX_DESCRICAO\r\nCOM\xC9RCIO\r\ncomercio\r\n\r\nIND\xDASTRIA\r\nIND\xDASTRIA\r\n");
    auto *j = abrir<TcadSegmentos>();
    respostas.answerFile(arquivo("segmentos.txt"));
    j->mnuImportarSegmentosClick();
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().file.title, "Importar Recebimentos");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CRM_SEGMENTOS"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CRM_SEGMENTOS WHERE TX_DESCRICAO = ?", {QString::fromUtf8("INDÚSTRIA")}), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CRM_SEGMENTOS WHERE TX_DESCRICAO = 'comercio'"), 1)
        << "only the exact description counts as present";

    respostas.answerFile(arquivo("segmentos.txt"));
    j->mnuImportarSegmentosClick();
    // Every description is now stored, so a second run of the same file adds no rows.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CRM_SEGMENTOS"), 3) << "a second import adds nothing";

    gravar("outro.txt", "DESCRICAO\r\nSERVICOS\r\n");
    respostas.answerFile(arquivo("outro.txt"));
    j->mnuImportarSegmentosClick();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CRM_SEGMENTOS"), 3) << "a header without TX_DESCRICAO imports nothing";
}

// A description longer than the segment's 60 characters is never cut: the
// import stops naming its line and field, and nothing of the file is added.
TEST_F(TabelasCodigos, ImportarSegmentosRecusaDescricaoMaiorQueOCampo)
{
    exec("INSERT INTO CRM_SEGMENTOS (ID_SEGMENTO, TX_DESCRICAO) VALUES (1, 'COMÉRCIO')");
    const QByteArray longa = QByteArray(61, 'S');
    gravar("segmentos.txt", "TX_DESCRICAO\r\nSERVICOS\r\n" + longa + "\r\nIND\xDASTRIA\r\n");
    auto *j = abrir<TcadSegmentos>();
    respostas.answerFile(arquivo("segmentos.txt"));
    j->mnuImportarSegmentosClick();
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_EQ(respostas.last().text,
              QStringLiteral("Linha 3: TX_DESCRICAO '%1' tem mais de 60 caracteres").arg(QString::fromLatin1(longa)));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CRM_SEGMENTOS"), 1);
}

TEST_F(TabelasCodigos, CadaJanelaDoMenuEstaNaTabela)
{
    // The registry is emptied first, so the classes found come only from RegistrarJanelas.
    Janelas::Limpar();
    RegistrarJanelas();
    for (const char *classe :
         {"TcadPlanoContas", "TcadCentrosCusto", "TcadFormasPagamento", "TcadTiposPagamento", "TcadPrazosPagamento",
          "TcadFormasRecebimento", "TcadTiposRecebimento", "TcadPrazosRecebimento", "TcadTiposDocumentos",
          "TcadMensagens", "TcadPerfisClientes", "TcadPerfisFornecedores", "TcadSegmentos", "TcadAtividades",
          "TcadFinanciamentos", "TcadAlineas", "TcadIndices"}) {
        EXPECT_TRUE(Janelas::Existe(QString::fromLatin1(classe))) << classe;
        // A missing class is already reported by the EXPECT above. It is skipped so that every
        // name is still checked.
        if (!Janelas::Existe(QString::fromLatin1(classe))) continue;
        QPointer<QDialog> j = Janelas::Criar(QString::fromLatin1(classe), nullptr);
        ASSERT_TRUE(j) << classe;
        j->show();
        j->close();
        // If close already deleted the window, the QPointer yields null and deleting null does
        // nothing.
        delete j.data();
    }
    // The registry is emptied again, so no window classes registered here remain afterwards.
    Janelas::Limpar();
}

}
