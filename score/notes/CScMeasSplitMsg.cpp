/*
 * Lets a click split the bar under the pointer. MouseDown goes from the tool's page to the bar and
 * on to its system, which makes the split inside an action process, so that one click is one undo
 * step. Both handlers decline while the score is not in its edit status.
 */
#include "score/notes/CScMeasSplitMsg.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

namespace {
constexpr int kCursorIBeam = 4;
constexpr int kActionNameTable = 4;
} // namespace

CScMeasSplitMsg::CScMeasSplitMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kMeasSplit);
}

bool CScMeasSplitMsg::SetMouseCursor(CMDC*, QPoint*, int)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus())
        return false;
    ScEditorHost::Get()->SetBusyCursor(kCursorIBeam);
    return true;
}

bool CScMeasSplitMsg::MouseDown(CMDC*, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || !point)
        return false;
    // The page may be the direct super object or lie further up the chain.
    auto* page = qobject_cast<CScPage*>(GetSuperObject());
    if (!page)
        page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    CMPoint local;
    CMPoint at = point ? CMPoint(*point) : CMPoint();
    CScBar* bar = page ? page->FindBarAtPoint(&at, &local, false, false) : nullptr;
    auto* system = bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
    if (!system)
        return false;
    CScScore* barScore = bar->GetScore();
    CMString name = LoadTableString(kActionNameTable, 122);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("SpBa"), barScore, &name, true);
    // The local point comes back from FindBarAtPoint; its x is where the bar is cut.
    system->SplitBarAtPosX(bar->GetBarNo(), local.x());
    // Ends the process only if it was opened here; otherwise an enclosing one would be closed too
    // early.
    if (opened)
        CScActionProcess::EndProcess(true, nullptr, nullptr, false);
    return true;
}
