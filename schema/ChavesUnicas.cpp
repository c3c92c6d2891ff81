#include "ChavesUnicas.h"
#include "SchemaBuilder.h"
#include "db/Connection.h"
#include "db/Query.h"

namespace ChavesUnicas {

QString Chave::descricao() const
{
    return tabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", ")) + u')';
}

QString Chave::ddl() const
{
    return QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" ADD CONSTRAINT ") + nome + QStringLiteral(" UNIQUE (")
           + colunas.join(QStringLiteral(", ")) + u')';
}

const QList<Chave> &lista()
{
    static const QList<Chave> chaves = {
        {QStringLiteral("ORV_EXTRATO_APLICADO"), {QStringLiteral("ID_CONTABANCARIA"), QStringLiteral("TX_CHAVE")},
         QStringLiteral("UQ_ORV_EXTRATO_APLICADO")},
    };
    return chaves;
}

QStringList ddl()
{
    QStringList r;
    for (const Chave &k : lista()) r << k.ddl();
    return r;
}

QString Repetida::texto() const
{
    return chave.descricao() + QStringLiteral(" = (") + valores.join(QStringLiteral(", "))
           + QStringLiteral("): %1 registros").arg(linhas);
}

bool existe(Connection &c, const Chave &k)
{
    Query q(c);
    q.setSilent(true);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = ?"), {k.nome})
        || !q.next())
        return false;
    return q.value(0).toInt() > 0;
}

namespace {

bool tabelaExiste(Connection &c, const QString &tabela)
{
    Query q(c);
    q.setSilent(true);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {tabela}) && q.next()
           && q.value(0).toInt() > 0;
}

// The CREATE TABLE of `tabela` in the database definition.
QString criacao(const QString &tabela)
{
    const QString inicio = QStringLiteral("CREATE TABLE ") + tabela + u' ';
    for (const QString &s : SchemaBuilder::statements())
        if (s.trimmed().startsWith(inicio, Qt::CaseInsensitive)) return s;
    return {};
}

}

bool adicionar(Connection &c, QList<Repetida> &repetidas, QStringList &criadas, QString *erro)
{
    // a table the database does not have yet is made as a new one has it
    for (const Chave &k : lista()) {
        if (tabelaExiste(c, k.tabela)) continue;
        const QString sql = criacao(k.tabela);
        DbError e;
        if (sql.isEmpty() || !c.execDirect(sql, &e)) {
            if (erro) *erro = k.tabela + QStringLiteral(": ") + (sql.isEmpty() ? QStringLiteral("sem definição") : e.fullText());
            return false;
        }
        c.clearMetadataCache();
        criadas << QStringLiteral("tabela ") + k.tabela;
    }
    // the rows that would break a missing key, all listed before any is added
    for (const Chave &k : lista()) {
        if (existe(c, k)) continue;
        const QString colunas = k.colunas.join(QStringLiteral(", "));
        Query q(c);
        q.setSilent(true);
        if (!q.exec(QStringLiteral("SELECT ") + colunas + QStringLiteral(", COUNT(*) FROM ") + k.tabela
                    + QStringLiteral(" GROUP BY ") + colunas + QStringLiteral(" HAVING COUNT(*) > 1 ORDER BY ") + colunas)) {
            if (erro) *erro = k.descricao() + QStringLiteral(": a leitura das repetições falhou");
            return false;
        }
        while (q.next()) {
            Repetida r{k, {}, 0};
            for (int i = 0; i < k.colunas.size(); ++i) r.valores << q.value(i).toString();
            r.linhas = q.value(int(k.colunas.size())).toInt();
            repetidas << r;
        }
    }
    if (!repetidas.isEmpty()) return false;
    for (const Chave &k : lista()) {
        if (existe(c, k)) continue;
        DbError e;
        if (!c.execDirect(k.ddl(), &e)) {
            if (erro) *erro = k.descricao() + QStringLiteral(": ") + e.fullText();
            return false;
        }
        criadas << k.descricao();
    }
    c.clearMetadataCache();
    return true;
}

}
