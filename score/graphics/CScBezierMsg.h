#pragma once

#include "score/graphics/CScBaseGraphicMsg.h"

// A free cubic curve symbol (kind "BEZI"): four points relative to its position and a line width, placed in
// a bar. The slur command makes them for the systems a long slur passes through; the curve tool draws one as
// a slur-shaped arch from the press to the release (upward, downward with Ctrl), and its end points are
// handles (1 the start, 2 the end).
//
// Stream form: 50 line width, 51 line style (byte), each when not the default (2, 0); 52 always: a count
// byte (4) and the four points, int16 x then y each; then the base tags. Streams before version 1044 wrote
// 50 only when not 0 (their default) and 52 + 2i, 53 + 2i for x and y of point i, each when not zero.
class CScBezierMsg : public CScBaseGraphicMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropLineWidth = 50,
        kPropLineStyle = 51,
        kPropFirstPoint = 52,
    };
    static constexpr int kPointCount = 4;
    static constexpr unsigned char kDefaultLineWidth = 2;
    // The first stream version with the points in one block under tag 52.
    static constexpr unsigned short kFirstVersionWithPointBlock = 1044;

    Q_INVOKABLE explicit CScBezierMsg(CScObject* superObject = nullptr);

    // Curves of earlier files keep the three-point form (the flag bit): points 0 and 1 the ends, point 2 a
    // point the curve passes through, point 3 unused. They are drawn so until the first press converts them.
    static constexpr unsigned int kFlagOlded = 1u << 8;
    bool IsOlded() const { return GetFlag(kFlagOlded); }
    // Recorded.
    void SetOlded(bool on) { SetFlag(kFlagOlded, on, true); }
    // The control points c1 and c2 of the curve from a through m to e (c1 and c2 keep an x that cannot be
    // derived, where m lies straight above a or e).
    static void ConvertOldCurve(CMPoint a, CMPoint m, CMPoint e, CMPoint* c1, CMPoint* c2);
    unsigned char GetLineWidth() const { return m_nLineWidth; }
    unsigned char GetLineStyle() const { return m_nLineStyle; }
    CMPoint GetBezPos(int index) const;
    // Recorded, each only when it changes.
    void SetLineWidth(unsigned char width);
    void SetLineStyle(unsigned char style);
    void SetBezPos(int index, CMPoint point);

    // The extent is the end point; setting it arches the curve from the start to there.
    short GetExtentX() const override { return m_points[3][0]; }
    short GetExtentY() const override { return m_points[3][1]; }
    void SetExtentX(short x) override;
    void SetExtentY(short y) override;
    unsigned char GetStrokeWidth() const override { return m_nLineWidth; }
    void SetStrokeWidth(unsigned char width) override { SetLineWidth(width); }
    void SetStrokeStyle(unsigned char style) override { SetLineStyle(style); }
    bool KeepsDirection() const override { return true; }
    void ConstrainExtent() override {}
    // 1 the start, 2 the end; 3 and 4 the inner control points, only while they are shown.
    short HitHandle(CMPoint point, int tolerance) override;
    int CursorForPart(short part) override;
    // The end takes its control point along, the start its own; the inner points follow the pointer. The
    // inner points are kept horizontally between the ends.
    void DragEndHandle(CMPoint origin, CMPoint p) override;
    void DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    void OnHandleDragEnd() override;
    // A press with Control alone on the body drags the inner points only (the cursor then sizes vertically).
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    void CopyGestureState(CScBaseGraphicMsg* from) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    int DragActionName(bool resize) const override { return resize ? 311 : 310; }
    void ScaleBy(int percent) override;
    int InsertionActionName() const override { return 158; }

    void DrawShape(CMDC* dc, CScScore* score) override;
    CMRect GetBoundRect() override;
    // The curve as drawn, its stroke included: its end point says nothing of where the curve bows.
    CMRect BandRect() override { return GetBoundRect(); }
    // The box of the four points: what the curve spans, its bow included.
    CMRect AlignmentRect() override;
    // A curve lines its points up with the margin: its stroke tapers to nothing at the ends, so no half line
    // width is added as for a box.
    int AlignedPosX(int code, CScPage* page) override;
    void CopyData(CScObject* other) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

protected:
    void ApplyProperty(int id, const void* value) override;

private:
    bool AreInnerPointsShown();
    void DrawOldShape(CMDC* dc, CScScore* score);
    void ConvertFromOldForm(CScScore* score);
    void ClampCtrlPoints();
    // A curve whose end lies left of its start is turned round: the origin moves to the left end and the
    // points are taken in the other order, so the same curve is drawn.
    void StartAtLeftEnd();
    // The control points of a slur's arch over the chord from the start to the end point.
    void ArchTo(CMPoint end);

    // The part of a body drag with Control held, which moves only the inner points.
    static constexpr short kInnerPointsPart = 5;
    bool m_bDownward = false;
    bool m_bDirCtrl = false;
    // Where the pointer was at the last step of that drag, on the drawing plane.
    CMPoint m_ptLastDrag;
    unsigned char m_nLineWidth = kDefaultLineWidth;
    unsigned char m_nLineStyle = 0;
    short m_points[kPointCount][2] = {};
};
