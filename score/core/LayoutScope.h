#pragma once

class CScObject;
class CScScore;

// A layout pass over a bar asks the tree the same questions again and again for every chord and head: which
// score the bar lies in, how high the staff of its system staff is. Walking up the tree for each answer was
// most of the cost of laying out a long score. No layout step changes those answers (it moves notes, stems
// and slices, never bars, staves, systems or sizes), so while a scope is open the answer found for a bar or a
// system staff is kept and given again; the end of the outermost scope forgets every kept answer.
//
// A scope is opened only around work that creates, deletes and moves no bar, staff, system or page and
// changes no size (bar and chord layout, the spacing of a column); never around a re-flow. Scopes nest. The
// kept answers belong to the thread that opened the scope (the recognition worker builds scores too).
class ScLayoutScope
{
public:
    ScLayoutScope();
    ~ScLayoutScope();
    ScLayoutScope(const ScLayoutScope&) = delete;
    ScLayoutScope& operator=(const ScLayoutScope&) = delete;

    static bool IsOpen();

    // The score kept for a bar, or null when none is kept (or no scope is open).
    static CScScore* FindScoreOfBar(const CScObject* bar);
    static void KeepScoreOfBar(const CScObject* bar, CScScore* score);
    // The staff height kept for a system staff; false when none is kept (or no scope is open).
    static bool FindStaffHeight(const CScObject* systemStaff, int* height);
    static void KeepStaffHeight(const CScObject* systemStaff, int height);
};
