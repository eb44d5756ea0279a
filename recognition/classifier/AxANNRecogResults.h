#pragma once

// The answer of one classification: a class id (or a network's local answer inside the tree), the score of
// the last network run and the network a later ClassifyAtStep continues at (0 in every result made here).
struct _AxANNRecogResults
{
    int nClassID = 0;
    double dScore = 0.0;
    int nNextNetwork = 0;
};
