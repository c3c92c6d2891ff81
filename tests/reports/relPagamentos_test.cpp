// The payables report: formats, the cost-split view, the multi-selection,
// the description search and the reference dates.
#include "RelatoriosTeste.h"
#include "relPagamentos.h"
#include "report/ReportFormat.h"
#include "ui/CheckListBox.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

class PagamentosTest : public RelatoriosTeste {
protected:
    void SetUp() override
    {
        RelatoriosTeste::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(conta(30, QStringLiteral("Companhia d'Água"), "P"));
        ASSERT_TRUE(conta(31, QStringLiteral("Papelaria Central"), "P"));
        ASSERT_TRUE(conta(40, QStringLiteral("Despesas Gerais"), "D"));
        ASSERT_TRUE(conta(41, QStringLiteral("Material"), "D"));
        ASSERT_TRUE(conta(50, QStringLiteral("Banco Um"), "A", "S"));
        ASSERT_TRUE(exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (1, 'Loja', 'A')"));
        ASSERT_TRUE(exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (2, 'Fábrica', 'A')"));
        struct T { int id; int favorecido; const char *descricao; int venc; double doc; int pago; double vlPago; int debito;
                   double juros, multa; QVariant centro, despesa; double bjuros, bmulta; int protesto; };
        const T titulos[] = {
            {1, 30, "Conta d'água de março", 10, 120.00, 0, 0, 0, 0, 0, 1, 40, 0.12, 2.40, 5},
            {2, 31, "Papel e toner", 26, 300.00, 0, 0, 0, 0, 0, 1, 41, 0.30, 6.00, 0},       // due today
            {3, 31, "Cadernos", 15, 80.00, 16, 82.00, 17, 2.00, 0, 2, 41, 0, 0, 0},
            {4, 30, "Água de fevereiro", 2, 90.00, 0, 0, 0, 0, 0, 2, 40, 0, 0, 0},
            // split between the two centres and accounts: the title keeps no centre of its own
            {5, 31, "Rateio de material", 12, 100.00, 12, 100.00, 12, 0, 0, QVariant(), QVariant(), 0, 0, 0},
            {6, 30, "Multa paga", 8, 50.00, 9, 55.00, 9, 0, 5.00, 1, 40, 0, 0, 0},
        };
        for (const T &t : titulos)
            ASSERT_TRUE(exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, ID_CONTA_CREDITO, CD_CREDITO, "
                             "TX_DESCRICAO, DT_VENCIMENTO, VL_DOCUMENTO, DT_PAGAMENTO, VL_PAGAMENTO, DT_DEBITO, VL_JUROS, VL_MULTA, "
                             "ID_CENTROCUSTO, ID_CONTA_DESPESA, VL_BOLETO_JUROS, VL_BOLETO_MULTA, NR_PROTESTO, ID_CONTA_DEBITO) "
                             "VALUES (?, 'R', 'A', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 50)",
                             {t.id, t.favorecido, QStringLiteral("P%1").arg(t.id), QString::fromUtf8(t.descricao), dia(t.venc), t.doc,
                              t.pago ? QVariant(dia(t.pago)) : QVariant(), t.vlPago, t.debito ? QVariant(dia(t.debito)) : QVariant(),
                              t.juros, t.multa, t.centro, t.despesa, t.bjuros, t.bmulta, t.protesto}));
        ASSERT_TRUE(exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CENTROCUSTO, ID_CONTA_DESPESA, VL_PAGAMENTO) "
                         "VALUES (1, 5, 1, 40, 60.00)"));
        ASSERT_TRUE(exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CENTROCUSTO, ID_CONTA_DESPESA, VL_PAGAMENTO) "
                         "VALUES (2, 5, 2, 41, 40.00)"));
    }

    void rodar(Capturada<TrelPagamentos> &j, const QString &formato)
    {
        if (!j.edtDataInicial->Data().isValid()) j.edtDataInicial->setData(QDate(2026, 3, 1));
        if (!j.edtDataFinal->Data().isValid()) j.edtDataFinal->setData(QDate(2026, 3, 31));
        ASSERT_TRUE(j.EscolherFormato(formato));
        j.btnVisualizarClick();
        ASSERT_EQ(j.vezes, 1);
        EXPECT_TRUE(j.errosLayout.isEmpty()) << j.errosLayout.join('\n').toStdString();
    }
};

TEST_F(PagamentosTest, FormatsSelectOrderAndTotalTheirTitles)
{
    const QString real = QStringLiteral("$#,0.00;($#,0.00)");
    const QString simples = QStringLiteral("#,##0.00");
    struct Caso {
        const char *formato, *layout;
        QVariantList ids;
        QStringList total;
    };
    const Caso casos[] = {
        {"Todos os Pagamentos", "Relatório de Pagamentos", {4, 6, 1, 5, 3, 2},
         {ReportFormat::formatNumber(740.0, real), ReportFormat::formatNumber(237.0, real)}},
        {"Pagamentos em Aberto", "Relatório de Pagamentos em Aberto", {4, 1, 2}, {ReportFormat::formatNumber(510.0, simples)}},
        // due before today; the total due with fine and interest
        {"Pagamentos em Atraso", "Relatório de Pagamentos em Atraso", {4, 1},
         {ReportFormat::formatNumber(90.0 + 120.0 + 2.40 + 0.12 * 16, simples)}},
        {"Pagamentos Realizados", "Relatório de Pagamentos Realizados", {6, 5, 3},
         {ReportFormat::formatNumber(230.0, real), ReportFormat::formatNumber(237.0, real), ReportFormat::formatNumber(2.0, real)}},
        {"Pagamentos Realizados com Juros", "Relatório de Pagamentos Realizados com Juros", {6, 3},
         {ReportFormat::formatNumber(130.0, real), ReportFormat::formatNumber(137.0, real), ReportFormat::formatNumber(2.0, real),
          ReportFormat::formatNumber(5.0, real)}},
    };
    for (const Caso &c : casos) {
        Capturada<TrelPagamentos> j(nullptr, &db.connection());
        rodar(j, QString::fromUtf8(c.formato));
        EXPECT_EQ(j.layout, QString::fromUtf8(c.layout)) << c.formato;
        EXPECT_EQ(j.coluna(QStringLiteral("ID_PAGAMENTO")), c.ids) << c.formato;
        const QStringList ultima = j.paginas.pageTexts(j.paginas.pageCount() - 1);
        const qsizetype t = ultima.lastIndexOf(QStringLiteral("Total"));
        ASSERT_GE(t, 0) << c.formato;
        EXPECT_EQ(ultima.mid(t + 1, c.total.size()), c.total) << c.formato;
    }
}

TEST_F(PagamentosTest, OverdueLineCarriesFineInterestAndProtestDate)
{
    Capturada<TrelPagamentos> j(nullptr, &db.connection());
    rodar(j, QStringLiteral("Pagamentos em Atraso"));
    ASSERT_EQ(j.linhas.size(), 2);
    const QVariantMap &l = j.linhas[1];
    EXPECT_DOUBLE_EQ(l.value(QStringLiteral("VL_CALC_JUROS")).toDouble(), 1.92);
    EXPECT_DOUBLE_EQ(l.value(QStringLiteral("VL_CALC_PAGAMENTO")).toDouble(), 124.32);
    EXPECT_EQ(l.value(QStringLiteral("DT_PROTESTO")).toDate(), QDate(2026, 3, 15));
    EXPECT_TRUE(j.texto().contains(QStringLiteral("Companhia d'Água\n120,00\n2,40\n1,92\n124,32\n15/03/2026")))
        << j.texto().toStdString();
}

TEST_F(PagamentosTest, CostCentreAndExpenseFiltersListTheMatchingSplitLine)
{
    struct Caso { int centro, despesa; QVariantList ids; QVariantList pagos; QStringList centros; };
    const Caso casos[] = {
        {1, 0, {6, 1, 5, 2}, {55.0, 0.0, 60.0, 0.0}, {"Loja", "Loja", "Loja", "Loja"}},
        {2, 0, {4, 5, 3}, {0.0, 40.0, 82.0}, {"Fábrica", "Fábrica", "Fábrica"}},
        {0, 41, {5, 3, 2}, {40.0, 82.0, 0.0}, {"Fábrica", "Fábrica", "Loja"}},
    };
    for (const Caso &c : casos) {
        Capturada<TrelPagamentos> j(nullptr, &db.connection());
        if (c.centro) ASSERT_TRUE(j.filtroCentroCusto->Escolher(c.centro));
        if (c.despesa) ASSERT_TRUE(j.filtroContaDespesa->Escolher(c.despesa));
        rodar(j, QStringLiteral("Todos os Pagamentos"));
        EXPECT_EQ(j.coluna(QStringLiteral("ID_PAGAMENTO")), c.ids) << c.centro << "/" << c.despesa;
        QVariantList pagos;
        for (const QVariant &v : j.coluna(QStringLiteral("VL_PAGAMENTO"))) pagos << v.toDouble();
        EXPECT_EQ(pagos, c.pagos) << c.centro << "/" << c.despesa;
        QStringList centros;
        for (const QVariant &v : j.coluna(QStringLiteral("TX_CENTROCUSTO"))) centros << v.toString();
        EXPECT_EQ(centros, c.centros) << c.centro << "/" << c.despesa;
    }
}

TEST_F(PagamentosTest, MultiSelectionWithNothingTickedIsEmptyAndTickedPayeesList)
{
    Capturada<TrelPagamentos> j(nullptr, &db.connection());
    j.chkMultiselecao->setChecked(true);
    for (CheckListBox *l : {j.lstTiposDocumento, j.lstCentrosCusto, j.lstContasDespesa}) l->setAllChecked(true);
    rodar(j, QStringLiteral("Todos os Pagamentos"));
    EXPECT_TRUE(j.linhas.isEmpty());

    ASSERT_TRUE(exec("INSERT INTO ORV_TIPOSDOCUMENTOS (ID_TIPODOCUMENTO, TX_DESCRICAO) VALUES (1, 'Boleto')"));
    ASSERT_TRUE(exec("UPDATE ORV_PAGAMENTOS SET ID_TIPODOCUMENTO = 1"));
    Capturada<TrelPagamentos> k(nullptr, &db.connection());
    k.chkMultiselecao->setChecked(true);
    for (CheckListBox *l : {k.lstTiposDocumento, k.lstCentrosCusto, k.lstContasDespesa}) l->setAllChecked(true);
    k.lstFavorecidos->setChecked(0, true);   // "Companhia d'Água", first by title
    rodar(k, QStringLiteral("Todos os Pagamentos"));
    EXPECT_EQ(k.coluna(QStringLiteral("ID_PAGAMENTO")), (QVariantList{4, 6, 1}));
}

TEST_F(PagamentosTest, DescriptionWithAQuoteAndReferenceOfTheBankDebit)
{
    Capturada<TrelPagamentos> j(nullptr, &db.connection());
    j.edtDescricao->setText(QStringLiteral("CONTA D'ÁGUA"));
    rodar(j, QStringLiteral("Todos os Pagamentos"));
    EXPECT_EQ(j.coluna(QStringLiteral("ID_PAGAMENTO")), QVariantList{1});

    Capturada<TrelPagamentos> s(nullptr, &db.connection());
    s.chkSensivel->setChecked(true);
    s.edtDescricao->setText(QStringLiteral("água"));
    rodar(s, QStringLiteral("Todos os Pagamentos"));
    EXPECT_EQ(s.coluna(QStringLiteral("ID_PAGAMENTO")), QVariantList{1});

    // "Crédito" filters and orders on the bank debit date
    Capturada<TrelPagamentos> k(nullptr, &db.connection());
    ASSERT_TRUE(k.EscolherReferencia(QStringLiteral("Crédito")));
    k.edtDataInicial->setData(QDate(2026, 3, 12));
    k.edtDataFinal->setData(QDate(2026, 3, 17));
    rodar(k, QStringLiteral("Todos os Pagamentos"));
    EXPECT_EQ(k.coluna(QStringLiteral("ID_PAGAMENTO")), (QVariantList{5, 3}));
    EXPECT_EQ(k.Titulo, QStringLiteral("Referência: Data de Débito"));
}

TEST_F(PagamentosTest, OpenInThePeriodTakesTitlesPaidAfterItsEnd)
{
    Capturada<TrelPagamentos> j(nullptr, &db.connection());
    j.edtDataInicial->setData(QDate(2026, 3, 1));
    j.edtDataFinal->setData(QDate(2026, 3, 15));
    rodar(j, QStringLiteral("Pagamentos em Aberto no Período"));
    EXPECT_EQ(j.coluna(QStringLiteral("ID_PAGAMENTO")), (QVariantList{4, 1, 3}));
    EXPECT_TRUE(j.paginas.pageTexts(0).contains(QStringLiteral("Relatório de Pagamentos em Aberto no Periodo")));
    EXPECT_EQ(j.layout, QStringLiteral("Relatório de Pagamentos em Aberto no Período"));
}

TEST_F(PagamentosTest, UserKeptToACostCentreSeesOnlyItsTitles)
{
    ASSERT_TRUE(exec("INSERT INTO SIS_USUARIOS_CENTROSCUSTO (ID_USUARIO, ID_CENTROCUSTO) VALUES (7, 2)"));
    sistema.IdUsuario = 7;
    sistema.CentrosCustoUsuario = QStringLiteral("S");
    Capturada<TrelPagamentos> j(nullptr, &db.connection());
    EXPECT_FALSE(j.filtroCentroCusto->chkTodos()->isEnabled());
    EXPECT_FALSE(j.filtroCentroCusto->chkTodos()->isChecked());
    EXPECT_EQ(j.filtroCentroCusto->cmbLookup()->count(), 1);
    rodar(j, QStringLiteral("Todos os Pagamentos"));
    EXPECT_EQ(j.coluna(QStringLiteral("ID_PAGAMENTO")), (QVariantList{4, 5, 3}));
    EXPECT_EQ(j.Titulo, QStringLiteral("Referência: Data de Vencimento Centro de Custo: Fábrica"));
    // even with the choice emptied, only the user's centres are listed
    Capturada<TrelPagamentos> k(nullptr, &db.connection());
    k.filtroCentroCusto->cmbLookup()->setCurrentIndex(-1);
    rodar(k, QStringLiteral("Todos os Pagamentos"));
    EXPECT_EQ(k.coluna(QStringLiteral("ID_PAGAMENTO")), (QVariantList{4, 5, 3}));
}
