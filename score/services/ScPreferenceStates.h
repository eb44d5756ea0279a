#pragma once

// The general preferences that the score model reads belong to the preference dialogs, a higher layer. They
// register a provider at start-up; without one every state has its default.
class IScPreferenceStates
{
public:
    virtual ~IScPreferenceStates() = default;
    // Hidden objects are shown (lists then draw, hit-test and pass mouse events to hidden sub-objects too).
    virtual bool GetState_HidenObjectVisible() const = 0;
    // The note unit (1 to 9) of new tempo marks; other values mean the quarter note.
    virtual int GetState_PlaySet_NoteUnit() const { return 0; }
};

namespace ScPreferenceStates {
// The provider is not owned; null restores the defaults.
void SetProvider(const IScPreferenceStates* provider);
bool IsHiddenObjectVisible();
int GetPlaySetNoteUnit();
} // namespace ScPreferenceStates
