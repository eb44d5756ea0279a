// The score view's keys and tools on small scores typed in at the caret, shown in an offscreen frame: key
// events sent to the view move objects, change pitches and grow ranges, each in one undo step.

#include "ViewCommandFixture.h"

#include "score/barattributes/CScClefMsg.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/connectors/CScBaseTieSlur.h"
#include "score/connectors/CScSlur.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/selection/CScSelectItem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/parts/CScPartScore.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/CScPage.h"

#include <QClipboard>
#include <QMimeData>

#include <functional>

using namespace editortest;

namespace {

using ViewKeysTest = ViewCommandTest;

// A symbol that answers the flip and the kind change as a selected alias of a line spanner does: when the
// record asks for it, it adds its spanner to the record's list.
class SpannerAliasProbe : public CScObject
{
public:
    SpannerAliasProbe(CScObject* super, CScObject* spanner) : CScObject(super), m_spanner(spanner) {}
    int SetAttribute(int code, int, void* data) override
    {
        auto* record = static_cast<CScCurveFlipRecord*>(data);
        if ((code == MakeActionCode("BaPl") || code == MakeActionCode("ChKn")) && record && (record->flag & 1))
            static_cast<CMPtrArray*>(record->objects)->Add(m_spanner);
        return 0;
    }

private:
    CScObject* m_spanner;
};

TEST_F(ViewKeysTest, TheFlipAndTheKindChangeReachTheSpannersTheSelectionCollectsInOneStep)
{
    auto* hairpin = new CScCrescendoMsg(Bar(0, 1));
    Bar(0, 1)->AddSubObject(hairpin);
    auto* probe = new SpannerAliasProbe(Bar(0, 2), hairpin);
    Bar(0, 2)->AddSubObject(probe);
    struct Case
    {
        const char* name;
        std::function<void()> command;
        std::function<bool()> state;
    };
    const Case cases[] = {
        {"flip", [this] { View()->OnCmd_DirectReverse(); }, [hairpin] { return hairpin->IsInversed(); }},
        {"kind change", [this] { View()->OnCmd_KindChange(); }, [hairpin] { return hairpin->IsClosed(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select({probe});
        score->GetActionManager()->Reset();
        const bool before = c.state();
        c.command();
        EXPECT_NE(c.state(), before) << "the collected hairpin did not get the code once";
        EXPECT_EQ(UndoSteps(), 1);
        frame->Undo();
        EXPECT_EQ(c.state(), before);
    }
}

// A hairpin and an octave line from the flute's second bar to its third, copied into a built part score of
// the flute. What the user selects is a piece of the line (an alias), or the line itself: either way the line
// changes once, in the part score too, in one step that undo takes back whole.
TEST_F(ViewKeysTest, AFlipOrKindChangeOfASelectedLinePieceChangesTheLineOnceInBothScores)
{
    auto addLine = [this](CScMultiBarMsg* line) {
        Bar(0, 1)->AddSubObject(line);
        line->SetInterBarNum(1);
        line->CreateAliases(false);
        return line;
    };
    auto* hairpin = static_cast<CScCrescendoMsg*>(addLine(new CScCrescendoMsg(Bar(0, 1))));
    auto* octave = static_cast<CSc8VABMsg*>(addLine(new CSc8VABMsg(Bar(0, 1))));
    CScPartScore* part = score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    auto* partBar = part->GetStaffAt(0)->GetBarAt(1);
    CScCrescendoMsg* partHairpin = nullptr;
    CSc8VABMsg* partOctave = nullptr;
    for (CScObject* o = partBar->GetFirstSubObject(); o; o = o->GetNextObject()) {
        if (auto* h = qobject_cast<CScCrescendoMsg*>(o))
            partHairpin = h;
        if (auto* l = qobject_cast<CSc8VABMsg*>(o))
            partOctave = l;
    }
    ASSERT_NE(partHairpin, nullptr);
    ASSERT_NE(partOctave, nullptr);
    auto piece = [this](CScMultiBarMsg* line, int bar) -> CScObject* {
        return CScMultiBarMsgAlias::FindAliasIn(Bar(0, bar), line);
    };
    ASSERT_NE(piece(hairpin, 2), nullptr);
    ASSERT_NE(piece(octave, 1), nullptr);

    struct Case
    {
        const char* name;
        bool flip;
        CScMultiBarMsg* line;
        QVector<CScObject*> selected;
        std::function<int(CScMultiBarMsg*)> state;
    };
    auto inversed = [](CScMultiBarMsg* l) { return int(static_cast<CScCrescendoMsg*>(l)->IsInversed()); };
    auto closed = [](CScMultiBarMsg* l) { return int(static_cast<CScCrescendoMsg*>(l)->IsClosed()); };
    auto kind = [](CScMultiBarMsg* l) { return int(static_cast<CSc8VABMsg*>(l)->GetKind()); };
    const Case cases[] = {
        {"hairpin flipped by its later piece", true, hairpin, {piece(hairpin, 2)}, inversed},
        {"hairpin flipped by both its pieces", true, hairpin, {piece(hairpin, 1), piece(hairpin, 2)}, inversed},
        {"hairpin flipped by a piece and itself", true, hairpin, {hairpin, piece(hairpin, 2)}, inversed},
        {"hairpin closed by its pieces", false, hairpin, {piece(hairpin, 1), piece(hairpin, 2)}, closed},
        {"octave line of another kind by its piece", false, octave, {piece(octave, 1)}, kind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScMultiBarMsg* copy = c.line == hairpin ? static_cast<CScMultiBarMsg*>(partHairpin) : partOctave;
        SelectAsUser(c.selected);
        score->GetActionManager()->Reset();
        const int before = c.state(c.line);
        const int copyBefore = c.state(copy);
        if (c.flip)
            View()->OnCmd_DirectReverse();
        else
            View()->OnCmd_KindChange();
        EXPECT_NE(c.state(c.line), before);
        EXPECT_NE(c.state(copy), copyBefore) << "the part score's line did not follow";
        EXPECT_EQ(UndoSteps(), 1);
        frame->Undo();
        EXPECT_EQ(c.state(c.line), before);
        EXPECT_EQ(c.state(copy), copyBefore);
    }
}

TEST_F(ViewKeysTest, ShiftRightMovesASelectedSlurFortyUnitsInOneStepThatUndoReverts)
{
    Select({Chord(0, 0, 0)});
    frame->OnCmd_Slur();
    ASSERT_EQ(Chord(0, 0, 0)->GetSlurCount(), 1);
    CScSlur* slur = Chord(0, 0, 0)->GetSlur(0);
    score->GetActionManager()->Reset();
    Select({slur});
    const CMPoint start = slur->GetStartOffset();
    const CMPoint end = slur->GetEndOffset();

    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(slur->GetStartOffset(), start + CMPoint(CScoreView::kShiftArrowStep, 0));
    EXPECT_EQ(slur->GetEndOffset(), end + CMPoint(40, 0));
    EXPECT_EQ(UndoSteps(), 1);
    // The plain key moves by the small step, Control+Shift by one unit, both down the page here.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(slur->GetStartOffset(), start + CMPoint(40, 5));
    EXPECT_EQ(UndoSteps(), 3);

    frame->Undo();
    frame->Undo();
    frame->Undo();
    EXPECT_EQ(slur->GetStartOffset(), start);
    EXPECT_EQ(slur->GetEndOffset(), end);
}

TEST_F(ViewKeysTest, ControlShiftUpRaisesASemitoneOnANormalStaffAndAStepOnADrumStaff)
{
    score->GetStaffAt(1)->SetStaffType(1, false);
    ASSERT_TRUE(score->GetStaffAt(1)->IsDrumStaff());
    // On the flute C (60) becomes C sharp, not the D a step would give; on drums the head climbs one staff
    // step, whatever key the kit gives that line.
    for (int staff : {0, 1}) {
        SCOPED_TRACE(staff);
        CScStem* chord = Chord(staff, 0, 0);
        ASSERT_NE(chord, nullptr);
        CScNoteHead* head = chord->GetFirstNoteHead();
        const int key = head->GetMIDIKey();
        const int diat = head->GetDiat();
        Select({head});
        score->GetActionManager()->Reset();
        Key(Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
        if (staff == 0)
            EXPECT_EQ(chord->GetFirstNoteHead()->GetMIDIKey(), 61);
        else
            EXPECT_EQ(chord->GetFirstNoteHead()->GetDiat(), diat + 1);
        EXPECT_EQ(UndoSteps(), 1);
        frame->Undo();
        EXPECT_EQ(chord->GetFirstNoteHead()->GetMIDIKey(), key);
        EXPECT_EQ(chord->GetFirstNoteHead()->GetDiat(), diat);
    }
}

// A selected rest moves up and down by the keys: half a line space with the arrows and with Control+Shift,
// two line spaces with Shift, each press one undo step.
TEST_F(ViewKeysTest, TheVerticalKeysMoveASelectedRest)
{
    CScRest* rest = nullptr;
    for (CScObject* sub = Bar(0, 1)->GetFirstSubObject(); sub && !rest; sub = sub->GetNextObject())
        rest = qobject_cast<CScRest*>(sub);
    if (!rest) {
        rest = new CScRest(Bar(0, 1));
        rest->SetNoteDuration(1, 0);
        Bar(0, 1)->AddSubObject(rest);
    }
    const int s = rest->GetStaffSize();
    ASSERT_GT(s, 1);
    struct Press
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int dy;
    };
    const Press presses[] = {
        {Qt::Key_Up, Qt::NoModifier, -(s / 2)},
        {Qt::Key_Down, Qt::NoModifier, s / 2},
        {Qt::Key_Down, Qt::ShiftModifier, 2 * s},
        {Qt::Key_Up, Qt::ShiftModifier, -2 * s},
        {Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, -(s / 2)},
        {Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier, s / 2},
    };
    score->GetActionManager()->Reset();
    for (const Press& press : presses) {
        Select({rest});
        const int y = rest->GetPosY();
        const int steps = UndoSteps();
        Key(press.key, press.modifiers);
        EXPECT_EQ(rest->GetPosY() - y, press.dy) << "key " << press.key << " modifiers " << press.modifiers;
        EXPECT_EQ(UndoSteps(), steps + 1);
    }
}

TEST_F(ViewKeysTest, ShiftRightOnARangeGrowsItAndPutsTheCaretOnItsNewEndBar)
{
    score->GetSelect()->SelectBar(Bar(0, 0), Bar(0, 0)->GetSuperSystemStaff(), 0);
    ASSERT_TRUE(score->GetSelect()->IsRangeSelectMode());
    score->GetActionManager()->Reset();

    Key(Qt::Key_Right, Qt::ShiftModifier);
    int first = -1;
    int last = -1;
    score->GetSelect()->GetSelectRange(&first, &last, nullptr, nullptr, nullptr);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(score->GetCurrentBar(true), Bar(0, 1));
    EXPECT_EQ(UndoSteps(), 1);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(score->GetCurrentBar(true), Bar(0, 2));

    frame->Undo();
    score->GetSelect()->GetSelectRange(&first, &last, nullptr, nullptr, nullptr);
    EXPECT_EQ(last, 1);
}

// The range Shift and an arrow make or grow is drawn at once, not only at the next full redraw.
TEST_F(ViewKeysTest, TheRangeShiftAndTheArrowsMakeIsOnTheScreenAtOnce)
{
    score->GetSelect()->ClearSelection(false);
    score->SetCaretBarAndTime(Bar(0, 1), 0);
    InkOnlyAfterRedraw();
    const char* steps[] = {"the caret bar", "grown to the right", "grown down"};
    const int keys[] = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down};
    for (int i = 0; i < 3; ++i) {
        Key(keys[i], Qt::ShiftModifier);
        ASSERT_TRUE(score->GetSelect()->IsRangeSelectMode()) << steps[i];
        EXPECT_EQ(InkOnlyAfterRedraw(), 0) << steps[i] << " is not on the screen";
    }
}

TEST_F(ViewKeysTest, ShiftRightWithNothingSelectedSelectsTheCaretBar)
{
    score->GetSelect()->ClearSelection(false);
    score->SetCaretBarAndTime(Bar(0, 2), 0);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    int first = -1;
    int last = -1;
    ASSERT_TRUE(score->GetSelect()->IsRangeSelectMode());
    score->GetSelect()->GetSelectRange(&first, &last, nullptr, nullptr, nullptr);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2);

    // The Shift key's own code takes the caret bar in place of an object selection.
    Select({Chord(0, 0, 0)});
    score->SetCaretBarAndTime(Bar(0, 3), 0);
    View()->OnCmd_ShiftArrowKey(Qt::Key_Shift);
    ASSERT_TRUE(score->GetSelect()->IsRangeSelectMode());
    score->GetSelect()->GetSelectRange(&first, &last, nullptr, nullptr, nullptr);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 3);
}

TEST_F(ViewKeysTest, EscapeInTheZoomToolOrEraserReturnsToSelectAndKeepsTheSelection)
{
    for (bool eraser : {false, true}) {
        SCOPED_TRACE(eraser);
        Select({Chord(0, 0, 1)});
        if (eraser)
            View()->on_OnCmd_Eraser_triggered();
        else
            View()->on_OnCmd_Zoom_triggered(true);
        QAction* zoomIn = services.window.findChild<QAction*>(QStringLiteral("actionZoomIn"));
        zoomIn->setChecked(true);
        EXPECT_TRUE(View()->IsNotSelectStatus());

        Key(Qt::Key_Escape);
        EXPECT_EQ(View()->GetViewStatus(), CScoreView::kStatusSelect);
        EXPECT_EQ(View()->GetMouseState(), CScoreView::kMouseIdle);
        EXPECT_FALSE(zoomIn->isChecked());
        EXPECT_EQ(score->GetSelect()->GetSelectedCount(), 1);
    }
    // In the select tool Escape lets go of the selection.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(score->GetSelect()->IsAnySelected());
}

TEST_F(ViewKeysTest, EscapeEndsARepeatSeriesSoTheNextRepeatCopiesTheNewSelection)
{
    // The first repeat copies the flute's first bar and pastes it behind; after Escape, a repeat with the
    // drums' first bar selected copies that bar, not the flute's again.
    QApplication::clipboard()->clear();
    score->GetSelect()->SelectBar(Bar(0, 0), Bar(0, 0)->GetSuperSystemStaff(), 0);
    View()->OnCmd_RepeatInputNote(0);
    ASSERT_NE(Chord(0, 1, 2), nullptr);
    ASSERT_EQ(Chord(1, 1, 0), nullptr);

    Key(Qt::Key_Escape);
    score->GetSelect()->SelectBar(Bar(1, 0), Bar(1, 0)->GetSuperSystemStaff(), 0);
    View()->OnCmd_RepeatInputNote(0);
    // The drums' bar holds one chord, the flute's three.
    EXPECT_NE(Chord(1, 1, 0), nullptr) << "the drums' bar was not copied behind itself";
    EXPECT_EQ(Chord(1, 1, 1), nullptr) << "the flute's bar was pasted once more";
}

TEST_F(ViewKeysTest, BarJumpsMoveTheCaretAndDropTheSelection)
{
    struct Case
    {
        int id;
        int bar; // the caret bar afterwards, from the second bar
    };
    const Case cases[] = {{57059, 0}, {57060, 3}, {57061, 0}, {57062, 2}, {57063, 0}, {57064, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        score->GetSelect()->ClearSelection(false);
        score->SetCaretBarAndTime(Bar(0, 1), 0);
        View()->OnCmd_JumpMeasTo(c.id);
        EXPECT_EQ(score->GetCurrentBar(true), Bar(0, c.bar));
    }
    Select({Chord(0, 0, 0)});
    View()->OnCmd_JumpMeasTo(57060);
    EXPECT_FALSE(score->GetSelect()->IsAnySelected());
    EXPECT_EQ(score->GetCurrentBar(true), Bar(0, 3));
}

TEST_F(ViewKeysTest, ControlAInTheViewSelectsEverythingAndTheRestCommandTurnsNotesIntoRests)
{
    View()->on_OnCmd_Zoom_triggered(false);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(score->GetSelect()->IsAllSelectMode());
    EXPECT_EQ(View()->GetViewStatus(), CScoreView::kStatusSelect);

    Select({Chord(0, 0, 1)});
    score->GetActionManager()->Reset();
    View()->OnCmd_NoteInput(57097);
    EXPECT_EQ(Chord(0, 0, 2), nullptr);
    EXPECT_EQ(UndoSteps(), 1);
    frame->Undo();
    EXPECT_NE(Chord(0, 0, 2), nullptr);
    // A pitch command enters nothing.
    Select({Chord(0, 0, 1)});
    View()->OnCmd_NoteInput(57083);
    EXPECT_NE(Chord(0, 0, 2), nullptr);
    EXPECT_EQ(UndoSteps(), 0);
}

} // namespace

namespace {

TEST_F(ViewKeysTest, AnyCTheWindowLeavesToTheViewCopies)
{
    // In the window plain C is the hidden chord edit's; a C that reaches the view, with or without Shift,
    // copies the selected bar, which a paste then puts over the next bar.
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        SCOPED_TRACE(static_cast<int>(modifiers));
        QApplication::clipboard()->clear();
        score->GetSelect()->SelectBar(Bar(0, 0), Bar(0, 0)->GetSuperSystemStaff(), 0);
        Key(Qt::Key_C, modifiers);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        EXPECT_TRUE(data && data->hasFormat(QStringLiteral("Score Doc Ver 3")));
    }
    score->GetSelect()->SelectBar(Bar(0, 1), Bar(0, 1)->GetSuperSystemStaff(), 0);
    ASSERT_EQ(Chord(0, 1, 0), nullptr);
    frame->Paste();
    EXPECT_NE(Chord(0, 1, 2), nullptr);
}

TEST_F(ViewKeysTest, PlainVPastesWhatWasCopiedAndDeleteRemovesTheSelection)
{
    // The copied bar comes back over the next bar, in one step.
    score->GetSelect()->SelectBar(Bar(0, 0), Bar(0, 0)->GetSuperSystemStaff(), 0);
    frame->Copy();
    score->GetSelect()->SelectBar(Bar(0, 1), Bar(0, 1)->GetSuperSystemStaff(), 0);
    ASSERT_EQ(Chord(0, 1, 0), nullptr);
    score->GetActionManager()->Reset();
    Key(Qt::Key_V);
    EXPECT_NE(Chord(0, 1, 2), nullptr);
    EXPECT_EQ(UndoSteps(), 1);

    Select({Chord(0, 0, 1)});
    score->GetActionManager()->Reset();
    Key(Qt::Key_Delete);
    EXPECT_EQ(Chord(0, 0, 2), nullptr);
    EXPECT_EQ(UndoSteps(), 1);
}

} // namespace

namespace {

TEST_F(ViewKeysTest, ControlShiftLeftAndRightNudgeSelectedNotesInOneStepEach)
{
    CScStem* chord = Chord(0, 0, 1);
    Select({chord});
    score->GetActionManager()->Reset();
    const int x = chord->GetPosX();
    Key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(chord->GetPosX(), x + 4);
    Key(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(chord->GetPosX(), x - 4);
    EXPECT_EQ(UndoSteps(), 3);
    frame->Undo();
    frame->Undo();
    frame->Undo();
    EXPECT_EQ(chord->GetPosX(), x);
}

} // namespace

namespace {

TEST_F(ViewKeysTest, BarRepeatCommandsPutTheirSignInTheCaretBarDuringNoteInputOnly)
{
    struct Case
    {
        int id;
        int kind;
        int bar;
        int caretBar; // where the caret goes on: past the bars the sign stands for
    };
    const Case cases[] = {{57116, 0, 2, 3}, {57117, 1, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Outside note input the command enters nothing.
        score->SetCaretBarAndTime(Bar(0, c.bar), 0);
        score->GetActionManager()->Reset();
        View()->OnCmd_InsertBarRepeatSymbol(c.id);
        EXPECT_EQ(Bar(0, c.bar)->GetFirstSubObject(), nullptr);
        EXPECT_EQ(UndoSteps(), 0);

        score->GetEdit()->ResumeEdit();
        score->SetCaretBarAndTime(Bar(0, c.bar), 0);
        View()->OnCmd_InsertBarRepeatSymbol(c.id);
        auto* sign = qobject_cast<CScMeasReprizeMsg*>(Bar(0, c.bar)->GetFirstSubObject());
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->GetKind(), c.kind);
        ASSERT_NE(score->GetSettedCaretBar(), nullptr);
        EXPECT_EQ(score->GetSettedCaretBar()->GetBarNo(), c.caretBar);
        EXPECT_EQ(UndoSteps(), 1);
        frame->Undo();
        EXPECT_EQ(UndoSteps(), 0);
        score->GetEdit()->EndEdit(false);
    }
}

TEST_F(ViewKeysTest, TheTupletCommandMakesATupletOfTheSelectedNotesAndIgnoresIdsOutOfRange)
{
    CScStem* first = Chord(0, 0, 0);
    CScStem* second = Chord(0, 0, 1);
    Select({first, second});
    score->GetActionManager()->Reset();
    // 307 is three past a byte's range above the base: wrapped, it would read as a triplet.
    for (int id : {49, 59, 307}) {
        View()->OnCmd_Tuplet(id);
        EXPECT_EQ(first->GetTupletCount(), 0) << id;
        EXPECT_EQ(UndoSteps(), 0) << id;
    }
    View()->OnCmd_Tuplet(51);
    EXPECT_EQ(first->GetTupletCount(), 1);
    EXPECT_EQ(second->GetTupletCount(), 1);
    EXPECT_EQ(UndoSteps(), 1);
    frame->Undo();
    EXPECT_EQ(first->GetTupletCount(), 0);
}

} // namespace

namespace {

// A clef change nudged by the arrow keys moves inside its bar, one step for each key.
TEST_F(ViewKeysTest, TheArrowKeysNudgeASelectedClefChangeInsideItsBar)
{
    auto* clef = new CScClefMsg(Bar(0, 2));
    Bar(0, 2)->AddSubObject(clef);
    clef->SetClefType(2);
    clef->SetClefSize(75);
    CScGuideBar* column = Bar(0, 2)->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    clef->SetPosX((column->GetPosNoteStart() + column->GetViewWidth()) / 2);
    score->GetActionManager()->Reset();
    Select({clef});
    const int x = clef->GetPosX();
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(clef->GetPosX(), x + CScoreView::kShiftArrowStep);
    EXPECT_EQ(UndoSteps(), 1);
    frame->Undo();
    EXPECT_EQ(clef->GetPosX(), x);
}

} // namespace

namespace {

// The anchoring command takes a clef change to its page and back to the bar under it, where it stands.
TEST_F(ViewKeysTest, AClefChangeIsAnchoredToItsPageAndBackToABar)
{
    auto* clef = new CScClefMsg(Bar(0, 2));
    Bar(0, 2)->AddSubObject(clef);
    clef->SetClefType(2);
    CScGuideBar* column = Bar(0, 2)->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    clef->SetPosX((column->GetPosNoteStart() + column->GetViewWidth()) / 2);
    CScPage* page = qobject_cast<CScPage*>(Bar(0, 2)->GetSuperObjectOfKind(ScKind::kPage));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetAuxiSystemFirstBar(), nullptr) << "the page holds its own symbols in a holder bar";
    const CMPoint onPages = GetPositionOnPages(clef);

    clef->SetAttribute(MakeActionCode("CgSu"), 1, nullptr);
    EXPECT_TRUE(clef->IsPageAnchored());
    EXPECT_EQ(GetPositionOnPages(clef), onPages);
    clef->SetAttribute(MakeActionCode("CgSu"), 0, nullptr);
    EXPECT_TRUE(clef->IsBarAnchored());
    EXPECT_EQ(clef->GetSuperObjectOfKind(ScKind::kBar), Bar(0, 2));
}

} // namespace
