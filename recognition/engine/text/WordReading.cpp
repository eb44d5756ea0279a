#include "recognition/engine/text/WordReading.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/text/CellCache.h"
#include "recognition/engine/text/CharClasses.h"
#include "recognition/engine/text/LetterClassifier.h"
#include "recognition/engine/text/LineModel.h"
#include "recognition/engine/text/TextReader.h"
#include "recognition/engine/text/TextSegmentation.h"
#include "recognition/engine/text/WordScoring.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr int kBeamRoom = 101;

struct BeamEntry
{
    char szText[32];
    int nCost;
};

struct WordWork
{
    BeamEntry aBeams[2][kBeamRoom];
    int anWidth[7];            // X0 .. X6
    int nLeadingFactor = 1024; // G1
    int nInnerFactor = 2560;   // G2
    int nLetterWidth = 1;      // W
    // Re-reading of one word.
    SpanRecord* pSpans = nullptr;
    int nSegments = 0;
    int nFirstSegment = 0;
    int nNewLetters = 0;
    int nAlternatives = 0;
    bool bRelaxed = false;
    WordReading best;
    WordReading candidate;
};
thread_local WordWork gWord;

const CellRecord* LetterOf(const WordReading* r, int k)
{
    return FindCellCacheEntry(r->anBoundaries[k], r->anBoundaries[k + 1]);
}

void LetterWidthSpan(const WordReading* r, int k, int* pnLeft, int* pnRight)
{
    const TextSegment& a = gSegments.pSegments[r->anBoundaries[k]];
    const TextSegment& b = gSegments.pSegments[r->anBoundaries[k + 1] - 1];
    *pnLeft = MinInt(a.nLeft, b.nLeft);
    *pnRight = MaxInt(a.nRight, b.nRight);
}

void MeanWordLetterCost(WordReading* r)
{
    long long nWeighted = 0;
    long long nWidths = 0;
    for (int k = 0; k < r->nLetterCount; ++k) {
        int nLeft, nRight;
        LetterWidthSpan(r, k, &nLeft, &nRight);
        int w = nRight - nLeft;
        const CellRecord* p = LetterOf(r, k);
        int nCost = p && p->nCount > 0 && FindCellCandidate(p, static_cast<uint8_t>(r->szText[k])) >= 0
                        ? GetCellCharCost(p, static_cast<uint8_t>(r->szText[k]))
                        : ScaleCellCost(kNoCandidateCost);
        nWeighted += static_cast<long long>(w) * nCost;
        nWidths += w;
    }
    r->nLetterCost = nWidths > 0 ? static_cast<int>(nWeighted / nWidths * r->nLetterCount) : 0;
}

int CandidateBeamCost(const CellRecord* p, int k)
{
    return p->anDistance[k] + p->anPosition[k];
}

void ChooseWordReading(WordReading* r, const BeamEntry* pBeam, int nKind)
{
    long long nBest = LLONG_MAX;
    for (int i = 0; i < kBeamRoom && pBeam[i].nCost < kBeamEnd; ++i) {
        int nLanguage = WordCost(pBeam[i].szText, nKind);
        long long nTotal = nLanguage + 9LL * pBeam[i].nCost;
        if (nTotal < nBest) {
            nBest = nTotal;
            std::memcpy(r->szText, pBeam[i].szText, sizeof r->szText);
            r->nLanguageCost = nLanguage;
        }
    }
}

int SumPathCost(const SegmentPath* pPath)
{
    long long n = 0;
    for (int k = 0; k < pPath->nSpans; ++k) {
        int j = pPath->pnBoundaries[k] - gWord.nFirstSegment;
        int l = pPath->pnBoundaries[k + 1] - pPath->pnBoundaries[k];
        n += gWord.pSpans[SpanIndex(l, j, gWord.nSegments)].nGapCost;
    }
    return static_cast<int>(n > INT_MAX ? INT_MAX : n);
}

bool IsRejectedSpan(int nFirst, int nEnd)
{
    const CellRecord* p = FindCellCacheEntry(nFirst, nEnd);
    return p && p->nCount == 0;
}

bool HasConfusable(const char* pszText)
{
    int nCount = 0;
    const char(*pList)[kSequenceEntryBytes] = GetConfusableSequences(&nCount);
    for (int i = 0; i < nCount; ++i)
        if (std::strstr(pszText, pList[i]))
            return true;
    return false;
}

// Returns true when the re-reading stops.
bool RunRereadPass(SegmentPaths* pPaths, int k, int nKind)
{
    FindBestSegmentation(pPaths, gWord.pSpans, gWord.nSegments, 14, k, 31);
    for (int p = 0; p < pPaths->nFound; ++p) {
        const SegmentPath& path = pPaths->pPaths[p];
        bool bRejected = false;
        for (int l = 0; l < path.nSpans; ++l)
            bRejected = bRejected || IsRejectedSpan(path.pnBoundaries[l], path.pnBoundaries[l + 1]);
        bool bHaveBest = gWord.best.szText[0] != '\0';
        if (!bHaveBest || !bRejected) {
            for (int l = 0; l < path.nSpans; ++l) {
                int nResult = AddCellCacheEntry(&path, l);
                if (nResult < 0)
                    return true;
                gWord.nNewLetters += nResult;
            }
            ReadWord(&path, 0, path.nSpans, 30, &gWord.candidate, nKind);
            gWord.candidate.nPathCost = SumPathCost(&path);
            if (!bHaveBest || IsBetterReading(&gWord.candidate, &gWord.best))
                gWord.best = gWord.candidate;
            gWord.bRelaxed = !HasConfusable(gWord.best.szText);
        }
        gWord.nAlternatives += 1;
        if (IsGoodEnough(&gWord.best, gWord.nNewLetters, gWord.nAlternatives, gWord.bRelaxed))
            return true;
    }
    return false;
}

void RescoreWordSpans(int f, int g, SpanCostFn pfnWidth)
{
    if (!IsLineModelReady())
        return;
    int u = MaxInt(1, GetLetterWidth());
    int c = gWord.nSegments;
    for (int k = 0; k < 14; ++k) {
        for (int j = 0; j + k < c; ++j) {
            SpanRecord& s = gWord.pSpans[SpanIndex(k + 1, j, c)];
            long long w = s.nRight - s.nLeft;
            const CellRecord* p = FindCellCacheEntry(s.nFirst, s.nEnd);
            long long nPenalty;
            if (!p) {
                s.nWidthCost = pfnWidth(static_cast<int>(w));
                nPenalty = ((w * g) / u) * 1200 / 1024;
            } else {
                s.nWidthCost = 0;
                long long d = p->nCount > 0 ? GetCandidateCost(p, 0) : ScaleCellCost(kNoCandidateCost);
                nPenalty = ((w * ((f * d) / 1024)) / u) * 1200 / 1024;
            }
            s.nExtraCost = nPenalty > 60000 || nPenalty < 0 ? 60000 : static_cast<int>(nPenalty);
        }
    }
}

void PenaliseSplitPairs()
{
    int nCount = 0;
    const char(*pList)[kSequenceEntryBytes] = GetSuspiciousSequences(&nCount);
    const WordReading& best = gWord.best;
    int nLength = static_cast<int>(std::strlen(best.szText));
    for (int i = 0; i < nLength && i < best.nLetterCount; ++i) {
        for (int s = 0; s < nCount; ++s) {
            int nPair = static_cast<int>(std::strlen(pList[s]));
            if (nPair == 0 || i + nPair > best.nLetterCount ||
                std::strncmp(best.szText + i, pList[s], nPair) != 0)
                continue;
            for (int l = i; l < i + nPair; ++l) {
                int j = best.anBoundaries[l] - gWord.nFirstSegment;
                int nSpan = best.anBoundaries[l + 1] - best.anBoundaries[l];
                if (nSpan >= 1 && nSpan <= 14 && j >= 0 && j + nSpan <= gWord.nSegments)
                    gWord.pSpans[SpanIndex(nSpan, j, gWord.nSegments)].nExtraCost += 1000;
            }
        }
    }
}

} // namespace

void FreeWordReadingBuffers()
{
    EngineFree(&gWord.pSpans);
    gWord.nSegments = 0;
}

bool IsPlausibleWordShape(const char* pszText)
{
    int nState = 0;
    for (const char* p = pszText; *p; ++p) {
        int c = static_cast<uint8_t>(*p);
        bool bDigit = IsDigitClassChar(c);
        bool bLetter = IsLetterClassChar(c);
        bool bLower = IsLowerClassChar(c);
        bool bUpper = IsUpperClassChar(c);
        bool bWord = IsWordClassChar(c);
        switch (nState) {
        case 0:
            nState = c == '~' ? 7 : bDigit ? 2 : bLower ? 3 : bLetter ? 1 : 0;
            break;
        case 1:
            nState = !bWord ? 5 : bLower ? 3 : bDigit ? 7 : 1;
            break;
        case 2:
            nState = !IsNumericMarkChar(c) ? 4 : 2;
            break;
        case 3:
            nState = !bWord ? 6 : (bDigit || bUpper) ? 7 : 3;
            break;
        case 4:
            nState = bDigit && !bLetter ? 4 : 7;
            break;
        case 5:
            nState = bLower ? 6 : bDigit && !bLetter ? 5 : 7;
            break;
        case 6:
            nState = bDigit && !bLetter && !bUpper ? 6 : 7;
            break;
        default:
            break;
        }
        if (nState == 7)
            return false;
    }
    return true;
}

void RateWordReading(WordReading* r, int nKind)
{
    int L = r->nLetterCount;
    long long S = 0;
    for (int k = 0; k < L; ++k) {
        const CellRecord* p = LetterOf(r, k);
        int c = static_cast<uint8_t>(r->szText[k]);
        S += p && FindCellCandidate(p, c) >= 0 ? GetCellCharScore(p, c) : GetCellCharScore(nullptr, c);
    }
    double a = std::exp(-static_cast<double>(S) / 1024.0);
    double b = 0;
    if (L < 32) {
        b = std::pow(0.9, L + 2);
        if (nKind == 0 && L > 0) {
            double x = (static_cast<double>(r->nLanguageCost) / L - 3000.0) / 1000.0;
            b *= std::pow(0.25, x > 0 ? x : 0.0);
        }
    }
    a = a < 0.00001 ? 0.00001 : a > 0.99999 ? 0.99999 : a;
    b = b < 0.00001 ? 0.00001 : b > 0.99999 ? 0.99999 : b;
    r->nBadness =
        static_cast<int>(RoundToInt(1024.0 * std::log(1.0 + std::sqrt((1 - a) * (1 - b) / (a * b)))));
}

void ReadWord(const SegmentPath* pPath, int nFirst, int nEnd, int nBeam, WordReading* r, int nKind)
{
    OcrAssert(nFirst >= 0 && nEnd <= pPath->nSpans && nEnd - nFirst <= kWordReadingMaxLetters - 1 &&
              nEnd > nFirst);
    OcrAssert(nBeam > 0 && nBeam < kBeamRoom);
    std::memset(r, 0, sizeof *r);
    r->nLetterCount = nEnd - nFirst;
    for (int k = nFirst; k <= nEnd; ++k)
        r->anBoundaries[k - nFirst] = pPath->pnBoundaries[k];
    r->nPathCost = pPath->nCost;
    bool bUnknown = false;
    for (int k = 0; k < r->nLetterCount; ++k) {
        const CellRecord* p = LetterOf(r, k);
        bool bNone = !p || p->nCount == 0;
        r->szText[k] = bNone ? '~' : static_cast<char>(p->acChar[0]);
        bUnknown = bUnknown || bNone;
    }
    if (bUnknown) {
        r->nLanguageCost = (5 * r->nLetterCount + 60) * 1024;
        r->nBadness = 14336;
        MeanWordLetterCost(r);
        return;
    }
    BeamEntry* pOld = gWord.aBeams[0];
    BeamEntry* pNew = gWord.aBeams[1];
    const CellRecord* p0 = LetterOf(r, 0);
    int n = 0;
    for (int k = 0; k < p0->nCount && n < nBeam; ++k, ++n) {
        std::memset(pOld[n].szText, 0, sizeof pOld[n].szText);
        pOld[n].szText[0] = static_cast<char>(p0->acChar[k]);
        pOld[n].nCost = CandidateBeamCost(p0, k);
    }
    pOld[n].nCost = kBeamEnd;
    for (int l = 1; l < r->nLetterCount; ++l) {
        const CellRecord* p = LetterOf(r, l);
        int nc = p->nCount;
        int anRank[kMaxCellCandidates] = {};
        int anOrder[kMaxCellCandidates];
        for (int k = 0; k < nc; ++k)
            anOrder[k] = k;
        auto nextTotal = [&](int k) -> long long {
            return pOld[anRank[k]].nCost >= kBeamEnd
                       ? LLONG_MAX
                       : static_cast<long long>(pOld[anRank[k]].nCost) + CandidateBeamCost(p, k);
        };
        int nAccepted = 0;
        while (nAccepted < nBeam && nc > 0) {
            int h = anOrder[0];
            const BeamEntry& old = pOld[anRank[h]];
            if (old.nCost >= kBeamEnd)
                break;
            BeamEntry& e = pNew[nAccepted];
            std::memcpy(e.szText, old.szText, sizeof e.szText);
            e.szText[l] = static_cast<char>(p->acChar[h]);
            e.szText[l + 1] = '\0';
            e.nCost = old.nCost + CandidateBeamCost(p, h);
            anRank[h] += 1;
            long long nOwn = nextTotal(h);
            int i = 0;
            while (i + 1 < nc && nextTotal(anOrder[i + 1]) < nOwn) {
                anOrder[i] = anOrder[i + 1];
                ++i;
            }
            anOrder[i] = h;
            if (nAccepted == 0 || IsPlausibleWordShape(e.szText))
                ++nAccepted;
        }
        pNew[nAccepted].nCost = kBeamEnd;
        BeamEntry* t = pOld;
        pOld = pNew;
        pNew = t;
    }
    ChooseWordReading(r, pOld, nKind);
    RateWordReading(r, nKind);
    MeanWordLetterCost(r);
}

void EstimateWordScale()
{
    if (!IsLineModelReady())
        return;
    int W = MaxInt(1, GetLetterWidth());
    int H = GetLetterHeight();
    static const int kFactors[7] = {60, 160, 400, 800, 1350, 1950, 2250};
    for (int i = 0; i < 7; ++i)
        gWord.anWidth[i] = W * kFactors[i];
    gWord.nLetterWidth = W;
    gWord.nInnerFactor = 2560;
    gWord.nLeadingFactor = 1024;
    const SegmentPaths& scale = gTextReader.scalePath;
    if (scale.nFound == 0)
        return;
    const SegmentPath& path = scale.pPaths[0];
    long long nSum = 0;
    int nCount = 0;
    for (int k = 0; k < path.nSpans; ++k) {
        int nTop, nBottom, nLeft, nRight;
        GetSegmentsBox(path.pnBoundaries[k], path.pnBoundaries[k + 1], &nTop, &nBottom, &nLeft, &nRight);
        if (nBottom - nTop > H / 2) {
            nSum += nRight - nLeft;
            ++nCount;
        }
    }
    if (nCount == 0)
        return;
    int m = static_cast<int>((nSum * 1024 / (static_cast<long long>(W) * nCount)) * 1024 / 800);
    if (m < 1024) {
        static const int kXs[4] = {0, 512, 896, 1024};
        static const int kYs[4] = {100, 100, 900, 1024};
        gWord.nInnerFactor = Interpolate(kXs, kYs, 4, m) * 2560 / 1024;
    } else if (m > 1024) {
        static const int kXs[4] = {1024, 1280, 1536, 1792};
        static const int kYs[4] = {1024, 800, 200, 100};
        gWord.nLeadingFactor = Interpolate(kXs, kYs, 4, m) * 1024 / 1024;
    }
}

int WordCharWidthCost(int w)
{
    long long x = static_cast<long long>(w) * 1024;
    if (x < gWord.anWidth[0])
        return 30000;
    if (x > gWord.anWidth[6])
        return 50000;
    static const int kYs[7] = {3000, 500, 0, 0, 0, 200, 5000};
    return Interpolate(gWord.anWidth, kYs, 7, static_cast<int>(x));
}

int WordLeadingGapCost(int g)
{
    return g < 0 ? 0 : static_cast<int>(static_cast<long long>(g) * gWord.nLeadingFactor / 1024);
}

int WordInnerGapCost(int g)
{
    int W = MaxInt(1, gWord.nLetterWidth);
    int v = static_cast<int>(static_cast<long long>(g) * gWord.nInnerFactor / W);
    return g <= 0 ? v : v + gWord.nInnerFactor / 10;
}

void GetLetterStyleScores(const WordReading* r, int16_t anOut[12])
{
    long long anSum[12] = {};
    for (int k = 0; k < r->nLetterCount; ++k) {
        const CellRecord* p = LetterOf(r, k);
        int c = static_cast<uint8_t>(r->szText[k]);
        int i = FindCellCandidate(p, c);
        if (i < 0 || !HasCharClass(c, kClassAlnumCurrency))
            continue;
        int nDev1 = 0, nDev2 = 0;
        DarknessDeviation(p->nDarkness, GetCharClassIndex(c), &nDev1, &nDev2);
        int nCost = GetCandidateCost(p, i);
        for (int s = 0; s < 12; ++s) {
            anSum[s] += ((p->anStyles[i] >> s) & 1 ? nCost : 16000) / 32;
            anSum[s] += (s % 2 == 1 ? MinInt(nDev1, 16000) : MinInt(nDev2, 16000)) / 96;
        }
    }
    for (int s = 0; s < 12; ++s)
        anOut[s] = static_cast<int16_t>(anSum[s] > 32767 ? 32767 : anSum[s]);
}

bool IsBetterReading(const WordReading* a, const WordReading* b)
{
    if (!IsLineModelReady())
        return false;
    long long u = MaxInt(1, GetLetterWidth());
    auto cost = [u](const WordReading* r) {
        int nLeft = gSegments.pSegments[r->anBoundaries[0]].nLeft;
        int nRight = gSegments.pSegments[r->anBoundaries[r->nLetterCount] - 1].nRight;
        long long W = nRight - nLeft;
        long long nLetters = r->nLetterCount > 0 ? r->nLetterCount : 1;
        return r->nPathCost + ((static_cast<long long>(r->nLetterCost) * W) / (nLetters * u)) * 1200 / 1024 +
               r->nLanguageCost;
    };
    return cost(a) < cost(b);
}

bool IsGoodEnough(const WordReading* pBest, int nNewLetters, int nAlternatives, bool bRelaxed)
{
    long long nLimit =
        ((nNewLetters * 30LL + nAlternatives * 10LL) / (pBest->nLetterCount + 1)) * 9000 / 1024 +
        (bRelaxed ? 400 : 300);
    return pBest->nBadness < nLimit;
}

void RereadWord(SegmentPaths* pPaths, WordReading* pReading, SpanCostFn pfnWidth, SpanCostFn pfnLeadingGap,
                SpanCostFn pfnInnerGap, int nScale, int nKind)
{
    if (pPaths->nRoom < 10 || pPaths->nRoom < 80 || pPaths->nMaxSpans < 31)
        ThrowProgError("progerror", __LINE__);
    int nFirstSegment = pReading->anBoundaries[0];
    int c = pReading->anBoundaries[pReading->nLetterCount] - nFirstSegment;
    gWord.nNewLetters = 0;
    gWord.nAlternatives = 0;
    gWord.bRelaxed = false;
    std::memset(&gWord.best, 0, sizeof gWord.best);
    if (!IsLineModelReady() || c <= 0)
        return;
    gWord.nSegments = c;
    gWord.nFirstSegment = nFirstSegment;
    EngineAllocOrThrow(&gWord.pSpans, EngineByteCount(EngineByteCount(c, 14), sizeof(SpanRecord)));
    for (int k = 0; k < 14; ++k) {
        for (int j = 0; j + k < c; ++j) {
            SpanRecord& s = gWord.pSpans[SpanIndex(k + 1, j, c)];
            const TextSegment& seg = gSegments.pSegments[nFirstSegment + j + k];
            if (k == 0) {
                s.nTop = seg.nTop;
                s.nBottom = seg.nBottom;
                s.nLeft = seg.nLeft;
                s.nRight = seg.nRight;
                s.nGapCost = pfnLeadingGap(seg.nCrossing);
            } else {
                const SpanRecord& prev = gWord.pSpans[SpanIndex(k, j, c)];
                s.nTop = MinInt(prev.nTop, seg.nTop);
                s.nBottom = MaxInt(prev.nBottom, seg.nBottom);
                s.nLeft = MinInt(prev.nLeft, seg.nLeft);
                s.nRight = MaxInt(prev.nRight, seg.nRight);
                s.nGapCost = prev.nGapCost + pfnInnerGap(seg.nGap);
            }
            s.nFirst = nFirstSegment + j;
            s.nEnd = s.nFirst + k + 1;
            s.nWidthCost = pfnWidth(s.nRight - s.nLeft);
            s.nExtraCost = IsRejectedSpan(s.nFirst, s.nEnd) ? 60000 : 0;
        }
    }
    bool bStop = RunRereadPass(pPaths, 10, nKind);
    if (!bStop) {
        RescoreWordSpans(256, 2 * nScale, pfnWidth);
        if (gWord.best.szText[0] != '\0')
            PenaliseSplitPairs();
        bStop = RunRereadPass(pPaths, 80, nKind);
    }
    gWord.bRelaxed = true;
    if (!bStop) {
        RescoreWordSpans(784, 6 * nScale, pfnWidth);
        RunRereadPass(pPaths, 80, nKind);
    }
    if (gWord.best.szText[0] != '\0')
        *pReading = gWord.best;
    EngineFree(&gWord.pSpans);
}
