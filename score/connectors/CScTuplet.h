#pragma once

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "score/core/CScObject.h"

class CMRectsBound;
class CScBaseNote;

// A tuplet (kind "TUPL") in its part's multi-node list: a run of chords and rests of one voice, A notes played
// in the time of B, so each note's played length is its written length times B / A. It owns no notes: it
// names its first and last note, and every note of the run holds it in its tuplet list.
//
// Of its own it keeps the two numbers, how it shows (a display byte: bracket shape in the high four bits,
// number style in the low four; flags 8 two numbers, 9 link line, 10 join to the note heads), the offsets of
// the bracket ends from the first and last note, the hook height, the number's offset and a user text. Every
// point is derived from the notes at each use, so the bracket follows them when they move. Model units, y
// downward.
class CScTuplet : public CScObject
{
    Q_OBJECT

public:
    // Property ids; 52 to 62 are also the stream tags.
    enum Property
    {
        kPropFirstNote = 50,
        kPropLastNote = 51,
        kPropDispType = 52,
        kPropKindA = 53,
        kPropKindB = 54,
        kPropStartOffsetX = 55,
        kPropStartOffsetY = 56,
        kPropEndOffsetX = 57,
        kPropEndOffsetY = 58,
        kPropHeight = 59,
        kPropTextPosX = 60,
        kPropTextPosY = 61,
        kPropUserText = 62,
    };
    static constexpr unsigned int kFlagViewTwoNumber = 1u << 8;
    static constexpr unsigned int kFlagLinkLine = 1u << 9;
    static constexpr unsigned int kFlagJoinToNoteHead = 1u << 10;

    // Hit parts besides -1 (nothing) and 0 (the body).
    enum HitPart
    {
        kHitLeftHook = 1,
        kHitRightHook = 2,
        kHitLineStart = 3,
        kHitNumber = 4,
        kHitNumberHorizontal = 5,
        kHitNumberVertical = 6,
    };

    Q_INVOKABLE explicit CScTuplet(CScObject* superObject = nullptr);

    // ---- data
    CScBaseNote* GetFirstNote() const;
    CScBaseNote* GetLastNote() const;
    short GetKindA() const { return m_kindA; }
    short GetKindB() const { return m_kindB; }
    unsigned char GetDispType() const { return m_dispType; }
    // 0 straight bracket with hooks, 1 curved bracket, 2 no bracket.
    int GetBraceShape() const { return m_dispType >> 4; }
    // 0 the number alone, 1 with an arc above it, 2 with an arc below it.
    int GetNumDispType() const { return m_dispType & 0x0F; }
    short GetHeight() const { return m_height; }
    short GetTextPosX() const { return m_textPosX; }
    short GetTextPosY() const { return m_textPosY; }
    CMString GetUserText() const { return m_userText; }
    CMPoint GetStartOffset() const { return CMPoint(m_startOffsetX, m_startOffsetY); }
    CMPoint GetEndOffset() const { return CMPoint(m_endOffsetX, m_endOffsetY); }
    bool IsViewTwoNumber() const { return GetFlag(kFlagViewTwoNumber); }
    bool IsLinkLine() const { return GetFlag(kFlagLinkLine); }
    bool IsJoinToNoteHead() const { return GetFlag(kFlagJoinToNoteHead); }
    // 1 when the hooks point down (the bracket lies above the notes), 2 when they point up.
    unsigned char GetBracketSide() const { return m_height >= 0 ? 1 : 2; }

    // Recorded setters.
    void SetFirstNote(CScBaseNote* note);
    void SetLastNote(CScBaseNote* note);
    void SetDispType(unsigned char type);
    void SetBraceShape(int shape);
    void SetNumDispType(int type);
    void SetKindA(unsigned char a);
    void SetKindB(unsigned char b);
    void SetKind(short a, short b);
    void SetStartOffset(int x, int y);
    void SetEndOffset(int x, int y);
    void SetHeight(short height);
    void SetTextPosX(short x);
    void SetTextPosY(short y);
    void SetUserText(const CMString& text);
    void SetViewTwoNumber(bool on);
    void SetLinkLine(bool on);
    void SetJoinToNoteHead(bool on);
    // The bracket display of the dialog and the defaults, which joins shape and link line: 0 straight and 1
    // curved in one piece, 2 straight and 3 curved broken for the number, 4 the number only (link line kept).
    // Other values change nothing.
    void SetBraceDispType(unsigned char type);
    int GetBraceDispType() const;

    // ---- notes
    // Makes the tuplet span first to last: the notes take it into their lists, the defaults and the layout
    // are applied, the bar re-times the voice and the run becomes one beam group. True.
    bool SetNotes(CScBaseNote* first, CScBaseNote* last);
    // Adds the tuplet to the lists of the notes from first (same voice, this bar and the next) up to last.
    void AddToNotes(CScBaseNote* first, CScBaseNote* last);
    // Takes the tuplet out of the lists of its notes and clears first and last.
    void DetachNotes();
    // As DetachNotes; without a first note it walks back from the last note as far as the voice goes.
    void ReleaseNotes();
    // Lets go of a note that leaves the tuplet: a first note hands its role to the next note of its voice, a
    // last note to the previous one. False when the note is the tuplet's only note or has no such neighbour
    // (the caller then deletes the tuplet). The note's own list is left to the caller.
    bool ReleaseNote(CScBaseNote* note);
    // ReleaseNote, then the note's list loses the tuplet and the layout follows. True for null.
    bool RemoveNote(CScBaseNote* note);
    // Whether a chord or rest of the object's written length may join the run: A first-note lengths must
    // hold the run's written lengths and the object's.
    bool CanAddNote(CScObject* object);
    // Played ticks of the notes from first to last; 0 without either.
    int GetTotalDuration();
    // Whether the defaults' ratio may be applied without the voice outgrowing its bar by 14 ticks or more.
    bool CanApplyNoneStandardRatio();
    // The same for count notes in the time of inTimeOf, before any defaults hold them: a dialog asks it while
    // its choices may still be cancelled. False without a first note or for a count or time of 0 or less.
    bool CanTakeRatio(int count, int inTimeOf);
    // Takes over the defaults (all of them, or the one setting the inspector just changed).
    void ApplyDefInfo();

    // ---- layout and drawing
    void UpdateLayout();
    // 1 above the notes, 2 below.
    unsigned char GetPlacement();
    void PlaceBracket(unsigned char side);
    void PlaceText(unsigned char side);
    // A note's attachment point for a side, relative to the note.
    CMPoint GetNoteAnchor(CScBaseNote* note, unsigned char side);
    // The ends of the bracket line in page coordinates.
    CMPoint GetStartPoint();
    CMPoint GetEndPoint();
    virtual void SetAnchorObject(CScObject* anchor);
    virtual CMPoint ToAnchorPoint(CMPoint point);
    // Number, bracket and handles in the anchor note's frame (page frame without an anchor); the anchor is
    // cleared when done.
    void DrawTuplet(CMDC* dc, CScScore* score);
    bool IsFirstNoteShown();
    // Draws the number and answers its width.
    int DrawNumber(CMDC* dc, CScScore* score);
    // Draws the bracket with a gap of the width for the number.
    void DrawBracket(CMDC* dc, int gap);
    void DrawLeftArc(CMDC* dc, CMPoint outer, CMPoint inner);
    void DrawRightArc(CMDC* dc, CMPoint inner, CMPoint outer);
    // The tuplet dialog's preview between two points with a staff space (the caller selects the font).
    void DrawPreview(CMDC* dc, CScScore* score, CMPoint start, CMPoint end, int lineSpace);
    // The text of the number in the font's tuplet digits.
    CMString GetNumberText();
    // The number of characters the number shows, for estimates without a font.
    int GetNumberCharCount();
    virtual void AddOutlineRects(CScBaseNote* note, CMRectsBound* outline, CMPoint offset, bool flag);

    // ---- editing
    short HitNumber(CMDC* dc, QPoint* point);
    void OffsetX(int dx);
    void OffsetY(int dy);

    // CScObject operations.
    virtual void CopyTuplet(CScObject* other);
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    bool HasValidLinks() override;
    bool OnDelete(bool invalidate) override;
    CMPoint GetAbsolutePos() override { return CMPoint(0, 0); }
    CMRect GetBoundRect() override;
    int GetSizePercent() override;
    void Draw(CMDC* dc, CScScore* score) override;
    short HitPart(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    void Invalidate() override;
    int SetAttribute(int code, int value, void* data) override;
    void DoCommand(CScObject* select, int code, int kind) override;
    void CompleteAction(int code, void* data) override;

private:
    // The staff space of the first note's system staff (the note's own staff size outside one); 0 without a
    // first note.
    int GetSystemLineSpace();
    // Width and height estimates of the number at a staff space, from its character count.
    int EstimateNumberWidth(int lineSpace, int factor);

    QPointer<CScObject> m_firstNote;
    QPointer<CScObject> m_lastNote;
    unsigned char m_dispType = 0;
    unsigned char m_kindA = 3;
    unsigned char m_kindB = 2;
    short m_startOffsetX = 0;
    short m_startOffsetY = 0;
    short m_endOffsetX = 0;
    short m_endOffsetY = 0;
    short m_height = 0;
    short m_textPosX = 0;
    short m_textPosY = 0;
    CMString m_userText;
    QPointer<CScObject> m_anchorObject;
    CMPoint m_lastMouse;
    short m_nDragHit = -1;
    CMPoint m_dragOrigin;
    CMPoint m_dragTextPos;
};
