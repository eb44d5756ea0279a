#include "recognition/engine/symbols/FlatBowls.h"

#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

constexpr int kFlat = 45;
// The cost of a reading at its template's own limit: beyond it lies the margin a lone sign is given.
constexpr int kTemplateLimitCost = 1024;

// The white pixels of the rectangle that no path of white (four-connected) joins to its border, counted
// in its lower half only, where a flat's bowl stands.
int EnclosedWhiteInLowerHalf(const uint8_t* pImage, int w, int h)
{
    std::vector<uint8_t> outside(static_cast<std::size_t>(w) * h, 0);
    std::vector<int> stack;
    auto seed = [&](int x, int y) {
        const std::size_t k = static_cast<std::size_t>(y) * w + x;
        if (!pImage[k] && !outside[k]) {
            outside[k] = 1;
            stack.push_back(static_cast<int>(k));
        }
    };
    for (int x = 0; x < w; ++x) {
        seed(x, 0);
        seed(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        seed(0, y);
        seed(w - 1, y);
    }
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int x = at % w;
        const int y = at / w;
        if (x > 0)
            seed(x - 1, y);
        if (x + 1 < w)
            seed(x + 1, y);
        if (y > 0)
            seed(x, y - 1);
        if (y + 1 < h)
            seed(x, y + 1);
    }
    int nEnclosed = 0;
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t k = static_cast<std::size_t>(y) * w + x;
            nEnclosed += !pImage[k] && !outside[k] ? 1 : 0;
        }
    return nEnclosed;
}

} // namespace

bool ShapedAsFlat(const uint8_t* pImage, const SymbolImageRect& rect, int nStaff)
{
    const int w = rect.nRight - rect.nLeft;
    const int h = rect.nBottom - rect.nTop;
    if (w < ScaleByStaffSpaceOf(nStaff, 50) || w > ScaleByStaffSpaceOf(nStaff, 140) ||
        h < ScaleByStaffSpaceOf(nStaff, 180) || h > ScaleByStaffSpaceOf(nStaff, 360))
        return false;
    // Standing on the staff, not in a text below or above it (a lyric's letter b is built alike).
    const int c = (rect.nLeft + rect.nRight) / 2;
    if (rect.nBottom <= GetStaffLineY(nStaff, 0, c) || rect.nTop >= GetStaffLineY(nStaff, 4, c))
        return false;
    auto ink = [&](int y, int x) { return pImage[static_cast<std::size_t>(y) * w + x] != 0; };
    int nStemRight = -1;
    for (int x = 0; x < std::max(1, w / 3); ++x) {
        int nInk = 0;
        for (int y = 0; y < h; ++y)
            nInk += ink(y, x) ? 1 : 0;
        if (nInk * 100 >= h * 85)
            nStemRight = x;
    }
    if (nStemRight < 0)
        return false;
    const int nClear = std::max(nStemRight + 2, w * 45 / 100);
    for (int y = 0; y < h / 3; ++y)
        for (int x = nClear; x < w; ++x)
            if (ink(y, x))
                return false;
    const int nSide = ScaleByStaffSpaceOf(nStaff, 20);
    return EnclosedWhiteInLowerHalf(pImage, w, h) >= std::max(4, nSide * nSide);
}

bool ReadFlatByShape(SymbolCandidates* pReadings, const uint8_t* pImage, const SymbolImageRect& rect,
                     int nStaff)
{
    if (!pReadings || !pImage || pReadings->nCount != 0 || nStaff < 0 || !ShapedAsFlat(pImage, rect, nStaff))
        return false;
    pReadings->anKind[0] = kFlat;
    pReadings->anCost[0] = kTemplateLimitCost - 1;
    pReadings->nCount = 1;
    return true;
}

bool PreferClosedBowlFlat(SymbolCandidates* pReadings, const uint8_t* pImage, const SymbolImageRect& rect)
{
    if (!pReadings || !pImage || pReadings->nCount < 1)
        return false;
    const int nFirst = pReadings->anKind[0];
    // A flat read first, only beyond its template's own limit (a blurred copy's thicker strokes), is
    // settled by its hole the same way: it is a flat at that limit.
    const bool bWeakFlat = nFirst == kFlat && pReadings->anCost[0] >= kTemplateLimitCost;
    if (!bWeakFlat && (pReadings->nCount < 2 || (!IsFlagUp(nFirst) && !IsFlagDown(nFirst))))
        return false;
    int f = bWeakFlat ? 0 : -1;
    for (int k = 1; k < pReadings->nCount && f < 0; ++k)
        if (pReadings->anKind[k] == kFlat)
            f = k;
    const int w = rect.nRight - rect.nLeft;
    const int h = rect.nBottom - rect.nTop;
    const int nStaff = NearestStaffOfRect(rect);
    if (f < 0 || w <= 2 || h <= 2 || nStaff < 0)
        return false;
    // The bowl's hole is some third of a space across at the least (a flag's hooks, pressed close, leave
    // slits of a pixel or two between them, and those open to the side).
    const int nSide = ScaleByStaffSpaceOf(nStaff, 20);
    if (EnclosedWhiteInLowerHalf(pImage, w, h) < std::max(4, nSide * nSide))
        return false;
    if (bWeakFlat) {
        pReadings->anCost[0] = kTemplateLimitCost - 1;
        return true;
    }
    // The flat takes the flag's cost: the hole settles what the outline left open.
    const int nKind = pReadings->anKind[f];
    const int nCost = pReadings->anCost[0];
    for (int k = f; k > 0; --k) {
        pReadings->anKind[k] = pReadings->anKind[k - 1];
        pReadings->anCost[k] = pReadings->anCost[k - 1];
    }
    pReadings->anKind[0] = nKind;
    pReadings->anCost[0] = nCost;
    return true;
}
