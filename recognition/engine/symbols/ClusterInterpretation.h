#pragma once

// What happens to each cluster of other-symbol pieces: which groups of its members can form one
// symbol, how each group reads against the templates, which split of the cluster into symbols is
// cheapest (area times the negative log probability of the reading), and how the chosen symbols
// enter the found-symbol table and the link graph, in conflict with the heads, bar lines, stems
// and curves whose ink they share. Pieces cut from uncertain objects that lose to another reading
// take their objects with them.

#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/symbols/StackedSigns.h"
#include "recognition/engine/symbols/TemplateReading.h"

struct SymbolCandidate
{
    int nLeft, nTop, nRight, nBottom;
    double dArea;
    double dWeight;
    int nAnchorRow;
    SymbolCandidates readings;
    // A piece of two signs stacked in a column: the lower sign, in its own box, beside the upper one
    // (readings and the box above); lower.nCount is 0 for every other piece.
    StackedSignReadings stacked;
};

int OtherSymbolMergeNop(BLLINK* pA, BLLINK* pB);
CMPoint OtherSymbolCentre(BLLINK* pNode);
void OtherSymbolSearchRect(tagRECT* pRect, BLLINK* pNode);
void InterpretOtherSymbolCluster(BLLINK* pNode);
// The smallest gaps (in cells, at most 7) from a first-group cell to a following second-group
// cell and back, along one line of the contact grid from the start cell up to the end cell.
void ScanGroupSeparation(int nStartRow, int nStartColumn, int nEndRow, int nEndColumn, int nRowStep,
                         int nColumnStep, int* pnGap12, int* pnGap21);
// The reading filters, open for the tests.
bool PassesStaffLineTest(int nKind, int nTop, int nBottom, int nLeft, int nRight);
bool PassesRepeatDotTest(int nTop, int nBottom, int nLeft, int nRight);
