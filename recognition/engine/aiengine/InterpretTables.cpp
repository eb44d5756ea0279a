/*
 * Fills and releases three page tables that other code searches: recognised symbols, bar boxes and
 * staff lines. Symbols and bars are appended one by one to arrays that grow in fixed steps, while
 * the staff lines are built in one go from the staff table. The state is thread-local, so filling,
 * reading and releasing must happen on the same thread. InitBarRectTable has to run before
 * AddBarRect, which refuses records while there is no table.
 */
#include "recognition/engine/aiengine/InterpretTables.h"

#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/aiengine/BeamGroups.h"
#include "recognition/engine/aiengine/ComponentTables.h"
#include "recognition/engine/aiengine/ShapeTests.h"
#include "recognition/engine/aiengine/SymbolCollectors.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstring>

thread_local RecogSymbol* gpstRecogSymbol = nullptr;
thread_local int gnRecogSymbolNum = 0;
thread_local BarRect* gpstBarRect = nullptr;
thread_local int gnBarRectNum = 0;
thread_local StaffLineSeg* gpstStaffLineSeg = nullptr;
thread_local int gnStaffLineSegNum = 0;

namespace {

struct BarNumbering
{
    int nRoom = 0;
    int nRunningBar = 0;
    // -1 matches no real system or staff, so the first bar added starts its own numbering.
    int nLastSystem = -1;
    int nLastStaff = -1;
};
thread_local BarNumbering gBarNumbering;

thread_local int gnRecogSymbolRoom = 0;

} // namespace

bool AddRecogSymbol(const char* pszText, int nType, int nX1, int nY1, int nX2, int nY2)
{
    if (gnRecogSymbolNum >= gnRecogSymbolRoom) {
        // The first call allocates room for 20 symbols; the 21st symbol resizes to 40. The new
        // room is recorded only once the memory is there.
        const int nRoom = gnRecogSymbolRoom + 20;
        const int nOk = gpstRecogSymbol
                            ? EngineResize(&gpstRecogSymbol, gnRecogSymbolRoom, nRoom,
                                           static_cast<int>(sizeof(RecogSymbol)))
                            : EngineAlloc(&gpstRecogSymbol,
                                          EngineByteCount(nRoom, static_cast<int>(sizeof(RecogSymbol))));
        if (!nOk)
            return false;
        gnRecogSymbolRoom = nRoom;
    }
    const size_t nLength = pszText ? std::strlen(pszText) : 0;
    char* pText = nullptr;
    if (!EngineAlloc(&pText, static_cast<int>(nLength + 1)))
        return false;
    if (nLength)
        std::memcpy(pText, pszText, nLength);
    // The count moves last, so a failed text allocation leaves the list as it was. A null text is
    // stored as a buffer of its own, which FreePieceTables releases like the others.
    gpstRecogSymbol[gnRecogSymbolNum++] = RecogSymbol{pText, nType, nX1, nY1, nX2, nY2};
    return true;
}

void InitBarRectTable()
{
    EngineFree(&gpstBarRect);
    gnBarRectNum = 0;
    gBarNumbering = BarNumbering{};
    if (EngineAlloc(&gpstBarRect, EngineByteCount(kBarRectGrowStep, static_cast<int>(sizeof(BarRect)))))
        gBarNumbering.nRoom = kBarRectGrowStep;
}

bool AddBarRect(int nSystem, int nStaff, int nLeft, int nTop, int nRight, int nBottom)
{
    if (!gpstBarRect)
        return false;
    // Bars of one staff must arrive in a row: (0,0), (0,0), (0,1) get the numbers 0, 1, 0, and a
    // later return to (0,0) would start at 0 again.
    if (nSystem != gBarNumbering.nLastSystem || nStaff != gBarNumbering.nLastStaff)
        gBarNumbering.nRunningBar = 0;
    if (gnBarRectNum >= gBarNumbering.nRoom) {
        const int nRoom = gBarNumbering.nRoom + kBarRectGrowStep;
        if (!EngineResize(&gpstBarRect, gBarNumbering.nRoom, nRoom, static_cast<int>(sizeof(BarRect))))
            return false;
        gBarNumbering.nRoom = nRoom;
    }
    gpstBarRect[gnBarRectNum++] =
        BarRect{nLeft, nTop, nRight, nBottom, nSystem, nStaff, gBarNumbering.nRunningBar};
    ++gBarNumbering.nRunningBar;
    gBarNumbering.nLastSystem = nSystem;
    gBarNumbering.nLastStaff = nStaff;
    return true;
}

void BuildStaffLineSegments()
{
    EngineFree(&gpstStaffLineSeg);
    gnStaffLineSegNum = 0;
    const int nStaves = GetStaffCount();
    if (nStaves <= 0)
        return;
    EngineAllocOrThrow(&gpstStaffLineSeg,
                       EngineByteCount(nStaves * 5, static_cast<int>(sizeof(StaffLineSeg))));
    for (int s = 0; s < nStaves; ++s) {
        const int nLeft = GetStaffLeft(s);
        const int nRight = GetStaffRight(s);
        // Line k of staff s lands at index 5 * s + k. Both ends are stored because a line on a
        // slanted page has a different y at each.
        for (int k = 0; k < 5; ++k)
            gpstStaffLineSeg[gnStaffLineSegNum++] =
                StaffLineSeg{nLeft, GetStaffLineY(s, k, nLeft), nRight, GetStaffLineY(s, k, nRight)};
    }
}

void FreePieceTables()
{
    EngineFree(&gpstStaffLineSeg);
    gnStaffLineSegNum = 0;
    FreePageComponentTables();
    FreeHairpinCandidates();
    EngineFree(&gpstBarRect);
    gnBarRectNum = 0;
    gBarNumbering = BarNumbering{};
    FreeBeamGroupTables();
    // The texts go before the array that holds their pointers.
    for (int i = 0; i < gnRecogSymbolNum; ++i)
        EngineFree(&gpstRecogSymbol[i].pText);
    EngineFree(&gpstRecogSymbol);
    gnRecogSymbolNum = 0;
    // The room must drop to 0 with the array; otherwise the next AddRecogSymbol would skip its
    // allocation and write through a null pointer.
    gnRecogSymbolRoom = 0;
    FreeInterpretPassLists();
}
