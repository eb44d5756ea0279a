#pragma once

#include "score/graphics/CScBaseGraphicMsg.h"

// The fields and behaviour the three braces share: a signed box from the origin to (width, height) whose
// width tells the side the brace opens to, so neither an insertion nor a drag makes it positive; no
// proportional modifier; "BaPl" turns the brace to the other side about its origin.
//
// Stream: 50 width, 51 height (int16, signed), 52 line width, 53 line style (byte), each only when it differs
// from its default (0, 0, 2, 0).
class CScBraceShapeMsg : public CScBaseGraphicMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropWidth = 50,
        kPropHeight = 51,
        kPropLineWidth = 52,
        kPropLineStyle = 53,
    };
    static constexpr unsigned char kDefaultLineWidth = 2;
    static constexpr int kCursorPointingHand = 13;

    Q_INVOKABLE explicit CScBraceShapeMsg(CScObject* superObject = nullptr);

    short GetWidth() const { return m_nWidth; }
    short GetHeight() const { return m_nHeight; }
    unsigned char GetLineStyle() const { return m_nLineStyle; }
    // Recorded.
    void SetWidth(short width);
    void SetHeight(short height);
    void SetLineWidth(unsigned char width);
    void SetLineStyle(unsigned char style);

    short GetExtentX() const override { return m_nWidth; }
    short GetExtentY() const override { return m_nHeight; }
    void SetExtentX(short width) override { SetWidth(width); }
    void SetExtentY(short height) override { SetHeight(height); }
    unsigned char GetStrokeWidth() const override { return m_nLineWidth; }
    void SetStrokeWidth(unsigned char width) override { SetLineWidth(width); }
    void SetStrokeStyle(unsigned char style) override { SetLineStyle(style); }
    bool KeepsDirection() const override { return true; }
    void ConstrainExtent() override {}
    // The pointing hand while the tool draws one.
    int InsertionCursor() const override { return kCursorPointingHand; }
    int SetAttribute(int code, int value, void* data) override;

    CMRect GetBoundRect() override;
    void CopyData(CScObject* other) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

protected:
    void ApplyProperty(int id, const void* value) override;

    short m_nWidth = 0;
    short m_nHeight = 0;
    unsigned char m_nLineWidth = kDefaultLineWidth;
    unsigned char m_nLineStyle = 0;
};

// A square bracket drawn by the user (kind "BRAC"): a vertical stroke on x = 0 with an arm at its top and at
// its bottom running to x = width. Its four corners are its handles: 1 (0, 0), 2 (width, height),
// 3 (width, 0), 4 (0, height). Drawn without antialiasing, so that its straight strokes stay sharp.
class CScBraceMsg : public CScBraceShapeMsg
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScBraceMsg(CScObject* superObject = nullptr);

    short HitHandle(CMPoint point, int tolerance) override;
    int CursorForPart(short part) override;
    void DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute) override;
    int InsertionActionName() const override { return 155; }
    int DragActionName(bool resize) const override { return resize ? 309 : 308; }
    void DrawShape(CMDC* dc, CScScore* score) override;
    int SetAttribute(int code, int value, void* data) override;

protected:
    int AlignedPosX(int code, CScPage* page) override;
};
