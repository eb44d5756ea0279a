#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMPoint.h"
#include "score/core/CScObject.h"

class CScScore;

// The data of a side flip ("BaPl") as the score's completion sends it: the objects of the action and a flag;
// a record with the flag cleared asks for no flip. No record at all flips.
struct CScCurveFlipRecord
{
    void* objects = nullptr;
    unsigned char flag = 1;
};

// The common base of the curves that join notes (kind "BATS"): ties, slurs and multi-note fermatas. It owns
// the stored shape of a curve and everything done with it: the end offsets from where the leaf's notes put
// the ends, the control vectors, the shape of the second piece when the curve crosses a system break, the
// dividing points of partly dotted curves, line kind and thickness; the stream form, the geometry, the
// drawing and the handle editing. Where the curve is attached only the leaves know: they answer the four
// absolute points (start, end, and the virtual end and start of a curve broken over a system break) and the
// base works through them. A bare base has no notes, answers the origin everywhere and draws nothing.
//
// A control vector is stored as an x ratio (percent of the horizontal length of its piece) and a y in model
// units, so that re-spacing the notes stretches the curve with them. A virtual vector of (0, 0) is not set:
// the piece then mirrors the start (end) vector.
class CScBaseTieSlur : public CScObject
{
    Q_OBJECT

public:
    // Property ids, which are also the stream tags.
    enum Property
    {
        kPropStartOffsetX = 50,
        kPropStartOffsetY = 51,
        kPropEndOffsetX = 52,
        kPropEndOffsetY = 53,
        kPropStartXVectorRatio = 54,
        kPropStartVectorY = 55,
        kPropEndXVectorRatio = 56,
        kPropEndVectorY = 57,
        kPropLineKind = 58,
        kPropVirEndOffsetX = 59,
        kPropVirEndOffsetY = 60,
        kPropVirStartOffsetX = 61,
        kPropVirStartOffsetY = 62,
        kPropVirEndXVectorRatio = 63,
        kPropVirEndVectorY = 64,
        kPropVirStartXVectorRatio = 65,
        kPropVirStartVectorY = 66,
        kPropCenterCtrlXRatio0 = 67,
        kPropCenterCtrlCount = 83,
        kPropTieSlurThick = 84,
    };
    // Only the first eight dividing points have tags; the commands never spread more than seven.
    static constexpr int kMaxStoredCenterCtrl = 8;
    static constexpr int kCenterCtrlEntries = 16;

    // Handle numbers (hit parts).
    enum Handle
    {
        kHitNone = -1,
        kHitBody = 0,
        kHitStart = 1,
        kHitEnd = 2,
        kHitStartCtrl = 3,
        kHitEndCtrl = 4,
        kHitVirStart = 5,
        kHitVirEnd = 6,
        kHitVirStartCtrl = 7,
        kHitVirEndCtrl = 8,
        kHitBody1 = 9,
        kHitBody2 = 10,
        kHitFirstCenterCtrl = 11,
    };

    Q_INVOKABLE explicit CScBaseTieSlur(CScObject* superObject = nullptr);

    // ---- stored shape
    CMPoint GetStartOffset() const { return CMPoint(m_startOffsetX, m_startOffsetY); }
    CMPoint GetEndOffset() const { return CMPoint(m_endOffsetX, m_endOffsetY); }
    CMPoint GetVirEndOffset() const { return CMPoint(m_virEndOffsetX, m_virEndOffsetY); }
    CMPoint GetVirStartOffset() const { return CMPoint(m_virStartOffsetX, m_virStartOffsetY); }
    short GetStartXVectorRatio() const { return m_startXVectorRatio; }
    short GetEndXVectorRatio() const { return m_endXVectorRatio; }
    short GetVirEndXVectorRatio() const { return m_virEndXVectorRatio; }
    short GetVirStartXVectorRatio() const { return m_virStartXVectorRatio; }
    short GetCenterCtrlXRatio(int index) const;
    short GetCenterCtrlCount() const { return m_centerCtrlCount; }
    unsigned char GetTieSlurThick() const { return m_tieSlurThick; }
    unsigned char GetLineKind() const { return m_lineKind; }
    CScObject* GetAnchorObject() const { return m_pAnchor.data(); }
    // The shape mode: 0 the automatic shape; other modes keep a shape the user or the layout chose. Back to
    // 0 the automatic shape is made again. Not stored.
    unsigned char GetShapeMode() const { return m_nShapeMode; }
    void SetShapeMode(unsigned char mode);

    // Vectors in model units: x = base length of the piece x ratio / 100, y as stored.
    CMPoint GetStartVector();
    CMPoint GetEndVector();
    CMPoint GetVirEndVector();
    CMPoint GetVirStartVector();
    // The horizontal length of the piece a vector belongs to: 0 start, 1 end, 2 virtual end, 3 virtual start.
    int GetVectorBaseLength(int selector);
    CMPoint GetVirEndVectorOrDefault();
    CMPoint GetVirStartVectorOrDefault();

    // Recorded setters.
    void SetStartOffset(short x, short y);
    void SetEndOffset(short x, short y);
    void SetVirEndOffset(short x, short y);
    void SetVirStartOffset(short x, short y);
    void SetStartXVectorRatio(short ratio);
    void SetEndXVectorRatio(short ratio);
    void SetVirEndXVectorRatio(short ratio);
    void SetVirStartXVectorRatio(short ratio);
    // From a displacement in model units: the ratio is rounded half away from zero against the piece.
    void SetStartVector(int dx, int dy);
    void SetEndVector(int dx, int dy);
    void SetVirEndVector(int dx, int dy);
    void SetVirStartVector(int dx, int dy);
    void SetLineKind(unsigned char kind);
    void SetCenterCtrlXRatio(int index, short ratio);
    void SetCenterCtrlCount(short count);
    void SetTieSlurThick(unsigned char thick);

    // Commands of the property panel. Kinds 2 and 3 are converted to an ordinary curve first; switching
    // between kinds 5 and 6 keeps the user's dividing points, any other change spreads them evenly.
    void ChangeLineKind(unsigned char kind);
    // Only for kinds 5 and 6: n evenly spread dividing points.
    void ChangeCenterCtrlCount(short count);

    // Nudging by the arrow keys.
    void OffsetX(int dx);
    void OffsetY(int dy);

    // ---- what the leaves answer
    virtual void CopyTieSlur(CScObject* other);
    virtual void SetDefaultPosition(char direction);
    // 1 above the notes (start vector y of 0 or less), 2 below.
    virtual unsigned char GetCurveDirection();
    virtual void SetDefaultShape(char direction);
    virtual int GetStaffSize();
    virtual void DrawAtAnchor(CMDC* dc, CScScore* score, bool fromStart);
    virtual void DrawSelectionMarks(CMDC* dc, CScScore* score);
    virtual CMPoint ToAnchorPoint(CMPoint point);
    // Accepts a chord, a rest, a note head or a system; anything else clears the anchor.
    virtual void SetAnchorObject(CScObject* object);
    virtual CMPoint GetStartPoint();
    virtual CMPoint GetEndPoint();
    virtual CMPoint GetVirStartPoint();
    virtual CMPoint GetVirEndPoint();
    virtual bool IsInActiveVoice();
    virtual bool IsCrossSystem();
    virtual bool IsStartPageVisible();
    virtual bool IsEndPageVisible();
    virtual CMPoint GetDefaultVirStartVector();
    virtual CMPoint GetDefaultVirEndVector();
    // The note that decides whether the curve can be edited in the current voice: the chord of a tie's start
    // head, a slur's start chord, a fermata's first note; null for a bare curve.
    virtual CScObject* GetStartNoteObject() { return nullptr; }
    // The note at the curve's other end (a tie's end chord, a slur's end chord, a fermata's last note).
    virtual CScObject* GetEndNoteObject() { return nullptr; }
    // The curve is drawn by the notes it joins, into their bars' pictures: those are redrawn with it.
    void Invalidate() override;

    // ---- drawing
    void Draw(CMDC* dc, CScScore* score) override;
    CMRect GetBoundRect() override;
    CMRect GetUpdateRect();
    CMPoint GetAbsolutePos() override { return CMPoint(); }
    // One piece in the curve's line kind from its start point, start-side vector, end point and end-side
    // vector. Pieces less than 4 units wide draw nothing.
    void DrawCurvePiece(CMDC* dc, CMPoint* start, CMPoint* startVector, CMPoint* end, CMPoint* endVector,
                        CMColorRef color, bool highlight, int thickness);
    // The point of dividing point i on the cubic of a piece.
    void GetCenterCtrlPoint(int index, CMPoint* start, CMPoint* startVector, CMPoint* end, CMPoint* endVector,
                            CMPoint* out);
    // Thickness of a piece in model units: staff size x (own width or the score's) / 10.
    int GetThickness();

    // ---- handle editing
    short HitPart(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // Sets a line kind; an apex curve (2 or 3) turned into 0 or 1 gets control vectors through its apex.
    void ConvertToBezier(unsigned char kind);
    // Pulls every control point back between the x of its piece's two points; true when none had to move.
    // correction receives the signed move of largest magnitude.
    bool KeepVectorsInRange(int* correction = nullptr);
    // The ratio for dragging dividing point i of a piece (11 single, 12 first, 13 second) to a point, kept
    // one percent inside its neighbours and within -49..49.
    short GetCenterCtrlXRatioAt(int pieceKind, QPoint* point, int index);

    // ---- object
    void CopyData(CScObject* other) override;
    // The undoable copy: every changed field is recorded.
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    int SetAttribute(int code, int value, void* data) override;

    // The drag state shared by all curves (one drag at a time).
    static void ResetDragState();

protected:
    // Dividing points spread evenly: (i + 1) x 100 / (n + 1) - 50 below n, 0 above, for 15 entries.
    void SpreadCenterCtrl(short count, bool respread);
    bool IsHighlighted(CMDC* dc, CScScore* score);
    bool IsHitTestDraw() const { return m_bHitTestDraw; }
    // The drag shared by ties and slurs (and the fermata's press point).
    static CMPoint& MouseDownPoint();
    static bool& FirstMove();
    // Opens the drag transaction at the first move. Returns whether this is the first move.
    bool BeginDragTransaction(int nameEntry);

private:
    void SetVector(int selector, int dx, int dy);
    short* RatioField(int selector);
    short* VectorYField(int selector);
    bool IsHiddenSuppressed(CMDC* dc, CScScore* score);
    void DrawTieSlurBezier(CMDC* dc, CMPoint p[4], CMColorRef color, bool highlight, int thickness);
    void DrawDottedCurve(CMDC* dc, CMPoint p[4], CMColorRef color, bool highlight, int thickness, int mode);
    void DrawThreePointCurve(CMDC* dc, CMPoint start, CMPoint apexOffset, CMPoint end, CMColorRef color,
                             int thickness, bool dotted);
    void DrawFermataArc(CMDC* dc, CMPoint p[4], CMColorRef color, bool highlight, int thickness);
    void DrawFermataDot(CMDC* dc, CMPoint start, CMPoint startVector, CMPoint end, CMColorRef color,
                        int size);
    void DrawControls(CMDC* dc, CMPoint p[4], bool both);
    bool PixelHit(CMDC* dc, CMPoint point);

    short m_startOffsetX = 0;
    short m_startOffsetY = 0;
    short m_endOffsetX = 0;
    short m_endOffsetY = 0;
    short m_startXVectorRatio = 0;
    short m_startVectorY = 0;
    short m_endXVectorRatio = 0;
    short m_endVectorY = 0;
    unsigned char m_lineKind = 0;
    short m_virEndOffsetX = 0;
    short m_virEndOffsetY = 0;
    short m_virStartOffsetX = 0;
    short m_virStartOffsetY = 0;
    short m_virEndXVectorRatio = 0;
    short m_virEndVectorY = 0;
    short m_virStartXVectorRatio = 0;
    short m_virStartVectorY = 0;
    short m_centerCtrlXRatio[kCenterCtrlEntries] = {};
    short m_centerCtrlCount = 0;
    unsigned char m_tieSlurThick = 0;
    QPointer<CScObject> m_pAnchor;
    unsigned char m_nShapeMode = 0;
    bool m_bHitTestDraw = false;
};

// Control points of a cubic through a start, an apex and an end point (the older apex curves).
void CalcBezierCtrlPoints(CMPoint start, CMPoint apex, CMPoint end, CMPoint* c1, CMPoint* c2);
