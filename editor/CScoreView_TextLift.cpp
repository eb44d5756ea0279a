// Texts and lyrics kept clear of the bar numbers. Recognised texts often sit where the bar number is drawn;
// the view moves them up while it paints. The lift is worked out afresh at every paint from where the text
// stood before it was lifted, so that it gives back what it no longer needs: a lift that only grew carried a
// text further up at each new layout (a bar deleted, then the deletion undone) until it left the page.
#include "editor/CScoreView.h"

#include "foundation/draw/CMFont.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

namespace {

// A text far above its bar cannot meet the number again; this only bounds the loops on odd geometry.
constexpr int kMaxSteps = 256;
// The bar-number font's size when the score names none (points).
constexpr int kDefaultNumberPoints = 10;

// The object's rectangle on the view's drawing plane (model units): its bar's place on its page, the page's
// place, the object's own place. A text counts by its letters (its frame keeps room around them, and an
// old file's frame is three times them); any other object has its bounds. The object counts at its stored
// place, without the shift the mark placement gave it: the pass derives that shift from the stored places
// this lift moves, so a lift that counted it took the shift back at the next paint, and two words stacked
// at one place took turns over the number, swapping their order at every repaint.
CMRect RectOnPage(CScObject* object)
{
    auto* bar = qobject_cast<CScBar*>(object->GetSuperObject());
    auto* page = bar ? qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    if (!page)
        return CMRect();
    CMRect rect;
    if (auto* text = qobject_cast<CScTextMsg*>(object))
        rect = text->GetInkRect();
    else
        rect = object->GetBoundRect();
    rect.OffsetRect(object->GetPosX() - object->GetPlacementShiftX(),
                    object->GetPosY() - object->GetPlacementShiftY());
    rect.OffsetRect(CScPage::GetBarOriginOnPage(bar));
    rect.OffsetRect(page->GetBasePosX(), page->GetBasePosY());
    return rect;
}

CScObject* BarNumberObjectOf(CScGuideBar* column)
{
    CScObject* number = column->FindSubObject(ScKind::kBarNumber);
    return number && !number->IsDeleted() ? number : nullptr;
}

// Where a column's bar-number object stands (model units, only its vertical extent counts): on the top of
// the column's first visible bar, as high as the score's bar-number font, moved by the object's own offset.
CMRect BarNumberRect(CScScore* score, CScGuideBar* column, CScObject* number)
{
    CScBar* bar = column->GetFirstVisibleBar();
    auto* page = bar ? qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    if (!page)
        return CMRect();
    // The number as drawn, where its alias shows it; without a drawn alias, the bar's top and the font's height.
    auto* symbol = qobject_cast<CScGuideMsg*>(number);
    if (CScGuideMsgAlias* alias = symbol ? symbol->FindAliasIn(bar) : nullptr) {
        CMRect drawn = alias->GetBoundRect();
        if (!drawn.IsRectEmpty()) {
            drawn.OffsetRect(alias->GetPosX(), alias->GetPosY());
            drawn.OffsetRect(CScPage::GetBarOriginOnPage(bar));
            drawn.OffsetRect(page->GetBasePosX(), page->GetBasePosY());
            return drawn;
        }
    }
    CScScoreHeadFont* fonts = score ? score->GetHeadFont() : nullptr;
    const int points = fonts ? fonts->GetFontBarNumber()->GetSize() : 0;
    const int height = 4 * (points > 0 ? points : kDefaultNumberPoints);
    CMRect rect = bar->GetBoundRect();
    rect.OffsetRect(CScPage::GetBarOriginOnPage(bar));
    rect.OffsetRect(page->GetBasePosX(), page->GetBasePosY());
    const int top = rect.top() + number->GetPosY() - height;
    return CMRect(rect.left() + number->GetPosX(), top, rect.right(), top + height);
}

// Moves the object's stored place by dy. The mark placement's shift stays apart from it: the shift is
// derived anew by every placement pass, and folded into the stored place it would stay there for good.
void MoveStoredPlaceBy(CScObject* object, int dy)
{
    const int shift = object->GetPlacementShiftY();
    object->SetPosY(object->GetPosY() - shift + dy);
    object->SetPlacementShiftY(shift);
    object->Invalidate();
}

} // namespace

void CScoreView::LiftTextInColumn(CScObject* object, CScObject* guideBar)
{
    auto* column = qobject_cast<CScGuideBar*>(guideBar);
    if (!object || !column || !(object->IsKindOf(ScKind::kText) || object->IsKindOf(ScKind::kLyric)))
        return;
    auto* text = qobject_cast<CScTextMsg*>(object);
    auto* lyric = qobject_cast<CScLyricMsg*>(object);
    // A syllable remembers its lift as a text does: without it every paint that found the number in its way
    // lifted it again, so a zoom in and out left it higher and the mark under it pushed aside.
    const int given = text ? text->GetBarNumberLift() : lyric ? lyric->GetBarNumberLift() : 0;
    // Where the text would stand with the lift asked, counted from its place before any lift (pixels).
    const auto span = [&](int lift) {
        CMRect rect = RectOnPage(object);
        rect.OffsetRect(0, given - lift);
        m_dc.LPtoDP(&rect);
        return rect;
    };
    int lift = 0;

    // The view's own number label: up past its top.
    const QRect label = m_drawnBarNumbers.value(column->GetFirstVisibleBar());
    if (label.x() != 0 && label.y() != 0) {
        const int labelStep = m_dc.DPtoLP(label.height()) + 1;
        for (int step = 0; step < kMaxSteps; ++step) {
            const CMRect rect = span(lift);
            if (rect.IsRectEmpty() || label.top() < rect.top() || label.top() > rect.bottom())
                break;
            lift += labelStep;
        }
    }

    // The score's bar-number object: up by the number's height until the text is clear of it. Only a text
    // that meets the number moves: one wholly below it, or beside it (a tempo text after a framed number at
    // the system's start), stays where it is.
    if (CScObject* numberObject = BarNumberObjectOf(column)) {
        const CMRect numberRect = BarNumberRect(GetScore(), column, numberObject);
        if (!numberRect.IsRectEmpty()) {
            const int height = numberRect.Height();
            CMRect number = numberRect;
            m_dc.LPtoDP(&number);
            for (int step = 0; step < kMaxSteps; ++step) {
                const CMRect rect = span(lift);
                if (rect.IsRectEmpty() || rect.top() > number.bottom() || rect.bottom() < number.top() ||
                    rect.left() > number.right() || rect.right() < number.left())
                    break;
                lift += height;
            }
        }
    }
    // Moved only when the lift changes: a paint that changed nothing marks nothing for another paint.
    if (lift == given)
        return;
    MoveStoredPlaceBy(object, given - lift);
    if (text)
        text->SetBarNumberLift(lift);
    else if (lyric)
        lyric->SetBarNumberLift(lift);
}

void CScoreView::KeepTextsClearOfBarNumbers()
{
    CScScore* score = GetScore();
    if (!score)
        return;
    for (int i = 0; i < score->GetPageCount(); ++i) {
        CScPage* page = score->GetPage(i);
        if (!page || !page->IsVisible())
            continue;
        for (int k = 0; k < page->GetSystemCount(); ++k) {
            CScSystem* system = page->GetSystemAt(k);
            for (int n = 0; system && n < system->GetSystemStaffCount(); ++n) {
                CScSystemStaff* staff = system->GetSystemStaffAt(n);
                for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
                    CScBar* bar = staff->GetBarAt(b);
                    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
                    if (!column)
                        continue;
                    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                        if (!sub->IsDeleted())
                            LiftTextInColumn(sub, column);
                    }
                }
            }
        }
    }
}
