#pragma once

#include <QString>

// How alike two texts are, in percent: 100 only for equal texts (UTF-16 code units, case-sensitive), else
// (n - d) * 100 / n truncated, where n is the length of the longer text and d the Levenshtein distance over
// code units with cost 1 for each insertion, deletion and substitution. Symmetric; 0 when exactly one text is
// empty. Used to match recognised or imported names (instrument titles, tempo words) against a list.
unsigned short GetStringSimilarity(const QString& a, const QString& b);
