#pragma once

#include "score/core/CScObjectList.h"

// One system of a page (kind "NSYS"): a row of system staves. The share the object core needs; the system's
// layout is completed with pages and systems.
class CScSystem : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScSystem(CScObject* superObject);
};
