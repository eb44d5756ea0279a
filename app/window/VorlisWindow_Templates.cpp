// Saving the open project as a notation template, the key-change dialog, and the staff count the window reads
// after a recognition.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CFilesListItem.h"
#include "dialogs/bars/CDlgChangeKey.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QFileDialog>
#include <QScreen>

void VorlisWindow::OnCmd_actionSave_as_template()
{
    QString name;
    if (CFilesList* pList = GetFilesList(); pList && pList->count() > 0) {
        if (CFilesListItem* pItem = pList->GetItemWidget(0)) {
            name = pItem->GetText();
            // Only the last suffix goes: "Sonata.op2.pdf" proposes "Sonata.op2".
            const int nDot = name.lastIndexOf(QLatin1Char('.'));
            if (nDot >= 0)
                name.truncate(nDot);
        }
    }
    const QString filter = tr("Cantivo Notation file (*.cttf)");
    QString selected = filter;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save"), GetTemplatesPath() + name + QStringLiteral(".cttf"), filter, &selected);
    if (path.isEmpty())
        return;
    SetBusyCursor(Qt::WaitCursor);
    // Written as a copy: the project keeps its own file and saved state (a template that became the project's
    // file could not be opened while the project is open), and a template saved again replaces itself
    // without leaving a backup generation in the templates folder.
    m_ocrMusic.SaveBackupArchive(CMString(path));
    RestoreCursor();
}

int VorlisWindow::GetMaxVisibleStaffCount() const
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    int nMost = 0;
    for (int p = 0; pScore && p < pScore->GetPageCount(); ++p) {
        CScPage* pPage = pScore->GetPage(p);
        for (int s = 0; pPage && s < pPage->GetSystemCount(); ++s) {
            if (CScSystem* pSystem = pPage->GetSystemAt(s))
                nMost = std::max(nMost, pSystem->GetVisibleSystemStaffCount());
        }
    }
    return nMost;
}

void VorlisWindow::OnCmd_actionChange_Key()
{
    OnCmd_actionChange_Key(false);
}

void VorlisWindow::OnCmd_actionChange_Key(bool bBottomLeft)
{
    if (m_pChangeKeyDialog) {
        m_pChangeKeyDialog->raise();
        m_pChangeKeyDialog->activateWindow();
        return;
    }
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore)
        return;
    if (!pScore->GetCurrentBar(false)) {
        // Without a caret the key starts at the first bar.
        CScStaff* pStaff = pScore->GetStaffAt(0);
        if (CScBar* pFirst = pStaff ? pStaff->GetBarAt(0) : nullptr)
            pScore->SetCaretBar(pFirst);
        if (!pScore->GetCurrentBar(false))
            return;
    }
    if (pScore->GetEdit() && pScore->GetEdit()->IsEditStatus())
        pScore->GetEdit()->EndEdit(true);
    auto* pDialog = new CDlgChangeKey(this, pScore);
    m_pChangeKeyDialog = pDialog;
    pDialog->setAttribute(Qt::WA_DeleteOnClose);
    if (bBottomLeft && screen()) {
        const QRect area = screen()->availableGeometry();
        pDialog->adjustSize();
        pDialog->move(area.left() + 50, area.bottom() - pDialog->height() - 50);
    }
    connect(pDialog, &QDialog::accepted, this, [pFrame] {
        if (CScoreView* pView = pFrame->GetScoreView())
            pView->RefreshScoreViews(true);
        VorlisWindow::setChanged();
    });
    // The dialog works on the score it was opened for: it closes when that document closes or another
    // score takes the editor.
    if (CScoreDoc* pDoc = pFrame->GetScoreDoc())
        connect(pDoc, &QObject::destroyed, pDialog, &QDialog::reject);
    connect(pFrame, &CFrameView::scoreChanged, pDialog, [pDialog, pScore](CScScore* pNew) {
        if (pNew != pScore)
            pDialog->reject();
    });
    pDialog->show();
}
