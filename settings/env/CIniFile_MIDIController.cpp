/*
 * Keeps a numbered list of names in one section, with the count stored apart from the names, so
 * the caller keeps the two in step.
 */
#include "settings/env/CIniFile_MIDIController.h"

namespace {

const QString kSection = QStringLiteral("Controllers");

} // namespace

CIniFile_MIDIController::CIniFile_MIDIController()
    : CIniFile(QStringLiteral("/KelEnv/Library/MidiControllers.ini"))
{
}

CIniFile_MIDIController::~CIniFile_MIDIController() = default;

int CIniFile_MIDIController::GetControllerCount()
{
    return GetInt(kSection, QStringLiteral("Count"), 0);
}

void CIniFile_MIDIController::AddControllerCount(int count)
{
    AddInt(kSection, QStringLiteral("Count"), count);
}

bool CIniFile_MIDIController::GetController(int index, CMString* name)
{
    const CMString value = GetString(kSection, QString::asprintf("Controller%d", index), CMString());
    // The name is set even when the result is false, so an old value never survives the call; null
    // asks only whether the entry exists.
    if (name)
        *name = value;
    return !value.isEmpty();
}

void CIniFile_MIDIController::AddController(int index, const CMString& name)
{
    AddString(kSection, QString::asprintf("Controller%d", index), name);
}
