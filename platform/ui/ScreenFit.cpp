/*
 * Resizes a top-level window to its wanted size, capped by the free area of its screen (or the
 * primary one) less WindowTitleBarHeight, then centres it there.
 */
#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void fitToScreen(QWidget *window, QSize wanted)
{
    if (!window) return;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QRect free = screen->availableGeometry();
    // expandedTo lets minimumSize win over the screen cap.
    const QSize size = wanted.boundedTo(QSize(free.width(), free.height() - WindowTitleBarHeight))
                           .expandedTo(window->minimumSize());
    window->resize(size);
    window->move(free.x() + std::max(0, (free.width() - size.width()) / 2),
                 free.y() + std::max(0, (free.height() - WindowTitleBarHeight - size.height()) / 2));
}
