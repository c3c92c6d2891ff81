// The bank fields of a boleto for each collection layout code, against
// values worked out by hand from the banks' rules and against published
// boletos (tests/data/boleto_examples.tsv).
#include "billing/CamposBoleto.h"
#include "support/QtPrinters.h"
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>
#include "support/Valores.h"

namespace {

// Strips the dots and spaces of a digitable line, so "39991.23452 67000.000090 87654.032421 1
// 96130000010250" becomes its 47 bare digits, the form the published examples keep in their last
// column.
QString semPontos(QString linha) { return linha.remove(u'.').remove(u' '); }

// One layout case: the account and title fed to CalcularCamposBoleto, then the expected text of
// each field in the order the loop below checks them.
struct Caso {
    const char *nome;
    ContaBoleto conta;
    TituloBoleto titulo;
    const char *banco, *carteira, *nossoNumero, *agenciaCodigo, *livre, *barras, *linha;
};

// The due date shared by most cases. Each bar code due on it carries 1442 in the four digits after
// the check digit, so only the 1997 and 2025 cases differ there (0000 and 1016).
const QDate Maio2026(2026, 5, 10);

} // namespace

// Checks every field of each served layout code against a fixed expectation. An empty Erro is
// required first, so a refusal shows up as its message rather than as a string of mismatches.
TEST(CamposBoleto, EachLayoutCodeGivesItsBankFields)
{
    // The two 399 cases show the account's fee joining the amount: 100.00 plus 2.50 is 10250
    // cents, written as 0000010250 in bar code positions 9 to 18. The 409-20 and 409-06 pair
    // differ only in the printed bank code.
    const Caso casos[] = {
        {"399-CNR: day of the year in the free field, fee in the value",
         {"399-CNR", "141", "4", "5000252", "1", "1234567", reais("2.50")},
         {"00017", "987654", QDate(2024, 2, 1), reais("100.00")},
         "399-9", "CNR", "0000000987654", "0141-4 / 5000252-1", "1234567000000098765403242",
         "39991961300000102501234567000000098765403242", "39991.23452 67000.000090 87654.032421 1 96130000010250"},
        {"399-REG as written, the same free field",
         {"399-REG", "141", "4", "5000252", "1", "1234567", reais("2.50")},
         {"00017", "987654", QDate(2024, 2, 1), reais("100.00")},
         "399-9", "REG", "0000000987654", "0141-4 / 5000252-1", "1234567000000098765403242",
         "39991961300000102501234567000000098765403242", "39991.23452 67000.000090 87654.032421 1 96130000010250"},
        {"409-20",
         {"409-20", "77", "0", "123", "9", "7654321", {}},
         {"00018", "123456", Maio2026, reais("1234.56")},
         "409-2", "20", "00000000123456", "0077-0 / 0000123-9", "5765432100000000001234561",
         "40995144200001234565765432100000000001234561", "40995.76540 32100.000002 00012.345617 5 14420000123456"},
        {"409-06 prints bank code 409-0",
         {"409-06", "77", "0", "123", "9", "7654321", {}},
         {"00018", "123456", Maio2026, reais("1234.56")},
         "409-0", "06", "00000000123456", "0077-0 / 0000123-9", "5765432100000000001234561",
         "40995144200001234565765432100000000001234561", "40995.76540 32100.000002 00012.345617 5 14420000123456"},
        {"237-09",
         {"237-09", "1172", "0", "403005", "7", "", {}},
         {"00019", "123456789", Maio2026, reais("10.50")},
         "237-2", "09", "09/00123456789-5", "1172-0 / 0403005-7", "1172090012345678904030050",
         "23794144200000010501172090012345678904030050", "23791.17209 90012.345675 89040.300504 4 14420000001050"},
        {"237-06 due after 22/02/2025: the factor restarts at 1000",
         {"237-06", "1172", "0", "403005", "7", "", {}},
         {"00020", "123456789", QDate(2025, 3, 10), reais("10.50")},
         "237-2", "06", "06/00123456789-4", "1172-0 / 0403005-7", "1172060012345678904030050",
         "23791101600000010501172060012345678904030050", "23791.17209 60012.345678 89040.300504 1 10160000001050"},
        {"237-06 due before 07/10/1997: factor 0000",
         {"237-06", "1172", "0", "403005", "7", "", {}},
         {"00021", "123456789", QDate(1997, 1, 1), reais("10.50")},
         "237-2", "06", "06/00123456789-4", "1172-0 / 0403005-7", "1172060012345678904030050",
         "23791000000000010501172060012345678904030050", "23791.17209 60012.345678 89040.300504 1 00000000001050"},
        {"104-SIGCB-CR",
         {"104-SIGCB-CR", "501", "", "433756", "5", "433756", {}},
         {"00022", "61", Maio2026, reais("810.94")},
         "104-0", "CR", "140000000000000061-2", "0501 / 433756 - 5", "1433756140000000000000061",
         "10496144200000810941433756140000000000000061", "10491.43371 56140.000003 00000.000612 6 14420000081094"},
        {"356-42",
         {"356-42", "531", "", "5705853", "2", "", {}},
         {"00023", "4567", Maio2026, reais("355.00")},
         "356-5", "42", "0000000004567", "0531/5705853-2", "0531570585340000000004567",
         "35699144200000355000531570585340000000004567", "35690.53154 70585.340006 00000.045674 9 14420000035500"},
        {"033-101",
         {"033-101", "1333", "1", "0707077", "", "282", {}},
         {"00024", "12345678901", Maio2026, reais("23.00")},
         "033-7", "101", "0123456789010", "1333-1 / 282", "9000028201234567890100101",
         "03398144200000023009000028201234567890100101", "03399.00003 28201.234565 78901.001012 8 14420000002300"},
        {"341-175",
         {"341-175", "1724", "", "12345", "8", "", {}},
         {"00025", "4321", Maio2026, reais("10.50")},
         "341-7", "175", "175/00004321-9", "1724/12345-8", "1750000432191724123458000",
         "34199144200000010501750000432191724123458000", "34191.75009 00432.191724 41234.580003 9 14420000001050"},
        {"341-198",
         {"341-198", "1724", "", "12345", "8", "", {}},
         {"00026", "1234567", Maio2026, reais("10.50")},
         "341-7", "198", "01234567", "1724/12345-8", "1980123456712345671234500",
         "34197144200000010501980123456712345671234500", "34191.98019 23456.712340 56712.345000 7 14420000001050"},
        {"001-17-7",
         {"001-17-7", "1545", "3", "10403005", "1", "1234567", {}},
         {"00027", "42", Maio2026, reais("10.50")},
         "001-9", "17", "12345670000000042", "1545-3/10403005-1", "0000001234567000000004217",
         "00197144200000010500000001234567000000004217", "00190.00009 01234.567004 00000.042176 7 14420000001050"},
        {"001-18-4 with a six-digit agreement",
         {"001-18-4", "1545", "3", "10403005", "1", "123456", {}},
         {"00028", "42", Maio2026, reais("10.50")},
         "001-9", "18", "00000000000000042", "1545-3/10403005-1", "1234560000000000000004221",
         "00195144200000010501234560000000000000004221", "00191.23454 60000.000004 00000.042218 5 14420000001050"},
    };
    // SCOPED_TRACE puts the case name on every failed expectation, since all cases share one loop.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const CamposBoleto r = CalcularCamposBoleto(c.conta, c.titulo);
        EXPECT_EQ(r.Erro, QString());
        EXPECT_EQ(r.Banco, QString::fromUtf8(c.banco));
        EXPECT_EQ(r.Carteira, QString::fromUtf8(c.carteira));
        EXPECT_EQ(r.NossoNumero, QString::fromUtf8(c.nossoNumero));
        EXPECT_EQ(r.AgenciaCodigo, QString::fromUtf8(c.agenciaCodigo));
        EXPECT_EQ(r.CampoLivre, QString::fromUtf8(c.livre));
        EXPECT_EQ(r.CodigoBarras, QString::fromUtf8(c.barras));
        // The length is checked apart from the content, so a shifted or padded bar code reports
        // its size as well as the mismatch.
        EXPECT_EQ(r.CodigoBarras.size(), 44);
        EXPECT_EQ(r.LinhaDigitavel, QString::fromUtf8(c.linha));
    }
}

// Layout codes that make no bar code must leave every field empty without an error; only codes
// starting with "001" still report the bank as "001-9".
TEST(CamposBoleto, CodesWithoutABarCode)
{
    // "12A" is no number: a layout that did compute would refuse it, so an empty Erro below shows
    // that nothing was attempted.
    const TituloBoleto titulo{"00030", "12A", Maio2026, reais("10.50")};
    // Includes the empty code, "237-6" and "341-109 " with a trailing space. The last must not be
    // taken as the served "341-109", which the refusal test shows computing.
    for (const char *cd : {"001-11-7", "001-16-6-17", "001-18-6-17", "021-01", "389-03", "033-RCREG", "", "341-109 ", "237-6"}) {
        SCOPED_TRACE(cd);
        // Agency, account and agreement are "x". A computing layout would refuse these non-digits,
        // which keeps the empty-error check meaningful.
        const ContaBoleto conta{QString::fromLatin1(cd), "x", "", "x", "", "x", {}};
        const CamposBoleto r = CalcularCamposBoleto(conta, titulo);
        EXPECT_EQ(r.Banco, QString::fromLatin1(cd).startsWith(QLatin1String("001")) ? QStringLiteral("001-9") : QString());
        EXPECT_TRUE(r.Carteira.isEmpty());
        EXPECT_TRUE(r.NossoNumero.isEmpty());
        EXPECT_TRUE(r.AgenciaCodigo.isEmpty());
        EXPECT_TRUE(r.CodigoBarras.isEmpty());
        EXPECT_TRUE(r.LinhaDigitavel.isEmpty());
        EXPECT_TRUE(r.Erro.isEmpty()); // nothing to compute, nothing refused
    }
}

// Each input that cannot fit a bar code must give one exact message, naming the title number (the
// title's first field), and leave no partial fields behind.
TEST(CamposBoleto, ValuesThatCannotMakeABarCodeAreRefusedNamingTheTitle)
{
    // A refusal case: account, title and the exact message expected in Erro.
    struct Recusa { ContaBoleto conta; TituloBoleto titulo; const char *erro; };
    // The 00047 case shows the fee counting toward the limit: 99999999.99 plus 0.01 is
    // 100.000.000,00, one cent past the ten digits of cents the bar code holds.
    const Recusa casos[] = {
        {{"237-09", "1172", "", "403005", "", "", {}}, {"00040", "12A", Maio2026, reais("1")},
         "O boleto do título 00040 não pode ser gerado: nosso número \"12A\" com caracteres que não são dígitos."},
        {{"237-09", "1172", "", "403005", "", "", {}}, {"00041", "123456789012", Maio2026, reais("1")},
         "O boleto do título 00041 não pode ser gerado: nosso número \"123456789012\" com mais de 11 dígitos."},
        {{"341-109", "01724", "", "12345", "", "", {}}, {"00042", "157", Maio2026, reais("1")},
         "O boleto do título 00042 não pode ser gerado: agência \"01724\" com 5 dígitos, e não 4."},
        {{"341-198", "1724", "", "12345", "", "", {}}, {"00043", "157", Maio2026, reais("1")},
         "O boleto do título 00043 não pode ser gerado: nosso número \"157\" com 3 dígitos, e não 7."},
        {{"001-18-4", "1545", "", "10403005", "", "1234", {}}, {"00044", "1", Maio2026, reais("1")},
         "O boleto do título 00044 não pode ser gerado: convênio \"1234\" com 4 dígitos, e não 6."},
        {{"399-CNR", "141", "", "5000252", "", "", {}}, {"00045", "1", Maio2026, reais("1")},
         "O boleto do título 00045 não pode ser gerado: convênio em branco."},
        {{"356-20", "05-31", "", "5705853", "", "", {}}, {"00046", "1", Maio2026, reais("1")},
         "O boleto do título 00046 não pode ser gerado: agência \"05-31\" com caracteres que não são dígitos."},
        {{"033-101", "1333", "", "", "", "282", reais("0.01")}, {"00047", "1", Maio2026, reais("99999999.99")},
         "O boleto do título 00047 não pode ser gerado: valor 100.000.000,00 maior do que o código de barras comporta."},
        {{"033-101", "1333", "", "", "", "282", {}}, {"00048", "1", Maio2026, reais("-5")},
         "O boleto do título 00048 não pode ser gerado: valor negativo (-5,00)."},
    };
    // The message doubles as the trace label, so a failure shows which refusal it belongs to.
    for (const Recusa &c : casos) {
        SCOPED_TRACE(c.erro);
        const CamposBoleto r = CalcularCamposBoleto(c.conta, c.titulo);
        EXPECT_EQ(r.Erro, QString::fromUtf8(c.erro));
        EXPECT_TRUE(r.CodigoBarras.isEmpty());
        EXPECT_TRUE(r.LinhaDigitavel.isEmpty());
        // The bank number must be empty as well, so no screen or print shows a half-computed
        // boleto.
        EXPECT_TRUE(r.NossoNumero.isEmpty());
    }
    // The largest amount that fits: ten digits of cents.
    const CamposBoleto maior = CalcularCamposBoleto({"033-101", "1333", "", "", "", "282", {}},
                                                    {"00049", "1", Maio2026, reais("99999999.99")});
    // With no fee the same amount, 9999999999 cents, fits exactly and must not be refused.
    EXPECT_TRUE(maior.Erro.isEmpty());
    // Positions 9 to 18 of the bar code hold the amount in cents, zero-padded to ten digits.
    EXPECT_EQ(maior.CodigoBarras.mid(9, 10), QStringLiteral("9999999999"));
}

// ---- published boletos ---------------------------------------------------------

namespace {

// One row of the published-examples table, reduced to the columns the rebuild test reads.
struct Exemplo {
    QString chave;  // source_repo + source_path_line
    QString nossoNumero, vencimento, valor, barras, linha;
};

// Reads the examples table from the directory named by ORVANEL_TEST_DATA. If it is missing or
// unreadable the result is an empty list, which the size assertion in the test then reports.
QList<Exemplo> exemplos()
{
    QFile f(qEnvironmentVariable("ORVANEL_TEST_DATA") + QStringLiteral("/boleto_examples.tsv"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<Exemplo> lista;
    // SkipEmptyParts drops the blank line a final newline leaves. The loop starts at 1 to skip the
    // header row.
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QStringList c = linhas[i].split(u'\t');
        // Rows with fewer than 13 tab-separated columns are passed over silently. The expected row
        // count below catches any row lost this way.
        if (c.size() < 13) continue;
        // The key joins the first column with the first word of the second. Only the bar code and
        // digitable line are trimmed, which strips a trailing carriage return or space from the
        // file's last columns.
        lista << Exemplo{c[0] + u' ' + c[1].section(u' ', 0, 0), c[8], c[9], c[10], c[11].trimmed(), c[12].trimmed()};
    }
    return lista;
}

} // namespace

// The Santander bank-number digit is modulo 11 over all twelve digits,
// weights 2 to 9 from the right and starting again, a remainder of 0 or 1
// giving 0.  Below 10 000 000 only the last seven digits count, so those
// numbers keep the digit they always had.
TEST(CamposBoleto, SantanderDigitOverTheWholeNumber)
{
    // A bank number and the 13-digit text expected back, zero-padded and ending in the check
    // digit.
    struct Caso {
        const char *numero;
        const char *esperado;
    };
    const Caso casos[] = {
        // 0 1 2 3 4 5 6 7 8 9 0 1 from the left, weights 5 4 3 2 9 8 7 6 5 4 3 2:
        // 0+4+6+6+36+40+42+42+40+36+0+2 = 254 = 23 x 11 + 1 -> 0
        // (over the last seven, 5678901, the remainder is 4 and the digit 7)
        {"12345678901", "0123456789010"},
        // 000050000000: 5 x 9 = 45 = 4 x 11 + 1 -> 0 (the last seven alone gave 0 too)
        {"50000000", "0000500000000"},
        // 000010000000: 1 x 9 = 9 -> 11 - 9 = 2 (the last seven alone: all zeros, 0)
        {"10000000", "0000100000002"},
        // below 10 000 000: 0001234567 -> 7x2+6x3+5x4+4x5+3x6+2x7+1x8 = 112 = 10 x 11 + 2 -> 9
        {"1234567", "0000012345679"},
        // 9999999: 9 x (2+3+4+5+6+7+8) = 315 = 28 x 11 + 7 -> 4
        {"9999999", "0000099999994"},
    };
    // The last two cases sit below 10 000 000, where the whole-number rule and the old seven-digit
    // rule agree. The first three sit above it, where the two rules diverge or coincide as the
    // comments show.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        // A 033-101 account with agreement "282". The title's own number does not matter here,
        // only the bank number given as the title's second field.
        const CamposBoleto r = CalcularCamposBoleto({"033-101", "1333", "1", "", "", "282", {}},
                                                    {"00001", c.numero, Maio2026, reais("10.00")});
        ASSERT_EQ(r.Erro, QString());
        EXPECT_EQ(r.NossoNumero, QString::fromLatin1(c.esperado));
        // For 033-101 the free field holds the padded bank number with its digit at positions 8 to
        // 20. In the layout case, "9000028201234567890100101" carries "0123456789010" there.
        EXPECT_EQ(r.CampoLivre.mid(8, 13), QString::fromLatin1(c.esperado));
    }
}

// Each published boleto is either rebuilt from the account a layout code
// would hold, or named here with the reason it is not.
TEST(CamposBoleto, PublishedBoletosOfTheServedLayoutsAreRebuilt)
{
    // The account values as our bank account registry keeps them (agency and
    // account without their check digits, which print apart).
    const QMap<QString, ContaBoleto> servidos = {
        {"openboleto/openboleto tests/Banco/BancoDoBrasilTest.php#L38", {"001-18-7", "1545", "", "10403005", "", "1234567", {}}},
        {"openboleto/openboleto tests/Banco/BancoDoBrasilTest.php#L84", {"001-18-6", "1545", "", "10403005", "", "123456", {}}},
        {"openboleto/openboleto tests/Banco/BradescoTest.php#L35", {"237-06", "1172", "", "403005", "", "", {}}},
        {"openboleto/openboleto tests/Banco/ItauTest.php#L42", {"341-112", "1724", "", "12345", "", "", {}}},
        {"eduardocereto/pyboleto tests/test_banco_bradesco.py#L28,L33", {"237-06", "0278", "0", "039232", "4", "", {}}},
        {"eduardocereto/pyboleto tests/test_banco_do_brasil.py#L29,L34", {"001-18-7", "9999", "", "99999", "", "7777777", {}}},
        {"eduardocereto/pyboleto tests/test_banco_hsbc.py#L27,L32", {"399-CNR", "1172", "0", "", "", "3903036", {}}},
        {"eduardocereto/pyboleto tests/test_banco_itau.py#L28,L33", {"341-109", "0293", "", "01328", "", "", {}}},
        // portfolio 06 is no code of its own; the 356 free field does not hold the portfolio
        {"eduardocereto/pyboleto tests/test_banco_real.py#L28,L33", {"356-20", "0531", "", "5705853", "", "", {}}},
        {"eduardocereto/pyboleto tests/test_banco_santander.py#L28,L33", {"033-102", "1333", "", "", "", "0707077", {}}},
        {"openboleto/openboleto tests/Banco/SantanderTest.php#L40", {"033-102", "1234", "", "", "", "1234567", {}}},
    };
    // Rows that differ from the layout's written rule, with the account a
    // user would set up for them: the rule's result is kept.
    const QMap<QString, ContaBoleto> diferentes = {
        // registered HSBC collection; 399-REG builds the CNR free field
        {"eduardocereto/pyboleto tests/test_banco_hsbc_com_registro.py#L27,L32", {"399-REG", "0141", "4", "5000252", "", "5000252", {}}},
        // SIGCB with the beneficiary's check digit; the written 104 free field differs
        {"openboleto/openboleto tests/Banco/CaixaTest.php#L33", {"104-SIGCB-SR", "0501", "", "433756", "", "433756", {}}},
        // six-digit agreement with a five-digit bank number: 001-18-6 takes seventeen digits
        {"openboleto/openboleto tests/Banco/BancoDoBrasilTest.php#L61", {"001-18-6", "1545", "", "10403005", "", "123456", {}}},
        // portfolio 05 is no Bradesco code (06 and 09 are)
        {"jrimum/bopepo src/test/java/org/jrimum/bopepo/TestCodigoDeBarras.java#L125", {"237-06", "1234", "1", "6789", "", "", {}}},
    };
    // 001-18-4 with a four-digit agreement is refused (the written rule needs six).
    const QString convenio4 = QStringLiteral("openboleto/openboleto tests/Banco/BancoDoBrasilTest.php#L112");
    // Banks or products no layout code serves.
    const QStringList semLayout = {
        "openboleto/openboleto tests/Banco/BrbTest.php#L37", "openboleto/openboleto tests/Banco/CaixaSICOBTest.php#L33",
        "openboleto/openboleto tests/Banco/CaixaTest.php#L53", "openboleto/openboleto tests/Banco/ItauTest.php#L69",
        "openboleto/openboleto tests/Banco/SicoobTest.php#L38", "openboleto/openboleto tests/Banco/UnicredTest.php#L36",
        "openboleto/openboleto tests/Banco/UniprimeTest.php#L38", "eduardocereto/pyboleto tests/test_banco_banrisul.py#L29,L37",
        "eduardocereto/pyboleto tests/test_banco_caixa.py#L28,L36",
    };

    const QList<Exemplo> lista = exemplos();
    // The row count is fixed, so a lost or added row in the file fails here before any comparison.
    ASSERT_EQ(lista.size(), 25);
    int reconstruidos = 0;
    for (const Exemplo &e : lista) {
        SCOPED_TRACE(e.chave.toStdString());
        // The example's bank number is used as both the title number and the bank number. The
        // amount is dereferenced without a check, so every row must hold a readable value.
        const TituloBoleto titulo{e.nossoNumero, e.nossoNumero, QDate::fromString(e.vencimento, Qt::ISODate),
                                  *Currency::fromString(e.valor)};
        // Served rows must match the published bar code exactly, and the digitable line digit for
        // digit once its dots and spaces are removed.
        if (servidos.contains(e.chave)) {
            const CamposBoleto r = CalcularCamposBoleto(servidos[e.chave], titulo);
            EXPECT_EQ(r.Erro, QString());
            EXPECT_EQ(r.CodigoBarras, e.barras);
            EXPECT_EQ(semPontos(r.LinhaDigitavel), e.linha);
            ++reconstruidos;
        } else if (diferentes.contains(e.chave)) {
            const CamposBoleto r = CalcularCamposBoleto(diferentes[e.chave], titulo);
            EXPECT_EQ(r.Erro, QString());
            EXPECT_EQ(r.CodigoBarras.size(), 44);
            EXPECT_NE(r.CodigoBarras, e.barras);
        } else if (e.chave == convenio4) {
            const CamposBoleto r = CalcularCamposBoleto({"001-18-4", "1545", "", "10403005", "", "1234", {}}, titulo);
            EXPECT_FALSE(r.Erro.isEmpty());
            EXPECT_TRUE(r.CodigoBarras.isEmpty());
        } else {
            // Any other key must be listed as a bank or product no layout serves. A row added to
            // the file without an entry here fails.
            EXPECT_TRUE(semLayout.contains(e.chave)) << "row not accounted for";
        }
    }
    // Every served key must have been found in the file. A mistyped key would leave this count
    // short, even though its row already failed above.
    EXPECT_EQ(reconstruidos, servidos.size());
}
