#include "movRecebimentosParcelas.h"
#include "dtmOrvanel.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QLineEdit *edicao(QWidget *pai, const char *nome, int largura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setFixedWidth(largura);
    return e;
}
}

TmovRecebimentosParcelas::TmovRecebimentosParcelas(QWidget *parent)
    : TmstMaster(QStringLiteral("movRecebimentosParcelas"), parent)
{
    setWindowTitle(QStringLiteral("Recebimentos - Parcelas"));
    resize(560, 420);
    auto *raiz = new QVBoxLayout(pnlCorpo);

    auto *topo = new QHBoxLayout;
    auto *campos = new QGridLayout;
    edtTotalParcelas = edicao(pnlCorpo, "edtTotalParcelas", 60);
    edtPrimeiroVencimento = edicao(pnlCorpo, "edtPrimeiroVencimento", 90);
    edtPrimeiroVencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    campos->addWidget(new QLabel(QStringLiteral("N de Parcelas"), pnlCorpo), 0, 0);
    campos->addWidget(edtTotalParcelas, 1, 0);
    campos->addWidget(new QLabel(QStringLiteral("Primeiro Vencimento"), pnlCorpo), 0, 1);
    campos->addWidget(edtPrimeiroVencimento, 1, 1);
    topo->addLayout(campos);

    auto *grpVencimento = new QGroupBox(QStringLiteral(" Vencimento "), pnlCorpo);
    auto *gv = new QGridLayout(grpVencimento);
    rbTodoDia = new QRadioButton(QStringLiteral("Todo dia"), grpVencimento);
    rbTodoDia->setObjectName(QStringLiteral("rbTodoDia"));
    edtTodoDia = edicao(grpVencimento, "edtTodoDia", 40);
    edtTodoDia->setReadOnly(true);
    rbCadaDia = new QRadioButton(QStringLiteral("A cada"), grpVencimento);
    rbCadaDia->setObjectName(QStringLiteral("rbCadaDia"));
    edtCadaDia = edicao(grpVencimento, "edtCadaDia", 40);
    gv->addWidget(rbTodoDia, 0, 0);
    gv->addWidget(edtTodoDia, 0, 1);
    gv->addWidget(rbCadaDia, 1, 0);
    gv->addWidget(edtCadaDia, 1, 1);
    gv->addWidget(new QLabel(QStringLiteral("dias"), grpVencimento), 1, 2);
    rbMesmoVencimento = new QRadioButton(QStringLiteral("Mesmo Vencimento"), grpVencimento);
    rbMesmoVencimento->setObjectName(QStringLiteral("rbMesmoVencimento"));
    gv->addWidget(rbMesmoVencimento, 2, 0, 1, 3);
    topo->addWidget(grpVencimento);

    raiz->addLayout(topo);

    auto *linha = new QHBoxLayout;
    btnConfirmar = new QPushButton(QStringLiteral("&Lançar"), pnlCorpo);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    navParcelas = new DBNavigator(pnlCorpo);
    navParcelas->setObjectName(QStringLiteral("navParcelas"));
    navParcelas->setDataSource(&dtmOrvanel->tblRecebimentos);
    navParcelas->setVisibleButtons({NavButton::Post, NavButton::Cancel});
    linha->addWidget(btnConfirmar);
    linha->addStretch(1);
    linha->addWidget(navParcelas);
    raiz->addLayout(linha);

    grdParcelas = new DBGrid(pnlCorpo);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->setDataSource(&dtmOrvanel->tblRecebimentos);
    grdParcelas->setColumns({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("VL_DOCUMENTO"), QStringLiteral("CD_CREDITO"),
                             QStringLiteral("NR_PARCELA"), QStringLiteral("NR_PARCELAS")},
                            {QStringLiteral("Vencimento"), QStringLiteral("Valor Documento"), QStringLiteral("Documento Crédito"),
                             QStringLiteral("Num.Parc."), QStringLiteral("Tot.Parc.")});
    raiz->addWidget(grdParcelas, 1);

    edtTodoDia->installEventFilter(this);
    edtCadaDia->installEventFilter(this);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
}

void TmovRecebimentosParcelas::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    FormShow();
}

// entrar no dia escolhe "Todo dia", entrar no intervalo escolhe "A cada"
bool TmovRecebimentosParcelas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == edtTodoDia) rbTodoDia->setChecked(true);
        else if (objeto == edtCadaDia) rbCadaDia->setChecked(true);
    }
    return TmstMaster::eventFilter(objeto, evento);
}

void TmovRecebimentosParcelas::FormShow()
{
    Cursor::setNormal();
    DataSet &t = dtmOrvanel->tblRecebimentos;
    const Field &vencimento = t.fieldByName(QStringLiteral("DT_VENCIMENTO"));
    const QDate primeiro = vencimento.isNull() ? QDate() : vencimento.asDate();
    edtPrimeiroVencimento->setText(primeiro.isValid() ? primeiro.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    edtTotalParcelas->setText(QString::number(t.fieldByName(QStringLiteral("NR_PARCELAS")).asInteger()));
    rbTodoDia->setChecked(true);
    edtTodoDia->setText(primeiro.isValid() ? primeiro.toString(QStringLiteral("dd")) : QString());
}

PedidoParcelas TmovRecebimentosParcelas::Pedido() const
{
    PedidoParcelas p;
    p.totalParcelas = edtTotalParcelas->text();
    p.primeiroVencimento = QDate::fromString(edtPrimeiroVencimento->text(), QStringLiteral("dd/MM/yyyy"));
    p.vencimento = rbCadaDia->isChecked()           ? TipoVencimento::ACada
                   : rbMesmoVencimento->isChecked() ? TipoVencimento::MesmoVencimento
                                                    : TipoVencimento::TodoDia;
    p.intervaloDias = edtCadaDia->text();
    return p;
}

void TmovRecebimentosParcelas::btnConfirmarClick()
{
    LancarParcelas(*dtmOrvanel, TipoTitulo::Recebimento, Pedido());
}
