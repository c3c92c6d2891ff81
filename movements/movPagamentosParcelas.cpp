#include "movPagamentosParcelas.h"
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

TmovPagamentosParcelas::TmovPagamentosParcelas(QWidget *parent)
    : TmstMaster(QStringLiteral("movPagamentosParcelas"), parent)
{
    setWindowTitle(QStringLiteral("Pagamentos - Parcelas"));
    resize(560, 420);
    auto *raiz = new QVBoxLayout(pnlCorpo);

    auto *topo = new QHBoxLayout;
    auto *campos = new QGridLayout;
    edtTotalParcelas = edicao(pnlCorpo, "edtTotalParcelas", 60);
    edtPrimeiroVencimento = edicao(pnlCorpo, "edtPrimeiroVencimento", 90);
    edtPrimeiroVencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    campos->addWidget(new QLabel(QStringLiteral("Total de Parcelas"), pnlCorpo), 0, 0);
    campos->addWidget(edtTotalParcelas, 1, 0);
    campos->addWidget(new QLabel(QStringLiteral("Primeiro Vencimento"), pnlCorpo), 0, 1);
    campos->addWidget(edtPrimeiroVencimento, 1, 1);
    topo->addLayout(campos);

    auto *grpVencimento = new QGroupBox(QStringLiteral(" Tipo de Vencimento "), pnlCorpo);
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
    topo->addWidget(grpVencimento);

    auto *grpSequencia = new QGroupBox(QStringLiteral(" Seqüência "), pnlCorpo);
    auto *gs = new QVBoxLayout(grpSequencia);
    rbNenhuma = new QRadioButton(QStringLiteral("Nenhuma"), grpSequencia);
    rbNenhuma->setObjectName(QStringLiteral("rbNenhuma"));
    rbNenhuma->setChecked(true);
    rbAutomatica = new QRadioButton(QStringLiteral("Automática"), grpSequencia);
    rbAutomatica->setObjectName(QStringLiteral("rbAutomatica"));
    gs->addWidget(rbNenhuma);
    gs->addWidget(rbAutomatica);
    topo->addWidget(grpSequencia);
    raiz->addLayout(topo);

    auto *linha = new QHBoxLayout;
    btnLancar = new QPushButton(QStringLiteral("&Lançar Parcelas"), pnlCorpo);
    btnLancar->setObjectName(QStringLiteral("btnLancar"));
    navParcelas = new DBNavigator(pnlCorpo);
    navParcelas->setObjectName(QStringLiteral("navParcelas"));
    navParcelas->setDataSource(&dtmOrvanel->tblPagamentos);
    navParcelas->setVisibleButtons({NavButton::Post, NavButton::Cancel});
    linha->addWidget(btnLancar);
    linha->addStretch(1);
    linha->addWidget(navParcelas);
    raiz->addLayout(linha);

    grdParcelas = new DBGrid(pnlCorpo);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->setDataSource(&dtmOrvanel->tblPagamentos);
    grdParcelas->setColumns({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("VL_DOCUMENTO"), QStringLiteral("CD_CREDITO"),
                             QStringLiteral("NR_PARCELA"), QStringLiteral("NR_PARCELAS")},
                            {QStringLiteral("Vencimento"), QStringLiteral("Valor Documento"), QStringLiteral("Documento"),
                             QStringLiteral("Num.Parc."), QStringLiteral("Tot.Parc.")});
    raiz->addWidget(grdParcelas, 1);

    edtTodoDia->installEventFilter(this);
    edtCadaDia->installEventFilter(this);
    connect(btnLancar, &QPushButton::clicked, this, [this] { btnLancarClick(); });
}

void TmovPagamentosParcelas::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    FormShow();
}

// entrar no dia escolhe "Todo dia", entrar no intervalo escolhe "A cada"
bool TmovPagamentosParcelas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == edtTodoDia) rbTodoDia->setChecked(true);
        else if (objeto == edtCadaDia) rbCadaDia->setChecked(true);
    }
    return TmstMaster::eventFilter(objeto, evento);
}

void TmovPagamentosParcelas::FormShow()
{
    Cursor::setNormal();
    DataSet &t = dtmOrvanel->tblPagamentos;
    const Field &vencimento = t.fieldByName(QStringLiteral("DT_VENCIMENTO"));
    const QDate primeiro = vencimento.isNull() ? QDate() : vencimento.asDate();
    edtPrimeiroVencimento->setText(primeiro.isValid() ? primeiro.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    edtTotalParcelas->setText(QString::number(t.fieldByName(QStringLiteral("NR_PARCELAS")).asInteger()));
    rbTodoDia->setChecked(true);
    edtTodoDia->setText(primeiro.isValid() ? primeiro.toString(QStringLiteral("dd")) : QString());
}

PedidoParcelas TmovPagamentosParcelas::Pedido() const
{
    PedidoParcelas p;
    p.totalParcelas = edtTotalParcelas->text();
    p.primeiroVencimento = QDate::fromString(edtPrimeiroVencimento->text(), QStringLiteral("dd/MM/yyyy"));
    p.vencimento = rbCadaDia->isChecked() ? TipoVencimento::ACada : TipoVencimento::TodoDia;
    p.intervaloDias = edtCadaDia->text();
    p.sequenciaAutomatica = rbAutomatica->isChecked();
    return p;
}

void TmovPagamentosParcelas::btnLancarClick()
{
    LancarParcelas(*dtmOrvanel, TipoTitulo::Pagamento, Pedido());
}
