#pragma once

#include "score/core/CScObject.h"
#include "score/core/KindCode.h"

// A symbol moved by the arrow keys ("OffX" or "OffY" with the view's move request) goes the request's step
// along its axis, its old and new place redrawn. Without a request nothing moves.
inline void MoveByKeyStep(CScObject* object, int code, const void* data)
{
    if (!object || !data)
        return;
    const int distance = static_cast<const CScMoveRequest*>(data)->nStep;
    object->Invalidate();
    if (code == MakeActionCode("OffX"))
        object->MoveByX(distance);
    else
        object->MoveByY(distance);
    object->Invalidate();
}
