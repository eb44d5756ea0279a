// The options the next recognition run reads besides the scan preferences (the languages of the text reader,
// whether unknown music symbols are kept), and the command that recognises every page of the scan project again.

#include "app/window/VorlisWindow.h"

#include "app/window/RecognitionOptionsQuestion.h"

#include "app/widgets/CFilesList.h"
#include "app/window/CScoreViewGUI.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/ui/InteractionHelpers.h"
#include "foundation/util/SettingsValue.h"
#include "recognition/run/COCRMusic.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"

#include <QLineEdit>
#include <QSettings>
#include <QStringList>

#include <algorithm>

void VorlisWindow::OnCmd_RecognitionLanguageKind(int)
{
    // The value is built from all four check marks, not from the one just clicked, and always in this
    // order: the text reader of a run is kept for the next one only while the stored value stays the same.
    const struct
    {
        QAction* pAction;
        const char* pszCode;
    } languages[] = {{m_ui.actionOcrGerman, "deu"},
                     {m_ui.actionOcrEnglish, "eng"},
                     {m_ui.actionOcrFrench, "fra"},
                     {m_ui.actionOcrItalian, "ita"}};
    QStringList codes;
    for (const auto& language : languages) {
        if (language.pAction->isChecked())
            codes << QLatin1String(language.pszCode);
    }
    // Texts are always read in some language: with none ticked, English comes back.
    if (codes.isEmpty()) {
        m_ui.actionOcrEnglish->setChecked(true);
        codes << QStringLiteral("eng");
    }
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    settings.setValue(QStringLiteral("RecognitionLanguage"), codes.join(QLatin1Char('+')));
}

void VorlisWindow::cmd_DisplayUnknownMusicSymbols()
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    settings.setValue(QStringLiteral("DisplayUnknownMusicSymbols"),
                      m_ui.actionDisplay_Unknown_Music_Symbols->isChecked());
}

int VorlisWindow::GetReadPageCount() const
{
    const CScScore* pScore = m_ocrMusic.GetScore();
    return pScore ? std::min(pScore->GetPageCount(), m_ui.listWidget->GetPieceCount()) : 0;
}

void VorlisWindow::cmd_recognizeRemainingPages()
{
    CFilesList* pFiles = m_ui.listWidget;
    if (m_pOcrWorker || GetReadPageCount() >= pFiles->GetPieceCount() ||
        !AskRecognitionOptions(this))
        return;
    if (CScoreViewGUI::IsVrcApp() != ApplicationMode::kScan) {
        SetAppMode(ApplicationMode::kScan);
        RefreshScanPanes();
    }
    SetBusyCursor(3);
    // The pages are added to the project's score after its last page, as pages added to the document are.
    m_nGroupsBeforeRun = pFiles->count();
    g_nOcrStartPage = GetReadPageCount();
    StartRecognition(1);
    RestoreCursor();
}

void VorlisWindow::cmd_rescanAllPages()
{
    CFilesList* pFiles = m_ui.listWidget;
    if (pFiles->count() == 0 || !AskRecognitionOptions(this))
        return;
    // The pages are taken out of the score below: a run still appending to it must be over first.
    if (m_pOcrWorker)
        StopRecognitionAndWait();
    // The panel reads the score's bars and tempo, and those bars are about to be deleted.
    ClosePlaybackDialog(-1);
    if (CScoreViewGUI::IsVrcApp() != ApplicationMode::kScan) {
        SetAppMode(ApplicationMode::kScan);
        RefreshScanPanes();
    }
    SetBusyCursor(3);

    CScScore* pScore = m_ocrMusic.GetScore();
    // The run appends to the project's score, which keeps its parts and settings; a project that has no
    // score yet gets a new one, since appending needs a score to append to.
    m_nGroupsBeforeRun = pScore ? pFiles->count() : 0;
    CFrameView* pFrame = GetFrameView();
    const bool bShown = pScore && pFrame->GetCurrentScore() == pScore;
    // From the last page to the first, so that the score-page index each record names stays valid while the
    // pages after it go. The records and the file-list entries stay: they are what is recognised again.
    for (int i = pFiles->GetPieceCount() - 1; i >= 0 && pScore; --i) {
        OCRPageRecord* pRecord = m_ocrMusic.GetPageAt(i);
        CScPage* pPage = pRecord ? pScore->GetPage(pRecord->m_nPageId) : nullptr;
        if (!pPage)
            continue;
        if (bShown) {
            if (CScSelect* pSelect = pScore->GetSelect())
                pSelect->RemovePageItems(pPage, false);
            if (pScore->GetCurrentPage(false) == pPage) {
                if (CScEdit* pEdit = pScore->GetEdit())
                    pEdit->EndEdit(false);
                pScore->SetCaretBar(nullptr);
            }
        }
        pScore->GetPageList()->RemoveSubObject(pPage, true);
    }
    // The view may paint while the run's dialogs are open: it must not hold the pages just deleted.
    if (CScoreView* pView = pFrame->GetScoreView(); pView && bShown)
        pView->UpdatePageVisibility();

    g_nOcrStartPage = 0;
    StartRecognition(1);
    UpdateTempoBox();
    setChanged();
    RestoreCursor();
}
