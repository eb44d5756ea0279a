// The records of edit actions translated into another score of the family. Each translation is built for
// one score, lives through that score's completion and is freed right after it, so nothing of one score's
// translation leaks into the next score's or back into the command's own record.
#include "score/root/ActionTranslations.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/core/CScObject.h"
#include "score/core/RelatedScores.h"
#include "score/root/CScScore.h"

void* PrepareObjectListActionData(CScScore* score, int, void* data)
{
    if (!data)
        return nullptr;
    const auto* given = static_cast<const CMPtrArray*>(data);
    auto* mapped = new CMPtrArray;
    for (int i = 0; i < given->GetSize(); ++i) {
        auto* object = static_cast<CScObject*>(given->GetAt(i));
        mapped->Add(object ? FindSameObjectInScore(score, object) : nullptr);
    }
    return mapped;
}

void FreeObjectListActionData(CScScore*, int, void* data)
{
    delete static_cast<CMPtrArray*>(data);
}
