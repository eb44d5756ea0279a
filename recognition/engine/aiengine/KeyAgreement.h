#pragma once

// Staves joined by a brace are one instrument: their key signatures must agree bar by bar. Runs at
// the end of the accidental pass of the interpretation, on the current page of the result tree and
// the page's staff groups.

// The key a group of keys (sharps positive, flats negative) agrees on: with only sharps the most
// sharps, with only flats the most flats, with both the side that has more (sharps on a tie).
int ChooseGroupKey(const int* pnKeys, int nCount);
// In every system whose first braced group spans two staves or more, bar j's first key signature
// of each staff of the group becomes the group's key (a staff without one in bar j, or without bar
// j at all, lends the key it showed last).
void UnifyGroupKeySignatures();
