/*
 * Gives server users access to a database's rows and nothing more. `criar` checks the name and
 * password, then creates or alters the user with the password written as a literal, and grants it
 * rights. `conceder` reads the structure rights others gave the user first. It then grants select,
 * insert, update and delete on each user table and revokes those structure rights, all in one
 * transaction that is rolled back on the first failure. `acertar` repeats `conceder` for each user
 * found through its grant on SIS_VERSAO, on both the main and the scratch database.
 */
#include "UsuarioPrograma.h"
#include "db/Connection.h"
#include "db/Query.h"
#include <QPair>
#include <QRegularExpression>

namespace UsuarioPrograma {

bool nomeValido(const QString &nome)
{
    // A letter followed by up to 30 letters, digits or underscores, so at most 31 characters.
    // "a_1" passes and "1a" does not; "sysdba" is refused in any case.
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    return forma.match(nome).hasMatch() && nome.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) != 0;
}

QString concessaoTabela(const QString &tabela, const QString &usuario)
{
    // The user is upper-cased and the table is used as given. "ana" on CLIENTE gives "GRANT
    // SELECT, INSERT, UPDATE, DELETE ON CLIENTE TO USER ANA".
    return QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO USER %2").arg(tabela, usuario.toUpper());
}

namespace {

QStringList tabelas(Connection &c)
{
    QStringList out;
    Query q(c);
    q.setSilent(true);
    // Only user tables are listed: system tables and views are excluded. A failed query gives an
    // empty list, so nothing is granted.
    if (!q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                               "AND RDB$VIEW_BLR IS NULL ORDER BY 1")))
        return out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

bool executar(Connection &c, const QString &sql, QString *erro)
{
    DbError e;
    if (c.execDirect(sql, &e)) return true;
    if (erro) *erro = e.fullText();
    return false;
}

// The rights over the structure a user may hold (RDB$USER_PRIVILEGES names
// the kind of object in RDB$RELATION_NAME), as GRANT and REVOKE write them.
struct ObjetoDdl {
    const char *registro, *nome;
};
const ObjetoDdl ObjetosDdl[] = {
    {"SQL$TABLES", "TABLE"},         {"SQL$VIEWS", "VIEW"},         {"SQL$PROCEDURES", "PROCEDURE"},
    {"SQL$FUNCTIONS", "FUNCTION"},   {"SQL$PACKAGES", "PACKAGE"},   {"SQL$GENERATORS", "GENERATOR"},
    {"SQL$DOMAINS", "DOMAIN"},       {"SQL$EXCEPTIONS", "EXCEPTION"}, {"SQL$ROLES", "ROLE"},
    {"SQL$CHARSETS", "CHARACTER SET"}, {"SQL$COLLATIONS", "COLLATION"}, {"SQL$FILTERS", "FILTER"},
};

// What others gave the user beyond the rows (the rights it holds over a
// table of its own, made with an older version's rights, are its own): the
// revokes that take it away, with the text that names each right.
QList<QPair<QString, QString>> excedentes(Connection &c, const QString &usuario)
{
    QList<QPair<QString, QString>> out;
    Query q(c);
    q.setSilent(true);
    // Only rights granted by someone other than the user itself are taken.
    if (!q.exec(QStringLiteral("SELECT DISTINCT TRIM(RDB$PRIVILEGE), TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES "
                               "WHERE RDB$USER = ? AND RDB$USER_TYPE = 8 AND RDB$GRANTOR <> RDB$USER ORDER BY 2, 1"),
                {usuario.toUpper()}))
        return out;
    while (q.next()) {
        const QString direito = q.value(0).toString(), objeto = q.value(1).toString();
        const ObjetoDdl *ddl = nullptr;
        for (const ObjetoDdl &o : ObjetosDdl)
            if (objeto == QLatin1String(o.registro)) ddl = &o;
        if (ddl) {
            const QString nome = QString::fromLatin1(ddl->nome);
            // A row ("C", "SQL$TABLES") gives "REVOKE CREATE TABLE FROM USER ANA". Other right
            // letters on an object kind give empty text and are skipped.
            const QString texto = direito == QLatin1String("C")   ? QStringLiteral("CREATE ") + nome
                                  : direito == QLatin1String("L") ? QStringLiteral("ALTER ANY ") + nome
                                  : direito == QLatin1String("O") ? QStringLiteral("DROP ANY ") + nome
                                                                  : QString();
            if (!texto.isEmpty())
                out.append({QStringLiteral("REVOKE %1 FROM USER %2").arg(texto, usuario.toUpper()), texto});
        } else if (direito == QLatin1String("R")) {
            // a reference to the program's rows is made only with the structure's rights
            out.append({QStringLiteral("REVOKE REFERENCES ON %1 FROM USER %2").arg(objeto, usuario.toUpper()),
                        QStringLiteral("REFERENCES ON ") + objeto});
        }
    }
    return out;
}

} // namespace

bool conceder(Connection &c, const QString &nome, QString *erro, QStringList *feitas)
{
    // The revokes are read before the transaction begins, so they reflect the rights held before
    // this call's grants.
    const QList<QPair<QString, QString>> retirar = excedentes(c, nome);
    if (!c.beginTransaction()) return false;
    bool ok = true;
    for (const QString &t : tabelas(c)) {
        if (!(ok = executar(c, concessaoTabela(t, nome), erro))) break;
    }
    // the rows and nothing more: no right over the structure
    for (const auto &r : retirar) {
        if (!ok) break;
        // Only the revokes are reported in `feitas`; the grants are not.
        if ((ok = executar(c, r.first, erro)) && feitas)
            *feitas << QStringLiteral("Direito retirado de %1 em %2: %3").arg(nome.toUpper(), c.databasePath(), r.second);
    }
    // A failed grant or revoke undoes all of this call's grants and revokes together.
    if (!ok) {
        c.rollback();
        return false;
    }
    return c.commit();
}

bool criar(Connection &c, const QString &nome, const QString &senha, QStringList &feitas, QString *erro)
{
    if (!nomeValido(nome)) {
        if (erro) *erro = QStringLiteral("nome de usuário inválido: %1").arg(nome);
        return false;
    }
    if (senha.isEmpty()) {
        if (erro) *erro = QStringLiteral("a senha está vazia");
        return false;
    }
    // The statement takes no parameters: the password is written as a
    // literal, its quotes doubled; control characters are refused.
    for (const QChar ch : senha) {
        if (ch.category() == QChar::Other_Control) {
            if (erro) *erro = QStringLiteral("a senha tem um caractere de controle");
            return false;
        }
    }
    QString literal = senha;
    // Each quote is doubled, so the password a'b is written as 'a''b'.
    literal.replace(u'\'', QStringLiteral("''"));
    // CREATE OR ALTER lets an existing user simply get the new password. The name is upper-cased
    // and unquoted.
    if (!executar(c, QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2' USING PLUGIN Srp").arg(nome.toUpper(), literal),
                  erro))
        return false;
    feitas << QStringLiteral("Usuário do servidor: %1").arg(nome.toUpper());
    if (!conceder(c, nome, erro)) return false;
    feitas << QStringLiteral("Acesso às tabelas de %1 concedido a %2").arg(c.databasePath(), nome.toUpper());
    return true;
}

bool acertar(Connection &banco, Connection &rascunho, QStringList &feitas, QString *erro)
{
    for (const QString &u : usuarios(banco)) {
        QString porque;
        // The first failing user stops the loop. Users already handled keep their committed
        // rights, and the error is prefixed with the failing user's name.
        if (!conceder(banco, u, &porque, &feitas) || !conceder(rascunho, u, &porque, &feitas)) {
            if (erro) *erro = QStringLiteral("%1: %2").arg(u, porque);
            return false;
        }
    }
    return true;
}

QStringList usuarios(Connection &c)
{
    QStringList out;
    Query q(c);
    q.setSilent(true);
    // Users holding the 'S' right on SIS_VERSAO, other than the table's owner, count as the
    // program's users. A failed query gives an empty list.
    if (!q.exec(QStringLiteral("SELECT DISTINCT TRIM(P.RDB$USER) FROM RDB$USER_PRIVILEGES P "
                               "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = P.RDB$RELATION_NAME "
                               "WHERE P.RDB$RELATION_NAME = 'SIS_VERSAO' AND P.RDB$PRIVILEGE = 'S' "
                               "AND P.RDB$USER_TYPE = 8 AND P.RDB$USER <> R.RDB$OWNER_NAME ORDER BY 1")))
        return out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

}
