#include "ChavesUnicas.h"
#include "Indices.h"
#include "db/Connection.h"
#include "db/Query.h"
#include <QDate>
#include <QRegularExpression>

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
         {{QStringLiteral("TP_ORIGEM_RECIBO"), QStringLiteral("'COB'"),
           QStringLiteral("TP_RECEBIMENTO = 'R' AND CD_RECIBO IS NOT NULL "
                          "AND TRIM(CD_CREDITO) SIMILAR TO '[0-9]{1,18}' "
                          "AND CD_RECIBO = LPAD(CAST(CAST(TRIM(CD_CREDITO) AS BIGINT) AS VARCHAR(20)), "
                          "MAXVALUE(5, CHAR_LENGTH(CAST(CAST(TRIM(CD_CREDITO) AS BIGINT) AS VARCHAR(20)))), '0')")}},
         // a receipt counts in the cash sheet of its account on the day it
         // was received, and in the bank sheet on its credit date
         QStringLiteral("SELECT 'ORV_CAIXA', F.ID_MOVIMENTO, 'Movimento de Caixa ' || COALESCE(K.TX_DESCRICAO, ''), "
                        "CAST(F.DT_MOVIMENTO AS DATE) FROM ORV_RECEBIMENTOS R "
                        "JOIN ORV_CONTASCAIXA K ON K.ID_PLANOCONTA = R.ID_CONTA_CREDITO "
                        "JOIN ORV_CAIXA F ON F.ID_CONTACAIXA = K.ID_CONTACAIXA "
                        "AND CAST(F.DT_MOVIMENTO AS DATE) = CAST(R.DT_RECEBIMENTO AS DATE) "
                        "WHERE R.ID_RECEBIMENTO = ? AND F.TP_SITUACAO = 'F' "
                        "UNION ALL SELECT 'ORV_BANCARIO', F.ID_MOVIMENTO, 'Movimento Bancário ' || COALESCE(K.TX_DESCRICAO, ''), "
                        "CAST(F.DT_MOVIMENTO AS DATE) FROM ORV_RECEBIMENTOS R "
                        "JOIN ORV_CONTASBANCARIAS K ON K.ID_PLANOCONTA = R.ID_CONTA_CREDITO "
                        "JOIN ORV_BANCARIO F ON F.ID_CONTABANCARIA = K.ID_CONTABANCARIA "
                        "AND CAST(F.DT_MOVIMENTO AS DATE) = CAST(R.DT_CREDITO AS DATE) "
                        "WHERE R.ID_RECEBIMENTO = ? AND F.TP_SITUACAO = 'F' ORDER BY 4, 1")},
        {QStringLiteral("UQ_EXTRATO_APLICADO_LINHA"), QStringLiteral("ORV_EXTRATO_APLICADO"),
         QStringLiteral("ID_CONTABANCARIA || '|' || TX_CHAVE"), QStringLiteral("ID_APLICACAO"),
         QStringLiteral("linha de extrato aplicada (conta e linha)"),
         {},
         {},
         {}},
    };
    return chaves;
}

QStringList ChaveUnica::preparo() const
{
    QStringList out;
    for (const Marca &m : marcas)
        out << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL AND (%4)").arg(tabela, m.coluna, m.valor, m.condicao);
    return out;
}

QString ChaveUnica::expressaoMarcada(bool colunasExistem) const
{
    QString e = expressao;
    for (const Marca &m : marcas) {
        const QString marcado = QStringLiteral("IIF(%1, %2, NULL)").arg(m.condicao, m.valor);
        e.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(m.coluna)),
                  colunasExistem ? QStringLiteral("COALESCE(%1, %2)").arg(m.coluna, marcado) : u'(' + marcado + u')');
    }
    return e;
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


bool listarRepetidas(Connection &c, const ChaveUnica &k, bool colunasExistem, QList<Repetida> &saida, QString *erro)
{
    const QString e = k.expressaoMarcada(colunasExistem);
    Query q(c);
    q.setSilent(true);
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE (%2) IN (SELECT %2 FROM %3 WHERE (%2) IS NOT NULL "
                                       "GROUP BY 1 HAVING COUNT(*) > 1) ORDER BY 2, 1")
                            .arg(k.chaveLinha, e, k.tabela);
    if (!q.exec(sql)) {
        if (erro) *erro = k.descricao + QStringLiteral(": ") + q.lastError().fullText();
        return false;
    }
    while (q.next()) saida.append({k, k.chaveLinha + u'=' + q.value(0).toString(), q.value(1).toString()});
    return true;
}

QStringList folhasQueContaram(Connection &c, const Repetida &r)
{
    QStringList out;
    if (r.chave.folhas.isEmpty()) return out;
    const QVariant id = r.linha.section(u'=', 1);
    Query q(c);
    q.setSilent(true);
    if (!q.exec(r.chave.folhas, {id, id})) return out;
    while (q.next())
        out << QStringLiteral("%1, dia %2 (%3 ID_MOVIMENTO=%4)")
                   .arg(q.value(2).toString().trimmed(), q.value(3).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                        q.value(0).toString().trimmed(), q.value(1).toString());
    return out;
}

}
