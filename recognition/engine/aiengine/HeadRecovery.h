#pragma once

// Stage 70: note heads the head search missed survive as mid-sized components: a stem with a head
// stuck to it, a hollow head cut in two by a staff line or a stem. The components are sorted by size
// into grouping lists, heads whose stem link is too short or whose shape is not a head are removed,
// and three recovery passes append the heads found in the lists to the note-head table.
//
// The grouping lists hold indices into the page's component table; they live from the size
// classing to FreeGroupingTables (after stage 100, when the staff search fails, and in the reset).

struct Component;
struct NoteHead;

struct GroupingLists
{
    int* pnHeadFragments = nullptr; // size code 6
    int nHeadFragments = 0;
    int* pnStemmedPieces = nullptr; // size code 4
    int nStemmedPieces = 0;
    int* pnStemLikePieces = nullptr; // size code 7
    int nStemLikePieces = 0;
};
extern thread_local GroupingLists gGrouping;

bool AllocGroupingTables(int nCapacity);
void FreeGroupingTables();

// Size code 0 .. 8 of a component's width and height (pixels).
int SizeClassCode(int nWidth, int nHeight);
void ClassifyComponentsBySize();
// Cuts a dense stub off the left and the right edge and crops the component to the rest.
void TrimEdgeStubs(Component* pComponent);

bool IsDenseRect(int nLeft, int nTop, int nRight, int nBottom, int nPercent);
bool IsDenseComponent(const Component& c, int nPercent);

// Removes heads whose nearest stroke is positive but shorter than 2 spaces (1 space once a small
// head has been met) and heads that fail the head-shape test. A stroke beside a head's columns counts
// only where it reaches within a quarter space of the head's middle row.
void FilterNoteHeadFromStemLinks();

void RecoverHeadsOnStems();
void FindHeadBesideStem(const Component& c);
void RecoverHeadsFromFragments();
void RecoverHeadsFromMixedPairs();

int FindDuplicateHead(const NoteHead& head, bool bUpdate);
bool HasHeadSizedInk(const NoteHead& head);
bool IsHeadShapeSolid(const NoteHead& head);
