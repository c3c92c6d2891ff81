#pragma once
// Draws generated pages with QPainter: on any device, to an image, to a PDF file
// (no dialog) and to a printer (with or without the print dialog).
#include "ReportPages.h"
#include <QImage>

class QPainter;
class QPrinter;
class QWidget;

namespace ReportRenderer {

// Paints one page with its top-left corner at `origin` (device pixels), at
// `pxPerMm` device pixels per millimetre.  Fonts keep their size in points
// relative to the scale, whatever the device's resolution.
void paintPage(QPainter &painter, const Page &page, double pxPerMm, const QPointF &origin = QPointF());

// One page as an image at `dpi`, on white.
QImage renderPage(const GeneratedReport &report, int pageIndex, double dpi);

// Writes every page to a PDF file, replacing an earlier one.
bool writePdf(const GeneratedReport &report, const QString &fileName, QString *error = nullptr);

// Prints on a printer already set up (pages from..to of the printer's range).
bool print(const GeneratedReport &report, QPrinter &printer);

// Shows the print dialog (printing to a file allowed) and prints; false when
// the user cancels or printing fails.
bool printWithDialog(const GeneratedReport &report, QWidget *parent = nullptr);

} // namespace ReportRenderer
