#pragma once

#include "score/parts/CScPartScoreList.h"

// The default part scores of a score (one per part). Its constructor adds no kind: the registry and the score
// give it "PSCD". It has no invocable constructor, so it is created by kind only.
class CScDefPartScoreList : public CScPartScoreList
{
    Q_OBJECT

public:
    explicit CScDefPartScoreList(CScObject* superObject);
};
