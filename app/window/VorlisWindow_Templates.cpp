// Saving the open project as a notation template, and the staff count the window reads after a recognition.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CFilesListItem.h"
#include "editor/CFrameView.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QFileDialog>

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
    const QString path = QFileDialog::getSaveFileName(this, tr("Save"),
                                                      GetTemplatesPath() + name + QStringLiteral(".cttf"), filter,
                                                      &selected);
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
