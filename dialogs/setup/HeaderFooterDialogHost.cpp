/*
 * Runs the dialog modally and answers each of its saves with a redraw followed by the change
 * notice.
 */
#include "dialogs/setup/HeaderFooterDialogHost.h"

#include "dialogs/setup/CDlgEditHeaderFooter.h"

#include <utility>

HeaderFooterDialogHost::HeaderFooterDialogHost(ParentFunction parent, RedrawFunction redraw, ChangedFunction changed)
    : m_parent(std::move(parent)), m_redraw(std::move(redraw)), m_changed(std::move(changed))
{
}

bool HeaderFooterDialogHost::EditHeaderFooter(CScScore* score, int identity)
{
    CDlgEditHeaderFooter dialog(m_parent ? m_parent() : nullptr);
    dialog.SetHeaderFooter(score, identity);
    // Saves arrive while exec() is still running, so the score has to stay alive until it returns.
    // The connection ends with the local dialog.
    QObject::connect(&dialog, &CDlgEditHeaderFooter::saved, [this, score]() {
        RedrawScoreWithLayout(score);
        if (m_changed)
            m_changed();
    });
    return dialog.exec() == QDialog::Accepted;
}

void HeaderFooterDialogHost::RedrawScoreWithLayout(CScScore* score)
{
    if (m_redraw)
        m_redraw(score);
}
