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

#include <QList>
#include <QPoint>
#include <QRegExp>
#include <QSet>
#include <QString>
#include <QVector>

#include <memory>

class CScBar;
class CScBaseNote;
class CScNoteHead;
class CScObject;
class CScPage;
class CScScore;
class CScStaff;
class CScSystem;
class CScTie;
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

    // Stave mapping and system groups.
    void MapPrintedStaves();
    QVector<int> GetSystemStaveOrder(const SEMSystem* pSystem, int n, int nSlots, CScSystem* system,
                                     const SEMSystem* pFullest, int nFullest);
    static CScSystem* FindReferenceSystem(CScScore* score, CScSystem* leaveOut);
    const QVector<int>* FindStaveMap(CScSystem* system) const;
    QVector<StaveMapping::Group> GetSystemGroups(int n);
    void ApplyStaffConnections();
    void SetStaffConnection(int kind, int first, int last);
    static QVector<StaveMapping::Fingerprint> GetPrintedFingerprints(const SEMSystem* pSystem);
    static QString FingerprintText(const QVector<StaveMapping::Fingerprint>& fingerprints);
    static int ClefTypeFromShape(int nShape, int nPitchPos);

    // System bars.
    void SetupSystemBars(CScSystem* system, SEMSystem* pSystem);
    const QList<CScBar*>& GetWholeNoteCheckBars() const { return m_wholeNoteCheckBars; }

    // Bar contents.
    void LoadSystems();
    void LoadSystem(SEMSystem* pSystem, CScSystem* system);
    void LoadStaffBars(SEMStaff* pStaff, CScStaff* staff, CScSystem* system);
    void LoadBar(CScBar* bar, SEMBar* pBar, SEMStaff* pStaff, CScSystem* system);
    static int GetPrevBarLineRight(const SEMStaff* pStaff, int nBar);
    void LoadBarMessages(CScBar* bar, CScSystem* system, SEMStaff* pStaff, int nBar, int nPrevBarLineX);
    void LoadChord(CScBar* bar, CScSystem* system, const SEMChord& chord);
    void AddClefChange(CScBar* bar, const SEMClef& clef, int nPrevBarLineX, int nBar);
    static void ReinsertBarNoteMarks(CScBar* bar);

    // Notes and rests.
    CScBaseNote* CreateNoteRest(CScSystem* system, CScBar* bar, QList<SemCrossStaffHead>* pCrossStaff,
                                const SEMChord& chord);
    static int GetNoteTypeFromFlags(const SEMChord& chord);
    static void MoveCrossStaffHeads(CScBar* bar, CScBaseNote* note,
                                    const QList<SemCrossStaffHead>& crossStaff);
    void AddArticulations(CScBar* bar, CScBaseNote* note, const SEMChord& chord);
    static void AddNoteMark(CScBaseNote* note, int nKind, int nPlacement);
    int GetStemEndY(int y) const;
    CScBaseNote* FindNoteAtPoint(CScSystem* system, QPoint point, const SEMSystem* pSystem,
                                 CScNoteHead** ppHead, CScObject* object);
    bool IsTieOnCurve(CScObject* reference, const SEMSystem* pSystem, CScTie* tie, QPoint p1, QPoint p2);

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

    // Voices.
    void AssignBarVoices(CScBar* bar, SEMBar* pBar);
    static int GetChordClass(const SEMChord& chord);
    static int GetChordSide(const SEMChord& chord);
    void RemoveWholeNotesInOverfullVoices();
    void FillShortVoices();
    void MergeVoices();

    // Steps of a page that later work fills (empty calls).
    void RecognizeTexts(bool /*bRecognizeLyrics*/) {}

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
    const QList<int>& GetTextPieces() const { return m_TextPieces; }
    const QList<int>& GetRcePieces() const { return m_RcePieces; }
    const QList<_AxANNRecogResults>& GetPreClassResults() const { return m_PreClassResults; }
    // Tuplets.
    bool DisplayUnknownTuplets(const SemBitmapPiece& piece, _AxANNRecogResults result);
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
    static bool ValidateTupletNoteCount(CScBaseNote* first, CScBaseNote* last, int n, int* pCount);
    int TryExpandTupletSearch(CScBaseNote* first, CScBaseNote* last, int n, CScBar* bar,
                              const CMRect& pageRect, CScBaseNote** ppFirst, CScBaseNote** ppLast);
    static bool ValidateTupletDuration(CScBaseNote* first, CScBaseNote* last, int n);
    static bool IsNoteOrRest(CScObject* object);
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
    // next system's first) within three piece widths, the point re-expressed against it. False when there
    // is no staff below on the page.
    bool MoveToStaffBelow(CScBar** pBar, CMPoint* pRelative, int nPieceWidthModel);
    // The chord or rest of the bar within 1.55 staff spaces of the point (the first in walk order), with the
    // placement of a mark at the point (1 below the note, 0 above).
    CScBaseNote* FindNoteNearPiece(CScBar* bar, CMPoint relative, int* pPlacement);
    // The family of the builder's texts, jump marks and volta labels ("Arial").
    static CMString TextFontFamily();
    // -------------------------------------------------------------------------------------------------------

    // A bar's origin on the page (model units, the page's drawing plane): its system staff's place plus the
    // bar's x. Objects in the bar stand at this origin plus their own x and y (a head: its chord's x plus its
    // own). (0, 0) for a bar no system shows.
    static CMPoint GetBarOrigin(CScBar* bar);

    // True when the current thread is a worker whose stop has been requested.
    static bool IsStopRequested();

private:
    const SEMPage* EnginePage() const;
    // Index of the system record among the page's, -1 when not found.
    int SystemIndexOf(const SEMSystem* pSystem) const;
    int ScoreStaffHeightPt() const;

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
    QList<CScBar*> m_wholeNoteCheckBars;
    // Bars whose clef the page printed at their start: a clef change inside an earlier bar stops there.
    QSet<CScBar*> m_barsWithOwnClef;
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
    // The parts of the last chord name the parser accepted.
    char m_cChordRoot = 0;
    unsigned char m_nChordRootAcci = 0;
    QString m_chordSuffix;
    char m_cChordBass = 0;
    unsigned char m_nChordBassAcci = 0;
    // -------------------------------------------------------------------------------------------------------
};
