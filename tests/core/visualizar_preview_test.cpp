#include "support/Modais.h"
#include "frmVisualizarRelatorio.h"
#include "VisualizarRelatorio.h"
#include "FuncoesGerais.h"
#include "dtmSistema.h"
#include "db/DataSet.h"
#include "mail/DesktopMail.h"
#include "report/ReportDesigner.h"
#include "report/ReportEngine.h"
#include "report/ReportPreview.h"
#include "ui/Dialogs.h"
#include "support/LeiautesProfundos.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <stdexcept>
#include <vector>
#include <sys/stat.h>

namespace {

const QString Nome = QStringLiteral("Relatório de Pagamentos");

// 120 lines of 10 mm: five pages of 27 lines and one of 12.
Report layoutEmbutido()
{
    Report r(Nome);
    r.main.pipeline = QStringLiteral("Linhas");
    r.main.addBand(BandType::PageHeader, 10).addLabel(Nome, {0, 0, 120, 6}).setName(QStringLiteral("lblTitulo"));
    r.main.addBand(BandType::Detail, 10).addField(QStringLiteral("N"), {20, 1, 40, 5});
    return r;
}

std::unique_ptr<TablePipeline> linhas(int quantas = 120)
{
    auto p = std::make_unique<TablePipeline>(QStringLiteral("Linhas"), QStringList{QStringLiteral("N")});
    for (int i = 1; i <= quantas; ++i) p->addRow({i});
    return p;
}

// A stand-in mail program: records its arguments and keeps a copy of each
// attachment as it found it.
class CorreioSubstituto {
public:
    explicit CorreioSubstituto(int codigoSaida = 0)
    {
        const QString script = m_dir.filePath(QStringLiteral("correio.sh"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\n"
                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n"
                               "while [ $# -gt 0 ]; do if [ \"$1\" = --attach ]; then cp \"$2\" '%2'; fi; shift; done\n"
                               "exit %3\n")
                    .arg(m_dir.filePath(QStringLiteral("args")), m_dir.filePath(QStringLiteral("anexo.pdf")))
                    .arg(codigoSaida)
                    .toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        DesktopMail::setProgramForTests(script);
    }
    ~CorreioSubstituto() { DesktopMail::setProgramForTests({}); }
    bool rodou() const { return QFile::exists(m_dir.filePath(QStringLiteral("args"))); }
    QStringList argumentos() const
    {
        QFile f(m_dir.filePath(QStringLiteral("args")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList a = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        a.removeLast();
        return a;
    }
    QByteArray anexo() const
    {
        QFile f(m_dir.filePath(QStringLiteral("anexo.pdf")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

void mouse(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void arrastar(QWidget *w, QPointF de, QPointF para)
{
    mouse(w, QEvent::MouseButtonPress, de, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, (de + para) / 2, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, para, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, para, Qt::NoButton);
}

} // namespace

class VisualizarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        ASSERT_TRUE(sistema.IBODatabase().open(db.path()));
        // the user's group, with no right rows: every action allowed
        ASSERT_TRUE(db.connection().exec(QStringLiteral("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'TODOS')")));
        sistema.IdGrupo = 1;
        sistema.IdUsuario = 7;
        sistema.PastaSistema = pasta.path();
    }

    int linhasGuardadas() { return db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM SIS_RELATORIOS")).toInt(); }
    QByteArray layoutGuardado()
    {
        const QVariant v = db.connection().scalar(QStringLiteral("SELECT TL_RELATORIO FROM SIS_RELATORIOS"));
        return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
    }

    TestDatabase db;
    TdtmSistema sistema;
    QTemporaryDir pasta;
    RecordingResponder caixas;
    ScopedDialogResponder guarda{caixas};
};

TEST_F(VisualizarTest, FirstPreviewKeepsTheBuiltInLayoutAndLaterPreviewsReadIt)
{
    auto dados = linhas();
    Report primeiro = layoutEmbutido();
    {
        TfrmVisualizarRelatorio frm;
        frm.setRelatorio(&primeiro, {dados.get()});
        frm.show();
        EXPECT_EQ(frm.windowTitle(), Nome);
        frm.tmrShowTimer();
        EXPECT_EQ(frm.resultadoLayout(), LayoutsRelatorio::Resultado::Gravado);
        ASSERT_EQ(frm.ppViewer->pageCount(), 5);
        EXPECT_EQ(frm.ppViewer->report()->pageTexts(0).first(), Nome);
        EXPECT_EQ(frm.ppViewer->zoomMode(), ReportPreview::ZoomMode::PageWidth);
        EXPECT_EQ(frm.mskPreviewPage->text(), QStringLiteral("1"));
    }
    ASSERT_EQ(linhasGuardadas(), 1);
    Connection &c = db.connection();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT TX_RELATORIO FROM SIS_RELATORIOS")).toString(), Nome);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ID_RELATORIO FROM SIS_RELATORIOS")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ID_USUARIO FROM SIS_RELATORIOS")).toInt(), 7);
    EXPECT_FALSE(c.scalar(QStringLiteral("SELECT DT_ATUALIZACAO FROM SIS_RELATORIOS")).isNull());
    auto guardado = Report::fromXml(layoutGuardado());
    ASSERT_TRUE(guardado.has_value());
    EXPECT_TRUE(*guardado == layoutEmbutido());

    // Someone changes the kept title; the next preview of that name shows it,
    // whatever its own built-in layout says.
    guardado->main.bands[0].items[0].text = QStringLiteral("Pagamentos do Mês");
    ASSERT_TRUE(c.exec(QStringLiteral("UPDATE SIS_RELATORIOS SET TL_RELATORIO = ?"),
                       {QString::fromUtf8(guardado->toXml())}));
    Report segundo = layoutEmbutido();
    {
        TfrmVisualizarRelatorio frm;
        frm.setRelatorio(&segundo, {dados.get()});
        frm.tmrShowTimer();
        EXPECT_EQ(frm.resultadoLayout(), LayoutsRelatorio::Resultado::Carregado);
        ASSERT_GT(frm.ppViewer->pageCount(), 0);
        EXPECT_EQ(frm.ppViewer->report()->pageTexts(0).first(), QStringLiteral("Pagamentos do Mês"));
        // the window shows the kept layout under the report's name; the
        // caller's report keeps its built-in layout
        EXPECT_EQ(frm.relatorio()->name, Nome);
        EXPECT_EQ(frm.relatorio()->main.bands[0].items[0].text, QStringLiteral("Pagamentos do Mês"));
    }
    EXPECT_EQ(segundo, layoutEmbutido());
    EXPECT_EQ(linhasGuardadas(), 1);
    EXPECT_TRUE(c.defaultHandler().errors.empty());
}

TEST_F(VisualizarTest, VisualizarRelatorioShowsTheWindowModallyUntilClosed)
{
    auto dados = linhas(3);
    Report r = layoutEmbutido();
    QString titulo;
    int paginas = -1;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto *frm = qobject_cast<TfrmVisualizarRelatorio *>(QApplication::activeModalWidget());
        if (!frm || frm->isBusy() || frm->ppViewer->pageCount() == 0) return;
        titulo = frm->windowTitle();
        paginas = frm->ppViewer->pageCount();
        frm->close();
    });
    vigia.start(5);
    VisualizarRelatorio(r, {dados.get()});
    EXPECT_EQ(titulo, Nome);
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(linhasGuardadas(), 1);
}

// Closing while the pages are being generated (the window's X, Esc, a
// caller's reject) stops the generation: the window stays on the screen while
// the generation stops, then closes by itself.
TEST_F(VisualizarTest, ClosingWhileGeneratingStopsTheRunAndClosesOnceItHasStopped)
{
    const std::vector<std::pair<const char *, std::function<void(TfrmVisualizarRelatorio &)>>> casos = {
        {"X da janela", [](TfrmVisualizarRelatorio &f) { f.close(); }},
        {"Esc", [](TfrmVisualizarRelatorio &f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"reject", [](TfrmVisualizarRelatorio &f) { f.reject(); }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.first);
        const std::function<void(TfrmVisualizarRelatorio &)> &fechar = caso.second;
        auto dados = linhas(2000);
        Report r = layoutEmbutido();
        TfrmVisualizarRelatorio frm;
        frm.setRelatorio(&r, {dados.get()});
        frm.show();
        bool visivelDurante = false, cancelarLigado = false, caixasLigadas = true;
        QObject::connect(frm.ppViewer, &ReportPreview::statusChanged, &frm, [&](const QString &s) {
            if (s != QStringLiteral("Gerando a página 3...")) return;
            fechar(frm);
            visivelDurante = frm.isVisible();
            cancelarLigado = frm.spbPreviewCancel->isEnabled();
            caixasLigadas = frm.mskPreviewPage->isEnabled() || frm.mskPreviewPercentage->isEnabled();
        });
        frm.tmrShowTimer();
        EXPECT_TRUE(visivelDurante);
        EXPECT_TRUE(cancelarLigado);
        EXPECT_FALSE(caixasLigadas);
        EXPECT_EQ(frm.ppViewer->pageCount(), 3);
        EXPECT_EQ(frm.pnlStatusBar->text(), QStringLiteral("Relatório cancelado"));
        EXPECT_FALSE(frm.spbPreviewCancel->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frm.isVisible(); }, 60000));
        EXPECT_EQ(frm.result(), QDialog::Rejected);
    }
}

// Shown modally, the preview closed while it generates ends the call.
TEST_F(VisualizarTest, VisualizarRelatorioReturnsWhenClosedDuringTheGeneration)
{
    auto dados = linhas(2000);
    Report r = layoutEmbutido();
    bool fechadaOcupada = false;
    Modais::quandoAbrir<TfrmVisualizarRelatorio>([&](TfrmVisualizarRelatorio &frm) {
        QObject::connect(frm.ppViewer, &ReportPreview::statusChanged, &frm, [&frm, &fechadaOcupada](const QString &s) {
            if (fechadaOcupada || !s.startsWith(QStringLiteral("Gerando"))) return;
            fechadaOcupada = frm.isBusy();
            frm.close();
        });
    });
    VisualizarRelatorio(r, {dados.get()});
    EXPECT_TRUE(fechadaOcupada);
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
}

// The show timer may come while the viewer is still busy (a generation that
// lets events through): the layout is then read as soon as the viewer is free,
// never skipped, so the window never stays on an empty page.
TEST_F(VisualizarTest, TheLayoutIsReadOnceTheViewerIsFreeWhenTheTimerCameWhileItWasBusy)
{
    auto dados = linhas(300);
    Report r = layoutEmbutido();
    TfrmVisualizarRelatorio frm;
    frm.setRelatorio(&r, {dados.get()});
    frm.show();
    ReportEngine outra;
    outra.addPipeline(dados.get());
    bool disparou = false;
    QObject::connect(frm.ppViewer, &ReportPreview::statusChanged, &frm, [&](const QString &s) {
        if (disparou || !s.startsWith(QStringLiteral("Gerando"))) return;
        disparou = true;
        frm.tmrShowTimer();   // the timer's turn, with the viewer busy
        EXPECT_EQ(frm.resultadoLayout(), LayoutsRelatorio::Resultado::Ausente);
    });
    frm.ppViewer->generate(outra, layoutEmbutido());
    ASSERT_TRUE(disparou);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frm.resultadoLayout() != LayoutsRelatorio::Resultado::Ausente; }, 60000));
    EXPECT_EQ(frm.resultadoLayout(), LayoutsRelatorio::Resultado::Gravado);
    EXPECT_EQ(linhasGuardadas(), 1);
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
}

// A data source that fails half-way leaves the viewer free: it generates,
// prints and closes again afterwards.
TEST_F(VisualizarTest, AGenerationStoppedByAnErrorLeavesTheViewerFree)
{
    struct Falha : TablePipeline {
        Falha() : TablePipeline(QStringLiteral("Linhas"), {QStringLiteral("N")}) { addRow({1}); }
        QVariant value(const QString &) const override { throw std::runtime_error("fonte perdida"); }
    } falha;
    Report r = layoutEmbutido();
    TfrmVisualizarRelatorio frm;
    ReportEngine engine;
    engine.addPipeline(&falha);
    EXPECT_THROW(frm.ppViewer->generate(engine, r), std::runtime_error);
    EXPECT_FALSE(frm.ppViewer->isBusy());
    auto dados = linhas(3);
    ReportEngine boa;
    boa.addPipeline(dados.get());
    EXPECT_TRUE(frm.ppViewer->generate(boa, r));
    EXPECT_EQ(frm.ppViewer->pageCount(), 1);
}

TEST_F(VisualizarTest, PageAndZoomBoxes)
{
    auto dados = linhas();
    Report r = layoutEmbutido();
    TfrmVisualizarRelatorio frm;
    frm.setRelatorio(&r, {dados.get()});
    frm.resize(900, 700);
    frm.show();
    frm.tmrShowTimer();
    ASSERT_EQ(frm.ppViewer->pageCount(), 5);

    frm.mskPreviewPage->setText(QStringLiteral("3"));
    QTest::keyClick(frm.mskPreviewPage, Qt::Key_Return);
    EXPECT_EQ(frm.ppViewer->currentPage(), 3);
    frm.spbPreviewLast->click();
    EXPECT_EQ(frm.mskPreviewPage->text(), QStringLiteral("5"));
    frm.mskPreviewPage->setText(QStringLiteral("9"));
    QTest::keyClick(frm.mskPreviewPage, Qt::Key_Return);
    EXPECT_EQ(frm.ppViewer->currentPage(), 5);
    EXPECT_EQ(frm.mskPreviewPage->text(), QStringLiteral("5"));
    frm.spbPreviewFirst->click();
    frm.spbPreviewNext->click();
    EXPECT_EQ(frm.mskPreviewPage->text(), QStringLiteral("2"));
    frm.mskPreviewPage->clear();
    QTest::keyClick(frm.mskPreviewPage, Qt::Key_Return);
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("'' não é um valor inteiro válido")});
    EXPECT_EQ(frm.ppViewer->currentPage(), 2);

    frm.mskPreviewPercentage->setText(QStringLiteral("150%"));
    QTest::keyClick(frm.mskPreviewPercentage, Qt::Key_Return);
    EXPECT_EQ(frm.ppViewer->zoomPercent(), 150);
    EXPECT_EQ(frm.mskPreviewPercentage->text(), QStringLiteral("150%"));
    EXPECT_FALSE(frm.spbPreviewWhole->isChecked() || frm.spbPreviewWidth->isChecked() || frm.spbPreview100Percent->isChecked());
    frm.mskPreviewPercentage->clear();
    QTest::keyClick(frm.mskPreviewPercentage, Qt::Key_Return);
    EXPECT_EQ(frm.ppViewer->zoomPercent(), 100);

    frm.spbPreviewWhole->click();
    EXPECT_EQ(frm.ppViewer->zoomMode(), ReportPreview::ZoomMode::WholePage);
    EXPECT_TRUE(frm.spbPreviewWhole->isChecked());
    EXPECT_FALSE(frm.spbPreviewWidth->isChecked());
    EXPECT_EQ(frm.mskPreviewPercentage->text(), QStringLiteral("%1%").arg(frm.ppViewer->zoomPercent()));
    EXPECT_LT(frm.ppViewer->zoomPercent(), 100);
    frm.spbPreview100Percent->click();
    EXPECT_EQ(frm.mskPreviewPercentage->text(), QStringLiteral("100%"));
    EXPECT_TRUE(frm.isVisible()); // Enter in the boxes never closes the window
}

TEST_F(VisualizarTest, EmailPanelWithoutAddressSendsNothing)
{
    CorreioSubstituto correio;
    auto dados = linhas(3);
    Report r = layoutEmbutido();
    TfrmVisualizarRelatorio frm;
    frm.setRelatorio(&r, {dados.get()});
    frm.show();
    frm.tmrShowTimer();
    frm.btnEmailClick();
    EXPECT_TRUE(frm.pnlEmail->isVisible());
    EXPECT_TRUE(frm.edtEndereco->text().isEmpty());
    frm.btnEnviar->click();
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Informe o e-mail do destinatário.")});
    EXPECT_EQ(caixas.last().kind, DialogKind::Error);
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("relatorio.pdf"))));
    EXPECT_FALSE(correio.rodou());
    frm.btnEmailClick();
    EXPECT_FALSE(frm.pnlEmail->isVisible());
}

TEST_F(VisualizarTest, EmailPanelWritesThePdfAndHandsItToTheMailProgram)
{
    CorreioSubstituto correio;
    sistema.NomeDestinatario = QStringLiteral("Maria da Silva");
    sistema.EmailDestinatario = QStringLiteral("maria@exemplo.com.br");
    auto dados = linhas();
    Report r = layoutEmbutido();
    TfrmVisualizarRelatorio frm;
    frm.setRelatorio(&r, {dados.get()});
    frm.show();
    frm.tmrShowTimer();
    frm.btnEmailClick();
    EXPECT_EQ(frm.edtNome->text(), QStringLiteral("Maria da Silva"));
    EXPECT_EQ(frm.edtEndereco->text(), QStringLiteral("maria@exemplo.com.br"));
    EXPECT_EQ(frm.edtAssunto->text(), Nome);
    frm.edtCorpo->setPlainText(QStringLiteral("Segue o relatório."));
    frm.btnEnviar->click();

    const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
    EXPECT_EQ(frm.ArquivoPdf(), pdf);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(correio.argumentos(), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), Nome,
                                                 QStringLiteral("--body"), QStringLiteral("Segue o relatório."),
                                                 QStringLiteral("--attach"), pdf, QStringLiteral("maria@exemplo.com.br")}));
    // The file was complete when the mail program took it.
    QFile escrito(pdf);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_EQ(correio.anexo(), escrito.readAll());
    EXPECT_TRUE(correio.anexo().startsWith("%PDF-"));
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Email enviado pelo OUTLOOK")});
}

TEST_F(VisualizarTest, MailProgramFailureIsReported)
{
    CorreioSubstituto correio(1);
    DefinirExibicaoErro([](const QString &m) { Dialogs::error(m); });
    sistema.EmailDestinatario = QStringLiteral("maria@exemplo.com.br");
    auto dados = linhas(3);
    Report r = layoutEmbutido();
    TfrmVisualizarRelatorio frm;
    frm.setRelatorio(&r, {dados.get()});
    frm.tmrShowTimer();
    frm.btnEmailClick();
    frm.btnEnviarClick();
    DefinirExibicaoErro({});
    EXPECT_TRUE(correio.rodou());
    EXPECT_EQ(caixas.texts(), (QStringList{QStringLiteral("Ocorreu um erro inesperado!\nCódigo: 2"),
                                           QStringLiteral("Problema no envio do Email")}));
}

TEST_F(VisualizarTest, DesignerSavesTheMovedItemToTheLayoutRow)
{
    auto dados = linhas();
    Report r = layoutEmbutido();
    TfrmVisualizarRelatorio frm;
    frm.setRelatorio(&r, {dados.get()});
    frm.show();
    frm.tmrShowTimer();
    ASSERT_EQ(linhasGuardadas(), 1);

    bool salvou = false;
    QObject::connect(&frm, &TfrmVisualizarRelatorio::designerAberto, &frm, [&](ReportDesigner *designer) {
        EXPECT_EQ(designer->windowTitle(), QStringLiteral("Editar Relatório"));
        Modais::quandoAbrir<ReportDesigner>([&, designer](ReportDesigner &) {
            DesignCanvas *canvas = designer->canvas();
            const double s = canvas->scale();
            // The title label of the page header goes 30 mm right and 2 mm down.
            const QRectF rotulo = canvas->itemRect(0, 0);
            arrastar(canvas, rotulo.center(), rotulo.center() + QPointF(30 * s, 2 * s));
            for (QAction *a : designer->findChild<QToolBar *>()->actions())
                if (a->text() == QLatin1String("Salvar")) a->trigger();
            salvou = !designer->isModified();
            designer->accept();
        });
    });
    frm.btnEditar->click();
    EXPECT_TRUE(salvou);
    EXPECT_EQ(frm.relatorio()->main.bands[0].items[0].rect, QRectF(30, 2, 120, 6));
    EXPECT_EQ(frm.ppViewer->pageCount(), 5); // generated again

    auto guardado = Report::fromXml(layoutGuardado());
    ASSERT_TRUE(guardado.has_value());
    EXPECT_EQ(guardado->main.bands[0].items[0].rect, QRectF(30, 2, 120, 6));
    EXPECT_EQ(linhasGuardadas(), 1);

    // Another preview of the name reads the moved item back.
    Report outro = layoutEmbutido();
    TfrmVisualizarRelatorio frm2;
    frm2.setRelatorio(&outro, {dados.get()});
    frm2.tmrShowTimer();
    EXPECT_EQ(frm2.relatorio()->main.bands[0].items[0].rect, QRectF(30, 2, 120, 6));
}

TEST_F(VisualizarTest, DamagedKeptLayoutIsReportedWithoutFallingBack)
{
    ASSERT_TRUE(db.connection().exec(QStringLiteral("INSERT INTO SIS_RELATORIOS (ID_RELATORIO, TX_RELATORIO, TL_RELATORIO) "
                                                    "VALUES (1, ?, ?)"),
                                     {Nome, QStringLiteral("<relatorio antigo")}));
    auto dados = linhas(3);
    Report r = layoutEmbutido();
    TfrmVisualizarRelatorio frm;
    frm.setRelatorio(&r, {dados.get()});
    frm.tmrShowTimer();
    EXPECT_EQ(frm.resultadoLayout(), LayoutsRelatorio::Resultado::Falha);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("O layout do relatório \"Relatório de Pagamentos\" não pôde ser lido.")));
    EXPECT_EQ(frm.ppViewer->pageCount(), 0);
    EXPECT_EQ(linhasGuardadas(), 1);
    EXPECT_EQ(layoutGuardado(), QByteArray("<relatorio antigo"));
}

TEST_F(VisualizarTest, PdfWithoutDialogUsesTheKeptLayoutAndWritesNoRow)
{
    auto dados = linhas(3);
    Report r = layoutEmbutido();
    const QString pdf = pasta.filePath(QStringLiteral("carta.pdf"));
    ASSERT_TRUE(ImprimirRelatorioPdf(r, {dados.get()}, pdf));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(linhasGuardadas(), 0);

    Report guardado = layoutEmbutido();
    guardado.main.bands[0].items[0].text = QStringLiteral("Título Guardado");
    LayoutsRelatorio layouts(db.connection(), [] { return 7; });
    ASSERT_TRUE(layouts.Gravar(Nome, guardado.toXml()));
    Report embutido = layoutEmbutido();
    ASSERT_TRUE(ImprimirRelatorioPdf(embutido, {dados.get()}, pdf));
    EXPECT_TRUE(QFile::exists(pdf));
    // the kept layout was printed; the caller's report keeps its built-in layout
    EXPECT_EQ(embutido, layoutEmbutido());
    EXPECT_EQ(linhasGuardadas(), 1);
}

// A window keeps its report between previews. A layout reset by deleting its
// row while the window is open is written again as built in, not as the
// window last loaded it.
TEST_F(VisualizarTest, AResetLayoutIsNotWrittenBackByAWindowOpenBeforeTheReset)
{
    Report guardado = layoutEmbutido();
    guardado.main.bands[0].items[0].text = QStringLiteral("Título Guardado");
    LayoutsRelatorio layouts(db.connection(), [] { return 7; });
    ASSERT_TRUE(layouts.Gravar(Nome, guardado.toXml()));
    auto dados = linhas(3);
    Report daJanela = layoutEmbutido(); // the owning window's member, used by every preview
    {
        TfrmVisualizarRelatorio frm;
        frm.setRelatorio(&daJanela, {dados.get()});
        frm.tmrShowTimer();
        EXPECT_EQ(frm.resultadoLayout(), LayoutsRelatorio::Resultado::Carregado);
        EXPECT_EQ(frm.relatorio()->main.bands[0].items[0].text, QStringLiteral("Título Guardado"));
    }
    EXPECT_EQ(daJanela, layoutEmbutido());

    ASSERT_TRUE(db.connection().exec(QStringLiteral("DELETE FROM SIS_RELATORIOS")));
    {
        TfrmVisualizarRelatorio frm;
        frm.setRelatorio(&daJanela, {dados.get()});
        frm.tmrShowTimer();
        EXPECT_EQ(frm.resultadoLayout(), LayoutsRelatorio::Resultado::Gravado);
    }
    EXPECT_EQ(layoutGuardado(), layoutEmbutido().toXml());
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
}

// A kept layout naming a field or a pipeline the report does not have stops
// with a message naming them and the layout; nothing is shown or written.
TEST_F(VisualizarTest, AKeptLayoutNamingDataTheReportLacksIsReported)
{
    struct Caso {
        const char *nome;
        std::function<void(Report &)> estragar;
        const char *motivo;
    };
    const Caso casos[] = {
        {"unknown field",
         [](Report &r) { r.main.bands[1].addField(QStringLiteral("VL_SUMIDO"), {70, 1, 30, 5}, QStringLiteral("Linhas")); },
         "o campo \"VL_SUMIDO\" não existe no pipeline de dados \"Linhas\""},
        {"unknown pipeline", [](Report &r) { r.main.pipeline = QStringLiteral("Antigo"); },
         "o pipeline de dados \"Antigo\" não existe neste relatório"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(db.connection().exec(QStringLiteral("DELETE FROM SIS_RELATORIOS")));
        Report guardado = layoutEmbutido();
        c.estragar(guardado);
        LayoutsRelatorio layouts(db.connection(), [] { return 7; });
        ASSERT_TRUE(layouts.Gravar(Nome, guardado.toXml()));
        const QString mensagem = QStringLiteral("O layout \"%1\" não pode ser impresso:\r%2.\r"
                                                "Corrija o layout no editor ou apague-o para voltar ao layout original.")
                                     .arg(Nome, QString::fromUtf8(c.motivo));

        auto dados = linhas(3);
        Report r = layoutEmbutido();
        TfrmVisualizarRelatorio frm;
        frm.setRelatorio(&r, {dados.get()});
        caixas.clear();
        frm.tmrShowTimer();
        EXPECT_EQ(caixas.texts(), QStringList{mensagem});
        EXPECT_EQ(frm.ppViewer->pageCount(), 0);
        EXPECT_EQ(layoutGuardado(), guardado.toXml());

        // the PDF made without a dialog fails with the same reason, and writes no file
        Report semDialogo = layoutEmbutido();
        const QString pdf = pasta.filePath(QStringLiteral("carta.pdf"));
        QString erro;
        EXPECT_FALSE(ImprimirRelatorioPdf(semDialogo, {dados.get()}, pdf, &erro));
        EXPECT_EQ(erro, mensagem);
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// A kept layout is every user's: "Editar" opens the designer only for a group
// that holds the layouts' code (the "Relatórios" menu); another gets "Este
// usuário não tem acesso a esta opção.", no designer, and the row stays as
// the first preview wrote it.
TEST_F(VisualizarTest, EditingALayoutNeedsTheLayoutsCode)
{
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (1, 'ORV.05')")));
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (1, 1, 'N')")));
    auto dados = linhas();
    Report r = layoutEmbutido();
    TfrmVisualizarRelatorio frm;
    frm.setRelatorio(&r, {dados.get()});
    frm.show();
    frm.tmrShowTimer();
    ASSERT_EQ(linhasGuardadas(), 1);
    const QByteArray antes = layoutGuardado();
    bool aberto = false;
    QObject::connect(&frm, &TfrmVisualizarRelatorio::designerAberto, &frm, [&](ReportDesigner *) { aberto = true; });
    caixas.clear();
    EXPECT_TRUE(Modais::abertasDurante([&] { frm.btnEditar->click(); }).isEmpty());
    EXPECT_FALSE(aberto);
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Este usuário não tem acesso a esta opção.")});
    EXPECT_EQ(layoutGuardado(), antes);
}

// A layout is data any user allowed to edit layouts can store.  One nested
// past the limits -- sub-reports 100 000 deep, an expression of 30 000
// brackets or of 30 000 sums -- is refused naming the layout, through the
// preview and through the PDF made without a dialog: nothing is shown or
// written, the row stays as stored, and the program goes on (the built-in
// layout prints once the row is deleted).
TEST_F(VisualizarTest, AKeptLayoutNestedPastTheLimitsIsRefusedNamingIt)
{
    const QString expressao =
        QStringLiteral("a expressão \"%1...\" tem parênteses, funções ou operações encaixados em mais de 128 níveis");
    QString soma = QStringLiteral("N");
    for (int i = 0; i < 30000; ++i) soma += QStringLiteral("+N");
    const auto comExpressao = [](const QString &texto) {
        Report r = layoutEmbutido();
        r.main.bands[1].addExpression(texto, {70, 1, 30, 5});
        return r.toXml();
    };
    const struct {
        const char *nome;
        QByteArray xml;
        QString motivo;
    } casos[] = {
        {"sub-reports 100 000 deep", leiauteSubRelatoriosAninhados(100000, Nome),
         QStringLiteral("há sub-relatórios dentro de sub-relatórios em mais de 16 níveis")},
        {"30 000 brackets", comExpressao(expressaoParenteses(30000)), expressao.arg(QString(40, QLatin1Char('(')))},
        {"30 000 sums", comExpressao(soma), expressao.arg(soma.left(40))},
    };
    auto dados = linhas(3);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(db.connection().exec(QStringLiteral("DELETE FROM SIS_RELATORIOS")));
        ASSERT_TRUE(db.connection().exec(QStringLiteral("INSERT INTO SIS_RELATORIOS (ID_RELATORIO, TX_RELATORIO, TL_RELATORIO) "
                                                        "VALUES (1, ?, ?)"),
                                         {Nome, QString::fromUtf8(c.xml)}));
        const QString mensagem = QStringLiteral("O layout do relatório \"%1\" não pôde ser lido.\r%2").arg(Nome, c.motivo);

        Report r = layoutEmbutido();
        TfrmVisualizarRelatorio frm;
        frm.setRelatorio(&r, {dados.get()});
        frm.show();
        caixas.clear();
        frm.tmrShowTimer();
        EXPECT_EQ(frm.resultadoLayout(), LayoutsRelatorio::Resultado::Falha);
        EXPECT_EQ(caixas.texts(), QStringList{mensagem});
        EXPECT_EQ(frm.ppViewer->pageCount(), 0);
        EXPECT_EQ(layoutGuardado(), c.xml);

        Report semDialogo = layoutEmbutido();
        const QString pdf = pasta.filePath(QStringLiteral("carta.pdf"));
        QString erro;
        EXPECT_FALSE(ImprimirRelatorioPdf(semDialogo, {dados.get()}, pdf, &erro));
        EXPECT_EQ(erro, mensagem);
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(linhasGuardadas(), 1);
    }

    ASSERT_TRUE(db.connection().exec(QStringLiteral("DELETE FROM SIS_RELATORIOS")));
    Report r = layoutEmbutido();
    TfrmVisualizarRelatorio frm;
    frm.setRelatorio(&r, {dados.get()});
    frm.show();
    frm.tmrShowTimer();
    EXPECT_EQ(frm.resultadoLayout(), LayoutsRelatorio::Resultado::Gravado);
    EXPECT_EQ(frm.ppViewer->pageCount(), 1);
}

// An expression of 200 brackets typed into the designer's box is not saved:
// the designer says why, the kept row stays, and the preview refuses to
// print the layout the designer was left with, naming it.
TEST_F(VisualizarTest, TheDesignerDoesNotSaveAnExpressionNestedPastTheLimit)
{
    auto dados = linhas(3);
    Report r = layoutEmbutido();
    TfrmVisualizarRelatorio frm;
    frm.setRelatorio(&r, {dados.get()});
    frm.show();
    frm.tmrShowTimer();
    ASSERT_EQ(frm.ppViewer->pageCount(), 1);
    const QByteArray antes = layoutGuardado();
    const QString digitada = expressaoParenteses(200);
    QObject::connect(&frm, &TfrmVisualizarRelatorio::designerAberto, &frm, [&](ReportDesigner *designer) {
        Modais::quandoAbrir<ReportDesigner>([&, designer](ReportDesigner &) {
            QToolBar *barra = designer->findChild<QToolBar *>();
            const auto acao = [barra](const char *texto) {
                for (QAction *a : barra->actions())
                    if (a->text() == QString::fromUtf8(texto)) a->trigger();
            };
            acao("Expressão");
            auto *caixa = designer->findChild<QLineEdit *>(QStringLiteral("expression"));
            ASSERT_NE(caixa, nullptr);
            caixa->setFocus();
            QTest::keyClicks(caixa, digitada);
            EXPECT_EQ(caixa->text(), digitada);
            acao("Salvar");
            EXPECT_TRUE(designer->isModified());
            designer->accept();
        });
    });
    caixas.clear();
    frm.btnEditar->click();
    const QString motivo =
        QStringLiteral("a expressão \"%1...\" tem parênteses, funções ou operações encaixados em mais de 128 níveis")
            .arg(QString(40, QLatin1Char('(')));
    EXPECT_EQ(caixas.texts(),
              (QStringList{QStringLiteral("O layout \"%1\" não foi salvo:\r%2.").arg(Nome, motivo),
                           QStringLiteral("O layout \"%1\" não pode ser impresso:\r%2.\r"
                                          "Corrija o layout no editor ou apague-o para voltar ao layout original.")
                               .arg(Nome, motivo)}));
    EXPECT_EQ(layoutGuardado(), antes);
    EXPECT_EQ(frm.ppViewer->pageCount(), 0);
}

// An image item naming a pipe does not hold the printing: the page prints
// without it, in the preview and in the PDF.
TEST_F(VisualizarTest, AKeptLayoutWhoseImageIsAPipePrintsWithoutIt)
{
    const QString fila = pasta.filePath(QStringLiteral("logo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    Report guardado = layoutEmbutido();
    guardado.main.bands[0].addImageFile(fila, {150, 0, 20, 10});
    LayoutsRelatorio layouts(db.connection(), [] { return 7; });
    ASSERT_TRUE(layouts.Gravar(Nome, guardado.toXml()));

    auto dados = linhas(3);
    Report r = layoutEmbutido();
    TfrmVisualizarRelatorio frm;
    frm.setRelatorio(&r, {dados.get()});
    frm.show();
    frm.tmrShowTimer();
    EXPECT_EQ(frm.resultadoLayout(), LayoutsRelatorio::Resultado::Carregado);
    ASSERT_EQ(frm.ppViewer->pageCount(), 1);
    EXPECT_EQ(frm.ppViewer->report()->pageTexts(0), (QStringList{Nome, "1", "2", "3"}));
    for (const Primitive &p : frm.ppViewer->report()->pages[0].items) EXPECT_NE(p.kind, Primitive::Image);

    Report semDialogo = layoutEmbutido();
    const QString pdf = pasta.filePath(QStringLiteral("carta.pdf"));
    EXPECT_TRUE(ImprimirRelatorioPdf(semDialogo, {dados.get()}, pdf));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
}
