// The scratch-database connection (silent when its database is missing), the
// postal-code connection that nothing names, and the web client that sends
// nothing.
#include "SistemaTeste.h"
#include "dtmCep.h"
#include "dtmRemoto.h"
#include "dtmTemp.h"

using Auxiliares = SistemaTeste;

TEST_F(Auxiliares, AMissingScratchDatabaseIsCreatedEmptyBesideTheDatabaseOrWhereTheIniSays)
{
    const QString named = pasta.path() + QStringLiteral("/rascunho/nao_existe.gdb");
    const QString ini = QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n");
    struct Caso { QString temp; QString esperado; };
    for (const Caso &c : {Caso{QStringLiteral("[Temp]\r\nDir=") + named + QStringLiteral("\r\n"), named},
                          Caso{QString(), db.folder() + QStringLiteral("/temp.gdb")}}) {
        QFile::remove(c.esperado);
        escreverIni(ini + c.temp);
        auto s = novoSistema();
        ASSERT_TRUE(iniciar(*s));
        TdtmTemp temporario;
        ASSERT_TRUE(temporario.Conectado()) << c.esperado.toStdString();
        EXPECT_TRUE(QFileInfo::exists(c.esperado));
        // an empty database: none of the program's tables, room for work tables
        EXPECT_FALSE(temporario.conTemp().tableInfo(QStringLiteral("SIS_USUARIOS")).exists());
        temporario.IB_Script.setSql(QStringLiteral("CREATE TABLE ORV_CON_TESTE (ID INTEGER);"));
        EXPECT_TRUE(temporario.IB_Script.execute());
        EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    }
}

TEST_F(Auxiliares, AScratchDatabaseThatCannotBeCreatedLeavesTheModuleUnconnectedAndSilent)
{
    // a file stands where the scratch database's folder should be
    QFile bloqueio(pasta.path() + QStringLiteral("/arquivo"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QString impossivel = bloqueio.fileName() + QStringLiteral("/temp.gdb");
    escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Temp]\r\nDir=") + impossivel
                + QStringLiteral("\r\n[Sistema]\r\nAjustarDataHora=0\r\n"));
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    TdtmTemp temporario;
    EXPECT_EQ(dtmTemp, &temporario);
    EXPECT_FALSE(temporario.Conectado());
    // the reconciliation's work table cannot be created, and nobody is told
    temporario.IB_Script.setSql(QStringLiteral("CREATE TABLE ORV_CON_TESTE (ID INTEGER);"));
    EXPECT_FALSE(temporario.IB_Script.execute());
    EXPECT_FALSE(temporario.qryCons.open());
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    EXPECT_FALSE(QDir(pasta.path()).exists(QStringLiteral("log")));
    EXPECT_FALSE(QDir(dadosUsuario.path()).exists(QStringLiteral("log")));
    EXPECT_EQ(paradas, 0);
}

TEST_F(Auxiliares, AnExistingScratchDatabaseTakesTheWorkTables)
{
    TestDatabase rascunho;
    ASSERT_DB_OK(rascunho);
    escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Temp]\r\nDir=") + rascunho.path()
                + QStringLiteral("\r\n[Sistema]\r\nAjustarDataHora=0\r\n"));
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    TdtmTemp temporario;
    ASSERT_TRUE(temporario.Conectado());
    temporario.IB_Script.setSql(QStringLiteral("CREATE TABLE ORV_CON_TESTE (ID INTEGER, TX VARCHAR(10));"));
    ASSERT_TRUE(temporario.IB_Script.execute()) << temporario.IB_Script.lastError().toStdString();
    temporario.qryCons.setSql(QStringLiteral("INSERT INTO ORV_CON_TESTE VALUES (1, 'UM')"));
    ASSERT_TRUE(temporario.qryCons.execSql());
    temporario.qryCons.setSql(QStringLiteral("SELECT TX FROM ORV_CON_TESTE"));
    ASSERT_TRUE(temporario.qryCons.open());
    EXPECT_EQ(temporario.qryCons["TX"].asString(), QStringLiteral("UM"));
    // the work table is in the scratch database, not in the main one
    EXPECT_FALSE(db.connection().tableInfo(QStringLiteral("ORV_CON_TESTE")).exists());

    // an error of the scratch connection disconnects it without a word
    temporario.qryCons.setSql(QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
    EXPECT_FALSE(temporario.qryCons.open());
    EXPECT_FALSE(temporario.Conectado());
    EXPECT_EQ(respostas.count(), 0);
}

TEST_F(Auxiliares, PostalCodeModuleWithoutADatabaseNameStaysUnconnected)
{
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    TdtmCep cep;
    EXPECT_FALSE(cep.Conectado());
    EXPECT_EQ(cep.qryCEP.sql(), QStringLiteral("SELECT * FROM CADLOGRADOURO WHERE 1=2"));
    EXPECT_EQ(respostas.count(), 0);
}

TEST_F(Auxiliares, RemoteClientTakesItsAddressFromSistemaIniAndCarriesNoToken)
{
    escreverIni(QStringLiteral("[Remoto]\r\nApi=http://127.0.0.1:8080/api\r\n"));
    TdtmRemoto remoto;
    remoto.Configurar(pasta.path());
    EXPECT_EQ(remoto.EnderecoBase, QUrl(QStringLiteral("http://127.0.0.1:8080/api")));
    const QNetworkRequest pedido = remoto.Pedido(QStringLiteral("clientes"));
    EXPECT_EQ(pedido.url(), QUrl(QStringLiteral("http://127.0.0.1:8080/api/clientes")));
    EXPECT_EQ(pedido.rawHeader("X-Requested-With"), QByteArray("XMLHttpRequest"));
    EXPECT_FALSE(pedido.hasRawHeader("AuthToken"));
}
