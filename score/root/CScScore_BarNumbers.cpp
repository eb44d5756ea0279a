// The bar-number objects of the columns, made again from the view settings.
#include "score/root/BarNumberUpdate.h"
#include "score/root/CScScore.h"

#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPartList.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QVector>
#include <algorithm>

namespace {

CScBarNumberMsg* BarNumberOf(CScGuideBar* column)
{
    return column ? qobject_cast<CScBarNumberMsg*>(column->FindSubObject(ScKind::kBarNumber)) : nullptr;
}

void RemoveBarNumber(CScSelect* selection, CScBarNumberMsg* number)
{
    auto unselect = [selection](CScObject* object) {
        if (selection && object->IsSelected())
            selection->RemoveSelectObject(object, false);
    };
    auto* column = qobject_cast<CScGuideBar*>(number->GetSuperObject());
    if (column)
        column->KeepBarNumberOffset(number->GetOffsetNumber());
    CScPartList* partList = column ? column->GetPartList() : nullptr;
    const int index = column ? column->GetBarIndex() : -1;
    for (int s = 0; partList && s < partList->GetStaffCount(); ++s) {
        CScBar* bar = partList->GetStaffAt(s)->GetBarAt(index);
        if (CScObject* alias = bar ? number->FindAliasIn(bar) : nullptr) {
            unselect(alias);
            alias->Delete(true);
        }
    }
    unselect(number);
    number->Delete(true);
}

} // namespace

void CScScore::UpdateBarNumberMsgs()
{
    UpdateBarNumberMsgsFrom(this, 0);
}

void UpdateBarNumberMsgsFrom(CScScore* score, int firstColumn)
{
    CScPartList* partList = score->GetPartList();
    CScGuideStaff* guide = partList ? partList->GetGuideStaff() : nullptr;
    CScScoreHeadView* view = score->GetHeadView();
    if (!guide || !view)
        return;
    const int columns = guide->GetGuideBarCount();
    if (!view->IsViewFlag0()) {
        for (int i = 0; i < columns; ++i) {
            if (CScBarNumberMsg* number = BarNumberOf(guide->GetGuideBarAt(i)))
                RemoveBarNumber(score->GetSelect(), number);
        }
        return;
    }
    const bool hideFirst = view->IsViewFlag1() || view->IsViewFlag2();
    const bool pickup = score->IsFirstBarPickup();

    // Which columns show their number.
    QVector<bool> show(columns, false);
    if (view->IsViewFlag4()) {
        for (int p = 0; p < score->GetPageCount(); ++p) {
            CScPage* page = score->GetPage(p);
            for (int s = 0; page && s < page->GetSystemCount(); ++s) {
                CScSystem* system = page->GetSystemAt(s);
                const int firstBar = system->GetFirstBarNo();
                for (int j = 0; j < system->GetBarCount(); ++j) {
                    const int i = firstBar + j;
                    if (i < 0 || i >= columns)
                        continue;
                    bool on = j == 0 && !(firstBar == 0 && hideFirst);
                    if (i == 1 && pickup)
                        on = !(firstBar == 0 && hideFirst);
                    if (i == 0 && pickup)
                        on = false;
                    show[i] = on;
                }
            }
        }
    } else {
        // A damaged file may hold an interval below 1: it counts as every bar.
        const int interval = std::max<int>(view->GetViewValue(), 1);
        for (int i = 0; i < columns; ++i) {
            bool on = i % interval == 0 && !(i == 0 && hideFirst);
            if (i == 0 && pickup)
                on = false;
            if (i == 1 && pickup)
                on = !hideFirst;
            show[i] = on;
        }
    }

    // The second half of a divided bar shows no number: it has the number of its first half.
    CScStaff* firstStaff = partList->GetStaffAt(0);
    for (int i = 1; firstStaff && i < columns; ++i) {
        CScBar* bar = firstStaff->GetBarAt(i);
        if (show[i] && bar && bar->IsImplicitBar())
            show[i] = false;
    }

    // The columns before the first one asked for were numbered by an earlier update under the same settings:
    // one whose number comes or goes now says that they changed, and then every number is placed again.
    firstColumn = std::clamp(firstColumn, 0, columns);
    for (int i = 0; i < firstColumn; ++i) {
        if (show[i] != (BarNumberOf(guide->GetGuideBarAt(i)) != nullptr))
            firstColumn = 0;
    }
    for (int i = 0; i < columns; ++i) {
        CScGuideBar* column = guide->GetGuideBarAt(i);
        CScBarNumberMsg* number = BarNumberOf(column);
        // A staff added since (a later page's) may hold the column's first shown bar: that bar takes an alias,
        // and the column is placed again as a whole update places it.
        if (i < firstColumn) {
            if (!number)
                continue;
            const int aliases = number->GetAliasCount();
            number->CreateAliases();
            if (number->GetAliasCount() == aliases)
                continue;
        }
        if (show[i] && number) {
            number->Invalidate();
            number->CreateAliases();
            // The frame style or the staff size may have changed since the number was placed: a number where an
            // update put it goes to its new place, one the user moved stays where the user put it.
            number->ResetCachedRect();
            number->PlaceAliases();
            number->Invalidate();
        } else if (show[i]) {
            number = qobject_cast<CScBarNumberMsg*>(CreateScObject(&CScBarNumberMsg::staticMetaObject, column));
            if (!number)
                continue;
            if (score->GetHeadFont())
                number->SetColor(score->GetHeadFont()->GetColorBarNumber(), true);
            column->AddSubObject(number);
            number->CreateAliases();
            // A column that had a number keeps the offset the user gave it; a new one continues the numbering
            // of the number before it.
            short kept = 0;
            if (column->GetKeptBarNumberOffset(&kept))
                number->SetOffsetNumber(kept);
            else
                number->UpdateOffsetNumber();
        } else if (number) {
            RemoveBarNumber(score->GetSelect(), number);
        }
    }
}
