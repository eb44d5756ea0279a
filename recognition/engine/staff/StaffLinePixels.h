#pragma once

// Staff-line pixel removal (stages 80 to 82): every black pixel in a staff line's band gets a
// stroke score (how far black continues above and below it), a Gaussian vote over its neighbourhood
// decides whether it belongs to a symbol crossing the line (kept) or to the line alone (made
// white). Also the note-head registration before the linking stages.
//
// Map bytes: 64 white; 224 black outside every band (reads as 32); 0 .. 32 a scored band pixel;
// score + 128 a scored pixel judged to belong to a symbol.

#include "recognition/engine/image/PageBitmap.h"

constexpr int kLineKernelCapacity = 10000;
constexpr int kLineKernelMaxRadius = 49; // (2 * 49 + 1)^2 entries fill the kernel list

struct LineKernelEntry
{
    int nRow;
    int nColumn;
    int nWeight;
};

struct LineKernel
{
    LineKernelEntry aEntries[kLineKernelCapacity];
    int nCount;
    int nWeightSum;
};

extern thread_local ByteGrid gstLinePixelMap;

// Stages 81 and 82 (the driver saves the page bitmap and checks 80 before): 0, or -1 on a stop
// (the map is then left for the engine's release).
int WhitenSymbolPoints();

void MakeLinePixelMap();
void ScoreStaffLinePixels();
void ScoreLinePixels(int nStaff, int nLine);
int MeasureStrokeThrough(int nRow, int nColumn, int nDirection, int nRadius);
void RemoveStaffLinePixels();
// The kernel for a spread in pixels; the radius 3 sigma is capped so that the list never overflows.
void MakeGaussKernel(LineKernel* pKernel, double dSigma);
double GaussWeight(int di, int dj, double dSigma);
void FreeLinePixelMap();
