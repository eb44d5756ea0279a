#include "recognition/run/PaperLight.h"

#include "platform/imaging/CxImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Share of a block's pixels at least as bright as its paper level: up to two thirds of a block may be ink
// (a chord cluster, a beam crossing it) and its level is still the paper's.
constexpr int kPaperShareNumerator = 1;
constexpr int kPaperShareDenominator = 3;
// The light counts as even while the dimmest paper keeps 7/8 of the brightest; scans are evenly lit well
// within that, a shadow or a photograph's fall-off is not.
constexpr int kEvenNumerator = 7;
constexpr int kEvenDenominator = 8;

int PaperLevel(const std::vector<uint8_t>& gray, int nWidth, int x0, int y0, int x1, int y1)
{
    // Four counts side by side: most pixels are paper of one value, and a single count would wait on its own
    // last increment at every pixel.
    int counts[4][256] = {};
    for (int y = y0; y < y1; ++y) {
        const uint8_t* p = gray.data() + static_cast<size_t>(y) * nWidth;
        int x = x0;
        for (; x + 4 <= x1; x += 4) {
            ++counts[0][p[x]];
            ++counts[1][p[x + 1]];
            ++counts[2][p[x + 2]];
            ++counts[3][p[x + 3]];
        }
        for (; x < x1; ++x)
            ++counts[0][p[x]];
    }
    int histogram[256];
    for (int v = 0; v < 256; ++v)
        histogram[v] = counts[0][v] + counts[1][v] + counts[2][v] + counts[3][v];
    const int nWanted =
        ((x1 - x0) * (y1 - y0) * kPaperShareNumerator + kPaperShareDenominator - 1) / kPaperShareDenominator;
    int nSeen = 0;
    for (int v = 255; v > 0; --v) {
        nSeen += histogram[v];
        if (nSeen >= nWanted)
            return v;
    }
    return 0;
}

} // namespace

bool EvenOutPaperLight(CxImage* pImage)
{
    if (!pImage || !pImage->IsValid() || pImage->GetBpp() == 1)
        return false;
    const int nWidth = pImage->GetWidth();
    const int nHeight = pImage->GetHeight();
    const int nBlock = std::max(16, pImage->GetXDPI() / 6);
    if (nWidth < 2 * nBlock || nHeight < 2 * nBlock)
        return false;

    std::vector<uint8_t> gray(static_cast<size_t>(nWidth) * nHeight);
    pImage->GetGrayRows(gray.data());

    const int nColumns = (nWidth + nBlock - 1) / nBlock;
    const int nRows = (nHeight + nBlock - 1) / nBlock;
    std::vector<int> level(static_cast<size_t>(nColumns) * nRows);
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nColumns; ++c)
            level[static_cast<size_t>(r) * nColumns + c] =
                PaperLevel(gray, nWidth, c * nBlock, r * nBlock, std::min(nWidth, (c + 1) * nBlock),
                           std::min(nHeight, (r + 1) * nBlock));
    // A block that is nearly all ink (a thick brace, a black frame) takes the brightest of its neighbours.
    std::vector<int> paper(level.size());
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nColumns; ++c) {
            int nBest = 0;
            for (int rr = std::max(0, r - 1); rr <= std::min(nRows - 1, r + 1); ++rr)
                for (int cc = std::max(0, c - 1); cc <= std::min(nColumns - 1, c + 1); ++cc)
                    nBest = std::max(nBest, level[static_cast<size_t>(rr) * nColumns + cc]);
            paper[static_cast<size_t>(r) * nColumns + c] = std::max(1, nBest);
        }
    const auto range = std::minmax_element(paper.begin(), paper.end());
    if (*range.first * kEvenDenominator >= *range.second * kEvenNumerator)
        return false;

    // Each pixel is scaled by the paper level interpolated between the four nearest block centres.
    CxImage out;
    if (!out.Create(nWidth, nHeight, 8, pImage->GetType()))
        return false;
    out.SetXDPI(pImage->GetXDPI());
    out.SetYDPI(pImage->GetYDPI());
    auto at = [&](int r, int c) {
        r = std::clamp(r, 0, nRows - 1);
        c = std::clamp(c, 0, nColumns - 1);
        return static_cast<double>(paper[static_cast<size_t>(r) * nColumns + c]);
    };
    // The column's block and its share of the next block's level are the same on every row, and a row's
    // levels are read once per row: a page has millions of pixels and a few hundred blocks.
    std::vector<int> firstColumn(static_cast<size_t>(nWidth));
    std::vector<double> columnShare(static_cast<size_t>(nWidth));
    for (int x = 0; x < nWidth; ++x) {
        const double dColumn = (x + 0.5) / nBlock - 0.5;
        const int c0 = static_cast<int>(std::floor(dColumn));
        firstColumn[static_cast<size_t>(x)] = c0;
        columnShare[static_cast<size_t>(x)] = dColumn - c0;
    }
    // Levels of block columns -1 to nColumns (clamped to the page's blocks), stored from index 0.
    std::vector<double> upper(static_cast<size_t>(nColumns) + 2);
    std::vector<double> lower(upper.size());
    for (int y = 0; y < nHeight; ++y) {
        const double dRow = (y + 0.5) / nBlock - 0.5;
        const int r0 = static_cast<int>(std::floor(dRow));
        const double fy = dRow - r0;
        for (int c = -1; c <= nColumns; ++c) {
            upper[static_cast<size_t>(c + 1)] = at(r0, c);
            lower[static_cast<size_t>(c + 1)] = at(r0 + 1, c);
        }
        const uint8_t* in = gray.data() + static_cast<size_t>(y) * nWidth;
        uint8_t* row = out.GetBits(y);
        for (int x = 0; x < nWidth; ++x) {
            const size_t c = static_cast<size_t>(firstColumn[static_cast<size_t>(x)] + 1);
            const double fx = columnShare[static_cast<size_t>(x)];
            const double dPaper = (upper[c] * (1 - fx) + upper[c + 1] * fx) * (1 - fy) +
                                  (lower[c] * (1 - fx) + lower[c + 1] * fx) * fy;
            const double v = in[x] * 255.0 / dPaper;
            row[x] = static_cast<uint8_t>(std::min(255.0, v + 0.5));
        }
    }
    *pImage = std::move(out);
    return true;
}
