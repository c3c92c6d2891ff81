#include "cadFormasRecebimento.h"
#include "cadFormasRecebimentoEditar.h"
#include "db/Abort.h"
#include "ui/DBGrid.h"
#include "dtmOrvanel.h"
#include "ui/EventGuard.h"
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QStringList EscolhasNFe()
{
    return {QStringLiteral("Dinheiro\t01"),         QStringLiteral("Cheque\t02"),
            QStringLiteral("Cartão de Crédito\t03"), QStringLiteral("Cartão de Débito\t04"),
            QStringLiteral("Crédito Loja\t05"),      QStringLiteral("Vale Alimentação\t10"),
            QStringLiteral("Vale Refeição\t11"),     QStringLiteral("Vale Presente\t12"),
            QStringLiteral("Vale Combustível\t13"),  QStringLiteral("Duplicata Mercantil\t14"),
            QStringLiteral("Boleto Bancário\t15"),   QStringLiteral("Sem Pagamento\t90"),
            QStringLiteral("Outros\t99")};
}
}

TcadFormasRecebimento::TcadFormasRecebimento(QWidget *parent)
    : TcadTabelaCodigos(QStringLiteral("cadFormasRecebimento"), QStringLiteral("Formas de Recebimento"),
                        dtmOrvanel->tblFormasRecebimento,
                        {{QStringLiteral("TX_DESCRICAO"), QStringLiteral("Descrição"), 240, {}, false},
                         {QStringLiteral("CD_FORMARECEBIMENTO"), QStringLiteral("Código NFe"), 140, EscolhasNFe(), false},
                         {QStringLiteral("TP_LIMITE"), QStringLiteral("Limite"), 50, {}, true},
                         {QStringLiteral("TP_SITUACAO"), QStringLiteral("Situação"), 80, EscolhasSituacao(), false}},
                        parent)
{
    TdtmOrvanel &o = *dtmOrvanel;
    for (DataSet *d : {&o.tblFormasRecebimentoTaxas, &o.tblFormasRecebimentoPrazos, &o.tblPrazosRecebimento,
                       &o.tblContasDespesas, &o.tblContasReceitas, &o.tblContasCredito, &o.tblContasCorrente,
                       &o.tblCentrosCusto, &o.tblReceitasSinteticas}) {
        if (d->isActive()) continue;
        if (d->open()) m_abertos << d;
    }

    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    btnDetalhes = new QPushButton(QStringLiteral("Detalhes"), this);
    btnDetalhes->setObjectName(QStringLiteral("btnDetalhes"));
    rodape->addWidget(btnDetalhes);
    layoutPrincipal->insertLayout(layoutPrincipal->indexOf(grdLista) + 1, rodape);
    connect(btnDetalhes, &QPushButton::clicked, this, guarded([this] { btnDetalhesClick(); }));
}

void TcadFormasRecebimento::btnDetalhesClick()
{
    DataSet &f = tabela();
    if (f.isEmpty() || !f.edit()) Abort();
    QPointer<TcadFormasRecebimentoEditar> editor = new TcadFormasRecebimentoEditar(this);
    editor->exec();
    delete editor.data();
    // the keys typed next go to the list, not to this button
    grdLista->focusFirstCell();
}

void TcadFormasRecebimento::FormClose()
{
    TcadTabelaCodigos::FormClose();
    // what this window opened is closed again; what it found open stays
    for (DataSet *d : m_abertos) d->close();
    m_abertos.clear();
}
