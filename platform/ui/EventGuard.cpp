/*
 * Runs a handler and turns whatever it throws into a result: false, with SilentAbort passing
 * quietly and any other exception shown in an error box.
 */
#include "ui/EventGuard.h"

#include "db/Abort.h"
#include "ui/Dialogs.h"

#include <exception>

namespace {

void showException(const QString &message)
{
    // The Plain kind's default caption is passed, so error boxes carry the application name and
    // not the Error kind's caption.
    Dialogs::message(DialogKind::Error, message, DialogButton::Ok,
                     Dialogs::defaultTitle(DialogKind::Plain));
}

} // namespace

bool runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const SilentAbort &) {
        return false;
    } catch (const std::exception &e) {
        showException(QString::fromUtf8(e.what()));
        return false;
    } catch (...) {
        // Exceptions not derived from std::exception carry no message, so a fixed generic text is
        // shown.
        showException(QStringLiteral("Erro inesperado."));
        return false;
    }
}
