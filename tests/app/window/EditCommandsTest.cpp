// The main window's editing commands driven through the form's actions on a score in the editor frame: note
// and rest values, accidentals and respelling on the selection, ties, texts turned into chord symbols and
// titles, lyric types and voices; each one undo step.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/SettingsValue.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/notes/CScVarietyMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

#include <vector>

namespace {

using windowtest::WindowTest;

// A flute score of four bars in the frame. Bar 1 holds the selection fixture: a quarter rest, a chord of
// three heads (C, E, G), a rest, a chord and a dynamic; bar 2 a text.
class EditCommandsTest : public WindowTest
{
protected:
    // Each test starts from the same bar 1: four quarter values at 0, 480, 960 and 1440, so voice
    // 1 is filled up to 1920. The objects go straight into the bar, without a command, and bars 3
    // and 4 stay as the new score made them.
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        // A fatal failure here leaves SetUp at once, and GoogleTest then skips the test body, so
        // no test runs with the fixture pointers below still null. TearDown runs all the same.
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        CScBar* bar = Bar(1);
        m_pRest = AddRest(bar, 0);
        m_pTriad = AddChord(bar, 480, {35, 37, 39});
        m_pSecondRest = AddRest(bar, 960);
        m_pLastChord = AddChord(bar, 1440, {36});
        m_pDynamic = new CScDynamicMsg(bar);
        m_pDynamic->SetDynamicString(CMString(QStringLiteral("mf")));
        bar->AddSubObject(m_pDynamic);
    }

    // The frame lets go of the document before the base fixture takes the window down. m_pScore is
    // a member, so its own destruction comes later still, after TearDown has returned. The check
    // on m_pWindow covers a SetUp that failed before there was a window.
    void TearDown() override
    {
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
    }

    CScBar* Bar(int index) { return m_pScore->GetStaffAt(0)->GetBarAt(index); }

    // Builds a quarter chord (value 3) from diatonic steps, bypassing the commands under test.
    // Each key is calculated from its step without an accidental: step 35 gives key 60, step 36
    // gives 62. The heads go in first and the stem is laid out once, after the last of them,
    // because its layout depends on the heads it carries.
    static CScStem* AddChord(CScBar* bar, int time, const QVector<int>& steps, unsigned char voice = 1)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(voice);
        bar->AddSubObject(chord);
        for (int step : steps) {
            auto* head = new CScNoteHead(chord);
            head->SetDiat(static_cast<unsigned char>(step));
            head->SetMIDIKey(
                static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
            head->UpdatePosY(false, false, false);
            chord->InsertNoteHead(head);
        }
        chord->UpdateStemLayout();
        return chord;
    }

    // The rest counterpart of AddChord: value 3 in voice 1, placed at the given time. Neither
    // helper checks whether the bar still has room, which lets a test overfill a voice on purpose.
    static CScRest* AddRest(CScBar* bar, int time)
    {
        auto* rest = new CScRest(bar);
        rest->SetTimePosition(time);
        rest->SetNoteDuration(3, 0);
        rest->SetVoice(1);
        bar->AddSubObject(rest);
        return rest;
    }

    static CScTextMsg* AddText(CScBar* bar, const QString& text)
    {
        auto* message = new CScTextMsg(bar);
        message->SetText(CMString(text));
        message->SetPosY(-300);
        bar->AddSubObject(message);
        return message;
    }

    // Goes to the score's selection directly instead of simulating clicks. The list holds plain
    // pointers and lives only for the duration of the call.
    void Select(const QVector<CScObject*>& objects)
    {
        CMPtrArray list;
        for (CScObject* object : objects)
            list.Add(object);
        m_pScore->GetSelect()->SelectObjects(1, &list, false);
    }

    // Tests compare this position before and after a command, never with a fixed number, so
    // whatever building the score left in the history does not matter.
    int UndoPosition() { return m_pScore->GetActionManager()->GetPosition(); }

    // Deleting marks an object but leaves it in the bar's chain, so a plain walk would still count
    // it; IsDeleted filters those out. Only direct children of the bar are visited, so note heads,
    // which hang on their chord, are not found this way. The cast also accepts classes derived
    // from T.
    template <class T> QVector<T*> Live(CScBar* bar)
    {
        QVector<T*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* object = qobject_cast<T*>(sub); object && !sub->IsDeleted())
                found.append(object);
        }
        return found;
    }

    // Triggering a checkable action flips its checked state before its handlers run, so pressing
    // the same tool twice arms and then releases it. A missing action fails the test, but the
    // assertion leaves only this helper and the caller carries on. Processing events lets queued
    // work finish before the caller looks at the score.
    void Trigger(const char* action)
    {
        QAction* pAction = Action(action);
        ASSERT_NE(pAction, nullptr);
        pAction->trigger();
        QApplication::processEvents();
    }

    // The sole owner of the score; the pointers below only refer into it. They can still be read
    // after a command deleted their object, which is how the tests ask for IsDeleted.
    std::unique_ptr<CScScore> m_pScore;
    CScRest* m_pRest = nullptr;
    CScStem* m_pTriad = nullptr;
    CScRest* m_pSecondRest = nullptr;
    CScStem* m_pLastChord = nullptr;
    CScDynamicMsg* m_pDynamic = nullptr;
};

// ---- note and rest values

struct ValueCase
{
    // Becomes part of the test's name, so GoogleTest accepts only letters, digits and underscores
    // here, and each name just once per suite.
    const char* name;
    const char* action;
    bool selectRest; // the first rest
    bool selectTriad;
    int chords; // live chords and rests of bar 1 afterwards
    int rests;
    // The codes count up as the values get shorter: 3 is a quarter, 4 an eighth, 5 a sixteenth.
    unsigned char firstType; // value of the first note of bar 1
};

class NoteValueCommandTest : public EditCommandsTest, public ::testing::WithParamInterface<ValueCase>
{
};

// The objects left out of the selection are checked one by one as well as counted, since a count
// alone would not notice one object deleted and another put in its place.
TEST_P(NoteValueCommandTest, TheValueReachesTheSelectedNotesDeletesNothingElseAndClearsTheSelection)
{
    const ValueCase& c = GetParam();
    QVector<CScObject*> selected;
    if (c.selectRest)
        selected.append(m_pRest);
    if (c.selectTriad)
        selected.append(m_pTriad);
    Select(selected);
    const int before = UndoPosition();

    Trigger(c.action);

    // One step even when both the rest and the chord were selected, so a single undo takes back
    // the whole command.
    EXPECT_EQ(UndoPosition(), before + 1);
    EXPECT_EQ(Live<CScStem>(Bar(1)).size(), c.chords);
    EXPECT_EQ(Live<CScRest>(Bar(1)).size(), c.rests);
    EXPECT_FALSE(m_pDynamic->IsDeleted());
    EXPECT_FALSE(m_pSecondRest->IsDeleted());
    EXPECT_FALSE(m_pLastChord->IsDeleted());
    // The first note is looked up afresh because the command may have put a chord where m_pRest
    // stood. CScBaseNote is the common base, so the check works for a chord and a rest alike.
    auto* first = qobject_cast<CScBaseNote*>(Bar(1)->GetFirstNote());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNoteType(), c.firstType);
    EXPECT_FALSE(m_pScore->GetSelect()->IsAnySelected());
}

// Bar 1 starts with two chords and two rests. A note value on the first rest turns it into a
// chord, giving 3 and 1; the triad in the second row only changes its value. A rest value on the
// triad gives 1 and 3, and the first note is then still the untouched quarter rest, hence 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoteValueCommandTest,
    ::testing::Values(ValueCase{"EighthOnARest", "pushButton_NoteTool_Note8", true, false, 3, 1, 4},
                      ValueCase{"SixteenthOnRestAndChord", "pushButton_NoteTool_Note16", true, true, 3, 1, 5},
                      ValueCase{"QuarterRestOnTheTriad", "pushButton_NoteTool_Rest4", false, true, 1, 3, 3}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// ---- placements

struct PlacementCase
{
    const char* name;
    const char* action;
    int kind;               // kind code of the object being placed
    // Compared only if the placed object is a text, so the 0 in the note's row is never looked at.
    unsigned char textKind; // for texts
};

class PlacementCommandTest : public EditCommandsTest, public ::testing::WithParamInterface<PlacementCase>
{
};

// Nothing is selected, so the command has no object to change and begins a placement instead. The
// object being placed belongs to the edit state, not to the bar, and ending the placement must
// leave neither an undo step nor a text behind.
TEST_P(PlacementCommandTest, TheFirstClickBeginsThePlacementAndTheSecondEndsItWithoutAnObject)
{
    const PlacementCase& c = GetParam();
    CScEdit* edit = m_pScore->GetEdit();
    ASSERT_NE(edit, nullptr);
    const int before = UndoPosition();
    Trigger(c.action);
    CScObject* placed = edit->GetEditObject();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetObjectKind(), c.kind);
    if (auto* text = qobject_cast<CScTextMsg*>(placed)) {
        EXPECT_EQ(text->GetKind(), c.textKind);
    }
    // The first press left the button checked, so this one unchecks it, which ends the placement.
    Trigger(c.action);
    EXPECT_FALSE(edit->IsEditStatus());
    EXPECT_EQ(UndoPosition(), before);
    EXPECT_TRUE(Live<CScTextMsg>(Bar(1)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementCommandTest,
    ::testing::Values(PlacementCase{"Title", "pushButton_GraphTool_TextEdit_Title", ScKind::kText, 3},
                      PlacementCase{"SubTitle", "pushButton_GraphTool_TextEdit_SubTitle", ScKind::kText, 4},
                      PlacementCase{"Common", "pushButton_GraphTool_TextEdit_Common", ScKind::kText, 0},
                      PlacementCase{"Expression", "pushButton_GraphTool_Expression", ScKind::kText, 1},
                      PlacementCase{"QuarterNote", "pushButton_NoteTool_Note4", ScKind::kStem, 0}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(EditCommandsTest, AnotherValueChangesTheNoteBeingPlaced)
{
    Trigger("pushButton_NoteTool_Note4");
    auto* chord = qobject_cast<CScStem*>(m_pScore->GetEdit()->GetEditObject());
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->GetNoteType(), 3);
    Trigger("pushButton_NoteTool_Note8");
    // The same object must still be in placement: the value is changed in place, from 3 to 4, and
    // no second chord replaces the first.
    EXPECT_EQ(m_pScore->GetEdit()->GetEditObject(), chord);
    EXPECT_EQ(chord->GetNoteType(), 4);
}

// The Select button is how a user leaves note input: the note being placed goes and the value's button is
// released, so the palette no longer shows a tool that is not at work.
TEST_F(EditCommandsTest, TheSelectButtonEndsNoteInputAndReleasesTheValueButton)
{
    // Select mode is put off first because the button toggles it; only from off does the press
    // below turn it on.
    VorlisWindow::SetSelectMode(false);
    Trigger("pushButton_NoteTool_Note4");
    CScEdit* edit = m_pScore->GetEdit();
    ASSERT_NE(qobject_cast<CScStem*>(edit->GetEditObject()), nullptr);
    ASSERT_TRUE(Action("pushButton_NoteTool_Note4")->isChecked());

    Trigger("actionSelectOrEdit");
    EXPECT_TRUE(VorlisWindow::IsSelectMode());
    EXPECT_FALSE(edit->IsEditStatus());
    EXPECT_FALSE(Action("pushButton_NoteTool_Note4")->isChecked());

    // Pressed again it turns select mode off: a placement still ends with its button, a selection stays.
    Trigger("pushButton_NoteTool_Note4");
    ASSERT_TRUE(edit->IsEditStatus());
    Trigger("actionSelectOrEdit");
    EXPECT_FALSE(VorlisWindow::IsSelectMode());
    EXPECT_FALSE(edit->IsEditStatus());
    EXPECT_FALSE(Action("pushButton_NoteTool_Note4")->isChecked());
    // Switched on again so that the next press turns it off, this time with a selection and no
    // placement at work.
    VorlisWindow::SetSelectMode(true);
    Select({m_pTriad});
    Trigger("actionSelectOrEdit");
    EXPECT_FALSE(VorlisWindow::IsSelectMode());
    EXPECT_TRUE(m_pScore->GetSelect()->IsObjectSelected(m_pTriad));
}

// ---- accidentals and respelling

TEST_F(EditCommandsTest, AnAccidentalChosenWhileARestIsPlacedPutsTheRestButtonOutSoItsNextPressPlacesARest)
{
    CScEdit* edit = m_pScore->GetEdit();
    Trigger("pushButton_NoteTool_Rest4");
    ASSERT_NE(qobject_cast<CScRest*>(edit->GetEditObject()), nullptr);
    ASSERT_TRUE(Action("pushButton_NoteTool_Rest4")->isChecked());

    // With no head selected the accidental becomes an object to be placed itself, and takes over
    // from the rest. Kind 1 is the sharp.
    Trigger("pushButton_NoteTool_Acci_Sharp");
    auto* variety = qobject_cast<CScVarietyMsg*>(edit->GetEditObject());
    ASSERT_NE(variety, nullptr);
    EXPECT_EQ(variety->GetVarietyKind(), 1);
    // Were this button still checked, the next press would uncheck it and so end a placement
    // instead of beginning one with a rest.
    EXPECT_FALSE(Action("pushButton_NoteTool_Rest4")->isChecked());

    Trigger("pushButton_NoteTool_Rest4");
    EXPECT_TRUE(edit->IsEditStatus());
    EXPECT_NE(qobject_cast<CScRest*>(edit->GetEditObject()), nullptr);
    EXPECT_TRUE(Action("pushButton_NoteTool_Rest4")->isChecked());
}

// The accidental button works as a toggle on a head: the first press takes it from kind 0 to 1,
// the second back to 0, and the removal is an undo step of its own.
TEST_F(EditCommandsTest, ChoosingTheAccidentalAHeadAlreadyHasRemovesIt)
{
    CScNoteHead* head = m_pLastChord->GetFirstNoteHead();
    Select({head});
    Trigger("pushButton_NoteTool_Acci_Sharp");
    ASSERT_EQ(head->CalcVarietyKind(true), 1);
    // Unchecked by hand so that the next trigger checks the button again, as a fresh choice of the
    // sharp. setChecked does not emit the triggered signal, so this line does not count as a
    // press.
    Action("pushButton_NoteTool_Acci_Sharp")->setChecked(false);
    Select({head});
    const int before = UndoPosition();
    Trigger("pushButton_NoteTool_Acci_Sharp");
    EXPECT_EQ(head->CalcVarietyKind(true), 0);
    EXPECT_EQ(UndoPosition(), before + 1);
}

// The heads sit in different chords and carry different accidentals, so the test shows both that
// one command reaches across chords and that undo gives each head its own kind back, 1 to the
// first and 2 to the second.
TEST_F(EditCommandsTest, NoAccidentalTakesTheAccidentalsOffEverySelectedHeadInOneStep)
{
    CScNoteHead* sharp = m_pTriad->GetFirstNoteHead();
    CScNoteHead* flat = m_pLastChord->GetFirstNoteHead();
    // Applied directly to the heads; the undo position is read only afterwards, so just the
    // command's own step is counted.
    sharp->ApplyVarietyKind(1, false);
    flat->ApplyVarietyKind(2, false);
    ASSERT_EQ(sharp->CalcVarietyKind(true), 1);
    ASSERT_EQ(flat->CalcVarietyKind(true), 2);
    Select({sharp, flat});
    const int before = UndoPosition();
    Trigger("pushButton_NoteTool_Acci_None");
    EXPECT_EQ(sharp->CalcVarietyKind(true), 0);
    EXPECT_EQ(flat->CalcVarietyKind(true), 0);
    EXPECT_EQ(UndoPosition(), before + 1);
    m_pScore->Undo();
    EXPECT_EQ(sharp->CalcVarietyKind(true), 1);
    EXPECT_EQ(flat->CalcVarietyKind(true), 2);
}

struct RespellCase
{
    const char* name;
    const char* action;
    unsigned char step; // C sharp stands on step 35; D flat on 36
    int steps;          // undo steps the command leaves
};

class RespellCommandTest : public EditCommandsTest, public ::testing::WithParamInterface<RespellCase>
{
};

// The last chord is built as a D, step 36 with key 62, and is turned into a C sharp here by
// setting step 35 and key 61. Respelling may move the step but never the key: on step 36, key 61
// reads as D flat.
TEST_P(RespellCommandTest, ACSharpIsRespelledInOneStep)
{
    const RespellCase& c = GetParam();
    CScNoteHead* head = m_pLastChord->GetFirstNoteHead();
    head->SetDiat(35);
    head->SetMIDIKey(61);
    head->SetVarietyShow(true);
    Select({head});
    const int before = UndoPosition();
    Trigger(c.action);
    EXPECT_EQ(head->GetDiat(), c.step);
    EXPECT_EQ(head->GetMIDIKey(), 61);
    EXPECT_EQ(UndoPosition(), before + c.steps);
}

// The last row asks for flats to become sharps. The head is already a sharp, so its step stays 35
// and the command must not leave an empty undo step.
INSTANTIATE_TEST_SUITE_P(
    Cases, RespellCommandTest,
    ::testing::Values(RespellCase{"SharpAsFlat", "actionRespell_Sharp_as_Flat", 36, 1},
                      RespellCase{"AnyEnharmonic", "actionRespell_as_Enharmonic", 36, 1},
                      RespellCase{"FlatAsSharpLeavesASharp", "actionRespell_Flat_as_Sharp", 35, 0}),
    [](const ::testing::TestParamInfo<RespellCase>& info) { return std::string(info.param.name); });

// ---- dots and grace notes

TEST_F(EditCommandsTest, ADotIsSetOnTheSelectedChordAndTheSameDotAgainTakesItOff)
{
    // Alone in its bar, so that the dotted value fits.
    CScStem* chord = AddChord(Bar(2), 0, {36});
    Select({chord});
    const int before = UndoPosition();
    Trigger("pushButton_NoteTool_Dot");
    EXPECT_EQ(chord->GetDotCount(), 1);
    // The value code stays that of a quarter; the dot is kept as a separate count.
    EXPECT_EQ(chord->GetNoteType(), 3);
    // Selected again before the second press, so the test does not depend on whether the dot
    // command keeps the selection.
    Select({chord});
    Trigger("pushButton_NoteTool_Dot");
    EXPECT_EQ(chord->GetDotCount(), 0);
    EXPECT_EQ(UndoPosition(), before + 2);
}

// Checks the same object before and after: the chord is changed in place, and undo makes it an
// ordinary note again.
TEST_F(EditCommandsTest, TheGraceCommandMakesTheSelectedChordAGraceNoteInOneStep)
{
    Select({m_pLastChord});
    const int before = UndoPosition();
    Trigger("pushButton_NoteTool_Grace");
    EXPECT_TRUE(m_pLastChord->IsGrace());
    EXPECT_EQ(UndoPosition(), before + 1);
    m_pScore->Undo();
    EXPECT_FALSE(m_pLastChord->IsGrace());
}

TEST_F(EditCommandsTest, WhileANoteIsEnteredTheHeadItStandsOnIsRespelledAlone)
{
    CScNoteHead* head = m_pLastChord->GetFirstNoteHead();
    head->SetDiat(35);
    head->SetMIDIKey(61);
    head->SetVarietyShow(true);
    // With the selection empty, the only head the command can find is the input target set below.
    m_pScore->GetSelect()->ClearSelection(false);
    Trigger("pushButton_NoteTool_Note4");
    CScEdit* edit = m_pScore->GetEdit();
    // The target is set after the value button, once a placement is at work; the assertion below
    // confirms that the edit state now regards this head as the one to be edited.
    edit->SetInputTarget(head);
    ASSERT_TRUE(edit->IsNoteEditTarget());
    // Read after the placement has begun, so the one step counted belongs to the respelling.
    const int before = UndoPosition();
    Trigger("actionRespell_Sharp_as_Flat");
    EXPECT_EQ(head->GetDiat(), 36);
    EXPECT_EQ(head->GetMIDIKey(), 61);
    EXPECT_EQ(UndoPosition(), before + 1);
    m_pScore->Undo();
    EXPECT_EQ(head->GetDiat(), 35);
}

TEST_F(EditCommandsTest, WhileANoteIsEnteredTheOctaveCommandsMoveTheHeadItStandsOn)
{
    // Key 120 has no octave above it within the MIDI range and stays where it is.
    struct Case
    {
        const char* pszAction;
        int nStep;
        int nKey;
        int nStepAfter;
        int nKeyAfter;
    };
    // An octave is 7 diatonic steps and 12 keys: 35 and 60 go up to 42 and 72, or down to 28 and
    // 48. In the last row 120 + 12 would be 132, above the highest MIDI key of 127, so neither
    // step nor key may move.
    const Case cases[] = {{"actionMoving_a_whole_octave_Up", 35, 60, 42, 72},
                          {"actionMoving_a_whole_octave_Down", 35, 60, 28, 48},
                          {"actionMoving_a_whole_octave_Up", 70, 120, 70, 120}};
    CScNoteHead* head = m_pLastChord->GetFirstNoteHead();
    m_pScore->GetSelect()->ClearSelection(false);
    Trigger("pushButton_NoteTool_Note4");
    CScEdit* edit = m_pScore->GetEdit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszAction);
        SCOPED_TRACE(c.nKey);
        // Each row gives the head its start values directly and names it as target again, while
        // the placement begun before the loop stays at work throughout.
        head->SetDiat(static_cast<unsigned char>(c.nStep));
        head->SetMIDIKey(static_cast<unsigned char>(c.nKey));
        edit->SetInputTarget(head);
        ASSERT_TRUE(edit->IsNoteEditTarget());
        const int before = UndoPosition();
        Trigger(c.pszAction);
        EXPECT_EQ(head->GetDiat(), c.nStepAfter);
        EXPECT_EQ(head->GetMIDIKey(), c.nKeyAfter);
        // Where nothing moved there is no step of this command to take back, and an undo would
        // reach an earlier one.
        if (c.nKeyAfter == c.nKey)
            continue;
        EXPECT_EQ(UndoPosition(), before + 1);
        m_pScore->Undo();
        EXPECT_EQ(head->GetDiat(), c.nStep);
        EXPECT_EQ(head->GetMIDIKey(), c.nKey);
    }
}

// ---- ties and voices

TEST_F(EditCommandsTest, TiesToggleOnTheSelectionOneStepEach)
{
    // Bar 1 holds no two neighbouring notes of the same pitch. This chord on step 36 at the start
    // of bar 2 directly follows the last chord of bar 1, also on step 36, so the two can be tied.
    CScStem* second = AddChord(Bar(2), 0, {36});
    Select({m_pLastChord, second});
    const int before = UndoPosition();
    Trigger("pushButton_NoteTool_Tie");
    EXPECT_EQ(UndoPosition(), before + 1);
    // The tie is counted on the head of the earlier chord, 1 after the first press and 0 after the
    // second.
    EXPECT_EQ(m_pLastChord->GetFirstNoteHead()->GetTieCount(), 1);

    Select({m_pLastChord, second});
    Trigger("pushButton_NoteTool_Tie");
    EXPECT_EQ(UndoPosition(), before + 2);
    EXPECT_EQ(m_pLastChord->GetFirstNoteHead()->GetTieCount(), 0);
}

// Only C and E are selected, so the triad has to be split: G stays behind in voice 1, while the
// two moved heads share one new chord at the old time instead of getting one each.
TEST_F(EditCommandsTest, TwoHeadsOfAChordMovedToVoiceTwoBecomeAChordOfTheirOwn)
{
    CScNoteHead* low = m_pTriad->GetFirstNoteHead();
    CScNoteHead* middle = low->GetNextNoteHead();
    ASSERT_NE(middle, nullptr);
    Select({low, middle});
    Trigger("actionTo_Voice2");
    // The split creates a chord the test has no pointer to, so it is found by its voice among the
    // live chords of the bar.
    QVector<CScStem*> voiceTwo;
    for (CScStem* chord : Live<CScStem>(Bar(1))) {
        if (chord->GetVoice() == 2)
            voiceTwo.append(chord);
    }
    ASSERT_EQ(voiceTwo.size(), 1);
    int heads = 0;
    for (CScNoteHead* head = voiceTwo.first()->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        ++heads;
    EXPECT_EQ(heads, 2);
    EXPECT_EQ(voiceTwo.first()->GetTimePosition(), 480);
    EXPECT_FALSE(m_pScore->GetSelect()->IsAnySelected());
}

// ---- texts

TEST_F(EditCommandsTest, ASelectedChordNameBecomesAChordSymbol)
{
    CScTextMsg* text = AddText(Bar(2), QStringLiteral("Am7"));
    Select({text});
    Trigger("actionText_to_Chord_Symbol");
    const QVector<CScChordSymbolMsg*> chords = Live<CScChordSymbolMsg>(Bar(2));
    ASSERT_EQ(chords.size(), 1);
    EXPECT_EQ(QString(chords.first()->GetChordText()), QStringLiteral("Am7"));
    // The text is marked deleted rather than destroyed, so the old pointer can still be asked.
    EXPECT_TRUE(text->IsDeleted());
}

TEST_F(EditCommandsTest, AWordThatIsNoChordNameIsReportedAndStays)
{
    CScTextMsg* text = AddText(Bar(2), QStringLiteral("Amazing"));
    Select({text});
    QString shown;
    QString title;
    // Must exist before the trigger: the message box is modal and holds up Trigger until something
    // closes it. The texts are copied out before accept, as the box may be gone once Trigger
    // returns.
    uitest::ModalDriver driver([&shown, &title](QWidget* pModal) {
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
            shown = pBox->text();
            title = pBox->windowTitle();
            pBox->accept();
        }
    });
    Trigger("actionText_to_Chord_Symbol");
    // Exactly one dialog, so the word is reported once and no second window follows.
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_EQ(shown, QStringLiteral("Invalid chord name:\n\"Amazing\""));
    EXPECT_EQ(title, QStringLiteral("Error"));
    EXPECT_FALSE(text->IsDeleted());
    EXPECT_TRUE(Live<CScChordSymbolMsg>(Bar(2)).isEmpty());
}

// A command that may find nothing to change leaves a saved document saved; one that changes the score marks it
// changed.
TEST_F(EditCommandsTest, OnlyACommandThatChangedTheScoreMarksTheDocumentChanged)
{
    struct Case
    {
        const char* action;
        const char* words; // the selected text; none selects nothing
        bool changed;
    };
    const Case cases[] = {
        {"actionText_to_Chord_Symbol", "Amazing", false},
        {"actionText_to_Chord_Symbol", "Am7", true},
        {"actionTitle", "Sonata", true},
        {"pushButton_NoteTool_Tie", nullptr, false},
        {"pushButton_NoteTool_Slur", nullptr, false},
        {"actionChangeLyricType", nullptr, false},
        {"actionRehearsal_Mark", nullptr, false},
    };
    for (const Case& c : cases) {
        // words may be null, and a null pointer must not be appended to a std::string, so a dash
        // stands in for it.
        SCOPED_TRACE(std::string(c.action) + " " + (c.words ? c.words : "-"));
        m_pScore->GetSelect()->ClearSelection(false);
        if (c.words)
            Select({AddText(Bar(2), QString::fromLatin1(c.words))});
        // Set after the text was added and selected, so only what the command does can mark the
        // document changed. The same order is kept in the tests below.
        VorlisWindow::SetSaved(true);
        // The row with an invalid chord name opens a message box, which would otherwise block the
        // loop. The driver lasts for one row only.
        uitest::ModalDriver driver([](QWidget* pModal) {
            if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
                pBox->accept();
        });
        Trigger(c.action);
        EXPECT_EQ(!VorlisWindow::IsSaved(), c.changed);
        // A tool armed by the key is released by it again.
        if (!c.words && c.action != std::string("actionChangeLyricType"))
            Trigger(c.action);
    }
}

// The voice, beam, respelling and chord commands change the score only through what is selected: with nothing
// selected the project stays as saved, and a command that moved notes marks it changed.
TEST_F(EditCommandsTest, VoiceBeamAndRespellingCommandsMarkTheDocumentOnlyWhenTheyChangedIt)
{
    struct Case
    {
        const char* action;
        bool selectTriad;
        bool changed;
    };
    // The first and last rows use the same command, without and with a selection, which shows that
    // the selection alone decides whether the score changes.
    const Case cases[] = {
        {"actionTo_Voice2", false, false},
        {"actionGroup_By_16th", false, false},
        {"actionBeamSeparate", false, false},
        {"actionGroup_By_Time", false, false},
        {"actionGroup_All", false, false},
        {"actionSeparating_from_Chord", false, false},
        {"actionRespell_as_Enharmonic", false, false},
        {"actionRespell_Sharp_as_Flat", false, false},
        {"actionTo_Voice2", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.selectTriad ? " on the triad" : " on nothing"));
        m_pScore->GetSelect()->ClearSelection(false);
        if (c.selectTriad)
            Select({m_pTriad});
        VorlisWindow::SetSaved(true);
        const int before = UndoPosition();
        Trigger(c.action);
        EXPECT_EQ(!VorlisWindow::IsSaved(), c.changed);
        // The changed mark and the undo history must agree: a row that leaves the document saved
        // must not leave a step either.
        EXPECT_EQ(UndoPosition() != before, c.changed);
    }
    // The whole chord was selected, so it changes voice as the same object; no new chord is split
    // off as when only some heads are moved.
    EXPECT_EQ(m_pTriad->GetVoice(), 2);
}

// The note palette arms a note, rest or accidental for placement and shapes it while it is placed: none of that
// is in the score, so a saved project stays saved until a note is placed or the selection is changed.
TEST_F(EditCommandsTest, TheNotePaletteMarksTheDocumentChangedOnlyWhenTheScoreChanged)
{
    struct Case
    {
        const char* name;
        // Pressed in this order, with the saved state checked once after the last press, so a
        // change made by one of them fails the row.
        std::vector<const char*> actions;
        bool selectChord;
        bool changed;
    };
    // Alone in its bar, so that a dotted value fits; the rest value replaces it, last.
    CScStem* chord = AddChord(Bar(2), 0, {36});
    // The last three rows work on the same chord one after another, so their order matters: it is
    // dotted, then made a grace note, and finally replaced by a rest, after which the pointer no
    // longer stands for a live chord.
    const Case cases[] = {
        {"NoteArmedAndReleased", {"pushButton_NoteTool_Note4", "pushButton_NoteTool_Note4"}, false, false},
        {"NoteShapedWhilePlaced",
         {"pushButton_NoteTool_Note8", "pushButton_NoteTool_Note16", "pushButton_NoteTool_Dot",
          "pushButton_NoteTool_Acci_Sharp", "pushButton_NoteTool_Acci_Parenth", "pushButton_NoteTool_Grace",
          "pushButton_NoteTool_Tuplet"},
         false, false},
        {"RestArmedAndReleased", {"pushButton_NoteTool_Rest4", "pushButton_NoteTool_Rest4"}, false, false},
        {"FreeAccidentalArmed", {"pushButton_NoteTool_Acci_Flat"}, false, false},
        {"DotOnNothing", {"pushButton_NoteTool_Dot2"}, false, false},
        {"DotOnTheSelectedChord", {"pushButton_NoteTool_Dot"}, true, true},
        {"GraceOnTheSelectedChord", {"pushButton_NoteTool_Grace"}, true, true},
        {"RestValueOnTheSelectedChord", {"pushButton_NoteTool_Rest8"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pScore->GetSelect()->ClearSelection(false);
        if (c.selectChord)
            Select({chord});
        VorlisWindow::SetSaved(true);
        for (const char* action : c.actions)
            Trigger(action);
        EXPECT_EQ(!VorlisWindow::IsSaved(), c.changed);
        // Comes after the check, so ending the placement cannot influence the row's result.
        // Together with releasing the buttons it makes the next row's first press arm a tool
        // instead of putting one out.
        m_pScore->GetEdit()->EndEdit(true);
        Window().ReleaseCheckedToolActions();
    }
}

// A bracket button pressed for the note being placed puts its accidental in brackets. In the scan layout a
// note that shows no accidental releases the button at once; in the notation layout it stays armed.
TEST_F(EditCommandsTest, ABracketButtonForAPlacedNoteWithoutAccidentalIsReleasedInTheScanLayout)
{
    struct Case
    {
        const char* name;
        int mode;
        bool sharp;
        // Whether the bracket button is still checked after its press.
        bool lit;
        // Style of the placed head's accidental afterwards: 2 when the brackets were applied, 0
        // when there was no accidental to put in them.
        unsigned char style;
    };
    const Case cases[] = {
        {"NotationWithoutAccidental", ApplicationMode::kNotation, false, true, 0},
        {"NotationWithASharp", ApplicationMode::kNotation, true, true, 2},
        {"ScanWithoutAccidental", ApplicationMode::kScan, false, false, 0},
        {"ScanWithASharp", ApplicationMode::kScan, true, true, 2},
    };
    QAction* bracket = Action("pushButton_NoteTool_Acci_Parenth");
    // An action that is not checkable reports unchecked in any case, and the rows expecting a
    // released button would then pass without proving anything.
    ASSERT_TRUE(bracket->isCheckable());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pScore->GetSelect()->ClearSelection(false);
        ApplicationMode::Set(c.mode);
        Trigger("pushButton_NoteTool_Note4");
        auto* chord = qobject_cast<CScStem*>(m_pScore->GetEdit()->GetEditObject());
        ASSERT_NE(chord, nullptr);
        // The sharp comes before the bracket, since the bracket button acts on the accidental the
        // note has at that moment.
        if (c.sharp)
            Trigger("pushButton_NoteTool_Acci_Sharp");
        Trigger("pushButton_NoteTool_Acci_Parenth");
        EXPECT_EQ(bracket->isChecked(), c.lit);
        EXPECT_EQ(chord->GetFirstNoteHead()->GetVarietyStyle(), c.style);
        m_pScore->GetEdit()->EndEdit(true);
        Window().ReleaseCheckedToolActions();
        // A button left checked would be put out by the next row's press instead of being lit.
        bracket->setChecked(false);
    }
    // The mode is set through a static call and does not belong to the score, so the loop's last
    // value, the scan layout, would otherwise remain in force.
    ApplicationMode::Set(ApplicationMode::kNotation);
}

TEST_F(EditCommandsTest, ASelectedTextBecomesATitleAndLyricTypesToggle)
{
    CScTextMsg* text = AddText(Bar(2), QStringLiteral("Sonata"));
    Select({text});
    Trigger("actionTitle");
    EXPECT_TRUE(text->IsDeleted());
    // The title is a new text on the page, not in the bar, so it is searched for among the page's
    // children. Kind 3 is the same code the Title placement gives its text.
    bool titled = false;
    for (CScObject* sub = m_pScore->GetFirstPageWithSystem()->GetFirstSubObject(); sub;
         sub = sub->GetNextObject()) {
        auto* page = qobject_cast<CScTextMsg*>(sub);
        titled = titled || (page && !sub->IsDeleted() && page->GetKind() == 3 &&
                            QString(page->GetText()) == QStringLiteral("Sonata"));
    }
    EXPECT_TRUE(titled);

    auto* lyric = new CScLyricMsg(Bar(2));
    lyric->SetText(QStringLiteral("la"));
    Bar(2)->AddSubObject(lyric);
    Select({lyric});
    const int before = UndoPosition();
    Trigger("actionChangeLyricType");
    EXPECT_EQ(lyric->GetLyricType(), 1);
    // Pressed again without a new selection: this command keeps the lyric selected, unlike the
    // note values, which clear the selection. The type goes from 0 to 1 and back, one undo step
    // each way.
    Trigger("actionChangeLyricType");
    EXPECT_EQ(lyric->GetLyricType(), 0);
    EXPECT_EQ(UndoPosition(), before + 2);
}

TEST_F(EditCommandsTest, SharedNotesSwitchedOffAreStoredAsABooleanThatReadsBackOff)
{
    Store(QStringLiteral("EnableSharedNotes"), true);
    QAction* shared = Action("actionEnable_Shared_Notes");
    ASSERT_NE(shared, nullptr);
    // setChecked emits toggled but not triggered, and only when the state really changes, so the
    // option has to respond to the toggle itself.
    shared->setChecked(true);
    EXPECT_TRUE(m_pScore->IsSharedNoteMode());
    shared->setChecked(false);
    EXPECT_FALSE(m_pScore->IsSharedNoteMode());
    QSettings settings = Settings();
    // The default passed is true, so a missing entry would read as on and fail the check.
    EXPECT_FALSE(ReadSettingsBool(settings, QStringLiteral("EnableSharedNotes"), true));
    // Read as a number, off is 0; the default of 7 keeps a missing entry from passing for it.
    EXPECT_EQ(ReadSettingsInt(settings, QStringLiteral("EnableSharedNotes"), 7), 0);
}

// Switched off, shared notes leave no rests hidden in a voice that holds more than its bar; a voice short of
// its bar keeps them, and the project is marked changed only when a rest went.
TEST_F(EditCommandsTest, SharedNotesSwitchedOffTakeHiddenRestsFromAnOverfullVoiceOnly)
{
    QAction* shared = Action("actionEnable_Shared_Notes");
    ASSERT_NE(shared, nullptr);
    shared->setChecked(true);
    // The four quarters of the fixture already reach 1920, so this fifth one takes voice 1 to
    // 2400, more than the bar holds.
    CScRest* overfull = AddRest(Bar(1), 1920);
    overfull->SetVisible(false);
    AddChord(Bar(2), 0, {36});
    // A chord and a rest make 960 out of 1920, so this voice falls short of its bar and its hidden
    // rest has to stay.
    CScRest* shortVoice = AddRest(Bar(2), 480);
    shortVoice->SetVisible(false);
    VorlisWindow::SetSaved(true);

    shared->setChecked(false);
    EXPECT_TRUE(overfull->IsDeleted());
    EXPECT_FALSE(shortVoice->IsDeleted());
    // Lies in the same overfull voice but is visible, so it is kept: only hidden rests are taken.
    EXPECT_FALSE(m_pRest->IsDeleted());
    EXPECT_FALSE(VorlisWindow::IsSaved());

    shared->setChecked(true);
    // Marked saved after switching on, so that only the switching off is measured. The one hidden
    // rest left is in the short voice, so this time nothing is deleted.
    VorlisWindow::SetSaved(true);
    shared->setChecked(false);
    EXPECT_TRUE(VorlisWindow::IsSaved()) << "nothing left to delete";
}

// Runs several commands in a row and saves a picture of the window. The image is not compared with
// a reference; the test checks only that it was rendered and could be written.
TEST_F(EditCommandsTest, TheScoreAfterAFewEdits)
{
    // A maximized window would not take the fixed size, so it goes back to its normal state first.
    Window().showNormal();
    Window().resize(1400, 900);
    QApplication::processEvents();
    Select({m_pRest, m_pSecondRest});
    Trigger("pushButton_NoteTool_Note8");
    CScStem* second = AddChord(Bar(2), 0, {36});
    Select({m_pLastChord, second});
    Trigger("pushButton_NoteTool_Tie");
    Select({m_pTriad->GetFirstNoteHead()});
    Trigger("pushButton_NoteTool_Acci_Sharp");
    m_pScore->GetSelect()->ClearSelection(false);
    // The second chord was added directly to the bar, not by a command, so the views are refreshed
    // and pending events handled before the window is grabbed.
    Window().GetFrameView()->GetScoreView()->RefreshScoreViews(true);
    QApplication::processEvents();
    const QImage screenshot = Window().grab().toImage();
    EXPECT_FALSE(screenshot.isNull());
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("edit-commands.png"))));
}

} // namespace
