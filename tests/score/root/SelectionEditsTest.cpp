// Edits of selected notes and of the note before the caret: deletes, tie and fermata toggles, tuplets,
// spanners between notes and highlights over bar ranges.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "kit/HeadlessHost.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/parts/CScPart.h"
#include "score/root/ActionData.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScHighlightMsg.h"
#include "score/structure/DeferredRelayout.h"
#include "score/texts/CScTextMsg.h"
#include "settings/prefs/CScTupletDefInfo.h"

#include <QPointer>
#include <QVector>

namespace {

class SelectionEditsTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        // A two-staff piano part and a one-staff part below it.
        kit::BuildParts(&score, {2, 1}, 8);
        for (CScStaff* staff : kit::AllStaves(&score)) {
            for (int b = 0; b < 8; ++b)
                staff->GetBarAt(b)->SetClefType(1);
        }
    }

    // Staves are counted through the parts from the top: 0 and 1 belong to the piano part, 2 to
    // the part below it. Bars run from 0 to 7.
    CScBar* Bar(int number, int staff = 0) { return score.GetStaffAt(staff)->GetBarAt(number); }

    void Select(const QVector<CScObject*>& objects)
    {
        CMPtrArray array;
        for (CScObject* object : objects)
            array.Add(object);
        score.GetSelect()->SelectObjects(1, &array, false);
    }

    // Tuplets and fermata arcs hang in a list of their part and not in a bar. Nodes flagged as
    // deleted are passed over, so an object that is still linked after its removal does not count
    // as present.
    template <class T> QVector<T*> MultiNodes(int partIndex = 0)
    {
        QVector<T*> found;
        CScObjectList* list = score.GetPartList()->GetPartAt(partIndex)->GetMultiNodeList();
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* node = qobject_cast<T*>(sub); node && !node->IsDeleted())
                found.append(node);
        }
        return found;
    }

    // Mark kinds 18 and 19 both count as a fermata. Arcs over several notes are not marks of a
    // note and have to be counted from the part's list.
    static int FermataMarks(CScBaseNote* note)
    {
        int count = 0;
        for (CScNoteMarkMsg* mark : note->GetNoteMarks())
            count += mark->GetKind() == 18 || mark->GetKind() == 19 ? 1 : 0;
        return count;
    }

    // Unlike MultiNodes, this does not look at the deleted flag. A check for an empty result
    // therefore asks that the object has left the bar, and a test that allows flagged leftovers
    // has to filter them itself.
    template <class T> static QVector<T*> ChildrenOf(CScBar* bar)
    {
        QVector<T*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* child = qobject_cast<T*>(sub))
                found.append(child);
        }
        return found;
    }

    CScScore score;
};

TEST_F(SelectionEditsTest, TheTieCommandTiesASelectionWithoutTiesAndUntiesOneWithATie)
{
    // Both chords have their single head on step 4, so there is a head of the same pitch for the
    // tie to end on.
    CScStem* a = AddChord(Bar(0), 0, {4});
    CScStem* b = AddChord(Bar(0), 480, {4});
    CScNoteHead* head = a->GetNoteHead(0);
    Select({a, b});
    score.ToggleTies();
    ASSERT_EQ(head->GetTieCount(), 1);
    EXPECT_EQ(head->GetTie(0)->GetEndNoteHead(), b->GetNoteHead(0));
    Select({a, b});
    score.ToggleTies();
    EXPECT_EQ(head->GetTieCount(), 0);
}

// A run is a row of selected chords with no unselected chord between them. A run of two or more
// gets one arc, a run of one gets a mark on the chord. For A, B and D the runs are A-B and D: the
// arc is {0, 1} and the mark is on 3.
struct FermataCase
{
    const char* name;
    QVector<int> selected;             // indexes of the four chords A, B, C, D
    QVector<QPair<int, int>> arcs;     // multi-note fermatas, first and last chord
    QVector<int> marked;               // chords with a fermata mark of their own
};

TEST_F(SelectionEditsTest, FermatasCoverEachRunOfSelectedChordsAndTheSameCommandTakesThemOff)
{
    const QVector<FermataCase> cases = {
        {"three in a row", {0, 1, 2}, {{0, 2}}, {}},
        {"a gap after the second", {0, 1, 3}, {{0, 1}}, {3}},
        {"one alone", {2}, {}, {2}},
    };
    for (const FermataCase& test : cases) {
        // Each case works on a score of its own, so no arc or mark of an earlier case can show up
        // in the lists compared below.
        CScScore fresh;
        kit::BuildParts(&fresh, {1}, 2);
        CScBar* bar = fresh.GetStaffAt(0)->GetBarAt(0);
        bar->SetClefType(1);
        QVector<CScBaseNote*> chords;
        for (int i = 0; i < 4; ++i)
            chords.append(AddChord(bar, i * 480));
        CMPtrArray array;
        for (int i : test.selected)
            array.Add(chords[i]);
        fresh.GetSelect()->SelectObjects(1, &array, false);
        fresh.ToggleFermata(1);

        QVector<QPair<int, int>> arcs;
        CScObjectList* list = fresh.GetPartList()->GetPartAt(0)->GetMultiNodeList();
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // indexOf gives -1 for a note that is not one of the four chords, so an arc tied to a
            // wrong note fails the comparison.
            if (auto* fermata = qobject_cast<CScMultiFermata*>(sub))
                arcs.append({chords.indexOf(fermata->GetStartNote()), chords.indexOf(fermata->GetEndNote())});
        }
        EXPECT_EQ(arcs, test.arcs) << test.name;
        QVector<int> marked;
        for (int i = 0; i < 4; ++i) {
            if (FermataMarks(chords[i]) > 0)
                marked.append(i);
        }
        EXPECT_EQ(marked, test.marked) << test.name;

        // The same array is selected again after a clear, so the second toggle starts from exactly
        // the selection that the first one had.
        fresh.GetSelect()->ClearSelection(false);
        fresh.GetSelect()->SelectObjects(1, &array, false);
        fresh.ToggleFermata(1);
        int left = 0;
        // An arc may stay in the list with its deleted flag set, so only arcs without the flag
        // count as left. The marks are added to the same total, and one comparison with 0 covers
        // both forms.
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            left += qobject_cast<CScMultiFermata*>(sub) && !sub->IsDeleted() ? 1 : 0;
        for (CScBaseNote* chord : chords)
            left += FermataMarks(chord);
        EXPECT_EQ(left, 0) << test.name << ": a second toggle takes every fermata off";
    }
}

// The arc of a run takes the command's side whole: its ends and its bulge, so that it reads as placed there
// and a later side flip ("BaPl") turns it to the other side.
TEST_F(SelectionEditsTest, AFermataOverARunLiesAndBulgesOnTheSideTheCommandGives)
{
    // Placement 1 is above and goes with curve direction 1, placement 2 is below and goes with
    // direction 2.
    const struct
    {
        unsigned char placement;
        unsigned char direction;
    } cases[] = {{1, 1}, {2, 2}};
    for (const auto& test : cases) {
        // Without the cast the unsigned char would be printed as a character and not as a number.
        SCOPED_TRACE(int(test.placement));
        CScScore fresh;
        kit::BuildParts(&fresh, {1}, 2);
        CScBar* bar = fresh.GetStaffAt(0)->GetBarAt(0);
        bar->SetClefType(1);
        CScStem* a = AddChord(bar, 0, {4});
        CScStem* b = AddChord(bar, 480, {4});
        CMPtrArray array;
        array.Add(a);
        array.Add(b);
        fresh.GetSelect()->SelectObjects(1, &array, false);
        fresh.ToggleFermata(test.placement);
        CScMultiFermata* fermata = a->GetMultiFermata();
        ASSERT_NE(fermata, nullptr);
        EXPECT_EQ(fermata->GetCurveDirection(), test.direction);
        // y grows downwards, and half the staff size below the origin is the bottom line. An arc
        // below therefore has offsets of at least size / 2 and a positive vector, an arc above has
        // the same with the signs turned.
        const int size = a->GetStaffSize();
        if (test.direction == 2) {
            EXPECT_GE(fermata->GetStartOffset().y(), size / 2) << "below the bottom line";
            EXPECT_GT(fermata->GetStartVector().y(), 0) << "bulging away from the notes";
        } else {
            EXPECT_LE(fermata->GetStartOffset().y(), -size / 2);
            EXPECT_LT(fermata->GetStartVector().y(), 0);
        }
        // Both ends lie at the same height, so the arc is level whatever the chords under it look
        // like.
        EXPECT_EQ(fermata->GetEndOffset().y(), fermata->GetStartOffset().y());
        fermata->SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
        EXPECT_EQ(fermata->GetCurveDirection(), test.direction == 1 ? 2 : 1) << "a flip turns it over";
    }
}

// A dynamic the user set above the first chord, where a fermata above goes, is placed again at the chord
// after the fermata comes: the same kind, under the chord; a rest's dynamic has no such place and stays.
TEST_F(SelectionEditsTest, AFermataPlacesTheDynamicAtTheFirstChordAgainOutOfItsWay)
{
    CScStem* chord = AddChord(Bar(0), 480, {4});
    auto* dynamic = new CScDynamicMsg(Bar(0));
    dynamic->SetDynamicKind(7);
    dynamic->SetTimePosition(480);
    // Negative y is up, so the dynamic starts two staff sizes above. The one placed anew must have
    // a positive y, and the sign alone tells the two places apart.
    dynamic->SetPosY(-2 * chord->GetStaffSize());
    Bar(0)->AddSubObject(dynamic);
    // The old dynamic may be freed and its memory given to the new one, so it is followed by a guard, not
    // compared by address.
    QPointer<CScDynamicMsg> old(dynamic);
    Select({chord});
    score.ToggleFermata(1);

    EXPECT_EQ(FermataMarks(chord), 1);
    QVector<CScDynamicMsg*> placed;
    for (CScDynamicMsg* d : ChildrenOf<CScDynamicMsg>(Bar(0))) {
        if (!d->IsDeleted())
            placed.append(d);
    }
    ASSERT_EQ(placed.size(), 1);
    // A QPointer turns null when its object is destroyed. The check accepts that, or an old
    // dynamic that still exists, is flagged as deleted and is not the one found in the bar.
    EXPECT_TRUE(old.isNull() || (old != placed[0] && old->IsDeleted())) << "the dynamic is placed again, not kept";
    EXPECT_EQ(placed[0]->GetDynamicKind(), 7);
    EXPECT_EQ(placed[0]->GetTimePosition(), 480);
    EXPECT_GT(placed[0]->GetPosY(), 0) << "under the chord, away from the fermata above it";
    // The command must not leave this flag set on the chord when it is done.
    EXPECT_FALSE(chord->GetFlag(CScStem::kFlagCommandApplied));

    CScRest* rest = AddRest(Bar(1), 0);
    auto* kept = new CScDynamicMsg(Bar(1));
    kept->SetDynamicKind(7);
    kept->SetTimePosition(0);
    Bar(1)->AddSubObject(kept);
    score.GetSelect()->ClearSelection(false);
    Select({rest});
    score.ToggleFermata(1);
    EXPECT_EQ(FermataMarks(rest), 1);
    EXPECT_FALSE(kept->IsDeleted());
}

TEST_F(SelectionEditsTest, AHairpinToANoteTwoBarsOnCrossesTwoBarsAndTheSameStartTakesItOff)
{
    CScStem* start = AddChord(Bar(0), 480);
    CScStem* end = AddChord(Bar(2), 0);
    // The hairpin on the stack is only a template without a parent. The call makes an object of
    // its own in the start bar, so the same template can be handed over again.
    CScCrescendoMsg hairpin(nullptr);
    EXPECT_TRUE(score.CreateSpannerBetweenNotes(&hairpin, start, end));
    QVector<CScCrescendoMsg*> made = ChildrenOf<CScCrescendoMsg>(Bar(0));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->GetInterBarNum(), 2);
    EXPECT_EQ(made[0]->GetTimePosition(), 480);
    EXPECT_EQ(made[0]->GetEndBar(), Bar(2));

    // The end given here is not the one the hairpin was made with. The start alone decides that
    // the call removes, and a removal reports true just as a creation does.
    EXPECT_TRUE(score.CreateSpannerBetweenNotes(&hairpin, start, start));
    EXPECT_TRUE(ChildrenOf<CScCrescendoMsg>(Bar(0)).isEmpty());
}

// Notes handed over last first give the same spanner: it starts at the earlier note and ends at the later,
// and the same call takes it off again.
TEST_F(SelectionEditsTest, ASpannerOverNotesGivenBackwardsRunsForward)
{
    // In the first case the bars tell which note is earlier. In the second both notes are in bar
    // 3, so the times 0 and 960 have to decide, and the spanner crosses 0 bars.
    struct Case
    {
        int firstBar, firstTime, lastBar, lastTime, bars;
    };
    const Case cases[] = {{0, 480, 2, 0, 2}, {3, 0, 3, 960, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.firstBar << " to bar " << c.lastBar);
        CScStem* first = AddChord(Bar(c.firstBar), c.firstTime);
        CScStem* last = AddChord(Bar(c.lastBar), c.lastTime);
        CScCrescendoMsg hairpin(nullptr);
        EXPECT_TRUE(score.CreateSpannerBetweenNotes(&hairpin, last, first));
        QVector<CScCrescendoMsg*> made = ChildrenOf<CScCrescendoMsg>(Bar(c.firstBar));
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(made[0]->GetTimePosition(), c.firstTime);
        EXPECT_EQ(made[0]->GetInterBarNum(), c.bars);
        EXPECT_EQ(made[0]->GetEndBar(), Bar(c.lastBar));
        // Given backwards again, the spanner that starts at the earlier note is taken off.
        EXPECT_TRUE(score.CreateSpannerBetweenNotes(&hairpin, last, first));
        EXPECT_TRUE(ChildrenOf<CScCrescendoMsg>(Bar(c.firstBar)).isEmpty());
        // The later bar is looked at too: a call that took the later note as the start would have
        // left a new hairpin there instead of removing the old one.
        EXPECT_TRUE(ChildrenOf<CScCrescendoMsg>(Bar(c.lastBar)).isEmpty());
    }
}

TEST_F(SelectionEditsTest, ASpannerNeedsALineTemplateAndNotesInBars)
{
    CScStem* start = AddChord(Bar(0), 0);
    // A stem without a parent is in no bar, so a spanner has no place to start or end. No bar
    // takes this stem over, and the test deletes it itself.
    CScStem* loose = new CScStem(nullptr);
    CScCrescendoMsg hairpin(nullptr);
    CScStem notASpanner(nullptr);
    EXPECT_FALSE(score.CreateSpannerBetweenNotes(&notASpanner, start, start));
    EXPECT_FALSE(score.CreateSpannerBetweenNotes(nullptr, start, start));
    EXPECT_FALSE(score.CreateSpannerBetweenNotes(&hairpin, loose, loose));
    // The chord must still be the only child of the bar, so a refused call leaves nothing half
    // made behind.
    EXPECT_TRUE(Bar(0)->GetFirstSubObject() == start && start->GetNextObject() == nullptr);
    delete loose;
}

TEST_F(SelectionEditsTest, AHighlightOverARangeOfTwoStavesGivesOneForEachStaffToTheEndOfItsLastBar)
{
    CScSelect* select = score.GetSelect();
    // Bars 3 to 6 are given with both ends included. The highlight starts in bar 3, crosses 6 - 3
    // = 3 bars and ends in bar 6.
    select->AddRangeItem(score.GetStaffAt(0), 3, 6, 1);
    select->AddRangeItem(score.GetStaffAt(1), 3, 6, 1);
    CScHighlightMsg highlight(nullptr);
    score.CreateHighlightsOverRanges(&highlight);
    for (int staff = 0; staff < 2; ++staff) {
        QVector<CScHighlightMsg*> made = ChildrenOf<CScHighlightMsg>(Bar(3, staff));
        ASSERT_EQ(made.size(), 1) << staff;
        EXPECT_EQ(made[0]->GetInterBarNum(), 3);
        EXPECT_EQ(made[0]->GetEndBar(), Bar(6, staff));
    }
    EXPECT_TRUE(ChildrenOf<CScHighlightMsg>(Bar(3, 2)).isEmpty()) << "the staff outside the range";

    score.DeleteHighlights();
    EXPECT_TRUE(ChildrenOf<CScHighlightMsg>(Bar(3, 0)).isEmpty());
    EXPECT_TRUE(ChildrenOf<CScHighlightMsg>(Bar(3, 1)).isEmpty());
}

// A highlight over bars ends where its last bar ends, and keeps ending there when that bar is spaced wider.
TEST_F(SelectionEditsTest, AHighlightOverARangeEndsAtTheEndOfItsLastBarWhateverItsWidth)
{
    kit::AppendSystem(kit::AppendPage(&score), 8);
    // Four chords 480 ticks apart fill the last bar, so it has a duration whose end can be turned
    // into a position.
    for (int t : {0, 480, 960, 1440})
        AddChord(Bar(5), t);
    CScGuideBar* last = Bar(5)->GetSuperGuideBar();
    last->SetViewWidth(600);
    score.GetSelect()->AddRangeItem(score.GetStaffAt(0), 2, 5, 1);
    CScHighlightMsg highlight(nullptr);
    score.CreateHighlightsOverRanges(&highlight);
    QVector<CScHighlightMsg*> made = ChildrenOf<CScHighlightMsg>(Bar(2));
    ASSERT_EQ(made.size(), 1);
    const int end = Bar(5)->GetGuideBarMaxDuration();
    // With a duration of 0 the position below would be the start of the bar, and the check would
    // say nothing about its end.
    ASSERT_GT(end, 0);
    EXPECT_EQ(made[0]->GetEndX(), last->GetPosXAtTime(end, 0) - 4);
    // The expected x is worked out anew after the bar has been widened from 600 to 900. A
    // highlight that had kept the x it was made with would pass the first check and fail this one.
    last->SetViewWidth(900);
    EXPECT_EQ(made[0]->GetEndX(), last->GetPosXAtTime(end, 0) - 4);
}

// Selected notes 1, 2 and 4 of a voice: a tuplet over 1-2 and one over 4; the same command again takes
// both off in one undo step, inside the caller's transaction, which stays open.
TEST_F(SelectionEditsTest, TupletsCoverEachRunAndTheCommandAgainRemovesThemInOneStep)
{
    // This call comes before any selection, so it sets the ratio three in the time of two in the
    // preferences. ApplyTupletToSelection takes no ratio as an argument.
    score.OnTupletCommand(3); // triplets, nothing selected
    CScTupletDefInfo* defaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    EXPECT_EQ(defaults->GetNoneStandardTupletValue1(), 3);
    EXPECT_EQ(defaults->GetNoneStandardTupletValue2(), 2);
    QVector<CScBaseNote*> notes;
    for (int i = 0; i < 4; ++i)
        notes.append(AddChord(Bar(0), i * 480));
    Select({notes[0], notes[1], notes[3]});
    CMString name("tuplets");
    // The caller opens the transaction and closes it with EndProcess. The tuplet command runs
    // inside it, so what it does becomes part of the caller's undo step.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("CDTu"), &score, &name, true));
    score.ApplyTupletToSelection();
    CScActionProcess::EndProcess(true, &score, nullptr, true);
    QVector<CScTuplet*> tuplets = MultiNodes<CScTuplet>();
    ASSERT_EQ(tuplets.size(), 2);
    EXPECT_EQ(tuplets[0]->GetFirstNote(), notes[0]);
    EXPECT_EQ(tuplets[0]->GetLastNote(), notes[1]);
    EXPECT_EQ(tuplets[1]->GetFirstNote(), notes[3]);
    EXPECT_EQ(tuplets[1]->GetLastNote(), notes[3]);
    // The third note was not selected. It breaks the run and stays outside both tuplets, which is
    // why the fourth note gets a tuplet of its own.
    EXPECT_EQ(notes[2]->GetTupletCount(), 0);

    Select({notes[0], notes[1], notes[3]});
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("CDTu"), &score, &name, true));
    // The depth is read after the caller's transaction is open and compared after the removal. An
    // EndProcess too many in the command would show as a smaller number, a missing one as a
    // larger.
    const int depth = CScActionProcess::GetNestingDepth();
    score.ApplyTupletToSelection();
    EXPECT_TRUE(CScActionProcess::GetActionProcessingFlag());
    EXPECT_EQ(CScActionProcess::GetNestingDepth(), depth) << "the removal closes no transaction of its caller";
    CScActionProcess::EndProcess(true, &score, nullptr, true);
    EXPECT_TRUE(MultiNodes<CScTuplet>().isEmpty());
    for (CScBaseNote* note : notes)
        EXPECT_EQ(note->GetTupletCount(), 0);
    // Removing the tuplets must not cost the user the selection.
    EXPECT_TRUE(notes[0]->IsSelected() && notes[1]->IsSelected() && notes[3]->IsSelected());

    // A single undo has to bring back both tuplets. Had each removal been a step of its own, only
    // one of them would return.
    score.Undo();
    EXPECT_EQ(MultiNodes<CScTuplet>().size(), 2);
    EXPECT_EQ(notes[3]->GetTupletCount(), 1);
}

TEST_F(SelectionEditsTest, ATupletCommandWithNothingSelectedSwitchesTupletEntryOfTheEditedNote)
{
    CScTupletDefInfo* defaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    score.OnTupletCommand(1);
    score.OnTupletCommand(11);
    // The values are compared with those of a newly made CScTupletDefInfo, so the test need not
    // repeat the numbers. This holds only if the shared preferences have their defaults when the
    // test starts, since a command such as OnTupletCommand(3) changes them.
    EXPECT_EQ(defaults->GetStandardTupletType(), CScTupletDefInfo().GetStandardTupletType());
    EXPECT_EQ(defaults->GetNoneStandardTupletValue1(), CScTupletDefInfo().GetNoneStandardTupletValue1());
}

TEST_F(SelectionEditsTest, ATupletTooLongForTheBarIsNotMade)
{
    // In a duplet of quarters two notes share 3 * 480 = 1440 ticks, so one note takes 720. The bar
    // is 1920 ticks long. From 960 two notes would end at 2400, from 1440 one note would end at
    // 2160, and from 960 one note ends at 1680.
    score.OnTupletCommand(2); // duplets: two in the time of three
    CScBaseNote* a = AddChord(Bar(0), 960);
    CScBaseNote* b = AddChord(Bar(0), 1440);
    EXPECT_EQ(Bar(0)->CreateTupletOverNotes(a, b), nullptr) << "1440 ticks from 960 end past the bar";
    EXPECT_EQ(Bar(0)->CreateTupletOverNotes(b, a), nullptr) << "notes in the wrong order";
    EXPECT_EQ(Bar(0)->CreateTupletOverNotes(b, b), nullptr) << "720 ticks from 1440 end past the bar";
    // The list is checked before the one call that succeeds, so it shows that the three refused
    // calls left no tuplet behind.
    EXPECT_TRUE(MultiNodes<CScTuplet>().isEmpty());
    EXPECT_NE(Bar(0)->CreateTupletOverNotes(a, a), nullptr) << "720 ticks from 960 fit";
}

TEST_F(SelectionEditsTest, DeletingABarRangeEmptiesItsBarsAndKeepsThemInTheirStaves)
{
    for (int b = 1; b <= 3; ++b)
        AddChord(Bar(b, 0), 0);
    // Bar 4 lies just behind the range, which includes its last bar 3. The chord on staff 1 lies
    // at a bar number within the range but on a staff outside it. Both have to survive.
    CScStem* outside = AddChord(Bar(4, 0), 0);
    CScStem* otherStaff = AddChord(Bar(2, 1), 0);
    score.GetSelect()->AddRangeItem(score.GetStaffAt(0), 1, 3, 1);
    ScDeletionRecord record;
    score.DeleteSelectedObjects(&record, false);
    // The receiver fills in this field, which tells the caller that the layout has to be done
    // again.
    EXPECT_EQ(record.needsRelayout, 1);
    EXPECT_EQ(score.GetStaffAt(0)->GetBarCount(), 8);
    for (int b = 1; b <= 3; ++b) {
        ASSERT_EQ(score.GetStaffAt(0)->GetBarAt(b), Bar(b));
        EXPECT_EQ(Bar(b)->GetFirstSubObject(), nullptr) << b;
    }
    EXPECT_EQ(Bar(4)->GetFirstSubObject(), outside);
    EXPECT_EQ(Bar(2, 1)->GetFirstSubObject(), otherStaff);
}

TEST_F(SelectionEditsTest, ClearingBarsKeepsTheSymbolsOfTheFirstBarButNotItsNotesOrSpanners)
{
    auto addText = [](CScBar* bar) {
        auto* text = new CScTextMsg(bar);
        bar->AddSubObject(text);
        return text;
    };
    // The text in bar 4, the first of the cleared bars, is kept, while the one added to bar 5 has
    // to go. The two texts are made in the same way, so only the bar decides.
    CScTextMsg* keptText = addText(Bar(4));
    addText(Bar(5));
    AddChord(Bar(4), 0);
    AddChord(Bar(5), 0);
    CScCrescendoMsg hairpin(nullptr);
    ASSERT_TRUE(score.CreateSpannerBetweenNotes(&hairpin, AddChord(Bar(4), 480), AddChord(Bar(5), 480)));
    CMPtrArray staves;
    staves.Add(score.GetStaffAt(0));
    ScClearBarsRecord record;
    record.nFirstBar = 4;
    record.nLastBar = 6;
    // The record only points to the array of staves, so the array has to exist until the call is
    // over.
    record.pStaves = &staves;
    score.ClearBarContents(&record);
    EXPECT_EQ(Bar(4)->GetFirstSubObject(), keptText);
    for (CScObject* sub = keptText->GetNextObject(); sub; sub = sub->GetNextObject())
        EXPECT_FALSE(sub->IsKindOf(ScKind::kStem) || sub->IsKindOf(ScKind::kCrescendo)) << "notes and spanners go";
    // A text or a chord left in bar 5 is not of the alias kind and fails here. An empty bar passes
    // as well.
    for (CScObject* sub = Bar(5)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        EXPECT_TRUE(sub->IsKindOf(ScKind::kMultiBarMsgAlias)) << "only what passes over the bar is kept";
    // There is no check after this: the call with a null record just has to return.
    score.ClearBarContents(nullptr);
}

// Block-change preferences that remember every value they were given, in order.
class RecordingStates : public HeadlessScPreferenceStates
{
public:
    void SetState_ChangeMeasWidth(bool on) override { Note(on); HeadlessScPreferenceStates::SetState_ChangeMeasWidth(on); }
    void SetState_ChangeBlockMeasCount(bool on) override
    {
        Note(on);
        HeadlessScPreferenceStates::SetState_ChangeBlockMeasCount(on);
    }
    void SetState_ChangeBlockNum(bool on) override { Note(on); HeadlessScPreferenceStates::SetState_ChangeBlockNum(on); }
    // Only the value is noted and not which of the three settings it was for, so the list shows
    // the order of switching off and on but not the order of the settings.
    void Note(bool on) { given.append(on); }
    QVector<bool> given;
};

TEST_F(SelectionEditsTest, DeletingAPageSelectionSwitchesTheBlockChangesOffForItsLayoutOnly)
{
    for (bool pageSelection : {true, false}) {
        std::unique_ptr<CScScore> doc = MakeNewScore({"Flute"}, 4);
        CScStem* chord = AddChord(doc->GetStaffAt(0)->GetBarAt(1), 0);
        RecordingStates states;
        // All three start switched on, so that a switch to off can be seen. The list is cleared
        // afterwards, because these calls are recorded too.
        states.SetState_ChangeMeasWidth(true);
        states.SetState_ChangeBlockMeasCount(true);
        states.SetState_ChangeBlockNum(true);
        states.given.clear();
        ScPreferenceStates::Register(&states);
        if (pageSelection)
            doc->GetSelect()->SelectPage(doc->GetPage(0));
        else
            doc->GetSelect()->AddSelectObject(chord);
        ScDeletionRecord record;
        doc->DeleteSelectedObjects(&record, false);
        // The recording states are a local of the loop. The headless ones have to be registered
        // again before the pass ends, or the registry would keep a pointer to a destroyed object.
        kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
        EXPECT_EQ(record.needsRelayout, 1) << pageSelection;
        EXPECT_EQ(record.callerOwned, 1);
        // A page selection gives three times off and then three times on. For a single chord the
        // list must be empty: the settings are not even written with the values they already have.
        const QVector<bool> expected =
            pageSelection ? QVector<bool>{false, false, false, true, true, true} : QVector<bool>{};
        EXPECT_EQ(states.given, expected) << pageSelection;
        EXPECT_TRUE(states.GetState_ChangeMeasWidth() && states.GetState_ChangeBlockMeasCount() &&
                    states.GetState_ChangeBlockNum());
        // A relayout put off during the deletion must not stay switched to deferred once the call
        // is over.
        EXPECT_FALSE(IsDeferredRelayout());
        EXPECT_TRUE(doc->GetSelect()->GetItems().isEmpty());
    }
}

TEST_F(SelectionEditsTest, BothChordsOfAPianoPartGetOneArpeggioThatTheCommandAgainRemoves)
{
    CScStem* upper = AddChord(Bar(0, 0), 480, {2, 6});
    CScStem* lower = AddChord(Bar(0, 1), 480, {0, 4});
    // This chord sounds at the same tick 480 but belongs to the second part, so only the part
    // keeps it out of the arpeggio.
    CScStem* otherPart = AddChord(Bar(0, 2), 480, {4});
    Select({upper, lower, otherPart});
    score.MakeArpeggios(false);
    QVector<CScArpeggioMsg*> made = ChildrenOf<CScArpeggioMsg>(Bar(0, 0));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->GetTimePosition(), 480);
    // Rectangles may be stored with their edges swapped. normalized() puts the top above the
    // bottom, so the height from the upper chord's top to the lower chord's bottom comes out
    // positive.
    const int top = upper->GetAbsoluteRect().normalized().top();
    const int bottom = lower->GetAbsoluteRect().normalized().bottom();
    EXPECT_EQ(made[0]->GetHeight(), bottom - top);
    EXPECT_GT(made[0]->GetHeight(), 0);
    CScGuideBar* column = Bar(0, 0)->GetSuperGuideBar();
    // The arpeggio is placed relative to its time: its x is the position of tick 480 in the guide
    // bar plus its own offset. That sum has to be no further right than the left edge of either
    // chord.
    const int x = column->GetPosXAtTime(480, 0) + made[0]->GetTimeSliceOffsetX();
    for (CScStem* chord : {upper, lower})
        EXPECT_LE(x, chord->GetPosX() + chord->GetBoundRect().normalized().left()) << "not right of any chord";
    EXPECT_TRUE(ChildrenOf<CScArpeggioMsg>(Bar(0, 1)).isEmpty());
    EXPECT_TRUE(ChildrenOf<CScArpeggioMsg>(Bar(0, 2)).isEmpty()) << "no arpeggio joins two parts";

    Select({upper, lower});
    score.MakeArpeggios(false);
    EXPECT_TRUE(ChildrenOf<CScArpeggioMsg>(Bar(0, 0)).isEmpty());
}

// The palette's thick and thin arpeggio commands give the arpeggio across the staves their form.
TEST_F(SelectionEditsTest, AnArpeggioAcrossThePartsStavesTakesTheFormTheCommandAsksFor)
{
    CScStem* upper = AddChord(Bar(0, 0), 0, {2, 6});
    CScStem* lower = AddChord(Bar(0, 1), 0, {0, 4});
    // Each pass makes the arpeggio and takes it off again, so the thin form starts from a bar
    // without one. If the removal failed, the next call would meet an old arpeggio, hence the
    // ASSERT at the end.
    for (const bool thick : {true, false}) {
        Select({upper, lower});
        score.MakeArpeggios(thick);
        QVector<CScArpeggioMsg*> made = ChildrenOf<CScArpeggioMsg>(Bar(0, 0));
        ASSERT_EQ(made.size(), 1) << thick;
        EXPECT_EQ(made[0]->IsThicked(), thick);
        Select({upper, lower});
        score.MakeArpeggios(thick);
        ASSERT_TRUE(ChildrenOf<CScArpeggioMsg>(Bar(0, 0)).isEmpty()) << thick;
    }
}

// Connection markers of every staff: one row per staff, one marker per type (bar lines, bracket, brace).
QVector<QVector<int>> Markers(CScScore* score)
{
    // The values that the tests below expect are 0 for no connection, 1 for the first staff of a
    // group, 2 for one inside it, 3 for the last and 4 for a group of a single staff.
    QVector<QVector<int>> rows;
    for (CScStaff* staff : kit::AllStaves(score))
        rows.append({staff->GetStaffConnection(0), staff->GetStaffConnection(1), staff->GetStaffConnection(2)});
    return rows;
}

TEST(StaffGroupsTest, StringPartsOfOneGroupAreBracketedAndAPianoBraced)
{
    CScScore score;
    kit::BuildParts(&score, {1, 1, 1, 2, 1}, 2);
    const unsigned char groups[] = {3, 3, 3, 5, 7};
    for (int p = 0; p < 5; ++p)
        score.GetPartList()->GetPartAt(p)->SetBracketGroupID(groups[p]);
    score.GetPartList()->GetPartAt(3)->SetInstrumentID(0); // the built-in catalogue's two-staff piano
    // Markers that the grouping has to clear.
    score.GetStaffAt(5)->SetStaffConnection(1, 2);
    // The piano takes staves 3 and 4, so staff 5 is the last part, which stands alone. The 2 it
    // was given has to be back to 0 afterwards.
    score.GroupStavesByInstruments(score.GetPartList());
    const QVector<QVector<int>> expected = {
        {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, // three strings: bar lines and bracket
        {1, 0, 1}, {3, 0, 3},            // the piano: bar lines and brace
        {0, 0, 0},                       // a single staff alone
    };
    EXPECT_EQ(Markers(&score), expected);
}

// Two flutes, one written on a native stave, and a piano whose definition has two staves.
class GroupingCatalogue : public HeadlessScSoundCatalogue
{
public:
    GroupingCatalogue()
    {
        m_defs[0].strBracketGroup = "WoodwindBracket";
        m_defs[1].strBracketGroup = "WoodwindBracket";
        m_defs[1].bNativeStave = true;
        m_defs[2].strBracketGroup = "KeyboardBracket";
        m_defs[2].nStaves = 2;
        for (short i = 0; i < 3; ++i)
            m_defs[i].nId = i;
    }
    // The count has to match the size of m_defs and the bound in GetInstrument. An index outside
    // it, such as -1, has no definition and gives null.
    int GetInstrumentCount() const override { return 3; }
    const ScInstrumentDef* GetInstrument(int index) const override
    {
        return index >= 0 && index < 3 ? &m_defs[index] : nullptr;
    }
    ScInstrumentDef m_defs[3];
};

TEST(StaffGroupsTest, InstrumentDefinitionsSteerTheWoodwindAndKeyboardRuns)
{
    GroupingCatalogue catalogue;
    ScSoundCatalogue::Register(&catalogue);
    CScScore score;
    // Woodwinds: plain, native, plain, plain; then two one-staff keyboard parts, the first a piano by
    // definition.
    kit::BuildParts(&score, {1, 1, 1, 1, 1, 1}, 1);
    const unsigned char groups[] = {0, 0, 0, 0, 5, 5};
    // Part 1 is the native flute. Part 4 has the two-staff piano definition although it is built
    // with one staff, and part 5 has no definition at all because -1 matches none.
    const short instruments[] = {0, 1, 0, 0, 2, -1};
    for (int p = 0; p < 6; ++p) {
        score.GetPartList()->GetPartAt(p)->SetBracketGroupID(groups[p]);
        score.GetPartList()->GetPartAt(p)->SetInstrumentID(instruments[p]);
    }
    score.GroupStavesByInstruments(score.GetPartList());
    const QVector<QVector<int>> expected = {
        {0, 0, 0}, {0, 0, 0}, // the native flute stands apart from both neighbours
        {1, 1, 0}, {3, 3, 0}, // two plain flutes share a bracket
        {0, 0, 4},            // a piano by definition is braced and joins no keyboard neighbour
        {0, 0, 0},
    };
    EXPECT_EQ(Markers(&score), expected);

    // Definitions 0 and 1 have the same bracket group and differ in the native stave, which is
    // enough to keep them apart. The piano cannot share a bracket even with itself, and a missing
    // definition never can.
    EXPECT_TRUE(CScScore::CanShareBracket(&catalogue.m_defs[0], &catalogue.m_defs[0]));
    EXPECT_FALSE(CScScore::CanShareBracket(&catalogue.m_defs[0], &catalogue.m_defs[1]));
    EXPECT_FALSE(CScScore::CanShareBracket(&catalogue.m_defs[0], &catalogue.m_defs[2]));
    EXPECT_FALSE(CScScore::CanShareBracket(&catalogue.m_defs[2], &catalogue.m_defs[2]));
    EXPECT_FALSE(CScScore::CanShareBracket(&catalogue.m_defs[0], nullptr));
    // The catalogue is a local, so it has to leave the registry before it goes out of scope.
    ScSoundCatalogue::Unregister(&catalogue);
}

TEST(StaffGroupsTest, ARangeWhoseLastStaffIsNeverReachedChangesNoMarker)
{
    CScScore score;
    kit::BuildParts(&score, {1, 1, 1}, 1);
    CScStaff* first = score.GetStaffAt(0);
    CScStaff* second = score.GetStaffAt(1);
    CScStaff* third = score.GetStaffAt(2);
    score.SetStaffGroupRange(third, first, 1); // backwards: the walk from the third never meets the first
    EXPECT_EQ(Markers(&score), (QVector<QVector<int>>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    // This staff has no parent and is in no part of the score, so a walk down from the first staff
    // cannot meet it.
    CScStaff stray(nullptr);
    score.SetStaffGroupRange(first, &stray, 1);
    EXPECT_EQ(Markers(&score), (QVector<QVector<int>>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    // A range of one staff is valid and gives the value 4 for a group that begins and ends on the
    // same staff. The third argument picks the bracket, which is marker 1.
    score.SetStaffGroupRange(second, second, 1);
    EXPECT_EQ(second->GetStaffConnection(1), 4);
}

// Backspace during note input in a score of new-score pages.
class CaretDeleteTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        doc = MakeNewScore({"Flute"}, 4);
        doc->GetEdit()->ResumeEdit();
        doc->SetCaretBarAndTime(Bar(0), 0);
    }

    CScBar* Bar(int number) { return doc->GetStaffAt(0)->GetBarAt(number); }

    // The table has one entry for each MIDI key, so key must lie between 0 and 127. The note goes
    // in at the caret, which then moves on, so that calls in a row write one note after the other
    // and run on into the next bar.
    void Type(int key)
    {
        QVector<char> table(128, 0);
        table[key] = 1;
        doc->InsertNoteAtCaret(0, table.data(), table.size(), 0, false);
    }

    // Only the first head of a chord is read, which is enough because Type enters one key at a
    // time. Children that are not chords, such as rests, are left out, and the order is that of
    // the bar's list.
    static QVector<int> Keys(CScBar* bar)
    {
        QVector<int> keys;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub))
                keys.append(chord->GetFirstNoteHead()->GetMIDIKey());
        }
        return keys;
    }

    // The deletion runs in a transaction of its own, so that one undo takes it back. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void Backspace()
    {
        CMString name("backspace");
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("BkSp"), doc.get(), &name, true));
        doc->DeleteNoteBeforeCaret();
        CScActionProcess::EndProcess(true, doc.get(), nullptr, true);
    }

    std::unique_ptr<CScScore> doc;
};

TEST_F(CaretDeleteTest, BackspaceAtTheStartOfABarDeletesTheLastNoteOfTheBarBeforeInOneStep)
{
    for (int key : {60, 62, 64, 65, 67})
        Type(key);
    // Four notes fill a bar, so the first four keys are in bar 0 and the fifth has gone on to bar
    // 1.
    ASSERT_EQ(Keys(Bar(0)), (QVector<int>{60, 62, 64, 65}));
    ASSERT_EQ(Keys(Bar(1)), (QVector<int>{67}));
    // Typing 67 left the caret behind that note, so it is put back to the start of bar 1. The note
    // before the caret is then 65, the last of bar 0, and 67 has to stay.
    doc->SetCaretBarAndTime(Bar(1), 0);
    Backspace();
    EXPECT_EQ(Keys(Bar(0)), (QVector<int>{60, 62, 64}));
    EXPECT_EQ(Keys(Bar(1)), (QVector<int>{67}));
    // The caret follows the deletion into the bar where the note was, and no note is left as the
    // target of editing.
    EXPECT_EQ(doc->GetCurrentBar(true), Bar(0));
    EXPECT_EQ(doc->GetEditTarget(), nullptr);
    doc->Undo();
    EXPECT_EQ(Keys(Bar(0)), (QVector<int>{60, 62, 64, 65}));
}

TEST_F(CaretDeleteTest, BackspaceBeforeTheFirstNoteDeletesNothingAndBetweenNotesTheLeftOne)
{
    for (int key : {60, 62})
        Type(key);
    doc->SetCaretBarAndTime(Bar(0), 0);
    Backspace();
    EXPECT_EQ(Keys(Bar(0)), (QVector<int>{60, 62}));
    // The notes are at 0 and 480, so at 480 the caret is between them: 60 is on its left and goes,
    // while 62, which starts right at the caret, stays.
    doc->SetCaretBarAndTime(Bar(0), 480);
    Backspace();
    EXPECT_EQ(Keys(Bar(0)), (QVector<int>{62}));
    EXPECT_EQ(doc->GetCurrentBar(true), Bar(0));
}

TEST_F(CaretDeleteTest, DeleteAtTheCaretTakesTheNoteAtItAndNothingBehindTheLast)
{
    for (int key : {60, 62})
        Type(key);
    // The last note starts at 480, so at 1440 there is no note at the caret. The command must not
    // fall back to the one before it, as backspace would.
    doc->SetCaretBarAndTime(Bar(0), 1440);
    doc->DeleteNoteAtCaret();
    EXPECT_EQ(Keys(Bar(0)), (QVector<int>{60, 62}));
    doc->SetCaretBarAndTime(Bar(0), 0);
    doc->DeleteNoteAtCaret();
    EXPECT_EQ(Keys(Bar(0)), (QVector<int>{62}));
}

} // namespace
