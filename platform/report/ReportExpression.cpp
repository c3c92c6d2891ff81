/*
 * Parses a report expression into a tree of Nodes and evaluates that tree against an
 * ExpressionContext. tokenize splits the text into numbers, quoted text, identifiers and
 * operators, and Parser reads them by recursive descent with this precedence, loosest first: or,
 * and, not, comparison, + and -, * and /, unary sign, then primary. ReportValues holds the
 * arithmetic, comparison and truth rules that eval and call share across currency, integer,
 * double, date and text values. parse must come first; when it fails the root is left empty, so
 * evaluate gives an invalid QVariant and fields gives an empty list.
 */
#include "ReportExpression.h"
#include "ReportFormat.h"
#include "money/Currency.h"
#include <QDateTime>
#include <algorithm>
#include <vector>
#include <cmath>

// A Const with no value is how "null" is stored. A Field keeps an optional pipeline in a and the
// field in b. Neg and Not have one argument. A Binary has the operator in a and two arguments. A
// Call has the lower-cased function name in a.
struct ReportExpression::Node {
    enum Kind { Const, Field, Neg, Not, Binary, Call } kind = Const;
    QVariant value;
    QString a; // pipeline / operator / function name
    QString b; // field
    std::vector<std::shared_ptr<Node>> args;
    // For example, in "1+2*3" the constants have depth 1, the * node has depth 2 and the + node
    // has depth 3.
    int depth = 1; // levels from this node down to its deepest operand
};
using Node = ReportExpression::Node;

namespace {

// A single End token closes every token list, so peek can always read one token past the last real
// one.
enum class Kind { Number, String, Ident, Op, End };
struct Token {
    Kind kind;
    QString text;
    QVariant value;
    // Zero-based index into the source text; error messages add 1.
    int pos;
};

// With no dot the text becomes a qlonglong, so "12" gives 12. With up to four digits after the
// dot, Currency::fromString is tried first and double is used only if that yields nothing. More
// decimals always give a double, so "1.23456" becomes a double.
QVariant toNumberValue(const QString &t)
{
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0) return QVariant::fromValue(t.toLongLong());
    if (t.size() - dot - 1 <= 4) {
        const auto c = Currency::fromString(t);
        if (c) return QVariant::fromValue(*c);
    }
    return QVariant(t.toDouble());
}

// On success the tokens are in out, followed by an End token. On failure error names the 1-based
// position and false is returned.
bool tokenize(const QString &s, std::vector<Token> &out, QString &error)
{
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) { ++i; continue; }
        // A number is a run of digits and dots, so "3.14" is one token. A leading dot is not a
        // number, because '.' is read as an operator.
        if (c.isDigit()) {
            int k = i;
            while (k < n && (s.at(k).isDigit() || s.at(k) == QLatin1Char('.'))) ++k;
            const QString t = s.mid(i, k - i);
            out.push_back({Kind::Number, t, toNumberValue(t), i});
            i = k;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int k = i;
            while (k < n && (s.at(k).isLetterOrNumber() || s.at(k) == QLatin1Char('_'))) ++k;
            out.push_back({Kind::Ident, s.mid(i, k - i), {}, i});
            i = k;
            continue;
        }
        // Either quote character opens text, and the same character must close it. A doubled quote
        // inside stands for one quote, so 'it''s' reads as it's.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            QString t;
            int k = i + 1;
            for (;;) {
                if (k >= n) { error = QStringLiteral("unterminated text at %1").arg(i + 1); return false; }
                if (s.at(k) == c) {
                    if (k + 1 < n && s.at(k + 1) == c) { t += c; k += 2; continue; }
                    break;
                }
                t += s.at(k++);
            }
            out.push_back({Kind::String, t, t, i});
            i = k + 1;
            continue;
        }
        // Two-character operators are matched before single ones, so "<=" is not split into "<"
        // and "=".
        const QString two = s.mid(i, 2);
        if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")) {
            out.push_back({Kind::Op, two, {}, i});
            i += 2;
            continue;
        }
        // The '.' operator is what primary uses to split pipeline.field.
        if (QStringLiteral("+-*/=<>(),.").contains(c)) {
            out.push_back({Kind::Op, QString(c), {}, i});
            ++i;
            continue;
        }
        error = QStringLiteral("unexpected character '%1' at %2").arg(c).arg(i + 1);
        return false;
    }
    // The End token sits at position n, so "unexpected end" reports n + 1.
    out.push_back({Kind::End, QString(), {}, n});
    return true;
}

// p indexes the current token in t. error keeps only the first message, because fail never
// overwrites it. level counts the orExpr, not and unary recursions that are active, and tooDeep
// tells parse that a refusal came from nesting depth rather than from syntax.
struct Parser {
    std::vector<Token> t;
    size_t p = 0;
    QString error;
    int level = 0;        // nesting of the rule being read
    bool tooDeep = false;

    // One more level of nesting for as long as it lives.
    struct Level {
        Parser &parser;
        explicit Level(Parser &owner) : parser(owner) { ++parser.level; }
        ~Level() { --parser.level; }
        Level(const Level &) = delete;
        Level &operator=(const Level &) = delete;
        // ok() is checked right after construction. The destructor undoes the increment on every
        // return path, so a refused branch leaves level balanced.
        bool ok() const { return parser.level <= ReportExpression::MaxDepth; }
    };

    const Token &peek() const { return t[p]; }
    bool isOp(const char *op) const { return peek().kind == Kind::Op && peek().text == QLatin1String(op); }
    bool isWord(const char *w) const
    {
        return peek().kind == Kind::Ident && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    // Returning null lets every caller simply pass the failure upward. The message gets the
    // 1-based position of the token that was being read.
    std::shared_ptr<Node> fail(const QString &msg)
    {
        if (error.isEmpty()) error = QStringLiteral("%1 at %2").arg(msg).arg(peek().pos + 1);
        return nullptr;
    }
    std::shared_ptr<Node> deep()
    {
        tooDeep = true;
        return fail(QStringLiteral("nested deeper than %1 levels").arg(ReportExpression::MaxDepth));
    }
    // A node over its operands; refused when it would nest too deep (a long
    // chain of operators nests as deep as brackets do).
    std::shared_ptr<Node> composite(Node::Kind kind, const QString &a, std::vector<std::shared_ptr<Node>> args)
    {
        // If the arguments have depths 2 and 3, the new node has depth 4, and it is refused when 4
        // is above MaxDepth.
        int below = 0;
        for (const auto &arg : args) below = std::max(below, arg->depth);
        if (below + 1 > ReportExpression::MaxDepth) return deep();
        auto n = std::make_shared<Node>();
        n->kind = kind;
        n->a = a;
        n->args = std::move(args);
        n->depth = below + 1;
        return n;
    }
    std::shared_ptr<Node> binary(const QString &op, std::shared_ptr<Node> l, std::shared_ptr<Node> r)
    {
        return composite(Node::Binary, op, {std::move(l), std::move(r)});
    }

    // This is the entry for the whole text, for bracketed text and for each call argument. Each
    // entry costs one level.
    std::shared_ptr<Node> orExpr()
    {
        const Level nested(*this); // brackets and the arguments of a call come back here
        if (!nested.ok()) return deep();
        auto l = andExpr();
        // "a or b or c" builds ((a or b) or c). The tree grows one level per operator, and
        // composite checks that growth.
        while (l && isWord("or")) { ++p; auto r = andExpr(); if (!r) return nullptr; l = binary(QStringLiteral("or"), l, r); }
        return l;
    }
    std::shared_ptr<Node> andExpr()
    {
        // "and" binds tighter than "or", so "a or b and c" reads as a or (b and c).
        auto l = notExpr();
        while (l && isWord("and")) { ++p; auto r = notExpr(); if (!r) return nullptr; l = binary(QStringLiteral("and"), l, r); }
        return l;
    }
    std::shared_ptr<Node> notExpr()
    {
        // "not" covers a whole comparison, so "not a = b" reads as not (a = b). Repeated "not"
        // recurses, and each one counts a level.
        if (isWord("not")) {
            ++p;
            const Level nested(*this);
            if (!nested.ok()) return deep();
            auto inner = notExpr();
            if (!inner) return nullptr;
            return composite(Node::Not, QString(), {inner});
        }
        return cmpExpr();
    }
    std::shared_ptr<Node> cmpExpr()
    {
        // Comparisons do not chain, because at most one operator is taken. In "a < b < c" the
        // second "<" is left unread, and at top level parse then reports it as unexpected.
        auto l = addExpr();
        if (!l) return nullptr;
        // Order in this list does not matter. The tokenizer already joined "<=", "<>" and ">=", so
        // isOp("<") never matches them.
        for (const char *op : {"=", "<>", "<=", ">=", "<", ">"}) {
            if (isOp(op)) {
                ++p;
                auto r = addExpr();
                if (!r) return nullptr;
                return binary(QLatin1String(op), l, r);
            }
        }
        return l;
    }
    std::shared_ptr<Node> addExpr()
    {
        auto l = mulExpr();
        // Operators group to the left, so "10-3-2" is (10-3)-2, which gives 5.
        while (l && (isOp("+") || isOp("-"))) {
            const QString op = t[p++].text;
            auto r = mulExpr();
            if (!r) return nullptr;
            l = binary(op, l, r);
        }
        return l;
    }
    std::shared_ptr<Node> mulExpr()
    {
        auto l = unary();
        while (l && (isOp("*") || isOp("/"))) {
            const QString op = t[p++].text;
            auto r = unary();
            if (!r) return nullptr;
            l = binary(op, l, r);
        }
        return l;
    }
    std::shared_ptr<Node> unary()
    {
        // A unary plus is dropped and the operand is returned as it is. A minus becomes a Neg
        // node, which is evaluated as 0 minus the operand. Each sign counts a level, so "---1"
        // nests three deep.
        if (isOp("-") || isOp("+")) {
            const bool minus = isOp("-");
            ++p;
            const Level nested(*this);
            if (!nested.ok()) return deep();
            auto inner = unary();
            if (!inner || !minus) return inner;
            return composite(Node::Neg, QString(), {inner});
        }
        return primary();
    }
    std::shared_ptr<Node> primary()
    {
        // The token is copied because p moves on before tok is used.
        const Token tok = peek();
        if (tok.kind == Kind::Number || tok.kind == Kind::String) {
            ++p;
            auto n = std::make_shared<Node>();
            n->value = tok.value;
            return n;
        }
        if (isOp("(")) {
            ++p;
            auto inner = orExpr();
            if (!inner) return nullptr;
            if (!isOp(")")) return fail(QStringLiteral("')' expected"));
            ++p;
            return inner;
        }
        if (tok.kind == Kind::Ident) {
            ++p;
            // "true", "false" and "null" are matched without regard to case and become constants.
            // Any other word is a call or a field.
            if (tok.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                || tok.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                auto n = std::make_shared<Node>();
                n->value = tok.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                return n;
            }
            if (tok.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) return std::make_shared<Node>();
            // A name followed by "(" is a call. Its name is lower-cased so that call() matches it
            // without regard to case. Each argument is a full orExpr, and "f()" has no arguments.
            // Unknown names are accepted here and evaluate to null.
            if (isOp("(")) {
                ++p;
                std::vector<std::shared_ptr<Node>> args;
                if (!isOp(")")) {
                    for (;;) {
                        auto arg = orExpr();
                        if (!arg) return nullptr;
                        args.push_back(arg);
                        if (isOp(",")) { ++p; continue; }
                        break;
                    }
                }
                if (!isOp(")")) return fail(QStringLiteral("')' expected"));
                ++p;
                return composite(Node::Call, tok.text.toLower(), std::move(args));
            }
            auto n = std::make_shared<Node>();
            n->kind = Node::Field;
            // "pipe.field" sets a to pipe and b to field. A plain name leaves a empty, and
            // ctx.field receives that empty pipeline.
            if (isOp(".")) {
                ++p;
                if (peek().kind != Kind::Ident) return fail(QStringLiteral("field name expected"));
                n->a = tok.text;
                n->b = t[p++].text;
            } else {
                n->b = tok.text;
            }
            return n;
        }
        return fail(tok.kind == Kind::End ? QStringLiteral("unexpected end") : QStringLiteral("unexpected '%1'").arg(tok.text));
    }
};

// Double and Currency values are not in this list, so arith and compare treat them as
// non-integers.
bool isInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}
bool isDateLike(const QVariant &v) { return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime; }
bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }
// Text is taken as formatValue prints it with no format, so string operations see the printed
// form.
QString text(const QVariant &v) { return ReportFormat::formatValue(v, QString()); }

// Text values are parsed as dd/MM/yyyy. Anything unparseable gives an invalid QDate, which the
// date functions turn into null.
QDate dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
}

// If both sides are null the result is null; if one side is null it counts as 0, so null + 5 gives
// 5. A currency on either side makes the result currency. Two integers stay integer, so 2 + 3
// gives qlonglong 5. Every other pair is worked in double, so 2 + 1.5 gives 3.5.
template <typename CurOp, typename DblOp, typename IntOp>
QVariant arith(const QVariant &a, const QVariant &b, CurOp cur, DblOp dbl, IntOp in)
{
    if (isNull(a) && isNull(b)) return QVariant();
    const QVariant x = isNull(a) ? QVariant(qlonglong(0)) : a;
    const QVariant y = isNull(b) ? QVariant(qlonglong(0)) : b;
    if (ReportFormat::isCurrency(x) || ReportFormat::isCurrency(y))
        return QVariant::fromValue(cur(ReportFormat::toCurrency(x), ReportFormat::toCurrency(y)));
    if (isInteger(x) && isInteger(y)) return in(x.toLongLong(), y.toLongLong());
    return QVariant(dbl(x.toDouble(), y.toDouble()));
}

} // namespace

namespace ReportValues {

QVariant add(const QVariant &a, const QVariant &b)
{
    // The date case is checked before the numeric test, so a date plus 3 gives the date three days
    // later. If either side is not a number or null, the printed texts are joined, so "A" + 1
    // gives "A1".
    const bool numeric = (isNull(a) || ReportFormat::isNumber(a)) && (isNull(b) || ReportFormat::isNumber(b));
    if (isDateLike(a) && ReportFormat::isNumber(b)) return dateOf(a).addDays(b.toLongLong());
    if (!numeric) return text(a) + text(b);
    return arith(a, b, [](Currency x, Currency y) { return x + y; }, [](double x, double y) { return x + y; },
                 [](qlonglong x, qlonglong y) { return QVariant(x + y); });
}

QVariant subtract(const QVariant &a, const QVariant &b)
{
    // Date minus date gives the days between them as an integer; for dates ten days apart the
    // result is 10. Date minus a number gives an earlier date.
    if (isDateLike(a) && isDateLike(b)) return QVariant(qlonglong(dateOf(b).daysTo(dateOf(a))));
    if (isDateLike(a) && ReportFormat::isNumber(b)) return dateOf(a).addDays(-b.toLongLong());
    return arith(a, b, [](Currency x, Currency y) { return x - y; }, [](double x, double y) { return x - y; },
                 [](qlonglong x, qlonglong y) { return QVariant(x - y); });
}

QVariant multiply(const QVariant &a, const QVariant &b)
{
    return arith(a, b, [](Currency x, Currency y) { return x * y; }, [](double x, double y) { return x * y; },
                 [](qlonglong x, qlonglong y) { return QVariant(x * y); });
}

QVariant divide(const QVariant &a, const QVariant &b)
{
    // A null or zero divisor gives null. Two integers are divided as doubles, so 7/2 gives 3.5,
    // not 3.
    if (isNull(b) || (ReportFormat::isNumber(b) && b.toDouble() == 0 && !ReportFormat::isCurrency(b))
        || (ReportFormat::isCurrency(b) && b.value<Currency>().isZero()))
        return QVariant(); // nothing printed rather than a failure in the middle of a page
    return arith(a, b, [](Currency x, Currency y) { return x / y; }, [](double x, double y) { return x / y; },
                 [](qlonglong x, qlonglong y) { return QVariant(double(x) / double(y)); });
}

int compare(const QVariant &a, const QVariant &b)
{
    // Two integers compare as qlonglong. If either side is Double and neither is currency, they
    // compare as double. Every other numeric pair, including integer against currency, compares as
    // Currency.
    if (ReportFormat::isNumber(a) && ReportFormat::isNumber(b)) {
        if (ReportFormat::isCurrency(a) || ReportFormat::isCurrency(b) || !(isInteger(a) && isInteger(b))) {
            if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double) {
                const double x = a.toDouble(), y = b.toDouble();
                if (!ReportFormat::isCurrency(a) && !ReportFormat::isCurrency(b)) return x < y ? -1 : (x > y ? 1 : 0);
            }
            const Currency x = ReportFormat::toCurrency(a), y = ReportFormat::toCurrency(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Both sides are turned into QDateTime, so a QDate and a QDateTime can be compared with each
    // other.
    if (isDateLike(a) && isDateLike(b)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // false sorts before true. Any other mix falls back to a case-sensitive comparison of the
    // printed texts.
    if (a.typeId() == QMetaType::Bool && b.typeId() == QMetaType::Bool) return int(a.toBool()) - int(b.toBool());
    const int c = QString::compare(text(a), text(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool equal(const QVariant &a, const QVariant &b)
{
    // When either side is null, equality compares printed texts, so null equals any value that
    // prints the same.
    if (isNull(a) || isNull(b)) return text(a) == text(b);
    return compare(a, b) == 0;
}

// Null is false. Numbers are true when not zero. Text is true unless it is empty, exactly "N", or
// "false" in any case.
bool truthy(const QVariant &v)
{
    if (isNull(v)) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (ReportFormat::isNumber(v)) return ReportFormat::isCurrency(v) ? !v.value<Currency>().isZero() : v.toDouble() != 0;
    const QString s = v.toString();
    return !s.isEmpty() && s != QLatin1String("N") && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

} // namespace ReportValues

namespace {

QVariant eval(const Node &n, const ExpressionContext &ctx);

// Arguments are evaluated only when arg(i) asks for them, so "if" computes just the branch it
// returns. A missing argument reads as null.
QVariant call(const Node &n, const ExpressionContext &ctx)
{
    const QString &f = n.a;
    const auto arg = [&](size_t i) { return i < n.args.size() ? eval(*n.args[i], ctx) : QVariant(); };
    const size_t argc = n.args.size();
    if (f == QLatin1String("if")) return ReportValues::truthy(arg(0)) ? arg(1) : arg(2);
    // map(v, k1, r1, k2, r2, d) tests the pairs in order, and a leftover odd argument is the
    // default. With v = 2, map(v,1,"A",2,"B","?") gives "B", and with v = 3 it gives "?". Without
    // a default the result is an empty string.
    if (f == QLatin1String("map")) {
        const QVariant v = arg(0);
        size_t i = 1;
        for (; i + 1 < argc; i += 2)
            if (ReportValues::equal(v, arg(i))) return arg(i + 1);
        return i < argc ? arg(i) : QVariant(QString());
    }
    if (f == QLatin1String("format")) return ReportFormat::formatValue(arg(0), arg(1).toString());
    if (f == QLatin1String("str")) return text(arg(0));
    if (f == QLatin1String("upper")) return text(arg(0)).toUpper();
    if (f == QLatin1String("lower")) return text(arg(0)).toLower();
    if (f == QLatin1String("trim")) return text(arg(0)).trimmed();
    if (f == QLatin1String("left")) return text(arg(0)).left(int(arg(1).toLongLong()));
    if (f == QLatin1String("right")) return text(arg(0)).right(int(arg(1).toLongLong()));
    // The start position is 1-based, so mid("abcdef",2,3) gives "bcd". Leaving out the length
    // reads to the end.
    if (f == QLatin1String("mid")) return text(arg(0)).mid(int(arg(1).toLongLong()) - 1, argc > 2 ? int(arg(2).toLongLong()) : -1);
    if (f == QLatin1String("length")) return QVariant(qlonglong(text(arg(0)).size()));
    if (f == QLatin1String("isnull")) return isNull(arg(0)) || text(arg(0)).isEmpty();
    if (f == QLatin1String("coalesce")) {
        for (size_t i = 0; i < argc; ++i) {
            const QVariant v = arg(i);
            if (!isNull(v) && !text(v).isEmpty()) return v;
        }
        return QVariant();
    }
    if (f == QLatin1String("abs")) {
        // A negative value is taken from 0 through subtract, so a currency stays currency and an
        // integer stays integer.
        const QVariant v = arg(0);
        return ReportValues::compare(v, QVariant(qlonglong(0))) < 0 ? ReportValues::subtract(QVariant(qlonglong(0)), v) : v;
    }
    if (f == QLatin1String("day")) { const QDate d = dateOf(arg(0)); return d.isValid() ? QVariant(qlonglong(d.day())) : QVariant(); }
    if (f == QLatin1String("month")) { const QDate d = dateOf(arg(0)); return d.isValid() ? QVariant(qlonglong(d.month())) : QVariant(); }
    if (f == QLatin1String("year")) { const QDate d = dateOf(arg(0)); return d.isValid() ? QVariant(qlonglong(d.year())) : QVariant(); }
    if (f == QLatin1String("dayofweek")) { const QDate d = dateOf(arg(0)); return d.isValid() ? QVariant(qlonglong(d.dayOfWeek())) : QVariant(); }
    // An invalid date gives dayOfWeek 0, and that 0 is passed on to the name lookup.
    if (f == QLatin1String("weekdayname")) return ReportFormat::weekdayName(dateOf(arg(0)).dayOfWeek());
    if (f == QLatin1String("weekdayshort")) return ReportFormat::weekdayShortName(dateOf(arg(0)).dayOfWeek());
    if (f == QLatin1String("monthname") || f == QLatin1String("monthshort")) {
        const QVariant v = arg(0);
        // The argument may be a date or a month number, so monthname(3) and monthname of any March
        // date give the same name.
        const int m = isDateLike(v) ? dateOf(v).month() : int(v.toLongLong());
        return f == QLatin1String("monthname") ? ReportFormat::monthName(m) : ReportFormat::monthShortName(m);
    }
    // The lower-cased name is handed to ctx.system. Without that callback the result is null.
    if (f == QLatin1String("today") || f == QLatin1String("now") || f == QLatin1String("page")
        || f == QLatin1String("pagecount"))
        return ctx.system ? ctx.system(f) : QVariant();
    // An unknown function yields null and records no error.
    return QVariant();
}

QVariant eval(const Node &n, const ExpressionContext &ctx)
{
    switch (n.kind) {
    case Node::Const:
        return n.value;
    case Node::Field:
        return ctx.field ? ctx.field(n.a, n.b) : QVariant();
    case Node::Neg:
        return ReportValues::subtract(QVariant(qlonglong(0)), eval(*n.args[0], ctx));
    case Node::Not:
        return !ReportValues::truthy(eval(*n.args[0], ctx));
    case Node::Call:
        return call(n, ctx);
    case Node::Binary: {
        const QString &op = n.a;
        // "and" and "or" evaluate the right side only when the left side does not decide the
        // result. Both always give a bool.
        if (op == QLatin1String("and")) return ReportValues::truthy(eval(*n.args[0], ctx)) && ReportValues::truthy(eval(*n.args[1], ctx));
        if (op == QLatin1String("or")) return ReportValues::truthy(eval(*n.args[0], ctx)) || ReportValues::truthy(eval(*n.args[1], ctx));
        const QVariant a = eval(*n.args[0], ctx);
        const QVariant b = eval(*n.args[1], ctx);
        if (op == QLatin1String("+")) return ReportValues::add(a, b);
        if (op == QLatin1String("-")) return ReportValues::subtract(a, b);
        if (op == QLatin1String("*")) return ReportValues::multiply(a, b);
        if (op == QLatin1String("/")) return ReportValues::divide(a, b);
        if (op == QLatin1String("=")) return ReportValues::equal(a, b);
        if (op == QLatin1String("<>")) return !ReportValues::equal(a, b);
        // The four ordering operators share a single compare call. "=" and "<>" go through equal,
        // which has its own rule for nulls.
        const int c = ReportValues::compare(a, b);
        if (op == QLatin1String("<")) return c < 0;
        if (op == QLatin1String(">")) return c > 0;
        if (op == QLatin1String("<=")) return c <= 0;
        if (op == QLatin1String(">=")) return c >= 0;
        return QVariant();
    }
    }
    return QVariant();
}

// Fields are gathered depth-first from left to right, and duplicates are kept.
void collect(const Node &n, QList<QPair<QString, QString>> &out)
{
    if (n.kind == Node::Field) out.append({n.a, n.b});
    for (const auto &a : n.args) collect(*a, out);
}

} // namespace

// State is reset before any work, so a failed parse never leaves an earlier tree in place. A
// tokenizer error leaves m_tooDeep false.
bool ReportExpression::parse(const QString &text)
{
    m_text = text;
    m_error.clear();
    m_tooDeep = false;
    m_root.reset();
    Parser p;
    if (!tokenize(text, p.t, m_error)) return false;
    auto root = p.orExpr();
    // Tokens left after a complete expression are an error. For "1 2" the message is "unexpected
    // '2' at 3".
    if (root && p.peek().kind != Kind::End) root = p.fail(QStringLiteral("unexpected '%1'").arg(p.peek().text));
    if (!root) {
        m_error = p.error;
        m_tooDeep = p.tooDeep;
        return false;
    }
    m_root = root;
    return true;
}

QVariant ReportExpression::evaluate(const ExpressionContext &ctx) const
{
    return m_root ? eval(*m_root, ctx) : QVariant();
}

// Each pair is (pipeline, field), with the pipeline empty for a plain field name.
QList<QPair<QString, QString>> ReportExpression::fields() const
{
    QList<QPair<QString, QString>> out;
    if (m_root) collect(*m_root, out);
    return out;
}
