// Files from outside that are too large or hold huge values: refused before
// reading, or quoted cut in the message.
#include "ofx/OfxReader.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(OfxLimites, AHugeValueIsQuotedCutInItsMessage)
{
    const QByteArray valor(1024 * 1024, '9');
    const QByteArray arquivo = "<OFX>\r\n<STMTTRN>\r\n<DTPOSTED>20240102\r\n<TRNAMT>1" + valor + "x\r\n</STMTTRN>\r\n";
    const OfxStatement s = OfxReader::read(arquivo);
    EXPECT_EQ(s.error, QStringLiteral("Valor inválido na linha 4 do arquivo OFX: 1") + QString(39, u'9') + QStringLiteral("…"));
    EXPECT_EQ(s.errorLine, 4);

    // short values are quoted whole; a cut never splits a character in two
    EXPECT_EQ(OfxReader::quoted(QStringLiteral("12,3x")), QStringLiteral("12,3x"));
    EXPECT_EQ(OfxReader::quoted(QString(40, u'a')), QString(40, u'a'));
    const QString emoji = QString(39, u'a') + QStringLiteral("\U0001F600") + QStringLiteral("zz");
    EXPECT_EQ(OfxReader::quoted(emoji), QString(39, u'a') + QStringLiteral("…"));
}

TEST(OfxLimites, AFileLargerThanAnyBankSendsIsRefusedBeforeReading)
{
    QTemporaryDir dir;
    const QString grande = dir.filePath(QStringLiteral("extrato.ofx"));
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(100LL * 1024 * 1024));   // sparse: nothing is written
    }
    const QString esperado = QStringLiteral("O arquivo extrato.ofx tem 100 MB, mais do que qualquer arquivo de banco "
                                            "(até 64 MB); ele não foi lido.");
    EXPECT_EQ(OfxReader::sizeRefusal(grande), esperado);
    const OfxStatement s = OfxReader::readFile(grande);
    EXPECT_EQ(s.error, esperado);
    EXPECT_TRUE(s.transactions.isEmpty());

    // at the bound, and for a missing file, nothing is refused here
    {
        QFile f(grande);
        ASSERT_TRUE(f.resize(OfxReader::MaxFileBytes));
    }
    EXPECT_TRUE(OfxReader::sizeRefusal(grande).isEmpty());
    EXPECT_TRUE(OfxReader::sizeRefusal(dir.filePath(QStringLiteral("falta.ofx"))).isEmpty());
}

TEST(OfxLimites, AFileOfOnlyLineEndsReadsAsEmpty)
{
    const OfxStatement s = OfxReader::read(QByteArray(8 * 1024 * 1024, '\r'));
    EXPECT_TRUE(s.transactions.isEmpty());
}
