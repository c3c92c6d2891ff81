#pragma once
// The preview control: shows one generated page at a time, with zoom to the
// whole page, to the page width, to 100 % (the page's real size on screen) or to
// a typed percentage, and page navigation.  PgUp/PgDown/Home/End move pages.
#include "ReportPages.h"
#include <QScrollArea>
#include <memory>

class ReportEngine;
struct Report;

class ReportPreview : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { WholePage, PageWidth, Percentage };

    explicit ReportPreview(QWidget *parent = nullptr);
    ~ReportPreview() override;

    void setReport(std::shared_ptr<const GeneratedReport> report);
    void setReport(GeneratedReport report) { setReport(std::make_shared<const GeneratedReport>(std::move(report))); }
    void clear() { setReport(std::shared_ptr<const GeneratedReport>()); }
    const GeneratedReport *report() const { return m_report.get(); }

    int pageCount() const { return m_report ? m_report->pageCount() : 0; }
    int currentPage() const { return m_page; } // 1-based; 0 with nothing to show
    bool setCurrentPage(int page);
    void firstPage() { setCurrentPage(1); }
    void priorPage() { setCurrentPage(m_page - 1); }
    void nextPage() { setCurrentPage(m_page + 1); }
    void lastPage() { setCurrentPage(pageCount()); }

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_mode; }
    // Switches to ZoomMode::Percentage (10 to 999).
    void setZoomPercent(int percent);
    // The percentage in effect, whatever the mode.
    int zoomPercent() const;
    // Device pixels per millimetre in effect.
    double pixelsPerMm() const { return m_pxPerMm; }

    // Generates the report into the control, letting window messages through so
    // that a Cancel button (cancel()) can stop it; busyChanged and statusChanged
    // tell the window around it.  Returns false when it was cancelled (the
    // pages made until then are shown).
    bool generate(ReportEngine &engine, const Report &report);
    // Prints the shown report through the print dialog (printing to a file allowed).
    bool print();
    void cancel();
    bool isBusy() const { return m_engine != nullptr || m_printing; }
    // Generating pages (not printing): a generation can be cancelled.
    bool isGenerating() const { return m_engine != nullptr; }

signals:
    void pageChanged(int page, int pageCount);
    void zoomChanged(int percent);
    void busyChanged(bool busy);
    void statusChanged(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Canvas;
    void updateZoom();
    double actualSizePxPerMm() const;

    Canvas *m_canvas;
    std::shared_ptr<const GeneratedReport> m_report;
    int m_page = 0;
    ZoomMode m_mode = ZoomMode::PageWidth;
    int m_percent = 100;
    double m_pxPerMm = 1;
    ReportEngine *m_engine = nullptr;
    bool m_printing = false;
};
