// The system module where its reads or the database file fail: rights that
// cannot be read, database files that cannot be opened (each cause named with
// the path), the grids' confirmations, and the side connection's handler.
#include "ArquivoBanco.h"
#include "ChavesCarimbos.h"
#include "SistemaTeste.h"
#include "db/DataSet.h"
#include "ui/DBGrid.h"
#include <QFile>
#include <QRandomGenerator>
#include <QtTest/QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
const QString Verificar = QStringLiteral("Verifique o banco informado em Dados/Dir no arquivo SISTEMA.INI.");
}

class SistemaSondas : public SistemaTeste {
protected:
    QString copiaDoBanco(const QString &nome)
    {
        const QString destino = pasta.filePath(nome);
        EXPECT_TRUE(QFile::copy(db.path(), destino));
        return destino;
    }
};

// Rights that cannot be read deny with a message; a code that is not listed
// is still allowed.
TEST_F(SistemaSondas, RightsThatCannotBeReadDeny)
{
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    s->IdGrupo = 1;
    EXPECT_TRUE(s->TemAcesso(QStringLiteral("NAO.LISTADO")));
    for (DataSet *d : {&s->tblGruposAcessos, &s->tblGruposUsuarios, &s->tblAcessos, &s->tblGrupos}) d->close();
    ASSERT_TRUE(db.connection().exec(QStringLiteral("DROP TABLE SIS_GRUPOS_ACESSOS")));
    respostas.clear();
    EXPECT_FALSE(s->TemAcesso(QStringLiteral("ORV")));
    ASSERT_GE(respostas.count(), 1);
    EXPECT_EQ(respostas.last().text, QStringLiteral("Não foi possível ler os direitos de acesso deste usuário.\r\r"
                                                    "O acesso foi negado."));
}

// A database file of this computer that cannot be opened: the message names
// its path and why, and the program ends.
TEST_F(SistemaSondas, ADatabaseFileThatCannotBeOpenedIsNamedWithItsCause)
{
    const QString ausente = pasta.filePath(QStringLiteral("nao_existe.fdb"));

    // read-only: no write permission for anybody (the super-user included)
    const QString somenteLeitura = copiaDoBanco(QStringLiteral("somente_leitura.fdb"));
    ASSERT_TRUE(QFile::setPermissions(somenteLeitura, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    const QString aleatorio = pasta.filePath(QStringLiteral("aleatorio.fdb"));
    {
        QFile f(aleatorio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes(64 * 1024, Qt::Uninitialized);
        QRandomGenerator gerador(13);
        for (char &b : bytes) b = char(gerador.bounded(256));
        bytes[0] = 7; // whatever the seed, not a header page
        f.write(bytes);
    }

    const struct {
        QString banco;
        QString mensagem;
    } casos[] = {
        {ausente, QStringLiteral("O banco de dados não foi encontrado:\r") + ausente + QStringLiteral("\r\r") + Verificar},
        {somenteLeitura, QStringLiteral("Não há permissão para gravar no banco de dados:\r") + somenteLeitura
                             + QStringLiteral("\r\rPor favor, contacte o administrador do sistema.")},
        {aleatorio, QStringLiteral("O arquivo não é um banco de dados Firebird:\r") + aleatorio + QStringLiteral("\r\r")
                        + Verificar},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.banco.toStdString());
        escreverIni(QStringLiteral("[Dados]\r\nDir=") + k.banco + QStringLiteral("\r\n[Sistema]\r\nAjustarDataHora=0\r\n"));
        respostas.clear();
        paradas = 0;
        auto s = novoSistema();
        EXPECT_FALSE(iniciar(*s));
        EXPECT_EQ(paradas, 1);
        ASSERT_EQ(respostas.count(), 1) << respostas.texts().join(u'|').toStdString();
        EXPECT_EQ(respostas.last().text, k.mensagem);
    }
}

// A file another engine keeps to itself: in use by another user of this
// computer, who needs a Firebird server to share it.
TEST_F(SistemaSondas, AFileHeldByAnotherEngineIsInUse)
{
    const QString banco = copiaDoBanco(QStringLiteral("em_uso.fdb"));
    const int fd = ::open(QFile::encodeName(banco).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(VerificarArquivoBanco(banco, true), CausaFalhaBanco::EmUso);
    EXPECT_EQ(VerificarArquivoBanco(banco, false), CausaFalhaBanco::Nenhuma);
    escreverIni(QStringLiteral("[Dados]\r\nDir=") + banco + QStringLiteral("\r\n[Sistema]\r\nAjustarDataHora=0\r\n"));
    auto s = novoSistema();
    EXPECT_FALSE(iniciar(*s));
    EXPECT_EQ(paradas, 1);
    ASSERT_EQ(respostas.count(), 1) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(respostas.last().text, MensagemFalhaBanco(CausaFalhaBanco::EmUso, banco));
    EXPECT_EQ(MensagemFalhaBanco(CausaFalhaBanco::EmUso, banco),
              QStringLiteral("O banco de dados está em uso por outro usuário deste computador:\r") + banco
                  + QStringLiteral("\r\rVários usuários de um mesmo computador precisam de um servidor Firebird: "
                                   "informe o banco como servidor:caminho em Dados/Dir no arquivo SISTEMA.INI."));
    ::flock(fd, LOCK_UN);
    ::close(fd);
    EXPECT_EQ(VerificarArquivoBanco(banco, true), CausaFalhaBanco::Nenhuma);
}

// The grids ask the system module's questions before they delete or abandon
// a row.
TEST_F(SistemaSondas, GridsAskTheSystemsConfirmations)
{
    auto s = novoSistema();
    ASSERT_TRUE(db.connection().exec(QStringLiteral("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'Um')")));
    ASSERT_TRUE(db.connection().exec(QStringLiteral("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (2, 'Dois')")));
    DataSet ds(&db.connection());
    ds.setSql(QStringLiteral("SELECT * FROM SIS_GRUPOS ORDER BY ID_GRUPO"));
    ds.setUpdateTable(QStringLiteral("SIS_GRUPOS"));
    ASSERT_TRUE(ds.open());
    DBGrid grade;
    grade.setDataSource(&ds);
    grade.show();
    const QString apagar = QStringLiteral("Deseja apagar esse registro?");
    const QString abandonar = QStringLiteral("Abandona as alterações nesse registro?");

    respostas.answerNo();
    QTest::keyClick(&grade, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(respostas.texts(), QStringList{apagar});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SIS_GRUPOS")).toInt(), 2);
    respostas.clear();
    respostas.answerYes();
    QTest::keyClick(&grade, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(respostas.texts(), QStringList{apagar});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SIS_GRUPOS")).toInt(), 1);

    respostas.clear();
    ASSERT_TRUE(ds.edit());
    ds.fieldByName(QStringLiteral("TX_DESCRICAO")).setAsString(QStringLiteral("Mudado"));
    respostas.answerNo();
    QTest::keyClick(&grade, Qt::Key_Escape);
    EXPECT_EQ(respostas.texts(), QStringList{abandonar});
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    respostas.clear();
    respostas.answerYes();
    QTest::keyClick(&grade, Qt::Key_Escape);
    EXPECT_EQ(respostas.texts(), QStringList{abandonar});
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("TX_DESCRICAO")).asString(), QStringLiteral("Dois"));
}

// The counters' side connection reports to the handler in force, not to the
// one of its first use.
TEST_F(SistemaSondas, TheSideConnectionUsesTheHandlerInForce)
{
    Connection &c = db.connection();
    ASSERT_GT(Chaves::GerarCodigo(c, QStringLiteral("ORV_TESTE")), 0); // the side connection is made
    RecordingErrorHandler agora;
    c.setErrorHandler(&agora);
    Connection *lado = c.sideConnection();
    ASSERT_NE(lado, nullptr);
    EXPECT_FALSE(lado->exec(QStringLiteral("SELECT * FROM TABELA_QUE_NAO_HA")));
    c.setErrorHandler(nullptr);
    EXPECT_EQ(agora.errors.size(), 1u);
    EXPECT_TRUE(c.defaultHandler().errors.empty());
}
