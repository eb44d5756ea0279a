#include "recognition/engine/staff/StaffCandidates.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/links/PairMemo.h"
#include "recognition/engine/staff/BlackLineLinks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

thread_local int gnSpacingVotes[kSpacingVoteCount];
thread_local STAFFSAMPLE* gpstStaffSample = nullptr;
thread_local int NumOfStaff = 0;
thread_local STAFFPIECE* gpstStaffPiece = nullptr;
thread_local int gnStaffPieceNum = 0;

namespace {

constexpr int kSampleGrowth = 1000;

thread_local int gnSampleCapacity = 0;
// The thin runs of the column being sampled, top to bottom.
thread_local int* gpnColumnRunTop = nullptr;
thread_local int* gpnColumnRunEnd = nullptr;
thread_local int* gpnColumnRunCentre2 = nullptr; // top + end
thread_local int gnColumnRunNum = 0;
// Per run of the column being sampled, bit s of the first mask is set when some run below it lies where the
// next line of spacing s would (FindNextLineRun(run, 2s, 2s) finds one), and of the second where the line
// after next would (FindNextLineRun(run, 4s, 2s)). Both searches try every spacing at every run, and for
// most spacings there is no such run.
thread_local std::vector<uint64_t> gColumnRunSpacings;
thread_local std::vector<uint64_t> gColumnRunSecondSpacings;
static_assert(kSpacingVoteCount <= 64, "one bit per spacing");
// Index of every column's first run in the run table (width + 1 entries).
thread_local int* gpnRunColumnStart = nullptr;
// Five line traces of page width for the gap evidence of stage 13.
thread_local int* gpnLineTrace[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};

// The run heights a staff line may have on this page (stage 11 sets them from the link measures).
struct RunLengthBounds
{
    int nMin = 0;
    int nMax = 0;
};
thread_local RunLengthBounds gRunBounds;

enum SampleMode
{
    kVote,
    kSample
};

const int kColumnPenalty[6] = {15, 27, 50, 90, 165, 300};

inline int Doubled(const STAFFSAMPLE& s, int k)
{
    return s.anLine[k][0] + s.anLine[k][1];
}

inline bool Misses(const STAFFSAMPLE& s, int k)
{
    return s.anLine[k][2] != 0;
}

// The next run below run i whose doubled centre is nearest to i's plus d; none (-1) unless it lies
// within (D + 12) / 8 of that target.
// Per run of the column being sampled, in steps of kCentreStep doubled rows: the first run whose doubled
// centre is at least that far down (gnColumnRunNum past the last).
constexpr int kCentreStepShift = 4;
thread_local std::vector<int> gCentreStepRun;

void IndexColumnRunCentres()
{
    const size_t nSteps = (static_cast<size_t>(2 * GetPageHeight()) >> kCentreStepShift) + 1;
    gCentreStepRun.resize(nSteps);
    int j = 0;
    for (size_t b = 0; b < nSteps; ++b) {
        while (j < gnColumnRunNum && gpnColumnRunCentre2[j] < static_cast<int>(b << kCentreStepShift))
            ++j;
        gCentreStepRun[b] = j;
    }
}

int FindNextLineRun(int i, int d, int D)
{
    if (i < 0)
        return -1;
    int t = gpnColumnRunCentre2[i] + d;
    int nBest = -1;
    int nBestError = INT_MAX;
    // A run whose centre lies more than the tolerance above the target can never be taken, nor win against
    // one that can: on a noisy page the column holds many specks between two lines, so the walk starts at
    // the first run that could lie within reach instead of just below run i.
    int j = i + 1;
    const int nLowest = t - (D + 12) / 8 + 1;
    if (nLowest > 0) {
        const size_t b = static_cast<size_t>(nLowest) >> kCentreStepShift;
        j = MaxInt(j, b < gCentreStepRun.size() ? gCentreStepRun[b] : gnColumnRunNum);
    }
    for (; j < gnColumnRunNum; ++j) {
        int c = gpnColumnRunCentre2[j];
        int e = std::abs(c - t);
        if (e < nBestError) {
            nBestError = e;
            nBest = j;
        }
        if (c > t + 10)
            break;
    }
    return nBest >= 0 && nBestError < (D + 12) / 8 ? nBest : -1;
}

void AddFivePointSample(int x, const int* pnRuns, int nMissing)
{
    if (NumOfStaff >= gnSampleCapacity) {
        EngineResizeOrThrow(&gpstStaffSample, gnSampleCapacity, gnSampleCapacity + kSampleGrowth,
                            static_cast<int>(sizeof(STAFFSAMPLE)));
        gnSampleCapacity += kSampleGrowth;
    }
    STAFFSAMPLE& s = gpstStaffSample[NumOfStaff++];
    std::memset(&s, 0, sizeof s);
    s.nColumn = x;
    int t[5] = {0, 0, 0, 0, 0};
    for (int k = 0; k < 5; ++k) {
        if (k == nMissing)
            continue;
        OcrAssert(pnRuns[k] >= 0);
        s.anLine[k][0] = gpnColumnRunTop[pnRuns[k]];
        s.anLine[k][1] = gpnColumnRunEnd[pnRuns[k]];
        t[k] = s.anLine[k][0];
    }
    if (nMissing < 0)
        return;
    int nTop = 0;
    switch (nMissing) {
    case 0:
        nTop = RoundDiv(13 * t[1] + 3 * t[2] + 3 * t[3] - 7 * t[4], 12);
        break;
    case 1:
        nTop = RoundDiv(9 * t[0] + 4 * t[2] + 4 * t[3] - t[4], 16);
        break;
    case 2:
        nTop = RoundDiv(t[0] + t[1] + t[3] + t[4], 4);
        break;
    case 3:
        nTop = RoundDiv(4 * t[1] + 4 * t[2] + 9 * t[4] - t[0], 16);
        break;
    case 4:
        nTop = RoundDiv(3 * t[1] + 3 * t[2] + 13 * t[3] - 7 * t[0], 12);
        break;
    default:
        ThrowProgError("AddFivePointSample", __LINE__);
    }
    s.anLine[nMissing][0] = nTop;
    s.anLine[nMissing][1] = nTop + MaxInt(FixToInt(gnAvgLinkHeight), 1);
    s.anLine[nMissing][2] = 1;
}

bool RunsAreRegular(const int* pnRuns, int nMissing, int D)
{
    int c[5];
    for (int k = 0; k < 5; ++k)
        c[k] = k == nMissing ? 0 : gpnColumnRunTop[pnRuns[k]] + gpnColumnRunEnd[pnRuns[k]];
    return IsRegularFiveLines(c, nMissing, D);
}

// The masks a run gets from one run below it depend on the distance of their doubled centres alone.
struct SpacingMasks
{
    uint64_t nNext;
    uint64_t nSecond;
};

SpacingMasks MasksAtDistance(int d)
{
    SpacingMasks m = {0, 0};
    // The tolerance (D + 12) / 8 is at most 13: |d - 2s| and |d - 4s| must be at most 12.
    for (int sp = MaxInt(5, (d - 12) / 2); sp <= MinInt(kSpacingVoteCount - 1, (d + 12) / 2); ++sp) {
        const int D = 2 * sp;
        if (std::abs(d - D) < (D + 12) / 8)
            m.nNext |= uint64_t{1} << sp;
    }
    for (int sp = MaxInt(5, (d - 12) / 4); sp <= MinInt(kSpacingVoteCount - 1, (d + 12) / 4); ++sp) {
        const int D = 2 * sp;
        if (std::abs(d - 2 * D) < (D + 12) / 8)
            m.nSecond |= uint64_t{1} << sp;
    }
    return m;
}

constexpr int kLastSpacingD = 2 * (kSpacingVoteCount - 1);
// No target and tolerance reach further.
constexpr int kWidestDistance = 2 * kLastSpacingD + (kLastSpacingD + 12) / 8;

// Every column asks the masks for each pair of nearby runs, so they are worked out once per distance.
const std::vector<SpacingMasks>& MasksByDistance()
{
    static const std::vector<SpacingMasks> table = [] {
        std::vector<SpacingMasks> t(static_cast<size_t>(kWidestDistance));
        for (int d = 0; d < kWidestDistance; ++d)
            t[static_cast<size_t>(d)] = MasksAtDistance(d);
        return t;
    }();
    return table;
}

// The spacings a pass tries: every one for the votes, only those with enough votes for the samples (on a
// noisy page specks add chance votes at about twice the staff space, so that pass tries several more).
thread_local uint64_t gnTriedSpacings = 0;

uint64_t AllSpacings()
{
    uint64_t n = 0;
    for (int sp = 5; sp < kSpacingVoteCount; ++sp)
        n |= uint64_t{1} << sp;
    return n;
}

// Sets the masks for the column's runs, for the spacings tried (the bits of the others stay clear; no
// search asks for them). A run is found exactly when some run below r has a doubled centre within
// (D + 12) / 8 of r's plus the distance asked: the runs' centres go down the column, so the search's scan,
// which ends past its target, never passes over a nearer one. The votes ask only for the next line, so their
// pass neither looks as far down nor sets the masks of the line after next.
void MarkColumnRunSpacings(SampleMode mode)
{
    gColumnRunSpacings.assign(static_cast<size_t>(gnColumnRunNum), 0);
    gColumnRunSecondSpacings.assign(static_cast<size_t>(gnColumnRunNum), 0);
    if (gnTriedSpacings == 0)
        return;
    const int nLargest = 63 - __builtin_clzll(gnTriedSpacings);
    const int nLargestD = 2 * nLargest;
    // No distance this far reaches a target of a spacing tried within its tolerance.
    const int nReach = (mode == kVote ? nLargestD : 2 * nLargestD) + (nLargestD + 12) / 8;
    const std::vector<SpacingMasks>& table = MasksByDistance();
    for (int r = 0; r < gnColumnRunNum; ++r) {
        uint64_t nBits = 0;
        uint64_t nSecondBits = 0;
        for (int j = r + 1; j < gnColumnRunNum; ++j) {
            const int d = gpnColumnRunCentre2[j] - gpnColumnRunCentre2[r];
            if (d >= nReach)
                break;
            const SpacingMasks m = d >= 0 ? table[static_cast<size_t>(d)] : MasksAtDistance(d);
            nBits |= m.nNext;
            nSecondBits |= m.nSecond;
        }
        gColumnRunSpacings[static_cast<size_t>(r)] = nBits & gnTriedSpacings;
        if (mode == kSample)
            gColumnRunSecondSpacings[static_cast<size_t>(r)] = nSecondBits & gnTriedSpacings;
    }
}

// The runs each spacing is tried from, in run order: a vote needs the next line from the run, a sample the
// next line or the line after next (the one chain with a hidden line that skips the first inner line).
// Every other run fails for that spacing at once, and most runs of a column have few spacings set, so the
// lists replace a test of every run for every spacing.
thread_local std::vector<int> gSpacingRunStart;
thread_local std::vector<int> gSpacingRuns;

void ListRunsBySpacing(SampleMode mode)
{
    gSpacingRunStart.assign(static_cast<size_t>(kSpacingVoteCount) + 1, 0);
    auto Mask = [mode](int r) {
        uint64_t m = gColumnRunSpacings[static_cast<size_t>(r)];
        if (mode == kSample)
            m |= gColumnRunSecondSpacings[static_cast<size_t>(r)];
        return m;
    };
    for (int r = 0; r < gnColumnRunNum; ++r)
        for (uint64_t m = Mask(r); m; m &= m - 1)
            ++gSpacingRunStart[static_cast<size_t>(__builtin_ctzll(m)) + 1];
    for (int sp = 0; sp < kSpacingVoteCount; ++sp)
        gSpacingRunStart[static_cast<size_t>(sp) + 1] += gSpacingRunStart[static_cast<size_t>(sp)];
    gSpacingRuns.resize(static_cast<size_t>(gSpacingRunStart[static_cast<size_t>(kSpacingVoteCount)]));
    std::vector<int> fill(gSpacingRunStart.begin(), gSpacingRunStart.end() - 1);
    for (int r = 0; r < gnColumnRunNum; ++r)
        for (uint64_t m = Mask(r); m; m &= m - 1)
            gSpacingRuns[static_cast<size_t>(fill[static_cast<size_t>(__builtin_ctzll(m))]++)] = r;
}

// The next line run from a run, for the spacing being tried, once worked out: the chains from the runs of a
// column, with and without a hidden line, ask the same steps again and again (the line below a run is the
// start of the next run's chain, and each of the three hidden-line chains repeats steps of the others).
// Stamped per column and spacing, so that nothing is cleared between them.
struct NextLineMemo
{
    struct Entry
    {
        uint32_t nStamp;
        int nNext;
    };
    std::vector<Entry> entries; // 2 per run: one spacing down, two
    uint32_t nStamp = 0;
};
thread_local NextLineMemo gNextLines;

void StartNextLineMemo()
{
    NextLineMemo& m = gNextLines;
    if (m.entries.size() < 2 * static_cast<size_t>(gnColumnRunNum)) {
        m.entries.assign(2 * static_cast<size_t>(gnColumnRunNum), NextLineMemo::Entry{0, -1});
        m.nStamp = 0;
    }
    if (++m.nStamp == 0) {
        std::fill(m.entries.begin(), m.entries.end(), NextLineMemo::Entry{0, -1});
        m.nStamp = 1;
    }
}

// FindNextLineRun(i, D, D) (bTwo false) or FindNextLineRun(i, 2 D, D) (bTwo true).
inline int NextLineRun(int i, bool bTwo, int D)
{
    if (i < 0)
        return -1;
    // The run's masks already say whether the search finds a run: on a noisy page most chains tried from
    // specks end at a step that finds none, and the search would walk every run down to the target first.
    const std::vector<uint64_t>& masks = bTwo ? gColumnRunSecondSpacings : gColumnRunSpacings;
    if (!((masks[static_cast<size_t>(i)] >> (D / 2)) & 1u))
        return -1;
    NextLineMemo::Entry& e = gNextLines.entries[2 * static_cast<size_t>(i) + (bTwo ? 1 : 0)];
    if (e.nStamp != gNextLines.nStamp) {
        e.nStamp = gNextLines.nStamp;
        e.nNext = FindNextLineRun(i, bTwo ? 2 * D : D, D);
    }
    return e.nNext;
}

void MatchFiveLines(int x, int s, SampleMode mode)
{
    int D = 2 * s;
    StartNextLineMemo();
    // Without the next line from r the whole chain fails, and so does every chain with a hidden line but
    // the one that skips the first inner line, which needs the line after next: the list holds only the runs
    // a vote, or a sample, can come from.
    const int nEnd = gSpacingRunStart[static_cast<size_t>(s) + 1];
    for (int nAt = gSpacingRunStart[static_cast<size_t>(s)]; nAt < nEnd; ++nAt) {
        const int r = gSpacingRuns[static_cast<size_t>(nAt)];
        int l[5] = {r, -1, -1, -1, -1};
        l[1] = NextLineRun(r, false, D);
        l[2] = NextLineRun(l[1], false, D);
        l[3] = NextLineRun(l[2], false, D);
        l[4] = NextLineRun(l[3], false, D);
        if (l[4] >= 0 && RunsAreRegular(l, -1, D)) {
            if (mode == kVote)
                ++gnSpacingVotes[s];
            else
                AddFivePointSample(x, l, -1);
            continue;
        }
        if (mode == kVote)
            continue;
        // One of the inner lines hidden under a symbol too thick to be a line run: the pixel where
        // that line should be must still be black. Up to the hidden line the chain is the full one.
        bool bFound = false;
        for (int m = 1; m <= 3 && !bFound; ++m) {
            int g[5] = {r, -1, -1, -1, -1};
            for (int k = 1; k < m; ++k)
                g[k] = l[k];
            int nPrev = g[m - 1];
            for (int k = m + 1; k < 5; ++k) {
                g[k] = NextLineRun(nPrev, k == m + 1, D);
                nPrev = g[k];
            }
            if (g[4] < 0)
                continue;
            int nBefore = g[m - 1];
            int nRow = (gpnColumnRunTop[nBefore] + gpnColumnRunEnd[nBefore] + D) / 2;
            if (!GetPagePixel(nRow, x) || !RunsAreRegular(g, m, D))
                continue;
            AddFivePointSample(x, g, m);
            bFound = true;
        }
        if (bFound || l[3] < 0)
            continue;
        // A beam group lying along the staff's top or bottom line covers it for many spaces, in every column
        // there: the four lines left, with ink where the covered one should be, are still the staff. Its run
        // is r and the three lines below: r is either the top line (the bottom one covered) or the second.
        const int nBelow = (gpnColumnRunTop[l[3]] + gpnColumnRunEnd[l[3]] + D) / 2;
        const int nAbove = (gpnColumnRunTop[r] + gpnColumnRunEnd[r] - D) / 2;
        if (nBelow < GetPageHeight() && GetPagePixel(nBelow, x) && RunsAreRegular(l, 4, D)) {
            AddFivePointSample(x, l, 4);
            continue;
        }
        int u[5] = {-1, r, l[1], l[2], l[3]};
        if (nAbove >= 0 && GetPagePixel(nAbove, x) && RunsAreRegular(u, 0, D))
            AddFivePointSample(x, u, 0);
    }
}

int CompareSamples(const void* pA, const void* pB)
{
    const STAFFSAMPLE* a = static_cast<const STAFFSAMPLE*>(pA);
    const STAFFSAMPLE* b = static_cast<const STAFFSAMPLE*>(pB);
    if (a->nColumn != b->nColumn)
        return a->nColumn < b->nColumn ? -1 : 1;
    for (int k = 0; k < 5; ++k) {
        for (int f = 0; f < 2; ++f) {
            if (a->anLine[k][f] != b->anLine[k][f])
                return a->anLine[k][f] < b->anLine[k][f] ? -1 : 1;
        }
    }
    return 0;
}

bool HasMissingLine(const STAFFSAMPLE& s)
{
    for (int k = 0; k < 5; ++k) {
        if (Misses(s, k))
            return true;
    }
    return false;
}

bool IsSameStaffSample(const STAFFSAMPLE& a, const STAFFSAMPLE& b)
{
    int q = RoundDiv(MaxInt(GetSampleHeight(&a), GetSampleHeight(&b)), 4);
    return std::abs(a.anLine[0][0] - b.anLine[0][0]) + std::abs(a.anLine[0][1] - b.anLine[0][1]) <= q &&
           std::abs(a.anLine[4][0] - b.anLine[4][0]) + std::abs(a.anLine[4][1] - b.anLine[4][1]) <= q;
}

bool RemoveDuplicateSamplesOnce()
{
    bool bDeleted = false;
    for (int i = 0; i < NumOfStaff; ++i) {
        STAFFSAMPLE& si = gpstStaffSample[i];
        if (si.bDeleted)
            continue;
        for (int j = i - 1; j >= 0; --j) {
            STAFFSAMPLE& sj = gpstStaffSample[j];
            if (!sj.bDeleted && IsSameStaffSample(si, sj)) {
                // Neighbouring spacings find the same lines and place a hidden one alike: such a sample
                // is one sample, not two that rival each other.
                if (std::memcmp(si.anLine, sj.anLine, sizeof si.anLine) == 0) {
                    sj.bDeleted = 1;
                    bDeleted = true;
                    break;
                }
                bool bDone = false;
                if (HasMissingLine(sj)) {
                    sj.bDeleted = 1;
                    bDone = true;
                }
                if (HasMissingLine(si)) {
                    si.bDeleted = 1;
                    bDone = true;
                }
                if (!bDone)
                    sj.bDeleted = 1;
                bDeleted = true;
                break;
            }
            if (si.anLine[0][0] - sj.anLine[0][0] > 50)
                break;
        }
    }
    return bDeleted;
}

int IsSampleDeleted(const void* p)
{
    return static_cast<const STAFFSAMPLE*>(p)->bDeleted;
}

void RemoveDuplicateSamples()
{
    while (RemoveDuplicateSamplesOnce()) {
    }
    NumOfStaff =
        CompactArray(gpstStaffSample, NumOfStaff, static_cast<int>(sizeof(STAFFSAMPLE)), IsSampleDeleted);
}

// Whether a run has black beside it, in the column to its left or right, on one of its rows. A line run
// always has, being a slice of a line; a speck of a noisy scan one column wide has not. Such specks, in
// the gaps below and above the staves, complete five-line chains at twice the staff space often enough to
// carry a dozen spacings over the vote threshold, and the sample pass then tries each of them in every
// column. The samples themselves still take every run.
bool HasSideNeighbour(int x, int nTop, int nBottom)
{
    for (int c = x - 1; c <= x + 1; c += 2) {
        if (c < 0 || c >= gnPageWidth)
            continue;
        const uint32_t* pColumn = gpdwPageRows + (c >> 5);
        const int nBit = c & 31;
        for (int r = nTop; r < nBottom; ++r)
            if ((pColumn[static_cast<long>(r) * gnPageRowWords] >> nBit) & 1u)
                return true;
    }
    return false;
}

// The five-point samples of the column's run list: every spacing tried, in vote mode for its vote, in sample
// mode for its samples, which are then sorted and rid of duplicates. Only the spacings with runs of the
// column at their distance are tried (MarkColumnRunSpacings): the others cannot match.
void FindColumnFivePoints(int x, SampleMode mode)
{
    IndexColumnRunCentres();
    MarkColumnRunSpacings(mode);
    ListRunsBySpacing(mode);
    for (uint64_t m = gnTriedSpacings; m; m &= m - 1)
        MatchFiveLines(x, __builtin_ctzll(m), mode);
    if (mode == kVote)
        return;
    MergeSort(gpstStaffSample, NumOfStaff, static_cast<int>(sizeof(STAFFSAMPLE)), CompareSamples);
    RemoveDuplicateSamples();
}

void FindColumnSamples(int x, SampleMode mode)
{
    gnColumnRunNum = 0;
    NumOfStaff = 0;
    int nHeight = GetPageHeight();
    for (int i = gpnRunColumnStart[x]; i < gpnRunColumnStart[x + 1]; ++i) {
        const VertRun& run = gpstVertRun[i];
        int nLength = run.YBottom - run.YTop;
        if (run.YBottom < nHeight && nLength >= gRunBounds.nMin && nLength <= gRunBounds.nMax &&
            (mode == kSample || HasSideNeighbour(x, run.YTop, run.YBottom))) {
            gpnColumnRunTop[gnColumnRunNum] = run.YTop;
            gpnColumnRunEnd[gnColumnRunNum] = run.YBottom;
            gpnColumnRunCentre2[gnColumnRunNum] = run.YTop + run.YBottom;
            ++gnColumnRunNum;
        }
    }
    if (gnColumnRunNum == 0)
        return;
    FindColumnFivePoints(x, mode);
    if (mode == kVote)
        return;
    for (int i = 0; i < NumOfStaff; ++i) {
        void* pRecord = NewBLLink(static_cast<int>(sizeof(STAFFSAMPLE)));
        std::memcpy(pRecord, &gpstStaffSample[i], sizeof(STAFFSAMPLE));
    }
}

void BuildRunColumnIndex()
{
    int nWidth = GetPageWidth();
    EngineFree(&gpnRunColumnStart);
    EngineAllocOrThrow(&gpnRunColumnStart, EngineByteCount(nWidth + 1, static_cast<int>(sizeof(int))));
    int i = 0;
    for (int x = 0; x <= nWidth; ++x) {
        while (i < gnVertRunNum && gpstVertRun[i].X < x)
            ++i;
        gpnRunColumnStart[x] = i;
    }
}

// Samples --------------------------------------------------------------------------------------

inline const STAFFSAMPLE* FirstSample(const BLLINK* pLink)
{
    return static_cast<const STAFFSAMPLE*>(pLink->pRecord);
}

inline const STAFFSAMPLE* LastSample(const BLLINK* pLink)
{
    return static_cast<const STAFFSAMPLE*>(pLink->pTail->pRecord);
}

int JoinOnly(BLLINK*, BLLINK*)
{
    return 0;
}

int SampleDistance(BLLINK* pA, BLLINK* pB)
{
    const STAFFSAMPLE& p = *LastSample(pA);
    const STAFFSAMPLE& q = *FirstSample(pB);
    if (q.nColumn != p.nColumn + 1)
        return INT_MAX;
    int hp = GetSampleHeight(&p);
    int hq = GetSampleHeight(&q);
    if (11 * hp < 10 * hq || 11 * hq < 10 * hp)
        return INT_MAX;
    int f = RoundDiv(262144, hp + hq);
    int nDistance = 0;
    for (int k = 0; k < 5; ++k) {
        int d = f * (std::abs(p.anLine[k][0] - q.anLine[k][0]) + std::abs(p.anLine[k][1] - q.anLine[k][1]));
        if ((Misses(p, k) || Misses(q, k)) && d < 2048)
            d = 2048;
        RaiseTo(d, &nDistance);
    }
    return nDistance;
}

CMPoint SamplePosition(BLLINK* pLink)
{
    const STAFFSAMPLE* p = FirstSample(pLink);
    return CMPoint(MaxInt(p->anLine[0][0], 0), p->nColumn);
}

void SampleSearchRect(tagRECT* pRect, BLLINK* pLink)
{
    const STAFFSAMPLE* p = LastSample(pLink);
    pRect->left = p->nColumn + 1;
    pRect->right = p->nColumn + 2;
    pRect->top = p->anLine[0][0] - 6;
    pRect->bottom = p->anLine[0][0] + 7;
}

// Room in gpstStaffPiece: one piece per live chain at most. Counted once before the walk, which changes no
// chain; counting the live nodes again for every piece made the walk quadratic in the samples (a noisy page
// has thousands of sample chains).
thread_local int gnStaffPieceRoom = 0;

void MakeStaffPiece(BLLINK* pLink)
{
    int nCount = CountChainRecords(pLink);
    if (nCount < 3)
        return;
    OcrAssert(gnStaffPieceNum < gnStaffPieceRoom);
    STAFFPIECE& piece = gpstStaffPiece[gnStaffPieceNum++];
    piece.stFirst = *FirstSample(pLink);
    piece.stLast = *LastSample(pLink);
    piece.nSampleCount = nCount;
    piece.nMissingCount = 0;
    for (const BLLINK* p = pLink; p; p = p->pNext) {
        if (HasMissingLine(*static_cast<const STAFFSAMPLE*>(p->pRecord)))
            ++piece.nMissingCount;
    }
}

// Pieces ---------------------------------------------------------------------------------------

inline const STAFFPIECE* PieceOf(const BLLINK* p)
{
    return static_cast<const STAFFPIECE*>(p->pRecord);
}

// Mean height of a chain's first and last sample.
int ChainHeight(const BLLINK* pLink)
{
    return (GetSampleHeight(&PieceOf(pLink)->stFirst) + GetSampleHeight(&PieceOf(pLink->pTail)->stLast)) / 2;
}

CMPoint PiecePosition(BLLINK* pLink)
{
    const STAFFSAMPLE& s = PieceOf(pLink)->stFirst;
    return CMPoint(MaxInt(s.anLine[0][0], 0), s.nColumn);
}

void PieceSearchRect(tagRECT* pRect, BLLINK* pLink, int nReach)
{
    const STAFFSAMPLE& a = PieceOf(pLink)->stFirst;
    const STAFFSAMPLE& b = PieceOf(pLink->pTail)->stLast;
    int ha = GetSampleHeight(&a);
    int hb = GetSampleHeight(&b);
    int h = (ha + hb) / 2;
    int g = (ha + hb) / 8;
    int y1 = MinInt(a.anLine[0][0], b.anLine[0][0]);
    int y2 = MaxInt(a.anLine[0][0], b.anLine[0][0]);
    pRect->left = a.nColumn;
    pRect->right = MinInt(b.nColumn + nReach * h, GetPageWidth()) + 1;
    pRect->top = y1 - g;
    pRect->bottom = y2 + g + 1;
}

void PieceSearchRectNear(tagRECT* pRect, BLLINK* pLink)
{
    PieceSearchRect(pRect, pLink, 1);
}

constexpr int kFarReach = 6; // chain heights

void PieceSearchRectFar(tagRECT* pRect, BLLINK* pLink)
{
    PieceSearchRect(pRect, pLink, kFarReach);
}

void PieceSearchRectAcross(tagRECT* pRect, BLLINK* pLink)
{
    PieceSearchRect(pRect, pLink, GetPageWidth());
}

int ComparePieces(void* pA, void* pB)
{
    int a = static_cast<const STAFFPIECE*>(pA)->stFirst.nColumn;
    int b = static_cast<const STAFFPIECE*>(pB)->stFirst.nColumn;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// How well straight lines from the end of one piece to the start of the next are inked.
int GapLineEvidence(const int* pnFrom, int x1, const int* pnTo, int x2)
{
    OcrAssert(x1 >= 0 && x2 >= x1 && x2 < GetPageWidth());
    for (int k = 0; k < 5; ++k)
        TraceStraightLine(gpnLineTrace[k], pnFrom[k], x1, pnTo[k], x2);
    int nSum = 0;
    int rows[5];
    for (int x = x1; x < x2; ++x) {
        for (int k = 0; k < 5; ++k)
            rows[k] = gpnLineTrace[k][x];
        nSum += ColumnLinePenalty(rows, x);
    }
    return nSum;
}

// The ink along a gap depends on the two pieces' facing samples and the page alone, neither of which
// changes while the pieces are linked; the linking weighs the same pairs again each time a neighbour looks
// anew. While it runs, each pair's evidence is traced once.
thread_local bool gbCacheGapEvidence = false;
thread_local PairMemo gGapEvidence;

int CachedGapLineEvidence(const STAFFPIECE& L, const STAFFPIECE& R, const int* pnFrom, const int* pnTo)
{
    if (!gbCacheGapEvidence)
        return GapLineEvidence(pnFrom, L.stLast.nColumn, pnTo, R.stFirst.nColumn);
    const auto nLeft = static_cast<uint32_t>(&L - gpstStaffPiece);
    const auto nRight = static_cast<uint32_t>(&R - gpstStaffPiece);
    return gGapEvidence.Get(nLeft, nRight, [&] {
        return GapLineEvidence(pnFrom, L.stLast.nColumn, pnTo, R.stFirst.nColumn);
    });
}

// While set, a gap longer than the far reach is weighed by its ink as if it were that long: a beam group
// covering a staff's middle lines leaves no sample for many spaces, but all five lines stay inked along
// their straight course (the covered ones under the beams), column after column.
thread_local bool gbWeighLongGapsByTheirInk = false;

// nBound as gnBLLinkDistanceBound: a gap that cannot cost less may return any cost not below it.
int PieceGapCost(const STAFFPIECE& L, const STAFFPIECE& R, int f, int nBound, int h)
{
    const STAFFSAMPLE& p = L.stLast;
    const STAFFSAMPLE& q = R.stFirst;
    int g = q.nColumn - p.nColumn;
    if (g <= 0)
        return 163840;
    int nDrift = FixToInt(gnLinkSlant * g);
    int m = 0;
    for (int k = 0; k < 5; ++k) {
        int d;
        if (Misses(p, k) || Misses(q, k))
            d = 3276;
        else
            d = f * (std::abs(p.anLine[k][0] + nDrift - q.anLine[k][0]) +
                     std::abs(p.anLine[k][1] + nDrift - q.anLine[k][1]));
        RaiseTo(d, &m);
    }
    if (m >= 16385)
        return m;
    const int nWeighed = gbWeighLongGapsByTheirInk ? MinInt(g, kFarReach * h) : g;
    // Every column of the gap adds at least the smallest column penalty; where that alone reaches the
    // bound, the gap's ink need not be traced.
    if (nBound < INT_MAX) {
        const int64_t nLeast = static_cast<int64_t>(kColumnPenalty[0]) * nWeighed * f / 1024 + m;
        if (nLeast >= nBound)
            return nLeast >= INT_MAX ? INT_MAX - 1 : static_cast<int>(nLeast);
    }
    int from[5];
    int to[5];
    for (int k = 0; k < 5; ++k) {
        from[k] = Doubled(p, k) - 3;
        to[k] = Doubled(q, k) - 3;
    }
    int64_t e = CachedGapLineEvidence(L, R, from, to);
    if (nWeighed < g)
        e = e * nWeighed / g;
    int64_t nCost = e * f / 1024 + m;
    return nCost >= INT_MAX ? INT_MAX - 1 : static_cast<int>(nCost);
}

int PieceChainDistance(BLLINK* pA, BLLINK* pB)
{
    if (!(PieceOf(pA)->stFirst.nColumn < PieceOf(pB)->stFirst.nColumn))
        return INT_MAX;
    int hA = ChainHeight(pA);
    int hB = ChainHeight(pB);
    if (11 * hA < 10 * hB || 11 * hB < 10 * hA)
        return INT_MAX;
    int f = RoundDiv(262144, hA + hB);
    const BLLINK* pLeft = pA;
    const BLLINK* pRight = pB;
    int nCost = 0;
    while (pRight) {
        while (pLeft->pNext && PieceOf(pLeft->pNext)->stFirst.nColumn < PieceOf(pRight)->stFirst.nColumn)
            pLeft = pLeft->pNext;
        RaiseTo(PieceGapCost(*PieceOf(pLeft), *PieceOf(pRight), f, gnBLLinkDistanceBound, (hA + hB) / 2),
                &nCost);
        // The worst gap only grows along the chains: once it reaches the closest candidate the search has,
        // this pair cannot win.
        if (nCost >= gnBLLinkDistanceBound)
            return nCost;
        const BLLINK* pNextRight = pLeft->pNext;
        pLeft = pRight;
        pRight = pNextRight;
    }
    return nCost;
}

} // namespace

int GetSampleHeight(const STAFFSAMPLE* pSample)
{
    return Doubled(*pSample, 4) - Doubled(*pSample, 0);
}

bool IsRegularFiveLines(const int* pnCentres, int nMissing, int D)
{
    // Four times each line's number less their mean, for the line hidden being 0, 1, 2, 3 or 4.
    static const int kWeights[5][4] = {
        {-6, -2, 2, 6}, {-9, -1, 3, 7}, {-8, -4, 4, 8}, {-7, -3, 1, 9}, {-6, -2, 2, 6}};
    static const int kSquares[5] = {80, 140, 160, 140, 80};
    static const int kAll[5] = {-8, -4, 0, 4, 8};
    int c[5];
    const int* w;
    int W;
    int n = 0;
    for (int k = 0; k < 5; ++k) {
        if (k != nMissing)
            c[n++] = pnCentres[k];
    }
    if (nMissing < 0) {
        w = kAll;
        W = 160;
    } else {
        OcrAssert(nMissing >= 0 && nMissing <= 4);
        w = kWeights[nMissing];
        W = kSquares[nMissing];
    }
    int64_t nSum = 0;
    for (int j = 0; j < n; ++j)
        nSum += c[j];
    int64_t S = 0;
    int64_t T = 0;
    for (int j = 0; j < n; ++j) {
        int64_t d = n * static_cast<int64_t>(c[j]) - nSum;
        S += d * d;
        T += w[j] * d;
    }
    int64_t a = S - T * T / W;
    int64_t nScaled = n == 4 ? 25 * a / 2 : 8 * a;
    return nScaled < static_cast<int64_t>(D) * D * n;
}

int ColumnLinePenalty(const int* pnRows, int x)
{
    // A line is missing in the column where its three rows hold no black. The gap searches ask this for
    // every column of every gap they weigh, so the page's words are read here directly.
    if (!gpPageBitmap || x < 0 || x >= gnPageWidth)
        return kColumnPenalty[5];
    const uint32_t* pColumn = gpdwPageRows + (x >> 5);
    const int nBit = x & 31;
    int j = 0;
    for (int k = 0; k < 5; ++k) {
        const int nFrom = MaxInt(pnRows[k], 0);
        const int nTo = MinInt(pnRows[k] + 3, gnPageHeight);
        bool bInk = false;
        for (int r = nFrom; r < nTo && !bInk; ++r)
            bInk = ((pColumn[static_cast<long>(r) * gnPageRowWords] >> nBit) & 1u) != 0;
        if (!bInk)
            ++j;
    }
    return kColumnPenalty[j];
}

void TraceStraightLine(int* pnRows, int a, int x1, int b, int x2)
{
    int nSpan = x2 - x1;
    int nRise = std::abs(b - a);
    int nRow = a / 2;
    int nTarget = b / 2;
    int nError = (a % 2 != 0 ? 2 * nSpan : 4 * nSpan) - nRise;
    for (int x = x1; x < x2; ++x) {
        pnRows[x] = nRow;
        nError -= 2 * nRise;
        if (nError < 0) {
            if (nRow < nTarget)
                ++nRow;
            else if (nRow > nTarget)
                --nRow;
            nError += 4 * nSpan;
        }
    }
}

void CollectFivePointSamples()
{
    gRunBounds.nMax = FixToInt(gnAvgLinkHeight + 3 * gnLinkHeightDev + 512);
    gRunBounds.nMin = FixToInt(gnAvgLinkHeight - 3 * gnLinkHeightDev - 512);
    int nHeight = GetPageHeight();
    int nWidth = GetPageWidth();
    FreeStaffSearchBuffers();
    EngineAllocOrThrow(&gpnColumnRunTop, EngineByteCount(nHeight, static_cast<int>(sizeof(int))));
    EngineAllocOrThrow(&gpnColumnRunEnd, EngineByteCount(nHeight, static_cast<int>(sizeof(int))));
    EngineAllocOrThrow(&gpnColumnRunCentre2, EngineByteCount(nHeight, static_cast<int>(sizeof(int))));
    EngineAllocOrThrow(&gpstStaffSample,
                       EngineByteCount(kSampleGrowth, static_cast<int>(sizeof(STAFFSAMPLE))));
    gnSampleCapacity = kSampleGrowth;
    BuildRunColumnIndex();
    InitBLLinks();
    std::memset(gnSpacingVotes, 0, sizeof gnSpacingVotes);
    gnTriedSpacings = AllSpacings();
    for (int x = 0; x < nWidth; x += 2)
        FindColumnSamples(x, kVote);
    gnTriedSpacings = 0;
    for (int sp = 5; sp < kSpacingVoteCount; ++sp)
        if (10 * gnSpacingVotes[sp] >= 4 * sp)
            gnTriedSpacings |= uint64_t{1} << sp;
    for (int x = 0; x < nWidth; ++x)
        FindColumnSamples(x, kSample);
    gnTriedSpacings = 0;
    std::vector<uint64_t>().swap(gColumnRunSpacings);
    std::vector<uint64_t>().swap(gColumnRunSecondSpacings);
    std::vector<int>().swap(gSpacingRunStart);
    std::vector<int>().swap(gSpacingRuns);
    std::vector<int>().swap(gCentreStepRun);
    gNextLines = NextLineMemo();
    NumOfStaff = 0;
    gnColumnRunNum = 0;
    gnSampleCapacity = 0;
    EngineFree(&gpnColumnRunTop);
    EngineFree(&gpnColumnRunEnd);
    EngineFree(&gpnColumnRunCentre2);
    EngineFree(&gpstStaffSample);
    EngineFree(&gpnRunColumnStart);
}

void LinkFivePointSamples()
{
    // A sample only ever links to a sample of the next column (any other distance is never), so the search looks
    // in that column alone, and the grid's cells are one column wide: a query and a removal walk the samples of
    // one column instead of four. Rows keep their cells, so the candidates of the next column come in the
    // same order as before and ties go the same way.
    MergeBLLinkChains(SampleDistance, JoinOnly, SamplePosition, SampleSearchRect, 1, 32, 3276);
}

void CollectStaffPieces()
{
    int nLinks = CountBLLinks();
    EngineFree(&gpstStaffPiece);
    gnStaffPieceNum = 0;
    EngineAllocOrThrow(&gpstStaffPiece,
                       EngineByteCount(MaxInt(nLinks, 1), static_cast<int>(sizeof(STAFFPIECE))));
    gnStaffPieceRoom = nLinks;
    ForEachBLLink(MakeStaffPiece);
    OcrAssert(gnStaffPieceNum <= nLinks);
    FreeBLLinks();
    InitBLLinks();
    for (int i = 0; i < gnStaffPieceNum; ++i)
        AddBLLink(&gpstStaffPiece[i]);
}

void LinkStaffPieces()
{
    int nWidth = GetPageWidth();
    for (int k = 0; k < 5; ++k)
        EngineAllocOrThrow(&gpnLineTrace[k], EngineByteCount(nWidth, static_cast<int>(sizeof(int))));
    gGapEvidence.Release();
    gbCacheGapEvidence = true;
    try {
        PrepareBLLinkMerge(PieceChainDistance, PiecePosition, PieceSearchRectNear, 32, 8);
        RunBLLinkMerge(PieceChainDistance, JoinOnly, PieceSearchRectNear, ComparePieces, 2730);
        RecomputeAllNearest(PieceChainDistance, PieceSearchRectFar);
        RunBLLinkMerge(PieceChainDistance, JoinOnly, PieceSearchRectFar, ComparePieces, 16384);
        gbWeighLongGapsByTheirInk = true;
        RecomputeAllNearest(PieceChainDistance, PieceSearchRectAcross);
        RunBLLinkMerge(PieceChainDistance, JoinOnly, PieceSearchRectAcross, ComparePieces, 16384);
        gbWeighLongGapsByTheirInk = false;
    } catch (...) {
        gbWeighLongGapsByTheirInk = false;
        gbCacheGapEvidence = false;
        gGapEvidence.Release();
        throw;
    }
    gbCacheGapEvidence = false;
    gGapEvidence.Release();
    for (int k = 0; k < 5; ++k)
        EngineFree(&gpnLineTrace[k]);
}

namespace {

int ChainSupport(const BLLINK* pLink)
{
    int nSupport = 0;
    for (const BLLINK* p = pLink; p; p = p->pNext)
        nSupport += PieceOf(p)->nSampleCount - PieceOf(p)->nMissingCount;
    return nSupport;
}

struct ChainBox
{
    int nLeft;
    int nRight;
    int nTop; // of line 0 at the chain's first sample
    int nHeight;
};

ChainBox BoxOfChain(const BLLINK* pLink)
{
    return ChainBox{PieceOf(pLink)->stFirst.nColumn, PieceOf(pLink->pTail)->stLast.nColumn,
                    PieceOf(pLink)->stFirst.anLine[0][0], ChainHeight(pLink)};
}

// The chains that stand as staves by themselves, while the others are weighed against them.
thread_local std::vector<ChainBox> gStaffChains;

void NoteStaffChain(BLLINK* pLink)
{
    if (IsStaffChain(pLink))
        gStaffChains.push_back(BoxOfChain(pLink));
}

// The last system of a piece that ends a bar or two into it is a staff shorter than the rule for a lone
// chain asks, and its clef, key and notes leave few clean columns along it. It begins where the page's
// staves begin, as tall as they are, and lies clear of each of them; a stray line pattern or the lines of
// a beam and a staff's own lines seen one line off do not.
int IsStaffOrShortStaffChain(BLLINK* pLink)
{
    if (IsStaffChain(pLink))
        return 1;
    const ChainBox box = BoxOfChain(pLink);
    const int h = box.nHeight;
    if (box.nRight - box.nLeft < 2 * h || ChainSupport(pLink) < h / 2)
        return 0;
    bool bBeginsWithStaves = false;
    for (const ChainBox& staff : gStaffChains) {
        // h is twice the staff's height: h / 16 is half a space, h / 2 the staff's height.
        const bool bOverlapsColumns = box.nLeft <= staff.nRight && staff.nLeft <= box.nRight;
        if (bOverlapsColumns && std::abs(box.nTop - staff.nTop) < h / 2 + h / 16)
            return 0;
        bBeginsWithStaves = bBeginsWithStaves || (std::abs(box.nLeft - staff.nLeft) <= h / 16 &&
                                                  10 * std::abs(h - staff.nHeight) <= h);
    }
    return bBeginsWithStaves ? 1 : 0;
}

} // namespace

int IsStaffChain(BLLINK* pLink)
{
    int h = ChainHeight(pLink);
    int nSpan = PieceOf(pLink->pTail)->stLast.nColumn - PieceOf(pLink)->stFirst.nColumn;
    if (nSpan < 3 * h)
        return 0;
    // A column with one line hidden under a symbol counts half a clean one: a short staff packed with beam
    // groups has few columns with all five lines, but the lines still run on through the others.
    int nSupport = 0;
    for (const BLLINK* p = pLink; p; p = p->pNext)
        nSupport += 2 * PieceOf(p)->nSampleCount - PieceOf(p)->nMissingCount;
    return nSupport >= 2 * h;
}

namespace {

// A chain's last sample moved on to the right for as long as all five lines stay inked along their straight
// course: a beam group lying across some of the lines up to the final bar line leaves no sample of its own,
// and the staff would end where the group begins. Breaks of a few columns (a worn line) are passed over.
void RunChainEndOnAlongItsLines(BLLINK* pLink)
{
    STAFFPIECE& last = *static_cast<STAFFPIECE*>(pLink->pTail->pRecord);
    const STAFFSAMPLE& s = last.stLast;
    const int nMaxBreak = MaxInt(2, GetSampleHeight(&s) / 32);
    int nEnd = s.nColumn;
    int nBreak = 0;
    int rows[5];
    for (int x = s.nColumn + 1; x < GetPageWidth(); ++x) {
        const int nDrift = FixToInt(gnLinkSlant * (x - s.nColumn));
        for (int k = 0; k < 5; ++k)
            rows[k] = (Doubled(s, k) - 3) / 2 + nDrift;
        if (ColumnLinePenalty(rows, x) == kColumnPenalty[0]) {
            nEnd = x;
            nBreak = 0;
        } else if (++nBreak > nMaxBreak) {
            break;
        }
    }
    // Two spaces or less of ink after the last sample are the final bar line or what the line refits reach
    // anyway; the sample stays, and with it the lines' course.
    if (nEnd - s.nColumn <= GetSampleHeight(&s) / 4)
        return;
    const int nDrift = FixToInt(gnLinkSlant * (nEnd - s.nColumn));
    STAFFSAMPLE e = s;
    e.nColumn = nEnd;
    for (int k = 0; k < 5; ++k) {
        e.anLine[k][0] += nDrift;
        e.anLine[k][1] += nDrift;
    }
    last.stLast = e;
}

} // namespace

int FindStaffCandidates()
{
    CollectFivePointSamples();
    if (CheckProgressStop(11))
        return -1;
    LinkFivePointSamples();
    if (CheckProgressStop(12))
        return -1;
    CollectStaffPieces();
    if (CheckProgressStop(13))
        return -1;
    LinkStaffPieces();
    if (CheckProgressStop(14))
        return -1;
    gStaffChains.clear();
    ForEachBLLink(NoteStaffChain);
    FilterBLLinks(IsStaffOrShortStaffChain);
    gStaffChains.clear();
    ForEachBLLink(RunChainEndOnAlongItsLines);
    return 0;
}

void FreeStaffSearchBuffers()
{
    EngineFree(&gpnColumnRunTop);
    EngineFree(&gpnColumnRunEnd);
    EngineFree(&gpnColumnRunCentre2);
    EngineFree(&gpstStaffSample);
    EngineFree(&gpnRunColumnStart);
    EngineFree(&gpstStaffPiece);
    for (int k = 0; k < 5; ++k)
        EngineFree(&gpnLineTrace[k]);
    NumOfStaff = 0;
    gnSampleCapacity = 0;
    gnColumnRunNum = 0;
    gnStaffPieceNum = 0;
}

void ResetStaffCandidates()
{
    NumOfStaff = 0;
    gnStaffPieceNum = 0;
    std::memset(gnSpacingVotes, 0, sizeof gnSpacingVotes);
    gRunBounds = RunLengthBounds();
}
