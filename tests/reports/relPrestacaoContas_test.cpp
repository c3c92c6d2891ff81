// The accountability list: an INI file written in Windows-1252 by another
// program, read into the list (numbered sections, documents formatted,
// amounts with the decimal comma only), the report's lines and sum, a
// cancelled dialog, a file without keys, and the menu item.
#include "core/PrincipalTeste.h"
#include "frmOrvanel.h"
#include "money/Currency.h"
#include "relPrestacaoContas.h"
#include "report/ReportEngine.h"
#include "text/Cp1252.h"
#include "ui/Dialogs.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The window with the preview replaced by the generated pages' texts.
struct Janela : TrelPrestacaoContas {
    using TrelPrestacaoContas::TrelPrestacaoContas;
    // Stands in for the preview: it runs the layout through a fresh ReportEngine fed with the
    // given pipelines and appends every page's texts to textos. It also counts the call in previas
    // and takes the table's row count while the table is still open, because the table is closed
    // once the preview returns.
    void Exibir(Report &layout, const QList<DataPipeline *> &pipelines) override
    {
        ++previas;
        ReportEngine e;
        for (DataPipeline *p : pipelines) e.addPipeline(p);
        const GeneratedReport g = e.generate(layout);
        for (int i = 0; i < g.pageCount(); ++i) textos << g.pageTexts(i);
        linhas = tblPrestacaoContas.recordCount();
    }
    // Stays 0 when loading stops before any preview, as with a cancelled dialog or a refused file.
    int previas = 0;
    // Starts at -1 so that a test can tell a load that never reached the preview from an empty
    // list of 0 rows.
    int linhas = -1;
    QStringList textos;
};

class PrestacaoContas : public ::testing::Test {
protected:
    // Writes the text as Windows-1252 into one fixed file in the temporary folder and returns its
    // path for answerFile. Truncate makes each call in a loop replace the previous case's
    // contents.
    QString escrever(const QString &texto)
    {
        const QString nome = pasta.filePath(QStringLiteral("prestacao.ini"));
        QFile f(nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(encodeCp1252(texto));
        return nome;
    }
    QTemporaryDir pasta;
    // Records every dialog shown and answers it with the reply queued by the test.
    RecordingResponder respostas;
    // Declared after respostas, so it is built after it and destroyed before it, and it stays in
    // force for the whole test.
    ScopedDialogResponder escopo{respostas};
};

// Qtde_Empresas=3, so only Empresa_1 to Empresa_3 are read. The amounts are 1234,56, then
// 1.234,56, which LerValor refuses and which therefore counts as 0,00, then -150,5. The sum is
// 1234,56 + 0 - 150,50 = 1084,06. The three documents are an 11-digit CPF already masked, a bare
// 14-digit CNPJ and the same CNPJ masked.
const char *const Arquivo =
    "[Dados]\r\nPeriodo=Março de 2026\r\nQtde_Empresas=3\r\n"
    "[Empresa_0]\r\nTX_FANTASIA=Nunca Lida\r\nCNPJ=11222333000181\r\nValor=999,00\r\n"
    "[Empresa_1]\r\nTX_FANTASIA=Padaria São João\r\nCNPJ=123.456.789-09\r\nValor=1234,56\r\n"
    "[Empresa_2]\r\nTX_FANTASIA=Açougue Boi Gordo\r\nCNPJ=11222333000181\r\nValor=1.234,56\r\n"
    "[Empresa_3]\r\nTX_FANTASIA=Café Central\r\nCNPJ=11.222.333/0001-81\r\nValor=-150,5\r\n"
    "[Empresa_4]\r\nTX_FANTASIA=Depois do Fim\r\nValor=5,00\r\n";

} // namespace

TEST_F(PrestacaoContas, ReadsTheNumberedCompaniesAndPrintsTheirSum)
{
    Janela janela;
    // The literal is UTF-8 in the source and is encoded to Windows-1252 on disk, so the accented
    // names and period check how the reader decodes the file.
    respostas.answerFile(escrever(QString::fromUtf8(Arquivo)));
    janela.CarregarPrestacaoContas();
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().kind, DialogKind::OpenFile);
    EXPECT_EQ(respostas.last().file.filter, QStringLiteral("Arquivo INI|*ini"));
    ASSERT_EQ(janela.previas, 1);
    EXPECT_EQ(janela.linhas, 3);
    EXPECT_EQ(janela.Periodo, QStringLiteral("Março de 2026"));
    EXPECT_FALSE(janela.tblPrestacaoContas.isActive()); // closed after the preview

    const QStringList &t = janela.textos;
    for (const char *esperado : {"Prestação de Contas", "Março de 2026", "#", "Empresa", "CPF/CNPJ", "Valor", "1", "2", "3",
                                 "Padaria São João", "Açougue Boi Gordo", "Café Central", "123.456.789-09",
                                 "11.222.333/0001-81", "1.234,56", "0,00", "(150,50)", "R$1.084,06"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.join(u'|').toStdString();
    // the punctuated and the bare CNPJ print the same mask; sections 0 and 4 are never read
    EXPECT_EQ(t.count(QStringLiteral("11.222.333/0001-81")), 2);
    EXPECT_FALSE(t.contains(QStringLiteral("Nunca Lida")));
    EXPECT_FALSE(t.contains(QStringLiteral("Depois do Fim")));
}

TEST_F(PrestacaoContas, ANegativeSumPrintsInParentheses)
{
    Janela janela;
    // A single company of -7,25 gives the same negative for the line and the sum, and both print
    // in parentheses.
    respostas.answerFile(escrever(QStringLiteral("[Dados]\r\nQtde_Empresas=1\r\n[Empresa_1]\r\nTX_FANTASIA=X\r\nValor=-7,25\r\n")));
    janela.CarregarPrestacaoContas();
    EXPECT_TRUE(janela.textos.contains(QStringLiteral("(R$7,25)"))) << janela.textos.join(u'|').toStdString();
    EXPECT_TRUE(janela.textos.contains(QStringLiteral("(7,25)")));
}

// A count written wrong: only the company sections the file holds are listed
// (a gap gives no empty row), so a huge count neither runs away nor fills the
// list; numbers past the count, zero or spelled another way are not read.
TEST_F(PrestacaoContas, OnlyTheCompanySectionsTheFileHoldsAreListed)
{
    // Each case gives the expected row count and the printed sum. In the gap case, sections 1 and
    // 3 give 1,00 + 3,00 = 4,00. In the third case, only Empresa_2 matches a number from 1 to 2.
    const struct {
        const char *nome;
        QString texto;
        int linhas;
        QString soma;
    } casos[] = {
        {"gap", QStringLiteral("[Dados]\r\nQtde_Empresas=2000000000\r\n[Empresa_1]\r\nTX_FANTASIA=A\r\nValor=1,00\r\n"
                               "[Empresa_3]\r\nTX_FANTASIA=C\r\nValor=3,00\r\n"),
         2, QStringLiteral("R$4,00")},
        {"one huge section", QStringLiteral("[Dados]\r\nQtde_Empresas=2000000000\r\n"
                                            "[Empresa_2000000000]\r\nTX_FANTASIA=Z\r\nValor=9,00\r\n"),
         1, QStringLiteral("R$9,00")},
        {"past the count, zero, other spellings",
         QStringLiteral("[Dados]\r\nQtde_Empresas=2\r\n[Empresa_2]\r\nValor=2,00\r\n[Empresa_3]\r\nValor=30,00\r\n"
                        "[Empresa_0]\r\nValor=40,00\r\n[Empresa_01]\r\nValor=50,00\r\n[Empresa_+1]\r\nValor=60,00\r\n"),
         1, QStringLiteral("R$2,00")},
    };
    for (const auto &c : casos) {
        // A fresh window for each case keeps previas and textos from carrying over between cases.
        Janela janela;
        respostas.answerFile(escrever(c.texto));
        janela.CarregarPrestacaoContas();
        ASSERT_EQ(janela.previas, 1) << c.nome;
        EXPECT_EQ(janela.linhas, c.linhas) << c.nome;
        EXPECT_TRUE(janela.textos.contains(c.soma)) << c.nome << ": " << janela.textos.join(u'|').toStdString();
    }
}

// The total prints the sum of the lines as they print: three companies of
// 0,335 print 0,34 each, so the total is 1,02 (the amounts' own sum, 1,005,
// would print 1,01).
TEST_F(PrestacaoContas, TheTotalIsTheSumOfThePrintedLines)
{
    // With 0,334 each line rounds down to 0,33, so 3 × 0,33 = 0,99. The negative case mirrors
    // 0,335, printing (0,34) per line and (R$1,02) in total.
    const struct {
        const char *valor, *linha, *soma;
    } casos[] = {
        {"0,335", "0,34", "R$1,02"},
        {"-0,335", "(0,34)", "(R$1,02)"},
        {"0,334", "0,33", "R$0,99"},
    };
    for (const auto &c : casos) {
        QString texto = QStringLiteral("[Dados]\r\nQtde_Empresas=3\r\n");
        for (int i = 1; i <= 3; ++i)
            texto += QStringLiteral("[Empresa_%1]\r\nTX_FANTASIA=E%1\r\nValor=%2\r\n").arg(i).arg(QString::fromLatin1(c.valor));
        Janela janela;
        respostas.answerFile(escrever(texto));
        janela.CarregarPrestacaoContas();
        ASSERT_EQ(janela.previas, 1) << c.valor;
        EXPECT_EQ(janela.textos.count(QString::fromLatin1(c.linha)), 3) << c.valor << ": " << janela.textos.join(u'|').toStdString();
        EXPECT_TRUE(janela.textos.contains(QString::fromLatin1(c.soma))) << c.valor << ": " << janela.textos.join(u'|').toStdString();
    }
}

TEST_F(PrestacaoContas, AHugeFileOrAPipeIsRefusedBeforeItIsRead)
{
    const QString grande = pasta.filePath(QStringLiteral("grande.ini"));
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Dados]\r\nPeriodo=Março\r\nQtde_Empresas=1\r\n");
        // Only the header is written; the resize takes the file to 512 MiB, the size the expected
        // message reports as 512 MB against its 4 MB limit.
        ASSERT_TRUE(f.resize(512LL * 1024 * 1024));   // sparse: no disk used
    }
    const QString fila = pasta.filePath(QStringLiteral("fila.ini"));
    // A named pipe with no writer: opening it for reading would block, so it must be refused from
    // its file type alone.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    const struct {
        QString arquivo, mensagem;
    } casos[] = {
        {grande, QStringLiteral("O arquivo grande.ini tem 512 MB, mais do que qualquer arquivo deste tipo (até 4 MB); "
                                "ele não foi lido.")},
        {fila, QStringLiteral("fila.ini não é um arquivo comum (é uma pasta, um dispositivo ou uma fila); ele não foi lido.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        // ru_maxrss is a peak, so its growth over the load bounds how much memory the load added.
        // The limit of 32 * 1024 kB is 32 MB, far below the 512 MB file.
        rusage antes{}, depois{};
        getrusage(RUSAGE_SELF, &antes);
        Janela janela;
        respostas.clear();
        respostas.answerFile(c.arquivo);
        janela.CarregarPrestacaoContas();   // a pipe with no writer would wait here for ever
        getrusage(RUSAGE_SELF, &depois);
        EXPECT_LT(depois.ru_maxrss - antes.ru_maxrss, 32 * 1024);   // kB: nothing of the file came into memory
        EXPECT_EQ(janela.previas, 0);
        // The two dialogs are the file chooser and the error that carries the message.
        ASSERT_EQ(respostas.count(), 2);
        EXPECT_EQ(respostas.last().kind, DialogKind::Error);
        EXPECT_EQ(respostas.last().text, c.mensagem);
        QString erro;
        // Carregar reports the same message through its out parameter. Periodo stays empty even
        // though the large file's [Dados] section holds Periodo=Março, which shows that nothing of
        // the file was parsed.
        EXPECT_FALSE(janela.Carregar(c.arquivo, &erro));
        EXPECT_EQ(erro, c.mensagem);
        EXPECT_EQ(janela.Periodo, QString());
    }
}

TEST_F(PrestacaoContas, ACancelledDialogShowsNothing)
{
    Janela janela;
    // Cancelling leaves only the file dialog in the record, and no preview follows.
    respostas.answerCancel();
    janela.CarregarPrestacaoContas();
    EXPECT_EQ(respostas.count(), 1);
    EXPECT_EQ(janela.previas, 0);
}

TEST_F(PrestacaoContas, AFileWithoutTheKeysStillPreviewsAnEmptyList)
{
    Janela janela;
    // The file has neither [Dados] nor any Empresa section. The count is therefore missing and
    // read as no companies, yet the empty list is still previewed.
    respostas.answerFile(escrever(QStringLiteral("[Outra]\r\nChave=1\r\n")));
    janela.CarregarPrestacaoContas();
    EXPECT_EQ(janela.previas, 1);
    EXPECT_EQ(janela.linhas, 0);
    EXPECT_EQ(janela.Periodo, QString());
}

TEST(PrestacaoContasLeitura, AmountsAreReadWithTheDecimalCommaOnly)
{
    const struct {
        const char *texto;
        std::optional<double> valor;
    } casos[] = {
        {"1234,56", 1234.56}, {"1.234,56", std::nullopt}, {"1234.56", std::nullopt}, {"-150,5", -150.5},
        {" 42 ", 42.0},       {"+3,", 3.0},             {",5", 0.5},             {"1,5E3", 1500.0},
        {"", std::nullopt},   {"abc", std::nullopt},    {"R$ 10,00", std::nullopt}, {"(10,00)", std::nullopt},
        {"1,2,3", std::nullopt},
    };
    for (const auto &c : casos) {
        const std::optional<Currency> v = TrelPrestacaoContas::LerValor(QString::fromUtf8(c.texto));
        ASSERT_EQ(v.has_value(), c.valor.has_value()) << c.texto;
        if (v) {
            // Compared exactly, with values chosen so that each expected double matches its
            // literal.
            EXPECT_EQ(v->toDouble(), *c.valor) << c.texto;
        }
    }
}

TEST(PrestacaoContasLeitura, DocumentsByTheirNumberOfDigits)
{
    const struct {
        const char *texto, *esperado;
    } casos[] = {
        {"12345678909", "123.456.789-09"},
        {"123.456.789-09", "123.456.789-09"},
        {"11222333000181", "11.222.333/0001-81"},
        {"11.222.333/0001-81", "11.222.333/0001-81"},
        {"123456789012", "123456789012"},
        {"12.345-6", "123456"},
        {"", ""},
        {"12.ABC.345/01DE-35", "12.ABC.345/01DE-35"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TrelPrestacaoContas::FormatarDocumento(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

class PrestacaoContasMenu : public PrincipalTeste {};

TEST_F(PrestacaoContasMenu, TheMenuItemAsksForTheFile)
{
    // The INI is written before iniciarModulos reads it. With PrestacaoContas=1 under [Relatorio],
    // the menu item is expected to be visible after AposLogin.
    escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n[Relatorio]\r\nPrestacaoContas=1\r\n"));
    iniciarModulos();
    TfrmOrvanel janela;
    janela.AposLogin();
    ASSERT_TRUE(janela.Item(QStringLiteral("mnuRelPrestacaoContas"))->isVisible());
    // Cancelling ends the action at the file dialog, so only the chooser's kind and filter are
    // checked.
    respostas.answerCancel();
    janela.Item(QStringLiteral("mnuRelPrestacaoContas"))->trigger();
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().kind, DialogKind::OpenFile);
    EXPECT_EQ(respostas.last().file.filter, QStringLiteral("Arquivo INI|*ini"));
}
