#include "VisualizarRelatorio.h"
#include "dtmSistema.h"
#include "db/DataSet.h"
#include "report/DataSetPipeline.h"
#include "report/ReportEngine.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

class PipelinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        Connection &c = db.connection();
        ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE T_CONTAS (ID_CONTA INTEGER NOT NULL PRIMARY KEY, TX_TITULO VARCHAR(30))")));
        ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE T_LANCAMENTOS (ID_LANCAMENTO INTEGER NOT NULL PRIMARY KEY, "
                                          "ID_CONTA INTEGER, TX_DESCRICAO VARCHAR(30), VL_LANCAMENTO DOUBLE PRECISION)")));
        const std::tuple<int, const char *> contas[] = {{1, "Caixa"}, {2, "Banco"}, {3, "Aplicação"}};
        for (const auto &[id, titulo] : contas)
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CONTAS VALUES (?, ?)"), {id, QString::fromUtf8(titulo)}));
        const std::tuple<int, int, const char *, double> lancamentos[] = {
            {1, 1, "Luz", 40.0}, {2, 2, "Tarifa", 12.5}, {3, 1, "Água", 10.0}, {4, 2, "Juros", 0.25}};
        for (const auto &[id, conta, descricao, valor] : lancamentos)
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_LANCAMENTOS VALUES (?, ?, ?, ?)"),
                               {id, conta, QString::fromUtf8(descricao), valor}));
    }
    TestDatabase db;
};

TEST_F(PipelinesTest, DataSetWalkedWithItsDetailFollowingTheMaster)
{
    Connection &c = db.connection();
    DataSet contas(&c);
    contas.setSql(QStringLiteral("SELECT * FROM T_CONTAS ORDER BY ID_CONTA"));
    contas.addCalculatedField(QStringLiteral("TX_ROTULO"), QMetaType(QMetaType::QString), 40);
    contas.onCalcFields = [](DataSet &d) { d[QStringLiteral("TX_ROTULO")].setAsString(QStringLiteral("Conta: ") + d[QStringLiteral("TX_TITULO")].asString()); };
    DataSet lancamentos(&c);
    lancamentos.setSql(QStringLiteral("SELECT * FROM T_LANCAMENTOS WHERE ID_CONTA = :ID_CONTA ORDER BY ID_LANCAMENTO"));
    lancamentos.setMasterSource(&contas, QStringList{QStringLiteral("ID_CONTA")});
    ASSERT_TRUE(contas.open());
    ASSERT_TRUE(lancamentos.open());

    DataSetPipeline pplContas(QStringLiteral("Contas"), &contas);
    DataSetPipeline pplLancamentos(QStringLiteral("Lancamentos"), &lancamentos);
    Report r(QStringLiteral("Lançamentos por Conta"));
    r.main.pipeline = QStringLiteral("Contas");
    Band &d = r.main.addBand(BandType::Detail, 6);
    d.addField(QStringLiteral("TX_ROTULO"), {0, 0, 80, 5});
    Section &sub = d.addSubReport(QStringLiteral("Lancamentos"), {5, 6, 150, 10});
    sub.addBand(BandType::Detail, 5).addField(QStringLiteral("TX_DESCRICAO"), {0, 0, 50, 5});
    sub.addBand(BandType::Summary, 5).addSum(QStringLiteral("VL_LANCAMENTO"), {60, 0, 30, 5}).setFormat(QStringLiteral("#,##0.00"));
    Band &s = r.main.addBand(BandType::Summary, 5);
    s.addCount({0, 0, 20, 5});

    ReportEngine e;
    e.addPipeline(&pplContas);
    e.addPipeline(&pplLancamentos);
    const GeneratedReport out = e.generate(r);
    EXPECT_TRUE(e.errors().isEmpty()) << e.errors().join('\n').toStdString();
    ASSERT_EQ(out.pageCount(), 1);
    // The account without entries prints no sub-report.
    EXPECT_EQ(out.pageTexts(0), (QStringList{"Conta: Caixa", "Luz", "Água", "50,00",
                                             "Conta: Banco", "Tarifa", "Juros", "12,75",
                                             "Conta: Aplicação", "3"}));
}

TEST_F(PipelinesTest, CurrentRowOfAnotherDataSetIsServedWithoutMovingIt)
{
    Connection &c = db.connection();
    DataSet contas(&c);
    contas.setSql(QStringLiteral("SELECT * FROM T_CONTAS ORDER BY ID_CONTA"));
    ASSERT_TRUE(contas.open());
    ASSERT_TRUE(contas.locate(QStringLiteral("ID_CONTA"), 2));
    DataSet lancamentos(&c);
    lancamentos.setSql(QStringLiteral("SELECT * FROM T_LANCAMENTOS ORDER BY ID_LANCAMENTO"));

    DataSetPipeline pplConta(QStringLiteral("Conta"), &contas, DataSetPipeline::Mode::CurrentRow);
    DataSetPipeline pplLancamentos(QStringLiteral("Lancamentos"), &lancamentos); // opened by the walk
    Report r(QStringLiteral("Extrato"));
    r.main.pipeline = QStringLiteral("Lancamentos");
    r.main.addBand(BandType::PageHeader, 6).addField(QStringLiteral("TX_TITULO"), {0, 0, 50, 5}, QStringLiteral("Conta"));
    r.main.addBand(BandType::Detail, 5).addExpression(QStringLiteral("TX_DESCRICAO + \"/\" + Conta.TX_TITULO"), {0, 0, 80, 5});
    ReportEngine e;
    e.addPipeline(&pplLancamentos);
    e.addPipeline(&pplConta);
    const GeneratedReport out = e.generate(r);
    EXPECT_EQ(out.pageTexts(0), (QStringList{"Banco", "Luz/Banco", "Tarifa/Banco", "Água/Banco", "Juros/Banco"}));
    EXPECT_EQ(contas.recNo(), 1);

    // Walked as a report of its own, the current-row pipeline is one record.
    Report um(QStringLiteral("Conta"));
    um.main.pipeline = QStringLiteral("Conta");
    um.main.addBand(BandType::Detail, 5).addField(QStringLiteral("TX_TITULO"), {0, 0, 50, 5});
    EXPECT_EQ(e.generate(um).pageTexts(0), QStringList{"Banco"});
    EXPECT_EQ(contas.recNo(), 1);
}

TEST_F(PipelinesTest, EmptyDataSetGivesTheNoDataPage)
{
    DataSet vazio(&db.connection());
    vazio.setSql(QStringLiteral("SELECT * FROM T_LANCAMENTOS WHERE ID_CONTA = 99"));
    DataSetPipeline ppl(QStringLiteral("Lancamentos"), &vazio);
    Report r(QStringLiteral("Vazio"));
    r.noDataText = QStringLiteral("Nenhum lançamento");
    r.main.pipeline = QStringLiteral("Lancamentos");
    r.main.addBand(BandType::Detail, 5).addField(QStringLiteral("TX_DESCRICAO"), {0, 0, 50, 5});
    ReportEngine e;
    e.addPipeline(&ppl);
    const GeneratedReport out = e.generate(r);
    ASSERT_EQ(out.pageCount(), 1);
    EXPECT_EQ(out.pageTexts(0), QStringList{"Nenhum lançamento"});
}

TEST_F(PipelinesTest, SystemAndCompanyPipelines)
{
    ASSERT_TRUE(db.connection().exec(QStringLiteral("INSERT INTO SIS_EMPRESA (ID_EMPRESA, TX_NOME) VALUES (1, ?)"),
                                     {QStringLiteral("Comércio Exemplo Ltda")}));
    PipelinesSistema sistema(db.connection());
    Report r(QStringLiteral("Cabeçalho"));
    Band &t = r.main.addBand(BandType::Title, 20);
    t.addField(QStringLiteral("CD_VERSAO"), {0, 0, 50, 5}, QStringLiteral("Sistema"));
    t.addField(QStringLiteral("TX_MODULO"), {0, 5, 50, 5}, QStringLiteral("Sistema"));
    t.addExpression(QStringLiteral("\"Sistema \" + Sistema.TX_SISTEMA"), {0, 10, 50, 5});
    t.addField(QStringLiteral("TX_NOME"), {0, 15, 80, 5}, QStringLiteral("Empresa"));
    ReportEngine e;
    for (DataPipeline *p : sistema.Lista()) e.addPipeline(p);
    EXPECT_EQ(e.generate(r).pageTexts(0),
              (QStringList{"2.80.251.4", "Orvanel", "Sistema Tovarine", "Comércio Exemplo Ltda"}));
    EXPECT_FALSE(PipelinesSistema::ValorSistema(QStringLiteral("TX_OUTRO")).isValid());
}
