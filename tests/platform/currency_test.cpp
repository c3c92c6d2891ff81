#include "money/Currency.h"
#include "db/Connection.h"
#include "support/QtPrinters.h"
#include <gtest/gtest.h>

TEST(Currency, ReadsBrazilianText)
{
    const std::pair<const char *, int64_t> casos[] = {
        {"1.234,56", 12345600}, {"1234,56", 12345600}, {"-0,5", -5000}, {"1234.56", 12345600},
        {"1.234", 12340000}, {" 7 ", 70000}, {"0,00005", 1}, {"(10,00)", -100000}};
    for (const auto &[texto, raw] : casos) {
        const auto c = Currency::fromString(texto);
        ASSERT_TRUE(c.has_value()) << texto;
        EXPECT_EQ(c->raw(), raw) << texto;
    }
    for (const char *ruim : {"", "abc", "1,2,3x", "--1"})
        EXPECT_FALSE(Currency::fromString(ruim).has_value()) << ruim;
}

TEST(Currency, WritesBrazilianText)
{
    EXPECT_EQ(Currency::fromDouble(1234567.891).toString(), "1.234.567,89");
    EXPECT_EQ(Currency::fromDouble(-0.004).toString(), "0,00");
    EXPECT_EQ(Currency::fromDouble(-1234.5).toString(2, false), "-1234,50");
    EXPECT_EQ(Currency::fromDouble(0.0333).toString(4), "0,0333");
    EXPECT_EQ(Currency(5).toString(0), "5");
}

TEST(Currency, RoundsToCentsByAddingHalfACentThenRoundingDown)
{
    const std::pair<double, double> casos[] = {
        {2.345, 2.35}, {2.3449, 2.34}, {-2.345, -2.34}, {-2.34, -2.34}, {0.005, 0.01}, {-0.006, -0.01}};
    for (const auto &[valor, esperado] : casos)
        EXPECT_EQ(Currency::fromDouble(valor).roundedToCents(), Currency::fromDouble(esperado)) << valor;
}

TEST(Currency, ArithmeticStaysExact)
{
    Currency soma;
    for (int i = 0; i < 1000; ++i) soma += Currency::fromDouble(0.1);
    EXPECT_EQ(soma, Currency(100));
    EXPECT_EQ(Currency(100) * Currency::fromDouble(0.0333), Currency::fromDouble(3.33));
    EXPECT_EQ(Currency(100) / 3, Currency::fromDouble(33.3333));
    EXPECT_EQ(Currency::fromDouble(150) - Currency::fromDouble(15), Currency::fromDouble(135));
    EXPECT_EQ(Currency::fromDouble(101.5).cents(), 10150);
}

TEST(ConnectionTarget, PathsSplitIntoServerAndFile)
{
    struct Caso { const char *texto, *host; int port; const char *path; };
    const Caso casos[] = {
        {"/dados/orvanel.fdb", "", -1, "/dados/orvanel.fdb"},
        {"C:\\Dados\\ORVANEL.GDB", "", -1, "C:\\Dados\\ORVANEL.GDB"},
        {"servidor:/dados/orvanel.fdb", "servidor", -1, "/dados/orvanel.fdb"},
        {"10.0.0.5/3051:C:\\Dados\\ORVANEL.GDB", "10.0.0.5", 3051, "C:\\Dados\\ORVANEL.GDB"},
    };
    for (const Caso &c : casos) {
        const auto t = Connection::parseTarget(c.texto);
        EXPECT_EQ(t.host, QString(c.host)) << c.texto;
        EXPECT_EQ(t.port, c.port) << c.texto;
        EXPECT_EQ(t.path, QString(c.path)) << c.texto;
    }
}
