#pragma once
// A system data module started on a fresh database, with sistema.ini in a
// folder of the test, per-user settings in another, the clock setter and the
// process stop replaced by recorders and every box answered by a responder.
#include "dtmSistema.h"
#include "Relogio.h"
#include "os/SystemClock.h"
#include "settings/UserSettings.h"
#include "support/TestDatabase.h"
#include "ui/Dialogs.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class SistemaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        UserSettings::setStorageFolderForTests(configuracoes.path());
        SystemClock::setSetterForTests([this](const QDateTime &t) { relogioAjustado << t; return true; });
    }
    void TearDown() override
    {
        SystemClock::setSetterForTests({});
        UserSettings::setStorageFolderForTests({});
        Relogio::DefinirParaTestes({});
    }

    // Writes sistema.ini; "%DB%" stands for the test database's path.
    void escreverIni(QString texto)
    {
        texto.replace(QStringLiteral("%DB%"), db.path());
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("sistema.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
    }
    void iniPadrao() { escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n")); }

    std::unique_ptr<TdtmSistema> novoSistema()
    {
        auto s = std::make_unique<TdtmSistema>();
        s->Encerrar = [this] { ++paradas; };
        s->PastaDadosUsuario = dadosUsuario.path() + QStringLiteral("/");
        return s;
    }
    // Started, the module acts for a user of the first group (the one start-up
    // seeds in a new database, which has no right rows: everything allowed)
    // unless the test chose a group before.
    bool iniciar(TdtmSistema &s, const QStringList &argumentos = {})
    {
        if (!s.Iniciar(argumentos, pasta.path())) return false;
        if (s.IdGrupo == 0) s.IdGrupo = db.connection().scalar(QStringLiteral("SELECT MIN(ID_GRUPO) FROM SIS_GRUPOS")).toInt();
        return true;
    }

    // A module started as the program starts it, for user 7 in the financial
    // module; empty (the test failed) when it does not start.
    std::unique_ptr<TdtmSistema> sistemaDoPrograma()
    {
        auto s = novoSistema();
        if (!iniciar(*s)) {
            ADD_FAILURE() << "the system module did not start";
            return nullptr;
        }
        s->IdUsuario = 7;
        s->Modulo = QStringLiteral("ORVANEL");
        return s;
    }

    // From now on the module acts for a user of group `grupo` (made here),
    // refused each code of `negados`; every other code stays allowed.
    void grupoNegado(TdtmSistema &s, int grupo, const QStringList &negados)
    {
        Connection &c = db.connection();
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (?, ?)"),
                           {grupo, QStringLiteral("GRUPO %1").arg(grupo)}));
        for (const QString &codigo : negados) {
            QVariant id = c.scalar(QStringLiteral("SELECT ID_ACESSO FROM SIS_ACESSOS WHERE CD_ACESSO = ?"), {codigo});
            if (id.isNull() || !id.isValid()) {
                id = c.scalar(QStringLiteral("SELECT COALESCE(MAX(ID_ACESSO), 0) + 1 FROM SIS_ACESSOS"));
                ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (?, ?)"), {id, codigo}));
            }
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (?, ?, 'N')"),
                               {grupo, id}));
        }
        // the rights are read again for the new group
        for (DataSet *d : {&s.tblGruposAcessos, &s.tblAcessos, &s.tblGrupos}) d->close();
        s.IdGrupo = grupo;
    }

    QVariant valor(const QString &sql, const QVariantList &valores = {}) { return db.connection().scalar(sql, valores); }
    int contar(const QString &tabela) { return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt(); }

    TestDatabase db;
    QTemporaryDir pasta, configuracoes, dadosUsuario;
    RecordingResponder respostas;
    ScopedDialogResponder escopo{respostas};
    int paradas = 0;
    QList<QDateTime> relogioAjustado;
};
