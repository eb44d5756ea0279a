/*
 * Keeps the window and the mode in two file-level variables, which the static methods read and
 * write without a lock; the mode number is stored exactly as given.
 */
#include "foundation/ui/CMAppServices.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget> gpMainWindow;
int gnApplicationMode = CMAppServices::kModeNone;

} // namespace

void CMAppServices::RegisterMainWindow(QWidget* pWindow)
{
    gpMainWindow = pWindow;
}

QWidget* CMAppServices::GetMainWindow()
{
    return gpMainWindow.data();
}

void CMAppServices::SetApplicationMode(int nMode)
{
    gnApplicationMode = nMode;
}

int CMAppServices::GetApplicationMode()
{
    return gnApplicationMode;
}

void CMAppServices::Reset()
{
    gpMainWindow = nullptr;
    gnApplicationMode = kModeNone;
}
