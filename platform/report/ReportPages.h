#pragma once
// Generated pages: each page is a list of positioned drawing primitives in
// millimetres from the paper's top-left corner, ready for any QPainter device.
#include "ReportModel.h"
#include <QImage>
#include <QSizeF>
#include <QFont>
#include <vector>

// The Qt font of a layout font (size in points).
QFont toQFont(const FontSpec &font);

struct Primitive {
    enum Kind { Text, Line, Rect, RoundRect, Ellipse, Fill, Image };
    Kind kind = Text;
    QRectF rect;        // Line: from topLeft to bottomRight
    QString text;       // Text: one line
    FontSpec font;
    Align align = Align::Left;
    bool justify = false; // Text: spread the words over the width
    double penWidth = 0.2;
    QColor penColor = Qt::black;
    QColor fillColor;     // Fill, and shapes when valid
    QImage image;
    ImageScaling scaling = ImageScaling::KeepAspect;
};

struct Page {
    int number = 0;
    std::vector<Primitive> items;
};

struct GeneratedReport {
    QString name;
    Paper paper;
    std::vector<Page> pages;
    bool cancelled = false;

    int pageCount() const { return int(pages.size()); }
    QSizeF pageSize() const { return QSizeF(paper.width, paper.height); }
    // The texts of one page (0-based), top to bottom and left to right.
    QStringList pageTexts(int index) const;
    // A plain form of the whole report for comparisons: a line "=== Page n ==="
    // before each page, then its texts one per line.
    QString textForm() const;
};
