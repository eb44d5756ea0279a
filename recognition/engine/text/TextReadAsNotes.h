#pragma once

// The note-head search can take the ink of a text line for note heads. After the curve stages the
// engine deletes every head whose source ink lies inside a word that stage 42 read. A head can be
// traced back to its ink only when it is exactly the head a pair of nearby class-6 components
// gives (left and right column, row, staff and step), so only such heads can be deleted here.
//
// The two inputs below are filled by the component classification and the note-head search; until
// those stages fill them they are empty and nothing is deleted.

struct ComponentBox
{
    int nLeft;
    int nTop;
    int nRight;
    int nBottom;
};
struct HeadSourceComponents
{
    ComponentBox* pBoxes = nullptr; // the class-6 components, in their stored order
    int nCount = 0;
};
extern HeadSourceComponents gClass6Components;

// A head-position line of the note-head search: its staff and step, its column range and its row
// per column (from nLeft to nRight inclusive).
struct HeadPositionLine
{
    int nStaff;
    int nStep;
    int nLeft;
    int nRight;
    int* pnRows; // nRight - nLeft + 1 rows, owned
};
struct HeadPositionLines
{
    HeadPositionLine* pLines = nullptr;
    int nCount = 0;
};
extern HeadPositionLines gHeadPositionLines;

struct HeadSourceRect
{
    int nLeft;
    int nTop;
    int nRight;
    int nBottom;
    bool bNull;
};

HeadSourceRect FindHeadComponentRect(int nHead);
void RemoveTextReadAsNotes();
int BoxHorizontalGap(const ComponentBox& a, const ComponentBox& b);
int BoxVerticalGap(const ComponentBox& a, const ComponentBox& b);
void FreeHeadSourceTables();
