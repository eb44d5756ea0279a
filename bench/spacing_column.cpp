// The spring model of one bar column without its notes: a column of a 20-staff score whose staves hold
// sixteenths, eighths, quarters and half notes, so that its springs carry rods of every span. Measured are
// the rebuild an edit triggers (springs, rods, solver) and the width questions the system layout asks of
// every column (a working copy, its force function, a force for a width). Each case runs at several onset
// counts and reports its complexity, so a quadratic walk shows as O(N^2).

#include "QuietLogging.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/spacing/CScRod.h"
#include "score/spacing/CScSpaceForceFunc.h"
#include "score/spacing/CScSpaceState.h"
#include "score/spacing/CScSpring.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kStaves = 20;
constexpr int kWholeNoteTicks = 1920;

// Onsets every sixteenth over nOnsets sixteenths; staff s steps by 1, 2, 4 or 8 sixteenths.
void BuildColumn(CScSpaceState& state, CMPtrArray& springs, int nOnsets)
{
    const int nSixteenth = kWholeNoteTicks / 16;
    state.InitSprings(&springs, kWholeNoteTicks, nOnsets * nSixteenth);
    for (int nStaff = 0; nStaff < kStaves; ++nStaff) {
        const int nStep = 1 << (nStaff % 4);
        for (int i = 0; i < nOnsets; i += nStep)
            state.FindOrAddSpring(i * nSixteenth, false);
    }
    state.FinishSpringArray();
    const int nCount = springs.GetSize();
    for (int nStaff = 0; nStaff < kStaves; ++nStaff) {
        const int nStep = 1 << (nStaff % 4);
        state.AddRod(new CScRod(0, 1, ToSpringUnits(20)));
        for (int i = 0; i + nStep < nOnsets; i += nStep)
            state.AddRod(new CScRod(i + 1, i + 1 + nStep, ToSpringUnits(30 + 10 * nStep + nStaff)));
        state.AddRod(new CScRod(nCount - 1 - nStep, nCount - 1, ToSpringUnits(60)));
    }
}

void DeleteSprings(CMPtrArray& springs)
{
    for (int i = 0; i < springs.GetSize(); ++i)
        delete static_cast<CScSpring*>(springs.GetAt(i));
    springs.RemoveAll();
}

void BM_RebuildColumn_20Staves(benchmark::State& benchState)
{
    const int nOnsets = int(benchState.range(0));
    CMPtrArray springs;
    for (auto _ : benchState) {
        CScSpaceState state;
        BuildColumn(state, springs, nOnsets);
        state.SolveRods();
        benchmark::DoNotOptimize(springs.GetAt(1));
        state.Reset();
        DeleteSprings(springs);
    }
    benchState.SetComplexityN(nOnsets);
}
BENCHMARK(BM_RebuildColumn_20Staves)
    ->RangeMultiplier(2)
    ->Range(8, 128)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

void BM_ColumnWidthQuestions_20Staves(benchmark::State& benchState)
{
    const int nOnsets = int(benchState.range(0));
    CMPtrArray springs;
    CScSpaceState state;
    BuildColumn(state, springs, nOnsets);
    state.SolveRods();
    for (auto _ : benchState) {
        CMPtrArray* pCopy = CScSpaceState::CopySpringArray(&springs);
        CScSpaceForceFunc* pForceFunc = CScSpaceState::CreateForceFunc(pCopy);
        benchmark::DoNotOptimize(pForceFunc->GetForceForWidth(pForceFunc->GetTotalExtent() * 1.5f));
        benchmark::DoNotOptimize(pForceFunc->GetWidthAtForce(400));
        CScSpaceState::DeleteForceFunc(pForceFunc);
        CScSpaceState::DeleteSpringArray(pCopy);
    }
    benchState.SetComplexityN(nOnsets);
    state.Reset();
    DeleteSprings(springs);
}
BENCHMARK(BM_ColumnWidthQuestions_20Staves)
    ->RangeMultiplier(2)
    ->Range(8, 128)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
