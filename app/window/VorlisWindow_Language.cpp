#include "app/window/VorlisWindow.h"

#include "dialogs/assistant/CDlgScanAssistant.h"
#include "dialogs/bars/CDlgChangeKey.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CDlgPlayback.h"
#include "dialogs/prefs/CDlgPreferences.h"
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "dialogs/startscreen/CDlgStart.h"
#include "dialogs/startup/CIntroductoryWindow.h"
#include "dialogs/symbols/CDlgMeterBase.h"
#include "dialogs/systems/CDlgSystemEditor.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/SettingsValue.h"

#include "app/widgets/CScrollAreaWithToolbar.h"
#include "editor/CFrameView.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"

#include <QLocale>
#include <QSettings>

namespace {

// -1 until the window applies the first language, so that first change always applies.
int gnInterfaceLanguage = -1;

} // namespace

int VorlisWindow::GetInterfaceLanguage()
{
    return gnInterfaceLanguage;
}

void VorlisWindow::ResetInterfaceLanguage()
{
    gnInterfaceLanguage = -1;
}

void VorlisWindow::OnCmd_LanguageKind(int nLanguageKind)
{
    OnCmd_LanguageKind(nLanguageKind, true);
}

void VorlisWindow::OnCmd_LanguageKind(int nLanguageKind, bool bRecordHistory)
{
    // Any kind but English is German.
    const int nKind = nLanguageKind == 0 ? 0 : 1;
    if (nKind == gnInterfaceLanguage)
        return;

    CScActionManager* pManager = nullptr;
    bool bWasRecordable = false;
    CScScore* pScore = GetFrameView()->GetCurrentScore();
    if (pScore && bRecordHistory) {
        pManager = pScore->GetActionManager();
        bWasRecordable = pManager->GetActionRecordable();
        pManager->SetActionRecordable(true);
        pManager->StartAction(LoadTableString(4, 364), true);
        pManager->AddChangeLanguageAction(gnInterfaceLanguage);
    }

    gnInterfaceLanguage = nKind;
    // A catalogue that cannot be read leaves the texts in their source form; nothing is reported.
    m_translators.Install(nKind);
    QLocale::setDefault(QLocale(nKind == 1 ? QStringLiteral("de") : QStringLiteral("en")));

    m_ui.retranslateUi(this);
    // Applying the form's texts again also resets every shortcut to the form's own.
    m_shortcuts.ApplyUserShortcuts();
    UpdateMenuTexts();
    // The form's texts name both recent-project lists "Recent Projects"; the layout gives one of them its own.
    ShowLayoutFileEntries(ApplicationMode::IsNotationLayout());
    RetranslateCloseButton();
    m_ui.scrollArea->retranslate();
    if (m_pSystemEditor)
        m_pSystemEditor->retranslateUi();
    if (m_pTempoLabel)
        m_pTempoLabel->setText(tr("Tempo:"));
    // The kept tool windows take the new language too.
    if (m_pPlaybackDialog)
        m_pPlaybackDialog->Retranslate();
    // The start screen, the help offer and the scan assistant set their texts when made: they stay open
    // across a change, so they are given theirs again.
    if (m_pStartScreen)
        m_pStartScreen->RetranslateUi();
    if (m_pIntroductoryWindow)
        m_pIntroductoryWindow->RetranslateUi();
    if (m_pScanAssistant)
        m_pScanAssistant->retranslate();
    if (auto* pKeyDialog = qobject_cast<CDlgChangeKey*>(m_pChangeKeyDialog.data()))
        pKeyDialog->RetranslateUi();
    // The scan layout's time dialog and the notation layout's share this pointer and their retranslation.
    if (auto* pTimeDialog = qobject_cast<CDlgMeterBase*>(m_pChangeTimeDialog.data()))
        pTimeDialog->RetranslateUi();
    if (m_pPropertiesWindow)
        m_pPropertiesWindow->Retranslate();
    if (m_pMixer)
        m_pMixer->Retranslate();
    if (auto* pPreferences = qobject_cast<CDlgPreferences*>(m_pPreferences.data()))
        pPreferences->Retranslate();
    UpdateWindowTitle();
    // The title is built anew in the new language; unsaved work keeps its "*".
    ChangeTitleIfWereChanges();

    if (pManager) {
        pManager->EndAction();
        pManager->SetActionRecordable(bWasRecordable);
    }
    QSettings(gSettingsOrganization, gSettingsApplication).setValue(QStringLiteral("Language"), nKind);
}
