#pragma once
// Navigator over a DataSet: buttons that move (first, prior, next, last),
// add (insert at the current row), edit, post, cancel, delete and refresh.
//
// A click runs, in order: the navigator's beforeAction hook, then the
// button's own handler (setHandler); either may Abort() to stop the click
// silently (any other exception is shown and stops it too).  Then, for delete
// and cancel, the confirmation the caller gave (none by default; "No" stops
// the click); then the DataSet action; then actionDone() is sent.
//
// Buttons are enabled by the DataSet: moves while there is somewhere to go
// (back also from the first row read of a list with earlier rows unread),
// insert, edit, delete while the DataSet may be changed (edit only in browse,
// delete only with a row), post and cancel while an edit is pending, refresh
// while the DataSet is open.  Buttons do not take the focus, so the control
// being typed in keeps it.
#include "db/DataSet.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QToolButton;

enum class NavButton { First, Prior, Next, Last, Insert, Edit, Post, Cancel, Delete, Refresh };

class DBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget *parent = nullptr);

    void setDataSource(DataSet *dataSet);
    DataSet *dataSet() const { return m_ds; }

    // Buttons shown, in the navigator's fixed order (all by default).
    void setVisibleButtons(const QList<NavButton> &buttons);
    QToolButton *button(NavButton which) const { return m_buttons.value(int(which)); }

    // Confirmation asked before deleting / cancelling (empty: none).
    void setConfirmDelete(const QString &text) { m_confirmDelete = text; }
    void setConfirmCancel(const QString &text) { m_confirmCancel = text; }

    // Runs before every button's action; may Abort().
    std::function<void(NavButton)> beforeAction;
    // Runs before that button's action (after beforeAction); may Abort().
    void setHandler(NavButton which, std::function<void()> handler) { m_handlers[int(which)] = std::move(handler); }

    // Clicks a button: hooks, confirmation, action.  True when the action ran
    // and succeeded.
    bool click(NavButton which);
    void updateButtons();

signals:
    void actionDone(NavButton which);

private:
    bool runAction(NavButton which);

    QPointer<DataSet> m_ds;
    QHash<int, QToolButton *> m_buttons;
    QHash<int, std::function<void()>> m_handlers;
    QString m_confirmDelete, m_confirmCancel;
};
