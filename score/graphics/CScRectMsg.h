#pragma once

#include "score/graphics/CScBaseGraphicMsg.h"

// A rectangle drawn by the user (kind "RECT"): from its origin over a signed width and height (negative only
// while a drag goes on), outlined with a line width (model units, 2 = half a point) and a pen style, filled
// solidly in the fill colour unless the pattern index is -1.
//
// Stream: 50 width, 51 height (int16), 52 line width, 53 line style (byte), 54 fill colour (16-byte colour
// record), 55 pattern index (int16), each only when it differs from its default (0, 0, 2, 0, black, -1).
// The ellipse has the same fields and form; the rounded rectangle numbers them past its corner radius.
class CScRectMsg : public CScBaseGraphicMsg
{
    Q_OBJECT

public:
    static constexpr unsigned char kDefaultLineWidth = 2;
    static constexpr short kNoPattern = -1;

    Q_INVOKABLE explicit CScRectMsg(CScObject* superObject = nullptr);

    short GetWidth() const { return m_nWidth; }
    short GetHeight() const { return m_nHeight; }
    unsigned char GetLineStyle() const { return m_nLineStyle; }
    CMColorRef GetFillColor() const { return m_fillColor; }
    short GetPatternIndex() const { return m_nPatternIndex; }
    bool IsFilled() const { return m_nPatternIndex != kNoPattern; }
    // Recorded.
    void SetWidth(short width);
    void SetHeight(short height);
    void SetLineWidth(unsigned char width);
    void SetLineStyle(unsigned char style);
    void SetFillColor(const CMColorRef& color);
    void SetPatternIndex(short index);

    short GetExtentX() const override { return m_nWidth; }
    short GetExtentY() const override { return m_nHeight; }
    void SetExtentX(short width) override { SetWidth(width); }
    void SetExtentY(short height) override { SetHeight(height); }
    unsigned char GetStrokeWidth() const override { return m_nLineWidth; }
    void SetStrokeWidth(unsigned char width) override { SetLineWidth(width); }
    void SetStrokeStyle(unsigned char style) override { SetLineStyle(style); }

    void DrawShape(CMDC* dc, CScScore* score) override;
    CMRect GetBoundRect() override;
    void CopyData(CScObject* other) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

protected:
    void ApplyProperty(int id, const void* value) override;
    enum Field
    {
        kFieldWidth,
        kFieldHeight,
        kFieldLineWidth,
        kFieldLineStyle,
        kFieldFillColor,
        kFieldPatternIndex,
    };
    // The property id, which is also the stream tag, of each field.
    virtual int FieldId(Field field) const { return 50 + field; }
    // What a leaf stores between the extent and the line (the rounded rectangle's corner radius).
    virtual bool WriteAfterExtent(QIODevice*) { return true; }
    // The fill ink: the fill colour, grey for a hidden symbol that is not selected.
    CMColorRef FillInk() const;
    // The outline with the symbol's pen.
    void SelectOutlinePen(CMDC* dc, CScScore* score);
    // True while the symbol is selected alone and control points are shown: only then can its corner handles
    // be grabbed.
    bool AreHandlesShown();

    short m_nWidth = 0;
    short m_nHeight = 0;
    unsigned char m_nLineWidth = kDefaultLineWidth;
    unsigned char m_nLineStyle = 0;
    CMColorRef m_fillColor = CMColorRef(0, 0, 0);
    short m_nPatternIndex = kNoPattern;
};
