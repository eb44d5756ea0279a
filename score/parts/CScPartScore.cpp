#include "score/parts/CScPartScore.h"

#include "score/core/KindCode.h"

CScPartScore::CScPartScore(CScObject* superObject) : CScScore(superObject)
{
    SetObjectKind(ScKind::kPartScore);
}

CScObject* CScPartScore::GetSuperObjectOfKind(int kind)
{
    if (kind == ScKind::kScore)
        return this;
    return CScScore::GetSuperObjectOfKind(kind);
}
