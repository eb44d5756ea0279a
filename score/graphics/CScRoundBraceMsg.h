#pragma once

#include "score/graphics/CScBraceMsg.h"

// A brace shaped like a parenthesis (kind "RUBR"): one cubic from the end (0, 0) to the end (0, height) with
// both controls at x = width, so that the bulge lies width to the side (negative: to the left). Line style 0
// draws a filled crescent, any other style a stroked curve. Handles: 1 the first end, 2 the second.
//
// A press on the body with Ctrl alone turns direction control on (flag 8, not recorded): the drag then
// changes the bulge instead of moving the brace, in one "MgMv" step.
//
// The insertion drags the ends while the bulge stays at the pressed x.
class CScRoundBraceMsg : public CScBraceShapeMsg
{
    Q_OBJECT

public:
    static constexpr unsigned int kFlagDirCtrl = 1u << 8;

    Q_INVOKABLE explicit CScRoundBraceMsg(CScObject* superObject = nullptr);

    bool IsDirCtrl() const { return GetFlag(kFlagDirCtrl); }
    void SetDirCtrl(bool on) { SetFlag(kFlagDirCtrl, on, false); }
    // The four points of the curve: first end, two controls, second end.
    void CurvePoints(CMPoint* points) const;
    // The box of the curve's points as drawn (the crescent's for line style 0), relative to the origin.
    CMRect GetShapeRect() const;

    short HitHandle(CMPoint point, int tolerance) override;
    int CursorForPart(short part) override;
    short EndHandle() const override { return -1; }
    void DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute) override;
    int InsertionActionName() const override { return 162; }
    int DragActionName(bool resize) const override { return resize ? 290 : 289; }
    void OnInsertionStep() override;
    void DrawShape(CMDC* dc, CScScore* score) override;

    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;

protected:
    // The drawn curve or crescent.
    CMRect BandRect() override;
    int AlignedPosX(int code, CScPage* page) override;

private:
    int m_nInsertX = 0;
    // A direction-control drag: its step is open, and the last mouse point on the drawing plane.
    bool m_bBulgeDrag = false;
    bool m_bBulgeStepOpen = false;
    CMPoint m_lastMouse;
};
