#pragma once
// The layout of a band report: paper, sections of bands, and the items printed
// in them, in millimetres.  A layout is written to and read from an XML document
// of its own (kept in the database by layout name); every report also builds its
// built-in layout in code with the small builder methods below, e.g.
//
//   Report r(QStringLiteral("Relatório de Pagamentos"));
//   r.paper = Paper::a4();
//   r.main.pipeline = QStringLiteral("Pagamentos");
//   r.main.addGroup(QStringLiteral("Data"), QStringLiteral("DT_REFERENCIA"));
//   Band &d = r.main.addBand(BandType::Detail, 5);
//   d.addField(QStringLiteral("VL_DOCUMENTO"), {150, 0, 30, 5}).setFormat(QStringLiteral("#,0.00")).setAlign(Align::Right);
//   r.main.addBand(BandType::GroupFooter, 6, QStringLiteral("Data"))
//       .addSum(QStringLiteral("VL_DOCUMENTO"), {150, 0, 30, 5}, QStringLiteral("Data"));
#include <QString>
#include <QStringList>
#include <QRectF>
#include <QColor>
#include <QByteArray>
#include <deque>
#include <vector>
#include <optional>

enum class BandType { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };
enum class ItemType { Label, Memo, Field, Expression, Aggregate, System, Line, Shape, Image, Barcode, SubReport };
enum class Align { Left, Center, Right, Justify };
enum class AggregateFunction { Sum, Count, Min, Max, Average, Last };
enum class SystemValue { PrintDate, PrintTime, PrintDateTime, PageNumber, PageCount, PageNofM };
enum class ShapeKind { Rectangle, RoundRect, Ellipse };
enum class LineDirection { Horizontal, Vertical };
enum class ImageScaling { Stretch, KeepAspect, None };
enum class Orientation { Portrait, Landscape };

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    bool operator==(const FontSpec &) const = default;
};

struct Section;

// One printed thing.  Which members matter depends on the type:
//  Label/Memo: text.  Field: pipeline + field.  Expression: expression.
//  Aggregate: function over field or expression, resetGroup ("" = never),
//    accumulateOn ("" = each record; a group name = once per group, to count groups).
//  System: systemValue (format for dates).  Line: direction, penWidth.
//  Shape: shape, penWidth, penColor, fillColor (invalid = no fill).
//  Image: imageFile, imageData (embedded) or field (a blob), scaling.
//  Barcode: Interleaved 2 of 5 of text/field/expression; moduleWidth (narrow
//    bar, mm) and ratio (wide:narrow), no check digit, bars as high as the item.
//  SubReport: sub (its section, run for the band's current record).
// Text items wrap when wordWrap is set (a Memo always does); stretch lets the
// band grow to the lines printed; Justify spreads the words of every line but
// the last of a paragraph; firstLineIndent indents each paragraph's first line.
struct Item {
    ItemType type = ItemType::Label;
    QString name;
    QRectF rect; // x, y inside the band; width, height
    bool visible = true;

    QString text;
    QString pipeline;
    QString field;
    QString expression;
    QString format;
    FontSpec font;
    Align align = Align::Left;
    bool wordWrap = false;
    bool stretch = false;
    double firstLineIndent = 0;

    AggregateFunction function = AggregateFunction::Sum;
    QString resetGroup;
    QString accumulateOn;
    SystemValue systemValue = SystemValue::PageNumber;

    LineDirection direction = LineDirection::Horizontal;
    ShapeKind shape = ShapeKind::Rectangle;
    double penWidth = 0.2; // mm
    QColor penColor = Qt::black;
    QColor fillColor;      // invalid: not filled

    QString imageFile;
    QByteArray imageData;
    ImageScaling scaling = ImageScaling::KeepAspect;

    double moduleWidth = 0.267;
    double ratio = 3.0;

    std::vector<Section> sub; // one section for a SubReport, empty otherwise

    bool operator==(const Item &) const;

    // Chained setters for layouts written in code.
    Item &setName(const QString &v) { name = v; return *this; }
    Item &setFormat(const QString &v) { format = v; return *this; }
    Item &setAlign(Align v) { align = v; return *this; }
    Item &setFont(const FontSpec &v) { font = v; return *this; }
    Item &setFontSize(double v) { font.size = v; return *this; }
    Item &setBold(bool v = true) { font.bold = v; return *this; }
    Item &setItalic(bool v = true) { font.italic = v; return *this; }
    Item &setWordWrap(bool v = true) { wordWrap = v; return *this; }
    Item &setStretch(bool v = true) { stretch = v; return *this; }
    Item &setFirstLineIndent(double mm) { firstLineIndent = mm; return *this; }
    Item &setPipeline(const QString &v) { pipeline = v; return *this; }
    Item &setPenWidth(double mm) { penWidth = mm; return *this; }
    Item &setFill(const QColor &c) { fillColor = c; return *this; }
    Item &setVisible(bool v) { visible = v; return *this; }
    Item &setResetGroup(const QString &g) { resetGroup = g; return *this; }
    Item &setAccumulateOn(const QString &g) { accumulateOn = g; return *this; }
    Item &setScaling(ImageScaling s) { scaling = s; return *this; }
    Item &setBarModule(double narrowMm, double wideRatio) { moduleWidth = narrowMm; ratio = wideRatio; return *this; }
    Section &subSection();
};

struct Band {
    BandType type = BandType::Detail;
    QString group;          // group bands: the group's name
    double height = 5;      // mm
    bool visible = true;
    int maxPerPage = 0;     // detail: at most this many records per page (0: no limit)
    bool printOnFirstPage = true; // page header and footer
    std::deque<Item> items;

    bool operator==(const Band &) const = default;

    Item &add(ItemType type, const QRectF &rect);
    Item &addLabel(const QString &text, const QRectF &rect);
    Item &addMemo(const QString &text, const QRectF &rect);
    Item &addField(const QString &field, const QRectF &rect, const QString &pipeline = QString());
    Item &addExpression(const QString &expression, const QRectF &rect);
    Item &addAggregate(AggregateFunction f, const QString &field, const QRectF &rect, const QString &resetGroup = QString());
    Item &addSum(const QString &field, const QRectF &rect, const QString &resetGroup = QString())
    { return addAggregate(AggregateFunction::Sum, field, rect, resetGroup); }
    Item &addCount(const QRectF &rect, const QString &resetGroup = QString())
    { return addAggregate(AggregateFunction::Count, QString(), rect, resetGroup); }
    Item &addSystem(SystemValue v, const QRectF &rect, const QString &format = QString());
    Item &addLine(const QRectF &rect, LineDirection d = LineDirection::Horizontal);
    Item &addShape(ShapeKind s, const QRectF &rect);
    Item &addImageFile(const QString &path, const QRectF &rect);
    Item &addImageField(const QString &field, const QRectF &rect, const QString &pipeline = QString());
    Item &addBarcode(const QString &field, const QRectF &rect, const QString &pipeline = QString());
    // A sub-report over `pipeline`, printed below the band for its current record.
    Section &addSubReport(const QString &pipeline, const QRectF &rect);
};

struct Group {
    QString name;
    QString breakOn;     // expression (usually a field name) whose change starts a new group
    bool newPage = false; // every group after the first starts on a new page
    bool reprintHeader = false; // a group that goes on to a new page prints its header there again
    bool operator==(const Group &) const = default;
};

struct Section {
    QString pipeline;            // the pipeline walked; empty: one pass, no records
    std::vector<Group> groups;   // outermost first
    std::deque<Band> bands;

    bool operator==(const Section &) const = default;

    Group &addGroup(const QString &name, const QString &breakOn, bool newPage = false, bool reprintHeader = false);
    Band &addBand(BandType type, double height, const QString &group = QString());
    Band *findBand(BandType type, const QString &group = QString());
    const Group *findGroup(const QString &name) const;
};

struct Paper {
    QString name = QStringLiteral("A4"); // "A4", "Letter", "Legal" or "Custom"
    Orientation orientation = Orientation::Portrait;
    double width = 210;   // mm, as printed (already turned for landscape)
    double height = 297;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;

    static Paper a4(Orientation o = Orientation::Portrait);
    static Paper letter(Orientation o = Orientation::Portrait);
    static Paper custom(double widthMm, double heightMm);
    Paper &setMargins(double left, double top, double right, double bottom)
    { marginLeft = left; marginTop = top; marginRight = right; marginBottom = bottom; return *this; }
    bool operator==(const Paper &) const = default;
};

struct Report {
    Report() = default;
    explicit Report(const QString &n) : name(n) {}

    QString name;
    Paper paper;
    QString noDataText;   // printed on the single page of a report without records
    Section main;

    bool operator==(const Report &) const = default;

    // A layout is data: any user allowed to edit layouts can store one, and
    // every computer then prints it.  Sub-reports nest at most this deep
    // inside one another (the main section is level 0).
    static constexpr int MaxSubReportDepth = 16;
    // Why the layout could not be printed without exhausting the stack:
    // sub-reports nested deeper than MaxSubReportDepth, or an expression
    // nested deeper than ReportExpression::MaxDepth; in the user's words,
    // empty when it has neither.  Never looks deeper than the limits.
    QString depthProblem() const;

    QByteArray toXml() const;
    // A layout deeper than the limits above is refused (*error says why).
    static std::optional<Report> fromXml(const QByteArray &xml, QString *error = nullptr);
};

// Texts for the designer (Portuguese, as the users see them).
QString bandTypeCaption(BandType t);
QString itemTypeCaption(ItemType t);
