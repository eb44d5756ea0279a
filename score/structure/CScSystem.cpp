#include "score/structure/CScSystem.h"

#include "score/core/KindCode.h"

CScSystem::CScSystem(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kSystem);
}
