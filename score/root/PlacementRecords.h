#pragma once

#include "foundation/core/CMPoint.h"

#include <QtGlobal>

class CMPtrArray;
class CScBar;
class CScGuideBar;
class CScObject;

// The data records of the edits that place, move or group objects ("AdCd", "AdRM", "AdTp", "OffX", "OffY",
// "MvGA", "UnGp"). The records point at objects they do not own unless said; the templates stay objects of
// the score where the edit was made. The other placement codes use CScContainerActionData (ActionData.h).

// "AdCd", "AdRM", "AdTp": a coda or jump mark, rehearsal mark or tempo mark placed at a bar or, without one,
// in a column.
struct ScColumnMarkRecord
{
    CScBar* pBar = nullptr;
    CScGuideBar* pColumn = nullptr;
    CScObject* pTemplate = nullptr;
};

// "OffX", "OffY": the objects an arrow key moved, one CScContainerActionData per object (owned by the record),
// and the key's move, which the replays do not read.
struct ScKeyMoveRecord
{
    CMPtrArray* pEntries = nullptr;
    CMPoint move;
};

// "MvGA": a bar-column symbol dragged onto a column. The list holds the dragged symbol and its counterparts in
// the main score and every part score; each score takes its own. The score the alias was dragged in also has
// the alias and the bar it was dropped on, with the offsets it takes there; the others show the moved symbol
// where they showed it (within its column) or in the new column's first shown bar.
struct ScColumnSymbolMoveRecord
{
    CMPtrArray* pSymbols = nullptr;
    qint32 nTargetColumn = -1; // -1: dropped on no column
    qint32 nAliasCount = 0;    // the aliases the symbol had before the drag
    qint32 nTime = 0;          // the time position in the column, in ticks
    CScObject* pAlias = nullptr;
    CScBar* pTargetBar = nullptr;
    qint16 nSliceOffsetX = 0;
    qint16 nStaffStep = 0;
    qint16 nStepOffsetY = 0;
    qint32 nLineUpMode = 0; // 1, 2: the dropped alias lines up the others of its kind in its system, staff
};

// "UnGp": entry i of the templates goes into entry i of the containers.
struct ScUngroupRecord
{
    CMPtrArray* pTemplates = nullptr;
    CMPtrArray* pContainers = nullptr;
};
