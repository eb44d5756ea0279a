#pragma once

#include "score/graphics/CScBaseGraphicMsg.h"

// A straight line drawn by the user (kind "LINE") from its origin to origin + (width, height), with
// arrowheads by its arrow kind: 0 none, 1 at the start, 2 at the end, 3 at both. It keeps the direction it
// was drawn in; its two handles are its start (1) and its end (2). With Shift or Ctrl alone a dragged end
// snaps to the horizontal, the vertical or a diagonal.
//
// Stream: 50 width, 51 height (int16), 52 line width, 53 line style, 54 arrow kind (byte), each only when it
// differs from its default (0, 0, 2, 0, 0).
class CScLineMsg : public CScBaseGraphicMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropWidth = 50,
        kPropHeight = 51,
        kPropLineWidth = 52,
        kPropLineStyle = 53,
        kPropArrowKind = 54,
    };
    static constexpr unsigned char kDefaultLineWidth = 2;

    Q_INVOKABLE explicit CScLineMsg(CScObject* superObject = nullptr);

    short GetWidth() const { return m_nWidth; }
    short GetHeight() const { return m_nHeight; }
    unsigned char GetLineStyle() const { return m_nLineStyle; }
    unsigned char GetArrowKind() const { return m_nArrowKind; }
    // Recorded.
    void SetWidth(short width);
    void SetHeight(short height);
    void SetLineWidth(unsigned char width);
    void SetLineStyle(unsigned char style);
    void SetArrowKind(unsigned char kind);

    short GetExtentX() const override { return m_nWidth; }
    short GetExtentY() const override { return m_nHeight; }
    void SetExtentX(short width) override { SetWidth(width); }
    void SetExtentY(short height) override { SetHeight(height); }
    unsigned char GetStrokeWidth() const override { return m_nLineWidth; }
    void SetStrokeWidth(unsigned char width) override { SetLineWidth(width); }
    void SetStrokeStyle(unsigned char style) override { SetLineStyle(style); }
    bool KeepsDirection() const override { return true; }
    // The angle snap: horizontal within 22.5 degrees, vertical likewise, else a diagonal of the shorter side.
    void ConstrainExtent() override;
    // The snap itself on a vector (w, h); the polygon snaps its last segment with it.
    static void SnapToAngle(int* w, int* h);
    short HitHandle(CMPoint point, int tolerance) override;
    int CursorForPart(short part) override;
    void DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute) override;
    int InsertionActionName() const override { return 156; }
    int DragActionName(bool resize) const override { return resize ? 302 : 301; }
    int SetAttribute(int code, int value, void* data) override;

    void DrawShape(CMDC* dc, CScScore* score) override;
    CMRect GetBoundRect() override;
    void CopyData(CScObject* other) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

protected:
    void ApplyProperty(int id, const void* value) override;
    int AlignedPosX(int code, CScPage* page) override;

private:
    short m_nWidth = 0;
    short m_nHeight = 0;
    unsigned char m_nLineWidth = kDefaultLineWidth;
    unsigned char m_nLineStyle = 0;
    unsigned char m_nArrowKind = 0;
};
