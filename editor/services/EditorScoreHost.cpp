#include "editor/services/EditorScoreHost.h"

#include "editor/CScoreView.h"
#include "score/core/CScObject.h"
#include "score/dynamics/BarMarkPlacement.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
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

void EditorScoreHost::AddInPlaceEntryMenuItem(QMenu* menu, const QString& text, CScObject* symbol)
{
    if (!menu || !symbol)
        return;
    menu->addSeparator();
    QAction* action = menu->addAction(text);
    // The symbol may go while the menu is open (an undo by key): the entry then does nothing.
    QPointer<CScObject> target(symbol);
    QObject::connect(action, &QAction::triggered, menu, [target] {
        if (target && !target->IsDeleted())
            BarMarkPlacement::OpenEntry(target);
    });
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
