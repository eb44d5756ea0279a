#pragma once

#include "score/notes/CScBaseNote.h"

// A chord (kind "STEM"): its note heads are its sub-objects.
class CScStem : public CScBaseNote
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScStem(CScObject* superObject);
};
