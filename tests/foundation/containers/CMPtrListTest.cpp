/*
 * Checks a doubly linked pointer list that is driven through POSITION values and takes its nodes
 * from blocks. ExpectList is the common check: it walks the list both ways and compares count,
 * emptiness, head and tail with one expected sequence. Positions returned by insertions are kept
 * and reused, so the tests depend on them staying valid while other nodes are added or removed.
 * ProbeList counts the block chain to show when nodes are recycled and when blocks are given back.
 */
#include "foundation/containers/CMPtrList.h"
#include "foundation/containers/CMPlex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int gObjects[16];
void* P(int n)
{
    return &gObjects[n];
}

std::vector<void*> Pointers(std::initializer_list<int> objects)
{
    std::vector<void*> result;
    for (int n : objects)
        result.push_back(P(n));
    return result;
}

// Reads the list both ways, so a broken back link shows as well as a broken forward link.
std::vector<void*> Forward(const CMPtrList& list)
{
    std::vector<void*> result;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        result.push_back(list.GetNext(pos));
    return result;
}

std::vector<void*> Backward(const CMPtrList& list)
{
    std::vector<void*> result;
    for (POSITION pos = list.GetTailPosition(); pos;)
        result.insert(result.begin(), list.GetPrev(pos));
    return result;
}

// Expects null from GetHead and GetTail of an empty list, so the same check serves empty and
// filled lists.
void ExpectList(const CMPtrList& list, const std::vector<void*>& expected)
{
    EXPECT_EQ(Forward(list), expected);
    EXPECT_EQ(Backward(list), expected);
    EXPECT_EQ(list.GetCount(), int(expected.size()));
    EXPECT_EQ(list.IsEmpty(), expected.empty());
    EXPECT_EQ(list.GetHead(), expected.empty() ? nullptr : expected.front());
    EXPECT_EQ(list.GetTail(), expected.empty() ? nullptr : expected.back());
}

// Exposes the block chain, which is otherwise only the list's business.
class ProbeList : public CMPtrList
{
public:
    explicit ProbeList(int nBlockSize = 10) : CMPtrList(nBlockSize) {}
    int BlockCount() const
    {
        int n = 0;
        for (CMPlex* p = m_pBlocks; p; p = p->pNext)
            ++n;
        return n;
    }
};

TEST(CMPtrListTest, EmptyListGivesNull)
{
    CMPtrList list;
    ExpectList(list, {});
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.RemoveTail(), nullptr);
    // Removing from an empty list must not push the count below zero.
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.FindIndex(0), nullptr);
}

TEST(CMPtrListTest, AddAndRemoveAtBothEnds)
{
    CMPtrList list;
    list.AddTail(P(1));
    list.AddTail(P(2));
    list.AddHead(P(0));
    list.AddTail(P(3));
    ExpectList(list, Pointers({0, 1, 2, 3}));

    EXPECT_EQ(list.RemoveHead(), P(0));
    ExpectList(list, Pointers({1, 2, 3}));
    EXPECT_EQ(list.RemoveTail(), P(3));
    ExpectList(list, Pointers({1, 2}));
    // Taking the last two nodes from the tail end checks that the head is cleared as well when the
    // list runs empty.
    EXPECT_EQ(list.RemoveTail(), P(2));
    EXPECT_EQ(list.RemoveTail(), P(1));
    ExpectList(list, {});
}

TEST(CMPtrListTest, InsertNextToAPosition)
{
    CMPtrList list;
    const POSITION posA = list.AddTail(P(0));
    const POSITION posC = list.AddTail(P(2));

    // Inside the list, at the tail, at the head, and with a null position.
    EXPECT_EQ(list.GetAt(list.InsertAfter(posA, P(1))), P(1));
    ExpectList(list, Pointers({0, 1, 2}));
    list.InsertAfter(posC, P(3));
    list.AddTail(P(4));
    ExpectList(list, Pointers({0, 1, 2, 3, 4}));
    // posA is still the head here, so this insertion has to move the head, while the one before
    // posC only links between two nodes.
    list.InsertBefore(posA, P(5));
    list.InsertBefore(posC, P(6));
    ExpectList(list, Pointers({5, 0, 1, 6, 2, 3, 4}));
    // With a null position InsertBefore adds at the head and InsertAfter at the tail, so 7 and 8
    // end up at opposite ends.
    list.InsertBefore(nullptr, P(7));
    list.InsertAfter(nullptr, P(8));
    ExpectList(list, Pointers({7, 5, 0, 1, 6, 2, 3, 4, 8}));
}

TEST(CMPtrListTest, RemoveAtRelinksTheNeighbours)
{
    struct Case
    {
        int index;
        std::vector<void*> expected;
    };
    // Index 0 removes the head, 1 an inner node and 3 the tail; each case relinks different
    // pointers.
    for (const Case& c :
         {Case{0, Pointers({1, 2, 3})}, Case{1, Pointers({0, 2, 3})}, Case{3, Pointers({0, 1, 2})}}) {
        CMPtrList list;
        for (int n : {0, 1, 2, 3})
            list.AddTail(P(n));
        list.RemoveAt(list.FindIndex(c.index));
        ExpectList(list, c.expected);
    }
}

TEST(CMPtrListTest, FindIndexAndFind)
{
    CMPtrList list;
    for (int n : {0, 1, 2, 1, 3})
        list.AddTail(P(n));
    EXPECT_EQ(list.FindIndex(0), list.GetHeadPosition());
    EXPECT_EQ(list.FindIndex(4), list.GetTailPosition());
    EXPECT_EQ(list.GetAt(list.FindIndex(2)), P(2));
    EXPECT_EQ(list.FindIndex(5), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    // P(1) is stored at indexes 1 and 3, so a search without a start must stop at the first.
    const POSITION first = list.Find(P(1));
    EXPECT_EQ(first, list.FindIndex(1));
    // The start position itself is skipped.
    EXPECT_EQ(list.Find(P(1), first), list.FindIndex(3));
    EXPECT_EQ(list.Find(P(1), list.FindIndex(3)), nullptr);
    EXPECT_EQ(list.Find(P(9)), nullptr);
}

TEST(CMPtrListTest, IterationReferencesWriteIntoTheList)
{
    CMPtrList list;
    list.AddTail(P(0));
    const POSITION second = list.AddTail(P(1));
    POSITION pos = list.GetHeadPosition();
    // GetNext returns a reference to the element it leaves and then advances pos, so P(5) lands in
    // the head while pos already names the second node.
    list.GetNext(pos) = P(5);
    EXPECT_EQ(pos, second);
    list.GetAt(pos) = P(6);
    // Called only for its step back; the returned element is ignored.
    list.GetPrev(pos);
    EXPECT_EQ(pos, list.GetHeadPosition());
    list.SetAt(second, P(7));
    ExpectList(list, Pointers({5, 7}));

    // A null position reads as null and writes nowhere.
    POSITION none = nullptr;
    // The loops in Forward and Backward stop on a null position, but a call made with one is
    // harmless and gives null.
    EXPECT_EQ(list.GetNext(none), nullptr);
    list.GetAt(nullptr) = P(3);
    list.SetAt(nullptr, P(3));
    list.RemoveAt(nullptr);
    ExpectList(list, Pointers({5, 7}));
}

TEST(CMPtrListTest, AddingAnotherListKeepsItsOrder)
{
    CMPtrList other;
    for (int n : {0, 1, 2})
        other.AddTail(P(n));
    CMPtrList list;
    list.AddTail(P(5));
    list.AddTail(&other);
    // The other list goes in front as a whole: 0, 1, 2 come before 5 in their own order, not
    // reversed as single AddHead calls in that order would leave them.
    list.AddHead(&other);
    ExpectList(list, Pointers({0, 1, 2, 5, 0, 1, 2}));
    ExpectList(other, Pointers({0, 1, 2}));

    // A list added to itself doubles instead of chasing its own new nodes.
    other.AddTail(&other);
    ExpectList(other, Pointers({0, 1, 2, 0, 1, 2}));
    CMPtrList self;
    self.AddTail(P(3));
    self.AddTail(P(4));
    self.AddHead(&self);
    ExpectList(self, Pointers({3, 4, 3, 4}));
}

TEST(CMPtrListTest, NodesComeFromBlocksThatAnEmptiedListGivesBack)
{
    ProbeList list(3);
    std::vector<POSITION> positions;
    for (int n = 0; n < 7; ++n)
        positions.push_back(list.AddTail(P(n)));
    // Seven nodes at three per block need three blocks, which leaves two of the nine nodes free.
    EXPECT_EQ(list.BlockCount(), 3);
    // Nodes of one block are handed out in address order.
    EXPECT_LT(reinterpret_cast<char*>(positions[0]), reinterpret_cast<char*>(positions[1]));
    EXPECT_LT(reinterpret_cast<char*>(positions[1]), reinterpret_cast<char*>(positions[2]));

    // Removed nodes are recycled before a new block is taken.
    list.RemoveAt(positions[3]);
    list.RemoveAt(positions[5]);
    list.AddTail(P(8));
    list.AddTail(P(9));
    list.AddTail(P(10));
    EXPECT_EQ(list.BlockCount(), 3);
    ExpectList(list, Pointers({0, 1, 2, 4, 6, 8, 9, 10}));

    // Removes one node at a time, to show that taking out the last node frees the blocks without a
    // call to RemoveAll.
    while (!list.IsEmpty())
        list.RemoveHead();
    EXPECT_EQ(list.BlockCount(), 0);

    list.AddTail(P(11));
    EXPECT_EQ(list.BlockCount(), 1);
    ExpectList(list, Pointers({11}));
}

TEST(CMPtrListTest, ABlockSizeBelowOneStillWorks)
{
    // A block size of 0 behaves as 1, so two nodes need two blocks.
    ProbeList list(0);
    list.AddTail(P(0));
    list.AddTail(P(1));
    EXPECT_EQ(list.BlockCount(), 2);
    ExpectList(list, Pointers({0, 1}));
}

} // namespace
