#pragma once

#include "foundation/core/CMPoint.h"

class CScBar;
class CScObject;
class CScScore;

// Where a palette symbol held by the score's in-place editor lands: the bar under a point of the page the
// symbol hangs on. The point is in the page's frame; the bar is looked for in the visible system staff whose
// staff band lies nearest the point vertically (inside counts as 0) among the systems that span its x. The
// point relative to that bar is written to barPoint when given. Null when the symbol is on no page or no
// system staff spans the point's x.
CScBar* FindBarUnderPagePoint(CScObject* symbol, CMPoint point, CMPoint* barPoint);

// True while the score is in insertion mode (its in-place editor holds a new symbol).
bool IsInsertionMode(CScObject* symbol);

// The bar-line change a click of the bar-line palette makes: the staff, the bar number, the kind and whether
// only that staff changes. The score applies it and replays it in the other scores of the book, each with its
// own counterpart of the staff.
struct BarLineKindRecord
{
    CScObject* staff = nullptr;
    int barNo = -1;
    int kind = 0;
    int thisStaffOnly = 0;
};

// Finds the staff's bar with the record's number and applies the kind from it. False when there is no such
// staff or bar or the kind is not a bar-line kind.
bool ApplyBarLineKindRecord(const BarLineKindRecord& record);
// The record for another score: a copy whose staff is that score's counterpart. A change of every staff of the
// column reaches a score without that staff too (its staff is then null, and the score's first staff
// stands for it); a change of that staff alone gives null there. Freed with FreeBarLineKindRecord.
BarLineKindRecord* PrepareBarLineKindRecord(CScScore* score, const BarLineKindRecord* record);
void FreeBarLineKindRecord(BarLineKindRecord* record);
