#pragma once
// The subscription TV and internet data module: subscriber contracts and
// their adjustments, plans with dated values, jobs, attendances with their
// protocol numbers, comments and history, outages, work orders, notes on
// clients, adjustments, the code tables, the module's configuration and the
// telecom invoices with their items and authentication code.  One instance
// (dtmTembrin) lives for the whole run, created after the work-orders module;
// its creation handler (DataModuleCreate) runs at every start and leaves the
// configuration row open for the subscriber cashier.
#include "RegrasEdicao.h"
#include "db/DataSet.h"
#include "money/Currency.h"
#include <QDateTime>
#include <QObject>
#include <functional>

class Connection;
class TdtmOrvanel;

// What the authentication code of a telecom invoice is made of.
struct DadosChaveNota {
    QString tipoCliente;  // "F" person, "J" company
    QString cpf, cnpj;    // the client's documents, as typed
    QString numero;       // CD_NOTA
    Currency total, baseCalculo, icms;
    QDate emissao;
    QString cnpjEmpresa;  // the company's CNPJ, as typed
};

// The text the code is the digest of, and the code (32 capital hexadecimal digits).
QString TextoChaveNota(const DadosChaveNota &d);
QString ChaveNota(const DadosChaveNota &d);

class TdtmTembrin : public QObject {
    Q_OBJECT
public:
    // On the system data module's connection and current user, beside dtmOrvanel.
    explicit TdtmTembrin(QObject *parent = nullptr);
    // On any connection, beside `orvanel`; `idUsuario` gives the user of the
    // record stamps (empty: the system data module's IdUsuario).
    TdtmTembrin(Connection &conexao, TdtmOrvanel &orvanel, std::function<int()> idUsuario = {},
                QObject *parent = nullptr);
    ~TdtmTembrin() override;

    // The creation handler, before the login: the seed rows of the
    // attendance types, areas and jobs (only into empty tables), adhesion
    // dates from contract dates, the configuration row (left open) and the
    // two settings of sistema.ini in `pastaPrograma` (empty: dtmSistema's
    // program folder).
    void DataModuleCreate(const QString &pastaPrograma = {});

    // The next protocol number of the client's registration kind, 12 digits:
    // the server's date as "yyyymmdd" and the day's sequence as "0000".  The
    // date of the prefix and of the count is one, the server's; the
    // sequence is drawn in one statement, so two computers never get the
    // same number.  Without a client, the current row of the clients list.
    QString GerarProtocoloAtendimento(const QVariant &idCliente = {});

    // The server's date and time (dtmSistema's, or the connection's); tests
    // put a clock of their own in its place.
    QDateTime DataHoraServidor() const;
    void DefinirRelogioServidor(std::function<QDateTime()> relogio) { m_relogioServidor = std::move(relogio); }

    // Settings read at creation: section "sistema" keys "Base" and "Cidade".
    QString CodigoBase() const { return m_codigoBase; }
    QString Cidade() const { return m_cidade; }
    // The last document number the module drew.
    QString UltimoNumero() const { return m_regras.ultimoNumero(); }
    // The key of the invoice posted last.
    int UltimaNota() const { return m_ultimaNota; }

    // ---- configuration (one row, key 1, open from start-up) ------------------------
    DataSet tblConfiguracao;

    // ---- contracts and plans ---------------------------------------------------------------
    DataSet tblContratos;          // the current client's
    DataSet tblContratosReajustes; // the current contract's
    DataSet tblPlanos;
    DataSet tblPlanosValores;      // the current plan's
    DataSet tblServicos;           // jobs

    // ---- attendances -------------------------------------------------------------------------
    DataSet tblTiposAtendimento;
    DataSet tblAreasAtendimento;
    DataSet tblAtendimentos;       // the current client's
    DataSet tblComentarios;        // the current attendance's
    DataSet tblHistorico;
    DataSet tblInterrupcoes;
    DataSet tblInterrupcoesAtuais; // outages without an end

    // ---- work orders, notes and adjustments of the current client -------------------
    DataSet tblOrdens;
    DataSet tblObservacoes;
    DataSet tblAjustes;

    // ---- code tables ---------------------------------------------------------------------------
    DataSet tblCancelamentos;
    DataSet tblAtendentes;
    DataSet tblModems;
    DataSet tblTecnicos;
    DataSet tblVendedores;
    DataSet tblCaixas;             // the sellers' table seen as tills
    DataSet tblGrupos;
    DataSet tblCondominios;
    DataSet tblTrabalhos;

    // ---- telecom invoices of the current client --------------------------------------------
    DataSet tblNotas;
    DataSet tblNotasItens;         // the current invoice's

private:
    void criarDataSets(TdtmOrvanel &orvanel);
    void criarCampos();
    void instalarRegras(TdtmOrvanel &orvanel);
    void instalarAtendimento(DataSet &ds);
    void instalarOrdens();
    void instalarNotas();
    void calcularNota(DataSet &d);
    void fecharAtendimento(DataSet &ordem);
    void semear();
    QString tipoCadastro(const QVariant &idCliente);
    QString GerarProtocoloAtendimentoEm(const QVariant &idCliente, const QDate &dia);

    Connection &m_conexao;
    TdtmOrvanel &m_orvanel;
    RegrasEdicao m_regras;
    DataSet m_usuarios;         // names of the notes' authors
    DataSet m_atendimentoOrdem; // the attendance a work order closes, by its key
    std::function<QDateTime()> m_relogioServidor;
    QString m_codigoBase;
    QString m_cidade;
    int m_ultimaNota = 0;
};

extern TdtmTembrin *dtmTembrin;
