#pragma once
// The report preview window: pages, zoom, print, the layout designer and the
// report as a PDF attachment through the desktop mail program.  It lives for
// one report, handed in with setRelatorio before it is shown; the layout kept
// under the report's name in SIS_RELATORIOS is loaded (or written the first
// time) once the window is on screen.
#include "VisualizarRelatorio.h"
#include "report/ReportEngine.h"
#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;
class ReportDesigner;
class ReportPreview;

// Why a layout cannot be printed with the engine's pipelines: nested past the
// limits of a layout, or naming fields and pipelines they do not have; in the
// user's words, naming the layout, and empty when it can be printed.
QString LayoutIncompleto(const Report &relatorio, const ReportEngine &engine);

class TfrmVisualizarRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVisualizarRelatorio(QWidget *owner = nullptr);
    ~TfrmVisualizarRelatorio() override;

    // The report to show and the pipelines its layout reads (the system's
    // "Sistema" and "Empresa" are added by the window).
    void setRelatorio(Report *relatorio, const QList<DataPipeline *> &pipelines);
    Report *relatorio() const { return m_relatorio; }
    ReportEngine &engine() { return m_engine; }
    LayoutsRelatorio &layouts() { return *m_layouts; }
    // What the last look-up of the layout did.
    LayoutsRelatorio::Resultado resultadoLayout() const { return m_resultado; }
    // The PDF file written by the last "Enviar".
    QString ArquivoPdf() const;

    // Controls, named as the window's description names them.
    ReportPreview *ppViewer = nullptr;
    QWidget *pnlPreviewBar = nullptr;
    QToolButton *btnImprimir = nullptr;
    QToolButton *spbPreviewWhole = nullptr;
    QToolButton *spbPreviewFirst = nullptr;
    QToolButton *spbPreviewPrior = nullptr;
    QToolButton *spbPreviewNext = nullptr;
    QToolButton *spbPreviewLast = nullptr;
    QToolButton *spbPreviewWidth = nullptr;
    QToolButton *spbPreview100Percent = nullptr;
    QToolButton *btnEmail = nullptr;
    QLineEdit *mskPreviewPercentage = nullptr;
    QLineEdit *mskPreviewPage = nullptr;
    QToolButton *btnEditar = nullptr;
    QToolButton *spbPreviewCancel = nullptr;
    QLabel *pnlStatusBar = nullptr;
    QWidget *pnlEmail = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtAssunto = nullptr;
    QPlainTextEdit *edtCorpo = nullptr;
    QPushButton *btnEnviar = nullptr;
    QTimer *tmrShow = nullptr;

    // Event handlers.
    void tmrShowTimer();
    void btnImprimirClick();
    void spbPreviewWholeClick();
    void spbPreviewWidthClick();
    void spbPreview100PercentClick();
    void spbPreviewFirstClick();
    void spbPreviewPriorClick();
    void spbPreviewNextClick();
    void spbPreviewLastClick();
    void mskPreviewPageEnter();
    void mskPreviewPercentageEnter();
    void spbPreviewCancelClick();
    void btnEditarClick();
    void btnEmailClick();
    void btnEnviarClick();

    // Generates the pages into the preview; false when cancelled.
    bool GerarPaginas();
    bool isBusy() const;

signals:
    // The designer is open (tests drive it from here).
    void designerAberto(ReportDesigner *designer);

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void ppViewerPageChange(int page, int pageCount);
    void ppViewerBusyChange(bool busy);
    void MostrarPercentual();
    void SoltarBotoesZoom(QToolButton *pressionado);
    const GeneratedReport *PaginasCompletas();
    // Whether the layout can be printed; otherwise the user is told why.
    bool PodeImprimir();
    // A close asked for while the pages are being generated: the generation
    // is cancelled and the window closes as soon as the viewer is free.
    void FecharAoLiberar(int resultado);

    Report *m_relatorio = nullptr;
    // The window's own copy of the report handed in: the kept layout is loaded
    // into it, so the owner's report keeps its built-in layout, and a layout
    // reset by deleting its row is written back as built in, never as it was
    // loaded before.
    Report m_copia;
    ReportEngine m_engine;
    std::unique_ptr<PipelinesSistema> m_sistema;
    std::unique_ptr<LayoutsRelatorio> m_layouts;
    LayoutsRelatorio::Resultado m_resultado = LayoutsRelatorio::Resultado::Ausente;
    std::unique_ptr<GeneratedReport> m_paginasImpressao;
    QString m_arquivoPdf;
    bool m_layoutLido = false;
    std::optional<int> m_fechamentoPendente;
    // closed (done) since it was last shown
    bool m_fechada = false;
};
