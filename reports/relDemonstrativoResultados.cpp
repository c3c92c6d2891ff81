#include "relDemonstrativoResultados.h"
#include "Direitos.h"
#include "relPadrao.h"
#include "Relogio.h"
#include "VisualizarRelatorio.h"
#include "dtmSistema.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "report/DataSetPipeline.h"
#include "ui/Cursor.h"
#include "ui/Dialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace DemonstrativoResultados {

namespace {

using Celulas = std::array<Currency, 31>;
using Mapa = QHash<int, Celulas>;

// Which cost centres a sum takes in.
struct Restricao {
    enum Tipo { Nenhuma, Centro, Lista } tipo = Nenhuma;
    QVariant centro;
    QList<int> lista;
    void Aplicar(SqlRelatorio &sql, const QString &coluna) const
    {
        if (tipo == Centro) sql.Igual(QStringLiteral(" AND %1 = ").arg(coluna), centro);
        else if (tipo == Lista) {
            if (lista.isEmpty()) {
                sql.Texto(QStringLiteral(" AND 1 = 0"));
                return;
            }
            sql.Texto(QStringLiteral(" AND %1 IN (").arg(coluna));
            for (int i = 0; i < lista.size(); ++i) sql.Igual(i ? QStringLiteral(", ") : QString(), lista[i]);
            sql.Texto(QStringLiteral(")"));
        }
    }
};

// Day -> column of the run.
class Dias {
public:
    explicit Dias(const QList<ColunaPeriodo> &colunas) : m_colunas(colunas) {}
    int Coluna(const QDate &d) const
    {
        for (int c = 0; c < m_colunas.size(); ++c)
            if (d >= m_colunas[c].inicio && d <= m_colunas[c].fim) return c;
        return -1;
    }
    QDateTime Antes() const { return QDateTime(m_colunas.first().inicio, QTime(0, 0)); }
    QDateTime Depois() const { return QDateTime(m_colunas.last().fim.addDays(1), QTime(0, 0)); }

private:
    QList<ColunaPeriodo> m_colunas;
};

struct Lado {
    bool receber;
    QString tabela() const { return receber ? QStringLiteral("ORV_RECEBIMENTOS") : QStringLiteral("ORV_PAGAMENTOS"); }
    QString rateios() const { return receber ? QStringLiteral("ORV_RECEBIMENTOS_CUSTOS") : QStringLiteral("ORV_PAGAMENTOS_CUSTOS"); }
    QString chave() const { return receber ? QStringLiteral("ID_RECEBIMENTO") : QStringLiteral("ID_PAGAMENTO"); }
    QString conta() const { return receber ? QStringLiteral("ID_CONTA_RECEITA") : QStringLiteral("ID_CONTA_DESPESA"); }
    QString valorRateio() const { return receber ? QStringLiteral("VL_RECEBIMENTO") : QStringLiteral("VL_PAGAMENTO"); }
    QString baixa() const { return receber ? QStringLiteral("DT_RECEBIMENTO") : QStringLiteral("DT_PAGAMENTO"); }
    QString real() const { return receber ? QStringLiteral("TP_RECEBIMENTO") : QStringLiteral("TP_PAGAMENTO"); }
};

class Somador {
public:
    Somador(Connection &c, const Filtros &f, const Dias &d) : m_c(c), m_f(f), m_dias(d) {}
    bool ok = true;

    // The titles of one side and their cost splits by account and column:
    // settled (or issued) in the column, and with "Previsto" the open ones
    // due in it.  `valor` is the title's amount column for settled titles.
    // `filtrado` false leaves out the title filters (situation, real titles,
    // cost and accounting flags): the apportionment sums take every title.
    Mapa Somar(Lado lado, const Restricao &restricao, const QString &valor = QStringLiteral("VL_DOCUMENTO"),
               const QVariant &filtroConta = QVariant(), bool filtrado = true)
    {
        Mapa m;
        const QString data = m_f.tipo == Tipo::Apropriado ? QStringLiteral("DT_EMISSAO") : lado.baixa();
        for (bool rateio : {false, true}) {
            Parte(m, lado, restricao, rateio, data, false, rateio ? lado.valorRateio() : valor, filtroConta, filtrado);
            if (m_f.tipo == Tipo::Previsto)
                Parte(m, lado, restricao, rateio, QStringLiteral("DT_VENCIMENTO"), true,
                      rateio ? lado.valorRateio() : QStringLiteral("VL_DOCUMENTO"), filtroConta, filtrado);
        }
        return m;
    }

private:
    void Parte(Mapa &m, const Lado &lado, const Restricao &restricao, bool rateio, const QString &data, bool abertos,
               const QString &valor, const QVariant &filtroConta, bool filtrado)
    {
        const QString conta = (rateio ? QStringLiteral("C.") : QStringLiteral("T.")) + lado.conta();
        const QString dia = QStringLiteral("CAST(T.%1 AS DATE)").arg(data);
        SqlRelatorio sql(QStringLiteral("SELECT %1, %2, SUM(%3.%4) FROM ").arg(conta, dia, rateio ? QStringLiteral("C") : QStringLiteral("T"), valor));
        if (rateio)
            sql.Texto(lado.rateios() + QStringLiteral(" C JOIN ") + lado.tabela() + QStringLiteral(" T ON T.%1 = C.%1").arg(lado.chave()));
        else
            sql.Texto(lado.tabela() + QStringLiteral(" T"));
        sql.Igual(QStringLiteral(" WHERE T.%1 >= ").arg(data), m_dias.Antes());
        sql.Igual(QStringLiteral(" AND T.%1 < ").arg(data), m_dias.Depois());
        if (abertos) sql.Texto(QStringLiteral(" AND T.%1 IS NULL").arg(lado.baixa()));
        // real titles, neither suspended nor cancelled, and the flags chosen
        if (filtrado) {
            sql.Texto(QStringLiteral(" AND T.%1 = 'R' AND T.TP_SITUACAO <> 'S' AND T.TP_SITUACAO <> 'X'").arg(lado.real()));
            if (m_f.custo == QLatin1String("Sim")) sql.Texto(QStringLiteral(" AND T.TP_CUSTO = 'S'"));
            else if (m_f.custo == QStringLiteral("Não")) sql.Texto(QStringLiteral(" AND T.TP_CUSTO = 'N'"));
            if (m_f.contabilizado == QLatin1String("Sim")) sql.Texto(QStringLiteral(" AND T.TP_CONTABILIZAR = 'S'"));
            else if (m_f.contabilizado == QStringLiteral("Não")) sql.Texto(QStringLiteral(" AND T.TP_CONTABILIZAR = 'N'"));
        }
        // a payable's split carries its own centre; a receivable's split goes by the title's
        restricao.Aplicar(sql, rateio && !lado.receber ? QStringLiteral("C.ID_CENTROCUSTO") : QStringLiteral("T.ID_CENTROCUSTO"));
        if (filtroConta.isValid()) sql.Igual(QStringLiteral(" AND %1 = ").arg(conta), filtroConta);
        sql.Texto(QStringLiteral(" GROUP BY %1, %2").arg(conta, dia));

        DataSet q(&m_c);
        sql.Aplicar(q);
        if (!q.open()) {
            ok = false;
            return;
        }
        for (q.first(); !q.eof(); q.next()) {
            if (q.field(0).isNull()) continue;
            const int c = m_dias.Coluna(q.field(1).asDate());
            if (c < 0) continue;
            m[q.field(0).asInteger()][size_t(c)] += q.field(2).asCurrency();
        }
    }

    Connection &m_c;
    const Filtros &m_f;
    const Dias &m_dias;
};

struct Conta {
    int id;
    QString classificacao, titulo, tipo, grupo, apropriacao;
    QVariant rateio, calculo;
    double percentual;
};

bool MesmoRamo(const QString &classificacao, const QString &prefixo)
{
    return classificacao.startsWith(prefixo + QLatin1Char('.'));
}

QString Coluna(int c) { return QStringLiteral("VL_%1").arg(c, 2, 10, QLatin1Char('0')); }

// The work table's rows are the attachment's own: the next run of this
// attachment follows its highest one.
int NovaExecucao(Connection &c)
{
    const QVariant maior = c.scalar(QStringLiteral("SELECT MAX(ID_EXECUCAO) FROM ") + TabelaTrabalho);
    if (!maior.isValid()) return 0;
    return maior.isNull() ? 1 : maior.toInt() + 1;
}

} // namespace

int NumeroColunas(Formato formato)
{
    switch (formato) {
    case Formato::Total: return 1;
    case Formato::Mensal: return 12;
    case Formato::Semanal: return 5;
    case Formato::Diario: return 31;
    }
    return 1;
}

const Linha *Resultado::linha(int id) const
{
    for (const Linha &l : linhas)
        if (l.id == id) return &l;
    return nullptr;
}

const Linha *Resultado::linha(const QString &titulo) const
{
    for (const Linha &l : linhas)
        if (l.titulo.trimmed() == titulo) return &l;
    return nullptr;
}

QString SqlLeitura(int execucao)
{
    // the result row closes the report
    return QStringLiteral("SELECT * FROM %1 WHERE ID_EXECUCAO = %2 "
                          "ORDER BY CASE WHEN TP_GRUPO = 'T' THEN 1 ELSE 0 END, CD_CLASSIFICACAO")
        .arg(TabelaTrabalho)
        .arg(execucao);
}

bool ApagarExecucao(Connection &conexao, int execucao)
{
    if (execucao <= 0) return true;
    return conexao.exec(QStringLiteral("DELETE FROM ") + TabelaTrabalho + QStringLiteral(" WHERE ID_EXECUCAO = ?"),
                        {execucao});
}

Resultado Montar(Connection &conexao, const Filtros &f)
{
    Resultado r;
    const FormatoColunas formato = f.formato == Formato::Total     ? FormatoColunas::Total
                                   : f.formato == Formato::Mensal  ? FormatoColunas::Mensal
                                   : f.formato == Formato::Semanal ? FormatoColunas::Semanal
                                                                   : FormatoColunas::Diario;
    r.colunas = ColunasPeriodo(formato, f.inicio, f.fim, NumeroColunas(f.formato));
    // monthly columns are whole months counted from the start, the last one
    // not cut at the end date
    if (formato == FormatoColunas::Mensal)
        for (int c = 0; c < r.colunas.size(); ++c) r.colunas[c].fim = f.inicio.addMonths(c + 1).addDays(-1);
    const int n = int(r.colunas.size());
    if (n == 0) return r;
    const Dias dias(r.colunas);

    QString raizReceitas, raizDespesas;
    {
        DataSet cfg(&conexao);
        cfg.setSql(QStringLiteral("SELECT CD_CONTA_RECEITAS, CD_CONTA_DESPESAS FROM ORV_CONFIGURACAO ORDER BY ID_CONFIGURACAO"));
        if (!cfg.open()) return r;
        if (!cfg.isEmpty()) {
            raizReceitas = cfg[QStringLiteral("CD_CONTA_RECEITAS")].asString().trimmed();
            raizDespesas = cfg[QStringLiteral("CD_CONTA_DESPESAS")].asString().trimmed();
        }
    }

    // ---- the accounts
    QList<Conta> contas;
    {
        DataSet q(&conexao);
        q.setSql(QStringLiteral("SELECT ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, TP_APROPRIACAO, "
                                "ID_CONTA_RATEIO, ID_CONTA_CALCULO, PR_CALCULO FROM ORV_PLANOCONTAS "
                                "WHERE (TP_GRUPO = 'R' OR TP_GRUPO = 'D') AND TP_SITUACAO = 'A' ORDER BY CD_CLASSIFICACAO, TX_TITULO"));
        if (!q.open()) return r;
        for (q.first(); !q.eof(); q.next())
            contas << Conta{q[QStringLiteral("ID_PLANOCONTA")].asInteger(),
                            q[QStringLiteral("CD_CLASSIFICACAO")].asString().trimmed(),
                            q[QStringLiteral("TX_TITULO")].asString(),
                            q[QStringLiteral("TP_CONTA")].asString().trimmed(),
                            q[QStringLiteral("TP_GRUPO")].asString().trimmed(),
                            q[QStringLiteral("TP_APROPRIACAO")].asString().trimmed(),
                            q[QStringLiteral("ID_CONTA_RATEIO")].value(),
                            q[QStringLiteral("ID_CONTA_CALCULO")].value(),
                            q[QStringLiteral("PR_CALCULO")].asFloat()};
    }

    // ---- the sums
    Restricao principal;
    if (f.centroCusto.isValid() && !f.centroCusto.isNull()) {
        principal.tipo = Restricao::Centro;
        principal.centro = f.centroCusto;
    } else if (f.centrosPermitidos) {
        principal.tipo = Restricao::Lista;
        principal.lista = *f.centrosPermitidos;
    }
    Somador somador(conexao, f, dias);
    const Mapa receitas = somador.Somar({true}, principal);
    const Mapa despesas = somador.Somar({false}, principal);
    bool calculadas = false;
    for (const Conta &c : contas) calculadas |= c.apropriacao == QLatin1String("C") && c.calculo.isValid() && !c.calculo.isNull();
    const Mapa pagos = calculadas ? somador.Somar({false}, principal, QStringLiteral("VL_PAGAMENTO")) : Mapa();

    QHash<int, int> indice; // account -> row
    QList<Linha> linhas;
    for (const Conta &c : contas) {
        Linha l;
        l.id = c.id;
        l.classificacao = c.classificacao;
        l.titulo = (QString(qMax(0, int(c.classificacao.size()) - 1), QLatin1Char(' ')) + c.titulo).left(60);
        l.conta = c.tipo;
        l.grupo = c.grupo;
        indice.insert(c.id, int(linhas.size()));
        linhas << l;
    }
    for (const Conta &c : contas) {
        if (c.tipo != QLatin1String("A")) continue;
        Linha &l = linhas[indice.value(c.id)];
        if (c.apropriacao == QLatin1String("D") || c.apropriacao == QLatin1String("R")) {
            const Mapa &m = c.grupo == QLatin1String("R") ? receitas : despesas;
            const auto it = m.constFind(c.id);
            if (it != m.constEnd())
                for (int k = 0; k < n; ++k) l.valores[size_t(k)] += (*it)[size_t(k)];
        } else if (c.apropriacao == QLatin1String("C") && c.calculo.isValid() && !c.calculo.isNull()) {
            // each calculated cell in cents, as it is printed, so the totals
            // add the printed cells
            const auto it = pagos.constFind(c.calculo.toInt());
            for (int k = 0; k < n; ++k)
                l.valores[size_t(k)] = it == pagos.constEnd()
                                           ? Currency()
                                           : ((*it)[size_t(k)] * (c.percentual / 100.0)).roundedToCents();
        }
    }

    // ---- apportionment to the chosen centre of the costs of the apportioning
    // centres, in the share of the chosen centre in their revenue account
    if (principal.tipo == Restricao::Centro) {
        DataSet q(&conexao);
        q.setSql(QStringLiteral("SELECT ID_CENTROCUSTO, ID_CONTA_RATEIO FROM ORV_CENTROSCUSTO "
                                "WHERE TP_APROPRIACAO = 'R' AND ID_CONTA_RATEIO IS NOT NULL ORDER BY ID_CENTROCUSTO"));
        if (!q.open()) return r;
        for (q.first(); !q.eof(); q.next()) {
            const int centro = q[QStringLiteral("ID_CENTROCUSTO")].asInteger();
            const int contaRateio = q[QStringLiteral("ID_CONTA_RATEIO")].asInteger();
            const Celulas t =
                somador.Somar({true}, Restricao(), QStringLiteral("VL_DOCUMENTO"), contaRateio, false).value(contaRateio);
            const Celulas s =
                somador.Somar({true}, principal, QStringLiteral("VL_DOCUMENTO"), contaRateio, false).value(contaRateio);
            Restricao doCentro;
            doCentro.tipo = Restricao::Centro;
            doCentro.centro = centro;
            const Mapa custos = somador.Somar({false}, doCentro, QStringLiteral("VL_DOCUMENTO"), QVariant(), false);
            for (const Conta &c : contas) {
                if (c.tipo != QLatin1String("A") || c.grupo != QLatin1String("D")) continue;
                if (c.apropriacao != QLatin1String("D") && c.apropriacao != QLatin1String("R")) continue;
                const auto it = custos.constFind(c.id);
                if (it == custos.constEnd()) continue;
                int destino = indice.value(c.id);
                if (c.apropriacao == QLatin1String("R") && c.rateio.isValid() && !c.rateio.isNull()
                    && indice.contains(c.rateio.toInt()))
                    destino = indice.value(c.rateio.toInt());
                for (int k = 0; k < n; ++k) {
                    const Currency sk = s[size_t(k)], tk = t[size_t(k)];
                    // each apportioned share in cents, as it is printed
                    if (sk > Currency() && tk > Currency())
                        linhas[destino].valores[size_t(k)] +=
                            ((*it)[size_t(k)] * (sk.toDouble() / tk.toDouble())).roundedToCents();
                }
            }
        }
    }
    if (!somador.ok) return r;

    // ---- the result row, synthetic sums by whole segments, the result
    Linha resultado;
    resultado.id = IdResultado;
    resultado.titulo = QStringLiteral("RESULTADO");
    resultado.grupo = QStringLiteral("T");
    for (int i = 0; i < linhas.size(); ++i) {
        Linha &s = linhas[i];
        if (s.conta != QLatin1String("S") || s.classificacao.isEmpty()) continue;
        Celulas soma{};
        for (const Linha &a : linhas)
            if (a.conta == QLatin1String("A") && MesmoRamo(a.classificacao, s.classificacao))
                for (int k = 0; k < n; ++k) soma[size_t(k)] += a.valores[size_t(k)];
        s.valores = soma;
    }
    const auto raiz = [&](const QString &cls) -> const Linha * {
        if (cls.isEmpty()) return nullptr;
        for (const Linha &l : linhas)
            if (l.classificacao == cls) return &l;
        return nullptr;
    };
    const Linha *rr = raiz(raizReceitas), *rd = raiz(raizDespesas);
    for (int k = 0; k < n; ++k)
        resultado.valores[size_t(k)] = (rr ? rr->valores[size_t(k)] : Currency()) - (rd ? rd->valores[size_t(k)] : Currency());
    Currency totalReceitas, totalDespesas;
    for (int k = 0; k < n; ++k) {
        if (rr) totalReceitas += rr->valores[size_t(k)];
        if (rd) totalDespesas += rd->valores[size_t(k)];
    }
    linhas << resultado;

    for (Linha &l : linhas) {
        for (int k = 0; k < n; ++k) l.total += l.valores[size_t(k)];
        l.medio = l.total / n;
        if (l.grupo == QLatin1String("R") && totalReceitas > Currency())
            l.distribuicao = l.total.toDouble() / totalReceitas.toDouble() * 100;
        else if (l.grupo == QLatin1String("D") && totalDespesas > Currency())
            l.distribuicao = l.total.toDouble() / totalDespesas.toDouble() * 100;
    }
    for (int i = int(linhas.size()) - 1; i >= 0; --i) {
        const Linha &l = linhas[i];
        if ((!f.analitico && l.conta == QLatin1String("A")) || (f.somenteComMovimento && l.total == Currency()))
            linhas.removeAt(i);
    }

    // ---- the work table
    const int execucao = NovaExecucao(conexao);
    if (execucao <= 0) return r;
    r.execucao = execucao;
    QString insert = QStringLiteral("INSERT INTO ") + TabelaTrabalho
                     + QStringLiteral(" (ID_EXECUCAO, ID_PLANOCONTA, TP_GRUPO, TP_CONTA, CD_CLASSIFICACAO, TX_TITULO");
    for (int i = 1; i <= n; ++i) insert += QStringLiteral(", ") + Coluna(i);
    insert += QStringLiteral(", VL_TOTAL, VL_MEDIO, PR_DISTRIBUICAO) VALUES (?, ?, ?, ?, ?, ?");
    for (int i = 1; i <= n + 3; ++i) insert += QStringLiteral(", ?");
    insert += QLatin1Char(')');
    bool gravado = conexao.beginTransaction();
    for (const Linha &l : linhas) {
        if (!gravado) break;
        const auto texto = [](const QString &s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); };
        QVariantList v{execucao, l.id, texto(l.grupo), texto(l.conta), texto(l.classificacao), l.titulo};
        for (int k = 0; k < n; ++k) v << l.valores[size_t(k)].toDouble();
        v << l.total.toDouble() << l.medio.toDouble()
          << (l.distribuicao.isValid() ? l.distribuicao : QVariant(QMetaType(QMetaType::Double)));
        gravado = conexao.exec(insert, v);
    }
    if (gravado) gravado = conexao.commit();
    else if (conexao.inTransaction()) conexao.rollback();
    if (!gravado) {
        r.execucao = 0;
        return r;
    }

    // ---- the rows as the work table holds them
    DataSet q(&conexao);
    q.setSql(SqlLeitura(r.execucao));
    if (!q.open()) return r;
    for (q.first(); !q.eof(); q.next()) {
        Linha l;
        l.id = q[QStringLiteral("ID_PLANOCONTA")].asInteger();
        l.grupo = q[QStringLiteral("TP_GRUPO")].asString();
        l.conta = q[QStringLiteral("TP_CONTA")].asString();
        l.classificacao = q[QStringLiteral("CD_CLASSIFICACAO")].asString();
        l.titulo = q[QStringLiteral("TX_TITULO")].asString();
        for (int k = 0; k < n; ++k) l.valores[size_t(k)] = q[Coluna(k + 1)].asCurrency();
        l.total = q[QStringLiteral("VL_TOTAL")].asCurrency();
        l.medio = q[QStringLiteral("VL_MEDIO")].asCurrency();
        if (!q[QStringLiteral("PR_DISTRIBUICAO")].isNull()) l.distribuicao = q[QStringLiteral("PR_DISTRIBUICAO")].asFloat();
        r.linhas << l;
    }
    q.close();
    r.ok = true;
    return r;
}

Resultado Calcular(Connection &conexao, const Filtros &filtros)
{
    Resultado r = Montar(conexao, filtros);
    if (!ApagarExecucao(conexao, r.execucao)) r.ok = false;
    return r;
}

Report Layout(Formato formato)
{
    switch (formato) {
    case Formato::Total:
        return LayoutPlanilha(QStringLiteral("Relatório de Custos Total"), QStringLiteral("Demonstrativo de Resultados"),
                              QStringLiteral("Analise"), 1, QStringLiteral("Conta"), QStringLiteral("Média"),
                              QStringLiteral("Total Período"), QStringLiteral("Distribuição (%)"));
    case Formato::Mensal:
        return LayoutPlanilha(QStringLiteral("Relatório de Custos Mensal"), QStringLiteral("Demonstrativo Mensal de Resultados"),
                              QStringLiteral("Analise"), 12, QStringLiteral("Conta"), QStringLiteral("Média Mensal"),
                              QStringLiteral("Total Período"), QStringLiteral("Distribuição (%)"));
    case Formato::Semanal:
        return LayoutPlanilha(QStringLiteral("Relatório de Custos Semanal"), QStringLiteral("Demonstrativo Semanal de Resultados"),
                              QStringLiteral("Analise"), 5, QStringLiteral("Conta"), QStringLiteral("Média Semanal"),
                              QStringLiteral("Total Período"), QStringLiteral("Distribuição (%)"));
    case Formato::Diario:
        return LayoutPlanilha(QStringLiteral("Relatório de Custos Diário"), QStringLiteral("Demonstrativo Diário de Resultados"),
                              QStringLiteral("Analise"), 31, QStringLiteral("Conta"), QStringLiteral("Média"),
                              QStringLiteral("Total Período"), QStringLiteral("Distribuição"));
    }
    return Report();
}

} // namespace DemonstrativoResultados

// ---- the window ----------------------------------------------------------------------------

TrelDemonstrativoResultados::TrelDemonstrativoResultados(QWidget *owner, Connection *conexao)
    : TmstMaster(QStringLiteral("relDemonstrativoResultados"), owner),
      m_conexao(conexao ? *conexao : dtmSistema->IBODatabase()),
      m_tblCentros(std::make_unique<DataSet>(&m_conexao)),
      m_tblAnalise(std::make_unique<DataSet>(&m_conexao)),
      m_pplConfiguracao(std::make_unique<CallbackPipeline>(
          QStringLiteral("Configuracao"), [this](const QString &campo) { return pplConfiguracaoGetFieldValue(campo); })),
      m_pplPlanilha(std::make_unique<DataSetPipeline>(QStringLiteral("Analise"), m_tblAnalise.get()))
{
    setWindowTitle(QStringLiteral("Demonstrativo de Resultados"));
    auto *corpo = new QVBoxLayout(pnlCorpo);

    GrupoPeriodo(pnlCorpo, corpo, edtDataInicial, edtDataFinal);

    GrupoTodos(pnlCorpo, corpo, QStringLiteral(" Centro de Custo "), QStringLiteral("Todos"), chkCentrosCusto, cmbCentrosCusto);
    m_tblCentros->setSql(QStringLiteral("SELECT * FROM ORV_CENTROSCUSTO WHERE 1 = 0"));
    m_filtroCentro = new FiltroTodos(chkCentrosCusto, cmbCentrosCusto, m_tblCentros.get(), QStringLiteral("ID_CENTROCUSTO"),
                                     QStringLiteral("TX_TITULO"), QStringLiteral("Centro de Custo: "), this);

    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Formato "), {&rdbTotal, &rdbMensal, &rdbSemanal, &rdbDiario},
          {QStringLiteral("Total"), QStringLiteral("Mensal"), QStringLiteral("Semanal"), QStringLiteral("Diário")});
    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Demonstrativo "), {&rdbSintetico, &rdbAnalitico}, {QStringLiteral("Sintético"), QStringLiteral("Analítico")});

    QHBoxLayout *lo = GrupoCustoContabilizado(pnlCorpo, corpo, cmbCusto, cmbContabilizado);
    chkContasMovimento = new QCheckBox(QStringLiteral("Exibir somente contas com movimento"), lo->parentWidget());
    chkContasMovimento->setChecked(true);
    lo->addWidget(chkContasMovimento);
    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Tipo "), {&rdbRealizado, &rdbPrevisto, &rdbApropriado},
          {QStringLiteral("Realizado"), QStringLiteral("Previsto"), QStringLiteral("Apropriado")});

    btnVisualizar = BotaoVisualizar(pnlCorpo, corpo);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });

    FormShow();
}

TrelDemonstrativoResultados::~TrelDemonstrativoResultados()
{
    m_tblAnalise->close();
    DemonstrativoResultados::ApagarExecucao(m_conexao, UltimaExecucao);
}

void TrelDemonstrativoResultados::FormShow()
{
    const bool limitado = dtmSistema && dtmSistema->CentrosCustoUsuario == QLatin1String("S");
    m_centrosPermitidos.reset();
    if (limitado) {
        QList<int> ids;
        DataSet u(&m_conexao);
        u.setSql(QStringLiteral("SELECT ID_CENTROCUSTO FROM SIS_USUARIOS_CENTROSCUSTO WHERE ID_USUARIO = :ID"));
        u.setParam(QStringLiteral("ID"), dtmSistema->IdUsuario);
        if (u.open())
            for (u.first(); !u.eof(); u.next()) ids << u[QStringLiteral("ID_CENTROCUSTO")].asInteger();
        m_centrosPermitidos = ids;
        SqlRelatorio sql(QStringLiteral("SELECT * FROM ORV_CENTROSCUSTO WHERE ("));
        for (int id : ids) sql.Igual(QStringLiteral("ID_CENTROCUSTO = "), id, QStringLiteral(" OR "));
        sql.Texto(QStringLiteral(" 1=2) ORDER BY TX_TITULO"));
        sql.Aplicar(*m_tblCentros);
    } else {
        m_tblCentros->close();
        m_tblCentros->clearParams();
        m_tblCentros->setSql(QStringLiteral("SELECT * FROM ORV_CENTROSCUSTO ORDER BY TX_TITULO"));
    }
    m_tblCentros->open();
    m_filtroCentro->Recarregar();
    if (limitado) {
        chkCentrosCusto->setChecked(false);
        cmbCentrosCusto->setCurrentIndex(-1);
    }
    chkCentrosCusto->setEnabled(!limitado);
    const QDate hoje = Relogio::Hoje();
    edtDataInicial->setData(QDate(hoje.year(), hoje.month(), 1));
    edtDataFinal->setData(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
}

DemonstrativoResultados::Filtros TrelDemonstrativoResultados::FiltrosEscolhidos() const
{
    using namespace DemonstrativoResultados;
    Filtros f;
    f.inicio = edtDataInicial->Data();
    f.fim = edtDataFinal->Data();
    f.formato = rdbMensal->isChecked() ? Formato::Mensal : rdbSemanal->isChecked() ? Formato::Semanal
                : rdbDiario->isChecked() ? Formato::Diario : Formato::Total;
    f.analitico = rdbAnalitico->isChecked();
    f.custo = cmbCusto->currentText();
    f.contabilizado = cmbContabilizado->currentText();
    f.tipo = rdbPrevisto->isChecked() ? Tipo::Previsto : rdbApropriado->isChecked() ? Tipo::Apropriado : Tipo::Realizado;
    f.somenteComMovimento = chkContasMovimento->isChecked();
    f.centroCusto = m_filtroCentro->Chave();
    f.centrosPermitidos = m_centrosPermitidos;
    return f;
}

QVariant TrelDemonstrativoResultados::pplConfiguracaoGetFieldValue(const QString &campo) const
{
    return CampoCabecalhoColunas(campo, Titulo, Periodo, Colunas);
}

void TrelDemonstrativoResultados::btnVisualizarClick()
{
    if (!Direitos::PermitirJanela(QStringLiteral("TrelDemonstrativoResultados"))) return;
    const DemonstrativoResultados::Filtros f = FiltrosEscolhidos();
    if (!f.inicio.isValid() || !f.fim.isValid()) {
        Dialogs::information(QStringLiteral("Informe o período."));
        return;
    }
    if (!PeriodosEmOrdem(this)) return;
    DemonstrativoResultados::Resultado r;
    {
        BusyCursor ampulheta;
        r = DemonstrativoResultados::Montar(m_conexao, f);
    }
    if (!r.ok) {
        DemonstrativoResultados::ApagarExecucao(m_conexao, r.execucao);
        return;
    }
    UltimaExecucao = r.execucao;
    Colunas.clear();
    for (const ColunaPeriodo &c : r.colunas) Colunas << c.titulo;
    Titulo = QStringLiteral("Centro de Custo: ") + (f.centroCusto.isValid() ? m_filtroCentro->Texto() : QStringLiteral("Todos"));
    Periodo = TextoPeriodoColunas(r.colunas, f.inicio, f.fim);
    m_tblAnalise->close();
    m_tblAnalise->setSql(DemonstrativoResultados::SqlLeitura(r.execucao));
    if (m_tblAnalise->open()) {
        Report layout = DemonstrativoResultados::Layout(f.formato);
        Exibir(layout, {m_pplPlanilha.get(), m_pplConfiguracao.get()});
    }
    // the run's table goes with its preview
    m_tblAnalise->close();
    if (DemonstrativoResultados::ApagarExecucao(m_conexao, UltimaExecucao)) UltimaExecucao = 0;
}

void TrelDemonstrativoResultados::Exibir(Report &layout, const QList<DataPipeline *> &pipelines)
{
    VisualizarRelatorio(layout, pipelines, this);
}
