#pragma once

#include "score/core/CScObjectList.h"
#include "score/parts/CScPartScore.h"

class CScPart;

// A list of part scores ("PSdo"). It sets no kind of its own: it keeps "ObjL" until its creator sets "PSCD"
// or "PSCU". It has no tags; its sub-objects are the part scores. A part score that may not be saved
// (generated and never edited) is left out of the stream: it is made again from the main score.
class CScPartScoreList : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScPartScoreList(CScObject* superObject);

    int GetPartScoreCount() { return GetSubObjectCount(); }
    // Null out of range.
    CScPartScore* GetPartScoreAt(int index);
    // Index of the first part score that holds exactly one part, with that part's object id; -1 when none.
    int FindPartScoreOfPart(CScPart* part);

    bool WriteSubObjects(QIODevice* device, void* context) override;
};
