#include "score/structure/LayoutBreaks.h"

#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

bool SetScoreLayoutBreak(CScScore* score, int columnIndex, unsigned char kind, bool reflow)
{
    CScPartList* partList = score ? score->GetPartList() : nullptr;
    if (!partList || columnIndex < 0 || columnIndex >= partList->GetBarCount())
        return false;
    CScGuideBar* column = partList->GetGuideBarAt(columnIndex);
    if (!column)
        return false;
    column->SetLayoutMarkKind(kind);
    if (!reflow)
        return true;
    CScBar* bar = column->GetFirstVisibleBar();
    auto* system = bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
    CScPage* page = system ? system->GetPage() : nullptr;
    if (page) {
        page->Invalidate();
        ReflowSystems(page, system, -1, -1, false, -1, true);
    }
    return true;
}
