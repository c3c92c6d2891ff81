#pragma once
// The preview control: shows one generated page at a time, with zoom to the
// whole page, to the page width, to 100 % (the page's real size on screen) or to
// a typed percentage, and page navigation.  PgUp/PgDown/Home/End move pages.
#include "ReportPages.h"
#include <QScrollArea>
#include <memory>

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

signals:
    void pageChanged(int page, int pageCount);
    void zoomChanged(int percent);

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
};
