/*
 * Makes the key signatures of a system's first braced staff group agree, bar by bar.
 * UnifyGroupKeySignatures keeps one running key per staff of the group, lets ChooseGroupKey settle
 * on one value for the bar, and writes it into the signatures that bar already has. It never adds
 * a signature, and systems without a usable group stay as they are.
 */
#include "recognition/engine/aiengine/KeyAgreement.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/image/Segmentation.h"
#include "recognition/engine/staff/StaffConnections.h"

#include <vector>

namespace {

constexpr int kBraceGroup = 1;

// Returns a pointer into the bar's own record, so the caller can rewrite the key in place. Further
// key signatures in the same bar are neither read nor changed.
SEMKeySign* FirstKeySign(SEMBar& bar)
{
    for (int m = 0; m < bar.nMsgCount; ++m)
        if (bar.pMsgs[m].nType == kMsgKeySign)
            return &bar.pMsgs[m].payload.keySign;
    return nullptr;
}

const STAFFCONNECTION* FirstBraceGroup(int nSystem)
{
    const SEMPageSymbols* pPage = gpSemPageSymbols;
    if (!pPage || !pPage->pConnections)
        return nullptr;
    for (int g = 0; g < pPage->nConnectionCount; ++g) {
        const STAFFCONNECTION& group = pPage->pConnections[g];
        if (group.nSystem == nSystem && group.nKind == kBraceGroup && group.nLast > group.nFirst)
            return &group;
    }
    return nullptr;
}

} // namespace

int ChooseGroupKey(const int* pnKeys, int nCount)
{
    int nLowest = 0, nHighest = 0;
    bool bFlats = false, bSharps = false;
    for (int i = 0; pnKeys && i < nCount; ++i) {
        if (pnKeys[i] < 0)
            bFlats = true;
        if (pnKeys[i] > 0)
            bSharps = true;
        if (pnKeys[i] <= 0 && pnKeys[i] < nLowest)
            nLowest = pnKeys[i];
        if (pnKeys[i] > 0 && pnKeys[i] > nHighest)
            nHighest = pnKeys[i];
    }
    if (bFlats && !bSharps)
        return nLowest;
    if (bSharps && !bFlats)
        return nHighest;
    if (!bFlats && !bSharps)
        return 0;
    // Both kinds are present here: {2, 0, -3} gives -3 because 2 < 3, while {2, -2} gives 2.
    return nHighest < -nLowest ? nLowest : nHighest;
}

void UnifyGroupKeySignatures()
{
    if (!gOcrMusicData.pPages || gOcrMusicData.m_nPageCount <= 0)
        return;
    SEMPage& page = gOcrMusicData.pPages[0];
    for (int i = 0; i < page.nSystemCount; ++i) {
        SEMSystem& system = page.pSystems[i];
        const STAFFCONNECTION* pGroup = FirstBraceGroup(i);
        if (!pGroup || system.nStaffCount <= 0 || pGroup->nFirst < 0 || pGroup->nFirst >= system.nStaffCount)
            continue;
        const int nFirst = pGroup->nFirst;
        // A group reaching past the system's staves is cut at the last one, which keeps every
        // pStaves[s] below in range.
        const int nLast = pGroup->nLast < system.nStaffCount ? pGroup->nLast : system.nStaffCount - 1;
        // Holds the keys as read, not the agreed ones, and lives across the bars of a system. If
        // two staves show 2 and 3, both signatures become 3 but the vector stays {2, 3} for the
        // next bar. A staff counts as 0 until its first signature.
        std::vector<int> keys(static_cast<size_t>(nLast - nFirst + 1), 0);
        for (int j = 0; j < system.pStaves[0].nBarCount; ++j) {
            for (int s = nFirst; s <= nLast; ++s) {
                SEMStaff& staff = system.pStaves[s];
                // A staff with fewer bars than the first keeps the key it showed last.
                if (j >= staff.nBarCount)
                    continue;
                if (const SEMKeySign* pKey = FirstKeySign(staff.pBars[j]))
                    keys[static_cast<size_t>(s - nFirst)] = pKey->nKey;
            }
            const int nKey = ChooseGroupKey(keys.data(), static_cast<int>(keys.size()));
            // Writing waits until every staff of the bar has been read, so no agreed key is picked
            // up as a staff's own.
            for (int s = nFirst; s <= nLast; ++s) {
                SEMStaff& staff = system.pStaves[s];
                if (j >= staff.nBarCount)
                    continue;
                if (SEMKeySign* pKey = FirstKeySign(staff.pBars[j]))
                    pKey->nKey = nKey;
            }
        }
    }
}
