#pragma once

#include "score/core/CScObject.h"

class CScBar;

// A dynamic mark in a bar (kind "DYNA"): one of the fixed marks, or kind 0, which shows its free text. The
// share recognition needs: what the mark says; drawing and its playback effect come with the dynamics' work.
//
// Stream: tag 50 kind (int16, always), 51 free text when not empty, 52 size percent (int16) when not 100.
// Streams before version 1044 wrote the kind only when it was not 0, the kind a mark had then by default.
class CScDynamicMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
        kPropString = 51,
        kPropSizePercent = 52,
    };
    // The first stream version in which the kind is always written.
    static constexpr unsigned short kFirstVersionWithKindAlways = 1044;
    // Streams before this one kept a mark's x at the left end of its letters, not at their middle.
    static constexpr unsigned short kFirstVersionWithCentredX = 772;
    // Kinds 1 to 17: ppp, pp, p, mp, mf, f, ff, fff, sfz, sffz, fp, fz, sf, sfp, sp, sff, ffz.
    static constexpr short kMaxKind = 17;

    Q_INVOKABLE explicit CScDynamicMsg(CScObject* superObject = nullptr);

    short GetDynamicKind() const { return m_nKind; }
    CMString GetDynamicString() const { return m_text; }
    // The text the mark shows: its free text for kind 0, else the printed letters of its kind.
    CMString GetDynamicText() const;
    // Recorded setters; the text is changed only when it differs.
    void SetDynamicKind(short kind);
    void SetDynamicString(const CMString& text);
    // The letters typed for a mark: one of the seventeen kinds' letters (compared exactly, case included)
    // gives that kind and no free text; any other letters make a kind 0 mark showing them. Recorded.
    void SetDynamicText(const CMString& text);
    // Not empty, and only letters dynamics are written with: f, m, p, r, s and z, in either case.
    static bool IsDynamicText(const CMString& text);
    int GetSizePercent() override { return m_nSizePercent; }
    void SetSizePercent(short percent);
    // Width of the mark's letters in the music font at size 100; 0 for an empty text or one that is not
    // made of dynamic letters.
    int GetTextWidth() const;

    // The playback velocity, kept in the mark's effect; kNoVelocity when it has none.
    static constexpr unsigned char kNoVelocity = 128;
    unsigned char GetVelocity() const;
    // Recorded: kNoVelocity removes the effect, any other value replaces it unless it already holds that value.
    void SetVelocity(unsigned char velocity);
    // Kinds ppp to fff take the score's dynamic value of their step; the others play without a velocity.
    void DeriveVelocity();

    // Object flag 8: the in-place entry types over the letters, which are not drawn on the page meanwhile
    // (the entry shows them). Never recorded; a copy starts without it, and undo or redo of a base property
    // clears it.
    static constexpr unsigned int kFlagInPlaceEdited = 1u << 8;
    bool IsInPlaceEdited() const { return GetFlag(kFlagInPlaceEdited); }
    void SetInPlaceEdited(bool on) { SetFlag(kFlagInPlaceEdited, on, false); }

    // Set while a mark taken from its note is dragged: it then keeps its bar and time and only its offsets
    // change. A run-time state: neither stored, copied nor recorded.
    bool GetClosedToStem() const { return m_bClosedToStem; }
    void SetClosedToStem(bool on) { m_bClosedToStem = on; }

    // Snaps the mark in a bar to the chord nearest the point, or to the bar's beat grid when a beat lies
    // nearer; with apply it takes that time, x and x offset from the time slice, and stands half a line
    // space below the staff (or the chord reaching under it), above it when the modifiers ask. The point
    // gets the snapped x and the entry's y, 2.5 line spaces under the staff or the chord. Nothing without a
    // time signature.
    void PlaceInBar(CScBar* bar, CMPoint* point, bool apply, int modifiers);

    // "BRAC" the bracket kind in the value's low byte, recorded; "RpDy": the selection's dynamics take the kind
    // the data points to (a short), recorded. "ChKn" the next
    // fixed mark (after ffz ppp; a free text keeps its text), "DyVa" the velocity in the value's low byte,
    // "DSPl" the score's velocity again for ppp to fff, "SymZ" the size percent; "ChSS" (old size x 1000 +
    // new) scales the offsets, a change from size 0 changes nothing; "OffX"/"OffY" are the arrow keys' moves.
    int SetAttribute(int code, int value, void* data) override;
    // Drawn in the music font (or its text font) at its offset from the bar, within the brackets of its
    // bracket kind, which stand 8 units over and under its letters; measured on first need.
    void Draw(CMDC* dc, CScScore* score) override;
    // Draws the letters (or a free text's words) with the brackets beside them and keeps the rectangles
    // they were drawn in.
    void DrawDynamic(CMDC* dc, CScScore* score);
    CMRect GetBoundRect() override;
    // The letters' box alone, without the brackets, as last drawn (measured on first need).
    CMRect GetBodyRect();
    // Met anywhere in the letters' box, edges included, inked or not; not on its brackets, nor while hidden.
    short HitPart(CMDC* dc, QPoint* point) override;
    // While placed from a palette (the view draws it at the pointer) a click makes it in the bar under it.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // Outside placement a double click opens the mark's in-place entry.
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    // "MOFS": the letters typed over the counterpart in another score (the data) are taken here too.
    void CompleteAction(int code, void* data) override;
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    // Streams that wrote no kind for a free text read as one; older ones move the mark to its middle.
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    // The arrow keys' move (the request a CScMoveRequest): a page's mark moves on the page; a mark at a note,
    // and every mark of a part score, leans from its time by its offsets; one on a bare beat is made again at
    // its new place, reported in the request.
    void MoveByArrowKey(bool horizontal, void* request);
    // The placement click of a template closed to the stem: opens the dynamics entry on the mark under the
    // point, else at the place a mark there would take, with the owning bar as the entry's target.
    void OpenTypingEntry(QPoint* point, int modifiers);

    // The mark's own drawn area (figure and brackets) as last drawn, without the anchor arrow the repaint area
    // also holds while it is selected; never stored.
    CMRect m_drawnBody;
    // The letters' box, without brackets or arrow, as last drawn; never stored.
    CMRect m_letters;
    // The brackets of the mark's bracket kind beside its letters, as last drawn; never stored.
    CMRect m_rcLeftBracket;
    CMRect m_rcRightBracket;
    bool m_bClosedToStem = false;
    short m_nKind = 1;
    short m_nSizePercent = 100;
    CMString m_text;
};
