#include "ColumnRules.h"
#include "Valor.h"
#include "money/Currency.h"

#include <QHash>
#include <QVariant>
#include <cmath>

namespace {
struct Installed {
    const QList<ColumnRule> *rules = nullptr;
    QHash<QString, const ColumnRule *> byName; // "TABLE.COLUMN"
};

Installed &installed()
{
    static Installed i;
    return i;
}

// The value as money, four places (a double read from the database or typed).
Currency asMoney(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) return Currency::fromString(v.toString()).value_or(Currency());
    return Currency::fromDouble(v.toDouble());
}
} // namespace

QString ColumnRule::fault(const QVariant &value) const
{
    if (semValor(value)) return {};
    if (text) {
        if (length > 0 && value.toString().size() > length)
            return QStringLiteral("O texto tem mais de %1 caracteres.").arg(length);
        return {};
    }
    const Currency n = asMoney(value);
    if (least && n < Currency::fromDouble(double(*least))) {
        // a count or a number of days is told its least; an amount or a rate is not negative
        const bool inteiro = places == 0 || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
        if (*least == 0 && !inteiro) return QStringLiteral("O valor não pode ser negativo.");
        return QStringLiteral("O valor deve ser no mínimo %1.").arg(*least);
    }
    if (places == 0 && value.typeId() == QMetaType::Double && std::fmod(value.toDouble(), 1.0) != 0.0)
        return QStringLiteral("O valor deve ser um número inteiro.");
    if (length > 0) {
        qint64 limite = 1;
        for (int i = 0; i < length; ++i) limite *= 10;
        if (n.abs() >= Currency::fromDouble(double(limite)))
            return length == 1 ? QStringLiteral("O valor deve ter um só dígito.")
                               : QStringLiteral("O valor tem mais de %1 dígitos.").arg(length);
    }
    return {};
}

QString ColumnRule::rowFault(const QVariant &value, const QVariant &date) const
{
    QString f = fault(value);
    if (f.isEmpty() && !withDate.isEmpty() && !semValor(value) && !asMoney(value).isZero() && semValor(date))
        f = QStringLiteral("O valor só pode ser gravado junto com a data.");
    return f;
}

namespace ColumnRules {

void install(const QList<ColumnRule> *rules)
{
    Installed &i = installed();
    i.rules = rules;
    i.byName.clear();
    if (!rules) return;
    for (const ColumnRule &r : *rules) i.byName.insert(r.table + u'.' + r.column, &r);
}

const ColumnRule *find(const QString &table, const QString &column)
{
    const Installed &i = installed();
    if (i.byName.isEmpty() || table.isEmpty()) return nullptr;
    return i.byName.value(table + u'.' + column, nullptr);
}

}
