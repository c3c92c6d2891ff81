#include "relAnaliseFinanceira.h"
#include "Direitos.h"
#include "relPadrao.h"
#include "Relogio.h"
#include "VisualizarRelatorio.h"
#include "dtmSistema.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "ui/Cursor.h"
#include "ui/Dialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace AnaliseFinanceira {

QString NomeMedida(int medida)
{
    static const char *const nomes[] = {"VL_VENDIDO", "VL_RECEBIDO", "VL_RECEBER", "VL_RECEITA", "VL_PAGO",
                                        "VL_PAGAR",   "VL_DESPESAS", "VL_REAL",    "VL_PREVISTO", "VL_FINAL"};
    return QString::fromLatin1(nomes[medida]);
}

const Dia *Resultado::em(const QDate &data) const
{
    for (const Dia &d : dias)
        if (d.data == data) return &d;
    return nullptr;
}

namespace {

// With one cost centre a split payable counts by its lines in that centre.
QString Tabela(const QString &tabela, bool umCentro)
{
    if (!umCentro || tabela != QLatin1String("ORV_PAGAMENTOS")) return tabela;
    return PagamentosPorCusto({QStringLiteral("TP_PAGAMENTO"), QStringLiteral("TP_SITUACAO"), QStringLiteral("DT_VENCIMENTO"),
                               QStringLiteral("DT_PAGAMENTO")})
           + QStringLiteral(" T");
}

SqlRelatorio Consulta(const QString &base, const QString &data, const Filtros &f, const QString &condicoes)
{
    SqlRelatorio sql(base);
    // the whole end day, whatever the time of day the column holds
    sql.Igual(QStringLiteral(" AND %1 >= ").arg(data), QDateTime(f.inicio, QTime(0, 0)));
    sql.Igual(QStringLiteral(" AND %1 < ").arg(data), QDateTime(f.fim.addDays(1), QTime(0, 0)));
    sql.Texto(condicoes);
    if (f.centroCusto.isValid() && !f.centroCusto.isNull()) sql.Igual(QStringLiteral(" AND ID_CENTROCUSTO = "), f.centroCusto);
    sql.Texto(QStringLiteral(" GROUP BY CAST(%1 AS DATE)").arg(data));
    return sql;
}

} // namespace

Resultado Calcular(Connection &conexao, const Filtros &f)
{
    Resultado r;
    if (!f.inicio.isValid() || !f.fim.isValid() || f.fim < f.inicio) return r;

    // the days, weeks running Monday to Sunday
    int semana = 1;
    for (QDate d = f.inicio; d <= f.fim; d = d.addDays(1)) {
        if (d != f.inicio && d.dayOfWeek() == 1) ++semana;
        Dia dia;
        dia.data = d;
        dia.ano = d.year();
        dia.mes = d.month();
        dia.semana = semana;
        r.dias << dia;
    }
    const auto indice = [&](const QDate &d) { return d.isValid() ? int(f.inicio.daysTo(d)) : -1; };

    // the opening position: real titles still open, due before the start
    const bool umCentro = f.centroCusto.isValid() && !f.centroCusto.isNull();
    const auto abertos = [&](const QString &tabela, const QString &tipo, const QString &baixa) {
        SqlRelatorio sql(
            QStringLiteral("SELECT SUM(VL_DOCUMENTO) FROM %1 WHERE %2 = 'R' AND DT_VENCIMENTO < ").arg(Tabela(tabela, umCentro), tipo));
        sql.Igual(QString(), QDateTime(f.inicio, QTime(0, 0)));
        sql.Texto(QStringLiteral(" AND %1 IS NULL AND TP_SITUACAO <> 'S' AND TP_SITUACAO <> 'X'").arg(baixa));
        if (umCentro) sql.Igual(QStringLiteral(" AND ID_CENTROCUSTO = "), f.centroCusto);
        DataSet q(&conexao);
        sql.Aplicar(q);
        if (!q.open()) {
            r.ok = false;
            return Currency();
        }
        return q.isEmpty() ? Currency() : q.field(0).asCurrency();
    };
    r.receber = abertos(QStringLiteral("ORV_RECEBIMENTOS"), QStringLiteral("TP_RECEBIMENTO"), QStringLiteral("DT_RECEBIMENTO"));
    r.pagar = abertos(QStringLiteral("ORV_PAGAMENTOS"), QStringLiteral("TP_PAGAMENTO"), QStringLiteral("DT_PAGAMENTO"));
    r.previsto = r.receber - r.pagar;

    // one grouped query per measure
    struct Consultas { Medida medida; const char *tabela, *tipo, *data, *valor, *condicoes; };
    const Consultas consultas[] = {
        {Vendido, "ORV_RECEBIMENTOS", "TP_RECEBIMENTO", "DT_EMISSAO", "VL_DOCUMENTO", ""},
        {Recebido, "ORV_RECEBIMENTOS", "TP_RECEBIMENTO", "DT_RECEBIMENTO", "VL_RECEBIMENTO",
         " AND TP_SITUACAO <> 'S' AND TP_SITUACAO <> 'X'"},
        {Receber, "ORV_RECEBIMENTOS", "TP_RECEBIMENTO", "DT_VENCIMENTO", "VL_DOCUMENTO",
         " AND DT_RECEBIMENTO IS NULL AND TP_SITUACAO <> 'S' AND TP_SITUACAO <> 'X'"},
        {Pago, "ORV_PAGAMENTOS", "TP_PAGAMENTO", "DT_PAGAMENTO", "VL_PAGAMENTO", " AND TP_SITUACAO <> 'S' AND TP_SITUACAO <> 'X'"},
        {Pagar, "ORV_PAGAMENTOS", "TP_PAGAMENTO", "DT_VENCIMENTO", "VL_DOCUMENTO",
         " AND DT_PAGAMENTO IS NULL AND TP_SITUACAO <> 'S' AND TP_SITUACAO <> 'X'"},
    };
    for (const Consultas &c : consultas) {
        const QString data = QString::fromLatin1(c.data);
        const SqlRelatorio sql = Consulta(QStringLiteral("SELECT CAST(%1 AS DATE), SUM(%2) FROM %3 WHERE %4 = 'R'")
                                              .arg(data, QString::fromLatin1(c.valor),
                                                   Tabela(QString::fromLatin1(c.tabela), umCentro),
                                                   QString::fromLatin1(c.tipo)),
                                          data, f, QString::fromLatin1(c.condicoes));
        DataSet q(&conexao);
        sql.Aplicar(q);
        if (!q.open()) {
            r.ok = false;
            continue;
        }
        for (q.first(); !q.eof(); q.next()) {
            const int i = indice(q.field(0).asDate());
            if (i >= 0 && i < r.dias.size()) r.dias[i].dia[c.medida] += q.field(1).asCurrency();
        }
    }

    // "Mensal" prints day values only: the opening position goes into the
    // first day, and then the running totals start from nothing, so that the
    // position is counted once.
    Currency inicio[Medidas];
    if (f.mensal && !r.dias.isEmpty()) {
        r.dias.first().dia[Receber] += r.receber;
        r.dias.first().dia[Pagar] += r.pagar;
    } else {
        inicio[Receber] = inicio[Receita] = r.receber;
        inicio[Pagar] = inicio[Despesas] = r.pagar;
        inicio[Previsto] = inicio[Final] = r.receber - r.pagar;
    }
    Currency corrente[Medidas];
    for (int m = 0; m < Medidas; ++m) corrente[m] = inicio[m];
    for (Dia &d : r.dias) {
        d.dia[Receita] = d.dia[Receber] + d.dia[Recebido];
        d.dia[Despesas] = d.dia[Pagar] + d.dia[Pago];
        d.dia[Real] = d.dia[Recebido] - d.dia[Pago];
        d.dia[Previsto] = d.dia[Receber] - d.dia[Pagar];
        d.dia[Final] = d.dia[Receita] - d.dia[Despesas];
        for (int m = 0; m < Medidas; ++m) {
            corrente[m] += d.dia[m];
            d.total[m] = corrente[m];
        }
    }
    return r;
}

QStringList CamposPipeline()
{
    QStringList campos{QStringLiteral("DT_MOVIMENTO"), QStringLiteral("NR_ANO"),    QStringLiteral("NR_MES"),
                       QStringLiteral("NR_SEMANA"),    QStringLiteral("TX_SEMANA"), QStringLiteral("TX_MES")};
    for (int m = 0; m < Medidas; ++m) campos << NomeMedida(m) + QStringLiteral("_DIA") << NomeMedida(m) + QStringLiteral("_TOTAL");
    return campos;
}

void PreencherPipeline(const Resultado &resultado, TablePipeline &pipeline)
{
    static const char *const semanas[] = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"};
    static const char *const meses[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    pipeline.clear();
    for (const Dia &d : resultado.dias) {
        QVariantList v{d.data, d.ano, d.mes, d.semana, QString::fromLatin1(semanas[d.data.dayOfWeek() - 1]),
                       QString::fromLatin1(meses[d.mes - 1])};
        for (int m = 0; m < Medidas; ++m) v << d.dia[m].toDouble() << d.total[m].toDouble();
        pipeline.addRow(v);
    }
}

namespace {

const char *const Cabecalhos[] = {"Faturado", "Recebido (1)", "A Receber (2)", "Receita (A=1+2)", "Pago (3)",
                                  "A Pagar (4)", "Desp (B=3+4)", "Res. Real (1-3)", "Res.Prev. (2-4)", "Res.Final (A-B)"};

Report Base(const QString &nome, double primeira, double *largura, Band **cabecalho)
{
    Report r(nome);
    r.paper = Paper::a4(Orientation::Landscape);
    r.main.pipeline = QStringLiteral("Analise");
    const double w = LarguraUtil(r);
    *largura = (w - primeira) / int(Medidas);
    Band &c = CabecalhoPadrao(r, RotuloSistema::Brivasol);
    const double y = AlturaCabecalhoPadrao;
    for (int m = 0; m < Medidas; ++m)
        c.addLabel(QString::fromUtf8(Cabecalhos[m]), {primeira + m * *largura, y, *largura, 4}).setBold().setFontSize(6).setAlign(Align::Center);
    // the opening position
    c.addLabel(QStringLiteral("Posição"), {0, y + 4.5, primeira, 4}).setBold().setFontSize(6);
    const struct { Medida m; const char *campo; } posicao[] = {{Receber, "VL_RECEBER"}, {Pagar, "VL_PAGAR"}, {Previsto, "VL_PREVISTO"}};
    for (const auto &p : posicao)
        c.addField(QString::fromLatin1(p.campo), {primeira + int(p.m) * *largura, y + 4.5, *largura, 4}, QStringLiteral("Configuracao"))
            .setFormat(QStringLiteral("#,0.00;-#,0.00")).setAlign(Align::Right).setFontSize(6);
    c.addLine({0, y + 9, w, 0});
    c.height = y + 10;
    *cabecalho = &c;
    return r;
}

void Valores(Band &b, double primeira, double largura, double y, const QString &sufixo, AggregateFunction funcao,
             const QString &grupo, bool comoCampo)
{
    for (int m = 0; m < Medidas; ++m) {
        const QString campo = NomeMedida(m) + sufixo;
        const QRectF onde{primeira + m * largura, y, largura / (comoCampo ? 2 : 1), 4};
        Item &it = comoCampo ? b.addField(campo, onde) : b.addAggregate(funcao, campo, {primeira + m * largura, y, largura, 4}, grupo);
        it.setFormat(QStringLiteral("#,0.00;-#,0.00")).setAlign(Align::Right).setFontSize(5);
    }
}

} // namespace

Report LayoutDiario()
{
    const double primeira = 20;
    double largura = 0;
    Band *cabecalho = nullptr;
    Report r = Base(QStringLiteral("Relatório de Análise Financeira Diário"), primeira, &largura, &cabecalho);
    r.main.addGroup(QStringLiteral("Semana"), QStringLiteral("NR_SEMANA"));
    Band &d = r.main.addBand(BandType::Detail, 4);
    d.addField(QStringLiteral("DT_MOVIMENTO"), {0, 0, 12, 4}).setFormat(QStringLiteral("dd/mm")).setFontSize(6);
    d.addField(QStringLiteral("TX_SEMANA"), {12, 0, 8, 4}).setFontSize(6);
    // each measure: the day on the left half, the running total on the right
    for (int m = 0; m < Medidas; ++m) {
        d.addField(NomeMedida(m) + QStringLiteral("_DIA"), {primeira + m * largura, 0, largura / 2, 4})
            .setFormat(QStringLiteral("#,0.00;-#,0.00")).setAlign(Align::Right).setFontSize(5);
        d.addField(NomeMedida(m) + QStringLiteral("_TOTAL"), {primeira + m * largura + largura / 2, 0, largura / 2, 4})
            .setFormat(QStringLiteral("#,0.00;-#,0.00")).setAlign(Align::Right).setFontSize(5);
    }
    Band &semana = r.main.addBand(BandType::GroupFooter, 5, QStringLiteral("Semana"));
    semana.addLabel(QStringLiteral("TOTAL SEMANA"), {0, 0.5, primeira, 4}).setBold().setFontSize(6);
    Valores(semana, primeira, largura, 0.5, QStringLiteral("_DIA"), AggregateFunction::Sum, QStringLiteral("Semana"), false);
    Band &total = r.main.addBand(BandType::Summary, 6);
    total.addLine({0, 0.5, LarguraUtil(r), 0});
    total.addLabel(QStringLiteral("TOTAL MÊS"), {0, 1, primeira, 4}).setBold().setFontSize(6);
    Valores(total, primeira, largura, 1, QStringLiteral("_TOTAL"), AggregateFunction::Last, QString(), false);
    RodapePadrao(r);
    return r;
}

Report LayoutMensal()
{
    const double primeira = 20;
    double largura = 0;
    Band *cabecalho = nullptr;
    Report r = Base(QStringLiteral("Relatório de Análise Financeira Mensal"), primeira, &largura, &cabecalho);
    r.main.addGroup(QStringLiteral("Mes"), QStringLiteral("NR_MES"));
    r.main.addBand(BandType::Detail, 0).visible = false;
    Band &mes = r.main.addBand(BandType::GroupFooter, 9, QStringLiteral("Mes"));
    mes.addField(QStringLiteral("TX_MES"), {0, 0, 10, 4}).setBold().setFontSize(6);
    mes.addLabel(QStringLiteral("Mês"), {10, 0, 10, 4}).setFontSize(6);
    Valores(mes, primeira, largura, 0, QStringLiteral("_DIA"), AggregateFunction::Sum, QStringLiteral("Mes"), false);
    mes.addLabel(QStringLiteral("Acumulado"), {7.5, 4.5, 12.5, 4}).setFontSize(6);
    Valores(mes, primeira, largura, 4.5, QStringLiteral("_DIA"), AggregateFunction::Sum, QString(), false);
    Band &total = r.main.addBand(BandType::Summary, 6);
    total.addLine({0, 0.5, LarguraUtil(r), 0});
    total.addLabel(QStringLiteral("TOTAL"), {0, 1, primeira, 4}).setBold().setFontSize(6);
    Valores(total, primeira, largura, 1, QStringLiteral("_DIA"), AggregateFunction::Sum, QString(), false);
    RodapePadrao(r);
    return r;
}

} // namespace AnaliseFinanceira

// ---- the window ----------------------------------------------------------------------------

TrelAnaliseFinanceira::TrelAnaliseFinanceira(QWidget *owner, Connection *conexao)
    : TmstMaster(QStringLiteral("relAnaliseFinanceira"), owner),
      m_conexao(conexao ? *conexao : dtmSistema->IBODatabase()),
      m_tblCentros(std::make_unique<DataSet>(&m_conexao)),
      m_pplConfiguracao(std::make_unique<CallbackPipeline>(
          QStringLiteral("Configuracao"), [this](const QString &campo) { return pplConfiguracaoGetFieldValue(campo); })),
      m_pplAnalise(std::make_unique<TablePipeline>(QStringLiteral("Analise"), AnaliseFinanceira::CamposPipeline()))
{
    setWindowTitle(QStringLiteral("Relatório de Análise Financeira"));
    auto *corpo = new QVBoxLayout(pnlCorpo);
    GrupoPeriodo(pnlCorpo, corpo, edtDataInicial, edtDataFinal);

    GrupoTodos(pnlCorpo, corpo, QStringLiteral(" Centro de Custo "), QStringLiteral("Todos"), chkCentrosCusto, cmbCentrosCusto);
    m_tblCentros->setSql(QStringLiteral("SELECT ID_CENTROCUSTO, TX_TITULO FROM ORV_CENTROSCUSTO WHERE TP_SITUACAO = 'A' "
                                        "ORDER BY CD_CLASSIFICACAO, TX_TITULO"));
    m_filtroCentro = new FiltroTodos(chkCentrosCusto, cmbCentrosCusto, m_tblCentros.get(), QStringLiteral("ID_CENTROCUSTO"),
                                     QStringLiteral("TX_TITULO"), QStringLiteral("Centro de Custo: "), this);

    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Formato "), {&rdbDiario, &rdbMensal},
                {QStringLiteral("Diário"), QStringLiteral("Mensal")});

    btnVisualizar = BotaoVisualizar(pnlCorpo, corpo);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });

    DatasPadrao(edtDataInicial, edtDataFinal);
}

TrelAnaliseFinanceira::~TrelAnaliseFinanceira() = default;

AnaliseFinanceira::Filtros TrelAnaliseFinanceira::FiltrosEscolhidos() const
{
    AnaliseFinanceira::Filtros f;
    f.inicio = edtDataInicial->Data();
    f.fim = edtDataFinal->Data();
    f.centroCusto = m_filtroCentro->Chave();
    f.mensal = rdbMensal->isChecked();
    return f;
}

QVariant TrelAnaliseFinanceira::pplConfiguracaoGetFieldValue(const QString &campo) const
{
    const QString nome = campo.toUpper();
    if (nome == QLatin1String("TX_PERIODO")) return Periodo;
    if (nome == QLatin1String("TX_TITULO")) return Titulo;
    if (nome == QLatin1String("VL_RECEBER")) return UltimoResultado.receber.toDouble();
    if (nome == QLatin1String("VL_PAGAR")) return UltimoResultado.pagar.toDouble();
    if (nome == QLatin1String("VL_PREVISTO")) return UltimoResultado.previsto.toDouble();
    return QVariant();
}

void TrelAnaliseFinanceira::btnVisualizarClick()
{
    if (!Direitos::PermitirJanela(QStringLiteral("TrelAnaliseFinanceira"))) return;
    const AnaliseFinanceira::Filtros f = FiltrosEscolhidos();
    if (!f.inicio.isValid() || !f.fim.isValid()) {
        Dialogs::information(QStringLiteral("Informe o período."));
        return;
    }
    if (!PeriodosEmOrdem(this)) return;
    {
        BusyCursor ampulheta;
        UltimoResultado = AnaliseFinanceira::Calcular(m_conexao, f);
    }
    if (!UltimoResultado.ok) return;
    Titulo = QStringLiteral("Centro de Custo: ") + (f.centroCusto.isValid() ? m_filtroCentro->Texto() : QStringLiteral("Todos"));
    Periodo = QStringLiteral("Período: ") + edtDataInicial->Texto() + QStringLiteral(" a ") + edtDataFinal->Texto();
    AnaliseFinanceira::PreencherPipeline(UltimoResultado, *m_pplAnalise);
    Report layout = f.mensal ? AnaliseFinanceira::LayoutMensal() : AnaliseFinanceira::LayoutDiario();
    Exibir(layout, {m_pplAnalise.get(), m_pplConfiguracao.get()});
}

void TrelAnaliseFinanceira::Exibir(Report &layout, const QList<DataPipeline *> &pipelines)
{
    VisualizarRelatorio(layout, pipelines, this);
}
