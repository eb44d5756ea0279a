/*
 * Keeps a line that runs from a point in one bar to a point in a later bar of the same staff, and
 * draws, hit-tests, drags, stores and reads it. The start is the object's own position in its bar;
 * the end is a bar count from there plus a time, an x offset, a staff step and a y offset. Each
 * bar crossed can hold an alias, and the aliases draw the pieces, one or more depending on system
 * breaks. They are found through the start bar and the bar count, so a change of either has to
 * delete the aliases first and create them again afterwards.
 */
#include "score/spanners/CScMultiBarMsg.h"

#include "foundation/outline/CMRectsBound.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/ObjectStream.h"
#include "score/core/OffscreenMDC.h"
#include "score/core/SelectionFeedback.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScStem.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/spanners/SpannerRefreshBatch.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <QIODevice>
#include <QVector>
#include <cmath>
#include <cstdlib>

namespace {

// Version-768 streams kept class flags from bit 9 on; they moved to bit 16.
constexpr unsigned short kVersionWithLowClassFlags = 768;
// A tool drag shorter than this (device units across, and at most one less down) is a click.
constexpr int kCreationThreshold = 8;
// The arrow's head and line width around the box of an anchor link.
constexpr int kAnchorLinkMargin = 24;

// A missing bar or column gives 0, so an offset added to the result then counts from the bar's own
// left edge. The callers that store an offset subtract this same value, which keeps reading and
// writing in step in both cases.
int ColumnXAtTime(CScBar* bar, int time)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    return column ? column->GetPosXAtTime(time, 0) : 0;
}

// Half the line space of a bar's system staff: the height of one staff step. 0 outside a system.
int HalfSpaceOf(CScBar* bar)
{
    // SplitY and GetEndPoint both use this halved value. The integer division may drop a
    // remainder, but since both sides use the same number, a y that was split comes back unchanged
    // when step and offset are put together again.
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff ? systemStaff->GetStaffHeightPt() / 2 : 0;
}

// Splits a y into a staff step and its offset; without a step height (a bar in no system) the whole y is
// the offset, so no division by zero is ever made.
void SplitY(int y, int half, short* step, short* offset)
{
    if (half <= 0) {
        *step = 0;
        *offset = static_cast<short>(y);
        return;
    }
    *step = static_cast<short>(y / half);
    *offset = static_cast<short>(y - *step * half);
}

// How long a bar counts on the way from a spanner's start to its end: its longest filled duration, or its
// meter's length while it is still empty (an empty bar is still crossed).
int BarLength(CScBar* bar)
{
    const int filled = bar->GetGuideBarMaxDuration();
    if (filled > 0)
        return filled;
    CScGuideBar* column = bar->GetSuperGuideBar();
    return column ? column->GetBarDuration() : 0;
}

CScStaff* StaffOf(CScBar* bar)
{
    return bar ? bar->GetStaff() : nullptr;
}

CScSystem* SystemOf(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff ? systemStaff->GetSystem() : nullptr;
}

} // namespace

CScMultiBarMsg::CScMultiBarMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kMultiBar);
}

// ---- end anchor
// ----------------------------------------------------------------------------------------------

CScBar* CScMultiBarMsg::GetStartBar() const
{
    return qobject_cast<CScBar*>(GetSuperObject());
}

// The end bar is not stored but counted from the start: a start in bar 5 with an m_nInterBarNum of
// 2 ends in bar 7. The result can be null when there is no start bar or the neighbours run out, so
// callers test it before use.
CScBar* CScMultiBarMsg::GetEndBar() const
{
    CScBar* start = GetStartBar();
    if (!start)
        return nullptr;
    if (m_nInterBarNum == 0)
        return start;
    if (CScStaff* staff = StaffOf(start))
        return staff->GetBarAt(start->GetBarNo() + m_nInterBarNum);
    // A bar outside a staff (a clipboard's or a drag's) counts its neighbours.
    CScBar* bar = start;
    for (int i = 0; bar && i < m_nInterBarNum; ++i)
        bar = bar->GetNextBar();
    return bar;
}

// The value goes through ChangeMember under a property id, and SetProperty stores a short for that
// same id; the setters below work alike. The two have to agree on id and type. Ticks are narrowed
// to a short here, so a time has to fit into 16 bits.
void CScMultiBarMsg::SetEndTimeSlice(int ticks)
{
    ChangeMember<short>(this, kPropEndTimeSlice, m_nEndTimeSlice, static_cast<short>(ticks));
}

void CScMultiBarMsg::SetEndTimeSliceOffsetX(short offset)
{
    ChangeMember<short>(this, kPropEndTimeSliceOffsetX, m_nEndTimeSliceOffsetX, offset);
}

void CScMultiBarMsg::SetEndStaffStep(short step)
{
    ChangeMember<short>(this, kPropEndStep, m_nEndStep, step);
}

void CScMultiBarMsg::SetEndStaffStepOffsetY(short offset)
{
    ChangeMember<short>(this, kPropEndStepOffset, m_nEndStepOffset, offset);
}

// A negative count becomes 0, which means that the end lies in the start bar. Changing the count
// moves the end bar at once, but not the aliases, which still stand in the old range of bars.
void CScMultiBarMsg::SetInterBarNum(int count)
{
    ChangeMember<short>(this, kPropInterBarNum, m_nInterBarNum, static_cast<short>(qMax(0, count)));
}

// The point is in the end bar's frame, not the start bar's; whoever compares it with the start has
// to add the distance between the two bars. With the time's column at 120, offset -5, half space
// 12, step -3 and step offset 4 it is (115, -32).
CMPoint CScMultiBarMsg::GetEndPoint()
{
    CScBar* end = GetEndBar();
    if (!end)
        return CMPoint(0, 0);
    const int half = HalfSpaceOf(end);
    return CMPoint(ColumnXAtTime(end, m_nEndTimeSlice) + m_nEndTimeSliceOffsetX, half * m_nEndStep + m_nEndStepOffset);
}

// Without an end bar this gives the bare offset, where GetEndPoint gives (0, 0).
int CScMultiBarMsg::GetEndX()
{
    CScBar* end = GetEndBar();
    return (end ? ColumnXAtTime(end, m_nEndTimeSlice) : 0) + m_nEndTimeSliceOffsetX;
}

// The end's time stays as it is and only the distance from that time's column changes, so a new
// time has to be set before this call. With the column at 120, an x of 100 stores -20.
void CScMultiBarMsg::SetEndAtPosX(int x)
{
    CScBar* end = GetEndBar();
    SetEndTimeSliceOffsetX(static_cast<short>(x - (end ? ColumnXAtTime(end, m_nEndTimeSlice) : 0)));
}

// The x is split into a time and the remainder from that time's column; without a column the whole
// x becomes the offset at time 0. The bar count is not touched: the caller sets m_nInterBarNum so
// that the given bar is the end bar, or the time would be read in another bar.
void CScMultiBarMsg::SetEndPoint(CScBar* bar, CMPoint point)
{
    if (!bar)
        return;
    CScGuideBar* column = bar->GetSuperGuideBar();
    int remainder = point.x();
    int time = 0;
    if (column)
        time = column->GetTimeFromPosX(point.x(), 1, &remainder);
    SetEndTimeSlice(time);
    SetEndTimeSliceOffsetX(static_cast<short>(remainder));
    SetEndPosYInBar(bar, point.y());
}

// Does for the x what SetEndPoint does, but in the present end bar, and leaves the end's height
// alone.
void CScMultiBarMsg::SetEndTimeFromX(int x)
{
    CScBar* end = GetEndBar();
    if (!end)
        return;
    CScGuideBar* column = end->GetSuperGuideBar();
    int remainder = x;
    const int time = column ? column->GetTimeFromPosX(x, 1, &remainder) : 0;
    SetEndTimeSlice(time);
    SetEndTimeSliceOffsetX(static_cast<short>(remainder));
}

void CScMultiBarMsg::SetEndPosYInBar(CScBar* bar, int y)
{
    if (!bar)
        return;
    short step = 0;
    short offset = 0;
    SplitY(y, HalfSpaceOf(bar), &step, &offset);
    SetEndStaffStep(step);
    SetEndStaffStepOffsetY(offset);
}

// A bar outside a system has no step height, and SetEndPosYInBar would then put the whole y into
// the offset and set the step to 0. Here the end keeps its height instead.
void CScMultiBarMsg::SetEndStepFromY(int y)
{
    CScBar* end = GetEndBar();
    if (!end || !end->GetSuperSystemStaff())
        return;
    SetEndPosYInBar(end, y);
}

bool CScMultiBarMsg::AttachToBar(int x, int y)
{
    CScBar* bar = GetStartBar();
    if (!bar)
        return false;
    SetPosX(x);
    SetPosY(y);
    // A stored time of -1 after the position was set means that the start has no time in the bar
    // yet. It is then tied to time 0, with the distance from that column as its offset, so that it
    // still stands at x.
    if (GetStoredTimePosition() == -1) {
        SetTimePosition(0);
        SetTimeSliceOffsetX(static_cast<short>(x - ColumnXAtTime(bar, 0)));
    }
    return true;
}

// The time nearest the start is worked out and stored before AttachToBar sets the position from
// the same x. AttachToBar alone gives a time only to a start that has none, so a start that moves
// within reach of another column has to come through here.
bool CScMultiBarMsg::AttachStartAt(int x, int y)
{
    CScBar* bar = GetStartBar();
    if (!bar)
        return false;
    CScGuideBar* column = bar->GetSuperGuideBar();
    int remainder = x;
    const int time = column ? column->GetTimeFromPosX(x, 1, &remainder) : 0;
    SetTimePosition(time);
    SetTimeSliceOffsetX(static_cast<short>(remainder));
    return AttachToBar(x, y);
}

// Ends the line behind one note of the end bar; a note of another bar changes nothing. The aim is
// one line space before the next onset, so that the line covers the note's whole length without
// touching what follows.
void CScMultiBarMsg::SetEndAtNote(CScObject* noteObject)
{
    auto* note = qobject_cast<CScBaseNote*>(noteObject);
    CScBar* endBar = GetEndBar();
    if (!note || !endBar || note->GetSuperBar() != endBar)
        return;
    CScGuideBar* column = endBar->GetSuperGuideBar();
    const int noteX = note->GetPosX();
    const int next = note->GetTimePosition() + note->GetTimeToNextOnset();
    const int before = column ? column->GetPosXAtTime(next, 0) - endBar->GetLineSpace() : noteX;
    // With the note at 100, the next onset at 160 and a line space of 24, the end goes to 136,
    // stored as the next onset's time with offset -24. With the next onset at 115 the aim would be
    // 91, left of the note, so the end stays at the note's own time, two staff sizes to its right.
    if (before > noteX) {
        SetEndTimeSlice(next);
        SetEndAtPosX(before);
    } else {
        SetEndTimeSlice(note->GetTimePosition());
        SetEndAtPosX(noteX + 2 * note->GetStaffSize());
    }
    // A hairpin of one note starts behind that note's dynamic: stopping before the same dynamic would turn it
    // round.
    const bool oneNote = GetStartBar() == endBar && GetTimePosition() == note->GetTimePosition();
    if (IsKindOf(ScKind::kCrescendo) && !oneNote)
        StopBeforeDynamicAt(endBar, note->GetTimePosition());
}

// Looks for the first dynamic at exactly this time that is not deleted and moves the end's x to
// the left edge of its text. With the column at 200 and a dynamic 40 wide the end goes to 180.
// Time and offset are both taken anew from that x, and the height is left as it is.
void CScMultiBarMsg::StopBeforeDynamicAt(CScBar* endBar, int time)
{
    CScGuideBar* column = endBar ? endBar->GetSuperGuideBar() : nullptr;
    if (!column)
        return;
    // Lyrics under the staff at that time take the room below the notes: the dynamic then stands elsewhere
    // and the hairpin keeps its end.
    if (endBar->HasLyricVerse(time))
        return;
    for (CScObject* sub = endBar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* dynamic = qobject_cast<CScDynamicMsg*>(sub);
        if (!dynamic || dynamic->IsDeleted() || dynamic->GetTimePosition() != time)
            continue;
        // The dynamic is centred on its time: the wedge stops where its text begins.
        const int x = column->GetPosXAtTime(time, 0) - dynamic->GetBoundRect().Width() / 2;
        int remainder = x;
        const int at = column->GetTimeFromPosX(x, 0, &remainder);
        SetEndTimeSlice(at);
        SetEndTimeSliceOffsetX(static_cast<short>(remainder));
        return;
    }
}

// Measures the line in ticks, so that its length can be laid out again over other bars. The
// lengths of the bars before the end bar are summed, then the start's time is taken off and the
// end's time added. With bars of 1024 ticks, a start at 256 and an end two bars on at 512, that is
// 2048 - 256 + 512 = 2304.
int CScMultiBarMsg::CalcInterDuration()
{
    int sum = 0;
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i < m_nInterBarNum; ++i) {
        sum += static_cast<short>(BarLength(bar));
        bar = bar->GetNextBar();
    }
    m_nInterDuration = sum - GetStoredTimePosition() + m_nEndTimeSlice;
    m_nInterDurationOffsetX = m_nEndTimeSliceOffsetX - GetTimeSliceOffsetX();
    return m_nInterDuration;
}

// The reverse of CalcInterDuration: walks from the start bar until the duration is used up and
// sets count, time and offset from where it stops. For 2304 ticks from a start at 256 in bars of
// 1024, rest runs 1536, 512, -512, so the end lies two bars on at 1024 - 512 = 512.
void CScMultiBarMsg::UpdateEndFromInterDuration()
{
    CScBar* start = GetStartBar();
    if (!start)
        return;
    CScBar* bar = start;
    int rest = m_nInterDuration + GetStoredTimePosition() - BarLength(bar);
    // The walk goes on only while rest is 1 or more, so an end that falls exactly on a bar's end
    // stays in that bar and does not become time 0 of the next one. If the bars run out first,
    // rest stays positive and the end is put at the end of the last bar.
    while (rest >= 1 && bar->GetNextBar()) {
        bar = bar->GetNextBar();
        rest -= BarLength(bar);
    }
    const int duration = BarLength(bar);
    const int count = bar->GetBarNo() - start->GetBarNo();
    SetEndTimeSlice(rest < 0 ? duration + rest : duration);
    SetEndTimeSliceOffsetX(static_cast<short>(m_nInterDurationOffsetX + GetTimeSliceOffsetX()));
    if (count < 0) {
        SetInterBarNum(0);
    } else {
        SetInterBarNum(count);
    }
    // GetEndX depends on the bar count just set, so this test has to come after it. An end left of
    // the start in the same bar is put onto the start, time and offset alike, which leaves a line
    // of no width rather than one running backwards.
    if (count < 0 || (count == 0 && GetEndX() < GetPosX())) {
        SetInterBarNum(0);
        SetEndTimeSlice(GetStoredTimePosition());
        SetEndTimeSliceOffsetX(GetTimeSliceOffsetX());
    }
}

// ---- meter changes
// -------------------------------------------------------------------------------------------

void CScMultiBarMsg::StoreEndBarOldDuration()
{
    // Has to run while the bar still has its old length, since RescaleEnd divides by what is kept
    // here. Without an end bar the earlier value stays.
    if (CScBar* end = GetEndBar())
        m_nEndBarOldDuration = end->GetGuideBarMaxDuration();
}

void CScMultiBarMsg::StoreEndPosX()
{
    m_nEndPosX = GetEndPoint().x();
}

// An old length of 0 gives no proportion, and the end is then left where it is. For a bar going
// from 1024 to 768 ticks, an end at 512 with offset 20 moves to 384 with offset 15. The product is
// formed as an int before the division, so nothing is lost to a rounded ratio.
void CScMultiBarMsg::RescaleEnd(int newDuration)
{
    const int old = m_nEndBarOldDuration;
    if (old == 0)
        return;
    // The end keeps its place in proportion to the bar: its time and its distance from that time's column.
    SetEndTimeSlice(static_cast<short>(static_cast<int>(m_nEndTimeSlice) * newDuration / old));
    SetEndTimeSliceOffsetX(static_cast<short>(static_cast<int>(m_nEndTimeSliceOffsetX) * newDuration / old));
}

// ---- aliases
// -------------------------------------------------------------------------------------------------

int CScMultiBarMsg::GetAliasCount()
{
    int count = 0;
    CScBar* bar = GetStartBar();
    // The loop includes the end bar, hence the <=. Bars without an alias are passed over, so the
    // result can be less than the number of bars crossed.
    for (int i = 0; bar && i <= m_nInterBarNum; ++i) {
        if (GetAliasInBar(bar))
            ++count;
        bar = bar->GetNextBar();
    }
    return count;
}

CScMultiBarMsgAlias* CScMultiBarMsg::GetAliasAt(int index)
{
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i <= m_nInterBarNum; ++i) {
        if (CScMultiBarMsgAlias* alias = GetAliasInBar(bar)) {
            // The index counts down only at bars that hold an alias, in the same order as
            // GetAliasCount counts them. With aliases in the first and third of three bars, index
            // 1 gives the one in the third.
            if (index-- == 0)
                return alias;
        }
        bar = bar->GetNextBar();
    }
    return nullptr;
}

CScMultiBarMsgAlias* CScMultiBarMsg::GetAliasInBar(CScBar* bar)
{
    return CScMultiBarMsgAlias::FindAliasIn(bar, this);
}

CScMultiBarMsgAlias* CScMultiBarMsg::GetStartAlias()
{
    return GetAliasInBar(GetStartBar());
}

CScMultiBarMsgAlias* CScMultiBarMsg::GetEndAlias()
{
    return GetAliasInBar(GetEndBar());
}

void CScMultiBarMsg::CreateAliases(bool linkOnly)
{
    CScBar* start = GetStartBar();
    if (!start)
        return;
    CScStaff* staff = StaffOf(start);
    const int first = start->GetBarNo();
    CScBar* previous = nullptr;
    for (int i = 0; i <= m_nInterBarNum; ++i) {
        // The first pass takes the start bar, so previous is set before the neighbour walk of a
        // line outside a staff needs it.
        CScBar* bar = i == 0 ? start : (staff ? staff->GetBarAt(first + i) : previous->GetNextBar());
        // A start in bar 8 that reaches 5 bars on, in a staff whose last bar is 10, finds no bar
        // at i = 3. The count is cut to 2 and the end moves to the end of bar 10, so that
        // GetEndBar finds a bar again.
        if (!bar) {
            // The staff ends before the spanner: it ends at the end of the last bar there is.
            SetInterBarNum(i - 1);
            SetEndTimeSlice(previous->GetGuideBarMaxDuration());
            SetEndTimeSliceOffsetX(0);
            return;
        }
        CScObject* alias = CreateAliasInBar(bar, linkOnly);
        // The first and the last alias stand at the ends; the ones between keep clear of the notes.
        if (alias && i != 0 && i != m_nInterBarNum)
            PlaceAliasAtDefaultStep(alias);
        previous = bar;
    }
}

// Without linkOnly a second call for the same bar hands back the alias already there, so a bar
// does not collect two for one spanner. With linkOnly a new alias is made and linked to the
// spanner, but no present one is looked for and the new one is not entered among the bar's
// sub-objects.
CScObject* CScMultiBarMsg::CreateAliasInBar(CScObject* barObject, bool linkOnly)
{
    auto* bar = qobject_cast<CScBar*>(barObject);
    if (!bar)
        return nullptr;
    if (!linkOnly) {
        if (CScMultiBarMsgAlias* present = GetAliasInBar(bar))
            return present;
    }
    auto* alias = new CScMultiBarMsgAlias(bar);
    // Taken over before the setters and AddSubObject below run, so that they already work under
    // the spanner's own undo setting.
    alias->SetNoUndoable(IsNoUndoable());
    alias->SetOriginalObject(this);
    alias->SetTimePosition(-1);
    alias->SetTimeSliceOffsetX(0);
    // A new alias shows what its spanner shows: hidden with a hidden spanner.
    if (!IsVisible())
        alias->SetFlag(kFlagVisible, false, false);
    if (!linkOnly)
        bar->AddSubObject(alias);
    return alias;
}

void CScMultiBarMsg::DeleteAliases()
{
    // The aliases are gathered first and deleted afterwards, so that the deletion does not alter
    // the bars while they are being searched. Start bar and bar count must still be those the
    // aliases were created with, otherwise the ones outside the new range are missed.
    QVector<CScMultiBarMsgAlias*> aliases;
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i <= m_nInterBarNum; ++i) {
        if (CScMultiBarMsgAlias* alias = GetAliasInBar(bar))
            aliases.append(alias);
        bar = bar->GetNextBar();
    }
    for (CScMultiBarMsgAlias* alias : aliases)
        alias->Delete(true);
}

void CScMultiBarMsg::DeleteAliasInBar(CScBar* bar)
{
    if (CScMultiBarMsgAlias* alias = GetAliasInBar(bar))
        alias->Delete(true);
}

void CScMultiBarMsg::PlaceAliasAtDefaultStep(CScObject* alias)
{
    if (!alias)
        return;
    // With both bars null, GetDefaultStaffStep works from the alias and the bar it stands in.
    const int step = GetDefaultStaffStep(nullptr, nullptr, alias);
    const int space = alias->GetLineSpace();
    // A step is half a line space: with a space of 24, step -12 gives a y of -144. The step is
    // stored along with it and its offset cleared, so that y and step describe the same height.
    alias->SetPosY(space * step / 2);
    alias->SetStaffStep(static_cast<short>(step));
    alias->SetStaffStepOffsetY(0);
}

// ---- segments
// ------------------------------------------------------------------------------------------------

int CScMultiBarMsg::GetSegmentKind(CScObject* aliasObject)
{
    // Decides which part of the line an alias draws. Within one system staff the start bar's alias
    // draws everything and the others nothing. Take a line from bar 3 to bar 10 over systems of
    // bars 1-4, 5-8 and 9-12: bar 3 has the first piece, bar 5 the middle one, bar 10 the last,
    // and the rest, bar 9 included, have none.
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    auto* bar = aliasObject ? qobject_cast<CScBar*>(aliasObject->GetSuperObject()) : nullptr;
    if (!start || !bar)
        return SegmentNone;
    CScSystemStaff* startStaff = start->GetSuperSystemStaff();
    // Without an end bar the line counts as ending in the start's system staff, so it is still
    // treated as one whole piece.
    CScSystemStaff* endStaff = end ? end->GetSuperSystemStaff() : startStaff;
    if (startStaff != endStaff) {
        if (bar == start)
            return SegmentFirst;
        // A middle piece hangs in the bar that opens its system. The end's system is left out,
        // because its piece belongs to the end bar wherever that stands in the system.
        if (bar->GetBarIndexInSystem() == 0 && bar->GetSuperSystemStaff() != endStaff)
            return SegmentMiddle;
        if (bar == end)
            return SegmentLast;
        return SegmentNone;
    }
    return bar == start ? SegmentWhole : SegmentNone;
}

int CScMultiBarMsg::GetSystemStartX(CScGuideBar* column)
{
    if (!column || IsKindOf(ScKind::kHighlight))
        return 4;
    // A line carried over into a system starts where the system's bar head ends, before the space the
    // first note keeps.
    return column->GetPosBeforeNoteStart();
}

// Adds up the bars from the start bar up to, but not including, barNo, as if the systems were
// joined into one long row. A bar that opens a system counts without its start margin, where no
// line is drawn. Bars 3, 4 and 5 of 200, 180 and 220, with bar 5 opening a system at 60, give 540
// for barNo 6.
int CScMultiBarMsg::GetWidthToBar(int barNo)
{
    CScBar* start = GetStartBar();
    if (!start)
        return 0;
    const int first = start->GetBarNo();
    if (first >= barNo)
        return 0;
    int width = start->GetBarRealWidth();
    CScBar* bar = start;
    for (int n = first + 1; n < barNo; ++n) {
        bar = bar->GetNextBar();
        if (!bar)
            break;
        width += bar->GetBarRealWidth();
        if (bar->GetBarIndexInSystem() == 0)
            width -= GetSystemStartX(bar->GetSuperGuideBar());
    }
    return width;
}

float CScMultiBarMsg::GetSlope()
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    if (!start || !end)
        return 0.0f;
    const CMPoint e = GetEndPoint();
    // The run is measured along the joined row of GetWidthToBar, so that the pieces on all systems
    // share one tilt. With 540 between the bars, a start at (50, 0) and an end at (100, -59), dx
    // is 590 and the slope -0.1.
    int dx = GetWidthToBar(start->GetBarNo() + m_nInterBarNum) + e.x() - GetPosX();
    // GetWidthToBar leaves the end bar out, so the margin of an end bar that opens its system has
    // to be taken off here.
    if (end != start && end->GetBarIndexInSystem() == 0)
        dx -= GetSystemStartX(end->GetSuperGuideBar());
    const int dy = static_cast<short>(e.y() - GetPosY());
    // An end straight above the start (or left of it) has no run to divide by: the line is taken as level.
    if (dx <= 0)
        return 0.0f;
    return static_cast<float>(dy) / static_cast<float>(dx);
}

// Gives the ends of one piece, with x counted from the left edge of the alias's bar. Where a bar
// or the needed alias is lacking, or the kind draws nothing, the two points are left untouched, so
// the caller has to start them with usable values.
void CScMultiBarMsg::GetSegmentPoints(CScObject* aliasObject, CMPoint* p1, CMPoint* p2, int kind)
{
    if (!p1 || !p2)
        return;
    CScBar* start = GetStartBar();
    auto* bar = aliasObject ? qobject_cast<CScBar*>(aliasObject->GetSuperObject()) : nullptr;
    if (!start || !bar)
        return;
    switch (kind) {
    case SegmentWhole: {
        CScBar* end = GetEndBar();
        if (!end || !GetEndAlias())
            return;
        // The end's x counts from the end bar, while the piece is drawn from the start bar. The
        // distance between the bars is therefore added: an end at 40 in a bar at 500, with the
        // start bar at 100, is drawn to 440.
        const CMPoint e = GetEndPoint();
        *p1 = CMPoint(GetPosX(), GetPosY());
        *p2 = CMPoint(e.x() + end->GetPosX() - start->GetPosX(), e.y());
        return;
    }
    case SegmentFirst: {
        CScSystem* system = SystemOf(start);
        // The first piece runs to the right edge of the system, at the height the slope reaches
        // there. In a system 1000 wide with the start bar at 700, a start at (50, 10) and a slope
        // of 0.5, the piece ends at (300, 135).
        const int width = static_cast<short>(system ? system->GetWidth() : start->GetBarRealWidth());
        const int xs = start->GetPosX();
        *p1 = CMPoint(GetPosX(), GetPosY());
        *p2 = CMPoint(width - xs, static_cast<int>((width - xs - GetPosX()) * GetSlope()) + GetPosY());
        return;
    }
    case SegmentMiddle: {
        // A middle piece belongs to a bar that opens its system, so the system's margin and width
        // are used as they are, without taking off a bar position.
        const int c = GetSystemStartX(bar->GetSuperGuideBar());
        CScSystem* system = SystemOf(bar);
        const int width = system ? system->GetWidth() : bar->GetBarRealWidth();
        *p1 = CMPoint(c, aliasObject->GetPosY());
        *p2 = CMPoint(width, static_cast<int>((width - c) * GetSlope()));
        return;
    }
    case SegmentLast:
        GetEndSegmentPoints(qobject_cast<CScMultiBarMsgAlias*>(aliasObject), p1, p2);
        return;
    default:
        return;
    }
}

bool CScMultiBarMsg::GetEndSegmentPoints(CScMultiBarMsgAlias* alias, CMPoint* p1, CMPoint* p2)
{
    if (!alias || !p1 || !p2 || GetSegmentKind(alias) != SegmentLast)
        return false;
    auto* bar = qobject_cast<CScBar*>(alias->GetSuperObject());
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    CScBar* first = systemStaff ? systemStaff->GetFirstBar() : bar;
    // The margin is that of the system's first bar, which need not be the end bar, so the end
    // bar's position is taken off to bring it into the end bar's frame. With a margin of 60, the
    // end bar at 400, an end at (30, 20) and a slope of 0.5, the piece starts at (-340, -165).
    const int c = GetSystemStartX(first ? first->GetSuperGuideBar() : nullptr);
    const int xa = bar ? bar->GetPosX() : 0;
    const CMPoint e = GetEndPoint();
    const float slope = GetSlope();
    *p1 = CMPoint(c - xa, static_cast<int>((c - xa - e.x()) * slope) + e.y());
    *p2 = e;
    if (p1->x() > p2->x()) {
        // The end lies left of the system's start margin: the last piece still shows a line space of line.
        const int space = GetLineSpace();
        // The run is negative here, as the end lies left of the piece's start. Dividing the
        // difference in height by it gives the slope with its right sign, so the short piece keeps
        // the tilt of the whole line.
        const int run = e.x() - p1->x();
        p2->setX(p1->x() + space);
        p2->setY(p1->y() + (run != 0 ? (e.y() - p1->y()) * space / run : 0));
    }
    return true;
}

int CScMultiBarMsg::FindTopOfNotes(CScBar* runStart, CScBar* spannerStart, CScObject*)
{
    const int space = GetLineSpace();
    const int half = space / 2;
    if (!runStart || !spannerStart)
        return -12;
    CScSystemStaff* systemStaff = runStart->GetSuperSystemStaff();
    // The search covers the bars from runStart to the end of its system or to the end of the
    // spanner, whichever comes first. With two bars left in the system and five to the end of the
    // line, two are looked at.
    const int left = systemStaff ? systemStaff->GetBarCount() - runStart->GetBarIndexInSystem() : 1;
    const int toEnd = m_nInterBarNum + spannerStart->GetBarNo() - runStart->GetBarNo() + 1;
    const int count = qMin(left, toEnd);
    bool any = false;
    int top = 0;
    CScBar* bar = runStart;
    for (int i = 0; bar && i < count; ++i, bar = bar->GetNextBar()) {
        int value = 0;
        bool first = true;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* chord = qobject_cast<CScStem*>(sub);
            if (!chord || !chord->IsSelected())
                continue;
            const int y = chord->GetTopPoint().y();
            value = first ? y : qMin(value, y);
            first = false;
        }
        top = any ? qMin(top, value) : value;
        any = true;
    }
    // Steps are half line spaces. With a half space of 12, a top at -150 is beyond ten steps, and
    // the result is -150 / 12 - 2 = -14, two steps above the notes. A top within ten steps gives
    // the fixed -12.
    if (half > 0 && std::abs(top) > half * 10)
        return top / half - 2;
    return -12;
}

// The arguments choose the bar from which the notes are searched. A given b comes first, then the
// alias, and a alone counts when both are null. In the first two cases the search starts at the
// bar itself if it opens a system, at the spanner's start if that is in the same system, else at
// the system's first bar.
int CScMultiBarMsg::GetDefaultStaffStep(CScBar* a, CScBar* b, CScObject* alias)
{
    int result = a ? FindTopOfNotes(a, a, nullptr) : 0;
    if (b) {
        CScBar* run = nullptr;
        if (b->GetBarIndexInSystem() == 0) {
            run = b;
        } else if (a && a->GetSuperSystemStaff() == b->GetSuperSystemStaff()) {
            run = a;
        } else {
            CScSystemStaff* systemStaff = b->GetSuperSystemStaff();
            run = systemStaff ? systemStaff->GetFirstBar() : b;
        }
        return FindTopOfNotes(run, a, nullptr);
    }
    if (alias) {
        CScBar* start = GetStartBar();
        auto* bar = qobject_cast<CScBar*>(alias->GetSuperObject());
        if (!bar)
            return -12;
        CScBar* run = nullptr;
        if (start && bar->GetSuperSystemStaff() == start->GetSuperSystemStaff() && bar->GetBarIndexInSystem() != 0) {
            run = start;
        } else if (bar->GetBarIndexInSystem() == 0) {
            run = bar;
        } else {
            CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
            run = systemStaff ? systemStaff->GetFirstBar() : bar;
        }
        return FindTopOfNotes(run, start, alias);
    }
    return result;
}

// ---- drawing
// -------------------------------------------------------------------------------------------------

int CScMultiBarMsg::GetLineWidth(CMDC* dc)
{
    return dc && dc->IsPrinting() ? 3 : 2;
}

CMColorRef CScMultiBarMsg::GetSegmentColor(CMDC* dc, CScObject* alias)
{
    // Either selection is enough, since a click can select the spanner or just one of its aliases.
    // Printing and hit drawing keep the line's own colour; IsAliasInkedAt relies on that when it
    // sets the colour to black before it draws.
    const bool selected = IsSelected() || (alias && alias->IsSelected());
    if (selected && dc && !dc->IsPrinting() && !dc->GetHitDraw())
        return gColorSelection;
    return GetColor();
}

// Handles are shown on screen only, and only while the selection is not a multiple one. Hit
// drawing leaves them out, so that they do not count as ink of the line.
bool CScMultiBarMsg::IsShowHandles(CMDC* dc, CScScore* score, CScObject* alias)
{
    if (!dc || dc->IsPrinting() || dc->GetHitDraw())
        return false;
    if (!IsSelected() && !(alias && alias->IsSelected()))
        return false;
    CScSelect* select = score ? score->GetSelect() : nullptr;
    return !(select && select->IsMultiSelected());
}

void CScMultiBarMsg::Draw(CMDC* dc, CScScore* score)
{
    // Unselected spanners are drawn by their aliases in their bars; a selected one is drawn whole here.
    if (!dc || !IsSelected() || dc->IsPrinting())
        return;
    if (score && !score->IsEditStatus() && IsEditStarted())
        return;
    CScBar* start = GetStartBar();
    if (!start)
        return;
    // The context's origin stands at the spanner; DrawAliases wants it where the bars' page positions
    // start.
    const CMPoint saved = dc->GetWindowOrg();
    // DrawAliases adds each bar's page position to the origin it finds. Taking off the start bar's
    // position and the spanner's offset first makes the sums come out right for every bar. The
    // saved origin is put back afterwards for whatever is drawn next.
    dc->SetWindowOrg(saved - start->GetPositionOnPages() - GetOffsetPoint());
    DrawAliases(dc, score);
    dc->SetWindowOrg(saved);
}

void CScMultiBarMsg::DrawAliases(CMDC* dc, CScScore* score)
{
    if (!dc)
        return;
    const CMPoint base = dc->GetWindowOrg();
    // Drawn whole while selected with other things than objects alone (bars, a band), a spanner stays on
    // its pages: what runs past a page's edge is cut there.
    CScSelect* select = score ? score->GetSelect() : nullptr;
    const bool onPage = IsSelected() && select && !select->IsObjectSelectMode() && dc->isActive();
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i <= m_nInterBarNum; ++i, bar = bar->GetNextBar()) {
        CScMultiBarMsgAlias* alias = GetAliasInBar(bar);
        if (!alias)
            continue;
        CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
        auto* page = qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage));
        // A hidden staff or page skips its own bars only; the loop goes on, so the pieces on other
        // systems are still drawn.
        if ((systemStaff && !systemStaff->IsVisible()) || (page && !page->IsVisible()))
            continue;
        // The alias's y is part of the origin, so a piece drawn at y 0 appears at the alias's own
        // height. GetAnchorLinkRect and DrawAnchorLinks add the same y when they change between
        // the alias's frame and the pages'.
        const CMPoint origin = bar->GetPositionOnPages() + CMPoint(0, alias->GetPosY());
        dc->SetWindowOrg(base + origin);
        if (onPage && page) {
            CMDCState state(dc);
            const CMPoint corner = page->GetAbsolutePos();
            CMRect sheet(corner.x(), corner.y(), corner.x() + page->GetWidth(), corner.y() + page->GetHeight());
            // The sheet is known in page coordinates, while the context's origin now stands at the
            // alias. It is first moved into the alias's frame and then converted to device units,
            // in which the clip is set.
            sheet.OffsetRect(CMPoint() - origin);
            dc->LPtoDP(&sheet);
            dc->save();
            dc->setClipRect(sheet, Qt::IntersectClip);
            alias->DrawAlias(dc, score);
            dc->restore();
        } else {
            alias->DrawAlias(dc, score);
        }
    }
    dc->SetWindowOrg(base);
}

void CScMultiBarMsg::AddAliasToRectsBound(CScMultiBarMsgAlias* alias, CMRectsBound* outline, CMPoint origin, bool)
{
    if (!alias || !outline)
        return;
    CMRect rect = alias->GetBoundRect();
    rect.OffsetRect(origin);
    outline->AddRect(rect);
}

// This base step draws no line itself: it takes over the alias's rectangle and adds handles and
// anchor links when the selection shows them.
void CScMultiBarMsg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    if (!alias)
        return;
    // The spanner's own rectangle is overwritten by each piece drawn, so after a full drawing it
    // holds that of the last piece and not of the whole line.
    CMRect cached = alias->GetCachedRect();
    cached.NormalizeRect();
    SetCachedRect(cached);
    CMPoint p1;
    CMPoint p2;
    GetSegmentPoints(alias, &p1, &p2, kind);
    if (IsShowHandles(dc, score, alias)) {
        // Only the line's true ends get a handle. Where a piece is cut at a system break there is
        // nothing to drag, so the first piece shows the left one, the last the right one and a
        // middle piece none.
        switch (kind) {
        case SegmentWhole:
            DrawCtrlPointAt(dc, p1);
            DrawCtrlPointAt(dc, p2);
            break;
        case SegmentFirst:
            DrawCtrlPointAt(dc, p1);
            break;
        case SegmentLast:
            DrawCtrlPointAt(dc, p2);
            break;
        default:
            break;
        }
        DrawAnchorLinks(dc, alias, kind, p1, p2);
    }
}

// Works out the room the anchor links take without drawing anything. It goes by the same start and
// end rules as DrawAnchorLinks: middle and empty pieces hold no end of the line and give an empty
// rectangle.
CMRect CScMultiBarMsg::GetAnchorLinkRect(CScMultiBarMsgAlias* alias, int kind, CMPoint p1, CMPoint p2)
{
    CScBar* start = GetStartBar();
    CScBar* aliasBar = alias ? alias->GetSuperBar() : nullptr;
    if (!start || !aliasBar || kind == SegmentMiddle || kind >= SegmentNone)
        return CMRect();
    const CMPoint aliasOnPages = aliasBar->GetPositionOnPages() + CMPoint(0, alias->GetPosY());
    // From a segment point to its time's place on the bar's bottom line, in the alias's frame.
    auto linkRect = [&](CScBar* bar, CMPoint point, int time) {
        // The box spans from the segment point to its anchor and is then widened by the margin on
        // all sides. For a point at (100, -60) whose anchor lies 40 right of it and 60 below, the
        // box (0, 0, 40, 60) becomes (-24, -24, 64, 84) and, moved to the point, (76, -84, 164,
        // 24).
        const CMPoint onPages = point + aliasOnPages;
        const int x = ColumnXAtTime(bar, time) + bar->GetPositionOnPages().x() - onPages.x();
        const int y = bar->GetPositionOnPages().y() - onPages.y();
        CMRect rect(0, 0, x, y);
        rect.NormalizeRect();
        rect.InflateRect(kAnchorLinkMargin, kAnchorLinkMargin);
        rect.OffsetRect(point);
        return rect;
    };
    CMRect rect;
    if (kind == SegmentWhole || kind == SegmentFirst)
        rect = linkRect(start, p1, GetStoredTimePosition());
    CScBar* end = GetEndBar();
    if ((kind == SegmentWhole || kind == SegmentLast) && end) {
        const CMRect endRect = linkRect(end, p2, m_nEndTimeSlice);
        rect = rect.IsRectEmpty() ? endRect : CMRect(rect.united(endRect));
    }
    return rect;
}

void CScMultiBarMsg::DrawAnchorLinks(CMDC* dc, CScMultiBarMsgAlias* alias, int kind, CMPoint p1, CMPoint p2)
{
    CScBar* start = GetStartBar();
    CScBar* aliasBar = alias ? alias->GetSuperBar() : nullptr;
    if (!dc || dc->GetHitDraw() || !start || !aliasBar)
        return;
    // The arrows are drawn in the pages' frame: the context's origin stands at the alias.
    const CMPoint aliasOnPages = aliasBar->GetPositionOnPages() + CMPoint(0, alias->GetPosY());
    const CMPoint saved = dc->GetWindowOrg();
    // From here the origin stands where the pages begin, so the points handed to the arrows are
    // moved by aliasOnPages as well. The alias's origin has to be put back before returning.
    dc->SetWindowOrg(saved - aliasOnPages);
    CMRect covered = alias->GetCachedRect();
    auto link = [&](CScBar* bar, CMPoint point, int time) {
        CMRect rect = DrawAnchorArrow(dc, bar, point + aliasOnPages, time);
        if (rect.IsRectEmpty())
            return;
        rect.OffsetRect(point);
        covered = covered.IsRectEmpty() ? rect : CMRect(covered.united(rect));
    };
    if (kind == SegmentWhole || kind == SegmentFirst)
        link(start, p1, GetStoredTimePosition());
    if ((kind == SegmentWhole || kind == SegmentLast) && GetEndBar())
        link(GetEndBar(), p2, m_nEndTimeSlice);
    dc->SetWindowOrg(saved);
    // The alias's rectangle grows by the arrows just drawn, so that the area they cover counts as
    // part of the alias from now on.
    alias->SetCachedRect(covered);
}

void CScMultiBarMsg::DrawCtrlPointAt(CMDC* dc, CMPoint point)
{
    DrawCtrlPoint(dc, point, gColorControlPoint);
}

// Answers whether the line itself, and not just its rectangle, lies under the point. The alias is
// drawn into an offscreen image with the point at pixel (0, 0), and that one pixel is then looked
// at.
bool CScMultiBarMsg::IsAliasInkedAt(CMDC* dc, CMPoint point, CScMultiBarMsgAlias* alias)
{
    if (!alias)
        return false;
    InitHitTestDC();
    CScHitTestSurface* surface = GetHitTestSurface();
    CMDC* context = CreateOffscreenMDC(&surface->image, dc);
    if (!context)
        return false;
    const CMColorRef savedColor = GetColor();
    const bool aliasSelected = alias->IsSelected();
    const bool selected = IsSelected();
    // The line is drawn black and unselected, so that neither a pale colour nor selection marks
    // can change the answer. The selection is switched through CScObject directly, because this
    // class's own SetSelected would also change the line's other aliases. All three values are put
    // back before returning.
    SetColor(gColorBlack, false);
    alias->CScObject::SetSelected(false);
    CScObject::SetSelected(false);
    {
        CMDCState state(context);
        CScScore* score = GetScore();
        // The music font is set up at four times the staff height, as signs of a line may be drawn
        // with it. Without a head size the height is taken as 24, which gives a font size of 96.
        const int staffHeight = score && score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt() : 24;
        CMFont font;
        font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), std::max(1, 4 * staffHeight),
                          context, 0);
        context->SelectFont(&font);
        // The origin is set to the negated point, which brings the point asked for to (0, 0), the
        // pixel read below. The block around this ends the saved state before the context it was
        // taken from is deleted.
        context->SetWindowOrg(-point.x(), -point.y());
        context->SetHitDraw(true);
        alias->DrawAlias(context, score);
        context->SetHitDraw(false);
    }
    const bool inked = context->IsPixelSet(0, 0);
    DeleteOffscreenMDC(&surface->image, context);
    CScObject::SetSelected(selected);
    alias->CScObject::SetSelected(aliasSelected);
    SetColor(savedColor, false);
    return inked;
}

// Returns 1 for the start handle, 2 for the end handle, 0 for the body and -1 for a miss. The
// handles are tested before the body, because they lie on the line and would otherwise be taken
// for it.
short CScMultiBarMsg::AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias)
{
    if (!point || !alias || !IsDrawable() || !alias->IsDrawable())
        return -1;
    // Three device pixels are turned into logical units, so a handle is equally easy to catch at
    // any zoom. At least 1 is kept for high zooms, where three pixels would round to nothing.
    const int tolerance = dc ? qMax(1, dc->DPtoLP(3)) : 3;
    auto near = [&](CMPoint target) {
        return std::abs(point->x() - target.x()) <= tolerance && std::abs(point->y() - target.y()) <= tolerance;
    };
    const int kind = GetSegmentKind(alias);
    CScBar* start = GetStartBar();
    if (kind == SegmentWhole) {
        if (near(CMPoint(GetPosX(), GetPosY())))
            return 1;
        CScBar* end = GetEndBar();
        if (!GetEndAlias() || !end || !start)
            return -1;
        const CMPoint e = GetEndPoint();
        if (near(CMPoint(e.x() + end->GetPosX() - start->GetPosX(), e.y())))
            return 2;
    } else if (kind == SegmentFirst) {
        if (near(CMPoint(GetPosX(), GetPosY())))
            return 1;
    } else if (kind == SegmentLast) {
        CMPoint p1;
        CMPoint p2;
        if (GetEndSegmentPoints(alias, &p1, &p2) && near(p2))
            return 2;
    }
    const CMRect box = alias->GetBoundRect();
    // The cheap test of the rectangle comes first; the piece is drawn offscreen only for a point
    // inside it.
    if (!box.IsRectNull() && box.PtInRect(*point) && IsAliasInkedAt(dc, *point, alias))
        return 0;
    return -1;
}

// ---- editing
// -------------------------------------------------------------------------------------------------

void CScMultiBarMsg::SetClickedAlias(CScMultiBarMsgAlias* alias)
{
    m_pClickedAlias = alias;
}

CScMultiBarMsgAlias* CScMultiBarMsg::GetClickedAlias() const
{
    return m_pClickedAlias.data();
}

// Tells how far a point, given in the spanner's frame, lies below the drawn end; above it the
// value is negative. The point is first brought into page coordinates and kept within reach of the
// end's page. Any missing bar or alias gives 0.
int CScMultiBarMsg::HeightBelowEnd(CMPoint point)
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    CScMultiBarMsgAlias* first = GetStartAlias();
    CScMultiBarMsgAlias* last = GetEndAlias();
    if (!start || !end || !first || !last)
        return 0;
    CMPoint absolute = point + start->GetPositionOnPages() + GetOffsetPoint();
    ClampPointToPage(end->GetSuperObjectOfKind(ScKind::kPage), &absolute, kHandleDragPageMargin);
    // On one system staff the start's alias draws the whole line, the end included, so its y
    // shifts the drawn end. Across a break the end is drawn by its own alias, and that one's y
    // counts.
    CScMultiBarMsgAlias* reference = start->GetSuperSystemStaff() == end->GetSuperSystemStaff() ? first : last;
    return absolute.y() - reference->GetPosY() - end->GetPositionOnPages().y() - GetEndPoint().y();
}

int CScMultiBarMsg::HeightBelowStart(CMPoint point)
{
    CScBar* start = GetStartBar();
    CScMultiBarMsgAlias* first = GetStartAlias();
    if (!start || !first)
        return 0;
    CMPoint absolute = point + start->GetPositionOnPages() + GetOffsetPoint();
    ClampPointToPage(start->GetSuperObjectOfKind(ScKind::kPage), &absolute, kHandleDragPageMargin);
    return absolute.y() - first->GetPosY() - start->GetPositionOnPages().y() - GetPosY();
}

// Takes the press from page coordinates into the frame in which the mouse methods get their
// points, by undoing the sum used in DropAt.
CMPoint CScMultiBarMsg::PressInOwnFrame()
{
    CScBar* start = GetStartBar();
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!start || !select)
        return CMPoint();
    return select->GetDragStartPos() - start->GetPositionOnPages() - GetOffsetPoint();
}

CScBar* CScMultiBarMsg::FindBarAtPoint(CScPage* page, CMPoint* point, CMPoint* local)
{
    if (!page || !point || !local)
        return nullptr;
    CMPoint at = *point;
    CScBar* bar = page->FindBarAtPoint(&at, local, false, false);
    if (!bar)
        return nullptr;
    // A line stays in its staff while one of its ends is dragged. A pointer over another staff
    // picks the bar of the same number in the line's own staff, and local is measured from that
    // bar instead.
    CScStaff* own = StaffOf(GetStartBar());
    if (!own || bar->GetStaff() == own)
        return bar;
    // The bar of the spanner's own staff at the same number, the point taken into its frame.
    CScBar* ownBar = own->GetBarAt(bar->GetBarNo());
    if (!ownBar)
        return nullptr;
    *local = *local + bar->GetPositionOnPages() - ownBar->GetPositionOnPages();
    return ownBar;
}

CMPoint CScMultiBarMsg::ClampXToBarRow(CMPoint point, CScBar* bar)
{
    if (!bar)
        bar = GetStartBar();
    CScStaff* staff = StaffOf(bar);
    if (!bar || !staff || staff->GetBarCount() == 0)
        return point;
    const int y = bar->GetPositionOnPages().y();
    CScBar* first = bar;
    // The row is found by height: y grows downward, so a previous bar that lies higher belongs to
    // the system above and ends the walk. The walk to the right stops in the same way at a next
    // bar that lies lower.
    while (first->GetPrevBar() && first->GetPrevBar()->GetPositionOnPages().y() >= y)
        first = first->GetPrevBar();
    CScBar* last = bar;
    while (last->GetNextBar() && last->GetNextBar()->GetPositionOnPages().y() <= y)
        last = last->GetNextBar();
    const int left = first->GetPositionOnPages().x();
    const int right = last->GetPositionOnPages().x() + last->GetBarRealWidth();
    // With a row from 100 to 900, an x of 950 comes back as 900 and an x of 500 is unchanged. The
    // y is not touched.
    point.setX(qBound(left, point.x(), right));
    return point;
}

bool CScMultiBarMsg::SetMouseCursor(CMDC*, QPoint*, int)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus())
        return false;
    ScEditorHost::Get()->SetBusyCursor(Qt::CrossCursor);
    return true;
}

bool CScMultiBarMsg::MouseDown(CMDC*, QPoint* point, int)
{
    // Outside a tool's placement the aliases receive the clicks.
    CScScore* score = GetScore();
    if (!point || !score || !score->IsEditStatus())
        return false;
    // Before the press the tool's spanner hangs on the page. The press hangs it on a bar below,
    // and from then on GetStartBar finds one.
    auto* page = qobject_cast<CScPage*>(GetSuperObject());
    if (!page)
        return false;
    CMPoint onPage(point->x(), point->y());
    CMPoint local;
    CScBar* bar = page->FindBarAtPoint(&onPage, &local, false, false);
    // A press beside all bars is taken for the page's auxiliary system. Its first bar becomes the
    // start, with the point used as it is on the page.
    if (!bar) {
        bar = page->GetAuxiSystemFirstBar();
        local = onPage;
    }
    if (!bar)
        return false;
    if (CScSelect* select = score->GetSelect())
        select->SetDragStartPos(onPage + page->GetOffsetPoint());
    m_ptCreationStart = onPage + page->GetOffsetPoint();
    SetEditStarted(true);
    SetSuperObject(bar);
    // The clamp works in page coordinates, so the bar's position is added for it and taken off
    // again. Only the x is clamped; the height of the press is kept.
    AttachToBar(ClampXToBarRow(local + bar->GetPositionOnPages(), bar).x() - bar->GetPositionOnPages().x(),
                local.y());
    // The line begins with its end on its start. The end's time and offset are copied after
    // AttachToBar, which has just settled the start's.
    SetInterBarNum(0);
    SetEndTimeSlice(GetStoredTimePosition());
    SetEndTimeSliceOffsetX(GetTimeSliceOffsetX());
    CreateAliasInBar(bar, false);
    return true;
}

bool CScMultiBarMsg::ExtendCreationTo(CScBar* bar, CMPoint p, int modifiers)
{
    CScBar* start = GetStartBar();
    if (!bar || !start)
        return false;
    // The old aliases have to go before the bar count changes, since DeleteAliases finds them by
    // that count.
    DeleteAliases();
    const int count = bar->GetBarNo() - start->GetBarNo();
    const bool level = CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kAxisLockDrag) || IsHorizoned();
    SetInterBarNum(count < 0 ? 0 : count);
    // A pointer left of the start does not turn the line round: the end's x stays on the start,
    // and just its height follows the pointer. The count is reset as well, so that the end lies in
    // the start bar.
    if (count < 0 || (count == 0 && p.x() < GetPosX())) {
        SetInterBarNum(0);
        SetEndTimeSlice(GetStoredTimePosition());
        SetEndTimeSliceOffsetX(GetTimeSliceOffsetX());
        SetEndPosYInBar(bar, p.y());
        if (level) {
            SetEndStaffStep(GetStaffStep());
            SetEndStaffStepOffsetY(GetStaffStepOffsetY());
        }
        CreateAliases(false);
        return true;
    }
    CreateAliases(false);
    SetEndPoint(bar, p);
    // A level line takes the start's step and offset for its end. This comes after SetEndPoint,
    // which has just written the pointer's height there.
    if (level) {
        SetEndStaffStep(GetStaffStep());
        SetEndStaffStepOffsetY(GetStaffStepOffsetY());
    }
    return true;
}

bool CScMultiBarMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!point || !score)
        return false;
    if (score->IsEditStatus()) {
        if (!IsEditStarted())
            return CScObject::MouseMove(dc, point, modifiers);
        CMPoint local;
        CScBar* bar = FindBarUnderPointer(score, *point, &local);
        if (!bar)
            return false;
        return ExtendCreationTo(bar, local, modifiers);
    }
    // A drag of the whole spanner or of one of its ends: the release puts it where the pointer is. While
    // it is dragged the score's picture leaves it out (an edit-started spanner is not drawn), and it is drawn
    // over the view at each move as the release would leave it there.
    if (m_bSpannerDragCancelled)
        return true;
    // The first move begins the drag. The flag makes Draw leave the line out of the score's
    // picture, and Invalidate has the old image redrawn without it.
    if (!IsEditStarted()) {
        SetEditStarted(true);
        Invalidate();
    }
    if (dc && dc->isActive()) {
        // The body and the two ends are shown by a trial drop. Another part has already changed
        // the line in its own open step, so it is enough to draw the line as it stands.
        const short part = GetHitPartID();
        if (part == 0 || part == 1 || part == 2)
            DrawDropPreview(dc, score, *point, modifiers);
        else
            DrawDragPreview(dc, score, *point);
    }
    return true;
}

void CScMultiBarMsg::DrawDropPreview(CMDC* dc, CScScore* score, QPoint point, int modifiers)
{
    CScActionManager* actions = score->GetActionManager();
    if (!actions || CScActionProcess::GetActionProcessingFlag()) {
        // No step of its own to take back: the line is shown moved by the pointer's way instead.
        DrawDragPreview(dc, score, point);
        return;
    }
    // The release's own work, done and taken back at once: the view shows the line re-anchored in the bars
    // the pointer reaches, its pieces broken over the systems as they will be, and the score stays as it was
    // (Redo too: it is set aside while the trial runs).
    const CScActionManager::Checkpoint checkpoint = actions->GetCheckpoint();
    actions->SetRedoAside();
    CMString name = GetKindName();
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MvMl"), score, &name, false);
    CScMultiBarMsg* standing = opened ? DropAt(score, point, modifiers) : nullptr;
    // The systems the line then reaches, placed as the view's next drawing will place them: a hairpin's
    // pieces clear the notes there, as they will after the release.
    QVector<CScSystem*> systems;
    // Several pieces can lie in the same system, so each system is noted and placed once. The list
    // is kept for the second placing after the rollback.
    for (int i = 0; standing && i < standing->GetAliasCount(); ++i) {
        CScMultiBarMsgAlias* alias = standing->GetAliasAt(i);
        CScBar* bar = alias ? alias->GetSuperBar() : nullptr;
        auto* system = bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
        if (system && !systems.contains(system)) {
            systems.append(system);
            MarkPlacement::PlaceSystem(system);
        }
    }
    // Drawn as the line the release leaves selected, with its handles.
    if (standing)
        standing->DrawAliases(dc, score);
    // The trial step is closed first and then rolled back to the checkpoint taken before it was
    // opened. The Redo steps return last, when the history is again what they belong to.
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    actions->RollBack(checkpoint);
    actions->RestoreRedoAside();
    // The marks of those systems give back the places the trial lent them.
    for (CScSystem* system : systems)
        MarkPlacement::PlaceSystem(system);
    // The drag is still going on. MouseMove, MouseUp and CancelSpannerDrag all test this flag, so
    // it is set again after the trial drop and its rollback.
    SetEditStarted(true);
}

bool CScMultiBarMsg::CancelSpannerDrag()
{
    CScScore* score = GetScore();
    const short part = GetHitPartID();
    if (!score || score->IsEditStatus() || !IsEditStarted() || m_bSpannerDragCancelled)
        return false;
    // Parts 0, 1 and 2 change the score only at the release, so for them no step has to be undone
    // here.
    if (part != 0 && part != 1 && part != 2) {
        // A drag of a stick, a hook, a sign or an opening changed the line in its own open step: that step is
        // taken back as though never made.
        CScActionManager* actions = score->GetActionManager();
        // There is a step to roll back only if BeginOwnHandleDrag opened it itself and no other
        // process was running. Otherwise the call is refused and the drag goes on.
        if (!m_bOwnHandleDrag || !actions)
            return false;
        SetEditStarted(false);
        Invalidate();
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        actions->RollBack(m_ownDragCheckpoint);
        m_bOwnHandleDrag = false;
        m_bSpannerDragCancelled = true;
        Invalidate();
        return true;
    }
    // Nothing changed while the line was dragged: it goes back into the score's picture as it stands, and
    // the release puts it nowhere.
    SetEditStarted(false);
    // The mouse button is still down at this point. With the flag set, MouseMove ignores further
    // moves, and the release clears the flag without doing anything else.
    m_bSpannerDragCancelled = true;
    Invalidate();
    return true;
}

void CScMultiBarMsg::DrawDragPreview(CMDC* dc, CScScore* score, QPoint point)
{
    CScBar* start = GetStartBar();
    if (!start)
        return;
    CMPoint shift;
    // Only a dragged body is drawn shifted, by the way from the press to the pointer. For other
    // parts the shift stays (0, 0), and the line is drawn where it stands.
    if (GetHitPartID() == 0) {
        // The body goes with the pointer's way from the press, as the release will take it.
        CScSelect* select = score->GetSelect();
        const CMPoint absolute = CMPoint(point.x(), point.y()) + start->GetPositionOnPages() + GetOffsetPoint();
        shift = select ? absolute - select->GetDragStartPos() : CMPoint();
    }
    // The context's origin is where the pages' origin is drawn: moving it moves what is drawn.
    const CMPoint base = dc->GetWindowOrg();
    dc->SetWindowOrg(base + shift);
    DrawAliases(dc, score);
    dc->SetWindowOrg(base);
}

// Turns the tool's spanner into a lasting one: a new object of the same class is made in the start
// bar and filled from the tool, which stays in use. Returns the new spanner, or null for a click
// or without a start bar.
CScMultiBarMsg* CScMultiBarMsg::FinishCreation(int deviceDx, int deviceDy)
{
    CScBar* bar = GetStartBar();
    SetEditStarted(false);
    DeleteAliases();
    CScMultiBarMsg* made = nullptr;
    // A drag of 7 units across and 7 down within one bar is a click and makes nothing; 8 in either
    // direction makes a line. An end in another bar is not a click, however short the way was.
    const bool click = m_nInterBarNum < 1 && std::abs(deviceDx) < kCreationThreshold &&
                       std::abs(deviceDy) <= kCreationThreshold - 1;
    CScScore* score = bar ? qobject_cast<CScScore*>(bar->GetScore()) : nullptr;
    if (bar && !click) {
        CMString name = GetKindName() + LoadTableString(4, 1);
        const bool opened = score && CScActionProcess::StartProcess(MakeActionCode("AdMl"), score, &name, true);
        made = qobject_cast<CScMultiBarMsg*>(CreateScObject(metaObject(), bar));
        if (made) {
            made->SetNoUndoable(false);
            made->CopyData(this);
            made->SetNoUndoable(false);
            bar->AddSubObject(made);
            made->CreateAliases(false);
            made->Invalidate();
        }
        // The record is static because its address goes into the action's end and has to stay
        // valid after this method returns. The next creation overwrites its contents.
        static CScContainerActionData record;
        record.pContainer = bar;
        record.pTemplate = made;
        if (opened)
            CScActionProcess::EndProcess(true, score, &record, true);
    }
    // The tool's spanner starts the next drag afresh.
    SetEndTimeSlice(0);
    SetEndTimeSliceOffsetX(0);
    SetEndStaffStep(0);
    SetEndStaffStepOffsetY(0);
    SetInterBarNum(0);
    m_nInterDuration = 0;
    m_nInterDurationOffsetX = 0;
    return made;
}

bool CScMultiBarMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!point || !score)
        return false;
    if (score->IsEditStatus()) {
        if (!IsEditStarted())
            return false;
        // The distance is taken in device units, so that the click threshold means the same hand
        // movement at any zoom.
        const int dx = dc ? dc->LPtoDP(point->x() - m_ptCreationStart.x()) : point->x() - m_ptCreationStart.x();
        const int dy = dc ? dc->LPtoDP(point->y() - m_ptCreationStart.y()) : point->y() - m_ptCreationStart.y();
        FinishCreation(dx, dy);
        return true;
    }
    if (m_bSpannerDragCancelled) {
        // The drag was taken back with Escape: its release does nothing.
        m_bSpannerDragCancelled = false;
        return true;
    }
    // A press that was released without a move started no drag, and the line stays untouched.
    if (!IsEditStarted())
        return true;
    SetEditStarted(false);
    // Back in the score's picture, wherever the release leaves it.
    Invalidate();
    DropAt(score, *point, modifiers);
    return true;
}

CScMultiBarMsg* CScMultiBarMsg::DropAt(CScScore* score, QPoint point, int modifiers)
{
    CScBar* start = GetStartBar();
    if (!start)
        return nullptr;
    // The point is in the spanner's frame; the page frame is what pages and bars are found in.
    const CMPoint absolute = CMPoint(point.x(), point.y()) + start->GetPositionOnPages() + GetOffsetPoint();
    const short part = GetHitPartID();
    CMPoint target = absolute;
    // With the start bar's frame at (300, 500), a press at (350, 480) and a release at (420, 490),
    // the target is (370, 510): the way of the pointer counts, not the place where the body was
    // gripped.
    if (part == 0) {
        // The body moves by the pointer's way from the press: the start goes along with it.
        CScSelect* select = score->GetSelect();
        const CMPoint press = select ? select->GetDragStartPos() : absolute;
        target = start->GetPositionOnPages() + GetOffsetPoint() + (absolute - press);
    }
    QPoint at(target.x(), target.y());
    QPoint inPage;
    CScPage* page = score->GetPageAtPoint(&at, &inPage);
    if (!page)
        return nullptr;
    CMPoint onPage(inPage.x(), inPage.y());
    CMPoint local;
    if (part == 1 || part == 2) {
        CScBar* bar = FindBarAtPoint(page, &onPage, &local);
        if (!bar)
            return nullptr;
        return part == 1 ? MoveStartTo(bar, local, modifiers) : MoveEndTo(bar, local, modifiers);
    }
    // Unlike a dragged end, the body may go to any staff, so the page is asked directly and no bar
    // of the line's own staff is looked up instead.
    CScBar* bar = page->FindBarAtPoint(&onPage, &local, false, false);
    return bar && part == 0 ? MoveBodyTo(bar, local) : nullptr;
}

CScMultiBarMsg* CScMultiBarMsg::MoveEndTo(CScBar* bar, CMPoint point, int modifiers)
{
    CScBar* start = GetStartBar();
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    if (!bar || !start || !score)
        return nullptr;
    CMString name = GetKindName() + LoadTableString(4, 2);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MvMl"), score, &name, true);
    Invalidate();
    CScMultiBarMsg* standing = this;
    // In a part score the end keeps its bar, time and step, and the way of the drag goes into the
    // offsets. The target is first brought into the end bar's frame: an end at 100 with offset 5,
    // dragged to 130, gets offset 35.
    if (score->IsPartScore()) {
        const CMPoint end = GetEndPoint();
        CScBar* endBar = GetEndBar();
        const CMPoint target = point + bar->GetPositionOnPages() - (endBar ? endBar->GetPositionOnPages() : CMPoint());
        SetEndTimeSliceOffsetX(static_cast<short>(m_nEndTimeSliceOffsetX + target.x() - end.x()));
        SetEndStaffStepOffsetY(static_cast<short>(m_nEndStepOffset + target.y() - end.y()));
    } else {
        standing = DragEndHandle(bar, point, modifiers);
    }
    if (standing)
        standing->Invalidate();
    EndHandleStep(opened, score, standing);
    return standing;
}

void CScMultiBarMsg::EndHandleStep(bool opened, CScScore* score, CScMultiBarMsg* standing)
{
    // If the step was not opened here, it is not closed here either; it then belongs to the
    // process already running.
    if (!opened)
        return;
    if (standing && standing != this) {
        // A replaced spanner: the step records the new one in its bar, as a moved body does.
        static CScContainerActionData record;
        record.pContainer = standing->GetStartBar();
        record.pTemplate = standing;
        CScActionProcess::EndProcess(true, score, &record, true);
        return;
    }
    CScActionProcess::EndProcess(false, score, nullptr, false);
}

CScMultiBarMsg* CScMultiBarMsg::DragEndHandle(CScBar* bar, CMPoint point, int modifiers)
{
    CScBar* start = GetStartBar();
    if (!bar || !start)
        return this;
    // SwapEndPastStart gives null when the end did not pass the start, and the drag then goes on
    // below as an ordinary one.
    if (IsSwappingEnds()) {
        if (CScMultiBarMsg* swapped = SwapEndPastStart(bar, point, modifiers, nullptr))
            return swapped;
    }
    // The heights and visibility of the pieces are held by the aliases, which the next line
    // deletes. They are read now and given to the new aliases at the end.
    const PieceLooks looks = GetPieceLooks();
    DeleteAliases();
    const int count = bar->GetBarNo() - start->GetBarNo();
    // The end's piece goes with the end; on the start's system staff it stands where the start's does.
    const bool besideStart = count < 0 || ShareSystemStaff(bar, start);
    if (count < 0 || (count == 0 && point.x() < GetPosX())) {
        // An end dragged before the start stops at the start.
        SetInterBarNum(0);
        SetEndTimeSlice(GetStoredTimePosition());
        SetEndTimeSliceOffsetX(GetTimeSliceOffsetX());
        SetEndPosYInBar(start, point.y());
    } else {
        // The count goes first, so that the bar given to SetEndPoint is already the end bar.
        SetInterBarNum(count);
        SetEndPoint(bar, point);
    }
    if (CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kAxisLockDrag) || IsHorizoned()) {
        SetEndStaffStep(GetStaffStep());
        SetEndStaffStepOffsetY(GetStaffStepOffsetY());
    }
    CreateAliases(false);
    GivePieceLooks(this, looks, looks.start, besideStart ? looks.start : looks.end);
    return this;
}

CScMultiBarMsg* CScMultiBarMsg::MoveStartTo(CScBar* bar, CMPoint point, int modifiers)
{
    CScBar* start = GetStartBar();
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    if (!bar || !start || !score)
        return this;
    CMString name = GetKindName() + LoadTableString(4, 2);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MvMl"), score, &name, true);
    Invalidate();
    CScMultiBarMsg* standing = this;
    if (score->IsPartScore()) {
        // A part score keeps the main score's bars: the start's offsets follow the pointer.
        const CMPoint target = point + bar->GetPositionOnPages() - start->GetPositionOnPages();
        SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + target.x() - GetPosX()));
        SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() + target.y() - GetPosY()));
        if (CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kAxisLockDrag) || IsHorizoned()) {
            SetStaffStep(m_nEndStep);
            SetStaffStepOffsetY(m_nEndStepOffset);
        }
    } else {
        // Outside a part score the start can change its bar. That needs a new spanner, so the one
        // returned may differ from this one, which is then deleted.
        standing = DragStartHandle(bar, point, modifiers);
    }
    if (standing)
        standing->Invalidate();
    EndHandleStep(opened, score, standing);
    return standing;
}

// A spanner's start bar is the object it hangs on. The start is therefore moved by a copy in the
// new bar that replaces the old line, even when the bar stays the same.
CScMultiBarMsg* CScMultiBarMsg::DragStartHandle(CScBar* bar, CMPoint point, int modifiers)
{
    CScBar* start = GetStartBar();
    CScBar* endBar = GetEndBar();
    if (!bar || !start || !endBar)
        return this;
    if (IsSwappingEnds()) {
        if (CScMultiBarMsg* swapped = SwapStartPastEnd(bar, point, modifiers, nullptr))
            return swapped;
    }
    // The end's bar number and point are read before the copy is placed, since the bar count of a
    // copy counts from its new bar.
    const int last = start->GetBarNo() + m_nInterBarNum;
    const int to = bar->GetBarNo();
    const CMPoint end = GetEndPoint();
    const bool pushesEnd = to > last || (to == last && end.x() < point.x());
    const bool level = CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kAxisLockDrag) || IsHorizoned();
    const PieceLooks looks = GetPieceLooks();
    // The start's piece goes with the start; on the end's system staff it stands where the end's does.
    const PieceLook& startLook = ShareSystemStaff(bar, endBar) ? looks.end : looks.start;
    CScMultiBarMsg* moved = ReplaceInBar(bar, [&](CScMultiBarMsg* copy) {
        copy->AttachStartAt(point.x(), level ? end.y() : point.y());
        if (pushesEnd) {
            // A start dragged past the end takes the end along, at the end's height.
            copy->SetInterBarNum(0);
            copy->SetEndPoint(bar, CMPoint(point.x(), end.y()));
        } else {
            // Moving the start must not move the end. With the end in bar 8 and the start dragged
            // from bar 5 to bar 6, the count goes from 3 to 2.
            copy->SetInterBarNum(last - to);
        }
        if (level) {
            copy->SetStaffStep(copy->m_nEndStep);
            copy->SetStaffStepOffsetY(copy->m_nEndStepOffset);
        }
    });
    GivePieceLooks(moved, looks, startLook, looks.end);
    return moved ? moved : this;
}

// Puts a copy of the line into a bar, lets the caller place it and then deletes the original. The
// placing runs while the original still exists and before the copy has aliases, so start and bar
// count can be changed freely in it. Returns null, with the original untouched, if no copy could
// be made.
CScMultiBarMsg* CScMultiBarMsg::ReplaceInBar(CScBar* bar, const std::function<void(CScMultiBarMsg*)>& place)
{
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    auto* copy = bar ? qobject_cast<CScMultiBarMsg*>(CreateScObject(metaObject(), bar)) : nullptr;
    if (!copy)
        return nullptr;
    copy->CopyData(this);
    copy->m_nInterDuration = m_nInterDuration;
    copy->m_nInterDurationOffsetX = m_nInterDurationOffsetX;
    bar->AddSubObject(copy);
    if (place)
        place(copy);
    copy->CreateAliases(false);
    CScSelect* select = score ? score->GetSelect() : nullptr;
    // The selection is emptied before the original is deleted, so that it does not keep a deleted
    // line, and the copy is selected once it is complete.
    if (select)
        select->ClearSelection(false);
    Delete(true);
    copy->Invalidate();
    if (select)
        select->SelectObject(copy, 0, false);
    return copy;
}

// Two bars that both lie outside a system count as sharing one, as both have a null system staff.
bool CScMultiBarMsg::ShareSystemStaff(CScBar* a, CScBar* b)
{
    return a && b && a->GetSuperSystemStaff() == b->GetSuperSystemStaff();
}

CScMultiBarMsg::PieceLooks CScMultiBarMsg::GetPieceLooks()
{
    PieceLooks looks;
    auto lookOf = [](CScMultiBarMsgAlias* alias) {
        PieceLook look;
        if (alias) {
            look.y = alias->GetPosY();
            look.visible = alias->IsVisible();
            look.known = true;
        }
        return look;
    };
    CScMultiBarMsgAlias* first = GetStartAlias();
    CScMultiBarMsgAlias* last = GetEndAlias();
    looks.start = lookOf(first);
    looks.end = lookOf(last);
    // On one system staff the start's alias draws the whole line, so its height is the one that
    // was seen. The end's alias may hold another y, which would show if the end later moved to a
    // system of its own.
    if (ShareSystemStaff(GetStartBar(), GetEndBar()) && looks.start.known)
        looks.end.y = looks.start.y;
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i <= m_nInterBarNum; ++i, bar = bar->GetNextBar()) {
        CScMultiBarMsgAlias* alias = GetAliasInBar(bar);
        if (alias && alias != first && alias != last)
            looks.between.append({bar, lookOf(alias)});
    }
    return looks;
}

// Looks of pieces in between are kept by bar and reach the new line only where that bar still
// holds a piece in between. A look that was not known, because there was no alias then, leaves the
// new alias as it was created.
void CScMultiBarMsg::GivePieceLooks(CScMultiBarMsg* target, const PieceLooks& looks, const PieceLook& start,
                                    const PieceLook& end)
{
    if (!target)
        return;
    auto give = [](CScMultiBarMsgAlias* alias, const PieceLook& look) {
        if (!alias || !look.known)
            return;
        alias->SetPosY(look.y);
        alias->SetVisible(look.visible);
    };
    CScMultiBarMsgAlias* first = target->GetStartAlias();
    CScMultiBarMsgAlias* last = target->GetEndAlias();
    for (const auto& kept : looks.between) {
        CScMultiBarMsgAlias* alias = target->GetAliasInBar(kept.first);
        if (alias && alias != first && alias != last)
            give(alias, kept.second);
    }
    // In a line within one bar both ends share one alias, and it takes the start's look only.
    if (last != first)
        give(last, end);
    give(first, start);
}

// Counts as GetEndBar does, but for any number of bars, so that points inside the line can be
// found too. A negative count gives null.
CScBar* CScMultiBarMsg::GetBarAfterStart(int count) const
{
    CScBar* start = GetStartBar();
    if (!start || count < 0)
        return nullptr;
    if (count == 0)
        return start;
    if (CScStaff* staff = start->GetStaff())
        return staff->GetBarAt(start->GetBarNo() + count);
    CScBar* bar = start;
    for (int i = 0; bar && i < count; ++i)
        bar = bar->GetNextBar();
    return bar;
}

int CScMultiBarMsg::GetXAtTimeInBar(CScBar* bar, int ticks, int offset)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    return (column ? column->GetPosXAtTime(ticks, 0) : 0) + offset;
}

// The reverse of GetXAtTimeInBar: without a column the whole x becomes the offset at time 0. Both
// results are written unconditionally, so both pointers have to be valid.
void CScMultiBarMsg::GetTimeAtXInBar(CScBar* bar, int x, short* ticks, short* offset)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    int remainder = x;
    const int time = column ? column->GetTimeFromPosX(x, 1, &remainder) : 0;
    *ticks = static_cast<short>(time);
    *offset = static_cast<short>(remainder);
}

void CScMultiBarMsg::GetOwnPoint(int, int* count, int* ticks, int* offset) const
{
    *count = 0;
    *ticks = 0;
    *offset = 0;
}

// Together with GetOwnPoint this is the access to points a line has besides its two ends: a count
// of bars from the start bar, a time in that bar and an x offset from the time's column. This base
// version keeps nothing, and reading gives zeros.
void CScMultiBarMsg::SetOwnPoint(int, int, int, int) {}

CScBar* CScMultiBarMsg::GetOwnPointBar(int index) const
{
    int count = 0;
    int ticks = 0;
    int offset = 0;
    GetOwnPoint(index, &count, &ticks, &offset);
    return GetBarAfterStart(count);
}

CMPoint CScMultiBarMsg::GetOwnPointInBar(int index)
{
    int count = 0;
    int ticks = 0;
    int offset = 0;
    GetOwnPoint(index, &count, &ticks, &offset);
    CScBar* bar = GetBarAfterStart(count);
    return bar ? CMPoint(GetXAtTimeInBar(bar, ticks, offset), 0) : CMPoint(0, 0);
}

// The x is measured in the given bar, but the point's stored bar count is kept. The bar therefore
// has to be the one the point lies in, as GetOwnPointBar returns it.
void CScMultiBarMsg::SetOwnPointX(int index, CScBar* bar, int x)
{
    if (!bar)
        return;
    int count = 0;
    int ticks = 0;
    int offset = 0;
    GetOwnPoint(index, &count, &ticks, &offset);
    short time = 0;
    short remainder = 0;
    GetTimeAtXInBar(bar, x, &time, &remainder);
    SetOwnPoint(index, count, time, remainder);
}

// Gives each point's distance from the start in ticks, or -1 for a point that is counted from the
// end. With bars of 1024 ticks, a start at 256 and a point in the next bar at 512, the distance is
// 1024 - 256 + 512 = 1280.
QVector<int> CScMultiBarMsg::GetOwnPointDistances() const
{
    QVector<int> distances(GetOwnPointCount(), -1);
    CScBar* start = GetStartBar();
    for (int i = 0; start && i < distances.size(); ++i) {
        if (IsOwnPointFromEnd(i))
            continue;
        int count = 0;
        int ticks = 0;
        int offset = 0;
        GetOwnPoint(i, &count, &ticks, &offset);
        int sum = 0;
        CScBar* bar = start;
        for (int b = 0; bar && b < count; ++b, bar = bar->GetNextBar())
            sum += BarLength(bar);
        distances[i] = sum - GetStoredTimePosition() + ticks;
    }
    return distances;
}

void CScMultiBarMsg::PlaceOwnPointsAtDistances(const QVector<int>& distances)
{
    CScBar* start = GetStartBar();
    if (!start)
        return;
    for (int i = 0; i < distances.size() && i < GetOwnPointCount(); ++i) {
        if (distances[i] < 0 || IsOwnPointFromEnd(i))
            continue;
        int count = 0;
        int ticks = 0;
        int offset = 0;
        GetOwnPoint(i, &count, &ticks, &offset);
        int rest = distances[i] + GetStoredTimePosition();
        CScBar* bar = start;
        // Undoes the sum of GetOwnPointDistances: 1280 from a start at 256 is 1536, which leaves
        // 512 in the second bar of 1024. A point exactly on a bar's end goes on to time 0 of the
        // next bar, whereas UpdateEndFromInterDuration keeps the line's end in the earlier one.
        while (rest >= BarLength(bar) && bar->GetNextBar()) {
            rest -= BarLength(bar);
            bar = bar->GetNextBar();
        }
        if (rest >= BarLength(bar)) {
            // The bars ran out: the point clings to the end of the last one.
            rest = BarLength(bar);
            offset = 0;
        }
        SetOwnPoint(i, bar->GetBarNo() - start->GetBarNo(), rest, offset);
    }
    KeepOwnPointsInside();
}

void CScMultiBarMsg::FollowInsertedBars(int firstBarNo, int barCount)
{
    CScBar* start = GetStartBar();
    if (!start || barCount <= 0)
        return;
    for (int i = 0; i < GetOwnPointCount(); ++i) {
        int count = 0;
        int ticks = 0;
        int offset = 0;
        GetOwnPoint(i, &count, &ticks, &offset);
        // A point in the bar where the insertion happens moves along with that bar. For a line
        // from bar 3, a point in bar 7 has count 4; two bars inserted at bar 5 make it 6. Points
        // counted from the end are left out, as they go with the end.
        if (!IsOwnPointFromEnd(i) && start->GetBarNo() + count >= firstBarNo)
            SetOwnPoint(i, count + barCount, ticks, offset);
    }
}

void CScMultiBarMsg::FollowDeletedBars(int firstBarNo, int barCount)
{
    CScBar* start = GetStartBar();
    if (!start || barCount <= 0)
        return;
    const int startNo = start->GetBarNo();
    for (int i = 0; i < GetOwnPointCount(); ++i) {
        int count = 0;
        int ticks = 0;
        int offset = 0;
        GetOwnPoint(i, &count, &ticks, &offset);
        const int barNo = startNo + count;
        // There are three cases for a line starting in bar 3 when bars 5 and 6 go. A point in bar
        // 8 goes from count 5 to 3, one in bar 6 falls back to the end of bar 4 with no offset,
        // and one in bar 4 stays. A point counted from the end follows the end.
        if (IsOwnPointFromEnd(i)) {
            continue;
        } else if (barNo >= firstBarNo + barCount) {
            SetOwnPoint(i, count - barCount, ticks, offset);
        } else if (barNo >= firstBarNo) {
            // This is the last bar before the deleted ones, counted from the start. If there is
            // none behind the start, the start bar itself is taken.
            const int before = std::max(0, firstBarNo - 1 - startNo);
            CScBar* bar = GetBarAfterStart(before);
            SetOwnPoint(i, before, bar ? bar->GetGuideBarMaxDuration() : ticks, 0);
        }
    }
    KeepOwnPointsInside();
}

void CScMultiBarMsg::FollowSplitBar(int barNo, int splitTime)
{
    CScBar* start = GetStartBar();
    if (!start)
        return;
    struct OwnPoint
    {
        int count;
        int ticks;
        int offset;
    };
    // Read before the end moves: a point counted from the end keeps its bar, not its distance to the end.
    QVector<OwnPoint> points(GetOwnPointCount());
    for (int i = 0; i < points.size(); ++i)
        GetOwnPoint(i, &points[i].count, &points[i].ticks, &points[i].offset);
    // An end at or behind the split time lies in the new bar now, as much earlier as the bar is shorter.
    CScStaff* staff = StaffOf(start);
    CScBar* after = staff ? staff->GetBarAt(barNo + 1) : nullptr;
    // Splitting bar 7 at 512 moves an end at 768 into bar 8 at 256, with the count one higher. An
    // end exactly at the split time moves as well and stands at time 0. Without a bar behind the
    // split one nothing moves.
    const bool endMoves = after && start->GetBarNo() + m_nInterBarNum == barNo && m_nEndTimeSlice >= splitTime;
    if (endMoves) {
        SetInterBarNum(m_nInterBarNum + 1);
        SetEndTimeSlice(m_nEndTimeSlice - splitTime);
        // The new bar is now the line's end bar and has no alias of this line yet; without one the
        // end could not be drawn or caught.
        CreateAliasInBar(after, false);
    }
    for (int i = 0; i < points.size(); ++i) {
        OwnPoint point = points[i];
        const bool behind = start->GetBarNo() + point.count == barNo && point.ticks >= splitTime;
        if (behind) {
            ++point.count;
            point.ticks -= splitTime;
        }
        // A point counted from the end is written again whenever the end has moved, even if its
        // own bar is not the split one, because its stored distance was to the old end.
        if (behind || (endMoves && IsOwnPointFromEnd(i)))
            SetOwnPoint(i, point.count, point.ticks, point.offset);
    }
    KeepOwnPointsInside();
}

// Has to run before the meter changes, as it notes each point's old bar length and old x. Points
// outside the barCount bars from firstBarNo on are not noted, so neither RescaleOwnPoints nor
// RestoreOwnPointsX touches them.
void CScMultiBarMsg::StoreOwnPointsForMeter(int firstBarNo, int barCount, bool keepX)
{
    m_ownPointMemory.clear();
    for (int i = 0; i < GetOwnPointCount(); ++i) {
        int count = 0;
        int ticks = 0;
        int offset = 0;
        GetOwnPoint(i, &count, &ticks, &offset);
        CScBar* bar = GetBarAfterStart(count);
        if (!bar || bar->GetBarNo() < firstBarNo || bar->GetBarNo() >= firstBarNo + barCount)
            continue;
        m_ownPointMemory.push_back({i, bar->GetGuideBarMaxDuration(), GetXAtTimeInBar(bar, ticks, offset), keepX});
    }
}

void CScMultiBarMsg::RescaleOwnPoints(CScBar* bar, int newDuration)
{
    for (const OwnPointMemory& memory : m_ownPointMemory) {
        int count = 0;
        int ticks = 0;
        int offset = 0;
        GetOwnPoint(memory.index, &count, &ticks, &offset);
        // Called for one bar at a time, so points in other bars wait for their own call. Points
        // that are to keep their x are left to RestoreOwnPointsX, and without an old or new length
        // there is no proportion. From 1024 to 768 ticks, a point at 512 with offset 8 goes to 384
        // with offset 6.
        if (memory.keepX || memory.oldDuration <= 0 || newDuration <= 0 || GetBarAfterStart(count) != bar)
            continue;
        // A negative time is a mark of its own (an ending's break where the bar's notes start), not a share.
        const int scaled = ticks > 0 ? ticks * newDuration / memory.oldDuration : ticks;
        SetOwnPoint(memory.index, count, scaled, offset * newDuration / memory.oldDuration);
    }
    KeepOwnPointsInside();
}

// Needs the new columns in place: the old x is turned into whatever time now lies there. The
// memory is emptied afterwards, so a later change of meter has to store the points afresh.
void CScMultiBarMsg::RestoreOwnPointsX()
{
    for (const OwnPointMemory& memory : m_ownPointMemory) {
        int count = 0;
        int ticks = 0;
        int offset = 0;
        GetOwnPoint(memory.index, &count, &ticks, &offset);
        CScBar* bar = GetBarAfterStart(count);
        if (!memory.keepX || !bar)
            continue;
        short time = 0;
        short remainder = 0;
        GetTimeAtXInBar(bar, memory.oldX, &time, &remainder);
        SetOwnPoint(memory.index, count, time, remainder);
    }
    m_ownPointMemory.clear();
}

bool CScMultiBarMsg::BeginOwnHandleDrag(CScScore* score)
{
    if (IsEditStarted() || !score)
        return false;
    CMString name = GetKindName() + LoadTableString(4, 2);
    // Escape takes the step back to here.
    CScActionManager* actions = score->GetActionManager();
    // Escape can roll back only a step that is the outermost one, since within another process a
    // rollback would take that process's work along. The checkpoint is taken before the step
    // opens, so that the step itself disappears with it.
    const bool outermost = actions && !CScActionProcess::GetActionProcessingFlag();
    if (outermost)
        m_ownDragCheckpoint = actions->GetCheckpoint();
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("ChMP"), score, &name, true);
    m_bOwnHandleDrag = opened && outermost;
    score->SelectObject(this);
    SetEditStarted(true);
    return true;
}

// Closes what BeginOwnHandleDrag opened. Both flags of the drag are cleared on the ordinary way;
// after a cancelled drag CancelSpannerDrag has already ended the step.
void CScMultiBarMsg::EndOwnHandleDrag(CScScore* score)
{
    if (m_bSpannerDragCancelled) {
        // Taken back with Escape: the release has nothing left to close.
        m_bSpannerDragCancelled = false;
        return;
    }
    m_bOwnHandleDrag = false;
    if (!IsEditStarted())
        return;
    SetEditStarted(false);
    CScActionProcess::EndProcess(false, score, nullptr, false);
    Invalidate();
}

// The same sum with which DropAt brings the pointer into page coordinates. Without a start bar the
// point comes back unchanged.
CMPoint CScMultiBarMsg::OwnFrameToPages(CMPoint point)
{
    CScBar* start = GetStartBar();
    return start ? point + start->GetPositionOnPages() + GetOffsetPoint() : point;
}

CScBar* CScMultiBarMsg::FindOwnStaffBarAt(CScScore* score, CMPoint onPages, CMPoint* local)
{
    QPoint at(onPages.x(), onPages.y());
    QPoint inPage;
    CScPage* page = score ? score->GetPageAtPoint(&at, &inPage) : nullptr;
    if (!page)
        return nullptr;
    CMPoint onPage(inPage.x(), inPage.y());
    return FindBarAtPoint(page, &onPage, local);
}

void CScMultiBarMsg::ChangeInOneStep(CScScore* score, const std::function<void()>& change)
{
    CMString name = GetKindName() + LoadTableString(4, 2);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("ChME"), score, &name, true);
    // A line of a kind that the part scores only hold as plain copies is found there while it is still
    // the same as its copies.
    CMPtrArray copies;
    CollectPlainCopies(this, &copies);
    // The line is invalidated before and after the change, so that both the area it leaves and the
    // one it takes are redrawn.
    Invalidate();
    change();
    Invalidate();
    // The same line in the other scores of the book takes the change from this one in the same step.
    for (int i = 0; i < copies.GetSize(); ++i)
        static_cast<CScObject*>(copies.GetAt(i))->CompleteAction(MakeActionCode("ChME"), this);
    if (opened)
        CScActionProcess::EndProcess(true, this, this, true);
}

// For lines that must not shrink to nothing while they are made. The call of ExtendCreationTo
// names this class, so an override that calls this helper is not entered again.
bool CScMultiBarMsg::ExtendCreationForward(CScBar* bar, CMPoint point, int modifiers, int nearest, int length)
{
    CScBar* start = GetStartBar();
    if (!bar || !start)
        return false;
    const int count = bar->GetBarNo() - start->GetBarNo();
    // With the start at 100 and nearest at 20, a pointer at 120 in the same bar draws the end
    // along. At 119, or in an earlier bar, the line instead gets the given length at the start's
    // height.
    if (count >= 0 && (count > 0 || point.x() - nearest >= GetPosX()))
        return CScMultiBarMsg::ExtendCreationTo(bar, point, modifiers);
    DeleteAliases();
    SetInterBarNum(0);
    SetEndTimeSlice(GetStoredTimePosition());
    SetEndTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + length));
    SetEndStaffStep(GetStaffStep());
    SetEndStaffStepOffsetY(GetStaffStepOffsetY());
    CreateAliases(false);
    return true;
}

// Lets the tool draw in both directions from the press. A pointer before the anchor becomes the
// start and the anchor the end; otherwise the line runs from the anchor as usual. The flag tells
// the caller which of the two holds.
bool CScMultiBarMsg::ExtendCreationEitherWay(CScBar* anchor, CMPoint anchorPoint, CScBar* bar, CMPoint point,
                                             int modifiers, bool* reversed)
{
    if (reversed)
        *reversed = false;
    if (!bar || !anchor)
        return CScMultiBarMsg::ExtendCreationTo(bar, point, modifiers);
    const int n = bar->GetBarNo() - anchor->GetBarNo();
    if (n < 0 || (n == 0 && point.x() < anchorPoint.x())) {
        if (reversed)
            *reversed = true;
        // The aliases are found through the start bar, so they have to be deleted before the
        // spanner is hung on another one.
        DeleteAliases();
        SetSuperObject(bar);
        AttachStartAt(point.x(), point.y());
        // The number is negative when the pointer is in an earlier bar: an anchor in bar 7 and a
        // pointer in bar 5 give -2, so the line spans 2 bars on from its new start. The anchor's
        // step serves for the start below when the line is to be level.
        SetInterBarNum(-n);
        SetEndPoint(anchor, anchorPoint);
        if (CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kAxisLockDrag) || IsHorizoned()) {
            SetStaffStep(m_nEndStep);
            SetStaffStepOffsetY(m_nEndStepOffset);
        }
        CreateAliases(false);
        return true;
    }
    // A drag that went left of the press moved the start to the pointer, in another bar or in the press's
    // own: back on the right, the line starts at the press again.
    if (GetStartBar() != anchor || GetPosX() != anchorPoint.x() || GetPosY() != anchorPoint.y()) {
        DeleteAliases();
        SetSuperObject(anchor);
        AttachStartAt(anchorPoint.x(), anchorPoint.y());
    }
    return CScMultiBarMsg::ExtendCreationTo(bar, point, modifiers);
}

// Null means that the start did not pass the end, which an equal x does not do either, and the
// caller then drags in the ordinary way. Otherwise a new line runs from the old end to the
// pointer. The finish callback can still adjust the copy before its aliases are made.
CScMultiBarMsg* CScMultiBarMsg::SwapStartPastEnd(CScBar* bar, CMPoint point, int modifiers,
                                                 const std::function<void(CScMultiBarMsg*)>& finish)
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    if (!bar || !start || !end)
        return nullptr;
    const CMPoint oldEnd = GetEndPoint();
    const int to = bar->GetBarNo();
    const int last = end->GetBarNo();
    if (to < last || (to == last && point.x() <= oldEnd.x()))
        return nullptr;
    const bool level = CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kAxisLockDrag) || IsHorizoned();
    const PieceLooks looks = GetPieceLooks();
    CScMultiBarMsg* moved = ReplaceInBar(end, [&](CScMultiBarMsg* copy) {
        copy->AttachStartAt(oldEnd.x(), oldEnd.y());
        copy->SetInterBarNum(to - last);
        copy->SetEndPoint(bar, point);
        if (level) {
            copy->SetEndStaffStep(copy->GetStaffStep());
            copy->SetEndStaffStepOffsetY(copy->GetStaffStepOffsetY());
        }
        if (finish)
            finish(copy);
    });
    // The line now starts where it ended: both its end pieces stand as the old end's did.
    GivePieceLooks(moved, looks, looks.end, looks.end);
    // The pointer now holds the other end of the turned line, so the hit part changes from start
    // to end and later handling moves the right one.
    if (moved)
        moved->SetHitPartID(2);
    return moved;
}

// The mirror of SwapStartPastEnd: the new line starts at the pointer and ends where the old one
// started. The old start's point is read beforehand and set as the end in the old start bar.
CScMultiBarMsg* CScMultiBarMsg::SwapEndPastStart(CScBar* bar, CMPoint point, int modifiers,
                                                 const std::function<void(CScMultiBarMsg*)>& finish)
{
    CScBar* start = GetStartBar();
    if (!bar || !start)
        return nullptr;
    const int from = start->GetBarNo();
    const int to = bar->GetBarNo();
    if (to > from || (to == from && point.x() >= GetPosX()))
        return nullptr;
    const bool level = CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kAxisLockDrag) || IsHorizoned();
    const CMPoint oldStart(GetPosX(), GetPosY());
    const PieceLooks looks = GetPieceLooks();
    CScMultiBarMsg* moved = ReplaceInBar(bar, [&](CScMultiBarMsg* copy) {
        copy->AttachStartAt(point.x(), point.y());
        copy->SetInterBarNum(from - to);
        copy->SetEndPoint(start, oldStart);
        if (level) {
            copy->SetStaffStep(copy->GetEndStaffStep());
            copy->SetStaffStepOffsetY(copy->GetEndStaffStepOffsetY());
        }
        if (finish)
            finish(copy);
    });
    // The line now ends where it started: both its end pieces stand as the old start's did.
    GivePieceLooks(moved, looks, looks.start, looks.start);
    if (moved)
        moved->SetHitPartID(1);
    return moved;
}

CScMultiBarMsg* CScMultiBarMsg::MoveBodyTo(CScBar* bar, CMPoint point)
{
    CScBar* start = GetStartBar();
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    if (!bar || !start || !score)
        return this;
    CMString name = GetKindName() + LoadTableString(4, 3);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MvMl"), score, &name, true);
    if (score->IsPartScore()) {
        // A part score keeps the main score's bars: only the offsets follow the drag.
        const CMPoint target = point + bar->GetPositionOnPages() - start->GetPositionOnPages();
        // Start and end get the same shift, so a moved line keeps its length and tilt.
        const int dx = target.x() - GetPosX();
        const int dy = target.y() - GetPosY();
        SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + dx));
        SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() + dy));
        SetEndTimeSliceOffsetX(static_cast<short>(m_nEndTimeSliceOffsetX + dx));
        SetEndStaffStepOffsetY(static_cast<short>(m_nEndStepOffset + dy));
        Invalidate();
        if (opened)
            CScActionProcess::EndProcess(false, score, nullptr, false);
        return this;
    }
    CScMultiBarMsg* moved = PlaceMovedCopy(bar, point);
    // If no copy could be placed, the line stays and the opened step still has to be closed.
    if (!moved) {
        if (opened)
            CScActionProcess::EndProcess(false, score, nullptr, false);
        return this;
    }
    // The same order as in ReplaceInBar: the selection is emptied, the old line deleted and then
    // the new one selected, so the selection does not hold a deleted line.
    if (CScSelect* select = score->GetSelect())
        select->ClearSelection(false);
    Delete(true);
    moved->Invalidate();
    if (CScSelect* select = score->GetSelect())
        select->SelectObject(moved, 0, false);
    static CScContainerActionData record;
    record.pContainer = bar;
    record.pTemplate = moved;
    if (opened)
        CScActionProcess::EndProcess(true, score, &record, true);
    return moved;
}

// ---- object protocol
// ---------------------------------------------------------------------------------------------

void CScMultiBarMsg::CopyMultiBarFields(CScMultiBarMsg* source)
{
    // The id is left out, as WriteProperties numbers the spanners of a bar anew. Aliases are not
    // copied either, so a copy has to get its own through CreateAliases.
    if (!source)
        return;
    m_nEndTimeSlice = source->m_nEndTimeSlice;
    m_nEndTimeSliceOffsetX = source->m_nEndTimeSliceOffsetX;
    m_nEndStep = source->m_nEndStep;
    m_nEndStepOffset = source->m_nEndStepOffset;
    m_nInterBarNum = source->m_nInterBarNum;
    m_nInterDuration = source->m_nInterDuration;
    m_nInterDurationOffsetX = source->m_nInterDurationOffsetX;
    m_nFirstAliasBasePosY = source->m_nFirstAliasBasePosY;
    m_bLegacyEndX = source->m_bLegacyEndX;
    m_nLegacyEndX = source->m_nLegacyEndX;
}

void CScMultiBarMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    CopyMultiBarFields(qobject_cast<CScMultiBarMsg*>(other));
}

void CScMultiBarMsg::CopyFrom(CScObject* other)
{
    CopyData(other);
}

// Brings the duration up to date before the base makes the copy, since the copy may be laid out
// over other bars. The mark -1 holds for one call: it is reset to 0, and the next clone measures
// the line again.
CScObject* CScMultiBarMsg::Clone(CScObject* super)
{
    // A paste marks its spanners with -1: they carry the inter duration they were copied with.
    if (m_nMultiBarMsgID == -1)
        m_nMultiBarMsgID = 0;
    else
        CalcInterDuration();
    return CScObject::Clone(super);
}

// Writes the members directly, for the ids that the setters hand to ChangeMember. The value has to
// point to a short for all of the ids listed here.
void CScMultiBarMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropEndTimeSlice:
        m_nEndTimeSlice = *static_cast<const short*>(value);
        break;
    case kPropEndTimeSliceOffsetX:
        m_nEndTimeSliceOffsetX = *static_cast<const short*>(value);
        break;
    case kPropEndStep:
        m_nEndStep = *static_cast<const short*>(value);
        break;
    case kPropEndStepOffset:
        m_nEndStepOffset = *static_cast<const short*>(value);
        break;
    case kPropInterBarNum:
        m_nInterBarNum = *static_cast<const short*>(value);
        break;
    case kPropMultiBarMsgID:
        m_nMultiBarMsgID = *static_cast<const short*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScMultiBarMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    auto* stream = static_cast<CScStreamContext*>(context);
    const bool legacy = stream && stream->nVersion < kFirstVersionWithAliases;
    switch (static_cast<unsigned char>(tag)) {
    case kPropEndTimeSlice:
        return ScStreamReadValue<qint16>(device, &m_nEndTimeSlice);
    case kPropEndTimeSliceOffsetX:
        if (legacy) {
            // The old form kept the end's bar-relative x; the columns it is measured from come later.
            m_bLegacyEndX = true;
            return ScStreamReadValue<qint16>(device, &m_nLegacyEndX);
        }
        return ScStreamReadValue<qint16>(device, &m_nEndTimeSliceOffsetX);
    case kPropEndStep:
        return ScStreamReadValue<qint16>(device, &m_nEndStep);
    case kPropEndStepOffset:
        return ScStreamReadValue<qint16>(device, &m_nEndStepOffset);
    case kPropInterBarNum:
        if (!ScStreamReadValue<qint16>(device, &m_nInterBarNum))
            return false;
        // A negative count would place the end before the start, which the loops over the bars do
        // not provide for, so the read fails.
        return m_nInterBarNum >= 0;
    case kPropMultiBarMsgID:
        // In the old form this tag carries the end's time and not an id, so the same number is
        // read into another member.
        if (legacy)
            return ScStreamReadValue<qint16>(device, &m_nEndTimeSlice);
        return ScStreamReadValue<qint16>(device, &m_nMultiBarMsgID);
    case kPropInterDuration:
        return ScStreamReadValue<qint32>(device, &m_nInterDuration);
    case kPropInterDurationOffsetX:
        return ScStreamReadValue<qint32>(device, &m_nInterDurationOffsetX);
    case kPropFirstAliasBasePosY:
        return ScStreamReadValue<qint32>(device, &m_nFirstAliasBasePosY);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScMultiBarMsg::ReadObject(QIODevice* device, int length, void* context)
{
    // Not the base's whole read: its fix-up of old page objects moves the start alone, and the end has to
    // move with it (below).
    if (!ReadProperties(device, length, context))
        return false;
    auto* stream = static_cast<CScStreamContext*>(context);
    // The low nine bits stay and everything from bit 9 on moves up to bit 16: 0x205 becomes
    // 0x10005.
    if (stream && stream->nVersion == kVersionWithLowClassFlags) {
        const unsigned int flags = GetFlag();
        SetFlags(static_cast<int>(((flags >> 9) << 16) | (flags & 0x1FF)), false);
    }
    // Aliases of the start bar written before the spanner parked its id: they are linked now.
    CScBar* bar = GetStartBar();
    bool linked = false;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub);
        if (!alias || alias->GetOriginalMsg() || !alias->HasParkedSpannerID() ||
            alias->GetParkedSpannerID() != m_nMultiBarMsgID)
            continue;
        // A bar can hold one alias of a spanner. A second one with the same parked id makes the
        // stream contradictory, and the read fails.
        if (linked)
            return false;
        alias->LinkParkedSpanner(this);
        linked = true;
    }
    // Streams before page anchors kept page objects by x alone: the start takes its time from that x again,
    // and the end keeps its distance from the start. An end still held as a bar x stays where it is drawn;
    // its offset comes from that x once the columns are there.
    if (stream && stream->nVersion < kFirstVersionWithPageAnchors && IsPageAnchored()) {
        // Both distances have to be taken before SetPosX, which gives the start its new time and
        // offset. The end is then rebuilt from them, written straight into the members as part of
        // the reading.
        const int dt = m_nEndTimeSlice - GetStoredTimePosition();
        const int dx = m_nEndTimeSliceOffsetX - GetTimeSliceOffsetX();
        SetPosX(GetBasePosX());
        m_nEndTimeSlice = static_cast<short>(dt + GetStoredTimePosition());
        if (!m_bLegacyEndX)
            m_nEndTimeSliceOffsetX = static_cast<short>(dx + GetTimeSliceOffsetX());
    }
    return true;
}

// Counts only the spanners that stand before this one in the bar, so the third spanner gets 2,
// whatever other objects lie between. A spanner that is not found gives 0.
int CScMultiBarMsg::GetIndexInBar() const
{
    int index = 0;
    CScBar* bar = GetStartBar();
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (sub == this)
            return index;
        if (qobject_cast<CScMultiBarMsg*>(sub))
            ++index;
    }
    return 0;
}

bool CScMultiBarMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // The bar numbers its spanners each time it is written; the aliases name them by that number.
    if (GetStartBar())
        m_nMultiBarMsgID = static_cast<short>(GetIndexInBar());
    // Zero values are left out, and a reader then keeps what the member already holds. The two
    // inter-duration values and the base y are written even when they are 0. The chain stops at
    // the first write that fails.
    if ((m_nEndTimeSlice != 0 && !Write<qint16>(device, kPropEndTimeSlice, m_nEndTimeSlice)) ||
        (m_nEndTimeSliceOffsetX != 0 && !Write<qint16>(device, kPropEndTimeSliceOffsetX, m_nEndTimeSliceOffsetX)) ||
        (m_nEndStep != 0 && !Write<qint16>(device, kPropEndStep, m_nEndStep)) ||
        (m_nEndStepOffset != 0 && !Write<qint16>(device, kPropEndStepOffset, m_nEndStepOffset)) ||
        (m_nInterBarNum != 0 && !Write<qint16>(device, kPropInterBarNum, m_nInterBarNum)) ||
        (m_nMultiBarMsgID != 0 && !Write<qint16>(device, kPropMultiBarMsgID, m_nMultiBarMsgID)) ||
        !Write<qint32>(device, kPropInterDuration, m_nInterDuration) ||
        !Write<qint32>(device, kPropInterDurationOffsetX, m_nInterDurationOffsetX) ||
        !Write<qint32>(device, kPropFirstAliasBasePosY, m_nFirstAliasBasePosY))
        return false;
    return CScObject::WriteProperties(device, context);
}

// Has to run once the columns are laid out, because the old x is turned into a distance from the
// end time's column: an x of 300 with the column at 280 gives 20. The flag is cleared first, so a
// second call changes nothing.
void CScMultiBarMsg::ResolveLegacyEnd()
{
    if (!m_bLegacyEndX)
        return;
    m_bLegacyEndX = false;
    CScBar* end = GetEndBar();
    m_nEndTimeSliceOffsetX = static_cast<short>(m_nLegacyEndX - (end ? ColumnXAtTime(end, m_nEndTimeSlice) : 0));
}

void CScMultiBarMsg::SetSelected(bool on)
{
    CScObject::SetSelected(on);
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i <= m_nInterBarNum; ++i, bar = bar->GetNextBar()) {
        // The call names CScObject, so that an override of SetSelected in the alias is not run
        // from here.
        if (CScMultiBarMsgAlias* alias = GetAliasInBar(bar))
            alias->CScObject::SetSelected(on);
    }
}

void CScMultiBarMsg::Delete(bool invalidate)
{
    // A second call does nothing. The aliases go first, while the start bar and the count still
    // lead to them.
    if (IsDeleted())
        return;
    DeleteAliases();
    CScObject::Delete(invalidate);
}

void CScMultiBarMsg::ResetCachedRect()
{
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i <= m_nInterBarNum; ++i, bar = bar->GetNextBar()) {
        if (CScMultiBarMsgAlias* alias = GetAliasInBar(bar))
            alias->ResetCachedRect();
    }
    CScObject::ResetCachedRect();
}

void CScMultiBarMsg::Invalidate()
{
    // While a batch collects refreshes, only the cached rectangles are dropped. Otherwise each
    // alias is invalidated and the batch is told that this spanner is done.
    if (SpannerRefreshBatch::Defers(this)) {
        ResetCachedRect();
        return;
    }
    // The aliases cover everything the spanner draws.
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i <= m_nInterBarNum; ++i, bar = bar->GetNextBar()) {
        if (CScMultiBarMsgAlias* alias = GetAliasInBar(bar))
            alias->Invalidate();
    }
    SpannerRefreshBatch::Invalidated(this);
}

// Two sizes are packed into one number, the old one times 1000 plus the new one, so both have to
// stay below 1000. 24020 means from 24 to 20 and turns an offset of 12 into 10. An old size of 0
// leaves the target alone.
bool CScMultiBarMsg::ScaleBySizeChange(int value, short* target)
{
    const int oldSize = value / 1000;
    const int newSize = value % 1000;
    if (oldSize <= 0 || !target)
        return false;
    *target = static_cast<short>(*target * newSize / oldSize);
    return true;
}

int CScMultiBarMsg::SetAttribute(int code, int value, void* data)
{
    switch (code) {
    case MakeActionCode("ChSS"): {
        // A value can come through data or, if that is null, in value itself; SHOb below reads its
        // argument in the same way.
        const int sizes = data ? *static_cast<const int*>(data) : value;
        short start = GetStaffStepOffsetY();
        short end = m_nEndStepOffset;
        // Both offsets are scaled in local copies and stored only when both succeed, so the start
        // and the end cannot be left at different sizes.
        if (ScaleBySizeChange(sizes, &start) && ScaleBySizeChange(sizes, &end)) {
            SetStaffStepOffsetY(start);
            SetEndStaffStepOffsetY(end);
        }
        return 0;
    }
    case MakeActionCode("OffX"):
    case MakeActionCode("OffY"): {
        const auto* request = static_cast<const CScMoveRequest*>(data);
        if (!request)
            return 0;
        if (code == MakeActionCode("OffX"))
            NudgeX(request->nStep, data);
        else
            NudgeY(request->nStep, data);
        return 0;
    }
    case MakeActionCode("EdBk"):
        MoveEndToNextNote(value);
        return 0;
    case MakeActionCode("EdFr"):
        // A point of the line's own (a half-pedal peak, a sustain point) behind the new end comes inside.
        if (MoveEndToPrevNote(value))
            KeepOwnPointsInside();
        return 0;
    case MakeActionCode("SHOb"): {
        const bool visible = data ? *static_cast<const bool*>(data) : value != 0;
        SetVisible(visible);
        CScBar* bar = GetStartBar();
        // Each alias has a visibility of its own, so it is set on every piece along with the
        // spanner's.
        for (int i = 0; bar && i <= m_nInterBarNum; ++i, bar = bar->GetNextBar()) {
            if (CScMultiBarMsgAlias* alias = GetAliasInBar(bar))
                alias->SetVisible(visible);
        }
        return 0;
    }
    default:
        return CScObject::SetAttribute(code, value, data);
    }
}

// The point goes to the page search as it is. While the tool is at work no start bar position is
// added, unlike in DropAt, where the point is in the spanner's own frame.
CScBar* CScMultiBarMsg::FindBarUnderPointer(CScScore* score, const QPoint& point, CMPoint* local)
{
    QPoint at = point;
    QPoint inPage;
    CScPage* page = score ? score->GetPageAtPoint(&at, &inPage) : nullptr;
    if (!page)
        return nullptr;
    CMPoint onPage(inPage.x(), inPage.y());
    return FindBarAtPoint(page, &onPage, local);
}
