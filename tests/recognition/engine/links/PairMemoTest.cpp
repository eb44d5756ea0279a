#include "recognition/engine/links/PairMemo.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A value no two test pairs share, so a pair answered with another pair's value shows.
int ValueOf(uint32_t a, uint32_t b)
{
    return static_cast<int>(a * 7919u + b * 104729u + 1u);
}

TEST(PairMemoTest, EachPairIsWorkedOutOnceAndKeepsItsValueWhileTheBlockGrows)
{
    PairMemo memo;
    int nComputed = 0;
    // Far more pairs than the first block holds, with both orders of each pair and record numbers
    // near the top of the range, so the block is rehashed several times with entries in it.
    const uint32_t kPairs = 3000;
    auto ask = [&](uint32_t a, uint32_t b) {
        return memo.Get(a, b, [&] {
            ++nComputed;
            return ValueOf(a, b);
        });
    };
    for (uint32_t k = 0; k < kPairs; ++k) {
        EXPECT_EQ(ask(k, k + 1), ValueOf(k, k + 1));
        EXPECT_EQ(ask(k + 1, k), ValueOf(k + 1, k));
        EXPECT_EQ(ask(0xFFFFFFF0u - k, k), ValueOf(0xFFFFFFF0u - k, k));
    }
    EXPECT_EQ(nComputed, static_cast<int>(3 * kPairs));
    EXPECT_EQ(memo.Size(), 3 * kPairs);
    for (uint32_t k = 0; k < kPairs; ++k) {
        EXPECT_EQ(ask(k, k + 1), ValueOf(k, k + 1));
        EXPECT_EQ(ask(k + 1, k), ValueOf(k + 1, k));
        EXPECT_EQ(ask(0xFFFFFFF0u - k, k), ValueOf(0xFFFFFFF0u - k, k));
    }
    EXPECT_EQ(nComputed, static_cast<int>(3 * kPairs)) << "a held pair was worked out again";
}

TEST(PairMemoTest, AReleasedMemoHoldsNothingAndWorksAgain)
{
    PairMemo memo;
    EXPECT_EQ(memo.Get(3, 4, [] { return 34; }), 34);
    EXPECT_EQ(memo.Get(3, 4, [] { return -1; }), 34);
    memo.Release();
    EXPECT_EQ(memo.Size(), 0u);
    // A page's pair numbers mean other pieces on the next page: nothing of the last one may answer.
    EXPECT_EQ(memo.Get(3, 4, [] { return 43; }), 43);
    EXPECT_EQ(memo.Size(), 1u);
}

// A memo of costs that may have been cut short keeps a held value while it serves and replaces it where not,
// without growing by a pair, also for pairs held before the block was rehashed.
TEST(PairMemoTest, AHeldValueThatDoesNotServeIsWorkedOutAgainAndReplaced)
{
    PairMemo memo;
    int nComputed = 0;
    const uint32_t kPairs = 2000;
    // Held values below 1000 serve every ask; larger ones only asks that allow them.
    auto ask = [&](uint32_t a, int nValue, int nAllowed) {
        return memo.GetUsable(
            a, a + 1, [&](int nHeld) { return nHeld < 1000 || nHeld <= nAllowed; },
            [&] {
                ++nComputed;
                return nValue;
            });
    };
    for (uint32_t k = 0; k < kPairs; ++k)
        EXPECT_EQ(ask(k, k % 2 == 0 ? 5 : 5000, 0), k % 2 == 0 ? 5 : 5000);
    EXPECT_EQ(nComputed, static_cast<int>(kPairs));
    struct Case
    {
        uint32_t nPair;
        int nValue;   // what a new computation gives
        int nAllowed; // the ask's limit
        int nExpected;
        bool bComputed;
    };
    const Case cases[] = {
        {0, 7, 0, 5, false},        // a small held value always serves
        {1, 7, 6000, 5000, false},  // a large one serves an ask that allows it
        {3, 7, 4999, 7, true},      // and is replaced where it does not
        {3, 9, 0, 7, false},        // the replacement is held from then on
        {kPairs + 5, 11, 0, 11, true}, // a new pair is worked out
    };
    for (const Case& c : cases) {
        const int nBefore = nComputed;
        EXPECT_EQ(ask(c.nPair, c.nValue, c.nAllowed), c.nExpected) << c.nPair;
        EXPECT_EQ(nComputed - nBefore, c.bComputed ? 1 : 0) << c.nPair;
    }
    EXPECT_EQ(memo.Size(), kPairs + 1);
}

} // namespace
