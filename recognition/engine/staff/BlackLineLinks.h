#pragma once

// Page-wide measures of the thin horizontal lines (stages 03 to 09): the vertical black runs of
// neighbouring columns are chained into black-line links, links that cannot be staff-line pieces
// are dropped, and the rest give the typical line thickness, its spread and the page's slope.
// The staff search judges runs by these three values.

struct BLLINK;

extern thread_local int gnAvgLinkHeight; // mean run height of the kept links, 22.10
extern thread_local int gnLinkHeightDev; // spread of those heights, 22.10, at least 512
extern thread_local int gnLinkSlant;     // mean slope of the kept links, 1/1024 pixel per column

// The three measures and the passes' work values back to their initial state (engine reset).
void ResetBlackLineLinks();

// Stages 03 to 09; 0, or -1 when a stop was requested (the links then stay for the release).
int FindBlackLineLinks();

// The steps, for tests and for the stage function.
void LinkVerticalBlackLines();
int IsLongFlatLink(BLLINK* pLink);
int IsThinLink(BLLINK* pLink);
int IsSlantConsistentLink(BLLINK* pLink);
void CalcAverageLinkHeight();
void CalcAverageLinkSlant();
