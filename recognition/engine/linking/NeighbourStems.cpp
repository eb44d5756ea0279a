#include "recognition/engine/linking/NeighbourStems.h"

#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/linking/ConflictResolution.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"

#include <vector>

namespace {

// A head on the given side of the stem (nHeadRole: 6 its stem on its right, 4 on its left) a step
// from nStep, or at nStep where the stem carries a pair across it.
bool HasHeadAStepAway(int nBar, int nHeadRole, int nStep)
{
    BarHeadEntry list[kBarHeadListMax];
    const int n = GetBarHeadList(nBar, list);
    const bool bAcross = CarriesPairAcross(nBar);
    for (int i = 0; i < n; ++i) {
        if (list[i].nHeadRole != nHeadRole)
            continue;
        NoteHeadInfo info;
        GetNoteInfo(&info, list[i].nHead);
        if (info.nStep == nStep + 1 || info.nStep == nStep - 1 || (bAcross && info.nStep == nStep))
            return true;
    }
    return false;
}

void CollectHead(int nNode, void* pUser)
{
    const CMPoint key = GetDistinctKey(nNode);
    if (key.y() == 2)
        static_cast<std::vector<int>*>(pUser)->push_back(key.x());
}

} // namespace

bool DropNeighbourStemLink(int nHead)
{
    const int L = GetNoteStem(nHead, false);
    const int R = GetNoteStem(nHead, true);
    if (L < 0 || R < 0 || TwoVoiceSplitRow(L) >= 0 || TwoVoiceSplitRow(R) >= 0)
        return false;
    const int y = GetNoteRow(nHead);
    NoteHeadInfo info;
    GetNoteInfo(&info, nHead);
    const bool bLeftOfUpStem = GetBarHeadEnd(R, y) == 1;
    const bool bRightOfDownStem = GetBarHeadEnd(L, y) == 0;
    // Both stems up: the head is the right stem's; the left one's lower half only touches it.
    if (bLeftOfUpStem && !bRightOfDownStem && !HasHeadAStepAway(L, 6, info.nStep)) {
        UnlinkObjects(2, nHead, 1, L);
        return true;
    }
    // Both stems down: the head is the left stem's; the right one's upper half only touches it.
    if (bRightOfDownStem && !bLeftOfUpStem && !HasHeadAStepAway(R, 4, info.nStep)) {
        UnlinkObjects(2, nHead, 1, R);
        return true;
    }
    return false;
}

void DropNeighbourStemLinks()
{
    std::vector<int> heads;
    ForEachDistinctObject(CollectHead, &heads);
    for (int nHead : heads)
        DropNeighbourStemLink(nHead);
}
