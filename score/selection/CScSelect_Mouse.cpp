#include "score/selection/CScSelect.h"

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
// moves (its own drag) and the release. A press that nothing takes starts a rubber band; its release selects
// the objects lying wholly inside (no modifier: instead of the selection) or clears the selection when the
// pointer did not move.

namespace {

constexpr int kKindShiftOrCtrl = 7;

} // namespace

bool CScSelect::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = OwnScore();
    if (!point || !score)
        return false;
    CScObject::SetCurrentEditObject(nullptr);
    m_ptDragStart = CMPoint(point->x(), point->y());
    m_ptCurMouse = m_ptDragStart;
    for (CScSelectItem* item : GetItems()) {
        QPoint at = *point;
        if (item->MouseDown(dc, &at, modifiers)) {
            m_nMouseState = 2;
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
                m_nMouseState = 2;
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
        return object->MouseMove(dc, &local, modifiers);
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
        if (!object || !point)
            return false;
        const CMPoint origin = GetPositionOnPages(object);
        QPoint local(point->x() - origin.x(), point->y() - origin.y());
        return object->MouseUp(dc, &local, modifiers);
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
        band.SetRect(std::min(m_ptDragStart.x(), m_ptCurMouse.x()), std::min(m_ptDragStart.y(), m_ptCurMouse.y()),
                     std::max(m_ptDragStart.x(), m_ptCurMouse.x()), std::max(m_ptDragStart.y(), m_ptCurMouse.y()));
        SelectInRect(band, keep);
        return true;
    }
    return false;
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
                    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                        const CMRect rect = GetRectOnPages(sub);
                        // Only what lies wholly inside: both corners.
                        if (!rect.IsRectEmpty() && band.PtInRect(rect.topLeft()) && band.PtInRect(rect.bottomRight()))
                            AddSelectObject(sub, false);
                    }
                }
            }
        }
    }
    NormalizeSelection();
    EndSelectProcess(opened);
}
