#include "CriptografiaArquivo.h"
#include "ImpressaoQt.h"
#include "MD5.h"
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MD5, DigestsOfRfc1321)
{
    EXPECT_EQ(TextoHexMD5(GerarMD5(QString())), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(TextoHexMD5(GerarMD5(QStringLiteral("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(TextoHexMD5(GerarMD5(QStringLiteral("message digest"))), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(GerarMD5(QString()).size(), 16);
}

TEST(MD5, TextIsDigestedAsWindows1252Bytes)
{
    // "ção€" is e7 e3 6f 80 in code page 1252
    EXPECT_EQ(GerarMD5(QString::fromUtf8("ção€")), GerarMD5(QByteArray::fromHex("e7e36f80")));
}

TEST(CriptografiaArquivo, KnownBytesAndRoundTrip)
{
    EXPECT_EQ(CriptografarBytes("ABC", 3871), QByteArray::fromHex("4e87bf"));
    EXPECT_EQ(DescriptografarBytes(QByteArray::fromHex("4e87bf"), 3871), "ABC");
    EXPECT_EQ(CriptografarBytes(QByteArray(1, '\0'), 0xA1B2), QByteArray(1, char(0xA1)));
    EXPECT_EQ(ChaveCriptografiaPadrao, 3871);
}

TEST(CriptografiaArquivo, FilesRoundTrip)
{
    QTemporaryDir dir;
    auto gravar = [&](const QString &nome, const QByteArray &bytes) {
        QFile f(dir.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    auto ler = [&](const QString &nome) {
        QFile f(dir.filePath(nome));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };

    QByteArray aleatorio(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator gerador(20240506);
    gerador.fillRange(reinterpret_cast<quint32 *>(aleatorio.data()), aleatorio.size() / 4);
    gravar("claro.bin", aleatorio);
    gravar("cifrado.bin", "conteudo antigo que sera substituido, mais longo que o novo");

    CriptografarArquivo(dir.filePath("claro.bin"), dir.filePath("cifrado.bin"));
    const QByteArray cifrado = ler("cifrado.bin");
    EXPECT_EQ(cifrado.size(), aleatorio.size());
    EXPECT_NE(cifrado, aleatorio);
    DescriptografarArquivo(dir.filePath("cifrado.bin"), dir.filePath("decifrado.bin"));
    EXPECT_EQ(ler("decifrado.bin"), aleatorio);

    gravar("vazio.bin", {});
    CriptografarArquivo(dir.filePath("vazio.bin"), dir.filePath("vazio.cif"));
    EXPECT_TRUE(QFile::exists(dir.filePath("vazio.cif")));
    EXPECT_TRUE(ler("vazio.cif").isEmpty());
}

TEST(CriptografiaArquivo, MissingSourceOrUnwritableTargetRaise)
{
    QTemporaryDir dir;
    EXPECT_THROW(CriptografarArquivo(dir.filePath("nao_existe"), dir.filePath("saida")), ErroArquivo);
    EXPECT_FALSE(QFile::exists(dir.filePath("saida")));
    QFile f(dir.filePath("origem"));
    f.open(QIODevice::WriteOnly);
    f.write("x");
    f.close();
    EXPECT_THROW(DescriptografarArquivo(dir.filePath("origem"), dir.filePath("pasta/que/nao/existe")), ErroArquivo);
}
