#pragma once
// The editions' data modules over a fresh database: the clock stands still
// at `agora`, the modules are created by CriarModulosEdicao for the user
// given (at SetUp, or by iniciar() where a test starts the program itself),
// and no database error may be left when the test ends.
#include "ModulosEdicao.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "support/TestDatabase.h"
#include <QDateTime>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

class TdtmPelmora;

class ModulosEdicaoTeste : public ::testing::Test {
protected:
    ModulosEdicaoTeste(const QDateTime &agora, int usuario, bool criarNoInicio = true)
        : m_agora(agora), m_usuario(usuario), m_criarNoInicio(criarNoInicio)
    {
    }
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
        Relogio::DefinirParaTestes([agora = m_agora] { return agora; });
        if (m_criarNoInicio) iniciar();
    }
    void TearDown() override
    {
        dono.reset();
        Relogio::DefinirParaTestes({});
        EXPECT_TRUE(c->defaultHandler().errors.empty()) << c->defaultHandler().errors.front().fullText().toStdString();
    }
    // One start of the program: the modules are created anew.
    void iniciar()
    {
        dono = std::make_unique<QObject>();
        m = CriarModulosEdicao(*c, [usuario = m_usuario] { return usuario; }, dono.get());
    }
    void exec(const QString &sql, const QVariantList &v = {}) { ASSERT_TRUE(c->exec(sql, v)) << sql.toStdString(); }
    QVariant scalar(const QString &sql, const QVariantList &v = {}) { return c->scalar(sql, v); }

    TestDatabase db;
    Connection *c = nullptr;
    std::unique_ptr<QObject> dono;
    ModulosEdicao m;

private:
    QDateTime m_agora;
    int m_usuario;
    bool m_criarNoInicio;
};

// The retail module's tests: `p` is the retail data module.
class PelmoraEdicaoTeste : public ModulosEdicaoTeste {
protected:
    using ModulosEdicaoTeste::ModulosEdicaoTeste;
    void SetUp() override
    {
        ModulosEdicaoTeste::SetUp();
        if (HasFatalFailure()) return;
        p = m.pelmora;
    }
    TdtmPelmora *p = nullptr;
};
