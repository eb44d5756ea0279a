#include "score/parts/CScPartScoreList.h"

CScPartScoreList::CScPartScoreList(CScObject* superObject) : CScObjectList(superObject) {}
