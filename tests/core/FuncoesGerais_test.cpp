/*
 * Tests the general helpers: CPF and CNPJ checks and masks, fixed-width padding, amounts as digits
 * of cents, rounding, reading and writing dates, accent removal, setting the system clock, sending
 * e-mail and reading a CMC7 line. The clock and mail tests install recording hooks through
 * SystemClock::setSetterForTests, DesktopMail::setProgramForTests and DefinirExibicaoErro. They
 * reset each hook afterwards, so later tests get the defaults. ProgramaCorreio writes a shell
 * script into a temporary directory; the script saves its arguments one per line and exits with a
 * chosen code.
 */
#include "FuncoesGerais.h"
#include "ImpressaoQt.h"
#include "mail/DesktopMail.h"
#include "os/SystemClock.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The optional result of fromString is dereferenced, so every literal passed here must parse as an
// amount.
Currency valor(const char *texto) { return *Currency::fromString(QString::fromLatin1(texto)); }
}

TEST(FuncoesGerais, CpfAcceptsBothFormsAndChecksBothDigits)
{
    struct Caso { const char *texto; bool valido; };
    // For 111444777, the weights 10 down to 2 sum to 162, the remainder is 8, and 11−8 gives 3.
    // With that 3 appended, the weights 11 down to 2 sum to 204, the remainder is 6, and 11−6
    // gives 5.
    const Caso casos[] = {
        {"111.444.777-35", true},
        {"11144477735", true},
        {"00000000000", true},      // one repeated digit satisfies the rule
        {"111.444.777-36", false},  // second check digit
        {"111.444.777-25", false},  // first check digit
        {"111444777-35", false},    // neither form
        {"111-444.777.35", false},  // separators in the wrong places
        {"1114447773a", false},
        {"111.44a.777-35", false},
        {"", false},
        {"1114447773", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidarCPF(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

// The first twelve positions may mix upper-case letters and digits, but the two check digits stay
// numeric, and lower-case letters are refused.
TEST(FuncoesGerais, CnpjAcceptsNumericAndAlphanumericRoots)
{
    struct Caso { const char *texto; bool valido; };
    const Caso casos[] = {
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"11.222.333/0001-82", false},
        {"11.222.333/0001-71", false},
        {"12.ABC.345/01DE-35", true},
        {"12ABC34501DE35", true},
        {"12ABC34501DE36", false},
        {"12abc34501de35", false},   // letters are upper case only
        {"12ABC34501DE3A", false},   // check digits are digits
        {"11.222.333-0001/81", false},
        {"11222333/0001-81", false},
        {"", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidarCNPJ(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

// Input that still holds a whole document once spaces, punctuation or a leading label are dropped
// gets the mask. Input that does not, such as a 13-digit CNPJ or "ab1234", comes back as given.
TEST(FuncoesGerais, FormattingKeepsTextThatIsNotADocument)
{
    EXPECT_EQ(FormatarCPF("11144477735"), "111.444.777-35");
    EXPECT_EQ(FormatarCPF("111.444.777-35"), "111.444.777-35");
    EXPECT_EQ(FormatarCPF(" 111 444 777 35 "), "111.444.777-35");
    EXPECT_EQ(FormatarCPF("ab1234"), "ab1234");
    EXPECT_EQ(FormatarCNPJ("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(FormatarCNPJ("12ABC34501DE35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(FormatarCNPJ("12.ABC.345/01DE-35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(FormatarCNPJ("CNPJ 11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(FormatarCNPJ("1122233300018"), "1122233300018");
}

// CompletarDireita trims, then pads or cuts on the right to exactly n. CompletarEsquerda pads on
// the left but leaves longer text whole. CompletarZeros keeps the rightmost n characters and fills
// with zeros without trimming.
TEST(FuncoesGerais, FixedWidthFields)
{
    EXPECT_EQ(CompletarDireita("  ab ", 4), "ab  ");
    EXPECT_EQ(CompletarDireita("abcdef", 4), "abcd");
    EXPECT_EQ(CompletarDireita("", 3), "   ");
    EXPECT_EQ(CompletarEsquerda(" ab", 4), "  ab");
    EXPECT_EQ(CompletarEsquerda("abcdef", 4), "abcdef");
    EXPECT_EQ(CompletarZeros("123456", 4), "3456");
    EXPECT_EQ(CompletarZeros("12", 5), "00012");
    EXPECT_EQ(CompletarZeros(" 12", 5), "00 12");   // not trimmed
    EXPECT_EQ(CompletarZeros("12", 0), "");
}

// The amount is written in cents and then sized like CompletarZeros: 1234,5 becomes 123450, padded
// to 13 digits. A negative amount keeps its minus sign inside the zeros, and 0,005 becomes 1 cent.
TEST(FuncoesGerais, AmountsAsDigitsOfCents)
{
    EXPECT_EQ(FormatarValor(13, valor("1234,5")), "0000000123450");
    EXPECT_EQ(FormatarValor(10, Currency()), "0000000000");
    EXPECT_EQ(FormatarValor(6, valor("-1,5")), "00-150");
    EXPECT_EQ(FormatarValor(5, valor("1234,56")), "23456"); // leading digits lost, as CompletarZeros does
    EXPECT_EQ(FormatarValor(10, valor("0,005")), "0000000001");
}

// Half a cent is added and the result is cut down to whole cents. -2,345 becomes -2,340 and stays
// -2,34, while -2,3451 becomes -2,3401 and goes down to -2,35.
TEST(FuncoesGerais, RoundingAddsHalfACentAndRoundsDown)
{
    struct Caso { const char *entrada; const char *saida; };
    const Caso casos[] = {
        {"2,345", "2,35"}, {"2,3449", "2,34"}, {"-2,345", "-2,34"}, {"-2,34", "-2,34"},
        {"-2,3451", "-2,35"}, {"0,005", "0,01"}, {"10", "10,00"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ArredondarValor(valor(c.entrada)), valor(c.saida)) << c.entrada;
}

// Two-digit years up to 50 fall in the 2000s and years from 51 fall in the 1900s. All zeros of the
// field's width, blanks or empty text read as a null date. An impossible day or month, a letter,
// or a wrong length throws ErroConversao.
TEST(FuncoesGerais, ReadsShortAndLongDates)
{
    EXPECT_EQ(LerDataDDMMAA("311250"), QDate(2050, 12, 31));
    EXPECT_EQ(LerDataDDMMAA("010151"), QDate(1951, 1, 1));
    EXPECT_EQ(LerDataDDMMAA("010100"), QDate(2000, 1, 1));
    EXPECT_TRUE(LerDataDDMMAA("000000").isNull());
    EXPECT_TRUE(LerDataDDMMAA("      ").isNull());
    EXPECT_EQ(LerDataDDMMAAAA("29022024"), QDate(2024, 2, 29));
    EXPECT_TRUE(LerDataDDMMAAAA("00000000").isNull());
    EXPECT_TRUE(LerDataDDMMAAAA("").isNull());

    for (const char *invalida : {"310299", "3a1250", "3112", "321250", "001250"})
        EXPECT_THROW(LerDataDDMMAA(QString::fromLatin1(invalida)), ErroConversao) << invalida;
    for (const char *invalida : {"29022023", "3112205x", "000000"})
        EXPECT_THROW(LerDataDDMMAAAA(QString::fromLatin1(invalida)), ErroConversao) << invalida;
}

TEST(FuncoesGerais, WritesDates)
{
    const QDate d(2007, 3, 9);
    EXPECT_EQ(DataDDMMAA(d), "090307");
    EXPECT_EQ(DataDDMMAAAA(d), "09032007");
    EXPECT_EQ(MesDaData(d), 3);
    EXPECT_EQ(LerDataDDMMAAAA(DataDDMMAAAA(d)), d);
    // A missing date keeps the field's width.
    EXPECT_EQ(DataDDMMAA(QDate()), "301299");
}

// Å, Ñ, Ø, Ý and º pass through unchanged. Separate combining acute, cedilla and tilde marks are
// removed, even from a letter such as q that has no accented form of its own.
TEST(FuncoesGerais, RemovesOnlyTheListedAccents)
{
    EXPECT_EQ(RemoverAcentos(QString::fromUtf8("ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝ")),
              QString::fromUtf8("AAAAAÅCEEEEIIIIÑOOOOOØUUUUÝ"));
    EXPECT_EQ(RemoverAcentos(QString::fromUtf8("àáâãäåçèéêëìíîïñòóôõöøùúûüý")),
              QString::fromUtf8("aaaaaåceeeeiiiiñoooooøuuuuý"));
    EXPECT_EQ(RemoverAcentos(QString::fromUtf8("JOÃO DA CONCEIÇÃO, nº 5")),
              QString::fromUtf8("JOAO DA CONCEICAO, nº 5"));
    // accents typed as separate combining marks
    EXPECT_EQ(RemoverAcentos(QString::fromUtf8("Jose\u0301 Conceic\u0327a\u0303o")), QString::fromUtf8("Jose Conceicao"));
    EXPECT_EQ(RemoverAcentos(QString::fromUtf8("E\u0301 q\u0301")).toUpper(), QString::fromUtf8("E Q"));
}

TEST(FuncoesGerais, DigitsAndCharacterReplacement)
{
    // Only ASCII digits are kept, so the Arabic-Indic digit at the end is dropped.
    EXPECT_EQ(SomenteNumeros(QString::fromUtf8("11.222.333/0001-81 ٣")), "11222333000181");
    EXPECT_EQ(TrocarCaractere("1.234.567", u'.', u','), "1,234,567");
}

TEST(FuncoesGerais, ClockIsSetInWholeSecondsAndARefusalIsIgnored)
{
    QList<QDateTime> pedidos;
    // The recording setter returns false, and the hook is cleared before the assertions, so a
    // failing check cannot leave it installed.
    SystemClock::setSetterForTests([&](const QDateTime &dh) { pedidos << dh; return false; });
    AcertarRelogio(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 987)));
    SystemClock::setSetterForTests({});
    ASSERT_EQ(pedidos.size(), 1);
    // Milliseconds are dropped before the setter is called, and the false return does not cause a
    // second call.
    EXPECT_EQ(pedidos[0], QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
}

// ---------------------------------------------------------------- e-mail

namespace {
// A stand-in mail program that records its arguments and ends with a given code.
class ProgramaCorreio {
public:
    // Writes a script that prints each argument on its own line into the args file and exits with
    // codigoSaida. It then makes the script executable by its owner, points DesktopMail at it and
    // collects error messages in erros.
    explicit ProgramaCorreio(int codigoSaida)
    {
        const QString script = m_dir.filePath("correio.sh");
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n")
                    .arg(m_dir.filePath("args")).arg(codigoSaida).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        DesktopMail::setProgramForTests(script);
        DefinirExibicaoErro([this](const QString &m) { erros << m; });
    }
    // Clears both hooks so later tests use the normal mail program and error display.
    ~ProgramaCorreio()
    {
        DesktopMail::setProgramForTests({});
        DefinirExibicaoErro({});
    }
    // Returns an empty list when the script never ran. The last piece of the split is the empty
    // text after the final newline, so it is removed.
    QStringList argumentos() const
    {
        QFile f(m_dir.filePath("args"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
        linhas.removeLast();
        return linhas;
    }
    QString pasta(const QString &nome) const { return m_dir.filePath(nome); }
    QStringList erros;

private:
    QTemporaryDir m_dir;
};
}

// A missing file and the bare directory path are left out, so only the existing file reaches
// --attach, and the recipient comes last.
TEST(FuncoesGerais, MailDropsAttachmentsThatAreNotFiles)
{
    ProgramaCorreio correio(0);
    const QString existente = correio.pasta("relatorio.pdf");
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(EnviarEmailMAPI("cliente@exemplo.com.br", QString::fromUtf8("Relatório"), "Segue.", true,
                                {correio.pasta("nao_existe.pdf"), existente, correio.pasta("")}));
    EXPECT_EQ(correio.argumentos(),
              QStringList({"--utf8", "--subject", QString::fromUtf8("Relatório"), "--body", "Segue.",
                           "--attach", existente, "cliente@exemplo.com.br"}));
    EXPECT_TRUE(correio.erros.isEmpty());
}

// Exit status 4 makes the call return false and sends one message to the error hook; the code
// shown in the message is 2.
TEST(FuncoesGerais, MailFailureShowsItsCode)
{
    ProgramaCorreio correio(4);
    EXPECT_FALSE(EnviarEmailMAPI("a@b.com", "x", "y", true));
    EXPECT_EQ(correio.erros, QStringList{QString::fromUtf8("Ocorreu um erro inesperado!\nCódigo: 2")});
}

// Fields are cut at fixed positions: the bank is the three characters after the first '<',
// followed by the four-character agency. A short line gives whatever characters it has and leaves
// the later fields empty.
TEST(LinhaCmc7, CamposPelasPosicoesEVaziosNumaLinhaCurta)
{
    const LinhaCmc7 l = LerLinhaCmc7(QStringLiteral("<34112345<0180000123456>123456789012:"));
    EXPECT_EQ(l.banco, "341");
    EXPECT_EQ(l.agencia, "1234");
    EXPECT_EQ(l.cheque, "000012");
    EXPECT_EQ(l.conta, "345678");
    const LinhaCmc7 curta = LerLinhaCmc7(QStringLiteral("<34112"));
    EXPECT_EQ(curta.banco, "341");
    EXPECT_EQ(curta.agencia, "12");
    EXPECT_TRUE(curta.cheque.isEmpty());
    EXPECT_TRUE(curta.conta.isEmpty());
}
