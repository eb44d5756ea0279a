/*
 * Turns the boxes and candidates of a segment path into a per-thread model of letter size and
 * reference lines, and writes position costs back into the cell records. BuildLineModel drives it:
 * each letter casts weighted votes into a histogram, the logarithms are summed over letters, and
 * the peak gives the estimate while PeakConfidence rates it. Size comes first, because its costs
 * prune candidates before the three lines are voted on. The vote kernel must have been built on
 * the same thread beforehand. The getters and RescoreLetter then read the finished model, and
 * assert if there is none.
 */
#include "recognition/engine/text/LineModel.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/text/CellCache.h"
#include "recognition/engine/text/CharClasses.h"
#include "recognition/engine/text/LetterClassifier.h"
#include "recognition/engine/text/TextReader.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Also sizes the work arrays of EstimateSize for both measures, so it must not be smaller than
// kWidthBins.
constexpr int kHeightBins = 60;
constexpr int kWidthBins = 45;
constexpr int kLineBins = 60;

struct LetterLines
{
    // Index 0 is the baseline, found from letter bottoms; 1 and 2 are the upper lines, found from
    // letter tops.
    int anRow[3];
    // 0 to 1000 from PeakConfidence; ScorePosition passes it on as the weight of the matching
    // observation.
    int anConfidence[3];
    int nCentre;
    int nWidth;
};

struct LineModel
{
    uint8_t aKernel[1024];
    bool bKernelBuilt = false;
    LetterLines* pLetters = nullptr;
    int nLetters = 0;
    // Refilled for each of the three lines in turn, so it holds only the latest one.
    int* pnLogs = nullptr;  // nLetters x 60
    int* pnZones = nullptr; // zones x 60
    // The text size, kept at 1 or more because it is a divisor throughout; histogram bins are
    // fractions of it.
    int S = 0;
    int nHeight = 0;
    int nHeightConfidence = 0;
    int nWidth = 0;
    int nWidthConfidence = 0;
    int nLeft = 0;
    int nZones = 0;
    bool bReady = false;
};
// Each thread has its own model and its own kernel, so building on one thread does nothing for
// another. Only one model exists per thread at a time.
thread_local LineModel gLine;

struct LetterBox
{
    int nTop;
    int nBottom;
    int nLeft;
    int nRight;
};

// Letter k lies between boundaries k and k + 1, so a path of n letters needs n + 1 boundaries.
LetterBox BoxOf(const SegmentPath* pPath, int k)
{
    LetterBox box;
    GetSegmentsBox(pPath->pnBoundaries[k], pPath->pnBoundaries[k + 1], &box.nTop, &box.nBottom, &box.nLeft,
                   &box.nRight);
    return box;
}

// May be negative, when distance and position together stay below the reference.
int CandidateCostOf(const CellRecord* p, int k)
{
    return p->anDistance[k] + p->anPosition[k] - p->anReference[k];
}

// Weights of the candidates (1/1024 in all, with the remainder) by how much each is believed.
int CandidateWeights(const CellRecord* p, int anWeight[kMaxCellCandidates])
{
    if (!p || p->nCount == 0)
        return 1024;
    int c0 = CandidateCostOf(p, 0);
    // A cost below the reference distance is the surest belief there is.
    int nP0 = CostToProbability(MaxInt(0, 9 * MinInt(c0, kNoCandidateCost)));
    // Halving here lowers the weights of all the candidates, since nP0 is what they share; the
    // other half goes to the remainder.
    if (IsThinClassChar(p->acChar[0]))
        nP0 /= 2;
    OcrAssert(nP0 <= 1024);
    int anE[kMaxCellCandidates];
    long long nSum = 0;
    for (int k = 0; k < p->nCount; ++k) {
        // Worked out in 64 bits and capped, because a cost difference above 233016 would no longer
        // fit an int after the scaling. A candidate cheaper than the first counts as equal to it.
        long long d = 9LL * MaxInt(0, CandidateCostOf(p, k) - c0) * 1024;
        anE[k] = ExpNegFix(static_cast<int>(d > INT_MAX ? INT_MAX : d));
        OcrAssert(anE[k] <= 1048576);
        nSum += anE[k];
    }
    for (int k = 0; k < p->nCount; ++k)
        anWeight[k] = nSum > 0 ? static_cast<int>(static_cast<long long>(nP0) * anE[k] / nSum) : 0;
    return 1024 - nP0;
}

// An empty bin counts as 1, so one letter without votes there cannot put the logarithm out of its
// domain.
int SafeLog(int v)
{
    return LogFix(v > 0 ? v : 1);
}

void SetFeatures(int32_t anObserved[10], int nGroup, int nValue, int nWeight)
{
    anObserved[2 * nGroup] = nValue;
    anObserved[2 * nGroup + 1] = nWeight;
}

// Does nothing when no candidate is below the limit, so a record that had candidates never becomes
// empty here. Removal runs from the end so that the indices still to be visited stay valid.
void PruneAbove(CellRecord* p, int nLimit)
{
    if (!p)
        return;
    bool bHasBelow = false;
    for (int k = 0; k < p->nCount; ++k)
        bHasBelow = bHasBelow || p->anPosition[k] < nLimit;
    if (!bHasBelow)
        return;
    for (int k = p->nCount - 1; k >= 0; --k)
        if (p->anPosition[k] >= nLimit)
            RemoveCandidate(p, k);
}

// Size estimate from the letters' votes; returns the peak bin.
int EstimateSize(const SegmentPath* pPath, bool bWidth, int* pnEstimate, int* pnConfidence)
{
    const int nBins = bWidth ? kWidthBins : kHeightBins;
    // Bins are eightieths of the text size: heights cover 20 to 79, widths 15 to 59.
    const int nOffset = bWidth ? 15 : 20;
    int T[kHeightBins];
    int V[kHeightBins];
    std::memset(T, 0, sizeof T);
    int S = gLine.S;
    for (int k = 0; k < gLine.nLetters; ++k) {
        LetterBox box = BoxOf(pPath, k);
        int nSize = bWidth ? box.nRight - box.nLeft : box.nBottom - box.nTop;
        std::memset(V, 0, sizeof V);
        const CellRecord* p = FindCellEntry(pPath, k);
        int anWeight[kMaxCellCandidates];
        int nRemainder = CandidateWeights(p, anWeight);
        for (int c = 0; p && c < p->nCount; ++c) {
            int32_t anGroup[4] = {0, 0, 0, 0};
            int nClass = GetCharClassIndex(p->acChar[c]);
            if (nClass < GetCharClassCount())
                GetClassMeasureGroup(nClass, bWidth ? 2 : 1, anGroup);
            // The class measure, in 1/1024, turns this letter's size into the common size it
            // implies. With S = 40, a height of 20 and a measure of 1024, q is 40, which is bin
            // 20; if that bin wins, the estimate is (20 + 20) * 40 / 80 = 20 again.
            int q = RoundDiv(nSize * 80 * anGroup[0], S * 1024);
            int nSpread = RoundDiv(nSize * 80 * anGroup[1], S * 1024);
            nSpread = nSpread == 0 ? 1 : nSpread;
            // A vote outside the bins becomes doubt, so the letter still spreads its whole weight.
            if (q < nOffset || q >= nOffset + nBins || anWeight[c] <= 0)
                nRemainder += anWeight[c];
            else
                AddKernelVotes(V, q - nOffset, nSpread, anWeight[c], nBins);
        }
        AddUniformVotes(V, nRemainder, nBins);
        // Adding logarithms multiplies the letters' likelihoods, so a bin wins by suiting all
        // letters moderately well rather than a few perfectly.
        for (int j = 0; j < nBins; ++j)
            T[j] += SafeLog(V[j]);
    }
    int nPeak = ArgMaxInt(T, 0, nBins, nBins);
    int R[kHeightBins];
    // Back from logarithms to likelihoods relative to the peak, the scale PeakConfidence expects.
    for (int j = 0; j < nBins; ++j)
        R[j] = ExpNegFix(T[nPeak] - T[j]);
    *pnEstimate = RoundDiv((nPeak + nOffset) * S, 80);
    *pnConfidence = PeakConfidence(R, 0, nBins, nPeak);
    return nPeak;
}

// Clamps to the end zones, so a letter whose centre falls outside the zone range still gets a row.
int ZoneOf(int nCentre)
{
    int z = (nCentre - gLine.nLeft) / 256;
    return z < 0 ? 0 : z >= gLine.nZones ? gLine.nZones - 1 : z;
}

// Finds line t for every letter: 0 from bottoms, 1 and 2 from tops. Rows are measured from mb, the
// mean bottom, in sixtieths of the text size. With S = 60 and mb = 100, a bottom at 103 and a
// class offset of 0 give q = 3, bin 28, and the way back gives 100 + 3 = 103.
void EstimateLine(const SegmentPath* pPath, int t, int mb)
{
    // For each line, low plus offset is bin 0 and high plus offset is bin 59. The same offsets are
    // subtracted again when the peak becomes a row, so the three tables and those formulas must
    // change together.
    static const int kLow[3] = {-25, -60, -70};
    static const int kHigh[3] = {34, -1, -11};
    static const int kOffset[3] = {25, 60, 70};
    int S = gLine.S;
    for (int k = 0; k < gLine.nLetters; ++k) {
        LetterBox box = BoxOf(pPath, k);
        int rb = box.nBottom - mb;
        int rt = box.nTop - mb;
        int h = box.nBottom - box.nTop;
        int V[kLineBins];
        std::memset(V, 0, sizeof V);
        const CellRecord* p = FindCellEntry(pPath, k);
        int anWeight[kMaxCellCandidates];
        int nRemainder = CandidateWeights(p, anWeight);
        for (int c = 0; p && c < p->nCount; ++c) {
            int32_t anGroup[4] = {0, 0, 0, 0};
            int nClass = GetCharClassIndex(p->acChar[c]);
            if (nClass < GetCharClassCount())
                GetClassMeasureGroup(nClass, 3 + t, anGroup);
            int r = t == 0 ? rb : rt;
            int q = RoundDiv((r - RoundDiv(h * anGroup[0], 1024)) * 60, S);
            int nSpread = RoundDiv(h * 60 * anGroup[1], S * 1024);
            nSpread = nSpread == 0 ? 1 : nSpread;
            if (q >= kLow[t] && q <= kHigh[t] && anWeight[c] > 0)
                AddKernelVotes(V, q + kOffset[t], nSpread, anWeight[c], kLineBins);
        }
        AddUniformVotes(V, nRemainder, kLineBins);
        for (int j = 0; j < kLineBins; ++j)
            gLine.pnLogs[k * kLineBins + j] = SafeLog(V[j]);
    }
    // Zone sums, smoothed across zones.
    int Z = gLine.nZones;
    std::memset(gLine.pnZones, 0, static_cast<size_t>(Z) * kLineBins * sizeof(int));
    for (int k = 0; k < gLine.nLetters; ++k) {
        int z = (gLine.pLetters[k].nCentre - gLine.nLeft) / 256;
        // The centre is compared with nLeft itself because division rounds toward zero, which
        // would put a centre slightly left of it into zone 0. Letters outside the zones add
        // nothing to the sums.
        if (gLine.pLetters[k].nCentre < gLine.nLeft || z >= Z)
            continue;
        for (int j = 0; j < kLineBins; ++j)
            gLine.pnZones[z * kLineBins + j] += gLine.pnLogs[k * kLineBins + j];
    }
    for (int j = 0; j < kLineBins; ++j) {
        // Smoothing works in place from left to right, so the unsmoothed value of the zone before
        // is carried in nPrev; the next zone has not been overwritten yet.
        int nPrev = 0;
        for (int z = 0; z < Z; ++z) {
            int nHere = gLine.pnZones[z * kLineBins + j];
            int nNext = z + 1 < Z ? gLine.pnZones[(z + 1) * kLineBins + j] : 0;
            int v;
            if (Z == 1)
                v = 2 * nHere / 3;
            else if (z == 0)
                v = (2 * nHere + nNext) / 3;
            else if (z == Z - 1)
                v = (2 * nHere + nPrev) / 3;
            else
                v = (nPrev + 2 * nHere + nNext) / 4;
            nPrev = nHere;
            gLine.pnZones[z * kLineBins + j] = v;
        }
    }
    int nLastZone = -1;
    int nPeak = 0;
    int nConfidence = 0;
    for (int k = 0; k < gLine.nLetters; ++k) {
        int z = ZoneOf(gLine.pLetters[k].nCentre);
        // The zone's row changes from logarithms to likelihoods in place, so it may be converted
        // only once. This relies on the letters of one zone following each other in the path; they
        // all get the same row and confidence.
        if (z != nLastZone) {
            int* pZone = gLine.pnZones + z * kLineBins;
            nPeak = ArgMaxInt(pZone, 0, kLineBins, kLineBins);
            int nTop = pZone[nPeak];
            for (int j = 0; j < kLineBins; ++j)
                pZone[j] = ExpNegFix(nTop - pZone[j]);
            nConfidence = PeakConfidence(pZone, 0, kLineBins, nPeak);
            nLastZone = z;
        }
        int nRow;
        if (t == 0)
            nRow = mb + RoundDiv((nPeak - 25) * S, 60);
        else if (t == 1)
            nRow = mb + RoundDiv(S * (nPeak - 60), 60);
        else if (t == 2)
            nRow = mb + RoundDiv(S * (nPeak - 70), 60);
        else
            ThrowProgError("progerror", __LINE__);
        gLine.pLetters[k].anRow[t] = nRow;
        gLine.pLetters[k].anConfidence[t] = nConfidence;
    }
}

// Compares a letter's box with the model and sets, or with bAdd increases, each candidate's
// position cost. The observations are five value and weight pairs; a group that is not asked for
// keeps weight 0. Sizes and line offsets are taken as angles against the box, so they do not
// depend on the scale of the text.
void ScorePosition(CellRecord* p, const LetterBox& box, const LetterLines& lines, bool bSize, bool bLines,
                   bool bAdd)
{
    if (!p)
        return;
    int h = box.nBottom - box.nTop;
    int w = box.nRight - box.nLeft;
    int32_t anObserved[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (bSize) {
        SetFeatures(anObserved, 0, Atan2Fix(gLine.nHeight, h), gLine.nHeightConfidence);
        SetFeatures(anObserved, 1, Atan2Fix(gLine.nWidth, w), gLine.nWidthConfidence);
    }
    if (bLines) {
        SetFeatures(anObserved, 2, Atan2Fix(box.nBottom - lines.anRow[0], h), lines.anConfidence[0]);
        SetFeatures(anObserved, 3, Atan2Fix(box.nTop - lines.anRow[1], h), lines.anConfidence[1]);
        SetFeatures(anObserved, 4, Atan2Fix(box.nTop - lines.anRow[2], h), lines.anConfidence[2]);
    }
    for (int c = 0; c < p->nCount; ++c) {
        int nCost = ClassMeasureDistance(GetCharClassIndex(p->acChar[c]), anObserved);
        p->anPosition[c] = bAdd ? p->anPosition[c] + nCost : nCost;
    }
}

// Picks the first letter centred at or right of the column, not the nearest: with centres 10, 30
// and 50, column 31 gives the letter at 50. Columns past the last centre give the last letter.
int FindModelLetter(int nColumn)
{
    OcrAssert(gLine.bReady && gLine.nLetters > 0);
    for (int k = 0; k < gLine.nLetters; ++k)
        if (gLine.pLetters[k].nCentre >= nColumn)
            return k;
    return gLine.nLetters - 1;
}

} // namespace

// Half a bell curve with 256 entries per standard deviation, out to four: entry 0 is 255, entry
// 256 is 155, and the far end rounds to 0. FreeLineModel leaves it in place, so once per thread is
// enough.
void BuildVoteKernel()
{
    for (int i = 0; i < 1024; ++i) {
        double x = i / 256.0;
        gLine.aKernel[i] = static_cast<uint8_t>(std::floor(255.0 * std::exp(-x * x / 2) + 0.5));
    }
    gLine.bKernelBuilt = true;
}

bool IsVoteKernelBuilt()
{
    return gLine.bKernelBuilt;
}

// Adds a bell curve centred on nCentre with a standard deviation of nSpread bins. Its height falls
// as the spread grows, so the total stays near nWeight * 1024, the same scale as AddUniformVotes.
// Weight 512 and spread 4 give 52306 at the centre and about 524000 in all. The parts beyond
// either end of the histogram are dropped.
void AddKernelVotes(int* pnHistogram, int nCentre, int nSpread, int nWeight, int nBins)
{
    OcrAssert(gLine.bKernelBuilt && nSpread > 0 && nWeight >= 0 && nWeight < 1024);
    int nStep = RoundDiv(16384, nSpread);
    auto g = [nStep, nWeight](int i) {
        long long v = static_cast<long long>(nWeight) * nStep / 1024;
        v = v * gLine.aKernel[i * nStep / 64] / 256;
        return static_cast<int>(v * 1641 / 64);
    };
    if (nCentre >= 0 && nCentre < nBins)
        pnHistogram[nCentre] += g(0);
    for (int i = 1; i < 4 * nSpread && static_cast<long long>(i) * nStep / 64 < 1024; ++i) {
        // The kernel only falls, so after the first zero nothing further out can add a vote.
        if (gLine.aKernel[i * nStep / 64] == 0)
            break;
        int v = g(i);
        if (v == 0)
            break;
        if (nCentre - i >= 0 && nCentre - i < nBins)
            pnHistogram[nCentre - i] += v;
        if (nCentre + i >= 0 && nCentre + i < nBins)
            pnHistogram[nCentre + i] += v;
    }
}

void AddUniformVotes(int* pnHistogram, int nWeight, int nBins)
{
    int v = nWeight * 1024 / nBins;
    for (int j = 0; j < nBins; ++j)
        pnHistogram[j] += v;
}

// nEnd and nLimit are both exclusive, and the first of equal values wins. An empty range fails the
// assertion.
int ArgMaxInt(const int* pnValues, int nFrom, int nEnd, int nLimit)
{
    int nTo = MinInt(nEnd, nLimit);
    OcrAssert(nFrom < nTo);
    int nBest = nFrom;
    for (int i = nFrom + 1; i < nTo; ++i)
        if (pnValues[i] > pnValues[nBest])
            nBest = i;
    return nBest;
}

// Rates a peak from 0 to 1000 by how little stands away from it. Other bins count by their
// distance, capped at an eighth of the range, so near neighbours cost little. With 60 bins and a
// peak of 1048576, a lone peak gives 1000; two direct neighbours of 524288 make s = 17 and w =
// 1024 - 68 = 956, which gives 933.
int PeakConfidence(const int* pnValues, int nFrom, int nEnd, int nPeak)
{
    int v = static_cast<int>(static_cast<unsigned>(pnValues[nPeak]) >> 10);
    int nRange = nEnd - nFrom;
    long long s = 0;
    for (int i = nFrom; i < nEnd; ++i) {
        if (i == nPeak)
            continue;
        int d = MinInt(i > nPeak ? i - nPeak : nPeak - i, nRange / 8);
        s += RoundDiv(d * pnValues[i], nRange);
    }
    s /= 1024;
    if (s >= v)
        return 0;
    long long w = v - s * 4096 / 1024;
    w = w > 0 ? w : 0;
    int nResult = static_cast<int>(w * 1000 / 1024);
    OcrAssert(nResult <= 1000);
    return nResult;
}

// Leaves the model not ready when the path is empty or its first letter has no record, so callers
// must check IsLineModelReady before using the getters. Candidate costs are changed in the records
// themselves. The first weights already read anPosition, so it must hold a defined value on entry.
void BuildLineModel(const SegmentPath* pPath, int nTextSize)
{
    FreeLineModel();
    if (pPath->nSpans <= 0 || !FindCellEntry(pPath, 0))
        return;
    int n = pPath->nSpans;
    gLine.S = nTextSize > 0 ? nTextSize : 1;
    LetterBox first = BoxOf(pPath, 0);
    LetterBox last = BoxOf(pPath, n - 1);
    gLine.nLeft = first.nLeft;
    gLine.nZones = MaxInt(1, (last.nRight - first.nLeft) / 256 + 1);
    gLine.nLetters = n;
    EngineAllocOrThrow(&gLine.pLetters, n * static_cast<int>(sizeof(LetterLines)));
    EngineAllocOrThrow(&gLine.pnLogs, EngineByteCount(n * kLineBins, sizeof(int)));
    EngineAllocOrThrow(&gLine.pnZones, EngineByteCount(gLine.nZones * kLineBins, sizeof(int)));

    EstimateSize(pPath, false, &gLine.nHeight, &gLine.nHeightConfidence);
    EstimateSize(pPath, true, &gLine.nWidth, &gLine.nWidthConfidence);
    LetterLines none{};
    // Replaces the old position costs with the size cost alone; the empty lines are not read.
    for (int k = 0; k < n; ++k)
        ScorePosition(FindCellEntry(pPath, k), BoxOf(pPath, k), none, true, false, false);
    // Has to come before the lines are estimated, so that candidates of an unlikely size cast no
    // votes there.
    for (int k = 0; k < n; ++k)
        PruneAbove(FindCellEntry(pPath, k), 1000);

    long long nBottoms = 0;
    for (int k = 0; k < n; ++k) {
        LetterBox box = BoxOf(pPath, k);
        gLine.pLetters[k].nCentre = (box.nLeft + box.nRight) / 2;
        gLine.pLetters[k].nWidth = box.nRight - box.nLeft;
        nBottoms += box.nBottom;
    }
    int mb = static_cast<int>(nBottoms / n);
    for (int t = 0; t < 3; ++t)
        EstimateLine(pPath, t, mb);
    // Adds the line cost to the size cost, which is why the next limit applies to the sum of both.
    for (int k = 0; k < n; ++k)
        ScorePosition(FindCellEntry(pPath, k), BoxOf(pPath, k), gLine.pLetters[k], false, true, true);
    for (int k = 0; k < n; ++k)
        PruneAbove(FindCellEntry(pPath, k), 2000);
    for (int k = 0; k < n; ++k)
        if (CellRecord* p = FindCellEntry(pPath, k))
            SortAndPruneCandidates(p);
    // Set last, so an allocation that throws leaves the model marked as not ready.
    gLine.bReady = true;
}

bool IsLineModelReady()
{
    return gLine.bReady;
}

void FreeLineModel()
{
    EngineFree(&gLine.pLetters);
    EngineFree(&gLine.pnLogs);
    EngineFree(&gLine.pnZones);
    gLine.nLetters = 0;
    gLine.nZones = 0;
    gLine.bReady = false;
}

int GetLetterHeight()
{
    OcrAssert(gLine.bReady);
    return gLine.nHeight;
}

int GetLetterWidth()
{
    OcrAssert(gLine.bReady);
    return gLine.nWidth;
}

int GetBaselineAt(int nColumn)
{
    return gLine.pLetters[FindModelLetter(nColumn)].anRow[0];
}

// Uses the record's own box and replaces its position costs, but leaves the model's estimates as
// they are.
void RescoreLetter(CellRecord* pRecord)
{
    OcrAssert(gLine.bReady);
    const LetterLines& lines = gLine.pLetters[FindModelLetter((pRecord->nLeft + pRecord->nRight) / 2)];
    LetterBox box{pRecord->nTop, pRecord->nBottom, pRecord->nLeft, pRecord->nRight};
    ScorePosition(pRecord, box, lines, true, true, false);
    SortAndPruneCandidates(pRecord);
}

// Sorts by distance plus position, then drops candidates that are too costly outright or too far
// behind the first. Unlike PruneAbove, it can leave the record empty, because the outright limit
// applies to the first candidate too.
void SortAndPruneCandidates(CellRecord* p)
{
    if (!p || p->nCount == 0)
        return;
    for (int i = 0; i < p->nCount; ++i) {
        int nBest = i;
        for (int j = i + 1; j < p->nCount; ++j)
            if (p->anDistance[j] + p->anPosition[j] < p->anDistance[nBest] + p->anPosition[nBest])
                nBest = j;
        // The five arrays describe one candidate per index, so they must be swapped together.
        if (nBest != i) {
            std::swap(p->anDistance[i], p->anDistance[nBest]);
            std::swap(p->anPosition[i], p->anPosition[nBest]);
            std::swap(p->anReference[i], p->anReference[nBest]);
            std::swap(p->acChar[i], p->acChar[nBest]);
            std::swap(p->anStyles[i], p->anStyles[nBest]);
        }
    }
    // Taken before the loop, since removals may change what index 0 holds. With the factor 9, a
    // cost above 2777 or one more than 1000 over the first is dropped.
    long long nBase = 9LL * (p->anDistance[0] - p->anReference[0]) + 9LL * p->anPosition[0];
    for (int k = p->nCount - 1; k >= 0; --k) {
        long long v = 9LL * (p->anDistance[k] - p->anReference[k]) + 9LL * p->anPosition[k];
        if (v > 25000 || v - nBase > 9000)
            RemoveCandidate(p, k);
    }
}
