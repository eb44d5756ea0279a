#include "score/core/LayoutScope.h"

namespace {

// A few entries each: a chord's layout also reaches the bars of its beam, which may lie in the next bar or
// in another staff.
constexpr int kKeptEntries = 4;

struct KeptAnswers
{
    int nDepth = 0;
    const CScObject* pBars[kKeptEntries] = {};
    CScScore* pScores[kKeptEntries] = {};
    int nNextBar = 0;
    const CScObject* pSystemStaves[kKeptEntries] = {};
    int nHeights[kKeptEntries] = {};
    int nNextSystemStaff = 0;
};

thread_local KeptAnswers tKept;

} // namespace

ScLayoutScope::ScLayoutScope()
{
    ++tKept.nDepth;
}

ScLayoutScope::~ScLayoutScope()
{
    if (--tKept.nDepth == 0)
        tKept = KeptAnswers();
}

bool ScLayoutScope::IsOpen()
{
    return tKept.nDepth > 0;
}

CScScore* ScLayoutScope::FindScoreOfBar(const CScObject* bar)
{
    if (tKept.nDepth == 0 || !bar)
        return nullptr;
    for (int i = 0; i < kKeptEntries; ++i) {
        if (tKept.pBars[i] == bar)
            return tKept.pScores[i];
    }
    return nullptr;
}

void ScLayoutScope::KeepScoreOfBar(const CScObject* bar, CScScore* score)
{
    if (tKept.nDepth == 0 || !bar || !score)
        return;
    tKept.pBars[tKept.nNextBar] = bar;
    tKept.pScores[tKept.nNextBar] = score;
    tKept.nNextBar = (tKept.nNextBar + 1) % kKeptEntries;
}

bool ScLayoutScope::FindStaffHeight(const CScObject* systemStaff, int* height)
{
    if (tKept.nDepth == 0 || !systemStaff)
        return false;
    for (int i = 0; i < kKeptEntries; ++i) {
        if (tKept.pSystemStaves[i] == systemStaff) {
            *height = tKept.nHeights[i];
            return true;
        }
    }
    return false;
}

void ScLayoutScope::KeepStaffHeight(const CScObject* systemStaff, int height)
{
    if (tKept.nDepth == 0 || !systemStaff)
        return;
    tKept.pSystemStaves[tKept.nNextSystemStaff] = systemStaff;
    tKept.nHeights[tKept.nNextSystemStaff] = height;
    tKept.nNextSystemStaff = (tKept.nNextSystemStaff + 1) % kKeptEntries;
}
