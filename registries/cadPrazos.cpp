#include "cadPrazos.h"
#include "cadTabelaCodigos.h"
#include "db/DataSet.h"
#include "dtmSistema.h"
#include "ui/DBGrid.h"
#include "ui/EventGuard.h"
#include <QTabWidget>
#include <QVBoxLayout>

TcadPrazos::TcadPrazos(const QString &nome, const QString &titulo, DataSet &todos, DataSet &parcelados, DataSet &fixos,
                       QWidget *parent)
    : TmstLista(nome, parent), m_todos(todos), m_parcelados(parcelados), m_fixos(fixos)
{
    setWindowTitle(titulo);
    resize(820, 420);

    pgcPrazos = new QTabWidget(this);
    pgcPrazos->setObjectName(QStringLiteral("pgcPrazos"));
    tbsParcelados = new QWidget;
    tbsParcelados->setObjectName(QStringLiteral("tbsParcelados"));
    tbsFixos = new QWidget;
    tbsFixos->setObjectName(QStringLiteral("tbsFixos"));
    const int onde = layoutPrincipal->indexOf(grdLista);
    layoutPrincipal->removeWidget(grdLista);
    auto *lp = new QVBoxLayout(tbsParcelados);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(grdLista);
    grdFixos = new DBGrid(tbsFixos);
    grdFixos->setObjectName(QStringLiteral("grdFixos"));
    auto *lf = new QVBoxLayout(tbsFixos);
    lf->setContentsMargins(0, 0, 0, 0);
    lf->addWidget(grdFixos);
    pgcPrazos->addTab(tbsParcelados, QStringLiteral("Parcelados"));
    pgcPrazos->addTab(tbsFixos, QStringLiteral("Dias Fixos"));
    layoutPrincipal->insertWidget(onde, pgcPrazos, 1);

    QStringList campos{QStringLiteral("TX_DESCRICAO"), QStringLiteral("NR_PARCELAS")};
    QStringList titulos{QStringLiteral("Descrição"), QStringLiteral("Parcelas")};
    QList<int> larguras{200, 60};
    for (int i = 1; i <= 12; ++i) {
        campos << QStringLiteral("NR_PRAZO_%1").arg(i);
        titulos << QStringLiteral("Pr %1").arg(i);
        larguras << 40;
    }
    campos << QStringLiteral("TP_SITUACAO");
    titulos << QStringLiteral("Situação");
    larguras << 70;
    grdLista->setColumns(campos, titulos);
    grdLista->setColumnWidths(larguras);
    grdLista->setPickList(QStringLiteral("TP_SITUACAO"), EscolhasSituacao());
    grdFixos->setColumns({QStringLiteral("TX_DESCRICAO"), QStringLiteral("NR_DIA"), QStringLiteral("TP_SITUACAO")},
                         {QStringLiteral("Descrição"), QStringLiteral("Dia"), QStringLiteral("Situação")});
    grdFixos->setColumnWidths({260, 60, 70});
    grdFixos->setPickList(QStringLiteral("TP_SITUACAO"), EscolhasSituacao());

    if (dtmSistema && !dtmSistema->tblUsuarios.isActive()) dtmSistema->tblUsuarios.open();
    for (DataSet *d : {&m_todos, &m_parcelados, &m_fixos})
        if (!d->isActive()) d->open();
    grdFixos->setDataSource(&m_fixos);
    setDataSource(&m_parcelados);
    connect(pgcPrazos, &QTabWidget::currentChanged, this, guarded([this] { pgcPrazosChange(); }));
}

void TcadPrazos::pgcPrazosChange()
{
    DataSet &ds = pgcPrazos->currentWidget() == tbsFixos ? m_fixos : m_parcelados;
    setDataSource(&ds);
    // the installment grid keeps its own terms
    grdLista->setDataSource(&m_parcelados);
}

void TcadPrazos::FormClose()
{
    TmstLista::FormClose();
    if (m_todos.isActive()) m_todos.refresh();
}
