#pragma once

// Stage 42: the page's texts. Image pieces of character size are clustered into text lines; each
// line's pieces are drawn into one bitmap and read by the engine's text reader, and the words are
// stored as text lines of the page (gTextLines, TextLines.h). Then every image piece is read once
// more on its own (the individuals, gIndividuals), so that short symbols such as chord names can
// be read character by character. A text-line index equals its cluster index and an individual's
// index its image-piece index, also when nothing was read there.

#include <cstdint>

struct TextCluster
{
    int nPieceCount;
    int* pnPieces; // owned
};
struct TextClusterTable
{
    TextCluster* pClusters = nullptr;
    int nCount = 0;
};
extern thread_local TextClusterTable gpstTextLineClusters; // the pieces of each text line, kept after the stage
extern thread_local TextClusterTable gpstIndividualClusters; // one piece per entry

void RecognizeTextAreas(int bWanted, int bEnabled);
bool IsTextPieceSize(int nWidth, int nHeight);
bool IsTextBoxSize(int nWidth, int nHeight, bool bIndividualMode);
bool IsFlatLinePiece(int nWidth, int nHeight);
// The recogniser's special codes rewritten; the result is cut after 32 characters.
void NormalizeWordText(char* pszOut, const char* pszIn);
// Frees the two kept cluster tables.
void FreeTextPieceLists();
// Free the stage's clusters, resp. its results with their words; the counts become 0.
void FreeTextClusters();
void FreeTextResults();
// Frees the work tables of the stage's grouping passes (clusters and results), those that exist;
// harmless when repeated. Run at stage 99 and with the engine's other page buffers.
void FreeTextAreaTables();
