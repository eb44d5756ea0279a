#pragma once

// The result-to-score builder: turns the engine's result tree of one recognised page into score objects.
// The recognition run makes one CLoadSem per page on its worker thread, configures it (ApplySettings),
// calls Load once and destroys it; everything made belongs to the score, the builder keeps nothing.
//
// Three coordinate spaces meet here:
// - page-image pixels: the page image as loaded (the page bitmap of SemPageServices);
// - engine units: the result tree's positions (ResultTree.h: 1/16 of the page's staff space, deskewed);
//   MapFromSourceImage / MapToSourceImage go between these two;
// - model units: the score's quarter points; PixelToModel / ModelToPixel go between engine units and these,
//   through the page scale that SetupPageScale fixes.
//
// Load runs a fixed order of steps with stop checks between them; steps that later work fills are empty
// calls today. No step reports errors: each skips what it cannot find (a missing page, system, staff, bar).

#include "foundation/containers/CMDWordArray.h"
#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "foundation/core/CMString.h"
#include "recognition/builder/SemPageServices.h"
#include "recognition/builder/StaveMapping.h"
#include "recognition/classifier/AxANNRecogResults.h"
#include "recognition/engine/ResultTree.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QPoint>
#include <QRect>
#include <QRegExp>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <list>
#include <memory>
#include <vector>

class CMFraction;
class CScBar;
class CScGuideBar;
class CScLyricMsg;
class CScTempoMsg;
class CScTextMsg;
struct CMTE_FontInfo;
class OcrTextReader;
struct RunBarNumbering;
struct InstrumentDefinition;
struct OcrReading;
class QTemporaryDir;
class CScBaseNote;
class CScNoteHead;
class CScObject;
class CScPage;
class CScScore;
class CScStaff;
class CScSystem;
class CScTie;
class CScTimeSignMsg;
class CScSystemStaff;
class CScTuplet;
class SemPieceClassifier;
class CTextEditView;

// Leftmost and rightmost member of one beam number of a bar: engine chord messages while voices are
// numbered, score notes while beams are made.
struct SemMake_Beam
{
    short nBeamNo = 0;
    void* pFirst = nullptr;
    void* pLast = nullptr;
};

// A note of a bar that the engine found under a tuplet number: the number's group (the beam number it
// stands over) and its ratio, actual notes in the time of normal ones.
struct SemBarTupletNote
{
    int nGroup = -1;
    int nActual = 0;
    int nNormal = 0;
    CScBaseNote* pNote = nullptr;
};

// A head shown in another staff, and how many staves away (negative: above).
struct SemCrossStaffHead
{
    CScNoteHead* pHead = nullptr;
    int nStaffOffset = 0;
};

// Integer box in page pixels; valid when left < right and top < bottom.
struct SemBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool IsValid() const { return left < right && top < bottom; }
    // Union that leaves invalid boxes out.
    void Unite(const SemBox& other);
};

// Page-image point into the engine frame and back (y and x in and out); skew and offsets in 1/1024,
// spacing the page's staff space in 22.10 pixels (16384 = 16 pixels).
void MapFromSourceImage(int* pY, int* pX, int nSkewAngle, int nRowOffset, int nColOffset, int nSpacing);
void MapToSourceImage(int* pY, int* pX, int nSkewAngle, int nRowOffset, int nColOffset, int nSpacing);

// The counts of a record that the arrays present can hold: a count beyond the allocated array (or any count
// without an array) is damage, and reading past the array would read another record's memory.
inline int SemMsgCount(const SEMBar& bar)
{
    if (!bar.pMsgs || bar.nMsgCount <= 0)
        return 0;
    return static_cast<int>(qMin<uint32_t>(static_cast<uint32_t>(bar.nMsgCount), bar.nMsgArraySize));
}
inline int SemBarCount(const SEMStaff& staff)
{
    if (!staff.pBars || staff.nBarCount <= 0)
        return 0;
    return static_cast<int>(qMin<uint32_t>(static_cast<uint32_t>(staff.nBarCount), staff.nBarArraySize));
}

// The network at which the builder starts the classifier's tree for a piece of pre-classifier class
// nPreClass; -1 when it starts none (text route, a class decided at once, or the whole tree).
int PreClassStartNetwork(int nPreClass);

class CLoadSem
{
public:
    // Per score system made on the page: the slot (system staff index) of each printed stave.
    struct SystemStaveMap
    {
        CScSystem* system = nullptr;
        int nSystemIndex = -1;
        int nPrintedStaves = 0;
        QVector<int> order;
    };

    CLoadSem(CScScore* score, int nResolutionX, int nResolutionY);
    ~CLoadSem();
    CLoadSem(const CLoadSem&) = delete;
    CLoadSem& operator=(const CLoadSem&) = delete;

    // Stores the lyrics flag and reads "PreferenceRecognizeChords", "AutomaticallySplitVoices" and
    // "EnableSharedNotes". The page count and the new-score flag do not change the build.
    void ApplySettings(int nPageCount, bool bNewScore, bool bRecognizeLyrics);
    // Builds the page; appends the page's width and height (model units) to the two lists. The services are
    // what the caller kept of the engine's tables for this page (may be null: no groups, no ink fitting).
    void Load(SEMMusicData* pData, CMDWordArray* pPageWidths, CMDWordArray* pPageHeights,
              const SemPageServices* pServices = nullptr);

    // Settings as read.
    bool IsRecognizeLyrics() const { return m_bRecognizeLyrics; }
    bool IsRecognizeChords() const { return m_bRecognizeChords; }
    bool IsSplitVoices() const { return m_bSplitVoices; }
    bool IsSharedNotes() const { return m_bSharedNotes; }
    CScPage* GetPage() const { return m_pPage; }
    CScScore* GetScore() const { return m_pScore; }
    const QRegExp& GetDashPattern() const { return m_dashPattern; }
    const QVector<SystemStaveMap>& GetStaveOrders() const { return m_staveOrders; }

    // Page scale and coordinates.
    void SetupPageScale(CMDWordArray* pPageWidths, CMDWordArray* pPageHeights);
    // Engine value to model units (always a multiple of 4) and back.
    int PixelToModel(int v) const;
    int ModelToPixel(int v) const;
    double GetImageScale() const { return m_dImageScale; }
    float GetStaffSizeRatio() const { return m_fStaffSizeRatio; }
    int GetStaffHeight() const { return m_nStaffHeight; }
    // The bar nearest an engine point on the page, the point relative to it in pOut; null before the page.
    CScBar* FindBarAtPixel(QPoint point, QPoint* pOut, bool bPreferNotAbove);
    // The same for a point already in model units (page coordinates).
    CScBar* FindBarAtModelPoint(QPoint point, QPoint* pOut, bool bPreferNotAbove);

    // Stave mapping and system groups.
    void MapPrintedStaves();
    QVector<int> GetSystemStaveOrder(const SEMSystem* pSystem, int n, int nSlots, CScSystem* system,
                                     const SEMSystem* pFullest, int nFullest);
    static CScSystem* FindReferenceSystem(CScScore* score, CScSystem* leaveOut);
    // For a document's first page: the slot of each printed stave of every system when the fullest system
    // shows a staff that no other system of the page shows (a stray one); the other staves keep the order
    // the fullest system prints them in and the stray ones follow. Empty when no staff is a stray.
    QVector<QVector<int>> GetFirstPageStrayOrders(const SEMPage* pPage, int nFullest);
    const QVector<int>* FindStaveMap(CScSystem* system) const;
    QVector<StaveMapping::Group> GetSystemGroups(int n);
    // The runs of staves of printed system n that a brace joins, neighbour by neighbour (kind 1); empty
    // without services or braces.
    QVector<StaveMapping::Group> GetBraceRuns(int n) const;
    void ApplyStaffConnections();
    void SetStaffConnection(int kind, int first, int last);
    static QVector<StaveMapping::Fingerprint> GetPrintedFingerprints(const SEMSystem* pSystem);
    static QString FingerprintText(const QVector<StaveMapping::Fingerprint>& fingerprints);
    // The score's clef type of an engine clef: shapes 0 G, 1 F, 2 C (on the line nPitchPos gives), 3 and 4 G
    // with an 8 above and below, 5 and 6 F with an 8 above and below.
    static int ClefTypeFromShape(int nShape, int nPitchPos);

    // System bars.
    void SetupSystemBars(CScSystem* system, SEMSystem* pSystem);
    // Bar nBar of the system's staves: a key change read in one staff and lost in the staff beside it that a
    // brace or its bar lines join to it, which held the same key before, is given to that staff too.
    void CarryKeyChangeToJoinedStaves(CScSystem* system, const SEMSystem* pSystem, int nBar,
                                      const QSet<CScBar*>& keyShown);
    // The time signature a bar column goes by, from the column's bar in its first staff down: the one most of
    // its visible staves print, of equal counts the first; where none prints one, the one most of them carry
    // on. Null where no visible staff's bar holds one.
    static CScTimeSignMsg* MostHeldTimeSign(CScBar* first);
    // Every column of the bars first to last takes the meter its staves hold (MostHeldTimeSign).
    void SetColumnMetersFromStaves(int first, int last);
    // The column of a first-staff bar takes the meter its staves hold; the column, null without one.
    static CScGuideBar* SetColumnMeterFromStaves(CScBar* bar);
    // A brush C or cut C the engine left unread at the start of the staff's bar, read by its shape and set as
    // the bar's time (CLoadSem_BrushTimes.cpp); false when none stands there.
    bool ReadBrushTimeSign(const SEMStaff& printed, const SEMBar& engineBar, CScBar* bar);
    const QList<CScBar*>& GetWholeNoteCheckBars() const { return m_wholeNoteCheckBars; }

    // Bar contents.
    void LoadSystems();
    void LoadSystem(SEMSystem* pSystem, CScSystem* system);
    void LoadStaffBars(SEMStaff* pStaff, CScStaff* staff, CScSystem* system);
    void LoadBar(CScBar* bar, SEMBar* pBar, SEMStaff* pStaff, CScSystem* system);
    static int GetPrevBarLineRight(const SEMStaff* pStaff, int nBar);
    // Whether a clef of the engine's bar opens it (the bar's own clef, printed after its bar line) rather
    // than changing the clef inside it: it stands close after the bar line with no chord or rest before it.
    bool ClefOpensBar(const SEMBar& bar, const SEMClef& clef, int nPrevBarLineX) const;
    void KeepPrintedAccidentals(CScBar* bar);
    void PlacePrintedAccidentals(CScBar* bar);
    // Model x of a system's last bar line where courtesy signs follow it, -1 where it closes the staff.
    int PrintedLastBarLineX(const SEMStaff& staff);
    void LoadBarMessages(CScBar* bar, CScSystem* system, SEMStaff* pStaff, int nBar, int nPrevBarLineX);
    void LoadChord(CScBar* bar, CScSystem* system, const SEMChord& chord);
    void AddClefChange(CScBar* bar, const SEMClef& clef, int nPrevBarLineX, int nBar);
    static void ReinsertBarNoteMarks(CScBar* bar);

    // Notes and rests.
    CScBaseNote* CreateNoteRest(CScSystem* system, CScBar* bar, QList<SemCrossStaffHead>* pCrossStaff,
                                const SEMChord& chord);
    static int GetNoteTypeFromFlags(const SEMChord& chord);
    // The chords of an engine bar printed with small heads that are cue-size notes, not grace notes: a grace
    // takes no time and stands before the note it leads to, so a small chord sharing a beam with a chord of
    // full-size heads, or standing in the column of another voice's full-size chord (sounding with it), keeps
    // its time; so does every small chord beamed with one of these. Columns are the heads' left edges the
    // voice pass leaves in FlagPos.x; nLineSpace is the staff space in engine units.
    static QSet<const SEMChord*> FindCueSizeChords(const SEMBar& bar, int nLineSpace);
    // A rest the engine read more than two spaces beyond the staff's outer lines is ink of something else
    // (the 7 of a chord name over the staff, a dynamic or a word between two staves): no rest is made of
    // it, and the voices are weighed without it.
    static bool IsRestClearOfStaff(const SEMChord& chord);
    static void MoveCrossStaffHeads(CScBar* bar, CScBaseNote* note,
                                    const QList<SemCrossStaffHead>& crossStaff);
    void AddArticulations(CScBar* bar, CScBaseNote* note, const SEMChord& chord);
    static void AddNoteMark(CScBaseNote* note, int nKind, int nPlacement);
    int GetStemEndY(int y) const;
    CScBaseNote* FindNoteAtPoint(CScSystem* system, QPoint point, const SEMSystem* pSystem,
                                 CScNoteHead** ppHead, CScObject* object);
    // Whether the tie's start (and end) head lie on the rows of the curve's ends p1 (and p2); an end in
    // another system is not on this system's curve, so the caller leaves it out.
    bool IsTieOnCurve(CScObject* reference, const SEMSystem* pSystem, CScTie* tie, QPoint p1, QPoint p2,
                      bool withStart = true, bool withEnd = true);
    // The chord's column in the system record's frame (the frame of the system's curve ends).
    int ChordColumn(CScSystem* system, CScBaseNote* chord, const SEMSystem* pSystem);

    // Beams.
    void CollectBeamNote(CScBar* bar, CScBaseNote* note, const SEMChord& chord);
    void MakeBarBeams(CScBar* bar);
    void FitBeamsToBarInk(SEMSystem* pSystem, CScSystem* system, int nStaff, CScStaff* staff);
    SemBox GetBarInkBox(int nSystem, int nStaff, int nBar) const;
    SemBox GetBarRegion(int nSystem, int nStaff, int nBar) const;
    SemBox GetBarStaffBox(int nSystem, int nStaff, int nBar) const;
    bool GetBarXRange(int nSystem, int nStaff, int nBar, int* pLeft, int* pRight) const;
    SemBox GetBeamBox(int nSystem, int nStaff, const SEMBar* pBar, int nBeamNo) const;
    // The engine chord's box in page pixels (heads and stem end), empty when the staff is unknown.
    SemBox GetChordBox(int nSystem, int nStaff, const SEMChord& chord) const;
    int GetBeamRecordCount() const { return m_barBeams.size(); }

    // Tuplets the engine read over beam groups: the bar's notes collected as they are made, then made into
    // tuplets over each group's run of notes once the bar's notes exist.
    void CollectTupletNote(CScBaseNote* note, const SEMChord& chord);
    void MakeBarTuplets(CScBar* bar);

    // Voices.
    void AssignBarVoices(CScBar* bar, SEMBar* pBar);
    static int GetChordClass(const SEMChord& chord);
    static int GetChordSide(const SEMChord& chord);
    // The meter check: a voice that overfills its bar takes the triplets over groups printed without their
    // number that make it fill the bar exactly, when only one set of note lengths does, or else, where it is
    // written half again as long as its meter in groups of a beat, the triplets of a bar in triplets
    // throughout; a staff printed in a meter other than its column's is left alone. Each triplet made is
    // written to the diagnostic log. True when the voice was changed. FillVoicesToMeter checks every
    // voice of a score whose pages print a tuplet number somewhere (FillVoiceToMeter checks any voice).
    bool FillVoiceToMeter(CScBar* bar, unsigned char voice);
    // A voice short of its bar takes back another voice's beam groups that stand beside no chord of a third
    // (a line whose stems turned with its pitch, split by stem direction) where, with them, it is a bar of
    // triplets that fills its meter; the groups stay where they were otherwise.
    bool ReturnLoneGroupsToShortVoice(CScBar* bar);
    // The same check over two staves' voices of one bar column that take turns (no note of one above a note
    // of the other) and each leave room in the bar, weighed as the one line they make together.
    bool FillStaffPairToMeter(CScBar* upper, unsigned char upperVoice, CScBar* lower, unsigned char lowerVoice);
    // The same check over each pair of the two bars' voices that hold notes, first voices first, until one
    // pair makes a line.
    bool FillStaffPairVoicesToMeter(CScBar* upper, CScBar* lower);
    // The same check over a voice whose notes, as timed, sound before notes of the other staff's bar that
    // stand left of them, weighed with the beam groups of that staff standing clear of its notes, as
    // the line the two hands make; the voice takes hidden rests where the other hand plays.
    bool FillVoiceBesideOtherStaffToMeter(CScBar* bar, unsigned char voice, CScBar* other);
    // A voice still over its bar whose notes and rests stand in the columns of a voice of the other staff's
    // bar that fills it takes the one set of triplets that starts each of them at its column's time.
    bool FillVoiceToOtherStaffColumns(CScBar* bar, unsigned char voice, CScBar* other);
    void FillVoicesToMeter();
    void RemoveWholeNotesInOverfullVoices();
    // A shown rest of a 32nd or shorter that is all its voice shows in a bar whose other voices show notes
    // is ink of something else read as a rest, and goes.
    void DropLoneShortRests();
    void FillShortVoices();
    // A voice that falls short of its bar by just what one unbeamed chord's flags take from it, in a column
    // whose other voices fill the bar or that holds no other voice, had ink read as those flags (a word or
    // a slur crossing the stem's end, a music font's heavy flag read as two): that chord loses them. Only
    // where a single chord's flags make up the shortfall; each change is written to the diagnostic log.
    void DropFlagsInShortVoices();
    // A plain chord beamed to a following note of half its value, or a quarter of it, makes one beat with it as
    // a dotted or double-dotted note: where the voice falls short of its bar by just what those dots add, in a
    // column whose other voices fill the bar (or with no other voice), the dots were lost and the chord gets
    // them. Only where a single chord makes up the shortfall; each change is written to the diagnostic log.
    void AddDotsInShortVoices();
    // A voice that falls short of its staff's meter by just the dot of one of its plain notes standing with a
    // dotted chord of its value, or one it shares a head with, in another voice, in a bar where another voice
    // fills the meter, lost that note's dot: the two voices' dots print as one, or so close that the reading
    // took them for one. Only where a single note's dot makes up the shortfall; each change is written to the
    // diagnostic log.
    void AddLostDotsInShortVoices();
    // A voice of this page's bars that falls short of its staff's meter by just the dot of one of its plain
    // chords, in a column where another voice of the part fills the meter, lost that chord's dot where dots
    // the reading gave to no symbol stand right of half or more of its heads, before the staff's next chord:
    // a dot set off beyond a head beside the chord (a second in it) lies past where the head search looks.
    // Each change is written to the diagnostic log.
    void AddPrintedDotsInShortVoices();
    // A rest that ends a voice short of its staff's meter, printed right of every note of another voice that
    // it brings to the meter exactly and whose last note starts later than the rest does in its own voice,
    // ends that other voice: the rest was given to the wrong one of two voices. One rest a bar; each move is
    // written to the diagnostic log.
    void MoveEndRestsToTheVoicesTheyEnd();
    // A voice that overfills its bar by just what one more flag takes from one unbeamed chord, in a column
    // whose other voices fill the bar (or with no other voice), lost that chord's flag (a thin flag of a
    // hand-drawn font, a flag touching a slur): that chord gets it. Where several chords could have lost it,
    // the one the page prints clearly closest to its next note takes it; a line alone in its column is
    // changed only on that evidence. A voice with a tuplet, a beam group that may be an unnumbered triplet (in
    // a compound meter three of its unit under one beam are its beat) or a dot that makes up the excess as
    // well stays as read. Each change is written to the diagnostic log.
    void AddFlagsInOverfullVoices();
    // A beam group read with one beam fewer than it prints (a beam lying on a staff line, taken out with
    // it): where a voice overfills its bar by just half the length of a run of beamed notes of one plain
    // value, and another run of the voice's beams in the bar has as many notes of half that value, the run
    // takes their value (two groups printed apart may have been read as one beam). Only where one run alone
    // fits, and not where a tuplet stands in the voice or, in a simple meter, a group that may be one; each
    // change is written to the diagnostic log.
    void AddBeamsInOverfullVoices();
    // A head two voices share (one head, a stem up and a stem down) shows one dot for both, and the engine
    // gives it to both chords. Where a voice overfills its bar by just the dots of its chords that share a
    // dotted head with a voice that has room for it, those dots are the other voices': the chords of the
    // overfull voice lose them. Each change is written to the diagnostic log.
    void DropSharedDotsInOverfullVoices();
    // An octave line printed as a figure ("8", "15"), a dashed line level with it and a hook at its end
    // (down over the notes, up under them) reaches the reader as a digit and specks. Found from the boxes
    // of the pieces left after classification, which are then the line's, not the text reader's; made,
    // over the chords from the figure to the hook, once the voices' times are settled.
    void FindDashedOctaveLines();
    void MakeDashedOctaveLines();
    struct PendingOctaveLine
    {
        CScBar* bar = nullptr; // the figure's bar, not owned
        int startX = 0;        // page model x of the figure's left edge and of the hook
        int endX = 0;
        int y = 0; // the figure's top relative to its bar
        int kind = 0;
    };
    QVector<PendingOctaveLine> m_octaveLines;
    // Two chords of one voice standing in one column (heads a second apart, each on its own stem) sound
    // together: where the voice overfills its bar by just one of them, that one is a voice of its own, which
    // then starts with its partner. A chord opening a beam group goes with its group, whose beam makes it one
    // line, and is taken over a lone chord beside it; a chord standing between two notes of one beam is the
    // one in another voice. Only where a single chord or group makes up the excess; written to the diagnostic
    // log.
    void SplitColumnChordsInOverfullVoices();
    // A line whose stems turn with its pitch is one voice: where a voice that starts with its bar falls short
    // of its staff's meter by just what one run of another voice's chords takes, chords no other voice's
    // chord or rest stands beside, printed in a gap of this voice, that run is this voice's. The other voice
    // then sounds from the chord of this one that its next note stands over, hidden rests holding the time
    // between. Only where a single run makes up the shortfall and the move leaves fewer notes printed out of
    // their time; each run moved is written to the diagnostic log.
    void JoinStemTurnsToShortVoices();
    // A voice holding two lines that sound together, its chords standing two to a column (halves beside
    // quarters): where the longer, or the shorter, chord of each pair taken out leaves the voice filling its bar
    // and makes a line of its own that sounds from its partners' times without a gap, that line is a voice of
    // its own. Only where one of the two readings does; written to the diagnostic log.
    void SplitColumnLinesInOverfullVoices();
    // A voice that enters after the bar's start (the second voice of a piano staff taking up a melody on
    // the second beat) is printed without a rest before it: where its first chord stands over a chord of
    // another voice, it starts at that chord's time, and hidden rests hold the time before it, and the time
    // after it where it leaves off before the bar line. A voice entering inside the other's triplet of
    // three equal notes, with notes of the triplet's value that finish it, plays in the triplet's time. Each
    // start moved is written to the diagnostic log.
    void StartLateVoices();
    // A voice that falls silent inside its bar and goes on later is printed without rests for the silence
    // where another voice holds the time: where a later chord of a voice short of its staff's meter stands
    // with chords of other voices that agree on a time just as much later than the voice brings it to as the
    // voice lacks, hidden rests hold that silence before it. Each silence held is written to the
    // diagnostic log.
    void HoldSilencesInsideShortVoices();
    // A piano's beam that crosses between its staves shows heads of one staff's chords in the other's bar,
    // and that staff prints no rest where they stand: where a voice short of its meter has such heads only
    // before its first chord, and that chord stands in the column of the other staff's chords at a time
    // from which the voice fills its bar, the voice starts at that time, hidden rests holding the time
    // before it. Each start moved is written to the diagnostic log.
    void StartVoicesAfterCrossingHeads();
    void MergeVoices();

    // Steps of a page that later work fills (empty calls).
    // ---- Text passes: the page's texts read with Tesseract (lyrics and bar numbers between the staves,
    // rehearsal marks, titles and outside-stave texts, tempo marks, instrument names) ----

    // One piece of text read between the staves.
    struct StaveTextItem
    {
        int left = 0; // box, page-image pixels
        int top = 0;
        int width = 0;
        int relX = 0; // top-left corner relative to the bar, model units
        int relY = 0;
        int modelWidth = 0;
        int modelHeight = 0;
        CScBar* bar = nullptr; // not owned; null while unfilled
        int x = 0;             // top-left corner, model units, page coordinates
        int y = 0;
        QString text;
    };
    // One printed row of lyric syllables: its band in model units and its syllables in filing order.
    struct LyricLine
    {
        int top = 0;
        int bottom = 0;
        QList<CScLyricMsg*> syllables; // not owned
    };
    // Appending keeps the lines already filed in place.
    using LyricLines = std::list<LyricLine>;

    // The page's bitmap pieces, for a caller that hands them over without services (Load takes the
    // services' pieces when they hold any), and the indexes of those routed to text reading. One list serves
    // the symbol and the text passes: a piece that became a symbol has left it, and the text indexes were
    // remapped then.
    void SetPagePieces(const QVector<SemBitmapPiece>& pieces) { m_pieces = pieces; }
    void SetTextPieces(const QList<int>& pieces) { m_TextPieces = pieces; }

    // Reads the page's texts with one Tesseract engine, pass by pass: the run's, when it handed over one
    // ready for the language, else one of the page's own.
    void RecognizeTexts(bool bRecognizeLyrics);
    // The run's text reader, started once for all its pages (starting one costs more than reading a page's
    // texts); the run keeps it.
    void SetTextReader(OcrTextReader* reader) { m_pTextReader = reader; }
    // A build whose score is thrown away, made for the text readings and classifications it asks for, ends
    // once the page's texts are read.
    void SetReadingOnly(bool on) { m_bReadingOnly = on; }
    // The run's bar numbering so far (RunBarNumbering); none: the page's update places every number.
    void SetRunBarNumbering(RunBarNumbering* numbering) { m_pBarNumbering = numbering; }
    // The setting "RecognitionLanguage"; when absent, the process's default (English unless the program
    // chose another at its start). Its languages come in one order whatever order they were stored in.
    static QString GetRecognitionLanguage();
    // The languages the main window stores at its first start; its language dialog may store them again in
    // another order, which reads the same.
    static constexpr const char* kWindowRecognitionLanguages = "eng+deu";
    // Process-wide: the languages read while the setting is absent. A tool that recognises as the window
    // does (the converter) sets the window's languages once at its start; "eng" until then, and after
    // ResetDefaultRecognitionLanguage.
    static void SetDefaultRecognitionLanguage(const QString& languages);
    static void ResetDefaultRecognitionLanguage();
    // The Tesseract data folder: the application's resources, then TESSDATA_PREFIX, then the system's.
    static QString GetTessdataPath();
    // The stave area of the page (model units), with room for lyrics under the last system.
    void CalculateAllStaveBounds(int* pTop, int* pBottom) const;
    // Top, bottom and left of system i (model units); all 0 for an unknown system.
    void GetSystemTextBounds(int i, int* pTop, int* pBottom, int* pLeft) const;
    // Paints the text pieces lying between the stave bounds into a page-size picture; false when a stop was
    // requested, no piece is a text piece or no picture could be made.
    bool CreateStaveTextImage(int nStaveTop, int nStaveBottom, int nSpacing, int nSkew, int nRowOffset,
                              int nColOffset, QImage* pPicture);
    // A piece far below a letter's size, the dust of a noisy scan: neither side longer than a tenth of the
    // staff space (22.10 pixels), one pixel where the space is under twenty. A full stop, comma or hyphen of
    // small lyric type is about a sixth of a space or more, so punctuation stays. Tesseract lays out every
    // speck it is given, which on a noisy page costs more than reading the words.
    static bool IsTextSpeck(const SemBitmapPiece& piece, int nSpacing);
    // A hairpin's wedge: wider than three staff spaces, at most three tall, two thin lines across most of its
    // width. Tesseract drops a whole row of text that runs into one, the marks at its ends with it.
    static bool IsHairpinPiece(const SemBitmapPiece& piece, int nSpacing);
    // Taller than five staff spaces: a treble clef the pre-classifier sent to the text reader. No letter
    // printed between the staves is so tall, and Tesseract, finding the rows of one block, drops the marks of
    // the rows it makes that glyph a line with.
    static bool IsTallerThanText(const SemBitmapPiece& piece, int nSpacing);
    // Paints white every dark pixel (darker than mid-grey) from the row on down that has no dark pixel beside
    // it, the pepper of a noisy scan; nothing a text prints is one pixel alone.
    static void ClearLoneDarkPixels(QImage* pImage, int nFromRow);
    // A picture path in this page's private picture folder, which is emptied first; empty when the folder
    // cannot be made.
    QString GetRecognitionImagePath(const QString& name);

    // Stave text words and lyrics.
    void ReadStaveTextWords(OcrTextReader* engine, LyricLines* pLines, const QImage& picture, int nScale,
                            int nSpacing, int nSkew, int nRowOffset, int nColOffset);
    // The words of a recognition made into syllables and bar numbers.
    void ReadStaveTextReading(const OcrReading& reading, LyricLines* pLines, int nScale, int nSpacing,
                              int nSkew, int nRowOffset, int nColOffset);
    // Mark-sized clusters of the stave-text picture's ink (the boxes of the pieces painted, levelled) that no
    // sure word or mark of the reading covers, top to bottom; nSpace is the staff space in pixels. A mark
    // read unsurely leaves its cluster to be read again.
    static QVector<QRect> UnreadMarkClusters(const QVector<QRect>& ink, const OcrReading& reading,
                                             int nSpace);
    // True when ink nHeight pixels tall may be a mark's letters (nSpace the staff space in pixels); the
    // reader is not handed a cluster of another height again.
    static bool HasMarkHeight(int nHeight, int nSpace);
    // The mark's letters a cluster read alone as text gives in place of the block reading's, which made an
    // unsure mark of nPartLetters letters of it (0 for none): a mark read with more letters, or the word the
    // reader makes of a mark alone standing for one of more letters. Empty when the reading gives none.
    static QString MarkReadAlone(const QString& text, int nPartLetters);
    // Reads those clusters again one by one as single words and appends the readings that are marks, in
    // place of the unsure words read over them; over an unsure mark, only a mark of more letters.
    void RereadUnreadMarks(OcrTextReader* engine, const QImage& picture, int nSpacing, OcrReading* pReading);
    // Gives a reading that begins a mark with its f the swash s the ink shows before the f ("fz" of an
    // "sfz"), and takes away the s the reader made of the f's tail ("Sp" of an "fp", "Sf" or "St" of an "f"),
    // in its letters and its symbols alike; the picture is the one the reading was made of.
    static void SettleMarkOpenings(const QImage& picture, OcrReading* pReading);
    // Reads again alone, one by one as single words, the word-sized clusters of the stave-text picture's ink
    // that no sure word covers, and appends the readings that are playing directions ("dim.", "cresc.") in
    // place of the unsure words read over them.
    void RereadUnreadDirections(OcrTextReader* engine, const QImage& picture, int nSpacing,
                                OcrReading* pReading);
    // A word that is a dynamic mark's letters as the reader gives them ("mf", "Pp", "Sfz").
    static bool IsStaveMarkWord(const QString& text);
    // A word the reader makes of a mark's letters when the mark stands alone ("If" of an "ff", "Sp" of an
    // "sfp").
    static bool IsMisreadMarkWord(const QString& text);
    // The mark such a word stands for ("sfp" of "Sp"), empty for any other word.
    static QString MarkOfMisreadWord(const QString& text);
    // One flag per piece: the text pieces of a mark's size that begin above the stave band's top (model
    // units) with their middle inside it, no letter beside them but their own (three at most), read with the
    // stave texts, not the head's.
    QVector<bool> FindMarksOverStaveTop(int nStaveTop, int nSpacing, int nSkew, int nRowOffset,
                                        int nColOffset) const;
    bool IsMarkOverStaveTop(int i) const
    {
        return m_marksOverStaveTop.size() == m_pieces.size() && i >= 0 && i < m_marksOverStaveTop.size() &&
               m_marksOverStaveTop.at(i);
    }
    QVector<bool> m_marksOverStaveTop;
    // The text pieces of the rows of letters that cross the stave band's top (model units): a line just
    // above the first staff stands with its capitals above the band's top and its small letters at it or
    // in it, and a piece-by-piece cut hands its letters to both the head's passes and the stave texts (a
    // heading read twice, "poco rit." read as "poco" by one and "t" by the other). Each row goes whole to
    // the side most of its letters begin on: pRowsOfTheBand to the stave texts, pRowsOfTheHead to the
    // head's passes. A row as much on one side as on the other keeps the cut by corners.
    void FindRowsAcrossBandTop(int nStaveTop, int nSpacing, int nSkew, int nRowOffset, int nColOffset,
                               QVector<bool>* pRowsOfTheBand, QVector<bool>* pRowsOfTheHead) const;
    // True for a piece the stave texts read although it begins above the band's top.
    bool IsReadWithTheBand(int i) const
    {
        return IsMarkOverStaveTop(i) ||
               (m_bandRows.size() == m_pieces.size() && i >= 0 && i < m_bandRows.size() && m_bandRows.at(i));
    }
    // True for a piece the head's passes read alone although it begins at or in the band.
    bool IsReadWithTheHead(int i) const
    {
        return m_headRows.size() == m_pieces.size() && i >= 0 && i < m_headRows.size() && m_headRows.at(i);
    }
    QVector<bool> m_bandRows;
    QVector<bool> m_headRows;
    // The boxes of the pieces the stave-text picture was last painted with, where they were painted.
    QVector<QRect> m_staveTextInk;
    // The gaps between letters of a row the picture was given the page's ink in (LostLetterGaps), in page
    // pixels, and, while the picture's reading is filed, in the model's page frame.
    QVector<QRect> m_givenBackLetters;
    QVector<QRect> m_givenBackModel;
    // The pepper specks left out of that picture: a noisy scan has thousands, a clean one next to none.
    int m_nStaveTextPepper = 0;
    // Fills the item from a box in page-image pixels; false (item unfilled) when no bar is found.
    bool LocateStaveTextItem(StaveTextItem* pItem, int left, int top, int right, int bottom, int nScale,
                             int nSpacing, int nSkew, int nRowOffset, int nColOffset);
    void MakeStaveTextObject(const StaveTextItem& read, LyricLines* pLines);
    // A dynamic mark the text reader read as a word ("mf", "sfz") becomes the bar's mark at the word's place,
    // unless the bar already holds one there; letters after that one's complete it where together they are
    // a mark, and a reading of its letters and more takes its place. bOnlyCompleting: the word is no mark of
    // its own (the z of an "fz"), and only completes one. True when a mark was made or completed.
    bool MakeStaveDynamic(const StaveTextItem& item, bool bOnlyCompleting = false);
    // The engine finds a mark's last letters (the heavy f of an "sf", the p of an "mp") and leaves the reader
    // the letters before them, which it reads as a word of their own ("Ss", "m"). Such a word ending just
    // before one of the engine's marks on its row opens that mark: the two are one mark at the word's place.
    // True when the word was taken so.
    bool OpenEngineMarkAfter(const StaveTextItem& item);
    // The engine finds the heavy f in the middle of an "sfz" and leaves the reader the letters on both sides,
    // which it reads as one word ("SZ", "sz"). Such a word of a mark's other letters round one of the
    // engine's f marks is that mark whole, at the word's place. True when the word was taken so.
    bool CloseEngineMarkAround(const StaveTextItem& item);
    // A marcato's wedge read as a letter ("A") or as the sign, alone over or under the chord nearest it, is
    // that chord's marcato (made unless the chord has one): true when the word was taken so.
    static bool TakeMarcatoWord(const StaveTextItem& item);
    // A playing direction read between the staves ("dim.", "legato", "poco") is printed beside the notes,
    // never sung: true when the word is one, which then becomes an expression text of the bar at its place.
    static bool IsStaveDirectionWord(const QString& text);
    bool MakeStaveDirection(const StaveTextItem& item);
    // The item's words as an expression text of its bar, whatever they say; the text made, or null.
    CScTextMsg* MakeDirectionText(const StaveTextItem& item);
    // Whether words read as a direction become one: always when the user has expressions recognised, else
    // only words that switch the staff's sound ("pizz.", "arco"), which playback needs. Words that are
    // not made are taken all the same: they are no sung words either.
    bool MakesDirectionOf(const QString& text) const;
    // A chord name read between the staves ("Bb", "Gm7", "F/C") is the bar's chord symbol, not a syllable;
    // "A" and "E" alone stay words. False (nothing made) when the word is none, or chords are not
    // recognised.
    bool MakeStaveChordName(const StaveTextItem& item);
    // A one-letter mark (p, f) the engine found where a word begins is the word's first letter: the letter
    // joins the word at its place, and so does the syllable made just before when the letter went on from
    // it (which is deleted).
    void JoinTakenLetter(StaveTextItem* pItem, const QString& letter, int nLetterX, LyricLines* pLines);
    void JoinVerseNumberBefore(StaveTextItem* pItem, LyricLines* pLines);
    // Files a syllable made from a text at top y with the height (model units) into the rows.
    static void FileLyricSyllable(LyricLines* pLines, CScLyricMsg* syllable, int nTextTop, int nTextHeight);
    static void NumberLyricVerses(LyricLines* pLines);
    // The label of a line drawn over the notes ("8va", "15ma", "Ped.", "tr") is read between the staves like a
    // word but is never sung: true when the text is one, which then makes no syllable.
    static bool IsStaveLineLabel(const QString& text);
    // Accents, hairpin tips, ornaments and specks read as letters come out as one or two consonants ("V",
    // "SZ", "m"); a sung syllable of one or two letters has a vowel, or stands in a row of other syllables.
    // Deletes every such consonant syllable whose row holds at most one other syllable (hyphens aside), and
    // digits read with such consonants; so too any syllable of one or two letters there that the reader was
    // unsure of (confidence under 70).
    void DropLoneMarkSyllables(LyricLines* pLines);
    // Text under a staff is sung when it reads as words: under a staff of the page, three or more syllables
    // that look like words (a word of one letter counts half), and at least half of all it holds. Under a
    // staff that does not sing, every syllable goes: string parts print strokes, wedges and accents under
    // their notes, which the reader takes for "i", "V", "Y" or "roy", one or two in a row. A staff that sings
    // keeps all its rows, the short one of a verse's last word too; beside one, another staff sings with a
    // single word. ReadsAsSungWord is true when the text looks like a sung word.
    static bool ReadsAsSungWord(const QString& text);
    static void DropRowsOfStavesThatDoNotSing(LyricLines* pLines);
    // A staff that sings has its words under it and its dynamics over it: a dynamic mark filed with a sung
    // staff that stands under the staff's words, between them and the next staff of its system, is that
    // staff's, and moves to its bar at the same place on the page.
    void GiveMarksUnderSungWordsToTheStaffBelow(const LyricLines& lines);
    // A staff that sings has its tempo changes under its words, over the next staff of its system, where that
    // staff prints its own over it: a change made a text of that staff is the sung staff's when it stands
    // higher than a staff's own and nearer the words than the staff's top line, or when the staff's part has
    // the same change of the bar printed lower down already. It moves to the sung staff's bar at the same
    // place on the page.
    void GiveTempoChangesUnderSungWordsToTheStaffAbove(const LyricLines& lines);

    // Text lines of an area picture.
    // One recognised word (or line) with its bar, place and size in model units and font size in points.
    struct TextPieceDetails
    {
        CScObject* object = nullptr; // the bar at the piece's top-left corner
        int x = 0;
        int y = 0;
        int relX = 0;
        int relY = 0;
        int width = 0;
        int height = 0;
        int fontSize = 0;
        unsigned char kind = 0;
        QString text;
    };
    // One printed line: the band of the piece that started it and its pieces by left edge.
    struct TextLine
    {
        int top = 0;
        int bottom = 0;
        QMap<int, TextPieceDetails> pieces;
    };
    using TextLines = std::list<TextLine>;
    // One run of close words of a line (model units), filed into blocks of lines one under the other.
    struct GroupLine
    {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        int relX = 0;
        int relY = 0;
        int fontSize = 0;
        QString text;
        signed char kind = 0;
        CScObject* object = nullptr;
    };
    using GroupBlock = QList<GroupLine>;
    using GroupBlocks = QList<GroupBlock>;

    // Area pictures are 8-bit grey copies of the page image; the rectangles are page-image pixels, clipped.
    static void PrepareTextAreaImage(QImage* pImage);
    static void ClearImageRect(QImage* pImage, int left, int top, int right, int bottom);
    static void KeepImageRect(QImage* pImage, int left, int top, int right, int bottom);
    // Paints white every row from the first down to the row (ClearImageRect leaves the first row as it is).
    static void ClearRowsDownTo(QImage* pImage, int nRow);
    // The part of a text picture the engine reads: the box of its ink (any pixel darker than white) with a
    // margin of paper, which the engine's layout wants; an empty rectangle for a blank picture.
    static QRect TextPictureArea(const QImage& picture);
    // The part of a picture a pass reads after KeepImageRect with the same rectangle, without a whole copy:
    // what the rectangle keeps, with as much paper around it (within the picture) as the area read takes.
    // Its TextPictureArea moved by the origin (where the part lies) is the kept picture's, pixel for pixel.
    static QImage KeptImagePart(const QImage& picture, int left, int top, int right, int bottom, QPoint* pOrigin);
    // origin: where the picture lies in the page picture, for a part of it.
    void ReadTextLines(OcrTextReader* engine, TextLines* pLines, const QImage& picture, int nScale,
                       int nSpacing, int nSkew, int nRowOffset, int nColOffset, unsigned char kind,
                       bool bCleanUp, bool bLineLevel, const QPoint& origin = QPoint());
    void ReadTextLinesFromReading(const OcrReading& reading, TextLines* pLines, int nScale, int nSpacing,
                                  int nSkew, int nRowOffset, int nColOffset, unsigned char kind,
                                  bool bCleanUp);
    static QString NormalizeApostrophes(const QString& text);
    static QString CleanInstrumentText(const QString& text);
    int ConvertFontSize(int size) const;
    // Group lines and text objects.
    void BuildGroupLines(const TextLines& lines, GroupBlocks* pBlocks, bool bInstrumentMode) const;
    static void AddGroupLine(const GroupLine& line, GroupBlocks* pBlocks);
    // pMade, when given, gets the text made of each block (null for a block that made none).
    void CreateTextObjects(const GroupBlocks& blocks, QList<CScTextMsg*>* pMade = nullptr);
    // A line of the top-text pass that goes on a line of the title pass on its row, half a line's height
    // away at most, is one printed line that the two passes read in halves: the two become one text, which
    // keeps the title pass's kind. The joined lines leave the blocks.
    void JoinTitlePassNeighbours(GroupBlocks* pBlocks, const QList<QPair<GroupLine, CScTextMsg*>>& titleTexts);
    void ChooseTextFont(CMTE_FontInfo* pFont) const;

    // The values of the engine page every pass that maps page-image pixels needs.
    struct TextPassPage
    {
        int nScale = 100; // engine width x 100 / page-image width
        int nSpacing = 16384;
        int nSkew = 0;
        int nRowOffset = 0;
        int nColOffset = 0;
    };
    TextPassPage GetTextPassPage() const;
    // A page-size picture (index 0 white, 1 black) with the listed pieces painted in.
    QImage DrawPiecesPicture(const QList<int>& pieces) const;
    // An 8-bit grey copy of the page image; null when the page image was not handed over.
    QImage CopyPageImage() const;
    // The page image as the area passes start from (CopyPageImage brought to a letter page's width and back,
    // PrepareTextAreaImage), made once per page; null without a page image.
    QImage PreparedPageImage();
    // The page's pieces that are pepper (FindStraySpecks over all of them): kept out of the pictures read
    // outside the staves. Worked out once per page.
    const QVector<bool>& PagePepper();
    // A model y as a row of the page image.
    int ModelYToImageRow(int y, const TextPassPage& page) const;

    // Page title and texts outside the staves.
    // Reads the pieces above the first staff once: their words make the title texts, and their lines
    // (pTitleLines, for the tempo pass) are read from the same recognition.
    void RecognizePageTitleTexts(OcrTextReader* engine, QList<int>* pTitlePieces, int nFirstStaffTop,
                                 const TextPassPage& page, OcrReading* pTitleLines);
    void RecognizeOutsideStaveTopTexts(OcrTextReader* engine, const QList<int>& titlePieces,
                                       int nFirstStaffTop, const TextPassPage& page);
    void RecognizeOutsideStaveBottomTexts(OcrTextReader* engine, int nLastStaffBottom,
                                          const TextPassPage& page);
    void ClassifyTitleTexts(GroupBlocks* pBlocks) const;
    // Takes out of the title pass's lines those whose feet stand below the stave texts' band's top over a bar
    // of the first system, and makes them that bar's chord symbol or direction (the words of a coda sign,
    // a row of chord names): the header stands wholly above the band.
    void GiveLinesOverTheBarsToTheirBars(GroupBlocks* pBlocks, int nFirstStaffTop);
    QString FindTitleText(const GroupBlocks& blocks, const QStringList* pExcluded) const;
    QString FindComposerText(const GroupBlocks& blocks, const QStringList& excluded) const;
    static QString FindSubtitleText(const GroupBlocks& blocks, const QStringList& excluded);
    static bool SetGroupTextKind(GroupBlocks* pBlocks, const QString& text, int kind);
    bool IsTempoOrChordText(const QString& text) const;

    // Tempo marks from the lines above the first staff.
    // The lines of the title pass's recognition.
    void RecognizeTempoTexts(const OcrReading& titleLines, const TextPassPage& page);
    void CreateTempoMarks(const GroupBlocks& blocks);
    // The metronome value of a tempo text (-1 when it holds none), its tempo word and whether it has
    // brackets.
    static int ParseTempoText(const QString& text, QString* pLabel, bool* pBrackets);
    // Adds a tempo mark to the column; the column's first tempo mark, null without a column. Without
    // bShowValue the mark shows its words alone (a printed "Andante" without a metronome number) and plays
    // at the value given. A time of 0 or more adds a mark of its own at that time of the column, beside those
    // it holds, and answers that one.
    static CScTempoMsg* CreateTempoMsg(CScGuideBar* column, const QString& label, int value, bool bBrackets,
                                       bool bShowValue = true, int nTime = -1);
    // A text that is a tempo heading on its own ("Andante", "Langsam."; case and a closing full stop aside):
    // true with the heading as listed and the value it plays at (the default tempo where the list gives
    // none). Lower-case terms ("rit.", "a tempo") are expressions, not headings.
    static bool IsTempoHeadingWord(const QString& text, QString* pLabel, int* pValue);
    // A heading phrase that holds a heading term among its words ("Sehr schnell", "Very fast and light"):
    // it opens with a capital and one of its words, or two in a row, is a listed heading (case aside).
    static bool IsTempoHeadingPhrase(const QString& text);
    // The stave words read word by word: a row of them just above a system's first bar whose words join to
    // a heading phrase becomes that bar's tempo mark, and its words are no syllables.
    void TakeTempoHeadingsFromSyllables(LyricLines* pLines);
    // The beats a minute of a word that is a metronome mark's number as read without its note ("84)" of
    // "(♩ = 84)", "=120", "72."), with whether a bracket shows; -1 for any other word.
    static int MetronomeNumberOfWord(const QString& text, bool* pBrackets);
    // The note type (as CScTempoMsg plays it: 1 a half note) of a metronome mark's note printed before its
    // equals sign, the number's box (page pixels, exclusive right and bottom) on the scanned page; -1 where
    // no hollow-headed note stands there, which leaves the mark counting quarters.
    static int MetronomeNoteTypeBefore(const QImage& page, const QRect& number, int nSpace);
    // Whether a word is a metronome mark's opening bracket with its note read as one letter ("(J" of
    // "(♩ = 84)"): it stands between a heading's words and the number, and is neither.
    static bool IsMetronomeNoteWord(const QString& text);
    // A stave word on the row of the heading word read just before it, right after it: the heading's next
    // word (its label grows) or the number that closes it (its metronome value). False, and nothing
    // changed, for any other word.
    bool ContinueStaveHeading(const StaveTextItem& item);
    // A tempo change printed over a staff ("rit.", "a tempo", "più mosso"; case, accents and stops aside,
    // with "poco", "molto" or "sempre" ahead of a slowing or quickening word).
    static bool IsTempoChangePhrase(const QString& text);
    // The text with the stop of its closing abbreviation ("dim", "poco rit" and "rit," end in "dim.",
    // "poco rit." and "rit."); any other text as it is.
    static QString WithAbbreviationStop(const QString& text);
    // A stave word that is a tempo change, alone or with the word read just before it, becomes a tempo mark
    // of its column at the note under it; over a lower staff of its system, or where the column has a mark
    // at that time already, one text of the staff under it (false, and nothing made, when it is no change).
    bool MakeStaveTempoChange(const StaveTextItem& item, LyricLines* pLines);
    // A bracketed phrase printed after a tempo change on its row ("a tempo (Tempo I)") is part of it: the
    // word goes into the change's words, the bracket closed after it. False, and nothing changed, for any
    // other.
    bool ContinueTempoChangeBracket(const StaveTextItem& item);
    // The bar whose top line lies under a word's foot (page model units), within five spaces of the bar's
    // music (its lines, or its notes where they rise over them) and two spaces along; the point's place
    // relative to it. Null when no staff is close under the word.
    CScBar* FindBarUnderWord(int nX, int nBottom, QPoint* pOut);
    // The syllable or direction text made of a stave word just read; null when it made neither.
    CScObject* FindStaveWordObject(const StaveTextItem& word);
    // Deletes such a syllable or text, a syllable with its place in the lyric lines.
    void DropStaveWordObject(CScObject* word, LyricLines* pLines);
    // Whether item is the word after before on its row: the words' boxes share half the lower one's height,
    // and item starts within two spaces after before's end.
    static bool IsNextWordOfRow(const StaveTextItem& before, const StaveTextItem& item, int space);
    // A pedal or mute word after the "con", "senza" or "col" syllable just before it on its row ("Con Ped.",
    // "senza sord."), a part's after "colla" ("colla voce"): one direction text of both words; the syllable
    // goes.
    bool MakeStaveTwoWordDirection(const StaveTextItem& item, LyricLines* pLines);
    // The syllable is no longer one a tempo change may take (it is deleted or joined into another word).
    void ForgetStaveSyllable(const CScLyricMsg* syllable);
    // Once the page's tempo marks are all read: each change plays at the tempo in force before it.
    void SettleTempoChanges();
    // Once the page's tempo headings are read: a syllable that repeats its column's heading and stands over
    // a lower staff of the system is the heading printed again for that staff's player (a piano's "Calme"
    // under the voice), that staff's text.
    void GiveRepeatedHeadingsToTheirStaves();
    // Turns the score's courtesy times off when the page changes the time at a system's start and announces
    // none at the end of the system before, else on when it has room for such an announcement before a
    // change; left as it is when the page has no change at a system's start.
    void ReadCourtesyTimeSetting();
    // Deletes the texts and lyric syllables of the page whose place lies in the rectangle (model units).
    void DeleteTextsInRect(const QRect& rect);

    // Rehearsal marks from framed pieces.
    void RecognizeRehearsalMarks(OcrTextReader* engine, const TextPassPage& page);
    // The text of a mark from what was read inside its frame: a number 1 to 12 as a numbered mark, other
    // texts as they are; false for a reading without a letter or digit (no mark).
    static bool ChooseRehearsalText(const QString& read, QString* pText, bool* pNumbered);

    // The numbers printed over the first staff where each system starts. An engraver sets them right-aligned
    // to the staff's start, so their leading digits stand in the name strip, where the engine cuts no piece:
    // read from the page image itself, each is one number. A page that prints them shows the score's own
    // numbers, one per system, in their place (the view settings say so), and the digit texts the stave
    // words made of their ends go. Answers how many systems showed a number.
    int RecognizeSystemBarNumbers(OcrTextReader* engine, const TextPassPage& page);
    // Whether the score's first column is an upbeat, which every bar number counts from.
    bool OpeningIsUpbeat() const;
    // A number printed at a system's start as read: the system's first column, the number, the reader's
    // confidence (0 to 100).
    struct PrintedBarNumber
    {
        int nColumn = 0;
        int nNumber = 0;
        float fConfidence = 0.0f;
    };
    // The number the page prints for the system whose first column is the first entry's, when the readings
    // prove it: read with confidence, and the later systems' numbers read so count on from it by the columns
    // between (at least one, or it was read with the reader's full confidence). 0 when nothing proves one.
    static int ProvenPrintedBarNumber(const QVector<PrintedBarNumber>& numbers);
    // The columns of a page from which its print counts again from 1 (a new movement), in order: a number
    // read with confidence below the score's count there (counted: the score's number at each reading's
    // column), that the next confident reading counts on from, and whose bar 1 lies on this page
    // (firstColumn: its first column) after the reading before it. A number read once is no proof.
    static QVector<int> PrintedRestartColumns(const QVector<PrintedBarNumber>& numbers, const QVector<int>& counted,
                                              int firstColumn);
    // Counts the score's numbers again from 1 where the print of its page proves a restart
    // (PrintedRestartColumns; numbers: the page's systems' readings). The score's first column is left to
    // the print over it.
    static void ApplyPrintedRestarts(CScScore* score, CScPage* page, const QVector<PrintedBarNumber>& numbers);
    // The box over the first staff's start where a system's number stands, in page-image pixels; empty
    // when the system has no staff. nSpace: the line space in page-image pixels.
    QRect SystemBarNumberArea(CScSystem* system, const TextPassPage& page, int nSpace) const;

    // Instrument names left of each system; nFirstLine is the top line of the system's first staff.
    void RecognizeInstrumentTexts(OcrTextReader* engine, int nTop, int nBottom, int nLeft, int nFirstLine,
                                  const TextPassPage& page);
    void RemoveStrayPieces(TextLines* pLines) const;
    static void MergeInstrumentGroups(GroupBlocks* pBlocks);
    void ProcessInstrumentGroups(const GroupBlocks& blocks);
    // The catalogue record a recognised name names: an exact name, else the most similar name of at least
    // 60 % similarity; null when none.
    static const InstrumentDefinition* FindCatalogueInstrument(const QString& text);
    // The record of a name block: its whole text's, else the first of its printed lines' own.
    static const InstrumentDefinition* FindBlockInstrument(const QString& text, const QStringList& lines);
    // Worker thread: puts the staves to the user and waits for the answer.
    static void AskInstrumentChanges(std::vector<CScStaff*>* pStaves);

    // ---- Symbols around the notes and from classified pieces ---------------------------------------------
    // Staff symbols.
    void LoadStaves();
    CScBar* FindBarAtX(CScSystem* system, CScStaff* staff, int x, int* pOffset = nullptr);
    int ScaleByStaffHeight(int v) const;
    void LoadDynamics(CScSystem* system, CScStaff* staff, const SEMStaff& record);
    void LoadEndings(CScSystem* system, CScStaff* staff, const SEMStaff& record);
    void LoadSlurs(CScPage* page, CScSystem* system, const SEMSystem* pSystem);
    void AddGraceNoteSlurs(CScPage* page, CScSystem* system);
    void LoadArpeggios();
    // Staff texts and chord names.
    void LoadStaffTexts(CScSystem* system, CScStaff* staff, const SEMStaff& record);
    void LoadLyricLines(CScSystem* system, CScStaff* staff, const SEMStaff& record);
    static int FindExpressionWord(const char* pszText);
    bool RecognizeChordName(const char* pszText);
    bool RecognizeCapoChord(const char* pszText, QString* pChord);
    void SetTextRecognition(bool on) { m_bTextRecognition = on; }
    // The user's choice whether words read as directions become expression texts.
    void SetExpressionRecognition(bool on) { m_bRecognizeExpressions = on; }
    // Recognised text blocks.
    void LoadRecognizedTexts(CScSystem* system, CScStaff* staff, const SEMStaff& record);
    // 1: x-height text, 2: marks only, 0: anything else.
    static int ClassifyTextShape(const QString& text);
    static int ShrinkSizeForDescenders(int nSize, const QString& text);
    // The layout object text blocks are laid out in; the builder's own when none is given. It is left empty
    // after every record.
    void SetTextView(CTextEditView* view) { m_pTextView = view; }
    CTextEditView* GetTextView();
    // Bar fix-ups.
    void FixPageBars();
    void FixShortBars();
    // A page's meter whose top digit reads as a look-alike's (5 for 4, 8 for 3) while its bars fill the
    // look-alike's meter, and none the one read, takes the look-alike's in every bar of it.
    void MendLookalikeMetersByFill();
    // A staff's clef that one system of the page alone opens with, where at least two systems and most of the
    // staff's systems so far open with another, takes that other clef (its heads keep their places), unless
    // its melody joins the systems around it smoothly under the clef read and leaps under the other. A staff
    // that changes clef inside its systems is left as read.
    void ConfirmSystemClefs();
    // A column of the page whose staves read different meters takes the one the bars of most staves fill, in
    // the staves whose own bars fill it more often than the meter they read (up to their next change).
    void ConfirmColumnMeters();
    // The time a short bar gets from the ticks its notes fill: the fraction of a whole note in lowest terms,
    // false when its terms do not fit the time signature's 8-bit fields (the bar then keeps its time).
    static bool ShortBarTime(int filledTicks, int wholeNoteTicks, CMFraction* pTime);
    // Piece classification and dispatch. The classifier is the process-wide one the run hands over; without
    // one (or one whose networks did not load) no piece is classified.
    void SetPieceClassifier(SemPieceClassifier* classifier) { m_pClassifier = classifier; }
    void ClassifyPieces();
    void ClassifyRemainingPieces();
    bool PlaceClassifiedPiece(const SemBitmapPiece& piece, int nIndex, _AxANNRecogResults result);
    // Removes the piece; the page's last piece takes its place, and every entry of each list that named the
    // moved piece is rewritten to the freed place.
    void RemoveBitmapPieceRemapped(int nIndex, QList<QList<int>*> lists);
    QVector<SemBitmapPiece>& GetPieces() { return m_pieces; }
    const QVector<SemBitmapPiece>& GetPieces() const { return m_pieces; }
    const QList<int>& GetTextPieces() const { return m_TextPieces; }
    const QList<int>& GetRcePieces() const { return m_RcePieces; }
    const QList<_AxANNRecogResults>& GetPreClassResults() const { return m_PreClassResults; }
    // Tuplets.
    // The beam under a figure n of 5, 7 or 9 when it holds just n notes of one value, whose length is n of
    // that value; false (and nothing set) otherwise. With bLostNotes, under a 9 that two readers agree on,
    // also a beam of eight thirty-seconds, one of them lost wherever it stood.
    bool FindOddGroupUnderFigure(int n, const CMRect& pageRect, CScBar* bar, CScBaseNote** ppFirst,
                                 CScBaseNote** ppLast, bool bLostNotes = false);
    // The same for a figure (engine rectangle) in the bar *pBar of the staff nearest it or, with bBeyond, in
    // the bar of the staff on its other side, which then becomes *pBar: a group high over its staff (or low
    // under it) carries its figure at its beam, nearer the staff beyond.
    bool FindOddGroupNearFigure(int n, const CMRect& markRect, bool bBeyond, CScBar** pBar,
                                CScBaseNote** ppFirst, CScBaseNote** ppLast, bool bLostNotes = false);
    // A piece sent to the text reader, or a word of the engine's text areas it read as nothing or as that
    // digit, that stands, of a figure's size, over one beam of just 5, 7 or 9 notes of one value is asked
    // again of the tree's tuplet numbers; where it names that number it is that tuplet's figure (a piece
    // so used leaves the text pieces).
    void RereadFiguresOverOddGroups();
    // The digit the text reader reads the piece as, alone on paper; 0 for anything else or no reader.
    int ReadSingleFigure(const SemBitmapPiece& piece);
    // A tuplet's mark the tree named a bracket half, taller than any half is: the figure the text reader
    // reads it as, where it stands over one beam of just that many notes of one value, makes their tuplet
    // (false: no figure, no such group, or no tuplet).
    bool PlaceFigureReadAsBracket(const SemBitmapPiece& piece, _AxANNRecogResults result);
    // Takes every tuplet that lies wholly within the run out of the score.
    void ReleaseTupletsInside(CScBaseNote* first, CScBaseNote* last);
    // n in the time of twice the table's number where only that fills the bar's meter (7 32nds in a quarter).
    void FitTupletToMeter(CScTuplet* tuplet, CScBaseNote* first, CScBar* bar);
    // nFigure: the number the piece was read as where the engine's words and triplet candidates hold none.
    bool DisplayUnknownTuplets(const SemBitmapPiece& piece, _AxANNRecogResults result, int nFigure = 0);
    CScSystemStaff* GetClosestStaffForTuplet(const CMRect& markRect, bool* pMarkAbove);
    CScBar* GetBarByMultiPointVoting(const CMRect& markRect, CScSystemStaff* systemStaff,
                                     bool* pHighConfidence);
    CScBar* GetBarFromSemXY(QPoint point, bool bMarkAbove);
    QString GetTupletText(const CMRect& markRect, CMRect* pNumberRect) const;
    static QString NormalizeTupletText(const QString& text);
    static int GetTupletNumber(const QString& text);
    static CMRect AlignTupletRectToText(const CMRect& markRect, const CMRect& numberRect);
    CMRect SemRectToPageRect(const CMRect& rect) const;
    // A page-image point (x, y) in model units of the page, through the page mapping.
    CMPoint SourcePointToModel(int x, int y) const;
    static bool IsTupletDigitClass(const _AxANNRecogResults& result);
    // The number a tuplet mark's class stands for (2 to 9); 0 for a class that is no tuplet mark.
    static int GetTupletNumberOfClass(int nClassID);
    static void SetupRecognizedTuplet(const QString& text, CScTuplet* tuplet, bool bMarkAbove,
                                      const _AxANNRecogResults& result);
    int FindTupletNotesImproved(const QString& text, const CMRect& pageRect, CScBar* bar,
                                CScBaseNote** ppFirst, CScBaseNote** ppLast);
    int ScoreTupletCandidate(CScBaseNote* first, CScBaseNote* last, const CMRect& pageRect, int n);
    static bool IsSameBeamGroup(CScBaseNote* first, CScBaseNote* last);
    static bool HasUniformDurations(CScBaseNote* first, CScBaseNote* last, int count);
    int GetTupletNotesInRect(const CMRect& pageRect, CScBar* bar, CScBaseNote** ppFirst,
                             CScBaseNote** ppLast);
    int GetTupletNotesRelation(const QString& text, const CMRect& pageRect, CScBar* bar,
                               CScBaseNote** ppFirst, CScBaseNote** ppLast);
    // The first note of the bar (object order, all voices) lying horizontally inside rect widened by 10 on
    // each side; null when there is none.
    static void FindFirstNoteInRect(CScBar* bar, const CMRect& rect, CScBaseNote** ppNote);
    // The time position of the bar's first note lying horizontally inside rect and that of the object after
    // it; false when there is no such note or nothing follows it.
    static bool FindTimeStepInRect(CScBar* bar, const CMRect& rect, int* pT0, int* pT1);
    static bool ValidateTupletNoteCount(CScBaseNote* first, CScBaseNote* last, int n, int* pCount);
    int TryExpandTupletSearch(CScBaseNote* first, CScBaseNote* last, int n, CScBar* bar,
                              const CMRect& pageRect, CScBaseNote** ppFirst, CScBaseNote** ppLast);
    static bool ValidateTupletDuration(CScBaseNote* first, CScBaseNote* last, int n);
    // A tuplet of n in the time of nKindB whose number, over the bar's staff, stands between a chord of that
    // staff and one of the staff beside it, the two together n of one note value: each chord gets a tuplet of
    // its own with a hidden rest holding the other's time. False where the number stands over no such pair.
    bool MakeCrossStaffTuplet(int n, int nKindB, const CMRect& numberRect, CScBar* bar);
    // A tuplet of n in the time of nKindB over one dotted note that alone is n of one value (a dotted quarter
    // under a 3 sounds a quarter), where the number stands at that note and clearly nearer it than any other
    // of its staff. False where it stands at no such note.
    bool MakeDottedNoteTuplet(int n, int nKindB, const CMRect& numberRect, CScBar* bar);
    // A tuplet of n in the time of nKindB whose bracket, over the bar's staff, spans chords of that staff and
    // a chord of the staff joined to it that stands in a column this staff leaves empty, its stem reaching
    // towards the bracket (a triplet passing between a piano's hands). The other staff's chord gets a tuplet
    // with a hidden rest holding this staff's time, and this staff's notes one with a hidden rest holding the
    // chord's, where they have none yet. False where the bracket spans no such group.
    // The time a tuplet of n printed notes takes, in notes of their value (3 in the time of 2); 0 for a
    // number no tuplet prints.
    static int TupletKindB(int n);
    bool MakeCrossStaffBracketTuplet(int n, int nKindB, const CMRect& bracketRect, CScBar* bar);
    static bool IsNoteOrRest(CScObject* object);
    // Tuplet numbers in a bracket over unbeamed notes: the bracket halves the tree read are kept as they are
    // placed, and after every piece is placed each engine number with a half beside it becomes a tuplet over
    // the notes of one voice its bracket spans, where their written length is what the number stands for.
    static bool IsTupletBracketClass(int nClass);
    void NoteTupletBracketPiece(const SemBitmapPiece& piece);
    // The bracket's box around the number (page-image pixels), a lost half mirroring the found one; a null
    // rect when no half stands beside the number.
    CMRect TupletBracketOfNumber(const CMRect& number) const;
    QList<CScBaseNote*> NotesUnderTupletBracket(CScBar* bar, const CMRect& pageRect, int n) const;
    // Where no voice runs under a bracket alone: a voice's chords there with the rests of other voices that
    // stand between the hooks, in none of the chords' columns, where together they make the number's length;
    // the rests join the voice. Empty (every voice as it was) where no such set makes a run of the bracket.
    QList<CScBaseNote*> NotesUnderTupletBracketWithRestsOfOtherVoices(CScBar* bar, const CMRect& pageRect,
                                                                      int n);
    // A number to weigh for a bracket: its value and its box in page-image pixels.
    struct BracketNumber
    {
        int n;
        CMRect rect;
    };
    // The engine's numbers, a piece it took for a 3 by its size given the number its text pass read for the
    // same print elsewhere on the page, and the pieces left to the text reader that repeat such a print.
    QVector<BracketNumber> BracketNumbersOfPage() const;
    void PlaceBracketedTupletNumbers();
    // Tempo and expression words.
    static bool IsTempoOrExpressionText(const QString& text);
    static bool IsJumpText(const QString& text);
    static bool FindNoteHeadAboveText(CScObject* container, int x, int y, int width, long* pOutX);
    int GetStaffHeightPt() const;
    // Symbols from classes.
    bool LoadClassifiedSymbol(CMPoint point, const SemBitmapPiece& piece, _AxANNRecogResults result);
    bool LoadUnknownSymbol(CMPoint /*point*/) { return false; }
    bool LoadChordSymbol(int nClass, CScBar* bar, CMPoint relative);
    bool LoadVolta(_AxANNRecogResults result, const SemBitmapPiece* piece, CMPoint* relativePoint,
                   CScBar* bar);
    QString ReadVoltaLabel(const CMRect& searchRect, int* pPassMask) const;
    static QString CleanVoltaLabel(const QString& text);
    // Letters and digits.
    bool AddLetterPiece(CMPoint point, const SemBitmapPiece& piece, _AxANNRecogResults result);
    bool AddDigitPiece(CMPoint point, const SemBitmapPiece& piece, _AxANNRecogResults result);
    // The page's staff space in page pixels scaled by hundredths (the first staff's, 16 pixels without a
    // staff table).
    int ScaleByStaffSpaceOf(int nStaff, int nHundredths) const;
    // The bars of a staff within one system, the bar's first and last chord or rest (grace notes left out).
    static CScBaseNote* FirstNoteOfBar(CScBar* bar);
    static CScBaseNote* LastNoteOfBar(CScBar* bar);
    // A page-image length in the engine's frame.
    int SourceLengthToEngine(int nPixels) const;
    // The staff-below step of the marks printed under a staff: the bar of the next visible staff (or the
    // next system's first) within three piece widths, else that staff's bar over the piece, never a bar of a
    // later system; the point re-expressed against it. False when there is no staff below on the page.
    bool MoveToStaffBelow(CScBar** pBar, CMPoint* pRelative, int nPieceWidthModel);
    // The chord or rest of the bar within 1.55 staff spaces of the point, with the placement of a mark at
    // the point (1 below the note, 0 above): the first such note of the bar's first voice, else the first of
    // any voice. Never a note of another bar.
    CScBaseNote* FindNoteNearPiece(CScBar* bar, CMPoint relative, int* pPlacement);
    // The family of the builder's texts, jump marks and volta labels ("Arial").
    static CMString TextFontFamily();
    // -------------------------------------------------------------------------------------------------------

    // A bar's origin on the page (model units, the page's drawing plane): its system staff's place plus the
    // bar's x. Objects in the bar stand at this origin plus their own x and y (a head: its chord's x plus its
    // own). (0, 0) for a bar no system shows.
    static CMPoint GetBarOrigin(CScBar* bar);
    // Whether the bar stands on the page (every bar does where there is no page: a score made by hand).
    static bool StandsOnPage(CScBar* bar, const CScPage* pPage);

    // True when the current thread is a worker whose stop has been requested, or the thread's stop
    // question (StopQuestionScope) says so.
    static bool IsStopRequested();

    // A thread that is no worker (a page thread of a recognition run) gives its builders the question that
    // tells them the run was stopped, for as long as the scope lives on that thread.
    class StopQuestionScope
    {
    public:
        explicit StopQuestionScope(std::function<bool()> question);
        ~StopQuestionScope();
        StopQuestionScope(const StopQuestionScope&) = delete;
        StopQuestionScope& operator=(const StopQuestionScope&) = delete;

    private:
        std::function<bool()> m_previous;
    };

private:
    const SEMPage* EnginePage() const;
    // Index of the system record among the page's, -1 when not found.
    int SystemIndexOf(const SEMSystem* pSystem) const;
    int ScoreStaffHeightPt() const;
    // Gives every column of the score's guide staff the space ratio 100.
    void ResetColumnSpaceRatios();

    bool m_bStavesGrouped = false;
    QVector<SystemStaveMap> m_staveOrders;
    QList<int> m_RcePieces;
    QList<int> m_TextPieces;
    CScScore* m_pScore = nullptr;
    CScPage* m_pPage = nullptr;
    SEMMusicData* m_pData = nullptr;
    const SemPageServices* m_pServices = nullptr;
    int m_nResolutionX = 0;
    int m_nResolutionY = 0;
    float m_fStaffSizeRatio = 0.0f;
    bool m_bRecognizeLyrics = true;
    bool m_bRecognizeChords = true;
    bool m_bSplitVoices = true;
    bool m_bSharedNotes = true;
    bool m_bFivePointVoting = true;
    QList<SemMake_Beam> m_barBeams;
    QList<SemBarTupletNote> m_barTupletNotes;
    QList<CMRect> m_tupletBracketPieces;
    // The ink of bare tuplet digits that made a tuplet over notes their number fits, with that number: the
    // page's other prints of the same glyph are the same number.
    QList<QPair<int, CxImage>> m_tupletNumberPrints;
    QList<CScBar*> m_wholeNoteCheckBars;
    // Bars whose clef the page printed at their start: a clef change inside an earlier bar stops there.
    QSet<CScBar*> m_barsWithOwnClef;
    // Where the engine saw each sign of the bar being loaded: its centre, in model units from the chord's
    // column (the left edge of the heads on the stem's normal side).
    QHash<CScNoteHead*, int> m_printedSignOffsets;
    // The heads of the bar being loaded that the engine found a sign at. A clef change inside the bar lays
    // the bar out before its printed signs are kept, which hides the ones its rules find redundant.
    QSet<CScNoteHead*> m_printedSigns;
    // The page's chords as the engine saw their stems, true for a stem printed up. The score turns a lone
    // voice's stems by its own rule, but which way a stem reaches on the page tells whose note it is. A chord
    // deleted since (joined into another) is known by its guard going null, never by a later chord that
    // happens to take its address.
    QHash<const CScBaseNote*, QPair<QPointer<CScBaseNote>, bool>> m_printedStemUp;
    // The small-headed chords of the bar being loaded that are cue-size notes (FindCueSizeChords).
    QSet<const SEMChord*> m_cueSizeChords;
    double m_dImageScale = 1.0;
    int m_nStaffHeight = 0;
    QRegExp m_dashPattern;

    // ---- Symbols around the notes and from classified pieces ---------------------------------------------
    SemPieceClassifier* m_pClassifier = nullptr;
    CTextEditView* m_pTextView = nullptr;
    std::shared_ptr<CTextEditView> m_ownTextView;
    QVector<SemBitmapPiece> m_pieces;
    QList<_AxANNRecogResults> m_PreClassResults;
    bool m_bTextRecognition = true;
    bool m_bRecognizeExpressions = true;
    // The parts of the last chord name the parser accepted.
    char m_cChordRoot = 0;
    unsigned char m_nChordRootAcci = 0;
    QString m_chordSuffix;
    char m_cChordBass = 0;
    unsigned char m_nChordBassAcci = 0;
    // -------------------------------------------------------------------------------------------------------
    // ---- Text passes ----
    // The page's private picture folder, made on the first picture path and removed with the page.
    std::unique_ptr<QTemporaryDir> m_pImageFolder;
    OcrTextReader* m_pTextReader = nullptr;
    bool m_bReadingOnly = false;
    RunBarNumbering* m_pBarNumbering = nullptr;
    QImage m_preparedPage;
    QVector<bool> m_pagePepper;
    // The one-line texts the title pass made on this page, with their printed extents, for the top pass.
    QList<QPair<GroupLine, CScTextMsg*>> m_titlePassTexts;
    // The word the stave-text reading made its last syllable of, while that syllable stands.
    StaveTextItem m_lastStaveWord;
    CScLyricMsg* m_pLastStaveSyllable = nullptr;
    // The last syllables the reading made, with their words, while they stand: a tempo change may take the
    // words before it ("un" and "poco" of "un poco rit.") whichever of them became syllables.
    QVector<QPair<StaveTextItem, CScLyricMsg*>> m_staveSyllablesBefore;
    // The last syllable took a p the engine had made a mark at its end ("Tem" and the p of "Tempo").
    bool m_bLastStaveWordTookMark = false;
    // The tempo changes the stave words made, with the words given, until SettleTempoChanges.
    QVector<QPair<QPointer<CScTempoMsg>, QString>> m_tempoChanges;
    // The tempo changes the stave words made texts of a staff under another, with the page rows of their
    // words' top and foot (model units), until the page's words are read.
    struct TempoChangeText
    {
        QPointer<CScTextMsg> text;
        int top;
        int bottom;
    };
    QVector<TempoChangeText> m_tempoChangeTexts;
    // The last tempo change the stave words made (a mark of its column or a text of a staff) with its first
    // and last words, while a part's words after it on its row may go on with it ("colla voce").
    struct MadeTempoChange
    {
        QPointer<CScObject> made;
        StaveTextItem first;
        StaveTextItem last;
        QString label;
    };
    MadeTempoChange m_lastTempoChange;
    // The last direction text the stave words made, with its word, while a direction after it on its row may
    // be what it measures ("poco" of "poco cresc.").
    QPair<StaveTextItem, QPointer<CScTextMsg>> m_lastStaveDirection;
    // The stave words last asked whether they are a tempo change, each the next of its row (the last three),
    // and the last one's bar while that stands: the next word may join them ("a" and "tempo", "un poco" and
    // "rit.").
    QVector<StaveTextItem> m_tempoWordsBefore;
    QPointer<CScBar> m_pLastTempoWordBar;
    // The tempo change (its mark or its text) the stave words made last, its words without a bracket, the
    // words of the bracket after it so far and the last word read with it, while a bracket may go on.
    QPointer<CScObject> m_pBracketChange;
    QString m_bracketChangeLabel;
    QStringList m_bracketWords;
    StaveTextItem m_bracketChangeWord;
    // The tempo mark a heading word of the stave texts made, and the last word it holds, while the next
    // word may go on with it.
    QPointer<CScTempoMsg> m_pOpenHeading;
    StaveTextItem m_openHeadingWord;
    // The marks the engine made, while a reading runs: only these can be a word's inner or last letter.
    QSet<const CScObject*> m_engineMarks;
    // The reader's confidence in the word each syllable of the last reading was made from, for the check of
    // the rows; a syllable made later at a freed one's address overwrites its entry.
    QHash<const CScLyricMsg*, float> m_syllableConfidence;
    // The note type of the metronome mark before a syllable that is its number, where the page shows one.
    QHash<const CScLyricMsg*, int> m_syllableNoteTypes;
    // The same for the word being read, while it is made.
    int m_nWordNoteType = -1;
    // The engine places a dynamic mark by its middle, which the stave-text reading compares with the words'
    // letters; the score keeps every mark at its left edge on its baseline, as a mark read from the words is.
    // The engine's marks with their half widths, moved to the score's place once the reading is done, and
    // the moves made, by which a later reading still finds a moved mark's middle.
    void PlaceEngineMarksAtTheirEdge();
    CMPoint EngineMarkMiddle(CScObject* mark) const;
    QVector<QPair<QPointer<CScObject>, int>> m_middlePlacedMarks;
    QHash<const CScObject*, QPair<QPointer<CScObject>, CMPoint>> m_engineMarkMoves;
};
