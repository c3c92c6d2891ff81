// A shop that started on one computer moves its embedded database onto the
// server as the README tells: a backup with gbak where the file is (in the
// name of its owner, SYSDBA, without a password), a restore through the
// server with SYSDBA into a folder of the server's, then the update and the
// program's database user, in either order.  The desks then log in with that
// user: every row and amount is there as it was, new rows are written (also
// into the table the update made), and the program starts on it.
#include "Atualizacao.h"
#include "SchemaBuilder.h"
#include "ServidorTeste.h"
#include "UsuarioPrograma.h"
#include "core/SistemaTeste.h"
#include "db/Script.h"
#include "money/Currency.h"
#include "support/Valores.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <ostream>

namespace {

QString nomeNovo(const char *prefixo)
{
    return QString::fromLatin1(prefixo) + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
}

// A database of the program made by an earlier version, on the embedded
// engine, with the rows of a shop: a client and two receivables.
bool bancoEmbutido(const QString &caminho)
{
    QString erro;
    if (!Connection::createDatabase(caminho, {}, {}, &erro, 16384, false)) {
        ADD_FAILURE() << erro.toStdString();
        return false;
    }
    Connection c;
    if (!c.open(caminho)) {
        ADD_FAILURE() << "the embedded database does not open";
        return false;
    }
    QFile f(qEnvironmentVariable("ORVANEL_TEST_DATA") + QStringLiteral("/esquema_antes_das_referencias.sql"));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "fixture missing: esquema_antes_das_referencias.sql";
        return false;
    }
    for (const QString &s : Script::split(QString::fromUtf8(f.readAll()))) {
        DbError e;
        if (!c.execDirect(s, &e)) {
            ADD_FAILURE() << e.fullText().toStdString() << "\n" << s.toStdString();
            return false;
        }
    }
    c.clearMetadataCache();
    const struct {
        const char *sql;
        QVariantList valores;
    } linhas[] = {
        {"INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (?, ?, 'A')", {1, QStringLiteral("RECEITAS")}},
        {"INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (?, ?, 'A')",
         {2, QStringLiteral("JOSÉ DA CONCEIÇÃO")}},
        {"INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (?, ?, 'A')", {3, QStringLiteral("BANCO")}},
        {"INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (?, ?, ?)",
         {1, QStringLiteral("JOSÉ DA CONCEIÇÃO"), 2}},
        {"INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA) VALUES (?, ?, ?)",
         {1, QStringLiteral("BANCO"), 3}},
        {"INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, ID_CONTA_DEBITO, ID_CONTA_CREDITO, "
         "DT_VENCIMENTO, VL_DOCUMENTO, VL_JUROS, VL_DESCONTO) VALUES (?, 'R', 2, 1, '2024-03-05', ?, ?, ?)",
         {11, reais("1.234,56").toDouble(), reais("0,07").toDouble(), reais("0,10").toDouble()}},
        {"INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, ID_CONTA_DEBITO, ID_CONTA_CREDITO, "
         "DT_VENCIMENTO, VL_DOCUMENTO) VALUES (?, 'R', 2, 1, '2024-04-05', ?)",
         {12, reais("98.765.432,10").toDouble()}},
    };
    for (const auto &l : linhas) {
        if (!c.exec(QString::fromUtf8(l.sql), l.valores)) {
            ADD_FAILURE() << l.sql;
            return false;
        }
    }
    return true;
}

// Runs one of the system's Firebird tools, as a shell of the desk's user
// `usuarioSistema` does: no engine folder of the program's and no login in the
// environment.  The embedded engine takes that user's name for the
// attachment (ISC_USER stands for it here, whoever runs the tests: root's
// would be SYSDBA).
bool ferramenta(const QString &nome, const QStringList &argumentos, QString *saida,
                const QString &usuarioSistema = QStringLiteral("MARIA"))
{
    const QString programa = QStandardPaths::findExecutable(nome);
    if (programa.isEmpty()) {
        *saida = nome + QStringLiteral(" não está instalado (firebird3.0-utils)");
        return false;
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"FIREBIRD", "ISC_USER", "ISC_PASSWORD"}) ambiente.remove(QString::fromLatin1(v));
    ambiente.insert(QStringLiteral("ISC_USER"), usuarioSistema);
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    // a guard against a tool that hangs, not a measure of anything
    const bool terminou = p.waitForFinished(300000);
    *saida = QString::fromLocal8Bit(p.readAll());
    if (!terminou) {
        p.kill();
        p.waitForFinished();
        *saida += QStringLiteral("\n(não terminou)");
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The two steps on the server, as the database tool runs them with SYSDBA.
// `--atualizar`: the update, then the scratch database beside it.
void passoAtualizar(const ServidorTeste &servidor, const QString &caminho, QStringList &feitas)
{
    Connection admin;
    ASSERT_TRUE(admin.open(caminho, servidor.usuario, servidor.senha));
    Atualizacao::Resultado r;
    ASSERT_TRUE(Atualizacao::atualizar(admin, r)) << r.erro.toStdString() << r.bloqueios.join(u'\n').toStdString();
    feitas << r.feitas;
    QString erro;
    ASSERT_TRUE(SchemaBuilder::ensureScratchBeside(caminho, servidor.usuario, servidor.senha, &erro)) << erro.toStdString();
}

// `--usuario`: the user and its rights in the database, then in the scratch
// database beside it (made when missing).
void passoUsuario(const ServidorTeste &servidor, const QString &caminho, const QString &usuario, const QString &senha)
{
    QString erro;
    {
        Connection admin;
        ASSERT_TRUE(admin.open(caminho, servidor.usuario, servidor.senha));
        QStringList feitas;
        ASSERT_TRUE(UsuarioPrograma::criar(admin, usuario, senha, feitas, &erro)) << erro.toStdString();
    }
    ASSERT_TRUE(SchemaBuilder::ensureScratchBeside(caminho, servidor.usuario, servidor.senha, &erro)) << erro.toStdString();
    Connection rascunho;
    ASSERT_TRUE(rascunho.open(SchemaBuilder::scratchBeside(caminho), servidor.usuario, servidor.senha));
    ASSERT_TRUE(UsuarioPrograma::conceder(rascunho, usuario, &erro)) << erro.toStdString();
}

int64_t centavos(Connection &c, const char *sql)
{
    const QVariant v = c.scalar(QString::fromLatin1(sql));
    EXPECT_TRUE(v.isValid() && !v.isNull()) << sql;
    return Currency::fromDouble(v.toDouble()).cents();
}

struct Ordem {
    const char *nome;
    bool usuarioPrimeiro; // --usuario before --atualizar
};
void PrintTo(const Ordem &o, std::ostream *os) { *os << o.nome; }

class MudancaParaServidor : public SistemaTeste, public ::testing::WithParamInterface<Ordem> {
protected:
    ServidorTeste servidor = ServidorTeste::doAmbiente();
    QString pastaServidor; // the database's folder on the server, in the suite's folder for databases
    QString caminho;       // the database on the server, "host/port:path"
    QString usuario;       // the program's user, dropped at the end
    void TearDown() override
    {
        if (!usuario.isEmpty()) {
            Connection admin;
            if (admin.open(caminho, servidor.usuario, servidor.senha)) admin.execDirect(QStringLiteral("DROP USER ") + usuario);
        }
        if (!pastaServidor.isEmpty()) QDir(QDir(servidor.bancos).filePath(pastaServidor)).removeRecursively();
        SistemaTeste::TearDown();
    }
};

} // namespace

TEST_P(MudancaParaServidor, TheRestoredDatabaseServesTheProgramsUserAfterUpdateAndUserInEitherOrder)
{
    ASSERT_TRUE(servidor.ok()) << "the suite's server is not running (ORVANEL_SERVIDOR_ENV)";

    // the shop's computer: its embedded database, backed up without a password
    QTemporaryDir loja;
    ASSERT_TRUE(loja.isValid());
    const QString embutido = loja.filePath(QStringLiteral("ORVANEL.FDB"));
    ASSERT_TRUE(bancoEmbutido(embutido));
    const QString copia = loja.filePath(QStringLiteral("ORVANEL.fbk"));
    QString saida;
    // the database is SYSDBA's (the program and its tool make and open it with
    // that name), so the backup names it; with the desk user's own name it is
    // refused
    EXPECT_FALSE(ferramenta(QStringLiteral("gbak"), {QStringLiteral("-b"), embutido, copia}, &saida));
    EXPECT_TRUE(saida.contains(QStringLiteral("You must be either SYSDBA or owner of the database"))) << saida.toStdString();
    QFile::remove(copia);
    ASSERT_TRUE(ferramenta(QStringLiteral("gbak"),
                           {QStringLiteral("-b"), QStringLiteral("-v"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                            embutido, copia},
                           &saida))
        << saida.toStdString();

    // the server: restored through it with SYSDBA, into a folder of the server's
    pastaServidor = nomeNovo("MUDANCA_");
    ASSERT_TRUE(QDir(servidor.bancos).mkpath(pastaServidor));
    caminho = servidor.caminho(pastaServidor + QStringLiteral("/ORVANEL.FDB"));
    ASSERT_TRUE(ferramenta(QStringLiteral("gbak"),
                           {QStringLiteral("-c"), QStringLiteral("-v"), QStringLiteral("-user"), servidor.usuario,
                            QStringLiteral("-password"), servidor.senha, copia, caminho},
                           &saida))
        << saida.toStdString();

    // the update and the program's user, in this case's order
    usuario = nomeNovo("ORV");
    const QString senha = QStringLiteral("s'") + QUuid::createUuid().toString(QUuid::Id128).left(10);
    QStringList feitas;
    if (GetParam().usuarioPrimeiro) {
        ASSERT_NO_FATAL_FAILURE(passoUsuario(servidor, caminho, usuario, senha));
        ASSERT_NO_FATAL_FAILURE(passoAtualizar(servidor, caminho, feitas));
        // the update gave the user the table it made
        EXPECT_TRUE(feitas.contains(QStringLiteral("Acesso a ORV_EXTRATO_APLICADO concedido a ") + usuario))
            << feitas.join(u'\n').toStdString();
    } else {
        ASSERT_NO_FATAL_FAILURE(passoAtualizar(servidor, caminho, feitas));
        ASSERT_NO_FATAL_FAILURE(passoUsuario(servidor, caminho, usuario, senha));
    }
    EXPECT_TRUE(feitas.contains(QStringLiteral("Tabela: ORV_EXTRATO_APLICADO"))) << feitas.join(u'\n').toStdString();
    {
        Connection admin;
        ASSERT_TRUE(admin.open(caminho, servidor.usuario, servidor.senha));
        EXPECT_TRUE(Atualizacao::faltando(admin).isEmpty()) << Atualizacao::faltando(admin).join(u'\n').toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(servidor.bancos).filePath(pastaServidor + QStringLiteral("/temp.gdb"))));

    // a desk, logged in with the program's user: the rows as they were, to the cent
    Connection u;
    ASSERT_TRUE(u.open(caminho, usuario, senha)) << u.defaultHandler().errors.back().fullText().toStdString();
    EXPECT_EQ(u.scalar("SELECT TX_NOME FROM ORV_CLIENTES WHERE ID_CLIENTE = 1").toString(), QStringLiteral("JOSÉ DA CONCEIÇÃO"));
    EXPECT_EQ(centavos(u, "SELECT VL_DOCUMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 11"), 123456);
    EXPECT_EQ(centavos(u, "SELECT VL_JUROS FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 11"), 7);
    EXPECT_EQ(centavos(u, "SELECT VL_DESCONTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 11"), 10);
    EXPECT_EQ(centavos(u, "SELECT VL_DOCUMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 12"), 9876543210LL);
    // ... and writes: the receivable received, a new one, and the line of a
    // statement applied to it, in the table the update made
    const Currency recebido = reais("1.234,56") + reais("0,07") - reais("0,10");
    ASSERT_TRUE(u.beginTransaction());
    EXPECT_TRUE(u.exec("UPDATE ORV_RECEBIMENTOS SET VL_RECEBIMENTO = ?, DT_RECEBIMENTO = '2024-03-06' WHERE ID_RECEBIMENTO = 11",
                       {recebido.toDouble()}));
    EXPECT_TRUE(u.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, ID_CONTA_DEBITO, ID_CONTA_CREDITO, "
                       "DT_VENCIMENTO, VL_DOCUMENTO) VALUES (13, 'R', 2, 1, '2024-05-05', ?)",
                       {reais("10,10").toDouble()}));
    EXPECT_TRUE(u.exec("INSERT INTO ORV_EXTRATO_APLICADO (ID_APLICACAO, ID_CONTABANCARIA, TX_CHAVE, VL_MOVIMENTO, "
                       "ID_RECEBIMENTO) VALUES (1, 1, 'FABC123', ?, 11)",
                       {recebido.toDouble()}));
    ASSERT_TRUE(u.commit());
    {
        Connection admin;
        ASSERT_TRUE(admin.open(caminho, servidor.usuario, servidor.senha));
        EXPECT_EQ(centavos(admin, "SELECT VL_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 11"), 123453);
        EXPECT_EQ(centavos(admin, "SELECT VL_DOCUMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 13"), 1010);
        EXPECT_EQ(centavos(admin, "SELECT VL_MOVIMENTO FROM ORV_EXTRATO_APLICADO WHERE ID_APLICACAO = 1"), 123453);
    }
    u.close();

    // every desk's sistema.ini names the server and the user: the program starts
    escreverIni(QStringLiteral("[Dados]\r\nDir=%1\r\nUsuario=%2\r\nSenha=%3\r\n[Sistema]\r\nAjustarDataHora=0\r\n")
                    .arg(caminho, usuario, senha));
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    EXPECT_EQ(paradas, 0);
    EXPECT_EQ(respostas.count(), 0);
    EXPECT_EQ(s->IBODatabase().scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Ordens, MudancaParaServidor,
                         ::testing::Values(Ordem{"AtualizarPrimeiro", false}, Ordem{"UsuarioPrimeiro", true}),
                         [](const ::testing::TestParamInfo<Ordem> &i) { return std::string(i.param.nome); });
