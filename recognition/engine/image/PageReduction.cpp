#include "recognition/engine/image/PageReduction.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"

#include <cstdlib>
#include <cstring>

namespace {

thread_local int gnPageReduction = 1;

constexpr int kLongestDistance = 256;

} // namespace

int EstimatePageStaffSpace()
{
    int nWidth = gnPageWidth;
    int nHeight = gnPageHeight;
    if (!gpPageBitmap || nWidth <= 0 || nHeight <= 0)
        return 0;
    // Distances between the centres of neighbouring thin runs of sampled columns: staff lines give
    // four equal distances wherever a column crosses a staff, which outvotes everything else. A
    // distance counts only where it repeats the one above it: a page of one-line staves has no such
    // runs of lines, and the gaps between its lines, beams and texts must not pass for a staff space.
    // Nor must the gaps between evenly spaced one-line staves: a space beyond what the analysis covers
    // counts only between lines at least a 32nd of it thick, as every printed staff's are (a tenth to a
    // fifth), while a coarse page's one-line staves stand a hundred times their thickness apart.
    int anVotes[kLongestDistance + 1];
    std::memset(anVotes, 0, sizeof anVotes);
    int nStep = nWidth > 800 ? 8 : 1;
    for (int x = 1; x < nWidth - 1; x += nStep) {
        int nPrevCentre2 = -1;
        int nPrevLength = 0;
        int nPrevDistance = -1;
        int r = 0;
        while (r < nHeight) {
            if (!GetPagePixel(r, x)) {
                r = FindNextBlackBelow(r, x, nHeight - 1);
                if (r >= nHeight - 1 && !GetPagePixel(MinInt(r, nHeight - 1), x))
                    break;
                continue;
            }
            int nEnd = FindBlackRunBottom(r, x, nHeight);
            int nLength = nEnd - r;
            int nCentre2 = r + nEnd;
            if (nPrevCentre2 >= 0) {
                int d = (nCentre2 - nPrevCentre2) / 2;
                bool bThin = d >= 4 && d <= kLongestDistance && 3 * nLength <= d && 3 * nPrevLength <= d;
                if (d > kLargestStaffSpace && (32 * nLength < d || 32 * nPrevLength < d))
                    bThin = false;
                if (bThin && nPrevDistance >= 0 && std::abs(d - nPrevDistance) <= 1)
                    ++anVotes[d];
                nPrevDistance = bThin ? d : -1;
            }
            nPrevCentre2 = nCentre2;
            nPrevLength = nLength;
            r = nEnd;
        }
    }
    int nBest = 0;
    int nBestVotes = 0;
    for (int d = 4; d < kLongestDistance; ++d) {
        int nVotes = anVotes[d - 1] + anVotes[d] + anVotes[d + 1];
        if (nVotes > nBestVotes) {
            nBestVotes = nVotes;
            nBest = d;
        }
    }
    // A staff's lines cross a good part of the page, and every sampled column through them votes three
    // times; a handful of votes is what strokes standing evenly in a few columns give (the bar lines at
    // the start of evenly spaced one-line staves).
    const int nSampledColumns = (nWidth - 2 + nStep - 1) / nStep;
    return nBestVotes >= MaxInt(8, nSampledColumns / 8) ? nBest : 0;
}

int ReducePageForStaffSpace()
{
    gnPageReduction = 1;
    int nSpace = EstimatePageStaffSpace();
    if (nSpace <= kLargestStaffSpace)
        return 1;
    int f = (nSpace + kLargestStaffSpace - 1) / kLargestStaffSpace;
    int nWidth = (gnPageWidth + f - 1) / f;
    int nHeight = (gnPageHeight + f - 1) / f;
    int nBytes = GetBitmapByteSize(nWidth, nHeight);
    EngineBitmap* pReduced = nullptr;
    if (nBytes < 0 || !EngineAlloc(&pReduced, nBytes))
        ThrowEngineMemoryError();
    InitBitmapHeader(pReduced, nWidth, nHeight);
    // Borders stay white, as the page bitmap's always are.
    for (int r = 1; r < nHeight - 1; ++r) {
        for (int c = 1; c < nWidth - 1; ++c) {
            int nBlack = CountBlackInRect(r * f, c * f, r * f + f, c * f + f);
            if (2 * nBlack >= f * f)
                SetBitmapPixel(pReduced, r, c, 1);
        }
    }
    ReleasePageBitmap();
    gpPageBitmap = pReduced;
    gnPageWidth = GetBitmapWidth(pReduced);
    gnPageHeight = GetBitmapHeight(pReduced);
    gnPageRowWords = GetBitmapRowWords(pReduced);
    gpdwPageRows = GetBitmapRow(pReduced, 0);
    gnPageReduction = f;
    return f;
}

int GetPageReduction()
{
    return gnPageReduction;
}

void ResetPageReduction()
{
    gnPageReduction = 1;
}
