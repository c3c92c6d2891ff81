// The income statement over a small chart where "3.1" and "3.10" sit side by
// side, with a cost split, a calculated account, an apportioning cost centre
// and cancelled titles; the figures are worked out by hand below.
#include "relDemonstrativoResultados.h"
#include "relPadrao.h"
#include "dtmSistema.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include "support/DatasRelatorios.h"

// the names of the report, for this file only
namespace DemonstrativoResultadosTeste {
using namespace DemonstrativoResultados;

namespace {

void preencher(Connection &c)
{
    const auto exec = [&c](const char *sql, const QVariantList &v = {}) {
        ASSERT_TRUE(c.exec(QString::fromUtf8(sql), v)) << sql;
    };
    exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_RECEITAS, CD_CONTA_DESPESAS) VALUES (1, '3', '4')");
    struct Conta { int id; const char *cls, *titulo, *grupo, *tipo, *aprop; QVariant calculo; double pr; };
    const QVariant nenhuma{QMetaType(QMetaType::Int)};
    const Conta contas[] = {
        {30, "3", "RECEITAS", "R", "S", "", nenhuma, 0},
        {31, "3.1", "Vendas", "R", "S", "", nenhuma, 0},
        {32, "3.1.01", "Vendas à Vista", "R", "A", "D", nenhuma, 0},
        {33, "3.10", "Serviços", "R", "A", "D", nenhuma, 0},
        {40, "4", "DESPESAS", "D", "S", "", nenhuma, 0},
        {41, "4.1", "Administrativas", "D", "S", "", nenhuma, 0},
        {42, "4.1.01", "Aluguel", "D", "A", "D", nenhuma, 0},
        {43, "4.1.02", "Comissões", "D", "A", "C", 42, 10},
        {44, "4.2", "Sem Movimento", "D", "A", "D", nenhuma, 0},
    };
    for (const Conta &k : contas)
        exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_GRUPO, TP_CONTA, TP_APROPRIACAO, "
             "ID_CONTA_CALCULO, PR_CALCULO, TP_SITUACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A')",
             {k.id, k.cls, QString::fromUtf8(k.titulo), k.grupo, k.tipo, k.aprop, k.calculo, k.pr});
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (1, 'Loja', 'A')");
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO, TP_APROPRIACAO, ID_CONTA_RATEIO) "
         "VALUES (2, ?, 'A', 'R', 32)", {QStringLiteral("Administração")});
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (3, ?, 'A')", {QStringLiteral("Fábrica")});

    struct Rec { int id, conta, centro; const char *sit; QDateTime venc; QVariant receb; double valor; };
    const Rec recs[] = {
        {1, 32, 1, "B", dia(5), dia(5), 600},
        {2, 32, 3, "B", dia(20), dia(20), 400},
        {3, 33, 1, "B", dia(31), dia(31, 3, 15), 250}, // the last day, in the afternoon
        {4, 33, 1, "X", dia(10), dia(10), 999},        // cancelled
        {5, 32, 1, "A", dia(25), SemData, 100},        // open: only "Previsto"
    };
    for (const Rec &r : recs)
        exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_RECEITA, ID_CENTROCUSTO, TP_SITUACAO, TP_RECEBIMENTO, "
             "DT_EMISSAO, DT_VENCIMENTO, DT_RECEBIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO) VALUES (?, ?, ?, ?, 'R', ?, ?, ?, ?, ?)",
             {r.id, r.conta, r.centro, r.sit, dia(1), r.venc, r.receb, r.valor,
              r.receb.isNull() ? QVariant() : QVariant(r.valor)});
    // a split of the second receivable to "Serviços"
    exec("INSERT INTO ORV_RECEBIMENTOS_CUSTOS (ID_CUSTO, ID_RECEBIMENTO, ID_CONTA_RECEITA, ID_CENTROCUSTO, VL_RECEBIMENTO) "
         "VALUES (1, 2, 33, 3, 50)");
    struct Pag { int id, conta, centro; const char *sit; QDateTime pago; double valor; };
    const Pag pags[] = {
        {1, 42, 1, "B", dia(6), 300},
        {2, 42, 2, "B", dia(15), 500}, // booked to the apportioning centre
        {3, 42, 2, "X", dia(16), 200}, // cancelled: neither counted nor apportioned
    };
    for (const Pag &p : pags)
        exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, TP_SITUACAO, TP_PAGAMENTO, "
             "DT_EMISSAO, DT_VENCIMENTO, DT_PAGAMENTO, VL_DOCUMENTO, VL_PAGAMENTO) VALUES (?, ?, ?, ?, 'R', ?, ?, ?, ?, ?)",
             {p.id, p.conta, p.centro, p.sit, dia(1), p.pago, p.pago, p.valor, p.valor});
}

// The work table's rows the connection sees (its own, the table being a
// global temporary one), and the tables the database has.
int linhasDeTrabalho(Connection &c)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_DEMRES")).toInt();
}
int tabelas(Connection &c)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS")).toInt();
}

class DemonstrativoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        preencher(db.connection());
    }
    Filtros marco(bool analitico = true)
    {
        Filtros f;
        f.inicio = QDate(2026, 3, 1);
        f.fim = QDate(2026, 3, 31);
        f.analitico = analitico;
        return f;
    }
    static double total(const Resultado &r, const char *titulo)
    {
        const Linha *l = r.linha(QString::fromUtf8(titulo));
        EXPECT_TRUE(l) << titulo;
        return l ? l->total.toDouble() : -1e9;
    }
    static QStringList titulos(const Resultado &r)
    {
        QStringList t;
        for (const Linha &l : r.linhas) t << l.titulo.trimmed();
        return t;
    }
    TestDatabase db;
};

} // namespace

TEST_F(DemonstrativoTest, TotalKeepsWholeSegmentsApart)
{
    const Resultado r = Calcular(db.connection(), marco());
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(db.connection().defaultHandler().errors.empty());
    // "Sem Movimento" has nothing and is left out; the result row closes the report
    EXPECT_EQ(titulos(r), (QStringList{"RECEITAS", "Vendas", QStringLiteral("Vendas à Vista"), QStringLiteral("Serviços"), "DESPESAS",
                                       "Administrativas", "Aluguel", QStringLiteral("Comissões"), "RESULTADO"}));
    EXPECT_EQ(total(r, "Vendas à Vista"), 1000);   // 600 + 400
    EXPECT_EQ(total(r, "Serviços"), 300);          // 250 on the last afternoon + the 50 split; the cancelled 999 is out
    EXPECT_EQ(total(r, "Vendas"), 1000);           // "3.1" does not take in "3.10"
    EXPECT_EQ(total(r, "RECEITAS"), 1300);
    EXPECT_EQ(total(r, "Aluguel"), 800);           // 300 + 500; the cancelled 200 is out
    EXPECT_EQ(total(r, "Comissões"), 80);          // 10 % of what was paid on "Aluguel"
    EXPECT_EQ(total(r, "Administrativas"), 880);
    EXPECT_EQ(total(r, "DESPESAS"), 880);
    const Linha *res = r.linha(IdResultado);
    ASSERT_TRUE(res);
    EXPECT_EQ(res, &r.linhas.last());
    EXPECT_EQ(res->titulo, QStringLiteral("RESULTADO"));
    EXPECT_EQ(res->grupo, QStringLiteral("T"));
    EXPECT_EQ(res->total.toDouble(), 420);
    EXPECT_NEAR(r.linha(32)->distribuicao.toDouble(), 1000.0 / 1300 * 100, 1e-6);
    EXPECT_NEAR(r.linha(42)->distribuicao.toDouble(), 800.0 / 880 * 100, 1e-6);
    EXPECT_FALSE(res->distribuicao.isValid());
}

TEST_F(DemonstrativoTest, SyntheticPreviewedAndOpenTitles)
{
    Filtros f = marco(false);
    Resultado r = Calcular(db.connection(), f);
    EXPECT_EQ(titulos(r), (QStringList{"RECEITAS", "Vendas", "DESPESAS", "Administrativas", "RESULTADO"}));
    f.analitico = true;
    f.tipo = Tipo::Previsto;
    r = Calcular(db.connection(), f);
    EXPECT_EQ(total(r, "Vendas à Vista"), 1100); // the open 100 due on the 25th
    EXPECT_EQ(r.linha(IdResultado)->total.toDouble(), 520);
    f.somenteComMovimento = false;
    r = Calcular(db.connection(), f);
    EXPECT_TRUE(r.linha(QStringLiteral("Sem Movimento")));
}

TEST_F(DemonstrativoTest, MonthlyColumnsAreWholeMonthsFromTheStart)
{
    // 15/01 to 15/03: three whole months, the last one not cut at the end date
    Filtros tres = marco();
    tres.inicio = QDate(2026, 1, 15);
    tres.fim = QDate(2026, 3, 15);
    tres.formato = Formato::Mensal;
    const Resultado meses = Calcular(db.connection(), tres);
    ASSERT_EQ(meses.colunas.size(), 3);
    const QDate inicios[] = {{2026, 1, 15}, {2026, 2, 15}, {2026, 3, 15}}, fins[] = {{2026, 2, 14}, {2026, 3, 14}, {2026, 4, 14}};
    const char *titulosColunas[] = {"JAN/26", "FEV/26", "MAR/26"};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(meses.colunas[c].inicio, inicios[c]);
        EXPECT_EQ(meses.colunas[c].fim, fins[c]);
        EXPECT_EQ(meses.colunas[c].titulo, QString::fromLatin1(titulosColunas[c]));
    }
    // the third column runs past the end date: the 400 of the 20th and the 250 of the 31st are in it
    EXPECT_EQ(meses.linha(32)->valores[2].toDouble(), 400);
    EXPECT_EQ(meses.linha(33)->valores[2].toDouble(), 300);

    Filtros f = marco();
    f.inicio = QDate(2026, 2, 15);
    f.formato = Formato::Mensal;
    const Resultado r = Calcular(db.connection(), f);
    ASSERT_EQ(r.colunas.size(), 2);
    EXPECT_EQ(r.colunas[0].titulo, QStringLiteral("FEV/26"));
    EXPECT_EQ(r.colunas[1].fim, QDate(2026, 4, 14));
    const auto cel = [&](int id, int c) { return r.linha(id)->valores[size_t(c)].toDouble(); };
    EXPECT_EQ(cel(32, 0), 600);  // 15/02 to 14/03
    EXPECT_EQ(cel(32, 1), 400);  // 15/03 to 14/04
    EXPECT_EQ(cel(33, 1), 300);
    EXPECT_EQ(cel(42, 0), 300);
    EXPECT_EQ(cel(42, 1), 500);
    EXPECT_EQ(cel(43, 1), 50);
    EXPECT_EQ(cel(IdResultado, 0), 270); // 600 - 330
    EXPECT_EQ(cel(IdResultado, 1), 150); // 700 - 550
    EXPECT_EQ(r.linha(IdResultado)->medio.toDouble(), 210);
}

TEST_F(DemonstrativoTest, OneCentreWithApportionmentOfEveryTitle)
{
    Filtros f = marco();
    f.centroCusto = 1;
    const Resultado r = Calcular(db.connection(), f);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(total(r, "Vendas à Vista"), 600);
    EXPECT_EQ(total(r, "Serviços"), 250); // a receivable's split goes by the title's centre
    // Loja has 600 of the 1000 of "Vendas à Vista": 60 % of what was booked
    // to Administração; the apportionment takes the cancelled 200 too, as it
    // applies none of the title filters: 300 + 60 % of 700.
    EXPECT_EQ(total(r, "Aluguel"), 720);
    EXPECT_EQ(total(r, "Comissões"), 30);
    EXPECT_EQ(r.linha(IdResultado)->total.toDouble(), 850 - 750);

    // a user limited to centres without any allowed sees nothing
    Filtros nenhum = marco();
    nenhum.centrosPermitidos = QList<int>();
    nenhum.somenteComMovimento = false;
    const Resultado vazio = Calcular(db.connection(), nenhum);
    for (const Linha &l : vazio.linhas) EXPECT_EQ(l.total, Currency()) << l.titulo.toStdString();
}

// A payable whose cost is split counts in its lines' expense accounts and
// centres, and in the result.
TEST_F(DemonstrativoTest, ASplitPayableCountsByItsLines)
{
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_SITUACAO, TP_PAGAMENTO, DT_EMISSAO, "
                                      "DT_VENCIMENTO, DT_PAGAMENTO, VL_DOCUMENTO, VL_PAGAMENTO) VALUES (9, 'B', 'R', ?, ?, ?, 500, 500)"),
                       {dia(1), dia(8), dia(8, 3, 10)}));
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, "
                                      "ID_CENTROCUSTO, VL_PAGAMENTO) VALUES (1, 9, 42, 1, 350)")));
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, "
                                      "ID_CENTROCUSTO, VL_PAGAMENTO) VALUES (2, 9, 44, 3, 150)")));
    const Resultado r = Calcular(db.connection(), marco());
    EXPECT_EQ(total(r, "Aluguel"), 1150);         // 800 + 350
    EXPECT_EQ(total(r, "Sem Movimento"), 150);
    EXPECT_EQ(total(r, "Comissões"), 115);        // 10 % of the 1150 paid on "Aluguel"
    EXPECT_EQ(total(r, "DESPESAS"), 1415);        // 1150 + 115 + 150
    EXPECT_EQ(r.linha(IdResultado)->total.toDouble(), 1300 - 1415);

    Filtros fabrica = marco();
    fabrica.centroCusto = 3;
    const Resultado f = Calcular(db.connection(), fabrica);
    EXPECT_EQ(total(f, "Sem Movimento"), 150);     // the line booked to the centre
    // of "Aluguel" only the apportionment: 40 % (400 of 1000) of the 700 of Administração
    EXPECT_EQ(total(f, "Aluguel"), 280);
}

TEST_F(DemonstrativoTest, TwoRunsAtOnceOnTwoConnectionsKeepApartAndLeaveNothing)
{
    std::unique_ptr<Connection> outra = db.openAnother();
    ASSERT_TRUE(outra && outra->isOpen());
    Filtros loja = marco();
    loja.centroCusto = 1;
    const int antes = tabelas(db.connection());
    const Resultado a = Montar(db.connection(), marco());
    const Resultado b = Montar(*outra, loja);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_GT(a.execucao, 0);
    EXPECT_GT(b.execucao, 0);
    // each attachment sees its own run only, and no table was made
    EXPECT_EQ(linhasDeTrabalho(db.connection()), a.linhas.size());
    EXPECT_EQ(linhasDeTrabalho(*outra), b.linhas.size());
    EXPECT_EQ(tabelas(db.connection()), antes);
    const auto resultado = [](Connection &c, int execucao) {
        return c.scalar(QStringLiteral("SELECT VL_TOTAL FROM ORV_DEMRES WHERE ID_EXECUCAO = ? AND ID_PLANOCONTA = ?"),
                        {execucao, IdResultado})
            .toDouble();
    };
    EXPECT_EQ(resultado(db.connection(), a.execucao), 420);
    EXPECT_EQ(resultado(*outra, b.execucao), 100); // the Loja run, with the apportionment
    // a second run of one attachment is a run of its own
    const Resultado a2 = Montar(db.connection(), loja);
    ASSERT_TRUE(a2.ok);
    EXPECT_NE(a2.execucao, a.execucao);
    EXPECT_EQ(resultado(db.connection(), a2.execucao), 100);
    EXPECT_EQ(resultado(db.connection(), a.execucao), 420);
    EXPECT_TRUE(ApagarExecucao(db.connection(), a.execucao));
    EXPECT_TRUE(ApagarExecucao(db.connection(), a2.execucao));
    EXPECT_TRUE(ApagarExecucao(*outra, b.execucao));
    EXPECT_EQ(linhasDeTrabalho(db.connection()), 0);
    EXPECT_EQ(linhasDeTrabalho(*outra), 0);
    EXPECT_TRUE(Calcular(*outra, marco()).ok);
    EXPECT_EQ(linhasDeTrabalho(*outra), 0);
    EXPECT_EQ(tabelas(db.connection()), antes);
    EXPECT_TRUE(db.connection().defaultHandler().errors.empty());
    EXPECT_TRUE(outra->defaultHandler().errors.empty());
}

TEST_F(DemonstrativoTest, WindowPreviewsTheWorkTableAndDropsIt)
{
    struct Janela : TrelDemonstrativoResultados {
        explicit Janela(Connection &c) : TrelDemonstrativoResultados(nullptr, &c), conexao(c) {}
        void Exibir(Report &layout, const QList<DataPipeline *> &) override
        {
            nome = layout.name;
            linhas = tblAnalise().recordCount();
            execucao = UltimaExecucao;
            trabalho = linhasDeTrabalho(conexao);
        }
        Connection &conexao;
        QString nome;
        int execucao = 0, trabalho = 0;
        int linhas = 0;
    } janela(db.connection());
    janela.edtDataInicial->setData(QDate(2026, 3, 1));
    janela.edtDataFinal->setData(QDate(2026, 3, 31));
    janela.rdbSemanal->setChecked(true);
    janela.cmbCentrosCusto->setCurrentIndex(janela.cmbCentrosCusto->findText(QStringLiteral("Loja")));
    janela.chkCentrosCusto->setChecked(false);
    janela.btnVisualizarClick();
    EXPECT_EQ(janela.nome, QStringLiteral("Relatório de Custos Semanal"));
    EXPECT_EQ(janela.linhas, 5); // synthetic: RECEITAS, Vendas, DESPESAS, Administrativas, RESULTADO
    EXPECT_GT(janela.execucao, 0);
    EXPECT_EQ(janela.trabalho, 5);
    EXPECT_EQ(janela.Titulo, QStringLiteral("Centro de Custo: Loja"));
    EXPECT_EQ(janela.Periodo, QStringLiteral("Período: 01/03/2026 a 31/03/2026"));
    EXPECT_EQ(janela.pplConfiguracao().value(QStringLiteral("TX_COLUNA_01")).toString(), QStringLiteral("01 a 08/03/26"));
    EXPECT_EQ(linhasDeTrabalho(db.connection()), 0);

    // a period longer than the five weeks is headed by the days they cover
    janela.edtDataFinal->setData(QDate(2026, 4, 30));
    janela.btnVisualizarClick();
    EXPECT_EQ(janela.Periodo, QStringLiteral("Período: 01/03/2026 a 05/04/2026 (dias de 06/04/2026 a 30/04/2026 não mostrados)"));
    EXPECT_EQ(janela.pplConfiguracao().value(QStringLiteral("TX_COLUNA_05")).toString(), QStringLiteral("30 a 05/04/26"));
}

TEST_F(DemonstrativoTest, AUserLimitedToCentresChoosesOnlyAmongHisOwn)
{
    TdtmSistema sistema;
    sistema.CentrosCustoUsuario = QStringLiteral("S");
    sistema.IdUsuario = 7;
    // a logged-in user's group, with no right rows: the report may run
    ASSERT_TRUE(sistema.IBODatabase().open(db.path()));
    ASSERT_TRUE(db.connection().exec(QStringLiteral("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'TODOS')")));
    sistema.IdGrupo = 1;
    ASSERT_TRUE(db.connection().exec(QStringLiteral("INSERT INTO SIS_USUARIOS_CENTROSCUSTO (ID_USUARIO, ID_CENTROCUSTO) VALUES (7, 3)")));
    ASSERT_TRUE(db.connection().exec(QStringLiteral("INSERT INTO SIS_USUARIOS_CENTROSCUSTO (ID_USUARIO, ID_CENTROCUSTO) VALUES (8, 1)")));
    struct Janela : TrelDemonstrativoResultados {
        using TrelDemonstrativoResultados::TrelDemonstrativoResultados;
        void Exibir(Report &, const QList<DataPipeline *> &) override { linhas = tblAnalise().recordCount(); }
        int linhas = -1;
    } janela(nullptr, &db.connection());
    EXPECT_FALSE(janela.chkCentrosCusto->isEnabled());
    EXPECT_FALSE(janela.chkCentrosCusto->isChecked());
    ASSERT_EQ(janela.cmbCentrosCusto->count(), 1);
    EXPECT_EQ(janela.cmbCentrosCusto->itemText(0), QStringLiteral("Fábrica"));
    // with no centre chosen only his own centres count: Fábrica has the 400 and the 50 split
    janela.edtDataInicial->setData(QDate(2026, 3, 1));
    janela.edtDataFinal->setData(QDate(2026, 3, 31));
    janela.rdbAnalitico->setChecked(true);
    janela.btnVisualizarClick();
    EXPECT_EQ(janela.linhas, 5); // RECEITAS, Vendas, Vendas à Vista, Serviços, RESULTADO
    const Resultado r = Calcular(db.connection(), janela.FiltrosEscolhidos());
    EXPECT_EQ(r.linha(IdResultado)->total.toDouble(), 450);
}


// A calculated account of 10 % over 33,33 paid a month: each month's cell is
// 3,33 as printed (not 3,3330), so the total of the three months is 9,99, the
// sum of the printed cells, and the synthetic rows add the same cells.
TEST_F(DemonstrativoTest, CalculatedCellsAreInCentsSoTotalsAddThePrintedCells)
{
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_GRUPO, "
                                      "TP_CONTA, TP_APROPRIACAO, ID_CONTA_CALCULO, PR_CALCULO, TP_SITUACAO) VALUES "
                                      "(50, '5', 'OUTRAS', 'D', 'S', '', NULL, 0, 'A')")));
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_GRUPO, "
                                      "TP_CONTA, TP_APROPRIACAO, ID_CONTA_CALCULO, PR_CALCULO, TP_SITUACAO) VALUES "
                                      "(51, '5.01', 'Compras', 'D', 'A', 'D', NULL, 0, 'A')")));
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_GRUPO, "
                                      "TP_CONTA, TP_APROPRIACAO, ID_CONTA_CALCULO, PR_CALCULO, TP_SITUACAO) VALUES "
                                      "(52, '5.02', 'Fretes', 'D', 'A', 'C', 51, 10, 'A')")));
    for (int mes = 1; mes <= 3; ++mes)
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, "
                                          "TP_SITUACAO, TP_PAGAMENTO, DT_EMISSAO, DT_VENCIMENTO, DT_PAGAMENTO, VL_DOCUMENTO, "
                                          "VL_PAGAMENTO) VALUES (?, 51, 1, 'B', 'R', ?, ?, ?, 33.33, 33.33)"),
                           {100 + mes, dia(1, mes), dia(10, mes), dia(10, mes)}));
    Filtros f = marco();
    f.inicio = QDate(2026, 1, 1);
    f.formato = Formato::Mensal;
    const Resultado r = Calcular(c, f);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.colunas.size(), 3);
    const Linha *fretes = r.linha(52), *outras = r.linha(50);
    ASSERT_TRUE(fretes && outras);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(fretes->valores[size_t(k)], Currency::fromRaw(33300));   // 3,33
        EXPECT_EQ(outras->valores[size_t(k)], Currency::fromRaw(366600));  // 33,33 + 3,33
    }
    EXPECT_EQ(fretes->total, Currency::fromRaw(99900));                  // 9,99
    EXPECT_EQ(outras->total, Currency::fromRaw(1099800));                // 109,98
}

}  // namespace DemonstrativoResultadosTeste
