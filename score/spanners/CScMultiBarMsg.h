#pragma once

#include <QPair>
#include <QVector>

#include "score/core/CScActionManager.h"
#include "score/core/CScObject.h"

#include <functional>
#include <vector>

class CScBar;
class CScGuideBar;
class CScMultiBarMsgAlias;
class CScPage;
class CScStem;

// The base of the symbols that start in one bar and reach into a later bar of the same staff (kind "MLBA"):
// hairpins, octave lines, trill lines, endings and the other line spanners. The spanner lives in its start
// bar and is anchored there like any bar symbol; its end is a time in the end bar, an x offset from that
// time's column x and a staff step with its offset. Every bar from the start bar to the end bar, the start bar
// included, holds one alias of it (CScMultiBarMsgAlias); the bars draw, hit-test and select the aliases, and
// the spanner answers for each alias which piece (segment) of the line it shows. The aliases are found in the
// bars themselves, so undo and redo, which restore bars' sub-objects, keep them in step.
//
// Stream (before the object base's tags): 50 end time, 51 end x offset, 52 end staff step, 53 end step
// offset, 54 inter bar count, 55 multi-bar id (int16 each, when not 0), then 56 inter duration, 57 its x
// offset, 58 first alias base y (int32, always). Streams before kFirstVersionWithAliases held 51 as the end's
// bar-relative x and 55 as the end time, and no aliases.
class CScMultiBarMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropEndTimeSlice = 50,
        kPropEndTimeSliceOffsetX = 51,
        kPropEndStep = 52,
        kPropEndStepOffset = 53,
        kPropInterBarNum = 54,
        kPropMultiBarMsgID = 55,
        kPropInterDuration = 56,
        kPropInterDurationOffsetX = 57,
        kPropFirstAliasBasePosY = 58,
    };
    // Segment kinds of an alias.
    enum SegmentKind
    {
        SegmentWhole = 0,
        SegmentFirst = 1,
        SegmentMiddle = 2,
        SegmentLast = 3,
        SegmentNone = 4,
    };
    // The line stays horizontal while its ends are dragged.
    static constexpr unsigned int kFlagHorizoned = 1u << 8;
    // The first stream version that stores aliases and the end as a time with an x offset.
    static constexpr unsigned short kFirstVersionWithAliases = 1042;
    // Streams before this kept a page object's start by its x alone.
    static constexpr unsigned short kFirstVersionWithPageAnchors = 773;

    Q_INVOKABLE explicit CScMultiBarMsg(CScObject* superObject = nullptr);

    // ---- end anchor
    int GetEndTimeSlice() const { return m_nEndTimeSlice; }
    short GetEndTimeSliceOffsetX() const { return m_nEndTimeSliceOffsetX; }
    short GetEndStaffStep() const { return m_nEndStep; }
    short GetEndStaffStepOffsetY() const { return m_nEndStepOffset; }
    int GetEndStep() const { return m_nEndStep; }
    int GetEndStepOffset() const { return m_nEndStepOffset; }
    int GetInterBarNum() const { return m_nInterBarNum; }
    int GetMultiBarMsgID() const { return m_nMultiBarMsgID; }
    void SetMultiBarMsgID(int id) { m_nMultiBarMsgID = static_cast<short>(id); }
    // The spanner's index among the spanners of its bar: the id the stream pairs with the bar's number.
    int GetIndexInBar() const;
    int GetInterDuration() const { return m_nInterDuration; }
    int GetInterDurationOffsetX() const { return m_nInterDurationOffsetX; }
    int GetFirstAliasBasePosY() const { return m_nFirstAliasBasePosY; }
    // Kept, without a record, each time the first piece is drawn with its handles: a paste gives it back.
    void SetFirstAliasBasePosY(int y) { m_nFirstAliasBasePosY = y; }
    bool IsHorizoned() const { return GetFlag(kFlagHorizoned); }
    void SetHorizoned(bool on) { SetFlag(kFlagHorizoned, on, true); }

    // Recorded setters.
    void SetEndTimeSlice(int ticks);
    void SetEndTimeSliceOffsetX(short offset);
    void SetEndStaffStep(short step);
    void SetEndStaffStepOffsetY(short offset);
    void SetInterBarNum(int count);

    CScBar* GetStartBar() const;
    // The staff's bar with number start bar number + inter bar count; null outside a staff's bar or past the
    // staff's last bar.
    CScBar* GetEndBar() const;
    // The end relative to the end bar: the column x of the end time plus the x offset, and the staff step's y
    // plus its offset. (0, 0) without an end bar.
    CMPoint GetEndPoint();
    // The end's x relative to the end bar (the x of GetEndPoint).
    int GetEndX();
    // Puts the end at a bar-relative x of the end bar, keeping the end time: the offset becomes what x lies
    // beyond the time's column x.
    void SetEndAtPosX(int x);
    // The end at a point relative to a bar: time and x offset through the bar's column (snapped), step and
    // offset by half the bar's line space. The bar does not change the inter bar count.
    void SetEndPoint(CScBar* bar, CMPoint point);
    void SetEndTimeFromX(int x);
    void SetEndPosYInBar(CScBar* bar, int y);
    void SetEndStepFromY(int y);
    // Places the spanner in its bar at x and y; a time still unset (-1) becomes 0 with the x as its offset.
    // False outside a bar.
    bool AttachToBar(int x, int y);
    // Places the start at a bar-relative x and y with the time under x (snapped, as the end's) and the rest
    // as its offset, so that the start keeps its place when the bar's columns move.
    bool AttachStartAt(int x, int y);
    // For a note of the end bar: the end a line space before the note's next onset where that still lies
    // right of the note, else at the note's time, twice its staff size right of it. Other notes change
    // nothing.
    void SetEndAtNote(CScObject* note);
    void AttachEndToNote(CScObject* note) { SetEndAtNote(note); }
    // A hairpin's end at a time of its end bar where a dynamic stands stops before the dynamic's text
    // (unless lyrics under the staff take that place).
    void StopBeforeDynamicAt(CScBar* endBar, int time);
    // Ticks from the start to the end along the bars; stored with the end's x offset from the start's.
    int CalcInterDuration();
    // The end again from the start and the stored inter duration, after the start moved; an end that would
    // fall before the start collapses onto it, one past the staff's end clings to its last bar's end.
    void UpdateEndFromInterDuration();

    // ---- what the line covers (playback applies a line's effect to these notes, the export closes a line
    // on the last of them)
    // True for a chord, rest or note head of the line's staff from the start time of the start bar to the
    // end time of the end bar, both ends included; false without a start or end bar.
    bool IsNoteInRange(CScObject* note);
    // The last chord the line covers: the latest up to the end time in the end bar, else the latest of the
    // nearest bar in between that has chords, else the latest at or after the start time in the start bar;
    // null when it covers none. Among chords at one time the later in the bar wins.
    CScStem* GetLastCoveredStem();

    // ---- third points (a half-pedal peak, a modulation line's sustain point), anchored as the end is
    // The staff's bar a count of bars after the start bar; null outside the staff.
    CScBar* GetBarAfterStart(int count) const;
    // The x relative to a bar of a time in its column plus an offset; the offset alone without a column.
    static int GetXAtTimeInBar(CScBar* bar, int ticks, int offset);
    // The time under a bar-relative x (snapped) and what x lies beyond that time's column x.
    static void GetTimeAtXInBar(CScBar* bar, int x, short* ticks, short* offset);

    // A leaf's own points anchored so (a half-pedal peak, a modulation line's sustain point, an ending's break
    // points): each a bar count from the start bar, a time in that bar (ticks) and an x offset. They follow bar
    // insertion, deletion and splitting and meter changes as the end does.
    virtual int GetOwnPointCount() const { return 0; }
    virtual void GetOwnPoint(int index, int* count, int* ticks, int* offset) const;
    // Recorded.
    virtual void SetOwnPoint(int index, int count, int ticks, int offset);
    // An own point's bar (null outside the staff) and its place relative to that bar, y 0 ((0, 0) without a
    // bar); its time and offset from an x of a bar's column (snapped), its bar count kept.
    CScBar* GetOwnPointBar(int index) const;
    CMPoint GetOwnPointInBar(int index);
    void SetOwnPointX(int index, CScBar* bar, int x);
    // A point counted back from the end bar goes with the end through bar insertion and deletion.
    virtual bool IsOwnPointFromEnd(int) const { return false; }
    // Pulls points that lie outside the line back into it.
    virtual void KeepOwnPointsInside() {}
    // Bars firstBarNo .. + barCount were inserted after the start bar: later points count them.
    void FollowInsertedBars(int firstBarNo, int barCount);
    // Bars firstBarNo .. + barCount were deleted after the start bar (the line already shrank by those it
    // crossed): a point in one of them goes to the end of the bar before them, a later one counts fewer bars.
    virtual void FollowDeletedBars(int firstBarNo, int barCount);
    // Bar barNo was split at splitTime into itself and the bar after it: a point at or after that time goes
    // into the new bar.
    void FollowSplitBar(int barNo, int splitTime);
    // How far in ticks each point counted from the start lies behind the start (-1 for those counted from
    // the end), and, after the start has moved, the points put back at those distances from it (to the end
    // of the last bar where the bars run out, its x offset then 0).
    QVector<int> GetOwnPointDistances() const;
    void PlaceOwnPointsAtDistances(const QVector<int>& distances);
    // Before a meter change of the bars firstBarNo .. + barCount: each point in them remembers its bar's
    // longest filled duration, or, keeping x (the scan layout), its x.
    void StoreOwnPointsForMeter(int firstBarNo, int barCount, bool keepX);
    // Once a bar has its new duration: each remembered point in it keeps its share of the bar.
    void RescaleOwnPoints(CScBar* bar, int newDuration);
    // Once the columns are laid out again: each point that kept its x takes the time there.
    void RestoreOwnPointsX();

    // ---- meter changes
    int GetEndBarOldDuration() const { return m_nEndBarOldDuration; }
    void StoreEndBarOldDuration();
    int GetEndPosX() const { return m_nEndPosX; }
    void SetEndPosX(int x) { m_nEndPosX = x; }
    void StoreEndPosX();
    // Moves the end to the same relative place in an end bar now newDuration long; a remembered duration of
    // 0 leaves it alone.
    void RescaleEnd(int newDuration);

    // ---- aliases
    // The aliases in the bars from the start bar to the end bar, in bar order.
    int GetAliasCount();
    CScMultiBarMsgAlias* GetAliasAt(int index);
    CScMultiBarMsgAlias* GetAliasInBar(CScBar* bar);
    CScMultiBarMsgAlias* GetStartAlias();
    CScMultiBarMsgAlias* GetEndAlias();
    bool HasAliasInBar(CScBar* bar) { return GetAliasInBar(bar) != nullptr; }
    // Puts an alias into every bar from the start bar to the end bar (a bar that already holds one keeps
    // it). A range that runs past the staff's last bar is shortened to end at that bar's end. With link only
    // the aliases are given their bars as super objects without joining their chains (a drag's image).
    void CreateAliases(bool linkOnly);
    // An alias in a bar, placed at the default step and hidden when the spanner is; a bar that holds one
    // keeps it. Null without a bar.
    CScObject* CreateAliasInBar(CScObject* bar, bool linkOnly);
    // Deletes the aliases in the bars of the range (recorded).
    void DeleteAliases();
    void DeleteAliasInBar(CScBar* bar);
    void PlaceAliasAtDefaultStep(CScObject* alias);

    // ---- segments (relative to an alias's position)
    int GetSegmentKind(CScObject* alias);
    void GetSegmentPoints(CScObject* alias, CMPoint* p1, CMPoint* p2, int kind);
    virtual bool GetEndSegmentPoints(CScMultiBarMsgAlias* alias, CMPoint* p1, CMPoint* p2);
    // Rise per unit of x of the line over the bars; 0 for an end straight above the start.
    float GetSlope();
    int GetWidthToBar(int barNo);
    int GetSystemStartX(CScGuideBar* column);
    // The staff step that clears the selected chords of a run of bars: -12 unless selected chords reach
    // higher than ten half spaces above the staff's top, then two steps beyond the highest of them.
    virtual int GetDefaultStaffStep(CScBar* first, CScBar* second, CScObject* alias);
    int FindTopOfNotes(CScBar* runStart, CScBar* spannerStart, CScObject* alias);

    // ---- drawing and hit tests
    void Draw(CMDC* dc, CScScore* score) override;
    void DrawAliases(CMDC* dc, CScScore* score);
    // The spanner as a drag shows it over the view: its pieces moved by the pointer's way from the press for
    // a body drag, where they stand for a drag of an end. The context's origin is that of the pages.
    void DrawDragPreview(CMDC* dc, CScScore* score, QPoint point);
    // A drag of the body or of an end as the release would leave it at the pointer (a point in the
    // spanner's frame): the release's work is done, drawn and taken back, the score and its history as they
    // were. Inside an open step it falls back to the moved drawing.
    void DrawDropPreview(CMDC* dc, CScScore* score, QPoint point, int modifiers);
    // Draws one alias's segment with the origin at the alias; the base draws the handles and anchor links.
    virtual void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind);
    // What a piece adds to the outline of what its system staff holds, moved by origin; nothing without a
    // piece or an outline. The base adds the piece's rectangle.
    virtual void AddAliasToRectsBound(CScMultiBarMsgAlias* alias, CMRectsBound* outline, CMPoint origin, bool flag);
    bool IsShowHandles(CMDC* dc, CScScore* score, CScObject* alias);
    // The arrows from a segment's ends to the times they are anchored at, in the start bar and the end bar,
    // drawn with the handles; the area they cover joins the alias's cached rectangle.
    void DrawAnchorLinks(CMDC* dc, CScMultiBarMsgAlias* alias, int kind, CMPoint p1, CMPoint p2);
    // The area of those arrows in the alias's frame, for the refresh of a selected spanner; empty for
    // middle pieces and bars that show nothing.
    CMRect GetAnchorLinkRect(CScMultiBarMsgAlias* alias, int kind, CMPoint p1, CMPoint p2);
    int GetLineWidth(CMDC* dc);
    virtual int GetLineStyle() { return 0; }
    // The colour a segment draws in: the selection colour on screen for a selected spanner or alias.
    CMColorRef GetSegmentColor(CMDC* dc, CScObject* alias);
    // -1 none, 0 body, 1 start handle, 2 end handle; leaves add their own.
    virtual short AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias);
    virtual void OnAliasDoubleClick() {}
    // Whether the pixel at the point (alias coordinates) is inked by the alias's segment.
    bool IsAliasInkedAt(CMDC* dc, CMPoint point, CScMultiBarMsgAlias* alias);
    virtual bool SetHandleCursor() { return false; }

    // ---- editing
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // The creation drag of a tool's spanner: the spanner has its start placed in a bar; a point relative to
    // a bar of its staff sets the end there (aliases made anew each time).
    virtual bool ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers);
    // The release of a creation drag: true when a spanner was made ("AdMl"), false for a click that moved
    // less than the threshold (device units dx, dy). The tool spanner is reset either way.
    CScMultiBarMsg* FinishCreation(int deviceDx, int deviceDy);
    // The release of a drag of the body (hit part 0) or an end (1, 2) at a point in the spanner's frame: the
    // spanner that stands there afterwards, null when nothing moved (no page or bar under the point).
    CScMultiBarMsg* DropAt(CScScore* score, QPoint point, int modifiers);
    // Escape while the body, an end or one of a kind's own handles (a stick, a hook, a sign, an opening) is
    // dragged: the line stays or goes back as it was, later moves and the release do nothing. False when no
    // such drag is going on.
    bool CancelSpannerDrag();
    bool IsSpannerDragCancelled() const { return m_bSpannerDragCancelled; }
    // Moves the whole spanner to a point relative to a bar of any staff, in one "MvMl" step: the old
    // spanner is deleted (undo restores it with its aliases) and a copy takes its place. In a part score only
    // the offsets change. Returns the spanner that stands there afterwards.
    CScMultiBarMsg* MoveBodyTo(CScBar* bar, CMPoint point);
    // Moves the end to a point relative to a bar of the spanner's staff, in one "MvMl" step; an end before
    // the start stops at the start. In a part score only the end's offsets change. Returns the spanner that
    // stands there afterwards (null without a bar).
    CScMultiBarMsg* MoveEndTo(CScBar* bar, CMPoint point, int modifiers);
    // Moves the start to a point relative to a bar of the spanner's staff, in one "MvMl" step, keeping the
    // end; a start dragged past the end takes the end along. In a part score only the start's offsets
    // change. Returns the spanner that stands there afterwards.
    CScMultiBarMsg* MoveStartTo(CScBar* bar, CMPoint point, int modifiers);
    // The full-score work of the handle drags inside the open step; each returns the spanner that stands
    // afterwards (a kind may replace itself by one anchored elsewhere).
    virtual CScMultiBarMsg* DragStartHandle(CScBar* bar, CMPoint point, int modifiers);
    virtual CScMultiBarMsg* DragEndHandle(CScBar* bar, CMPoint point, int modifiers);
    // Whether a handle dragged past the other end swaps the ends (the drag going on with the other handle)
    // instead of pushing the end along or stopping at the start.
    virtual bool IsSwappingEnds() const { return false; }

    // How far a pointer in the spanner's frame lies below the end point, measured in the frame of the alias
    // that draws the end (the start alias when both share a system staff), and below the start. The pointer
    // is held kHandleDragPageMargin inside the page of the end's (the start's) bar: a hook, stick or opening
    // dragged off the page stops at its edge.
    static constexpr int kHandleDragPageMargin = 12;
    int HeightBelowEnd(CMPoint point);
    int HeightBelowStart(CMPoint point);
    // The selection's press in the spanner's frame.
    CMPoint PressInOwnFrame();

    // Carries the whole spanner to a point relative to a bar of any staff inside the caller's step: a copy
    // takes its place there (its pieces keep their heights), this one is deleted (undo restores it with its
    // aliases). With a nudge record (CScMoveRequest) the copy is reported in its results. Null when nothing
    // moved.
    CScMultiBarMsg* MoveToBar(CScBar* bar, CMPoint point, void* data);
    // A recorded copy of this spanner put into a bar with its start at a bar-relative point, its end
    // re-anchored from the inter duration and its aliases made, taking the heights of this one's pieces.
    // This spanner stays; null when no copy could be made.
    CScMultiBarMsg* PlaceMovedCopy(CScBar* bar, CMPoint point);
    // The arrow-key nudges ("OffX", "OffY"): in a full score the spanner moves to the bar under its moved
    // start (across a system's end to the next or previous system); in a part score only its offsets move.
    // The spanner that stands afterwards, null when nothing moved.
    CScMultiBarMsg* NudgeX(int dx, void* data);
    CScMultiBarMsg* NudgeY(int dy, void* data);
    // "EdBk" and "EdFr": the end to the next or the previous chord or rest of a voice (0 any), grace chords
    // skipped, across bars; without a chord there the end goes to the next or previous bar's end. The end
    // never passes the start; false when nothing changed.
    bool MoveEndToNextNote(int voice);
    bool MoveEndToPrevNote(int voice);
    // The start on the pages: the start bar's place, the start's point and its alias's height.
    CMPoint GetStartOnPages();

    CScBar* FindBarAtPoint(CScPage* page, CMPoint* point, CMPoint* local);
    // The bar under a pointer point of the score's view, with the point in that bar's frame; null off every
    // page and bar.
    CScBar* FindBarUnderPointer(CScScore* score, const QPoint& point, CMPoint* local);
    CMPoint ClampXToBarRow(CMPoint point, CScBar* bar);

    void SetClickedAlias(CScMultiBarMsgAlias* alias);
    CScMultiBarMsgAlias* GetClickedAlias() const;

    // ---- object protocol
    virtual void CopyMultiBarFields(CScMultiBarMsg* other);
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    CScObject* Clone(CScObject* super) override;
    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    void SetSelected(bool on) override;
    void Delete(bool invalidate) override;
    void ResetCachedRect() override;
    void Invalidate() override;
    int SetAttribute(int code, int value, void* data) override;

    // Finishes a spanner read from a stream of the old form (end x, no aliases), once the bars are linked to
    // their columns: the stored end x becomes the offset from the end time's x.
    void ResolveLegacyEnd();

protected:
    void DrawCtrlPointAt(CMDC* dc, CMPoint point);
    // A drag of a leaf's own handle (a stick, a hook, a label, a gap) is one "ChMP" step: the first move
    // opens it and selects the spanner (true from the move that opened it), the release closes it without
    // completion.
    bool BeginOwnHandleDrag(CScScore* score);
    void EndOwnHandleDrag(CScScore* score);
    // A point in the spanner's own frame (as the mouse hands it) on the pages, and the bar of the spanner's
    // staff under it with the point in that bar; null off every page or bar.
    CMPoint OwnFrameToPages(CMPoint point);
    CScBar* FindOwnStaffBarAt(CScScore* score, CMPoint onPages, CMPoint* local);
    // One "ChME" step for the release of a leaf's own handle; the leaf of every related score completes it
    // with this one as the data (CompleteAction).
    void ChangeInOneStep(CScScore* score, const std::function<void()>& change);
    // A copy of this spanner put into a bar in its place: the copy is placed by the function before its
    // aliases are made, this one is deleted (undo restores it with its aliases) and the copy is selected.
    // Null when no copy could be made.
    // Ends a handle drag's step: a spanner replaced by another is recorded as the new one in its bar.
    void EndHandleStep(bool opened, CScScore* score, CScMultiBarMsg* standing);
    CScMultiBarMsg* ReplaceInBar(CScBar* bar, const std::function<void(CScMultiBarMsg*)>& place);
    // The height over its bar and the shown or hidden state the user gave a piece (a Ctrl drag lifts a piece
    // alone, a deleted piece is hidden). A handle drag makes the pieces anew; they keep these: a piece between
    // the ends stays with its bar, the start's and the end's pieces go with the ends. The end's piece stands
    // at the start's height where both share a system staff, since only the start's piece shows there.
    struct PieceLook
    {
        int y = 0;
        bool visible = true;
        bool known = false;
    };
    struct PieceLooks
    {
        QVector<QPair<CScBar*, PieceLook>> between;
        PieceLook start;
        PieceLook end;
    };
    PieceLooks GetPieceLooks();
    // The start's piece of target takes start, its end's piece end (one piece of a line in one bar takes
    // start), each piece between them the look its bar had.
    static void GivePieceLooks(CScMultiBarMsg* target, const PieceLooks& looks, const PieceLook& start,
                               const PieceLook& end);
    // Whether two bars stand on one system staff.
    static bool ShareSystemStaff(CScBar* a, CScBar* b);
    // The creation drag of a kind drawn either way: the line runs from the earlier to the later of the
    // press (a bar and a point in it) and the pointer. *reversed tells whether the pointer lies before the
    // press, the line then ending at the press. With the rule-13 modifiers or the horizontal flag the end
    // that moves takes the fixed end's height.
    bool ExtendCreationEitherWay(CScBar* anchor, CMPoint anchorPoint, CScBar* bar, CMPoint point, int modifiers,
                                 bool* reversed);
    // The creation drag of a level kind that never runs backwards: an end before the start, or less than
    // nearest after it, stands length after the start, in the start bar at the start's height.
    bool ExtendCreationForward(CScBar* bar, CMPoint point, int modifiers, int nearest, int length);
    // A handle dragged past the other end swaps the ends: a copy runs from the other end to the pointer, and
    // its hit part becomes the other handle's so that the rest of the drag moves the pointer's end. The
    // callback finishes the copy's own fields. Null when the pointer is not past the other end.
    CScMultiBarMsg* SwapStartPastEnd(CScBar* bar, CMPoint point, int modifiers,
                                     const std::function<void(CScMultiBarMsg*)>& finish);
    CScMultiBarMsg* SwapEndPastStart(CScBar* bar, CMPoint point, int modifiers,
                                     const std::function<void(CScMultiBarMsg*)>& finish);
    // The end bar moved later or earlier inside the staff, the aliases made or deleted on the way; the new
    // end piece keeps the old end piece's height.
    void ExtendEndToBar(CScBar* target);
    void ShortenEndToBar(CScBar* target);
    // Scales a value by the new / old size of a "ChSS" value (old × 1000 + new); false below 1000.
    static bool ScaleBySizeChange(int value, short* target);

private:
    short m_nEndTimeSlice = 0;
    short m_nEndTimeSliceOffsetX = 0;
    short m_nEndStep = 0;
    short m_nEndStepOffset = 0;
    short m_nInterBarNum = 0;
    short m_nMultiBarMsgID = 0;
    int m_nInterDuration = 0;
    int m_nInterDurationOffsetX = 0;
    int m_nFirstAliasBasePosY = 0;
    int m_nEndBarOldDuration = 0;
    int m_nEndPosX = 0;
    // An end x read from an old stream, waiting for the bars' columns.
    bool m_bLegacyEndX = false;
    short m_nLegacyEndX = 0;
    QPointer<CScMultiBarMsgAlias> m_pClickedAlias;
    CMPoint m_ptCreationStart;
    // A drag of the body or an end taken back with Escape, until its release; never stored or copied.
    bool m_bSpannerDragCancelled = false;
    // An own handle's drag opened its step here, and where the history stood before it.
    bool m_bOwnHandleDrag = false;
    CScActionManager::Checkpoint m_ownDragCheckpoint;
    // What a meter change remembers of each own point; never stored or copied.
    struct OwnPointMemory
    {
        int index;
        int oldDuration;
        int oldX;
        bool keepX;
    };
    std::vector<OwnPointMemory> m_ownPointMemory;
};
