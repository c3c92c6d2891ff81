#pragma once
// What a column may hold beyond its type and width, as the database
// definition declares it (schema/Limites): the least value of a number (0: it
// may not be negative; 1: it counts from one), the places a number keeps,
// the characters or digits it holds when fewer than its type allows, and the
// date column that must be filled whenever the amount is.  The definition
// installs its list here; fields of a DataSet read the rule of their column in
// the DataSet's update table, and boxes, grid cells and the post read the
// field.
#include <QList>
#include <QString>
#include <optional>

class QVariant;

struct ColumnRule {
    QString table;
    QString column;
    std::optional<qint64> least; // the least value (none: any)
    int places = -1;             // places a number keeps (-1: as its field decides)
    int length = 0;              // characters of a text, digits of a whole number (0: the type's)
    bool text = false;           // a text column (length counts characters)
    QString withDate;            // a value other than zero only with this column filled

    // Why `value` breaks the rule, in the words a box or cell adds after its
    // name ("O valor não pode ser negativo."); empty when it holds.
    QString fault(const QVariant &value) const;
    // Why a row holding `value` and `date` (the value of the withDate column)
    // breaks the rule: `fault`, or an amount without its date.
    QString rowFault(const QVariant &value, const QVariant &date) const;
};

namespace ColumnRules {

// Installs the definition's rules (the list must outlive every DataSet).
void install(const QList<ColumnRule> *rules);
// The rule of a column of a table, nullptr when it has none.
const ColumnRule *find(const QString &table, const QString &column);

}
