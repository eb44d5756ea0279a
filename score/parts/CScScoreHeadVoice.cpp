/*
 * Creates a score's voice settings and stamps them with their kind.
 */
#include "score/parts/CScScoreHeadVoice.h"

#include "score/core/KindCode.h"

CScScoreHeadVoice::CScScoreHeadVoice(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(MakeKindCode("SHDV"));
}
