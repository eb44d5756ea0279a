#include "platform/desktop/DesktopAppearance.h"

bool IsDarkModeAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool IsDarkModeActive(const QPalette& palette)
{
    if (!IsDarkModeAvailable())
        return false;
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}
