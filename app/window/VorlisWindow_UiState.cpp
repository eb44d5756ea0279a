// The state refresh of the main window: on every tick of the interface timer one pass sets the enabled,
// checked and visible state of the form's commands from the document as it stands. Commands are not
// switched by signals; whatever changed the document, the next pass puts the commands right.
#include "app/widgets/CCustomComboBox.h"
#include "app/widgets/CFilesList.h"
#include "app/window/VorlisWindow.h"

#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/SettingsValue.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

namespace {

bool gbSelectToolActive = true;

// A page past this count would overflow what a score may hold: inserting stops there.
constexpr int kMaxPageCount = 950;

void Enable(std::initializer_list<QAction*> actions, bool bEnabled)
{
    for (QAction* pAction : actions)
        pAction->setEnabled(bEnabled);
}

void Enable(std::initializer_list<QMenu*> menus, bool bEnabled)
{
    for (QMenu* pMenu : menus)
        pMenu->menuAction()->setEnabled(bEnabled);
}

bool ClipboardOffersScore()
{
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return pData && pData->hasFormat(QLatin1String(CScClipboard::kMimeFormat));
}

} // namespace

bool VorlisWindow::IsSelectToolActive()
{
    return gbSelectToolActive;
}

void VorlisWindow::WatchClipboard()
{
    if (m_bClipboardWatched)
        return;
    m_bClipboardWatched = true;
    // Asking the clipboard on every pass costs a round trip to the window system: the offer is taken
    // when it changes instead.
    m_bClipboardOffersScore = ClipboardOffersScore();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this]() { m_bClipboardOffersScore = ClipboardOffersScore(); });
}

void VorlisWindow::SetLowResolutionNotice(const QString& files)
{
    m_strLowResolutionFiles = files;
}

void VorlisWindow::ShowLowResolutionNotice()
{
    // Taken and cleared before the box opens: the timer keeps firing while it is open, and a pending notice
    // seen again would open a second box over the first.
    const QString files = m_strLowResolutionFiles;
    m_strLowResolutionFiles.clear();
    if (files.isEmpty())
        return;
    const QString text =
        tr("The recognition was cancelled because the resolution of these images is too low:") +
        QLatin1Char(' ') + files + QStringLiteral("\n\n") + tr("Do you want to add the images again?");
    if (QMessageBox::question(this, QStringLiteral("Cantivo"), text, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes) != QMessageBox::Yes)
        return;
    const QString lastPath = QSettings(gSettingsOrganization, gSettingsApplication)
                                 .value(QStringLiteral("LastPath"))
                                 .toString();
    if (!lastPath.isEmpty())
        AddImageFiles({lastPath});
}

void VorlisWindow::ShowLayoutFileEntries(bool bNotation)
{
    // Both project lists carry the title "Recent Projects": each layout shows the one of its own kind. With
    // nothing open the scan layout is the start screen, where a saved score is as likely to be wanted as a
    // scan: there "Recent Projects" lists the saved scores after the scans, so that a project saved in either
    // layout is found under the one name.
    const bool bStartScreen = !bNotation && !HasDocument();
    for (QMenu* pMenu : {m_ui.menuRecent_projects, m_ui.menuRecent})
        pMenu->menuAction()->setVisible(!bNotation);
    m_ui.menuScoreRecent_projects->menuAction()->setVisible(bNotation);
    m_ui.menuScoreRecent_projects->setTitle(m_ui.menuRecent_projects->title());
    if (!m_pRecentKindsSeparator) {
        m_pRecentKindsSeparator = new QAction(this);
        m_pRecentKindsSeparator->setSeparator(true);
    }
    QMenu* pProjects = m_ui.menuRecent_projects;
    const bool bListsScores = pProjects->actions().contains(m_pRecentKindsSeparator);
    // Before the recent menus are filled there is nothing to put after the scans.
    const bool bFilled = pProjects->actions().contains(m_apRecentProjectActions[0]);
    if (bStartScreen && bFilled && !bListsScores) {
        pProjects->addAction(m_pRecentKindsSeparator);
        for (QAction* pAction : m_apRecentScoreProjectActions)
            pProjects->addAction(pAction);
        // One list counts on: the scores after the line take the numbers after the scans'.
        UpdateRecentScoreProjectActions();
    } else if (!bStartScreen && bListsScores) {
        pProjects->removeAction(m_pRecentKindsSeparator);
        for (QAction* pAction : m_apRecentScoreProjectActions)
            pProjects->removeAction(pAction);
        UpdateRecentScoreProjectActions();
    }
    // Pages come in and are saved as a scan project only in the scan layout; a new score starts from a
    // template, which the notation layout offers, and so does every layout while nothing is open: a fresh
    // start must offer every way to begin.
    for (QAction* pAction :
         {m_ui.actionOmcSave, m_ui.actionOmcSaveAs, m_ui.actionAddGraphic, m_ui.actionScan, m_ui.actionApp})
        pAction->setVisible(!bNotation);
    // The save key (whatever the user made it) saves what the layout saves: the scan project's save is hidden
    // in the notation layout, and a hidden action takes no key, so there the score's save takes it.
    const QKeySequence saveKey = bNotation ? m_ui.actionOmcSave->shortcut() : QKeySequence();
    if (m_ui.actionSave_Score_File->shortcut() != saveKey)
        m_ui.actionSave_Score_File->setShortcut(saveKey);
    m_ui.actionNew->setVisible(bNotation || !HasDocument());
    m_ui.actionRecord->setVisible(false);
}

void VorlisWindow::OfferWaysToStartADocument()
{
    // The passes that hide the imports and follow the layout run only while a score is open: without one the
    // File menu offers every way to start, a new score too, whatever the layout.
    ShowLayoutFileEntries(ApplicationMode::IsNotationLayout());
    for (QAction* pAction : {m_ui.actionImport_MusicXML, m_ui.actionImport_by_PDF_to_MusicXML, m_ui.actionNew})
        pAction->setVisible(true);
    m_ui.actionNew->setEnabled(true);
}

void VorlisWindow::RefreshUiState()
{
    // A box opened by a pass (the low-resolution notice) runs a local event loop in which the timer keeps
    // firing; a pass inside that pass would read and write the commands half way through the outer one.
    if (m_bRefreshing)
        return;
    m_bRefreshing = true;
    WatchClipboard();
    // The start panels belong to the start-up wiring, which the program sets up once the window is built.
    if (m_pStartUpWatcher)
        TickStartScreen();
    RefreshCommandStates();
    SyncPaletteSwitches();
    if (!m_pOcrWorker && !m_strLowResolutionFiles.isEmpty())
        ShowLowResolutionNotice();
    UpdateMenuBarAutoHide();
    m_bRefreshing = false;
}

void VorlisWindow::FollowTheScoreInTheFileMenu()
{
    CFrameView* pFrame = GetFrameView();
    if (pFrame && pFrame->GetCurrentScore()) {
        // The state pass runs every half second; the menu shows what holds now.
        RefreshCommandStates();
        return;
    }
    // With no score open the File menu's commands for one have nothing to save, export or print: Save Score
    // File offered its dialog and then failed, Print and Export as PDF did nothing. They are off while the
    // menu shows no score; the state pass gives them back as soon as one is shown.
    Enable({m_ui.actionOmcSave, m_ui.actionOmcSaveAs, m_ui.actionSave_Score_File,
            m_ui.actionSave_Score_file_as, m_ui.actionSave_as_template, m_ui.actionClose_File,
            m_ui.actionExport_as_PDF, m_ui.actionExport_as_MusicXML, m_ui.actionExport_as_MIDI,
            m_ui.actionExport_as_MP3, m_ui.actionExport_to_Favorite_NotationEditor, m_ui.actionPrint_2,
            m_ui.actionEdit_Header_and_Footer},
           false);
    EnablePagesOnlyCommands();
}

void VorlisWindow::EnablePagesOnlyCommands()
{
    // Pages listed without a score (a stop before any of them went into one) are a project all the same: it
    // is saved and closed as any, where Save Project and Close File stayed grey.
    if (m_ui.listWidget->count() > 0)
        Enable({m_ui.actionOmcSave, m_ui.actionOmcSaveAs, m_ui.actionClose_File}, true);
}

void VorlisWindow::RefreshCommandStates()
{
    // The end of a play gives the transport back even when the document went with it.
    SyncControlPlayState();
    m_ui.actionRecognize_Remaining_Pages->setEnabled(m_bRecognitionAvailable && !m_pOcrWorker &&
                                                     GetReadPageCount() < m_ui.listWidget->GetPieceCount());
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore) {
        if (!m_pOcrWorker)
            EnablePagesOnlyCommands();
        return;
    }
    // The worker builds into the scan project's score on its own thread; the commands wait for its result.
    if (m_pOcrWorker && pScore == m_ocrMusic.GetScore())
        return;

    m_ui.actionProperties_menu->setVisible(true);

    // The frame shows a score only while a document is open, be it a scan or a score without page images (an
    // import, a new score): the document's commands are on whenever nothing plays.
    const bool bPlaying = CScoreDoc::GetPlayingDoc() != nullptr;
    CScEdit* pEdit = pScore->GetEdit();
    const bool bEditing = pScore->IsEditStatus();
    CScObject* pEdited = bEditing && pEdit ? pEdit->GetEditObject() : nullptr;
    const bool bEditingChord = pEdited && pEdited->IsKindOf(ScKind::kStem);
    const bool bEditingRest = pEdited && pEdited->IsKindOf(ScKind::kRest);
    const bool bEditingAccidental = pEdited && pEdited->IsKindOf(ScKind::kVariety);
    CScSelect* pSelect = pScore->GetSelect();
    const bool bSelected = pSelect && pSelect->IsAnySelected();
    const unsigned char nVoice = pScore->GetHeadVoice() ? pScore->GetHeadVoice()->GetCurrentVoice() : 0;
    auto firstSelected = [&](std::initializer_list<int> kinds) -> CScObject* {
        if (!pSelect)
            return nullptr;
        for (int nKind : kinds)
            if (CScObject* pObject = pSelect->GetFirstSelectedObject(nKind, nVoice))
                return pObject;
        return nullptr;
    };

    const std::initializer_list<QAction*> playbackOptions = {
        m_ui.actionMIDI_Devices, m_ui.actionSound_When_Editing, m_ui.actionTrack_Playing_Position,
        m_ui.actionGo_to_Original_Position_When_Pause, m_ui.actionRepeat, m_ui.actionAll_Notes_Off};
    if (bPlaying) {
        Enable(playbackOptions, false);
        if (m_pShowOriginalAction)
            m_pShowOriginalAction->setEnabled(false);
        m_pFeelBox->setEnabled(false);
    } else {
        Enable({m_ui.actionOmcSave,
                m_ui.actionOmcSaveAs,
                m_ui.actionSave_Score_File,
                m_ui.actionSave_Score_file_as,
                m_ui.actionClose_File,
                m_ui.actionSave_as_template,
                m_ui.actionSelectOrEdit,
                m_ui.actionNew,
                m_ui.actionSave,
                m_ui.actionExport_as_PDF,
                m_ui.actionExport_as_MusicXML,
                m_ui.actionExport_as_MIDI,
                m_ui.actionExport_as_MP3,
                m_ui.actionExport_to_Favorite_NotationEditor,
                m_ui.actionExport_to_notation_software,
                m_ui.actionPrint,
                m_ui.actionPrint_2,
                m_ui.pushButton_NoteTool_Tie,
                m_ui.pushButton_NoteTool_Slur,
                m_ui.actionChange_TimeSign,
                m_ui.actionAdd_TempoMsg,
                m_ui.actionClose_Project,
                m_ui.actionLayout,
                m_ui.actionUndo,
                m_ui.actionRedo,
                m_ui.actionEraser},
               true);
        if (m_pCloseButton) {
            m_pCloseButton->setEnabled(true);
            m_pCloseButton->setStyleSheet(QStringLiteral("QToolButton{background-color: rgb(25, 25, 25); }"));
        }
        for (QWidget* pWidget : {static_cast<QWidget*>(m_pTempoField), static_cast<QWidget*>(m_pTempoBox),
                                 static_cast<QWidget*>(m_pFeelBox), static_cast<QWidget*>(m_pTempoLabel)})
            pWidget->setEnabled(true);
        m_pTempoField->setStyleSheet(QStringLiteral("QLineEdit{background-color: rgb(56,56,56); }\t\t\t\t\t\t\t"
                                                    "\t\t\t QLineEdit:focus{background-color: rgb(0,153,204);}"));
        m_ui.actionDrag->setEnabled(true);
        if (bEditing) {
            m_ui.actionEraser->setChecked(false);
            m_ui.actionDrag->setChecked(false);
            if (CScoreView* pView = pFrame->GetScoreView())
                pView->SetViewStatus(CScoreView::kStatusNoteInput);
        }
        Enable({m_ui.actionNote_Window, m_ui.actionNote_Attach_Window, m_ui.actionText_Window,
                m_ui.actionClef_Window, m_ui.actionDynamic_Window, m_ui.actionMeasLine_Window},
               true);
        m_ui.pushButton_MoveUp->setEnabled(true);
        m_ui.pushButton_MoveDown->setEnabled(true);
        Enable({m_ui.actionAll_voices, m_ui.actionVoice_1, m_ui.actionVoice_2, m_ui.actionVoice_3,
                m_ui.actionVoice_4, m_ui.actionVoice_5, m_ui.actionVoice_6, m_ui.actionVoice_7,
                m_ui.actionVoice_8},
               true);
        Enable({m_ui.actionChangeTuplet,
                m_ui.actionZoomIn,
                m_ui.actionZoomOut,
                m_ui.actionMixer_2,
                m_ui.actionChange_Instrument,
                m_ui.actionOrganize_Staves,
                m_ui.actionSystem_Editor,
                m_ui.actionBarNumber,
                m_ui.actionShow_Hidden_Elements,
                m_ui.actionShow_Lyric_Anchors,
                m_ui.actionShow_Staff_Names,
                m_ui.actionShow_Fretboards,
                m_ui.actionProperties_menu,
                m_ui.actionPlayback,
                m_ui.actionMixer_4,
                m_ui.actionScan_Assistant,
                m_ui.actionQuickStart,
                m_ui.actionAppend_Score,
                m_ui.actionManage_Parts,
                m_ui.actionEdit_Header_and_Footer,
                m_ui.actionBar_Properties,
                m_ui.actionChange_Tempo,
                m_ui.actionInsert_Bars,
                m_ui.actionInsert_a_Bar,
                m_ui.actionDelte_Bars,
                m_ui.actionDelete_Selected_Bars,
                m_ui.actionChange_Key,
                m_ui.actionStaff_Properties,
                m_ui.actionSeperate_Note,
                m_ui.actionHide_Staff,
                m_ui.actionShow_or_Hide_Staff,
                m_ui.actionInsert_Ossia,
                m_ui.actionDelete_Ossia},
               true);
        Enable({m_ui.menuFilterChords, m_ui.menuBar_Numbers}, true);
        m_ui.actionDeletePage->setEnabled(pScore->GetPageCount() > 1);
        m_ui.actionInsert_Page->setEnabled(pFrame->GetPageCount() < kMaxPageCount);
        m_ui.actionShow_original->setEnabled(true);
        for (QAction* pAction : m_ui.menuLayout->actions())
            if (pAction != m_ui.actionSub_item)
                pAction->setEnabled(true);
        Enable({m_ui.menuSelect}, true);
        Enable(playbackOptions, true);
        if (m_pShowOriginalAction)
            m_pShowOriginalAction->setEnabled(true);
    }

    const bool bNotation = ApplicationMode::IsNotationLayout();
    ShowLayoutFileEntries(bNotation);
    if (m_pShowOriginalButton)
        m_pShowOriginalButton->setText(
            QCoreApplication::translate("VorlisScanClass", bNotation ? "Show original" : "Score"));
    if (bNotation && !m_strProjectPath.isEmpty()) {
        // A template is saved as a template, never over itself as a score.
        const bool bTemplate = QFileInfo(m_strProjectPath).suffix() == QLatin1String("cttf");
        m_ui.actionSave_Score_file_as->setVisible(!bTemplate);
        m_ui.actionSave_Score_File->setVisible(!bTemplate);
    }

    m_ui.actionChange_Stem_Direction->setEnabled(bSelected);

    if (m_ui.actionDrag->isChecked() || m_ui.actionEraser->isChecked()) {
        m_ui.actionSelectOrEdit->setChecked(false);
        gbSelectToolActive = false;
    } else if (bEditing) {
        m_ui.actionSelectOrEdit->setChecked(false);
        gbSelectToolActive = false;
    } else {
        m_ui.actionSelectOrEdit->setChecked(true);
        gbSelectToolActive = true;
    }

    // The note-input buttons follow the note at hand.
    if (bEditingChord || IsChordTargeted()) {
        Enable({m_ui.pushButton_NoteTool_Acci_Parenth, m_ui.pushButton_NoteTool_Acci_Parenth2,
                m_ui.pushButton_NoteTool_Grace},
               true);
        OnNoteSelected();
    } else {
        for (QAction* pAction : {m_ui.pushButton_NoteTool_Acci_Parenth, m_ui.pushButton_NoteTool_Acci_Parenth2,
                                 m_ui.pushButton_NoteTool_Grace}) {
            pAction->setEnabled(false);
            pAction->setChecked(false);
        }
    }
    if (bEditingChord || bEditingRest) {
        Enable({m_ui.pushButton_NoteTool_Tuplet, m_ui.pushButton_NoteTool_Dot, m_ui.pushButton_NoteTool_Dot2},
               true);
        // The triplet button shows whether the note at hand enters a triplet: a new value takes the triplet
        // off the note, and a button left lit would turn the next press into the one that arms it unseen.
        if (auto* pNote = qobject_cast<CScBaseNote*>(pEdited))
            m_ui.pushButton_NoteTool_Tuplet->setChecked(pNote->IsTupletInput());
    } else {
        m_ui.pushButton_NoteTool_Dot->setChecked(false);
        m_ui.pushButton_NoteTool_Dot2->setChecked(false);
        const bool bTupletTarget = firstSelected({ScKind::kNoteHead, ScKind::kStem}) != nullptr;
        m_ui.pushButton_NoteTool_Tuplet->setEnabled(bTupletTarget);
        if (!bTupletTarget)
            m_ui.pushButton_NoteTool_Tuplet->setChecked(false);
    }
    if (!bEditingChord && !bEditingAccidental)
        SetCheckedAccidentalAction(nullptr);

    // Respelling needs a note head: the one under note input, else one of the selection.
    CScObject* pRespell = nullptr;
    CScObject* pInputTarget = pEdit && pEdit->IsNoteEditTarget() ? pScore->GetEditTarget() : nullptr;
    if (pInputTarget)
        pRespell = pInputTarget->IsKindOf(ScKind::kNoteHead) ? pInputTarget : nullptr;
    else if (bSelected)
        pRespell = firstSelected({ScKind::kStem, ScKind::kNoteHead});
    Enable({m_ui.actionRespell_as_Enharmonic, m_ui.actionRespell_Sharp_as_Flat, m_ui.actionRespell_Flat_as_Sharp},
           pRespell && !bPlaying);

    const bool bNoteTarget = bSelected && firstSelected({ScKind::kStem, ScKind::kNoteHead, ScKind::kRest});
    Enable({m_ui.actionTo_Voice1,      m_ui.actionTo_Voice2,       m_ui.actionTo_Voice3,
            m_ui.actionTo_Voice4,      m_ui.actionTo_Voice5,       m_ui.actionTo_Voice6,
            m_ui.actionTo_Voice7,      m_ui.actionTo_Voice8,       m_ui.actionBeamSeparate,
            m_ui.actionGroup_All,      m_ui.actionGroup_By_Time,   m_ui.actionGroup_By_Beat,
            m_ui.actionGroup_By_8th,   m_ui.actionGroup_By_16th,   m_ui.actionGroup_By_32nd,
            m_ui.action8th_Tremolo,    m_ui.action16th_Tremolo,    m_ui.action32nd_Tremolo,
            m_ui.action64th_Tremolo,   m_ui.actionSeparating_from_Chord},
           bNoteTarget && !bPlaying);

    m_ui.actionGo_to_Page->setEnabled(pScore->GetPageCount() > 1);
    m_ui.actionFind_in_Lyrics->setEnabled(!bPlaying);
    const bool bSeveralBars = pScore->GetBarCount() > 1;
    m_ui.actionGo_to_Bar->setEnabled(bSeveralBars);
    m_ui.actionSelect_All->setEnabled(bSeveralBars);

    if (bPlaying)
        SetControlPlayState(true);

    const bool bEditable = !pScore->IsScoreLocked() && !bPlaying;
    m_ui.actionCopy_2->setEnabled(bEditable && bSelected);
    m_ui.actionCut_2->setEnabled(bEditable && bSelected);
    m_ui.actionPaste_2->setEnabled(bEditable && m_bClipboardOffersScore);

    // The imports replace the document: with a score open they stay out of the menus, and the File menu offers
    // them again while nothing is open (OfferWaysToStartADocument).
    m_ui.actionImport_by_PDF_to_MusicXML->setVisible(false);
    m_ui.actionImport_MusicXML->setVisible(false);
}
