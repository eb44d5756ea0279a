#pragma once

#include "foundation/io/CMReadResult.h"
#include "score/core/CScObject.h"
#include "score/defaults/CScGraceNoteDefInfo.h"
#include "score/playback/CScPlayOrder.h"
#include "score/structure/CScPageList.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>
#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class CScActionManager;
struct ScClearBarsRecord;
struct ScInstrumentDef;
struct ScDeletionRecord;
class CScBar;
class CScKeySignMsg;
class CScNoteHead;
class CScPart;
class CScBaseNote;
class CScEndingMsg;
class CScGuideBar;
class CScPartScore;
class CMFontProperty;
class CScDefPartScoreList;
class CScClipboard;
class CScEdit;
class CMPtrArray;
class CScHeaderFooter;
class CScObjectList;
class CScPage;
class CScStaffNameMsg;
class CScPartList;
class CScScoreDefNoteSpace;
class CScScoreHeadFont;
class CScScoreHeadInfo;
class CScScoreHeadPlay;
class CScScoreHeadSize;
class CScScoreHeadSpacing;
class CScScoreHeadView;
class CScScoreHeadVoice;
class CScScoreFontCode;
class CScSelect;
class CScSlur;
class CScBaseTieSlur;
class CScBezierMsg;
class CScStaff;
class CScStem;
class CScSystem;
class CScSystemStaff;
class CScUsrPartScoreList;

// The root of one score (kind "SDOC"). It owns the score's undo manager, selection, settings objects, part
// list and the two lists of its part scores, and keeps the caret and the note-input target. A part score
// (CScPartScore, "PSdo") is a score too; it records its edits in its main score's undo manager.
//
// The caret is kept by bar and time without note search, and the completion of edit actions knows the codes
// whose work the core can do itself. The chunk, page layout, drawing and the score-wide edit operations come
// with their own classes.
class CScScore : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScScore(CScObject* superObject = nullptr);
    ~CScScore() override;

    // A part score answers its main score's manager; a score without one (a part score outside a main score)
    // its own.
    CScActionManager* GetActionManager() override;
    CScSelect* GetSelect() override;
    // The music-font glyph table the score draws with: the program's one table of the embedded music font,
    // set at construction and never changed.
    CScScoreFontCode* GetDrawingFontCode() const { return m_pDrawingFontCode; }
    // The settings objects.
    CScScoreHeadInfo* GetHeadInfo() const { return m_pHeadInfo; }
    CScScoreHeadView* GetHeadView() const { return m_pHeadView; }
    CScScoreHeadSize* GetHeadSize() const { return m_pHeadSize; }
    CScScoreHeadSpacing* GetHeadSpacing() const { return m_pHeadSpacing; }
    CScScoreHeadFont* GetHeadFont() const { return m_pHeadFont; }
    CScScoreDefNoteSpace* GetNoteSpaceInfo() const { return m_pNoteSpaceInfo; }
    CScGraceNoteDefInfo* GetGraceDefInfo() { return &m_graceDefInfo; }
    CScScoreHeadVoice* GetHeadVoice() const { return m_pHeadVoice; }
    CScScoreHeadPlay* GetHeadPlay() const { return m_pHeadPlay; }
    CScHeaderFooter* GetHeader1() const { return m_pHeaderFooters[0]; }
    CScHeaderFooter* GetHeader2() const { return m_pHeaderFooters[1]; }
    CScHeaderFooter* GetFooter1() const { return m_pHeaderFooters[2]; }
    CScHeaderFooter* GetFooter2() const { return m_pHeaderFooters[3]; }
    // The header or footer of an identity 1 to 4 (header 1, header 2, footer 1, footer 2); null otherwise.
    CScHeaderFooter* GetHeaderFooter(int identity) const;
    CScPartList* GetPartList() const { return m_pPartList; }
    // The page list ("PAGL"): its sub-objects are the pages.
    CScPageList* GetPageList() const { return m_pPageList; }
    // Sub-objects of the page list, pages or not.
    int GetPageCount() const;
    // The i-th sub-object of the page list when it is a page, else null.
    CScPage* GetPage(int index) const;
    CScDefPartScoreList* GetDefPartScoreList() const { return m_pDefPartScoreList; }
    CScUsrPartScoreList* GetUsrPartScoreList() const { return m_pUsrPartScoreList; }
    // "INSL" answers the score's own part list; other kinds as for any object.
    CScObject* GetSuperObjectOfKind(int kind) override;

    // True exactly for kind "PSdo".
    bool IsPartScore() const;
    // The main score of a part score (the score that holds the list it lies in); null for a main score.
    CScScore* GetParentScore();

    // Application mode 2: the scan layout, in which objects keep their stored x.
    bool IsScanAppMode() const;
    // A part score answers for its main score. A score is locked when it was opened locked (the run-time lock
    // the project reader sets) or its information settings say so.
    bool IsScoreLocked() const;
    // Changes the lock of the information settings (recorded); a part score locks its main score.
    void SetScoreLocked(bool locked);
    bool IsLockedAtLoad() const;
    void SetLockedAtLoad(bool locked);

    // The in-place edit controller: the object being placed, the note-input target and the in-place editors.
    CScEdit* GetEdit() const { return m_pEdit.get(); }
    // Edit status: an object being created (note input, the slur or tie tool) takes the view's mouse events;
    // the ordinary mouse editing of score objects stands aside meanwhile. Not recorded.
    bool IsEditStatus() const;
    CScObject* GetEditStatusObject() const;
    void SetEditStatusObject(CScObject* object);
    // Note input at the caret: a chord or rest is being placed, nothing is selected and a target is set.
    bool IsInputCursorActive() const;
    // The view's mouse events on the score (score coordinates): to the edit controller while an object is
    // being placed, else to the selection. A press first clears the paste states, puts the caret under the
    // pointer (unless an ossia system is being edited) and closes the in-place editors (committing them).
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    bool AddContextMenuItems(QMenu* menu) override;
    // Clears the selection and selects one object.
    void SelectSingleObject(CScObject* object);
    // The object the user presses on becomes the one being worked on: marked as started, and the selection
    // rebuilt around it (one undoable step) when it held several objects or the object's chord or rest.
    void SelectObject(CScObject* object);

    // Paste states of the last gestures (a paste by the right key, by the first right key, by the middle
    // button, into a new place) and whether the pasted notes are to be worked out again; a press clears them.
    bool GetPastedStateByRKey() const { return m_bPastedByRKey; }
    void SetPastedStateByRKey(bool on) { m_bPastedByRKey = on; }
    bool GetPastedStateByFirstRKey() const { return m_bPastedByFirstRKey; }
    void SetPastedStateByFirstRKey(bool on) { m_bPastedByFirstRKey = on; }
    bool GetPastedStateByMiddelButton() const { return m_bPastedByMiddleButton; }
    void SetPastedStateByMiddelButton(bool on) { m_bPastedByMiddleButton = on; }
    bool GetPastedStateAtNewPlace() const { return m_bPastedAtNewPlace; }
    void SetPastedStateAtNewPlace(bool on) { m_bPastedAtNewPlace = on; }
    bool GetShouldElaborateFlag() const { return m_bShouldElaborate; }
    void SetShouldElaborateFlag(bool on) { m_bShouldElaborate = on; }
    void ResetPastedState();
    // The repeat paste (R key, CScScore_Paste.cpp): the first press of a series copies the selection, and
    // each press pastes it once more after the previous copy. The copy stays in the score's own clipboard
    // handler; the user's system clipboard is left alone.
    void RepeatPaste();
    CScClipboard* GetClipboard();
    // Where the next repeat paste starts, and for range copies the number of bars copied (-1: no target), for
    // note copies the time at which repeats start.
    CScBar* GetNextPastedBar() const;
    void SetNextPastedBar(CScBar* bar);
    int GetLastBarsInSelectedRange() const { return m_nLastBarsInSelectedRange; }
    void SetLastBarsInSelectedRange(int value) { m_nLastBarsInSelectedRange = value; }
    // A slur from one chord to another in the first chord's part; null when a chord is missing or the slur
    // cannot join them.
    CScSlur* AddSlur(CScStem* first, CScStem* second);

    // Flag bit 8 of the score: it came out of a recognition project. Recorded.
    bool IsEditedInOCR() const { return GetFlag(kFlagEditedInOCR); }
    void SetEditedInOCR(bool on);

    // Unsaved changes. SetModified(true) makes the score count as changed until the next save; false marks
    // the present state as saved. A main score is modified when its history says so or any of its part
    // scores is; a part score answers with the history it records into (its main score's).
    void SetModified(bool modified);
    bool IsModified();

    // Durations. The score's resolution is its playback settings' ticks per quarter note.
    int GetQuarterTicks() const;
    int GetWholeNoteTicks() const;
    // The order in which the bar columns sound; the renderer builds it at every play and after bar edits.
    CScPlayOrder* GetPlayOrderArray() { return &m_playOrder; }
    // Ticks of a dotted note value (see NoteTicks.h); 32-bit, so no value wraps.
    int GetNoteTicks(unsigned char code, char dots) const;
    // The note value a tick length stands for, at the resolution of the score of the object asked.
    void GetDurationCodeForTicks(int ticks, unsigned char* code, unsigned char* dots);
    // The tempo in force at ticks from the start of bar column barIndex (0-based), and the tempo mark or
    // gradual change that sets it (null where the default tempo holds).
    int GetTempoAt(int barIndex, int ticks);
    CScObject* GetTempoMarkAt(int barIndex, int ticks);

    // Model units of a length in millimetres at the score's viewport and print staff sizes.
    int ConvertMMToUnits(double mm) const;
    // The print staff size (millimetres) at which the score's staves fill the printable height of its paper.
    double CalcAutoStaffSize();
    // Takes that size as the print staff size and gives every page the head's new page size and margins.
    void ApplyAutoStaffSize();
    // Whether the score starts with a pickup: the first column is marked as one.
    bool IsFirstBarPickup();

    // Numbers the parts' automatic MIDI channels over portCount blocks of 16 channels: drum parts get channel
    // 9 of a block, the other parts the remaining fifteen of each block in order; when they are too many,
    // parts of the same program share a channel and then the rest share the last one. With one block every
    // staff takes its part's channel (recorded). Answers portCount.
    unsigned char SetAutoChannels(unsigned char portCount);
    // Every part's automatic channel becomes "none" (255).
    void ResetAutoChannels();

    // Walkers over the part list: staves counted over all parts in order (null out of range), bar columns.
    CScStaff* GetStaffAt(int index);
    int GetStaffCount();
    int GetBarCount();

    short GetPageViewMode() const { return m_nPageViewMode; }
    bool IsAbleToRefresh() const { return m_bAbleToRefresh; }
    void SetAbleToRefresh(bool able) { m_bAbleToRefresh = able; }
    bool GetPagesReset() const { return m_bPagesReset; }
    void SetPagesReset(bool reset) { m_bPagesReset = reset; }
    CMRect GetRefreshRect() const { return m_rcRefresh; }
    // A null rectangle empties the refresh area.
    void SetRefreshRect(const CMRect* rect);
    // x of the last double click that the selection handed to a page; -1 before any.
    int GetLastDoubleClickX() const { return m_nLastDoubleClickX; }
    void SetLastDoubleClickX(int x) { m_nLastDoubleClickX = x; }
    bool GetRehearsalMarkUseLetters() const { return m_bRehearsalMarkUseLetters; }
    void SetRehearsalMarkUseLetters(bool letters) { m_bRehearsalMarkUseLetters = letters; }
    // Objects collected while a score is read, for the repairs after loading; null outside loading.
    CMPtrArray* GetTempAllNotesArray() const { return m_pTempAllNotes; }
    CMPtrArray* GetTempNoteHeadArray() const { return m_pTempNoteHeads; }
    CMPtrArray* GetTempRestArray() const { return m_pTempRests; }
    CMPtrArray* GetTempTextArray() const { return m_pTempTexts; }
    // Creates the four arrays (empty) for a read; drops them afterwards, the objects they point to stay.
    void CreateTempArrays();
    void DeleteTempArrays();
    bool IsSharedNoteMode() const { return m_bSharedNoteMode; }
    void SetSharedNoteMode(bool shared) { m_bSharedNoteMode = shared; }
    // While set, a system filled without fitting by width takes as many bars as its view bar count asks for
    // (hidden bars not counted). Set only for the time of one command that changes the bars per system.
    bool GetConsiderViewBarCountFlag() const { return m_bConsiderViewBarCount; }
    void SetCounsiderViewBarCountFlag(bool on) { m_bConsiderViewBarCount = on; }
    void InitCounsiderViewBarCountFlag() { m_bConsiderViewBarCount = false; }
    CMString GetSearchLyricString() const { return m_searchLyricString; }
    void SetSearchLyricString(const CMString& text) { m_searchLyricString = text; }
    // The staff-name abbreviations the staff-name dialogs offer.
    QStringList GetAbbreviationNames() const { return m_abbreviationNames; }
    void SetAbbreviationNames(const QStringList& names) { m_abbreviationNames = names; }

    // ---- Refresh area and drawing (CScScore_Draw.cpp). Edits add what they change to the refresh area; the
    // view repaints it and, for the time of one paint, hands the score up to two clip rectangles in the
    // drawing plane. The drawing passes move them into each page's and object's frame on the way down and
    // back afterwards, so that between paints (both empty) every object counts as in the area to draw.

    // Unites a rectangle (drawing plane) into the refresh area and answers the area.
    CMRect AddRefreshRect(const QRect& rect);
    // A null argument empties that clip rectangle.
    void SetClipRects(const QRect* first, const CMRect* second);
    CMRect GetFirstClipRect() const { return m_rcClip1; }
    CMRect GetSecondClipRect() const { return m_rcClip2; }
    // Moves each clip rectangle that is not empty.
    void OffsetClipRects(int dx, int dy);
    // Whether the object is drawn in the current paint: always with both clip rectangles empty; otherwise
    // when its cached rectangle (its frame) is empty or meets a clip rectangle.
    bool IsInRefreshRect(CScObject* object);
    // Every page adds its own rectangle; what was in the area before is dropped.
    void Invalidate() override;
    // The score itself covers nothing; its pages do.
    CMRect GetBoundRect() override;
    // A rubber band in the drawing plane, handed to every shown page it meets in that page's frame.
    void IntersectsRect(CMRect rect) override;
    // The editor view's drawing of the score: page backgrounds, the selection's backgrounds, the pages with
    // staff highlights and staff numbers, the selection, the page frames, then the preview of the note being
    // entered. Printing leaves out what only the screen shows (backgrounds, frames, the preview).
    void DrawScore(CMDC* dc);
    // The three page passes of DrawScore: backgrounds (not when printing), the pages' contents with the staff
    // highlights and numbers, and the page frames (not when printing).
    void DrawPageBackgrounds(CMDC* dc);
    void DrawPages(CMDC* dc);
    void DrawPageOverlays(CMDC* dc);
    // The shadows below and right of the shown pages (not when printing). In page arrangement mode 3 an even
    // page followed by another has no right shadow: the next page stands against it.
    void DrawPageShadows(CMDC* dc, int mode);
    // Appends, for every shown page, the part of its rectangle inside rect (both in the drawing plane).
    void CollectPageRects(QRect* rect, CMRectArray* rects);
    // Every page's contents with the score font, each page at its place (no clip, no backgrounds).
    void DrawAllPages(CMDC* dc);
    // Lets every page draw itself once on a context of its own without a device, so that what the objects
    // measure while drawing (their cached rectangles) is up to date.
    void DrawOffscreen();
    bool GetStaffHighlightVisible() const { return m_bStaffHighlightVisible; }
    void SetStaffHighlightVisible(bool on) { m_bStaffHighlightVisible = on; }
    bool GetStaffIdVisible() const { return m_bStaffIdVisible; }
    void SetStaffIdVisible(bool on) { m_bStaffIdVisible = on; }

    // Caret: a bar and a place in it. x is in model units from the column's left edge, time in ticks.
    void SetCaretBar(CScBar* bar);
    CScBar* GetSettedCaretBar() const;
    // The current bar: the selection's first bar unless only the caret is asked for, else the caret bar.
    CScBar* GetCurrentBar(bool caretOnly);
    // The bar at the first staff and first bar of the selection's range, null without a selection.
    CScBar* GetSelectionBar();
    // The page that holds the current bar, else the stored current page.
    CScPage* GetCurrentPage(bool caretOnly);
    void SetCurrentPage(CScPage* page);
    // Places the caret between the notes of the current voice near x (in the scan layout voice 0 snaps among
    // all voices, in the notation layout it counts as voice 1) and derives the caret time and offset from
    // the caret bar's column; nothing without a caret bar or column.
    void SetCaretPos(int x);
    // The caret x recomputed from the caret time, so the caret follows re-spacing; 0 when the current bar is
    // not the caret bar or has no column.
    int GetCaretTimeSlice(bool caretOnly);
    short GetCaretTime();
    void SetCaretTime(int ticks);
    // Caret bar without the signal, the time set, the bar's page made current.
    void SetCaretBarAndTime(CScBar* bar, int ticks);
    // The caret's time and offset as they stand, for the undo views; false (nothing written) when the
    // current bar is not the caret bar. Setting them places the caret in the caret bar's column.
    bool GetCaretPlace(int* ticks, int* offset);
    void SetCaretPlace(int ticks, int offset);

    // Navigation (CScScore_Caret.cpp); the caret only ever lands on a bar that is shown.
    // The caret to bar barIndex of the current staff (the first staff when asked), at its start (atStart
    // non-zero) or behind its last note. A hidden bar gives the nearest earlier shown bar, a staff hidden in
    // its system the same bar of the nearest shown staff above, else below. False, with nothing changed, for
    // an index outside the staff.
    bool MoveCaretToBar(int barIndex, int atStart, bool firstStaff);
    // The page becomes current, the caret at the start of its first shown staff.
    void MoveCaretToPage(int pageIndex);
    // The caret to the bar under a point of the drawing plane.
    void SetCaretAtPoint(QPoint* point);
    // Commands 1 previous note, 2 next note, 3 staff up, 4 staff down, 5 first bar, 6 last bar, 7 previous
    // bar, 8 next bar, 9 first bar of the page, 10 last bar of the page; true when the caret moved. A caret
    // command leaves note input.
    bool MoveCaret(int command);
    // Bar number (0-based) of the current bar, -1 without one.
    int GetCurrentBarNo();
    CScStaff* GetCurrentStaff(bool caretOnly);
    CScSystem* GetCurrentSystem();
    // A zero-width rectangle at the caret over the caret bar's height (drawing plane); empty without a caret.
    CMRect GetCaretRect();
    // The current bar when a normal system shows it, else the first bar of the first page from the current
    // one on that holds a system.
    CScBar* GetPlayStartBar();

    // Note-input target (kept by the edit controller: a head or rest while a chord or rest is placed). With
    // refresh the object also becomes the last edit target (kept in the main score)
    // and the related scores lose their targets.
    void SetEditTarget(CScObject* object, bool refresh);
    CScObject* GetEditTarget() const;
    // SetEditTarget(object, true) on the object's own score; null clears this score's target.
    void SetEditTargetOf(CScObject* object);
    void SetLastEditTarget(CScObject* object);
    CScObject* GetLastEditTarget();

    // Connects a spanning symbol from one note to another (CScScore_Attach.cpp): the notes are put in score
    // order (bar number, time; at equal times the one with less time to its next onset first). A slur or a
    // multi-note fermata joins them from its part's multi-node list; a bar spanner starts in the first note's
    // bar at its time and ends after the last note. False when a note is not in a bar or the symbol is of
    // another kind.
    bool AttachSymbolToNotes(CScObject* symbol, CScObject* first, CScObject* last);

    // Completion of edit actions in this score when a transaction on a related score ends.
    void* PrepareActionData(int code, void* data) override;
    void CompleteAction(int code, void* data) override;
    void FreeActionData(int code, void* data) override;

    // ---- Score chunk, new-score set-up, pages and systems (CScScore_Chunk.cpp, CScScore_NewScore.cpp,
    // CScScore_Pages.cpp; the chunk's layout is in docs/score-chunk.md).

    // The score chunk (see ScoreChunk.h): the writer fails on any failed write inside the chunk and only then
    // leaves the history unmarked; the reader fills a freshly constructed score. ReadObject answers true for
    // a whole or partial read; GetReadResult then says what, if anything, was dropped, so that the load can
    // tell the user.
    bool ReadObject(QIODevice* device, int length, void* context) override;
    const CMReadResult& GetReadResult() const { return m_readResult; }
    bool WriteObject(QIODevice* device, void* context) override;
    bool WriteAbbreviationNames(QIODevice* device, void* context);
    bool ReadAbbreviationNames(QIODevice* device, int length);
    int CountSavablePartScores();
    // The object a chunk reads into place for a kind: a settings object, the part list or the page list; null
    // for every other kind.
    CScObject* GetChunkObjectOfKind(int kind);

    // Turns a freshly constructed score into a usable one: header information and paper copied when given,
    // the parts of the given part list copied, an empty title page when asked, a first page whose first
    // system has barCount bars, clefs reset, systems laid out and fitted onto pages, a final bar line on the
    // last bar, alternating margins and the caret on the first bar.
    void InitializeScore(CScObject* partList, CScScoreHeadInfo* headInfo, CScScoreHeadSize* headSize,
                         bool titlePage, int barCount);
    void AddEmptyTitlePage();
    // The first page's first system at twice the left margin and ten line spaces below the top margin,
    // reaching to the right margin.
    void PlaceFirstSystem();
    // Fits systems onto pages from a page or a system (null: the first page); any other object changes
    // nothing. a, b, c go to the page layout step.
    void FitPagesFrom(CScObject* start, bool a, int b, bool c, bool continueAll, bool allSystems);
    // With the odd/even flip on and different left and right margins, even pages swap them.
    void ApplyFlippedMargins();
    // The caret on bar 0 of the first staff; nothing without a staff.
    void MoveCaretToFirstBar();

    // Pages. Every change of the page list sets pages-reset.
    void AddPage(CScPage* page);
    void InsertPageAt(int index, CScPage* page);
    // Before page (first when page is null) / after page.
    void InsertPageBefore(CScPage* page, CScPage* newPage);
    void InsertPageAfter(CScPage* page, CScPage* newPage);
    // Points are in the drawing plane; out receives the point in the found page's coordinates.
    CScPage* GetPageAtPoint(QPoint* point, QPoint* out);
    CScPage* GetNearestPage(QPoint* point, QPoint* out);
    CScPage* GetNearestPageCentre(QPoint* point, QPoint* out, bool skipEmpty);
    CScPage* GetFirstPageWithSystem();
    // Index of the page that shows bar n of the first staff, -1 when none.
    int GetPageIndexOfBar(int barIndex);
    // Print width of the first page; 1 without pages.
    int GetPrintWidth();
    CScSystem* GetSystemWithMostStaves();
    CScSystem* GetSystemByNo(int number);
    int GetMaxStaffId();
    std::vector<CScSystemStaff*> CollectSystemStavesWithId(CScSystem* system, int staffNo);
    void ShiftSystemStaves(bool up);
    void DeleteEmptyPages();
    void RefitPages(int systemsPerPage, int firstPage, int lastPage);
    // After a header change: a page's first system that reaches up into the header moves down below it, the
    // systems after it follow, and what no longer fits moves on. Systems already clear stay where they are.
    void KeepFirstSystemsBelowHeaders();
    void CalcViewBarCounts(CScSystem* system);
    void UpdateLeftLayoutMarks(CScObject* start);
    // currentOnly: the current page only; -1 keeps a margin.
    void SetPageMargins(bool currentOnly, int left, int top, int right, int bottom);
    bool IsMagneticStaffPos();
    // The page under the point is asked with the point in its coordinates; null on no page.
    CScObject* HitTest(CMDC* dc, QPoint* point) override;

    // ---- end of the chunk, set-up and pages block

    // ---- Repairs after loading (CScScore_PostLoad.cpp). A chunk reader runs PostLoad once after its last
    // object with its stream context; nothing is recorded (no transaction is open while a score is read).
    virtual void PostLoad(void* context);
    // A score saved from the recognition editor stores absolute x positions: they become time positions.
    void ConvertRecognitionLayout();
    // Parts whose staves lack a channel or disagree get fresh channels no other part uses (drum staves 9).
    void RepairStaffChannels(CScPartList* partList);
    // A bar squeezed to no width (its left edge where the next bar's is) gets back the room before the
    // next bar's notes, which then gives it up.
    void RepairChordHeadOrder();
    void RepairCollapsedBars();
    void FillMissingGlobalFonts();
    // Texts in a family the system cannot draw, or of size 0, take the score's global font of their kind.
    void RepairTextFonts();
    void ReclassifyLoadedTexts();
    // Lyrics that read as chord names become chord symbols; only in a score that came from the recognition
    // editor (a user's lyric "Am" is a lyric).
    void ConvertChordLyrics();
    // Parts without an id get the lowest ids no part holds.
    void AssignMissingPartIDs();
    void LinkSystemStavesToParts();
    void RepairSystemStaffNumbers();
    // Black parts take the colour of their part id (derived from the id, so two reads agree).
    void AssignMissingPartColors();
    // Chord symbols whose diagram was not stored take the fretboard library's.
    void ApplyFretboardLibrary();
    // The distinct abbreviation texts the system staves show.
    QStringList CollectStaffAbbreviations();
    // The global font record that texts of a text kind take, of this score.
    CMFontProperty* GetGlobalFontPropertiesOfTextKind(int textKind);
    // Hands a text to the text corrector, which gives it the text kind.
    void ReclassifyText(CScObject* text, int textKind, bool flag);
    // Objects of a kind, appended to the list in score order. Texts of the page kinds (0, 3 to 8 and 10) are
    // looked for on the pages from the first with a system, of that text kind only; every other kind in every
    // bar of every staff, where a text of any text kind is taken (-1 and the bar kinds 1, 2, 9 alike).
    void CollectObjectsOfKind(int kind, int textKind, QList<CScObject*>* list);
    // Texts of a page kind wherever a score keeps them, in score order: on the pages, in the holder bars of
    // the pages' auxiliary systems (imported credits), in the guide staff's columns (imported headers); texts
    // of the heading kinds (titles, subtitles, composers) also in the bars of every staff, where recognition
    // leaves a heading it read twice. The score-wide text styles reach texts through this; the selection
    // commands keep to the pages.
    void CollectPageTextsWhereverKept(int textKind, QList<CScObject*>* list);
    // The same search, limited to one page and the bars its systems show; here text kind 10 is looked for in
    // the bars.
    void CollectPageObjectsOfKind(CScPage* page, int kind, int textKind, QList<CScObject*>* list);
    // Objects of one page and of the bars its systems show whose rectangle meets the rectangle; a page object
    // of empty rectangle counts when its top-left corner lies inside.
    void CollectPageObjectsInRect(CScPage* page, const CMRect& rect, QList<CScObject*>* list);
    // Hidden chords and rests of every bar.
    void CollectHiddenNotes(QList<CScObject*>* list);
    // Adds every object of the kind to the selection; nothing during in-place editing. The caller opens
    // the selection's transaction.
    void SelectObjectsOfKind(int kind, int textKind);

    // ---- Lookups (CScScore_Lookups.cpp). Part ids are the parts' own; a missing part gives null or "".
    // The first or second staff name of the first staff of the part; the walk ends at a staff without part.
    CScStaffNameMsg* GetStaffNameOfPart(short partId, bool second);
    // Over every staff of the parts with the id, the last non-empty abbreviation or full name.
    QString GetPartAbbreviation(int partId);
    QString GetPartStaffName(int partId);
    QString GetPartInstrumentName(int partId);
    // The instrument name, else the staff name, else the part name; trimmed.
    QString GetPartDisplayName(int partId);
    // The names the staff-name dialogs offer besides the shown ones (case-sensitive, no duplicates).
    QStringList GetStaffNameSuggestions() const { return m_abbreviationNames; }
    void ClearStaffNameSuggestions() { m_abbreviationNames.clear(); }
    bool AddStaffNameSuggestion(const QString& name);
    bool HasStaffNameSuggestion(const QString& name) const { return m_abbreviationNames.contains(name); }
    bool RemoveStaffNameSuggestion(const QString& name);
    bool ReplaceStaffNameSuggestion(const QString& oldName, const QString& newName);
    // Only a page of this score takes the rectangle.
    void AddLyricSearchRect(CScPage* page, const CMRect& rect);
    void ClearLyricSearchRects();
    // In the scan layout, the bars merged into long rests before the column beyond the first of each rest.
    int CountMergedRestBars(int columns);
    bool HasSpecialModeStaff();
    // The per-voice tables of every bar are recomputed when next read.
    void ClearAllVoiceInfo();
    // Asks the main window to refill its feel (swing) box.
    void UpdateFeelBox();

    // ---- Long rests and endings (CScScore_LongRests.cpp).
    void MakeLongRests();
    void RemakeLongRest(CScGuideBar* column, bool relayout, bool includeColumn);
    void ClearLongRestBars();
    void UpdateEndingVerses();
    void LayoutEndings();
    CScEndingMsg* FindEndingInColumn(CScGuideBar* column);

    // ---- Part scores and score-wide walks (CScScore_PartScores.cpp).
    int GetPartCount();
    int GetPartIndexInParentScore(int index);
    bool HasPartScores();
    short GetPartScoreCount();
    CScPartScore* GetDefPartScoreOfPart(int index);
    CScPartScore* GetUsrPartScoreAt(int index);
    CScPartScore* CreatePartScore(int partIndex);
    CScPartScore* CreateUserPartScore(CMString* name, int count, int* partIndexes);
    void DeleteIfPartScore(CScObject* object);
    void Undo();
    void Redo();
    void RebuildBarArrays();
    // Every system of the score whose bars' notes no longer start behind their heads is justified again
    // (CScSystem::JustifyIfBarHeadsChanged): what an undo or a display mode changed at the heads, the layout
    // follows.
    void JustifySystemsWithChangedBarHeads();
    // Every system's bars start their notes behind their heads, the bars keeping their widths
    // (CScSystem::PlaceNoteStartsBehindBarHeads): the place is derived, never stored.
    void PlaceNoteStartsBehindBarHeads();
    void RenumberBars();
    void UpdateVoiceInfo();
    void RebuildSpannerAliases();
    void RemoveSpannerAliases();
    void InvalidateRhythmSlashes();
    void ResetTieSlurShapeModes();
    CScObject* FindFirstBarContent();
    void UpdateGuideMsgStaves(bool firstOnly);
    // Takes over another score's settings objects, note spacing, grace-note defaults and page view mode
    // (CScScore_HeadSettings.cpp); nothing for null.
    void CopySettingsFrom(CScScore* other);
    // Appends count bars at the end of every staff (pages it needs are set up).
    void AppendBars(int count);

    // ---- Runs of selected chords (CScScore_ChordRuns.cpp).
    bool ToggleSlursOnSelection(int scope, bool add);
    bool ApplySpannerToSelection(int scope, CScObject* templateSpanner, bool restsCount);
    void JoinSelectedChords(int scope);
    void JoinChords(CScBaseNote* first, CScBaseNote* last);
    void ConvertSelectedChordsToRests();
    // Removes the spanner of the template's kind that starts at the first note, or creates one from the
    // template between the notes. True when one was removed.
    bool CreateSpannerBetweenNotes(CScObject* templateSpanner, CScObject* first, CScObject* last);
    // A hairpin put on or taken off re-places the dynamic at its end: at the end note's time in its bar, or,
    // for the start, the last one at or before the note (back through the system's earlier bars). The
    // dynamic snaps to its chord as a click there would place it.
    void AlignDynamicToHairpin(CScObject* note, bool end);

    // ---- Note input at the caret (CScScore_NoteInput.cpp).
    void InsertNoteAtCaret(int mode, char* keys, int count, int spelling, bool play);
    void ReplaceSelectionByNote(int mode, char* keys, int count, int spelling);
    void InsertRestAtCaret();
    bool InsertRestAfterEditTarget();
    void AppendBarAtCaretEnd();
    int GetInputPitch(int pitchClass);
    void InsertMeasureRepeat(int kind);
    CScBaseNote* ConvertRestToChord(CScBaseNote* rest, int code);
    CScBaseNote* ConvertChordToRest(CScBaseNote* chord, int code);
    void SetSelectionToRests(int code);
    void SetSelectionToChords(int code);
    // The caret's x for an input step, its time given a slice first.
    int PrepareCaretX();

    // ---- Bar and page edits. Each runs inside the caller's transaction unless it says otherwise and can run
    // again, unseen, in a related score (CScScore_StaffNames.cpp, CScScore_BarEdits.cpp, CScScore_Meter.cpp,
    // CScScore_BarNumbers.cpp, CScScore_TempoRange.cpp, CScScore_PageEdits.cpp, CScScore_CopyBars.cpp).

    // Staff names of the systems of pages firstPage.. (-1: all) as the view settings' staff-name mode asks;
    // with alignSystems each system's left edge follows its names.
    void UpdateSystemStaffNames(int firstPage, int pageCount, bool alignSystems, bool remeasure);
    // Every system's room for its braces and brackets measured again; its left edge moves by what that room
    // gained or lost, at least to the margin plus that room or its staff names' (the larger); its right edge
    // stays. Not in the scan layout.
    void UpdateSystemIndents();
    void UpdateStaffNameLayout();
    void ClearStaffNameResetFlags();
    void CheckStaffNameMargins();
    void ResetAllSystemStaffNames();
    // System 0 of the first page that has one; null when none has.
    CScSystem* GetFirstSystem();
    // Names on every system whose reset flag is set; afterwards every flag is set again.
    void ResetStaffNames(bool fitSystems, bool measure);
    // The names a freshly built score shows, its systems fitted to them.
    void PrepareStaffNames();
    // Display preferences of the general preferences.
    static void SetHiddenObjectsVisible(bool on);
    static bool IsHiddenObjectsVisible();
    static void SetSystemStaffHighlightVisible(bool on);
    static bool IsSystemStaffHighlightVisible();
    static void SetLyricAnchorsVisible(bool on);
    static bool IsLyricAnchorsVisible();

    // Bar columns in and out. partScoreBreaks keeps the system break after the system that grows.
    void InsertBars(CScPartList* partList, int index, int count, bool partScoreBreaks);
    // Kind 0 at the bar, 1 after it (after a whole long rest), 2 at the start, 3 at the end; -1 when unknown.
    int GetInsertBarIndex(CScPartList* partList, int kind, int index);
    void DeleteBars(CScPartList* partList, int start, int count, bool localRefit, bool fitPages);
    void JoinLongRestsAt(CScPartList* partList, int index, bool localRefit);
    void DeleteBarInSystem(CScPartList* partList, int index);

    // Meter and key (records in BarEditRecords.h).
    void ApplyTimeSignChange(void* record);
    void ApplyKeySignChange(CScBar* bar, CScKeySignMsg* keySign, int barCount, bool allStaves,
                            bool transposeNotes, unsigned char direction, bool transposeChords,
                            bool firstBarFlag, unsigned char firstBarValue);
    void ApplyKeySignData(void* record);
    // The key at a bar in concert pitch: the first staff from the top that takes key signatures.
    void GetKeySignInForce(CScPartList* partList, int barIndex, short* kind, short* count);
    // Concert pitch and transposed view change places; a part score only when forced.
    void ToggleTransposedView(bool force);
    void RetransposePart(CScPart* part, bool resetKey);
    void CollectAccidentalHeads(std::vector<std::pair<CScNoteHead*, int>>* heads);
    void RestoreAccidentalHeads(std::vector<std::pair<CScNoteHead*, int>>* heads);

    // Bar-number objects made again from the view settings.
    void UpdateBarNumberMsgs();

    // Tempo over a range of columns (either order): mode 0 constant, 1 gradual, others only keep the tempo
    // after the range.
    void SetTempoOverBars(int first, int last, int startTempo, int endTempo, int mode);
    void ScaleTempoOverBars(int first, int last, float factor);
    void GetTempoRangeAtBar(int bar, int fallback, int* startTempo, int* endTempo);
    void CopyStartTempoFrom(CScScore* source, int firstBar, int lastBar);

    // Pages.
    void InsertEmptyPages(int index, int count, CScPage* model);
    void MarkBreaksBeforeEmptyPages();
    void InsertPages(int index, int count);
    bool InsertPagesLikePrevious(int index, int count);
    void InsertPageWithBars(int index, int count);
    void RelayoutSystemsOverBars(int firstBar, int lastBar, bool fillByWidth, bool widthsMayChange);
    // Layout marks (0 none, 1 system break, 2 page break) after a bar; false when refused.
    bool SetLayoutMarkAtBar(int bar, int kind, bool relayout);
    void ResetSystemSpacing(int mode);
    void RelayoutAllBars(bool notesToo);

    // Bars first..last of staves firstStaff..lastStaff of another score into this score from staff 0, bar 0.
    void CopyBarsFromScore(CScScore* source, int firstStaff, int lastStaff, int firstBar, int lastBar);
    bool GetSelectedStaffRange(int* firstStaff, int* lastStaff, int* firstBar, int* lastBar);
    void RederivePastedAccidentals(CMPtrArray* heads);
    // The completions of the bar and page edits; false for other codes.
    bool CompleteBarEditAction(int code, void* data);
    void* PrepareBarEditData(int code, void* data, bool* handled);
    bool FreeBarEditData(int code, void* data);
    // The play order of the bars built again from the bar structure (repeats, endings, jumps), as every
    // insertion or deletion of bars or pages leaves it (CScScore_ActionCompletions.cpp).
    void RecalcPlaybackTimes();

    // ---- Edits of the selected notes and at the caret (CScScore_SelectionEdits.cpp). Each runs inside the
    // caller's edit transaction; the voice is the current voice of the voice settings (0 every voice).
    // The note before the caret of the current voice (voice 1 for 0), else the voice's last note of the bar
    // before; the caret ends where the deleted note stood.
    void DeleteNoteBeforeCaret();
    // The note at or after the caret, of any voice when the current voice is 0.
    void DeleteNoteAtCaret();
    void DeleteNoteInBar(CScBar* bar, CScObject* note, unsigned char voice);
    // Hands "DelO" to every selected item inside a deferred re-layout; a null record gets a temporary one.
    void DeleteSelectedObjects(ScDeletionRecord* record, bool option);
    // Unties a selection that holds a tie, else ties it; a lone selected note is tied to the next note of its
    // pitch. The number of ties made for a lone note (0: the next note has no head of its pitch), -1 after
    // the other cases.
    int ToggleTies();
    // Takes the fermatas off a selection that holds one, else puts one on every run of selected notes.
    void ToggleFermata(unsigned char placement);
    bool SetFermatasOfGroup(int group, unsigned char placement, bool create);
    // Type 2 to 10 of the tuplet command: the defaults take it, then the selection toggles its tuplets or the
    // note being entered switches tuplet entry.
    void OnTupletCommand(unsigned char type);
    void ApplyTupletToSelection();
    void CreateTupletsOnSelection();
    void CollectSelectedTuplets(std::vector<CScObject*>* tuplets);
    // One highlight (of the template's class) over the bars of each range item.
    void CreateHighlightsOverRanges(CScObject* templateSpanner);
    // Every highlight and every text of text kind 2, ossia systems included.
    void DeleteHighlights();
    // Empties bars of a range in some staves: notes, rests, lyrics and the spanners that start there go; in
    // bars after the first every other symbol goes too, except what long rests show.
    void ClearBarContents(ScClearBarsRecord* record);
    // One arpeggio across the chords at one time in neighbouring staves of a part, for every selection group;
    // chords that already carry arpeggios all lose them instead.
    void MakeArpeggios(bool thick);
    void CreateArpeggioOverStems(CMPtrArray* stems, bool thick);

    // ---- Staff connections by instrument groups (CScScore_StaffGroups.cpp). Types: 0 bar lines, 1 bracket,
    // 2 brace, 3 sub-bracket, 4 dotted line, 5 quarter bracket.
    // Rebuilds every staff's connection markers from the parts' bracket groups.
    void GroupStavesByInstruments(CScPartList* partList);
    // Marks the run of staves from first to last for a connection type; a last staff that the walk from the
    // first never meets changes nothing.
    void SetStaffGroupRange(CScStaff* first, CScStaff* last, int type);
    // Whether two instrument definitions may stand under one bracket; false when either is missing.
    static bool CanShareBracket(const ScInstrumentDef* a, const ScInstrumentDef* b);
    // A score whose first part has no instrument id gets every part's id looked up from its names.
    void AssignMissingInstruments();

    // ---- Splitting a staff (CScScore_SplitStaff.cpp). A new staff below the given one takes a copy of its
    // bars; by pitch (voiceMask 0) the heads at or below splitKey (MIDI key) move to it, by voice the chords
    // of every voice v whose bit v - 1 is set. With copyOnly the source keeps all its notes. Runs inside the
    // caller's transaction.
    void SplitStaff(CScStaff* staff, unsigned char splitKey, int voiceMask, bool createPianoStaff,
                    bool copyOnly);

    // ---- Slurs and ties from notes and drawn curves (CScScore_CurvesToTies.cpp).
    // A slur in the first chord's part between two chords; null when a chord is missing.
    CScSlur* CreateSlurBetweenNotes(CScObject* first, CScObject* last);
    // A free curve drawn on a page becomes a tie (both ends on one pitch in neighbouring chords) or a slur
    // between the notes nearest its ends, keeping the drawn shape; null when nothing was made. The curve
    // itself stays.
    CScBaseTieSlur* ConvertCurveToTieOrSlur(CScBezierMsg* curve);
    // The note nearest a point relative to the system (end 1 start, 2 end of a curve of direction 1 up or 2
    // down), its head in head; voice 0 any, other a note found already (only its staff is searched then, and
    // it is never the answer). A point left of the first bar takes the first bar, one beyond the system's
    // width the last, one between visible columns the nearest column.
    CScBaseNote* FindNoteNearPoint(CScSystem* system, QPoint point, int direction, int end, CScObject** head,
                                   int voice, CScObject* other);

    // ---- The repeat key and the paste at a mouse point (CScScore_RepeatPaste.cpp).
    // During note input the chord before the caret is entered once more at the caret; otherwise the
    // selection is pasted after the copy pasted last (the first press copies it; with nothing selected and
    // nothing copied the system clipboard's entry is pasted). Nothing in the scan layout.
    void RepeatInputNote(bool play);
    // Moves the caret to the point (logical units, 15 to the right of where the copy goes), pastes the
    // selection there and, when it was a single chord, moves the pasted chord to the pitch under the point.
    // False in edit status or when the selection held nothing but marks.
    virtual bool PasteAtMousePoint(CMDC* dc, QPoint* point, int modifiers);
    bool MovePastedChordsToPoint(CMDC* dc, QPoint* point, int modifiers);
    // The chords a paste at a point collected for moving (entries not owned).
    CMPtrArray* GetShouldElaborateMovedStem();

    // ---- Clean-up after recognition (CScScore_CleanUp.cpp). None opens a transaction of its own: what they
    // change is recorded in the caller's, when one is open. "Shown bars" are the bars every system staff of
    // every system shows.
    // The one clean-up every recognition run ends with, in the window and in the converter alike, so a page
    // gives the same score on both paths. A new score (not pages added to an open project) also gets its
    // pages' margins and the passes on texts above and beside staves.
    void CleanUpRecognisedScore(bool bNewScore);
    // Pages whose right margin is under 10 mm get 10 mm wider; pages whose first system is less than 10 mm
    // below the top have their staves moved down by 10 mm (20 mm when doubleShift). Returns the page count.
    int AdjustRecognisedPageMargins(bool doubleShift);
    // A lyric that is one hyphen joins the vertically nearer neighbouring lyric of its bar when that one has
    // its verse (whose text ends in " -"); every other lyric takes the time of the note at its x.
    void JoinHyphenLyrics();
    // Page texts without any character go.
    void RemoveEmptyTexts();
    // Chord symbols take the time of the note at their x.
    void SnapChordSymbolsToNotes();
    // The lyrics pass every MusicXML export runs first: a syllable that is one dash of another kind (the
    // reader's and a keyboard's hyphens, en dash, minus) becomes the plain hyphen, so that it joins the
    // syllables around it instead of being sung as a syllable of its own.
    void PrepareLyricsForExport();
    // Empty second staff names go, staves without a name get an empty one; the view shows second names (3)
    // when a staff has a real one, else first names (1).
    void FixRecognisedStaffNames();
    void UpdateAllVoiceInfo();
    // Over the shown bars, after UpdateAllVoiceInfo: a voice that holds more than its bar (state 3) loses the
    // rests it does not show, and the bar takes its voice states again. A voice short of its bar is left
    // short: a recognised note's time is read from where it stands, so gaps found by time would be misread in
    // most bars, and rests put there would hide the short count the frame shows the user to mend. True when a
    // rest was deleted.
    bool CleanUpVoices();
    // Lyrics above their bar's position become texts of text kind 0 through the text corrector, each in a
    // selection step of its own.
    void ConvertLyricsAboveStaves();
    // Texts, lyrics and chord symbols read inside a rehearsal mark's frame go.
    void RemoveTextsUnderRehearsalMarks();
    // Words that bar-line strokes and stems produced beside bars of staff-line kind 2 go.
    void RemoveStrayTexts();
    // Strokes ("I", "l", "|", "!"), empty texts and any word that is neither a dynamic nor a chord name.
    static bool IsDiscardableText(const QString& text);
    // Within two line spaces left or right of the bar and eight above or below its position.
    bool IsTextAtBar(CScObject* text, CScBar* bar);
    // The first bar of staff-line kind 2 on the text's page that IsTextAtBar accepts; null when none.
    CScBar* FindBarNearText(CScObject* text);
    // A long rest the scan layout merged n bars into becomes n real bars under one long rest of n.
    void ExpandMergedLongRests();
    // Verse lines the recognition put far below their system (beyond the system's height with its spaces
    // above and below, and its distance from the page top) are pulled back under the staff, each keeping its
    // distance to the line above it; every syllable of a verse then stands on its verse's line. The walk of a
    // system stops at its first hidden system staff.
    void FitLyricVersePositions();
    // ---- end of the clean-up block

    // ---- Arrow-key moves of notes (CScScore_KeyboardMoves.cpp). The key command is one byte: 1 left,
    // 2 right, 3/4 a staff step up/down, 5/6 a semitone, 7/8 an octave.
    // Whether the arrow keys move notes: in note input when a head or rest is edited; always for a whole,
    // page or range selection; for objects when a chord, head or rest is among them. The byte is set to 1
    // when the move may be vertical (left alone otherwise).
    bool CanMoveSelectionByKey(unsigned char* vertical);
    // Whether the small-step keys move notes: an object selection holding notes and only what hangs on them.
    bool CanNudgeSelection();
    // One key move of the note being entered, else of the selection, in a transaction of its own.
    void MoveNotesByKey(int steps, bool vertical);
    // The selected notes of every selected bar move 4 units left (direction 1) or right (anything else),
    // their lyrics with them; one transaction.
    void NudgeSelectedBars(int direction);

    // ---- Equal bar widths and ossias (CScScore_BarWidths.cpp), inside the caller's transaction.
    // The bars of a range or page selection share each system's width of them evenly; the last visible
    // column takes the remainder of the division.
    void EqualizeSelectedBarWidths();
    // An ossia system 10 line spaces above the current bar over the selected range of its staff (or the bar
    // alone), with copies of the bars' attributes and contents.
    void CreateOssiaForSelection();

    // ---- User symbols from the selection (CScScore_GroupSymbols.cpp). The selected user symbols are taken
    // apart into their members ("UnGp"); when none is selected, the selected objects move into one new user
    // symbol on the page of the last of them ("Grup"), attached to the bar nearest to it. One undo step,
    // repeated in every score of the family. Answers 0 when nothing changed (no selected object, a note or
    // rest among them, or one that a part score showing its bar does not follow), 1 after taking apart, 2
    // after grouping.
    int GroupSelectedSymbols();

    // ---- Symbol edits repeated from another score (CScScore_SymbolEdits.cpp).
    // Hands the code to every line spanner of the array; answers the number of entries walked.
    int SendAttributeToSpanners(unsigned int code, CMPtrArray* objects);
    // Data: the column of the other score and the text added to it. A copy of the text in this score's
    // column of the same index; answers null.
    CScObject* CopyTextToColumn(void* data);
    // Fill colour and pattern to every selected graphic symbol; nothing without a selection.
    void SetSelectionFill(CMColorRef* color, int pattern);
    // After the pattern object of another score: move (target and old container), copy (target only) or
    // delete (no target) the object. flag: chord symbols align across the system with 1; a text, rotated
    // text or lyric deleted with 1 clears the selection.
    void MoveObjectToBar(CScObject* target, CScObject* oldContainer, CScObject* object, CScObject* pattern,
                         unsigned char flag);
    // The same for a line spanner and its aliases.
    void MoveSpannerToBar(CScObject* target, CScObject* oldBar, CScObject* spanner,
                          class CScMultiBarMsg* pattern);

    // ---- Keeping a score of the family in step (CScScore_Replays.cpp).
    // Each listed head's counterpart here takes its key and step, its place on the staff and its tied heads.
    void SyncNoteHeadPitches(struct ScHeadPitchRecord* record);
    // After a part score or working copy is built: dashed slur forms become plain ones of the same side,
    // and every slur and tie is laid out again for its staff.
    void NormalizeSlurDirections();

    // ---- Commands the selected notes carry out (CScScore_SelectionCommands.cpp), in the caller's transaction;
    // a group is the object, range or page selection as a whole, or one rubber band.
    void ClearNoteMarks();
    // Per group: the slurs between the selected notes come off; where none did, they are put on.
    void ToggleSlurs();
    // Per group the selected chords join into one; the selection is emptied.
    void MakeChords();
    // Undoes the split heads of the selection, or splits them when nothing was undone.
    void ToggleNoteSplit();
    // Each property the record gives, as its own command, in the record's order.
    void ApplyNoteProperties(struct ScNotePropertiesRecord* record);
    // The selected notes to the staff above (1) or below (2); a range or page selection is emptied after.
    void MoveNotesToOtherStaff(unsigned char direction);
    // The note value, then the duration scale, as far as the record changes them.
    void ChangeNoteDurations(struct ScDurationRecord* record);
    // A highlight over each range of a range selection, else the spanner over the selected notes of each
    // group (rests counted for a highlight); answers what the groups' spanner command answers.
    bool CreateMultiBarMsgForSelection(CScObject* templateSpanner, bool isHighlight);
    // The selected chords become one beam, rests between them included; nothing when they already are one.
    void BeamSelection();

    // ---- Values and text kinds the main window's commands apply to the selection
    // (CScScore_NoteValues.cpp), inside the caller's transaction. A selected rest becomes a chord of one head
    // of the value (a note value) and a selected chord, or a head's chord, a rest (a rest value); a note of
    // the other sort whose value differs takes the value.
    void ApplyNoteValueToSelection(unsigned char value);
    void ApplyRestValueToSelection(unsigned char value);
    // The object converted into its own kind again (a text into a text of textKind) by the text corrector,
    // with the score's selection, or the object when nothing is selected, in one step.
    void ConvertTextObject(CScObject* object, unsigned char textKind, bool keepFont);

    // ---- The palette's line spanner on the note being entered (CScScore_LineSpanners.cpp): a head stands
    // for its chord, a rest counts only when allowed. One "CrMB" transaction; false when nothing was made.
    bool AttachSpannerToEditNote(CScMultiBarMsg* templateSpanner, bool restsToo);

    // ---- Rest removal, tied-note combination and channel copy (CScScore_RestTools.cpp), inside the
    // caller's transaction. The selection is cleared first.
    void RemoveRestsInSelection();
    // With no bar selected every bar of the score is combined.
    void CombineTiedNotesInSelection();
    // Program, channel, pan, volume and the two further channel bytes of every staff of the source score on
    // the staff at the same place here (a staff with no counterpart is skipped).
    void CopyStaffChannelsFrom(CScScore* source);

signals:
    void caretBarChanged(int nIndex);
    void firstTempoBarChanged(int nTempo);
    void noSpaceForNotes();
    void instrumentChanged();
    void systemStaffSelected(int nIndex);

private:
    static constexpr unsigned int kFlagEditedInOCR = 1u << 8;
    static constexpr int kHeaderFooterCount = 4;

    CScScore* GetMainScore();
    bool MoveCaretToNeighbourStaff(bool up);

    CMReadResult m_readResult; // of the last ReadObject
    std::unique_ptr<CScActionManager> m_pActionManager;
    CScScoreFontCode* m_pDrawingFontCode = nullptr;
    CScSelect* m_pSelect = nullptr;
    std::unique_ptr<CScEdit> m_pEdit;
    CScScoreHeadSize* m_pHeadSize = nullptr;
    CScScoreHeadInfo* m_pHeadInfo = nullptr;
    CScScoreHeadView* m_pHeadView = nullptr;
    CScScoreHeadVoice* m_pHeadVoice = nullptr;
    CScScoreHeadSpacing* m_pHeadSpacing = nullptr;
    CScScoreDefNoteSpace* m_pNoteSpaceInfo = nullptr;
    CScScoreHeadFont* m_pHeadFont = nullptr;
    CScGraceNoteDefInfo m_graceDefInfo;
    CScScoreHeadPlay* m_pHeadPlay = nullptr;
    CScHeaderFooter* m_pHeaderFooters[kHeaderFooterCount] = {nullptr, nullptr, nullptr, nullptr};
    CScPartList* m_pPartList = nullptr;
    CScPageList* m_pPageList = nullptr;
    CScDefPartScoreList* m_pDefPartScoreList = nullptr;
    CScUsrPartScoreList* m_pUsrPartScoreList = nullptr;
    QPointer<CScPage> m_pCurrentPage;
    QPointer<CScBar> m_pCaretBar;
    short m_nCaretX = 0;
    short m_nCaretTime = 0;
    int m_nCaretOffset = 0;
    QPointer<CScObject> m_pLastEditTarget;
    short m_nPageViewMode = 3;
    CMRect m_rcRefresh;
    CMRect m_rcClip1;
    CMRect m_rcClip2;
    bool m_bStaffHighlightVisible = false;
    bool m_bStaffIdVisible = false;
    bool m_bPagesReset = false;
    bool m_bAbleToRefresh = true;
    bool m_bLockedAtLoad = false;
    int m_nLastDoubleClickX = -1;
    CMPtrArray* m_pTempAllNotes = nullptr;
    CMPtrArray* m_pTempNoteHeads = nullptr;
    CMPtrArray* m_pTempRests = nullptr;
    CMPtrArray* m_pTempTexts = nullptr;
    bool m_bSharedNoteMode = false;
    bool m_bConsiderViewBarCount = false;
    bool m_bPastedByRKey = false;
    bool m_bPastedByFirstRKey = false;
    bool m_bPastedByMiddleButton = false;
    bool m_bPastedAtNewPlace = false;
    bool m_bShouldElaborate = false;
    QPointer<CScBar> m_pNextPastedBar;
    int m_nLastBarsInSelectedRange = -1;
    bool m_bRepeatSeriesCopied = false;
    QByteArray m_repeatPayload;
    std::unique_ptr<CScClipboard> m_pClipboard;
    std::unique_ptr<CMPtrArray> m_pElaborateMovedStems;
    bool m_bRehearsalMarkUseLetters = false;
    CMString m_searchLyricString;
    QStringList m_abbreviationNames;
    CScPlayOrder m_playOrder;

public:
    // ---- Part-score consistency (CScScore_PartScoreCheck.cpp). Part scores mirror the main score's objects
    // through object ids; these keep that pairing sound.
    // True when two mirrored objects of one container share an id or a mirrored object has none.
    bool HasDuplicateObjectIDs() override;
    // Appends the default and then the user part scores (when a list is given); returns their number.
    int CollectPartScores(CMPtrArray* list);
    // Deletes every part score and clears the object ids of the part list. With resetUndo the undo history
    // goes first and nothing is recorded; otherwise the caller's transaction records it all.
    void DropPartScores(bool resetUndo);
    // Compares every part score with this score object by object; true when at least one differs. With fix
    // the differing ones are deleted (all of them, and the ids cleared, when none is left).
    bool CheckPartScores(bool fix);
    void DeletePartScoresNotIn(CMPtrArray* sound);
    bool HasDuplicatePartOrStaffIDs();

    // ---- Abbreviation check (CScScore_Abbreviations.cpp). Part ids are the parts' own ids.
    struct AbbreviationConflict
    {
        short partID = 0;
        QSet<QString> abbreviations;
        bool hasConflict() const { return abbreviations.size() > 1; }
    };
    struct DuplicateAbbreviation
    {
        QString abbreviation;
        QVector<short> partIDs;
    };
    // Refills the result tables from the score walked (staff names and what the visible system staves
    // show); one warning line per finding. True when anything was found; a null score changes nothing.
    bool CheckInstrumentAbbreviations(CScScore* score);
    // Whether some abbreviation is shared by staves that may not share it (the tables are not touched).
    bool FindAbbreviationConflicts();
    // Staves of one part, or neighbouring braced staves of parts of one instrument name, share a name.
    bool IsSameInstrumentStaves(CScStaff* first, CScStaff* second);
    bool isScoreHasAbbreviationConflicts() const { return !m_abbreviationConflicts.isEmpty(); }
    QVector<short> getConflictingIDs() const;
    QSet<QString> getConflictAbbreviations(short partId) const;
    QVector<QString> getDuplicateAbbreviations() const;
    QVector<short> getDuplicateIDs(const QString& abbreviation) const;

    // ---- Diagnostics (CScScore_Diagnostics.cpp).
    // Prints five connection bytes of every staff to the standard output; the last print's character count.
    int DumpStaffConnections();
    // Colours every head of the part list's non-drum staves whose hidden accidental the bar implies otherwise
    // than the spelling needs, then tells their number in a warning.
    void CheckAccidentals(CScObject* partList);

    // ---- Texts through the in-place editor (CScScore_Collect.cpp): a text or lyric is loaded into its editor
    // and committed at once, after a change of its kind or fonts: a text's frame is fitted to the text as it
    // is laid out now (inside the caller's step), a lyric is written back in the current settings; other
    // kinds open nothing.
    void PassTextThroughEditor(CScObject* object);

    // ---- Play order and click lookups (CScScore_Lookups.cpp).
    // The first play position of a column, -1 when none; the column at a play position, -1 outside.
    int FindPlayOrderIndex(int bar) const { return m_playOrder.GetFirstPositionOf(bar); }
    int GetPlayOrderBar(int position) const { return m_playOrder.GetColumnAt(position); }
    // The name shown at the first visible system staff of the staff number, past the first system of the
    // first page (which shows full names); empty when none.
    CMString GetShownStaffNameText(int staffNo);
    // Where the last drag on the score started when no selection item took it.
    void SetLastClickX(int x) { m_nLastClickX = x; }
    int GetLastClickX() const { return m_nLastClickX; }

private:
    QHash<short, AbbreviationConflict> m_abbreviationConflicts;
    QHash<QString, DuplicateAbbreviation> m_duplicateAbbreviations;
    int m_nLastClickX = 0;
};
