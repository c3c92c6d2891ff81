/*
 * Turns generated pages into Qt fonts and plain text: toQFont maps a layout font for painting,
 * pageTexts collects one page's text lines in reading order, and textForm joins every page's texts
 * for comparisons.
 */
#include "ReportPages.h"
#include <algorithm>
#include <cmath>

QFont toQFont(const FontSpec &font)
{
    QFont f(font.family);
    // A size of zero or less would give an invalid Qt font, so it falls back to 10 points.
    f.setPointSizeF(font.size > 0 ? font.size : 10);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

QStringList GeneratedReport::pageTexts(int index) const
{
    QStringList out;
    if (index < 0 || index >= int(pages.size())) return out;
    std::vector<const Primitive *> texts;
    for (const Primitive &p : pages[size_t(index)].items)
        if (p.kind == Primitive::Text && !p.text.isEmpty()) texts.push_back(&p);
    // Reading order; positions compared at a tenth of a millimetre.
    std::stable_sort(texts.begin(), texts.end(), [](const Primitive *a, const Primitive *b) {
        // Rounding makes tops of 20.04 and 19.96 mm both 200, so they count as one line and sort
        // by left edge; equal positions keep page order through stable_sort.
        const long ya = std::lround(a->rect.top() * 10), yb = std::lround(b->rect.top() * 10);
        if (ya != yb) return ya < yb;
        return std::lround(a->rect.left() * 10) < std::lround(b->rect.left() * 10);
    });
    for (const Primitive *p : texts) out << p->text;
    return out;
}

QString GeneratedReport::textForm() const
{
    QString out;
    for (int i = 0; i < int(pages.size()); ++i) {
        out += QStringLiteral("=== Page %1 ===\n").arg(i + 1);
        for (const QString &t : pageTexts(i)) out += t + QLatin1Char('\n');
    }
    return out;
}
