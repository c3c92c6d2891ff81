#pragma once
// The statement that reads one row of a list again (DataSet::refreshRecord):
// the list's own SELECT, its columns and joins and so the names it reads with
// its rows, with the list's condition and order replaced by the row's key in
// the table the list writes.  A name joined by a key another user changed is
// then read for the new key, as the list read again would show it.
#include <QString>
#include <QStringList>

namespace SingleRow {

// The list `listSql` read for the one row of `table` whose `keys` equal the
// parameters named by keyParam(0), keyParam(1)...; the list's own named
// parameters stay (a join may name one).  Empty when the text is not a plain
// SELECT over the table that allows it (a union, a grouping, a derived or
// repeated table, tables joined by a comma): the caller then reads the
// table's row alone.
QString sql(const QString &listSql, const QString &table, const QStringList &keys);
QString keyParam(int i);

}
