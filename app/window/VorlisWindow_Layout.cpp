#include "app/window/VorlisWindow.h"

#include "app/widgets/CScrollAreaWithToolbar.h"
#include "app/window/CScoreViewGUI.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/SettingsValue.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

void VorlisWindow::SetAppMode(int nMode)
{
    // Restoring the scan layout's arrangement may already take the window out of full screen.
    const bool bFullScreen = windowState() == Qt::WindowFullScreen;
    CScoreViewGUI::SetVrcApp(nMode);
    if (nMode == ApplicationMode::kNotation) {
        SwitchLayout(true);
    } else {
        SwitchLayout(false);
        if (bFullScreen) {
            for (QWidget* pBar :
                 {static_cast<QWidget*>(m_ui.mainToolBar), static_cast<QWidget*>(m_ui.toolBar_1),
                  static_cast<QWidget*>(m_ui.toolBar_2), static_cast<QWidget*>(m_ui.toolBar_3),
                  static_cast<QWidget*>(menuBar())})
                pBar->show();
            // Back to the window full screen was entered from, as leaving it by its own command does.
            LeaveFullScreen();
        }
    }
    LoadWindowSettings(false);
    ReapplyPageViewMode();
}

void VorlisWindow::SwitchLayout(bool bNotation)
{
    // The present arrangement belongs to the layout being left; a repeated switch to the same layout thus
    // copies its arrangement into the other slot.
    if (bNotation) {
        m_scanLayoutState = saveState();
        if (!m_notationLayoutState.isEmpty())
            restoreState(m_notationLayoutState);
    } else {
        m_notationLayoutState = saveState();
        if (!m_scanLayoutState.isEmpty())
            restoreState(m_scanLayoutState);
    }
    ShowScanPane(!bNotation);
    // The File menu follows the layout at once, not only at the next pass with a score.
    ShowLayoutFileEntries(bNotation);
    // The bars per system and the systems per page are the score's layout: its menu belongs to the notation
    // layout, where the pages are the score's own.
    m_ui.menuLayout->menuAction()->setVisible(bNotation);
    m_ui.actionSub_item->setVisible(!bNotation);
    // Full screen, the transposing view and the original beside the score serve the score's own pages; the
    // scan layout shows the recognised score against its page as it stands, and leaves full screen.
    for (QAction* pAction : {m_ui.actionFull_Screen, m_ui.actionTransposing_Score, m_ui.actionShow_original})
        pAction->setVisible(bNotation);
    // A recognised score stands over its page bar for bar: a bar inserted or deleted there moves every later
    // bar off the page it was read from. A hidden action's key does nothing either.
    for (QAction* pAction : {m_ui.actionInsert_Bars, m_ui.actionInsert_a_Bar, m_ui.actionDelte_Bars,
                             m_ui.actionDelete_Selected_Bars})
        pAction->setVisible(bNotation);
    // Appending a score, managing parts and ossias have no command behind them yet: neither layout offers
    // them, so that no menu entry does nothing.
    for (QAction* pAction :
         {m_ui.actionAppend_Score, m_ui.actionManage_Parts, m_ui.actionInsert_Ossia, m_ui.actionDelete_Ossia})
        pAction->setVisible(false);
    // The score stacked over its page is the scan layout's way of reading one against the other; the notation
    // layout shows the original beside the score. Only the panes' arrangement changes, not the project.
    if (bNotation && m_ui.splitter_scoreview->orientation() == Qt::Vertical)
        cmd_ChangeLayout();
    m_ui.scrollArea->setHorizontalScrollBarPolicy(bNotation ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    m_ui.scrollArea->showToolbar(bNotation);
    m_ui.actionScore->setEnabled(!bNotation);
}

void VorlisWindow::ShowScanPane(bool bShow)
{
    m_ui.listWidget->setVisible(bShow);
    m_ui.widget_source->setVisible(bShow);
    m_ui.labelScan->setVisible(bShow);
    m_ui.labelOriginal->setVisible(bShow);
}

void VorlisWindow::ReapplyPageViewMode()
{
    // The pane gets its new size only when the layouts run, after the widgets were shown or hidden: the pages
    // are fitted on the next turn of the event loop.
    QTimer::singleShot(0, this, &VorlisWindow::FitScoreViewToPane);
}

void VorlisWindow::FitScoreViewToPane()
{
    CFrameView* pFrame = GetFrameView();
    CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr;
    if (!pView || !pView->GetScore()) {
        if (pFrame)
            pFrame->update();
        return;
    }
    // The fitting modes are fitted again to the new pane; a zoom the user chose is kept, and the frame only
    // grows to cover a pane that became larger than the pages (it sizes itself to the pages at a zoom).
    if (pView->GetFitMode() == 1) {
        pView->on_OnCmd_FitPageHeight_triggered();
    } else if (pView->GetFitMode() == 2) {
        pView->on_OnCmd_FitPageWidth_triggered();
    } else if (pView->GetViewMode() == 0 || pView->GetViewMode() == 2) {
        pView->SetPageViewMode(pView->GetViewMode(), true);
    } else {
        // Sized to the pages at the zoom shown, and at least to the pane: the frame's own size may be that of
        // a wider pane it filled before (the empty window has no scan pane), and the pages, centred in it,
        // stood at the far right of the narrower pane.
        pView->SetNotChangeZoom(true);
        pView->FitLayoutToViewMode();
        pView->SetNotChangeZoom(false);
        pView->ArrangePages();
    }
    pFrame->update();
    ShowViewZoom();
}

void VorlisWindow::LoadWindowSettings(bool bAtStart)
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    CFrameView* pFrame = GetFrameView();

    struct Automation
    {
        const char* pszKey;
        QAction* pAction;
        void (CFrameView::*set)(bool);
    };
    const Automation automation[] = {
        {"LayoutAutoSetBarWidthWhenEditing", m_ui.actionAuto_Set_Bar_Width_When_Editing,
         &CFrameView::SetAutoBarWidth},
        {"LayoutAutoSetNumberBarsPerSystemWhenEditing",
         m_ui.actionAuto_Set_the_Number_of_Bars_per_System_When_Editing, &CFrameView::SetAutoBarsPerSystem},
        {"LayoutAutoSetNumberSystemsPerPageWhenEditing",
         m_ui.actionAuto_Set_the_Number_of_Systems_per_Page_When_Editing, &CFrameView::SetAutoSystemsPerPage},
    };
    // Scanned pages keep the layout the recognition gave them: no automation, and the user's choice is left
    // untouched for the notation layout.
    for (const Automation& entry : automation) {
        if (CScoreViewGUI::IsVrcApp() == ApplicationMode::kScan) {
            (pFrame->*entry.set)(false);
            continue;
        }
        const QString key = QLatin1String(entry.pszKey);
        int nValue = ReadSettingsInt(settings, key, -1);
        if (nValue == -1) {
            nValue = 1;
            settings.setValue(key, 1);
        }
        entry.pAction->setChecked(nValue != 0);
        (pFrame->*entry.set)(entry.pAction->isChecked());
    }

    for (const char* pszKey : {"PreferenceRecognizeChords", "PreferenceTextOutsideStaves"}) {
        if (ReadSettingsInt(settings, QLatin1String(pszKey), -1) == -1)
            settings.setValue(QLatin1String(pszKey), 1);
    }
    settings.setValue(QStringLiteral("DisplayUnknownMusicSymbols"), true);

    // The tool windows float over the score: they open only once the user asked for them (and then with
    // every score until closed), so that a first recognition shows its music uncovered. The scan assistant
    // is the user's guide through the steps after a recognition and keeps its own setting.
    m_ui.actionProperties_menu->setChecked(
        ReadSettingsBool(settings, QStringLiteral("ShowPropertiesDialog"), false));
    m_ui.actionMixer_4->setChecked(ReadSettingsBool(settings, QStringLiteral("ShowMixerDialog"), false));
    m_ui.actionPlayback->setChecked(ReadSettingsBool(settings, QStringLiteral("ShowPlaybackDialog"), false));
    if (!settings.contains(QStringLiteral("ShowScanAssistant")))
        settings.setValue(QStringLiteral("ShowScanAssistant"), true);
    m_ui.actionScan_Assistant->setChecked(
        ReadSettingsBool(settings, QStringLiteral("ShowScanAssistant"), true));

    int nTrack = ReadSettingsInt(settings, QStringLiteral("TrackPlayingPosition"), -1);
    if (nTrack == -1 || bAtStart) {
        nTrack = 1;
        settings.setValue(QStringLiteral("TrackPlayingPosition"), 1);
    }
    m_ui.actionTrack_Playing_Position->setChecked(nTrack != 0);
    on_actionTrackPlayingPosition();

    struct PlaybackOption
    {
        const char* pszKey;
        int nDefault;
        QAction* pAction;
        void (VorlisWindow::*apply)();
    };
    const PlaybackOption options[] = {
        {"PlaySoundWhenEditing", 1, m_ui.actionSound_When_Editing, &VorlisWindow::on_actionSoundWhenEditing},
        {"GoToOriginalPositionWhenPause", 0, m_ui.actionGo_to_Original_Position_When_Pause,
         &VorlisWindow::on_actionGoToOriginalPositionWhenPause},
        {"RepeatScorePlay", 0, m_ui.actionRepeat, &VorlisWindow::on_actionRepeat},
    };
    for (const PlaybackOption& option : options) {
        const QString key = QLatin1String(option.pszKey);
        int nValue = ReadSettingsInt(settings, key, -1);
        if (nValue == -1) {
            nValue = option.nDefault;
            settings.setValue(key, nValue);
        }
        option.pAction->setChecked(nValue != 0);
        (this->*option.apply)();
    }
}

void VorlisWindow::on_actionScore_triggered()
{
    if (QMessageBox::question(this, tr("Close Scan View"),
                              tr("Do you really want to leave the Scan View and continue in Score View?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Bars of a wrong length are easiest to put right beside the scan they came from.
    if (CScScore* pScore = CScoreView::GetWorkingScore();
        pScore && CFrameView::CheckIncompleteMeasures(this, pScore))
        return;
    setUpdatesEnabled(false);
    ShowScanPane(false);
    ReapplyPageViewMode();
    SetAppMode(ApplicationMode::kNotation);
    m_ui.scrollArea->showScrollBars(true);
    if (CFrameView* pFrame = GetFrameView(); pFrame && !pFrame->GetRulerShowInfo())
        pFrame->OnCmd_ShowHideRuler();
    setUpdatesEnabled(true);
    repaint();
    if (CScScore* pScore = CScoreView::GetWorkingScore()) {
        // The scan layout shows a long rest over the bars it merged; the notation layout has those bars.
        pScore->ExpandMergedLongRests();
        // Verse lines the recognition read far below their system would leave the score view's pages
        // stretched and the syllables out of sight.
        pScore->FitLyricVersePositions();
        // The scanned places give way to the notation layout: every bar is laid out and spaced again and the
        // systems take the bars that fit them. The system staves keep no stored outline that could reach
        // below their system (the layout measures what they hold each time), so there is none to pull in.
        // The page margins are left as they are: the recognition's clean-up widened the pages and moved the
        // systems down once already, and a second shift here would push every system a further 10 mm down.
        pScore->RelayoutAllBars(true);
        pScore->UpdateBarNumberMsgs();
        pScore->DeleteEmptyPages();
        pScore->Invalidate();
        if (CScoreView* pView = CScoreView::GetWorkingScoreView())
            pView->RefreshScoreViews(false);
        m_ui.scrollArea->setBarsCount(pScore->GetBarCount());
        // Editing goes on from the start of the score.
        if (CScPage* pPage = pScore->GetFirstPageWithSystem()) {
            pScore->SetCurrentPage(pPage);
            CScSystem* pSystem = pPage->GetSystemAt(0);
            CScSystemStaff* pStaff = pSystem ? pSystem->GetSystemStaffAt(0) : nullptr;
            if (CScBar* pBar = pStaff ? pStaff->GetFirstBar() : nullptr)
                pScore->SetCaretBar(pBar);
        }
        // The steps taken on the scanned layout would be undone on bars laid out anew: the history starts
        // here.
        if (CScActionManager* pManager = pScore->GetActionManager())
            pManager->Reset();
    }
    // Another way of looking at the same music: the project is as saved or changed as it was before.
}
