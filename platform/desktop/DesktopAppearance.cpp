/*
 * Judges darkness by the lightness of the active window colour; without a QGuiApplication both
 * forms answer false, and the one without arguments passes on the application's palette.
 */
#include "platform/desktop/DesktopAppearance.h"

#include <QGuiApplication>
#include <QPalette>

bool IsDarkModeAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool IsDarkModeActive()
{
    // Without an application there is no palette to read.
    return IsDarkModeAvailable() && IsDarkModeActive(QGuiApplication::palette());
}

bool IsDarkModeActive(const QPalette& palette)
{
    if (!IsDarkModeAvailable())
        return false;
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}
