#include "TransferenciaDia.h"
#include "EscritaGuardada.h"
#include "MovimentoDiario.h"

#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

TTransferenciaDia::TTransferenciaDia(const QString &nome, const QString &titulo, DataSet &dia, QWidget *parent)
    : TmstMaster(nome, parent), m_dia(dia), m_transferencias(dtmOrvanel->tblTransferencias)
{
    setWindowTitle(titulo);
    resize(480, 300);
    TdtmOrvanel &o = *dtmOrvanel;
    for (DataSet *d : {&o.tblContasCorrente, &o.tblFormasPagamento})
        if (!d->isActive()) d->open();
    DataSet *ds = &m_transferencias;

    auto *g = new QGridLayout(pnlCorpo);
    auto *grpTipo = new QGroupBox(QStringLiteral("Tipo de Transferência"), pnlCorpo);
    grpTipo->setObjectName(QStringLiteral("grpTipo"));
    auto *ht = new QHBoxLayout(grpTipo);
    rbDebito = new QRadioButton(QStringLiteral("Débito"), grpTipo);
    rbDebito->setObjectName(QStringLiteral("rbDebito"));
    rbCredito = new QRadioButton(QStringLiteral("Crédito"), grpTipo);
    rbCredito->setObjectName(QStringLiteral("rbCredito"));
    auto *grupo = new QButtonGroup(grpTipo);
    grupo->addButton(rbDebito);
    grupo->addButton(rbCredito);
    rbDebito->setChecked(true);
    ht->addWidget(rbDebito);
    ht->addWidget(rbCredito);
    g->addWidget(grpTipo, 0, 0, 1, 2);

    auto conta = [&](const char *nomeControle, const char *campo) {
        auto *c = new DBLookupCombo(pnlCorpo);
        c->setObjectName(QString::fromLatin1(nomeControle));
        c->setDataSource(ds, QString::fromLatin1(campo));
        c->setLookup(&o.tblContasCorrente, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
        return c;
    };
    cmbContaDebito = conta("cmbContaDebito", "ID_CONTA_DEBITO");
    cmbContaCredito = conta("cmbContaCredito", "ID_CONTA_CREDITO");
    cmbFormaPagamento = new DBLookupCombo(pnlCorpo);
    cmbFormaPagamento->setObjectName(QStringLiteral("cmbFormaPagamento"));
    cmbFormaPagamento->setDataSource(ds, QStringLiteral("ID_FORMAPAGAMENTO"));
    cmbFormaPagamento->setLookup(&o.tblFormasPagamento, QStringLiteral("ID_FORMAPAGAMENTO"), QStringLiteral("TX_DESCRICAO"));
    edtDescricao = new DBLineEdit(pnlCorpo);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setDataSource(ds, QStringLiteral("TX_DESCRICAO"));
    edtValor = new DBCurrencyEdit(pnlCorpo);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setDataSource(ds, QStringLiteral("VL_TRANSFERENCIA"));

    int linha = 1;
    auto rotulo = [&](const QString &texto, QWidget *controle) {
        g->addWidget(new QLabel(texto, pnlCorpo), linha, 0);
        g->addWidget(controle, linha++, 1);
    };
    rotulo(QStringLiteral("Conta Corrente para Débito"), cmbContaDebito);
    rotulo(QStringLiteral("Conta Corrente para Crédito"), cmbContaCredito);
    rotulo(QStringLiteral("Forma de Transferência"), cmbFormaPagamento);
    rotulo(QStringLiteral("Descrição"), edtDescricao);
    rotulo(QStringLiteral("Valor"), edtValor);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), pnlCorpo);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), pnlCorpo);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    g->addLayout(botoes, linha, 0, 1, 2);
    g->setColumnStretch(1, 1);

    connect(rbDebito, &QRadioButton::toggled, this, [this](bool) { TipoTransferencia(); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

void TTransferenciaDia::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        TipoTransferencia();
    }
}

void TTransferenciaDia::TipoTransferencia()
{
    DataSet &t = m_transferencias;
    if (!t.isEditing()) return;
    const QVariant propria = m_dia.fieldByName(QStringLiteral("ID_PLANOCONTA")).value();
    const bool debito = rbDebito->isChecked();
    DBLookupCombo *fixa = debito ? cmbContaDebito : cmbContaCredito;
    DBLookupCombo *livre = debito ? cmbContaCredito : cmbContaDebito;
    fixa->setReadOnly(true);
    livre->setReadOnly(false);
    fixa->setBackgroundRole(QPalette::Button);
    livre->setBackgroundRole(QPalette::Base);
    t.fieldByName(debito ? QStringLiteral("ID_CONTA_DEBITO") : QStringLiteral("ID_CONTA_CREDITO")).setValue(propria);
    t.fieldByName(debito ? QStringLiteral("ID_CONTA_CREDITO") : QStringLiteral("ID_CONTA_DEBITO")).clear();
}

bool TTransferenciaDia::Confirmar()
{
    DataSet &t = m_transferencias;
    if (!t.isEditing()) return false;
    // uma caixa com texto que não é valor recusa antes de tudo, com a sua
    // mensagem e o foco; depois o controle em digitação entrega o texto
    if (!t.confirmControls()) return false;
    if (QWidget *foco = focusWidget()) foco->clearFocus();
    const Field &debito = t.fieldByName(QStringLiteral("ID_CONTA_DEBITO"));
    const Field &credito = t.fieldByName(QStringLiteral("ID_CONTA_CREDITO"));
    if (debito.isNull()) {
        Dialogs::information(QStringLiteral("Não é possível fazer uma TRANSFERÊNCIA sem a CONTA DE DÉBITO"));
        cmbContaDebito->setFocus();
        return false;
    }
    if (credito.isNull()) {
        Dialogs::information(QStringLiteral("Não é possível fazer uma TRANSFERÊNCIA sem a CONTA DE CRÉDITO"));
        cmbContaCredito->setFocus();
        return false;
    }
    if (debito.asInteger() == credito.asInteger()) {
        Dialogs::information(QStringLiteral("Não é possível fazer uma TRANSFERÊNCIA para a MESMA CONTA"));
        return false;
    }
    if (t.fieldByName(QStringLiteral("VL_TRANSFERENCIA")).asCurrency() <= Currency()) {
        Dialogs::information(QStringLiteral("Não é possível fazer uma TRANSFERÊNCIA sem VALOR."));
        edtValor->setFocus();
        return false;
    }
    t.fieldByName(QStringLiteral("DT_TRANSFERENCIA")).setValue(m_dia.fieldByName(QStringLiteral("DT_MOVIMENTO")).asDate());
    // written only into a day that is still open in the database, asked in
    // the transaction that writes it: the window may still show a day
    // another user has closed since
    EscritaGuardada g(*t.connection());
    if (MovimentoDiario::ConferirDiaAberto(g, m_dia) && !t.post())
        g.Falhou(QStringLiteral("a transferência de ") + t.fieldByName(QStringLiteral("VL_TRANSFERENCIA")).asCurrency().toString(2));
    if (!g.Confirmar()) {
        Dialogs::warning(QStringLiteral("A transferência não foi gravada: ") + g.Motivo() + u'.');
        return false;
    }
    accept();
    return true;
}

void TTransferenciaDia::FormClose()
{
    TmstMaster::FormClose();
    if (m_transferencias.isEditing()) m_transferencias.cancel();
}
