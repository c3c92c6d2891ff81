/*
 * Replaces a file only once a run is confirmed. Gravar writes a locked temporary copy beside the
 * file. PorNoLugar renames any older file to a random .old name and moves the copy into place.
 * Manter deletes the older file and turns off undoing. m_noLugar and m_deLado record how far the
 * swap went, so Desfazer, or the destructor without Manter, can reverse it.
 */
#include "ArquivoAoLado.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <sys/file.h>

namespace {

QString nomeAoLado(const QString &arquivo, const char *sufixo)
{
    // E.g. "remessa.txt.tmp0a1b2c3d": eight zero-padded hex digits, the shape
    // apagarTemporariosAbandonados looks for.
    return arquivo
           + QStringLiteral(".%1%2").arg(QLatin1String(sufixo)).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// The lock lives as long as the process that holds it: the system releases
// it when the process dies, however it dies.
bool trancar(QFile &f) { return ::flock(f.handle(), LOCK_EX | LOCK_NB) == 0; }

void apagarTemporariosAbandonados(const QString &arquivo)
{
    static const QRegularExpression nome(QStringLiteral("^.+\\.tmp[0-9a-f]{8}$"));
    const QDir pasta = QFileInfo(arquivo).absoluteDir();
    for (const QString &n : pasta.entryList(QDir::Files | QDir::Hidden)) {
        // Any matching copy in the folder counts, not only this destination's. A copy whose lock
        // is refused belongs to a live run and stays; one that locks is removed.
        if (!nome.match(n).hasMatch()) continue;
        QFile f(pasta.filePath(n));
        if (f.open(QIODevice::ReadWrite) && trancar(f)) QFile::remove(f.fileName());
    }
}

QString nativo(const QString &caminho) { return QDir::toNativeSeparators(caminho); }

} // namespace

ArquivoAoLado::ArquivoAoLado(const QString &destino, const QString &oQue) : m_destino(destino), m_oQue(oQue) {}

ArquivoAoLado::~ArquivoAoLado()
{
    if (!m_mantido) Desfazer();
}

bool ArquivoAoLado::Gravar(const QByteArray &bytes)
{
    if (!m_copia.isOpen()) {
        apagarTemporariosAbandonados(m_destino);
        m_temporario = nomeAoLado(m_destino, "tmp");
        m_copia.setFileName(m_temporario);
        // without a lock (a file system that has none) the copy is only not
        // recognised as abandoned
        if (m_copia.open(QIODevice::ReadWrite | QIODevice::Truncate)) trancar(m_copia);
    }
    // Truncating and rewinding make each call replace the whole copy, so no tail of a longer
    // earlier write is left.
    if (m_copia.isOpen() && m_copia.resize(0) && m_copia.seek(0) && m_copia.write(bytes) == bytes.size() && m_copia.flush())
        return true;
    m_erro = QStringLiteral("Não foi possível gravar o %1 \"%2\": %3").arg(m_oQue, nativo(m_temporario), m_copia.errorString());
    // The copy is closed and deleted, so the next Gravar makes a new one, and PorNoLugar refuses
    // until then.
    m_copia.close();
    QFile::remove(m_temporario);
    return false;
}

bool ArquivoAoLado::PorNoLugar()
{
    if (!m_copia.isOpen()) {
        m_erro = QStringLiteral("Não foi possível gravar o %1 \"%2\".").arg(m_oQue, nativo(m_destino));
        return false;
    }
    m_copia.close();
    // The older file is renamed aside rather than overwritten, so Desfazer can put it back.
    if (QFile::exists(m_destino)) {
        m_deLado = nomeAoLado(m_destino, "old");
        if (!QFile::rename(m_destino, m_deLado)) {
            m_deLado.clear();
            m_erro = QStringLiteral("Não foi possível substituir o arquivo \"%1\".").arg(nativo(m_destino));
            QFile::remove(m_temporario);
            return false;
        }
    }
    if (!QFile::rename(m_temporario, m_destino)) {
        m_erro = QStringLiteral("Não foi possível gravar o %1 \"%2\".").arg(m_oQue, nativo(m_destino));
        QFile::remove(m_temporario);
        if (!m_deLado.isEmpty() && QFile::rename(m_deLado, m_destino)) m_deLado.clear();
        return false;
    }
    m_noLugar = true;
    return true;
}

void ArquivoAoLado::Manter()
{
    m_mantido = true;
    if (!m_deLado.isEmpty()) QFile::remove(m_deLado);
    m_deLado.clear();
}

void ArquivoAoLado::Desfazer()
{
    if (m_copia.isOpen()) m_copia.close();
    // Before placement only the copy exists. After placement the destination holds the new bytes
    // and is removed instead, and then the set-aside file returns to its name.
    if (!m_temporario.isEmpty() && !m_noLugar) QFile::remove(m_temporario);
    if (m_noLugar) QFile::remove(m_destino);
    m_noLugar = false;
    if (!m_deLado.isEmpty() && QFile::rename(m_deLado, m_destino)) m_deLado.clear();
    m_temporario.clear();
}
