#pragma once

#include "score/spanners/CScMultiBarMsg.h"
#include "score/structure/CScBar.h"

#include <QPointer>

// A free straight line on a staff (kind "STGL") between two anchored points, which may lie at different
// heights and in different bars or systems, in its own pen style. It is drawn by pressing and dragging in any
// direction, and either handle may be dragged past the other, the ends then swapping roles. With the rule-13
// modifiers the moving end keeps the fixed end's height.
//
// Stream: tag 100 line style (byte, when not 0).
class CScStaffGraphicLineMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropLineStyle = 100,
    };

    Q_INVOKABLE explicit CScStaffGraphicLineMsg(CScObject* superObject = nullptr);

    int GetLineStyle() override { return m_nLineStyle; }
    // Recorded.
    void SetLineStyle(unsigned char style);

    // "LSty" sets the pen style; "CgSu" is accepted and ignored.
    int SetAttribute(int code, int value, void* data) override;
    void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind) override;
    // The tool's press records where the line began; the drag runs it from the earlier to the later of that
    // place and the pointer.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers) override;
    bool IsSwappingEnds() const override { return true; }

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nLineStyle = 0;
    // Where the insertion press happened; neither stored nor copied.
    QPointer<CScBar> m_pInsertBar;
    CMPoint m_ptInsert;
};
