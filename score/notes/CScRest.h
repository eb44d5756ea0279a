#pragma once

#include "score/notes/CScBaseNote.h"

// A rest (kind "REST").
class CScRest : public CScBaseNote
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScRest(CScObject* superObject);
};
