// The work-orders data module as this program uses it: the current client's
// equipment, a detail of the financial module's clients.
#include "ModulosEdicao.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmVistane.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

namespace {
const QDateTime Agora(QDate(2024, 5, 10), QTime(9, 5, 59));
}

class VistaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
        Relogio::DefinirParaTestes([] { return Agora; });
        dono = std::make_unique<QObject>();
        m = CriarModulosEdicao(*c, [] { return 9; }, dono.get());
    }
    void TearDown() override
    {
        dono.reset();
        Relogio::DefinirParaTestes({});
        EXPECT_TRUE(c->defaultHandler().errors.empty()) << c->defaultHandler().errors.front().fullText().toStdString();
    }
    QVariant scalar(const QString &sql, const QVariantList &v = {}) { return c->scalar(sql, v); }

    TestDatabase db;
    Connection *c = nullptr;
    std::unique_ptr<QObject> dono;
    ModulosEdicao m;
};

TEST_F(VistaneTest, TheClientsEquipmentFollowsTheClientAndTakesKeysAndStamps)
{
    ASSERT_TRUE(m.vistane);
    ASSERT_TRUE(c->exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('VSN_EQUIPAMENTOS', 40)"));
    DataSet &cli = m.orvanel->tblClientes;
    DataSet &eq = m.vistane->tblClientesEquipamentos;
    ASSERT_TRUE(cli.open());
    ASSERT_TRUE(eq.open());

    // a client still being inserted is saved first, so the row takes its key
    ASSERT_TRUE(cli.append());
    cli["TX_NOME"].setAsString("Oficina Central");
    ASSERT_TRUE(eq.append());
    const QVariant cliente = cli["ID_CLIENTE"].value();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {cliente}).toInt(), 1);
    EXPECT_EQ(eq["ID_EQUIPAMENTO"].asInteger(), 41);
    EXPECT_EQ(eq["ID_CLIENTE"].value(), cliente);
    eq["TX_DESCRICAO"].setAsString("Compressor");
    eq["CD_SERIE"].setAsString("CX-1");
    eq["DT_COMPRA"].setAsDate(QDate(2024, 1, 2));
    ASSERT_TRUE(eq.post());
    ASSERT_TRUE(cli.post());
    EXPECT_EQ(scalar("SELECT ID_USUARIO FROM VSN_EQUIPAMENTOS WHERE ID_EQUIPAMENTO = 41").toInt(), 9);
    EXPECT_EQ(scalar("SELECT DT_ATUALIZACAO FROM VSN_EQUIPAMENTOS WHERE ID_EQUIPAMENTO = 41").toDateTime(), Agora);

    // another client shows none of it
    ASSERT_TRUE(cli.append());
    cli["TX_NOME"].setAsString("Outra");
    ASSERT_TRUE(cli.post());
    EXPECT_EQ(eq.recordCount(), 0);
    ASSERT_TRUE(cli.locate("ID_CLIENTE", cliente));
    EXPECT_EQ(eq.recordCount(), 1);
    EXPECT_EQ(eq["TX_DESCRICAO"].asString(), QStringLiteral("Compressor"));
}
