/*
 * Builds, checks, saves and loads report layouts. The builder methods append default items, bands
 * and groups and return references for the caller to fill in; a sub-report is a Section held
 * inside an item, so a layout is a tree. toXml writes that tree as nested elements and leaves out
 * several values that equal a default Item's. fromXml reads it back through a Reader that starts
 * each object at its defaults, keeps the first error with its line number, and refuses sub-report
 * nesting past Report::MaxSubReportDepth while reading. After a read, depthProblem walks the tree
 * again to refuse expressions nested past ReportExpression::MaxDepth.
 */
#include "ReportModel.h"
#include "ReportExpression.h"
#include <QXmlStreamWriter>
#include <QXmlStreamReader>
#include <QLocale>

// Defaulted comparison, member by member.
bool Item::operator==(const Item &) const = default;

// Creates the section on first use and always returns the first one; addSubReport relies on this,
// and it adds a section to any item it is called on, whatever the type.
Section &Item::subSection()
{
    if (sub.empty()) sub.emplace_back();
    return sub.front();
}

// ---- builder ---------------------------------------------------------------

Item &Band::add(ItemType type, const QRectF &rect)
{
    // The new item starts from Item's defaults; only type and rect are set here, and each add
    // helper fills its own member.
    Item &it = items.emplace_back();
    it.type = type;
    it.rect = rect;
    // readItem applies the same Memo default before reading attributes, so a stored wordWrap
    // attribute overrides it.
    if (type == ItemType::Memo) it.wordWrap = true;
    return it;
}

Item &Band::addLabel(const QString &text, const QRectF &rect)
{
    Item &it = add(ItemType::Label, rect);
    it.text = text;
    return it;
}

Item &Band::addMemo(const QString &text, const QRectF &rect)
{
    Item &it = add(ItemType::Memo, rect);
    it.text = text;
    return it;
}

Item &Band::addField(const QString &field, const QRectF &rect, const QString &pipeline)
{
    Item &it = add(ItemType::Field, rect);
    it.field = field;
    it.pipeline = pipeline;
    return it;
}

Item &Band::addExpression(const QString &expression, const QRectF &rect)
{
    Item &it = add(ItemType::Expression, rect);
    it.expression = expression;
    return it;
}

Item &Band::addAggregate(AggregateFunction f, const QString &field, const QRectF &rect, const QString &resetGroup)
{
    Item &it = add(ItemType::Aggregate, rect);
    it.function = f;
    it.field = field;
    it.resetGroup = resetGroup;
    return it;
}

Item &Band::addSystem(SystemValue v, const QRectF &rect, const QString &format)
{
    Item &it = add(ItemType::System, rect);
    it.systemValue = v;
    it.format = format;
    return it;
}

Item &Band::addLine(const QRectF &rect, LineDirection d)
{
    Item &it = add(ItemType::Line, rect);
    it.direction = d;
    return it;
}

Item &Band::addShape(ShapeKind s, const QRectF &rect)
{
    Item &it = add(ItemType::Shape, rect);
    it.shape = s;
    return it;
}

Item &Band::addImageFile(const QString &path, const QRectF &rect)
{
    Item &it = add(ItemType::Image, rect);
    it.imageFile = path;
    return it;
}

Item &Band::addImageField(const QString &field, const QRectF &rect, const QString &pipeline)
{
    Item &it = add(ItemType::Image, rect);
    it.field = field;
    it.pipeline = pipeline;
    return it;
}

Item &Band::addBarcode(const QString &field, const QRectF &rect, const QString &pipeline)
{
    Item &it = add(ItemType::Barcode, rect);
    it.field = field;
    it.pipeline = pipeline;
    return it;
}

// Returns the item's Section rather than the item, so the caller adds the sub-report's bands and
// groups directly.
Section &Band::addSubReport(const QString &pipeline, const QRectF &rect)
{
    Item &it = add(ItemType::SubReport, rect);
    Section &s = it.subSection();
    s.pipeline = pipeline;
    return s;
}

Group &Section::addGroup(const QString &name, const QString &breakOn, bool newPage, bool reprintHeader)
{
    // Duplicate names are not checked; findGroup returns the first match.
    groups.push_back(Group{name, breakOn, newPage, reprintHeader});
    return groups.back();
}

Band &Section::addBand(BandType type, double height, const QString &group)
{
    Band &b = bands.emplace_back();
    b.type = type;
    b.height = height;
    b.group = group;
    return b;
}

// An empty group matches a band of that type in any group; the first band in order is returned, or
// null.
Band *Section::findBand(BandType type, const QString &group)
{
    for (Band &b : bands)
        if (b.type == type && (group.isEmpty() || b.group == group)) return &b;
    return nullptr;
}

const Group *Section::findGroup(const QString &name) const
{
    for (const Group &g : groups)
        if (g.name == name) return &g;
    return nullptr;
}

// Sizes are millimetres, with width and height swapped for landscape; the margins keep Paper's
// defaults.
Paper Paper::a4(Orientation o)
{
    Paper p;
    p.name = QStringLiteral("A4");
    p.orientation = o;
    p.width = o == Orientation::Portrait ? 210 : 297;
    p.height = o == Orientation::Portrait ? 297 : 210;
    return p;
}

Paper Paper::letter(Orientation o)
{
    Paper p;
    p.name = QStringLiteral("Letter");
    p.orientation = o;
    p.width = o == Orientation::Portrait ? 215.9 : 279.4;
    p.height = o == Orientation::Portrait ? 279.4 : 215.9;
    return p;
}

Paper Paper::custom(double widthMm, double heightMm)
{
    Paper p;
    p.name = QStringLiteral("Custom");
    // A square sheet counts as portrait. Custom paper gets zero margins, unlike the presets.
    p.orientation = widthMm > heightMm ? Orientation::Landscape : Orientation::Portrait;
    p.width = widthMm;
    p.height = heightMm;
    p.setMargins(0, 0, 0, 0);
    return p;
}

// ---- limits ----------------------------------------------------------------

namespace {

QString subReportsTooDeep()
{
    return QStringLiteral("há sub-relatórios dentro de sub-relatórios em mais de %1 níveis").arg(Report::MaxSubReportDepth);
}

QString expressionTooDeep(const QString &text)
{
    // An empty expression is never parsed. Only a refusal for depth is reported: text that parses,
    // or fails for any other reason, gives an empty string here. A long text is cut to 40
    // characters in the message.
    if (text.isEmpty()) return QString();
    ReportExpression e;
    if (e.parse(text) || !e.tooDeep()) return QString();
    const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
    return QStringLiteral("a expressão \"%1\" tem parênteses, funções ou operações encaixados em mais de %2 níveis")
        .arg(shown)
        .arg(ReportExpression::MaxDepth);
}

QString sectionTooDeep(const Section &s, int depth)
{
    // depth counts the sub-reports this section is inside, 0 for the main section. The check comes
    // first, so the recursion below goes at most one level past the limit.
    if (depth > Report::MaxSubReportDepth) return subReportsTooDeep();
    // Group break expressions and item expressions are both checked, and the first problem found
    // ends the walk.
    for (const Group &g : s.groups)
        if (QString why = expressionTooDeep(g.breakOn); !why.isEmpty()) return why;
    for (const Band &b : s.bands)
        for (const Item &it : b.items) {
            if (QString why = expressionTooDeep(it.expression); !why.isEmpty()) return why;
            for (const Section &sub : it.sub)
                if (QString why = sectionTooDeep(sub, depth + 1); !why.isEmpty()) return why;
        }
    return QString();
}

} // namespace

QString Report::depthProblem() const
{
    // Empty when the layout is within both limits, otherwise the message for the first problem
    // found.
    return sectionTooDeep(main, 0);
}

// ---- names -----------------------------------------------------------------

namespace {

template <typename E> struct Names;
// Each list must follow the declaration order of its enum, because nameOf indexes it by the enum's
// integer value and parseEnum turns a position back into a value. nameOf does no range check, and
// reordering or renaming entries changes how saved layouts are read.
#define NAMES(E, ...) template <> struct Names<E> { static constexpr const char *list[] = {__VA_ARGS__}; };
NAMES(BandType, "title", "pageHeader", "groupHeader", "detail", "groupFooter", "summary", "pageFooter")
NAMES(ItemType, "label", "memo", "field", "expression", "aggregate", "system", "line", "shape", "image", "barcode", "subReport")
NAMES(Align, "left", "center", "right", "justify")
NAMES(AggregateFunction, "sum", "count", "min", "max", "average", "last")
NAMES(SystemValue, "printDate", "printTime", "printDateTime", "pageNumber", "pageCount", "pageNofM")
NAMES(ShapeKind, "rectangle", "roundRect", "ellipse")
NAMES(LineDirection, "horizontal", "vertical")
NAMES(ImageScaling, "stretch", "keepAspect", "none")
NAMES(Orientation, "portrait", "landscape")
#undef NAMES

template <typename E> QString nameOf(E e) { return QString::fromLatin1(Names<E>::list[int(e)]); }
// Exact, case-sensitive match; when nothing matches, out is left untouched and false is returned.
template <typename E> bool parseEnum(const QString &s, E &out)
{
    int i = 0;
    for (const char *n : Names<E>::list) {
        if (s == QLatin1String(n)) { out = E(i); return true; }
        ++i;
    }
    return false;
}

QString num(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
QString colorText(const QColor &c)
{
    // Invalid colours are written as "none", which Reader::color turns back into an invalid
    // QColor; opaque colours use #rrggbb and translucent ones #aarrggbb.
    if (!c.isValid()) return QStringLiteral("none");
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// ---- writing ---------------------------------------------------------------

void writeSection(QXmlStreamWriter &w, const Section &s);

void writeItem(QXmlStreamWriter &w, const Item &it)
{
    // A default Item is the reference for omitted attributes: align, wordWrap and font are written
    // only when they differ from it, and the reader starts each item from the same defaults.
    const Item def;
    w.writeStartElement(QStringLiteral("item"));
    w.writeAttribute(QStringLiteral("type"), nameOf(it.type));
    if (!it.name.isEmpty()) w.writeAttribute(QStringLiteral("name"), it.name);
    // Geometry is always written, even when zero.
    w.writeAttribute(QStringLiteral("x"), num(it.rect.x()));
    w.writeAttribute(QStringLiteral("y"), num(it.rect.y()));
    w.writeAttribute(QStringLiteral("width"), num(it.rect.width()));
    w.writeAttribute(QStringLiteral("height"), num(it.rect.height()));
    if (!it.visible) w.writeAttribute(QStringLiteral("visible"), QStringLiteral("false"));
    if (!it.pipeline.isEmpty()) w.writeAttribute(QStringLiteral("pipeline"), it.pipeline);
    if (!it.field.isEmpty()) w.writeAttribute(QStringLiteral("field"), it.field);
    if (!it.format.isEmpty()) w.writeAttribute(QStringLiteral("format"), it.format);
    if (it.align != def.align) w.writeAttribute(QStringLiteral("align"), nameOf(it.align));
    if (it.wordWrap != def.wordWrap) w.writeAttribute(QStringLiteral("wordWrap"), it.wordWrap ? QStringLiteral("true") : QStringLiteral("false"));
    if (it.stretch) w.writeAttribute(QStringLiteral("stretch"), QStringLiteral("true"));
    if (it.firstLineIndent != 0) w.writeAttribute(QStringLiteral("firstLineIndent"), num(it.firstLineIndent));
    // Type-specific attributes are written only for their type, though the reader accepts them on
    // any item.
    if (it.type == ItemType::Aggregate) {
        w.writeAttribute(QStringLiteral("function"), nameOf(it.function));
        if (!it.resetGroup.isEmpty()) w.writeAttribute(QStringLiteral("resetGroup"), it.resetGroup);
        if (!it.accumulateOn.isEmpty()) w.writeAttribute(QStringLiteral("accumulateOn"), it.accumulateOn);
    }
    if (it.type == ItemType::System) w.writeAttribute(QStringLiteral("value"), nameOf(it.systemValue));
    if (it.type == ItemType::Line) w.writeAttribute(QStringLiteral("direction"), nameOf(it.direction));
    if (it.type == ItemType::Shape) w.writeAttribute(QStringLiteral("shape"), nameOf(it.shape));
    // Pen settings are always written for lines and shapes, the fill colour only when it is set.
    if (it.type == ItemType::Line || it.type == ItemType::Shape) {
        w.writeAttribute(QStringLiteral("penWidth"), num(it.penWidth));
        w.writeAttribute(QStringLiteral("penColor"), colorText(it.penColor));
        if (it.fillColor.isValid()) w.writeAttribute(QStringLiteral("fillColor"), colorText(it.fillColor));
    }
    if (it.type == ItemType::Image) {
        if (!it.imageFile.isEmpty()) w.writeAttribute(QStringLiteral("file"), it.imageFile);
        w.writeAttribute(QStringLiteral("scaling"), nameOf(it.scaling));
    }
    if (it.type == ItemType::Barcode) {
        // Only this symbology is written, and the reader refuses any other value.
        w.writeAttribute(QStringLiteral("symbology"), QStringLiteral("interleaved2of5"));
        w.writeAttribute(QStringLiteral("module"), num(it.moduleWidth));
        w.writeAttribute(QStringLiteral("ratio"), num(it.ratio));
    }
    if (it.font != def.font) {
        // Attributes written after writeEmptyElement belong to that empty element until the next
        // write, so these land on <font>. family and size are always written, because the reader
        // requires both.
        w.writeEmptyElement(QStringLiteral("font"));
        w.writeAttribute(QStringLiteral("family"), it.font.family);
        w.writeAttribute(QStringLiteral("size"), num(it.font.size));
        if (it.font.bold) w.writeAttribute(QStringLiteral("bold"), QStringLiteral("true"));
        if (it.font.italic) w.writeAttribute(QStringLiteral("italic"), QStringLiteral("true"));
        if (it.font.underline) w.writeAttribute(QStringLiteral("underline"), QStringLiteral("true"));
        if (it.font.color != def.font.color) w.writeAttribute(QStringLiteral("color"), colorText(it.font.color));
    }
    if (!it.text.isEmpty()) w.writeTextElement(QStringLiteral("text"), it.text);
    if (!it.expression.isEmpty()) w.writeTextElement(QStringLiteral("expression"), it.expression);
    // Image bytes are stored inline as Base64 text.
    if (!it.imageData.isEmpty()) w.writeTextElement(QStringLiteral("imageData"), QString::fromLatin1(it.imageData.toBase64()));
    // Nested sections are written recursively with no depth check here; fromXml refuses layouts
    // nested too deep.
    for (const Section &s : it.sub) writeSection(w, s);
    w.writeEndElement();
}

void writeSection(QXmlStreamWriter &w, const Section &s)
{
    w.writeStartElement(QStringLiteral("section"));
    if (!s.pipeline.isEmpty()) w.writeAttribute(QStringLiteral("pipeline"), s.pipeline);
    // Groups are written before bands, but the reader accepts them in any order.
    for (const Group &g : s.groups) {
        w.writeEmptyElement(QStringLiteral("group"));
        w.writeAttribute(QStringLiteral("name"), g.name);
        w.writeAttribute(QStringLiteral("breakOn"), g.breakOn);
        if (g.newPage) w.writeAttribute(QStringLiteral("newPage"), QStringLiteral("true"));
        if (g.reprintHeader) w.writeAttribute(QStringLiteral("reprintHeader"), QStringLiteral("true"));
    }
    for (const Band &b : s.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("type"), nameOf(b.type));
        if (!b.group.isEmpty()) w.writeAttribute(QStringLiteral("group"), b.group);
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        if (!b.visible) w.writeAttribute(QStringLiteral("visible"), QStringLiteral("false"));
        // Omitted when zero.
        if (b.maxPerPage) w.writeAttribute(QStringLiteral("maxPerPage"), QString::number(b.maxPerPage));
        if (!b.printOnFirstPage) w.writeAttribute(QStringLiteral("printOnFirstPage"), QStringLiteral("false"));
        for (const Item &it : b.items) writeItem(w, it);
        w.writeEndElement();
    }
    w.writeEndElement();
}

// ---- reading ---------------------------------------------------------------

struct Reader {
    QXmlStreamReader &r;
    QString error;
    int subDepth = 0; // sub-reports the section being read is inside of

    // Keeps only the first message, with the reader's current line, and returns false so callers
    // can write return fail(...).
    bool fail(const QString &msg)
    {
        if (error.isEmpty()) error = QStringLiteral("%1 (line %2)").arg(msg).arg(r.lineNumber());
        return false;
    }
    QString attr(const char *name) const { return r.attributes().value(QLatin1String(name)).toString(); }
    bool has(const char *name) const { return r.attributes().hasAttribute(QLatin1String(name)); }
    // A missing attribute leaves out unchanged and succeeds, so defaults survive; only text that
    // is not a number fails.
    bool number(const char *name, double &out)
    {
        if (!has(name)) return true;
        bool ok = false;
        const double v = attr(name).toDouble(&ok);
        if (!ok) return fail(QStringLiteral("invalid number in %1").arg(QLatin1String(name)));
        out = v;
        return true;
    }
    // Accepts exactly "true" or "false"; "1" or "TRUE" fails.
    bool boolean(const char *name, bool &out)
    {
        if (!has(name)) return true;
        const QString v = attr(name);
        if (v == QLatin1String("true")) out = true;
        else if (v == QLatin1String("false")) out = false;
        else return fail(QStringLiteral("invalid flag in %1").arg(QLatin1String(name)));
        return true;
    }
    template <typename E> bool enumeration(const char *name, E &out)
    {
        if (!has(name)) return true;
        if (!parseEnum(attr(name), out)) return fail(QStringLiteral("unknown %1 \"%2\"").arg(QLatin1String(name), attr(name)));
        return true;
    }
    // "none" clears the colour; any other value must be one that QColor::fromString accepts.
    bool color(const char *name, QColor &out)
    {
        if (!has(name)) return true;
        const QString v = attr(name);
        if (v == QLatin1String("none")) { out = QColor(); return true; }
        QColor c = QColor::fromString(v);
        if (!c.isValid()) return fail(QStringLiteral("invalid colour in %1").arg(QLatin1String(name)));
        out = c;
        return true;
    }

    bool readItem(Item &it);
    bool readSection(Section &s);
};

bool Reader::readItem(Item &it)
{
    // Called with the reader on the <item> start element, so attr() reads the item's attributes;
    // when the loop below ends, the item's end tag has been consumed.
    if (!enumeration("type", it.type)) return false;
    if (it.type == ItemType::Memo) it.wordWrap = true;
    it.name = attr("name");
    double x = 0, y = 0, w = 0, h = 0;
    // Missing coordinates read as 0.
    if (!number("x", x) || !number("y", y) || !number("width", w) || !number("height", h)) return false;
    it.rect = QRectF(x, y, w, h);
    it.pipeline = attr("pipeline");
    it.field = attr("field");
    it.format = attr("format");
    it.resetGroup = attr("resetGroup");
    it.accumulateOn = attr("accumulateOn");
    it.imageFile = attr("file");
    if (has("symbology") && attr("symbology") != QLatin1String("interleaved2of5"))
        return fail(QStringLiteral("unknown bar code symbology"));
    // Every optional attribute is read whatever the item's type, into members that otherwise keep
    // their defaults.
    if (!boolean("visible", it.visible) || !enumeration("align", it.align) || !boolean("wordWrap", it.wordWrap)
        || !boolean("stretch", it.stretch) || !number("firstLineIndent", it.firstLineIndent)
        || !enumeration("function", it.function) || !enumeration("value", it.systemValue)
        || !enumeration("direction", it.direction) || !enumeration("shape", it.shape)
        || !number("penWidth", it.penWidth) || !color("penColor", it.penColor) || !color("fillColor", it.fillColor)
        || !enumeration("scaling", it.scaling) || !number("module", it.moduleWidth) || !number("ratio", it.ratio))
        return false;
    // Children may come in any order and may repeat; a later text or expression replaces an
    // earlier one.
    while (r.readNextStartElement()) {
        const auto n = r.name();
        if (n == QLatin1String("font")) {
            // The font's attributes are read from the <font> element, and skipCurrentElement then
            // consumes its end tag so the loop goes on with the next sibling.
            if (!has("family") || !has("size")) return fail(QStringLiteral("font without family or size"));
            it.font.family = attr("family");
            if (!number("size", it.font.size) || !boolean("bold", it.font.bold) || !boolean("italic", it.font.italic)
                || !boolean("underline", it.font.underline) || !color("color", it.font.color))
                return false;
            r.skipCurrentElement();
        } else if (n == QLatin1String("text")) {
            it.text = r.readElementText();
        } else if (n == QLatin1String("expression")) {
            it.expression = r.readElementText();
        } else if (n == QLatin1String("imageData")) {
            it.imageData = QByteArray::fromBase64(r.readElementText().toLatin1());
        } else if (n == QLatin1String("section")) {
            // refused before it is read: a layout nested without end would
            // exhaust the stack here, and later wherever it is walked
            if (subDepth >= Report::MaxSubReportDepth) {
                if (error.isEmpty()) error = subReportsTooDeep();
                return false;
            }
            // subDepth is raised only around the nested read, so sibling sections are counted at
            // the same level.
            ++subDepth;
            Section s;
            const bool read = readSection(s);
            --subDepth;
            if (!read) return false;
            it.sub.push_back(std::move(s));
        } else {
            return fail(QStringLiteral("unexpected element %1").arg(n.toString()));
        }
    }
    // The loop also ends on malformed XML, which is reported here as failure.
    return !r.hasError();
}

bool Reader::readSection(Section &s)
{
    // Called with the reader on the <section> start element.
    s.pipeline = attr("pipeline");
    while (r.readNextStartElement()) {
        const auto n = r.name();
        if (n == QLatin1String("group")) {
            Group g;
            g.name = attr("name");
            g.breakOn = attr("breakOn");
            if (!boolean("newPage", g.newPage) || !boolean("reprintHeader", g.reprintHeader)) return false;
            s.groups.push_back(g);
            // Any children of a group are skipped unread.
            r.skipCurrentElement();
        } else if (n == QLatin1String("band")) {
            // The band is added before its attributes are checked; on failure the whole read is
            // abandoned, so a partly filled band is never used.
            Band &b = s.bands.emplace_back();
            if (!enumeration("type", b.type)) return false;
            b.group = attr("group");
            if (!number("height", b.height) || !boolean("visible", b.visible)
                || !boolean("printOnFirstPage", b.printOnFirstPage))
                return false;
            // A non-numeric maxPerPage reads as 0, since toInt returns 0 on failure.
            if (has("maxPerPage")) b.maxPerPage = attr("maxPerPage").toInt();
            // Only <item> children are allowed in a band; this inner loop also consumes the band's
            // end tag.
            while (r.readNextStartElement()) {
                if (r.name() != QLatin1String("item")) return fail(QStringLiteral("unexpected element %1").arg(r.name().toString()));
                Item &it = b.items.emplace_back();
                if (!readItem(it)) return false;
            }
        } else {
            return fail(QStringLiteral("unexpected element %1").arg(n.toString()));
        }
    }
    return !r.hasError();
}

} // namespace

QByteArray Report::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    // This is the only format value fromXml accepts.
    w.writeAttribute(QStringLiteral("format"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("name"), name);
    w.writeEmptyElement(QStringLiteral("paper"));
    w.writeAttribute(QStringLiteral("name"), paper.name);
    w.writeAttribute(QStringLiteral("orientation"), nameOf(paper.orientation));
    w.writeAttribute(QStringLiteral("width"), num(paper.width));
    w.writeAttribute(QStringLiteral("height"), num(paper.height));
    w.writeAttribute(QStringLiteral("left"), num(paper.marginLeft));
    w.writeAttribute(QStringLiteral("top"), num(paper.marginTop));
    w.writeAttribute(QStringLiteral("right"), num(paper.marginRight));
    w.writeAttribute(QStringLiteral("bottom"), num(paper.marginBottom));
    if (!noDataText.isEmpty()) w.writeTextElement(QStringLiteral("noData"), noDataText);
    // The main section comes last, after paper and noData, though fromXml accepts these in any
    // order.
    writeSection(w, main);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

std::optional<Report> Report::fromXml(const QByteArray &xml, QString *error)
{
    QXmlStreamReader xr(xml);
    // The reader starts with no error and subDepth 0, so the main section is read at depth 0.
    Reader rd{xr, {}};
    Report rep;
    bool ok = false;
    // The first element must be <report> with format 1; either failure leaves ok false and records
    // the message.
    if (!xr.readNextStartElement() || xr.name() != QLatin1String("report")) {
        rd.fail(QStringLiteral("not a report layout"));
    } else if (rd.attr("format") != QLatin1String("1")) {
        rd.fail(QStringLiteral("unknown layout format %1").arg(rd.attr("format")));
    } else {
        rep.name = rd.attr("name");
        ok = true;
        bool sawSection = false;
        // paper and noData may repeat, and the last one wins; a second section is rejected as
        // unexpected.
        while (ok && xr.readNextStartElement()) {
            const auto n = xr.name();
            if (n == QLatin1String("paper")) {
                rep.paper.name = rd.attr("name");
                ok = rd.enumeration("orientation", rep.paper.orientation) && rd.number("width", rep.paper.width)
                     && rd.number("height", rep.paper.height) && rd.number("left", rep.paper.marginLeft)
                     && rd.number("top", rep.paper.marginTop) && rd.number("right", rep.paper.marginRight)
                     && rd.number("bottom", rep.paper.marginBottom);
                // The element is skipped even when an attribute failed, but the loop then stops
                // because ok is false.
                xr.skipCurrentElement();
            } else if (n == QLatin1String("noData")) {
                rep.noDataText = xr.readElementText();
            } else if (n == QLatin1String("section") && !sawSection) {
                sawSection = true;
                ok = rd.readSection(rep.main);
            } else {
                ok = rd.fail(QStringLiteral("unexpected element %1").arg(n.toString()));
            }
        }
        // readNextStartElement also returns false on malformed XML, so the error state is checked
        // after the loop.
        if (ok && xr.hasError()) ok = rd.fail(xr.errorString());
        if (ok && !sawSection) ok = rd.fail(QStringLiteral("layout without a section"));
        if (ok) {
            // Expression depth is checked only here, on the whole layout once the XML has been
            // read; the same walk checks sub-report depth again.
            rd.error = rep.depthProblem();
            ok = rd.error.isEmpty();
        }
    }
    if (!ok) {
        // A malformed document whose error was not recorded by fail() still reports the XML
        // reader's message.
        if (rd.error.isEmpty() && xr.hasError()) rd.error = xr.errorString();
        // error may be null when the caller does not want the message.
        if (error) *error = rd.error;
        return std::nullopt;
    }
    return rep;
}

// Portuguese captions for display; a value outside the enum gives an empty string.
QString bandTypeCaption(BandType t)
{
    switch (t) {
    case BandType::Title: return QStringLiteral("Título");
    case BandType::PageHeader: return QStringLiteral("Cabeçalho de Página");
    case BandType::GroupHeader: return QStringLiteral("Cabeçalho de Grupo");
    case BandType::Detail: return QStringLiteral("Detalhe");
    case BandType::GroupFooter: return QStringLiteral("Rodapé de Grupo");
    case BandType::Summary: return QStringLiteral("Sumário");
    case BandType::PageFooter: return QStringLiteral("Rodapé de Página");
    }
    return QString();
}

QString itemTypeCaption(ItemType t)
{
    switch (t) {
    case ItemType::Label: return QStringLiteral("Rótulo");
    case ItemType::Memo: return QStringLiteral("Memo");
    case ItemType::Field: return QStringLiteral("Campo");
    case ItemType::Expression: return QStringLiteral("Expressão");
    case ItemType::Aggregate: return QStringLiteral("Cálculo");
    case ItemType::System: return QStringLiteral("Sistema");
    case ItemType::Line: return QStringLiteral("Linha");
    case ItemType::Shape: return QStringLiteral("Forma");
    case ItemType::Image: return QStringLiteral("Imagem");
    case ItemType::Barcode: return QStringLiteral("Código de Barras");
    case ItemType::SubReport: return QStringLiteral("Sub-relatório");
    }
    return QString();
}
