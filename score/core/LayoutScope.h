#pragma once

#include <QtGlobal>

class CScObject;
class CScScore;

// A layout pass over a bar asks the tree the same questions again and again for every chord and head: which
// score the bar lies in, how high the staff of its system staff is. Walking up the tree for each answer was
// most of the cost of laying out a long score. No layout step changes those answers (it moves notes, stems
// and slices, never bars, staves, systems or sizes), so while a scope is open the answer found for a bar or a
// system staff is kept and given again; the end of the outermost scope forgets every kept answer.
//
// A scope is opened only around work that deletes nothing, moves no note to another bar or score, creates,
// deletes and moves no bar, staff, system or page and changes no size (bar and chord layout, the
// transposition of a bar's notes, the spacing of a column); never around a re-flow. Scopes nest. The
// kept answers belong to the thread that opened the scope (the recognition worker builds scores too).
class ScLayoutScope
{
public:
    ScLayoutScope();
    ~ScLayoutScope();
    ScLayoutScope(const ScLayoutScope&) = delete;
    ScLayoutScope& operator=(const ScLayoutScope&) = delete;

    static bool IsOpen();

    // The score kept for an object (a bar, or an object that asked for its score), or null when none is kept
    // (or no scope is open).
    static CScScore* FindScoreOf(const CScObject* object);
    static void KeepScoreOf(const CScObject* object, CScScore* score);
    // The staff height kept for a system staff, or for a note or chord the height of the system staff it
    // stands on; false when none is kept (or no scope is open).
    static bool FindStaffHeight(const CScObject* systemStaff, int* height);
    static void KeepStaffHeight(const CScObject* systemStaff, int height);
    // The width of a head's glyph kept together with the head's own inputs (its type, note type and size
    // packed by the caller): an answer counts only while those are unchanged; the staff's share of the size
    // does not change inside a scope.
    static bool FindHeadSize(const CScObject* head, int inputs, int* size);
    static void KeepHeadSize(const CScObject* head, int inputs, int size);
};

namespace ScLayoutScopeDetail {

// A small table per question, one slot per object address (a later object of the same slot replaces the
// earlier): a pass touches a bar or two and their system staves, and asks about them hundreds of times.
constexpr int kSlots = 16;

struct KeptAnswers
{
    int nDepth;
    const CScObject* pBars[kSlots];
    CScScore* pScores[kSlots];
    const CScObject* pSystemStaves[kSlots];
    int nHeights[kSlots];
    const CScObject* pHeads[kSlots];
    int nHeadInputs[kSlots];
    int nHeadSizes[kSlots];
};

// Zero-initialised, one per thread.
extern __thread KeptAnswers tKept;

inline int SlotOf(const CScObject* object)
{
    return static_cast<int>((reinterpret_cast<quintptr>(object) >> 5) & (kSlots - 1));
}

} // namespace ScLayoutScopeDetail

inline bool ScLayoutScope::IsOpen()
{
    return ScLayoutScopeDetail::tKept.nDepth > 0;
}

inline CScScore* ScLayoutScope::FindScoreOf(const CScObject* bar)
{
    using namespace ScLayoutScopeDetail;
    if (tKept.nDepth == 0 || !bar)
        return nullptr;
    const int slot = SlotOf(bar);
    return tKept.pBars[slot] == bar ? tKept.pScores[slot] : nullptr;
}

inline void ScLayoutScope::KeepScoreOf(const CScObject* bar, CScScore* score)
{
    using namespace ScLayoutScopeDetail;
    if (tKept.nDepth == 0 || !bar || !score)
        return;
    const int slot = SlotOf(bar);
    tKept.pBars[slot] = bar;
    tKept.pScores[slot] = score;
}

inline bool ScLayoutScope::FindStaffHeight(const CScObject* systemStaff, int* height)
{
    using namespace ScLayoutScopeDetail;
    if (tKept.nDepth == 0 || !systemStaff)
        return false;
    const int slot = SlotOf(systemStaff);
    if (tKept.pSystemStaves[slot] != systemStaff)
        return false;
    *height = tKept.nHeights[slot];
    return true;
}

inline void ScLayoutScope::KeepStaffHeight(const CScObject* systemStaff, int height)
{
    using namespace ScLayoutScopeDetail;
    if (tKept.nDepth == 0 || !systemStaff)
        return;
    const int slot = SlotOf(systemStaff);
    tKept.pSystemStaves[slot] = systemStaff;
    tKept.nHeights[slot] = height;
}

inline bool ScLayoutScope::FindHeadSize(const CScObject* head, int inputs, int* size)
{
    using namespace ScLayoutScopeDetail;
    if (tKept.nDepth == 0 || !head)
        return false;
    const int slot = SlotOf(head);
    if (tKept.pHeads[slot] != head || tKept.nHeadInputs[slot] != inputs)
        return false;
    *size = tKept.nHeadSizes[slot];
    return true;
}

inline void ScLayoutScope::KeepHeadSize(const CScObject* head, int inputs, int size)
{
    using namespace ScLayoutScopeDetail;
    if (tKept.nDepth == 0 || !head)
        return;
    const int slot = SlotOf(head);
    tKept.pHeads[slot] = head;
    tKept.nHeadInputs[slot] = inputs;
    tKept.nHeadSizes[slot] = size;
}
