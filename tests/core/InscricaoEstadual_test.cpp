// State registration check of every state, on the numbers the states publish
// as examples of their check-digit rules, each also with a wrong check digit,
// and on numbers of a wrong size or prefix.
#include "InscricaoEstadual.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Caso {
    const char *uf;
    const char *ie;
};

// Published examples, written as the states print them.
const Caso Validas[] = {
    {"AC", "01.004.823/001-12"}, {"AL", "24000004-8"},       {"AP", "03.012.345-9"},
    {"AM", "99.999.999-0"},      {"BA", "123456-63"},        {"BA", "612345-57"},
    {"BA", "1234567-48"},        {"BA", "1623456-51"},       {"BA", "1000003-06"},
    {"CE", "06000001-5"},        {"DF", "07.300001.001-09"}, {"ES", "99999999-0"},
    {"GO", "10.987.654-7"},      {"GO", "20.123.456-4"},     {"MA", "12.000.038-5"},
    {"MT", "0013000001-9"},      {"MT", "130000019"},        {"MS", "28.312.310-9"},
    {"MS", "50.123.456-0"},      {"MG", "062.307.904/0081"}, {"PA", "15-999999-5"},
    {"PB", "06000001-5"},        {"PR", "123.45678-50"},     {"PE", "0321418-40"},
    {"PE", "18.1.001.0000004-9"}, {"PI", "01234567-9"},      {"RJ", "99.999.99-3"},
    {"RN", "20.040.040-1"},      {"RN", "20.0.040.040-0"},   {"RS", "224/3658792"},
    {"RO", "101.62521-3"},       {"RO", "0000000062521-3"},  {"RR", "24006628-1"},
    {"SC", "251.040.852"},       {"SP", "110.042.490.114"},  {"SP", "P-01100424.3/002"},
    {"SE", "27123456-3"},        {"TO", "29.01.022783-6"},   {"TO", "29.022783-6"},
};

// The same number with its last check digit moved by one (in São Paulo's
// rural form the check digit stands before the slash; the three digits after
// it are no check digits).
QString digitoErrado(const QString &ie)
{
    QString s = ie;
    const qsizetype fim = s.startsWith(u'P') ? s.indexOf(u'/') : s.size();
    for (qsizetype i = fim; i-- > 0;)
        if (s[i].isDigit()) {
            s[i] = QChar(u'0' + (s[i].unicode() - u'0' + 1) % 10);
            break;
        }
    return s;
}

TEST(InscricaoEstadual, PublishedNumbersOfEveryStateAreAccepted)
{
    QStringList estados;
    for (const Caso &c : Validas) {
        EXPECT_TRUE(ValidarInscricaoEstadual(QLatin1String(c.uf), QLatin1String(c.ie))) << c.uf << " " << c.ie;
        if (!estados.contains(QLatin1String(c.uf))) estados << QLatin1String(c.uf);
    }
    EXPECT_EQ(estados.size(), 27);
}

TEST(InscricaoEstadual, AWrongCheckDigitIsRefused)
{
    for (const Caso &c : Validas) {
        const QString errada = digitoErrado(QLatin1String(c.ie));
        EXPECT_FALSE(ValidarInscricaoEstadual(QLatin1String(c.uf), errada)) << c.uf << " " << errada.toStdString();
    }
}

TEST(InscricaoEstadual, SizeAndPrefixOfEachStateAreChecked)
{
    const Caso invalidas[] = {
        {"AC", "0200482300112"},  // must begin with 01
        {"AL", "250000048"},      // must begin with 24
        {"AP", "040123459"},      // must begin with 03
        {"DF", "0930000100109"},  // must begin with 07 or 08
        {"GO", "129876547"},      // 12 is no prefix of Goiás
        {"MA", "130000385"},      // must begin with 12
        {"MS", "293123109"},      // 28 or 50
        {"PA", "169999995"},      // must begin with 15
        {"RN", "210400401"},      // must begin with 20
        {"RR", "250066281"},      // must begin with 24
        {"TO", "29040227836"},    // type 04 does not exist
        {"SP", "11004249011"},    // eleven digits
        {"SP", "P0110042430"},    // rural producer with too few digits
        {"SP", "P0110042430020"}, // rural producer with too many digits
        {"MG", "06230790400811"}, // fourteen digits
        {"CE", "0600000015"},     // ten digits
        {"RJ", "9999999A"},       // a letter
        {"BA", "1234567"},        // seven digits
        {"PE", "03214184"},       // eight digits
    };
    for (const Caso &c : invalidas)
        EXPECT_FALSE(ValidarInscricaoEstadual(QLatin1String(c.uf), QLatin1String(c.ie))) << c.uf << " " << c.ie;
}

// Alagoas judges by the check digit whatever the company type in the third
// place; the Federal District issues numbers beginning 07 and 08; a São Paulo
// rural producer is "P0", seven digits, the check digit and three digits.
TEST(InscricaoEstadual, NumbersAsTheStatesIssueThem)
{
    const struct {
        const char *uf;
        const char *ie;
        bool valida;
    } casos[] = {
        {"AL", "24000004-8", true},    // type 0
        {"AL", "24100004-1", true},    // type 1
        {"AL", "24.4.00004-2", true},  // type 4
        {"AL", "24.4.00004-8", false}, // type 4, wrong check digit
        {"AL", "24100004-8", false},   // type 1, wrong check digit
        {"DF", "07.300001.001-09", true},
        {"DF", "08.300001.001-72", true},
        {"DF", "08.300001.001-70", false},
        {"DF", "06.300001.001-09", false},
        {"SP", "P-01100424.3/002", true},
        {"SP", "P-01100424.3/999", true},  // the last three are no check digits
        {"SP", "P-11100424.4/002", false}, // no "0" after the P
        {"SP", "P-01100424.4/002", false}, // wrong check digit
        {"SP", "P-01100424.0/023", false}, // check digit at the end
        {"SP", "X-01100424.3/002", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidarInscricaoEstadual(QLatin1String(c.uf), QString::fromUtf8(c.ie)), c.valida) << c.uf << " " << c.ie;
}

TEST(InscricaoEstadual, SeparatorsAreIgnoredAndExemptIsAccepted)
{
    EXPECT_TRUE(ValidarInscricaoEstadual(QStringLiteral("SP"), QStringLiteral(" 110 042 490 114 ")));
    EXPECT_TRUE(ValidarInscricaoEstadual(QStringLiteral("sp"), QStringLiteral("110042490114")));
    EXPECT_TRUE(ValidarInscricaoEstadual(QStringLiteral("SP"), QStringLiteral("p-01100424.3/002")));
    EXPECT_TRUE(ValidarInscricaoEstadual(QStringLiteral("RS"), QStringLiteral("ISENTO")));
    EXPECT_TRUE(ValidarInscricaoEstadual(QStringLiteral("MG"), QStringLiteral("Isento")));
    // the rural form belongs to São Paulo alone
    EXPECT_FALSE(ValidarInscricaoEstadual(QStringLiteral("MG"), QStringLiteral("P-01100424.3/002")));
    EXPECT_FALSE(ValidarInscricaoEstadual(QStringLiteral("SP"), QString()));
    EXPECT_FALSE(ValidarInscricaoEstadual(QStringLiteral("SP"), QStringLiteral("./-")));
    EXPECT_FALSE(ValidarInscricaoEstadual(QStringLiteral("XX"), QStringLiteral("110042490114")));
    EXPECT_FALSE(ValidarInscricaoEstadual(QString(), QStringLiteral("ISENTO")));
}

TEST(InscricaoEstadual, StateAbbreviations)
{
    for (const char *uf : {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                           "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"})
        EXPECT_TRUE(ValidarUF(QLatin1String(uf))) << uf;
    for (const char *uf : {"", "XX", "sp", "S", "SPA", "BR"}) EXPECT_FALSE(ValidarUF(QLatin1String(uf))) << uf;
}

}
