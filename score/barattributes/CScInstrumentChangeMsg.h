#pragma once

#include "score/core/CScObject.h"

// The place in a bar where an instrument change stands (kind "SInC"). It carries nothing beyond the object
// base: changing a part's instrument is the part's business, and nothing reads the marker. It is shown only
// while selected, as the dashed frame of a staff-line kind change, and can be placed and dragged like one.
// The kind is not in the class registry, so a stream holding such a marker is read without it.
class CScInstrumentChangeMsg : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScInstrumentChangeMsg(CScObject* superObject = nullptr);

    void CopyInstrumentChange(CScInstrumentChangeMsg* other);
    void CopyData(CScObject* other) override;
    // Never recorded: a marker is copied whole.
    void CopyFrom(CScObject* other) override;
    bool OnDelete(bool invalidate) override;
    CMRect GetBoundRect() override;
    void Draw(CMDC* dc, CScScore* score) override;

    short HitPart(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    // In insertion mode the point is in the page's frame: the marker goes into the bar there.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // A drag moves the marker sideways within its column, one undo step.
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // Forgets a drag left open (process reset).
    static void ResetDragState();
};
