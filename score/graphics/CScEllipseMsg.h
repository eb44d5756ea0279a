#pragma once

#include "score/graphics/CScRectMsg.h"

// An ellipse drawn by the user (kind "ELLI"): the one inscribed in the rectangle from its origin over its
// width and height. Its fields, defaults and stream form are the rectangle's; it adds four handles on the
// middles of the edges (5 top, 6 left, 7 bottom, 8 right), each moving only its own edge.
class CScEllipseMsg : public CScRectMsg
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScEllipseMsg(CScObject* superObject = nullptr);

    void DrawShape(CMDC* dc, CScScore* score) override;
    short HitHandle(CMPoint point, int tolerance) override;
    int CursorForPart(short part) override;
    void DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute) override;
    // Copies through the recorded setters (extent, line and fill).
    void CopyData(CScObject* other) override;
    int InsertionActionName() const override { return 163; }
    int DragActionName(bool resize) const override { return resize ? 306 : 305; }
};
