#include "JanelaParcelas.h"
#include "money/TypedNumber.h"
#include "db/DataSet.h"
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

JanelaParcelas::JanelaParcelas(const QString &nome, const QString &titulo, DataSet &tabela_, QWidget *parent)
    : TmstMaster(nome, parent), tabela(tabela_)
{
    setWindowTitle(titulo);
    resize(560, 420);
    raiz = new QVBoxLayout(pnlCorpo);
}

QGridLayout *JanelaParcelas::montarTopo(const QString &rotuloTotal, const QString &tituloVencimento)
{
    topo = new QHBoxLayout;
    auto *campos = new QGridLayout;
    edtTotalParcelas = edicao(pnlCorpo, "edtTotalParcelas", 60);
    edtPrimeiroVencimento = edicao(pnlCorpo, "edtPrimeiroVencimento", 90);
    edtPrimeiroVencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    campos->addWidget(new QLabel(rotuloTotal, pnlCorpo), 0, 0);
    campos->addWidget(edtTotalParcelas, 1, 0);
    campos->addWidget(new QLabel(QStringLiteral("Primeiro Vencimento"), pnlCorpo), 0, 1);
    campos->addWidget(edtPrimeiroVencimento, 1, 1);
    topo->addLayout(campos);

    auto *grpVencimento = new QGroupBox(tituloVencimento, pnlCorpo);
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
    return gv;
}

QPushButton *JanelaParcelas::montarGrade(const QString &textoBotao, const char *nomeBotao,
                                         const QString &tituloDocumento)
{
    raiz->addLayout(topo);

    auto *linha = new QHBoxLayout;
    auto *botao = new QPushButton(textoBotao, pnlCorpo);
    botao->setObjectName(QString::fromLatin1(nomeBotao));
    navParcelas = new DBNavigator(pnlCorpo);
    navParcelas->setObjectName(QStringLiteral("navParcelas"));
    navParcelas->setDataSource(&tabela);
    navParcelas->setVisibleButtons({NavButton::Post, NavButton::Cancel});
    linha->addWidget(botao);
    linha->addStretch(1);
    linha->addWidget(navParcelas);
    raiz->addLayout(linha);

    grdParcelas = new DBGrid(pnlCorpo);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->setDataSource(&tabela);
    grdParcelas->setColumns({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("VL_DOCUMENTO"), QStringLiteral("CD_CREDITO"),
                             QStringLiteral("NR_PARCELA"), QStringLiteral("NR_PARCELAS")},
                            {QStringLiteral("Vencimento"), QStringLiteral("Valor Documento"), tituloDocumento,
                             QStringLiteral("Num.Parc."), QStringLiteral("Tot.Parc.")});
    raiz->addWidget(grdParcelas, 1);

    edtTodoDia->installEventFilter(this);
    edtCadaDia->installEventFilter(this);
    return botao;
}

void JanelaParcelas::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    FormShow();
}

// entrar no dia escolhe "Todo dia", entrar no intervalo escolhe "A cada"
bool JanelaParcelas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == edtTodoDia) rbTodoDia->setChecked(true);
        else if (objeto == edtCadaDia) rbCadaDia->setChecked(true);
    }
    return TmstMaster::eventFilter(objeto, evento);
}

void JanelaParcelas::FormShow()
{
    Cursor::setNormal();
    const Field &vencimento = tabela.fieldByName(QStringLiteral("DT_VENCIMENTO"));
    const QDate primeiro = vencimento.isNull() ? QDate() : vencimento.asDate();
    edtPrimeiroVencimento->setText(primeiro.isValid() ? primeiro.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    edtTotalParcelas->setText(QString::number(tabela.fieldByName(QStringLiteral("NR_PARCELAS")).asInteger()));
    rbTodoDia->setChecked(true);
    edtTodoDia->setText(primeiro.isValid() ? primeiro.toString(QStringLiteral("dd")) : QString());
}

PedidoParcelas JanelaParcelas::pedidoComum() const
{
    PedidoParcelas p;
    p.totalParcelas = edtTotalParcelas->text();
    p.primeiroVencimento = readTypedDate(edtPrimeiroVencimento->text()).value_or(QDate());
    p.vencimento = rbCadaDia->isChecked() ? TipoVencimento::ACada : TipoVencimento::TodoDia;
    p.intervaloDias = edtCadaDia->text();
    return p;
}
