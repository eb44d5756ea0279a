#pragma once

// Removes what cannot be right. Pruning deletes candidates that lack the partner their kind needs
// (a stem without a head at an end, a stemmed head without its stem, a beam without stems, an
// articulation with nothing to sit on); conflict resolution deletes the less probable of two
// candidates that exclude each other, strongest contrasts first. Both run until nothing changes.
//
// The conflict list grows in steps of 1000 (a failed allocation raises EngineMemoryError); it is
// released with the engine's buffers and cleared with the engine reset, as are the two flags.

#include <cstdint>

struct DistinctNode;

struct BarHeadEntry
{
    int nHead;
    int nBarRole;  // the role the bar gives the head: 9 top end, 10 bottom end, 11 along
    int nHeadRole; // the role the head gives the bar: 4 stem on its left, 6 on its right
    int nValue;
};
constexpr int kBarHeadListMax = 30;

struct ConflictEntry
{
    int nVictimNode;
    double dScore;
    int nOtherNode; // the object the victim gives way to
};

struct ConflictState
{
    ConflictEntry* pstConflict = nullptr;
    int nConflictNum = 0;
    int nConflictAlloc = 0;
    int bPruneChanged = 0;
    int bAfterStemSplit = 0;
};
extern thread_local ConflictState gConflicts;

void PruneUnsupportedObjects(int bDeleteElements);
void ResolveConflicts(int bDeleteElements);
// Scores the pair and appends the loser (A on equal probabilities); a small head read from a hollow head's
// rim at its step and edge loses to that head whatever their probabilities.
void AddConflict(int nNodeA, int nNodeB);

// The bar's linked heads (positive value), sorted by centre row, top first; returns the count.
int GetBarHeadList(int nBar, BarHeadEntry* pList);
// Two heads of the bar on either side of it, a unison or a second apart (a chord with a second
// across the stem), and no head at either end of the bar.
bool CarriesPairAcross(int nBar);
// Head A left of the bar and head B right of it, at the same step or B one step further.
bool IsPairAcross(int nBar, int nHeadA, int nHeadB);
// Two voices on one stem line: heads on its left side (the upper voice, stem up) stand at least a
// third above those on its right side (the lower voice, stem down), no head is at an end and the line
// runs a stem's length on past both. The row between the voices, or -1 when the bar is no such line.
int TwoVoiceSplitRow(int nBar);
// Two voices whose stems run the same way on one line, the line on the same side of all their heads:
// the held voice's open heads at the line's head end, the moving voice's black heads further along, at
// least a third from them and a stem's length from the line's free end. The row where the held voice's
// stem ends, half a space short of the nearest black head, or -1 when the bar is no such line. Heads of
// two kinds in any other order on one stem are one chord read wrongly.
int SameSideVoicesSplitRow(int nBar);
// 1 when the head at row y hangs from the bar's bottom end, 0 from its top.
int GetBarHeadEnd(int nBar, int y);
// One printed head that two voices sound in unison: it is the lowest head of the up-stem on its right and
// the highest of the down-stem on its left, both stems end in its middle, and each runs a stem's length
// on beyond it.
bool IsUnisonOfTwoStems(int nHead, int nUpStem, int nDownStem);

void FreeConflicts();
void ResetConflicts();
