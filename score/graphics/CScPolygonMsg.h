#pragma once

#include "score/graphics/CScBaseGraphicMsg.h"

#include <QPointer>
#include <QVector>

// A shape of straight segments through nodes (kind "POLY"): an open path, or closed (flag 8) and then filled
// solidly in the fill colour unless the pattern index is -1. Its tool places it node by node, a click each,
// and a double click ends it; a double click on a placed polygon turns node editing on (flag 9), in which each
// node is a handle. Nodes are relative to the origin, which every edit moves to their top-left corner.
//
// Stream: 50 node count (int16, when not 0), 51 line width and 52 line style (byte, when not 2 and 0),
// 53 fill colour (colour record, when not black), 54 pattern index (int16, when not -1), 55 the nodes, x then
// y of each (int16), always. A negative count, or more nodes than the stream holds, fails the read.
class CScPolygonMsg : public CScBaseGraphicMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropNodeCount = 50,
        kPropLineWidth = 51,
        kPropLineStyle = 52,
        kPropFillColor = 53,
        kPropPatternIndex = 54,
        kPropFirstNode = 55,
    };
    static constexpr unsigned int kFlagClosed = 1u << 8;
    static constexpr unsigned int kFlagReSelected = 1u << 9;
    static constexpr unsigned char kDefaultLineWidth = 2;

    Q_INVOKABLE explicit CScPolygonMsg(CScObject* superObject = nullptr);

    int GetNodeCount() const { return m_nodes.size(); }
    CMPoint GetNodePos(int index) const { return m_nodes.value(index); }
    // Recorded: x under 55 + 2i, y under 56 + 2i.
    void SetNodePos(int index, CMPoint point);
    // Not recorded: the insertion's own nodes.
    void AddNode(CMPoint point);
    bool IsClosed() const { return GetFlag(kFlagClosed); }
    void SetClosed(bool on) { SetFlag(kFlagClosed, on, true); }
    bool IsReSelected() const { return GetFlag(kFlagReSelected); }
    void SetReSelected(bool on) { SetFlag(kFlagReSelected, on, true); }
    unsigned char GetLineStyle() const { return m_nLineStyle; }
    short GetPatternIndex() const { return m_nPatternIndex; }
    CMColorRef GetFillColor() const { return m_fillColor; }
    void SetLineWidth(unsigned char width);
    void SetLineStyle(unsigned char style);
    void SetFillColor(const CMColorRef& color);
    void SetPatternIndex(short index);
    // The smallest rectangle holding every node, the null rectangle without nodes.
    CMRect GetNodeRect() const;

    short GetExtentX() const override;
    short GetExtentY() const override;
    unsigned char GetStrokeWidth() const override { return m_nLineWidth; }
    void SetStrokeWidth(unsigned char width) override { SetLineWidth(width); }
    void SetStrokeStyle(unsigned char style) override { SetLineStyle(style); }
    bool KeepsDirection() const override { return true; }
    void ScaleBy(int percent) override;
    short HitHandle(CMPoint point, int tolerance) override;
    int CursorForPart(short part) override;
    void DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute) override;
    void OnHandleDragEnd() override;
    void OnHandleDragStart() override;
    void DragEndHandle(CMPoint origin, CMPoint p) override;
    CMString HandleDragActionName() override;
    CMRect BandRect() override { return GetNodeRect(); }
    // Its nodes stand on the margin, without the half line width a box keeps inside it.
    int AlignedPosX(int code, CScPage* page) override;
    void ResetPrototype() override;
    int InsertionActionName() const override { return IsClosed() ? 296 : 295; }
    int SetAttribute(int code, int value, void* data) override;

    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;

    void DrawShape(CMDC* dc, CScScore* score) override;
    // A node's mark while the nodes are edited: a white square of 4 device pixels (6 for the node under the
    // pointer) outlined in the control-point colour, whatever the preference for control points says.
    static void DrawNodeMark(CMDC* dc, int x, int y, bool large);
    CMRect GetBoundRect() override;
    void CopyData(CScObject* other) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

protected:
    void ApplyProperty(int id, const void* value) override;
    // Reshaping node by node shows the nodes, not where the polygon belongs.
    bool ShowsAnchorLine() override { return !IsReSelected(); }

private:
    bool IsPrototype();
    // The end of an insertion: the moving node goes, the rest is placed when it is a shape.
    void FinishInsertion(CMDC* dc);
    // The origin to the nodes' top-left corner, the nodes rebased to it (recorded).
    void RebaseNodes();
    // Whether the corners of the nodes' rectangle are handles: selected alone, outside node editing, while
    // control points are shown.
    bool AreCornersShown();

    QVector<CMPoint> m_nodes;
    unsigned char m_nLineWidth = kDefaultLineWidth;
    unsigned char m_nLineStyle = 0;
    CMColorRef m_fillColor = CMColorRef(0, 0, 0);
    short m_nPatternIndex = -1;
    QPointer<CScObject> m_pStartPage;
    // A corner drag scales the nodes as they stood at its start, so that rounding never accumulates, and keeps
    // their proportions under the proportional modifier.
    QVector<CMPoint> m_savedNodes;
    float m_fDragAspect = 0.0f;
};
