#pragma once
// Name searches that ignore case and accents ("jose" finds "José da Silva").
// Each function gives one SQL condition on a text column whose value comes as
// a bound parameter: positional ("?") when `parametro` is empty, else named
// (":PARAMETRO", as DataSet binds them).  The column is compared under the
// UNICODE_CI_AI collation, so neither side needs UPPER.
#include <QString>

namespace BuscaSemAcento {

// column contains the text: COL COLLATE UNICODE_CI_AI LIKE '%' || ? || '%'
QString Contem(const QString &coluna, const QString &parametro = {});
// column starts with the text: COL COLLATE UNICODE_CI_AI LIKE ? || '%'
QString ComecaCom(const QString &coluna, const QString &parametro = {});
// column equals the text: COL COLLATE UNICODE_CI_AI = ?
QString Igual(const QString &coluna, const QString &parametro = {});

}
