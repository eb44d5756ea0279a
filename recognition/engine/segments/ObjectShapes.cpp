#include "recognition/engine/segments/ObjectShapes.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/StaffTable.h"

#include <climits>

namespace {

// Floor of n / d for d > 0.
inline int64_t FloorDiv(int64_t n, int64_t d)
{
    int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// Column where an edge from (r0, c0) to (r1, c1) crosses the centre of row a, as a numerator over 2dy.
inline int64_t EdgeNumerator(const ShapePoint& p0, const ShapePoint& p1, int a)
{
    int64_t dx = p1.nColumn - p0.nColumn;
    int64_t dy = p1.nRow - p0.nRow;
    return dx * (2LL * a - 2LL * p0.nRow + 1) + dy * (2LL * p0.nColumn - 1);
}

inline int LeftEdgeColumn(const ShapePoint& p0, const ShapePoint& p1, int a)
{
    int64_t d = 2LL * (p1.nRow - p0.nRow);
    return static_cast<int>(-FloorDiv(-EdgeNumerator(p0, p1, a), d));
}

inline int RightEdgeEnd(const ShapePoint& p0, const ShapePoint& p1, int a)
{
    int64_t d = 2LL * (p1.nRow - p0.nRow);
    return static_cast<int>(FloorDiv(EdgeNumerator(p0, p1, a), d) + 1);
}

void WalkTriangleRows(const ShapePoint& l0, const ShapePoint& l1, const ShapePoint& r0, const ShapePoint& r1,
                      int nFromRow, int nToRow, ShapeOp* pOp)
{
    if (l1.nRow <= l0.nRow || r1.nRow <= r0.nRow)
        return; // an edge whose rows do not advance gets no row
    const int nHeight = GetPageHeight();
    const int nLastColumn = GetPageWidth() - 1;
    for (int a = MaxInt(nFromRow, 0); a < MinInt(nToRow, nHeight); ++a) {
        int nFirst = LeftEdgeColumn(l0, l1, a);
        int nEnd = RightEdgeEnd(r0, r1, a);
        ClampTo(0, &nFirst, nLastColumn);
        ClampTo(0, &nEnd, nLastColumn);
        if (nFirst < nEnd)
            ApplyShapeSpan(a, nFirst, nEnd, pOp);
    }
}

inline void SwapIfLater(ShapePoint& a, ShapePoint& b)
{
    if (b.nRow < a.nRow) {
        ShapePoint t = a;
        a = b;
        b = t;
    }
}

} // namespace

ShapeOp MakeShapeOp(unsigned nKind)
{
    ShapeOp op = {};
    op.nKind = nKind;
    op.nMinColumn = INT_MAX;
    op.nMinRow = INT_MAX;
    op.nMaxColumn = INT_MIN;
    op.nMaxRow = INT_MIN;
    return op;
}

void ApplyShapeSpan(int nRow, int nFrom, int nTo, ShapeOp* pOp)
{
    OcrAssert(pOp->nKind < 4);
    switch (pOp->nKind) {
    case kShapeClear:
        ClearPageRowRange(nRow, nFrom, nTo);
        break;
    case kShapeBounds:
        pOp->nMinRow = MinInt(pOp->nMinRow, nRow);
        pOp->nMaxRow = MaxInt(pOp->nMaxRow, nRow + 1);
        pOp->nMinColumn = MinInt(pOp->nMinColumn, nFrom);
        pOp->nMaxColumn = MaxInt(pOp->nMaxColumn, nTo);
        break;
    case kShapeCut: {
        OcrAssert(nRow >= pOp->nMinRow && nRow < pOp->nMaxRow && nFrom >= pOp->nMinColumn &&
                  nTo <= pOp->nMaxColumn);
        int nPosition =
            (nRow - pOp->nMinRow) * (pOp->nMaxColumn - pOp->nMinColumn) + (nFrom - pOp->nMinColumn);
        CopyBits(GetPageRow(nRow), nFrom, pOp->pdwPieceBits, nPosition, nTo - nFrom);
        ClearPageRowRange(nRow, nFrom, nTo);
        break;
    }
    case kShapeCountOnMask:
        pOp->nTotal += nTo - nFrom;
        if (nRow >= pOp->nMaskTop && nRow < pOp->nMaskBottom) {
            const uint8_t* pRow =
                pOp->pMask + static_cast<int64_t>(nRow - pOp->nMaskTop) * (pOp->nMaskRight - pOp->nMaskLeft);
            for (int c = MaxInt(nFrom, pOp->nMaskLeft); c < MinInt(nTo, pOp->nMaskRight); ++c)
                pOp->nOnMask += pRow[c - pOp->nMaskLeft] != 0;
        }
        break;
    default:
        break;
    }
}

void WalkShapeTriangle(ShapeTriangle* pTriangle, ShapeOp* pOp)
{
    ShapePoint* p = pTriangle->a;
    SwapIfLater(p[0], p[1]);
    SwapIfLater(p[0], p[2]);
    SwapIfLater(p[1], p[2]);
    const ShapePoint& T = p[0];
    const ShapePoint& M = p[1];
    const ShapePoint& B = p[2];
    int64_t dxM = M.nColumn - T.nColumn;
    int64_t dyB = B.nRow - T.nRow;
    int64_t dxB = B.nColumn - T.nColumn;
    int64_t dyM = M.nRow - T.nRow;
    bool bMiddleLeft = dxM * dyB < dxB * dyM;
    if (bMiddleLeft) {
        WalkTriangleRows(T, M, T, B, T.nRow, M.nRow, pOp);
        WalkTriangleRows(M, B, T, B, M.nRow, B.nRow, pOp);
    } else {
        WalkTriangleRows(T, B, T, M, T.nRow, M.nRow, pOp);
        WalkTriangleRows(T, B, M, B, M.nRow, B.nRow, pOp);
    }
}

void WalkObjectShape(ObjectShape* pShape, ShapeOp* pOp)
{
    OcrAssert(pShape->nTriangleCount <= 0 || pShape->pstTriangles != nullptr);
    OcrAssert(pShape->nSegmentCount <= 0 || pShape->pstSegments != nullptr);
    for (int i = 0; i < pShape->nTriangleCount; ++i)
        WalkShapeTriangle(&pShape->pstTriangles[i], pOp);
    const int nHeight = GetPageHeight();
    const int nWidth = GetPageWidth();
    for (int i = 0; i < pShape->nSegmentCount; ++i) {
        const ShapeSegment& s = pShape->pstSegments[i];
        // Segments come from points on the page; a stray one is skipped rather than written outside.
        if (s.nColumn < 0 || s.nColumn >= nWidth)
            continue;
        for (int r = MaxInt(s.nTopRow, 0); r < MinInt(s.nEndRow, nHeight); ++r)
            ApplyShapeSpan(r, s.nColumn, s.nColumn + 1, pOp);
    }
}

void FreeObjectShape(ObjectShape* pShape)
{
    EngineFree(&pShape->pstTriangles);
    EngineFree(&pShape->pstSegments);
    pShape->nTriangleCount = 0;
    pShape->nSegmentCount = 0;
}

void AllocShapeTriangles(ObjectShape* pShape, int nCount)
{
    EngineFree(&pShape->pstTriangles);
    EngineAllocOrThrow(&pShape->pstTriangles, nCount * static_cast<int>(sizeof(ShapeTriangle)));
    pShape->nTriangleCount = nCount;
}

void BuildBarLineShape(int nIndex, ObjectShape* pShape)
{
    OcrAssert(nIndex >= 0 && nIndex < gnBarInfosCount);
    const BarInfo& bar = gpBarInfos[nIndex];
    EnginePoint top = GetBarlineTop(nIndex);
    EnginePoint bottom = GetBarlineBottom(nIndex);
    int nLeft = bar.nLeft - 1;
    int nRight = bar.nRight + 1;
    bool bLinked = bar.bLinkedBelow && bar.nLinkBelow >= 0 && bar.nLinkBelow < gnBarInfosCount;
    AllocShapeTriangles(pShape, bLinked ? 4 : 2);
    ShapeTriangle* t = pShape->pstTriangles;
    t[0] = {{{top.y - 1, nLeft}, {top.y - 1, nRight}, {bottom.y + 1, nLeft}}};
    t[1] = {{{bottom.y + 1, nRight}, {top.y - 1, nRight}, {bottom.y + 1, nLeft}}};
    if (bLinked) {
        const BarInfo& below = gpBarInfos[bar.nLinkBelow];
        EnginePoint next = GetBarlineTop(bar.nLinkBelow);
        int nLeft2 = below.nLeft - 1;
        int nRight2 = below.nRight + 1;
        // The band overlaps both grown boxes by a row, so its edges run from corner to corner of them.
        t[2] = {{{bottom.y - 1, nLeft}, {bottom.y - 1, nRight}, {next.y + 1, nLeft2}}};
        t[3] = {{{next.y + 1, nRight2}, {bottom.y - 1, nRight}, {next.y + 1, nLeft2}}};
    }
}

void WhitenShape(ObjectShape* pShape)
{
    ShapeOp op = MakeShapeOp(kShapeClear);
    WalkObjectShape(pShape, &op);
}

namespace {

// Whether ink fills the columns [nMinColumn, nMaxColumn] from staff s's top line to its bottom line, as the
// two digits of a time signature stacked on the middle line do: every row a fifth of the columns' width at
// least, but for the rows of a staff line taken out between them. A head, its stem beside it, leaves the
// rows over it nearly white; a stem's own columns, narrower than a space (a digit is wider), are not looked
// at: the stem fills them from its head to its beam. Past the outer lines the digits leave the columns white.
bool StandsInStackedDigits(int s, int nMinColumn, int nMaxColumn)
{
    const int w = nMaxColumn - nMinColumn + 1;
    if (w < ScaleByStaffSpaceOf(s, 100))
        return false;
    const int c = (nMinColumn + nMaxColumn) / 2;
    const int y0 = GetStaffLineY(s, 0, c) + ScaleByStaffSpaceOf(s, 30);
    const int y4 = GetStaffLineY(s, 4, c) - ScaleByStaffSpaceOf(s, 30);
    const int nMaxGap = ScaleByStaffSpaceOf(s, 25) + 1;
    auto filled = [&](int y) {
        int nInk = 0;
        for (int x = nMinColumn; x <= nMaxColumn; ++x)
            nInk += GetPagePixel(y, x);
        return nInk * 5 >= w;
    };
    int nGap = 0;
    for (int y = y0; y <= y4; ++y) {
        nGap = filled(y) ? 0 : nGap + 1;
        if (nGap > nMaxGap)
            return false;
    }
    // The digits end at the outer lines; a chord's heads stacked in thirds reach half a space past a line
    // they sit on, or on past the staff.
    const int nNear = ScaleByStaffSpaceOf(s, 40), nFar = ScaleByStaffSpaceOf(s, 90);
    for (int d = nNear; d <= nFar; ++d)
        if (filled(GetStaffLineY(s, 0, c) - d) || filled(GetStaffLineY(s, 4, c) + d))
            return false;
    return y4 > y0;
}

} // namespace

int IsBoxInStaffStart(int nMinColumn, int nMinRow, int nMaxColumn, int nMaxRow)
{
    if (nMaxColumn < nMinColumn || nMaxRow < nMinRow)
        return 0;
    const int nZone = ScaleByStaffSpace(1050);
    // After a key of six or seven accidentals, or one printed wide, the time signature ends up to four
    // spaces further in: a part of its lower digit taken for a head keeps its pixels where ink stacks from
    // the staff's top line to its bottom line over the part's columns.
    const int nSignatureZone = ScaleByStaffSpace(1450);
    const int nMargin = ScaleByStaffSpace(100);
    for (int s = 0; s < GetStaffCount(); ++s) {
        int nLeft = GetStaffLeft(s);
        if (nLeft > nMinColumn || nMaxRow < GetStaffLineY(s, 0, nMinColumn) - nMargin ||
            nMinRow > GetStaffLineY(s, 4, nMinColumn) + nMargin)
            continue;
        if (nMaxColumn <= nLeft + nZone)
            return 1;
        if (nMaxColumn <= nLeft + nSignatureZone && StandsInStackedDigits(s, nMinColumn, nMaxColumn))
            return 1;
    }
    return 0;
}

int IsObjectInStaffStart(int nKind, int nMinColumn, int nMinRow, int nMaxColumn, int nMaxRow)
{
    if (nMaxColumn < nMinColumn || nMaxRow < nMinRow)
        return 0;
    if (nKind != 1 && nKind != 2)
        return 0;
    if (nKind == 1 && nMaxRow - nMinRow > ScaleByStaffSpace(340))
        return 0;
    return IsBoxInStaffStart(nMinColumn, nMinRow, nMaxColumn, nMaxRow);
}

void GetCutMinSize(int nKind, int* pnMinWidth, int* pnMinHeight)
{
    switch (nKind) {
    case 1:
        *pnMinWidth = 1;
        *pnMinHeight = ScaleByStaffSpace(100);
        break;
    case 2:
    case 5:
        *pnMinWidth = ScaleByStaffSpace(40);
        *pnMinHeight = ScaleByStaffSpace(25);
        break;
    case 6:
        *pnMinWidth = 1;
        *pnMinHeight = ScaleByStaffSpace(200);
        break;
    default:
        ThrowProgError("progerror", __LINE__);
    }
}

ObjectPiece CutShapePiece(ObjectShape* pShape, int nMinWidth, int nMinHeight)
{
    ObjectPiece piece = {};
    ShapeOp op = MakeShapeOp(kShapeBounds);
    WalkObjectShape(pShape, &op);
    if (!(op.nMinColumn < op.nMaxColumn && op.nMinRow < op.nMaxRow))
        return piece;
    IMAGEPIECE cut = {};
    cut.nTop = op.nMinRow;
    cut.nLeft = op.nMinColumn;
    cut.nHeight = op.nMaxRow - op.nMinRow;
    cut.nWidth = op.nMaxColumn - op.nMinColumn;
    if (!AllocPieceBits(&cut))
        ThrowEngineMemoryError();
    op.nKind = kShapeCut;
    op.pdwPieceBits = cut.pdwBits;
    try {
        WalkObjectShape(pShape, &op);
        CropPieceToInk(&cut);
    } catch (...) {
        // A refused allocation ends the page; the bits cut so far would have no owner.
        EngineFree(&cut.pdwBits);
        throw;
    }
    if (cut.pdwBits && (cut.nWidth < nMinWidth || cut.nHeight < nMinHeight))
        EngineFree(&cut.pdwBits);
    piece.nTop = cut.nTop;
    piece.nLeft = cut.nLeft;
    piece.nHeight = cut.nHeight;
    piece.nWidth = cut.nWidth;
    piece.pdwBits = cut.pdwBits;
    return piece;
}
