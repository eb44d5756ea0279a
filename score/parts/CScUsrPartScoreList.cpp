/*
 * Hands the super object to the base class and adds nothing.
 */
#include "score/parts/CScUsrPartScoreList.h"

CScUsrPartScoreList::CScUsrPartScoreList(CScObject* superObject) : CScPartScoreList(superObject) {}
