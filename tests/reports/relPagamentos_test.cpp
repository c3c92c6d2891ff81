// The payables report: formats, the cost-split view, the multi-selection,
// the description search and the reference dates.
#include "RelatoriosTeste.h"
#include "relPagamentos.h"
#include "frmVisualizarRelatorio.h"
#include "mail/DesktopMail.h"
#include "report/ReportFormat.h"
#include "ui/CheckListBox.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include "report/ReportPreview.h"
#include <QLineEdit>
#include <QSet>
#include <algorithm>

// The fixture adds, to the shared report database, payees 30 and 31, expense accounts 40 and 41,
// bank account 50 and two cost centres. It also adds six titles, all of type R and situation A,
// whose days come through dia.
class PagamentosTest : public RelatoriosTeste {
protected:
    void SetUp() override
    {
        RelatoriosTeste::SetUp();
        // Stops when the base setup failed, since the inserts below need its database.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(conta(30, QStringLiteral("Companhia d'Água"), "P"));
        ASSERT_TRUE(conta(31, QStringLiteral("Papelaria Central"), "P"));
        ASSERT_TRUE(conta(40, QStringLiteral("Despesas Gerais"), "D"));
        ASSERT_TRUE(conta(41, QStringLiteral("Material"), "D"));
        ASSERT_TRUE(conta(50, QStringLiteral("Banco Um"), "A", "S"));
        ASSERT_TRUE(exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (1, 'Loja', 'A')"));
        ASSERT_TRUE(exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (2, 'Fábrica', 'A')"));
        // Per title: payee, description, due day, document value, payment day and value, debit
        // day, interest and fine paid, cost centre, expense account, the VL_BOLETO_JUROS and
        // VL_BOLETO_MULTA values used for overdue charges, and protest days.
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
        // Every title gets type R, situation A and debit account 50; a payment or debit day of
        // zero is stored as NULL.
        for (const T &t : titulos)
            ASSERT_TRUE(exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, ID_CONTA_CREDITO, CD_CREDITO, "
                             "TX_DESCRICAO, DT_VENCIMENTO, VL_DOCUMENTO, DT_PAGAMENTO, VL_PAGAMENTO, DT_DEBITO, VL_JUROS, VL_MULTA, "
                             "ID_CENTROCUSTO, ID_CONTA_DESPESA, VL_BOLETO_JUROS, VL_BOLETO_MULTA, NR_PROTESTO, ID_CONTA_DEBITO) "
                             "VALUES (?, 'R', 'A', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 50)",
                             {t.id, t.favorecido, QStringLiteral("P%1").arg(t.id), QString::fromUtf8(t.descricao), dia(t.venc), t.doc,
                              t.pago ? QVariant(dia(t.pago)) : QVariant(), t.vlPago, t.debito ? QVariant(dia(t.debito)) : QVariant(),
                              t.juros, t.multa, t.centro, t.despesa, t.bjuros, t.bmulta, t.protesto}));
        // Title 5's split: 60,00 to centre 1 and account 40, and 40,00 to centre 2 and account 41,
        // which adds up to its 100,00.
        ASSERT_TRUE(exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CENTROCUSTO, ID_CONTA_DESPESA, VL_PAGAMENTO) "
                         "VALUES (1, 5, 1, 40, 60.00)"));
        ASSERT_TRUE(exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CENTROCUSTO, ID_CONTA_DESPESA, VL_PAGAMENTO) "
                         "VALUES (2, 5, 2, 41, 40.00)"));
    }

    // Sets an empty period to the whole of March, chooses the format and runs the preview through
    // the capturing window; the run must reach the preview exactly once with no layout error
    // recorded.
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
    // Totals use each layout's own mask, the signed currency mask or the plain one, so they match
    // the texts on the last page.
    const QString real = QStringLiteral("$#,0.00;($#,0.00)");
    const QString simples = QStringLiteral("#,##0.00");
    struct Caso {
        const char *formato, *layout;
        QVariantList ids;
        QStringList total;
    };
    // All six titles add up to 740 of document value (120+300+80+90+100+50) and 237 paid
    // (82+100+55), and the open ones, 1, 2 and 4, to 510. Overdue leaves out title 2, due today,
    // and adds title 1's 2,40 fine plus 16 days at 0,12. The paid ones are 6, 5 and 3 in
    // payment-day order, with 2,00 interest; with interest or fine, only 6 and 3 remain.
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
        // A fresh window for each format, so no choice carries over from the previous case.
        Capturada<TrelPagamentos> j(nullptr, &db.connection());
        rodar(j, QString::fromUtf8(c.formato));
        EXPECT_EQ(j.layout, QString::fromUtf8(c.layout)) << c.formato;
        EXPECT_EQ(j.coluna(QStringLiteral("ID_PAGAMENTO")), c.ids) << c.formato;
        const QStringList ultima = j.paginas.pageTexts(j.paginas.pageCount() - 1);
        // The last "Total" on the page is used, and the totals follow it in column order.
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
    // The printed line shows the same values in column order after the payee.
    EXPECT_TRUE(j.texto().contains(QStringLiteral("Companhia d'Água\n120,00\n2,40\n1,92\n124,32\n15/03/2026")))
        << j.texto().toStdString();
}

TEST_F(PagamentosTest, CostCentreAndExpenseFiltersListTheMatchingSplitLine)
{
    // When a centre or account is chosen, the split title 5 appears through its matching split
    // line, with that line's amount and centre instead of the title's 100,00 and empty centre.
    struct Caso { int centro, despesa; QVariantList ids; QVariantList pagos; QStringList centros; };
    // Centre 1 keeps titles 6, 1 and 2 plus title 5's 60,00 line; centre 2 keeps 4 and 3 plus the
    // 40,00 line; account 41 keeps 2 and 3 plus the 40,00 line, whose centre is Fábrica while
    // title 2's is Loja.
    const Caso casos[] = {
        {1, 0, {6, 1, 5, 2}, {55.0, 0.0, 60.0, 0.0}, {"Loja", "Loja", "Loja", "Loja"}},
        {2, 0, {4, 5, 3}, {0.0, 40.0, 82.0}, {"Fábrica", "Fábrica", "Fábrica"}},
        {0, 41, {5, 3, 2}, {40.0, 82.0, 0.0}, {"Fábrica", "Fábrica", "Loja"}},
    };
    for (const Caso &c : casos) {
        Capturada<TrelPagamentos> j(nullptr, &db.connection());
        if (c.centro) {
            ASSERT_TRUE(j.filtroCentroCusto->Escolher(c.centro));
        }
        if (c.despesa) {
            ASSERT_TRUE(j.filtroContaDespesa->Escolher(c.despesa));
        }
        rodar(j, QStringLiteral("Todos os Pagamentos"));
        EXPECT_EQ(j.coluna(QStringLiteral("ID_PAGAMENTO")), c.ids) << c.centro << "/" << c.despesa;
        QVariantList pagos;
        // Amounts are turned into doubles so the comparison does not depend on the column's
        // variant type.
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
    // Multi-selection uses the check lists instead of the single pairs; ticking every type, centre
    // and account but no payee must match nothing.
    j.chkMultiselecao->setChecked(true);
    for (CheckListBox *l : {j.lstTiposDocumento, j.lstCentrosCusto, j.lstContasDespesa}) l->setAllChecked(true);
    // no payee ticked: nothing matches, and the listing says so instead of a blank page
    j.edtDataInicial->setData(QDate(2026, 3, 1));
    j.edtDataFinal->setData(QDate(2026, 3, 31));
    ASSERT_TRUE(j.EscolherFormato(QStringLiteral("Todos os Pagamentos")));
    j.btnVisualizarClick();
    // An empty result never reaches the preview; the run shows one information dialog with
    // NadaEncontrado instead.
    EXPECT_EQ(j.vezes, 0);
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().kind, DialogKind::Information);
    EXPECT_EQ(responder.texts().last(), NadaEncontrado);

    // The second window is built after a document type exists and every title carries it.
    ASSERT_TRUE(exec("INSERT INTO ORV_TIPOSDOCUMENTOS (ID_TIPODOCUMENTO, TX_DESCRICAO) VALUES (1, 'Boleto')"));
    ASSERT_TRUE(exec("UPDATE ORV_PAGAMENTOS SET ID_TIPODOCUMENTO = 1"));
    Capturada<TrelPagamentos> k(nullptr, &db.connection());
    k.chkMultiselecao->setChecked(true);
    for (CheckListBox *l : {k.lstTiposDocumento, k.lstCentrosCusto, k.lstContasDespesa}) l->setAllChecked(true);
    // Index 0 of the payee list is the first name alphabetically, Companhia d'Água (payee 30),
    // whose titles 4, 6 and 1 come out in due-day order.
    k.lstFavorecidos->setChecked(0, true);   // "Companhia d'Água", first by title
    rodar(k, QStringLiteral("Todos os Pagamentos"));
    EXPECT_EQ(k.coluna(QStringLiteral("ID_PAGAMENTO")), (QVariantList{4, 6, 1}));
}

TEST_F(PagamentosTest, DescriptionWithAQuoteAndReferenceOfTheBankDebit)
{
    Capturada<TrelPagamentos> j(nullptr, &db.connection());
    // By default the search ignores case: upper-case CONTA D'ÁGUA, apostrophe included, finds only
    // title 1.
    j.edtDescricao->setText(QStringLiteral("CONTA D'ÁGUA"));
    rodar(j, QStringLiteral("Todos os Pagamentos"));
    EXPECT_EQ(j.coluna(QStringLiteral("ID_PAGAMENTO")), QVariantList{1});

    Capturada<TrelPagamentos> s(nullptr, &db.connection());
    // With the case-sensitive check on, lower-case água matches title 1's "d'água" but not title
    // 4's "Água de fevereiro".
    s.chkSensivel->setChecked(true);
    s.edtDescricao->setText(QStringLiteral("água"));
    rodar(s, QStringLiteral("Todos os Pagamentos"));
    EXPECT_EQ(s.coluna(QStringLiteral("ID_PAGAMENTO")), QVariantList{1});

    // "Crédito" filters and orders on the bank debit date
    Capturada<TrelPagamentos> k(nullptr, &db.connection());
    // The debit days are 9 (title 6), 12 (title 5) and 17 (title 3), so the range 12–17 keeps 5
    // and 3 in debit-day order; titles with no debit day drop out.
    ASSERT_TRUE(k.EscolherReferencia(QStringLiteral("Crédito")));
    k.edtDataInicial->setData(QDate(2026, 3, 12));
    k.edtDataFinal->setData(QDate(2026, 3, 17));
    rodar(k, QStringLiteral("Todos os Pagamentos"));
    EXPECT_EQ(k.coluna(QStringLiteral("ID_PAGAMENTO")), (QVariantList{5, 3}));
    EXPECT_EQ(k.Titulo, QStringLiteral("Referência: Data de Débito"));
}

TEST_F(PagamentosTest, OpenInThePeriodTakesTitlesPaidAfterItsEndWithTheirTotals)
{
    const QString f = QStringLiteral("#,##0.00");
    struct Caso { int fim; QVariantList ids; double total; };
    // Title 3, due on the 15th and paid on the 16th, is open for any end before its payment day.
    // Titles 4 and 1 are never paid, and title 2 joins only once its due day 26 falls inside the
    // period. Titles 5 and 6 are paid within every period tested.
    const Caso casos[] = {
        {15, {4, 1, 3}, 90.0 + 120.0 + 80.0},   // paid on the 16th: still open on the 15th
        {16, {4, 1}, 90.0 + 120.0},             // paid on the last day: settled within the period
        {31, {4, 1, 2}, 90.0 + 120.0 + 300.0},
    };
    for (const Caso &c : casos) {
        Capturada<TrelPagamentos> j(nullptr, &db.connection());
        j.edtDataInicial->setData(QDate(2026, 3, 1));
        j.edtDataFinal->setData(QDate(2026, 3, c.fim));
        rodar(j, QStringLiteral("Pagamentos em Aberto no Período"));
        EXPECT_EQ(j.coluna(QStringLiteral("ID_PAGAMENTO")), c.ids) << c.fim;
        // The page heading and the layout name are checked separately, each with its own spelling.
        EXPECT_TRUE(j.paginas.pageTexts(0).contains(QStringLiteral("Relatório de Pagamentos em Aberto no Periodo")));
        EXPECT_EQ(j.layout, QStringLiteral("Relatório de Pagamentos em Aberto no Período"));
        const QString tudo = j.texto();
        // one title per due date: each subtotal is its title's amount
        EXPECT_EQ(tudo.count(QStringLiteral("Subtotal\n")), c.ids.size()) << tudo.toStdString();
        EXPECT_TRUE(tudo.contains(QStringLiteral("Subtotal\n%1\n").arg(ReportFormat::formatNumber(90.0, f))));
        EXPECT_TRUE(tudo.contains(QStringLiteral("Companhia d'Água\nConta d'água de março\n%1\n").arg(ReportFormat::formatNumber(120.0, f))))
            << tudo.toStdString();
        EXPECT_TRUE(tudo.contains(QStringLiteral("\nTotal\n%1\n").arg(ReportFormat::formatNumber(c.total, f)))) << c.fim << "\n"
                                                                                                                 << tudo.toStdString();
    }
}

TEST_F(PagamentosTest, ByExpenseAccountGroupsUnderTheAccountWithSubtotalsAndTotal)
{
    const QString f = QStringLiteral("$#,0.00;($#,0.00)");
    Capturada<TrelPagamentos> j(nullptr, &db.connection());
    rodar(j, QStringLiteral("Pagamentos por Despesa"));
    EXPECT_EQ(j.layout, QStringLiteral("Relatório de Pagamentos por Conta de Despesa"));
    // every title of the period, open ones included, by account then payment date;
    // the split title is listed under each of its lines' accounts with the line's amount
    const QVariantList ids = j.coluna(QStringLiteral("ID_PAGAMENTO"));
    // Seven lines: titles 1, 4 and 6 and the 60,00 line of title 5 under account 40, then the
    // 40,00 line of title 5 and titles 2 and 3 under account 41. Unpaid titles lead their group,
    // so 1 and 4 are compared as a set, and 2 comes before the 40,00 line.
    ASSERT_EQ(ids.size(), 7);
    EXPECT_EQ((QSet<int>{ids[0].toInt(), ids[1].toInt()}), (QSet<int>{1, 4}));   // both open, same account
    EXPECT_EQ(ids.mid(2), (QVariantList{6, 5, 2, 5, 3}));
    QStringList contas;
    for (const QVariant &v : j.coluna(QStringLiteral("TX_CONTA_DESPESA"))) contas << v.toString();
    EXPECT_EQ(contas, (QStringList{"Despesas Gerais", "Despesas Gerais", "Despesas Gerais", "Despesas Gerais", "Material",
                                   "Material", "Material"}));

    const QString tudo = j.texto();
    const auto reais = [&](double v) { return ReportFormat::formatNumber(v, f); };
    // the account heads its group, above the column headings
    const qsizetype gerais = tudo.indexOf(QStringLiteral("Despesas Gerais\nPagamento\nNome Favorecido\nDescrição\nValor Pago\n"));
    const qsizetype material = tudo.indexOf(QStringLiteral("Material\nPagamento\nNome Favorecido\nDescrição\nValor Pago\n"));
    ASSERT_GE(gerais, 0) << tudo.toStdString();
    ASSERT_GT(material, gerais);
    EXPECT_TRUE(tudo.contains(QStringLiteral("09/03/2026\nCompanhia d'Água\nMulta paga\n%1\n").arg(reais(55))));
    EXPECT_TRUE(tudo.contains(QStringLiteral("16/03/2026\nPapelaria Central\nCadernos\n%1\n").arg(reais(82))));
    EXPECT_TRUE(tudo.contains(QStringLiteral("12/03/2026\nPapelaria Central\nRateio de material\n%1\n").arg(reais(60))));
    EXPECT_TRUE(tudo.contains(QStringLiteral("12/03/2026\nPapelaria Central\nRateio de material\n%1\n").arg(reais(40))));
    const qsizetype sub2 = tudo.indexOf(QStringLiteral("Subtotal\n%1\n").arg(reais(115)), gerais);   // 55 + 60
    const qsizetype sub3 = tudo.indexOf(QStringLiteral("Subtotal\n%1\n").arg(reais(122)), material); // 40 + 82
    EXPECT_GT(sub2, gerais);
    EXPECT_LT(sub2, material);
    EXPECT_GT(sub3, material);
    // The grand total 237 is 115 + 122 of paid amounts; unpaid titles add nothing.
    EXPECT_TRUE(tudo.contains(QStringLiteral("\nTotal\n%1\n").arg(reais(237)))) << tudo.toStdString();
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
    // Centre 2 gives titles 4 and 3 and the 40,00 line of title 5, and the centre's label joins
    // the title text.
    EXPECT_EQ(j.coluna(QStringLiteral("ID_PAGAMENTO")), (QVariantList{4, 5, 3}));
    EXPECT_EQ(j.Titulo, QStringLiteral("Referência: Data de Vencimento Centro de Custo: Fábrica"));
    // even with the choice emptied, only the user's centres are listed
    Capturada<TrelPagamentos> k(nullptr, &db.connection());
    k.filtroCentroCusto->cmbLookup()->setCurrentIndex(-1);
    rodar(k, QStringLiteral("Todos os Pagamentos"));
    EXPECT_EQ(k.coluna(QStringLiteral("ID_PAGAMENTO")), (QVariantList{4, 5, 3}));
}

namespace {

// The payables window with its real preview window: "E-Mail" and "Enviar"
// pressed as soon as the pages are made, the desktop mail program replaced by
// a script that keeps its arguments and a copy of the attachment.
class PagamentosComPreview : public TrelPagamentos {
public:
    using TrelPagamentos::TrelPagamentos;
    // endereco is set by the test; the rest is filled by Exibir from what the preview and the
    // script produced.
    QString endereco, argumentos, arquivoPdf;
    QByteArray anexo;
    int paginas = 0;

protected:
    // Writes a shell script that saves its arguments joined by | and copies the file given after
    // --attach. The script is made executable for its owner and set as DesktopMail's program while
    // the preview runs.
    void Exibir(Report &rep, const QList<DataPipeline *> &pipelines) override
    {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("correio.sh"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n"
                               "while [ $# -gt 0 ]; do if [ \"$1\" = --attach ]; then cp \"$2\" '%2'; fi; shift; done\n")
                    .arg(dir.filePath(QStringLiteral("args")), dir.filePath(QStringLiteral("anexo.pdf")))
                    .toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        DesktopMail::setProgramForTests(script);
        {
            // The preview lives only in this block: it makes the pages, opens the e-mail form,
            // fills the address and body and presses Enviar. It is destroyed before the mail
            // program is reset and the script's output is read.
            TfrmVisualizarRelatorio frm;
            frm.setRelatorio(&rep, pipelines);
            frm.show();
            frm.tmrShowTimer();
            paginas = frm.ppViewer->pageCount();
            frm.btnEmailClick();
            frm.edtEndereco->setText(endereco);
            frm.edtCorpo->setPlainText(QStringLiteral("Segue o relatório."));
            frm.btnEnviar->click();
            arquivoPdf = frm.ArquivoPdf();
        }
        // If the script left no file, the matching member stays empty and the test's expectations
        // fail.
        DesktopMail::setProgramForTests({});
        QFile a(dir.filePath(QStringLiteral("args")));
        if (a.open(QIODevice::ReadOnly)) argumentos = QString::fromUtf8(a.readAll());
        QFile p(dir.filePath(QStringLiteral("anexo.pdf")));
        if (p.open(QIODevice::ReadOnly)) anexo = p.readAll();
    }
};

} // namespace

TEST_F(PagamentosTest, PreviewMailsTheReportAsPdfThroughTheMailProgram)
{
    PagamentosComPreview j(nullptr, &db.connection());
    j.endereco = QStringLiteral("contador@exemplo.com.br");
    j.edtDataInicial->setData(QDate(2026, 3, 1));
    j.edtDataFinal->setData(QDate(2026, 3, 31));
    // The expense-account format fixes the subject that the test expects to find among the
    // script's arguments.
    ASSERT_TRUE(j.EscolherFormato(QStringLiteral("Pagamentos por Despesa")));
    j.btnVisualizarClick();
    EXPECT_GE(j.paginas, 1);
    // the subject is the layout's name, the attachment the report's pages
    EXPECT_EQ(j.argumentos, QStringLiteral("--utf8|--subject|Relatório de Pagamentos por Conta de Despesa|--body|Segue o relatório.|"
                                           "--attach|%1|contador@exemplo.com.br|")
                                .arg(j.arquivoPdf));
    // The copy made by the script starts with the PDF header, so a PDF file was handed to the mail
    // program.
    EXPECT_TRUE(j.anexo.startsWith("%PDF-"));
    // Exactly one message is shown, the one confirming the send.
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("Email enviado pelo OUTLOOK")});
}

// With "Multiseleção" the listing joins the cost split: each split line
// carries its share of the title's document value, paid amount and interest
// (the remainder on the last line), so every title counts once and the totals
// are those of the listing without selection.
TEST_F(PagamentosTest, MultiSelectionCountsEachTitleOnce)
{
    // Title 7 has a document value of 100 and is paid 101 with 1,00 interest; its three 33,33
    // lines go to centres 1, 2, 1 and accounts 40, 41, 40.
    ASSERT_TRUE(exec("INSERT INTO ORV_TIPOSDOCUMENTOS (ID_TIPODOCUMENTO, TX_DESCRICAO) VALUES (1, 'Boleto')"));
    // split in three equal lines, paid with 1,00 of interest
    ASSERT_TRUE(exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, ID_CONTA_CREDITO, CD_CREDITO, TX_DESCRICAO, "
                     "DT_VENCIMENTO, VL_DOCUMENTO, DT_PAGAMENTO, VL_PAGAMENTO, VL_JUROS, DT_DEBITO, ID_CONTA_DEBITO) "
                     "VALUES (7, 'R', 'B', 30, 'P7', 'Rateio em três', ?, 100, ?, 101, 1, ?, 50)",
                     {dia(20), dia(20), dia(20)}));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CENTROCUSTO, ID_CONTA_DESPESA, VL_PAGAMENTO) "
                         "VALUES (?, 7, ?, ?, 33.33)",
                         {10 + i, 1 + i % 2, 40 + i % 2}));
    // Every title gets type 1, so ticking all types covers every title in the multi-selection
    // runs.
    ASSERT_TRUE(exec("UPDATE ORV_PAGAMENTOS SET ID_TIPODOCUMENTO = 1"));

    struct Somas { double documento = 0, pago = 0, juros = 0; QList<int> titulos; };
    // Runs one format with or without multi-selection, with everything ticked in the latter. It
    // sums document value, paid amount and interest over the captured lines and keeps each title
    // ID once, sorted, so the two runs can be compared.
    const auto listar = [&](const char *formato, bool multi) {
        Capturada<TrelPagamentos> j(nullptr, &db.connection());
        if (multi) {
            j.chkMultiselecao->setChecked(true);
            for (CheckListBox *l : {j.lstFavorecidos, j.lstTiposDocumento, j.lstCentrosCusto, j.lstContasDespesa})
                l->setAllChecked(true);
        }
        rodar(j, QString::fromUtf8(formato));
        Somas s;
        for (const QVariantMap &l : j.linhas) {
            s.documento += l.value(QStringLiteral("VL_DOCUMENTO")).toDouble();
            s.pago += l.value(QStringLiteral("VL_PAGAMENTO")).toDouble();
            s.juros += l.value(QStringLiteral("VL_JUROS")).toDouble();
            if (!s.titulos.contains(l.value(QStringLiteral("ID_PAGAMENTO")).toInt()))
                s.titulos << l.value(QStringLiteral("ID_PAGAMENTO")).toInt();
        }
        std::sort(s.titulos.begin(), s.titulos.end());
        // Title 7's shares: the document value 100/3 rounds to 33,33 on two lines and the last
        // takes 100 − 66,66 = 33,34; the paid 101/3 rounds to 33,67 twice and the last takes 101 −
        // 67,34 = 33,66.
        if (multi && QByteArray(formato) == "Pagamentos Realizados") {
            // the three lines of the split title: two rounded shares and what they leave
            QList<double> documentos, pagos;
            for (const QVariantMap &l : j.linhas)
                if (l.value(QStringLiteral("ID_PAGAMENTO")).toInt() == 7) {
                    documentos << l.value(QStringLiteral("VL_DOCUMENTO")).toDouble();
                    pagos << l.value(QStringLiteral("VL_PAGAMENTO")).toDouble();
                }
            std::sort(documentos.begin(), documentos.end());
            std::sort(pagos.begin(), pagos.end());
            EXPECT_EQ(documentos, (QList<double>{33.33, 33.33, 33.34}));
            EXPECT_EQ(pagos, (QList<double>{33.66, 33.67, 33.67}));
        }
        return s;
    };
    // With title 7 added, all titles reach 740 + 100 = 840 of document value and 237 + 101 = 338
    // paid, and the paid ones reach 230 + 100 = 330; the open ones stay at 510 and 0, since title
    // 7 is paid.
    const struct { const char *formato; double documento, pago; } casos[] = {
        {"Todos os Pagamentos", 840, 338},
        {"Pagamentos Realizados", 330, 338},
        {"Pagamentos em Aberto", 510, 0},
        {"Pagamentos por Despesa", 840, 338},
    };
    for (const auto &c : casos) {
        // The multi-selection run must match the plain run on every sum and on the set of titles,
        // so the split lines together count each title once.
        const Somas simples = listar(c.formato, false), multi = listar(c.formato, true);
        EXPECT_NEAR(simples.documento, c.documento, 1e-6) << c.formato;
        EXPECT_NEAR(simples.pago, c.pago, 1e-6) << c.formato;
        EXPECT_NEAR(multi.documento, simples.documento, 1e-6) << c.formato;
        EXPECT_NEAR(multi.pago, simples.pago, 1e-6) << c.formato;
        EXPECT_NEAR(multi.juros, simples.juros, 1e-6) << c.formato;
        EXPECT_EQ(multi.titulos, simples.titulos) << c.formato;
    }
}

TEST_F(PagamentosTest, EveryTypeTickedTakesInTheTitlesWithNoType)
{
    // every payable but one has a document type; the one without counts
    // under "every type", and under a single ticked type it does not
    ASSERT_TRUE(exec("INSERT INTO ORV_TIPOSDOCUMENTOS (ID_TIPODOCUMENTO, TX_DESCRICAO) VALUES (1, 'Boleto')"));
    ASSERT_TRUE(exec("INSERT INTO ORV_TIPOSDOCUMENTOS (ID_TIPODOCUMENTO, TX_DESCRICAO) VALUES (2, 'Recibo')"));
    // Title 6 is left without a document type.
    ASSERT_TRUE(exec("UPDATE ORV_PAGAMENTOS SET ID_TIPODOCUMENTO = 1 WHERE ID_PAGAMENTO <> 6"));
    // With every type ticked, all six titles are kept; ticking only Boleto drops title 6.
    const struct { bool todos; QVariantList titulos; } casos[] = {
        {true, {4, 1, 6, 5, 3, 2}},
        {false, {4, 1, 5, 3, 2}},
    };
    for (const auto &c : casos) {
        Capturada<TrelPagamentos> j(nullptr, &db.connection());
        j.chkMultiselecao->setChecked(true);
        // Payees, centres and accounts are all ticked, so only the type list decides.
        for (CheckListBox *l : {j.lstFavorecidos, j.lstCentrosCusto, j.lstContasDespesa}) l->setAllChecked(true);
        if (c.todos) j.lstTiposDocumento->setAllChecked(true);
        else j.lstTiposDocumento->setChecked(0, true); // "Boleto", first by name
        rodar(j, QStringLiteral("Todos os Pagamentos"));
        // Compared as sets, since only which titles appear matters here.
        QSet<int> ids, esperado;
        for (const QVariant &v : j.coluna(QStringLiteral("ID_PAGAMENTO"))) ids << v.toInt();
        for (const QVariant &v : c.titulos) esperado << v.toInt();
        EXPECT_EQ(ids, esperado) << c.todos;
    }
}
