#pragma once

#include "score/graphics/CScBaseGraphicMsg.h"

// Two or three parallel lines drawn by the user (kind "MULT"): a base line from the origin to origin +
// (width, height) and one or, tripped (object flag 8), two more beside it, each gap + line width further
// across (to the right of a steep base line, below any other). Its handles are the base line's start (1) and
// end (2) and the far end of the last line (3), which sets the gap (4 to 120 units). A part score cuts a line
// that starts before its bar unless it is tripped.
//
// Stream: 50 width, 51 height (int16, when not 0), 52 gap (int16, when not 8), 53 line width and 54 line
// style (byte, when not 2 and 0).
class CScMultiLineMsg : public CScBaseGraphicMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropWidth = 50,
        kPropHeight = 51,
        kPropGap = 52,
        kPropLineWidth = 53,
        kPropLineStyle = 54,
    };
    static constexpr unsigned int kFlagTriped = 1u << 8;
    static constexpr short kDefaultGap = 8;
    static constexpr unsigned char kDefaultLineWidth = 2;
    static constexpr short kMinimumGap = 4;
    static constexpr short kMaximumGap = 120;

    Q_INVOKABLE explicit CScMultiLineMsg(CScObject* superObject = nullptr);

    bool IsTriped() const { return GetFlag(kFlagTriped); }
    // Recorded.
    void SetTriped(bool on) { SetFlag(kFlagTriped, on, true); }
    short GetWidth() const { return m_nWidth; }
    short GetHeight() const { return m_nHeight; }
    short GetGapLine() const { return m_nGap; }
    unsigned char GetLineStyle() const { return m_nLineStyle; }
    void SetWidth(short width);
    void SetHeight(short height);
    void SetGapLine(short gap);
    void SetLineWidth(unsigned char width);
    void SetLineStyle(unsigned char style);
    // Steep: more down than across; the other lines then stand beside it, else below it.
    bool IsSteep() const;
    // The lines beside the base line (1, or 2 tripped) and the step between two of them.
    int GetExtraLineCount() const { return IsTriped() ? 2 : 1; }
    int GetLineStep() const { return m_nGap + m_nLineWidth; }

    short GetExtentX() const override { return m_nWidth; }
    short GetExtentY() const override { return m_nHeight; }
    void SetExtentX(short width) override { SetWidth(width); }
    void SetExtentY(short height) override { SetHeight(height); }
    unsigned char GetStrokeWidth() const override { return m_nLineWidth; }
    void SetStrokeWidth(unsigned char width) override { SetLineWidth(width); }
    void SetStrokeStyle(unsigned char style) override { SetLineStyle(style); }
    bool KeepsDirection() const override { return true; }
    void ConstrainExtent() override;
    void ScaleBy(int percent) override;
    short HitHandle(CMPoint point, int tolerance) override;
    int CursorForPart(short part) override;
    int InsertionCursor() const override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    void CopyGestureState(CScBaseGraphicMsg* from) override;
    void DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute) override;
    void ResetPrototype() override;
    int InsertionActionName() const override { return 167; }
    int DragActionName(bool resize) const override { return resize ? 300 : 299; }
    int SetAttribute(int code, int value, void* data) override;

    void DrawShape(CMDC* dc, CScScore* score) override;
    CMRect GetBoundRect() override;
    void CopyData(CScObject* other) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

protected:
    void ApplyProperty(int id, const void* value) override;
    // The base line alone: the lines beside it may stand out of the band.
    CMRect BandRect() override { return ExtentRect(); }
    int AlignedPosX(int code, CScPage* page) override;

private:
    // The rectangle of every line, normalised.
    CMRect LinesRect() const;

    short m_nWidth = 0;
    short m_nHeight = 0;
    short m_nGap = kDefaultGap;
    unsigned char m_nLineWidth = kDefaultLineWidth;
    unsigned char m_nLineStyle = 0;
    // Where a gap drag took the handle, on the pages, and the gap then.
    CMPoint m_gapGrab;
    short m_nGapAtGrab = kDefaultGap;
};
