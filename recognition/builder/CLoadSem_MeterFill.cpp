// The meter check of a recognised page: a voice whose notes overfill their bar was read wrong somewhere, and
// where the page allows a second reading that fills the bar exactly, that reading is taken. The reading
// weighed is a group left without its tuplet number (engravers print the 3 of the first triplets only, or
// none where the meter makes them plain, and a number the reader missed leaves its group the same). A group
// of notes counts as a triplet only where its written length is three of one note value (a quarter and an
// eighth, three eighths under one beam, six sixteenths, a dotted quarter among triplet eighths) and it
// starts, once played, on a multiple of its own sounding length; only in a score whose pages print a tuplet
// number somewhere, and in a compound meter, whose beat is three notes already, only a group shorter than its
// beat in the rhythm of a tuplet printed with its number (three sixteenths in 6/8). Only a single
// reading that fills the bar is taken: where two sets of groups would fill it with different note lengths,
// the page does not say which, and the voice stays as read, unless the groups of the rhythm of a tuplet
// printed with its number in the bar or the bars beside it fill it in one way. A piano figure that passes
// from one hand's staff to the other's (three eighths below, three above) is one line: where the two staves
// of a bar take turns and each leaves room in its bar, their voices are weighed as one. Where the hands take
// turns with notes of both beside them (rests over the other hand's beat), a voice that, read alone, sounds
// a note before one of the other staff standing left of it is weighed with the other staff's beam groups
// that stand clear of its notes. A voice still over its bar with its notes and rests under the columns of the
// other staff's voice, which fills its bar, is timed by those columns.
// Where no set of such groups fills the bar, a bar written half again as long as its meter may be in triplets
// from end to end, its groups of a beat holding any rhythm (a quarter and two sixteenths).
#include "recognition/builder/CLoadSem.h"

#include "recognition/builder/VoiceNotes.h"

#include "recognition/diag/DiagLog.h"
#include "recognition/diag/RecognitionLog.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The length of the bar's beat in ticks: a dotted quarter in 6/8, 9/8, 12/8, else the signature's unit.
int BeatTicks(CScBar* bar, int nWholeTicks)
{
    const CMFraction time = bar->GetTimeSignFraction();
    if (time.GetDenominator() <= 0)
        return 0;
    const int unit = nWholeTicks / time.GetDenominator();
    const bool compound =
        time.GetDenominator() >= 8 && time.GetNumerator() > 3 && time.GetNumerator() % 3 == 0;
    return compound ? 3 * unit : unit;
}

// Seven notes stand in the time of four of their value or of eight, and the page prints only the 7: seven
// thirty-seconds in a quarter's time are 7:8, seven sixteenths in it are 7:4. Of the two, the one whose
// group lasts whole beats holds: a bar with another note misread (a triplet left plain) fills its meter with
// the wrong ratio as readily as a bar read right does with the right one. Where both or neither last whole
// beats, the one with which the voice fills its bar holds, else the shorter one that lasts whole beats, else
// the one read. An opening bar taken for an upbeat is weighed too: it was measured before its tuplets were
// read, and seven thirty-seconds read plain fall an eighth of their time short. Returns 1 where the voice
// fills the bar's meter with the ratio chosen, 0 where it does not, -1 for a tuplet of another kind, left
// alone.
int FitSeptupletToItsBar(CScTuplet* tuplet, CScBar* bar, int nWholeTicks)
{
    CScBaseNote* first = tuplet->GetFirstNote();
    CScBaseNote* last = tuplet->GetLastNote();
    CScGuideBar* column = bar->GetSuperGuideBar();
    const int read = tuplet->GetKindB();
    if (!first || !last || !column || tuplet->GetKindA() != 7 || (read != 4 && read != 8))
        return -1;
    int written = 0;
    for (CScBaseNote* note = first; note; note = VoiceNotes::NextInVoice(note)) {
        written += VoiceNotes::WrittenTicks(note);
        if (note == last)
            break;
    }
    const unsigned char voice = static_cast<unsigned char>(first->GetVoice());
    const int nominal = column->GetBarDuration();
    // The voice as it sounds, its tuplets applied (its written length is the same under either ratio), in
    // exact ticks: the score's whole ticks hold no seventh of a beat.
    auto fills = [&](int normal) {
        tuplet->SetKindB(static_cast<unsigned char>(normal));
        bar->UpdateLayout(voice, false);
        QList<CScObject*> notes;
        bar->GetVoiceNotes(voice, &notes, true);
        double sounding = 0;
        for (CScObject* object : qAsConst(notes))
            sounding += static_cast<CScBaseNote*>(object)->GetDurationExact(true);
        return std::abs(sounding - nominal) < 1.0;
    };
    const int beat = BeatTicks(bar, nWholeTicks);
    auto wholeBeats = [&](int normal) { return beat > 0 && written * normal % (7 * beat) == 0; };
    const int other = read == 4 ? 8 : 4;
    int chosen = read;
    if (wholeBeats(4) != wholeBeats(8)) {
        chosen = wholeBeats(4) ? 4 : 8;
    } else {
        const bool readFills = fills(read);
        const bool otherFills = fills(other);
        if (otherFills && !readFills)
            chosen = other;
        else if (otherFills == readFills && wholeBeats(4))
            chosen = 4;
    }
    return fills(chosen) ? 1 : 0;
}

void FitSeptupletsToTheirBars(CScPartList* partList, int nWholeTicks)
{
    // Whether a voice of the opening bars fills its meter once its septuplets are read.
    bool openingFilled = false;
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            QList<CScTuplet*> tuplets;
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                auto* note = qobject_cast<CScBaseNote*>(sub);
                CScTuplet* tuplet = note && note->GetTupletCount() > 0 ? note->GetTuplet(0) : nullptr;
                if (tuplet && tuplet->GetFirstNote() == note && !tuplets.contains(tuplet))
                    tuplets.append(tuplet);
            }
            // The last septuplet fitted sees the others with their ratios chosen.
            int filled = -1;
            for (CScTuplet* tuplet : tuplets) {
                const int fit = FitSeptupletToItsBar(tuplet, bar, nWholeTicks);
                filled = fit < 0 ? filled : fit;
            }
            openingFilled = openingFilled || (b == 0 && filled == 1);
        }
    }
    // An opening bar is an upbeat only while no voice of it fills the meter: one that does now was short
    // only for its septuplet, and counts and numbers as a full bar.
    CScStaff* firstStaff = partList->GetStaffAt(0);
    CScBar* opening = firstStaff ? firstStaff->GetBarAt(0) : nullptr;
    CScGuideBar* column = opening ? opening->GetSuperGuideBar() : nullptr;
    if (!openingFilled || !column || !column->IsUpbeatBar())
        return;
    column->SetUpbeatBar(false);
    for (CScBar* b = opening; b; b = b->GetBarInNextStaff())
        b->SetImplicitBarType(0);
}

// Beyond this many possible groups in one line of events the search is left alone: such a voice is read
// wrong in more ways than missing numbers.
constexpr int kMaxMeterCandidates = 24;
// The search visits at most this many steps; a line that needs more stays as read.
constexpr int kMaxMeterSearchSteps = 200000;
// A printed triplet holds at most six notes and rests (a sextuplet).
constexpr int kMaxTripletEvents = 6;

struct VoiceEvent
{
    CScBaseNote* note = nullptr;
    int nWritten = 0;  // ticks, no tuplet applied
    int nSounding = 0; // ticks as read, tuplets of the page applied
    int nX = 0;        // model units on the page, for lines merged from two staves
};

struct MeterCandidate
{
    int nFirst = 0; // event indexes, both included
    int nLast = 0;
    int nSaving = 0;          // ticks the triplet takes off the voice: a third of its written length
    bool bDottedNote = false; // one dotted note standing for the three notes of a triplet
};

bool IsNoteValue(int nWholeTicks, int nTicks)
{
    if (nTicks <= 0 || nWholeTicks % nTicks != 0)
        return false;
    const int nParts = nWholeTicks / nTicks;
    return nParts <= 64 && (nParts & (nParts - 1)) == 0;
}

// A run of events that could be a triplet: none in a tuplet yet, written three of one note value, none
// dotted unless the run is one dotted note (a dotted quarter under a 3 takes the time of three triplet
// eighths).
bool IsTripletRun(const std::vector<VoiceEvent>& events, int nFirst, int nLast, int nWholeTicks)
{
    int nWritten = 0;
    for (int i = nFirst; i <= nLast; ++i) {
        const CScBaseNote* note = events[static_cast<size_t>(i)].note;
        if (note->GetTupletCount() > 0 || (note->GetDotCount() > 0 && nFirst != nLast))
            return false;
        nWritten += events[static_cast<size_t>(i)].nWritten;
    }
    if (nFirst == nLast && events[static_cast<size_t>(nFirst)].note->GetDotCount() != 1)
        return false;
    return nWritten % 3 == 0 && IsNoteValue(nWholeTicks, nWritten / 3);
}

// The index of the last event of the beam group that starts at event i, when the group's members are the
// next events of the line in a row; -1 when event i starts no such group.
int BeamGroupEnd(const std::vector<VoiceEvent>& events, int i)
{
    CScBaseNote* note = events[static_cast<size_t>(i)].note;
    CScBeam* beam = note->GetBeam();
    if (!beam || beam->GetFirstNoteInBeam() != note)
        return -1;
    const int n = static_cast<int>(events.size());
    int nMembers = 0;
    CScBaseNote* member = beam->GetFirstNoteInBeam();
    for (; member && nMembers <= kMaxTripletEvents; member = beam->GetNextNoteInBeam(member), ++nMembers) {
        if (i + nMembers >= n || events[static_cast<size_t>(i + nMembers)].note != member)
            return -1;
    }
    return member || nMembers < 2 ? -1 : i + nMembers - 1;
}

// The groups of a line of events that could be triplets. A group never splits a beam group: it is a beam
// group of two to six notes, a run of two or three unbeamed notes and rests, a beam group with the rests and
// notes of its value beside it (an eighth rest and five beamed eighths under a 6), or one dotted note.
std::vector<MeterCandidate> MeterCandidates(const std::vector<VoiceEvent>& events, int nWholeTicks)
{
    std::vector<MeterCandidate> out;
    const int n = static_cast<int>(events.size());
    for (int i = 0; i < n; ++i) {
        const bool bUnbeamed = !events[static_cast<size_t>(i)].note->GetBeam();
        if (!bUnbeamed && BeamGroupEnd(events, i) < 0)
            continue;
        // Grow the run unit by unit: an unbeamed event, or a whole beam group (one at most). Beside a beam
        // group only rests and notes of the group's own value share its triplet (an eighth whose flag was
        // read apart from the beam): a longer note beside a group is a second voice read into this one.
        int nLast = i - 1;
        int nGroups = 0;
        int nWritten = 0;
        int nNoteValue = 0;  // written ticks of the run's unbeamed notes, 0 while it has none
        int nGroupValue = 0; // written ticks of the group's last note
        bool bOneValue = true;
        while (nLast + 1 < n) {
            const int nNext = nLast + 1;
            const VoiceEvent& next = events[static_cast<size_t>(nNext)];
            int nUnitEnd = nNext;
            if (next.note->GetBeam()) {
                nUnitEnd = BeamGroupEnd(events, nNext);
                if (nUnitEnd < 0 || ++nGroups > 1 || !bOneValue)
                    break;
                // A note followed by a beam group half its length is the long-short figure with its short
                // note split (a quarter and two beamed sixteenths): the group ends the run.
                int nGroupWritten = 0;
                for (int k = nNext; k <= nUnitEnd; ++k)
                    nGroupWritten += events[static_cast<size_t>(k)].nWritten;
                const bool bSplitShort = nNext == i + 1 && nNoteValue > 0 && 2 * nGroupWritten == nNoteValue;
                if (nNoteValue > 0 && nNoteValue != next.nWritten && !bSplitShort)
                    break;
                nGroupValue = events[static_cast<size_t>(nUnitEnd)].nWritten;
                if (bSplitShort) {
                    nLast = nUnitEnd;
                    nWritten += nGroupWritten;
                    if (IsTripletRun(events, i, nLast, nWholeTicks))
                        out.push_back({i, nLast, nWritten / 3, false});
                    break;
                }
            } else if (!next.note->IsKindOf(ScKind::kRest)) {
                bOneValue = bOneValue && (nNoteValue == 0 || nNoteValue == next.nWritten);
                nNoteValue = next.nWritten;
                if (nGroups > 0 && (!bOneValue || nNoteValue != nGroupValue))
                    break;
            }
            if (nUnitEnd - i + 1 > kMaxTripletEvents || (nGroups == 0 && nUnitEnd - i + 1 > 3))
                break;
            for (int k = nNext; k <= nUnitEnd; ++k)
                nWritten += events[static_cast<size_t>(k)].nWritten;
            nLast = nUnitEnd;
            if (IsTripletRun(events, i, nLast, nWholeTicks))
                out.push_back({i, nLast, nWritten / 3, i == nLast});
        }
    }
    return out;
}

// The sets of groups that make a line fill its meter: groups that share no event, each starting, once
// played, on a multiple of its own sounding length (a triplet sounds two thirds of its written length).
// Sets that give every event the same sounding length are one reading; of them the one with the most groups
// is kept. A lone dotted note is a triplet only beside a plain triplet group of its own length in the same
// reading. Of several readings, the one alone whose two or more groups repeat one rhythm (a quarter and an
// eighth, then a quarter rest and an eighth rest) is taken: engravers leave the 3 off a figure that recurs,
// and a reading that mixes a long-short group with a short-long one asks the player to switch without a sign.
class MeterSearch
{
public:
    // With start times given (ticks, -1 for an event free of one), a reading must start each event at its
    // time, and may leave the end of the bar silent.
    MeterSearch(const std::vector<VoiceEvent>& events, const std::vector<MeterCandidate>& candidates,
                int nMeterTicks, const std::vector<int>* pStarts = nullptr)
        : m_events(events), m_candidates(candidates), m_nMeterTicks(nMeterTicks), m_pStarts(pStarts)
    {
        m_byStart.resize(events.size());
        for (size_t k = 0; k < candidates.size(); ++k)
            m_byStart[static_cast<size_t>(candidates[k].nFirst)].push_back(static_cast<int>(k));
    }

    // 0: no reading fills the meter; 1: one reading does (Chosen() holds its groups); 2: several do, or
    // the search grew too long.
    int Run()
    {
        std::vector<int> chosen;
        std::vector<int> sounding;
        Walk(0, 0, &chosen, &sounding);
        if (m_bTooLong || m_readings.empty())
            return m_bTooLong ? 2 : 0;
        return m_readings.size() == 1 ? 1 : 2;
    }

    // As Run, but of several readings of one voice the one alone that repeats one figure is taken.
    int RunChoosingByFigure()
    {
        const int nRun = Run();
        if (nRun != 2 || m_bTooLong || m_readings.size() > kMaxReadings)
            return nRun;
        const Reading* taken = nullptr;
        for (const Reading& reading : m_readings) {
            if (!RepeatsOneRhythm(reading.chosen))
                continue;
            if (taken)
                return 2;
            taken = &reading;
        }
        if (!taken)
            return 2;
        m_best = taken->chosen;
        m_sounding = taken->sounding;
        return 1;
    }
    const std::vector<int>& Chosen() const { return m_best; }
    // The sounding ticks of each event in the reading found.
    const std::vector<int>& Sounding() const { return m_sounding; }

private:
    struct Reading
    {
        std::vector<int> chosen;
        std::vector<int> sounding;
    };
    // More readings than these leave the voice as read.
    static constexpr size_t kMaxReadings = 8;

    // Whether the groups, two or more, have one rhythm of written lengths (a rest's as a note's).
    bool RepeatsOneRhythm(const std::vector<int>& chosen) const
    {
        if (chosen.size() < 2)
            return false;
        auto rhythm = [this](int k) {
            const MeterCandidate& c = m_candidates[static_cast<size_t>(k)];
            std::vector<int> lengths;
            for (int e = c.nFirst; e <= c.nLast; ++e)
                lengths.push_back(m_events[static_cast<size_t>(e)].nWritten);
            return lengths;
        };
        const std::vector<int> first = rhythm(chosen.front());
        return std::all_of(chosen.begin() + 1, chosen.end(), [&](int k) { return rhythm(k) == first; });
    }

    void Walk(int i, int nTime, std::vector<int>* chosen, std::vector<int>* sounding)
    {
        if (m_bTooLong || m_readings.size() > kMaxReadings || nTime > m_nMeterTicks)
            return;
        if (++m_nSteps > kMaxMeterSearchSteps) {
            m_bTooLong = true;
            return;
        }
        if (m_pStarts && i < static_cast<int>(m_pStarts->size()) &&
            (*m_pStarts)[static_cast<size_t>(i)] >= 0 && (*m_pStarts)[static_cast<size_t>(i)] != nTime)
            return;
        if (i == static_cast<int>(m_events.size())) {
            if ((nTime == m_nMeterTicks || m_pStarts) && !chosen->empty())
                Found(*chosen, *sounding);
            return;
        }
        sounding->push_back(m_events[static_cast<size_t>(i)].nSounding);
        Walk(i + 1, nTime + m_events[static_cast<size_t>(i)].nSounding, chosen, sounding);
        sounding->pop_back();
        for (int k : m_byStart[static_cast<size_t>(i)]) {
            const MeterCandidate& c = m_candidates[static_cast<size_t>(k)];
            if (nTime % (2 * c.nSaving) != 0)
                continue;
            const size_t nMark = sounding->size();
            for (int e = c.nFirst; e <= c.nLast; ++e)
                sounding->push_back(m_events[static_cast<size_t>(e)].nWritten * 2 / 3);
            chosen->push_back(k);
            Walk(c.nLast + 1, nTime + 2 * c.nSaving, chosen, sounding);
            chosen->pop_back();
            sounding->resize(nMark);
        }
    }

    void Found(const std::vector<int>& chosen, const std::vector<int>& sounding)
    {
        // A dotted note under a 3 stands in a run of triplets of its own beat: a plain group of the same
        // length must sound beside it.
        for (int k : chosen) {
            const MeterCandidate& dotted = m_candidates[static_cast<size_t>(k)];
            if (!dotted.bDottedNote)
                continue;
            bool bSameBeat = false;
            for (int j : chosen) {
                const MeterCandidate& plain = m_candidates[static_cast<size_t>(j)];
                bSameBeat = bSameBeat || (!plain.bDottedNote && plain.nSaving == dotted.nSaving);
            }
            if (!bSameBeat)
                return;
        }
        for (Reading& reading : m_readings) {
            if (reading.sounding != sounding)
                continue;
            if (chosen.size() > reading.chosen.size())
                reading.chosen = chosen;
            m_best = m_readings.front().chosen;
            return;
        }
        m_readings.push_back({chosen, sounding});
        m_best = m_readings.front().chosen;
        m_sounding = m_readings.front().sounding;
    }

    const std::vector<VoiceEvent>& m_events;
    const std::vector<MeterCandidate>& m_candidates;
    const int m_nMeterTicks;
    const std::vector<int>* m_pStarts;
    std::vector<std::vector<int>> m_byStart;
    std::vector<int> m_sounding;
    std::vector<int> m_best;
    std::vector<Reading> m_readings;
    int m_nSteps = 0;
    bool m_bTooLong = false;
};

// The non-grace notes and rests of a bar's voice, in order.
std::vector<VoiceEvent> VoiceEvents(CScScore* score, CScBar* bar, unsigned char voice)
{
    QList<CScObject*> objects;
    bar->GetVoiceNotes(voice, &objects, true);
    const int nOriginX = CLoadSem::GetBarOrigin(bar).x();
    std::vector<VoiceEvent> events;
    for (CScObject* object : objects) {
        auto* note = static_cast<CScBaseNote*>(object);
        if (note->IsGrace())
            continue;
        VoiceEvent event;
        event.note = note;
        event.nWritten = score->GetNoteTicks(note->GetNoteType(), static_cast<char>(note->GetDotCount()));
        event.nSounding = note->GetDuration(true);
        event.nX = nOriginX + note->GetPosX();
        events.push_back(event);
    }
    return events;
}

int SoundingTotal(const std::vector<VoiceEvent>& events)
{
    int nTotal = 0;
    for (const VoiceEvent& event : events)
        nTotal += event.nSounding;
    return nTotal;
}

// Makes the tuplets of the groups chosen; each group lies in one staff and gets a tuplet of its own part.
void MakeTriplets(const std::vector<VoiceEvent>& events, const std::vector<MeterCandidate>& candidates,
                  const std::vector<int>& chosen, CScBar* bar, unsigned char voice)
{
    for (int k : chosen) {
        const MeterCandidate& c = candidates[static_cast<size_t>(k)];
        CScBaseNote* first = events[static_cast<size_t>(c.nFirst)].note;
        CScBaseNote* last = events[static_cast<size_t>(c.nLast)].note;
        CScPart* part = first->GetPart();
        auto* tuplet =
            part ? qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet)) : nullptr;
        if (!tuplet)
            continue;
        tuplet->SetFirstNote(first);
        tuplet->SetLastNote(last);
        const int nCount = c.nLast - c.nFirst + 1;
        for (int i = c.nFirst; i <= c.nLast; ++i)
            events[static_cast<size_t>(i)].note->AddTuplet(tuplet);
        // Six equal notes in the time of four print as a sextuplet; every other group is a triplet.
        bool bSextuplet = nCount == 6;
        for (int i = c.nFirst; i <= c.nLast && bSextuplet; ++i)
            bSextuplet =
                events[static_cast<size_t>(i)].nWritten == events[static_cast<size_t>(c.nFirst)].nWritten;
        tuplet->SetKindA(bSextuplet ? 6 : 3);
        tuplet->SetKindB(bSextuplet ? 4 : 2);
        tuplet->UpdateLayout();
        DiagLogWrite(QStringLiteral("meter: bar %1 voice %2: %3 notes from %4 made a %5 to fill the bar")
                         .arg(bar->GetBarNo())
                         .arg(voice)
                         .arg(nCount)
                         .arg(first->GetPosX())
                         .arg(bSextuplet ? QStringLiteral("sextuplet") : QStringLiteral("triplet")));
    }
}

// The meter a bar column weighs its voices against, in ticks; 0 where the search is not made. In a compound
// meter (6/8, 9/8, 12/8, 6/4) three notes of one value are the meter's own beat, printed plain, so a voice
// that overfills one was read wrong in some other way.
int MeterTicksToFill(CScGuideBar* column)
{
    if (!column)
        return 0;
    const CMFraction time = column->GetBarTime();
    const int nUp = time.GetNumerator();
    if (nUp > 3 && nUp % 3 == 0)
        return 0;
    return column->GetBarDuration();
}

// The ticks of a compound meter's beat, three of its unit (a dotted quarter in 6/8, 9/8 and 12/8); 0 for a
// simple meter or no regular bar column. There three notes of one value are the beat, and only the rhythm of
// a tuplet the page prints with its number tells a group that is one.
int CompoundBeatTicks(CScGuideBar* column, int nWholeTicks)
{
    if (!column || !column->IsRegularBar() || nWholeTicks <= 0)
        return 0;
    const CMFraction time = column->GetBarTime();
    const int nUp = time.GetNumerator();
    const int nDown = time.GetDenominator();
    if (nUp <= 3 || nUp % 3 != 0 || nDown <= 0 || nWholeTicks % nDown != 0)
        return 0;
    return 3 * (nWholeTicks / nDown);
}

struct LineSilence
{
    CScBaseNote* before = nullptr; // the staff's note after the silence, null at the bar's end
    int nTicks = 0;
    int nX = 0; // model units on the page: where the other staff's notes of that time start
};

// The staff's share of a line two staves make, given each event's sounding ticks: where the other staff
// plays, this staff's voice is silent. Each silence must be one plain note value (a beat the other hand's
// triplet takes); false where one is not, or the staff has no event in the line.
bool LineSilences(CScScore* score, const std::vector<VoiceEvent>& line, const std::vector<int>& sounding,
                  CScBar* bar, int nMeterTicks, std::vector<LineSilence>* silences)
{
    const int nWholeTicks = score->GetWholeNoteTicks();
    silences->clear();
    CScBaseNote* last = nullptr;
    int nLineTime = 0;
    int nStaffTime = 0;
    int nSilenceX = 0;
    for (size_t i = 0; i < line.size() && i < sounding.size(); ++i) {
        const VoiceEvent& event = line[i];
        if (event.note->GetSuperBar() == bar) {
            if (nLineTime > nStaffTime)
                silences->push_back({event.note, nLineTime - nStaffTime, nSilenceX});
            nStaffTime = nLineTime + sounding[i];
            last = event.note;
        } else if (nLineTime == nStaffTime) {
            nSilenceX = event.nX;
        }
        nLineTime += sounding[i];
    }
    if (!last)
        return false;
    if (nMeterTicks > nStaffTime)
        silences->push_back({nullptr, nMeterTicks - nStaffTime, nSilenceX});
    for (const LineSilence& silence : *silences) {
        if (!IsNoteValue(nWholeTicks, silence.nTicks))
            return false;
    }
    return true;
}

// A hidden rest holds each of the staff's silences in a line two staves make, so that each note keeps its
// place in the bar; the voice stays as it is where a silence is no plain note value. False when no rest was
// made.
bool FillLineSilences(CScScore* score, const std::vector<VoiceEvent>& line, const std::vector<int>& sounding,
                      CScBar* bar, unsigned char voice, int nMeterTicks)
{
    std::vector<LineSilence> silences;
    if (!LineSilences(score, line, sounding, bar, nMeterTicks, &silences))
        return false;
    const int nWholeTicks = score->GetWholeNoteTicks();
    CScBaseNote* last = nullptr;
    for (const VoiceEvent& event : line)
        last = event.note->GetSuperBar() == bar ? event.note : last;
    const int nOriginX = CLoadSem::GetBarOrigin(bar).x();
    for (const LineSilence& silence : silences) {
        int nType = 1; // a whole note; each halving one more
        for (int nParts = nWholeTicks / silence.nTicks; nParts > 1; nParts /= 2)
            ++nType;
        auto* rest = new CScRest(bar);
        rest->SetNoteDuration(static_cast<unsigned char>(nType), 0);
        rest->SetVoice(voice);
        rest->SetPosX(silence.nX - nOriginX);
        rest->SetVisible(false);
        rest->SetHoldsSilence(true);
        if (silence.before)
            bar->InsertSubObjectBefore(silence.before, rest);
        else
            bar->InsertSubObjectAfter(last, rest);
    }
    return !silences.empty();
}

bool StaffHasTuplets(CScStaff* staff)
{
    for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
        CScBar* bar = staff->GetBarAt(b);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (note && note->GetTupletCount() > 0)
                return true;
        }
    }
    return false;
}

// A group's rhythm: the written length of each of its events, a rest's counted negative.
std::vector<int> GroupRhythm(const std::vector<VoiceEvent>& events, int nFirst, int nLast)
{
    std::vector<int> rhythm;
    for (int i = nFirst; i <= nLast; ++i) {
        const VoiceEvent& event = events[static_cast<size_t>(i)];
        rhythm.push_back(event.note->IsKindOf(ScKind::kRest) ? -event.nWritten : event.nWritten);
    }
    return rhythm;
}

// The rhythms of the tuplets printed with their number in a voice of the bar and of the bars beside it in
// its staff (written lengths, rests negative).
std::vector<std::vector<int>> PrintedTupletRhythms(CScScore* score, CScBar* bar, unsigned char voice)
{
    std::vector<std::vector<int>> rhythms;
    CScStaff* staff = bar->GetStaff();
    int nBar = -1;
    for (int b = 0; staff && b < staff->GetBarCount() && nBar < 0; ++b)
        nBar = staff->GetBarAt(b) == bar ? b : -1;
    for (int b = nBar - 1; staff && nBar >= 0 && b <= nBar + 1; ++b) {
        CScBar* near = b >= 0 && b < staff->GetBarCount() ? staff->GetBarAt(b) : nullptr;
        if (!near)
            continue;
        const std::vector<VoiceEvent> events = VoiceEvents(score, near, voice);
        for (size_t i = 0; i < events.size(); ++i) {
            CScTuplet* tuplet = events[i].note->GetTupletCount() > 0 ? events[i].note->GetTuplet(0) : nullptr;
            if (!tuplet || tuplet->GetFirstNote() != events[i].note)
                continue;
            size_t nLast = i;
            while (nLast + 1 < events.size() && events[nLast + 1].note->GetTupletCount() > 0 &&
                   events[nLast + 1].note->GetTuplet(0) == tuplet)
                ++nLast;
            if (events[nLast].note == tuplet->GetLastNote())
                rhythms.push_back(GroupRhythm(events, static_cast<int>(i), static_cast<int>(nLast)));
        }
    }
    return rhythms;
}

// The index of the group an event stands in, given each group's first event in order.
int GroupOf(const std::vector<int>& bounds, int nEvent)
{
    return static_cast<int>(std::upper_bound(bounds.begin(), bounds.end(), nEvent) - bounds.begin());
}

bool IsGroupStart(const std::vector<int>& bounds, int nEvent)
{
    return std::binary_search(bounds.begin(), bounds.end(), nEvent);
}

// A bar in triplets from end to end: engravers print the 3 over the first groups of a piece and leave it out
// once the rhythm is set, down to whole bars whose every note is a triplet (a quarter and two sixteenths make
// a beat's triplet as well as three eighths do). Such a voice is written half again as long as its meter and
// its written time falls into groups of three eighths to the quarter beat (three quarters to the half), each
// a beat once played: no note reaches from one group into the next, and a beam group lies in one group or
// spans whole ones. The groups already under a 3 stay; every other group becomes a triplet. Empty where the
// voice is no such bar, holds a tuplet of another ratio or a group partly under a number, or has no group of
// more than one note or rest (dotted notes alone have more likely a dot misread).
std::vector<MeterCandidate> WholeBarTriplets(const std::vector<VoiceEvent>& events, int nMeterTicks,
                                             int nBeatTicks)
{
    const int n = static_cast<int>(events.size());
    int nWritten = 0;
    for (const VoiceEvent& event : events) {
        const CScBaseNote* note = event.note;
        if (note->GetTupletCount() > 0 &&
            (note->GetTuplet(0)->GetKindA() != 3 || note->GetTuplet(0)->GetKindB() != 2))
            return {};
        nWritten += event.nWritten;
    }
    if (n == 0 || nBeatTicks <= 0 || nBeatTicks % 2 != 0 || nMeterTicks % nBeatTicks != 0 ||
        nWritten * 2 != nMeterTicks * 3)
        return {};
    const int nGroupWritten = nBeatTicks * 3 / 2;
    std::vector<MeterCandidate> groups;
    std::vector<int> bounds; // the first event of each group, then the end of the line
    bool bSeveral = false;
    int nTime = 0;
    int nFirst = 0;
    for (int i = 0; i < n; ++i) {
        const int nStart = nTime;
        nTime += events[static_cast<size_t>(i)].nWritten;
        if (nTime % nGroupWritten != 0) {
            if (nTime / nGroupWritten != nStart / nGroupWritten)
                return {};
            continue;
        }
        bool bNumbered = false;
        bool bPlain = false;
        for (int e = nFirst; e <= i; ++e) {
            const bool bIn = events[static_cast<size_t>(e)].note->GetTupletCount() > 0;
            bNumbered = bNumbered || bIn;
            bPlain = bPlain || !bIn;
        }
        if (bNumbered && bPlain)
            return {};
        bSeveral = bSeveral || i > nFirst;
        if (bPlain)
            groups.push_back({nFirst, i, nGroupWritten / 3, nFirst == i});
        bounds.push_back(nFirst);
        nFirst = i + 1;
    }
    bounds.push_back(n);
    for (int i = 0; i < n; ++i) {
        CScBeam* beam = events[static_cast<size_t>(i)].note->GetBeam();
        if (!beam || (i > 0 && events[static_cast<size_t>(i - 1)].note->GetBeam() == beam))
            continue;
        int nLast = i;
        while (nLast + 1 < n && events[static_cast<size_t>(nLast + 1)].note->GetBeam() == beam)
            ++nLast;
        if (GroupOf(bounds, i) != GroupOf(bounds, nLast) &&
            !(IsGroupStart(bounds, i) && IsGroupStart(bounds, nLast + 1)))
            return {};
    }
    return bSeveral ? groups : std::vector<MeterCandidate>{};
}

bool SameTime(const CMFraction& a, const CMFraction& b)
{
    return a.GetNumerator() * b.GetDenominator() == b.GetNumerator() * a.GetDenominator();
}

// Whether the staff's bars are in the meter their bar columns are measured by, back to the last change of
// meter: a staff printed in a meter of its own (a piano part in 9/4 under a voice in 3/2) keeps that time
// sign in the bar it is printed in, and its notes fill its own meter, not the column's.
bool StaffKeepsColumnMeter(CScBar* bar)
{
    CScStaff* staff = bar->GetStaff();
    int nBar = -1;
    for (int b = 0; staff && b < staff->GetBarCount() && nBar < 0; ++b)
        nBar = staff->GetBarAt(b) == bar ? b : -1;
    for (int b = nBar; b >= 0; --b) {
        CScBar* own = staff->GetBarAt(b);
        CScGuideBar* column = own->GetSuperGuideBar();
        if (!column || !SameTime(own->GetTimeSignFraction(), column->GetBarTime()))
            return false;
        CScGuideBar* before = b > 0 ? staff->GetBarAt(b - 1)->GetSuperGuideBar() : nullptr;
        if (before && !SameTime(before->GetBarTime(), column->GetBarTime()))
            return true;
    }
    return nBar >= 0;
}

// The numbers of the tuplets the score's staves hold, as printed: a 7 or a 9 read anywhere.
QSet<int> PrintedTupletCounts(CScPartList* partList)
{
    QSet<int> counts;
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                auto* note = qobject_cast<CScBaseNote*>(sub);
                if (note && note->GetTupletCount() > 0)
                    counts.insert(note->GetTuplet(0)->GetKindA());
            }
        }
    }
    return counts;
}

// A beam group of five, seven or nine notes of one value: no run of plain notes of one value holds that
// many in a beat, so where such a group stands in a voice that misses or overfills its bar by what its
// tuplet would give or take, it lost its number (a figure printed on a ledger line or between the hands
// that the engine never cut out).
struct IrregularGroup
{
    CScBaseNote* first = nullptr;
    CScBaseNote* last = nullptr;
    QList<CScBaseNote*> notes;
    int nValueTicks = 0; // written ticks of each note
};

std::vector<IrregularGroup> UnnumberedIrregularGroups(const std::vector<VoiceEvent>& events,
                                                      const QSet<int>& printed)
{
    std::vector<IrregularGroup> groups;
    for (size_t i = 0; i < events.size(); ++i) {
        CScBaseNote* note = events[i].note;
        CScBeam* beam = note->GetBeam();
        if (!beam || beam->GetFirstNoteInBeam() != note)
            continue;
        IrregularGroup group;
        group.first = note;
        group.nValueTicks = events[i].nWritten;
        bool plain = true;
        size_t k = i;
        for (CScBaseNote* member = note; member; member = beam->GetNextNoteInBeam(member), ++k) {
            plain = plain && k < events.size() && events[k].note == member && member->GetTupletCount() == 0 &&
                    member->GetDotCount() == 0 && events[k].nWritten == group.nValueTicks;
            if (!plain)
                break;
            group.notes.append(member);
            group.last = member;
        }
        const int n = group.notes.size();
        if (plain && (n == 5 || n == 7 || n == 9) && printed.contains(n))
            groups.push_back(group);
    }
    return groups;
}

// The normal count of a group of n notes with a choice's bit for it: the power of two just below n, or the
// one above it.
int IrregularNormal(int n, unsigned int choice, size_t g)
{
    const int below = n == 9 ? 8 : 4;
    return (choice >> g) & 1u ? 2 * below : below;
}

// Where the voice's irregular groups start and end, in ticks from the bar's start: as read (choice < 0) or
// each group n in the time of its normal count by the choice's bits.
std::vector<std::pair<int, int>> IrregularGroupSpans(const std::vector<VoiceEvent>& events,
                                                     const std::vector<IrregularGroup>& groups, int choice)
{
    std::vector<std::pair<int, int>> spans;
    int nTime = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        size_t g = 0;
        while (g < groups.size() && groups[g].first != events[i].note)
            ++g;
        if (g == groups.size()) {
            nTime += events[i].nSounding;
            continue;
        }
        const int n = groups[g].notes.size();
        const int nLength = (choice < 0 ? n : IrregularNormal(n, static_cast<unsigned int>(choice), g)) *
                            groups[g].nValueTicks;
        spans.emplace_back(nTime, nTime + nLength);
        nTime += nLength;
        i += static_cast<size_t>(n - 1);
    }
    return spans;
}

// Whether a beat line stands inside one of the spans (more than nTolerance ticks from both its ends).
bool SpansRunOverABeat(const std::vector<std::pair<int, int>>& spans, int nBeat, int nTolerance)
{
    for (const auto& span : spans) {
        const int nLine = (span.first + nTolerance) / nBeat * nBeat + nBeat;
        if (nLine < span.second - nTolerance)
            return true;
    }
    return false;
}

// Whether every span starts and ends on a beat line, within nTolerance ticks.
bool SpansLastWholeBeats(const std::vector<std::pair<int, int>>& spans, int nBeat, int nTolerance)
{
    auto onLine = [&](int t) {
        const int nOff = t % nBeat;
        return nOff <= nTolerance || nBeat - nOff <= nTolerance;
    };
    for (const auto& span : spans)
        if (!onLine(span.first) || !onLine(span.second))
            return false;
    return true;
}

// Gives the unnumbered irregular groups of a bar's voice the tuplets with which it fills its bar: each
// group n in the time of the power of two just below or just above n of its value (seven thirty-seconds
// are 7:8 in a quarter's time, seven sixteenths 7:4). Only one choice may fill the bar; a voice that
// two choices fill stays as read. A voice that fills it already (a seven and a nine together last as
// long as sixteen plain notes) stays as read too, unless read plain a group runs over a beat line: the
// beams of notes shorter than the beat break at it, so such a group lost its number, and the one choice
// with which every group lasts whole beats holds.
void FitUnnumberedIrregularGroups(CScBar* bar, unsigned char voice, CScScore* score, const QSet<int>& printed)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column || column->IsUpbeatBar() || !StaffKeepsColumnMeter(bar))
        return;
    const std::vector<VoiceEvent> events = VoiceEvents(score, bar, voice);
    const std::vector<IrregularGroup> groups = UnnumberedIrregularGroups(events, printed);
    // Two choices a group, so a bar of many such groups has too many readings to weigh.
    if (groups.empty() || groups.size() > 4)
        return;
    const int nominal = column->GetBarDuration();
    const int sounding = SoundingTotal(events);
    int nNotes = 0;
    for (const IrregularGroup& group : groups)
        nNotes += group.notes.size();
    // The score's ticks hold no seventh or ninth of a beat: each note of a tuplet may lose a tick to
    // rounding, those of the groups and those of the voice's numbered tuplets alike.
    for (const VoiceEvent& event : events)
        nNotes += event.note->GetTupletCount() > 0 ? 1 : 0;
    const bool bFilled = std::abs(sounding - nominal) < nNotes;
    const int nBeat = BeatTicks(bar, score->GetWholeNoteTicks());
    if (bFilled && (nBeat <= 0 || !SpansRunOverABeat(IrregularGroupSpans(events, groups, -1), nBeat, nNotes)))
        return;
    // The choices that fill the bar with every group on whole beats, that keep every group on whole beats,
    // and (in a voice not full as read) that fill the bar.
    int nFillingOnBeats = 0;
    int nOnBeats = 0;
    int nFilling = 0;
    unsigned int chosenFillingOnBeats = 0;
    unsigned int chosenOnBeats = 0;
    unsigned int chosenFilling = 0;
    for (unsigned int choice = 0; choice < (1u << groups.size()); ++choice) {
        int total = sounding;
        for (size_t g = 0; g < groups.size(); ++g) {
            const int n = groups[g].notes.size();
            total += (IrregularNormal(n, choice, g) - n) * groups[g].nValueTicks;
        }
        const bool bOnBeats =
            nBeat > 0 &&
            SpansLastWholeBeats(IrregularGroupSpans(events, groups, static_cast<int>(choice)), nBeat, nNotes);
        const bool bFills = std::abs(total - nominal) < nNotes;
        if (bFills && bOnBeats) {
            ++nFillingOnBeats;
            chosenFillingOnBeats = choice;
        }
        if (bOnBeats) {
            ++nOnBeats;
            chosenOnBeats = choice;
        }
        if (bFills && !bFilled) {
            ++nFilling;
            chosenFilling = choice;
        }
    }
    // A voice that overfills its bar with another note misread (a flag or a beam lost) is filled by the
    // wrong ratio as readily as a voice read right is by the right one: seven thirty-seconds in an eighth's
    // time would fill a bar whose two sixteenths were read as eighths. So where no choice does both, the one
    // choice that keeps every group on whole beats holds, as it does for a numbered seven; failing that, in
    // a voice not full as read, the one that fills.
    unsigned int chosen = 0;
    if (nFillingOnBeats == 1)
        chosen = chosenFillingOnBeats;
    else if (nFillingOnBeats == 0 && !bFilled && nOnBeats == 1)
        chosen = chosenOnBeats;
    else if (nFillingOnBeats == 0 && nFilling == 1)
        chosen = chosenFilling;
    else
        return;
    for (size_t g = 0; g < groups.size(); ++g) {
        const IrregularGroup& group = groups[g];
        const int n = group.notes.size();
        const int normal = IrregularNormal(n, chosen, g);
        CScPart* part = group.first->GetPart();
        auto* tuplet =
            part ? qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet)) : nullptr;
        if (!tuplet)
            return;
        tuplet->SetFirstNote(group.first);
        tuplet->SetLastNote(group.last);
        for (CScBaseNote* member : group.notes)
            member->AddTuplet(tuplet);
        tuplet->SetKindA(static_cast<unsigned char>(n));
        tuplet->SetKindB(static_cast<unsigned char>(normal));
        tuplet->UpdateLayout();
        DiagLogWrite(QStringLiteral("meter: bar %1 voice %2: a beam group of %3 made %3:%4 to fill the bar")
                         .arg(bar->GetBarNo())
                         .arg(voice)
                         .arg(n)
                         .arg(normal));
    }
    bar->UpdateLayout(voice, false);
}

// A numbered seven or nine in the time of eight whose notes were read a beam short (sixteenths for
// thirty-seconds: the beams of a long group lie close) lasts two beats instead of its one, and its voice
// overfills the bar by just that beat. Where one such group of the voice, its notes all of one value, lasts
// two beats and the voice has one too many, its notes take the next shorter value. (A voice overfilled by
// other faults, a triplet read plain, leaves a group of one beat, the common one, as it is.)
void GiveNumberedGroupItsLostBeam(CScBar* bar, unsigned char voice, CScScore* score)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column || column->IsUpbeatBar() || !StaffKeepsColumnMeter(bar))
        return;
    const std::vector<VoiceEvent> events = VoiceEvents(score, bar, voice);
    // Each note of a tuplet may lose a tick to rounding.
    int nTolerance = 0;
    for (const VoiceEvent& event : events)
        nTolerance += event.note->GetTupletCount() > 0 ? 1 : 0;
    const int nOver = SoundingTotal(events) - column->GetBarDuration();
    const int nBeat = BeatTicks(bar, score->GetWholeNoteTicks());
    if (nBeat <= 0 || std::abs(nOver - nBeat) > nTolerance)
        return;
    QList<CScBaseNote*> chosen;
    int nFitting = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        CScBaseNote* note = events[i].note;
        CScTuplet* tuplet = note->GetTupletCount() == 1 ? note->GetTuplet(0) : nullptr;
        if (!tuplet || tuplet->GetFirstNote() != note || tuplet->GetKindB() != 8 ||
            (tuplet->GetKindA() != 7 && tuplet->GetKindA() != 9))
            continue;
        QList<CScBaseNote*> notes;
        int nSounding = 0;
        bool bOneValue = true;
        for (size_t k = i; k < events.size(); ++k) {
            CScBaseNote* member = events[k].note;
            if (member->GetTupletCount() != 1 || member->GetTuplet(0) != tuplet)
                break;
            bOneValue = bOneValue && !member->IsKindOf(ScKind::kRest) && member->GetDotCount() == 0 &&
                        events[k].nWritten == events[i].nWritten && member->GetNoteType() < 8;
            notes.append(member);
            nSounding += events[k].nSounding;
            if (member == tuplet->GetLastNote())
                break;
        }
        if (bOneValue && notes.size() == tuplet->GetKindA() &&
            std::abs(nSounding - 2 * nBeat) <= nTolerance) {
            ++nFitting;
            chosen = notes;
        }
    }
    if (nFitting != 1)
        return;
    for (CScBaseNote* note : chosen)
        note->SetNoteDuration(static_cast<unsigned char>(note->GetNoteType() + 1), 0);
    bar->UpdateLayout(voice, false);
    DiagLogWrite(QStringLiteral("meter: bar %1 voice %2: a numbered group of %3 a beam short given its beam")
                     .arg(bar->GetBarNo())
                     .arg(voice)
                     .arg(chosen.size()));
}

// The beams of a long group of short notes lie close, and where the group slants across a staff line the
// line hides its innermost beams over the notes where they meet: seven thirty-seconds read as four, three
// sixteenths and none, or two, three sixteenths and two, the figure over them often lost too or read as a 3
// over some of them. A beam group of five, seven or nine notes (a number the score prints) read in several
// values, those longer than its shortest standing together, in a voice that overfills its bar, is one value:
// where all such groups of the voice, their notes at their shortest value, each n in the time of the power
// of two just below or above n, fill the bar in one way only, that is the reading, and a tuplet read over
// part of a group goes. A voice that fills its bar as read keeps its mixed groups (six thirty-seconds and a
// sixteenth last a beat), and so does a group whose longer notes stand apart, a line never hiding a beam
// in two places of one group.
struct SplitGroup
{
    QList<CScBaseNote*> notes;
    unsigned char nType = 0; // the shortest value read in the group
    int nShortestTicks = 0;
    int nSoundingTicks = 0; // as read
};

// The group of the beam starting at event i where it is such a group: empty otherwise.
SplitGroup SplitIrregularGroupAt(const std::vector<VoiceEvent>& events, size_t i, const QSet<int>& printed)
{
    CScBaseNote* note = events[i].note;
    CScBeam* beam = note->GetBeam();
    if (!beam || beam->GetFirstNoteInBeam() != note)
        return {};
    SplitGroup group;
    size_t k = i;
    for (CScBaseNote* member = note; member; member = beam->GetNextNoteInBeam(member), ++k) {
        if (k >= events.size() || events[k].note != member || member->IsKindOf(ScKind::kRest) ||
            member->GetTupletCount() > 1)
            return {};
        group.nSoundingTicks += events[k].nSounding;
        group.nShortestTicks =
            group.notes.isEmpty() ? events[k].nWritten : std::min(group.nShortestTicks, events[k].nWritten);
        group.notes.append(member);
    }
    const int n = group.notes.size();
    // The meter confirms the reading, so one note off the rest is stretch enough.
    if ((n != 5 && n != 7 && n != 9) || !printed.contains(n) ||
        !VoiceNotes::IsSplitByALine(group.notes, 1, &group.nType))
        return {};
    // A tuplet over some of the group must lie inside it: one reaching past it was read from more.
    for (CScBaseNote* member : qAsConst(group.notes)) {
        CScTuplet* tuplet = member->GetTupletCount() > 0 ? member->GetTuplet(0) : nullptr;
        if (tuplet &&
            (!group.notes.contains(tuplet->GetFirstNote()) || !group.notes.contains(tuplet->GetLastNote())))
            return {};
    }
    return group;
}

void GiveSplitIrregularGroupsOneValue(CScBar* bar, unsigned char voice, CScScore* score,
                                      const QSet<int>& printed)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column || column->IsUpbeatBar() || !StaffKeepsColumnMeter(bar))
        return;
    const std::vector<VoiceEvent> events = VoiceEvents(score, bar, voice);
    const int nominal = column->GetBarDuration();
    const int sounding = SoundingTotal(events);
    int nInTuplets = 0;
    for (const VoiceEvent& event : events)
        nInTuplets += event.note->GetTupletCount() > 0 ? 1 : 0;
    if (sounding - nominal <= nInTuplets)
        return;
    std::vector<SplitGroup> groups;
    for (size_t i = 0; i < events.size(); ++i) {
        SplitGroup group = SplitIrregularGroupAt(events, i, printed);
        if (!group.notes.isEmpty())
            groups.push_back(group);
    }
    // Two choices a group, so a bar of many such groups has too many readings to weigh.
    if (groups.empty() || groups.size() > 4)
        return;
    // Each note of a tuplet may lose a tick to rounding: those of the groups made and those of the voice's
    // other tuplets alike.
    int nTolerance = nInTuplets;
    int nGroupsSounding = 0;
    for (const SplitGroup& group : groups) {
        nGroupsSounding += group.nSoundingTicks;
        for (CScBaseNote* member : group.notes)
            nTolerance += member->GetTupletCount() > 0 ? 0 : 1;
    }
    int nFilling = 0;
    unsigned int chosen = 0;
    for (unsigned int choice = 0; choice < (1u << groups.size()); ++choice) {
        int total = sounding - nGroupsSounding;
        for (size_t g = 0; g < groups.size(); ++g)
            total += IrregularNormal(groups[g].notes.size(), choice, g) * groups[g].nShortestTicks;
        if (std::abs(total - nominal) < nTolerance) {
            ++nFilling;
            chosen = choice;
        }
    }
    if (nFilling != 1)
        return;
    for (size_t g = 0; g < groups.size(); ++g) {
        const SplitGroup& group = groups[g];
        CScBaseNote* first = group.notes.first();
        CScPart* part = first->GetPart();
        auto* tuplet =
            part ? qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet)) : nullptr;
        if (!tuplet)
            return;
        QList<CScTuplet*> inside;
        for (CScBaseNote* member : group.notes) {
            CScTuplet* old = member->GetTupletCount() > 0 ? member->GetTuplet(0) : nullptr;
            if (old && !inside.contains(old))
                inside.append(old);
        }
        for (CScTuplet* old : qAsConst(inside)) {
            for (CScBaseNote* member : group.notes)
                member->RemoveTuplet(old);
            old->Delete(false);
        }
        VoiceNotes::JoinAtOneValue(group.notes, group.nType);
        for (CScBaseNote* member : group.notes)
            member->AddTuplet(tuplet);
        const int normal = IrregularNormal(group.notes.size(), chosen, g);
        tuplet->SetFirstNote(first);
        tuplet->SetLastNote(group.notes.last());
        tuplet->SetKindA(static_cast<unsigned char>(group.notes.size()));
        tuplet->SetKindB(static_cast<unsigned char>(normal));
        tuplet->UpdateLayout();
        DiagLogWrite(
            QStringLiteral("meter: bar %1 voice %2: a beam group of %3 read in several values made %3:%4")
                .arg(bar->GetBarNo())
                .arg(voice)
                .arg(group.notes.size())
                .arg(normal));
    }
    bar->UpdateLayout(voice, false);
}

// Whether a voice's notes, as timed, run against those of a voice of the staff beside it in the system: a
// note standing right of one of the other's, clear of its column, sounds before it. Both staves are read
// left to right, so one of the two voices lost the time the other hand plays.
bool RunsAgainst(const std::vector<VoiceEvent>& own, const std::vector<VoiceEvent>& other, int nClearance)
{
    int nOwnTime = 0;
    for (const VoiceEvent& a : own) {
        int nOtherTime = 0;
        for (const VoiceEvent& b : other) {
            const bool bNotes = !a.note->IsKindOf(ScKind::kRest) && !b.note->IsKindOf(ScKind::kRest) &&
                                a.note->IsVisible() && b.note->IsVisible();
            if (bNotes && a.nX > b.nX + nClearance && nOwnTime < nOtherTime)
                return true;
            nOtherTime += b.nSounding;
        }
        nOwnTime += a.nSounding;
    }
    return false;
}

// The beam groups of a voice of the other staff that stand clear of every note and rest of the voice (none
// in their columns or between), in order: the other hand plays them while this voice is silent.
std::vector<VoiceEvent> GroupsClearOf(const std::vector<VoiceEvent>& own,
                                      const std::vector<VoiceEvent>& other, int nClearance)
{
    std::vector<VoiceEvent> groups;
    for (int i = 0; i < static_cast<int>(other.size()); ++i) {
        const int nLast = BeamGroupEnd(other, i);
        if (nLast < 0)
            continue;
        const int nLeft = other[static_cast<size_t>(i)].nX - nClearance;
        const int nRight = other[static_cast<size_t>(nLast)].nX + nClearance;
        bool bClear = true;
        for (const VoiceEvent& event : own)
            bClear = bClear && (event.nX < nLeft || event.nX > nRight);
        if (bClear)
            groups.insert(groups.end(), other.begin() + i, other.begin() + nLast + 1);
        i = nLast;
    }
    return groups;
}

// The start of each event of a voice as the voice of the other staff beside it times the column it stands
// in (ticks, -1 for an event in no column of the other's); empty where fewer than half the events or not the
// last stand in one.
std::vector<int> ColumnStarts(const std::vector<VoiceEvent>& own, const std::vector<VoiceEvent>& other,
                              int nClearance)
{
    std::vector<int> starts(own.size(), -1);
    int nInColumns = 0;
    for (size_t i = 0; i < own.size(); ++i) {
        int nNearest = nClearance;
        int nTime = 0;
        for (const VoiceEvent& event : other) {
            const int nDistance = std::abs(event.nX - own[i].nX);
            if (event.note->IsVisible() && own[i].note->IsVisible() && nDistance < nNearest) {
                nNearest = nDistance;
                starts[i] = nTime;
            }
            nTime += event.nSounding;
        }
        nInColumns += starts[i] >= 0 ? 1 : 0;
    }
    if (own.empty() || 2 * nInColumns < static_cast<int>(own.size()) || starts.back() < 0)
        return {};
    return starts;
}

} // namespace

bool CLoadSem::FillVoiceToMeter(CScBar* bar, unsigned char voice)
{
    if (!bar || !m_pScore)
        return false;
    const int nWholeTicks = m_pScore->GetWholeNoteTicks();
    const int nCompoundBeat = CompoundBeatTicks(bar->GetSuperGuideBar(), nWholeTicks);
    const int nMeterTicks = nCompoundBeat > 0 ? bar->GetSuperGuideBar()->GetBarDuration()
                                              : MeterTicksToFill(bar->GetSuperGuideBar());
    if (nMeterTicks <= 0 || nWholeTicks <= 0)
        return false;
    const std::vector<VoiceEvent> events = VoiceEvents(m_pScore, bar, voice);
    if (SoundingTotal(events) <= nMeterTicks || !StaffKeepsColumnMeter(bar))
        return false;
    const std::vector<MeterCandidate> candidates = MeterCandidates(events, nWholeTicks);
    if (!candidates.empty() && static_cast<int>(candidates.size()) <= kMaxMeterCandidates) {
        // A group printed without its number repeats the rhythm of the numbered ones beside it (a 3 over
        // the first quarter and eighth of a bar of them): where the groups of that rhythm fill the meter in
        // one way, that is the reading, though other groups (an eighth, an eighth rest and an eighth) could
        // fill it too.
        const std::vector<std::vector<int>> printed = PrintedTupletRhythms(m_pScore, bar, voice);
        std::vector<MeterCandidate> likePrinted;
        for (const MeterCandidate& candidate : candidates) {
            const std::vector<int> rhythm = GroupRhythm(events, candidate.nFirst, candidate.nLast);
            // In a compound meter a group as long as its beats is plain: three eighths of 6/8 are its beat.
            if (nCompoundBeat > 0 && (3 * candidate.nSaving) % nCompoundBeat == 0)
                continue;
            if (!candidate.bDottedNote && std::find(printed.begin(), printed.end(), rhythm) != printed.end())
                likePrinted.push_back(candidate);
        }
        for (const std::vector<MeterCandidate>* groups :
             std::initializer_list<const std::vector<MeterCandidate>*>{&likePrinted, &candidates}) {
            // A compound meter takes only groups in the rhythm of a tuplet printed with its number.
            if (groups->empty() || (nCompoundBeat > 0 && groups != &likePrinted))
                continue;
            MeterSearch search(events, *groups, nMeterTicks);
            if (search.RunChoosingByFigure() == 1) {
                MakeTriplets(events, *groups, search.Chosen(), bar, voice);
                bar->UpdateLayout(voice, false);
                return true;
            }
        }
    }
    // No set of groups fills the bar, or several do: a bar of triplets throughout has one reading.
    if (nCompoundBeat > 0)
        return false;
    const int nDenominator = bar->GetSuperGuideBar()->GetBarTime().GetDenominator();
    const std::vector<MeterCandidate> wholeBar =
        WholeBarTriplets(events, nMeterTicks, nDenominator > 0 ? nWholeTicks / nDenominator : 0);
    if (wholeBar.empty())
        return false;
    std::vector<int> all;
    for (size_t k = 0; k < wholeBar.size(); ++k)
        all.push_back(static_cast<int>(k));
    MakeTriplets(events, wholeBar, all, bar, voice);
    bar->UpdateLayout(voice, false);
    return true;
}

bool CLoadSem::FillStaffPairToMeter(CScBar* upper, unsigned char upperVoice, CScBar* lower,
                                    unsigned char lowerVoice)
{
    if (!upper || !lower || !m_pScore || upper == lower)
        return false;
    CScGuideBar* column = upper->GetSuperGuideBar();
    const int nMeterTicks = MeterTicksToFill(column);
    const int nWholeTicks = m_pScore->GetWholeNoteTicks();
    if (!column || lower->GetSuperGuideBar() != column || nMeterTicks <= 0 || nWholeTicks <= 0)
        return false;
    const std::vector<VoiceEvent> top = VoiceEvents(m_pScore, upper, upperVoice);
    const std::vector<VoiceEvent> bottom = VoiceEvents(m_pScore, lower, lowerVoice);
    // Each staff's voice alone must leave room: one that fills its bar is complete, one that overfills it was
    // read wrong in its own staff.
    const int nTotal = SoundingTotal(top) + SoundingTotal(bottom);
    if (top.empty() || bottom.empty() || SoundingTotal(top) >= nMeterTicks ||
        SoundingTotal(bottom) >= nMeterTicks || nTotal <= nMeterTicks)
        return false;
    // The two staves take turns: no note of one stands above or below a note of the other, else the hands
    // play together and the line is two voices, not one.
    const int nClearance = std::max(1, upper->GetLineSpace());
    for (const VoiceEvent& a : top) {
        for (const VoiceEvent& b : bottom) {
            if (std::abs(a.nX - b.nX) < nClearance)
                return false;
        }
    }
    std::vector<VoiceEvent> line = top;
    line.insert(line.end(), bottom.begin(), bottom.end());
    std::stable_sort(line.begin(), line.end(),
                     [](const VoiceEvent& a, const VoiceEvent& b) { return a.nX < b.nX; });
    const std::vector<MeterCandidate> candidates = MeterCandidates(line, nWholeTicks);
    if (candidates.empty() || static_cast<int>(candidates.size()) > kMaxMeterCandidates)
        return false;
    MeterSearch search(line, candidates, nMeterTicks);
    if (search.Run() != 1)
        return false;
    MakeTriplets(line, candidates, search.Chosen(), upper, upperVoice);
    FillLineSilences(m_pScore, line, search.Sounding(), upper, upperVoice, nMeterTicks);
    FillLineSilences(m_pScore, line, search.Sounding(), lower, lowerVoice, nMeterTicks);
    upper->UpdateLayout(upperVoice, false);
    lower->UpdateLayout(lowerVoice, false);
    return true;
}

bool CLoadSem::FillStaffPairVoicesToMeter(CScBar* upper, CScBar* lower)
{
    // The line need not be either staff's first voice: a speck read as a rest, or a second voice's note,
    // takes that voice in its bar and leaves the figure to another.
    for (unsigned char u = 1; upper && lower && u <= CScBar::kVoiceCount; ++u) {
        for (unsigned char l = 1; l <= CScBar::kVoiceCount; ++l) {
            if (upper->GetVoiceDuration(u, true) > 0 && lower->GetVoiceDuration(l, true) > 0 &&
                FillStaffPairToMeter(upper, u, lower, l))
                return true;
        }
    }
    return false;
}

bool CLoadSem::FillVoiceBesideOtherStaffToMeter(CScBar* bar, unsigned char voice, CScBar* other)
{
    if (!bar || !other || bar == other || !m_pScore)
        return false;
    CScGuideBar* column = bar->GetSuperGuideBar();
    const int nMeterTicks = MeterTicksToFill(column);
    const int nWholeTicks = m_pScore->GetWholeNoteTicks();
    if (!column || other->GetSuperGuideBar() != column || nMeterTicks <= 0 || nWholeTicks <= 0 ||
        !StaffKeepsColumnMeter(bar))
        return false;
    const std::vector<VoiceEvent> own = VoiceEvents(m_pScore, bar, voice);
    const int nClearance = std::max(1, bar->GetLineSpace());
    for (unsigned char w = 1; !own.empty() && w <= CScBar::kVoiceCount; ++w) {
        const std::vector<VoiceEvent> theirs = VoiceEvents(m_pScore, other, w);
        if (!RunsAgainst(own, theirs, nClearance))
            continue;
        const std::vector<VoiceEvent> groups = GroupsClearOf(own, theirs, nClearance);
        if (groups.empty())
            continue;
        std::vector<VoiceEvent> line = own;
        line.insert(line.end(), groups.begin(), groups.end());
        std::stable_sort(line.begin(), line.end(),
                         [](const VoiceEvent& a, const VoiceEvent& b) { return a.nX < b.nX; });
        if (SoundingTotal(line) <= nMeterTicks)
            continue;
        const std::vector<MeterCandidate> candidates = MeterCandidates(line, nWholeTicks);
        if (candidates.empty() || static_cast<int>(candidates.size()) > kMaxMeterCandidates)
            continue;
        MeterSearch search(line, candidates, nMeterTicks);
        std::vector<LineSilence> silences;
        if (search.Run() != 1 ||
            !LineSilences(m_pScore, line, search.Sounding(), bar, nMeterTicks, &silences))
            continue;
        MakeTriplets(line, candidates, search.Chosen(), bar, voice);
        FillLineSilences(m_pScore, line, search.Sounding(), bar, voice, nMeterTicks);
        bar->UpdateLayout(voice, false);
        other->UpdateLayout(w, false);
        return true;
    }
    return false;
}

bool CLoadSem::FillVoiceToOtherStaffColumns(CScBar* bar, unsigned char voice, CScBar* other)
{
    if (!bar || !other || bar == other || !m_pScore)
        return false;
    CScGuideBar* column = bar->GetSuperGuideBar();
    const int nMeterTicks = MeterTicksToFill(column);
    const int nWholeTicks = m_pScore->GetWholeNoteTicks();
    if (!column || other->GetSuperGuideBar() != column || nMeterTicks <= 0 || nWholeTicks <= 0 ||
        !StaffKeepsColumnMeter(bar))
        return false;
    const std::vector<VoiceEvent> own = VoiceEvents(m_pScore, bar, voice);
    if (SoundingTotal(own) <= nMeterTicks)
        return false;
    const std::vector<MeterCandidate> candidates = MeterCandidates(own, nWholeTicks);
    if (candidates.empty() || static_cast<int>(candidates.size()) > kMaxMeterCandidates)
        return false;
    const int nClearance = std::max(1, bar->GetLineSpace());
    for (unsigned char w = 1; w <= CScBar::kVoiceCount; ++w) {
        const std::vector<VoiceEvent> theirs = VoiceEvents(m_pScore, other, w);
        // Only a voice that fills its bar as read times its columns.
        if (theirs.empty() || SoundingTotal(theirs) != nMeterTicks)
            continue;
        const std::vector<int> starts = ColumnStarts(own, theirs, nClearance);
        if (starts.empty())
            continue;
        MeterSearch search(own, candidates, nMeterTicks, &starts);
        if (search.Run() != 1)
            continue;
        MakeTriplets(own, candidates, search.Chosen(), bar, voice);
        bar->UpdateLayout(voice, false);
        return true;
    }
    return false;
}

void CLoadSem::FillVoicesToMeter()
{
    CScPartList* partList = m_pScore ? m_pScore->GetPartList() : nullptr;
    if (!partList)
        return;
    FitSeptupletsToTheirBars(partList, m_pScore->GetWholeNoteTicks());
    // Engravers leave out the numbers of triplets only once printed ones have set the rhythm of the piece.
    // Where the pages read so far show not a single tuplet number, a voice that overfills its bar lost a
    // flag, a beam or a bar line rather than numbers, and reading triplets into it would only hide that.
    bool numbered = false;
    for (int s = 0; s < partList->GetStaffCount() && !numbered; ++s)
        numbered = StaffHasTuplets(partList->GetStaffAt(s));
    if (!numbered)
        return;
    const QSet<int> printed = PrintedTupletCounts(partList);
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (unsigned char voice = 1; bar && voice <= CScBar::kVoiceCount; ++voice) {
                GiveSplitIrregularGroupsOneValue(bar, voice, m_pScore, printed);
                GiveNumberedGroupItsLostBeam(bar, voice, m_pScore);
                FitUnnumberedIrregularGroups(bar, voice, m_pScore, printed);
            }
        }
    }
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            if (bar)
                ReturnLoneGroupsToShortVoice(bar);
            for (unsigned char voice = 1; bar && voice <= CScBar::kVoiceCount; ++voice)
                FillVoiceToMeter(bar, voice);
        }
    }
    // A piano's figure that runs from one staff into the other is one line of triplets split between them.
    for (int s = 0; s + 1 < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        CScStaff* below = partList->GetStaffAt(s + 1);
        for (int b = 0; staff && below && b < staff->GetBarCount() && b < below->GetBarCount(); ++b)
            FillStaffPairVoicesToMeter(staff->GetBarAt(b), below->GetBarAt(b));
    }
    // Where the hands still play one figure, each staff holding notes beside the other's groups (rests
    // over the other hand's beat, a chord of both at the end), a voice timed as if the other hand were
    // silent runs against it, and is weighed with the groups the other hand plays in its silences.
    for (int s = 0; s + 1 < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        CScStaff* below = partList->GetStaffAt(s + 1);
        for (int b = 0; staff && below && b < staff->GetBarCount() && b < below->GetBarCount(); ++b) {
            CScBar* upper = staff->GetBarAt(b);
            CScBar* lower = below->GetBarAt(b);
            for (unsigned char v = 1; upper && lower && v <= CScBar::kVoiceCount; ++v) {
                FillVoiceBesideOtherStaffToMeter(upper, v, lower);
                FillVoiceBesideOtherStaffToMeter(lower, v, upper);
                FillVoiceToOtherStaffColumns(upper, v, lower);
                FillVoiceToOtherStaffColumns(lower, v, upper);
            }
        }
    }
}
