#pragma once

// Hairpins (crescendo and diminuendo wedges) and ending lines: two lists of the same record form,
// read at stage 99 by the dynamics and ending passes of the result. FindHairpins (stage 53) looks
// at every image piece; no stage adds ending lines, so that list stays empty.

struct HairpinRecord
{
    int bOpensRight; // ending lines: their flag
    int nRow;
    int nLeft;
    int nRight; // column after the last
};

constexpr int kHairpinGrowth = 1000;

struct HairpinTables
{
    HairpinRecord* pHairpins = nullptr;
    int nHairpinNum = 0;
    int nHairpinRoom = 0;
    HairpinRecord* pEndings = nullptr;
    int nEndingNum = 0;
    int nEndingRoom = 0;
};
extern HairpinTables gHairpins;

struct IMAGEPIECE;

void FindHairpins();
// 1 (wide end right), -1 (wide end left) or 0 (not a hairpin).
int MeasureHairpin(const IMAGEPIECE* pPiece);
void AddHairpin(const IMAGEPIECE* pPiece, int bOpensRight);
int GetHairpinCount();
int GetHairpinOpensRight(int i);
int GetHairpinRow(int i);
int GetHairpinLeft(int i);
int GetHairpinRight(int i);
void AddEndingFromRect(int nRow, int nLeft, int nHeight, int nWidth, int bFlag);
int GetEndingCount();
int GetEndingFlag(int i);
int GetEndingRow(int i);
int GetEndingLeft(int i);
int GetEndingRight(int i);
void FreeHairpins();
void FreeEndings();
