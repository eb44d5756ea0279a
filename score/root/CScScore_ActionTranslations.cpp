// The records of edit actions translated into another score of the family. Each translation is built for
// one score, lives through that score's completion and is freed right after it, so nothing of one score's
// translation leaks into the next score's or back into the command's own record.
#include "score/root/ActionTranslations.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/core/CScObject.h"
#include "score/core/RelatedScores.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"

namespace {

CScObject* Counterpart(CScScore* score, void* object)
{
    return object ? FindSameObjectInScore(score, static_cast<CScObject*>(object)) : nullptr;
}

CMPtrArray* MappedContainerRecords(CScScore* score, const CMPtrArray* given)
{
    auto* mapped = new CMPtrArray;
    if (!given)
        return mapped;
    for (int i = 0; i < given->GetSize(); ++i) {
        const auto* entry = static_cast<const CScContainerActionData*>(given->GetAt(i));
        if (!entry)
            continue;
        auto* copy = new CScContainerActionData(*entry);
        copy->pContainer = Counterpart(score, entry->pContainer);
        mapped->Add(copy);
    }
    return mapped;
}

void FreeContainerRecords(CMPtrArray* records)
{
    if (!records)
        return;
    for (int i = 0; i < records->GetSize(); ++i)
        delete static_cast<CScContainerActionData*>(records->GetAt(i));
    records->RemoveAll();
    delete records;
}

} // namespace

void* PrepareMarkActionData(CScScore* score, int, void* data)
{
    if (!data)
        return nullptr;
    const auto* given = static_cast<const ScMarkActionData*>(data);
    auto* mapped = new ScMarkActionData(*given);
    mapped->pBar = Counterpart(score, given->pBar);
    mapped->pColumn = Counterpart(score, given->pColumn);
    return mapped;
}

void FreeMarkActionData(CScScore*, int, void* data)
{
    delete static_cast<ScMarkActionData*>(data);
}

void* PrepareContainerActionData(CScScore* score, int, void* data)
{
    if (!data)
        return nullptr;
    const auto* given = static_cast<const CScContainerActionData*>(data);
    auto* mapped = new CScContainerActionData(*given);
    mapped->pContainer = Counterpart(score, given->pContainer);
    return mapped;
}

void FreeContainerActionData(CScScore*, int, void* data)
{
    delete static_cast<CScContainerActionData*>(data);
}

void* PrepareKeyMoveActionData(CScScore* score, int, void* data)
{
    if (!data)
        return nullptr;
    const auto* given = static_cast<const ScKeyMoveActionData*>(data);
    auto* mapped = new ScKeyMoveActionData;
    mapped->pEntries = MappedContainerRecords(score, given->pEntries);
    return mapped;
}

void FreeKeyMoveActionData(CScScore*, int, void* data)
{
    auto* record = static_cast<ScKeyMoveActionData*>(data);
    if (!record)
        return;
    FreeContainerRecords(record->pEntries);
    delete record;
}

void* PrepareUngroupActionData(CScScore* score, int, void* data)
{
    if (!data)
        return nullptr;
    const auto* given = static_cast<const ScUngroupActionData*>(data);
    auto* mapped = new ScUngroupActionData;
    mapped->pTemplates = new CMPtrArray;
    mapped->pContainers = new CMPtrArray;
    const int count = given->pContainers ? given->pContainers->GetSize() : 0;
    for (int i = 0; i < count; ++i) {
        mapped->pContainers->Add(Counterpart(score, given->pContainers->GetAt(i)));
        // The lists should be of one length; a shorter template list leaves the rest without a template.
        mapped->pTemplates->Add(given->pTemplates ? given->pTemplates->GetAt(i) : nullptr);
    }
    return mapped;
}

void FreeUngroupActionData(CScScore*, int, void* data)
{
    auto* record = static_cast<ScUngroupActionData*>(data);
    if (!record)
        return;
    delete record->pTemplates;
    delete record->pContainers;
    delete record;
}

void* PrepareNotePairActionData(CScScore* score, int, void* data)
{
    if (!data)
        return nullptr;
    const auto* given = static_cast<const ScNotePairActionData*>(data);
    return new ScNotePairActionData{Counterpart(score, given->pFirst), Counterpart(score, given->pSecond)};
}

void FreeNotePairActionData(CScScore*, int, void* data)
{
    delete static_cast<ScNotePairActionData*>(data);
}

void* PrepareSplitStaffActionData(CScScore* score, int, void* data)
{
    if (!data)
        return nullptr;
    const auto* given = static_cast<const ScSplitStaffActionData*>(data);
    auto* mapped = new ScSplitStaffActionData(*given);
    mapped->pObject = Counterpart(score, given->pObject);
    return mapped;
}

void FreeSplitStaffActionData(CScScore*, int, void* data)
{
    delete static_cast<ScSplitStaffActionData*>(data);
}

void* PrepareObjectListActionData(CScScore* score, int, void* data)
{
    if (!data)
        return nullptr;
    const auto* given = static_cast<const CMPtrArray*>(data);
    auto* mapped = new CMPtrArray;
    for (int i = 0; i < given->GetSize(); ++i)
        mapped->Add(Counterpart(score, given->GetAt(i)));
    return mapped;
}

void FreeObjectListActionData(CScScore*, int, void* data)
{
    delete static_cast<CMPtrArray*>(data);
}
