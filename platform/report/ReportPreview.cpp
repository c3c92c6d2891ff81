/*
 * A scrollable preview that paints one generated page at a time onto a grey canvas and runs
 * generation and printing while reporting busy state. The report is shared through m_report; pages
 * are numbered from 1, with 0 meaning there is none. updateZoom derives pixels per millimetre from
 * the zoom mode and resizes the canvas, and Canvas::paintEvent reads that scale and the current
 * page back from its owner. m_engine is set only while generate runs, which lets cancel reach the
 * engine.
 */
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "ReportEngine.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <QKeyEvent>
#include <cmath>

namespace {
constexpr int kGap = 12; // grey border around the page, in pixels
}

class ReportPreview::Canvas : public QWidget {
public:
    explicit Canvas(ReportPreview *owner) : QWidget(owner), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        const GeneratedReport *r = m_owner->report();
        const int page = m_owner->currentPage();
        if (!r || page < 1) return;
        const double s = m_owner->pixelsPerMm();
        // The paper starts kGap pixels in from the canvas corner and is drawn 3 pixels above a
        // dark shadow.
        const QRectF paper(kGap, kGap, r->paper.width * s, r->paper.height * s);
        p.fillRect(paper.translated(3, 3), QColor(60, 60, 60));
        p.fillRect(paper, Qt::white);
        // Clipping keeps primitives that reach past the paper edge off the grey border.
        p.setClipRect(paper);
        // m_page is 1-based, hence page - 1; page 0 (no pages) returned above.
        ReportRenderer::paintPage(p, r->pages[size_t(page - 1)], s, paper.topLeft());
    }

private:
    ReportPreview *m_owner;
};

ReportPreview::ReportPreview(QWidget *parent)
    : QScrollArea(parent), m_canvas(new Canvas(this))
{
    setWidget(m_canvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    updateZoom();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setReport(std::shared_ptr<const GeneratedReport> report)
{
    m_report = std::move(report);
    // Jumps back to the first page, or 0 for a report with no pages, and recomputes the zoom
    // because the paper size may differ.
    m_page = pageCount() > 0 ? 1 : 0;
    updateZoom();
    emit pageChanged(m_page, pageCount());
}

bool ReportPreview::setCurrentPage(int page)
{
    if (page < 1 || page > pageCount()) return false;
    if (page != m_page) {
        m_page = page;
        verticalScrollBar()->setValue(0);
        m_canvas->update();
    }
    // Emitted even when the page did not change, so a caller's display is refreshed either way;
    // out-of-range pages return false without a signal.
    emit pageChanged(m_page, pageCount());
    return true;
}

void ReportPreview::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    updateZoom();
}

void ReportPreview::setZoomPercent(int percent)
{
    // Limits the percentage to 10..999, so 5 becomes 10, and switches to percentage mode.
    m_percent = qBound(10, percent, 999);
    m_mode = ZoomMode::Percentage;
    updateZoom();
}

// The scale relative to actual size: at 96 logical dpi actual size is 3.78 px/mm, so 2.78 px/mm
// reports 74%.
int ReportPreview::zoomPercent() const { return int(std::lround(m_pxPerMm / actualSizePxPerMm() * 100)); }

double ReportPreview::actualSizePxPerMm() const { return logicalDpiX() / 25.4; }

void ReportPreview::updateZoom()
{
    const double width = m_report ? m_report->paper.width : 210;
    const double height = m_report ? m_report->paper.height : 297;
    const QSize view = viewport()->size();
    const double availW = std::max(10, view.width() - 2 * kGap - 4);
    const double availH = std::max(10, view.height() - 2 * kGap - 4);
    switch (m_mode) {
    case ZoomMode::WholePage:
        m_pxPerMm = std::min(availW / width, availH / height);
        break;
    case ZoomMode::PageWidth: {
        // Leave room for the vertical scroll bar that a tall page brings.
        const int bar = verticalScrollBar()->sizeHint().width();
        // With a 210×297 page, availW 600 and availH 400, the page would stand 848 px tall, so the
        // bar width (say 17) is taken off: 583/210 ≈ 2.78 px/mm.
        m_pxPerMm = std::max(1.0, availW - (height * availW / width > availH ? bar : 0)) / width;
        break;
    }
    case ZoomMode::Percentage:
        m_pxPerMm = actualSizePxPerMm() * m_percent / 100.0;
        break;
    }
    // The extra 4 pixels beyond the two gaps leave room for the 3-pixel page shadow.
    m_canvas->resize(int(std::ceil(width * m_pxPerMm)) + 2 * kGap + 4, int(std::ceil(height * m_pxPerMm)) + 2 * kGap + 4);
    m_canvas->update();
    emit zoomChanged(zoomPercent());
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A percentage zoom does not depend on the viewport, so only the fitted modes follow a resize.
    if (m_mode != ZoomMode::Percentage) updateZoom();
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: nextPage(); return;
    case Qt::Key_PageUp: priorPage(); return;
    // Without Ctrl, Home and End fall through to the scroll area's own handling.
    case Qt::Key_Home: if (event->modifiers() & Qt::ControlModifier) { firstPage(); return; } break;
    case Qt::Key_End: if (event->modifiers() & Qt::ControlModifier) { lastPage(); return; } break;
    default: break;
    }
    QScrollArea::keyPressEvent(event);
}

bool ReportPreview::generate(ReportEngine &engine, const Report &report)
{
    if (isBusy()) return false;
    m_engine = &engine;
    emit busyChanged(true);
    // However the generation ends (an exception from a data source included),
    // the viewer is free again afterwards: a viewer left busy would refuse
    // every later generation, print and close.
    struct Libera {
        ReportPreview *p;
        ReportEngine &e;
        ~Libera()
        {
            e.setProgressCallback(nullptr);
            // On a normal return m_engine was already cleared below, so busyChanged(false) is
            // emitted only once; this branch runs when generation left by an exception.
            if (p->m_engine) {
                p->m_engine = nullptr;
                emit p->busyChanged(false);
            }
        }
    } libera{this, engine};
    QElapsedTimer timer;
    timer.start();
    int lastPage = 0;
    engine.setProgressCallback([&](int page, int) {
        // Progress is throttled: events are processed when the page changes or at least 100 ms
        // have passed, which keeps the window responsive and lets a cancel reach the engine.
        if (page == lastPage && timer.elapsed() < 100) return;
        if (page != lastPage) emit statusChanged(QStringLiteral("Gerando a página %1...").arg(page));
        lastPage = page;
        timer.restart();
        QCoreApplication::processEvents();
    });
    GeneratedReport pages = engine.generate(report);
    engine.setProgressCallback(nullptr);
    const bool complete = !pages.cancelled;
    // Cleared before setReport so cancel no longer targets the engine and the guard's destructor
    // does not emit busyChanged(false) a second time.
    m_engine = nullptr;
    setReport(std::move(pages));
    emit statusChanged(complete ? QString() : QStringLiteral("Relatório cancelado"));
    emit busyChanged(false);
    return complete;
}

void ReportPreview::cancel()
{
    if (m_engine) m_engine->cancel();
}

bool ReportPreview::print()
{
    if (!m_report || isBusy()) return false;
    // The viewer counts as busy for the whole print dialog, so generate and print are refused
    // meanwhile.
    m_printing = true;
    emit busyChanged(true);
    emit statusChanged(QStringLiteral("Imprimindo..."));
    const bool ok = ReportRenderer::printWithDialog(*m_report, this);
    m_printing = false;
    emit statusChanged(QString());
    emit busyChanged(false);
    return ok;
}
