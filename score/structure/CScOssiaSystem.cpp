#include "score/structure/CScOssiaSystem.h"

#include "score/core/KindCode.h"

CScOssiaSystem::CScOssiaSystem(CScObject* superObject) : CScSystem(superObject)
{
    SetObjectKind(ScKind::kOssiaSystem);
}
