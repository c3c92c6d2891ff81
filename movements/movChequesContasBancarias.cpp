/*
 * Builds the bank-account picker over dtmOrvanel's tblContasBancarias through MontarEscolha, which
 * returns the description grid and the OK and Cancel buttons kept here; a stretch is the footer's
 * only extra content.
 */
#include "movChequesContasBancarias.h"
#include "dtmOrvanel.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include <QHBoxLayout>

TmovChequesContasBancarias::TmovChequesContasBancarias(QWidget *parent) : TmstMaster(QStringLiteral("movChequesContasBancarias"), parent)
{
    setWindowTitle(QStringLiteral("Selecionar Conta Bancária"));
    resize(420, 300);

    const Escolha e = MontarEscolha(&dtmOrvanel->tblContasBancarias, {QStringLiteral("TX_DESCRICAO")},
                                    {QStringLiteral("Conta Bancária")}, {360},
                                    [](QHBoxLayout *rodape) { rodape->addStretch(); });
    grdContas = e.grade;
    btnOK = e.ok;
    btnCancelar = e.cancelar;
}

void TmovChequesContasBancarias::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    // Called after the base showEvent, so the normal cursor is set once the window has been shown.
    Cursor::setNormal();
}
