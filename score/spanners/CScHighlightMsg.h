#pragma once

#include "score/spanners/CScMultiBarMsg.h"

#include <QPointer>

// A highlight (kind "HILT"): a frame in the selection colour around a stretch of bars of one staff, from six
// line spaces above the staff's reference line to two below, from its start to its end. It is drawn only on
// screen while it is being edited (and for hit tests), open at a system break: the first system's frame is
// open to the right, the last one's to the left, a system between shows the top and bottom edges. Its staff
// step never changes. Stream: the line spanner's.
class CScHighlightMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScHighlightMsg(CScObject* superObject = nullptr);

    // The frame stays at the staff whatever step is asked.
    void SetStaffStep(short) override {}
    void SetStaffStepOffsetY(short) override {}
    int GetDefaultStaffStep(CScBar*, CScBar*, CScObject*) override { return 0; }

    void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind) override;
    // 1 the left edge of the first piece, 2 the right edge of the last, else the line spanner's parts.
    short AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias) override;
    // An edge dragged past the other turns the highlight around instead of stopping.
    bool IsSwappingEnds() const override { return true; }
    // The left edge of the start piece inside its bar's column.
    void ClampStartPoint(CScObject* alias, CMPoint* point);
    // The right edge of the last (or only) piece inside the end bar's column, a line space into a bar that
    // opens its system, and a line space right of a left edge it would lie left of.
    void ClampEndPoint(CScObject* alias, CMPoint* p1, CMPoint* p2);

    // The tool: the press anchors the highlight in the bar under the pointer; a drag backwards from the anchor
    // turns it around, so that it always runs from the earlier point to the later one.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers) override;

private:
    // Where the tool's press was: the bar and the point in it.
    QPointer<CScBar> m_pAnchorBar;
    CMPoint m_ptAnchor;
};
