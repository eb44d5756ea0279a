#pragma once

#include "score/core/CScObjectList.h"

// A group of graphic symbols the user made into one (kind "CuSy"): it holds its members as sub-objects and is
// placed, selected, copied and deleted as one. A press on any member takes the whole symbol, which the
// selection then moves; its bottom-right corner scales every member (their sizes and their places in it) in
// one "MgMv" step, so that taking it apart leaves the members at the size it showed.
class CScCustomSymbolMsg : public CScObjectList
{
    Q_OBJECT

public:
    // The end corner of the members' box.
    static constexpr short kScaleHandle = 2;

    Q_INVOKABLE explicit CScCustomSymbolMsg(CScObject* superObject = nullptr);

    // A copy stands where the original stands and holds copies of its members, nested symbols included (a
    // plain object list copies only its members).
    void CopyData(CScObject* other) override;

    // The members' boxes at their places; the null rectangle without members.
    CMRect GetBoundRect() override;
    short HitPart(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    void Draw(CMDC* dc, CScScore* score) override;
    // "ZomC" scales the members (percent, integer arithmetic).
    int SetAttribute(int code, int value, void* data) override;
    // Every member's size and place times percent / 100 (recorded).
    void ScaleBy(int percent);

private:
    // The percent the corner at a point (relative to the origin) asks for, 1 at the least.
    int PercentAt(CMPoint corner);

    bool m_bScaling = false;
    CMPoint m_ptCorner;
};
