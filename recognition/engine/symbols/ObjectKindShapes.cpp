/*
 * Turns an object, given by kind and index, into a shape and then whitens it, cuts a piece from it
 * or counts its pixels against a mask. Each of these operations starts from a zeroed shape, puts
 * it under a guard, has it filled by the builder for its kind, and frees it before returning.
 */
#include "recognition/engine/symbols/ObjectKindShapes.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/lines/TracedCurves.h"

namespace {

// Frees the shape however its operation ends: an allocation refused while the shape is built or walked
// ends the page by the engine's exception, and the shape's arrays must not outlive it.
class ShapeGuard
{
public:
    explicit ShapeGuard(ObjectShape* pShape) : m_pShape(pShape) {}
    ~ShapeGuard() { FreeObjectShape(m_pShape); }
    ShapeGuard(const ShapeGuard&) = delete;
    ShapeGuard& operator=(const ShapeGuard&) = delete;

private:
    ObjectShape* m_pShape;
};

} // namespace

void BuildObjectShape(int nKind, int nIndex, ObjectShape* pShape)
{
    // Kinds other than 1, 2, 5 and 6 have no builder here and end in ThrowProgError.
    switch (nKind) {
    case 1:
        BuildColBarShape(nIndex, pShape);
        break;
    case 2:
        GetNoteOutline(nIndex, pShape);
        break;
    case 5:
        BuildCurveShape(nIndex, pShape);
        break;
    case 6:
        BuildBarLineShape(nIndex, pShape);
        break;
    default:
        ThrowProgError("progerror", __LINE__);
    }
}

void WhitenObjectShape(int nKind, int nIndex)
{
    ObjectShape shape = {};
    ShapeGuard guard(&shape);
    BuildObjectShape(nKind, nIndex, &shape);
    // The bounds have to be walked first, since the staff-start test below decides by them whether
    // any pixel is whitened.
    ShapeOp bounds = MakeShapeOp(kShapeBounds);
    WalkObjectShape(&shape, &bounds);
    // Clefs, keys and time signatures at a staff's start must keep their pixels.
    if (!IsObjectInStaffStart(nKind, bounds.nMinColumn, bounds.nMinRow, bounds.nMaxColumn, bounds.nMaxRow))
        WhitenShape(&shape);
    // The guard frees the same shape again on return, so FreeObjectShape must accept one already
    // freed.
    FreeObjectShape(&shape);
}

ObjectPiece CutObjectPiece(int nKind, int nIndex)
{
    ObjectShape shape = {};
    ShapeGuard guard(&shape);
    BuildObjectShape(nKind, nIndex, &shape);
    int nMinWidth, nMinHeight;
    GetCutMinSize(nKind, &nMinWidth, &nMinHeight);
    ObjectPiece piece = CutShapePiece(&shape, nMinWidth, nMinHeight);
    FreeObjectShape(&shape);
    // CutShapePiece is given only the shape and minimum sizes, so the piece's source object is
    // recorded here.
    piece.nKind = nKind;
    piece.nIndex = nIndex;
    return piece;
}

int64_t CountObjectOnMask(int nKind, int nIndex, const uint8_t* pMask, int nMaskLeft, int nMaskTop,
                          int nMaskRight, int nMaskBottom)
{
    ObjectShape shape = {};
    ShapeGuard guard(&shape);
    BuildObjectShape(nKind, nIndex, &shape);
    ShapeOp op = MakeShapeOp(kShapeCountOnMask);
    op.pMask = pMask;
    op.nMaskLeft = nMaskLeft;
    op.nMaskTop = nMaskTop;
    op.nMaskRight = nMaskRight;
    op.nMaskBottom = nMaskBottom;
    WalkObjectShape(&shape, &op);
    FreeObjectShape(&shape);
    // The total goes in the high 32 bits and the on-mask count in the low 32: 200 and 50 give
    // 858993459250. The unsigned cast stops sign extension from overwriting the total.
    return (static_cast<int64_t>(op.nTotal) << 32) | static_cast<uint32_t>(op.nOnMask);
}
