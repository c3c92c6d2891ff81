/*
 * Checks the password hashing. Each hash is a PBKDF2-SHA256 string of the form
 * scheme$count$salt$digest with a fresh salt every time. Checking ignores letter case, and every
 * malformed or foreign string listed is refused. A stored hash is checked with the iteration count
 * written inside it, whatever count new hashes currently use.
 */
#include "Senhas.h"
#include "support/QtPrinters.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(Senhas, HashIsSaltedPbkdf2AndChecksCaseBlind)
{
    const QString h1 = HashSenha(QStringLiteral("Vuridi"));
    const QString h2 = HashSenha(QStringLiteral("Vuridi"));
    // The pattern fixes the layout: a decimal iteration count, then 32 hex digits of salt (16
    // bytes), then 64 hex digits of digest (32 bytes, one SHA-256 output).
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^pbkdf2-sha256\\$\\d+\\$[0-9a-f]{32}\\$[0-9a-f]{64}$")).match(h1).hasMatch()) << h1.toStdString();
    EXPECT_LE(h1.size(), 200); // SIS_USUARIOS.TX_SENHA
    EXPECT_NE(h1, h2);         // a new salt every time
    // Three casings of one word all match the same hash, so the comparison cannot depend on the
    // case that was typed.
    for (const char *tentativa : {"VURIDI", "vuridi", "Vuridi"})
        EXPECT_TRUE(ConfereSenha(QString::fromLatin1(tentativa), h1)) << tentativa;
    // A word one character short fails, and so does an empty password.
    EXPECT_FALSE(ConfereSenha(QStringLiteral("VURID"), h1));
    EXPECT_FALSE(ConfereSenha(QString(), h1));
}

TEST(Senhas, KnownDerivationAndMalformedHashes)
{
    // PBKDF2-HMAC-SHA256 of "PASSWORD" with salt "salt" and one iteration
    const QString conhecido = QStringLiteral("pbkdf2-sha256$1$73616c74$")
                              + QStringLiteral("0076bedbbecb1083cb458866169a1a6ec3435219fdb8639e347e9cdfb1ce0dbf");
    // The expected digest is derived from the upper-case word, yet the lower-case one matches, so
    // the password is brought to upper case before derivation.
    EXPECT_TRUE(ConfereSenha(QStringLiteral("password"), conhecido));
    EXPECT_FALSE(ConfereSenha(QStringLiteral("passwore"), conhecido));

    // Each string breaks the format in one way: empty, no separators, a non-numeric count, another
    // scheme, a zero count, an empty salt; each one must fail rather than match.
    for (const char *ruim : {"", "VURIDI", "pbkdf2-sha256$x$00$00", "md5$1$00$00", "pbkdf2-sha256$0$73616c74$00",
                             "pbkdf2-sha256$1$$0000000000000000000000000000000000000000000000000000000000000000"})
        EXPECT_FALSE(ConfereSenha(QStringLiteral("VURIDI"), QString::fromLatin1(ruim))) << ruim;
}

// The test programs save passwords with one iteration; the program saves them
// with 100 000, and a password saved either way is checked by the count it
// names.
TEST(Senhas, NewHashesNameTheProgramsIterationsAndAnyCountIsCheckedByItsOwn)
{
    const int dosTestes = IteracoesSenha();
    const QString rapido = HashSenha(QStringLiteral("Vuridi"));
    DefinirIteracoesSenha(IteracoesSenhaPadrao);
    const QString padrao = HashSenha(QStringLiteral("Vuridi"));
    // The test suite's count is put back before any expectation runs, so a failed check cannot
    // leave 100000 iterations slowing the later tests.
    DefinirIteracoesSenha(dosTestes);
    EXPECT_EQ(IteracoesSenhaPadrao, 100000);
    EXPECT_TRUE(padrao.startsWith(QStringLiteral("pbkdf2-sha256$100000$"))) << padrao.toStdString();
    EXPECT_TRUE(ConfereSenha(QStringLiteral("vuridi"), padrao));
    EXPECT_TRUE(ConfereSenha(QStringLiteral("vuridi"), rapido));
    EXPECT_FALSE(ConfereSenha(QStringLiteral("vurid"), padrao));
}
