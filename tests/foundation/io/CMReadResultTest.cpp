/*
 * Checks how a read outcome reports its status, message and offset, and how Merge folds a second
 * outcome into the first.
 */
#include "foundation/io/CMReadResult.h"

#include <gtest/gtest.h>

namespace {

TEST(CMReadResultTest, StatusesSayWhetherTheCallerMayKeepTheData)
{
    const CMReadResult ok;
    EXPECT_TRUE(ok.IsOk());
    EXPECT_TRUE(ok.IsUsable());
    // A result without a position reports -1, which keeps 0 free as a real offset.
    EXPECT_EQ(ok.GetOffset(), -1);
    EXPECT_TRUE(ok.GetMessage().isEmpty());

    const CMReadResult partial = CMReadResult::Partial(QStringLiteral("part scores dropped"), 120);
    EXPECT_TRUE(partial.IsPartial());
    EXPECT_TRUE(partial.IsUsable());
    EXPECT_EQ(partial.GetMessage(), QStringLiteral("part scores dropped"));
    EXPECT_EQ(partial.GetOffset(), 120);

    const CMReadResult failed = CMReadResult::Failed(QStringLiteral("length outside the chunk"), 7);
    EXPECT_TRUE(failed.IsFailed());
    EXPECT_FALSE(failed.IsUsable());
    EXPECT_EQ(failed.GetOffset(), 7);
}

// The offset kept is that of the first result that has one, not the smallest: failed at 12 then
// partial at 4 stays 12, while a partial without an offset takes the 9 of the second. Messages are
// joined with "; " in merge order, and an ok result adds neither text nor separator.
TEST(CMReadResultTest, MergeKeepsTheWorstStatusEveryMessageAndTheFirstOffset)
{
    struct Case
    {
        const char* name;
        CMReadResult first;
        CMReadResult second;
        CMReadResult expected;
    };
    const Case cases[] = {
        {"ok and ok", CMReadResult::Ok(), CMReadResult::Ok(), CMReadResult::Ok()},
        {"ok then partial", CMReadResult::Ok(), CMReadResult::Partial("b", 9), CMReadResult::Partial("b", 9)},
        {"partial then ok", CMReadResult::Partial("a", 4), CMReadResult::Ok(), CMReadResult::Partial("a", 4)},
        {"two partials", CMReadResult::Partial("a", 4), CMReadResult::Partial("b", 9),
         CMReadResult::Partial("a; b", 4)},
        {"partial without offset then one with", CMReadResult::Partial("a"), CMReadResult::Partial("b", 9),
         CMReadResult::Partial("a; b", 9)},
        {"partial then failed", CMReadResult::Partial("a", 4), CMReadResult::Failed("c", 12),
         CMReadResult::Failed("a; c", 4)},
        {"failed then partial", CMReadResult::Failed("c", 12), CMReadResult::Partial("a", 4),
         CMReadResult::Failed("c; a", 12)},
    };
    for (const Case& c : cases) {
        // Merge changes its object, and the table rows are const, so the work is done on a copy.
        CMReadResult merged = c.first;
        merged.Merge(c.second);
        EXPECT_EQ(merged.GetStatus(), c.expected.GetStatus()) << c.name;
        EXPECT_EQ(merged.GetMessage(), c.expected.GetMessage()) << c.name;
        EXPECT_EQ(merged.GetOffset(), c.expected.GetOffset()) << c.name;
    }
}

} // namespace
