#include "editor/services/EditorScoreHost.h"

#include "editor/CScoreView.h"

#include <QStringList>

CMDC* EditorScoreHost::GetWorkingViewMDC() const
{
    CScoreView* view = CScoreView::GetWorkingScoreView();
    return view ? view->GetMDC() : nullptr;
}

void EditorScoreHost::FillNoteHeadContextMenu(QMenu* menu, bool drumStaff, bool scanLayout)
{
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->FillNotesMenu(menu, drumStaff, !scanLayout);
}

QString HeadlessEditorScoreHost::AskImageFileName()
{
    return QString();
}

bool HeadlessEditorScoreHost::AskRotatedTextLines(QStringList* lines)
{
    if (lines)
        lines->clear();
    return true;
}
