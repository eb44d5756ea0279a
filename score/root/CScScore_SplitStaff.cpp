// Splitting the music of one staff over two staves of its part: a copy of every bar goes to a new staff
// right below, then the notes are divided between the two by pitch or by voice.
#include "score/root/CScScore.h"
#include "score/root/SplitStaffRecord.h"

#include "score/barattributes/CScKeySignMsg.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"

#include <QVector>

namespace {

// Bit of a voice in the voice mask; voice 0 (no voice) never matches.
int VoiceBit(unsigned char voice)
{
    static const int kBits[] = {0, 1, 2, 4, 8, 16, 32, 64, 128};
    return voice < sizeof(kBits) / sizeof(kBits[0]) ? kBits[voice] : 0;
}

enum class HeadsDeleted
{
    kNone,
    kSome,
    kChord,
};

// Deletes the heads that match; a chord that would lose its last head is deleted whole instead, since a
// chord without heads is no note. After kChord the chord must not be touched: a delete may free it.
template <class Matches> HeadsDeleted DeleteHeads(CScStem* chord, Matches matches)
{
    QVector<CScNoteHead*> doomed;
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        if (matches(head))
            doomed.append(head);
    }
    if (doomed.isEmpty())
        return HeadsDeleted::kNone;
    if (doomed.size() == chord->GetNoteHeadCount()) {
        chord->Delete(true);
        return HeadsDeleted::kChord;
    }
    for (CScNoteHead* head : doomed)
        head->Delete(true);
    return HeadsDeleted::kSome;
}

void RecomputeStem(CScStem* chord)
{
    if (!chord->IsIndependentStemDir())
        chord->ApplyAutoDirection();
}

// The source staff keeps what is not moved: the chords of the voices not in the mask, the heads above the
// key.
bool ThinSourceBar(CScBar* bar, unsigned char splitKey, int voiceMask)
{
    QVector<CScStem*> chords;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* chord = qobject_cast<CScStem*>(sub))
            chords.append(chord);
    }
    bool deleted = false;
    for (CScStem* chord : chords) {
        if (voiceMask != 0) {
            if (VoiceBit(chord->GetVoice()) & voiceMask) {
                chord->Delete(true);
                deleted = true;
                continue;
            }
        } else {
            const HeadsDeleted result =
                DeleteHeads(chord, [splitKey](CScNoteHead* head) { return head->GetMIDIKey() <= splitKey; });
            deleted = deleted || result != HeadsDeleted::kNone;
            if (result == HeadsDeleted::kChord)
                continue;
        }
        RecomputeStem(chord);
    }
    return deleted;
}

// The new staff keeps only what moved: the chords and rests of the voices in the mask, or the heads at or
// below the key; everything else of the copied bar (texts, lyrics, marks of the bar) goes.
bool ThinTargetBar(CScBar* bar, unsigned char splitKey, int voiceMask)
{
    QVector<CScObject*> children;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        children.append(sub);
    bool notesDeleted = false;
    for (CScObject* sub : children) {
        if (auto* chord = qobject_cast<CScStem*>(sub)) {
            if (voiceMask != 0) {
                if (!(VoiceBit(chord->GetVoice()) & voiceMask)) {
                    chord->Delete(true);
                    notesDeleted = true;
                    continue;
                }
            } else {
                const HeadsDeleted result = DeleteHeads(
                    chord, [splitKey](CScNoteHead* head) { return head->GetMIDIKey() > splitKey; });
                notesDeleted = notesDeleted || result != HeadsDeleted::kNone;
                if (result == HeadsDeleted::kChord)
                    continue;
            }
            RecomputeStem(chord);
        } else if (qobject_cast<CScRest*>(sub)) {
            if (!(VoiceBit(sub->GetVoice()) & voiceMask)) {
                sub->Delete(true);
                notesDeleted = true;
            }
        } else {
            sub->Delete(true);
        }
    }
    return notesDeleted;
}

} // namespace

void CScScore::SplitStaff(CScStaff* staff, unsigned char splitKey, int voiceMask, bool createPianoStaff,
                          bool copyOnly)
{
    if (CScSelect* select = GetSelect(); select && select->IsAnySelected())
        select->ClearSelection(false);
    CScPart* part = staff ? staff->GetPart() : nullptr;
    CScPartList* partList = part ? part->GetPartList() : nullptr;
    if (!partList)
        return;
    CScStaff* newStaff = part->InsertStaff(staff->GetStaffIndexInPart() + 1);
    if (!newStaff)
        return;
    // The copy must hold every voice whatever voice the user works in: with a current voice the staff paste
    // would keep only that voice and put the copies into it.
    CScScoreHeadVoice* voices = GetHeadVoice();
    const unsigned char currentVoice = voices ? voices->GetCurrentVoice() : 0;
    if (voices)
        voices->SetCurrentVoice(0);
    newStaff->PasteBarsFrom(staff, 0, false, nullptr, false, false);
    if (voices)
        voices->SetCurrentVoice(currentVoice);

    int index = 0;
    for (CScBar* bar = staff->GetBarAt(0); bar; bar = bar->GetNextBar(), ++index) {
        CScBar* target = newStaff->GetBarAt(index);
        if (!target)
            break;
        // The moved notes are read in the key they were written in: a new bar takes its source bar's key,
        // which the copy of the bars' music does not carry.
        auto* key = qobject_cast<CScKeySignMsg*>(bar->GetKeySign());
        if (auto* newKey = qobject_cast<CScKeySignMsg*>(target->GetKeySign()); key && newKey) {
            newKey->SetAcciKind(key->GetAcciKind());
            newKey->SetAcciCount(key->GetAcciCount());
            newKey->SetMajor(key->IsMajor());
        }
        if (!copyOnly && ThinSourceBar(bar, splitKey, voiceMask))
            bar->ClearVoices(0, true);
        if (ThinTargetBar(target, splitKey, voiceMask))
            target->ClearVoices(0, true);
    }

    // The type first: a change of type puts the clef for a new score on every bar, which would turn the
    // moved notes of a bass staff into treble notes. A staff type of fixed clef has that clef in its bars.
    if (!createPianoStaff && newStaff->GetStaffType() != staff->GetStaffType())
        newStaff->ChangeStaffType(staff->GetStaffType(), true);
    if (CScBar* first = staff->GetBarAt(0))
        newStaff->SetAllClefs(first->GetClefType());
    for (int i = 0; i < partList->GetStaffCount(); ++i) {
        if (CScStaff* each = partList->GetStaffAt(i))
            each->RepairConnections();
    }
    CScSystem* firstSystem = partList->GetFirstSystem();
    if (!firstSystem || !firstSystem->IsKindOf(ScKind::kOssiaSystem))
        FitPagesFrom(nullptr, true, -1, true, true, true);
}

void* PrepareSplitStaffRecord(CScScore* score, int, void* data)
{
    const auto* given = static_cast<const ScSplitStaffRecord*>(data);
    auto* staff = given ? qobject_cast<CScStaff*>(FindSameObjectInScore(score, given->pStaff)) : nullptr;
    if (!staff)
        return nullptr;
    auto* mapped = new ScSplitStaffRecord(*given);
    mapped->pStaff = staff;
    return mapped;
}

void CompleteSplitStaff(CScScore* score, int, void* data)
{
    const auto* record = static_cast<const ScSplitStaffRecord*>(data);
    // A staff of another score is no staff of this one: a record that was not mapped here changes nothing.
    if (!record || !record->pStaff || record->pStaff->GetSuperObjectOfKind(ScKind::kScore) != score)
        return;
    score->SplitStaff(record->pStaff, static_cast<unsigned char>(record->nSplitKey & 0xFF),
                      record->nVoiceMask, record->bCreatePianoStaff != 0, record->bCopyOnly != 0);
}

void FreeSplitStaffRecord(CScScore*, int, void* data)
{
    delete static_cast<ScSplitStaffRecord*>(data);
}
