#include "relTransferencias.h"
#include "LayoutListagem.h"
#include "Relogio.h"
#include "dtmSistema.h"
#include "db/Connection.h"
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace LayoutsTransferencias {

Report RelatorioTransferencias()
{
    const QString valor = QStringLiteral("#,0.00;-#,0.00");
    Listagem::Definicao d;
    d.nome = QStringLiteral("Relatório de Transferências");
    d.pipeline = QStringLiteral("Transferencias");
    d.orientacao = Orientation::Landscape;
    d.colunas = {
        {QStringLiteral("Data"), QStringLiteral("DT_TRANSFERENCIA"), 0, 20, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Conta Débito"), QStringLiteral("TX_CONTA_DEBITO"), 22, 58},
        {QStringLiteral("Conta Crédito"), QStringLiteral("TX_CONTA_CREDITO"), 82, 58},
        {QStringLiteral("Descrição"), QStringLiteral("TX_DESCRICAO"), 142, 66},
        {QStringLiteral("Documento"), QStringLiteral("TX_DOCUMENTO"), 210, 35},
        {QStringLiteral("Valor"), QStringLiteral("VL_TRANSFERENCIA"), 247, 30, valor},
    };
    d.rotuloTotal = QStringLiteral("Valor Total");
    d.xRotulo = 180;
    d.somasTotal = {{QStringLiteral("VL_TRANSFERENCIA"), 237, 40, valor}};
    return Listagem::Montar(d);
}

} // namespace LayoutsTransferencias

TrelTransferencias::TrelTransferencias(QWidget *owner, Connection *conexao)
    : TrelPadrao(owner, QStringLiteral("relTransferencias")),
      pplTransferencias(QStringLiteral("Transferencias"), &qryTransferencias),
      m_layout(LayoutsTransferencias::RelatorioTransferencias())
{
    setWindowTitle(QStringLiteral("Relatório de Transferências"));
    Connection &c = conexao ? *conexao : dtmSistema->IBODatabase();
    qryTransferencias.setConnection(&c);
    qryTransferencias.setReadOnly(true);
    const auto lista = [&](const QString &sql) { return ListaLeitura(c, sql); };
    m_tblPlanoContas = lista(QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS"));
    m_tblPlanoContas->open();
    const QString contas = QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS WHERE TP_CONTA = 'A' "
                                          "AND TP_CONTACORRENTE = 'S' AND TP_SITUACAO = 'A' ORDER BY TX_TITULO");
    m_tblDebito = lista(contas);
    m_tblCredito = lista(contas);
    const QMetaType texto(QMetaType::QString);
    qryTransferencias.addLookupField(QStringLiteral("TX_CONTA_DEBITO"), texto, QStringLiteral("ID_CONTA_DEBITO"),
                                     m_tblPlanoContas.get(), QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
    qryTransferencias.addLookupField(QStringLiteral("TX_CONTA_CREDITO"), texto, QStringLiteral("ID_CONTA_CREDITO"),
                                     m_tblPlanoContas.get(), QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));

    auto *corpo = new QVBoxLayout(pnlCorpo);
    GrupoPeriodo(pnlCorpo, corpo, edtDataInicial, edtDataFinal);
    filtroContaDebito = GrupoFiltroTodos(pnlCorpo, corpo, QStringLiteral(" Conta Corrente Débito "), QStringLiteral("Todas"),
                                         m_tblDebito.get(), QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"),
                                         QStringLiteral("Conta Débito: "), this);
    filtroContaCredito = GrupoFiltroTodos(pnlCorpo, corpo, QStringLiteral(" Conta Corrente Crédito "), QStringLiteral("Todas"),
                                          m_tblCredito.get(), QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"),
                                          QStringLiteral("Conta Crédito: "), this);
    btnVisualizar = BotaoVisualizar(pnlCorpo, corpo);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
}

TrelTransferencias::~TrelTransferencias() { qryTransferencias.close(); }

QDate TrelTransferencias::FimPeriodo() const
{
    return edtDataFinal->Data().isValid() ? edtDataFinal->Data() : Relogio::Hoje();
}

void TrelTransferencias::MontarSql(SqlRelatorio &sql)
{
    sql.Texto(QStringLiteral(" SELECT * FROM ORV_TRANSFERENCIAS WHERE 1=1 "));
    if (filtroContaDebito->Ativo()) sql.Igual(QStringLiteral("AND ID_CONTA_DEBITO = "), filtroContaDebito->Chave());
    if (filtroContaCredito->Ativo()) sql.Igual(QStringLiteral(" AND ID_CONTA_CREDITO = "), filtroContaCredito->Chave());
    sql.Periodo(QStringLiteral("ORV_TRANSFERENCIAS.DT_TRANSFERENCIA"), edtDataInicial->Data(), FimPeriodo());
    sql.Texto(QStringLiteral(" ORDER BY DT_TRANSFERENCIA "));
}

void TrelTransferencias::MontarTextos()
{
    Titulo.clear();
    Periodo = TextoPeriodo(edtDataInicial->Data(), FimPeriodo());
}
