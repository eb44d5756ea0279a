#pragma once

// Beam lines: thick, nearly horizontal segments, full or partial (object type 3). Their two ends
// are registered in the object position registry (kinds 0 and 1). The beam-line search fills the
// table; these are the operations the object passes use.

struct BeamLine
{
    int x1;         // first column
    int x2;         // column after the last one
    int y1;         // row at column x1 - 1
    int y2;         // row at column x2
    int nThickness; // 22.10
    int nScore;     // lower is better
    int nPartial;   // 1 partial copy, 0 full copy, 2 deleted from the link graph
};

struct BeamLineTable
{
    BeamLine* pstBeamLine = nullptr;
    int nBeamlineNum = 0;
};
extern thread_local BeamLineTable gBeamLines;

int GetBeamLineCount();
// Start (x1, y1) and end (x2, y2) as column and row.
void GetBeamLineStart(int i, int* pnColumn, int* pnRow);
void GetBeamLineEnd(int i, int* pnColumn, int* pnRow);
int GetBeamLineThickness(int i);
int GetBeamLineScore(int i);
int GetBeamLinePartialFlag(int i);
void UnregisterBeamLine(int i);
// Registers both ends of every line (kinds 0 and 1), in index order.
void RegisterBeamLines();
// Whitens the band of the line, 4 rows above and below and 2 columns beyond each end.
void WhitenBeamLine(int i);
// A deletion from the link graph: the points leave the registry and the state becomes 2.
void DeleteBeamLineObject(int i);
void FreeBeamLines();
// The search's pieces, and everything of the module (pieces, lines, fit arrays).
void FreeBeamPieces();
void FreeBeamFitArrays();
void FreeBeamLineBuffers();
