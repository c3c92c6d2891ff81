/*
 * Turns generated pages, measured in millimetres, into QPainter drawing on screens, images, PDF
 * files and printers. Each output path works out one scale, device pixels per millimetre, from its
 * resolution, and hands every page to paintPage. paintPage walks the page's primitives in order
 * and maps each rectangle through toDevice. layoutFor gives PDF writers and printers a zero-margin
 * page of the report's paper size, so device (0,0) is the paper's corner and the same coordinates
 * hold on every device.
 */
#include "ReportRenderer.h"
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrintDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QFontMetricsF>
#include <QFile>
#include <cmath>

namespace ReportRenderer {

namespace {

QPageLayout layoutFor(const Paper &paper)
{
    // The size is given as printed; turning it again would swap the sides.
    const QPageSize size(QSizeF(paper.width, paper.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Scales a millimetre rectangle by s, then shifts it by o: at s = 4 and o = (10, 0), a rect at (5,
// 5) of 20 x 10 mm becomes (30, 20) of 80 x 40 px.
QRectF toDevice(const QRectF &mm, double s, const QPointF &o)
{
    return QRectF(o.x() + mm.x() * s, o.y() + mm.y() * s, mm.width() * s, mm.height() * s);
}

void drawText(QPainter &painter, const Primitive &p, double s, const QPointF &o)
{
    QFont font = toQFont(p.font);
    // Points are relative to the device's own resolution; scale them so that a
    // point stays 1/72 inch of the page whatever the zoom.
    const double dpi = painter.device()->logicalDpiY();
    // Example: at s = 4 px/mm the page is shown at 101.6 dpi; with a logical dpi of 96, a 10 pt
    // font becomes 10.58 pt, about 14.1 px, which is what 10 pt measures at 101.6 dpi. The 0.5
    // floor keeps tiny zooms from giving a zero size.
    font.setPointSizeF(std::max(0.5, p.font.size * (s * 25.4) / dpi));
    painter.setFont(font);
    painter.setPen(p.font.color);
    const QRectF r = toDevice(p.rect, s, o);
    if (!p.justify) {
        int flags = Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
        flags |= p.align == Align::Right ? Qt::AlignRight : p.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        painter.drawText(r, flags, p.text);
        return;
    }
    const QStringList words = p.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QFontMetricsF fm(font, painter.device());
    double used = 0;
    for (const QString &w : words) used += fm.horizontalAdvance(w);
    // The leftover width is shared evenly between words: a 100 px box holding four words 70 px
    // wide in all gets 10 px gaps. A single word has no gap and sits at the left.
    const double gap = words.size() > 1 ? (r.width() - used) / (words.size() - 1) : 0;
    double x = r.x();
    const double baseline = r.y() + fm.ascent();
    for (const QString &w : words) {
        painter.drawText(QPointF(x, baseline), w);
        x += fm.horizontalAdvance(w) + gap;
    }
}

QPen penFor(const Primitive &p, double s)
{
    QPen pen(p.penColor.isValid() ? p.penColor : QColor(Qt::black));
    // At least one device pixel wide so thin rules never vanish: 0.1 mm at s = 4 gives 0.4, drawn
    // as 1 px. An invalid colour or a width of zero or less draws no outline.
    pen.setWidthF(std::max(1.0, p.penWidth * s));
    if (!p.penColor.isValid() || p.penWidth <= 0) pen = Qt::NoPen;
    return pen;
}

} // namespace

void paintPage(QPainter &painter, const Page &page, double s, const QPointF &o)
{
    // Render hints, pen, brush and font set per primitive are restored at the end, leaving the
    // caller's painter as it was.
    painter.save();
    for (const Primitive &p : page.items) {
        switch (p.kind) {
        case Primitive::Text:
            painter.setRenderHint(QPainter::Antialiasing, true);
            drawText(painter, p, s, o);
            break;
        case Primitive::Line:
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(penFor(p, s));
            painter.drawLine(QPointF(o.x() + p.rect.left() * s, o.y() + p.rect.top() * s),
                             QPointF(o.x() + p.rect.right() * s, o.y() + p.rect.bottom() * s));
            break;
        case Primitive::Rect:
        case Primitive::RoundRect:
        case Primitive::Ellipse: {
            // Plain rectangles stay sharp; rounded corners and ellipses are smoothed. The corner
            // radius is 2 mm at any scale.
            painter.setRenderHint(QPainter::Antialiasing, p.kind != Primitive::Rect);
            painter.setPen(penFor(p, s));
            painter.setBrush(p.fillColor.isValid() ? QBrush(p.fillColor) : QBrush(Qt::NoBrush));
            const QRectF r = toDevice(p.rect, s, o);
            if (p.kind == Primitive::Rect) painter.drawRect(r);
            else if (p.kind == Primitive::Ellipse) painter.drawEllipse(r);
            else painter.drawRoundedRect(r, 2 * s, 2 * s);
            break;
        }
        case Primitive::Fill: {
            // Bar code bars: edges at the nearest device pixel, never blurred.
            painter.setRenderHint(QPainter::Antialiasing, false);
            const QRectF r = toDevice(p.rect, s, o);
            // Example: edges at 10.4 and 12.6 px become 10 and 13, a 3 px bar; a bar from 10.4 to
            // 10.6 rounds to zero width and is kept at 1 px so it still shows.
            const double left = std::round(r.left()), right = std::round(r.right());
            painter.fillRect(QRectF(left, r.top(), std::max(1.0, right - left), r.height()), p.fillColor);
            break;
        }
        case Primitive::Image: {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            QRectF r = toDevice(p.rect, s, o);
            if (p.scaling == ImageScaling::KeepAspect) {
                const QSizeF sz = QSizeF(p.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                r = QRectF(r.topLeft(), sz);
            } else if (p.scaling == ImageScaling::None) {
                // Without resolution data in the image, 96 dpi is assumed, so a 378 px wide image
                // measures 100 mm and is drawn 100 * s pixels wide from the rect's corner,
                // whatever the rect's size.
                const double dpmX = p.image.dotsPerMeterX() > 0 ? p.image.dotsPerMeterX() : 96 / 0.0254;
                const double dpmY = p.image.dotsPerMeterY() > 0 ? p.image.dotsPerMeterY() : 96 / 0.0254;
                r.setSize(QSizeF(p.image.width() / dpmX * 1000 * s, p.image.height() / dpmY * 1000 * s));
            }
            painter.drawImage(r, p.image);
            break;
        }
        }
    }
    painter.restore();
}

QImage renderPage(const GeneratedReport &report, int pageIndex, double dpi)
{
    const double s = dpi / 25.4;
    // Example: at 300 dpi s is about 11.81, so a 210 mm wide page gives ceil(2480.3) = 2481 px. An
    // index outside the report yields a blank white page.
    QImage img(int(std::ceil(report.paper.width * s)), int(std::ceil(report.paper.height * s)), QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    if (pageIndex >= 0 && pageIndex < report.pageCount()) {
        QPainter painter(&img);
        paintPage(painter, report.pages[size_t(pageIndex)], s);
    }
    return img;
}

bool writePdf(const GeneratedReport &report, const QString &fileName, QString *error)
{
    if (QFile::exists(fileName) && !QFile::remove(fileName)) {
        if (error) *error = QStringLiteral("cannot replace %1").arg(fileName);
        return false;
    }
    QPdfWriter writer(fileName);
    writer.setTitle(report.name);
    writer.setCreator(QStringLiteral("Orvanel"));
    writer.setResolution(1200);
    writer.setPageLayout(layoutFor(report.paper));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error) *error = QStringLiteral("cannot write %1").arg(fileName);
        return false;
    }
    const double s = writer.resolution() / 25.4;
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0) writer.newPage();
        paintPage(painter, report.pages[size_t(i)], s);
    }
    if (report.pageCount() == 0) painter.drawPoint(0, 0); // keep a valid one-page file
    return painter.end();
}

bool print(const GeneratedReport &report, QPrinter &printer)
{
    // Full-page mode puts the painter's origin at the paper corner, matching layoutFor's zero
    // margins.
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(report.paper));
    if (printer.docName().isEmpty()) printer.setDocName(report.name);
    int from = 1, to = report.pageCount();
    // Only an explicit range narrows 1..pageCount: a start of 3 with no end prints 3 to the last
    // page, and an end past the report is cut to pageCount.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(report.pageCount(), printer.toPage() > 0 ? printer.toPage() : to);
    }
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double s = printer.resolution() / 25.4;
    const int copies = printer.copyCount() > 0 ? printer.copyCount() : 1;
    bool firstPage = true;
    // Each copy repeats the whole range; firstPage puts newPage between pages but never before the
    // first.
    for (int c = 0; c < copies; ++c) {
        for (int i = from; i <= to; ++i) {
            if (!firstPage) printer.newPage();
            firstPage = false;
            paintPage(painter, report.pages[size_t(i - 1)], s);
        }
    }
    return painter.end();
}

bool printWithDialog(const GeneratedReport &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.name);
    printer.setPageLayout(layoutFor(report.paper));
    printer.setFromTo(1, std::max(1, report.pageCount()));
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, std::max(1, report.pageCount()));
    if (dialog.exec() != QDialog::Accepted) return false;
    return print(report, printer);
}

} // namespace ReportRenderer
