#pragma once

#include "foundation/core/CMPoint.h"

#include <QtGlobal>

class CMPtrArray;
class CScObject;
class CScScore;

// The data records of edit actions that name objects of the score the user edited, and their translations
// into another score of the family: each translation is a new record whose objects are that score's
// counterparts (null where the score has none), freed again by its free function once the score has
// completed the action. Templates stay the edited score's objects; they are copied from, never mapped.
// The functions have the shape of the action table's operations (ScoreActions.h).

// "AdCd", "AdRM", "AdTp": a coda or jump mark, rehearsal mark or tempo mark placed at a bar (may be null) and
// its column (may be null).
struct ScMarkActionData
{
    CScObject* pBar = nullptr;
    CScObject* pColumn = nullptr;
    CScObject* pTemplate = nullptr;
};

// "OffX", "OffY": the moved objects as container records (CScContainerActionData, owned by the record) and
// the key move itself, which only the edited score uses.
struct ScKeyMoveActionData
{
    CMPtrArray* pEntries = nullptr;
    CMPoint point;
};

// "UnGp": entry i of the templates belongs to entry i of the containers; the template list may be shorter.
struct ScUngroupActionData
{
    CMPtrArray* pTemplates = nullptr;
    CMPtrArray* pContainers = nullptr;
};

// "CNSl": a slur from the first note to the second.
struct ScNotePairActionData
{
    CScObject* pFirst = nullptr;
    CScObject* pSecond = nullptr;
};

// "SpNo": the object whose staff is split, and the split's values passed on in order.
struct ScSplitStaffActionData
{
    CScObject* pObject = nullptr;
    unsigned char nValue = 0;
    qint32 nKey = 0;
    unsigned char nFlagA = 0;
    unsigned char nFlagB = 0;
};

// "AdCd", "AdRM", "AdTp".
void* PrepareMarkActionData(CScScore* score, int code, void* data);
void FreeMarkActionData(CScScore* score, int code, void* data);
// "AdEd", "AdMl", "Grup", "MgCr", "MgMv", "MvMl", "OPst": a CScContainerActionData whose container is mapped.
void* PrepareContainerActionData(CScScore* score, int code, void* data);
void FreeContainerActionData(CScScore* score, int code, void* data);
// "OffX", "OffY": a fresh owning list of mapped container records and a zero point.
void* PrepareKeyMoveActionData(CScScore* score, int code, void* data);
void FreeKeyMoveActionData(CScScore* score, int code, void* data);
// "UnGp": the containers mapped index by index; a template only where the template list has one.
void* PrepareUngroupActionData(CScScore* score, int code, void* data);
void FreeUngroupActionData(CScScore* score, int code, void* data);
// "CNSl".
void* PrepareNotePairActionData(CScScore* score, int code, void* data);
void FreeNotePairActionData(CScScore* score, int code, void* data);
// "SpNo".
void* PrepareSplitStaffActionData(CScScore* score, int code, void* data);
void FreeSplitStaffActionData(CScScore* score, int code, void* data);
// "BaPl", "ChKn": a new list (CMPtrArray) of the counterparts of the command's objects, in order, null where
// the score has none. The command's own list keeps its objects: it still reads them after the replay.
void* PrepareObjectListActionData(CScScore* score, int code, void* data);
void FreeObjectListActionData(CScScore* score, int code, void* data);
