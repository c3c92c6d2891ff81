#pragma once
// Relatório de Análise Financeira: for every day of a period, what was
// invoiced to clients, received, still to receive, paid and still to pay, the
// day's results and their running totals, day by day with weekly subtotals
// ("Diário") or summed by month ("Mensal").  The open amounts due before the
// period are the opening position.
//
// AnaliseFinanceira::Calcular gives the day rows from one grouped query per
// measure; the window only reads the filters and previews.
#include "mstMaster.h"
#include "money/Currency.h"
#include "report/DataPipeline.h"
#include "report/ReportModel.h"
#include <QDate>
#include <QVariant>
#include <memory>

class CaixaData;
class Connection;
class DataSet;
class FiltroTodos;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace AnaliseFinanceira {

struct Filtros {
    QDate inicio, fim;
    QVariant centroCusto; // invalid: all
    bool mensal = false;
};

// The ten measures, in the order of the layouts.
enum Medida { Vendido, Recebido, Receber, Receita, Pago, Pagar, Despesas, Real, Previsto, Final, Medidas };
QString NomeMedida(int medida); // "VL_VENDIDO", ...

struct Dia {
    QDate data;
    int ano = 0, mes = 0, semana = 0;
    Currency dia[Medidas];
    Currency total[Medidas];
};

struct Resultado {
    bool ok = true;
    QList<Dia> dias;
    Currency receber, pagar, previsto; // the opening position
    const Dia *em(const QDate &data) const;
};

Resultado Calcular(Connection &conexao, const Filtros &filtros);

// Fields of the day pipeline "Analise": DT_MOVIMENTO, NR_ANO, NR_MES,
// NR_SEMANA, TX_SEMANA ("SEG"...), TX_MES ("JAN"...), and VL_<medida>_DIA /
// VL_<medida>_TOTAL.
QStringList CamposPipeline();
void PreencherPipeline(const Resultado &resultado, TablePipeline &pipeline);

// "Relatório de Análise Financeira Diário" and "... Mensal".
Report LayoutDiario();
Report LayoutMensal();

}

class TrelAnaliseFinanceira : public TmstMaster {
    Q_OBJECT
public:
    explicit TrelAnaliseFinanceira(QWidget *owner = nullptr, Connection *conexao = nullptr);
    ~TrelAnaliseFinanceira() override;

    CaixaData *edtDataInicial;
    CaixaData *edtDataFinal;
    QCheckBox *chkCentrosCusto;
    QComboBox *cmbCentrosCusto;
    QRadioButton *rdbDiario, *rdbMensal;
    QPushButton *btnVisualizar;

    QString Titulo, Periodo;
    AnaliseFinanceira::Resultado UltimoResultado;

    AnaliseFinanceira::Filtros FiltrosEscolhidos() const;
    // "TX_TITULO" (the cost centre), "TX_PERIODO", "VL_RECEBER", "VL_PAGAR", "VL_PREVISTO".
    QVariant pplConfiguracaoGetFieldValue(const QString &campo) const;
    DataPipeline &pplConfiguracao() { return *m_pplConfiguracao; }
    TablePipeline &pplAnalise() { return *m_pplAnalise; }

    void btnVisualizarClick();

protected:
    virtual void Exibir(Report &layout, const QList<DataPipeline *> &pipelines);

private:
    Connection &m_conexao;
    std::unique_ptr<DataSet> m_tblCentros;
    FiltroTodos *m_filtroCentro;
    std::unique_ptr<CallbackPipeline> m_pplConfiguracao;
    std::unique_ptr<TablePipeline> m_pplAnalise;
};
