#include "dtmVistane.h"
#include "ModuloDados.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"

TdtmVistane *dtmVistane = nullptr;

using ModuloDados::definir;
using ModuloDados::usuarioDoSistema;

TdtmVistane::TdtmVistane(QObject *parent) : TdtmVistane(dtmSistema->IBODatabase(), *dtmOrvanel, {}, parent) {}

TdtmVistane::TdtmVistane(Connection &conexao, TdtmOrvanel &orvanel, std::function<int()> idUsuario, QObject *parent)
    : QObject(parent), m_conexao(conexao),
      m_regras(QStringLiteral("TdtmVistane"), conexao, usuarioDoSistema(std::move(idUsuario)))
{
    setObjectName(QStringLiteral("dtmVistane"));
    criarDataSets(orvanel);
    instalarRegras();
    if (!dtmVistane) dtmVistane = this;
}

TdtmVistane::~TdtmVistane()
{
    if (dtmVistane == this) dtmVistane = nullptr;
}

void TdtmVistane::criarDataSets(TdtmOrvanel &orvanel)
{
    Connection &c = m_conexao;
    definir(tblEquipamentos, c, "tblEquipamentos", "VSN_EQUIPAMENTOS", QStringLiteral("SELECT * FROM VSN_EQUIPAMENTOS ORDER BY TX_DESCRICAO"));
    definir(tblClientesEquipamentos, c, "tblClientesEquipamentos", "VSN_EQUIPAMENTOS",
            QStringLiteral("SELECT * FROM VSN_EQUIPAMENTOS WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY TX_DESCRICAO"));
    tblClientesEquipamentos.setMasterSource(&orvanel.tblClientes, QStringList{QStringLiteral("ID_CLIENTE")});
    for (DataSet *d : {&tblEquipamentos, &tblClientesEquipamentos}) {
        d->addDataField(QStringLiteral("DT_COMPRA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        d->addDataField(QStringLiteral("DT_GARANTIA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    }
}

void TdtmVistane::instalarRegras()
{
    const QString contador = QStringLiteral("VSN_EQUIPAMENTOS");
    m_regras.aplicar(tblEquipamentos, RegraEdicao().chave(QStringLiteral("ID_EQUIPAMENTO"), contador));
    // a client still being inserted is posted first, so the row takes its key
    m_regras.aplicar(tblClientesEquipamentos,
                     RegraEdicao().chave(QStringLiteral("ID_EQUIPAMENTO"), contador).salvaMestre());
}
