#include "ErrosBanco.h"
#include "FuncoesGerais.h"
#include "SistemaTeste.h"
#include "db/Connection.h"

namespace {
const QByteArray Fecho = QByteArray(82, '=') + "\r\n";

QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

DbError erro(long status, const QString &texto)
{
    DbError e;
    if (status) e.codes = {status, 335544382L};
    e.text = texto;
    e.driverText = QStringLiteral("Unable to execute query");
    return e;
}
}

TEST(BlocoLog, HeaderEmptyLinesAndClosingLineInUtf8)
{
    CabecalhoLog c;
    c.dataHora = QDateTime(QDate(2024, 3, 5), QTime(8, 9, 7, 450));
    c.modulo = "Orvanel";
    c.formulario = "frmAção";
    c.versao = "2.80.251.4";
    c.computador = "PC1";
    c.usuario = "JOÃO";
    const QByteArray esperado = "\r\n"
                                "05/03/2024 08:09:07 - Módulo: Orvanel - Formulário: frmAção - Versão: 2.80.251.4 - "
                                "Computador: PC1 - Usuário: JOÃO\r\n"
                                "\r\n"
                                "primeira\r\n"
                                "segunda\r\n"
                                "\r\n" + Fecho;
    EXPECT_EQ(BlocoLog(c, {"primeira", "segunda"}), esperado);
}

TEST(ErrosBanco, RowChosenByThePrimaryStatusCode)
{
    const struct {
        long codigo;
        long linha;
    } casos[] = {
        {335544333, 335544333}, {335544335, 335544335}, {335544336, 335544336}, {335544345, 335544345},
        {335544375, 335544375}, {335544404, 335544404}, {335544466, 335544466}, {335544665, 335544665},
        {335544704, 335544704}, {335544721, 335544721}, {335544741, 335544741},
        // beyond the table: a duplicate in a unique index, a connection shut down by the server
        {335544349, 335544665},
        // a row another computer was changing, lost as the server read it again
        {335544348, 335544336},
        {335544856, 335544741},
        // a row the column's own rule (a CHECK constraint) refused: an integrity violation
        {335544558, 335544466},
        // the login refused; a connection lost, or whose reads and writes the network did not complete
        {335544472, 335544472},
        {335544648, 335544741},
        {335544726, 335544741},
        {335544727, 335544741},
        // unlisted
        {335544569, 0}, // dynamic SQL error
        {335544344, 0}, // I/O error
        {335544451, 0}, // update conflict as the primary code
        {0, 0},
    };
    for (const auto &c : casos) EXPECT_EQ(StatusErroBanco(erro(c.codigo, {})), c.linha) << c.codigo;
    // the primary code decides, whatever the text or the codes after it say
    DbError e = erro(335544569, "violation of PRIMARY or UNIQUE KEY constraint");
    e.codes.push_back(335544665);
    EXPECT_EQ(StatusErroBanco(e), 0);
}

using TratadorErros = SistemaTeste;

TEST_F(TratadorErros, DuplicatePostWarnsLogsAndReportsFailure)
{
    Relogio::DefinirParaTestes([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)); });
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    const QString log = pasta.path() + "/log/log_20240315.txt";
    EXPECT_FALSE(QFile::exists(log));

    DataSet &grupos = s->tblGrupos;
    ASSERT_TRUE(grupos.append());
    grupos.fieldByName("ID_GRUPO").setAsInteger(1);
    grupos.fieldByName("TX_DESCRICAO").setAsString("DUPLICADO");
    EXPECT_FALSE(grupos.post());
    EXPECT_EQ(grupos.state(), DataSetState::Insert);
    EXPECT_EQ(paradas, 0);
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().kind, DialogKind::Warning);
    EXPECT_EQ(respostas.last().buttons, DialogButtons(DialogButton::Ok));
    EXPECT_EQ(respostas.last().text, "Não é possível confirmar um registro duplicado. Clique OK para continuar");

    const QByteArray bloco = "\r\n"
                             "15/03/2024 10:20:30 - Módulo: Orvanel - Formulário:  - Versão: 2.80.251.4 - Computador: "
                             + NomeComputador().toUtf8() + " - Usuário: \r\n"
                             "\r\n"
                             "violation of PRIMARY or UNIQUE KEY constraint \"PK_SIS_GRUPOS\" on table \"SIS_GRUPOS\"\r\n"
                             "Problematic key value is (\"ID_GRUPO\" = 1)\r\n"
                             "\r\n" + Fecho;
    EXPECT_EQ(lerArquivo(log), bloco);

    // the program goes on: the row can be fixed and posted, and a second error appends
    grupos.fieldByName("ID_GRUPO").setAsInteger(50);
    EXPECT_TRUE(grupos.post());
    s->FormularioAtual = "frmGrupos";
    s->NomeUsuario = "JOÃO";
    ASSERT_TRUE(grupos.append());
    grupos.fieldByName("ID_GRUPO").setAsInteger(50);
    EXPECT_FALSE(grupos.post());
    const QByteArray tudo = lerArquivo(log);
    ASSERT_TRUE(tudo.startsWith(bloco));
    EXPECT_TRUE(tudo.mid(bloco.size()).startsWith("\r\n15/03/2024 10:20:30 - Módulo: Orvanel - Formulário: frmGrupos - Versão: "));
    EXPECT_TRUE(tudo.contains(" - Usuário: JOÃO\r\n"));
    EXPECT_EQ(tudo.count(Fecho), 2);
    EXPECT_EQ(paradas, 0);
}

TEST_F(TratadorErros, EveryCodeOfTheTable)
{
    // the log is named after the day: a fixed clock, so midnight cannot pass between writing and reading it
    Relogio::DefinirParaTestes([] { return QDateTime(QDate(2024, 5, 31), QTime(23, 59, 50)); });
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    const QString inconsistencia = "Ocorreu uma inconsistência ao realizar esta operação.\r\r"
                                   "A execução do sistema será interrompida neste momento.\r\r"
                                   "Por favor, comunique esta ocorrência ao administrador do sistema.";
    const struct {
        long status;
        const char *texto;
        QString mensagem;
        DialogKind tipo;
        bool para;
    } casos[] = {
        {335544333, "internal Firebird consistency check (x)",
         "O banco de dados parece estar inconsistente.\r\rPor favor, contacte o administrador do sistema.", DialogKind::Error, true},
        {335544335, "database file appears corrupt (x)",
         "O banco de dados parece estar corrompido.\r\rPor favor, contacte o administrador do sistema.", DialogKind::Error, true},
        {335544336, "deadlock", "Este registro está em uso por outro usuário. Clique OK para continuar", DialogKind::Warning, false},
        {335544345, "lock conflict on no wait transaction", "Ocorreu uma atualização simultânea de registro.\r\r"
         "Outro usuário gravou este registro depois que você o leu, e nada foi gravado. "
         "Cancele a alteração e leia o registro de novo (reabra a janela ou procure-o outra "
         "vez) para alterá-lo ou apagá-lo sobre o que está gravado.", DialogKind::Warning, false},
        {335544375, "unavailable database",
         "Servidor de banco de dados Firebird não disponível.\rPor favor, contacte o administrador do sistema.", DialogKind::Error, true},
        {335544404, "database corrupted",
         "O banco de dados está corrompido.\r\rPor favor, contacte o administrador do sistema.", DialogKind::Error, true},
        {335544466, "violation of FOREIGN KEY constraint \"F\" on table \"T\"",
         "Houve uma violação de integridade no sistema. Não é possível realizar esta operação.", DialogKind::Warning, false},
        {335544665, "violation of PRIMARY or UNIQUE KEY constraint \"P\" on table \"T\"",
         "Não é possível confirmar um registro duplicado. Clique OK para continuar", DialogKind::Warning, false},
        {335544704, "Failed to locate host machine.",
         "O endereço IP do servidor especificado no arquivo INI não foi encontrado.\r\rPor favor, contacte o administrador da rede.",
         DialogKind::Error, true},
        {335544472, "Your user name and password are not defined.",
         "O servidor de banco de dados recusou o usuário e a senha de sistema.ini (seção [Dados], chaves Usuario e "
         "Senha) para o banco:" + db.path() + "\r\rConfira esse usuário e essa senha com o administrador do servidor.",
         DialogKind::Error, true},
        {335544569, "Dynamic SQL Error\nTable unknown", inconsistencia, DialogKind::Error, true},
        {0, "", inconsistencia, DialogKind::Error, true},
    };
    // every listed code but the reconnect and the network failure (a lost
    // connection once open, told below; at start-up, in its own test), and two unlisted
    ASSERT_EQ(std::size(casos), TabelaErrosBanco().size() - 2 + 2);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        respostas.clear();
        paradas = 0;
        s->IBODatabase().reportError(erro(c.status, QString::fromUtf8(c.texto)));
        ASSERT_EQ(respostas.count(), 1);
        EXPECT_EQ(respostas.last().text, c.mensagem);
        EXPECT_EQ(respostas.last().kind, c.tipo);
        EXPECT_EQ(respostas.last().buttons, DialogButtons(DialogButton::Ok));
        EXPECT_EQ(paradas, c.para ? 1 : 0);
    }

    // the lost connection asks (a request the network did not complete on
    // the open connection too); No ends the program, Yes connects again and goes on
    const QString perdida = "A conexão com o banco de dados foi perdida. Deseja reconectar?";
    for (const auto &[sim, codigo] : {std::pair{false, 335544741L}, std::pair{true, 335544721L}, std::pair{true, 335544741L}}) {
        respostas.clear();
        paradas = 0;
        respostas.answer(sim ? DialogAnswer::yes() : DialogAnswer::no());
        s->IBODatabase().reportError(erro(codigo, "connection lost to database"));
        while (s->ReconexaoPendente()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_EQ(respostas.count(), 1);
        EXPECT_EQ(respostas.last().text, perdida);
        EXPECT_EQ(respostas.last().kind, DialogKind::Confirmation);
        EXPECT_EQ(respostas.last().buttons, DialogButton::Yes | DialogButton::No);
        EXPECT_EQ(paradas, sim ? 0 : 1);
    }
    EXPECT_TRUE(s->IBODatabase().isOpen());
    EXPECT_EQ(s->IBODatabase().scalar("SELECT COUNT(*) FROM SIS_USUARIOS").toInt(), 1);

    // one block per error
    const QByteArray log = lerArquivo(pasta.path() + "/log/log_" + Relogio::Hoje().toString("yyyyMMdd") + ".txt");
    EXPECT_EQ(log.count(Fecho), qsizetype(std::size(casos) + 3));
}

TEST_F(TratadorErros, ReconnectRunsTheVersionCheckAgain)
{
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    ASSERT_TRUE(db.connection().exec("UPDATE SIS_VERSAO SET CD_VERSAO = '0.1'"));
    respostas.answerYes();
    s->IBODatabase().reportError(erro(335544741, "connection lost to database"));
    while (s->ReconexaoPendente()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_EQ(respostas.requests()[1].text,
              "A versão do banco de dados (0.1) é diferente da versão do programa (2.80.251.4). Por favor atualize o seu sistema.");
    EXPECT_EQ(paradas, 1);
}

TEST_F(TratadorErros, RealIntegrityViolationThroughTheFreeQueryGoesOn)
{
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    ASSERT_TRUE(db.connection().exec("CREATE TABLE T_PAI (ID INTEGER NOT NULL PRIMARY KEY)"));
    ASSERT_TRUE(db.connection().exec("CREATE TABLE T_FILHO (ID_PAI INTEGER REFERENCES T_PAI (ID))"));
    s->qryConsulta.setSql("INSERT INTO T_FILHO (ID_PAI) VALUES (:ID)");
    s->qryConsulta.setParam("ID", 5);
    EXPECT_FALSE(s->qryConsulta.execSql());
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().text, "Houve uma violação de integridade no sistema. Não é possível realizar esta operação.");
    EXPECT_EQ(paradas, 0);
}

TEST_F(TratadorErros, ScriptErrorsAreSilent)
{
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    s->IB_Script.setSql("UPDATE SIS_EMPRESA SET TX_NOME = 'X';\nUPDATE TABELA_INEXISTENTE SET A = 1;");
    EXPECT_FALSE(s->IB_Script.execute());
    EXPECT_EQ(respostas.count(), 0);
    EXPECT_EQ(paradas, 0);
    EXPECT_FALSE(QDir(pasta.path() + "/log").exists());
    EXPECT_EQ(valor("SELECT TX_NOME FROM SIS_EMPRESA").toString(), "NOME DA EMPRESA");
}

TEST_F(TratadorErros, LogGoesToTheUsersDataFolderWhenTheProgramFolderIsReadOnly)
{
    Relogio::DefinirParaTestes([] { return QDateTime(QDate(2024, 5, 31), QTime(23, 59, 50)); });
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    // a program folder under a plain file can never be written, whoever runs the test
    QFile arquivo(pasta.path() + "/arquivo");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    s->PastaSistema = arquivo.fileName() + "/";
    const QString nome = "/log/log_" + Relogio::Hoje().toString("yyyyMMdd") + ".txt";

    const QString gravado = s->TratadorErros().GravarLog(erro(335544665, "violation of PRIMARY or UNIQUE KEY constraint"));
    EXPECT_EQ(gravado, dadosUsuario.path() + nome);
    EXPECT_TRUE(lerArquivo(dadosUsuario.path() + nome).contains("violation of PRIMARY"));

    // nowhere to write: the message is still shown
    s->PastaDadosUsuario = arquivo.fileName() + "/dados/";
    s->IBODatabase().reportError(erro(335544665, "violation of PRIMARY or UNIQUE KEY constraint"));
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().text, "Não é possível confirmar um registro duplicado. Clique OK para continuar");
}

TEST_F(TratadorErros, ConnectionFailuresAtStartLogAndEnd)
{
    const struct {
        QString banco;
        QString mensagem;
    } casos[] = {
        // (a database file of this computer that cannot be opened has a
        // message of its own, with its path and cause)
        // nothing listens on port 1: the server cannot be reached
        {"127.0.0.1/1:/dados/orvanel.fdb",
         "Não foi possível conectar ao banco:127.0.0.1/1:/dados/orvanel.fdb\r\rVerifique se o servidor 127.0.0.1 está "
         "ligado, com o serviço do Firebird em execução, aceitando conexões da rede (RemoteBindAddress no firebird.conf) e "
         "com a porta 1 aberta.\r\rPor favor, contacte o administrador da rede."},
    };
    Relogio::DefinirParaTestes([] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)); });
    for (const auto &c : casos) {
        SCOPED_TRACE(c.banco.toStdString());
        QDir(pasta.path() + "/log").removeRecursively();
        escreverIni("[Dados]\r\nDir=" + c.banco + "\r\n[Sistema]\r\nAjustarDataHora=0\r\n");
        respostas.clear();
        paradas = 0;
        auto s = novoSistema();
        EXPECT_FALSE(iniciar(*s));
        EXPECT_EQ(paradas, 1);
        ASSERT_EQ(respostas.count(), 1);
        EXPECT_EQ(respostas.last().text, c.mensagem);
        const QByteArray log = lerArquivo(pasta.path() + "/log/log_20240102.txt");
        EXPECT_TRUE(log.startsWith("\r\n02/01/2024 03:04:05 - Módulo: Orvanel - Formulário:  - Versão: "));
        EXPECT_TRUE(log.contains(" - Usuário: \r\n\r\n"));
        EXPECT_EQ(log.count(Fecho), 1);
    }
}

TEST_F(TratadorErros, RowHeldByAnotherComputerWarnsAfterTheWaitAndIsNotOverwrittenOnceSaved)
{
    escreverIni("[Dados]\r\nDir=%DB%\r\nEsperaBloqueio=1\r\n[Sistema]\r\nAjustarDataHora=0\r\n");
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    EXPECT_EQ(s->IBODatabase().lockTimeout(), 1);
    ASSERT_TRUE(db.connection().exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (7, 'VENDAS')"));
    DataSet &grupos = s->tblGrupos;
    grupos.close();
    ASSERT_TRUE(grupos.open());
    ASSERT_TRUE(grupos.locate("ID_GRUPO", 7));

    // another computer is changing the same row and has not saved yet
    auto outro = db.openAnother();
    ASSERT_TRUE(outro->beginTransaction());
    ASSERT_TRUE(outro->exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'COMPRAS' WHERE ID_GRUPO = 7"));

    ASSERT_TRUE(grupos.edit());
    grupos.fieldByName("TX_DESCRICAO").setAsString("FINANCEIRO");
    EXPECT_FALSE(grupos.post());
    EXPECT_EQ(grupos.state(), DataSetState::Edit);
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().kind, DialogKind::Warning);
    EXPECT_EQ(respostas.last().text, "Este registro está em uso por outro usuário. Clique OK para continuar");
    EXPECT_EQ(paradas, 0);

    // once the other computer saved, the user's post does not overwrite what
    // it saved: the concurrent-change message, and the edit stays
    ASSERT_TRUE(outro->commit());
    EXPECT_FALSE(grupos.post());
    EXPECT_EQ(grupos.state(), DataSetState::Edit);
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_EQ(respostas.last().text, "Ocorreu uma atualização simultânea de registro.\r\r"
         "Outro usuário gravou este registro depois que você o leu, e nada foi gravado. "
         "Cancele a alteração e leia o registro de novo (reabra a janela ou procure-o outra "
         "vez) para alterá-lo ou apagá-lo sobre o que está gravado.");
    EXPECT_EQ(valor("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 7").toString(), "COMPRAS");

    // read again, the change goes through
    grupos.cancel();
    ASSERT_TRUE(grupos.refreshRecord());
    EXPECT_EQ(grupos.fieldByName("TX_DESCRICAO").asString(), "COMPRAS");
    ASSERT_TRUE(grupos.edit());
    grupos.fieldByName("TX_DESCRICAO").setAsString("FINANCEIRO");
    EXPECT_TRUE(grupos.post());
    EXPECT_EQ(valor("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 7").toString(), "FINANCEIRO");
}

// A fatal error half-way through an operation that writes several rows: the
// transaction under way is rolled back at once, before the message, and
// nothing the operation writes afterwards reaches the database, in the same
// transaction, in a new one or committed at once, although the program only
// ends a moment later.
TEST_F(TratadorErros, FatalErrorRollsBackAndStopsEveryLaterWrite)
{
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    {
        auto outra = db.openAnother();
        ASSERT_TRUE(outra->exec("CREATE EXCEPTION E_GRUPO 'grupo recusado'"));
        ASSERT_TRUE(outra->exec("CREATE TRIGGER TR_GRUPO FOR SIS_GRUPOS BEFORE INSERT AS BEGIN "
                                "IF (NEW.ID_GRUPO = 62) THEN EXCEPTION E_GRUPO; END"));
    }
    Connection &c = s->IBODatabase();
    const int antes = contar(QStringLiteral("SIS_GRUPOS"));
    // what another user sees while the message is shown
    struct Olhar : DialogResponder {
        std::function<void()> olhar;
        QStringList textos;
        DialogAnswer respond(const DialogRequest &r) override
        {
            textos << r.text;
            olhar();
            return DialogAnswer::ok();
        }
    } caixa;
    int duranteMensagem = -1;
    auto outro = db.openAnother();
    outro->setLockTimeout(0);
    caixa.olhar = [&] {
        duranteMensagem = outro->scalar("SELECT COUNT(*) FROM SIS_GRUPOS WHERE ID_GRUPO IN (60, 61)").toInt();
        // the rows the operation had written are no longer held
        if (!outro->exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (60, 'OUTRO')")) duranteMensagem = -2;
    };
    ScopedDialogResponder escopoCaixa(caixa);
    ASSERT_TRUE(c.beginTransaction());
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (60, 'A')"));
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (61, 'B')"));
    EXPECT_FALSE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (62, 'C')"));
    EXPECT_EQ(paradas, 1);
    ASSERT_EQ(caixa.textos.size(), 1);
    EXPECT_TRUE(caixa.textos.last().contains("A execução do sistema será interrompida"));
    EXPECT_EQ(duranteMensagem, 0);
    EXPECT_FALSE(c.inTransaction());

    // the operation goes on as if nothing happened: nothing of it is written
    EXPECT_FALSE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (63, 'D')"));
    EXPECT_FALSE(c.commit());
    EXPECT_FALSE(c.beginTransaction());
    EXPECT_FALSE(c.exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'X'"));
    DataSet grupos(&c);
    grupos.setSql("SELECT * FROM SIS_GRUPOS");
    grupos.setUpdateTable("SIS_GRUPOS");
    ASSERT_TRUE(grupos.open());
    ASSERT_TRUE(grupos.append());
    grupos.fieldByName("ID_GRUPO").setAsInteger(64);
    EXPECT_FALSE(grupos.post());
    EXPECT_FALSE(c.execDirect("DELETE FROM SIS_GRUPOS"));
    // no further message, and reads still answer while the program ends
    EXPECT_EQ(caixa.textos.size(), 1);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM SIS_GRUPOS").toInt(), antes + 1);
    EXPECT_EQ(contar(QStringLiteral("SIS_GRUPOS")), antes + 1); // the other user's row alone
    EXPECT_EQ(valor("SELECT LIST(TX_DESCRICAO) FROM SIS_GRUPOS WHERE ID_GRUPO >= 60").toString(), "OUTRO");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM SIS_GRUPOS WHERE TX_DESCRICAO = 'X'").toInt(), 0);
}
