// A chord symbol moved by the mouse and the arrow keys, lined up with its neighbours and repeated from an edit
// of another score: where it ends, at which time, and in how many undo steps.

#include "kit/score/ScoreBuilder.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds a one-staff score of two bars with the chord Am7 at the start of the first bar. Tests
// change that symbol through a drag, an attribute code or a repeated edit, and then count the
// steps recorded.
class ChordSymbolMouseEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        score = kit::MakeNewScore({QStringLiteral("Guitar")}, 2);
        chord = Add(0, "Am7");
        // Arrow keys move what is selected.
        score->GetSelect()->AddSelectObject(chord, true);
        // A press on the diagram before must not turn a key move into a diagram move.
        chord->SetHitPartID(1);
        // Building the score and its chord must not count, so the history is emptied last and
        // Steps() starts from zero.
        score->GetActionManager()->Reset();
    }
    CScBar* Bar(int index) { return score->GetStaffAt(0)->GetBarAt(index); }
    // Adds a symbol at time 0 with its x taken from the same time, so place and beat agree before
    // a test moves anything. The bar holds the symbol, and the returned pointer is for looking at
    // it.
    CScChordSymbolMsg* Add(int bar, const char* name)
    {
        CScBar* owner = Bar(bar);
        auto* symbol = new CScChordSymbolMsg(owner);
        symbol->SetChordText(CMString(QString::fromLatin1(name)));
        // Name and diagram are both shown, because the diagram's height takes part in how low the
        // symbol may stand.
        symbol->SetFlag8(true);
        symbol->SetFlag9(true);
        symbol->SetTimePosition(0);
        if (CScGuideBar* column = owner->GetSuperGuideBar())
            symbol->SetPosX(column->GetPosXAtTime(0, 0));
        owner->AddSubObject(symbol);
        return symbol;
    }
    // The position in the history equals the number of steps recorded since the last reset, as
    // long as nothing was undone.
    int Steps() { return score->GetActionManager()->GetPosition(); }
    // A drag from the symbol's own place along the given way, released at its end, in one transaction as the
    // selection opens it for a drag.
    void Drag(CScChordSymbolMsg* symbol, short hitPart, CMPoint way, int modifiers = 0)
    {
        CScSelect* select = score->GetSelect();
        // The dragged symbol must be the whole selection, whatever an earlier part of the test had
        // selected.
        select->ClearSelection(false);
        select->AddSelectObject(symbol, true);
        // Values a test set before the drag are dropped from the history here, so one undo
        // afterwards returns to them and not to an earlier state.
        score->GetActionManager()->Reset();
        const CMPoint start = GetPositionOnPages(symbol);
        select->SetDragStartPos(start);
        select->SetMouseDownPos(CMPoint());
        // Part 1 is the diagram and part 0 the name; this decides which of them the drag moves.
        symbol->SetHitPartID(hitPart);
        CMString name("drag");
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgMv"), score.get(), &name, true));
        // Both calls give a full position measured from the start, not a distance from the
        // previous call. The halfway call is there to catch a move that adds up: the second one
        // has to replace it.
        symbol->DragMoveTo(score.get(), start + CMPoint(way.x() / 2, way.y() / 2), modifiers, 0);
        symbol->DragMoveTo(score.get(), start + way, modifiers, 1);
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    }

    // Owns the bars and the symbols in them, so the plain pointer below is good for as long as the
    // score lives.
    std::unique_ptr<CScScore> score;
    CScChordSymbolMsg* chord = nullptr;
};

TEST_F(ChordSymbolMouseEditTest, GrabbingTheDiagramMovesOnlyTheDiagramInOneStep)
{
    chord->SetFretLeft(5);
    chord->SetFretTop(-10);
    const CMPoint place = chord->GetOffsetPoint();
    Drag(chord, 1, CMPoint(40, 30));
    // A way of 40 from an offset of 5 gives 45. Had the halfway move of 20 been added as well, the
    // result would be 65.
    EXPECT_EQ(chord->GetFretLeft(), 45) << "from where the diagram stood, not from the first move";
    EXPECT_EQ(chord->GetFretTop(), 20);
    EXPECT_EQ(chord->GetOffsetPoint(), place) << "the name stays where it was";
    EXPECT_EQ(chord->GetSuperObject(), Bar(0));
    EXPECT_EQ(chord->GetTimePosition(), 0);
    // Both moves of the drag and both offsets fall into a single step, so the one undo below
    // restores left and top together.
    EXPECT_EQ(Steps(), 1);
    score->GetActionManager()->Undo();
    EXPECT_EQ(chord->GetFretLeft(), 5);
    EXPECT_EQ(chord->GetFretTop(), -10);

    // Grabbed by the name the symbol moves and the diagram keeps its offsets.
    Drag(chord, 0, CMPoint(40, 30));
    EXPECT_EQ(chord->GetFretLeft(), 5);
    EXPECT_NE(chord->GetOffsetPoint(), place);
}

TEST_F(ChordSymbolMouseEditTest, ADiagramDraggedOffThePageStaysInsideIt)
{
    // Taken before the drag and still valid after it, because dragging the diagram leaves the
    // symbol's own place alone. Adding the diagram's offset then gives the diagram's top on the
    // page.
    const CMPoint origin = GetPositionOnPages(chord);
    Drag(chord, 1, CMPoint(0, -100000));
    EXPECT_GT(chord->GetFretTop(), -100000);
    EXPECT_GE(origin.y() + chord->GetFretTop(), 0) << "kept inside the page";
}

TEST_F(ChordSymbolMouseEditTest, KeyMovesCarryTheWholeSymbolWhateverThePressGrabbed)
{
    CScGuideBar* column = Bar(0)->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    const int beat = column->GetPosXAtTime(480, 0);
    const int x = chord->GetPosX();
    ASSERT_GT(beat, x);
    // One move goes forward to just past the beat and one goes back to the start, so both
    // directions are tried with the diagram still marked as the grabbed part.
    for (int to : {beat + 2, x}) {
        CScMoveRequest request;
        request.nStep = to - chord->GetPosX();
        EXPECT_EQ(chord->SetAttribute(MakeActionCode("OffX"), 0, &request), 0);
        EXPECT_EQ(chord->GetPosX(), to);
        EXPECT_EQ(chord->GetSuperObject(), Bar(0));
        EXPECT_EQ(chord->GetFretLeft(), 0) << "not the diagram alone";
    }
    // The shown diagram keeps the symbol above the staff: placed on the staff, it stands as high as that needs;
    // placed higher, it is free to move down until the diagram would reach the staff.
    const int clear = chord->GetPosY();
    chord->SetPosY(clear - 240);
    const int y = chord->GetPosY();
    ASSERT_EQ(y, clear - 240);
    CScMoveRequest down;
    down.nStep = 24;
    chord->SetAttribute(MakeActionCode("OffY"), 0, &down);
    EXPECT_EQ(chord->GetPosY(), y + 24);
    EXPECT_EQ(chord->GetFretTop(), 0);
    EXPECT_EQ(chord->GetHitPartID(), 1) << "the grabbed part is left as the press set it";
    // From clear - 216 this step would end at clear + 784, well past the limit. The move is cut
    // short at the limit and not refused.
    down.nStep = 1000;
    chord->SetAttribute(MakeActionCode("OffY"), 0, &down);
    EXPECT_EQ(chord->GetPosY(), clear) << "not into the staff";
}

TEST_F(ChordSymbolMouseEditTest, ASymbolPlacedInABarWithNothingWrittenTakesTheBeatUnderIt)
{
    CScBar* bar = Bar(1);
    // Nothing is written, so the column has no duration to divide, and the grid has to come from
    // the bar's nominal 1920. Without that, each symbol placed here would have no beats to choose
    // from.
    ASSERT_EQ(bar->GetGuideBarMaxDuration(), 0) << "a bar of a new score";
    ASSERT_EQ(bar->GetNominalDuration(), 1920);
    CScGuideBar* column = bar->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    // With beats 480 apart the nearest one wins: 1500 is 60 past 1440 and goes back to it, and 100
    // goes back to 0.
    for (const auto& row : {std::pair<int, int>{700, 480}, {730, 960}, {1500, 1440}, {100, 0}}) {
        CScChordSymbolMsg symbol(bar);
        const int x = column->GetPosXAtTime(row.first, 0);
        symbol.PlaceInBar(bar, CMPoint(x, -90));
        EXPECT_EQ(symbol.GetTimePosition(), row.second) << row.first;
        // Placing moves the symbol onto the x of its beat, whereas a key move leaves it where the
        // key put it and changes the time alone.
        EXPECT_EQ(symbol.GetPosX(), column->GetPosXAtTime(row.second, 0)) << "drawn at its beat";
    }
}

TEST_F(ChordSymbolMouseEditTest, ArrowKeysMoveBothWaysButNotAPageAnchoredSymbol)
{
    const CMPoint before = chord->GetOffsetPoint();
    CScMoveRequest request;
    // This code takes a point, so a single request moves along both axes. The upward part leads
    // away from the staff and is not held back by the diagram.
    request.ptStep = CMPoint(6, -8);
    EXPECT_EQ(chord->SetAttribute(MakeActionCode("MvOb"), 0, &request), 0);
    EXPECT_EQ(chord->GetOffsetPoint(), before + CMPoint(6, -8));

    chord->SetPageAnchored(true);
    // The rest is checked only if the symbol took the anchoring; otherwise it would still be free
    // to move.
    if (chord->IsPageAnchored()) {
        const CMPoint anchored = chord->GetOffsetPoint();
        chord->SetAttribute(MakeActionCode("MvOb"), 0, &request);
        EXPECT_EQ(chord->GetOffsetPoint(), anchored);
    }
}

TEST_F(ChordSymbolMouseEditTest, TheEditOfAnotherScoreIsRepeatedAsOneRecordedChange)
{
    // The source belongs to no bar and no score, so what is taken over has to come from its own
    // fields.
    CScChordSymbolMsg source(nullptr);
    source.SetChordText(CMString("Dm7/F#"));
    source.SetFlag8(false);
    source.SetFlag9(true);
    source.SetFretLeft(12);
    source.SetFretTop(-30);
    source.SetNumOfFrets(5);

    CMString name("edit");
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MOFS"), score.get(), &name, true));
    // The code must be the one for this edit. The foreign code comes first, while the symbol still
    // has its old text, so that a change made by it would be seen.
    chord->CompleteAction(MakeActionCode("Othr"), &source);
    EXPECT_EQ(QString(chord->GetChordText()), QStringLiteral("Am7")) << "another code changes nothing";
    // A missing source is accepted and changes nothing.
    chord->CompleteAction(MakeActionCode("MOFS"), nullptr);
    chord->CompleteAction(MakeActionCode("MOFS"), &source);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);

    EXPECT_EQ(QString(chord->GetChordText()), QStringLiteral("Dm7/F#"));
    EXPECT_FALSE(chord->GetFlag8());
    EXPECT_EQ(chord->GetFretLeft(), 12);
    EXPECT_EQ(chord->GetFretTop(), -30);
    EXPECT_EQ(chord->GetNumOfFrets(), 5);
    // Text, view and diagram values go in through several changes, yet they make one step because
    // they lie inside the same process.
    EXPECT_EQ(Steps(), 1);
    score->GetActionManager()->Undo();
    EXPECT_EQ(QString(chord->GetChordText()), QStringLiteral("Am7"));
    EXPECT_EQ(chord->GetFretLeft(), 0);
}

TEST_F(ChordSymbolMouseEditTest, AligningGivesTheStaffsChordsTheSameHeight)
{
    CScChordSymbolMsg* second = Add(1, "D");
    // The height is a staff step plus a fine offset. Both differ from the first chord's, so
    // copying just one of them would fail.
    second->SetStaffStep(-2);
    second->SetStaffStepOffsetY(5);
    chord->SetStaffStep(-9);
    chord->SetStaffStepOffsetY(-3);
    for (char mode : {1, 2}) {
        // The second chord is put back before each mode, or mode 2 would pass on the height that
        // mode 1 had already given it.
        second->SetStaffStep(-2);
        second->SetStaffStepOffsetY(5);
        EXPECT_EQ(chord->AlignOthersVertically(mode), mode);
        // Both bars of the two-bar score stand in the first system.
        EXPECT_EQ(second->GetStaffStep(), -9) << int(mode);
        EXPECT_EQ(second->GetStaffStepOffsetY(), -3) << int(mode);
    }
    second->SetStaffStep(-2);
    // The step is moved away once more, since an untouched -9 could not show that mode 3 leaves it
    // alone.
    EXPECT_EQ(chord->AlignOthersVertically(3), 3);
    EXPECT_EQ(second->GetStaffStep(), -2) << "other modes change nothing";

    // A symbol outside any bar has no neighbours to line up, and the result is 0 instead of the
    // mode.
    CScChordSymbolMsg loose(nullptr);
    EXPECT_EQ(loose.AlignOthersVertically(2), 0);
}

// Dropped with Ctrl held, a chord name lines up the others of its system at its new height, in the drag's
// step; dropped without it, they stay.
TEST_F(ChordSymbolMouseEditTest, ADropWithCtrlLinesUpTheChordNamesOfTheSystem)
{
    // The run without Ctrl comes first, and its dropped symbol is the one dragged in the run with
    // Ctrl.
    for (bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl);
        CScChordSymbolMsg* second = Add(1, "D");
        second->SetStaffStep(-2);
        second->SetStaffStepOffsetY(5);
        Drag(chord, 0, CMPoint(0, 30), ctrl ? CShortKeyPress::kControl : 0);
        // The symbol is looked up again in the bar, passing over deleted ones, so the checks do
        // not depend on the drag having kept the same object.
        CScChordSymbolMsg* dropped = nullptr;
        for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* symbol = qobject_cast<CScChordSymbolMsg*>(sub); symbol && !symbol->IsDeleted())
                dropped = symbol;
        ASSERT_NE(dropped, nullptr);
        if (ctrl) {
            EXPECT_EQ(second->GetStaffStep(), dropped->GetStaffStep());
            EXPECT_EQ(second->GetStaffStepOffsetY(), dropped->GetStaffStepOffsetY());
            // Step and offset are joined into one number, so a change in either counts. The old
            // height is -2 * 1000 + 5 = -1995.
            EXPECT_NE(second->GetStaffStep() * 1000 + second->GetStaffStepOffsetY(), -2 * 1000 + 5);
            score->GetActionManager()->Undo();
            EXPECT_EQ(second->GetStaffStep(), -2) << "one step with the drag";
            EXPECT_EQ(second->GetStaffStepOffsetY(), 5);
        } else {
            EXPECT_EQ(second->GetStaffStep(), -2);
            EXPECT_EQ(second->GetStaffStepOffsetY(), 5);
        }
        // Each run adds its own second chord, so this one is removed before the next run lines up
        // the system.
        second->Delete(false);
        chord = dropped;
    }
}

} // namespace
