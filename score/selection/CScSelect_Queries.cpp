/*
 * Answers questions about the current selection, gathers its objects and bars into arrays, and
 * applies attributes and commands to it. A selection is a chain of items, and how it is read
 * depends on the mode: in object mode the items hang directly on the selection, while in rect mode
 * each band keeps its own object list. The first-answer queries pass the question to each item in
 * chain order and stop at the first non-null reply; the yes/no queries build on them with the
 * score's current voice. Attribute changes go through the shared selected object list, which is
 * pointed at the right list before the items are walked.
 */
#include "score/selection/CScSelect.h"

#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/selection/CScSelectRectItem.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include "foundation/containers/CMPtrArray.h"

#include <climits>

namespace {

// SetAttributeToItems compares against these codes to choose how it steps through the list and
// whether it clears chord flags afterwards. Any other code takes the plain path.
constexpr int kAttributeDuration = MakeActionCode("CLDu");
constexpr int kAttributeArpeggio = MakeActionCode("Mkap");
constexpr int kAttributeNoteDynamic = MakeActionCode("Mnmd");
constexpr int kAttributeNoteMark = MakeActionCode("Mnmk");

// Falls back to voice 0 when there is no score or the score has no head voice, so callers need no
// null checks of their own.
unsigned char CurrentVoice(CScScore* score)
{
    return score && score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
}

// The first-answer queries are asked many times a second by the property window over selections of
// thousands of items, and most answer at the first item: the items are walked in place, never copied out.
template <typename Ask>
CScObject* FirstItemAnswer(const CScSelect* select, Ask ask)
{
    // The next pointer is read after ask returns, so ask must leave the current item in the chain.
    // Sub-objects that are not selection items are skipped.
    for (CScObject* sub = select->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* item = qobject_cast<CScSelectItem*>(sub)) {
            if (CScObject* answer = ask(item))
                return answer;
        }
    }
    return nullptr;
}

} // namespace

CScObject* CScSelect::GetFirstSelectedSubject()
{
    return FirstItemAnswer(this, [&](CScSelectItem* item) { return item->GetFirstSelectedSubject(); });
}

CScObject* CScSelect::GetFirstSelectedObject(int kind, unsigned char voice)
{
    return FirstItemAnswer(this, [&](CScSelectItem* item) { return item->GetFirstSelectedObject(kind, voice); });
}

CScObject* CScSelect::GetFirstObjectNotOfKind(int kind, unsigned char voice)
{
    return FirstItemAnswer(this, [&](CScSelectItem* item) { return item->GetFirstObjectNotOfKind(kind, voice); });
}

CScObject* CScSelect::GetFirstUnbeamedChord(unsigned char voice)
{
    return FirstItemAnswer(this, [&](CScSelectItem* item) { return item->GetFirstUnbeamedChord(voice); });
}

// Each kind is searched through the whole selection before the next is tried, so a chord in the
// last item wins over a rest in the first. A selected head answers with its parent, which means
// the returned object need not be selected itself.
CScObject* CScSelect::GetFirstSelectedNote(unsigned char voice)
{
    if (CScObject* chord = GetFirstSelectedObject(ScKind::kStem, voice))
        return chord;
    if (CScObject* rest = GetFirstSelectedObject(ScKind::kRest, voice))
        return rest;
    if (CScObject* head = GetFirstSelectedObject(ScKind::kNoteHead, voice))
        return head->GetSuperObject();
    return nullptr;
}

bool CScSelect::HasSelectedNote()
{
    return GetFirstSelectedNote(CurrentVoice(OwnScore())) != nullptr;
}

bool CScSelect::HasSelectedTuplet()
{
    return GetFirstSelectedObject(ScKind::kTuplet, CurrentVoice(OwnScore())) != nullptr;
}

bool CScSelect::HasSelectedTieOrSlur()
{
    const unsigned char voice = CurrentVoice(OwnScore());
    return GetFirstSelectedObject(ScKind::kTie, voice) || GetFirstSelectedObject(ScKind::kSlur, voice);
}

// Needs at least one match as well as no stranger, so an empty selection gives false.
bool CScSelect::IsOnlyKindSelected(int kind)
{
    const unsigned char voice = CurrentVoice(OwnScore());
    return GetFirstSelectedObject(kind, voice) && !GetFirstObjectNotOfKind(kind, voice);
}

bool CScSelect::IsOnlyKindsSelected(int* kinds, int count)
{
    if (!kinds)
        return false;
    const unsigned char voice = CurrentVoice(OwnScore());
    bool found = false;
    // One listed kind being present is enough; the kinds need not all occur. The loop ends at the
    // first hit, and a count of 0 leaves found false.
    for (int i = 0; i < count && !found; ++i)
        found = GetFirstSelectedObject(kinds[i], voice) != nullptr;
    return found && !GetFirstObjectNotOfKinds(kinds, count, voice);
}

CScObject* CScSelect::GetFirstObjectNotOfKinds(int* kinds, int count, unsigned char voice)
{
    if (!kinds)
        return nullptr;
    auto listed = [&](int kind) {
        for (int i = 0; i < count; ++i) {
            if (kinds[i] == kind)
                return true;
        }
        return false;
    };
    for (CScSelectItem* item : GetItems()) {
        for (int i = 0; i < count; ++i) {
            CScObject* answer = item->GetFirstObjectNotOfKind(kinds[i], voice);
            // An item's answer for one kind may be another permitted kind. With kinds {tie, slur},
            // a slur is returned as "not a tie", but listed() recognises it and the search goes
            // on.
            if (answer && !listed(answer->GetObjectKind()))
                return answer;
        }
    }
    return nullptr;
}

// One item that says no settles the answer. With no items the result is true.
bool CScSelect::IsNoteMarksOfKinds(CMByteArray* kinds)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* item = qobject_cast<CScSelectItem*>(sub);
        if (item && !item->IsNoteMarksOfKinds(kinds))
            return false;
    }
    return true;
}

// Works on object and rect selections; other modes give false. If there are no object items to
// check the result is true, unlike IsOnlyKindSelected, while an item without an object makes it
// false.
bool CScSelect::IsAllOfKind(int kind)
{
    QVector<CScSelectObjectItem*> items;
    if (IsObjectSelectMode()) {
        items = ObjectItemsOf(this);
    } else if (IsRectSelectMode()) {
        for (CScSelectItem* item : GetItems()) {
            if (auto* band = qobject_cast<CScSelectRectItem*>(item))
                items += ObjectItemsOf(band->GetSelectObjectList());
        }
    } else {
        return false;
    }
    for (CScSelectObjectItem* item : items) {
        CScObject* o = item->GetSelectObject();
        if (!o || !o->IsKindOf(kind))
            return false;
    }
    return true;
}

CScObject* CScSelect::GetFirstSelectedText()
{
    for (CScSelectObjectItem* item : ObjectItemsOf(this)) {
        CScObject* o = item->GetSelectObject();
        if (o && (o->IsKindOf(ScKind::kLyric) || o->IsKindOf(ScKind::kText) || o->IsKindOf(ScKind::kNoteMark) ||
                  o->IsKindOf(ScKind::kExpression)))
            return o;
    }
    return nullptr;
}

// Finds the earliest selected chord, or the latest when asked, taking one candidate from each
// item. A selected head stands in for the chord that owns it.
CScObject* CScSelect::GetBoundaryChord(bool latest)
{
    CScObject* best = nullptr;
    qint64 bestPosition = 0;
    for (CScSelectItem* item : GetItems()) {
        CScObject* chord = item->GetFirstSelectedObject(ScKind::kStem, 0);
        if (!chord) {
            if (CScObject* head = item->GetFirstSelectedObject(ScKind::kNoteHead, 0))
                chord = head->GetSuperObjectOfKind(ScKind::kStem);
        }
        // The position below needs the bar's start time, so a chord whose direct parent is not a
        // bar is left out.
        auto* bar = chord ? qobject_cast<CScBar*>(chord->GetSuperObject()) : nullptr;
        if (!bar)
            continue;
        // Chord times count from the start of their bar, so the bar start is added to compare
        // across bars: a bar starting at 3000 with a chord at 500 gives 4500 - 1000 = 3500.
        // Widening before the addition keeps the sum from overflowing int.
        const qint64 position = qint64(bar->GetStartTime()) + chord->GetTimePosition();
        // The comparison is strict, so of two chords at the same position the one from the earlier
        // item is kept.
        if (!best || (latest ? position > bestPosition : position < bestPosition)) {
            best = chord;
            bestPosition = position;
        }
    }
    return best;
}

// Gives the number of target indexes to use with CollectObjectsOfKind: one per item in rect mode,
// a single one for object, range and page selections, and 0 otherwise.
int CScSelect::GetTargetCount()
{
    if (IsObjectSelectMode() || IsRangeSelectMode() || IsPageSelectMode())
        return 1;
    if (IsRectSelectMode())
        return GetItems().size();
    return 0;
}

// Appends without clearing, so a caller can gather several targets into one array. The target
// index matters only in rect mode, where it picks the band; elsewhere the selection's own list is
// read.
void CScSelect::CollectObjectsOfKind(int target, CMPtrArray* objects, int kind, unsigned char voice)
{
    if (!objects)
        return;
    CScObjectList* list = nullptr;
    if (IsObjectSelectMode() || IsRangeSelectMode() || IsPageSelectMode()) {
        list = this;
    } else if (IsRectSelectMode()) {
        auto* band = qobject_cast<CScSelectRectItem*>(GetSubObjectAt(target));
        list = band ? band->GetSelectObjectList() : nullptr;
    }
    for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* item = qobject_cast<CScSelectObjectItem*>(sub)) {
            CScObject* o = item->GetSelectObject();
            if (o && o->IsKindOf(kind) && o->IsInVoice(voice))
                objects->Add(o);
        } else if (auto* range = qobject_cast<CScSelectRangeItem*>(sub)) {
            CScStaff* staff = range->GetStaff();
            // Both end bars are included: start 3 and end 5 visits bars 3, 4 and 5. A bar number
            // that yields no bar is passed over, and just the direct children of each bar are
            // tested.
            for (int n = range->GetStartBarNo(); staff && n <= range->GetEndBarNo(); ++n) {
                CScBar* bar = staff->GetBarAt(n);
                for (CScObject* o = bar ? bar->GetFirstSubObject() : nullptr; o; o = o->GetNextObject()) {
                    if (o->IsKindOf(kind) && o->IsInVoice(voice))
                        objects->Add(o);
                }
            }
        }
    }
}

// Appends the objects in the given voice from object and rect selections. Other modes add nothing,
// and the array is not cleared first.
void CScSelect::CollectSelectedObjects(CMPtrArray* objects, unsigned char voice)
{
    if (!objects)
        return;
    QVector<CScSelectObjectItem*> items;
    if (IsObjectSelectMode()) {
        items = ObjectItemsOf(this);
    } else if (IsRectSelectMode()) {
        for (CScSelectItem* item : GetItems()) {
            if (auto* band = qobject_cast<CScSelectRectItem*>(item))
                items += ObjectItemsOf(band->GetSelectObjectList());
        }
    }
    for (CScSelectObjectItem* item : items) {
        CScObject* o = item->GetSelectObject();
        if (o && o->IsInVoice(voice))
            objects->Add(o);
    }
}

void CScSelect::CollectSelectedObjectsOfKind(CMPtrArray* objects, int kind, unsigned char voice)
{
    if (!objects)
        return;
    // Unlike CollectSelectedObjects, this replaces the array's contents. The unfiltered objects go
    // into a local array so that the caller sees just the matching kind.
    objects->RemoveAll();
    CMPtrArray all;
    CollectSelectedObjects(&all, voice);
    for (int i = 0; i < all.GetSize(); ++i) {
        // The cast and the missing null check rely on CollectSelectedObjects adding nothing but
        // non-null CScObject pointers.
        auto* o = static_cast<CScObject*>(all.GetAt(i));
        if (o->IsKindOf(kind))
            objects->Add(o);
    }
}

// Cleared once here, because the items then append to the same array in turn.
void CScSelect::CollectBars(CMPtrArray* bars)
{
    if (!bars)
        return;
    bars->RemoveAll();
    for (CScSelectItem* item : GetItems())
        item->CollectBars(bars);
}

// A result of 1 from an item ends the walk early, but it is not passed on: the return value is 0
// in every mode.
int CScSelect::SetAttribute(int code, int value, void* data)
{
    if (IsAllSelectMode() || IsPageSelectMode() || IsRangeSelectMode()) {
        for (CScSelectItem* item : GetItems()) {
            if (item->SetAttribute(code, value, data) == 1)
                break;
        }
    } else if (IsObjectSelectMode()) {
        // SetAttributeToItems takes its list from GetSelectedObjectList, so that must be set
        // before the call.
        SetSelectedObjectList(this);
        if (CScScore* score = OwnScore())
            score->SetModified(true);
        SetAttributeToItems(code, value, data);
    } else if (IsRectSelectMode()) {
        for (CScSelectItem* item : GetItems()) {
            auto* band = qobject_cast<CScSelectRectItem*>(item);
            if (!band)
                continue;
            SetSelectedObjectList(band->GetSelectObjectList());
            const int result = SetAttributeToItems(code, value, data);
            if (result == 1)
                break;
        }
        // Reached after an early break too, so the shared list does not stay pointed at a band's
        // list.
        SetSelectedObjectList(this);
    }
    return 0;
}

int CScSelect::SetAttributeToItems(int code, int value, void* data)
{
    CScObjectList* list = GetSelectedObjectList();
    // For these codes the next item is read after the call, so the current item must survive it
    // and anything the call links in behind it is visited as well. For other codes next is fetched
    // beforehand, and the current item is not touched again once the call returns.
    const bool nextAfter = code == kAttributeDuration || code == kAttributeArpeggio || code == kAttributeNoteDynamic;
    int result = 0;
    for (CScObject* sub = list->GetFirstSubObject(); sub;) {
        CScObject* next = nextAfter ? nullptr : sub->GetNextObject();
        result = sub->SetAttribute(code, value, data);
        if (nextAfter)
            next = sub->GetNextObject();
        if (result == 1)
            break;
        sub = next;
    }
    if (code == kAttributeArpeggio || code == kAttributeNoteDynamic || code == kAttributeNoteMark) {
        // The mark that kept a chord with several selected heads from taking the attribute twice.
        for (CScSelectObjectItem* item : ObjectItemsOf(list)) {
            CScObject* o = item->GetSelectObject();
            // A selected head leads to its owning chord, while any other object is tested as it
            // is. Several heads of one chord clear the same flag repeatedly, which does no harm.
            // Left set, the flag would carry over into the next command.
            CScObject* chord = o && o->IsKindOf(ScKind::kNoteHead) ? o->GetSuperObjectOfKind(ScKind::kStem) : o;
            if (chord && chord->IsKindOf(ScKind::kStem))
                chord->SetFlag(CScStem::kFlagCommandApplied, false, false);
        }
    }
    // Holds 1 if the walk was stopped, otherwise the result of the last item, or 0 for an empty
    // list.
    return result;
}

// Runs a command on each item and then deletes it, leaving the selection with whatever the
// commands put there.
void CScSelect::DoCommandAndClear(int code, int kind)
{
    InvalidateItems();
    SetSelected(false);
    // The items must be held here before the chain is cut, since nothing else in this method would
    // reach them afterwards. Cutting it first gives the commands an empty selection to fill, with
    // no old items mixed in.
    const QVector<CScSelectItem*> items = GetItems();
    SetFirstSubObject(nullptr);
    for (CScSelectItem* item : items) {
        item->DoCommand(this, code, kind);
        item->Delete(true);
    }
    // Applies to the new contents, whereas the earlier SetSelected(false) applied to the old items
    // while they were still linked.
    SetSelected(true);
    NormalizeSelection();
}

void CScSelect::RelayoutNoteMarks(unsigned char voice)
{
    for (CScSelectItem* item : GetItems())
        item->RelayoutNoteMarks(voice);
}
