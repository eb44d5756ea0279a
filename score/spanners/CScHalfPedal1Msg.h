#pragma once

#include "score/spanners/CScMultiBarMsg.h"
#include "score/structure/CScBar.h"

#include <QPointer>

// The first half-pedal line (kind "HPE1"): a line from its start to its end, which may slope, with a hook one
// line space long at each end, the start hook rising and the end hook falling; an inverted line reverses both.
// Across a system break the start hook stands in the first piece and the end hook in the last.
//
// Stream: tag 100 line style (byte, when not 0); the inverted state travels in the object flags.
class CScHalfPedal1Msg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropLineStyle = 100,
    };
    static constexpr unsigned int kFlagInversed = 1u << 16;
    // Set while a creation drag has mirrored the line; never recorded.
    static constexpr unsigned int kFlagDragFlipped = 1u << 17;

    Q_INVOKABLE explicit CScHalfPedal1Msg(CScObject* superObject = nullptr);

    int GetLineStyle() override { return m_nLineStyle; }
    // Recorded.
    void SetLineStyle(unsigned char style);
    bool IsInversed() const { return GetFlag(kFlagInversed); }
    // Recorded.
    void SetInversed(bool on) { SetFlag(kFlagInversed, on, true); }
    void SetDragFlipped(bool on) { SetFlag(kFlagDragFlipped, on, false); }

    // "LSty" sets the pen style, "BaPl" (the view's reverse command) turns the hooks over in one step, "CgSu"
    // is accepted and ignored.
    int SetAttribute(int code, int value, void* data) override;
    void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind) override;
    // The press of the tool's drag records where the line began; the drag runs the line from the earlier to
    // the later of that place and the pointer, turned over while the pointer lies before it, so the hook at
    // the press keeps its direction.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers) override;
    // An end dragged past the other end does not stop there: the line runs from the other end to the
    // pointer and is turned over, so the hook at the end that stayed keeps its direction.
    CScMultiBarMsg* DragStartHandle(CScBar* bar, CMPoint point, int modifiers) override;
    CScMultiBarMsg* DragEndHandle(CScBar* bar, CMPoint point, int modifiers) override;

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nLineStyle = 0;
    // Where a creation drag began; neither stored nor copied.
    QPointer<CScBar> m_pAnchorBar;
    CMPoint m_ptAnchor;
};
