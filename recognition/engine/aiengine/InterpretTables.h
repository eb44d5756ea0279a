#pragma once

// The page-level tables shared by the special-symbol stages and the interpretation passes: the
// recognised-symbol list, the bar table and the staff-line segments, and their release at the end
// of a page (FreePieceTables). Positions are page pixels; rectangles are inclusive.
//
// Life cycle: the staff-line segments are built at stage 25, the bar table at stage 98 (the engine
// adds one record per bar it writes into the result), the recognised-symbol list by whoever names
// shapes on the page (no stage fills it yet; its readers then change nothing). FreePieceTables
// releases all of them and is harmless when repeated. Recognition worker thread only.

#include <cstdint>

// Kinds of a recognised symbol.
enum RecogSymbolKind
{
    kRecogDynamics = 1,
    kRecogChordName = 2,
    kRecogArticulation = 3,
    kRecogWord = 4,
    kRecogMusicSymbol = 5,
    kRecogNumber = 6,
};

struct RecogSymbol
{
    char* pText; // owned, NUL-terminated
    int32_t nType;
    int32_t nX1, nY1, nX2, nY2;
};
extern thread_local RecogSymbol* gpstRecogSymbol;
extern thread_local int gnRecogSymbolNum;
// Appends a symbol with a copy of its text; false when memory runs out (nothing added).
bool AddRecogSymbol(const char* pszText, int nType, int nX1, int nY1, int nX2, int nY2);

struct BarRect
{
    int32_t nX1, nY1, nX2, nY2;
    int32_t nSystem;
    int32_t nStaff; // within the system
    int32_t nBar;   // within the staff, from 0
};
extern thread_local BarRect* gpstBarRect;
extern thread_local int gnBarRectNum;
constexpr int kBarRectGrowStep = 200;

// Stage 98: the bar table with room for 200 records.
void InitBarRectTable();
// One bar written into the result. The running bar number restarts at 0 whenever (system, staff)
// differs from the previous call's. A table that cannot grow drops the record (false).
bool AddBarRect(int nSystem, int nStaff, int nLeft, int nTop, int nRight, int nBottom);

// Five records per staff (lines 0 to 4), staves in page order.
struct StaffLineSeg
{
    int32_t nLeftX, nLeftY, nRightX, nRightY;
};
extern thread_local StaffLineSeg* gpstStaffLineSeg;
extern thread_local int gnStaffLineSegNum;
void BuildStaffLineSegments();

// Releases every interpretation table and resets the counts; harmless when repeated.
void FreePieceTables();
