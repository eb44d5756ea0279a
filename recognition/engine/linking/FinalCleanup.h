#pragma once

// The last passes over the object graph before the bars are formatted: stage 96 drops every
// element that is more likely false than real and prunes what lost its support; stage 97 splits
// the column bars that carry heads of two voices (a chord with a second on each side of one line)
// and gives a head shared by an up-stem and a down-stem to one of them, then resolves the
// conflicts once more under the rules that hold after the split.

void RemoveImprobableObjects();
void SplitSharedStems();

// The two splits, open for the tests.
void SplitBarWithPairAcross(int nBar);
void SplitSharedHead(int nHead);

void FreeSplitSweepLists();
