#pragma once
// The suite's Firebird server on 127.0.0.1, started by scripts/servidor_teste.sh
// before these tests (a CTest fixture) and described by its servidor.env.
#include <QFile>
#include <QHash>
#include <QString>

struct ServidorTeste {
    QString endereco;   // "127.0.0.1/port"
    QString usuario, senha;
    QString bancos;     // a folder the server may create databases in
    QString auditoria;  // the server's audit log (every attachment)
    int porta = 0;
    bool ok() const { return !endereco.isEmpty(); }
    // "127.0.0.1/port:<bancos>/<nome>"
    QString caminho(const QString &nome) const { return endereco + u':' + bancos + u'/' + nome; }

    static ServidorTeste doAmbiente()
    {
        ServidorTeste s;
        QFile f(qEnvironmentVariable("ORVANEL_SERVIDOR_ENV"));
        if (!f.open(QIODevice::ReadOnly)) return s;
        QHash<QString, QString> v;
        for (const QByteArray &linha : f.readAll().split('\n')) {
            const int igual = linha.indexOf('=');
            if (igual > 0) v.insert(QString::fromUtf8(linha.left(igual)), QString::fromUtf8(linha.mid(igual + 1)).trimmed());
        }
        s.endereco = v.value(QStringLiteral("ORVANEL_SERVIDOR_TESTE"));
        s.usuario = v.value(QStringLiteral("ORVANEL_SERVIDOR_USUARIO"));
        s.senha = v.value(QStringLiteral("ORVANEL_SERVIDOR_SENHA"));
        s.bancos = v.value(QStringLiteral("ORVANEL_SERVIDOR_BANCOS"));
        s.auditoria = v.value(QStringLiteral("ORVANEL_SERVIDOR_AUDITORIA"));
        s.porta = v.value(QStringLiteral("ORVANEL_SERVIDOR_PORTA")).toInt();
        return s;
    }
};
