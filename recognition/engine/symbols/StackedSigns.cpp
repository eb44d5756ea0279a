#include "recognition/engine/symbols/StackedSigns.h"

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/symbols/BracketedSigns.h"

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

// The cost of a reading at its template's base distance.
constexpr int kCloseSignCost = 1024;

bool IsSignKind(int nKind)
{
    return nKind == 45 || nKind == 46 || nKind == 47 || nKind == 73 || nKind == 74 || nKind == 101 ||
           nKind == 102;
}

// Whether row y holds ink and every run of it is no wider than a stem.
bool IsStemRow(const uint8_t* pImage, int w, int y, int nStroke)
{
    bool bInk = false;
    int nRun = 0;
    for (int x = 0; x < w; ++x) {
        if (pImage[y * w + x]) {
            bInk = true;
            if (++nRun > nStroke)
                return false;
        } else {
            nRun = 0;
        }
    }
    return bInk;
}

// The most rows of a straight stem in the w x h image: down one column, over one unbroken run of ink, the
// rows where the column's ink is a run no wider than nStroke. Bars and bowls a stem passes through are part
// of its run but not counted; a wavy line's strokes, slanted and overlapping, are wider than a stem in most
// of their rows.
int StemRows(const uint8_t* pImage, int w, int h, int nStroke)
{
    auto thin = [&](int x, int y) {
        int x0 = x;
        while (x0 > 0 && pImage[y * w + x0 - 1])
            --x0;
        int x1 = x;
        while (x1 + 1 < w && pImage[y * w + x1 + 1])
            ++x1;
        return x1 - x0 + 1 <= nStroke;
    };
    int nBest = 0;
    for (int x = 0; x < w; ++x) {
        int nThin = 0;
        for (int y = 0; y < h; ++y) {
            if (!pImage[y * w + x]) {
                nThin = 0;
                continue;
            }
            if (thin(x, y))
                nBest = MaxInt(nBest, ++nThin);
        }
    }
    return nBest;
}

// Reads rows [y0, y1) of the w-wide image as one sign: its sign readings, its box on the page (specks the
// cut leaves beside it left out) and its anchor row. No readings when the part is no sign, lower than
// nMinHeight or without nMinStem rows of a stem no thicker than nStroke.
SymbolCandidates ReadPart(const uint8_t* pImage, int w, int y0, int y1, const SymbolImageRect& rect,
                          int nStaff, int nMinHeight, int nStroke, int nMinStem, SymbolImageRect* pBox,
                          int* pnAnchorRow)
{
    SymbolCandidates signs{};
    const int h = y1 - y0;
    std::vector<uint8_t> cut(pImage + static_cast<std::size_t>(y0) * w,
                             pImage + static_cast<std::size_t>(y1) * w);
    int box[4];
    if (!KeepSignInk(&cut, w, h, box) || box[3] - box[1] < nMinHeight)
        return signs;
    const int tw = box[2] - box[0];
    const int th = box[3] - box[1];
    std::vector<uint8_t> part(static_cast<std::size_t>(tw) * th, 0);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            part[static_cast<std::size_t>(y) * tw + x] =
                cut[static_cast<std::size_t>(y + box[1]) * w + x + box[0]];
    // Every sign's stem runs straight and thin for a space or more outside its bars or bowl; a wavy line's
    // zigzag (an arpeggio) parted in two can match signs, but holds no such stem.
    if (StemRows(part.data(), tw, th, nStroke) < nMinStem)
        return signs;
    const SymbolCandidates readings = MatchTemplates(part.data(), tw, th, nStaff);
    for (int k = 0; k < readings.nCount; ++k) {
        if (!IsSignKind(readings.anKind[k]))
            continue;
        signs.anKind[signs.nCount] = readings.anKind[k];
        signs.anCost[signs.nCount] = readings.anCost[k];
        ++signs.nCount;
    }
    *pBox = SymbolImageRect{rect.nLeft + box[0], rect.nTop + y0 + box[1], rect.nLeft + box[2],
                            rect.nTop + y0 + box[3]};
    if (signs.nCount == 0) {
        // Cautionary signs are stacked as well, each between its brackets.
        signs = ReadBracketedSign(part.data(), *pBox, pnAnchorRow);
        return signs;
    }
    *pnAnchorRow = SymbolAnchorRow(signs, part.data(), *pBox);
    return signs;
}

} // namespace

bool ReadStackedSigns(const uint8_t* pImage, const SymbolImageRect& rect, StackedSignReadings* pOut)
{
    const int w = rect.nRight - rect.nLeft;
    const int h = rect.nBottom - rect.nTop;
    const int nStaff = NearestStaffOfRect(rect);
    if (nStaff < 0)
        return false;
    auto s = [nStaff](int n) { return ScaleByStaffSpaceOf(nStaff, n); };
    // A sign is 1.8 to 3.8 spaces tall and at most 1.4 wide, 2.3 with its brackets; two of them a third or
    // more apart, their stems overlapping, stand 3.8 to 7 spaces tall. A stem is at most a quarter of a
    // space thick, and a pixel more on a coarse scan.
    if (h < s(380) || h > s(700) || w < s(50) || w > s(230))
        return false;
    const int nStroke = MaxInt(2, s(25)) + 1;
    const int nMinHeight = s(150);
    const int nMinStem = s(100);
    std::vector<bool> stemRow(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        stemRow[static_cast<std::size_t>(y)] = IsStemRow(pImage, w, y, nStroke);
    bool bFound = false;
    int nBestCost = 0;
    StackedSignReadings best{};
    // Each band of stem rows [a, b) is a place the signs may part: the upper one ends at its foot, the lower
    // one starts at its head. The pair that reads best, by its worse sign, is kept.
    for (int a = 0; a < h;) {
        if (!stemRow[static_cast<std::size_t>(a)]) {
            ++a;
            continue;
        }
        int b = a;
        while (b < h && stemRow[static_cast<std::size_t>(b)])
            ++b;
        if (a >= nMinHeight && h - b >= nMinHeight) {
            StackedSignReadings pair{};
            pair.upper = ReadPart(pImage, w, 0, b, rect, nStaff, nMinHeight, nStroke, nMinStem,
                                  &pair.upperBox, &pair.nUpperAnchorRow);
            if (pair.upper.nCount > 0)
                pair.lower = ReadPart(pImage, w, a, h, rect, nStaff, nMinHeight, nStroke, nMinStem,
                                      &pair.lowerBox, &pair.nLowerAnchorRow);
            if (pair.upper.nCount > 0 && pair.lower.nCount > 0) {
                const int nCost = MaxInt(pair.upper.anCost[0], pair.lower.anCost[0]);
                if (!bFound || nCost < nBestCost) {
                    bFound = true;
                    nBestCost = nCost;
                    best = pair;
                }
            }
        }
        a = b;
    }
    // Signs a face sets closer than a sign's width, each a step or more from the other (a key's sharps, a
    // chord's signs side by side), overlap on the slant: their bars cross and no row holds stems alone.
    // They part by columns: the left and the right strips, each a sign's width, are read alone, the
    // neighbour's bar ends within a strip going with it; the strip width reading best, by its worse sign,
    // is kept.
    const int nMinStep = s(40);
    const bool bStacked = bFound;
    // Two signs side by side on the slant stand wider than one sign with room to spare.
    const bool bWideForTwo = w >= s(130);
    for (int pw = s(70); !bStacked && bWideForTwo && pw <= s(125) && pw < w; ++pw) {
        StackedSignReadings pair{};
        SymbolImageRect boxes[2]{};
        int anchors[2] = {0, 0};
        SymbolCandidates reads[2]{};
        for (int side = 0; side < 2; ++side) {
            const int x0 = side == 0 ? 0 : w - pw;
            std::vector<uint8_t> strip(static_cast<std::size_t>(pw) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < pw; ++x)
                    strip[static_cast<std::size_t>(y) * pw + x] =
                        pImage[static_cast<std::size_t>(y) * w + x0 + x];
            const SymbolImageRect stripRect{rect.nLeft + x0, rect.nTop, rect.nLeft + x0 + pw, rect.nBottom};
            reads[side] = ReadPart(strip.data(), pw, 0, h, stripRect, nStaff, nMinHeight, nStroke, nMinStem,
                                   &boxes[side], &anchors[side]);
            if (reads[side].nCount == 0 || reads[side].anCost[0] >= kCloseSignCost)
                break;
        }
        // Strips cut through other ink (a key's third sign, a clef beside it) read as signs only loosely:
        // each strip must read as a sign within its template's base distance.
        if (reads[0].nCount == 0 || reads[1].nCount == 0 || reads[0].anCost[0] >= kCloseSignCost ||
            reads[1].anCost[0] >= kCloseSignCost || std::abs(boxes[0].nTop - boxes[1].nTop) < nMinStep ||
            boxes[0].nRight - boxes[1].nLeft > pw / 2)
            continue;
        const int u = boxes[0].nTop < boxes[1].nTop ? 0 : 1;
        pair.upper = reads[u];
        pair.lower = reads[1 - u];
        pair.upperBox = boxes[u];
        pair.lowerBox = boxes[1 - u];
        pair.nUpperAnchorRow = anchors[u];
        pair.nLowerAnchorRow = anchors[1 - u];
        const int nCost = MaxInt(pair.upper.anCost[0], pair.lower.anCost[0]);
        if (!bFound || nCost < nBestCost) {
            bFound = true;
            nBestCost = nCost;
            best = pair;
        }
    }
    if (bFound)
        *pOut = best;
    return bFound;
}
