#pragma once

#include "score/core/CScObject.h"

class CScBar;
class CScBaseNote;
class CScRest;
class CScStem;

// A mark on a chord or rest (kind "Atic"): accents, staccato, tenuto, fermatas, bowings, ornaments and the
// rest of the articulation kinds, with its size and voice and the side of the note it stands on. Under a
// chord or rest its x and y are offsets from that note, set by the placement each time the note's marks are
// applied again; the glyph's origin (left end, baseline) stands there.
//
// Stream: tags 50 kind (int16, always), 51 size (int16) when not 100, 52 voice (byte) when not 1; the side
// lives in the flags (8 flipped, 9 taken out of a chord, 10 anchored at the heads). Streams before version
// 1044 wrote the kind when not 0, the voice when not 0, and the side the layout had found under tag 53.
class CScNoteMarkMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
        kPropSizePercent = 51,
        kPropVoice = 52,
        kPropPlacement = 53,
    };
    static constexpr unsigned short kFirstVersionWithFlagSides = 1044;
    // Streams before these placed a natural harmonic by its glyph's left end and gave no effect to stopped
    // notes, harmonics and mordents that the kind table now decides.
    static constexpr unsigned short kFirstVersionWithCentredHarmonic = 1024;
    static constexpr unsigned short kFirstVersionWithMordentEffects = 1026;

    // Kinds the recognition makes (meanings as the MusicXML export writes them).
    enum Kind : short
    {
        kMarcato = 1,
        kStaccatissimo = 15,
        kFermata = 18,
        kFermataInverted = 19,
        kTenuto = 25,
        kUpBow = 28,
        kAccent = 29,
        kDownBow = 30,
        kStaccato = 31,
        kTrill = 32,
        kMordentMark = 44,
        kMordent = 45,
    };

    // Placement: 0 not yet placed, 1 above the note, 2 below it.
    enum Placement : unsigned char
    {
        kUnplaced = 0,
        kAbove = 1,
        kBelow = 2,
    };

    Q_INVOKABLE explicit CScNoteMarkMsg(CScObject* superObject = nullptr);

    short GetKind() const { return m_nKind; }
    int GetSizePercent() override { return m_nSizePercent; }
    // The voice recorded for the mark; GetVoice answers the voice of its chord or rest, 0 without one.
    unsigned char GetMarkVoice() const { return m_nVoice; }
    unsigned char GetVoice() override;
    unsigned char GetPlacement() const { return m_nPlacement; }
    // The side the layout gave the mark; before it has been placed (as after reading), the side its kind,
    // voices, stem and flip flag give at its note, else above unless flipped.
    bool IsPlacedAbove() const;
    // Kinds 20 to 23: one to four tremolo strokes across the stem.
    bool IsTremoloStroke() const { return m_nKind >= 20 && m_nKind <= 23; }
    // Whether a mark of the kind may not stand beside this one on a note: the same kind, the other member of
    // a side pair (0/1 ... 18/19), or the same family (tremolo strokes 20-23; 24 and 26; trills and mordents;
    // the jazz figures 57-64; the figures and wavy lines 57-62 and 65-68).
    bool IsSameGroup(short kind) const;
    // Object flag 8: the mark stands on the other side of its note. The drawn figures 57 to 68 have one side
    // only and never keep the flag.
    static constexpr unsigned int kFlagFlipped = 1u << 8;
    bool IsPlacementFlipped() const { return GetFlag(kFlagFlipped) && !(m_nKind >= 57 && m_nKind <= 68); }
    void SetPlacementFlipped(bool on);
    // Flag 9: the mark was copied out of a chord, and a paste hands it back to one. Flag 10: the mark is
    // anchored at the note-head side of its chord.
    static constexpr unsigned int kFlagSubOfStem = 1u << 9;
    static constexpr unsigned int kFlagNoteHeadDir = 1u << 10;
    void SetSubOfStem(bool on) { SetFlag(kFlagSubOfStem, on, true); }
    bool IsNoteHeadDir() const { return GetFlag(kFlagNoteHeadDir); }
    void SetNoteHeadDir(bool on) { SetFlag(kFlagNoteHeadDir, on, true); }
    // Under a chord the stored y is kept from an anchor, so that the mark follows the head it stands at when
    // that head moves: a tremolo from the head at the stem (the top one, or the bottom one when flipped off a
    // stemless chord), a mark on the heads' side (flag 10) from the outer head there, any other from the
    // chord (from its top head when it has no stem). GetPosY and SetPosY speak in the chord's frame.
    int GetAnchorY();
    int GetPosY() override;
    void SetPosY(int y) override;
    // Places the mark on the note above or below whatever the note's voices would choose: the placement is
    // set, and the flip flag is set exactly when that side is not the one the mark takes by itself (a
    // recognised mark keeps the side the page showed it on when the note's stem changes).
    void SetPlacementSide(QObject* note, bool above);
    // Recorded setters. A new kind gives the mark the playback effect of that kind; the same kind again only
    // gives one to a mark that has none.
    void SetKind(short kind);
    // The playback effect of the kind, with the score's articulation values for marcato, accent, tenuto,
    // staccato, staccatissimo and fermata; stopped notes and natural harmonics have none. Nothing without a
    // score.
    void DeriveEffect();
    void SetSizePercent(short percent);
    void SetVoice(unsigned char voice);
    void SetPlacement(unsigned char placement);

    // The side of its note a mark dropped at a point (in the note's bar frame) takes: the first placement
    // variant's modifier above, the second below; otherwise above when the point lies above the note, below
    // when under it, and the side the mark's own rules give (flip flag cleared) when it lies on the note.
    void SetPlacementSideAtPoint(CScBaseNote* note, CMPoint point, int modifiers);
    // Places the mark again at its note (its super object): chooses its side from the kind's side code for
    // the note's voice context (one voice, upper or lower, or the value 0 to 2 that flags forces; -1 lets
    // the bar decide), the flip flag and the stem, then sets its offsets so that it stands clear of the note
    // at half a line space, kept outside the staff or centred in a staff space as the kind asks, and stacked
    // outside the note's earlier marks. Tremolo strokes applied with updateStem lay their chord's stem (or
    // beam) out again first, since three or four strokes lengthen it.
    void ApplyToNote(bool updateStem, unsigned long flags);
    // The side codes of a kind for a voice context (0 one voice, 1 upper, 2 lower): 0 the note-head side,
    // 1 the stem side, 2 above, 3 below.
    static int SideCode(short kind, int voiceContext);
    // 1 stem up, 2 stem down, 1 for a stemless chord, 3 without a chord.
    static int GetStemSide(CScObject* note);
    // Half line spaces upward from the bottom line of the mark's box edge (bottom or top) at its offset y.
    int GetStaffPosition(bool bottomEdge);

    // The figure's box around its origin in model units (the glyph's box at the mark's font size), with a
    // margin of 4 units on every side.
    CMRect GetGlyphRect();
    // Four line spaces scaled by the mark's size; the natural harmonic's circle half as large again.
    int GetFontSize();
    // The music-font character of the kind; 0 for the kinds drawn with lines or without a figure.
    unsigned short GetGlyphCode() const;
    void Draw(CMDC* dc, CScScore* score) override;
    CMRect GetBoundRect() override;
    // While placed from a palette (the template hangs from the page under the pointer) a press puts the mark
    // on the chord or rest of the bar nearest the press, or takes it off when the note has it, as one
    // undoable step; a press off every bar or beside every note makes nothing.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // A mark on a note stays on it while dragged: it moves up or down only, kept inside its page. A free
    // mark moves as the bar's other symbols do; dropped on a chord it becomes that chord's.
    void DragMoveTo(CScScore* score, CMPoint target, int modifiers, int mode) override;
    // A double click on a mark of several selected leaves that mark selected alone.
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    // A mark on a note of another voice than the current one cannot be hit; otherwise its box is hit.
    short HitPart(CMDC* dc, QPoint* point) override;
    // "ChKn": the next form of the same mark (tremolo strokes, trills, accidentals, mordents, fingerings,
    // the jazz figures' pairs), placed again at its note. "ChSS" (old size x 1000 + new): the offsets scale
    // with a staff size change; from size 0 nothing changes. "FmSc" (int32, 1 to 400): a fermata's tempo
    // scale, as a new fermata effect; a mark without a fermata effect stays as it is. "DelO" deletes it,
    // "OffX" and "OffY" are the arrow keys' moves.
    int SetAttribute(int code, int value, void* data) override;
    // What another score of the family did to this mark: "ChME" the given mark's jazz-figure play values,
    // "DlNM" deleted from its note (the others close up), "DlTN" deleted, "MOFS" moved at its note.
    void CompleteAction(int code, void* data) override;
    // The play values of the doit, fall-off, scoop, plop and figure kinds (effect kind, wave kind, depth,
    // delay, length) and of the wavy lines (wave kind, depth, delay, cycle): a new effect, recorded, unless
    // the mark's own has these values already.
    void SetNoteRongumEffect(unsigned char effectKind, unsigned char rongumKind, short depth, short delay,
                             short length);
    void SetRongumEffect(unsigned char rongumKind, short depth, short delay, short cycle);
    // The kind "ChKn" makes of a kind; the kind itself when it has no other form.
    static short NextFormKind(short kind);
    // The chord or rest a mark pressed or dropped at a point of a bar's frame goes to: the note the point
    // lies on, in any voice; else the chord or rest of the score's current voice (any voice when none is
    // current) whose heads span the point's x within 8 units; null when none does.
    static CScBaseNote* FindNoteAtX(CScBar* bar, CMPoint point);

    // Set while a mark taken from its note is dragged: it then keeps its bar and time and only its offsets
    // change. A run-time state: neither stored, copied nor recorded.
    bool GetClosedToStem() const { return m_bClosedToStem; }
    void SetClosedToStem(bool on) { m_bClosedToStem = on; }

    // ---- the mark in the tree (CScNoteMarkMsg_Tree.cpp)
    // A copy under another parent. Copied out of a chord or rest (the clipboard takes a mark alone into a
    // bar) it stands in the bar's frame where it stood, at its chord's time, marked by flag 9.
    CScObject* Clone(CScObject* super) override;
    // Under a chord or rest the mark sounds and reads at that note's time; elsewhere at its own.
    int GetTimePosition() override;
    // A tremolo stroke taken off its chord gives the stem back its own length (the whole beam when the chord
    // is beamed).
    bool OnDelete(bool invalidate) override;
    // Under a rest drawn away from its place (centred in an empty bar, or shown in another bar) the mark
    // stands where the rest is drawn.
    CMPoint GetAbsolutePos() override;
    // The recorded copy: the base's, then the kind (the effect comes with the base, not derived again), size
    // and voice.
    void CopyFrom(CScObject* other) override;

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    // The older forms: defaults of their time, the side of tag 53, the harmonic's shift, effects derived again.
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    // The kind as the position table is indexed; a negative kind falls outside it.
    unsigned short Mark() const { return static_cast<unsigned short>(m_nKind); }
    // "VeSc" and "DuSc" (velocity and length scales in percent) reach an articulation effect, "NtPr" and
    // "NtST" (press mode, step in semitones) a trill or mordent effect; each replaces the effect undoably.
    void ReplacePlaybackEffect(int code, int value);
    // "DelO": the mark goes, and the marks of its note stand again without it.
    void DeleteAndCloseUp(void* request);
    // The end of a drag of a free mark: a chord at the drop (a rest for a fermata) that has no mark of the
    // same group takes the mark, on the side the drop point gives. False when it stays free in the bar.
    bool AttachToNoteAtDrop();
    // "OffX" and "OffY" (the distance in the request): a mark on a note moves up or down only; a free mark
    // moves within its bar, or to the bar where the key takes it.
    void MoveByArrowKey(bool horizontal, void* request);
    // The group move ("MvOb"): a mark on a chord or rest stays on it, as does every mark of a part score and a
    // page's mark, and only its place moves; a mark free in a bar goes to the bar it is carried over.
    void MoveInGroup(void* request);
    void PlaceAtChord(CScStem* chord, int voiceContext);
    // The chord of the beam whose stem middle the strokes line up with: the highest middle for stems up,
    // the lowest for stems down; the chord itself when it has no beam.
    static CScStem* StrokeReferenceChord(CScStem* chord, int stemSide);
    // Lays out the stem (or the chord's beam) again with the tremolo strokes counted, then places the marks
    // of the chords whose stems moved.
    void LayoutStemForStrokes(CScStem* chord);
    // Flag 10, recorded, with the mark left where it stands in the chord's frame.
    void SetAnchoredAtHead(bool on);
    // Turns the stored y between the stream's form (from the chord) and the anchored one, without a record.
    void StoreChordRelativeY(bool toStream);
    // Set while the stored y is still the stream's, from the chord (after a read, until the heads are laid
    // out); neither stored nor recorded.
    bool m_bYFromChord = false;
    void PlaceAtRest(CScRest* rest, int voiceContext);
    // Above or below the note as the side code, the stem side and the flip decide; false for a side code
    // that decides nothing (then the mark stays where it is).
    bool DecideSide(int code, int stemSide, bool atRest, bool* above) const;
    // A placed mark's flip flag set (unrecorded) so that the rules at its note with the flag give the side it
    // was placed on: the form in which the side is stored.
    void KeepPlacedSideInFlag();
    // Moves the mark off the note's earlier marks that share its side.
    // The figures of kinds 57 to 68, drawn with lines and curves in the colour.
    void DrawFigure(CMDC* dc, const CMColorRef& color);
    // A wavy line from a start point: figure 0 of even half-waves, figure 2 of half-waves that shrink so
    // that their widths sum to the line's length.
    void DrawWave(CMDC* dc, CMPoint start, int figure);
    // 0 when every note of the note's bar has a voice of its parity, else 1 for an upper (odd) and 2 for a
    // lower (even) voice.
    static int VoiceContextOf(CScBaseNote* note);
    void StackAgainstEarlierMarks(CScBaseNote* note, int noteTop, int noteBottom, int margin);

    // Empties the brackets and the drawn area kept from the last drawing.
    void ForgetMeasuredArea();
    // The brackets of the mark's bracket kind beside its figure, as last drawn; never stored.
    CMRect m_rcLeftBracket;
    CMRect m_rcRightBracket;
    bool m_bClosedToStem = false;
    short m_nKind = 0;
    short m_nSizePercent = 100;
    unsigned char m_nVoice = 1;
    // Set while an older stream is read: it alone may carry tag 53.
    bool m_bReadingPlacementTag = false;
    unsigned char m_nPlacement = kUnplaced;
};
