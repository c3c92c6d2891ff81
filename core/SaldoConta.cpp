#include "SaldoConta.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include <QDateTime>
#include <QSet>
#include <functional>

namespace SaldoConta {

namespace {

struct Conta {
    qint64 id = 0;
    QVariant banco; // ORV_CONTASBANCARIAS key, or null for a cash account
    QDate base;     // the day at whose start `saldo` was held
    Saldo saldo;
};

QDateTime Inicio(const QDate &d) { return QDateTime(d, QTime(0, 0)); }

// Runs `sql` with :DE and :ATE bound and hands each row to `linha`.
bool Ler(Connection &conexao, const QString &sql, const QDate &de, const QDate &ate, const std::function<void(DataSet &)> &linha)
{
    DataSet q(&conexao);
    q.setSql(sql);
    q.setParam(QStringLiteral("DE"), Inicio(de));
    q.setParam(QStringLiteral("ATE"), Inicio(ate));
    if (!q.open()) return false;
    for (q.first(); !q.eof(); q.next()) linha(q);
    return true;
}

} // namespace

QHash<qint64, Saldo> NoInicioDoDia(Connection &conexao, const QDate &dia, const QList<qint64> &escolhidas, bool *ok)
{
    QHash<qint64, Saldo> resultado;
    bool certo = true;
    if (ok) *ok = true;
    if (!dia.isValid()) return resultado;
    const QSet<qint64> filtro(escolhidas.begin(), escolhidas.end());
    // a balance entered with no date is what the account holds now
    const QDate agora = Relogio::Hoje().addDays(1);

    // ---- each account's starting point
    QHash<qint64, Conta> contas;
    {
        // the latest sheet on or before the day, else the earliest one after it
        const auto folha = [](const QString &tabela, const QString &chave, const QString &conta, const QString &coluna,
                              bool antes) {
            return QStringLiteral("(SELECT FIRST 1 %4 FROM %1 X WHERE X.%2 = %3 AND X.DT_MOVIMENTO %5 :ATE "
                                  "ORDER BY X.DT_MOVIMENTO %6, X.ID_MOVIMENTO %6)")
                .arg(tabela, chave, conta, coluna, antes ? QStringLiteral("<") : QStringLiteral(">="),
                     antes ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        };
        QStringList colunas;
        for (const bool antes : {true, false}) {
            const QString b = QStringLiteral("ORV_BANCARIO"), kb = QStringLiteral("ID_CONTABANCARIA"), ab = QStringLiteral("A.ID_BANCO");
            const QString c = QStringLiteral("ORV_CAIXA"), kc = QStringLiteral("ID_CONTACAIXA"), ac = QStringLiteral("A.ID_CAIXA");
            // every column under a name of its own: a result keeps one column per name
            const QString lado = antes ? QStringLiteral("_ANTES") : QStringLiteral("_DEPOIS");
            colunas << folha(b, kb, ab, QStringLiteral("X.DT_MOVIMENTO"), antes) + QStringLiteral(" AS DT_BANCO") + lado
                    << folha(b, kb, ab, QStringLiteral("COALESCE(X.VL_DISPONIVEL_ANTERIOR, X.VL_SALDO_ANTERIOR)"), antes)
                           + QStringLiteral(" AS VL_DISPONIVEL_BANCO") + lado
                    << folha(b, kb, ab, QStringLiteral("X.VL_SALDO_ANTERIOR"), antes) + QStringLiteral(" AS VL_CONTABIL_BANCO") + lado
                    << folha(c, kc, ac, QStringLiteral("X.DT_MOVIMENTO"), antes) + QStringLiteral(" AS DT_CAIXA") + lado
                    << folha(c, kc, ac, QStringLiteral("X.VL_SALDO_ANTERIOR"), antes) + QStringLiteral(" AS VL_CAIXA") + lado;
        }
        const QString sql =
            QStringLiteral("SELECT A.ID_PLANOCONTA, A.ID_BANCO, A.ID_CAIXA, B.DT_SALDO AS DT_BANCO, "
                           "COALESCE(B.VL_SALDO_DISPONIVEL, B.VL_SALDO_BANCARIO) AS VL_DISPONIVEL_BANCO, "
                           "B.VL_SALDO_BANCARIO AS VL_CONTABIL_BANCO, C.DT_SALDO AS DT_CAIXA, C.VL_SALDO AS VL_CAIXA, ")
            + colunas.join(QStringLiteral(", "))
            + QStringLiteral(
                " FROM (SELECT P.ID_PLANOCONTA, "
                "(SELECT FIRST 1 X.ID_CONTABANCARIA FROM ORV_CONTASBANCARIAS X WHERE X.ID_PLANOCONTA = P.ID_PLANOCONTA "
                " ORDER BY X.ID_CONTABANCARIA) AS ID_BANCO, "
                "(SELECT FIRST 1 X.ID_CONTACAIXA FROM ORV_CONTASCAIXA X WHERE X.ID_PLANOCONTA = P.ID_PLANOCONTA "
                " ORDER BY X.ID_CONTACAIXA) AS ID_CAIXA FROM ORV_PLANOCONTAS P WHERE P.TP_CONTACORRENTE = 'S') A "
                "LEFT JOIN ORV_CONTASBANCARIAS B ON B.ID_CONTABANCARIA = A.ID_BANCO "
                "LEFT JOIN ORV_CONTASCAIXA C ON C.ID_CONTACAIXA = A.ID_CAIXA "
                "WHERE A.ID_BANCO IS NOT NULL OR A.ID_CAIXA IS NOT NULL");
        certo = Ler(conexao, sql, dia, dia.addDays(1), [&](DataSet &q) {
            Conta c;
            c.id = q[QStringLiteral("ID_PLANOCONTA")].asLargeInt();
            if (!filtro.isEmpty() && !filtro.contains(c.id)) return;
            c.banco = q[QStringLiteral("ID_BANCO")].value();
            const bool banco = !c.banco.isNull();
            const QString data = banco ? QStringLiteral("DT_BANCO") : QStringLiteral("DT_CAIXA");
            const QString disponivel = banco ? QStringLiteral("VL_DISPONIVEL_BANCO") : QStringLiteral("VL_CAIXA");
            const QString contabil = banco ? QStringLiteral("VL_CONTABIL_BANCO") : QStringLiteral("VL_CAIXA");
            // the latest sheet on or before the day, the earliest after it, the entered balance
            QString lado;
            for (const QString &l : {QStringLiteral("_ANTES"), QStringLiteral("_DEPOIS")})
                if (!q[data + l].isNull()) {
                    lado = l;
                    break;
                }
            const Field &dataBase = q[data + lado];
            c.base = dataBase.isNull() ? agora : dataBase.asDate();
            c.saldo.disponivel = q[disponivel + lado].asCurrency();
            c.saldo.contabil = q[contabil + lado].asCurrency();
            contas.insert(c.id, c);
        });
    }

    // ---- what moved each account between its starting point and the day
    QDate de = dia, ate = dia;
    QHash<qint64, qint64> porBanco; // bank account key -> chart row
    for (const Conta &c : std::as_const(contas)) {
        de = qMin(de, c.base);
        ate = qMax(ate, c.base);
        if (!c.banco.isNull()) porBanco.insert(c.banco.toLongLong(), c.id);
    }
    // adds a movement of `conta` on `quando` when it lies between the start and the day
    const auto mover = [&](const QVariant &conta, const QDate &quando, Currency disponivel, Currency contabil) {
        if (conta.isNull() || !quando.isValid()) return;
        const auto it = contas.find(conta.toLongLong());
        if (it == contas.end()) return;
        Conta &c = *it;
        if (c.base <= quando && quando < dia) {
            c.saldo.disponivel += disponivel;
            c.saldo.contabil += contabil;
        } else if (dia <= quando && quando < c.base) {
            c.saldo.disponivel -= disponivel;
            c.saldo.contabil -= contabil;
        }
    };
    const auto ehBanco = [&](const QVariant &conta) {
        const auto it = contas.constFind(conta.toLongLong());
        return it != contas.constEnd() && !it->banco.isNull();
    };
    if (certo && de < ate && !contas.isEmpty()) {
        // Settled titles: into or out of a cash account on the settlement
        // date, of a bank on the credit or debit date, unless one of our
        // cheques paid it (counted through the cheque, below).
        const auto titulos = [&](const QString &tabela, const QString &conta, const QString &diaCaixa, const QString &diaBanco,
                                 const QString &cheque, const QString &valor, int sinal) {
            return Ler(conexao,
                       QStringLiteral("SELECT T.%2 AS CONTA, CAST(T.%3 AS DATE) AS DIA_CAIXA, CAST(T.%4 AS DATE) AS DIA_BANCO, "
                                      "%5 AS CHEQUE, SUM(T.%6) AS VALOR FROM %1 T WHERE T.%2 IS NOT NULL AND "
                                      "((T.%3 >= :DE AND T.%3 < :ATE) OR (T.%4 >= :DE AND T.%4 < :ATE)) GROUP BY 1, 2, 3, 4")
                           .arg(tabela, conta, diaCaixa, diaBanco, cheque, valor),
                       de, ate, [&](DataSet &q) {
                           const QVariant id = q.field(0).value();
                           const Currency v = q.field(4).asCurrency() * sinal;
                           if (!ehBanco(id)) mover(id, q.field(1).asDate(), v, v);
                           else if (q.field(3).asInteger() == 0) mover(id, q.field(2).asDate(), v, v);
                       });
        };
        certo &= titulos(QStringLiteral("ORV_RECEBIMENTOS"), QStringLiteral("ID_CONTA_CREDITO"), QStringLiteral("DT_RECEBIMENTO"),
                         QStringLiteral("DT_CREDITO"), QStringLiteral("0"), QStringLiteral("VL_RECEBIMENTO"), 1);
        certo &= titulos(QStringLiteral("ORV_PAGAMENTOS"), QStringLiteral("ID_CONTA_DEBITO"), QStringLiteral("DT_PAGAMENTO"),
                         QStringLiteral("DT_DEBITO"), QStringLiteral("IIF(T.ID_CHEQUE IS NULL, 0, 1)"), QStringLiteral("VL_PAGAMENTO"), -1);
        // transfers: in whatever paid them; out of a bank unless our cheque paid them
        certo &= Ler(conexao,
                     QStringLiteral("SELECT T.ID_CONTA_DEBITO AS DEBITO, T.ID_CONTA_CREDITO AS CREDITO, CAST(T.DT_TRANSFERENCIA AS DATE) AS DIA, "
                                    "IIF(T.ID_CHEQUE IS NULL, 0, 1) AS CHEQUE, SUM(T.VL_TRANSFERENCIA) AS VALOR FROM ORV_TRANSFERENCIAS T "
                                    "WHERE T.DT_TRANSFERENCIA >= :DE AND T.DT_TRANSFERENCIA < :ATE GROUP BY 1, 2, 3, 4"),
                     de, ate, [&](DataSet &q) {
                         const QDate quando = q.field(2).asDate();
                         const Currency v = q.field(4).asCurrency();
                         mover(q.field(1).value(), quando, v, v);
                         const QVariant debito = q.field(0).value();
                         if (!debito.isNull() && (!ehBanco(debito) || q.field(3).asInteger() == 0)) mover(debito, quando, -v, -v);
                     });
        // our cheques: out of the available balance when issued, of the book balance when cleared
        if (!porBanco.isEmpty())
            certo &= Ler(conexao,
                         QStringLiteral("SELECT Q.ID_CONTABANCARIA AS BANCO, CAST(Q.DT_EMISSAO AS DATE) AS EMISSAO, "
                                        "CAST(Q.DT_COMPENSACAO AS DATE) AS COMPENSACAO, SUM(Q.VL_CHEQUE) AS VALOR FROM ORV_CHEQUES Q WHERE "
                                        "(Q.DT_EMISSAO >= :DE AND Q.DT_EMISSAO < :ATE) OR (Q.DT_COMPENSACAO >= :DE AND Q.DT_COMPENSACAO < :ATE) "
                                        "GROUP BY 1, 2, 3"),
                         de, ate, [&](DataSet &q) {
                             const auto it = porBanco.constFind(q.field(0).asLargeInt());
                             if (it == porBanco.constEnd()) return;
                             const Currency v = q.field(3).asCurrency();
                             mover(*it, q.field(1).asDate(), -v, Currency());
                             mover(*it, q.field(2).asDate(), Currency(), -v);
                         });
    }
    for (auto it = contas.constBegin(); it != contas.constEnd(); ++it) resultado.insert(it.key(), it->saldo);
    if (ok) *ok = certo;
    return resultado;
}

Saldo NoInicioDoDia(Connection &conexao, qint64 conta, const QDate &dia, bool *ok)
{
    return NoInicioDoDia(conexao, dia, QList<qint64>{conta}, ok).value(conta);
}

} // namespace SaldoConta
