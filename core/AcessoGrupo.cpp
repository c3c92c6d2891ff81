/*
 * Answers with two queries: it finds the code's id in SIS_ACESSOS, then reads the group's
 * TP_ACESSO for that id.
 */
#include "AcessoGrupo.h"
#include "db/Connection.h"

bool TemAcessoGrupo(Connection &conexao, int idGrupo, const QString &codigo)
{
    const QVariant acesso = conexao.scalar(QStringLiteral("SELECT ID_ACESSO FROM SIS_ACESSOS WHERE CD_ACESSO = ?"), {codigo});
    if (!acesso.isValid() || acesso.isNull()) return true;
    const QVariant direito = conexao.scalar(
        QStringLiteral("SELECT TP_ACESSO FROM SIS_GRUPOS_ACESSOS WHERE ID_GRUPO = ? AND ID_ACESSO = ?"), {idGrupo, acesso});
    // Only an invalid result allows here; any valid result, null included, allows only when it
    // reads "S".
    if (!direito.isValid()) return true;
    return direito.toString() == QLatin1String("S");
}
