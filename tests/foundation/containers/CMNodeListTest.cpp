/*
 * Checks a doubly linked list whose nodes are handed out directly as CNode pointers. ProbeNodeList
 * exposes the protected ends and walks the links in both directions, and ExpectList compares both
 * walks with one expected sequence. The tests cover refused null data, insertion at the end and in
 * the middle, and removal at each position.
 */
#include "foundation/containers/CMNodeList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int gObjects[8];
void* P(int n)
{
    return &gObjects[n];
}

class ProbeNodeList : public CMNodeList
{
public:
    CNode* First() const { return m_pFirst; }
    CNode* Last() const { return m_pLast; }

    // Both directions, so that a broken back link shows as well as a broken forward link.
    std::vector<void*> Forward() const
    {
        std::vector<void*> result;
        for (CNode* p = m_pFirst; p; p = p->pNext)
            result.push_back(p->data);
        return result;
    }
    std::vector<void*> Backward() const
    {
        std::vector<void*> result;
        // Inserting at the front undoes the backward walk, so an intact list gives the same
        // sequence as Forward.
        for (CNode* p = m_pLast; p; p = p->pPrev)
            result.insert(result.begin(), p->data);
        return result;
    }
};

std::vector<void*> Pointers(std::initializer_list<int> objects)
{
    std::vector<void*> result;
    for (int n : objects)
        result.push_back(P(n));
    return result;
}

void ExpectList(const ProbeNodeList& list, const std::vector<void*>& expected)
{
    EXPECT_EQ(list.Forward(), expected);
    EXPECT_EQ(list.Backward(), expected);
}

TEST(CMNodeListTest, NullDataIsRefused)
{
    ProbeNodeList list;
    EXPECT_EQ(list.AddTail(nullptr), nullptr);
    // A null node alone means append, as a later test shows, but null data is refused first and
    // the list stays empty.
    EXPECT_EQ(list.InsertAfter(nullptr, nullptr), nullptr);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);

    CMNodeList::CNode* pNode = list.AddTail(P(0));
    EXPECT_EQ(list.InsertAfter(pNode, nullptr), nullptr);
    ExpectList(list, Pointers({0}));
}

TEST(CMNodeListTest, AddTailAndInsertAfterLinkBothWays)
{
    ProbeNodeList list;
    CMNodeList::CNode* pFirst = list.AddTail(P(0));
    CMNodeList::CNode* pSecond = list.AddTail(P(2));
    EXPECT_EQ(pFirst->pPrev, nullptr);

    CMNodeList::CNode* pMiddle = list.InsertAfter(pFirst, P(1));
    EXPECT_EQ(pSecond->pPrev, pMiddle);
    EXPECT_EQ(pMiddle->pPrev, pFirst);
    EXPECT_EQ(pMiddle->pNext, pSecond);
    ExpectList(list, Pointers({0, 1, 2}));

    // Inserting after the last node has to move m_pLast too, or the append that follows would link
    // to the wrong node.
    CMNodeList::CNode* pLast = list.InsertAfter(pSecond, P(3));
    EXPECT_EQ(list.Last(), pLast);
    list.InsertAfter(nullptr, P(4));
    ExpectList(list, Pointers({0, 1, 2, 3, 4}));
}

TEST(CMNodeListTest, RemoveMovesTheEnds)
{
    for (int removed = 0; removed < 3; ++removed) {
        ProbeNodeList list;
        std::vector<CMNodeList::CNode*> nodes;
        for (int n = 0; n < 3; ++n)
            nodes.push_back(list.AddTail(P(n)));
        // Removing 0 moves the first pointer, 2 moves the last, and 1 only joins its neighbours.
        list.Remove(nodes[removed]);
        std::vector<void*> expected;
        for (int n = 0; n < 3; ++n) {
            if (n != removed)
                expected.push_back(P(n));
        }
        ExpectList(list, expected);
    }

    ProbeNodeList single;
    single.Remove(nullptr);
    single.Remove(single.AddTail(P(0)));
    EXPECT_EQ(single.First(), nullptr);
    EXPECT_EQ(single.Last(), nullptr);
    // Adding after the only node was removed shows that both ends were reset and the list can be
    // used again.
    single.AddTail(P(1));
    single.RemoveAll();
    ExpectList(single, {});
    EXPECT_EQ(single.Last(), nullptr);
}

} // namespace
