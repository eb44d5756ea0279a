// Slurs, spanners, joins and rests over the runs of selected chords.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScSlur.h"
#include "score/core/KindCode.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spanners/CScCrescendoMsg.h"

#include <QSet>

namespace {

// Runs the score's commands over chosen chords of a one-part, four-bar score: toggling slurs,
// laying a hairpin, joining chords and turning chords into rests. The tests add chords to bars,
// name the run through Select, call the command on the score and read the outcome back from its
// structure. Slurs are read from the part's multi-node list, while hairpins, rests and joined
// chords are read from the bars' own object chains. Select has to come right before a selection
// command, since that command takes its chords from the selection; AddSlur and JoinChords are
// handed theirs directly.
class ChordRunsTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        // One part with one staff, so part 0 and staff 0 reach everything the tests build here.
        kit::BuildParts(&score, {1}, 4);
        for (int b = 0; b < 4; ++b)
            score.GetStaffAt(0)->GetBarAt(b)->SetClefType(1);
    }

    CScBar* Bar(int number) { return score.GetStaffAt(0)->GetBarAt(number); }

    void Select(const QVector<CScObject*>& objects)
    {
        CMPtrArray array;
        for (CScObject* object : objects)
            array.Add(object);
        score.GetSelect()->SelectObjects(1, &array, false);
    }

    // Every slur of the part as its two chords.
    QVector<QPair<CScObject*, CScObject*>> Slurs()
    {
        // Pairs of base pointers, so that a test can compare them with a pair made from its own
        // chords. The list can hold other connectors too, hence the cast that filters them out.
        QVector<QPair<CScObject*, CScObject*>> slurs;
        CScObjectList* list = score.GetPartList()->GetPartAt(0)->GetMultiNodeList();
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* slur = qobject_cast<CScSlur*>(sub))
                slurs.append(qMakePair(static_cast<CScObject*>(slur->GetStartStem()),
                                       static_cast<CScObject*>(slur->GetEndStem())));
        }
        return slurs;
    }

    CScScore score;
};

TEST_F(ChordRunsTest, ThreeSelectedChordsGetOneSlurWhichTheCommandRemovesAgain)
{
    CScStem* a = AddChord(Bar(0), 0);
    CScStem* b = AddChord(Bar(0), 480);
    CScStem* c = AddChord(Bar(0), 960);
    Select({a, b, c});
    // The answer tells which way the toggle went: false when a slur was added, true when one was
    // taken off.
    EXPECT_FALSE(score.ToggleSlursOnSelection(0, true));
    ASSERT_EQ(Slurs().size(), 1);
    // The slur spans the ends of the run, 0 to 960; the chord at 480 lies under it and gets no
    // slur of its own.
    EXPECT_EQ(Slurs()[0], (QPair<CScObject*, CScObject*>(a, c)));
    Select({a, b, c});
    EXPECT_TRUE(score.ToggleSlursOnSelection(0, false));
    EXPECT_TRUE(Slurs().isEmpty());
}

TEST_F(ChordRunsTest, AnUnselectedRestAfterTheSecondChordEndsTheRunASelectedOneDoesNot)
{
    for (bool restSelected : {false, true}) {
        // A new score for each pass, so the slur of the first pass can neither be toggled off nor
        // counted in the second.
        CScScore fresh;
        kit::BuildParts(&fresh, {1}, 1);
        CScBar* bar = fresh.GetStaffAt(0)->GetBarAt(0);
        bar->SetClefType(1);
        CScStem* a = AddChord(bar, 0);
        CScStem* b = AddChord(bar, 480);
        CScRest* rest = AddRest(bar, 960);
        CScStem* c = AddChord(bar, 1440);
        CMPtrArray array;
        for (CScObject* object :
             {static_cast<CScObject*>(a), static_cast<CScObject*>(b), static_cast<CScObject*>(c)})
            array.Add(object);
        // The rest is added last although its time, 960, lies before the chord at 1440; the run is
        // still expected to pass over it.
        if (restSelected)
            array.Add(rest);
        fresh.GetSelect()->SelectObjects(1, &array, false);
        fresh.ToggleSlursOnSelection(0, true);
        // Slurs() reads the fixture's score, so the list of the local one is walked by hand.
        CScObjectList* list = fresh.GetPartList()->GetPartAt(0)->GetMultiNodeList();
        auto* slur = qobject_cast<CScSlur*>(list->GetFirstSubObject());
        ASSERT_NE(slur, nullptr) << restSelected;
        EXPECT_EQ(slur->GetStartStem(), a);
        // Unselected, the rest at 960 cuts the run after the chord at 480; selected, it lets the
        // run reach the chord at 1440.
        EXPECT_EQ(slur->GetEndStem(), restSelected ? c : b);
        // In the cut case the chord behind the rest is left alone in its run and gets no slur.
        EXPECT_EQ(list->GetSubObjectCount(), 1);
    }
}

TEST_F(ChordRunsTest, AnUnselectedRestRightAfterTheFirstChordDoesNotBreakTheRun)
{
    CScStem* a = AddChord(Bar(0), 0);
    // Only one chord of the run lies before this rest, so unlike a rest behind the second chord it
    // does not end the run.
    AddRest(Bar(0), 480);
    CScStem* b = AddChord(Bar(0), 960);
    Select({a, b});
    score.ToggleSlursOnSelection(0, true);
    ASSERT_EQ(Slurs().size(), 1);
    EXPECT_EQ(Slurs()[0], (QPair<CScObject*, CScObject*>(a, b)));
}

TEST_F(ChordRunsTest, ASlurStoredBackwardsIsStillFoundForItsRun)
{
    CScStem* a = AddChord(Bar(0), 0);
    CScStem* b = AddChord(Bar(0), 480);
    CScStem* c = AddChord(Bar(1), 0);
    // Start and end are swapped: the slur runs from bar 1 back to bar 0, while the selected run
    // goes from a to c. The toggle has to match the ends in either order, or it would add a second
    // slur instead of removing this one.
    ASSERT_NE(score.AddSlur(c, a), nullptr);
    Select({a, b, c});
    EXPECT_TRUE(score.ToggleSlursOnSelection(0, false));
    EXPECT_TRUE(Slurs().isEmpty());
}

TEST_F(ChordRunsTest, JoinedChordsKeepOneHeadOfASharedKey)
{
    CScStem* a = AddChord(Bar(0), 0, {2, 4});
    CScStem* b = AddChord(Bar(0), 480, {4, 6});
    // Read before the join, because b is no longer in the bar afterwards and must not be touched.
    const int sharedKey = b->GetNoteHead(0)->GetMIDIKey();
    score.JoinChords(a, b);
    ASSERT_EQ(Bar(0)->GetFirstSubObject(), a);
    EXPECT_EQ(a->GetNextObject(), nullptr);
    // Two heads and two heads with one key in common leave 2 + 2 - 1 = 3.
    ASSERT_EQ(a->GetNoteHeadCount(), 3);
    QSet<int> keys;
    int shared = 0;
    for (int h = 0; h < 3; ++h) {
        keys.insert(a->GetNoteHead(h)->GetMIDIKey());
        shared += a->GetNoteHead(h)->GetMIDIKey() == sharedKey ? 1 : 0;
    }
    // Three different keys among three heads rule out a doubled one; the count below shows that
    // the common key itself was kept.
    EXPECT_EQ(keys.size(), 3);
    EXPECT_EQ(shared, 1);
}

TEST_F(ChordRunsTest, JoiningNeverCrossesABarLineOrAVoice)
{
    // Two pairs that must stay apart: neighbours on either side of a bar line, and chords of
    // voices 1 and 2 within one bar.
    CScStem* last = AddChord(Bar(0), 1440);
    CScStem* next = AddChord(Bar(1), 0);
    CScStem* upper = AddChord(Bar(2), 0, {4}, 1);
    CScStem* lower = AddChord(Bar(2), 480, {2}, 2);
    Select({last, next, upper, lower});
    score.JoinSelectedChords(0);
    EXPECT_EQ(Bar(0)->GetSubObjectCount(), 1);
    EXPECT_EQ(Bar(1)->GetSubObjectCount(), 1);
    EXPECT_EQ(Bar(2)->GetSubObjectCount(), 2);
    // Called directly, without the selection, to show that JoinChords itself refuses chords of
    // different voices.
    score.JoinChords(upper, lower);
    EXPECT_EQ(Bar(2)->GetSubObjectCount(), 2);

    // The counterpart: two chords of one bar that may be joined, so the unchanged counts above do
    // not come from a command that never acts.
    CScStem* first = AddChord(Bar(3), 0, {4});
    CScStem* second = AddChord(Bar(3), 480, {6});
    Select({first, second});
    score.JoinSelectedChords(0);
    ASSERT_EQ(Bar(3)->GetSubObjectCount(), 1);
    EXPECT_EQ(first->GetNoteHeadCount(), 2);
}

TEST_F(ChordRunsTest, SelectedChordsOfTheSelectedBarsBecomeRestsOfTheirValue)
{
    CScStem* a = AddChord(Bar(0), 0);
    // Note type 2 with one dot, values the rest must take over from the chord.
    a->SetNoteDuration(2, 1);
    CScStem* kept = AddChord(Bar(0), 1440);
    Select({a});
    score.ConvertSelectedChordsToRests();
    auto* rest = qobject_cast<CScRest*>(Bar(0)->GetFirstSubObject());
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetTimePosition(), 0);
    EXPECT_EQ(rest->GetNoteType(), 2);
    EXPECT_EQ(rest->GetDotCount(), 1);
    EXPECT_FALSE(rest->IsSelected());
    EXPECT_EQ(rest->GetNextObject(), kept);
    // The converted chord must leave the selection as well, and the new rest does not take its
    // place there.
    EXPECT_TRUE(score.GetSelect()->IsEmpty());
}

TEST_F(ChordRunsTest, TheSpannerCommandCoversTheRunAndTakesItOffAgain)
{
    CScStem* a = AddChord(Bar(0), 0);
    CScStem* b = AddChord(Bar(0), 480);
    CScStem* c = AddChord(Bar(1), 0);
    // Serves both calls as the pattern for the spanner; the result is looked up in the bar.
    CScCrescendoMsg hairpin(nullptr);
    Select({a, b, c});
    EXPECT_TRUE(score.ApplySpannerToSelection(0, &hairpin, false));
    CScCrescendoMsg* made = nullptr;
    for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub && !made; sub = sub->GetNextObject())
        made = qobject_cast<CScCrescendoMsg*>(sub);
    ASSERT_NE(made, nullptr);
    // One bar line lies between the start in bar 0 and the end in bar 1.
    EXPECT_EQ(made->GetInterBarNum(), 1);
    Select({a, b, c});
    // The same run a second time removes the hairpin. The answer is true both times, so unlike the
    // slur toggle it does not tell adding from removing.
    EXPECT_TRUE(score.ApplySpannerToSelection(0, &hairpin, false));
    for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        EXPECT_EQ(qobject_cast<CScCrescendoMsg*>(sub), nullptr);
}

// In every voice the notes sounding with a selected one join its run: a hairpin over the first and last chord
// of one voice passes over the other voice's chord at the first one's time and ends at the last, one line.
TEST_F(ChordRunsTest, InEveryVoiceTheSpannerRunTakesTheNotesSoundingWithASelectedOne)
{
    CScStem* a = AddChord(Bar(0), 0, {4}, 1);
    AddChord(Bar(0), 0, {0}, 2);
    CScStem* c = AddChord(Bar(0), 480, {4}, 1);
    // Voice 0 stands for every voice; with it the unselected second-voice chord at time 0 comes
    // into play.
    score.GetHeadVoice()->SetCurrentVoice(0);
    CScCrescendoMsg hairpin(nullptr);
    Select({a, c});
    EXPECT_TRUE(score.ApplySpannerToSelection(0, &hairpin, false));
    // Gathers all hairpins of the bar instead of stopping at the first, so a second line made for
    // the other voice would show up.
    QVector<CScCrescendoMsg*> made;
    for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* line = qobject_cast<CScCrescendoMsg*>(sub))
            made.append(line);
    }
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->GetTimePosition(), 0);
    EXPECT_EQ(made[0]->GetInterBarNum(), 0);
    // The last chord starts at 480, so an end at 960 covers its length and does not stop at its
    // start.
    EXPECT_EQ(made[0]->GetEndTimeSlice(), 960) << "to the end of the last chord";
}

} // namespace
