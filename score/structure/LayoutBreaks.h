#pragma once

class CScScore;

// Sets the layout mark of the column with the index (0 none, 1 system break after the column's bar, 2 page
// break after it) and, with reflow, re-flows the pages from the system that shows the column's bar. Every
// column can carry a break, the first one too. False when the score has no such column.
bool SetScoreLayoutBreak(CScScore* score, int columnIndex, unsigned char kind, bool reflow);
