/*
 * Checks how a rod, a minimum length over a run of springs, is ordered, measured and applied, and
 * how the spacing matrix stores its rows. A rod works out the force its springs need to reach its
 * length, keeps that value until an overlapping rod clears it, and can stretch the springs to a
 * given force. Rods get their springs through a pointer array at each call, so the tests can
 * change an extent between two calls and see whether the cached force or a new one comes back.
 */
#include "score/spacing/CScRod.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/spacing/CScSpacingMatrix.h"
#include "score/spacing/CScSpring.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Springs of constant 1 with the given extents, owned by the fixture and reachable through a spring array.
class Springs
{
public:
    explicit Springs(std::initializer_list<float> extents)
    {
        for (float fExtent : extents) {
            m_springs.push_back(std::make_unique<CScSpring>(CMFraction(0, 1920), CMFraction(480, 1920)));
            // With constant 1 a spring's extent equals the force that holds it there, so forces
            // and widths in these tests are the same numbers.
            m_springs.back()->setConstant(1);
            m_springs.back()->setExtent(fExtent);
            m_array.Add(m_springs.back().get());
        }
    }
    CMPtrArray* Array() { return &m_array; }
    CScSpring& operator[](int i) { return *m_springs[i]; }

private:
    // Each spring has its own allocation, so the plain pointers in the array stay valid when this
    // vector grows.
    std::vector<std::unique_ptr<CScSpring>> m_springs;
    CMPtrArray m_array;
};

TEST(CScRod, RodpcompPutsOneSpringRodsFirstThenByFirstSpring)
{
    struct Case
    {
        int a1, a2, b1, b2;
        int nExpected;
    };
    // A rod spans one spring when its end is its first index plus 1. Between two longer rods only
    // the first spring counts, so (2, 5) and (2, 7) compare equal.
    const Case cases[] = {
        {3, 4, 1, 5, -1},                   // one spring before several
        {1, 5, 3, 4, 1},  {2, 3, 3, 4, -1}, // both one spring: by first spring
        {2, 5, 2, 7, 0},  {4, 6, 2, 7, 1},
    };
    for (const Case& c : cases) {
        CScRod first(c.a1, c.a2, 1), second(c.b1, c.b2, 1);
        EXPECT_EQ(rodpcomp(&first, &second), c.nExpected)
            << "(" << c.a1 << ", " << c.a2 << ") against (" << c.b1 << ", " << c.b2 << ")";
    }
}

TEST(CScRod, ForcerodcompOrdersByForce)
{
    CScForceRodEntry low{10, nullptr}, high{20, nullptr}, same{10, nullptr};
    EXPECT_EQ(forcerodcomp(&low, &high), -1);
    EXPECT_EQ(forcerodcomp(&high, &low), 1);
    EXPECT_EQ(forcerodcomp(&low, &same), 0);
}

TEST(CScRod, OverlapClearsTheCachedForceOnlyWhenSpringsAreShared)
{
    struct Case
    {
        int a1, a2, b1, b2;
        bool bOverlaps;
    };
    // The end index is not part of the rod: (0, 2) covers springs 0 and 1, and (2, 4) covers 2 and
    // 3, so they share nothing.
    const Case cases[] = {
        {0, 2, 2, 4, false}, // touching at an end
        {2, 4, 0, 2, false}, {0, 3, 2, 4, true},
        {2, 4, 0, 3, true},  {0, 4, 1, 2, true}, // the other lies inside
        {1, 2, 0, 4, true},                      // the other covers this one
        {0, 1, 5, 6, false},
    };
    Springs springs{10, 10, 10, 10, 10, 10};
    for (const Case& c : cases) {
        CScRod rod(c.a1, c.a2, 1), other(c.b1, c.b2, 1);
        EXPECT_FALSE(rod.resetForceIfOverlaps(&other)) << "nothing cached yet";
        // Springs of 10 already exceed the length of 1, so the force is 0. That still counts as
        // cached, because only a negative value means that nothing is cached.
        rod.getForce(springs.Array());
        EXPECT_EQ(rod.resetForceIfOverlaps(&other), c.bOverlaps)
            << "(" << c.a1 << ", " << c.a2 << ") against (" << c.b1 << ", " << c.b2 << ")";
        EXPECT_EQ(rod.getCachedForce() < 0, c.bOverlaps);
    }
}

TEST(CScRod, ForceIsCachedUntilAnOverlapClearsIt)
{
    Springs springs{10, 10, 10};
    CScRod satisfied(0, 2, 20);
    EXPECT_EQ(satisfied.getForce(springs.Array()), 0.0f);
    CScRod rod(0, 2, 40); // two springs of constant 1 in series: 40 wide at force 20
    EXPECT_FLOAT_EQ(rod.getForce(springs.Array()), 20);
    // The rod is not told about the new extent. Code that stretches springs has to clear the force
    // of the rods sharing them, or they keep answering with the old one.
    springs[0].setExtent(30);
    EXPECT_FLOAT_EQ(rod.getForce(springs.Array()), 20); // still the cached value
    CScRod neighbour(1, 3, 1);
    EXPECT_TRUE(rod.resetForceIfOverlaps(&neighbour));
    EXPECT_EQ(rod.getForce(springs.Array()), 0.0f); // 30 + 10 now reach 40
}

TEST(CScRod, FixedSpringsCountWithTheirExtents)
{
    Springs springs{10, 10};
    springs[0].setFixed(true);
    CScRod rod(0, 2, 40); // only the second can stretch: 10 + F = 40
    EXPECT_FLOAT_EQ(rod.getForce(springs.Array()), 30);
    EXPECT_TRUE(springs[0].isFixed());
    EXPECT_FALSE(springs[1].isFixed());
    // Indexes 5 and 6 lie past the two springs, and such a rod asks for no force.
    CScRod outside(5, 7, 40); // no springs at all
    EXPECT_EQ(outside.getForce(springs.Array()), 0.0f);
}

TEST(CScRod, ApplyForceStretchesLooseSpringsBelowTheForce)
{
    Springs springs{10, 50, 10};
    springs[2].setFixed(true);
    // The rod's own length of 0 plays no part here; the extents follow from the force passed in,
    // 30 / 1 for the first spring.
    CScRod rod(0, 3, 0);
    rod.applyForce(springs.Array(), 30);
    EXPECT_FLOAT_EQ(springs[0].getExtent(), 30);
    EXPECT_FLOAT_EQ(springs[1].getExtent(), 50); // already beyond the force
    EXPECT_FLOAT_EQ(springs[2].getExtent(), 10); // fixed
}

TEST(CScRod, ApplyForceOverOnlyFixedSpringsStretchesTheLastOne)
{
    Springs springs{10, 10};
    springs[0].setFixed(true);
    springs[1].setFixed(true);
    CScRod rod(0, 2, 0);
    // With no loose spring in the run the stretch still has to go somewhere, so the last spring
    // takes it and stays fixed.
    rod.applyForce(springs.Array(), 30);
    EXPECT_FLOAT_EQ(springs[0].getExtent(), 10);
    EXPECT_FLOAT_EQ(springs[1].getExtent(), 30);
    EXPECT_TRUE(springs[1].isFixed());
}

TEST(CScSpacingMatrix, ValuesKeepTheirPlaceWhenTheBlockGrows)
{
    CScSpacingMatrix matrix;
    EXPECT_EQ(matrix.GetCapacity(), 50);
    EXPECT_EQ(matrix.GetValue(0, 3), 0.0);
    matrix.SetSize(12);
    double* pData = matrix.GetData();
    // Rows lie one after another, each as long as the capacity and not the size, so item i of a
    // row is at row * 50 + i.
    for (int nRow = 0; nRow < CScSpacingMatrix::kRowCount; ++nRow)
        for (int i = 0; i < 12; ++i)
            pData[nRow * 50 + i] = nRow * 100 + i;
    pData[3 * 50 + 12] = 99; // beyond the size
    EXPECT_EQ(matrix.GetValue(11, 3), 311);
    EXPECT_EQ(matrix.GetValue(12, 3), 0.0);
    // Rows outside the matrix read as 0, just like items outside the size.
    EXPECT_EQ(matrix.GetValue(3, 6), 0.0);
    EXPECT_EQ(matrix.GetValue(-1, 3), 0.0);
    EXPECT_EQ(matrix.GetValue(3, -1), 0.0);

    // Growing changes the row length from 50 to 70, so each row has to move: item 7 of row 3 goes
    // from 157 to 217. Positions worked out with the old capacity no longer fit, which is why the
    // data pointer is fetched again below.
    matrix.SetSize(60);
    EXPECT_EQ(matrix.GetCapacity(), 70);
    EXPECT_EQ(matrix.GetSize(), 60);
    for (int nRow = 0; nRow < CScSpacingMatrix::kRowCount; ++nRow) {
        EXPECT_EQ(matrix.GetValue(7, nRow), nRow * 100 + 7);
        EXPECT_EQ(matrix.GetData()[nRow * 70 + 7], nRow * 100 + 7);
        EXPECT_EQ(matrix.GetValue(55, nRow), 0.0);
    }
    EXPECT_EQ(matrix.GetValue(12, 3), 99); // what lay beyond the size moved along too

    matrix.SetSize(5); // never shrinks the block
    EXPECT_EQ(matrix.GetCapacity(), 70);
    // The block is still large enough to hold item 7, but the smaller size hides it.
    EXPECT_EQ(matrix.GetValue(7, 3), 0.0);
}

} // namespace
