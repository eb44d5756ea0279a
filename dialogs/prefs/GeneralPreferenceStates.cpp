/*
 * Forwards each preference call of the score model to the static function of the same name in
 * CDlgPreference_General. The class holds no state and caches nothing, so every read asks the
 * store again and a write through one of the setters goes straight to it. Arguments and results
 * pass through unchanged in both directions.
 */
#include "dialogs/prefs/GeneralPreferenceStates.h"

#include "settings/prefs/CDlgPreference_General.h"

bool GeneralPreferenceStates::GetState_HidenObjectVisible() const
{
    return CDlgPreference_General::GetState_HidenObjectVisible();
}

bool GeneralPreferenceStates::GetState_CtrlPointVisible() const
{
    return CDlgPreference_General::GetState_CtrlPointVisible();
}

bool GeneralPreferenceStates::GetState_SystemStaffHighlightVisible() const
{
    return CDlgPreference_General::GetState_SystemStaffHighlightVisible();
}

bool GeneralPreferenceStates::GetState_PageLimitVisible() const
{
    return CDlgPreference_General::GetState_PageLimitVisible();
}

bool GeneralPreferenceStates::GetState_MagneticStaffPos() const
{
    return CDlgPreference_General::GetState_MagneticStaffPos();
}

bool GeneralPreferenceStates::GetState_ChangeMeasWidth() const
{
    return CDlgPreference_General::GetState_ChangeMeasWidth();
}

bool GeneralPreferenceStates::GetState_ChangeBlockMeasCount() const
{
    return CDlgPreference_General::GetState_ChangeBlockMeasCount();
}

bool GeneralPreferenceStates::GetState_ChangeBlockNum() const
{
    return CDlgPreference_General::GetState_ChangeBlockNum();
}

// The number is handed on without a range check or a unit conversion, as in the other getters that
// return an int, so a caller has to be ready for whatever value the store holds.
int GeneralPreferenceStates::GetState_Edit_NoteSpaceSetDefVal() const
{
    return CDlgPreference_General::GetState_Edit_NoteSpaceSetDefVal();
}

int GeneralPreferenceStates::GetState_PlaySet_NoteUnit() const
{
    return CDlgPreference_General::GetState_PlaySet_NoteUnit();
}

bool GeneralPreferenceStates::GetState_EditingNotePlay() const
{
    return CDlgPreference_General::GetState_EditingNotePlay();
}

// The setters change the shared preference and not a copy kept for this object, so the new value
// is not limited to the caller that set it.
void GeneralPreferenceStates::SetState_ChangeMeasWidth(bool on)
{
    CDlgPreference_General::SetState_ChangeMeasWidth(on);
}

void GeneralPreferenceStates::SetState_ChangeBlockMeasCount(bool on)
{
    CDlgPreference_General::SetState_ChangeBlockMeasCount(on);
}

void GeneralPreferenceStates::SetState_ChangeBlockNum(bool on)
{
    CDlgPreference_General::SetState_ChangeBlockNum(on);
}

// No copy is made here: the caller gets the very pointer the store returned, a null one included.
// The method is const but the pointer is not, so writing through it changes the object the store
// handed out.
CScTupletDefInfo* GeneralPreferenceStates::GetTupletDefInfo() const
{
    return CDlgPreference_General::GetTupletDefInfo();
}

int GeneralPreferenceStates::GetState_Edit_MIDIInputKind() const
{
    return CDlgPreference_General::GetState_Edit_MIDIInputKind();
}

bool GeneralPreferenceStates::GetState_MIDIMessageVisible() const
{
    return CDlgPreference_General::GetState_MIDIMessageVisible();
}

bool GeneralPreferenceStates::GetState_ErrorVisible() const
{
    return CDlgPreference_General::GetState_ErrorVisible();
}

int GeneralPreferenceStates::GetState_RehearsalMarkPos() const
{
    return CDlgPreference_General::GetState_RehearsalMarkPos();
}
