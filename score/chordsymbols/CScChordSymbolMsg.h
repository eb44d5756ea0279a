#pragma once

#include "foundation/containers/CMByteArray.h"
#include "foundation/draw/CMFontSize.h"
#include "foundation/io/CMMemBuffer.h"
#include "score/core/CScObject.h"

class CFretBoardData;
class CScBar;

// A chord symbol in a bar (kind "ChoS"): root letter and accidental, the quality text after the root (the
// suffix), an optional bass, the key numbers playback builds the chord from, and a guitar fret diagram shown
// with the name, instead of it or not at all.
//
// Stream (version 1045 on): tags 50 root letter, 51 root accidental, 52 bass letter, 53 bass accidental (bytes,
// always), 54 suffix (when not empty), 55 key numbers (counted bytes, when not empty), 56 size percent (int16,
// when not 100), 60 strings, 61 frets, 62 base fret (bytes, when not 6, 4, 0), 58 fret top, 59 fret left
// (int16, when not 0), 63 diagram size percent (int16, when not 100), 64 finger and 65 arc positions
// (buffers, always), 66 capo chord (byte, always). Streams before 1045 wrote 52 and 53 only with a bass, 55 as
// the capo byte, 56 as a library diagram and 64 as a count byte and the fingers; they are read in that form.
class CScChordSymbolMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropRootKey = 50,
        kPropRootAcci = 51,
        kPropBaseKey = 52,
        kPropBaseAcci = 53,
        kPropSuffix = 54,
        kPropKeyNumbers = 55,
        kPropSizePercent = 56,
        kPropFretTop = 58,
        kPropFretLeft = 59,
        kPropStringOfFrets = 60,
        kPropNumOfFrets = 61,
        kPropFretBaseLineNo = 62,
        kPropFretSizePercent = 63,
        kPropFingerPos = 64,
        kPropArcPos = 65,
        kPropCapo = 66,
    };
    static constexpr unsigned short kFirstVersionWithDiagramFields = 1045;

    // Object flags: 8 the name is shown, 9 the fret diagram is shown, 10 the in-place entry edits the symbol
    // (which is then not drawn).
    static constexpr unsigned int kFlag8 = 1u << 8;
    static constexpr unsigned int kFlag9 = 1u << 9;
    static constexpr unsigned int kFlagInEdit = 1u << 10;

    Q_INVOKABLE explicit CScChordSymbolMsg(CScObject* superObject = nullptr);

    char GetRootKeyChar() const { return m_cRootKey; }
    char GetRootAcci() const { return m_nRootAcci; }
    char GetBaseKeyChar() const { return m_cBaseKey; }
    char GetBaseAcci() const { return m_nBaseAcci; }
    CMString GetSuffixString() const { return m_suffix; }
    // The chord's stacked intervals upward from the root: root to third, third to fifth, fifth to seventh...
    CMByteArray* GetKeyNumbers() { return &m_keyNumbers; }
    bool IsCapoChord() const { return m_bCapo; }
    unsigned char GetStringOfFrets() const { return m_nStringOfFrets; }
    unsigned char GetNumOfFrets() const { return m_nNumOfFrets; }
    unsigned char GetFretBaseLineNo() const { return m_nFretBaseLineNo; }
    // One byte per string, left to right: 0 or 1 muted, 2 open, v >= 3 a dot on fret cell v - 2.
    const unsigned char* GetFingerPos() const { return m_fingerPos.GetBuffer(); }
    int GetFingerPosCount() const { return m_fingerPos.GetBufferSize(); }
    // Two bytes per fret cell: the first and last string of a barre; equal bytes mean none.
    const unsigned char* GetArcPos() const { return m_arcPos.GetBuffer(); }
    int GetArcPosCount() const { return m_arcPos.GetBufferSize(); }
    short GetFretTop() const { return m_nFretTop; }
    short GetFretLeft() const { return m_nFretLeft; }
    short GetFretSizePercent() const { return m_nFretSizePercent; }
    bool FretLoadedFromFile() const { return m_bFretLoadedFromFile; }
    bool GetFlag8() const { return GetFlag(kFlag8); }
    bool GetFlag9() const { return GetFlag(kFlag9); }
    int GetSizePercent() override { return m_nSizePercent; }

    // The root and the bass as text (an accidental "#", "b", "x" or "bb").
    CMString GetRootText() const;
    CMString GetBaseText() const;
    // The chord as text: root, suffix (none for the major mark "(major)") and "/bass".
    CMString GetChordText() const;

    // Recorded setters. Accidentals: 0 none, 1 sharp, 2 flat, 3 natural, 4 double sharp, 5 double flat.
    void SetRootKeyChar(char key);
    void SetRootAcci(char acci);
    void SetBaseKeyChar(char key);
    void SetBaseAcci(char acci);
    // A suffix of the suffix table also sets that row's key numbers, so that the chord plays as it is named;
    // one the table lacks leaves the key numbers as they are.
    void SetSuffixString(const CMString& suffix);
    void SetKeyNumbers(const CMByteArray& numbers);
    void SetSizePercent(short percent);
    void SetFretTop(short top);
    void SetFretLeft(short left);
    void SetStringOfFrets(unsigned char strings);
    void SetNumOfFrets(unsigned char frets);
    void SetFretBaseLineNo(unsigned char base);
    void SetFretSizePercent(short percent);
    void SetFingerPos(const unsigned char* bytes, int count);
    void SetFingerPos(const CMMemBuffer& bytes);
    void SetArcPos(const unsigned char* bytes, int count);
    void SetArcPos(const CMMemBuffer& bytes);
    void SetFlag8(bool on);
    void SetFlag9(bool on);
    // Not recorded: only the readers of capo chord names set it.
    void SetCapoChord(bool on) { m_bCapo = on; }
    // 6 strings, 4 frets, base fret 0, every string muted, no barre.
    void ResetFretDiagram();

    // Sets root, suffix and bass from a typed chord name, each recorded: a root letter A to H (either case)
    // with one accidental, the suffix up to a "/" ("(major)" when there is none) and the bass after it; what
    // fits no part is dropped. False, and nothing changed, when the text starts with no root letter.
    bool SetChordText(const CMString& text);
    // A chord symbol of a checked chord name placed in a bar at a time (ticks from the bar's start) with an
    // offset point in the bar: name, name shown, diagram hidden, time, offset and the score's chord-symbol
    // colour, then appended to the bar, all recorded. Null (nothing made) without a bar or for a text that is
    // no chord name (IsChordName).
    static CScChordSymbolMsg* PlaceInBar(CScObject* bar, const CMString& name, short time, const CMPoint& offset);
    // Attaches the symbol to a bar at a point of the bar's frame: the time snaps to the beat grid of the bar's
    // time signature or to the nearest note, whichever lies nearer the point.
    void PlaceInBar(CScBar* bar, CMPoint point);
    // The key this chord plays for a key of an accompaniment pattern written on C major: in octaves 0 to 4
    // its C's play the bass (the root without one), E's and G's the third and fifth, C's from octave 6 up the
    // seventh; every other key moves with the root.
    unsigned char GetPlaybackKey(unsigned char patternKey) const;

    // The library's first diagram of the chord's suffix (raise marks dropped), root and bass (" " without
    // one), set through the recorded setters; the default diagram when the library has none.
    void LoadFretDiagram(CFretBoardData* library);

    // Transposition: for a change of key (the key change record: direction, new key index, written-key flag)
    // and by semitones, spelled by the bar's key. Nothing on a drum staff or without a bar.
    void TransposeForKey(const unsigned char* record);
    void TransposeBySemitones(bool up, short semitones);

    // Drawing: the name (root and accidental, suffix with its raised text and stacked alterations, "/" and
    // the bass) in the score's chord font with its baseline at the symbol's position, and the fret diagram
    // below it, in the selection colour when selected on the screen. Not drawn while the in-place entry edits
    // it or, outside edit status, while it is dragged. The rectangles it leaves are in the symbol's frame.
    void Draw(CMDC* dc, CScScore* score) override;
    void DrawChordSymbol(CMDC* dc, CScScore* score);
    void DrawFretDiagram(CMDC* dc, CScScore* score);
    CMFontSize DrawBaseFretLabel(CMDC* dc, CScScore* score);
    void DrawStringMarks(CMDC* dc, CScScore* score);
    void DrawBarreArc(CMDC* dc, CScScore* score);
    // The name and diagram rectangle; a symbol not drawn yet is measured on a scratch surface first.
    CMRect GetBoundRect() override;
    CMRect GetExtentRect();
    // The area the symbol really inks, in steps of 4 model units, found by drawing it on a small image.
    CMRect CalcTightRect(CScScore* score);
    void AddToOutline(CMRectsBound* outline, CMPoint offset, bool flag) override;
    // Draws on a scratch surface to fill the rectangles before the first drawing.
    void Measure();
    CMRect GetTextRect() const { return m_rcText; }
    CMRect GetFretRect() const { return m_rcFret; }
    // How far below the name's baseline the shown diagram reaches where it hangs undragged, its margin
    // included; 0 when no diagram is drawn.
    int GetDiagramDepth();
    // In a bar, a symbol that shows its diagram stands high enough for the diagram to clear the staff: the
    // diagram hangs below the name, wherever the symbol was placed, so the name rises as far as it needs.
    int GetPosY() override;
    CMRect GetTextFretRect() const { return m_rcTextFret; }
    int GetNameWidth() const { return m_nNameWidth; }
    // The suffix split into its main text, its raised text and its list of alterations: '~' raises what
    // follows, '_' lowers it again; a raised "(9,#11)" is a list. The major mark empties all three.
    static void SplitSuffix(const CMString& suffix, QString* main, QString* raised, QString* alterations);
    static bool IsAlterationList(const QString& text);

    // A press while the chord tool places a symbol that shows neither name nor diagram types a name in: the
    // chord entry opens on the chord symbol under the point, else at the bar's time under the point. A press
    // beside every bar places nothing and says so.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // Hit parts in the symbol's frame: 0 the name (or a diagram shown alone), 1 a diagram shown beside the
    // name, -1 elsewhere.
    short HitPart(CMDC* dc, QPoint* point) override;
    // The double click edits the symbol in the chord dialog, except while a symbol is being placed.
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    // Grabbed by its diagram (hit part 1) the drag moves the diagram alone: only the fret offsets follow the
    // pointer, from where they stood at the first move, the diagram kept 12 inside the page. Grabbed by its
    // name it moves as any mark.
    void DragMoveTo(CScScore* score, CMPoint target, int modifiers, int mode) override;
    // "MOFS" with a chord symbol as data: this symbol takes the data's name, keys and diagram, recorded, so
    // that a related score repeats the edit. Other codes and missing data change nothing.
    void CompleteAction(int code, void* data) override;
    // Every chord symbol of the bars of this symbol's system (mode 1) or of its whole staff (mode 2) takes
    // this symbol's staff step and step offset. Returns the mode, 0 without a bar (and for other modes).
    char AlignOthersVertically(char mode);
    // Runs the window's chord dialog over a copy of the symbol; an accepted dialog changes the symbol (and,
    // when asked, what every chord symbol of the score shows) in one undo step. False when cancelled or not
    // asked (while placing a symbol, or outside a score).
    bool EditWithDialog();
    // Every other chord symbol of the score shows what the source shows (name, diagram), recorded.
    void ApplyViewFlagsToAll(CScChordSymbolMsg* source);

    // "OffX"/"OffY" move the whole symbol by the request's step (never the diagram alone), "MvOb" moves by the request's arrow-key offset (not on a page-anchored symbol), "SymZ" size percent,
    // "CPbK" key change, "CStC" the score's chord-symbol colour, "ChCV" what is shown
    // (0 name, 1 diagram, 2 both), "ChSS" staff size change (old size * 1000 + new size; an old size of
    // nothing leaves the offset). Other codes: the base.
    int SetAttribute(int code, int value, void* data) override;
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    bool ReadOldFormProperty(QIODevice* device, unsigned char tag, void* context);
    // N: the name changed (the layout and the name width go); D: the diagram changed.
    void ForgetName();
    void ForgetDiagram();

    bool m_bCapo = false;
    bool m_bFretLoadedFromFile = false;
    char m_cRootKey = 'C';
    char m_nRootAcci = 0;
    char m_cBaseKey = 0;
    char m_nBaseAcci = 0;
    CMString m_suffix;
    CMByteArray m_keyNumbers;
    unsigned char m_nStringOfFrets = 6;
    unsigned char m_nNumOfFrets = 4;
    unsigned char m_nFretBaseLineNo = 0;
    CMMemBuffer m_fingerPos;
    CMMemBuffer m_arcPos;
    short m_nFretTop = 0;
    short m_nFretLeft = 0;
    short m_nFretSizePercent = 100;
    short m_nSizePercent = 100;
    CMRect m_rcText;
    CMRect m_rcFret;
    CMRect m_rcTextFret;
    int m_nNameWidth = -1;
    // Fret left and top when the current drag of the diagram began (not streamed).
    CMPoint m_ptDragFretOrigin;
    bool m_bFretDragStarted = false;
};

// The key numbers of a suffix table key number: its decimal digits, most significant first (433 gives 4, 3,
// 3); nothing for 0 or less.
CMByteArray KeyNumbersOfKeyNum(int keyNum);
// The key numbers of a suffix of the suffix table; false when the table has no such suffix.
bool FindSuffixKeyNumbers(const CMString& suffix, CMByteArray* numbers);

// The y (model units, in the bar's frame) a new chord symbol takes at an x of the bar, so that it lines up
// with its neighbours: that of the bar's last chord symbol not right of x, else of the last one in the
// nearest earlier bar, else of the first one in this or the nearest later bar; without any, a little above
// the staff (144 without a bar or staff).
int GetChordSymbolPosY(CScBar* bar, int x);

// The pitch class 0..11 of a letter and an accidental: C 0, D 2, E 4, F 5, G 7, A 9, B and H 11 (any other
// letter 0); a sharp adds 1, a flat takes 1, a double sharp adds 2, a double flat takes 2.
int GetKeyPitchClass(char letter, char acci);
// Spells a pitch class (taken modulo 12) with sharps for key kind 1 and with flats for any other kind.
void SpellPitchClass(int semitone, char* letter, char* acci, unsigned char keyKind);
// The fret-board library's name of a key: its pitch class spelled with sharps ("A#" for Bb); empty for 0.
QByteArray GetChordKeyText(char letter, char acci);
// A base fret as one character: '0'..'9' 0 to 9, 'a'..'z' 10 to 35, anything else 0.
int GetBaseFretFromChar(char c);
