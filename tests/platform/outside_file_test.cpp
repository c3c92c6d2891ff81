// Files from outside read only when they are regular files within their
// limit: a huge (sparse) file and a pipe are refused before any byte is read,
// with the memory of the process unchanged; the printer filter leaves no
// control character in a field.
#include "os/OutsideFile.h"
#include "text/TextoImpressora.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The largest resident size the process has had, in kB.
long picoMemoria()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

TEST(OutsideFile, OnlyRegularFilesWithinTheLimitAreRead)
{
    QTemporaryDir dir;
    const QString pequeno = dir.filePath(QStringLiteral("pequeno.txt"));
    {
        QFile f(pequeno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("linha 1\r\nlinha 2\r\n");
    }
    const QString grande = dir.filePath(QStringLiteral("grande.ini"));
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(512LL * 1024 * 1024));   // sparse: no disk used
    }
    const QString fila = dir.filePath(QStringLiteral("fila.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);

    QString erro;
    EXPECT_EQ(readOutsideFile(pequeno, 1024, &erro).value_or(QByteArray()), QByteArray("linha 1\r\nlinha 2\r\n"));
    EXPECT_TRUE(outsideFileRefusal(pequeno, 18).isEmpty());
    EXPECT_FALSE(outsideFileRefusal(pequeno, 17).isEmpty());

    const long antes = picoMemoria();
    const struct {
        const char *nome;
        QString caminho;
        QString esperado;
    } casos[] = {
        {"512 MB", grande,
         QStringLiteral("O arquivo grande.ini tem 512 MB, mais do que qualquer arquivo deste tipo (até 4 MB); ele não foi lido.")},
        {"pipe", fila, QStringLiteral("fila.ini não é um arquivo comum (é uma pasta, um dispositivo ou uma fila); ele não foi lido.")},
        {"folder", dir.path(),
         QDir(dir.path()).dirName()
             + QStringLiteral(" não é um arquivo comum (é uma pasta, um dispositivo ou uma fila); ele não foi lido.")},
        {"device", QStringLiteral("/dev/zero"),
         QStringLiteral("zero não é um arquivo comum (é uma pasta, um dispositivo ou uma fila); ele não foi lido.")},
        {"missing", dir.filePath(QStringLiteral("falta.ini")), QStringLiteral("O arquivo falta.ini não existe.")},
    };
    for (const auto &k : casos) {
        erro.clear();
        EXPECT_FALSE(readOutsideFile(k.caminho, 4LL * 1024 * 1024, &erro).has_value()) << k.nome;
        EXPECT_EQ(erro, k.esperado) << k.nome;
        EXPECT_EQ(outsideFileRefusal(k.caminho, 4LL * 1024 * 1024), k.esperado) << k.nome;
    }
    // nothing of the big file, nor of the endless device, came into memory
    EXPECT_LT(picoMemoria() - antes, 32 * 1024);
}

TEST(TextoImpressora, NoControlCharacterIsLeftInAField)
{
    const struct {
        QString campo, esperado;
    } casos[] = {
        {QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("JOSÉ DA SILVA")},
        // ESC @ (printer reset), form feed, CR LF and a forged line
        {QStringLiteral("ANA\x1b@\x0c\r\nValor total pago  999,99"), QStringLiteral("ANA@ Valor total pago  999,99")},
        {QStringLiteral("A\x1bw\x07" "B"), QStringLiteral("AwB")},                 // cut command, bell
        {QStringLiteral("X\u0085Y\u2028Z\u2029W"), QStringLiteral("X Y Z W")},     // NEL and Unicode breaks
        {QStringLiteral("C\u009bD\x7f" "E\u200bF"), QStringLiteral("CDEF")},         // C1 CSI, DEL, zero-width space
        {QStringLiteral("  margem  "), QStringLiteral("  margem  ")},              // the layout's blanks kept
    };
    for (const auto &k : casos) {
        const QString r = CampoImpressora(k.campo);
        EXPECT_EQ(r, k.esperado) << k.campo.toStdString();
        for (const QChar ch : r) EXPECT_GE(ch.unicode(), 0x20) << k.campo.toStdString();
    }
}
