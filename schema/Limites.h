#pragma once
// What a column may hold beyond its type and width, declared once: the
// columns that may not be negative (fees, rates, a boleto's fine, interest
// and discount amounts; not document values, which may be below zero), that
// count from one (instalment numbers and counts), that hold a received or
// paid amount only with its date, or that hold fewer characters or digits
// than their type.  One list serves the CHECK constraints of a new database,
// the step of the database update that adds them to an existing one (after
// listing the rows that break one; nothing changes while any is left) and
// the data layer (platform/db ColumnRules), which refuses a post that breaks
// one and gives boxes and grid cells their limits.
#include "db/ColumnRules.h"

#include <QList>
#include <QString>
#include <QStringList>

class Connection;

namespace Limites {

// Every declared column, in the order the constraints are created.  Every
// column of the domain PR (a rate) is one: never below zero, four places;
// adjustment indices (which may fall) keep their four places only.
const QList<ColumnRule> &lista();

// Installs the list in the data layer (done once when the definition is first
// read; windows and tests get it by linking this library).
void instalar();

QString nome(const ColumnRule &r);      // the CHECK constraint (at most 31 characters)
QString condicao(const ColumnRule &r);  // what every row must satisfy
QString ddl(const ColumnRule &r);       // ALTER TABLE ... ADD CONSTRAINT ... CHECK (...)
QStringList ddl();

// A row that breaks a rule whose constraint is missing.
struct Violacao {
    ColumnRule regra;
    QString linha; // "ID_RECEBIMENTO=12"
    QString valor;
    QString motivo; // as the data layer tells it ("O valor não pode ser negativo.")
    QString texto() const;
};

// The rows that break a rule whose constraint is not in the database yet
// (a table or column not made yet holds none).  False and `erro` when a query
// fails.
bool violacoes(Connection &c, QList<Violacao> &saida, QString *erro);

}
