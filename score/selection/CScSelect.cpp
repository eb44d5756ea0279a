#include "score/selection/CScSelect.h"

CScSelect::CScSelect(CScObject* superObject) : CScObjectList(superObject) {}
