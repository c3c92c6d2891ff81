#include "movChequesContasBancarias.h"
#include "dtmOrvanel.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TmovChequesContasBancarias::TmovChequesContasBancarias(QWidget *parent) : TmstMaster(QStringLiteral("movChequesContasBancarias"), parent)
{
    setWindowTitle(QStringLiteral("Selecionar Conta Bancária"));
    resize(420, 300);

    auto *raiz = new QVBoxLayout(pnlCorpo);
    grdContas = new DBGrid(pnlCorpo);
    grdContas->setObjectName(QStringLiteral("grdContas"));
    grdContas->setDataSource(&dtmOrvanel->tblContasBancarias);
    grdContas->setColumns({QStringLiteral("TX_DESCRICAO")}, {QStringLiteral("Conta Bancária")});
    grdContas->setColumnWidths({360});
    grdContas->setReadOnly(true);
    grdContas->setRowSelect(true);
    raiz->addWidget(grdContas);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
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

void TmovChequesContasBancarias::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    Cursor::setNormal();
}
