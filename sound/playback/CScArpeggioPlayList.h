#pragma once

#include <memory>
#include <vector>

class CScArpeggioMsg;
class CScNoteHead;
class CScStaff;

// The rolled chords of the bar column being rendered. An arpeggio mark rolls the first chord at or after its
// time whose heads its vertical extent touches, on every staff of its part; the roll goes through the chord's
// distinct keys from the lowest up (or from the highest down with the play-to-down flag), one step of a
// quarter / divisions-per-beat each. Heads of equal key start together. The list only points at heads; the
// renderer fills it anew, under the score's lock, for every column.
// One rolled chord; it points at the heads and owns none of them.
struct CScArpeggioPlayEntry
{
    std::vector<CScNoteHead*> keys;  // one head per distinct key, highest key first
    std::vector<CScNoteHead*> heads; // every head that rolls
    int nTime = 0;
    bool bDown = false;
    int nDivPerBeat = 48;
};

class CScArpeggioPlayList
{
public:
    void RemoveAll() { m_entries.clear(); }
    void CopyFrom(const CScArpeggioPlayList& other) { m_entries = other.m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }
    // Adds the roll of one mark; the staves are those of the mark's part, the bar the column's index.
    void Add(const std::vector<CScStaff*>& partStaves, int barIndex, CScArpeggioMsg* mark);
    // The time in the bar at which the head sounds; its chord's time when it does not roll. A mark with no
    // positive division does not roll.
    int GetHeadTime(CScNoteHead* head, int quarterTicks) const;

private:
    std::vector<CScArpeggioPlayEntry> m_entries;
};
