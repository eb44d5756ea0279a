/*
 * Checks the linked lists KF_List and KF_IPointerList, and the node cache that serves them, by
 * comparing their contents with literal vectors. Values and Pointers read a list from head to
 * tail, and ExpectConsistent adds the walk from tail to head, so a broken back link shows up even
 * when the forward order is right. Counted objects report construction and destruction through a
 * shared counter, which makes ownership visible from outside, and their keys drive the sorted
 * insertions and sorts. The node pool test reads a cache that outlives single lists, so it empties
 * that cache before counting.
 */
#include "score/spacing/KF_IPointerList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// With a null pAlive the object is a plain key carrier. Objects with a counter are handled by
// pointer, because the implicit copy constructor would leave the count alone while the copy's
// destructor lowers it.
struct Counted
{
    explicit Counted(int nKey, int* pAlive = nullptr) : nKey(nKey), pAlive(pAlive)
    {
        if (pAlive)
            ++*pAlive;
    }
    ~Counted()
    {
        if (pAlive)
            --*pAlive;
    }
    int nKey;
    int* pAlive;
};

// Distinct objects with the same key compare as 0, so the tests can tell by address where equal
// elements end up.
int CompareKeys(Counted const* pFirst, Counted const* pSecond)
{
    return pFirst->nKey < pSecond->nKey ? -1 : (pFirst->nKey > pSecond->nKey ? 1 : 0);
}

std::vector<int> Values(const KF_List<int>& list)
{
    std::vector<int> values;
    // GetNext returns the element at pos and moves pos on, leaving null after the last one, so the
    // loop needs no step of its own.
    for (void* pos = list.GetHeadPosition(); pos;)
        values.push_back(list.GetNext(pos));
    return values;
}

std::vector<Counted*> Pointers(const KF_List<Counted*>& list)
{
    std::vector<Counted*> pointers;
    for (void* pos = list.GetHeadPosition(); pos;)
        pointers.push_back(list.GetNext(pos));
    return pointers;
}

// Links in both directions agree with the count.
void ExpectConsistent(const KF_List<int>& list)
{
    std::vector<int> backward;
    for (void* pos = list.GetTailPosition(); pos;)
        backward.push_back(list.GetPrev(pos));
    std::vector<int> forward = Values(list);
    EXPECT_EQ(int(forward.size()), list.GetCount());
    // The backward walk yields the elements last to first; reading it through reverse iterators
    // restores list order for the comparison.
    EXPECT_EQ(std::vector<int>(backward.rbegin(), backward.rend()), forward);
}

TEST(KF_List, RemoveTailOnEmptyAndOneElementLists)
{
    KF_List<int> list;
    EXPECT_EQ(list.RemoveTail(), 0);
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail(7);
    // Taking out the only element must clear both end positions, not just the count, or the next
    // walk would start at a dropped node.
    EXPECT_EQ(list.RemoveTail(), 7);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(KF_List, InsertionAtNullPositionsGoesToTheEnds)
{
    KF_List<int> list;
    list.AddTail(2);
    // A null position means the head for AddElementAt and the tail for AddElementAfter: {2}
    // becomes {1, 2} and then {1, 2, 3}.
    list.AddElementAt(nullptr, 1);
    list.AddElementAfter(nullptr, 3);
    void* pMiddle = list.GetHeadPosition();
    list.GetNext(pMiddle); // now at 2
    list.AddElementAt(pMiddle, 15);
    list.AddElementAfter(pMiddle, 25);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 15, 2, 25, 3}));
    ExpectConsistent(list);
    // This comes after both insertions because pMiddle names the node of 2, which is gone
    // afterwards. Removing at a null position changes nothing.
    list.RemoveAt(pMiddle);
    list.RemoveAt(nullptr);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 15, 25, 3}));
    ExpectConsistent(list);
}

TEST(KF_List, SplitKeepsTheHeadPartAndHandsOverTheRest)
{
    struct Case
    {
        int nSplitAfter; // index of the split position, -1 for a null position
        std::vector<int> kept;
        std::vector<int> moved;
    };
    // The split position stays with the kept part: index 2 holds the value 3, so 1, 2, 3 stay and
    // 4 moves. A null position moves everything, and splitting at the tail still hands out a list,
    // only an empty one.
    const Case cases[] = {
        {-1, {}, {1, 2, 3, 4}},
        {0, {1}, {2, 3, 4}},
        {2, {1, 2, 3}, {4}},
        {3, {1, 2, 3, 4}, {}},
    };
    for (const Case& c : cases) {
        KF_List<int> list;
        std::vector<void*> positions;
        for (int v : {1, 2, 3, 4})
            positions.push_back(list.AddTail(v));
        KF_List<int>* pOut = nullptr;
        list.Split(c.nSplitAfter < 0 ? nullptr : positions[c.nSplitAfter], pOut);
        ASSERT_NE(pOut, nullptr);
        EXPECT_EQ(Values(list), c.kept) << "split after " << c.nSplitAfter;
        EXPECT_EQ(Values(*pOut), c.moved) << "split after " << c.nSplitAfter;
        ExpectConsistent(list);
        ExpectConsistent(*pOut);
        // Split allocates the second list and the caller owns it.
        delete pOut;
    }
}

TEST(KF_List, SortOrdersSignedValues)
{
    KF_List<int> list;
    // Negative values and a duplicate are included: an unsigned comparison would put -5 and -1
    // behind 3, and both 2s must survive.
    for (int v : {3, -1, 2, -5, 2, 0})
        list.AddTail(v);
    list.Sort();
    EXPECT_EQ(Values(list), (std::vector<int>{-5, -1, 0, 2, 2, 3}));
    ExpectConsistent(list);
}

TEST(KF_IPointerList, OwnershipFollowsTheAutoDeleteFlag)
{
    int nAlive = 0;
    std::vector<Counted*> objects;
    {
        KF_IPointerList<Counted> borrowing(0);
        for (int i = 0; i < 3; ++i) {
            objects.push_back(new Counted(i, &nAlive));
            borrowing.AddTail(objects.back());
        }
    }
    EXPECT_EQ(nAlive, 3);
    {
        // The three objects outlived the borrowing list, so this one can take them over and delete
        // them.
        KF_IPointerList<Counted> owning(1);
        for (Counted* p : objects)
            owning.AddTail(p);
        owning.AddTail(nullptr); // never deleted
        EXPECT_EQ(owning.Remove(objects[1]), 1);
        EXPECT_EQ(nAlive, 2);
        // The object was deleted by the first Remove; its old address now matches no entry, so the
        // result is 0 and nothing is deleted twice.
        EXPECT_EQ(owning.Remove(objects[1]), 0);
    }
    EXPECT_EQ(nAlive, 0);
}

TEST(KF_IPointerList, SortedInsertionPlacesEqualsOnEitherSide)
{
    Counted a(1), b(2), c(2), d(3);
    Counted equalForward(2), equalBackward(2);
    // The flag must be 0 here, since the elements are local variables that a list must not delete.
    KF_IPointerList<Counted> list(0);
    for (Counted* p : {&a, &b, &c, &d})
        list.AddTail(p);
    // The forward insertion passes all equal keys and lands between c and d; the backward one
    // passes them from the other side and lands between a and b.
    list.InsertSorted(&equalForward, CompareKeys);
    EXPECT_EQ(Pointers(list), (std::vector<Counted*>{&a, &b, &c, &equalForward, &d}));
    list.InsertSortedBackward(&equalBackward, CompareKeys);
    EXPECT_EQ(Pointers(list), (std::vector<Counted*>{&a, &equalBackward, &b, &c, &equalForward, &d}));

    KF_IPointerList<Counted> empty(0);
    empty.InsertSortedBackward(&a, CompareKeys);
    EXPECT_EQ(Pointers(empty), (std::vector<Counted*>{&a}));
}

TEST(KF_IPointerList, AppendMovesAllNodesAndCopyShares)
{
    Counted a(1), b(2), c(3);
    KF_IPointerList<Counted> first(0), second(0);
    first.AddTail(&a);
    second.AddTail(&b);
    second.AddTail(&c);
    // Append returns its argument, which is left empty but still belongs to the caller.
    EXPECT_EQ(first.Append(&second), &second);
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(Pointers(first), (std::vector<Counted*>{&a, &b, &c}));
    KF_IPointerList<Counted> empty(0);
    empty.Append(&first);
    EXPECT_EQ(Pointers(empty), (std::vector<Counted*>{&a, &b, &c}));

    KF_IPointerList<Counted>* pCopy = empty.Copy();
    EXPECT_EQ(pCopy->IsAutoDelete(), 0);
    EXPECT_EQ(Pointers(*pCopy), Pointers(empty));
    delete pCopy;

    KF_IPointerList<Counted>* pTail = nullptr;
    // SetAutoDelete returns the list, which allows the chained call. Splitting at the head keeps
    // only a, and the new list takes over the flag 0.
    empty.SetAutoDelete(0)->SplitOwned(empty.GetHeadPosition(), pTail);
    EXPECT_EQ(Pointers(*pTail), (std::vector<Counted*>{&b, &c}));
    EXPECT_EQ(pTail->IsAutoDelete(), 0);
    delete pTail;
}

// The merge sort the spacing queues use must give exactly the order of the bubble passes, equal keys
// included.
TEST(KF_IPointerList, StableSortMatchesTheBubbleSort)
{
    std::mt19937 random(7);
    for (int nRound = 0; nRound < 200; ++nRound) {
        // Sizes run from 0 to 39 with only six different keys, so empty lists and many ties both
        // occur. The fixed seed repeats the same rounds on each run.
        const int nSize = int(random() % 40);
        std::vector<Counted> objects;
        objects.reserve(nSize);
        for (int i = 0; i < nSize; ++i)
            objects.emplace_back(int(random() % 6));
        KF_IPointerList<Counted> bubble(0), merged(0);
        // Addresses are taken only once the vector is complete, since growth could move its
        // elements.
        for (Counted& o : objects) {
            bubble.AddTail(&o);
            merged.AddTail(&o);
        }
        bubble.Sort(CompareKeys);
        merged.SortStable(CompareKeys);
        // Pointers are compared, not keys, so two equal elements in swapped order fail the test.
        ASSERT_EQ(Pointers(merged), Pointers(bubble)) << "round " << nRound;
        std::vector<Counted*> backward;
        for (void* pos = merged.GetTailPosition(); pos;)
            backward.push_back(merged.GetPrev(pos));
        ASSERT_EQ(std::vector<Counted*>(backward.rbegin(), backward.rend()), Pointers(bubble));
    }
}

} // namespace

namespace {

// Dropped nodes wait in the thread's cache for the next list and leave it on a release.
TEST(KF_NodePool, DroppedNodesAreReusedAndReleased)
{
    // Lists used earlier on this thread may have left nodes behind, which would spoil the exact
    // counts below.
    KF_NodePool::ReleaseCache();
    std::vector<void*> firstPositions;
    {
        KF_List<int> list;
        for (int i = 0; i < 100; ++i)
            firstPositions.push_back(list.AddTail(i));
    }
    EXPECT_EQ(KF_NodePool::GetCachedBlockCount(), 100u);
    {
        KF_List<int> list;
        void* pos = list.AddTail(1);
        // Any of the earlier nodes will do; the order in which the cache hands them out is not
        // fixed here.
        EXPECT_NE(std::find(firstPositions.begin(), firstPositions.end(), pos), firstPositions.end());
        EXPECT_EQ(KF_NodePool::GetCachedBlockCount(), 99u);
    }
    KF_NodePool::ReleaseCache();
    EXPECT_EQ(KF_NodePool::GetCachedBlockCount(), 0u);
}

} // namespace
