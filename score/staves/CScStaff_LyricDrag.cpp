// The syllables of a group move: the selection hands each system staff's syllables to their staff together.
#include "score/staves/CScStaff.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/SystemStaffBars.h"
#include "score/texts/CScLyricMsg.h"

#include <algorithm>

CScLyricDragRecord::~CScLyricDragRecord()
{
    delete pLyrics;
}

namespace {

// Stands at x in the bar's frame, on the verse line it was stored on: the x gives its time there.
void PlaceOnLine(CScLyricMsg* lyric, int x, int storedY)
{
    lyric->SetOffsetPoint(CMPoint(x, storedY));
    lyric->SetPosX(x);
    lyric->SetPosY(storedY);
    lyric->InvalidateNoteList();
}

} // namespace

int CScStaff::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("DrLy")) {
        DragLyrics(static_cast<CScLyricDragRecord*>(data));
        return 0;
    }
    return CScObjectList::SetAttribute(code, value, data);
}

void CScStaff::DragLyrics(CScLyricDragRecord* record)
{
    if (!record || !record->pLyrics || !record->pSystemStaff)
        return;
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    const int dx = record->ptOffset.x();
    for (int i = 0; i < record->pLyrics->GetSize(); ++i) {
        auto* lyric = static_cast<CScLyricMsg*>(record->pLyrics->GetAt(i));
        auto* bar = lyric && !lyric->IsDeleted() ? qobject_cast<CScBar*>(lyric->GetSuperObject()) : nullptr;
        if (!bar || bar->GetSuperSystemStaff() != record->pSystemStaff)
            continue;
        const int x = GetPositionOnPages(lyric).x() + dx;
        CScBar* target = BarOfSystemStaffAtX(record->pSystemStaff, x);
        if (!target)
            continue;
        // A verse line of the system staff places it; where there is none, its own y goes with the group.
        const int storedY = lyric->CScObject::GetPosY() + record->ptOffset.y();
        const int inBar = x - target->GetPositionOnPages().x();
        lyric->Invalidate();
        if (target == bar) {
            PlaceOnLine(lyric, inBar, storedY);
            lyric->Invalidate();
            continue;
        }
        // Into another bar it is made again there, so that one undo gives the syllable back in its old bar;
        // it stays selected as its new self.
        auto* copy = qobject_cast<CScLyricMsg*>(CreateScObject(lyric->metaObject(), target));
        if (!copy)
            continue;
        copy->CopyData(lyric);
        PlaceOnLine(copy, inBar, storedY);
        target->AddSubObject(copy);
        const bool selected = lyric->IsSelected();
        if (select && selected)
            select->RemoveSelectObject(lyric, false);
        lyric->Delete(false);
        if (select && selected)
            select->AddSelectObject(copy, true);
        if (CScObject::GetCurrentEditObject() == lyric)
            CScObject::SetCurrentEditObject(copy);
        copy->Invalidate();
    }
}
