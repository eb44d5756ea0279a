#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "foundation/core/CMString.h"

#include <QObject>
#include <QPointer>

class QIODevice;
class QMenu;
class QColor;
class QPoint;
class CMDC;
class CMPtrArray;
class CMRectArray;
class CMRectsBound;
class CScActionManager;
class CScBar;
class CScBaseEffect;
class CScGuideBar;
struct CScHitTestSurface;
class CScPage;
class CScScore;
class CScSelect;

// The base of every object of the score model: a node of one tree (super object, previous and next sibling),
// a four-character kind code, a flag word, a colour, a position anchored to musical time and staff step, an
// optional playback effect and an object id. Every persistent change goes through a recorded setter, which
// hands old and new value to the score's undo manager under a numbered property id; undo writes the old value
// back through SetProperty. Derived classes number their own properties (and stream tags) from 50 up and call
// the base for the rest.
//
// Objects are not QObject children of each other: the tree is the object's own links, and ownership follows
// the object lists (a list deletes its sub-objects) and the undo records (which keep deleted objects alive).
class CScObject : public QObject
{
    Q_OBJECT

public:
    // Property ids of the base. 3 is the first sub-object of an object list; 16 to 19 and 22 to 49 are free.
    enum Property
    {
        kPropSuperObject = 0,
        kPropPrevObject = 1,
        kPropNextObject = 2,
        kPropFirstSubObject = 3,
        kPropPosX = 4,
        kPropPosY = 5,
        kPropColor = 6,
        kPropFlags = 7,
        kPropTimePosition = 8,
        kPropTimeSliceOffsetX = 9,
        kPropStaffStep = 10,
        kPropStaffStepOffsetY = 11,
        kPropObjectID = 12,
        kPropMaxSubObjectID = 13,
        kPropBracketKind = 14,
        kPropEffect = 15,
        // The mark placement's shifts (17 is an old hairpin tag). A move by hand clears them in its step, so
        // its undo gives back the drawn place; they are never streamed: the placement works them out again.
        kPropMarkShiftX = 20,
        kPropMarkShiftY = 21,
        kFirstDerivedProperty = 50,
    };

    // Flag bits of the base; derived classes use bit 8 and up.
    enum Flag : unsigned int
    {
        kFlagVisible = 0x01,
        kFlagEditStarted = 0x02,
        kFlagSelected = 0x04,
        kFlagNoUndoable = 0x08,
        kFlagDeleted = 0x10,
        // The user moved the mark to where it stands: the mark placement leaves it there and gives way
        // around it. Stored with the other flags (an older file has it clear, so its marks are placed anew).
        kFlagPlacedByHand = 0x20,
    };

    Q_INVOKABLE explicit CScObject(CScObject* superObject = nullptr);
    ~CScObject() override;

    // Copying.
    virtual void CopyBaseData(CScObject* other);
    virtual void CopyData(CScObject* other);
    virtual void CopyFrom(CScObject* other);
    // Writes one property by id without recording (undo and redo use it); ids the class does not know change
    // nothing.
    virtual void SetProperty(int id, const void* value);

    // Tagged stream.
    virtual bool ReadObject(QIODevice* device, int length, void* context);
    virtual bool ReadBody(QIODevice* device, void* context);
    virtual bool WriteObject(QIODevice* device, void* context);
    virtual bool WriteBody(QIODevice* device, void* context);
    virtual bool ReadProperty(QIODevice* device, char tag, void* context);
    virtual bool WriteProperties(QIODevice* device, void* context);

    virtual CScObject* Clone(CScObject* super);
    virtual bool HasValidLinks();
    virtual CMString GetKindName();
    virtual unsigned short GetObjectID();
    virtual CMColorRef GetColor();
    virtual void SetColor(const CMColorRef& color, bool record);
    virtual unsigned char GetBracketKind();
    virtual void SetBracketKind(unsigned char kind);

    // Position in the owner's frame. Inside a bar x follows the time position and y the staff step.
    virtual CMPoint GetOffsetPoint();
    virtual void SetOffsetPoint(int x, int y);
    virtual int GetPosX();
    virtual int GetPosY();
    virtual void SetPosX(int x);
    virtual void SetPosY(int y);
    virtual int GetTimePosition();
    virtual void SetStaffStep(short step);
    virtual void SetStaffStepOffsetY(short offset);
    // A staff size change, packed as the old size times 1000 plus the new one: the staff-step offset scales by
    // the new size over the old. A staff that had no size gives no factor, and the offset stays.
    void ScaleStaffStepOffsetY(int packedSizes);

    virtual void SetSelected(bool on);
    virtual void SetNoUndoable(bool on);
    virtual bool IsDrawable();
    virtual void Delete(bool invalidate);
    virtual bool OnDelete(bool invalidate);
    virtual void DestroyObject();

    // Tree queries.
    virtual CScScore* GetScore();
    virtual CScObject* GetSuperObjectOfKind(int kind);
    virtual CScSelect* GetSelect();
    virtual CScActionManager* GetActionManager();

    // Geometry and hit tests (base behaviour; the editor-facing parts are completed with the object
    // interaction of the editor).
    virtual CMPoint GetAbsolutePos();
    virtual CMRect GetAbsoluteRect();
    virtual CMRect GetBoundRect();
    virtual void CollectRects(CMRectArray* rects);
    virtual CMRect GetCachedRect();
    virtual CMRect GetTotalBoundRect();
    // Adds the bounding box, moved by offset, to an outline when the object is visible; lists first add their
    // sub-objects, each at offset plus its own offset point.
    virtual void AddToOutline(CMRectsBound* outline, CMPoint offset, bool flag);
    virtual CMRect GetAnchorLineRect();
    virtual CMRect GetFrameRect();
    virtual void ResetCachedRect();
    virtual void SetCachedRect(const CMRect& rect);
    virtual CScObject* HitTest(CMDC* dc, QPoint* point);
    virtual CScObject* HitTestKind(CMDC* dc, QPoint* point, int kind);

    // Completion of edit actions in related scores.
    virtual void CompleteAction(int code, void* data);
    virtual void* PrepareActionData(int code, void* data);
    virtual void FreeActionData(int code, void* data);

    virtual void Draw(CMDC* dc, CScScore* score);

    // ---- Feedback drawn for selected and dragged objects (CScObject_Feedback.cpp), in logical units.
    // The grab margin around handles: 8 units and 2.5 pixels of the working view (8 without one).
    int GetHandleMargin();
    // Dashed grey arrows from an object's start point (the page frame, the context's origin at the page
    // frame too) to where it is anchored in its bar: a time (-1 and above; below -1 the object's own time),
    // the bar's chord nearest the point, or a given note with the point moved by dx. Each answers the area it
    // covered relative to the start point, the null rectangle when it draws nothing.
    // While a bar-anchored object is dragged: the arrow from point (the drawing plane, which the page frame
    // is on a single page) to the snapped time under it in the bar a drop there would join.
    CMRect DrawAnchorArrowAtPoint(CMDC* dc, CScScore* score, CMPoint point);
    CMRect DrawAnchorArrow(CMDC* dc, CScBar* bar, CMPoint point, int time);
    CMRect DrawNoteAnchorArrow(CMDC* dc, CScBar* bar, CMPoint point);
    CMRect DrawArrowToNote(CMDC* dc, CScBar* bar, CMPoint point, CScObject* note, int dx);
    // One side of the object's brackets (its bracket kind) from top to bottom in a colour at a size in
    // percent; answers the area covered, the null rectangle when that side shows nothing.
    CMRect DrawBracketSide(CMDC* dc, QPoint* top, QPoint* bottom, QColor* color, bool left,
                           short sizePercent);
    // Both sides of the object's brackets beside an area, reaching 8 units over and under it; left and right
    // get what each side covers, and the answer is the area with both.
    CMRect DrawBracketsBeside(CMDC* dc, const CMRect& area, const QColor& color, short sizePercent, CMRect* left,
                              CMRect* right);

    // Mouse protocol: the point is in this object's frame; true means handled.
    virtual bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers);
    virtual bool MouseDown(CMDC* dc, QPoint* point, int modifiers);
    virtual bool MouseUp(CMDC* dc, QPoint* point, int modifiers);
    virtual bool MouseMove(CMDC* dc, QPoint* point, int modifiers);
    virtual bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers);
    virtual bool AddContextMenuItems(QMenu* menu);

    // The base test draws the object into the shared hit-test surface and reads the pixel under the point:
    // -1 no hit, 0 the body (derived classes number their handles from 1). Only points within 4 units of the
    // bounding box are drawn for; hidden objects are hit only while hidden objects are shown.
    virtual short HitPart(CMDC* dc, QPoint* point);
    virtual bool HitTestLocal(CMPoint point, CMPoint* local);
    // Adds the object's drawn (or bounding) area, with the anchor arrow of a single selected object, to the
    // score's refresh area and marks its bar for redrawing.
    virtual void Invalidate();

    virtual int GetSizePercent();
    virtual int GetLineWidth();
    // Rubber band (rect in the object frame): an object lying wholly inside joins the selection.
    virtual void IntersectsRect(CMRect rect);
    // Attributes every object understands (data points to the value): "BRAC" bracket kind, "DelO" delete,
    // "SHOb" shown or hidden (a hidden object leaves the selection unless hidden objects are shown), "SObX"
    // and "SObY" offsets, "SetC" colour. Answers 0.
    virtual int SetAttribute(int code, int value, void* data);
    // Selection filters: the object adds itself, or one of its heads, to the selection when it qualifies.
    virtual void DoCommand(CScObject* select, int code, int kind);

    // ---- dragging and anchoring (CScObject_Dragging.cpp). Target points are in the drawing plane.
    // Moves the object to a point and anchors it again to the bar or page under it; mode 1 is the final move
    // of a drag (the object is put into its new bar's chain), mode 0 a move while the drag goes on. Nothing
    // without a selection item or in range selection.
    virtual void DragMoveTo(CScScore* score, CMPoint target, int modifiers, int mode);
    // The same move for a drag copy (CScSelect::GetPrototype): it follows the bar or page under the point
    // but never joins a chain, whatever the mode.
    void MoveToPoint(CScScore* score, CMPoint target, int modifiers, int mode);
    // The bar a drop on a page point would go to (point in the page frame, local relative to the found bar):
    // on the object's own page the staff under the point, its own staff preferred; on another page the bar
    // nearest the point. Classes with their own rule of ownership refine it; the final move of a drag or of
    // an arrow key follows it.
    virtual bool FindDropTarget(CScPage* page, CMPoint point, CScObject** found, CMPoint* local);
    virtual void MoveByX(int dx);
    virtual void MoveByY(int dy);
    virtual void MoveBy(CMPoint vector, int mode);
    // Switches between bar and page anchoring, keeping the place on the page. A page without its holder bar
    // leaves the object where it is.
    void SetPageAnchored(bool toPage);
    // Moves a symbol anchored to a time by re-creating it at the shifted place; request is the nudge record
    // (CScMoveRequest).
    void RelocateByStep(void* request, bool horizontal, bool nearestPage);
    // Whether a move by the offset carries a symbol that hangs in a bar over another bar. One that already
    // stood nearer another staff's bar (a word between two staves) is not taken by that bar for a small move.
    bool IsCarriedOverAnotherBar(CMPoint offset);
    // The group move ("MvOb", the request a CScMoveRequest with the offset point) of a symbol in a bar: moved
    // in place while it stays over its bar, made again in the bar it is carried over otherwise. Returns that
    // copy (also added to the request's results), or null.
    CScObject* MoveWithGroup(void* request);
    virtual void RenumberObjectID(short id, bool clear);
    virtual bool HasDuplicateObjectIDs();
    virtual unsigned char GetVoice();

    // Kind and links.
    int GetObjectKind() const { return m_nObjectKind; }
    void SetObjectKind(int kind) { m_nObjectKind = kind; }
    bool IsKindOf(int kind) const { return m_nObjectKind == kind; }
    CScObject* GetSuperObject() const { return m_pSuperObject.data(); }
    CScObject* GetPrevObject() const { return m_pPrevObject.data(); }
    CScObject* GetNextObject() const { return m_pNextObject.data(); }
    void SetSuperObject(CScObject* object);
    void SetPrevObject(CScObject* object);
    void SetNextObject(CScObject* object);

    // Flags.
    unsigned int GetFlag() const { return m_nFlags; }
    bool GetFlag(unsigned int bit) const { return (m_nFlags & bit) != 0; }
    void SetFlags(int flags, bool record);
    void SetFlag(unsigned int bit, bool on, bool record);
    bool IsVisible() const { return GetFlag(kFlagVisible); }
    void SetVisible(bool on);
    bool IsEditStarted() const { return GetFlag(kFlagEditStarted); }
    void SetEditStarted(bool on);
    bool IsSelected() const { return GetFlag(kFlagSelected); }
    bool IsNoUndoable() const { return GetFlag(kFlagNoUndoable); }
    bool IsDeleted() const { return GetFlag(kFlagDeleted); }
    void SetDeleted(bool on);

    // Stored position and musical anchor.
    int GetBasePosX() const { return m_nPosX; }
    void SetBasePosX(int x) { m_nPosX = x; }
    int GetBasePosY() const { return m_nPosY; }
    // Plain (not recorded): the editor view places pages with it, which is no edit of the score.
    void SetBasePosY(int y) { m_nPosY = y; }
    int GetStoredTimePosition() const { return m_nTimePosition; }
    void SetTimePosition(int time);
    short GetTimeSliceOffsetX() const { return m_nTimeSliceOffsetX; }
    void SetTimeSliceOffsetX(short offset);
    short GetStaffStep() const { return m_nStaffStep; }
    short GetStaffStepOffsetY() const { return m_nStaffStepOffsetY; }
    void SetOffsetPoint(const CMPoint& point) { SetOffsetPoint(point.x(), point.y()); }

    // How far the mark placement moved the object off its stored place, away from its staff (model units,
    // negative upwards). Derived from the marks around it on every placement and never recorded: the
    // object's y in a bar includes it, so drawing, printing and hit tests all see the placed mark. A mark's
    // shift is not stored (every drawing places it anew); a system staff's is, since only the
    // stacking of systems and the edits of marks spread staves, never the drawing.
    int GetPlacementShiftY() const { return m_nPlacementShiftY; }
    void SetPlacementShiftY(int shift) { m_nPlacementShiftY = shift; }
    // The same along x, in a bar's frame: a lyric hyphen is centred between the syllables it joins.
    int GetPlacementShiftX() const { return m_nPlacementShiftX; }
    void SetPlacementShiftX(int shift) { m_nPlacementShiftX = shift; }
    bool IsPlacedByHand() const { return GetFlag(kFlagPlacedByHand); }
    // Before the user moves a mark: the shift it is drawn with becomes part of its stored place, recorded,
    // and the mark is marked as placed by hand, so that it stays where the user lets it go.
    void TakePlacementIntoHand();

    // Object ids.
    void SetObjectID(short id);
    unsigned short GetMaxSubObjectID() const { return m_nMaxSubObjectID; }
    void SetMaxSubObjectID(unsigned short id);

    // Playback effect, owned by the object.
    CScBaseEffect* GetEffect() const { return m_pEffect; }
    void SetEffect(CScBaseEffect* effect);
    void DeleteEffect();

    // Hit and drag bookkeeping, never recorded.
    short GetHitPartID() const { return m_nHitPartID; }
    void SetHitPartID(short id) { m_nHitPartID = id; }
    CMPoint GetPosDragOrigin() const { return m_ptDragOrigin; }
    void SetPosDragOrigin(CMPoint point) { m_ptDragOrigin = point; }
    bool IsDragStart() const { return m_bDragStart; }
    void SetDragStart(bool on) { m_bDragStart = on; }

    // Sibling walks.
    CScObject* GetPrevObjectOfKind(int kind);
    CScObject* GetNextObjectOfKind(int kind);
    CScObject* FindPrevObjectAtSameTime(int kind);
    CScObject* FindNextObjectAtSameTime(int kind);
    int GetIndexInSuper();

    CScGuideBar* GetGuideBar();
    int GetLineSpace();
    bool IsPageAnchored();
    bool IsBarAnchored();
    bool IsScanMode();
    bool IsInVoice(unsigned char voice);
    bool IsInCurrentVoice();

    // The object that last took a mouse press or double click (process-wide, GUI thread only).
    static CScObject* GetCurrentEditObject();
    static void SetCurrentEditObject(CScObject* object);

    // The shared surface of pixel hit tests: created once when the score module starts (nothing when it
    // exists), freed when it ends (also the reset between tests).
    static void InitHitTestDC();
    static void FreeHitTestDC();
    static CScHitTestSurface* GetHitTestSurface();
    // Symbols that stay at their time in their bar while dragged: only their offsets change.
    bool IsBarBoundWhileDragged();

protected:
    // A double click on the object outside an edit: a selection of several objects gives way to this one
    // alone, as the one the user means to work on next. False in edit status and off the object.
    bool SelectAloneOnDoubleClick(CMDC* dc, QPoint* point, int modifiers);

    // Called on the owner whenever a link of one of its sub-objects (or its own first sub-object link)
    // changes, whoever changes it: an undo writing a link back, a setter called from outside the list. A list
    // drops what it caches about its chain; the base does nothing.
    virtual void OnSubObjectChainChanged() {}
    // Reads tagged properties until length bytes from the current position are used. Fails when a tag is
    // unknown or unreadable, when the length exceeds what the device holds, or when the last property runs
    // past the end of the body.
    bool ReadProperties(QIODevice* device, int length, void* context);

private:
    // DragMoveTo and MoveToPoint; link puts the object into and out of chains.
    void MoveAndAnchor(CScScore* score, CMPoint target, int modifiers, int mode, bool link);
    // The stored x, y of the base; the virtual positions are derived from these and from the anchor.
    void StoreRecordedPosX(int x);
    void StoreRecordedPosY(int y);
    void ReplaceEffectFromBuffer(const void* bufferValue);

    int m_nObjectKind = 0;
    QPointer<CScObject> m_pSuperObject;
    QPointer<CScObject> m_pPrevObject;
    QPointer<CScObject> m_pNextObject;
    unsigned int m_nFlags = kFlagVisible;
    CMColorRef m_color = CMColorRef(0, 0, 0);
    unsigned char m_nBracketKind = 0;
    int m_nPosX = 0;
    int m_nPosY = 0;
    int m_nTimePosition = 0;
    short m_nTimeSliceOffsetX = 0;
    short m_nStaffStep = 0;
    short m_nStaffStepOffsetY = 0;
    int m_nPlacementShiftY = 0;
    int m_nPlacementShiftX = 0;
    CScBaseEffect* m_pEffect = nullptr;
    short m_nHitPartID = -1;
    CMRect m_rcCached;
    CMPoint m_ptDragOrigin;
    bool m_bDragStart = false;
    unsigned short m_nObjectID = 0;
    unsigned short m_nMaxSubObjectID = 0;
};

// Keeps a point (drawing plane) margin units inside a page; nothing without a page.
void ClampPointToPage(CScObject* page, CMPoint* point, int margin);

// The nudge record handed with "OffX" and "OffY": one result per relocated object is appended to pResults.
struct CScMoveResult
{
    CScObject* pTargetBar = nullptr;
    CScObject* pNewObject = nullptr;
    int nLocatorIndex = -1;
};
struct CScMoveRequest
{
    CMPtrArray* pResults = nullptr;
    int nStep = 0;
    CMPoint ptStep;
};
