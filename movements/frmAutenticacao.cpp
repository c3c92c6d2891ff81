#include "frmAutenticacao.h"
#include "dtmSistema.h"
#include "settings/IniFile.h"
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAutenticacao::TfrmAutenticacao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAutenticacao"));
    setWindowTitle(QStringLiteral("Autenticação"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Digite a Senha de Autenticação:"), this));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    layout->addWidget(edtSenha);
    auto *botoes = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // hidden, not released: the caller reads the typed text afterwards
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void TfrmAutenticacao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    edtSenha->setFocus();
}

bool TfrmAutenticacao::Autorizar()
{
    edtSenha->clear();
    if (exec() != QDialog::Accepted) return false;
    return CodigosIguais(edtSenha->text(), CodigoAutorizacao());
}

QString TfrmAutenticacao::CodigoAutorizacao(const QString &pastaPrograma)
{
    QString pasta = pastaPrograma;
    if (pasta.isEmpty() && dtmSistema) pasta = dtmSistema->PastaSistema;
    const IniFile ini(QDir(pasta).filePath(QStringLiteral("sistema.ini")));
    return ini.readString(QStringLiteral("Cobranca"), QStringLiteral("Autorizacao"), QStringLiteral("6294"));
}

bool TfrmAutenticacao::CodigosIguais(const QString &digitado, const QString &codigo)
{
    const QByteArray a = digitado.toUtf8(), b = codigo.toUtf8();
    unsigned diferenca = unsigned(a.size() ^ b.size());
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        diferenca |= unsigned(uchar(i < a.size() ? a[i] : 0) ^ uchar(i < b.size() ? b[i] : 0));
    return diferenca == 0 && !codigo.isEmpty();
}
