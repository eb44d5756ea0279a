#include "recognition/engine/aiengine/AccidentalsAndKeys.h"

#include "recognition/engine/aiengine/InterpretPasses.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/aiengine/SymbolCollectors.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/StaffConnections.h"

#include <cstdlib>
#include <utility>
#include <vector>

using namespace interpretpass;

namespace {

struct KeyCounter
{
    int nCount = 0;
    int nSum = 0; // 10 per sharp, 1 per flat, 100 per natural
};

SEMKeySign* FirstKeySign(SEMBar* pBar)
{
    for (int m = 0; pBar && pBar->pMsgs && m < pBar->nMsgCount; ++m)
        if (pBar->pMsgs[m].nType == kMsgKeySign)
            return &pBar->pMsgs[m].payload.keySign;
    return nullptr;
}

SEMKeySign* LastKeySign(SEMBar* pBar)
{
    SEMKeySign* pKey = nullptr;
    for (int m = 0; pBar && pBar->pMsgs && m < pBar->nMsgCount; ++m)
        if (pBar->pMsgs[m].nType == kMsgKeySign)
            pKey = &pBar->pMsgs[m].payload.keySign;
    return pKey;
}

void AppendKeySign(SEMBar* pBar, int nKey)
{
    SEMMsg msg{};
    msg.nType = kMsgKeySign;
    msg.payload.keySign.nKey = nKey;
    msg.payload.keySign.posCentre = SEMPoint{32, 0};
    AppendMsgCopy(pBar, msg);
}

SEMBar* BarOfEntry(const BarRect& entry)
{
    return InterpretBar(entry.nSystem, entry.nStaff, entry.nBar);
}

// A rest symbol becomes a chord of its own unless a chord already stands there.
void PlaceRest(const AccidentalRecord& record, SEMBar* pBar, SEMPoint point)
{
    if (ChordNearPoint(point, *pBar))
        return;
    SEMMsg msg{};
    msg.nType = kMsgChord;
    SEMChord& chord = msg.payload.chord;
    InitChordPayload(&chord);
    chord.bVirtualStem = 1;
    chord.notes[0].nShape = record.byKind - 3;
    chord.FlagPos = point;
    AppendMsgCopy(pBar, msg);
}

// Gives the accidental to the notes at its pitch of the chords beside it; true when one took it.
// *pnFirst and *pnLast become the leftmost and rightmost columns of the bar's chords and time
// signatures.
bool GiveToNotes(const AccidentalRecord& record, SEMBar* pBar, StaffRef ref, int h, int* pnFirst, int* pnLast)
{
    bool bUsed = false;
    // An up stem stands right of its heads: the accidental is a space further from it.
    const int nStemSide = SpaceHundredthsToStaffUnits(100);
    const int nReach = SpaceHundredthsToStaffUnits(200);
    for (int m = 0; m < pBar->nMsgCount; ++m) {
        SEMMsg& msg = pBar->pMsgs[m];
        if (msg.nType == kMsgTimeSign) {
            *pnFirst = MinInt(*pnFirst, msg.payload.timeSign.posCentre.x);
            *pnLast = MaxInt(*pnLast, msg.payload.timeSign.posCentre.x);
            continue;
        }
        if (msg.nType != kMsgChord)
            continue;
        SEMChord& chord = msg.payload.chord;
        *pnFirst = MinInt(*pnFirst, chord.FlagPos.x);
        *pnLast = MaxInt(*pnLast, chord.FlagPos.x);
        int a = std::abs(h - chord.FlagPos.x);
        if (chord.bStemUp)
            a -= nStemSide;
        if (a >= nReach || PointInAccidentalBox(record, &chord, ref))
            continue;
        for (int n = 0; n < chord.nNoteCount && n < kChordNoteSlots; ++n)
            if (chord.notes[n].nPitchPos == record.nPitch) {
                chord.notes[n].nAccid = record.byKind;
                bUsed = true;
                break;
            }
    }
    return bUsed;
}

// The key in force at the bar-table entry: the last key of the nearest bar at or before it, in
// table order, that shows one.
int KeyInForce(int e)
{
    for (int i = e; i >= 0; --i)
        if (const SEMKeySign* pKey = LastKeySign(BarOfEntry(gpstBarRect[i])))
            return pKey->nKey;
    return 0;
}

// The bar after the entry's: the next bar of its staff, or bar 0 of the same staff index in the
// next system; null after the last system.
SEMBar* FollowingBar(const BarRect& entry, bool* pbPageEnd)
{
    *pbPageEnd = false;
    const SEMStaff* pStaff = InterpretStaff(entry.nSystem, entry.nStaff);
    if (pStaff && entry.nBar + 1 < pStaff->nBarCount)
        return InterpretBar(entry.nSystem, entry.nStaff, entry.nBar + 1);
    if (entry.nSystem + 1 >= InterpretSystemCount()) {
        *pbPageEnd = true;
        return nullptr;
    }
    return InterpretBar(entry.nSystem + 1, entry.nStaff, 0);
}

void CorrectKeys(const std::vector<KeyCounter>& counters)
{
    for (int e = 0; e < gnBarRectNum; ++e) {
        const KeyCounter& counter = counters[static_cast<size_t>(e)];
        if (counter.nCount == 0)
            continue;
        const BarRect& entry = gpstBarRect[e];
        SEMBar* pBar = BarOfEntry(entry);
        if (!pBar)
            continue;
        bool bHasKey = false;
        for (int m = 0; pBar->pMsgs && m < pBar->nMsgCount; ++m) {
            if (pBar->pMsgs[m].nType != kMsgKeySign)
                continue;
            bHasKey = true;
            int& nKey = pBar->pMsgs[m].payload.keySign.nKey;
            if (std::abs(nKey) >= counter.nCount)
                continue;
            if (nKey > 0)
                nKey = counter.nCount;
            else if (nKey < 0)
                nKey = -counter.nCount;
            else if (counter.nCount == (counter.nSum % 100) / 10)
                nKey = counter.nCount;
            else if (counter.nCount == counter.nSum % 10)
                nKey = -counter.nCount;
        }
        if (!bHasKey && entry.nBar == 0 && std::abs(EarliestStaffKey(entry.nSystem, entry.nStaff)) < counter.nCount)
            AppendKeySign(pBar, counter.nSum / 10 > counter.nSum % 10 ? counter.nCount : -counter.nCount);
    }
}

// Naturals at the end of a bar cancel that many accidentals of the key from the next bar on.
void LowerKeysAfterNaturals(const std::vector<KeyCounter>& counters)
{
    for (int e = 0; e < gnBarRectNum; ++e) {
        const KeyCounter& counter = counters[static_cast<size_t>(e)];
        if (counter.nSum / 100 < 1)
            continue;
        const int k = KeyInForce(e);
        const int n = counter.nCount;
        const int nKey = std::abs(k) > n ? k * (std::abs(k) - n) / std::abs(k) : 0;
        bool bPageEnd = false;
        SEMBar* pNext = FollowingBar(gpstBarRect[e], &bPageEnd);
        if (bPageEnd)
            break;
        if (!pNext)
            continue;
        if (SEMKeySign* pKey = FirstKeySign(pNext))
            pKey->nKey = nKey;
        else
            AppendKeySign(pNext, nKey);
    }
}

} // namespace

bool ChordNearPoint(SEMPoint point, const SEMBar& bar)
{
    const int nWindow = SpaceHundredthsToStaffUnits(50);
    for (int m = 0; bar.pMsgs && m < bar.nMsgCount; ++m) {
        if (bar.pMsgs[m].nType != kMsgChord)
            continue;
        const SEMPoint& ref = bar.pMsgs[m].payload.chord.FlagPos;
        if (std::abs(ref.x - point.x) < nWindow && std::abs(ref.y - point.y) < nWindow)
            return true;
    }
    return false;
}

bool PointInAccidentalBox(const AccidentalRecord& accidental, SEMChord* pChord, StaffRef ref)
{
    const int nMargin = SpaceHundredthsToStaffUnits(20);
    int nLeft = PageXToStaffColumn(ref, accidental.nLeft);
    int nRight = PageXToStaffColumn(ref, accidental.nRight);
    int nTop = PageYToStaffRow(ref, accidental.nTop, accidental.nLeft);
    int nBottom = PageYToStaffRow(ref, accidental.nBottom, accidental.nRight);
    if (nLeft > nRight)
        std::swap(nLeft, nRight);
    if (nTop > nBottom)
        std::swap(nTop, nBottom);
    const SEMPoint& point = pChord->FlagPos;
    if (point.x < nLeft - nMargin || point.x > nRight + nMargin || point.y < nTop - nMargin ||
        point.y > nBottom + nMargin)
        return false;
    // A "rest" under an accidental was a note head read wrongly; its place stays.
    if (pChord->nNoteCount <= 1 && pChord->notes[0].nShape > 3) {
        const SEMPoint keep = pChord->FlagPos;
        InitChordPayload(pChord);
        pChord->FlagPos = keep;
    }
    return true;
}

int EarliestStaffKey(int nSystem, int nStaff)
{
    const int e = FindBarEntry(nSystem, nStaff, 0);
    if (e == 65535)
        return 0;
    int nKey = 0;
    for (int i = e; i >= 0; --i) {
        const BarRect& entry = gpstBarRect[i];
        if (entry.nBar != 0 || entry.nStaff != nStaff)
            continue;
        if (const SEMKeySign* pKey = LastKeySign(BarOfEntry(entry)))
            nKey = pKey->nKey;
    }
    return nKey;
}

int ChooseGroupKey(const int* pnKeys, int nCount)
{
    int nLowest = 0, nHighest = 0;
    bool bFlats = false, bSharps = false;
    for (int i = 0; pnKeys && i < nCount; ++i) {
        if (pnKeys[i] < 0) {
            bFlats = true;
            nLowest = MinInt(nLowest, pnKeys[i]);
        } else if (pnKeys[i] > 0) {
            bSharps = true;
            nHighest = MaxInt(nHighest, pnKeys[i]);
        }
    }
    if (bFlats && !bSharps)
        return nLowest;
    if (bSharps && !bFlats)
        return nHighest;
    if (!bFlats)
        return 0;
    return nHighest < -nLowest ? nLowest : nHighest;
}

void ApplyAccidentals()
{
    if (gAccidentals.nRecordNum == 0 || gnBarRectNum <= 0)
        return;
    std::vector<KeyCounter> counters(static_cast<size_t>(gnBarRectNum));
    const SEMPage* pPage = InterpretPage();
    for (int i = 0; i < gAccidentals.nRecordNum; ++i) {
        const AccidentalRecord& record = gAccidentals.pstRecord[i];
        if (record.byKind == kAccidentalUnknown || record.nPitch == 255)
            continue;
        const StaffRef ref{record.nSystem, record.nStaff};
        SEMBar* pBar = InterpretBar(ref.nSystem, ref.nStaff, record.nBar);
        const int e = FindBarEntry(ref.nSystem, ref.nStaff, record.nBar);
        if (!pBar || e == 65535)
            continue;
        const int x = (record.nLeft + record.nRight) / 2;
        const int h = PageXToStaffColumn(ref, x);
        const int m = PageYToStaffRow(ref, (record.nTop + record.nBottom) / 2, x);
        if (record.nPitch == kNoAccidentalPitch) {
            if (record.byKind >= 8 && record.byKind <= 16)
                PlaceRest(record, pBar, SEMPoint{m, h});
            continue;
        }
        int nFirst = pPage ? pPage->nWidth : 0;
        int nLast = 0;
        if (GiveToNotes(record, pBar, ref, h, &nFirst, &nLast))
            continue;
        // A key stands within the first ten spaces of its bar.
        nFirst = MinInt(nFirst, PageXToStaffColumn(ref, gpstBarRect[e].nX1 + ScaleByStaffSpace(1000)));
        KeyCounter& counter = counters[static_cast<size_t>(e)];
        if (record.byKind == 1 && h < nFirst && record.nBar == 0) {
            counter.nCount += 1;
            counter.nSum += 10;
        } else if (record.byKind == 2 && h < nFirst && record.nBar == 0) {
            counter.nCount += 1;
            counter.nSum += 1;
        } else if (record.byKind == 3 && h > nLast) {
            counter.nCount += 1;
            counter.nSum += 100;
        }
    }
    CorrectKeys(counters);
    LowerKeysAfterNaturals(counters);
}

void UnifyGroupKeySignatures()
{
    if (!gpSemPageSymbols || !gpSemPageSymbols->pConnections)
        return;
    for (int s = 0; s < InterpretSystemCount(); ++s) {
        const STAFFCONNECTION* pGroup = nullptr;
        for (int g = 0; g < gpSemPageSymbols->nConnectionCount; ++g) {
            const STAFFCONNECTION& c = gpSemPageSymbols->pConnections[g];
            if (c.nSystem == s && c.nKind == 1 && c.nLast > c.nFirst) {
                pGroup = &c;
                break;
            }
        }
        if (!pGroup)
            continue;
        const int nFirst = MaxInt(pGroup->nFirst, 0);
        const int nLast = MinInt(pGroup->nLast, InterpretStaffCount(s) - 1);
        if (nLast <= nFirst)
            continue;
        const SEMStaff* pTop = InterpretStaff(s, 0);
        const int nBars = pTop ? pTop->nBarCount : 0;
        std::vector<int> keys(static_cast<size_t>(nLast - nFirst + 1), 0);
        for (int j = 0; j < nBars; ++j) {
            // A staff with fewer bars than the top staff keeps the key it showed last.
            for (int k = nFirst; k <= nLast; ++k)
                if (const SEMKeySign* pKey = FirstKeySign(InterpretBar(s, k, j)))
                    keys[static_cast<size_t>(k - nFirst)] = pKey->nKey;
            const int nKey = ChooseGroupKey(keys.data(), static_cast<int>(keys.size()));
            for (int k = nFirst; k <= nLast; ++k)
                if (SEMKeySign* pKey = FirstKeySign(InterpretBar(s, k, j)))
                    pKey->nKey = nKey;
        }
    }
}

void InterpretAccidentals()
{
    CollectAccidentals();
    ApplyAccidentals();
    UnifyGroupKeySignatures();
}
