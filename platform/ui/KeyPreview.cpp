#include "ui/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget *window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp) qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_window || !m_handler) return false;
    auto *target = qobject_cast<QWidget *>(watched);
    // A key travels from the focused widget up to its parents; the window
    // looks at it once, on its way into the first of them.
    if (!target || target->window() != m_window) return false;
    QWidget *focus = m_window->focusWidget();
    if (!focus) focus = m_window;
    if (target != focus) return false;
    return m_handler(static_cast<QKeyEvent *>(event), focus);
}

bool isEnterKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
