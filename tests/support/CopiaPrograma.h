#pragma once
// A copy of the program block run as a process of its own (the test program
// orvanel_programa_teste), read line by line and told what to do on its
// standard input.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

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
