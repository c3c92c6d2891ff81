/*
 * Tests how the system data module starts on a fresh test database. It covers choosing the
 * database from sistema.ini and a BD= argument, the stops and the one message box each stop shows,
 * and seeding the system tables exactly once. It also covers the version check, setting the clock
 * from the server, the rights datasets with their key and stamp handling, and one per-user
 * setting. Each module comes from the fixture, which counts stops in paradas and records every
 * box, so a refused start shows as one stop plus one recorded box.
 */
#include "SistemaTeste.h"
#include "Senhas.h"
#include <QLocale>
#include <sys/fsuid.h>
#include <unistd.h>

namespace {
// The box text uses \r\r between paragraphs and is compared character for character, so any change
// to the wording must be made here too.
const QString MensagemIni = QStringLiteral(
    "Não foi encontrado o arquivo de configuração SISTEMA.INI.\r\r"
    "Por favor verifique o diretório do executável ou as propriedades do atalho.");
// This text is shown when the ini's update section says an update is running.
const QString MensagemAtualizacao = QStringLiteral(
    "O Tovarine está sendo atualizado no momento.\r\rPor favor, aguarde alguns instantes para tentar novamente.");
}

using Inicio = SistemaTeste;

TEST_F(Inicio, FirstStartSeedsTheSystemTablesAndASecondAddsNothing)
{
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    EXPECT_EQ(paradas, 0);
    // The recorded texts are joined into the failure message, so a stray box shows what it said.
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();

    // Dir is taken verbatim as the database path, while the folder given to Iniciar gains a
    // trailing slash.
    EXPECT_EQ(s->CaminhoBanco, db.path());
    EXPECT_EQ(s->PastaSistema, pasta.path() + QStringLiteral("/"));
    // With no [Temp] section the scratch database is temp.gdb in the database's own folder.
    EXPECT_EQ(s->CaminhoTemp, db.folder() + QStringLiteral("/temp.gdb"));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    // Start-up leaves no user logged on; only the group is filled in by the fixture's iniciar.
    EXPECT_EQ(s->IdUsuario, 0);
    EXPECT_TRUE(s->NotasVersao.isEmpty());
    // Start-up opens only the rights and users datasets; the company, version, internet and backup
    // datasets stay closed.
    for (DataSet *aberto : {&s->tblAcessos, &s->tblGrupos, &s->tblUsuarios, &s->tblGruposAcessos})
        EXPECT_TRUE(aberto->isActive()) << aberto->name().toStdString();
    for (DataSet *fechado : {&s->tblEmpresa, &s->tblVersao, &s->tblInternet, &s->tblBackup})
        EXPECT_FALSE(fechado->isActive()) << fechado->name().toStdString();

    // The same checks run after both starts, so every count of one also proves that the second
    // start inserted no duplicates.
    auto conferir = [&] {
        EXPECT_EQ(contar("SIS_GRUPOS"), 1);
        EXPECT_EQ(valor("SELECT TX_DESCRICAO || '|' || ID_USUARIO FROM SIS_GRUPOS WHERE ID_GRUPO = 1").toString(),
                  "ADMINISTRADOR DO SISTEMA|0");
        EXPECT_EQ(contar("SIS_USUARIOS"), 1);
        // The seeded master user is in group 1 and is marked with 'S' to change its logon.
        EXPECT_EQ(valor("SELECT TX_NOME || '|' || TX_USUARIO || '|' || TX_DESCRICAO || '|' || ID_GRUPO || '|' || TP_ALTERAR_LOGON "
                        "FROM SIS_USUARIOS WHERE ID_USUARIO = 1").toString(),
                  "VURIDI|VURIDI|ADMINISTRADOR DO SISTEMA|1|S");
        const QString senha = valor("SELECT TX_SENHA FROM SIS_USUARIOS").toString();
        EXPECT_TRUE(senha.startsWith("pbkdf2-sha256$")) << senha.toStdString();
        // The seeded password is checked in lower case, and the second password column also holds
        // a hash of the same initial word.
        EXPECT_TRUE(ConfereSenha("vuridi", senha));
        EXPECT_TRUE(ConfereSenha("VURIDI", valor("SELECT TX_SENHA2 FROM SIS_USUARIOS").toString()));
        EXPECT_EQ(contar("SIS_EMPRESA"), 1);
        EXPECT_EQ(valor("SELECT TX_NOME || '|' || ID_USUARIO FROM SIS_EMPRESA WHERE ID_EMPRESA = 1").toString(),
                  "NOME DA EMPRESA|0");
        EXPECT_EQ(contar("SIS_VERSAO"), 1);
        // The version row is seeded with all three columns null; a null database version is one
        // the version check lets through.
        EXPECT_EQ(contar("SIS_VERSAO WHERE CD_VERSAO IS NULL AND CD_ANTERIOR IS NULL AND CD_ATUALIZAR IS NULL"), 1);
        EXPECT_EQ(contar("SIS_INTERNET WHERE ID_INTERNET = 1 AND ID_USUARIO = 0"), 1);
        EXPECT_EQ(contar("SIS_INTERNET"), 1);
        EXPECT_EQ(contar("SIS_BACKUP WHERE ID_BACKUP = 1 AND ID_USUARIO = 0"), 1);
        EXPECT_EQ(contar("SIS_BACKUP"), 1);
        // The only two counters are for groups and users, each at 1, matching the keys of the
        // seeded rows.
        EXPECT_EQ(contar("SIS_CODIGOS"), 2);
        EXPECT_EQ(valor("SELECT ID_CODIGO FROM SIS_CODIGOS WHERE TX_TABELA = 'SIS_GRUPOS'").toInt(), 1);
        EXPECT_EQ(valor("SELECT ID_CODIGO FROM SIS_CODIGOS WHERE TX_TABELA = 'SIS_USUARIOS'").toInt(), 1);
        // Every seeded row carries an update stamp.
        for (const char *t : {"SIS_GRUPOS", "SIS_USUARIOS", "SIS_EMPRESA", "SIS_INTERNET", "SIS_BACKUP"})
            EXPECT_EQ(contar(QString::fromLatin1(t) + " WHERE DT_ATUALIZACAO IS NULL"), 0) << t;
    };
    conferir();
    const QString senhaAntes = valor("SELECT TX_SENHA FROM SIS_USUARIOS").toString();

    // The first module is destroyed before the second start, so the two never share a connection.
    s.reset();
    auto segundo = novoSistema();
    ASSERT_TRUE(iniciar(*segundo));
    conferir();
    // Salts are new on every hash, so an unchanged string proves the second start did not hash the
    // password again.
    EXPECT_EQ(valor("SELECT TX_SENHA FROM SIS_USUARIOS").toString(), senhaAntes);
    // The users dataset carries the group's description as TX_GRUPO.
    EXPECT_EQ(segundo->tblUsuarios.fieldByName("TX_GRUPO").asString(), "ADMINISTRADOR DO SISTEMA");
}

TEST_F(Inicio, InitialPasswordComesFromSistemaIni)
{
    // SenhaInicial replaces the default initial password. It is matched in upper case, and the
    // default word no longer matches.
    escreverIni("[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\nSenhaInicial=Segredo\r\n");
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    const QString senha = valor("SELECT TX_SENHA FROM SIS_USUARIOS").toString();
    EXPECT_TRUE(ConfereSenha("SEGREDO", senha));
    EXPECT_FALSE(ConfereSenha("VURIDI", senha));
}

TEST_F(Inicio, MasterUserJoinsTheFirstGroupByDescriptionAndMailSettingsCopyTheCompany)
{
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (5, 'ZETA')"));
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (7, 'ALFA')"));
    // Two groups already exist and their counter stands at 7.
    ASSERT_TRUE(c.exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('SIS_GRUPOS', 7)"));
    ASSERT_TRUE(c.exec("INSERT INTO SIS_EMPRESA (ID_EMPRESA, TX_NOME, TX_EMAIL_CONTA, TX_EMAIL_USUARIO, TX_EMAIL_SENHA, "
                       "TX_EMAIL_SMTP, TX_EMAIL_POP) VALUES (1, 'ACME', 'a@acme', 'usu', 'sen', 'smtp.acme', 'pop.acme')"));
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    // With groups present no group is seeded. The master user joins ALFA, first by description
    // even though its key is higher, and the counter is not moved.
    EXPECT_EQ(contar("SIS_GRUPOS"), 2);
    EXPECT_EQ(valor("SELECT ID_GRUPO FROM SIS_USUARIOS").toInt(), 7);
    EXPECT_EQ(valor("SELECT ID_CODIGO FROM SIS_CODIGOS WHERE TX_TABELA = 'SIS_GRUPOS'").toInt(), 7);
    EXPECT_EQ(valor("SELECT TX_NOME FROM SIS_EMPRESA").toString(), "ACME");
    // The existing company row is kept, and the seeded mail settings copy its e-mail columns.
    EXPECT_EQ(valor("SELECT TX_EMAIL_CONTA || '|' || TX_EMAIL_USUARIO || '|' || TX_EMAIL_SENHA || '|' || TX_EMAIL_SMTP "
                    "|| '|' || TX_EMAIL_POP FROM SIS_INTERNET").toString(),
              "a@acme|usu|sen|smtp.acme|pop.acme");
}

TEST_F(Inicio, StopsAndDatabaseChoice)
{
    struct Caso {
        const char *nome;
        const char *ini;      // nullptr: no sistema.ini at all
        QStringList argumentos;
        QString mensagem;     // empty: the start goes through
        // The box kind is checked only when a message is expected.
        DialogKind tipo;
        // This field records whether the database connection is open after the start.
        bool conecta;
    };
    // The update flag stops the start only as upper-case S. BD= picks [Bancos] Dir plus at most
    // three characters, and never falls back to [Dados]. Lower-case bd= is not recognised, and a
    // BD= that is not the first argument is not honoured either.
    const Caso casos[] = {
        {"update in progress", "[Atualização]\r\nSituação=S\r\n[Dados]\r\nDir=%DB%\r\n", {}, MensagemAtualizacao,
         DialogKind::Warning, false},
        {"update flag in lower case", "[Atualização]\r\nSituação=s\r\n[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n",
         {}, {}, DialogKind::Information, true},
        {"no sistema.ini", nullptr, {}, MensagemIni, DialogKind::Error, false},
        {"empty database name", "[Dados]\r\nDir=\r\n", {}, MensagemIni, DialogKind::Error, false},
        {"BD= suffix", "[Bancos]\r\nDirXYZ=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n", {"BD=XYZ"}, {},
         DialogKind::Information, true},
        {"BD= suffix missing even with Dados/Dir", "[Dados]\r\nDir=%DB%\r\n[Bancos]\r\nDirABC=%DB%\r\n", {"BD=XYZ"},
         MensagemIni, DialogKind::Error, false},
        {"BD= without suffix reads Dir", "[Bancos]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n", {"BD="}, {},
         DialogKind::Information, true},
        {"BD= takes three characters", "[Bancos]\r\nDirXYZ=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n", {"BD=XYZW"}, {},
         DialogKind::Information, true},
        {"BD= is case-sensitive", "[Bancos]\r\nDirXYZ=%DB%\r\n", {"bd=XYZ"}, MensagemIni, DialogKind::Error, false},
        {"other arguments are ignored", "[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n", {"-x", "BD=XYZ"}, {},
         DialogKind::Information, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The ini is removed before every case, so the case without one really has none; boxes and
        // stops are reset per case too.
        QFile::remove(QDir(pasta.path()).filePath("sistema.ini"));
        if (caso.ini) escreverIni(QString::fromUtf8(caso.ini));
        respostas.clear();
        paradas = 0;
        auto s = novoSistema();
        const bool iniciou = iniciar(*s, caso.argumentos);
        // Every stop leaves the database closed, so each stop happens before the connection is
        // made.
        EXPECT_EQ(s->IBODatabase().isOpen(), caso.conecta);
        if (caso.mensagem.isEmpty()) {
            EXPECT_TRUE(iniciou);
            EXPECT_EQ(paradas, 0);
            EXPECT_EQ(respostas.count(), 0);
            EXPECT_EQ(s->CaminhoBanco, db.path());
        } else {
            EXPECT_FALSE(iniciou);
            EXPECT_EQ(paradas, 1);
            ASSERT_EQ(respostas.count(), 1);
            EXPECT_EQ(respostas.last().text, caso.mensagem);
            EXPECT_EQ(respostas.last().kind, caso.tipo);
            // Every stop box offers only an OK button.
            EXPECT_EQ(respostas.last().buttons, DialogButtons(DialogButton::Ok));
        }
    }
}

// A sistema.ini that is there but cannot be read (chmod 600 for another
// owner, or a folder by that name) is named as unreadable, not as missing.
TEST_F(Inicio, AnUnreadableSistemaIniIsNamedAsUnreadable)
{
    const QString arquivo = QDir(pasta.path()).filePath("sistema.ini");
    const QString semPermissao =
        "Não foi possível ler o arquivo de configuração " + pasta.path() + "/sistema.ini: sem permissão de leitura.\r\r"
        "O usuário que abre o programa precisa poder ler esse arquivo: peça ao administrador que o torne dono dele "
        "(chown) ou lhe dê permissão de leitura.";
    // the desk's user is another one than the file's owner: as the root of
    // a test machine, only this thread's file-system identity changes
    QFile::setPermissions(pasta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadOther | QFileDevice::ExeOther);
    iniPadrao();
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        // setfsuid changes only this thread's file-system identity and returns the previous one.
        // As root it switches to an id other than the file's owner. The previous identity is
        // restored right after the start, before any other check.
        const uid_t antes = uid_t(setfsuid(geteuid() == 0 ? 65534 : geteuid()));
        const IniFile lido(arquivo);
        auto s = novoSistema();
        EXPECT_FALSE(iniciar(*s));
        setfsuid(antes);
        // A file that cannot be read does not count as existing, but its failure reason lets the
        // start name it as unreadable instead of missing.
        EXPECT_FALSE(lido.fileExisted());
        EXPECT_EQ(int(lido.readFailure()), int(IniFile::ReadFailure::NoPermission));
        EXPECT_FALSE(s->IBODatabase().isOpen());
    }
    EXPECT_EQ(paradas, 1);
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().text, semPermissao);
    EXPECT_EQ(respostas.last().kind, DialogKind::Error);

    QFile::remove(arquivo);
    // A folder named sistema.ini gets its own message, saying it is not a file.
    ASSERT_TRUE(QDir(pasta.path()).mkdir("sistema.ini"));
    respostas.clear();
    paradas = 0;
    auto s = novoSistema();
    EXPECT_FALSE(iniciar(*s));
    EXPECT_EQ(paradas, 1);
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().text,
              "Não foi possível ler o arquivo de configuração " + pasta.path() + "/sistema.ini: não é um arquivo.");
    // The folder is removed so that it does not stay behind under the test's folder.
    QDir(pasta.path()).rmdir("sistema.ini");
}

TEST_F(Inicio, ScratchDatabaseDefaultsBesideTheDatabase)
{
    const struct {
        const char *dir;
        const char *temp;   // [Temp] Dir, nullptr when absent
        const char *esperado;
    } casos[] = {
        {"%DB%", nullptr, nullptr},
        {"%DB%", "/srv/temp.fdb", "/srv/temp.fdb"},
    };
    for (const auto &caso : casos) {
        QString ini = QStringLiteral("[Dados]\r\nDir=%1\r\n[Sistema]\r\nAjustarDataHora=0\r\n").arg(caso.dir);
        if (caso.temp) ini += QStringLiteral("[Temp]\r\nDir=%1\r\n").arg(caso.temp);
        escreverIni(ini);
        auto s = novoSistema();
        ASSERT_TRUE(iniciar(*s));
        // A [Temp] Dir is used exactly as written.
        EXPECT_EQ(s->CaminhoTemp, caso.esperado ? QString::fromLatin1(caso.esperado) : db.folder() + "/temp.gdb");
    }
}

TEST_F(Inicio, VersionCheckComparesTheLeadingCharacters)
{
    const struct {
        QVariant versaoBanco;
        const char *programa;
        bool inicia;
    } casos[] = {
        {"1.0", "1.0.3.7", true},
        {"1.0", "1.1.0.0", false},
        {"2.5", "2.51", true},
        {"2.5", "2.4.9.9", false},
        {"2.80.251.4", "2.80.251.4", true},
        {"2.80.251.4", "2.80.251", false},
        {"", "9.9.9.9", true},
        {QVariant(), "9.9.9.9", true},
        {"1.0", "", true},   // no file version: no check
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.programa);
        // Each case gets its own database so that a version row or seeded rows cannot carry over
        // to the next case.
        TestDatabase banco;
        ASSERT_DB_OK(banco);
        ASSERT_TRUE(banco.connection().exec("INSERT INTO SIS_VERSAO (CD_VERSAO) VALUES (?)", {caso.versaoBanco}));
        escreverIni(QStringLiteral("[Dados]\r\nDir=%1\r\n[Sistema]\r\nAjustarDataHora=0\r\n").arg(banco.path()));
        respostas.clear();
        paradas = 0;
        auto s = novoSistema();
        s->VersaoPrograma = QString::fromLatin1(caso.programa);
        EXPECT_EQ(iniciar(*s), caso.inicia);
        if (caso.inicia) {
            EXPECT_EQ(paradas, 0);
            EXPECT_EQ(respostas.count(), 0);
        } else {
            EXPECT_EQ(paradas, 1);
            ASSERT_EQ(respostas.count(), 1);
            EXPECT_EQ(respostas.last().kind, DialogKind::Error);
            // The message names the database version first and the program version second.
            EXPECT_EQ(respostas.last().text,
                      QStringLiteral("A versão do banco de dados (%1) é diferente da versão do programa (%2). "
                                     "Por favor atualize o seu sistema.")
                          .arg(caso.versaoBanco.toString(), QString::fromLatin1(caso.programa)));
            // stopped before the first rows were written
            EXPECT_EQ(banco.connection().scalar("SELECT COUNT(*) FROM SIS_GRUPOS").toInt(), 0);
        }
    }
}

TEST_F(Inicio, ClockFollowsTheServerOnlyWhenConfigured)
{
    // An ini without AjustarDataHora sets the clock, which makes setting it the default.
    escreverIni("[Dados]\r\nDir=%DB%\r\n");
    auto s = novoSistema();
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-60);
    ASSERT_TRUE(iniciar(*s));
    ASSERT_EQ(relogioAjustado.size(), 1);
    EXPECT_TRUE(s->AjustarDataHora);
    // The time handed to the clock setter has its milliseconds cut to zero.
    EXPECT_EQ(relogioAjustado[0].time().msec(), 0);
    EXPECT_GT(relogioAjustado[0], antes);
    EXPECT_LT(relogioAjustado[0], QDateTime::currentDateTime().addSecs(60));

    relogioAjustado.clear();
    iniPadrao();
    auto outro = novoSistema();
    ASSERT_TRUE(iniciar(*outro));
    EXPECT_FALSE(outro->AjustarDataHora);
    EXPECT_TRUE(relogioAjustado.isEmpty());
}

TEST_F(Inicio, ServerTimeFallsBackToLocalTimeWhenEmptyOrZero)
{
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    // With a working server the result is within a minute of local time.
    const QDateTime servidor = s->DataHoraServidor();
    EXPECT_LT(qAbs(servidor.secsTo(QDateTime::currentDateTime())), 60);

    const QDateTime fixo(QDate(2024, 3, 15), QTime(10, 20, 30));
    Relogio::DefinirParaTestes([fixo] { return fixo; });
    // A null server time and the zero timestamp both fall back to the test clock, and the server
    // query is closed again after every read.
    for (const char *sql : {"SELECT CAST(NULL AS TIMESTAMP) AS DT_SERVIDOR FROM RDB$DATABASE",
                            "SELECT CAST('1899-12-30 00:00:00' AS TIMESTAMP) AS DT_SERVIDOR FROM RDB$DATABASE"}) {
        s->tblServerDateTime.setSql(QString::fromLatin1(sql));
        EXPECT_EQ(s->DataHoraServidor(), fixo) << sql;
        EXPECT_FALSE(s->tblServerDateTime.isActive());
    }
}

TEST_F(Inicio, ReportPipelineFields)
{
    auto s = novoSistema();
    s->VersaoPrograma = "3.1.4.1";
    // The report fields work on a module that was never started; an unknown name gives an invalid
    // value.
    EXPECT_EQ(s->pplSistemaGetFieldValue("CD_VERSAO").toString(), "3.1.4.1");
    EXPECT_EQ(s->pplSistemaGetFieldValue("TX_MODULO").toString(), "Orvanel");
    EXPECT_EQ(s->pplSistemaGetFieldValue("TX_SISTEMA").toString(), "Tovarine");
    EXPECT_FALSE(s->pplSistemaGetFieldValue("TX_OUTRO").isValid());
    s->pplSistema.first();
    EXPECT_FALSE(s->pplSistema.eof());
    EXPECT_EQ(s->pplSistema.name(), "Sistema");
    // The pipeline's value lookup accepts a lower-case field name.
    EXPECT_EQ(s->pplSistema.value("cd_versao").toString(), "3.1.4.1");
    EXPECT_EQ(novoSistema()->VersaoPrograma, "2.80.251.4");
}

TEST_F(Inicio, RightsFollowTheCurrentGroupWithTheirPicture)
{
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'A')"));
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (2, 'B')"));
    const char *codigos[] = {"ORV.01", "ORV.02", "ORV.03", "ORV.04"};
    const char *direitos[] = {"C", "S", "N", "X"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(c.exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO, TX_DESCRICAO) VALUES (?, ?, ?)",
                           {i + 1, codigos[i], QStringLiteral("Item %1").arg(i + 1)}));
        // Group 1 gets one right of each kind C, S and N, plus an unknown X.
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (1, ?, ?)",
                           {i + 1, direitos[i]}));
    }
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (2, 2, 'N')"));
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));

    DataSet &direitosGrupo = s->tblGruposAcessos;
    ASSERT_EQ(s->tblGrupos.fieldByName("TX_DESCRICAO").asString(), "A");
    ASSERT_EQ(direitosGrupo.recordCount(), 4);
    // The picture number follows the right: C gives 3, S gives 2, N gives 1, and any other value
    // gives null.
    const QVariant esperado[] = {3, 2, 1, QVariant()};
    int i = 0;
    for (direitosGrupo.first(); !direitosGrupo.eof(); direitosGrupo.next(), ++i) {
        EXPECT_EQ(direitosGrupo.fieldByName("CD_ACESSO").asString(), QString::fromLatin1(codigos[i]));
        EXPECT_EQ(direitosGrupo.fieldByName("NR_IMAGEM").isNull(), esperado[i].isNull()) << i;
        if (!esperado[i].isNull()) {
            EXPECT_EQ(direitosGrupo.fieldByName("NR_IMAGEM").asInteger(), esperado[i].toInt()) << i;
        }
    }

    // Moving the groups dataset to the next group reloads the rights for that group only.
    s->tblGrupos.next();
    ASSERT_EQ(direitosGrupo.recordCount(), 1);
    EXPECT_EQ(direitosGrupo.fieldByName("TX_DESCRICAO").asString(), "Item 2");
    EXPECT_EQ(direitosGrupo.fieldByName("NR_IMAGEM").asInteger(), 1);

    // a right changed through the dataset is stamped with the current user
    s->IdUsuario = 9;
    ASSERT_TRUE(direitosGrupo.edit());
    direitosGrupo.fieldByName("TP_ACESSO").setAsString("S");
    ASSERT_TRUE(direitosGrupo.post());
    // After a right is posted as S its picture becomes 2, and the row is stamped with the current
    // user.
    EXPECT_EQ(direitosGrupo.fieldByName("NR_IMAGEM").asInteger(), 2);
    EXPECT_EQ(valor("SELECT TP_ACESSO || '|' || ID_USUARIO FROM SIS_GRUPOS_ACESSOS WHERE ID_GRUPO = 2").toString(), "S|9");
}

TEST_F(Inicio, NewUsersTakeAKeyAndTheCurrentGroup)
{
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    s->IdUsuario = 1;
    ASSERT_TRUE(s->tblGrupos.append());
    s->tblGrupos.fieldByName("TX_DESCRICAO").setAsString("CAIXA");
    ASSERT_TRUE(s->tblGrupos.post());
    // The new group takes key 2 from the counter that start-up seeded at 1.
    EXPECT_EQ(s->tblGrupos.fieldByName("ID_GRUPO").asInteger(), 2);

    // The dataset is opened only if start-up did not already open it.
    ASSERT_TRUE(s->tblGruposUsuarios.isActive() || s->tblGruposUsuarios.open());
    ASSERT_TRUE(s->tblGruposUsuarios.append());
    s->tblGruposUsuarios.fieldByName("TX_NOME").setAsString("MARIA");
    ASSERT_TRUE(s->tblGruposUsuarios.post());
    // The new user takes the next user key and the group that is current in the groups dataset,
    // and both rows are stamped with user 1.
    EXPECT_EQ(valor("SELECT ID_USUARIO || '|' || ID_GRUPO FROM SIS_USUARIOS WHERE TX_NOME = 'MARIA'").toString(), "2|2");
    EXPECT_EQ(contar("SIS_USUARIOS WHERE TX_NOME = 'MARIA' AND DT_ATUALIZACAO IS NOT NULL"), 1);
    EXPECT_EQ(valor("SELECT ID_USUARIO FROM SIS_GRUPOS WHERE ID_GRUPO = 2").toInt(), 1);

    // a typed document number is kept with five digits
    ASSERT_TRUE(s->tblNumeracao.open());
    ASSERT_TRUE(s->tblNumeracao.append());
    s->tblNumeracao.fieldByName("TX_TABELA").setAsString("ORV_CLIENTES");
    s->tblNumeracao.fieldByName("CD_NUMERACAO").setAsString("42");
    ASSERT_TRUE(s->tblNumeracao.post());
    // A typed number is padded to five digits and stamped with the current user.
    EXPECT_EQ(valor("SELECT CD_NUMERACAO || '|' || ID_USUARIO FROM SIS_NUMERACAO").toString(), "00042|1");
}

TEST_F(Inicio, HideReleaseNotesSetting)
{
    iniPadrao();
    auto s = novoSistema();
    ASSERT_TRUE(iniciar(*s));
    EXPECT_EQ(s->regOcultarNotas.Path(), "Software\\Tovarine\\Orvanel");
    // The setting reads as false until it has been written.
    EXPECT_FALSE(s->LerOcultarNotas());
    s->GravarOcultarNotas(true);
    EXPECT_TRUE(s->LerOcultarNotas());
    // It is stored as 1 under the per-user settings key.
    EXPECT_EQ(UserSettings::openKey("Software\\Tovarine\\Orvanel")->value("OcultarNotas").toInt(), 1);
    // Writing does not leave the settings key open.
    EXPECT_FALSE(s->regOcultarNotas.Active());
    s->GravarOcultarNotas(false);
    EXPECT_FALSE(s->LerOcultarNotas());
    // Writing false stores 0, which the shared setting key reads back.
    EXPECT_EQ(UserSettingKeys::OcultarNotas.value(), 0);
}
