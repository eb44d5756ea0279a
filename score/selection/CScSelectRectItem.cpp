/*
 * Keeps a rectangle on one page together with a private list of selected items, and passes
 * selection calls on to that list. The rectangle is stored relative to its page and moved to score
 * coordinates at each use, so it follows the page when the page's position changes. SetRect has to
 * run first: without a page the item neither draws nor refreshes anything.
 */
#include "score/selection/CScSelectRectItem.h"

#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"

#include "foundation/draw/CMDC.h"

#include <QPoint>
#include <QRect>

CScSelectRectItem::CScSelectRectItem(CScObject* superObject)
    : CScSelectItem(superObject), m_pObjectList(new CScObjectList(this))
{
    SetObjectKind(ScKind::kSelectRectItem);
}

CScSelectRectItem::~CScSelectRectItem()
{
    // The list is held by a QPointer, which turns null if the list was destroyed earlier; the
    // delete then does nothing.
    delete m_pObjectList.data();
}

// Builds a new list at every call, so callers such as Delete do not depend on the chain's links
// while their items change. Entries that are not selection items are left out.
QVector<CScSelectItem*> CScSelectRectItem::Items() const
{
    QVector<CScSelectItem*> items;
    if (!m_pObjectList)
        return items;
    for (CScObject* sub = m_pObjectList->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* item = qobject_cast<CScSelectItem*>(sub))
            items.append(item);
    }
    return items;
}

void CScSelectRectItem::SetRect(CScScore* score, const QRect& rect)
{
    // Cleared first, so each early return below leaves an empty rectangle instead of the former
    // one.
    m_rect = CMRect();
    if (!score)
        return;
    QPoint corner = rect.topLeft();
    QPoint inPage;
    m_pPage = score->GetNearestPage(&corner, &inPage);
    if (!m_pPage)
        return;
    const CMRect pageRect = m_pPage->GetAbsoluteRect();
    CMRect inside;
    if (!inside.IntersectRect(CMRect(rect), pageRect))
        return;
    // With the page's left edge at 1000, a band from 1100 to 1300 is stored as 100 to 300.
    inside.OffsetRect(-pageRect.left(), -pageRect.top());
    m_rect = inside;
}

CMRect CScSelectRectItem::GetRect() const
{
    if (!m_pPage)
        return CMRect();
    CMRect rect = m_rect;
    const CMRect pageRect = m_pPage->GetAbsoluteRect();
    rect.OffsetRect(pageRect.left(), pageRect.top());
    return rect;
}

void CScSelectRectItem::SetSelected(bool on)
{
    for (CScSelectItem* item : Items())
        item->SetSelected(on);
}

void CScSelectRectItem::Delete(bool invalidate)
{
    // The inner items go first, while this item and its list still exist.
    for (CScSelectItem* item : Items())
        item->Delete(invalidate);
    CScSelectItem::Delete(invalidate);
}

void CScSelectRectItem::Invalidate()
{
    CScScore* score = GetScore();
    if (!m_pPage || !score)
        return;
    // Works on a copy; moving m_rect itself would shift the band further at each call.
    CMRect rect = m_rect;
    rect.OffsetRect(m_pPage->GetAbsolutePos());
    score->AddRefreshRect(rect);
}

// Draws only the inner items; the filled rectangle comes from DrawBackground.
void CScSelectRectItem::Draw(CMDC* dc, CScScore* score)
{
    if (!m_pPage)
        return;
    for (CScSelectItem* item : Items())
        item->Draw(dc, score);
}

bool CScSelectRectItem::SetMouseCursor(CMDC*, QPoint*, int)
{
    // The band claims no cursor, so CScSelect::SetMouseCursor goes on to the next item and then to
    // the page.
    return false;
}

void CScSelectRectItem::DoCommand(CScObject* select, int code, int kind)
{
    for (CScSelectItem* item : Items())
        item->DoCommand(select, code, kind);
}

void CScSelectRectItem::RelayoutNoteMarks(unsigned char voice)
{
    for (CScSelectItem* item : Items())
        item->RelayoutNoteMarks(voice);
}

void CScSelectRectItem::DrawBackground(CMDC* dc, CScScore*)
{
    if (!dc || !m_pPage || !m_pPage->IsVisible())
        return;
    CMRect rect = m_rect;
    rect.OffsetRect(m_pPage->GetAbsolutePos());
    if (!rect.IsRectEmpty())
        dc->FillRect(rect, FillColor());
}

CScObject* CScSelectRectItem::GetFirstSelectedSubject()
{
    // The first answer in list order wins, and the items behind it are not asked.
    for (CScSelectItem* item : Items()) {
        if (CScObject* answer = item->GetFirstSelectedSubject())
            return answer;
    }
    return nullptr;
}

CScObject* CScSelectRectItem::GetFirstSelectedObject(int kind, unsigned char voice)
{
    for (CScSelectItem* item : Items()) {
        if (CScObject* answer = item->GetFirstSelectedObject(kind, voice))
            return answer;
    }
    return nullptr;
}

CScObject* CScSelectRectItem::GetFirstObjectNotOfKind(int kind, unsigned char voice)
{
    for (CScSelectItem* item : Items()) {
        if (CScObject* answer = item->GetFirstObjectNotOfKind(kind, voice))
            return answer;
    }
    return nullptr;
}

bool CScSelectRectItem::IsNoteMarksOfKinds(CMByteArray* kinds)
{
    // An empty list answers true, as no item objects.
    for (CScSelectItem* item : Items()) {
        if (!item->IsNoteMarksOfKinds(kinds))
            return false;
    }
    return true;
}

CScObject* CScSelectRectItem::GetFirstUnbeamedChord(unsigned char voice)
{
    for (CScSelectItem* item : Items()) {
        if (CScObject* answer = item->GetFirstUnbeamedChord(voice))
            return answer;
    }
    return nullptr;
}

CScPartList* CScSelectRectItem::GetSelectRange(int* startBar, int* endBar, int* startTime, int* endTime,
                                               char* hasNotes)
{
    CScPartList* result = nullptr;
    // All items are asked even after one has answered, because each may write to the shared
    // outputs. The part list returned is the first one that is not null.
    for (CScSelectItem* item : Items()) {
        CScPartList* answer = item->GetSelectRange(startBar, endBar, startTime, endTime, hasNotes);
        if (!result)
            result = answer;
    }
    return result;
}

void CScSelectRectItem::GetStaffRange(int* first, int* last)
{
    for (CScSelectItem* item : Items())
        item->GetStaffRange(first, last);
}

void CScSelectRectItem::GetPageRange(int* first, int* last)
{
    for (CScSelectItem* item : Items())
        item->GetPageRange(first, last);
}

void CScSelectRectItem::CollectBars(CMPtrArray* bars)
{
    for (CScSelectItem* item : Items())
        item->CollectBars(bars);
}
