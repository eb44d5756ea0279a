#pragma once

// Bar lines and bar information (stages 29 to 31): the bar lines of every staff, each linked to
// its continuation on the next staff of the same system; weak candidates are dropped.
// Costs are 22.10-like scores, lower is better: a candidate enters below 1536 and is kept at 1024
// or less, its cost halved in every linking round in which it is linked.

#include "recognition/engine/core/EngineNumeric.h"

#include <cstdint>

struct BarInfo
{
    int32_t nStaff;
    int32_t nLeft;        // first column
    int32_t nRight;       // first column right of the bar line
    int32_t bLinkedAbove; // a bar line of the staff above links down to this one
    int32_t bLinkedBelow; // this one links down to a bar line of the next staff
    int32_t nLinkBelow;   // index of that bar line, -1 when none
    int32_t nCost;
    int32_t bRejected;
};

extern thread_local BarInfo* gpBarInfos;
extern thread_local int gnBarInfosCount;

// Stages 29 to 31; 0, or -1 when the user stopped.
int FindBarlines();
// Stage 29: the candidates of every staff.
void FindBarlineCandidates();
// Stage 30: linking rounds until a round rejects nothing; each round halves the cost of the linked
// bar lines, rejects those above 1024 and sorts the rest by staff, left, right.
void PruneBarlines();
// One linking pass of stage 30.
void LinkBarlines();
// Appends a record unless the last one has the same staff, left and right.
void AddBarInfo(int nStaff, int nLeft, int nRight, int nCost);

// Building blocks of stage 29 (they read the column profile of the staff being examined).
void GetSpaceSpan(int nStaff, int k, int x, int* pnColumn, int* pnTop, int* pnBottom);
void FindBarlineEdges(int nStaff, int x, int* pnLeft, int* pnRight);
bool IsRiseEdge(int h);
bool IsFallEdge(int m);
int GetBarlineEdgeCost(int l, int r);
int GetBarlineGapCost(int nStaff, int l, int r);
int GetBarlineRoughness(int nStaff, int l, int r);
// Whether bar line i links down to bar line j, and at what cost.
bool GetBarlineLinkCost(int i, int j, int* pnCost);

// The rounds of stage 30 after each linking pass.
void HalveLinkedBarCosts();
bool CheckBarInfo(int nIndex);
bool MarkCostlyBars();
void CompactBarInfos();

// Accessors for the later passes.
EnginePoint GetBarlineTop(int nIndex);    // middle column, y of the staff's top line there
EnginePoint GetBarlineBottom(int nIndex); // the same on the bottom line
int GetBarlineWidth(int nIndex);          // 22.10
bool IsBarlineLinked(int nIndex);
bool IsBarlineThin(int nIndex);
int GetBarlineCost(int nIndex);
void FreeBarInfos();
