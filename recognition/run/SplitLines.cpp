#include "recognition/run/SplitLines.h"

#include "platform/imaging/CxImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Sixteen grays of a row, and the lanes of their comparison (all bits set where it holds).
constexpr int kPaleSpan = 16;
typedef uint8_t PaleBytes __attribute__((vector_size(kPaleSpan)));
typedef int8_t PaleMask __attribute__((vector_size(kPaleSpan)));

// Whether each gray turns black when the page is reduced: the gamma of CxImage::Gamma, then the nearer of
// black and white.
std::vector<bool> BlackGrays(double dGamma)
{
    uint8_t aGamma[256];
    CxImage::GammaTable(dGamma, aGamma);
    std::vector<bool> black(256);
    for (int i = 0; i < 256; ++i)
        black[static_cast<size_t>(i)] = aGamma[i] < 128;
    return black;
}

} // namespace

bool GatherSplitLineInk(CxImage* pImage, double dGamma)
{
    if (!pImage || !pImage->IsValid() || pImage->GetBpp() == 1)
        return false;
    const int nWidth = pImage->GetWidth();
    const int nHeight = pImage->GetHeight();
    if (nHeight < 4)
        return false;
    std::vector<uint8_t> gray(static_cast<size_t>(nWidth) * nHeight);
    pImage->GetGrayRows(gray.data());
    const std::vector<bool> black = BlackGrays(dGamma);
    auto at = [&](int y, int x) -> uint8_t& { return gray[static_cast<size_t>(y) * nWidth + x]; };

    // Whether the pair of rows y and y + 1 holds such a split line at column x.
    auto isSplit = [&](int y, int x) {
        const int a = at(y, x);
        const int b = at(y + 1, x);
        const int nPaler = std::max(a, b);
        // Only a pair that is the column's darkest place between paper rows: at a stroke's edge one of the
        // neighbours is the stroke, darker than the pair.
        const int nPaper = std::min<int>(at(y - 1, x), at(y + 2, x));
        if (nPaper <= nPaler)
            return false;
        const int nInk = (nPaper - a) + (nPaper - b);
        return !black[static_cast<size_t>(std::min(a, b))] && black[static_cast<size_t>(std::max(0, nPaper - nInk))];
    };
    // A line runs on: the pair must go on over at least twice its height, or a lone gray speck, or a letter's
    // thin tip on an anti-aliased page, would grow a black pixel. Pairs are found on the page as loaded and
    // gathered afterwards (two pairs never share a row: each needs paler rows on both sides).
    constexpr int kShortestRun = 4;
    // A split pair's ink must turn a gray black, one below the gray from which on every gray stays white:
    // with the paper at most 255, the pair's two grays then sum below that gray plus 255. Sixteen columns
    // whose two rows are all at least half that sum hold no pair and are passed at once. That is most of any
    // page, scanned or clean; the test column by column took a hundred million instructions of an A4 page.
    int nWhiteFrom = 0;
    for (int i = 0; i < 256; ++i)
        if (black[static_cast<size_t>(i)])
            nWhiteFrom = i + 1;
    const int nPaleEnough = (nWhiteFrom + 255 + 1) / 2;
    // The columns from x on, up to kPaleSpan, whose two rows are both that pale: kPaleSpan for the whole span,
    // else the offset of its first darker column (0 where the span does not fit or no gray is pale enough).
    // None of them holds a pair, so the walk steps past them to the first column that may: on a noisy scan
    // specks break most spans, and a test of every column after each one was most of the walk.
    auto paleColumns = [&](int y, int x) {
        if (nPaleEnough > 255 || x + kPaleSpan > nWidth)
            return 0;
        PaleBytes pale;
        for (int k = 0; k < kPaleSpan; ++k)
            pale[k] = static_cast<uint8_t>(nPaleEnough);
        PaleBytes a, b;
        std::memcpy(&a, &at(y, x), sizeof a);
        std::memcpy(&b, &at(y + 1, x), sizeof b);
        const PaleMask darker = (a < pale) | (b < pale);
        uint8_t anDarker[kPaleSpan];
        std::memcpy(anDarker, &darker, sizeof anDarker);
        uint64_t anLanes[2];
        std::memcpy(anLanes, anDarker, sizeof anLanes);
        if ((anLanes[0] | anLanes[1]) == 0)
            return kPaleSpan;
        int k = 0;
        while (!anDarker[k])
            ++k;
        return k;
    };
    std::vector<int> runStarts;
    std::vector<int> runEnds;
    for (int y = 1; y + 2 < nHeight; ++y) {
        for (int x = 0; x < nWidth;) {
            const int nPale = paleColumns(y, x);
            if (nPale > 0) {
                x += nPale;
                continue;
            }
            if (!isSplit(y, x)) {
                ++x;
                continue;
            }
            int xEnd = x + 1;
            while (xEnd < nWidth && isSplit(y, xEnd))
                ++xEnd;
            if (xEnd - x >= kShortestRun) {
                runStarts.push_back(y * nWidth + x);
                runEnds.push_back(y * nWidth + xEnd);
            }
            x = xEnd;
        }
    }
    const bool bChanged = !runStarts.empty();
    for (size_t i = 0; i < runStarts.size(); ++i) {
        const int y = runStarts[i] / nWidth;
        for (int x = runStarts[i] % nWidth; x < runEnds[i] - y * nWidth; ++x) {
            const int a = at(y, x);
            const int b = at(y + 1, x);
            const int nPaper = std::min<int>(at(y - 1, x), at(y + 2, x));
            const auto nGathered = static_cast<uint8_t>(std::max(0, nPaper - ((nPaper - a) + (nPaper - b))));
            // Rows are stored bottom-up: on a tie the upper row on the page (y + 1) takes the ink.
            at(y, x) = a < b ? nGathered : static_cast<uint8_t>(nPaper);
            at(y + 1, x) = a < b ? static_cast<uint8_t>(nPaper) : nGathered;
        }
    }
    if (!bChanged)
        return false;
    CxImage out;
    if (!out.Create(nWidth, nHeight, 8, pImage->GetType()))
        return false;
    out.SetXDPI(pImage->GetXDPI());
    out.SetYDPI(pImage->GetYDPI());
    for (int y = 0; y < nHeight; ++y)
        std::copy_n(gray.data() + static_cast<size_t>(y) * nWidth, nWidth, out.GetBits(y));
    *pImage = std::move(out);
    return true;
}
