#pragma once
// Report preview and the report layouts kept in the database.
//
// Every report the system shows on screen goes through VisualizarRelatorio:
// the window builds and opens its datasets, fills its header texts, and hands
// over its layout (built in code) and its pipelines.  The layout actually used
// is the one kept in SIS_RELATORIOS under the layout's name (Report::name): the
// first preview writes the built-in layout there, every later one reads it back,
// and the designer of the preview writes the user's changes to it.
//
//   Report rep = LayoutsPagamentos::RelatorioPagamentos();
//   DataSetPipeline ppl(QStringLiteral("Pagamentos"), &qryPagamentos);
//   VisualizarRelatorio(rep, {&ppl, &pplConfiguracao});
//
// Besides the window's pipelines every layout may read "Sistema" (CD_VERSAO,
// TX_MODULO, TX_SISTEMA) and "Empresa" (the SIS_EMPRESA row).
#include "report/ReportModel.h"
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class CallbackPipeline;
class Connection;
class DataPipeline;
class DataSet;
class DataSetPipeline;
class QWidget;

// The pipelines of the system data module that every layout can read.
class PipelinesSistema {
public:
    // Opens the company row on `conexao`.
    explicit PipelinesSistema(Connection &conexao);
    ~PipelinesSistema();
    PipelinesSistema(const PipelinesSistema &) = delete;
    PipelinesSistema &operator=(const PipelinesSistema &) = delete;

    DataPipeline &pplSistema();
    DataPipeline &pplEmpresa();
    DataSet &tblEmpresa();
    QList<DataPipeline *> Lista();

    // The values of "Sistema" for a field name (empty for any other name).
    static QVariant ValorSistema(const QString &campo);

private:
    std::unique_ptr<DataSet> m_tblEmpresa;
    std::unique_ptr<CallbackPipeline> m_pplSistema;
    std::unique_ptr<DataSetPipeline> m_pplEmpresa;
};

// Report layouts kept by name in SIS_RELATORIOS (TX_RELATORIO the name,
// TL_RELATORIO the layout's XML; key from the counter "SIS_RELATORIOS", stamps).
class LayoutsRelatorio {
public:
    LayoutsRelatorio(Connection &conexao, std::function<int()> idUsuario);
    ~LayoutsRelatorio();

    // The dataset of the layouts, standing on the row of the last name looked up.
    DataSet &tblRelatorios();

    enum class Resultado {
        Carregado,  // the kept layout replaced the built-in one
        Gravado,    // first use: a row now holds the built-in layout
        Ausente,    // nothing kept and nothing written (Localizar only)
        Falha,      // a database error, or a kept layout that cannot be read
    };

    // The preview's rule: a kept layout under relatorio.name replaces
    // `relatorio` (its name stays); without one, a row is appended holding
    // `relatorio` as it is.  A kept layout that cannot be read is a failure
    // (*erro says why) and `relatorio` is left as it was.
    Resultado CarregarOuGravar(Report &relatorio, QString *erro = nullptr);
    // Only reads: a kept layout replaces `relatorio`; nothing is written.
    Resultado Carregar(Report &relatorio, QString *erro = nullptr);
    // Writes a layout to the row of its name (appending the row when missing).
    bool Gravar(const QString &nome, const QByteArray &xml);

    // The name as the table keeps it (cut to the width of TX_RELATORIO).
    QString NomeGuardado(const QString &nome);

private:
    bool Localizar(const QString &nome);
    Resultado Ler(Report &relatorio, QString *erro);

    Connection &m_conexao;
    std::unique_ptr<DataSet> m_tbl;
};

// The message of a kept layout that cannot be read (damaged, or nested past
// the limits of a layout), naming it.
QString LayoutIlegivel(const QString &nome, const QString &motivo);

// Opens the preview window modally on the layout and returns when the user
// closes it.  `relatorio` is left holding the layout that was shown (the kept
// one, or the designer's changes).  Uses dtmSistema's connection and state.
void VisualizarRelatorio(Report &relatorio, const QList<DataPipeline *> &pipelines, QWidget *pai = nullptr);

// Prints the report without a dialog to a PDF file, replacing an earlier one,
// with the layout kept under its name when there is one (nothing is written
// to SIS_RELATORIOS).  False when the file cannot be written.
bool ImprimirRelatorioPdf(Report &relatorio, const QList<DataPipeline *> &pipelines, const QString &arquivo,
                          QString *erro = nullptr);
