#pragma once
// Text that goes to a printer driven by bytes (a text or receipt printer, a
// cheque printer on a serial port): a field's value never carries a control
// character, so nothing typed by a user or read from the database can act as
// a printer command (ESC sequences, form feed) or forge lines of its own (CR,
// LF).  The line breaks and commands of a printed layout are the layout's
// own, added around the fields after they went through here.
#include <QString>

// The field without control characters: C0 and C1 controls, DEL, format
// characters; a tab or a line or page break inside it (CR, LF, FF, VT, NEL,
// line and paragraph separators) becomes one space, so its words stay apart.  Blanks
// at both ends are kept as they were.
QString CampoImpressora(const QString &campo);
