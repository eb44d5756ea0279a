// The spacing of real columns: springs and constants from the notes of every staff, the in-bar arrangement,
// the column's spacing entry, and the automatic layout of systems, in both spacing modes.
#include "../notes/NotesFixture.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notes/CScRest.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/spacing/BarArrangement.h"
#include "score/spacing/CScAutoLayout.h"
#include "score/spacing/CScRod.h"
#include "score/spacing/CScSpaceState.h"
#include "score/spacing/CScSpring.h"
#include "score/spacing/CScTimeSlice.h"
#include "score/spacing/ObjectExtents.h"

#include <QMap>

namespace {

constexpr unsigned char kQuarter = 3;
constexpr unsigned char kEighth = 4;
constexpr unsigned char kHalf = 2;

CScSpring* SpringAt(CScGuideBar* column, int i)
{
    return static_cast<CScSpring*>(column->GetSpringArray()->GetAt(i));
}

QMap<int, int> SliceXs(CScGuideBar* column)
{
    QMap<int, int> xs;
    for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        if (sub->IsKindOf(ScKind::kTimeSlice))
            xs.insert(sub->GetStoredTimePosition(), sub->GetBasePosX());
    return xs;
}

class ColumnSpacingTest : public NotesTest
{
protected:
    CScGuideBar* Column(int index) { return score.GetPartList()->GetGuideBarAt(index); }
    CScSystem* System() { return qobject_cast<CScSystem*>(Bar(0)->GetSuperObjectOfKind(ScKind::kSystem)); }
    void SetQuarterTicks(int ticks)
    {
        score.GetHeadPlay()->SetQuarterDeltaTime(static_cast<unsigned>(ticks));
    }
    void SetSpringMode(bool on) { score.GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(on); }
    CScRest* AddRest(CScBar* bar, int time, unsigned char type, unsigned char voice = 1)
    {
        auto* rest = new CScRest(bar);
        rest->SetTimePosition(time);
        rest->SetNoteDuration(type, 0);
        rest->SetVoice(voice);
        bar->AddSubObject(rest);
        return rest;
    }
    // Bar 0 of the two staves: quarters at 0 and q in the upper staff; an eighth at 0 and a dotted quarter at
    // q/2 in the lower one, so that the column's onsets are 0, q/2 and q and every voice ends at 2q.
    void FillTwoStaffColumn(int q)
    {
        AddChord(Bar(0), 0, kQuarter, {37});
        AddChord(Bar(0), q, kQuarter, {37});
        AddChord(Bar(0, lower), 0, kEighth, {23});
        AddChord(Bar(0, lower), q / 2, kQuarter, {23}, 1);
    }
};

// The same music at 480 and at 960 ticks per quarter: six springs with the same times and durations (in
// whole notes), the constants of the shortest note over each spring, and the same slice positions. The half
// of the 4/4 bar that no voice reaches yet keeps its room, spaced like a half rest.
TEST_F(ColumnSpacingTest, TwoStavesGiveSixSpringsWithTheirNotesConstantsAtAnyResolution)
{
    QMap<int, int> firstXs;
    for (int q : {480, 960}) {
        SetQuarterTicks(q);
        for (CScBar* bar : {Bar(0), Bar(0, lower)})
            while (CScObject* sub = bar->GetFirstSubObject())
                bar->RemoveSubObject(sub, true);
        FillTwoStaffColumn(q);
        CScGuideBar* column = Column(0);
        column->SetResetSpaceState(true);
        column->RecalcSpacing();
        ASSERT_EQ(column->GetSpringArray()->GetSize(), 6) << q;
        const double starts[] = {0, 0, 0.125, 0.25, 0.5, 1.0};
        const double durations[] = {0, 0.125, 0.125, 0.25, 0.5, 0};
        // 0..q/2 holds an eighth; q/2..q half a quarter (twice the quarter's constant); q..2q a quarter; the
        // rest of the bar the constant of a half.
        const float constants[] = {20.0f, 4.693f, 6.28f, 3.14f, CScSpring::calcConstant(CMFraction(1, 2)),
                                   20.0f};
        for (int i = 0; i < 6; ++i) {
            CScSpring* spring = SpringAt(column, i);
            EXPECT_DOUBLE_EQ(spring->getStartTime().ToDouble(), starts[i]) << q << " spring " << i;
            EXPECT_DOUBLE_EQ(spring->getDuration().ToDouble(), durations[i]) << q << " spring " << i;
            EXPECT_NEAR(spring->getConstant(), constants[i], 0.001) << q << " spring " << i;
        }
        QMap<int, int> xs;
        const QMap<int, int> placed = SliceXs(column);
        for (auto it = placed.begin(); it != placed.end(); ++it)
            xs.insert(it.key() * 480 / q, it.value());
        ASSERT_EQ(xs.keys(), QList<int>({0, 240, 480})) << q;
        EXPECT_LT(xs[0], xs[240]);
        EXPECT_LT(xs[240], xs[480]);
        if (q == 480)
            firstXs = xs;
        else
            EXPECT_EQ(xs, firstXs) << "slices stand where they stood at 480 ticks per quarter";
    }
}

// A lower staff's bar written in 2/4 inside a 4/4 column: its quarters are stretched to halves of the
// column, so its voice ends with the column and makes no spring of its own; only the onsets 0 and a half.
TEST_F(ColumnSpacingTest, ABarInAnotherTimeThanItsColumnEndsItsVoicesWhereTheColumnEnds)
{
    auto* time = qobject_cast<CScTimeSignMsg*>(Bar(0, lower)->GetTimeSign());
    ASSERT_NE(time, nullptr);
    time->SetTimeUp(2);
    time->SetTimeDn(4);
    AddChord(Bar(0), 0, kHalf, {37});
    AddChord(Bar(0), 960, kHalf, {37});
    AddChord(Bar(0, lower), 0, kQuarter, {23});
    AddChord(Bar(0, lower), 960, kQuarter, {23});
    CScGuideBar* column = Column(0);
    column->SetResetSpaceState(true);
    column->RecalcSpacing();
    ASSERT_EQ(column->GetSpringArray()->GetSize(), 4);
    EXPECT_DOUBLE_EQ(SpringAt(column, 1)->getStartTime().ToDouble(), 0.0);
    EXPECT_DOUBLE_EQ(SpringAt(column, 2)->getStartTime().ToDouble(), 0.5);
    EXPECT_DOUBLE_EQ(SpringAt(column, 2)->getDuration().ToDouble(), 0.5);
    EXPECT_FALSE(SpringAt(column, 2)->isVoiceEnd());
}

TEST_F(ColumnSpacingTest, WholeBarRestAndGraceNotesMakeNoSpringsOfTheirOwn)
{
    AddRest(Bar(1), 0, 1);
    CScStem* grace = AddChord(Bar(1, lower), 0, kEighth, {23});
    grace->SetGrace(true);
    AddChord(Bar(1, lower), 0, 1, {23});
    CScGuideBar* column = Column(1);
    column->RecalcSpacing();
    // Bar start, the onset at 0 and bar end: the whole-bar rest lasts the column.
    ASSERT_EQ(column->GetSpringArray()->GetSize(), 3);
    EXPECT_DOUBLE_EQ(SpringAt(column, 1)->getDuration().ToDouble(), 1.0);
    EXPECT_EQ(GetObjectLeftExtent(Bar(1)->GetFirstSubObject()), 0);
    EXPECT_EQ(GetObjectRightExtent(Bar(1)->GetFirstSubObject()), 0);
}

// Two voices at one time whose heads meet: an up-stem chord a second above a down-stem chord moves the lower
// one right by the upper one's width and its own bare left reach; a third apart nothing moves; a unison of
// equal values shares the head, of different values it does not.
TEST_F(ColumnSpacingTest, CollidingVoicesAreMovedAsideByTheirInterval)
{
    struct Case
    {
        const char* pName;
        int nUpperStep;
        int nLowerStep;
        unsigned char nUpperType;
        unsigned char nLowerType;
        bool bLowerMoves;
        bool bAnyMoves;
    };
    const Case cases[] = {
        {"second", 38, 37, kQuarter, kQuarter, true, true},
        {"third", 39, 37, kQuarter, kQuarter, false, false},
        {"unison of equal values", 37, 37, kQuarter, kQuarter, false, false},
        {"unison of a half and a quarter", 37, 37, kHalf, kQuarter, false, true},
    };
    for (const Case& c : cases) {
        CScBar* bar = Bar(2);
        while (CScObject* sub = bar->GetFirstSubObject())
            bar->RemoveSubObject(sub, true);
        CScStem* upper = AddChord(bar, 0, c.nUpperType, {c.nUpperStep});
        CScStem* lowerChord = AddChord(bar, 0, c.nLowerType, {c.nLowerStep});
        upper->SetVoice(1);
        lowerChord->SetVoice(2);
        upper->SetStemDirection(1, true);
        lowerChord->SetStemDirection(2, true);
        ASSERT_EQ(upper->GetAutoStemType(), 1) << c.pName;
        ASSERT_EQ(lowerChord->GetAutoStemType(), 2) << c.pName;
        ArrangeBarObjects(bar);
        if (c.bLowerMoves) {
            const int expected =
                upper->GetChordRect(false, true, true).right() + GetStemLeftExtent(lowerChord, true);
            EXPECT_GT(expected, 0) << c.pName;
            EXPECT_EQ(lowerChord->GetTimeSliceOffsetX(), expected) << c.pName;
            EXPECT_EQ(upper->GetTimeSliceOffsetX(), 0) << c.pName;
        } else if (!c.bAnyMoves) {
            EXPECT_EQ(lowerChord->GetTimeSliceOffsetX(), 0) << c.pName;
            EXPECT_EQ(upper->GetTimeSliceOffsetX(), 0) << c.pName;
        } else {
            EXPECT_NE(lowerChord->GetTimeSliceOffsetX() + upper->GetTimeSliceOffsetX(), 0) << c.pName;
        }
    }
}

TEST_F(ColumnSpacingTest, GraceNotesStackBeforeTheirChordAndARestEndsTheRun)
{
    CScBar* bar = Bar(3);
    CScStem* early = AddChord(bar, 0, kEighth, {37});
    CScStem* late = AddChord(bar, 0, kEighth, {37});
    CScStem* main = AddChord(bar, 480, kQuarter, {37});
    early->SetGrace(true);
    late->SetGrace(true);
    ArrangeBarObjects(bar);
    EXPECT_EQ(late->GetTimePosition(), 480);
    EXPECT_EQ(early->GetTimePosition(), 480);
    const int s = main->GetStaffSize();
    // Grace chords are drawn at the score's grace size, and so is the gap after each.
    EXPECT_LT(late->GetSizePercent(), 100);
    const int gap = s * late->GetSizePercent() * 3 / 400;
    EXPECT_EQ(late->GetTimeSliceOffsetX(), -(late->GetChordRect(true, true, true).Width() + gap));
    EXPECT_LT(early->GetTimeSliceOffsetX(), late->GetTimeSliceOffsetX());
    // The main chord reaches left over its grace notes.
    EXPECT_GE(GetStemLeftExtent(main, false), -early->GetTimeSliceOffsetX());
}

// A rest between grace notes and the chord ends the grace run: the graces before the rest keep their own
// time.
TEST_F(ColumnSpacingTest, ARestBeforeAChordKeepsTheGraceNotesBeforeItAtTheirTime)
{
    CScBar* bar = Bar(3);
    CScStem* early = AddChord(bar, 0, kEighth, {37});
    early->SetGrace(true);
    AddRest(bar, 240, kEighth);
    CScStem* late = AddChord(bar, 480, kEighth, {37});
    late->SetGrace(true);
    CScStem* main = AddChord(bar, 480, kQuarter, {37});
    ArrangeBarObjects(bar);
    EXPECT_EQ(late->GetTimePosition(), main->GetTimePosition());
    EXPECT_LT(late->GetTimeSliceOffsetX(), 0);
    EXPECT_EQ(early->GetTimePosition(), 0) << "the rest stops the walk";
    EXPECT_EQ(early->GetTimeSliceOffsetX(), 0);
}

// An arpeggio drawn in the upper staff's bar over chords of the lower staff only goes into the lower staff's
// bar, where it stands where it was drawn.
TEST_F(ColumnSpacingTest, AnArpeggioOverTheLowerStaffOnlyMovesIntoItsBarWhereItStands)
{
    CScBar* own = Bar(1);
    CScBar* target = Bar(1, lower);
    CScStem* chord = AddChord(target, 480, kQuarter, {21, 23, 25});
    auto* arpeggio = new CScArpeggioMsg(own);
    arpeggio->SetTimePosition(0);
    const int top = std::min(chord->GetFirstNoteHead()->GetAbsolutePos().y(),
                             chord->GetLastNoteHead()->GetAbsolutePos().y());
    arpeggio->SetOffsetPoint(0, top - own->GetAbsolutePos().y() - 2);
    arpeggio->SetHeight(static_cast<short>(6 * LineSpace()));
    arpeggio->SetWidth(6);
    own->AddSubObject(arpeggio);
    ASSERT_TRUE(arpeggio->IsVertical());
    const int y = arpeggio->GetAbsolutePos().y();
    PlaceArpeggio(arpeggio);
    EXPECT_EQ(arpeggio->GetSuperObject(), target);
    EXPECT_EQ(own->GetSubObjectCount(), 0) << "taken out of the bar it was drawn in";
    EXPECT_EQ(arpeggio->GetTimePosition(), 480);
    EXPECT_LT(arpeggio->GetTimeSliceOffsetX(), 0);
    EXPECT_EQ(arpeggio->GetAbsolutePos().y(), y);
}

TEST_F(ColumnSpacingTest, AnArpeggioStandsBeforeTheChordsItSpansAndWidensTheirReach)
{
    CScBar* bar = Bar(1);
    CScStem* chord = AddChord(bar, 480, kQuarter, {35, 37, 39});
    auto* arpeggio = new CScArpeggioMsg(bar);
    arpeggio->SetTimePosition(0);
    const int top = chord->GetFirstNoteHead()->GetAbsolutePos().y();
    arpeggio->SetOffsetPoint(0, std::min(top, chord->GetLastNoteHead()->GetAbsolutePos().y()) -
                                    bar->GetAbsolutePos().y() - 2);
    arpeggio->SetHeight(static_cast<short>(6 * LineSpace()));
    arpeggio->SetWidth(6);
    bar->AddSubObject(arpeggio);
    ASSERT_TRUE(arpeggio->IsVertical());
    const int bare = GetStemLeftExtent(chord, false);
    PlaceArpeggio(arpeggio);
    EXPECT_EQ(arpeggio->GetTimePosition(), 480);
    EXPECT_LT(arpeggio->GetTimeSliceOffsetX(), 0);
    EXPECT_GT(GetStemLeftExtent(chord, false), bare);
    // The cache finds it across the column too; cleared, the chord finds it in its own bar again.
    BuildArpeggioCache(Column(1));
    EXPECT_EQ(FindArpeggioOfStem(chord), arpeggio);
    ClearArpeggioCache();
    EXPECT_EQ(GetArpeggioCacheBarIndex(), -1);

    auto* slanted = new CScArpeggioMsg(bar);
    slanted->SetHeight(50);
    slanted->SetWidth(6);
    EXPECT_FALSE(slanted->IsVertical());
    delete slanted;
}

// The simple placement: base = 4 x trunc(head width x 2.5 x factor), at least 400; a bar longer than a whole
// note widens in proportion; onsets stand in proportion to their times.
TEST_F(ColumnSpacingTest, SimplePlacementSpreadsOnsetsOverTheBarsWidth)
{
    struct Case
    {
        const char* pName;
        int nDuration;
        int nFactorPercent;
        int nWidth;
    };
    const Case cases[] = {
        {"3/4 at factor 2", 1440, 200, 1200},
        {"6/4 at factor 2", 2880, 200, 1800},
        {"3/4 at a small factor", 1440, 50, 400},
    };
    SetSpringMode(false);
    CScScoreDefNoteSpace* noteSpace = score.GetNoteSpaceInfo();
    noteSpace->SetFactorSet(CScScoreDefNoteSpace::kUserFactorSet);
    for (const Case& c : cases) {
        noteSpace->SetUserFactor(0, 3, static_cast<short>(c.nFactorPercent));
        CScGuideBar* column = Column(1);
        column->SetNoteHeadWidth(60);
        column->SetBarDuration(c.nDuration);
        CScBar* bar = Bar(1);
        while (CScObject* sub = bar->GetFirstSubObject())
            bar->RemoveSubObject(sub, true);
        for (int t = 0; t < c.nDuration; t += 480)
            AddChord(bar, t, kQuarter, {37});
        ASSERT_TRUE(column->CalcSpacing()) << c.pName;
        EXPECT_EQ(column->GetIdealNoteViewWidth(), c.nWidth) << c.pName;
        const QMap<int, int> xs = SliceXs(column);
        ASSERT_EQ(xs.size(), c.nDuration / 480) << c.pName;
        for (auto it = xs.begin(); it != xs.end(); ++it)
            EXPECT_EQ(it.value(), it.key() * c.nWidth / c.nDuration) << c.pName << " time " << it.key();
    }
    // A column without notes keeps no slices.
    CScBar* bar = Bar(1);
    while (CScObject* sub = bar->GetFirstSubObject())
        bar->RemoveSubObject(sub, true);
    Column(1)->CalcSpacing();
    EXPECT_TRUE(SliceXs(Column(1)).isEmpty());
}

TEST_F(ColumnSpacingTest, UserOffsetsMoveSlicesRightButNeverPastTheNext)
{
    CScGuideBar* column = Column(3);
    column->SetIdealNoteViewWidth(1000);
    const int slices[][3] = {{0, 300, 50}, {480, 340, 0}};
    for (const auto& slice : slices) {
        auto* made = new CScTimeSlice(column);
        made->SetTimePosition(slice[0]);
        made->SetBasePosX(slice[1]);
        made->SetTimeSliceOffsetX(static_cast<short>(slice[2]));
        column->AddSubObject(made);
    }
    column->ApplyTimeSliceOffsets();
    // 300 + 1000 x 50 / 1000 = 350 runs past 340 and is pulled back before it.
    EXPECT_EQ(column->FindTimeSlice(0)->GetBasePosX(), 339);
    EXPECT_EQ(column->FindTimeSlice(480)->GetBasePosX(), 340);
}

TEST_F(ColumnSpacingTest, ColumnMeasuresTakeTheSpringsInSeries)
{
    EXPECT_FLOAT_EQ(CScSpaceState::GetColumnConstant(Column(2)), 1.0f) << "a column without springs";
    AddChord(Bar(2), 0, 1, {37});
    Column(2)->RebuildSpringArray();
    ASSERT_EQ(Column(2)->GetSpringArray()->GetSize(), 3);
    const float constants[] = {2, 2, 4};
    for (int i = 0; i < 3; ++i)
        SpringAt(Column(2), i)->setConstant(constants[i]);
    EXPECT_NEAR(CScSpaceState::GetColumnConstant(Column(2)), 0.8f, 1e-6);
    EXPECT_EQ(CScSpaceState::GetColumnWidthAtForce(nullptr, 400), 848);
    // Wider under a larger force, never narrower than at rest.
    EXPECT_GE(CScSpaceState::GetColumnWidthAtForce(Column(2), 800),
              CScSpaceState::GetColumnWidthAtForce(Column(2), 100));
}

TEST_F(ColumnSpacingTest, SlicesWaitWhileTheColumnsSpringsAreToBeRebuilt)
{
    AddChord(Bar(1), 0, kQuarter, {37});
    AddChord(Bar(1), 480, kQuarter, {37});
    CScGuideBar* column = Column(1);
    column->RecalcSpacing();
    const QMap<int, int> placed = SliceXs(column);
    const int ideal = column->GetIdealNoteViewWidth();
    column->SetResetSpaceState(true);
    column->SetViewWidth(column->GetViewWidth() * 2);
    CScSpaceState::PlaceTimeSlices(column);
    EXPECT_EQ(SliceXs(column), placed);
    EXPECT_EQ(column->GetIdealNoteViewWidth(), ideal);
}

// A clef inside a bar takes the time halfway between its neighbouring notes; after the last note, within an
// eighth of the bar's end, it goes to the end with its right edge there; earlier it stays between.
TEST_F(ColumnSpacingTest, AClefInsideABarIsTimedBetweenItsNeighboursOrAtTheEnd)
{
    CScBar* bar = Bar(3);
    for (int t = 0; t < 1920; t += 480)
        AddChord(bar, t, kQuarter, {37});
    Column(3)->SetViewWidth(4000);
    const struct
    {
        int nTime;
        int nPlaced;
        bool bAtEnd;
    } cases[] = {{700, 720, false}, {1500, 1680, false}, {1800, 1920, true}};
    for (const auto& c : cases) {
        auto* clef = new CScClefMsg(bar);
        clef->SetClefType(2);
        clef->SetTimePosition(c.nTime);
        bar->AddSubObject(clef);
        PlaceBarClef(clef);
        EXPECT_EQ(clef->GetTimePosition(), c.nPlaced) << c.nTime;
        EXPECT_EQ(clef->GetTimeSliceOffsetX(), c.bAtEnd ? -clef->GetBoundRect().Width() : 0) << c.nTime;
        bar->RemoveSubObject(clef, true);
    }
}

// Rods of one bar: the voice's chain (lead-in, one rod per neighbouring pair, the tail to where the last note
// ends) and a collision rod where a rest of another voice meets a chord at the next onset.
TEST_F(ColumnSpacingTest, VoiceChainsAndCollisionsBecomeRods)
{
    CScBar* bar = Bar(2);
    CScStem* first = AddChord(bar, 0, kQuarter, {37});
    CScStem* second = AddChord(bar, 480, kHalf, {37});
    CScRest* rest = AddRest(bar, 480, kQuarter, 2);
    CScGuideBar* column = Column(2);
    // A state of its own over the column's (emptied) spring array, so that its rods can be counted.
    column->RebuildSpringArray();
    column->ClearSpringArray();
    CScSpaceState state;
    state.Init(column, score.GetWholeNoteTicks());
    state.BuildSprings();
    state.AddVoiceRods(bar, 1);
    // Lead-in (bar start to 0), 0 to 480 and the tail from 480 to where the half note ends.
    EXPECT_EQ(state.GetShortRods()->GetCount() + state.GetLongRods()->GetCount(), 3);
    CScRod pair(&state, first, second, 0);
    EXPECT_FLOAT_EQ(pair.getLength(),
                    ToSpringUnits(GetObjectRightExtent(first)) + ToSpringUnits(GetObjectLeftExtent(second)));
    EXPECT_GE(pair.getLength(), 2 * ToSpringUnits(0));

    const int before = state.GetShortRods()->GetCount() + state.GetLongRods()->GetCount();
    state.AddCollisionRods(bar);
    const int overlap = GetObjectsOverlap(first, rest, true);
    ASSERT_GE(overlap, 1) << "the rest must reach into the chord's height";
    const int added = state.GetShortRods()->GetCount() + state.GetLongRods()->GetCount() - before;
    EXPECT_EQ(added, 1);
    rest->SetVoice(1);
    state.AddCollisionRods(bar);
    EXPECT_EQ(state.GetShortRods()->GetCount() + state.GetLongRods()->GetCount() - before, added)
        << "objects of one voice never collide";
}

// ---- system layout ---------------------------------------------------------------------------------------

class SystemLayoutTest : public ColumnSpacingTest, public ::testing::WithParamInterface<bool>
{
protected:
    // One staff pair, 16 bars of four quarters in the upper staff, all in one system of the page's width.
    void SetUp() override
    {
        ColumnSpacingTest::SetUp();
        kit::AppendColumns(&score, 12);
        for (CScStaff* staff : {upper, lower})
            for (int i = 4; i < 16; ++i)
                staff->GetBarAt(i)->SetClefType(staff == upper ? 1 : 2);
        for (int i = 0; i < 16; ++i)
            for (int t = 0; t < 4; ++t)
                AddChord(Bar(i), t * 480, kQuarter, {35 + t});
        SetSpringMode(GetParam());
        system = System();
        system->SetBarCount(16, true, true);
        for (int i = 0; i < 16; ++i)
            Column(i)->RecalcSpacing();
    }
    int VisibleWidthSum()
    {
        int sum = 0;
        for (int i = 0; i < system->GetBarCount(); ++i)
            sum += Column(system->GetFirstBarNo() + i)->GetViewWidth();
        return sum;
    }
    CScSystem* system = nullptr;
};

TEST_P(SystemLayoutTest, JustifiedColumnsFillTheSystemAndTheBarsFollowEachOther)
{
    for (int count : {1, 3, 7}) {
        system->SetBarCount(count, true, true);
        CScAutoLayout::JustifySystem(system, true);
        EXPECT_EQ(VisibleWidthSum(), system->GetWidth()) << count;
        if (!GetParam()) {
            // Plain mode: equal shares of what the heads and tails leave; the last takes the rounding rest.
            const int share0 =
                Column(0)->GetViewWidth() - system->GetBarHeadWidth(0) - system->GetBarTailWidth(0);
            for (int i = 1; i + 1 < count; ++i)
                EXPECT_EQ(Column(i)->GetViewWidth() - system->GetBarHeadWidth(i) - system->GetBarTailWidth(i),
                          share0);
        }
        int x = 0;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(upper->GetBarAt(i)->GetBasePosX(), x) << count << " bar " << i;
            EXPECT_EQ(lower->GetBarAt(i)->GetBasePosX(), x) << count << " bar " << i;
            x += Column(i)->GetViewWidth();
        }
    }
}

TEST_P(SystemLayoutTest, ASystemTooNarrowForOneBarStillTakesOne)
{
    system->SetWidth(60);
    CScAutoLayout::LayoutSystem(system, true, true, 0);
    EXPECT_EQ(system->GetBarCount(), 1);
}

TEST_P(SystemLayoutTest, ABreakMarkOnTheThirdColumnLimitsTheSystemToThreeBars)
{
    Column(2)->SetLayoutMarkKind(1);
    CScAutoLayout::LayoutSystem(system, true, true, 0);
    EXPECT_EQ(system->GetBarCount(), 3);
    EXPECT_EQ(VisibleWidthSum(), system->GetWidth());
}

TEST_P(SystemLayoutTest, AMultiBarRestAtTheLastCountedBarStaysWholeAcrossABreak)
{
    Column(2)->SetLayoutMarkKind(1);
    Column(2)->MakeLongRest(8, false);
    CScAutoLayout::LayoutSystem(system, true, true, 0);
    EXPECT_EQ(system->GetBarCount(), 10);
    EXPECT_EQ(VisibleWidthSum(), system->GetWidth());
    // The hidden bars of the rest stand where the bar after them starts.
    EXPECT_EQ(upper->GetBarAt(3)->GetBasePosX(),
              upper->GetBarAt(2)->GetBasePosX() + Column(2)->GetViewWidth());
}

// Kept counts: while a command asks for it, a system's view bar count says how many shown bars it holds; the
// hidden bars of a multi-bar rest come along without counting.
TEST_P(SystemLayoutTest, AViewBarCountDecidesAKeptCountOnlyWhileTheScoreAsks)
{
    Column(1)->MakeLongRest(3, false);
    system->SetBarCount(9, true, true);
    system->SetViewBarCount(4);
    CScAutoLayout::LayoutSystem(system, false, true, 0);
    EXPECT_EQ(system->GetBarCount(), 9) << "without the flag the present count stands";

    score.SetCounsiderViewBarCountFlag(true);
    CScAutoLayout::LayoutSystem(system, false, true, 0);
    EXPECT_EQ(system->GetBarCount(), 6) << "bars 0, the rest 1..3, 4 and 5";
    EXPECT_EQ(VisibleWidthSum(), system->GetWidth());
    system->SetViewBarCount(0);
    system->SetBarCount(2, true, true);
    CScAutoLayout::LayoutSystem(system, false, true, 0);
    EXPECT_EQ(system->GetBarCount(), 4) << "no view bar count: the kept count, the whole rest in it";
    score.InitCounsiderViewBarCountFlag();
}

INSTANTIATE_TEST_SUITE_P(BothModes, SystemLayoutTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Springs" : "Plain";
                         });

class SpringLayoutTest : public SystemLayoutTest
{
};

// With the layout force L a system closes at the first candidate whose force P (the force that would stretch
// the trial system's springs, in series, to the width left after heads and tails) lies between L/2 and 2.3 L.
TEST_P(SpringLayoutTest, TheSystemClosesAtTheFirstCandidateInsideTheForceBand)
{
    SetSpringMode(true);
    for (int force : {400, 300}) {
        CScAutoLayout::SetLayoutForce(force);
        const float L = static_cast<float>(CScAutoLayout::GetLayoutForce());
        int expected = 0;
        float K = 0;
        long long fixedWidths = 0;
        for (int c = 0; c < 16; ++c) {
            const float k = CScSpaceState::GetColumnConstant(Column(c));
            K = c == 0 ? k : 1.0f / (1.0f / K + 1.0f / k);
            fixedWidths += CScAutoLayout::MeasureBarHead(system, c, c == 0);
            long long tails = 0;
            for (int x = 0; x < c; ++x)
                tails += CScAutoLayout::MeasureBarTail(system, x, false);
            const long long A =
                system->GetWidth() - fixedWidths - tails - CScAutoLayout::MeasureBarTail(system, c, true);
            const float P = ToSpringUnits(static_cast<int>(A)) * K;
            expected = c + 1;
            if (P > 0.5f * L && P < 2.3f * L && P != L)
                break;
            if (P < 0.5f * L) {
                expected = c;
                break;
            }
        }
        expected = std::max(expected, 1);
        ASSERT_GT(expected, 1) << "the case must close inside the band, not at the first bar";
        ASSERT_LT(expected, 16) << "the case must close before the score's end";
        CScAutoLayout::LayoutSystem(system, true, true, 0);
        EXPECT_EQ(system->GetBarCount(), expected) << "force " << force;
        EXPECT_EQ(VisibleWidthSum(), system->GetWidth());
    }
    CScAutoLayout::ResetLayoutForce();
}
INSTANTIATE_TEST_SUITE_P(Springs, SpringLayoutTest, ::testing::Values(true));

// The trial measurements of a bar's head and tail are measurements: the caller's transaction receives no
// record and no system changes.
TEST_P(SystemLayoutTest, MeasuringHeadsAndTailsRecordsNothingAndMovesNoSystem)
{
    system->SetBarCount(4, false, true);
    CScSystem* next = AppendSystem(system->GetPage(), 4);
    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Layout"), true);
    CScAction* before = manager->GetLastAction();
    for (int bar = 0; bar < 8; ++bar) {
        for (bool edge : {true, false}) {
            CScAutoLayout::MeasureBarHead(next, bar, edge);
            CScAutoLayout::MeasureBarTail(next, bar, edge);
        }
    }
    EXPECT_EQ(manager->GetLastAction(), before);
    manager->EndAction();
    EXPECT_EQ(system->GetFirstBarNo(), 0);
    EXPECT_EQ(system->GetBarCount(), 4);
    EXPECT_EQ(next->GetFirstBarNo(), 4);
    EXPECT_EQ(next->GetBarCount(), 4);
    // A clef and key at the system's start take room; inside a system only a change does.
    EXPECT_GT(CScAutoLayout::MeasureBarHead(system, 5, true),
              CScAutoLayout::MeasureBarHead(system, 5, false));
}

// Entering a note lays out its bar, re-spaces only that column and justifies the system again.
TEST_P(SpringLayoutTest, EnteringANoteRespacesOnlyItsColumn)
{
    SetSpringMode(true);
    system->SetBarCount(4, true, true);
    CScAutoLayout::JustifySystem(system, true);
    CScSpring* untouched = SpringAt(Column(0), 1);
    const int springsBefore = Column(1)->GetSpringArray()->GetSize();
    AddChord(Bar(1, lower), 240, kEighth, {23});
    Bar(1, lower)->UpdateLayoutAndSpacing(0);
    EXPECT_FALSE(Column(1)->GetResetSpaceState());
    EXPECT_EQ(Column(1)->GetSpringArray()->GetSize(), springsBefore + 1);
    EXPECT_EQ(SpringAt(Column(0), 1), untouched) << "other columns keep their springs";
    EXPECT_TRUE(SliceXs(Column(1)).contains(240));
    EXPECT_EQ(VisibleWidthSum(), system->GetWidth());
}

// A user's slice drag (its offset) survives the system's justification but not a re-spacing of its column.
TEST_P(SpringLayoutTest, ASliceDragSurvivesJustificationButNotRespacing)
{
    SetSpringMode(true);
    system->SetBarCount(4, true, true);
    CScAutoLayout::JustifySystem(system, true);
    CScGuideBar* column = Column(1);
    const int placed = SliceXs(column)[480];
    column->FindTimeSlice(480)->SetTimeSliceOffsetX(50);
    CScAutoLayout::JustifySystem(system, true);
    const int dragged = placed + column->GetIdealNoteViewWidth() * 50 / 1000;
    ASSERT_LT(dragged, SliceXs(column)[960]);
    EXPECT_EQ(SliceXs(column)[480], dragged);
    column->SetResetSpaceState(true);
    column->RecalcSpacing();
    EXPECT_EQ(column->FindTimeSlice(480)->GetTimeSliceOffsetX(), 0);
    EXPECT_EQ(SliceXs(column)[480], placed);
}

} // namespace
