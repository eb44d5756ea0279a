// The note head under a point of a page, for the tools that pick notes by clicking them.

#include "score/structure/CScPage.h"

#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

CScNoteHead* CScPage::FindNoteHeadAt(CMPoint point)
{
    for (int s = 0; s < GetSystemCount(); ++s) {
        CScSystem* system = GetSystemAt(s);
        if (!system)
            continue;
        for (int t = 0; t < system->GetSystemStaffCount(); ++t) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(t);
            if (!systemStaff)
                continue;
            for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
                CScBar* bar = systemStaff->GetBarAt(b);
                if (!bar)
                    continue;
                // A head's place in the object tree is its bar's place under its staff plus its own; on
                // the page the bar stands where its system and system staff put it.
                const CMPoint barOnPage = GetBarOriginOnPage(bar);
                const CMPoint barInTree = bar->GetAbsolutePos();
                for (CScObject* object = bar->GetFirstSubObject(); object; object = object->GetNextObject()) {
                    auto* chord = qobject_cast<CScStem*>(object);
                    if (!chord || !chord->IsInCurrentVoice())
                        continue;
                    for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
                        CScNoteHead* head = chord->GetNoteHead(h);
                        if (!head)
                            continue;
                        CMRect rect = head->GetBoundRect();
                        rect.OffsetRect(barOnPage + (head->GetAbsolutePos() - barInTree));
                        if (rect.PtInRect(point))
                            return head;
                    }
                }
            }
        }
    }
    return nullptr;
}
