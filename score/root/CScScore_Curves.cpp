// The score's share of the curve tools: selecting one object and adding a slur between two chords.

#include "score/root/CScScore.h"

#include "score/connectors/CScSlur.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/selection/CScSelect.h"

// One method makes an object the whole selection by clearing before it adds; the other has the
// first chord's part create a slur and returns it only once it is connected.
void CScScore::SelectSingleObject(CScObject* object)
{
    CScSelect* select = GetSelect();
    if (!select)
        return;
    select->ClearSelection(false);
    select->AddSelectObject(object, true);
}

CScSlur* CScScore::AddSlur(CScStem* first, CScStem* second)
{
    if (!first || !second)
        return nullptr;
    CScPart* part = first->GetPart();
    if (!part)
        return nullptr;
    auto* slur = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(ScKind::kSlur));
    if (!slur)
        return nullptr;
    // A slur that cannot join both chords is deleted, so a null result leaves no half-made one
    // behind.
    if (!slur->Connect(first, second)) {
        slur->Delete(false);
        return nullptr;
    }
    slur->Invalidate();
    return slur;
}
