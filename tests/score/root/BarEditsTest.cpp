// Bar and page edits of whole scores: meter and key over ranges, the transposed view, bars in and out with
// long rests, repeats and breaks, bar numbers, staff names, tempo ranges, breaks and pages.
#include "ScoreWalksFixture.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/HeadlessHost.h"
#include "kit/score/BarEditScores.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScSerialTempoMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/KindCode.h"
#include "score/core/LongRestQueue.h"
#include "score/parts/CScPartScore.h"
#include "score/root/BarEditRecords.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScHalfPedal2Msg.h"
#include "score/spanners/CScRongumMsg.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QMap>
#include <QPair>
#include <QPointer>

namespace {

// Makes scores of known shape, runs one edit on them and reads the outcome back as plain numbers,
// such as a map of long rests, a list of system sizes or the length of a bar. Bars, staves,
// systems and pages are counted from 0, and times are in ticks: a quarter is 480, a full bar of
// four 1920, a bar of three 1440. Many tests put the edit between StartProcess and EndProcess, so
// that one Undo must take back all of it, including what the edit moved along. Some tests switch
// state shared by the whole process, such as the layout mode, the preferences or the copying of
// IDs, and have to put it back for the tests that follow.
constexpr int kTimeSignAction = MakeActionCode("TimS");

// The helpers are static and keep nothing, so a test can make a fresh score for each case in a
// loop, and one case can't leak into the next.
class BarEditsTest : public ScoreWalksTest
{
protected:
    // Parts of one staff each, bars in systems of the given sizes, pages of systemsPerPage systems.
    static std::unique_ptr<CScScore> MakeScore(int staves, const QVector<int>& systems, int systemsPerPage)
    {
        auto score = std::make_unique<CScScore>();
        int bars = 0;
        for (int count : systems)
            bars += count;
        // The parts are built with their full number of bars before there is a page; the systems
        // appended below only divide up bars that exist already, which is why the sizes are summed
        // first.
        kit::BuildParts(score.get(), QVector<int>(staves, 1), bars);
        CScPage* page = nullptr;
        for (int i = 0; i < systems.size(); ++i) {
            // A page is opened before each system whose index is a multiple of systemsPerPage:
            // four systems at two per page open pages at 0 and 2. The value must be at least 1, as
            // it is a divisor.
            if (i % systemsPerPage == 0)
                page = kit::AppendPage(score.get());
            kit::AppendSystem(page, systems[i]);
        }
        return score;
    }

    // The column holds what the staves have in common at a bar index, such as its duration, its
    // long rest and its break, while GetBarAt on a staff gives that staff's own bar.
    static CScGuideBar* Column(CScScore* score, int index)
    {
        return score->GetPartList()->GetGuideBarAt(index);
    }

    // Maps the first column of each rest to its bar count. Columns with a count of 0 are left out,
    // and tests compare the whole map, so a rest too many fails as surely as a missing one.
    static QMap<int, int> LongRests(CScScore* score)
    {
        QMap<int, int> rests;
        for (int i = 0; i < score->GetBarCount(); ++i) {
            if (const int count = Column(score, i)->GetLongRestBarCount())
                rests.insert(i, count);
        }
        return rests;
    }

    // Follows the links from system to system, which lead on across page ends, so the list covers
    // the whole score and not just its first page.
    static QVector<int> SystemSizes(CScScore* score)
    {
        QVector<int> sizes;
        for (CScSystem* system = score->GetFirstSystem(); system; system = system->GetNextSystem())
            sizes.append(system->GetBarCount());
        return sizes;
    }

    // Four quarters in the bar of every staff at the column, so the column is full.
    static void FillColumn(CScScore* score, int column)
    {
        // The chords start at 0, 480, 960 and 1440. Meter tests need such full bars, because the
        // end of a spanner is scaled by the filled length of its bar and a bar of three has to
        // lose the fourth chord.
        for (int s = 0; s < score->GetStaffCount(); ++s) {
            for (int q = 0; q < 4; ++q)
                AddChord(score->GetStaffAt(s)->GetBarAt(column), q * 480);
        }
    }

    // Sets the given signature to 3/4 and returns a record that points to it. The signature is the
    // caller's and must live as long as the record is used; a change made to it afterwards is seen
    // through the record too.
    static ScTimeSignRecord ThreeFour(CScScore* score, CScTimeSignMsg* time, int first, int count, bool whole)
    {
        time->SetTimeUp(3);
        time->SetTimeDn(4);
        ScTimeSignRecord record;
        record.pBar = score->GetStaffAt(0)->GetBarAt(first);
        record.pTimeSign = time;
        record.nStartBar = static_cast<short>(first);
        record.nBarCount = static_cast<short>(count);
        // With this kind the first column of the range also becomes an upbeat bar, as several
        // tests expect. Tests that don't want that set the field to 0 before applying the record.
        record.nMeterKind = 1;
        record.bWholeScore = whole;
        return record;
    }
};

// ---- meter
// -----------------------------------------------------------------------------------------------------

TEST_F(BarEditsTest, AWholeScoreMeterChangeShortensTheColumnsMovesHairpinEndsAndUndoesInOneStep)
{
    auto score = MakeScore(2, {8}, 1);
    for (int column = 0; column < 8; ++column)
        FillColumn(score.get(), column);
    CScBar* start = score->GetStaffAt(0)->GetBarAt(2);
    auto* hairpin = new CScCrescendoMsg(start);
    start->AddSubObject(hairpin);
    // The count runs from the start bar: column 2 plus 3 puts the end in column 5, inside the
    // changed columns 4 to 7, while the start lies before them.
    hairpin->SetInterBarNum(3);
    hairpin->SetEndTimeSlice(960);
    hairpin->SetEndAtPosX(600);
    hairpin->CreateAliases(false);
    ASSERT_EQ(hairpin->GetEndBar(), score->GetStaffAt(0)->GetBarAt(5));
    // The end is kept as a time and a distance from that time's column: both scale with the bar.
    const int offset = hairpin->GetEndTimeSliceOffsetX();

    CScTimeSignMsg time;
    ScTimeSignRecord record = ThreeFour(score.get(), &time, 4, 4, true);
    CMString name(QStringLiteral("Meter"));
    // Opens the step that gathers the change. Everything up to EndProcess must come back with the
    // single Undo below.
    ASSERT_TRUE(CScActionProcess::StartProcess(kTimeSignAction, score.get(), &name, true));
    score->ApplyTimeSignChange(&record);
    CScActionProcess::EndProcess(true, score.get(), &record, true);

    for (int i = 0; i < 8; ++i) {
        // Three quarters of 480 make 1440 for columns 4 to 7; the columns before the range keep
        // 1920.
        EXPECT_EQ(Column(score.get(), i)->GetBarDuration(), i >= 4 ? 1440 : 1920) << i;
        EXPECT_EQ(Column(score.get(), i)->IsUpbeatBar(), i == 4) << i;
    }
    auto* shown = qobject_cast<CScTimeSignMsg*>(score->GetStaffAt(1)->GetBarAt(6)->GetTimeSign());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetTimeUp(), 3);
    // The fourth quarter no longer fits a bar of three.
    EXPECT_EQ(score->GetStaffAt(0)->GetBarAt(5)->GetFilledDuration(), 1440);
    // Half of the old bar stays half of the new one: 960 * 1440 / 1920 = 720.
    EXPECT_EQ(hairpin->GetEndTimeSlice(), 720);
    // The expected value multiplies before it divides. The other way round, 1440 / 1920 would be 0
    // in whole numbers.
    EXPECT_EQ(hairpin->GetEndTimeSliceOffsetX(), offset * 1440 / 1920);

    score->Undo();
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(Column(score.get(), i)->GetBarDuration(), 1920) << i;
        EXPECT_FALSE(Column(score.get(), i)->IsUpbeatBar()) << i;
    }
    // The end comes back to the exact old value along with the meter and the cut-off quarter,
    // though no edit was made to the hairpin itself.
    EXPECT_EQ(hairpin->GetEndTimeSlice(), 960);
    EXPECT_EQ(score->GetStaffAt(0)->GetBarAt(5)->GetFilledDuration(), 1920);
}

// In the scan layout the page image decides: the notes stay in their bars whatever the meter, and a spanner
// ends where it ended on the page, not at its old share of the bar.
TEST_F(BarEditsTest, AMeterChangeInTheScanLayoutKeepsTheNotesAndTheSpannerEndsPlace)
{
    auto score = MakeScore(2, {8}, 1);
    for (int column = 0; column < 8; ++column)
        FillColumn(score.get(), column);
    CScBar* start = score->GetStaffAt(0)->GetBarAt(2);
    auto* hairpin = new CScCrescendoMsg(start);
    start->AddSubObject(hairpin);
    hairpin->SetInterBarNum(3);
    hairpin->SetEndTimeSlice(960);
    hairpin->SetEndAtPosX(600);
    hairpin->CreateAliases(false);
    // Read before the meter changes, in page coordinates, since in this layout the place on the
    // page has to survive and not the share of the bar.
    const int endX = hairpin->GetEndX();
    // Back to the notation layout of the other tests however this one ends.
    struct ScanLayout
    {
        ScanLayout() { ApplicationMode::Set(ApplicationMode::kScan); }
        ~ScanLayout() { ApplicationMode::Set(ApplicationMode::kNotation); }
    } scan;

    CScTimeSignMsg time;
    ScTimeSignRecord record = ThreeFour(score.get(), &time, 4, 4, true);
    CMString name(QStringLiteral("Meter"));
    ASSERT_TRUE(CScActionProcess::StartProcess(kTimeSignAction, score.get(), &name, true));
    score->ApplyTimeSignChange(&record);
    CScActionProcess::EndProcess(true, score.get(), &record, true);

    EXPECT_EQ(Column(score.get(), 5)->GetBarDuration(), 1440);
    // The column now lasts 1440 ticks, but the bar still holds four quarters: in the scan layout
    // nothing is cut out of a bar that has become too full.
    EXPECT_EQ(score->GetStaffAt(0)->GetBarAt(5)->GetFilledDuration(), 1920);
    EXPECT_EQ(hairpin->GetEndX(), endX);
}

// A line spanner of a kind in a bar, over a count of bars after it, with its aliases.
template <class T> T* AddSpanner(CScBar* bar, int barCount, int endTime)
{
    // The bar count and end time are in place before CreateAliases is called; callers then add
    // what is special to their kind of line, such as a peak or a break point.
    auto* spanner = new T(bar);
    bar->AddSubObject(spanner);
    spanner->SetInterBarNum(barCount);
    spanner->SetEndTimeSlice(endTime);
    spanner->CreateAliases(false);
    return spanner;
}

// A half-pedal peak, a modulation line's sustain point and an ending's break points keep their share of a
// shortened bar inside the line; an ending's break where the notes start stays; undo restores them.
TEST_F(BarEditsTest, PeaksSustainAndBreakPointsInAShortenedBarKeepTheirShareOfTheBarInsideTheLine)
{
    auto score = MakeScore(2, {8}, 1);
    for (int column = 0; column < 8; ++column)
        FillColumn(score.get(), column);
    CScBar* start = score->GetStaffAt(0)->GetBarAt(3);
    auto* pedal = AddSpanner<CScHalfPedal2Msg>(start, 2, 1440);
    // One bar after the start in column 3 is column 4, the first changed one. Both the time and
    // the distance should shrink to three quarters: 960 becomes 720 and 40 becomes 30.
    pedal->SetAcuteInterBarNum(1);
    pedal->SetAcuteTimeSlice(960);
    pedal->SetAcuteTimeSliceOffsetX(40);
    auto* vibrato = AddSpanner<CScRongumMsg>(start, 2, 1440);
    vibrato->SetSustainInterBarNum(1);
    vibrato->SetSustainTimeSlice(960);
    vibrato->SetSustainTimeSliceOffsetX(40);
    auto* ending = AddSpanner<CScEndingMsg>(start, 2, 1920);
    ending->SetBrkStaInterBarNum(1);
    // The break starts at the very end of a full bar. After the change it must be at 1440, the end
    // of the shorter bar, and not beyond it.
    ending->SetBrkStaTimeSlice(1920);
    ending->SetBrkEndInterBarNum(0);
    // A mark, not a time. Put through the same scaling, -1 * 1440 / 1920 would become 0 in whole
    // numbers and the mark would be lost.
    ending->SetBrkEndTimeSlice(-1);

    CScTimeSignMsg time;
    ScTimeSignRecord record = ThreeFour(score.get(), &time, 4, 4, true);
    CMString name(QStringLiteral("Meter"));
    ASSERT_TRUE(CScActionProcess::StartProcess(kTimeSignAction, score.get(), &name, true));
    score->ApplyTimeSignChange(&record);
    CScActionProcess::EndProcess(true, score.get(), &record, true);
    EXPECT_EQ(pedal->GetAcuteBar(), score->GetStaffAt(0)->GetBarAt(4));
    EXPECT_EQ(pedal->GetAcuteTimeSlice(), 720);
    EXPECT_EQ(pedal->GetAcuteTimeSliceOffsetX(), 30);
    EXPECT_EQ(vibrato->GetSustainBar(), score->GetStaffAt(0)->GetBarAt(4));
    EXPECT_EQ(vibrato->GetSustainTimeSlice(), 720);
    EXPECT_EQ(vibrato->GetSustainTimeSliceOffsetX(), 30);
    EXPECT_EQ(ending->GetBrkStaTimeSlice(), 1440);
    EXPECT_EQ(ending->GetBrkEndTimeSlice(), -1) << "the mark for where the notes start is no share";

    score->Undo();
    EXPECT_EQ(pedal->GetAcuteTimeSlice(), 960);
    EXPECT_EQ(pedal->GetAcuteTimeSliceOffsetX(), 40);
    EXPECT_EQ(vibrato->GetSustainTimeSlice(), 960);
    EXPECT_EQ(vibrato->GetSustainTimeSliceOffsetX(), 40);
    EXPECT_EQ(ending->GetBrkStaTimeSlice(), 1920);
}

// Bars deleted under a line: a peak or sustain point in them goes to the end of the bar before them, one
// after them counts fewer bars; bars inserted into the line are counted by the points after them.
TEST_F(BarEditsTest, PeaksAndSustainPointsFollowDeletedAndInsertedBars)
{
    struct Case {
        int pointBars; // from the start bar 1
        int deleteFrom;
        int deleteCount;
        int bars; // afterwards
        int ticks;
    };
    const Case cases[] = {
        {3, 3, 2, 1, 1920}, // in the deleted bars 3 and 4: the end of bar 2
        {5, 2, 2, 3, 480},  // after them: two bars fewer
        {1, 4, 1, 1, 480},  // before them: unchanged
    };
    for (const Case& c : cases) {
        auto score = MakeScore(1, {8}, 1);
        for (int column = 0; column < 8; ++column)
            FillColumn(score.get(), column);
        CScBar* start = score->GetStaffAt(0)->GetBarAt(1);
        auto* pedal = AddSpanner<CScHalfPedal2Msg>(start, 5, 960);
        // The point stands in column 1 + pointBars. In the first case that is column 4, among the
        // deleted columns 3 and 4; the nearest bar left before them is column 2, one after the
        // start, so the count becomes 1 and the time its end, 1920.
        pedal->SetAcuteInterBarNum(static_cast<short>(c.pointBars));
        pedal->SetAcuteTimeSlice(480);
        auto* vibrato = AddSpanner<CScRongumMsg>(start, 5, 960);
        vibrato->SetSustainInterBarNum(static_cast<short>(c.pointBars));
        vibrato->SetSustainTimeSlice(480);
        score->DeleteBars(score->GetPartList(), c.deleteFrom, c.deleteCount, false, false);
        // The line covers columns 1 to 6 and in each case the deleted bars lie inside it, so it
        // gets shorter by the full count.
        EXPECT_EQ(pedal->GetInterBarNum(), 5 - c.deleteCount) << c.pointBars;
        EXPECT_EQ(pedal->GetAcuteInterBarNum(), c.bars) << c.pointBars;
        EXPECT_EQ(vibrato->GetSustainInterBarNum(), c.bars) << c.pointBars;
        EXPECT_EQ(vibrato->GetSustainTimeSlice(), c.ticks) << c.pointBars;
        // Two bars inserted before the point's bar: it counts them.
        const int before = vibrato->GetSustainInterBarNum();
        score->GetPartList()->InsertBars(2, 2, false, false);
        // The point's column is 1 + before. It is 2 or 4 in these cases, not before the insertion
        // at 2, so the counts 1 and 3 grow to 3 and 5. The pedal's peak must move in step with the
        // sustain point.
        EXPECT_EQ(vibrato->GetSustainInterBarNum(), before + (1 + before >= 2 ? 2 : 0)) << c.pointBars;
        EXPECT_EQ(pedal->GetAcuteInterBarNum(), vibrato->GetSustainInterBarNum()) << c.pointBars;
    }
}

// A meter change keeps a range selection (the bars the user chose go on being the ones marked) and lets go
// of selected objects, which the change may shorten or cut out of their bars.
TEST_F(BarEditsTest, AMeterChangeKeepsARangeSelectionAndClearsSelectedObjects)
{
    for (const bool range : {true, false}) {
        SCOPED_TRACE(range ? "range" : "objects");
        auto score = MakeScore(2, {8}, 1);
        // The chord stands in column 5, within the changed range 4 to 7, so in the second round
        // the selected object is one that the meter change touches.
        CScStem* chord = AddChord(score->GetStaffAt(0)->GetBarAt(5), 0);
        CScSelect* selection = score->GetSelect();
        if (range)
            selection->AddRangeItem(score->GetStaffAt(1), 4, 6, 1);
        else
            selection->AddSelectObject(chord);
        ASSERT_TRUE(selection->IsAnySelected());
        CScTimeSignMsg time;
        ScTimeSignRecord record = ThreeFour(score.get(), &time, 4, 4, true);
        CMString name(QStringLiteral("Meter"));
        ASSERT_TRUE(CScActionProcess::StartProcess(kTimeSignAction, score.get(), &name, true));
        score->ApplyTimeSignChange(&record);
        CScActionProcess::EndProcess(true, score.get(), &record, true);
        // For the chord both answers must be false: the selection is emptied and not turned into a
        // range.
        EXPECT_EQ(selection->IsAnySelected(), range);
        EXPECT_EQ(selection->IsRangeSelectMode(), range);
    }
}

TEST_F(BarEditsTest, AOneStaffMeterChangeKeepsColumnTimesAndSpanners)
{
    auto score = MakeScore(2, {8}, 1);
    FillColumn(score.get(), 5);
    CScBar* start = score->GetStaffAt(0)->GetBarAt(2);
    auto* hairpin = new CScCrescendoMsg(start);
    start->AddSubObject(hairpin);
    hairpin->SetInterBarNum(3);
    hairpin->SetEndTimeSlice(960);
    hairpin->CreateAliases(false);

    CScTimeSignMsg time;
    // Only the staff of the record's bar gets the new meter. A column's duration is shared by both
    // staves, so it can't become 1440 for one of them, and without a new length there is nothing
    // to scale the hairpin end by.
    ScTimeSignRecord record = ThreeFour(score.get(), &time, 4, 4, false);
    score->ApplyTimeSignChange(&record);

    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(Column(score.get(), i)->GetBarDuration(), 1920) << i;
    EXPECT_EQ(qobject_cast<CScTimeSignMsg*>(score->GetStaffAt(0)->GetBarAt(5)->GetTimeSign())->GetTimeUp(), 3);
    // The staff below keeps its own signature at the same column, so the two staves now show
    // different meters over a bar of unchanged length.
    EXPECT_NE(qobject_cast<CScTimeSignMsg*>(score->GetStaffAt(1)->GetBarAt(5)->GetTimeSign())->GetTimeUp(), 3);
    EXPECT_EQ(hairpin->GetEndTimeSlice(), 960);
}

// Part scores find a bar's signature by its id: a meter copied over a range must not give every bar the
// template's id, whichever way the copy setting stands.
TEST_F(BarEditsTest, AMeterChangeLeavesEveryBarItsOwnSignatureId)
{
    // The setting belongs to the whole process. It is remembered here and put back right after the
    // edit, before the results are read.
    const bool setting = CScObjectIDManager::GetExceptObjectIDSetting();
    for (const bool exceptIds : {true, false}) {
        SCOPED_TRACE(exceptIds);
        auto score = MakeScore(2, {6}, 1);
        QVector<unsigned short> before;
        for (int s = 0; s < 2; ++s) {
            for (int b = 0; b < 6; ++b) {
                // The staves get 100 to 105 and 110 to 115, so no ID occurs twice and one copied
                // from the template would show at once in the comparison.
                score->GetStaffAt(s)->GetBarAt(b)->GetTimeSign()->SetObjectID(static_cast<short>(100 + 10 * s + b));
                before << score->GetStaffAt(s)->GetBarAt(b)->GetTimeSign()->GetObjectID();
            }
        }
        CScTimeSignMsg time(score->GetStaffAt(0)->GetBarAt(1));
        time.CopyFrom(score->GetStaffAt(0)->GetBarAt(1)->GetTimeSign());
        // Set by hand, so that the template carries the ID of staff 0, bar 1 whether or not
        // CopyFrom takes IDs along. That is the ID that must not spread over the range.
        time.SetObjectID(100 + 1);
        ScTimeSignRecord record = ThreeFour(score.get(), &time, 1, 4, true);
        CScObjectIDManager::SetExceptObjectIDSetting(exceptIds);
        CMString name(QStringLiteral("Meter"));
        ASSERT_TRUE(CScActionProcess::StartProcess(kTimeSignAction, score.get(), &name, true));
        score->ApplyTimeSignChange(&record);
        CScActionProcess::EndProcess(true, score.get(), &record, true);
        CScObjectIDManager::SetExceptObjectIDSetting(setting);
        QVector<unsigned short> after;
        for (int s = 0; s < 2; ++s) {
            for (int b = 0; b < 6; ++b)
                after << score->GetStaffAt(s)->GetBarAt(b)->GetTimeSign()->GetObjectID();
        }
        EXPECT_EQ(after, before);
        // Shows that the meter did reach the other staff; without this, an edit that did nothing
        // would also leave the IDs as they were.
        EXPECT_EQ(qobject_cast<CScTimeSignMsg*>(score->GetStaffAt(1)->GetBarAt(4)->GetTimeSign())->GetTimeUp(), 3);
    }
}

TEST_F(BarEditsTest, AMeterRangePastTheLastBarIsClippedToTheBarsThereAre)
{
    auto score = MakeScore(2, {6}, 1);
    CScTimeSignMsg time;
    // The range asks for ten bars from column 4, but there are only columns 4 and 5. These change,
    // and no bars are added to make up the count.
    ScTimeSignRecord record = ThreeFour(score.get(), &time, 4, 10, true);
    score->ApplyTimeSignChange(&record);
    EXPECT_EQ(score->GetBarCount(), 6);
    EXPECT_EQ(Column(score.get(), 5)->GetBarDuration(), 1440);
    EXPECT_EQ(Column(score.get(), 3)->GetBarDuration(), 1920);
}

TEST_F(BarEditsTest, ASpannerEndWhoseBarWasEmptyIsNotRescaled)
{
    // An empty end bar has no filled duration to scale by: the end stays where it was.
    auto score = MakeScore(1, {8}, 1);
    CScBar* start = score->GetStaffAt(0)->GetBarAt(2);
    auto* hairpin = new CScCrescendoMsg(start);
    start->AddSubObject(hairpin);
    hairpin->SetInterBarNum(3);
    hairpin->SetEndTimeSlice(960);
    hairpin->CreateAliases(false);
    CScTimeSignMsg time;
    ScTimeSignRecord record = ThreeFour(score.get(), &time, 4, 4, true);
    score->ApplyTimeSignChange(&record);
    // In a full bar the same edit would give 720. Column 5 lies in the changed range here too, but
    // holds no chord.
    EXPECT_EQ(hairpin->GetEndTimeSlice(), 960);
}

// ---- key and transposed view
// ---------------------------------------------------------------------------------------

TEST_F(BarEditsTest, AConcertKeyChangeTransposesNotesAndWritesTransposingPartsInTheirKeyButLeavesDrums)
{
    auto score = MakeScore(3, {4}, 1);
    // A score starts in the transposed view, where each part's own transposition holds.
    ASSERT_TRUE(score->GetHeadView()->IsViewTransScore());
    CScPart* clarinet = score->GetPartList()->GetPartAt(1);
    // Two semitones and one step down from written to sounding. For the part to sound in D major
    // with two sharps, it has to be written a whole tone higher, in E major with four.
    clarinet->SetPartTranspose(-2);
    clarinet->SetPartDiat(-1);
    score->GetStaffAt(2)->SetStaffType(CScStaff::kTypeDrum1, false);
    CScStem* chord = AddChord(score->GetStaffAt(0)->GetBarAt(1), 0, {4});
    const int keyBefore = chord->GetNoteHead(0)->GetMIDIKey();

    CScKeySignMsg dMajor;
    dMajor.SetKey(1, 2);
    score->ApplyKeySignChange(score->GetStaffAt(0)->GetBarAt(0), &dMajor, 4, true, true, 1, false, false, 0);

    CScBar* flute = score->GetStaffAt(0)->GetBarAt(1);
    CScBar* written = score->GetStaffAt(1)->GetBarAt(1);
    CScBar* drums = score->GetStaffAt(2)->GetBarAt(1);
    EXPECT_EQ(flute->GetKeyAcciKind(), 1);
    EXPECT_EQ(flute->GetKeyAcciCount(), 2);
    EXPECT_EQ(written->GetKeyAcciKind(), 1);
    EXPECT_EQ(written->GetKeyAcciCount(), 4);
    EXPECT_EQ(drums->GetKeyAcciCount(), 0);
    // From no accidentals to two sharps is C to D, so the chord that was there moves up by two
    // semitones with the key.
    EXPECT_EQ(chord->GetNoteHead(0)->GetMIDIKey(), keyBefore + 2);

    // Neither -1 is a possible result, so the checks below also show that the call filled in both
    // values.
    short kind = -1;
    short count = -1;
    score->GetKeySignInForce(score->GetPartList(), 1, &kind, &count);
    // The key in force is reported as it sounds, two sharps, although the transposing part has
    // four written in its bars.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(count, 2);
}

TEST_F(BarEditsTest, AKeyRangePastTheLastBarIsClipped)
{
    auto score = MakeScore(1, {4}, 1);
    CScKeySignMsg aMajor;
    aMajor.SetKey(1, 3);
    // Fifty bars from column 2 are cut down to columns 2 and 3. The bar before the range keeps its
    // key, and the staff doesn't grow.
    score->ApplyKeySignChange(score->GetStaffAt(0)->GetBarAt(2), &aMajor, 50, false, false, 0, false, false, 0);
    EXPECT_EQ(score->GetStaffAt(0)->GetBarCount(), 4);
    EXPECT_EQ(score->GetStaffAt(0)->GetBarAt(3)->GetKeyAcciCount(), 3);
    EXPECT_EQ(score->GetStaffAt(0)->GetBarAt(1)->GetKeyAcciCount(), 0);
}

TEST_F(BarEditsTest, FlippingTheViewWritesTransposingPartsInTheirKeyAndLeavesCInstruments)
{
    auto score = MakeScore(3, {2}, 1);
    CScPart* clarinet = score->GetPartList()->GetPartAt(1);
    clarinet->SetPartTranspose(-2);
    clarinet->SetPartDiat(-1);
    CScPart* drumPart = score->GetPartList()->GetPartAt(2);
    // The drum part gets the same transposition as the clarinet. It must still end without
    // accidentals, so it's the staff type that exempts it and not the part's settings.
    drumPart->SetPartTranspose(-2);
    drumPart->SetPartDiat(-1);
    score->GetStaffAt(2)->SetStaffType(CScStaff::kTypeDrum1, false);
    // The score starts in the transposed view. Switching that off first makes the two sharps
    // written below the concert key, from which the toggle then has to work out the transposed
    // one.
    score->GetHeadView()->SetViewTransScore(false);
    for (CScStaff* staff : kit::AllStaves(score.get()))
        staff->GetBarAt(0)->SetKeySign(1, 2);

    score->ToggleTransposedView(false);

    EXPECT_TRUE(score->GetHeadView()->IsViewTransScore());
    EXPECT_EQ(score->GetStaffAt(0)->GetBarAt(0)->GetKeyAcciCount(), 2);
    EXPECT_EQ(score->GetStaffAt(1)->GetBarAt(0)->GetKeyAcciKind(), 1);
    EXPECT_EQ(score->GetStaffAt(1)->GetBarAt(0)->GetKeyAcciCount(), 4);
    EXPECT_EQ(score->GetStaffAt(2)->GetBarAt(0)->GetKeyAcciCount(), 0);

    score->ToggleTransposedView(false);
    EXPECT_FALSE(score->GetHeadView()->IsViewTransScore());
    // Toggling back must return the part to its two sharps. If the step were added again instead
    // of taken back, the key would drift with each flip.
    EXPECT_EQ(score->GetStaffAt(1)->GetBarAt(0)->GetKeyAcciCount(), 2);
}

// ---- bars in and out
// -----------------------------------------------------------------------------------------------

TEST_F(BarEditsTest, BarsInsertedIntoALongRestLeaveARestOnEachSide)
{
    auto score = MakeScore(2, {16}, 1);
    // The rest covers columns 2 to 9. Inserting two bars at 5 leaves 2 to 4 in front, a rest of 3,
    // puts the new bars at 5 and 6, and leaves 7 to 11 behind, a rest of 5; together these are the
    // 8 bars from before.
    score->GetPartList()->MakeLongRest(Column(score.get(), 2), 8, false, false);
    ASSERT_EQ(LongRests(score.get()), (QMap<int, int>{{2, 8}}));

    score->InsertBars(score->GetPartList(), 5, 2, false);

    EXPECT_EQ(score->GetBarCount(), 18);
    EXPECT_EQ(score->GetStaffAt(1)->GetBarCount(), 18);
    EXPECT_EQ(LongRests(score.get()), (QMap<int, int>{{2, 3}, {7, 5}}));
}

TEST_F(BarEditsTest, BarsInsertedIntoAFullSystemFlowIntoSystemsThatStayOnThePage)
{
    // Inserted among the bars, and appended after the last one.
    for (int at : {2, 8}) {
        SCOPED_TRACE(at);
        auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 8);
        CScPage* page = score->GetPage(0);
        ASSERT_NE(page, nullptr);
        const int systemsBefore = page->GetSystemCount();
        score->InsertBars(score->GetPartList(), at, 12, false);
        ASSERT_EQ(score->GetBarCount(), 20);
        // Every bar stands in one system, in order, and no system is wider than its page allows.
        int expectedFirst = 0;
        int systems = 0;
        for (int p = 0; p < score->GetPageCount(); ++p) {
            CScPage* each = score->GetPage(p);
            for (int i = 0; i < each->GetSystemCount(); ++i, ++systems) {
                CScSystem* system = each->GetSystemAt(i);
                EXPECT_EQ(system->GetFirstBarNo(), expectedFirst) << p << "/" << i;
                // The width is summed from the columns and not asked of the system, so bars that
                // run past the page edge fail even if the system itself claims a width that fits.
                int width = 0;
                for (int b = system->GetFirstBarNo(); b < system->GetFirstBarNo() + system->GetBarCount(); ++b)
                    width += Column(score.get(), b)->GetViewWidth();
                EXPECT_LE(system->GetPosX() + width, each->GetWidth()) << p << "/" << i;
                expectedFirst += system->GetBarCount();
            }
        }
        // The running first bar also ends as the sum of the system sizes, so no bar was left
        // outside the systems and none was counted twice.
        EXPECT_EQ(expectedFirst, 20);
        EXPECT_GT(systems, systemsBefore) << "the new bars took new systems";
    }
}

TEST_F(BarEditsTest, InsertingAtTheEndAppendsAndPutsTheCaretOnTheNewLastBar)
{
    auto score = MakeScore(1, {4}, 1);
    score->SetCaretBar(score->GetStaffAt(0)->GetBarAt(0));
    // Index 4 equals the number of bars, so the three bars go after the last one, and the caret
    // jumps from bar 0 to 4 + 3 - 1 = 6.
    score->InsertBars(score->GetPartList(), 4, 3, false);
    EXPECT_EQ(score->GetBarCount(), 7);
    EXPECT_EQ(score->GetSettedCaretBar(), score->GetStaffAt(0)->GetBarAt(6));
}

TEST_F(BarEditsTest, InsertPositionsByKind)
{
    auto score = MakeScore(1, {10}, 1);
    // The rest covers columns 4 to 6. Kind 0 inserts before the given bar and kind 1 after it,
    // where a rest counts as a whole: after bar 4 means index 7, not 5. Kind 2 is the start and
    // kind 3 the end, whatever bar is given. A bar past the end is limited to 10; an unknown kind
    // or a null part list gives -1.
    score->GetPartList()->MakeLongRest(Column(score.get(), 4), 3, false, false);
    CScPartList* parts = score->GetPartList();
    EXPECT_EQ(score->GetInsertBarIndex(parts, 0, 2), 2);
    EXPECT_EQ(score->GetInsertBarIndex(parts, 1, 2), 3);
    EXPECT_EQ(score->GetInsertBarIndex(parts, 1, 4), 7);
    EXPECT_EQ(score->GetInsertBarIndex(parts, 2, 6), 0);
    EXPECT_EQ(score->GetInsertBarIndex(parts, 3, 0), 10);
    EXPECT_EQ(score->GetInsertBarIndex(parts, 0, 40), 10);
    EXPECT_EQ(score->GetInsertBarIndex(parts, 7, 0), -1);
    EXPECT_EQ(score->GetInsertBarIndex(nullptr, 0, 0), -1);
}

TEST_F(BarEditsTest, DeletedBarsHandTheirEndRepeatAndClosingBarLineToTheBarBefore)
{
    auto score = MakeScore(2, {8, 8}, 2);
    // Column 13 is the last of the deleted columns 10 to 13. Its end repeat and closing line
    // belong to the end of the passage, so they have to reach column 9 and not vanish with the
    // bar.
    Column(score.get(), 13)->SetRepeatBarLine(0x02);
    for (CScStaff* staff : kit::AllStaves(score.get()))
        staff->GetBarAt(13)->SetEndBarLineKind(3);

    score->DeleteBars(score->GetPartList(), 10, 4, false, true);

    EXPECT_EQ(score->GetBarCount(), 12);
    EXPECT_TRUE(Column(score.get(), 9)->GetRepeatBarLine() & 0x02);
    EXPECT_EQ(score->GetStaffAt(1)->GetBarAt(9)->GetEndBarLineKind(), 3);
    // The system that lost bars shows what follows.
    int shown = 0;
    // Only the sum is checked, since how the remaining bars are spread over the systems is left to
    // the layout.
    for (int size : SystemSizes(score.get()))
        shown += size;
    EXPECT_EQ(shown, 12);
}

// One bar taken out inside a system, as a system's re-layout takes it: its end repeat and closing bar line
// pass to the bar before (a bar line there other than the single one stays), and the system and those after
// it count one bar less.
TEST_F(BarEditsTest, ABarDeletedInsideASystemHandsOnItsEndRepeatAndClosingBarLine)
{
    constexpr unsigned char kSingle = 1;
    constexpr unsigned char kDouble = 2;
    constexpr unsigned char kFinal = 3;
    auto score = MakeScore(2, {8, 8}, 2);
    Column(score.get(), 5)->SetRepeatBarLine(0x02);
    for (CScStaff* staff : kit::AllStaves(score.get()))
        staff->GetBarAt(5)->SetEndBarLineKind(kFinal);
    // The two staves differ on purpose: the single line in staff 0 gives way to the final one,
    // while the double line in staff 1 has a meaning of its own and stays.
    score->GetStaffAt(0)->GetBarAt(4)->SetEndBarLineKind(kSingle);
    score->GetStaffAt(1)->GetBarAt(4)->SetEndBarLineKind(kDouble);
    // Kept as a pointer, so the test can tell that this very bar moved down to index 5 and that
    // the right one was taken out.
    CScBar* after = score->GetStaffAt(0)->GetBarAt(6);

    score->DeleteBarInSystem(score->GetPartList(), 5);

    EXPECT_EQ(score->GetBarCount(), 15);
    EXPECT_EQ(score->GetStaffAt(0)->GetBarAt(5), after);
    EXPECT_TRUE(Column(score.get(), 4)->GetRepeatBarLine() & 0x02);
    EXPECT_EQ(score->GetStaffAt(0)->GetBarAt(4)->GetEndBarLineKind(), kFinal);
    EXPECT_EQ(score->GetStaffAt(1)->GetBarAt(4)->GetEndBarLineKind(), kDouble);
    EXPECT_EQ(SystemSizes(score.get()), (QVector<int>{7, 8}));
    // The second system lost no bar but has to start one earlier, at 7 and not 8; its range would
    // otherwise skip a bar.
    EXPECT_EQ(score->GetFirstSystem()->GetNextSystem()->GetFirstBarNo(), 7);
}

TEST_F(BarEditsTest, DeletingAPagesWholeLastSystemMovesItsPageBreakBack)
{
    auto score = MakeScore(1, {4, 4, 4, 4}, 2);
    // Column 7 ends the first page, whose systems hold columns 0 to 3 and 4 to 7. With the second
    // of them gone the page ends at column 3, so the break has to move there, and the loop below
    // checks that it is not left behind anywhere.
    Column(score.get(), 7)->SetLayoutMarkKind(2);
    score->DeleteBars(score->GetPartList(), 4, 4, false, false);
    EXPECT_EQ(score->GetBarCount(), 12);
    EXPECT_EQ(Column(score.get(), 3)->GetLayoutMarkKind(), 2);
    for (int i = 4; i < 12; ++i)
        EXPECT_NE(Column(score.get(), i)->GetLayoutMarkKind(), 2) << i;
}

// The system that follows an emptied first system of a page stands where that one stood: its place, its x,
// and its right edge kept.
TEST_F(BarEditsTest, TheSystemAfterAnEmptiedFirstSystemOfAPageTakesItsPlace)
{
    auto score = MakeScore(1, {4, 4, 4, 4}, 2);
    CScPage* page = score->GetPage(1);
    // Without undo the emptied system is destroyed, not only marked deleted.
    QPointer<CScSystem> emptied = page->GetSystemAt(0);
    CScSystem* next = emptied->GetNextSystemInPage();
    ASSERT_NE(next, nullptr);
    // Shifts the system that will be emptied, so that its x differs from that of the system after
    // it. Otherwise taking over the place couldn't be told from staying put.
    emptied->SetPosX(emptied->GetPosX() + 200);
    const CMPoint place(emptied->GetPosX(), emptied->GetPosY());
    // Measured before the deletion. When the left edge moves, the width must make up for it so
    // that this sum stays the same.
    const int right = next->GetPosX() + next->GetWidth();
    ASSERT_NE(next->GetPosY(), place.y());
    score->DeleteBars(score->GetPartList(), 8, 4, true, false);
    // A QPointer turns null when its object is destroyed, so this holds whether the system is gone
    // or only marked as deleted, and no freed memory is read.
    EXPECT_TRUE(!emptied || emptied->IsDeleted());
    EXPECT_EQ(page->GetSystemAt(0), next);
    EXPECT_EQ(next->GetFirstBarNo(), 8);
    EXPECT_EQ(next->GetPosX(), place.x());
    EXPECT_EQ(next->GetPosY(), place.y());
    EXPECT_EQ(next->GetPosX() + next->GetWidth(), right);
}

TEST_F(BarEditsTest, DeletingTheBarsBetweenTwoLongRestsLeavesOne)
{
    auto score = MakeScore(1, {12}, 1);
    score->GetPartList()->MakeLongRest(Column(score.get(), 1), 3, false, false);
    score->GetPartList()->MakeLongRest(Column(score.get(), 6), 4, false, false);
    // The rests cover 1 to 3 and 6 to 9. Without bars 4 and 5 they touch, and two rests side by
    // side must become one of 3 + 4 = 7 bars at column 1.
    score->DeleteBars(score->GetPartList(), 4, 2, false, false);
    EXPECT_EQ(score->GetBarCount(), 10);
    EXPECT_EQ(LongRests(score.get()), (QMap<int, int>{{1, 7}}));
}

TEST_F(BarEditsTest, ACountPastTheEndIsLimitedAndTheCaretStaysOnTheNewLastBar)
{
    auto score = MakeScore(1, {6}, 1);
    score->SetCaretBar(score->GetStaffAt(0)->GetBarAt(5));
    // Only bars 4 and 5 exist behind the start, so ten is limited to two. The caret stood in a
    // deleted bar and must not go on pointing to it.
    score->DeleteBars(score->GetPartList(), 4, 10, false, true);
    EXPECT_EQ(score->GetBarCount(), 4);
    EXPECT_EQ(score->GetSettedCaretBar(), score->GetStaffAt(0)->GetBarAt(3));
}

// With the bars per system free, the deletion's re-flow pulls the bars behind into the shortened system,
// links them to its staves and places them there. Undo and redo give the systems their bar ranges back; the
// bars must stand in those systems again, where they stood, or the next deletion asks the wrong system and
// takes no bar away.
TEST_F(BarEditsTest, AfterUndoAndRedoOfAReflowedDeletionEveryBarStandsInTheSystemThatShowsIt)
{
    struct FillingSystems : HeadlessScPreferenceStates
    {
        bool GetState_ChangeMeasWidth() const override { return true; }
        bool GetState_ChangeBlockMeasCount() const override { return true; }
    } filling;
    ScPreferenceStates::Register(&filling);
    // A shared_ptr calls its deleter even for a null pointer, so this runs when the test ends,
    // early or not. It is declared after the preferences object and therefore destroyed first: the
    // headless preferences are back in place before the registered object disappears.
    const std::shared_ptr<void> restore(nullptr,
                                        [](void*) { kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>(); });
    auto score = MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 40);
    // Clears the history made while the score was built, so that the undos below meet the
    // deletions only.
    score->GetActionManager()->Reset();
    const int bars = score->GetBarCount();
    // Sends the deletion through CompleteAction with a record of first bar and count, as a whole
    // action and not a direct call to DeleteBars. The step is closed only if it was opened here.
    const auto deleteBars = [&](int first, int count) {
        CMString name("Delete Bars");
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("DBar"), score.get(), &name, true);
        qint32 record[2] = {first, count};
        score->CompleteAction(MakeActionCode("DBar"), record);
        if (opened)
            CScActionProcess::EndProcess(true, score.get(), record, true);
    };
    // Each bar's link to its system staff has to agree with the bar range of that system. A failed
    // ASSERT leaves only the lambda, so the test itself goes on after a missing link.
    const auto expectLinked = [&](const char* when) {
        for (CScStaff* staff : kit::AllStaves(score.get())) {
            for (int i = 0; i < staff->GetBarCount(); ++i) {
                CScSystemStaff* systemStaff = staff->GetBarAt(i)->GetSuperSystemStaff();
                ASSERT_NE(systemStaff, nullptr) << when << " bar " << i;
                CScSystem* system = systemStaff->GetSystem();
                EXPECT_TRUE(i >= system->GetFirstBarNo() && i < system->GetFirstBarNo() + system->GetBarCount())
                    << when << " bar " << i << " in a system of bars " << system->GetFirstBarNo() << "+"
                    << system->GetBarCount();
            }
        }
    };
    const int firstSystemBars = score->GetFirstSystem()->GetBarCount();
    // The first deletion takes bars 1 to 3, so the first system needs more than four bars for it
    // to stay inside that system and leave something to fill up again.
    ASSERT_GT(firstSystemBars, 4);
    QVector<int> places;
    for (int i = 0; i < bars; ++i)
        places.append(score->GetStaffAt(1)->GetBarAt(i)->GetPosX());

    deleteBars(1, 3);
    ASSERT_EQ(score->GetBarCount(), bars - 3);
    // The system is as long as before although three of its bars went. This proves that bars of
    // the next system changed hands, which is the state the undo has to reverse.
    ASSERT_EQ(score->GetFirstSystem()->GetBarCount(), firstSystemBars) << "the bars behind flowed in";
    score->GetActionManager()->Undo();
    ASSERT_EQ(score->GetBarCount(), bars);
    expectLinked("undone");
    for (int i = 0; i < bars; ++i)
        EXPECT_EQ(score->GetStaffAt(1)->GetBarAt(i)->GetPosX(), places[i]) << "bar " << i;
    score->GetActionManager()->Redo();
    ASSERT_EQ(score->GetBarCount(), bars - 3);
    expectLinked("redone");
    score->GetActionManager()->Undo();

    // A bar of the second system goes.
    deleteBars(firstSystemBars + 1, 1);
    // With the deletion undone the score has its full count again, so one bar less shows that the
    // system asked was the right one. Were the links stale, the count would not change.
    EXPECT_EQ(score->GetBarCount(), bars - 1);
}

// An ossia system has a part list of its own: the system editor's deletion of its bars and a staff added to
// or taken from it change that system alone; the score's bars, systems and caret stay as they were.
TEST_F(BarEditsTest, BarsAndStavesOfAnOssiaChangeThatSystemAlone)
{
    auto score = MakeScore(2, {6, 6}, 2);
    // Bars 1 to 4 of the lower staff, both ends included, which gives the ossia its four bars.
    score->GetSelect()->AddRangeItem(score->GetStaffAt(1), 1, 4, 1);
    CMString name(QStringLiteral("Ossia"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Ossi"), score.get(), &name, true));
    score->CreateOssiaForSelection();
    CScActionProcess::EndProcess(true, score.get(), nullptr, true);
    CScOssiaSystem* ossia = score->GetPage(0)->GetOssiaSystemAt(0);
    ASSERT_NE(ossia, nullptr);
    CScPartList* parts = ossia->GetPartList();
    ASSERT_EQ(ossia->GetBarCount(), 4);
    // Column 7 is in the second system, away from the passage of the ossia. An edit that took the
    // ossia's bar indexes for those of the score would still show in the counts below.
    CScBar* caret = score->GetStaffAt(0)->GetBarAt(7);
    score->SetCaretBar(caret);
    // Run after each of the three edits, so that a failure points to the edit that reached out
    // into the score.
    auto expectScoreUntouched = [&] {
        EXPECT_EQ(score->GetBarCount(), 12);
        EXPECT_EQ(SystemSizes(score.get()), (QVector<int>{6, 6}));
        for (CScSystem* system = score->GetFirstSystem(); system; system = system->GetNextSystem())
            EXPECT_EQ(system->GetSystemStaffCount(), 2);
        EXPECT_EQ(score->GetSettedCaretBar(), caret);
    };

    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("DBar"), score.get(), &name, true));
    // The indexes belong to the ossia's part list, not the score: bars 1 and 2 of its four. The
    // same numbers would also be valid in the score, so the part list decides what is deleted.
    score->DeleteBars(parts, 1, 2, true, false);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    EXPECT_EQ(parts->GetBarCount(), 2);
    EXPECT_EQ(ossia->GetBarCount(), 2);
    EXPECT_EQ(ossia->GetSystemStaffAt(0)->GetBarCount(), 2);
    expectScoreUntouched();

    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Stff"), score.get(), &name, true));
    CScStaff* added = parts->GetPartAt(0)->AddStaff();
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    ASSERT_NE(added, nullptr);
    // The new staff must have as many bars as the ossia has now, two, and not the four it was made
    // with.
    EXPECT_EQ(added->GetBarCount(), 2);
    ASSERT_EQ(ossia->GetSystemStaffCount(), 2);
    EXPECT_EQ(ossia->GetSystemStaffAt(1)->GetStaff(), added);
    expectScoreUntouched();

    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Stff"), score.get(), &name, true));
    // Removes the original staff and keeps the added one, which therefore moves up to index 0.
    parts->GetPartAt(0)->RemoveStaff(0, true);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    ASSERT_EQ(ossia->GetSystemStaffCount(), 1);
    EXPECT_EQ(ossia->GetSystemStaffAt(0)->GetStaff(), added);
    expectScoreUntouched();

    score->Undo();
    score->Undo();
    // Two undos bring the original staff back and then take the added one away. The third returns
    // the two deleted bars.
    EXPECT_EQ(ossia->GetSystemStaffCount(), 1);
    score->Undo();
    EXPECT_EQ(parts->GetBarCount(), 4);
    EXPECT_EQ(ossia->GetBarCount(), 4);
    EXPECT_EQ(ossia->GetSystemStaffAt(0)->GetBarCount(), 4);
}

// ---- bar numbers
// ---------------------------------------------------------------------------------------------------

struct BarNumberCase
{
    // The expected columns count from 0, while the numbers shown count from 1: column 5 carries
    // the number 6.
    const char* name;
    short interval;
    bool exceptFirst;
    bool perSystem;
    bool pickup;
    QVector<int> columns;
};

class BarNumberRuleTest : public BarEditsTest, public ::testing::WithParamInterface<BarNumberCase>
{
};

// Looks only at the columns. The copies shown in the staves are aliases, which the test for
// switching the numbers off examines separately.
QVector<int> NumberedColumns(CScScore* score)
{
    QVector<int> columns;
    for (int i = 0; i < score->GetBarCount(); ++i) {
        if (score->GetPartList()->GetGuideBarAt(i)->FindSubObject(ScKind::kBarNumber))
            columns.append(i);
    }
    return columns;
}

TEST_P(BarNumberRuleTest, ColumnsThatCarryANumber)
{
    const BarNumberCase& c = GetParam();
    auto score = MakeScore(1, {4, 4, 4}, 3);
    CScScoreHeadView* view = score->GetHeadView();
    // Flag 0 turns bar numbers on, flag 1 leaves out the first one and flag 4 numbers the start of
    // each system instead of using the interval. Setting them adds no number yet;
    // UpdateBarNumberMsgs does that, so it comes last.
    view->SetViewFlag0(true);
    view->SetViewFlag1(c.exceptFirst);
    view->SetViewFlag4(c.perSystem);
    view->SetViewValue(c.interval);
    Column(score.get(), 0)->SetUpbeatBar(c.pickup);
    score->UpdateBarNumberMsgs();
    EXPECT_EQ(NumberedColumns(score.get()), c.columns) << c.name;
}

// A pickup moves only the first number, from column 0 to 1; the next ones stay at 5 and 10. An
// interval of 0 or below works like 1, so a bad value can't stop the numbering. With numbers per
// system the interval 5 has no effect: the systems of four start at 0, 4 and 8.
INSTANTIATE_TEST_SUITE_P(
    Rules, BarNumberRuleTest,
    ::testing::Values(BarNumberCase{"every 5", 5, false, false, false, {0, 5, 10}},
                      BarNumberCase{"every 5 but the first", 5, true, false, false, {5, 10}},
                      BarNumberCase{"every 5 after a pickup", 5, false, false, true, {1, 5, 10}},
                      BarNumberCase{"damaged interval", 0, false, false, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                      BarNumberCase{"negative interval", -3, true, false, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                      BarNumberCase{"per system", 5, false, true, false, {0, 4, 8}},
                      BarNumberCase{"per system but the first", 5, true, true, false, {4, 8}},
                      BarNumberCase{"per system after a pickup", 5, false, true, true, {1, 4, 8}}),
    [](const ::testing::TestParamInfo<BarNumberCase>& info) {
        // Test names take only letters, digits and underscores, so the spaces in the readable
        // names are replaced. The names must also differ from each other.
        return QString::fromLatin1(info.param.name).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
    });

TEST_F(BarEditsTest, SwitchingBarNumbersOffRemovesThemWithTheirAliases)
{
    auto score = MakeScore(2, {10}, 1);
    score->GetHeadView()->SetViewFlag0(true);
    score->GetHeadView()->SetViewValue(5);
    score->UpdateBarNumberMsgs();
    auto* number = qobject_cast<CScBarNumberMsg*>(Column(score.get(), 5)->FindSubObject(ScKind::kBarNumber));
    ASSERT_NE(number, nullptr);
    // The number belongs to the column; what a staff shows is an alias in its bar. This makes sure
    // that there was one, so that finding none later means something.
    ASSERT_NE(number->FindAliasIn(score->GetStaffAt(0)->GetBarAt(5)), nullptr);
    EXPECT_EQ(number->GetShownNumber(), 6);

    score->GetHeadView()->SetViewFlag0(false);
    score->UpdateBarNumberMsgs();
    EXPECT_TRUE(NumberedColumns(score.get()).isEmpty());
    for (CScStaff* staff : kit::AllStaves(score.get())) {
        for (int i = 0; i < staff->GetBarCount(); ++i)
            EXPECT_EQ(staff->GetBarAt(i)->FindSubObject(ScKind::kGuideMsgAlias), nullptr) << i;
    }
}

TEST_F(BarEditsTest, ANewBarNumberTakesTheOffsetOfTheNumberBeforeIt)
{
    auto score = MakeScore(1, {10}, 1);
    score->GetHeadView()->SetViewFlag0(true);
    score->GetHeadView()->SetViewValue(5);
    score->UpdateBarNumberMsgs();
    // With interval 5 the numbers stand at columns 0 and 5. Going over to 3 makes a new one at
    // column 3, and it has to continue the numbering of the one at 0, offset 10, and not start
    // again from 0.
    qobject_cast<CScBarNumberMsg*>(Column(score.get(), 0)->FindSubObject(ScKind::kBarNumber))->SetOffsetNumber(10);
    score->GetHeadView()->SetViewValue(3);
    score->UpdateBarNumberMsgs();
    auto* number = qobject_cast<CScBarNumberMsg*>(Column(score.get(), 3)->FindSubObject(ScKind::kBarNumber));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetOffsetNumber(), 10);
}

// ---- staff names
// ---------------------------------------------------------------------------------------------------

struct StaffNameCase
{
    unsigned char mode;
    // Per system, in order over three pages of two systems: 0 no name, 1 full name, 2 abbreviation.
    QVector<int> shown;
};

class StaffNameModeTest : public BarEditsTest, public ::testing::WithParamInterface<StaffNameCase>
{
};

// Reads the first system staff only, which is enough because the tests using it give a name to
// staff 0.
int ShownName(CScSystem* system)
{
    CScStaffNameAliasMsg* alias = system->GetSystemStaffAt(0)->GetStaffNameAlias();
    if (!alias)
        return 0;
    return alias->GetShownText() == CScStaffNameAliasMsg::kShowAbbreviation ? 2 : 1;
}

TEST_P(StaffNameModeTest, WhichSystemsShowWhichNames)
{
    auto score = MakeScore(1, {2, 2, 2, 2, 2, 2}, 2);
    score->GetStaffAt(0)->AddStaffName(CMString(QStringLiteral("Flute")), CMString(), CMString(), CMString(), 0, 0,
                                       CMString(QStringLiteral("Fl.")), 2);
    score->GetHeadView()->SetShowStaffName(GetParam().mode);
    // Changing the mode in the head view alone shows nothing; the reset goes through the systems
    // and gives each the name that the mode asks for.
    score->ResetStaffNames(true, true);
    QVector<int> shown;
    for (CScSystem* system = score->GetFirstSystem(); system; system = system->GetNextSystem())
        shown.append(ShownName(system));
    EXPECT_EQ(shown, GetParam().shown) << int(GetParam().mode);
}

// With two systems on each page, mode 1 names only the opening system, mode 2 the first system of
// each page and mode 3 every system. The full name appears once, at the opening, and the others
// get the abbreviation.
INSTANTIATE_TEST_SUITE_P(Modes, StaffNameModeTest,
                         ::testing::Values(StaffNameCase{0, {0, 0, 0, 0, 0, 0}}, StaffNameCase{1, {1, 0, 0, 0, 0, 0}},
                                           StaffNameCase{2, {1, 0, 2, 0, 2, 0}},
                                           StaffNameCase{3, {1, 2, 2, 2, 2, 2}}));

TEST_F(BarEditsTest, AWalkFromALaterPageShowsAbbreviationsOnly)
{
    auto score = MakeScore(1, {2, 2, 2, 2}, 2);
    score->GetStaffAt(0)->AddStaffName(CMString(QStringLiteral("Flute")), CMString(), CMString(), CMString(), 0, 0,
                                       CMString(QStringLiteral("Fl.")), 2);
    score->GetHeadView()->SetShowStaffName(3);
    // Starts at page 1 and leaves page 0 without names. The first system that it reaches is not
    // the opening of the score, so it gets the abbreviation and not the full name.
    score->UpdateSystemStaffNames(1, 1, false, false);
    EXPECT_EQ(ShownName(score->GetPage(0)->GetSystemAt(0)), 0);
    EXPECT_EQ(ShownName(score->GetPage(1)->GetSystemAt(0)), 2);
    EXPECT_EQ(ShownName(score->GetPage(1)->GetSystemAt(1)), 2);
}

TEST_F(BarEditsTest, ASystemWhoseResetFlagWasClearedKeepsItsNamesOnceAndHasTheFlagAgain)
{
    auto score = MakeScore(1, {2, 2}, 2);
    score->GetStaffAt(0)->AddStaffName(CMString(QStringLiteral("Flute")), CMString(), CMString(), CMString(), 0, 0,
                                       CMString(QStringLiteral("Fl.")), 2);
    score->GetHeadView()->SetShowStaffName(3);
    score->ResetStaffNames(false, false);
    // A system without its flag is passed over by the next reset. That is why the names survive
    // mode 0 below, which would otherwise remove them, and the reset sets the flag again so that
    // this happens once only.
    score->ClearStaffNameResetFlags();
    score->GetHeadView()->SetShowStaffName(0);
    score->ResetStaffNames(false, false);
    EXPECT_EQ(ShownName(score->GetFirstSystem()), 1);
    EXPECT_TRUE(score->GetFirstSystem()->GetStaffNameResetFlag());
}

TEST_F(BarEditsTest, NamesThatNeedRoomMoveTheLeftEdgeAndKeepTheRightEdge)
{
    auto score = MakeScore(1, {4}, 1);
    score->GetStaffAt(0)->AddStaffName(CMString(QStringLiteral("Contrabassoon")), CMString(), CMString(), CMString(),
                                       0, 0, CMString(QStringLiteral("Cbsn.")), 2);
    CScSystem* system = score->GetFirstSystem();
    // Taken before the name is laid out. Room for the long name has to come out of the system's
    // width; the music's right edge stays in line.
    const int right = system->GetPosX() + system->GetWidth();
    score->GetHeadView()->SetShowStaffName(1);
    score->ResetStaffNames(true, true);
    EXPECT_GT(system->GetPosX(), score->GetPage(0)->GetLeftMargin());
    EXPECT_EQ(system->GetPosX() + system->GetWidth(), right);
}

// A brace joined after the layout: the systems make room for it before the staves, and keep their right
// edges; the scan layout keeps the systems where the page image has them.
TEST_F(BarEditsTest, TheNameLayoutMakesRoomForABraceJoinedSinceAndKeepsTheRightEdge)
{
    for (const bool scan : {false, true}) {
        // Set before the score is made, so the whole round runs in one layout. The mode is shared
        // by the process, hence the reset after the loop.
        ApplicationMode::Set(scan ? ApplicationMode::kScan : ApplicationMode::kNotation);
        auto score = MakeScore(2, {2, 2}, 2);
        score->GetStaffAt(0)->SetStaffConnection(2, CScStaff::kConnectStart);
        score->GetStaffAt(1)->SetStaffConnection(2, CScStaff::kConnectStop);
        CScPage* page = score->GetPage(0);
        QVector<int> lefts;
        QVector<int> rights;
        for (int i = 0; i < page->GetSystemCount(); ++i) {
            CScSystem* system = page->GetSystemAt(i);
            // Puts each system at the margin, as if there were no brace, so any room found later
            // was made by the update.
            system->SetPosX(page->GetLeftMargin());
            lefts.append(system->GetPosX());
            rights.append(system->GetPosX() + system->GetWidth());
        }
        score->UpdateStaffNameLayout();
        for (int i = 0; i < page->GetSystemCount(); ++i) {
            CScSystem* system = page->GetSystemAt(i);
            if (scan) {
                EXPECT_EQ(system->GetIndent(), 0) << i;
                EXPECT_EQ(system->GetPosX(), lefts[i]) << i;
                continue;
            }
            // If the brace needed no room, the three checks below would hold for a layout that
            // does nothing at all.
            ASSERT_GT(system->MeasureConnectionIndent(), 0);
            EXPECT_EQ(system->GetIndent(), system->MeasureConnectionIndent()) << i;
            EXPECT_EQ(system->GetPosX(), page->GetLeftMargin() + system->GetIndent()) << i;
            EXPECT_EQ(system->GetPosX() + system->GetWidth(), rights[i]) << i;
        }
    }
    ApplicationMode::Reset();
}

// ---- tempo
// ---------------------------------------------------------------------------------------------------------

struct TempoRampCase
{
    // The ramps are listed by rising column, one pair of start and end tempo each, also where
    // first is larger than last.
    int first;
    int last;
    int start;
    int end;
    QVector<QPair<int, int>> ramps;
};

class TempoRampTest : public BarEditsTest, public ::testing::WithParamInterface<TempoRampCase>
{
};

TEST_P(TempoRampTest, AGradualChangeGivesEachColumnItsShare)
{
    const TempoRampCase& c = GetParam();
    auto score = MakeScore(1, {10}, 1);
    score->SetTempoOverBars(c.first, c.last, c.start, c.end, 1);
    QVector<QPair<int, int>> ramps;
    // The range may be given backwards. The lower index is taken first, so the pairs are collected
    // in score order.
    for (int i = std::min(c.first, c.last); i <= std::max(c.first, c.last); ++i) {
        auto* ramp = qobject_cast<CScSerialTempoMsg*>(Column(score.get(), i)->FindSubObject(ScKind::kSerialTempo));
        ASSERT_NE(ramp, nullptr) << i;
        ramps.append({ramp->GetStartTempo(), ramp->GetEndTempo()});
    }
    EXPECT_EQ(ramps, c.ramps);
}

// Three columns from 60 to 90 take 10 each, and every column starts where the one before it ended.
// From 100 to 107 over two columns the middle is 103.5, cut to 103 and used on both sides. A range
// of 6 to 4 swaps the bars but not the tempos: the earliest bar still starts at 60.
INSTANTIATE_TEST_SUITE_P(Ramps, TempoRampTest,
                         ::testing::Values(TempoRampCase{4, 6, 60, 90, {{60, 70}, {70, 80}, {80, 90}}},
                                           TempoRampCase{4, 6, 90, 60, {{90, 80}, {80, 70}, {70, 60}}},
                                           TempoRampCase{6, 4, 60, 90, {{60, 70}, {70, 80}, {80, 90}}},
                                           TempoRampCase{0, 1, 100, 107, {{100, 103}, {103, 107}}}));

TEST_F(BarEditsTest, AConstantTempoOnTheFirstBarsKeepsTheDefaultAfterThem)
{
    auto score = MakeScore(1, {8}, 1);
    score->SetTempoOverBars(0, 3, 80, 80, 0);
    auto* mark = qobject_cast<CScTempoMsg*>(Column(score.get(), 0)->FindSubObject(ScKind::kTempo));
    // The range ends at column 3. Without a mark of 120 at column 4, the 80 would go on to the end
    // of the score.
    auto* after = qobject_cast<CScTempoMsg*>(Column(score.get(), 4)->FindSubObject(ScKind::kTempo));
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(mark->GetPlayValue(), 80);
    EXPECT_EQ(after->GetPlayValue(), 120);
    EXPECT_EQ(score->GetTempoAt(2, 0), 80);
    EXPECT_EQ(score->GetTempoAt(5, 0), 120);
}

TEST_F(BarEditsTest, ARampInsideAScoreWithoutTempoKeepsTheDefaultAfterIt)
{
    auto score = MakeScore(1, {8}, 1);
    score->SetTempoOverBars(2, 4, 60, 90, 1);
    EXPECT_EQ(score->GetTempoAt(1, 0), 120);
    // Before the ramp the default of 120 holds, column 2 starts at 60, and from column 5 the
    // default is back; neither the 90 at the end of the ramp nor its start leaks into the bars
    // behind.
    EXPECT_EQ(score->GetTempoAt(2, 0), 60);
    EXPECT_EQ(score->GetTempoAt(5, 0), 120);
    EXPECT_EQ(score->GetTempoAt(7, 0), 120);
}

TEST_F(BarEditsTest, ScaledTemposNeverFallBelowTwenty)
{
    // Half of 30 is 15, which is raised to the lower limit of 20. The product of 100 and 1.255
    // loses its fraction and gives 125. The third case passes through unchanged by either rule.
    for (const auto& [tempo, factor, expected] : {std::tuple<int, float, int>{30, 0.5f, 20},
                                                  std::tuple<int, float, int>{100, 1.255f, 125},
                                                  std::tuple<int, float, int>{90, 2.0f, 180}}) {
        auto score = MakeScore(1, {4}, 1);
        // The tempo set at column 1 also holds for columns 2 and 3. Scaling columns 1 and 2 must
        // therefore restore the old value from column 3 on, as the last check expects.
        Column(score.get(), 1)->AddTempoMsg(nullptr, tempo, true);
        score->ScaleTempoOverBars(1, 2, factor);
        auto* mark = qobject_cast<CScTempoMsg*>(Column(score.get(), 1)->FindSubObject(ScKind::kTempo));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->GetPlayValue(), expected) << tempo << " x " << factor;
        // The mark keeps its value a second time as text. Both must change, or the page would show
        // another tempo than the one played.
        EXPECT_EQ(QString(mark->GetTempoValueString()), QString::number(expected));
        // The tempo after the range stays.
        EXPECT_EQ(score->GetTempoAt(3, 0), tempo);
    }
}

TEST_F(BarEditsTest, TheTempoRangeOfABar)
{
    auto score = MakeScore(1, {6}, 1);
    int start = 0;
    int end = 0;
    // Without any tempo in the score, both ends are the default 120. In a bar with a ramp they are
    // its start and its end.
    score->GetTempoRangeAtBar(2, -1, &start, &end);
    EXPECT_EQ(start, 120);
    EXPECT_EQ(end, 120);
    score->SetTempoOverBars(3, 3, 80, 100, 1);
    score->GetTempoRangeAtBar(3, -1, &start, &end);
    EXPECT_EQ(start, 80);
    EXPECT_EQ(end, 100);
}

// ---- breaks and pages
// ----------------------------------------------------------------------------------------------

TEST_F(BarEditsTest, ASystemBreakInsideASystemSplitsIt)
{
    auto score = MakeScore(1, {6, 6}, 2);
    // The break stands on the last bar before it: with kind 1 at column 1 the first system keeps
    // columns 0 and 1, and the next one starts at 2.
    ASSERT_TRUE(score->SetLayoutMarkAtBar(1, 1, true));
    EXPECT_EQ(Column(score.get(), 1)->GetLayoutMarkKind(), 1);
    const QVector<int> sizes = SystemSizes(score.get());
    ASSERT_GE(sizes.size(), 2);
    EXPECT_EQ(sizes[0], 2);
    EXPECT_EQ(score->GetFirstSystem()->GetNextSystem()->GetFirstBarNo(), 2);
    int shown = 0;
    for (int size : sizes)
        shown += size;
    EXPECT_EQ(shown, 12);
}

// The system a break cuts off shows the staff names of a following system, and so does the system that takes
// the first bars of a line once the break goes again.
TEST_F(BarEditsTest, TheSystemsABreakMakesOrJoinsShowTheirStaffNames)
{
    struct FillingSystems : HeadlessScPreferenceStates
    {
        bool GetState_ChangeBlockMeasCount() const override { return true; }
    } filling;
    ScPreferenceStates::Register(&filling);
    // Declared after the preferences object, so it is destroyed first and the headless preferences
    // are registered again while that object still exists.
    const std::shared_ptr<void> restore(nullptr,
                                        [](void*) { kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>(); });
    auto score = MakeScore(1, {6, 6}, 2);
    score->GetStaffAt(0)->AddStaffName(CMString(QStringLiteral("Flute")), CMString(), CMString(), CMString(), 0, 0,
                                       CMString(QStringLiteral("Fl.")), 2);
    score->GetHeadView()->SetShowStaffName(3);
    score->ResetStaffNames(true, true);
    const auto names = [&score] {
        QVector<int> shown;
        for (CScSystem* system = score->GetFirstSystem(); system; system = system->GetNextSystem())
            shown.append(ShownName(system));
        return shown;
    };
    ASSERT_EQ(names(), (QVector<int>{1, 2}));

    ASSERT_TRUE(score->SetLayoutMarkAtBar(1, 1, true));
    // The first system is cut into bars 0 to 1 and the rest. The new system in the middle is made
    // by the break and has to get an abbreviation without another reset of the names.
    EXPECT_EQ(names(), (QVector<int>{1, 2, 2})) << "the break cut a system off";
    // Kind 0 takes the break away. How many systems remain is left open, so only the rule is
    // checked: the full name first, abbreviations after it.
    ASSERT_TRUE(score->SetLayoutMarkAtBar(1, 0, true));
    const QVector<int> joined = names();
    ASSERT_FALSE(joined.isEmpty());
    EXPECT_EQ(joined[0], 1);
    for (int i = 1; i < joined.size(); ++i)
        EXPECT_EQ(joined[i], 2) << "system " << i << " once the break went";
}

TEST_F(BarEditsTest, BreaksAfterTheFirstBarOrInTheLastSystemAreRefused)
{
    auto score = MakeScore(1, {6, 6}, 2);
    // Column 0 would leave a system of one bar, column 8 is in the last system, and column 40
    // doesn't exist. Each call returns false and must change neither the marks nor the sizes.
    EXPECT_FALSE(score->SetLayoutMarkAtBar(0, 1, true));
    EXPECT_FALSE(score->SetLayoutMarkAtBar(8, 2, true));
    EXPECT_FALSE(score->SetLayoutMarkAtBar(40, 1, true));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Column(score.get(), i)->GetLayoutMarkKind(), 0) << i;
    EXPECT_EQ(SystemSizes(score.get()), (QVector<int>{6, 6}));
}

// Taking back the user's spacing over the caret's bar: the space above systems (mode 0), the space above each
// system staff (mode 1). Only the caret's system loses its value; the others keep theirs.
TEST_F(BarEditsTest, SpacingResetsTakeBackTheUsersSpaceAboveOnlyOverTheCaretsSystem)
{
    struct Case
    {
        int nMode;
        int nCaretBar;
        int nSystem;
    };
    // The systems hold bars 0 to 3, 4 to 7 and 8 to 11, so caret bars 1, 5 and 9 mean systems 0, 1
    // and 2.
    const Case cases[] = {{0, 1, 0}, {0, 5, 1}, {1, 1, 0}, {1, 9, 2}};
    for (const Case& c : cases) {
        auto score = MakeScore(2, {4, 4, 4}, 3);
        for (CScSystem* system = score->GetFirstSystem(); system; system = system->GetNextSystem()) {
            // The system gets 50 and its staves 30, so a reset that hits the wrong kind of space
            // shows up in the values.
            system->SetAboveSpaceDeltaY(50);
            for (int i = 0; i < system->GetSystemStaffCount(); ++i)
                system->GetSystemStaffAt(i)->SetAboveSpaceDeltaY(30);
        }
        score->SetCaretBar(score->GetStaffAt(0)->GetBarAt(c.nCaretBar));
        score->ResetSystemSpacing(c.nMode);
        int index = 0;
        for (CScSystem* system = score->GetFirstSystem(); system; system = system->GetNextSystem(), ++index) {
            const bool reset = index == c.nSystem;
            // The value -1 stands for no spacing by the user. It is expected in one system and for
            // one of the two modes; a 0 would instead be a distance.
            EXPECT_EQ(system->GetAboveSpaceDeltaY(), reset && c.nMode == 0 ? -1 : 50)
                << "mode " << c.nMode << " system " << index;
            for (int i = 0; i < system->GetSystemStaffCount(); ++i)
                EXPECT_EQ(system->GetSystemStaffAt(i)->GetAboveSpaceDeltaY(), reset && c.nMode == 1 ? -1 : 30)
                    << "mode " << c.nMode << " system " << index << " staff " << i;
        }
    }
}

// The system widths reset puts the system's left edge right after its staff names and the page margin, and
// keeps its right edge where it stood.
TEST_F(BarEditsTest, TheSystemWidthResetStartsTheSystemAfterItsNamesAndKeepsItsRightEdge)
{
    auto score = MakeScore(1, {4, 4}, 2);
    CScPage* page = score->GetPage(0);
    page->SetLeftMargin(113);
    CScSystem* second = score->GetFirstSystem()->GetNextSystem();
    // Margin 113 plus indent 300 gives the new left edge, 413. The right edge was 700 + 1500 =
    // 2200 and stays there, so the width has to grow to 1787.
    second->SetIndent(300);
    second->SetPosX(700);
    second->SetWidth(1500);
    const int firstX = score->GetFirstSystem()->GetPosX();
    // Bar 6 is in the second system, bars 4 to 7, and makes that one the range of the reset.
    score->SetCaretBar(score->GetStaffAt(0)->GetBarAt(6));
    score->ResetSystemSpacing(2);
    EXPECT_EQ(second->GetPosX(), 413);
    EXPECT_EQ(second->GetPosX() + second->GetWidth(), 2200);
    EXPECT_EQ(score->GetFirstSystem()->GetPosX(), firstX) << "a system outside the range stays";
}

TEST_F(BarEditsTest, ABreakIsTakenAwayFromEveryColumnTheFirstToo)
{
    auto score = MakeScore(1, {6, 6}, 2);
    for (int column : {0, 5, 11}) {
        // The mark is set on the column directly, since SetLayoutMarkAtBar refuses a break at
        // columns 0 and 11. Taking one away has no such limits, so a mark that got there can be
        // removed.
        Column(score.get(), column)->SetLayoutMarkKind(1);
        EXPECT_TRUE(score->SetLayoutMarkAtBar(column, 0, false)) << column;
        EXPECT_EQ(Column(score.get(), column)->GetLayoutMarkKind(), 0) << column;
    }
}

TEST_F(BarEditsTest, EmptyPagesInsertedAtOneIndexStandInReverseOrderAfterAPageBreak)
{
    auto score = MakeScore(1, {4, 4}, 1);
    CScPage* model = score->GetPage(0);
    // An unusual margin, so the test can tell pages copied from the model from pages with default
    // values.
    model->SetLeftMargin(200);
    score->InsertEmptyPages(1, 3, model);
    ASSERT_EQ(score->GetPageCount(), 5);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_TRUE(score->GetPage(p)->IsUserEmptyPage()) << p;
        EXPECT_EQ(score->GetPage(p)->GetSystemCount(), 0) << p;
        EXPECT_EQ(score->GetPage(p)->GetLeftMargin(), 200) << p;
    }
    // The bar before the empty pages gets a page break; the bars after it would otherwise flow
    // back over them. The old second page moves from index 1 to 4 and still starts at bar 4.
    EXPECT_EQ(Column(score.get(), 3)->GetLayoutMarkKind(), 2);
    EXPECT_EQ(score->GetPage(4)->GetFirstBarNo(), 4);
}

TEST_F(BarEditsTest, PagesLikeThePreviousCopyItsSystemsAndTheFollowingPageStartsAfterTheNewBars)
{
    auto score = MakeScore(1, {3, 5, 4}, 2);
    // The page before index 1 holds systems of 3 and 5 bars, so the copy brings 8 new bars. It
    // starts at bar 8 and the old second page moves on to bar 16. Breaks at 7 and 15 fix both page
    // ends.
    ASSERT_TRUE(score->InsertPagesLikePrevious(1, 1));
    EXPECT_EQ(score->GetBarCount(), 12 + 8);
    CScPage* copy = score->GetPage(1);
    ASSERT_EQ(copy->GetSystemCount(), 2);
    EXPECT_EQ(copy->GetSystemAt(0)->GetFirstBarNo(), 8);
    EXPECT_EQ(copy->GetFirstBarNo(), 8);
    EXPECT_EQ(score->GetPage(2)->GetFirstBarNo(), 16);
    EXPECT_EQ(Column(score.get(), 7)->GetLayoutMarkKind(), 2);
    EXPECT_EQ(Column(score.get(), 15)->GetLayoutMarkKind(), 2);
    // There is no page before index 0 to copy, so the call is refused.
    EXPECT_FALSE(score->InsertPagesLikePrevious(0, 1));
}

TEST_F(BarEditsTest, AppendingPagesMovesTheFinalBarLineToTheNewLastBar)
{
    auto score = MakeScore(2, {4}, 1);
    for (CScStaff* staff : kit::AllStaves(score.get()))
        staff->GetBarAt(3)->SetEndBarLineKind(4);
    score->InsertPages(1, 1);
    ASSERT_GT(score->GetBarCount(), 4);
    EXPECT_GE(score->GetPageCount(), 2);
    for (CScStaff* staff : kit::AllStaves(score.get())) {
        // The old last bar goes back to a single line and kind 4 moves to the new end, so the
        // score isn't closed in the middle.
        EXPECT_EQ(staff->GetBarAt(3)->GetEndBarLineKind(), 1);
        EXPECT_EQ(staff->GetBarAt(staff->GetBarCount() - 1)->GetEndBarLineKind(), 4);
    }
}

TEST_F(BarEditsTest, APageOfFreshBarsBeforeTheFirstPageEnds)
{
    // Inserting at the front has no page to copy: fresh bars, at least ten, before the old first bar; the
    // bar rounds stop when an insertion makes no further page (bars of no width all fit one page here).
    auto score = MakeScore(1, {4}, 1);
    // The chord marks the old first bar. Its bar is found again through the chord after the
    // insertion, whatever index it has by then.
    CScStem* marker = AddChord(score->GetStaffAt(0)->GetBarAt(0), 0);
    score->InsertPageWithBars(0, 1);
    auto* oldFirst = qobject_cast<CScBar*>(marker->GetSuperObject());
    ASSERT_NE(oldFirst, nullptr);
    EXPECT_GE(oldFirst->GetBarNo(), 10);
    EXPECT_EQ(score->GetStaffAt(0)->GetBarCount(), score->GetBarCount());
    // A generous limit that only tells a loop that ended in time from one that went on adding
    // bars.
    EXPECT_LT(score->GetBarCount(), 200);
    EXPECT_EQ(score->GetFirstSystem()->GetFirstBarNo(), 0);
}

// ---- copying from another score
// ------------------------------------------------------------------------------------

TEST_F(BarEditsTest, BarsCopiedFromAnotherScoreLandAtTheStartWithTheirTempoAndAFinalBarLine)
{
    auto source = MakeScore(3, {8}, 1);
    AddChord(source->GetStaffAt(1)->GetBarAt(4), 0, {2});
    AddChord(source->GetStaffAt(2)->GetBarAt(5), 480, {6});
    source->SetTempoOverBars(4, 4, 80, 100, 1);
    auto target = MakeScore(3, {4}, 1);

    // Takes staves 1 to 2 and bars 4 to 7 of the source to staff 0, bar 0 of the target. The chord
    // in staff 1, bar 4 lands in staff 0, bar 0, and the one in staff 2, bar 5 in staff 1, bar 1.
    target->CopyBarsFromScore(source.get(), 1, 2, 4, 7);

    auto* copied = qobject_cast<CScStem*>(target->GetStaffAt(0)->GetBarAt(0)->GetFirstNote());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetNoteHead(0)->GetDiat(), 2);
    auto* second = qobject_cast<CScStem*>(target->GetStaffAt(1)->GetBarAt(1)->GetFirstNote());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTimePosition(), 480);
    // Only two staves were copied, so the third stays empty of notes; it still gets the final bar
    // line, which has to run through the whole score.
    EXPECT_EQ(target->GetStaffAt(2)->GetBarAt(0)->GetFirstNote(), nullptr);
    for (CScStaff* staff : kit::AllStaves(target.get()))
        EXPECT_EQ(staff->GetBarAt(3)->GetEndBarLineKind(), 4);
    // The ramp of source bar 4 arrives with the bars, and the target starts at the ramp's first
    // tempo, 80, not at the default.
    EXPECT_EQ(target->GetTempoAt(0, 0), 80);
}

TEST_F(BarEditsTest, ACopyRangePastTheSourcesEndIsClipped)
{
    auto source = MakeScore(1, {4}, 1);
    AddChord(source->GetStaffAt(0)->GetBarAt(3), 0);
    auto target = MakeScore(1, {8}, 1);
    // Bars 2 to 9 are asked for but the source ends at 3, so two bars are copied. Source bar 3
    // becomes target bar 1, and the six bars behind keep the target at eight.
    target->CopyBarsFromScore(source.get(), 0, 0, 2, 9);
    EXPECT_NE(target->GetStaffAt(0)->GetBarAt(1)->GetFirstNote(), nullptr);
    EXPECT_EQ(target->GetStaffAt(0)->GetBarCount(), 8);
}

} // namespace

namespace {

TEST_F(BarEditsTest, PreparedStaffNamesGiveEveryStaffANameAndShowThemOnTheOpeningSystem)
{
    auto score = MakeScore(2, {2, 2}, 2);
    score->GetStaffAt(0)->AddStaffName(CMString(QStringLiteral("Flute")), CMString(), CMString(), CMString(), 0, 0,
                                       CMString(QStringLiteral("Fl.")), 2);
    // A second name with nothing in it. The count of 1 below shows that it is dropped while
    // "Flute" stays, and staff 1, which had no name, is given one.
    score->GetStaffAt(0)->AddStaffName(CMString(), CMString(), CMString(), CMString(), 0, 0, CMString(), 0);
    score->PrepareStaffNames();
    EXPECT_EQ(score->GetStaffAt(1)->GetStaffNameCount(), 1);
    EXPECT_EQ(score->GetStaffAt(0)->GetStaffNameCount(), 1);
    // The display mode is changed as well: full names on the opening system and none on those
    // after it.
    EXPECT_EQ(score->GetHeadView()->GetShowStaffName(), 1);
    EXPECT_EQ(ShownName(score->GetFirstSystem()), 1);
    EXPECT_EQ(ShownName(score->GetFirstSystem()->GetNextSystem()), 0);
}

// ---- related scores
// -------------------------------------------------------------------------------------------------

TEST_F(BarEditsTest, AMeterChangeIsMadeAgainInThePartScores)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 8);
    CScPartScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    CScTimeSignMsg time;
    // Columns 4 and 5 change, so column 4 of the part score must be shorter and an upbeat bar,
    // while column 6 keeps its 1920.
    ScTimeSignRecord record = ThreeFour(score.get(), &time, 4, 2, true);
    CMString name(QStringLiteral("Meter"));
    ASSERT_TRUE(CScActionProcess::StartProcess(kTimeSignAction, score.get(), &name, true));
    score->ApplyTimeSignChange(&record);
    CScActionProcess::EndProcess(true, score.get(), &record, true);
    CScScore* partScore = part;
    EXPECT_EQ(partScore->GetPartList()->GetGuideBarAt(4)->GetBarDuration(), 1440);
    EXPECT_EQ(partScore->GetPartList()->GetGuideBarAt(6)->GetBarDuration(), 1920);
    EXPECT_TRUE(partScore->GetPartList()->GetGuideBarAt(4)->IsUpbeatBar());
}

} // namespace

namespace {

// ---- the two-page score
// ---------------------------------------------------------------------------------------------

constexpr int kDeleteBarsAction = MakeActionCode("DBar");
constexpr int kInsertBarsAction = MakeActionCode("ABar");

TEST_F(BarEditsTest, DeletingThePageEndOfTheTwoPageScoreKeepsItsRepeatBreakAndRestAndUndoesInOneStep)
{
    auto score = kit::MakeTwoPageScore();
    CMString name(QStringLiteral("Delete"));
    // The same first column and count as in the call of DeleteBars. EndProcess gets them as the
    // record of the step, so the two must agree.
    qint32 data[2] = {10, 2};
    ASSERT_TRUE(CScActionProcess::StartProcess(kDeleteBarsAction, score.get(), &name, true));
    score->DeleteBars(score->GetPartList(), 10, 2, false, true);
    CScActionProcess::EndProcess(true, score.get(), data, true);

    EXPECT_EQ(score->GetBarCount(), 22);
    EXPECT_TRUE(Column(score.get(), 9)->GetRepeatBarLine() & 0x02);
    // Columns 10 and 11 went. The repeat and the page break of column 11 are now at 9, and the
    // rest that started at 14 starts at 12 with its four bars unchanged.
    EXPECT_EQ(Column(score.get(), 9)->GetLayoutMarkKind(), 2);
    EXPECT_EQ(LongRests(score.get()), (QMap<int, int>{{12, 4}}));
    EXPECT_EQ(score->GetStaffAt(1)->GetBarAt(21)->GetEndBarLineKind(), 4);

    score->Undo();
    EXPECT_EQ(score->GetBarCount(), 24);
    EXPECT_EQ(score->GetStaffAt(1)->GetBarCount(), 24);
    EXPECT_TRUE(Column(score.get(), 11)->GetRepeatBarLine() & 0x02);
    // The repeat must leave column 9 again and not just reappear at 11, or the undone score would
    // have two.
    EXPECT_FALSE(Column(score.get(), 9)->GetRepeatBarLine() & 0x02);
    EXPECT_EQ(Column(score.get(), 11)->GetLayoutMarkKind(), 2);
    EXPECT_EQ(LongRests(score.get()), (QMap<int, int>{{14, 4}}));
}

TEST_F(BarEditsTest, BarsInsertedIntoTheTwoPageScoresRestAreUndoneInOneStep)
{
    auto score = kit::MakeTwoPageScore();
    CMString name(QStringLiteral("Insert"));
    qint32 data[3] = {0, 16, 2};
    ASSERT_TRUE(CScActionProcess::StartProcess(kInsertBarsAction, score.get(), &name, true));
    score->InsertBars(score->GetPartList(), 16, 2, false);
    CScActionProcess::EndProcess(true, score.get(), data, true);
    EXPECT_EQ(score->GetBarCount(), 26);
    // The rest covers columns 14 to 17, so the insertion at 16 cuts it in the middle: two bars
    // stay in front and the other two start at 18, after the new bars.
    EXPECT_EQ(LongRests(score.get()), (QMap<int, int>{{14, 2}, {18, 2}}));

    score->Undo();
    EXPECT_EQ(score->GetBarCount(), 24);
    EXPECT_EQ(LongRests(score.get()), (QMap<int, int>{{14, 4}}));
}

} // namespace

namespace {

TEST_F(BarEditsTest, AKeyChangeOfARangeSelectionChangesItsStavesOnlyWithTheKeyAsGiven)
{
    auto score = MakeScore(4, {4}, 1);
    // This part transposes, yet the key is expected exactly as given, one flat: for a range
    // selection it is not recalculated for the part.
    score->GetPartList()->GetPartAt(3)->SetPartTranspose(-2);
    score->GetPartList()->GetPartAt(3)->SetPartDiat(-1);
    CScSelect* selection = score->GetSelect();
    // Staves 1 and 3 without the one between them, so a change that treated the selection as a
    // block from first to last would wrongly reach staff 2.
    for (int staff : {1, 3}) {
        auto* item = new CScSelectRangeItem(selection);
        item->SetStaff(score->GetStaffAt(staff));
        item->SetStartBarNo(0);
        item->SetEndBarNo(1);
        selection->AddSubObject(item);
    }
    ASSERT_TRUE(selection->IsRangeSelectMode());
    CScKeySignMsg fMajor;
    fMajor.SetKey(2, 1);
    score->ApplyKeySignChange(score->GetStaffAt(1)->GetBarAt(0), &fMajor, 2, false, false, 0, false, false, 0);
    for (int staff = 0; staff < 4; ++staff) {
        const bool changed = staff == 1 || staff == 3;
        EXPECT_EQ(score->GetStaffAt(staff)->GetBarAt(1)->GetKeyAcciCount(), changed ? 1 : 0) << staff;
        EXPECT_EQ(score->GetStaffAt(staff)->GetBarAt(2)->GetKeyAcciCount(), 0) << staff;
    }
    EXPECT_EQ(score->GetStaffAt(3)->GetBarAt(0)->GetKeyAcciKind(), 2);
}

} // namespace

namespace {

TEST_F(BarEditsTest, KeyChangesAndDeletedBarsAreRepeatedInThePartScores)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 8);
    CScScore* partScore = score->CreatePartScore(1);
    ASSERT_NE(partScore, nullptr);
    CScKeySignMsg bFlat;
    bFlat.SetKey(2, 2);
    // Three bars from column 2, so columns 2 to 4 change. Bar 5 of the part score must keep its
    // old key, which shows that the length of the range was passed on too.
    score->ApplyKeySignChange(score->GetStaffAt(0)->GetBarAt(2), &bFlat, 3, true, false, 0, false, false, 0);
    EXPECT_EQ(partScore->GetStaffAt(0)->GetBarAt(3)->GetKeyAcciKind(), 2);
    EXPECT_EQ(partScore->GetStaffAt(0)->GetBarAt(3)->GetKeyAcciCount(), 2);
    EXPECT_EQ(partScore->GetStaffAt(0)->GetBarAt(5)->GetKeyAcciCount(), 0);

    CMString name(QStringLiteral("Delete"));
    qint32 data[2] = {1, 2};
    ASSERT_TRUE(CScActionProcess::StartProcess(kDeleteBarsAction, score.get(), &name, true));
    score->DeleteBars(score->GetPartList(), 1, 2, false, true);
    CScActionProcess::EndProcess(true, score.get(), data, true);
    EXPECT_EQ(score->GetBarCount(), 6);
    // Both the columns and the staff of the part score have to lose the two bars; if one of them
    // lagged behind, bars and columns would no longer match.
    EXPECT_EQ(partScore->GetBarCount(), 6);
    EXPECT_EQ(partScore->GetStaffAt(0)->GetBarCount(), 6);

    score->Undo();
    EXPECT_EQ(partScore->GetBarCount(), 8);
}

} // namespace

namespace {

// ---- multi-bar rests over changed bars
// ------------------------------------------------------------------------------------

struct ChangedRestCase
{
    QVector<int> changedColumns;
    QMap<int, int> longRests; // first column -> bar count
};

// GoogleTest finds this by its name and the type of the argument, and uses it to print the
// parameter; a failure then names the changed columns.
void PrintTo(const ChangedRestCase& c, std::ostream* out)
{
    *out << "changed";
    for (int column : c.changedColumns)
        *out << " " << column;
}

class ChangedBarsUnderALongRestTest : public BarEditsTest,
                                      public ::testing::WithParamInterface<ChangedRestCase>
{
};

TEST_P(ChangedBarsUnderALongRestTest, TheRestGivesWayToTheChangedBarsAndUndoesInOneStep)
{
    auto score = MakeScore(2, {10, 10}, 2);
    // The rest covers columns 10 to 17, the first eight bars of the second system.
    score->GetPartList()->MakeLongRest(Column(score.get(), 10), 8, false, true);
    ASSERT_EQ(LongRests(score.get()), (QMap<int, int>{{10, 8}}));

    CMString name(QStringLiteral("Edit"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Edit"), score.get(), &name, true));
    // Only the bar of one staff is marked, but a rest belongs to the column, so it has to open up
    // for all staves.
    for (int column : GetParam().changedColumns)
        MarkGuideBarForRespace(score->GetStaffAt(1)->GetBarAt(column));
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    EXPECT_EQ(LongRests(score.get()), GetParam().longRests);
    // The queue is shared and not part of the score. It must be empty once the step has ended, or
    // the leftovers would be worked off in a later edit.
    EXPECT_EQ(GetLongRestQueueLength(), 0);

    score->Undo();
    EXPECT_EQ(LongRests(score.get()), (QMap<int, int>{{10, 8}}));
}

// The meter the bars have already, applied again over part of a multi-bar rest, shows nothing new: the rest
// stays whole, where breaking it up left a row of empty bars.
TEST_F(BarEditsTest, TheSameMeterAppliedInsideAMultiBarRestLeavesTheRestWhole)
{
    auto score = MakeScore(2, {12, 8}, 2);
    score->GetPartList()->MakeLongRest(Column(score.get(), 10), 8, false, false);
    ASSERT_EQ(Column(score.get(), 13)->GetBarDuration(), 1920);
    CScTimeSignMsg time;
    ScTimeSignRecord record = ThreeFour(score.get(), &time, 13, 2, true);
    // Puts the signature back to 4/4 after ThreeFour made it 3/4. The record points to this
    // object, so it carries the meter that the bars have already.
    time.SetTimeUp(4);
    record.nMeterKind = 0;
    CMString name(QStringLiteral("Meter"));
    ASSERT_TRUE(CScActionProcess::StartProcess(kTimeSignAction, score.get(), &name, true));
    score->ApplyTimeSignChange(&record);
    CScActionProcess::EndProcess(true, score.get(), &record, true);

    EXPECT_EQ(LongRests(score.get()), (QMap<int, int>{{10, 8}}));
    EXPECT_EQ(Column(score.get(), 13)->GetBarDuration(), 1920);
}

// Column 13 splits 10 to 17 into three bars before it and four after it. Column 11 leaves column
// 10 alone in front, and a single bar is no rest, so only 12 to 17 remains. With 12, 13 and 16
// changed, 10 to 11 and 14 to 15 stay rests and 17 is left as an ordinary bar.
INSTANTIATE_TEST_SUITE_P(
    Columns, ChangedBarsUnderALongRestTest,
    ::testing::Values(
        // Both sides of a changed column stay rests; a single column left over is an ordinary bar.
        ChangedRestCase{{13}, {{10, 3}, {14, 4}}}, ChangedRestCase{{11}, {{12, 6}}},
        ChangedRestCase{{10}, {{11, 7}}}, ChangedRestCase{{17}, {{10, 7}}},
        ChangedRestCase{{12, 13, 16}, {{10, 2}, {14, 2}}},
        // Bars outside every rest queue nothing.
        ChangedRestCase{{3, 18}, {{10, 8}}}));

TEST_F(BarEditsTest, AMultiBarRestMadeOrBrokenFlowsTheBarsThroughTheSystemsAgain)
{
    // Every system starts where the one before it ends, and together they hold every bar.
    auto expectChained = [](CScScore* score) {
        // Holds the first bar that the next system must have. Ending at the bar count, it rules
        // out gaps, overlaps and bars left over at the end, without fixing the sizes.
        int next = 0;
        for (CScSystem* system = score->GetFirstSystem(); system; system = system->GetNextSystem()) {
            EXPECT_EQ(system->GetFirstBarNo(), next);
            next = system->GetFirstBarNo() + system->GetBarCount();
        }
        EXPECT_EQ(next, score->GetBarCount());
    };
    auto score = MakeScore(1, {4, 4, 4}, 3);
    CScPartList* parts = score->GetPartList();
    // The rest takes the first system's four bars into one: the bars of the next system move up into
    // the room it leaves.
    parts->MakeLongRest(Column(score.get(), 0), 4, false, true);
    ASSERT_EQ(LongRests(score.get()), (QMap<int, int>{{0, 4}}));
    const QVector<int> withRest = SystemSizes(score.get());
    // Four would mean that the system holds the rest alone and that nothing was pulled up behind
    // it.
    EXPECT_GT(withRest.first(), 4) << "the first system shows more than the rest";
    expectChained(score.get());
    // Broken, its four bars come back and push the others on.
    parts->BreakLongRest(Column(score.get(), 0), 4, true);
    EXPECT_TRUE(LongRests(score.get()).isEmpty());
    expectChained(score.get());
    // The bars inside a rest are hidden, so breaking it has to make them visible again, apart from
    // clearing its count.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Column(score.get(), i)->IsVisible()) << i;
}

TEST_F(BarEditsTest, AMeterChangeInsideAMultiBarRestShowsItsBars)
{
    // The rest reaches over the system break after column 11.
    auto score = MakeScore(2, {12, 8}, 2);
    score->GetPartList()->MakeLongRest(Column(score.get(), 10), 8, false, false);
    CScTimeSignMsg time;
    ScTimeSignRecord record = ThreeFour(score.get(), &time, 13, 2, true);
    record.nMeterKind = 0;
    CMString name(QStringLiteral("Meter"));
    ASSERT_TRUE(CScActionProcess::StartProcess(kTimeSignAction, score.get(), &name, true));
    score->ApplyTimeSignChange(&record);
    CScActionProcess::EndProcess(true, score.get(), &record, true);

    // Columns 13 and 14 get the new meter and must be seen. Of the rest over 10 to 17, three bars
    // stay in front and three behind.
    EXPECT_EQ(LongRests(score.get()), (QMap<int, int>{{10, 3}, {15, 3}}));
    EXPECT_TRUE(Column(score.get(), 13)->IsVisible());
    EXPECT_EQ(Column(score.get(), 13)->GetBarDuration(), 1440);
    // Every system shows its visible bars side by side, each from where the one before it ends.
    for (CScSystem* system = score->GetFirstSystem(); system; system = system->GetNextSystem()) {
        // Below 0 until the first visible bar of the system is met, which has nothing before it to
        // join on to.
        int x = -1;
        for (int b = system->GetFirstBarNo(); b < system->GetFirstBarNo() + system->GetBarCount(); ++b) {
            CScBar* bar = score->GetStaffAt(0)->GetBarAt(b);
            // Hidden bars of a rest take no room of their own, so the next visible bar is compared
            // with the last visible one.
            if (!Column(score.get(), b)->IsVisible())
                continue;
            EXPECT_GT(bar->GetBarRealWidth(), 0) << b;
            if (x >= 0) {
                EXPECT_EQ(bar->GetPosX(), x) << b;
            }
            x = bar->GetPosX() + bar->GetBarRealWidth();
        }
    }
    score->Undo();
    EXPECT_EQ(LongRests(score.get()), (QMap<int, int>{{10, 8}}));
}

// A new key inside a multi-bar rest, as a part score's player must read it: the bars in the new key show as
// bars and the rest goes on from the bar where the old key comes back; the key the bars have already leaves
// the rest whole.
TEST_F(BarEditsTest, AKeyChangeInsideAMultiBarRestShowsWhereTheKeyChanges)
{
    struct Case
    {
        const char* name;
        short sharps;
        QMap<int, int> longRests;
    };
    // D major changes bars 13 and 14, which leaves 10 to 12 and 15 to 17 as rests. C major is the
    // key that is there already, so nothing new has to be shown and the eight bars stay together.
    for (const Case& c : {Case{"D major", 2, {{10, 3}, {15, 3}}}, Case{"C major", 0, {{10, 8}}}}) {
        SCOPED_TRACE(c.name);
        auto score = MakeScore(2, {12, 8}, 2);
        score->GetPartList()->MakeLongRest(Column(score.get(), 10), 8, false, false);
        CScKeySignMsg key;
        key.SetKey(c.sharps > 0 ? 1 : 0, c.sharps);
        // The key goes to one staff only, yet the rest opens for the whole column, since a rest
        // can't be broken in one staff and whole in the other.
        score->ApplyKeySignChange(score->GetStaffAt(1)->GetBarAt(13), &key, 2, false, false, 0, false, false, 0);
        EXPECT_EQ(score->GetStaffAt(1)->GetBarAt(13)->GetKeyAcciCount(), c.sharps);
        EXPECT_EQ(LongRests(score.get()), c.longRests);
        EXPECT_EQ(GetLongRestQueueLength(), 0);

        score->Undo();
        EXPECT_EQ(LongRests(score.get()), (QMap<int, int>{{10, 8}}));
    }
}

} // namespace

namespace {

TEST_F(BarEditsTest, TheAutomaticStaffSizeShrinksTheStavesOfALargeScoreAndResizesItsPages)
{
    QStringList names;
    for (int i = 0; i < 24; ++i)
        names.append(QStringLiteral("Violin"));
    auto score = MakeNewScore(names, 4);
    CScScoreHeadSize* size = score->GetHeadSize();
    const double wanted = score->CalcAutoStaffSize();
    // The score needs so many staves that the size worked out is smaller than the present one;
    // otherwise applying it would prove nothing.
    ASSERT_LT(wanted, size->GetPrintStaffSize());
    score->ApplyAutoStaffSize();
    // The size set may differ slightly from the one worked out, so the two are compared with a
    // tolerance.
    EXPECT_NEAR(size->GetPrintStaffSize(), wanted, 0.05);
    ASSERT_GT(score->GetPageCount(), 0);
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        // A new staff size changes the page measures in the head size, so each existing page has
        // to take them over; a page left out would keep its old width and margins.
        EXPECT_EQ(page->GetWidth(), size->GetPageWidth()) << p;
        EXPECT_EQ(page->GetHeight(), size->GetPageHeight()) << p;
        EXPECT_EQ(page->GetLeftMargin(), size->GetPageMarginL()) << p;
        EXPECT_EQ(page->GetTopMargin(), size->GetPageMarginT()) << p;
    }
}

TEST_F(BarEditsTest, AScoreStartsWithAPickupOnceItsFirstColumnIsMadeOne)
{
    auto score = MakeScore(2, {4}, 1);
    EXPECT_FALSE(score->IsFirstBarPickup());
    CScTimeSignMsg time;
    // One bar from column 0 with the kind that marks the first column as an upbeat, which is what
    // the pickup question looks at.
    ScTimeSignRecord record = ThreeFour(score.get(), &time, 0, 1, true);
    CMString name(QStringLiteral("Meter"));
    ASSERT_TRUE(CScActionProcess::StartProcess(kTimeSignAction, score.get(), &name, true));
    score->ApplyTimeSignChange(&record);
    CScActionProcess::EndProcess(true, score.get(), &record, true);
    EXPECT_TRUE(score->IsFirstBarPickup());
    CScScore empty;
    // A score without columns has no first bar to ask, and the answer must be false and not a
    // crash.
    EXPECT_FALSE(empty.IsFirstBarPickup());
}

} // namespace

namespace {

// A break that moves with the bars it followed comes back to its own bar with an undo, and goes again with the
// redo; where two breaks meet, the page break stays.
TEST_F(BarEditsTest, ABreakMovedByBarsAppendedInsertedOrDeletedIsUndoneAndRedoneWithThem)
{
    enum class Edit { Append, InsertAfterTheBreak, Delete };
    struct Case
    {
        Edit edit;
        QMap<int, int> breaks;
        QMap<int, int> moved;
        int barsAfter;
    };
    // Bars appended after a break at the last bar carry it from 11 to 13, and a break further
    // forward stays. Deleting 4 and 5 moves the break of 5 to 3. If 3 has one already, the page
    // break, 2, wins from either side. A break behind the deleted bars only shifts, from 8 to 6.
    const Case cases[] = {
        {Edit::Append, {{11, 2}}, {{13, 2}}, 14},
        {Edit::Append, {{5, 1}, {11, 1}}, {{5, 1}, {13, 1}}, 14},
        {Edit::InsertAfterTheBreak, {{5, 1}}, {{7, 1}}, 14},
        {Edit::InsertAfterTheBreak, {{5, 2}}, {{7, 2}}, 14},
        {Edit::Delete, {{5, 2}}, {{3, 2}}, 10},
        {Edit::Delete, {{3, 1}, {5, 2}}, {{3, 2}}, 10},
        {Edit::Delete, {{3, 2}, {5, 1}}, {{3, 2}}, 10},
        {Edit::Delete, {{3, 1}, {5, 1}, {8, 1}}, {{3, 1}, {6, 1}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edit) * 100 + c.breaks.firstKey());
        auto score = MakeScore(2, {6, 6}, 2);
        // Written to the columns before the step is opened, so the undo below must restore these
        // breaks and not remove them.
        for (auto it = c.breaks.cbegin(); it != c.breaks.cend(); ++it)
            Column(score.get(), it.key())->SetLayoutMarkKind(static_cast<unsigned char>(it.value()));
        const auto breaks = [&score]() {
            QMap<int, int> found;
            for (int i = 0; i < score->GetBarCount(); ++i) {
                if (const int kind = Column(score.get(), i)->GetLayoutMarkKind())
                    found.insert(i, kind);
            }
            return found;
        };
        CMString name(QStringLiteral("Bars"));
        ASSERT_TRUE(CScActionProcess::StartProcess(kInsertBarsAction, score.get(), &name, true));
        switch (c.edit) {
        case Edit::Append:
            score->AppendBars(2);
            break;
        case Edit::InsertAfterTheBreak:
            // Inserts right behind the bar with the break. The break then follows to the last new
            // bar, from 5 to 7, so the new bars still belong to the system or page before it.
            score->GetPartList()->InsertBars(c.breaks.firstKey() + 1, 2, true, true);
            break;
        case Edit::Delete:
            score->DeleteBars(score->GetPartList(), 4, 2, false, true);
            break;
        }
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
        ASSERT_EQ(score->GetBarCount(), c.barsAfter);
        EXPECT_EQ(breaks(), c.moved);

        score->Undo();
        ASSERT_EQ(score->GetBarCount(), 12);
        // The whole map is compared. It catches a break left at its new place as well as one
        // missing from the old.
        EXPECT_EQ(breaks(), c.breaks);

        score->Redo();
        ASSERT_EQ(score->GetBarCount(), c.barsAfter);
        EXPECT_EQ(breaks(), c.moved);
        // A second undo after the redo shows that the redo left a step that can be taken back with
        // the same result.
        score->Undo();
        EXPECT_EQ(breaks(), c.breaks);
    }
}

} // namespace
