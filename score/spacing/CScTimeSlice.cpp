/*
 * Construction passes the parent to CScObject, then marks the object's kind.
 */
#include "score/spacing/CScTimeSlice.h"

#include "score/core/KindCode.h"

CScTimeSlice::CScTimeSlice(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kTimeSlice);
}
