#include "score/dynamics/BarMarkPlacement.h"

#include "foundation/draw/CMDC.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObject.h"
#include "score/core/KindCode.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QCoreApplication>
#include <QPoint>

namespace BarMarkPlacement {

namespace {

CScPage* PageOf(CScObject* pattern)
{
    auto* page = qobject_cast<CScPage*>(pattern->GetSuperObject());
    return page ? page : qobject_cast<CScPage*>(pattern->GetSuperObjectOfKind(ScKind::kPage));
}

CScBar* BarAt(CScObject* pattern, QPoint* point, CMPoint* local)
{
    CScPage* page = pattern && point ? PageOf(pattern) : nullptr;
    if (!page)
        return nullptr;
    CMPoint at(*point);
    return page->FindBarAtPoint(&at, local, false, false);
}

} // namespace

CScObject* PlaceAtPoint(CScObject* pattern, QPoint* point, const QString& outsideWarning)
{
    CMPoint local;
    CScBar* bar = BarAt(pattern, point, &local);
    if (!bar) {
        if (pattern && point)
            ScEditorHost::Get()->ShowWarning(outsideWarning);
        return nullptr;
    }
    CScScore* score = bar->GetScore();
    if (!score)
        return nullptr;
    CScObject* parent = pattern->GetSuperObject();
    const CMPoint held = pattern->GetOffsetPoint();
    // Offsets and times are the bar's: the template takes them under the bar, as its copy will stand.
    pattern->SetSuperObject(bar);
    pattern->SetOffsetPoint(local.x(), local.y());
    if (CScGuideBar* column = bar->GetSuperGuideBar()) {
        const int time = column->FindTimeAtPosX(local.x(), 0, nullptr);
        pattern->SetTimePosition(time < 0 ? 0 : time);
    }
    CMString name(QCoreApplication::translate("BarMarkPlacement", "Create"));
    const int code = MakeActionCode("MgCr");
    const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
    CScContainerActionData record{bar, pattern, 0};
    score->CompleteAction(code, &record);
    if (opened)
        CScActionProcess::EndProcess(true, score, &record, true);
    pattern->SetSuperObject(parent);
    pattern->SetOffsetPoint(held.x(), held.y());
    CScObject* copy = bar->GetLastSubObject();
    if (copy)
        copy->Invalidate();
    bar->Invalidate();
    return copy;
}

bool OpenEntry(CScObject* mark)
{
    CScScore* score = mark ? mark->GetScore() : nullptr;
    auto* bar = mark ? qobject_cast<CScBar*>(mark->GetSuperObject()) : nullptr;
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    if (!bar || !edit)
        return false;
    const int zoom = edit->GetEditViewDC() ? edit->GetEditViewDC()->GetZoom() : 100;
    const CMPoint at = bar->GetPositionOnPages() + mark->GetOffsetPoint();
    if (mark->IsKindOf(ScKind::kDynamic))
        edit->OpenDynamicEdit(at, bar, mark, zoom);
    else
        edit->OpenExpressionEdit(at, mark, zoom);
    return true;
}

} // namespace BarMarkPlacement
