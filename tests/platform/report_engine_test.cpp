/*
 * Runs the report engine on in-memory pipelines and checks the pages it builds, mostly through
 * pageTexts and textForm, which give a page's texts in order. A shared listing of 1000 payments
 * grouped by date, with a fixed print time, backs the paging, PDF, printing and cancel tests.
 * Smaller layouts each test one rule: aggregates and their reset groups, a new page per group,
 * repeated group headers, a page-header-only report, empty data, master-detail sub-reports,
 * justified memos, images, nesting limits and paper sizes. The last test compares the text form
 * with a reference file.
 */
#include "report/ReportEngine.h"
#include "report/ReportRenderer.h"
#include "money/Currency.h"
#include "os/OutsideFile.h"
#include <gtest/gtest.h>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFile>
#include <QBuffer>
#include <QPrinter>
#include <QtMath>
#include <sys/stat.h>

namespace {

// 1 000 titles over 25 dates, 40 a date; amounts in cents, some negative.
constexpr int kRows = 1000;
constexpr int kPerDate = 40;
// Spreads amounts from -20000 to 79999 cents. For example, i = 3 gives 3 * 7919 = 23757, minus
// 20000, which is 3757 cents.
qint64 centsOf(int i) { return qint64(i) * 7919 % 100000 - 20000; }
// Row i falls on day i / 40 after the first, so rows 0 to 39 share one date and the 25 dates form
// 25 groups.
QDate dateOf(int i) { return QDate(2026, 1, 1).addDays(i / kPerDate); }

std::unique_ptr<TablePipeline> titles()
{
    auto p = std::make_unique<TablePipeline>(QStringLiteral("Pagamentos"),
                                             QStringList{QStringLiteral("DT_REFERENCIA"), QStringLiteral("TX_FAVORECIDO"),
                                                         QStringLiteral("VL_DOCUMENTO")});
    // Currency::fromRaw takes cents times 100, so its raw unit is a hundredth of a cent; money()
    // below uses the same scale.
    for (int i = 0; i < kRows; ++i)
        p->addRow({dateOf(i), QStringLiteral("Favorecido %1").arg(i), QVariant::fromValue(Currency::fromRaw(centsOf(i) * 100))});
    return p;
}

// Every band 5 mm and a body of exactly 250 mm: 50 bands a page.
Report listing()
{
    Report r(QStringLiteral("Relatório de Pagamentos"));
    r.paper = Paper::a4();
    // With 10 and 7 mm margins, the 297 mm A4 height leaves 280 mm. Less the 20 mm page header and
    // the 10 mm page footer, that is the 250 mm body, which holds 50 bands of 5 mm.
    r.paper.setMargins(10, 10, 10, 7);
    r.main.pipeline = QStringLiteral("Pagamentos");
    r.main.addGroup(QStringLiteral("Data"), QStringLiteral("DT_REFERENCIA"));
    Band &ph = r.main.addBand(BandType::PageHeader, 20);
    ph.addLabel(QStringLiteral("Relatório de Pagamentos"), {0, 0, 120, 6}).setBold().setFontSize(12);
    // The third argument reads TX_TITULO from the Configuracao callback pipeline instead of the
    // main one.
    ph.addField(QStringLiteral("TX_TITULO"), {0, 8, 120, 5}, QStringLiteral("Configuracao"));
    // The line spans 190 mm, the page width less the two 10 mm side margins.
    ph.addLine({0, 19, 190, 0});
    Band &gh = r.main.addBand(BandType::GroupHeader, 5, QStringLiteral("Data"));
    gh.addField(QStringLiteral("DT_REFERENCIA"), {0, 0, 30, 5}).setBold();
    Band &d = r.main.addBand(BandType::Detail, 5);
    d.addField(QStringLiteral("TX_FAVORECIDO"), {5, 0, 100, 5});
    d.addField(QStringLiteral("VL_DOCUMENTO"), {150, 0, 40, 5}).setFormat(QStringLiteral("#,0.00;-#,0.00")).setAlign(Align::Right);
    Band &gf = r.main.addBand(BandType::GroupFooter, 5, QStringLiteral("Data"));
    // Joins text with the group's date formatted as day/month/year, giving the Subtotal lines
    // searched for in the first test.
    gf.addExpression(QStringLiteral("\"Subtotal \" + format(DT_REFERENCIA, \"dd/mm/yyyy\")"), {5, 0, 100, 5});
    // Named with the group, this sum restarts for each date; the summary's sum below has no group
    // and runs over all rows.
    gf.addSum(QStringLiteral("VL_DOCUMENTO"), {150, 0, 40, 5}, QStringLiteral("Data")).setFormat(QStringLiteral("#,0.00;-#,0.00"));
    Band &s = r.main.addBand(BandType::Summary, 5);
    s.addLabel(QStringLiteral("Total"), {5, 0, 30, 5});
    s.addSum(QStringLiteral("VL_DOCUMENTO"), {150, 0, 40, 5}).setFormat(QStringLiteral("#,0.00;-#,0.00"));
    Band &pf = r.main.addBand(BandType::PageFooter, 10);
    pf.addSystem(SystemValue::PrintDateTime, {0, 2, 60, 5});
    // Prints the page number with the total page count, the text checked as the last entry of
    // pages 1 and 22.
    pf.addSystem(SystemValue::PageNofM, {140, 2, 50, 5}).setAlign(Align::Right);
    return r;
}

struct Fixture {
    std::unique_ptr<TablePipeline> data = titles();
    // Answers TX_TITULO and returns an empty QVariant for any other field, so the page header
    // shows the same title on every page.
    CallbackPipeline conf{QStringLiteral("Configuracao"), [](const QString &f) {
                              return f == QLatin1String("TX_TITULO") ? QVariant(QStringLiteral("Referência: Data de Vencimento")) : QVariant();
                          }};
    ReportEngine engine;
    Fixture()
    {
        engine.addPipeline(data.get());
        engine.addPipeline(&conf);
        // A fixed print time makes the footer text identical on every run, so it can be compared
        // exactly.
        engine.setPrintDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    }
};

// Formats cents as the report shows them: scaled to the raw unit and printed with two decimals.
QString money(qint64 cents) { return Currency::fromRaw(cents * 100).toString(2); }

} // namespace

TEST(ReportEngine, GroupedListingPagesSubtotalsAndTotal)
{
    Fixture f;
    const GeneratedReport out = f.engine.generate(listing());
    // Puts every engine error into the failure message.
    EXPECT_TRUE(f.engine.errors().isEmpty()) << f.engine.errors().join('\n').toStdString();
    // 25 groups of header + 40 details + footer, then the summary: 1051 bands of
    // 5 mm at 50 a page, so the summary is alone on page 22.
    ASSERT_EQ(out.pageCount(), 22);

    // textForm joins the texts of all pages into one string, one text per line, which the subtotal
    // search below relies on.
    const QString all = out.textForm();
    qint64 grand = 0;
    for (int g = 0; g < kRows / kPerDate; ++g) {
        qint64 sum = 0;
        // Adds the group's 40 amounts in cents, the figure the group footer's sum must print.
        for (int i = g * kPerDate; i < (g + 1) * kPerDate; ++i) sum += centsOf(i);
        grand += sum;
        // The footer's two texts must appear as consecutive lines, with the date formatted
        // day/month/year.
        const QString line = QStringLiteral("Subtotal %1\n%2\n").arg(dateOf(g * kPerDate).toString(QStringLiteral("dd/MM/yyyy")), money(sum));
        EXPECT_TRUE(all.contains(line)) << line.toStdString();
    }
    // Index 21 is the 22nd page, because pageTexts counts from zero. The page holds the repeated
    // page header texts, the summary and the footer; the line primitive adds no text.
    const QStringList last = out.pageTexts(21);
    EXPECT_EQ(last, (QStringList{QStringLiteral("Relatório de Pagamentos"), QStringLiteral("Referência: Data de Vencimento"),
                                 QStringLiteral("Total"), money(grand), QStringLiteral("05/03/2026 14:07:09"),
                                 QStringLiteral("Página 22 de 22")}));
    // Page 1: header, the first date, 48 more bands; the page header repeats on page 2.
    const QStringList first = out.pageTexts(0);
    // Indexes 0 and 1 are the page header's title label and configuration field, so the first
    // group header's date comes at 2 and the first detail at 3.
    EXPECT_EQ(first.at(2), QStringLiteral("01/01/2026"));
    EXPECT_EQ(first.at(3), QStringLiteral("Favorecido 0"));
    // The page count of the page footer comes last, after the print time.
    EXPECT_EQ(first.last(), QStringLiteral("Página 1 de 22"));
    EXPECT_EQ(out.pageTexts(1).at(0), QStringLiteral("Relatório de Pagamentos"));
}

TEST(ReportEngine, PdfWithoutDialogHoldsTheTexts)
{
    Fixture f;
    const GeneratedReport out = f.engine.generate(listing());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
    // Removes any leftover file, then writes a non-PDF file at the same path, so writePdf must
    // replace existing content.
    QFile::remove(pdf);
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier file");
    old.close();
    QString error;
    ASSERT_TRUE(ReportRenderer::writePdf(out, pdf, &error)) << error.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file starts with the five bytes %PDF-.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    file.close();

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without pdftotext the test ends here as skipped, after the file itself was checked.
    if (tool.isEmpty()) GTEST_SKIP() << "pdftotext not installed; text check skipped";
    QProcess p;
    // -layout keeps the page layout, and "-" sends the text to standard output.
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so 22 form feeds mean 22 pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 22);
    EXPECT_TRUE(text.contains(QStringLiteral("Relatório de Pagamentos")));
    // Checks the subtotal line of the last of the 25 dates.
    EXPECT_TRUE(text.contains(QStringLiteral("Subtotal 25/01/2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página 22 de 22")));
    qint64 grand = 0;
    for (int i = 0; i < kRows; ++i) grand += centsOf(i);
    // The grand total over all 1000 rows, the same figure the summary prints.
    EXPECT_TRUE(text.contains(money(grand))) << money(grand).toStdString();
}

TEST(ReportEngine, AggregatesCountsRunningSumsAndLastValue)
{
    TablePipeline data(QStringLiteral("Titulos"), {QStringLiteral("TX_CLIENTE"), QStringLiteral("VL")});
    data.addRow({QStringLiteral("Ana"), 10});
    data.addRow({QStringLiteral("Ana"), 20});
    data.addRow({QStringLiteral("Bia"), 5});
    data.addRow({QStringLiteral("Caio"), 1});
    data.addRow({QStringLiteral("Caio"), 2});
    data.addRow({QStringLiteral("Caio"), 3});
    Report r(QStringLiteral("Cobrança"));
    r.main.pipeline = QStringLiteral("Titulos");
    r.main.addGroup(QStringLiteral("Cliente"), QStringLiteral("TX_CLIENTE"));
    Band &d = r.main.addBand(BandType::Detail, 5);
    // str turns the numeric value into text for the concatenation.
    d.addExpression(QStringLiteral("\"corrido \" + str(VL)"), {0, 0, 30, 5});
    d.addSum(QStringLiteral("VL"), {40, 0, 30, 5}); // never reset: running sum
    Band &gf = r.main.addBand(BandType::GroupFooter, 5, QStringLiteral("Cliente"));
    gf.addField(QStringLiteral("TX_CLIENTE"), {0, 0, 30, 5});
    // Counts the group's rows and restarts for each customer. The sum and Last beside it also
    // reset per group, and Last keeps the group's final VL.
    gf.addCount({40, 0, 10, 5}, QStringLiteral("Cliente"));
    gf.addSum(QStringLiteral("VL"), {60, 0, 20, 5}, QStringLiteral("Cliente"));
    gf.addAggregate(AggregateFunction::Last, QStringLiteral("VL"), {90, 0, 20, 5}, QStringLiteral("Cliente"));
    Band &s = r.main.addBand(BandType::Summary, 5);
    s.addCount({0, 0, 10, 5}).setAccumulateOn(QStringLiteral("Cliente")); // count of groups
    // With no group, this counts every detail row: 6.
    s.addCount({20, 0, 10, 5});
    s.addSum(QStringLiteral("VL"), {40, 0, 20, 5});
    ReportEngine e;
    e.addPipeline(&data);
    const GeneratedReport out = e.generate(r);
    ASSERT_EQ(out.pageCount(), 1);
    // Trace: the running sum goes 10, 30, 35, 36, 38, 41. Ana's footer shows 2 rows, sum 30 and
    // last 20; Bia's shows 1, 5, 5; Caio's shows 3, 6, 3. The summary shows 3 groups, 6 rows and
    // 41.
    EXPECT_EQ(out.pageTexts(0), (QStringList{"corrido 10", "10", "corrido 20", "30", "Ana", "2", "30", "20",
                                             "corrido 5", "35", "Bia", "1", "5", "5",
                                             "corrido 1", "36", "corrido 2", "38", "corrido 3", "41", "Caio", "3", "6", "3",
                                             "3", "6", "41"}));
}

TEST(ReportEngine, NewPagePerGroupAndDetailsPerPage)
{
    TablePipeline data(QStringLiteral("Cartas"), {QStringLiteral("TX_CLIENTE"), QStringLiteral("CD_CREDITO")});
    for (int i = 0; i < 7; ++i) data.addRow({i < 3 ? QStringLiteral("Ana") : QStringLiteral("Bia"), QStringLiteral("D%1").arg(i)});
    Report r(QStringLiteral("Carta de Cobrança"));
    r.main.pipeline = QStringLiteral("Cartas");
    // The third argument starts a new page for each customer.
    r.main.addGroup(QStringLiteral("Cliente"), QStringLiteral("TX_CLIENTE"), true);
    r.main.addBand(BandType::GroupHeader, 10, QStringLiteral("Cliente")).addField(QStringLiteral("TX_CLIENTE"), {0, 0, 50, 5});
    Band &d = r.main.addBand(BandType::Detail, 98);
    // At most two details fit a page, so a group of three spills onto a second page.
    d.maxPerPage = 2;
    d.addField(QStringLiteral("CD_CREDITO"), {0, 0, 50, 5});
    ReportEngine e;
    e.addPipeline(&data);
    const GeneratedReport out = e.generate(r);
    // Ana: D0 D1 | D2 ; Bia (new page): D3 D4 | D5 D6
    ASSERT_EQ(out.pageCount(), 4);
    // Only the first page of a group carries its header; D2 continues on page 2 without it.
    EXPECT_EQ(out.pageTexts(0), (QStringList{"Ana", "D0", "D1"}));
    EXPECT_EQ(out.pageTexts(1), (QStringList{"D2"}));
    EXPECT_EQ(out.pageTexts(2), (QStringList{"Bia", "D3", "D4"}));
    EXPECT_EQ(out.pageTexts(3), (QStringList{"D5", "D6"}));
}

TEST(ReportEngine, GroupHeaderRepeatsOnTheNextPage)
{
    TablePipeline data(QStringLiteral("Cheques"), {QStringLiteral("TX_CONTA"), QStringLiteral("CD_CHEQUE")});
    for (int i = 0; i < 5; ++i) data.addRow({i < 4 ? QStringLiteral("Banco A") : QStringLiteral("Banco B"), QStringLiteral("C%1").arg(i)});
    Report r(QStringLiteral("Relatório de Cheques"));
    r.paper = Paper::custom(100, 100);
    r.main.pipeline = QStringLiteral("Cheques");
    // The fourth argument, true, reprints the group header when the group continues on a new page.
    r.main.addGroup(QStringLiteral("Conta"), QStringLiteral("TX_CONTA"), false, true);
    r.main.addBand(BandType::PageHeader, 10).addLabel(QStringLiteral("Cheques"), {0, 0, 50, 5});
    r.main.addBand(BandType::GroupHeader, 10, QStringLiteral("Conta")).addField(QStringLiteral("TX_CONTA"), {0, 0, 50, 5});
    r.main.addBand(BandType::Detail, 25).addField(QStringLiteral("CD_CHEQUE"), {0, 0, 50, 5});
    r.main.addBand(BandType::GroupFooter, 10, QStringLiteral("Conta")).addLabel(QStringLiteral("Valor Total"), {0, 0, 50, 5});
    ReportEngine e;
    e.addPipeline(&data);
    const GeneratedReport out = e.generate(r);
    // 90 mm of body under the page header: the group header and three cheques;
    // the fourth goes on under the repeated header.
    ASSERT_EQ(out.pageCount(), 2) << out.textForm().toStdString();
    // On page 1, the 10 mm group header plus three 25 mm cheques take 85 mm; a fourth cheque would
    // need 110.
    EXPECT_EQ(out.pageTexts(0), (QStringList{"Cheques", "Banco A", "C0", "C1", "C2"}));
    // Page 2 fills exactly: the repeated header (10), C3 (25), the footer (10), the Banco B header
    // (10), C4 (25) and the footer (10) make 90 mm.
    EXPECT_EQ(out.pageTexts(1), (QStringList{"Cheques", "Banco A", "C3", "Valor Total", "Banco B", "C4", "Valor Total"}));

    // Without the flag the continued group has no header on page 2.
    r.main.groups[0].reprintHeader = false;
    // Without the reprinted header, page 2 uses 80 mm of its 90.
    EXPECT_EQ(e.generate(r).pageTexts(1), (QStringList{"Cheques", "C3", "Valor Total", "Banco B", "C4", "Valor Total"}));
}

TEST(ReportEngine, PageHeaderOnlyReportShowsTheFirstRecord)
{
    TablePipeline data(QStringLiteral("Cobranca"), {QStringLiteral("TX_NOME"), QStringLiteral("VL_DOCUMENTO")});
    data.addRow({QStringLiteral("Primeiro"), 12.5});
    data.addRow({QStringLiteral("Segundo"), 3.0});
    Report r(QStringLiteral("Cobrança Recibo"));
    r.paper = Paper::letter();
    r.main.pipeline = QStringLiteral("Cobranca");
    Band &ph = r.main.addBand(BandType::PageHeader, 120);
    ph.addLabel(QStringLiteral("RECIBO"), {80, 0, 40, 8});
    ph.addExpression(QStringLiteral("\"Recebemos de \" + TX_NOME"), {0, 10, 150, 5});
    ph.addField(QStringLiteral("VL_DOCUMENTO"), {0, 20, 50, 5}).setFormat(QStringLiteral("$#,0.00;-$#,0.00"));
    // A zero-height detail band reads the records without taking space, so one page results and
    // the page header shows the first row's values.
    r.main.addBand(BandType::Detail, 0);
    ReportEngine e;
    e.addPipeline(&data);
    const GeneratedReport out = e.generate(r);
    ASSERT_EQ(out.pageCount(), 1);
    // The dollar sign in the format comes out as the R$ currency symbol with a comma for decimals,
    // so 12.5 prints as R$12,50.
    EXPECT_EQ(out.pageTexts(0), (QStringList{"RECIBO", "Recebemos de Primeiro", "R$12,50"}));
}

TEST(ReportEngine, NoRecordsGiveOneBlankPageWithTheMessage)
{
    TablePipeline data(QStringLiteral("Cobranca"), {QStringLiteral("TX_NOME")});
    Report r = listing();
    // Points the listing at an empty pipeline whose fields differ from the layout's.
    r.main.pipeline = QStringLiteral("Cobranca");
    r.noDataText = QStringLiteral("Nenhum registro encontrado");
    ReportEngine e;
    e.addPipeline(&data);
    const GeneratedReport out = e.generate(r);
    ASSERT_EQ(out.pageCount(), 1);
    // With no records, the page holds only noDataText: no page header, footer, group or summary
    // band prints.
    EXPECT_EQ(out.pageTexts(0), QStringList{QStringLiteral("Nenhum registro encontrado")});
}

TEST(ReportEngine, SubReportsFollowTheMasterRecordAndTwoListsShareOneReport)
{
    TablePipeline accounts(QStringLiteral("Contas"), {QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO")});
    accounts.addRow({1, QStringLiteral("Caixa")});
    accounts.addRow({2, QStringLiteral("Banco")});
    TablePipeline payments(QStringLiteral("Pagamentos"), {QStringLiteral("ID_CONTA_DEBITO"), QStringLiteral("TX_DESCRICAO"), QStringLiteral("VL_PAGAMENTO")});
    payments.addRow({1, QStringLiteral("Luz"), QVariant::fromValue(Currency::fromRaw(400000))});
    payments.addRow({2, QStringLiteral("Tarifa"), QVariant::fromValue(Currency::fromRaw(125000))});
    payments.addRow({1, QStringLiteral("Água"), QVariant::fromValue(Currency::fromRaw(100000))});
    // For each account, payments yields only the rows whose ID_CONTA_DEBITO equals the current
    // ID_PLANOCONTA.
    payments.setMasterLink(&accounts, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("ID_CONTA_DEBITO"));
    TablePipeline receipts(QStringLiteral("Recebimentos"), {QStringLiteral("ID_CONTA_CREDITO"), QStringLiteral("TX_DESCRICAO"), QStringLiteral("VL_RECEBIMENTO")});
    receipts.addRow({1, QStringLiteral("Venda"), QVariant::fromValue(Currency::fromRaw(1000000))});
    // The receipts use a callback of their own to follow the master.
    int syncs = 0;
    receipts.setMasterLink(&accounts, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("ID_CONTA_CREDITO"));
    // The callback counts each time the receipts follow a new master row.
    receipts.setMasterSync([&] { ++syncs; });

    Report r(QStringLiteral("Relatório de Movimento Diário"));
    r.paper = Paper::a4(Orientation::Landscape);
    r.main.pipeline = QStringLiteral("Contas");
    Band &d = r.main.addBand(BandType::Detail, 6);
    d.addExpression(QStringLiteral("\"Conta: \" + TX_TITULO"), {0, 0, 80, 5});
    Section &pag = d.addSubReport(QStringLiteral("Pagamentos"), {5, 6, 200, 20});
    pag.addBand(BandType::Title, 5).addLabel(QStringLiteral("Pagamentos"), {0, 0, 50, 5});
    pag.addBand(BandType::Detail, 5).addField(QStringLiteral("TX_DESCRICAO"), {0, 0, 50, 5});
    Band &ps = pag.addBand(BandType::Summary, 5);
    ps.addLabel(QStringLiteral("Total de Pagamentos"), {0, 0, 50, 5});
    // Raw amounts are ten-thousandths, so Luz (400000) and Água (100000) add to 500000, printed as
    // 50,00.
    ps.addSum(QStringLiteral("VL_PAGAMENTO"), {60, 0, 30, 5}).setFormat(QStringLiteral("#,##0.00"));
    // A second sub-report in the same band; its lines print after the first sub-report's.
    Section &rec = d.addSubReport(QStringLiteral("Recebimentos"), {5, 7, 200, 20});
    rec.addBand(BandType::Title, 5).addLabel(QStringLiteral("Recebimentos"), {0, 0, 50, 5});
    rec.addBand(BandType::Detail, 5).addField(QStringLiteral("TX_DESCRICAO"), {0, 0, 50, 5});
    // This summary has no label, so only its sum, 100,00, appears.
    rec.addBand(BandType::Summary, 5).addSum(QStringLiteral("VL_RECEBIMENTO"), {60, 0, 30, 5}).setFormat(QStringLiteral("#,##0.00"));
    Band &s = r.main.addBand(BandType::Summary, 5);
    s.addLabel(QStringLiteral("Fim"), {0, 0, 20, 5});

    ReportEngine e;
    e.addPipeline(&accounts);
    e.addPipeline(&payments);
    e.addPipeline(&receipts);
    const GeneratedReport out = e.generate(r);
    ASSERT_EQ(out.pageCount(), 1);
    // Banco has no receipts, and its Recebimentos sub-report prints nothing, not even its title.
    EXPECT_EQ(out.pageTexts(0), (QStringList{"Conta: Caixa", "Pagamentos", "Luz", "Água", "Total de Pagamentos", "50,00",
                                             "Recebimentos", "Venda", "100,00",
                                             "Conta: Banco", "Pagamentos", "Tarifa", "Total de Pagamentos", "12,50", "Fim"}));
    // One sync per account row, two in all.
    EXPECT_EQ(syncs, 2);
    // Sub-report items sit at the sub-report's left edge.
    for (const Primitive &p : out.pages[0].items) {
        if (p.text == QLatin1String("Luz")) {
            // The field sits at x 0 inside a sub-report placed at x 5, so it lands 5 mm right of
            // the left margin.
            EXPECT_DOUBLE_EQ(p.rect.left(), r.paper.marginLeft + 5);
        }
    }
}

TEST(ReportEngine, JustifiedMemoWithIndentWrapsAndStretchesTheBand)
{
    Report r(QStringLiteral("Carta"));
    Band &d = r.main.addBand(BandType::Detail, 10);
    const QString text = QStringLiteral("Lamentamos comunicar que se o pagamento não for efetuado dentro de 72 horas de recebida "
                                        "esta correspondência, o serviço poderá ser desconectado.\nSeguem nossos dados para contato.");
    // The memo is 80 mm wide, justified, with a 10 mm first-line indent, and stretches its band to
    // fit the lines it needs.
    d.addMemo(text, {0, 0, 80, 5}).setAlign(Align::Justify).setFirstLineIndent(10).setStretch();
    r.main.addBand(BandType::Summary, 5).addLabel(QStringLiteral("Atenciosamente"), {0, 0, 50, 5});
    ReportEngine e;
    const GeneratedReport out = e.generate(r);
    ASSERT_EQ(out.pageCount(), 1);
    std::vector<Primitive> lines;
    double summaryTop = 0;
    for (const Primitive &p : out.pages[0].items) {
        if (p.text == QLatin1String("Atenciosamente")) summaryTop = p.rect.top();
        else lines.push_back(p);
    }
    // The text needs at least four lines of 80 mm.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_DOUBLE_EQ(lines[0].rect.left(), r.paper.marginLeft + 10);       // indented first line
    EXPECT_DOUBLE_EQ(lines[1].rect.left(), r.paper.marginLeft);
    EXPECT_TRUE(lines[0].justify);
    EXPECT_EQ(lines.back().text, QStringLiteral("Seguem nossos dados para contato."));
    EXPECT_FALSE(lines.back().justify);                                     // last line of a paragraph
    EXPECT_DOUBLE_EQ(lines.back().rect.left(), r.paper.marginLeft + 10);    // a new paragraph
    // The line before it closes the first paragraph, so it is not justified either.
    EXPECT_FALSE(lines[lines.size() - 2].justify);
    QStringList words;
    for (const Primitive &p : lines) words << p.text;
    // Rejoining the line texts with spaces gives back the original words, with the newline read as
    // a space, so wrapping loses or splits no word.
    EXPECT_EQ(words.join(' ').split(' '), QString(text).replace('\n', ' ').split(' '));
    // The band grew to the lines, so the summary comes after the last one.
    EXPECT_GE(summaryTop + 1e-9, lines.back().rect.bottom());
    // Each line's measured width fits its rect, with a small tolerance for rounding.
    for (const Primitive &p : lines) EXPECT_LE(ReportEngine::textWidth(p.font, p.text), p.rect.width() + 1e-6);
}

TEST(ReportEngine, CancelStopsBetweenBands)
{
    Fixture f;
    int bands = 0;
    // The check is polled as the run goes on; from its 301st call it returns true and the run
    // stops.
    f.engine.setCancelCheck([&] { return ++bands > 300; });
    const GeneratedReport out = f.engine.generate(listing());
    EXPECT_TRUE(out.cancelled);
    // Fewer than the 22 pages of a full run are kept.
    EXPECT_LT(out.pageCount(), 22);
    // The engine reports that it is no longer running once generate returns, even after a cancel.
    EXPECT_FALSE(f.engine.isRunning());

    // The flag set from the progress callback (a Cancel button) stops it as well.
    Fixture g;
    // The callback gets the page number being made; calling cancel() there on page 3 ends the run
    // with three pages.
    g.engine.setProgressCallback([&](int page, int) { if (page == 3) g.engine.cancel(); });
    const GeneratedReport second = g.engine.generate(listing());
    EXPECT_TRUE(second.cancelled);
    EXPECT_EQ(second.pageCount(), 3);
}

TEST(ReportEngine, UnknownPipelineAndBadExpressionAreReported)
{
    Report r(QStringLiteral("X"));
    r.main.pipeline = QStringLiteral("Nada");
    ReportEngine e;
    // The main pipeline names a pipeline that was never added. One page is still produced, and
    // errors() names the pipeline.
    const GeneratedReport out = e.generate(r);
    EXPECT_EQ(out.pageCount(), 1);
    EXPECT_TRUE(e.errors().join(' ').contains(QStringLiteral("Nada")));

    Report s(QStringLiteral("Y"));
    s.main.addBand(BandType::Detail, 5).addExpression(QStringLiteral("1 +"), {0, 0, 10, 5});
    e.generate(s);
    // The count is 1, not 2, so errors() holds only the latest run's messages.
    EXPECT_EQ(e.errors().size(), 1);
}

TEST(ReportEngine, ImagesFromBlobAndFileAndTheCurrentRowOfAnotherPipeline)
{
    QTemporaryDir dir;
    QImage logo(40, 20, QImage::Format_RGB32);
    // The file image is red and the blob image is blue, so each drawn image can be identified by
    // its first pixel.
    logo.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(file));
    QByteArray blob;
    {
        QImage bank(10, 10, QImage::Format_RGB32);
        bank.fill(Qt::blue);
        QBuffer buffer(&blob);
        buffer.open(QIODevice::WriteOnly);
        bank.save(&buffer, "PNG");
    }
    TablePipeline accounts(QStringLiteral("Contas"), {QStringLiteral("TX_TITULAR"), QStringLiteral("BL_LOGO")});
    accounts.addRow({QStringLiteral("Primeira"), QByteArray()});
    accounts.addRow({QStringLiteral("Segunda"), blob});
    // Moves accounts to its second row, Segunda, whose blob holds the blue picture.
    accounts.first();
    accounts.next(); // located before the report runs
    // Exposes the current row of accounts as a pipeline, so both detail rows see Segunda.
    CurrentRowPipeline bank(QStringLiteral("ContasBancarias"), &accounts);
    TablePipeline titles(QStringLiteral("Cobranca"), {QStringLiteral("CD_CREDITO")});
    titles.addRow({QStringLiteral("001")});
    titles.addRow({QStringLiteral("002")});

    Report r(QStringLiteral("Cobrança Carnês"));
    r.paper = Paper::a4(Orientation::Landscape);
    r.paper.setMargins(0, 2.5, 0, 0);
    r.main.pipeline = QStringLiteral("Cobranca");
    Band &d = r.main.addBand(BandType::Detail, 98);
    d.addImageFile(file, {0, 0, 20, 20});
    d.addImageField(QStringLiteral("BL_LOGO"), {30, 0, 10, 10}, QStringLiteral("ContasBancarias"));
    d.addField(QStringLiteral("TX_TITULAR"), {50, 0, 40, 5}, QStringLiteral("ContasBancarias"));
    d.addField(QStringLiteral("CD_CREDITO"), {100, 0, 40, 5});
    ReportEngine e;
    e.addPipeline(&titles);
    // Only titles and bank are added; accounts is reached through bank.
    e.addPipeline(&bank);
    const GeneratedReport out = e.generate(r);
    ASSERT_EQ(out.pageCount(), 1); // two 98 mm leaves on a landscape page
    EXPECT_EQ(out.pageTexts(0), (QStringList{"Segunda", "001", "Segunda", "002"}));
    int images = 0;
    for (const Primitive &p : out.pages[0].items) {
        if (p.kind != Primitive::Image) continue;
        ++images;
        // In each band the file image comes before the blob, so odd counts are red and even counts
        // are blue.
        EXPECT_EQ(p.image.pixelColor(0, 0), images % 2 ? QColor(Qt::red) : QColor(Qt::blue));
    }
    EXPECT_EQ(images, 4);
    const QImage page = ReportRenderer::renderPage(out, 0, 100);
    // At 100 dots per inch, a 297 mm landscape page is 297 * 100 / 25.4 ≈ 1169.3 pixels, rounded
    // up to 1170.
    EXPECT_EQ(page.width(), qCeil(297 * 100 / 25.4));
    const double px = 100 / 25.4;
    // A point 5 mm across and 5 mm below the 2.5 mm top margin lies inside the 20 mm file image.
    EXPECT_EQ(page.pixelColor(int(5 * px), int((2.5 + 5) * px)), QColor(Qt::red));
    // A point 35 mm across lies inside the blob image, which spans 30 to 40 mm.
    EXPECT_EQ(page.pixelColor(int(35 * px), int((2.5 + 5) * px)), QColor(Qt::blue));
}

// An image item names any path a layout's author typed: only a regular file
// within the size of a picture is read.  A pipe (which would hold the
// printing until something wrote to it), a folder, a device or a huge file
// is left out, the rest of the page prints, and errors() names the file.
TEST(ReportEngine, AnImageIsReadOnlyFromARegularFileOfAPicturesSize)
{
    QTemporaryDir dir;
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString picture = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(picture));
    const QString pipe = dir.filePath(QStringLiteral("fila"));
    // Creates a named pipe in the temporary folder; mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = dir.filePath(QStringLiteral("enorme.png"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the limit; resize sets the length without writing any picture data.
        ASSERT_TRUE(f.resize(MaxPictureFileBytes + 1));
    }
    // Each case is a path and whether its image should be drawn; only the real PNG is drawn. The
    // others cover a pipe, a folder, a character device, an oversized file and a path that does
    // not exist.
    const struct {
        QString file;
        bool drawn;
    } cases[] = {
        {picture, true},
        {pipe, false},
        {dir.path(), false},
        {QStringLiteral("/dev/zero"), false},
        {huge, false},
        {dir.filePath(QStringLiteral("nenhum.png")), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        Report r(QStringLiteral("Imagem"));
        Band &d = r.main.addBand(BandType::Detail, 20);
        d.addImageFile(c.file, {0, 0, 20, 20});
        d.addLabel(QStringLiteral("Depois da imagem"), {30, 0, 50, 5});
        ReportEngine e;
        const GeneratedReport out = e.generate(r);
        ASSERT_EQ(out.pageCount(), 1);
        // The label after the image prints in every case.
        EXPECT_EQ(out.pageTexts(0), QStringList{QStringLiteral("Depois da imagem")});
        int images = 0;
        for (const Primitive &p : out.pages[0].items) images += p.kind == Primitive::Image;
        EXPECT_EQ(images, c.drawn ? 1 : 0);
        // An error is reported exactly when the image is not drawn.
        EXPECT_EQ(e.errors().isEmpty(), c.drawn) << e.errors().join(u'|').toStdString();
    }
}

// The run walks sub-reports and expressions by recursion: a layout in memory
// nested past the limits gives no pages and says why; one at the limit prints.
TEST(ReportEngine, ALayoutNestedPastTheLimitsGivesNoPages)
{
    // Builds levels + 1 detail bands. Each band except the last holds a sub-report that the next
    // band goes into, so the chain of sub-reports is levels deep.
    const auto nest = [](int levels) {
        Report r(QStringLiteral("Fundo"));
        Section *s = &r.main;
        for (int i = 0; i <= levels; ++i) {
            Band &b = s->addBand(BandType::Detail, 5);
            b.addLabel(QStringLiteral("Nível %1").arg(i), {0, 0, 40, 5});
            if (i < levels) s = &b.addSubReport(QString(), {0, 0, 10, 5});
        }
        return r;
    };
    ReportEngine e;
    const GeneratedReport atTheLimit = e.generate(nest(Report::MaxSubReportDepth));
    ASSERT_EQ(atTheLimit.pageCount(), 1);
    // One label per level, levels 0 to MaxSubReportDepth.
    EXPECT_EQ(atTheLimit.pageTexts(0).size(), Report::MaxSubReportDepth + 1);
    EXPECT_TRUE(e.errors().isEmpty());

    const GeneratedReport past = e.generate(nest(Report::MaxSubReportDepth + 1));
    // Past the limit, the run yields no pages at all rather than a partial report.
    EXPECT_EQ(past.pageCount(), 0);
    EXPECT_EQ(e.errors(), QStringList{QStringLiteral("há sub-relatórios dentro de sub-relatórios em mais de 16 níveis")});
    // missingData returns an empty list for the same over-deep layout.
    EXPECT_TRUE(e.missingData(nest(Report::MaxSubReportDepth + 1)).isEmpty());

    Report expression(QStringLiteral("Expressão"));
    // 30000 opening parentheses nest the expression too deeply. The run gives no pages and a
    // single error that quotes the start of the expression.
    expression.main.addBand(BandType::Detail, 5).addExpression(QString(30000, QLatin1Char('(')), {0, 0, 40, 5});
    EXPECT_EQ(e.generate(expression).pageCount(), 0);
    ASSERT_EQ(e.errors().size(), 1);
    EXPECT_TRUE(e.errors().first().startsWith(QStringLiteral("a expressão \"((((")));
}

TEST(ReportEngine, PaperSizesReachThePdfAndThePrinter)
{
    // The path is empty when pdfinfo is not installed; the PDFs are still written and only the
    // size check is skipped.
    const QString info = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    QTemporaryDir dir;
    struct Case { Paper paper; const char *size; };
    // Qt writes page sizes in whole points.
    const Case cases[] = {
        {Paper::a4(), "595 x 842"},
        {Paper::a4(Orientation::Landscape), "842 x 595"},
        {Paper::letter(), "612 x 792"},
        {Paper::custom(172, 102), "488 x 289"},
    };
    for (const Case &c : cases) {
        Report r(QStringLiteral("Papel"));
        r.paper = c.paper;
        r.main.addBand(BandType::Detail, 5).addLabel(QStringLiteral("Olá"), {0, 0, 20, 5});
        ReportEngine e;
        const GeneratedReport out = e.generate(r);
        const QString pdf = dir.filePath(QStringLiteral("papel.pdf"));
        // Each case overwrites the same file.
        ASSERT_TRUE(ReportRenderer::writePdf(out, pdf));
        if (info.isEmpty()) continue;
        QProcess p;
        p.start(info, {pdf});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // A custom 172 by 102 mm page is 172 / 25.4 * 72 ≈ 487.6 by 102 / 25.4 * 72 ≈ 289.1
        // points, rounded to the expected 488 x 289.
        EXPECT_TRUE(text.contains(QLatin1String(c.size))) << c.size << "\n" << text.toStdString();
    }

    // Printing without a dialog on a printer set to a PDF file.
    Fixture f;
    const GeneratedReport out = f.engine.generate(listing());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath(QStringLiteral("impresso.pdf"));
    printer.setOutputFileName(printed);
    printer.setPrintRange(QPrinter::PageRange);
    // Pages 2 and 3 only, counted from 1.
    printer.setFromTo(2, 3);
    ASSERT_TRUE(ReportRenderer::print(out, printer));
    ASSERT_TRUE(QFile::exists(printed));
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return;
    QProcess p;
    p.start(tool, {printed, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Two form feeds mean two pages printed: page 2 is among them and page 1 is not.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Página 2 de 22")));
    EXPECT_FALSE(text.contains(QStringLiteral("Página 1 de 22")));
}

TEST(ReportEngine, TextFormMatchesTheCheckedInReference)
{
    TablePipeline data(QStringLiteral("Cheques"), {QStringLiteral("TX_CONTABANCARIA"), QStringLiteral("CD_CHEQUE"),
                                                   QStringLiteral("TP_SITUACAO"), QStringLiteral("VL_CHEQUE")});
    data.addRow({QStringLiteral("Banco do Brasil"), QStringLiteral("000101"), QStringLiteral("E"), 1500.0});
    data.addRow({QStringLiteral("Banco do Brasil"), QStringLiteral("000102"), QStringLiteral("X"), 20.5});
    data.addRow({QStringLiteral("Itaú"), QStringLiteral("000007"), QStringLiteral("C"), -3.25});
    Report r(QStringLiteral("Relatório de Cheques"));
    r.main.pipeline = QStringLiteral("Cheques");
    r.main.addGroup(QStringLiteral("Conta"), QStringLiteral("TX_CONTABANCARIA"));
    Band &ph = r.main.addBand(BandType::PageHeader, 12);
    ph.addLabel(QStringLiteral("Relatório de Cheques"), {0, 0, 80, 6});
    ph.addLabel(QStringLiteral("Sistema Brivasol"), {150, 0, 40, 6}).setAlign(Align::Right);
    r.main.addBand(BandType::GroupHeader, 6, QStringLiteral("Conta")).addField(QStringLiteral("TX_CONTABANCARIA"), {0, 0, 80, 5});
    Band &d = r.main.addBand(BandType::Detail, 5);
    d.addField(QStringLiteral("CD_CHEQUE"), {0, 0, 20, 5});
    d.addField(QStringLiteral("VL_CHEQUE"), {60, 0, 30, 5}).setFormat(QStringLiteral("#,##0.00")).setAlign(Align::Right);
    // map pairs each code with its text; C has no pair in the list.
    d.addExpression(QStringLiteral("map(TP_SITUACAO, 'X', 'Cancelado', 'E', 'Emitido')"), {100, 0, 30, 5});
    Band &gf = r.main.addBand(BandType::GroupFooter, 6, QStringLiteral("Conta"));
    gf.addLabel(QStringLiteral("Valor Total"), {0, 0, 30, 5});
    gf.addSum(QStringLiteral("VL_CHEQUE"), {60, 0, 30, 5}, QStringLiteral("Conta")).setFormat(QStringLiteral("#,0.00;-#,0.00"));
    Band &s = r.main.addBand(BandType::Summary, 6);
    s.addLabel(QStringLiteral("Valor Total"), {0, 0, 30, 5});
    s.addSum(QStringLiteral("VL_CHEQUE"), {60, 0, 30, 5}).setFormat(QStringLiteral("#,0.00;-#,0.00"));
    // The quoted de is literal text placed between the day, the month name and the year.
    r.main.addBand(BandType::PageFooter, 8).addSystem(SystemValue::PrintDate, {0, 0, 40, 5}, QStringLiteral("dd \"de\" mmmm \"de\" yyyy"));
    ReportEngine e;
    e.addPipeline(&data);
    // Fixes the print date so the footer matches the reference on every run.
    e.setPrintDateTime(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    const QString text = e.generate(r).textForm();

    // The reference folder comes from an environment variable, and the text form must match the
    // file character for character.
    QFile ref(qEnvironmentVariable("ORVANEL_TEST_DATA") + QStringLiteral("/report/relatorio_cheques.txt"));
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << ref.fileName().toStdString();
    EXPECT_EQ(text, QString::fromUtf8(ref.readAll())) << text.toStdString();
}
