/*
 * Takes augmentation dots off chords in voices that run longer than their bar, where a chord of
 * another voice in the same column shares a head and carries the dot as well. Each bar of the page
 * being built is measured against its column's duration, voice by voice. Candidate chords are
 * gathered first, and the voice changes only if their dots add up to exactly its surplus.
 */
#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/VoiceNotes.h"

#include "recognition/diag/DiagLog.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <cstdlib>

namespace {

using VoiceNotes::VoiceChords;

// Whether the two chords stand in one column (their heads' places a staff space apart at most) and have a
// head of one pitch.
bool ShareAHead(CScBar* bar, CScBaseNote* a, CScBaseNote* b)
{
    auto* first = qobject_cast<CScStem*>(a);
    auto* second = qobject_cast<CScStem*>(b);
    // A distance of exactly one line space still counts as the same column.
    if (!first || !second || std::abs(a->GetBasePosX() - b->GetBasePosX()) > bar->GetLineSpace())
        return false;
    // One common key is enough, however many other heads the chords have; keys are compared, so a
    // C sharp matches a D flat.
    for (int i = 0; i < first->GetNoteHeadCount(); ++i) {
        for (int j = 0; j < second->GetNoteHeadCount(); ++j) {
            CScNoteHead* h = first->GetNoteHead(i);
            CScNoteHead* k = second->GetNoteHead(j);
            if (h && k && h->GetMIDIKey() == k->GetMIDIKey())
                return true;
        }
    }
    return false;
}

} // namespace

void CLoadSem::DropSharedDotsInOverfullVoices()
{
    CScScore* score = m_pScore;
    CScPartList* partList = score ? score->GetPartList() : nullptr;
    if (!partList)
        return;
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
            // An irregular bar gets meter 0 and is skipped below, having no set length to overrun.
            const int meter = column && column->IsRegularBar() ? column->GetBarDuration() : 0;
            // The pages before were mended when they were built.
            if (meter <= 0 || !bar->HasMultipleVoices() || !StandsOnPage(bar, m_pPage))
                continue;
            for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
                const int excess = bar->GetVoiceDuration(v, true) - meter;
                if (excess <= 0)
                    continue;
                // The chords of the voice whose dot a partner of another voice with room for it shares.
                QList<CScBaseNote*> shared;
                int dots = 0;
                for (CScBaseNote* chord : VoiceChords(bar, v)) {
                    if (chord->IsKindOf(ScKind::kRest) || chord->GetDotCount() != 1)
                        continue;
                    bool partner = false;
                    for (unsigned char w = 1; w <= CScBar::kVoiceCount && !partner; ++w) {
                        // A partner voice must itself fit the bar, so two voices that both overrun
                        // cannot take the dot from each other.
                        if (w == v || bar->GetVoiceDuration(w, true) > meter)
                            continue;
                        for (CScBaseNote* other : VoiceChords(bar, w)) {
                            if (other->GetDotCount() == 1 && ShareAHead(bar, chord, other)) {
                                partner = true;
                                break;
                            }
                        }
                    }
                    if (!partner)
                        continue;
                    shared.append(chord);
                    // What the dot alone adds: with a quarter of 480 ticks, a dotted one gives 720
                    // - 480 = 240.
                    dots += score->GetNoteTicks(chord->GetNoteType(), 1) -
                            score->GetNoteTicks(chord->GetNoteType(), 0);
                }
                // All or nothing: with an excess of 240 and two such quarters (480), nothing shows
                // which dot is surplus, so both stay.
                if (shared.isEmpty() || dots != excess)
                    continue;
                // Note type is kept and only the dot count drops to 0; the partner chord keeps its
                // dot.
                for (CScBaseNote* chord : shared)
                    chord->SetNoteDuration(chord->GetNoteType(), 0);
                bar->UpdateLayout(v, false);
                DiagLogWrite(QStringLiteral("voices: bar %1 voice %2: the dot of a head shared with another "
                                            "voice is that voice's (%3 chords)")
                                 .arg(bar->GetBarNo())
                                 .arg(v)
                                 .arg(shared.size()));
            }
        }
    }
}
