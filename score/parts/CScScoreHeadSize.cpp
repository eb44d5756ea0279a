/*
 * Creates a score's size settings and stamps them with their kind.
 */
#include "score/parts/CScScoreHeadSize.h"

#include "score/core/KindCode.h"

CScScoreHeadSize::CScScoreHeadSize(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(MakeKindCode("SHDR"));
}
