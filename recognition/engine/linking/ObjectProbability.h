#pragma once

// The probability that a candidate is real: from its own match cost and a prior by type and size,
// raised by the best support its linked neighbours give (a stem by its heads and beam, a head by
// its stem, a dot by its note ...). Computed on demand from the current graph; the conflict
// resolution, whitening and the final clean-up compare and threshold it.
//
// Costs and link values are 22.10 (divided by 1024 here); link values of 0 or less never support.
// Types without a rule raise the program error.

// B / (B + B^(c / 1024)): cost 0 gives B / (B + 1), cost 1024 one half.
double CostToProbability(int nCost, double B);
double SizePrior(unsigned nWidth, unsigned nHeight);
double SymbolNegLogProbability(int nCost, int nLeft, int nTop, int nRight, int nBottom);
double GetObjectPrior(int nType, int nIndex);
double GetBaseProbability(int nType, int nIndex);
double ApplySupport(double p, double q, int w);
double ApplyTwoSupports(double p, double q1, int w1, double q2, int w2);
double GetObjectProbability(int nType, int nIndex);
// A column bar that reaches beyond its heads, as a stem does.
bool IsStemLikeBar(int nBar);
