#include "score/parts/CScPartScoreList.h"

#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"

CScPartScoreList::CScPartScoreList(CScObject* superObject) : CScObjectList(superObject) {}

CScPartScore* CScPartScoreList::GetPartScoreAt(int index)
{
    return qobject_cast<CScPartScore*>(GetSubObjectAt(index));
}

int CScPartScoreList::FindPartScoreOfPart(CScPart* part)
{
    if (!part)
        return -1;
    const unsigned short id = part->GetObjectID();
    for (int i = 0; i < GetPartScoreCount(); ++i) {
        CScPartScore* partScore = GetPartScoreAt(i);
        CScPartList* parts = partScore ? partScore->GetPartList() : nullptr;
        if (!parts || parts->GetSubObjectCount() != 1)
            continue;
        CScObject* only = parts->GetFirstSubObject();
        if (only && only->IsKindOf(ScKind::kPart) && only->GetObjectID() == id)
            return i;
    }
    return -1;
}

bool CScPartScoreList::WriteSubObjects(QIODevice* device, void* context)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // A generated part score that was never edited is made again from the main score: leaving it out
        // loses nothing, and the ones after it must still be written.
        auto* partScore = qobject_cast<CScPartScore*>(sub);
        if (partScore && !partScore->IsSavable())
            continue;
        if (!WriteSubObject(device, sub, context))
            return false;
    }
    return true;
}
