/*
 * Ties the chain of bars to the staff that embeds it: a changed chain or an added bar marks the
 * staff's bar array stale, and the staff rebuilds it at its next lookup by index. A list whose
 * super object is no staff skips that step.
 */
#include "score/staves/CScBarList.h"

#include "score/core/KindCode.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

CScBarList::CScBarList(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kBarList);
}

CScStaff* CScBarList::GetStaff() const
{
    return qobject_cast<CScStaff*>(GetSuperObject());
}

CScBar* CScBarList::GetBarAt(int index)
{
    return qobject_cast<CScBar*>(GetSubObjectAt(index));
}

void CScBarList::OnSubObjectChainChanged()
{
    CScObjectList::OnSubObjectChainChanged();
    if (CScStaff* staff = GetStaff())
        staff->InvalidateBarArray();
}

void CScBarList::AddSubObject(CScObject* object)
{
    CScObjectList::AddSubObject(object);
    if (CScStaff* staff = GetStaff())
        staff->InvalidateBarArray();
}

bool CScBarList::ReadSubObject(QIODevice* device, int kind, int length, void* context)
{
    // Skipping by length leaves the device at the start of the next object.
    if (kind != ScKind::kBar)
        return ScTagged::Skip(device, length);
    return CScObjectList::ReadSubObject(device, kind, length, context);
}
