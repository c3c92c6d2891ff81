#include "TypedValue.h"
#include "Field.h"
#include "money/TypedNumber.h"

#include <QDateTime>

bool readTypedValue(const Field &field, const QString &text, QVariant *value, QString *fault)
{
    const QMetaType type = field.type();
    if (field.isText()) {
        if (field.maxLength() > 0 && text.size() > field.maxLength()) {
            *fault = QStringLiteral("O texto tem mais de %1 caracteres.").arg(field.maxLength());
            return false;
        }
        *value = text.isEmpty() ? QVariant(type) : QVariant(text);
        return true;
    }
    if (text.trimmed().isEmpty()) {
        *value = QVariant(type);
        return true;
    }
    if (field.isNumeric()) {
        const int decimals = field.typedDecimals();
        const TypedNumber n = readTypedNumber(text, decimals);
        if (!n.ok()) {
            *fault = typedNumberFault(text, decimals, n.fault);
            return false;
        }
        if (decimals == 0) *value = QVariant(qlonglong(n.value->raw() / 10000));
        else *value = n.value->toDouble();
        if (value->metaType() != type) value->convert(type);
        // what the definition declares of the column: its least value, its digits
        if (const ColumnRule *r = field.rule()) {
            *fault = r->fault(*value);
            if (!fault->isEmpty()) return false;
        }
        return true;
    }
    if (field.isDate()) {
        QString day = text.trimmed();
        QTime time(0, 0);
        if (type.id() == QMetaType::QDateTime) {
            // "dd/mm/aaaa hh:mm[:ss]": the time after the date
            const qsizetype blank = day.indexOf(u' ');
            if (blank > 0) {
                const QString t = day.mid(blank + 1).trimmed();
                time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
                if (!time.isValid()) time = QTime::fromString(t, QStringLiteral("HH:mm"));
                if (!time.isValid()) {
                    *fault = typedDateFault(text);
                    return false;
                }
                day = day.left(blank);
            }
        }
        const std::optional<QDate> d = readTypedDate(day);
        if (!d) {
            *fault = typedDateFault(text);
            return false;
        }
        *value = type.id() == QMetaType::QDateTime ? QVariant(QDateTime(*d, time)) : QVariant(*d);
        return true;
    }
    *value = field.coerce(text);
    if (value->isNull()) {
        *fault = QStringLiteral("'%1' não é um valor válido.").arg(text.trimmed());
        return false;
    }
    return true;
}
