#include "score/spacing/CScSpaceState.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/ProcessState.h"
#include "score/core/CScObject.h"
#include "score/spacing/CScAutoLayout.h"
#include "score/spacing/CScRod.h"
#include "score/spacing/CScSpaceForceFunc.h"
#include "score/spacing/CScSpring.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// A spring array that deletes its springs, as a column does.
struct SpringArray
{
    ~SpringArray()
    {
        for (int i = 0; i < array.GetSize(); ++i)
            delete static_cast<CScSpring*>(array.GetAt(i));
    }
    CScSpring* At(int i) const { return static_cast<CScSpring*>(array.GetAt(i)); }
    CMPtrArray array;
};

// The onsets and voice ends of a 960-tick (at 480 per quarter) column: onsets at 0 and 480 in one staff and
// 240 in another, every voice with notes ending at 960, the other voices' slots at 0. Ticks scale with the
// score's resolution.
void BuildFiveSprings(CScSpaceState& state, int nScale)
{
    for (int t : {0, 480, 240})
        state.FindOrAddSpring(t * nScale, false);
    for (int e : {960, 0, 0, 0, 0, 0, 0, 0, 960, 0, 0, 0, 0, 0, 0, 0})
        if (e * nScale != state.GetColumnDuration())
            state.FindOrAddSpring(e * nScale, true);
    state.FinishSpringArray();
}

// The same music at 480 and at 960 ticks per quarter gets the same springs: times and durations are taken
// against the score's own whole note.
TEST(CScSpaceState, OnsetsAndBoundariesMakeTheSpringsWhateverTheTickResolution)
{
    for (int nScale : {1, 2}) {
        SpringArray springs;
        CScSpaceState state;
        state.InitSprings(&springs.array, 1920 * nScale, 960 * nScale);
        BuildFiveSprings(state, nScale);
        ASSERT_EQ(springs.array.GetSize(), 5) << "scale " << nScale;
        const CMFraction starts[] = {{0, 1920}, {0, 1920}, {240, 1920}, {480, 1920}, {960, 1920}};
        const CMFraction durations[] = {{0, 1920}, {240, 1920}, {240, 1920}, {480, 1920}, {0, 1920}};
        const float constants[] = {20.0f, 4.693f, 4.693f, 3.14f, 20.0f};
        for (int i = 0; i < 5; ++i) {
            CScSpring* pSpring = springs.At(i);
            EXPECT_EQ(pSpring->getID(), i);
            EXPECT_EQ(pSpring->getStartTime(), starts[i]) << "spring " << i << ", scale " << nScale;
            EXPECT_EQ(pSpring->getDuration(), durations[i]) << "spring " << i << ", scale " << nScale;
            EXPECT_FLOAT_EQ(pSpring->getConstant(), constants[i]) << "spring " << i << ", scale " << nScale;
            EXPECT_EQ(pSpring->isFixed(), i == 0 || i == 4);
            EXPECT_FALSE(pSpring->isVoiceEnd());
        }
        EXPECT_EQ(state.GetSpringIndexAtTime(0), 1); // the bar-start spring is fixed
        EXPECT_EQ(state.GetSpringIndexAtTime(240 * nScale), 2);
        EXPECT_EQ(state.GetSpringIndexAtTime(480 * nScale), 3);
        EXPECT_EQ(state.GetSpringIndexAtTime(960 * nScale), -1); // only the fixed bar-end spring
        EXPECT_EQ(state.GetSpringIndexAtTime(100), -1);
        EXPECT_EQ(CScSpaceState::FractionToTicks(springs.At(3)->getStartTime(), 1920 * nScale), 480 * nScale);
    }
}

// Objects find their spring by time position; a rod between two objects falls back to the given end when the
// right one has no spring.
TEST(CScSpaceState, ObjectsFindTheirSpringsByTime)
{
    SpringArray springs;
    CScSpaceState state;
    state.InitSprings(&springs.array, 3840, 1920);
    BuildFiveSprings(state, 2);
    CScObject at240(nullptr), at960(nullptr), atNothing(nullptr);
    at240.SetTimePosition(480); // 240 at 480 per quarter
    at960.SetTimePosition(1920);
    atNothing.SetTimePosition(100);
    EXPECT_EQ(state.GetSpringIndex(&at240), 2);
    EXPECT_EQ(state.GetSpringIndex(&atNothing), -1);
    EXPECT_EQ(state.GetSpringIndex(nullptr), -1);

    CScRod rod(&state, &at240, &at960, 0, 12.5f);
    EXPECT_EQ(rod.getSpr1(), 2);
    EXPECT_EQ(rod.getSpr2(), 0); // the bar end's spring is fixed: the fallback
    EXPECT_FLOAT_EQ(rod.getLength(), 12.5f);
    CScObject at480(nullptr);
    at480.SetTimePosition(960);
    CScRod inner(&state, &at240, &at480, 0, 1);
    EXPECT_EQ(inner.getSpr2(), 3);
    EXPECT_EQ(inner.getCachedForce(), -1.0f);
}

TEST(CScSpaceState, VoiceEndWithoutOnsetSplitsTheInterval)
{
    SpringArray springs;
    CScSpaceState state;
    state.InitSprings(&springs.array, 1920, 1920);
    state.FindOrAddSpring(0, false);
    EXPECT_EQ(state.FindOrAddSpring(0, true), springs.At(0)); // an existing time adds nothing
    state.FindOrAddSpring(720, true);
    state.FinishSpringArray();
    ASSERT_EQ(springs.array.GetSize(), 4);
    EXPECT_FALSE(springs.At(1)->isVoiceEnd());
    EXPECT_TRUE(springs.At(2)->isVoiceEnd());
    EXPECT_EQ(springs.At(1)->getDuration(), CMFraction(720, 1920));
    EXPECT_EQ(springs.At(2)->getDuration(), CMFraction(1200, 1920));
    EXPECT_EQ(springs.At(3)->getStartTime(), CMFraction(1, 1));
}

TEST(CScSpaceState, RodsAreFiledByKindAndFirstSpring)
{
    CScSpaceState state;
    SpringArray springs;
    state.InitSprings(&springs.array, 1920, 1920);
    std::vector<CScRod*> rods;
    for (auto [nFirst, nEnd] : {std::pair{2, 3}, {0, 1}, {1, 2}, {1, 4}, {1, 3}, {0, 2}, {2, 5}, {1, 6}}) {
        rods.push_back(new CScRod(nFirst, nEnd, 1));
        state.AddRod(rods.back());
    }
    auto order = [](KF_IPointerList<CScRod>* pList) {
        std::vector<CScRod*> result;
        for (void* pos = pList->GetHeadPosition(); pos;)
            result.push_back(pList->GetNext(pos));
        return result;
    };
    EXPECT_EQ(order(state.GetShortRods()), (std::vector<CScRod*>{rods[1], rods[2], rods[0]}));
    // (1, 3) arrived in order and follows (1, 4); (1, 6) arrived late and goes ahead of both.
    EXPECT_EQ(order(state.GetLongRods()),
              (std::vector<CScRod*>{rods[5], rods[7], rods[3], rods[4], rods[6]}));

    CScSpaceState idle; // no rod lists: the rod is not kept
    idle.AddRod(new CScRod(0, 1, 1));
    EXPECT_EQ(idle.GetShortRods(), nullptr);
}

// Filing rods in arbitrary order gives the order of placing each out-of-order rod by a backward sorted
// insertion (after the last rod that compares smaller), which the filing reaches through its index instead.
TEST(CScSpaceState, RodFilingMatchesBackwardSortedInsertion)
{
    std::mt19937 random(11);
    for (int nRound = 0; nRound < 100; ++nRound) {
        SpringArray springs;
        CScSpaceState state;
        state.InitSprings(&springs.array, 1920, 1920);
        KF_IPointerList<CScRod> expectedShort(0), expectedLong(0);
        for (int i = 0; i < 60; ++i) {
            const int nFirst = int(random() % 12) - 2;
            const int nEnd = nFirst + 1 + int(random() % 3);
            auto* pRod = new CScRod(nFirst, nEnd, 1);
            KF_IPointerList<CScRod>& expected = pRod->spansOne() ? expectedShort : expectedLong;
            if (!expected.IsEmpty() && rodpcomp(expected.GetTail(), pRod) == 1)
                expected.InsertSortedBackward(pRod, rodpcomp);
            else
                expected.AddTail(pRod);
            state.AddRod(pRod);
        }
        auto same = [](KF_IPointerList<CScRod>& a, KF_IPointerList<CScRod>* b) {
            if (a.GetCount() != b->GetCount())
                return false;
            for (void *p = a.GetHeadPosition(), *q = b->GetHeadPosition(); p;)
                if (a.GetNext(p) != b->GetNext(q))
                    return false;
            return true;
        };
        ASSERT_TRUE(same(expectedShort, state.GetShortRods())) << "round " << nRound;
        ASSERT_TRUE(same(expectedLong, state.GetLongRods())) << "round " << nRound;
    }
}

// Springs of constant 1 between two fixed boundary springs; the inner ones have the given extents.
class SolverTest : public ::testing::Test
{
protected:
    void Build(std::vector<float> innerExtents)
    {
        const int nCount = int(innerExtents.size()) + 2;
        for (int i = 0; i < nCount; ++i) {
            auto* pSpring = new CScSpring(CMFraction(i, 8), CMFraction(1, 8));
            pSpring->setConstant(1);
            if (i == 0 || i == nCount - 1)
                pSpring->setFixed(true);
            else
                pSpring->setExtent(innerExtents[i - 1]);
            pSpring->setID(i);
            springs.array.Add(pSpring);
        }
        state.InitSprings(&springs.array, 1920, nCount * 240);
    }
    std::vector<float> Extents() const
    {
        std::vector<float> extents;
        for (int i = 0; i < springs.array.GetSize(); ++i)
            extents.push_back(springs.At(i)->getExtent());
        return extents;
    }
    SpringArray springs;
    CScSpaceState state;
};

TEST_F(SolverTest, ShortRodsRaiseTheirSpringToTheLongestRod)
{
    Build({0, 0, 0});
    state.AddRod(new CScRod(1, 2, 30));
    state.AddRod(new CScRod(1, 2, 20));
    state.AddRod(new CScRod(2, 3, 15));
    state.AddRod(new CScRod(0, 1, 12));  // the lead-in room on the bar-start spring
    state.AddRod(new CScRod(4, 5, 50));  // past the bar-end spring: ignored
    state.AddRod(new CScRod(-1, 0, 99)); // its object has no spring: ends the walk
    state.SolveRods();
    EXPECT_EQ(Extents(), (std::vector<float>{12, 30, 15, 0, 0}));
}

// Two long rods over springs 1-2 (length 80: force 40) and 2-3 (length 50: force 25) share spring 2. The
// stronger is applied; the other, measured again, finds spring 2 already long enough and is dropped, so
// spring 3 keeps its extent.
TEST_F(SolverTest, RodSharingAStretchedSpringIsMeasuredAgainAndDropped)
{
    Build({10, 10, 10});
    state.AddRod(new CScRod(1, 3, 80));
    state.AddRod(new CScRod(2, 4, 50));
    state.SolveRods();
    EXPECT_EQ(Extents(), (std::vector<float>{0, 40, 40, 10, 0}));
}

TEST_F(SolverTest, RodSharingAStretchedSpringGetsOnlyTheForceStillMissing)
{
    Build({10, 10, 10});
    state.AddRod(new CScRod(2, 4, 70)); // alone it would need 35
    state.AddRod(new CScRod(1, 3, 80));
    state.SolveRods();
    EXPECT_EQ(Extents(), (std::vector<float>{0, 40, 40, 30, 0}));
}

TEST_F(SolverTest, RodsWithoutCommonSpringsAreAppliedIndependently)
{
    Build({10, 10, 10, 10, 10});
    state.AddRod(new CScRod(3, 5, 50));
    state.AddRod(new CScRod(1, 3, 80));
    state.AddRod(new CScRod(4, 6, 10)); // satisfied already: never queued
    state.SolveRods();
    EXPECT_EQ(Extents(), (std::vector<float>{0, 40, 40, 25, 25, 10, 0}));
}

TEST_F(SolverTest, ShortAndLongRodsTogether)
{
    Build({0, 0, 0});
    state.AddRod(new CScRod(1, 2, 10));
    state.AddRod(new CScRod(2, 3, 10));
    state.AddRod(new CScRod(3, 4, 10));
    state.AddRod(new CScRod(1, 4, 60)); // three springs of 10 in series: force 20
    state.SolveRods();
    EXPECT_EQ(Extents(), (std::vector<float>{0, 20, 20, 20, 0}));
}

TEST(CScSpaceState, WorkingCopiesAreDeepAndForceFunctionsSeeEverySpring)
{
    SpringArray springs;
    const float constants[] = {2, 2, 4};
    for (float k : constants) {
        auto* pSpring = new CScSpring(CMFraction(0, 1920), CMFraction(480, 1920));
        pSpring->setConstant(k);
        pSpring->setExtent(5);
        springs.array.Add(pSpring);
    }
    springs.array.Add(nullptr);
    springs.At(0)->setFixed(true);

    CMPtrArray* pCopy = CScSpaceState::CopySpringArray(&springs.array);
    ASSERT_EQ(pCopy->GetSize(), 3); // the null entry is skipped
    static_cast<CScSpring*>(pCopy->GetAt(1))->setExtent(50);
    EXPECT_FLOAT_EQ(springs.At(1)->getExtent(), 5);
    EXPECT_TRUE(static_cast<CScSpring*>(pCopy->GetAt(0))->isFixed());

    CScSpaceForceFunc* pForceFunc = CScSpaceState::CreateForceFunc(pCopy);
    EXPECT_FLOAT_EQ(pForceFunc->getMaxConstant(), 0.8f);
    EXPECT_FLOAT_EQ(pForceFunc->GetTotalExtent(), 60);
    CScSpaceState::DeleteForceFunc(pForceFunc);
    CScSpaceState::DeleteSpringArray(pCopy);
    EXPECT_EQ(CScSpaceState::CopySpringArray(nullptr), nullptr);
    EXPECT_EQ(CScSpaceState::CreateForceFunc(nullptr), nullptr);
}

TEST(CScAutoLayout, LayoutForceIsClampedOnReadAndReset)
{
    struct Case
    {
        int nStored;
        int nRead;
    };
    const Case cases[] = {{100, 200}, {200, 200}, {300, 300}, {750, 750}, {1000, 750}};
    EXPECT_EQ(CScAutoLayout::GetLayoutForce(), 400);
    for (const Case& c : cases) {
        CScAutoLayout::SetLayoutForce(c.nStored);
        EXPECT_EQ(CScAutoLayout::GetLayoutForce(), c.nRead) << c.nStored;
    }
    CScAutoLayout::ResetLayoutForce();
    EXPECT_EQ(CScAutoLayout::GetLayoutForce(), 400);
    CScAutoLayout::SetLayoutForce(300);
    ResetScoreProcessState();
    EXPECT_EQ(CScAutoLayout::GetLayoutForce(), 400);
}

} // namespace
