#pragma once
// A copy of the program block run as a process of its own (the test program
// orvanel_programa_teste), read line by line and told what to do on its
// standard input.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

// The program folder of a copy: a sistema.ini naming the database (and any
// more lines of its [Dados] section), the computer's clock left alone.
inline bool escreverIniCopia(const QString &pasta, const QString &banco, const QString &maisDados = {})
{
    QFile ini(QDir(pasta).filePath(QStringLiteral("sistema.ini")));
    if (!ini.open(QIODevice::WriteOnly)) return false;
    const QString texto =
        QStringLiteral("[Dados]\r\nDir=%1\r\n%2[Sistema]\r\nAjustarDataHora=0\r\n").arg(banco, maisDados);
    return ini.write(texto.toUtf8()) == texto.toUtf8().size();
}

// The environment of a copy: its own data and settings folder, no screen, the
// embedded engine found on its own.
inline QProcessEnvironment ambienteCopia(const QString &dados)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("FIREBIRD"));
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), dados);
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), dados);
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return ambiente;
}

class CopiaPrograma {
public:
    // a guard against a copy that hangs, not a measure of anything
    static constexpr int Espera = 60000;

    CopiaPrograma(const QString &executavel, const QString &pasta, const QString &chave, const QString &resposta,
                  const QProcessEnvironment &ambiente, const QStringList &extra = {})
    {
        p.setProcessEnvironment(ambiente);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(executavel, QStringList{pasta, chave, resposta} + extra);
    }
    ~CopiaPrograma()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(Espera);
        }
    }
    // Reads lines until one starts with `prefixo`; every line read is kept.
    bool esperar(const QString &prefixo)
    {
        for (;;) {
            while (p.canReadLine()) {
                const QString l = QString::fromUtf8(p.readLine()).trimmed();
                linhas << l;
                if (l.startsWith(prefixo)) return true;
            }
            if (p.state() == QProcess::NotRunning || !p.waitForReadyRead(Espera)) {
                while (p.canReadLine()) linhas << QString::fromUtf8(p.readLine()).trimmed();
                for (const QString &l : std::as_const(linhas))
                    if (l.startsWith(prefixo)) return true;
                return false;
            }
        }
    }
    void mandar(const QString &ordem) { p.write((ordem + u'\n').toUtf8()); p.waitForBytesWritten(Espera); }
    bool terminar()
    {
        mandar(QStringLiteral("sair"));
        p.closeWriteChannel();
        return p.waitForFinished(Espera) && p.exitStatus() == QProcess::NormalExit;
    }
    std::string saida() const { return linhas.join(u'\n').toStdString(); }

    QProcess p;
    QStringList linhas;
};
