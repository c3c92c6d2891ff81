#pragma once
// The work-orders data module: work orders with their jobs, products and
// receivables, quotes, work-order invoices and contracts with their
// receivables, the clients' equipment and vehicles, technicians, attendants,
// sellers, series, fiscal natures, order types and the module's
// configuration.  The client registry shows and edits the current client's
// equipment through tblClientesEquipamentos.  One instance (dtmVistane)
// lives for the whole run, created after the retail module; its creation
// handler (DataModuleCreate) runs at every start.
#include "RegrasEdicao.h"
#include "db/DataSet.h"
#include <QObject>
#include <functional>

class Connection;
class TdtmOrvanel;
class TdtmPelmora;

class TdtmVistane : public QObject {
    Q_OBJECT
public:
    // On the system data module's connection and current user, beside dtmOrvanel.
    explicit TdtmVistane(QObject *parent = nullptr);
    // On any connection, beside `orvanel`; `idUsuario` gives the user of the
    // record stamps (empty: the system data module's IdUsuario).
    TdtmVistane(Connection &conexao, TdtmOrvanel &orvanel, std::function<int()> idUsuario = {},
                QObject *parent = nullptr);
    ~TdtmVistane() override;

    // The creation handler, run once at every start before the login: the
    // configuration row, the receivables of an older origin code moved to
    // the module's, and the module's numbering rows where they are missing
    // (each starting at the highest numeric code of its table).
    void DataModuleCreate();

    // The retail module, created before this one, names the products of the
    // quotes, work orders and invoices (lookup TX_PRODUTO through its
    // product list).
    void LigarVarejo(TdtmPelmora &pelmora);

    // The last document number the module drew.
    QString UltimoNumero() const { return m_regras.ultimoNumero(); }

    // Origin code of the receivables of invoices and contracts.
    static QString OrigemRecebimentos();
    // Origin code of a work order's receivables.
    static QString OrigemRecebimentosOrdens();
    // The two statements run as the module is made that move receivables
    // written with older origin codes to the current ones: (new, old) and
    // (new, old, description's start).  Each reads only the rows of the
    // origin it looks for, through the origin's index.
    static QString SqlOrigemNotasAntiga();
    static QString SqlOrigemOrdens();

    // ---- configuration -----------------------------------------------------------------
    DataSet tblConfiguracao;

    // ---- work orders ---------------------------------------------------------------------
    DataSet tblOrdens;
    DataSet tblOrdensServicos;
    DataSet tblOrdensProdutos;
    DataSet tblOrdensRecebimentos;

    // ---- quotes --------------------------------------------------------------------------
    DataSet tblOrcamentos;
    DataSet tblOrcamentosServicos;
    DataSet tblOrcamentosProdutos;

    // ---- invoices ------------------------------------------------------------------------
    DataSet tblNotas;
    DataSet tblNotasServicos;
    DataSet tblNotasProdutos;
    DataSet tblNotasRecebimentos;

    // ---- contracts -----------------------------------------------------------------------
    DataSet tblContratos;
    DataSet tblContratosServicos;
    DataSet tblContratosRecebimentos;

    // ---- equipment: every row, and the current client's ---------------------------
    DataSet tblEquipamentos;
    DataSet tblClientesEquipamentos;

    // ---- code tables -----------------------------------------------------------------------
    DataSet tblVeiculos;
    DataSet tblSeries;
    DataSet tblTecnicos;
    DataSet tblServicos;
    DataSet tblTiposOrdens;
    DataSet tblNatureza;
    DataSet tblVendedores;
    DataSet tblAtendentes;

private:
    void criarDataSets(TdtmOrvanel &orvanel);
    void criarPesquisas(TdtmOrvanel &orvanel);
    void instalarRegras();
    void instalarRecebimentos();
    QVariant contaCliente(const QVariant &idCliente);
    void criarNumeracao(const char *tabela, const char *descricao, const char *coluna);

    Connection &m_conexao;
    RegrasEdicao m_regras;
};

extern TdtmVistane *dtmVistane;
