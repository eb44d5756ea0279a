// Edits of the selected notes and of the notes at the caret: deletes, ties, fermatas, tuplets and
// highlights. The selection carries most of them to its items as four-character commands; a toggle first
// sends its undoing command and applies only when nothing was undone.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/ActionData.h"
#include "score/selection/CScEdit.h"
#include "score/spacing/CScGuideBar.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScPage.h"
#include "score/structure/DeferredRelayout.h"
#include "score/texts/CScTextMsg.h"
#include "settings/prefs/CScTupletDefInfo.h"
#include "foundation/strings/CMStringList.h"

#include <QVector>
#include <algorithm>

namespace {

// Edits reach the notes in two ways: as codes the selection spreads over its items, or by walking
// the sub-objects of bars and creating or deleting them directly. Directly deleted objects are
// mostly taken out of the selection first, and several commands sweep it with RemoveDeletedObjects
// at the end. Ties, fermatas, tuplets and arpeggios are toggles, each with its own test for what
// counts as already there. Where a voice filter is written out here, 0 lets every voice through.
// OnTupletCommand opens its own undo step for a selection, while ApplyTupletToSelection opens one
// for its deletion only when none is running.
constexpr int kFermataAbove = 18;
constexpr int kFermataBelow = 19;

// Null gives false, so a lookup that found nothing can be passed in directly, as OnTupletCommand
// does.
bool IsNote(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

// Either fermata: the two differ only in their side, so they are one group of marks.
bool IsFermataMark(CScNoteMarkMsg* mark)
{
    return mark && mark->IsSameGroup(kFermataAbove);
}

// Null for a note without a bar. SetFermatasOfGroup only compares the results, so null needs no
// special case there.
CScObject* StaffOf(CScBaseNote* note)
{
    CScBar* bar = note->GetSuperBar();
    return bar ? bar->GetStaff() : nullptr;
}

} // namespace

// ---- at the caret

void CScScore::DeleteNoteInBar(CScBar* bar, CScObject* note, unsigned char voice)
{
    if (!bar || !note)
        return;
    // The note goes first, so that the layout of its voice is worked out without it.
    note->Delete(true);
    bar->UpdateLayout(voice, false);
}

void CScScore::DeleteNoteBeforeCaret()
{
    CScBar* bar = GetCurrentBar(false);
    if (!bar)
        return;
    // One definite voice is needed, because the search in the previous bar compares voices for
    // equality. 0 therefore becomes 1, unlike in DeleteNoteAtCaret, which passes 0 on.
    unsigned char voice = GetHeadVoice() ? GetHeadVoice()->GetCurrentVoice() : 1;
    if (voice == 0)
        voice = 1;
    // Read before anything moves the caret; the branch for the previous bar needs it to put the
    // caret back.
    const int caretX = GetCaretTimeSlice(false);
    CScObject* after = nullptr;
    CScObject* before = bar->FindNoteBeforePos(caretX, voice, &after, false);
    if (before) {
        DeleteNoteInBar(bar, before, voice);
        // The position is read after the deletion has laid the bar out again, so the caret lands
        // just left of where the following note stands now: a note at 120 puts it at 118.
        if (after)
            SetCaretPos(after->GetPosX() - 2);
        else
            MoveCaretToBar(bar->GetBarNo(), 0, false);
    } else if (bar->GetBarNo() > 0) {
        // Nothing of the voice stands before the caret in this bar, so the last note of the
        // previous bar goes instead. In bar 0 there is no previous bar and nothing is deleted.
        const int barNo = bar->GetBarNo();
        MoveCaretToBar(barNo - 1, 1, false);
        CScBar* prevBar = GetCurrentBar(false);
        CScObject* last = nullptr;
        for (CScObject* sub = prevBar ? prevBar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            // The last note is the one furthest right, not the last in the chain: with notes at x
            // 40, 95 and 70 the one at 95 is taken.
            if (IsNote(sub) && sub->GetVoice() == voice && (!last || sub->GetPosX() > last->GetPosX()))
                last = sub;
        }
        if (last) {
            // The caret returns to where it stood before the note is deleted, and moves to the
            // previous bar only after that.
            SetCaretBar(bar);
            SetCaretPos(caretX);
            DeleteNoteInBar(prevBar, last, voice);
        }
        // This happens even when that bar held no note of the voice, so the next press goes on
        // from there instead of being stuck at the same bar line.
        if (prevBar)
            MoveCaretToBar(prevBar->GetBarNo(), 0, false);
    }
    // The edit target could be the note just deleted, so it is dropped on each path that gets this
    // far.
    SetEditTarget(nullptr, true);
    if (CScBar* current = GetCurrentBar(false))
        current->Invalidate();
}

void CScScore::DeleteNoteAtCaret()
{
    CScBar* bar = GetCurrentBar(false);
    if (!bar)
        return;
    const unsigned char voice = GetHeadVoice() ? GetHeadVoice()->GetCurrentVoice() : 0;
    CScObject* after = nullptr;
    // The returned note before the caret is ignored; the one to delete is the note behind it,
    // handed back through after. The caret itself is not moved.
    bar->FindNoteBeforePos(GetCaretTimeSlice(false), voice, &after, false);
    if (after)
        DeleteNoteInBar(bar, after, voice);
    bar->Invalidate();
}

// ---- the selection

namespace {

// Switches the three block-change preferences off for its lifetime and puts back what they were on every way
// out.
class BlockChangesOff
{
public:
    BlockChangesOff() : m_states(ScPreferenceStates::Get())
    {
        // All three values are read before the first switch is changed. Two of these objects may
        // be nested: the inner one puts back false, the outer one the values the user had.
        m_width = m_states->GetState_ChangeMeasWidth();
        m_count = m_states->GetState_ChangeBlockMeasCount();
        m_number = m_states->GetState_ChangeBlockNum();
        m_states->SetState_ChangeMeasWidth(false);
        m_states->SetState_ChangeBlockMeasCount(false);
        m_states->SetState_ChangeBlockNum(false);
    }
    ~BlockChangesOff()
    {
        m_states->SetState_ChangeMeasWidth(m_width);
        m_states->SetState_ChangeBlockMeasCount(m_count);
        m_states->SetState_ChangeBlockNum(m_number);
    }
    BlockChangesOff(const BlockChangesOff&) = delete;
    BlockChangesOff& operator=(const BlockChangesOff&) = delete;

private:
    ScPreferenceStates* m_states;
    bool m_width = false;
    bool m_count = false;
    bool m_number = false;
};

} // namespace

// With a record from the caller its own option field counts and the option argument is ignored;
// the argument is used only for the temporary record. The command reports through needsRelayout,
// which is zeroed first because a caller may hand in a record used before.
void CScScore::DeleteSelectedObjects(ScDeletionRecord* record, bool option)
{
    CScSelect* select = GetSelect();
    if (!select)
        return;
    ScDeletionRecord temporary;
    ScDeletionRecord* used = record ? record : &temporary;
    if (record)
        record->callerOwned = 1;
    else
        temporary.option = option ? 1 : 0;
    used->needsRelayout = 0;
    // Bars touched by the deletion are queued from here on instead of being laid out one by one.
    // Both branches below end in FlushDeferredRelayout, which closes the deferral, so a new early
    // return must not slip in between.
    BeginDeferredRelayout();
    select->SetAttribute(MakeActionCode("DelO"), GetHeadVoice() ? GetHeadVoice()->GetCurrentVoice() : 0, used);
    if (used->needsRelayout) {
        // The mode is asked while the selection still stands, and the selection is emptied before
        // the layout runs, so the layout does not meet items of deleted objects.
        const bool pages = select->IsPageSelectMode();
        select->ClearSelection(false);
        if (pages) {
            // After a deletion of pages the queued layout runs with the three preferences off. The
            // object's scope ends right behind the flush, which brings the user's values back.
            BlockChangesOff off;
            FlushDeferredRelayout();
        } else {
            FlushDeferredRelayout();
        }
    } else {
        // Nothing went: the bars queued on the way are left as they are, only the deferral ends.
        DiscardDeferredRelayoutBars();
        FlushDeferredRelayout();
    }
}

namespace {

// The one chord a selection of object items stands for: every selected chord and head of the voice belongs to
// it. Null for a selection of several chords, or of none.
CScStem* LoneSelectedChord(CScSelect* select, unsigned char voice)
{
    // A range gives null even when it covers a single chord, so ToggleTies then sends the general
    // command.
    if (!select->IsObjectSelectMode())
        return nullptr;
    CMPtrArray objects;
    CScStem* lone = nullptr;
    // Both passes share lone, so a chord selected together with its own heads still counts as one
    // chord, while a head of a second chord makes the answer null.
    for (int kind : {ScKind::kStem, ScKind::kNoteHead}) {
        select->CollectSelectedObjectsOfKind(&objects, kind, voice);
        for (int i = 0; i < objects.GetSize(); ++i) {
            auto* object = static_cast<CScObject*>(objects.GetAt(i));
            auto* head = qobject_cast<CScNoteHead*>(object);
            CScStem* chord = head ? head->GetSuperStem() : qobject_cast<CScStem*>(object);
            if (!chord || (lone && chord != lone))
                return nullptr;
            lone = chord;
        }
    }
    return lone;
}

} // namespace

// Returns 0 when no tie changed, the number of new ties when a lone chord was tied, and -1 when
// ties were taken off or MTie did the work, which gives no count.
int CScScore::ToggleTies()
{
    CScSelect* select = GetSelect();
    if (!select || select->GetItems().isEmpty())
        return 0;
    const unsigned char voice = GetHeadVoice() ? GetHeadVoice()->GetCurrentVoice() : 0;
    bool untied = false;
    select->SetAttribute(MakeActionCode("UMTi"), voice, &untied);
    int tied = 0;
    if (!untied) {
        // Named only now, after UMTi has found nothing to undo: a step that just removes ties
        // keeps the name the caller gave it.
        CScActionProcess::SetActionName(LoadTableString(4, 134));
        if (CScStem* lone = LoneSelectedChord(select, voice)) {
            // A tie runs between selected heads; one note alone selected means the note after it, as a
            // musician ties a note: each of its heads (its selected ones, when some are) is tied to the head of
            // its pitch in the next chord of the voice.
            // A second press takes its ties off again.
            bool anyHead = false;
            bool anyTie = false;
            // Whether single heads are selected decides what the chord stands for: with none
            // selected all its heads take part, otherwise only the selected ones.
            for (CScNoteHead* head = lone->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
                anyHead = anyHead || head->IsSelected();
            // One tie among the heads that take part turns the whole press into a removal: with
            // two heads selected and one of them tied, that tie goes and the other head is not
            // tied.
            for (CScNoteHead* head = lone->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
                anyTie = anyTie || ((!anyHead || head->IsSelected()) && head->GetTieStartingHere());
            for (CScNoteHead* head = lone->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
                if (anyHead && !head->IsSelected())
                    continue;
                if (anyTie) {
                    if (head->GetTieStartingHere())
                        head->ToggleTieToNext(true);
                }
                else if (head->ToggleTieToNext(false))
                    ++tied;
            }
            if (anyTie)
                tied = -1;
        } else {
            select->SetAttribute(MakeActionCode("MTie"), voice, nullptr);
            tied = -1;
        }
    }
    select->RemoveDeletedObjects();
    return untied ? -1 : tied;
}

// ---- fermatas

void CScScore::ToggleFermata(unsigned char placement)
{
    CScSelect* select = GetSelect();
    if (!select)
        return;
    // The reference is the first selected chord, else the owner of the first selected head, else a
    // rest. It serves for the dynamic and for repainting; which notes get fermatas is worked out
    // group by group in SetFermatasOfGroup.
    CScObject* reference = select->GetFirstSelectedObject(ScKind::kStem, 0);
    if (!reference) {
        if (CScObject* head = select->GetFirstSelectedObject(ScKind::kNoteHead, 0))
            reference = head->GetSuperObject();
    }
    if (!reference)
        reference = select->GetFirstSelectedObject(ScKind::kRest, 0);
    // A dynamic at the first chord's time would stand where the fermata goes on the other side's placement:
    // it goes and is placed again after the fermata. A rest cannot place one again, so its dynamic stays.
    auto* chord = qobject_cast<CScStem*>(reference);
    short removedDynamic = -1;
    if (CScBar* bar = chord ? chord->GetSuperBar() : nullptr) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* dynamic = qobject_cast<CScDynamicMsg*>(sub);
            if (!dynamic || dynamic->IsDeleted() || dynamic->GetTimePosition() != chord->GetTimePosition())
                continue;
            // Only the first dynamic at exactly the chord's time is taken. Its kind is read before
            // the deletion, and the break leaves the loop before the deleted object would be asked
            // for its successor.
            removedDynamic = dynamic->GetDynamicKind();
            select->RemoveSelectObject(dynamic, false);
            dynamic->Delete(true);
            break;
        }
    }
    if (reference)
        reference->Invalidate();
    // Counted once up front, because the calls in the loop take deleted objects out of the
    // selection.
    const int groups = select->GetTargetCount();
    for (int group = 0; group < groups; ++group) {
        // The first call removes and tells whether it found anything; the second creates, only for
        // a group that had no fermata.
        if (!SetFermatasOfGroup(group, placement, false))
            SetFermatasOfGroup(group, placement, true);
    }
    // The kind is set only where chord was found, so a value of 0 or more also means that chord is
    // not null.
    if (removedDynamic >= 0) {
        chord->SetCommandApplied(false);
        chord->ToggleDynamic(removedDynamic);
        chord->SetCommandApplied(false);
    }
    if (reference)
        reference->Invalidate();
    select->RemoveDeletedObjects();
}

// With create false this removes the group's fermatas and returns whether there were any. With
// create true it goes on to place new ones and returns false whatever it made, so only the answer
// of the first kind of call means something.
bool CScScore::SetFermatasOfGroup(int group, unsigned char placement, bool create)
{
    CScSelect* select = GetSelect();
    if (!select)
        return false;
    const unsigned char voice = GetHeadVoice() ? GetHeadVoice()->GetCurrentVoice() : 0;
    CMPtrArray objects;
    select->CollectObjectsOfKind(group, &objects, ScKind::kRest, voice);
    select->CollectObjectsOfKind(group, &objects, ScKind::kStem, voice);
    QVector<CScBaseNote*> notes;
    for (int i = 0; i < objects.GetSize(); ++i) {
        auto* note = qobject_cast<CScBaseNote*>(static_cast<CScObject*>(objects.GetAt(i)));
        // The same note can be collected more than once; a second entry would break the runs built
        // below, where each note is expected to follow the one before.
        if (note && !notes.contains(note))
            notes.append(note);
    }
    // With only heads selected no chord is collected. The owner of the first selected head then
    // stands in, so at most one note is treated.
    if (notes.isEmpty()) {
        CScObject* head = select->GetFirstSelectedObject(ScKind::kNoteHead, voice);
        if (auto* note = head ? qobject_cast<CScBaseNote*>(head->GetSuperObject()) : nullptr)
            notes.append(note);
    }
    bool removed = false;
    for (CScBaseNote* note : notes) {
        bool marksGone = false;
        for (CScNoteMarkMsg* mark : note->GetNoteMarks()) {
            if (!IsFermataMark(mark))
                continue;
            select->RemoveSelectObject(mark, false);
            mark->Delete(true);
            marksGone = true;
        }
        // Called once for each note after all its fermata marks are gone, so it deals only with
        // the marks that stay.
        if (marksGone)
            note->ReinsertNoteMarks(static_cast<unsigned long>(-1));
        // A fermata over several notes goes as a whole, even when only one of the notes that
        // report it is selected.
        if (CScMultiFermata* fermata = note->GetMultiFermata()) {
            select->RemoveSelectObject(fermata, false);
            fermata->Invalidate();
            fermata->Delete(true);
            marksGone = true;
        }
        removed = removed || marksGone;
    }
    if (!create)
        return removed;

    // Score order: bar number, then x in the scan layout and time otherwise.
    const bool byX = IsScanAppMode();
    // Rests were collected ahead of chords, so the list is not in score order, but the runs below
    // start from its front. A rest at time 480 collected before chords at 0 and 960 ends up
    // between them.
    for (int i = 0; i < notes.size(); ++i) {
        for (int j = i + 1; j < notes.size(); ++j) {
            CScBar* a = notes[i]->GetSuperBar();
            CScBar* b = notes[j]->GetSuperBar();
            if (!a || !b)
                break;
            bool swap = b->GetBarNo() < a->GetBarNo();
            if (a->GetBarNo() == b->GetBarNo())
                swap = byX ? notes[j]->GetPosX() < notes[i]->GetPosX()
                           : notes[j]->GetTimePosition() < notes[i]->GetTimePosition();
            if (swap)
                std::swap(notes[i], notes[j]);
        }
    }
    // Each round takes the front note and extends it into a run of directly neighbouring notes. A
    // run of one gets a plain mark, a longer one a fermata spanning it from first to last.
    while (!notes.isEmpty()) {
        CScBaseNote* first = notes.takeFirst();
        CScBaseNote* last = first;
        CScBaseNote* expected = first->GetNextNote(true, true, false);
        for (int i = 0; i < notes.size();) {
            CScBaseNote* note = notes[i];
            // Notes of other voices and staves are passed over and stay in the list, where they
            // start runs of their own in later rounds.
            if (note->GetVoice() != first->GetVoice() || StaffOf(note) != StaffOf(first)) {
                ++i;
                continue;
            }
            // The first note of the same voice and staff that is not the expected one ends the
            // run: with A, B and D selected but not C between them, A to B get one fermata and D
            // its own mark.
            if (note != expected)
                break;
            last = note;
            // The index stays where it is, because the next note slides into the freed place.
            notes.removeAt(i);
            expected = note->GetNextNote(true, true, false);
        }
        if (first == last) {
            first->Invalidate();
            first->ToggleNoteMark(placement == 1 ? kFermataAbove : kFermataBelow, false);
            first->Invalidate();
            continue;
        }
        CScPart* part = first->GetPart();
        auto* fermata = part ? qobject_cast<CScMultiFermata*>(part->CreateMultiNodeObject(ScKind::kMultiFermata))
                             : nullptr;
        if (!fermata)
            continue;
        // When the two ends cannot be connected the new object is removed again and the notes of
        // this run get no fermata.
        if (!fermata->Connect(first, last)) {
            fermata->Delete(false);
            continue;
        }
        // Connect lays the arc out above; below the notes it needs both its ends and its bulge turned over,
        // or it would arch back into the notes and read as placed above.
        if (placement != 1) {
            fermata->SetDefaultPosition(2);
            fermata->SetDefaultShape(2);
        }
        fermata->Invalidate();
        first->Invalidate();
    }
    return false;
}

// ---- tuplets

void CScScore::OnTupletCommand(unsigned char type)
{
    CScTupletDefInfo* defaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    // Types 2 to 10 map to index 0 to 8, so type 3 gives index 1. Anything else leaves the
    // defaults untouched.
    if (type < 2 || type > 10 || !defaults)
        return;
    const int index = type - 2;
    int first = 0;
    int second = 0;
    CScTupletDefInfo::GetStandardTupletNumbers(index, &first, &second);
    // This has to be worked out before the setters below, which would make it true each time.
    const bool sameAgain = defaults->GetTupletType() == 0 && defaults->GetStandardTupletType() == index &&
                           defaults->GetNoneStandardTupletValue1() == first &&
                           defaults->GetNoneStandardTupletValue2() == second &&
                           defaults->GetTupletViewString().IsEmpty();
    // The chosen numbers are stored before the tuplets are made, since none of the calls below
    // takes them as arguments. They stay stored afterwards, also when nothing is selected or being
    // edited.
    defaults->SetTupletType(0);
    defaults->SetStandardTupletType(index);
    defaults->SetNoneStandardTupletValue(first, second);
    defaults->SetTupletViewString(CMString());
    CScSelect* select = GetSelect();
    // A selection takes precedence over the note being entered, whose tuplet state then stays as
    // it is.
    if (select && !select->GetItems().isEmpty()) {
        CMString name = LoadTableString(4, 14);
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("CDTu"), this, &name, true);
        ApplyTupletToSelection();
        if (opened)
            CScActionProcess::EndProcess(true, this, nullptr, true);
        return;
    }
    CScObject* edited = IsEditStatus() && GetEdit() ? GetEdit()->GetEditObject() : nullptr;
    // Tuplet input goes off only when it is on and the same type is chosen again. Choosing another
    // type while it is on keeps it on with the new numbers.
    if (auto* note = IsNote(edited) ? qobject_cast<CScBaseNote*>(edited) : nullptr)
        note->SetTupletInput(!(note->IsTupletInput() && sameAgain));
}

void CScScore::CollectSelectedTuplets(std::vector<CScObject*>* tuplets)
{
    if (!tuplets)
        return;
    // Emptied even when there is no selection, so the caller never reads results of an earlier
    // call. The pointers are not owned and hold only until the tuplets are deleted.
    tuplets->clear();
    CScSelect* select = GetSelect();
    if (!select)
        return;
    CMPtrArray objects;
    select->CollectSelectedObjects(&objects, 0);
    for (int i = 0; i < objects.GetSize(); ++i) {
        auto* object = static_cast<CScObject*>(objects.GetAt(i));
        auto* note = IsNote(object) ? qobject_cast<CScBaseNote*>(object) : nullptr;
        if (!note)
            continue;
        // A note can lie in nested tuplets, so all of its tuplets are asked for, and the search
        // below lists each once: three selected notes of one triplet give a single entry.
        for (int t = 0; t < note->GetTupletCount(); ++t) {
            CScObject* tuplet = note->GetTuplet(static_cast<short>(t));
            if (tuplet && std::find(tuplets->begin(), tuplets->end(), tuplet) == tuplets->end())
                tuplets->push_back(tuplet);
        }
    }
}

void CScScore::ApplyTupletToSelection()
{
    CScSelect* select = GetSelect();
    if (!select)
        return;
    std::vector<CScObject*> tuplets;
    // The list is taken before STup goes out, so it shows what the notes carried when the command
    // arrived. Whether it is empty decides between creating and removing.
    CollectSelectedTuplets(&tuplets);
    const unsigned char voice = GetHeadVoice() ? GetHeadVoice()->GetCurrentVoice() : 0;
    select->SetAttribute(MakeActionCode("STup"), voice, nullptr);
    CMPtrArray selected;
    select->CollectSelectedObjects(&selected, 0);
    // QPointer turns null when its object is destroyed, so this list can still be walked after the
    // deletion further down.
    QVector<QPointer<CScObject>> kept;
    for (int i = 0; i < selected.GetSize(); ++i)
        kept.append(static_cast<CScObject*>(selected.GetAt(i)));
    if (tuplets.empty()) {
        CScActionProcess::SetActionName(LoadTableString(4, 38));
        CreateTupletsOnSelection();
        return;
    }
    // The selected notes carry tuplets: the command takes them all off, and the notes stay selected.
    select->ClearSelection(false);
    CMPtrArray toDelete;
    for (CScObject* tuplet : tuplets)
        toDelete.Add(tuplet);
    // DeleteSelectedObjects works on the selection, so for the deletion the tuplets take the place
    // of the notes in it; otherwise the notes themselves would go.
    select->SelectObjects(1, &toDelete, false);
    if (!select->GetItems().isEmpty()) {
        // Inside the caller's transaction the deletion joins its step; only a transaction opened here for
        // the deletion is closed here.
        CMString name = LoadTableString(4, 46);
        const bool opened = !CScActionProcess::GetActionProcessingFlag() &&
                            CScActionProcess::StartProcess(MakeActionCode("DelO"), this, &name, true);
        ScDeletionRecord record;
        // DeleteSelectedObjects reads the option from a record it is given, so it has to be set
        // here and not only in the second argument.
        record.option = IsPartScore() ? 1 : 0;
        DeleteSelectedObjects(&record, record.option != 0);
        if (opened)
            CScActionProcess::EndProcess(true, this, nullptr, true);
    }
    // DeleteSelectedObjects clears the selection only when something went, so it is cleared here
    // again before the notes return.
    select->ClearSelection(false);
    CMPtrArray again;
    for (const QPointer<CScObject>& object : kept) {
        // The pointer test catches objects already destroyed, IsDeleted those only marked as
        // deleted. A tuplet that was itself in the selection is left out.
        if (object && !object->IsDeleted() && !object->IsKindOf(ScKind::kTuplet))
            again.Add(object.data());
    }
    if (again.GetSize() > 0)
        select->SelectObjects(1, &again, false);
    select->InvalidateItems();
}

void CScScore::CreateTupletsOnSelection()
{
    CScSelect* select = GetSelect();
    if (!select)
        return;
    const unsigned char voice = GetHeadVoice() ? GetHeadVoice()->GetCurrentVoice() : 0;
    CMPtrArray bars;
    select->CollectBars(&bars);
    for (int b = 0; b < bars.GetSize(); ++b) {
        auto* bar = qobject_cast<CScBar*>(static_cast<CScObject*>(bars.GetAt(b)));
        if (!bar)
            continue;
        // The array has nine places so that voices 1 to 8 can be used as indexes directly; place 0
        // stays empty.
        QVector<CScBaseNote*> byVoice[9];
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = IsNote(sub) ? qobject_cast<CScBaseNote*>(sub) : nullptr;
            if (!note || (voice != 0 && note->GetVoice() != voice) || note->GetVoice() < 1 ||
                note->GetVoice() > 8)
                continue;
            bool counted = note->IsSelected();
            if (!counted) {
                if (auto* chord = qobject_cast<CScStem*>(note)) {
                    // A chord counts as selected as soon as one of its heads is, even when the
                    // chord itself is not.
                    for (int h = 0; h < chord->GetNoteHeadCount() && !counted; ++h)
                        counted = chord->GetNoteHead(h)->IsSelected();
                }
            }
            if (counted)
                byVoice[note->GetVoice()].append(note);
        }
        for (int v = 1; v <= 8; ++v) {
            const QVector<CScBaseNote*>& list = byVoice[v];
            int start = 0;
            // The index runs one past the last note so that the final run is closed too. With a,
            // b, c and e selected and d left out, i = 3 closes a to c and i = 4 closes e. As the
            // lists are filled for each bar, no tuplet crosses a bar line.
            for (int i = 1; i <= list.size(); ++i) {
                const bool follows = i < list.size() && list[i - 1]->GetNextSameVoiceNote(false) == list[i];
                if (follows)
                    continue;
                if (start < list.size())
                    bar->CreateTupletOverNotes(list[start], list[i - 1]);
                start = i;
            }
        }
    }
}

// ---- highlights

void CScScore::CreateHighlightsOverRanges(CScObject* templateSpanner)
{
    CScSelect* select = GetSelect();
    if (!select || !qobject_cast<CScMultiBarMsg*>(templateSpanner))
        return;
    for (CScSelectRangeItem* item : select->GetRangeItems()) {
        CScStaff* staff = item ? item->GetStaff() : nullptr;
        if (!staff)
            continue;
        const int first = item->GetStartBarNo();
        const int last = item->GetEndBarNo();
        CScBar* startBar = staff->GetBarAt(first);
        CScBar* endBar = staff->GetBarAt(last);
        // A range whose bars are not both there, or whose end lies before its start, is skipped;
        // the other ranges still get their highlights.
        if (!startBar || !endBar || last < first)
            continue;
        auto* spanner = qobject_cast<CScMultiBarMsg*>(CreateScObject(templateSpanner->metaObject(), startBar));
        if (!spanner)
            continue;
        // The copy comes before the setters, because it may bring the template's own span and
        // position, which the following lines replace with those of the range.
        spanner->CopyData(templateSpanner);
        // This counts the bars after the first: a range from bar 4 to bar 6 gives 2, a range of a
        // single bar 0.
        spanner->SetInterBarNum(last - first);
        spanner->SetTimePosition(-1);
        spanner->SetTimeSliceOffsetX(0);
        // The end is the end of the last bar's time, a little before it: it keeps standing there however
        // the bar is spaced later.
        spanner->SetEndTimeSlice(endBar->GetGuideBarMaxDuration());
        spanner->SetEndTimeSliceOffsetX(-4);
        // The span is set and the spanner stands in its first bar before its aliases are made.
        startBar->AddSubObject(spanner);
        spanner->CreateAliases(false);
        spanner->Invalidate();
    }
}

void CScScore::DeleteHighlights()
{
    CScSelect* select = GetSelect();
    // Highlights go from the whole staff whether selected or not; the selection is used only to
    // drop the items of what is deleted and may be null.
    auto clearStaff = [select](CScStaff* staff) {
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            QVector<CScObject*> doomed;
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                auto* text = qobject_cast<CScTextMsg*>(sub);
                // Two forms count as highlights: objects of the highlight kind and texts whose own
                // kind is 2. They are gathered first and deleted afterwards, so the chain is not
                // changed while it is walked.
                if (sub->IsKindOf(ScKind::kHighlight) || (text && sub->IsKindOf(ScKind::kText) && text->GetKind() == 2))
                    doomed.append(sub);
            }
            for (CScObject* object : doomed) {
                if (select)
                    select->RemoveSelectObject(object, false);
                object->Delete(true);
            }
        }
    };
    if (CScPartList* parts = GetPartList()) {
        for (int s = 0; s < parts->GetStaffCount(); ++s) {
            if (CScStaff* staff = parts->GetStaffAt(s))
                clearStaff(staff);
        }
    }
    // Ossia systems have part lists of their own, which the loop over the score's staves does not
    // go through. Each page is asked for its first ossia system and the chain is followed from
    // there.
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        for (CScOssiaSystem* ossia = page ? page->GetOssiaSystemAt(0) : nullptr; ossia;
             ossia = ossia->GetNextOssiaSystem()) {
            CScPartList* parts = ossia->GetPartList();
            for (int s = 0; parts && s < parts->GetStaffCount(); ++s) {
                if (CScStaff* staff = parts->GetStaffAt(s))
                    clearStaff(staff);
            }
        }
    }
}

// ---- arpeggios across staves

void CScScore::MakeArpeggios(bool thick)
{
    CScSelect* select = GetSelect();
    if (!select)
        return;
    const unsigned char voice = GetHeadVoice() ? GetHeadVoice()->GetCurrentVoice() : 0;
    for (int group = 0; group < select->GetTargetCount(); ++group) {
        CMPtrArray objects;
        select->CollectObjectsOfKind(group, &objects, ScKind::kStem, voice);
        QVector<CScStem*> list;
        for (int i = 0; i < objects.GetSize(); ++i) {
            auto* chord = qobject_cast<CScStem*>(static_cast<CScObject*>(objects.GetAt(i)));
            // Chords without a bar are dropped here, because the sorting and the walk down the
            // staves use the bar without testing it.
            if (chord && chord->GetSuperBar() && !list.contains(chord))
                list.append(chord);
        }
        if (list.size() < 2)
            continue;
        // With upper staves first, the walk from the front chord only has to go down. The stable
        // sort keeps chords of one staff in the order they were collected.
        std::stable_sort(list.begin(), list.end(), [](CScStem* a, CScStem* b) {
            return a->GetSuperBar()->GetStaff()->GetStaffNo() < b->GetSuperBar()->GetStaff()->GetStaffNo();
        });
        while (!list.isEmpty()) {
            CScStem* current = list.takeFirst();
            CMPtrArray stems;
            stems.Add(current);
            const int time = current->GetTimePosition();
            // Down through the same bar of the part's next staves while each holds a chord at that time.
            for (CScBar* bar = current->GetSuperBar()->GetBarInNextStaffOfPart(); bar;
                 bar = bar->GetBarInNextStaffOfPart()) {
                bool used = false;
                for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    auto* chord = qobject_cast<CScStem*>(sub);
                    if (!chord || chord->GetTimePosition() != time || (voice != 0 && chord->GetVoice() != voice))
                        continue;
                    // Only selected chords not yet used join, and they leave the list, so none
                    // starts another group. Chords at times 480 and 960 on two staves give two
                    // arpeggios, one for each time.
                    if (list.contains(chord)) {
                        list.removeAll(chord);
                        stems.Add(chord);
                        used = true;
                    }
                }
                // A staff without such a chord ends the walk: with chords on the first and third
                // staff only, neither reaches the other and no arpeggio is made across the gap.
                if (!used)
                    break;
            }
            if (stems.GetSize() > 1)
                CreateArpeggioOverStems(&stems, thick);
        }
    }
}

void CScScore::CreateArpeggioOverStems(CMPtrArray* stems, bool thick)
{
    if (!stems || stems->GetSize() < 2)
        return;
    QVector<CScStem*> chords;
    for (int i = 0; i < stems->GetSize(); ++i) {
        if (auto* chord = qobject_cast<CScStem*>(static_cast<CScObject*>(stems->GetAt(i))))
            chords.append(chord);
    }
    // Counts the chords covered by the arpeggios taken off, not the arpeggios themselves; compared
    // with the number of chords at the end, it decides whether a new one is drawn.
    int removed = 0;
    for (CScStem* chord : chords) {
        CScBar* bar = chord->GetSuperBar();
        QVector<CScObject*> doomed;
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(ScKind::kArpeggio) && sub->GetTimePosition() == chord->GetTimePosition())
                doomed.append(sub);
        }
        for (CScObject* arpeggio : doomed) {
            // One arpeggio drawn across the staves stands for every chord it reaches: taking it off is the
            // toggle's removal, not a reason to draw it again.
            auto* sign = qobject_cast<CScArpeggioMsg*>(arpeggio);
            // The lower edge of the sign in absolute coordinates. Chords in other bars whose top
            // lies above it are counted as reached; an object that is not a CScArpeggioMsg reaches
            // none of them.
            const int reach = sign ? arpeggio->GetAbsolutePos().y() + sign->GetHeight() : 0;
            for (CScStem* other : chords) {
                if (other == chord || (other->GetAbsoluteRect().normalized().top() < reach &&
                                       other->GetSuperBar() != bar))
                    ++removed;
            }
            GetSelect()->RemoveSelectObject(arpeggio, false);
            arpeggio->Delete(true);
        }
    }
    // With three chords and one sign reaching all of them the count is 3 and the command ends as a
    // removal. If only one chord had a short sign of its own, the count is 1 and an arpeggio
    // across all three replaces it.
    if (removed >= chords.size())
        return;
    // Vertical positions grow downwards, so the smallest y among the first heads gives the top
    // chord and the largest among the last heads the bottom one. Chords without heads do not
    // displace another.
    CScStem* top = chords.first();
    CScStem* bottom = chords.first();
    for (CScStem* chord : chords) {
        if (chord->GetFirstNoteHead() && top->GetFirstNoteHead() &&
            chord->GetFirstNoteHead()->GetAbsolutePos().y() < top->GetFirstNoteHead()->GetAbsolutePos().y())
            top = chord;
        if (chord->GetLastNoteHead() && bottom->GetLastNoteHead() &&
            chord->GetLastNoteHead()->GetAbsolutePos().y() > bottom->GetLastNoteHead()->GetAbsolutePos().y())
            bottom = chord;
    }
    CScBar* bar = top->GetSuperBar();
    auto* arpeggio = qobject_cast<CScArpeggioMsg*>(CreateScObject(&CScArpeggioMsg::staticMetaObject, bar));
    if (!arpeggio)
        return;
    const CMRect topRect = top->GetAbsoluteRect().normalized();
    const CMRect bottomRect = bottom->GetAbsoluteRect().normalized();
    arpeggio->SetTimePosition(top->GetTimePosition());
    // The arpeggio belongs to the top chord's bar, so its top is measured from that bar, while its
    // height comes from two absolute positions. With the bar at 280, the top chord starting at 300
    // and the bottom one ending at 520, it starts at 20 and is 220 high.
    arpeggio->SetBasePosY(topRect.top() - bar->GetAbsolutePos().y());
    arpeggio->SetWidth(0);
    arpeggio->SetColor(top->GetColor(), false);
    arpeggio->SetThicked(thick);
    arpeggio->SetHeight(static_cast<short>(bottomRect.bottom() - topRect.top()));
    // Left of every chord of the group and of their accidentals.
    CScGuideBar* column = bar->GetSuperGuideBar();
    const int x0 = column ? column->GetPosXAtTime(top->GetTimePosition(), 0) : 0;
    int offset = 0;
    // Marks the first chord, whose candidate is taken whatever its value; starting from 0 alone
    // would lose a result where all candidates are positive.
    bool first = true;
    for (CScStem* chord : chords) {
        const int size = chord->GetStaffSize();
        bool accidental = false;
        for (CScNoteHead* head = chord->GetFirstNoteHead(); head && !accidental; head = head->GetNextNoteHead())
            accidental = head->CalcVarietyKind(true) != 0;
        // The chord's left edge relative to the column's x at this time, less half the staff size,
        // and a quarter more with an accidental. For a left edge of -4, x 102, x0 100 and size 32
        // this gives -18, or -26 with an accidental; the smallest value wins.
        const int candidate =
            chord->GetBoundRect().normalized().left() + chord->GetPosX() - x0 - size / 2 - (accidental ? size / 4 : 0);
        if (first || candidate < offset)
            offset = candidate;
        first = false;
    }
    arpeggio->SetTimeSliceOffsetX(static_cast<short>(offset));
    bar->AddSubObject(arpeggio);
    bar->Invalidate();
}

// ---- clearing bars

void CScScore::ClearBarContents(ScClearBarsRecord* record)
{
    if (!record || !record->pStaves)
        return;
    for (int s = 0; s < record->pStaves->GetSize(); ++s) {
        // The record may name staves of a related score, so each is looked up as its counterpart
        // in this one. A staff without a counterpart is skipped.
        auto* staff = qobject_cast<CScStaff*>(
            FindSameObjectInScore(this, static_cast<CScObject*>(record->pStaves->GetAt(s))));
        if (!staff)
            continue;
        // Both ends are included. A range running past the staff is cut at its bar count, and
        // negative numbers find no bar and are passed over.
        for (int j = record->nFirstBar; j <= record->nLastBar && j < staff->GetBarCount(); ++j) {
            CScBar* bar = j >= 0 ? staff->GetBarAt(j) : nullptr;
            if (!bar)
                continue;
            bar->Invalidate();
            const bool firstBar = j == record->nFirstBar;
            for (CScObject* sub = bar->GetFirstSubObject(); sub;) {
                // Fetched before the deletion, so the walk does not depend on the deleted object
                // to find its way on.
                CScObject* next = sub->GetNextObject();
                // Notes, rests and lyrics go from every bar of the range, the first included; the
                // branches after this treat the first bar differently.
                if (sub->IsKindOf(ScKind::kLyric) || sub->IsKindOf(ScKind::kStem) || sub->IsKindOf(ScKind::kRest)) {
                    sub->Delete(true);
                } else if (sub->IsKindOf(ScKind::kMultiBarMsgAlias)) {
                    // the spanner passing over the bar decides for itself where it starts
                } else if (auto* alias = qobject_cast<CScGuideMsgAlias*>(sub)) {
                    // The alias leads to the symbol it stands for, and that symbol is what gets
                    // deleted. In the first bar of the range the symbol stays, and a long rest
                    // stays in every bar.
                    CScGuideMsg* symbol = alias->GetOriginalMsg();
                    if (!firstBar && symbol && !symbol->IsKindOf(ScKind::kLongRest))
                        symbol->Delete(true);
                } else if (qobject_cast<CScMultiBarMsg*>(sub) || !firstBar) {
                    // In the first bar only spanners starting there go, in later bars whatever is
                    // left: when bars 3 to 5 are cleared, a symbol that is neither note, lyric nor
                    // spanner stays in bar 3 but goes from bar 4.
                    sub->Delete(true);
                }
                sub = next;
            }
            bar->Invalidate();
        }
    }
}
