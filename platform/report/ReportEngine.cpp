/*
 * Turns a Report layout and the registered data pipelines into GeneratedReport pages of positioned
 * primitives (text lines, lines, shapes, images, filled bars), all in millimetres. generate()
 * fixes the print time, refuses layouts nested too deeply, then Run::run() starts the first page
 * and walks the main section record by record: it breaks groups, prints bands, and recurses into
 * sub-reports. A stack of SectionRun entries, innermost last, is what field lookups search, so a
 * sub-report sees its own pipeline before its masters'. Text is measured against a 1200 dpi image,
 * and the total page count is written as a marker token that is replaced once all pages exist.
 */
#include "ReportEngine.h"
#include "ReportExpression.h"
#include "ReportFormat.h"
#include "Barcode.h"
#include "money/Currency.h"
#include "os/OutsideFile.h"
#include <QFontMetricsF>
#include <QRegularExpression>
#include <functional>
#include <QHash>
#include <QSet>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The lines of a text: a line ends at CR LF, at LF alone or at CR alone
// (texts kept by the old program separate their lines by CR).  A text that
// ends with a line break has no empty line after it.
QStringList textLines(const QString &text)
{
    // \r\n is the first alternative, so a CR LF pair counts as one break, not two. Example:
    // "a\r\nb\r" splits into ["a","b",""], and the trailing empty entry is then dropped.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // The size check keeps an empty text as one empty line: "" splits into [""] and stays that
    // way.
    if (lines.size() > 1 && lines.constLast().isEmpty()) lines.removeLast();
    return lines;
}

// Texts are measured at a high resolution so that hinting does not shift the
// line breaks between screen, printer and PDF.
constexpr double kMeasureDpi = 1200.0;
// Stands in for the page count in text primitives; run() replaces it in every text primitive once
// the number of pages is known.
const QString kPageCountToken = QStringLiteral("\x01#PAGES#\x01");

QPaintDevice *measureDevice()
{
    // A 1x1 image is used only for its resolution and is built on the first call. 1200 / 0.0254
    // rounds to 47244 dots per metre on both axes.
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = int(std::lround(kMeasureDpi / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return &image;
}

// 1200 measured pixels make 25.4 mm, so 600 px gives 12.7 mm.
double pxToMm(double px) { return px * 25.4 / kMeasureDpi; }

// Thrown by checkCancel() from any depth of bands and sub-reports. Only run() catches it, so all
// nested sections unwind at once and the pages made so far are kept, marked cancelled.
struct Cancelled {};

// The running state of one aggregate item. The sum is kept twice: as an integer while every
// numeric value is an integer, and as Currency, which value() uses once a non-integer has been
// seen.
struct AggState {
    bool any = false;
    bool integerOnly = true;
    qint64 count = 0;
    qint64 intSum = 0;
    Currency sum;
    QVariant min, max, last;
    // The places the total prints with (-1: every place): each value is
    // added as a line prints it with as many places, so a printed total
    // equals the sum of the printed lines.
    int places = -1;

    // places comes from the item's format, not from the data, so it survives the reset a group
    // footer triggers.
    void reset()
    {
        const int keep = places;
        *this = AggState();
        places = keep;
    }
    static AggState withPlaces(int p)
    {
        AggState s;
        s.places = p;
        return s;
    }
    // count grows on every call, null included, while last, min, max and the sums skip invalid or
    // null values. Example: adding 10, null, 20 gives count 3, min 10, max 20, last 20.
    void add(const QVariant &v)
    {
        ++count;
        if (!v.isValid() || v.isNull()) return;
        last = v;
        if (!any || ReportValues::compare(v, min) < 0) min = v;
        if (!any || ReportValues::compare(v, max) > 0) max = v;
        any = true;
        if (ReportFormat::isNumber(v)) {
            // A number counts as an integer when it is neither Currency nor double/float. Example:
            // adding 2 and then 3 keeps integerOnly, and Sum is the qlonglong 5; adding 1.5
            // afterwards makes Sum return the Currency sum instead.
            const bool isInt = !ReportFormat::isCurrency(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
            if (isInt) intSum += v.toLongLong();
            else integerOnly = false;
            const Currency c = ReportFormat::toCurrency(v);
            sum += places < 0 ? c : ReportFormat::roundToPlaces(c, places);
        }
    }
    // When no value has been added, Sum gives the integer 0, Count gives 0, Min, Max and Last give
    // an invalid QVariant, and Average gives an invalid QVariant because count is zero.
    QVariant value(AggregateFunction f) const
    {
        switch (f) {
        case AggregateFunction::Sum:
            if (integerOnly) return QVariant(qlonglong(intSum));
            return QVariant::fromValue(sum);
        case AggregateFunction::Count:
            return QVariant(qlonglong(count));
        case AggregateFunction::Min:
            return min;
        case AggregateFunction::Max:
            return max;
        case AggregateFunction::Average:
            if (count == 0) return QVariant();
            return QVariant::fromValue(sum / int(count));
        case AggregateFunction::Last:
            return last;
        }
        return QVariant();
    }
};

} // namespace

// The state of one generate() call. It holds the output, the current page, the vertical cursor y
// (mm from the paper's top), the limits of the body area, the per-page detail counter, the count
// of records printed, and caches of parsed expressions and of images read from files.
struct ReportEngine::Run {
    ReportEngine &engine;
    const Report &report;
    GeneratedReport out;
    // Points at the last entry of out.pages and is set again right after each page is appended.
    Page *page = nullptr;
    int pageNo = 0;
    double y = 0;
    double bodyTop = 0;
    double bodyBottom = 0;
    int detailsOnPage = 0;
    int records = 0;
    QHash<QString, ReportExpression> expressions;
    QHash<QString, QImage> fileImages;
    QSet<QString> referenced; // upper-case field names read by the layout

    // The walk of one section. The parent is the section whose band holds the sub-report, and x0
    // is the horizontal offset inherited from sub-report items. snapshot holds the previous
    // record's referenced fields, so group footers and the summary show the values of the group
    // that ended rather than of the record that ended it.
    struct SectionRun {
        const Section *section = nullptr;
        DataPipeline *pipe = nullptr;
        SectionRun *parent = nullptr;
        double x0 = 0;
        bool snapshotActive = false;
        QHash<QString, QVariant> snapshot;
        // Keyed by the item's address inside the layout, so the Report referenced by the run must
        // stay unchanged while it runs.
        std::map<const Item *, AggState> aggs;
        int openGroups = 0; // groups whose header has printed and footer not yet
    };
    // Innermost section last; lookup() searches it from the back.
    std::vector<SectionRun *> stack;
    SectionRun *mainRun = nullptr;

    Run(ReportEngine &e, const Report &r) : engine(e), report(r) {}

    // ---- values --------------------------------------------------------

    const ReportExpression &expression(const QString &text)
    {
        // Each distinct text is parsed once per run, and an invalid one logs its error once and
        // stays cached.
        auto it = expressions.find(text);
        if (it == expressions.end()) {
            it = expressions.insert(text, ReportExpression(text));
            if (!it->isValid()) engine.m_errors << QStringLiteral("expression \"%1\": %2").arg(text, it->error());
        }
        return *it;
    }

    // Snapshot keys are upper-case field names, so the field name is upper-cased to look it up. A
    // field missing from the snapshot falls back to the pipeline's current record.
    QVariant fromSection(const SectionRun *sr, const QString &field) const
    {
        if (sr->snapshotActive) {
            auto it = sr->snapshot.constFind(field.toUpper());
            if (it != sr->snapshot.constEnd()) return *it;
        }
        return sr->pipe->value(field);
    }

    // With a pipeline named, the value comes from the innermost section walking that pipeline,
    // else from any registered pipeline of that name (at its current record), else it is invalid.
    // Without a name, the order is: innermost section whose pipeline has the field, then the first
    // registered pipeline that lists the field, then the first pipeline that lists no fields at
    // all.
    QVariant lookup(const QString &pipeline, const QString &field) const
    {
        if (!pipeline.isEmpty()) {
            for (auto it = stack.rbegin(); it != stack.rend(); ++it)
                if ((*it)->pipe && (*it)->pipe->name().compare(pipeline, Qt::CaseInsensitive) == 0)
                    return fromSection(*it, field);
            if (DataPipeline *p = engine.pipeline(pipeline)) return p->value(field);
            return QVariant();
        }
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if ((*it)->pipe && (*it)->pipe->hasField(field)) return fromSection(*it, field);
        for (DataPipeline *p : engine.m_pipelines)
            if (!p->fieldNames().isEmpty() && p->hasField(field)) return p->value(field);
        for (DataPipeline *p : engine.m_pipelines)
            if (p->fieldNames().isEmpty()) return p->value(field);
        return QVariant();
    }

    // Names are matched exactly and in lower case. pagecount yields the marker, which is later
    // replaced by the total.
    QVariant system(const QString &name) const
    {
        if (name == QLatin1String("page")) return QVariant(qlonglong(pageNo));
        if (name == QLatin1String("pagecount")) return kPageCountToken;
        if (name == QLatin1String("today")) return engine.m_printDateTime.date();
        if (name == QLatin1String("now")) return engine.m_printDateTime;
        return QVariant();
    }

    ExpressionContext context() const
    {
        ExpressionContext ctx;
        ctx.field = [this](const QString &p, const QString &f) { return lookup(p, f); };
        ctx.system = [this](const QString &n) { return system(n); };
        return ctx;
    }

    QVariant evaluate(const QString &text) { return expression(text).evaluate(context()); }

    // An expression takes precedence over a field, and a field over the literal text; empty text
    // gives an invalid value.
    QVariant itemValue(SectionRun &sr, const Item &it)
    {
        if (!it.expression.isEmpty()) return evaluate(it.expression);
        if (!it.field.isEmpty()) return lookup(it.pipeline, it.field);
        Q_UNUSED(sr);
        return it.text.isEmpty() ? QVariant() : QVariant(it.text);
    }

    // Field and expression values go through the item's format mask. An aggregate is read only
    // from this section's own states, and a system value without a mask uses the defaults shown.
    QString itemText(SectionRun &sr, const Item &it)
    {
        switch (it.type) {
        case ItemType::Label:
        case ItemType::Memo:
            return it.text;
        case ItemType::Field:
            return ReportFormat::formatValue(lookup(it.pipeline, it.field), it.format);
        case ItemType::Expression:
            return ReportFormat::formatValue(evaluate(it.expression), it.format);
        case ItemType::Aggregate: {
            SectionRun *owner = &sr;
            auto found = owner->aggs.find(&it);
            if (found == owner->aggs.end()) return QString();
            return ReportFormat::formatValue(found->second.value(it.function), it.format);
        }
        case ItemType::System: {
            const QDateTime &dt = engine.m_printDateTime;
            switch (it.systemValue) {
            case SystemValue::PrintDate: return ReportFormat::formatDate(dt.date(), it.format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : it.format);
            case SystemValue::PrintTime: return ReportFormat::formatDateTime(dt, it.format.isEmpty() ? QStringLiteral("hh:nn:ss") : it.format);
            case SystemValue::PrintDateTime: return ReportFormat::formatDateTime(dt, it.format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : it.format);
            case SystemValue::PageNumber: return QString::number(pageNo);
            case SystemValue::PageCount: return kPageCountToken;
            case SystemValue::PageNofM: return QStringLiteral("Página %1 de %2").arg(pageNo).arg(kPageCountToken);
            }
            return QString();
        }
        default:
            return QString();
        }
    }

    // These six types are drawn by emitText(); every other type is handled by the switch in
    // emitBand().
    static bool isText(const Item &it)
    {
        switch (it.type) {
        case ItemType::Label: case ItemType::Memo: case ItemType::Field: case ItemType::Expression:
        case ItemType::Aggregate: case ItemType::System:
            return true;
        default:
            return false;
        }
    }

    // ---- pages ---------------------------------------------------------

    void checkCancel()
    {
        // Runs before every band and every record, so a cancel request takes effect within one
        // band's time.
        if (engine.m_cancel || (engine.m_cancelCheck && engine.m_cancelCheck())) throw Cancelled{};
    }

    // Only the main section's bands are searched, so page headers and footers placed in sub-report
    // sections never print as page bands.
    const Band *mainBand(BandType t) const
    {
        for (const Band &b : report.main.bands)
            if (b.type == t) return &b;
        return nullptr;
    }

    // Invisible bands never print. Visible ones print on every page after the first, and on the
    // first only with printOnFirstPage.
    bool pagedBandPrints(const Band *b) const { return b && b->visible && (pageNo > 1 || b->printOnFirstPage); }

    // The footer's space is reserved before anything is placed, using the band's declared height.
    // Example: paper height 297, bottom margin 10 and a footer of 15 give bodyBottom 272.
    void startPage()
    {
        out.pages.emplace_back();
        page = &out.pages.back();
        page->number = ++pageNo;
        detailsOnPage = 0;
        y = report.paper.marginTop;
        const Band *footer = mainBand(BandType::PageFooter);
        bodyBottom = report.paper.height - report.paper.marginBottom - (pagedBandPrints(footer) ? footer->height : 0);
        const Band *header = mainBand(BandType::PageHeader);
        if (pagedBandPrints(header)) {
            const double h = bandHeight(*mainRun, *header);
            emitBand(*mainRun, *header, y, h);
            y += h;
        }
        // Headers of the groups that go on from the page before.
        const auto &groups = report.main.groups;
        // Only the main section's groups reprint here, and only the openGroups whose header has
        // printed and whose footer has not, outermost first.
        for (int g = 0; g < mainRun->openGroups && g < int(groups.size()); ++g) {
            if (!groups[size_t(g)].reprintHeader) continue;
            const Band *gh = band(*mainRun, BandType::GroupHeader, groups[size_t(g)].name);
            if (!gh || !gh->visible) continue;
            const double h = bandHeight(*mainRun, *gh);
            emitBand(*mainRun, *gh, y, h);
            y += h;
        }
        // printBand() forces a page break only below this line, so a band taller than the whole
        // body prints at the top instead of breaking pages without end.
        bodyTop = y;
        if (engine.m_progress) engine.m_progress(pageNo, records);
    }

    void endPage()
    {
        const Band *footer = mainBand(BandType::PageFooter);
        // The footer sits at bodyBottom whatever the page holds, so it is always at the same
        // height. The page check covers the case where no page has been started.
        if (page && pagedBandPrints(footer)) emitBand(*mainRun, *footer, bodyBottom, footer->height);
    }

    void newPage()
    {
        endPage();
        startPage();
    }

    // ---- bands ---------------------------------------------------------

    double bandHeight(SectionRun &sr, const Band &band)
    {
        // A band grows only for visible, stretching text items that wrap, each needing its top
        // plus its lines times the line height. Example: an item at y 2 with 3 lines of 4.2 mm
        // needs 14.6, so a 10 mm band becomes 14.6 mm.
        double h = band.height;
        for (const Item &it : band.items) {
            if (!it.visible || !it.stretch || !isText(it) || !(it.wordWrap || it.type == ItemType::Memo)) continue;
            const auto lines = wrapText(itemText(sr, it), it.font, it.rect.width(), it.firstLineIndent);
            h = std::max(h, it.rect.y() + lines.size() * lineHeight(it.font));
        }
        return h;
    }

    void printBand(SectionRun &sr, const Band *band)
    {
        if (!band || !band->visible) return;
        checkCancel();
        double h = bandHeight(sr, *band);
        // A page breaks only when the band overflows and something already sits in the body. The
        // height is measured again after the break because texts such as the page number can
        // change with the new page.
        if (y + h > bodyBottom + 1e-6 && y > bodyTop + 1e-6) {
            newPage();
            h = bandHeight(sr, *band);
        }
        emitBand(sr, *band, y, h);
        y += h;
        // Sub-reports follow the band, top to bottom.
        std::vector<const Item *> subs;
        for (const Item &it : band->items)
            if (it.type == ItemType::SubReport && it.visible && !it.sub.empty()) subs.push_back(&it);
        // Sub-reports print below the band at the current y, ordered by their top within the band,
        // with equal tops keeping layout order. Only the first section held by the item is run.
        std::stable_sort(subs.begin(), subs.end(), [](const Item *a, const Item *b) { return a->rect.y() < b->rect.y(); });
        for (const Item *it : subs) {
            // A fresh SectionRun for each print of the band, so its aggregates start over every
            // time the sub-report runs.
            SectionRun child;
            child.section = &it->sub.front();
            child.parent = &sr;
            child.x0 = sr.x0 + it->rect.x();
            runSection(child, false);
        }
    }

    // Justify applies only to wrapped lines and marks every line except the last one of a
    // paragraph. Unwrapped text prints left-aligned instead.
    void emitText(const Item &it, const QString &text, double x, double top, double bandH)
    {
        Primitive p;
        p.kind = Primitive::Text;
        p.font = it.font;
        p.align = it.align == Align::Justify ? Align::Left : it.align;
        const bool wrap = it.wordWrap || it.type == ItemType::Memo;
        // Unwrapped text yields one primitive per explicit line break, each at least one line
        // high. Lines are not cut at the item's height.
        if (!wrap) {
            p.rect = QRectF(x, top, it.rect.width(), it.rect.height());
            const QStringList lines = textLines(text);
            const double lh = lineHeight(it.font);
            for (int i = 0; i < lines.size(); ++i) {
                p.text = lines.at(i);
                p.rect = QRectF(x, top + i * lh, it.rect.width(), std::max(it.rect.height(), lh));
                page->items.push_back(p);
            }
            return;
        }
        const auto lines = wrapText(text, it.font, it.rect.width(), it.firstLineIndent);
        const double lh = lineHeight(it.font);
        const double limit = it.stretch ? bandH - it.rect.y() : it.rect.height();
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0 && (i + 1) * lh > limit + 1e-6) break;
            // Only the first line of each paragraph is indented, and its rectangle narrows by the
            // same amount.
            const double indent = lines.at(i).paragraphStart ? it.firstLineIndent : 0;
            p.text = lines.at(i).text;
            p.rect = QRectF(x + indent, top + i * lh, it.rect.width() - indent, lh);
            p.justify = it.align == Align::Justify && !lines.at(i).paragraphEnd;
            page->items.push_back(p);
        }
    }

    // A field is tried first: a QImage value is used as it is, and anything else is decoded as
    // image bytes. Then comes the embedded data, then the file.
    QImage imageOf(SectionRun &sr, const Item &it)
    {
        if (!it.field.isEmpty()) {
            const QVariant v = lookup(it.pipeline, it.field);
            if (v.typeId() == QMetaType::QImage) return v.value<QImage>();
            return QImage::fromData(v.toByteArray());
        }
        if (!it.imageData.isEmpty()) return QImage::fromData(it.imageData);
        if (!it.imageFile.isEmpty()) {
            auto found = fileImages.find(it.imageFile);
            if (found == fileImages.end()) {
                // A layout names any path it likes: only a regular file of a
                // picture's size is read (a pipe would hold the printing until
                // something wrote to it, a device would never end).
                QString why;
                const std::optional<QByteArray> bytes = readOutsideFile(it.imageFile, MaxPictureFileBytes, &why);
                if (!bytes) engine.m_errors << why;
                // A failed read is cached as a null image, so each path is read and reported once
                // per run and then prints nothing.
                found = fileImages.insert(it.imageFile, bytes ? QImage::fromData(*bytes) : QImage());
            }
            return *found;
        }
        Q_UNUSED(sr);
        return QImage();
    }

    void emitBand(SectionRun &sr, const Band &band, double top, double bandH)
    {
        // Items are placed relative to the band's top and to the left margin plus the section's
        // offset.
        const double left = report.paper.marginLeft + sr.x0;
        for (const Item &it : band.items) {
            if (!it.visible) continue;
            const double x = left + it.rect.x();
            const double iy = top + it.rect.y();
            if (isText(it)) {
                emitText(it, itemText(sr, it), x, iy, bandH);
                continue;
            }
            Primitive p;
            p.penWidth = it.penWidth;
            p.penColor = it.penColor;
            p.fillColor = it.fillColor;
            switch (it.type) {
            case ItemType::Line:
                p.kind = Primitive::Line;
                // A line is stored as its two end points: a horizontal line uses the item's width
                // and a vertical one its height.
                p.rect = it.direction == LineDirection::Horizontal ? QRectF(QPointF(x, iy), QPointF(x + it.rect.width(), iy))
                                                                    : QRectF(QPointF(x, iy), QPointF(x, iy + it.rect.height()));
                page->items.push_back(p);
                break;
            case ItemType::Shape:
                p.kind = it.shape == ShapeKind::Ellipse ? Primitive::Ellipse
                         : it.shape == ShapeKind::RoundRect ? Primitive::RoundRect : Primitive::Rect;
                p.rect = QRectF(x, iy, it.rect.width(), it.rect.height());
                page->items.push_back(p);
                break;
            case ItemType::Image: {
                p.kind = Primitive::Image;
                p.image = imageOf(sr, it);
                p.scaling = it.scaling;
                p.rect = QRectF(x, iy, it.rect.width(), it.rect.height());
                // An image that could not be decoded emits nothing.
                if (!p.image.isNull()) page->items.push_back(p);
                break;
            }
            case ItemType::Barcode: {
                // The value is formatted with no mask and trimmed. Each pair from bars() is an x
                // offset and a width, drawn as a black fill the item's full height.
                const QString data = ReportFormat::formatValue(itemValue(sr, it), QString()).trimmed();
                p.kind = Primitive::Fill;
                p.fillColor = Qt::black;
                for (const auto &bar : Interleaved2of5::bars(data, it.moduleWidth, it.ratio)) {
                    p.rect = QRectF(x + bar.first, iy, bar.second, it.rect.height());
                    page->items.push_back(p);
                }
                break;
            }
            default:
                break;
            }
        }
    }

    // ---- sections ------------------------------------------------------

    void collectAggregates(SectionRun &sr)
    {
        // Sum states round to the places of their format mask, and the other functions keep every
        // place.
        for (const Band &b : sr.section->bands)
            for (const Item &it : b.items)
                if (it.type == ItemType::Aggregate)
                    sr.aggs[&it] = AggState::withPlaces(
                        it.function == AggregateFunction::Sum ? ReportFormat::maskPlaces(it.format) : -1);
    }

    // on is an empty string for each record (the call in runSection) or a group's name when that
    // group ends (groupEnds). An item with neither expression nor field adds 1 per time, so its
    // Sum counts.
    void accumulate(SectionRun &sr, const QString &on)
    {
        for (auto &[item, state] : sr.aggs) {
            if (item->accumulateOn != on) continue;
            if (item->expression.isEmpty() && item->field.isEmpty()) state.add(QVariant(qlonglong(1)));
            else state.add(itemValue(sr, *item));
        }
    }

    // groupEnds() calls this after the group's footer has printed, so the footer shows the total
    // before it is cleared.
    void resetAggregates(SectionRun &sr, const QString &group)
    {
        for (auto &[item, state] : sr.aggs)
            if (item->resetGroup == group) state.reset();
    }

    // Saved after each record prints and before the pipeline moves, and read only while
    // snapshotActive is set. The names come from the whole layout, sub-reports included.
    void takeSnapshot(SectionRun &sr)
    {
        sr.snapshot.clear();
        if (!sr.pipe) return;
        for (const QString &f : referenced) sr.snapshot.insert(f, sr.pipe->value(f));
    }

    // Returns the first match. An empty group matches a band of that type for any group.
    const Band *band(const SectionRun &sr, BandType t, const QString &group = QString()) const
    {
        for (const Band &b : sr.section->bands)
            if (b.type == t && (group.isEmpty() || b.group == group)) return &b;
        return nullptr;
    }

    // Groups close innermost first, down to from. Example: with groups A, B, C and a break at B
    // (from 1), C's footer prints, then B's, and openGroups ends at 1. Lowering openGroups after
    // each footer means a page break inside a footer reprints only the headers of groups still
    // open.
    void groupEnds(SectionRun &sr, int from)
    {
        const auto &groups = sr.section->groups;
        for (int g = int(groups.size()) - 1; g >= from; --g) {
            accumulate(sr, groups[size_t(g)].name);
            printBand(sr, band(sr, BandType::GroupFooter, groups[size_t(g)].name));
            resetAggregates(sr, groups[size_t(g)].name);
            sr.openGroups = g;
        }
    }

    // Walks one section: for the main one the pipeline is already on its first
    // record and the first page is started.
    void runSection(SectionRun &sr, bool isMain)
    {
        const Section &sec = *sr.section;
        bool walk = false;
        if (!sec.pipeline.isEmpty()) {
            sr.pipe = engine.pipeline(sec.pipeline);
            if (!sr.pipe) engine.m_errors << QStringLiteral("pipeline \"%1\" not found").arg(sec.pipeline);
            walk = sr.pipe != nullptr;
        }
        stack.push_back(&sr);
        // The pop runs on early returns and while Cancelled unwinds, so the stack stays balanced.
        struct Pop { std::vector<SectionRun *> &s; ~Pop() { s.pop_back(); } } pop{stack};
        collectAggregates(sr);
        // A sub-report's pipeline follows its master's current record and starts from its first
        // row. The main pipeline was already rewound by run().
        if (walk && !isMain) {
            sr.pipe->syncToMaster();
            sr.pipe->first();
        }
        if (walk && sr.pipe->eof() && !isMain) return; // an empty sub-report prints nothing
        // The title prints except for a main section whose named pipeline was not found, a case
        // run() handles as no data before getting here.
        if (!isMain || walk || sec.pipeline.isEmpty()) printBand(sr, band(sr, BandType::Title));

        const auto &groups = sec.groups;
        // Without a walk, a section with no pipeline prints its detail once (counted once by its
        // aggregates). A sub-report whose named pipeline is missing prints only its title and
        // summary.
        if (!walk) {
            if (sec.pipeline.isEmpty()) {
                accumulate(sr, QString());
                printBand(sr, band(sr, BandType::Detail));
            }
            printBand(sr, band(sr, BandType::Summary));
            return;
        }

        const Band *detail = band(sr, BandType::Detail);
        QVariantList previous;
        bool first = true;
        while (!sr.pipe->eof()) {
            checkCancel();
            QVariantList keys;
            // level is the first group whose key changed in value or in type. It and every group
            // inside it end and start again. Example: keys ("A","x") after ("A","y") give level 1.
            for (const Group &g : groups) keys << evaluate(g.breakOn);
            int level = 0;
            if (!first) {
                level = int(groups.size());
                for (int g = 0; g < int(groups.size()); ++g)
                    if (!ReportValues::equal(keys.at(g), previous.at(g)) || keys.at(g).typeId() != previous.at(g).typeId()) { level = g; break; }
                if (level < int(groups.size())) {
                    // The footers must show the group that ended, while the pipeline already
                    // stands on the record that ended it.
                    sr.snapshotActive = true;
                    groupEnds(sr, level);
                    sr.snapshotActive = false;
                }
            }
            // openGroups rises as each header prints, so a page break partway through reprints
            // only the headers already printed.
            sr.openGroups = level;
            for (int g = level; g < int(groups.size()); ++g) {
                // A group's page break is skipped on the first record and when the body of the
                // page is still empty.
                if (!first && groups[size_t(g)].newPage && y > bodyTop + 1e-6) newPage();
                printBand(sr, band(sr, BandType::GroupHeader, groups[size_t(g)].name));
                sr.openGroups = g + 1;
            }
            accumulate(sr, QString());
            if (detail && detail->visible) {
                // The per-page limit applies only to the main section's details.
                if (isMain && detail->maxPerPage > 0 && detailsOnPage >= detail->maxPerPage) newPage();
                printBand(sr, detail);
                if (isMain) ++detailsOnPage;
            }
            takeSnapshot(sr);
            previous = keys;
            first = false;
            ++records;
            sr.pipe->next();
            if (engine.m_progress) engine.m_progress(pageNo, records);
        }
        // At the end the pipeline is at eof, so the last footers and the summary read the snapshot
        // of the final record.
        sr.snapshotActive = true;
        groupEnds(sr, 0);
        printBand(sr, band(sr, BandType::Summary));
        sr.snapshotActive = false;
    }

    // Run once before printing, through every sub-report. It gathers every field a layout item or
    // group key reads, upper-cased, and this set decides what takeSnapshot() saves.
    void collectReferenced(const Section &s)
    {
        auto addExpr = [&](const QString &text) {
            for (const auto &f : expression(text).fields()) referenced.insert(f.second.toUpper());
        };
        for (const Group &g : s.groups) addExpr(g.breakOn);
        for (const Band &b : s.bands)
            for (const Item &it : b.items) {
                if (!it.field.isEmpty()) referenced.insert(it.field.toUpper());
                if (!it.expression.isEmpty()) addExpr(it.expression);
                for (const Section &sub : it.sub) collectReferenced(sub);
            }
    }

    void run()
    {
        collectReferenced(report.main);
        SectionRun main;
        main.section = &report.main;
        mainRun = &main;
        bool noData = false;
        // The main pipeline is rewound here. No records and a missing pipeline both take the
        // no-data path.
        if (!report.main.pipeline.isEmpty()) {
            DataPipeline *p = engine.pipeline(report.main.pipeline);
            if (p) {
                p->first();
                noData = p->eof();
            } else {
                noData = true;
            }
        }
        try {
            if (noData) {
                if (!engine.pipeline(report.main.pipeline))
                    engine.m_errors << QStringLiteral("pipeline \"%1\" not found").arg(report.main.pipeline);
                // A report without records prints one blank page (with its message).
                out.pages.emplace_back();
                // pageNo is 1 so the page count comes out right. No header or footer prints, and
                // the message is one centred line across the margins in the default font.
                out.pages.back().number = pageNo = 1;
                if (!report.noDataText.isEmpty()) {
                    Primitive p;
                    p.text = report.noDataText;
                    p.rect = QRectF(report.paper.marginLeft, report.paper.marginTop,
                                    report.paper.width - report.paper.marginLeft - report.paper.marginRight, lineHeight(p.font));
                    p.align = Align::Center;
                    out.pages.back().items.push_back(p);
                }
            } else {
                // The main section stays on the stack for the page footer of the last page.
                stack.push_back(&main);
                main.pipe = engine.pipeline(report.main.pipeline);
                startPage();
                runSection(main, true);
                endPage();
            }
        } catch (const Cancelled &) {
            out.cancelled = true;
        }
        // Also runs after a cancel, so the count is the number of pages actually produced.
        const QString count = QString::number(out.pages.size());
        for (Page &pg : out.pages)
            for (Primitive &p : pg.items)
                if (p.kind == Primitive::Text && p.text.contains(kPageCountToken)) p.text.replace(kPageCountToken, count);
    }
};

// Null and already added pipelines are ignored. The order kept is the fallback order lookup() uses
// for unnamed fields.
void ReportEngine::addPipeline(DataPipeline *pipeline)
{
    if (pipeline && !m_pipelines.contains(pipeline)) m_pipelines.append(pipeline);
}

// Names match without regard to case, and the first registered match wins.
DataPipeline *ReportEngine::pipeline(const QString &name) const
{
    for (DataPipeline *p : m_pipelines)
        if (p->name().compare(name, Qt::CaseInsensitive) == 0) return p;
    return nullptr;
}

// Checks a layout without running it. It reports each section pipeline that is not registered
// (with an empty field) and each field of a data item that no pipeline would serve. Fields read
// only inside expressions are not checked, and each pair is listed once.
QList<ReportEngine::MissingData> ReportEngine::missingData(const Report &report) const
{
    QList<MissingData> missing;
    const auto add = [&missing](const QString &pipeline, const QString &field) {
        const MissingData m{pipeline, field};
        if (!missing.contains(m)) missing << m;
    };
    // the sections' pipelines, innermost last, as the run's stack holds them
    std::vector<const DataPipeline *> walked;
    std::function<void(const Section &, int)> visit = [&](const Section &section, int depth) {
        if (depth > Report::MaxSubReportDepth) return; // refused by depthProblem(), never walked
        const DataPipeline *own = nullptr;
        if (!section.pipeline.isEmpty()) {
            own = pipeline(section.pipeline);
            if (!own) add(section.pipeline, QString());
        }
        // A section whose pipeline is missing pushes null, so walked stays one entry per nesting
        // level and the pop below matches.
        walked.push_back(own);
        for (const Band &band : section.bands)
            for (const Item &it : band.items) {
                if (it.type == ItemType::SubReport) {
                    for (const Section &sub : it.sub) visit(sub, depth + 1);
                    continue;
                }
                // An Aggregate with an expression is skipped here, since its field is not what
                // gets read.
                const bool data = it.type == ItemType::Field || it.type == ItemType::Image || it.type == ItemType::Barcode
                                  || (it.type == ItemType::Aggregate && it.expression.isEmpty());
                if (!data || it.field.isEmpty()) continue;
                if (!it.pipeline.isEmpty()) {
                    const DataPipeline *p = pipeline(it.pipeline);
                    if (!p || !p->hasField(it.field)) add(it.pipeline, it.field);
                    continue;
                }
                bool served = false;
                for (const DataPipeline *p : walked)
                    if (p && p->hasField(it.field)) served = true;
                for (const DataPipeline *p : m_pipelines)
                    if (p->hasField(it.field)) served = true;
                if (!served) add(QString(), it.field);
            }
        walked.pop_back();
    };
    visit(report.main, 0);
    return missing;
}

// Errors and the cancel flag are reset on each call. The print time is taken once, so every date
// and time in one report agrees, and a fixed time, when set, replaces the clock.
GeneratedReport ReportEngine::generate(const Report &report)
{
    m_errors.clear();
    m_cancel = false;
    m_running = true;
    m_printDateTime = m_fixedDateTime.isValid() ? m_fixedDateTime : QDateTime::currentDateTime();
    Run run(*this, report);
    run.out.name = report.name;
    run.out.paper = report.paper;
    // The run walks sub-reports and expressions by recursion: a layout
    // nested past the limits gives no pages rather than a crash.
    const QString tooDeep = report.depthProblem();
    // A non-empty answer from depthProblem() describes the nesting problem and becomes the only
    // error; no pages are made.
    if (tooDeep.isEmpty()) run.run();
    else m_errors << tooDeep;
    m_running = false;
    return std::move(run.out);
}

double ReportEngine::lineHeight(const FontSpec &font)
{
    // Line spacing measured at 1200 dpi and converted to millimetres.
    return pxToMm(QFontMetricsF(toQFont(font), measureDevice()).lineSpacing());
}

double ReportEngine::textWidth(const FontSpec &font, const QString &text)
{
    return pxToMm(QFontMetricsF(toQFont(font), measureDevice()).horizontalAdvance(text));
}

// Each explicit line is a paragraph. Words split on single spaces, so runs of spaces collapse, and
// lines fill greedily. An empty paragraph yields one empty line marked as both start and end.
QList<ReportEngine::TextLine> ReportEngine::wrapText(const QString &text, const FontSpec &font, double width,
                                                     double firstLineIndent)
{
    QList<TextLine> out;
    const QFontMetricsF fm(toQFont(font), measureDevice());
    const auto fits = [&](const QString &s, double avail) { return pxToMm(fm.horizontalAdvance(s)) <= avail + 1e-6; };
    const QStringList paragraphs = textLines(text);
    for (const QString &para : paragraphs) {
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            out.append({QString(), true, true});
            continue;
        }
        QString line;
        bool startOfPara = true;
        for (QString word : words) {
            for (;;) {
                // Only the paragraph's first line loses the indent; after a line is flushed the
                // whole width is available.
                const double avail = width - (startOfPara ? firstLineIndent : 0);
                const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                if (fits(candidate, avail)) { line = candidate; break; }
                // The word did not fit after the text already on the line, so that line is flushed
                // and the same word is tried again on an empty line.
                if (!line.isEmpty()) {
                    out.append({line, startOfPara, false});
                    startOfPara = false;
                    line.clear();
                    continue;
                }
                // A word wider than the line is cut where it stops fitting.
                int k = 1;
                while (k < word.size() && fits(word.left(k + 1), avail)) ++k;
                out.append({word.left(k), startOfPara, false});
                startOfPara = false;
                word = word.mid(k);
                if (word.isEmpty()) break;
            }
        }
        // When the paragraph's last piece was emitted by a cut, no empty line is added; that piece
        // is marked as the paragraph's end instead.
        if (!line.isEmpty() || startOfPara) out.append({line, startOfPara, true});
        else if (!out.isEmpty()) out.last().paragraphEnd = true;
    }
    return out;
}
