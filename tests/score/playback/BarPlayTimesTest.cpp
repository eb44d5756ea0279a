#include "score/playback/BarPlayTimes.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A 3/4 bar whose objects stand where a page printed them: their time positions are places across the bar,
// as the scan layout keeps them.
class BarPlayTimesTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = std::make_unique<CScScore>();
        kit::BuildParts(score.get(), {1}, 1);
        kit::AppendSystem(kit::AppendPage(score.get()), 1);
        bar = score->GetStaffAt(0)->GetBarAt(0);
        auto* time = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
        ASSERT_NE(time, nullptr);
        time->SetTimeUp(3);
        time->SetTimeDn(4);
        Column()->SetBarTime(CMFraction(3, 4), false);
    }
    void TearDown() override
    {
        ApplicationMode::Set(ApplicationMode::kNotation);
        score.reset();
    }
    CScGuideBar* Column() { return score->GetPartList()->GetGuideStaff()->GetGuideBarAt(0); }
    // Type 2 a half, 3 a quarter; placed at a printed place.
    template <class Note> Note* Add(int place, unsigned char type, unsigned char voice, bool grace = false)
    {
        auto* note = new Note(bar);
        note->SetTimePosition(place);
        note->SetNoteDuration(type, 0);
        note->SetVoice(voice);
        note->SetGrace(grace);
        bar->AddSubObject(note);
        return note;
    }

    std::unique_ptr<CScScore> score;
    CScBar* bar = nullptr;
};

TEST_F(BarPlayTimesTest, EachVoicePlaysItsNotesOneAfterTheOtherAndMarksWithTheFirstVoice)
{
    // Voice 1: a half and a quarter; voice 2: three quarters printed a little apart from voice 1's.
    CScStem* half = Add<CScStem>(300, 2, 1);
    CScStem* grace = Add<CScStem>(850, 4, 1, true);
    CScStem* quarter = Add<CScStem>(900, 3, 1);
    CScStem* secondFirst = Add<CScStem>(310, 3, 2);
    CScStem* secondNext = Add<CScStem>(600, 3, 2);
    Add<CScRest>(1000, 3, 2);
    auto* dynamic = new CScDynamicMsg(bar);
    dynamic->SetTimePosition(880);
    bar->AddSubObject(dynamic);
    auto* late = new CScDynamicMsg(bar);
    late->SetTimePosition(1200);
    bar->AddSubObject(late);

    const BarPlayTimes times(bar, true);
    EXPECT_EQ(times.TimeOf(half), 0);
    EXPECT_EQ(times.TimeOf(quarter), 960);
    // A grace note takes no time: it stands where its voice has got to.
    EXPECT_EQ(times.TimeOf(grace), 960);
    EXPECT_EQ(times.TimeOf(secondFirst), 0);
    EXPECT_EQ(times.TimeOf(secondNext), 480);
    // A mark plays with the first voice's note printed at or after it; after the last, at that voice's end.
    EXPECT_EQ(times.TimeOf(dynamic), 960);
    EXPECT_EQ(times.TimeOf(late), 1440);
    EXPECT_EQ(times.GetLength(), 1440);

    // In the notation layout the time positions are the times.
    const BarPlayTimes written(bar, false);
    EXPECT_EQ(written.TimeOf(quarter), 900);
    EXPECT_EQ(written.TimeOf(dynamic), 880);

    // The column lasts as long as its longest voice, not as far as its last note was printed.
    ApplicationMode::Set(ApplicationMode::kScan);
    EXPECT_EQ(Column()->GetMaxDuration(), 1440);
}

TEST_F(BarPlayTimesTest, AWholeRestAloneInItsVoiceLastsTheBar)
{
    CScRest* rest = Add<CScRest>(400, 1, 1);
    CScStem* first = Add<CScStem>(200, 3, 2);
    CScStem* next = Add<CScStem>(700, 2, 2);
    const BarPlayTimes times(bar, true);
    EXPECT_EQ(times.TimeOf(rest), 0);
    EXPECT_EQ(times.TimeOf(first), 0);
    EXPECT_EQ(times.TimeOf(next), 480);
    // The rest in 3/4 is three quarters, not a whole note's four.
    EXPECT_EQ(times.GetLength(), 1440);
}

} // namespace
