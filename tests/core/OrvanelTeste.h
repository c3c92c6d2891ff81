#pragma once
// The financial data module started on a fresh database, with the clock
// stopped at `agora` and `usuario` as the logged-in user.  A fixture that
// needs rows before the module opens puts them in AntesDoModulo().  The
// module must leave no database error behind.
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <memory>

class OrvanelTeste : public ::testing::Test {
protected:
    OrvanelTeste(const QDateTime &agora, int usuario) : m_agora(agora), m_usuario(usuario) {}

    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
        Relogio::DefinirParaTestes([agora = m_agora] { return agora; });
        AntesDoModulo();
        m = std::make_unique<TdtmOrvanel>(*c, [usuario = m_usuario] { return usuario; });
    }
    void TearDown() override
    {
        m.reset();
        Relogio::DefinirParaTestes({});
        EXPECT_TRUE(c->defaultHandler().errors.empty()) << c->defaultHandler().errors.front().fullText().toStdString();
    }
    virtual void AntesDoModulo() {}

    void exec(const QString &sql, const QVariantList &v = {}) { ASSERT_TRUE(c->exec(sql, v)) << sql.toStdString(); }
    QVariant scalar(const QString &sql, const QVariantList &v = {}) { return c->scalar(sql, v); }
    // Analytic chart rows that the fixture's titles name (the database keeps
    // a title from naming a row that is not there).
    void contasPlano(std::initializer_list<int> ids)
    {
        for (int id : ids)
            exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (?, ?, 'A')"),
                 {id, QStringLiteral("CONTA %1").arg(id)});
    }

    TestDatabase db;
    Connection *c = nullptr;
    std::unique_ptr<TdtmOrvanel> m;

private:
    QDateTime m_agora;
    int m_usuario;
};
