#include "cadAssinantesTroco.h"
#include "ui/DBEdit.h"
#include "ui/Dialogs.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TcadAssinantesTroco::TcadAssinantesTroco(Currency valorBaixado, QWidget *parent)
    : TmstMaster(QStringLiteral("cadAssinantesTroco"), parent)
{
    setWindowTitle(QStringLiteral("Troco"));
    auto *forma = new QFormLayout(pnlCorpo);
    const auto caixa = [&](const char *nome, const QString &rotulo, bool somenteLeitura) {
        auto *e = new DBCurrencyEdit(pnlCorpo);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(somenteLeitura);
        if (somenteLeitura) e->setFocusPolicy(Qt::NoFocus);
        forma->addRow(rotulo, e);
        return e;
    };
    edtValorBaixado = caixa("edtValorBaixado", QStringLiteral("Valor Baixado"), true);
    edtValorRecebido = caixa("edtValorRecebido", QStringLiteral("Valor Recebido"), false);
    edtTroco = caixa("edtTroco", QStringLiteral("Troco"), true);
    btnOK = new QPushButton(QStringLiteral("OK"), pnlCorpo);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    forma->addRow(btnOK);

    edtValorBaixado->setCurrency(valorBaixado);
    connect(edtValorRecebido, &DBLineEdit::exited, this, &TcadAssinantesTroco::edtValorRecebidoExit);
    connect(btnOK, &QPushButton::clicked, this, &TcadAssinantesTroco::btnOKClick);
    edtValorRecebido->setFocus();
}

// What the subscriber handed over, as the box reads it (a text it cannot
// read is told by the box itself).  Less than the amount settled is said so,
// naming both amounts, and no change is shown.  `recebido` is empty when
// nothing was typed.
bool TcadAssinantesTroco::lerRecebido(std::optional<Currency> *recebido, bool focar)
{
    recebido->reset();
    edtTroco->setValue(QVariant());
    if (focar ? !edtValorRecebido->confirmReadable() : edtValorRecebido->hasUnreadableText()) return false;
    if (edtValorRecebido->isEmpty()) return true;
    const Currency lido = edtValorRecebido->currency(), baixado = edtValorBaixado->currency();
    if (lido < baixado) {
        const QString erro = QStringLiteral("O valor recebido (%1) é menor do que o valor baixado (%2): faltam %3.")
                                 .arg(lido.toString(2, true), baixado.toString(2, true), (baixado - lido).toString(2, true));
        if (focar) refuseBox(edtValorRecebido, erro);
        else Dialogs::warning(boxCaption(edtValorRecebido) + QStringLiteral(": ") + erro);
        return false;
    }
    *recebido = lido;
    return true;
}

void TcadAssinantesTroco::edtValorRecebidoExit()
{
    std::optional<Currency> recebido;
    if (lerRecebido(&recebido, false) && recebido) edtTroco->setCurrency(*recebido - edtValorBaixado->currency());
}

// "OK" closes the calculator unless the amount handed over is short of the
// amount settled (or does not read): then it stays open on "Valor Recebido".
void TcadAssinantesTroco::btnOKClick()
{
    std::optional<Currency> recebido;
    if (!lerRecebido(&recebido, true)) return;
    if (recebido) edtTroco->setCurrency(*recebido - edtValorBaixado->currency());
    accept();
}
