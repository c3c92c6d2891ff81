#pragma once
// Demonstrativo de Resultados: for each revenue and expense account of the
// chart, the receivables and payables of a period in one column or in
// monthly, weekly or daily columns, the synthetic accounts summed from their
// analytic ones, a result row (revenues minus expenses), totals, averages and
// shares.
//
// Each run writes its rows to the work table ORV_DEMRES, a global temporary
// table the database declares once: its rows are the attachment's own, so two
// runs at once on two computers never meet, and each run of one attachment has
// a number of its own (ID_EXECUCAO).  The layouts read the run's rows, which
// are deleted when the preview closes.  The amounts come from grouped queries, one per kind of sum
// (titles and their cost splits, by account and day), placed on the columns
// by date.
#include "mstMaster.h"
#include "relFluxoCaixa.h"
#include "money/Currency.h"
#include "report/DataPipeline.h"
#include "report/ReportModel.h"
#include <QDate>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>

class CaixaData;
class Connection;
class DataSet;
class DataSetPipeline;
class FiltroTodos;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace DemonstrativoResultados {

enum class Formato { Total, Mensal, Semanal, Diario };
enum class Tipo { Realizado, Previsto, Apropriado };

// The key of the result row: chart keys are positive, so no account has it.
constexpr int IdResultado = -1;

struct Filtros {
    QDate inicio, fim;
    Formato formato = Formato::Total;
    bool analitico = false;
    QString custo = QStringLiteral("Todos");          // "Todos", "Sim", "Não"
    QString contabilizado = QStringLiteral("Todos");
    Tipo tipo = Tipo::Realizado;
    bool somenteComMovimento = true;
    // The chosen cost centre (invalid: all).
    QVariant centroCusto;
    // A user limited to some cost centres: with no centre chosen, only these
    // count (none: nothing counts).
    std::optional<QList<int>> centrosPermitidos;
};

struct Linha {
    int id = 0;
    QString grupo, conta, classificacao, titulo;
    std::array<Currency, 31> valores{};
    Currency total, medio;
    QVariant distribuicao;
};

struct Resultado {
    bool ok = false;
    int execucao = 0;               // the run's rows in the work table (0: none written)
    QList<ColunaPeriodo> colunas;
    QList<Linha> linhas;            // as the work table holds them, in the report's order
    const Linha *linha(int id) const;
    const Linha *linha(const QString &titulo) const; // by trimmed title
};

int NumeroColunas(Formato formato);

// The work table of the runs.
inline const QString TabelaTrabalho = QStringLiteral("ORV_DEMRES");

// Computes the run and writes it to the work table (Resultado::execucao);
// the rows are read back from it.  The caller deletes them (ApagarExecucao).
Resultado Montar(Connection &conexao, const Filtros &filtros);
bool ApagarExecucao(Connection &conexao, int execucao);
// Montar, then delete the run's rows.
Resultado Calcular(Connection &conexao, const Filtros &filtros);

// The statement that reads a run's rows for the layouts.
QString SqlLeitura(int execucao);

// "Relatório de Custos Total", "... Mensal", "... Semanal", "... Diário".
Report Layout(Formato formato);

}

class TrelDemonstrativoResultados : public TmstMaster {
    Q_OBJECT
public:
    // Reads the database of dtmSistema unless another connection is given.
    explicit TrelDemonstrativoResultados(QWidget *owner = nullptr, Connection *conexao = nullptr);
    ~TrelDemonstrativoResultados() override;

    CaixaData *edtDataInicial;
    CaixaData *edtDataFinal;
    QCheckBox *chkCentrosCusto;
    QComboBox *cmbCentrosCusto;
    QRadioButton *rdbTotal, *rdbMensal, *rdbSemanal, *rdbDiario;
    QRadioButton *rdbSintetico, *rdbAnalitico;
    QComboBox *cmbCusto;
    QComboBox *cmbContabilizado;
    QRadioButton *rdbRealizado, *rdbPrevisto, *rdbApropriado;
    QCheckBox *chkContasMovimento;
    QPushButton *btnVisualizar;

    QString Titulo, Periodo;
    QStringList Colunas;
    int UltimaExecucao = 0; // the rows of the last run (deleted after the preview)

    DemonstrativoResultados::Filtros FiltrosEscolhidos() const;
    QVariant pplConfiguracaoGetFieldValue(const QString &campo) const;
    DataPipeline &pplConfiguracao() { return *m_pplConfiguracao; }
    DataSet &tblAnalise() { return *m_tblAnalise; }

    // The list of cost centres: all, or the user's own when limited.
    void FormShow();
    void btnVisualizarClick();

protected:
    virtual void Exibir(Report &layout, const QList<DataPipeline *> &pipelines);

private:
    Connection &m_conexao;
    std::unique_ptr<DataSet> m_tblCentros;
    std::unique_ptr<DataSet> m_tblAnalise;
    FiltroTodos *m_filtroCentro;
    std::optional<QList<int>> m_centrosPermitidos;
    std::unique_ptr<CallbackPipeline> m_pplConfiguracao;
    std::unique_ptr<DataSetPipeline> m_pplPlanilha;
};
