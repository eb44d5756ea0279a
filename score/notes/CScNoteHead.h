#pragma once

#include "score/core/CScObjectList.h"

class CScStem;

// One note head of a chord (kind "NHED"). Its voice is its chord's. Note heads sit exactly on staff steps:
// any staff-step offset they are given is stored as 0.
class CScNoteHead : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScNoteHead(CScObject* superObject);

    CScStem* GetSuperStem();
    unsigned char GetVoice() override;
    void SetStaffStepOffsetY(short offset) override;
};
