#pragma once

// The operations of the placement codes in the score action table (ScoreActions.h): how their records are
// mapped into a score of the family and how that score re-creates what the edit placed. The records are in
// PlacementRecords.h and ActionData.h.
#include <QVector>

class CScObject;
class CScScore;

void* PrepareColumnMarkRecord(CScScore* score, int code, void* data);
void FreeColumnMarkRecord(CScScore* score, int code, void* data);
void* PrepareKeyMoveRecord(CScScore* score, int code, void* data);
void FreeKeyMoveRecord(CScScore* score, int code, void* data);
void* PrepareUngroupRecord(CScScore* score, int code, void* data);
void FreeUngroupRecord(CScScore* score, int code, void* data);

// "AdCd", "AdRM", "AdTp"
void CompleteColumnMark(CScScore* score, int code, void* data);
// "AdEd"
void CompleteAddEnding(CScScore* score, int code, void* data);
// "AdMl", "MgCr", "OPst"
void CompletePlacedCopy(CScScore* score, int code, void* data);
// "OSst"
void CompletePlacedCopies(CScScore* score, int code, void* data);
// "MgMv"
void CompleteDragMove(CScScore* score, int code, void* data);
// "MvMl"
void CompleteSpannerDrag(CScScore* score, int code, void* data);
// "MvGA"
void CompleteColumnSymbolDrag(CScScore* score, int code, void* data);
// "OffX", "OffY"
void CompleteKeyMove(CScScore* score, int code, void* data);
// "Grup", "UnGp"
void CompleteGroup(CScScore* score, int code, void* data);
void CompleteUngroup(CScScore* score, int code, void* data);
// "Past": the bar-column symbols that came with pasted bars shown again in this score: a symbol the score
// has gets its aliases made again, one it lacks is copied into the counterpart of its column (bar numbers
// are made by the score itself).
void ReplayPastedColumnSymbols(CScScore* score, const QVector<CScObject*>& symbols);
