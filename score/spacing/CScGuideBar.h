#pragma once

#include "score/core/CScObjectList.h"

class CScLongRest;
class CScPartList;
class CScTimeSlice;

// One column (kind "GBAR"): the bar of one number across all staves, with the time slices that map musical
// time to x. The share the object core needs, the mapping between time and x; spacing itself is completed
// with horizontal spacing.
//
// x values here are in logical units from the column's left edge. The note area runs from the note start to
// the view width less the preview width; slice x values are offsets from the note start.
class CScGuideBar : public CScObjectList
{
    Q_OBJECT

public:
    // Object flags of a column: 8 it starts a long rest or is covered by one.
    static constexpr unsigned int kFlagLongRest = 1u << 8;

    Q_INVOKABLE explicit CScGuideBar(CScObject* superObject);

    // Place of the column in its guide staff; -1 outside one.
    int GetBarIndex();
    CScGuideBar* GetNextBar() const;
    CScGuideBar* GetPrevBar() const;
    CScPartList* GetPartList();

    // Layout mark of the column (kind "LyMk"): 0 none, 1 system break, 2 page break. Setting a kind creates
    // the mark when missing; both recorded.
    CScObject* GetLayoutMark();
    unsigned char GetLayoutMarkKind();
    void SetLayoutMarkKind(unsigned char kind);
    unsigned char GetPrevLayoutMarkKind();

    // Long rests. The column of a long rest holds the rest and flag 8; the columns it covers after it are
    // hidden and carry flag 8 too.
    bool IsLongRestBar() const { return GetFlag(kFlagLongRest); }
    CScLongRest* GetLongRest();
    // Bars of the long rest that starts here; 0 when none.
    int GetLongRestBarCount();
    // Gives the column a long rest of count bars (an existing rest takes the new count) and hides the columns
    // it covers.
    void SetLongRest(int count, bool flag);
    // False without a long rest; else deletes it and shows its covered columns again.
    bool RemoveLongRest();

    int GetNoteStart() const { return m_nNoteStart; }
    void SetNoteStart(int x) { m_nNoteStart = x; }
    // 0 when the column is hidden.
    int GetViewWidth() const { return m_nViewWidth; }
    void SetViewWidth(int width) { m_nViewWidth = width; }
    int GetWidthPreview() const { return m_nPreviewWidth; }
    void SetWidthPreview(int width) { m_nPreviewWidth = width; }
    // The nominal duration of the column in ticks.
    int GetBarDuration() const { return m_nBarDuration; }
    void SetBarDuration(int ticks) { m_nBarDuration = ticks; }
    // The width of one note head, the unit of snapping.
    int GetNoteHeadWidth() const { return m_nNoteHeadWidth; }
    void SetNoteHeadWidth(int width) { m_nNoteHeadWidth = width; }

    // The first slice with that time, or null.
    CScTimeSlice* FindTimeSlice(short time);
    // The x of a time: the slice's x when a slice has that time, else interpolated between the slices around
    // it (the start and end of the note area bound the first and last); mode 0 and 1 compute, other modes
    // give 0. Negative times and hidden columns give 0.
    int GetPosXAtTime(short time, unsigned char mode);
    // The time at an x: with snap, the first slice in time order within one and a half note heads of x; else
    // interpolated. -1 when x lies outside the note area. The remainder (when asked) is x less the x of the
    // answered time.
    short FindTimeAtPosX(int x, bool snap, int* remainder);

private:
    int GetSliceShownX(CScObject* slice) const;
    int GetNoteAreaEnd() const { return m_nViewWidth - m_nPreviewWidth; }

    int m_nNoteStart = 0;
    int m_nViewWidth = 0;
    int m_nPreviewWidth = 0;
    int m_nBarDuration = 1920;
    int m_nNoteHeadWidth = 30;
};
