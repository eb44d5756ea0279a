#pragma once

#include "score/graphics/CScBraceMsg.h"

// A curly brace drawn by the user (kind "BEBR"): two S-shaped cubic halves from the ends (width, 0) and
// (width, height) to the tip (0, height / 2). Line style 0 draws it as a filled band that is widest in the
// middle of each half, any other style as one stroked curve. Handles: 1 the tip, which moves horizontally
// only; 2 the top end; 3 the bottom end.
class CScBezierBraceMsg : public CScBraceShapeMsg
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScBezierBraceMsg(CScObject* superObject = nullptr);

    // The seven points of the outer curve: top end, two controls, tip, two controls, bottom end. The inner
    // controls of both halves are moved by -shift in x (the band's inner edge and its middle line).
    void OuterCurve(CMPoint* points, int shift = 0) const;

    short HitHandle(CMPoint point, int tolerance) override;
    int CursorForPart(short part) override;
    short EndHandle() const override { return 3; }
    void DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute) override;
    int InsertionActionName() const override { return 139; }
    int DragActionName(bool resize) const override { return resize ? 313 : 312; }
    void DrawShape(CMDC* dc, CScScore* score) override;

protected:
    int AlignedPosX(int code, CScPage* page) override;
};
