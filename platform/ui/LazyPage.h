#pragma once
// A tab page filled the first time it is needed.  The page itself (a plain
// QWidget) sits in its tab widget from the start, at its index and with its
// caption, so the tab bar, its order and its accelerators are those of a page
// built at once; what goes in it is built the first time the page becomes the
// current one, or the first time code asks for it (ensure()).  A window opens
// without paying for pages the user may never look at, and the tab widget
// asks the size hints of empty pages only.
#include <QObject>
#include <QPointer>
#include <functional>

class QTabWidget;
class QWidget;

class LazyPage : public QObject {
    Q_OBJECT
public:
    // `build` fills `page` (its layout and children); it runs once.
    LazyPage(QTabWidget *tabs, QWidget *page, std::function<void()> build);

    QWidget *page() const { return m_page; }
    bool built() const { return m_built; }
    // Builds the page when it is still empty.  Children built while the page
    // is on screen are shown at once (not on the next pass of the event
    // loop), so they can take the focus and keys right away.
    void ensure();

private:
    QPointer<QTabWidget> m_tabs;
    QPointer<QWidget> m_page;
    std::function<void()> m_build;
    bool m_built = false;
};
