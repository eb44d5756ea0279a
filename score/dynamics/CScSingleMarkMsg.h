#pragma once

#include "score/core/CScObject.h"
#include "score/dynamics/BarMarkPlacement.h"

// A single playing mark in a bar (kind "SING"), such as the pedal start (kind 3) and the pedal release
// (kind 2). The share recognition needs: the kind; drawing and the pedal effect come with the dynamics' work.
//
// Stream: tag 50 kind (int16, always), 51 size percent (int16) when not 100.
class CScSingleMarkMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
        kPropSizePercent = 51,
    };
    enum Kind : short
    {
        kPedalRelease = 2,
        kPedalStart = 3,
    };

    Q_INVOKABLE explicit CScSingleMarkMsg(CScObject* superObject = nullptr);

    short GetKind() const { return m_nKind; }
    void SetKind(short kind);
    int GetSizePercent() override { return m_nSizePercent; }
    void SetSizePercent(short percent);

    // Drawn in the music font (or its text font) at its offset from the bar, within the brackets of its
    // bracket kind (8 over and under the glyph); measured on first need.
    void Draw(CMDC* dc, CScScore* score) override;
    // "BRAC" the bracket kind in the value's low byte (recorded), "ChSS" (old size x 1000 + new) scales the
    // height offset, "OffX"/"OffY" the arrow keys' step, "SymZ" the size percent (recorded).
    int SetAttribute(int code, int value, void* data) override;
    CMRect GetBoundRect() override;
    // 0 for a point in the bounds, edges included, else -1: the glyph's box is the mark, inked or not, and a
    // hidden mark is met too.
    short HitPart(CMDC* dc, QPoint* point) override;
    // While placed from a palette (the view draws it at the pointer) a click makes it in the bar under it.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // The owner of the mark at a point of a bar's frame: a pedal mark nine half line spaces or more above the
    // bottom line belongs to the bar under the point in the visible staff above (the point moves into its
    // frame); every other mark, and a pedal mark with no staff above, to the bar. Null without a bar or point.
    CScBar* FindTargetBar(CScBar* bar, QPoint* point);
    // A drag or an arrow key that ends the move goes to the owner above.
    bool FindDropTarget(CScPage* page, CMPoint point, CScObject** found, CMPoint* local) override;
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    BarMarkPlacement::Owner OwnerRule() const;

    // The mark's own drawn area (figure and brackets) as last drawn, without the anchor arrow the repaint area
    // also holds while it is selected; never stored.
    CMRect m_drawnBody;
    // The brackets beside the glyph, as last drawn; never stored.
    CMRect m_rcLeftBracket;
    CMRect m_rcRightBracket;
    short m_nKind = 0;
    short m_nSizePercent = 100;
};
