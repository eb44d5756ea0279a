#include "../notes/NotesFixture.h"
#include "kit/HeadlessHost.h"

#include "kit/Bytes.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScLayoutMarkMsg.h"
#include "score/spacing/CScTimeSlice.h"
#include "score/structure/CScAutoBeamData.h"

namespace {

using CScGuideBarColumnTest = NotesTest;

CScGuideBar* Column(CScScore* score, int index)
{
    return score->GetPartList()->GetGuideStaff()->GetGuideBarAt(index);
}

QByteArray Properties(CScObject* object)
{
    return kit::Written([&](QIODevice* device) { return object->WriteProperties(device, nullptr); });
}

TEST_F(CScGuideBarColumnTest, OwnTagsInTheirOrderAndBack)
{
    CScGuideBar* column = Column(&score, 0);
    column->SetViewWidth(100);
    column->SetBarTime(CMFraction(3, 4), false);
    column->SetSpaceRatio(500);
    column->SetRepeatBarLine(3);
    column->SetResetSpaceState(false);
    EXPECT_EQ(column->GetSpaceRatio(), 400);
    EXPECT_EQ(kit::Hex(Properties(column)),
              "35 03 36 03 00 00 00 04 00 00 00 3A 64 00 00 00 3C 90 01 00 00 3B 90 01");

    CScGuideBar back(nullptr);
    kit::ReadDevice in(kit::Written([&](QIODevice* device) { return column->WriteBody(device, nullptr); }));
    ASSERT_TRUE(back.ReadBody(in.get(), nullptr));
    EXPECT_EQ(back.GetBarTime(), CMFraction(3, 4));
    EXPECT_EQ(back.GetSpaceRatio(), 400);
    EXPECT_EQ(back.GetRepeatBarLine(), 3);
    EXPECT_TRUE(back.GetResetSpaceState());
}

TEST_F(CScGuideBarColumnTest, BarTimesComeBackAsTheyWere)
{
    struct Case
    {
        int numerator;
        int denominator;
        bool written;
    };
    // Only exactly 4/4 is left out; 2/2 and 8/8 are bar times of their own.
    const Case cases[] = {{4, 4, false}, {2, 2, true}, {8, 8, true}, {3, 4, true}, {6, 8, true}};
    for (const Case& c : cases) {
        CScGuideBar column(nullptr);
        column.SetBarTime(CMFraction(c.numerator, c.denominator), false);
        const QByteArray bytes = Properties(&column);
        EXPECT_EQ(bytes.startsWith('\x36'), c.written) << c.numerator << "/" << c.denominator;
        CScGuideBar back(nullptr);
        kit::ReadDevice in(
            kit::Written([&](QIODevice* device) { return column.WriteBody(device, nullptr); }));
        ASSERT_TRUE(back.ReadBody(in.get(), nullptr));
        EXPECT_EQ(back.GetBarTime().GetNumerator(), c.numerator);
        EXPECT_EQ(back.GetBarTime().GetDenominator(), c.denominator);
    }
}

TEST_F(CScGuideBarColumnTest, SlicesMapTimeAndXAndSnapWithinOneAndAHalfHeads)
{
    CScGuideBar* column = Column(&score, 0);
    column->SetPosNoteStart(0);
    column->SetWidthPreview(0);
    column->SetViewWidth(400);
    column->SetIdealNoteViewWidth(400);
    column->SetNoteHeadWidth(40);
    for (const QPoint& timeAndX : {QPoint(0, 0), QPoint(960, 200)}) {
        auto* slice = new CScTimeSlice(column);
        slice->SetTimePosition(timeAndX.x());
        slice->SetBasePosX(timeAndX.y());
        column->AddSubObject(slice);
    }
    ASSERT_EQ(column->GetBarDuration(), 1920);
    EXPECT_EQ(column->GetPosXAtTime(480, 0), 100);
    EXPECT_EQ(column->GetPosXAtTime(1920, 0), 400);
    int remainder = -1;
    EXPECT_EQ(column->FindTimeAtPosX(300, 0, &remainder), 1440);
    EXPECT_EQ(remainder, 0);
    EXPECT_EQ(column->FindTimeAtPosX(259, 1, &remainder), 960);
    EXPECT_EQ(remainder, 59);
    EXPECT_EQ(column->FindTimeAtPosX(260, 1, &remainder), 1248); // 60 is not within reach
    EXPECT_EQ(column->GetTimeFromPosX(-10, 0, &remainder), 0);
    EXPECT_EQ(remainder, -10);

    // Time to x in mode 2 makes the slice once.
    const int count = column->GetSubObjectCount();
    EXPECT_EQ(column->GetPosXAtTime(1440, 2), 300);
    EXPECT_EQ(column->GetSubObjectCount(), count + 1);
    EXPECT_EQ(column->GetPosXAtTime(1440, 2), 300);
    EXPECT_EQ(column->GetSubObjectCount(), count + 1);
}

// An overfull bar's times after its last slice, before and past the nominal end: x never runs back, and what x
// to time makes of each x leads to that x again, so an object placed there keeps its place.
TEST_F(CScGuideBarColumnTest, AnOverfullBarNeverMapsALaterTimeFurtherLeft)
{
    CScGuideBar* column = Column(&score, 0);
    column->SetPosNoteStart(0);
    column->SetWidthPreview(0);
    column->SetViewWidth(400);
    column->SetIdealNoteViewWidth(400);
    for (const QPoint& timeAndX : {QPoint(0, 0), QPoint(960, 200)}) {
        auto* slice = new CScTimeSlice(column);
        slice->SetTimePosition(timeAndX.x());
        slice->SetBasePosX(timeAndX.y());
        column->AddSubObject(slice);
    }
    // Five quarters in a 4/4 bar: the note area ends at 2400, not at the nominal 1920.
    for (int time = 0; time <= 1920; time += 480)
        AddChord(Bar(0, upper), time, 3, {37});
    ASSERT_EQ(column->GetBarDuration(), 1920);
    ASSERT_EQ(column->GetMaxVisibleBarDuration(), 2400);
    const struct
    {
        int time;
        int x;
        int timeOfX; // x to time of that x
    } cases[] = {{480, 100, 480},  {1440, 300, 1440}, {1900, 395, 1896}, {1910, 397, 1905},
                 {1920, 400, 2400}, {2160, 400, 2400}, {2400, 400, 2400}, {2520, 416, 2400}};
    int previous = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const int x = column->GetPosXAtTime(c.time, 0);
        EXPECT_EQ(x, c.x);
        EXPECT_GE(x, previous);
        previous = x;
        int remainder = -1;
        const int time = column->FindTimeAtPosX(x, 0, &remainder);
        EXPECT_EQ(time, c.timeOfX);
        EXPECT_EQ(column->GetPosXAtTime(time, 0) + remainder, x);
    }
}

TEST_F(CScGuideBarColumnTest, ShownScaleFollowsThePakWidth)
{
    CScGuideBar column(nullptr);
    column.SetPosNoteStart(100);
    column.SetViewWidth(1100);
    column.SetIdealNoteViewWidth(500);
    auto* slice = new CScTimeSlice(&column);
    slice->SetBasePosX(250);
    slice->SetTimePosition(480);
    column.AddSubObject(slice);
    EXPECT_EQ(column.GetTimeSlicePosX(slice), 600);
}

TEST_F(CScGuideBarColumnTest, LongRestDurationsAreNotWrapped)
{
    CScGuideBar* column = Column(&score, 0);
    column->MakeLongRest(4, false);
    column->GetLongRest()->SetMergedBarCount(20);
    ApplicationMode::Set(ApplicationMode::kScan);
    EXPECT_EQ(column->GetMaxDuration(), 38400);
    ApplicationMode::Set(ApplicationMode::kNotation);
    EXPECT_EQ(column->GetMaxDuration(), 1920);
    // Only the three following columns are covered; a covered column reports no rest of its own.
    EXPECT_FALSE(Column(&score, 1)->IsVisible());
    EXPECT_FALSE(Column(&score, 3)->IsVisible());
    EXPECT_EQ(Column(&score, 1)->GetLongRestBarCount(), 0);
    EXPECT_TRUE(Column(&score, 1)->IsLongRestBar());
}

TEST_F(CScGuideBarColumnTest, PassMaskRunsAndChildOrder)
{
    const int masks[] = {5, 5, 5, 0};
    for (int i = 0; i < 4; ++i)
        Column(&score, i)->SetPlayPassMask(masks[i]);
    const int expected[] = {1, 3, 2, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Column(&score, i)->GetPassMaskRunPos(), expected[i]) << i;
    Column(&score, 3)->SetPlayPassMask(3);
    EXPECT_EQ(Column(&score, 3)->GetPassMaskRunPos(), 4);

    CScGuideBar column(nullptr);
    QVector<CScObject*> children;
    for (int time : {0, 480, 960, 480}) {
        auto* slice = new CScTimeSlice(&column);
        slice->SetTimePosition(time);
        column.AddSubObject(slice);
        children.append(slice);
    }
    EXPECT_EQ(column.GetSubObjectAt(2), children[3]); // after the earlier 480, before 960
    EXPECT_EQ(column.GetSubObjectAt(3), children[2]);
}

TEST_F(CScGuideBarColumnTest, UpbeatAndFreeTimeExcludeEachOther)
{
    CScGuideBar* column = Column(&score, 1);
    column->SetFreeTimeBar(true);
    column->SetUpbeatBar(true);
    EXPECT_TRUE(column->IsUpbeatBar());
    EXPECT_FALSE(column->IsFreeTimeBar());
    column->SetUpbeatBar(false);
    EXPECT_TRUE(column->IsRegularBar());
}

TEST_F(CScGuideBarColumnTest, UndoingTheSpacingStateAsksForNewSprings)
{
    CScGuideBar* column = Column(&score, 0);
    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Space"), true);
    column->SetResetSpaceState(false);
    manager->EndAction();
    EXPECT_FALSE(column->GetResetSpaceState());
    manager->Undo();
    EXPECT_TRUE(column->GetResetSpaceState());
    column->SetResetSpaceState(false);
    manager->Redo();
    EXPECT_TRUE(column->GetResetSpaceState());
}

// A slice dragged by hand, by the three rules the drag's modifiers choose: stretch towards the end (kind 0),
// between the neighbours (kind 1), and scale both sides (kind 2). Slices at x 0, 100, 200 and 300 of 400; the
// one at 200 is moved.
TEST_F(CScGuideBarColumnTest, ADraggedSliceMovesByTheRuleOfItsKind)
{
    const struct
    {
        unsigned char kind;
        int dx;
        QVector<int> xs;
    } cases[] = {
        // Only the slice, up to a neighbour's x but not past it.
        {1, 60, {0, 100, 260, 300}},
        {1, 150, {0, 100, 300, 300}},
        {1, -150, {0, 100, 100, 300}},
        // The slice and the later ones, each by its share of the room to the end; half a unit less.
        {0, 40, {0, 100, 239, 319}},
        // Kept two units clear of the left neighbour, and two per later slice and two more of the end.
        {0, -150, {0, 100, 103, 252}},
        {0, 300, {0, 100, 395, 397}},
        // Earlier slices scaled towards the start, later ones towards the end.
        {2, 100, {0, 150, 300, 350}},
        {2, 300, {0, 200, 400, 400}},
        {2, -300, {0, 0, 0, 200}},
    };
    CScGuideBar* column = Column(&score, 0);
    column->SetPosNoteStart(0);
    column->SetWidthPreview(0);
    column->SetViewWidth(400);
    column->SetIdealNoteViewWidth(400);
    QVector<CScTimeSlice*> slices;
    for (int i = 0; i < 4; ++i) {
        auto* slice = new CScTimeSlice(column);
        slice->SetTimePosition(480 * i);
        column->AddSubObject(slice);
        slices.append(slice);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " dx " << c.dx);
        for (int i = 0; i < 4; ++i)
            slices[i]->SetBasePosX(100 * i);
        column->MoveTimeSlice(960, c.dx, c.kind);
        QVector<int> xs;
        for (CScTimeSlice* slice : slices)
            xs.append(slice->GetBasePosX());
        EXPECT_EQ(xs, c.xs);
    }
}

TEST_F(CScGuideBarColumnTest, SlicesFollowTheNotesAndDragsStoreOffsets)
{
    CScGuideBar* column = Column(&score, 0);
    column->SetPosNoteStart(0);
    column->SetWidthPreview(0);
    column->SetViewWidth(400);
    column->SetIdealNoteViewWidth(400);
    auto* slice = new CScTimeSlice(column);
    slice->SetTimePosition(480);
    slice->SetBasePosX(100);
    column->AddSubObject(slice);
    CScStem* upperNote = AddChord(Bar(0, upper), 480, 3, {37});
    CScStem* lowerNote = AddChord(Bar(0, lower), 480, 3, {25});
    upperNote->SetTimeSliceOffsetX(30);
    lowerNote->SetTimeSliceOffsetX(-10);
    ASSERT_TRUE(column->UpdateTimeSlicesFromBar(Bar(0, lower)));
    EXPECT_EQ(slice->GetBasePosX(), 90);
    EXPECT_EQ(upperNote->GetTimeSliceOffsetX(), 40);
    EXPECT_EQ(lowerNote->GetTimeSliceOffsetX(), 0);
    EXPECT_FALSE(column->UpdateTimeSlicesFromBar(Bar(1, upper)));

    // A drag from 200 to 260 at an unchanged ideal width adds 150 per mille.
    slice->SetBasePosX(200);
    column->SaveTimeSlicePositions(true);
    column->MoveTimeSlice(480, 60, 1);
    EXPECT_EQ(slice->GetBasePosX(), 260);
    column->StoreTimeSliceOffsets();
    EXPECT_EQ(slice->GetTimeSliceOffsetX(), 150);
}

// Shifting a column's contents: the notes of every staff keep their times and move through their offsets,
// any other object keeps its place relative to them.
TEST_F(CScGuideBarColumnTest, ShiftedBarObjectsStandTheDistanceFurtherRight)
{
    CScGuideBar* column = Column(&score, 0);
    column->SetPosNoteStart(0);
    column->SetWidthPreview(0);
    column->SetViewWidth(400);
    column->SetIdealNoteViewWidth(400);
    for (const QPoint& timeAndX : {QPoint(0, 0), QPoint(960, 200)}) {
        auto* slice = new CScTimeSlice(column);
        slice->SetTimePosition(timeAndX.x());
        slice->SetBasePosX(timeAndX.y());
        column->AddSubObject(slice);
    }
    CScStem* upperNote = AddChord(Bar(0, upper), 960, 3, {37});
    CScStem* lowerNote = AddChord(Bar(0, lower), 0, 3, {25});
    lowerNote->SetTimeSliceOffsetX(-5);
    auto* clef = new CScClefMsg(Bar(0, lower));
    Bar(0, lower)->AddSubObject(clef);
    clef->SetPosX(150);
    ASSERT_EQ(clef->GetPosX(), 150);
    column->ShiftBarObjects(12);
    EXPECT_EQ(upperNote->GetTimePosition(), 960);
    EXPECT_EQ(upperNote->GetPosX(), 212);
    EXPECT_EQ(lowerNote->GetTimePosition(), 0);
    EXPECT_EQ(lowerNote->GetPosX(), 7);
    EXPECT_EQ(clef->GetPosX(), 162);
}

} // namespace

namespace {

class NoteUnitPreference : public HeadlessScPreferenceStates
{
public:
    explicit NoteUnitPreference(int unit) : m_nUnit(unit) {}
    bool GetState_HidenObjectVisible() const override { return false; }
    int GetState_PlaySet_NoteUnit() const override { return m_nUnit; }

private:
    int m_nUnit;
};

using CScGuideBarSymbolTest = NotesTest;

TEST_F(CScGuideBarSymbolTest, TempoMarksShowTheirValueInThePreferredUnit)
{
    struct Case
    {
        int preference;
        const char* text;
        short type;
    };
    // Dotted quarter (index 6): 96 quarters are 64 dotted quarters; values outside 1..9 mean the quarter.
    const Case cases[] = {{7, "64", 6}, {0, "96", 2}, {10, "96", 2}, {2, "48", 1}};
    for (const Case& c : cases) {
        NoteUnitPreference preference(c.preference);
        ScPreferenceStates::Register(&preference);
        CScTempoMsg* mark = Column(&score, 1)->AddTempoMsg(nullptr, 96, true);
        kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->GetTempoValueString(), CMString(c.text)) << c.preference;
        EXPECT_EQ(mark->GetPlayNoteType(), c.type) << c.preference;
        EXPECT_EQ(mark->GetPlayValue(), 96);
        EXPECT_EQ(mark->GetSuperObject(), Column(&score, 1));
    }
}

// A tempo mark the command adds stands over the time signature where the first bar shows one, else at the
// column's first time.
TEST_F(CScGuideBarSymbolTest, AnAddedTempoMarkStandsOverTheTimeSignatureTheBarShows)
{
    CScGuideBar* opening = Column(&score, 0);
    CScGuideBar* plain = Column(&score, 1);
    ASSERT_TRUE(Bar(0)->ShowsTimeSignAtHead(true));
    ASSERT_FALSE(Bar(1)->ShowsTimeSignAtHead(false));
    // Where the system's layout put the signatures of the two columns.
    opening->SetPosTimeSign(150);
    plain->SetPosTimeSign(150);
    CScTempoMsg* over = opening->AddTempoMsg(nullptr, 96, true);
    CScTempoMsg* before = plain->AddTempoMsg(nullptr, 96, true);
    ASSERT_TRUE(over && before);
    EXPECT_EQ(over->GetPosX(), 150);
    EXPECT_EQ(over->GetTimePosition(), 0);
    CScObject* shown = over->FindAliasIn(Bar(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetPosX(), 150) << "each staff shows it over the signature";
    EXPECT_NE(before->GetPosX(), 150);
    EXPECT_EQ(before->GetTimePosition(), 0);
}

TEST_F(CScGuideBarSymbolTest, LayoutMarksAndLongRestsMoveBetweenColumns)
{
    Column(&score, 0)->SetLayoutMarkKind(2);
    Column(&score, 1)->SetLayoutMarkKind(1);
    auto* mark = qobject_cast<CScLayoutMarkMsg*>(Column(&score, 1)->GetLayoutMark());
    Column(&score, 1)->RemoveSubObject(mark, false);
    Column(&score, 0)->TakeLayoutMark(mark);
    EXPECT_EQ(Column(&score, 0)->GetLayoutMark(), mark);
    EXPECT_EQ(mark->GetKind(), 2); // a page break is never lost

    // Reducing a rest of three bars to two shows the last covered column again.
    Column(&score, 0)->MakeLongRest(3, false);
    EXPECT_FALSE(Column(&score, 2)->IsVisible());
    CScLongRest source;
    source.SetBarCount(2);
    source.SetMergedBarCount(5);
    source.SetBarWidthPercent(150);
    source.SetFontName(CMString("Serif"));
    source.SetFontSize(17);
    source.SetFontStyle(1);
    Column(&score, 0)->UpdateLongRest(&source, false);
    EXPECT_EQ(Column(&score, 0)->GetLongRestBarCount(), 2);
    EXPECT_EQ(Column(&score, 0)->GetLongRest()->GetMergedBarCount(), 5);
    // The rest the column keeps takes every setting of the source, not only its counts.
    EXPECT_EQ(Column(&score, 0)->GetLongRest()->GetBarWidthPercent(), 150);
    EXPECT_EQ(Column(&score, 0)->GetLongRest()->GetFontName(), CMString("Serif"));
    EXPECT_EQ(Column(&score, 0)->GetLongRest()->GetFontSize(), 17);
    EXPECT_EQ(Column(&score, 0)->GetLongRest()->GetFontStyle(), 1);
    EXPECT_FALSE(Column(&score, 1)->IsVisible());
    EXPECT_TRUE(Column(&score, 2)->IsVisible());
    EXPECT_TRUE(Column(&score, 0)->RemoveLongRest());
    EXPECT_TRUE(Column(&score, 1)->IsVisible());
    EXPECT_FALSE(Column(&score, 1)->IsLongRestBar());
}

} // namespace

namespace {

TEST_F(CScGuideBarSymbolTest, AutoBeamDataTravelsAsTheColumnsOwnBody)
{
    CScGuideBar column(nullptr);
    CScAutoBeamData rules;
    rules.SetRule(0, CMString("2+2+2"));
    column.SetAutoBeamData(&rules);
    ASSERT_NE(column.GetAutoBeamData(), nullptr);
    EXPECT_NE(column.GetAutoBeamData(), &rules); // the column keeps its own copy
    const QByteArray body =
        kit::Written([&](QIODevice* device) { return column.WriteBody(device, nullptr); });
    CScGuideBar back(nullptr);
    kit::ReadDevice in(body);
    ASSERT_TRUE(back.ReadBody(in.get(), nullptr));
    ASSERT_NE(back.GetAutoBeamData(), nullptr);
    EXPECT_EQ(back.GetAutoBeamData()->GetRule(0), CMString("2+2+2"));
    back.SetAutoBeamData(nullptr);
    EXPECT_EQ(back.GetAutoBeamData(), nullptr);
}

} // namespace

namespace {

TEST_F(CScGuideBarSymbolTest, SlicesOutOfOrderAreRepairedAfterTheBarsAreLaidOut)
{
    CScGuideBar* column = Column(&score, 1);
    column->SetIdealNoteViewWidth(400);
    const QPoint slices[] = {QPoint(0, 0), QPoint(480, 300), QPoint(960, 200)};
    for (const QPoint& timeAndX : slices) {
        auto* slice = new CScTimeSlice(column);
        slice->SetTimePosition(timeAndX.x());
        slice->SetBasePosX(timeAndX.y());
        column->AddSubObject(slice);
    }
    CScStem* chord = AddChord(Bar(1), 480, 3, {40});
    chord->SetLinePosYStep(0); // a stale stem end
    column->SetResetSpaceState(false);
    column->RelayoutSystemBars();
    // 480 lay 200 away from its proportional place (100), 960 none: 480 is placed between its neighbours.
    EXPECT_EQ(column->FindTimeSlice(480)->GetBasePosX(), 100);
    EXPECT_EQ(column->FindTimeSlice(960)->GetBasePosX(), 200);
    EXPECT_TRUE(column->GetResetSpaceState());
    EXPECT_EQ(chord->GetStemLengthNow(), LineSpace() * 7 / 2);
}

} // namespace

namespace {

TEST_F(CScGuideBarSymbolTest, UndoRestoresABarTimeOfEqualValue)
{
    CScGuideBar* column = Column(&score, 0);
    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Alla breve"), true);
    column->SetBarTime(CMFraction(2, 2), true);
    manager->EndAction();
    EXPECT_EQ(column->GetBarTime().GetDenominator(), 2);
    manager->Undo();
    EXPECT_EQ(column->GetBarTime().GetNumerator(), 4);
    EXPECT_EQ(column->GetBarTime().GetDenominator(), 4);
    manager->Redo();
    EXPECT_EQ(column->GetBarTime().GetDenominator(), 2);
}

} // namespace
