#pragma once

#include "score/core/CScObject.h"

#include "foundation/core/CMColorRef.h"

class CMDC;
class CMRectsBound;
class CScBaseNote;
class CScScore;

// A beam (kind "BEAM") in its part's multi-node list, joining a run of eighth or shorter notes of one voice,
// across bar lines and system breaks. It owns no notes: it names its first and last note, and every note in
// between links back to it with its beam-line counts on each side. Everything seen of a beam (stem ends,
// slope) is held by the notes and set by the beam layout; the beam itself stores two horizontal extensions,
// two reserved bytes and a size in percent.
//
// Stream: tags 50 and 51 (int16 extensions) when not 0, 52 and 53 (bytes) when not 0, 56 (int16 size) when
// not 100. The notes are not in the beam's stream: each note names its beam and its role.
//
// Units are model units; heights grow downward, 0 on the bottom staff line, the middle line at -2 S.
// Directions: 0 automatic, 1 stems up (beam above), 2 stems down (beam below).
class CScBeam : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropLeftExtension = 50,
        kPropRightExtension = 51,
        kPropReserved52 = 52,
        kPropReserved53 = 53,
        kPropFirstNote = 54,
        kPropLastNote = 55,
        kPropSizePercent = 56,
    };
    // Object flag a chord keeps during layout: its stem pointed up before.
    static constexpr unsigned int kFlagStemWasUp = 1u << 15;
    static constexpr int kMaxBeamLines = 5;

    Q_INVOKABLE explicit CScBeam(CScObject* superObject = nullptr);

    // ---- the object
    CScBaseNote* GetFirstNoteInBeam() const;
    CScBaseNote* GetLastNoteInBeam() const;
    void SetFirstNoteInBeam(CScBaseNote* note);
    void SetLastNoteInBeam(CScBaseNote* note);
    void SetFirstNote(CScBaseNote* note) { SetFirstNoteInBeam(note); }
    void SetLastNote(CScBaseNote* note) { SetLastNoteInBeam(note); }
    short GetLeftExtensionLenX() const { return m_leftExtensionLenX; }
    short GetRightExtensionLenX() const { return m_rightExtensionLenX; }
    unsigned char GetReserved52() const { return m_reserved52; }
    unsigned char GetReserved53() const { return m_reserved53; }
    void SetLeftExtensionLenX(short x);
    void SetRightExtensionLenX(short x);
    void SetReserved52(unsigned char value);
    void SetReserved53(unsigned char value);
    void SetSizePercent(short percent);
    int GetSizePercent() override { return m_sizePercent; }

    // The next (previous) note of the voice, across bars, that belongs to this beam; null for a note not in
    // the beam and after the last (before the first) note.
    CScBaseNote* GetNextNoteInBeam(CScBaseNote* note) const;
    CScBaseNote* GetPrevNoteInBeam(CScBaseNote* note) const;
    // Whether a system break lies between the note and its neighbour in the beam.
    bool IsSystemBreakBefore(CScBaseNote* note) const;
    bool IsSystemBreakAfter(CScBaseNote* note) const;
    bool HasVisibleNote() const;
    void ShowBeam() { SetVisible(true); }

    // Gives the beam the notes from..to (same voice, across bars). Refused (false) for a missing note, for a
    // note beamed to itself (its stem is laid out alone) and when a quarter or longer lies on the way.
    bool SetBeamNotes(CScBaseNote* from, CScBaseNote* to, bool layout);
    // Links the notes and counts the lines between neighbouring chords: the smallest count of the two chords
    // and of every rest between them; the lines a chord needs beyond those become partial lines.
    void ConnectNotes();
    // Every note of the beam loses its link and counts and lays its stem out alone; the beam keeps no notes.
    void UnlinkNotes();
    // Takes one note out: a first or last note hands its role to its neighbour; a beam left with fewer than
    // two notes lets the last one go and is deleted.
    void RemoveNote(CScBaseNote* note);
    // Cuts the beam at every bar line it crosses: the notes of each bar keep a beam of their own (this beam
    // for the first bar), a bar with a single note leaves it unbeamed.
    void SplitAtBarLines();

    // ---- layout
    int GetStaffSize() const;
    int GetBeamThickness() const;
    int GetBeamLinePitch() const;
    short GetBreakExtensionLenX() const;
    double GetEndPosY(CScBaseNote* note) const;
    double GetFirstEndPosY() const { return GetEndPosY(GetFirstNoteInBeam()); }
    double GetLastEndPosY() const { return GetEndPosY(GetLastNoteInBeam()); }
    int GetStemPosX(CScBaseNote* note) const;
    int GetFirstStemPosX() const { return GetStemPosX(GetFirstNoteInBeam()); }
    int GetLastStemPosX() const { return GetStemPosX(GetLastNoteInBeam()); }
    // A negative direction takes the first user direction of a chord, else the first note's voice rule.
    // A beam whose end stems are fixed keeps them: only its inner stems follow the line between them.
    void UpdateBeamLayout(int direction);
    // The layout by the rules (side, stem lengths, slope, clearance); the end stems are no longer fixed.
    void CalcBeamLayout(unsigned char direction, bool ignoreTremoloMarks);
    // Recomputes the beam's geometry. With byRules, the whole layout by the rules (the end stems no longer
    // fixed). Without, the end stems stay where they stand and are fixed from then on, so that later chord
    // and bar layouts keep them (a recognised page gives the ends it saw printed); the inner stems go on the
    // line between them.
    void UpdateLayout(bool byRules);
    bool HasFixedEnds() const { return m_bFixedEnds; }
    // Puts the inner stem ends on the line between the two end stems (a line crossing a chord's first head
    // stops at the head's height).
    void UpdateInnerStems(bool update);
    static int CalcStemLength(unsigned char maxType, short staffSize, bool ignoreTremoloMarks,
                              CScBaseNote* chord);
    // The horizontal distance from a's stem to b's stem through the drawn widths of the bars between them;
    // 0 for the same note, -1 when either is no chord or rest or b's bar does not follow a's.
    static int GetStemDistanceX(CScBaseNote* a, CScBaseNote* b);
    static double InterpolateY(int x0, int dx, int x, double y0, double y1);
    int GetBeamSide(CScBaseNote* note) const;
    int GetBeamPosYAt(CScBaseNote* note) const;
    int GetStemEndOffsetY(CScBaseNote* note) const;

    // ---- drawing
    // Draws, in the frame of the drawing note, the segment of the beam (its notes on one system) that holds
    // the note, once per segment: only the segment's first drawn note draws it.
    void DrawBeam(CMDC* dc, CScScore* score, CScBaseNote* drawingNote);
    // The lines that begin, end or stop short at the note at, in the frame of the drawing note.
    void DrawBeamSegment(CMDC* dc, CScScore* score, CScBaseNote* at, CScBaseNote* drawingNote,
                         CMColorRef color);
    void DrawNumberStaffLines(CMDC* dc, CScScore* score, CScBaseNote* at, CScBaseNote* drawingNote,
                              CMColorRef color);
    // Side on which line n + 1 is stacked at the note: 1 below the main line, 2 above.
    int GetLineSide(CScBaseNote* note, short n) const;
    // Signed level of line n + 1 at the note (0 the main line, positive below, negative above).
    int GetLineLevel(CScBaseNote* note, short n) const;
    // Absolute rectangles (the beam lives in no bar): the band along the end stems, what to refresh, and the
    // refresh area of the beam with all its notes.
    CMRect GetBoundRect() override;
    CMRect GetUpdateRect();
    CMRect GetCachedRect() override;
    // The rectangle goes to the refresh area on the pages through its end notes.
    void Invalidate() override;
    // From the first note of a segment: rectangles along the beam line that others keep clear of.
    int AddOutlineRects(CScBaseNote* note, CMRectsBound* outline, CMPoint offset, bool flag);

    // ---- editing
    // Hit parts: -1 none, 0 the body, 1 and 2 the first and last stem end, 3 a run-in and 4 a run-out at a
    // system break. Points are absolute.
    short HitPart(CMDC* dc, QPoint* point) override;
    short HitBreakHandle(CMDC* dc, CMPoint* point, CScBaseNote* note);
    short HitBeamBody(CMDC* dc, CMPoint* point, CScBaseNote* note);
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // One drag is one undo step: the first move opens the transaction, the release closes it.
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // Rubber band: selected when both end stems lie inside the rectangle.
    bool SelectInRect(CMRect rect);
    void IntersectsRect(CMRect rect) override { SelectInRect(rect); }
    int SetAttribute(int code, int value, void* data) override;
    void DoCommand(CScObject* select, int code, int kind) override;
    void FlipBeamPlacement(void* record);

    // ---- CScObject operations
    void CopyBeam(CScBeam* other);
    // The plain copy: no records, no notes.
    void CopyData(CScObject* other) override;
    // The undoable copy: each changed field recorded, so an undo brings the old beam back; no notes.
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    // Only answers: a beam needs its first and last note.
    bool HasValidLinks() override;
    bool IsLinked() { return HasValidLinks(); }
    bool OnDelete(bool invalidate) override;
    CMPoint GetAbsolutePos() override { return CMPoint(0, 0); }

private:
    void SetNoteCounts(CScBaseNote* note, bool left, unsigned char full, unsigned char partial);

    CMPoint m_lastMouse;
    short m_leftExtensionLenX = 0;
    short m_rightExtensionLenX = 0;
    unsigned char m_reserved52 = 0;
    unsigned char m_reserved53 = 0;
    short m_sizePercent = 100;
    QPointer<CScObject> m_firstNote;
    QPointer<CScObject> m_lastNote;
    int m_lineStartX[kMaxBeamLines] = {0, 0, 0, 0, 0};
    QPointer<CScObject> m_handleNote;
    // The end stems were given (not computed) and are kept by the automatic layouts. Not stored: a beam
    // read from a file is laid out by the rules when one of its chords changes.
    bool m_bFixedEnds = false;
};
