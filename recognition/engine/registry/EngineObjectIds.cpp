/*
 * Sorts kind numbers into families, turns accidental, clef and flag kinds into small codes, and
 * sends questions about an element to the table that owns it. The family tests are pure range
 * checks that accept a number outside their family and answer false, while the code conversions
 * raise the program error for one. The two functions at the end take a type code with an index:
 * one branches on the type to read a cost, the other relies on the link graph's GetObjectCentre to
 * order elements.
 */
#include "recognition/engine/registry/EngineObjectIds.h"

#include "recognition/engine/registry/BarInfoRegistration.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/staff/LedgerLines.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/text/TextLines.h"
#include "recognition/engine/lines/TracedCurves.h"

bool IsFlagUp(int k)
{
    return k == 41 || k == 42 || k == 68 || k == 69;
}

bool IsFlagDown(int k)
{
    return k == 43 || k == 44 || k == 70 || k == 71;
}

bool IsFlagKind(int k)
{
    return IsFlagUp(k) || IsFlagDown(k);
}

int FlagHookCount(int k)
{
    switch (k) {
    case 41:
    case 43:
        return 1;
    case 42:
    case 44:
        return 2;
    case 68:
    case 70:
        return 3;
    case 69:
    case 71:
        return 4;
    default:
        ThrowProgError("FlagHookCount", __LINE__);
    }
}

bool IsAccidental(int k)
{
    return k == 45 || k == 46 || k == 47 || k == 73 || k == 74 || k == 101 || k == 102;
}

bool IsNoteMark(int k)
{
    return (k >= 49 && k <= 52) || k == 81;
}

bool IsClef(int k)
{
    return k >= 58 && k <= 60;
}

bool IsTimeSig(int k)
{
    return k == 490 || k == 491 || (k >= 1001 && k <= 1999);
}

bool IsSharpKeySig(int k)
{
    return k >= 500 && k <= 507;
}

bool IsFlatKeySig(int k)
{
    return k >= 510 && k <= 517;
}

bool IsKeySig(int k)
{
    return IsSharpKeySig(k) || IsFlatKeySig(k);
}

// Tests the base rest kinds only, so a rest that has advanced to 700 or above is not accepted
// here, while IsRestKind does accept it.
bool IsNoteLikeType(int t)
{
    return t == 2 || (t >= 53 && t <= 57) || t == 82 || t == 106 || t == 109;
}

bool IsRestKind(int k)
{
    if ((k >= 53 && k <= 57) || k == 82 || k == 106 || k == 109)
        return true;
    // Takes off the start of the stage, leaving the place within it: 715 gives 5 and passes, 709
    // gives 9 and fails.
    int nStageBase = k - (k >= 720 ? 720 : k >= 710 ? 710 : 700);
    return k >= 700 && k <= 727 && nStageBase >= 0 && nStageBase <= 7;
}

int AccidentalCode(int k)
{
    switch (k) {
    case 46:
        return 1;
    case 45:
        return 2;
    case 47:
        return 3;
    case 74:
        return 4;
    case 73:
        return 5;
    case 102:
        return 6;
    case 101:
        return 7;
    default:
        ThrowProgError("AccidentalCode", __LINE__);
    }
}

int ClefCode(int k)
{
    switch (k) {
    case 58:
        return 0;
    case 60:
        return 1;
    case 59:
        return 2;
    default:
        ThrowProgError("ClefCode", __LINE__);
    }
}

// The type selects the table and nIndex is passed on unchanged. For a found symbol the type serves
// just for the range test; the cost is looked up by index.
int GetObjectMatchCost(int nType, int nIndex)
{
    switch (nType) {
    case 1:
        return GetColBarBadness(nIndex);
    case 2:
        return GetNoteMatchCost(nIndex);
    case 3:
        return GetBeamLineScore(nIndex);
    case 5:
        return GetCurveCost(nIndex);
    case 6:
        return GetBarInfoCost(nIndex);
    case 7:
        return GetLedgerCost(nIndex);
    case 29:
        return GetTextLineWordScore(nIndex);
    case 30:
        return GetTableWord(&gSecondTextLines, nIndex)->nScore;
    default:
        if (IsFoundSymbolType(nType))
            return GetFoundSymbolCost(nIndex);
        ThrowProgError("GetObjectMatchCost", __LINE__);
    }
}

int CompareObjectsByCentre(int nIndexA, int nIndexB, int nType)
{
    int nColumnA = GetObjectCentre(nType, nIndexA).x();
    int nColumnB = GetObjectCentre(nType, nIndexB).x();
    if (nColumnA != nColumnB)
        return nColumnA < nColumnB ? -1 : 1;
    // The index breaks ties between equal columns, so 0 comes back only for an element compared
    // with itself and a sort has one possible result.
    return nIndexA < nIndexB ? -1 : nIndexA > nIndexB ? 1 : 0;
}
