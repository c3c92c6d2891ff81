#pragma once
// One column of a DataSet: typed access to the value in the DataSet's active
// row, its old value, width, display format and change events.
#include "ColumnRules.h"
#include "Valor.h"
#include "money/Currency.h"
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>

class DataSet;

enum class FieldKind { Data, Calculated, Lookup };

// The members that every value set or read goes through come first, with
// the test of the validation event, in the object's first line of the cache
// (a run posting thousands of rows sets some thirty fields a row).
class alignas(64) Field {
    DataSet *m_dataSet;
    QMetaType m_type;
    int m_size;
    int m_index = -1;
    int m_column = -1; // column in the query result, data fields only
    FieldKind m_kind;
    bool m_writable = false;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_declared = false;

public:
    Field(DataSet *dataSet, const QString &name, FieldKind kind, QMetaType type, int size);

    DataSet *dataSet() const { return m_dataSet; }
    const QString &name() const { return m_name; }
    FieldKind kind() const { return m_kind; }
    bool isCalculated() const { return m_kind != FieldKind::Data; }
    QMetaType type() const { return m_type; }
    bool isText() const { return m_type.id() == QMetaType::QString; }
    bool isNumeric() const;
    bool isDate() const;
    // What the database definition declares its column may hold (the
    // column of the DataSet's update table), nullptr when nothing beyond its
    // type and width.
    const ColumnRule *rule() const { return m_rule; }
    // The least value the column takes, as declared (none: any).
    std::optional<qint64> least() const { return m_rule ? m_rule->least : std::nullopt; }
    // Characters (text) or digits (whole numbers) a value typed for it may
    // have: the declared length, else the column's width (0: no limit).
    int maxLength() const { return m_rule && m_rule->length > 0 ? m_rule->length : m_size; }
    // Places a value typed for this field keeps: as declared for its column;
    // else none for whole numbers, two for money (more when its display
    // format shows more).
    int typedDecimals() const;
    // Width of a text column in characters (0 when unknown or not text).
    int size() const { return m_size; }
    // Position in the DataSet's row buffer.
    int index() const { return m_index; }

    // Written back to the DataSet's update table.
    bool isWritable() const { return m_writable; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool ro) { m_readOnly = ro; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString &l) { m_label = l; }
    // "#,0.00", "0.0000", "dd/mm/yyyy", "dd/mm/yyyy hh:nn" ...
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &f) { m_displayFormat = f; }
    int displayWidth() const { return m_displayWidth; }
    void setDisplayWidth(int w) { m_displayWidth = w; }

    // Value in the active row (the row being computed, the edit buffer, or the current row).
    QVariant value() const;
    void setValue(const QVariant &value);
    // a value made for the call is moved into the row, not copied
    void setValue(QVariant &&value);
    QVariant oldValue() const;
    bool isNull() const;
    void clear() { setValue(QVariant()); }

    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    Currency asCurrency() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;
    // Text as a bound control shows it (display format applied, Brazilian notation).
    QString displayText() const;

    void setAsString(const QString &v) { setValue(v); }
    void setAsInteger(int v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsCurrency(Currency v) { setValue(v.toDouble()); }
    void setAsDate(const QDate &v) { setValue(v); }
    void setAsDateTime(const QDateTime &v) { setValue(v); }

    // Converts `v` to this field's type and width (text cut to the column).
    QVariant coerce(const QVariant &v) const;
    // A value already of this field's type and width: coerce() keeps it as it is.
    bool fitsAsIs(const QVariant &v) const
    {
        return doTipo(v, m_type)
               && (m_size <= 0 || !doTipo(v, QMetaType::fromType<QString>())
                   || static_cast<const QString *>(v.constData())->size() <= m_size);
    }

    // Events: onValidate may Abort() to refuse a value; onChange after it is set.
    std::function<void(Field &, const QVariant &newValue)> onValidate;
    std::function<void(Field &)> onChange;

    // Lookup definition (kind Lookup): keyFields of this DataSet matched with
    // lookupKeyFields of lookupDataSet, giving lookupResultField.
    QString keyFields;
    DataSet *lookupDataSet = nullptr;
    QString lookupKeyFields;
    QString lookupResultField;

private:
    friend class DataSet;
    QString m_name;
    QString m_label;
    QString m_displayFormat;
    int m_displayWidth = 0;
    const ColumnRule *m_rule = nullptr;
};

// Formats a value the Brazilian way with an old-style format mask
// ("#,0.00", "#,##0.00", "0.0000", "dd/mm/yyyy", "hh:nn").
QString formatValue(const QVariant &value, const QString &format);
