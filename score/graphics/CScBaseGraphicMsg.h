#pragma once

#include "score/core/CScObject.h"

#include <QVector>

class CScPage;

// The common base of the free drawing symbols a user places on a page with a drawing tool (rectangles,
// ellipses, lines, ...). It holds no data of its own: it runs the pattern the whole family shares, and each
// leaf answers the hooks below with its own fields.
//
// The pattern, in model units throughout (device pixels enter only through the context's conversions):
// - Insertion. While the score is in edit status the tool's prototype takes the mouse: the press puts its
//   origin at the point, the drag sets its extent (with Shift or Ctrl alone the leaf's constraint: a square,
//   a snapped angle), the release creates a real object of the leaf's class in the bar under the origin (the
//   page's holder bar outside every staff) in one "MgCr" step, when it is at least 8 device pixels in one
//   direction; the prototype is reset for the next one and never enters the history.
// - Editing. A press on a placed symbol selects it. A drag of its body or of a handle works on the
//   selection's drag copy, which is drawn in its stead while the symbol itself stays as it was; the release
//   moves the symbol to the copy's place (anchored again where it ends) or gives it the copy's shape, in one
//   "MgMv" step. A grabbed start corner is turned into the end handle first, so that the opposite corner
//   stays where it is, and the release makes the extent positive again (except for leaves that keep a
//   direction, like a line).
// - Attributes: "LWid", "LSty", "ZomC", "FixL"/"FixC"/"FixR" (page-anchored only), "OffX"/"OffY" and "CgSu".
class CScBaseGraphicMsg : public CScObject
{
    Q_OBJECT

public:
    // Handles are hit within three device pixels of their point in both directions.
    static constexpr int kHandleTolerancePixels = 3;
    // Points of a drag stay this far inside their page.
    static constexpr int kPageMargin = 12;
    // Smaller insertions (device pixels in both directions) create nothing.
    static constexpr int kMinimumInsertPixels = 8;

    Q_INVOKABLE explicit CScBaseGraphicMsg(CScObject* superObject = nullptr);

    void Draw(CMDC* dc, CScScore* score) override;
    // The line from a symbol to its time in its bar, the context standing at the symbol; the area covered in
    // the symbol's own frame, empty on a page's holder bar or outside a bar.
    static CMRect DrawAnchorLineOf(CScObject* symbol, CMDC* dc);
    // The shape itself about the context's origin, which the caller has put at the object's origin.
    virtual void DrawShape(CMDC* dc, CScScore* score);

    short HitPart(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    int SetAttribute(int code, int value, void* data) override;
    // A rubber band takes the symbol when it holds the whole of BandRect, edges included.
    void IntersectsRect(CMRect rect) override;
    int GetLineWidth() override { return GetStrokeWidth(); }
    // Undo and redo write a value back with no drawing step of their own: the area before and after is
    // repainted around ApplyProperty.
    void SetProperty(int id, const void* value) final;

    // ---- hooks of the leaves
    // The signed extent from the origin to the far corner or end point.
    virtual short GetExtentX() const { return 0; }
    virtual short GetExtentY() const { return 0; }
    // Recorded.
    virtual void SetExtentX(short) {}
    virtual void SetExtentY(short) {}
    virtual unsigned char GetStrokeWidth() const { return 0; }
    virtual void SetStrokeWidth(unsigned char) {}
    virtual void SetStrokeStyle(unsigned char) {}
    // Every length times percent / 100 ("ZomC"), integer arithmetic, no lower bound.
    virtual void ScaleBy(int percent);
    // The handle (1 and up) within tolerance of a point relative to the origin, -1 for none.
    virtual short HitHandle(CMPoint point, int tolerance);
    // The Qt cursor shape over a hit part (0 the body).
    virtual int CursorForPart(short part);
    // The Qt cursor shape over the page while the tool inserts one.
    virtual int InsertionCursor() const;
    // A line keeps the direction it was drawn in; boxes end with a positive extent.
    virtual bool KeepsDirection() const { return false; }
    // The proportional modifier's rule on the extent being drawn or dragged by handle 2.
    virtual void ConstrainExtent();
    // After every step of an insertion drag.
    virtual void OnInsertionStep() {}
    // A click of the tool without a drag, at a point of a page; true when it placed something.
    virtual bool PlaceByClick(CScScore* score, CScObject* page, CMPoint onPage);
    // The prototype between two insertions.
    virtual void ResetPrototype();
    // After the last step of a handle drag, before its step closes.
    virtual void OnHandleDragEnd() {}
    // The drag copy takes what the press noted on the symbol for the gesture (where a handle was grabbed).
    virtual void CopyGestureState(CScBaseGraphicMsg*) {}
    // At the first step of a handle drag, inside its step, once the grabbed handle is known.
    virtual void OnHandleDragStart() {}
    // The handle that sets the extent from the origin while it is dragged (-1 for none: every handle moves
    // through DragOtherHandle).
    virtual short EndHandle() const { return 2; }
    // Moves the end handle to a point during a drag (both points on the drawing plane, the origin the
    // symbol's), with the proportional modifier's rule while it is held.
    virtual void DragEndHandle(CMPoint origin, CMPoint p);
    // Moves a handle other than the end handle to a point (the symbol's owner frame) during a drag.
    virtual void DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute);
    // Undo names (entries of string table 4).
    virtual int InsertionActionName() const { return 164; }
    virtual int DragActionName(bool resize) const { return resize ? 294 : 293; }
    // The name of the step a handle drag makes.
    virtual CMString HandleDragActionName();

    // The end of a body move of a free symbol: into the bar under its origin (a bar-anchored one over a staff),
    // else the page's holder bar. False without a page.
    static bool PlaceAfterMove(CScObject* object, CScScore* score);
    // The tolerance of handle hits in model units for a context (12 at 100 % without one).
    static int HandleTolerance(CMDC* dc);
    // Device pixels of a length in a context (a quarter of the units without one: 100 %).
    static int ToPixels(CMDC* dc, int units);

protected:
    // The leaf's own assignment of a recorded value (no records); ids it does not know go to the base object.
    virtual void ApplyProperty(int id, const void* value);
    // Whether the symbol is drawn in its selected look with its handles: selected, on screen, alone.
    bool IsDrawnWithHandles(CMDC* dc, CScScore* score);
    // The outline colour: the selection colour for a selected symbol on screen.
    CMColorRef OutlineColor(CMDC* dc, CScScore* score);
    // Whether the proportional modifier is held in the handle drag under way.
    bool IsProportionalDrag() const { return m_bProportionalDrag; }
    // The handles as control points (only while the preference shows them), not while the body is dragged.
    void DrawHandles(CMDC* dc, CScScore* score, const CMPoint* points, int count);
    // The thin frame round a rectangle of a symbol selected alone, while control points are shown: where
    // the corner handles of a curved outline or of a polygon's nodes lie.
    void DrawHandleFrame(CMDC* dc, CScScore* score, const CMRect& shape);
    // The corner of a w by h rectangle from the origin within tolerance of a point: 2 the far corner, 4 the
    // top-right, 3 the bottom-left, 1 the origin, tested in that order; -1 for none.
    static short HitCorner(CMPoint point, int tolerance, int w, int h);
    // The line from a symbol selected alone to its time in its bar, while it is not being moved; the area
    // covered, in the symbol's own frame, is added to the cached rectangle so that a repaint wipes it.
    void DrawBarAnchorLine(CMDC* dc, CScScore* score);
    // Whether the selected look includes the anchor line (a polygon being reshaped node by node has none).
    virtual bool ShowsAnchorLine() { return true; }
    CScPage* GetPage();
    // The rectangle (0, 0)–(extent) with inclusive edges, normalised.
    CMRect ExtentRect() const;
    // Where a new symbol at a page point belongs: the bar there, else the page's holder bar; local is the
    // point in its frame. Null without either.
    static CScObject* ContainerAt(CScPage* page, CMPoint onPage, CMPoint* local);
    // A copy of this prototype in a container at a local point, in one "MgCr" step.
    void CreatePlacedCopy(CScScore* score, CScObject* container, CMPoint local);
    // The x a page-anchored symbol takes on its page for "FixL", "FixC" or "FixR".
    virtual int AlignedPosX(int code, CScPage* page);
    // What the page alignment puts between the margins, relative to the origin: the extent's rectangle, or
    // what a symbol without an extent of its own covers.
    virtual CMRect AlignmentRect() { return ExtentRect(); }
    // The shape a rubber band must hold to take the symbol, relative to the origin: what the symbol shows,
    // without the room its handles take around it.
    virtual CMRect BandRect() { return AlignmentRect(); }

private:
    // The drag copy of this symbol that the selection holds, null when there is none or it is of another
    // class.
    CScBaseGraphicMsg* DragCopy(CScScore* score);
    // The copy at its place on the view's context, with the line to where it would hang.
    void DrawDragCopy(CMDC* dc, CScScore* score, CScBaseGraphicMsg* copy);
    // A handle drag on this instance: the grabbed corner turned into the end handle and the ratio taken, the
    // handle moved to a point of the drawing plane, the extent made positive at the end.
    void BeginShapeChange();
    void ChangeShapeTo(CMPoint mouse, bool proportional);
    void EndShapeChange();
    // The release of a drag: the copy's place or shape becomes the symbol's in one "MgMv" step.
    bool CommitDragCopy(CScScore* score);
    void AlignOnPage(int code);

    bool m_bHandleDrag = false;
    bool m_bProportionalDrag = false;
    float m_fAspectRatio = 0.0f;
    // The moves of a handle drag (the pointer on the drawing plane, the proportional modifier), done again on
    // the symbol at the release.
    struct DragStep
    {
        CMPoint mouse;
        bool proportional;
    };
    QVector<DragStep> m_dragSteps;
};
