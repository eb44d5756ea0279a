/*
 * Answers page questions straight from the inherited object chain, adding a kind check before the
 * cast and an index of -1 for a null page.
 */
#include "score/structure/CScPageList.h"

#include "score/core/KindCode.h"
#include "score/structure/CScPage.h"

CScPageList::CScPageList(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kPageList);
}

int CScPageList::GetPageCount()
{
    return GetSubObjectCount();
}

CScPage* CScPageList::GetPageAt(int index)
{
    CScObject* sub = GetSubObjectAt(index);
    return sub && sub->IsKindOf(ScKind::kPage) ? qobject_cast<CScPage*>(sub) : nullptr;
}

int CScPageList::GetPageIndex(CScPage* page)
{
    return page ? GetSubObjectIndex(page) : -1;
}
