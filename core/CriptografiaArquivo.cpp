/*
 * Encrypts and decrypts bytes and whole files with a running 16-bit key. Each byte is XORed with
 * the key's high byte, and the key then advances from the ciphertext byte, so both directions walk
 * the same key sequence. The file functions read the entire source into memory, transform it, and
 * replace the destination only when every byte was written.
 */
#include "CriptografiaArquivo.h"
#include <QFile>
#include <QSaveFile>

namespace {

// A chave avança com o byte cifrado, nos dois sentidos.
quint16 proximaChave(unsigned char cifrado, quint16 chave)
{
    // The sum and the product are computed in 32 bits, and the cast keeps only the low 16 bits.
    return quint16((quint32(cifrado) + chave) * 38688u + 35965u);
}

QByteArray lerArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroArquivo(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                              .arg(caminho, arquivo.errorString()));
    QByteArray bytes = arquivo.readAll();
    // An empty result can mean an empty file or a failed read, and only the error state tells the
    // two apart.
    if (arquivo.error() != QFileDevice::NoError)
        throw ErroArquivo(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                              .arg(caminho, arquivo.errorString()));
    return bytes;
}

void gravarArquivo(const QString &caminho, const QByteArray &bytes)
{
    QSaveFile arquivo(caminho);
    // QSaveFile writes to a temporary file, so a failed open, a short write or a failed commit
    // leaves the destination as it was.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw ErroArquivo(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(caminho, arquivo.errorString()));
}

} // namespace

QByteArray CriptografarBytes(const QByteArray &bytes, quint16 chave)
{
    QByteArray saida(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(static_cast<unsigned char>(bytes[i]) ^ (chave >> 8));
        saida[i] = char(c);
        // Here the key advances from the output byte, and in decryption from the input byte; in
        // both cases that byte is the ciphertext.
        chave = proximaChave(c, chave);
    }
    return saida;
}

QByteArray DescriptografarBytes(const QByteArray &bytes, quint16 chave)
{
    QByteArray saida(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        saida[i] = char(c ^ (chave >> 8));
        chave = proximaChave(c, chave);
    }
    return saida;
}

void CriptografarArquivo(const QString &origem, const QString &destino, quint16 chave)
{
    gravarArquivo(destino, CriptografarBytes(lerArquivo(origem), chave));
}

void DescriptografarArquivo(const QString &origem, const QString &destino, quint16 chave)
{
    gravarArquivo(destino, DescriptografarBytes(lerArquivo(origem), chave));
}
