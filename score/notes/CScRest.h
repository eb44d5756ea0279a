#pragma once

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "score/notes/CScBaseNote.h"

class CScScore;

// A rest (kind "REST"): a note without heads. On top of the note base it keeps a size in percent, a rest type
// (0 normal, 1 rhythm slash), the cached drawn width and the view bar: a bar of another staff in which the
// rest is shown (that bar then holds an alias standing for it).
//
// Own stream tags, written before the note base's and only when not at their default: 101 type, 100 size,
// 102 the score-wide number of the view bar's staff. While a score is read that number waits in its own
// member until every staff exists; the view-bar link only ever holds a bar.
class CScRest : public CScBaseNote
{
    Q_OBJECT

public:
    enum Property
    {
        kPropSizePercent = 100,
        kPropRestType = 101,
        kPropViewBar = 102,
    };
    // A whole-bar rest in the source of a copy (the paste turns it back into one).
    static constexpr unsigned int kFlagMeasRestInCopy = 1u << 20;
    // A hidden rest recognition put in to hold a voice's silent time (a late voice's start, a gap the page
    // prints no rest in): the voice has no music there, which the export says with a move on. Stored with the
    // rest, so that the score saved and opened again, in either layout, still knows it.
    static constexpr unsigned int kFlagHoldsSilence = 1u << 22;

    Q_INVOKABLE explicit CScRest(CScObject* superObject);

    unsigned char GetRestType() const { return m_nRestType; }
    void SetRestType(unsigned char type);
    int GetSizePercent() override { return m_nSizePercent; }
    void SetSizePercent(short percent);
    CScBar* GetViewBarInStaffStep() const;
    void SetViewBarInStaffStep(CScObject* bar);
    // The view bar when set, else the rest's own bar.
    CScBar* GetShownBar() const;
    bool HasPendingViewStaff() const { return m_nPendingViewStaffNo >= 0; }

    void SetRestWidth(int width) { m_nRestWidth = width; }
    // The cached width, measured from the glyph box first when nothing is cached.
    int GetRestWidth();

    bool IsMeasRestInCopy() const { return GetFlag(kFlagMeasRestInCopy); }
    void SetMeasRestInCopy(bool on) { SetFlag(kFlagMeasRestInCopy, on, true); }
    bool HoldsSilence() const { return GetFlag(kFlagHoldsSilence); }
    void SetHoldsSilence(bool on) { SetFlag(kFlagHoldsSilence, on, true); }

    // A whole rest without dots, alone in its voice in its bar, outside the scan layout.
    bool IsMeasureRest();
    // The glyph of the rest and through offsetY (when given) the vertical offset of its origin.
    QChar GetRestGlyph(int* offsetY);
    // How far the drawing moves from the rest's own position: whole-bar centring and the view bar.
    CMPoint GetDrawOffset();
    // The default y for a voice placement (1 upper, 2 lower, 0 single; negative: the voice's direction),
    // by the staff-line kind at the bar start and the note type.
    int GetVoiceOffsetY(int placement);
    // 2 below the reference, 1 above, 0 at it.
    int GetOffsetSide();

    // Puts the view-bar alias into the view bar, or takes it out and clears the view bar (recorded).
    void AddViewBarAlias();
    void RemoveViewBarAlias();
    // After a score chunk is read: the staff numbers waiting in the score's rest list become view bars (the
    // bar of the same number in that staff); a number naming no staff or bar leaves the rest in its own bar.
    static void ResolveViewBarsAfterRead(CScScore* score);

    // ---- drawing (model units, the rest's own origin)
    // The glyph (normal staves) with the ledger lines of breve, whole and half rests; the width drawn.
    int DrawRestGlyph(CMDC* dc);
    // The lines a breve, whole or half rest needs off the staff lines, each 2 units thick.
    void DrawLedgerLines(CMDC* dc, int glyphWidth);
    int GetLedgerLineCount();
    void DrawDots(CMDC* dc);
    // Number staves: the digit "0", underlines for eighths and shorter, a dash per further quarter of a
    // longer rest; the width of the digit.
    int DrawDigits(CMDC* dc);
    // Where a number staff's dashes of a long rest end (x from the rest): the next note's place in a bar,
    // else two digits a quarter.
    int GetDashEndX(int digitWidth);
    void Draw(CMDC* dc, CScScore* score) override;

    // The y of the dots by note type (model units, relative to the rest's position).
    int GetDotOffsetY();
    // Hit part 1 is the dot handle.
    static constexpr short kPartDotHandle = 1;
    // The drag directions a body drag settles on: 3 vertical, 4 horizontal.
    static constexpr short kPartDragVertical = 3;
    static constexpr short kPartDragHorizontal = 4;
    // In insertion mode the pointing hand; else the hit part is stored and shown: the body the pointing
    // hand, the dot handle and the drag directions the horizontal-resize cursor; anything else the base's.
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    // The dot handle followed to the point's x (the point relative to the rest's bar's page): the dot offset
    // is the distance from the rest, at least 1 and at most four line spaces at the rest's size, as a
    // chord's dot handle stops. Recorded; the area is invalidated before and after.
    void DragDotHandle(int pointX);

    // ---- commands (CScRest_Commands.cpp)
    // Fermata marks, sizes (kept within 1..400), the rest type, visibility, key moves and staff moves before
    // the note base's commands; codes the rest does not know go to the base and then to every child.
    int SetAttribute(int code, int value, void* data) override;
    // "NoEE" repeats a key move in the other scores of the book.
    void CompleteAction(int code, void* data) override;
    // Keys 3 and 5 half a line space up, 4 and 6 down, 7 two line spaces up, 8 down; others nothing.
    void MoveByKey(unsigned char key);
    // Shows the rest in the bar of the staff above (1) or below (2) the one it is shown in, past hidden
    // staves; back in its own staff the view bar is cleared. Only between ordinary staves.
    void MoveToStaff(unsigned char direction);
    // A whole-bar rest moves sideways by its offset from the time slice; a vertical move re-lays its links.
    int MoveBy(int dx, int dy) override;

    // CScBaseNote operations.
    bool IsEditableInCurrentVoice() override;
    unsigned char ApplyAutoDirection() override;
    void UpdateDotPosX() override;
    // Where the dots stand (x from the rest): the stored offset, or, while none was ever set (0; a drag
    // stops at 1), the place UpdateDotPosX would give. A rest read or imported with its dots has none.
    int GetRestDotX();
    // A rest the bar made from a template (the palette's, the caret's) takes the template's looks, its
    // voice's default height and its dots' place before the note base beams it.
    void OnInserted(CScBaseNote* templateNote) override;

    // CScObject operations.
    void CopyRestFields(CScRest* other);
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    // Also takes the rest's alias out of the bar that shows it, so no bar keeps a view of a deleted rest.
    bool OnDelete(bool invalidate) override;
    CMRect GetBoundRect() override;
    // What the rest draws of itself beyond its glyph (ledger lines, dots, a number staff's underlines and
    // dashes) with its links, at the drawing offset, so that a change repaints all of it.
    CMRect GetTotalBoundRect() override;
    // The room the brackets go round, in the rest's own frame: the drawing moves the context by the drawing
    // offset before it draws them.
    CMRect GetSelectionRect() override;
    CMRect GetHeadRect() override { return GetBoundRect(); }
    short HitPart(CMDC* dc, QPoint* point) override;
    // ---- mouse (CScRest_Mouse.cpp); points in the frame the view hands to the rest
    // In insertion mode the palette rest is placed into the bar under the page point (only where its
    // number-staff flag matches the staff) and stays on the page for the next click; true when placed.
    // Otherwise a press on the rest selects it with the modifiers; elsewhere the base's handling. The drags measure
    // from the selection's drag start, which the view sets at the press.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // A drag, one "CReI" transaction from the first move: the body settles on a vertical drag (in whole
    // steps, the marks placed again) or a horizontal one (a whole-bar rest shifts, in the scan layout the rest
    // moves, any other rest drags its column's time slice); the dot handle follows the point's x.
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    // Ends a drag: a dragged time slice keeps its place as an offset, and the transaction closes.
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;

private:
    int GetFontSize();
    bool PlaceFromPalette(QPoint point, int modifiers);
    // The rest waiting to be placed, drawn into dc in the bar under the pointer; false off every bar.
    bool DrawPalettePreview(CMDC* dc, QPoint point);
    void ForwardToChildren(int code, int value, void* data);

    short m_nSizePercent = 100;
    unsigned char m_nRestType = 0;
    QPointer<CScObject> m_pViewBar;
    int m_nRestWidth = 0;
    int m_nPendingViewStaffNo = -1;
    // Drag state, neither stored nor recorded: the transaction is open, the column's slice is being dragged,
    // and the rest's absolute position when the drag settled on its direction.
    bool m_bEditStarted = false;
    bool m_bColumnDrag = false;
    bool m_bDragOriginSet = false;
    CMPoint m_dragOrigin;
};
