#include "SingleRow.h"

#include <initializer_list>
#include <vector>

namespace {

// A word (a name or a keyword, upper-cased unless quoted) or a comma at the
// statement's top level: outside parentheses, literals, comments and
// parameter names.
struct Word {
    int start = 0, end = 0;
    QString text;
    bool quoted = false;
};

int closing(const QString &sql, int from, QChar quote)
{
    const int n = int(sql.size());
    int j = from + 1;
    while (j < n) {
        if (sql.at(j) == quote) {
            if (j + 1 < n && sql.at(j + 1) == quote) { j += 2; continue; }
            return j;
        }
        ++j;
    }
    return n - 1;
}

bool nameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

std::vector<Word> topLevel(const QString &sql)
{
    std::vector<Word> out;
    const int n = int(sql.size());
    int depth = 0;
    for (int i = 0; i < n;) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c == u'\'') {
            i = closing(sql, i, c) + 1;
        } else if (c == u'"') {
            const int j = closing(sql, i, c);
            if (depth == 0) out.push_back({i, j + 1, sql.mid(i + 1, j - i - 1), true});
            i = j + 1;
        } else if (c == u'-' && next == u'-') {
            const int j = int(sql.indexOf(u'\n', i));
            i = j < 0 ? n : j + 1;
        } else if (c == u'/' && next == u'*') {
            const int j = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = j < 0 ? n : j + 2;
        } else if (c == u'(') {
            ++depth, ++i;
        } else if (c == u')') {
            --depth, ++i;
        } else if (c == u':' || c.isDigit()) {
            // a parameter's name or a number is no word of the statement
            int j = i + 1;
            while (j < n && nameChar(sql.at(j))) ++j;
            i = j;
        } else if (c.isLetter() || c == u'_') {
            int j = i + 1;
            while (j < n && nameChar(sql.at(j))) ++j;
            if (depth == 0) out.push_back({i, j, sql.mid(i, j - i).toUpper(), false});
            i = j;
        } else {
            if (c == u',' && depth == 0) out.push_back({i, i + 1, QStringLiteral(","), false});
            ++i;
        }
    }
    return out;
}

bool is(const Word &w, const char *keyword) { return !w.quoted && w.text == QLatin1String(keyword); }

bool isAnyOf(const Word &w, std::initializer_list<const char *> keywords)
{
    for (const char *k : keywords)
        if (is(w, k)) return true;
    return false;
}

} // namespace

QString SingleRow::keyParam(int i) { return QStringLiteral("ROW_KEY_%1").arg(i); }

QString SingleRow::sql(const QString &listSql, const QString &table, const QStringList &keys)
{
    const std::vector<Word> w = topLevel(listSql);
    if (w.empty() || !is(w[0], "SELECT") || keys.isEmpty()) return {};
    size_t from = 0;
    for (size_t i = 1; i < w.size() && !from; ++i)
        if (is(w[i], "FROM")) from = i;
    if (!from) return {};
    // the FROM clause ends at the first clause after it
    size_t end = w.size();
    for (size_t i = from + 1; i < w.size(); ++i) {
        if (isAnyOf(w[i], {"GROUP", "HAVING", "UNION"})) return {};
        if (end == w.size()
            && isAnyOf(w[i], {"WHERE", "ORDER", "ROWS", "PLAN", "FOR", "WITH", "OFFSET", "FETCH"}))
            end = i;
    }
    const int endText = end < w.size() ? w[end].start : int(listSql.size());
    // the table, named once in the clause after FROM or a JOIN; its alias
    const QString upperTable = table.toUpper();
    size_t at = 0;
    for (size_t i = from + 1; i < end; ++i) {
        if (is(w[i], ",")) return {};
        const bool named = w[i].quoted ? w[i].text == table : w[i].text == upperTable;
        if (!named || !(is(w[i - 1], "FROM") || is(w[i - 1], "JOIN"))) continue;
        if (at) return {};
        at = i;
    }
    if (!at) return {};
    QString alias = listSql.mid(w[at].start, w[at].end - w[at].start);
    size_t a = at + 1;
    if (a < end && is(w[a], "AS")) ++a;
    if (a < end && !isAnyOf(w[a], {"JOIN", "LEFT", "RIGHT", "INNER", "FULL", "OUTER", "CROSS", "NATURAL", "ON", "USING"}))
        alias = listSql.mid(w[a].start, w[a].end - w[a].start);
    QStringList where;
    for (int i = 0; i < keys.size(); ++i)
        where << QStringLiteral("%1.%2 = :%3").arg(alias, keys[i], keyParam(i));
    return listSql.left(endText).trimmed() + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}
