#include "Field.h"
#include "DataSet.h"
#include <QLocale>
#include <algorithm>
#include <cmath>

Field::Field(DataSet *dataSet, const QString &name, FieldKind kind, QMetaType type, int size)
    : m_dataSet(dataSet), m_type(type), m_size(size), m_kind(kind), m_name(name.toUpper())
{
}

bool Field::isNumeric() const
{
    switch (m_type.id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::Short:
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool Field::isDate() const
{
    return m_type.id() == QMetaType::QDate || m_type.id() == QMetaType::QDateTime;
}

int Field::typedDecimals() const
{
    switch (m_type.id()) {
    case QMetaType::Double: case QMetaType::Float: break;
    default: return 0;
    }
    if (m_rule && m_rule->places >= 0) return std::clamp(m_rule->places, 0, 4);
    // "0.000", "#,0.000": the places its format shows, up to four
    const qsizetype dot = m_displayFormat.lastIndexOf(u'.');
    int shown = 0;
    if (dot >= 0)
        for (qsizetype i = dot + 1; i < m_displayFormat.size() && m_displayFormat[i] == u'0'; ++i) ++shown;
    return std::clamp(shown, 2, 4);
}

QVariant Field::value() const
{
    if (!m_dataSet || m_index < 0) return {};
    return m_dataSet->slotValue(m_index);
}

QVariant Field::oldValue() const
{
    if (!m_dataSet || m_index < 0) return {};
    return m_dataSet->slotOldValue(m_index);
}

void Field::setValue(const QVariant &v)
{
    if (!m_dataSet || m_index < 0) return;
    m_dataSet->setSlotValue(*this, v);
}

void Field::setValue(QVariant &&v)
{
    if (!m_dataSet || m_index < 0) return;
    m_dataSet->setSlotValue(*this, std::move(v));
}

bool Field::isNull() const
{
    const QVariant v = value();
    return v.isNull() || !v.isValid();
}

QVariant Field::coerce(const QVariant &v) const
{
    if (semValor(v)) return QVariant(m_type);
    if (fitsAsIs(v)) return v;
    QVariant out = v;
    switch (m_type.id()) {
    case QMetaType::QString: {
        QString s;
        if (v.typeId() == QMetaType::QDate) s = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (v.typeId() == QMetaType::Double) s = QString::number(v.toDouble(), 'g', 15);
        else s = v.toString();
        if (m_size > 0 && s.size() > m_size) s.truncate(m_size);
        return s;
    }
    case QMetaType::QDateTime:
        if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant(m_type);
            QDateTime dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            if (!dt.isValid()) dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm"));
            if (!dt.isValid()) dt = QDateTime(QDate::fromString(s, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
            return dt.isValid() ? QVariant(dt) : QVariant(m_type);
        }
        break;
    case QMetaType::QDate:
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
        if (v.typeId() == QMetaType::QString) {
            const QDate d = QDate::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
            return d.isValid() ? QVariant(d) : QVariant(m_type);
        }
        break;
    case QMetaType::Double:
        if (v.typeId() == QMetaType::QString) {
            const auto c = Currency::fromString(v.toString());
            return c ? QVariant(c->toDouble()) : QVariant(m_type);
        }
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        if (v.typeId() == QMetaType::Double) {
            out = QVariant(qint64(std::llround(v.toDouble())));
        } else if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            const qint64 n = v.toString().trimmed().toLongLong(&ok);
            if (!ok) return QVariant(m_type);
            out = QVariant(n);
        }
        break;
    default:
        break;
    }
    if (out.typeId() != m_type.id() && out.canConvert(m_type)) out.convert(m_type);
    return out;
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull() || !v.isValid()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double: {
        // Brazilian decimal comma, no thousands separator, as the old platform's AsString
        QString s = QString::number(v.toDouble(), 'g', 15);
        s.replace(u'.', u',');
        return s;
    }
    default:
        return v.toString();
    }
}

int Field::asInteger() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double) return int(std::llround(v.toDouble()));
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed().toInt();
    return v.toInt();
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double) return std::llround(v.toDouble());
    return v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString) {
        const auto c = Currency::fromString(v.toString());
        return c ? c->toDouble() : 0.0;
    }
    return v.toDouble();
}

Currency Field::asCurrency() const
{
    const QVariant v = value();
    if (v.isNull()) return Currency();
    if (v.typeId() == QMetaType::QString) return Currency::fromString(v.toString()).value_or(Currency());
    return Currency::fromDouble(v.toDouble());
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) return QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
    return v.toDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("S") || s == QLatin1String("T") || s == QLatin1String("1")
               || s == QLatin1String("TRUE");
    }
    return v.toBool();
}

QByteArray Field::asBytes() const
{
    return value().toByteArray();
}

QString Field::displayText() const
{
    const QVariant v = value();
    if (v.isNull() || !v.isValid()) return QString();
    if (!m_displayFormat.isEmpty()) return formatValue(v, m_displayFormat);
    return asString();
}

namespace {
QString formatNumber(double value, const QString &format)
{
    // sections: positive;negative
    const QStringList sections = format.split(u';');
    QString f = sections.value(0);
    bool negative = value < 0;
    if (negative && sections.size() > 1) { f = sections[1]; value = -value; negative = false; }
    // a '%' in the mask is written as it stands: the value is already a percentage
    const int dot = f.indexOf(u'.');
    int decimals = 0;
    if (dot >= 0)
        for (int i = dot + 1; i < f.size() && (f[i] == u'0' || f[i] == u'#'); ++i) ++decimals;
    const bool thousands = f.contains(u',');
    Currency c = Currency::fromDouble(value);
    QString number = decimals <= 4 ? c.abs().toString(decimals, thousands)
                                   : QLocale(QLocale::Portuguese, QLocale::Brazil).toString(std::fabs(value), 'f', decimals);
    if (!thousands) number.remove(u'.');
    // keep literal prefix/suffix around the mask
    int start = 0;
    while (start < f.size() && QStringLiteral("#0,.").indexOf(f[start]) < 0) ++start;
    int end = f.size();
    while (end > start && QStringLiteral("#0,.").indexOf(f[end - 1]) < 0) --end;
    QString prefix = f.left(start), suffix = f.mid(end);
    prefix.remove(u'"');
    suffix.remove(u'"');
    if (negative) number.prepend(u'-');
    return prefix + number + suffix;
}
}

QString formatValue(const QVariant &value, const QString &format)
{
    if (value.isNull() || !value.isValid()) return QString();
    if (format.isEmpty()) return value.toString();
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        QString f = format;
        f.replace(QStringLiteral("nn"), QStringLiteral("mm_MIN_"));
        // old masks: mm month, nn minutes, hh hours
        f.replace(QStringLiteral("mm_MIN_"), QStringLiteral("\x01"));
        f.replace(QStringLiteral("mm"), QStringLiteral("MM"));
        f.replace(QStringLiteral("\x01"), QStringLiteral("mm"));
        f.replace(QStringLiteral("hh"), QStringLiteral("HH"));
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        return value.typeId() == QMetaType::QDate ? br.toString(value.toDate(), f)
                                                  : br.toString(value.toDateTime(), f);
    }
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::Float:
        return formatNumber(value.toDouble(), format);
    default:
        return value.toString();
    }
}
