#include "movCaixaContasCaixa.h"
#include "dtmOrvanel.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TmovCaixaContasCaixa::TmovCaixaContasCaixa(QWidget *parent) : TmstMaster(QStringLiteral("movCaixaContasCaixa"), parent)
{
    setWindowTitle(QStringLiteral("Selecionar Conta do Caixa"));
    resize(520, 320);

    auto *raiz = new QVBoxLayout(pnlCorpo);
    grdContas = new DBGrid(pnlCorpo);
    grdContas->setObjectName(QStringLiteral("grdContas"));
    grdContas->setDataSource(&dtmOrvanel->tblContasCaixa);
    grdContas->setColumns({QStringLiteral("TX_DESCRICAO"), QStringLiteral("VL_SALDO"), QStringLiteral("DT_SALDO")},
                          {QStringLiteral("Conta do Caixa"), QStringLiteral("Valor Saldo"), QStringLiteral("Data Saldo")});
    grdContas->setColumnWidths({260, 110, 90});
    grdContas->setReadOnly(true);
    grdContas->setRowSelect(true);
    raiz->addWidget(grdContas);

    auto *rodape = new QHBoxLayout;
    lblSaldoTotal = new QLabel(pnlCorpo);
    lblSaldoTotal->setObjectName(QStringLiteral("lblSaldoTotal"));
    rodape->addWidget(lblSaldoTotal, 1);
    btnOK = new QPushButton(QStringLiteral("OK"), pnlCorpo);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), pnlCorpo);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    rodape->addWidget(btnOK);
    rodape->addWidget(btnCancelar);
    raiz->addLayout(rodape);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdContas, &DBGrid::doubleClicked, this, &QDialog::accept);
}

void TmovCaixaContasCaixa::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    FormShow();
}

void TmovCaixaContasCaixa::FormShow()
{
    Cursor::setNormal();
    DataSet &contas = dtmOrvanel->tblContasCaixa;
    Currency total;
    if (contas.isActive()) {
        const int saldo = contas.fieldByName(QStringLiteral("VL_SALDO")).index();
        const int linhas = contas.recordCount();
        for (int i = 0; i < linhas; ++i) {
            const QVariant v = contas.valueAt(i, saldo);
            if (!v.isNull()) total += Currency::fromDouble(v.toDouble());
        }
    }
    lblSaldoTotal->setText(QStringLiteral("Saldo Total: ") + total.toString(2, true));
}
