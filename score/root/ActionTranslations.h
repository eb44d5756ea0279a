#pragma once

class CScScore;

// Translations of edit-action records into another score of the family that CScScore_ActionTranslations.cpp
// builds: each is a new record whose objects are that score's counterparts (null where the score has none),
// freed again once the score has completed the action. The functions have the shape of the action table's
// operations (ScoreActions.h).

// "BaPl", "ChKn": a new list (CMPtrArray) of the counterparts of the command's objects, in order, null where
// the score has none. The command's own list keeps its objects: it still reads them after the replay.
void* PrepareObjectListActionData(CScScore* score, int code, void* data);
void FreeObjectListActionData(CScScore* score, int code, void* data);
