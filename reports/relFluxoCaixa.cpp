#include "relFluxoCaixa.h"
#include "relPadrao.h"
#include "Relogio.h"
#include "VisualizarRelatorio.h"
#include "dtmSistema.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "report/ReportEngine.h"
#include "ui/Cursor.h"
#include "ui/Dialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// ---- columns -----------------------------------------------------------------------

static QString MesAbreviado(int mes)
{
    static const char *const nomes[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    return QString::fromLatin1(nomes[(mes - 1) % 12]);
}

QList<ColunaPeriodo> ColunasPeriodo(FormatoColunas formato, const QDate &inicio, const QDate &fim, int maximo)
{
    QList<ColunaPeriodo> colunas;
    if (!inicio.isValid() || !fim.isValid()) return colunas;
    QDate corrente = inicio;
    for (int c = 1; c <= maximo; ++c) {
        ColunaPeriodo col;
        switch (formato) {
        case FormatoColunas::Total:
            col.inicio = inicio;
            col.fim = fim;
            col.titulo = QStringLiteral("Total");
            break;
        case FormatoColunas::Mensal:
            col.inicio = inicio.addMonths(c - 1);
            col.fim = inicio.addMonths(c).addDays(-1);
            col.titulo = MesAbreviado(col.inicio.month()) + col.inicio.toString(QStringLiteral("/yy"));
            break;
        case FormatoColunas::Semanal:
            // to the next Sunday: six days after a Monday, seven after a Sunday
            col.inicio = corrente;
            col.fim = corrente.addDays(7 - corrente.dayOfWeek() + (corrente.dayOfWeek() == 7 ? 7 : 0));
            col.titulo = col.inicio.toString(QStringLiteral("dd")) + QStringLiteral(" a ");
            break;
        case FormatoColunas::Diario:
            col.inicio = col.fim = inicio.addDays(c - 1);
            col.titulo = col.inicio.toString(QStringLiteral("dd/MM"));
            break;
        }
        if (col.fim > fim) col.fim = fim;
        if (formato == FormatoColunas::Semanal) col.titulo += col.fim.toString(QStringLiteral("dd/MM/yy"));
        colunas << col;
        corrente = col.fim.addDays(1);
        if (fim <= col.fim) break;
    }
    return colunas;
}

namespace {

// Column of each day of the columns' span (-1 outside).
class MapaDias {
public:
    explicit MapaDias(const QList<ColunaPeriodo> &colunas)
    {
        if (colunas.isEmpty()) return;
        m_inicio = colunas.first().inicio;
        m_fim = colunas.last().fim;
        for (int c = 0; c < colunas.size(); ++c)
            for (QDate d = colunas[c].inicio; d <= colunas[c].fim; d = d.addDays(1)) {
                const qint64 i = m_inicio.daysTo(d);
                if (i >= m_coluna.size()) m_coluna.resize(i + 1, -1);
                m_coluna[i] = c;
            }
    }
    int Coluna(const QDate &dia) const
    {
        if (!dia.isValid() || !m_inicio.isValid()) return -1;
        const qint64 i = m_inicio.daysTo(dia);
        return i < 0 || i >= m_coluna.size() ? -1 : m_coluna[i];
    }
    QDate Inicio() const { return m_inicio; }
    // The first instant after the last day, so the last day is taken whole.
    QDateTime Depois() const { return QDateTime(m_fim.addDays(1), QTime(0, 0)); }
    QDateTime Antes() const { return QDateTime(m_inicio, QTime(0, 0)); }

private:
    QDate m_inicio, m_fim;
    QList<int> m_coluna;
};

// Runs a grouped query whose columns are: key, day, amount.
bool Somar(Connection &conexao, const SqlRelatorio &sql, const std::function<void(const QVariant &, const QDate &, Currency)> &somar)
{
    DataSet q(&conexao);
    sql.Aplicar(q);
    if (!q.open()) return false;
    for (q.first(); !q.eof(); q.next())
        somar(q.field(0).value(), q.field(1).asDate(), q.field(2).asCurrency());
    q.close();
    return true;
}

// The configuration names a root classification the chart does not hold.
QString SemContaConfigurada(const QString &grupo, const QString &classificacao)
{
    if (classificacao.isEmpty())
        return QStringLiteral("A classificação de %1 não está informada na configuração.\n"
                              "Corrija a configuração para emitir o Fluxo de Caixa.")
            .arg(grupo);
    return QStringLiteral("A classificação de %1 da configuração (\"%2\") não tem conta ativa no plano de contas.\n"
                          "Corrija a configuração para emitir o Fluxo de Caixa.")
        .arg(grupo, classificacao);
}

QString Brancos(const QString &classificacao)
{
    return QString(qMax(0, int(classificacao.size()) - 1), QLatin1Char(' '));
}

bool MesmoRamo(const QString &classificacao, const QString &prefixo)
{
    // whole segments: "3.1" takes in "3.1.02" but not "3.10"
    return classificacao == prefixo || classificacao.startsWith(prefixo + QLatin1Char('.'));
}

} // namespace

// ---- the computation ------------------------------------------------------------------

namespace FluxoCaixa {

int NumeroColunas(Formato formato)
{
    switch (formato) {
    case Formato::Mensal: return 12;
    case Formato::Semanal: return 5;
    case Formato::Diario15: return 15;
    case Formato::Diario31: return 31;
    }
    return 12;
}

const Linha *Resultado::linha(const QString &titulo) const
{
    for (const Linha &l : linhas)
        if (l.titulo.trimmed() == titulo) return &l;
    return nullptr;
}

Resultado Calcular(Connection &conexao, const Filtros &f)
{
    Resultado r;
    const FormatoColunas formato = f.formato == Formato::Mensal    ? FormatoColunas::Mensal
                                   : f.formato == Formato::Semanal ? FormatoColunas::Semanal
                                                                   : FormatoColunas::Diario;
    r.colunas = ColunasPeriodo(formato, f.inicio, f.fim, NumeroColunas(f.formato));
    const int n = int(r.colunas.size());
    const MapaDias dias(r.colunas);
    const bool porConta = f.recebimentos == Recebimentos::PorContaCorrente;
    const bool umaConta = f.contaCorrente.isValid() && !f.contaCorrente.isNull();

    QString raizReceitas, raizDespesas;
    {
        DataSet cfg(&conexao);
        cfg.setSql(QStringLiteral("SELECT CD_CONTA_RECEITAS, CD_CONTA_DESPESAS FROM ORV_CONFIGURACAO ORDER BY ID_CONFIGURACAO"));
        if (cfg.open() && !cfg.isEmpty()) {
            raizReceitas = cfg[QStringLiteral("CD_CONTA_RECEITAS")].asString().trimmed();
            raizDespesas = cfg[QStringLiteral("CD_CONTA_DESPESAS")].asString().trimmed();
        }
    }

    // ---- rows
    Linha saldoInicial;
    saldoInicial.titulo = QStringLiteral(" SALDO INICIAL");
    r.linhas << saldoInicial;
    Linha recebimentos;
    recebimentos.titulo = QStringLiteral("   RECEBIMENTOS");
    recebimentos.classificacao = QStringLiteral("CC");
    recebimentos.conta = QStringLiteral("S");
    recebimentos.calculo = QStringLiteral("+");
    recebimentos.grupo = QStringLiteral("R");
    r.linhas << recebimentos;

    // The current accounts: bank accounts (current or investment) and cash
    // accounts, with their balances; a chosen account narrows them to itself.
    struct Conta { QVariant id; QString classificacao, titulo, tipo; Currency saldo; };
    QList<Conta> contas;
    {
        SqlRelatorio sql(QStringLiteral(
            "SELECT P.ID_PLANOCONTA, P.CD_CLASSIFICACAO, P.TX_TITULO, "
            " (SELECT FIRST 1 B.TP_CONTA FROM ORV_CONTASBANCARIAS B WHERE B.ID_PLANOCONTA = P.ID_PLANOCONTA ORDER BY B.ID_CONTABANCARIA) AS TP_BANCO, "
            " (SELECT FIRST 1 B.VL_SALDO_BANCARIO FROM ORV_CONTASBANCARIAS B WHERE B.ID_PLANOCONTA = P.ID_PLANOCONTA ORDER BY B.ID_CONTABANCARIA) AS VL_BANCO, "
            " (SELECT FIRST 1 C.VL_SALDO FROM ORV_CONTASCAIXA C WHERE C.ID_PLANOCONTA = P.ID_PLANOCONTA ORDER BY C.ID_CONTACAIXA) AS VL_CAIXA, "
            " (SELECT COUNT(*) FROM ORV_CONTASCAIXA C WHERE C.ID_PLANOCONTA = P.ID_PLANOCONTA) AS NR_CAIXAS "
            "FROM ORV_PLANOCONTAS P WHERE P.TP_CONTACORRENTE = 'S' AND P.TP_SITUACAO = 'A'"));
        if (umaConta) sql.Igual(QStringLiteral(" AND P.ID_PLANOCONTA = "), f.contaCorrente);
        sql.Texto(QStringLiteral(" ORDER BY P.CD_CLASSIFICACAO, P.TX_TITULO"));
        DataSet q(&conexao);
        sql.Aplicar(q);
        if (!q.open()) r.ok = false;
        else
            for (q.first(); !q.eof(); q.next()) {
                Conta c;
                c.id = q[QStringLiteral("ID_PLANOCONTA")].value();
                c.classificacao = q[QStringLiteral("CD_CLASSIFICACAO")].asString().trimmed();
                c.titulo = q[QStringLiteral("TX_TITULO")].asString();
                const bool banco = !q[QStringLiteral("TP_BANCO")].isNull();
                if (banco) {
                    c.tipo = q[QStringLiteral("TP_BANCO")].asString() == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("C");
                    c.saldo = q[QStringLiteral("VL_BANCO")].asCurrency();
                } else if (q[QStringLiteral("NR_CAIXAS")].asInteger() > 0) {
                    c.tipo = QStringLiteral("C");
                    c.saldo = q[QStringLiteral("VL_CAIXA")].asCurrency();
                } else {
                    continue; // a chart row marked current with no account behind it
                }
                contas << c;
            }
    }
    // By current account the report opens with the balance kept in the
    // accounts; by cost centre it opens from 0.
    if (porConta)
        for (const Conta &c : contas)
            if (c.tipo == QLatin1String("C")) r.saldoInicial += c.saldo;

    // The balance kept now already holds what was received, paid and moved to
    // or from an investment since the period's first day; a period that starts
    // today or earlier opens before those, so each of them is counted once, in
    // its column.
    if (porConta && n > 0 && f.inicio <= Relogio::Hoje()) {
        const QDateTime desde(r.colunas.first().inicio, QTime(0, 0));
        const auto soma = [&](const QString &sql, const QVariantList &valores) {
            const QVariant v = conexao.scalar(sql, valores);
            if (!v.isValid()) r.ok = false;
            return Currency::fromDouble(v.toDouble());
        };
        for (const Conta &c : contas) {
            if (c.tipo != QLatin1String("C")) continue;
            r.saldoInicial -= soma(QStringLiteral("SELECT COALESCE(SUM(VL_DOCUMENTO), 0) FROM ORV_RECEBIMENTOS "
                                                  "WHERE ID_CONTA_CREDITO = ? AND DT_RECEBIMENTO >= ?"),
                                   {c.id, desde});
            r.saldoInicial += soma(QStringLiteral("SELECT COALESCE(SUM(VL_DOCUMENTO), 0) FROM ORV_PAGAMENTOS "
                                                  "WHERE ID_CONTA_DEBITO = ? AND DT_PAGAMENTO >= ?"),
                                   {c.id, desde});
        }
        for (const Conta &c : contas) {
            if (c.tipo != QLatin1String("I")) continue;
            // a redemption raised the cash, an application lowered it
            r.saldoInicial -= soma(QStringLiteral("SELECT COALESCE(SUM(VL_TRANSFERENCIA), 0) FROM ORV_TRANSFERENCIAS "
                                                  "WHERE ID_CONTA_DEBITO = ? AND DT_TRANSFERENCIA >= ?"),
                                   {c.id, desde});
            r.saldoInicial += soma(QStringLiteral("SELECT COALESCE(SUM(VL_TRANSFERENCIA), 0) FROM ORV_TRANSFERENCIAS "
                                                  "WHERE ID_CONTA_CREDITO = ? AND DT_TRANSFERENCIA >= ?"),
                                   {c.id, desde});
        }
    }

    if (porConta) {
        for (const Conta &c : contas) {
            if (c.tipo != QLatin1String("C")) continue;
            Linha l;
            l.idPlanoConta = c.id;
            l.titulo = QLatin1Char(' ') + Brancos(c.classificacao) + QStringLiteral("Recebimentos ") + c.titulo;
            l.classificacao = QStringLiteral("CC");
            l.conta = QStringLiteral("C");
            l.grupo = QStringLiteral("R");
            r.linhas << l;
        }
        Linha resgates;
        resgates.titulo = QStringLiteral("   RESGATES (+) E APLICAÇÕES (-)");
        resgates.classificacao = QStringLiteral("CI");
        resgates.conta = QStringLiteral("S");
        resgates.grupo = QStringLiteral("R");
        r.linhas << resgates;
        for (const Conta &c : contas) {
            if (c.tipo != QLatin1String("I")) continue;
            Linha l;
            l.idPlanoConta = c.id;
            l.titulo = QLatin1Char(' ') + Brancos(c.classificacao) + c.titulo;
            l.classificacao = QStringLiteral("CI");
            l.calculo = QStringLiteral("+");
            l.conta = QStringLiteral("C");
            l.grupo = QStringLiteral("I");
            r.linhas << l;
        }
    } else {
        DataSet q(&conexao);
        q.setSql(QStringLiteral("SELECT ID_CENTROCUSTO, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA FROM ORV_CENTROSCUSTO "
                                "WHERE TP_SITUACAO = 'A' ORDER BY CD_CLASSIFICACAO, TX_TITULO"));
        if (!q.open()) r.ok = false;
        else
            for (q.first(); !q.eof(); q.next()) {
                Linha l;
                l.idCentroCusto = q[QStringLiteral("ID_CENTROCUSTO")].value();
                l.classificacao = q[QStringLiteral("CD_CLASSIFICACAO")].asString().trimmed();
                l.titulo = QLatin1Char(' ') + Brancos(l.classificacao) + QStringLiteral("Recebimentos ")
                           + q[QStringLiteral("TX_TITULO")].asString();
                l.conta = q[QStringLiteral("TP_CONTA")].asString().trimmed().left(1);
                r.linhas << l;
            }
    }

    const int primeiraDespesa = int(r.linhas.size());
    {
        DataSet q(&conexao);
        q.setSql(QStringLiteral("SELECT ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA FROM ORV_PLANOCONTAS "
                                "WHERE TP_GRUPO = 'D' AND TP_SITUACAO = 'A' ORDER BY CD_CLASSIFICACAO, TX_TITULO"));
        if (!q.open()) r.ok = false;
        else
            for (q.first(); !q.eof(); q.next()) {
                Linha l;
                l.idPlanoConta = q[QStringLiteral("ID_PLANOCONTA")].value();
                l.classificacao = q[QStringLiteral("CD_CLASSIFICACAO")].asString().trimmed();
                l.titulo = QStringLiteral("   ") + Brancos(l.classificacao) + q[QStringLiteral("TX_TITULO")].asString();
                l.conta = q[QStringLiteral("TP_CONTA")].asString().trimmed();
                l.grupo = QStringLiteral("D");
                r.linhas << l;
            }
    }
    // The expense root leaves the balance: the row of the configured expense
    // classification, or else (none configured) the account titled "DESPESAS".
    // A configured classification with no row would leave every payment out
    // of the balance, so the report stops and says so.
    {
        int raiz = -1;
        for (int i = primeiraDespesa; i < r.linhas.size(); ++i)
            if (!raizDespesas.isEmpty() && r.linhas[i].classificacao == raizDespesas) { raiz = i; break; }
        if (raiz < 0 && raizDespesas.isEmpty())
            for (int i = primeiraDespesa; i < r.linhas.size(); ++i)
                if (r.linhas[i].titulo.trimmed() == QLatin1String("DESPESAS")) { raiz = i; break; }
        if (raiz >= 0) r.linhas[raiz].calculo = QStringLiteral("-");
        else {
            r.ok = false;
            r.mensagem = SemContaConfigurada(QStringLiteral("despesas"), raizDespesas);
            return r;
        }
        if (!raizReceitas.isEmpty()
            && conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_PLANOCONTAS WHERE TRIM(CD_CLASSIFICACAO) = ? "
                                             "AND TP_SITUACAO = 'A'"),
                              {raizReceitas})
                       .toInt()
                   == 0) {
            r.ok = false;
            r.mensagem = SemContaConfigurada(QStringLiteral("receitas"), raizReceitas);
            return r;
        }
    }
    Linha saldoFinal;
    saldoFinal.titulo = QStringLiteral(" SALDO FINAL");
    saldoFinal.grupo = QStringLiteral("S");
    r.linhas << saldoFinal;

    // ---- cells: one grouped query per group of rows
    QHash<QString, int> porChave; // "R:id", "I:id", "C:id", "D:id" -> row
    for (int i = 0; i < r.linhas.size(); ++i) {
        const Linha &l = r.linhas[i];
        if (l.conta != QLatin1String("A") && l.conta != QLatin1String("C")) continue;
        if (l.idCentroCusto.isValid()) porChave.insert(QStringLiteral("C:") + l.idCentroCusto.toString(), i);
        else if (l.grupo == QLatin1String("R")) porChave.insert(QStringLiteral("R:") + l.idPlanoConta.toString(), i);
        else if (l.grupo == QLatin1String("I")) porChave.insert(QStringLiteral("I:") + l.idPlanoConta.toString(), i);
        else if (l.grupo == QLatin1String("D")) porChave.insert(QStringLiteral("D:") + l.idPlanoConta.toString(), i);
    }
    const auto somarEm = [&](const QString &grupo, bool soma) {
        return [&, grupo, soma](const QVariant &chave, const QDate &dia, Currency valor) {
            if (chave.isNull()) return;
            const int c = dias.Coluna(dia);
            const auto it = porChave.constFind(grupo + chave.toString());
            if (c < 0 || it == porChave.constEnd()) return;
            r.linhas[*it].valores[size_t(c)] += soma ? valor : -valor;
        };
    };

    if (n > 0) {
        // what was received and what is still to receive, per current account or per centre
        const QString chave = porConta ? QStringLiteral("ID_CONTA_CREDITO") : QStringLiteral("ID_CENTROCUSTO");
        const auto recebidos = [&](const QString &data, const QString &condicoes) {
            SqlRelatorio sql(QStringLiteral("SELECT %1, CAST(%2 AS DATE), SUM(VL_DOCUMENTO) FROM ORV_RECEBIMENTOS WHERE %2 >= ")
                                 .arg(chave, data));
            sql.Igual(QString(), dias.Antes()).Igual(QStringLiteral(" AND %1 < ").arg(data), dias.Depois()).Texto(condicoes);
            if (umaConta) sql.Igual(QStringLiteral(" AND ID_CONTA_CREDITO = "), f.contaCorrente);
            sql.Texto(QStringLiteral(" GROUP BY %1, CAST(%2 AS DATE)").arg(chave, data));
            return Somar(conexao, sql, somarEm(porConta ? QStringLiteral("R:") : QStringLiteral("C:"), true));
        };
        r.ok &= recebidos(QStringLiteral("DT_RECEBIMENTO"), QString());
        r.ok &= recebidos(QStringLiteral("DT_VENCIMENTO"),
                          QStringLiteral(" AND DT_RECEBIMENTO IS NULL AND TP_SITUACAO <> 'S' AND TP_SITUACAO <> 'X'"
                                         " AND TP_RECEBIMENTO = 'R'"));

        // investments: what leaves the investment account comes back to the cash
        if (porConta) {
            const auto transferencias = [&](const QString &lado, bool soma) {
                SqlRelatorio sql(QStringLiteral("SELECT %1, CAST(DT_TRANSFERENCIA AS DATE), SUM(VL_TRANSFERENCIA) "
                                                "FROM ORV_TRANSFERENCIAS WHERE DT_TRANSFERENCIA >= ").arg(lado));
                sql.Igual(QString(), dias.Antes()).Igual(QStringLiteral(" AND DT_TRANSFERENCIA < "), dias.Depois());
                sql.Texto(QStringLiteral(" GROUP BY %1, CAST(DT_TRANSFERENCIA AS DATE)").arg(lado));
                return Somar(conexao, sql, somarEm(QStringLiteral("I:"), soma));
            };
            r.ok &= transferencias(QStringLiteral("ID_CONTA_DEBITO"), true);
            r.ok &= transferencias(QStringLiteral("ID_CONTA_CREDITO"), false);
        }

        // what was paid and what is still to pay, per expense account; a
        // payable whose cost is split counts by its split lines' accounts
        const auto pagos = [&](const QString &data, const QString &condicoes, bool rateados) {
            SqlRelatorio sql(rateados ? QStringLiteral("SELECT C.ID_CONTA_DESPESA, CAST(P.%1 AS DATE), SUM(C.VL_PAGAMENTO) "
                                                       "FROM ORV_PAGAMENTOS P JOIN ORV_PAGAMENTOS_CUSTOS C "
                                                       "ON C.ID_PAGAMENTO = P.ID_PAGAMENTO WHERE P.%1 >= ")
                                                .arg(data)
                                      : QStringLiteral("SELECT P.ID_CONTA_DESPESA, CAST(P.%1 AS DATE), SUM(P.VL_DOCUMENTO) "
                                                       "FROM ORV_PAGAMENTOS P WHERE NOT EXISTS (SELECT 1 FROM "
                                                       "ORV_PAGAMENTOS_CUSTOS C WHERE C.ID_PAGAMENTO = P.ID_PAGAMENTO) AND P.%1 >= ")
                                                .arg(data));
            sql.Igual(QString(), dias.Antes()).Igual(QStringLiteral(" AND P.%1 < ").arg(data), dias.Depois()).Texto(condicoes);
            if (umaConta) sql.Igual(QStringLiteral(" AND P.ID_CONTA_DEBITO = "), f.contaCorrente);
            sql.Texto(QStringLiteral(" GROUP BY 1, 2"));
            return Somar(conexao, sql, somarEm(QStringLiteral("D:"), true));
        };
        for (const bool rateados : {false, true}) {
            r.ok &= pagos(QStringLiteral("DT_PAGAMENTO"), QString(), rateados);
            r.ok &= pagos(QStringLiteral("DT_VENCIMENTO"),
                          QStringLiteral(" AND P.DT_PAGAMENTO IS NULL AND P.TP_SITUACAO <> 'S' AND P.TP_SITUACAO <> 'X'"
                                         " AND P.TP_PAGAMENTO = 'R'"),
                          rateados);
        }
    }

    // ---- synthetic rows, by whole segments of the classification
    for (int i = 0; i < r.linhas.size(); ++i) {
        Linha &s = r.linhas[i];
        if (s.conta != QLatin1String("S") || s.classificacao.isEmpty()) continue;
        std::array<Currency, 31> soma{};
        for (int j = i + 1; j < r.linhas.size() && MesmoRamo(r.linhas[j].classificacao, s.classificacao); ++j) {
            const Linha &a = r.linhas[j];
            if (a.conta != QLatin1String("A") && a.conta != QLatin1String("C")) continue;
            for (int c = 0; c < n; ++c) soma[size_t(c)] += a.valores[size_t(c)];
        }
        s.valores = soma;
    }

    // ---- totals, averages and shares
    const auto totalDe = [&](const QString &classificacao) {
        Currency t;
        if (classificacao.isEmpty()) return t;
        for (const Linha &l : r.linhas)
            if (l.classificacao == classificacao) {
                for (int c = 0; c < n; ++c) t += l.valores[size_t(c)];
                break;
            }
        return t;
    };
    const Currency totalReceitas = totalDe(raizReceitas);
    const Currency totalDespesas = totalDe(raizDespesas);
    for (Linha &l : r.linhas) {
        l.total = Currency();
        for (int c = 0; c < n; ++c) l.total += l.valores[size_t(c)];
        l.medio = n > 0 ? l.total / n : Currency();
        if (l.grupo == QLatin1String("R") && totalReceitas > Currency())
            l.distribuicao = l.total.toDouble() / totalReceitas.toDouble() * 100;
        else if (l.grupo == QLatin1String("D") && totalDespesas > Currency())
            l.distribuicao = l.total.toDouble() / totalDespesas.toDouble() * 100;
    }

    // ---- balances, each column opening with the previous one's final balance
    Currency saldo = r.saldoInicial;
    for (int c = 0; c < n; ++c) {
        r.linhas.first().valores[size_t(c)] = saldo;
        for (int i = 1; i + 1 < r.linhas.size(); ++i) {
            const Linha &l = r.linhas[i];
            if (l.calculo == QLatin1String("-")) saldo -= l.valores[size_t(c)];
            else if (l.calculo == QLatin1String("+")) saldo += l.valores[size_t(c)];
        }
        r.linhas.last().valores[size_t(c)] = saldo;
    }

    // ---- rows left out
    for (int i = int(r.linhas.size()) - 1; i >= 0; --i) {
        const Linha &l = r.linhas[i];
        if (l.idCentroCusto.isValid() && l.total == Currency()) r.linhas.removeAt(i);
        else if (!f.analitico && l.grupo == QLatin1String("D") && l.conta == QLatin1String("A")) r.linhas.removeAt(i);
    }
    return r;
}

QStringList CamposPipeline()
{
    QStringList campos{QStringLiteral("ID_PLANOCONTA"), QStringLiteral("ID_CENTROCUSTO"), QStringLiteral("TP_GRUPO"),
                       QStringLiteral("TP_CONTA"),      QStringLiteral("TP_CALCULO"),     QStringLiteral("CD_CLASSIFICACAO"),
                       QStringLiteral("TX_TITULO")};
    for (int c = 1; c <= 31; ++c) campos << QStringLiteral("VL_%1").arg(c, 2, 10, QLatin1Char('0'));
    campos << QStringLiteral("VL_TOTAL") << QStringLiteral("VL_MEDIO") << QStringLiteral("PR_DISTRIBUICAO");
    return campos;
}

void PreencherPipeline(const Resultado &resultado, TablePipeline &pipeline)
{
    pipeline.clear();
    const int n = int(resultado.colunas.size());
    for (const Linha &l : resultado.linhas) {
        QVariantList v{l.idPlanoConta, l.idCentroCusto, l.grupo, l.conta, l.calculo, l.classificacao, l.titulo};
        // a balance row shows its balances; columns past the last stay empty
        for (int c = 0; c < 31; ++c) v << (c < n ? QVariant(l.valores[size_t(c)].toDouble()) : QVariant());
        v << l.total.toDouble() << l.medio.toDouble() << l.distribuicao;
        pipeline.addRow(v);
    }
}

Report Layout(Formato formato)
{
    switch (formato) {
    case Formato::Mensal:
        return LayoutPlanilha(QStringLiteral("Fluxo de Caixa Mensal"), QStringLiteral("Relatório de Fluxo de Caixa Mensal"),
                              QStringLiteral("Fluxo"), 12, QStringLiteral("Título da Conta"), QStringLiteral("Média Mensal"),
                              QStringLiteral("Total Período"), QStringLiteral("Distr. (%)"));
    case Formato::Semanal:
        return LayoutPlanilha(QStringLiteral("Fluxo de Caixa Semanal"), QStringLiteral("Relatório de Fluxo de Caixa Semanal"),
                              QStringLiteral("Fluxo"), 5, QStringLiteral("Título da Conta"), QStringLiteral("Média Mensal"),
                              QStringLiteral("Total Período"), QStringLiteral("Distr. (%)"));
    case Formato::Diario15:
        return LayoutPlanilha(QStringLiteral("Fluxo de Caixa Diário (15 dias)"),
                              QStringLiteral("Relatório de Fluxo de Caixa Diário (15 dias)"), QStringLiteral("Fluxo"), 15,
                              QStringLiteral("Título da Conta"), QStringLiteral("Média Mensal"), QStringLiteral("Total Período"),
                              QStringLiteral("Distr. (%)"));
    case Formato::Diario31:
        return LayoutPlanilha(QStringLiteral("Fluxo de Caixa Diário  (31 dias)"),
                              QStringLiteral("Relatório de Fluxo de Caixa Diário (31 dias)"), QStringLiteral("Fluxo"), 31,
                              QStringLiteral("Título da Conta"), QStringLiteral("Média Mensal"), QStringLiteral("Total Período"),
                              QStringLiteral("Distr. (%)"));
    }
    return Report();
}

} // namespace FluxoCaixa

// ---- layouts of the column reports -------------------------------------------------------

Report LayoutPlanilha(const QString &nome, const QString &titulo, const QString &pipeline, int colunas,
                      const QString &rotuloConta, const QString &rotuloMedia, const QString &rotuloTotal,
                      const QString &rotuloDistribuicao)
{
    Report r(nome);
    r.paper = Paper::a4(Orientation::Landscape);
    r.main.pipeline = pipeline;
    const double w = LarguraUtil(r);
    const double conta = 55;
    const double largura = (w - conta) / (colunas + 3);
    const double fonte = colunas > 15 ? 5 : colunas > 12 ? 6 : 7;
    const QString valor = QStringLiteral("#,0.00;-#,0.00");

    Band &cabecalho = CabecalhoPadrao(r, RotuloSistema::Brivasol);
    for (Item &it : cabecalho.items)
        if (it.name == QLatin1String("lblTitulo")) it.text = titulo;
    const double y = AlturaCabecalhoPadrao;
    // the closing headings are wider than a value column: they wrap onto a
    // second line of the heading row instead of running into each other
    FontSpec negrito;
    negrito.size = fonte;
    negrito.bold = true;
    const double altura = 2 * ReportEngine::lineHeight(negrito) + 1;
    const double base = y + altura - 5;
    cabecalho.addLabel(rotuloConta, {0, base, conta, 5}).setBold().setFontSize(fonte + 1);
    for (int c = 1; c <= colunas; ++c)
        cabecalho.addField(QStringLiteral("TX_COLUNA_%1").arg(c, 2, 10, QLatin1Char('0')),
                           {conta + (c - 1) * largura, base, largura, 5}, QStringLiteral("Configuracao"))
            .setBold().setFontSize(fonte).setAlign(Align::Right);
    const QString finais[] = {rotuloMedia, rotuloTotal, rotuloDistribuicao};
    for (int k = 0; k < 3; ++k)
        cabecalho.addLabel(finais[k], {conta + (colunas + k) * largura + 0.5, y, largura - 0.5, altura})
            .setBold().setFontSize(fonte).setAlign(Align::Right).setWordWrap();
    cabecalho.addLine({0, y + altura + 0.5, w, 0});
    cabecalho.height = y + altura + 1.5;

    Band &detalhe = r.main.addBand(BandType::Detail, 4);
    detalhe.addField(QStringLiteral("TX_TITULO"), {0, 0, conta, 4}).setFontSize(fonte + 1);
    for (int c = 1; c <= colunas; ++c)
        detalhe.addField(QStringLiteral("VL_%1").arg(c, 2, 10, QLatin1Char('0')), {conta + (c - 1) * largura, 0, largura, 4})
            .setFormat(valor).setAlign(Align::Right).setFontSize(fonte);
    detalhe.addField(QStringLiteral("VL_MEDIO"), {conta + colunas * largura, 0, largura, 4}).setFormat(valor).setAlign(Align::Right).setFontSize(fonte);
    detalhe.addField(QStringLiteral("VL_TOTAL"), {conta + (colunas + 1) * largura, 0, largura, 4}).setFormat(valor).setAlign(Align::Right).setFontSize(fonte);
    detalhe.addField(QStringLiteral("PR_DISTRIBUICAO"), {conta + (colunas + 2) * largura, 0, largura, 4})
        .setFormat(QStringLiteral("0.00 %")).setAlign(Align::Right).setFontSize(fonte);

    RodapePadrao(r);
    return r;
}

// ---- the window ----------------------------------------------------------------------------

TrelFluxoCaixa::TrelFluxoCaixa(QWidget *owner, Connection *conexao)
    : TmstMaster(QStringLiteral("relFluxoCaixa"), owner),
      m_conexao(conexao ? *conexao : dtmSistema->IBODatabase()),
      m_tblContas(std::make_unique<DataSet>(&m_conexao)),
      m_pplConfiguracao(std::make_unique<CallbackPipeline>(
          QStringLiteral("Configuracao"), [this](const QString &campo) { return pplConfiguracaoGetFieldValue(campo); })),
      m_pplFluxo(std::make_unique<TablePipeline>(QStringLiteral("Fluxo"), FluxoCaixa::CamposPipeline()))
{
    setWindowTitle(QStringLiteral("Relatório de Fluxo de Caixa"));
    auto *corpo = new QVBoxLayout(pnlCorpo);

    GrupoPeriodo(pnlCorpo, corpo, edtDataInicial, edtDataFinal);

    GrupoTodos(pnlCorpo, corpo, QStringLiteral(" Conta Corrente "), QStringLiteral("Todas"), chkContaCorrente, cmbContaCorrente);
    m_tblContas->setSql(QStringLiteral("SELECT ID_CONTABANCARIA, ID_PLANOCONTA, TX_DESCRICAO FROM ORV_CONTASBANCARIAS "
                                       "ORDER BY TX_DESCRICAO"));
    m_filtroConta = new FiltroTodos(chkContaCorrente, cmbContaCorrente, m_tblContas.get(), QStringLiteral("ID_PLANOCONTA"),
                                    QStringLiteral("TX_DESCRICAO"), QStringLiteral("Conta Corrente: "), this);

    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Formato "), {&rdbMensal, &rdbSemanal, &rdbDiario15, &rdbDiario31},
          {QStringLiteral("Mensal"), QStringLiteral("Semanal"), QStringLiteral("Diário (15 dias)"), QStringLiteral("Diário (31 dias)")});
    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Demonstrativo "), {&rdbSintetico, &rdbAnalitico}, {QStringLiteral("Sintético"), QStringLiteral("Analítico")});
    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Recebimentos "), {&rdbContaCorrente, &rdbCentrosCusto},
          {QStringLiteral("por Conta Corrente"), QStringLiteral("por Centros de Custo")});

    btnVisualizar = BotaoVisualizar(pnlCorpo, corpo);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });

    const QDate hoje = Relogio::Hoje();
    edtDataInicial->setData(hoje);
    edtDataFinal->setData(hoje.addDays(31));
}

TrelFluxoCaixa::~TrelFluxoCaixa() = default;

FluxoCaixa::Filtros TrelFluxoCaixa::FiltrosEscolhidos() const
{
    FluxoCaixa::Filtros f;
    f.inicio = edtDataInicial->Data();
    f.fim = edtDataFinal->Data();
    f.formato = rdbSemanal->isChecked()    ? FluxoCaixa::Formato::Semanal
                : rdbDiario15->isChecked() ? FluxoCaixa::Formato::Diario15
                : rdbDiario31->isChecked() ? FluxoCaixa::Formato::Diario31
                                           : FluxoCaixa::Formato::Mensal;
    f.analitico = rdbAnalitico->isChecked();
    f.recebimentos = rdbCentrosCusto->isChecked() ? FluxoCaixa::Recebimentos::PorCentrosCusto
                                                  : FluxoCaixa::Recebimentos::PorContaCorrente;
    f.contaCorrente = m_filtroConta->Chave();
    return f;
}

QVariant TrelFluxoCaixa::pplConfiguracaoGetFieldValue(const QString &campo) const
{
    return CampoCabecalhoColunas(campo, Titulo, Periodo, Colunas);
}

void TrelFluxoCaixa::btnVisualizarClick()
{
    const FluxoCaixa::Filtros f = FiltrosEscolhidos();
    if (!f.inicio.isValid() || !f.fim.isValid()) {
        Dialogs::information(QStringLiteral("Informe o período."));
        return;
    }
    {
        BusyCursor ampulheta;
        UltimoResultado = FluxoCaixa::Calcular(m_conexao, f);
    }
    if (!UltimoResultado.ok) {
        if (!UltimoResultado.mensagem.isEmpty()) Dialogs::warning(UltimoResultado.mensagem);
        return;
    }
    Colunas.clear();
    for (const ColunaPeriodo &c : UltimoResultado.colunas) Colunas << c.titulo;
    // No cost centre is chosen here: the heading says so, and names the
    // current account when one narrows the report.
    Titulo = TextoTitulo({QStringLiteral("Centro de Custo: Todos"), m_filtroConta->Rotulo()});
    Periodo = QStringLiteral("Período: ") + edtDataInicial->Texto() + QStringLiteral(" a ") + edtDataFinal->Texto();
    FluxoCaixa::PreencherPipeline(UltimoResultado, *m_pplFluxo);
    Report layout = FluxoCaixa::Layout(f.formato);
    Exibir(layout, {m_pplFluxo.get(), m_pplConfiguracao.get()});
}

void TrelFluxoCaixa::Exibir(Report &layout, const QList<DataPipeline *> &pipelines)
{
    VisualizarRelatorio(layout, pipelines, this);
}
