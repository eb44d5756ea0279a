/*
 * Works out when the contents of a bar play, either straight from their time positions or, for
 * printed places, by adding up note values voice by voice. In the second case the constructor does
 * all the work: it fills a table of note times and a sorted list for the first voice that holds
 * notes. TimeOf looks in the table first and sends anything else through TimeAtPosition, which
 * searches that list.
 */
#include "score/playback/BarPlayTimes.h"

#include "foundation/services/ApplicationMode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScRest.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kVoices = 8;

// Values are summed unrounded (a septuplet's share is no whole tick); a time is the tick it falls in.
int TickOf(double position)
{
    // The small addend keeps a sum such as 479.9999999 from falling to tick 479 instead of 480.
    return static_cast<int>(std::floor(position + 1e-6));
}

// A whole rest alone in its voice stands for the whole bar, whatever the meter.
bool IsWholeBarRest(CScBaseNote* note, const std::vector<CScBaseNote*>& voice)
{
    auto* rest = qobject_cast<CScRest*>(note);
    if (!rest || rest->GetNoteType() != 1 || rest->GetDotCount() != 0)
        return false;
    return std::none_of(voice.begin(), voice.end(),
                        [note](CScBaseNote* other) { return other != note && !other->IsGrace(); });
}

} // namespace

BarPlayTimes::BarPlayTimes(CScBar* bar) : BarPlayTimes(bar, ApplicationMode::Get() == ApplicationMode::kScan)
{
}

BarPlayTimes::BarPlayTimes(CScBar* bar, bool printedPlaces) : m_bPrintedPlaces(printedPlaces)
{
    if (!bar)
        return;
    if (!printedPlaces) {
        m_nLength = bar->GetFilledDuration();
        return;
    }
    std::vector<CScBaseNote*> byVoice[kVoices + 1];
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // Voice numbers outside 1 to 8 join the nearest end voice, so slot 0 stays empty.
        if (auto* note = qobject_cast<CScBaseNote*>(sub))
            byVoice[std::clamp<int>(note->GetVoice(), 1, kVoices)].push_back(note);
    }
    CScGuideBar* column = bar->GetSuperGuideBar();
    bool first = true;
    for (std::vector<CScBaseNote*>& voice : byVoice) {
        if (voice.empty())
            continue;
        // Stable, so notes at equal positions keep their order in the bar.
        std::stable_sort(voice.begin(), voice.end(), [](CScBaseNote* a, CScBaseNote* b) {
            return a->GetTimePosition() < b->GetTimePosition();
        });
        double position = 0.0;
        for (CScBaseNote* note : voice) {
            // Only the result is rounded down, never the running sum: three values of 68.57 end at
            // 205, not 204.
            const int time = TickOf(position);
            m_noteTimes[note] = time;
            // A grace note adds no time, so the next note starts at the same tick.
            if (note->IsGrace())
                continue;
            if (first)
                m_firstVoice.emplace_back(note->GetTimePosition(), time);
            position += column && IsWholeBarRest(note, voice) ? column->GetBarDuration()
                                                              : note->GetDurationExact(true);
        }
        m_nLength = std::max(m_nLength, TickOf(position));
        if (first)
            m_nFirstVoiceEnd = TickOf(position);
        first = false;
    }
}

int BarPlayTimes::TimeOf(CScObject* object) const
{
    if (!object)
        return 0;
    if (!m_bPrintedPlaces)
        return object->GetTimePosition();
    const auto found = m_noteTimes.find(object);
    return found != m_noteTimes.end() ? found->second : TimeAtPosition(object->GetTimePosition());
}

int BarPlayTimes::TimeAtPosition(int position) const
{
    if (!m_bPrintedPlaces)
        return position;
    // The search relies on the sort above. With notes printed at 10 and 50, a mark at 30 takes the
    // second note's time.
    const auto at = std::lower_bound(m_firstVoice.begin(), m_firstVoice.end(), position,
                                     [](const std::pair<int, int>& note, int p) { return note.first < p; });
    return at != m_firstVoice.end() ? at->second : m_nFirstVoiceEnd;
}
