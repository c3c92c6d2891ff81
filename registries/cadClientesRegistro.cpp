#include "cadClientesRegistro.h"
#include "Relogio.h"

#include "SelecaoClientes.h"
#include "db/DataSet.h"
#include "dtmMirelda.h"
#include "dtmOrvanel.h"
#include "ui/EventGuard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QComboBox *lista(DataSet &ds, const char *chave, const char *texto, const char *nome)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(nome));
    c->addItem(QString(), QVariant());
    if (!ds.isActive()) ds.open();
    for (ds.first(); !ds.eof(); ds.next())
        c->addItem(ds.fieldByName(QLatin1String(texto)).asString(), ds.fieldByName(QLatin1String(chave)).value());
    return c;
}

}

TcadClientesRegistro::TcadClientesRegistro(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("cadClientesRegistro"));
    setWindowTitle(QString::fromUtf8("Clientes - Registro no Histórico"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    v->addLayout(f);
    edtData = new QDateEdit(Relogio::Hoje());
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtData->setCalendarPopup(true);
    TdtmMirelda &m = *dtmMirelda;
    cmbAcao = lista(m.tblAcoes, "ID_ACAO", "TX_DESCRICAO", "cmbAcao");
    cmbAtendente = lista(m.tblAtendentes, "ID_FUNCIONARIO", "TX_NOME", "cmbAtendente");
    cmbSituacao = lista(m.tblSituacoes, "ID_SITUACAO", "TX_DESCRICAO", "cmbSituacao");
    memObservacoes = new QPlainTextEdit;
    memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
    f->addRow(QStringLiteral("Data"), edtData);
    f->addRow(QString::fromUtf8("Ação"), cmbAcao);
    f->addRow(QStringLiteral("Atendente"), cmbAtendente);
    f->addRow(QString::fromUtf8("Situação"), cmbSituacao);
    f->addRow(QString::fromUtf8("Observações"), memObservacoes);
    auto *b = new QHBoxLayout;
    btnRegistrar = new QPushButton(QStringLiteral("Registrar"));
    btnRegistrar->setObjectName(QStringLiteral("btnRegistrar"));
    btnCancelar = new QPushButton(QString::fromUtf8("NÃO Registrar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    b->addStretch();
    b->addWidget(btnRegistrar);
    b->addWidget(btnCancelar);
    v->addLayout(b);
    connect(btnRegistrar, &QPushButton::clicked, this, [this] { runGuarded([this] { btnRegistrarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { runGuarded([this] { btnCancelarClick(); }); });
}

void TcadClientesRegistro::btnRegistrarClick()
{
    SelecaoClientes::Registro r;
    r.data = edtData->date();
    r.acao = cmbAcao->currentData();
    r.atendente = cmbAtendente->currentData();
    r.situacao = cmbSituacao->currentData();
    r.observacoes = memObservacoes->toPlainText();
    if (SelecaoClientes::RegistrarHistorico(dtmOrvanel->tblClientes, dtmMirelda->tblClientesHistorico, r)) accept();
}

void TcadClientesRegistro::btnCancelarClick()
{
    reject();
}
