// Text written to files that banks read: what their character set lacks is
// transliterated or dropped, never written as "?".
#include "text/Cp1252.h"
#include <gtest/gtest.h>

// Text for bank files: nothing outside printable Latin-1, nothing as "?".
TEST(BankFileText, TransliteratedOrDropped)
{
    const struct {
        const char *entrada, *saida;
    } casos[] = {
        {"Łukasz D’Ávila", "Lukasz D'Ávila"},
        {"Straße", "Straße"},                     // Latin-1: kept
        {"Ação e cão", "Ação e cão"},
        {"Festa 🎉 da Ana", "Festa  da Ana"},       // no Latin form: dropped
        {"“Aspas” – traço", "\"Aspas\" - traço"},  // the 0x80..0x9F block of Windows-1252
        {"Œuvre Š", "OEuvre S"},
        {"e\u0301", "é"},                          // a separate accent joins its letter
        {"Москва", "Moskva"},
    };
    for (const auto &c : casos) {
        const QString saida = transliterateForBankFile(QString::fromUtf8(c.entrada));
        EXPECT_EQ(saida, QString::fromUtf8(c.saida)) << c.entrada;
        EXPECT_TRUE(encodeCp1252Strict(saida).has_value()) << c.entrada;
    }
}
