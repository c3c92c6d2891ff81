#pragma once
// Record rules shared by the edition data modules (client relations, retail,
// work orders, subscription).  Each dataset declares its rules once:
//
//     regras.aplicar(tblAcoes, RegraEdicao().chave("ID_ACAO"));
//     regras.aplicar(tblClientesHistorico,
//                    RegraEdicao().chave("ID_HISTORICO").historico().salvaMestre());
//     regras.aplicar(tblPedidos, RegraEdicao().chave("ID_PEDIDO").padrao("TP_SITUACAO", "A")
//                                    .hoje("DT_PEDIDO").numero(ModoNumero::Sobrescrever, "CD_PEDIDO"));
//
// and the rules run in the dataset's events:
//  - before insert: a master still being inserted is posted and put back
//    into edit, so the new detail row can take its key;
//  - after insert: the key from its counter, the master's link columns, the
//    defaults in the order declared, the history date and "hh:mm" time
//    (all before the dataset's own afterInsert handler);
//  - before post, after the dataset's own handler: the document number, then
//    the user and time stamps;
//  - calculated fields: the status texts (before the dataset's onCalcFields).
#include "ChavesCarimbos.h"
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class Connection;
class DataSet;

// How the code column takes the number drawn from SIS_NUMERACAO.
enum class ModoNumero {
    Sobrescrever, // whatever the column holds; an empty number (manual numbering) changes nothing
    Preencher,    // only while the column is empty, so a code typed by the user stays
    Sempre,       // the column takes the result even when it is empty
};

// When the number is drawn.
enum class MomentoNumero {
    PrimeiroPost,  // on the post of a new row only
    EnquantoVazio, // on any post while the code column is still empty
};

class RegraEdicao {
public:
    // Key column drawn on insert.  Without a counter: the module's counter of
    // that dataset when it differs from the table (ContadorChave), else the
    // dataset's table.
    RegraEdicao &chave(const QString &campo, const QString &contador = {});
    // Stamps on post (user and time by default).
    RegraEdicao &carimbo(Carimbo tipo);
    // Defaults on insert, set in the order declared.
    RegraEdicao &padrao(const QString &campo, const QVariant &valor);
    RegraEdicao &padrao(const QString &campo, std::function<QVariant(DataSet &)> valor);
    RegraEdicao &hoje(const QString &campo);   // today, the date alone
    RegraEdicao &agora(const QString &campo);  // the date and time of the local clock
    // History row: DT_HISTORICO today, HR_HISTORICO the present time "hh:mm".
    RegraEdicao &historico();
    // Before a new row: the master (the dataset's master source when none is
    // named) is posted when it is being inserted, and then edited again.
    RegraEdicao &salvaMestre(DataSet *mestre = nullptr);
    // Document number into `campo` from the numbering `contador` (the
    // dataset's table when empty) or from a counter chosen by the row
    // (per-series and per-month numberings).
    RegraEdicao &numero(ModoNumero modo, const QString &campo, const QString &contador = {});
    RegraEdicao &numero(ModoNumero modo, const QString &campo, std::function<QString(DataSet &)> contador);
    RegraEdicao &numeroEnquantoVazio();
    // Status text: a calculated text column (40 characters) mapped from the
    // one-letter status; a letter outside the map leaves it empty.
    RegraEdicao &situacoes(const QMap<QString, QString> &textos, const QString &campoTexto = QStringLiteral("TX_SITUACAO"),
                           const QString &campoSituacao = QStringLiteral("TP_SITUACAO"));

private:
    friend class RegrasEdicao;
    struct Padrao {
        QString campo;
        std::function<QVariant(DataSet &)> valor;
    };
    struct Situacao {
        QString campoTexto, campoSituacao;
        QMap<QString, QString> textos;
    };
    QString m_chave, m_contador;
    Carimbo m_carimbo = Carimbo::Completo;
    std::vector<Padrao> m_padroes;
    bool m_historico = false;
    bool m_salvaMestre = false;
    DataSet *m_mestre = nullptr;
    bool m_numera = false;
    ModoNumero m_modoNumero = ModoNumero::Sobrescrever;
    MomentoNumero m_momentoNumero = MomentoNumero::PrimeiroPost;
    QString m_campoNumero, m_contadorNumero;
    std::function<QString(DataSet &)> m_contadorNumeroDe;
    std::vector<Situacao> m_situacoes;
};

// The rules of one data module: its name, the connection that draws keys and
// numbers, and the user of the stamps.
class RegrasEdicao {
public:
    RegrasEdicao(const QString &modulo, Connection &conexao, std::function<int()> idUsuario);

    void aplicar(DataSet &ds, const RegraEdicao &regra);

    QString modulo() const { return m_modulo; }
    Connection &conexao() const { return m_conexao; }
    int idUsuario() const { return m_idUsuario ? m_idUsuario() : 0; }
    // The last document number the module drew (empty for manual numbering).
    QString ultimoNumero() const { return *m_ultimoNumero; }

    // Counter of the keys of a module's dataset whose counter is not named
    // after its table; empty for every other dataset.
    static QString ContadorChave(const QString &modulo, const QString &dataset);

private:
    QString m_modulo;
    Connection &m_conexao;
    std::function<int()> m_idUsuario;
    std::shared_ptr<QString> m_ultimoNumero;
};
