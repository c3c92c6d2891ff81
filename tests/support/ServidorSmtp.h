#pragma once
// A local SMTP server for a test: tests/support/smtp_teste.py run by Debian's
// python3 (aiosmtpd) on 127.0.0.1, keeping what it accepts as .eml files in a
// temporary folder.  Stopped when the object goes.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#ifndef ORVANEL_TESTS_SOURCE_DIR
#define ORVANEL_TESTS_SOURCE_DIR ""
#endif

class ServidorSmtp {
public:
    struct Opcoes {
        QStringList recusar;          // recipients answered with 550
        QMap<QString, int> adiar;     // recipient -> times answered with 451 before it is taken
        bool starttls = false;        // offer and require STARTTLS
        bool smtps = false;           // TLS from the first byte, as on port 465
        QString usuario, senha;       // require AUTH when given
        QStringList calar;            // recipients whose message is kept but its end never answered
        int segurar = 0;              // the end of this message (1, 2, ...) answered only after liberar()
        // a plain server of the script's own instead: it takes a message's
        // data and closes the connection after `cortar` bytes of it, resets
        // it after `resetar` bytes, or reads it whole with its end mark and
        // then closes the connection without answering (`fecharSemResposta`)
        // or never answers, holding the connection open (`mudo`); or, with
        // `fecharSemLer`, after that many bytes it lets the rest and its end
        // mark arrive unread, closes its side and lets go a moment later
        int cortar = 0;
        int resetar = 0;
        bool fecharSemResposta = false;
        bool mudo = false;
        int fecharSemLer = 0;
    };

    ServidorSmtp() : ServidorSmtp(Opcoes()) {}
    explicit ServidorSmtp(const Opcoes &opcoes)
    {
        QStringList args{script(), m_dir.filePath(QStringLiteral("caixa"))};
        for (const QString &r : opcoes.recusar)
            args << QStringLiteral("--recusar") << r;
        for (auto i = opcoes.adiar.cbegin(); i != opcoes.adiar.cend(); ++i)
            args << QStringLiteral("--adiar") << i.key() + QLatin1Char(':') + QString::number(i.value());
        for (const QString &r : opcoes.calar)
            args << QStringLiteral("--calar") << r;
        if (opcoes.segurar > 0)
            args << QStringLiteral("--segurar") << QString::number(opcoes.segurar);
        if (opcoes.cortar > 0)
            args << QStringLiteral("--cortar") << QString::number(opcoes.cortar);
        if (opcoes.resetar > 0)
            args << QStringLiteral("--resetar") << QString::number(opcoes.resetar);
        if (opcoes.fecharSemResposta)
            args << QStringLiteral("--fechar");
        if (opcoes.mudo)
            args << QStringLiteral("--mudo");
        if (opcoes.fecharSemLer > 0)
            args << QStringLiteral("--fechar-sem-ler") << QString::number(opcoes.fecharSemLer);
        if (opcoes.starttls || opcoes.smtps) {
            const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
            const QString chave = m_dir.filePath(QStringLiteral("chave.pem"));
            QProcess gerar;
            gerar.setStandardOutputFile(QProcess::nullDevice());
            gerar.setStandardErrorFile(QProcess::nullDevice());
            gerar.start(QStringLiteral("openssl"),
                              {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                               QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                               QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                               QStringLiteral("-keyout"), chave, QStringLiteral("-out"), cert});
            gerar.waitForFinished(60000);
            args << (opcoes.smtps ? QStringLiteral("--smtps") : QStringLiteral("--starttls")) << cert << chave;
        }
        if (!opcoes.usuario.isEmpty())
            args << QStringLiteral("--auth") << opcoes.usuario + QLatin1Char(':') + opcoes.senha;
        m_proc.setProcessChannelMode(QProcess::SeparateChannels);
        m_proc.start(QStringLiteral("/usr/bin/python3"), args);
        // (a loaded machine can take its time to start python and its modules)
        if (!m_proc.waitForStarted(60000))
            return;
        while (m_porta == 0 && m_proc.waitForReadyRead(60000)) {
            const QByteArray linha = m_proc.readLine().trimmed();
            if (linha.startsWith("PORTA "))
                m_porta = linha.mid(6).toInt();
        }
    }
    ~ServidorSmtp()
    {
        m_proc.closeWriteChannel();
        if (!m_proc.waitForFinished(3000)) {
            m_proc.kill();
            m_proc.waitForFinished(3000);
        }
    }

    int porta() const { return m_porta; }
    bool ativo() const { return m_porta > 0; }

    // Lets the server answer the end of the message it holds (Opcoes::segurar).
    void liberar()
    {
        QFile f(m_dir.filePath(QStringLiteral("caixa/liberar")));
        f.open(QIODevice::WriteOnly);
    }

    // The messages received so far, oldest first, as the server stored them.
    QList<QByteArray> mensagens() const
    {
        QList<QByteArray> out;
        QDir d(m_dir.filePath(QStringLiteral("caixa")));
        for (const QString &n : d.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
            QFile f(d.filePath(n));
            if (f.open(QIODevice::ReadOnly))
                out << f.readAll();
        }
        return out;
    }

    // How many logins (AUTH commands) the server received.
    int logins() const
    {
        QFile f(m_dir.filePath(QStringLiteral("caixa/logins.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
    }

    static QString script()
    {
        return QStringLiteral(ORVANEL_TESTS_SOURCE_DIR) + QStringLiteral("/support/smtp_teste.py");
    }

private:
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_porta = 0;
};
