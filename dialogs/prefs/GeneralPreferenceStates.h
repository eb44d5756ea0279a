#pragma once

#include "score/services/ScPreferenceStates.h"

// The score model's view of the general preferences, read from where the preference dialog and the editor
// environment file keep them. The application registers one with ScPreferenceStates::Register at start-up.
class GeneralPreferenceStates : public ScPreferenceStates
{
public:
    bool GetState_HidenObjectVisible() const override;
    bool GetState_CtrlPointVisible() const override;
    bool GetState_SystemStaffHighlightVisible() const override;
    bool GetState_PageLimitVisible() const override;
    bool GetState_MagneticStaffPos() const override;
    bool GetState_ChangeMeasWidth() const override;
    bool GetState_ChangeBlockMeasCount() const override;
    bool GetState_ChangeBlockNum() const override;
    void SetState_ChangeMeasWidth(bool on) override;
    void SetState_ChangeBlockMeasCount(bool on) override;
    void SetState_ChangeBlockNum(bool on) override;
    int GetState_Edit_NoteSpaceSetDefVal() const override;
    int GetState_PlaySet_NoteUnit() const override;
    bool GetState_EditingNotePlay() const override;
    CScTupletDefInfo* GetTupletDefInfo() const override;
    int GetState_Edit_MIDIInputKind() const override;
    bool GetState_MIDIMessageVisible() const override;
    bool GetState_ErrorVisible() const override;
    int GetState_RehearsalMarkPos() const override;
};
