#include "score/notes/CScRest.h"

#include "score/core/KindCode.h"

CScRest::CScRest(CScObject* superObject) : CScBaseNote(superObject)
{
    SetObjectKind(ScKind::kRest);
}
