#pragma once

// Stage 98: every system is divided into bars. The barlines are decided per system: a line found
// at one place on more than half of the system's staves is a barline of all of them, classified as
// single, double, final (thin-thick) or repeat by the lines and dots seen on each staff. A staff
// printing a plain line of another kind (a single line under a double one) keeps its own kind.
// Every staff then receives the bars in order, each filled with its contents and closed with its
// barline; a bar is added at the end of the staff when the last barline stops short of it.
//
// The work buffers live for one system; FreeSystemBarBuffers releases whatever a failed page left.

#include "recognition/engine/ResultTree.h"

constexpr int kSystemStaffMax = 50;

struct BarlineGroup
{
    int nLines;       // 1 .. 4
    int anLine[4][2]; // (column, thick flag), left to right
};

struct StaffBarlineGroups
{
    BarlineGroup* pGroups = nullptr;
    int nCount = 0;
    int nMax = 0;
};

struct SystemBarState
{
    StaffBarlineGroups aStaff[kSystemStaffMax];
    BarlineGroup* pstBarGroup = nullptr;
    BarlineRecord* pstSystemBarline = nullptr;
    // The kind each staff prints at each system barline, kSystemStaffMax to a barline: -1 where the staff
    // takes the system's kind.
    int* pnStaffKinds = nullptr;
    int nSystemBarlineNum = 0;
    int nRoom = 0;
};
extern thread_local SystemBarState gSystemBars;

int BarlineGroupCentre(const BarlineGroup& group);
int BarlineGroupWidth(const BarlineGroup& group);

void FormatScoreSystems();

// Steps, open for the tests. pnBarInfos are bar-info indices sorted left to right.
void CollectStaffBarlines(int i, int j, const int* pnBarInfos, int nBarInfos);
int BarInfoColumnAtMiddleLine(int nStaff, int nBarInfo);
void FindSystemBars(int i, const int* pnBarInfos, int nBarInfos);
int ClassifyBarline(int i, int j, const BarlineGroup& group);
void BuildSystemStaffBars(int i);
// Allocates the per-system buffers with room for nRoom groups per staff.
void AllocSystemBarBuffers(int nRoom);
void FreeSystemBarBuffers();
