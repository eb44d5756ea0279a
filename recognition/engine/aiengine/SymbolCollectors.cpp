/*
 * Fills three per-thread lists with one pattern: count the recognised symbols of the wanted type,
 * make room for that many zeroed records, then walk the symbols again and append those that pass.
 * The count is an upper bound, because accidentals and pedal marks that cannot be located are
 * skipped, so only nRecordNum tells how many records are valid. The symbol list and the staff
 * table must be ready first, and the symbol list must not change between the count and the walk.
 * The lists own their memory until a rebuild or the common release frees it.
 */
#include "recognition/engine/aiengine/SymbolCollectors.h"

#include "foundation/core/CMString.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/aiengine/InterpretPasses.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/aiengine/TupletFinder.h"
#include "recognition/engine/aiengine/WordMatcher.h"
#include "recognition/engine/staff/StaffTable.h"

#include <climits>
#include <cstring>

// Each thread has its own copy, so a list has to be read and released on the thread that built it.
thread_local AccidentalList gAccidentals;
thread_local PedalMarkList gPedalMarks;
thread_local NumberList gNumbers;

namespace {

// Whether lo < v < hi with v in pixels and the bounds in hundredths of the page staff spacing,
// compared exactly (the spacing is 22.10 fixed point).
bool InSpaceRange(int v, int nLowHundredths, int nHighHundredths)
{
    // Cross-multiplying instead of dividing avoids rounding, and 64 bits leave room for the
    // products. With a spacing of 20 pixels S is 20480, so the bounds 70 and 160 accept 15 to 31
    // pixels; 14 and 32 lie exactly on the bounds and fail.
    const long long S = GetPageStaffSpacing();
    const long long V = static_cast<long long>(v) * 100 * 1024;
    return V > nLowHundredths * S && V < nHighHundredths * S;
}

struct KindRule
{
    const char* pszName;
    int nKind;
    int nMinW, nMaxW, nMinH, nMaxH; // hundredths of a space; 0 for no size condition
};

// Names must stay unique, because the search stops at the first match whatever the size test then
// says. nMaxW alone decides whether sizes are tested, so a row needs all four bounds or none.
constexpr KindRule kKindRules[] = {
    {"#", 1, 70, 160, 240, 410},        {"s_f", 2, 70, 160, 240, 410},    {"s_n", 3, 70, 160, 240, 410},
    {"s_DoubleSharp", 4, 0, 0, 0, 0},   {"s_r0", 8, 0, 0, 0, 0},          {"s_r1", 9, 100, 150, 50, 80},
    {"s_r2", 10, 100, 150, 50, 80},     {"s_r4", 11, 70, 160, 240, 410},  {"s_r8", 12, 100, 150, 150, 240},
    {"s_r16", 13, 0, 0, 0, 0},          {"s_r34", 14, 0, 0, 0, 0},        {"s_r64", 15, 0, 0, 0, 0},
    {"s_r128", 16, 0, 0, 0, 0},
};

EngineRect RectOf(const RecogSymbol& entry)
{
    return EngineRect{entry.nX1, entry.nY1, entry.nX2, entry.nY2};
}

int CountOfKind(int nKind)
{
    int n = 0;
    for (int i = 0; i < gnRecogSymbolNum; ++i)
        if (gpstRecogSymbol[i].nType == nKind)
            ++n;
    return n;
}

template <typename List> void FreeList(List* pList)
{
    EngineFree(&pList->pstRecord);
    pList->nRecordNum = 0;
}

// Room for n records, zero-filled; false (list empty) when n is 0 or memory runs out.
template <typename List> bool MakeRoom(List* pList, int n)
{
    // Freeing first leaves the list empty rather than stale when there is nothing to collect or
    // the allocation fails.
    FreeList(pList);
    if (n <= 0)
        return false;
    const int nBytes = EngineByteCount(n, static_cast<int>(sizeof(*pList->pstRecord)));
    return nBytes > 0 && EngineAlloc(&pList->pstRecord, nBytes);
}

} // namespace

int AccidentalKindOf(const char* pszName, int w, int h)
{
    if (!pszName)
        return kAccidentalUnknown;
    for (const KindRule& rule : kKindRules) {
        if (std::strcmp(rule.pszName, pszName) != 0)
            continue;
        if (rule.nMaxW == 0)
            return rule.nKind;
        const bool bFits = InSpaceRange(w, rule.nMinW, rule.nMaxW) && InSpaceRange(h, rule.nMinH, rule.nMaxH);
        return bFits ? rule.nKind : kAccidentalUnknown;
    }
    return kAccidentalUnknown;
}

int AccidentalStaffStep(const RecogSymbol& entry, const AccidentalRecord& record)
{
    // The record must already carry its system, staff and kind. A staff outside the table gives
    // the no-pitch value.
    const int p = GetSystemStaff(record.nSystem, record.nStaff);
    if (p < 0 || p >= GetStaffCount())
        return kNoAccidentalPitch;
    const int x = (entry.nX1 + entry.nX2) / 2;
    // A flat from row 100 to 140 is read at 100 + 40 * 3 / 4 = 130, not at the middle row 120.
    const int y = record.byKind == 2 ? entry.nY1 + (entry.nY2 - entry.nY1) * 3 / 4 : (entry.nY1 + entry.nY2) / 2;
    int anLines[5];
    // The lines are taken at the symbol's own middle column, so a sloping staff does not shift the
    // step.
    for (int k = 0; k < 5; ++k)
        anLines[k] = GetStaffStepLineY(p, k, x);
    return StaffStepOfY(y, anLines);
}

void CollectAccidentals()
{
    if (!MakeRoom(&gAccidentals, CountOfKind(kRecogMusicSymbol)))
        return;
    for (int i = 0; i < gnRecogSymbolNum; ++i) {
        const RecogSymbol& entry = gpstRecogSymbol[i];
        if (entry.nType != kRecogMusicSymbol)
            continue;
        AccidentalRecord record{};
        // The corners are inclusive, hence the + 1. An unknown kind is not dropped: it is stored
        // as 255 if it can be located, so readers must check byKind.
        record.byKind = static_cast<uint8_t>(
            AccidentalKindOf(entry.pText, entry.nX2 - entry.nX1 + 1, entry.nY2 - entry.nY1 + 1));
        if (!LocateSymbol(RectOf(entry), &record.nSystem, &record.nStaff, &record.nBar))
            continue;
        record.nLeft = entry.nX1;
        record.nTop = entry.nY1;
        record.nRight = entry.nX2;
        record.nBottom = entry.nY2;
        // This has to follow LocateSymbol, since AccidentalStaffStep reads the system and staff
        // filled in there.
        record.nPitch = record.byKind >= 1 && record.byKind <= 4 ? AccidentalStaffStep(entry, record) : kNoAccidentalPitch;
        gAccidentals.pstRecord[gAccidentals.nRecordNum++] = record;
    }
}

void CollectPedalMarks()
{
    if (!MakeRoom(&gPedalMarks, CountOfKind(kRecogMusicSymbol)))
        return;
    for (int i = 0; i < gnRecogSymbolNum; ++i) {
        const RecogSymbol& entry = gpstRecogSymbol[i];
        if (entry.nType != kRecogMusicSymbol || !entry.pText)
            continue;
        int nKind = 0;
        if (std::strcmp(entry.pText, "Ped") == 0 || std::strcmp(entry.pText, "ped") == 0)
            nKind = 1;
        else if (std::strcmp(entry.pText, "s_star") == 0)
            nKind = 2;
        else if (std::strcmp(entry.pText, "s_Segno") == 0)
            nKind = 3;
        else if (std::strcmp(entry.pText, "s_Coda") == 0)
            nKind = 4;
        // Other music symbols stop here, so unlike the accidental list this one holds known kinds
        // only.
        if (nKind == 0)
            continue;
        PedalMarkRecord record{};
        if (!LocateSymbol(RectOf(entry), &record.nSystem, &record.nStaff, &record.nBar))
            continue;
        record.byKind = static_cast<uint8_t>(nKind);
        record.nLeft = entry.nX1;
        record.nTop = entry.nY1;
        record.nRight = entry.nX2;
        record.nBottom = entry.nY2;
        gPedalMarks.pstRecord[gPedalMarks.nRecordNum++] = record;
    }
}

void CollectNumbers()
{
    if (!MakeRoom(&gNumbers, CountOfKind(kRecogNumber)))
        return;
    for (int i = 0; i < gnRecogSymbolNum; ++i) {
        const RecogSymbol& entry = gpstRecogSymbol[i];
        if (entry.nType != kRecogNumber)
            continue;
        const long long v = entry.pText ? CMString(QString::fromUtf8(entry.pText)).ToLong() : 0;
        // A value beyond what a record holds is no tuplet number either.
        const int nValue = v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : 0;
        // Numbers are not located on a bar and a value of 0 is stored too, so the records match
        // the number entries one to one, in the same order.
        gNumbers.pstRecord[gNumbers.nRecordNum++] = NumberRecord{entry.nX1, entry.nY1, entry.nX2, entry.nY2, nValue};
    }
}

void InterpretNumbers()
{
    CollectNumbers();
}

void FreeInterpretPassLists()
{
    FreeList(&gAccidentals);
    FreeList(&gPedalMarks);
    FreeList(&gNumbers);
    FreeWordList();
    FreeTupletList();
}
