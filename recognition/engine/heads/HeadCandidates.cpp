#include "recognition/engine/heads/HeadCandidates.h"

#include "recognition/engine/TemplateFeatures.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/SymbolTemplates.h"
#include "recognition/engine/heads/HeadHole.h"
#include "recognition/engine/heads/InkAcrossHead.h"
#include "recognition/engine/heads/NoteHeadSearch.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/StaffTable.h"

#include <QStringList>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr int kWidthBins = 96;

struct HeadScoring
{
    HeadCandidateList position; // the candidates of all four lists at one staff position
};
thread_local HeadScoring gScoring;

const int kKindsInListOrder[4] = {0, 1, 2, 4};

int CompareHeadCandidates(const void* pA, const void* pB)
{
    const HeadCandidate* a = static_cast<const HeadCandidate*>(pA);
    const HeadCandidate* b = static_cast<const HeadCandidate*>(pB);
    bool bValidA = a->nValidity < kHeadRejected;
    bool bValidB = b->nValidity < kHeadRejected;
    if (bValidA != bValidB)
        return bValidA ? -1 : 1;
    const int aa[4] = {a->nStaff, a->nStep, a->nLeft, a->nRight};
    const int bb[4] = {b->nStaff, b->nStep, b->nLeft, b->nRight};
    for (int k = 0; k < 4; ++k)
        if (aa[k] != bb[k])
            return aa[k] < bb[k] ? -1 : 1;
    return 0;
}

bool HasUsableHeadTemplate(int nKind)
{
    int n = GetHeadTemplateCount();
    for (int t = 0; t < n; ++t)
        if (GetHeadTemplateKind(t) == nKind && IsHeadTemplateUsable(t))
            return true;
    return false;
}

void CollectHeadsAtPosition(int nStaff, int nStep)
{
    HeadCandidateList& position = gScoring.position;
    position.nCount = 0;
    for (int k = 0; k < 4; ++k) {
        const HeadCandidateList* pList = GetHeadCandidateList(kKindsInListOrder[k]);
        for (int i = 0; i < pList->nCount; ++i) {
            const HeadCandidate& c = pList->pstRecords[i];
            if (c.nStaff != nStaff || c.nStep != nStep || c.nValidity >= kHeadRejected)
                continue;
            ReserveHeadCandidates(&position, 1);
            HeadCandidate& copy = position.pstRecords[position.nCount++];
            copy = c;
            copy.nKind = kKindsInListOrder[k];
        }
    }
    SortHeadCandidateList(&position);
}

// bAgainstRivals: a candidate that a relatively better head of another kind covers weighs nothing.
int HeadCandidateWeight(int j, int nKind, bool bAgainstRivals)
{
    const HeadCandidateList& position = gScoring.position;
    const HeadCandidate& cj = position.pstRecords[j];
    const int v = cj.nValidity;
    const int b = GetHeadValidityScale(nKind);
    const int c = GetHeadValidityFloor(nKind);
    if (cj.nKind != nKind || v >= b)
        return 0;
    for (int i = MaxInt(0, j - 10); bAgainstRivals && i <= MinInt(position.nCount - 1, j + 10); ++i) {
        const HeadCandidate& ci = position.pstRecords[i];
        if (cj.nLeft < ci.nRight && ci.nLeft < cj.nRight &&
            ci.nValidity - GetHeadValidityFloor(ci.nKind) < v - c)
            return 0; // a relatively better head covers the same place
    }
    return RoundDiv(RoundDiv((b - v) * (b - v), b) * 300, b);
}

// The typical width of a kind: w is twice the centre of the width band (1/32 staff space), A how
// much the page's heads of that kind say about it. Returns the width histogram's total weight: 0 when no
// candidate of the kind weighs anything, and w then means nothing. bAgainstRivals as for the weight.
int MeasureHeadWidths(int nKind, int* pnBand, int* pnAmount, bool bAgainstRivals = true)
{
    int aBins[kWidthBins] = {};
    const int nStaves = GetStaffCount();
    for (int s = 0; s < nStaves; ++s) {
        for (int p = -15; p <= 15; ++p) {
            CollectHeadsAtPosition(s, p);
            const HeadCandidateList& position = gScoring.position;
            for (int j = 0; j < position.nCount; ++j) {
                int c = HeadCandidateWeight(j, nKind, bAgainstRivals);
                if (c <= 0)
                    continue;
                int d = GetHeadWidth32(position.pstRecords[j]);
                OcrAssert(d > 0 && d < kWidthBins && c >= 0 && c <= 1000);
                aBins[d] += c;
            }
        }
    }
    int nPeak = ArgMaxFirst(aBins, 1, kWidthBins - 1); // bins 1 .. 95, both included
    int nHalf = aBins[nPeak] / 2;
    int nLower = nPeak;
    for (int i = 0; i < nPeak; ++i)
        if (aBins[i] >= nHalf) {
            nLower = i;
            break;
        }
    int nUpper = nPeak;
    for (int i = kWidthBins - 1; i > nPeak; --i)
        if (aBins[i] >= nHalf) {
            nUpper = i;
            break;
        }
    int nMass = 0;
    for (int j = -3; j <= 3; ++j)
        if (nPeak + j > 0 && nPeak + j < kWidthBins)
            nMass += aBins[nPeak + j] * (4 - (j < 0 ? -j : j));
    nMass /= 32;
    double d = 1.0 - 3.0 * (nUpper - nLower) / nPeak;
    *pnAmount = d > 0 && nMass > 200 ? static_cast<int>(TruncToLong((nMass - 200) * d)) : 0;
    *pnBand = nLower + nUpper;
    int nTotal = 0;
    for (int b : aBins)
        nTotal += b;
    return nTotal;
}

} // namespace

namespace {

struct HeadBoxRect
{
    int nTop;
    int nLeft;
    int nHeight;
    int nWidth;
};

// The box a candidate is measured in; false when it is empty or too large for the grid.
bool FindHeadBox(HeadBoxRect* pBox, int nCentreY, int nLeft, int nRight, int nKind, int nSpacing)
{
    double f = 0;
    double e = 0;
    switch (nKind) {
    case 0:
    case 1:
        f = 0.105;
        e = 0.62;
        break;
    case 2:
        f = 0.105;
        e = 0.66;
        break;
    case 4:
        f = 0.07;
        e = 0.41;
        break;
    default:
        break;
    }
    int g = static_cast<int>(RoundToInt(nSpacing * e));
    int nTop = FixToInt(nCentreY - g);
    int nHeight = FixToInt(nCentreY + g) - nTop;
    int nBoxLeft = static_cast<int>(RoundToInt(nLeft - f * (nRight - nLeft)));
    int nWidth = static_cast<int>(RoundToInt(nRight + f * (nRight - nLeft))) - nBoxLeft;
    // The feature grid needs both sides below its limit as well.
    if (nWidth <= 0 || nHeight <= 0 || nWidth >= kFeatureImageLimit || nHeight >= kFeatureImageLimit ||
        nWidth * nHeight > kHeadGridPixels)
        return false;
    *pBox = {nTop, nBoxLeft, nHeight, nWidth};
    return true;
}

// A box row as bits, lowest bit of the first word its leftmost column; columns past the box are 0.
constexpr int kBoxRowWords = (kFeatureImageLimit + 63) / 64;
using BoxRow = uint64_t[kBoxRowWords];

inline uint64_t PageWord(const uint32_t* pRow, int q)
{
    return q >= 0 && q < gnPageRowWords ? pRow[q] : 0;
}

// 64 page pixels from column c on (white outside the page).
inline uint64_t PageBits64(const uint32_t* pRow, int c)
{
    const int q = c >= 0 ? c / 32 : -((31 - c) / 32);
    const int s = c - 32 * q;
    const uint64_t lo = PageWord(pRow, q) | PageWord(pRow, q + 1) << 32;
    const uint64_t hi = PageWord(pRow, q + 2);
    return s == 0 ? lo : lo >> s | hi << (64 - s);
}

void ReadBoxRow(BoxRow& row, int r, int nLeft, int nWidth)
{
    const int nWords = (nWidth + 63) / 64;
    if (r < 0 || r >= gnPageHeight) {
        for (int k = 0; k < nWords; ++k)
            row[k] = 0;
        return;
    }
    const uint32_t* pRow = gpdwPageRows + static_cast<long>(r) * gnPageRowWords;
    for (int k = 0; k < nWords; ++k)
        row[k] = PageBits64(pRow, nLeft + 64 * k);
    if (nWidth % 64 != 0)
        row[nWords - 1] &= (uint64_t{1} << (nWidth % 64)) - 1;
}

// Bit j of the result is bit j - 1 (ShiftedUp) or j + 1 (ShiftedDown) of the row.
inline uint64_t ShiftedUp(const BoxRow& row, int k)
{
    return row[k] << 1 | (k > 0 ? row[k - 1] >> 63 : 0);
}

inline uint64_t ShiftedDown(const BoxRow& row, int k, int nWords)
{
    return row[k] >> 1 | (k + 1 < nWords ? row[k + 1] << 63 : 0);
}

inline int CountBits(const BoxRow& row, int nFrom, int nTo)
{
    int n = 0;
    for (int k = nFrom / 64; k * 64 < nTo; ++k) {
        uint64_t w = row[k];
        const int nLow = nFrom - 64 * k;
        const int nHigh = nTo - 64 * k;
        if (nLow > 0)
            w &= ~uint64_t{0} << nLow;
        if (nHigh < 64)
            w &= (uint64_t{1} << nHigh) - 1;
        n += CountBits64(w);
    }
    return n;
}

struct HeadBoxBits
{
    BoxRow aRows[kFeatureImageLimit];
};
thread_local HeadBoxBits gBoxBits;

} // namespace

bool CropHeadBox(uint8_t* pGrid, int* pnWidth, int* pnHeight, int nCentreY, int nLeft, int nRight, int nKind,
                 int nSpacing)
{
    HeadBoxRect box;
    if (!FindHeadBox(&box, nCentreY, nLeft, nRight, nKind, nSpacing))
        return false;
    UnpackPageRect(pGrid, box.nTop, box.nLeft, box.nHeight, box.nWidth);
    FillPinholes(pGrid, box.nHeight, box.nWidth);
    *pnWidth = box.nWidth;
    *pnHeight = box.nHeight;
    return true;
}

namespace {

// A ledger printed heavier than the staff lines (common at coarse resolutions, where the staff lines
// round down to a pixel and the ledgers up) fills most of an open head's hole, and the line templates
// know heads crossed by a line of staff-line weight only. The line's rows are those black across both
// margins the box leaves beside the head; the run of them nearest the centre row loses its excess
// rows, each replaced by the row just beyond the line on its side, so the head's outline carries on.
void ThinCrossingLine(BoxRow* pRows, int h, int w, int nCentreRow, int nHeadLeft, int nHeadRight, int nThickness)
{
    if (nThickness < 1 || nHeadLeft < 1 || nHeadRight >= w)
        return;
    auto isLineRow = [&](int r) {
        return r >= 0 && r < h && CountBits(pRows[r], 0, nHeadLeft) == nHeadLeft &&
               CountBits(pRows[r], nHeadRight, w) == w - nHeadRight;
    };
    const int nReach = nThickness + 2;
    int nFound = -1;
    for (int d = 0; d <= nReach && nFound < 0; ++d) {
        if (isLineRow(nCentreRow - d))
            nFound = nCentreRow - d;
        else if (isLineRow(nCentreRow + d))
            nFound = nCentreRow + d;
    }
    if (nFound < 0)
        return;
    int nTop = nFound;
    while (isLineRow(nTop - 1))
        --nTop;
    int nEnd = nFound + 1;
    while (isLineRow(nEnd))
        ++nEnd;
    // A line reaching the box's edge is not a ledger through a head (or not all of it is seen), nor is
    // ink black across the margins for a fifth of the box's height (a quarter space): that is a beam or the
    // head itself spilling past the columns found for it.
    if (nTop == 0 || nEnd == h || 5 * (nEnd - nTop) > h)
        return;
    const int nExcess = nEnd - nTop - nThickness;
    if (nExcess <= 0)
        return;
    const int nWords = (w + 63) / 64;
    const int nFromTop = nExcess / 2;
    for (int i = 0; i < nFromTop; ++i)
        std::memcpy(pRows[nTop + i], pRows[nTop - 1], sizeof(uint64_t) * nWords);
    for (int i = 0; i < nExcess - nFromTop; ++i)
        std::memcpy(pRows[nEnd - 1 - i], pRows[nEnd], sizeof(uint64_t) * nWords);
}

} // namespace

bool MeasureHeadBox(uint8_t* pFeatures, int nCentreY, int nLeft, int nRight, int nKind, int nSpacing,
                    int nLineThickness)
{
    HeadBoxRect box;
    if (!FindHeadBox(&box, nCentreY, nLeft, nRight, nKind, nSpacing))
        return false;
    // Every candidate is measured, thousands on a noisy page: the box is read a word of the page at a
    // time instead of a byte per pixel, and counted with a population count per cell.
    const int h = box.nHeight;
    const int w = box.nWidth;
    const int nWords = (w + 63) / 64;
    BoxRow* pRows = gBoxBits.aRows;
    for (int i = 0; i < h; ++i)
        ReadBoxRow(pRows[i], box.nTop + i, box.nLeft, w);
    if (nLineThickness > 0)
        ThinCrossingLine(pRows, h, w, FixToInt(nCentreY) - box.nTop, nLeft - box.nLeft, nRight - box.nLeft,
                         nLineThickness);
    // A pinhole is a white pixel off the border with eight black neighbours. Filling one never makes or
    // spoils another (each of its neighbours is black), so all are found on the rows as read and added
    // afterwards, which is what filling them one by one gives. Columns past the box are 0 in the rows,
    // so the border columns never qualify.
    BoxRow pins[2];
    for (int i = 1; i + 1 < h; ++i) {
        BoxRow& out = pins[i & 1];
        const BoxRow& a = pRows[i - 1];
        const BoxRow& b = pRows[i];
        const BoxRow& c = pRows[i + 1];
        for (int k = 0; k < nWords; ++k)
            out[k] = ~b[k] & a[k] & ShiftedUp(a, k) & ShiftedDown(a, k, nWords) & ShiftedUp(b, k) &
                     ShiftedDown(b, k, nWords) & c[k] & ShiftedUp(c, k) & ShiftedDown(c, k, nWords);
        // Row i - 1 is no longer read as a neighbour: its pins go in now.
        if (i >= 2)
            for (int k = 0; k < nWords; ++k)
                pRows[i - 1][k] |= pins[(i - 1) & 1][k];
    }
    if (h >= 3)
        for (int k = 0; k < nWords; ++k)
            pRows[h - 2][k] |= pins[(h - 2) & 1][k];
    for (int y = 0; y < kFeatureGridRows; ++y) {
        int nTop, nBottom;
        FeatureGridCell(y, kFeatureGridRows, h, &nTop, &nBottom);
        for (int x = 0; x < kFeatureGridColumns; ++x) {
            int nFrom, nTo;
            FeatureGridCell(x, kFeatureGridColumns, w, &nFrom, &nTo);
            int nBlack = 0;
            for (int r = nTop; r < nBottom; ++r)
                nBlack += CountBits(pRows[r], nFrom, nTo);
            const int nArea = (nBottom - nTop) * (nTo - nFrom);
            pFeatures[y * kFeatureGridColumns + x] = static_cast<uint8_t>((nBlack * 255 + nArea / 2) / nArea);
        }
    }
    return true;
}

bool HaveHeadModelsForCandidates()
{
    QStringList missing;
    for (int k = 0; k < 4; ++k) {
        int nKind = kKindsInListOrder[k];
        if (GetHeadCandidateList(nKind)->nCount > 0 && !HasUsableHeadTemplate(nKind))
            missing << QString::number(nKind);
    }
    if (missing.isEmpty())
        return true;
    qCWarning(lcEngineHeads).noquote() << "the recognition model has no usable head template of kind"
                                       << missing.join(QStringLiteral(", ")) << "- the page cannot be read";
    return false;
}

int GetHeadKindLimit(int nKind)
{
    OcrAssert(nKind == 0 || nKind == 1 || nKind == 2 || nKind == 4);
    return nKind == 0 ? 3400 : nKind == 1 ? 3200 : 3000;
}

namespace {

// The smallest distance from the features to a usable template of the kind, exactly when it is at most
// nBound, else some value above nBound. Ties go to the first template, as a full search gives them.
int BestHeadDistance(const uint8_t* pFeatures, int nKind, int nBound)
{
    int nBest = -1;
    int nBestDistance = 0;
    const int n = GetHeadTemplateCount();
    for (int t = 0; t < n; ++t) {
        if (GetHeadTemplateKind(t) != nKind || !IsHeadTemplateUsable(t))
            continue;
        // A template can only win by coming closer than the best so far.
        const int nWithin = nBest < 0 ? nBound : MinInt(nBound, nBestDistance - 1);
        int d = HeadTemplateDistanceWithin(pFeatures, t, nWithin);
        if (nBest < 0 || d < nBestDistance) {
            nBest = t;
            nBestDistance = d;
        }
    }
    OcrAssert(nBest >= 0);
    return nBestDistance;
}

// The weight a ledger crossing the candidate is measured at: the staff's own line thickness for a head
// centred on a ledger (an even step outside the five lines), else 0 (measured as printed).
int LedgerThicknessFor(const HeadCandidate& c)
{
    if (c.nStep % 2 != 0 || (c.nStep > -6 && c.nStep < 6))
        return 0;
    return MaxInt(1, FixToInt(GetStaffLineThickness(c.nStaff)));
}

// The distance of the candidate to the kind's templates measured at row nCentreY, as BestHeadDistance gives
// it within nBound; kHeadRejected when the box is refused.
int HeadDistanceAtRow(const HeadCandidate& c, int nCentreY, int nKind, int nBound)
{
    uint8_t features[kFeatureGridBytes];
    if (!MeasureHeadBox(features, nCentreY, c.nLeft, c.nRight, nKind, GetStaffLineSpacing(c.nStaff),
                        LedgerThicknessFor(c)))
        return kHeadRejected;
    return BestHeadDistance(features, nKind, nBound);
}

// The distance of the candidate within nBound, and in *pnCentreY the row it is measured at. A staff step's row
// is the staff lines' own, to a fraction of a pixel; the row of a head on or beyond a ledger is known to a
// pixel only (the ledger's middle is rounded to a whole row, and half a space from it again, and a blurred
// copy thickens the ledger towards its head), while an open head's hole is a few pixels high and its
// templates place it to about a pixel: such a head read a row off is refused. An open head there that its
// row refuses is measured a row above and below as well, and the row that fits best is kept, if the ink
// closes an open head's hole about it: a black head beside a ledger comes near the open templates a row off.
int RateHeadAtBestRow(const HeadCandidate& c, int nKind, int nBound, int* pnCentreY)
{
    *pnCentreY = c.nCentreY;
    const int nAtRow = HeadDistanceAtRow(c, c.nCentreY, nKind, nBound);
    const bool bOnOrBeyondLedger = c.nStep <= -6 || c.nStep >= 6;
    if (nKind != 1 || !bOnOrBeyondLedger || nAtRow <= GetHeadKindLimit(nKind))
        return nAtRow;
    int nBest = nAtRow, nBestRow = c.nCentreY;
    for (const int nRow : {c.nCentreY - 1024, c.nCentreY + 1024}) {
        const int d = HeadDistanceAtRow(c, nRow, nKind, nBound);
        if (d < nBest) {
            nBest = d;
            nBestRow = nRow;
        }
    }
    if (nBest > GetHeadKindLimit(nKind))
        return nAtRow;
    NoteHead head = {};
    head.nLeft = c.nLeft;
    head.nRight = c.nRight;
    head.nRow = FixToInt(nBestRow);
    head.nStaff = c.nStaff;
    if (!HasOpenHeadHole(head))
        return nAtRow;
    *pnCentreY = nBestRow;
    return nBest;
}

} // namespace

int RateHeadCandidate(const HeadCandidate& candidate, int nKind, int* pnAcceptedKind)
{
    *pnAcceptedKind = -1;
    int nCentreY = 0;
    const int nBestDistance = RateHeadAtBestRow(candidate, nKind, INT_MAX, &nCentreY);
    if (GetHeadKindLimit(nKind) >= nBestDistance)
        *pnAcceptedKind = nKind;
    return nBestDistance;
}

void RateHeadCandidates(HeadCandidateList* pList, int nKind)
{
    // Only a distance within the kind's limit is kept, so no template's distance is summed further than
    // that: most candidates of a noisy page are far from every template.
    const int nLimit = GetHeadKindLimit(nKind);
    for (int i = 0; i < pList->nCount; ++i) {
        HeadCandidate& c = pList->pstRecords[i];
        int nCentreY = c.nCentreY;
        const int d = RateHeadAtBestRow(c, nKind, nLimit, &nCentreY);
        c.nValidity = d <= nLimit ? d : kHeadRejected;
        if (d <= nLimit)
            c.nCentreY = nCentreY;
    }
}

void SortHeadCandidateList(HeadCandidateList* pList)
{
    MergeSort(pList->pstRecords, pList->nCount, static_cast<int>(sizeof(HeadCandidate)),
              CompareHeadCandidates);
    int n = 0;
    while (n < pList->nCount && pList->pstRecords[n].nValidity < kHeadRejected)
        ++n;
    pList->nCount = n;
}

void SortHeadCandidateLists()
{
    for (int k = 0; k < 4; ++k)
        SortHeadCandidateList(GetHeadCandidateList(kKindsInListOrder[k]));
}

int GetHeadWidth32(const HeadCandidate& candidate)
{
    return RoundDiv((candidate.nRight - candidate.nLeft) * 320, ScaleByStaffSpaceOf(candidate.nStaff, 1000));
}

void PenaliseHeadWidths(HeadCandidateList* pList, int nAmount, int nLow, int nMid, int nHigh)
{
    pList->nAllowance += nAmount;
    for (int i = 0; i < pList->nCount; ++i) {
        HeadCandidate& c = pList->pstRecords[i];
        int e = 200 * GetHeadWidth32(c);
        double x = 0;
        if (nLow > 0 && e < nMid)
            x = static_cast<double>(nMid - e) / (nMid - nLow);
        else if (nHigh > 0 && e > nMid)
            x = static_cast<double>(e - nMid) / (nHigh - nMid);
        c.nValidity += static_cast<int>(TruncToLong(nAmount * x * x));
    }
}

namespace {

// True when the candidate comes before (nStaff, nStep, nLeft) in the sorted lists' order.
bool CandidateKeyBefore(const HeadCandidate& a, int nStaff, int nStep, int nLeft)
{
    if (a.nStaff != nStaff)
        return a.nStaff < nStaff;
    if (a.nStep != nStep)
        return a.nStep < nStep;
    return a.nLeft < nLeft;
}

// Drops every small-head candidate that a black-head candidate covers at the same staff step. Both lists
// are sorted by staff, step and left column and hold valid records only.
void DropSmallHeadsCoveredByBlackHeads()
{
    HeadCandidateList* pBlack = GetHeadCandidateList(0);
    HeadCandidateList* pSmall = GetHeadCandidateList(4);
    int n = 0;
    for (int i = 0; i < pSmall->nCount; ++i) {
        const HeadCandidate& c = pSmall->pstRecords[i];
        // A black head that overlaps this one starts less than its own width to the left of it, and no
        // black head is two spaces wide.
        const int nFrom = c.nLeft - ScaleByStaffSpaceOf(c.nStaff, 200);
        int lo = 0, hi = pBlack->nCount;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (CandidateKeyBefore(pBlack->pstRecords[mid], c.nStaff, c.nStep, nFrom))
                lo = mid + 1;
            else
                hi = mid;
        }
        bool bCovered = false;
        for (int j = lo; j < pBlack->nCount && !bCovered; ++j) {
            const HeadCandidate& b = pBlack->pstRecords[j];
            if (b.nStaff != c.nStaff || b.nStep != c.nStep || b.nLeft >= c.nRight)
                break;
            bCovered = b.nRight > c.nLeft;
        }
        if (!bCovered)
            pSmall->pstRecords[n++] = c;
    }
    pSmall->nCount = n;
}

} // namespace

void AdjustHeadValidities()
{
    HeadCandidateList* pList0 = GetHeadCandidateList(0);
    HeadCandidateList* pList1 = GetHeadCandidateList(1);
    HeadCandidateList* pList2 = GetHeadCandidateList(2);
    HeadCandidateList* pList4 = GetHeadCandidateList(4);
    for (int k = 0; k < 4; ++k)
        GetHeadCandidateList(kKindsInListOrder[k])->nAllowance = 0;
    InitHeadCandidateList(&gScoring.position);

    int w0, a0, w4, a4, w1, a1, w2, a2;
    MeasureHeadWidths(0, &w0, &a0);
    const int nSmallWeight = MeasureHeadWidths(4, &w4, &a4);
    MeasureHeadWidths(1, &w1, &a1);
    MeasureHeadWidths(2, &w2, &a2);
    // Narrow black heads (a worn print, a slender face) fit the small-head models too, and better than
    // the black ones: the small reading then hides the black heads from their own statistics and wins
    // every head of the page, and every note becomes a grace note. Grace heads are printed at about two
    // thirds of the black width; a small band within 15 % of the black heads' own band (measured without
    // their rivals) is the black heads read a second time, so the black reading holds wherever it found
    // a head, and both are measured again.
    int nBlackBand = 0, nUnused = 0;
    const bool bBlackWeighed = MeasureHeadWidths(0, &nBlackBand, &nUnused, false) > 0;
    if (bBlackWeighed && nSmallWeight > 0 && 100 * w4 >= 85 * nBlackBand) {
        DropSmallHeadsCoveredByBlackHeads();
        MeasureHeadWidths(0, &w0, &a0);
        MeasureHeadWidths(4, &w4, &a4);
    }

    int f = a0 + a4;
    ClampTo(0, &f, 2000);
    if (f > 0) {
        int t = RoundDiv(a0 * 80 * w0 + a4 * 125 * w4, a0 + a4);
        for (int i = 0; i < pList4->nCount; ++i)
            if (200 * GetHeadWidth32(pList4->pstRecords[i]) > t)
                pList4->pstRecords[i].nValidity += f;
        for (int i = 0; i < pList0->nCount; ++i)
            if (200 * GetHeadWidth32(pList0->pstRecords[i]) < t)
                pList0->pstRecords[i].nValidity += f;
    }
    ClampTo(0, &a0, 1000);
    ClampTo(0, &a4, 1000);
    ClampTo(0, &a1, 1000);
    ClampTo(0, &a2, 1000);
    if (a0 > 0)
        PenaliseHeadWidths(pList0, a0, 80 * w0, 100 * w0, 125 * w0);
    if (a4 > 0)
        PenaliseHeadWidths(pList4, a4, 80 * w4, 100 * w4, 125 * w4);
    if (a1 > 0)
        PenaliseHeadWidths(pList1, a1, 80 * w1, 100 * w1, 125 * w1);
    if (a2 > 0)
        PenaliseHeadWidths(pList2, a2, 80 * w2, 100 * w2, 125 * w2);
    // Open and whole heads without statistics of their own are judged by the black heads' width.
    if (a0 > 0 && a1 < 1)
        PenaliseHeadWidths(pList1, a0 / 2, 80 * w0, 110 * w0, 170 * w0);
    if (a0 > 0 && a2 < 1)
        PenaliseHeadWidths(pList2, a0 / 2, 90 * w0, 120 * w0, 210 * w0);
}

int CountValidHeadCandidates(const HeadCandidateList* pList)
{
    int n = 0;
    for (int i = 0; i < pList->nCount; ++i)
        n += pList->pstRecords[i].nValidity < kHeadRejected;
    return n;
}

void ExtractHeadCandidates(HeadCandidateList* pList, int nKind)
{
    const int nLimit = GetHeadKindLimit(nKind) + GetHeadAllowance(nKind);
    for (int i = 0; i < pList->nCount; ++i) {
        const HeadCandidate& c = pList->pstRecords[i];
        if (c.nValidity >= nLimit)
            continue;
        NoteHead head = {};
        head.nLeft = c.nLeft;
        head.nRight = c.nRight;
        head.nRow = FixToInt(c.nCentreY);
        head.nStaff = c.nStaff;
        head.nStep = c.nStep;
        head.nKind = nKind;
        head.nValidity = c.nValidity;
        if (!HasInkAcrossHead(head))
            continue;
        // A black head's ink closes no hole about its middle. One that does is an open head whose hole
        // the black templates passed over: a thin slit (as some faces print it, and as a blurred copy
        // leaves of any), which the open heads' templates, made on wide holes, refuse.
        if (nKind == 0 && HasOpenHeadHole(head))
            head.nKind = 1;
        AppendNoteHead(head);
    }
}

void FreeHeadScoringBuffers()
{
    FreeHeadCandidateList(&gScoring.position);
}
