/*
 * Round-trips report layouts through XML and checks the depth limits applied to them. everything()
 * builds a Report with a wide spread of bands, items, groups, a sub-report and aggregates, using
 * awkward text (quotes, ampersands, angle brackets, leading and trailing spaces, blank lines) and
 * binary image bytes. toXml followed by fromXml must then give an equal Report and byte-identical
 * XML. Other tests corrupt that XML, or nest sub-reports and expressions past their limits, and
 * expect fromXml to fail with a non-empty or exact message; depthProblem applies the same checks
 * to a layout built in memory.
 */
#include "report/ReportModel.h"
#include "support/LeiautesProfundos.h"
#include <gtest/gtest.h>

namespace {
Report everything()
{
    // The name holds an ampersand and angle brackets, so it must be escaped on write and restored
    // on read.
    Report r(QStringLiteral("Cobrança Boletos Banco & Cia <1>"));
    r.paper = Paper::custom(172, 102);
    // Zero and fractional margins must come back exactly.
    r.paper.setMargins(0, 2.5, 6.35, 0.1);
    r.noDataText = QStringLiteral("Sem dados");
    r.main.pipeline = QStringLiteral("Cobranca");
    r.main.addGroup(QStringLiteral("Cliente"), QStringLiteral("TX_CLIENTE"), true);
    r.main.addGroup(QStringLiteral("Mes"), QStringLiteral("month(DT_VENCIMENTO)"), false, true);
    Band &ph = r.main.addBand(BandType::PageHeader, 20.3);
    ph.printOnFirstPage = false;
    ph.addLabel(QStringLiteral("\"RECIBO\" & <cia>"), {1.1, 2.2, 33.3, 4.4}).setName(QStringLiteral("lblTitulo")).setBold().setItalic().setFontSize(14.5);
    ph.addImageFile(QStringLiteral("/tmp/logo.png"), {0, 0, 20, 10}).setScaling(ImageScaling::Stretch);
    Item &img = ph.addImageField(QStringLiteral("BL_LOGO"), {30, 0, 20, 10}, QStringLiteral("ContasBancarias"));
    // The length is given explicitly so the embedded NUL, CR and LF bytes are all kept in the
    // array.
    img.imageData = QByteArray("\x89PNG\r\n\x1a\n\x00\x01", 10);
    // A hidden band checks that visible=false survives the round trip.
    r.main.addBand(BandType::Title, 7).visible = false;
    r.main.addBand(BandType::GroupHeader, 6, QStringLiteral("Cliente")).addField(QStringLiteral("TX_CLIENTE"), {0, 0, 50, 5});
    Band &d = r.main.addBand(BandType::Detail, 98);
    d.maxPerPage = 2;
    d.addField(QStringLiteral("VL_DOCUMENTO"), {100, 0, 30, 5}).setFormat(QStringLiteral("#,0.00;-#,0.00")).setAlign(Align::Right);
    // Leading and trailing spaces and an empty line in memo text must not be trimmed or collapsed.
    d.addMemo(QStringLiteral("  Linha um\nLinha dois  \n\nfim"), {0, 6, 80, 20}).setAlign(Align::Justify).setFirstLineIndent(10).setStretch();
    d.addExpression(QStringLiteral("map(TP_SITUACAO, \"X\", \"Cancelado\", 'E', 'Emitido')"), {0, 30, 40, 5}).setWordWrap();
    // The module width is read back later as the double 0.267.
    d.addBarcode(QStringLiteral("TX_CODIGO_BARRAS"), {0, 40, 128.6, 13.5}).setBarModule(0.267, 3);
    d.addLine({0, 60, 190, 0}).setPenWidth(0.5);
    d.addLine({95, 0, 0, 98}, LineDirection::Vertical);
    d.addShape(ShapeKind::RoundRect, {0, 70, 50, 20}).setFill(QColor(200, 200, 255, 128));
    Item &e = d.addShape(ShapeKind::Ellipse, {60, 70, 20, 20});
    // An invalid QColor, meaning no pen, has to round-trip as well.
    e.penColor = QColor();
    e.font.color = Qt::red;
    e.font.underline = true;
    e.visible = false;
    // addSubReport returns the nested Section, which gets its own detail and summary bands.
    Section &sub = d.addSubReport(QStringLiteral("Contratos"), {0, 92, 190, 5});
    sub.addBand(BandType::Detail, 4).addField(QStringLiteral("CD_CONTRATO"), {0, 0, 30, 4});
    sub.addBand(BandType::Summary, 4).addCount({0, 0, 30, 4});
    Band &gf = r.main.addBand(BandType::GroupFooter, 6, QStringLiteral("Cliente"));
    gf.addAggregate(AggregateFunction::Last, QStringLiteral("VL"), {0, 0, 20, 5}, QStringLiteral("Cliente")).setAccumulateOn(QStringLiteral("Mes"));
    gf.addAggregate(AggregateFunction::Average, QString(), {30, 0, 20, 5}).expression = QStringLiteral("VL * 2");
    Band &pf = r.main.addBand(BandType::PageFooter, 10);
    pf.addSystem(SystemValue::PrintDateTime, {0, 0, 50, 5}, QStringLiteral("dd/mm/yyyy hh:nn"));
    pf.addSystem(SystemValue::PageNofM, {140, 0, 50, 5});
    return r;
}
}

TEST(ReportXml, RoundTripIsExact)
{
    const Report r = everything();
    const QByteArray xml = r.toXml();
    QString error;
    // On failure, error holds the reason and is printed.
    const auto back = Report::fromXml(xml, &error);
    ASSERT_TRUE(back.has_value()) << error.toStdString();
    EXPECT_TRUE(*back == r);
    // Writing the read-back layout must reproduce the original bytes exactly.
    EXPECT_EQ(back->toXml(), xml);
    // Bands are indexed in the order added: 0 page header, 1 title, 2 group header, 3 detail;
    // detail item 1 is the memo and item 3 is the barcode.
    EXPECT_EQ(back->main.bands[3].items[1].text, QStringLiteral("  Linha um\nLinha dois  \n\nfim"));
    EXPECT_EQ(back->main.bands[0].items[2].imageData, QByteArray("\x89PNG\r\n\x1a\n\x00\x01", 10));
    EXPECT_DOUBLE_EQ(back->main.bands[3].items[3].moduleWidth, 0.267);

    // A layout of the default report, with nothing but its name.
    const Report empty(QStringLiteral("Vazio"));
    // A report holding only its defaults must also read back equal.
    const auto emptyBack = Report::fromXml(empty.toXml());
    ASSERT_TRUE(emptyBack.has_value());
    EXPECT_TRUE(*emptyBack == empty);
}

TEST(ReportXml, DamagedLayoutsAreRefused)
{
    // Each corruption edits attribute text that the serializer is expected to emit verbatim; if
    // the attribute is missing, replace changes nothing.
    const QByteArray good = everything().toXml();
    struct Case { QByteArray xml; const char *why; };
    QByteArray wrongVersion = good;
    wrongVersion.replace("format=\"1\"", "format=\"9\"");
    QByteArray badNumber = good;
    badNumber.replace("height=\"98\"", "height=\"noventa\"");
    QByteArray badType = good;
    badType.replace("type=\"barcode\"", "type=\"qrcode\"");
    // Empty input, non-XML text, truncation, an unknown format version, a non-numeric height, an
    // unknown item type and a foreign root element.
    const Case cases[] = {
        {QByteArray(), "empty"},
        {QByteArray("not xml at all"), "garbage"},
        {good.left(good.size() / 2), "cut short"},
        {wrongVersion, "format"},
        {badNumber, "number"},
        {badType, "item type"},
        {QByteArray("<?xml version=\"1.0\"?><other/>"), "other document"},
    };
    // Every damaged layout must be refused with a non-empty reason.
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(Report::fromXml(c.xml, &error).has_value()) << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.why;
    }
}

// A layout is data that any user allowed to edit layouts can store: one
// nested past the limits is refused while it is read, saying why, before it
// could exhaust the stack there or wherever it is walked.  Layouts at the
// limits read and write back whole.
TEST(ReportXml, LayoutsNestedPastTheLimitsAreRefused)
{
    // The exact messages state the limits as 16 sub-report levels and 128 expression levels.
    const QString subReports = QStringLiteral("há sub-relatórios dentro de sub-relatórios em mais de 16 níveis");
    const QString expression =
        QStringLiteral("a expressão \"%1...\" tem parênteses, funções ou operações encaixados em mais de 128 níveis")
            .arg(QString(40, QLatin1Char('(')));
    QByteArray deepExpression = everything().toXml();
    // Replaces the Average aggregate's expression, so aggregate expressions are depth-checked on
    // read.
    deepExpression.replace("VL * 2", expressaoParenteses(30000).toUtf8());
    QByteArray deepBreak = everything().toXml();
    // A group's breakOn text is checked like any other expression.
    deepBreak.replace("breakOn=\"TX_CLIENTE\"", "breakOn=\"" + expressaoParenteses(30000).toUtf8() + "\"");
    const struct {
        const char *why;
        QByteArray xml;
        QString error;
    } cases[] = {
        {"sub-reports 100 000 deep", leiauteSubRelatoriosAninhados(100000, QStringLiteral("Fundo")), subReports},
        {"one level past the limit", leiauteSubRelatoriosAninhados(Report::MaxSubReportDepth + 1, QStringLiteral("Fundo")),
         subReports},
        {"an expression of 30 000 brackets", deepExpression, expression},
        {"a group broken on 30 000 brackets", deepBreak, expression},
    };
    // Each case must fail with exactly the expected text.
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(Report::fromXml(c.xml, &error).has_value()) << c.why;
        EXPECT_EQ(error, c.error) << c.why;
    }

    // Exactly MaxSubReportDepth levels is accepted, reports no depth problem, and survives a write
    // and read unchanged.
    const auto atTheLimit = Report::fromXml(leiauteSubRelatoriosAninhados(Report::MaxSubReportDepth, QStringLiteral("Fundo")));
    ASSERT_TRUE(atTheLimit.has_value());
    EXPECT_TRUE(atTheLimit->depthProblem().isEmpty());
    EXPECT_EQ(Report::fromXml(atTheLimit->toXml()), atTheLimit);
}

// The same limits hold for a layout in memory, as the designer leaves it.
TEST(ReportXml, TheDepthCheckOfALayoutInMemory)
{
    // Each level adds a Detail band holding a sub-report to the current section, then descends
    // into it, so levels equals the nesting depth.
    const auto nest = [](int levels) {
        Report r(QStringLiteral("Fundo"));
        Section *s = &r.main;
        for (int i = 0; i < levels; ++i) s = &s->addBand(BandType::Detail, 5).addSubReport(QString(), {0, 0, 10, 5});
        return r;
    };
    EXPECT_TRUE(nest(Report::MaxSubReportDepth).depthProblem().isEmpty());
    // One level more than the limit gives the same message that fromXml reports.
    EXPECT_EQ(nest(Report::MaxSubReportDepth + 1).depthProblem(),
              QStringLiteral("há sub-relatórios dentro de sub-relatórios em mais de 16 níveis"));
    Report expression = everything();
    // 200 brackets is past the expression limit; the message opens with the quoted expression.
    expression.main.bands[0].addExpression(expressaoParenteses(200), {0, 0, 10, 5});
    EXPECT_TRUE(expression.depthProblem().startsWith(QStringLiteral("a expressão \"((((")));
    // The full sample layout stays within both limits.
    EXPECT_TRUE(everything().depthProblem().isEmpty());
}
