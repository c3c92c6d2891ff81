#include "movPagamentosParcelas.h"
#include "dtmOrvanel.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TmovPagamentosParcelas::TmovPagamentosParcelas(QWidget *parent)
    : JanelaParcelas(QStringLiteral("movPagamentosParcelas"), QStringLiteral("Pagamentos - Parcelas"),
                     dtmOrvanel->tblPagamentos, parent)
{
    montarTopo(QStringLiteral("Total de Parcelas"), QStringLiteral(" Tipo de Vencimento "));

    auto *grpSequencia = new QGroupBox(QStringLiteral(" Seqüência "), pnlCorpo);
    auto *gs = new QVBoxLayout(grpSequencia);
    rbNenhuma = new QRadioButton(QStringLiteral("Nenhuma"), grpSequencia);
    rbNenhuma->setObjectName(QStringLiteral("rbNenhuma"));
    rbNenhuma->setChecked(true);
    rbAutomatica = new QRadioButton(QStringLiteral("Automática"), grpSequencia);
    rbAutomatica->setObjectName(QStringLiteral("rbAutomatica"));
    gs->addWidget(rbNenhuma);
    gs->addWidget(rbAutomatica);
    topo->addWidget(grpSequencia);

    btnLancar = montarGrade(QStringLiteral("&Lançar Parcelas"), "btnLancar", QStringLiteral("Documento"));
    connect(btnLancar, &QPushButton::clicked, this, [this] { btnLancarClick(); });
}

PedidoParcelas TmovPagamentosParcelas::Pedido() const
{
    PedidoParcelas p = pedidoComum();
    p.sequenciaAutomatica = rbAutomatica->isChecked();
    return p;
}

void TmovPagamentosParcelas::btnLancarClick()
{
    LancarParcelas(*dtmOrvanel, TipoTitulo::Pagamento, Pedido());
}
