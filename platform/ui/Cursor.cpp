/*
 * A single program-wide flag makes repeated setBusy calls push one override cursor, which one
 * setNormal removes.
 */
#include "ui/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
bool g_busy = false;
}

void Cursor::setBusy()
{
    if (g_busy)
        return;
    g_busy = true;
    // With no QGuiApplication, only the flag changes.
    if (qGuiApp)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void Cursor::setNormal()
{
    if (!g_busy)
        return;
    g_busy = false;
    if (qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

bool Cursor::isBusy()
{
    return g_busy;
}

BusyCursor::BusyCursor()
    : m_wasBusy(Cursor::isBusy())
{
    Cursor::setBusy();
}

BusyCursor::~BusyCursor()
{
    if (m_wasBusy)
        Cursor::setBusy();
    else
        Cursor::setNormal();
}
