#pragma once

// The stage functions the pipeline calls for the line-like symbols. Each returns 0, or -1 when one
// of its progress checks asked to stop.

// Stages 56 to 61: the column bars (stems and bar lines).
int BuildColumnBars();
// Stages 63 to 69: the beam lines.
int BuildBeamLines();
// Stages 71 to 73: the slur segments: traced, merged where two trace the same arc, short ones
// dropped, ends registered.
int FindSlurs();

// Slur segments that overlap and share a trace point become one; segments at most 1.5 spaces long
// are dropped afterwards.
void MergeSlurSegments();

// The rectangles of one kind of line object, for the debug image: 0 beam lines, 1 column bars,
// 4 slur segments (other kinds: none). Replaces the segment infos.
void BuildSegmentInfos(int nKind);
// Draws the segment infos of the kind over the page into a BMP file in the folder and empties
// them. Only when debug images are on; a missing folder writes nothing. False when nothing was
// written.
bool SaveSegmentInfoImage(int nKind, const char* pszFolder, const char* pszFileName);
