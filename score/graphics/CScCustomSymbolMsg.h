#pragma once

#include "score/core/CScObjectList.h"

// A group of drawing objects the user made into one (kind "CuSy"): it holds its members as sub-objects, at
// places relative to its origin, and is placed, selected, copied, moved and deleted as one. It draws, measures
// and hits its members at its size percent about its origin; a drag of one of its four corners changes that
// percent (1 to 400, the members' proportions kept, the opposite corner standing still) in one "MgMv" step.
// The members' own sizes change only when the symbol is taken apart, so that they keep the size it showed.
//
// Stream: the container form (own body, then every member as a whole object); own tag 50 the size percent
// (int16, when not 100).
class CScCustomSymbolMsg : public CScObjectList
{
    Q_OBJECT

public:
    enum Property
    {
        kPropSizePercent = 50,
    };
    static constexpr short kMinimumPercent = 1;
    static constexpr short kMaximumPercent = 400;

    Q_INVOKABLE explicit CScCustomSymbolMsg(CScObject* superObject = nullptr);

    int GetSizePercent() override { return m_nSizePercent; }
    // Recorded; nothing when unchanged.
    void SetSizePercent(short percent);

    // A copy stands where the original stands, at its percent, and holds copies of its members, nested symbols
    // included (a plain object list copies only its members).
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

    // A member's shape at its place, unscaled: a drawn symbol's extent (widened by half its line with
    // withLines), else its bound rectangle.
    static CMRect MemberRect(CScObject* member, bool withLines);
    // The union of the members' shapes at their places, unscaled; the null rectangle without members.
    CMRect GetChildrenRect();
    // The children rectangle at the size percent: where the corner handles are.
    CMRect GetRect();
    // A rubber band that holds the whole of GetRect takes the symbol, never its members one by one.
    void IntersectsRect(CMRect rect) override;
    // What the members draw at the size percent, with room for the handles; null without members.
    CMRect GetBoundRect() override;
    // 1 top-left, 2 bottom-right, 3 bottom-left, 4 top-right corner of GetRect, 0 the body (the members'
    // shapes widened by half their lines), -1 elsewhere.
    short HitPart(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    void Draw(CMDC* dc, CScScore* score) override;
    // "SymZ" sets the percent, "ZomC" multiplies it; "CgSu", "FixL"/"FixC"/"FixR" (page-anchored only),
    // "OffX"/"OffY" act on the symbol; any other code acts on the symbol and then on each member in turn,
    // stopping at the first member that answers nonzero.
    int SetAttribute(int code, int value, void* data) override;

private:
    // The members at a percent about the context's origin, which the caller has put at the symbol's origin.
    void DrawMembers(CMDC* dc, CScScore* score, int percent);
    // What a corner drag repaints (own frame): the symbol and the box it would become.
    CMRect DragArea();
    // The percent and the new origin (owner frame) a corner drag to a page point gives.
    void TrackCorner(CMPoint onPages);

    short m_nSizePercent = 100;
    // While a corner is dragged: the percent it asks for, the corner that stays (on the pages) and where the
    // origin would go (owner frame).
    bool m_bScaling = false;
    short m_nPreviewPercent = 100;
    CMPoint m_ptFixedCorner;
    CMPoint m_ptPreviewOrigin;
};
