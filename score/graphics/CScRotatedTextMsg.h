#pragma once

#include "foundation/io/CMMemBuffer.h"
#include "score/graphics/CScBaseGraphicMsg.h"

#include <QPolygon>
#include <QStringList>

#include <functional>

class CMTE_Property;
class CMTextEditor;

// A block of text whose lines run along a direction (kind "ROTE"): the baseline from the origin to origin +
// (width, height) carries the first line, every further line runs parallel to it on the right-hand side of
// the direction of writing, and the whole block scales by its size percent about the origin. The tool draws
// the baseline (a click gives a level one), asks for the words and places the text in one "MgCr" step (no
// words: one empty line; a cancel: nothing).
//
// The text is a line list: per line a 32-bit big-endian metrics word (two 16-bit halves, each a quarter of
// the line's height), a 32-bit big-endian byte count and the line's rich-text content. The list stays below
// 32,768 bytes, the limit of its stream count; a longer one is refused.
//
// Stream: 50 width, 51 height (int16, when not 0), 52 the line list as a 16-bit count and its bytes
// (always), 53 size percent (int16, when not 100).
class CScRotatedTextMsg : public CScBaseGraphicMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropWidth = 50,
        kPropHeight = 51,
        kPropText = 52,
        kPropSizePercent = 53,
    };
    static constexpr int kMaximumTextBytes = 32767;
    // A click places a level baseline of this length.
    static constexpr short kClickedWidth = 400;
    static constexpr int kPointSize = 12;
    // Font sizes above this are taken as this.
    static constexpr int kMaximumFontSize = 90;

    Q_INVOKABLE explicit CScRotatedTextMsg(CScObject* superObject = nullptr);

    short GetWidth() const { return m_nWidth; }
    short GetHeight() const { return m_nHeight; }
    const CMMemBuffer& GetTextBuffer() const { return m_text; }
    // Recorded.
    void SetWidth(short width);
    void SetHeight(short height);
    void SetSizePercent(short percent);
    // Recorded; false, with nothing changed, for a list of 32,768 bytes or more.
    bool SetTextBuffer(const CMMemBuffer& lines);
    // The plain texts of the lines, and a line list of plain lines.
    QStringList GetLineTexts() const;
    bool SetLineTexts(const QStringList& lines);
    static CMMemBuffer MakeLineList(const QStringList& lines);
    // The text properties of the first line (font, style, size, colour, spacing); the defaults without one.
    void GetTextProperty(CMTE_Property* property) const;
    // Single values of the first line's properties, as the font page of the inspector reads them.
    int GetLineAdjust() const;
    int GetHSpace() const;
    int GetVSpaceValue() const;
    bool GetVSpaceMode() const;
    int GetSizePercent() override { return m_nSizePercent; }

    short GetExtentX() const override { return m_nWidth; }
    short GetExtentY() const override { return m_nHeight; }
    void SetExtentX(short width) override { SetWidth(width); }
    void SetExtentY(short height) override { SetHeight(height); }
    bool KeepsDirection() const override { return true; }
    void ConstrainExtent() override;
    void ScaleBy(int percent) override;
    short HitHandle(CMPoint point, int tolerance) override;
    int CursorForPart(short part) override;
    void DragEndHandle(CMPoint origin, CMPoint p) override;
    void DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute) override;
    bool PlaceByClick(CScScore* score, CScObject* page, CMPoint onPage) override;
    int InsertionActionName() const override { return 157; }
    int DragActionName(bool resize) const override { return resize ? 292 : 291; }
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // A double click on the text, outside placing: the text is what the next command is meant for, so the
    // other selected symbols leave the selection and it stays selected alone. False beside it.
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    // Besides the family's codes: the font commands "FtNm" (CMString), "FtSt" (one byte), "FtSz" (int32, at
    // most 90), "HSpc" (int32) and "VSpc" (int32 mode, a double value at byte 8) change every line, not while
    // the text is inside a user symbol; "SetC" colours the text and every line; "SymZ" sets the size percent.
    // Each is one recorded change of the text.
    int SetAttribute(int code, int value, void* data) override;
    // A "MOFS" step that ends with a rotated text as its data hands this text that text's lines.
    void CompleteAction(int code, void* data) override;

    void DrawShape(CMDC* dc, CScScore* score) override;
    // The handle box joined with the frame of the lines.
    CMRect GetBoundRect() override;
    // A handle, else the body anywhere inside the frame of the lines.
    short HitPart(CMDC* dc, QPoint* point) override;
    // The frame of the lines turned onto the baseline, at the size percent, relative to the start point:
    // start, end, and the two corners across from them; empty for a baseline of no length.
    QPolygon TextFrame() const;
    void CopyData(CScObject* other) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

protected:
    void ApplyProperty(int id, const void* value) override;
    // The baseline at the size percent joined with the frame of the lines.
    CMRect AlignmentRect() override;

private:
    struct Line
    {
        int nMetricsSum = 0;
        int nMetricsWord = 0;
        CMMemBuffer content;
    };
    // The records of the line list; false when the bytes do not hold whole records.
    bool ReadLines(QVector<Line>* lines) const;
    // Every line loaded into an editor, changed and saved again (a change may set the metrics word), as one
    // recorded change of the text. False when the text does not read or the new one would be too long.
    bool RebuildLines(const std::function<bool(CMTextEditor*, int*)>& change);
    void ApplyFontCommand(int code, void* data);
    void ApplyColor(const CMColorRef& color);
    // The baseline of a handle drag from its start to a point at the drawn size (the size percent applied),
    // limited to the 16-bit range, with the proportional modifier's rule, and never with a component of 0.
    void SetDraggedBaseline(int drawnX, int drawnY);
    // The text of one empty line, which a new text starts from.
    void EnsureOneLine();

    short m_nWidth = 0;
    short m_nHeight = 0;
    short m_nSizePercent = 100;
    CMMemBuffer m_text;
};
