#include "score/selection/CScSelect.h"

#include "score/connectors/CScBaseTieSlur.h"
#include "score/connectors/CScBeam.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/selection/CScSelectPageItem.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/selection/CScSelectRectItem.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/core/CMRect.h"
#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/shortkeys/CShortKeyPress.h"

#include <QDebug>

namespace {

constexpr int kEditActionNames = 4;
constexpr int kNameSelect = 0;
constexpr int kNameDeselect = 146;
// Interaction kinds of the click rule.
constexpr int kKindShiftOrCtrl = 7;
constexpr int kKindAltShift = 9;

// Where an object stands in score order; a missing page or bar leaves the key unplaceable there.
struct OrderKey
{
    int page = -1;
    bool anchored = false;
    bool hasBar = false;
    int system = 0;
    int bar = 0;
    int time = 0;
    short offset = 0;
};

OrderKey KeyOf(CScObject* object)
{
    OrderKey key;
    if (!object)
        return key;
    if (auto* page = qobject_cast<CScPage*>(object->GetSuperObjectOfKind(ScKind::kPage)))
        key.page = page->GetPageNo();
    key.anchored = object->IsPageAnchored();
    auto* bar = qobject_cast<CScBar*>(object->GetSuperObjectOfKind(ScKind::kBar));
    if (bar) {
        key.hasBar = true;
        CScObject* system = bar->GetSuperObjectOfKind(ScKind::kSystem);
        key.system = system ? system->GetIndexInSuper() : -1;
        key.bar = bar->GetColumnBarNo();
        key.time = object->GetTimePosition();
        key.offset = object->GetTimeSliceOffsetX();
    }
    return key;
}

// True when an existing item with key e goes after a new object with key o.
bool GoesAfter(const OrderKey& e, const OrderKey& o)
{
    if (e.page < 0 || o.page < 0)
        return false;
    if (e.page != o.page)
        return e.page > o.page;
    if (e.anchored != o.anchored)
        return e.anchored;
    if (e.anchored || !e.hasBar || !o.hasBar)
        return false;
    if (e.system != o.system)
        return e.system > o.system;
    if (e.bar != o.bar)
        return e.bar > o.bar;
    if (e.time != o.time)
        return e.time > o.time;
    return e.offset > o.offset;
}

bool IsChordOrRest(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

} // namespace

int CScSelect::SelectActionCode()
{
    return MakeActionCode("OSel");
}

CScSelect::CScSelect(CScObject* superObject) : CScObjectList(superObject) {}

CScSelect::~CScSelect()
{
    DeletePrototype();
}

// ---- modes ------------------------------------------------------------------------------------------------

bool CScSelect::IsAllSelectMode() const
{
    CScObject* first = GetFirstSubObject();
    return first && first->IsKindOf(ScKind::kSelectAllItem);
}

bool CScSelect::IsPageSelectMode() const
{
    CScObject* first = GetFirstSubObject();
    return first && first->IsKindOf(ScKind::kSelectPageItem);
}

bool CScSelect::IsRangeSelectMode() const
{
    CScObject* first = GetFirstSubObject();
    return first && first->IsKindOf(ScKind::kSelectRangeItem);
}

bool CScSelect::IsObjectSelectMode() const
{
    CScObject* first = GetFirstSubObject();
    return first && first->IsKindOf(ScKind::kSelectObjectItem);
}

bool CScSelect::IsRectSelectMode() const
{
    CScObject* first = GetFirstSubObject();
    return first && first->IsKindOf(ScKind::kSelectRectItem);
}

bool CScSelect::IsMultiSelected() const
{
    CScObject* first = GetFirstSubObject();
    if (first && first->IsKindOf(ScKind::kSelectObjectItem))
        return first->GetNextObject() != nullptr;
    if (first && first->IsKindOf(ScKind::kSelectRectItem)) {
        int count = 0;
        for (CScObject* sub = first; sub; sub = sub->GetNextObject()) {
            if (auto* band = qobject_cast<CScSelectRectItem*>(sub))
                count += band->GetSelectObjectList()->GetSubObjectCount();
        }
        return count > 1;
    }
    return true;
}

// ---- gesture state ----------------------------------------------------------------------------------------

void CScSelect::DeletePrototype()
{
    delete m_pDragObject.data();
    m_pDragObject = nullptr;
    if (CScObject* source = m_pDragSource.data()) {
        source->SetEditStarted(false);
        source->ResetCachedRect();
        source->Invalidate();
    }
    m_pDragSource = nullptr;
}

bool CScSelect::CancelDragCopy()
{
    if (!m_pDragObject || !m_pDragSource)
        return false;
    DeletePrototype();
    // The press and its gesture are over: the release finds nothing to end.
    m_nMouseState = 0;
    m_nObjectMoveStatus = 0;
    m_bPressedObjectMoved = false;
    CScObject::SetCurrentEditObject(nullptr);
    return true;
}

void CScSelect::SetSelectedObjectList(CScObjectList* list)
{
    m_pCurrentList = list == this ? nullptr : list;
}

CScObjectList* CScSelect::GetSelectedObjectList() const
{
    CScObjectList* list = m_pCurrentList.data();
    return list ? list : const_cast<CScSelect*>(this);
}

// ---- helpers ----------------------------------------------------------------------------------------------

CScScore* CScSelect::OwnScore() const
{
    return qobject_cast<CScScore*>(GetSuperObject());
}

bool CScSelect::StartSelectProcess(int nameEntry, CScObject* object)
{
    CMString name = LoadTableString(kEditActionNames, nameEntry);
    if (object)
        name = object->GetKindName() + name;
    return CScActionProcess::StartProcess(SelectActionCode(), OwnScore(), &name, false);
}

void CScSelect::EndSelectProcess(bool opened)
{
    if (opened)
        CScActionProcess::EndProcess(true, this, OwnScore(), true);
}

QVector<CScSelectObjectItem*> CScSelect::ObjectItemsOf(CScObjectList* list) const
{
    QVector<CScSelectObjectItem*> items;
    for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* item = qobject_cast<CScSelectObjectItem*>(sub))
            items.append(item);
    }
    return items;
}

CScSelectObjectItem* CScSelect::FindObjectItem(CScObject* object) const
{
    CScObjectList* list = GetSelectedObjectList();
    for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* item = qobject_cast<CScSelectObjectItem*>(sub);
        if (item && item->GetSelectObject() == object)
            return item;
    }
    return nullptr;
}

CScSelectRangeItem* CScSelect::FirstRangeItem() const
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* range = qobject_cast<CScSelectRangeItem*>(sub))
            return range;
    }
    return nullptr;
}

QVector<CScSelectItem*> CScSelect::GetItems() const
{
    QVector<CScSelectItem*> items;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* item = qobject_cast<CScSelectItem*>(sub))
            items.append(item);
    }
    return items;
}

QVector<CScSelectRangeItem*> CScSelect::GetRangeItems() const
{
    QVector<CScSelectRangeItem*> items;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* item = qobject_cast<CScSelectRangeItem*>(sub))
            items.append(item);
    }
    return items;
}

bool CScSelect::IsObjectSelected(CScObject* object) const
{
    return object && FindObjectItem(object) != nullptr;
}

int CScSelect::GetSelectedCount() const
{
    int count = 0;
    for (CScSelectObjectItem* item : ObjectItemsOf(GetSelectedObjectList()))
        count += item->GetSelectObject() ? 1 : 0;
    return count;
}

CScObject* CScSelect::GetSelectedObject(int index) const
{
    int i = 0;
    for (CScSelectObjectItem* item : ObjectItemsOf(GetSelectedObjectList())) {
        if (item->GetSelectObject() && i++ == index)
            return item->GetSelectObject();
    }
    return nullptr;
}

// ---- object selection -------------------------------------------------------------------------------------

void CScSelect::AddSelectObject(CScObject* object, bool force)
{
    if (!object)
        return;
    if (!force && !object->IsVisible() && !ScPreferenceStates::Get()->GetState_HidenObjectVisible())
        return;
    // Only a flagged object can have an item already (the flag alone may come from elsewhere: the
    // placement of a symbol that shows it selected, a selected chord's children).
    if (object->IsSelected() && IsObjectSelected(object))
        return;
    if (IsObjectSelectMode() && !IsMultiSelected())
        GetFirstSubObject()->Invalidate();
    CScObjectList* list = GetSelectedObjectList();
    auto* item = qobject_cast<CScSelectObjectItem*>(CreateScObject(&CScSelectObjectItem::staticMetaObject, list));
    if (!item)
        return;
    item->SetSelectObject(object);

    // Most objects arrive in score order: when the last item does not go after the new object, none does.
    const OrderKey key = KeyOf(object);
    CScSelectObjectItem* before = nullptr;
    CScSelectObjectItem* last = nullptr;
    for (CScObject* sub = list->GetLastSubObject(); sub && !last; sub = sub->GetPrevObject())
        last = qobject_cast<CScSelectObjectItem*>(sub);
    const OrderKey lastKey = last ? KeyOf(last->GetSelectObject()) : OrderKey();
    // (An object without a page goes after everything; a last item on the page without a bar says nothing
    // about the items before it.)
    const bool appendAtOnce =
        !last || key.page < 0 ||
        (lastKey.page >= 0 && !GoesAfter(lastKey, key) &&
         (lastKey.page < key.page || lastKey.anchored || lastKey.hasBar));
    if (!appendAtOnce) {
        for (CScSelectObjectItem* existing : ObjectItemsOf(list)) {
            if (GoesAfter(KeyOf(existing->GetSelectObject()), key)) {
                before = existing;
                break;
            }
        }
    }
    if (before)
        list->InsertSubObjectBefore(before, item);
    else
        list->AddSubObject(item);
    item->SetSelected(true);
    item->Invalidate();
}

bool CScSelect::RemoveSelectObject(CScObject* object, bool transaction)
{
    if (!object || (!IsObjectSelectMode() && !IsRectSelectMode()))
        return false;
    CScSelectObjectItem* item = FindObjectItem(object);
    if (!item)
        return false;
    const bool opened = transaction && StartSelectProcess(kNameDeselect, object);
    item->Delete(true);
    EndSelectProcess(opened);
    return true;
}

void CScSelect::ClearSelection(bool transaction)
{
    if (!IsAnySelected())
        return;
    const bool opened = transaction && StartSelectProcess(kNameDeselect, nullptr);
    const QVector<CScSelectItem*> items = GetItems();
    for (CScSelectItem* item : items)
        item->Invalidate();
    // Detached first (one recorded link), so that each deletion finds its item out of the chain instead of
    // unlinking it from a long one; undo puts the head back and with it the whole chain.
    SetFirstSubObject(nullptr);
    for (CScSelectItem* item : items)
        item->Delete(false);
    EndSelectProcess(opened);
}

void CScSelect::SelectObject(CScObject* object, int modifiers, bool transaction)
{
    if (!object)
        return;
    const bool shiftOrCtrl = CShortKeyPress::CheckModifierKind(modifiers, kKindShiftOrCtrl);
    const bool altShift = CShortKeyPress::CheckModifierKind(modifiers, kKindAltShift);
    if (IsAnySelected() && IsObjectSelectMode() && object->IsSelected()) {
        if (!altShift)
            return; // the press drags the selection
        CScObject* target = object;
        if (auto* head = qobject_cast<CScNoteHead*>(object)) {
            CScStem* chord = head->GetSuperStem();
            if (chord && chord->IsSelected())
                target = chord;
        }
        if (IsMultiSelected() || object->GetHitPartID() == 0)
            RemoveSelectObject(target, true);
        return;
    }
    const bool opened = transaction && StartSelectProcess(kNameSelect, object);
    if (IsAnySelected()) {
        if (!IsObjectSelectMode() || !shiftOrCtrl)
            ClearSelection(false);
        if (shiftOrCtrl && (modifiers & CShortKeyPress::kShift) != 0) {
            // Shift from one text, syllable or chord name to another of its kind takes the run between them
            // too; any other object is added as Ctrl adds it.
            CScSelectItem* first = qobject_cast<CScSelectItem*>(GetFirstSubObject());
            CScObject* subject = first ? first->GetFirstSelectedSubject() : nullptr;
            if (subject)
                SelectTextRange(subject, object, true);
        }
        AddSelectObject(object, false);
    } else {
        AddSelectObject(object, false);
    }
    NormalizeSelection();
    EndSelectProcess(opened);
}

void CScSelect::SelectObjects(int mode, CMPtrArray* objects, bool transaction)
{
    if (!objects || objects->GetSize() == 0 || (mode != 1 && mode != 2))
        return;
    if (mode == 2 && (!IsAnySelected() || !IsObjectSelectMode()))
        return;
    const bool opened = transaction && StartSelectProcess(kNameSelect, nullptr);
    if (mode == 1)
        ClearSelection(false);
    for (int i = 0; i < objects->GetSize(); ++i)
        AddSelectObject(static_cast<CScObject*>(objects->GetAt(i)), false);
    EndSelectProcess(opened);
}

bool CScSelect::SelectTextRange(CScObject* first, CScObject* clicked, bool transaction)
{
    if (!first || !clicked || first == clicked || first->GetObjectKind() != clicked->GetObjectKind())
        return false;
    const int kind = first->GetObjectKind();
    if (kind != ScKind::kText && kind != ScKind::kLyric && kind != ScKind::kChordSymbol)
        return false;
    CMPtrArray collected;
    auto collect = [&](CScObject* object) {
        if (collected.Find(object) < 0)
            collected.Add(object);
    };
    auto* barA = qobject_cast<CScBar*>(first->GetSuperObjectOfKind(ScKind::kBar));
    auto* barB = qobject_cast<CScBar*>(clicked->GetSuperObjectOfKind(ScKind::kBar));
    if (barA && barB && barA->GetBarNo() == barB->GetBarNo()) {
        const bool clickedFirst = clicked->GetTimePosition() <= first->GetTimePosition();
        CScObject* lower = clickedFirst ? clicked : first;
        CScObject* upper = clickedFirst ? first : clicked;
        for (CScObject* o = lower->GetNextObjectOfKind(kind); o; o = o->GetNextObjectOfKind(kind)) {
            if (o == upper || !o->IsVisible() || o->GetTimePosition() > upper->GetTimePosition())
                break;
            collect(o);
        }
    } else if (barA && barB) {
        CScObject* a = barA->GetBarNo() < barB->GetBarNo() ? first : clicked;
        CScObject* b = a == first ? clicked : first;
        auto* aBar = a == first ? barA : barB;
        auto* bBar = a == first ? barB : barA;
        CScStaff* staff = aBar->GetStaff();
        for (int n = aBar->GetBarNo(); staff && n <= bBar->GetBarNo(); ++n) {
            CScBar* bar = staff->GetBarAt(n);
            if (!bar)
                continue;
            CScObject* o = bar == aBar ? a->GetNextObjectOfKind(kind) : bar->FindSubObject(kind);
            for (; o; o = o->GetNextObjectOfKind(kind)) {
                if (!o->IsVisible() || o == b)
                    break;
                if (bar == bBar && o->GetTimePosition() > b->GetTimePosition())
                    break;
                collect(o);
            }
        }
    } else if (!barA && !barB) {
        auto* page = qobject_cast<CScObjectList*>(first->GetSuperObjectOfKind(ScKind::kPage));
        auto textKind = [](CScObject* o) {
            auto* text = qobject_cast<CScTextMsg*>(o);
            return text ? int(text->GetKind()) : 255;
        };
        if (page && textKind(first) == textKind(clicked)) {
            const CMRect ra = GetRectOnPages(first);
            const CMRect rb = GetRectOnPages(clicked);
            CMRect span;
            span.SetRect(std::min(ra.left(), rb.left()), std::min(ra.top(), rb.top()),
                         std::max(ra.right(), rb.right()), std::max(ra.bottom(), rb.bottom()));
            if (!span.IsRectEmpty()) {
                for (CScObject* o = page->FindSubObject(kind); o && o->IsVisible(); o = o->GetNextObjectOfKind(kind)) {
                    const CMRect r = GetRectOnPages(o);
                    if (textKind(o) == textKind(first) && !r.IsRectEmpty() && r.IntersectRect(span))
                        collect(o);
                }
            }
        }
    }
    SelectObjects(2, &collected, transaction);
    return true;
}

void CScSelect::NormalizeSelection()
{
    NormalizeNoteSelection();
    NormalizeSpannerSelection();
}

void CScSelect::RemoveObjectItems(const QVector<CScObject*>& objects)
{
    for (CScObject* object : objects) {
        if (CScSelectObjectItem* item = FindObjectItem(object)) {
            item->Delete(false);
            // The item cleared the flag; the object stays drawn selected as a child of a selected note.
            object->SetSelected(true);
        }
    }
}

void CScSelect::NormalizeNoteSelection()
{
    if (!IsObjectSelectMode() && !IsRectSelectMode())
        return;
    QVector<CScObject*> collected;
    auto collect = [&](CScObject* o) {
        if (!collected.contains(o))
            collected.append(o);
    };
    CScObjectList* list = GetSelectedObjectList();
    // Items added during the walk are visited as well: the walk follows the chain.
    for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* item = qobject_cast<CScSelectObjectItem*>(sub);
        CScObject* o = item ? item->GetLiveObject() : nullptr;
        if (!o)
            continue;
        if (IsChordOrRest(o)) {
            if (auto* note = qobject_cast<CScObjectList*>(o)) {
                for (CScObject* child = note->GetFirstSubObject(); child; child = child->GetNextObject()) {
                    if (child->IsSelected())
                        collect(child);
                }
            }
            continue;
        }
        auto* chord = qobject_cast<CScStem*>(o->GetSuperObject());
        if (!chord)
            continue;
        auto* staff = qobject_cast<CScStaff*>(chord->GetSuperObjectOfKind(ScKind::kStaff));
        bool whole = false;
        if (staff && staff->GetStaffType() == 4) {
            whole = o->IsKindOf(ScKind::kNoteHead);
        } else {
            whole = true;
            for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
                whole = whole && head->IsSelected();
        }
        if (!whole)
            continue;
        for (CScObject* child = chord->GetFirstSubObject(); child; child = child->GetNextObject())
            collect(child);
        if (!chord->IsSelected())
            AddSelectObject(chord, false);
    }
    RemoveObjectItems(collected);
}

void CScSelect::NormalizeSpannerSelection()
{
    if (!IsObjectSelectMode() && !IsRectSelectMode())
        return;
    // A piece of a bar-spanning symbol stands for a part of the symbol: once every piece is picked the symbol
    // itself is, and the pieces of a selected symbol need no items of their own (they are drawn selected
    // with it, and a drag or a command reaches the symbol once, not again through each piece).
    auto piecesOf = [this]() {
        QVector<CScMultiBarMsgAlias*> pieces;
        for (CScSelectObjectItem* item : ObjectItemsOf(GetSelectedObjectList())) {
            if (auto* piece = qobject_cast<CScMultiBarMsgAlias*>(item->GetLiveObject()))
                pieces.append(piece);
        }
        return pieces;
    };
    for (CScMultiBarMsgAlias* piece : piecesOf()) {
        CScMultiBarMsg* spanner = piece->GetOriginalMsg();
        if (!spanner || spanner->IsSelected())
            continue;
        const int count = spanner->GetAliasCount();
        bool all = count > 0;
        for (int i = 0; i < count && all; ++i) {
            CScMultiBarMsgAlias* each = spanner->GetAliasAt(i);
            all = each && each->IsSelected();
        }
        if (all)
            AddSelectObject(spanner, false);
    }
    QVector<CScObject*> folded;
    for (CScMultiBarMsgAlias* piece : piecesOf()) {
        CScMultiBarMsg* spanner = piece->GetOriginalMsg();
        if (spanner && spanner->IsSelected() && IsObjectSelected(spanner))
            folded.append(piece);
    }
    RemoveObjectItems(folded);
}

bool CScSelect::IsLyricDash(CScObject* object)
{
    auto* lyric = qobject_cast<CScLyricMsg*>(object);
    if (!lyric)
        return false;
    const QString text = lyric->GetText();
    return text.size() == 1 && (text[0] == QChar('-') || text[0] == QChar(0xFF0D) || text[0] == QChar(0x207B));
}

void CScSelect::SelectDashChains()
{
    if (!IsObjectSelectMode() && !IsRectSelectMode())
        return;
    const auto isDash = [](CScObject* o) { return IsLyricDash(o); };
    QVector<CScObject*> lyrics;
    for (CScSelectObjectItem* item : ObjectItemsOf(GetSelectedObjectList())) {
        CScObject* o = item->GetLiveObject();
        if (o && o->IsKindOf(ScKind::kLyric) && isDash(o))
            lyrics.append(o);
    }
    for (CScObject* o : lyrics) {
        // The chain: the dashes of the verse at consecutive places of one system staff.
        auto* bar = qobject_cast<CScBar*>(o->GetSuperObjectOfKind(ScKind::kBar));
        if (!bar)
            continue;
        const short verse = qobject_cast<CScLyricMsg*>(o)->GetVerse();
        QVector<CScObject*> row;
        CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
        for (CScBar* b = bar; b && b->GetSuperSystemStaff() == systemStaff; b = b->GetPrevBar())
            bar = b;
        for (CScBar* b = bar; b && b->GetSuperSystemStaff() == systemStaff; b = b->GetNextBar()) {
            for (CScObject* s = b->FindSubObject(ScKind::kLyric); s; s = s->GetNextObjectOfKind(ScKind::kLyric)) {
                if (qobject_cast<CScLyricMsg*>(s)->GetVerse() == verse)
                    row.append(s);
            }
        }
        int at = row.indexOf(o);
        int start = at;
        while (start > 0 && isDash(row[start - 1]))
            --start;
        for (int i = start; i < row.size() && isDash(row[i]); ++i)
            AddSelectObject(row[i], false);
    }
}

void CScSelect::ReduceToChords()
{
    bool kept = false;
    for (CScSelectObjectItem* item : ObjectItemsOf(GetSelectedObjectList())) {
        CScObject* o = item->GetLiveObject();
        if (!o)
            continue;
        if (o->IsKindOf(ScKind::kNoteHead)) {
            if (CScObject* chord = o->GetSuperObjectOfKind(ScKind::kStem)) {
                item->Delete(false);
                AddSelectObject(chord, false);
                kept = true;
            }
        } else if (IsChordOrRest(o)) {
            kept = true;
        } else if (o->IsKindOf(ScKind::kNoteMark)) {
            item->Delete(false);
        }
    }
    if (!kept)
        ClearSelection(false);
}

CScObject* CScSelect::GetSingleSelectedChord()
{
    const QVector<CScSelectObjectItem*> items = ObjectItemsOf(this);
    if (items.size() != 1 || GetItems().size() != 1)
        return nullptr;
    CScObject* o = items.first()->GetFirstSelectedSubject();
    if (o && o->IsKindOf(ScKind::kNoteHead))
        o = o->GetSuperObject();
    return o && o->IsKindOf(ScKind::kStem) ? o : nullptr;
}

// ---- pages and deleted objects ----------------------------------------------------------------------------

void CScSelect::RemovePageItems(CScPage* page, bool transaction)
{
    if (!IsAnySelected() || !page)
        return;
    auto pageOf = [](CScObject* o) { return o ? o->GetSuperObjectOfKind(ScKind::kPage) : nullptr; };
    QVector<CScSelectItem*> onPage;
    for (CScSelectItem* item : GetItems()) {
        bool on = false;
        if (auto* band = qobject_cast<CScSelectRectItem*>(item)) {
            on = band->GetPage() == page;
        } else if (auto* pageItem = qobject_cast<CScSelectPageItem*>(item)) {
            on = pageItem->GetPage() == page;
        } else if (auto* objectItem = qobject_cast<CScSelectObjectItem*>(item)) {
            CScObject* o = objectItem->GetSelectObject();
            CScObject* anchor = o;
            if (auto* curve = qobject_cast<CScBaseTieSlur*>(o))
                anchor = curve->GetStartNoteObject();
            else if (auto* beam = qobject_cast<CScBeam*>(o))
                anchor = beam->GetFirstNoteInBeam();
            CScObject* objectPage = pageOf(anchor);
            if (o && !objectPage)
                qDebug().noquote() << QStringLiteral("Page is NULL for object 0x%1, class_ID = %2")
                                          .arg(quintptr(o), 0, 16)
                                          .arg(o->GetObjectKind());
            on = objectPage == page;
        } else if (auto* range = qobject_cast<CScSelectRangeItem*>(item)) {
            CScStaff* staff = range->GetStaff();
            for (int n = range->GetStartBarNo(); staff && n <= range->GetEndBarNo() && !on; ++n)
                on = pageOf(staff->GetBarAt(n)) == page;
        }
        if (on)
            onPage.append(item);
    }
    if (onPage.isEmpty())
        return;
    const bool opened = transaction && StartSelectProcess(kNameDeselect, nullptr);
    for (CScSelectItem* item : onPage) {
        if (auto* range = qobject_cast<CScSelectRangeItem*>(item)) {
            ShrinkRangeOnPage(range, page);
            // A range whose bars all lay on the page covers nothing any more.
            if (range->GetEndBarNo() >= range->GetStartBarNo())
                continue;
        }
        item->SetSelected(false);
        RemoveSubObject(item, false);
    }
    EndSelectProcess(opened);
    NormalizeSelection();
}

void CScSelect::ShrinkRangeOnPage(CScSelectRangeItem* item, CScPage* page)
{
    CScStaff* staff = item->GetStaff();
    if (!staff)
        return;
    int count = 0;
    for (int n = item->GetStartBarNo(); n <= item->GetEndBarNo(); ++n) {
        CScBar* bar = staff->GetBarAt(n);
        if (bar && bar->GetSuperObjectOfKind(ScKind::kPage) == page)
            ++count;
    }
    if (count == 0)
        return;
    item->SetSelected(false);
    item->SetEndBarNo(static_cast<short>(item->GetEndBarNo() - count));
    if (item->GetEndBarNo() >= item->GetStartBarNo())
        item->SetSelected(true);
}

void CScSelect::RemoveDeletedObjects()
{
    auto sweep = [this](CScObjectList* list) {
        for (CScSelectObjectItem* item : ObjectItemsOf(list)) {
            CScObject* o = item->GetSelectObject();
            if (!o || o->IsDeleted())
                item->Delete(false);
        }
    };
    if (IsObjectSelectMode()) {
        sweep(this);
    } else if (IsRectSelectMode()) {
        for (CScSelectItem* item : GetItems()) {
            if (auto* band = qobject_cast<CScSelectRectItem*>(item))
                sweep(band->GetSelectObjectList());
        }
    }
}

void CScSelect::InvalidateItems()
{
    for (CScSelectItem* item : GetItems())
        item->Invalidate();
}

void CScSelect::DrawBackground(CMDC* dc, CScScore* score)
{
    for (CScSelectItem* item : GetItems())
        item->DrawBackground(dc, score);
}

void CScSelect::Draw(CMDC* dc, CScScore* score)
{
    if (dc && dc->IsPrinting())
        return;
    for (CScSelectItem* item : GetItems())
        item->Draw(dc, score);
}

void CScSelect::SetSelected(bool on)
{
    for (CScSelectItem* item : GetItems())
        item->SetSelected(on);
}

// ---- part scores ------------------------------------------------------------------------------------------

void CScSelect::CompleteAction(int code, void* data)
{
    if (code != SelectActionCode() || !data)
        return;
    auto* source = static_cast<CScObject*>(data);
    auto* score = qobject_cast<CScScore*>(source);
    if (!score || score->GetSelect() == this)
        return;
    CopySelectionFrom(score->GetSelect());
}

void CScSelect::CopySelectionFrom(CScSelect* source)
{
    CScScore* score = OwnScore();
    if (!source || source == this || !score)
        return;
    ClearSelection(false);
    if (!source->IsAnySelected())
        return;
    if (CScEdit* edit = score->GetEdit())
        edit->EndEdit(false);
    if (source->IsAllSelectMode())
        return;
    if (source->IsRectSelectMode()) {
        for (CScSelectItem* item : source->GetItems()) {
            auto* band = qobject_cast<CScSelectRectItem*>(item);
            if (!band)
                continue;
            auto* copy = qobject_cast<CScSelectRectItem*>(CreateScObject(&CScSelectRectItem::staticMetaObject, this));
            if (!copy)
                continue;
            AddSubObject(copy);
            SetSelectedObjectList(copy->GetSelectObjectList());
            for (CScSelectObjectItem* objectItem : ObjectItemsOf(band->GetSelectObjectList()))
                AddSelectObject(FindSameObjectInScore(score, objectItem->GetSelectObject()), true);
            SetSelectedObjectList(this);
        }
        return;
    }
    const bool pageMode = source->IsPageSelectMode();
    for (CScSelectItem* item : source->GetItems()) {
        if (auto* range = qobject_cast<CScSelectRangeItem*>(item)) {
            if (CScObject* staff = FindSameObjectInScore(score, range->GetStaff()))
                AddRangeItem(staff, range->GetStartBarNo(), range->GetEndBarNo(), -1);
        } else if (auto* objectItem = qobject_cast<CScSelectObjectItem*>(item)) {
            AddSelectObject(FindSameObjectInScore(score, objectItem->GetSelectObject()), !pageMode);
        }
    }
}
