#include "editor/services/EditorScoreHost.h"

#include "editor/CScoreView.h"
#include "score/core/CScObject.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"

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
        CScScore* score = target && !target->IsDeleted() ? target->GetScore() : nullptr;
        CScEdit* edit = score ? score->GetEdit() : nullptr;
        if (!edit)
            return;
        // The entry lays its box over the view by the view's mapping, which the editor holds only while a
        // mouse gesture goes on: a menu's command lends it the working view's own.
        CScoreView* view = CScoreView::GetWorkingScoreView();
        const bool lent = view && !edit->GetEditViewDC();
        if (lent) {
            edit->SetEditView(view);
            edit->SetEditViewDC(view->GetMDC());
        }
        BarMarkPlacement::OpenEntry(target);
        if (lent)
            edit->SetEditViewDC(nullptr);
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
