#pragma once

#include "foundation/core/CMRect.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMOffscreenDC.h"

#include <QBasicTimer>
#include <QHash>
#include <QPair>
#include <QPoint>
#include <QVector>
#include <QWidget>

class CFrameView;
class CScoreDoc;
class CScBar;
class CScPage;
class CScScore;
class QMenu;
class QScrollBar;
class QWheelEvent;

// The widget on which the editor shows the current score of the frame's document. It renders the pages into
// a score image (only where the score asks for a refresh, or fully after a resize), keeps a transparent overlay
// image for carets and drag feedback, and on every paint copies both and draws the page numbers on top.
//
// Pages are placed in one of five page view modes: 0 the current page fitted, 1 the current page at a chosen
// zoom, 2 the current pair of pages fitted, 3 all pages in a row, 4 all pages in a column. The view is as
// large as what it shows; the frame around it sits in the main window's score scroll area, whose bars the
// view moves. Zoom is a percent from 10 to 400 held by the drawing context; model units are quarter points,
// so at 100 % four units make one pixel.
class CScoreView : public QWidget
{
    Q_OBJECT

public:
    // The process-wide hook that keeps the scanned page beside the score in step: 0 zoom changed (int*),
    // 1 scroll position changed (QPoint*), 2 current page changed (int*), 3 mouse pressed and 4 mouse moved
    // (QPoint*), 5 pages re-arranged (null).
    using ViewNotifyProc = void (*)(unsigned kind, void* data);
    enum NotifyKind
    {
        kNotifyZoom = 0,
        kNotifyScroll = 1,
        kNotifyPage = 2,
        kNotifyMousePress = 3,
        kNotifyMouseMove = 4,
        kNotifyPagesArranged = 5,
    };
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;
    // Play caret: its colour and its width in model units.
    static QColor PlayCaretColour() { return QColor(1, 152, 207); }
    static constexpr int kPlayCaretWidth = 12;
    // The edit caret's rectangle (model units): as wide as the play caret, reaching above and below the
    // caret's bar; the band drawn down its left edge is thinner.
    static constexpr int kEditCaretWidth = 12;
    static constexpr int kEditCaretReach = 40;
    static constexpr int kEditCaretThickness = 8;
    static constexpr int kTimerMs = 200;

    explicit CScoreView(QWidget* pParent = nullptr);
    ~CScoreView() override;

    static CScoreView* GetWorkingScoreView();
    static void SetWorkingScoreView(CScoreView* view);
    static void SetViewNotifyCallback(ViewNotifyProc proc);
    static void SetImagePaneCallback(ViewNotifyProc proc) { SetViewNotifyCallback(proc); }

    CFrameView* GetFrameView() const;
    CScoreDoc* GetScoreDoc() const;
    CScScore* GetScore() const;
    CMDC* GetMDC() { return &m_dc; }
    void BindScoreEdit(CScoreDoc* doc);

    // ---- painting
    void RedrawView(const CMRect& area, bool relayout);
    void UpdateRulers();
    void Refresh(bool flag);
    void RefreshScoreViews(bool flag);
    void RenderScoreImages();
    bool IsStartupDrawed() const { return m_startupDrawed; }
    const QImage& GetScoreImage() const { return m_scoreImage; }
    // The next render draws the whole view again.
    void InvalidateScoreImage() { m_scoreImageStale = true; }
    void SetFriendScoreView(CScoreView* view) { m_friendScoreView = view; }
    CScoreView* GetFriendScoreView() const { return m_friendScoreView; }
    // Guide lines drawn dotted through the view while a ruler is dragged (view pixels).
    void SetGuidePoint(QPoint point) { m_guidePoint = point; }
    void SetVerticalGuide(bool on) { m_showVerticalGuide = on; }
    bool IsVerticalGuide() const { return m_showVerticalGuide; }
    void SetHorizontalGuide(bool on) { m_showHorizontalGuide = on; }

    // The overlay's drawing context: what is drawn with it shows on the next paint, which clears it again.
    CMDC* GetOverlayDC();
    void ReleaseOverlayDC(CMDC* dc);

    // ---- page arrangement, scrolling and zoom
    int GetViewMode() const { return m_viewMode; }
    void SetViewMode(int mode) { m_viewMode = mode; }
    int GetFitMode() const { return m_fitMode; }
    int GetCurrentPage() const { return m_currentPage; }
    void SetSavedPage(int page) { m_savedPage = page; }
    int GetZoomPercent() const { return m_dc.GetZoom(); }
    void SetZoomPercent(int percent);
    int GetRowZoom() const { return m_rowZoom; }
    int GetColumnZoom() const { return m_columnZoom; }
    void SetNotChangeZoom(bool on) { m_notChangeZoom = on; }

    void ArrangePages();
    void UpdatePageVisibility();
    void ReArrangePages();
    void GoToPage(int index, bool force, bool tellWindow);
    void ShowPage(int index, bool keepScroll);
    // The caret's page chosen and the caret's bar scrolled into sight, in every page layout.
    void ShowCaretBar();
    // The page of the playing position (or the score's current page; with useCaret the caret bar's page)
    // chosen, and where the pages are shown together, the playing position or the caret scrolled into sight.
    void ScrollToCurrentPage(bool useCaret, bool tellWindow);
    // The caret's bar brought into sight, whatever is selected: an in-place entry that moves the caret on
    // takes the view with it.
    void ShowEntryCaretBar();
    void ScrollView(int x, int y, bool keep, bool unused = false);
    void FitLayoutToViewMode();
    void FitZoomToView() { FitLayoutToViewMode(); }
    // The zoom and fit buttons keep no state slots of their own: the main window's score area shows the
    // view's zoom after every zoom or page change, and its UI-state refresh enables the buttons.
    void OnCmd_ChangeZoom(int percent);
    // The zoom one automatic step in or out from z: +10 below 100, +20 up to 199, +50 from 200; out -10
    // below 120, -20 up to 199, -50 from 200; held within 10..400.
    static int NextZoom(int z, bool zoomIn);
    // The wheel's step keeps the point under the mouse in place; a step by key or menu (the mouse is on the
    // menu, the tool bar or anywhere) keeps the middle of what the view shows in place.
    void StepZoom(bool zoomIn, bool atMouse = false);
    void ZoomStep(bool zoomIn) { StepZoom(zoomIn); }
    // One step that keeps the score under a view point where it is (the zoom tools' click): the automatic
    // step, or a given number of percent.
    static constexpr int kAutoZoomStep = -10000;
    void ZoomStep(bool zoomIn, QPoint anchor, int step = kAutoZoomStep);
    // The zoom at which a rectangle of the view (its pixels) fills what the view shows, about its centre.
    void ZoomToRect(const QRect& rect);
    void SetPageViewMode(int mode, bool force);
    void ApplyPageViewMode(bool force) { SetPageViewMode(m_viewMode, force); }
    void on_OnCmd_FitPageHeight_triggered();
    void on_OnCmd_FitPageWidth_triggered();
    void SetModeZoom(int zoom);
    void ApplyPreferenceZoom();
    void JumpToPage(int index);
    int GetFirstVisiblePageIndex();
    int GetLastVisiblePageIndex();
    void EnsureVisible(int x, int y, int xMargin, int yMargin);
    QScrollBar* GetHorzScrollBar() const;
    QScrollBar* GetVertScrollBar() const;
    void OnHorzScrollChanged(int value);
    void OnVertScrollChanged(int value);
    // The wheel over the view: scrolls the page shown and turns the page at either end of it. True when a
    // page was turned (or the wheel went up at the top of the first page, where nothing moves).
    bool WheelScroll(QWheelEvent* event);
    // Moves the vertical scroll bar by dy pixels; the horizontal one stays. Both 0: back to the top.
    void ScrollBy(int dx, int dy);
    // Around an undo or a redo: what the step may change of the pages, kept before it, and the view set
    // right after it (the pages arranged again when their count or the first page's size changed, the page
    // of the score's current bar shown when the step moved it to another page).
    void SaveViewState();
    void RestoreViewState();
    // The page's rectangle in view pixels.
    CMRect GetPageDeviceRect(CScPage* page) const;

    // ---- play caret and timer
    void TimerTick();
    void PlayCaretTick();
    // Brings the playing position into sight when the preference asks the view to follow it.
    void FollowPlayPosition();
    // The tick's hand tool: the hand keys held (or the window's drag mode) give the open hand at once.
    void UpdateHandFromModifiers();
    // The frame's rulers repaint when their play marker or the page margins moved.
    void RepaintRulersIfNeeded();
    void ClearPlayCaret();
    // While the document records: takes what the MIDI inputs received, puts a marker into the recorded
    // staff for each struck key and hands every event to the recording. Events of no bar (nothing playing,
    // the count-in) are left out.
    void TakeRecordedEvents();
    // Tells the MIDI input thread the channel and sound its keys echo with: the recorded staff while the
    // document records, else the first staff of the shown score. Only the working view publishes.
    void PublishEchoTarget();
    CMRect GetPlayCaretRect() const { return m_playCaretRect; }
    // The edit caret as the last paint drew it (device pixels); empty when it was not shown.
    CMRect GetEditCaretRect() const { return m_editCaretRect; }
    bool IsPlayCaretShown() const { return m_playCaretShown; }

    // ---- mouse handling (CScoreView_Mouse.cpp) and the context menu (CScoreView_ContextMenu.cpp). Points
    // are view pixels; modifiers a Qt keyboard-modifier word. Only the working view handles the mouse: every
    // other view restores the arrow and answers false.
    enum MouseState
    {
        kMouseIdle = 0,
        kMouseHand = 1,
        kMouseZoomIn = 2,
        kMouseZoomOut = 3,
        kMouseZoomLimit = 4,
        kMouseScoreGesture = 5,
    };
    enum ViewStatus
    {
        kStatusEdit = 1,
        kStatusEraser = 3,
    };
    int GetMouseState() const { return m_mouseState; }
    void SetMouseState(int state) { m_mouseState = state; }
    int GetViewStatus() const { return m_viewStatus; }
    void SetViewStatus(int status) { m_viewStatus = status; }
    // A locked score takes no edits from the view.
    bool IsEditBlocked() const;
    // From a left press to its release; the source-image view sets it too.
    static bool IsMouseDown();
    static void SetMouseDown(bool down);
    // Where the last left press in a score view was, in that view's pixels.
    static QPoint GetPressPoint();
    bool OnLeftButtonDownBody(QPoint point, int modifiers);
    // The middle button pastes a copy of the selection (or of the clipboard) where it is pressed.
    bool OnMiddleButtonDownBody(QPoint point, int modifiers);
    // Whether a press nothing took starts a rubber band: on a page, outside the tools' edit status.
    static bool IsRubberBandStart(CScScore* score, QPoint logical);
    bool OnLeftButtonUpBody(QPoint point, int modifiers);
    bool OnMouseMoveBody(QPoint point, int modifiers);
    bool OnDoubleClickBody(QPoint point, int modifiers);
    bool UpdateCursor(QPoint point, int modifiers);
    // One step of the hand tool: the view scrolls by what the pointer moved since the last step.
    void HandMoveTo(QPoint point);
    bool HandleZoomTool(QPoint point);
    void ZoomToolClick(QPoint point);
    // The eraser: a forced accidental back to automatic, a bar's layout redone, any other object deleted.
    void ClickActionAt(QPoint point, int modifiers);
    // The right button: the menu that fits the selection, run at the pointer. False only for a view that is
    // not the working view.
    bool ShowContextMenu(QPoint point, int modifiers);
    // The menu ShowContextMenu runs, built but not run; null when no menu is due. The caller deletes it.
    QMenu* BuildContextMenu(QPoint point, int modifiers);
    // The notes and beams entries of the menu into a menu of the caller (also the note head's own menu).
    void FillNotesMenu(QMenu* menu, bool drumStaff, bool withLastGroup);
    // The style sheet of the menu and its submenus.
    static QString ContextMenuStyleSheet();

    // ---- the buttons of the frame (CScoreView_BarJump.cpp). Editing in this view may be switched off; a
    // view that does not edit draws no labels and takes no gestures.
    static constexpr int kCmdPreviousBar = 57061;
    static constexpr int kCmdNextBar = 57062;
    bool GetEditEnableState() const { return m_editEnableState; }
    void SetEditEnableState(bool on) { m_editEnableState = on; }
    // kCmdPreviousBar or kCmdNextBar: the caret a bar back or on, the view on its page. False when the caret
    // did not move or the identifier is another.
    bool JumpBar(int commandId);
    // Tells the view's notification callback that the pages were arranged anew.
    void NotifyPagesArranged() { Notify(kNotifyPagesArranged, nullptr); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The main window's action of that object name, null when the window has none.
    static QAction* FormAction(const char* name);
    void AddVoiceMenus(QMenu* menu, bool switchMenu, bool changeMenu);
    CMDC* BeginOverlayGesture();
    void EndOverlayGesture(CMDC* dc);

    int m_mouseState = kMouseIdle;
    bool m_editEnableState = true;
    // The last double click picked bars as a range (the press Qt sends after it must not clear them).
    bool m_doubleClickPickedRange = false;
    int m_viewStatus = kStatusEdit;
    QPoint m_oldMousePos;
    int m_oldMouseDeltaX = 0;
    int m_oldMouseDeltaY = 0;

public:
    // ---- keyboard commands (CScoreView_Keys.cpp), tools and key events (CScoreView_Tools.cpp), property
    // commands on the selection (CScoreView_Properties.cpp). Command ids are those of the editor's command
    // table; the arrow keys arrive as Qt key codes. Every command does nothing without a score.
    enum ToolStatus
    {
        kStatusZoomTool = 0,
        kStatusSelect = 1, // the same status the mouse handlers call kStatusEdit
        kStatusNoteInput = 2,
    };
    // Object moves: a plain arrow key 4 model units, with Shift 40, with Control and Shift 1.
    static constexpr int kArrowStep = 4;
    static constexpr int kShiftArrowStep = 40;
    void OnCmd_ESC();
    // Escape once the press or release now running has returned, if the tool of the given kind is still
    // the one placing: a tool that places one symbol per pick ends when its dialog is answered, and the
    // dialog runs inside the press on the tool's template, which Escape deletes.
    void EscapeToolAfterPress(const QMetaObject* toolKind);
    void OnCmd_ArrowKey(int key);
    // 57110..57113 Shift+Left, Right, Up, Down; the Qt code of the Shift key selects the caret bar.
    void OnCmd_ShiftArrowKey(int id);
    // 57130..57133 Control+Shift+Left, Right, Up, Down.
    void OnCmd_SmallArrowKey(int id);
    // 57059..57064: first and last bar of the score, previous and next bar, first and last bar of the page.
    void OnCmd_JumpMeasTo(int id);
    // 57070 Page Up, 57071 Page Down: a page of the view up or down (in the fitted modes the previous or
    // next page), then the scroll position is announced again.
    void OnCmd_PageScroll(int id);
    void OnCmd_ChangeOctave(int id);
    // 57097 turns the selected notes into rests, or in note input puts a rest at the caret.
    void OnCmd_NoteInput(int id);
    void OnCmd_RepeatInputNote(int unused);
    // 57116 a one-bar repeat sign in the caret bar during note input, 57117 a two-bar sign.
    void OnCmd_InsertBarRepeatSymbol(int id);
    // 50..58: tuplets of 2 to 10 notes on the selection, or tuplet entry for the note being entered.
    void OnCmd_Tuplet(int id);
    void OnCmd_ViewVoice(int id);
    void OnCmd_DirectReverse();
    void OnCmd_KindChange();
    void OnCmd_StartForward();
    void OnCmd_StartBackward();
    void OnCmd_EndForward();
    void OnCmd_EndBackward();
    void OnCmd_Enter();
    // Tools: the arrow (select), the eraser, note input and the zoom tool.
    void on_OnCmd_Arrow_triggered();
    void SetSelectStatus();
    void on_OnCmd_Eraser_triggered();
    void on_OnCmd_EditStatus_triggered();
    void on_OnCmd_Zoom_triggered(bool zoomIn);
    bool IsNotSelectStatus() const { return m_viewStatus != kStatusSelect; }
    // Ruler coupling: a ruler drag shows a guide line through the view at the guide point.
    void SetHRulerDragging(bool on) { SetVerticalGuide(on); }
    bool IsHRulerDragging() const { return m_showVerticalGuide; }
    void SetVRulerDragging(bool on) { SetHorizontalGuide(on); }
    bool IsVRulerDragging() const { return m_showHorizontalGuide; }
    void SetRulerGuidePoint(const QPoint& point) { SetGuidePoint(point); }
    // The current score of the working view's document; null without one.
    static CScScore* GetWorkingScore();
    // Takes away what was drawn into the overlay since the last paint; the score image stays.
    void RestoreViewImage();
    // The frame's two rulers mark the mouse position (view pixels).
    void TellRulersMousePos(QPoint point, int modifiers);
    // While a guard is alive the view shows no edit caret; when it goes and the view did not scroll, the
    // labels and the caret are drawn again on the next paint.
    class CCaretHideGuard
    {
    public:
        explicit CCaretHideGuard(CScoreView* view);
        ~CCaretHideGuard();
        CCaretHideGuard(const CCaretHideGuard&) = delete;
        CCaretHideGuard& operator=(const CCaretHideGuard&) = delete;
        static bool IsCaretHidden();

    private:
        CScoreView* m_view;
        QPoint m_origin;
    };
    bool GetEnableCaretShow() const { return m_enableCaretShow; }
    void SetEnableCaretShow(bool on) { m_enableCaretShow = on; }
    // Document and score present, not playing, editing allowed, nothing selected and no in-place editor.
    bool CanShowCaret() const;
    // Property commands.
    void OnCmd_Display(int id);
    void OnCmd_Ratio(int id);
    void OnCmd_RatioWithRealPercent(int percent);
    void OnCmd_BraceKind(int id);
    void OnCmd_LineWidth(int id);
    void OnCmd_LineWidthWithRealVal(int width);
    void OnCmd_LineStyle(int id);
    void OnCmd_ArrowKind(int id);
    void OnCmd_CombineRelation(int id);
    void OnCmd_ChangeChordView(int id);
    void OnCmd_ChangeNoteHead(int id);
    void OnCmd_ChangeDrumNoteHead(int id);
    void OnCmd_ChangeBeamConnection(int id);
    // The colour a colour dialog gave for the selection; an invalid colour (a cancelled dialog) changes
    // nothing and opens no undo step.
    void OnCmd_SetColour(const QColor& colour);
    // Line width, style and arrow kind go to the selection even while one object is edited in place.
    void SetApplyToSelectionWhileEditing(bool on) { m_applyToSelectionWhileEditing = on; }
    // Whether a key is one the command table gives a command of the view itself (the bar jumps, page keys,
    // rest and repeat keys): no menu carries those, so the window leaves them to the view.
    static bool IsViewTableKey(const QKeyEvent* event);
    // The view's table keys (the rest and repeat keys, the bar jumps such as Tab, the page keys) run while the
    // score enters notes: true when the key was one of them and ran.
    bool RunNoteInputTableKey(const QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The pointer's moves are followed only while it is over the view.
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ShowBar(CScBar* bar, CScPage* page);
    // One object move of the selection by delta model units along x ('OffX') or y ('OffY').
    void MoveSelectedObjects(int code, int delta);
    // The objects a move made again (records whose first member is the object) join the selection with
    // Shift, as a click with Shift adds them.
    void SelectListedObjects(class CMPtrArray* entries);
    void ShowJumpBarNumber();
    // Opens the transaction, hands code and value to the selection between two invalidations, ends it with
    // the score and the value (a part score without completion data) and refreshes.
    void ApplyToSelection(int code, int nameEntry, int voice, void* value, bool partScoreWithoutData);
    void ApplyHeadType(int headType);
    void LeaveNoteInput();
    // One of the start and end shifts of the selection.
    void ShiftSelectionEnds(const char* code, int nameEntry);
    bool m_enableCaretShow = true;
    bool m_applyToSelectionWhileEditing = false;
    // ---- end of the keyboard, tools and property commands

public:
    // ---- Texts kept clear of bar numbers (CScoreView_TextLift.cpp), the part-score view beside the full score
    // (CScoreView_PartView.cpp). A text or lyric ('TEXT', 'LYRI') of the
    // bar column guideBar that the column's bar number would cover moves up until it is clear; a text lifted
    // over a bar-number object remembers the lift and moves back down once the column has no number object.
    void LiftTextInColumn(class CScObject* text, class CScObject* guideBar);
    // Where the view last drew the bar's number (view pixels); empty when it drew none.
    QRect GetDrawnBarNumberRect(const class CScBar* bar) const { return m_drawnBarNumbers.value(bar); }
    // Where the last paint wrote a staff's name at the view's left edge (empty when it wrote none).
    QRect GetDrawnStaffNameRect(const class CScSystemStaff* staff) const { return m_drawnStaffNames.value(staff); }
    // The number shown above a bar; empty for a bar that shows none (a hidden column, a pickup).
    QString GetBarLabel(class CScBar* bar) const;
    // Closes the part-score view of the working view's pair, for that part score or, with null, for any: the
    // pair is parted and the part view's window goes (deleted later); the full score's view stays working.
    static void ClosePartScoreView(class CScScore* score);

private:
    // Every text and lyric in the bars of the visible pages, before the score is rendered.
    void KeepTextsClearOfBarNumbers();
    // Keys only, never followed: filled anew by each placing of the bar numbers.
    QHash<const CScBar*, QRect> m_drawnBarNumbers;
    QVector<QPair<QRect, QString>> m_barNumberLabels;
    QHash<const CScSystemStaff*, QRect> m_drawnStaffNames;

    // ---- end of the text placement against bar numbers and the part-score view

signals:
    void scoreViewChanged(CScoreView* view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // The pointer's presses and moves reach the view's notification callback (the scanned page follows).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Control with the wheel is the frame's zoom; any other turn is the view's.
    void wheelEvent(QWheelEvent* event) override;

private:
    // Fits the pages into the view by height (fitMode 1) or width (2) in the given page view mode.
    void FitPages(int fitMode, int viewMode);
    void Notify(unsigned kind, void* data);
    void DrawPageNumbers(QPainter* painter);
    // Where this paint shows the bar numbers, worked out before the texts are kept clear of them.
    void PlaceBarNumbers();
    void DrawBarNumbers(QPainter* painter);
    // The names of the staves whose start is scrolled out of sight, at the view's left edge.
    void DrawStaffNames(QPainter* painter);
    void DrawEditCaret(QPainter* painter);
    // Labels are drawn in the notation layout, on a score that may be edited.
    bool CanDrawLabels() const;
    void SizeFrame(int width, int height);
    void ShowPageIndexOnScrollBar();

    CMDC m_dc;
    CMOffscreenDC m_scoreImage;
    CMOffscreenDC m_overlayImage;
    bool m_scoreImageStale = true;
    // Something was drawn into the overlay since the last paint.
    bool m_overlayDirty = false;
    CMRect m_playCaretRect;
    CMRect m_editCaretRect;
    bool m_playCaretShown = false;
    int m_viewMode = 0;
    int m_fitMode = 0;
    int m_currentPage = 0;
    bool m_startupDrawed = false;
    int m_rowZoom = -1;
    int m_columnZoom = -1;
    int m_savedPage = -1;
    bool m_notChangeZoom = false;
    int m_lastScrollX = 0;
    int m_lastScrollY = 0;
    struct SavedViewState
    {
        int nPageCount = 0;
        int nFirstPageWidth = 0;
        int nFirstPageHeight = 0;
        int nCurrentPage = -1; // the page of the score's current bar, -1 none
    } m_savedViewState;
    // The pixels of the wheel's next scroll (notation layout) or gathered so far (scan layout).
    int m_wheelAccumulator = 0;
    CScoreView* m_friendScoreView = nullptr;
    bool m_showVerticalGuide = false;
    bool m_showHorizontalGuide = false;
    QPoint m_guidePoint;
    QBasicTimer m_timer;
};
