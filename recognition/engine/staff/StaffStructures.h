#pragma once

// From staff candidates to staff records (stages 15 to 21): one record per chain of staff pieces,
// whose five lines are then refined until they follow the printed lines column by column: runs
// crossing each line are collected, the lines rebuilt on their centres, and the staff refitted as
// a straight centre line plus a smoothed bend, with ends trimmed where the lines vanish.

struct BLLINK;
struct STAFF;
struct STAFFSAMPLE;

// Stages 15 to 18; 0, or -1 when a stop was requested.
int MakeStaffStructures();
// Stages 19 to 21; 0, or -1 when a stop was requested.
int AddStaffInformation();

void MakeStaffRecords();
void AddStaffInfoPass(double dFactor, int nTolerance, int nMode);
void RefitAllStaves(double dFactor, int nMode);
void RefitStaffLines(STAFF* pStaff, int nMode, double dFactor);
// Moves the staff's ends outward over the refit range [lo, hi) while its lines stay inked.
void TrimStaffEnds(STAFF* pStaff, int nLo, int nHi);
void CalcStaffSpacings();
void CollectLineRuns(int nTolerance);
void CollectStaffLineRuns(STAFF* pStaff, int nTolerance);

// The five line centres of a sample, 22.10; a missing line where a regular staff has it.
void GetSampleLineCentres(const STAFFSAMPLE* pSample, int* pnCentres);
// Appends a zero-filled record with its ten column arrays allocated; lines and runs all -1.
STAFF* AppendStaffRecord();
