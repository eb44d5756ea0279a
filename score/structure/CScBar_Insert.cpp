// Note entry into a bar and finding the bar under a point of a page.

#include "score/structure/CScBar.h"

#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>
#include <cstdlib>

namespace {

CScNoteHead* CopyHeadInto(CScStem* chord, CScNoteHead* source)
{
    auto* head = new CScNoteHead(chord);
    head->SetDiat(source->GetDiat());
    head->SetMIDIKey(source->GetMIDIKey());
    head->UpdatePosY(false, false, false);
    chord->InsertNoteHead(head);
    return head;
}

} // namespace

CScObject* CScBar::InsertNote(CScObject* note, int x, int snap, int, int)
{
    auto* chordTemplate = qobject_cast<CScStem*>(note);
    auto* restTemplate = qobject_cast<CScRest*>(note);
    if (!chordTemplate && !restTemplate)
        return nullptr;
    CScGuideBar* column = GetSuperGuideBar();
    const int time = column ? column->GetTimeFromPosX(x, snap != 0 ? 1 : 0, nullptr) : 0;
    auto* templateNote = static_cast<CScBaseNote*>(note);
    const unsigned char voice = templateNote->GetVoice();
    if (chordTemplate) {
        CScNoteHead* source = chordTemplate->GetFirstNoteHead();
        if (!source)
            return nullptr;
        for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* chord = qobject_cast<CScStem*>(sub);
            if (!chord || chord->GetTimePosition() != time || chord->GetVoice() != voice ||
                chord->IsGrace() != chordTemplate->IsGrace())
                continue;
            for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
                if (head->GetDiat() == source->GetDiat())
                    return nullptr;
            }
            CScNoteHead* head = CopyHeadInto(chord, source);
            chord->ArrangeNoteHeads(true);
            chord->UpdateStemLayout();
            return head;
        }
        auto* chord = new CScStem(this);
        chord->SetVoice(voice);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(chordTemplate->GetNoteType(), chordTemplate->GetDotCount());
        AddSubObject(chord);
        for (CScNoteHead* head = source; head; head = head->GetNextNoteHead())
            CopyHeadInto(chord, head);
        chord->UpdateStemLayout();
        return chord;
    }
    auto* rest = new CScRest(this);
    rest->SetVoice(voice);
    rest->SetTimePosition(time);
    rest->SetNoteDuration(restTemplate->GetNoteType(), restTemplate->GetDotCount());
    AddSubObject(rest);
    return rest;
}

CMPoint CScPage::GetBarOriginOnPage(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    if (!system)
        return CMPoint(0, 0);
    return system->GetOffsetPoint() + systemStaff->GetOffsetPoint() +
           CMPoint(bar->GetBasePosX(), bar->GetBasePosY());
}

CScBar* CScPage::FindBarAtPoint(CMPoint* point, CMPoint* local, bool withOssia, bool preferAbove)
{
    if (!point)
        return nullptr;
    CScBar* best = nullptr;
    long long bestDistance = 0;
    CScBar* bestAbove = nullptr;
    long long bestAboveDistance = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* system = qobject_cast<CScSystem*>(sub);
        if (!system || (!withOssia && !sub->IsKindOf(ScKind::kSystem)))
            continue;
        for (int t = 0; t < system->GetSystemStaffCount(); ++t) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(t);
            if (!systemStaff || !systemStaff->IsVisible())
                continue;
            const int s = systemStaff->GetStaffHeightPt();
            for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
                CScBar* bar = systemStaff->GetBarAt(b);
                if (!bar)
                    continue;
                const CMPoint origin = GetBarOriginOnPage(bar);
                const int left = origin.x();
                const int right = left + std::max(0, bar->GetBarRealWidth());
                const int top = origin.y() - 4 * s;
                const int bottom = origin.y();
                const long long dx = point->x() < left    ? left - point->x()
                                     : point->x() > right ? point->x() - right
                                                          : 0;
                const long long dy = point->y() < top      ? top - point->y()
                                     : point->y() > bottom ? point->y() - bottom
                                                           : 0;
                const long long distance = dx * dx + dy * dy;
                if (!best || distance <= bestDistance) {
                    best = bar;
                    bestDistance = distance;
                }
                if (top <= point->y() && (!bestAbove || distance <= bestAboveDistance)) {
                    bestAbove = bar;
                    bestAboveDistance = distance;
                }
            }
        }
    }
    if (preferAbove && bestAbove)
        best = bestAbove;
    if (best && local)
        *local = *point - GetBarOriginOnPage(best);
    return best;
}
