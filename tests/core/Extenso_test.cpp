/*
 * Checks that TExtenso turns a decimal-comma amount into Portuguese words with its currency and
 * fraction names. The helper porExtenso builds a new object for each case, sets the number and
 * reads Extenso(), so no names set in one case reach another. The table tests compare each result
 * with the expected wording and print the input on failure. A further test reuses one object
 * across setters, and a last test expects setNumero to raise ErroConversao on text that is not an
 * amount.
 */
#include "Extenso.h"
#include "FuncoesGerais.h"
#include "ImpressaoQt.h"
#include <gtest/gtest.h>

namespace {
QString porExtenso(const char *numero)
{
    TExtenso e;
    e.setNumero(QString::fromUtf8(numero));
    return e.Extenso();
}
}

TEST(Extenso, BelowAMillionKeepsItsTraditionalWording)
{
    // Wordings with no cents end with a space after the currency name, and a zero amount gives an
    // empty string, so the expected texts keep that exact spacing.
    struct Caso { const char *numero; const char *extenso; };
    const Caso casos[] = {
        {"1,00", "um Real "},
        {"2,00", "dois Reais "},
        {"0,01", "um centavo"},
        {"0,50", "cinqüenta centavos"},
        {"0,05", "cinco centavos"},
        {"0,00", ""},
        {"100,00", "cem Reais "},
        {"101,00", "cento e um Reais "},
        {"110,00", "cento e dez Reais "},
        {"1000,00", "um mil Reais "},
        {"1012,00", "um mil e doze Reais "},
        {"1100,00", "um mil cem Reais "},
        {"1001,01", "um mil e um Reais e um centavo"},
        {"21,35", "vinte e um Reais e trinta e cinco centavos"},
        {"123,50", "cento e vinte e três Reais e cinqüenta centavos"},
        {"14,19", "quatorze Reais e dezenove centavos"},
        {"999999,99", "novecentos e noventa e nove mil novecentos e noventa e nove Reais e noventa e nove centavos"},
        {"000012,00", "e doze Reais "},
        {"250000,00", "duzentos e cinqüenta mil Reais "},
        // decimals made exactly two
        {"12,5", "doze Reais e cinqüenta centavos"},
        {"12", "doze Reais "},
        {"12,345", "doze Reais e trinta e quatro centavos"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(porExtenso(c.numero), QString::fromUtf8(c.extenso)) << c.numero;
}

TEST(Extenso, AMillionAndMoreInWords)
{
    struct Caso { const char *numero; const char *extenso; };
    // A round count of millions puts "de" before the currency, as in "um milhão de Reais". An
    // amount such as 1000012 joins its remainder with "e" and has no "de".
    const Caso casos[] = {
        {"1234567,89", "um milhão duzentos e trinta e quatro mil quinhentos e sessenta e sete Reais e oitenta e nove centavos"},
        {"1000000,00", "um milhão de Reais "},
        {"2000000,50", "dois milhões de Reais e cinqüenta centavos"},
        {"1000012,00", "um milhão e doze Reais "},
        {"1012000,00", "um milhão e doze mil Reais "},
        {"3001000000,00", "três bilhões e um milhão de Reais "},
        {"21000000,00", "vinte e um milhões de Reais "},
        {"0001000,00", "um mil Reais "},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(porExtenso(c.numero), QString::fromUtf8(c.extenso)) << c.numero;
}

// Before any setNumero, Numero() is "0,00" and the text is empty. The singular names are used for
// exactly one unit and the plural names otherwise. Names set after setNumero still change the next
// Extenso() result.
TEST(Extenso, KeepsTheNormalisedNumberAndRecomputesOnNames)
{
    TExtenso e;
    EXPECT_EQ(e.Numero(), "0,00");
    EXPECT_EQ(e.Extenso(), "");
    e.setNumero("2,5");
    EXPECT_EQ(e.Numero(), "2,50");
    e.setPluralMoeda(QString::fromUtf8("Dólares"));
    e.setPluralFracao("cents");
    EXPECT_EQ(e.Extenso(), QString::fromUtf8("dois Dólares e cinqüenta cents"));
    e.setNumero("1,01");
    e.setMoeda(QString::fromUtf8("Dólar"));
    e.setFracao("cent");
    EXPECT_EQ(e.Extenso(), QString::fromUtf8("um Dólar e um cent"));
}

TEST(Extenso, RejectsTextThatIsNotAnAmount)
{
    TExtenso e;
    // A minus sign, a thousands separator and a letter among the digits are each refused.
    EXPECT_THROW(e.setNumero("-5,00"), ErroConversao);
    EXPECT_THROW(e.setNumero("1.234,00"), ErroConversao);
    EXPECT_THROW(e.setNumero("12,a0"), ErroConversao);
}
