#pragma once
// The system data module started on a database as the program starts it
// (sistema.ini and the user's settings in a folder of the benchmark's own,
// user 1 in the "ORVANEL" module), with every dialog answered by a
// responder: what the benchmarks of windows need before their data modules.
#include "dtmSistema.h"
#include "settings/UserSettings.h"
#include "ui/Dialogs.h"
#include <QFile>
#include <QTemporaryDir>
#include <memory>

struct SistemaBench {
    QTemporaryDir dir;
    RecordingResponder respostas;
    ScopedDialogResponder escopo{respostas};
    std::unique_ptr<TdtmSistema> sistema;

    SistemaBench() { UserSettings::setStorageFolderForTests(dir.filePath(QStringLiteral("cfg"))); }

    void iniciar(const QString &banco)
    {
        QFile ini(dir.filePath(QStringLiteral("sistema.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[Dados]\r\nDir=%1\r\n[Sistema]\r\nAjustarDataHora=0\r\n").arg(banco).toUtf8());
        ini.close();
        sistema = std::make_unique<TdtmSistema>();
        sistema->Encerrar = [] { qFatal("the system module stopped"); };
        sistema->PastaDadosUsuario = dir.path() + u'/';
        if (!sistema->Iniciar({}, dir.path())) qFatal("start failed");
        sistema->IdUsuario = 1;
        // the first group of a new database, which holds every right
        sistema->IdGrupo = sistema->IBODatabase().scalar(QStringLiteral("SELECT MIN(ID_GRUPO) FROM SIS_GRUPOS")).toInt();
        sistema->Modulo = QStringLiteral("ORVANEL");
    }
};
