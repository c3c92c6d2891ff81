#include "cadFornecedoresProdutos.h"

#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include "ui/EventGuard.h"

#include <QShowEvent>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

const char *const TcadFornecedoresProdutos::Sql =
    "SELECT P.CD_PRODUTO, P.TX_DESCRICAO, C.DT_COMPRA, CP.NR_QUANTIDADE, CP.TX_UNIDADE, CP.VL_UNITARIO "
    "FROM PLM_PRODUTOS P, PLM_COMPRAS C, PLM_COMPRAS_PRODUTOS CP "
    "WHERE C.ID_FORNECEDOR = :ID_FORNECEDOR AND C.ID_COMPRA = CP.ID_COMPRA AND CP.ID_PRODUTO = P.ID_PRODUTO "
    "AND CP.ID_ITEM IN (SELECT MAX(ID_ITEM) FROM PLM_COMPRAS_PRODUTOS GROUP BY ID_PRODUTO) "
    "ORDER BY P.TX_DESCRICAO, C.DT_COMPRA";

TcadFornecedoresProdutos::TcadFornecedoresProdutos(const QVariant &idFornecedor, QWidget *parent)
    : TmstMaster(QStringLiteral("cadFornecedoresProdutos"), parent),
      m_qry(std::make_unique<DataSet>(&dtmOrvanel->conexao())),
      m_idFornecedor(idFornecedor)
{
    setWindowTitle(QStringLiteral("Produtos Comprados"));
    resize(720, 420);
    m_qry->setObjectName(QStringLiteral("qryProdutos"));
    m_qry->setSql(QString::fromUtf8(Sql));

    auto *v = new QVBoxLayout(pnlCorpo);
    grdProdutos = new DBGrid(pnlCorpo);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdProdutos->setDataSource(m_qry.get());
    grdProdutos->setReadOnly(true);
    grdProdutos->setRowSelect(true);
    grdProdutos->setColumns({QStringLiteral("CD_PRODUTO"), QStringLiteral("TX_DESCRICAO"),
                             QStringLiteral("NR_QUANTIDADE"), QStringLiteral("TX_UNIDADE"),
                             QStringLiteral("VL_UNITARIO"), QStringLiteral("DT_COMPRA")},
                            {QString::fromUtf8("Código"), QString::fromUtf8("Descrição"), QStringLiteral("Quantidade"),
                             QStringLiteral("Un"), QString::fromUtf8("Vl.Unitário"), QStringLiteral("Data Compra")});
    v->addWidget(grdProdutos, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnFechar = new QPushButton(QStringLiteral("&Fechar"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnFechar);
    v->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

TcadFornecedoresProdutos::~TcadFornecedoresProdutos() = default;

void TcadFornecedoresProdutos::FormShow()
{
    BusyCursor espera;
    m_qry->close();
    m_qry->setParam(QStringLiteral("ID_FORNECEDOR"), m_idFornecedor);
    m_qry->open();
}

void TcadFornecedoresProdutos::showEvent(QShowEvent *event)
{
    TmstMaster::showEvent(event);
    if (!event->spontaneous()) runGuarded([this] { FormShow(); });
}

void TcadFornecedoresProdutos::FormClose()
{
    TmstMaster::FormClose();
    m_qry->close();
}
