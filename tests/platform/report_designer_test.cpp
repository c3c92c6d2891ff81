/*
 * Drives the report designer and preview widgets with synthetic mouse events and their public
 * calls, then checks the layout and pages that result. Drag offsets are millimetres times the
 * canvas scale. The saved XML, reloaded, must equal the sample plus exactly the edits made. The
 * preview tests check zoom against the viewport size, the order of pageChanged signals while
 * navigating, painted pixels, and the busy and status signals of generation, including a cancel
 * raised from a status handler.
 */
#include "report/ReportDesigner.h"
#include "report/ReportPreview.h"
#include "report/ReportEngine.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QAction>
#include <QToolBar>
#include <QImage>

namespace {

// Builds one mouse event and sends it synchronously. The event's own button is always the left
// one, while buttons carries the state held during it, which is NoButton for the release.
void mouse(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A left-button drag in widget coordinates: a press, a move to the midpoint, a move to the end and
// a release, so the target sees more than one move before the button comes up. Dragging from a
// point to itself amounts to a click.
void drag(QWidget *w, QPointF from, QPointF to)
{
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Band 0 is a page header with one label; band 1 is a 10 mm detail band with a label at x 10 and a
// field at x 50, both 30 mm wide. The designer test's expected values are these numbers plus its
// edits.
Report sample()
{
    Report r(QStringLiteral("Relatório de Cheques"));
    r.main.pipeline = QStringLiteral("Cheques");
    r.main.addBand(BandType::PageHeader, 15).addLabel(QStringLiteral("Relatório de Cheques"), {0, 2, 80, 6});
    Band &d = r.main.addBand(BandType::Detail, 10);
    d.addLabel(QStringLiteral("Número"), {10, 1, 30, 5});
    d.addField(QStringLiteral("CD_CHEQUE"), {50, 1, 30, 5});
    return r;
}

} // namespace

TEST(ReportDesigner, MovesResizesEditsAndSavesTheLayout)
{
    ReportDesigner designer(sample());
    EXPECT_EQ(designer.windowTitle(), QStringLiteral("Editar Relatório"));
    designer.show();
    DesignCanvas *canvas = designer.canvas();
    // Canvas pixels per millimetre. Offsets below are millimetres times s, so a drag of 10 * s is
    // 10 mm on any screen.
    const double s = canvas->scale();

    // Drag the label 10 mm right and 3 mm down.
    const QRectF label = canvas->itemRect(1, 0);
    // Moving the detail label 10 mm right and 3 mm down turns its rect {10, 1, 30, 5} into {20, 4,
    // 30, 5}, which is checked after the save.
    drag(canvas, label.center(), label.center() + QPointF(10 * s, 3 * s));
    EXPECT_EQ(canvas->selectedBand(), 1);
    EXPECT_EQ(canvas->selectedItem(), 0);

    // Make the field 12 mm wider by its corner handle.
    const QRectF field = canvas->itemRect(1, 1);
    drag(canvas, field.center(), field.center()); // select it
    // Only the width changes: 30 mm plus 12 mm gives the 42 mm expected in the saved field rect.
    drag(canvas, field.bottomRight(), field.bottomRight() + QPointF(12 * s, 0));

    // The detail band grows by 5 mm from its lower edge.
    const QRectF band = canvas->bandRect(1);
    // The press sits on the band's bottom edge, 5 pixels in from its right side. Moving 5 mm down
    // takes the band height from 10 to 15 mm.
    drag(canvas, QPointF(band.right() - 5, band.bottom()), QPointF(band.right() - 5, band.bottom() + 5 * s));

    // Edit the header label's text in the panel.
    drag(canvas, canvas->itemRect(0, 0).center(), canvas->itemRect(0, 0).center());
    // Takes the first plain-text editor under the designer. Setting its text changes the selected
    // header label, which the saved XML later shows.
    auto *text = designer.findChild<QPlainTextEdit *>();
    ASSERT_NE(text, nullptr);
    text->setPlainText(QStringLiteral("Cheques Emitidos"));

    // A new item, then delete it again.
    ASSERT_NE(designer.addItem(ItemType::Barcode), nullptr);
    // The new item joins band 0, the band of the last selection, and becomes the selection, so
    // deleteSelection removes it and leaves the original label. isModified stays true from the
    // earlier edits.
    EXPECT_EQ(designer.report().main.bands[0].items.size(), 2u);
    designer.deleteSelection();
    EXPECT_EQ(designer.report().main.bands[0].items.size(), 1u);
    EXPECT_TRUE(designer.isModified());

    QByteArray saved;
    // The handler stores the XML and returns true, and after the Salvar action runs, isModified
    // turns false.
    designer.setSaveHandler([&](const QByteArray &xml) { saved = xml; return true; });
    QAction *save = nullptr;
    for (QAction *a : designer.findChild<QToolBar *>()->actions())
        if (a->text() == QLatin1String("Salvar")) save = a;
    ASSERT_NE(save, nullptr);
    save->trigger();
    EXPECT_FALSE(designer.isModified());

    const auto back = Report::fromXml(saved);
    ASSERT_TRUE(back.has_value());
    const Band &detail = back->main.bands[1];
    EXPECT_EQ(detail.items[0].rect, QRectF(20, 4, 30, 5));
    EXPECT_EQ(detail.items[1].rect, QRectF(50, 1, 42, 5));
    EXPECT_DOUBLE_EQ(detail.height, 15);
    EXPECT_EQ(back->main.bands[0].items[0].text, QStringLiteral("Cheques Emitidos"));
    // Nothing else changed on the way.
    Report expected = sample();
    expected.main.bands[0].items[0].text = QStringLiteral("Cheques Emitidos");
    expected.main.bands[1].height = 15;
    expected.main.bands[1].items[0].rect = QRectF(20, 4, 30, 5);
    expected.main.bands[1].items[1].rect = QRectF(50, 1, 42, 5);
    // Whole-report equality catches any other field changed by the round trip; the saved XML is
    // printed on failure.
    EXPECT_TRUE(*back == expected) << saved.toStdString();
}

TEST(ReportPreview, ZoomModesAndPageNavigation)
{
    TablePipeline data(QStringLiteral("Linhas"), {QStringLiteral("N")});
    for (int i = 0; i < 3; ++i) data.addRow({i});
    Report r(QStringLiteral("Três páginas"));
    r.main.pipeline = QStringLiteral("Linhas");
    // One 270 mm detail band per row, so each of the three rows fills a page of its own.
    r.main.addBand(BandType::Detail, 270).addField(QStringLiteral("N"), {0, 0, 50, 10}).setFontSize(40);
    ReportEngine engine;
    engine.addPipeline(&data);

    ReportPreview preview;
    preview.resize(800, 600);
    preview.show();
    QList<int> pages;
    // Connected before setReport, so the first entry is the page 1 reported when the report is
    // loaded.
    QObject::connect(&preview, &ReportPreview::pageChanged, [&](int page, int) { pages << page; });
    preview.setReport(engine.generate(r));
    ASSERT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.currentPage(), 1);

    // Pixels per millimetre at 100 %: logical dots per inch divided by 25.4 mm per inch.
    const double base = preview.logicalDpiX() / 25.4;
    preview.setZoomMode(ReportPreview::ZoomMode::WholePage);
    const QSize view = preview.viewport()->size();
    // WholePage fits the 297 mm page height into the viewport with less than 40 pixels to spare;
    // PageWidth below does the same for the 210 mm width with less than 60.
    EXPECT_LE(297 * preview.pixelsPerMm(), view.height());
    EXPECT_GT(297 * preview.pixelsPerMm(), view.height() - 40);
    preview.setZoomMode(ReportPreview::ZoomMode::PageWidth);
    EXPECT_LE(210 * preview.pixelsPerMm(), view.width());
    EXPECT_GT(210 * preview.pixelsPerMm(), view.width() - 60);
    preview.setZoomPercent(150);
    EXPECT_EQ(preview.zoomMode(), ReportPreview::ZoomMode::Percentage);
    EXPECT_EQ(preview.zoomPercent(), 150);
    EXPECT_DOUBLE_EQ(preview.pixelsPerMm(), base * 1.5);
    // Percentages above 999 are clamped to 999.
    preview.setZoomPercent(5000);
    EXPECT_EQ(preview.zoomPercent(), 999);
    preview.setZoomPercent(100);

    preview.nextPage();
    preview.lastPage();
    EXPECT_FALSE(preview.setCurrentPage(4));
    preview.priorPage();
    preview.firstPage();
    preview.priorPage(); // stays on the first page
    EXPECT_EQ(preview.currentPage(), 1);
    // Trace: loading gives 1, next gives 2 and last gives 3. The rejected page 4 emits nothing,
    // prior gives 2 and first gives 1. Prior on page 1 emits nothing, and the zoom changes above
    // emit nothing either.
    EXPECT_EQ(pages, (QList<int>{1, 2, 3, 2, 1}));

    // The page is painted: dark pixels of the big "0" on the white paper.
    const QImage shot = preview.viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 50) ++dark;
    // Counts pixels with a grey level under 50. More than 50 of them means page content was
    // painted, not only white paper.
    EXPECT_GT(dark, 50);
}

TEST(ReportPreview, GeneratesWithStatusAndCanBeCancelled)
{
    TablePipeline data(QStringLiteral("Linhas"), {QStringLiteral("N")});
    for (int i = 0; i < 300; ++i) data.addRow({i});
    Report r(QStringLiteral("Lista"));
    r.main.pipeline = QStringLiteral("Linhas");
    r.main.addBand(BandType::Detail, 10).addField(QStringLiteral("N"), {0, 0, 50, 5});
    ReportEngine engine;
    engine.addPipeline(&data);
    ReportPreview preview;

    QList<bool> busy;
    QStringList status;
    // Each busyChanged value must already match isBusy() when the signal arrives.
    QObject::connect(&preview, &ReportPreview::busyChanged, [&](bool b) { busy << b; EXPECT_EQ(preview.isBusy(), b); });
    QObject::connect(&preview, &ReportPreview::statusChanged, [&](const QString &s) { status << s; });
    EXPECT_TRUE(preview.generate(engine, r));
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    EXPECT_EQ(status.first(), QStringLiteral("Gerando a página 1..."));
    EXPECT_EQ(status.last(), QString());
    // 300 rows of 10 mm at 27 a page need 12 pages, the last holding 3 rows.
    EXPECT_EQ(preview.pageCount(), 12); // 27 lines of 10 mm a page

    // Cancel pressed while the third page is being made.
    status.clear();
    // This second handler runs alongside the first, which still records every status. It cancels
    // from inside the signal once page 3 begins.
    QObject::connect(&preview, &ReportPreview::statusChanged, [&](const QString &s) {
        if (s == QStringLiteral("Gerando a página 3...")) preview.cancel();
    });
    EXPECT_FALSE(preview.generate(engine, r));
    // The pages made before the cancel stay in the preview, and generate returns false.
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(status.last(), QStringLiteral("Relatório cancelado"));
    EXPECT_FALSE(preview.isBusy());
}
