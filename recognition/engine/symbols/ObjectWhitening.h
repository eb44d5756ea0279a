#pragma once

// Stages 83 to 88: the found objects that are certain are made white so that only the other
// symbols remain for their search; the uncertain ones (weak heads, short curves, unconfirmed bar
// lines, stems not sure of their head) are cut out as pieces and handed to the other-symbol list,
// a stem with its head as a pair of pieces that is read as one candidate. The decisions are taken
// on a snapshot of the link graph, which is restored afterwards: the graph leaves the stage as it
// came in.

struct StemHeadPair
{
    int nBarNode;
    int nHeadNode;
};

struct StemHeadPairState
{
    StemHeadPair* pstStemHeadPair = nullptr;
    int nStemHeadPairNum = 0;
    int nStemHeadPairAlloc = 0;
};
extern thread_local StemHeadPairState gStemHeadPairs;

// 0, or -1 when a progress check asked to stop (the graph is then left as it is).
int WhitenObjectPoints();
// The head kind that hangs at the bar's ends (the cheapest head at an end, else the cheapest); -1
// without heads.
int GetBarEndShape(int nBar);
bool IsConfidentStem(int nBar, int nEndKind);

void FreeStemHeadPairs();
