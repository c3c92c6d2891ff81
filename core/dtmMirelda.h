#pragma once
// The client-relations data module: the code tables that classify clients,
// suppliers and prospects, the geography tables, the contact history of
// clients, suppliers and prospects, the module's configuration and the
// attendants drawn from the staff table.  One instance (dtmMirelda) lives for
// the whole run; the registries, the collection desk and the reports drive its
// datasets directly.  It is created before the financial data module, so its
// client and supplier history are tied to that module afterwards
// (LigarFinanceiro).
#include "RegrasEdicao.h"
#include "db/DataSet.h"
#include <QObject>
#include <functional>

class Connection;
class TdtmOrvanel;

class TdtmMirelda : public QObject {
    Q_OBJECT
public:
    // On the system data module's connection and current user.
    explicit TdtmMirelda(QObject *parent = nullptr);
    // On any connection; `idUsuario` gives the user of the record stamps
    // (empty: the system data module's IdUsuario).
    explicit TdtmMirelda(Connection &conexao, std::function<int()> idUsuario = {}, QObject *parent = nullptr);
    ~TdtmMirelda() override;

    // Makes the client history a detail of the financial module's clients and
    // the supplier history one of its suppliers, and gives the clients their
    // segment and activity names from this module's lists.
    void LigarFinanceiro(TdtmOrvanel &orvanel);

    // ---- classification ------------------------------------------------------
    DataSet tblOrigens;
    DataSet tblSegmentos;
    DataSet tblAtividades;
    DataSet tblAcoes;
    DataSet tblSituacoes;
    DataSet tblPerfisClientes;
    DataSet tblPerfisFornecedores;
    DataSet tblPerfisPotenciais;

    // ---- geography -------------------------------------------------------------
    DataSet tblRegioes;
    DataSet tblPaises;
    DataSet tblEstados;
    DataSet tblCidades;
    DataSet tblBairros;

    // ---- configuration and the attendants (staff of its attendants' function) ----
    DataSet tblConfiguracao;
    DataSet tblAtendentes;

    // ---- prospects -----------------------------------------------------------------
    DataSet tblPotenciais;
    DataSet tblPotenciaisContatos;
    DataSet tblPotenciaisHistorico;

    // ---- contact history of clients and suppliers ---------------------------------
    DataSet tblClientesHistorico;
    DataSet tblFornecedoresHistorico;

private:
    void criarDataSets();
    void criarPesquisas();
    void instalarRegras();

    Connection &m_conexao;
    RegrasEdicao m_regras;
};

extern TdtmMirelda *dtmMirelda;
