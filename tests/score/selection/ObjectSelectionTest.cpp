/*
 * Checks what a score's selection holds after objects are added, clicked with modifiers or
 * deleted. Chords go into bars of the score supplied by the fixture, enter the selection through
 * AddSelectObject or SelectObject, and are read back with Objects(Select()). Beside that list the
 * tests watch two more things that have to agree with it: the objects' own selected flags and the
 * number of undo steps. The part score's mirrored selection, rubber bands with their own object
 * lists and a deleted page are covered too.
 */
#include "SelectionFixture.h"

#include "foundation/containers/CMPtrArray.h"
#include "kit/InkCanvas.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/selection/CScSelectRectItem.h"
#include "score/texts/CScTextMsg.h"

namespace {

constexpr int kCtrl = CShortKeyPress::kControl;
constexpr int kShift = CShortKeyPress::kShift;
constexpr int kAltShift = CShortKeyPress::kAlt | CShortKeyPress::kShift;

using ObjectSelectionTest = SelectionTest;

TEST_F(ObjectSelectionTest, ObjectsComeOutInScoreOrderWhateverTheOrderOfAdding)
{
    // Page 1: bar 1 at 0 and 480, bar 1 at 480 with a later time-slice offset, bar 5 (second system);
    // a text on page 1 anchored to the page; page 2: bar 9.
    CScStem* early = AddChord(Bar(0, 1), 0, {30});
    CScStem* late = AddChord(Bar(0, 1), 480, {30});
    CScStem* shifted = AddChord(Bar(1, 1), 480, {30});
    shifted->SetTimeSliceOffsetX(12);
    CScStem* secondSystem = AddChord(Bar(0, 5), 0, {30});
    CScStem* secondPage = AddChord(Bar(0, 9), 0, {30});
    auto* anchored = new CScTextMsg(pages[0]);
    pages[0]->AddSubObject(anchored);
    // Equal keys: two chords of different staves at the same place keep the order of adding.
    CScStem* twinA = AddChord(Bar(2, 3), 0, {30});
    CScStem* twinB = AddChord(Bar(3, 3), 0, {30});

    // Page comes first, then bar, time and time-slice offset: late and shifted share bar 1 and
    // time 480, so the offset 12 puts shifted behind. The text hangs on the page, not in a bar,
    // and sorts after the bars of its page, behind bar 5 and before bar 9.
    const QVector<CScObject*> sorted = {early, late, shifted, twinA, twinB, secondSystem, anchored, secondPage};
    // Each row lists twinA before twinB, because their keys tie and only the order of adding
    // decides. A row with the two swapped could not give the sorted list.
    const QVector<QVector<CScObject*>> orders = {
        {secondPage, anchored, secondSystem, twinA, twinB, shifted, late, early},
        {anchored, early, secondPage, twinA, late, secondSystem, twinB, shifted},
        {twinA, shifted, secondSystem, early, secondPage, twinB, late, anchored},
        sorted,
    };
    for (const QVector<CScObject*>& order : orders) {
        kit::PutSelectionInMode(Select(), 0);
        for (CScObject* object : order)
            object->SetSelected(false);
        for (CScObject* object : order)
            Select()->AddSelectObject(object);
        EXPECT_EQ(Objects(Select()), sorted) << "first added " << order.indexOf(order.first());
    }
    // Equal keys in the other order of adding come out in that order.
    kit::PutSelectionInMode(Select(), 0);
    twinA->SetSelected(false);
    twinB->SetSelected(false);
    Select()->AddSelectObject(twinB);
    Select()->AddSelectObject(twinA);
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{twinB, twinA}));
}

TEST_F(ObjectSelectionTest, AChordsHeadsPickedOneByOneBecomeTheChordDrawnSelected)
{
    CScStem* chord = AddChord(Bar(0, 2), 0, {28, 30, 32});
    QVector<CScNoteHead*> heads;
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        heads.append(head);
    ASSERT_EQ(heads.size(), 3);
    Select()->SelectObject(heads[0], 0, true);
    Select()->SelectObject(heads[1], kCtrl, true);
    // Two of the three heads stay listed as heads; only the complete set turns into the chord.
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{heads[0], heads[1]}));
    Select()->SelectObject(heads[2], kCtrl, true);
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{chord}));
    EXPECT_TRUE(chord->IsSelected());
    // The list now has one entry, the chord, yet the heads keep their own flags.
    for (CScNoteHead* head : heads)
        EXPECT_TRUE(head->IsSelected());
    // Shift adds a chord as Ctrl does (between texts it takes the run as well).
    CScStem* other = AddChord(Bar(0, 3), 0, {30});
    Select()->SelectObject(other, kShift, true);
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{chord, other}));
}

TEST_F(ObjectSelectionTest, ModifierClicksOnASelectedObject)
{
    CScStem* a = AddChord(Bar(0, 2), 0, {30});
    CScStem* b = AddChord(Bar(0, 2), 480, {30});
    Select()->SelectObject(a, 0, true);
    Select()->SelectObject(b, kCtrl, true);
    const int before = Steps();
    Select()->SelectObject(a, kCtrl, true);
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{a, b})) << "Ctrl on a selected object";
    EXPECT_EQ(Steps(), before);
    Select()->SelectObject(a, kAltShift, true);
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{b}));
    EXPECT_FALSE(a->IsSelected());
    // A single object grabbed by a handle stays; grabbed by its body it goes.
    b->SetHitPartID(1);
    Select()->SelectObject(b, kAltShift, true);
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{b}));
    // Part 0 is the body: the same click on the same lone object now empties the selection.
    b->SetHitPartID(0);
    Select()->SelectObject(b, kAltShift, true);
    EXPECT_FALSE(Select()->IsAnySelected());
    // A plain click on another object replaces a selection of several.
    Select()->SelectObject(a, 0, true);
    Select()->SelectObject(b, kCtrl, true);
    CScStem* c = AddChord(Bar(0, 3), 0, {30});
    Select()->SelectObject(c, 0, true);
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{c}));
}

TEST_F(ObjectSelectionTest, AChangeInTheMainScoreAppearsInThePartScoreAndClearingNothingRecordsNothing)
{
    CScStem* chord = AddChord(Bar(1, 2), 0, {30});
    CScStem* inPart = qobject_cast<CScStem*>(FindSameObjectInScore(part, chord));
    ASSERT_EQ(inPart, nullptr) << "the part score has its own notes only when they are copied in";
    // The part score's copy of the chord, at the same place and id.
    auto* copy = new CScStem(AllStaves(part)[1]->GetBarAt(2));
    copy->SetNoteDuration(3, 0);
    AllStaves(part)[1]->GetBarAt(2)->AddSubObject(copy);
    // The ids are set alike before the lookup is asserted, as the mirroring checked below is only
    // meaningful once the lookup pairs chord and copy.
    chord->SetObjectID(7);
    copy->SetObjectID(7);
    ASSERT_EQ(FindSameObjectInScore(part, chord), copy);

    Select()->SelectObject(chord, 0, true);
    // Only the main score is clicked; the part's selection receives the part's own chord, not a
    // pointer to the main one.
    EXPECT_EQ(Objects(part->GetSelect()), (QVector<CScObject*>{copy}));
    EXPECT_TRUE(copy->IsSelected());

    Select()->ClearSelection(true);
    EXPECT_FALSE(part->GetSelect()->IsAnySelected());
    EXPECT_FALSE(copy->IsSelected());
    const int before = Steps();
    Select()->ClearSelection(true);
    EXPECT_EQ(Steps(), before) << "clearing an empty selection";
}

TEST_F(ObjectSelectionTest, MultiSelectionTargetsAndBoundaryChords)
{
    CScStem* inBar4 = AddChord(Bar(0, 4), 0, {30});
    CScStem* inBar2 = AddChord(Bar(0, 2), 240, {30});
    // An empty selection answers true as well, so this result alone does not prove that several
    // things are selected.
    EXPECT_TRUE(Select()->IsMultiSelected()) << "empty";
    Select()->AddSelectObject(inBar4);
    EXPECT_FALSE(Select()->IsMultiSelected());
    EXPECT_EQ(Select()->GetTargetCount(), 1);
    // A head stands for its chord here, as the boundary lookup returns the stem. Bar 4 was added
    // before bar 2, so the first (false) and last (true) chord follow the score, not the adding.
    Select()->AddSelectObject(inBar2->GetFirstNoteHead());
    EXPECT_EQ(Select()->GetBoundaryChord(false), inBar2);
    EXPECT_EQ(Select()->GetBoundaryChord(true), inBar4);

    // Three kept rubber bands, one of them holding one chord.
    kit::PutSelectionInMode(Select(), 0);
    inBar4->SetSelected(false);
    for (int i = 0; i < 3; ++i) {
        auto* band = qobject_cast<CScSelectRectItem*>(
            CreateScObject(&CScSelectRectItem::staticMetaObject, Select()));
        band->SetRect(&score, QRect(100 * i, 100, 50, 50));
        Select()->AddSubObject(band);
        if (i == 1) {
            // AddSelectObject fills whichever list is current, so the band's own list is switched
            // in for one add. Switching back to Select() keeps later adds out of the band.
            Select()->SetSelectedObjectList(band->GetSelectObjectList());
            Select()->AddSelectObject(inBar4);
            Select()->SetSelectedObjectList(Select());
        }
    }
    EXPECT_TRUE(Select()->IsRectSelectMode());
    // The bands are the targets: three of them, with the chord inside not counted as a fourth.
    EXPECT_EQ(Select()->GetTargetCount(), 3);
    EXPECT_FALSE(Select()->IsMultiSelected()) << "one object between the bands";
    EXPECT_EQ(Select()->GetFirstSelectedObject(ScKind::kStem, 0), inBar4);
    CMPtrArray found;
    Select()->CollectSelectedObjects(&found, 0);
    Select()->CollectSelectedObjects(&found, 0);
    EXPECT_EQ(found.GetSize(), 2) << "collecting twice appends twice";
    // This variant replaces the contents: the array goes from 2 entries to 1, where appending
    // would give 3.
    Select()->CollectSelectedObjectsOfKind(&found, ScKind::kStem, 0);
    EXPECT_EQ(found.GetSize(), 1);
}

TEST_F(ObjectSelectionTest, ASelectedPageNeverOutlivesItsPage)
{
    CScStem* chord = AddChord(Bar(0, 9), 0, {30});
    Select()->SelectPage(pages[1]);
    ASSERT_TRUE(Select()->IsPageSelectMode());
    int first = -1, last = -1;
    Select()->GetPageRange(&first, &last);
    // Page numbers count from 0, so the second page reads 1 to 1. The starting values of -1 show
    // that the call really writes both.
    EXPECT_EQ((QVector<int>{first, last}), (QVector<int>{1, 1}));
    EXPECT_TRUE(chord->IsSelected());

    CMString name("delete page");
    CScActionProcess::StartProcess(MakeActionCode("DelP"), &score, &name, true);
    pages[1]->Delete(true);
    CScActionProcess::EndProcess(true, &score, nullptr, false);
    EXPECT_FALSE(Select()->IsAnySelected());
    EXPECT_FALSE(chord->IsSelected());

    // Drawing and asking afterwards reach nothing of the page.
    kit::Canvas canvas;
    Select()->Draw(canvas.DC(), &score);
    Select()->DrawBackground(canvas.DC(), &score);
    // The returned range is not compared; the point is that the call completes with the page gone.
    Select()->GetPageRange(&first, &last);
    EXPECT_EQ(Select()->GetFirstSelectedSubject(), nullptr);
    EXPECT_EQ(Select()->GetSelectionBar(), nullptr);
}

} // namespace
