/*
 * Checks the function that relates a force to the total width of springs in series, in both
 * directions. Each spring keeps its extent until the force passes its start force and then
 * measures force / constant, so the width grows in straight pieces with a corner at each start
 * force. Entries are kept sorted by start force, and fixing or releasing a spring changes which of
 * them can stretch.
 */
#include "score/spacing/CScSpaceForceFunc.h"

#include "score/spacing/CScSpring.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A loose spring with the given extent and constant (its start force is their product).
std::unique_ptr<CScSpring> MakeSpring(float fExtent, float fConstant)
{
    auto pSpring = std::make_unique<CScSpring>(CMFraction(0, 1920), CMFraction(480, 1920));
    pSpring->setConstant(fConstant);
    pSpring->setExtent(fExtent);
    return pSpring;
}

struct SpringSpec
{
    float fExtent;
    float fConstant;
};

// Widths at forces and forces for widths over runs of two springs.
TEST(CScSpaceForceFunc, WidthAndForceAnswerEachOther)
{
    struct Case
    {
        const char* name;
        std::vector<SpringSpec> springs;
        float fCombined;
        std::vector<std::pair<float, float>> widthAtForce;  // force -> width
        std::vector<std::pair<float, float>> forceForWidth; // width -> force
    };
    // In the second case the springs start at 10 and 40. Force 20 gives 20 / 1 + 10 = 30, and
    // force 48 gives 48 / 1 + 48 / 4 = 60. Once both stretch, the combined constant is 1 / (1 / 1
    // + 1 / 4) = 0.8. A width the springs already have at rest needs force 0, as in the first
    // case.
    const Case cases[] = {
        {"common start force 20",
         {{10, 2}, {20, 1}},
         2.0f / 3,
         {{10, 30}, {20, 30}, {40, 60}},
         {{30, 0}, {20, 0}, {60, 40}}},
        {"corners at 10 and 40",
         {{10, 1}, {10, 4}},
         0.8f,
         {{5, 20}, {20, 30}, {40, 50}, {48, 60}},
         {{30, 20}, {50, 40}, {60, 48}}},
    };
    for (const Case& c : cases) {
        // Declared before the function so that the springs outlive the entries pointing to them.
        std::vector<std::unique_ptr<CScSpring>> springs;
        CScSpaceForceFunc forceFunc;
        for (const SpringSpec& s : c.springs) {
            springs.push_back(MakeSpring(s.fExtent, s.fConstant));
            forceFunc.AddSpring(springs.back().get());
        }
        EXPECT_FLOAT_EQ(forceFunc.getMaxConstant(), c.fCombined) << c.name;
        for (auto [fForce, fWidth] : c.widthAtForce)
            EXPECT_FLOAT_EQ(forceFunc.GetWidthAtForce(fForce), fWidth) << c.name << " at force " << fForce;
        for (auto [fWidth, fForce] : c.forceForWidth)
            EXPECT_FLOAT_EQ(forceFunc.GetForceForWidth(fWidth), fForce) << c.name << " for width " << fWidth;
    }
}

TEST(CScSpaceForceFunc, EmptyFunctionAnswersZero)
{
    CScSpaceForceFunc forceFunc;
    EXPECT_EQ(forceFunc.GetWidthAtForce(100), 0.0f);
    EXPECT_EQ(forceFunc.GetForceForWidth(100), 0.0f);
    EXPECT_EQ(forceFunc.getMaxConstant(), 0.0f);
}

TEST(CScSpaceForceFunc, FixedSpringKeepsItsExtentUntilReleased)
{
    auto pSoft = MakeSpring(10, 1);
    auto pHard = MakeSpring(10, 4);
    CScSpaceForceFunc forceFunc;
    forceFunc.AddSpring(pSoft.get());
    forceFunc.AddSpring(pHard.get());
    // The soft spring now counts as a rigid 10, which leaves one corner at the hard spring's start
    // force of 40. Width 30 therefore needs (30 - 10) * 4 = 80.
    forceFunc.FixSpring(pSoft.get());
    EXPECT_TRUE(pSoft->isFixed());
    EXPECT_FLOAT_EQ(forceFunc.GetWidthAtForce(20), 20); // neither stretches yet
    EXPECT_FLOAT_EQ(forceFunc.GetWidthAtForce(80), 30); // only the hard one: 10 + 80 / 4
    EXPECT_FLOAT_EQ(forceFunc.GetForceForWidth(30), 80);
    // Once released, the soft spring stretches from its own start force of 10 again: force 20
    // gives 20 + 10 = 30, and width 60 needs 60 * 0.8 = 48.
    forceFunc.UnfixSpring(pSoft.get());
    EXPECT_FALSE(pSoft->isFixed());
    EXPECT_FLOAT_EQ(forceFunc.GetWidthAtForce(20), 30);
    EXPECT_FLOAT_EQ(forceFunc.GetForceForWidth(60), 48);
}

// Entries stand in order of start force, equal start forces in the order the springs were added, whatever
// order they arrive in.
TEST(CScSpaceForceFunc, EntriesStandInOrderOfStartForce)
{
    std::vector<std::unique_ptr<CScSpring>> springs;
    springs.push_back(MakeSpring(10, 3)); // 30
    springs.push_back(MakeSpring(10, 1)); // 10
    springs.push_back(MakeSpring(5, 6));  // 30
    springs.push_back(MakeSpring(20, 2)); // 40
    springs.push_back(MakeSpring(15, 2)); // 30
    CScSpaceForceFunc forceFunc;
    for (auto& p : springs)
        forceFunc.AddSpring(p.get());
    std::vector<CScSpring*> order;
    const auto& entries = forceFunc.GetEntries();
    // GetNext returns the entry and moves the position on, which turns null after the last one.
    for (void* pos = entries.GetHeadPosition(); pos;)
        order.push_back(entries.GetNext(pos)->pSpring);
    EXPECT_EQ(order, (std::vector<CScSpring*>{springs[1].get(), springs[0].get(), springs[2].get(),
                                              springs[4].get(), springs[3].get()}));
    // The total is the sum of the resting extents, 10 + 10 + 5 + 20 + 15.
    EXPECT_FLOAT_EQ(forceFunc.GetTotalExtent(), 60);
}

} // namespace
