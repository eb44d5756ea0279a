#pragma once

#include "score/core/CScObject.h"
#include "settings/fretboard/CFretDiagramInfo.h"

#include <array>

class CFretBoardData;

// A chord symbol in a bar (kind "ChoS"): root letter and accidental, the quality text after the root, and an
// optional bass. A capo chord shows the shape chord with the sounding chord beside it. The share recognition
// needs: the chord's parts; drawing, the fretboard and the entry editor come with the chord symbols' work.
//
// Stream: tags 50 root letter, 51 root accidental, 52 bass letter, 53 bass accidental (bytes), 54 suffix, 55
// capo (byte, when set), 56 fret diagram (when it has one: frets shown and strings as bytes, fingers and
// arcs as strings, base byte).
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
        kPropCapo = 55,
        kPropFretDiagram = 56,
        kPropStringOfFrets = 60,
        kPropNumOfFrets = 61,
        kPropFretBaseLineNo = 62,
        kPropFingerPos = 64,
    };
    // Object flag 8: the symbol came from recognition.
    static constexpr unsigned int kFlag8 = 1u << 8;

    Q_INVOKABLE explicit CScChordSymbolMsg(CScObject* superObject = nullptr);

    char GetRootKeyChar() const { return m_cRootKey; }
    char GetRootAcci() const { return m_nRootAcci; }
    char GetBaseKeyChar() const { return m_cBaseKey; }
    char GetBaseAcci() const { return m_nBaseAcci; }
    CMString GetSuffixString() const { return m_suffix; }
    bool IsCapoChord() const { return m_bCapo; }
    // The root and the bass as text (an accidental "#", "b", for the bass also "x" and "bb").
    CMString GetRootText() const;
    CMString GetBaseText() const;
    // The chord as text: root, suffix (none for the major mark "(major)") and "/bass".
    CMString GetChordText() const;

    // Recorded setters. Accidentals: 0 none, 1 sharp, 2 flat.
    void SetRootKeyChar(char key);
    void SetRootAcci(char acci);
    void SetBaseKeyChar(char key);
    void SetBaseAcci(char acci);
    void SetSuffixString(const CMString& suffix);
    void SetFlag8(bool on)
    {
        ForgetLayout();
        SetFlag(kFlag8, on, true);
    }
    void SetCapoChord(bool on) { m_bCapo = on; }
    // Sets root, suffix and bass from a typed chord name, each recorded: a root letter A to H (either case)
    // with one accidental, the suffix up to a "/" ("(major)" when there is none) and the bass after it; what
    // fits no part is dropped. False, and nothing changed, when the text starts with no root letter.
    bool SetChordText(const CMString& text);
    // A chord symbol of a checked chord name placed in a bar at a time (ticks from the bar's start) with an
    // offset point in the bar: name, flag 8 on, flag 9 off, time, offset and the score's chord-symbol colour,
    // then appended to the bar, all recorded. Null (nothing made) without a bar or for a text that is no
    // chord name (IsChordName).
    static CScChordSymbolMsg* PlaceInBar(CScObject* bar, const CMString& name, short time, const CMPoint& offset);

    // The guitar diagram shown with the chord. One read from the score stream counts as loaded from the file
    // and is kept; one without takes the library's after loading.
    bool HasFretDiagram() const { return m_bHasFret; }
    const CFretDiagramInfo& GetFretDiagram() const { return m_fret; }
    bool FretLoadedFromFile() const { return m_bFretLoadedFromFile; }
    // The library's first diagram of the chord's suffix, root and bass; false (nothing changed) when the
    // library has none. Not recorded: it follows the library, not the user.
    bool SetFretFromLibrary(CFretBoardData* library);

    // The chord frame an imported file gives: strings, frets shown, base fret (0 the nut) and one finger
    // byte per string, index 0 the lowest string; flag 9 shows it. Stream: tags 60, 61, 62 (bytes, when not
    // 6, 4 and 0) and 64 (a count byte and the bytes, when not all 1).
    static constexpr unsigned int kFlag9 = 1u << 9;
    static constexpr int kMaxFrameStrings = 6;
    using FingerBytes = std::array<unsigned char, kMaxFrameStrings>;
    unsigned char GetStringOfFrets() const { return m_nStringOfFrets; }
    unsigned char GetNumOfFrets() const { return m_nNumOfFrets; }
    unsigned char GetFretBaseLineNo() const { return m_nFretBaseLineNo; }
    const FingerBytes& GetFingerPos() const { return m_aFingerPos; }
    bool GetFlag9() const { return GetFlag(kFlag9); }
    // Recorded setters; the string count is at most 6, the finger bytes beyond count stay as they are.
    void SetStringOfFrets(unsigned char strings);
    void SetNumOfFrets(unsigned char frets);
    void SetFretBaseLineNo(unsigned char base);
    void SetFingerPos(const unsigned char* bytes, int count);
    void SetFlag9(bool on) { SetFlag(kFlag9, on, true); }

    // Drawing: the name (root and accidental, suffix with its raised text and stacked alterations, "/" and
    // the bass) in the score's chord font with its baseline at the symbol's position, in the selection colour
    // when selected on the screen. Not drawn while the in-place entry edits it (flag 10) or, outside edit
    // status, while it is dragged. The rectangles it leaves are in the symbol's frame.
    static constexpr unsigned int kFlagInEdit = 1u << 10;
    void Draw(CMDC* dc, CScScore* score) override;
    void DrawChordSymbol(CMDC* dc, CScScore* score);
    CMRect GetBoundRect() override;
    // Draws on a scratch surface to fill the rectangles before the first drawing.
    void Measure();
    CMRect GetTextRect() const { return m_rcText; }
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
    // Runs the window's chord dialog over a copy of the symbol; an accepted dialog changes the symbol (and,
    // when asked, what every chord symbol of the score shows) in one undo step. False when cancelled or not
    // asked (while placing a symbol, or outside a score).
    bool EditWithDialog();
    // Every other chord symbol of the score shows what the source shows (name, diagram), recorded.
    void ApplyViewFlagsToAll(CScChordSymbolMsg* source);

    // "ChSS" rescales the height offset to a new staff size (old size * 1000 + new size); an old size of
    // nothing leaves it. Other codes: the base.
    int SetAttribute(int code, int value, void* data) override;
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    void ForgetLayout();

    unsigned char m_nStringOfFrets = kMaxFrameStrings;
    unsigned char m_nNumOfFrets = 4;
    unsigned char m_nFretBaseLineNo = 0;
    FingerBytes m_aFingerPos = {1, 1, 1, 1, 1, 1};
    char m_cRootKey = 'C';
    char m_nRootAcci = 0;
    char m_cBaseKey = 0;
    char m_nBaseAcci = 0;
    CMString m_suffix;
    bool m_bCapo = false;
    CFretDiagramInfo m_fret;
    bool m_bHasFret = false;
    bool m_bFretLoadedFromFile = false;
    CMRect m_rcText;
    CMRect m_rcTextFret;
    int m_nNameWidth = -1;
};

class CScBar;
// The y (model units, in the bar's frame) a new chord symbol takes at an x of the bar, so that it lines up
// with its neighbours: that of the bar's last chord symbol not right of x, else of the last one in the
// nearest earlier bar, else of the first one in this or the nearest later bar; without any, a little above
// the staff (144 without a bar or staff).
int GetChordSymbolPosY(CScBar* bar, int x);

// The semitone 0..11 of a letter and an accidental: C 0, D 2, E 4, F 5, G 7, A 9, B and H 11 (any other
// letter 0); a sharp adds 1, a flat takes 1, a double sharp adds 2, a double flat takes 2.
int GetKeyPitchClass(char letter, char acci);
// Spells a semitone (taken modulo 12) with sharps for key kind 1 and with flats for any other kind.
void SpellSemitone(int semitone, char* letter, char* acci, unsigned char keyKind);
