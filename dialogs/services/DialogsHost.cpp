/*
 * Keeps the one registered DialogsHost in a file-wide pointer, which Get hands to the dialogs.
 * With none registered, Get calls ReportUnregisteredService and returns a static
 * HeadlessDialogsHost, so callers never receive null. Register replaces an earlier host without
 * deleting it; a host must be unregistered before it is destroyed, or Get returns a dangling
 * pointer.
 */
#include "dialogs/services/DialogsHost.h"

#include "foundation/services/UnregisteredService.h"

#include "foundation/services/CMAppServices.h"

#include <QStandardPaths>

namespace {
// Set once at start-up by the application (GUI thread); tests register and reset it.
DialogsHost* gpDialogsHost = nullptr;
} // namespace

DialogsHost::~DialogsHost() = default;

DialogsHost* DialogsHost::Get()
{
    if (gpDialogsHost)
        return gpDialogsHost;
    ReportUnregisteredService("DialogsHost");
    static HeadlessDialogsHost fallback;
    return &fallback;
}

void DialogsHost::Register(DialogsHost* host)
{
    gpDialogsHost = host;
}

bool DialogsHost::Unregister(const DialogsHost* p)
{
    if (gpDialogsHost != p)
        return false;
    gpDialogsHost = nullptr;
    return true;
}

void DialogsHost::Reset()
{
    gpDialogsHost = nullptr;
}

QWidget* HeadlessDialogsHost::GetMainWindow() const
{
    return CMAppServices::Get()->GetMainWindow();
}

QString HeadlessDialogsHost::GetTemplatesPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Cantivo/Templates/");
}
