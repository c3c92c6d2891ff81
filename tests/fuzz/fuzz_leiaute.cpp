// Report layouts as the database keeps them: any user allowed to edit layouts
// can store one, so any bytes must read as a layout or be refused, never
// crash; a layout nested without end (sub-reports, brackets, operators) is
// refused before it is walked.  The expressions of the input are read and
// computed on their own too.
#include "report/ReportExpression.h"
#include "report/ReportModel.h"
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString erro;
    if (const auto layout = Report::fromXml(bytes, &erro)) {
        // what was read is within the limits, and what it writes reads again
        if (!layout->depthProblem().isEmpty()) __builtin_trap();
        (void)Report::fromXml(layout->toXml());
    }
    ExpressionContext ctx;
    ctx.field = [](const QString &, const QString &f) { return QVariant(f.size()); };
    ctx.system = [](const QString &) { return QVariant(); };
    const ReportExpression e(QString::fromUtf8(bytes));
    if (e.isValid()) {
        (void)e.evaluate(ctx);
        (void)e.fields();
    }
    return 0;
}
