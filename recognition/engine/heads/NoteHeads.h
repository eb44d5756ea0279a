#pragma once

// The note-head table gpstNote and the operations through which every later pass reaches a head.
// The note-head search fills the table; the per-object passes add accidentals, dots and
// articulations to the heads; the bar passes mark the heads they have collected. A head is named by
// its index, 0 .. count - 1 (object type 2); its left and right edges at the centre row are
// registered in the object position registry (kinds 4 and 5).
//
// Every operation that takes an index checks it with OcrAssert.

#include <cstdint>

struct ObjectShape;

struct NoteHead
{
    int32_t nLeft;  // first column
    int32_t nRight; // column after the head
    int32_t nRow;   // centre row
    int32_t nStaff;
    int32_t nStep;             // staff step of the centre
    int32_t nKind;             // 0 black, 1 open, 2 whole, 3 (shares the whole-note list), 4 small
    int32_t nValidity;         // distance to the closest head model, lower is better
    int32_t nAccidental;       // 0 none, 1 sharp, 2 flat, 3 natural, 4 .. 7 combined codes
    int32_t nAccidentalOffset; // accidental centre column minus the head's left column
    uint8_t nDotsAbove;        // dots at or above the centre row
    uint8_t nReserved;
    uint8_t nDotsBelow;
    uint8_t nDotCount; // the larger of the two
    uint8_t bStaccato;
    uint8_t bTenuto;
    uint8_t bPause;
    uint8_t bAccent;
    int32_t bTaken; // collected into a group by a bar pass
};

struct NoteHeadInfo
{
    int nRow;
    int nStaff;
    int nStep;
};

struct NoteHeadTable
{
    NoteHead* pstNote = nullptr;
    int nNoteNum = 0;
    int nNoteRoom = 0; // records allocated
};
extern thread_local NoteHeadTable gNoteHeads;

int GetNoteCount();
int GetNoteLeft(int i);
int GetNoteRight(int i);
int GetNoteRow(int i);
NoteHeadInfo* GetNoteInfo(NoteHeadInfo* pOut, int i);
int GetNoteKind(int i);
int GetNoteAccidental(int i, int* pnOffset);
int GetNoteDotCount(int i);
int GetNoteStaccato(int i);
int GetNoteTenuto(int i);
int GetNotePause(int i);
int GetNoteAccent(int i);
int IsNoteTaken(int i);
void MarkNoteTaken(int i);
void AddNoteAccidental(int i, int nCode, int nOffset);
void AddNoteDot(int i, int nDotRow);
void SetNoteArticulation(int i, int nSymbolKind);
// Centre (column, row): the midpoint of the left and right column at the centre row.
void GetNoteCentre(int i, int* pnColumn, int* pnRow);
// The head's match cost for the object passes: its validity ratio (22.10, lower is better).
int GetNoteMatchCost(int i);
void UnregisterNoteHead(int i);

// Appends a head (growing the table by 100 records when it is full) and returns its index.
int AppendNoteHead(const NoteHead& head);
// Removes head i, moving every later head one place down.
void RemoveNoteHeadAt(int i);
// Registers the left and right edge of every head at its centre row (kinds 4 and 5); before the
// linking stages.
void RegisterNoteHeadPoints();

// The head's outline as a fan of 14 triangles from its centre (object shapes); returns 15, the
// outline's point count.
int GetNoteOutline(int i, ObjectShape* pShape);
int GetNoteOutlinePointCount();
// Offsets of outline point k, 22.10: rows for a 22.10 line spacing, columns for a width in pixels.
int GetOutlineRowOffset(int k, int nSpacing, int nKind);
int GetOutlineColumnOffset(int k, int nWidth, int nKind);
// The head's validity relative to its kind's range (22.10): 0 at or below the kind's floor, 1024
// at the edge of what the kind accepts.
int GetNoteValidityRatio(int i);
int GetHeadValidityScale(int nKind);
int GetHeadValidityFloor(int nKind);
// One eighth of the allowance the width statistics gave the kind's candidates.
int GetHeadAllowance(int nKind);
// Frees the table and leaves the module empty.
void FreeNoteHeads();
