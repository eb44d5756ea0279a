#include "score/notes/CScStem.h"

#include "score/core/KindCode.h"

CScStem::CScStem(CScObject* superObject) : CScBaseNote(superObject)
{
    SetObjectKind(ScKind::kStem);
}
