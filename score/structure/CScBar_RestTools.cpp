// Tool edits of the bars of a selection: rests taken out with the chords closing the gaps, tied chords
// merged into one note value, and the small horizontal nudge of selected notes.
#include "score/structure/CScBar.h"

#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadVoice.h"

#include <QPointer>
#include <QVector>
#include <algorithm>

namespace {

// Voice 0 stands for every voice.
QVector<unsigned char> VoicesOf(CScBar* bar)
{
    CScScore* score = bar->GetScore();
    const unsigned char current = score && score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
    // A current voice outside 1..kVoiceCount, or a score without a head voice, selects all voices.
    if (current >= 1 && current <= CScBar::kVoiceCount)
        return {current};
    QVector<unsigned char> all;
    for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v)
        all.append(v);
    return all;
}

// Deleted objects can still be met in the bar's list, so being a chord or rest is not enough. The
// callers' static casts to CScBaseNote rest on this kind test.
bool IsLiveNote(CScObject* object)
{
    return object && !object->IsDeleted() &&
           (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

// The vector is a snapshot, so callers can delete or move notes while going through it without
// disturbing the walk over the bar's list. Notes at the same time keep their list order.
QVector<CScBaseNote*> NotesOfVoice(CScBar* bar, unsigned char voice)
{
    QVector<CScBaseNote*> notes;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsLiveNote(sub))
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        if (note->GetVoice() == voice && !note->IsGrace())
            notes.append(note);
    }
    std::stable_sort(notes.begin(), notes.end(), [](CScBaseNote* a, CScBaseNote* b) {
        return a->GetTimePosition() < b->GetTimePosition();
    });
    return notes;
}

// The chord every head of the chord is tied to, when each head starts exactly one tie (and carries no
// other) and all those ties end in one chord; else null.
CScStem* UniformlyTiedChord(CScStem* chord)
{
    CScStem* target = nullptr;
    const int count = chord->GetNoteHeadCount();
    if (count == 0)
        return nullptr;
    for (int h = 0; h < count; ++h) {
        CScNoteHead* head = chord->GetNoteHead(h);
        // A head in the middle of a tied run both ends and starts a tie, so it fails here. A run
        // is therefore merged from its first chord, which takes over the onward ties and then
        // passes this test again.
        if (!head || head->GetTieCount() != 1)
            return nullptr;
        CScTie* tie = head->GetTie(0);
        if (!tie || tie->GetStartNoteHead() != head || !tie->GetEndNoteHead())
            return nullptr;
        CScStem* end = tie->GetEndNoteHead()->GetSuperStem();
        // Heads tied into different chords cannot be merged as one unit, so the first mismatch
        // ends the search.
        if (!end || (target && end != target))
            return nullptr;
        target = end;
    }
    return target;
}

// Merges second into first when the ties allow it and the summed length is one note value; true when merged
// with every onward tie taken over, so that first may absorb its next chord as well.
bool MergeTiedPair(CScBar* bar, CScStem* first, bool* merged)
{
    *merged = false;
    CScScore* score = bar->GetScore();
    CScStem* second = UniformlyTiedChord(first);
    // The second chord must be in this same bar, so ties over the barline stay. Equal head counts
    // are required because a head of the second chord without a partner in the first would vanish
    // with it.
    if (!score || !second || second == first || second->GetSuperObject() != bar || second->IsDeleted() ||
        second->GetVoice() != first->GetVoice() || second->IsGrace() ||
        second->GetNoteHeadCount() != first->GetNoteHeadCount() || first->GetTupletCount() > 0 ||
        second->GetTupletCount() > 0)
        return false;
    const int firstTicks = first->GetDuration(true);
    // The second chord has to begin exactly where the first one ends; otherwise the merged length
    // would cover a gap or an overlap.
    if (second->GetTimePosition() != first->GetTimePosition() + firstTicks)
        return false;
    const int sum = firstTicks + second->GetDuration(true);
    unsigned char type = 0;
    unsigned char dots = 0;
    score->GetDurationCodeForTicks(sum, &type, &dots);
    // Converting back to ticks catches sums that no single value can express. With a whole note of
    // 1920, 480 + 240 = 720 is a dotted quarter and passes, while 480 + 120 = 600 is no note value
    // and the pair is left tied.
    if (score->GetNoteTicks(type, static_cast<char>(dots)) != sum)
        return false;

    // The ties onward from the second chord, by the head of the first chord they come to start at.
    QVector<QPair<CScNoteHead*, CScTie*>> onward;
    QVector<CScTie*> between;
    // The unchecked pointers rest on UniformlyTiedChord, which has already proved that each head
    // has one tie with an end head. Everything is collected before the first tie is deleted, since
    // the onward ties are reached through those ties.
    for (int h = 0; h < first->GetNoteHeadCount(); ++h) {
        CScNoteHead* head = first->GetNoteHead(h);
        CScTie* tie = head->GetTie(0);
        between.append(tie);
        if (CScTie* next = tie->GetEndNoteHead()->GetTieStartingHere())
            onward.append({head, next});
    }
    const bool allTiedOn = onward.size() == second->GetNoteHeadCount();
    for (CScTie* tie : between)
        tie->Delete(true);
    // Onward ties move over only when all heads have one, because a partly tied chord could not be
    // absorbed further anyway. They are detached from the old heads before the second chord is
    // deleted.
    if (allTiedOn) {
        for (const auto& pair : onward) {
            CScTie* tie = pair.second;
            if (CScNoteHead* old = tie->GetStartNoteHead())
                old->RemoveTie(tie);
            tie->SetStartNoteHead(pair.first);
            pair.first->AddTie(tie);
        }
    }
    second->Delete(true);
    first->ChangeDuration(type, dots, true);
    *merged = true;
    // False does not mean that nothing happened: the last merge of a run also returns false, and
    // only *merged tells the two cases apart.
    return allTiedOn;
}

} // namespace

void CScBar::RemoveRests()
{
    // Measured before any rest goes: a voice whose last rest ends the bar gives that time to its last chord.
    const int filledEnd = GetFilledDuration();
    for (unsigned char voice : VoicesOf(this)) {
        bool changed = false;
        QVector<CScBaseNote*> chords;
        for (CScBaseNote* note : NotesOfVoice(this, voice)) {
            if (note->IsKindOf(ScKind::kRest)) {
                note->Delete(true);
                changed = true;
            } else {
                chords.append(note);
            }
        }
        // Take a rest at 0, a chord of 480 at 480, a rest at 960 and a chord of 480 at 1440, with
        // the bar filled to 1920. The first chord moves to 0 and grows to 1440; the second already
        // fills 1440 to 1920 and is left alone.
        for (int i = 0; i < chords.size(); ++i) {
            CScBaseNote* chord = chords[i];
            // Only the first chord moves. The others keep their time, and each gap is closed by
            // lengthening the chord before it. The last chord runs to the end of the fullest
            // voice, since filledEnd is measured over all of them.
            const int start = i == 0 ? 0 : chord->GetTimePosition();
            const int end = i + 1 < chords.size() ? chords[i + 1]->GetTimePosition() : filledEnd;
            if (start != chord->GetTimePosition()) {
                chord->SetTimePosition(start);
                // The horizontal offset belonged to the old time slice, so it is dropped with the
                // move.
                chord->SetTimeSliceOffsetX(0);
                changed = true;
            }
            // Two chords at the same time give an end equal to the start; the guard keeps such a
            // chord from being given a length of zero.
            if (end > start && end - start != chord->GetDuration(true)) {
                chord->SetDurationTicks(end - start);
                changed = true;
            }
        }
        if (changed) {
            // Times have changed, so the list is put back in time order before the layout walks
            // it.
            SortNotesByTime();
            UpdateLayout(voice, false);
        }
    }
}

void CScBar::CombineTiedNotes()
{
    for (unsigned char voice : VoicesOf(this)) {
        bool changed = false;
        // A merge deletes the chord it absorbs, which a walk outside a transaction must not meet again.
        QVector<QPointer<CScBaseNote>> notes;
        for (CScBaseNote* note : NotesOfVoice(this, voice))
            notes.append(note);
        for (const QPointer<CScBaseNote>& note : notes) {
            auto* chord = qobject_cast<CScStem*>(note.data());
            // An absorbed chord is met here either as a null pointer, if the object is gone, or as
            // one marked deleted, if it is still held.
            if (!chord || chord->IsDeleted())
                continue;
            bool merged = false;
            // Each pass lets the chord absorb its next neighbour. Four tied quarters of 480 grow
            // to 960, 1440 and 1920, and the third merge returns false because no tie leads on.
            while (MergeTiedPair(this, chord, &merged))
                changed = true;
            // The final merge of a run ends the loop without entering its body, so a lone merged
            // pair is noticed only here.
            changed = changed || merged;
        }
        if (changed)
            UpdateLayout(voice, false);
    }
}

void CScBar::NudgeSelectedNotes(int delta, QVector<CScBaseNote::LyricMove>* reports)
{
    QVector<CScBaseNote*> notes;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsLiveNote(sub) || !sub->IsInCurrentVoice())
            continue;
        // A chord counts as selected when it is selected itself or when at least one of its heads
        // is, and then the whole chord moves.
        bool counted = sub->IsSelected();
        if (auto* chord = qobject_cast<CScStem*>(sub)) {
            for (int h = 0; h < chord->GetNoteHeadCount() && !counted; ++h)
                counted = chord->GetNoteHead(h)->IsSelected();
        }
        if (counted)
            notes.append(static_cast<CScBaseNote*>(sub));
    }
    if (delta < 1)
        std::reverse(notes.begin(), notes.end());
    for (CScBaseNote* note : notes) {
        const int oldX = note->GetPosX();
        // Invalidated both before and after the move, so that the old place and the new one are
        // repainted.
        note->Invalidate();
        note->SetTimeSliceOffsetX(static_cast<short>(note->GetTimeSliceOffsetX() + delta));
        note->Invalidate();
        // The lyrics are told the distance the note really moved, taken from its x before and
        // after, rather than delta itself.
        note->CollectLyricsAtTime(note->GetPosX() - oldX, reports);
    }
}

// Gives the ticks from the note's end to the next beat, or 0 when the end is on a beat or past the
// last one. In 4/4 with a whole note of 1920, a note of 240 at time 0 ends at 240 and gets 480 -
// 240 = 240.
int CScBar::GetTimeToNextBeat(CScBaseNote* note)
{
    if (!note)
        return 0;
    CScScore* score = GetScore();
    const int whole = score ? score->GetWholeNoteTicks() : 1920;
    auto* time = qobject_cast<CScTimeSignMsg*>(GetTimeSign());
    const int up = time ? time->GetTimeUp() : 4;
    const int down = time ? time->GetTimeDn() : 4;
    if (down <= 0 || whole <= 0)
        return 0;
    // The beat boundaries after the bar's start, in ticks.
    QVector<int> beats;
    if (time && time->HasMixedPart(0)) {
        CMFraction sum(0, 1);
        for (int part = 0; part < 4 && time->HasMixedPart(part); ++part)
            sum = sum + CMFraction(time->GetMixedTimeUpAt(part), time->GetMixedTimeDnAt(part));
        // The parts are used only when they add up to the signature itself; otherwise the list
        // stays empty and plain beats are taken below. For 5/8 made of 1/4 + 3/8 the boundaries
        // are 480, 720, 960 and 1200 instead of steps of 240.
        if (sum == CMFraction(up, down)) {
            int start = 0;
            for (int part = 0; part < 4 && time->HasMixedPart(part); ++part) {
                const int beat = whole / time->GetMixedTimeDnAt(part);
                for (int k = 1; k <= time->GetMixedTimeUpAt(part); ++k)
                    beats.append(start + k * beat);
                start += time->GetMixedTimeUpAt(part) * beat;
            }
        }
    }
    if (beats.isEmpty()) {
        const int beat = whole / down;
        // Testing beat > 0 covers a lower number greater than the whole note's ticks, where the
        // division gives 0. The list then stays empty and the result is 0.
        for (int k = 1; k <= up && beat > 0; ++k)
            beats.append(k * beat);
    }
    const int end = note->GetTimePosition() + note->GetDuration(true);
    if (end <= 13)
        return 0;
    for (int b : beats) {
        // An end up to 13 ticks to either side of a beat counts as on it: 470 against 480 returns
        // 0 instead of asking for a filler of 10 ticks. The boundaries ascend, so the first one
        // past the end is the nearest.
        if (std::abs(end - b) <= 13)
            return 0;
        if (b > end)
            return b - end;
    }
    return 0;
}

void CScBar::ResetCopiedRests()
{
    if (IsScanMode())
        return;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* rest = qobject_cast<CScRest*>(sub);
        if (!rest || rest->IsDeleted() || !rest->IsMeasRestInCopy())
            continue;
        // The flag is cleared on each marked rest, whether or not its length changes, so a second
        // call leaves the rest alone. The length is reset only when neither lookup finds a
        // neighbouring note.
        rest->SetMeasRestInCopy(false);
        if (!rest->GetPrevNote(false, true, false) && !rest->GetNextNote(false, true, false))
            rest->SetNoteDuration(1, 0);
    }
}

// Time and voice are set before the copy joins the bar, so it enters the list with its final
// place. No layout is run here; that is left to the caller. Null comes back when there is no note
// or the clone is not a note.
CScBaseNote* CScBar::CloneNote(CScBaseNote* note, int time, unsigned char voice, void* copyMap)
{
    auto* copy = note ? qobject_cast<CScBaseNote*>(note->Clone(this, copyMap)) : nullptr;
    if (!copy)
        return nullptr;
    copy->SetSelected(false);
    copy->SetTimePosition(time);
    copy->SetVoice(voice);
    AddSubObject(copy);
    return copy;
}
