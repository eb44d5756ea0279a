// The meter check of a recognised page: a voice whose notes overfill their bar was read wrong somewhere, and
// where the page allows a second reading that fills the bar exactly, that reading is taken. The reading
// weighed is a group left without its tuplet number (engravers print the 3 of the first triplets only, or
// none where the meter makes them plain, and a number the reader missed leaves its group the same). A group
// of notes counts as a triplet only where its written length is three of one note value (a quarter and an
// eighth, three eighths under one beam, six sixteenths) and it starts, once played, on a multiple of its own
// sounding length, and only in a score whose pages print a tuplet number somewhere. Only a single
// reading that fills the bar is taken: where two different sets of groups would fill it, the page does not
// say which, and the voice stays as read.
#include "recognition/builder/CLoadSem.h"

#include "recognition/diag/DiagLog.h"
#include "recognition/diag/RecognitionLog.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <vector>

namespace {

// Beyond this many possible groups in one voice the search over their sets (2^n) is left alone: such a voice
// is read wrong in more ways than missing numbers.
constexpr int kMaxMeterCandidates = 12;

struct VoiceEvent
{
    CScBaseNote* note = nullptr;
    int nWritten = 0;  // ticks, no tuplet applied
    int nSounding = 0; // ticks as read, tuplets of the page applied
};

struct MeterCandidate
{
    int nFirst = 0; // event indexes, both included
    int nLast = 0;
    int nSaving = 0; // ticks the triplet takes off the voice: a third of its written length
};

bool IsNoteValue(int nWholeTicks, int nTicks)
{
    if (nTicks <= 0 || nWholeTicks % nTicks != 0)
        return false;
    const int nParts = nWholeTicks / nTicks;
    return nParts <= 64 && (nParts & (nParts - 1)) == 0;
}

// A run of events that could be a triplet: none in a tuplet yet, none dotted, written three of one note value.
bool IsTripletRun(const std::vector<VoiceEvent>& events, int nFirst, int nLast, int nWholeTicks)
{
    int nWritten = 0;
    for (int i = nFirst; i <= nLast; ++i) {
        const CScBaseNote* note = events[static_cast<size_t>(i)].note;
        if (note->GetTupletCount() > 0 || note->GetDotCount() > 0)
            return false;
        nWritten += events[static_cast<size_t>(i)].nWritten;
    }
    return nWritten % 3 == 0 && IsNoteValue(nWholeTicks, nWritten / 3);
}

// The groups of a voice that could be triplets: each beam group of the voice, each run of two or three
// unbeamed notes and rests.
std::vector<MeterCandidate> MeterCandidates(const std::vector<VoiceEvent>& events, int nWholeTicks)
{
    std::vector<MeterCandidate> out;
    const int n = static_cast<int>(events.size());
    for (int i = 0; i < n; ++i) {
        CScBaseNote* note = events[static_cast<size_t>(i)].note;
        CScBeam* beam = note->GetBeam();
        if (beam && beam->GetFirstNoteInBeam() == note) {
            // The group counts only when its members are the next events of this voice, in a row.
            int nMembers = 0;
            bool bRun = true;
            CScBaseNote* member = beam->GetFirstNoteInBeam();
            for (; member && nMembers < 8; member = beam->GetNextNoteInBeam(member), ++nMembers)
                bRun = bRun && i + nMembers < n && events[static_cast<size_t>(i + nMembers)].note == member;
            if (bRun && !member && nMembers >= 2 && nMembers <= 6 &&
                IsTripletRun(events, i, i + nMembers - 1, nWholeTicks)) {
                int nWritten = 0;
                for (int k = i; k < i + nMembers; ++k)
                    nWritten += events[static_cast<size_t>(k)].nWritten;
                out.push_back({i, i + nMembers - 1, nWritten / 3});
            }
        }
        if (!beam) {
            for (int nLength = 2; nLength <= 3 && i + nLength <= n; ++nLength) {
                bool bUnbeamed = true;
                int nWritten = 0;
                for (int k = i; k < i + nLength; ++k) {
                    bUnbeamed = bUnbeamed && !events[static_cast<size_t>(k)].note->GetBeam();
                    nWritten += events[static_cast<size_t>(k)].nWritten;
                }
                if (bUnbeamed && IsTripletRun(events, i, i + nLength - 1, nWholeTicks))
                    out.push_back({i, i + nLength - 1, nWritten / 3});
            }
        }
    }
    return out;
}

// Whether the groups of the set (bit k for candidate k) fit together and fill the meter exactly: no two
// share an event, and every new triplet starts on a multiple of its sounding length.
bool FillsMeter(const std::vector<VoiceEvent>& events, const std::vector<MeterCandidate>& candidates,
                unsigned nSet, int nMeterTicks)
{
    std::vector<int> owner(events.size(), -1);
    for (size_t k = 0; k < candidates.size(); ++k) {
        if (!(nSet & (1u << k)))
            continue;
        for (int i = candidates[k].nFirst; i <= candidates[k].nLast; ++i) {
            if (owner[static_cast<size_t>(i)] >= 0)
                return false;
            owner[static_cast<size_t>(i)] = static_cast<int>(k);
        }
    }
    int nTime = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const int k = owner[i];
        if (k < 0) {
            nTime += events[i].nSounding;
            continue;
        }
        const MeterCandidate& c = candidates[static_cast<size_t>(k)];
        // A triplet group sounds two thirds of its written length.
        if (static_cast<int>(i) == c.nFirst && nTime % (2 * c.nSaving) != 0)
            return false;
        nTime += events[i].nWritten * 2 / 3;
    }
    return nTime == nMeterTicks;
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

} // namespace

bool CLoadSem::FillVoiceToMeter(CScBar* bar, unsigned char voice)
{
    if (!bar || !m_pScore)
        return false;
    CScGuideBar* column = bar->GetSuperGuideBar();
    const int nMeterTicks = column ? column->GetBarDuration() : 0;
    const int nWholeTicks = m_pScore->GetWholeNoteTicks();
    if (nMeterTicks <= 0 || nWholeTicks <= 0)
        return false;
    QList<CScObject*> objects;
    bar->GetVoiceNotes(voice, &objects, true);
    std::vector<VoiceEvent> events;
    int nTotal = 0;
    for (CScObject* object : objects) {
        auto* note = static_cast<CScBaseNote*>(object);
        if (note->IsGrace())
            continue;
        VoiceEvent event;
        event.note = note;
        event.nWritten = m_pScore->GetNoteTicks(note->GetNoteType(), static_cast<char>(note->GetDotCount()));
        event.nSounding = note->GetDuration(true);
        nTotal += event.nSounding;
        events.push_back(event);
    }
    if (nTotal <= nMeterTicks)
        return false;
    const std::vector<MeterCandidate> candidates = MeterCandidates(events, nWholeTicks);
    if (candidates.empty() || static_cast<int>(candidates.size()) > kMaxMeterCandidates)
        return false;
    unsigned nFound = 0;
    int nFilling = 0;
    for (unsigned nSet = 1; nSet < (1u << candidates.size()); ++nSet) {
        if (FillsMeter(events, candidates, nSet, nMeterTicks)) {
            nFound = nSet;
            if (++nFilling > 1)
                break;
        }
    }
    if (nFilling != 1)
        return false;

    CScPart* part = events.front().note->GetPart();
    for (size_t k = 0; k < candidates.size(); ++k) {
        if (!(nFound & (1u << k)))
            continue;
        const MeterCandidate& c = candidates[k];
        CScBaseNote* first = events[static_cast<size_t>(c.nFirst)].note;
        CScBaseNote* last = events[static_cast<size_t>(c.nLast)].note;
        auto* tuplet = part ? qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet)) : nullptr;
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
            bSextuplet = events[static_cast<size_t>(i)].nWritten == events[static_cast<size_t>(c.nFirst)].nWritten;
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
    bar->UpdateLayout(voice, false);
    return true;
}

void CLoadSem::FillVoicesToMeter()
{
    CScPartList* partList = m_pScore ? m_pScore->GetPartList() : nullptr;
    if (!partList)
        return;
    // Engravers leave out the numbers of triplets only once printed ones have set the rhythm of the piece.
    // Where the pages read so far show not a single tuplet number, a voice that overfills its bar lost a
    // flag, a beam or a bar line rather than numbers, and reading triplets into it would only hide that.
    bool numbered = false;
    for (int s = 0; s < partList->GetStaffCount() && !numbered; ++s)
        numbered = StaffHasTuplets(partList->GetStaffAt(s));
    if (!numbered)
        return;
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (unsigned char voice = 1; bar && voice <= CScBar::kVoiceCount; ++voice)
                FillVoiceToMeter(bar, voice);
        }
    }
}
