#pragma once

#include "recognition/classifier/AxVector.h"

// How far the feature vector of a noisy copy lies from that of its clean sample: the mean of the absolute
// differences, and the root of the mean squared difference, over the elements of a. NaN when a is empty, and
// also when b is shorter than a (there is nothing to compare the rest of a with).
double MeanAbsoluteError(const AxVector<double>& a, const AxVector<double>& b);
double RootMeanSquareError(const AxVector<double>& a, const AxVector<double>& b);
