/*
 * Builds a plain part score list under the given super object.
 */
#include "score/parts/CScDefPartScoreList.h"

CScDefPartScoreList::CScDefPartScoreList(CScObject* superObject) : CScPartScoreList(superObject) {}
