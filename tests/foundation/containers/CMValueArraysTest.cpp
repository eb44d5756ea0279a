// The member set the six value arrays share, checked on each of them.
#include "foundation/containers/CMByteArray.h"
#include "foundation/containers/CMDWordArray.h"
#include "foundation/containers/CMPointArray.h"
#include "foundation/containers/CMRectArray.h"
#include "foundation/containers/CMStringArray.h"
#include "foundation/containers/CMWordArray.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Left undefined on purpose of the specialisations below: an array type without one fails to
// compile instead of being tested with unsuitable values.
template <typename A> struct Element;
template <> struct Element<CMByteArray>
{
    static unsigned char Make(int k) { return static_cast<unsigned char>(k); }
};
template <> struct Element<CMWordArray>
{
    static short Make(int k) { return static_cast<short>(k); }
};
template <> struct Element<CMDWordArray>
{
    static unsigned int Make(int k) { return static_cast<unsigned int>(k); }
};
template <> struct Element<CMPointArray>
{
    // The coordinates differ in sign, so an element with x and y exchanged would not compare equal
    // for a nonzero k.
    static CMPoint Make(int k) { return CMPoint(k, -k); }
};
template <> struct Element<CMRectArray>
{
    static CMRect Make(int k) { return CMRect(k, k, k + 5, k + 7); }
};
template <> struct Element<CMStringArray>
{
    static CMString Make(int k) { return CMString(k); }
};

// Lets one test body serve all six arrays: elements are written as small integers, and Make turns
// each into the array's own element type, deduced from Element.
template <typename A> class CMValueArraysTest : public ::testing::Test
{
protected:
    static auto Make(int k) { return Element<A>::Make(k); }
    // The empty parentheses value-initialise the element type, giving 0 for the integer arrays and
    // a default-constructed object for the others.
    static auto Neutral() { return decltype(Make(0))(); }
    static A Of(std::initializer_list<int> values)
    {
        A array;
        for (int v : values)
            array.Add(Make(v));
        return array;
    }
    // Compares with == inside EXPECT_TRUE, so element types need no printing support, and names
    // the index and source number itself. A wrong size ends this helper before any element is
    // compared, but not the calling test.
    static void ExpectHolds(const A& array, std::initializer_list<int> values)
    {
        ASSERT_EQ(array.GetSize(), int(values.size()));
        int i = 0;
        for (int v : values) {
            EXPECT_TRUE(array.GetAt(i) == Make(v)) << "element " << i << " should be made from " << v;
            ++i;
        }
    }
};

using ValueArrays =
    ::testing::Types<CMByteArray, CMWordArray, CMDWordArray, CMPointArray, CMRectArray, CMStringArray>;
// Instantiates every TYPED_TEST below once for each listed type; a further array needs an entry in
// the list and an Element specialisation.
TYPED_TEST_SUITE(CMValueArraysTest, ValueArrays);

TYPED_TEST(CMValueArraysTest, BadIndexesAreAbsorbed)
{
    TypeParam empty;
    // The this-> is required because the fixture is a base class that depends on the type
    // parameter, so its members are not found by plain name.
    EXPECT_TRUE(empty.GetAt(0) == this->Neutral());
    EXPECT_EQ(empty.GetUpperBound(), -1);
    EXPECT_EQ(empty.Add(this->Make(1)), 0);

    TypeParam array = this->Of({1, 2, 3});
    EXPECT_EQ(array.GetUpperBound(), 2);
    EXPECT_TRUE(array.GetAt(-1) == this->Neutral());
    EXPECT_TRUE(array.GetAt(3) == this->Neutral());
    // Index 3 equals the size, and SetAt must not grow the array there; that is left to SetAtGrow.
    array.SetAt(3, this->Make(9));
    array.SetAt(-1, this->Make(9));
    this->ExpectHolds(array, {1, 2, 3});
    array.SetAt(1, this->Make(9));
    this->ExpectHolds(array, {1, 9, 3});
}

TYPED_TEST(CMValueArraysTest, GrowingAddsDefaultElements)
{
    TypeParam array = this->Of({1, 2});
    // Index 4 takes the array from 2 to 5 elements, with defaults in the skipped slots 2 and 3.
    array.SetAtGrow(4, this->Make(5));
    ASSERT_EQ(array.GetSize(), 5);
    EXPECT_TRUE(array.GetAt(2) == this->Neutral());
    EXPECT_TRUE(array.GetAt(3) == this->Neutral());
    EXPECT_TRUE(array.GetAt(4) == this->Make(5));
    // Inside the array SetAtGrow simply overwrites, and the size stays 5.
    array.SetAtGrow(0, this->Make(7));
    EXPECT_TRUE(array.GetAt(0) == this->Make(7));

    array.SetSize(1);
    this->ExpectHolds(array, {7});
    array.SetSize(3);
    ASSERT_EQ(array.GetSize(), 3);
    EXPECT_TRUE(array.GetAt(2) == this->Neutral());
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
}

TYPED_TEST(CMValueArraysTest, InsertAndRemove)
{
    TypeParam array = this->Of({1, 2});
    // A count of 0 is valid and inserts nothing.
    array.InsertAt(1, this->Make(5), 0);
    this->ExpectHolds(array, {1, 2});
    // Index 2 equals the size, so both copies are appended.
    array.InsertAt(2, this->Make(6), 2);
    this->ExpectHolds(array, {1, 2, 6, 6});
    array.InsertAt(0, this->Make(4));
    this->ExpectHolds(array, {4, 1, 2, 6, 6});
    // Takes out two elements from index 1, the 1 and the 2, and closes the gap.
    array.RemoveAt(1, 2);
    this->ExpectHolds(array, {4, 6, 6});
    array.RemoveAt(0);
    this->ExpectHolds(array, {6, 6});

    TypeParam target = this->Of({1, 2});
    const TypeParam other = this->Of({7, 8, 9});
    target.InsertAt(1, &other);
    this->ExpectHolds(target, {1, 7, 8, 9, 2});
    // Index 5 is the size after the first insertion, so the same source is now appended.
    target.InsertAt(5, &other);
    this->ExpectHolds(target, {1, 7, 8, 9, 2, 7, 8, 9});

    TypeParam self = this->Of({1, 2});
    // The source is taken as it was before the call: 1, then the former 1, 2, then the shifted 2.
    self.InsertAt(1, &self);
    this->ExpectHolds(self, {1, 1, 2, 2});
}

TYPED_TEST(CMValueArraysTest, CopiesAreIndependentValues)
{
    TypeParam original = this->Of({1, 2, 3});
    TypeParam copy;
    copy.Copy(original);
    TypeParam assigned;
    assigned = original;
    // One copy overwrites an element and the other grows; neither change may reach the original or
    // the other copy.
    copy.SetAt(0, this->Make(9));
    assigned.Add(this->Make(4));
    this->ExpectHolds(original, {1, 2, 3});
    this->ExpectHolds(copy, {9, 2, 3});
    this->ExpectHolds(assigned, {1, 2, 3, 4});
}

} // namespace
