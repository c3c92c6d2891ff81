#pragma once
// A file that a run writes beside its place and puts there only with the
// run: the bytes go to a temporary copy in the same folder ("<nome>.tmp" and
// eight hex digits), locked while the run lives; PorNoLugar sets an older
// file of the same name aside and renames the copy into place; Manter, once
// the run's transaction is confirmed, removes the file set aside.  Anything
// short of Manter (Desfazer, or the object's end) removes the copy or the
// placed file and puts the older one back, so a failed run never leaves a
// file as if it had happened.
//
// Copies that runs killed half-way left in the folder (no one locks them)
// are removed when a new copy is made; a copy another run still writes stays.
#include <QByteArray>
#include <QFile>
#include <QString>

class ArquivoAoLado {
public:
    // `oQue` names the file in the messages ("arquivo de remessa").
    explicit ArquivoAoLado(const QString &destino, const QString &oQue = QStringLiteral("arquivo"));
    ~ArquivoAoLado();
    ArquivoAoLado(const ArquivoAoLado &) = delete;
    ArquivoAoLado &operator=(const ArquivoAoLado &) = delete;

    // Writes (or writes again) the whole temporary copy; false with Erro().
    bool Gravar(const QByteArray &bytes);
    // The copy takes the file's place; false (and nothing placed) with Erro().
    bool PorNoLugar();
    // The run was confirmed: the file stays, the older one set aside goes.
    void Manter();
    // The run failed: no copy and no placed file are left, the older file is back.
    void Desfazer();

    QString Destino() const { return m_destino; }
    QString Temporario() const { return m_temporario; }
    // "Não foi possível gravar o arquivo "<nome>": <motivo>" and the like.
    QString Erro() const { return m_erro; }

private:
    QString m_destino, m_oQue, m_temporario, m_deLado, m_erro;
    QFile m_copia;
    bool m_noLugar = false, m_mantido = false;
};
