// Object shapes: the exact triangle rule, and whitening, cutting and counting of heads and bars.

#include "recognition/engine/segments/ObjectShapes.h"

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/symbols/ObjectKindShapes.h"

#include <vector>

using namespace analysistest;

namespace {

class ObjectShapesTest : public AnalysisTest
{
};

// Rows and spans a triangle covers, through the bounds of each row.
std::vector<std::pair<int, int>> RowSpans(ShapeTriangle triangle, int nFromRow, int nToRow)
{
    std::vector<std::pair<int, int>> spans;
    // Whiten the triangle out of a black page and read the rows back.
    FillRect(0, 0, GetPageHeight(), GetPageWidth());
    ObjectShape shape = {};
    AllocShapeTriangles(&shape, 1);
    shape.pstTriangles[0] = triangle;
    WhitenShape(&shape);
    FreeObjectShape(&shape);
    for (int r = nFromRow; r < nToRow; ++r) {
        int nFirst = -1, nEnd = -1;
        for (int c = 0; c < GetPageWidth(); ++c)
            if (!GetPagePixel(r, c)) {
                if (nFirst < 0)
                    nFirst = c;
                nEnd = c + 1;
            }
        spans.push_back({nFirst, nEnd});
    }
    return spans;
}

TEST_F(ObjectShapesTest, ATriangleCoversThePixelsWhoseCentresItHolds)
{
    MakePage(64, 40);
    ShapeTriangle t = {{{10, 10}, {10, 20}, {20, 10}}};
    std::vector<std::pair<int, int>> spans = RowSpans(t, 9, 21);
    EXPECT_EQ(spans.front(), std::make_pair(-1, -1)); // row 9
    EXPECT_EQ(spans[1], std::make_pair(10, 20));      // row 10: columns 10 .. 19
    EXPECT_EQ(spans[10], std::make_pair(10, 11));     // row 19: column 10 only
    EXPECT_EQ(spans.back(), std::make_pair(-1, -1));  // row 20
    // The corner order does not matter.
    ShapeTriangle u = {{{20, 10}, {10, 20}, {10, 10}}};
    EXPECT_EQ(RowSpans(u, 9, 21), spans);
}

TEST_F(ObjectShapesTest, AFlatTriangleCoversNothingAndCutsAnEmptyPiece)
{
    MakePage(64, 40);
    FillRect(0, 0, 40, 64);
    ObjectShape shape = {};
    AllocShapeTriangles(&shape, 1);
    shape.pstTriangles[0] = {{{10, 5}, {10, 30}, {10, 50}}};
    ObjectPiece piece = CutShapePiece(&shape, 1, 1);
    FreeObjectShape(&shape);
    EXPECT_EQ(piece.nWidth, 0);
    EXPECT_EQ(piece.nHeight, 0);
    EXPECT_EQ(piece.pdwBits, nullptr);
    EXPECT_EQ(CountPageBlack(), 40 * 64);
}

void AddHead(int nLeft, int nRight, int nRow, int nKind)
{
    NoteHead head = {};
    head.nLeft = nLeft;
    head.nRight = nRight;
    head.nRow = nRow;
    head.nKind = nKind;
    head.nValidity = 1000;
    AppendNoteHead(head);
}

TEST_F(ObjectShapesTest, AHeadAtTheStaffStartKeepsItsPixelsAndOneFurtherRightIsWhitened)
{
    MakePage(1000, 300);
    AddStaff(100, 20, 50, 950, 0);
    FillRect(128, 80, 153, 104);  // ink of a head at the staff's start
    FillRect(128, 600, 153, 624); // and one further right
    AddHead(80, 104, 140, 0);
    AddHead(600, 624, 140, 0);
    WhitenObjectShape(2, 0);
    WhitenObjectShape(2, 1);
    EXPECT_GT(CountBlackInRect(130, 85, 150, 100), 250);
    // The outline is tilted: the rectangle's corners stay, its middle goes.
    EXPECT_EQ(CountBlackInRect(135, 605, 146, 619), 0);
    EXPECT_LT(CountBlackInRect(128, 600, 153, 624), 25 * 24 / 5);
}

// The staff's first 10.5 spaces, a space above its top line to a space below its bottom line, keep the
// clefs, keys and time signatures: heads and bars there keep their pixels, except a bar taller than 3.4
// spaces (a bar line or a brace's stroke, no part of a clef).
TEST_F(ObjectShapesTest, TheStaffStartZoneKeepsHeadsAndShortBarsOnly)
{
    MakePage(1000, 300);
    AddStaff(100, 20, 50, 950, 0, 2, false); // lines at rows 100 .. 180; the zone is columns 50 .. 260
    const struct
    {
        int nKind, nLeft, nTop, nRight, nBottom, bKept;
    } cases[] = {
        {2, 80, 128, 104, 153, 1},  // a head among the lines
        {2, 240, 128, 260, 153, 1}, // ending where the zone ends
        {2, 240, 128, 261, 153, 0}, // reaching past it
        {2, 80, 60, 104, 80, 0},    // more than a space above the top line (its centre row 101)
        {2, 80, 60, 104, 81, 1},    // reaching the row a space above it
        {1, 70, 90, 72, 158, 1},    // a bar 3.4 spaces tall
        {1, 70, 90, 72, 159, 0},    // a little taller
        {5, 80, 128, 104, 153, 0},  // a slur is never kept
        {2, 104, 128, 80, 153, 0},  // empty bounds
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsObjectInStaffStart(c.nKind, c.nLeft, c.nTop, c.nRight, c.nBottom), c.bKept)
            << c.nKind << " " << c.nLeft << " " << c.nTop << " " << c.nRight << " " << c.nBottom;
}

// After a wide key the time signature ends past the zone: a part of its lower digit (taken for a head) keeps
// its pixels up to 14.5 spaces in where the two digits stack from the top line to the bottom line over its
// columns; a head with its stem there, the stem alone, a chord's head stacked in thirds past the staff, or a
// signature's part further in, does not.
TEST_F(ObjectShapesTest, TheStaffStartZoneReachesATimeSignatureAfterAWideKey)
{
    MakePage(1000, 900);
    AddStaff(100, 20, 50, 950, 0, 2, false); // the zone is columns 50 .. 260, the signature's to 340
    AddStaff(400, 20, 50, 950, 1, 2, false);
    AddStaff(700, 20, 50, 950, 2, 2, false);
    // Two digits drawn as rings of six-pixel strokes, one over the other on the middle line.
    auto digits = [](int nLeft) {
        for (int nTop : {100, 140}) {
            FillRect(nTop, nLeft, nTop + 6, nLeft + 30);
            FillRect(nTop + 34, nLeft, nTop + 40, nLeft + 30);
            FillRect(nTop, nLeft, nTop + 40, nLeft + 6);
            FillRect(nTop, nLeft + 24, nTop + 40, nLeft + 30);
        }
    };
    digits(280);
    digits(345);
    FillRect(430, 280, 453, 304); // a head on the second staff, its stem up
    FillRect(360, 301, 440, 304);
    FillRect(400, 320, 480, 323); // a stem down through the second staff from a head on its top line
    FillRect(400, 316, 412, 324);
    for (int nTop = 700; nTop < 800; nTop += 20) // on a third staff, whole heads a third apart from its top
        FillRect(nTop - 9, 290, nTop + 9, 320); // line to under it, touching
    const struct
    {
        int nLeft, nTop, nRight, nBottom, bKept;
    } cases[] = {
        {280, 150, 310, 180, 1}, // the lower digit's bottom round
        {280, 430, 304, 453, 0}, // the head
        {319, 400, 325, 480, 0}, // the stem
        {290, 771, 320, 789, 0}, // the chord's head on the bottom line
        {345, 150, 375, 180, 0}, // a signature's part past 14.5 spaces
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBoxInStaffStart(c.nLeft, c.nTop, c.nRight, c.nBottom), c.bKept)
            << c.nLeft << " " << c.nTop << " " << c.nRight << " " << c.nBottom;
}

TEST_F(ObjectShapesTest, HeadOutlinesFollowTheirKind)
{
    MakePage(400, 300);
    AddStaff(100, 20, 20, 380, 0);
    for (int nKind : {0, 1, 2, 4})
        AddHead(100, 124, 140, nKind);
    // Row offsets of outline point 3 (the tilted table's -0.49, the symmetric one's -0.5) for a
    // spacing of 20: row factor 1.25, 1.0 for small heads.
    EXPECT_EQ(GetOutlineRowOffset(3, 20 << 10, 0), static_cast<int>(RoundToInt(1.25 * -0.49 * 20480)) + 1024);
    EXPECT_EQ(GetOutlineRowOffset(3, 20 << 10, 2), static_cast<int>(RoundToInt(1.25 * -0.5 * 20480)) + 1024);
    EXPECT_EQ(GetOutlineRowOffset(3, 20 << 10, 4), static_cast<int>(RoundToInt(-0.49 * 20480)) + 1024);
    EXPECT_THROW(GetOutlineRowOffset(3, 20 << 10, 3), OCRException);
    for (int i = 0; i < 4; ++i) {
        ObjectShape shape = {};
        EXPECT_EQ(GetNoteOutline(i, &shape), 15);
        EXPECT_EQ(shape.nTriangleCount, 14);
        FreeObjectShape(&shape);
    }
}

TEST_F(ObjectShapesTest, ValidityRatioRunsFromTheFloorToTheScale)
{
    MakePage(400, 300);
    AddStaff(100, 20, 20, 380, 0);
    for (int v : {1400, 1000, 2200, 3000})
        AddHead(100, 124, 140, 0), gNoteHeads.pstNote[GetNoteCount() - 1].nValidity = v;
    EXPECT_EQ(GetNoteValidityRatio(0), 0);
    EXPECT_EQ(GetNoteValidityRatio(1), 0);
    EXPECT_EQ(GetNoteValidityRatio(2), 512);
    EXPECT_EQ(GetNoteValidityRatio(3), 1024);
    EXPECT_THROW(GetNoteValidityRatio(4), OCRException);
}

TEST_F(ObjectShapesTest, ABarCutBelowItsMinimumHeightLosesItsBitsButNotItsPixels)
{
    MakePage(400, 300);
    AddStaff(100, 20, 20, 380, 0, 2, false);
    FillRect(150, 300, 165, 302); // a stroke of 15 rows: shorter than a staff space
    FillRect(200, 200, 230, 202); // one of 30 rows
    ASSERT_EQ(EngineAlloc(&gColBars.pstColBar, 2 * static_cast<int>(sizeof(ColBar))), 1);
    gColBars.pstColBar[0] = {150, 301, 164, 301, 2 << 10, 100, 0};
    gColBars.pstColBar[1] = {200, 201, 229, 201, 2 << 10, 100, 0};
    gColBars.nColBarNumTmp_2 = 2;
    ASSERT_EQ(CountPageBlack(), 15 * 2 + 30 * 2);
    ObjectPiece shortPiece = CutObjectPiece(1, 0);
    EXPECT_EQ(shortPiece.nTop, 150);
    EXPECT_EQ(shortPiece.nHeight, 15);
    EXPECT_EQ(shortPiece.pdwBits, nullptr);
    ObjectPiece longPiece = CutObjectPiece(1, 1);
    EXPECT_EQ(longPiece.nTop, 200);
    EXPECT_EQ(longPiece.nLeft, 200);
    EXPECT_EQ(longPiece.nHeight, 30);
    EXPECT_EQ(longPiece.nWidth, 2);
    ASSERT_NE(longPiece.pdwBits, nullptr);
    EngineFree(&longPiece.pdwBits);
    EXPECT_EQ(CountPageBlack(), 0) << "both strokes left the page";
}

// A bar line linked to the next staff's bar line 20 columns further right: its box, grown by a pixel, ends
// at row 51, the linked bar's box starts at row 57, and the band between them runs from the corners of the
// one grown box, rows 49 and columns 99 to 104, to those of the other, row 59 and columns 119 to 124: two
// columns a row.
TEST_F(ObjectShapesTest, TheBandToALinkedBarLineRunsBetweenTheCornersOfTheirGrownBoxes)
{
    MakePage(200, 100);
    AddStaff(30, 5, 20, 180, 0, 1, false); // bottom line at row 50
    AddStaff(58, 5, 20, 180, 0, 1, false); // top line at row 58
    ASSERT_EQ(EngineAlloc(&gpBarInfos, 2 * static_cast<int>(sizeof(BarInfo))), 1);
    gpBarInfos[0] = {0, 100, 103, 0, 1, 1, 0, 0};
    gpBarInfos[1] = {1, 120, 123, 1, 0, -1, 0, 0};
    gnBarInfosCount = 2;
    FillRect(0, 0, GetPageHeight(), GetPageWidth());
    ObjectShape shape = {};
    BuildObjectShape(6, 0, &shape);
    WhitenShape(&shape);
    FreeObjectShape(&shape);
    for (int r = 52; r <= 56; ++r) {
        int nFirst = -1, nEnd = -1;
        for (int c = 0; c < GetPageWidth(); ++c) {
            if (!GetPagePixel(r, c)) {
                if (nFirst < 0)
                    nFirst = c;
                nEnd = c + 1;
            }
        }
        EXPECT_EQ(std::make_pair(nFirst, nEnd), std::make_pair(2 * r + 2, 2 * r + 7)) << "row " << r;
    }
}

// An allocation refused anywhere inside a shape operation ends the page, and leaves no block behind: the
// shape and the piece's bits the operation made are freed on the way out.
TEST_F(ObjectShapesTest, ARefusedAllocationInAShapeOperationLeavesNoBlockBehind)
{
    MakePage(400, 300);
    AddStaff(100, 20, 20, 380, 0, 2, false);
    ASSERT_EQ(EngineAlloc(&gColBars.pstColBar, static_cast<int>(sizeof(ColBar))), 1);
    gColBars.pstColBar[0] = {200, 201, 249, 201, 2 << 10, 100, 0};
    gColBars.nColBarNumTmp_2 = 1;
    AddHead(300, 324, 140, 0);
    std::vector<uint8_t> mask(100 * 100, 1);
    const int nBase = GetEngineBlockCount();
    for (int nKind : {1, 2}) { // the bar and the head are object 0 of their tables
        for (int nOperation = 0; nOperation < 3; ++nOperation) {
            bool bDone = false;
            for (int nAllowed = 0; !bDone; ++nAllowed) {
                ASSERT_LT(nAllowed, 20) << "the operation never succeeded";
                FillRect(200, 200, 250, 203);
                FillRect(128, 300, 153, 324);
                SetEngineAllocFailAfter(nAllowed);
                try {
                    if (nOperation == 0) {
                        ObjectPiece piece = CutObjectPiece(nKind, 0);
                        EngineFree(&piece.pdwBits);
                    } else if (nOperation == 1) {
                        WhitenObjectShape(nKind, 0);
                    } else {
                        CountObjectOnMask(nKind, 0, mask.data(), 150, 100, 250, 200);
                    }
                    bDone = true;
                } catch (const OCRException&) {
                }
                SetEngineAllocFailAfter(-1);
                EXPECT_EQ(GetEngineBlockCount(), nBase)
                    << "kind " << nKind << ", operation " << nOperation << ", allowed " << nAllowed;
            }
        }
    }
}

// One traced curve whose column k runs over rows ranges[k] (top, end) from the start column.
void AddTracedCurve(int nStartColumn, const std::vector<std::pair<int, int>>& ranges)
{
    ASSERT_EQ(EngineAlloc(&gCurves.pstCurve, static_cast<int>(sizeof(TracedCurve))), 1);
    TracedCurve& curve = gCurves.pstCurve[0];
    curve = TracedCurve{};
    const int n = static_cast<int>(ranges.size());
    ASSERT_EQ(EngineAlloc(&curve.pstPoints, n * static_cast<int>(sizeof(CurveColumn))), 1);
    for (int k = 0; k < n; ++k) {
        const std::pair<int, int>& range = ranges[static_cast<size_t>(k)];
        curve.pstPoints[k] = CurveColumn{range.first, range.second, 0};
    }
    curve.nColumns = n;
    curve.nColumnCount = n;
    curve.nStartColumn = nStartColumn;
    curve.nEndColumn = nStartColumn + n - 1;
    curve.nStartRow = ranges.front().first;
    curve.nEndRow = ranges.back().first;
    gCurves.nCurveNum = 1;
    gCurves.nCurveAllocated = 1;
}

TEST_F(ObjectShapesTest, AWhitenedCurveLeavesTheSymbolItCrossesWhole)
{
    MakePage(600, 200);
    AddStaff(60, 20, 20, 580, 0, 2, false); // the staff lines are already off the page
    // A tie traced along row 100 runs through a flat: its stem (columns 380 .. 382, rows 60 .. 115)
    // and its bowl (to column 398, rows 95 .. 115). The trace holds the flat's whole run there.
    FillRect(99, 300, 102, 500);
    FillRect(60, 380, 116, 383);
    FillRect(95, 383, 116, 399);
    const int nFlat = CountBlackInRect(60, 380, 116, 399);
    std::vector<std::pair<int, int>> ranges;
    for (int c = 300; c < 500; ++c)
        ranges.push_back(c < 380 || c > 398 ? std::make_pair(99, 102)
                                            : c < 383 ? std::make_pair(60, 116) : std::make_pair(95, 116));
    AddTracedCurve(300, ranges);
    WhitenObjectShape(5, 0);
    EXPECT_EQ(CountBlackInRect(99, 300, 102, 380), 0);
    EXPECT_EQ(CountBlackInRect(99, 399, 102, 500), 0);
    EXPECT_EQ(CountBlackInRect(60, 380, 116, 399), nFlat) << "the flat keeps its stem and its bowl";
    FreeCurves();

    // A slur swelling to a third of a space in its middle is still stroke there: all of it goes.
    ranges.clear();
    for (int c = 100; c < 300; ++c) {
        const int h = c < 170 || c >= 230 ? 3 : 7;
        FillRect(100, c, 100 + h, c + 1);
        ranges.push_back({100, 100 + h});
    }
    AddTracedCurve(100, ranges);
    WhitenObjectShape(5, 0);
    EXPECT_EQ(CountBlackInRect(95, 100, 110, 300), 0);
    FreeCurves();
}

} // namespace
