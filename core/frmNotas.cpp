#include "frmNotas.h"

#include "dtmSistema.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmNotas::TfrmNotas(QWidget *parent) : TmstMaster(QStringLiteral("frmNotas"), parent)
{
    setWindowTitle(QStringLiteral("Notas da Versão"));
    auto *layout = new QVBoxLayout(pnlCorpo);
    memNotas = new QPlainTextEdit(pnlCorpo);
    memNotas->setObjectName(QStringLiteral("memNotas"));
    memNotas->setReadOnly(true);
    layout->addWidget(memNotas, 1);
    auto *rodape = new QHBoxLayout;
    chkOcultarNotas = new QCheckBox(QStringLiteral("Não mostrar novamente"), pnlCorpo);
    chkOcultarNotas->setObjectName(QStringLiteral("chkOcultarNotas"));
    rodape->addWidget(chkOcultarNotas);
    rodape->addStretch();
    btnFechar = new QPushButton(QStringLiteral("Fechar"), pnlCorpo);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);
    resize(480, 360);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    QStringList linhas;
    if (dtmSistema) {
        linhas << QStringLiteral("%1 %2").arg(dtmSistema->AppVerInfo.CompanyName(),
                                              dtmSistema->AppVerInfo.OriginalFilename())
               << QString() << QStringLiteral("Versão %1").arg(dtmSistema->VersaoPrograma) << QString();
        if (dtmSistema->NotasVersao.isEmpty())
            linhas << QStringLiteral("* Notas não informada para esta versão");
        else
            linhas << dtmSistema->NotasVersao;
    }
    memNotas->setPlainText(linhas.join(u'\n'));
}

void TfrmNotas::FormClose()
{
    TmstMaster::FormClose();
    if (dtmSistema) dtmSistema->GravarOcultarNotas(chkOcultarNotas->isChecked());
}
