#include "ChavesUnicas.h"
#include "Indices.h"
#include "SchemaBuilder.h"
#include "db/Connection.h"
#include "db/Query.h"

namespace ChavesUnicas {

QString ChaveUnica::ddl() const
{
    return QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 COMPUTED BY (%3)").arg(nome, tabela, expressao);
}

const QList<ChaveUnica> &lista()
{
    // A receipt of the collection application is imported once: its origin
    // and number.  Receipt numbers typed at the cashier (no origin) repeat
    // freely.  Receipts imported before the key existed carry no origin:
    // they are known by what the import wrote (the receipt number in
    // CD_CREDITO, the same number in five or more digits in CD_RECIBO).
    // A bank statement line becomes a title once: TX_CHAVE names it within
    // its account (the bank's FITID, or the date, direction, amount and
    // document where the bank gives none).
    static const QList<ChaveUnica> chaves = {
        {QStringLiteral("UQ_RECEBIMENTOS_RECIBO"), QStringLiteral("ORV_RECEBIMENTOS"),
         QStringLiteral("IIF(TP_ORIGEM_RECIBO IS NULL, NULL, TP_ORIGEM_RECIBO || '|' || CD_RECIBO)"),
         QStringLiteral("ID_RECEBIMENTO"), QStringLiteral("recibo importado (origem e número)"),
         {{QStringLiteral("TP_ORIGEM_RECIBO"), QStringLiteral("TP_3")}},
         {QStringLiteral("UPDATE ORV_RECEBIMENTOS SET TP_ORIGEM_RECIBO = 'COB' WHERE TP_ORIGEM_RECIBO IS NULL "
                         "AND TP_RECEBIMENTO = 'R' AND CD_RECIBO IS NOT NULL "
                         "AND TRIM(CD_CREDITO) SIMILAR TO '[0-9]{1,18}' "
                         "AND CD_RECIBO = LPAD(CAST(CAST(TRIM(CD_CREDITO) AS BIGINT) AS VARCHAR(20)), "
                         "MAXVALUE(5, CHAR_LENGTH(CAST(CAST(TRIM(CD_CREDITO) AS BIGINT) AS VARCHAR(20)))), '0')")}},
        {QStringLiteral("UQ_EXTRATO_APLICADO_LINHA"), QStringLiteral("ORV_EXTRATO_APLICADO"),
         QStringLiteral("ID_CONTABANCARIA || '|' || TX_CHAVE"), QStringLiteral("ID_APLICACAO"),
         QStringLiteral("linha de extrato aplicada (conta e linha)"),
         {},
         {}},
    };
    return chaves;
}

QStringList ddl()
{
    QStringList out;
    for (const ChaveUnica &k : lista()) out << k.ddl();
    return out;
}

bool existe(Connection &c, const ChaveUnica &k)
{
    return Indices::existe(c, k.nome);
}

QString Repetida::texto() const
{
    return QStringLiteral("%1 %2: %3 \"%4\" se repete").arg(chave.tabela, linha, chave.descricao, valor);
}

namespace {

bool temTabela(Connection &c, const QString &tabela)
{
    Query q(c);
    q.setSilent(true);
    return q.exec(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {tabela}) && q.next();
}

// The CREATE TABLE of `tabela` in the database definition.
QString criacao(const QString &tabela)
{
    const QString inicio = QStringLiteral("CREATE TABLE ") + tabela + u' ';
    for (const QString &s : SchemaBuilder::statements())
        if (s.trimmed().startsWith(inicio, Qt::CaseInsensitive)) return s;
    return {};
}

bool temColuna(Connection &c, const QString &tabela, const QString &coluna)
{
    Query q(c);
    q.setSilent(true);
    return q.exec(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                  {tabela, coluna})
           && q.next();
}

} // namespace

bool adicionar(Connection &c, QList<Repetida> &repetidas, QStringList &criadas, QStringList &preparadas, QString *erro)
{
    bool ok = true;
    for (const ChaveUnica &k : lista()) {
        if (existe(c, k)) continue;
        if (!temTabela(c, k.tabela)) {
            const QString sql = criacao(k.tabela);
            DbError e;
            if (sql.isEmpty() || !c.execDirect(sql, &e)) {
                if (erro) *erro = k.tabela + QStringLiteral(": ") + (sql.isEmpty() ? QStringLiteral("sem definição") : e.fullText());
                return false;
            }
            c.clearMetadataCache();
            preparadas << QStringLiteral("Tabela criada: %1").arg(k.tabela);
        }
        for (const auto &[coluna, dominio] : k.colunas) {
            if (temColuna(c, k.tabela, coluna)) continue;
            DbError e;
            if (!c.execDirect(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(k.tabela, coluna, dominio), &e)) {
                if (erro) *erro = k.tabela + u'.' + coluna + QStringLiteral(": ") + e.fullText();
                return false;
            }
            c.clearMetadataCache();
            preparadas << QStringLiteral("Coluna criada: %1.%2").arg(k.tabela, coluna);
        }
        for (const QString &sql : k.preparo) {
            Query q(c);
            q.setSilent(true);
            if (!q.exec(sql)) {
                if (erro) *erro = k.descricao + QStringLiteral(": ") + q.lastError().fullText();
                return false;
            }
            if (q.rowsAffected() > 0)
                preparadas << QStringLiteral("%1: %2 registro(s) anteriores à chave marcados").arg(k.descricao).arg(q.rowsAffected());
        }
        // the rows that repeat a value of the key, each named
        Query q(c);
        q.setSilent(true);
        const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE (%2) IN (SELECT %2 FROM %3 WHERE (%2) IS NOT NULL "
                                           "GROUP BY 1 HAVING COUNT(*) > 1) ORDER BY 2, 1")
                                .arg(k.chaveLinha, k.expressao, k.tabela);
        if (!q.exec(sql)) {
            if (erro) *erro = k.descricao + QStringLiteral(": ") + q.lastError().fullText();
            return false;
        }
        bool repete = false;
        while (q.next()) {
            repete = true;
            repetidas.append({k, k.chaveLinha + u'=' + q.value(0).toString(), q.value(1).toString()});
        }
        if (repete) {
            ok = false;
            continue;
        }
        DbError e;
        if (!c.execDirect(k.ddl(), &e)) {
            if (erro) *erro = k.descricao + QStringLiteral(": ") + e.fullText();
            return false;
        }
        criadas << QStringLiteral("%1.%2").arg(k.tabela, k.descricao);
    }
    c.clearMetadataCache();
    return ok;
}

}
