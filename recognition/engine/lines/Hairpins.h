#pragma once

// Hairpins (stage 53): image pieces one to three staff spaces high and at least five long whose
// columns show two straight legs meeting at one end. Stage 99 turns them into dynamics. The module
// also keeps a list of ending lines of the same record form (no stage fills it yet).

struct IMAGEPIECE;

struct HairpinRecord
{
    int bOpensRight; // 1 when the wide end is on the right
    int nRow;        // centre row
    int nLeft;
    int nRight; // column after the last one
};

constexpr int kHairpinGrowth = 1000;

// Stage 53: every image piece that MeasureHairpin accepts.
void FindHairpins();
// 1 a wedge opening to the right, -1 one opening to the left, 0 no hairpin.
int MeasureHairpin(const IMAGEPIECE& piece);
void AddHairpin(const IMAGEPIECE& piece, int bOpensRight);

int GetHairpinCount();
int GetHairpinOpensRight(int i);
int GetHairpinRow(int i);
int GetHairpinLeft(int i);
int GetHairpinRight(int i);

int GetEndingCount();
int GetEndingFlag(int i);
int GetEndingRow(int i);
int GetEndingLeft(int i);
int GetEndingRight(int i);
void AddEndingFromRect(int nRow, int nLeft, int nHeight, int nWidth, int nFlag);
void AddEndingFromPoint(int nRow, int nColumn, int nLastColumn, int nFlag);

void FreeHairpins();
void FreeEndings();
