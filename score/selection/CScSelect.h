#pragma once

#include "score/core/CScObjectList.h"

// The selection of a score: a list of selection items. It keeps the plain list kind "ObjL". The share the
// object core needs; selecting is completed with the selection.
class CScSelect : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScSelect(CScObject* superObject);
};
