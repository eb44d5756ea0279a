/*
 * Checks KF_Vector, which stores values under signed indexes and grows in both directions, and
 * KF_IVector, which holds pointers and may own them. Literal tables pin down capacity and base
 * after growth, while a random run compares the vector with a std::map that receives the same
 * changes. The ownership test follows a live-object counter through removal, splitting and
 * destruction.
 */
#include "score/spacing/KF_IVector.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>

namespace {

TEST(KF_Vector, FreshVectorIsEmpty)
{
    // The constructor argument is what Get returns for an unset index. The empty range is 0 to -1,
    // so a loop from minimum to maximum runs zero times, and INT_MIN stands for no next index.
    KF_Vector<int> vector(-7);
    EXPECT_EQ(vector.GetMinimum(), 0);
    EXPECT_EQ(vector.GetMaximum(), -1);
    EXPECT_EQ(vector.Get(5), -7);
    EXPECT_EQ(vector.GetNextIndex(0), INT_MIN);
    EXPECT_EQ(vector.GetCapacity(), 10);
    EXPECT_EQ(vector.GetBase(), 0);
}

// Growth from a fresh vector (capacity 10, base 0) by one Set: the step table with its spare slots.
TEST(KF_Vector, GrowthFollowsTheStepTable)
{
    struct Case
    {
        int nIndex;
        int nCapacity;
        // The index that slot 0 holds, so an index sits in slot index - base: with base -6, index
        // 12 is in slot 18 of 32.
        int nBase;
    };
    const Case cases[] = {
        {9, 10, 0},        // fits
        {-3, 32, -9},      // downward: spare 6, index -3 lands in slot 6
        {12, 32, -6},      // upward: old slots move up by 6
        {-20, 240, -40},   // two steps down: 32 leaves too little margin, 240 with spare 20
        {30, 240, -20},    // 32 and 60 leave too little margin, 240 with spare 20
        {1000, 1680, -60}, // 240, 560, 1120 and 1680 (+560 each above 500, spare 60)
    };
    for (const Case& c : cases) {
        KF_Vector<int> vector;
        vector.Set(c.nIndex, 42);
        EXPECT_EQ(vector.GetCapacity(), c.nCapacity) << "index " << c.nIndex;
        EXPECT_EQ(vector.GetBase(), c.nBase) << "index " << c.nIndex;
        EXPECT_EQ(vector.Get(c.nIndex), 42);
        EXPECT_EQ(vector.GetMinimum(), c.nIndex);
        EXPECT_EQ(vector.GetMaximum(), c.nIndex);
        // Storing the default value counts as removal: the range falls back to 0 to -1 instead of
        // staying at the index.
        vector.Set(c.nIndex, 0);
        EXPECT_EQ(vector.GetMinimum(), 0);
        EXPECT_EQ(vector.GetMaximum(), -1);
        EXPECT_EQ(vector.GetSetCount(), 0);
    }
}

// Random Sets and RemoveAts in both directions against a map: every entry keeps its index through the
// moves, and the range always spans exactly the set entries.
TEST(KF_Vector, EntriesSurviveGrowthAndTheRangeTracksThem)
{
    std::mt19937 random(3);
    KF_Vector<int> vector;
    std::map<int, int> expected;
    for (int nStep = 0; nStep < 3000; ++nStep) {
        const int nIndex = int(random() % 2001) - 1000;
        // Action 0 removes, action 1 stores 0, which must have the same effect, and actions 2 and
        // 3 store 1 to 50. Removals often hit unset indexes, which must change nothing.
        const int nAction = int(random() % 4);
        if (nAction == 0) {
            vector.RemoveAt(nIndex);
            expected.erase(nIndex);
        } else {
            const int nValue = nAction == 1 ? 0 : int(random() % 50) + 1;
            vector.Set(nIndex, nValue);
            if (nValue)
                expected[nIndex] = nValue;
            else
                expected.erase(nIndex);
        }
        ASSERT_EQ(vector.GetSetCount(), int(expected.size()));
        if (expected.empty()) {
            ASSERT_EQ(vector.GetMinimum(), 0);
            ASSERT_EQ(vector.GetMaximum(), -1);
        } else {
            // The map is ordered by key, so its first and last keys are the expected ends of the
            // range.
            ASSERT_EQ(vector.GetMinimum(), expected.begin()->first) << "step " << nStep;
            ASSERT_EQ(vector.GetMaximum(), expected.rbegin()->first) << "step " << nStep;
        }
    }
    for (int i = -1000; i <= 1000; ++i) {
        auto it = expected.find(i);
        ASSERT_EQ(vector.Get(i), it == expected.end() ? 0 : it->second) << "index " << i;
    }
    // GetNextIndex walks the set entries in order.
    int nIndex = vector.GetMinimum();
    // nIndex already stands on the first entry, so the comparison starts at the second. This needs
    // at least one entry left after the random steps.
    for (auto it = std::next(expected.begin()); it != expected.end(); ++it) {
        nIndex = vector.GetNextIndex(nIndex);
        ASSERT_EQ(nIndex, it->first);
    }
    EXPECT_EQ(vector.GetNextIndex(nIndex), INT_MIN);
    EXPECT_EQ(vector.GetNextIndex(vector.GetMinimum() - 1), INT_MIN); // below the range
}

TEST(KF_Vector, SplitAfterMovesTheUpperEntries)
{
    KF_Vector<int> vector;
    for (int i : {-4, 2, 5, 9})
        vector.Set(i, i * 10);
    KF_Vector<int>* pOut = nullptr;
    vector.SplitAfter(20, pOut);
    EXPECT_EQ(pOut, nullptr); // outside the range
    // The split index need not be set itself: 5 and 9 move and keep their indexes, while -4 and 2
    // stay.
    vector.SplitAfter(3, pOut);
    ASSERT_NE(pOut, nullptr);
    EXPECT_EQ(pOut->Get(5), 50);
    EXPECT_EQ(pOut->Get(9), 90);
    EXPECT_EQ(pOut->GetMinimum(), 5);
    EXPECT_EQ(pOut->GetMaximum(), 9);
    EXPECT_EQ(vector.GetMaximum(), 2);
    EXPECT_EQ(vector.Get(5), 0);
    EXPECT_EQ(vector.GetSetCount(), 2);
    delete pOut;

    // Splitting at the minimum leaves a single entry behind, so both ends of the range become -4.
    vector.SplitAfter(-4, pOut);
    ASSERT_NE(pOut, nullptr);
    EXPECT_EQ(pOut->Get(2), 20);
    EXPECT_EQ(vector.GetMinimum(), -4);
    EXPECT_EQ(vector.GetMaximum(), -4);
    delete pOut;
}

struct Tracked
{
    explicit Tracked(int* pAlive) : pAlive(pAlive) { ++*pAlive; }
    ~Tracked() { --*pAlive; }
    int* pAlive;
};

TEST(KF_IVector, OwningVectorDeletesRemovedAndRemainingObjects)
{
    int nAlive = 0;
    // Counted as well, which is why three owned objects make a total of 4. It lives on the stack,
    // so only a borrowing vector may hold it.
    Tracked kept(&nAlive);
    {
        KF_IVector<Tracked> owning(1);
        owning.Set(-2, new Tracked(&nAlive));
        owning.Set(3, new Tracked(&nAlive));
        owning.Set(7, new Tracked(&nAlive));
        EXPECT_EQ(nAlive, 4);
        // Removing an inner entry deletes its object but leaves the range at -2 to 7.
        owning.RemoveAt(3);
        EXPECT_EQ(nAlive, 3);
        EXPECT_EQ(owning.GetMinimum(), -2);
        EXPECT_EQ(owning.GetMaximum(), 7);

        KF_IVector<Tracked>* pLower = nullptr;
        // Only -2 lies below 0 and moves. The new vector inherits ownership, so deleting it also
        // deletes that object, leaving the one at 7 and kept.
        owning.SplitBeforeOwned(0, pLower);
        ASSERT_NE(pLower, nullptr);
        EXPECT_EQ(pLower->IsAutoDelete(), 1);
        EXPECT_NE(pLower->Get(-2), nullptr);
        EXPECT_EQ(owning.GetMinimum(), 7);
        delete pLower;
        EXPECT_EQ(nAlive, 2);
    }
    EXPECT_EQ(nAlive, 1);
    {
        KF_IVector<Tracked> borrowing(0);
        borrowing.Set(1, &kept);
        borrowing.RemoveAt(1);
    }
    EXPECT_EQ(nAlive, 1);
}

} // namespace
