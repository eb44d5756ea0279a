/*
 * Measures how much time the voices of a bar fill, collects their notes, re-derives pitches after
 * a clef change and finds the note or rest nearest a place. Each of these walks the bar's
 * sub-object list from the first object on and lets only chords and rests count as notes, so the
 * results follow list order. Durations are sums of ticks that the score supplies. The voice
 * queries leave grace notes out and read a note without a voice as voice 1.
 */
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>

namespace {

// Every cast to CScBaseNote below relies on this test having passed first.
bool IsNoteOrRest(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

// A note without a voice of its own is read as voice 1.
unsigned char VoiceOf(CScBaseNote* note)
{
    const unsigned char voice = note->GetVoice();
    return voice == 0 ? 1 : voice;
}

// Takes no null: callers run IsNoteOrRest on the object beforehand.
bool IsHiddenRest(CScObject* object)
{
    return object->IsKindOf(ScKind::kRest) && !object->IsVisible();
}

// The value comes from note type and dots alone, and is 0 when the bar has no score.
int NoteTicks(CScScore* score, CScBaseNote* note)
{
    return score ? score->GetNoteTicks(note->GetNoteType(), static_cast<char>(note->GetDotCount())) : 0;
}

} // namespace

CMFraction CScBar::GetTimeSignFraction() const
{
    if (auto* time = qobject_cast<CScTimeSignMsg*>(m_pTimeSign.data()))
        return time->GetFraction();
    // Without a time signature the bar reads as 4/4, so GetBeamGroups still has a fraction to pick
    // its default rule by.
    return CMFraction(4, 4);
}

// Voice 0 yields 0 here, whereas GetVoiceNotes takes 0 to mean all voices.
int CScBar::GetVoiceDuration(unsigned char voice, bool hiddenRestsToo)
{
    if (voice == 0)
        return 0;
    CScScore* score = GetScore();
    int total = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsNoteOrRest(sub) || (!hiddenRestsToo && IsHiddenRest(sub)))
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        if (!note->IsGrace() && VoiceOf(note) == voice)
            total += NoteTicks(score, note);
    }
    return total;
}

// Appends without clearing the list, in sub-object order; a caller that needs time order sorts
// afterwards, as UpdateBeamGroups does.
void CScBar::GetVoiceNotes(unsigned char voice, QList<CScObject*>* notes, bool hiddenRestsToo)
{
    if (!notes)
        return;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsNoteOrRest(sub) || (!hiddenRestsToo && IsHiddenRest(sub)))
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        if (!note->IsGrace() && (voice == 0 || VoiceOf(note) == voice))
            notes->append(sub);
    }
}

int CScBar::GetLongestVoiceDuration()
{
    int longest = 0;
    // Hidden rests count too, so a voice padded with them keeps its full length.
    for (unsigned char voice = 1; voice <= kVoiceCount; ++voice)
        longest = std::max(longest, GetVoiceDuration(voice, true));
    return longest;
}

int CScBar::GetGuideBarMaxDuration()
{
    if (CScGuideBar* column = GetSuperGuideBar())
        return column->GetMaxVisibleBarDuration();
    return GetFilledDuration();
}

// Re-derives the pitch of the chords to the right of x, up to the next clef. Returns true only if
// no later clef stopped the walk, meaning the new clef still holds at the bar's end.
bool CScBar::ApplyClefChange(unsigned char newClef, unsigned char prevClef, short x, int /*mode*/)
{
    // Drum, tablature and number staves have no pitches to re-derive.
    if (newClef == 13 || newClef == 15 || newClef == 16)
        return false;
    // A negative x stands for the bar head; a change further in leaves the bar's own clef type
    // alone.
    if (x < 0)
        SetClefType(newClef);
    const int shift = CScNoteHead::GetClefStepOffset(newClef) - CScNoteHead::GetClefStepOffset(prevClef);
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kClef) && sub->GetPosX() > x)
            return false;
        if (!sub->IsKindOf(ScKind::kStem) || sub->GetPosX() <= x)
            continue;
        auto* chord = static_cast<CScStem*>(sub);
        for (int i = 0; i < chord->GetNoteHeadCount(); ++i) {
            CScNoteHead* head = chord->GetNoteHead(i);
            if (!head)
                continue;
            // The head keeps its place on the staff; under the new clef that place is another step. A sign
            // printed at the head is still its own at the new step: only a head without one takes the
            // accidental in force there.
            const bool ownSign = head->IsShowVariety() || head->IsForcedShowVariety();
            // Read before SetDiat, while the head still has its old step.
            const short sign = ownSign ? head->CalcVarietyKind(false) : 0;
            // With a shift of -12, step 35 becomes 23, while step 5 would give -7 and is held at
            // 0.
            const int step = std::clamp(static_cast<int>(head->GetDiat()) + shift, 0, 74);
            head->SetDiat(static_cast<unsigned char>(step));
            // The sign is set just for UpdateMIDIKey and put back to -1 right after.
            head->SetViewVarietyKind(sign > 0 ? sign : -1);
            head->UpdateMIDIKey();
            head->SetViewVarietyKind(-1);
        }
    }
    return true;
}

void CScBar::ConvertToStaffType(int type)
{
    if (type == 2)
        SetStaffLineKind(2);
}

// On equal distance the earlier object in the list wins: for x 100, notes at 90 and 110 give
// whichever is listed first. Null means the bar has no chord or rest apart from grace notes.
CScObject* CScBar::FindNoteAtPosX(int x)
{
    CScObject* best = nullptr;
    int bestDistance = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsNoteOrRest(sub) || static_cast<CScBaseNote*>(sub)->IsGrace())
            continue;
        const int distance = std::abs(sub->GetOffsetPoint().x() - x);
        if (!best || distance < bestDistance) {
            best = sub;
            bestDistance = distance;
        }
    }
    return best;
}

// Unlike FindNoteAtPosX, this weighs both axes and accepts grace notes. pHead may be null; it
// receives a head only when the nearest object is a chord.
CScObject* CScBar::FindInsertPosAtPoint(CMPoint point, CScObject** pHead)
{
    if (pHead)
        *pHead = nullptr;
    CScObject* best = nullptr;
    long long bestDistance = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsNoteOrRest(sub))
            continue;
        const CMPoint offset = sub->GetOffsetPoint();
        // Squares are compared, so no root is needed; 64 bits hold them where int would overflow,
        // as with 50000 * 50000.
        const long long dx = offset.x() - point.x();
        const long long dy = offset.y() - point.y();
        const long long distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = sub;
            bestDistance = distance;
        }
    }
    if (pHead && best && best->IsKindOf(ScKind::kStem)) {
        auto* chord = static_cast<CScStem*>(best);
        int bestDy = 0;
        for (int i = 0; i < chord->GetNoteHeadCount(); ++i) {
            CScNoteHead* head = chord->GetNoteHead(i);
            if (!head)
                continue;
            const int dy = std::abs(head->GetPosY() - point.y());
            if (!*pHead || dy < bestDy) {
                *pHead = head;
                bestDy = dy;
            }
        }
    }
    return best;
}
