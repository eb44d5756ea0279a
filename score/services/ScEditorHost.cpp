/*
 * Routes the score model's requests to one registered host through a plain pointer that this code
 * never deletes. Until a host is registered, Get reports the gap and hands out a headless one.
 */
#include "score/services/ScEditorHost.h"

#include "foundation/services/UnregisteredService.h"

#include <QString>
#include <QStringList>

namespace {
// Set once at start-up by the main window (GUI thread); tests register and reset it.
ScEditorHost* gpEditorHost = nullptr;
} // namespace

ScEditorHost::~ScEditorHost() = default;

void ScEditorHost::ShowTitledWarning(const QString&, const QString& message)
{
    // Drops the title; a host that can show one must override this.
    ShowWarning(message);
}

void ScEditorHost::ShowInformation(const QString& message)
{
    ShowWarning(message);
}

ScEditorHost* ScEditorHost::Get()
{
    if (gpEditorHost)
        return gpEditorHost;
    ReportUnregisteredService("ScEditorHost");
    static HeadlessScEditorHost fallback;
    return &fallback;
}

void ScEditorHost::Register(ScEditorHost* host)
{
    gpEditorHost = host;
}

bool ScEditorHost::Unregister(const ScEditorHost* p)
{
    if (gpEditorHost != p)
        return false;
    gpEditorHost = nullptr;
    return true;
}

void ScEditorHost::Reset()
{
    gpEditorHost = nullptr;
}

QString HeadlessScEditorHost::AskImageFileName()
{
    return QString();
}

bool HeadlessScEditorHost::AskRotatedTextLines(QStringList* lines)
{
    // Clears what the caller's list held, since the true below counts as accepted and old lines
    // would be taken as the answer.
    if (lines)
        lines->clear();
    return true;
}
