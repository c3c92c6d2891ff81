/*
 * Keeps the system-wide database session: one connection, the datasets of company, users, groups,
 * rights, numbering, version and settings, and the start and stop of the program. The constructor
 * declares the datasets and their key and stamp rules. Iniciar then reads sistema.ini and calls
 * Conectar, which opens the database through AbrirBanco and AguardarBanco, checks the version,
 * sets the clock and seeds missing rows. Terminar marks the module ended, so each start step
 * checks m_encerrado after anything that may call it and returns false. TemAcesso and the
 * numbering calls serve the rest of the program over the same connection.
 */
#include "dtmSistema.h"
#include <QTimer>
#include "VisualizarRelatorio.h"
#include "ArquivoBanco.h"
#include "ChavesCarimbos.h"
#include "Direitos.h"
#include "ErrosBanco.h"
#include "FuncoesGerais.h"
#include "Relogio.h"
#include "Senhas.h"
#include "SchemaBuilder.h"
#include "frmNotas.h"
#include "mstComum.h"
#include "db/OpenProbe.h"
#include "settings/IniFile.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"
#include "db/EmbeddedEngine.h"
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>

// The first module built becomes the process-wide instance. Later ones do not replace it, and the
// destructor clears it only for its own.
TdtmSistema *dtmSistema = nullptr;

namespace {
// Used when sistema.ini gives no initial password, or an empty one.
const QString SenhaInicialPadrao = QStringLiteral("VURIDI");

// The folder part of a database name, separator included ("" when none):
// "srv:C:\dados\x.fdb" -> "srv:C:\dados\", "/dados/x.fdb" -> "/dados/".
QString comBarra(const QString &pasta)
{
    QString p = QDir::fromNativeSeparators(pasta);
    // An empty folder stays empty instead of becoming a lone slash.
    if (!p.isEmpty() && !p.endsWith(u'/')) p += u'/';
    return p;
}
}

// Members are built in declaration order, not in the order written here, so the datasets given
// m_conexao.get() rely on m_conexao being declared before them.
TdtmSistema::TdtmSistema(QObject *parent)
    : QObject(parent),
      m_conexao(std::make_unique<Connection>()),
      qryConsulta(m_conexao.get()),
      IB_Script(*m_conexao),
      tblEmpresa(m_conexao.get()),
      tblCodigos(m_conexao.get()),
      tblNumeracao(m_conexao.get()),
      tblUsuarios(m_conexao.get()),
      tblGrupos(m_conexao.get()),
      tblGruposAcessos(m_conexao.get()),
      tblGruposUsuarios(m_conexao.get()),
      tblAcessos(m_conexao.get()),
      tblUsuariosCentrosCusto(m_conexao.get()),
      tblUsuariosAcessos(m_conexao.get()),
      tblVersao(m_conexao.get()),
      tblServerDateTime(m_conexao.get()),
      tblRelatorios(m_conexao.get()),
      tblIdentificacaoISO(m_conexao.get()),
      tblImpressoras(m_conexao.get()),
      tblInternet(m_conexao.get()),
      tblBackup(m_conexao.get()),
      pplSistema(QStringLiteral("Sistema"),
                 [this](const QString &campo) { return pplSistemaGetFieldValue(campo.toUpper()); },
                 {QStringLiteral("CD_VERSAO"), QStringLiteral("TX_MODULO"), QStringLiteral("TX_SISTEMA")}),
      m_tratador(std::make_unique<TratadorErrosBanco>(*this))
{
    if (!dtmSistema) dtmSistema = this;
    VersaoPrograma = AppVerInfo.FileVersion();
    const QString dados = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // User data go under the writable generic data folder, or under home when the platform gives
    // none. They sit in a company and file-name subfolder, ending in a separator.
    PastaDadosUsuario = comBarra(QDir(dados.isEmpty() ? QDir::homePath() : dados)
                                     .filePath(AppVerInfo.CompanyName() + u'/' + AppVerInfo.OriginalFilename()));
    // The failing stop asks the embedded engine to end the process after LimiteEncerramento with
    // EXIT_FAILURE, then leaves the event loop with the same code. Sair is the plain exit with 0.
    Encerrar = [this] {
        EmbeddedEngine::endProcessAfter(LimiteEncerramento, EXIT_FAILURE);
        QCoreApplication::exit(EXIT_FAILURE);
    };
    Sair = [] { QCoreApplication::exit(0); };
    // Database errors normally go to TratadorErrosBanco. The open and the reconnection put a
    // recording handler in for a while, then restore this one.
    m_conexao->setErrorHandler(m_tratador.get());
    IB_Script.setSilent(true);
    // the confirmations of the grids (wwIntl)
    DBGrid::setConfirmationTexts(QStringLiteral("Deseja apagar esse registro?"),
                                 QStringLiteral("Abandona as alterações nesse registro?"));
    configurarComponentes();
    // the rights over registries and titles are asked at every write
    Direitos::LigarConferenciaGravacoes();
}

TdtmSistema::~TdtmSistema()
{
    // Detached first, so the connection keeps no pointer to the handler once the module is gone.
    m_conexao->setErrorHandler(nullptr);
    if (dtmSistema == this) dtmSistema = nullptr;
}

void TdtmSistema::configurarComponentes()
{
    qryConsulta.setObjectName(QStringLiteral("qryConsulta"));
    struct Definicao {
        DataSet &ds;
        const char *nome;
        const char *tabela; // written by post and delete
        const char *sql;
    };
    // Each row gives a dataset, its object name, the table its writes go to and its query. A null
    // table, used for the server clock, leaves that dataset with no update table.
    const Definicao definicoes[] = {
        {tblEmpresa, "tblEmpresa", "SIS_EMPRESA", "SELECT * FROM SIS_EMPRESA"},
        {tblCodigos, "tblCodigos", "SIS_CODIGOS", "SELECT * FROM SIS_CODIGOS"},
        {tblNumeracao, "tblNumeracao", "SIS_NUMERACAO", "SELECT * FROM SIS_NUMERACAO ORDER BY TX_DESCRICAO"},
        {tblUsuarios, "tblUsuarios", "SIS_USUARIOS", "SELECT * FROM SIS_USUARIOS ORDER BY TX_NOME"},
        {tblGrupos, "tblGrupos", "SIS_GRUPOS", "SELECT * FROM SIS_GRUPOS ORDER BY TX_DESCRICAO"},
        {tblGruposAcessos, "tblGruposAcessos", "SIS_GRUPOS_ACESSOS",
         "SELECT GA.*, A.CD_ACESSO, A.TX_DESCRICAO, A.ID_PARENT FROM SIS_GRUPOS_ACESSOS GA "
         "JOIN SIS_ACESSOS A ON A.ID_ACESSO = GA.ID_ACESSO WHERE GA.ID_GRUPO = :ID_GRUPO ORDER BY A.CD_ACESSO"},
        {tblGruposUsuarios, "tblGruposUsuarios", "SIS_USUARIOS",
         "SELECT * FROM SIS_USUARIOS WHERE ID_GRUPO = :ID_GRUPO ORDER BY TX_NOME"},
        {tblAcessos, "tblAcessos", "SIS_ACESSOS", "SELECT * FROM SIS_ACESSOS"},
        {tblUsuariosCentrosCusto, "tblUsuariosCentrosCusto", "SIS_USUARIOS_CENTROSCUSTO",
         "SELECT UC.*, C.TX_TITULO FROM SIS_USUARIOS_CENTROSCUSTO UC "
         "LEFT JOIN ORV_CENTROSCUSTO C ON C.ID_CENTROCUSTO = UC.ID_CENTROCUSTO "
         "WHERE UC.ID_USUARIO = :ID_USUARIO ORDER BY C.TX_TITULO"},
        {tblUsuariosAcessos, "tblUsuariosAcessos", "SIS_USUARIOS_ACESSOS", "SELECT * FROM SIS_USUARIOS_ACESSOS WHERE 1=2"},
        {tblVersao, "tblVersao", "SIS_VERSAO", "SELECT * FROM SIS_VERSAO"},
        {tblServerDateTime, "tblServerDateTime", nullptr, "SELECT CURRENT_TIMESTAMP AS DT_SERVIDOR FROM RDB$DATABASE"},
        {tblRelatorios, "tblRelatorios", "SIS_RELATORIOS", "SELECT * FROM SIS_RELATORIOS ORDER BY TX_RELATORIO"},
        {tblIdentificacaoISO, "tblIdentificacaoISO", "QLT_IDENTIFICACOES", "SELECT * FROM QLT_IDENTIFICACOES"},
        {tblImpressoras, "tblImpressoras", "SIS_IMPRESSORAS", "SELECT * FROM SIS_IMPRESSORAS"},
        {tblInternet, "tblInternet", "SIS_INTERNET", "SELECT * FROM SIS_INTERNET"},
        {tblBackup, "tblBackup", "SIS_BACKUP", "SELECT * FROM SIS_BACKUP"},
    };
    // The SIS_USUARIOS_ACESSOS query can never return rows, so that dataset always opens empty.
    for (const Definicao &d : definicoes) {
        d.ds.setObjectName(QString::fromLatin1(d.nome));
        d.ds.setSql(QString::fromLatin1(d.sql));
        if (d.tabela) d.ds.setUpdateTable(QString::fromLatin1(d.tabela));
    }
    // The server clock is a computed query with no table, so it is also made read-only.
    tblServerDateTime.setReadOnly(true);

    // The notes setting is an integer under HKEY_CURRENT_USER, at Software followed by the company
    // and file name. Iniciar sets the path again after connecting.
    regOcultarNotas.setRootKey(rHKEY_CURRENT_USER);
    regOcultarNotas.setPath(QStringLiteral("Software\\%1\\%2").arg(AppVerInfo.CompanyName(), AppVerInfo.OriginalFilename()));
    regOcultarNotas.setValueName(QStringLiteral("OcultarNotas"));
    regOcultarNotas.setValueType(vtInteger);

    // The group's rights and users, and the user's cost centers, are detail lists bound by
    // ID_GRUPO and ID_USUARIO to the current master row.
    tblGruposAcessos.setMasterSource(&tblGrupos, QStringList{QStringLiteral("ID_GRUPO")});
    tblGruposUsuarios.setMasterSource(&tblGrupos, QStringList{QStringLiteral("ID_GRUPO")});
    tblUsuariosCentrosCusto.setMasterSource(&tblUsuarios, QStringList{QStringLiteral("ID_USUARIO")});

    // TX_GRUPO shows the description of the tblGrupos row whose ID_GRUPO matches the user's.
    tblUsuarios.addLookupField(QStringLiteral("TX_GRUPO"), QMetaType(QMetaType::QString), QStringLiteral("ID_GRUPO"),
                               &tblGrupos, QStringLiteral("ID_GRUPO"), QStringLiteral("TX_DESCRICAO"));

    // The picture of the right in the tree of rights.
    tblGruposAcessos.addCalculatedField(QStringLiteral("NR_IMAGEM"), QMetaType(QMetaType::Int));
    tblGruposAcessos.onCalcFields = [](DataSet &ds) {
        const QString tipo = ds.fieldByName(QStringLiteral("TP_ACESSO")).asString();
        Field &imagem = ds.fieldByName(QStringLiteral("NR_IMAGEM"));
        // N gives picture 1, S gives 2 and C gives 3; any other type leaves NR_IMAGEM unset.
        if (tipo == QLatin1String("N")) imagem.setAsInteger(1);
        else if (tipo == QLatin1String("S")) imagem.setAsInteger(2);
        else if (tipo == QLatin1String("C")) imagem.setAsInteger(3);
    };

    // New users belong to the current group.
    auto grupoAtual = [this](DataSet &ds) {
        // The group comes from the current tblGrupos row, so that list must stand on the intended
        // group before a user is appended. semear relies on this for the first user.
        ds.fieldByName(QStringLiteral("ID_GRUPO")).setValue(tblGrupos.fieldByName(QStringLiteral("ID_GRUPO")).value());
    };
    tblUsuarios.afterInsert = grupoAtual;
    tblGruposUsuarios.afterInsert = grupoAtual;

    // A typed number is kept with five digits at least.
    tblNumeracao.beforePost = [](DataSet &ds) {
        Field &numero = ds.fieldByName(QStringLiteral("CD_NUMERACAO"));
        numero.setAsString(Chaves::NormalizarNumeracao(numero.asString()));
    };

    // Keys and stamps.
    const auto usuario = [this] { return IdUsuario; };
    const struct {
        DataSet &ds;
        RegraChave regra;
    } regras[] = {
        {tblEmpresa, {QString(), QString(), Carimbo::Completo}},
        {tblNumeracao, {QString(), QString(), Carimbo::Completo}},
        {tblGrupos, {QStringLiteral("ID_GRUPO"), QStringLiteral("SIS_GRUPOS"), Carimbo::Completo}},
        {tblGruposAcessos, {QString(), QString(), Carimbo::Completo}},
        {tblUsuarios, {QStringLiteral("ID_USUARIO"), QStringLiteral("SIS_USUARIOS"), Carimbo::SomenteData}},
        {tblGruposUsuarios, {QStringLiteral("ID_USUARIO"), QStringLiteral("SIS_USUARIOS"), Carimbo::SomenteData}},
        {tblAcessos, {QStringLiteral("ID_ACESSO"), QStringLiteral("SIS_ACESSOS"), Carimbo::Nenhum}},
        {tblRelatorios, {QStringLiteral("ID_RELATORIO"), QStringLiteral("SIS_RELATORIOS"), Carimbo::Completo}},
        {tblIdentificacaoISO, {QStringLiteral("ID_IDENTIFICACAO"), QStringLiteral("SIS_IDENTIFICACAO"), Carimbo::Completo}},
        {tblImpressoras, {QStringLiteral("ID_IMPRESSORA"), QStringLiteral("SIS_IMPRESSORAS"), Carimbo::Completo}},
        // the settings rows carry the user and time of their last change too
        {tblInternet, {QString(), QString(), Carimbo::Completo}},
        {tblBackup, {QString(), QString(), Carimbo::Completo}},
    };
    for (const auto &r : regras) AplicarChaveCarimbo(r.ds, r.regra, *m_conexao, usuario);
}

// ---- start-up ----------------------------------------------------------------

QString MensagemIniIlegivel(const QString &arquivo, IniFile::ReadFailure motivo)
{
    // Any failure other than no permission or not a file is reported as a read error. Only the
    // permission case adds advice about the file's owner.
    const QString porque = motivo == IniFile::ReadFailure::NoPermission ? QStringLiteral("sem permissão de leitura")
                           : motivo == IniFile::ReadFailure::NotAFile   ? QStringLiteral("não é um arquivo")
                                                                        : QStringLiteral("erro de leitura");
    QString texto = QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2.").arg(arquivo, porque);
    if (motivo == IniFile::ReadFailure::NoPermission)
        texto += QStringLiteral("\r\rO usuário que abre o programa precisa poder ler esse arquivo: "
                                "peça ao administrador que o torne dono dele (chown) ou lhe dê permissão de leitura.");
    return texto;
}

bool TdtmSistema::Iniciar(const QStringList &argumentos, const QString &pastaPrograma)
{
    // Iniciar can run again: the ended flag is reset and any open connection closed, so Conectar
    // opens afresh.
    m_encerrado = false;
    m_conexao->close();

    // Brazilian numbers and dates for the whole process.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    PastaSistema = comBarra(pastaPrograma);
    const IniFile ini(PastaSistema + QStringLiteral("sistema.ini"));
    // a file that is there but cannot be read is named as such, not as missing
    if (ini.readFailure() != IniFile::ReadFailure::None) {
        Dialogs::error(MensagemIniIlegivel(ini.fileName(), ini.readFailure()));
        Terminar();
        return false;
    }

    // An update flagged in sistema.ini with S stops the start; the default N lets it go on.
    if (ini.readString(QStringLiteral("Atualização"), QStringLiteral("Situação"), QStringLiteral("N")) == QLatin1String("S")) {
        Dialogs::warning(QStringLiteral("O Tovarine está sendo atualizado no momento.\r\r"
                                        "Por favor, aguarde alguns instantes para tentar novamente."));
        Terminar();
        return false;
    }

    const QString primeiro = argumentos.value(0);
    // A first argument BD= picks the key under [Bancos] from at most three characters after it.
    // BD=01 reads Dir01, and BD=0123 reads Dir012. Any other argument reads [Dados] Dir.
    if (primeiro.startsWith(QLatin1String("BD=")))
        CaminhoBanco = ini.readString(QStringLiteral("Bancos"), QStringLiteral("Dir") + primeiro.mid(3, 3));
    else
        CaminhoBanco = ini.readString(QStringLiteral("Dados"), QStringLiteral("Dir"));
    // An empty path ends the start with this message, whether the key is missing or the whole file
    // is.
    if (CaminhoBanco.isEmpty()) {
        Dialogs::error(QStringLiteral("Não foi encontrado o arquivo de configuração SISTEMA.INI.\r\r"
                                      "Por favor verifique o diretório do executável ou as propriedades do atalho."));
        Terminar();
        return false;
    }

    CaminhoTemp = ini.readString(QStringLiteral("Temp"), QStringLiteral("Dir"));
    // the one the database tool makes beside the database, wherever it is
    if (CaminhoTemp.isEmpty()) CaminhoTemp = SchemaBuilder::scratchBeside(CaminhoBanco);

    AjustarDataHora = ini.readBool(QStringLiteral("Sistema"), QStringLiteral("AjustarDataHora"), true);
    m_senhaInicial = ini.readString(QStringLiteral("Sistema"), QStringLiteral("SenhaInicial"), SenhaInicialPadrao);
    // An empty value in the file also falls back to the default.
    if (m_senhaInicial.isEmpty()) m_senhaInicial = SenhaInicialPadrao;

    // The embedded engine needs no login; a server takes the one of sistema.ini.
    m_usuarioBanco.clear();
    m_senhaBanco.clear();
    if (!Connection::parseTarget(CaminhoBanco).embedded()) {
        m_usuarioBanco = ini.readString(QStringLiteral("Dados"), QStringLiteral("Usuario"));
        m_senhaBanco = ini.readString(QStringLiteral("Dados"), QStringLiteral("Senha"));
    }

    // Seconds a write waits for a row another computer holds before it gives
    // the record-in-use warning.
    m_conexao->setLockTimeout(ini.readInteger(QStringLiteral("Dados"), QStringLiteral("EsperaBloqueio"), 5));
    // Seconds the start waits for a database file another program holds.
    m_esperaAbertura = ini.readInteger(QStringLiteral("Dados"), QStringLiteral("EsperaAbertura"), 60);

    // A failed connection returns false here; the steps inside show their own messages.
    if (!Conectar()) return false;

    NotasVersao.clear();
    regOcultarNotas.setPath(QStringLiteral("Software\\%1\\%2").arg(AppVerInfo.CompanyName(), AppVerInfo.OriginalFilename()));
    return true;
}

bool TdtmSistema::Conectar()
{
    // Open, column widening and version check run only when the connection is closed. An open
    // connection goes straight to the clock and the seed.
    if (!m_conexao->isOpen()) {
        if (!AbrirBanco() || m_encerrado) return false;
        // before any login: a password hash must fit its column whole
        AlargarColunasSenha(*m_conexao);
        if (m_encerrado) return false;
        if (!VerificarVersao()) return false;
    }
    // With AjustarDataHora, which defaults to true, the local clock is set from the server time.
    // That time falls back to the local clock when the server gives none.
    if (AjustarDataHora) AcertarRelogio(DataHoraServidor());
    if (m_encerrado) return false;
    return semear();
}

// A database file of this computer that cannot be opened is named in the
// message with its cause, found by checks of our own on the file (not by the
// engine's text): missing, no permission to write it, not a Firebird
// database, or in use by another user of this computer.  Any other failure
// goes to the error handler as every database error does.
bool TdtmSistema::AbrirBanco()
{
    // A local file is an embedded target whose path holds a slash. Only such a target gets the
    // file checks, the wait and the recording of engine errors.
    const bool arquivo = Connection::parseTarget(CaminhoBanco).embedded() && CaminhoBanco.contains(u'/');
    if (arquivo) {
        // This first check runs before the engine is touched, with false. A cause found here ends
        // the start at once.
        const CausaFalhaBanco antes = VerificarArquivoBanco(CaminhoBanco, false);
        if (antes != CausaFalhaBanco::Nenhuma) {
            Dialogs::error(MensagemFalhaBanco(antes, CaminhoBanco));
            Terminar();
            return false;
        }
    }
    if (arquivo && !AguardarBanco()) return false;
    RecordingErrorHandler gravador;
    // While a file is opened, engine errors are recorded instead of shown, so a cause found
    // afterwards can replace them with our own message.
    if (arquivo) m_conexao->setErrorHandler(&gravador);
    const bool aberto = m_conexao->open(CaminhoBanco, m_usuarioBanco, m_senhaBanco);
    if (arquivo) m_conexao->setErrorHandler(m_tratador.get());
    if (aberto) return true;
    // After a failed open the file is checked again, with true. A server target gets no check; its
    // errors were handled during the open, so the record is empty.
    const CausaFalhaBanco depois = arquivo ? VerificarArquivoBanco(CaminhoBanco, true) : CausaFalhaBanco::Nenhuma;
    if (depois != CausaFalhaBanco::Nenhuma) {
        // the engine's own text stays in the log
        for (const DbError &e : gravador.errors) m_tratador->GravarLog(e);
        Dialogs::error(MensagemFalhaBanco(depois, CaminhoBanco));
        Terminar();
        return false;
    }
    // When no cause is found, the recorded errors go to the usual handler, as if it had been in
    // place during the open.
    for (const DbError &e : gravador.errors) m_tratador->handleError(*m_conexao, e);
    return false;
}

bool TdtmSistema::AguardarBanco()
{
    // a wait this long is shown; a shorter one passes unseen
    constexpr qint64 AvisoMs = 1000;
    bool avisado = false;
    // The limit is at least one second: EsperaAbertura 60 gives 60000 ms, and 0 or a negative
    // value gives 1000 ms.
    const qint64 limiteMs = qint64(std::max(m_esperaAbertura, 1)) * 1000;
    const OpenProbe::Result r = OpenProbe::run(CaminhoBanco, m_usuarioBanco, m_senhaBanco,
                                               QStringLiteral("SELECT COUNT(*) FROM SIS_VERSAO"), [&](qint64 ms) {
        if (m_encerramentoPedido) return false;
        if (!avisado && ms >= AvisoMs) {
            avisado = true;
            // AoEsperarBanco, when set, is called once with true after the first second and once
            // with false when the wait ends.
            if (AoEsperarBanco) AoEsperarBanco(true);
        }
        return ms < limiteMs;
    });
    if (avisado && AoEsperarBanco) AoEsperarBanco(false);
    // Any result other than an answer ends the start; the message is skipped when the user asked
    // to close.
    if (r == OpenProbe::Result::Answered) return true;
    // The probe stays in the engine until the other program lets go, and the
    // engine's own end of the process would wait for it: the program stops at
    // once, as every stop of the start does (nothing of it is open yet).
    if (!m_encerramentoPedido) Dialogs::error(MensagemFalhaBanco(CausaFalhaBanco::SemResposta, CaminhoBanco));
    Terminar();
    return false;
}

bool TdtmSistema::VerificarVersao()
{
    if (!tblVersao.open()) return false;
    const QString versaoBanco = tblVersao.fieldByName(QStringLiteral("CD_VERSAO")).asString();
    bool ok = true;
    if (!VersaoPrograma.isEmpty() && versaoBanco != VersaoPrograma.left(versaoBanco.size())) {
        Dialogs::error(QStringLiteral("A versão do banco de dados (%1) é diferente da versão do programa (%2). "
                                      "Por favor atualize o seu sistema.")
                           .arg(versaoBanco, VersaoPrograma));
        ok = false;
    }
    // The table is closed in both outcomes. A Terminar called during the check also makes it
    // return false.
    tblVersao.close();
    if (!ok) Terminar();
    return ok && !m_encerrado;
}

void TdtmSistema::Reconectar()
{
    // Calls made while an attempt is pending are dropped. The attempt runs from the event loop,
    // after the caller's code has returned.
    if (m_reconexaoPendente) return;
    m_reconexaoPendente = true;
    QTimer::singleShot(0, this, [this] { ReconectarAgora(); });
}

void TdtmSistema::ReconectarAgora()
{
    // Tries until the connection returns or the user declines. Each try's errors are logged, not
    // shown, and the user is asked after every failure.
    for (;;) {
        RecordingErrorHandler gravador;
        m_conexao->setErrorHandler(&gravador);
        const bool ok = m_conexao->reconnect();
        m_conexao->setErrorHandler(m_tratador.get());
        if (ok) {
            // Cleared before the version check, so a later loss of the connection can queue a new
            // attempt.
            m_reconexaoPendente = false;
            if (!VerificarVersao()) return;
            // the lists read again: those open read what is there now, and
            // those a re-read left empty when the connection fell are read
            // again, so their windows show rows and buttons as before
            BaseForm::ConfirmarERecarregar();
            DataSet::reopenLost(m_conexao.get());
            return;
        }
        for (const DbError &e : gravador.errors) m_tratador->GravarLog(e);
        if (!Dialogs::confirm(QStringLiteral("O banco de dados ainda não responde:%1\r\r"
                                             "Deseja tentar de novo?")
                                  .arg(CaminhoBanco))) {
            // Declining ends the program as a failed start does.
            m_reconexaoPendente = false;
            Terminar();
            return;
        }
    }
}

void TdtmSistema::Terminar()
{
    // The flag is set before writes stop and the exit is asked, so callers unwinding from here see
    // the module ended.
    m_encerrado = true;
    m_conexao->stopWriting();
    if (Encerrar) Encerrar();
}

void TdtmSistema::PedirEncerramento()
{
    // AguardarBanco reads this flag: its wait gives up at the next callback and it then shows no
    // error.
    m_encerramentoPedido = true;
    if (Sair) Sair();
}

bool TdtmSistema::gravarSemente(DataSet &ds)
{
    // A refused row (another computer seeding at the same moment) only warns.
    if (!ds.post() && ds.isEditing()) ds.cancel();
    return !m_encerrado;
}

bool TdtmSistema::semear()
{
    // Groups are opened and seeded before users, so a current group row exists when the first user
    // is appended and takes its group.
    if (!tblAcessos.open() || !tblGrupos.open()) return false;
    if (tblGrupos.isEmpty()) {
        tblGrupos.append();
        tblGrupos.fieldByName(QStringLiteral("TX_DESCRICAO")).setAsString(QStringLiteral("ADMINISTRADOR DO SISTEMA"));
        if (!gravarSemente(tblGrupos)) return false;
    }

    if (!tblUsuarios.open()) return false;
    if (tblUsuarios.isEmpty()) {
        // the master user; the password is kept as a hash, to be changed at the first login
        tblUsuarios.append();
        // Appending runs the insert hooks, which can end the start.
        if (m_encerrado) return false;
        const QString mestre = QStringLiteral("VURIDI");
        tblUsuarios.fieldByName(QStringLiteral("TX_NOME")).setAsString(mestre);
        tblUsuarios.fieldByName(QStringLiteral("TX_USUARIO")).setAsString(mestre);
        // Both password columns get the hash of the initial password. If either hash cannot be
        // made, the new row is cancelled and the seed stops.
        if (!PorResumoSenha(tblUsuarios.fieldByName(QStringLiteral("TX_SENHA")), m_senhaInicial)
            || !PorResumoSenha(tblUsuarios.fieldByName(QStringLiteral("TX_SENHA2")), m_senhaInicial)) {
            tblUsuarios.cancel();
            return false;
        }
        tblUsuarios.fieldByName(QStringLiteral("TX_DESCRICAO")).setAsString(QStringLiteral("ADMINISTRADOR DO SISTEMA"));
        tblUsuarios.fieldByName(QStringLiteral("TP_ALTERAR_LOGON")).setAsString(QStringLiteral("S"));
        if (!gravarSemente(tblUsuarios)) return false;
    }

    if (!tblGruposAcessos.open()) return false;

    if (!tblEmpresa.open()) return false;
    if (tblEmpresa.isEmpty()) {
        tblEmpresa.append();
        // Company, internet and backup settings are single rows with id 1, added only when their
        // table is empty.
        tblEmpresa.fieldByName(QStringLiteral("ID_EMPRESA")).setAsInteger(1);
        tblEmpresa.fieldByName(QStringLiteral("TX_NOME")).setAsString(QStringLiteral("NOME DA EMPRESA"));
        if (!gravarSemente(tblEmpresa)) return false;
    }
    tblEmpresa.close();

    if (!tblVersao.open()) return false;
    if (tblVersao.isEmpty()) {
        // An empty version table gets a row with no field set by this code.
        tblVersao.append();
        if (!gravarSemente(tblVersao)) return false;
    }
    tblVersao.close();

    if (!tblInternet.open()) return false;
    if (tblInternet.isEmpty()) {
        // The company was closed above, so it is opened again to copy its mail settings into the
        // new internet row, then closed after the write.
        if (!tblEmpresa.open()) return false;
        tblInternet.append();
        tblInternet.fieldByName(QStringLiteral("ID_INTERNET")).setAsInteger(1);
        for (const char *campo : {"TX_EMAIL_CONTA", "TX_EMAIL_USUARIO", "TX_EMAIL_SENHA", "TX_EMAIL_SMTP", "TX_EMAIL_POP"}) {
            const QString nome = QString::fromLatin1(campo);
            tblInternet.fieldByName(nome).setValue(tblEmpresa.fieldByName(nome).value());
        }
        if (!gravarSemente(tblInternet)) return false;
        tblEmpresa.close();
    }
    tblInternet.close();

    if (!tblBackup.open()) return false;
    if (tblBackup.isEmpty()) {
        tblBackup.append();
        tblBackup.fieldByName(QStringLiteral("ID_BACKUP")).setAsInteger(1);
        if (!gravarSemente(tblBackup)) return false;
    }
    tblBackup.close();
    return !m_encerrado;
}

// ---- operations ------------------------------------------------------------------

int TdtmSistema::GerarCodigo(const QString &nome)
{
    // Numbering goes to Chaves on this module's connection; GerarNumeracao also passes the
    // logged-in user.
    return Chaves::GerarCodigo(*m_conexao, nome);
}

QString TdtmSistema::GerarNumeracao(const QString &nome)
{
    return Chaves::GerarNumeracao(*m_conexao, nome, IdUsuario);
}

bool TdtmSistema::NumeracaoAutomatica(const QString &nome)
{
    return Chaves::NumeracaoAutomatica(*m_conexao, nome);
}

QDateTime TdtmSistema::DataHoraServidor()
{
    QDateTime valor;
    // If the clock query cannot open, the value stays invalid and local time is used.
    if (tblServerDateTime.open()) {
        valor = tblServerDateTime.fieldByName(QStringLiteral("DT_SERVIDOR")).asDateTime();
        tblServerDateTime.close();
    }
    // no value, or the zero date: the local time
    if (!valor.isValid() || valor.date() == QDate(1899, 12, 30)) return Relogio::Agora();
    return valor;
}

QVariant TdtmSistema::pplSistemaGetFieldValue(const QString &campo) const
{
    // Names arrive upper-cased, so cd_versao and CD_VERSAO give the same value; any other name
    // gives an empty QVariant.
    if (campo == QLatin1String("CD_VERSAO")) return VersaoPrograma;
    if (campo == QLatin1String("TX_MODULO")) return AppVerInfo.OriginalFilename();
    if (campo == QLatin1String("TX_SISTEMA")) return AppVerInfo.CompanyName();
    return {};
}

void TdtmSistema::GravarOcultarNotas(bool ocultar)
{
    try {
        // The key is opened only for this write and closed after it, whether the write failed or
        // not.
        regOcultarNotas.setActive(true);
        regOcultarNotas.setAsInteger(ocultar ? 1 : 0);
    } catch (const ErroRegistro &) {
        // a stored value that is not a number stays as it is
    }
    regOcultarNotas.setActive(false);
}

bool TdtmSistema::LerOcultarNotas()
{
    bool ocultar = false;
    try {
        regOcultarNotas.setActive(true);
        // Any registry error reads as not hidden, so the notes are shown.
        ocultar = regOcultarNotas.AsInteger() == 1;
    } catch (const ErroRegistro &) {
        ocultar = false;
    }
    regOcultarNotas.setActive(false);
    return ocultar;
}

void TdtmSistema::VerificarNotas()
{
    // The notes dialog is shown modally unless the user chose to hide it.
    if (LerOcultarNotas()) return;
    auto *notas = new TfrmNotas;
    notas->exec();
}

bool TdtmSistema::TemAcesso(const QString &codigo)
{
    // Rights that cannot be read deny, with a message; a user whose group is
    // not there has no rights at all; only a code that is not listed, or not
    // given to the group, allows.
    const auto negado = [] {
        Dialogs::warning(QStringLiteral("Não foi possível ler os direitos de acesso deste usuário.\r\r"
                                        "O acesso foi negado."));
        return false;
    };
    if (!tblGrupos.isActive() && !tblGrupos.open()) return negado();
    const QString idGrupo = QStringLiteral("ID_GRUPO");
    // Finding the user's group first also brings the rights list, bound to tblGrupos, to that
    // group's rights.
    if (!tblGrupos.locate(idGrupo, IdGrupo)) return false;
    if (!tblAcessos.isActive() && !tblAcessos.open()) return negado();
    if (!tblGruposAcessos.isActive() && !tblGruposAcessos.open()) return negado();
    if (!tblAcessos.locate(QStringLiteral("CD_ACESSO"), codigo)) return true;
    const QVariant idAcesso = tblAcessos.fieldByName(QStringLiteral("ID_ACESSO")).value();
    if (!tblGruposAcessos.locate(QStringLiteral("ID_ACESSO"), idAcesso)) return true;
    // For a listed code given to the group, only TP_ACESSO S allows access; N, C and any other
    // value deny it.
    return tblGruposAcessos.fieldByName(QStringLiteral("TP_ACESSO")).asString() == QLatin1String("S");
}

// The free function of the same name is reached through :: because this member hides it inside the
// class.
void TdtmSistema::VisualizarRelatorio(Report &relatorio, const QList<DataPipeline *> &pipelines, QWidget *pai)
{
    ::VisualizarRelatorio(relatorio, pipelines, pai);
}
