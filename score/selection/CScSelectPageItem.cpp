/*
 * Represents a selected page by refreshing it and giving its number as the page range, while the
 * staff range spans the whole score.
 */
#include "score/selection/CScSelectPageItem.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"

CScSelectPageItem::CScSelectPageItem(CScObject* superObject) : CScSelectItem(superObject)
{
    SetObjectKind(ScKind::kSelectPageItem);
}

void CScSelectPageItem::SetPage(CScPage* page)
{
    // The value is recorded as a CScObject pointer because SetProperty reads it back as that type;
    // the two have to stay in step.
    ChangeObject<CScObject*>(this, kPropPage, m_pPage, page);
    m_pPage = page;
}

void CScSelectPageItem::SetProperty(int id, const void* value)
{
    if (id == kPropPage) {
        if (value)
            m_pPage = qobject_cast<CScPage*>(*static_cast<CScObject* const*>(value));
        return;
    }
    CScSelectItem::SetProperty(id, value);
}

void CScSelectPageItem::Invalidate()
{
    if (m_pPage)
        m_pPage->Invalidate();
}

void CScSelectPageItem::GetStaffRange(int* first, int* last)
{
    CScScore* score = GetScore();
    if (!score)
        return;
    if (first)
        *first = 0;
    if (last)
        *last = score->GetStaffCount() - 1;
}

void CScSelectPageItem::GetPageRange(int* first, int* last)
{
    if (!m_pPage)
        return;
    const int number = m_pPage->GetPageNo();
    // Both ends are overwritten, not widened, so pages gathered from earlier items are lost.
    if (first)
        *first = number;
    if (last)
        *last = number;
}
