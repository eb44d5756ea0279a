// Opening scan projects (.ctvo, the scan layout) and notation projects (.ctnf, the notation layout). Both are
// the same archive; what differs is how the window rebuilds its file list and which layout it ends in.

#include "app/window/VorlisWindow.h"

#include "foundation/io/CMFile.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CImageSourceView.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/io/CMFile.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QSettings>

namespace {

QSettings OpenSettings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

// A file opened into the editor has its voices tidied as a recognised score has. The per-voice states are not
// stored with a file: they are read from the notes first.
void TidyOpenedVoices(CScScore* pScore)
{
    pScore->UpdateAllVoiceInfo();
    pScore->CleanUpVoices();
}

// The folder of a dialog's answer, remembered for the next dialog of its kind.
void RememberFolder(const QString& key, const QString& answer)
{
    const int nSlash = QDir::fromNativeSeparators(answer).lastIndexOf(QLatin1Char('/'));
    if (nSlash > 0)
        OpenSettings().setValue(key, answer.left(nSlash));
}

QString StartFolder(const QString& key)
{
    const QString folder = OpenSettings().value(key).toString();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

// The file read whole on its own before anything of the open document goes, so that one that fails to open
// (with the reader's message, which names it and says why) leaves the document, its title and its commands
// as they were.
bool IsOpenableProject(const QString& path)
{
    QString normalised = path;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (normalised.isEmpty())
        return false;
    COCRMusic probe;
    const bool bRead = probe.ReadProjectArchive(CMString(normalised));
    probe.DeleteScore();
    return bRead;
}

} // namespace

void VorlisWindow::cmd_OpenProject()
{
    if (ApplicationMode::Get() == ApplicationMode::kNotation)
        cmd_OpenVRC();
    else
        cmd_OpenOMC();
}

// Unsaved work is offered for saving before another project replaces it; a cancel, or a save that did not
// happen, keeps it. True: the document may go.
bool VorlisWindow::MayReplaceDocument()
{
    if (!HasDocument())
        return true;
    const int nAnswer = AskSaveProject(true);
    return nAnswer != QMessageBox::Cancel && !(nAnswer == QMessageBox::Yes && !IsSaved());
}

void VorlisWindow::cmd_OpenOMC()
{
    // Both kinds of project open from here (a notation project opens in its own layout, below): from the
    // start screen a saved score is as likely as a scan.
    const QString filters = tr("Cantivo projects (*.ctvo *.ctnf)") + QStringLiteral(";;") +
                            tr("Ctvo file (*.ctvo)") + QStringLiteral(";;") +
                            tr("Cantivo Notation file (*.ctnf)");
    const QString answer =
        QFileDialog::getOpenFileName(this, tr("Open"), StartFolder(QStringLiteral("savedOMCPath")), filters);
    RememberFolder(QStringLiteral("savedOMCPath"), answer);
    if (answer.isEmpty() || !MayReplaceDocument())
        return;
    SetBusyCursor(Qt::WaitCursor);
    // The filter does not stop a typed name. Both kinds are one archive, so a notation project would read
    // as a scan project without complaint, its notes left where no scan put them: it opens as what its
    // suffix says, in the notation layout, as everywhere else a project is opened by name.
    if (ClassifyOutsideFile(answer, false) == kNotationProjectFile) {
        OpenNotationProject(answer, true);
        RestoreCursor();
        CheckDuplicateAbbreviations(true);
        return;
    }
    OpenScanProject(answer);
    if (HasDocument())
        displayDialogs();
    ShowCloseButton(HasDocument());
    RestoreCursor();
    CheckDuplicateAbbreviations(true);
}

void VorlisWindow::cmd_OpenVRC()
{
    QString selected = tr("Cantivo Notation file (*.ctnf)");
    const QString answer =
        QFileDialog::getOpenFileName(this, tr("Open"), StartFolder(QStringLiteral("savedVRCPath")),
                                     tr("Cantivo Notation file  (*.ctnf)"), &selected);
    RememberFolder(QStringLiteral("savedVRCPath"), answer);
    if (answer.isEmpty() || !MayReplaceDocument())
        return;
    SetBusyCursor(Qt::WaitCursor);
    OpenNotationProject(answer, true);
    RestoreCursor();
    CheckDuplicateAbbreviations(true);
}

bool VorlisWindow::OpenProjectFile(const QString& path)
{
    QString normalised = path;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (normalised.isEmpty() || normalised == QString(m_ocrMusic.GetFilePath()))
        return false;
    if (!CanOpenScanProject())
        return false;
    return m_ocrMusic.ReadProjectArchive(CMString(normalised));
}

void VorlisWindow::AttachOpenedScore()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = m_ocrMusic.GetScore();
    if (!pFrame || !pScore)
        return;
    // The tempo field follows the score's first tempo from now on.
    connect(pScore, &CScScore::firstTempoBarChanged, this, &VorlisWindow::cmd_firstTempoBarChanged,
            Qt::UniqueConnection);
    pFrame->AttachDocument(pScore, false);
    m_ocrMusic.SetProjectOpen(true);
    m_ui.actionPlay->setEnabled(true);
    m_ui.actionRewind->setEnabled(true);
    m_ui.actionRecord->setEnabled(true);
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->update();
    m_bFreshDocument = false;
}

void VorlisWindow::cmd_firstTempoBarChanged(int nTempo)
{
    m_pTempoField->setText(QString::number(nTempo));
    SyncTempoBox();
}

void VorlisWindow::ShowOpenedScoreAsWritten()
{
    CScScore* pScore = m_ocrMusic.GetScore();
    if (!pScore)
        return;
    // The notes switch with the view: a flag set alone would make the next save transpose them twice.
    if (pScore->GetHeadView() && !pScore->GetHeadView()->IsViewTransScore())
        pScore->ToggleTransposedView(false);
    m_ui.actionTransposing_Score->setChecked(true);
    // Hidden objects stay as the user last chose to see them: a recognised score is full of the rests that
    // fill its voices, drawn in the hidden colour all over the music were they switched on with every open.
    m_ui.actionShow_Hidden_Elements->setChecked(CDlgPreference_General::GetState_HidenObjectVisible());
}

void VorlisWindow::EnterNotationLayout()
{
    SetAppMode(ApplicationMode::kNotation);
    RefreshScanPanes();
    // Read in the scan layout, the score kept its notes where the scan put them and no bar knows where its
    // notes start behind clef, key and time: the notation layout needs that place before anything is drawn,
    // edited or placed against it (a first tempo mark, a volta at a system start).
    if (CScScore* pScore = m_ocrMusic.GetScore())
        pScore->PlaceNoteStartsBehindBarHeads();
}

// A notation project's score in the notation layout: its page images become one entry of the file list (the
// records go, the list builds them again) and the frame shows the score.
void VorlisWindow::ShowNotationProject()
{
    if (ApplicationMode::Get() != ApplicationMode::kNotation)
        EnterNotationLayout();
    QStringList images;
    QString source;
    for (int i = 0; i < m_ocrMusic.GetPageCount(); ++i) {
        images << QString(m_ocrMusic.GetPagePath(i));
        if (!QString(m_ocrMusic.GetPageSource(i)).isEmpty())
            source = m_ocrMusic.GetPageSource(i);
    }
    m_ocrMusic.FreePages();
    if (!images.isEmpty())
        m_ui.listWidget->AddFile(m_ui.listWidget->count(), new QListWidgetItem, images, source);
    AttachOpenedScore();
}

bool VorlisWindow::OpenScanProject(const QString& path)
{
    if (!IsOpenableProject(path))
        return false;
    ShowScanPane(false);
    if (HasDocument()) {
        ResetScanWorkspace();
        m_ui.listWidget->clear();
        ReleaseCheckedToolActions();
    }
    if (!OpenProjectFile(path))
        return false;
    CScScore* pScore = m_ocrMusic.GetScore();
    // A project whose pages were all left unread opens with them listed, and no score.
    if (!pScore && m_ocrMusic.GetPageCount() == 0) {
        m_ocrMusic.FreePages();
        ResetScanWorkspace();
        m_ui.listWidget->clear();
        return false;
    }
    ShowScanPane(true);
    if (ApplicationMode::Get() != ApplicationMode::kScan) {
        SetAppMode(ApplicationMode::kScan);
        RefreshScanPanes();
    }

    // The records are rebuilt by the file list; their measurements come back afterwards, so the opened
    // project saves again exactly as it was read.
    struct KeptPage
    {
        QString image;
        QString source;
        int32_t values[8];
    };
    std::vector<KeptPage> kept;
    int nDeleted = 0;
    for (int i = 0; i < m_ocrMusic.GetPageCount(); ++i) {
        const OCRPageRecord* pRecord = m_ocrMusic.GetPageAt(i);
        if (QFile::exists(pRecord->m_strImagePath)) {
            kept.push_back(
                {pRecord->m_strImagePath,
                 pRecord->m_strSourceName,
                 {pRecord->nWidth, pRecord->nHeight, pRecord->nOrigWidth, pRecord->nOrigHeight,
                  pRecord->nSkewAngle, pRecord->nRowOffset, pRecord->nColOffset, pRecord->nSpacing}});
            continue;
        }
        QMessageBox::warning(this, tr("Warning"),
                             QLatin1Char('"') + QString(pRecord->m_strSourceName) + QStringLiteral("\" ") +
                                 tr("cannot be found!"),
                             QMessageBox::Ok);
        // Earlier deletions moved the score's pages up: the record's page is now nDeleted places earlier.
        if (CScPage* pPage = pScore ? pScore->GetPage(i - nDeleted) : nullptr) {
            pPage->Delete(true);
            ++nDeleted;
        }
    }
    m_ocrMusic.FreePages();

    CScStaff* pFirstStaff = pScore && pScore->GetStaffCount() > 0 ? pScore->GetStaffAt(0) : nullptr;
    if (CScBar* pFirst = pFirstStaff ? pFirstStaff->GetBarAt(0) : nullptr)
        pScore->SetCaretBar(pFirst);
    // Consecutive pages of one source form one entry; a source that comes back later gets a new entry.
    for (size_t nStart = 0; nStart < kept.size();) {
        size_t nEnd = nStart;
        QStringList images;
        while (nEnd < kept.size() && kept[nEnd].source == kept[nStart].source)
            images << kept[nEnd++].image;
        const int nFirstRecord = m_ocrMusic.GetPageCount();
        m_ui.listWidget->AddFile(m_ui.listWidget->count(), new QListWidgetItem, images, kept[nStart].source);
        for (size_t k = nStart; k < nEnd; ++k)
            m_ocrMusic.SetPageInfo(nFirstRecord + static_cast<int>(k - nStart), kept[k].values);
        nStart = nEnd;
    }

    if (pScore)
        AttachOpenedScore();
    UpdateInstrumentBox();
    if (m_ui.listWidget->count() > 0) {
        m_strProjectPath = QDir::toNativeSeparators(path);
        UpdateWindowTitle();
        AddRecentProject(m_strProjectPath);
    }
    if (pScore)
        pScore->UpdateBarNumberMsgs();
    SetSaved(true);
    ChangeTitleIfWereChanges();
    if (pScore) {
        ShowOpenedScoreAsWritten();
        TidyOpenedVoices(pScore);
        // The findings the staff-name dialog and the diagnostic log show are those of the opened score.
        pScore->CheckInstrumentAbbreviations(pScore);
    }
    // The rebuilt list selects nothing: its first page is chosen as a click on its thumbnail would, so the
    // source pane shows the page beside the score.
    if (m_ui.listWidget->GetPieceCount() > 0)
        m_ui.listWidget->SelectPiece(0, true, false);
    // The pages come back as the run that read them left them: the end of a run steps the frame's zoom out
    // twice from the arrangement's own, and the source pane follows the view's zoom.
    if (pScore) {
        if (CFrameView* pFrame = GetFrameView()) {
            pFrame->OnCmd_ZoomOut();
            QApplication::processEvents();
            pFrame->OnCmd_ZoomOut();
            ShowViewZoom();
        }
    }
    UpdateTempoBox();
    UpdateFeelBox();
    // Whichever way the project came (a drop, a second start, a recent entry), its pages can be closed.
    ShowCloseButton(m_ui.listWidget->count() > 0);
    // The scan pane came back beside the score area, which is narrower now than in the empty window: the
    // pages are fitted to it once the layouts have run.
    ReapplyPageViewMode();
    repaint();
    return true;
}

namespace {
// The tempo mark of the score's first bar column, null when it has none.
const QObject* FirstTempoMark(CScScore* pScore)
{
    CScPartList* pParts = pScore ? pScore->GetPartList() : nullptr;
    CScGuideBar* pColumn = pParts ? pParts->GetGuideBarAt(0) : nullptr;
    return pColumn ? pColumn->GetSubObjectOfKindAt(0, ScKind::kTempo) : nullptr;
}
} // namespace

bool VorlisWindow::OpenNotationProject(const QString& path, bool bAskTempo)
{
    if (!IsOpenableProject(path))
        return false;
    closeAllDialogs(-1);
    ShowCloseButton(false);
    ShowScanPane(false);
    if (HasDocument()) {
        ResetScanWorkspace();
        m_ui.listWidget->clear();
        ReleaseCheckedToolActions();
    }
    m_ocrMusic.FreePages();
    setUpdatesEnabled(false);
    if (!OpenProjectFile(path) || !m_ocrMusic.GetScore()) {
        setUpdatesEnabled(true);
        repaint();
        return false;
    }
    ShowNotationProject();

    m_strProjectPath = path;
    UpdateWindowTitle();
    const QFileInfo info(path);
    // A backup, a project of the working folder and the working copy an import writes into the program's
    // temporary folder stay out of the list: none is a file the user saved.
    // Without one, no path lies in it: an empty folder name would have made every path start with "/".
    const QString temporary = CMFile::GetSystemFolder(CMFile::kFolderTemp);
    const bool bInTemporary =
        !temporary.isEmpty() && info.absoluteFilePath().startsWith(temporary + QLatin1Char('/'));
    if (!info.completeBaseName().startsWith(QLatin1Char('~')) &&
        QDir(info.absolutePath()) != QDir(QDir::currentPath()) && !bInTemporary)
        AddRecentScoreProject(path);
    SetSaved(true);
    UpdateInstrumentBox();
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = m_ocrMusic.GetScore();
    const QObject* pTempoBefore = FirstTempoMark(pScore);
    // Answered, the tempo goes into bar 1; cancelled, nothing is inserted.
    if (bAskTempo && pFrame)
        pFrame->EnsureFirstTempo();
    // A tempo mark the open added is a change the file does not hold yet.
    if (FirstTempoMark(pScore) != pTempoBefore)
        setChanged();
    pScore->UpdateBarNumberMsgs();
    // A page left with nothing on it would open as a blank sheet among the music; one the user asked to keep
    // empty stays. Part of reading the file, so neither a change to save nor a step to undo.
    pScore->DeleteEmptyPages();
    UnifyPageSizes();
    pScore->RemoveEmptyTexts();
    ShowOpenedScoreAsWritten();
    setUpdatesEnabled(true);
    repaint();
    displayDialogs();
    ShowCloseButton(true);
    m_pShowOriginalAction->setVisible(false);
    // The backup that was just reopened stays until the work is saved or declined: it is the only copy on
    // disk.
    if (QDir::cleanPath(OpenSettings().value(QStringLiteral("LastBackupFile")).toString()) !=
        QDir::cleanPath(path))
        deleteAutoSavedBackupFile();
    UpdateFeelBox();
    TidyOpenedVoices(pScore);
    pScore->CheckInstrumentAbbreviations(pScore);
    ChangeTitleIfWereChanges();
    return true;
}
