/*
 * Report preview dialog with a toolbar for printing, zooming and paging, a hidden e-mail panel,
 * the ReportPreview viewer and a status line. setRelatorio copies the caller's report and
 * registers the caller's pipelines, then adds the system pipelines whose names are still free.
 * After a show, a single-shot timer waits until the viewer is idle, reads or stores the kept
 * layout through LayoutsRelatorio, and generates the pages. Generating, printing and e-mailing all
 * pass through PodeImprimir, which refuses layouts that name missing data. A close asked for
 * during a generation cancels it and is replayed once busyChanged reports idle.
 */
#include "frmVisualizarRelatorio.h"
#include "money/TypedNumber.h"
#include "Direitos.h"
#include "dtmSistema.h"
#include "FuncoesGerais.h"
#include "Relogio.h"
#include "db/DataSet.h"
#include "report/ReportDesigner.h"
#include "ui/ScreenFit.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"
#include "ui/Cursor.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Handed to LayoutsRelatorio as a function rather than a value, so the user id is read when it is
// needed and not fixed at construction; without dtmSistema the id is 0.
int idUsuarioAtual() { return dtmSistema ? dtmSistema->IdUsuario : 0; }

// Digits of a masked box ("075%" -> 75); -1 when it holds none.
int numeroDigitado(const QString &texto)
{
    // Only digits are kept: "075%" gives "075", which is 75, and "  %" gives no digits, so -1.
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit()) digitos += c;
    return digitos.isEmpty() ? -1 : digitos.toInt();
}

} // namespace

TfrmVisualizarRelatorio::TfrmVisualizarRelatorio(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmVisualizarRelatorio"));
    setWindowTitle(QStringLiteral("Visualizar Relatório"));
    buildUi();

    // On create: the layouts and the system's pipelines, then the timer that
    // loads the layout once the window is on screen.
    Connection &conexao = dtmSistema->IBODatabase();
    // dtmSistema is dereferenced without a check, so this dialog may only be built once the system
    // data module exists. Both helpers share its connection.
    m_layouts = std::make_unique<LayoutsRelatorio>(conexao, idUsuarioAtual);
    m_sistema = std::make_unique<PipelinesSistema>(conexao);
    tmrShow = new QTimer(this);
    tmrShow->setObjectName(QStringLiteral("tmrShow"));
    tmrShow->setSingleShot(true);
    // A 1 ms single shot makes the layout read run from the event loop, after the show has been
    // fully processed.
    tmrShow->setInterval(1);
    connect(tmrShow, &QTimer::timeout, this, guarded([this] { tmrShowTimer(); }));
}

TfrmVisualizarRelatorio::~TfrmVisualizarRelatorio() = default;

void TfrmVisualizarRelatorio::buildUi()
{
    // the page at its width beside the bars, within a 1366x768 screen
    fitToScreen(this, QSize(1000, 700));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlPreviewBar = new QWidget(this);
    pnlPreviewBar->setObjectName(QStringLiteral("pnlPreviewBar"));
    pnlPreviewBar->setFocusPolicy(Qt::StrongFocus);
    auto *bar = new QHBoxLayout(pnlPreviewBar);
    bar->setContentsMargins(4, 3, 4, 3);
    bar->setSpacing(2);

    auto botao = [&](QToolButton *&b, const char *nome, QStyle::StandardPixmap icone, const QString &texto,
                     const QString &dica, bool marcavel = false) {
        b = new QToolButton(pnlPreviewBar);
        b->setObjectName(QString::fromLatin1(nome));
        // SP_CustomBase means "no icon" here, and such buttons show only their text ("100%",
        // "Editar", "Cancelar").
        if (icone != QStyle::SP_CustomBase) b->setIcon(style()->standardIcon(icone));
        b->setText(texto);
        b->setToolTip(dica);
        b->setCheckable(marcavel);
        b->setAutoRaise(true);
        b->setToolButtonStyle(icone == QStyle::SP_CustomBase ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        // Toolbar buttons never take focus, so a click leaves the page and zoom boxes unaffected;
        // the zoom handlers move focus to pnlPreviewBar themselves.
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
        return b;
    };
    botao(btnImprimir, "btnImprimir", QStyle::SP_DialogSaveButton, QStringLiteral("Imprimir"), QStringLiteral("Imprimir Windows"));
    bar->addSpacing(8);
    botao(spbPreviewWhole, "spbPreviewWhole", QStyle::SP_TitleBarNormalButton, QStringLiteral("Página Inteira"),
          QStringLiteral("Página Inteira"), true);
    botao(spbPreviewWidth, "spbPreviewWidth", QStyle::SP_ToolBarHorizontalExtensionButton, QStringLiteral("Largura da Página"),
          QStringLiteral("Largura da Página"), true);
    botao(spbPreview100Percent, "spbPreview100Percent", QStyle::SP_CustomBase, QStringLiteral("100%"),
          QStringLiteral("100%"), true);
    mskPreviewPercentage = new QLineEdit(pnlPreviewBar);
    mskPreviewPercentage->setObjectName(QStringLiteral("mskPreviewPercentage"));
    // The mask allows at most three digits, so a typed zoom ranges from 0 to 999.
    mskPreviewPercentage->setInputMask(QStringLiteral("000%"));
    mskPreviewPercentage->setFixedWidth(52);
    bar->addWidget(mskPreviewPercentage);
    bar->addSpacing(8);
    botao(spbPreviewFirst, "spbPreviewFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira"), QStringLiteral("Primeira Página"));
    botao(spbPreviewPrior, "spbPreviewPrior", QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"), QStringLiteral("Página Anterior"));
    mskPreviewPage = new QLineEdit(pnlPreviewBar);
    mskPreviewPage->setObjectName(QStringLiteral("mskPreviewPage"));
    mskPreviewPage->setInputMask(QStringLiteral("00000"));
    mskPreviewPage->setFixedWidth(52);
    bar->addWidget(mskPreviewPage);
    botao(spbPreviewNext, "spbPreviewNext", QStyle::SP_MediaSeekForward, QStringLiteral("Próxima"), QStringLiteral("Próxima Página"));
    botao(spbPreviewLast, "spbPreviewLast", QStyle::SP_MediaSkipForward, QStringLiteral("Última"), QStringLiteral("Última Página"));
    bar->addSpacing(8);
    botao(btnEmail, "btnEmail", QStyle::SP_DirLinkIcon, QStringLiteral("E-Mail"), QStringLiteral("Enviar Relatório por E-Mail"));
    botao(btnEditar, "btnEditar", QStyle::SP_CustomBase, QStringLiteral("Editar"), QStringLiteral("Editar o Relatório"));
    botao(spbPreviewCancel, "spbPreviewCancel", QStyle::SP_CustomBase, QStringLiteral("Cancelar"), QStringLiteral("Cancelar o Relatório"));
    // Enabled only while the viewer reports itself busy (see ppViewerBusyChange).
    spbPreviewCancel->setEnabled(false);
    bar->addStretch(1);
    layout->addWidget(pnlPreviewBar);

    pnlEmail = new QWidget(this);
    pnlEmail->setObjectName(QStringLiteral("pnlEmail"));
    auto *email = new QFormLayout(pnlEmail);
    edtNome = new QLineEdit(pnlEmail);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtEndereco = new QLineEdit(pnlEmail);
    edtEndereco->setObjectName(QStringLiteral("edtEndereco"));
    edtAssunto = new QLineEdit(pnlEmail);
    edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    edtCorpo = new QPlainTextEdit(pnlEmail);
    edtCorpo->setObjectName(QStringLiteral("edtCorpo"));
    edtCorpo->setFixedHeight(80);
    btnEnviar = new QPushButton(QStringLiteral("Enviar"), pnlEmail);
    btnEnviar->setObjectName(QStringLiteral("btnEnviar"));
    // Enter in the page and zoom boxes must not send the report.
    btnEnviar->setAutoDefault(false);
    email->addRow(QStringLiteral("Nome do Destinatário"), edtNome);
    email->addRow(QStringLiteral("Endereço do Destinatário"), edtEndereco);
    email->addRow(QStringLiteral("Assunto:"), edtAssunto);
    email->addRow(QStringLiteral("Mensagem:"), edtCorpo);
    email->addRow(QString(), btnEnviar);
    pnlEmail->hide();
    layout->addWidget(pnlEmail);

    ppViewer = new ReportPreview(this);
    ppViewer->setObjectName(QStringLiteral("ppViewer"));
    ppViewer->setZoomPercent(100);
    // The viewer opens at page width, and the matching button is checked to agree with it.
    ppViewer->setZoomMode(ReportPreview::ZoomMode::PageWidth);
    spbPreviewWidth->setChecked(true);
    layout->addWidget(ppViewer, 1);

    pnlStatusBar = new QLabel(this);
    pnlStatusBar->setObjectName(QStringLiteral("pnlStatusBar"));
    pnlStatusBar->setFrameShape(QFrame::StyledPanel);
    pnlStatusBar->setMinimumHeight(20);
    layout->addWidget(pnlStatusBar);

    connect(btnImprimir, &QToolButton::clicked, this, guarded([this] { btnImprimirClick(); }));
    connect(spbPreviewWhole, &QToolButton::clicked, this, guarded([this] { spbPreviewWholeClick(); }));
    connect(spbPreviewWidth, &QToolButton::clicked, this, guarded([this] { spbPreviewWidthClick(); }));
    connect(spbPreview100Percent, &QToolButton::clicked, this, guarded([this] { spbPreview100PercentClick(); }));
    connect(spbPreviewFirst, &QToolButton::clicked, this, guarded([this] { spbPreviewFirstClick(); }));
    connect(spbPreviewPrior, &QToolButton::clicked, this, guarded([this] { spbPreviewPriorClick(); }));
    connect(spbPreviewNext, &QToolButton::clicked, this, guarded([this] { spbPreviewNextClick(); }));
    connect(spbPreviewLast, &QToolButton::clicked, this, guarded([this] { spbPreviewLastClick(); }));
    connect(mskPreviewPage, &QLineEdit::returnPressed, this, guarded([this] { mskPreviewPageEnter(); }));
    connect(mskPreviewPercentage, &QLineEdit::returnPressed, this, guarded([this] { mskPreviewPercentageEnter(); }));
    connect(spbPreviewCancel, &QToolButton::clicked, this, guarded([this] { spbPreviewCancelClick(); }));
    connect(btnEditar, &QToolButton::clicked, this, guarded([this] { btnEditarClick(); }));
    connect(btnEmail, &QToolButton::clicked, this, guarded([this] { btnEmailClick(); }));
    connect(btnEnviar, &QPushButton::clicked, this, guarded([this] { btnEnviarClick(); }));
    connect(ppViewer, &ReportPreview::pageChanged, this, [this](int page, int count) { ppViewerPageChange(page, count); });
    connect(ppViewer, &ReportPreview::busyChanged, this, [this](bool busy) { ppViewerBusyChange(busy); });
    // The viewer's status text goes straight to the bottom label.
    connect(ppViewer, &ReportPreview::statusChanged, pnlStatusBar, &QLabel::setText);
    connect(ppViewer, &ReportPreview::zoomChanged, this, [this](int) { MostrarPercentual(); });
}

QString LayoutIncompleto(const Report &relatorio, const ReportEngine &engine)
{
    QStringList motivos;
    // a layout nested past the limits is not walked any further
    const QString fundo = relatorio.depthProblem();
    if (!fundo.isEmpty()) motivos << fundo;
    // When the nesting is too deep, missingData is not consulted at all, and the depth message is
    // the only reason given.
    const QList<ReportEngine::MissingData> faltas = fundo.isEmpty() ? engine.missingData(relatorio)
                                                                    : QList<ReportEngine::MissingData>();
    // An empty result means the layout can be printed.
    if (motivos.isEmpty() && faltas.isEmpty()) return QString();
    for (const ReportEngine::MissingData &f : faltas) {
        // An empty field means a whole pipeline is missing, and an empty pipeline means the field
        // was found in no pipeline; otherwise the field is missing from that one pipeline. Reasons
        // are joined with ";\r" into a single message.
        if (f.field.isEmpty())
            motivos << QStringLiteral("o pipeline de dados \"%1\" não existe neste relatório").arg(f.pipeline);
        else if (f.pipeline.isEmpty())
            motivos << QStringLiteral("o campo \"%1\" não existe em nenhum pipeline de dados deste relatório").arg(f.field);
        else
            motivos << QStringLiteral("o campo \"%1\" não existe no pipeline de dados \"%2\"").arg(f.field, f.pipeline);
    }
    return QStringLiteral("O layout \"%1\" não pode ser impresso:\r%2.\r"
                          "Corrija o layout no editor ou apague-o para voltar ao layout original.")
        .arg(relatorio.name, motivos.join(QStringLiteral(";\r")));
}

void TfrmVisualizarRelatorio::setRelatorio(Report *relatorio, const QList<DataPipeline *> &pipelines)
{
    // The report is kept as a copy, so designer edits never reach the caller's object. A null
    // report clears m_relatorio, while m_copia keeps its old contents unused.
    if (relatorio) m_copia = *relatorio;
    m_relatorio = relatorio ? &m_copia : nullptr;
    // Pipelines are cleared first, so a second call replaces the earlier set instead of adding to
    // it.
    m_engine.clearPipelines();
    for (DataPipeline *p : pipelines) m_engine.addPipeline(p);
    // A window's own pipeline of the same name comes first.
    for (DataPipeline *p : m_sistema->Lista())
        if (!m_engine.pipeline(p->name())) m_engine.addPipeline(p);
}

QString TfrmVisualizarRelatorio::ArquivoPdf() const { return m_arquivoPdf; }

bool TfrmVisualizarRelatorio::isBusy() const { return ppViewer->isBusy(); }

// ---- opening and closing ---------------------------------------------------

void TfrmVisualizarRelatorio::showEvent(QShowEvent *event)
{
    if (m_relatorio) setWindowTitle(m_relatorio->name);
    QDialog::showEvent(event);
    // Reset on every show, so a dialog that was closed and reopened can generate again.
    m_fechada = false;
    // Every show until the layout is read arms the timer, whoever sent it:
    // the window system may deliver the first show itself.
    if (!m_layoutLido) tmrShow->start();
}

void TfrmVisualizarRelatorio::tmrShowTimer()
{
    tmrShow->stop();
    // Once the layout has been read, later timer shots do nothing, so reopening does not read it a
    // second time.
    if (!m_relatorio || m_layoutLido) return;
    // The viewer may still be generating or printing: the layout is read as
    // soon as it is free, never skipped (that would leave an empty page).
    if (isBusy()) {
        // While the viewer is busy the 1 ms timer is re-armed, which polls until the viewer is
        // free.
        tmrShow->start();
        return;
    }
    // Set before reading, so a show delivered while the read runs (for example from an error box's
    // event loop) does not arm a second read.
    m_layoutLido = true;
    // A reading stopped half-way (an error box, a lost connection) counts as
    // failed: the window says why instead of waiting for a layout.
    m_resultado = LayoutsRelatorio::Resultado::Falha;
    QString erro;
    {
        BusyCursor ampulheta;
        m_resultado = m_layouts->CarregarOuGravar(*m_relatorio, &erro);
    }
    Cursor::setNormal();
    if (m_resultado == LayoutsRelatorio::Resultado::Falha) {
        // No fallback to the built-in layout: the user sees why and the preview stays empty.
        if (!erro.isEmpty()) Dialogs::error(LayoutIlegivel(m_relatorio->name, erro));
        return;
    }
    // Pending events run before generation, and a close handled here goes through done(), which
    // sets m_fechada.
    QCoreApplication::processEvents();
    // closed meanwhile: nothing left to show
    if (m_fechada) return;
    ppViewer->setZoomMode(ReportPreview::ZoomMode::PageWidth);
    SoltarBotoesZoom(spbPreviewWidth);
    GerarPaginas();
}

bool TfrmVisualizarRelatorio::PodeImprimir()
{
    // A layout naming data this report does not have is not shown with blank
    // cells, nor one nested past the limits at all: the user reads why, and
    // the preview stays empty.
    const QString incompleto = LayoutIncompleto(*m_relatorio, m_engine);
    if (incompleto.isEmpty()) return true;
    // Pages from an earlier layout are cleared, so they are not left on screen beside the error.
    ppViewer->clear();
    Dialogs::error(incompleto);
    return false;
}

bool TfrmVisualizarRelatorio::GerarPaginas()
{
    // Returns false when there is no report, while the viewer is busy, or for an incomplete
    // layout. Each generation is stamped with the current time from Relogio.
    if (!m_relatorio || isBusy() || !PodeImprimir()) return false;
    m_engine.setPrintDateTime(Relogio::Agora());
    return ppViewer->generate(m_engine, *m_relatorio);
}

void TfrmVisualizarRelatorio::closeEvent(QCloseEvent *event)
{
    // The window does not go away under a generation or a print: closing
    // while the pages are being generated stops the generation and closes
    // once it has stopped; while printing it is refused.
    if (isBusy()) {
        event->ignore();
        // FecharAoLiberar acts only during a generation; while printing, the close is simply
        // ignored.
        FecharAoLiberar(QDialog::Rejected);
        return;
    }
    QDialog::closeEvent(event);
}

// Every ending of the dialog passes through here, including accept, reject and Esc. While busy,
// the result is held until the viewer is free.
void TfrmVisualizarRelatorio::done(int result)
{
    if (isBusy()) {
        FecharAoLiberar(result);
        return;
    }
    // The pending close is dropped and m_fechada is set, so queued callbacks and the timer path
    // stop.
    m_fechamentoPendente.reset();
    m_fechada = true;
    Cursor::setNormal();
    QDialog::done(result);
}

void TfrmVisualizarRelatorio::FecharAoLiberar(int resultado)
{
    // Only a generation can be cancelled; in any other busy state nothing is queued.
    if (!ppViewer->isGenerating()) return;
    m_fechamentoPendente = resultado;
    ppViewer->cancel();
}

// ---- preview events --------------------------------------------------------

void TfrmVisualizarRelatorio::ppViewerPageChange(int page, int)
{
    // Page 0 (no pages) leaves the page box empty.
    mskPreviewPage->setText(page > 0 ? QString::number(page) : QString());
    MostrarPercentual();
}

void TfrmVisualizarRelatorio::ppViewerBusyChange(bool busy)
{
    mskPreviewPage->setEnabled(!busy);
    mskPreviewPercentage->setEnabled(!busy);
    spbPreviewCancel->setEnabled(busy);
    if (busy) Cursor::setBusy();
    else Cursor::setNormal();
    // The close asked for during the generation, once the caller of the
    // generation has had its turn.
    if (!busy && m_fechamentoPendente)
        QMetaObject::invokeMethod(this, [this] {
            if (!m_fechamentoPendente || isBusy()) return;
            const int resultado = *m_fechamentoPendente;
            m_fechamentoPendente.reset();
            if (!m_fechada) done(resultado);
        }, Qt::QueuedConnection);
}

void TfrmVisualizarRelatorio::MostrarPercentual()
{
    mskPreviewPercentage->setText(QStringLiteral("%1%").arg(ppViewer->zoomPercent()));
}

void TfrmVisualizarRelatorio::SoltarBotoesZoom(QToolButton *pressionado)
{
    // Exactly the pressed button stays checked; passing nullptr, as for a typed percentage,
    // unchecks all three.
    for (QToolButton *b : {spbPreviewWhole, spbPreviewWidth, spbPreview100Percent}) b->setChecked(b == pressionado);
}

// ---- buttons and boxes -----------------------------------------------------

void TfrmVisualizarRelatorio::btnImprimirClick()
{
    if (isBusy()) return;
    // A preview stopped half-way is generated in full before it is printed.
    if ((!ppViewer->report() || ppViewer->report()->cancelled) && !GerarPaginas()) return;
    ppViewer->print();
}

void TfrmVisualizarRelatorio::spbPreviewWholeClick()
{
    ppViewer->setZoomMode(ReportPreview::ZoomMode::WholePage);
    SoltarBotoesZoom(spbPreviewWhole);
    MostrarPercentual();
    // Focus moves to the bar so the zoom box is left without focus.
    pnlPreviewBar->setFocus();
}

void TfrmVisualizarRelatorio::spbPreviewWidthClick()
{
    ppViewer->setZoomMode(ReportPreview::ZoomMode::PageWidth);
    SoltarBotoesZoom(spbPreviewWidth);
    MostrarPercentual();
    pnlPreviewBar->setFocus();
}

void TfrmVisualizarRelatorio::spbPreview100PercentClick()
{
    ppViewer->setZoomPercent(100);
    SoltarBotoesZoom(spbPreview100Percent);
    MostrarPercentual();
    pnlPreviewBar->setFocus();
}

void TfrmVisualizarRelatorio::spbPreviewFirstClick() { ppViewer->firstPage(); }
void TfrmVisualizarRelatorio::spbPreviewPriorClick() { ppViewer->priorPage(); }
void TfrmVisualizarRelatorio::spbPreviewNextClick() { ppViewer->nextPage(); }
void TfrmVisualizarRelatorio::spbPreviewLastClick() { ppViewer->lastPage(); }

void TfrmVisualizarRelatorio::mskPreviewPageEnter()
{
    const QString texto = mskPreviewPage->text().trimmed();
    const TypedNumber lido = readTypedNumber(texto, 0);
    // An empty or non-numeric entry throws ErroConversao instead of moving the preview.
    if (!lido.ok() || !lido.value) throw ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    // The page is clamped to the range 0 to 1000000 before it is passed to the viewer.
    const int pagina = int(std::clamp<qint64>(lido.value->raw() / 10000, 0, 1000000));
    // A page beyond the report leaves the preview where it was.
    if (!ppViewer->setCurrentPage(pagina)) ppViewerPageChange(ppViewer->currentPage(), ppViewer->pageCount());
}

void TfrmVisualizarRelatorio::mskPreviewPercentageEnter()
{
    const int percentual = numeroDigitado(mskPreviewPercentage->text());
    // When no digits are typed the zoom falls back to 100; all three zoom buttons are then
    // unchecked.
    ppViewer->setZoomPercent(percentual < 0 ? 100 : percentual);
    SoltarBotoesZoom(nullptr);
    MostrarPercentual();
}

void TfrmVisualizarRelatorio::spbPreviewCancelClick()
{
    if (isBusy()) ppViewer->cancel();
}

void TfrmVisualizarRelatorio::btnEditarClick()
{
    if (!m_relatorio || isBusy()) return;
    // a kept layout is every user's (the cheque's, the boletos'...): only
    // who holds the layouts' code changes it
    if (!Direitos::Permitir(Direitos::Acao::EditarLeiautes)) return;
    ReportDesigner designer(*m_relatorio, this);
    designer.setPipelines(m_engine.pipelines());
    const QString nome = m_relatorio->name;
    // The captured name makes saves go under the report's original name, even if the designer
    // renames it.
    designer.setSaveHandler([this, nome](const QByteArray &xml) {
        return Direitos::Permitir(Direitos::Acao::EditarLeiautes) && m_layouts->Gravar(nome, xml);
    });
    // Emitted before the modal exec, so receivers can adjust the designer while it is open.
    emit designerAberto(&designer);
    designer.exec();
    // The preview shows the layout as the designer left it.
    *m_relatorio = designer.report();
    m_relatorio->name = nome;
    GerarPaginas();
}

void TfrmVisualizarRelatorio::btnEmailClick()
{
    pnlEmail->setVisible(!pnlEmail->isVisible());
    // The recipient fields are refilled on every click, both when the panel is shown and when it
    // is hidden, which replaces any typed text.
    edtNome->setText(dtmSistema->NomeDestinatario);
    edtEndereco->setText(dtmSistema->EmailDestinatario);
    DataSet &tbl = m_layouts->tblRelatorios();
    const bool temLinha = tbl.isActive() && !tbl.isEmpty();
    // The subject is TX_RELATORIO from the current row of the layouts table; with no row it is the
    // report's name.
    edtAssunto->setText(temLinha ? tbl.fieldByName(QStringLiteral("TX_RELATORIO")).asString()
                                 : (m_relatorio ? m_relatorio->name : QString()));
}

const GeneratedReport *TfrmVisualizarRelatorio::PaginasCompletas()
{
    const GeneratedReport *mostradas = ppViewer->report();
    // Pages already on screen are reused only when they are complete; otherwise they are generated
    // synchronously into m_paginasImpressao, which the dialog keeps until the next call.
    if (mostradas && !mostradas->cancelled) return mostradas;
    if (!m_relatorio || !PodeImprimir()) return nullptr;
    m_engine.setPrintDateTime(Relogio::Agora());
    m_paginasImpressao = std::make_unique<GeneratedReport>(m_engine.generate(*m_relatorio));
    return m_paginasImpressao.get();
}

void TfrmVisualizarRelatorio::btnEnviarClick()
{
    if (isBusy()) return;
    BusyCursor ampulheta;
    const QString endereco = edtEndereco->text().trimmed();
    if (endereco.isEmpty()) {
        Dialogs::error(QStringLiteral("Informe o e-mail do destinatário."));
        edtEndereco->setFocus();
        return;
    }

    const GeneratedReport *paginas = PaginasCompletas();
    // A null result means the layout was refused, and PodeImprimir has already shown why.
    if (!paginas) return;
    // The program folder, or the user's data folder where the program folder cannot be written.
    QString pasta = dtmSistema->PastaSistema;
    // When no system folder is set, the executable's folder is used.
    if (pasta.isEmpty()) pasta = QCoreApplication::applicationDirPath();
    m_arquivoPdf = QDir(pasta).filePath(QStringLiteral("relatorio.pdf"));
    if (!ReportRenderer::writePdf(*paginas, m_arquivoPdf)) {
        const QString dados = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // The fallback folder is created so that the second write has somewhere to go.
        QDir().mkpath(dados);
        m_arquivoPdf = QDir(dados).filePath(QStringLiteral("relatorio.pdf"));
        if (!ReportRenderer::writePdf(*paginas, m_arquivoPdf)) {
            // Without the file there is nothing to send.
            m_arquivoPdf.clear();
            Dialogs::error(QStringLiteral("Problema no envio do Email"));
            return;
        }
    }

    // The PDF file just written is sent as the only attachment, addressed to the trimmed address,
    // with the subject and message as typed.
    if (EnviarEmailMAPI(endereco, edtAssunto->text(), edtCorpo->toPlainText(), true, {m_arquivoPdf}))
        Dialogs::information(QStringLiteral("Email enviado pelo OUTLOOK"));
    else
        Dialogs::error(QStringLiteral("Problema no envio do Email"));
}
