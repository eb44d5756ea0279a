#include "dialogs/services/DialogsHost.h"

#include "foundation/services/CMAppServices.h"

#include <QStandardPaths>

namespace {
// Set once at start-up by the application (GUI thread); tests register and reset it.
DialogsHost gNeutralHost;
DialogsHost* gpDialogsHost = nullptr;
} // namespace

DialogsHost::~DialogsHost() = default;

DialogsHost* DialogsHost::Get()
{
    return gpDialogsHost ? gpDialogsHost : &gNeutralHost;
}

void DialogsHost::Register(DialogsHost* host)
{
    gpDialogsHost = host;
}

void DialogsHost::Reset()
{
    gpDialogsHost = nullptr;
}

QWidget* DialogsHost::GetMainWindow() const
{
    return CMAppServices::Get()->GetMainWindow();
}

QString DialogsHost::GetTemplatesPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Cantivo/Templates/");
}
