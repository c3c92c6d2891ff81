#include "mstLista.h"

#include "db/Abort.h"
#include "db/DataSet.h"
#include "dtmSistema.h"
#include "mstComum.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/KeyPreview.h"
#include "ui/StatusBar.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

TmstLista::TmstLista(const QString &nome, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(nome);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lista"));

    layoutPrincipal = new QVBoxLayout(this);
    layoutPrincipal->setContentsMargins(0, 0, 0, 0);
    layoutPrincipal->setSpacing(0);

    navPrincipal = new DBNavigator(this);
    navPrincipal->setObjectName(QStringLiteral("navPrincipal"));
    navPrincipal->setVisibleButtons({NavButton::First, NavButton::Last, NavButton::Insert, NavButton::Edit,
                                     NavButton::Post, NavButton::Cancel, NavButton::Delete, NavButton::Refresh});
    layoutPrincipal->addWidget(navPrincipal);

    grdLista = new DBGrid(this);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setAllowAppend(true);
    grdLista->setCancelOnExit(true);
    layoutPrincipal->addWidget(grdLista, 1);

    stbStatus = new StatusBar(this);
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    stbStatus->setPanelCount(3);
    stbStatus->setPanelText(2, QStringLiteral("USUARIO - DATA HORA"));
    layoutPrincipal->addWidget(stbStatus);

    const auto botao = [this](NavButton b, const char *nomeBotao) {
        QToolButton *t = navPrincipal->button(b);
        t->setObjectName(QString::fromLatin1(nomeBotao));
        return t;
    };
    btnPrimeiro = botao(NavButton::First, "btnPrimeiro");
    btnUltimo = botao(NavButton::Last, "btnUltimo");
    btnNovo = botao(NavButton::Insert, "btnNovo");
    btnModificar = botao(NavButton::Edit, "btnModificar");
    btnConfirmar = botao(NavButton::Post, "btnConfirmar");
    btnCancelar = botao(NavButton::Cancel, "btnCancelar");
    btnApagar = botao(NavButton::Delete, "btnApagar");
    btnAtualizar = botao(NavButton::Refresh, "btnAtualizar");
    navPrincipal->setHandler(NavButton::First, [this] { btnPrimeiroClick(); });
    navPrincipal->setHandler(NavButton::Last, [this] { btnUltimoClick(); });
    navPrincipal->setHandler(NavButton::Insert, [this] { btnNovoClick(); });
    navPrincipal->setHandler(NavButton::Edit, [this] { btnModificarClick(); });
    navPrincipal->setHandler(NavButton::Post, [this] { btnConfirmarClick(); });
    navPrincipal->setHandler(NavButton::Cancel, [this] { btnCancelarClick(); });
    navPrincipal->setHandler(NavButton::Delete, [this] { btnApagarClick(); });
    navPrincipal->setHandler(NavButton::Refresh, [this] { btnAtualizarClick(); });

    // The window sees keys first but leaves them all to its controls.
    m_teclas = new KeyPreview(this, [](QKeyEvent *, QWidget *) { return false; });

    if (dtmSistema) dtmSistema->FormularioAtual = nome;
}

TmstLista::~TmstLista() = default;

void TmstLista::setDataSource(DataSet *ds)
{
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    grdLista->setDataSource(ds);
    navPrincipal->setDataSource(ds);
    if (ds) {
        connect(ds, &DataSet::currentChanged, this, &TmstLista::dadosMudaram);
        connect(ds, &DataSet::fieldChanged, this, &TmstLista::dadosMudaram);
        connect(ds, &DataSet::layoutReset, this, &TmstLista::dadosMudaram);
        connect(ds, &DataSet::rowInserted, this, &TmstLista::dadosMudaram);
        connect(ds, &DataSet::rowRemoved, this, &TmstLista::dadosMudaram);
        connect(ds, &DataSet::rowUpdated, this, &TmstLista::dadosMudaram);
        connect(ds, &QObject::destroyed, this, [this] { m_ds = nullptr; });
    }
    dadosMudaram();
}

bool TmstLista::EdicaoPendente() const
{
    DataSet *ds = navPrincipal->dataSet();
    return ds && ds->isEditing();
}

void TmstLista::FormActivate()
{
    Cursor::setNormal();
    BaseForm::ConfirmarERecarregar();
}

void TmstLista::dtsDBDataChange()
{
    if (!m_ds) return;
    QString alteracao;
    if (BaseForm::UltimaAlteracao(*m_ds, alteracao)) stbStatus->setPanelText(2, alteracao);
    const int registros = m_ds->isActive() ? m_ds->recordCount() : 0;
    stbStatus->setPanelText(0, QStringLiteral("Registros: ") + formatValue(registros, QStringLiteral("#,##0")));
}

void TmstLista::btnApagarClick()
{
    if (Dialogs::confirm(QStringLiteral("Deseja apagar este registro?"))) {
        if (!m_ds || !m_ds->deleteRecord())
            Dialogs::warning(QStringLiteral("Este registro está sendo utilizado pelo sistema e não pode ser apagado"));
    }
    Abort();
}

void TmstLista::btnAtualizarClick()
{
    BaseForm::ConfirmarERecarregar();
}

bool TmstLista::FormCloseQuery()
{
    if (EdicaoPendente()) {
        Dialogs::warning(QStringLiteral("Existem alterações pendendes, clique em CONFIRMAR ou CANCELAR"));
        return false;
    }
    return true;
}

void TmstLista::FormClose() {}

void TmstLista::ativar()
{
    runGuarded([this] { FormActivate(); });
}

void TmstLista::dadosMudaram()
{
    runGuarded([this] { dtsDBDataChange(); });
}

bool TmstLista::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) ativar();
    return QDialog::event(e);
}

void TmstLista::keyPressEvent(QKeyEvent *e)
{
    QWidget::keyPressEvent(e);
}

void TmstLista::done(int resultado)
{
    bool pode = false;
    runGuarded([&] { pode = FormCloseQuery(); });
    if (!pode) return;
    runGuarded([this] { FormClose(); });
    QDialog::done(resultado);
}
