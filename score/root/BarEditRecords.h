#pragma once

#include "foundation/containers/CMPtrArray.h"

#include <QtGlobal>

class CScAutoBeamData;
class CScBar;
class CScKeySignMsg;
class CScTimeSignMsg;

// The plain records that travel with a meter or key change to every score of the family: the command fills
// one, the score applies it, and each related score receives a copy whose objects are its own counterparts.

// A meter change over barCount bars from bar (or from bar startBar of the first staff when bar is null and
// the whole score changes).
struct ScTimeSignRecord
{
    CScBar* pBar = nullptr;
    CScTimeSignMsg* pTimeSign = nullptr;
    CScAutoBeamData* pBeamGroups = nullptr; // null: the automatic beam groups stay
    short nStartBar = 0;
    short nBarCount = 0;
    int nMeterKind = 0; // 1 pickup, 2 free time, other values ordinary
    bool bWholeScore = false;
    bool bAttrA = false; // view-attribute bit 10
    bool bAttrB = false; // bit 9
    bool bAttrC = false; // bit 8
};

// A key change over barCount bars from startBar of each listed staff.
struct ScKeySignRecord
{
    CScKeySignMsg* pKeySign = nullptr;
    CMPtrArray staves; // CScStaff pointers, not owned
    short nStartBar = 0;
    short nBarCount = 0;
    bool bTransposeNotes = false;
    unsigned char nDirection = 0; // 0 chosen by the interval, 1 up, 2 down
    bool bTransposeChords = false;
    bool bFirstBarFlag = false;         // first bar only: view bit 7 cleared when true
    unsigned char nFirstBarValue = 0;   // first bar only: view bits 16-19
    bool bConcertKey = false;           // each staff's key moves by its part's transposition
};

class CScPage;

// Pages inserted ("PagI") at an index of the page list: with a model page, blank pages of its size and
// margins; without, pages of new empty bars laid out like the page before them.
struct ScPageInsertRecord
{
    qint32 nIndex = 0;
    qint32 nCount = 0;
    CScPage* pModel = nullptr;
};
