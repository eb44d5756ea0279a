#pragma once

// The pair judges of the linking passes: may these two found objects belong together, in which
// roles, and how well do they fit? A head and its stem, a beam and a stem, a flag and a stem end,
// ledger lines with each other and with a head, a dot, an accidental or an articulation with its
// note, repeat dots with each other and a bar line, key signatures with each other and a clef.
//
// Every judge returns a LinkVerdict. A first role of 0 means "no link"; the cost is 22.10 fixed
// point, 1024 neutral, lower better. The crossing tests return the plain link (-1, -1, -1).
// Judges only read the tables; a tolerance that is not positive fails the engine assertion, an
// articulation kind the judges do not know raises the program error.

#include "recognition/engine/core/EngineNumeric.h"

struct LinkVerdict
{
    int nRoleA;
    int nRoleB;
    int nCost;
};

constexpr LinkVerdict kNoLink = {0, 0, 1024};

// Building blocks ---------------------------------------------------------------------------------
// A two-dimensional bell: 125 for a perfect fit, growing towards the edge of the tolerance box,
// 1025 outside it; clamped to 10 .. 1024 inside.
int GaussPairCost(int dx, int sx, int dy, int sy);
// The point of a column bar nearest in row (x column, y row).
EnginePoint ClosestPointOnBar(int nRow, const EnginePoint& top, const EnginePoint& bottom);
// How far apart two points are in staff spaces, counting the white gaps on the way; 2.0 at half
// a staff space or more.
double GapDistanceMeasure(int nRow0, int nColumn0, int nRow1, int nColumn1, double k);
int StemContactCost(int nRow, int nColumn, int nSide, int nBar);
int BarPointCost(int nRow, int nColumn, int bFree, int nSide, int nBar);
int FlagBarCost(int nRow, int nColumn, int nBar);
int BarLineOffset(int nRow, int nColumn, int nBar);
// 1 at the top end, 3 at the bottom end, 11 in between (one staff space of nStaff from an end).
int StemEndRelation(int nTopRow, int nBottomRow, int nRow, int nStaff);
int CrossesBarAtRow(int nRow, int nFirstColumn, int nLastColumn, const EnginePoint& top,
                    const EnginePoint& bottom);

// The staff and step of a found symbol's anchor row at its centre column; (-1, 10, 0) off staff.
struct SymbolStaffPos
{
    int nStaff;
    int nStep;
    int nRemainder;
};
SymbolStaffPos GetSymbolStaffPos(int nSymbol);

// The step of the first sharp and of the first flat of a key signature after a C clef whose
// reference line is nReference; 99 when the reference is not a line of the staff.
int CClefFirstSharpStep(int nReference);
int CClefFirstFlatStep(int nReference);

// Judges ------------------------------------------------------------------------------------------
LinkVerdict JudgeNoteStem(int nHead, int nBar);
LinkVerdict JudgeBeamStem(int nBeam, int nBar);
LinkVerdict JudgeFlagStem(int nMark, int nBar);
LinkVerdict JudgeLedgerPair(int nLedgerA, int nLedgerB);
LinkVerdict JudgeLedgerNote(int nLedger, int nHead);
LinkVerdict JudgeDotNote(int nDot, int nHead);
LinkVerdict JudgeDotSymbol(int nDot, int nSymbol);
LinkVerdict JudgeAccidentalNote(int nAccidental, int nHead);
// As JudgeAccidentalNote, the distance to the head measured from column nRight instead of the sign's right
// edge (the far edge of the signs stacked between it and its chord).
LinkVerdict JudgeAccidentalNoteFrom(int nAccidental, int nRight, int nHead);
LinkVerdict JudgeMarkNote(int nMark, int nHead);
LinkVerdict JudgeMarkStem(int nMark, int nBar);
LinkVerdict JudgeRepeatDotPair(int nDotsA, int nDotsB);
LinkVerdict JudgeRepeatDotBar(int nDots, int nBarInfo);
LinkVerdict JudgeKeySigPair(int nKeyA, int nKeyB);
LinkVerdict JudgeKeySigClef(int nKey, int nClef);
// The step of a key signature's first sign after a clef of the kind (58 G, 59 C, 60 F) whose reference line
// is at step nReference; 99 for any other kind.
int FirstKeyStep(int nClefKind, int nReference, bool bSharps);
// The sign (a key signature, or a lone sharp or flat when bSharps says which) stands on the clef's staff
// just after it, at the step where the clef's key signatures begin.
bool SignOpensKeyAfterClef(int nSign, bool bSharps, int nClef);
LinkVerdict StemCrossesRow(int nRow, int nFirstColumn, int nLastColumn, int nBar);
LinkVerdict BarCrossesRow(int nRow, int nFirstColumn, int nLastColumn, int nBarInfo);
