#pragma once

#include "foundation/core/CMFraction.h"
#include "score/core/CScObjectList.h"
#include "score/notes/CScBaseNote.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScSystemStaff.h"

#include <QList>

class CScAutoBeamData;
class CScBaseNote;
class CScKeySignMsg;
class CScNoteHead;
class CScStaff;
class CScStem;
class CScTuplet;

// One bar of one staff (kind "BAR "), a sub-object of its staff's bar list: bar i of every staff belongs to
// column i (its guide bar) and is shown by a system staff. Its sub-objects are the bar's notes, rests, clefs,
// symbols, lyrics, texts and aliases; its key and time signatures are owned members outside the chain.
//
// Stream form: tags 50, 51, 52, 55, 58, 59, 60 and the key and time signatures as nested bodies (53, 54),
// then the base tags; sub-objects in chain order except, in a staff's bar, plain aliases ("ObjA"), which are
// views of objects of other staves and are made again after loading. The column and system-staff links are
// not stored: the part list and the systems link the bars again after loading.
class CScBar : public CScObjectList
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStartBarLineKind = 50,
        kPropEndBarLineKind = 51,
        kPropClefType = 52,
        kPropKeySign = 53,
        kPropTimeSign = 54,
        kPropStaffLineKind = 55,
        kPropGuideBar = 56,    // run-time link, never stored
        kPropSystemStaff = 57, // run-time link, never stored
        kPropViewAttributes = 58,
        kPropNoDurationAdjust = 59,
        kPropImplicitBarType = 60,
    };

    // Flag bits of a bar.
    static constexpr unsigned int kFlagAuxiliaryBar = 1u << 8; // insertion order kept, page-anchored contents
    static constexpr unsigned int kFlagRedraw = 1u << 9;
    static constexpr unsigned int kFlagFreeTime = 1u << 10;

    static constexpr unsigned char kDefaultStaffLineKind = 6; // five lines
    static constexpr unsigned char kDefaultEndBarLineKind = 1;
    static constexpr int kVoiceCount = 8;

    Q_INVOKABLE explicit CScBar(CScObject* superObject);
    ~CScBar() override;

    // Links.
    CScGuideBar* GetSuperGuideBar() const { return m_pGuideBar.data(); }
    void SetGuideBar(CScGuideBar* column) { m_pGuideBar = column; }
    CScSystemStaff* GetSuperSystemStaff() const { return m_pSystemStaff.data(); }
    void SetSystemStaff(CScSystemStaff* systemStaff) { m_pSystemStaff = systemStaff; }
    // The nearest "STAI" ancestor, or null.
    CScStaff* GetStaff();
    // A bar lives in its staff's bar list but is shown in a system: "GBAR" answers its column, "BLST" its
    // system staff, "NSYS" and "PAGE" that system staff's system and page (null when no system shows it).
    CScObject* GetSuperObjectOfKind(int kind) override;

    // Numbering and neighbours. The bar number is score-wide and 0-based: index in its system + the system's
    // first bar number, or the index in the bar list when no system shows the bar.
    int GetBarNo();
    // Index in the showing system, -1 when not shown or outside the system's bars.
    int GetBarIndexInSystem();
    CScBar* GetNextBar();
    CScBar* GetPrevBar();
    // The next bar of the staff while it lies in the same system (null after the system's last bar).
    CScBar* GetNextBarInSystem();
    // The next bar with implicit bar type 0.
    CScBar* GetNextRegularBar();
    // The bar with the same number in the next / previous staff in score order, across parts.
    CScBar* GetBarInNextStaff();
    CScBar* GetBarInPrevStaff();
    // The same within the staff's part; null at the part's last staff.
    CScBar* GetBarInNextStaffOfPart();
    // Over this bar and its column's bars in the other staves: the leftmost absolute x of their chords and
    // rests less the largest note start of their columns (0 without notes).
    int GetColumnNoteOffset();
    // The largest width the column's bars need for their notes (to the right edge of the last one's ink),
    // at least 0.
    int GetColumnNeededWidth();

    // Attributes (recorded setters).
    unsigned char GetStartBarLineKind() const { return m_nStartBarLineKind; }
    void SetStartBarLineKind(int kind);
    unsigned char GetEndBarLineKind() const { return m_nEndBarLineKind; }
    void SetEndBarLineKind(int kind);
    unsigned char GetClefType() const { return m_nClefType; }
    void SetClefType(int clef);
    unsigned char GetStaffLineKind() const { return m_nStaffLineKind; }
    void SetStaffLineKind(int kind);
    char GetImplicitBarType() const { return m_nImplicitBarType; }
    void SetImplicitBarType(char type);
    // The second half of a bar the music divides, at a double or repeat bar line or at a system's end: this
    // bar and the one before are each short of the meter they share and fill it together. Such a half counts
    // in no bar number of its own.
    bool IsImplicitBar();
    bool IsFreeTimeFlag() const { return GetFlag(kFlagFreeTime); }
    void SetFreeTimeFlag(bool on) { SetFlag(kFlagFreeTime, on, true); }
    // The redraw mark, never recorded.
    void SetFlagBit9(bool on) { SetFlag(kFlagRedraw, on, false); }
    // While set the scan layout neither adjusts durations nor fills the bar with hidden rests (one field, two
    // names). Not recorded: the scan layout sets and clears it around its own work.
    bool IsAutoFillSuppressed() const { return m_nNoDurationAdjust != 0; }
    void SetAutoFillSuppressed(bool on) { m_nNoDurationAdjust = on ? 1 : 0; }
    void SetNoDurationAdjust(bool on) { SetAutoFillSuppressed(on); }

    // View attributes (property 58), each setter one recorded change. Bits 16-19 naturals mode, 20-23 time
    // signature mode, 24-27 key signature mode, 28-31 clef view mode; bit 7 clear = key-change warning.
    unsigned int GetViewAttributes() const { return m_nViewAttributes; }
    void SetViewAttributes(unsigned int attributes);
    int GetViewAttrField16() const { return (m_nViewAttributes >> 16) & 0xF; }
    void SetViewAttrField16(int mode);
    int GetViewAttrField24() const { return (m_nViewAttributes >> 24) & 0xF; }
    int GetKeySignMode() const { return GetViewAttrField24(); }
    void SetKeySignMode(int mode);
    int GetTimeSignMode() const { return (m_nViewAttributes >> 20) & 0xF; }
    void SetTimeSignMode(int mode);
    // Whether the bar's head shows its key or time signature, by the display mode of the bar: 3 (always
    // hide) never, 2 (always show) at every bar, else where needed. The key is needed at a system's start
    // and where it differs from the previous bar's; the caller says whether the column's time changed.
    // A staff that hides its key or time signature shows neither at any bar.
    bool ShowsKeySignAtHead(bool atSystemStart);
    bool ShowsTimeSignAtHead(bool timeChanged) const;
    // Whether a time signature is needed at the bar's head: the staff's first bar, a change of the bar time
    // from the previous column, or the same time written otherwise than the previous bar writes it (4/4 to
    // common time, 5/8 to 3+2/8, brackets or a mixed time added). False without a column.
    bool IsTimeChangedFromPrevBar();
    // Whether the bar, opening a system, shows its clef there: it has one and its staff does not hide it.
    bool ShowsOpeningClef() const;
    int GetClefViewMode() const { return (m_nViewAttributes >> 28) & 0xF; }
    void SetClefViewMode(int mode);
    bool IsViewAttrFlag7() const { return (m_nViewAttributes & (1u << 7)) == 0; }
    bool GetViewAttrFlag7() const { return IsViewAttrFlag7(); }
    void SetViewAttrFlag7(bool on);
    bool IsViewAttrFlag8() const { return (m_nViewAttributes & (1u << 8)) != 0; }
    void SetViewAttrFlag8(bool on);
    bool IsViewAttrFlag9() const { return (m_nViewAttributes & (1u << 9)) != 0; }
    bool IsViewAttrFlag10() const { return (m_nViewAttributes & (1u << 10)) != 0; }
    void SetViewAttrFlags(bool bit10, bool bit9);

    // The owned key and time signatures (null while this build has no class for them).
    CScObject* GetKeySign() const { return m_pKeySign.data(); }
    CScObject* GetTimeSign() const { return m_pTimeSign.data(); }

    // Key signature in force at the bar start: kind 0 none, 1 sharps, 2 flats; count 0..7.
    unsigned char GetKeyAcciKind() const;
    unsigned char GetKeyAcciCount() const;
    void SetKeySign(unsigned char kind, unsigned char count);
    // The clef at an x of the bar: staff types 1, 2 and 7 give 13, type 4 gives 16, type 5 gives 15.
    // Clef changes of the bar left of x replace the bar's clef.
    unsigned char GetClefTypeAtX(int x);
    // The staff-line kind in force at an x: the bar's own, replaced in child order by each clef and each
    // line-kind change left of x. The variant by time stops at the first clef or change after the time.
    unsigned char GetStaffLineKindAt(int x);
    unsigned char GetStaffLineKindAtTime(short time);
    // The note heads drawn in this bar (its own, and those of other staves shown here) in x order, a head's
    // x counting its chord's; ties in x keep chain order.
    void CollectHeadsAndClefsByX(QList<CScObject*>* list);
    // The two accidental walks. Scan layout: the stored keys rule and the walk decides which accidentals are
    // shown. Notation layout: the written notation rules and the walk recomputes the keys. Each does nothing
    // in the other mode.
    void UpdateAccidentalVisibility();
    void RefreshInVrcMode();
    // The bar's layout after its notes changed (the share the notes have so far): the two accidental walks,
    // every chord's stem and heads, and a request to the column to space its springs anew.
    // Also places the bar's objects within the bar (grace notes, clefs, colliding voices, arpeggios).
    void UpdateLayout(unsigned char mode, bool deferrable);
    // What a change of the bar's notes ends in: the bar's layout, then the spacing of its column alone and
    // the justification of the system that shows it.
    void UpdateLayoutAndSpacing(unsigned char mode);

    // A bar lives in its staff's bar list but stands where its system staff shows it: its page's position
    // plus its origin on the page. A bar no page shows answers its position in the tree.
    CMPoint GetPositionOnPages();
    // The bar number as its column knows it: the guide staff finds the column in its array, where GetBarNo
    // walks the staff's whole bar list. The two agree; selections of thousands of objects ask this one.
    int GetColumnBarNo();
    // The bar on its staff: from the left edge to the bar's width, from the top line to the bottom line (the
    // origin lies on the bottom line).
    CMRect GetBoundRect() override;
    // The bar's contents in their selected look (a bar of a selected range), with the origin at the bar.
    void DrawSelected(CMDC* dc, CScScore* score);
    // Every chord of the voice (0 all) places its note marks again.
    void RelayoutNoteMarks(unsigned char voice);

    // View attributes, bar lines, clef, key and time signature and staff-line kind of the other bar.
    void CopyAttributes(CScBar* other);

    // After the column's length changed (CScBar_Meter.cpp): nothing in the scan layout; else a chord or rest
    // running 14 ticks or more past the bar's length is shortened to it (deleted when in a tuplet), and notes
    // starting at or after the end are deleted.
    void CheckNoteDurations();
    // The columns of count bars of the staff from this bar on lose their automatic beam data; this bar's
    // column receives a copy of groups fitted to the time signature.
    void ApplyAutoBeamGroups(CScObject* timeSign, int count, CScAutoBeamData* groups);
    // Changes from this bar on (inside the caller's transaction); see BarAttributeChanges.h.
    void ChangeKeySign(CScKeySignMsg* keyTemplate, bool transposeNotes, char direction, bool transposeChords,
                       bool soundingKey);
    void SetBarLineKind(unsigned char kind, bool thisBarOnly);
    void ChangeClef(int clef, int mode);
    // The clef in force at the bar's end: the clef object with the largest x, else the bar's clef (drum,
    // number and tablature staves answer their own clef).
    unsigned char GetEndClefType();

    // Automatic beaming. The group sizes of a note type (eighths for type 4, sixteenths for 5, thirty-seconds
    // for 6, eighths again beyond) from the rules of the column of this bar or of the nearest earlier bar
    // with the same time, else the time signature's default grouping; the pattern is written six times over
    // into out (at most size bytes, the rest zeroed). Returns the number of groups in one pattern.
    static constexpr int kBeamGroupBytes = 96;
    int GetBeamGroups(unsigned char noteType, int size, void* out);
    // The group ends of a note type in ticks from the bar start, the pattern repeated as above.
    QVector<int> GetBeamGroupBounds(unsigned char noteType);
    // Beams the voice (1 for anything outside 1..8) by the groups again: beams the user grouped (group mark)
    // or that reach into another bar stay; a note with the break mark starts a new beam.
    void UpdateBeamGroups(int voice);

    // Bar-wide moves, started once per bar (CScBar_NoteMoves.cpp). The selected chords and rests of the
    // voice (0 any) in the score's current voice take the target voice (1..8), leaving their beams and the
    // tuplets that cannot let them go; the voices' stems follow. True when a note moved.
    bool MoveSelectedToVoice(int voice, int target);
    // The selected chords show their heads one staff further up (1) or down (2), a head back in its own
    // staff shown there again; selected rests move the same way. True when something moved.
    bool MoveSelectedToStaff(int direction);
    // Every chord and rest of the voice (0 all) without a stem direction of the user's takes its automatic
    // direction again.
    void UpdateVoiceStemDirections(unsigned char voice);

    // Per-voice states of voices 1..8 (0 outside).
    unsigned char GetVoiceInfo(unsigned char voice) const;
    void SetVoiceInfo(unsigned char voice, unsigned char state);
    void ClearVoiceInfo();
    unsigned char GetMaxVoiceInfo() const;
    // First voice whose state equals the value, 0 when none.
    unsigned char FindVoiceWithInfo(unsigned char state) const;

    // Durations and widths from the column.
    int GetNominalDuration();
    // The end of the last note of the bar in ticks (time position + written duration of its chords and
    // rests); 0 for an empty bar.
    int GetFilledDuration();
    // Ticks from the score start: the column durations of all earlier bars of the staff.
    int GetStartTime();
    int GetBarRealWidth();

    // Notes.
    bool HasMultipleVoices();
    CScObject* GetFirstNote();
    // The first chord or rest of the voice (0 any) in the bar's order, grace chords only when asked for; null
    // for none.
    CScObject* GetFirstNoteOfVoice(unsigned char voice, bool grace);
    // The last chord or rest of the voice in the bar's order (voice 0: the voice of the bar's first chord or
    // rest), grace chords only when asked for; null for none.
    CScObject* GetLastNoteOfVoice(int voice, bool grace);
    // First chord or rest at the time (16-bit compare) in the voice (0 any).
    CScObject* FindNoteAt(int time, int voice);
    // Chords only, of the voice (0 any), grace chords only with grace: the first at the time, else the first
    // of the earliest after it; null when none.
    CScStem* FindNoteAtTime(int time, int voice, bool grace);
    // The first such chord at exactly the time; null when none.
    CScStem* FindStemAt(int time, int voice, bool grace);
    // The chord or rest of the voice (0 any; with shared also the notes that share the voice through their
    // voice map) nearest left of x (its x < x; of two at the same x the later), and in next (when given) the
    // nearest at or right of x (of two at the same x the earlier). Null for none on either side.
    CScObject* FindNoteBeforePos(int x, unsigned char voice, CScObject** next, bool shared);
    // Appends the lyric sub-objects of the verse (all for -1).
    void GetLyrics(QList<CScObject*>* list, char verse);
    // True when lyrics stand at the time and all of them are sung under the staff (none above it, at a
    // negative y): marks there keep clear of the words' line.
    bool HasLyricVerse(int time);
    // Keeps the notes in time order (stable).
    void SortNotesByTime();
    // Moves every chord and rest of the bar right by dx through its offset from its time slice, so each keeps
    // its time.
    void ShiftNotes(int dx);

    // Bar edits of the selection (CScBar_Tuplets.cpp).
    // A tuplet by the tuplet defaults over the run from first to last (one voice of this bar, first = last
    // allowed), the run beamed and the bar re-laid out. Null, with nothing changed, when a note is not in
    // this bar, the notes are of two voices or in the wrong order, a note of the run is in a tuplet already,
    // or the shortened run would not end inside the bar's column.
    CScTuplet* CreateTupletOverNotes(CScBaseNote* first, CScBaseNote* last);
    // Tool edits of selected bars (CScBar_RestTools.cpp); each works on the score's current voice, voices 1
    // to 8 when it is 0, inside the caller's transaction.
    // The voice's rests go; its chords close the gaps: the first one starts the bar, each lasts up to the
    // next, the last up to the bar's filled end (a length no single value gives becomes tied pieces).
    void RemoveRests();
    // A chord whose every head starts exactly one tie, to the chord of the voice right after it in this bar
    // with as many heads, absorbs that chord when the two together make one note value (dots allowed); the
    // absorbed chord's onward ties then start at the merged chord, which is tried again. Tuplet notes stay.
    void CombineTiedNotes();
    // A small horizontal move of the selected chords (a chord counts when one of its heads is selected) and
    // rests of the current voice by delta model units, from the last note when delta < 1. Every lyric that
    // stands at a moved note's time is reported (by the note), so that the caller can put it back beside its
    // note once the column's slices are derived again.
    void NudgeSelectedNotes(int delta, QVector<CScBaseNote::LyricMove>* reports);
    // Ticks from the end of the note to the next beat of the bar's time signature: a beat is a whole note
    // divided by the denominator, or, for a mixed time whose parts add up to the bar's time, by each part's
    // own denominator within that part. 0 when the end lies within 13 ticks of a beat or past the last one.
    int GetTimeToNextBeat(CScBaseNote* note);
    // After a paste: each rest carrying the copied-whole-bar-rest mark loses it (recorded) and, when it is
    // its voice's only note in the bar, becomes a whole rest without dots. The scan layout keeps the notes
    // as written.
    void ResetCopiedRests();
    // A copy of the note (its heads, and its links through the copy map) in this bar at the time, in the
    // voice, unselected; null when the note cannot be copied.
    CScBaseNote* CloneNote(CScBaseNote* note, int time, unsigned char voice, void* copyMap);
    // "DelO" from a range of bars empties the bar of its chords, rests and lyrics of the voice (0 every
    // voice) instead of deleting the bar from its staff; every other command goes on to the object.
    int SetAttribute(int code, int value, void* data) override;

    // What the recognition builder asks of a bar (CScBar_Builder.cpp).
    // The bar time of the bar's time signature (4/4 without one).
    CMFraction GetTimeSignFraction() const;
    // Ticks of the voice's non-grace chords and rests (0 for voice 0); a note without a voice counts as
    // voice 1.
    int GetVoiceDuration(unsigned char voice, bool hiddenRestsToo);
    // The voice's (0: every voice) non-grace chords and rests in child order.
    void GetVoiceNotes(unsigned char voice, QList<CScObject*>* notes, bool hiddenRestsToo);
    // The longest filled duration of the bars of this bar's column in visible system staves (the bar's own
    // without a column).
    int GetGuideBarMaxDuration();
    // The largest voice duration of this bar.
    int GetLongestVoiceDuration();
    // Re-derives the steps of the heads right of x (-1: the whole bar, which then takes the new clef as its
    // own) for a clef change from prevClef to newClef, the heads keeping their places on the staff. False,
    // for the caller to stop carrying the change on, for the clef types without pitches (13, 15, 16) and
    // when a later clef change stands in the bar.
    bool ApplyClefChange(unsigned char newClef, unsigned char prevClef, short x, int mode);
    // Notes of a one-line staff: the bar takes the one-line staff-line kind.
    void ConvertToStaffType(int type);
    // The chord or rest (grace notes excluded) whose offset point lies nearest to x; the first wins ties.
    CScObject* FindNoteAtPosX(int x);
    // The chord or rest nearest to a point of the bar (squared distance of offset points) and, in pHead, the
    // head of a chord nearest in y; null without notes.
    CScObject* FindInsertPosAtPoint(CMPoint point, CScObject** pHead);
    // Note entry: a copy of the chord or rest at the time that x falls on (the slices snap within one and a
    // half note heads). A chord of the same voice already there takes a copy of the template's first head
    // instead, unless it has a head on that step. Answers the new chord or rest, the added head, or null.
    // With `byMouse` set the x is a click: the note goes to the nearest beat position its value allows
    // (PlacementTimeForClick) and the time it skips after the last note of its voice is filled with rests.
    CScObject* InsertNote(CScObject* note, int x, int snap, int byMouse, int);
    // The time of a click at x for a note of `ticks` (its value's plain length `unitTicks`): the grid is the
    // value or the beat, whichever is shorter, and only positions where the whole value fits in the bar are
    // offered, so a placed note is never cut at the bar line into tied pieces. The nearest by x wins; a click
    // on a note of the voice keeps that note's time.
    int PlacementTimeForClick(int x, int ticks, int unitTicks, unsigned char voice);
    // After a note placed by a click: the bar laid out and spaced anew, the system justified and marked for
    // drawing, as the bars beside it move too.
    void RespaceAfterClick();
    // A note entered while a tuplet is being entered (the template's tuplet-input flag), clicked or typed at
    // the caret: on a rest of the value inside a tuplet of the voice the rest becomes the note; elsewhere a
    // new group of the tuplet defaults begins there (a click on the group's grid), the note first and rests
    // in its other places. Null when neither applies.
    CScObject* InsertTupletNote(CScBaseNote* templateNote, int x, bool click, int snap);

    // ---- Note input and voice upkeep (CScBar_Input.cpp).
    // For voice (0: voices 1 to 8) every voice without a chord loses all its notes; with refill, the gaps of
    // the voices that keep chords are filled with rests (FillGapsWithRests).
    void ClearVoices(unsigned char voice, bool refill);
    // The rests of the voice that are not shown (recognition's silences and rests someone hid) are deleted.
    // True when one was.
    bool DeleteHiddenRests(unsigned char voice);
    // The time of the voice that no chord or rest of it covers, before its notes, between them and up to the
    // length its voices fill, gets rests of the longest values that fit (a gap of 7 ticks or less is
    // rounding). A voice without notes or of a whole rest alone stays as it is. True when a rest was made.
    bool FillGapsWithRests(unsigned char voice);
    // The per-voice states again from the notes: 1 for a voice that does not fill the bar, 3 for one that
    // holds more than it, 5 for one that fills it with the help of the hidden rests recognition holds silent
    // time with.
    void UpdateVoiceInfo(bool all);
    // The state UpdateVoiceInfo gives a voice, from the notes as they stand (the table is not stored with the
    // score, so what must not depend on when it was last brought up to date asks this).
    unsigned char VoiceInfoFromNotes(unsigned char voice);
    // The time each voice must fill: the column's meter, or the longest voice of the column where the bar
    // ends with its voices (a pick-up, a half of a divided bar, free time), which pEndsWithItsVoices tells.
    double VoiceLength(bool* pEndsWithItsVoices);
    // Whether the voice holds a hidden rest recognition filled its silent time with.
    bool HoldsSilenceFiller(unsigned char voice);
    // Whether a voice of the bar is in state 5, or over the bar and holding such hidden rests besides.
    bool HasVoiceFilledWithHiddenRests();
    // Whether a voice of the bar fills it with what it writes: its chords and rests, without the hidden rests
    // recognition holds a voice's silent time with (a file writes none of them), or a whole rest alone.
    bool HasVoiceFillingItAsWritten();
    // The notes of the note's voice before and after x (the one before by time-slice position); true when
    // either was found. Either out-place may be null.
    bool FindNeighbourNotes(CScObject* note, int x, CScObject** prev, CScObject** next);
    // The nearest chord of the voice left of x, else the last chord of that voice in the earlier bars (rests
    // passed over); null when none.
    CScBaseNote* FindPrevChordBeforePos(int x, int voice);
    // InsertNote, then the keys on the new chord with a layout; null when no chord came of it.
    CScBaseNote* InsertChord(CScObject* cursor, int x, char* keys, int count, int spelling, unsigned char mode);
    // The head InsertChord's note added to a chord already at the caret takes the first key given, spelled as
    // SetChordPitches spells it; it is deleted when the chord already sounds that key.
    void PitchAddedHead(CScNoteHead* head, char* keys, int count, short spelling, unsigned char mode);
    // One head per non-zero key entry (the first head reused, the others copies of it), spelled from the
    // spelling value in mode 1, else from the key signature; heads arranged, accidentals shown again, the
    // voice laid out when asked, the heads in the chord's colour.
    void SetChordPitches(CScObject* chord, char* keys, int count, short spelling, unsigned char mode, bool layout);
    // When the chord before the new one is the input target's chord: a tie to the new chord (1) or the slur
    // that ended on the previous chord carried on to the new one (2), as the cursor asks; else 0.
    int ContinueInputTieSlur(CScObject* cursor, CScObject* chord);
    // The score's caret just behind the note: its bar and time, then 10 units right, or the next bar when the
    // note reaches the bar's end within 7 ticks (grace notes never).
    void SetCaretNote(CScBaseNote* note);
    // Every chord that is selected or has a selected head becomes a rest of its value.
    void ConvertSelectedChordsToRests();
    // The completion of a note-input step ("StIN", "StIR") in a related score's bar: the record's notes are
    // mapped into this score, and the same chord or rest is made here at the source note's time, with the
    // source chord's keys and spellings and its tie or slur continuation. Other codes as for any object.
    void* PrepareActionData(int code, void* data) override;
    void CompleteAction(int code, void* data) override;
    void FreeActionData(int code, void* data) override;

    // CScObject and CScObjectList operations.
    // With flag 8 appends; in the notation layout before the first child with a greater x; otherwise before
    // the first child with a greater time (or the same time and a greater time-slice offset).
    void AddSubObject(CScObject* object) override;
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    bool WriteSubObject(QIODevice* device, CScObject* sub, void* context) override;
    // A read keeps the stream's order: it is the order the writer had.
    bool ReadSubObjects(QIODevice* device, int length, void* context) override;
    // The heads of other staves shown in the bar go back to their own staves before it goes.
    bool OnDelete(bool invalidate) override;
    unsigned char GetVoice() override { return 0; }

private:
    void SetViewAttrBits(unsigned int mask, unsigned int bits);

    QPointer<CScGuideBar> m_pGuideBar;
    QPointer<CScSystemStaff> m_pSystemStaff;
    QPointer<CScObject> m_pKeySign;
    QPointer<CScObject> m_pTimeSign;
    unsigned char m_nStartBarLineKind = 0;
    unsigned char m_nEndBarLineKind = kDefaultEndBarLineKind;
    unsigned char m_nClefType = 0;
    unsigned char m_nStaffLineKind = kDefaultStaffLineKind;
    unsigned int m_nViewAttributes = 0;
    unsigned char m_nNoDurationAdjust = 0;
    char m_nImplicitBarType = 0;
    unsigned char m_nVoiceInfo[kVoiceCount] = {0, 0, 0, 0, 0, 0, 0, 0};
    bool m_bKeepOrder = false;
};
