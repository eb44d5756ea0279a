// The places the lyric editor steps through: chords and the syllables of one verse, bar after bar.
#include "score/staves/CScStaff.h"

#include "score/core/KindCode.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"

namespace {

// A chord sings any verse; a syllable stops the step only in its own verse. Deleted objects stay in their
// bar only for an undo.
bool IsLyricStop(CScObject* object, int verse)
{
    if (!object || object->IsDeleted())
        return false;
    if (object->IsKindOf(ScKind::kStem))
        return true;
    auto* lyric = qobject_cast<CScLyricMsg*>(object);
    return lyric && lyric->GetVerse() == verse;
}

} // namespace

CScObject* CScStaff::FindNextLyricStop(CScBar* bar, int time, int verse)
{
    if (!bar || bar->GetStaff() != this)
        return nullptr;
    // In the bar, the earliest stop after the time: the bar keeps its objects in no time order.
    CScObject* best = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (IsLyricStop(sub, verse) && sub->GetTimePosition() > time &&
            (!best || sub->GetTimePosition() < best->GetTimePosition()))
            best = sub;
    }
    if (best)
        return best;
    for (CScBar* next = bar->GetNextBar(); next; next = next->GetNextBar()) {
        for (CScObject* sub = next->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (IsLyricStop(sub, verse) && (!best || sub->GetTimePosition() < best->GetTimePosition()))
                best = sub;
        }
        if (best)
            return best;
    }
    return nullptr;
}

CScObject* CScStaff::FindPrevLyricStop(CScBar* bar, int time, int verse)
{
    if (!bar || bar->GetStaff() != this)
        return nullptr;
    CScObject* best = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (IsLyricStop(sub, verse) && sub->GetTimePosition() < time &&
            (!best || sub->GetTimePosition() > best->GetTimePosition()))
            best = sub;
    }
    if (best)
        return best;
    for (CScBar* prev = bar->GetPrevBar(); prev; prev = prev->GetPrevBar()) {
        for (CScObject* sub = prev->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (IsLyricStop(sub, verse) && (!best || sub->GetTimePosition() > best->GetTimePosition()))
                best = sub;
        }
        if (best)
            return best;
    }
    return nullptr;
}
