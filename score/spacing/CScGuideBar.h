#pragma once

#include "foundation/core/CMFraction.h"
#include "score/core/CScObjectList.h"

#include <memory>

class CMPtrArray;
class CScAutoBeamData;
class CScGuideMsg;
class CScLayoutMarkMsg;
class CScTempoMsg;
class CScBar;
class CScLongRest;
class CScPartList;
class CScTimeSlice;

// One column (kind "GBAR"): what the bar with one index is in every staff. It holds the bar time (the nominal
// length as a fraction of a whole note, kept unreduced), upbeat and free-time flags, the repeat passes it
// belongs to, the horizontal geometry shared by all staves, the time slices of all onsets, and the symbols
// that exist once per bar for all staves (tempo marks, long rests, layout mark, ...). Children stay ordered
// by time position.
//
// Geometry, in model units from the column's left edge: view width = note start + pak width + preview width.
// Slice x values are stored in ideal units (0 .. ideal note view width) and shown scaled by pak width / ideal
// note view width from the note start. Durations and times are ticks, 32-bit throughout: a long rest of many
// bars in the scan layout lasts longer than 16 bits hold.
class CScGuideBar : public CScObjectList
{
    Q_OBJECT

public:
    enum Property
    {
        kPropPlayPassMask = 50,
        kPropRepeatBarLine = 53,
        kPropBarTime = 54,
        kPropViewWidth = 58,
        kPropSpaceRatio = 59,
        kPropIdealNoteViewWidth = 60,
        kPropAutoBeamData = 61,
        kPropResetSpaceState = 64,
        // Where the notes start behind the bar's head and the room kept at its end: derived by every layout
        // and never stored, but recorded, so that an undo gives the column back the head room its restored
        // width was shared out with.
        kPropNoteStart = 65,
        kPropWidthPreview = 66,
    };

    // Object flags of a column: 8 it starts a long rest or is covered by one; 9 upbeat; 10 free time.
    static constexpr unsigned int kFlagLongRest = 1u << 8;
    static constexpr unsigned int kFlagUpbeat = 1u << 9;
    static constexpr unsigned int kFlagFreeTime = 1u << 10;
    static constexpr int kMaxSpaceRatio = 400;

    Q_INVOKABLE explicit CScGuideBar(CScObject* superObject);
    ~CScGuideBar() override;

    // ---- navigation and context
    // ----------------------------------------------------------------------------- Place of the column in
    // its guide staff; -1 outside one.
    int GetBarIndex();
    CScGuideBar* GetNextBar() const;
    CScGuideBar* GetPrevBar() const;
    CScPartList* GetPartList();
    // The column's bar in the first visible staff of the system that shows it; null when any step fails.
    CScBar* GetFirstVisibleBar();

    // ---- time
    // -----------------------------------------------------------------------------------------------
    CMFraction GetBarTime() const { return m_barTime; }
    // Whether this column's time differs from the other's term by term, as a printed time does: 6/8 after
    // 3/4 lasts as long but is a change of time.
    bool HasOtherTimeThan(const CScGuideBar& other) const
    {
        return m_barTime.GetNumerator() != other.m_barTime.GetNumerator() ||
               m_barTime.GetDenominator() != other.m_barTime.GetDenominator();
    }
    // Recorded. With recheck every staff's bar of this index has its completeness judged again.
    void SetBarTime(const CMFraction& time, bool recheck);
    // A bar time whose nominal duration is ticks at the score's whole-note ticks.
    void SetBarDuration(int ticks);
    // Whole-note ticks x bar time; 1920 ticks per whole note outside a score.
    int GetBarDuration();
    // The longest filled duration of this column's bars in visible system staves (0 when none); in the scan
    // layout a long rest multiplies it by its merged bar count.
    int GetMaxVisibleBarDuration();
    // The longest duration of this column's bars in all staves, the nominal one when a staff lacks the bar
    // or all are empty; the same long-rest rule.
    int GetMaxDuration();
    bool IsUpbeatBar() const { return GetFlag(kFlagUpbeat); }
    bool IsFreeTimeBar() const { return GetFlag(kFlagFreeTime); }
    bool IsRegularBar() const { return !IsUpbeatBar() && !IsFreeTimeBar(); }
    // Setting one of the two clears the other; one recorded change of the flag word.
    void SetUpbeatBar(bool on);
    void SetFreeTimeBar(bool on);

    // ---- passes and repeats
    // ---------------------------------------------------------------------------------
    int GetPlayPassMask() const { return m_nPlayPassMask; }
    bool IsPlayPass(int pass) const { return pass >= 0 && pass < 32 && (m_nPlayPassMask & (1 << pass)) != 0; }
    void SetPlayPassMask(int mask);
    int GetRepeatBarLine() const { return m_nRepeatBarLine; }
    void SetRepeatBarLine(int bits);
    // Place in a run of neighbouring columns with the same mask: 0 mask 0, 1 start, 3 middle, 2 end, 4
    // single.
    int GetPassMaskRunPos() const;

    // ---- space ratio, widths, spacing state
    // -----------------------------------------------------------------
    // A per-cent value the column keeps and stores: a recognised page gives every column 100, a tempo ramp
    // its bar's start tempo. Recorded; a negative value becomes -1 (none), one above 400 becomes 400.
    short GetSpaceRatio() const { return m_nSpaceRatio; }
    void SetSpaceRatio(short ratio);
    // 0 when the column is hidden.
    int GetViewWidth() const;
    void SetViewWidth(int width);
    int GetIdealNoteViewWidth() const { return m_nIdealNoteViewWidth; }
    void SetIdealNoteViewWidth(int width);
    int GetPakWidth() const { return m_nViewWidth - m_nNoteStart - m_nPreviewWidth; }
    int GetIdealWidth() const;
    bool GetResetSpaceState() const { return m_bResetSpaceState; }
    void SetResetSpaceState(bool on);
    int GetPosNoteStart() const { return m_nNoteStart; }
    void SetPosNoteStart(int x);
    int GetNoteStart() const { return m_nNoteStart; }
    void SetNoteStart(int x) { m_nNoteStart = x; }
    int GetWidthPreview() const { return m_nPreviewWidth; }
    void SetWidthPreview(int width);
    int GetPosClef() const { return m_nPosClef; }
    void SetPosClef(int x) { m_nPosClef = x; }
    int GetPosKeySign() const { return m_nPosKeySign; }
    void SetPosKeySign(int x) { m_nPosKeySign = x; }
    int GetPosRightKeySign() const { return m_nPosRightKeySign; }
    void SetPosRightKeySign(int x) { m_nPosRightKeySign = x; }
    int GetPosTimeSign() const { return m_nPosTimeSign; }
    void SetPosTimeSign(int x) { m_nPosTimeSign = x; }
    int GetPosRightTimeSign() const { return m_nPosRightTimeSign; }
    void SetPosRightTimeSign(int x) { m_nPosRightTimeSign = x; }
    int GetPosRightTimeSignEnd() const { return m_nPosRightTimeSignEnd; }
    void SetPosRightTimeSignEnd(int x) { m_nPosRightTimeSignEnd = x; }
    // The width of one note head, the unit of snapping; measured on first use.
    int GetNoteHeadWidth();
    void SetNoteHeadWidth(int width) { m_nNoteHeadWidth = width; }

    // ---- spacing
    // --------------------------------------------------------------------------------------------
    // Invalidates the column, spaces it and invalidates it again (old and new areas).
    void RecalcSpacing();
    // The spring model or the simple placement, as the score's note-space settings choose; false without a
    // score or its settings.
    bool CalcSpacing();
    // Every onset proportionally to its time over a width that grows with the bar's length.
    bool CalcSimpleSpacing();
    // Rebuilds the springs while the reset flag asks for it, clears the user offsets and the flag, and places
    // the slices for the present pak width.
    bool CalcSpringSpacing();
    int GetNoteSpaceWidth(unsigned char kind, unsigned char durationIndex);
    // The column's springs at rest (owned; built by RebuildSpringArray).
    CMPtrArray* GetSpringArray() { return m_pSpringArray.get(); }
    void ClearSpringArray();
    void RebuildSpringArray();
    // Every slice's user offset back to 0 (recorded).
    void ClearTimeSliceOffsets();
    // Moves each slice with a positive user offset (per mille of the ideal note view width) to the right,
    // never past the slice after it.
    void ApplyTimeSliceOffsets();
    int CalcPakWidth() const { return GetPakWidth(); }

    // ---- auto-beam data
    // -------------------------------------------------------------------------------------
    CScAutoBeamData* GetAutoBeamData() const;
    // The column keeps its own copy of the source; null deletes the column's data.
    void SetAutoBeamData(CScAutoBeamData* source);

    // ---- layout mark
    // ---------------------------------------------------------------------------------------- Kind "LyMk": 0
    // none, 1 system break, 2 page break. Setting a kind creates the mark when missing.
    CScObject* GetLayoutMark();
    unsigned char GetLayoutMarkKind();
    void SetLayoutMarkKind(unsigned char kind);
    unsigned char GetPrevLayoutMarkKind();
    // Gives an existing mark to this column, which deletes its own: the greater of the two breaks stays.
    void TakeLayoutMark(CScLayoutMarkMsg* mark);

    // ---- guide symbols
    // -------------------------------------------------------------------------------------- Numbers the
    // guide symbols 0, 1, 2 ... in child order (done before writing).
    void NumberGuideMsgs();
    // The offset of the bar number the score-wide update last removed from this column, so that a number it
    // makes here again keeps the user's offset (run-time only; a stored number keeps its own).
    bool GetKeptBarNumberOffset(short* offset) const
    {
        if (m_bKeptBarNumberOffset && offset)
            *offset = m_nKeptBarNumberOffset;
        return m_bKeptBarNumberOffset;
    }
    void KeepBarNumberOffset(short offset)
    {
        m_nKeptBarNumberOffset = offset;
        m_bKeptBarNumberOffset = true;
    }
    CScGuideMsg* FindGuideMsgByID(int id);
    void OnGuideMsgMoved(CScObject*) {}
    // Creates a tempo mark of tempo (quarter notes per minute) in the column, shown in the note unit of the
    // preferences, from a source mark (copied, with its aliases' places) or visible as asked. Null when the
    // source lies in no column.
    CScTempoMsg* AddTempoMsg(CScTempoMsg* source, int tempo, bool visible);
    // Where line spanners that begin at the column's start begin: before the first note's space.
    int GetPosBeforeNoteStart();

    // ---- long rests
    // -----------------------------------------------------------------------------------------
    bool IsLongRestBar() const { return GetFlag(kFlagLongRest); }
    CScLongRest* GetLongRest();
    // Bars of the long rest that starts here; 0 when none (a covered column answers 0).
    int GetLongRestBarCount();
    // True when no bar of the count columns from this one holds a lyric or a chord.
    bool IsLongRestRangeEmpty(short count);
    void ClearColumnContent(bool keepOthers, bool deleteContent);
    void ShowCoveredColumns(int count, bool show);
    // Gives the column a long rest of count bars (an existing rest takes the new count) and hides the columns
    // it covers.
    void MakeLongRest(int count, bool deleteContent);
    void SetLongRest(int count, bool deleteContent) { MakeLongRest(count, deleteContent); }
    // False without a long rest; else deletes it and shows its covered columns again.
    bool RemoveLongRest();
    // Takes the settings of a source rest (creating the column's rest when missing) and covers the columns of
    // its bar count.
    void UpdateLongRest(CScLongRest* source, bool deleteContent);

    // ---- time slices
    // ---------------------------------------------------------------------------------------- The first
    // slice with that time, or null.
    CScTimeSlice* FindTimeSlice(int time);
    // The shown x of a slice: note start + x scaled from ideal to pak width, 16-bit.
    int GetTimeSlicePosX(CScObject* slice) const;
    // The shown x of a time; modes 0 and 1 compute, mode 2 also creates a slice at the time; other modes 0.
    // Negative times and hidden columns give 0.
    int GetPosXAtTime(int time, unsigned char mode);
    // The time at a shown x; mode 1 snaps to a slice within one and a half note heads. -1 outside the note
    // area. The remainder (when asked) is how far x lies right of the answered time's x.
    int FindTimeAtPosX(int x, unsigned char mode, int* remainder);
    // As FindTimeAtPosX, with -1 turned into 0 (and the remainder then taken from the x of time 0).
    int GetTimeFromPosX(int x, unsigned char mode, int* remainder);
    // Moves the slice of a time by a shown distance: kind 0 stretches towards the end, 1 stays between the
    // neighbours, 2 scales both sides.
    void MoveTimeSlice(int time, int dx, unsigned char kind);
    void SaveTimeSlicePositions(bool start);
    void StoreTimeSliceOffsets();
    // Re-derives the slices from the notes of every staff's bar of this index. False for a null bar or a bar
    // of another index.
    bool UpdateTimeSlicesFromBar(CScBar* bar);
    int GetProportionalSliceX(int time);
    void ReinterpolateTimeSlice(CScTimeSlice* slice);
    void RepairTimeSliceOrder();
    // Lays out again the bars at this column's place in every staff of the system that shows it, then
    // repairs the slice order.
    void RelayoutSystemBars();
    void ShiftBarObjects(int dx);

    // ---- CScObject operations
    // ------------------------------------------------------------------------------- Inserts before the
    // first child with a greater time position (children of equal time keep their order).
    void AddSubObject(CScObject* object) override;
    void CopyColumnValues(CScGuideBar* other);
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    // The absolute position of the column's bar in the first visible staff of its system.
    CMPoint GetAbsolutePos() override;
    // The column has no area: its bars in visible system staves are invalidated.
    void Invalidate() override;
    void CompleteAction(int, void*) override {}
    void* PrepareActionData(int, void* data) override { return data; }
    void FreeActionData(int, void*) override {}

private:
    bool IsHiddenForMapping() const;
    int GetNoteAreaEnd() const { return m_nViewWidth - m_nPreviewWidth; }
    int ScaleToShown(int idealX) const;
    int GetHighBoundTime();
    int ApplyLongRestMultiplier(int duration);
    QVector<CScBar*> GetBarsOfColumn();

    CMFraction m_barTime = CMFraction(4, 4);
    int m_nPlayPassMask = 0;
    unsigned char m_nRepeatBarLine = 0;
    int m_nPosClef = 0;
    int m_nPosKeySign = 0;
    int m_nPosRightKeySign = 0;
    int m_nPosTimeSign = 0;
    int m_nPosRightTimeSign = 0;
    int m_nPosRightTimeSignEnd = 0;
    int m_nNoteStart = 0;
    int m_nPreviewWidth = 0;
    int m_nIdealNoteViewWidth = 400;
    int m_nViewWidth = 100;
    short m_nSpaceRatio = -1;
    short m_nKeptBarNumberOffset = 0;
    bool m_bKeptBarNumberOffset = false;
    QPointer<CScObject> m_pAutoBeamData;
    int m_nNoteHeadWidth = 0;
    int m_nSavedIdealWidth = 0;
    bool m_bResetSpaceState = true;
    struct SpringArrayDeleter
    {
        void operator()(CMPtrArray* springs) const;
    };
    std::unique_ptr<CMPtrArray, SpringArrayDeleter> m_pSpringArray;
};
