#include "recognition/engine/symbols/TemplateReading.h"

#include "recognition/engine/TemplateFeatures.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/SymbolTemplates.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

struct TemplateHit
{
    int nDistance;
    int nTemplate;
    int nKind;
};

int CompareHits(const void* a, const void* b)
{
    int da = static_cast<const TemplateHit*>(a)->nDistance;
    int db = static_cast<const TemplateHit*>(b)->nDistance;
    return da < db ? -1 : da > db ? 1 : 0;
}

bool IsDigitWithWideExtra(int nKind)
{
    return (nKind >= 402 && nKind <= 409) || nKind == 412 || nKind == 416;
}

const double kShears[10] = {0.4, 0.52, 0.64, 0.78, 0.9, 1.02, 1.14, 1.26, 1.38, 1.52};

struct Peak
{
    int nPosition;
    int nStrength;
};

// The rows [first, first + rows) cropped to their inked columns.
int CropToInk(std::vector<uint8_t>* pOut, const uint8_t* pImage, int nFirstRow, int nRows, int nWidth)
{
    int nLeft = nWidth, nRight = -1;
    for (int y = nFirstRow; y < nFirstRow + nRows; ++y)
        for (int x = 0; x < nWidth; ++x)
            if (pImage[y * nWidth + x]) {
                nLeft = MinInt(nLeft, x);
                nRight = MaxInt(nRight, x);
            }
    if (nRight < 0)
        return 0;
    int w = nRight - nLeft + 1;
    pOut->assign(static_cast<size_t>(w) * nRows, 0);
    for (int y = 0; y < nRows; ++y)
        for (int x = 0; x < w; ++x)
            (*pOut)[static_cast<size_t>(y) * w + x] = pImage[(nFirstRow + y) * nWidth + nLeft + x];
    return w;
}

// The two-digit halves a signature shows ("10", "12", "16"), from the digits they are printed with.
int DigitPairKind(int nLeft, int nRight)
{
    if (nLeft != 401)
        return 0;
    return nRight == 400 ? 410 : nRight == 402 ? 412 : nRight == 406 ? 416 : 0;
}

} // namespace

int TemplateBase(int nKind)
{
    return nKind == 48 || nKind == 49 || nKind == 118 ? 3200 : 3700;
}

int TemplateThreshold(int nKind)
{
    int nExtra = 0;
    if ((nKind >= 41 && nKind <= 44) || (nKind >= 58 && nKind <= 60) || (nKind >= 68 && nKind <= 71) ||
        (nKind >= 75 && nKind <= 117))
        nExtra = 500;
    else if (nKind == 45 || nKind == 46 || IsDigitWithWideExtra(nKind))
        nExtra = 1000;
    else if ((nKind >= 47 && nKind <= 52) || nKind == 73 || nKind == 74)
        nExtra = 300;
    else if (nKind == 56 || nKind == 57)
        nExtra = 250;
    return TemplateBase(nKind) + nExtra;
}

int TemplateCost(int nKind, int nDistance)
{
    return RoundDiv(MaxInt(nDistance - 1500, 0) * 1024, TemplateBase(nKind) - 1500);
}

bool LooksLikeTimeSig(const SymbolImageRect& rect, int nStaff)
{
    int c = (rect.nLeft + rect.nRight) / 2;
    int nLine0 = GetStaffStepLineY(nStaff, 0, c);
    int nLine4 = GetStaffStepLineY(nStaff, 4, c);
    // Hand-copied digits are taller than engraved ones: a stacked pair reaches a third of a space over
    // the outer lines.
    int nReach = ScaleByStaffSpaceOf(nStaff, 40);
    return std::abs(rect.nTop - nLine0) <= nReach && std::abs(rect.nBottom - nLine4) <= nReach &&
           rect.nRight - rect.nLeft >= ScaleByStaffSpaceOf(nStaff, 80);
}

bool LooksLikeCommonTime(const SymbolImageRect& rect, int nStaff)
{
    int c = (rect.nLeft + rect.nRight) / 2;
    int nMiddle = GetStaffLineY(nStaff, 2, c);
    int h = rect.nBottom - rect.nTop;
    return std::abs(rect.nTop + rect.nBottom - 2 * nMiddle) <= ScaleByStaffSpaceOf(nStaff, 50) &&
           h >= ScaleByStaffSpaceOf(nStaff, 150) && h <= ScaleByStaffSpaceOf(nStaff, 280);
}

// The accidental templates span the sizes of the fonts and brushes the model was drawn with; a
// hand-copied or heavily engraved score prints the same shapes up to a third larger (its flats and
// naturals reach beyond a staff line more). Such a piece is held to the template's limits at three
// quarters of its size, so the grid distance alone tells its shape.
static bool AccidentalSizeFits(int nWidth, int nHeight, int nSpacing, int t)
{
    return SymbolTemplateSizeFits(RoundDiv(nWidth * 3, 4), RoundDiv(nHeight * 3, 4), nSpacing, t);
}

// A clef changing the clef inside a staff is printed smaller, some four fifths of a staff's opening clef:
// such a piece is held to the template's limits at five fourths of its size. An F clef's tail thins to a tip
// where it crosses a staff line, and the tip goes with the line, a fifth of the clef's height: the piece left
// is held to the limits at half as high again.
static bool ClefChangeSizeFits(int nWidth, int nHeight, int nSpacing, int t)
{
    const int w = RoundDiv(nWidth * 5, 4);
    return SymbolTemplateSizeFits(w, RoundDiv(nHeight * 5, 4), nSpacing, t) ||
           SymbolTemplateSizeFits(w, RoundDiv(nHeight * 3, 2), nSpacing, t);
}

SymbolCandidates MatchTemplates(const uint8_t* pImage, int nWidth, int nHeight, int nStaff, int nDigitSlack,
                                int nCommonTimeSlack, int nClefSlack)
{
    auto limit = [nDigitSlack, nCommonTimeSlack, nClefSlack](int nKind) {
        if (nKind >= 400 && nKind <= 409)
            return TemplateThreshold(nKind) + nDigitSlack;
        if (nKind == 490 || nKind == 491)
            return TemplateThreshold(nKind) + nCommonTimeSlack;
        if (IsClef(nKind))
            return TemplateThreshold(nKind) + nClefSlack;
        return TemplateThreshold(nKind);
    };
    SymbolCandidates out{};
    if (nWidth <= 0 || nHeight <= 0 || nWidth >= kFeatureImageLimit || nHeight >= kFeatureImageLimit)
        return out;
    int nSpacing = GetStaffLineSpacing(nStaff);
    uint8_t abFeatures[kSymbolFeatureBytes];
    MakeSymbolFeatures(abFeatures, pImage, nWidth, nHeight, nSpacing);
    int nTemplates = GetSymbolTemplateCount();
    std::vector<TemplateHit> hits;
    hits.reserve(static_cast<size_t>(nTemplates));
    // A double flat is two flats side by side, some 1.65 spaces wide. A piece under one and a half spaces is
    // none, however loosely an accidental's size is held: a flat with one cautionary bracket beside it (a
    // flat 0.9 spaces wide, a bracket 0.45) looks like two bowled strokes but stands 1.35 spaces at most.
    const bool bNarrowForDoubleFlat = nWidth < ScaleByStaffSpaceOf(nStaff, 150);
    for (int t = 0; t < nTemplates; ++t) {
        int nKind = GetSymbolTemplateKind(t);
        if (nKind == 73 && bNarrowForDoubleFlat)
            continue;
        if (!SymbolTemplateSizeFits(nWidth, nHeight, nSpacing, t) &&
            !(IsAccidental(nKind) && AccidentalSizeFits(nWidth, nHeight, nSpacing, t)) &&
            !(IsClef(nKind) && nClefSlack > 0 && ClefChangeSizeFits(nWidth, nHeight, nSpacing, t)))
            continue;
        int d = SymbolTemplateDistance(abFeatures, t);
        if (d <= limit(nKind) + 300)
            hits.push_back(TemplateHit{d, t, nKind});
    }
    for (TemplateHit& hit : hits) {
        if (!IsFlagUp(hit.nKind) && !IsFlagDown(hit.nKind))
            continue;
        bool bUp = IsFlagUp(hit.nKind);
        int h = CountFlagHooks(pImage, nWidth, nHeight, nStaff, bUp);
        static const int kUp[5] = {0, 41, 42, 68, 69};
        static const int kDown[5] = {0, 43, 44, 70, 71};
        if (h >= 1 && h <= 4)
            hit.nKind = bUp ? kUp[h] : kDown[h];
        hit.nDistance = MaxInt(hit.nDistance - 300, 0);
    }
    MergeSort(hits.data(), static_cast<int>(hits.size()), sizeof(TemplateHit), CompareHits);
    for (const TemplateHit& hit : hits) {
        if (out.nCount >= kMaxSymbolReadings)
            break;
        if (hit.nDistance >= limit(hit.nKind))
            continue;
        bool bTaken = false;
        for (int k = 0; k < out.nCount; ++k)
            bTaken = bTaken || out.anKind[k] == hit.nKind;
        if (bTaken)
            continue;
        out.anKind[out.nCount] = hit.nKind;
        // A C read within its widened limit costs what a C at the plain limit would (the widening stands
        // for the coarse scan, not for a worse likeness).
        const bool bC = hit.nKind == 490 || hit.nKind == 491;
        const int nSlack = bC ? nCommonTimeSlack : IsClef(hit.nKind) ? nClefSlack : 0;
        out.anCost[out.nCount] = TemplateCost(hit.nKind, MaxInt(hit.nDistance - nSlack, 0));
        out.nCount += 1;
    }
    // A flat whose bowl a blurred, speckled copy has thickened (or joined to its head) comes nearer to a
    // hanging flag, which is read 300 nearer than its distance, than to the flat's own limit, and the flag
    // would be its only reading: with no stem end beside it the flag falls, and the head loses its sign. A
    // piece read best as a flag keeps its flat reading within the same 300 beyond the flat's limit, at the
    // cost of the limit itself, so that it never displaces a reading that met its own; the linking tells a
    // flag on its stem from a flat before its head. Only the flat: a sharp or a natural shares no stroke with
    // a flag, and such a reading kept for a flag on its stem cost a nearby head its own sign.
    bool bSign = false;
    for (int k = 0; k < out.nCount; ++k)
        bSign = bSign || IsAccidental(out.anKind[k]);
    if (!bSign && out.nCount > 0 && out.nCount < kMaxSymbolReadings && IsFlagKind(out.anKind[0])) {
        for (const TemplateHit& hit : hits) {
            if (hit.nKind != 45 || hit.nDistance >= limit(hit.nKind) + 300)
                continue;
            out.anKind[out.nCount] = hit.nKind;
            out.anCost[out.nCount] = TemplateCost(hit.nKind, limit(hit.nKind));
            out.nCount += 1;
            break;
        }
    }
    // Best first: a clef or a C within its widened limit costs less than its distance says, and may come
    // to stand before a reading found nearer.
    for (int k = 1; k < out.nCount; ++k)
        for (int j = k; j > 0 && out.anCost[j] < out.anCost[j - 1]; --j) {
            std::swap(out.anCost[j], out.anCost[j - 1]);
            std::swap(out.anKind[j], out.anKind[j - 1]);
        }
    return out;
}

// A half printed as two digits a face sets close ("1" and "2"), which the templates of the pair drawn as
// one do not match, is read digit by digit. The rows next to the middle line are left out (the other
// half's digit may reach into them); the digits part at the column of least ink in the middle of the
// half, where a serif may touch the next digit by a few pixels. Each part must read best as a digit. The
// pair's kind with the mean of their costs, or no reading.
static SymbolCandidates ReadDigitPair(const std::vector<uint8_t>& half, int nWidth, int nRows, int nStaff,
                                      bool bUpper)
{
    SymbolCandidates out{};
    const int nMargin = ScaleByStaffSpaceOf(nStaff, 12);
    const int nFirstRow = bUpper ? 0 : nMargin;
    const int nLastRow = bUpper ? nRows - nMargin : nRows;
    const int nPartRows = nLastRow - nFirstRow;
    if (nPartRows <= 0 || nWidth < 4)
        return out;
    auto inkIn = [&](int x) {
        int nInk = 0;
        for (int y = nFirstRow; y < nLastRow; ++y)
            nInk += half[static_cast<size_t>(y) * nWidth + x] ? 1 : 0;
        return nInk;
    };
    int nSplit = -1;
    int nLeast = 0;
    for (int x = nWidth * 3 / 10; x <= nWidth * 7 / 10; ++x) {
        const int nInk = inkIn(x);
        if (nSplit < 0 || nInk < nLeast) {
            nSplit = x;
            nLeast = nInk;
        }
    }
    if (nSplit < 0 || nLeast > 2 + nPartRows / 12)
        return out;
    // The parting goes to the far end of the thin stretch: a 1's foot runs on towards the next digit as thin
    // as the gap, and belongs to the 1 (cut at the stretch's start, the foot would stand with the next
    // digit).
    while (nSplit + 1 <= nWidth * 7 / 10 && inkIn(nSplit + 1) <= nLeast + 1)
        ++nSplit;
    int anKind[2] = {0, 0};
    int anCost[2] = {0, 0};
    std::vector<uint8_t> digit;
    for (int k = 0; k < 2; ++k) {
        const int x0 = k == 0 ? 0 : nSplit + 1;
        const int x1 = k == 0 ? nSplit : nWidth;
        digit.assign(static_cast<size_t>(x1 - x0) * nPartRows, 0);
        for (int y = 0; y < nPartRows; ++y)
            for (int x = x0; x < x1; ++x)
                digit[static_cast<size_t>(y) * (x1 - x0) + x - x0] =
                    half[static_cast<size_t>(y + nFirstRow) * nWidth + x];
        std::vector<uint8_t> inked;
        const int w = CropToInk(&inked, digit.data(), 0, nPartRows, x1 - x0);
        if (w == 0)
            return out;
        const SymbolCandidates reading = MatchTemplates(inked.data(), w, nPartRows, nStaff, kTimeSigDigitSlack);
        if (reading.nCount == 0)
            return out;
        anKind[k] = reading.anKind[0];
        anCost[k] = reading.anCost[0];
    }
    const int nKind = DigitPairKind(anKind[0], anKind[1]);
    if (nKind != 0) {
        out.nCount = 1;
        out.anKind[0] = nKind;
        out.anCost[0] = (anCost[0] + anCost[1]) / 2;
    }
    return out;
}

SymbolCandidates TimeSigCandidates(const uint8_t* pImage, const SymbolImageRect& rect, int nStaff)
{
    SymbolCandidates out{};
    int w = rect.nRight - rect.nLeft;
    int h = rect.nBottom - rect.nTop;
    int c = (rect.nLeft + rect.nRight) / 2;
    int nLine0 = GetStaffStepLineY(nStaff, 0, c);
    int nLine2 = GetStaffLineY(nStaff, 2, c);
    int nLine4 = GetStaffStepLineY(nStaff, 4, c);
    int nSkip = rect.nTop < nLine0 ? nLine0 - rect.nTop : 0;
    int nUpperRows = MinInt(nLine2 - nLine0 - nSkip, h - nSkip);
    int nLowerFirst = nLine2 - rect.nTop;
    int nLowerRows = MinInt(MinInt(rect.nBottom, nLine4) - nLine2, h - nLowerFirst);
    if (nUpperRows <= 0 || nLowerFirst < 0 || nLowerRows <= 0)
        return out;
    std::vector<uint8_t> crop;
    int nUpperWidth = CropToInk(&crop, pImage, nSkip, nUpperRows, w);
    if (nUpperWidth == 0)
        return out;
    // A half of a signature is a digit cut to two staff spaces; on a coarse scan (200 dpi) a clean 3 or 8 lies
    // up to a few hundred beyond the limit a lone digit is held to. The rectangle has already shown a
    // signature's shape (the whole staff's height, the width of a digit) and each half must read as a digit
    // a signature shows there, so the halves take a wider limit.
    SymbolCandidates upper = MatchTemplates(crop.data(), nUpperWidth, nUpperRows, nStaff, kTimeSigDigitSlack);
    const SymbolCandidates upperPair = ReadDigitPair(crop, nUpperWidth, nUpperRows, nStaff, true);
    int nLowerWidth = CropToInk(&crop, pImage, nLowerFirst, nLowerRows, w);
    if (nLowerWidth == 0)
        return out;
    SymbolCandidates lower = MatchTemplates(crop.data(), nLowerWidth, nLowerRows, nStaff, kTimeSigDigitSlack);
    const SymbolCandidates lowerPair = ReadDigitPair(crop, nLowerWidth, nLowerRows, nStaff, false);
    // A half that reads as no digit of a signature, and as two digits that make one, is that pair.
    auto readsAs = [](const SymbolCandidates& readings, bool (*pShown)(int)) {
        for (int k = 0; k < readings.nCount; ++k)
            if (pShown(readings.anKind[k]))
                return true;
        return false;
    };
    if (upperPair.nCount > 0 && !readsAs(upper, IsTimeSigNumerator))
        upper = upperPair;
    if (lowerPair.nCount > 0 && !readsAs(lower, IsTimeSigDenominator))
        lower = lowerPair;
    // A half whose best reading is a digit no signature shows there takes its next digit reading: a clean
    // 8 below the middle line can read as 5 first and 8 second, and no signature has a 5 below. A best
    // reading of another symbol (a head, a sign) still rules the signature out.
    auto isDigit = [](int nKind) { return nKind >= 400 && nKind <= 409; };
    int nUpper = 0;
    while (nUpper < upper.nCount && isDigit(upper.anKind[nUpper]) && !IsTimeSigNumerator(upper.anKind[nUpper]))
        ++nUpper;
    int nLower = 0;
    while (nLower < lower.nCount && isDigit(lower.anKind[nLower]) && !IsTimeSigDenominator(lower.anKind[nLower]))
        ++nLower;
    if (nUpper < upper.nCount && !IsTimeSigNumerator(upper.anKind[nUpper]))
        nUpper = upper.nCount;
    if (nLower < lower.nCount && !IsTimeSigDenominator(lower.anKind[nLower]))
        nLower = lower.nCount;
    if (nUpper < upper.nCount && nLower < lower.nCount) {
        out.nCount = 1;
        out.anKind[0] = MakeTimeSigCode(upper.anKind[nUpper], lower.anKind[nLower]);
        out.anCost[0] = (upper.anCost[nUpper] + lower.anCost[nLower]) / 3;
    }
    return out;
}

int ProfileContrast(const int* v)
{
    int n = MinInt(v[0], kHookProfileBins);
    int a = 0, b = 0, c = 0;
    for (int j = 1; j <= n; ++j)
        c = MaxInt(c, v[j]);
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            a = MaxInt(a, (v[j] - v[i]) * 3 - (j - i));
            b = MaxInt(b, (v[i] - v[j]) * 3 - (j - i));
        }
    }
    return a + b + 2 * c;
}

int CountProfileHooks(const int* v, int nStaff)
{
    int n = MinInt(v[0], kHookProfileBins);
    std::vector<Peak> peaks;
    int nMinStrength = ScaleByStaffSpaceOf(nStaff, 80);
    for (int p = 1; p < n - 1; ++p) {
        if (v[p] < v[p - 1] || v[p] < v[p + 1])
            continue;
        int nLimit = 3 * v[p] / 4;
        int l = p, r = p;
        while (l > 0 && v[l] > nLimit)
            --l;
        while (r < n && v[r] > nLimit)
            ++r;
        Peak peak{(l + r) / 2, 3 * v[p]};
        if (peak.nStrength >= nMinStrength)
            peaks.push_back(peak);
    }
    int nStrongest = 0;
    for (const Peak& p : peaks)
        nStrongest = MaxInt(nStrongest, p.nStrength);
    std::vector<Peak> kept;
    for (const Peak& p : peaks)
        if (2 * p.nStrength > nStrongest)
            kept.push_back(p);
    int nNear = ScaleByStaffSpaceOf(nStaff, 40);
    std::vector<bool> dropped(kept.size(), false);
    for (size_t i = 0; i < kept.size(); ++i) {
        for (size_t j = i + 1; j < kept.size(); ++j) {
            if (dropped[i] || dropped[j] || std::abs(kept[i].nPosition - kept[j].nPosition) >= nNear)
                continue;
            // The weaker goes; on equal strength the later one.
            if (kept[j].nStrength <= kept[i].nStrength)
                dropped[j] = true;
            else
                dropped[i] = true;
        }
    }
    std::vector<Peak> rest;
    for (size_t i = 0; i < kept.size(); ++i)
        if (!dropped[i])
            rest.push_back(kept[i]);
    std::stable_sort(rest.begin(), rest.end(),
                     [](const Peak& a, const Peak& b) { return a.nPosition < b.nPosition; });
    if (rest.size() <= 1)
        return static_cast<int>(rest.size());
    int nLow = ScaleByStaffSpaceOf(nStaff, 40);
    int nHigh = ScaleByStaffSpaceOf(nStaff, 110);
    int nCount = 1;
    for (size_t i = 0; i + 1 < rest.size() && nCount < 4; ++i) {
        int g = rest[i + 1].nPosition - rest[i].nPosition;
        if (g < nLow || g > nHigh)
            break;
        ++nCount;
    }
    return nCount;
}

int CountFlagHooks(const uint8_t* pImage, int w, int h, int nStaff, bool bUp)
{
    static thread_local int anProfiles[10][kHookProfileBins + 2];
    for (int k = 0; k < 10; ++k) {
        // A profile longer than its bins keeps the bins it has.
        anProfiles[k][0] = MinInt(h + static_cast<int>(RoundToInt(w * kShears[k])), kHookProfileBins);
        for (int i = 1; i < kHookProfileBins + 2; ++i)
            anProfiles[k][i] = 0;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!pImage[y * w + x])
                continue;
            for (int k = 0; k < 10; ++k) {
                int s = static_cast<int>(RoundToInt(x * kShears[k]));
                int r = bUp ? y - s : (h - y) - s;
                if (r >= 0 && r < kHookProfileBins)
                    anProfiles[k][r + 1] += 1;
            }
        }
    }
    int nBest = 0, nBestContrast = -1;
    for (int k = 0; k < 10; ++k) {
        int c = ProfileContrast(anProfiles[k]);
        if (c > nBestContrast) {
            nBestContrast = c;
            nBest = k;
        }
    }
    return CountProfileHooks(anProfiles[nBest], nStaff);
}

int SymbolAnchorRow(const SymbolCandidates& readings, const uint8_t* pImage, const SymbolImageRect& rect)
{
    int w = rect.nRight - rect.nLeft;
    int h = rect.nBottom - rect.nTop;
    int nCentreRow = (rect.nTop + rect.nBottom) / 2;
    int nCentreColumn = (rect.nLeft + rect.nRight) / 2;
    for (int k = 0; k < readings.nCount; ++k) {
        int nKind = readings.anKind[k];
        if (nKind == 45 || nKind == 73) {
            // A flat's pitch is the middle of its bowl, low in the symbol and right of the stem.
            int d = ScaleByNearestStaffSpace(nCentreRow, nCentreColumn, 150);
            int64_t nSum = 0, nWeights = 0;
            for (int y = MaxInt(0, h - d); y < h; ++y) {
                int nInk = 0;
                for (int x = w / 3; x < w; ++x)
                    nInk += pImage[y * w + x] ? 1 : 0;
                int nWeight = MinInt(nInk, (w + 2) / 4);
                nSum += static_cast<int64_t>(y) * nWeight;
                nWeights += nWeight;
            }
            if (nWeights > 0)
                return rect.nTop + static_cast<int>((2 * nSum + nWeights) / (2 * nWeights));
            return rect.nBottom - ScaleByNearestStaffSpace(nCentreRow, nCentreColumn, 70);
        }
        if (nKind == 46 || nKind == 47 || nKind == 74 || nKind == 102) {
            int64_t nSum = 0, nInk = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (pImage[y * w + x]) {
                        nSum += y;
                        ++nInk;
                    }
            return nInk > 0 ? rect.nTop + static_cast<int>((2 * nSum + nInk) / (2 * nInk)) : rect.nTop;
        }
    }
    return nCentreRow;
}

int NearestStaffOfRect(const SymbolImageRect& rect)
{
    if (rect.nRight <= rect.nLeft || rect.nBottom <= rect.nTop)
        return -1;
    return GetNearestStaff((rect.nTop + rect.nBottom) / 2, (rect.nLeft + rect.nRight) / 2);
}

bool StandsAsOpeningClef(const SymbolImageRect& rect, int nStaff)
{
    // Engravers set the clef as close as a tenth of a space after the system line, more often so in a
    // bracketed system: only a piece that starts at the line itself (the line's own ink) is too far left.
    const int nFromLeft = rect.nLeft - GetStaffLeft(nStaff);
    const int w = rect.nRight - rect.nLeft;
    return nFromLeft >= ScaleByStaffSpaceOf(nStaff, 5) && nFromLeft <= ScaleByStaffSpaceOf(nStaff, 250) &&
           w >= ScaleByStaffSpaceOf(nStaff, 220) && w <= ScaleByStaffSpaceOf(nStaff, 380) &&
           rect.nBottom - rect.nTop >= ScaleByStaffSpaceOf(nStaff, 230);
}

bool StandsAsClefChange(const SymbolImageRect& rect, int nStaff)
{
    const int w = rect.nRight - rect.nLeft;
    const int h = rect.nBottom - rect.nTop;
    const int c = (rect.nLeft + rect.nRight) / 2;
    const int nLine0 = GetStaffStepLineY(nStaff, 0, c);
    const int nLine4 = GetStaffStepLineY(nStaff, 4, c);
    auto spaces = [nStaff](int nPercent) { return ScaleByStaffSpaceOf(nStaff, nPercent); };
    if (w < spaces(140) || w > spaces(280))
        return false;
    // A G clef rises over the staff and hangs below it (a face's hairline loop top over the staff may be lost
    // in the scan, the piece then starting at the top line); an F or C clef starts at the top line (an F
    // clef change that lost its tail's tip stands under two spaces high).
    const bool bG = rect.nTop >= nLine0 - spaces(220) && rect.nTop <= nLine0 + spaces(30) &&
                    rect.nBottom >= nLine4 + spaces(40) && rect.nBottom <= nLine4 + spaces(220);
    const bool bFOrC = std::abs(rect.nTop - nLine0) <= spaces(70) && h >= spaces(160) && h <= spaces(450);
    return bG || bFOrC;
}

int OpeningClefByShape(const uint8_t* pImage, const SymbolImageRect& rect, int nStaff)
{
    const int w = rect.nRight - rect.nLeft;
    const int h = rect.nBottom - rect.nTop;
    const int c = (rect.nLeft + rect.nRight) / 2;
    const int nLine0 = GetStaffStepLineY(nStaff, 0, c);
    const int nLine4 = GetStaffStepLineY(nStaff, 4, c);
    auto spaces = [nStaff](int nPercent) { return ScaleByStaffSpaceOf(nStaff, nPercent); };
    // A G clef's loop rises well over the staff and its tail hangs well below it.
    if (h >= spaces(550) && rect.nTop <= nLine0 - spaces(80) && rect.nBottom >= nLine4 + spaces(80))
        return 58;
    if (h > spaces(500))
        return 0;
    // A C clef stands on its two upright strokes: a column in its left quarter is black nearly all the way
    // down. An F clef's left side is the curve of its body, a column there crosses it over half its height
    // at most.
    int nTallest = 0;
    for (int x = 0; x < MaxInt(1, w / 4); ++x) {
        int nInk = 0;
        for (int y = 0; y < h; ++y)
            nInk += pImage[static_cast<size_t>(y) * w + x] ? 1 : 0;
        nTallest = MaxInt(nTallest, nInk);
    }
    if (nTallest * 100 >= h * 90 && h >= spaces(340))
        return 59;
    // An F clef's body starts at the staff's top line (a baritone's a space lower at most) and reaches
    // down to the staff's lower half.
    if (nTallest * 100 <= h * 70 && std::abs(rect.nTop - nLine0) <= spaces(60) &&
        rect.nBottom > nLine0 + spaces(250))
        return 60;
    return 0;
}

bool ClefChangeShowsF(const uint8_t* pImage, const SymbolImageRect& rect, int nStaff)
{
    const int w = rect.nRight - rect.nLeft;
    const int h = rect.nBottom - rect.nTop;
    const int c = (rect.nLeft + rect.nRight) / 2;
    const int nLine0 = GetStaffStepLineY(nStaff, 0, c);
    const int nLine1 = GetStaffStepLineY(nStaff, 1, c);
    const int nLine2 = GetStaffStepLineY(nStaff, 2, c);
    auto spaces = [nStaff](int nPercent) { return ScaleByStaffSpaceOf(nStaff, nPercent); };
    // An F clef change reaches three spaces under the top line at most: a chord's natural and sharp side by
    // side, the sharp's bars ending at a dot's height in those spaces, stand taller.
    if (w <= 0 || h <= 0 || h > spaces(300) || std::abs(rect.nTop - nLine0) > spaces(60) ||
        rect.nBottom < nLine1 + spaces(50))
        return false;
    // A face's clef change is smaller than its templates and loses the top of its arc with the top line and
    // its tail's tip with a lower one, which leaves it far from every template; its two dots, either side of
    // the F line, stay whole in their spaces. The dots are the clef's right end: the columns of its last
    // quarter space hold two runs of ink, each a dot's height, in those two spaces.
    const int nDotColumns = MaxInt(2, spaces(25));
    if (w < 3 * nDotColumns)
        return false;
    struct Run
    {
        int nTop;
        int nBottom;
    };
    std::vector<Run> runs;
    for (int y = 0; y < h; ++y) {
        bool bInk = false;
        for (int x = w - nDotColumns; x < w && !bInk; ++x)
            bInk = pImage[static_cast<size_t>(y) * w + x] != 0;
        if (!bInk)
            continue;
        if (!runs.empty() && runs.back().nBottom == y)
            runs.back().nBottom = y + 1;
        else
            runs.push_back(Run{y, y + 1});
    }
    if (runs.size() != 2)
        return false;
    const int nLines[3] = {nLine0, nLine1, nLine2};
    for (int k = 0; k < 2; ++k) {
        const int nRows = runs[k].nBottom - runs[k].nTop;
        const int nMiddle = rect.nTop + (runs[k].nTop + runs[k].nBottom) / 2;
        if (nRows < spaces(15) || nRows > spaces(60) || nMiddle <= nLines[k] || nMiddle >= nLines[k + 1])
            return false;
    }
    // The body is a curve, not an upright (a C clef's strokes, a bar line, a stem).
    int nTallest = 0;
    for (int x = 0; x < MaxInt(1, w / 4); ++x) {
        int nInk = 0;
        for (int y = 0; y < h; ++y)
            nInk += pImage[static_cast<size_t>(y) * w + x] ? 1 : 0;
        nTallest = MaxInt(nTallest, nInk);
    }
    return nTallest > 0 && nTallest * 100 <= h * 70;
}

namespace {

// The flagged rests: a hook on a stroke, which faces draw at slants of their own.
bool IsHookedRest(int nKind)
{
    return nKind == 53 || nKind == 54;
}

SymbolCandidates MatchHookedRestsSheared(const uint8_t* pImage, int w, int h, int nStaff)
{
    SymbolCandidates best{};
    for (int nShear : {-20, 20}) {
        // x' = x + shear * (y - h / 2), in hundredths of a column per row.
        const int nReach = (std::abs(nShear) * h + 199) / 200;
        const int nWide = w + 2 * nReach;
        std::vector<uint8_t> sheared(static_cast<size_t>(nWide) * h, 0);
        for (int y = 0; y < h; ++y) {
            const int dx = nReach + RoundDiv(nShear * (2 * y - h), 200);
            for (int x = 0; x < w; ++x)
                if (pImage[static_cast<size_t>(y) * w + x])
                    sheared[static_cast<size_t>(y) * nWide + x + dx] = 1;
        }
        std::vector<uint8_t> cropped;
        const int nCropped = CropToInk(&cropped, sheared.data(), 0, h, nWide);
        if (nCropped <= 0)
            continue;
        const SymbolCandidates found = MatchTemplates(cropped.data(), nCropped, h, nStaff);
        for (int k = 0; k < found.nCount; ++k) {
            // Slanted, a piece matches more shapes: only a close likeness counts, half the plain limit's
            // cost.
            if (!IsHookedRest(found.anKind[k]) || found.anCost[k] > 512)
                continue;
            if (best.nCount == 0 || found.anCost[k] < best.anCost[0]) {
                best.nCount = 1;
                best.anKind[0] = found.anKind[k];
                best.anCost[0] = found.anCost[k];
            }
        }
    }
    return best;
}

// Within the staff's lines, a half space of slack, and clear of the clef at its start.
bool StandsAsRestInStaff(const SymbolImageRect& rect, int nStaff)
{
    const int c = (rect.nLeft + rect.nRight) / 2;
    const int nSlack = ScaleByStaffSpaceOf(nStaff, 50);
    return rect.nTop >= GetStaffLineY(nStaff, 0, c) - nSlack &&
           rect.nBottom <= GetStaffLineY(nStaff, 4, c) + nSlack &&
           rect.nLeft - GetStaffLeft(nStaff) >= ScaleByStaffSpaceOf(nStaff, 400);
}

} // namespace

bool ShapedAsDot(const uint8_t* pImage, const SymbolImageRect& rect, int nStaff)
{
    const int w = rect.nRight - rect.nLeft;
    const int h = rect.nBottom - rect.nTop;
    const int nLeast = ScaleByStaffSpaceOf(nStaff, 30);
    const int nMost = ScaleByStaffSpaceOf(nStaff, 75);
    if (w < MaxInt(nLeast, 3) || h < MaxInt(nLeast, 3) || w > nMost || h > nMost)
        return false;
    if (std::abs(w - h) > MaxInt(1, MinInt(w, h) / 4))
        return false;
    // A disc: every row and every column crosses it once, each row's run centred on the box within a pixel
    // and a half (upright or slanted; a corner's or a stroke's runs are not), and it fills most of its box
    // (a disc some four fifths; the one-pixel tips a scan gives it at top and bottom lower that a little).
    int nInk = 0;
    auto ink = [&](int y, int x) { return pImage[static_cast<size_t>(y) * w + x] != 0; };
    for (int y = 0; y < h; ++y) {
        int nRuns = 0, nFirst = -1, nLast = -1;
        for (int x = 0; x < w; ++x) {
            if (!ink(y, x))
                continue;
            ++nInk;
            nRuns += x == 0 || !ink(y, x - 1) ? 1 : 0;
            nFirst = nFirst < 0 ? x : nFirst;
            nLast = x;
        }
        if (nRuns != 1 || std::abs(nFirst + nLast + 1 - w) > 3)
            return false;
    }
    for (int x = 0; x < w; ++x) {
        int nRuns = 0;
        for (int y = 0; y < h; ++y)
            nRuns += ink(y, x) && (y == 0 || !ink(y - 1, x)) ? 1 : 0;
        if (nRuns != 1)
            return false;
    }
    return nInk * 100 >= w * h * 60;
}

void FindSymbolCandidates(SymbolCandidates* pOut, const uint8_t* pImage, const SymbolImageRect& rect,
                          int* pnAnchorRow)
{
    *pOut = SymbolCandidates{};
    int nStaff = GetNearestStaff((rect.nTop + rect.nBottom) / 2, (rect.nLeft + rect.nRight) / 2);
    const bool bOpeningClef = nStaff >= 0 && StandsAsOpeningClef(rect, nStaff);
    const bool bClefChange = !bOpeningClef && nStaff >= 0 && StandsAsClefChange(rect, nStaff);
    // The clef's place leaves no room for a time signature before it.
    if (nStaff >= 0 && !bOpeningClef && LooksLikeTimeSig(rect, nStaff))
        *pOut = TimeSigCandidates(pImage, rect, nStaff);
    // A common or cut C on a coarse scan (200 dpi) lies a few hundred beyond a lone symbol's limit; standing
    // as a signature's C does, centred on the middle line at its height, it takes the signature's wider one.
    // A staff opens with its clef, so a clef there may be printed in a face of its own further from the
    // templates.
    if (pOut->nCount == 0 && nStaff >= 0)
        *pOut = MatchTemplates(pImage, rect.nRight - rect.nLeft, rect.nBottom - rect.nTop, nStaff, 0,
                               LooksLikeCommonTime(rect, nStaff) ? kTimeSigDigitSlack : 0,
                               bOpeningClef  ? kOpeningClefSlack
                               : bClefChange ? kClefChangeSlack
                                             : 0);
    // A clef far from every template is still told by the parts every face draws: a G clef's height, a C
    // clef's upright strokes, an F clef's curve hanging from the top line. It takes the cost of a reading at
    // the plain limit.
    if (bOpeningClef) {
        bool bClef = false;
        for (int k = 0; k < pOut->nCount; ++k)
            bClef = bClef || IsClef(pOut->anKind[k]);
        const int nKind = bClef ? 0 : OpeningClefByShape(pImage, rect, nStaff);
        if (nKind != 0 && pOut->nCount < kMaxSymbolReadings) {
            pOut->anKind[pOut->nCount] = nKind;
            pOut->anCost[pOut->nCount] = TemplateCost(nKind, TemplateThreshold(nKind));
            pOut->nCount += 1;
        }
    }
    // A clef change far from every template whose dots stand either side of the F line is an F clef as
    // surely as one close to its template: it takes the cost of a reading halfway to the plain limit's base
    // (at the limit itself it would lose to the loose pieces around it).
    if (bClefChange && pOut->nCount == 0 && ClefChangeShowsF(pImage, rect, nStaff)) {
        pOut->anKind[0] = 60;
        pOut->anCost[0] = TemplateCost(60, (1500 + TemplateBase(60)) / 2);
        pOut->nCount = 1;
    }
    // A flagged rest a face draws at a slant of its own is read upright again.
    if (pOut->nCount == 0 && nStaff >= 0 && StandsAsRestInStaff(rect, nStaff))
        *pOut = MatchHookedRestsSheared(pImage, rect.nRight - rect.nLeft, rect.nBottom - rect.nTop, nStaff);
    // A dot is a disc in every face, but a face's dot printed a pixel smaller or with the tips a scan gives
    // it lies far from the template of a dot drawn in another. Read as a dot or as a staccato mark, as a dot
    // matching its template is, at the cost of a reading at the plain limit; where it stands decides which.
    if (pOut->nCount == 0 && nStaff >= 0 && ShapedAsDot(pImage, rect, nStaff)) {
        for (int nKind : {48, 49}) {
            pOut->anKind[pOut->nCount] = nKind;
            pOut->anCost[pOut->nCount] = TemplateCost(nKind, TemplateThreshold(nKind));
            pOut->nCount += 1;
        }
    }
    *pnAnchorRow = SymbolAnchorRow(*pOut, pImage, rect);
}
