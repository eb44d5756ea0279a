/*
 * Works out when each note head of an arpeggiated chord sounds. Add finds the chord time that a
 * mark's vertical line reaches across the part's staves and records the heads it touches there;
 * GetHeadTime then spreads those heads in time by pitch. Marks must be added before times are
 * asked for, since a head without an entry sounds at its chord's own time. The entries hold plain
 * pointers, so the note heads must outlive the list.
 */
#include "sound/playback/CScArpeggioPlayList.h"

#include "score/graphics/CScArpeggioMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <algorithm>

namespace {

// The chords of the staff's bar from the one the finder gives (any voice, grace chords included) to the
// bar's end.
template <class Finder> std::vector<CScStem*> ChordsFrom(CScStaff* staff, int barIndex, Finder find)
{
    std::vector<CScStem*> chords;
    CScBar* bar = staff ? staff->GetBarAt(barIndex) : nullptr;
    for (CScObject* sub = bar ? find(bar) : nullptr; sub; sub = sub->GetNextObject())
        if (auto* chord = qobject_cast<CScStem*>(sub); chord && !chord->IsDeleted())
            chords.push_back(chord);
    return chords;
}

} // namespace

void CScArpeggioPlayList::Add(const std::vector<CScStaff*>& partStaves, int barIndex, CScArpeggioMsg* mark)
{
    if (!mark)
        return;
    const int y = mark->GetPosY();
    // The height may be negative, with the line running the other way from its position: y 100 and
    // height -40 span 60 to 100.
    const int top = std::min(y, y + mark->GetHeight());
    const int bottom = std::max(y, y + mark->GetHeight());
    auto touches = [&](CScStem* chord) {
        for (int h = 0; h < chord->GetNoteHeadCount(); ++h)
            if (CScNoteHead* head = chord->GetNoteHead(h)) {
                const int at = head->GetPosY();
                if (at >= top && at <= bottom)
                    return true;
            }
        return false;
    };
    // The earliest chord at or after the mark that the line reaches.
    const int markTime = mark->GetTimePosition();
    int best = -1;
    for (CScStaff* staff : partStaves)
        for (CScStem* chord :
             ChordsFrom(staff, barIndex, [markTime](CScBar* bar) { return bar->FindNoteAtTime(markTime, 0, true); }))
            if (chord->GetTimePosition() >= markTime &&
                (best < 0 || chord->GetTimePosition() < best) && touches(chord))
                best = chord->GetTimePosition();
    if (best < 0)
        return;
    CScArpeggioPlayEntry entry;
    entry.nTime = best;
    entry.bDown = mark->IsPlayToDown();
    entry.nDivPerBeat = mark->GetDivPerBeat();
    for (CScStaff* staff : partStaves)
        for (CScStem* chord :
             ChordsFrom(staff, barIndex, [best](CScBar* bar) { return bar->FindStemAt(best, 0, true); })) {
            // The chain runs on to the end of the bar, so chords of later times have to be dropped
            // here.
            if (chord->GetTimePosition() != best || !touches(chord))
                continue;
            for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
                CScNoteHead* head = chord->GetNoteHead(h);
                if (!head)
                    continue;
                // Every touched head is recorded so that GetHeadTime can find it, but keys takes
                // one head per MIDI key: a unison in two voices is a single step.
                entry.heads.push_back(head);
                const auto same = std::find_if(entry.keys.begin(), entry.keys.end(),
                                               [head](CScNoteHead* k) { return k->GetMIDIKey() == head->GetMIDIKey(); });
                if (same != entry.keys.end())
                    continue;
                const auto lower = std::find_if(entry.keys.begin(), entry.keys.end(),
                                                [head](CScNoteHead* k) { return k->GetMIDIKey() < head->GetMIDIKey(); });
                // Inserting before the first lower key keeps the keys falling: 60, 67, 64 end up
                // as 67, 64, 60.
                entry.keys.insert(lower, head);
            }
        }
    // With a single distinct key there is nothing to spread, so the mark leaves no entry.
    if (entry.keys.size() >= 2)
        m_entries.push_back(std::move(entry));
}

int CScArpeggioPlayList::GetHeadTime(CScNoteHead* head, int quarterTicks) const
{
    CScStem* chord = head ? head->GetSuperStem() : nullptr;
    if (!chord)
        return 0;
    const int time = chord->GetTimePosition();
    for (const CScArpeggioPlayEntry& entry : m_entries) {
        // Skipping a division of zero or less also protects the integer division below.
        if (entry.nTime != time || entry.nDivPerBeat <= 0)
            continue;
        if (std::find(entry.heads.begin(), entry.heads.end(), head) == entry.heads.end())
            continue;
        // With 480 ticks to the quarter and 8 divisions the step is 60. Keys 67, 64, 60 played
        // upwards sound at 120, 60 and 0 ticks after the chord, and played downwards at 0, 60 and
        // 120.
        const int step = quarterTicks / entry.nDivPerBeat;
        const int count = static_cast<int>(entry.keys.size());
        // Compared by key and not by pointer, because a unison's second head is missing from keys
        // and shares the first one's step.
        for (int j = 0; j < count; ++j)
            if (entry.keys[static_cast<size_t>(j)]->GetMIDIKey() == head->GetMIDIKey())
                return time + step * (entry.bDown ? j : count - 1 - j);
    }
    return time;
}
