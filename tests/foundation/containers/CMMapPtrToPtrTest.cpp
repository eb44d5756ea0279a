/*
 * Exercises a pointer-to-pointer hash map through its public calls, with ProbeMap reading the
 * protected table and block pointers where results alone cannot show whether memory is held. Keys
 * and values are addresses inside gObjects, compared but not dereferenced. Iterate flattens a map
 * into an ordered list of pairs, so a test can check contents and order together. Several
 * expectations depend on all tested keys sharing one bucket, which EveryKeyHashesToZero pins down.
 */
#include "foundation/containers/CMMapPtrToPtr.h"
#include "foundation/containers/CMPlex.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

int gObjects[16];
void* P(int n)
{
    return &gObjects[n];
}

using Pairs = std::vector<std::pair<void*, void*>>;

// Collects pairs in the map's own order. GetNextAssoc moves pos on to the next association and
// must leave it null after the last one, since that is what ends the loop.
Pairs Iterate(const CMMapPtrToPtr& map)
{
    Pairs result;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        void* key = nullptr;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        result.emplace_back(key, value);
    }
    return result;
}

class ProbeMap : public CMMapPtrToPtr
{
public:
    explicit ProbeMap(int nBlockSize = 10) : CMMapPtrToPtr(nBlockSize) {}
    bool HasTable() const { return m_pHashTable != nullptr; }
    bool HasBlocks() const { return m_pBlocks != nullptr; }
};

TEST(CMMapPtrToPtrTest, NewMapHasNoTableAndFindsNothing)
{
    ProbeMap map;
    EXPECT_FALSE(map.HasTable());
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    // Starts from a non-null value, so that a failed Lookup writing null into its output would be
    // noticed.
    void* value = P(9);
    EXPECT_FALSE(map.Lookup(P(0), value));
    EXPECT_EQ(value, P(9));
    EXPECT_EQ(map.GetValueAt(P(0)), nullptr);
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    EXPECT_FALSE(map.RemoveKey(P(0)));
}

TEST(CMMapPtrToPtrTest, SetLookupAndOverwrite)
{
    CMMapPtrToPtr map;
    map.SetAt(P(0), P(10));
    map.SetAt(P(1), P(11));
    map[P(2)] = P(12);
    // The second write to P(0) replaces P(10) in place, so four writes leave a count of 3.
    map.SetAt(P(0), P(13));
    EXPECT_EQ(map.GetCount(), 3);

    void* value = nullptr;
    EXPECT_TRUE(map.Lookup(P(0), value));
    EXPECT_EQ(value, P(13));
    EXPECT_EQ(map.GetValueAt(P(2)), P(12));
    EXPECT_EQ(map.GetValueAt(P(3)), nullptr);

    // Indexing an absent key creates it holding null, and a stored null is found by Lookup.
    EXPECT_EQ(map[P(4)], nullptr);
    EXPECT_EQ(map.GetCount(), 4);
    value = P(9);
    EXPECT_TRUE(map.Lookup(P(4), value));
    EXPECT_EQ(value, nullptr);
    // A null key is a key like any other.
    map.SetAt(nullptr, P(15));
    EXPECT_EQ(map.GetValueAt(nullptr), P(15));
}

TEST(CMMapPtrToPtrTest, IterationRunsFromTheNewestKeyAndKeepsPlaces)
{
    CMMapPtrToPtr map;
    map.SetAt(P(1), P(11));
    map.SetAt(P(2), P(12));
    map.SetAt(P(3), P(13));
    EXPECT_EQ(Iterate(map), (Pairs{{P(3), P(13)}, {P(2), P(12)}, {P(1), P(11)}}));

    // Overwriting P(1) changes its value but leaves it last; moving it to the front would break
    // the order expected below.
    map.SetAt(P(1), P(14));
    EXPECT_EQ(Iterate(map), (Pairs{{P(3), P(13)}, {P(2), P(12)}, {P(1), P(14)}}));

    EXPECT_TRUE(map.RemoveKey(P(2)));
    EXPECT_FALSE(map.RemoveKey(P(2)));
    EXPECT_EQ(Iterate(map), (Pairs{{P(3), P(13)}, {P(1), P(14)}}));
}

TEST(CMMapPtrToPtrTest, RemovingEachPositionOfTheChain)
{
    // The keys share a bucket and the newest comes first, so the chain is 3, 2, 1: removing 1
    // unlinks its tail, 2 its middle and 3 its head.
    for (int removed = 1; removed <= 3; ++removed) {
        CMMapPtrToPtr map;
        for (int n = 1; n <= 3; ++n)
            map.SetAt(P(n), P(10 + n));
        EXPECT_TRUE(map.RemoveKey(P(removed)));
        Pairs expected;
        for (int n = 3; n >= 1; --n) {
            if (n != removed)
                expected.emplace_back(P(n), P(10 + n));
        }
        EXPECT_EQ(Iterate(map), expected) << removed;
    }
}

TEST(CMMapPtrToPtrTest, EveryKeyHashesToZero)
{
    CMMapPtrToPtr map;
    for (int n : {0, 1, 7, 15})
        EXPECT_EQ(map.HashKey(P(n)), 0u);
    EXPECT_EQ(map.HashKey(nullptr), 0u);
}

TEST(CMMapPtrToPtrTest, EmptiedMapGivesItsMemoryBackAndStartsAgain)
{
    // Five associations do not fit into one block of two, so giving the memory back has to cover
    // more than a single block.
    ProbeMap map(2);
    for (int n = 0; n < 5; ++n)
        map.SetAt(P(n), P(n + 10));
    EXPECT_TRUE(map.HasTable());
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(map.RemoveKey(P(n)));
    EXPECT_FALSE(map.HasTable());
    EXPECT_FALSE(map.HasBlocks());
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    map.SetAt(P(6), P(7));
    EXPECT_EQ(map.GetValueAt(P(6)), P(7));
    map.RemoveAll();
    EXPECT_FALSE(map.HasTable());
    EXPECT_TRUE(map.IsEmpty());
    // RemoveAll drops the table but keeps its size, which the next SetAt needs to build the table
    // again.
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    map.SetAt(P(8), P(9));
    EXPECT_EQ(Iterate(map), (Pairs{{P(8), P(9)}}));
}

TEST(CMMapPtrToPtrTest, InitHashTableServesOnlyAnEmptyMap)
{
    ProbeMap map;
    map.InitHashTable(5);
    EXPECT_EQ(map.GetHashTableSize(), 5u);
    EXPECT_TRUE(map.HasTable());
    map.SetAt(P(1), P(2));

    // Replacing the table of a filled map would lose its associations, and no buckets cannot hold any.
    map.InitHashTable(11);
    map.InitHashTable(0);
    EXPECT_EQ(map.GetHashTableSize(), 5u);
    EXPECT_EQ(map.GetValueAt(P(1)), P(2));

    map.RemoveAll();
    // Zero is refused for an empty map as well, so the size stays 5.
    map.InitHashTable(0);
    EXPECT_EQ(map.GetHashTableSize(), 5u);
    // With false the size is only recorded; the table appears with the first SetAt, which then
    // uses 3 buckets.
    map.InitHashTable(3, false);
    EXPECT_FALSE(map.HasTable());
    map.SetAt(P(3), P(4));
    EXPECT_EQ(map.GetHashTableSize(), 3u);
    EXPECT_EQ(map.GetValueAt(P(3)), P(4));
}

} // namespace
