#pragma once

#include "score/core/CScActionManager.h"
#include "score/spanners/CScMultiBarMsg.h"

class CScStaff;

// A volta bracket (kind "ENDI"): the label printed in it ("1.", "1,2.", "1-3."), the line type, the label's
// font and the passes of a repeat in which the bracketed bars are played (bit n - 1 for pass n).
//
// Stream (version 1046 on): 101 font record (int32 size, style byte, counted family; a family of no
// characters is a bracket without one of its own), 100 label (when not empty), 103 start hook height, 115 end
// hook height, 105 label x, 106 label y (int16 each, always), 107 line type (byte, when not 0), 108 passes
// (int32, when not 0), 109 to 114 the break (int16 each, always). Streams before 1046 held 100 label
// (always), 101 family (when set), 102 size (int16), 103 style (byte), 107, 108 (always) and the break tags
// when not 0; such a bracket's hooks and label place come from its staff's line space, as a new one's do.
class CScEndingMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    // The label size of a bracket made outside a score, or read from a stream that does not hold its font.
    static constexpr short kPlainFontSize = 12;
    enum Property
    {
        kPropLabel = 100,
        kPropFont = 101,
        // Undo ids of the font's size and style; the stream keeps them in the font record.
        kPropFontSize = 102,
        kPropFontStyle = 104,
        kPropStaHeight = 103,
        kPropLabelX = 105,
        kPropLabelY = 106,
        kPropLineType = 107,
        kPropVerses = 108,
        kPropBrkStaInterBarNum = 109,
        kPropBrkEndInterBarNum = 110,
        kPropBrkStaTimeSlice = 111,
        kPropBrkStaTimeSliceOffsetX = 112,
        kPropBrkEndTimeSlice = 113,
        kPropBrkEndTimeSliceOffsetX = 114,
        kPropEndHeight = 115,
    };
    // The tags of the font's size and style in streams before kFirstVersionWithGeometry.
    static constexpr unsigned char kOldTagFontSize = 102;
    static constexpr unsigned char kOldTagFontStyle = 103;
    // The first stream version that stores the hooks, the label's place and the font as one record.
    static constexpr unsigned short kFirstVersionWithGeometry = 1046;
    // Hit parts of the bracket besides the spanner's.
    static constexpr short kPartLabel = 3;
    static constexpr short kPartStartHook = 500;
    static constexpr short kPartEndHook = 501;
    static constexpr short kPartBreakStart = 502;
    static constexpr short kPartBreakEnd = 503;

    Q_INVOKABLE explicit CScEndingMsg(CScObject* superObject = nullptr);

    CMString GetLabel() const { return m_label; }
    unsigned char GetLineType() const { return m_nLineType; }
    CMString GetFontName() const { return m_fontName; }
    // The family the label is drawn in: a bracket without one of its own (imported, or placed new) takes
    // Times New Roman.
    CMString GetDrawnFontName() const;
    short GetFontSize() const { return m_nFontSize; }
    unsigned char GetFontStyle() const { return m_nFontStyle; }
    int GetVerses() const { return m_nVerses; }

    void SetLabel(const QString& label);
    void SetLineType(unsigned char type);
    // Family, point size and style bits of the font.
    void SetFont(const CMString& family, int size, int style);
    void SetVerses(int mask);
    // Gives the bar columns of the bracket's bars (its start bar and the bar count after it, in its staff)
    // its passes as their play-pass mask.
    void UpdateGuideBarVerses();
    // The bracket's geometry, in model units: the hooks' lengths down from the line and the label's baseline
    // start from the start point. A new bracket lays them out from its staff's line space. Recorded.
    short GetStaHeight() const { return m_nStaHeight; }
    short GetEndHeight() const { return m_nEndHeight; }
    short GetLabelX() const { return m_nLabelX; }
    short GetLabelY() const { return m_nLabelY; }
    CMPoint GetLabelPos() const { return CMPoint(m_nLabelX, m_nLabelY); }
    void SetStaHeight(short height);
    void SetEndHeight(short height);
    void SetLabelX(short x);
    void SetLabelY(short y);
    void SetLabelPos(short x, short y)
    {
        SetLabelX(x);
        SetLabelY(y);
    }

    // Where the bracket's parts meet at a system break: the break start lies the start count of bars after
    // the start bar at its time and x offset, the break end the end count before the end bar (time -1: at
    // the column's left edge). Recorded.
    short GetBrkStaInterBarNum() const { return m_aBreak[0]; }
    short GetBrkEndInterBarNum() const { return m_aBreak[1]; }
    short GetBrkStaTimeSlice() const { return m_aBreak[2]; }
    short GetBrkStaTimeSliceOffsetX() const { return m_aBreak[3]; }
    short GetBrkEndTimeSlice() const { return m_aBreak[4]; }
    short GetBrkEndTimeSliceOffsetX() const { return m_aBreak[5]; }
    void SetBrkStaInterBarNum(short count) { SetBreakValue(0, count); }
    void SetBrkEndInterBarNum(short count) { SetBreakValue(1, count); }
    void SetBrkStaTimeSlice(short time) { SetBreakValue(2, time); }
    void SetBrkStaTimeSliceOffsetX(short offset) { SetBreakValue(3, offset); }
    void SetBrkEndTimeSlice(short time) { SetBreakValue(4, time); }
    void SetBrkEndTimeSliceOffsetX(short offset) { SetBreakValue(5, offset); }

    // Makes the brackets of every staff agree with this one over its run: the widest range of bars around its
    // own bars whose columns carry its passes once its own columns have them. In its own staff no other
    // bracket starts in the run and one reaching in from the left with other passes ends before it (one
    // reaching past it is split around it); in every other staff one bracket covers exactly the run with
    // these passes and label, drawn with this one's line type, and brackets running past the run start after
    // it. This bracket is left as it is. A bracket moved to start in another bar, or split around the run,
    // keeps its object id (the part scores find it by that id). The run's first and last bar numbers come
    // back through the pointers that are given.
    void SyncStaves(int* first, int* last);
    // Starts the bracket at its bar's left (after a system's opening signs) and keeps gaps to the brackets
    // beside it in the same system: a bracket starting in the next bar moves 8 right and this one's end 12
    // left; a bracket ending in the previous bar within 12 of its bar line ends 12 before it and this one
    // starts 8 in. Nothing outside a bar or without an end bar.
    void AdjustToNeighbours();
    // The first alias in a bar whose spanner is a volta bracket, or null.
    static CScMultiBarMsgAlias* FindEndingAliasInBar(CScBar* bar);

    // The bars the break of line types 4 and 5 starts and ends in: the start bar's staff's bars the break
    // counts after the start and before the end. Null when the staff has no such bar, or the bar lies outside
    // the bracket (counts from a file written elsewhere): the bracket then draws without a break.
    CScBar* GetBrkStaBar() const;
    CScBar* GetBrkEndBar() const;
    // The two break points as the bracket's own points: the start break counted from the start bar, the end
    // break from the end bar (given here from the start bar), so that it goes with the end through bar edits.
    int GetOwnPointCount() const override { return 2; }
    void GetOwnPoint(int index, int* count, int* ticks, int* offset) const override;
    void SetOwnPoint(int index, int count, int ticks, int offset) override;
    bool IsOwnPointFromEnd(int index) const override { return index == 1; }
    // A bracket left over one bar (its other bars deleted) has no room for a gap: a line with a break becomes
    // the same line without one.
    void KeepOwnPointsInside() override;
    // Bars deleted inside the bracket: when the break's two bars meet (or cross) in the bars that are left,
    // the break is reset to the gap from the end of the first bar to the left edge of the last one.
    void FollowDeletedBars(int firstBarNo, int barCount) override;
    // The line over the piece of one alias: the start hook, the line with its break, the end hook by the line
    // type, and the label in the first piece; the piece's rectangle becomes the alias's cached rectangle.
    void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind) override;
    // The line of the piece, 4 above and below, and in the first piece the label; the hooks are left out.
    void AddAliasToRectsBound(CScMultiBarMsgAlias* alias, CMRectsBound* outline, CMPoint origin, bool flag) override;
    // The label's rectangle as drawn from the start point, measured on a context that paints nothing.
    CMRect MeasureLabelRect(CMPoint start);
    // The label at its offset from the start point, in the label's font; the label's rectangle is kept.
    void DrawLabel(CMDC* dc, CMPoint start);
    CMRect GetLabelRect() const { return m_rectLabel; }

    // ---- the handles of a placed bracket
    // Hit parts in a piece's frame, as the piece is drawn: the break points (types 4 and 5), the lower ends
    // of the start hook and of the end hook (not for the open types), the label, then the spanner's parts.
    short AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias) override;
    // Outside the tool a dragged handle follows the pointer, each drag one undo step named by its handle:
    // "ESta" the start and "EEnd" the end (each within its own bar: a bracket belongs to its bars), "ChMP" a
    // hook's end, "ChMA" the label, "EBkS" and "EBkE" the break points (kept between the start, each other
    // and the end). The release ends the step; a body drag is the spanner's.
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    // A piece moved up or down on its own by a distance: the hooks it draws keep their lower ends where they
    // were, growing or shrinking by as much.
    void KeepHookEndsOnPieceMove(CScMultiBarMsgAlias* alias, int distance);
    // Escape during a handle drag: the drag's step is taken back as though never made, and the rest of the
    // drag changes nothing. False when no handle of this bracket is being dragged.
    bool CancelHandleDrag();

    // ---- the volta tool (this object is the tool's template while the score is in edit status)
    // The press starts the template in the bar under the pointer, the drag shows it up to the right edge of
    // the bar under the pointer (never before its start bar), and the release asks the volta dialog about
    // these bars: OK places the bracket, Cancel nothing. Outside the tool a press on a handle of the selected
    // bracket is taken by the piece that shows it, wherever the handle lies.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    bool ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers) override;
    // Asks the volta dialog about a new bracket over bars from .. to of a staff (from 0), proposing the
    // template's passes, label and line type, or those of the bracket already starting in the first bar (whose
    // hooks, label place and colour the new one keeps). On OK
    // one "AdEd" step places the bracket over the bars the dialog gave, makes every staff agree with it
    // (SyncStaves), stamps the columns' passes, gives it the default break and the gaps to its neighbours.
    // The template is reset either way. The placed bracket, null when nothing was placed.
    CScEndingMsg* PlaceOverBars(CScStaff* staff, int from, int to);
    // A double click: the volta dialog over this bracket, its bars and passes fixed; OK gives label, line
    // type, font and passes to this bracket and to the first bracket of its start bar in every other staff,
    // in one "ChME" step (a change between line types without a break and with one gives the default break).
    void OnAliasDoubleClick() override;
    // The double click on a selected bracket (a point in its own frame) opens the dialog when it falls on one
    // of its pieces.
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    // The gap of line types 4 and 5 from the end of the first bar to the start of the last one (to the first
    // time of the last bar when that bar opens a system).
    void SetDefaultBreak();

    // "1. " for pass 1, "2. " for pass 2 ... in pass order, for each pass of the mask; empty for mask 0.
    static CMString MakeDefaultLabel(int verses);
    // "ChKn" steps the line type 0, 2, 4, 5, 0 (and 1, 3, 1), "EnTp" sets it, both on the bracket of the same
    // bar in every staff; "EnTe" gives this bracket the label (a CMString); "ChSS" scales hooks, label place
    // and font size; "OffY" moves every piece. "FtNm" (a CMString), "FtSt" (a style byte) and "FtSz" (an int,
    // none for a value of -1) change one of the label font's family, style and size; "EStP" gives the label
    // the score's font and colour for volta labels. Horizontal nudges and the end-to-chord steps leave a
    // bracket alone: it belongs to its bars.
    int SetAttribute(int code, int value, void* data) override;

    // The same volta in the other scores of the book (the full score and its parts) follows an edit of this
    // one, the data being the edited bracket: "ChMA" its label place, "ChME" its label, line type, passes
    // and font face and style (each score keeps its own point size), "ESta" / "EEnd" its start / end, "EBkS"
    // / "EBkE" its break points. A hook's length stays each score's own: it is measured in that score's
    // staff size.
    void CompleteAction(int code, void* data) override;

    void CopyData(CScObject* other) override;
    // Deleted by any path (the selection, the book's other scores, a bar range), the bracket's bar columns
    // take their passes from the brackets that are left.
    void Delete(bool invalidate) override;
    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    void SetBreakValue(int index, short value);
    // One move of a handle drag, the pointer on the pages.
    void DragHandle(short part, CMPoint point);
    void DragBreakPoint(bool end, CMPoint onPages);
    // The x of a break point relative to its bar (time -1: the column's left edge).
    int GetBreakX(bool end) const;
    // Where the label's place counts from, on the pages: the start point in the start piece.
    CMPoint LabelOrigin();
    // Another staff's bracket of the same volta takes a line type as a double click gives it: the default
    // break when it changes between a line without a break and one with, and its end hook back when it
    // closes again. Nothing when it has the type already.
    void TakeLineType(unsigned char type);
    // The "AdEd" step of PlaceOverBars: a bracket of the chosen passes, label, line type, font, hooks, label
    // place and colour over a bar and the bar count after it.
    CScEndingMsg* PlaceCopy(CScScore* score, CScBar* bar, CScEndingMsg* chosen, int barCount);
    short m_aBreak[6] = {};
    CMString m_label;
    CMString m_fontName;
    short m_nFontSize = kPlainFontSize;
    unsigned char m_nFontStyle = 0;
    unsigned char m_nLineType = 0;
    int m_nVerses = 1;
    short m_nStaHeight = 0;
    short m_nEndHeight = 0;
    short m_nLabelX = 0;
    short m_nLabelY = 0;
    CMRect m_rectLabel;
    // A handle drag: whether its first move opened a step, whether Escape took it back, the history position
    // before it, and the label's grab point (the press less the label's place).
    bool m_bHandleDrag = false;
    bool m_bDragCancelled = false;
    CScActionManager::Checkpoint m_dragCheckpoint;
    CMPoint m_ptLabelGrab;
};
