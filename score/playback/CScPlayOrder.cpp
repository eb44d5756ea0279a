/*
 * Unrolls a score's bar columns into the list of column indexes in which they sound.
 * BuildPlayOrder lets CollectMarks sort the coda marks into per-column tables, then walks a cursor
 * through the columns and hands it to the Process steps, which answer whether they moved it, left
 * it or want the play to stop. The steps share the visit counts, the pass number, the mask of the
 * ending in play and the repeat start. The repeat steps read the counts after the column has been
 * appended. The walk ends past the last column, at a stop, or when AppendColumn refuses.
 */
#include "score/playback/CScPlayOrder.h"

#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/structure/CScBar.h"

#include <algorithm>

namespace {

constexpr uint8_t kNone = 255;

// Jump instructions and markers of a coda mark.
enum : uint8_t
{
    kDCalCoda = 0,
    kDSalCoda = 1,
    kDCalFine = 2,
    kDSalFine = 3,
    kFine = 4,
    kDC = 5,
    kDS = 6,
    kCodaMarker = 7,
    kToCoda = 8,
    kSegnoMarker = 9,
};

// Where a pass-mask run begins: its first column or a run of one.
bool BeginsRun(CScGuideBar* column)
{
    const int pos = column->GetPassMaskRunPos();
    return pos == 1 || pos == 4;
}

// AppendRestBars, ProcessRepeatEnd and SkipRestBars must agree on this number, or bars of a rest
// would sound twice or be lost. It is 0 without a rest.
int LongRestBars(CScGuideBar* column)
{
    CScLongRest* rest = column->GetLongRest();
    return rest ? rest->GetBarCount() : 0;
}

} // namespace

int CScPlayOrder::GetColumnAt(int position) const
{
    if (position < 0 || position >= GetCount())
        return -1;
    return m_entries[static_cast<size_t>(position)];
}

int CScPlayOrder::GetFirstPositionOf(int column) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_entries[static_cast<size_t>(i)] == column)
            return i;
    return -1;
}

// Refuses a column outside the score and an entry past kMaxEntries. BuildPlayOrder takes false as
// the end of the play, which is how a jump target out of range comes to rest. A success also
// counts a visit, which the repeats and the numbered marks rely on.
bool CScPlayOrder::AppendColumn(int column)
{
    if (column < 0 || column >= m_nColumns || GetCount() > kMaxEntries - 1)
        return false;
    m_entries.push_back(static_cast<uint16_t>(column));
    ++m_visits[static_cast<size_t>(column)];
    return true;
}

void CScPlayOrder::ResetVisits()
{
    std::fill(m_visits.begin(), m_visits.end(), 0);
    std::fill(m_endingEnabled.begin(), m_endingEnabled.end(), 1);
}

void CScPlayOrder::BuildPlayOrder(CScGuideStaff* columns, bool testPlay)
{
    m_entries.clear();
    m_pColumns = columns;
    m_nColumns = columns ? columns->GetGuideBarCount() : 0;
    if (m_nColumns <= 0)
        return;
    const size_t n = static_cast<size_t>(m_nColumns) + 1;
    m_visits.assign(n, 0);
    if (testPlay) {
        for (int i = 0; i < m_nColumns; ++i)
            if (m_pColumns->GetGuideBarAt(i)->IsVisible() && !AppendColumn(i))
                return;
        return;
    }
    m_endingEnabled.assign(n, 1);
    m_jumps.assign(n, kNone);
    m_markers.assign(n, kNone);
    m_nPass = 0;
    m_nEndingMask = 0;
    m_nRepeatStart = 0;
    m_nSegnoBar = 0;
    m_nCodaBar = -1;
    m_bJumped = false;
    CollectMarks();

    int column = 0;
    bool appended = false;
    // A step that moves to another column appends it at once and runs the loop again from there.
    auto moved = [&](int to) {
        column = to;
        if (column >= m_nColumns)
            return false;
        if (!AppendColumn(column))
            return false;
        appended = true;
        return true;
    };
    // The order of the steps matters. The ending is tested before the column is appended, so one
    // for another pass stays silent when reached in running order. Repeat starts and ends come
    // after, since they count the present visit. Jump instructions follow, so a plain repeat is
    // played out before a D.C. in its last column is read.
    while (column >= 0 && column < m_nColumns) {
        const int marks = ProcessJumpMarks(column, appended);
        if (marks == 2)
            break;
        if (marks == 0) {
            if (!moved(column))
                break;
            continue;
        }
        if (ProcessEnding(column) == 0) {
            if (!moved(column))
                break;
            continue;
        }
        if (!appended && !AppendColumn(column))
            break;
        ProcessRepeatStart(column);
        AppendRestBars(column);
        if (ProcessRepeatEnd(column) == 0) {
            if (!moved(column))
                break;
            continue;
        }
        const int jump = ProcessJumpInstruction(column);
        if (jump == 2)
            break;
        if (jump == 0) {
            if (!moved(column))
                break;
            continue;
        }
        if (SkipRestBars(column) == 0) {
            if (!moved(column))
                break;
            continue;
        }
        ++column;
        appended = false;
    }
}

// Each table has one slot per column, so of two instructions, or two markers, that land on one
// column the later wins.
void CScPlayOrder::CollectMarks()
{
    for (int i = 0; i < m_nColumns; ++i) {
        CScGuideBar* column = m_pColumns->GetGuideBarAt(i);
        for (int k = 0; k < column->GetSubObjectCount(); ++k) {
            auto* mark = qobject_cast<CScCodaMsg*>(column->GetSubObjectAt(k));
            if (!mark)
                continue;
            const uint8_t kind = mark->GetCodaKind();
            if (kind == kCodaMarker || kind == kSegnoMarker) {
                // A marker in the right half of its column stands for the column after it.
                const int at =
                    mark->GetPosX() > column->GetViewWidth() / 2 ? std::min(i + 1, m_nColumns - 1) : i;
                m_markers[static_cast<size_t>(at)] = kind;
            } else if (kind <= kToCoda) {
                // An instruction before the notes is read at the end of the column before.
                const int at = mark->GetPosX() < column->GetPosNoteStart() ? std::max(i - 1, 0) : i;
                m_jumps[static_cast<size_t>(at)] = kind;
            }
        }
    }
}

int CScPlayOrder::ProcessJumpMarks(int& column, bool appended)
{
    CScGuideBar* bar = m_pColumns->GetGuideBarAt(column);
    for (int k = 0; k < bar->GetSubObjectCount(); ++k) {
        auto* mark = qobject_cast<CScCodaMsg*>(bar->GetSubObjectAt(k));
        if (!mark || mark->GetCodaKind() != CScCodaMsg::kNumberedCoda)
            continue;
        // Which time the column is being played: a column reached by a move has been appended (and counted)
        // already, one reached in running order not yet. Counting a moved arrival twice would never let a
        // mark at a repeat's first bar act on the pass the repeat brings.
        const int arrival = m_visits[static_cast<size_t>(column)] + (appended ? 0 : 1);
        switch (mark->GetJumpType()) {
        case CScCodaMsg::kJumpGoAtCount:
            if (arrival != mark->GetCount())
                break;
            if (!appended && !AppendColumn(column))
                return 2;
            // Targets are bar numbers from 1, or bars from the mark's own.
            column = mark->IsRelatived() ? column + mark->GetTargetMeas() : mark->GetTargetMeas() - 1;
            // An absolute target of 5 has become index 4; a relative -2 at column 4 has become 2.
            // The range is not checked here: moved() refuses a column outside the score and the
            // play ends.
            return 0;
        case CScCodaMsg::kJumpStopAtCount:
            if (arrival != mark->GetCount())
                break;
            if (!appended)
                AppendColumn(column);
            return 2;
        case CScCodaMsg::kJumpToNextBar:
            // The column sounds, but its ending, repeats and jump instructions are passed over,
            // because the loop starts again at the next column.
            if (!appended && !AppendColumn(column))
                return 2;
            ++column;
            return 0;
        default:
            break;
        }
    }
    return column < 0 ? 2 : 1;
}

// Entering an ending raises m_nPass and keeps the ending's mask for ProcessRepeatEnd. With a first
// and a second ending, pass 0 enters the first and makes m_nPass 1. After the repeat the first no
// longer fits pass 1, and the search moves the cursor to the second.
int CScPlayOrder::ProcessEnding(int& column)
{
    CScGuideBar* bar = m_pColumns->GetGuideBarAt(column);
    if (!m_endingEnabled[static_cast<size_t>(column)] || !BeginsRun(bar))
        return 1;
    if (bar->IsPlayPass(m_nPass)) {
        ++m_nPass;
        m_nEndingMask = static_cast<uint32_t>(bar->GetPlayPassMask());
        return 1;
    }
    // This ending is not for the present pass: go on at the ending that is, else after the endings.
    int firstPlain = -1;
    for (int i = column + 1; i < m_nColumns; ++i) {
        CScGuideBar* next = m_pColumns->GetGuideBarAt(i);
        if (BeginsRun(next) && next->IsPlayPass(m_nPass)) {
            column = i;
            return 0;
        }
        if (firstPlain < 0 && next->GetPassMaskRunPos() == 0)
            firstPlain = i;
    }
    // Still -1 when there is no such column; AppendColumn refuses it and the play order ends.
    column = firstPlain;
    return 0;
}

int CScPlayOrder::ProcessRepeatStart(int& column)
{
    CScGuideBar* bar = m_pColumns->GetGuideBarAt(column);
    bool start = (bar->GetRepeatBarLine() & 1) != 0;
    if (!start) {
        CScBar* first = bar->GetFirstVisibleBar();
        start = first && first->GetStartBarLineKind() == 2;
    }
    if (start) {
        // The pass number restarts on the first visit only. When a repeat brings the play back the
        // count is higher, and m_nPass must survive for ProcessEnding to choose the next ending.
        if (m_visits[static_cast<size_t>(column)] == 1)
            m_nPass = 0;
        m_nRepeatStart = column;
        m_nEndingMask = 0;
    }
    return 1;
}

// A rest of 4 bars at column 10 adds 11, 12 and 13; the caller has added 10. ProcessRepeatEnd
// reads the visits of the last of them, so this must run before it.
int CScPlayOrder::AppendRestBars(int& column)
{
    const int bars = LongRestBars(m_pColumns->GetGuideBarAt(column));
    for (int i = 1; i < bars; ++i)
        if (!AppendColumn(column + i))
            break;
    return 1;
}

int CScPlayOrder::ProcessRepeatEnd(int& column)
{
    // A multi-bar rest closes where the last bar it stands for does: a repeat at its end is that bar's, and
    // sends the play back once all of the rest's bars have sounded.
    const int restBars = LongRestBars(m_pColumns->GetGuideBarAt(column));
    const int closing = std::min(column + std::max(restBars - 1, 0), m_nColumns - 1);
    CScGuideBar* bar = m_pColumns->GetGuideBarAt(closing);
    if ((bar->GetRepeatBarLine() & 2) == 0)
        return 1;
    const unsigned visits = m_visits[static_cast<size_t>(closing)];
    // With no ending in force the visit count decides. A plain repeat goes back on visit 1 and
    // runs on at visit 2, as 2 exceeds times = 1. If the next column's mask is 4, visits 1 and 2
    // go back (4 >= 2, 4 >= 4) and visit 3 runs on. The modulo keeps the shift below 32, past
    // which C++ leaves it undefined.
    if (m_nPass == 0 || (m_nEndingMask == 0 && bar->GetPlayPassMask() == 0)) {
        unsigned times = 1;
        if (closing + 1 < m_nColumns) {
            const auto nextMask =
                static_cast<uint32_t>(m_pColumns->GetGuideBarAt(closing + 1)->GetPlayPassMask());
            if (nextMask != 0 && nextMask >= (1u << (visits % 32)))
                times = visits + 1;
        }
        if (visits > times || column < m_nRepeatStart)
            return 1;
        column = m_nRepeatStart;
        return 0;
    }
    if (m_nPass == 0 || (m_nEndingMask & (1u << (m_nPass - 1))) == 0)
        return 1;
    // The ending serves a later pass too. With mask 3 and m_nPass 1, 3 >= 2 sends the play back;
    // with m_nPass 2, 3 >= 4 fails and the ending is on its last pass.
    if (m_nEndingMask >= (1u << (m_nPass % 32))) {
        column = m_nRepeatStart;
        return 0;
    }
    // On the ending's last pass a jump instruction in this column goes before the way back to the
    // repeat start.
    int target = column;
    if (ProcessJumpInstruction(target) == 0) {
        column = target;
        return 0;
    }
    column = m_nRepeatStart;
    m_nEndingMask = 0;
    return 0;
}

// An instruction that moves the play is erased as it is obeyed, so it acts once and cannot send
// the play round for ever. Markers are noted as the play passes them; m_nSegnoBar starts at 0, so
// a D.S. with no segno passed goes to the beginning.
int CScPlayOrder::ProcessJumpInstruction(int& column)
{
    const size_t at = static_cast<size_t>(column);
    if (m_jumps[at] == kNone && m_markers[at] == kNone)
        return 1;
    if (m_markers[at] == kCodaMarker)
        m_nCodaBar = column;
    else if (m_markers[at] == kSegnoMarker)
        m_nSegnoBar = column;
    switch (m_jumps[at]) {
    case kDSalCoda:
    case kDSalFine:
    case kDS:
        m_jumps[at] = kNone;
        m_markers[static_cast<size_t>(m_nSegnoBar)] = kNone;
        column = m_nSegnoBar;
        m_nPass = 0;
        ResetVisits();
        m_bJumped = true;
        return 0;
    case kFine:
        // Before a D.C. or D.S. has been taken the play runs past Fine. Afterwards it stops here,
        // with this column already in the list.
        if (!m_bJumped)
            return 1;
        m_jumps[at] = kNone;
        return 2;
    case kToCoda:
        // Before a jump back, a coda not yet passed is left unknown, so To Coda does nothing and
        // stays in its slot for the return. After the jump the coda is looked for ahead.
        if (m_nCodaBar == -1 && m_bJumped) {
            for (int i = column + 1; i < m_nColumns; ++i)
                if (m_markers[static_cast<size_t>(i)] == kCodaMarker) {
                    m_nCodaBar = i;
                    break;
                }
        }
        if (m_nCodaBar == -1)
            return 1;
        m_jumps[at] = kNone;
        m_markers[static_cast<size_t>(m_nCodaBar)] = kNone;
        column = m_nCodaBar;
        return 0;
    case kDCalCoda:
    case kDCalFine:
    case kDC: {
        const bool plain = m_jumps[at] == kDC;
        m_jumps[at] = kNone;
        column = 0;
        m_nRepeatStart = 0;
        m_bJumped = true;
        // After "al Coda" and "al Fine" the repeats already played are not taken again.
        if (plain) {
            m_nPass = 0;
            ResetVisits();
        }
        return 0;
    }
    default:
        return 1;
    }
}

int CScPlayOrder::SkipRestBars(int& column)
{
    const int bars = LongRestBars(m_pColumns->GetGuideBarAt(column));
    if (bars <= 0)
        return 1;
    column += bars;
    return 0;
}
