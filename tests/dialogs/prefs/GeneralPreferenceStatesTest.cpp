/*
 * Checks that the score's view of the general preferences agrees with what CDlgPreference_General
 * stores. A table gives each preference three functions: one reads the stored value, one reads it
 * through ScPreferenceStates, and one changes it. The first test walks the table against the
 * neutral states, the second against a registered GeneralPreferenceStates. The stored preferences
 * and the registered states are both reached through static functions and outlive a test, so the
 * fixture resets them.
 */
#include "dialogs/prefs/GeneralPreferenceStates.h"
#include "kit/HeadlessHost.h"

#include "settings/prefs/CDlgPreference_General.h"

#include <gtest/gtest.h>

namespace {

using Pref = CDlgPreference_General;

// One preference as a table row. Switches and numbers fit the same row because each value is read
// as an int, with Bool() turning a switch into 0 or 1.
struct StateCase
{
    const char* name;
    int (*stored)();
    int (*seen)(const ScPreferenceStates&);
    // Must leave a value different from the one before, since the second test expects the neutral
    // states to disagree afterwards. Two-valued numbers use 1 - value (0 becomes 1, 1 becomes 0),
    // and PlaySet_NoteUnit adds 3.
    void (*flip)();
};

int Bool(bool value)
{
    return value ? 1 : 0;
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// StateCase.
const StateCase kStates[] = {
    {"HidenObjectVisible", [] { return Bool(Pref::GetState_HidenObjectVisible()); },
     [](const ScPreferenceStates& s) { return Bool(s.GetState_HidenObjectVisible()); },
     [] { Pref::SetState_HidenObjectVisible(!Pref::GetState_HidenObjectVisible()); }},
    {"CtrlPointVisible", [] { return Bool(Pref::GetState_CtrlPointVisible()); },
     [](const ScPreferenceStates& s) { return Bool(s.GetState_CtrlPointVisible()); },
     [] { Pref::SetState_CtrlPointVisible(!Pref::GetState_CtrlPointVisible()); }},
    {"SystemStaffHighlightVisible", [] { return Bool(Pref::GetState_SystemStaffHighlightVisible()); },
     [](const ScPreferenceStates& s) { return Bool(s.GetState_SystemStaffHighlightVisible()); },
     [] { Pref::SetState_SystemStaffHighlightVisible(!Pref::GetState_SystemStaffHighlightVisible()); }},
    {"PageLimitVisible", [] { return Bool(Pref::GetState_PageLimitVisible()); },
     [](const ScPreferenceStates& s) { return Bool(s.GetState_PageLimitVisible()); },
     [] { Pref::SetState_PageLimitVisible(!Pref::GetState_PageLimitVisible()); }},
    {"MagneticStaffPos", [] { return Bool(Pref::GetState_MagneticStaffPos()); },
     [](const ScPreferenceStates& s) { return Bool(s.GetState_MagneticStaffPos()); },
     [] { Pref::SetState_MagneticStaffPos(!Pref::GetState_MagneticStaffPos()); }},
    {"ChangeMeasWidth", [] { return Bool(Pref::GetState_ChangeMeasWidth()); },
     [](const ScPreferenceStates& s) { return Bool(s.GetState_ChangeMeasWidth()); },
     [] { Pref::SetState_ChangeMeasWidth(!Pref::GetState_ChangeMeasWidth()); }},
    {"ChangeBlockMeasCount", [] { return Bool(Pref::GetState_ChangeBlockMeasCount()); },
     [](const ScPreferenceStates& s) { return Bool(s.GetState_ChangeBlockMeasCount()); },
     [] { Pref::SetState_ChangeBlockMeasCount(!Pref::GetState_ChangeBlockMeasCount()); }},
    {"ChangeBlockNum", [] { return Bool(Pref::GetState_ChangeBlockNum()); },
     [](const ScPreferenceStates& s) { return Bool(s.GetState_ChangeBlockNum()); },
     [] { Pref::SetState_ChangeBlockNum(!Pref::GetState_ChangeBlockNum()); }},
    {"EditingNotePlay", [] { return Bool(Pref::GetState_EditingNotePlay()); },
     [](const ScPreferenceStates& s) { return Bool(s.GetState_EditingNotePlay()); },
     [] { Pref::SetState_EditingNotePlay(!Pref::GetState_EditingNotePlay()); }},
    {"Edit_NoteSpaceSetDefVal", [] { return Pref::GetState_Edit_NoteSpaceSetDefVal(); },
     [](const ScPreferenceStates& s) { return s.GetState_Edit_NoteSpaceSetDefVal(); },
     [] { Pref::SetState_Edit_NoteSpaceSetDefVal(1 - Pref::GetState_Edit_NoteSpaceSetDefVal()); }},
    {"PlaySet_NoteUnit", [] { return Pref::GetState_PlaySet_NoteUnit(); },
     [](const ScPreferenceStates& s) { return s.GetState_PlaySet_NoteUnit(); },
     [] { Pref::SetState_PlaySet_NoteUnit(Pref::GetState_PlaySet_NoteUnit() + 3); }},
    {"RehearsalMarkPos", [] { return Pref::GetState_RehearsalMarkPos(); },
     [](const ScPreferenceStates& s) { return s.GetState_RehearsalMarkPos(); },
     [] { Pref::SetState_RehearsalMarkPos(1 - Pref::GetState_RehearsalMarkPos()); }},
};

class GeneralPreferenceStatesTest : public ::testing::Test
{
protected:
    void SetUp() override { Pref::ResetStates(); }
    void TearDown() override
    {
        // The second test leaves its local GeneralPreferenceStates registered, and that object is
        // gone by the time TearDown runs, so the headless states must take its place before
        // another test asks for ScPreferenceStates.
        kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
        Pref::ResetStates();
    }
};

// Before the application registers anything the score sees what the preferences start with, so the
// registration changes nothing until a preference changes.
TEST_F(GeneralPreferenceStatesTest, NeutralStatesAreThePreferencesStartValues)
{
    for (const StateCase& c : kStates)
        EXPECT_EQ(c.seen(*ScPreferenceStates::Get()), c.stored()) << c.name;
}

TEST_F(GeneralPreferenceStatesTest, RegisteredStatesFollowTheStoredPreferences)
{
    GeneralPreferenceStates states;
    ScPreferenceStates::Register(&states);
    for (const StateCase& c : kStates) {
        // The flips are not taken back inside the loop; TearDown resets them together.
        c.flip();
        EXPECT_EQ(c.seen(*ScPreferenceStates::Get()), c.stored()) << c.name;
        // The neutral states do not follow.
        kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
        EXPECT_NE(c.seen(*ScPreferenceStates::Get()), c.stored()) << c.name;
        // Puts the following states back, since the next row reads through them first.
        ScPreferenceStates::Register(&states);
    }
}

} // namespace
