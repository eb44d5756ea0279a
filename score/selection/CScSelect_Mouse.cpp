#include "score/selection/CScSelect.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelectItem.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include "foundation/shortkeys/CShortKeyPress.h"

#include <QPoint>

// The mouse share of the selection, as far as the score's interaction needs it: a press goes to the items,
// then to the bar under the pointer on its page, whose objects decide; the object that takes it receives the
// moves and the release. A symbol that takes a press is selected by the click rule; when it does not drag
// itself, the selection drags it: every move re-anchors it under the pointer, and the release puts it into
// the bar it ends in, the whole drag one undo step. Notes, rests and heads select and drag themselves. A
// press that nothing takes starts a rubber band; its release selects the objects lying wholly inside (no
// modifier: instead of the selection) or clears the selection when the pointer did not move.

namespace {

constexpr int kKindShiftOrCtrl = 7;
constexpr int kDragActionCode = MakeActionCode("MgMv");
constexpr int kEditActionNames = 4;
constexpr int kDragActionName = 178;

bool IsNoteKind(CScObject* object)
{
    return object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest) ||
           object->IsKindOf(ScKind::kNoteHead);
}

} // namespace

void CScSelect::TakePress(CScObject* object, int modifiers)
{
    m_nMouseState = 2;
    if (!object)
        return;
    // The grab offset: where on the object the pointer took hold.
    m_ptMouseDown = m_ptDragStart - GetPositionOnPages(object);
    if (!IsNoteKind(object) && !IsObjectSelected(object))
        SelectObject(object, modifiers, true);
}

bool CScSelect::DragObject(CScObject* object, QPoint* point, int modifiers, int mode)
{
    if (IsNoteKind(object))
        return false;
    CScScore* score = OwnScore();
    if (!score || !IsObjectSelected(object))
        return false;
    if (!m_bDragTransactionOpen) {
        if (mode == 1)
            return false; // a release without a move leaves the object as it was
        CMString name = LoadTableString(kEditActionNames, kDragActionName);
        m_bDragTransactionOpen = CScActionProcess::StartProcess(kDragActionCode, score, &name, true);
    }
    object->Invalidate();
    object->DragMoveTo(score, CMPoint(point->x(), point->y()) - m_ptMouseDown, modifiers, mode);
    object->Invalidate();
    if (mode == 1 && m_bDragTransactionOpen) {
        m_bDragTransactionOpen = false;
        CScActionProcess::EndProcess(true, object, nullptr, true);
    }
    return true;
}

bool CScSelect::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = OwnScore();
    if (!point || !score)
        return false;
    CScObject::SetCurrentEditObject(nullptr);
    m_ptDragStart = CMPoint(point->x(), point->y());
    m_ptCurMouse = m_ptDragStart;
    m_bDragTransactionOpen = false;
    for (CScSelectItem* item : GetItems()) {
        QPoint at = *point;
        if (item->MouseDown(dc, &at, modifiers)) {
            TakePress(CScObject::GetCurrentEditObject(), modifiers);
            return true;
        }
    }
    QPoint inPage;
    QPoint at = *point;
    if (CScPage* page = score->GetPageAtPoint(&at, &inPage)) {
        CMPoint onPage(inPage.x(), inPage.y());
        CMPoint local;
        CScBar* bar = page->FindBarAtPoint(&onPage, &local, false, false);
        if (bar) {
            const CMPoint origin = bar->GetPositionOnPages();
            QPoint inBar(point->x() - origin.x(), point->y() - origin.y());
            if (bar->MouseDown(dc, &inBar, modifiers) && CScObject::GetCurrentEditObject()) {
                TakePress(CScObject::GetCurrentEditObject(), modifiers);
                return true;
            }
        }
    }
    m_nMouseState = 1;
    return false;
}

bool CScSelect::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    if (!point)
        return false;
    m_ptCurMouse = CMPoint(point->x(), point->y());
    if (m_nMouseState == 2) {
        CScObject* object = CScObject::GetCurrentEditObject();
        if (!object)
            return false;
        const CMPoint origin = GetPositionOnPages(object);
        QPoint local(point->x() - origin.x(), point->y() - origin.y());
        if (object->MouseMove(dc, &local, modifiers))
            return true;
        return DragObject(object, point, modifiers, 0);
    }
    if (m_nMouseState == 1 || m_nMouseState == 3) {
        m_nMouseState = 3;
        return true;
    }
    return false;
}

bool CScSelect::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    const unsigned char state = m_nMouseState;
    m_nMouseState = 0;
    if (point)
        m_ptCurMouse = CMPoint(point->x(), point->y());
    if (state == 2) {
        m_nObjectMoveStatus = 0;
        CScObject* object = CScObject::GetCurrentEditObject();
        if (!object || !point) {
            CloseDragTransaction();
            return false;
        }
        const CMPoint origin = GetPositionOnPages(object);
        QPoint local(point->x() - origin.x(), point->y() - origin.y());
        if (object->MouseUp(dc, &local, modifiers)) {
            CloseDragTransaction();
            return true;
        }
        const bool dragged = DragObject(object, point, modifiers, 1);
        CloseDragTransaction();
        return dragged;
    }
    const bool keep = CShortKeyPress::CheckModifierKind(modifiers, kKindShiftOrCtrl);
    if (state == 1) {
        if (keep)
            return false;
        ClearSelection(true);
        return true;
    }
    if (state == 3) {
        CMRect band;
        band.SetRect(
            std::min(m_ptDragStart.x(), m_ptCurMouse.x()), std::min(m_ptDragStart.y(), m_ptCurMouse.y()),
            std::max(m_ptDragStart.x(), m_ptCurMouse.x()), std::max(m_ptDragStart.y(), m_ptCurMouse.y()));
        SelectInRect(band, keep);
        return true;
    }
    return false;
}

void CScSelect::CloseDragTransaction()
{
    if (!m_bDragTransactionOpen)
        return;
    m_bDragTransactionOpen = false;
    CScActionProcess::EndProcess(true, OwnScore(), nullptr, true);
}

void CScSelect::SelectInRect(const CMRect& band, bool add)
{
    CScScore* score = OwnScore();
    if (!score)
        return;
    const bool opened = StartSelectProcess(0, nullptr);
    if (!add || !IsObjectSelectMode())
        ClearSelection(false);
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        if (!page || !page->IsVisible() || !page->GetAbsoluteRect().IntersectRect(band))
            continue;
        for (int s = 0; s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            for (int i = 0; system && i < system->GetSystemStaffCount(); ++i) {
                CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
                if (!systemStaff || !systemStaff->IsVisible())
                    continue;
                for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
                    CScBar* bar = systemStaff->GetBarAt(b);
                    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub;
                         sub = sub->GetNextObject()) {
                        const CMRect rect = GetRectOnPages(sub);
                        // Only what lies wholly inside: both corners.
                        if (!rect.IsRectEmpty() && band.PtInRect(rect.topLeft()) &&
                            band.PtInRect(rect.bottomRight()))
                            AddSelectObject(sub, false);
                    }
                }
            }
        }
    }
    NormalizeSelection();
    EndSelectProcess(opened);
}
