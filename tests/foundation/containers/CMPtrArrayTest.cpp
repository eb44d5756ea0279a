/*
 * Checks the bounds, growth, search, insertion and copying rules of an untyped pointer array, then
 * the typed wrapper laid over it. Make builds an array from object numbers, while Contents and
 * Pointers turn the actual and expected state into vectors that compare in one step. Bad indexes
 * are absorbed: reads give null and writes change nothing, without an error being reported. The
 * typed tests repeat the main operations through CMTypedPtrArray to show that elements come back
 * with their own pointer type.
 */
#include "foundation/containers/CMPtrArray.h"
#include "foundation/containers/CMTypedPtrArray.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Distinct addresses to store; the arrays never touch what they point to.
int gObjects[8];
void* P(int n)
{
    return &gObjects[n];
}

CMPtrArray Make(std::initializer_list<int> objects)
{
    CMPtrArray array;
    for (int n : objects)
        array.Add(P(n));
    return array;
}

// Copies GetSize() elements starting at GetData(), so this also checks that the storage is
// contiguous.
std::vector<void*> Contents(const CMPtrArray& array)
{
    return std::vector<void*>(array.GetData(), array.GetData() + array.GetSize());
}

std::vector<void*> Pointers(std::initializer_list<int> objects)
{
    std::vector<void*> result;
    for (int n : objects)
        result.push_back(P(n));
    return result;
}

TEST(CMPtrArrayTest, ReadsOutsideTheArrayGiveNull)
{
    const CMPtrArray empty;
    EXPECT_EQ(empty.GetAt(0), nullptr);
    EXPECT_EQ(empty.GetUpperBound(), -1);

    const CMPtrArray array = Make({0, 1, 2});
    for (int index : {-1, 3, 1000, INT_MIN}) {
        EXPECT_EQ(array.GetAt(index), nullptr) << index;
        EXPECT_EQ(array[index], nullptr) << index;
    }
    EXPECT_EQ(array.GetAt(2), P(2));
    EXPECT_EQ(array[0], P(0));
    EXPECT_EQ(array.GetUpperBound(), 2);
}

TEST(CMPtrArrayTest, WritesOutsideTheArrayDoNothing)
{
    CMPtrArray array = Make({0, 1});
    array.SetAt(-1, P(5));
    array.SetAt(2, P(5));
    array.SetAtGrow(-1, P(5));
    array.SetSize(-3);
    array.RemoveAt(-1);
    // Index 1 is valid, but two elements from there would end at 3 in an array of 2. The whole
    // call is refused rather than cut down to the one element that exists.
    array.RemoveAt(1, 2);
    array.RemoveAt(0, -1);
    // Index 2, equal to the size, would append; 3 lies beyond that, and InsertAt does not pad the
    // gap as SetAtGrow does.
    array.InsertAt(3, P(5));
    array.InsertAt(-1, P(5));
    array.InsertAt(0, P(5), -2);
    array.Swap(0, 2);
    array.Swap(-1, 0);
    EXPECT_EQ(Contents(array), Pointers({0, 1}));

    array.SetAt(1, P(5));
    EXPECT_EQ(Contents(array), Pointers({0, 5}));
}

TEST(CMPtrArrayTest, AddReturnsTheIndexAndGrowthFillsWithNull)
{
    CMPtrArray array;
    EXPECT_EQ(array.Add(P(0)), 0);
    EXPECT_EQ(array.Add(P(1)), 1);

    // Writing index 4 of a two-element array makes the size 5 and leaves the skipped slots 2 and 3
    // null.
    array.SetAtGrow(4, P(4));
    EXPECT_EQ(Contents(array), (std::vector<void*>{P(0), P(1), nullptr, nullptr, P(4)}));

    // A growth argument of -1 does not prevent the resize.
    array.SetSize(7, -1);
    EXPECT_EQ(array.GetSize(), 7);
    EXPECT_EQ(array.GetAt(6), nullptr);
    array.SetSize(1);
    EXPECT_EQ(Contents(array), Pointers({0}));
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
}

TEST(CMPtrArrayTest, AddUniqueGivesTheExistingIndexOrMinusOneWhenItAppends)
{
    CMPtrArray array = Make({0, 1, 2, 3, 4});
    EXPECT_EQ(array.AddUnique(P(3)), 3);
    EXPECT_EQ(array.GetSize(), 5);

    // Here -1 reports that the pointer was new and has been appended, not that the call failed;
    // the new element sits at the old size, 5.
    EXPECT_EQ(array.AddUnique(P(6)), -1);
    EXPECT_EQ(array.GetSize(), 6);
    EXPECT_EQ(array.GetAt(5), P(6));
}

TEST(CMPtrArrayTest, FindGivesTheLowestIndexOrMinusOne)
{
    // P(3) is stored at 2 and 5, so a search from the end would give 5 instead of the expected 2.
    const CMPtrArray array = Make({0, 1, 3, 2, 4, 3});
    struct Case
    {
        void* pointer;
        int index;
    };
    for (const Case& c : {Case{P(3), 2}, Case{P(0), 0}, Case{P(4), 4}, Case{nullptr, -1}, Case{P(7), -1}})
        EXPECT_EQ(array.Find(c.pointer), c.index);
    EXPECT_EQ(CMPtrArray().Find(nullptr), -1);

    CMPtrArray withNull = Make({0});
    // Growing from 1 to 3 leaves null at 1 and 2, and a stored null can be found like any other
    // pointer, lowest index first.
    withNull.SetSize(3);
    EXPECT_EQ(withNull.Find(nullptr), 1);
}

TEST(CMPtrArrayTest, AppendReturnsTheOldSizeAndIgnoresItself)
{
    CMPtrArray array = Make({0, 1});
    // Self-append still returns the size, 2, but adds nothing, unlike the word and double-word
    // arrays, which double.
    EXPECT_EQ(array.Append(array), 2);
    EXPECT_EQ(Contents(array), Pointers({0, 1}));

    EXPECT_EQ(array.Append(Make({2, 3})), 2);
    EXPECT_EQ(Contents(array), Pointers({0, 1, 2, 3}));
}

TEST(CMPtrArrayTest, InsertAtPlacesElementsBeforeTheIndex)
{
    struct Case
    {
        int index;
        std::vector<void*> expected;
    };
    const CMPtrArray others = Make({0, 1, 2});
    // With two elements, index 0 inserts in front, 1 between them, and 2, equal to the size,
    // appends.
    for (const Case& c : {Case{0, Pointers({0, 1, 2, 5, 6})}, Case{1, Pointers({5, 0, 1, 2, 6})},
                          Case{2, Pointers({5, 6, 0, 1, 2})}}) {
        CMPtrArray array = Make({5, 6});
        array.InsertAt(c.index, &others);
        EXPECT_EQ(Contents(array), c.expected) << c.index;
    }

    CMPtrArray repeated = Make({5, 6});
    repeated.InsertAt(1, P(0), 3);
    EXPECT_EQ(Contents(repeated), Pointers({5, 0, 0, 0, 6}));
}

TEST(CMPtrArrayTest, InsertingAnArrayIntoItselfUsesItsFormerContents)
{
    CMPtrArray array = Make({0, 1, 2});
    // The source has to be read as it was before the insertion: 0, then the former 0, 1, 2, then
    // the shifted 1, 2. Reading it while elements move would pick up shifted values.
    array.InsertAt(1, &array);
    EXPECT_EQ(Contents(array), Pointers({0, 0, 1, 2, 1, 2}));
    // The cast selects the overload taking an array, because a bare nullptr converts to an element
    // pointer just as well. A null array inserts nothing.
    array.InsertAt(0, static_cast<const CMPtrArray*>(nullptr));
    EXPECT_EQ(array.GetSize(), 6);
}

TEST(CMPtrArrayTest, RemoveAtAndSwap)
{
    CMPtrArray array = Make({0, 1, 2, 3, 4});
    array.RemoveAt(1, 2);
    EXPECT_EQ(Contents(array), Pointers({0, 3, 4}));
    array.RemoveAt(2);
    EXPECT_EQ(Contents(array), Pointers({0, 3}));
    array.Swap(0, 1);
    EXPECT_EQ(Contents(array), Pointers({3, 0}));
}

TEST(CMPtrArrayTest, CopiesAreIndependentOnceOneChanges)
{
    CMPtrArray original = Make({0, 1});
    CMPtrArray copy;
    copy.Copy(original);
    CMPtrArray assigned = original;
    // One copy is changed through SetAt and the other through the index operator, so both ways of
    // writing must leave the original alone.
    copy.SetAt(0, P(5));
    assigned[1] = P(6);
    EXPECT_EQ(Contents(original), Pointers({0, 1}));
    EXPECT_EQ(Contents(copy), Pointers({5, 1}));
    EXPECT_EQ(Contents(assigned), Pointers({0, 6}));
}

TEST(CMPtrArrayTest, AppendingManyElementsKeepsThemInOrder)
{
    // Appending must not reallocate per element; a million appends finish quickly only when growth is
    // geometric, and the contents must survive every reallocation.
    CMPtrArray array;
    const int nCount = 1000000;
    for (int i = 0; i < nCount; ++i)
        ASSERT_EQ(array.Add(reinterpret_cast<void*>(quintptr(i) * 8)), i);
    EXPECT_GE(array.capacity(), nCount);
    // The upper bound keeps growth from reserving four times the needed space or more.
    EXPECT_LT(array.capacity(), 4 * nCount);
    // A step of 9973 samples 101 positions from 0 to 997300, spread over the whole array without
    // checking each element.
    for (int i = 0; i < nCount; i += 9973)
        EXPECT_EQ(array.GetAt(i), reinterpret_cast<void*>(quintptr(i) * 8));
}

struct Item
{
    int value;
};

TEST(CMTypedPtrArrayTest, ConvertsBetweenThePointerTypeAndTheBase)
{
    Item a{1}, b{2}, c{3};
    CMTypedPtrArray<CMPtrArray, Item*> items;
    EXPECT_EQ(items.Add(&a), 0);
    EXPECT_EQ(items.Add(&c), 1);
    // Inserting &b before index 1 pushes &c from 1 to 2, which Find confirms below.
    items.InsertAt(1, &b);
    EXPECT_EQ(items.GetAt(1)->value, 2);
    EXPECT_EQ(items.GetAt(3), nullptr);
    EXPECT_EQ(items.Find(&c), 2);

    items.SetAt(0, &c);
    // The index operator of a non-const typed array must yield something assignable; the const one
    // below only reads, and gives null out of range.
    items[2] = &a;
    EXPECT_EQ(items.GetAt(0), &c);
    EXPECT_EQ(items.GetAt(2), &a);
    const CMTypedPtrArray<CMPtrArray, Item*>& constItems = items;
    EXPECT_EQ(constItems[1], &b);
    EXPECT_EQ(constItems[5], nullptr);
}

TEST(CMTypedPtrArrayTest, NestsArraysOfTypedArrays)
{
    using Row = CMTypedPtrArray<CMPtrArray, Item*>;
    Item a{1}, b{2};
    Row first, second;
    first.Add(&a);
    second.Add(&b);
    second.Add(&a);
    // The outer array holds the addresses of the rows, not copies, so first and second must
    // outlive it.
    CMTypedPtrArray<CMPtrArray, Row*> rows;
    rows.Add(&first);
    rows.Add(&second);
    EXPECT_EQ(rows.GetAt(1)->GetAt(0)->value, 2);
    EXPECT_EQ(rows.GetAt(1)->GetSize(), 2);

    // Const element pointers are held too.
    CMTypedPtrArray<CMPtrArray, const Item*> constItems;
    constItems.Add(&a);
    EXPECT_EQ(constItems.GetAt(0)->value, 1);
}

} // namespace
