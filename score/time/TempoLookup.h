#pragma once

class CScObject;
class CScObjectList;

// The tempo in force at a place in a score, read from the tempo carriers of its bar columns: tempo marks
// ("TEMP", each in force from its time position in the column) and gradual changes ("SRTM", spanning their
// whole column). Nothing is cached; every question walks the columns.
namespace ScTempo {
// The tempo, in quarter notes per minute, where nothing in the score sets one.
constexpr int kDefaultTempo = 120;
} // namespace ScTempo

// The tempo of a gradual change at ticks from the start of its column. The column is divided into steps of a
// thirty-second note (quarter ticks / 8); at the k-th step the tempo is start + k/steps of the change, to the
// nearest whole number. It therefore never leaves the range between start and end, also for falling changes
// and for positions past the column's end. A column shorter than one step, or a resolution below 8 ticks per
// quarter, answers the start tempo before the column's end and the end tempo from there on.
int GetSerialTempoAt(int startTempo, int endTempo, int columnTicks, int quarterTicks, int ticks);

// The tempo in force in column barIndex of the guide staff at ticks from the column's start: the column's
// gradual change if it has one; else its last tempo mark not after the ticks; else the nearest earlier column
// that has a gradual change (its end tempo) or tempo marks (its last one); else the default.
int GetTempoInColumns(CScObjectList* guideStaff, int barIndex, int ticks, int quarterTicks);

// The mark that governs that place, found as GetTempoInColumns finds the tempo: a gradual change of the
// column, the column's last tempo mark not after the ticks, or the carrier of the nearest earlier column
// that has one. Null when no carrier governs the place (where the tempo is the default), so the answer always
// agrees with GetTempoInColumns.
CScObject* GetTempoMarkInColumns(CScObjectList* guideStaff, int barIndex, int ticks);
