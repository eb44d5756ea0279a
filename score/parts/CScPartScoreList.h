#pragma once

#include "score/core/CScObjectList.h"

// A list of part scores. It sets no kind of its own: it keeps "ObjL" until its creator sets "PSCD" or "PSCU".
class CScPartScoreList : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScPartScoreList(CScObject* superObject);

    int GetPartScoreCount() { return GetSubObjectCount(); }
    CScObject* GetPartScoreAt(int index) { return GetSubObjectAt(index); }
};
