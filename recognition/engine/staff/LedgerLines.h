#pragma once

// Ledger lines (stages 25 to 28): the short lines above and below a staff that carry notes outside
// its range. The search looks for ink along the rows where the first ledger line above and below
// each staff would lie, groups the ink of neighbouring rows into lines through the link pool, keeps
// the groups whose row profile looks like a thin isolated line, and then searches one staff space
// further out beyond every line found, up to six ledger lines from the staff. Each line's two ends
// are registered in the object position registry (kinds 2 and 3).
//
// Staff steps count half staff spaces from the middle line, downwards positive: the first ledger
// line below a staff is step 6, the first above it step -6.

struct LedgerLine
{
    int nY;     // row of the line's centre
    int nLeft;  // first column
    int nRight; // column after the last one
    int nCost;  // stored match cost, 22.10; always 500
    int nStaff;
    int nStep;
};

struct LedgerInfo
{
    int nRow;
    int nStaff;
    int nStep;
};

struct LedgerState
{
    LedgerLine* pstLedgLine = nullptr; // gnLedgNum records in use
    int nLedgNum = 0;
    int nLedgMax = 0;
    int nLedgReach = 0;       // columns a group looks sideways for its next row: four staff spaces
    int nLedgRowReach = 0;    // rows a group looks down for its next row
    int nLedgOffsetRange = 0; // rows searched above and below the expected ledger row
};
extern thread_local LedgerState gLedger;

constexpr int kLedgerGrowth = 1000;
constexpr int kLedgerCost = 500;

// Stages 26 to 28 (the driver announces 25 and starts the registry first). 0, or -1 on a stop.
int FragmentImage();

int GetLedgerCount();
int GetLedgerY(int i);
int GetLedgerLeft(int i);
int GetLedgerRight(int i);
int GetLedgerCost(int i);
LedgerInfo GetLedgerInfo(int i);
// Centre of the line (x column, y row) for the object passes.
void GetLedgerCentre(int i, int* pnColumn, int* pnRow);

// Removes the line's two registry points.
void UnregisterLedgerLine(int i);
// Whitens the line's pixels, keeping the columns where a stroke crosses it.
void EraseLedgerLine(int i);
// Frees the table and leaves the module empty.
void FreeLedgerLines();

// Steps of the search, open for the tests.
int LedgerRowAt(int nStaff, int nSide, int nLevel, int x);
void FindLedgerCandidates(int nStaff, int nSide, int nLevel, int nFirst, int nEnd);
int LedgerProfileScore(int y, int x0, int x1, int nStaff);
void FindMoreLedgerLines();
void RegisterLedgerLines();
