#pragma once

#include "foundation/core/CMPoint.h"
#include "score/notes/CScBaseNote.h"

#include <QVector>

class CMDC;
class CScScore;

class CScArpeggioMsg;
class CScBraceMsg;
class CMRectsBound;
class CScBaseEffect;
class CScNoteHead;
class CScScoreFontCode;
class CScSlur;
class CScSystemStaff;
class CScNativeTrapEffect;
class CScTremolo;

// A chord (kind "STEM"): one rhythmic event of one voice with its note heads on a common stem. Its heads are
// sub-objects kept in height order (the first is the highest), other children keep their order. It adds a
// stem style, a stem join type, the staff its stem end is measured in, a tremolo link and its slur list.
//
// Layout: the stem end height is the base note's line position (relative to the chord, y downward from the
// staff's bottom line; the middle line lies at -2 line spaces). Stem directions: 0 automatic, 1 up, 2 down.
class CScStem : public CScBaseNote
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStemType = 100,
        kPropStemJoinType = 101,
        kPropTremolo = 102,
        kPropSlurAliasList = 103,
        kTagSlurIndex = 104,
        kTagSlurRole = 105,
        kTagTremoloIndex = 106,
        kTagTremoloRole = 107,
        kPropStemEndPointIncludeBar = 108,
    };

    static constexpr unsigned int kFlagCommandApplied = 1u << 20;
    static constexpr unsigned int kFlagHideGraceSlash = 1u << 21;

    Q_INVOKABLE explicit CScStem(CScObject* superObject);
    ~CScStem() override;

    unsigned char GetStemType() const { return m_StemType; }
    unsigned char GetStemJoinType() const { return m_StemJoinType; }
    unsigned char GetStemEndPointIncludeBar() const { return m_StemEndPointIncludeBar; }
    CScTremolo* GetTremolo() const;
    // On a drum-map staff, the stroke a symbol standing in the bar at the chord's time plays for it: the
    // first such native-trap effect when no other chord of the voice stands there; otherwise the first of a
    // symbol on the chord's side of the staff (step -4 or less for an up stem, -4 or more for a down one).
    // Null on other staves or when none is found.
    CScNativeTrapEffect* GetNativeTrapEffect();
    // The channel messages in force at the chord in its staff (CScStaff::CollectChannelEvents): new play
    // events appended to the list, owned by the caller. Nothing outside a staff.
    void CollectChannelEvents(QVector<void*>* list);
    void SetStemType(unsigned char type);
    void SetStemJoinType(unsigned char type);
    void SetStemEndPointIncludeBar(unsigned char bar);
    void SetTremolo(CScTremolo* tremolo);
    void SetSlurAliasList(CScObjectList* list);
    void SetCommandApplied(bool on) { SetFlag(kFlagCommandApplied, on, false); }
    bool IsHideSlantLineOfGrace() const { return GetFlag(kFlagHideGraceSlash); }
    void SetHideSlantLineOfGrace(bool on) { SetFlag(kFlagHideGraceSlash, on, true); }
    bool IsTremoloStart() const;
    bool IsTremoloEnd() const;

    // Heads.
    CScNoteHead* GetFirstNoteHead() const;
    CScNoteHead* GetLastNoteHead() const;
    int GetNoteHeadCount() const;
    CScNoteHead* GetNoteHead(int index) const;
    void InsertNoteHead(CScNoteHead* head);
    void RemoveNoteHead(CScNoteHead* head);
    void ReinsertNoteHead(CScNoteHead* head);
    // Puts every child back in order (heads by height, others appended in their order); deletes nothing.
    void RemoveAllSubObjects();
    void SetHeadsRealDurRatio(short ratio);

    // Slurs.
    int GetSlurCount() const;
    CScSlur* GetSlur(short index) const;
    // A slur already listed is not listed again.
    void AddSlur(CScSlur* slur);
    void RemoveSlur(CScSlur* slur);

    // Chords of the same bar (current voice only, same grace state only).
    CScStem* GetNextStem(bool currentVoice, bool sameGrace);
    CScStem* GetPrevStem(bool currentVoice, bool sameGrace);

    // ---- layout
    // ---------------------------------------------------------------------------------------------
    unsigned char GetAutoStemType();
    int GetStemLength(bool ignoreMarks);
    int GetStemLengthNow();
    int SetStemLength(short length, unsigned char direction);
    int SetStemEndMinLength(short y);
    short SetStemDirection(unsigned char direction, bool ignoreMarks) override;
    void UpdateStemDirection(unsigned char direction, bool force);
    int UpdateAutoStem();
    unsigned char ApplyAutoDirection() override { return static_cast<unsigned char>(UpdateAutoStem()); }
    void SetStemDirectionByUser(unsigned char direction);
    int UpdateStemLayout();
    void ArrangeNoteHeads(bool withDots);
    void ArrangeVarieties();
    int CalcDotPosX();
    void ArrangeDots();
    void UpdateAttachedObjects() override;

    // ---- geometry queries
    // -----------------------------------------------------------------------------------
    int GetSizePercent() override;
    void SetStemEndY(int y) override;
    bool IsInActiveVoice();
    int GetStemPosX() override;
    int GetCenterPosX() override;
    bool IsFlagged() const;
    int GetStemMiddleY();
    CMPoint GetTopPoint();
    CMPoint GetBottomPoint();
    short GetLinePosY() override;
    void SetLinePosY(int y) override;
    int GetMiddleLinePosY(unsigned char anchor);
    int CountHeadsAtY(int y);
    // The bounding rectangle united with each head's rectangle as the head reports it.
    CMRect GetRectWithHeads();
    // Heads (inflated by half a space across and a quarter space up and down), their needed accidentals and
    // the dots.
    CMRect GetHeadsRect();
    int GetLeftX();
    int GetRightX();
    // The point above (side 1) or below (side 2) the chord where a slur attaches, cleared of accidentals
    // and marks; (0, 0) for any other side.
    CMPoint GetSlurSidePoint(unsigned char side);
    // Whether the melody rises into this chord from the previous chord of the voice (heads compared by index,
    // a tie decided by the chord before); true without a previous chord.
    bool IsRisingFromPrevious();
    // What to refresh when the chord changes.
    CMRect GetUpdateRect();
    // Adds the chord's share to an outline moved by origin: nothing when a head is shown in another staff;
    // the stem end of a beamed chord; then, for a visible chord, the base note's share: its links (beam,
    // tuplets, multi fermata), its heads and marks and the chord's own rectangle.
    void AddToOutline(CMRectsBound* outline, CMPoint origin, bool flag) override;
    bool HasCrossStaffHead() const;
    // The first note mark of the chord whose playback effect has the kind, else the first note mark at the
    // chord's time in its bar with one; null when none. GetMarkEffect answers that mark's effect.
    CScObject* FindMarkWithEffect(char kind);
    CScBaseEffect* GetMarkEffect(char kind);

    // ---- geometry
    // ------------------------------------------------------------------------------------------- The note
    // type the stem and flag count with: a tremolo takes one level off.
    int GetEffectiveNoteType() const;
    bool HasFlag() const;
    CMRect GetBoundRect() override;
    CMRect GetChordRect(bool noStem, bool heads, bool dots);
    CMRect GetSelectionRect() override { return GetChordRect(false, true, true); }
    CMRect GetHeadRect() override { return GetHeadsRect(); }
    CMRect GetStemRect();
    CMRect GetFlagRect();
    CMRect GetDotsRect();
    // Where the flag glyph stands: the up form at the stem end of an up stem, else the down form; the glyph
    // is stored through the pointer when one is given.
    CMPoint GetFlagPos(unsigned short* glyph = nullptr);
    // The flag glyph of the note type the flag counts with (0 outside eighths to 128ths), up or down form.
    unsigned short GetFlagGlyph(const CScScoreFontCode* table, bool up) const;
    // The heights of the augmentation dots, one per head in head order: a head on a line puts its dot into
    // the space above, and a dot that would share a space with the one above goes to the space below.
    QVector<int> GetDotHeights();
    void CollectRects(CMRectArray* rects) override;

    // Links of a fresh copy: the base note's, then tremolo, slurs and the ties of heads of equal keys
    // (heads walked in step), each copied once through the copy map.
    void CopyLinks(CScBaseNote* source, void* copyMap) override;
    void MoveLinksToPart() override;
    // After the chord moved from a former bar into its present one: the ends of its tuplets, slurs and
    // multi-note fermata that it carries move by the difference of the two bars' heights, so that they stay
    // where they were on the page.
    void ShiftAttachedOffsets(CScObject* formerBar);

    // ---- drawing
    // Paints the chord (ledger lines, heads and marks, stem, flag, slash, dots) and the connectors it anchors
    // (tremolo, beam, slurs, tuplets, multi-note fermata), accumulating its cached rectangle.
    void Draw(CMDC* dc, CScScore* score) override;
    // The reduced drawing of a chord placed on a page (also the input preview).
    void DrawOnPage(CMDC* dc, CScScore* score);
    void DrawLedgerLines(CMDC* dc, CScScore* score);
    void DrawStem(CMDC* dc, CScScore* score);
    void DrawFlag(CMDC* dc, CScScore* score, bool currentFont);
    void DrawGraceSlashOnBeam(CMDC* dc, CScScore* score);
    void DrawNumberNotation(CMDC* dc, CScScore* score);
    void DrawDots(CMDC* dc, CScScore* score);
    void DrawStemPrint(CMDC* dc, CScScore* score, short x, short from, short to);
    void DrawStemScreen(CMDC* dc, CScScore* score, short x, short from, short to, bool stretched);
    void DrawStemDashed(CMDC* dc, CScScore* score, short x, short from, short to);
    // The stem's vertical extent over the heads, and where its tip lies (on the beam line when beamed).
    int GetStemTopY();
    int GetStemBottomY();
    int GetStemTipY();

    // ---- mouse editing
    // Hit parts: -1 none, 1 the dots handle, 2 the stem-end handle.
    CScObject* HitTest(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    // The input chord over the bar under the pointer (a point of its page), drawn into dc where a click
    // would put it; false off every bar.
    bool DrawInputPreview(CMDC* dc, QPoint* point);
    // As a press, but a head under the point (off the chord's own handles) takes the double click itself.
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    short HitPart(CMDC* dc, QPoint* point) override;
    // Sounds the chord's keys once through the note preview when playing while editing is on.
    void PlayNotesWhenEditing();

    // ---- commands
    void SplitUnselectedHeads(bool keepDirection);
    CScStem* SplitHeads(const QVector<CScObject*>& heads, bool autoStem);
    // Dynamics and arpeggios at the chord's time: an existing one is taken away, else one is added. A
    // command over several selected heads acts once per time: a chord marked by the command (flag 20) at
    // the same time stops the others; the command clears the marks when it ends.
    void ToggleDynamic(short kind);
    CScObject* ToggleArpeggio(short thick, bool force);
    // A new arpeggio before the chord, as long as its heads span, at the chord's time (recorded).
    CScArpeggioMsg* CreateArpeggio(bool thick);
    // A square bracket before the heads, as long as they span, opening towards them: the chord is not
    // rolled. Null outside a bar.
    CScBraceMsg* CreateNonArpeggio();
    bool AddTremoloToNext(unsigned char kind);
    // The chord name of the heads' pitch classes against the chord-type table; empty when none matches.
    CMString GetChordName();
    bool AddChordSymbol(CMString* choice);
    CMString GetChordTypeName(int index);
    bool MatchesChordIntervals(int keyNum, int index);
    bool HasPitchClassAbove(int key, int index);
    static void GetDigits(int value, QByteArray* digits);

    // ---- attribute codes
    // The chord's codes of the property panels and palettes (stem direction, length and style, tail, tremolo,
    // chord symbol, accidentals, slur scaling); the others go to the base note. 0 always.
    int SetAttribute(int code, int value, void* data) override;
    // Unbeamed: the present length scaled; the first chord of a beam moves both end stems toward the heads.
    void SetStemLengthPercent(int percent);
    // The chord's part of an edit's completion (also on the same chord in the linked part scores), then the
    // base note's. PrepareActionData maps a chord handed with "MOSl" into this chord's score.
    void CompleteAction(int code, void* data) override;
    void* PrepareActionData(int code, void* data) override;

    // ---- chord state
    // Selecting a chord selects its tremolo and slurs with it, except while the selection takes single
    // objects or a rubber band.
    void SetSelected(bool on) override;
    // The chord's own bracket kind; a single head's when the chord has none.
    unsigned char GetBracketKind() override;
    // The chord takes the brackets over from its heads.
    void SetBracketKind(unsigned char kind) override;
    // Heads shrink to the score's grace size (or grow back to 100) and the stem end follows.
    void SetGrace(bool on) override;
    // A new value resets the heads' played-duration percent.
    void SetNoteType(unsigned char type, unsigned char dots) override;
    // The new chord a bar insertion made from a source chord: what only the source knows (grace state, tail,
    // stem kinds) taken over, added to the bar, its first head put on a line a rhythm staff can show, its
    // pitch read again keeping the accidental chosen for the source's head, its dots, stem, beam break and
    // accidentals set up, then laid out and beamed.
    void InitFromInsertedNote(CScBaseNote* source, bool flag);
    // A bar places a new chord from a template through this: the set-up above, then the base's.
    void OnInserted(CScBaseNote* templateNote) override;

    // ---- building chords
    // Record: byte up (0), int32 quality (4), int32 size in steps (8), int32 octaves (12). A copy of the top
    // head (up) or the bottom head moved by the interval. The new head, or null.
    CScNoteHead* AddChordToneByInterval(void* data);
    // A head of the scale degree (0 C to 6 B) nearest above the top head, showing the accidental kind.
    CScNoteHead* AddChordToneByDegree(unsigned char degree, unsigned char accidental);
    // A slur from this chord to the other one of the same voice and staff; null otherwise.
    CScSlur* AddSlurTo(CScStem* other);
    // A copy of the head in this chord, then the stem direction (0: automatic) and the heads arranged.
    CScNoteHead* AddNoteHeadCopy(CScNoteHead* head, unsigned char direction);
    // Ties every head to the heads of the same key in the next chord of the voice; with toggle an existing
    // tie is taken away instead.
    void TieToNextChord(bool toggle);

    // CScObject operations.
    void CopyStem(CScStem* other);
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    // Files of version 768 kept a beam's size on its first chord: the beam takes it over.
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    bool OnDelete(bool invalidate) override;
    void DestroyObject() override;

private:
    int GetHeadY(CScNoteHead* head);
    // Where the stem meets a head: its attach point, or two steps from a stretched head towards the stem's
    // end.
    int GetHeadStemY(CScNoteHead* head);
    CScSystemStaff* GetOwnSystemStaff() const;

    unsigned char m_StemType = 0;
    unsigned char m_StemJoinType = 0;
    QPointer<CScObject> m_pTremolo;
    QPointer<CScObjectList> m_pSlurAliasList;
    unsigned char m_StemEndPointIncludeBar = 3;
};
