#pragma once
// Runs a window's event handler the way the old event dispatch did: a silent
// abort (Abort()) stops the handler without a word, and any other exception
// shows its message in an error box and the program goes on.  Slots connected
// to buttons, menus and data events go through it, so that nothing thrown by a
// handler reaches Qt's event loop.
//
//     connect(btnConfirmar, &QPushButton::clicked, this, guarded([this] { btnConfirmarClick(); }));
#include <functional>

// True when the handler ran to its end; false when it stopped by an abort or
// an exception.
bool runGuarded(const std::function<void()> &handler);

// The handler wrapped in runGuarded, ready to connect to a signal.
inline std::function<void()> guarded(std::function<void()> handler)
{
    return [h = std::move(handler)] { runGuarded(h); };
}
