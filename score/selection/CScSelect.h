#pragma once

#include "foundation/core/CMPoint.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScObjectList.h"

#include <QPointer>
#include <QVector>

class CMByteArray;
class CMPtrArray;
class CScBar;
class CScPage;
class CScPartList;
class CScMultiBarMsg;
class CScSelectItem;
class CScSelectObjectItem;
class CScSelectRangeItem;
class CScSystemStaff;

// The selection of one score. It does not hold the selected objects: it holds selection items (the
// CScSelect*Item classes), which are its sub-objects and score objects of their own, so that creating and
// deleting them inside an edit transaction makes every change of the selection one undo step ("OSel"). When
// such a step ends, the selections of the other scores of the book (main score and part scores) become
// copies of this one (CompleteAction).
//
// The mode is the kind of the first item: all ("SELA"), page ("SELP"), range ("SELR"), object ("SELO") or
// rubber band ("SERE"); an empty selection has none. Object items stand in score order (page, bar objects
// before page-anchored ones, system, bar number, time, time-slice offset; equal keys in the order of adding),
// one item per object, and no item covers a child of a selected chord or rest.
//
// Operations with a transaction flag open and close their own "OSel" transaction; without it they run in
// the caller's. Everything runs on the GUI thread.
class CScSelect : public CScObjectList
{
    Q_OBJECT

public:
    // The action code of every selection change.
    static int SelectActionCode();

    Q_INVOKABLE explicit CScSelect(CScObject* superObject);
    ~CScSelect() override;

    // ---- modes (of the first item of the selection itself)
    bool IsAnySelected() const { return GetFirstSubObject() != nullptr; }
    bool IsAllSelectMode() const;
    bool IsPageSelectMode() const;
    bool IsRangeSelectMode() const;
    bool IsObjectSelectMode() const;
    bool IsRectSelectMode() const;
    // False for one object item, and for rubber bands holding one object between them; true otherwise, the
    // empty selection included.
    bool IsMultiSelected() const;

    // ---- gesture state (the drag handlers of the symbols read and write it)
    unsigned char GetObjectMoveStatus() const { return m_nObjectMoveStatus; }
    void SetObjectMoveStatus(unsigned char status) { m_nObjectMoveStatus = status; }
    CMPoint GetDragStartPos() const { return m_ptDragStart; }
    void SetDragStartPos(CMPoint point) { m_ptDragStart = point; }
    CMPoint GetMouseDownPos() const { return m_ptMouseDown; }
    void SetMouseDownPos(CMPoint point) { m_ptMouseDown = point; }
    CMPoint GetCurMousePos() const { return m_ptCurMouse; }
    void SetCurMousePos(CMPoint point) { m_ptCurMouse = point; }
    unsigned char GetMouseState() const { return m_nMouseState; }
    void SetMouseState(unsigned char state) { m_nMouseState = state; }
    // The drag copy: a stand-alone copy of the object a gesture moves or reshapes, which the gesture changes
    // and draws in the object's stead until the release hands the result to the object (GetDragSource).
    CScObject* GetPrototype() const { return m_pDragObject.data(); }
    CScObject* GetDragSource() const { return m_pDragSource.data(); }
    // The drag copy goes; the object it stood for is no longer edit-started.
    void DeletePrototype();
    // Escape with the button held: the drag copy goes, the object stays as it was before the press moved it
    // (nothing recorded) and the release that follows does nothing. False when no drag copy is under way.
    bool CancelDragCopy();
    // The list the object-item operations walk and fill: the selection itself, or a rubber band's list while
    // it is filled or receives an attribute.
    void SetSelectedObjectList(CScObjectList* list);
    CScObjectList* GetSelectedObjectList() const;

    // ---- object selection
    // Adds an object item in score order; a hidden object only when forced or while hidden objects are shown;
    // an object already selected stays as it is.
    void AddSelectObject(CScObject* object, bool force = false);
    // In object or rubber-band mode, deletes the first object item of the current list that stands for the
    // object; the item clears the object's selected flag. True when an item went.
    bool RemoveSelectObject(CScObject* object, bool transaction);
    // Deletes every item (no step at all when the selection is empty).
    void ClearSelection(bool transaction);
    // The click rule for one object with the keyboard modifiers (Shift, Ctrl, Alt+Shift).
    void SelectObject(CScObject* object, int modifiers, bool transaction);
    // Mode 1 replaces the selection by the array's objects, mode 2 adds them to an object selection.
    void SelectObjects(int mode, CMPtrArray* objects, bool transaction);
    // The Shift-click rule of texts, lyrics and chord symbols; true when it applied.
    bool SelectTextRange(CScObject* first, CScObject* clicked, bool transaction);
    void NormalizeSelection();
    // This selection becomes a copy of another score's: every item whose staff or object the own score has
    // too. A whole-score selection is not passed on (this one is only cleared), and an in-place edit of the
    // own score ends first.
    void CopySelectionFrom(CScSelect* source);
    void NormalizeNoteSelection();
    void NormalizeSpannerSelection();
    void SelectDashChains();
    // Whether a lyric is a hyphen of its verse ("-", a full-width or a superscript minus).
    static bool IsLyricDash(CScObject* object);
    void ReduceToChords();
    CScObject* GetSingleSelectedChord();
    // Takes out what lies on the page, before the page goes: object, page and rubber-band items on it leave;
    // range items lose the page's bars, and a range left without bars leaves too.
    void RemovePageItems(CScPage* page, bool transaction);
    void RemoveDeletedObjects();
    void InvalidateItems();
    // The two drawing passes of the score: every item's background after the page backgrounds, every item
    // after the page contents (selected objects in their selected look, bar runs framed). Items draw in
    // score coordinates.
    void DrawBackground(CMDC* dc, CScScore* score);
    void Draw(CMDC* dc, CScScore* score) override;
    void SetSelected(bool on) override;
    void CompleteAction(int code, void* data) override;

    // Whether an object item of the current list stands for the object.
    bool IsObjectSelected(CScObject* object) const;
    bool IsSelectedObject(CScObject* object) const { return IsObjectSelected(object); }
    // Object items of the current list and their objects (live ones), in list order.
    int GetSelectedCount() const;
    CScObject* GetSelectedObject(int index) const;

    // ---- mouse (points in score coordinates)
    // The pointer shape: the items first, then the page under the pointer. With Alt alone over a selection
    // that is not a single note, nothing (the arrow: an Alt press duplicates).
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    // Alt-press on one selected free symbol: a copy of it where the pointer is, one "OPst" step. False when
    // the selection is no single symbol (a chord, rest or head goes through the clipboard instead).
    bool CopyDragSingleObject(QPoint* point, CScObject* score);
    // The note of the current voice at a point of a bar that can carry a copy of the mark: a chord without a
    // mark of its kind, or a rest for a fermata; null otherwise.
    static class CScBaseNote* NoteToCarryMark(CScScore* score, CScBar* bar, CMPoint inBar,
                                              class CScNoteMarkMsg* mark);
    // A copy of a line spanner at a point of the pages, inside the caller's step: it starts at the bar under
    // the point (a hairpin by its own drop rule), keeps its length in ticks and its pieces' heights, and is
    // entered in the record (a CScContainerActionData). A page-anchored spanner is copied onto the page's
    // holder bar, its end at the same distance from its start. Null without a page or a bar there.
    CScMultiBarMsg* CopySpannerToPoint(CScMultiBarMsg* spanner, QPoint* point, CScObject* score, void* record);
    // A copy of a free symbol (a dynamic, a text, a line, a chord symbol ...) at a point of the pages, inside the
    // caller's step: in the bar under the point at the bar point (a note mark on the note there that can carry
    // it), else on the page's holder bar; page texts always on the page. It is entered in the record (a
    // CScContainerActionData). A kind it does not copy clears handled. Null when there is no copy.
    CScObject* CopyObjectToPoint(CScObject* object, QPoint* point, CScObject* score, void* record, char* handled);
    // Alt+Shift-press on a bar of another staff of the same system: the selected symbols of one staff are
    // copied into the same bar numbers of that staff. Each copy is appended to the records (container and
    // copy, CScContainerActionData, owned by the caller). Nothing unless every selected object lies in a bar
    // of one system staff.
    void CollectDropCopies(QPoint* point, CMPtrArray* records);
    // Shift-drag of several selected texts, expressions, marks, chord symbols, staff names and lyrics: all
    // move by the pointer's way since the last move.
    void MoveTextsAndLyrics(QPoint* point);
    // The drag copy of an object (CreateDragObject), made with the recording off: a gesture's feedback never
    // enters the history.
    void CreatePrototype(CScObject* object);
    // A press in the margin just left of a system staff (less than 40 units before its first bar, between
    // its top and bottom line, Ctrl not held) selects that staff's bars of the system as a range; with
    // wholeSystem (the double click) every visible staff of the system. False when the point is in no margin.
    bool SelectStaffAtMargin(CScPage* page, const CMPoint& onPage, int modifiers, bool wholeSystem);
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // Selects the objects of the visible bars that lie wholly inside a rectangle (score coordinates), in one
    // step; with add an object selection keeps what it holds.
    void SelectInRect(const CMRect& band, bool add);

    // ---- ranges, pages and the whole score
    void AddRangeItem(CScObject* staff, int firstBar, int lastBar, int partId);
    void SelectBar(CScObject* bar, CScSystemStaff* systemStaff, int modifiers);
    void SelectBarsOfAllStaves(CScObject* partList, int barNo, int modifiers);
    void AddRangeForAllStaves(int firstBar, int lastBar);
    void SelectStaffRange(CScObject* staff, int partId, int firstBar, int lastBar, int modifiers);
    void SelectSystemStaves(QVector<CScSystemStaff*>* systemStaves, int modifiers);
    void SelectAll();
    // A page and one range item per staff over the bars of the page's systems.
    void SelectPage(CScPage* page);
    void SelectObjectsOfBar(CScObject* list);
    bool ConvertToRange();
    // 0 left, 1 right, 2 up, 3 down.
    void ExtendRange(int direction);
    CScPartList* GetSelectRange(int* firstBar, int* lastBar, void* startTime, void* endTime, void* hasNotes);
    void GetStaffRange(int* first, int* last);
    void GetPageRange(int* first, int* last);
    bool IsStaffInRange(CScObject* staff);
    bool IsOssiaRangeSelected();
    // The bar of the first staff and first bar of the selection's range, null without one.
    CScBar* GetSelectionBar();

    // ---- queries and selection-wide commands
    CScObject* GetFirstSelectedSubject();
    CScObject* GetFirstSelectedObject(int kind, unsigned char voice);
    CScObject* GetFirstObjectNotOfKind(int kind, unsigned char voice);
    CScObject* GetFirstUnbeamedChord(unsigned char voice);
    CScObject* GetFirstSelectedNote(unsigned char voice);
    bool HasSelectedNote();
    bool HasSelectedTuplet();
    bool HasSelectedTieOrSlur();
    bool IsOnlyKindSelected(int kind);
    bool IsOnlyKindsSelected(int* kinds, int count);
    CScObject* GetFirstObjectNotOfKinds(int* kinds, int count, unsigned char voice);
    bool IsNoteMarksOfKinds(CMByteArray* kinds);
    bool IsAllOfKind(int kind);
    CScObject* GetFirstSelectedText();
    // The earliest (false) or latest (true) selected chord by score time.
    CScObject* GetBoundaryChord(bool latest);
    // 1 in object, range and page mode, the number of rubber bands in rubber-band mode, 0 otherwise.
    int GetTargetCount();
    void CollectObjectsOfKind(int target, CMPtrArray* objects, int kind, unsigned char voice);
    void CollectSelectedObjects(CMPtrArray* objects, unsigned char voice);
    void CollectSelectedObjectsOfKind(CMPtrArray* objects, int kind, unsigned char voice);
    void CollectBars(CMPtrArray* bars);
    int SetAttribute(int code, int value, void* data) override;
    int SetAttributeToItems(int code, int value, void* data);
    // A filter run: every item passes the filter code and kind to the objects it holds and is let go; what
    // those objects selected again (what passes the filter) becomes the selection.
    void DoCommandAndClear(int code, int kind);
    void RelayoutNoteMarks(unsigned char voice);

    // The items, in order.
    QVector<CScSelectItem*> GetItems() const;
    QVector<CScSelectRangeItem*> GetRangeItems() const;

private:
    // The mouse share: the press taken by an object, the selection's own drag of a symbol (mode 0 a move,
    // 1 the release), and the end of that drag's undo step.
    void TakePress(CScObject* object, int modifiers);
    bool DragObject(CScObject* object, QPoint* point, int modifiers, int mode);
    // A dropped bar mark (dynamic, technique text, single mark, reprise sign) replaced by a new copy in the
    // bar it was dropped in; answers the copy, or the object itself when it is not replaced.
    CScObject* ReplaceDroppedMarkByCopy(CScObject* object);
    void CloseDragTransaction();
    void CloseMoveTransaction();
    // The band from the drag start to the pointer, framed on the view's context while it paints.
    void DrawRubberBand(CMDC* dc);
    bool IsSingleNoteSelection();
    // An Alt rubber band: kept as an item whose own list holds what lies wholly inside, one "OSel" step.
    void KeepRubberBand(const CMRect& band);
    // Adds the objects of the visible bars lying wholly inside a rectangle (score coordinates) to the
    // current list.
    void AddObjectsInRect(const CMRect& band);
    // A copy of the object under its owner but outside its owner's chain, selected and edit-started.
    CScObject* CreateDragObject(CScObject* object);
    bool StartSelectProcess(int nameEntry, CScObject* object);
    void EndSelectProcess(bool opened);
    CScScore* OwnScore() const;
    QVector<CScSelectObjectItem*> ObjectItemsOf(CScObjectList* list) const;
    CScSelectObjectItem* FindObjectItem(CScObject* object) const;
    CScSelectRangeItem* FirstRangeItem() const;
    void RemoveObjectItems(const QVector<CScObject*>& objects);
    void ShrinkRangeOnPage(CScSelectRangeItem* item, CScPage* page);

    unsigned char m_nMouseState = 0;
    unsigned char m_nObjectMoveStatus = 0;
    CMPoint m_ptDragStart;
    CMPoint m_ptMouseDown;
    CMPoint m_ptCurMouse;
    bool m_bMoveTransactionOpen = false;
    bool m_bDragTransactionOpen = false;
    // The history before the drag's step opened, for a drop that is refused and taken back whole.
    CScActionManager::Checkpoint m_dragCheckpoint;
    // The pressed object has had a move since its press: it is being dragged.
    bool m_bPressedObjectMoved = false;
    QPointer<CScObject> m_pDragObject;
    QPointer<CScObject> m_pDragSource;
    QPointer<CScObjectList> m_pCurrentList;
};
