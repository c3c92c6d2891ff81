#pragma once
// What text a person typed for a field stands for, read as the program reads
// every box: numbers by readTypedNumber with the places the field keeps,
// dates by readTypedDate, text as typed.  Nothing is rounded, cut or dropped
// in silence: text that does not read is refused with the reason.
#include <QString>
#include <QVariant>

class Field;

// True with `value` set (a typed null when the text is blank); false with
// `fault` set (the reason, without the box's or column's name) when the text
// does not read: not a number or a date, more places than the field keeps, a
// rate or fee below zero, text longer than the column.
bool readTypedValue(const Field &field, const QString &text, QVariant *value, QString *fault);
