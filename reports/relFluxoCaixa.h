#pragma once
// Relatório de Fluxo de Caixa: for a period cut into columns (months, weeks or
// days), what comes in per current account or per cost centre, what goes out
// per expense account, the movements of the investment accounts and the
// running balance from the opening balance to the final balance.
//
// The figures come from FluxoCaixa::Calcular, a plain function of the
// connection and the filters, so the window only reads the choices, runs it
// and previews the rows.  Every group of rows is filled by one grouped query
// (receipts per account or centre, transfers per account, payables per expense
// account), whose rows are placed on the row's column by date.
#include "mstMaster.h"
#include "money/Currency.h"
#include "report/DataPipeline.h"
#include "report/ReportModel.h"
#include <QDate>
#include <QList>
#include <QVariant>
#include <array>
#include <memory>

class CaixaData;
class Connection;
class DataSet;
class FiltroTodos;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class SqlRelatorio;

// ---- columns of a period ------------------------------------------------------

struct ColunaPeriodo {
    QDate inicio, fim;
    QString titulo;
};

enum class FormatoColunas { Total, Mensal, Semanal, Diario };

// The columns of a period, at most `maximo`:
//  Total   one column, start to end, headed "Total";
//  Mensal  whole months counted from the start ("JAN/26");
//  Semanal to the next Sunday ("04 a 08/03/26");
//  Diario  one day each ("04/03").
// A column's end after the period's end is cut to it; the column that reaches
// the end is the last.  An end before the start gives one column.
QList<ColunaPeriodo> ColunasPeriodo(FormatoColunas formato, const QDate &inicio, const QDate &fim, int maximo);

// The heading "Período: ..." of a report in columns: the days its columns
// cover; when they stop before the period's end it says which later days
// were not shown.
QString TextoPeriodoColunas(const QList<ColunaPeriodo> &colunas, const QDate &inicio, const QDate &fim);

// A landscape layout of a row table with value columns: the common header
// with `titulo`, a heading row of `rotuloConta`, TX_COLUNA_01.. of
// "Configuracao" and the three closing headings, then one line per row of
// `pipeline` (TX_TITULO, VL_01.., VL_MEDIO, VL_TOTAL, PR_DISTRIBUICAO).
Report LayoutPlanilha(const QString &nome, const QString &titulo, const QString &pipeline, int colunas,
                      const QString &rotuloConta, const QString &rotuloMedia, const QString &rotuloTotal,
                      const QString &rotuloDistribuicao);

// ---- the computation ------------------------------------------------------------

namespace FluxoCaixa {

enum class Formato { Mensal, Semanal, Diario15, Diario31 };
enum class Recebimentos { PorContaCorrente, PorCentrosCusto };

struct Filtros {
    QDate inicio, fim;
    Formato formato = Formato::Mensal;
    bool analitico = false;
    Recebimentos recebimentos = Recebimentos::PorContaCorrente;
    // The chart row of the chosen current account; invalid for "Todas".
    QVariant contaCorrente;
};

struct Linha {
    QVariant idPlanoConta, idCentroCusto;
    QString grupo;          // "R", "I", "D", "S" or empty
    QString conta;          // "S", "A", "C" or empty
    QString calculo;        // "+", "-" or empty
    QString classificacao;
    QString titulo;
    std::array<Currency, 31> valores{};
    Currency total, medio;
    QVariant distribuicao;  // empty when the row has no share
};

struct Resultado {
    QList<ColunaPeriodo> colunas;
    QList<Linha> linhas;
    Currency saldoInicial;
    bool ok = true;         // false when a query failed (the error went to the connection)
    QString mensagem;       // why the report cannot be made, when it is not a database error
    // The note printed under the rows: where the overdue open titles are, and
    // that they stay out of the balances (empty when no column reaches today).
    QString nota;

    const Linha *linha(const QString &titulo) const; // by trimmed title
};

int NumeroColunas(Formato formato);

// A period from today or earlier opens with what the current accounts held
// at the start of its first day (their available balance, SaldoConta); one
// that starts after today with what they hold today carried forward by what
// moves from today to the day before its first day, counted as its columns
// count (settled titles, open titles due then, transfers), so a day closes
// with the same balance wherever the report starts.  Open titles overdue
// today are shown in the rows "VENCIDOS A RECEBER" and "VENCIDOS A PAGAR" in
// the first column that is today or later, outside the balance rows.  By cost
// centre the same receipts count as by account: on the day they reached one
// of the report's accounts.  Settled titles count at the amounts that moved the
// accounts, on the day the day sheets count them; open titles at their
// document value on their due date, from today on.  A payment that moved no
// account of the report stays out of it.  With one account chosen, transfers
// to and from other current accounts have a row of their own.
Resultado Calcular(Connection &conexao, const Filtros &filtros);
// The statements Calcular runs for the accounts and the cells, as it would run
// them (the plain side of the report's benchmark).
QList<SqlRelatorio> ConsultasAgrupadas(Connection &conexao, const Filtros &filtros);

// The layout of a format: "Fluxo de Caixa Mensal", "Fluxo de Caixa Semanal",
// "Fluxo de Caixa Diário (15 dias)", "Fluxo de Caixa Diário  (31 dias)".
Report Layout(Formato formato);

// The rows as the layouts read them (pipeline "Fluxo").
void PreencherPipeline(const Resultado &resultado, TablePipeline &pipeline);
QStringList CamposPipeline();

}

// ---- the window ------------------------------------------------------------------

class TrelFluxoCaixa : public TmstMaster {
    Q_OBJECT
public:
    // Reads the database of dtmSistema unless another connection is given.
    explicit TrelFluxoCaixa(QWidget *owner = nullptr, Connection *conexao = nullptr);
    ~TrelFluxoCaixa() override;

    CaixaData *edtDataInicial;
    CaixaData *edtDataFinal;
    QCheckBox *chkContaCorrente;
    QComboBox *cmbContaCorrente;
    QRadioButton *rdbMensal, *rdbSemanal, *rdbDiario15, *rdbDiario31;
    QRadioButton *rdbSintetico, *rdbAnalitico;
    QRadioButton *rdbContaCorrente, *rdbCentrosCusto;
    QPushButton *btnVisualizar;

    // Header texts of the last run.
    QString Titulo, Periodo;
    QStringList Colunas;
    FluxoCaixa::Resultado UltimoResultado;

    FluxoCaixa::Filtros FiltrosEscolhidos() const;
    QVariant pplConfiguracaoGetFieldValue(const QString &campo) const;
    DataPipeline &pplConfiguracao() { return *m_pplConfiguracao; }
    TablePipeline &pplFluxo() { return *m_pplFluxo; }

    void btnVisualizarClick();

protected:
    virtual void Exibir(Report &layout, const QList<DataPipeline *> &pipelines);

private:
    Connection &m_conexao;
    std::unique_ptr<DataSet> m_tblContas;
    FiltroTodos *m_filtroConta;
    std::unique_ptr<CallbackPipeline> m_pplConfiguracao;
    std::unique_ptr<TablePipeline> m_pplFluxo;
};
