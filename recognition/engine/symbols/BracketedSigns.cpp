#include "recognition/engine/symbols/BracketedSigns.h"

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstddef>
#include <algorithm>
#include <vector>

namespace {

bool IsSignKind(int nKind)
{
    return nKind == 45 || nKind == 46 || nKind == 47 || nKind == 73 || nKind == 74 || nKind == 101 ||
           nKind == 102;
}

// Every row's ink as the strips at the image's edges see it, worked out once per image: the search weighs every
// strip width on both sides, and again with the looser stroke, and counting each strip's pixels anew read the
// image's edge columns dozens of times over.
struct EdgeInk
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<int> prefix; // nWidth + 1 per row: the ink in columns [0, k)
    std::vector<int> first;  // per row: the first ink column, nWidth when none
    std::vector<int> last;   // per row: the last ink column, -1 when none

    EdgeInk(const uint8_t* pImage, int w, int h)
        : nWidth(w), nHeight(h), prefix(static_cast<std::size_t>(w + 1) * h, 0),
          first(static_cast<std::size_t>(h), w), last(static_cast<std::size_t>(h), -1)
    {
        for (int y = 0; y < h; ++y) {
            int* pCounts = &prefix[static_cast<std::size_t>(y) * (w + 1)];
            for (int x = 0; x < w; ++x) {
                const bool bInk = pImage[y * w + x] != 0;
                pCounts[x + 1] = pCounts[x] + (bInk ? 1 : 0);
                if (bInk) {
                    first[static_cast<std::size_t>(y)] = MinInt(first[static_cast<std::size_t>(y)], x);
                    last[static_cast<std::size_t>(y)] = x;
                }
            }
        }
    }
    // The ink of row y in columns [x0, x1).
    int Count(int y, int x0, int x1) const
    {
        const int* pCounts = &prefix[static_cast<std::size_t>(y) * (nWidth + 1)];
        return pCounts[x1] - pCounts[x0];
    }
};

// Whether the strip of k columns at the image's left (bLeft) or right edge holds a bracket: ink on at least half
// of the rows (staff lines, taken out of the ink, cut a bracket where they cross it), each row's ink no wider
// than a thin stroke but for a few rows where a staff line's remnant joins it to the sign, and bowed outward:
// its outer edge stands further out at its middle than at its ends, as a bracket's does and a blob's or a
// stem's does not.
bool StripIsBracket(const EdgeInk& ink, int k, int nStroke, int nJoinRows, bool bLeft)
{
    const int w = ink.nWidth;
    const int h = ink.nHeight;
    const int x0 = bLeft ? 0 : w - k;
    const int x1 = bLeft ? k : w;
    int nRows = 0;
    int nWide = 0;
    int nFirst = -1;
    int nLast = -1;
    // Each row's distance out from the strip's inner edge to its outermost ink; -1 for none.
    std::vector<int> outer(static_cast<std::size_t>(h), -1);
    for (int y = 0; y < h; ++y) {
        const int nInk = ink.Count(y, x0, x1);
        if (nInk > nStroke) {
            if (++nWide > nJoinRows)
                return false;
            continue;
        }
        if (nInk > 0) {
            // The row's outermost ink lies in the strip when any of its ink does.
            outer[static_cast<std::size_t>(y)] =
                bLeft ? x1 - 1 - ink.first[static_cast<std::size_t>(y)] : ink.last[static_cast<std::size_t>(y)] - x0;
            ++nRows;
            nLast = y;
            if (nFirst < 0)
                nFirst = y;
        }
    }
    if (2 * nRows < h)
        return false;
    // The mean outer edge of the middle third of the bracket's rows against that of its end sixths.
    const int nSpan = nLast - nFirst + 1;
    auto meanOuter = [&](int a, int b) {
        int nSum = 0;
        int n = 0;
        for (int y = a; y < b; ++y) {
            if (outer[static_cast<std::size_t>(y)] >= 0) {
                nSum += outer[static_cast<std::size_t>(y)];
                ++n;
            }
        }
        return n > 0 ? static_cast<double>(nSum) / n : -1.0;
    };
    const double middle = meanOuter(nFirst + nSpan / 3, nFirst + 2 * nSpan / 3);
    const double top = meanOuter(nFirst, nFirst + nSpan / 6 + 1);
    const double bottom = meanOuter(nLast + 1 - nSpan / 6 - 1, nLast + 1);
    return middle >= 0 && top >= 0 && bottom >= 0 && middle >= std::max(top, bottom) + 1;
}

// The strip width (0 for none) that holds a bracket on one side and whose inner edge crosses the least ink:
// the narrowest joint between bracket and sign.
int LeastJoint(const uint8_t* pImage, const EdgeInk& ink, bool bLeft, int nMin, int nMax, int nStroke,
               int nJoinRows)
{
    const int w = ink.nWidth;
    const int h = ink.nHeight;
    int nBest = 0;
    int nBestInk = h + 1;
    for (int k = nMin; k <= nMax && k < w; ++k) {
        if (!StripIsBracket(ink, k, nStroke, nJoinRows, bLeft))
            continue;
        const int x = bLeft ? k : w - k - 1;
        int nInk = 0;
        for (int y = 0; y < h; ++y)
            nInk += pImage[y * w + x] ? 1 : 0;
        if (nInk < nBestInk) {
            nBestInk = nInk;
            nBest = k;
        }
    }
    return nBest;
}

} // namespace

// Left in, the bits a cut leaves beside a sign stretch the box the templates are matched to beyond the sign
// and move its anchor row (a flat's bowl is sought low in the box), so the sign reads poorly and misses its
// head.
bool KeepSignInk(std::vector<uint8_t>* pCut, int cw, int h, int* pBox)
{
    std::vector<int> label(pCut->size(), -1);
    std::vector<int> sizes;
    std::vector<int> stack;
    for (int start = 0; start < cw * h; ++start) {
        if (!(*pCut)[static_cast<std::size_t>(start)] || label[static_cast<std::size_t>(start)] >= 0)
            continue;
        const int id = static_cast<int>(sizes.size());
        int n = 0;
        stack.assign(1, start);
        label[static_cast<std::size_t>(start)] = id;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++n;
            const int x = at % cw;
            const int y = at / cw;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= cw || ny >= h)
                        continue;
                    const std::size_t k = static_cast<std::size_t>(ny) * cw + nx;
                    if ((*pCut)[k] && label[k] < 0) {
                        label[k] = id;
                        stack.push_back(static_cast<int>(k));
                    }
                }
            }
        }
        sizes.push_back(n);
    }
    if (sizes.empty())
        return false;
    const int nLargest = *std::max_element(sizes.begin(), sizes.end());
    int x0 = cw, y0 = h, x1 = 0, y1 = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < cw; ++x) {
            const std::size_t k = static_cast<std::size_t>(y) * cw + x;
            if (!(*pCut)[k])
                continue;
            // A staff line taken out of the ink can part a sign in two large pieces; both stay.
            if (8 * sizes[static_cast<std::size_t>(label[k])] < nLargest) {
                (*pCut)[k] = 0;
                continue;
            }
            x0 = MinInt(x0, x);
            y0 = MinInt(y0, y);
            x1 = MaxInt(x1, x + 1);
            y1 = MaxInt(y1, y + 1);
        }
    }
    pBox[0] = x0;
    pBox[1] = y0;
    pBox[2] = x1;
    pBox[3] = y1;
    return true;
}

SymbolCandidates ReadBracketedSign(const uint8_t* pImage, const SymbolImageRect& rect, int* pnAnchorRow)
{
    SymbolCandidates best{};
    const int w = rect.nRight - rect.nLeft;
    const int h = rect.nBottom - rect.nTop;
    const int nStaff = NearestStaffOfRect(rect);
    if (nStaff < 0)
        return best;
    auto s = [nStaff](int n) { return ScaleByStaffSpaceOf(nStaff, n); };
    // A sign with its brackets stands 1.8 to 3.8 spaces tall and 0.6 to 2.3 spaces wide;
    // a bracket is an eighth to half a space wide, its stroke at most a quarter of a space thick.
    if (h < s(180) || h > s(380) || w < s(60) || w > s(230))
        return best;
    int nStroke = MaxInt(2, s(25));
    const int nJoinRows = MaxInt(2, s(20));
    const int nMin = MaxInt(2, s(12));
    const int nMax = MaxInt(nMin, s(55));
    std::vector<uint8_t> cut;
    std::vector<uint8_t> sign;
    int nBestAnchor = 0;
    // Reads the ink left when nCutLeft columns go on the left and nCutRight on the right; true when the
    // sign reading is the best so far.
    auto read = [&](int nCutLeft, int nCutRight) {
        const int cw = w - nCutLeft - nCutRight;
        if (cw < s(40))
            return false;
        cut.assign(static_cast<std::size_t>(cw) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < cw; ++x)
                cut[static_cast<std::size_t>(y) * cw + x] = pImage[y * w + x + nCutLeft];
        int box[4];
        if (!KeepSignInk(&cut, cw, h, box))
            return false;
        const int tw = box[2] - box[0];
        const int th = box[3] - box[1];
        if (tw < s(40))
            return false;
        sign.assign(static_cast<std::size_t>(tw) * th, 0);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
                sign[static_cast<std::size_t>(y) * tw + x] =
                    cut[static_cast<std::size_t>(y + box[1]) * cw + x + box[0]];
        const SymbolCandidates readings = MatchTemplates(sign.data(), tw, th, nStaff);
        SymbolCandidates signs{};
        for (int k = 0; k < readings.nCount; ++k) {
            if (!IsSignKind(readings.anKind[k]))
                continue;
            signs.anKind[signs.nCount] = readings.anKind[k];
            signs.anCost[signs.nCount] = readings.anCost[k];
            ++signs.nCount;
        }
        if (signs.nCount == 0 || (best.nCount > 0 && signs.anCost[0] >= best.anCost[0]))
            return false;
        best = signs;
        const SymbolImageRect inner{rect.nLeft + nCutLeft + box[0], rect.nTop + box[1],
                                    rect.nLeft + nCutLeft + box[2], rect.nTop + box[3]};
        nBestAnchor = SymbolAnchorRow(signs, sign.data(), inner);
        return true;
    };
    // A bracket's tip can reach over the sign's edge, so the cut that leaves the cleanest sign is found by
    // reading: each strip width that holds a bracket on one side, alone and with the other side's cut.
    const EdgeInk ink(pImage, w, h);
    auto isBracket = [&](int k, bool bLeft) { return StripIsBracket(ink, k, nStroke, nJoinRows, bLeft); };
    auto search = [&]() {
        const int nOtherRight = LeastJoint(pImage, ink, false, nMin, nMax, nStroke, nJoinRows);
        int nBestLeft = 0;
        for (int k = nMin; k <= nMax && k < w; ++k) {
            if (!isBracket(k, true))
                continue;
            read(k, 0);
            if (nOtherRight > 0 && read(k, nOtherRight))
                nBestLeft = k;
        }
        for (int k = nMin; k <= nMax && k < w; ++k) {
            if (!isBracket(k, false))
                continue;
            read(0, k);
            if (nBestLeft > 0)
                read(nBestLeft, k);
        }
    };
    search();
    // A thin stroke prints up to a pixel thicker on a coarse scan: at 200 dpi a quarter space is 3 px and a
    // bracket's middle 4. Where no strip of the stricter stroke held a bracket that left a sign, the strips
    // are sought once more with that pixel allowed (a wider stroke also passes more of the sign's own
    // columns, and changes which cut is tried, so it is no substitute for the stricter search).
    if (best.nCount == 0) {
        ++nStroke;
        search();
    }
    if (best.nCount > 0)
        *pnAnchorRow = nBestAnchor;
    return best;
}

void PreferBracketedSign(SymbolCandidates* pReadings, int* pnAnchorRow, const uint8_t* pImage,
                         const SymbolImageRect& rect)
{
    int nRow = *pnAnchorRow;
    const SymbolCandidates sign = ReadBracketedSign(pImage, rect, &nRow);
    if (sign.nCount > 0 && (pReadings->nCount == 0 || sign.anCost[0] < pReadings->anCost[0])) {
        *pReadings = sign;
        *pnAnchorRow = nRow;
    }
}
