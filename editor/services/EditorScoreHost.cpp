#include "editor/services/EditorScoreHost.h"

#include "editor/CScoreView.h"

CMDC* EditorScoreHost::GetWorkingViewMDC() const
{
    CScoreView* view = CScoreView::GetWorkingScoreView();
    return view ? view->GetMDC() : nullptr;
}
