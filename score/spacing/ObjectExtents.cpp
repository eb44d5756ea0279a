#include "score/spacing/ObjectExtents.h"

#include "score/core/KindCode.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QVector>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct CInfoArpeggio
{
    CScArpeggioMsg* arpeggio = nullptr;
    QVector<CScObject*> chords;
};

// The records of one bar index while a column's springs are rebuilt; per thread, since a recognition run
// lays out the pages of a document on several threads at once.
thread_local std::vector<std::unique_ptr<CInfoArpeggio>> gArpeggioCache;
thread_local int gnArpeggioCacheBarIndex = -1;

bool IsGraceChord(CScObject* note)
{
    return note && note->IsKindOf(ScKind::kStem) && static_cast<CScStem*>(note)->IsGrace();
}

CScPartList* PartListOfBar(CScBar* bar)
{
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    return staff ? qobject_cast<CScPartList*>(staff->GetSuperObjectOfKind(ScKind::kPartList)) : nullptr;
}

// Every staff's bar at the index, from the first staff on, up to the first staff without that bar.
template <class Fn> void ForEachBarAt(CScPartList* partList, int index, Fn fn)
{
    if (!partList || index < 0)
        return;
    for (CScStaff* staff = partList->GetStaffAt(0); staff; staff = staff->GetNextStaff()) {
        CScBar* bar = staff->GetBarAt(index);
        if (!bar)
            return;
        fn(bar);
    }
}

bool HasHeadInSpan(CScStem* chord, int top, int bottom)
{
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        const int y = head->GetAbsolutePos().y();
        if (y >= top && y <= bottom)
            return true;
    }
    return false;
}

} // namespace

namespace ScArpeggioSpan {

// The vertical span of an arpeggio and the time of the earliest chord (from the arpeggio's time on, in any
// staff at its bar index) with a head inside it; false when no chord has one.
bool FindSpannedTime(CScArpeggioMsg* arpeggio, int* top, int* bottom, int* time)
{
    auto* bar = qobject_cast<CScBar*>(arpeggio->GetSuperObject());
    if (!bar)
        return false;
    const int y = arpeggio->GetAbsolutePos().y();
    const int height = arpeggio->GetHeight();
    *top = *bottom = y;
    if (height < 1)
        *top = y + height;
    else
        *bottom = y + height;
    const int from = arpeggio->GetTimePosition();
    bool found = false;
    ForEachBarAt(PartListOfBar(bar), bar->GetIndexInSuper(), [&](CScBar* each) {
        for (CScObject* sub = each->FindNoteAtTime(from, 0, true); sub; sub = sub->GetNextObject()) {
            if (!sub->IsKindOf(ScKind::kStem) || sub->GetTimePosition() < from)
                continue;
            const int t = sub->GetTimePosition();
            if ((!found || t < *time) && HasHeadInSpan(static_cast<CScStem*>(sub), *top, *bottom)) {
                *time = t;
                found = true;
            }
        }
    });
    return found;
}

// The chords at exactly the time in every staff's bar at the arpeggio's index, each bar's run ending at its
// first chord without a head in the span.
QVector<CScStem*> CollectSpannedChords(CScArpeggioMsg* arpeggio, int top, int bottom, int time)
{
    QVector<CScStem*> chords;
    auto* bar = qobject_cast<CScBar*>(arpeggio->GetSuperObject());
    ForEachBarAt(PartListOfBar(bar), bar ? bar->GetIndexInSuper() : -1, [&](CScBar* each) {
        // The chords at the time follow one another in the bar.
        for (CScObject* sub = each->FindStemAt(time, 0, true); sub; sub = sub->GetNextObject()) {
            if (!sub->IsKindOf(ScKind::kStem))
                continue;
            auto* chord = static_cast<CScStem*>(sub);
            if (chord->GetTimePosition() != time || !HasHeadInSpan(chord, top, bottom))
                break;
            chords.append(chord);
        }
    });
    return chords;
}

} // namespace ScArpeggioSpan

int GetStemLeftExtent(CScObject* object, bool bare)
{
    auto* chord = qobject_cast<CScStem*>(object);
    if (!chord || (!bare && !chord->IsVisible()))
        return 0;
    const int s = chord->GetStaffSize();
    int left = 0;
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        int v;
        if (head->CalcVarietyKind(true) != 0)
            v = -head->GetVarietyRect().left() - head->GetOffsetX() + (bare ? 0 : s / 4);
        else
            v = -head->GetOffsetX();
        left = std::max(left, v);
    }
    if (bare)
        return left;

    const int offset = chord->GetTimeSliceOffsetX();
    if (offset > 0 && left < offset + s / 2)
        left = offset + s / 2;
    if (offset < 0)
        left -= offset;

    CScArpeggioMsg* arpeggio = nullptr;
    if (gnArpeggioCacheBarIndex == -1) {
        const int time = chord->GetTimePosition();
        for (CScObject* prev = chord->GetPrevObject(); prev; prev = prev->GetPrevObject()) {
            if (prev->GetTimePosition() != time)
                break;
            if (prev->IsKindOf(ScKind::kArpeggio)) {
                arpeggio = static_cast<CScArpeggioMsg*>(prev);
                break;
            }
        }
    } else {
        arpeggio = FindArpeggioOfStem(chord);
    }
    if (arpeggio && arpeggio->IsVertical())
        left = std::max(left, -arpeggio->GetTimeSliceOffsetX() - arpeggio->GetSwingRect().left() + s / 2);

    for (CScBaseNote* note = chord->GetPrevNote(false, true, true); IsGraceChord(note);
         note = note->GetPrevNote(false, true, true))
        left = std::max(left, -note->GetTimeSliceOffsetX() + GetStemLeftExtent(note, true) + s / 2);
    return left;
}

int GetStemRightExtent(CScObject* object, bool evenHidden)
{
    auto* chord = qobject_cast<CScStem*>(object);
    if (!chord || (!chord->IsVisible() && !evenHidden))
        return 0;
    int v = chord->GetChordRect(true, true, true).right() + chord->GetTimeSliceOffsetX();
    if (chord->GetDotCount() > 0)
        v += chord->GetStaffSize() / 4;
    return std::max(v, 0);
}

namespace {

bool HasBoxExtent(CScObject* object)
{
    if (object->IsKindOf(ScKind::kClef))
        return true;
    return object->IsKindOf(ScKind::kRest) && !static_cast<CScRest*>(object)->IsMeasureRest();
}

} // namespace

int GetObjectLeftExtent(CScObject* object)
{
    if (!object || !object->IsVisible())
        return 0;
    if (object->IsKindOf(ScKind::kStem))
        return GetStemLeftExtent(object, false);
    if (HasBoxExtent(object))
        return std::max(0, -object->GetBoundRect().left() - object->GetTimeSliceOffsetX());
    return 0;
}

int GetObjectRightExtent(CScObject* object)
{
    if (!object || !object->IsVisible())
        return 0;
    if (object->IsKindOf(ScKind::kStem))
        return GetStemRightExtent(object, false);
    if (HasBoxExtent(object))
        return std::max(0, object->GetBoundRect().right() + object->GetTimeSliceOffsetX());
    return 0;
}

void BuildArpeggioCache(CScObject* object)
{
    ClearArpeggioCache();
    auto* column = qobject_cast<CScGuideBar*>(object);
    if (!column)
        return;
    const int index = column->GetBarIndex();
    ForEachBarAt(column->GetPartList(), index, [](CScBar* bar) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (sub->IsKindOf(ScKind::kArpeggio))
                RecordArpeggio(static_cast<CScArpeggioMsg*>(sub));
    });
    gnArpeggioCacheBarIndex = index;
}

void RecordArpeggio(CScArpeggioMsg* arpeggio)
{
    if (!arpeggio || !arpeggio->IsVertical())
        return;
    auto record = std::make_unique<CInfoArpeggio>();
    record->arpeggio = arpeggio;
    int top = 0;
    int bottom = 0;
    int time = 0;
    if (ScArpeggioSpan::FindSpannedTime(arpeggio, &top, &bottom, &time))
        for (CScStem* chord : ScArpeggioSpan::CollectSpannedChords(arpeggio, top, bottom, time))
            record->chords.append(chord);
    gArpeggioCache.push_back(std::move(record));
}

CScArpeggioMsg* FindArpeggioOfStem(CScObject* chord)
{
    if (!chord)
        return nullptr;
    for (const auto& record : gArpeggioCache)
        if (record->chords.contains(chord))
            return record->arpeggio;
    return nullptr;
}

void ClearArpeggioCache()
{
    gArpeggioCache.clear();
    gnArpeggioCacheBarIndex = -1;
}

int GetArpeggioCacheBarIndex()
{
    return gnArpeggioCacheBarIndex;
}

int GetColumnRestDuration(CScObject* object)
{
    auto* column = qobject_cast<CScGuideBar*>(object);
    if (!column)
        return 0;
    const int longest = column->GetMaxVisibleBarDuration();
    // A regular bar still being written keeps the room of its whole metre: the time its voices have not
    // reached yet is spaced like a rest of that length, so there is somewhere to click the next note.
    if (column->IsRegularBar())
        return std::max(longest, column->GetBarDuration());
    return longest > 0 ? longest : column->GetBarDuration();
}
