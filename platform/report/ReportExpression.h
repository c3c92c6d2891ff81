#pragma once
// The small expression language of report layouts.  Layouts are data: they may
// compute a text from fields, never run code.  Grammar:
//   literals   12  3.5  "text"  'text'  true  false  null
//   names      FIELD  or  Pipeline.FIELD
//   operators  + - * /  (+ joins texts)   = <> < > <= >=   and or not   ( )
//   functions  if(c, a, b)   map(v, k1, r1, k2, r2, ..., [default])
//              format(v, mask)  str(v)  upper  lower  trim  left(s, n)  right(s, n)
//              mid(s, start, n)  length(s)  coalesce(a, b, ...)  isNull(v)  abs(v)
//              day(d) month(d) year(d) dayOfWeek(d) (1 = Monday .. 7 = Sunday)
//              weekdayName(d) weekdayShort(d) monthName(d|n) monthShort(d|n)
//              today() now() page() pageCount()
// Numbers with a Currency operand are computed in Currency.
//
// Layouts are kept in the database and any user allowed to edit them can
// store one, so an expression is read with a limit on how deep it nests
// (brackets, function calls, signs and chains of operators): a deeper one is
// refused (tooDeep()) before it could exhaust the stack while it is read,
// computed or freed.
#include <QString>
#include <QVariant>
#include <QList>
#include <QPair>
#include <functional>
#include <memory>

struct ExpressionContext {
    // Value of a field; pipeline is empty for a plain name.
    std::function<QVariant(const QString &pipeline, const QString &field)> field;
    // page(), pageCount(), today(), now()
    std::function<QVariant(const QString &name)> system;
};

class ReportExpression {
public:
    ReportExpression() = default;
    explicit ReportExpression(const QString &text) { parse(text); }

    // Levels of nesting an expression may have.
    static constexpr int MaxDepth = 128;

    bool parse(const QString &text);
    bool isValid() const { return m_root != nullptr; }
    // The expression nests deeper than MaxDepth (it is then not valid).
    bool tooDeep() const { return m_tooDeep; }
    QString error() const { return m_error; }
    QString text() const { return m_text; }

    QVariant evaluate(const ExpressionContext &ctx) const;
    // Every (pipeline, field) the expression reads.
    QList<QPair<QString, QString>> fields() const;

    struct Node;
private:
    QString m_text;
    QString m_error;
    bool m_tooDeep = false;
    std::shared_ptr<const Node> m_root;
};

namespace ReportValues {
QVariant add(const QVariant &a, const QVariant &b);
QVariant subtract(const QVariant &a, const QVariant &b);
QVariant multiply(const QVariant &a, const QVariant &b);
QVariant divide(const QVariant &a, const QVariant &b);
int compare(const QVariant &a, const QVariant &b); // -1, 0, 1
bool equal(const QVariant &a, const QVariant &b);
bool truthy(const QVariant &v);
}
