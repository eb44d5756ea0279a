#pragma once

// Stage 25: the page's connected black components with the staff lines left out, the raw material
// of the interpretation passes and of the beam-group analysis; and the component records' copies,
// crops and the staff area's horizontal extent.
//
// The scans read the page's working image top-down (row 0 the top of the page) through an accessor;
// the image itself is not flipped. Tables live from stage 25 to FreePieceTables.

#include <cstdint>

struct VerticalRun
{
    int32_t x;
    int32_t nFirst; // first black row
    int32_t nEnd;   // first non-black row after it; the area's last row for a run reaching it
    int32_t nReserved;
};

struct HorizontalRunRec
{
    int32_t nRow;
    int32_t nFirst; // first black column
    int32_t nEnd;   // first white column after it
};

// A connected shape with its own bitmap (one byte per pixel, row by row from the top, 0 ink and 1
// background) and run lists in local coordinates, built on demand.
struct Component
{
    uint8_t* pPixels;
    int32_t nLeft, nTop, nRight, nBottom; // page pixels, edges included
    int32_t nWidth, nHeight;              // both 0 for a removed component
    VerticalRun* pVRuns;
    int32_t nVRunCount;
    HorizontalRunRec* pHRuns;
    int32_t nHRunCount;
};

// A long vertical stroke through a whole system (a system bar line), from the second stage-25 pass.
struct SystemStroke
{
    int32_t nSystem;
    int32_t nReserved;
    int32_t nLeft, nRight, nTop, nBottom; // page pixels, edges included
    int32_t nMark;                        // 1 confirmed, 2 joined from two strokes
};

struct PageComponentTables
{
    VerticalRun* pPageRuns = nullptr; // raw runs of the all-staves rectangle
    int nPageRunNum = 0;
    VerticalRun* pSymbolRuns = nullptr; // the raw runs without short staff-line runs
    int nSymbolRunNum = 0;
    Component* pSymbolComps = nullptr; // gpstSymbolComp
    int nSymbolCompNum = 0;
    Component* pCompBackup = nullptr; // the pipeline's copy
    int nCompBackupNum = 0;
    SystemStroke* pSystemStrokes = nullptr; // gpstSystemStroke
    int nSystemStrokeNum = 0;
};
extern thread_local PageComponentTables gPieces;
extern thread_local int gnStaffAreaLeft;
extern thread_local int gnStaffAreaRight;

// Black (1) or white (0) pixel of the working image, row 0 at the top of the page.
int WorkImagePixel(int nRow, int nColumn);

// Stage 25: runs, symbol runs, components, their backup and the staff-area extent.
void BuildPieceTables();

// Vertical black runs inside the all-staves rectangle, column by column; *pnCount runs in a new
// engine buffer (null when none).
void ScanVerticalBlackRuns(VerticalRun** ppRuns, int* pnCount);
bool IsRunOnStaffLine(const VerticalRun& run);
// With bStaffLineTest a run is dropped only when it is at most nThreshold hundredths of a space long
// and lies on a staff line; without it a run stays only when it is longer. Returns the count kept.
int FilterRuns(const VerticalRun* pRuns, int nCount, VerticalRun** ppKept, int nThreshold,
               bool bStaffLineTest);
int BuildComponents(const VerticalRun* pRuns, int nCount, Component** ppComponents);
// Merges small fragments into touching neighbours, drops what stays small and what is taller than
// half the page. Takes over and releases the input array.
int MergeComponents(Component** ppComponents, int nCount, Component** ppMerged, int nSmall, int nGap,
                    int nVerticalGap, bool bCentreMode);

// The second pass: the long vertical strokes through whole systems, found on a copy of the working
// image without braces. Fills gPieces' system-stroke list.
void BuildSystemStrokes();
// A brace: 0.48 to 0.96 spaces wide, at least 4 spaces tall, ink in every row, and a width profile that
// swells and narrows gradually (no long stretch of rows at one width).
bool IsBraceShape(const Component& component);
// Column by column, every white run of at most half a space that a black pixel ends (that pixel
// counted) or that reaches the bottom becomes black. Pixels as in a component, 0 ink and 1 background;
// nWidth x nHeight, row by row.
void FillShortVerticalGaps(uint8_t* pPixels, int nWidth, int nHeight);
// Strokes of the components (sorted by top, then left) that run from a system's first staff to its
// last; *pnCount strokes in a new engine buffer (null when none).
void FindSystemSpanningStrokes(const Component* pComponents, int nCount, SystemStroke** ppStrokes,
                               int* pnCount);

// Component records ---------------------------------------------------------------------------------
void ComputeStaffAreaExtent();
bool AllocComponentBuffers(Component* pRecord, int nPixels, int nVRuns, int nHRuns);
void ReleaseComponent(Component* pRecord);
bool CopyComponent(Component* pDestination, const Component* pSource);
// Box in local coordinates, right and bottom exclusive; the result replaces the record when no
// target is given.
bool CropComponent(Component* pRecord, Component* pTarget, const int* pnBox);
void FreeComponentArray(Component** ppComponents, int* pnCount);

// Releases the run and component tables and the extent.
void FreePageComponentTables();
