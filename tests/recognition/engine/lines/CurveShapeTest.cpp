// A found curve leaves the page as its own stroke: where it crosses a sign, the sign keeps its ink for
// the symbol search.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/segments/ObjectShapes.h"
#include "recognition/engine/symbols/ObjectKindShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace analysistest;

namespace {

using Pixels = std::vector<std::pair<int, int>>; // (row, column)

// Marks and records the black pixels of rows [top, bottom) x columns [left, right).
void Box(Pixels* pInk, int nTop, int nLeft, int nBottom, int nRight)
{
    for (int r = nTop; r < nBottom; ++r)
        for (int c = nLeft; c < nRight; ++c) {
            SetBlack(r, c);
            pInk->emplace_back(r, c);
        }
}

// A flat of staff space sp with its box's top left corner at (x0, y0): a stem two and a half spaces tall
// and, at its foot, an open bowl a space tall whose right side is the thickest stroke.
Pixels DrawFlat(int x0, int y0, int sp)
{
    Pixels ink;
    const int nThin = std::max(2, sp / 8);
    const int nThick = std::max(3, sp / 4);
    const int nBowlTop = y0 + 3 * sp / 2;
    const int nFoot = y0 + 5 * sp / 2;
    const int nRight = x0 + 3 * sp / 4;
    Box(&ink, y0, x0, nFoot, x0 + nThin);
    Box(&ink, nBowlTop, x0 + nThin, nBowlTop + nThin, nRight);
    Box(&ink, nBowlTop, nRight - nThick, nFoot, nRight);
    Box(&ink, nFoot - nThin, x0 + nThin, nFoot, nRight);
    return ink;
}

// A natural of staff space sp: the left stem high, the right stem low, two bars between them.
Pixels DrawNatural(int x0, int y0, int sp)
{
    Pixels ink;
    const int nThin = std::max(2, sp / 8);
    const int nBar = std::max(3, sp / 4);
    const int nRight = x0 + 3 * sp / 5;
    Box(&ink, y0, x0, y0 + 11 * sp / 5, x0 + nThin);
    Box(&ink, y0 + 4 * sp / 5, nRight - nThin, y0 + 3 * sp, nRight);
    Box(&ink, y0 + sp, x0 + nThin, y0 + sp + nBar, nRight - nThin);
    Box(&ink, y0 + 9 * sp / 5, x0 + nThin, y0 + 9 * sp / 5 + nBar, nRight - nThin);
    return ink;
}

// The stroke of a slur from column xa to xb, its centre on row nRow at both ends and nBow rows higher in
// the middle; thin at its ends and nThick rows thick in the middle, as engraved.
int SlurCentre(int x, int xa, int xb, int nRow, int nBow)
{
    const double t = static_cast<double>(x - xa) / (xb - xa);
    return nRow - static_cast<int>(std::lround(4 * nBow * t * (1 - t)));
}

int SlurThickness(int x, int xa, int xb, int nThick)
{
    const double t = static_cast<double>(x - xa) / (xb - xa);
    return std::max(1, static_cast<int>(std::lround(nThick * 4 * t * (1 - t))));
}

void DrawSlur(int xa, int xb, int nRow, int nBow, int nThick)
{
    for (int x = xa; x <= xb; ++x) {
        const int y = SlurCentre(x, xa, xb, nRow, nBow);
        const int h = SlurThickness(x, xa, xb, nThick);
        FillRect(y - h / 2, x, y - h / 2 + h, x + 1);
    }
}

// The curve as the tracing records it: in each column the black run through its centre.
void AddTracedCurve(int xa, int xb, int nRow, int nBow)
{
    ASSERT_EQ(EngineAlloc(&gCurves.pstCurve, static_cast<int>(sizeof(TracedCurve))), 1);
    gCurves.nCurveNum = gCurves.nCurveRoom = 1;
    TracedCurve& curve = gCurves.pstCurve[0];
    curve = TracedCurve{};
    curve.nColumns = xb - xa + 1;
    curve.nStartColumn = xa;
    curve.nEndColumn = xb;
    curve.nStartRow = curve.nEndRow = nRow;
    curve.bBulgesUp = 1;
    ASSERT_EQ(EngineAlloc(&curve.pstPoints, curve.nColumns * static_cast<int>(sizeof(CurveColumn))), 1);
    for (int x = xa; x <= xb; ++x) {
        int nTop = SlurCentre(x, xa, xb, nRow, nBow);
        int nBottom = nTop + 1;
        while (GetPagePixel(nTop - 1, x))
            --nTop;
        while (GetPagePixel(nBottom, x))
            ++nBottom;
        curve.pstPoints[x - xa] = CurveColumn{nTop, nBottom, 0};
    }
}

class CurveShape : public AnalysisTest
{
};

TEST_F(CurveShape, AWhitenedCurveLeavesTheSignItCrossesWhole)
{
    struct Case
    {
        bool flat;
        int space; // 20 at 300 dpi, 14 at 200 dpi
    };
    const Case cases[] = {{true, 20}, {false, 20}, {true, 14}, {false, 14}};
    for (const Case& c : cases) {
        ResetAnalysis();
        MakePage(400, 200);
        const int sp = c.space;
        const int x0 = 190, y0 = 60;
        const Pixels sign = c.flat ? DrawFlat(x0, y0, sp) : DrawNatural(x0, y0, sp);
        // The slur's middle runs through the sign: through a flat's stem and bowl, a natural's stems.
        const int nCross = c.flat ? y0 + 2 * sp : y0 + 3 * sp / 2;
        const int xa = 80, xb = 320, nBow = 6, nThick = std::max(3, sp / 5);
        const int nRow = nCross + nBow;
        DrawSlur(xa, xb, nRow, nBow, nThick);
        AddTracedCurve(xa, xb, nRow, nBow);

        WhitenObjectShape(5, 0);

        int nLost = 0;
        for (const auto& p : sign)
            nLost += !GetPagePixel(p.first, p.second);
        EXPECT_EQ(nLost, 0) << c.flat << " " << sp;
        // Away from the sign the slur is gone, its thick middle too.
        EXPECT_EQ(CountBlackInRect(0, 0, 200, x0 - 2), 0) << c.flat << " " << sp;
        EXPECT_EQ(CountBlackInRect(0, x0 + sp + 2, 200, 400), 0) << c.flat << " " << sp;
    }
}

} // namespace
