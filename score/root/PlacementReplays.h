#pragma once

// The operations of the placement codes in the score action table (ScoreActions.h): how their records are
// mapped into a score of the family and how that score re-creates what the edit placed. The records are in
// PlacementRecords.h and ActionData.h.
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
