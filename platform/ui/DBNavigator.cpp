/*
 * Builds a row of text-only tool buttons from kNavigatorButtons and sends each click to click(),
 * which runs the hooks, the optional confirmation and the DataSet call chosen in runAction.
 * updateButtons recomputes every button's enabled state from the DataSet. It is connected to the
 * DataSet's state, row and layout signals, so the bar follows changes made elsewhere. m_buttons
 * maps each NavButton, as an int, to its widget; the table lists every enum value once.
 */
#include "ui/DBNavigator.h"

#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {
struct ButtonText { NavButton which; const char *caption; const char *hint; };
// The table order is the layout order, left to right; setVisibleButtons only hides buttons and
// never reorders them.
const ButtonText kNavigatorButtons[] = {
    {NavButton::First, "Primeiro", "Primeiro registro"},
    {NavButton::Prior, "Anterior", "Registro anterior"},
    {NavButton::Next, "Próximo", "Próximo registro"},
    {NavButton::Last, "Último", "Último registro"},
    {NavButton::Insert, "Adicionar", "Adicionar registro"},
    {NavButton::Edit, "Modificar", "Modificar registro"},
    {NavButton::Post, "Confirmar", "Confirmar modificações"},
    {NavButton::Cancel, "Cancelar", "Cancelar modificações"},
    {NavButton::Delete, "Apagar", "Apagar registro"},
    {NavButton::Refresh, "Atualizar", "Atualizar dados"},
};
}

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const ButtonText &b : kNavigatorButtons) {
        auto *button = new QToolButton(this);
        button->setText(QString::fromUtf8(b.caption));
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const NavButton which = b.which;
        // A button's clicked signal takes the same path as a program calling click().
        connect(button, &QToolButton::clicked, this, [this, which] { click(which); });
        layout->addWidget(button);
        m_buttons.insert(int(which), button);
    }
    // With no DataSet yet, every flag in updateButtons is false, so all buttons start disabled.
    updateButtons();
}

void DBNavigator::setDataSource(DataSet *ds)
{
    // Drops every connection from the previous DataSet to this navigator, so its signals no longer
    // touch the buttons.
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    if (ds) {
        connect(ds, &DataSet::stateChanged, this, &DBNavigator::updateButtons);
        connect(ds, &DataSet::currentChanged, this, &DBNavigator::updateButtons);
        connect(ds, &DataSet::layoutReset, this, &DBNavigator::updateButtons);
        connect(ds, &DataSet::rowsFetched, this, &DBNavigator::updateButtons);
        connect(ds, &DataSet::rowInserted, this, &DBNavigator::updateButtons);
        connect(ds, &DataSet::rowRemoved, this, &DBNavigator::updateButtons);
        // Recomputes the buttons when the DataSet goes away.
        connect(ds, &QObject::destroyed, this, &DBNavigator::updateButtons);
    }
    updateButtons();
}

void DBNavigator::setVisibleButtons(const QList<NavButton> &buttons)
{
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it)
        it.value()->setVisible(buttons.contains(NavButton(it.key())));
}

void DBNavigator::updateButtons()
{
    DataSet *ds = m_ds;
    const bool active = ds && ds->isActive();
    const bool editing = active && ds->isEditing();
    const bool canModify = active && !ds->isReadOnly();
    // recNo is a position counted from 0. With 5 rows fetched and the current row at 4, down is
    // still true while allFetched is false, because more rows can be read; once all are fetched it
    // is false.
    const int pos = active ? ds->recNo() : -1;
    const int n = active ? ds->fetchedCount() : 0;
    const bool empty = n == 0;
    // Moving up is also allowed from row 0 when earlier rows are unread, but not while editing.
    const bool up = active && (pos > 0 || (!editing && !empty && ds->hasEarlierRows()));
    const bool down = active && !empty && (pos < n - 1 || !ds->allFetched());
    // value() finds a button for every NavButton, because the constructor added each one.
    const auto set = [this](NavButton b, bool on) { m_buttons.value(int(b))->setEnabled(on); };
    set(NavButton::First, up);
    set(NavButton::Prior, up);
    set(NavButton::Next, down);
    set(NavButton::Last, down);
    set(NavButton::Insert, canModify);
    set(NavButton::Edit, canModify && !editing);
    set(NavButton::Post, canModify && editing);
    set(NavButton::Cancel, canModify && editing);
    set(NavButton::Delete, canModify && !empty);
    set(NavButton::Refresh, active);
}

bool DBNavigator::click(NavButton which)
{
    // Without a DataSet nothing runs, not even the hooks, and no actionDone is sent.
    if (!m_ds) return false;
    const bool proceed = runGuarded([&] {
        if (beforeAction) beforeAction(which);
        const auto h = m_handlers.value(int(which));
        if (h) h();
    });
    // m_ds is checked again because a hook may destroy the DataSet, and the QPointer is then null.
    if (!proceed || !m_ds) {
        updateButtons();
        return false;
    }
    // The confirmation comes after the hooks, so a hook that aborts never shows the dialog. A "No"
    // returns without refreshing the buttons or sending actionDone.
    if (which == NavButton::Delete && !m_confirmDelete.isEmpty() && !Dialogs::confirm(m_confirmDelete)) return false;
    if (which == NavButton::Cancel && !m_confirmCancel.isEmpty() && !Dialogs::confirm(m_confirmCancel)) return false;
    bool ok = false;
    // The action is guarded too. If it throws, ok stays false, but the buttons are still refreshed
    // and actionDone is still sent.
    runGuarded([&] { ok = runAction(which); });
    updateButtons();
    emit actionDone(which);
    return ok;
}

bool DBNavigator::runAction(NavButton which)
{
    DataSet *ds = m_ds;
    if (!ds) return false;
    switch (which) {
    case NavButton::First: return ds->first();
    case NavButton::Prior: return ds->prior();
    case NavButton::Next: return ds->next();
    case NavButton::Last: return ds->last();
    case NavButton::Insert: return ds->insert();
    case NavButton::Edit: return ds->edit();
    case NavButton::Post: return ds->post();
    // cancel gives no result, so Cancel counts as succeeded.
    case NavButton::Cancel: ds->cancel(); return true;
    case NavButton::Delete: return ds->deleteRecord();
    case NavButton::Refresh: return ds->refresh();
    }
    // Reached only for a value outside the enum.
    return false;
}
