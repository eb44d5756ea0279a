#include "recognition/engine/symbols/CurveTouchedSigns.h"

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/symbols/BracketedSigns.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

bool IsPlainSignKind(int nKind)
{
    return nKind == 45 || nKind == 46 || nKind == 47;
}

// The longest run of ink down column x.
int LongestRun(const uint8_t* pImage, int w, int h, int x)
{
    int nLongest = 0;
    int nRun = 0;
    for (int y = 0; y < h; ++y) {
        nRun = pImage[y * w + x] ? nRun + 1 : 0;
        nLongest = MaxInt(nLongest, nRun);
    }
    return nLongest;
}

} // namespace

bool PreferCurveTouchedSign(SymbolCandidates* pReadings, int* pnAnchorRow, SymbolImageRect* pSignBox,
                            const uint8_t* pImage, const SymbolImageRect& rect, std::vector<uint8_t>* pSignInk)
{
    const int w = rect.nRight - rect.nLeft;
    const int h = rect.nBottom - rect.nTop;
    const int nStaff = NearestStaffOfRect(rect);
    if (nStaff < 0)
        return false;
    auto s = [nStaff](int n) { return ScaleByStaffSpaceOf(nStaff, n); };
    // A sign is 1.8 to 3.8 spaces tall and 0.6 to 1.4 wide; a curve's stroke is at most a third of a space
    // thick, while every column of a sign holds a thicker run: a stem, a bar of a sharp or natural, the side
    // of a flat's bowl. A curve's end or a ledger line's stub joined to a narrow sign leaves the piece no
    // wider than a wide sign, so any piece wider than the narrowest sign may hold one: the columns decide.
    if (h < s(180) || w <= s(60) || w > s(600))
        return false;
    const int nThin = MaxInt(2, s(33));
    int nLeft = 0;
    while (nLeft < w && LongestRun(pImage, w, h, nLeft) <= nThin)
        ++nLeft;
    int nRight = 0;
    while (nRight < w - nLeft && LongestRun(pImage, w, h, w - 1 - nRight) <= nThin)
        ++nRight;
    if (nLeft == 0 && nRight == 0)
        return false;
    // The curve goes on inside the sign's columns, over or under its body and across a stem: from the
    // columns cut off, its ink is followed through every pixel of a thin vertical run and cleared. A stem, a
    // bar of a sharp or natural, the side of a flat's bowl each stop it.
    std::vector<int> run(static_cast<std::size_t>(w) * h, 0);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h;) {
            if (!pImage[y * w + x]) {
                ++y;
                continue;
            }
            int y1 = y;
            while (y1 < h && pImage[y1 * w + x])
                ++y1;
            for (int k = y; k < y1; ++k)
                run[static_cast<std::size_t>(k) * w + x] = y1 - y;
            y = y1;
        }
    }
    std::vector<uint8_t> cut(pImage, pImage + static_cast<std::size_t>(w) * h);
    std::vector<int> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((x < nLeft || x >= w - nRight) && cut[static_cast<std::size_t>(y) * w + x]) {
                cut[static_cast<std::size_t>(y) * w + x] = 0;
                stack.push_back(y * w + x);
            }
        }
    }
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int x = at % w;
        const int y = at / w;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                const std::size_t k = static_cast<std::size_t>(ny) * w + nx;
                if (cut[k] && run[k] <= nThin) {
                    cut[k] = 0;
                    stack.push_back(static_cast<int>(k));
                }
            }
        }
    }
    int box[4];
    if (!KeepSignInk(&cut, w, h, box))
        return false;
    const int tw = box[2] - box[0];
    const int th = box[3] - box[1];
    // A cautionary sign keeps its brackets when the curve is cut away: up to 2.3 spaces wide then.
    if (tw < s(40) || tw > s(230) || th < s(180) || th > s(380))
        return false;
    std::vector<uint8_t> sign(static_cast<std::size_t>(tw) * th, 0);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            sign[static_cast<std::size_t>(y) * tw + x] = cut[static_cast<std::size_t>(y + box[1]) * w + x + box[0]];
    const SymbolImageRect inner{rect.nLeft + box[0], rect.nTop + box[1], rect.nLeft + box[2], rect.nTop + box[3]};
    SymbolCandidates signs{};
    int nAnchorRow = 0;
    if (tw <= s(140)) {
        const SymbolCandidates readings = MatchTemplates(sign.data(), tw, th, nStaff);
        // Freed of the curve, the ink may be another symbol the curve starts at (a flag whose hook the slur
        // leaves): it is a sign only within a sign template's own limit (cost below 1024), not in the
        // margin beyond it that a lone sign is given.
        for (int k = 0; k < readings.nCount; ++k) {
            if (!IsPlainSignKind(readings.anKind[k]) || readings.anCost[k] >= 1024)
                continue;
            signs.anKind[signs.nCount] = readings.anKind[k];
            signs.anCost[signs.nCount] = readings.anCost[k];
            ++signs.nCount;
        }
        if (signs.nCount > 0)
            nAnchorRow = SymbolAnchorRow(signs, sign.data(), inner);
    }
    // What is left may be a sign between brackets (a cautionary sharp a slur runs under): the brackets
    // are read off it as they are where no curve touches them.
    if (signs.nCount == 0)
        signs = ReadBracketedSign(sign.data(), inner, &nAnchorRow);
    if (signs.nCount == 0 || (pReadings->nCount > 0 && signs.anCost[0] >= pReadings->anCost[0]))
        return false;
    *pReadings = signs;
    *pnAnchorRow = nAnchorRow;
    *pSignBox = inner;
    if (pSignInk)
        *pSignInk = std::move(sign);
    return true;
}

std::vector<CutFreeSign> CutSignsFromLongCurve(const uint8_t* pImage, const SymbolImageRect& rect)
{
    std::vector<CutFreeSign> signs;
    const int w = rect.nRight - rect.nLeft;
    const int h = rect.nBottom - rect.nTop;
    const int nStaff = NearestStaffOfRect(rect);
    if (nStaff < 0)
        return signs;
    auto s = [nStaff](int n) { return ScaleByStaffSpaceOf(nStaff, n); };
    if (h < s(180) || w <= s(600))
        return signs;
    // Only a stem or the side of a flat's bowl runs a space and a half down one column; a slur's stroke,
    // even at its steep end, runs a good deal less. Columns that tall, close together, are one sign's.
    const int nTall = s(150);
    const int nCurveColumn = MaxInt(3, s(60));
    std::vector<int> longest(static_cast<std::size_t>(w));
    int nCurveColumns = 0;
    for (int x = 0; x < w; ++x) {
        longest[static_cast<std::size_t>(x)] = LongestRun(pImage, w, h, x);
        nCurveColumns += longest[static_cast<std::size_t>(x)] <= nCurveColumn ? 1 : 0;
    }
    // A line of text holds thick, tall strokes all along; a curve is thin nearly everywhere.
    if (nCurveColumns * 4 < w * 3)
        return signs;
    for (int x = 0; x < w;) {
        if (longest[static_cast<std::size_t>(x)] < nTall) {
            ++x;
            continue;
        }
        // A sign's stems lie within a space of each other.
        int x1 = x + 1;
        for (int k = x + 1; k < w && k - x <= s(110); ++k) {
            if (longest[static_cast<std::size_t>(k)] >= nTall)
                x1 = k + 1;
        }
        // The window takes in a sharp's or natural's bars beside its stems and a flat's bowl right of its
        // stem, and cuts the curve on either side, where PreferCurveTouchedSign finds it thin.
        const int nLeft = MaxInt(0, x - s(60));
        const int nRight = MinInt(w, x1 + s(90));
        const int ww = nRight - nLeft;
        std::vector<uint8_t> window(static_cast<std::size_t>(ww) * h);
        for (int y = 0; y < h; ++y) {
            const uint8_t* pRow = pImage + static_cast<std::size_t>(y) * w;
            std::copy(pRow + nLeft, pRow + nRight, window.begin() + static_cast<std::ptrdiff_t>(y) * ww);
        }
        const SymbolImageRect windowRect{rect.nLeft + nLeft, rect.nTop, rect.nLeft + nRight, rect.nBottom};
        SymbolCandidates readings{};
        int nAnchorRow = 0;
        CutFreeSign sign;
        if (PreferCurveTouchedSign(&readings, &nAnchorRow, &sign.box, window.data(), windowRect, &sign.ink))
            signs.push_back(std::move(sign));
        x = nRight;
    }
    return signs;
}
