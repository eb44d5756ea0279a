#include "score/staves/CScStaff.h"

#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"

#include "score/core/CScObjectAlias.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CPtrConvertor.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/CScBar.h"

#include <QPointer>
#include <QVector>

namespace {

unsigned char CurrentVoiceOf(CScScore* score)
{
    return score && score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
}

bool IsChordOrRest(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

// Whether the bar holds a chord or rest of the voice.
bool HasNoteOfVoice(CScBar* bar, unsigned char voice)
{
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (IsChordOrRest(sub) && sub->GetVoice() == voice)
            return true;
    }
    return false;
}

// The objects a bar-wise paste replaces: those of the current voice and those without a voice, or every
// object when no voice is current.
// A copy never carries the clef changes and volta brackets of its bars, so what the destination bar has of
// them stays: they belong to the bar, not to the music pasted over it, and would else be lost for good.
bool IsKeptByBarPaste(CScObject* object)
{
    if (object->IsKindOf(ScKind::kClef) || object->IsKindOf(ScKind::kEnding))
        return true;
    auto* alias = object->IsKindOf(ScKind::kMultiBarMsgAlias) ? qobject_cast<CScObjectAlias*>(object) : nullptr;
    CScObject* symbol = alias ? alias->GetOriginalObject() : nullptr;
    return symbol && symbol->IsKindOf(ScKind::kEnding);
}

void EmptyBarForPaste(CScBar* bar, unsigned char voice)
{
    QVector<CScObject*> going;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        const unsigned char own = sub->GetVoice();
        if ((voice == 0 || own == 0 || own == voice) && !IsKeptByBarPaste(sub))
            going.append(sub);
    }
    for (CScObject* object : going)
        object->Delete(false);
}

// The pasted chord sounds and reads as the destination part wants: the source staff kept the transposition
// its part had when it was copied.
void Respell(CScObject* copy, CScStaff* source, CScStaff* destination)
{
    auto* chord = qobject_cast<CScStem*>(copy);
    CScPart* part = destination ? destination->GetPart() : nullptr;
    if (!chord || !part)
        return;
    const short semitones = static_cast<short>(source->GetTransposeInCopy() - part->GetCurrentTranspose());
    const short steps = static_cast<short>(source->GetTransposeDiatInCopy() - part->GetCurrentDiat());
    if (semitones == 0 && steps == 0)
        return;
    for (int i = 0; i < chord->GetNoteHeadCount(); ++i) {
        if (CScNoteHead* head = chord->GetNoteHead(i))
            head->MoveChromatic(semitones, steps);
    }
}

void FinishPastedObject(CScObject* copy, CScStaff* source, CScStaff* destination, unsigned char voice,
                        bool transpose)
{
    if (auto* note = qobject_cast<CScBaseNote*>(copy)) {
        if (voice != 0)
            note->SetVoice(voice);
    }
    if (transpose)
        Respell(copy, source, destination);
}

// The copied line carries the length it spanned where it was copied from; the copy holds only the copied bars,
// where that length may not fit: the clone keeps the carried length instead of measuring it there.
void MarkSpannerForPaste(CScObject* object)
{
    if (auto* spanner = qobject_cast<CScMultiBarMsg*>(object))
        spanner->SetMultiBarMsgID(-1);
}

// A pasted line comes without the pieces that show it in its bars (an alias is never copied): its end is found
// again in the target staff from the length it spans, it gets its pieces, and its first piece takes the height
// the copied one stood at when it was last drawn selected (the end too, for a line within one system), so that
// it shows as it was copied.
void ShowPastedSpanners(const QVector<QPointer<CScMultiBarMsg>>& spanners)
{
    for (const QPointer<CScMultiBarMsg>& spanner : spanners) {
        if (!spanner || spanner->IsDeleted() || !spanner->GetStartBar())
            continue;
        spanner->UpdateEndFromInterDuration();
        spanner->CreateAliases(false);
        CScMultiBarMsgAlias* start = spanner->GetStartAlias();
        if (!start)
            continue;
        const int y = spanner->GetFirstAliasBasePosY();
        start->SetPosY(y);
        CScMultiBarMsgAlias* end = spanner->GetEndAlias();
        if (end && end != start && spanner->GetSegmentKind(start) == CScMultiBarMsg::SegmentWhole)
            end->SetPosY(y);
    }
}

int NoteDuration(CScObject* object)
{
    auto* note = qobject_cast<CScBaseNote*>(object);
    if (!note || note->IsGrace())
        return 0;
    return note->GetDuration(true);
}

} // namespace

bool CScStaff::HasRoomForDuration(CScBar* bar, int time, int duration)
{
    if (!bar || time < 0)
        return false;
    return time + duration <= bar->GetNominalDuration();
}

void CScStaff::PasteBarsFrom(CScStaff* source, int firstBar, bool voiceOnly, CMPtrArray* created, bool transpose,
                             bool flag)
{
    Q_UNUSED(created);
    Q_UNUSED(flag);
    if (!source || firstBar < 0)
        return;
    const unsigned char voice = CurrentVoiceOf(qobject_cast<CScScore*>(GetSuperObjectOfKind(ScKind::kScore)));
    CPtrConvertor map;
    QVector<CScBar*> changed;
    QVector<QPointer<CScMultiBarMsg>> spanners;
    for (int i = 0; i < source->GetBarCount(); ++i) {
        CScBar* from = source->GetBarAt(i);
        CScBar* to = GetBarAt(firstBar + i);
        if (!from || !to)
            break;
        if (voiceOnly && voice != 0 && !HasNoteOfVoice(from, voice))
            continue;
        EmptyBarForPaste(to, voice);
        for (CScObject* sub = from->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (voiceOnly && voice != 0 && !(IsChordOrRest(sub) && sub->GetVoice() == voice))
                continue;
            MarkSpannerForPaste(sub);
            CScObject* copy = map.CloneInto(sub, to);
            if (!copy)
                continue;
            copy->SetTimePosition(sub->GetStoredTimePosition());
            FinishPastedObject(copy, source, this, voice, transpose);
            to->AddSubObject(copy);
            if (auto* spanner = qobject_cast<CScMultiBarMsg*>(copy))
                spanners.append(spanner);
        }
        changed.append(to);
    }
    map.DeleteUnlinkedObjects();
    ShowPastedSpanners(spanners);
    for (CScBar* bar : changed) {
        bar->SortNotesByTime();
        // As for a note-flow paste: the column is spaced again and the system shares its width anew.
        bar->UpdateLayoutAndSpacing(0);
    }
}

CScBar* CScStaff::PasteNotesAt(CScStaff* source, CPtrConvertor* map, int barIndex, int time, bool content,
                               bool voiceOnly, bool flag3, CMPtrArray* created, bool transpose, bool flag)
{
    Q_UNUSED(content);
    Q_UNUSED(flag3);
    Q_UNUSED(created);
    Q_UNUSED(flag);
    CScBar* start = GetBarAt(barIndex);
    CScBar* from = source ? source->GetBarAt(0) : nullptr;
    if (!start || !from)
        return nullptr;
    CPtrConvertor ownMap;
    CPtrConvertor* links = map ? map : &ownMap;
    auto* score = qobject_cast<CScScore*>(GetSuperObjectOfKind(ScKind::kScore));
    const unsigned char voice = CurrentVoiceOf(score);
    CScBar* last = start;
    QVector<CScBar*> changed;
    QVector<QPointer<CScMultiBarMsg>> spanners;
    bool stopped = false;
    for (CScObject* sub = from->GetFirstSubObject(); sub && !stopped; sub = sub->GetNextObject()) {
        if (voiceOnly && voice != 0 && IsChordOrRest(sub) && sub->GetVoice() != voice)
            continue;
        // The bar the object's time falls into, counted from the start bar by the bars' nominal lengths.
        int at = time + std::max(0, sub->GetStoredTimePosition());
        int index = barIndex;
        CScBar* bar = start;
        while (bar && bar->GetNominalDuration() > 0 && at >= bar->GetNominalDuration()) {
            at -= bar->GetNominalDuration();
            bar = GetBarAt(++index);
        }
        if (!bar) {
            stopped = true;
            break;
        }
        const int duration = NoteDuration(sub);
        if (IsChordOrRest(sub) && !HasRoomForDuration(bar, at, duration)) {
            last = bar;
            stopped = true;
            break;
        }
        if (IsChordOrRest(sub)) {
            // The pasted note takes the place of what its voice held there.
            const unsigned char pastedVoice = voice != 0 ? voice : sub->GetVoice();
            QVector<CScObject*> going;
            for (CScObject* old = bar->GetFirstSubObject(); old; old = old->GetNextObject()) {
                if (!IsChordOrRest(old) || old->GetVoice() != pastedVoice)
                    continue;
                const int t = old->GetStoredTimePosition();
                if (t >= at && (t < at + duration || (duration == 0 && t == at)))
                    going.append(old);
            }
            for (CScObject* old : going)
                old->Delete(false);
        }
        MarkSpannerForPaste(sub);
        CScObject* copy = links->CloneInto(sub, bar);
        if (!copy)
            continue;
        // A copy forgets where it came from; the pasted one still has to become a whole-bar rest.
        auto* copiedRest = qobject_cast<CScRest*>(sub);
        auto* pastedRest = qobject_cast<CScRest*>(copy);
        if (copiedRest && pastedRest && copiedRest->IsMeasRestInCopy())
            pastedRest->SetMeasRestInCopy(true);
        copy->SetTimePosition(at);
        copy->SetBasePosX(at);
        // A symbol the paste made for its column stands at its alias's time there.
        if (auto* alias = qobject_cast<CScGuideMsgAlias*>(copy)) {
            if (CScGuideMsg* symbol = alias->GetOriginalMsg(); symbol && symbol->GetAliasCount() == 0)
                symbol->SetTimePosition(at);
        }
        FinishPastedObject(copy, source, this, voice, transpose);
        bar->AddSubObject(copy);
        if (auto* spanner = qobject_cast<CScMultiBarMsg*>(copy))
            spanners.append(spanner);
        if (!changed.contains(bar))
            changed.append(bar);
        last = bar;
    }
    links->DeleteUnlinkedObjects();
    ShowPastedSpanners(spanners);
    for (CScBar* bar : changed) {
        bar->SortNotesByTime();
        bar->ResetCopiedRests();
        // The column is spaced for its new notes and the system shares its width anew: a bar appended for
        // the paste would otherwise keep the narrow width it was made with and stand past the system's end.
        bar->UpdateLayoutAndSpacing(0);
    }
    if (stopped && score)
        emit score->noSpaceForNotes();
    return last;
}
