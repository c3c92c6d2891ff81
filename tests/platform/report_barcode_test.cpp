/*
 * Renders a boleto's 44-digit Interleaved 2 of 5 code through the report engine at 600 dpi, scans
 * one pixel row into run widths and decodes them twice: once with a table-based reader and once
 * with Interleaved2of5::decode. It then checks each width against the 0.267 mm module, the total
 * against Interleaved2of5::width, and where the item sits. A second test covers an odd digit
 * count, which is padded with a leading zero, non-digit or empty input, which yields nothing, and
 * a wide:narrow ratio of 2.5.
 */
#include "report/Barcode.h"
#include "report/ReportEngine.h"
#include "report/ReportRenderer.h"
#include <gtest/gtest.h>
#include <QImage>

namespace {

// Reads the digits of an Interleaved 2 of 5 symbol from element widths with the
// standard table, written out here apart from the encoder.
QString readSymbol(const QList<int> &w)
{
    // A pattern's index is its digit; every pattern has exactly two wide elements out of five.
    static const QStringList table = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                      "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    // The start pattern (4 elements) and the stop pattern (3) alone need 7 widths.
    if (w.size() < 7) return QString();
    const double narrow = w.first();
    QString marks;
    // The first run is a narrow start bar, so it sets the unit. With narrow 6 px and wide 19 px,
    // 19 > 12 gives 'w'.
    for (int x : w) marks += x > 2 * narrow ? QLatin1Char('w') : QLatin1Char('n');
    if (!marks.startsWith(QLatin1String("nnnn")) || !marks.endsWith(QLatin1String("wnn"))) return QString();
    // Drops the 4 start and 3 stop elements, leaving ten elements per digit pair.
    const QString body = marks.mid(4, marks.size() - 7);
    QString digits;
    for (int i = 0; i + 10 <= body.size(); i += 10) {
        QString bars, spaces;
        // Bars at even offsets spell the first digit of the pair, and the spaces between them
        // spell the second.
        for (int k = 0; k < 5; ++k) { bars += body.at(i + 2 * k); spaces += body.at(i + 2 * k + 1); }
        if (!table.contains(bars) || !table.contains(spaces)) return QString();
        digits += QString::number(table.indexOf(bars)) + QString::number(table.indexOf(spaces));
    }
    return digits;
}

} // namespace

TEST(Interleaved2of5, RenderedBoletoBarCodeReadsBack)
{
    const QString digits = QStringLiteral("23791987600000102500123012345678901234567890");
    ASSERT_EQ(digits.size(), 44);
    TablePipeline data(QStringLiteral("Cobranca"), {QStringLiteral("TX_CODIGO_BARRAS")});
    data.addRow({digits});
    Report r(QStringLiteral("Cobrança Boletos"));
    r.paper.setMargins(6, 2, 2, 0);
    r.main.pipeline = QStringLiteral("Cobranca");
    r.main.addBand(BandType::Detail, 20).addBarcode(QStringLiteral("TX_CODIGO_BARRAS"), {10, 3, 128.6, 13.5}).setBarModule(0.267, 3);
    ReportEngine engine;
    engine.addPipeline(&data);
    const GeneratedReport out = engine.generate(r);
    ASSERT_EQ(out.pageCount(), 1);

    const double dpi = 600;
    const QImage img = ReportRenderer::renderPage(out, 0, dpi);
    const double pxPerMm = dpi / 25.4;
    // Top margin 2 mm plus item top 3 mm plus half of the 13.5 mm height is 11.75 mm, about 277 px
    // at 23.62 px/mm, which is mid-height of the bars.
    const int row = int((2 + 3 + 13.5 / 2) * pxPerMm);
    // Left margin 6 mm plus item x 10 mm is 16 mm, about 377 px; starting 5 px earlier begins the
    // scan in white.
    const int startX = int((6 + 10) * pxPerMm) - 5;
    QList<int> widths;
    bool dark = false;
    int run = 0;
    bool started = false;
    // Runs are counted from the first dark pixel, and each change of shade pushes the finished
    // run; the run still open at the image edge is never pushed.
    for (int x = startX; x < img.width(); ++x) {
        const bool d = qGray(img.pixel(x, row)) < 128;
        if (!started) {
            if (!d) continue;
            started = true;
            dark = true;
            run = 0;
        }
        if (d == dark) { ++run; continue; }
        widths << run;
        dark = d;
        run = 1;
    }
    // The last run is the white margin after the stop pattern.
    ASSERT_FALSE(widths.isEmpty());
    EXPECT_EQ(readSymbol(widths), digits);
    QList<double> asDouble;
    for (int w : widths) asDouble << w;
    EXPECT_EQ(Interleaved2of5::decode(asDouble), digits);

    // Narrow elements 0.267 mm and wide ones three times that, to the pixel.
    const double narrow = 0.267 * pxPerMm;
    int total = 0;
    for (int w : widths) {
        total += w;
        const double expected = w > 2 * narrow ? 3 * narrow : narrow;
        EXPECT_NEAR(w, expected, 1.0);
    }
    EXPECT_NEAR(total, Interleaved2of5::width(digits, 0.267, 3) * pxPerMm, 1.0);
    // 4 start modules, plus 9 per digit (two wide at 3 and three narrow at 1), plus 5 for the
    // stop, makes 405 × 0.267 = 108.135 mm.
    EXPECT_NEAR(Interleaved2of5::width(digits, 0.267, 3), (4 + 44 * 9 + 5) * 0.267, 1e-9);
    // The bars start at the item's left edge (no quiet zone inside the box).
    EXPECT_NEAR(out.pages[0].items.front().rect.left(), 16.0, 1e-9);
}

TEST(Interleaved2of5, OddCountsAndBadInput)
{
    // "123" encodes the same as "0123", since an odd count gets a leading zero.
    EXPECT_EQ(Interleaved2of5::elements(QStringLiteral("123"), 3), Interleaved2of5::elements(QStringLiteral("0123"), 3));
    EXPECT_TRUE(Interleaved2of5::elements(QStringLiteral("12A4"), 3).isEmpty());
    EXPECT_TRUE(Interleaved2of5::elements(QString(), 3).isEmpty());
    EXPECT_TRUE(Interleaved2of5::bars(QStringLiteral("1 2"), 0.3, 2.5).isEmpty());
    // Wide:narrow of 2.5 is kept exactly.
    const auto e = Interleaved2of5::elements(QStringLiteral("10"), 2.5);
    // For "10", after the four start units, bars spell 1 (wnnnw) and spaces spell 0 (nnwwn).
    // Interleaved, that gives 2.5,1,1,1,1,2.5,1,2.5,2.5,1, followed by the stop 2.5,1,1.
    EXPECT_EQ(e, (QList<double>{1, 1, 1, 1, 2.5, 1, 1, 1, 1, 2.5, 1, 2.5, 2.5, 1, 2.5, 1, 1}));
}
