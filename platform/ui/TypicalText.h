#pragma once
// The text a box, a list or a grid column typically shows for a field: the
// measure of the room it needs to be read whole.  Amounts up to tens of
// thousands with their cents, rates with two places, full dates, codes of up
// to ten characters and names or descriptions of up to thirty.
#include <QString>

class DataSet;
class Field;
class QWidget;

QString typicalText(const Field &field);
// The same for a field of a DataSet by its name; a DataSet not yet open is
// judged by the field's name (TX_ a name, CD_ a code, DT_ a date, VL_ an
// amount, PR_ a rate).
QString typicalText(const DataSet *dataSet, const QString &fieldName);

// Widens a box or a list, when narrower, so that `text` shows whole inside
// its frame and margins.
void makeRoomFor(QWidget *control, const QString &text);

// A name of thirty letters, as a firm's or a person's is.
inline const QString TypicalName = QStringLiteral("DISTRIBUIDORA PAPEL FORTE LTDA");
