/*
 * Builds small scores from tables of columns, has the score's play order unroll them, and compares
 * the result with the column indexes expected in playing order. The parameterised tests carry
 * structure as data: a fixture method turns each row into repeat bar lines, pass masks, jump marks
 * and long rests before the order is built. The remaining tests set up guide bars by hand to check
 * position lookup, test play and the entry limit. Column indexes count from 0 throughout, whereas
 * a numbered jump's absolute target counts from 1.
 */
#include "../structure/StructureFixture.h"

#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/playback/CScPlayOrder.h"

#include <string>
#include <vector>

namespace {

// One column of a small score: its repeat bar lines, the passes it plays in (its ending), the jump mark it
// carries (-1 none) and the bars of a long rest starting there.
struct Column
{
    int repeat = 0; // bit 0 start, bit 1 end
    // Bit n-1 stands for pass n: 1 is the first pass, 2 the second, 3 both and 4 the third. The 0
    // of a plain column restricts nothing.
    int passMask = 0;
    // None is -1 because 0 is itself a kind, kDCalCoda.
    int mark = -1;
    int longRest = 0;
    // A numbered jump mark (-1 none): its jump type, count, target bar (from 1, or from the mark's bar when
    // relative).
    int jumpType = -1;
    // The arrival at the mark's bar on which types 0 and 1 act; the type 2 row leaves it at 0 and
    // still jumps.
    int count = 0;
    int target = 0;
    bool relative = false;
};

// One row of the table. The name becomes the test's suffix, so it must be unique and hold only
// letters and digits.
struct OrderCase
{
    const char* name;
    std::vector<Column> columns;
    std::vector<int> expected;
};

class PlayOrderTest : public StructureTest, public ::testing::WithParamInterface<OrderCase>
{
protected:
    CScScore score;

    // Column i of the table becomes guide bar i. Members left out of a row keep their defaults, so
    // {} is a plain bar. The returned staff belongs to the fixture's score, which googletest makes
    // anew for each row.
    CScGuideStaff* Build(const std::vector<Column>& columns)
    {
        BuildParts(&score, {1}, static_cast<int>(columns.size()));
        CScGuideStaff* guide = score.GetPartList()->GetGuideStaff();
        for (size_t i = 0; i < columns.size(); ++i) {
            CScGuideBar* bar = guide->GetGuideBarAt(static_cast<int>(i));
            bar->SetRepeatBarLine(columns[i].repeat);
            bar->SetPlayPassMask(columns[i].passMask);
            if (columns[i].mark >= 0) {
                auto* mark = new CScCodaMsg(bar);
                mark->SetCodaKind(static_cast<unsigned char>(columns[i].mark));
                bar->AddSubObject(mark);
            }
            // Tested apart from the plain mark, since type 0 is a real jump type; a column could
            // carry both marks.
            if (columns[i].jumpType >= 0) {
                auto* mark = new CScCodaMsg(bar);
                mark->SetCodaKind(CScCodaMsg::kNumberedCoda);
                mark->SetJumpType(static_cast<short>(columns[i].jumpType));
                mark->SetCount(static_cast<short>(columns[i].count));
                mark->SetTargetMeas(static_cast<short>(columns[i].target));
                mark->SetRelatived(columns[i].relative);
                bar->AddSubObject(mark);
            }
            if (columns[i].longRest > 0) {
                auto* rest = new CScLongRest(bar);
                rest->SetBarCount(static_cast<short>(columns[i].longRest));
                bar->AddSubObject(rest);
                // The long rest is given both as an object in the bar and as a flag on it.
                bar->SetFlag(CScGuideBar::kFlagLongRest, true, false);
            }
        }
        return guide;
    }
};

TEST_P(PlayOrderTest, UnrollsTheColumnsAsTheyAreHeard)
{
    const OrderCase& c = GetParam();
    CScPlayOrder* order = score.GetPlayOrderArray();
    // Build runs as the argument, so the score is filled before the unrolling starts.
    order->BuildPlayOrder(Build(c.columns), false);
    std::vector<int> got(order->GetEntries().begin(), order->GetEntries().end());
    EXPECT_EQ(got, c.expected);
}

// Kinds handed unchanged to SetCodaKind, so they have to match the codes CScCodaMsg uses.
constexpr int kDCalCoda = 0, kDSalFine = 3, kFine = 4, kDC = 5, kDCalFine = 2, kCoda = 7, kToCoda = 8,
              kSegno = 9;

// Two endings {2, 1} and {0, 2}: the first pass plays 0, 1, 2 and goes back, the second skips
// column 2 and plays 0, 1, 3. For numbered marks, absolute target 4 is column 3, and so is
// relative target 2 on a mark in column 1 (1 + 2). Target 9 in a score of three bars ends the
// order after the mark's own column. Fine stops only once a jump was taken; after an al Fine jump
// repeats are not taken again, but after a plain Da Capo they are.
INSTANTIATE_TEST_SUITE_P(
    Structures, PlayOrderTest,
    ::testing::Values(
        OrderCase{"Plain", {{}, {}, {}}, {0, 1, 2}},
        OrderCase{"SimpleRepeat", {{1}, {}, {2}, {}}, {0, 1, 2, 0, 1, 2, 3}},
        OrderCase{"FirstAndSecondEnding", {{1}, {}, {2, 1}, {0, 2}, {}}, {0, 1, 2, 0, 1, 3, 4}},
        OrderCase{"EndingForTwoPasses", {{1}, {2, 3}, {0, 4}, {}}, {0, 1, 0, 1, 0, 2, 3}},
        OrderCase{"FineOnlyAfterAJump", {{}, {0, 0, kFine}, {}, {0, 0, kDCalFine}, {}}, {0, 1, 2, 3, 0, 1}},
        OrderCase{"DaCapoAlFineSkipsRepeats",
                  {{1}, {2}, {0, 0, kFine}, {0, 0, kDCalFine}, {}},
                  {0, 1, 0, 1, 2, 3, 0, 1, 2}},
        OrderCase{"PlainDaCapoRepeatsAgain", {{1}, {2}, {0, 0, kDC}, {}}, {0, 1, 0, 1, 2, 0, 1, 0, 1, 2, 3}},
        OrderCase{
            "DalSegnoAlFine", {{}, {0, 0, kSegno}, {0, 0, kFine}, {0, 0, kDSalFine}, {}}, {0, 1, 2, 3, 1, 2}},
        OrderCase{"DaCapoAlCoda",
                  {{}, {0, 0, kToCoda}, {}, {0, 0, kDCalCoda}, {0, 0, kCoda}},
                  {0, 1, 2, 3, 0, 1, 4}},
        OrderCase{"LongRestCoversItsColumns", {{}, {0, 0, -1, 3}, {}, {}, {}}, {0, 1, 2, 3, 4}},
        // The repeat sign closing a long rest stands at the rest's last bar: the whole rest sounds twice.
        OrderCase{"ARepeatClosingALongRestRepeatsAllItsBars", {{1}, {0, 0, -1, 3}, {}, {2}, {}},
                  {0, 1, 2, 3, 0, 1, 2, 3, 4}},
        OrderCase{"NumberedGoToBarOnTheSecondTime",
                  {{1}, {0, 0, -1, 0, 0, 2, 4}, {2}, {}, {}},
                  {0, 1, 2, 0, 1, 3, 4}},
        OrderCase{"NumberedGoCountedFromItsOwnBar",
                  {{1}, {0, 0, -1, 0, 0, 2, 2, true}, {2}, {}, {}},
                  {0, 1, 2, 0, 1, 3, 4}},
        OrderCase{"NumberedGoAtTheRepeatsFirstBar",
                  {{1, 0, -1, 0, 0, 2, 3}, {2}, {}, {}},
                  {0, 1, 0, 2, 3}},
        OrderCase{"NumberedGoOnlyOnItsCount", {{}, {0, 0, -1, 0, 0, 2, 1}, {}}, {0, 1, 2}},
        OrderCase{"NumberedStopOnTheSecondTime", {{1}, {0, 0, -1, 0, 1, 2}, {2}, {}}, {0, 1, 2, 0, 1}},
        OrderCase{"NumberedGoToNextBarPassesTheRepeat", {{1}, {2, 0, -1, 0, 2}, {}}, {0, 1, 2}},
        OrderCase{"NumberedGoOutsideTheScoreEnds", {{}, {0, 0, -1, 0, 0, 1, 9}, {}}, {0, 1}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

class PlayOrderLimitTest : public StructureTest
{
protected:
    CScScore score;
};

// The order is 0, 1, 0, 1, 2. Position 4 holds column 2, position 5 is past the end and gives -1,
// and column 1, heard at positions 1 and 3, reports the earlier one.
TEST_F(PlayOrderLimitTest, APositionMapsBackToItsColumn)
{
    BuildParts(&score, {1}, 3);
    CScGuideStaff* guide = score.GetPartList()->GetGuideStaff();
    guide->GetGuideBarAt(0)->SetRepeatBarLine(1);
    guide->GetGuideBarAt(1)->SetRepeatBarLine(2);
    CScPlayOrder* order = score.GetPlayOrderArray();
    order->BuildPlayOrder(guide, false);
    ASSERT_EQ(order->GetCount(), 5);
    EXPECT_EQ(order->GetColumnAt(4), 2);
    EXPECT_EQ(order->GetColumnAt(5), -1);
    EXPECT_EQ(order->GetFirstPositionOf(2), 4);
    EXPECT_EQ(order->GetFirstPositionOf(1), 1);
}

// With the second argument true, hidden column 1 drops out and the repeat closing at column 2 is
// passed over, leaving 0, 2, 3.
TEST_F(PlayOrderLimitTest, TestPlayLeavesOutHiddenColumnsAndRepeatsNothing)
{
    BuildParts(&score, {1}, 4);
    CScGuideStaff* guide = score.GetPartList()->GetGuideStaff();
    guide->GetGuideBarAt(0)->SetRepeatBarLine(1);
    guide->GetGuideBarAt(2)->SetRepeatBarLine(2);
    guide->GetGuideBarAt(1)->SetVisible(false);
    CScPlayOrder* order = score.GetPlayOrderArray();
    order->BuildPlayOrder(guide, true);
    std::vector<int> got(order->GetEntries().begin(), order->GetEntries().end());
    EXPECT_EQ(got, (std::vector<int>{0, 2, 3}));
}

TEST_F(PlayOrderLimitTest, AnEndlessRepeatStopsAtTheLimit)
{
    // A repeat whose next column plays in every pass is taken again on each arrival.
    BuildParts(&score, {1}, 3);
    CScGuideStaff* guide = score.GetPartList()->GetGuideStaff();
    guide->GetGuideBarAt(0)->SetRepeatBarLine(1);
    guide->GetGuideBarAt(1)->SetRepeatBarLine(2);
    // All 32 bits set, so no pass number the mask can express leaves this column out. Without the
    // cap on entries the unrolling would not end.
    guide->GetGuideBarAt(2)->SetPlayPassMask(static_cast<int>(0xFFFFFFFFu));
    CScPlayOrder* order = score.GetPlayOrderArray();
    order->BuildPlayOrder(guide, false);
    EXPECT_EQ(order->GetCount(), CScPlayOrder::kMaxEntries);
}

} // namespace
