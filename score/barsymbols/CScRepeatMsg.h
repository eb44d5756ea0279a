#pragma once

#include "score/core/CScObject.h"

class CScBar;

// The measure-repeat sign of a bar placed from the palette (kind "REPT"): kind 0 repeats the bar before,
// kind 1 the two bars before and is drawn across the bar line between the two bars it fills. Placing it
// empties the bars it covers of notes, rests and lyrics and sets their free-time flag, by which playback
// plays them as repeats. It is a bar's own child, unlike the bar-level symbols of a column.
//
// Stream: tag 50 kind (int16, always), then the base tags.
class CScRepeatMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
    };

    Q_INVOKABLE explicit CScRepeatMsg(CScObject* superObject = nullptr);

    short GetKind() const { return m_nKind; }
    // Recorded; nothing when unchanged.
    void SetKind(short kind);

    // A one-bar sign needs a bar that is no repeat already; a two-bar sign also a next bar that is none.
    bool CanPlaceInBar(CScBar* bar);
    // Sets or clears (recorded) the free-time flag of the sign's bar and, for kind 1, of the next bar.
    void SetBarsFreeTime(bool on);
    // Gives the sign its place in the bar: over the middle of the note area, a two-bar sign on the bar line
    // that ends the bar.
    void PlaceInBar(CScBar* bar);
    // Draws the sign's glyph at the origin and fills its rectangle.
    void DrawRepeat(CMDC* dc, CScScore* score);

    // Puts a copy of the sign into the bar (or gives the bar's own sign the kind): the bar, and for a two-bar
    // sign the next one, lose their sign, and with clear their chords, rests and lyrics; the flags are set.
    static void SetRepeatMsgInBar(CScBar* bar, CScRepeatMsg* sign, bool clear);
    // Takes the bar's sign out again, clearing the flags it set.
    static void RemoveRepeatMsgFromBar(CScBar* bar);
    // True when the bar holds nothing the sign would delete but whole rests: no chord, no shorter rest.
    static bool IsRestOnly(CScBar* bar);
    // Places a copy of this template sign into the bar in one "MgCr" step, after asking (OK or Cancel) when
    // the bar holds notes. False, with nothing changed, when the bar cannot take the sign (a two-bar sign in
    // the last bar, a bar that repeats already) or the user cancels.
    bool PlaceWithQuestion(CScBar* bar);
    // The box of the kind's glyph at the sign's size, grown by 4; empty for a glyph without a box.
    CMRect GetGlyphRect();
    // The warning shown before a placement deletes notes.
    static QString WarningText(short kind);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    static constexpr unsigned short kVersionWithUnusedKind = 1024;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    // Placing: the base's pointing hand; otherwise the pointing hand over the sign.
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    CMRect GetBoundRect() override;
    void Draw(CMDC* dc, CScScore* score) override;
    short HitPart(CMDC* dc, QPoint* point) override;
    // While the score places a sign, a click in a bar that can take it asks before notes go, then places it
    // in one "MgCr" step; otherwise a click selects the sign.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    int SetAttribute(int code, int value, void* data) override;

private:
    short m_nKind = 0;
    short m_nGlyphWidth = 0;
};
