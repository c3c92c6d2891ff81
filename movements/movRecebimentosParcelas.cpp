#include "movRecebimentosParcelas.h"
#include "dtmOrvanel.h"
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

TmovRecebimentosParcelas::TmovRecebimentosParcelas(QWidget *parent)
    : JanelaParcelas(QStringLiteral("movRecebimentosParcelas"), QStringLiteral("Recebimentos - Parcelas"),
                     dtmOrvanel->tblRecebimentos, parent)
{
    QGridLayout *gv = montarTopo(QStringLiteral("N de Parcelas"), QStringLiteral(" Vencimento "));
    rbMesmoVencimento = new QRadioButton(QStringLiteral("Mesmo Vencimento"), gv->parentWidget());
    rbMesmoVencimento->setObjectName(QStringLiteral("rbMesmoVencimento"));
    gv->addWidget(rbMesmoVencimento, 2, 0, 1, 3);

    btnConfirmar = montarGrade(QStringLiteral("&Lançar"), "btnConfirmar", QStringLiteral("Documento Crédito"));
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
}

PedidoParcelas TmovRecebimentosParcelas::Pedido() const
{
    PedidoParcelas p = pedidoComum();
    if (!rbCadaDia->isChecked() && rbMesmoVencimento->isChecked()) p.vencimento = TipoVencimento::MesmoVencimento;
    return p;
}

void TmovRecebimentosParcelas::btnConfirmarClick()
{
    LancarParcelas(*dtmOrvanel, TipoTitulo::Recebimento, Pedido());
}
