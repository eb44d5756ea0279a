// The general options start every run with the values the editor, the playback and the dialogs were written
// against, and keep what is set in them.
#include "settings/prefs/CDlgPreference_General.h"
#include "settings/prefs/CScTupletDefInfo.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Pref = CDlgPreference_General;

// One row of the table of start values. The getter returns int so that switches and numbers fit
// the same table; switches are cast to 1 or 0.
struct InitialCase
{
    const char* name;
    std::function<int()> get;
    int expected;
};

// The options are static and shared by the whole process. Resetting before a test removes what
// others left, and resetting after it keeps its own changes from reaching the next one.
class CDlgPreference_GeneralTest : public ::testing::Test
{
protected:
    void SetUp() override { Pref::ResetStates(); }
    void TearDown() override { Pref::ResetStates(); }
};

TEST_F(CDlgPreference_GeneralTest, EveryRunStartsWithTheValuesTheReadersExpect)
{
    // These are the values before any file is read. Loading an empty view file gives others: ruler
    // kind 0 instead of 1 and page view 3 instead of 0.
    const InitialCase cases[] = {
        {"CtrlPointVisible", [] { return int(Pref::GetState_CtrlPointVisible()); }, 1},
        {"ChangeBlockNum", [] { return int(Pref::GetState_ChangeBlockNum()); }, 0},
        {"ChangeMeasWidth", [] { return int(Pref::GetState_ChangeMeasWidth()); }, 0},
        {"EmptyBarRestVisible", [] { return int(Pref::GetState_EmptyBarRestVisible()); }, 1},
        {"RulerKind", [] { return Pref::GetState_RulerKind(); }, 1},
        {"PageViewMode", [] { return Pref::GetState_PageViewMode(); }, 0},
        {"PlaySet_NoteUnit", [] { return Pref::GetState_PlaySet_NoteUnit(); }, 3},
        {"PlaySet_Channel1", [] { return Pref::GetState_PlaySet_Channel1(); }, 10},
        {"PlaySet_Pitch1", [] { return Pref::GetState_PlaySet_Pitch1(); }, 33},
        {"PlaySet_Velocity1", [] { return Pref::GetState_PlaySet_Velocity1(); }, 127},
        {"PlaySet_Pitch2", [] { return Pref::GetState_PlaySet_Pitch2(); }, 33},
        {"PlaySet_Velocity2", [] { return Pref::GetState_PlaySet_Velocity2(); }, 64},
        {"UsingDeviceID", [] { return Pref::GetState_UsingDeviceID(); }, -1},
        {"AutoSave_SaveTime", [] { return Pref::GetState_AutoSave_SaveTime(); }, 10},
        {"Edit_CresSpace", [] { return Pref::GetState_Edit_CresSpace(); }, 4},
        {"EditShortKeyIndex", [] { return Pref::GetState_EditShortKeyIndex(); }, 0},
        {"EditGroupOptionIndex", [] { return Pref::GetState_EditGroupOptionIndex(); }, 0},
        {"Play_TestPlay", [] { return int(Pref::GetState_Play_TestPlay()); }, 0},
    };
    for (const InitialCase& c : cases)
        EXPECT_EQ(c.get(), c.expected) << c.name;
    // All 32 bits are set at the start.
    EXPECT_EQ(Pref::GetState_ToolBarValue(), 0xFFFFFFFFu);
    EXPECT_TRUE(Pref::GetState_ShortKeyFileName().isEmpty());
    // The edit caret and the play caret start with the same solid green brush.
    for (const CMBrush& brush : {Pref::GetState_EditCaretBrush(), Pref::GetState_PlayCaretBrush()}) {
        EXPECT_EQ(brush.style(), Qt::SolidPattern);
        EXPECT_EQ(brush.color(), QColor(45, 158, 43));
    }
}

TEST_F(CDlgPreference_GeneralTest, TheResetBringsBackTheStartValuesAfterEveryKindOfChange)
{
    // Each value set here differs from its start value, for example page view 4 against 0 and
    // channel 3 against 10, so an option the reset skips would be noticed.
    Pref::SetState_PageViewMode(4);
    Pref::SetState_CtrlPointVisible(false);
    Pref::SetState_PlaySet_Channel1(3);
    Pref::SetState_Play_PlayMetronome(true);
    Pref::SetState_ShortKeyFileName(CMString("/x.ini"));
    // This change goes through the shared object and not through a setter of the preferences, so
    // the reset has to reach into that object too and bring the 1 back to 4.
    Pref::GetTupletDefInfo()->SetBraceDispType(1);
    Pref::ResetStates();
    EXPECT_EQ(Pref::GetState_PageViewMode(), 0);
    EXPECT_TRUE(Pref::GetState_CtrlPointVisible());
    EXPECT_EQ(Pref::GetState_PlaySet_Channel1(), 10);
    EXPECT_FALSE(Pref::GetState_Play_PlayMetronome());
    EXPECT_TRUE(Pref::GetState_ShortKeyFileName().isEmpty());
    EXPECT_EQ(Pref::GetTupletDefInfo()->GetBraceDispType(), 4);
}

TEST_F(CDlgPreference_GeneralTest, TheRecognitionsHiddenObjectsChoiceChangesNothingTheEditorReads)
{
    // The recognition choice has storage of its own. Turning it on must leave both the editor's
    // switch for hidden objects and the group option index at their start values.
    Pref::SetState_HidenObjectVisibleInOcr(true);
    EXPECT_FALSE(Pref::GetState_HidenObjectVisible());
    EXPECT_EQ(Pref::GetState_EditGroupOptionIndex(), 0);
}

TEST_F(CDlgPreference_GeneralTest, TheTupletDefaultsAreOneSharedObject)
{
    // Callers get a pointer to the one object and not a copy, so a change made through it is seen
    // by whoever asks next. The first argument, 5, comes back as the first value.
    CScTupletDefInfo* first = Pref::GetTupletDefInfo();
    first->SetNoneStandardTupletValue(5, 4);
    EXPECT_EQ(Pref::GetTupletDefInfo(), first);
    EXPECT_EQ(Pref::GetTupletDefInfo()->GetNoneStandardTupletValue1(), 5);
}

} // namespace
