/*
 * Turns requests from the editor frame's commands into modal boxes and dialogs, and passes changes
 * back to the window through three callbacks. The parent is asked for anew each time a box opens,
 * so none is kept between calls. The callbacks are called without a check for an empty function,
 * so all three must be set at construction.
 */
#include "app/window/WindowFrameCommandHost.h"

#include "dialogs/bars/CDlgDeletePage.h"
#include "dialogs/bars/CDlgInsertPage.h"
#include "dialogs/bars/CDlgShowHideStaffs.h"
#include "dialogs/setup/CDlgInput.h"
#include "editor/CScoreView.h"

#include <QCoreApplication>
#include <QMessageBox>

WindowFrameCommandHost::WindowFrameCommandHost(std::function<QWidget*()> parent,
                                               std::function<void()> markChanged,
                                               std::function<void(int)> selectPage)
    : m_parent(std::move(parent)), m_markChanged(std::move(markChanged)), m_selectPage(std::move(selectPage))
{
}

bool WindowFrameCommandHost::AskNumber(NumberKind kind, int minimum, int maximum, const QString& rangeText,
                                       int start, int* value)
{
    const bool bBars = kind == kBarNumber;
    CDlgInput input(m_parent());
    // Bar numbers run to four digits, page numbers to three.
    input.Init(CDlgInput::kIntRange, bBars ? 4 : 3, bBars, false);
    input.SetRange(minimum, maximum);
    input.SetUnitText(rangeText);
    input.SetInt(start);
    if (input.exec() != QDialog::Accepted)
        return false;
    // On cancel the caller's value keeps what it held; a null pointer is allowed when only the
    // acceptance matters.
    if (value)
        *value = input.GetInt();
    return true;
}

void WindowFrameCommandHost::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Cantivo"), text, QMessageBox::Ok, m_parent());
    box.exec();
}

void WindowFrameCommandHost::SetChanged()
{
    m_markChanged();
}

bool WindowFrameCommandHost::AskYesNo(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Cantivo"), text,
                    QMessageBox::Yes | QMessageBox::No, m_parent());
    // Escape or closing the box counts as No, since Qt takes the lone No button as the escape
    // button.
    return box.exec() == QMessageBox::Yes;
}

bool WindowFrameCommandHost::RunScoreDialog(ScoreDialog dialog, CScScore* score)
{
    if (dialog == kShowHideStaves) {
        CDlgShowHideStaffs staves(m_parent());
        staves.SetScore(score);
        // The view is looked up once and captured as a pointer, so it must outlive the dialog's
        // run. Without a view the dialog gets no refresh callback.
        if (CScoreView* view = CScoreView::GetWorkingScoreView()) {
            staves.SetViewRefresh([view] {
                view->ApplyPageViewMode(false);
                view->RefreshScoreViews(false);
            });
        }
        staves.SetChangedHandler(m_markChanged);
        return staves.exec() == QDialog::Accepted;
    }
    // A delete request with a null score fails this test and ends at the next one, which returns
    // false.
    if (dialog == kDeletePage && score) {
        CDlgDeletePage pages(m_parent());
        pages.SetScore(score);
        return pages.exec() == QDialog::Accepted;
    }
    if (dialog != kInsertPage || !score)
        return false;
    CDlgInsertPage insert(m_parent());
    insert.Init(score);
    if (insert.exec() != QDialog::Accepted)
        return false;
    // Reached only after OK, so a cancelled insert neither marks a change nor rearranges the
    // pages.
    m_markChanged();
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->ArrangePages();
    return true;
}

void WindowFrameCommandHost::SelectPageImage(int id)
{
    m_selectPage(id);
}
