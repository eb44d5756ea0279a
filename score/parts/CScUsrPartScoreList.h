#pragma once

#include "score/parts/CScPartScoreList.h"

// The part scores the user made from several parts. Its constructor adds no kind: the registry and the score
// give it "PSCU". It has no invocable constructor, so it is created by kind only.
class CScUsrPartScoreList : public CScPartScoreList
{
    Q_OBJECT

public:
    explicit CScUsrPartScoreList(CScObject* superObject);
};
