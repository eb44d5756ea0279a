/*
 * Finds where a note or note head stands in the score and what surrounds it. BarOf is the base:
 * StaffOf and SystemOf start from its bar, and the page and system-edge queries build on those
 * two. A missing link on the way yields null or false, so callers must test the result.
 * HasSeveralVoices works apart from them, scanning the bars between two notes.
 */
#include "score/connectors/CurveContext.h"

#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

namespace CurveContext {

CScBar* BarOf(CScObject* note)
{
    if (auto* head = qobject_cast<CScNoteHead*>(note))
        return head->GetSuperBar();
    if (auto* base = qobject_cast<CScBaseNote*>(note))
        return base->GetSuperBar();
    return nullptr;
}

CScStaff* StaffOf(CScObject* note)
{
    CScBar* bar = BarOf(note);
    return bar ? bar->GetStaff() : nullptr;
}

CScSystem* SystemOf(CScObject* note)
{
    CScBar* bar = BarOf(note);
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff ? systemStaff->GetSystem() : nullptr;
}

bool IsPageVisible(CScObject* note)
{
    CScSystem* system = SystemOf(note);
    CScObject* page = system ? system->GetSuperObjectOfKind(ScKind::kPage) : nullptr;
    return page && page->IsVisible();
}

CScBar* FirstBarOfSystem(CScObject* note)
{
    CScSystem* system = SystemOf(note);
    CScStaff* staff = StaffOf(note);
    if (!system || !staff)
        return nullptr;
    // The number comes from the system, but the bar is taken from the note's own staff.
    return staff->GetBarAt(system->GetFirstBarNo());
}

CScBar* LastBarOfSystem(CScObject* note)
{
    CScSystem* system = SystemOf(note);
    CScStaff* staff = StaffOf(note);
    if (!system || !staff)
        return nullptr;
    // First bar number 9 with 4 bars gives 9 + 4 - 1 = 12.
    return staff->GetBarAt(system->GetFirstBarNo() + system->GetBarCount() - 1);
}

// Voices are compared only within one bar: two bars holding one different voice each give false.
// Voice 0 is ignored, and a null start gives false.
bool HasSeveralVoices(CScBaseNote* start, CScBaseNote* end)
{
    CScBar* bar = start ? start->GetSuperBar() : nullptr;
    CScBar* last = end ? end->GetSuperBar() : nullptr;
    for (; bar; bar = bar->GetNextBar()) {
        unsigned char first = 0;
        for (CScObject* object = bar->GetFirstSubObject(); object; object = object->GetNextObject()) {
            if (!object->IsKindOf(ScKind::kStem) && !object->IsKindOf(ScKind::kRest))
                continue;
            const unsigned char voice = object->GetVoice();
            if (voice == 0)
                continue;
            if (first == 0)
                first = voice;
            else if (voice != first)
                return true;
        }
        // Tested after the scan so that the end bar is included; with a null end the walk runs on
        // to the last bar.
        if (bar == last)
            break;
    }
    return false;
}

} // namespace CurveContext
