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

} // namespace
