// Voices split by stem direction: the builder gives a staff's up-stem chords to one voice and its down-stem
// chords to another wherever two chords share a column somewhere in the bar. A single line whose stems turn
// with its pitch (three eighths high on the staff beamed below them, three lower beamed above) is split too,
// its high groups read as a second voice although no chord of another voice stands beside them. Where the
// line left in the first voice falls short of its bar and, given back those groups, is a bar of triplets that
// fills its meter, the groups were its own.

#include "recognition/builder/CLoadSem.h"

#include "recognition/diag/DiagLog.h"
#include "score/connectors/CScBeam.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"

#include <cstdlib>

namespace {

// The voice's beam groups under no tuplet number that no chord of another voice stands beside: each member a
// column's width or more from every chord and rest outside the voice.
QList<QList<CScBaseNote*>> LoneBeamGroups(CScBar* bar, unsigned char voice, int nColumn)
{
    QList<CScBaseNote*> others;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (note && CLoadSem::IsNoteOrRest(note) && !note->IsGrace() && note->GetVoice() != voice)
            others.append(note);
    }
    QList<QList<CScBaseNote*>> groups;
    QList<CScBeam*> seen;
    QList<CScObject*> notes;
    bar->GetVoiceNotes(voice, &notes, true);
    for (CScObject* object : notes) {
        auto* note = static_cast<CScBaseNote*>(object);
        CScBeam* beam = note->GetBeam();
        if (!beam || seen.contains(beam))
            continue;
        seen.append(beam);
        QList<CScBaseNote*> members;
        bool lone = true;
        for (CScBaseNote* member = beam->GetFirstNoteInBeam(); member && lone;
             member = beam->GetNextNoteInBeam(member)) {
            // A group under a number was read with that number in its voice.
            if (members.contains(member) || member->GetSuperBar() != bar || member->GetVoice() != voice ||
                member->GetTupletCount() > 0)
                lone = false;
            members.append(member);
            for (CScBaseNote* other : others)
                lone = lone && std::abs(other->GetBasePosX() - member->GetBasePosX()) >= nColumn;
        }
        if (lone && members.size() > 1)
            groups.append(members);
    }
    return groups;
}

void SetGroupsVoice(const QList<QList<CScBaseNote*>>& groups, unsigned char voice)
{
    for (const QList<CScBaseNote*>& group : groups) {
        for (CScBaseNote* note : group)
            note->SetVoice(voice);
    }
}

} // namespace

bool CLoadSem::ReturnLoneGroupsToShortVoice(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    const int meter = column ? column->GetBarDuration() : 0;
    if (meter <= 0 || !bar->HasMultipleVoices())
        return false;
    // Heads of two voices sounding together stand at most a head's width apart.
    const int nColumn = bar->GetLineSpace() + bar->GetLineSpace() / 2;
    for (unsigned char s = 1; s <= CScBar::kVoiceCount; ++s) {
        const int shortDuration = bar->GetVoiceDuration(s, true);
        if (shortDuration <= 0 || shortDuration >= meter)
            continue;
        for (unsigned char o = 1; o <= CScBar::kVoiceCount; ++o) {
            // The groups come from a voice that fills its bar as read: one over it wants triplets of its own.
            if (o == s || bar->GetVoiceDuration(o, true) != meter)
                continue;
            const QList<QList<CScBaseNote*>> groups = LoneBeamGroups(bar, o, nColumn);
            if (groups.isEmpty())
                continue;
            SetGroupsVoice(groups, s);
            bar->UpdateLayout(s, false);
            bar->UpdateLayout(o, false);
            if (FillVoiceToMeter(bar, s)) {
                DiagLogWrite(QStringLiteral("voices: bar %1: %2 beam groups of voice %3 return to voice %4, "
                                            "a bar of triplets")
                                 .arg(bar->GetBarNo())
                                 .arg(groups.size())
                                 .arg(o)
                                 .arg(s));
                return true;
            }
            SetGroupsVoice(groups, o);
            bar->UpdateLayout(s, false);
            bar->UpdateLayout(o, false);
        }
    }
    return false;
}
