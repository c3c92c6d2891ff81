#include "movCaixaContasCaixa.h"
#include "dtmOrvanel.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include <QHBoxLayout>
#include <QLabel>

TmovCaixaContasCaixa::TmovCaixaContasCaixa(QWidget *parent) : TmstMaster(QStringLiteral("movCaixaContasCaixa"), parent)
{
    setWindowTitle(QStringLiteral("Selecionar Conta do Caixa"));
    resize(520, 320);

    const Escolha e = MontarEscolha(
        &dtmOrvanel->tblContasCaixa,
        {QStringLiteral("TX_DESCRICAO"), QStringLiteral("VL_SALDO"), QStringLiteral("DT_SALDO")},
        {QStringLiteral("Conta do Caixa"), QStringLiteral("Valor Saldo"), QStringLiteral("Data Saldo")}, {260, 110, 90},
        [this](QHBoxLayout *rodape) {
            lblSaldoTotal = new QLabel(pnlCorpo);
            lblSaldoTotal->setObjectName(QStringLiteral("lblSaldoTotal"));
            rodape->addWidget(lblSaldoTotal, 1);
        });
    grdContas = e.grade;
    btnOK = e.ok;
    btnCancelar = e.cancelar;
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
