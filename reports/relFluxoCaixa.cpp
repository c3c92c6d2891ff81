#include "relFluxoCaixa.h"
#include "Direitos.h"
#include "relPadrao.h"
#include "Relogio.h"
#include "SaldoConta.h"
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
#include <algorithm>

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

QString TextoPeriodoColunas(const QList<ColunaPeriodo> &colunas, const QDate &inicio, const QDate &fim)
{
    const QDate ate = colunas.isEmpty() ? fim : colunas.constLast().fim;
    if (!ate.isValid() || !fim.isValid() || ate >= fim) return TextoPeriodo(inicio, fim);
    const auto data = [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    const QString fora = ate.addDays(1) == fim
                             ? QStringLiteral("dia ") + data(fim) + QStringLiteral(" não mostrado")
                             : QStringLiteral("dias de ") + data(ate.addDays(1)) + QStringLiteral(" a ") + data(fim)
                                   + QStringLiteral(" não mostrados");
    return TextoPeriodo(inicio, ate) + QStringLiteral(" (") + fora + u')';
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

// A current account of the chart as the cash flow sees it: "C" a cash account
// or a bank current account, "I" an investment account, null when no
// account stands behind the chart row (`p` is the chart row's alias).
QString TipoContaFluxo(const QString &p)
{
    return QStringLiteral("COALESCE((SELECT FIRST 1 IIF(X.TP_CONTA = 'I', 'I', 'C') FROM ORV_CONTASBANCARIAS X "
                          "WHERE X.ID_PLANOCONTA = %1.ID_PLANOCONTA ORDER BY X.ID_CONTABANCARIA), "
                          "IIF(EXISTS (SELECT 1 FROM ORV_CONTASCAIXA X WHERE X.ID_PLANOCONTA = %1.ID_PLANOCONTA), 'C', NULL))")
        .arg(p);
}

// The day a settled receipt (alias R) moved its account, as the day sheets
// count it: the receipt date in a cash account (`caixas`, the chart rows of
// the cash accounts), the credit date in a bank.
void DiaRecebimento(SqlRelatorio &sql, const QVariantList &caixas);
// The day a settled payment (alias P) moved its account, as the day sheets
// count it: the payment date in a cash account, the day our cheque was issued
// (the payment date it gave) when one paid it, the debit date in a bank.
void DiaPagamento(SqlRelatorio &sql, const QVariantList &caixas);

// " AND coluna IN (the keys)", the keys bound; none selects nothing.
void EmLista(SqlRelatorio &sql, const QString &coluna, const QVariantList &chaves)
{
    if (chaves.isEmpty()) {
        sql.Texto(QStringLiteral(" AND 1=2"));
        return;
    }
    for (int i = 0; i < chaves.size(); ++i)
        sql.Igual(i ? QStringLiteral(", ") : QStringLiteral(" AND %1 IN (").arg(coluna), chaves[i]);
    sql.Texto(QStringLiteral(")"));
}

void EmLista(SqlRelatorio &sql, const QString &coluna, const QVariantList &chaves);

// The same, or no account at all when `semConta` (a report over every account
// counts the open titles that name none).
void EmListaOuSemConta(SqlRelatorio &sql, const QString &coluna, const QVariantList &chaves, bool semConta)
{
    if (!semConta) {
        EmLista(sql, coluna, chaves);
        return;
    }
    sql.Texto(QStringLiteral(" AND (%1 IS NULL").arg(coluna));
    for (int i = 0; i < chaves.size(); ++i)
        sql.Igual(i ? QStringLiteral(", ") : QStringLiteral(" OR %1 IN (").arg(coluna), chaves[i]);
    sql.Texto(chaves.isEmpty() ? QStringLiteral(")") : QStringLiteral("))"));
}

void DiaRecebimento(SqlRelatorio &sql, const QVariantList &caixas)
{
    if (caixas.isEmpty()) {
        sql.Texto(QStringLiteral("R.DT_CREDITO"));
        return;
    }
    sql.Texto(QStringLiteral("IIF(1=1"));
    EmLista(sql, QStringLiteral("R.ID_CONTA_CREDITO"), caixas);
    sql.Texto(QStringLiteral(", R.DT_RECEBIMENTO, R.DT_CREDITO)"));
}

void DiaPagamento(SqlRelatorio &sql, const QVariantList &caixas)
{
    sql.Texto(QStringLiteral("IIF(P.ID_CHEQUE IS NOT NULL"));
    if (!caixas.isEmpty()) {
        sql.Texto(QStringLiteral(" OR (1=1"));
        EmLista(sql, QStringLiteral("P.ID_CONTA_DEBITO"), caixas);
        sql.Texto(QStringLiteral(")"));
    }
    sql.Texto(QStringLiteral(", P.DT_PAGAMENTO, P.DT_DEBITO)"));
}

struct Conta {
    QVariant id;
    bool caixa = false; // a cash account (else a bank account)
    QString classificacao, titulo, tipo;
};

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

namespace {

// The computation; with `consultas` it gives the statements it would run
// (the accounts and the grouped statements) instead of running the grouped ones.
// `aFrente`: the days from today to the day before a later period, in one
// column, whose closing balance opens that period.
Resultado Calcular(Connection &conexao, const Filtros &f, QList<SqlRelatorio> *consultas, bool aFrente = false)
{
    Resultado r;
    const QDate hoje = Relogio::Hoje();
    const FormatoColunas formato = aFrente                         ? FormatoColunas::Total
                                   : f.formato == Formato::Mensal  ? FormatoColunas::Mensal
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

    // The current accounts whose money the report follows (cash accounts and
    // bank current accounts, "C") and the investment accounts ("I").  A
    // chosen account narrows them to itself.
    QList<Conta> contas;
    {
        SqlRelatorio sql(QStringLiteral(
            "SELECT A.ID_PLANOCONTA, A.CD_CLASSIFICACAO, A.TX_TITULO, A.TP_FLUXO, A.ID_BANCO, A.ID_CAIXA "
            "FROM (SELECT P.ID_PLANOCONTA, P.CD_CLASSIFICACAO, P.TX_TITULO, %1 AS TP_FLUXO, "
            " (SELECT FIRST 1 X.ID_CONTABANCARIA FROM ORV_CONTASBANCARIAS X WHERE X.ID_PLANOCONTA = P.ID_PLANOCONTA "
            "  ORDER BY X.ID_CONTABANCARIA) AS ID_BANCO, "
            " (SELECT FIRST 1 X.ID_CONTACAIXA FROM ORV_CONTASCAIXA X WHERE X.ID_PLANOCONTA = P.ID_PLANOCONTA "
            "  ORDER BY X.ID_CONTACAIXA) AS ID_CAIXA "
            " FROM ORV_PLANOCONTAS P WHERE P.TP_CONTACORRENTE = 'S' AND P.TP_SITUACAO = 'A'")
                             .arg(TipoContaFluxo(QStringLiteral("P"))));
        if (umaConta) sql.Igual(QStringLiteral(" AND P.ID_PLANOCONTA = "), f.contaCorrente);
        sql.Texto(QStringLiteral(") A ORDER BY A.CD_CLASSIFICACAO, A.TX_TITULO"));
        if (consultas) *consultas << sql;
        DataSet q(&conexao);
        sql.Aplicar(q);
        if (!q.open()) r.ok = false;
        else
            for (q.first(); !q.eof(); q.next()) {
                // a chart row marked current with no account behind it is left out
                if (q[QStringLiteral("TP_FLUXO")].isNull()) continue;
                const QString tipo = q[QStringLiteral("TP_FLUXO")].asString().trimmed();
                Conta c;
                c.id = q[QStringLiteral("ID_PLANOCONTA")].value();
                c.caixa = q[QStringLiteral("ID_BANCO")].isNull() && !q[QStringLiteral("ID_CAIXA")].isNull();
                c.classificacao = q[QStringLiteral("CD_CLASSIFICACAO")].asString().trimmed();
                c.titulo = q[QStringLiteral("TX_TITULO")].asString();
                // the chosen account is the report's own money, whatever its kind
                c.tipo = umaConta ? QStringLiteral("C") : tipo;
                contas << c;
            }
    }
    QHash<QString, const Conta *> correntes, aplicacoes; // by chart row
    QVariantList idsCorrentes, caixas;
    for (const Conta &c : contas) {
        if (c.caixa) caixas << c.id;
        if (c.tipo == QLatin1String("C")) {
            correntes.insert(c.id.toString(), &c);
            idsCorrentes << c.id;
        } else {
            aplicacoes.insert(c.id.toString(), &c);
        }
    }
    // By current account a period from today or earlier opens with what the
    // accounts held at the start of its first day; one that starts later
    // opens with what they hold today carried to its first day as its own
    // columns count (one column from today to the day before); by cost
    // centre it opens from 0.
    if (porConta && n > 0 && !consultas) {
        if (f.inicio > hoje && !aFrente) {
            Filtros antes = f;
            antes.inicio = hoje;
            antes.fim = f.inicio.addDays(-1);
            const Resultado ate = Calcular(conexao, antes, nullptr, true);
            if (!ate.ok) {
                r.ok = false;
                r.mensagem = ate.mensagem;
                return r;
            }
            r.saldoInicial = ate.linhas.last().valores[0];
        } else {
            QList<qint64> ids;
            for (const Conta &c : contas)
                if (c.tipo == QLatin1String("C")) ids << c.id.toLongLong();
            if (!ids.isEmpty()) {
                bool lido = true;
                const QHash<qint64, SaldoConta::Saldo> saldos = SaldoConta::NoInicioDoDia(conexao, r.colunas.first().inicio, ids, &lido);
                if (!lido) r.ok = false;
                for (const SaldoConta::Saldo &s : saldos) r.saldoInicial += s.disponivel;
            }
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
        // open receivables that name no account yet (the remainder of a part
        // payment, a title reopened from a day): over every account they are
        // money to come (shown only when there is some)
        if (!umaConta) {
            Linha semConta;
            semConta.idPlanoConta = QString();
            semConta.titulo = QStringLiteral(" Recebimentos sem Conta Corrente");
            semConta.classificacao = QStringLiteral("CC");
            semConta.conta = QStringLiteral("C");
            semConta.grupo = QStringLiteral("R");
            r.linhas << semConta;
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
        // money moved between the report's accounts and other current accounts
        Linha transferencias;
        transferencias.titulo = QStringLiteral("   TRANSFERÊNCIAS RECEBIDAS (+) E ENVIADAS (-)");
        transferencias.classificacao = QStringLiteral("CT");
        transferencias.calculo = QStringLiteral("+");
        transferencias.conta = QStringLiteral("C");
        transferencias.grupo = QStringLiteral("T");
        r.linhas << transferencias;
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
        // what came in with no cost centre (shown only when there is some)
        Linha semCentro;
        semCentro.idCentroCusto = QString();
        semCentro.titulo = QStringLiteral(" Recebimentos sem Centro de Custo");
        semCentro.conta = QStringLiteral("A");
        r.linhas << semCentro;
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
    // the overdue open titles, when a column is today or later
    int colunaVencidos = -1, vencidosReceber = -1, vencidosPagar = -1;
    if (!aFrente)
        for (int c = 0; c < n; ++c)
            if (r.colunas[c].fim >= hoje) {
                colunaVencidos = c;
                break;
            }
    if (colunaVencidos >= 0) {
        r.nota = QStringLiteral("Títulos vencidos em aberto: linhas VENCIDOS A RECEBER e VENCIDOS A PAGAR, na coluna %1, "
                                "fora dos saldos.")
                     .arg(r.colunas[colunaVencidos].titulo);
        for (const QString &titulo : {QStringLiteral(" VENCIDOS A RECEBER"), QStringLiteral(" VENCIDOS A PAGAR")}) {
            Linha l;
            l.titulo = titulo;
            l.grupo = QStringLiteral("V");
            r.linhas << l;
        }
        vencidosReceber = int(r.linhas.size()) - 2;
        vencidosPagar = int(r.linhas.size()) - 1;
    }
    Linha saldoFinal;
    saldoFinal.titulo = QStringLiteral(" SALDO FINAL");
    saldoFinal.grupo = QStringLiteral("S");
    r.linhas << saldoFinal;

    // ---- cells: one grouped statement per kind of movement
    QHash<QString, int> porChave; // "R:id", "I:id", "C:id", "D:id", "T:" -> row
    for (int i = 0; i < r.linhas.size(); ++i) {
        const Linha &l = r.linhas[i];
        if (l.conta != QLatin1String("A") && l.conta != QLatin1String("C")) continue;
        if (l.idCentroCusto.isValid()) porChave.insert(QStringLiteral("C:") + l.idCentroCusto.toString(), i);
        else if (l.grupo == QLatin1String("T")) porChave.insert(QStringLiteral("T:"), i);
        else porChave.insert(l.grupo + QLatin1Char(':') + l.idPlanoConta.toString(), i);
    }
    // Adds to the cell of the row of `chave` on the column of `dia`; false
    // when the day is outside the columns.
    const auto somarEm = [&](const QString &chave, const QDate &dia, Currency valor) {
        const int c = dias.Coluna(dia);
        if (c < 0) return false;
        const auto it = porChave.constFind(chave);
        if (it != porChave.constEnd()) r.linhas[*it].valores[size_t(c)] += valor;
        return true;
    };
    const auto corrente = [&](const QVariant &id) { return !id.isNull() && correntes.contains(id.toString()); };

    struct Consulta {
        SqlRelatorio sql;
        std::function<void(DataSet &)> linha;
    };
    QList<Consulta> grupos;
    const auto intervalo = [&](SqlRelatorio &sql, const QString &coluna, const QDateTime &de, const QDateTime &ate) {
        sql.Igual(QStringLiteral("(%1 >= ").arg(coluna), de).Igual(QStringLiteral(" AND %1 < ").arg(coluna), ate, QStringLiteral(")"));
    };
    // Open titles count from today on: one due before today did not move the
    // accounts and will not on its day.  Those overdue go, at their document
    // value, into rows of their own in the first column that is today or
    // later, outside the balance, and only when they would have found a row.
    const QDateTime abertosDe = qMax(dias.Antes(), QDateTime(hoje, QTime(0, 0)));
    const auto abertos = [&](SqlRelatorio &sql, const QString &coluna) {
        if (colunaVencidos < 0) intervalo(sql, coluna, abertosDe, dias.Depois());
        else sql.Igual(QStringLiteral("%1 < ").arg(coluna), dias.Depois());
    };
    const auto aberto = [&](const QString &chave, const QDate &dia, Currency valor, int vencidos) {
        if (dia >= hoje) somarEm(chave, dia, valor);
        else if (vencidos >= 0 && porChave.contains(chave)) r.linhas[vencidos].valores[size_t(colunaVencidos)] += valor;
    };

    if (n > 0) {
        // receipts: settled ones at the amount received, on the day they moved
        // their account, only when they moved one of the report's accounts
        // (by cost centre as by account)
        {
            SqlRelatorio sql(QStringLiteral("SELECT K, D, SUM(V) FROM (SELECT R.%1 AS K, CAST(")
                                 .arg(porConta ? QStringLiteral("ID_CONTA_CREDITO") : QStringLiteral("ID_CENTROCUSTO")));
            DiaRecebimento(sql, caixas);
            sql.Texto(QStringLiteral(" AS DATE) AS D, R.VL_RECEBIMENTO AS V FROM ORV_RECEBIMENTOS R "
                                     "WHERE R.DT_RECEBIMENTO IS NOT NULL AND ("));
            intervalo(sql, QStringLiteral("R.DT_RECEBIMENTO"), dias.Antes(), dias.Depois());
            sql.Texto(QStringLiteral(" OR "));
            intervalo(sql, QStringLiteral("R.DT_CREDITO"), dias.Antes(), dias.Depois());
            sql.Texto(QStringLiteral(")"));
            EmLista(sql, QStringLiteral("R.ID_CONTA_CREDITO"), idsCorrentes);
            sql.Texto(QStringLiteral(") X GROUP BY 1, 2"));
            const QString grupo = porConta ? QStringLiteral("R:") : QStringLiteral("C:");
            grupos << Consulta{sql, [&, grupo](DataSet &q) {
                                   if (porConta && q.field(0).isNull()) return;
                                   somarEm(grupo + q.field(0).asString(), q.field(1).asDate(), q.field(2).asCurrency());
                               }};
        }
        // open receivables at their document value, on their due date (those
        // overdue in their own row): those bound for one of the report's
        // accounts, and over every account those that name none
        {
            const QString chave = porConta ? QStringLiteral("ID_CONTA_CREDITO") : QStringLiteral("ID_CENTROCUSTO");
            SqlRelatorio sql(QStringLiteral("SELECT R.%1, CAST(R.DT_VENCIMENTO AS DATE), SUM(R.VL_DOCUMENTO) FROM ORV_RECEBIMENTOS R "
                                            "WHERE ").arg(chave));
            abertos(sql, QStringLiteral("R.DT_VENCIMENTO"));
            sql.Texto(QStringLiteral(" AND R.DT_RECEBIMENTO IS NULL AND R.TP_SITUACAO <> 'S' AND R.TP_SITUACAO <> 'X'"
                                     " AND R.TP_RECEBIMENTO = 'R'"));
            EmListaOuSemConta(sql, QStringLiteral("R.ID_CONTA_CREDITO"), idsCorrentes, !umaConta);
            sql.Texto(QStringLiteral(" GROUP BY 1, 2"));
            const QString grupo = porConta ? QStringLiteral("R:") : QStringLiteral("C:");
            grupos << Consulta{sql, [&, grupo](DataSet &q) {
                                   aberto(grupo + q.field(0).asString(), q.field(1).asDate(), q.field(2).asCurrency(), vencidosReceber);
                               }};
        }

        // payments per expense account (a split payable by its lines' accounts,
        // each line with its share): settled ones at the amount paid, on the
        // day they moved the account, only when they moved one of the
        // report's accounts; open ones at the document value on the due date
        for (const bool rateados : {false, true}) {
            const QString despesa = rateados ? QStringLiteral("C.ID_CONTA_DESPESA") : QStringLiteral("P.ID_CONTA_DESPESA");
            // the split lines only of the payables the statement can count
            // (`titulos`, a condition on P with %1 and %2 for the bounds of
            // its period, or %1 alone for its end when it has no start),
            // never the whole split table
            const auto de = [rateados](SqlRelatorio &sql, const QString &titulos, const QDateTime &inicio,
                                       const QDateTime &fim) {
                if (!rateados)
                    return QStringLiteral(" FROM ORV_PAGAMENTOS P WHERE NOT EXISTS (SELECT 1 FROM ORV_PAGAMENTOS_CUSTOS C "
                                          "WHERE C.ID_PAGAMENTO = P.ID_PAGAMENTO) AND ");
                // no start: the condition bounds only the end, as %1
                const QString limites = inicio.isValid() ? titulos.arg(sql.Parametro(inicio), sql.Parametro(fim))
                                                         : titulos.arg(sql.Parametro(fim));
                return QStringLiteral(" FROM ORV_PAGAMENTOS P JOIN %1 C ON C.ID_PAGAMENTO = P.ID_PAGAMENTO WHERE ")
                    .arg(RateioPagamentos(limites));
            };
            {
                SqlRelatorio sql(QStringLiteral("SELECT K, D, SUM(V) FROM (SELECT %1 AS K, CAST(").arg(despesa));
                DiaPagamento(sql, caixas);
                sql.Texto(QStringLiteral(" AS DATE) AS D, %1 AS V")
                              .arg(rateados ? QStringLiteral("C.VL_PAGAMENTO_RATEIO") : QStringLiteral("P.VL_PAGAMENTO")));
                sql.Texto(de(sql,
                             QStringLiteral("P.DT_PAGAMENTO IS NOT NULL AND (P.DT_PAGAMENTO >= %1 AND P.DT_PAGAMENTO < %2 "
                                            "OR P.DT_DEBITO >= %1 AND P.DT_DEBITO < %2)"),
                             dias.Antes(), dias.Depois())
                          + QStringLiteral("P.DT_PAGAMENTO IS NOT NULL AND ("));
                intervalo(sql, QStringLiteral("P.DT_PAGAMENTO"), dias.Antes(), dias.Depois());
                sql.Texto(QStringLiteral(" OR "));
                intervalo(sql, QStringLiteral("P.DT_DEBITO"), dias.Antes(), dias.Depois());
                sql.Texto(QStringLiteral(")"));
                EmLista(sql, QStringLiteral("P.ID_CONTA_DEBITO"), idsCorrentes);
                sql.Texto(QStringLiteral(") X GROUP BY 1, 2"));
                grupos << Consulta{sql, [&](DataSet &q) {
                                       const Currency v = q.field(2).asCurrency();
                                       const QString chave = q.field(0).isNull() ? QString() : QStringLiteral("D:") + q.field(0).asString();
                                       somarEm(chave, q.field(1).asDate(), v);
                                   }};
            }
            {
                SqlRelatorio sql(QStringLiteral("SELECT %1, CAST(P.DT_VENCIMENTO AS DATE), SUM(%2)")
                                     .arg(despesa, rateados ? QStringLiteral("C.VL_DOCUMENTO_RATEIO") : QStringLiteral("P.VL_DOCUMENTO")));
                // with the overdue column, every open payable due before the
                // period's end counts, however old
                const bool comVencidos = colunaVencidos >= 0;
                sql.Texto(de(sql,
                             comVencidos ? QStringLiteral("P.DT_VENCIMENTO < %1")
                                         : QStringLiteral("P.DT_VENCIMENTO >= %1 AND P.DT_VENCIMENTO < %2"),
                             comVencidos ? QDateTime() : abertosDe, dias.Depois()));
                abertos(sql, QStringLiteral("P.DT_VENCIMENTO"));
                sql.Texto(QStringLiteral(" AND P.DT_PAGAMENTO IS NULL AND P.TP_SITUACAO <> 'S' AND P.TP_SITUACAO <> 'X'"
                                         " AND P.TP_PAGAMENTO = 'R'"));
                if (umaConta) sql.Igual(QStringLiteral(" AND P.ID_CONTA_DEBITO = "), f.contaCorrente);
                sql.Texto(QStringLiteral(" GROUP BY 1, 2"));
                grupos << Consulta{sql, [&](DataSet &q) {
                                       if (!q.field(0).isNull())
                                           aberto(QStringLiteral("D:") + q.field(0).asString(), q.field(1).asDate(),
                                                  q.field(2).asCurrency(), vencidosPagar);
                                   }};
            }
        }

        // transfers: between two of the report's accounts they cancel; with an
        // investment account they are redemptions and applications; with any
        // other current account they are money received or sent
        if (porConta) {
            SqlRelatorio sql(QStringLiteral("SELECT T.ID_CONTA_DEBITO, T.ID_CONTA_CREDITO, CAST(T.DT_TRANSFERENCIA AS DATE), "
                                            "SUM(T.VL_TRANSFERENCIA) FROM ORV_TRANSFERENCIAS T WHERE "));
            intervalo(sql, QStringLiteral("T.DT_TRANSFERENCIA"), dias.Antes(), dias.Depois());
            sql.Texto(QStringLiteral(" GROUP BY 1, 2, 3"));
            grupos << Consulta{sql, [&](DataSet &q) {
                                   const QVariant debito = q.field(0).value(), credito = q.field(1).value();
                                   const QDate dia = q.field(2).asDate();
                                   const Currency v = q.field(3).asCurrency();
                                   const bool sai = corrente(debito), entra = corrente(credito);
                                   if (sai == entra) return;
                                   const QVariant outra = entra ? debito : credito;
                                   const QString chave = !outra.isNull() && aplicacoes.contains(outra.toString())
                                                             ? QStringLiteral("I:") + outra.toString()
                                                             : QStringLiteral("T:");
                                   somarEm(chave, dia, entra ? v : -v);
                               }};
        }

    }

    if (consultas) {
        for (const Consulta &c : grupos) *consultas << c.sql;
        return r;
    }
    for (const Consulta &c : grupos) {
        DataSet q(&conexao);
        c.sql.Aplicar(q);
        if (!q.open()) {
            r.ok = false;
            continue;
        }
        for (q.first(); !q.eof(); q.next()) c.linha(q);
    }
    // the transfers row shows when one account is chosen, or when money
    // crossed to a current account outside the report
    if (porConta && !umaConta) {
        const auto it = porChave.constFind(QStringLiteral("T:"));
        if (it != porChave.constEnd()
            && std::all_of(r.linhas[*it].valores.begin(), r.linhas[*it].valores.end(), [](Currency v) { return v == Currency(); }))
            r.linhas.removeAt(*it);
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
    // By cost centre the receipts are the centres' own: the analytic centres
    // and what came in with none (a synthetic centre sums its descendants).
    if (!porConta) {
        std::array<Currency, 31> soma{};
        for (const Linha &l : r.linhas)
            if (l.idCentroCusto.isValid() && l.conta == QLatin1String("A"))
                for (int c = 0; c < n; ++c) soma[size_t(c)] += l.valores[size_t(c)];
        r.linhas[1].valores = soma;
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

    // ---- rows left out: the overdue rows when nothing is overdue (and their note)
    const auto vencido = [](const Linha &l) { return l.grupo == QLatin1String("V"); };
    if (std::none_of(r.linhas.cbegin(), r.linhas.cend(), [&](const Linha &l) { return vencido(l) && l.total != Currency(); })) {
        r.linhas.removeIf(vencido);
        r.nota.clear();
    }
    for (int i = int(r.linhas.size()) - 1; i >= 0; --i) {
        const Linha &l = r.linhas[i];
        const bool semConta = l.grupo == QLatin1String("R") && l.idPlanoConta.metaType().id() == QMetaType::QString
                              && l.idPlanoConta.toString().isEmpty();
        if ((l.idCentroCusto.isValid() || semConta) && l.total == Currency()) r.linhas.removeAt(i);
        else if (!f.analitico && l.grupo == QLatin1String("D") && l.conta == QLatin1String("A")) r.linhas.removeAt(i);
    }

    // A report of a chosen account leaves out the open titles that name no
    // account, and says how much they are.
    if (umaConta && !aFrente && n > 0) {
        const QDateTime de = colunaVencidos >= 0 ? QDateTime() : abertosDe;
        const auto semConta = [&](const QString &sql) {
            QVariantList v{dias.Depois()};
            QString condicao = QStringLiteral(" DT_VENCIMENTO < ?");
            if (de.isValid()) {
                condicao += QStringLiteral(" AND DT_VENCIMENTO >= ?");
                v << de;
            }
            const QVariant total = conexao.scalar(sql + condicao, v);
            if (!total.isValid()) r.ok = false;
            return total.isNull() ? Currency() : Currency::fromDouble(total.toDouble());
        };
        const Currency receber = semConta(QStringLiteral(
            "SELECT SUM(VL_DOCUMENTO) FROM ORV_RECEBIMENTOS WHERE ID_CONTA_CREDITO IS NULL AND DT_RECEBIMENTO IS NULL "
            "AND TP_SITUACAO <> 'S' AND TP_SITUACAO <> 'X' AND TP_RECEBIMENTO = 'R' AND"));
        const Currency pagar = semConta(QStringLiteral(
            "SELECT SUM(VL_DOCUMENTO) FROM ORV_PAGAMENTOS WHERE ID_CONTA_DEBITO IS NULL AND DT_PAGAMENTO IS NULL "
            "AND TP_SITUACAO <> 'S' AND TP_SITUACAO <> 'X' AND TP_PAGAMENTO = 'R' AND"));
        if (!receber.isZero() || !pagar.isZero()) {
            if (!r.nota.isEmpty()) r.nota += QLatin1Char(' ');
            r.nota += QStringLiteral("Títulos em aberto sem conta, fora deste relatório: a receber %1, a pagar %2.")
                          .arg(receber.toString(2, true), pagar.toString(2, true));
        }
    }
    return r;
}

} // namespace

Resultado Calcular(Connection &conexao, const Filtros &f) { return Calcular(conexao, f, nullptr); }

QList<SqlRelatorio> ConsultasAgrupadas(Connection &conexao, const Filtros &f)
{
    QList<SqlRelatorio> consultas;
    Calcular(conexao, f, &consultas);
    return consultas;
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

static Report LayoutColunas(Formato formato);

Report Layout(Formato formato)
{
    Report r = LayoutColunas(formato);
    // the note on the overdue titles, under the rows
    Band &nota = r.main.addBand(BandType::Summary, 6);
    nota.addField(QStringLiteral("TX_NOTA"), {0, 1, LarguraUtil(r), 5}, QStringLiteral("Configuracao")).setFontSize(7);
    return r;
}

Report LayoutColunas(Formato formato)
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
    // bank and cash accounts alike
    m_tblContas->setSql(QStringLiteral("SELECT ID_PLANOCONTA, TX_DESCRICAO FROM ORV_CONTASBANCARIAS UNION ALL "
                                       "SELECT ID_PLANOCONTA, TX_DESCRICAO FROM ORV_CONTASCAIXA ORDER BY 2"));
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
    if (campo.compare(QLatin1String("TX_NOTA"), Qt::CaseInsensitive) == 0) return UltimoResultado.nota;
    return CampoCabecalhoColunas(campo, Titulo, Periodo, Colunas);
}

void TrelFluxoCaixa::btnVisualizarClick()
{
    if (!Direitos::PermitirJanela(QStringLiteral("TrelFluxoCaixa"))) return;
    const FluxoCaixa::Filtros f = FiltrosEscolhidos();
    if (!f.inicio.isValid() || !f.fim.isValid()) {
        Dialogs::information(QStringLiteral("Informe o período."));
        return;
    }
    if (!PeriodosEmOrdem(this)) return;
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
    Titulo = TextoTitulo({QStringLiteral("Centro de Custo: Todos"), m_filtroConta->Rotulo(),
                          f.recebimentos == FluxoCaixa::Recebimentos::PorCentrosCusto
                              ? QStringLiteral("(saldos a partir de 0: não mostra o saldo de nenhuma conta)")
                              : QString()});
    Periodo = TextoPeriodoColunas(UltimoResultado.colunas, f.inicio, f.fim);
    FluxoCaixa::PreencherPipeline(UltimoResultado, *m_pplFluxo);
    Report layout = FluxoCaixa::Layout(f.formato);
    Exibir(layout, {m_pplFluxo.get(), m_pplConfiguracao.get()});
}

void TrelFluxoCaixa::Exibir(Report &layout, const QList<DataPipeline *> &pipelines)
{
    VisualizarRelatorio(layout, pipelines, this);
}
