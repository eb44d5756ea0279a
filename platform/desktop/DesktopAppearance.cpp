#include "platform/desktop/DesktopAppearance.h"

#include <QGuiApplication>
#include <QPalette>

bool IsDarkModeAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool IsDarkModeActive()
{
    if (!IsDarkModeAvailable())
        return false;
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Window).lightness() < 128;
}
