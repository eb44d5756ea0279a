#pragma once

#include "score/graphics/CScBaseGraphicMsg.h"

// An arpeggio line in a bar (kind "ARPE"): a wavy vertical line of the given height before a chord, which
// rolls the chord in playback: upwards, or from the top with the play-to-down flag (object flag 9), one note
// every quarter / divisions-per-beat ticks. Flag 8 draws it with the thick glyph. The line runs from the
// origin down by the height (up when negative); the width is no user value and stays 0 from every edit.
// Its tool places one before the chord right of a click, or draws one as long as the drag.
//
// Stream: tags 50 width and 51 height (int16 each, model units, when not 0), 52 arrow kind (byte, when not 0:
// 1 a head at the start, 2 at the end, 3 both), 53 divisions per beat (int16, when not 48). Streams before
// version 1048 held the divisions under 52 and the arrow kind under 53, and always the width and height.
class CScArpeggioMsg : public CScBaseGraphicMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropWidth = 50,
        kPropHeight = 51,
        kPropArrowKind = 52,
        kPropDivPerBeat = 53,
    };
    // The first stream version with the arrow kind under 52 and the divisions under 53.
    static constexpr unsigned short kFirstVersionWithArrowKind52 = 1048;
    static constexpr unsigned int kFlagThick = 1u << 8;
    static constexpr unsigned int kFlagPlayToDown = 1u << 9;
    static constexpr short kDefaultDivPerBeat = 48;

    Q_INVOKABLE explicit CScArpeggioMsg(CScObject* superObject = nullptr);

    short GetWidth() const { return m_nWidth; }
    short GetHeight() const { return m_nHeight; }
    void SetWidth(short width);
    void SetHeight(short height);
    bool IsPlayToDown() const { return GetFlag(kFlagPlayToDown); }
    void SetPlayToDown(bool on) { SetFlag(kFlagPlayToDown, on, true); }
    bool IsThicked() const { return GetFlag(kFlagThick); }
    void SetThicked(bool on) { SetFlag(kFlagThick, on, true); }
    short GetDivPerBeat() const { return m_nDivPerBeat; }
    // Recorded.
    void SetDivPerBeat(short divisions);
    unsigned char GetArrowKind() const { return m_nArrowKind; }
    void SetArrowKind(unsigned char kind);
    // Drawn upright (a width of 0, or a height of ten widths or more) rather than slanted.
    bool IsVertical() const;
    // The waves (and arrowheads) as drawn, from the music font's wave glyph.
    CMRect GetBoundRect() override;
    // The band takes it by what it draws, as the bound rectangle already is.
    CMRect BandRect() override { return GetBoundRect(); }
    short HitPart(CMDC* dc, QPoint* point) override;
    // The axis with a line space on every side: the room the wave may swing into, which spacing keeps
    // between the line and its chord.
    CMRect GetSwingRect();

    short GetExtentX() const override { return m_nWidth; }
    short GetExtentY() const override { return m_nHeight; }
    // Edits never give it a horizontal extent.
    void SetExtentX(short) override {}
    void SetExtentY(short height) override { SetHeight(height); }
    bool KeepsDirection() const override { return true; }
    void ConstrainExtent() override {}
    short HitHandle(CMPoint point, int tolerance) override;
    // A handle shows the vertical resize cursor on a line slanting up to the right or down to the left, the
    // horizontal one otherwise (an upright line too).
    int CursorForPart(short part) override;
    // The cross while the tool places one.
    int InsertionCursor() const override;
    int InsertionActionName() const override { return 127; }
    int DragActionName(bool resize) const override { return resize ? 315 : 314; }
    bool PlaceByClick(CScScore* score, CScObject* page, CMPoint onPage) override;
    int SetAttribute(int code, int value, void* data) override;

    void DrawShape(CMDC* dc, CScScore* score) override;
    void CopyData(CScObject* other) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

protected:
    void ApplyProperty(int id, const void* value) override;

private:
    // The baseline of the lowest wave drawn; 0 when the line is too short for one.
    int LastWaveBaseline();
    // The swing and the bound rect together, for redrawing.
    CMRect RedrawRect();
    // The heads of the arrow kind: 1 at the start, 2 at the end, 3 at both.
    void DrawArrowHeads(CMDC* dc, const CMColorRef& color);
    short m_nWidth = 0;
    short m_nHeight = 0;
    short m_nDivPerBeat = kDefaultDivPerBeat;
    unsigned char m_nArrowKind = 0;
};
