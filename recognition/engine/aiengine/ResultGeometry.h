#pragma once

// Positions of the result tree (staff columns and rows in sixteenths of a staff space) back in page
// pixels, rectangle tests, and finding the bar of a recognised symbol. Every operation reads the
// current (only) page of the result tree and the page's staff table.

struct SEMMsg;
struct EngineRect;

// Page staff index of staff k of system s.
int PageStaffIndex(int nSystem, int k);
// Page x of a staff column (16 units a page staff space; negative columns clamp to the origin).
int StaffColumnToPageX(int nSystem, int k, int nColumn);
// Page point (x, y) of a staff origin (nLeft, nTop) of the result, with the page slant undone.
void ResultOriginToPage(int nLeft, int nTop, int* pnX, int* pnY);
// Page y of a staff row (32 the middle line, 16 units a space of the staff's own spacing).
int StaffRowToPageY(int nSystem, int k, int nRow, int nColumn);

bool RectContains(const EngineRect& outer, const EngineRect& inner);
int RectGapX(const EngineRect& a, const EngineRect& b);
int RectGapY(const EngineRect& a, const EngineRect& b);
bool RectsNear(const EngineRect& a, const EngineRect& b, int nGapX, int nGapY);
// RectUnion lives with the engine's numeric helpers.

// Table index of the bar-table record of (system, staff, bar), or 65535.
int FindBarEntry(int nSystem, int nStaff, int nBar);
// The bar whose rectangle holds the symbol's, on the staff line nearest to it (within 5 spaces).
// False (outputs untouched) when there is none.
bool LocateSymbol(const EngineRect& rect, int* pnSystem, int* pnStaff, int* pnBar);
// The bar of a rectangle: on the staff line nearest to its middle row (within 5 spaces), the first
// bar whose rows hold both ends of that line and whose columns hold the middle column.
bool FindBarOfRect(const EngineRect& rect, int* pnSystem, int* pnStaff, int* pnBar);
// Staff step of the rectangle's middle row on the staff of its bar (255 without a bar or beyond 30
// steps); the bar's system and staff when found.
int StaffStepOfRect(const EngineRect& rect, int* pnStaff, int* pnSystem);
bool IsLastSystem(int nSystem);
bool IsFirstSystem(int nSystem);
// Staff step of y against the five line ys of a staff (top line first): half spaces from the
// middle line, downwards positive, even on lines.
int StaffStepOfY(int y, const int anLines[5]);
// An exclusive bound of the beam ids of a bar's records.
int GetBeamIdBound(const SEMMsg* pMsgs, int nCount);
