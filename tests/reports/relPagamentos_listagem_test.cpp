// The payables listing end to end: titles in the database, a report window
// built on the common base, the preview window (layout kept on first use),
// the PDF and its pages as pictures.
#include "relPadrao.h"
#include "relPagamentosLayouts.h"
#include "frmVisualizarRelatorio.h"
#include "dtmSistema.h"
#include "Relogio.h"
#include "db/DataSet.h"
#include "money/Currency.h"
#include "report/DataSetPipeline.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Every expected count below comes from these constants: titles are spread PorData per due date
// starting at Inicio, and payees are numbered 1 to Favorecidos.
constexpr int Titulos = 1000;
constexpr int PorData = 40;   // 25 due dates
constexpr int Favorecidos = 25;
const QDate Inicio(2026, 3, 1);

// Fixed amounts per title index, kept in cents so the sums stay exact. Title 0 has a document
// value of 100 cents (1,00) and, being a multiple of 7, pays 0. Title 1 has a document value of
// 8019 cents and pays 8019 + 137 − 300 = 7856.
qint64 centavosDocumento(int i) { return qint64(i) * 7919 % 250000 + 100; }
qint64 centavosPagamento(int i) { return i % 7 == 0 ? 0 : centavosDocumento(i) + (i % 5) * 137 - 300; }
// Title i falls due i/PorData days after Inicio, so titles 0–39 share 01/03 and title 999 falls on
// 25/03.
QDate vencimento(int i) { return Inicio.addDays(i / PorData); }
// Payee of title i; payee 8 needs 7i ≡ 7 (mod 25), that is i ≡ 1 (mod 25), which gives the 40
// titles 1, 26, 51 and so on.
int favorecido(int i) { return 1 + (i * 7) % Favorecidos; }

// "R$1.234,56", negatives in brackets: the layout's "$#,0.00;($#,0.00)".
QString reaisLayoutPagamentos(qint64 centavos)
{
    const qint64 a = std::llabs(centavos);
    QString inteiro = QString::number(a / 100);
    // Inserts a dot every three digits from the right: 123456 cents gives "1234", then a dot at
    // position 1, then "R$1.234,56"; −50 cents gives "(R$0,50)".
    for (int p = inteiro.size() - 3; p > 0; p -= 3) inteiro.insert(p, QLatin1Char('.'));
    const QString texto = QStringLiteral("R$%1,%2").arg(inteiro).arg(a % 100, 2, 10, QLatin1Char('0'));
    return centavos < 0 ? QStringLiteral("(%1)").arg(texto) : texto;
}

// A report window of the family, as the payables window will be, with the
// payee pair and the period.
class TrelListagem : public TrelPadrao {
public:
    // tblFavorecidos is opened before it backs the TX_FAVORECIDO lookup field, which maps each
    // title's ID_CONTA_CREDITO to the payee's TX_TITULO, and before the payee pair is built on it.
    // The widgets are parented to the window.
    explicit TrelListagem(Connection &c)
        : qryPagamentos(&c), tblFavorecidos(&c), pplPagamentos(QStringLiteral("Pagamentos"), &qryPagamentos),
          repPagamentos(LayoutsPagamentos::RelatorioPagamentos())
    {
        tblFavorecidos.setSql(QStringLiteral("SELECT * FROM ORV_PLANOCONTAS ORDER BY TX_TITULO"));
        tblFavorecidos.open();
        qryPagamentos.addLookupField(QStringLiteral("TX_FAVORECIDO"), QMetaType(QMetaType::QString), QStringLiteral("ID_CONTA_CREDITO"),
                                     &tblFavorecidos, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
        chkFavorecido = new QCheckBox(QStringLiteral("Todos"), this);
        cmbFavorecido = new QComboBox(this);
        filtroFavorecido = new FiltroTodos(chkFavorecido, cmbFavorecido, &tblFavorecidos, QStringLiteral("ID_PLANOCONTA"),
                                           QStringLiteral("TX_TITULO"), QStringLiteral("Favorecido: "), this);
        edtDataInicial = new CaixaData(this);
        edtDataFinal = new CaixaData(this);
    }

    DataSet &Consulta() override { return qryPagamentos; }
    void MontarSql(SqlRelatorio &sql) override
    {
        // Clauses are appended in order: the fixed WHERE for type R, then the exclusion of
        // cancelled and suspended titles, then the payee only when one is chosen. The due-date
        // range follows, where an open side adds nothing, and last comes the ORDER BY, which must
        // follow every AND clause.
        sql.Texto(QStringLiteral(" SELECT DT_VENCIMENTO AS DT_REFERENCIA, ORV_PAGAMENTOS.* FROM ORV_PAGAMENTOS "
                                 "WHERE TP_PAGAMENTO = 'R'"));
        sql.ExcluirCanceladosSuspensos();
        if (filtroFavorecido->Ativo())
            sql.Igual(QStringLiteral(" AND ORV_PAGAMENTOS.ID_CONTA_CREDITO = "), filtroFavorecido->Chave());
        sql.Periodo(QStringLiteral("DT_VENCIMENTO"), edtDataInicial->Data(), edtDataFinal->Data());
        sql.Texto(QStringLiteral(" ORDER BY DT_REFERENCIA, ORV_PAGAMENTOS.ID_CONTA_CREDITO, ORV_PAGAMENTOS.CD_CREDITO"));
    }
    void MontarTextos() override
    {
        Titulo = TextoTitulo({QStringLiteral("Referência: Data de Vencimento"), filtroFavorecido->Rotulo()});
        Periodo = TextoPeriodo(edtDataInicial->Texto(), edtDataFinal->Texto());
    }
    Report &LayoutEscolhido() override { return repPagamentos; }
    QList<DataPipeline *> Pipelines() override { return {&pplPagamentos}; }
    // The preview as the user would get it, without waiting for a click.
    void Exibir(Report &layout, const QList<DataPipeline *> &pipelines) override
    {
        // Calls the preview's show-timer handler directly so the pages are made at once. The row
        // count is read here, while the query is still open, since the test later expects it
        // closed after the preview. The pages are copied out before the preview is destroyed.
        TfrmVisualizarRelatorio frm(this);
        frm.setRelatorio(&layout, pipelines);
        frm.tmrShowTimer();
        linhasLidas = qryPagamentos.recordCount();
        if (frm.ppViewer->report()) paginas = *frm.ppViewer->report();
    }

    DataSet qryPagamentos;
    DataSet tblFavorecidos;
    DataSetPipeline pplPagamentos;
    Report repPagamentos;
    QCheckBox *chkFavorecido;
    QComboBox *cmbFavorecido;
    FiltroTodos *filtroFavorecido;
    CaixaData *edtDataInicial;
    CaixaData *edtDataFinal;
    // Copy of the preview's generated pages; left default when the viewer produced no report.
    GeneratedReport paginas;
    // Rows the query held during the preview.
    int linhasLidas = 0;
};

// Pages the bands fill: the page header on every page, a band that does not
// fit below the last one goes to the next page.
int paginasEsperadas(const Report &r, const QList<int> &linhasPorData)
{
    // Takes each band type's height from the layout; when a type appears more than once, the last
    // band of that type wins.
    double cabecalho = 0, rodape = 0, detalhe = 0, subtotal = 0, total = 0;
    for (const Band &b : r.main.bands) {
        switch (b.type) {
        case BandType::PageHeader: cabecalho = b.height; break;
        case BandType::PageFooter: rodape = b.height; break;
        case BandType::Detail: detalhe = b.height; break;
        case BandType::GroupFooter: subtotal = b.height; break;
        case BandType::Summary: total = b.height; break;
        default: break;
        }
    }
    // The usable area of a page lies below the top margin and page header and above the bottom
    // margin and page footer.
    const double topo = r.paper.marginTop + cabecalho;
    const double fundo = r.paper.height - r.paper.marginBottom - rodape;
    double y = topo;
    int paginas = 1;
    auto banda = [&](double h) {
        // A band that would cross the bottom starts a new page unless the page is still empty, so
        // an oversized band cannot loop forever; the 1e-6 absorbs rounding in the summed heights.
        if (y + h > fundo + 1e-6 && y > topo + 1e-6) { ++paginas; y = topo; }
        y += h;
    };
    // Follows the layout's grouping: each date's detail lines, then that date's subtotal, then one
    // grand total at the end.
    for (int n : linhasPorData) {
        for (int i = 0; i < n; ++i) banda(detalhe);
        banda(subtotal);
    }
    banda(total);
    return paginas;
}

} // namespace

class ListagemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        // The system module opens the same database file, so the window and its rights checks read
        // the rows this fixture writes.
        ASSERT_TRUE(sistema.IBODatabase().open(db.path()));
        // the user's group, with no right rows: every action allowed
        ASSERT_TRUE(db.connection().exec(QStringLiteral("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'TODOS')")));
        sistema.IdGrupo = 1;
        sistema.PastaSistema = pasta.path();
        // Fixes the clock at 26/03/2026 09:30, the day after the last due date; the first test
        // reads this time back from the page footer, and TearDown resets the clock.
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2026, 3, 26), QTime(9, 30)); });
        Connection &c = db.connection();
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO SIS_EMPRESA (ID_EMPRESA, TX_NOME) VALUES (1, ?)"),
                           {QStringLiteral("Comércio Exemplo Ltda")}));
        // The payees and the 1000 titles are committed together in one transaction.
        ASSERT_TRUE(c.beginTransaction());
        // Two-digit numbers make ordering by TX_TITULO follow the number, from Fornecedor 01 to
        // Fornecedor 25.
        for (int f = 1; f <= Favorecidos; ++f)
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (?, ?)"),
                               {f, QStringLiteral("Fornecedor %1").arg(f, 2, 10, QLatin1Char('0'))}));
        const QString insere = QStringLiteral(
            "INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, ID_CONTA_CREDITO, CD_CREDITO, TX_DESCRICAO, "
            "DT_VENCIMENTO, VL_DOCUMENTO, VL_PAGAMENTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Title i has type R and situation B when i is a multiple of 3, A otherwise, and the
        // listing keeps both; payee, due date and amounts come from the helpers, with cents
        // divided by 100.
        for (int i = 0; i < Titulos; ++i)
            ASSERT_TRUE(c.exec(insere, {i + 1, QStringLiteral("R"), i % 3 ? QStringLiteral("A") : QStringLiteral("B"), favorecido(i),
                                        QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Título %1").arg(i),
                                        QDateTime(vencimento(i), QTime(0, 0)), centavosDocumento(i) / 100.0,
                                        centavosPagamento(i) / 100.0}));
        // Left out of the listing: cancelled, suspended, forecast and out of the period.
        const std::tuple<const char *, const char *, QDate> fora[] = {
            {"R", "X", Inicio}, {"R", "S", Inicio.addDays(3)}, {"P", "A", Inicio.addDays(5)}, {"R", "A", Inicio.addDays(-1)},
            {"R", "A", Inicio.addDays(25)}};
        // The extra rows take IDs 1001–1005, all with payee 1 and amounts of 99999; the last two
        // fall on 28/02 and 26/03, just outside the period used below.
        int id = Titulos;
        for (const auto &[tipo, situacao, data] : fora)
            ASSERT_TRUE(c.exec(insere, {++id, QString::fromLatin1(tipo), QString::fromLatin1(situacao), 1, QStringLiteral("F%1").arg(id),
                                        QStringLiteral("Fora"), QDateTime(data, QTime(0, 0)), 99999.0, 99999.0}));
        ASSERT_TRUE(c.commit());
    }

    void TearDown() override { Relogio::DefinirParaTestes({}); }

    TestDatabase db;
    TdtmSistema sistema;
    QTemporaryDir pasta;
};

TEST_F(ListagemTest, GroupedListingOfAThousandTitlesWithSubtotalsTotalAndPdf)
{
    TrelListagem janela(db.connection());
    // The period covers exactly the 25 due dates, so all 1000 titles are read and none of the five
    // extra rows.
    janela.edtDataInicial->setData(Inicio);
    janela.edtDataFinal->setData(Inicio.addDays(24));
    janela.btnVisualizarClick();
    EXPECT_EQ(janela.linhasLidas, Titulos);
    EXPECT_FALSE(janela.qryPagamentos.isActive()); // closed after the preview
    EXPECT_EQ(janela.Titulo, QStringLiteral("Referência: Data de Vencimento"));
    EXPECT_EQ(janela.Periodo, QStringLiteral("Período: 01/03/2026 a 25/03/2026"));
    // Previewing records the layout once in SIS_RELATORIOS under its name.
    EXPECT_EQ(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM SIS_RELATORIOS WHERE TX_RELATORIO = ?"),
                                     {QStringLiteral("Relatório de Pagamentos")}).toInt(), 1);

    const GeneratedReport &out = janela.paginas;
    // 25 groups of 40 detail lines, laid out against the same layout's band heights.
    const int paginas = paginasEsperadas(janela.repPagamentos, QList<int>(Titulos / PorData, PorData));
    ASSERT_EQ(out.pageCount(), paginas);
    ASSERT_GT(paginas, 10);

    const QStringList primeira = out.pageTexts(0);
    // Page 1 opens with the report and company lines, the title and period texts and the six
    // column headings; its last two texts are the print time from the fixed clock and the page
    // counter.
    EXPECT_EQ(primeira.mid(0, 11),
              (QStringList{"Relatório de Pagamentos", "Sistema Tovarine", "Comércio Exemplo Ltda", "Referência: Data de Vencimento",
                           "Período: 01/03/2026 a 25/03/2026", "Data", "Nome", "Descrição", "Vl.Documento", "Pagamento",
                           "Vl.Pagamento"}));
    EXPECT_EQ(primeira.last(), QStringLiteral("Página 1 de %1").arg(paginas));
    EXPECT_EQ(primeira.at(primeira.size() - 2), QStringLiteral("26/03/2026 09:30:00"));

    // Each date's subtotal line, in the order of the dates; the grand total last.
    const QString tudo = out.textForm();
    qint64 totalDocumento = 0, totalPagamento = 0;
    qsizetype desde = 0;
    // Each search starts past the previous match, and the group sums, recomputed in cents, build
    // up into the grand totals checked on the last page.
    for (int g = 0; g < Titulos / PorData; ++g) {
        qint64 documento = 0, pagamento = 0;
        for (int i = g * PorData; i < (g + 1) * PorData; ++i) {
            documento += centavosDocumento(i);
            pagamento += centavosPagamento(i);
        }
        totalDocumento += documento;
        totalPagamento += pagamento;
        const QString linha = QStringLiteral("Subtotal\n%1\n%2\n").arg(reaisLayoutPagamentos(documento), reaisLayoutPagamentos(pagamento));
        const qsizetype onde = tudo.indexOf(linha, desde);
        ASSERT_GE(onde, 0) << g << ": " << linha.toStdString();
        desde = onde + linha.size();
    }
    const QStringList ultima = out.pageTexts(paginas - 1);
    // The grand total is the "Total" text on the last page, followed by the document total and the
    // paid total.
    const qsizetype t = ultima.indexOf(QStringLiteral("Total"));
    ASSERT_GE(t, 0);
    EXPECT_EQ(ultima.mid(t, 3), (QStringList{"Total", reaisLayoutPagamentos(totalDocumento), reaisLayoutPagamentos(totalPagamento)}));
    // The first detail line: date, payee by lookup, description, amounts.
    const qsizetype d = primeira.indexOf(QStringLiteral("01/03/2026"));
    ASSERT_GE(d, 0);
    // Title 0 is the first detail line: lookup payee Fornecedor 01, description Título 0, document
    // 1,00 and paid 0,00, printed without the currency sign.
    EXPECT_EQ(primeira.mid(d, 6), (QStringList{"01/03/2026", "Fornecedor 01", "Título 0",
                                               QStringLiteral("1,00"), "01/03/2026", QStringLiteral("0,00")}));

    // The PDF holds the same pages.
    const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
    ASSERT_TRUE(ReportRenderer::writePdf(out, pdf));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // The PDF is always written; only the text and image checks need the poppler tools, and they
    // are skipped when the tools are missing.
    if (pdftotext.isEmpty() || pdftoppm.isEmpty()) GTEST_SKIP() << "poppler-utils not installed; PDF check skipped";
    QProcess texto;
    texto.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(60000));
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so the number of form feeds is the page count.
    EXPECT_EQ(lido.count(QLatin1Char('\f')), paginas);
    EXPECT_TRUE(lido.contains(QStringLiteral("Relatório de Pagamentos")));
    EXPECT_TRUE(lido.contains(QStringLiteral("Sistema Tovarine")));
    EXPECT_TRUE(lido.contains(QStringLiteral("Página %1 de %1").arg(paginas)));
    EXPECT_EQ(lido.count(QStringLiteral("Subtotal")), Titulos / PorData);
    EXPECT_TRUE(lido.contains(reaisLayoutPagamentos(totalDocumento))) << reaisLayoutPagamentos(totalDocumento).toStdString();
    EXPECT_TRUE(lido.contains(reaisLayoutPagamentos(totalPagamento))) << reaisLayoutPagamentos(totalPagamento).toStdString();

    const QString prefixo = pasta.filePath(QStringLiteral("pagina"));
    QProcess imagens;
    // Renders every page at 40 dpi into PNG files next to the PDF; one file per page is expected.
    imagens.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, prefixo});
    ASSERT_TRUE(imagens.waitForFinished(120000));
    const QStringList pngs = QDir(pasta.path()).entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pngs.size(), paginas);
    // Only the first and last pages are checked; each must have more than 100 pixels with a gray
    // value below 128, so neither rendered page is blank.
    for (const QString &nome : {pngs.first(), pngs.last()}) {
        const QImage img(QDir(pasta.path()).filePath(nome));
        ASSERT_FALSE(img.isNull()) << nome.toStdString();
        int escuros = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) ++escuros;
        EXPECT_GT(escuros, 100) << nome.toStdString();
    }
}

TEST_F(ListagemTest, PayeeFilterNarrowsTheListingAndNamesItInTheTitle)
{
    TrelListagem janela(db.connection());
    ASSERT_TRUE(janela.filtroFavorecido->Escolher(8));
    janela.btnVisualizarClick();
    // Payee 8 has every 25th title from the second; with no period every date counts.
    int esperado = 0;
    qint64 total = 0;
    // Counts payee 8's titles and sums their document cents; the extra rows all belong to payee 1
    // and are never counted here.
    for (int i = 0; i < Titulos; ++i)
        if (favorecido(i) == 8) { ++esperado; total += centavosDocumento(i); }
    EXPECT_EQ(janela.linhasLidas, esperado);
    EXPECT_EQ(janela.Titulo, QStringLiteral("Referência: Data de Vencimento Favorecido: Fornecedor 08"));
    EXPECT_EQ(janela.Periodo, QStringLiteral("Período: Todos"));
    const QStringList ultima = janela.paginas.pageTexts(janela.paginas.pageCount() - 1);
    const qsizetype t = ultima.indexOf(QStringLiteral("Total"));
    ASSERT_GE(t, 0);
    EXPECT_EQ(ultima.at(t + 1), reaisLayoutPagamentos(total));
    // Payee 1 must not appear anywhere on the pages.
    EXPECT_FALSE(janela.paginas.textForm().contains(QStringLiteral("Fornecedor 01")));
}
