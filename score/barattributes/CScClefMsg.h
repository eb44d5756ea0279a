#pragma once

#include "foundation/core/CMColorRef.h"
#include "score/core/CScObject.h"

#include <QChar>

class CMDC;
class CScBar;
class CScScore;
class CScStaff;

// A clef inside a bar (kind "CLEF"): a clef change in force from its time on, or a small courtesy clef at
// the bar's end. The clef at a bar's start is the bar's clef type; the bar draws it through a temporary clef.
//
// Clef types: 0 none, 1 treble, 2 bass, 3 to 6 C clefs on lines 1 to 4, 7 and 8 combined clefs in alto and
// tenor position, 9 and 10 treble with 8 above and below, 11 and 12 bass with 8 above and below, 13
// percussion, 14 double G clef, 15 tablature, 16 none for a number staff, 17 and 18 combined clefs in treble
// position. Stream: tags 50 type, 51 size, 52 line kind, always written, defaults included.
class CScClefMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropClefType = 50,
        kPropClefSize = 51,
        kPropStaffLineKind = 52,
    };

    Q_INVOKABLE explicit CScClefMsg(CScObject* superObject = nullptr);

    unsigned char GetClefType() const { return m_nClefType; }
    // Recorded; also brings the type's staff-line kind (0 for types 0 and 16, 7 for 15, 6 for the others)
    // and drops the cached rectangle, even when the type is unchanged.
    void SetClefType(unsigned char type);
    unsigned char GetClefSize() const { return m_nClefSize; }
    // Recorded; nothing when unchanged.
    void SetClefSize(char size);
    unsigned char GetStaffLineKind() const { return m_nStaffLineKind; }
    void SetStaffLineKind(char kind);

    // The staff-line kind a clef type brings with it.
    static unsigned char GetLineKindOfClef(unsigned char type);
    // The font size the clef is drawn at for a line space: 4 line spaces scaled by the clef's size.
    int GetClefFontSize(int lineSpace) const;
    // The glyph of a type (0 when the type draws none) and through offsetY the origin's offset below the
    // staff's bottom line at the line space s and this clef's size.
    QChar GetClefGlyph(unsigned char type, int s, int* offsetY) const;
    // Draws (or with draw false only measures) the clef at its origin with the staff's line space; answers
    // the width of the main glyph and keeps the drawn rectangle as the cached one.
    int DrawClef(CMDC* dc, CScScore* score, CScStaff* staff, const CMColorRef& color, bool draw);
    // A courtesy clef at the end of its bar: behind the bar's last chord or rest and, unless it stands within
    // an eighth of the bar's end, reaching into the bar's right margin.
    bool IsEndOfBarClef();
    // Moves the clef to an x of its bar and places the bar's heads for the clef now in force.
    void MoveToX(int x);

    void CopyClef(CScClefMsg* other);

    // Placing a clef from the palette (the clef is the object being inserted; the point is in its page's
    // frame): at the start of a bar it changes the clef from that bar on (on the first bar a percussion,
    // tablature or number clef changes the staff type with it); inside a bar it inserts a clef change.
    // Each asks the "Change Clef" question first and changes nothing when it is cancelled.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // While it waits to be placed: drawn into dc on the staff of the bar under the pointer; false off every
    // bar. A placed clef is dragged sideways inside its bar, between the note start and the end area, as one
    // "CleM" step that its release closes; the heads behind it are re-placed under the clef then in force.
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // The pointing hand while it waits to be placed; the move cursor over a placed clef's body.
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    // An arrow key's or the inspector's offset: the clef moves inside its bar, stopping one unit before the
    // end area, as a "CleM" step. False when nothing moved.
    bool OffsetX(int dx);
    // Forgets a drag left open (process reset).
    static void ResetDragState();
    // A 75 % clef change at this clef's time and x in the bar; the notes behind it are re-placed up to the
    // next clef change. One transaction.
    void InsertClefInBar(CScBar* bar);
    void CopyData(CScObject* other) override;
    // Never recorded: a clef is copied whole.
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    // The time follows the x without snapping to a time slice; an x outside the note area keeps its rest as
    // the offset from that time.
    void SetPosX(int x) override;
    bool OnDelete(bool invalidate) override;
    // "DelO" deletes the clef change and re-places the notes behind it under the clef in force there again,
    // on into the following bars up to the next clef change. "OffX" nudges it (OffsetX), "CgSu" anchors it to
    // its page (value not 0) or back to the bar under it.
    int SetAttribute(int code, int value, void* data) override;
    CMRect GetBoundRect() override;
    CMRect GetTotalBoundRect() override;
    void Draw(CMDC* dc, CScScore* score) override;

private:
    int GetLineSpaceForRect();
    bool MouseDownOnPlacedClef(CMDC* dc, QPoint* point, int modifiers);
    bool MouseMoveOnPlacedClef(QPoint* point);

    unsigned char m_nClefType = 1;
    unsigned char m_nClefSize = 100;
    unsigned char m_nStaffLineKind = 6;
};
