/*
 * Reads the list in both of its stream forms, handing everything but the old bodiless form to the
 * base class.
 */
#include "score/barsymbols/CScMultiNodeList.h"

#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"

CScMultiNodeList::CScMultiNodeList(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kMultiNodeList);
}

bool CScMultiNodeList::ReadObject(QIODevice* device, int length, void* context)
{
    // Without a context no version is known, and the list is read as an ordinary container.
    auto* streamContext = static_cast<CScStreamContext*>(context);
    if (streamContext && streamContext->nVersion <= kLastVersionWithoutBody)
        return ReadSubObjects(device, length, context);
    return CScObjectList::ReadObject(device, length, context);
}
