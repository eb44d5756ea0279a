// Commands that act on runs of selected chords: the chords of a selection scope in reading order, cut into
// runs of chords that follow each other in one voice.
#include "score/root/CScScore.h"

#include "score/dynamics/CScDynamicMsg.h"
#include "score/root/LineSpannerPlacement.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <QVector>

namespace {

using NoteList = QVector<CScBaseNote*>;

// Reading order: bar number, then x in the scan layout (where x is what the page shows) and time otherwise.
// An exchange sort over all pairs, as the commands have always ordered them; a note without a bar ends the
// inner pass of its pair.
void SortNotes(NoteList* list, bool byTime)
{
    for (int i = 0; i < list->size(); ++i) {
        for (int j = i + 1; j < list->size(); ++j) {
            CScBaseNote* a = (*list)[i];
            CScBaseNote* b = (*list)[j];
            CScBar* barA = a->GetSuperBar();
            CScBar* barB = b->GetSuperBar();
            if (!barA || !barB)
                break;
            const int numberA = barA->GetColumnBarNo();
            const int numberB = barB->GetColumnBarNo();
            bool swap = numberB < numberA;
            if (numberA == numberB)
                swap = byTime ? b->GetTimePosition() < a->GetTimePosition() : b->GetPosX() < a->GetPosX();
            if (swap)
                std::swap((*list)[i], (*list)[j]);
        }
    }
}

NoteList CollectScopeNotes(CScScore* score, int scope, bool withRests, unsigned char voice)
{
    CMPtrArray objects;
    CScSelect* select = score->GetSelect();
    select->CollectObjectsOfKind(scope, &objects, ScKind::kStem, voice);
    if (withRests)
        select->CollectObjectsOfKind(scope, &objects, ScKind::kRest, voice);
    NoteList list;
    for (int i = 0; i < objects.GetSize(); ++i) {
        auto* note = qobject_cast<CScBaseNote*>(static_cast<CScObject*>(objects.GetAt(i)));
        if (note && !list.contains(note))
            list.append(note);
    }
    return list;
}

bool IsRest(CScBaseNote* note)
{
    return qobject_cast<CScRest*>(note) != nullptr;
}

// The next chord of the note's voice, across bars: rests in between are passed over while passRests says
// so; otherwise an unselected rest ends the search.
CScBaseNote* NextChordOf(CScBaseNote* note, bool anyRest)
{
    for (CScBaseNote* next = note->GetNextNote(true, true, true); next;
         next = next->GetNextNote(true, true, true)) {
        if (!IsRest(next))
            return next;
        if (!anyRest && !next->IsSelected())
            return nullptr;
    }
    return nullptr;
}

// The next chord in the same bar and voice; a rest there counts as none.
CScBaseNote* NextChordInBar(CScBaseNote* note)
{
    CScBaseNote* next = note->GetNextNote(false, true, false);
    return next && !IsRest(next) ? next : nullptr;
}

CScPart* PartOf(CScObject* object)
{
    return qobject_cast<CScPart*>(object->GetSuperObjectOfKind(ScKind::kPart));
}

// The spanner of the template's kind that starts in the bar at the time, other than the template itself.
CScObject* SpannerStartingAt(CScBar* bar, CScObject* templateSpanner, int time)
{
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub != templateSpanner && sub->IsKindOf(templateSpanner->GetObjectKind()) &&
            sub->GetTimePosition() == time)
            return sub;
    }
    return nullptr;
}

} // namespace

bool CScScore::ToggleSlursOnSelection(int scope, bool add)
{
    const unsigned char voice = GetHeadVoice()->GetCurrentVoice();
    NoteList list = CollectScopeNotes(this, scope, false, voice);
    SortNotes(&list, !IsScanAppMode());
    bool removed = false;
    while (!list.isEmpty()) {
        CScBaseNote* start = list.first();
        CScBaseNote* end = nullptr;
        if (start->GetSuperBar()) {
            CScBaseNote* expected = NextChordOf(start, true);
            for (int i = 1; i < list.size() && expected;) {
                if (list[i] != expected) {
                    ++i;
                    continue;
                }
                // Only the run's two ends matter: a member between them leaves the list.
                if (end) {
                    const int at = list.indexOf(end);
                    list.removeAt(at);
                    if (at < i)
                        --i;
                }
                end = list[i];
                expected = NextChordOf(end, false);
                ++i;
            }
        }
        auto* first = qobject_cast<CScStem*>(start);
        auto* last = qobject_cast<CScStem*>(end);
        if (first && last && first != last && PartOf(first) && PartOf(first) == PartOf(last)) {
            if (add) {
                first->Invalidate();
                // The systems a long slur passes over whole get a curve each, drawn where no chord is.
                if (CScSlur* slur = AddSlur(first, last))
                    slur->AddMiddleSystemCurves();
                first->Invalidate();
            } else {
                for (int s = 0; s < first->GetSlurCount(); ++s) {
                    CScSlur* slur = first->GetSlur(static_cast<short>(s));
                    if (!slur)
                        continue;
                    const bool joins = (slur->GetStartStem() == first && slur->GetEndStem() == last) ||
                                       (slur->GetStartStem() == last && slur->GetEndStem() == first);
                    if (joins) {
                        slur->Invalidate();
                        slur->Delete(true);
                        removed = true;
                        break;
                    }
                }
            }
        }
        if (end)
            list.removeAll(end);
        list.removeAll(start);
    }
    return removed;
}

bool CScScore::ApplySpannerToSelection(int scope, CScObject* templateSpanner, bool restsCount)
{
    if (!templateSpanner)
        return false;
    const unsigned char voice = GetHeadVoice()->GetCurrentVoice();
    NoteList list = CollectScopeNotes(this, scope, true, voice);
    if (voice == 0) {
        // Every voice: the notes sounding with a collected one belong to the run too.
        const NoteList collected = list;
        for (CScBaseNote* note : collected) {
            if (IsRest(note) && !restsCount)
                continue;
            CScBar* bar = note->GetSuperBar();
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                if (sub->GetTimePosition() > note->GetTimePosition())
                    break;
                auto* other = qobject_cast<CScBaseNote*>(sub);
                if (other && sub->GetTimePosition() == note->GetTimePosition() && !list.contains(other))
                    list.append(other);
            }
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](CScBaseNote* note) { return note->IsGrace(); }),
               list.end());
    SortNotes(&list, !IsScanAppMode());
    bool changed = false;
    while (!list.isEmpty()) {
        CScBaseNote* start = list.takeFirst();
        if ((IsRest(start) && !restsCount) || !start->GetSuperBar())
            continue;
        CScBaseNote* end = nullptr;
        for (CScBaseNote* next = start->GetNextNote(true, voice != 0, false); next && list.contains(next);
             next = next->GetNextNote(true, voice != 0, false)) {
            list.removeAll(next);
            if (!IsRest(next) || restsCount)
                end = next;
        }
        // A run changes when its spanner is put on or taken off.
        if (CreateSpannerBetweenNotes(templateSpanner, start, end ? end : start))
            changed = true;
    }
    return changed;
}

bool CScScore::CreateSpannerBetweenNotes(CScObject* templateSpanner, CScObject* first, CScObject* last)
{
    auto* from = qobject_cast<CScBaseNote*>(first);
    auto* to = qobject_cast<CScBaseNote*>(last ? last : first);
    auto* pattern = qobject_cast<CScMultiBarMsg*>(templateSpanner);
    CScBar* bar = from ? from->GetSuperBar() : nullptr;
    if (!pattern || !bar || !to || !to->GetSuperBar())
        return false;
    // The notes may come in either order (a selection read backwards): the spanner runs forward in time.
    const auto orderKey = [](CScBaseNote* note) {
        return std::make_tuple(note->GetSuperBar()->GetBarNo(), note->GetTimePosition(), note->GetVoice());
    };
    if (orderKey(to) < orderKey(from)) {
        std::swap(from, to);
        bar = from->GetSuperBar();
    }
    // Two notes at one time of one bar (chords of two voices) are one note: the one that lasts longer to its
    // next onset, the later one on equality.
    if (from != to && to->GetSuperBar() == bar && to->GetTimePosition() == from->GetTimePosition()) {
        CScBaseNote* kept = from->GetTimeToNextOnset() > to->GetTimeToNextOnset() ? from : to;
        from = kept;
        to = kept;
    }
    // A spanner of the kind that starts at the note is taken off; else a copy of the template is put on.
    const bool hairpin = templateSpanner->IsKindOf(ScKind::kCrescendo);
    if (CScObject* existing = SpannerStartingAt(bar, templateSpanner, from->GetTimePosition())) {
        existing->Delete(true);
        if (hairpin) {
            AlignDynamicToHairpin(from, false);
            AlignDynamicToHairpin(to, true);
        }
        return true;
    }
    CScObject* spanner = CreateScObject(templateSpanner->metaObject(), bar);
    if (!spanner)
        return false;
    spanner->CopyData(templateSpanner);
    if (!AttachSymbolToNotes(spanner, from, to)) {
        spanner->Delete(false);
        return false;
    }
    PlaceLineSpannerByKind(qobject_cast<CScMultiBarMsg*>(spanner), from, to);
    if (hairpin) {
        AlignDynamicToHairpin(from, false);
        AlignDynamicToHairpin(to, true);
    }
    bar->Invalidate();
    return true;
}

void CScScore::AlignDynamicToHairpin(CScObject* note, bool end)
{
    auto* base = qobject_cast<CScBaseNote*>(note);
    CScBar* bar = base ? base->GetSuperBar() : nullptr;
    CScSystemStaff* staff = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!bar)
        return;
    const int firstBarNo = staff && staff->GetBarAt(0) ? staff->GetBarAt(0)->GetBarNo() : bar->GetBarNo();
    const int time = base->GetTimePosition();
    CScDynamicMsg* dynamic = nullptr;
    CScBar* found = nullptr;
    for (CScBar* b = bar; b && !dynamic && b->GetBarNo() >= firstBarNo; b = end ? nullptr : b->GetPrevBar()) {
        for (CScObject* sub = b->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* candidate = qobject_cast<CScDynamicMsg*>(sub);
            if (!candidate || candidate->IsDeleted())
                continue;
            const int at = candidate->GetTimePosition();
            // The end looks for one at its note; the start for the last one not after its note.
            if (end ? at == time : (b != bar || at <= time))
                dynamic = candidate;
        }
        found = b;
    }
    if (!dynamic)
        return;
    for (CScObject* sub = found->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (!chord || chord->IsDeleted() || chord->IsGrace() || chord->GetTimePosition() != dynamic->GetTimePosition())
            continue;
        CMPoint point(chord->GetPosX() + chord->GetTopPoint().x(), 0);
        dynamic->Invalidate();
        dynamic->PlaceInBar(found, &point, true, 0);
        dynamic->Invalidate();
        return;
    }
}

void CScScore::JoinSelectedChords(int scope)
{
    const unsigned char voice = GetHeadVoice()->GetCurrentVoice();
    NoteList list = CollectScopeNotes(this, scope, false, voice);
    SortNotes(&list, true);
    while (!list.isEmpty()) {
        CScBaseNote* start = list.first();
        if (start && start->GetSuperBar() && NextChordInBar(start)) {
            CScBaseNote* end = nullptr;
            CScBaseNote* expected = NextChordInBar(start);
            for (int i = 1; i < list.size() && expected;) {
                if (list[i] != expected) {
                    ++i;
                    continue;
                }
                if (end) {
                    const int at = list.indexOf(end);
                    list.removeAt(at);
                    if (at < i)
                        --i;
                }
                end = list[i];
                expected = NextChordInBar(end);
                ++i;
            }
            if (end) {
                list.removeAll(end);
                JoinChords(start, end);
            }
        }
        list.removeAll(start);
    }
}

void CScScore::JoinChords(CScBaseNote* firstNote, CScBaseNote* lastNote)
{
    auto* first = qobject_cast<CScStem*>(firstNote);
    auto* last = qobject_cast<CScStem*>(lastNote);
    if (!first || !last || first == last)
        return;
    CScBar* bar = first->GetSuperBar();
    if (!bar || bar != last->GetSuperBar() || first->GetVoice() != last->GetVoice())
        return;
    first->SetBeamMode(1, false, false);
    for (CScBaseNote* note = NextChordInBar(first); note;) {
        auto* chord = qobject_cast<CScStem*>(note);
        CScBaseNote* next = NextChordInBar(note);
        const bool atEnd = note == last;
        if (chord) {
            chord->SetBeamMode(1, false, false);
            chord->Invalidate();
            QVector<CScNoteHead*> heads;
            for (int h = 0; h < chord->GetNoteHeadCount(); ++h)
                heads.append(chord->GetNoteHead(h));
            for (CScNoteHead* head : heads) {
                // A moved head keeps no tie: it would tie from a chord that is gone.
                while (head->GetTieCount() > 0) {
                    CScTie* tie = head->GetTie(0);
                    head->RemoveTie(tie);
                    if (tie) {
                        tie->Invalidate();
                        tie->Delete(false);
                    }
                }
                chord->RemoveNoteHead(head);
                head->SetSuperObject(first);
                first->InsertNoteHead(head);
            }
            chord->Delete(false);
        }
        if (atEnd)
            break;
        note = next;
    }
    // One head per key: the later of two equal keys goes.
    for (int h = 1; h < first->GetNoteHeadCount();) {
        CScNoteHead* head = first->GetNoteHead(h);
        if (head->GetMIDIKey() == first->GetNoteHead(h - 1)->GetMIDIKey()) {
            head->Delete(false);
            continue;
        }
        ++h;
    }
    // Two keys on one step: the lower one is spelled anew.
    for (int h = 1; h < first->GetNoteHeadCount(); ++h) {
        CScNoteHead* head = first->GetNoteHead(h);
        CScNoteHead* before = first->GetNoteHead(h - 1);
        if (head->GetBasePosY() == before->GetBasePosY())
            (head->GetMIDIKey() < before->GetMIDIKey() ? head : before)->Respell(2);
    }
    bar->UpdateAccidentalVisibility();
    bar->UpdateLayout(first->GetVoice(), false);
    first->UpdateAutoStem();
    first->ArrangeVarieties();
}

void CScScore::ConvertSelectedChordsToRests()
{
    CMPtrArray bars;
    GetSelect()->CollectBars(&bars);
    if (bars.GetSize() == 0)
        return;
    for (int i = 0; i < bars.GetSize(); ++i) {
        if (auto* bar = qobject_cast<CScBar*>(static_cast<CScObject*>(bars.GetAt(i))))
            bar->ConvertSelectedChordsToRests();
    }
    GetSelect()->ClearSelection(false);
}
