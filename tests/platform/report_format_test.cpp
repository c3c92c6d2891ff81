/*
 * Checks how ReportFormat turns numbers, currency values and dates into text under format masks,
 * and how ReportExpression parses expressions and evaluates them against an ExpressionContext
 * whose field and system callbacks supply the values. Each test is table-driven: a case array is
 * walked by one loop, and the mask or expression is streamed on failure so a broken case names
 * itself. The last test feeds inputs nested past ReportExpression::MaxDepth and expects parse to
 * refuse them with tooDeep set, while inputs just under the limit still parse and compute.
 */
#include "report/ReportFormat.h"
#include "report/ReportExpression.h"
#include "money/Currency.h"
#include "support/LeiautesProfundos.h"
#include <gtest/gtest.h>

namespace {
// Wraps a Currency parsed from comma-decimal text in a QVariant; the result of fromString is
// dereferenced unchecked, so every text passed here must be one it parses.
QVariant cur(const char *text) { return QVariant::fromValue(*Currency::fromString(QString::fromLatin1(text))); }
}

TEST(ReportFormat, NumberMasks)
{
    // One mask, the value it formats and the exact text expected.
    struct Case { const char *mask; QVariant value; const char *expected; };
    // Masks take a positive;negative;zero section list, and output uses a point for thousands and
    // a comma for decimals. Worked cases: 999.995 under "#,##0.00" carries into "1.000,00"; -0.001
    // rounds to zero and loses its sign; "$" comes out as "R$"; an empty mask writes the plain
    // number with a comma.
    const Case cases[] = {
        {"#,0.00;-#,0.00", 1234.5, "1.234,50"},
        {"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
        {"#,0.00;-#,0.00", 0.0, "0,00"},
        {"#,0.00;-#,0.00", -0.001, "0,00"},                 // rounds to zero: no sign
        {"#,0.00;-#,0.00;\"-\"", 0.0, "-"},                 // zero section
        {"$#,0.00;($#,0.00)", 1234567.891, "R$1.234.567,89"},
        {"$#,0.00;($#,0.00)", -5.0, "(R$5,00)"},
        {"$#,0.00;-$#,0.00", -5.0, "-R$5,00"},
        {"R$ ###,##0.00", 1234.5, "R$ 1.234,50"},
        {"R$ ###,##0.00", -3.0, "R$ -3,00"},
        {"R$ 0.00", 7.0, "R$ 7,00"},
        {"#,##0.00", 0.5, "0,50"},
        {"#,##0.00", 999.995, "1.000,00"},
        {"#,##0.00", 2.345, "2,35"},                        // as written, not as the double holds it
        {"#,##0.00", 12345678901234.5, "12.345.678.901.234,50"},
        {"0.00 %", 12.345, "12,35 %"},
        {"#,0;-#,0", qlonglong(-1234), "-1.234"},
        {"#,0;-#,0", 7, "7"},
        {"0000", 42, "0042"},
        {"#.##", 0.5, ",5"},
        {"##0.00", cur("1234,5678"), "1234,57"},
        {"#,0.00", cur("-0,005"), "-0,01"},                 // halves away from zero
        {"", 1234.5, "1234,5"},
        {"", cur("10,50"), "10,5"},
        {"", qlonglong(15), "15"},
    };
    // The mask and value are streamed so a failing row can be told apart from the rest of the
    // table.
    for (const Case &c : cases)
        EXPECT_EQ(ReportFormat::formatValue(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.mask << " / " << c.value.toString().toStdString();
}

TEST(ReportFormat, DateMasks)
{
    // Hour, minute and second are single digits so that zero padding shows in every time mask.
    const QDateTime dt(QDate(2026, 12, 7), QTime(9, 5, 3)); // a Monday
    struct Case { const char *mask; const char *expected; };
    // In these cases "nn" is always minutes and "mm" is minutes only after "hh", months elsewhere.
    // Quoted text, in either quote style, passes through literally. An empty mask gives the full
    // date and time.
    const Case cases[] = {
        {"dd/mm/yy", "07/12/26"},
        {"dd/mm/yyyy", "07/12/2026"},
        {"dd \"de\" mmmm \"de\" yyyy", "07 de dezembro de 2026"},
        {", dd \"de\" mmmm \"de\" yyyy", ", 07 de dezembro de 2026"},
        {"dd/mm/yyyy hh:nn:ss", "07/12/2026 09:05:03"},
        {"hh:mm", "09:05"},                                 // m after h is minutes
        {"dddd", "segunda-feira"},
        {"ddd", "seg"},
        {"mmm/yyyy", "dez/2026"},
        {"d/m/yyyy", "7/12/2026"},
        {"'Data:' dd/mm", "Data: 07/12"},
        {"h:nn am/pm", "9:05 am"},
        {"", "07/12/2026 09:05:03"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReportFormat::formatDateTime(dt, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected)) << c.mask;
    // With no mask, a QDate and a QDateTime at midnight both print as the date alone.
    EXPECT_EQ(ReportFormat::formatValue(QDate(2026, 3, 1), QString()), QStringLiteral("01/03/2026"));
    EXPECT_EQ(ReportFormat::formatValue(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QString()), QStringLiteral("01/03/2026"));
    // A null value gives empty text whatever the mask.
    EXPECT_EQ(ReportFormat::formatValue(QVariant(), QStringLiteral("#,0.00")), QString());
}

TEST(ReportExpression, ValueMapsNamesAndArithmetic)
{
    // Field values looked up by name; names absent from the map yield an invalid QVariant, which
    // coalesce skips.
    QVariantMap row{{"TP_SITUACAO", "X"}, {"DT", QDate(2026, 12, 6)}, {"NR_MES", 3}, {"VL", cur("150,25")},
                    {"NR_PROTESTO", 5}, {"TX", "Ana"}};
    ExpressionContext ctx;
    // Only the Configuracao pipeline is special, and it answers only TX_TITULO; every other
    // qualifier reads the row.
    ctx.field = [&](const QString &p, const QString &f) -> QVariant {
        if (p == QLatin1String("Configuracao")) return f == QLatin1String("TX_TITULO") ? QVariant("Cliente: Ana") : QVariant();
        return row.value(f);
    };
    // Only page() has a value, 2; any other system name is invalid.
    ctx.system = [](const QString &n) -> QVariant { return n == QLatin1String("page") ? QVariant(qlonglong(2)) : QVariant(); };
    struct Case { const char *expr; const char *expected; };
    // Worked values: 150,25 * 2 / 100 = 3,005, which rounds half away to "3,01"; the date plus 5
    // days gives 11/12/2026; a true condition prints as "Sim"; -150,25 + 0.25 prints "-150";
    // division by zero gives empty text.
    const Case cases[] = {
        {"map(TP_SITUACAO, \"X\", \"Cancelado\", \"E\", \"Emitido\")", "Cancelado"},
        {"map(\"A\", \"X\", \"Cancelado\", \"E\", \"Emitido\")", ""},
        {"map(NR_MES, 1, 'um', 'outro')", "outro"},
        {"map(dayOfWeek(DT), 1,'SEG',2,'TER',3,'QUA',4,'QUI',5,'SEX',6,'SAB',7,'DOM')", "DOM"},
        {"upper(monthShort(NR_MES))", "MAR"},
        {"monthName(DT)", "dezembro"},
        {"weekdayName(DT)", "domingo"},
        {"if(VL > 100, 'alto', 'baixo')", "alto"},
        {"format(VL * 2 / 100, '#,0.00')", "3,01"},
        {"format(DT + NR_PROTESTO, 'dd/mm/yyyy')", "11/12/2026"},
        {"\"Cliente: \" + TX + \",\"", "Cliente: Ana,"},
        {"Configuracao.TX_TITULO", "Cliente: Ana"},
        {"'Página ' + page()", "Página 2"},
        {"str(VL)", "150,25"},
        {"coalesce(NADA, TX)", "Ana"},
        {"not (TX = 'Ana') or NR_MES >= 3", "Sim"},
        {"left(TX, 2) + mid('abcdef', 2, 3) + right(TX, 1)", "Anbcda"},
        {"-VL + 0.25", "-150"},
        {"10 / 0", ""},
    };
    for (const Case &c : cases) {
        ReportExpression e;
        // ASSERT stops at the first expression that fails to parse and shows the parser's message.
        ASSERT_TRUE(e.parse(QString::fromUtf8(c.expr))) << c.expr << ": " << e.error().toStdString();
        EXPECT_EQ(ReportFormat::formatValue(e.evaluate(ctx), QString()), QString::fromUtf8(c.expected)) << c.expr;
    }
    // Truncated, unbalanced, unterminated or stray-token inputs must fail with a non-empty error.
    for (const char *bad : {"1 +", "map(", "'aberto", "a b", "x.", "2 # 3"}) {
        ReportExpression e;
        EXPECT_FALSE(e.parse(QString::fromLatin1(bad))) << bad;
        EXPECT_FALSE(e.error().isEmpty());
    }
}

// A layout's expression is data: brackets, calls, signs and chains of
// operators nested past the limit are refused while being read (30 000
// brackets fit in the designer's box), never by running out of stack; deep
// but sane ones read and compute as before.
TEST(ReportExpression, NestingPastTheLimitIsRefusedWhileReading)
{
    const auto repeat = [](const char *piece, int n) {
        QString s;
        for (int i = 0; i < n; ++i) s += QLatin1String(piece);
        return s;
    };
    // Far past the limit: deep enough that recursive reading would exhaust the stack.
    const int muito = 30000;
    const struct {
        const char *name;
        QString text;
    } refused[] = {
        {"brackets closed", expressaoParenteses(muito)},
        {"brackets never closed", expressaoParenteses(muito, false)},
        {"one more bracket than allowed", expressaoParenteses(ReportExpression::MaxDepth)},
        {"calls", repeat("abs(", muito) + QLatin1Char('1') + repeat(")", muito)},
        {"minus signs", repeat("-", muito) + QLatin1Char('1')},
        {"plus signs", repeat("+", muito) + QLatin1Char('1')},
        {"not", repeat("not ", muito) + QStringLiteral("true")},
        {"a chain of sums", QLatin1Char('1') + repeat("+1", muito)},
        {"a chain of products", QLatin1Char('1') + repeat("*1", muito)},
        {"a chain of comparisons in calls", repeat("if(1=", muito) + QLatin1Char('1') + repeat(",1,0)", muito)},
    };
    // Every refused text must fail, be flagged tooDeep and leave the expression invalid.
    for (const auto &c : refused) {
        ReportExpression e;
        EXPECT_FALSE(e.parse(c.text)) << c.name;
        EXPECT_TRUE(e.tooDeep()) << c.name;
        EXPECT_FALSE(e.isValid()) << c.name;
    }

    // an expression that is wrong in another way is not "too deep"
    ReportExpression wrong;
    // An unbalanced bracket fails as a syntax error, not as too deep.
    EXPECT_FALSE(wrong.parse(QStringLiteral("((1)")));
    EXPECT_FALSE(wrong.tooDeep());

    // within the limit: a hundred brackets and a sum of a hundred terms
    ExpressionContext ctx;
    // Every field reads as 2, so a sum of 100 VL terms is 200.
    ctx.field = [](const QString &, const QString &) { return QVariant(qlonglong(2)); };
    const struct {
        QString text;
        qlonglong value;
    } accepted[] = {
        {expressaoParenteses(ReportExpression::MaxDepth - 1), 1},
        {QStringLiteral("VL") + repeat("+VL", 99), 200},
        {repeat("-", 100) + QLatin1Char('1'), 1},
    };
    // expressaoParenteses(MaxDepth - 1) is accepted while MaxDepth itself is refused above,
    // pinning the boundary; an even count of 100 minus signs leaves 1.
    for (const auto &c : accepted) {
        ReportExpression e;
        ASSERT_TRUE(e.parse(c.text)) << e.error().toStdString();
        EXPECT_EQ(e.evaluate(ctx).toLongLong(), c.value);
    }
}
