#pragma once

#include "score/core/CScObject.h"

class CScBar;

// A measure-repeat sign in a bar (kind "BREP"): kind 0 repeats the bar before and stands in the middle of its
// bar, kind 1 repeats the two bars before and stands over the bar line at its bar's end, between the two bars
// it fills; other kinds show the two-bar sign and play nothing. One glyph of the music font, its x at the
// glyph's middle.
//
// Stream: tag 50 kind (int16, always), 51 size percent (int16) when not 100. Streams before version 1044
// wrote the kind as a byte when not 0; before 785 the sign's x was the glyph's left end.
class CScMeasReprizeMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
        kPropSizePercent = 51,
    };
    static constexpr unsigned short kFirstVersionWithWideKind = 1044;
    static constexpr unsigned short kFirstVersionWithCentredX = 785;

    Q_INVOKABLE explicit CScMeasReprizeMsg(CScObject* superObject = nullptr);

    short GetKind() const { return m_nKind; }
    // Recorded.
    void SetKind(short kind);
    int GetSizePercent() override { return m_nSizePercent; }
    void SetSizePercent(short percent);

    // The glyph's box at the sign's size, widened by 2 units on every side and centred on x = 0.
    CMRect GetGlyphRect();
    // The glyph, and the sign's brackets (its bracket kind) a little taller than the glyph on both sides.
    void Draw(CMDC* dc, CScScore* score) override;
    // The glyph's box, with both brackets when the sign has them.
    CMRect GetBoundRect() override;
    // 0 for a point in the bounds, edges included, while the sign is drawable; else -1.
    short HitPart(CMDC* dc, QPoint* point) override;
    // "SymZ" sets the size percent; "ChSS" (old size x 1000 + new) scales the staff-step offset, a change
    // from size 0 changes nothing; "BRAC" the bracket kind (the brackets measured again). "OffX"/"OffY"
    // (CScMoveRequest): the arrow keys make the sign again at the moved place (the bar under it); in a part
    // score only its own offsets move.
    int SetAttribute(int code, int value, void* data) override;
    // A copy into a bar stands where that bar's own sign would: its middle or its end, a line space up.
    CScObject* Clone(CScObject* super) override;
    // While empty bars show a rest, the sign decides whether its bar (and a two-bar sign's next bar) shows
    // one: those bars are drawn again whole.
    void Invalidate() override;
    // While placed from a palette a click puts the sign into the bar under it, in the middle of the bar (the
    // one-bar sign) or over its end (the two-bar sign), a line space above the staff; a bar that holds a sign
    // of the same kind takes nothing.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // The sign's place in a bar: its time from the bar's length and its kind, no offset, a line space up.
    void PlaceInBar(CScBar* bar);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    // Where the brackets were last drawn (the sign's frame); empty until drawn or after a change of their
    // shape.
    CMRect m_rcLeftBracket;
    CMRect m_rcRightBracket;
    short m_nKind = 0;
    short m_nSizePercent = 100;
    // Set while an older stream is read: its kind is one byte.
    bool m_bReadingByteKind = false;
};
