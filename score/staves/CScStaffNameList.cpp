/*
 * Keeps a staff's names as the ordered children of a general object list, so a name's index is
 * simply its place among them.
 */
#include "score/staves/CScStaffNameList.h"

#include "score/core/KindCode.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/TaggedValue.h"

CScStaffNameList::CScStaffNameList(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kStaffNameList);
}

CScStaffNameMsg* CScStaffNameList::GetStaffNameAt(int index)
{
    return qobject_cast<CScStaffNameMsg*>(GetSubObjectAt(index));
}

int CScStaffNameList::GetStaffNameCount()
{
    return GetSubObjectCount();
}

int CScStaffNameList::GetStaffNameIndex(CScObject* name)
{
    return name ? GetSubObjectIndex(name) : -1;
}

bool CScStaffNameList::ReadSubObject(QIODevice* device, int kind, int length, void* context)
{
    // The length lets the foreign object be passed over, and its result is returned so a failed
    // skip is reported.
    if (kind != ScKind::kStaffName)
        return ScTagged::Skip(device, length);
    return CScObjectList::ReadSubObject(device, kind, length, context);
}
