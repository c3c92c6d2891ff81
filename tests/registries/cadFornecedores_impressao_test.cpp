// The printing of the supplier registry: the supplier list, the supplier's
// record with the history rows marked for printing, and the mailing labels
// (start position, by name and by contacts).
#include "FornecedoresTeste.h"
#include "registries/ImpressaoFornecedores.h"
#include "VisualizarRelatorio.h"
#include "report/DataPipeline.h"
#include "report/ReportEngine.h"
#include "report/ReportPages.h"

namespace {

// What the preview would have shown: the layout's name and paper and the text
// of the pages the engine makes from the window's pipelines.
struct Vista {
    QString nome;
    Orientation orientacao = Orientation::Portrait;
    QString texto;
};

} // namespace

class CadFornecedoresImpressaoTest : public FornecedoresTeste {
protected:
    void SetUp() override
    {
        FornecedoresTeste::SetUp();
        if (HasFatalFailure()) return;
        ImpressaoFornecedores::DefinirExibicao([this](Report &r, const QList<DataPipeline *> &pipelines, QWidget *) {
            Vista v;
            v.nome = r.name;
            v.orientacao = r.paper.orientation;
            PipelinesSistema sistema(modulos.orvanel->conexao());
            ReportEngine engine;
            for (DataPipeline *p : pipelines) engine.addPipeline(p);
            for (DataPipeline *p : sistema.Lista()) engine.addPipeline(p);
            v.texto = engine.generate(r).textForm();
            vistas << v;
        });
        inserir(1, QStringLiteral("ALFA PECAS"));
        inserir(2, QStringLiteral("BETA METAIS"));
        inserir(3, QStringLiteral("GAMA INATIVA"), QStringLiteral("I"));
        exec("UPDATE ORV_FORNECEDORES SET TX_CIDADE = 'CAMPINAS', TX_CONTATO = 'JOSE', TP_SELECIONADO = 'S' "
             "WHERE ID_FORNECEDOR = 1");
        exec("UPDATE ORV_FORNECEDORES SET TX_CIDADE = 'SANTOS', TP_SELECIONADO = 'S' WHERE ID_FORNECEDOR = 2");
        exec("INSERT INTO ORV_FORNECEDORES_CONTATOS (ID_CONTATO, ID_FORNECEDOR, TX_NOME, TP_IMPRESSAO) "
             "VALUES (11, 1, 'ANA', 'S')");
        exec("INSERT INTO ORV_FORNECEDORES_CONTATOS (ID_CONTATO, ID_FORNECEDOR, TX_NOME, TP_IMPRESSAO) "
             "VALUES (12, 1, 'BIA', 'N')");
        exec("INSERT INTO ORV_FORNECEDORES_CONTATOS (ID_CONTATO, ID_FORNECEDOR, TX_NOME, TP_IMPRESSAO) "
             "VALUES (13, 1, 'CAIO', 'S')");
    }
    void TearDown() override
    {
        ImpressaoFornecedores::DefinirExibicao({});
        FornecedoresTeste::TearDown();
    }
    // The TX_NOME and TX_CONTATO of each label.
    static QStringList rotulos(const QList<QVariantList> &etiquetas)
    {
        const int nome = ImpressaoFornecedores::CamposEtiqueta().indexOf(QStringLiteral("TX_NOME"));
        const int contato = ImpressaoFornecedores::CamposEtiqueta().indexOf(QStringLiteral("TX_CONTATO"));
        QStringList r;
        for (const QVariantList &e : etiquetas) r << e.value(nome).toString() + u'/' + e.value(contato).toString();
        return r;
    }
    QList<Vista> vistas;
};

TEST_F(CadFornecedoresImpressaoTest, TheListPrintsTheListedSuppliersInLandscape)
{
    abrirFornecedores();
    ASSERT_TRUE(fornecedores().locate(QStringLiteral("ID_FORNECEDOR"), 2));
    forn->RelaodeClientes1->trigger();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_EQ(vistas[0].nome, QStringLiteral("Relação de Fornecedores"));
    EXPECT_EQ(vistas[0].orientacao, Orientation::Landscape);
    EXPECT_TRUE(vistas[0].texto.contains(QStringLiteral("ALFA PECAS")));
    EXPECT_TRUE(vistas[0].texto.contains(QStringLiteral("CAMPINAS")));
    EXPECT_TRUE(vistas[0].texto.contains(QStringLiteral("BETA METAIS")));
    EXPECT_FALSE(vistas[0].texto.contains(QStringLiteral("GAMA INATIVA")));  // only the listed ones
    EXPECT_EQ(campoF("ID_FORNECEDOR").toInt(), 2);
}

TEST_F(CadFornecedoresImpressaoTest, TheRecordPrintsTheCurrentSupplierWithTheHistoryMarkedForPrinting)
{
    exec("INSERT INTO CRM_FORNECEDORES_HISTORICO (ID_HISTORICO, ID_FORNECEDOR, DT_HISTORICO, TX_CONTATO, "
         "TP_SELECIONADO) VALUES (1, 1, '2026-03-01', 'LIGOU MARCADO', 'S')");
    exec("INSERT INTO CRM_FORNECEDORES_HISTORICO (ID_HISTORICO, ID_FORNECEDOR, DT_HISTORICO, TX_CONTATO, "
         "TP_SELECIONADO) VALUES (2, 1, '2026-03-02', 'LIGOU SEM MARCA', 'N')");
    abrirFornecedores();
    ASSERT_TRUE(fornecedores().locate(QStringLiteral("ID_FORNECEDOR"), 1));
    forn->FichadoCliente1->trigger();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_EQ(vistas[0].nome, QStringLiteral("Formulário de Fornecedores"));
    const QString &t = vistas[0].texto;
    EXPECT_TRUE(t.contains(QStringLiteral("ALFA PECAS")));
    EXPECT_FALSE(t.contains(QStringLiteral("BETA METAIS")));
    EXPECT_TRUE(t.contains(QStringLiteral("ANA")));
    EXPECT_TRUE(t.contains(QStringLiteral("LIGOU MARCADO")));
    EXPECT_FALSE(t.contains(QStringLiteral("LIGOU SEM MARCA")));
    // the history list is whole again afterwards
    EXPECT_FALSE(modulos.mirelda->tblFornecedoresHistorico.isFiltered());
    EXPECT_EQ(modulos.mirelda->tblFornecedoresHistorico.recordCount(), 2);
}

TEST_F(CadFornecedoresImpressaoTest, LabelsStartAtThePositionAndFollowTheMarks)
{
    abrirFornecedores();
    struct Caso {
        bool contatos;
        int posicao;
        QStringList rotulos;
    };
    const Caso casos[] = {
        {false, 1, {QStringLiteral("ALFA PECAS/JOSE"), QStringLiteral("BETA METAIS/")}},
        {false, 3, {QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("ALFA PECAS/JOSE"),
                    QStringLiteral("BETA METAIS/")}},
        // contacts marked for printing only; a supplier without one gets no label
        {true, 1, {QStringLiteral("ALFA PECAS/ANA"), QStringLiteral("ALFA PECAS/CAIO")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.posicao);
        EXPECT_EQ(rotulos(ImpressaoFornecedores::MontarEtiquetas(c.contatos, c.posicao)), c.rotulos);
    }
    // unmarked suppliers get no label; the list keeps its filter
    exec("UPDATE ORV_FORNECEDORES SET TP_SELECIONADO = 'N' WHERE ID_FORNECEDOR = 2");
    fornecedores().refresh();
    EXPECT_EQ(rotulos(ImpressaoFornecedores::MontarEtiquetas(false, 1)), QStringList{QStringLiteral("ALFA PECAS/JOSE")});
    EXPECT_EQ(fornecedores().filterText(), QStringLiteral("TP_SITUACAO = 'A'"));
    EXPECT_EQ(nomes().size(), 2);

    // through the menu: the position prompt, then the sheet
    respostas.answerText(QStringLiteral("2"));
    forn->mnuImpEtiquetasContato->trigger();
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.requests().front().title, QStringLiteral("Impressão de Etiquetas"));
    EXPECT_EQ(respostas.requests().front().text, QStringLiteral("Posição de Impressão"));
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_EQ(vistas[0].nome, QStringLiteral("Etiquetas de Fornecedores"));
    EXPECT_TRUE(vistas[0].texto.contains(QStringLiteral("CAIO")));
    EXPECT_FALSE(vistas[0].texto.contains(QStringLiteral("BIA")));
}

TEST_F(CadFornecedoresImpressaoTest, APositionThatIsNotAWholeNumberPrintsNothing)
{
    abrirFornecedores();
    for (const QString &texto : {QStringLiteral("dois"), QStringLiteral("0"), QStringLiteral("1,5")}) {
        SCOPED_TRACE(texto.toStdString());
        respostas.clear();
        respostas.answerText(texto);
        forn->mnuImpEtiquetasNomeClick();
        EXPECT_EQ(respostas.count(), 2);
        EXPECT_EQ(respostas.last().kind, DialogKind::Error);
    }
    EXPECT_TRUE(vistas.isEmpty());
}
