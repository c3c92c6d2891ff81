#pragma once
// The work-orders data module.  This program reads only the clients'
// equipment from it: the client registry shows and edits the current
// client's rows through tblClientesEquipamentos.  One instance (dtmVistane)
// lives for the whole run, created after the retail module; its client
// equipment is a detail of the financial module's clients.
#include "RegrasEdicao.h"
#include "db/DataSet.h"
#include <QObject>
#include <functional>

class Connection;
class TdtmOrvanel;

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

    // ---- equipment: every row, and the current client's ---------------------------
    DataSet tblEquipamentos;
    DataSet tblClientesEquipamentos;

private:
    void criarDataSets(TdtmOrvanel &orvanel);
    void instalarRegras();

    Connection &m_conexao;
    RegrasEdicao m_regras;
};

extern TdtmVistane *dtmVistane;
