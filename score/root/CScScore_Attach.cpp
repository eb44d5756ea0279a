// Spanning symbols attached to notes by the palette.
#include "score/root/CScScore.h"

#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScSlur.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPart.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/structure/CScBar.h"

#include <utility>

namespace {

// Takes the object out of the chain it hangs in (if any) and appends it to the list.
void MoveIntoList(CScObject* object, CScObjectList* list)
{
    if (object->GetSuperObject() == list && list->GetSubObjectIndex(object) >= 0)
        return;
    if (auto* old = qobject_cast<CScObjectList*>(object->GetSuperObject()))
        old->RemoveSubObject(object, false);
    object->SetSuperObject(list);
    list->AddSubObject(object);
}

// Score order of two notes in bars: bar number, then time; at equal times the shorter step to the next onset
// comes first (a grace note or a short note before a longer one at the same time).
bool ComesBefore(CScBaseNote* a, CScBaseNote* b)
{
    const int barA = a->GetSuperBar()->GetBarNo();
    const int barB = b->GetSuperBar()->GetBarNo();
    if (barA != barB)
        return barA < barB;
    if (a->GetTimePosition() != b->GetTimePosition())
        return a->GetTimePosition() < b->GetTimePosition();
    return a->GetTimeToNextOnset() <= b->GetTimeToNextOnset();
}

} // namespace

bool CScScore::AttachSymbolToNotes(CScObject* symbol, CScObject* first, CScObject* last)
{
    auto* from = qobject_cast<CScBaseNote*>(first);
    auto* to = qobject_cast<CScBaseNote*>(last);
    if (!symbol || !from || !to || !from->GetSuperBar() || !to->GetSuperBar())
        return false;
    if (from != to && !ComesBefore(from, to))
        std::swap(from, to);
    auto* slur = qobject_cast<CScSlur*>(symbol);
    auto* fermata = qobject_cast<CScMultiFermata*>(symbol);
    if (slur || fermata) {
        CScPart* part = from->GetPart();
        CScMultiNodeList* list = part ? part->GetMultiNodeList() : nullptr;
        if (!list)
            return false;
        MoveIntoList(symbol, list);
        return slur ? slur->Connect(from, to) : fermata->Connect(from, to);
    }
    if (auto* spanner = qobject_cast<CScMultiBarMsg*>(symbol)) {
        CScBar* startBar = from->GetSuperBar();
        CScBar* endBar = to->GetSuperBar();
        MoveIntoList(spanner, startBar);
        spanner->SetTimePosition(from->GetTimePosition());
        spanner->SetTimeSliceOffsetX(0);
        spanner->SetInterBarNum(endBar->GetBarNo() - startBar->GetBarNo());
        // The spanner reaches to the right edge of the last note.
        spanner->SetEndPoint(endBar, CMPoint(to->GetPosX() + to->GetRightEdge(), spanner->GetPosY()));
        spanner->CreateAliases(false);
        return true;
    }
    return false;
}
