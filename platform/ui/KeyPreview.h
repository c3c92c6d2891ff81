#pragma once
// A window that sees keys before its controls (the old forms' KeyPreview).
// While the object lives, every key press meant for a widget of `window` -
// not for a popup or another window opened over it - goes to the handler
// first; when the handler returns true the key is swallowed and the control
// never sees it.
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QKeyEvent *event, QWidget *focus)>;
    KeyPreview(QWidget *window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    Handler m_handler;
};

// True for Enter on either keyboard part.
bool isEnterKey(const QKeyEvent *event);
