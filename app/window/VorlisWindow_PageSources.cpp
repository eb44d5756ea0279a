// Where page images come from: the add-files command, the scanning program, the phone app, the scanner and
// the command line. All of them end in the add-files flow or add a scanned page directly, then start a run.

#include "app/window/VorlisWindow.h"

#include "app/window/RecognitionOptionsQuestion.h"

#include "app/widgets/CFilesList.h"
#include "dialogs/scan/AppServer.h"
#include "dialogs/scan/ImageCaptureWatcher.h"
#include "dialogs/scan/ImageEditor.h"
#include "dialogs/scan/SelectScannerDialog.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/ui/InteractionHelpers.h"
#include "foundation/util/SettingsValue.h"
#include "recognition/run/COCRMusic.h"
#include "recognition/run/RecognitionUtilities.h"
#include "score/barsymbols/CScSerialTempoMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "app/window/CScoreViewGUI.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSize>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QStandardPaths>

#include <map>

namespace {

// RunImageEditor hands this value to every editor it opens, and GetImageEditorMode lets code
// elsewhere read it. It stands at 0 for added, dropped and scanned files; only the phone app
// command raises it, to 1. It belongs to the process and not to one window, so whoever changes it
// has to put it back.
int gImageEditorMode = 0;

// Sets the image editor's mode for the length of a command.
struct ImageEditorModeScope
{
    // The scope object has to be a named local variable: an unnamed temporary would be destroyed
    // at the end of its own statement and reset the mode before the editor opens. Scopes do not
    // nest, because the destructor writes 0 and not the earlier value.
    explicit ImageEditorModeScope(int nMode) { gImageEditorMode = nMode; }
    ~ImageEditorModeScope() { gImageEditorMode = 0; }
};

// "LastPath" holds the folder the file came from, so the next file dialog opens there.
void StoreLastPath(const QString& path)
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    settings.setValue(QStringLiteral("LastPath"), QFileInfo(path).absolutePath());
}

// The entries are compared as they stand, in lower case, so a path ending in "PNG" is not matched
// by this list.
const QStringList& PageSourceSuffixes()
{
    static const QStringList suffixes{QStringLiteral("pdf"), QStringLiteral("png"),  QStringLiteral("bmp"),
                                      QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tiff"),
                                      QStringLiteral("tif")};
    return suffixes;
}

} // namespace

int VorlisWindow::GetImageEditorMode()
{
    return gImageEditorMode;
}

// Runs the editor as a modal dialog on the chosen files. The result maps each source path to its
// page images; a cancelled dialog gives an empty map, which AddImageFiles takes as the sign to
// stop.
QMap<QString, QStringList> VorlisWindow::RunImageEditor(const QStringList& files, const QString& resultFolder)
{
    ImageEditor editor(gImageEditorMode, this);
    editor.LoadFiles(files, resultFolder);
    if (editor.exec() != QDialog::Accepted)
        return {};
    return editor.GetEditedFiles();
}

// Appends one list entry made of several page images that share a source, such as the pages of a
// PDF. The document is marked changed only when the list accepted the entry, and callers use the
// answer to decide whether a run may start.
bool VorlisWindow::AddFileGroup(const QStringList& pages, const QString& sourcePath)
{
    CFilesList* pFiles = m_ui.listWidget;
    const bool bAdded = pFiles->AddFile(pFiles->count(), new QListWidgetItem, pages, sourcePath);
    if (bAdded)
        setChanged();
    return bAdded;
}

// The counterpart of AddFileGroup for a file that is its own single page, so no separate source
// path is given.
bool VorlisWindow::AddScannedFile(const QString& path)
{
    CFilesList* pFiles = m_ui.listWidget;
    const bool bAdded = pFiles->AddFile(pFiles->count(), new QListWidgetItem, path);
    if (bAdded)
        setChanged();
    return bAdded;
}

// Common path for files from the dialog, a drop, the scanner and the phone app. Both dialogs, the
// image editor and the recognition options, come before the first change to the score or the list,
// so cancelling either one leaves the document as it was.
void VorlisWindow::AddImageFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    const QString resultFolder = GetImageEditorResultFolder();
    const QMap<QString, QStringList> edited = RunImageEditor(files, resultFolder);
    if (edited.isEmpty() || !AskRecognitionOptions(this))
        return;
    SetBusyCursor(3);

    // The score's paper follows the first page: A4 at 300 dpi with 30 pixels around it, turned for a page
    // clearly wider than high.
    const QSizeF a4 = QPageSize::size(QPageSize::A4, QPageSize::Millimeter);
    // A4 is 210 x 297 mm. 210 / 25.4 * 300 rounds to 2480 and 297 / 25.4 * 300 to 3508, so with 60
    // added the page is 2540 x 3568 pixels, or 3568 x 2540 once transposed. Both values fit the
    // unsigned short used below.
    QSize pageSize(qRound(a4.width() / 25.4 * 300) + 60, qRound(a4.height() / 25.4 * 300) + 60);
    // The map is sorted by source path, so this is the first page of the source that sorts first,
    // not necessarily of the file picked first. An image whose size cannot be read gives an
    // invalid size of -1 x -1, which fails the test below and keeps the page upright.
    const QSize firstSize = QImageReader(edited.first().value(0)).size();
    bool bLandscape = false;
    // The limit is the float 1.3, slightly below the double 1.3, so a page of exactly 1300 x 1000
    // still counts as landscape. One of 1200 x 1000 stays portrait although it is wider than high.
    if (firstSize.width() > firstSize.height() &&
        static_cast<double>(firstSize.width()) / firstSize.height() > static_cast<double>(1.3f)) {
        pageSize.transpose();
        bLandscape = true;
    }
    // Without a score or its head size the paper is left alone, but the pages are still added and
    // read.
    if (CScScore* pScore = GetFrameView()->GetCurrentScore()) {
        if (CScScoreHeadSize* pSize = pScore->GetHeadSize()) {
            pSize->SetPageHeight(static_cast<unsigned short>(pageSize.height()));
            pSize->SetPageWidth(static_cast<unsigned short>(pageSize.width()));
            pSize->SetPrintPaperHeight(bLandscape ? 210 : 297);
            pSize->SetPrintPaperWidth(bLandscape ? 297 : 210);
        }
    }

    // Has to be taken before the groups are appended, otherwise the new entries would be counted
    // among the old ones. The other flows that start a run keep the same order.
    m_nGroupsBeforeRun = m_ui.listWidget->count();
    for (auto it = edited.cbegin(); it != edited.cend(); ++it) {
        StoreLastPath(it.key());
        SetCurrentFile(it.key());
        UpdateRecentFileActions();
    }
    bool bAll = true;
    // The call stands to the left of && on purpose: with bAll first, one refused group would
    // short-circuit the rest and they would never be added.
    for (auto it = edited.cbegin(); it != edited.cend(); ++it)
        bAll = AddFileGroup(it.value(), it.key()) && bAll;
    // A single refused group is enough to hold back the run. The groups that were accepted stay in
    // the list.
    if (bAll)
        StartRecognition(edited.size());
    else
        RestoreCursor();
    UpdateTempoBox();
}

// Looks only at the first guide bar and takes the first usable value: a tempo ramp's start, then a
// tempo mark, then the default. A value outside 20 to 350 is passed over, not clamped: a ramp
// starting at 400 beside a mark of 120 gives 120.
int VorlisWindow::GetScoreTempo()
{
    // While recognition runs the score is not touched at all; the null pointer falls through the
    // lookups below and the default is returned.
    CScScore* pScore = IsRecognitionRunning() ? nullptr : GetFrameView()->GetCurrentScore();
    CScPartList* pParts = pScore ? pScore->GetPartList() : nullptr;
    CScGuideBar* pColumn = pParts ? pParts->GetGuideBarAt(0) : nullptr;
    // A ramp from the first bar plays its start tempo there, as the tempo dialog announced when it made it.
    auto* pRamp =
        pColumn ? qobject_cast<CScSerialTempoMsg*>(pColumn->FindSubObject(ScKind::kSerialTempo)) : nullptr;
    if (pRamp && pRamp->GetStartTempo() >= 20 && pRamp->GetStartTempo() <= 350)
        return pRamp->GetStartTempo();
    auto* pMark = pColumn ? qobject_cast<CScTempoMsg*>(pColumn->GetSubObjectOfKindAt(0, ScKind::kTempo)) : nullptr;
    if (pMark && pMark->GetPlayValue() >= 20 && pMark->GetPlayValue() <= 350)
        return pMark->GetPlayValue();
    return CScTempoMsg::kDefaultPlayValue;
}

// Sets the window's file and moves it to the head of the stored recent list, then refreshes the
// menus of all open windows of this class, since the list is shared through the settings.
void VorlisWindow::SetCurrentFile(const QString& path)
{
    m_strCurrentFile = path;
    setWindowFilePath(path);
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    QStringList recent = settings.value(QStringLiteral("recentFileList")).toStringList();
    // Removing the path before putting it in front keeps each file in the list once: opening b
    // with a, b, c stored gives b, a, c. The loop below then drops the oldest entries beyond
    // kRecentCount.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentCount)
        recent.removeLast();
    settings.setValue(QStringLiteral("recentFileList"), recent);
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (auto* pWindow = qobject_cast<VorlisWindow*>(pWidget))
            pWindow->UpdateRecentFileActions();
    }
}

// The answer reads as "stop": true means the user backed out and the caller must return, false
// means pages may now be added. On false g_nOcrStartPage has been set for the coming run.
bool VorlisWindow::AskAddToExistingDocument()
{
    if (m_ui.listWidget->GetPieceCount() == 0) {
        g_nOcrStartPage = 0;
        return false;
    }
    // In notation mode the question is skipped and this preset answer stands, so the open document
    // is replaced, though only after MayReplaceDocument agrees.
    int nAnswer = QMessageBox::No;
    if (CScoreViewGUI::IsVrcApp() != ApplicationMode::kNotation) {
        QMessageBox box(QMessageBox::Question, tr("Add"), tr("Add to existing?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        // A message box sizes itself from its layout, so an empty spacer 420 pixels wide, in a new
        // last row across all columns, is what sets its minimum width.
        if (auto* pGrid = qobject_cast<QGridLayout*>(box.layout()))
            pGrid->addItem(new QSpacerItem(420, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), pGrid->rowCount(),
                           0, 1, pGrid->columnCount());
        for (QAbstractButton* pButton : box.buttons())
            pButton->setStyleSheet(QStringLiteral("QPushButton { min-width: 90px; }"));
        box.button(QMessageBox::Yes)->setText(QLatin1Char(' ') + tr("Add to Document") + QLatin1Char(' '));
        box.button(QMessageBox::No)->setText(QLatin1Char(' ') + tr("New document") + QLatin1Char(' '));
        box.setDefaultButton(QMessageBox::Yes);
        nAnswer = box.exec();
    }
    if (nAnswer == QMessageBox::Cancel)
        return true;
    if (nAnswer == QMessageBox::No) {
        // A new document for the pages: the open one goes, but its unsaved work is offered for saving first.
        if (!MayReplaceDocument())
            return true;
        ClearDocument();
    }
    // The run starts with the first page not read yet: the pages a stopped run left come before the new ones.
    g_nOcrStartPage = GetReadPageCount();
    return false;
}

// A running recognition is stopped before the question, because the answer depends on the list's
// contents and on the number of pages already read, which a live worker could still change.
void VorlisWindow::cmd_AddGraphics()
{
    if (m_pOcrWorker)
        StopRecognitionAndWait();
    if (AskAddToExistingDocument())
        return;
    if (CScoreViewGUI::IsVrcApp() != ApplicationMode::kScan) {
        SetAppMode(ApplicationMode::kScan);
        RefreshScanPanes();
    }
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    // On first use no folder is stored and the dialog opens in the current directory.
    QString folder = settings.value(QStringLiteral("LastPath")).toString();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    QStringList files = QFileDialog::getOpenFileNames(
        nullptr, tr("Select one or more files to open"), folder,
        QStringLiteral("Image&PDF files (*.jpg *.jpeg *.bmp *.png *.tif *.tiff *.pdf)"));
    // Case-sensitive order puts capitals first: "B.png" comes before "a.png". A cancelled dialog
    // leaves the list empty, and AddImageFiles then returns at once.
    files.sort(Qt::CaseSensitive);
    AddImageFiles(files);
}

// Only starts the capture; the pages arrive later through onScansReady. The question about the
// existing document is settled here, so that slot does not ask it again.
void VorlisWindow::cmd_Scan()
{
    if (AskAddToExistingDocument())
        return;
    SelectScannerDialog chooser;
    if (chooser.exec() != QDialog::Accepted)
        return;
    if (m_pCaptureWatcher) {
        // deleteLater leaves the old watcher alive for a while. Cutting the connection first keeps
        // a late signal from it out of the new scan.
        disconnect(m_pCaptureWatcher, &ImageCaptureWatcher::scansReady, this, &VorlisWindow::onScansReady);
        m_pCaptureWatcher->deleteLater();
        m_pCaptureWatcher = nullptr;
        QCoreApplication::processEvents();
    }
    m_pCaptureWatcher = new ImageCaptureWatcher(this);
    connect(m_pCaptureWatcher, &ImageCaptureWatcher::scansReady, this, &VorlisWindow::onScansReady);
    m_pCaptureWatcher->start();
}

// Takes one delivery from the watcher and then drops it, so each scan command creates its own.
void VorlisWindow::onScansReady(const QStringList& files)
{
    if (m_pCaptureWatcher) {
        disconnect(m_pCaptureWatcher, &ImageCaptureWatcher::scansReady, this, &VorlisWindow::onScansReady);
        // The watcher may be the sender of the signal being handled, so it must not be deleted
        // directly here.
        m_pCaptureWatcher->deleteLater();
        m_pCaptureWatcher = nullptr;
    }
    qDebug("All scans done in order:");
    for (const QString& file : files)
        qDebug("%s", qPrintable(file));
    if (files.isEmpty())
        return;
    if (m_pOcrWorker)
        StopRecognitionAndWait();
    // Painting is off while the mode and panes change and the pages are added. No return may be
    // placed between this and the matching call below, or the window would stay frozen.
    setUpdatesEnabled(false);
    if (CScoreViewGUI::IsVrcApp() != ApplicationMode::kScan) {
        SetAppMode(ApplicationMode::kScan);
        RefreshScanPanes();
    }
    AddImageFiles(files);
    gImageEditorMode = 0;
    setUpdatesEnabled(true);
    repaint();
}

// The settings are checked first, then the file is fetched, and only then is the open document
// touched: a failed download leaves both the document and a running recognition as they were.
void VorlisWindow::cmd_App()
{
    // Lives until the function returns, so the editor opened by AddImageFiles sees mode 1 and
    // every early return sets it back to 0.
    ImageEditorModeScope mode(1);
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    const QString code = settings.value(QStringLiteral("QrCode")).toString();
    // The pairing code goes into a URL and a file name: anything but the code's own form counts as no pairing.
    if (!IsPairingCode(code)) {
        cmd_SetPreference();
        return;
    }
    // No service address comes with the program: without one, every download would be refused unsaid.
    if (!IsFileStoreAddress(settings.value(QStringLiteral("AppFileStoreUrl")).toString())) {
        QMessageBox::information(VorlisWindow::GetMainWindow(), QCoreApplication::applicationName(),
                                 tr("Give the address of the phone app's file store in the preferences "
                                    "first (Phone app file store)."));
        cmd_SetPreference();
        return;
    }
    SetBusyCursor(3);
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/TempFiles/"));
    AppServer server;
    QString localPath;
    if (!server.downloadFile(code + QStringLiteral(".pdf"), &localPath)) {
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), tr("msg_download_file_err"),
                        QMessageBox::Ok, VorlisWindow::GetMainWindow());
        box.setTextFormat(Qt::RichText);
        box.exec();
        RestoreCursor();
        return;
    }
    setUpdatesEnabled(false);
    if (m_pOcrWorker)
        StopRecognitionAndWait();
    // Every exit from here on has to turn updates on again and restore the cursor, including this
    // one, where the user backed out.
    if (AskAddToExistingDocument()) {
        setUpdatesEnabled(true);
        repaint();
        RestoreCursor();
        return;
    }
    if (CScoreViewGUI::IsVrcApp() != ApplicationMode::kScan) {
        SetAppMode(ApplicationMode::kScan);
        RefreshScanPanes();
    }
    AddImageFiles({localPath});
    RestoreCursor();
    setUpdatesEnabled(true);
    repaint();
}

// The scanned page goes into the list without passing through the image editor, so exactly one
// page is announced to the run.
void VorlisWindow::scanComplete(const QUrl& url)
{
    if (!url.isLocalFile())
        return;
    // Percent escapes are resolved, since the file functions need the real name: "page%201.png"
    // becomes "page 1.png".
    const QString path = url.path(QUrl::FullyDecoded);
    SetCurrentFile(path);
    UpdateRecentFileActions();
    if (!AskRecognitionOptions(this))
        return;
    m_nGroupsBeforeRun = m_ui.listWidget->count();
    if (AddScannedFile(path))
        StartRecognition(1);
}

void VorlisWindow::scanError(const QString& message)
{
    ShowWarningMessage(CMString(message), 0);
}

void VorlisWindow::initialize()
{
    OpenCommandLine(QCoreApplication::arguments());
}

// A project file wins over everything else: the first one found is opened and the function
// returns, dropping page files collected so far and any message about missing ones. Otherwise the
// page files are gathered, checked and read in one run.
void VorlisWindow::OpenCommandLine(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return;
    // Sorted by file name without the folder, so pages are added in name order whatever the order
    // of the arguments: b/01.png comes before a/02.png.
    std::map<QString, QString> byName;
    QStringList missing;
    // The first argument is the program itself and is left out, which is also why fewer than two
    // arguments mean there is nothing to open.
    for (const QString& argument : arguments.mid(1)) {
        const QString suffix = QFileInfo(argument).suffix();
        if (suffix == QLatin1String("ctvo")) {
            OpenScanProject(argument);
            return;
        }
        if (suffix == QLatin1String("ctnf")) {
            OpenNotationProject(argument, true);
            return;
        }
        if (!PageSourceSuffixes().contains(suffix))
            continue;
        // A page that is not there is said at once, by name, before any question about its recognition, and
        // leaves the project as it was.
        const QFileInfo file(argument);
        if (!file.isFile() || !file.isReadable()) {
            missing << QDir::toNativeSeparators(file.absoluteFilePath());
            continue;
        }
        byName[file.fileName()] = argument;
    }
    if (!missing.isEmpty())
        ShowWarningMessage(CMString(tr("Cannot open \"%1\": there is no such file, or it cannot be read.")
                                        .arg(missing.join(QStringLiteral("\", \"")))),
                           0);
    // Missing files do not hold back the others; the run is given up only when no readable page
    // file remains or the options are refused.
    if (byName.empty() || !AskRecognitionOptions(this))
        return;
    int nAdded = 0;
    QStringList unread;
    m_nGroupsBeforeRun = m_ui.listWidget->count();
    const QString resultFolder = GetImageEditorResultFolder();
    for (const auto& entry : byName) {
        const QString& path = entry.second;
        StoreLastPath(path);
        SetCurrentFile(path);
        UpdateRecentFileActions();
        // A PDF gives its pages as images; an image is its own page.
        bool bAdded = false;
        if (QFileInfo(path).suffix() == QLatin1String("pdf")) {
            QString error;
            const QStringList pages = ImageEditor::MakeSourcePages(path, resultFolder, &error);
            bAdded = !pages.isEmpty() && AddFileGroup(pages, path);
            // A PDF without a page that could be made an image said nothing, and nothing happened.
            if (pages.isEmpty())
                unread << tr("Cannot open \"%1\": %2").arg(QDir::toNativeSeparators(path), error);
        } else {
            bAdded = AddScannedFile(path);
        }
        // Counts list entries, not pages: a PDF of five pages adds 1. The total is what
        // StartRecognition receives, and at 0 no run starts.
        nAdded += bAdded ? 1 : 0;
    }
    if (!unread.isEmpty())
        ShowWarningMessage(CMString(unread.join(QLatin1Char('\n'))), 0);
    m_strProjectPath.clear();
    if (nAdded > 0)
        StartRecognition(nAdded);
}
