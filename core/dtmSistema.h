#pragma once
// The system data module: configuration, the main connection, keys and
// numbering, the error handler and log, access rights and the program-wide
// state every window reads.  One instance (dtmSistema) lives for the whole run.
#include "AppVerInfo.h"
#include "RegistrySetting.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Script.h"
#include "report/DataPipeline.h"
#include "settings/IniFile.h"
#include <QDateTime>
#include <QObject>
#include <QList>

struct Report;
class DataPipeline;
class QWidget;
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>

class TratadorErrosBanco;

class TdtmSistema : public QObject {
    Q_OBJECT

    // Declared first: the datasets below are built on it.
    std::unique_ptr<Connection> m_conexao;

public:
    explicit TdtmSistema(QObject *parent = nullptr);
    ~TdtmSistema() override;

    Connection &IBODatabase() { return *m_conexao; }
    TratadorErrosBanco &TratadorErros() { return *m_tratador; }

    // ---- components ----
    DataSet qryConsulta;           // free query: setSql + open, or execSql
    Script IB_Script;              // DDL and multi-statement work; its errors are silent
    DataSet tblEmpresa;
    DataSet tblCodigos;
    DataSet tblNumeracao;
    DataSet tblUsuarios;
    DataSet tblGrupos;
    DataSet tblGruposAcessos;      // rights of the current tblGrupos row
    DataSet tblGruposUsuarios;     // users of the current tblGrupos row
    DataSet tblAcessos;
    DataSet tblUsuariosCentrosCusto; // cost centres of the current tblUsuarios row
    DataSet tblUsuariosAcessos;    // always empty
    DataSet tblVersao;
    DataSet tblServerDateTime;
    DataSet tblRelatorios;
    DataSet tblIdentificacaoISO;
    DataSet tblImpressoras;
    DataSet tblInternet;
    DataSet tblBackup;
    TAppVerInfo AppVerInfo;
    TRegistrySetting regOcultarNotas;
    // The "Sistema" report pipeline: CD_VERSAO, TX_MODULO, TX_SISTEMA.
    CallbackPipeline pplSistema;

    // ---- program-wide state ----
    int IdUsuario = 0;
    int IdGrupo = 0;
    QString NomeUsuario;
    QString CentrosCustoUsuario;
    QString AvisoBackup;
    QString CaminhoBanco;
    QString PastaSistema;          // folder of the program file, with a trailing "/"
    QString CaminhoTemp;
    QString CaminhoCep;
    QString Modulo;
    QString FormularioAtual;
    QString NomeDestinatario;
    QString EmailDestinatario;
    QStringList NotasVersao;
    // sistema.ini [Sistema] AjustarDataHora: follow the server's clock.
    bool AjustarDataHora = true;

    // The program's file version, as the version check, the log and the
    // reports see it (AppVerInfo's; tests put others in its place).
    QString VersaoPrograma;
    // Where the log and other files go when PastaSistema cannot be written.
    QString PastaDadosUsuario;
    // Stops the program after a fatal database error.  By default the event
    // loops end (the windows on the screen close, those shown afterwards
    // return at once), the operation under way reports failure, and the
    // program closes its windows and connections in order and ends with a
    // failure code; should that stall, the process ends anyway after
    // LimiteEncerramento, with the database engine closed first.  Tests put a
    // function here that records the stop.
    std::function<void()> Encerrar;
    std::chrono::milliseconds LimiteEncerramento{std::chrono::seconds(20)};

    // ---- start-up ----
    // The whole start: formats, sistema.ini, database choice, connection,
    // version check, clock and the first rows of the system tables.
    // `argumentos` are the command-line arguments after the program name;
    // `pastaPrograma` the folder of the program file.  False when the start
    // stopped.
    bool Iniciar(const QStringList &argumentos, const QString &pastaPrograma);
    // The connection step: connect (with the version check), set the clock,
    // seed the empty system tables.
    bool Conectar();
    // The version check run on every connect; stops on a mismatch.
    bool VerificarVersao();
    bool AbrirBanco();
    // Before the open of a database file: a connection of its own, on a
    // thread of its own, reads the version row.  While it has not answered
    // after a moment, AoEsperarBanco(true) is told (the start-up window says
    // the database is awaited); when it answers, AoEsperarBanco(false).  After
    // EsperaAbertura seconds without an answer (sistema.ini, Dados), the
    // database is named as held by another program and the program stops;
    // an end asked for while waiting stops it too, without a message.  False
    // when it stopped.
    bool AguardarBanco();
    std::function<void(bool esperando)> AoEsperarBanco;
    // Connects the main connection again after a lost connection.  The
    // operation that met the loss ends first, its writes refused: the new
    // attachment is made when the event loop runs again.  While the database
    // does not answer the user is asked whether to try again; No ends the
    // program.  Connected again, the open lists are read again, and those
    // that a re-read left empty when the connection fell are read again too.
    void Reconectar();
    bool ReconexaoPendente() const { return m_reconexaoPendente; }
    // Stops the program through Encerrar.
    void Terminar();
    bool Encerrado() const { return m_encerrado; }
    // Tells the program to end once the work under way is done (the event
    // loops end and windows shown afterwards return at once), through Sair.
    // Tests put a function there that records the request.
    std::function<void()> Sair;
    void PedirEncerramento();
    bool EncerramentoPedido() const { return m_encerramentoPedido; }

    // ---- operations ----
    int GerarCodigo(const QString &nome);
    QString GerarNumeracao(const QString &nome);
    bool NumeracaoAutomatica(const QString &nome);
    QDateTime DataHoraServidor();
    // Shows a report in the preview window (modal); returns when it closes.
    void VisualizarRelatorio(Report &relatorio, const QList<DataPipeline *> &pipelines, QWidget *pai = nullptr);
    // Field values of the "Sistema" report pipeline.
    QVariant pplSistemaGetFieldValue(const QString &campo) const;
    void GravarOcultarNotas(bool ocultar);
    bool LerOcultarNotas();
    // The release notes, shown modally unless the user hid them.
    void VerificarNotas();
    // Whether the current group (IdGrupo) may use the access code `codigo`:
    // a group that is not there (a user without a group) may use none; a
    // code not in SIS_ACESSOS, or without a right row for the group, is
    // allowed; a right row allows only with TP_ACESSO "S".
    bool TemAcesso(const QString &codigo);

private:
    void configurarComponentes();
    bool semear();
    bool gravarSemente(DataSet &ds);

    std::unique_ptr<TratadorErrosBanco> m_tratador;
    QString m_usuarioBanco, m_senhaBanco;
    QString m_senhaInicial;
    int m_esperaAbertura = 60;
    bool m_encerrado = false;
    bool m_reconexaoPendente = false;
    void ReconectarAgora();
    bool m_encerramentoPedido = false;
};

extern TdtmSistema *dtmSistema;

// The start's message for a sistema.ini that is there but cannot be read.
QString MensagemIniIlegivel(const QString &arquivo, IniFile::ReadFailure motivo);
