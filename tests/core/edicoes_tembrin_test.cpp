// The subscription data module on a fresh database: the start-up seed, the
// protocol numbers, the attendance and work-order rules, the plans, notes and
// configuration rules, and the telecom invoices with their authentication code.
#include "ModulosEdicao.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmTembrin.h"
#include "support/TestDatabase.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {
// The local computer's clock. Its value shows where a rule uses local time, such as an order's
// emission date, while Servidor marks server time, such as the attendance start and the protocol
// day.
const QDateTime AgoraTembrin(QDate(2024, 5, 10), QTime(9, 5, 59));
// It differs from the local time in hour and seconds, so each assertion can tell which clock fed
// it.
const QDateTime Servidor(QDate(2024, 5, 10), QTime(14, 37, 42));
}

class TembrinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
        Relogio::DefinirParaTestes([] { return AgoraTembrin; });
        // The hook runs before the modules are created, so rows a subclass inserts are already
        // there when start-up seeds and checks the database.
        AntesDoModulo();
        iniciar();
    }
    void TearDown() override
    {
        // The owner given to CriarModulosEdicao is released before the clock is cleared and the
        // error list is checked.
        dono.reset();
        Relogio::DefinirParaTestes({});
        EXPECT_TRUE(c->defaultHandler().errors.empty()) << c->defaultHandler().errors.front().fullText().toStdString();
    }
    virtual void AntesDoModulo() {}
    // A test calls this again to start the modules a second time on the same database; the new
    // owner replaces the old one.
    void iniciar()
    {
        dono = std::make_unique<QObject>();
        // The user-id lambda gives 9, the id expected below as opening and closing user.
        m = CriarModulosEdicao(*c, [] { return 9; }, dono.get());
        ASSERT_TRUE(m.tembrin);
        // The server clock reads the fixture's servidor member on each call, so a test moves the
        // server's day by assigning to it.
        m.tembrin->DefinirRelogioServidor([this] { return servidor; });
    }
    void exec(const QString &sql, const QVariantList &v = {}) { ASSERT_TRUE(c->exec(sql, v)) << sql.toStdString(); }
    QVariant scalar(const QString &sql, const QVariantList &v = {}) { return c->scalar(sql, v); }
    // A missing CPF or CNPJ is stored as null. Names go in as UTF-8, and the one-letter codes as
    // Latin-1.
    void cliente(int id, const char *nome, const char *cadastro, const char *tipo = "F", const char *cpf = nullptr,
                 const char *cnpj = nullptr)
    {
        exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, TP_CADASTRO, TP_CLIENTE, TX_CPF, TX_CNPJ) VALUES (?, ?, ?, ?, ?, ?)",
             {id, QString::fromUtf8(nome), QString::fromLatin1(cadastro), QString::fromLatin1(tipo),
              cpf ? QVariant(QString::fromLatin1(cpf)) : QVariant(), cnpj ? QVariant(QString::fromLatin1(cnpj)) : QVariant()});
    }
    // Refresh picks up clients inserted after the data set was opened. The located client is the
    // one whose registration kind the new attendances count under and whose ID_CLIENTE notes take.
    void irParaCliente(int id)
    {
        DataSet &cli = m.orvanel->tblClientes;
        if (!cli.isActive()) {
            ASSERT_TRUE(cli.open());
        }
        else ASSERT_TRUE(cli.refresh());
        ASSERT_TRUE(cli.locate("ID_CLIENTE", id));
    }
    // A new attendance of the current client, posted.
    QString atender(int tipo = 1)
    {
        DataSet &at = m.tembrin->tblAtendimentos;
        if (!at.isActive()) {
            EXPECT_TRUE(at.open());
        }
        EXPECT_TRUE(at.append());
        at["ID_TIPOATENDIMENTO"].setAsInteger(tipo);
        EXPECT_TRUE(at.post());
        return at["CD_PROTOCOLO"].asString();
    }

    TestDatabase db;
    Connection *c = nullptr;
    std::unique_ptr<QObject> dono;
    ModulosEdicao m;
    QDateTime servidor = Servidor;
};

// ---- start-up -----------------------------------------------------------------------------------

TEST_F(TembrinTest, FreshDatabaseGetsTheSeedRowsAndASecondStartAddsNothing)
{
    // The start-up seed: eleven attendance types, four areas in this order, 25 jobs and one
    // configuration row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBN_TIPOSATENDIMENTO").toInt(), 11);
    EXPECT_EQ(scalar("SELECT CD_TIPOATENDIMENTO || ' ' || TX_DESCRICAO FROM TBN_TIPOSATENDIMENTO WHERE ID_TIPOATENDIMENTO = 2")
                  .toString(),
              QStringLiteral("02 Desativação do serviço"));
    EXPECT_EQ(scalar("SELECT TX_DESCRICAO FROM TBN_TIPOSATENDIMENTO WHERE ID_TIPOATENDIMENTO = 11").toString(),
              QStringLiteral("Recebimento de Cobrança"));
    // LIST joins the area descriptions in key order, with '|' as separator.
    EXPECT_EQ(scalar("SELECT LIST(TX_DESCRICAO, '|') FROM (SELECT TX_DESCRICAO FROM TBN_AREAS ORDER BY ID_AREA)").toString(),
              QStringLiteral("SAC|Gerência|Cobrança|Técnica"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBN_SERVICOS").toInt(), 25);
    // the jobs in the written order, the name with its digit zero as it is
    EXPECT_EQ(scalar("SELECT TX_DESCRICAO FROM TBN_SERVICOS ORDER BY ID_SERVICO ROWS 6 TO 6").toString(),
              QStringLiteral("DESCONEXÃO CANCELAMENT0 INTERNET"));
    // ROWS n TO n picks the nth job by key, counting from 1; the 25th and last is VISTORIA.
    EXPECT_EQ(scalar("SELECT TX_DESCRICAO FROM TBN_SERVICOS ORDER BY ID_SERVICO ROWS 25 TO 25").toString(),
              QStringLiteral("VISTORIA"));

    // Each job is compared as one string: its attendance type (empty when null), its value cast to
    // an integer, the 13 flags in the header's order, and "0" when NR_PARCELAS is 0 or "?"
    // otherwise. For example, RECONEXÃO is type 9, value 20, no instalments.
    struct Caso {
        const char *servico;
        const char *esperado; // type|value|SIT ALT ASS INS CON CNX DSC END_A END_N P_AT P_NO PARC ADIC|instalments
    } casos[] = {
        {"RECONEXÃO", "9|20|A E A T A N N N N N N N N|0"},
        {"DESCONEXÃO CANCELAMENTO", "2|0|A A I T X N S N N N N N N|0"},
        {"DESCONEXÃO FALTA DE PAGAMENTO", "|0|A E B T C N S N N N N N N|0"},
        {"CONEXÃO MUDANÇA DE ENDEREÇO", "9|50|A E A T A S N N S N N N N|0"},
        {"INSTALAÇÃO PONTO ADICIONAL", "9|50|A E N C N N N N N N N N S|0"},
        {"MUDANÇA DE PACOTE INTERNET", "9|0|A E N I A N N N N S S N N|0"},
        {"SINTONIA", "9|5|A E N C N N N N N N N N N|0"},
        {"COLOCAR TRAP", "|0|A E N N N N N N N N N N N|0"},
    };
    // COALESCE stops a null type from making the whole || concatenation null. The job's name is
    // printed on failure.
    for (const Caso &k : casos)
        EXPECT_EQ(scalar("SELECT COALESCE(ID_TIPOATENDIMENTO, '') || '|' || CAST(VL_SERVICO AS INTEGER) || '|' || TP_SITUACAO "
                         "|| ' ' || TP_ALTERACAO || ' ' || TP_ASSINANTE || ' ' || TP_INSTALACAO || ' ' || TP_CONTRATO || ' ' "
                         "|| TP_CONEXAO || ' ' || TP_DESCONEXAO || ' ' || TP_ENDERECO_ATUAL || ' ' || TP_ENDERECO_NOVO || ' ' "
                         "|| TP_PLANO_ATUAL || ' ' || TP_PLANO_NOVO || ' ' || TP_PARCELADO || ' ' || TP_ADICIONAL || "
                         "IIF(NR_PARCELAS = 0, '|0', '|?') FROM TBN_SERVICOS WHERE TX_DESCRICAO = ?",
                         {QString::fromUtf8(k.servico)})
                      .toString(),
                  QString::fromLatin1(k.esperado))
            << k.servico;
    // The integer cast above would hide a fraction, so this checks the stored value is exactly 20.
    EXPECT_EQ(scalar("SELECT VL_SERVICO FROM TBN_SERVICOS WHERE TX_DESCRICAO = 'RECONEXÃO'").toDouble(), 20.0);

    // The configuration row has key 1 and its data set is opened at start-up, while the jobs data
    // set stays closed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBN_CONFIGURACAO WHERE ID_CONFIGURACAO = 1").toInt(), 1);
    EXPECT_TRUE(m.tembrin->tblConfiguracao.isActive()) << "the cashier reads the row open since start-up";
    EXPECT_FALSE(m.tembrin->tblServicos.isActive());

    // a second start adds nothing, and fixes contracts without an adhesion date
    exec("INSERT INTO TBN_CONTRATOS (ID_CONTRATO, DT_CONTRATO) VALUES (1, '2023-02-01')");
    exec("INSERT INTO TBN_CONTRATOS (ID_CONTRATO, DT_CONTRATO, DT_ADESAO) VALUES (2, '2023-02-01', '2023-03-01')");
    // Start-up runs again over the seeded database, and every seeded table keeps its count.
    iniciar();
    for (const char *tabela : {"TBN_TIPOSATENDIMENTO", "TBN_AREAS", "TBN_SERVICOS", "TBN_CONFIGURACAO"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabela))).toInt(),
                  QString::fromLatin1(tabela) == "TBN_TIPOSATENDIMENTO" ? 11
                  : QString::fromLatin1(tabela) == "TBN_AREAS"        ? 4
                  : QString::fromLatin1(tabela) == "TBN_SERVICOS"     ? 25
                                                                      : 1)
            << tabela;
    EXPECT_EQ(scalar("SELECT DT_ADESAO FROM TBN_CONTRATOS WHERE ID_CONTRATO = 1").toDate(), QDate(2023, 2, 1));
    EXPECT_EQ(scalar("SELECT DT_ADESAO FROM TBN_CONTRATOS WHERE ID_CONTRATO = 2").toDate(), QDate(2023, 3, 1));
}

TEST_F(TembrinTest, BaseCodeAndCityComeFromTheIniFile)
{
    // Before DataModuleCreate is pointed at a folder, the base code is "XQV" and the city empty.
    EXPECT_EQ(m.tembrin->CodigoBase(), QStringLiteral("XQV"));
    EXPECT_EQ(m.tembrin->Cidade(), QString());
    QTemporaryDir pasta;
    QFile ini(pasta.filePath("sistema.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // A [sistema] section with Windows line ends. The accented city is read back in capitals with
    // its accents removed.
    ini.write("[sistema]\r\nBase=ABC\r\nCidade=São João del-Rei\r\n");
    ini.close();
    // Given the folder's path, DataModuleCreate reads sistema.ini from it and replaces both
    // values.
    m.tembrin->DataModuleCreate(pasta.path());
    EXPECT_EQ(m.tembrin->CodigoBase(), QStringLiteral("ABC"));
    EXPECT_EQ(m.tembrin->Cidade(), QStringLiteral("SAO JOAO DEL-REI"));
}

// ---- protocol numbers ----------------------------------------------------------------------------

TEST_F(TembrinTest, ProtocolsFollowTheServersDayPerRegistrationKind)
{
    // Clients 1 and 2 share registration kind C, and client 3 is P; protocols count per kind.
    cliente(1, "Ana", "C");
    cliente(2, "Bruno", "C");
    cliente(3, "Carla", "P");
    irParaCliente(1);
    // the computer's clock says another day: the server's date makes prefix and count
    Relogio::DefinirParaTestes([] { return QDateTime(QDate(2024, 5, 9), QTime(23, 50)); });
    EXPECT_EQ(atender(), QStringLiteral("202405100001"));
    DataSet &at = m.tembrin->tblAtendimentos;
    // The start time is the server's, seconds included. User 9, status A and TP_FOCUS N are what a
    // new attendance takes.
    EXPECT_EQ(at["DT_INICIO"].asDateTime(), Servidor);
    EXPECT_EQ(at["ID_USUARIO_ABERTURA"].asInteger(), 9);
    EXPECT_EQ(at["TP_SITUACAO"].asString(), QStringLiteral("A"));
    EXPECT_EQ(at["TP_FOCUS"].asString(), QStringLiteral("N"));
    EXPECT_EQ(atender(), QStringLiteral("202405100002"));
    irParaCliente(2);
    // Client 2 is also kind C, so its protocols continue the same count: 0003 and 0004.
    EXPECT_EQ(atender(), QStringLiteral("202405100003"));
    EXPECT_EQ(atender(), QStringLiteral("202405100004"));
    // another kind counts on its own; another day starts again
    irParaCliente(3);
    EXPECT_EQ(atender(), QStringLiteral("202405100001"));
    // Moving the server past midnight restarts the count at 0001 under the new date.
    servidor = QDateTime(QDate(2024, 5, 11), QTime(0, 0, 1));
    irParaCliente(1);
    EXPECT_EQ(atender(), QStringLiteral("202405110001"));
}

class TembrinComAtendimentos : public TembrinTest {
protected:
    void AntesDoModulo() override
    {
        // The rows below go in directly, with no protocol drawn, before the module starts.
        cliente(1, "Ana", "C");
        cliente(2, "Bruno", "C");
        // three attendances of the day kept before any number was drawn, and one of the eve
        for (int i = 1; i <= 3; ++i)
            exec("INSERT INTO TBN_ATENDIMENTOS (ID_ATENDIMENTO, ID_CLIENTE, DT_INICIO) VALUES (?, 1, ?)",
                 {100 + i, QDateTime(QDate(2024, 5, 10), QTime(8, i))});
        // The eve's attendance, one second before midnight, lies outside the server's day.
        exec("INSERT INTO TBN_ATENDIMENTOS (ID_ATENDIMENTO, ID_CLIENTE, DT_INICIO) VALUES (99, 1, '2024-05-09 23:59:59')");
    }
};

TEST_F(TembrinComAtendimentos, TheFirstNumberOfTheDayFollowsTheAttendancesKept)
{
    irParaCliente(2);
    // With no number drawn yet that day, the count starts after the three kept attendances of 10
    // May: 3 + 1 gives 0004. The next draw, with no row posted, gives 0005.
    EXPECT_EQ(atender(), QStringLiteral("202405100004"));
    EXPECT_EQ(m.tembrin->GerarProtocoloAtendimento(), QStringLiteral("202405100005"));
}

TEST_F(TembrinTest, TwoComputersDrawingAtOnceNeverShareAProtocol)
{
    cliente(1, "Ana", "C");
    // A second connection to the same database, with its own modules, user 4 and the same server
    // time, stands for another computer.
    auto outra = db.openAnother();
    ASSERT_TRUE(outra);
    QObject dono2;
    ModulosEdicao m2 = CriarModulosEdicao(*outra, [] { return 4; }, &dono2);
    m2.tembrin->DefinirRelogioServidor([] { return Servidor; });
    // neither posts its attendance: a count of the rows kept would give both the same
    std::set<QString> numeros;
    // Thirty interleaved draws on each side. A set keeps only distinct numbers, so 60 entries mean
    // none was given twice, and the range 0001 to 0060 means none was skipped.
    for (int i = 0; i < 30; ++i) {
        numeros.insert(m.tembrin->GerarProtocoloAtendimento(1));
        numeros.insert(m2.tembrin->GerarProtocoloAtendimento(1));
    }
    EXPECT_EQ(numeros.size(), 60u);
    EXPECT_EQ(*numeros.begin(), QStringLiteral("202405100001"));
    EXPECT_EQ(*numeros.rbegin(), QStringLiteral("202405100060"));
    // TearDown checks only the first connection's handler, so the second one is checked here.
    EXPECT_TRUE(outra->defaultHandler().errors.empty());
}

// ---- attendances ----------------------------------------------------------------------------------

TEST_F(TembrinTest, AttendanceClosingRules)
{
    cliente(1, "Ana", "C");
    irParaCliente(1);
    DataSet &at = m.tembrin->tblAtendimentos;

    // a deactivation is closed at once, to the minute of the server's clock,
    // whatever row the types list stands on
    ASSERT_TRUE(m.tembrin->tblTiposAtendimento.open());
    ASSERT_TRUE(m.tembrin->tblTiposAtendimento.locate("ID_TIPOATENDIMENTO", 5));
    atender(2);
    // Type 2 is closed on its first post. DT_TERMINO is the server time cut to the minute
    // (14:37:42 becomes 14:37) and the status is E, while DT_ATENDIMENTO keeps the full server
    // time.
    EXPECT_EQ(at["DT_TERMINO"].asDateTime(), QDateTime(QDate(2024, 5, 10), QTime(14, 37)));
    EXPECT_EQ(at["TP_SITUACAO"].asString(), QStringLiteral("E"));
    EXPECT_EQ(at["DT_ATENDIMENTO"].asDateTime(), Servidor);
    // while the types list stands on the deactivation, another type stays open
    ASSERT_TRUE(m.tembrin->tblTiposAtendimento.locate("ID_TIPOATENDIMENTO", 2));
    // With the list now on type 2, a type 5 attendance stays open with no end date.
    atender(5);
    EXPECT_EQ(at["TP_SITUACAO"].asString(), QStringLiteral("A"));
    EXPECT_TRUE(at["DT_TERMINO"].isNull());

    // an end date closes it; a scheduled visit later than the start is the attendance date
    ASSERT_TRUE(at.edit());
    // The visit on 12 May at 10:00 is later than the start on 10 May at 14:37:42, so it becomes
    // DT_ATENDIMENTO. The end date makes the status E.
    at["DT_AGENDAMENTO"].setAsDateTime(QDateTime(QDate(2024, 5, 12), QTime(10, 0)));
    at["DT_TERMINO"].setAsDateTime(QDateTime(QDate(2024, 5, 12), QTime(11, 0)));
    ASSERT_TRUE(at.post());
    EXPECT_EQ(at["TP_SITUACAO"].asString(), QStringLiteral("E"));
    EXPECT_EQ(at["DT_ATENDIMENTO"].asDateTime(), QDateTime(QDate(2024, 5, 12), QTime(10, 0)));
    // clearing the end date reopens it and clears the closing user
    ASSERT_TRUE(at.edit());
    at["DT_TERMINO"].clear();
    ASSERT_TRUE(at.post());
    // COALESCE shows a null closing user as 0, so "A0" means reopened with no closing user.
    EXPECT_EQ(scalar("SELECT TP_SITUACAO || COALESCE(ID_USUARIO_ENCERRAMENTO, 0) FROM TBN_ATENDIMENTOS WHERE ID_ATENDIMENTO = ?",
                     {at["ID_ATENDIMENTO"].value()})
                  .toString(),
              QStringLiteral("A0"));
}

// ---- work orders ----------------------------------------------------------------------------------

TEST_F(TembrinTest, ClosingAWorkOrderClosesItsOpenAttendance)
{
    cliente(1, "Ana", "C");
    irParaCliente(1);
    // A type 5 attendance, which stays open, for the order to close.
    atender(5);
    const QVariant atendimento = m.tembrin->tblAtendimentos["ID_ATENDIMENTO"].value();

    DataSet &os = m.tembrin->tblOrdens;
    ASSERT_TRUE(os.open());
    ASSERT_TRUE(os.append());
    EXPECT_EQ(os["TP_SITUACAO"].asString(), QStringLiteral("A"));
    // The emission date comes from the local clock, not the server's, and TX_SITUACAO is the text
    // of status A.
    EXPECT_EQ(os["DT_EMISSAO"].asDateTime(), AgoraTembrin);
    EXPECT_EQ(os["TX_SITUACAO"].asString(), QStringLiteral("Aguardando"));
    os["ID_ATENDIMENTO"].setValue(atendimento);
    ASSERT_TRUE(os.post());
    // The first post draws order code 00001 and copies the client from the attendance.
    EXPECT_EQ(os["CD_ORDEM"].asString(), QStringLiteral("00001"));
    EXPECT_EQ(os["ID_CLIENTE"].asInteger(), 1);

    ASSERT_TRUE(os.edit());
    os["DT_ENCERRAMENTO"].setAsDateTime(QDateTime(QDate(2024, 5, 11), QTime(16, 0)));
    // Setting the closing date changes the status to E at once, before the post.
    EXPECT_EQ(os["TP_SITUACAO"].asString(), QStringLiteral("E"));
    os["TL_SOLUCAO"].setAsString("Cabo trocado");
    ASSERT_TRUE(os.post());
    EXPECT_EQ(os["TX_SITUACAO"].asString(), QStringLiteral("Encerrada"));
    // After the post, the attendance holds the order's closing date as its end, the solution text,
    // and user 9 as closing user. The casts turn the timestamp and long text into comparable
    // strings.
    EXPECT_EQ(scalar("SELECT TP_SITUACAO || '|' || CAST(DT_TERMINO AS VARCHAR(30)) || '|' || CAST(TL_SOLUCAO AS VARCHAR(40)) "
                     "|| '|' || ID_USUARIO_ENCERRAMENTO FROM TBN_ATENDIMENTOS WHERE ID_ATENDIMENTO = ?",
                     {atendimento})
                  .toString(),
              QStringLiteral("E|2024-05-11 16:00:00.0000|Cabo trocado|9"));

    // a typed code stays; clearing the closing date reopens the order
    ASSERT_TRUE(os.append());
    // A code typed before the first post is kept instead of a drawn one.
    os["CD_ORDEM"].setAsString("777");
    ASSERT_TRUE(os.post());
    EXPECT_EQ(os["CD_ORDEM"].asString(), QStringLiteral("777"));
    ASSERT_TRUE(os.edit());
    // Setting a closing date and clearing it again puts the status back to A before any post.
    os["DT_ENCERRAMENTO"].setAsDateTime(AgoraTembrin);
    os["DT_ENCERRAMENTO"].clear();
    EXPECT_EQ(os["TP_SITUACAO"].asString(), QStringLiteral("A"));
    os.cancel();
}

// Closing the order and its attendance is one unit: a refusal of either write
// leaves the order as it was in the database and the attendance open.
TEST_F(TembrinTest, ARefusedClosingLeavesTheAttendanceOpen)
{
    const struct {
        const char *caso, *tabela;
    } casos[] = {{"order refused", "TBN_ORDENS"}, {"attendance refused", "TBN_ATENDIMENTOS"}};
    cliente(1, "Ana", "C");
    irParaCliente(1);
    // The exception the per-case trigger raises; its message is the error the refused post must
    // report.
    exec("CREATE EXCEPTION E_RECUSA 'recusado'");
    // Each case opens a new attendance and order, then refuses the change to status E: on the
    // order table in the first case and on the attendance table in the second.
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        atender(5);
        const QVariant atendimento = m.tembrin->tblAtendimentos["ID_ATENDIMENTO"].value();
        DataSet &os = m.tembrin->tblOrdens;
        if (!os.isActive()) {
            ASSERT_TRUE(os.open());
        }
        ASSERT_TRUE(os.append());
        os["ID_ATENDIMENTO"].setValue(atendimento);
        ASSERT_TRUE(os.post());
        const QVariant ordem = os["ID_ORDEM"].value();
        // The DDL goes through execDirect, and the trigger fires only when the updated row's new
        // status is E.
        ASSERT_TRUE(c->execDirect(QStringLiteral("CREATE TRIGGER TR_RECUSA FOR %1 BEFORE UPDATE AS BEGIN "
                                                 "IF (NEW.TP_SITUACAO = 'E') THEN EXCEPTION E_RECUSA; END")
                                      .arg(QLatin1String(k.tabela))));
        ASSERT_TRUE(os.edit());
        os["DT_ENCERRAMENTO"].setAsDateTime(QDateTime(QDate(2024, 5, 11), QTime(16, 0)));
        os["TL_SOLUCAO"].setAsString("Cabo trocado");
        // The refused post's errors go to this recording handler, where they are checked, instead
        // of to the default handler that TearDown checks.
        RecordingErrorHandler erros;
        c->setErrorHandler(&erros);
        EXPECT_FALSE(os.post());
        c->setErrorHandler(nullptr);
        EXPECT_FALSE(erros.errors.empty());
        // No transaction is left open after the failure, and the order data set is still in edit.
        EXPECT_FALSE(c->inTransaction());
        EXPECT_TRUE(os.isEditing());
        os.cancel();
        // Both rows read back as before: the attendance open with no solution, and the order with
        // no closing date. The attendance data set, located again, also shows A.
        EXPECT_EQ(scalar("SELECT TP_SITUACAO || COALESCE(CAST(TL_SOLUCAO AS VARCHAR(40)), '') FROM TBN_ATENDIMENTOS "
                         "WHERE ID_ATENDIMENTO = ?", {atendimento}).toString(), QStringLiteral("A"));
        EXPECT_TRUE(scalar("SELECT DT_ENCERRAMENTO FROM TBN_ORDENS WHERE ID_ORDEM = ?", {ordem}).isNull());
        ASSERT_TRUE(m.tembrin->tblAtendimentos.locate("ID_ATENDIMENTO", atendimento));
        EXPECT_EQ(m.tembrin->tblAtendimentos["TP_SITUACAO"].asString(), QStringLiteral("A"));
        // Dropped so the next case can create its trigger under the same name.
        ASSERT_TRUE(c->execDirect("DROP TRIGGER TR_RECUSA"));
    }
}

TEST_F(TembrinTest, ACancelledWorkOrderStaysCancelledWhenItsClosingDateChanges)
{
    cliente(1, "Ana", "C");
    irParaCliente(1);
    atender(5);
    DataSet &os = m.tembrin->tblOrdens;
    ASSERT_TRUE(os.open());
    ASSERT_TRUE(os.append());
    // A status X typed on the new order is not touched by setting or clearing the closing date.
    os["TP_SITUACAO"].setAsString("X");
    os["ID_ATENDIMENTO"].setValue(m.tembrin->tblAtendimentos["ID_ATENDIMENTO"].value());
    for (const QVariant &data : {QVariant(AgoraTembrin), QVariant()}) {
        os["DT_ENCERRAMENTO"].setValue(data);
        EXPECT_EQ(os["TP_SITUACAO"].asString(), QStringLiteral("X"));
    }
    // With the date set and the order posted, the text is that of X, and the open attendance is
    // not closed.
    os["DT_ENCERRAMENTO"].setValue(AgoraTembrin);
    ASSERT_TRUE(os.post());
    EXPECT_EQ(os["TX_SITUACAO"].asString(), QStringLiteral("Cancelada"));
    // nor does it close the attendance
    EXPECT_EQ(m.tembrin->tblAtendimentos["TP_SITUACAO"].asString(), QStringLiteral("A"));
}

// ---- plans, notes, configuration ---------------------------------------------------------------

TEST_F(TembrinTest, PlansNotesAndTheBillSplit)
{
    DataSet &pl = m.tembrin->tblPlanos;
    ASSERT_TRUE(pl.open());
    ASSERT_TRUE(pl.append());
    // A new plan takes installation C and status A.
    EXPECT_EQ(pl["TP_INSTALACAO"].asString(), QStringLiteral("C"));
    EXPECT_EQ(pl["TP_SITUACAO"].asString(), QStringLiteral("A"));
    pl["TX_DESCRICAO"].setAsString("Básico");
    pl["VL_PLANO"].setAsFloat(1234.5);
    ASSERT_TRUE(pl.post());
    EXPECT_EQ(pl["CD_PLANO"].asString(), QStringLiteral("00001"));
    // The full description joins code, name and value, the value after "R$" with a decimal comma
    // and two places: 1234.5 gives "R$ 1234,50".
    EXPECT_EQ(pl["TX_DESCRICAO_COMPLETA"].asString(), QStringLiteral("00001 - Básico - R$ 1234,50"));
    ASSERT_TRUE(pl.append());
    // A typed plan code is kept instead of a drawn one.
    pl["CD_PLANO"].setAsString("TOP");
    ASSERT_TRUE(pl.post());
    EXPECT_EQ(pl["CD_PLANO"].asString(), QStringLiteral("TOP"));

    cliente(1, "Ana", "C");
    irParaCliente(1);
    DataSet &ob = m.tembrin->tblObservacoes;
    ASSERT_TRUE(ob.open());
    ASSERT_TRUE(ob.append());
    // With 61 characters, the first line shows the first 60 followed by "...".
    ob["TX_OBSERVACAO"].setAsString(QString(60, u'a') + u'b');
    ASSERT_TRUE(ob.post());
    EXPECT_EQ(ob["TX_LINHA_1"].asString(), QString(60, u'a') + QStringLiteral("..."));
    EXPECT_EQ(ob["ID_CLIENTE"].asInteger(), 1);
    // The note's key comes from the counter named TBN_OBSERVACAO, which is left holding that key.
    EXPECT_EQ(scalar("SELECT ID_CODIGO FROM SIS_CODIGOS WHERE TX_TABELA = 'TBN_OBSERVACAO'").toInt(),
              ob["ID_OBSERVACAO"].asInteger());

    DataSet &cf = m.tembrin->tblConfiguracao;
    ASSERT_TRUE(cf.edit());
    // Setting one share recalculates the other: NET 30 gives TV 70. Setting TV then changes NET,
    // while TV keeps the 45.8 typed.
    cf["PR_RATEIO_NET"].setAsFloat(30);
    EXPECT_EQ(cf["PR_RATEIO_TV"].asFloat(), 70.0);
    cf["PR_RATEIO_TV"].setAsFloat(45.8);
    EXPECT_EQ(cf["PR_RATEIO_NET"].asFloat(), 55.0);
    EXPECT_EQ(cf["PR_RATEIO_TV"].asFloat(), 45.8);
    ASSERT_TRUE(cf.post());
}

// ---- telecom invoices ------------------------------------------------------------------------------

class TembrinNotas : public TembrinTest {
protected:
    void AntesDoModulo() override
    {
        // The company's CNPJ is the last field of each invoice's key text. Client 1 is a natural
        // person with a CPF, and client 2 a company with a CNPJ.
        exec("INSERT INTO SIS_EMPRESA (ID_EMPRESA, TX_NOME, TX_CNPJ) VALUES (1, 'Tevê Cabo', '11.222.333/0001-81')");
        cliente(1, "Ana", "C", "F", "123.456.789-09");
        cliente(2, "Loja", "C", "J", nullptr, "11.444.777/0001-61");
    }
    // Posts a new invoice for the current client with the given emission date and CFOP, opening
    // the data set on first use.
    void nota(const QDate &emissao, const char *cfop = "5307")
    {
        DataSet &nf = m.tembrin->tblNotas;
        if (!nf.isActive()) {
            ASSERT_TRUE(nf.open());
        }
        ASSERT_TRUE(nf.append());
        nf["DT_EMISSAO"].setAsDate(emissao);
        nf["CD_CFOP"].setAsString(QString::fromLatin1(cfop));
        ASSERT_TRUE(nf.post());
    }
    // Posts an item, with its value, base and ICMS rate, under the invoice the invoices data set
    // stands on.
    void item(double servico, double base, double pr)
    {
        DataSet &it = m.tembrin->tblNotasItens;
        if (!it.isActive()) {
            ASSERT_TRUE(it.open());
        }
        ASSERT_TRUE(it.append());
        it["TX_SERVICO"].setAsString("Assinatura");
        it["VL_SERVICO"].setAsFloat(servico);
        it["VL_BASECALCULO"].setAsFloat(base);
        it["PR_ICMS"].setAsFloat(pr);
        ASSERT_TRUE(it.post());
    }
};

TEST_F(TembrinNotas, TheWorkedInvoiceGivesItsCode)
{
    irParaCliente(1);
    // May 2024's numbering row, named TBN_NOTAS_ followed by yyMM, stands at 00122, so this
    // invoice gets 00123.
    exec("INSERT INTO SIS_NUMERACAO (TX_TABELA, TP_AUTOMATICO, CD_NUMERACAO) VALUES ('TBN_NOTAS_2405', 'S', '00122')");
    nota(QDate(2024, 5, 10));
    item(1000, 1000, 25);
    item(234.56, 234.56, 25);
    DataSet &nf = m.tembrin->tblNotas;
    // Refreshed to read the totals as they stand after both items were posted.
    ASSERT_TRUE(nf.refresh());
    EXPECT_EQ(nf["CD_NOTA"].asString(), QStringLiteral("00123"));
    // The totals are the items' sums, 1000 + 234.56 = 1234.56, and the ICMS is 25% of that,
    // 308.64, with 25 as the invoice's rate.
    EXPECT_EQ(nf["VL_TOTAL"].asCurrency(), Currency::fromDouble(1234.56));
    EXPECT_EQ(nf["VL_BASECALCULO"].asCurrency(), Currency::fromDouble(1234.56));
    EXPECT_EQ(nf["VL_ICMS"].asCurrency(), Currency::fromDouble(308.64));
    EXPECT_EQ(nf["PR_ICMS"].asFloat(), 25.0);
    EXPECT_EQ(nf["TX_CFOP"].asString(), QStringLiteral("Prestação de serviço de comunicação a não contribuinte"));
    // The key of this invoice's figures: 32 upper-case characters.
    EXPECT_EQ(nf["CD_CHAVE"].asString(), QStringLiteral("3EF6380DDDC5FF620E0AEBE1C52BB673"));
    // each item's ICMS from its own base and rate
    ASSERT_TRUE(m.tembrin->tblNotasItens.last());
    // The last item's ICMS: 25% of 234.56 gives 58.64.
    EXPECT_EQ(m.tembrin->tblNotasItens["VL_ICMS"].asCurrency(), Currency::fromDouble(58.64));
}

TEST(ChaveNotaTembrin, TheTextIsBuiltFieldByField)
{
    // The fields in order: client kind, CPF, CNPJ, invoice number, total, base, ICMS, emission
    // date and company CNPJ.
    DadosChaveNota d{"F", "123.456.789-09", "", "123", Currency::fromDouble(1234.56), Currency::fromDouble(1234.56),
                     Currency::fromDouble(308.64), QDate(2024, 5, 10), "11.222.333/0001-81"};
    // The text is fixed-width digits: the client's document without punctuation, padded to 14 (the
    // CPF's 11 digits plus three leading zeros); the number padded to 9; each amount in cents
    // padded to 12 (1234.56 gives 000000123456); the date as yyyyMMdd; and the company's CNPJ
    // digits.
    EXPECT_EQ(TextoChaveNota(d),
              QStringLiteral("00012345678909" "000000123" "000000123456" "000000123456" "000000030864" "20240510" "11222333000181"));
    // a company's 14 digits; a longer number keeps its last nine; no kind, no document
    d.tipoCliente = "J";
    d.cnpj = "11.444.777/0001-61";
    d.numero = "12345678901";
    EXPECT_TRUE(TextoChaveNota(d).startsWith(QStringLiteral("11444777000161345678901")));
    d.tipoCliente = "";
    EXPECT_TRUE(TextoChaveNota(d).startsWith(QStringLiteral("00000000000000")));
    // ChaveNota of that text is 32 characters, all in upper case.
    EXPECT_EQ(ChaveNota(d).size(), 32);
    EXPECT_EQ(ChaveNota(d), ChaveNota(d).toUpper());
}

TEST_F(TembrinNotas, ItemsStayOnTheirOwnInvoiceAndNumbersRunPerMonth)
{
    irParaCliente(2);
    DataSet &nf = m.tembrin->tblNotas;
    // Client 2 is a company. The first invoice uses CFOP 5303, the second the default 5307, and
    // the third a code with no description.
    nota(QDate(2024, 5, 10), "5303");
    const QVariant primeira = nf["ID_NOTA"].value();
    nota(QDate(2024, 5, 20));
    nota(QDate(2024, 6, 1), "1234");
    // Numbers run per emission month: two in May, then June starts again at 00001.
    EXPECT_EQ(scalar("SELECT LIST(CD_NOTA, ',') FROM (SELECT CD_NOTA FROM TBN_NOTAS ORDER BY ID_NOTA)").toString(),
              QStringLiteral("00001,00002,00001"));
    // The June invoice's CFOP has no text, and UltimaNota is the key of the invoice posted last.
    EXPECT_EQ(nf["TX_CFOP"].asString(), QString());
    EXPECT_EQ(m.tembrin->UltimaNota(), nf["ID_NOTA"].asInteger());

    // back on the first invoice: the item is the first invoice's, not the one posted last
    ASSERT_TRUE(nf.locate("ID_NOTA", primeira));
    EXPECT_EQ(nf["TX_CFOP"].asString(), QStringLiteral("Prestação de serviço de comunicação a estabelecimento comercial"));
    item(50, 40, 10);
    // The item posted after locating the first invoice, the only item in the table, belongs to it.
    EXPECT_EQ(scalar("SELECT ID_NOTA FROM TBN_NOTAS_ITENS").toInt(), primeira.toInt());

    // an invoice without items has zero totals and still a code
    ASSERT_TRUE(nf.first());
    // The row now first in the data set has no items, so its totals are zero, yet its key is still
    // 32 characters.
    EXPECT_EQ(nf["VL_TOTAL"].asCurrency(), Currency());
    EXPECT_EQ(nf["CD_CHAVE"].asString().size(), 32);

    // a new invoice not yet posted is posted before its first item
    ASSERT_TRUE(nf.append());
    // The new invoice is left unposted; posting the item writes it first, so the item has an
    // ID_NOTA to point to.
    nf["DT_EMISSAO"].setAsDate(QDate(2024, 6, 2));
    item(10, 10, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBN_NOTAS_ITENS WHERE ID_NOTA = ?", {nf["ID_NOTA"].value()}).toInt(), 1);
    // Posted only if the item's post left the invoice in edit.
    if (nf.isEditing()) {
        ASSERT_TRUE(nf.post());
    }

    // deleting an invoice deletes its items first
    ASSERT_TRUE(nf.locate("ID_NOTA", primeira));
    ASSERT_TRUE(nf.deleteRecord());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBN_NOTAS_ITENS WHERE ID_NOTA = ?", {primeira}).toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBN_NOTAS WHERE ID_NOTA = ?", {primeira}).toInt(), 0);
}

TEST_F(TembrinNotas, InvoicesOfTwoClientsWithEqualFiguresHaveDifferentCodes)
{
    irParaCliente(1);
    // Same date and no items, so the two invoices differ only in client and number.
    nota(QDate(2024, 5, 10));
    const QString a = m.tembrin->tblNotas["CD_CHAVE"].asString();
    irParaCliente(2);
    nota(QDate(2024, 5, 10));
    EXPECT_EQ(m.tembrin->tblNotas["CD_NOTA"].asString(), QStringLiteral("00002"));
    // Giving both the same number leaves the client's document as the only difference, and the
    // keys still differ.
    exec("UPDATE TBN_NOTAS SET CD_NOTA = '00001'");
    ASSERT_TRUE(m.tembrin->tblNotas.refresh());
    EXPECT_NE(m.tembrin->tblNotas["CD_CHAVE"].asString(), a);
}
