#include "UsuarioPrograma.h"
#include "db/Connection.h"
#include "db/Query.h"
#include <QRegularExpression>

namespace UsuarioPrograma {

bool nomeValido(const QString &nome)
{
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    return forma.match(nome).hasMatch() && nome.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) != 0;
}

QString concessaoTabela(const QString &tabela, const QString &usuario)
{
    return QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO USER %2").arg(tabela, usuario.toUpper());
}

namespace {

QStringList tabelas(Connection &c)
{
    QStringList out;
    Query q(c);
    q.setSilent(true);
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

} // namespace

bool conceder(Connection &c, const QString &nome, QString *erro)
{
    if (!c.beginTransaction()) return false;
    bool ok = true;
    for (const QString &t : tabelas(c)) {
        if (!(ok = executar(c, concessaoTabela(t, nome), erro))) break;
    }
    // the work tables of the reports and of the reconciliation
    if (ok) ok = executar(c, QStringLiteral("GRANT CREATE TABLE TO USER %1").arg(nome.toUpper()), erro);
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
    literal.replace(u'\'', QStringLiteral("''"));
    if (!executar(c, QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2' USING PLUGIN Srp").arg(nome.toUpper(), literal),
                  erro))
        return false;
    feitas << QStringLiteral("Usuário do servidor: %1").arg(nome.toUpper());
    if (!conceder(c, nome, erro)) return false;
    feitas << QStringLiteral("Acesso às tabelas de %1 concedido a %2").arg(c.databasePath(), nome.toUpper());
    return true;
}

QStringList usuarios(Connection &c)
{
    QStringList out;
    Query q(c);
    q.setSilent(true);
    if (!q.exec(QStringLiteral("SELECT DISTINCT TRIM(P.RDB$USER) FROM RDB$USER_PRIVILEGES P "
                               "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = P.RDB$RELATION_NAME "
                               "WHERE P.RDB$RELATION_NAME = 'SIS_VERSAO' AND P.RDB$PRIVILEGE = 'S' "
                               "AND P.RDB$USER_TYPE = 8 AND P.RDB$USER <> R.RDB$OWNER_NAME ORDER BY 1")))
        return out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

}
