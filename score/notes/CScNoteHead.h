#pragma once

#include "foundation/core/CMPoint.h"
#include "score/core/CScObjectList.h"

#include <QSet>
#include <QVector>

class CMRectsBound;
class CScBar;
class CScScore;
class CScScoreFontCode;
class CScStaff;
class CScStem;
class CScTie;

// One note head of a chord (kind "NHED"): one pitch with its spelling, accidental settings, head shape,
// playback values, the ties that start or end at it, and an optional view bar (the bar of another staff in
// which the head is drawn).
//
// Pitch: the head stores the sounding MIDI key and the sounding diatonic step (0..74, step 35 is the C of key
// 60) independently; the written values subtract the part's transposition and, on number staves, the offset
// of the bar's tonic. The accidental follows from the difference of key and step. Heads sit exactly on staff
// steps: any staff-step offset they are given is stored as 0.
class CScNoteHead : public CScObjectList
{
    Q_OBJECT

public:
    enum Property
    {
        kPropHeadType = 50,
        kPropSizePercent = 51,
        kPropVarietyInfo = 52,
        kPropVarietyPosX = 53,
        kPropMIDIKey = 54,
        kPropRealDurRatio = 55,
        kPropOffsetTimeRatio = 56,
        kPropVelocity = 57,
        kPropRelease = 58,
        kPropTieAliasList = 60,
        kPropViewBar = 61,
        kTagTieIndex = 62,
        kTagTieRole = 63,
        kPropDiat = 64,
    };

    static constexpr unsigned int kFlagShowVariety = 1u << 8;
    static constexpr unsigned int kFlagForcedShowVariety = 1u << 9;
    static constexpr unsigned int kFlagStretch = 1u << 10;
    static constexpr unsigned int kFlagResetPosYInPaste = 1u << 11;

    static constexpr unsigned char kDefaultHeadType = 22;
    static constexpr int kMaxDiat = 74;

    Q_INVOKABLE explicit CScNoteHead(CScObject* superObject);
    ~CScNoteHead() override;

    static short GetDefaultDiat() { return 35; }

    // Plain accessors.
    unsigned char GetHeadType() const { return m_nHeadType; }
    unsigned char GetVarietyInfo() const { return m_nVarietyInfo; }
    unsigned char GetVarietyStyle() const { return m_nVarietyInfo >> 6; }
    short GetVarietyPosX() const { return m_nVarietyPosX; }
    unsigned char GetMIDIKey() const { return m_nMIDIKey; }
    unsigned char GetDiat() const { return m_nDiat; }
    short GetRealDurRatio() const { return m_nRealDurRatio; }
    short GetOffsetTimeRatio() const { return m_nOffsetTimeRatio; }
    unsigned char GetVelocity() const { return m_nVelocity; }
    unsigned char GetRelease() const { return m_nRelease; }
    // The key the head plays: a stored key of 128 or more sounds as 127.
    unsigned char GetClampedMIDIKey() const { return m_nMIDIKey < 128 ? m_nMIDIKey : 127; }
    CScBar* GetViewBarInStaffStep() const;
    short GetViewVarietyKind() const { return m_nViewVarietyKind; }
    bool IsShowVariety() const { return GetFlag(kFlagShowVariety); }
    bool IsForcedShowVariety() const { return GetFlag(kFlagForcedShowVariety); }
    bool IsStretch() const { return GetFlag(kFlagStretch); }
    bool IsResetPosYInPaste() const { return GetFlag(kFlagResetPosYInPaste); }

    // Recorded setters (nothing is recorded for an unchanged value).
    void SetHeadType(unsigned char type);
    void SetSizePercent(short percent);
    void SetVarietyInfo(unsigned char info);
    void SetVarietyPosX(short x);
    void SetMIDIKey(unsigned char key);
    void SetDiat(unsigned char step);
    void SetRealDurRatio(short ratio);
    void SetOffsetTimeRatio(short ratio);
    void SetVelocity(unsigned char velocity);
    void SetRelease(unsigned char release);
    void SetTieAliasList(CScObjectList* list);
    void SetViewBarInStaffStep(CScObject* bar);
    void SetViewVarietyKind(short kind) { m_nViewVarietyKind = kind; }
    void SetVarietyShow(bool on) { SetFlag(kFlagShowVariety, on, true); }
    void SetVarietyForcedShow(bool on) { SetFlag(kFlagForcedShowVariety, on, true); }
    void SetStretch(bool on) { SetFlag(kFlagStretch, on, true); }
    void SetResetPosYInPaste(bool on) { SetFlag(kFlagResetPosYInPaste, on, true); }

    // Chord and neighbours.
    CScStem* GetSuperStem() const;
    CScBar* GetSuperBar() const;
    CScNoteHead* GetNextNoteHead() const;
    CScNoteHead* GetPrevNoteHead() const;
    bool IsGrace() const;
    CScStaff* GetStaff() const;
    bool IsOnDrumStaff() const;

    // Ties.
    int GetTieCount() const;
    CScTie* GetTie(short index) const;
    void AddTie(CScObject* tie);
    void RemoveTie(CScObject* tie);
    CScTie* GetTieStartingHere() const;
    CScTie* GetTieEndingHere() const;
    bool IsTieStart() const { return GetTieStartingHere() != nullptr; }
    bool IsTieEnd() const { return GetTieEndingHere() != nullptr; }
    // Gives every other head of this head's tie chain this head's key and step. A chain that comes back to a
    // head already met (a damaged file) is walked once.
    void UpdateTiedHeads();
    // Deletes the ties whose other head is gone, has another key or lies a quarter staff size or more away
    // in y. True when one was deleted.
    bool RemoveInvalidTies();
    CScNoteHead* GetFirstSelectedTiedHead();
    // The next chord of the voice (across bars, grace chords included): ties each selected head of the same
    // key (or of the same height in another bar without an accidental of its own) to this head when add is
    // set, or removes such ties (removed tells). The new tie, or null.
    CScTie* TieToNextChord(bool add, bool* removed);
    // A tie to the first head of the next chord with this key, created when missing; with remove an existing
    // one is deleted instead. The new tie, or null.
    CScTie* ToggleTieToNext(bool remove);
    CScTie* TieFromPrevChord();
    bool CanTieToNextChord();
    bool CanTieTo(CScNoteHead* other);

    // View bar (cross-staff heads).
    CScBar* GetViewBar() const;
    CMPoint GetViewBarOffset();
    void AddViewBarAlias();
    void RemoveViewBarAlias();
    // 0 back to the own staff, 1 the staff above, 2 the staff below.
    void SetViewStaff(unsigned char mode);

    // ---- pitch
    // ----------------------------------------------------------------------------------------------
    static int GetNaturalSemitone(int step);
    // The accidental a step needs to spell a key: 1 sharp, 2 flat, 3 natural, 4 double sharp, 5 double flat;
    // -1 when the step cannot spell the key.
    static short CalcVarietyKindOf(short key, short step);
    static short CalcMIDIKeyOf(short step, short kind);
    // The written step for a written key in a bar, preferring an accidental kind (-1 or 0: none).
    static short ChooseDiatForKey(CScBar* bar, short key, short preferredKind);
    // Candidate spellings (step, kind) in increasing step order.
    static QVector<QPoint> CollectSpellings(short key);
    static short PickSpelling(const QVector<QPoint>& candidates, bool preferSharps, short preferredKind);
    static short GetSpellingRank(short kind, bool preferSharps);

    int GetWrittenMIDIKey();
    int GetWrittenDiat();
    void SetMIDIKeyWithTranspose(short written);
    void SetDiatWithTranspose(short written);
    // The accidental the spelling implies; with onlyShown, 0 unless shown or forced. 0 on drum staves.
    short CalcVarietyKind(bool onlyShown);
    // The accidental in force at a written step of the view bar just before this head (own step unless
    // useGivenStep).
    short CalcCurrentVarietyKind(short step, bool useGivenStep);
    void UpdateVariety();
    void UpdateMIDIKey();
    void UpdatePitch(bool keepStep);
    void MoveChromatic(short semitones, short steps);
    void MoveDiatonic(short steps);
    void TransposeByInterval(bool up, short quality, short number, short octaves);
    bool Respell(unsigned char mode);
    bool IsInInstrumentRange();
    // What the drawing asks before colouring a head out of range: true (no complaint) without a score, in a
    // locked score and for a hidden head or chord.
    bool CheckInstrumentRange();
    // Follows a key change of its bar: the target key is first moved by the part's transposition unless
    // told to skip it; direction 0 chooses the nearer way.
    void TransposeToKey(char direction, short keyKind, short keyCount, bool skipPartTranspose);
    // The head type 0..21 whose ordinary glyph is the head's present glyph; 1 when none is.
    unsigned char GetBasicHeadType();

    // ---- position and size
    // ----------------------------------------------------------------------------------
    static int GetClefStepOffset(unsigned char clef);
    static short CalcDiatAtPosY(CScBar* bar, short x, int y);
    bool UpdatePosY(bool updateAccidentals, bool arrange, bool explicitStem);
    CMPoint GetHeadPos();
    // The y alone, asked many times per chord by the stem layout.
    int GetHeadPosY();
    int GetOffsetX() { return GetOffsetPoint().x(); }
    int GetHeadGlyphKind(short noteType) const;
    static int HeadGlyphKindOf(int headType, short noteType);

    // ---- drawing (model units; the head's own origin unless said otherwise)
    void Draw(CMDC* dc, CScScore* score) override;
    // The head glyph at the origin at line space lineSpace; the head width.
    short DrawHeadGlyph(CMDC* dc, const CScScoreFontCode* table, int lineSpace, int noteType);
    void DrawInViewBar(CMDC* dc, void* score);
    // The ties of the head, each curve once: by its start head, or by each end's head across systems.
    void DrawTies(CMDC* dc, CScScore* score);
    // Number staves: the step's degree at the chord's origin, a line per flag, octave dots.
    void DrawNumbered(CMDC* dc, void* score);
    // The accidental in front of the head: plain (a double flat in the plain style is two flats), styled,
    // bracketed, or none (style 1).
    void DrawVariety(CMDC* dc, const CScScoreFontCode* table, int lineSpace);
    void DrawBrackets(CMDC* dc, void* score);
    // The ledger lines the head needs above or below its staff's lines (called by the chord).
    void DrawLedgerLines(CMDC* dc, void* score, unsigned char noteType);
    // The staff positions of the ledger lines DrawLedgerLines draws (y grows downward, 0 the bottom line).
    QVector<int> GetLedgerLinePositions(unsigned char noteType);
    bool IsVarietyStyled() const { return GetVarietyStyle() != 0; }
    short GetStemAttachOffsetY();
    short GetHeadGlyphWidth();
    unsigned char GetShapeHeadType();
    int CalcHeadSize();
    int GetStaffSize();
    int GetGraceOffsetY();
    // The box of the head glyph in the head's frame, at the head's size; a slashed head (glyph 5) sits half a
    // width further right and a line space lower.
    CMRect GetHeadGlyphRect();
    // The accidental glyph of a kind (1 sharp to 5 double flat) from a glyph table's plain set, or its set
    // in brackets when styled; glyph 0 for any other kind.
    static QChar GetVarietyGlyph(const CScScoreFontCode* table, unsigned char kind, bool styled);
    // The accidental's box left of its position, in the head's frame; the box of the glyph drawn, so an
    // accidental in brackets is as wide as its brackets.
    CMRect GetVarietyRect();
    CMRect GetVarietyRectInChord();
    // With a view bar the chord's absolute position plus the head position, else the absolute position.
    CMPoint GetViewPos();
    // The rectangle the head's own brackets enclose; empty without a chord or when the chord brackets itself.
    CMRect GetBracketRect();
    // What the head occupies for invalidation and selection: its staff's lines (or its place in the other
    // staff), accidental, head box, ties and brackets.
    CMRect GetTotalBoundRect() override;
    // Adds the accidental, the head's children at their offsets and the head to an outline, moved by origin;
    // nothing for a hidden head or one shown in another staff.
    void AddToOutline(CMRectsBound* outline, CMPoint origin, bool flag) override;

    // Post-read: resolves the pending staff numbers of tag 61 of the heads the score collected, and applies
    // the accidental clean-up of version 768 to them.
    static void ResolveViewBarsAfterRead(CScScore* score, int version);
    bool HasPendingViewStaff() const { return m_nPendingViewStaffNo >= 0; }

    // CScObject operations.
    void CopyNoteHead(CScNoteHead* other);
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    CScObject* Clone(CScObject* super) override;
    void SetStaffStepOffsetY(short offset) override;
    bool OnDelete(bool invalidate) override;
    void DestroyObject() override;
    CMRect GetBoundRect() override;
    int GetSizePercent() override { return m_nSizePercent; }
    unsigned char GetVoice() override;

    // ---- editing: pitch moves, accidentals, shapes, new heads, playback values (CScNoteHead_Edit.cpp)
    // Moves by n written steps keeping the shown accidental kind; steps stay within 0..74. Answers the steps
    // moved (0 when nothing changed).
    short MoveSteps(short n, bool resort);
    void MoveSemitone(short n);
    void MoveOctave(char direction);
    // 3 step up, 4 step down, 5 semitone up, 6 semitone down, 7 octave up, 8 octave down.
    void PitchCommand(char command);
    void ApplyVarietyKind(unsigned char kind, bool updateBar);
    void SetVarietyKindCmd(unsigned char kind, bool forced);
    // Replaces only the accidental style (the top two bits of the variety info), keeping the accidental bits.
    void SetVarietyStyle(unsigned char style);
    void TransposeByIntervalCmd(void* data);
    void TransposeToKeyCmd(void* data);
    bool SetStretchCmd(bool on);
    void SetHeadTypeCmd(int value);
    CScNoteHead* AddTransposedCopy(void* data);
    CScNoteHead* AddIntervalHead(int number, int direction, unsigned char kind);
    // A copy of this head in its chord that takes over this head's ties.
    CScNoteHead* DuplicateInChord();
    // Swing for note type n (1..9; other types change nothing).
    void SetSwing(double percent, unsigned char noteType);
    void ResetSwing();
    void VelocityCommand(void* data);
    void SetVelocityBy(int mode, int a, int b, CScObject* first, CScObject* last);
    int GetPlayMIDIKey() const;
    int GetDiatonicNeighbourKey(short n);
    // Playback lengths in ticks, 0 without a chord. The played length: a tie chain plays to the end of its
    // last head, whose duration ratio alone applies; a chain that comes back to a head already met (a
    // damaged file) ends there. The head starts late by its chord's length scaled by its offset ratio.
    int GetPlayDuration() const;
    int GetPlayOffsetTime() const;
    // The edit preview of this head alone (silent unless notes sound while edited and a player is there).
    void PlayOnEdit();

    // ---- commands (CScNoteHead_Commands.cpp)
    int SetAttribute(int code, int voice, void* data) override;
    void CompleteAction(int code, void* data) override;

    // ---- mouse (CScNoteHead_Mouse.cpp). Hit parts: 1 head, 2 vertical drag, 3 horizontal drag, 4 the
    // accidental, 5 the number of a number-staff head.
    short HitPart(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // A double click on a head takes its whole chord, with the modifiers (Control adds it to the selection).
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    CScObject* HitTest(CMDC* dc, QPoint* point) override;
    void IntersectsRect(CMRect rect) override;
    void SetSelected(bool on) override;
    bool AddContextMenuItems(QMenu* menu) override;
    // The Alt-copy and column-drag flags shared by all heads (process reset).
    static void ResetMouseEditFlags();

private:
    unsigned char m_nHeadType = kDefaultHeadType;
    short m_nSizePercent = 100;
    unsigned char m_nVarietyInfo = 0;
    short m_nVarietyPosX = 0;
    unsigned char m_nMIDIKey = 0;
    unsigned char m_nDiat = 0;
    short m_nRealDurRatio = 100;
    short m_nOffsetTimeRatio = 0;
    unsigned char m_nVelocity = 127;
    unsigned char m_nRelease = 0;
    QPointer<CScObjectList> m_pTieAliasList;
    QPointer<CScObject> m_pViewBar;
    short m_nViewVarietyKind = -1;
    // The score-wide staff number of tag 61 until the post-read pass resolves it; -1 none.
    int m_nPendingViewStaffNo = -1;
};

// Key arithmetic of key signatures (kind 0 none, 1 sharps, 2 flats; count 0..7).
int GetKeyTonicSemitone(unsigned char kind, unsigned char count);
int GetKeyTonicStep(unsigned char kind, unsigned char count);
void TransposeKeySign(short semitones, short steps, short* kind, short* count);
// The key of a key-change index 0 to 14 as the key commands hand it: 7 the key without accidentals, an index
// i below 7 the key of 7 - i sharps, above 7 the key of i - 7 flats (at most 7).
void KeySignOfIndex(int index, short* kind, short* count);
void CalcKeySignInterval(unsigned char fromKind, unsigned char fromCount, unsigned char toKind,
                         unsigned char toCount, char* direction, short* steps, short* semitones);
