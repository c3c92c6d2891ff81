/*
 * Exercises the boleto helpers: the due-date factor, the modulo 10 and modulo 11 check-digit
 * variants, and the building of the barcode and the typeable line. The last test reads published
 * examples from boleto_examples.tsv in the directory named by ORVANEL_TEST_DATA. It rebuilds each
 * 44-digit barcode from its 43 digits without the general check digit. It also rebuilds the
 * typeable line from the barcode's fields put back in typeable order, then compares both results
 * with the published values.
 */
#include "FuncoesBoleto.h"
#include "ImpressaoQt.h"
#include <QFile>
#include <gtest/gtest.h>

// The factor counts days from 1997-10-07, which gives 0000, as does the day before it. 2000-07-03
// is 1000 days later. After 9999 the factor goes back to 1000, so 2025-02-22 gives 1000 and the
// cycle repeats on 2049-10-14. The QDateTime overload uses only the date.
TEST(FuncoesBoleto, DueDateFactorHasFourDigitsAndRestartsIn2025)
{
    struct Caso { QDate data; const char *fator; };
    const Caso casos[] = {
        {QDate(1997, 10, 6), "0000"},
        {QDate(1997, 10, 7), "0000"},
        {QDate(1997, 10, 8), "0001"},
        {QDate(2000, 7, 3), "1000"},
        {QDate(2025, 2, 21), "9999"},
        {QDate(2025, 2, 22), "1000"},
        {QDate(2025, 2, 23), "1001"},
        {QDate(2049, 10, 13), "9999"},
        {QDate(2049, 10, 14), "1000"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FatorVencimento(c.data), c.fator) << c.data.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(FatorVencimento(QDateTime(QDate(2000, 7, 3), QTime(23, 59))), "1000");
}

TEST(FuncoesBoleto, CheckDigits)
{
    EXPECT_EQ(Modulo10("0"), "0");
    EXPECT_EQ(Modulo10("5"), "9");   // product 10 counts as 1 + 0
    // The weights run 2,1,2,1… from the right and the digits of each product are added: 9·2=18→9,
    // 5, 9 and 1·2=2 sum to 25, and 10−5=5.
    EXPECT_EQ(Modulo10("001905009"), "5");
    EXPECT_EQ(Modulo10(""), "0");

    // "31": 1*2 + 3*3 = 11, a multiple of 11
    EXPECT_EQ(Modulo11("31"), "1");
    // Modulo11 turns remainders 0 and 1 into 1, while Modulo11Zero turns them into 0. Any other
    // remainder gives 11 minus that remainder, as with "3": 3·2=6, and 11−6=5.
    EXPECT_EQ(Modulo11Zero("31"), "0");
    // "6": 6*2 = 12, remainder 1
    EXPECT_EQ(Modulo11("6"), "1");
    EXPECT_EQ(Modulo11Zero("6"), "0");
    EXPECT_EQ(Modulo11("5"), "1");       // remainder 10: 11 - 10
    EXPECT_EQ(Modulo11Zero("5"), "1");
    EXPECT_EQ(Modulo11("3"), "5");
    EXPECT_EQ(Modulo11Zero("3"), "5");
    // The sum is 9·(2+…+9)+9·2 = 414, the remainder is 7, and 11−7 gives 4.
    EXPECT_EQ(Modulo11("999999999"), "4");   // the ninth digit from the right weighs 2 again
    for (const char *d : {"0", "1", "6", "123456789", "99999999999"})
        EXPECT_EQ(Modulo11Um(d), Modulo11(d)) << d;

    // The weights cycle from 2 to 7: 2·2 + 9·7 + 1·2 = 69, the remainder is 3, and 11−3 gives 8. A
    // remainder of 1 gives the letter P and a remainder of 0 gives 0.
    EXPECT_EQ(Modulo11Base7("1900000000002"), "8");
    EXPECT_EQ(Modulo11Base7("0"), "0");
    EXPECT_EQ(Modulo11Base7("6"), "P");  // 6*2 = 12, remainder 1
    EXPECT_EQ(Modulo11Base7("1"), "9");  // sum 2, 11 - 2
}

TEST(FuncoesBoleto, NonDigitsRaiseAConversionError)
{
    EXPECT_THROW(Modulo10("12a"), ErroConversao);
    EXPECT_THROW(Modulo11(" 12"), ErroConversao);
    EXPECT_THROW(Modulo11Zero("1.2"), ErroConversao);
    EXPECT_THROW(Modulo11Base7("-1"), ErroConversao);
    // One letter at the end of otherwise valid-length digit input is enough for either builder to
    // raise.
    EXPECT_THROW(CodigoBarras(QString(42, u'0') + u'x'), ErroConversao);
    EXPECT_THROW(LinhaDigitavel(QString(43, u'0') + u'x'), ErroConversao);
}

namespace {
// origem joins the first two columns only for the failure trace. Columns 9 to 12 give the due
// date, the amount, the barcode and the typeable line.
struct Exemplo {
    QString origem, vencimento, valor, codigoBarras, linha;
};

// Returns an empty list when the file cannot be opened, and the size assertion then reports it.
// The header row is skipped, and rows with fewer than 13 tab-separated columns are dropped.
QList<Exemplo> exemplos()
{
    QFile f(qEnvironmentVariable("ORVANEL_TEST_DATA") + QStringLiteral("/boleto_examples.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<Exemplo> lista;
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QStringList c = linhas[i].split(u'\t');
        if (c.size() < 13)
            continue;
        lista << Exemplo{c[0] + u' ' + c[1], c[9], c[10], c[11].trimmed(), c[12].trimmed()};
    }
    return lista;
}
}

TEST(FuncoesBoleto, PublishedBoletosAreRebuilt)
{
    const QList<Exemplo> lista = exemplos();
    // Exactly 25 usable rows are required, so a missing or short file fails here instead of
    // passing with no cases.
    ASSERT_EQ(lista.size(), 25);
    for (const Exemplo &e : lista) {
        SCOPED_TRACE(e.origem.toStdString());
        const QString &cb = e.codigoBarras;
        ASSERT_EQ(cb.size(), 44);
        ASSERT_EQ(e.linha.size(), 47);

        // Position 4 holds the general check digit. Passing the other 43 digits must give back the
        // whole barcode.
        EXPECT_EQ(CodigoBarras(cb.left(4) + cb.mid(5)), cb);

        // the typeable order: bank and currency, free field, general digit, factor, amount
        const QString linha = LinhaDigitavel(cb.left(4) + cb.mid(19, 25) + cb.mid(4, 1) + cb.mid(5, 14));
        // The formatted line holds the 47 digits plus three dots and four spaces, at the positions
        // checked below.
        ASSERT_EQ(linha.size(), 54);
        EXPECT_EQ(QString(linha).remove(u'.').remove(u' '), e.linha);
        EXPECT_EQ(linha[5], u'.');
        EXPECT_EQ(linha[11], u' ');
        EXPECT_EQ(linha[17], u'.');
        EXPECT_EQ(linha[24], u' ');
        EXPECT_EQ(linha[30], u'.');
        EXPECT_EQ(linha[37], u' ');
        EXPECT_EQ(linha[39], u' ');

        // factor and amount fields as the bank files' routines write them
        EXPECT_EQ(FatorVencimento(QDate::fromString(e.vencimento, Qt::ISODate)), cb.mid(5, 4));
        // Barcode positions 5 to 8 hold the factor and positions 9 to 18 hold the amount as ten
        // digits of cents.
        EXPECT_EQ(FormatarValor(10, *Currency::fromString(e.valor)), cb.mid(9, 10));
    }
}
