#pragma once

#include <cstdint>
#include <vector>

class CScGuideStaff;

// The order in which the bar columns of a score sound: repeats, first and later endings, long rests and the
// jump instructions (D.C., D.S., To Coda, Fine, numbered jump marks) unrolled into one list of column indexes. The list is
// bounded, so a jump structure that would loop for ever ends with the entries made so far.
class CScPlayOrder
{
public:
    static constexpr int kMaxEntries = 32001;

    // Empties the list and fills it from the columns of the guide staff. With testPlay every visible column
    // is played once, in order, and nothing repeats.
    void BuildPlayOrder(CScGuideStaff* columns, bool testPlay);

    const std::vector<uint16_t>& GetEntries() const { return m_entries; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The column at a play position; -1 outside the list.
    int GetColumnAt(int position) const;
    // The first play position that plays the column; -1 when none does.
    int GetFirstPositionOf(int column) const;
    void Clear() { m_entries.clear(); }

private:
    bool AppendColumn(int column);
    void ResetVisits();
    void CollectMarks();
    // Numbered jump marks of the column: 0 moved, 1 nothing, 2 stop.
    int ProcessJumpMarks(int& column, bool appended);
    int ProcessEnding(int& column);
    int ProcessRepeatStart(int& column);
    int AppendRestBars(int& column);
    int ProcessRepeatEnd(int& column);
    int ProcessJumpInstruction(int& column);
    int SkipRestBars(int& column);

    CScGuideStaff* m_pColumns = nullptr;
    int m_nColumns = 0;
    std::vector<uint16_t> m_entries;
    std::vector<uint8_t> m_visits;
    std::vector<uint8_t> m_endingEnabled;
    std::vector<uint8_t> m_jumps;
    std::vector<uint8_t> m_markers;
    uint8_t m_nPass = 0;
    uint32_t m_nEndingMask = 0;
    int m_nRepeatStart = 0;
    int m_nSegnoBar = 0;
    int m_nCodaBar = -1;
    bool m_bJumped = false;
};
