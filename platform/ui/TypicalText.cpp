#include "ui/TypicalText.h"
#include "db/Field.h"

QString typicalText(const Field &field)
{
    if (field.isDate()) {
        const bool hora = field.type().id() == QMetaType::QDateTime && field.displayFormat().contains(QLatin1String("hh"));
        return hora ? QStringLiteral("00/00/0000 00:00") : QStringLiteral("00/00/0000");
    }
    if (field.isNumeric()) {
        if (field.name().startsWith(QLatin1String("PR_"))) return QStringLiteral("99,99");
        if (field.typedDecimals() > 0) return QStringLiteral("99.999,99");
        return QStringLiteral("9999");
    }
    if (!field.isText()) return QString();
    const int largura = field.size() > 0 ? field.size() : int(TypicalName.size());
    if (field.name().startsWith(QLatin1String("CD_")) || field.name().startsWith(QLatin1String("NR_")))
        return QString(std::min(largura, 10), u'0');
    if (largura <= 2) return QString(largura, u'W');
    return TypicalName.left(std::min<qsizetype>(largura, TypicalName.size()));
}
