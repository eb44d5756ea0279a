#pragma once

// Stages 74 to 78: every registered note head, beam line, ledger line, stem, bar line and traced
// curve becomes a node of the symbol link graph; heads are linked to stems, beams to stems, ledger
// lines to each other and to heads by the pair judges (LinkRules.h), and objects that cannot both
// be real (overlapping stems, a head on a beam, a curve inside a head, a word over a head ...) get
// a plain conflict link. The later passes decide; nothing is removed here.

#include "recognition/engine/linking/LinkRules.h"

typedef LinkVerdict (*PairJudge)(int nIndexA, int nIndexB);

// Stage 74; announces 75 to 78. 0, or -1 when the user stopped (the graph is then partly linked).
int LinkFoundSymbols();
// After stage 52: the words of the text lines become nodes (types 30, then 29).
void AddTextItemObjects();

// Judges every object of registration kind nKind with a point in the rectangle against (type A,
// index A) and links those the judge accepts.
void LinkCandidates(int nKind, int nLeft, int nTop, int nRight, int nBottom, PairJudge pfnJudge, int nTypeA,
                    int nIndexA);
// Conflict links from an object to the stems (unless bSkipStems) and bar lines that cross row nRow
// between the two columns.
void LinkCrossingLines(int nType, int nIndex, int nRow, int nLeft, int nRight, bool bSkipStems);

void LinkNotesToStems();
void LinkBeamsToStems();
void LinkLedgerLines();
void LinkConflicts();
void LinkTextConflicts();

// The conflict tests, open for the tests. Stems are type 1, bar lines type 6.
bool LinesOverlap(int nTypeA, int nA, int nTypeB, int nB);
bool HeadsOverlap(int n, int m);
bool BeamsClose(int a, int b);
bool HeadOnBeam(int n, int nBeam);
bool CurveInHead(int n, int nCurve);
