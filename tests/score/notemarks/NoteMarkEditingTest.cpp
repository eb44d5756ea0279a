// A note mark deleted, moved by the arrow keys and changed by what another score of the family did to it.
#include "../notes/NotesFixture.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/draw/CMDC.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/effects/CScRongumEffect.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/structure/CScPage.h"

namespace {

class NoteMarkEditingTest : public NotesTest
{
protected:
    void SelectAlone(CScObject* object)
    {
        score.GetSelect()->ClearSelection(false);
        score.GetSelect()->AddSelectObject(object, true);
    }
    // As the arrow keys send it: to the selection, with the distance in the request.
    int MoveSelected(int code, int distance)
    {
        CMPtrArray results;
        CScMoveRequest request{&results, distance, CMPoint()};
        score.GetActionManager()->StartAction(CMString("Move"), true);
        score.GetSelect()->SetAttribute(code, 0, &request);
        score.GetActionManager()->EndAction();
        const int relocated = results.GetSize();
        for (int i = 0; i < results.GetSize(); ++i)
            delete static_cast<CScMoveResult*>(results.GetAt(i));
        return relocated;
    }
    int YOnPage(CScObject* object)
    {
        auto* page = qobject_cast<CScPage*>(object->GetSuperObjectOfKind(ScKind::kPage));
        EXPECT_NE(page, nullptr);
        return page ? GetPositionOnPages(object).y() - page->GetAbsolutePos().y() : 0;
    }
};

// Marks on one side of a chord (below the staff, where the accent need not stay off the lines) stand one
// outside the other: when the inner one is deleted, the outer one
// closes up to where it would stand alone, and the undo brings both back.
TEST_F(NoteMarkEditingTest, DeletingAMarkLetsTheOtherMarksOfItsChordCloseUp)
{
    CScStem* alone = AddChord(Bar(1), 0, 3, {30});
    const int aloneY = alone->ToggleNoteMark(CScNoteMarkMsg::kAccent, false, 0)->GetPosY();

    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    CScNoteMarkMsg* staccato = chord->ToggleNoteMark(CScNoteMarkMsg::kStaccato, false, 0);
    CScNoteMarkMsg* accent = chord->ToggleNoteMark(CScNoteMarkMsg::kAccent, false, 0);
    const int stackedY = accent->GetPosY();
    ASSERT_GT(stackedY, aloneY) << "the accent stands under the staccato";

    SelectAlone(staccato);
    CScActionManager* actions = score.GetActionManager();
    actions->StartAction(CMString("Delete"), true);
    score.DeleteSelectedObjects(nullptr, false);
    actions->EndAction();
    EXPECT_TRUE(staccato->IsDeleted() || staccato->GetSuperObject() != chord);
    EXPECT_EQ(accent->GetPosY(), aloneY);

    actions->Undo();
    EXPECT_EQ(staccato->GetSuperObject(), chord);
    EXPECT_FALSE(staccato->IsDeleted());
    EXPECT_EQ(accent->GetPosY(), stackedY);
}

// Up and down move a mark on a note by the key's distance, kept inside its page; left and right leave it at
// its note's time. Each move is one undo step.
TEST_F(NoteMarkEditingTest, ArrowKeysMoveAMarkOnANoteUpAndDownWithinItsPage)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    CScNoteMarkMsg* fermata = chord->ToggleNoteMark(CScNoteMarkMsg::kFermata, false, 0);
    const CMPoint placed(fermata->GetPosX(), fermata->GetPosY());
    SelectAlone(fermata);

    EXPECT_EQ(MoveSelected(MakeActionCode("OffY"), -4), 0) << "it stays on its chord";
    EXPECT_EQ(fermata->GetSuperObject(), chord);
    EXPECT_EQ(CMPoint(fermata->GetPosX(), fermata->GetPosY()), placed + CMPoint(0, -4));
    MoveSelected(MakeActionCode("OffX"), 40);
    EXPECT_EQ(CMPoint(fermata->GetPosX(), fermata->GetPosY()), placed + CMPoint(0, -4));

    MoveSelected(MakeActionCode("OffY"), -100000);
    EXPECT_EQ(YOnPage(fermata), 12);
    const int top = fermata->GetPosY();
    MoveSelected(MakeActionCode("OffY"), -4);
    EXPECT_EQ(fermata->GetPosY(), top) << "no higher than the page's margin";

    score.GetActionManager()->Undo();
    score.GetActionManager()->Undo();
    score.GetActionManager()->Undo();
    EXPECT_EQ(CMPoint(fermata->GetPosX(), fermata->GetPosY()), placed);
}

// A mark that stands free in a bar (no note took it) moves with the keys like the bar's other symbols: it is
// made again where the key takes it.
TEST_F(NoteMarkEditingTest, ArrowKeysMoveAFreeMarkInItsBar)
{
    auto* free = new CScNoteMarkMsg(Bar(0));
    Bar(0)->AddSubObject(free);
    free->SetKind(CScNoteMarkMsg::kAccent);
    free->SetOffsetPoint(200, -150);
    const CMPoint before = GetPositionOnPages(free);
    SelectAlone(free);
    ASSERT_EQ(MoveSelected(MakeActionCode("OffX"), 4), 1);
    CScNoteMarkMsg* moved = nullptr;
    for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* mark = qobject_cast<CScNoteMarkMsg*>(sub);
        if (mark && mark != free && !mark->IsDeleted())
            moved = mark;
    }
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetKind(), CScNoteMarkMsg::kAccent);
    EXPECT_EQ(GetPositionOnPages(moved), before + CMPoint(4, 0));
}

TEST_F(NoteMarkEditingTest, WhatAnotherScoreDidToAMarkIsDoneToItsCounterpart)
{
    CScStem* from = AddChord(Bar(0), 0, 3, {40});
    CScStem* chord = AddChord(Bar(1), 0, 3, {40});
    CScActionManager* actions = score.GetActionManager();

    // Moved at its note.
    CScNoteMarkMsg* source = from->ToggleNoteMark(CScNoteMarkMsg::kFermata, false, 0);
    CScNoteMarkMsg* fermata = chord->ToggleNoteMark(CScNoteMarkMsg::kFermata, false, 0);
    source->SetPosY(source->GetPosY() - 30);
    actions->StartAction(CMString("Move"), true);
    fermata->CompleteAction(MakeActionCode("MOFS"), source);
    actions->EndAction();
    EXPECT_EQ(fermata->GetPosY(), source->GetPosY());
    actions->Undo();
    EXPECT_EQ(fermata->GetPosY(), source->GetPosY() + 30);

    // The play values of a doit and of a wavy line.
    const struct
    {
        short kind;
    } figures[] = {{57}, {65}};
    for (const auto& row : figures) {
        CScNoteMarkMsg* edited = from->ToggleNoteMark(row.kind, false, 0);
        CScNoteMarkMsg* mirror = chord->ToggleNoteMark(row.kind, false, 0);
        ASSERT_NE(edited, nullptr);
        ASSERT_NE(mirror, nullptr);
        if (row.kind == 57)
            edited->SetNoteRongumEffect(0, 1, 30, 20, 100);
        else
            edited->SetRongumEffect(0, 40, 10, 5);
        mirror->CompleteAction(MakeActionCode("ChME"), edited);
        if (auto* figure = dynamic_cast<CScNoteRongumEffect*>(mirror->GetEffect())) {
            EXPECT_EQ(figure->GetRongumKind(), 1);
            EXPECT_EQ(figure->GetPlayDepth(), 30);
            EXPECT_EQ(figure->GetDelay(), 20);
            EXPECT_EQ(figure->GetPlayLength(), 100);
        } else if (auto* wave = dynamic_cast<CScRongumEffect*>(mirror->GetEffect())) {
            EXPECT_EQ(wave->GetPlayDepth(), 40);
            EXPECT_EQ(wave->GetDelay(), 10);
            EXPECT_EQ(wave->GetPlayCycle(), 5);
        } else {
            ADD_FAILURE() << "no play effect on kind " << row.kind;
        }
    }

    // Deleted from its note: the others close up; deleted outright.
    chord = AddChord(Bar(2), 0, 3, {30});
    CScNoteMarkMsg* staccato = chord->ToggleNoteMark(CScNoteMarkMsg::kStaccato, false, 0);
    CScNoteMarkMsg* accent = chord->ToggleNoteMark(CScNoteMarkMsg::kAccent, false, 0);
    const int stacked = accent->GetPosY();
    staccato->CompleteAction(MakeActionCode("DlNM"), nullptr);
    EXPECT_TRUE(staccato->IsDeleted() || staccato->GetSuperObject() != chord);
    EXPECT_LT(accent->GetPosY(), stacked);
    accent->CompleteAction(MakeActionCode("DlTN"), nullptr);
    EXPECT_TRUE(accent->IsDeleted() || accent->GetSuperObject() != chord);
}

} // namespace

namespace {

// The next form of a mark (a trill's accidental, another fingering) keeps the height the user moved the
// mark to.
TEST_F(NoteMarkEditingTest, TheNextFormOfAMarkKeepsTheHeightItWasMovedTo)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    CScNoteMarkMsg* trill = chord->ToggleNoteMark(CScNoteMarkMsg::kTrill, false, 0);
    ASSERT_NE(trill, nullptr);
    SelectAlone(trill);
    MoveSelected(MakeActionCode("OffY"), -40);
    const int moved = trill->GetPosY();
    trill->SetAttribute(MakeActionCode("ChKn"), 0, nullptr);
    EXPECT_EQ(trill->GetKind(), 33);
    EXPECT_EQ(trill->GetPosY(), moved);
}

// A double click on one of several selected marks leaves that mark selected alone.
TEST_F(NoteMarkEditingTest, ADoubleClickOnOneOfSeveralSelectedMarksSelectsItAlone)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    CScNoteMarkMsg* staccato = chord->ToggleNoteMark(CScNoteMarkMsg::kStaccato, false, 0);
    CScNoteMarkMsg* accent = chord->ToggleNoteMark(CScNoteMarkMsg::kAccent, false, 0);
    CScSelect* select = score.GetSelect();
    select->ClearSelection(false);
    select->AddSelectObject(staccato, true);
    select->AddSelectObject(accent, true);
    ASSERT_TRUE(select->IsMultiSelected());
    const CMRect box = accent->GetBoundRect();
    QPoint inside((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
    EXPECT_TRUE(accent->MouseDoubleClick(nullptr, &inside, 0));
    EXPECT_FALSE(select->IsMultiSelected());
    EXPECT_TRUE(accent->IsSelected());
    EXPECT_FALSE(staccato->IsSelected());
}

// A mark dragged on its chord stays the chord's: it moves up or down with the pointer, not across, and the
// chord still plays it. A free mark follows the pointer both ways.
TEST_F(NoteMarkEditingTest, AMarkDraggedOnItsChordStaysOnItAndMovesOnlyUpOrDown)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    CScNoteMarkMsg* accent = chord->ToggleNoteMark(CScNoteMarkMsg::kAccent, false, 0);
    const CMPoint placed(accent->GetPosX(), accent->GetPosY());
    SelectAlone(accent);
    const CMPoint start = GetPositionOnPages(accent);
    accent->DragMoveTo(&score, start + CMPoint(30, -20), 0, 0);
    accent->DragMoveTo(&score, start + CMPoint(60, -36), 0, 1);
    EXPECT_EQ(accent->GetSuperObject(), chord);
    EXPECT_EQ(CMPoint(accent->GetPosX(), accent->GetPosY()), placed + CMPoint(0, -36));
    EXPECT_EQ(GetPositionOnPages(accent), start + CMPoint(0, -36));

    auto* free = new CScNoteMarkMsg(Bar(1));
    Bar(1)->AddSubObject(free);
    free->SetKind(CScNoteMarkMsg::kAccent);
    free->SetOffsetPoint(200, -150);
    SelectAlone(free);
    const CMPoint from = GetPositionOnPages(free);
    free->DragMoveTo(&score, from + CMPoint(30, -20), 0, 1);
    EXPECT_EQ(GetPositionOnPages(free), from + CMPoint(30, -20));
}

} // namespace

namespace {

class FreeMarkDropTest : public NoteMarkEditingTest
{
protected:
    // The selection's own drag of a mark it holds alone, the pointer carrying the mark's origin by the
    // distance, released there: one undo step.
    void DragBy(CScNoteMarkMsg* mark, CMPoint distance)
    {
        SelectAlone(mark);
        CScSelect* select = score.GetSelect();
        CScObject::SetCurrentEditObject(mark);
        select->SetMouseDownPos(CMPoint(0, 0));
        select->SetMouseState(2);
        const CMPoint from = GetPositionOnPages(mark);
        QPoint halfway(from.x() + distance.x() / 2, from.y() + distance.y() / 2);
        QPoint end(from.x() + distance.x(), from.y() + distance.y());
        CMDC dc;
        select->MouseMove(&dc, &halfway, 0);
        select->MouseMove(&dc, &end, 0);
        select->MouseUp(&dc, &end, 0);
        CScObject::SetCurrentEditObject(nullptr);
    }
    // A chord in the middle of the second bar of the lower staff (clear of the page's top edge and of the
    // bar's ends).
    CScStem* MiddleChord()
    {
        CScStem* chord = AddChord(Bar(1, lower), 0, 3, {30});
        chord->SetOffsetPoint(200, chord->GetOffsetPoint().y());
        return chord;
    }
    // A mark free in the bar, its figure's middle 300 units right of the chord at the height given in the
    // bar's frame.
    CScNoteMarkMsg* FreeMarkBeside(CScStem* chord, short kind, int middleY)
    {
        CScBar* bar = chord->GetSuperBar();
        auto* mark = new CScNoteMarkMsg(bar);
        bar->AddSubObject(mark);
        mark->SetKind(kind);
        const CMPoint middle = mark->GetGlyphRect().CenterPoint();
        mark->SetOffsetPoint(chord->GetOffsetPoint().x() + 300 - middle.x(), middleY - middle.y());
        return mark;
    }
};

// A free mark dropped on a chord becomes the chord's (it plays with it), on the side of the chord it was
// dropped on; one undo puts it back free in the bar.
TEST_F(FreeMarkDropTest, AFreeMarkDroppedOnAChordJoinsItOnTheSideItWasDroppedOn)
{
    const struct
    {
        const char* name;
        bool above;
    } rows[] = {{"above", true}, {"below", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CScStem* chord = MiddleChord();
        const int top = chord->GetTopPoint().y() + chord->GetPosY();
        const int bottom = chord->GetBottomPoint().y() + chord->GetPosY();
        const int ls = chord->GetSuperBar()->GetLineSpace();
        CScNoteMarkMsg* accent =
            FreeMarkBeside(chord, CScNoteMarkMsg::kAccent, row.above ? top - 3 * ls : bottom + 3 * ls);
        score.GetActionManager()->Reset();

        DragBy(accent, CMPoint(-300, 0));
        CScNoteMarkMsg* joined = nullptr;
        for (CScNoteMarkMsg* mark : chord->GetNoteMarks())
            joined = mark->IsDeleted() ? joined : mark;
        ASSERT_NE(joined, nullptr) << "the chord took the mark";
        EXPECT_EQ(joined->GetKind(), CScNoteMarkMsg::kAccent);
        EXPECT_EQ(joined->IsPlacedAbove(), row.above);
        const CMRect box = joined->GetGlyphRect();
        if (row.above)
            EXPECT_LT(joined->GetPosY() + box.bottom(), chord->GetTopPoint().y());
        else
            EXPECT_GT(joined->GetPosY() + box.top(), chord->GetBottomPoint().y());
        EXPECT_EQ(score.GetActionManager()->GetActionCount(), 1);

        score.GetActionManager()->Undo();
        int onChord = 0;
        for (CScNoteMarkMsg* mark : chord->GetNoteMarks())
            onChord += mark->IsDeleted() ? 0 : 1;
        EXPECT_EQ(onChord, 0);
        EXPECT_EQ(accent->GetSuperObject(), Bar(1, lower));
        EXPECT_FALSE(accent->IsDeleted());
        chord->Delete(false);
        accent->Delete(false);
    }
}

// A chord that has a mark of the same group keeps it alone: the dropped mark stays free where it was
// dropped. A mark dropped between notes stays free too.
TEST_F(FreeMarkDropTest, AFreeMarkStaysFreeBesideAChordWithAMarkOfItsGroupOrAwayFromEveryNote)
{
    CScStem* chord = MiddleChord();
    CScNoteMarkMsg* own = chord->ToggleNoteMark(1, false, 0);
    ASSERT_NE(own, nullptr);
    const int top = chord->GetTopPoint().y() + chord->GetPosY();
    CScNoteMarkMsg* marcato = FreeMarkBeside(chord, 0, top - 3 * chord->GetSuperBar()->GetLineSpace());
    const CMPoint from = GetPositionOnPages(marcato);
    DragBy(marcato, CMPoint(-300, 0));
    EXPECT_EQ(chord->GetNoteMarks().size(), 1);
    ASSERT_FALSE(marcato->IsDeleted());
    EXPECT_EQ(marcato->GetSuperObject(), Bar(1, lower));
    EXPECT_EQ(GetPositionOnPages(marcato), from + CMPoint(-300, 0));

    CScNoteMarkMsg* staccato =
        FreeMarkBeside(chord, CScNoteMarkMsg::kStaccato, top - 3 * chord->GetSuperBar()->GetLineSpace());
    DragBy(staccato, CMPoint(-150, 0));
    EXPECT_EQ(staccato->GetSuperObject(), Bar(1, lower));
}

} // namespace
