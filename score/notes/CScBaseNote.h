#pragma once

#include "score/core/CScObjectList.h"

#include <QMap>

class CMRectsBound;
class CScBar;
class CScBeam;
class CScNoteMarkMsg;
class CScStem;
class CScMultiFermata;
class CScPart;
class CScTuplet;

// The base of chords and rests (kind "BNOT"): the written note value (type in the high nibble, dots in the
// low one), the voice, the vertical line position, the dot offset, the beam state of both sides, the links to
// the note's beam, tuplets and multi-note fermata (those live in the part's multi-node list and point back),
// and the voice map through which the note serves other voices.
//
// Property ids are also the stream tags, except the links: the beam is written as tags 60/61, each tuplet as
// 62/63 and the fermata as 65/66 (an index into the part's multi-node list and the note's role); 58, 59 and
// 64 are undo ids only.
class CScBaseNote : public CScObjectList
{
    Q_OBJECT

public:
    enum Property
    {
        kPropLinePosYStep = 50,
        kPropLinePosYOffset = 51,
        kPropVoice = 52,
        kPropLogicDuration = 53,
        kPropDotPosX = 54,
        kPropLeftBeam = 55,
        kPropRightBeam = 56,
        kPropBeamBreakOffsetX = 57,
        kPropBeam = 58,
        kPropTupletList = 59,
        kTagBeamIndex = 60,
        kTagBeamRole = 61,
        kTagTupletIndex = 62,
        kTagTupletRole = 63,
        kPropMultiFermata = 64,
        kTagFermataIndex = 65,
        kTagFermataRole = 66,
        kPropVoiceMap = 67,
        kPropIndependentStemDir = 68,
        kPropBeamBreakMark = 69,
        kPropBeamGroupMark = 70,
    };

    // Object flags of notes.
    static constexpr unsigned int kFlagGrace = 1u << 8;
    static constexpr unsigned int kFlag10 = 1u << 10;
    static constexpr unsigned int kFlag11 = 1u << 11;
    static constexpr unsigned int kFlag13 = 1u << 13;
    static constexpr unsigned int kFlagTailHidden = 1u << 14;
    static constexpr unsigned int kFlag16 = 1u << 16;
    static constexpr unsigned int kFlag17 = 1u << 17;
    static constexpr unsigned int kFlag18 = 1u << 18;

    // Roles of a note in a link as the stream writes them.
    static constexpr unsigned char kRoleInside = 0;
    static constexpr unsigned char kRoleFirst = 1;
    static constexpr unsigned char kRoleLast = 2;
    static constexpr unsigned char kRoleBoth = 3;

    using VoiceMap = QMap<int, int>;

    Q_INVOKABLE explicit CScBaseNote(CScObject* superObject);
    ~CScBaseNote() override;

    // Plain accessors.
    short GetLinePosYStep() const { return m_nLinePosYStep; }
    short GetLinePosYOffset() const { return m_nLinePosYOffset; }
    unsigned char GetLogicDuration() const { return m_nLogicDuration; }
    unsigned char GetNoteType() const { return m_nLogicDuration >> 4; }
    unsigned char GetDotCount() const { return m_nLogicDuration & 0x0F; }
    short GetDotPosX() const { return m_nDotPosX; }
    unsigned char GetLeftBeamJoined() const { return m_nLeftBeam >> 4; }
    unsigned char GetLeftBeamStubs() const { return m_nLeftBeam & 0x0F; }
    unsigned char GetRightBeamJoined() const { return m_nRightBeam >> 4; }
    unsigned char GetRightBeamStubs() const { return m_nRightBeam & 0x0F; }
    // The same counts by the names the beam uses: full lines continue to the neighbour, partial ones end
    // here.
    unsigned char GetLeftBeamCount() const { return GetLeftBeamJoined(); }
    unsigned char GetLeftPartialBeamCount() const { return GetLeftBeamStubs(); }
    unsigned char GetRightBeamCount() const { return GetRightBeamJoined(); }
    unsigned char GetRightPartialBeamCount() const { return GetRightBeamStubs(); }
    // The x of the beam's run-in or run-out where a system break cuts the beam at this note.
    short GetBeamBreakOffsetX() const { return m_nBeamBreakOffsetX; }
    CScBeam* GetBeam() const;
    CScMultiFermata* GetMultiFermata() const;
    bool IsIndependentStemDir() const { return (m_nIndependentStemDir & 1) != 0; }
    bool IsBeamBreakMark() const { return (m_nBeamBreakMark & 1) != 0; }
    bool IsBeamGroupMark() const { return (m_nBeamGroupMark & 1) != 0; }
    bool IsGrace() const { return GetFlag(kFlagGrace); }
    // While set on the note being entered, the next notes take tuplet durations from the tuplet defaults.
    bool IsTupletInput() const { return GetFlag(kFlag11); }
    void SetTupletInput(bool on) { SetFlag(kFlag11, on, false); }
    bool IsTailHidden() const { return GetFlag(kFlagTailHidden); }
    unsigned char GetVoice() override { return m_nVoice; }

    // Recorded setters.
    void SetLinePosYStep(short step);
    void SetLinePosYOffset(short offset);
    void SetVoice(unsigned char voice);
    void SetNoteDuration(unsigned char type, unsigned char dots);
    // The note value as a change that chords refine (their heads' played lengths start over).
    virtual void SetNoteType(unsigned char type, unsigned char dots) { SetNoteDuration(type, dots); }
    void SetDotPosX(short x);
    void SetLeftBeam(unsigned char joined, unsigned char stubs);
    void SetRightBeam(unsigned char joined, unsigned char stubs);
    void SetLeftBeamCount(unsigned char full, unsigned char partial) { SetLeftBeam(full, partial); }
    void SetRightBeamCount(unsigned char full, unsigned char partial) { SetRightBeam(full, partial); }
    // The lines the note value needs beyond the full ones become partial lines: on the right at the beam's
    // first note, on the left at its last, in between on the left when the note starts off the beat (the
    // second sixteenth of a beat points back), else on the right. The argument is the beam mode (0 plain).
    void UpdatePartialBeams(unsigned char mode);
    void SetBeamBreakOffsetX(short x);
    void SetBeam(CScBeam* beam);
    void SetTupletList(CScObjectList* list);
    void SetMultiFermata(CScObject* fermata);
    void SetIndependentStemDir(bool on);
    // Record and store only when bit 0 changes.
    void SetBeamBreakMark(bool on);
    void SetBeamGroupMark(bool on);
    virtual void SetGrace(bool on);

    // Flags 16 to 18: transient states, never recorded, cleared by every copy. Mode 0 clears 16 and 17, 1
    // inverts 16 and clears 17, 2 clears 16 and inverts 17, 3 sets 18 when 16 or 17 is set; 18 is cleared
    // first in every mode.
    void StepFlags16to18(unsigned char mode);

    // Voice map: other voices this note serves. States: 0 shared automatically, 1 shared by the user, 2 kept
    // out automatically, 3 kept out by the user. Each change records the whole map.
    const VoiceMap& GetVoiceMap() const { return m_voiceMap; }
    void SetVoiceMap(const VoiceMap& map);
    void SetVoiceMapState(int voice, int state);
    bool IsVoiceMember(int voice) const;
    bool IsAutoSharedVoice(int voice) const { return VoiceState(voice) == 0; }
    bool IsUserSharedVoice(int voice) const { return VoiceState(voice) == 1; }
    bool IsAutoUnsharedVoice(int voice) const { return VoiceState(voice) == 2; }
    bool IsUserUnsharedVoice(int voice) const { return VoiceState(voice) == 3; }
    bool IsSharedWithAnyVoice() const;
    // The user's share (state 1) wins over automatic sharing and clears the user stem-direction mark; an
    // automatic share only fills a missing or automatically withdrawn entry.
    void ShareWithVoice(int voice, bool byUser);
    // The user's exclusion (state 3) always lands; an automatic one only withdraws an automatic share.
    void UnshareWithVoice(int voice, bool byUser);
    // Not recorded: the user's entries (1, 3) with the flag, the automatic ones (0, 2) without.
    void ClearVoiceShares(bool byUser);
    void ClearAutoVoiceShares();
    void ClearVoiceMap();
    // Whether the score's current voice (the note's own when none is current) is the note's voice, directly
    // or through the voice map.
    virtual bool IsEditableInCurrentVoice();

    // Tuplets, outermost first; each is held through an alias in the note's own tuplet list.
    int GetTupletCount() const;
    CScTuplet* GetTuplet(short index) const;
    void AddTuplet(CScObject* tuplet);
    void RemoveTuplet(CScObject* tuplet);
    CScObjectList* GetTupletList() const { return m_pTupletList.data(); }

    // Walkers among the chords and rests of a staff (the least form of note navigation): across continues
    // into the neighbouring bars, sameVoice keeps to the note's voice (forward also through voice maps),
    // withGrace lets grace chords qualify.
    CScBaseNote* GetNextNote(bool across, bool sameVoice, bool withGrace);
    CScBaseNote* GetPrevNote(bool across, bool sameVoice, bool withGrace);
    // The neighbour of the same voice and the same grace state, only in this bar or the next (previous) one.
    CScBaseNote* GetNextSameVoiceNote(bool across);
    CScBaseNote* GetPrevSameVoiceNote(bool across);
    // The same-voice neighbour across bars when it can be beamed.
    CScBaseNote* GetNextBeamableNote();
    CScBaseNote* GetPrevBeamableNote();
    // Eighths and shorter can carry a beam.
    virtual bool IsBeamable() { return GetNoteType() >= 4; }

    // Stem direction from the voice settings: 0 free, 1 up, 2 down.
    unsigned char GetVoiceStemDirection();
    unsigned char GetDefaultStemDirection() { return GetVoiceStemDirection(); }
    // For marks placed by stem side: a chord follows its own direction only when a voice of the other
    // parity shares its bar.
    unsigned char GetMultiVoiceStemDirection();
    // Score order: staff number, bar number, time, then x (equal notes come before each other both ways).
    bool IsBefore(CScBaseNote* other);
    // Whether the other note of the same bar starts or ends inside this one's sounding time (ticks, the
    // first 100 ticks excepted).
    bool OverlapsInTime(CScBaseNote* other);
    // 4 rest; chords 1, 2 or 3 by head count (3 for more); -1 otherwise.
    int GetNoteClass();
    // Written length in ticks with every tuplet's ratio applied; 0 without a score.
    int GetDurationWithTuplets();

    // ---- drawing
    // The brackets of the bracket kind (0 none, 1 curved both sides, 2 square both, 3/4 curved left/right
    // only, 5/6 square left/right only, 7 to 12 the same slanted) around the selection rectangle, in the dc's
    // text colour; their rectangle joins the cached one.
    void DrawBrackets(CMDC* dc, void* score);
    // The blue rests that would fill the voice after this note, its last, up to the next beat.
    void DrawFillRests(CMDC* dc, void* score);
    // Hit tests and mouse events go to the tuplets, the beam (only from its first note on this system) and
    // the fermata before the note's own children.
    CScObject* HitTest(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    short HitPart(CMDC* dc, QPoint* point) override;
    // The rubber band: nothing outside the current voice; else the note's children, then (the band moved by
    // the note's absolute position) the tuplets the note begins, its beam and its fermata.
    void IntersectsRect(CMRect rect) override;
    // The note's share of an outline (model units, moved by origin), visible notes only: its links' share,
    // each child's own share at its offset, then the note's own rectangle. Chords add their stem end first.
    void AddToOutline(CMRectsBound* outline, CMPoint origin, bool flag) override;
    // The share of the objects linked to the note, in the note's frame moved by origin: its beam and the
    // tuplets it begins (beam: or begins on its system), then its multi fermata.
    void AddLinksToRectsBound(CMRectsBound* outline, CMPoint origin, bool flag);
    // Whether the beam is routed through this note: its first note, or its first note on this system.
    bool RoutesToBeam();

    // ---- links on screen
    // The names the linked objects' owners use for the same operations.
    void UpdateLinkedLayout() { UpdateAttachedObjects(); }
    void MoveLinksToOwnPart() { MoveLinksToPart(); }
    CScObject* CopyLinkedObject(CScObject* source, CScObject* context, void* copyMap)
    {
        return GetLinkCopy(source, context, copyMap);
    }
    // Selecting a note selects its tuplets, beam and fermata with it, except while the selection takes
    // single objects or a rubber band.
    void SetSelected(bool on) override;
    // The note with its children, its beam, tuplets and fermata (in the note's coordinates), and the room its
    // brackets take.
    CMRect GetTotalBoundRect() override;
    // The rectangles chords and rests give; empty in the base.
    virtual CMRect GetHeadRect();
    virtual CMRect GetSelectionRect();
    int GetLeftEdge() { return GetBoundRect().left(); }
    int GetRightEdge() { return GetBoundRect().right(); }

    // ---- beaming around one note
    // Modes: 1 out of its beam, 2 join the next beamable note, 3 join both neighbours, 4 join the previous
    // one (extend: past unselected notes), 5 and 6 one joined line on the right (left), 7 and 8 stubs
    // distributed again preferring the left (right). Quarters and longer ignore every mode.
    void SetBeamMode(unsigned char mode, bool refresh, bool extend);
    void BeamOff(bool refresh);
    void BeamWithNext();
    void BeamWithBoth();
    void BeamWithPrev(bool extend);
    // Side 1 left, 2 right: the joined lines of that side (limited by the notes up to the nearest chord that
    // way), the other side at its full count when asked; the neighbours up to those chords follow. Returns 0
    // for an unbeamed note, 1 otherwise.
    int SetSubBeams(int side, short count, bool full);
    // Where the lines this note needs beyond the joined ones go; preference 1 left, 2 right, 0 none.
    void DistributeStubs(int preference);
    // 1 left, 2 right.
    int GetStubSideByBeat();
    int GetGraceStubSide();
    int ApplySubBeamCommand(unsigned char count);
    void BeamGraceNote();
    // With rests not beamed, a rest leaves its beam and a chord left alone at a beam's edge follows its
    // neighbours.
    void FixBeamAfterMode(bool restsBeamed);
    void DeleteBeam(CScBeam* beam);
    // After the bar placed this note from a template: the beam command the template carried in the high
    // nibble of its left beam byte is applied once and cleared.
    virtual void OnInserted(CScBaseNote* templateNote);

    // ---- attribute commands and moves
    // The editor's commands on a note (four-letter codes, a voice, a data record); 0 for the codes handled
    // here, the base's result for the others. Bar-wide commands act once per bar, through the first selected
    // note of the bar.
    int SetAttribute(int code, int value, void* data) override;
    bool IsFirstSelectedInBar();
    // Nudges: dx along the bar within the neighbours and the column, dy for rests only (within ten line
    // spaces). Returns 1 when something moved.
    virtual int MoveBy(int dx, int dy);
    // What a lyric needs to follow its note sideways: the lyric, its x, its time position, the x change.
    struct LyricMove
    {
        CScObject* lyric;
        int x;
        int time;
        int dx;
    };
    // Appends a record for every lyric of the note's bar at the note's time; nothing for a change of 0, no
    // list or no bar.
    void CollectLyricsAtTime(int dx, QVector<LyricMove>* list);
    int MoveByIfAutoSpacing(int dx);
    // Grace state on (object flag 8) or off: the note leaves its beam and the tuplets that cannot let it go.
    int SetGraceNote(bool on);

    // ---- marks
    // Adds a mark of the kind, or takes it off when the note already carries it: every mark of the kind's
    // family goes first. A rest takes only fermatas (18, 19). The modifiers (the pressed keys when not given)
    // may put the new mark above (the first placing variant) or below (the second). Returns the new mark,
    // null when the call removed the kind or added nothing.
    CScNoteMarkMsg* ToggleNoteMark(int kind, bool select);
    CScNoteMarkMsg* ToggleNoteMark(int kind, bool select, int modifiers);
    bool RemoveAllNoteMarks();
    // True when the chord or rest holds a mark of the kind's group: a mark of that group dropped on it is
    // refused.
    bool HasNoteMarkOfGroup(short kind);
    // Takes every mark off and puts it back in its order after the note's other children, each placed again.
    void ReinsertNoteMarks(unsigned long mode);
    QVector<CScNoteMarkMsg*> GetNoteMarks();
    // The palette's completions on a note: "CrMB" attaches the given object from this note to this note,
    // "Mnmk" toggles the mark kind the data points to.
    void CompleteAction(int code, void* data) override;

    // ---- durations
    // The length in ticks: whole-note ticks halved per note type (type 0 twice a whole), the dots' 3/2, 7/4
    // or 15/8, each tuplet's B/A when asked, and a bar written in another time than its column stretched
    // to the column. 0 without a score.
    double GetDurationExact(bool withTuplets);
    // The same truncated (32-bit: long values do not wrap).
    int GetDuration(bool withTuplets) { return static_cast<int>(GetDurationExact(withTuplets)); }
    // How long the note sounds: up to the next note of its voice in the bar, else cut at the end of a regular
    // bar (at least 1 tick); a grace note its written length.
    int GetSoundingDuration();
    // Ticks to the next later chord or rest of the bar, else the sounding length.
    int GetTimeToNextOnset();
    // Changes the note value; without force only when the voice has room for a longer value. 1 when changed.
    int ChangeDuration(unsigned char type, unsigned char dots, bool force);
    // 0 to 3 dots (recorded); anything else is ignored.
    void SetDotCount(short dots);
    // Re-notates the note to a tick length: the note takes the longest value that fits, further notes of the
    // same kind make up the rest of the length, tied to each other head to head so that the length sounds
    // once; the time the note no longer covers is filled with untied copies.
    void SetDurationTicks(int ticks);
    // The rests that would fill the voice after this note, its last in the bar, up to the next beat (never
    // past the column's length): their count, their values (type x 16 + dots) appended to out when given.
    int GetFillRestValues(QByteArray* out);
    // The values that fill the bar after this note, its last in the bar of its voice, longest first (each the
    // longest value with up to two dots that fits, type x 16 + dots), appended to out when given; their count.
    // What is left once 7 ticks or less remain is rounding, not a rest.
    int GetFillUpDurations(QByteArray* out);
    // Whether no later non-grace note of the note's voice follows it in its bar; a grace note never is.
    bool IsLastOfVoiceInBar();
    bool IsStaffType4() { return IsOnNumberStaff(); }
    // For a paste onto a shorter note: copies of this note filling `ticks` from `time` in the target bar, in
    // the longest values that fit, and what the note is longer continued from the start of the next bar when
    // the note reaches the target's end. The note itself keeps its value and place.
    void CloneSplitIntoBar(int time, int ticks, CScBar* target, void* copyMap);

    // Context.
    CScBar* GetSuperBar() const;
    CScPart* GetPart();
    // The line space the note is drawn with (model units): its bar's system staff's, 1 when the bar has none;
    // outside a bar the score's default; 1 without a score.
    int GetStaffSize();
    // The chord's staff has staff type 4 (number notation).
    bool IsOnNumberStaff();

    // Vertical line position: half line spaces plus a remainder. With a half line space of 0 the step is 0
    // and the whole y is kept as the remainder.
    virtual short GetLinePosY();
    virtual void SetLinePosY(int y);

    // Operations chords and rests refine.
    virtual unsigned char ApplyAutoDirection() { return 0; }
    virtual short SetStemDirection(unsigned char direction, bool ignoreMarks);
    virtual void SetStemEndY(int y) { SetLinePosY(y); }
    virtual int GetStemPosX() { return 0; }
    virtual int GetCenterPosX() { return 0; }
    virtual void UpdateDotPosX() {}
    virtual void UpdateAttachedObjects();
    virtual void CopyNoteFields(CScBaseNote* other);
    // On a fresh copy of source: links the copy to the copies (made once through the copy map, a
    // CPtrConvertor) of the source's beam, tuplets and multi-note fermata, with the source's roles.
    virtual void CopyLinks(CScBaseNote* source, void* copyMap);
    // The copy of a linked object: the one the map holds, else a new object of its kind in the part of the
    // bar, filled by a plain copy and recorded in the map. Null for null.
    CScObject* GetLinkCopy(CScObject* linked, CScObject* bar, void* copyMap);
    // After the note moved into another part: its beam, tuplets and fermata follow into that part's list.
    virtual void MoveLinksToPart();
    // A copy of the note under super with its links copied through the map (which may be null: the links
    // are then copied for this note alone).
    virtual CScObject* Clone(CScObject* super, void* copyMap);

    // CScObject operations.
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    CScObject* Clone(CScObject* super) override;
    bool OnDelete(bool invalidate) override;
    void DestroyObject() override;
    int GetSizePercent() override { return 100; }

protected:
    int VoiceState(int voice) const { return m_voiceMap.value(voice, -1); }
    // Half the line space the line position counts in; 0 when neither a system staff nor a score gives one.
    int GetHalfLineSpace();
    // The role byte of this note in a tuplet (first, last, both or inside).
    unsigned char GetTupletRole(CScTuplet* tuplet) const;

private:
    short m_nLinePosYStep = 0;
    short m_nLinePosYOffset = 0;
    unsigned char m_nBeamBreakMark = 0;
    unsigned char m_nBeamGroupMark = 0;
    unsigned char m_nIndependentStemDir = 0;
    unsigned char m_nVoice = 1;
    unsigned char m_nLogicDuration = 0;
    short m_nDotPosX = 0;
    unsigned char m_nLeftBeam = 0;
    unsigned char m_nRightBeam = 0;
    short m_nBeamBreakOffsetX = 0;
    QPointer<CScObject> m_pBeam;
    QPointer<CScObjectList> m_pTupletList;
    QPointer<CScObject> m_pMultiFermata;
    VoiceMap m_voiceMap;
};

// The display name of note value n (0 to 9) from the message table; empty for any other n.
void GetNoteValueName(CMString* name, int n);

// The horizontal offset (model units) at which an object placed on a chord or rest meets the note's main
// glyph: the glyph's left box edge at the note's size, less one and a half, truncated toward zero. 0 without
// an object or for a chord without heads.
int GetNoteGlyphOffset(QObject* object, CScBaseNote* note);
