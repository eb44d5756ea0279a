#pragma once

class CScScore;

// The layout mark of the column with the index (0 none, 1 system break after the column's bar, 2 page break
// after it), through the score's own break operation (CScScore::SetLayoutMarkAtBar): a break is refused after
// the first bar and in the last system; taking a break away works on every column. False when nothing was
// done.
bool SetScoreLayoutBreak(CScScore* score, int columnIndex, unsigned char kind, bool reflow);
