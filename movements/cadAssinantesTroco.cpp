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
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    edtValorRecebido->setFocus();
}

void TcadAssinantesTroco::edtValorRecebidoExit()
{
    const QString texto = edtValorRecebido->text().trimmed();
    const std::optional<Currency> recebido = texto.isEmpty() ? std::optional<Currency>(Currency())
                                                             : DBCurrencyEdit::parse(texto);
    if (!recebido) {
        edtTroco->setValue(QVariant());
        Dialogs::warning(QStringLiteral("Valor Recebido inválido: \"%1\".").arg(texto));
        return;
    }
    edtTroco->setCurrency(*recebido - edtValorBaixado->currency());
}
