// Slurs and ties made from two chords and from free curves drawn over the notes.
#include "../notes/NotesFixture.h"

#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScBezierMsg.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartScore.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <cstdlib>

namespace {

// The helpers meet in page coordinates because the data uses different frames: a curve is stored
// relative to its bar, while the note search takes points relative to the system. Mixing two
// frames without converting shifts a point by the bar's or system's position.
class CurvesToTiesTest : public NotesTest
{
protected:
    // A point of an object in a bar, in page coordinates (the page puts the bar's frame at its origin).
    static CMPoint OnPage(CScBar* bar, CMPoint absolute)
    {
        // Subtracting the bar's absolute position leaves the offset inside the bar, which is then
        // added to the bar's place on the page. With a bar origin at x 500, an object 30 to the
        // right of the bar's absolute position gives 530.
        return CScPage::GetBarOriginOnPage(bar) + (absolute - bar->GetAbsolutePos());
    }
    static CMPoint HeadOnPage(CScNoteHead* head) { return OnPage(head->GetSuperBar(), head->GetViewPos()); }

    // A free curve in the bar from a page point to another; the handles a third of the way along, lifted by
    // rise (negative: up).
    CScBezierMsg* Curve(CScBar* bar, CMPoint from, CMPoint to, int rise)
    {
        // The curve is handed to the bar at once and stays there, so a test can still read its
        // points after the conversion.
        auto* curve = new CScBezierMsg(bar);
        bar->AddSubObject(curve);
        const CMPoint origin = CScPage::GetBarOriginOnPage(bar);
        // The offset is relative to the bar, so the bar's page origin has to come off the page
        // point first.
        curve->SetOffsetPoint(from.x() - origin.x(), from.y() - origin.y());
        const CMPoint span = to - from;
        // Bezier points count from the curve's own start, not from the bar. A span of (300, 0)
        // with rise -40 gives handles (100, -40) and (200, -40) and the end (300, 0).
        curve->SetBezPos(1, CMPoint(span.x() / 3, rise));
        // The end's height is added to the rise, so both handles are lifted equally from their own
        // end even when the two notes stand at different heights.
        curve->SetBezPos(2, CMPoint(2 * span.x() / 3, span.y() + rise));
        curve->SetBezPos(3, span);
        return curve;
    }
    // From just right of one head to just left of another, as a user draws it.
    CScBezierMsg* CurveBetween(CScNoteHead* a, CScNoteHead* b, int rise = -40)
    {
        // The curve belongs to the first head's bar even when the second head is in another bar.
        // Both ends lie 10 above the head positions, and the gaps of 30 and 10 keep each end
        // nearest to its own note.
        return Curve(a->GetSuperBar(), HeadOnPage(a) + CMPoint(30, -10), HeadOnPage(b) + CMPoint(-10, -10),
                     rise);
    }
    // Counts the objects of one class in the multi-node list of the upper staff's part, where
    // finished ties and slurs live. Objects marked deleted can still be in the list, so they are
    // passed over.
    template <class T> int CountOf()
    {
        int count = 0;
        CScObjectList* list = upper->GetPart()->GetMultiNodeList();
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            count += qobject_cast<T*>(sub) && !sub->IsDeleted() ? 1 : 0;
        return count;
    }
    // This is the system of bar 0, so InSystem gives meaningful results only for points that lie
    // in that same system.
    CScSystem* System() { return Bar(0)->GetSuperSystemStaff()->GetSystem(); }
    // A page point relative to the system, as the note search takes it.
    QPoint InSystem(CMPoint onPage)
    {
        const CMPoint p = onPage - System()->GetOffsetPoint();
        return QPoint(p.x(), p.y());
    }
};

TEST_F(CurvesToTiesTest, ASlurBetweenTwoChordsJoinsThemInTheirPartAndNeedsBoth)
{
    // Both chords stand at time 0 of their bars, so the time alone cannot tell which is earlier;
    // the bar has to count too.
    CScStem* a = AddChord(Bar(0), 0, 3, {40});
    CScStem* b = AddChord(Bar(1), 0, 3, {42});
    // The chords are passed in reverse order, which makes the next checks prove that the slur
    // sorts its ends itself.
    CScSlur* slur = score.CreateSlurBetweenNotes(b, a);
    ASSERT_NE(slur, nullptr);
    EXPECT_EQ(slur->GetStartStem(), a) << "the earlier chord starts it";
    EXPECT_EQ(slur->GetEndStem(), b);
    // The slur hangs in the list of the part and not in a bar, since it may span several bars.
    EXPECT_EQ(slur->GetSuperObject(), static_cast<CScObject*>(upper->GetPart()->GetMultiNodeList()));
    // With either chord null no slur is made, and the count of 1 further down shows that these
    // calls left nothing behind in the list.
    EXPECT_EQ(score.CreateSlurBetweenNotes(a, nullptr), nullptr);
    EXPECT_EQ(score.CreateSlurBetweenNotes(nullptr, b), nullptr);
    EXPECT_EQ(CountOf<CScSlur>(), 1);
}

// One target pitch for a curve that starts on step 40, with the kind of connector expected from
// it.
struct CurveCase
{
    const char* name;
    // The first chord is on step 40 in each case, so 40 here means equal pitch and calls for a
    // tie, while 41 and 38 call for a slur.
    int endStep; // the step of the second chord
    bool tie;    // a tie rather than a slur
};

TEST_F(CurvesToTiesTest, ACurveToTheSamePitchInTheNextChordBecomesATieToAnotherPitchASlur)
{
    const QVector<CurveCase> cases = {
        {"same pitch", 40, true},
        {"a step higher", 41, false},
        {"a third lower", 38, false},
    };
    // Each case in a bar of its own: the search must also find the right bar.
    for (int i = 0; i < cases.size(); ++i) {
        const CurveCase& test = cases[i];
        SCOPED_TRACE(test.name);
        CScStem* a = AddChord(Bar(i), 0, 3, {40});
        // The second chord follows 480 later in the same bar with nothing between, so it is the
        // next chord and a tie to it is possible.
        CScStem* b = AddChord(Bar(i), 480, 3, {test.endStep});
        // The result comes back as the common base of ties and slurs. The qobject_cast in each
        // branch then proves the real class, as it gives null for the other one.
        CScBaseTieSlur* made =
            score.ConvertCurveToTieOrSlur(CurveBetween(a->GetFirstNoteHead(), b->GetFirstNoteHead()));
        ASSERT_NE(made, nullptr);
        if (test.tie) {
            auto* tie = qobject_cast<CScTie*>(made);
            ASSERT_NE(tie, nullptr);
            EXPECT_EQ(tie->GetStartNoteHead(), a->GetFirstNoteHead());
            EXPECT_EQ(tie->GetEndNoteHead(), b->GetFirstNoteHead());
            // A tie is registered with the head it starts from, whereas a slur joins stems and
            // leaves the head's tie count at 0.
            EXPECT_EQ(a->GetFirstNoteHead()->GetTieCount(), 1);
        } else {
            auto* slur = qobject_cast<CScSlur*>(made);
            ASSERT_NE(slur, nullptr);
            EXPECT_EQ(slur->GetStartStem(), a);
            EXPECT_EQ(slur->GetEndStem(), b);
            EXPECT_EQ(a->GetFirstNoteHead()->GetTieCount(), 0);
        }
    }
    // The totals over the three cases are one tie and two slurs. They would also reveal an extra
    // connector made beside the returned one, which the checks inside the loop cannot see.
    EXPECT_EQ(CountOf<CScTie>(), 1);
    EXPECT_EQ(CountOf<CScSlur>(), 2);
}

TEST_F(CurvesToTiesTest, ACurveOverAnExistingTieReusesIt)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {40});
    CScStem* b = AddChord(Bar(0), 480, 3, {40});
    // The head has no tie yet, so toggling creates one. A second toggle on the same head would not
    // serve as a set-up step for this test.
    CScTie* existing = a->GetFirstNoteHead()->ToggleTieToNext(false);
    ASSERT_NE(existing, nullptr);
    // The same pointer must come back: the conversion has to look for a tie between the two heads
    // before it makes a new one, otherwise two ties would lie over each other.
    EXPECT_EQ(score.ConvertCurveToTieOrSlur(CurveBetween(a->GetFirstNoteHead(), b->GetFirstNoteHead())),
              existing);
    EXPECT_EQ(CountOf<CScTie>(), 1);
}

TEST_F(CurvesToTiesTest, TheCurvesHandleDecidesTheSide)
{
    for (const int rise : {-40, 40}) {
        // Each direction gets a bar of its own, so the chords of the first round cannot be found
        // by the second.
        CScBar* bar = Bar(rise < 0 ? 0 : 2);
        CScStem* a = AddChord(bar, 0, 3, {40});
        // Steps 40 and 43 differ, so the conversion yields a slur. The static_cast to CScSlur
        // further down relies on this.
        CScStem* b = AddChord(bar, 480, 3, {43});
        CScBaseTieSlur* made =
            score.ConvertCurveToTieOrSlur(CurveBetween(a->GetFirstNoteHead(), b->GetFirstNoteHead(), rise));
        ASSERT_NE(made, nullptr);
        // A rise of -40 lifts the handles and must give direction 1; a rise of 40 lowers them and
        // must give 2. The general curve direction and the slur's own direction have to agree.
        EXPECT_EQ(made->GetCurveDirection(), rise < 0 ? 1 : 2) << rise;
        EXPECT_EQ(static_cast<CScSlur*>(made)->GetSlurDirection(), rise < 0 ? 1 : 2) << rise;
    }
}

TEST_F(CurvesToTiesTest, TheSlurKeepsTheDrawnShape)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {40});
    // The second chord is in the next bar, so the slur's two ends are measured against different
    // bars and both conversions are put to the test.
    CScStem* b = AddChord(Bar(1), 480, 3, {44});
    CScBezierMsg* curve = CurveBetween(a->GetFirstNoteHead(), b->GetFirstNoteHead(), -55);
    // The expected ends are taken from the curve before it is converted, so they do not depend on
    // anything the conversion does to it.
    const CMPoint from = OnPage(Bar(0), curve->GetAbsolutePos());
    const CMPoint to = from + curve->GetBezPos(3);
    auto* slur = qobject_cast<CScSlur*>(score.ConvertCurveToTieOrSlur(curve));
    ASSERT_NE(slur, nullptr);
    // The start point is read against bar 0 and the end point against bar 1, because each end
    // belongs to the bar of its own chord. Using one bar for both would shift the end.
    EXPECT_EQ(OnPage(Bar(0), slur->GetStartPoint()), from);
    EXPECT_EQ(OnPage(Bar(1), slur->GetEndPoint()), to);
    // The handles are stored against the curve's length in per cent, so x may round by half a per cent.
    const int tolerance = std::abs(to.x() - from.x()) / 200 + 1;
    // The slur keeps each handle as a vector from its nearest end, so the first is measured from
    // point 0 and the second from point 3. For a span 600 wide these x values are 200 and -200,
    // and the tolerance is 600 / 200 + 1 = 4.
    const CMPoint startHandle = curve->GetBezPos(1) - curve->GetBezPos(0);
    const CMPoint endHandle = curve->GetBezPos(2) - curve->GetBezPos(3);
    EXPECT_NEAR(slur->GetStartVector().x(), startHandle.x(), tolerance);
    // The vertical parts must match exactly, here -55 at both ends: the rounding that the
    // tolerance allows for concerns the width only.
    EXPECT_EQ(slur->GetStartVector().y(), startHandle.y());
    EXPECT_NEAR(slur->GetEndVector().x(), endHandle.x(), tolerance);
    EXPECT_EQ(slur->GetEndVector().y(), endHandle.y());
    EXPECT_EQ(curve->GetSuperObject(), Bar(0)) << "the drawn curve stays";
}

TEST_F(CurvesToTiesTest, TheTieStartsWhereTheCurveStarts)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {40});
    CScStem* b = AddChord(Bar(0), 480, 3, {40});
    // The rise of 30 puts the handles below the ends, which is why direction 2 is expected at the
    // end of the test.
    CScBezierMsg* curve = CurveBetween(a->GetFirstNoteHead(), b->GetFirstNoteHead(), 30);
    const CMPoint from = OnPage(Bar(0), curve->GetAbsolutePos());
    auto* tie = qobject_cast<CScTie*>(score.ConvertCurveToTieOrSlur(curve));
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(OnPage(Bar(0), tie->GetStartPoint()), from);
    // At the end the horizontal position alone is compared. The start is compared in both
    // directions.
    EXPECT_EQ(OnPage(Bar(0), tie->GetEndPoint()).x(), from.x() + curve->GetBezPos(3).x());
    EXPECT_EQ(tie->GetCurveDirection(), 2);
}

TEST_F(CurvesToTiesTest, ACurveEndingNearestANoteOfAnotherVoiceMakesNothing)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {40});
    AddChord(Bar(0), 480, 3, {30}); // voice 1 far below
    // This chord stands at the same time as the far one but next to the end of the curve, so the
    // search meets it first.
    CScStem* other = AddChord(Bar(0), 480, 3, {42});
    other->SetVoice(2);
    // The start is in voice 1 and the nearest note to the end is in voice 2. The answer must be
    // nothing at all, not a slur to the distant note of voice 1 at the same time.
    EXPECT_EQ(score.ConvertCurveToTieOrSlur(CurveBetween(a->GetFirstNoteHead(), other->GetFirstNoteHead())),
              nullptr);
    EXPECT_EQ(CountOf<CScSlur>(), 0);
    EXPECT_EQ(CountOf<CScTie>(), 0);
    // A null curve is accepted and gives null, so a caller need not test for it first.
    EXPECT_EQ(score.ConvertCurveToTieOrSlur(nullptr), nullptr);
}

TEST_F(CurvesToTiesTest, APointOutsideTheBarsSnapsToTheSystemsFirstOrLastBar)
{
    CScStem* first = AddChord(Bar(0), 0, 3, {40});
    CScStem* last = AddChord(Bar(3), 0, 3, {40});
    // Both chords are on step 40 of the same staff, so one height serves for the search at either
    // end.
    const int y = HeadOnPage(first->GetFirstNoteHead()).y();
    const CMPoint systemPos = System()->GetOffsetPoint();
    CScObject* head = nullptr;
    // The point lies 200 to the left of the system, where there is no bar. The search takes the
    // first bar and still has to report the head as well as the chord.
    EXPECT_EQ(score.FindNoteNearPoint(System(), QPoint(-200, y - systemPos.y()), 1, 1, &head, 0, nullptr),
              first);
    EXPECT_EQ(head, first->GetFirstNoteHead());
    // The point lies 300 past the right edge. The head variable still holds the first chord's head
    // from the call before, so the next check also shows that it is overwritten.
    EXPECT_EQ(score.FindNoteNearPoint(System(), QPoint(System()->GetWidth() + 300, y - systemPos.y()), 1, 2,
                                      &head, 0, nullptr),
              last);
    EXPECT_EQ(head, last->GetFirstNoteHead());
}

TEST_F(CurvesToTiesTest, TheNoteSearchSkipsTheNoteFoundAlreadyAndStaysInItsStaff)
{
    // Chords a and b have the same pitch in the same staff, so they differ by position alone; the
    // third chord is in the other staff.
    CScStem* a = AddChord(Bar(0), 0, 3, {40});
    CScStem* b = AddChord(Bar(0), 480, 3, {40});
    CScStem* below = AddChord(Bar(0, lower), 0, 3, {28});
    const QPoint atA = InSystem(HeadOnPage(a->GetFirstNoteHead()));
    CScObject* head = nullptr;
    EXPECT_EQ(score.FindNoteNearPoint(System(), atA, 1, 1, &head, 0, nullptr), a);
    // The point is right on a, but a is passed as the note found already, so the search must go on
    // to b. A conversion needs this, or a short curve could join a note to itself.
    EXPECT_EQ(score.FindNoteNearPoint(System(), atA, 1, 2, &head, 0, a), b) << "a itself is never the answer";
    const QPoint atBelow = InSystem(HeadOnPage(below->GetFirstNoteHead()));
    EXPECT_EQ(score.FindNoteNearPoint(System(), atBelow, 1, 1, &head, 0, nullptr), below);
    // The point is on the lower staff's chord while a comes from the upper staff. The note found
    // already limits the search to its own staff, and as a itself is excluded, b is the answer.
    EXPECT_EQ(score.FindNoteNearPoint(System(), atBelow, 1, 2, &head, 0, a), b)
        << "only a's staff is searched";
    // The sixth argument picks the voice: 0 accepts any, as in the calls above, while 2 matches
    // none of these chords.
    EXPECT_EQ(score.FindNoteNearPoint(System(), atBelow, 1, 1, &head, 2, nullptr), nullptr)
        << "no voice 2 here";
    // The variable held b's head from the previous call, so null shows that a failed search clears
    // it and leaves no stale head.
    EXPECT_EQ(head, nullptr);
}

// Two systems of two bars each; the second system's first bar begins some way into the system, so a point
// there lies between the shown columns.
class CurvesInTwoSystemsTest : public StructureTest
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        // The application mode is global state, not part of the score, so it has to be reset in
        // TearDown or it would carry over into the tests that follow.
        ApplicationMode::Set(ApplicationMode::kNotation);
        BuildParts(&score, {1}, 4);
        CScPage* page = AppendPage(&score);
        // The four bars are shared out in order: bars 0 and 1 go to this system, bars 2 and 3 to
        // the one appended next.
        AppendSystem(page, 2);
        second = AppendSystem(page, 2);
        staff = AllStaves(&score)[0];
        for (int i = 0; i < 4; ++i)
            staff->GetBarAt(i)->SetClefType(1);
    }
    void TearDown() override
    {
        ApplicationMode::Reset();
        StructureTest::TearDown();
    }
    // Puts a single note on step 40 at time 0, so chords in different bars differ only by their
    // bar and a search has to tell them apart by place.
    CScStem* Chord(CScBar* bar)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(0);
        chord->SetNoteDuration(3, 0);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(40);
        // The key is calculated from the same step that was just set, so the head's written and
        // sounding pitch agree.
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(40, 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        chord->UpdateStemLayout();
        return chord;
    }

    CScScore score;
    // Both pointers refer to objects inside the score above and are valid only as long as it
    // lives.
    CScSystem* second = nullptr;
    CScStaff* staff = nullptr;
};

TEST_F(CurvesInTwoSystemsTest, APointBetweenShownColumnsFindsTheNearestColumnOfItsOwnSystem)
{
    ApplicationMode::Set(ApplicationMode::kNotation);
    CScBar* lastOfFirst = staff->GetBarAt(1);
    CScBar* firstOfSecond = staff->GetBarAt(2);
    // The test depends on bar 2 opening the second system, so this is checked before any position
    // is worked out.
    ASSERT_EQ(firstOfSecond->GetSuperSystemStaff()->GetSystem(), second);
    // This chord is a rival in the other system, with the same step and time. A search that did
    // not keep to the given system could return it.
    Chord(lastOfFirst);
    CScStem* wanted = Chord(firstOfSecond);
    const int shift = 200;
    // Moving the bar 200 to the right opens a gap at the start of the system that no bar covers.
    firstOfSecond->SetBasePosX(firstOfSecond->GetBasePosX() + shift);
    // The head's page position is read after the move. Only its height goes into the search; the x
    // of the point is chosen separately.
    const CMPoint head = CScPage::GetBarOriginOnPage(firstOfSecond) +
                         (wanted->GetFirstNoteHead()->GetViewPos() - firstOfSecond->GetAbsolutePos());
    const CMPoint inSystem = head - second->GetOffsetPoint();
    CScObject* found = nullptr;
    // With a shift of 200 the point is at x 100, inside the gap and left of the bar. No column
    // contains it, so the nearest one in the second system must be taken.
    EXPECT_EQ(score.FindNoteNearPoint(second, QPoint(shift / 2, inSystem.y()), 1, 1, &found, 0, nullptr),
              wanted);
    EXPECT_EQ(found, wanted->GetFirstNoteHead());
}

class CurvesInAFamilyTest : public kit::ScoreTest
{
protected:
    // No vertical position or stem layout is calculated here, because the slur below is made from
    // two given chords and not by searching near a point.
    static CScStem* Chord(CScBar* bar, int time, int step)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(static_cast<unsigned char>(step));
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
        chord->InsertNoteHead(head);
        return chord;
    }
    // Staff 0 is the flute in the main score, and in a part score it is the first staff of that
    // player. The same index therefore fits all three scores.
    static int SlursOf(CScScore* score)
    {
        int count = 0;
        CScObjectList* list = score->GetStaffAt(0)->GetPart()->GetMultiNodeList();
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            count += qobject_cast<CScSlur*>(sub) && !sub->IsDeleted() ? 1 : 0;
        return count;
    }
};

TEST_F(CurvesInAFamilyTest, ASlurMadeInTheMainScoreIsMadeInThePartScoreAndOneUndoTakesBothAway)
{
    std::unique_ptr<CScScore> main = kit::MakeNewScore({"Flute", "Oboe"}, 2);
    // The chords must exist before the part scores are created, so that the flute's part score has
    // its own copies for the slur to join.
    CScStem* a = Chord(main->GetStaffAt(0)->GetBarAt(0), 0, 40);
    CScStem* b = Chord(main->GetStaffAt(0)->GetBarAt(0), 480, 42);
    CScScore* part = main->CreatePartScore(0);
    CScScore* otherPart = main->CreatePartScore(1);
    ASSERT_TRUE(part && otherPart);
    CMString name(QStringLiteral("slur"));
    // The slur has to be made between the start and the end of a process. That bracket is what
    // lets it be replayed in the other scores and undone as one step.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("CNSl"), main.get(), &name, true));
    ASSERT_NE(main->CreateSlurBetweenNotes(a, b), nullptr);
    // These two chords are the data of the action: the replay needs them to find the matching
    // chords in each part score. They must be in the main score, where the action took place.
    CScStem* chords[2] = {a, b};
    CScActionProcess::EndProcess(true, main.get(), chords, true);
    EXPECT_EQ(SlursOf(main.get()), 1);
    EXPECT_EQ(SlursOf(part), 1) << "the flute's part score";
    // The replay must pass over a score that has no counterpart for the chords, without making a
    // slur with a missing end.
    EXPECT_EQ(SlursOf(otherPart), 0) << "the oboe's part score shows neither chord";
    // One undo in the main score must also remove the slur that the replay made in the part score.
    main->Undo();
    EXPECT_EQ(SlursOf(main.get()), 0);
    EXPECT_EQ(SlursOf(part), 0);
}

} // namespace
