#pragma once
// Top-level windows sized for the screen they open on: a window asks for the
// size it would like and gets no more than the screen's free area (less the
// title bar the window manager adds), centred there.  A window that wants
// at most 1366x738 fits the common 1366x768 office screen whole.
#include <QSize>

class QWidget;

// The height of the title bar a common window manager adds above a window.
constexpr int WindowTitleBarHeight = 30;

// Resizes `window` to `wanted`, bounded by the available area of its screen
// less the title bar, and centres it on that area.
void fitToScreen(QWidget *window, QSize wanted);
