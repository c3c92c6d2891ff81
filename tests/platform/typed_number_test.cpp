// The one reading of a typed number: decimal comma, dots that group
// thousands, a lone dot as the decimal mark unless three digits follow it,
// "R$" and blanks ignored, and more places than the box keeps refused.
#include "money/TypedNumber.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(TypedNumber, ReadsEveryBoxTheSameWay)
{
    using F = TypedNumber::Fault;
    // Each case holds the text typed, the decimal places the box keeps, the value expected and the
    // fault expected.
    const struct {
        const char *texto;
        int casas;
        const char *valor;  // as Currency::toString(4), or nullptr when nothing is read
        F falha;
    } casos[] = {
        {"1.234,56", 2, "1.234,5600", F::None},
        {"1234,56", 2, "1.234,5600", F::None},
        {"1234.56", 2, "1.234,5600", F::None},
        {"1.5", 4, "1,5000", F::None},
        {"1.500", 2, "1.500,0000", F::None},
        {"1.500.000", 2, "1.500.000,0000", F::None},
        {"1.500,5", 2, "1.500,5000", F::None},
        {"R$ 60,00", 2, "60,0000", F::None},
        {"R$60", 2, "60,0000", F::None},
        {"-R$ 5,00", 2, "-5,0000", F::None},
        {" 1 234,50 ", 2, "1.234,5000", F::None},
        {"-3", 0, "-3,0000", F::None},
        {"2 %", 4, "2,0000", F::None},
        {"0,0333", 4, "0,0333", F::None},
        {"10,550", 2, "10,5500", F::None},
        {",5", 2, "0,5000", F::None},
        {"10,555", 2, nullptr, F::TooManyDecimals},
        {"0,03333", 4, nullptr, F::TooManyDecimals},
        {"1,5", 0, nullptr, F::TooManyDecimals},
        {"1.2345", 2, nullptr, F::TooManyDecimals},
        {"1.5.3", 2, nullptr, F::Unreadable},
        {"1.50,00", 2, nullptr, F::Unreadable},
        {"1,2,3", 2, nullptr, F::Unreadable},
        {"12x", 2, nullptr, F::Unreadable},
        {"cem", 2, nullptr, F::Unreadable},
        {"-", 2, nullptr, F::Unreadable},
        {"123456789012345", 2, nullptr, F::Unreadable},
    };
    // "1.5" reads as 1,5 but "1.500" as 1500, since three digits after a lone dot make it a
    // thousands dot. "10,550" passes with 2 places because its third place is zero, while "10,555"
    // is refused as TooManyDecimals.
    for (const auto &k : casos) {
        const TypedNumber n = readTypedNumber(QString::fromUtf8(k.texto), k.casas);
        EXPECT_EQ(n.fault, k.falha) << k.texto;
        // Every case has text to read, so none may report empty, whether it reads or fails.
        EXPECT_FALSE(n.empty) << k.texto;
        if (k.valor) {
            ASSERT_TRUE(n.value) << k.texto;
            // toString(4, true) writes four places with dot grouping, so "1234.56" and "1.234,56"
            // must both come out as "1.234,5600".
            EXPECT_EQ(n.value->toString(4, true), QString::fromLatin1(k.valor)) << k.texto;
        } else {
            EXPECT_FALSE(n.value) << k.texto;
        }
    }
    // Blank text and a lone "R$" count as empty: ok() holds and there is no value, rather than an
    // Unreadable fault.
    for (const char *vazio : {"", "  ", "R$"}) {
        const TypedNumber n = readTypedNumber(QString::fromLatin1(vazio), 2);
        EXPECT_TRUE(n.empty && n.ok() && !n.value) << vazio;
    }
    // The message names the places count in words: "duas" for 2 and "quatro" for 4.
    EXPECT_EQ(typedNumberFault(QStringLiteral("10,555"), 2, TypedNumber::Fault::TooManyDecimals),
              QStringLiteral("O valor tem mais de duas casas decimais."));
    EXPECT_EQ(typedNumberFault(QStringLiteral("0,03333"), 4, TypedNumber::Fault::TooManyDecimals),
              QStringLiteral("O valor tem mais de quatro casas decimais."));
    // The quoted text is trimmed of its outer blanks, so " 12x " appears as '12x'.
    EXPECT_EQ(typedNumberFault(QStringLiteral(" 12x "), 2, TypedNumber::Fault::Unreadable),
              QStringLiteral("'12x' não é um valor válido."));
}
