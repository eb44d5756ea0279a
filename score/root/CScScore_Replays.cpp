// Two follow-ups that keep a score of the family in step with another: head pitches changed elsewhere, and
// the curves of a freshly built part score or working copy laid out again for their own staves.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/notes/CScNoteHead.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/ActionData.h"

void CScScore::SyncNoteHeadPitches(ScHeadPitchRecord* record)
{
    if (!record || !record->pHeads)
        return;
    for (int i = 0; i < record->pHeads->GetSize(); ++i) {
        auto* from = static_cast<CScNoteHead*>(record->pHeads->GetAt(i));
        auto* head = from ? qobject_cast<CScNoteHead*>(FindSameObjectInScore(this, from)) : nullptr;
        if (!head)
            continue;
        head->SetMIDIKey(from->GetMIDIKey());
        head->SetDiat(from->GetDiat());
        head->UpdatePosY(false, false, false);
        head->UpdateTiedHeads();
    }
}

void CScScore::NormalizeSlurDirections()
{
    for (int p = 0; p < GetPartCount(); ++p) {
        CScPart* part = GetPartList()->GetPartAt(p);
        CScMultiNodeList* list = part ? part->GetMultiNodeList() : nullptr;
        for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* slur = qobject_cast<CScSlur*>(sub)) {
                // The dashed forms the main score's layout chose become the plain curve of the same side.
                if (slur->GetLineKind() == 2)
                    slur->SetLineKind(0);
                else if (slur->GetLineKind() == 3)
                    slur->SetLineKind(1);
                slur->UpdateCurve(false);
            } else if (auto* tie = qobject_cast<CScTie*>(sub)) {
                tie->SetDefaultShape(static_cast<char>(tie->GetCurveDirection()));
            }
        }
    }
}
