/*
 * Builds SQL conditions that compare a text column under the UNICODE_CI_AI collation against one
 * bound parameter.
 */
#include "BuscaSemAcento.h"

namespace {
QString marca(const QString &parametro)
{
    // "NOME" gives ":NOME"; an empty name gives the positional "?".
    return parametro.isEmpty() ? QStringLiteral("?") : QLatin1Char(':') + parametro;
}

QString comparado(const QString &coluna)
{
    return coluna + QStringLiteral(" COLLATE UNICODE_CI_AI");
}
}

QString BuscaSemAcento::Contem(const QString &coluna, const QString &parametro)
{
    // The wildcards are joined in SQL, so the bound value carries none, though a % or _ typed
    // inside it still acts as one under LIKE.
    return comparado(coluna) + QStringLiteral(" LIKE '%' || ") + marca(parametro) + QStringLiteral(" || '%'");
}

QString BuscaSemAcento::ComecaCom(const QString &coluna, const QString &parametro)
{
    return comparado(coluna) + QStringLiteral(" LIKE ") + marca(parametro) + QStringLiteral(" || '%'");
}

QString BuscaSemAcento::Igual(const QString &coluna, const QString &parametro)
{
    return comparado(coluna) + QStringLiteral(" = ") + marca(parametro);
}
