#include "Indices.h"
#include "db/Connection.h"
#include "db/Query.h"

namespace Indices {

QString Indice::descricao() const
{
    return nome + QStringLiteral(" em ") + tabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", "))
           + QLatin1Char(')');
}

QString Indice::ddl() const
{
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(descendente ? QStringLiteral("DESCENDING ") : QString(), nome, tabela, colunas.join(QStringLiteral(", ")));
}

const QList<Indice> &lista()
{
    static const QList<Indice> todos = {
        // the document typed on a receivable ("Doc.Aceite"): the search page
        // and the check run on leaving the document box
        {QStringLiteral("IX_RECEBIMENTOS_DOC_DEBITO"), QStringLiteral("ORV_RECEBIMENTOS"), {QStringLiteral("CD_DEBITO")}},
        // the firm's own reference of a boleto, by which return lines are matched
        {QStringLiteral("IX_RECEBIMENTOS_REGISTRO"), QStringLiteral("ORV_RECEBIMENTOS"), {QStringLiteral("CD_REGISTRO")}},
        // the payable's document: the search page, the check on leaving the
        // document box and the import that skips documents already stored
        {QStringLiteral("IX_PAGAMENTOS_DOC_CREDITO"), QStringLiteral("ORV_PAGAMENTOS"), {QStringLiteral("CD_CREDITO")}},
        // a receivable's origin and the entry it came from: the instalments of
        // one contract, invoice or sale, and the start-up moves of older origin
        // codes, which would otherwise read every receivable on every start
        {QStringLiteral("IX_RECEBIMENTOS_ORIGEM"), QStringLiteral("ORV_RECEBIMENTOS"),
         {QStringLiteral("TP_LANCAMENTO"), QStringLiteral("ID_LANCAMENTO")}},
        // an account's cash and bank day sheets, the latest first: the day
        // windows open on the latest sheet and read only the newest ones
        {QStringLiteral("IX_CAIXA_CONTA_DATA_DESC"), QStringLiteral("ORV_CAIXA"),
         {QStringLiteral("ID_CONTACAIXA"), QStringLiteral("DT_MOVIMENTO")}, true},
        {QStringLiteral("IX_BANCARIO_CONTA_DATA_DESC"), QStringLiteral("ORV_BANCARIO"),
         {QStringLiteral("ID_CONTABANCARIA"), QStringLiteral("DT_MOVIMENTO")}, true},
        // the chart lists the windows' boxes offer, each in title order: the
        // active analytic accounts of one group, and the current accounts.
        // The engine walks the index from the list's first title, instead of
        // walking the title index over the whole chart (a firm's clients and
        // suppliers among them) to find a handful of accounts.
        {QStringLiteral("IX_PLANOCONTAS_GRUPO_TITULO"), QStringLiteral("ORV_PLANOCONTAS"),
         {QStringLiteral("TP_GRUPO"), QStringLiteral("TP_CONTA"), QStringLiteral("TP_SITUACAO"), QStringLiteral("TX_TITULO")}},
        {QStringLiteral("IX_PLANOCONTAS_CORRENTE_TITULO"), QStringLiteral("ORV_PLANOCONTAS"),
         {QStringLiteral("TP_CONTACORRENTE"), QStringLiteral("TP_CONTA"), QStringLiteral("TP_SITUACAO"),
          QStringLiteral("TX_TITULO")}},
    };
    return todos;
}

QStringList ddl()
{
    QStringList out;
    for (const Indice &i : lista()) out << i.ddl();
    return out;
}

bool existe(Connection &c, const QString &nome)
{
    Query q(c);
    q.setSilent(true);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"), {nome}) || !q.next())
        return false;
    return q.value(0).toInt() > 0;
}

}
