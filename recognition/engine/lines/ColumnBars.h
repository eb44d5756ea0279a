#pragma once

// Column bars: the thin vertical strokes (stem candidates) of the page, object type 1. Their top
// and bottom ends are registered in the object position registry (kinds 6 and 7). The column-bar
// search fills the table; these are the operations the object passes use.

struct ObjectShape;

struct ColBar
{
    int nTopY;    // top row (inclusive)
    int nTopX;    // column at the top row
    int nBottomY; // bottom row
    int nBottomX; // column at the bottom row
    int nWidth;   // stroke width, 22.10
    int nBadness; // lower is better
    int nMaxGap;  // longest white gap, percent of the local staff space; 2 marks a deleted bar
};

struct ColBarTable
{
    ColBar* pstColBar = nullptr;
    int nColBarNumTmp_2 = 0;
    int nColBarRoom = 0; // records allocated
};
extern thread_local ColBarTable gColBars;

int GetColBarCount();
void GetColBarTop(int i, int* pnColumn, int* pnRow);
void GetColBarBottom(int i, int* pnColumn, int* pnRow);
int GetColBarBadness(int i);
int GetColBarWidth(int i); // 22.10
// A bar whose longest white gap is below 16 % of the local staff space.
bool IsColBarSolid(int i);
// Appends the two parts of bar i split after row nRow (the first ends at nRow, the second starts at
// nRow + 1), registers their ends and returns their indices; bar i stays for the caller to remove.
void SplitColBar(int i, int nRow, int* pnFirst, int* pnSecond);
// Moves the bottom (top) end to nRow when it lies strictly inside the bar.
void CutColBarBottom(int i, int nRow);
void CutColBarTop(int i, int nRow);
void UnregisterColBar(int i);
// What a deletion from the symbol link graph does to the bar: its points leave the registry and
// its gap field is set to 2.
void DeleteColBarObject(int i);
// The bar's outline for the object shapes: two triangles over its slanted quadrilateral, widened by
// half its width and one pixel on each side and one row at each end.
void BuildColBarShape(int i, ObjectShape* pShape);
void FreeColBars();
