/*
 * Builds a list window that edits one dataset in place, with a navigator above a grid above a
 * three-panel status bar. The navigator buttons are wired through BaseForm::LigarNavegador to the
 * virtual btn*Click handlers. setDataSource hands a single dataset to both the grid and the
 * navigator and subscribes to its change signals. Every one of those signals funnels into
 * dadosMudaram, which runs dtsDBDataChange through runGuarded to refresh the record count and
 * last-change panels. Window activation runs FormActivate the same way, and done() lets the window
 * close only when BaseForm::Fechar accepts FormCloseQuery, which refuses while an edit is pending.
 */
#include "mstLista.h"

#include "Referencias.h"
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
#include <QVBoxLayout>

TmstLista::TmstLista(const QString &nome, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(nome);
    // The window deletes itself when it closes, so a caller must not use the pointer after closing
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lista"));

    layoutPrincipal = new QVBoxLayout(this);
    layoutPrincipal->setContentsMargins(0, 0, 0, 0);
    layoutPrincipal->setSpacing(0);

    navPrincipal = new DBNavigator(this);
    navPrincipal->setObjectName(QStringLiteral("navPrincipal"));
    // Only these eight buttons show and there is no previous or next button, so moving row by row
    // is left to the grid.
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
    // Panels count from 0: dtsDBDataChange writes the record count to panel 0 and the last change
    // to panel 2. Panel 1 is never written here, and panel 2 keeps this placeholder until a change
    // is found.
    stbStatus->setPanelCount(3);
    stbStatus->setPanelText(2, QStringLiteral("USUARIO - DATA HORA"));
    layoutPrincipal->addWidget(stbStatus);

    BaseForm::LigarNavegador(navPrincipal, {
        {NavButton::First, &btnPrimeiro, "btnPrimeiro", [this] { btnPrimeiroClick(); }},
        {NavButton::Last, &btnUltimo, "btnUltimo", [this] { btnUltimoClick(); }},
        {NavButton::Insert, &btnNovo, "btnNovo", [this] { btnNovoClick(); }},
        {NavButton::Edit, &btnModificar, "btnModificar", [this] { btnModificarClick(); }},
        {NavButton::Post, &btnConfirmar, "btnConfirmar",
         [this] {
             // the text still in the cell editor goes to its field before the post
             grdLista->commitCellEditor();
             btnConfirmarClick();
         }},
        {NavButton::Cancel, &btnCancelar, "btnCancelar", [this] { btnCancelarClick(); }},
        {NavButton::Delete, &btnApagar, "btnApagar", [this] { btnApagarClick(); }},
        {NavButton::Refresh, &btnAtualizar, "btnAtualizar", [this] { btnAtualizarClick(); }},
    });

    // The window sees keys first and leaves them to its controls (the grid
    // moves with Enter), except Enter on a focused button, which presses it.
    m_teclas = BaseForm::PreverTeclas(
        this, [](QKeyEvent *e, QWidget *foco) { return isEnterKey(e) && BaseForm::PressionarBotaoFocado(foco); });

    // With no dtmSistema the window name is simply not recorded.
    if (dtmSistema) dtmSistema->FormularioAtual = nome;
}

TmstLista::~TmstLista() = default;

void TmstLista::setDataSource(DataSet *ds)
{
    // Drops every connection from the previous dataset to this window, lambdas included, so its
    // signals stop refreshing the status bar or moving the focus after the switch.
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    grdLista->setDataSource(ds);
    navPrincipal->setDataSource(ds);
    if (ds) {
        connect(ds, &DataSet::currentChanged, this, &TmstLista::dadosMudaram);
        connect(ds, &DataSet::fieldChanged, this, &TmstLista::dadosMudaram);
        connect(ds, &DataSet::layoutReset, this, &TmstLista::dadosMudaram);
        // The status refresh is connected before the focus lambda below, so on an insert the count
        // updates before the first cell takes the focus.
        connect(ds, &DataSet::rowInserted, this, &TmstLista::dadosMudaram);
        // a new row is typed from its first cell, whatever button added it
        connect(ds, &DataSet::rowInserted, this, [this](int pos) {
            // The inserted row must be the current one and the dataset in Insert state, so rows
            // added by a reload or by other code do not take the focus. A hidden window never
            // grabs it either.
            if (m_ds && m_ds->state() == DataSetState::Insert && m_ds->recNo() == pos && isVisible())
                grdLista->focusFirstCell();
        });
        connect(ds, &DataSet::rowRemoved, this, &TmstLista::dadosMudaram);
        connect(ds, &DataSet::rowUpdated, this, &TmstLista::dadosMudaram);
        // Forgets a destroyed dataset, so dtsDBDataChange and the lambdas above see null instead
        // of a freed object.
        connect(ds, &QObject::destroyed, this, [this] { m_ds = nullptr; });
    }
    // Refreshes the status bar at once for the new dataset; with null nothing changes, since
    // dtsDBDataChange returns early.
    dadosMudaram();
}

bool TmstLista::EdicaoPendente() const
{
    return BaseForm::EdicaoPendente(navPrincipal);
}

void TmstLista::FormActivate()
{
    Cursor::setNormal();
    m_releitura.aoAtivar();
}

void TmstLista::dtsDBDataChange()
{
    if (!m_ds) return;
    QString alteracao;
    // Panel 2 changes only when UltimaAlteracao reports a change; otherwise it keeps its previous
    // text.
    if (BaseForm::UltimaAlteracao(*m_ds, alteracao)) stbStatus->setPanelText(2, alteracao);
    // An inactive dataset counts as 0 rows, and the count is shown with thousands grouping and no
    // decimals.
    const int registros = m_ds->isActive() ? m_ds->recordCount() : 0;
    stbStatus->setPanelText(0, QStringLiteral("Registros: ") + formatValue(registros, QStringLiteral("#,##0")));
}

void TmstLista::btnApagarClick()
{
    // The three failures share one warning: no dataset, a row another table refers to, or a delete
    // the dataset rejects.
    if (Dialogs::confirm(QStringLiteral("Deseja apagar este registro?"))) {
        // a row others point at is refused through the error handler, as the
        // database's integrity rule refuses it
        if (!m_ds || Referencias::recusarSeReferenciado(*m_ds) || !m_ds->deleteRecord())
            Dialogs::warning(QStringLiteral("Este registro está sendo utilizado pelo sistema e não pode ser apagado"));
    }
    // Called whether or not the user confirmed, so the navigator's own Delete never follows this
    // handler; deleting happens only above.
    Abort();
}

void TmstLista::btnAtualizarClick()
{
    BaseForm::ConfirmarERecarregar();
}

bool TmstLista::FormCloseQuery()
{
    // A pending insert or edit blocks closing until the user posts or cancels it.
    if (EdicaoPendente()) {
        Dialogs::warning(QStringLiteral("Existem alterações pendendes, clique em CONFIRMAR ou CANCELAR"));
        return false;
    }
    return true;
}

// An empty hook for descendants, handed to BaseForm::Fechar from done().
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
    // Reads are marked on both activation and deactivation, after FormActivate has run on
    // activation, and the base class still handles the event.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) BaseForm::MarcarLeituras();
    return QDialog::event(e);
}

void TmstLista::keyPressEvent(QKeyEvent *e)
{
    // Calls QWidget's handler instead of QDialog's, so Esc and Enter reaching the window neither
    // reject it nor press a default button.
    QWidget::keyPressEvent(e);
}

void TmstLista::done(int resultado)
{
    // accept() and reject() both end in done(), so every close passes through FormCloseQuery. When
    // BaseForm::Fechar returns false, the dialog stays open.
    if (BaseForm::Fechar([this] { return FormCloseQuery(); }, [this] { FormClose(); })) QDialog::done(resultado);
}
