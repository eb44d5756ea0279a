/*
 * Puts a guide-staff symbol into a staff's bar: the symbol lives in a guide column, and the alias
 * in the bar holds a link to it plus its own place, colour and visibility. Bounds, drawing, hit
 * tests and many attributes go through that link to the symbol. In a stream the link is a number,
 * which becomes a pointer in a separate pass once the parts have been read. A drag moves the alias
 * unrecorded, puts it back on release, and then makes the real move inside an undoable action. In
 * a full score that move is handed over as a record, while in a part score the alias sets its own
 * new offsets.
 */
#include "score/barsymbols/CScGuideMsgAlias.h"


#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/root/ActionData.h"
#include "score/root/PlacementRecords.h"
#include "score/selection/CPtrConvertor.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/texts/CMTE_Property.h"
#include "foundation/draw/CMFont.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QIODevice>

#include <algorithm>
#include <cstdlib>

CScGuideMsgAlias::CScGuideMsgAlias(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(kKind);
}

// Gives null when no link is set or the linked object is of another class, so callers here test
// the result before using it.
CScGuideMsg* CScGuideMsgAlias::GetOriginalMsg() const
{
    return qobject_cast<CScGuideMsg*>(m_pOriginalMsg.data());
}

// ChangeObject gets the old and the new pointer, so it has to run before the field is overwritten.
// SetProperty accepts the same property id and sets the field without calling ChangeObject.
void CScGuideMsgAlias::SetOriginalMsg(CScObject* symbol)
{
    ChangeObject<CScObject*>(this, kPropOriginalMsg, m_pOriginalMsg.data(), symbol);
    m_pOriginalMsg = symbol;
}

// Second half of reading an alias: ReadProperty left a number, and here it is looked up in the
// guide column with the same index as the alias's bar. Without a part list or a guide staff
// nothing is linked and the read numbers stay as they are.
void CScGuideMsgAlias::LinkAliasesAfterRead(CScPartList* partList, int version)
{
    CScGuideStaff* guide = partList ? partList->GetGuideStaff() : nullptr;
    if (!guide)
        return;
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            CScGuideBar* column = guide->GetGuideBarAt(b);
            // Counts the aliases of one bar and starts again at 0 for the next. Other sub-objects
            // are skipped before the increment, so they leave no gaps.
            int order = 0;
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
                if (!alias)
                    continue;
                int id = alias->m_nReadGuideMsgID;
                // The number is used up here, so a later pass cannot link by an old one.
                alias->m_nReadGuideMsgID = kNotRead;
                // A stream without the number is handled by version. Before kFirstVersionWithLinks
                // the alias's rank in its bar stands in, so three aliases get ids 0, 1 and 2; from
                // that version on the id is -1 and the alias stays without a symbol.
                if (id == kNotRead)
                    id = version < kFirstVersionWithLinks ? order : -1;
                ++order;
                // A link that is already there wins. The field is set directly rather than through
                // SetOriginalMsg, so loading does not go through ChangeObject.
                if (!alias->GetOriginalMsg())
                    alias->m_pOriginalMsg = column && id >= 0 ? column->FindGuideMsgByID(id) : nullptr;
                // Has to follow the linking, because it asks GetOriginalMsg for the tempo mark.
                alias->TakeOldTempoOffsets(version);
            }
        }
    }
}

void CScGuideMsgAlias::TakeOldTempoOffsets(int version)
{
    // That one version kept the place of a tempo mark shown by its metronome figure alone in the mark
    // itself; now it is the alias's.
    auto* tempo = qobject_cast<CScTempoMsg*>(GetOriginalMsg());
    // The test is for exactly one version. Running it on any other would add the mark's own offset
    // to an alias that already holds its full place.
    if (version != kVersionWithTempoOffsetsInMark || !tempo || tempo->IsLabelVisible())
        return;
    // The two offsets add up: an alias at 5 whose mark has a left of 12 ends at 17.
    const short x = static_cast<short>(GetTimeSliceOffsetX() + tempo->GetLeft());
    const short y = static_cast<short>(GetStaffStepOffsetY() + tempo->GetTop());
    SetProperty(kPropTimeSliceOffsetX, &x);
    SetProperty(kPropStaffStepOffsetY, &y);
}

namespace {

// The target column's jump mark a pasted one joins: its first when both are numbered codas or both are not,
// else its second.
CScGuideMsg* JumpMarkToJoin(CScGuideBar* column, CScCodaMsg* pasted)
{
    // Collects the marks in column order and leaves out deleted ones, so "first" and "second"
    // refer to marks still in use.
    QVector<CScCodaMsg*> marks;
    for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* mark = qobject_cast<CScCodaMsg*>(sub); mark && !mark->IsDeleted())
            marks.append(mark);
    }
    if (marks.isEmpty() || !pasted)
        return nullptr;
    // With a plain mark first and a numbered coda second, a pasted numbered coda gets the second
    // and a pasted plain mark the first. If the only mark is of the other sort the result is null,
    // and the caller makes a new symbol.
    const bool numbered = pasted->GetCodaKind() == CScCodaMsg::kNumberedCoda;
    if ((marks.first()->GetCodaKind() == CScCodaMsg::kNumberedCoda) == numbered)
        return marks.first();
    return marks.size() > 1 ? marks.at(1) : nullptr;
}

} // namespace

// Makes an alias for the target bar and finds or creates the symbol it shows in that bar's column.
// The sources are tried in order: the paste map, an existing bar number, a symbol already pasted
// from the same source, a jump mark to join, and last a new copy. Null means there is nothing to
// paste, as for a multi-bar rest or a bar without a column.
CScGuideMsgAlias* CScGuideMsgAlias::CloneForPaste(CScBar* target, CPtrConvertor* map)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    CScGuideBar* column = target ? target->GetSuperGuideBar() : nullptr;
    if (!symbol || !column || !map || symbol->IsKindOf(ScKind::kLongRest))
        return nullptr;
    // The map knows the symbols copied earlier in this paste, so aliases of one symbol on several
    // staves end up sharing one copy.
    auto* joined = qobject_cast<CScGuideMsg*>(map->GetNewObject(symbol));
    // A bar number is joined but not created here: a column without one gets no alias either.
    if (!joined && symbol->IsKindOf(ScKind::kBarNumber)) {
        joined = qobject_cast<CScGuideMsg*>(column->FindSubObject(ScKind::kBarNumber));
        if (!joined)
            return nullptr;
    }
    // Runs only while no symbol has been found. It catches a copy of the same source that stands
    // in the column but is not in the map.
    for (CScObject* sub = joined ? nullptr : column->GetFirstSubObject(); sub && !joined; sub = sub->GetNextObject()) {
        auto* made = qobject_cast<CScGuideMsg*>(sub);
        if (made && !made->IsDeleted() && made->GetPastedFrom() == symbol)
            joined = made;
    }
    if (!joined && symbol->IsKindOf(ScKind::kCoda))
        joined = JumpMarkToJoin(column, qobject_cast<CScCodaMsg*>(symbol));
    if (!joined) {
        // Creating from the symbol's own meta object gives the copy the same class as the source,
        // such as a tempo mark or a coda.
        joined = qobject_cast<CScGuideMsg*>(CreateScObject(symbol->metaObject(), column));
        if (!joined)
            return nullptr;
        joined->CopyData(symbol);
        joined->SetPastedFrom(symbol);
        column->AddSubObject(joined);
        // Registers the copy so that the next alias of the same symbol finds it in the map at the
        // top of this method.
        map->AddPair(symbol, joined);
    }
    // A bar holds one alias per symbol, so joining a symbol that already shows in this bar adds
    // nothing.
    if (joined->HasAliasIn(target))
        return nullptr;
    auto* alias = qobject_cast<CScGuideMsgAlias*>(CreateScObject(&CScGuideMsgAlias::staticMetaObject, target));
    if (!alias)
        return nullptr;
    alias->CopyData(this);
    // Must come after CopyData, which copies the source's link as well; in the other order the new
    // alias would point back at the symbol it was copied from.
    alias->SetOriginalMsg(joined);
    return alias;
}

// The link is shared, not cloned: after the copy both aliases stand for the same symbol.
void CScGuideMsgAlias::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScGuideMsgAlias*>(other))
        m_pOriginalMsg = source->m_pOriginalMsg;
}

void CScGuideMsgAlias::SetProperty(int id, const void* value)
{
    // The value is the address of a CScObject pointer, the type SetOriginalMsg hands to
    // ChangeObject, so the two must stay in step.
    if (id == kPropOriginalMsg) {
        m_pOriginalMsg = *static_cast<CScObject* const*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScGuideMsgAlias::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The cast matters where char is signed: a tag above 127 would otherwise be negative and never
    // equal the property id.
    if (static_cast<unsigned char>(tag) != kPropOriginalMsg)
        return CScObject::ReadProperty(device, tag, context);
    // The number is only parked in the alias; LinkAliasesAfterRead turns it into a pointer. A
    // short read fails the whole property.
    qint32 id = 0;
    if (!ScStreamReadValue<qint32>(device, &id))
        return false;
    // Any negative id stands for no symbol; kNotRead must not come back from a damaged stream.
    m_nReadGuideMsgID = id < 0 ? -1 : id;
    return true;
}

bool CScGuideMsgAlias::WriteProperties(QIODevice* device, void* context)
{
    // Stays -1 when the alias has no symbol or the symbol has no column, and the linking pass
    // reads that as no link.
    qint32 id = -1;
    if (CScGuideMsg* symbol = GetOriginalMsg()) {
        // The column numbers its symbols as it writes them; numbering here too keeps an alias written on its
        // own (a clipboard bar) in step with the column it is read against.
        if (CScGuideBar* column = symbol->GetColumn()) {
            // Numbering comes before the id is fetched, since otherwise a number from an earlier
            // state of the column could be written.
            column->NumberGuideMsgs();
            id = symbol->GetGuideMsgID();
        }
    }
    if (!ScTagged::Write<qint32>(device, kPropOriginalMsg, id))
        return false;
    return CScObject::WriteProperties(device, context);
}

CMString CScGuideMsgAlias::GetKindName()
{
    if (CScGuideMsg* symbol = GetOriginalMsg())
        return symbol->GetKindName();
    return CScObject::GetKindName();
}

// The symbol computes the rectangle for this particular alias, because one symbol can show in
// several bars. Without a symbol the rectangle is empty.
CMRect CScGuideMsgAlias::GetBoundRect()
{
    CScGuideMsg* symbol = GetOriginalMsg();
    return symbol ? symbol->GetAliasRect(this) : CMRect();
}

void CScGuideMsgAlias::AddToOutline(CMRectsBound* outline, CMPoint offset, bool flag)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    // A hidden alias adds nothing to the outline, so it takes no room there.
    if (!outline || !symbol || !IsVisible())
        return;
    symbol->AddAliasRect(this, outline, offset, flag);
}

void CScGuideMsgAlias::Draw(CMDC* dc, CScScore* score)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    if (!dc || !symbol || symbol->IsUnDrawed())
        return;
    // Outside the score's edit status, an alias that is being edited, or whose symbol is, is left
    // out of the normal drawing.
    if (score && !score->IsEditStatus() && (IsEditStarted() || symbol->IsEditStarted()))
        return;
    CMColorRef color = GetColor();
    CMRect link;
    // The selection colour and the link are for the screen: printing keeps the alias's own colour
    // and draws no link.
    if (score && IsSelected() && !dc->IsPrinting()) {
        color = gColorSelection;
        // Selected alone, the mark shows the time it is anchored to: a link down to the note nearest its
        // time in its bar. A multi-bar rest stands for whole bars and has no such time.
        CScSelect* select = score->GetSelect();
        auto* bar = qobject_cast<CScBar*>(GetSuperObject());
        if (bar && !dc->GetHitDraw() && !(select && select->IsMultiSelected()) &&
            !symbol->IsKindOf(ScKind::kLongRest)) {
            auto* mark = qobject_cast<CScRehearsalMark*>(symbol);
            // Only rehearsal marks can be drawn shifted from the alias's place; for other symbols
            // the shift is 0.
            const int shift = mark ? mark->GetHorizontalShift(this) : 0;
            // The link is drawn in the pages' frame, the context standing at the alias; its rectangle comes
            // back relative to the point it starts from.
            const CMPoint at = bar->GetPositionOnPages() + GetOffsetPoint() + CMPoint(shift, 0);
            const CMPoint origin = dc->GetWindowOrg();
            // The shift cancels out here. For an alias at (300, 120) with a shift of 10, the arrow
            // starts at (310, 120) but the origin moves by (-300, -120), the alias's unshifted
            // place.
            dc->OffsetWindowOrg(CMPoint(-at.x() + shift, -at.y()));
            link = DrawAnchorArrow(dc, bar, at, -2);
            // Restored before the symbol is drawn, since DrawSymbol expects the context to stand
            // at the alias.
            dc->SetWindowOrg(origin);
            // The rectangle counts from the arrow's start, so adding the shift makes it relative
            // to the alias, like the symbol's cached rectangle it is joined with below.
            link.OffsetRect(shift, 0);
        }
    }
    // The symbol is shared, so it borrows this alias's colour for one drawing and gets its own
    // back. Without the last step the next user of the symbol would find this alias's colour, or
    // the selection colour, in it.
    const CMColorRef saved = symbol->GetColor();
    symbol->SetColor(color, false);
    symbol->DrawSymbol(dc, score, this);
    symbol->SetColor(saved, false);
    CMRect covered = symbol->GetCachedRect();
    // The cached rectangle has to cover the arrow too. An empty symbol rectangle is replaced
    // rather than united.
    if (!link.IsRectEmpty())
        covered = covered.IsRectEmpty() ? link : CMRect(covered.united(link));
    SetCachedRect(covered);
}

bool CScGuideMsgAlias::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    if (!symbol)
        return false;
    const short part = HitPart(dc, point);
    // The hit part goes to both objects: MouseMove and MouseUp decide by the alias's value, and
    // the symbol needs its own for the cursor. It is stored even when it is -1, which clears an
    // earlier hit.
    SetHitPartID(part);
    symbol->SetHitPartID(part);
    if (part == -1)
        return false;
    return symbol->SetMouseCursor(dc, point, modifiers);
}

// Returns -1 for no hit, 0 for the symbol's body and a higher number for another part of it. An
// alias that is not drawable, or whose symbol is not drawn, cannot be hit.
short CScGuideMsgAlias::HitPart(CMDC* dc, QPoint* point)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    if (!symbol || !IsDrawable() || symbol->IsUnDrawed())
        return -1;
    return symbol->HitTestAlias(dc, point, this);
}

bool CScGuideMsgAlias::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    if (!symbol || HitPart(dc, point) == -1)
        return false;
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return false;
    // The dialog speaks of this mark alone: the other objects of a selection leave it, and this alias takes
    // the next gesture.
    if (CScSelect* select = score ? score->GetSelect() : nullptr) {
        // The selection is cleared first and this alias selected afterwards; a single selection is
        // left as it is.
        if (select->IsMultiSelected()) {
            select->ClearSelection(true);
            select->SelectObject(this, modifiers, true);
        }
        SetCurrentEditObject(this);
        Invalidate();
    }
    symbol->EditProperties();
    return true;
}

// ---- dragging
// -------------------------------------------------------------------------------------------------

namespace {

constexpr int kActionMoveAlias = MakeActionCode("MvGA");
// The shortcut layer's axis lock (Shift or Ctrl alone).
constexpr int kAxisLockModifierKind = 13;
// The drop's keys: Ctrl lines the bar numbers or rehearsal marks of the system up, the other key with Shift
// those of the staff.
constexpr int kLineUpSystemModifierKind = 21;
constexpr int kLineUpStaffModifierKind = 22;

// The results 1 (system), 2 (staff) and 0 (no lining up) are the modes LineUpSameKind takes. The
// system key is tested first.
int LineUpModeOf(int modifiers)
{
    if (CShortKeyPress::CheckModifierKind(modifiers, kLineUpSystemModifierKind))
        return 1;
    if (CShortKeyPress::CheckModifierKind(modifiers, kLineUpStaffModifierKind))
        return 2;
    return 0;
}
// These two pick the text that follows the symbol's kind name in the name of the move action.
constexpr int kEditActionNames = 4;
constexpr int kMoveActionName = 3;
// A dropped alias ends at least this far inside its page.
constexpr int kPageMargin = 12;

// The bar the alias's origin would join at a point of the drawing plane, and the point relative to it.
CScBar* BarAtPlanePoint(CScScore* score, CMPoint point, CMPoint* inBar)
{
    QPoint at(point.x(), point.y());
    QPoint local;
    CScPage* page = score->GetPageAtPoint(&at, &local);
    // On this early exit inBar is not written, so callers may use it only when a bar comes back.
    if (!page || page->IsUserEmptyPage())
        return nullptr;
    CMPoint onPage(local.x(), local.y());
    return page->FindStaffAtPoint(&onPage, inBar);
}

} // namespace

bool CScGuideMsgAlias::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    // Cleared before any test, so a drag that never got its release cannot carry its start values
    // into this gesture.
    m_bDragging = false;
    if (!GetOriginalMsg() || !score || score->IsEditStatus())
        return false;
    return CScObject::MouseDown(dc, point, modifiers);
}

bool CScGuideMsgAlias::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!symbol || !select || score->IsEditStatus() || GetHitPartID() == -1)
        return false;
    if (symbol->IsKindOf(ScKind::kLongRest))
        return true; // taken, so that the selection does not drag it either
    // A part of the symbol other than its body (a jump mark's second part, a tempo mark's metronome symbol)
    // moves within the symbol; the alias stays.
    if (GetHitPartID() != 0) {
        symbol->SetHitPartID(GetHitPartID());
        return symbol->MouseMove(dc, point, modifiers);
    }
    // The start is taken on the first move, not on the press, so a plain click leaves m_bDragging
    // false and MouseUp can tell the two apart. The stored time, step and offsets serve
    // RestoreDragStart; the offset point serves the feedback below.
    if (!m_bDragging) {
        m_dragStart = {GetStoredTimePosition(), GetTimeSliceOffsetX(), GetStaffStep(), GetStaffStepOffsetY(),
                       GetOffsetPoint()};
        m_bDragging = true;
    }
    // Measured from the start of the drag, not from the last move, so rounding does not pile up.
    // With a start offset of (40, -20) and a mouse path of (15, 5), the alias stands at (55, -15).
    CMPoint moved = select->GetCurMousePos() - select->GetDragStartPos();
    if (CShortKeyPress::CheckModifierKind(modifiers, kAxisLockModifierKind)) {
        // The axis is chosen once and kept while the key is held. A first move of (8, 3) sets 1,
        // horizontal, and a later (8, 30) still moves sideways only; equal distances choose
        // vertical.
        if (select->GetObjectMoveStatus() == 0)
            select->SetObjectMoveStatus(std::abs(moved.x()) > std::abs(moved.y()) ? 1 : 2);
        if (select->GetObjectMoveStatus() == 1)
            moved.setY(0);
        else
            moved.setX(0);
    } else {
        // Letting the key go frees both axes, and pressing it again chooses anew.
        select->SetObjectMoveStatus(0);
    }
    // Feedback only: no step is open, so nothing of this is recorded, and the release puts it back.
    CScActionManager* manager = GetActionManager();
    // The former state is remembered rather than assumed to be true, so a caller that had switched
    // recording off finds it still off.
    const bool recordable = manager && manager->GetActionRecordable();
    if (manager)
        manager->SetActionRecordable(false);
    // Invalidated on both sides of the move, so that the old place and the new one are both
    // repainted.
    Invalidate();
    SetOffsetPoint(m_dragStart.ptOffset.x() + moved.x(), m_dragStart.ptOffset.y() + moved.y());
    Invalidate();
    if (manager)
        manager->SetActionRecordable(recordable);
    return true;
}

// Puts back the stored time, step and offsets instead of the offset point, so the alias has
// exactly its former anchor and not one worked out again from a position.
void CScGuideMsgAlias::RestoreDragStart()
{
    CScActionManager* manager = GetActionManager();
    const bool recordable = manager && manager->GetActionRecordable();
    if (manager)
        manager->SetActionRecordable(false);
    Invalidate();
    SetTimePosition(m_dragStart.nTime);
    SetTimeSliceOffsetX(m_dragStart.nSliceOffsetX);
    SetStaffStep(m_dragStart.nStaffStep);
    SetStaffStepOffsetY(m_dragStart.nStepOffsetY);
    Invalidate();
    if (manager)
        manager->SetActionRecordable(recordable);
}

bool CScGuideMsgAlias::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    CScScore* score = GetScore();
    if (!symbol || !score || score->IsEditStatus())
        return false;
    // Pairs with MouseMove, which handed the drag of such a part to the symbol; the symbol
    // finishes it.
    if (GetHitPartID() > 0)
        return symbol->MouseUp(dc, point, modifiers);
    // No drag was started. A multi-bar rest still takes the release, because MouseMove took its
    // moves without starting one.
    if (!m_bDragging)
        return symbol->IsKindOf(ScKind::kLongRest);
    m_bDragging = false;
    // Where the alias's origin ended, found before the alias goes back to where it was.
    const CMPoint end = GetPositionOnPages(this);
    // Must come before the action starts: the recorded change then runs from the place before the
    // drag to the new one, not from the last feedback position.
    RestoreDragStart();
    if (score->IsPartScore()) {
        MoveWithinPart(end, LineUpModeOf(modifiers));
        return true;
    }
    CMPoint inBar;
    // A bar number stands left of the bar line it numbers: its bar is the one whose line it was dropped at.
    const int lean = symbol->IsKindOf(ScKind::kBarNumber) ? std::max(0, -m_dragStart.ptOffset.x()) : 0;
    // The lean is added to find the bar and taken off again for the offset. A bar number that
    // began at x -18 is looked up 18 to the right of where it ended, and inBar then loses the same
    // 18.
    CScBar* target = BarAtPlanePoint(score, end + CMPoint(lean, 0), &inBar);
    inBar.rx() -= lean;
    CScGuideBar* column = target ? target->GetSuperGuideBar() : nullptr;
    if (!target || !column)
        return true; // dropped on nothing that holds bars: the alias stays
    // The new place as the bar's offsets, measured on a stand-alone alias that no step records.
    CScActionManager* manager = GetActionManager();
    const bool recordable = manager && manager->GetActionRecordable();
    if (manager)
        manager->SetActionRecordable(false);
    // Built on the target bar so that SetOffsetPoint splits the dropped point into time, slice
    // offset, staff step and step offset as that bar has them. It is a local object and goes when
    // the method returns.
    CScGuideMsgAlias probe(target);
    probe.SetOffsetPoint(inBar.x(), inBar.y());
    if (manager)
        manager->SetActionRecordable(recordable);

    // The dragged symbol comes first, and CollectSameObjects then adds to the list. The record
    // only points at this list and at the other locals, so it is good only until the method
    // returns.
    CMPtrArray symbols;
    symbols.Add(symbol);
    CollectSameObjects(symbol, &symbols);
    ScColumnSymbolMoveRecord record;
    record.pSymbols = &symbols;
    record.nTargetColumn = column->GetBarIndex();
    record.nAliasCount = symbol->GetAliasCount();
    record.nTime = probe.GetStoredTimePosition();
    record.pAlias = this;
    record.pTargetBar = target;
    record.nSliceOffsetX = probe.GetTimeSliceOffsetX();
    // For a frame leaving a bar where it is shifted by 30 for one where it is shifted by 0, the
    // slice offset grows by 30 and the frame shows where it was dropped.
    if (auto* mark = qobject_cast<CScRehearsalMark*>(symbol)) {
        // The frame is drawn shifted past the clef in a system's first bar: where it is dropped is where it
        // shows, whichever bar it leaves or joins.
        record.nSliceOffsetX = static_cast<short>(record.nSliceOffsetX + mark->GetHorizontalShift(this) -
                                                  mark->GetHorizontalShift(&probe));
    }
    record.nStaffStep = probe.GetStaffStep();
    record.nStepOffsetY = probe.GetStaffStepOffsetY();
    record.nLineUpMode = LineUpModeOf(modifiers);
    // Bar numbers are the layout's own in each score; the marks move in every score of the family.
    const bool everyScore = !symbol->IsKindOf(ScKind::kBarNumber);
    CMString name = symbol->GetKindName() + LoadTableString(kEditActionNames, kMoveActionName);
    // If the action cannot start the alias is already back in its old place; the release still
    // counts as handled.
    if (!CScActionProcess::StartProcess(kActionMoveAlias, score, &name, true))
        return true;
    if (CScSelect* select = score->GetSelect())
        select->ClearSelection(false);
    // The move itself happens in the score, driven by the record; this method sets no new place on
    // the alias.
    score->CompleteAction(kActionMoveAlias, &record);
    CScActionProcess::EndProcess(everyScore, score, everyScore ? &record : nullptr, true);
    return true;
}

// Gives the other aliases of the same kind on this staff this alias's height and leaves their
// horizontal places alone. It opens no action of its own, so the caller needs one open for the
// changes to belong to a step. Returns the number moved, which is 0 for mode 0 or for symbols
// other than bar numbers and rehearsal marks.
int CScGuideMsgAlias::LineUpSameKind(int mode)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!symbol || !staff || (mode != 1 && mode != 2) ||
        !(symbol->IsKindOf(ScKind::kBarNumber) || symbol->IsKindOf(ScKind::kRehearsalMark)))
        return 0;
    int first = 0;
    int count = staff->GetBarCount();
    // Mode 2 keeps the whole staff; mode 1 narrows the range to the system. A system with first
    // bar 8 and 4 bars covers indices 8 to 11.
    if (mode == 1) {
        CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
        CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
        if (!system)
            return 0;
        first = system->GetFirstBarNo();
        count = system->GetBarCount();
    }
    int moved = 0;
    for (int i = first; i < first + count; ++i) {
        CScBar* other = staff->GetBarAt(i);
        for (CScObject* sub = other ? other->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
            CScGuideMsg* its = alias ? alias->GetOriginalMsg() : nullptr;
            // Skips sub-objects that are not aliases, aliases without a symbol, this alias,
            // deleted ones and those of another kind.
            if (!its || alias == this || alias->IsDeleted() || its->GetObjectKind() != symbol->GetObjectKind())
                continue;
            alias->Invalidate();
            alias->SetStaffStep(GetStaffStep());
            alias->SetStaffStepOffsetY(GetStaffStepOffsetY());
            // A lined-up bar number counts as placed by the user, just like the one that was
            // dropped.
            alias->KeepUserPlacement();
            alias->Invalidate();
            ++moved;
        }
    }
    return moved;
}

// Does nothing for symbols other than bar numbers, so the moving code can call it without checking
// the kind.
void CScGuideMsgAlias::KeepUserPlacement()
{
    CScGuideMsg* symbol = GetOriginalMsg();
    if (symbol && symbol->IsKindOf(ScKind::kBarNumber))
        TakePlacementIntoHand();
}

void CScGuideMsgAlias::MoveWithinPart(CMPoint end, int lineUpMode)
{
    // A part score lays its own marks out: the alias keeps its bar and symbol and takes only new offsets
    // there, kept inside its page, in this score alone.
    CScScore* score = GetScore();
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    if (!score || !bar || !page)
        return;
    // Clamped while the point is still in page-plane coordinates, before it is made relative to
    // the bar.
    ClampPointToPage(page, &end, kPageMargin);
    // With the end at (420, 200) and the bar at (300, 180), the offset is (120, 20).
    const CMPoint inBar = end - bar->GetPositionOnPages();
    CScActionManager* manager = GetActionManager();
    const bool recordable = manager && manager->GetActionRecordable();
    if (manager)
        manager->SetActionRecordable(false);
    // The probe sits on the alias's own bar, because in a part the alias does not change bars.
    CScGuideMsgAlias probe(bar);
    probe.SetOffsetPoint(inBar.x(), inBar.y());
    if (manager)
        manager->SetActionRecordable(recordable);
    CMString name = GetKindName() + LoadTableString(kEditActionNames, kMoveActionName);
    if (!CScActionProcess::StartProcess(kActionMoveAlias, score, &name, true))
        return;
    Invalidate();
    // The setters run between StartProcess and EndProcess with recording back in its former state,
    // unlike the probe's, so they belong to this action.
    SetTimePosition(probe.GetStoredTimePosition());
    SetTimeSliceOffsetX(probe.GetTimeSliceOffsetX());
    SetStaffStep(probe.GetStaffStep());
    SetStaffStepOffsetY(probe.GetStaffStepOffsetY());
    KeepUserPlacement();
    // Runs after this alias has its new step and offset, since those are the values it copies to
    // the others.
    LineUpSameKind(lineUpMode);
    if (CScGuideMsg* symbol = GetOriginalMsg())
        symbol->ResetCachedRect();
    Invalidate();
    CScActionProcess::EndProcess(false, score, nullptr, false);
}

// ---- attributes
// -------------------------------------------------------------------------------------------------

void CScGuideMsgAlias::TakeScoreDefaults(int code)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    CScScore* score = GetScore();
    CScScoreHeadFont* fonts = score ? score->GetHeadFont() : nullptr;
    if (!symbol || !fonts)
        return;
    // Draw paints with the alias's colour and not the symbol's, so a colour set on the symbol
    // alone would not show here.
    auto colourBoth = [&](const CMColorRef& colour) {
        SetColor(colour, true);
        symbol->SetColor(colour, true);
    };
    auto* tempo = qobject_cast<CScTempoMsg*>(symbol);
    auto* coda = qobject_cast<CScCodaMsg*>(symbol);
    auto* rest = qobject_cast<CScLongRest*>(symbol);
    auto* mark = qobject_cast<CScRehearsalMark*>(symbol);
    // Each code applies to one kind of symbol; sent to an alias of another kind it changes no
    // colour or font.
    switch (code) {
    case MakeActionCode("BNSC"):
        if (symbol->IsKindOf(ScKind::kBarNumber))
            colourBoth(fonts->GetColorBarNumber());
        break;
    case MakeActionCode("RStC"):
        if (mark)
            colourBoth(fonts->GetColorRehearsalMark());
        break;
    case MakeActionCode("CdDs"):
        if (coda) {
            colourBoth(fonts->GetColorCoda());
            const CMFont* font = fonts->GetFontCoda();
            coda->SetFontName(font->GetFaceName());
            coda->SetFontSize(font->GetSize());
            coda->SetFontStyle(static_cast<unsigned char>(font->GetStyle()));
        }
        break;
    case MakeActionCode("LStP"):
        if (rest) {
            colourBoth(fonts->GetColorLongRest());
            const CMFont* font = fonts->GetFontLongRest();
            rest->SetFontName(font->GetFaceName());
            rest->SetFontSize(font->GetSize());
            rest->SetFontStyle(static_cast<unsigned char>(font->GetStyle()));
        }
        break;
    case MakeActionCode("TpDs"):
        if (tempo) {
            colourBoth(fonts->GetColorTempo());
            // A tempo mark has a second colour for its symbol and a second font for its value, and
            // both follow the defaults with the first.
            tempo->SetSymbolColor(fonts->GetColorTempo(), true);
            const CMFont* font = fonts->GetFontTempo();
            const auto style = static_cast<unsigned char>(font->GetStyle());
            tempo->SetFontName(font->GetFaceName());
            tempo->SetFontSize(font->GetSize());
            tempo->SetFontStyle(style);
            tempo->SetTempoValueFontName(font->GetFaceName());
            tempo->SetTempoValueFontSize(font->GetSize());
            tempo->SetTempoValueFontStyle(style);
        }
        break;
    default:
        break;
    }
    // The new font can change the symbol's size, so the cached rectangle no longer holds.
    symbol->ResetCachedRect();
}

int CScGuideMsgAlias::SetAttribute(int code, int value, void* data)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    // A value passed through data takes precedence over the plain argument.
    auto intOf = [&] { return data ? *static_cast<const int*>(data) : value; };
    switch (code) {
    // These attributes belong to the symbol, so a change shows at each of its aliases. Without a
    // symbol the answer is 0.
    case MakeActionCode("Alig"):
    case MakeActionCode("CoCo"):
    case MakeActionCode("CoJT"):
    case MakeActionCode("CoPM"):
    case MakeActionCode("CoRe"):
    case MakeActionCode("CoSB"):
    case MakeActionCode("CoSy"):
    case MakeActionCode("CoTB"):
    case MakeActionCode("CoTE"):
    case MakeActionCode("HSpc"):
    case MakeActionCode("LRPc"):
    case MakeActionCode("LRVw"):
    case MakeActionCode("SymZ"):
    case MakeActionCode("VSpc"):
        return symbol ? symbol->SetAttribute(code, value, data) : 0;
    case MakeActionCode("BNSC"):
    case MakeActionCode("RStC"):
    case MakeActionCode("CdDs"):
    case MakeActionCode("LStP"):
    case MakeActionCode("TpDs"):
        if (symbol) {
            // Invalidated before and after, because the old and the new look may cover different
            // areas.
            symbol->Invalidate();
            TakeScoreDefaults(code);
            symbol->Invalidate();
        }
        return 0;
    case MakeActionCode("ChSS"): {
        // old size × 1000 + new size
        const int sizes = intOf();
        // Stops a missing old size from becoming a division by zero below.
        if (sizes / 1000 <= 0)
            return 0;
        // The height is read first, because placing the alias anew sets it; SetPosY then puts it
        // back, so only the horizontal place follows the new size.
        if (qobject_cast<CScRehearsalMark*>(symbol)) {
            // A rehearsal mark stands where it stood: placed again at its own height.
            const int y = GetPosY();
            symbol->SetOffsetPoint(0, 0);
            symbol->PlaceAlias(this);
            SetPosY(y);
            return 0;
        }
        // The value 24032 means from 24 to 32: an offset of 12 becomes 12 * 32 / 24 = 16.
        // Multiplying first keeps the precision, and the division drops any fraction.
        SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() * (sizes % 1000) / (sizes / 1000)));
        return 0;
    }
    case MakeActionCode("OffX"):
        // The data is an int array of at least three entries, and the third is the distance added
        // to the present offset.
        if (data) {
            Invalidate();
            SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + static_cast<const int*>(data)[2]));
            KeepUserPlacement();
            Invalidate();
        }
        return 0;
    case MakeActionCode("OffY"):
        if (data) {
            Invalidate();
            SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() + static_cast<const int*>(data)[2]));
            KeepUserPlacement();
            Invalidate();
        }
        return 0;
    case MakeActionCode("SetC"):
        if (data) {
            const CMColorRef colour = *static_cast<const CMColorRef*>(data);
            // Colours this alias and not its symbol, so other aliases of the symbol keep theirs.
            // The symbol colour of a tempo mark is the exception: it is kept in the shared mark.
            SetColor(colour, true);
            if (auto* tempo = qobject_cast<CScTempoMsg*>(symbol))
                tempo->SetSymbolColor(colour, true);
            Invalidate();
        }
        return 0;
    case MakeActionCode("FtNm"):
    case MakeActionCode("FtSt"):
    case MakeActionCode("FtSz"):
        // What data points at depends on the code: a string for the name, one byte for the style,
        // an int for the size. A size request with value -1 is ignored, and so is a rehearsal
        // mark, which none of the branches below handles.
        if (symbol && data && (code != MakeActionCode("FtSz") || value != -1)) {
            symbol->Invalidate();
            auto* tempo = qobject_cast<CScTempoMsg*>(symbol);
            auto* coda = qobject_cast<CScCodaMsg*>(symbol);
            auto* rest = qobject_cast<CScLongRest*>(symbol);
            if (code == MakeActionCode("FtNm")) {
                const CMString face = *static_cast<const CMString*>(data);
                if (coda)
                    coda->SetFontName(face);
                if (rest)
                    rest->SetFontName(face);
                if (tempo) {
                    tempo->SetFontName(face);
                    tempo->SetTempoValueFontName(face);
                }
            } else if (code == MakeActionCode("FtSt")) {
                const unsigned char style = *static_cast<const unsigned char*>(data);
                if (coda)
                    coda->SetFontStyle(style);
                if (rest)
                    rest->SetFontStyle(style);
                if (tempo) {
                    tempo->SetFontStyle(style);
                    tempo->SetTempoValueFontStyle(style);
                }
            } else {
                const int size = *static_cast<const int*>(data);
                if (coda)
                    coda->SetFontSize(size);
                if (rest)
                    rest->SetFontSize(size);
                if (tempo) {
                    tempo->SetFontSize(size);
                    tempo->SetTempoValueFontSize(size);
                }
            }
            symbol->ResetCachedRect();
            symbol->Invalidate();
        }
        return 0;
    case MakeActionCode("FtUp"):
        // A value of -1 leaves the font alone. Codas, tempo marks and rehearsal marks read the
        // record themselves, while a multi-bar rest is filled in here.
        if (symbol && data && value != -1) {
            // The property window's whole font record; an empty family or a size of 0 keeps the symbol's own.
            const auto* property = static_cast<const CMTE_Property*>(data);
            const CMString face = property->GetFontName();
            const int size = property->GetFontSize();
            const auto style = static_cast<unsigned char>(property->GetFontStyle());
            symbol->Invalidate();
            if (auto* coda = qobject_cast<CScCodaMsg*>(symbol)) {
                coda->SetAttribute(code, value, data);
            } else if (auto* rest = qobject_cast<CScLongRest*>(symbol)) {
                rest->SetFontName(face.isEmpty() ? rest->GetFontName() : face);
                rest->SetFontSize(size > 0 ? size : rest->GetFontSize());
                rest->SetFontStyle(style);
            } else if (auto* tempo = qobject_cast<CScTempoMsg*>(symbol)) {
                tempo->SetAttribute(code, value, data);
            } else if (auto* mark = qobject_cast<CScRehearsalMark*>(symbol)) {
                mark->SetAttribute(code, value, data);
            }
            symbol->ResetCachedRect();
            symbol->Invalidate();
        }
        return 0;
    case MakeActionCode("DelO"):
        DeleteByRequest(static_cast<ScDeletionRecord*>(data));
        return 0;
    default:
        return CScObject::SetAttribute(code, value, data);
    }
}

// Decides between hiding the alias, deleting it alone and deleting its symbol too, by the kind of
// symbol, the kind of score and where the request was made.
void CScGuideMsgAlias::DeleteByRequest(ScDeletionRecord* request)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    CScScore* score = GetScore();
    if (!symbol || !score) {
        // An alias that stands for nothing goes like any plain object.
        CScObject::SetAttribute(MakeActionCode("DelO"), 0, request);
        return;
    }
    const bool rest = symbol->IsKindOf(ScKind::kLongRest);
    // Multi-bar rests and bar numbers are excepted from the hiding below: in a part score they are
    // really deleted.
    const bool ownedByLayout = rest || symbol->IsKindOf(ScKind::kBarNumber);
    // Option 1: the user deleted in a part score. The mark belongs to the full score, so the part only stops
    // showing it and the full score keeps it; a deletion made in the full score reaches the parts whole.
    const bool madeInPart = !request || (request->option & 1) != 0;
    // A missing request counts as made in the part, so the alias is hidden then as well.
    if (score->IsPartScore() && madeInPart && !ownedByLayout) {
        Invalidate();
        SetVisible(false);
        return;
    }
    // The full score's side of the same rule: a request with option 1 leaves its mark alone.
    // Without a request the deletion goes on.
    if (!score->IsPartScore() && request && (request->option & 1) != 0)
        return;
    if (request)
        request->needsRelayout = 1;
    Invalidate();
    if (rest) {
        // Every staff's rest goes with the column's rest; the covered columns show again.
        symbol->Delete(true);
        score->UpdateBarNumberMsgs();
        return;
    }
    Delete(true);
    // The alias goes first so that the count shows who is left. With aliases on two staves the
    // first deletion leaves 1 and the symbol stays; the second leaves 0 and the symbol goes too.
    if (symbol->GetAliasCount() > 0)
        return;
    // The symbol's counterparts are gathered into the request's list while the symbol is still in
    // place, before its own deletion.
    if (request && request->pObjects)
        CollectSameObjects(symbol, request->pObjects);
    symbol->Delete(true);
}
