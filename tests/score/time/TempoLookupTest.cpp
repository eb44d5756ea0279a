#include "score/time/TempoLookup.h"

#include "score/barsymbols/CScSerialTempoMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/spacing/CScGuideBar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kQuarterTicks = 480;
constexpr int kBarTicks = 1920; // a 4/4 column at 480 ticks per quarter

// A row of columns with tempo carriers placed by the tests.
class TempoLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_guideStaff = std::make_unique<CScObjectList>();
        m_guideStaff->SetObjectKind(ScKind::kGuideStaff);
        for (int i = 0; i < 8; ++i) {
            auto* column = new CScGuideBar(m_guideStaff.get());
            column->SetBarDuration(kBarTicks);
            m_guideStaff->AddSubObject(column);
        }
    }

    CScGuideBar* Column(int index) { return qobject_cast<CScGuideBar*>(m_guideStaff->GetSubObjectAt(index)); }

    CScTempoMsg* AddMark(int column, int ticks, short tempo)
    {
        auto* mark = new CScTempoMsg(Column(column));
        mark->SetTimePosition(ticks);
        mark->SetPlayValue(tempo);
        Column(column)->AddSubObject(mark);
        return mark;
    }

    CScSerialTempoMsg* AddRamp(int column, short start, short end)
    {
        auto* ramp = new CScSerialTempoMsg(Column(column));
        ramp->SetStartTempo(start);
        ramp->SetEndTempo(end);
        Column(column)->AddSubObject(ramp);
        return ramp;
    }

    int TempoAt(int bar, int ticks)
    {
        return GetTempoInColumns(m_guideStaff.get(), bar, ticks, kQuarterTicks);
    }
    CScObject* MarkAt(int bar, int ticks) { return GetTempoMarkInColumns(m_guideStaff.get(), bar, ticks); }

    std::unique_ptr<CScObjectList> m_guideStaff;
};

TEST_F(TempoLookupTest, AMarkHoldsUntilTheNextOne)
{
    CScTempoMsg* ninety = AddMark(2, 0, 90); // bar 3
    EXPECT_EQ(TempoAt(0, 0), ScTempo::kDefaultTempo);
    EXPECT_EQ(TempoAt(1, 1900), ScTempo::kDefaultTempo);
    EXPECT_EQ(TempoAt(2, 0), 90);
    EXPECT_EQ(TempoAt(4, 0), 90); // bar 5
    EXPECT_EQ(MarkAt(4, 0), ninety);
    EXPECT_EQ(MarkAt(0, 0), nullptr);

    CScTempoMsg* slower = AddMark(4, 960, 60);
    CScTempoMsg* faster = AddMark(4, 1440, 140);
    EXPECT_EQ(TempoAt(4, 959), 90); // the column's marks lie later: the earlier column's mark holds
    EXPECT_EQ(MarkAt(4, 959), ninety);
    EXPECT_EQ(TempoAt(4, 960), 60);
    EXPECT_EQ(MarkAt(4, 1000), slower);
    EXPECT_EQ(TempoAt(4, 1500), 140);
    EXPECT_EQ(MarkAt(4, 1500), faster);
    EXPECT_EQ(TempoAt(7, 0), 140); // later columns take the column's last mark
    EXPECT_EQ(MarkAt(7, 0), faster);
}

TEST_F(TempoLookupTest, AMarkLaterInTheFirstMarkedColumnDoesNotGovernTheStart)
{
    AddMark(1, 960, 70);
    EXPECT_EQ(TempoAt(1, 0), ScTempo::kDefaultTempo);
    // The mark and the tempo agree: no carrier governs the place.
    EXPECT_EQ(MarkAt(1, 0), nullptr);
    EXPECT_EQ(TempoAt(1, 960), 70);
}

TEST_F(TempoLookupTest, ColumnsOutsideTheRowHaveTheDefaultTempo)
{
    AddMark(0, 0, 90);
    EXPECT_EQ(TempoAt(8, 0), ScTempo::kDefaultTempo);
    EXPECT_EQ(TempoAt(-1, 0), ScTempo::kDefaultTempo);
    EXPECT_EQ(MarkAt(8, 0), nullptr);
    EXPECT_EQ(GetTempoInColumns(nullptr, 0, 0, kQuarterTicks), ScTempo::kDefaultTempo);
    EXPECT_EQ(GetTempoMarkInColumns(nullptr, 0, 0), nullptr);
}

TEST_F(TempoLookupTest, AGradualChangeGovernsItsColumnAndHandsOnItsEndTempo)
{
    AddMark(0, 0, 90);
    CScSerialTempoMsg* ramp = AddRamp(2, 60, 120);
    AddMark(2, 0, 200); // ignored while the column has a gradual change
    EXPECT_EQ(TempoAt(1, 0), 90);
    EXPECT_EQ(TempoAt(2, 0), 60);
    EXPECT_EQ(TempoAt(2, 960), 90);
    EXPECT_EQ(MarkAt(2, 960), ramp);
    EXPECT_EQ(TempoAt(3, 0), 120);
    EXPECT_EQ(MarkAt(5, 100), ramp);
}

struct RampCase
{
    int nStart;
    int nEnd;
    int nTicks;
    int nTempo;
};

TEST(SerialTempoTest, RampStepsEveryThirtySecondWithoutOvershoot)
{
    const RampCase cases[] = {
        {60, 120, 0, 60},     {60, 120, 59, 60},    {60, 120, 60, 62}, // 60/32 = 1.875 → 2
        {60, 120, 960, 90},   {60, 120, 1919, 118}, {60, 120, 1920, 120}, {60, 120, 5000, 120},
        {120, 60, 960, 90},   {120, 60, 1919, 62},  {120, 60, 1920, 60},  {120, 60, 60, 118},
        {100, 100, 960, 100}, {60, 120, -10, 60},
    };
    for (const RampCase& c : cases) {
        EXPECT_EQ(GetSerialTempoAt(c.nStart, c.nEnd, kBarTicks, kQuarterTicks, c.nTicks), c.nTempo)
            << c.nStart << " to " << c.nEnd << " at " << c.nTicks;
    }
}

TEST(SerialTempoTest, RampStaysBetweenItsTempiAndMovesOneWay)
{
    for (int end : {120, 60, 61, 239}) {
        int previous = 90;
        for (int ticks = 0; ticks <= kBarTicks + 100; ++ticks) {
            const int tempo = GetSerialTempoAt(90, end, kBarTicks, kQuarterTicks, ticks);
            EXPECT_GE(tempo, std::min(90, end)) << "end " << end << " at " << ticks;
            EXPECT_LE(tempo, std::max(90, end)) << "end " << end << " at " << ticks;
            if (end > 90)
                EXPECT_GE(tempo, previous) << "end " << end << " at " << ticks;
            else
                EXPECT_LE(tempo, previous) << "end " << end << " at " << ticks;
            previous = tempo;
        }
        EXPECT_EQ(previous, end);
    }
}

TEST(SerialTempoTest, DegenerateColumnsAndResolutionsDoNotDivideByZero)
{
    // A resolution below 8 ticks per quarter has no thirty-second step.
    EXPECT_EQ(GetSerialTempoAt(60, 120, kBarTicks, 4, 0), 60);
    EXPECT_EQ(GetSerialTempoAt(60, 120, kBarTicks, 0, kBarTicks), 120);
    // A column shorter than one step.
    EXPECT_EQ(GetSerialTempoAt(60, 120, 30, kQuarterTicks, 10), 60);
    EXPECT_EQ(GetSerialTempoAt(60, 120, 0, kQuarterTicks, 0), 120);
}

} // namespace
