// The column's mapping between musical time and x, and the operations on its time slices.
#include "score/spacing/CScGuideBar.h"

#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScTimeSlice.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QVector>
#include <cmath>
#include <cstdlib>

namespace {

bool IsChordOrRest(CScObject* object)
{
    return object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest);
}

bool IsGraceNote(CScObject* object)
{
    auto* note = qobject_cast<CScBaseNote*>(object);
    return note && note->IsGrace();
}

} // namespace

// Both mapping directions test this first: time to x then answers 0 and x to time answers -1.
bool CScGuideBar::IsHiddenForMapping() const
{
    // A column without width shows nothing, like a hidden one.
    return !IsVisible() || m_nViewWidth == 0;
}

// Slices keep their x in ideal units, from 0 to m_nIdealNoteViewWidth, so a change of the column's
// shown width needs no change to them. With a note start of 50, an ideal width of 1000 and a pak
// width of 400, ideal x 250 is shown at 50 + 250 * 400 / 1000 = 150. The product is taken in 64
// bits before the division so that it neither overflows nor loses precision.
int CScGuideBar::ScaleToShown(int idealX) const
{
    // Without an ideal width there is no scale to divide by, so ideal units count as shown ones.
    if (m_nIdealNoteViewWidth == 0)
        return m_nNoteStart + idealX;
    return m_nNoteStart +
           static_cast<int>(static_cast<long long>(idealX) * GetPakWidth() / m_nIdealNoteViewWidth);
}

int CScGuideBar::GetNoteHeadWidth()
{
    // Zero means not computed yet. The width is worked out once and then kept, and the lower bound
    // of 1 stops a tiny staff from leaving it at zero.
    if (m_nNoteHeadWidth == 0) {
        // The black head glyph is 333 of the font's 1184-unit em at 54 / 63936 of the font size, and the font
        // is four staff spaces high.
        CScScore* score = GetSuperObject() ? GetScore() : nullptr;
        const int lineSpace = score && score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt()
                                                            : CScScoreHeadSize::kDefaultStaffHeightPt;
        // A line space of 100 gives 4 * 100 * 54 * 333 / 63936 = 112; multiplying first keeps the
        // fraction until the last division.
        m_nNoteHeadWidth = std::max(1, 4 * lineSpace * 54 * 333 / 63936);
    }
    return m_nNoteHeadWidth;
}

// Matches the stored time exactly and returns null when no slice stands there; use GetPosXAtTime
// for the times in between.
CScTimeSlice* CScGuideBar::FindTimeSlice(int time)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kTimeSlice) && sub->GetStoredTimePosition() == time)
            return qobject_cast<CScTimeSlice*>(sub);
    }
    return nullptr;
}

// The shown x is narrowed to 16 bits. A null slice gives 0, which is the column's left edge and
// not the note start.
int CScGuideBar::GetTimeSlicePosX(CScObject* slice) const
{
    return slice ? static_cast<short>(ScaleToShown(slice->GetBasePosX())) : 0;
}

// In an overfull bar the visible notes last longer than the nominal duration, and the later of the
// two ends is the bound.
int CScGuideBar::GetHighBoundTime()
{
    return std::max(GetBarDuration(), GetMaxVisibleBarDuration());
}

// Modes 0 and 1 only read; mode 2 also inserts a slice at a time that has none, unless an early
// return below answers first. An answer of 0 stands for a negative time, a hidden column or an
// unknown mode as well as for a real x of 0, so callers cannot tell these apart.
int CScGuideBar::GetPosXAtTime(int time, unsigned char mode)
{
    if (time < 0 || IsHiddenForMapping() || mode > 2)
        return 0;
    CScObject* prev = nullptr;
    CScObject* next = nullptr;
    // The walk stops at the first later slice, so it relies on the slices standing in time order
    // among the other sub-objects.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kTimeSlice))
            continue;
        const int sliceTime = sub->GetStoredTimePosition();
        if (sliceTime == time)
            return GetTimeSlicePosX(sub);
        if (sliceTime < time) {
            prev = sub;
        } else {
            next = sub;
            break;
        }
    }
    // Only a time at or past the nominal end can be the high bound; the visible duration walks every staff.
    const int nominal = GetBarDuration();
    const int highTime = time >= nominal ? GetHighBoundTime() : nominal;
    // The end of the note area answers for the high bound itself, and no slice is created there
    // even in mode 2.
    if (time == highTime)
        return GetNoteAreaEnd();
    const int loX = prev ? prev->GetBasePosX() : 0;
    const int loTime = prev ? prev->GetStoredTimePosition() : 0;
    const int hiX = next ? next->GetBasePosX() : m_nIdealNoteViewWidth;
    const int hiTime = next ? next->GetStoredTimePosition() : highTime;
    // Neighbours whose x runs backwards, or a last slice at or past the high time, leave nothing
    // to interpolate; this also keeps the divisor below positive.
    if (loX > hiX || loTime >= hiTime)
        return 0;
    // Before the nominal end a time after the last slice runs to the end of the note area at the nominal end,
    // where x to time finds it again and where a recognised bar's slices stand. In an overfull bar the times
    // from there to the high bound stay at that end: run to the high bound from a slice before the nominal
    // end, they would stand left of the nominal end's x, and x would run backwards.
    const bool pastNominalEnd = !next && time >= nominal && time < highTime && loTime < nominal;
    // Between a slice at time 0 with ideal x 0 and one at time 480 with ideal x 300, time 120 gets
    // 120 * 300 / 480 = 75, which is then scaled to the shown width.
    const int xi = pastNominalEnd
                       ? hiX
                       : loX + static_cast<int>(static_cast<long long>(time - loTime) * (hiX - loX) /
                                                (hiTime - loTime));
    if (mode != 2)
        return ScaleToShown(xi);
    auto* slice = qobject_cast<CScTimeSlice*>(CreateScObject(&CScTimeSlice::staticMetaObject, this));
    if (!slice)
        return ScaleToShown(xi);
    // The slice gets its time and ideal x before it is linked in, and goes directly beside its
    // neighbour so that the time order the search depends on is kept.
    slice->SetTimePosition(time);
    slice->SetBasePosX(xi);
    if (prev)
        InsertSubObjectAfter(prev, slice);
    else if (next)
        InsertSubObjectBefore(next, slice);
    else
        CScObjectList::AddSubObject(slice);
    return GetTimeSlicePosX(slice);
}

// The inverse of GetPosXAtTime. It answers -1 for a hidden column and for an x before the note
// start or before a slice at time 0, unless a slice is hit or snapped to first. The remainder
// receives what x exceeds the x of the answered time by; with -1 it is x itself.
int CScGuideBar::FindTimeAtPosX(int x, unsigned char mode, int* remainder)
{
    int rest = 0;
    // The lambda reads rest by reference when it is called, so each branch has to set rest before
    // it answers.
    auto answer = [&](int time) {
        if (remainder)
            *remainder = rest;
        return time;
    };
    if (IsHiddenForMapping()) {
        rest = x;
        return answer(-1);
    }
    CScObject* prev = nullptr;
    CScObject* next = nullptr;
    // Only mode 1 snaps, to a slice less than one and a half note heads away: with a head width of
    // 112 that is less than 168 units on either side.
    const int snapDistance = mode == 1 ? GetNoteHeadWidth() * 3 / 2 : 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kTimeSlice))
            continue;
        const int sliceX = GetTimeSlicePosX(sub);
        if (sliceX < x)
            prev = sub;
        if (sliceX == x)
            return answer(sub->GetStoredTimePosition());
        if (mode == 1 && std::abs(sliceX - x) < snapDistance) {
            rest = x - sliceX;
            return answer(sub->GetStoredTimePosition());
        }
        if (sliceX > x) {
            next = sub;
            break;
        }
    }
    if (x < m_nNoteStart) {
        rest = x;
        return answer(-1);
    }
    if (x >= GetNoteAreaEnd()) {
        rest = x - GetNoteAreaEnd();
        return answer(GetHighBoundTime());
    }
    // The x lies between the note start and the slice at time 0, thus before the first beat.
    if (next && next->GetStoredTimePosition() == 0) {
        rest = x;
        return answer(-1);
    }
    const int loTime = prev ? prev->GetStoredTimePosition() : 0;
    int loX = prev ? GetTimeSlicePosX(prev) : m_nNoteStart;
    // Behind the last slice the time runs to the nominal duration, not the high bound, to agree
    // with GetPosXAtTime, which puts the nominal end at the end of the note area.
    const int hiTime = next ? next->GetStoredTimePosition() : GetBarDuration();
    const int hiX = next ? GetTimeSlicePosX(next) : GetNoteAreaEnd();
    if (hiX == loX)
        --loX;
    if (mode > 1)
        return answer(0);
    if (hiTime == 0)
        return answer(0);
    // In an overfull bar the last slice can stand past the nominal end; an x behind it then keeps
    // that slice's time. Otherwise the time is interpolated: from time 480 at x 200 to time 960 at
    // x 300, x 250 gives 720.
    int time = loTime;
    if (loTime <= hiTime)
        time = loTime + static_cast<int>(static_cast<long long>(x - loX) * (hiTime - loTime) / (hiX - loX));
    // The time was cut to a whole number, so its x can differ from the one asked for. Mode 1 maps
    // it back without inserting a slice.
    rest = x - GetPosXAtTime(time, 1);
    return answer(time);
}

// Never answers -1: an x before the first beat counts as time 0, with the distance to that time's
// x as remainder. The mode is passed on, so in a shown column mode 2 may insert a slice at time 0
// on this path.
int CScGuideBar::GetTimeFromPosX(int x, unsigned char mode, int* remainder)
{
    int rest = 0;
    int time = FindTimeAtPosX(x, mode, &rest);
    if (time == -1) {
        time = 0;
        rest = x - GetPosXAtTime(0, mode);
    }
    if (remainder)
        *remainder = rest;
    return time;
}

// dx is in shown units. Kind 0 moves the slice and draws the later ones along, kind 1 moves it
// alone between its neighbours, and kind 2 stretches one side of the bar and squeezes the other.
void CScGuideBar::MoveTimeSlice(int time, int dx, unsigned char kind)
{
    CScTimeSlice* slice = FindTimeSlice(time);
    if (dx == 0 || !slice || kind > 2)
        return;
    const int pak = GetPakWidth();
    if (pak == 0 && kind != 0)
        return;
    const int width = m_nIdealNoteViewWidth;
    // Turns dx into ideal units: with an ideal width of 1000 and a pak width of 400, a move of 10
    // becomes 25.
    int d = pak == 0 ? 0 : static_cast<int>(static_cast<long long>(dx) * width / pak);
    const int x0 = slice->GetBasePosX();
    QVector<CScObject*> slices;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kTimeSlice))
            slices.append(sub);
    }
    const int index = slices.indexOf(slice);
    CScObject* before = index > 0 ? slices[index - 1] : nullptr;
    CScObject* after = index + 1 < slices.size() ? slices[index + 1] : nullptr;
    if (kind == 0) {
        const int lo = before ? before->GetBasePosX() : 0;
        // Leaves two ideal units for each later slice. For the second of four slices in a width of
        // 1000 this is 996, and the clamp below stops the slice at 994.
        const int hi = width - 2 * (slices.size() - index - 1);
        if (x0 + d < lo + 2)
            d = lo + 2 - x0;
        else if (x0 + d > hi - 2)
            d = hi - 2 - x0;
        if (x0 + d < 0 || x0 + d >= width)
            return;
        // Each slice moves by a part of d that shrinks with its distance from the end of the area,
        // so the end itself stays fixed. With a width of 1000 and the slice at 400, one at 700 has
        // half as far to go and moves about half as much.
        const double span = width - x0;
        const double half = d > 0 ? -0.5 : 0.5;
        for (int i = index; i < slices.size(); ++i) {
            CScObject* s = slices[i];
            const int move =
                static_cast<int>((width - s->GetBasePosX()) * static_cast<double>(d) / span + half);
            s->SetPosX(s->GetBasePosX() + move);
        }
    } else if (kind == 1) {
        // A neighbour that already stands on the wrong side does not drag the slice along: the
        // slice's own x becomes the bound on that side.
        int lo = 0;
        int hi = width;
        if (before)
            lo = before->GetBasePosX() > x0 ? x0 : std::max(0, before->GetBasePosX());
        if (after)
            hi = after->GetBasePosX() < x0 ? x0 : std::min(width, after->GetBasePosX());
        slice->SetPosX(std::min(std::max(x0 + d, lo), hi));
    } else {
        // Both ends of the area stay fixed. With a width of 1000 and a move from 400 to 500, an
        // earlier slice at 200 goes to 250 and a later one at 700 goes to 500 + 500 * 300 / 600 =
        // 750. The tests of x0 against 0 and width keep the divisors from being zero.
        const int n = std::min(std::max(x0 + d, 0), width);
        for (CScObject* s : slices) {
            const int f = s->GetBasePosX();
            if (s == slice)
                s->SetPosX(n);
            else if (s->GetStoredTimePosition() < time && x0 != 0)
                s->SetPosX(static_cast<int>(static_cast<long long>(n) * f / x0));
            else if (s->GetStoredTimePosition() > time && x0 != width)
                s->SetPosX(n + static_cast<int>(static_cast<long long>(width - n) * (f - x0) / (width - x0)));
        }
    }
}

// True records the ideal width and each slice's x, false puts them back, so a call with false
// needs an earlier one with true. The positions live in the slices' provisional values, which
// UpdateTimeSlicesFromBar overwrites; it must not run between the two calls.
void CScGuideBar::SaveTimeSlicePositions(bool start)
{
    if (start)
        m_nSavedIdealWidth = m_nIdealNoteViewWidth;
    else
        SetIdealNoteViewWidth(m_nSavedIdealWidth);
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* slice = qobject_cast<CScTimeSlice*>(sub);
        if (!slice)
            continue;
        if (start)
            slice->SetProvisionalValue(slice->GetBasePosX());
        else
            slice->SetPosX(slice->GetProvisionalValue());
    }
}

// Adds to each slice's offset how far it has moved since SaveTimeSlicePositions(true), in
// thousandths of the ideal width. A slice saved at 400 of 2000 and now at 500 of 2000 gains 250 -
// 200 = 50. The change is added to the stored offset, so a second call after the same save would
// count it again.
void CScGuideBar::StoreTimeSliceOffsets()
{
    const int width = m_nIdealNoteViewWidth;
    if (m_nSavedIdealWidth == 0 || width == 0)
        return;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* slice = qobject_cast<CScTimeSlice*>(sub);
        if (!slice)
            continue;
        const int offset = slice->GetBasePosX() * 1000 / width + slice->GetTimeSliceOffsetX() -
                           slice->GetProvisionalValue() * 1000 / m_nSavedIdealWidth;
        slice->SetTimeSliceOffsetX(static_cast<short>(offset));
    }
}

// Takes sideways moves of notes over into the slices. Any bar of the column will do, since the
// walk climbs to the top staff and then covers every staff below it; a null bar or one of another
// column gives false and changes nothing.
bool CScGuideBar::UpdateTimeSlicesFromBar(CScBar* bar)
{
    if (!bar || bar->GetBarNo() != GetBarIndex())
        return false;
    while (CScBar* above = bar->GetBarInPrevStaff())
        bar = above;
    QVector<CScBar*> bars;
    for (CScBar* each = bar; each; each = each->GetBarInNextStaff())
        bars.append(each);
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* slice = qobject_cast<CScTimeSlice*>(sub)) {
            slice->SetUseFlag(false);
            slice->SetProvisionalValue(0);
        }
    }
    // First pass: every object other than a normal chord or rest remembers its x; each slice takes the
    // smallest shift shared by its notes.
    for (CScBar* each : bars) {
        // These x have to be stored before any slice moves, because the third pass writes them
        // back.
        for (CScObject* sub = each->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (!IsChordOrRest(sub)) {
                sub->SetBasePosX(sub->GetPosX());
            } else if (IsGraceNote(sub)) {
                sub->SetPosX(sub->GetPosX());
            } else if (CScTimeSlice* slice = FindTimeSlice(sub->GetTimePosition())) {
                const int offset = sub->GetTimeSliceOffsetX();
                // The offset nearest to zero wins, whatever its sign. Notes at offsets 30, 20 and
                // 50 shift their slice by 20 and keep 10, 0 and 30; one note at 0 holds the slice
                // in place.
                if (!slice->GetUseFlag() || std::abs(offset) < std::abs(slice->GetProvisionalValue()))
                    slice->SetProvisionalValue(offset);
                slice->SetUseFlag(true);
            }
        }
    }
    // Second pass: used slices move by that shift in ideal units, unused ones go. Each keeps the shift it
    // took on the page, which the units' rounding may make a unit smaller than the one asked.
    const int pak = GetPakWidth();
    for (CScObject* sub = GetFirstSubObject(); sub;) {
        // Fetched first because the slice may be deleted in this step.
        CScObject* following = sub->GetNextObject();
        if (auto* slice = qobject_cast<CScTimeSlice*>(sub)) {
            if (!slice->GetUseFlag()) {
                slice->Delete(false);
            } else if (pak != 0) {
                const double shift =
                    static_cast<double>(m_nIdealNoteViewWidth) / pak * slice->GetProvisionalValue();
                const int before = GetTimeSlicePosX(slice);
                slice->SetPosX(slice->GetBasePosX() + static_cast<int>(shift));
                // With an ideal width of 1000, a pak width of 300 and a slice at ideal x 0, a
                // shift of 7 becomes 23 ideal units, which show as 6. The slice records 6, and its
                // notes keep the remaining 1.
                slice->SetProvisionalValue(GetTimeSlicePosX(slice) - before);
            } else {
                // Without a shown width the slice stays where it is, so its notes must keep their
                // whole offsets.
                slice->SetProvisionalValue(0);
            }
        }
        sub = following;
    }
    // Third pass: everything else keeps its place on the page; notes keep what their slice did not take, so
    // that a note moved by a few units stands exactly that far from where it stood.
    for (CScBar* each : bars) {
        for (CScObject* sub = each->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (!IsChordOrRest(sub) || IsGraceNote(sub)) {
                const int remembered = sub->GetBasePosX();
                sub->SetPosX(remembered);
                // An object without a valid time is tied to time 0, and its offset makes up the
                // distance: at x 30, with time 0 at x 50, it gets -20.
                if (sub->GetTimePosition() < 0) {
                    sub->SetTimePosition(0);
                    sub->SetTimeSliceOffsetX(static_cast<short>(remembered - GetPosXAtTime(0, 0)));
                }
            } else if (CScTimeSlice* slice = FindTimeSlice(sub->GetTimePosition())) {
                sub->SetTimeSliceOffsetX(
                    static_cast<short>(sub->GetTimeSliceOffsetX() - slice->GetProvisionalValue()));
            }
        }
        each->SortNotesByTime();
    }
    return true;
}

// The ideal x a time would have if the width were shared evenly over the nominal duration: time
// 480 of 1920 in a width of 1000 gives 250.
int CScGuideBar::GetProportionalSliceX(int time)
{
    const int duration = GetBarDuration();
    return duration == 0 ? 0
                         : static_cast<int>(static_cast<long long>(time) * m_nIdealNoteViewWidth / duration);
}

// Puts the slice on the straight line between the nearest slices before and after it, ignoring its
// own x. The start of the note area and the nominal end stand in for a neighbour that does not
// exist.
void CScGuideBar::ReinterpolateTimeSlice(CScTimeSlice* slice)
{
    if (!slice)
        return;
    int prevX = 0;
    int prevTime = 0;
    int nextX = m_nIdealNoteViewWidth;
    int nextTime = GetBarDuration();
    for (CScObject* sub = slice->GetPrevObject(); sub; sub = sub->GetPrevObject()) {
        if (sub->IsKindOf(ScKind::kTimeSlice)) {
            prevX = sub->GetBasePosX();
            prevTime = sub->GetStoredTimePosition();
            break;
        }
    }
    for (CScObject* sub = slice->GetNextObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kTimeSlice)) {
            nextX = sub->GetBasePosX();
            nextTime = sub->GetStoredTimePosition();
            break;
        }
    }
    const int time = slice->GetStoredTimePosition();
    // Neighbours at the same time give no line to follow, so the slice joins the earlier one.
    if (nextTime == prevTime)
        slice->SetPosX(prevX);
    else
        slice->SetPosX(prevX + static_cast<int>(static_cast<long long>(nextX - prevX) * (time - prevTime) /
                                                (nextTime - prevTime)));
}

void CScGuideBar::RepairTimeSliceOrder()
{
    CScTimeSlice* a = nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* b = qobject_cast<CScTimeSlice*>(sub);
        if (!b)
            continue;
        // Of two slices whose x runs backwards, the one farther from its proportional place is
        // moved, and the later one on a tie. With a width of 1000 and a duration of 1920, time 480
        // at x 600 is 350 off and time 960 at x 480 only 20, so the first is reinterpolated; with
        // a slice at time 0 and x 0 before it, it lands at 240.
        if (a && b->GetBasePosX() < a->GetBasePosX()) {
            const int distanceA =
                std::abs(a->GetBasePosX() - GetProportionalSliceX(a->GetStoredTimePosition()));
            const int distanceB =
                std::abs(b->GetBasePosX() - GetProportionalSliceX(b->GetStoredTimePosition()));
            ReinterpolateTimeSlice(distanceB < distanceA ? a : b);
        }
        a = b;
    }
}

void CScGuideBar::RelayoutSystemBars()
{
    CScBar* first = GetFirstVisibleBar();
    auto* system = first ? qobject_cast<CScSystem*>(first->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
    const int index = first ? first->GetBarIndexInSystem() : -1;
    if (system && index >= 0) {
        for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
            CScBar* bar = systemStaff ? systemStaff->GetFirstBar() : nullptr;
            // Bars are reached by stepping from each staff's first bar in the system; a staff that
            // has fewer bars ends in null and is skipped.
            for (int step = 0; bar && step < index; ++step)
                bar = bar->GetNextBarInSystem();
            if (bar)
                bar->UpdateLayout(0, false);
        }
    }
    // Comes after the bars' layout, and runs even when the column has no visible bar or no system.
    RepairTimeSliceOrder();
}

void CScGuideBar::ShiftBarObjects(int dx)
{
    if (dx == 0)
        return;
    for (CScBar* bar : GetBarsOfColumn()) {
        bar->ShiftNotes(dx);
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // Chords and rests are left to ShiftNotes; moving them here as well would shift them
            // twice.
            if (!IsChordOrRest(sub))
                sub->SetPosX(sub->GetPosX() + dx);
        }
    }
}
