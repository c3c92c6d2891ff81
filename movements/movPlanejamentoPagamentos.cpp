#include "movPlanejamentoPagamentos.h"
#include "dtmOrvanel.h"
#include "ui/DBGrid.h"
#include "ui/EventGuard.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// what the released, unpaid payables planned on an account will take from it:
// open ones only, as the cash flow counts them (a cancelled or suspended
// payable takes nothing)
const QString Planejado = QStringLiteral(
    "COALESCE((SELECT SUM(P.VL_DOCUMENTO) FROM ORV_PAGAMENTOS P WHERE P.ID_CONTA_DEBITO = C.ID_PLANOCONTA "
    "AND P.TP_PAGAMENTO = 'R' AND P.DT_PAGAMENTO IS NULL AND P.TP_SITUACAO <> 'S' AND P.TP_SITUACAO <> 'X' "
    "AND P.TP_LIBERADO = 'S'), 0)");
}

TmovPlanejamentoPagamentos::TmovPlanejamentoPagamentos(QWidget *parent)
    : TMarcacaoTitulos(QStringLiteral("movPlanejamentoPagamentos"), Tipo::PlanejamentoPagamentos, parent)
{
    setWindowTitle(QStringLiteral("Planejamento de Pagamentos"));
    resize(900, 620);
    TdtmOrvanel &o = *dtmOrvanel;
    Colunas({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_CREDITO"), QStringLiteral("TX_FAVORECIDO"),
             QStringLiteral("VL_DOCUMENTO"), QStringLiteral("ID_CONTA_DEBITO"), QStringLiteral("ID_FORMA_CREDITO"),
             QStringLiteral("ID_TIPOPAGAMENTO")},
            {QStringLiteral("Vencimento"), QStringLiteral("Documento"), QStringLiteral("Favorecido"),
             QStringLiteral("Valor Documento"), QStringLiteral("Conta Corrente"), QStringLiteral("Forma Pgto"),
             QStringLiteral("Tipo Pgto")},
            {QStringLiteral("ID_CONTA_DEBITO"), QStringLiteral("ID_FORMA_CREDITO"), QStringLiteral("ID_TIPOPAGAMENTO")});
    grdTitulos->setPickList(QStringLiteral("ID_CONTA_DEBITO"),
                            ItensLista(o.tblContasCorrente, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO")));
    grdTitulos->setPickList(QStringLiteral("ID_FORMA_CREDITO"),
                            ItensLista(o.tblFormasPagamento, QStringLiteral("ID_FORMAPAGAMENTO"),
                                       QStringLiteral("TX_DESCRICAO")));
    grdTitulos->setPickList(QStringLiteral("ID_TIPOPAGAMENTO"),
                            ItensLista(o.tblTiposPagamento, QStringLiteral("ID_TIPOPAGAMENTO"),
                                       QStringLiteral("TX_DESCRICAO")));

    btnTodos = new QPushButton(QStringLiteral("&Todos"), pnlCorpo);
    btnTodos->setObjectName(QStringLiteral("btnTodos"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), pnlCorpo);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnAtualizarCalculos = new QPushButton(QStringLiteral("Atualizar Cálculos"), pnlCorpo);
    btnAtualizarCalculos->setObjectName(QStringLiteral("btnAtualizarCalculos"));
    linhaFiltros->addWidget(btnTodos);
    linhaFiltros->addWidget(btnFechar);
    linhaBotoes->insertWidget(0, btnAtualizarCalculos);

    Connection &c = o.conexao();
    qryContasBancarias.setConnection(&c);
    qryContasBancarias.setObjectName(QStringLiteral("qryContasBancarias"));
    qryContasBancarias.setReadOnly(true);
    qryContasBancarias.setSql(
        QStringLiteral("SELECT C.ID_CONTABANCARIA, C.TX_DESCRICAO, C.VL_SALDO_DISPONIVEL, %1 AS VL_PAGAMENTOS, "
                       "C.VL_TRANSFERENCIAS, C.VL_EMPRESTIMO, C.VL_SALDO_BANCARIO, C.VL_ESPECIAL, "
                       "COALESCE(C.VL_SALDO_DISPONIVEL, 0) - %1 AS VL_SALDO_FUTURO "
                       "FROM ORV_CONTASBANCARIAS C ORDER BY C.TX_DESCRICAO")
            .arg(Planejado));
    qryContasCaixa.setConnection(&c);
    qryContasCaixa.setObjectName(QStringLiteral("qryContasCaixa"));
    qryContasCaixa.setReadOnly(true);
    qryContasCaixa.setSql(QStringLiteral("SELECT C.ID_CONTACAIXA, C.TX_DESCRICAO, C.VL_SALDO, %1 AS VL_PAGAMENTOS, "
                                         "CAST(0 AS DOUBLE PRECISION) AS VL_TRANSFERENCIAS, "
                                         "COALESCE(C.VL_SALDO, 0) - %1 AS VL_SALDO_FUTURO "
                                         "FROM ORV_CONTASCAIXA C ORDER BY C.TX_DESCRICAO")
                              .arg(Planejado));

    pcContas = new QTabWidget(pnlCorpo);
    pcContas->setObjectName(QStringLiteral("pcContas"));
    auto grade = [this](DataSet &ds, const char *nome, const QStringList &campos, const QStringList &titulos) {
        auto *g = new DBGrid(pcContas);
        g->setObjectName(QString::fromLatin1(nome));
        g->setReadOnly(true);
        g->setRowSelect(true);
        g->setDataSource(&ds);
        g->setColumns(campos, titulos);
        QList<int> larguras;
        for (const QString &t : titulos) larguras << std::max(100, g->fontMetrics().horizontalAdvance(t) + 24);
        if (!larguras.isEmpty()) larguras[0] = 200;
        g->setColumnWidths(larguras);
        return g;
    };
    grdContasBancarias = grade(qryContasBancarias, "grdContasBancarias",
                               {QStringLiteral("TX_DESCRICAO"), QStringLiteral("VL_SALDO_DISPONIVEL"),
                                QStringLiteral("VL_PAGAMENTOS"), QStringLiteral("VL_TRANSFERENCIAS"),
                                QStringLiteral("VL_EMPRESTIMO"), QStringLiteral("VL_SALDO_BANCARIO"),
                                QStringLiteral("VL_ESPECIAL"), QStringLiteral("VL_SALDO_FUTURO")},
                               {QStringLiteral("Descrição"), QStringLiteral("Saldo Disponível"),
                                QStringLiteral("Vl Pagamentos"), QStringLiteral("Vl Transferências"),
                                QStringLiteral("Vl Empréstimos"), QStringLiteral("Saldo Bancário"),
                                QStringLiteral("Vl Especial"), QStringLiteral("Saldo Futuro")});
    grdContasCaixa = grade(qryContasCaixa, "grdContasCaixa",
                           {QStringLiteral("TX_DESCRICAO"), QStringLiteral("VL_SALDO"), QStringLiteral("VL_PAGAMENTOS"),
                            QStringLiteral("VL_TRANSFERENCIAS"), QStringLiteral("VL_SALDO_FUTURO")},
                           {QStringLiteral("Descrição"), QStringLiteral("Saldo Real"), QStringLiteral("Vl Pagamentos"),
                            QStringLiteral("Vl Tranferências"), QStringLiteral("Vl Saldo Futuro")});
    pcContas->addTab(grdContasBancarias, QStringLiteral("Contas Bancárias"));
    pcContas->addTab(grdContasCaixa, QStringLiteral("Contas de Caixa"));
    pcContas->addTab(new QWidget(pcContas), QStringLiteral("Transferências"));
    pcContas->addTab(new QWidget(pcContas), QStringLiteral("Empréstimos"));
    corpo->addWidget(pcContas);
    // Tab goes along the filter row, then the grid and the buttons under it
    setTabOrder(btnSelecionar, btnTodos);
    setTabOrder(btnTodos, btnFechar);
    setTabOrder(btnFechar, grdTitulos);
    setTabOrder(grdTitulos, btnAtualizarCalculos);
    setTabOrder(btnAtualizarCalculos, btnVisualizar);
    setTabOrder(btnVisualizar, pcContas);

    connect(btnTodos, &QPushButton::clicked, this, guarded([this] { Todos(); }));
    connect(btnAtualizarCalculos, &QPushButton::clicked, this, guarded([this] { AtualizarCalculos(); }));

    // the released payables from the start
    Selecionar();
}

void TmovPlanejamentoPagamentos::showEvent(QShowEvent *e)
{
    TMarcacaoTitulos::showEvent(e);
    if (m_mostrada) return;
    m_mostrada = true;
    AtualizarCalculos();
}

void TmovPlanejamentoPagamentos::Todos()
{
    Abrir(QString(), {});
}

void TmovPlanejamentoPagamentos::AtualizarCalculos()
{
    DataSet &t = Titulos();
    if (t.isEditing() && !t.post()) return;
    for (DataSet *d : {&qryContasBancarias, &qryContasCaixa}) {
        d->close();
        d->open();
    }
}
