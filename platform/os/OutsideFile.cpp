/*
 * Opens a file from outside the program with POSIX calls, checks on the open descriptor that it is
 * a regular file within the byte limit, and then either closes it to report the result or reads it
 * in 64 KiB blocks. Both public functions go through abrir, so the refusal shown beforehand and
 * the read itself apply the same checks and the same wording.
 */
#include "os/OutsideFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The last part of the path, cut to 80 characters so a long name does not swamp the message; the
// whole path when it has no last part, as with one ending in a slash.
QString nome(const QString &path)
{
    const QString n = QFileInfo(path).fileName();
    return (n.isEmpty() ? path : n).left(80);
}

// Whole mebibytes rounded up: 1 byte gives 1, exactly 16 MiB gives 16, and one byte more gives 17,
// so a file just over the limit never shows the limit's own figure.
QString megas(qint64 bytes)
{
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

// The file opened for reading without waiting (a pipe without a writer would
// block the open itself), checked on its descriptor; -1 with the message.
int abrir(const QString &path, qint64 maxBytes, QString *error, qint64 *tamanho)
{
    const QByteArray caminho = QFile::encodeName(path);
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile, and O_NOCTTY stops a
    // terminal from becoming the controlling one.
    const int fd = ::open(caminho.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = errno == ENOENT ? QStringLiteral("O arquivo %1 não existe.").arg(nome(path))
                                 : QStringLiteral("Não foi possível abrir o arquivo %1.").arg(nome(path));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("%1 não é um arquivo comum (é uma pasta, um dispositivo ou uma fila); ele não foi lido.")
                     .arg(nome(path));
        return -1;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        *error = QStringLiteral("O arquivo %1 tem %2 MB, mais do que qualquer arquivo deste tipo (até %3 MB); ele não foi lido.")
                     .arg(nome(path), megas(st.st_size), megas(maxBytes));
        return -1;
    }
    *tamanho = st.st_size;
    return fd;
}

} // namespace

QString outsideFileRefusal(const QString &path, qint64 maxBytes)
{
    QString error;
    qint64 tamanho = 0;
    const int fd = abrir(path, maxBytes, &error, &tamanho);
    if (fd >= 0) ::close(fd);
    return error;
}

std::optional<QByteArray> readOutsideFile(const QString &path, qint64 maxBytes, QString *error)
{
    QString motivo;
    qint64 tamanho = 0;
    const int fd = abrir(path, maxBytes, &motivo, &tamanho);
    if (fd < 0) {
        if (error) *error = motivo;
        return std::nullopt;
    }
    // Never more than the limit, even when the file grows while it is read.
    QByteArray dados;
    // Reserves the size fstat gave, which abrir has already held to maxBytes, so this allocation
    // is bounded too.
    dados.reserve(qsizetype(tamanho));
    char bloco[65536];
    for (;;) {
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        // A read interrupted by a signal is retried instead of being treated as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            if (error) *error = QStringLiteral("Não foi possível ler o arquivo %1.").arg(nome(path));
            return std::nullopt;
        }
        if (n == 0) break;
        // The check comes before the append, so dados never exceeds maxBytes; a file that shrank
        // simply ends early at n == 0.
        if (dados.size() + n > maxBytes) {
            ::close(fd);
            if (error)
                *error = QStringLiteral("O arquivo %1 passou de %2 MB enquanto era lido; ele não foi lido.")
                             .arg(nome(path), megas(maxBytes));
            return std::nullopt;
        }
        dados.append(bloco, qsizetype(n));
    }
    ::close(fd);
    return dados;
}
