// Every text shows whole at 1366x768: each window of the window table, on a
// screen of that size, with every page of its tabs, and each built-in report
// layout.  A label, a button, a check box, a box showing a typical value of
// its field, a list's choice, a grid's column title and cell, or a report's
// label needs no more room than it has (its font's width of the text, with
// the control's frame and margins).
#include "registries/ClientesTeste.h"

#include "billing/ImpressaoCobrancaLayouts.h"
#include "billing/frmCobrancaRetorno.h"
#include "billing/movCobranca.h"
#include "movements/RecebimentosLayouts.h"
#include "movements/movBancario.h"
#include "movements/movCaixa.h"
#include "movements/movCheques.h"
#include "movements/movPagamentos.h"
#include "movements/movPagamentosParcelas.h"
#include "movements/movRecebimentosParcelas.h"
#include "registries/FerramentasClientes.h"
#include "registries/ImpressaoFornecedores.h"
#include "report/ReportEngine.h"
#include "report/ReportRenderer.h"
#include "reports/relAnaliseFinanceira.h"
#include "reports/relCheques.h"
#include "reports/relCobrancaLayouts.h"
#include "reports/relDemonstrativoResultados.h"
#include "reports/relFluxoCaixa.h"
#include "reports/relMovimentoDiario.h"
#include "reports/relPagamentosLayouts.h"
#include "reports/relPrestacaoContas.h"
#include "reports/relRecebimentos.h"
#include "reports/relRecebimentosCheques.h"
#include "reports/relTransferencias.h"
#include "db/DataSetModel.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DataControl.h"
#include "ui/TypicalText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// These tests run on an offscreen screen of 1366x768, the common office
// screen: the platform is chosen before the program's QApplication exists.
const bool TelaDoEscritorio = [] {
    // Takes over the platform only when none is chosen or it is already offscreen; any other
    // platform is left as it is and the result is false, so each test that asserts it stops at
    // once instead of measuring on some other screen.
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (!plataforma.isEmpty() && plataforma != "offscreen") return false;
    const QString arquivo = QDir::temp().filePath(QStringLiteral("orvanel-tela-1366x768.json"));
    QFile f(arquivo);
    // A file that cannot be written also gives false, with the platform left as it was.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // One screen at 96 dpi and a pixel ratio of 1, so a width from the font metrics is the same
    // number of pixels on screen.
    f.write(R"({"screens": [{"name": "Escritorio", "x": 0, "y": 0, "width": 1366, "height": 768,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    // The platform plugin reads this variable when the application starts, which is why this runs
    // during static initialization rather than inside a test.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(arquivo));
    return true;
}();

// Removes mnemonic ampersands but keeps a doubled one as a single literal &, with \x01 as a
// temporary marker: "&Salvar && Sair" becomes "&Salvar \x01 Sair", then "Salvar \x01 Sair", then
// "Salvar & Sair".
QString semAtalho(QString texto)
{
    texto.replace(QLatin1String("&&"), QLatin1String("\x01"));
    texto.remove(u'&');
    texto.replace(u'\x01', u'&');
    return texto;
}

// The widest line of a text.
int largura(const QFontMetrics &fm, const QString &texto)
{
    // Each line is measured on its own and the widest one counts: for "Valor\nTotal Débito" the
    // result is the width of "Total Débito".
    int w = 0;
    for (const QString &l : texto.split(u'\n')) w = std::max(w, fm.horizontalAdvance(l));
    return w;
}

// Names a widget in failure messages as its class and object name, or its class and "(sem nome)"
// when it has no object name.
QString nome(const QWidget *w)
{
    return QString::fromLatin1(w->metaObject()->className()) + u' '
           + (w->objectName().isEmpty() ? QStringLiteral("(sem nome)") : w->objectName());
}

// A typical value of what a data control shows: its own field, a lookup's
// listed field, or the field a search box finds.
QString tipicoDe(const QWidget *w)
{
    // A lookup combo shows its list field from the lookup data set, so its typical text comes from
    // there and not from its own data field.
    if (const auto *l = qobject_cast<const DBLookupCombo *>(w)) return typicalText(l->lookupDataSet(), l->listField());
    const auto *dc = dynamic_cast<const DataControl *>(w);
    // An empty result means there is no typical value: not a data control, no data set, or no
    // field.
    if (!dc || !dc->dataSet() || dc->dataField().isEmpty()) return QString();
    return typicalText(dc->dataSet(), dc->dataField());
}

// Measures every text a window shows against the room it has. medir sets the window name used in
// messages and then calls medirVisiveis, which sends each visible widget to the check for its
// kind; each text that does not fit is added to faltas. The same instance is used for every
// window, so faltas and m_vistos grow across all of them.
class Medidor {
public:
    // One line per text that does not fit, over every window measured; the test reads it at the
    // end.
    QStringList faltas;

    void medir(QWidget *janela)
    {
        m_janela = janela->metaObject()->className();
        // every page of every tab: what a page shows is laid out when shown
        const QList<QTabWidget *> abas = janela->findChildren<QTabWidget *>();
        // Measures what is visible now, including the current page of each tab, before switching
        // pages.
        medirVisiveis(janela);
        for (QTabWidget *t : abas) {
            const int antes = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                // The current page was measured in the first pass; disabled tabs are skipped.
                if (i == antes || !t->isTabEnabled(i)) continue;
                t->setCurrentIndex(i);
                // Lets the newly current page lay out and take its sizes before its widgets are
                // measured.
                QCoreApplication::processEvents();
                medirVisiveis(t->widget(i));
            }
            // Puts each tab widget back on the page it showed before.
            t->setCurrentIndex(antes);
        }
    }

private:
    QString m_janela;
    // Widgets already measured, so the window pass and the page passes, which find the same
    // children again, report each text only once.
    QSet<const QWidget *> m_vistos;

    void falta(const QWidget *w, const QString &texto, int precisa, int tem)
    {
        // For example: "TcadX: QLabel lblNome \"Nome\" precisa de 52 px e tem 40".
        faltas << QStringLiteral("%1: %2 \"%3\" precisa de %4 px e tem %5").arg(m_janela, nome(w), texto).arg(precisa).arg(tem);
    }

    void medirVisiveis(QWidget *raiz)
    {
        // findChildren searches the whole tree; widgets on hidden pages are not visible, so only
        // what is on screen now is measured.
        for (QWidget *w : raiz->findChildren<QWidget *>()) {
            if (!w->isVisible() || m_vistos.contains(w)) continue;
            m_vistos.insert(w);
            // The first kind that matches wins: check boxes and radio buttons go to botao as
            // buttons, and a combo's own line edit is turned away in caixa.
            if (auto *l = qobject_cast<QLabel *>(w)) rotulo(l);
            else if (auto *b = qobject_cast<QAbstractButton *>(w)) botao(b);
            else if (auto *e = qobject_cast<QLineEdit *>(w)) caixa(e);
            else if (auto *c = qobject_cast<QComboBox *>(w)) lista(c);
            else if (auto *g = qobject_cast<QTableView *>(w)) grade(g);
        }
    }

    void rotulo(QLabel *l)
    {
        // Wrapping labels take more lines instead of more width, rich text does not measure as its
        // source, and picture labels show no text.
        if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text()) || !l->pixmap().isNull()) return;
        const QString texto = semAtalho(l->text());
        const int precisa = largura(l->fontMetrics(), texto);
        // contentsRect already excludes the frame; the margin counts on both sides and the indent
        // once, so 100 px of contents with margin 2 and indent 4 leaves 92.
        int tem = l->contentsRect().width() - 2 * l->margin();
        if (l->indent() > 0) tem -= l->indent();
        if (precisa > tem) falta(l, texto, precisa, tem);
    }

    void botao(QAbstractButton *b)
    {
        if (b->text().isEmpty()) return;
        const QString texto = semAtalho(b->text());
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) {
            // the box and its text, as the style lays them out
            const int precisa = b->sizeHint().width();
            if (precisa > b->width()) falta(b, texto, precisa, b->width());
            return;
        }
        // a push or tool button: the text inside the button's frame
        QStyleOptionButton opcao;
        opcao.initFrom(b);
        opcao.text = b->text();
        // The frame is whatever the style keeps outside the contents: a button 80 px wide with
        // contents 68 px wide has a 12 px frame.
        const int moldura = b->width() - b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcao, b).width();
        // The icon's width plus 4 px between the icon and the text.
        const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        const int precisa = largura(b->fontMetrics(), texto) + icone + moldura;
        if (precisa > b->width()) falta(b, texto, precisa, b->width());
    }

    // What a one-line box shows: a typical value of its field, the picture of
    // its mask, or the text it holds.
    void caixa(QLineEdit *e)
    {
        // An editable combo's line edit is measured together with its combo in lista.
        if (qobject_cast<QComboBox *>(e->parentWidget())) return;  // measured as its list
        QString texto = tipicoDe(e);
        // With a mask and no field value, the displayed text shows the mask's full picture even
        // when the box is empty.
        if (texto.isEmpty() && !e->inputMask().isEmpty()) texto = e->displayText();
        if (texto.isEmpty()) texto = e->text();
        if (texto.isEmpty()) return;
        // the frame and margins of the box: its size hint less the 17 x's it holds
        const QFontMetrics fm = e->fontMetrics();
        // If the size hint is 150 px and an x is 7 px wide, the frame is 150 - 119 = 31 px, and a
        // text 90 px wide needs 121.
        const int moldura = e->sizeHint().width() - 17 * fm.horizontalAdvance(u'x');
        const int precisa = fm.horizontalAdvance(texto) + moldura;
        if (precisa > e->width()) falta(e, texto, precisa, e->width());
    }

    void lista(QComboBox *c)
    {
        QString texto = c->currentText();
        const QWidget *dono = c->parentWidget();
        // The parent is asked first, since the combo may be the inner part of a data control; then
        // the combo itself.
        QString tipico = dono ? tipicoDe(dono) : QString();
        if (tipico.isEmpty()) tipico = tipicoDe(c);
        // Whichever has more characters is measured, the current text or the typical value; length
        // is compared in characters, not pixels.
        if (tipico.size() > texto.size()) texto = tipico;
        if (texto.isEmpty()) return;
        QStyleOptionComboBox opcao;
        opcao.initFrom(c);
        opcao.editable = c->isEditable();
        const QSize conteudo(c->fontMetrics().horizontalAdvance(texto), c->fontMetrics().height());
        // The style adds the frame and the drop-down arrow to the size of the text.
        const int precisa = c->style()->sizeFromContents(QStyle::CT_ComboBox, &opcao, conteudo, c).width();
        if (precisa > c->width()) falta(c, texto, precisa, c->width());
    }

    void grade(QTableView *g)
    {
        const QAbstractItemModel *m = g->model();
        if (!m) return;
        const auto *dbg = qobject_cast<DBGrid *>(g);
        DataSet *ds = dbg ? dbg->dataSet() : nullptr;
        // With a focus frame margin of 2 px, this is 2 × (2 + 1) = 6 px kept around a cell's text.
        const int margem = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        for (int c = 0; c < m->columnCount(); ++c) {
            if (g->isColumnHidden(c)) continue;
            const QString titulo = m->headerData(c, Qt::Horizontal).toString();
            // The header's own size hint for the title, which includes what the style adds around
            // it.
            const int cabecalho = g->horizontalHeader()->sectionSizeHint(c);
            if (cabecalho > g->columnWidth(c)) falta(g, QStringLiteral("título ") + titulo, cabecalho, g->columnWidth(c));
            // Cell values are checked only in a DBGrid that has a data set and a data set model to
            // map each column to its field.
            if (!ds || !dbg->dataSetModel()) continue;
            const Field *f = ds->findField(dbg->dataSetModel()->fieldNameAt(c));
            if (!f) continue;
            const QString tipico = typicalText(*f);
            if (tipico.isEmpty()) continue;
            const int precisa = g->fontMetrics().horizontalAdvance(tipico) + margem;
            if (precisa > g->columnWidth(c)) falta(g, titulo + QStringLiteral(": ") + tipico, precisa, g->columnWidth(c));
        }
    }
};

class LargurasNaTela : public ClientesTeste {};

} // namespace

TEST_F(LargurasNaTela, EveryWindowShowsItsTextsWholeAt1366x768)
{
    // False when the platform was already something other than offscreen or the screen file could
    // not be written.
    ASSERT_TRUE(TelaDoEscritorio);
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    // Any question a window asks while it opens is answered with cancel instead of failing the
    // test.
    respostas.failOnUnscripted(false);
    respostas.setDefaultAnswer(DialogAnswer::cancel());
    // never shown: the accounts report asks for its file and previews it; the
    // subscriber cashier opens over the receivable another window holds
    const QStringList semTela{QStringLiteral("TcadAssinantesBaixa"), QStringLiteral("TrelPrestacaoContas")};
    Medidor medidor;
    int medidas = 0;
    for (const QString &classe : Janelas::Registradas()) {
        if (semTela.contains(classe)) continue;
        // A QPointer, because a window may close and delete itself while it is shown or measured.
        QPointer<QDialog> janela = Janelas::Criar(classe, nullptr);
        ASSERT_TRUE(janela) << classe.toStdString();
        janela->show();
        QCoreApplication::processEvents();
        medidor.medir(janela);
        ++medidas;
        // Deleted only if it still exists.
        if (janela) {
            janela->close();
            delete janela.data();
        }
        // Objects queued with deleteLater are destroyed now, before the next window opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // and the windows others open over their own rows: the instalments
    for (QDialog *janela : std::initializer_list<QDialog *>{new TmovRecebimentosParcelas, new TmovPagamentosParcelas}) {
        janela->show();
        QCoreApplication::processEvents();
        medidor.medir(janela);
        janela->close();
        delete janela;
        ++medidas;
    }
    // Makes sure the loop really measured windows, so an empty registry cannot pass.
    EXPECT_GT(medidas, 50);
    EXPECT_TRUE(medidor.faltas.isEmpty()) << medidor.faltas.size() << " textos cortados:\n"
                                          << medidor.faltas.join(u'\n').toStdString();
}

namespace {

// Every label of a layout, and every heading, fits its item, and no two
// labels of a band print over one another.
void medirLayout(const Report &r, QStringList &faltas)
{
    // Where a label's text lands on the page, in millimetres: from its left edge to its right edge
    // and from the top of its first line to the bottom of its last.
    struct Impresso {
        QString texto;
        double esquerda, direita, topo, base;
    };
    // A std::function so that it can call itself for subreports; only the first section of a
    // subreport is measured.
    std::function<void(const Section &)> secao = [&](const Section &s) {
        for (const Band &b : s.bands) {
            std::vector<Impresso> impressos;
            for (const Item &it : b.items) {
                if (!it.visible) continue;
                if (it.type == ItemType::SubReport && !it.sub.empty()) secao(it.sub.front());
                if (it.type != ItemType::Label || it.wordWrap || it.text.isEmpty()) continue;
                double maior = 0;
                for (const QString &linha : it.text.split(u'\n')) {
                    const double precisa = ReportEngine::textWidth(it.font, linha);
                    maior = std::max(maior, precisa);
                    // 0.05 mm of slack for rounding in the widths.
                    if (precisa > it.rect.width() + 0.05)
                        faltas << QStringLiteral("%1: \"%2\" precisa de %3 mm e tem %4")
                                      .arg(r.name, linha)
                                      .arg(precisa, 0, 'f', 1)
                                      .arg(it.rect.width(), 0, 'f', 1);
                }
                // The text's actual extent, found from its alignment: in a rect from 20 to 60 mm,
                // a 30 mm text ends at 60 when right-aligned (30 to 60) and sits from 25 to 55
                // when centred.
                const double x = it.align == Align::Right    ? it.rect.right() - maior
                                 : it.align == Align::Center ? it.rect.center().x() - maior / 2
                                                             : it.rect.left();
                // A label of two lines at a line height of 4 mm, with its top at 10, reaches 18.
                impressos.push_back({it.text, x, x + maior, it.rect.top(),
                                     it.rect.top() + ReportEngine::lineHeight(it.font) * (it.text.count(u'\n') + 1)});
            }
            for (size_t i = 0; i < impressos.size(); ++i)
                for (size_t j = i + 1; j < impressos.size(); ++j) {
                    const Impresso &a = impressos[i], &c = impressos[j];
                    // Vertical overlap must be more than 0.5 mm, so labels stacked one above the
                    // other in the same band do not count as overlapping.
                    const bool mesmaLinha = a.topo < c.base - 0.5 && c.topo < a.base - 0.5;
                    // Labels whose edges just touch do not overlap, because both comparisons are
                    // strict.
                    if (mesmaLinha && a.esquerda < c.direita && c.esquerda < a.direita)
                        faltas << QStringLiteral("%1: \"%2\" e \"%3\" se sobrepõem").arg(r.name, a.texto, c.texto);
                }
        }
    };
    // Starts from the report's main section; each band's labels are compared only with the other
    // labels of the same band.
    secao(r.main);
}

} // namespace

TEST_F(LargurasNaTela, EveryBuiltInLayoutHoldsItsLabels)
{
    using namespace DemonstrativoResultados;
    const std::vector<Report> layouts = {
        LayoutsRecebimentos::RelatorioRecebimentos(), LayoutsRecebimentos::RelatorioRecebimentosAberto(),
        LayoutsRecebimentos::RelatorioRecebimentosAtraso(), LayoutsRecebimentos::RelatorioRecebimentosRealizados(),
        LayoutsRecebimentos::RelatorioRecebimentosReceita(), LayoutsRecebimentos::Recibo(), LayoutsRecebimentos::NotaFiscal(),
        LayoutsPagamentos::RelatorioPagamentos(), LayoutsPagamentos::RelatorioPagamentosAberto(),
        LayoutsPagamentos::RelatorioPagamentosAbertoPeriodo(), LayoutsPagamentos::RelatorioPagamentosAtraso(),
        LayoutsPagamentos::RelatorioPagamentosRealizados(), LayoutsPagamentos::RelatorioPagamentosDespesa(),
        LayoutsPagamentos::RelatorioPagamentosJuros(), LayoutsCheques::RelatorioCheques(),
        LayoutsCheques::RelatorioRecebimentosCheques(), LayoutsTransferencias::RelatorioTransferencias(),
        LayoutsCobranca::MaioresDevedores(), LayoutsCobranca::RelacaoPorCliente(), LayoutsCobranca::TotalPorCliente(),
        LayoutsCobranca::TotalPorBairro(), LayoutsCobranca::TotalPorCidade(), LayoutsCobranca::TotalPorRegiao(),
        LayoutsCobranca::CartaCobranca(), LayoutsCobranca::CartaAvisoFinal(), LayoutsCobranca::CartaSPC(),
        LayoutsCobranca::ProtocoloEntrega(), AnaliseFinanceira::LayoutDiario(), AnaliseFinanceira::LayoutMensal(),
        Layout(Formato::Total), Layout(Formato::Mensal), Layout(Formato::Semanal), Layout(Formato::Diario),
        FluxoCaixa::Layout(FluxoCaixa::Formato::Mensal), FluxoCaixa::Layout(FluxoCaixa::Formato::Semanal),
        FluxoCaixa::Layout(FluxoCaixa::Formato::Diario15), FluxoCaixa::Layout(FluxoCaixa::Formato::Diario31),
        MovimentoDiario::Layout(), TrelPrestacaoContas::Layout(), LayoutsImpressaoCobranca::Boleto(),
        LayoutsImpressaoCobranca::Formulario(), LayoutsImpressaoCobranca::Carne(), LayoutsImpressaoCobranca::Recibo(),
        LayoutsImpressaoCobranca::Duplicata(), LayoutsImpressaoCobranca::Comprovante(), TfrmCobrancaRetorno::LayoutRetorno(),
        TmovCobranca::RelatorioAcordo(), LayoutReciboPagamento(), LayoutRelacaoCheques(), TmovCheques::LayoutCheque(),
        TmovCheques::LayoutCopiaCheque(), TmovCheques::LayoutReciboCheque(), TmovCheques::LayoutRelacaoPagamentos(),
        TmovCaixa::LayoutMovimentoCaixa(), TmovBancario::LayoutMovimentoBancario(),
        FerramentasClientes::LayoutRelacaoClientes(), FerramentasClientes::LayoutEtiquetas(),
        FerramentasClientes::LayoutFicha(FerramentasClientes::Ficha::Cliente),
        FerramentasClientes::LayoutFicha(FerramentasClientes::Ficha::Cadastral),
        FerramentasClientes::LayoutFicha(FerramentasClientes::Ficha::Financeira), ImpressaoFornecedores::LayoutRelacao(),
        ImpressaoFornecedores::LayoutFicha(), ImpressaoFornecedores::LayoutEtiquetas(),
    };
    QStringList faltas;
    for (const Report &r : layouts) medirLayout(r, faltas);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.size() << " textos cortados:\n" << faltas.join(u'\n').toStdString();
}

// The headings of the overdue receivables read apart in the PDF, as a
// reader's program reads them.
TEST(LargurasNoRelatorio, TheOverdueReceivablesHeadingsReadApartInThePdf)
{
    const Report atraso = LayoutsRecebimentos::RelatorioRecebimentosAtraso();
    // A report of one page with only the page header band, so the PDF shows nothing but the
    // headings.
    Report cabecalho(atraso.name);
    cabecalho.paper = atraso.paper;
    // The last page header band found is used; the first band is only a fallback, and the
    // assertion below rejects it if it is not a page header.
    const Band *banda = atraso.main.bands.empty() ? nullptr : &atraso.main.bands.front();
    for (const Band &b : atraso.main.bands)
        if (b.type == BandType::PageHeader) banda = &b;
    ASSERT_TRUE(banda && banda->type == BandType::PageHeader);
    cabecalho.main.bands.push_back(*banda);
    ReportEngine engine;
    const GeneratedReport paginas = engine.generate(cabecalho);
    ASSERT_EQ(paginas.pageCount(), 1);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("atraso.pdf"));
    QString erro;
    ASSERT_TRUE(ReportRenderer::writePdf(paginas, pdf, &erro)) << erro.toStdString();
    QProcess p;
    // -layout keeps columns in their places on the line, and "-" sends the text to standard
    // output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Fails if the program cannot run or does not end within 30 seconds.
    ASSERT_TRUE(p.waitForFinished(30000));
    QString titulos;
    // The last line that contains "Valor Juros"; simplified collapses the spaces between columns
    // to one, so two headings printed into each other read as a single joined word.
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (l.contains(QStringLiteral("Valor Juros"))) titulos = l.simplified();
    EXPECT_EQ(titulos, QStringLiteral("Data Nome Documento Valor Documento Valor Multa Valor Juros Valor Total Débito"));
}
