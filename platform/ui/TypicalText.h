#pragma once
// The text a box, a list or a grid column typically shows for a field: the
// measure of the room it needs to be read whole.  Amounts up to tens of
// thousands with their cents, rates with two places, full dates, codes of up
// to ten characters and names or descriptions of up to thirty.
#include <QString>

class Field;

QString typicalText(const Field &field);

// A name of thirty letters, as a firm's or a person's is.
inline const QString TypicalName = QStringLiteral("DISTRIBUIDORA PAPEL FORTE LTDA");
