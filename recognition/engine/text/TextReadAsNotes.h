#pragma once

// The note-head search can take the ink of a text line for note heads. After the curve stages the
// engine deletes every head whose source ink lies inside a word that stage 42 read. A head can be
// traced back to its ink only when it is exactly the head a pair of nearby class-6 components
// gives (left and right column, row, staff and step), so only such heads can be deleted here.
//
// The class-6 components below are filled by the component classification; until that stage fills
// them the table is empty and nothing is deleted. The head-position lines are the note-head search's.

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
extern thread_local HeadSourceComponents gClass6Components;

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
