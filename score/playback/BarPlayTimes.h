#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

class CScBar;
class CScObject;

// The times a staff's bar plays its objects at, in ticks from the bar's start.
//
// In the notation layout a time position is a musical time and plays as it stands. In the scan layout it is
// the place the page printed the object at (the view draws it there), so it says only the order: a voice's
// notes follow one another by their values from the bar's start, as they are written out, and a mark plays
// with the first note of the bar's first voice printed at or after it (after the last note, at that voice's
// end).
class BarPlayTimes
{
public:
    // Reads the bar in the layout the program is in.
    explicit BarPlayTimes(CScBar* bar);
    BarPlayTimes(CScBar* bar, bool printedPlaces);

    // The time a note, rest or mark of the bar plays at; a grace note at the time its voice has reached.
    int TimeOf(CScObject* object) const;
    // The time of a mark whose time position is this.
    int TimeAtPosition(int position) const;
    // Where the bar's longest voice ends; 0 for a bar without notes or rests.
    int GetLength() const { return m_nLength; }

private:
    bool m_bPrintedPlaces = false;
    std::unordered_map<const CScObject*, int> m_noteTimes;
    // The first voice's notes that take time: their time positions and the times they play at, in order.
    std::vector<std::pair<int, int>> m_firstVoice;
    int m_nFirstVoiceEnd = 0;
    int m_nLength = 0;
};
