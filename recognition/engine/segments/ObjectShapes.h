#pragma once

// Object shapes: a found object (column bar, note head, slur, bar line) described as triangles and
// one-column segments in page coordinates, rasterised with one exact integer rule, so that late
// passes can whiten it, cut it out as a piece of its own, or count how much of it lies on a mask.
//
// A corner (r, c) is the top-left corner of pixel (r, c); a pixel belongs to a triangle when its
// centre lies inside or on an edge. Rows outside the page are skipped and columns clamped to it.

#include <cstdint>

struct ShapeSegment
{
    int nColumn;
    int nTopRow;
    int nEndRow; // exclusive
};

struct ShapePoint
{
    int nRow;
    int nColumn;
};

struct ShapeTriangle
{
    ShapePoint a[3];
};

// Filled by the object's module, freed with FreeObjectShape by whoever built it.
struct ObjectShape
{
    int nSegmentCount;
    ShapeSegment* pstSegments;
    int nTriangleCount;
    ShapeTriangle* pstTriangles;
};

enum ShapeOpKind : unsigned
{
    kShapeClear = 0,
    kShapeBounds = 1,
    kShapeCut = 2,
    kShapeCountOnMask = 3
};

struct ShapeOp
{
    unsigned nKind;
    int nMinColumn; // bounds: start at the largest int
    int nMinRow;
    int nMaxColumn;         // span end; start at the smallest int
    int nMaxRow;            // last row + 1
    uint32_t* pdwPieceBits; // cut: the bits being filled, (max row - min row) x (max column - min column)
    const uint8_t* pMask;   // count: one byte per mask pixel, row after row
    int nMaskLeft;
    int nMaskTop;
    int nMaskRight;
    int nMaskBottom;
    int nTotal;
    int nOnMask;
};

struct ObjectPiece
{
    int nTop;
    int nLeft;
    int nHeight;
    int nWidth;
    uint32_t* pdwBits; // null when the piece was too small or empty
    int nKind;
    int nIndex;
};

void FreeObjectShape(ObjectShape* pShape);
ShapeOp MakeShapeOp(unsigned nKind);
void WalkShapeTriangle(ShapeTriangle* pTriangle, ShapeOp* pOp);
void WalkObjectShape(ObjectShape* pShape, ShapeOp* pOp);
void ApplyShapeSpan(int nRow, int nFrom, int nTo, ShapeOp* pOp);
void WhitenShape(ObjectShape* pShape);
int IsObjectInStaffStart(int nKind, int nMinColumn, int nMinRow, int nMaxColumn, int nMaxRow);
int IsBoxInStaffStart(int nMinColumn, int nMinRow, int nMaxColumn, int nMaxRow);
void GetCutMinSize(int nKind, int* pnMinWidth, int* pnMinHeight);
ObjectPiece CutShapePiece(ObjectShape* pShape, int nMinWidth, int nMinHeight);
// The outline of a bar info for kind 6.
void BuildBarLineShape(int nIndex, ObjectShape* pShape);
// Allocates the shape's triangles (zero-filled); the count is set.
void AllocShapeTriangles(ObjectShape* pShape, int nCount);
