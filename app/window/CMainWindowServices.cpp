/*
 * Answers what the lower libraries ask through their service interfaces, mostly by passing each
 * question on to the main window, the general preferences, the shared theme or the MIDI player.
 * RegisterAll puts this object and its member hosts into the libraries' registries, and
 * UnregisterAll has to take them out while those members still exist. WindowEditorHost looks the
 * main window up at each call, whereas CMainWindowServices and WindowDialogsHost use the pointer
 * given at construction. The questions open modal dialogs, so the caller waits, and a cancelled
 * one comes back as an ordinary value such as false, -1 or an empty string.
 */
#include "app/window/CMainWindowServices.h"

#include "app/window/CScoreViewGUI.h"
#include "app/window/EditCommandHelpers.h"
#include "app/window/VorlisWindow.h"
#include "dialogs/bars/CDlgAskTempo.h"
#include "dialogs/export/CExportXMLDialog.h"
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "recognition/services/AskClassAndCopies.h"
#include "recognition/services/InstrumentQuestion.h"
#include "score/chordsymbols/CScChordSymbolDefInfo.h"
#include "score/services/ScLoadingProgress.h"
#include "editor/texts/CChordSymbolEdit.h"
#include "editor/texts/CDynamicEdit.h"
#include "editor/texts/CExpressionEdit.h"
#include "editor/texts/CStaffNameEdit.h"
#include "editor/texts/CLyricEdit.h"
#include "editor/texts/CTextEdit.h"
#include "editor/CLyricsCtrlView.h"
#include "editor/CFrameView.h"
#include "editor/CMCustomMenu.h"
#include "foundation/draw/CMQuickDrawImage.h"
#include "foundation/ui/InteractionHelpers.h"
#include "settings/env/EnvFolders.h"
#include "settings/fretboard/CFretBoardData.h"
#include "settings/prefs/DefaultTieSlurWidths.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/record/MidiInputs.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CFilesListItem.h"

#include <QAction>
#include <QDialogButtonBox>
#include "foundation/strings/CMStringList.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>

// The score view's timer reaches the base class only through this override, so the second call has
// to stay or the view would lose the base's own servicing.
void WindowPlayerLink::ServiceOutput()
{
    CScoreViewGUI::PollMusicDevice();
    CMidiPlayerLink::ServiceOutput();
}

// The lambdas capture the window pointer by value and ask the window only when they run.
// Registration is left to RegisterAll, so constructing this object puts nothing into the
// registries yet.
CMainWindowServices::CMainWindowServices(VorlisWindow* pWindow)
    : m_pWindow(pWindow),
      m_headerFooterHost([pWindow]() -> QWidget* { return pWindow; },
                         // The frame redraws the score laid out again once it holds the score view.
                         [](CScScore*) { editcommands::RefreshViews(); }, [] { VorlisWindow::setChanged(); }),
      m_symbolDialogs([pWindow]() -> QWidget* { return pWindow; }, [] { editcommands::RefreshViews(); }),
      m_frameCommandHost([pWindow]() -> QWidget* { return pWindow; }, [] { VorlisWindow::setChanged(); },
                         [pWindow](int nPage) {
                             // The page number comes from the editor and may match no image in the
                             // list. With three pieces, 0 to 2 select one, while -1 and 3 are
                             // ignored.
                             CFilesList* pFiles = pWindow->GetFilesList();
                             if (pFiles && nPage >= 0 && nPage < pFiles->GetPieceCount())
                                 pFiles->SelectPiece(nPage, true, false);
                         }),
      m_dialogsHost(pWindow)
{
}

namespace {

// What failed while the MIDI inputs were connected, in one box of its own: it may come while the device
// chosen at start-up opens, before the window is shown, so it has no parent.
void ShowMidiInputErrors(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Cantivo"), text, QMessageBox::Ok, nullptr,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // This blocks, so whoever reported the error continues only after the user has closed the box.
    box.exec();
}

} // namespace

void CMainWindowServices::RegisterAll()
{
    // One object is registered under three interfaces. Each call converts the pointer to another
    // base class, and UnregisterAll passes the same pointer again so that each registry can
    // recognise it.
    CMAppServices::Register(this);
    CEnvServices::Register(this);
    ScEditorHost::Register(this);
    ScPreferenceStates::Register(&m_preferenceStates);
    ScHeaderFooterHost::Register(&m_headerFooterHost);
    EditorHost::Register(&m_editorHost);
    ScClefQuestion::Register(&m_clefQuestion);
    ScSymbolDialogs::Register(&m_symbolDialogs);
    // The chord dialogs read the user's diagram library; a first start gives the user the shipped one.
    CFretBoardData::InstallDefaultFile();
    ScLoadingProgress::Register(&m_loadingProgress);
    ScorePlayerLink::Register(&m_playerLink);
    FrameCommandHost::Register(&m_frameCommandHost);
    // This hook is a plain function and not an object, so UnregisterAll clears it with a null
    // pointer.
    MidiInputs::RegisterErrorBox(&ShowMidiInputErrors);
    DialogsHost::Register(&m_dialogsHost);
    ScTextsCorrector::Register(&m_textsCorrector);
    InstrumentCatalogue::Register(&m_instrumentCatalogue);
    // The in-place entries of marks built so far; the other kinds stay empty slots.
    m_editorFactory.SetMaker(ScEditorRequest::kChordSymbol, &CChordSymbolEdit::Make);
    m_editorFactory.SetMaker(ScEditorRequest::kDynamic, &CDynamicEdit::Make);
    m_editorFactory.SetMaker(ScEditorRequest::kExpression, &CExpressionEdit::Make);
    m_editorFactory.SetMaker(ScEditorRequest::kStaffName, &CStaffNameEdit::Make);
    m_editorFactory.SetMaker(ScEditorRequest::kText, &CTextEdit::Make);
    m_editorFactory.SetMaker(ScEditorRequest::kLyric, &CLyricEdit::Make);
    m_editorFactory.SetMaker(ScEditorRequest::kLyricStrip, &CLyricsCtrlView::MakeSlot);
    // The factory is registered after its makers are set, so the first request through the
    // registry already finds them.
    ScEditWidgets::Register(&m_editorFactory);
    // The recognition asks about staff names that match no instrument; the window answers with its dialogs.
    InstrumentQuestion::Connect(m_pWindow);
    // The classifier's developer answers which out-layer and how many copies a sample goes in as.
    SetClassAndCopiesAsker([this](const QString& title, const QString& label, QString& text) {
        // The caller's text serves both ways: it fills the input line, and it is overwritten only
        // after OK. On cancel it keeps its old value and the asker returns false. The lambda holds
        // this object, which is why UnregisterAll has to reset the asker.
        bool bAccepted = false;
        const QString typed =
            QInputDialog::getText(m_pWindow, title, label, QLineEdit::Normal, text, &bAccepted);
        if (bAccepted)
            text = typed;
        return bAccepted;
    });
    CMCustomMenu::SetShortcutTextProc(&CScoreViewGUI::SetMenuShortcuts);
}

// Has to run before the member hosts are destroyed, since the registries were given their
// addresses. The object registrations are withdrawn by address. The MIDI error box, the instrument
// question, the class asker and the shortcut hook are reset without such a comparison.
void CMainWindowServices::UnregisterAll()
{
    // Only our own registrations go: a test may have put services of its own in place meanwhile.
    CMAppServices::Unregister(this);
    CEnvServices::Unregister(this);
    ScEditorHost::Unregister(this);
    ScPreferenceStates::Unregister(&m_preferenceStates);
    ScHeaderFooterHost::Unregister(&m_headerFooterHost);
    EditorHost::Unregister(&m_editorHost);
    ScClefQuestion::Unregister(&m_clefQuestion);
    ScSymbolDialogs::Unregister(&m_symbolDialogs);
    ScLoadingProgress::Unregister(&m_loadingProgress);
    // This link is cleared by registering null, which names no owner, so the comparison is made
    // here first.
    if (ScorePlayerLink::Get() == &m_playerLink)
        ScorePlayerLink::Register(nullptr);
    FrameCommandHost::Unregister(&m_frameCommandHost);
    MidiInputs::RegisterErrorBox(nullptr);
    DialogsHost::Unregister(&m_dialogsHost);
    ScTextsCorrector::Unregister(&m_textsCorrector);
    InstrumentCatalogue::Unregister(&m_instrumentCatalogue);
    ScEditWidgets::Unregister(&m_editorFactory);
    InstrumentQuestion::Reset();
    SetClassAndCopiesAsker(nullptr);
    CMCustomMenu::SetShortcutTextProc(nullptr);
}

QWidget* CMainWindowServices::GetMainWindow() const
{
    return m_pWindow;
}

CMString CMainWindowServices::GetThemeFolder() const
{
    return EnvFolders::GetThemeFolder();
}

// The two backgrounds live in one shared theme object. In this getter and the five functions after
// it, a value other than kDesktop means the paper.
CMString CMainWindowServices::GetBackgroundImageName(Background which) const
{
    const CMQuickDrawImage* theme = CMQuickDrawImage::GetInstance();
    return which == kDesktop ? theme->GetDesktopImageName() : theme->GetPaperImageName();
}

CMColorRef CMainWindowServices::GetBackgroundColor(Background which) const
{
    const CMQuickDrawImage* theme = CMQuickDrawImage::GetInstance();
    return which == kDesktop ? theme->GetDesktopColor() : theme->GetPaperColor();
}

int CMainWindowServices::GetBackgroundImageDrawMode(Background which) const
{
    const CMQuickDrawImage* theme = CMQuickDrawImage::GetInstance();
    return which == kDesktop ? theme->GetDesktopImageDrawMode() : theme->GetPaperImageDrawMode();
}

// Writes into the same theme object the getters read, so the next GetBackgroundImageName already
// gives the new name.
void CMainWindowServices::SetBackgroundImageName(Background which, const CMString& path)
{
    CMQuickDrawImage* theme = CMQuickDrawImage::GetInstance();
    if (which == kDesktop)
        theme->SetDesktopImage(path);
    else
        theme->SetPaperImage(path);
}

void CMainWindowServices::SetBackgroundColor(Background which, const CMColorRef& color)
{
    CMQuickDrawImage* theme = CMQuickDrawImage::GetInstance();
    if (which == kDesktop)
        theme->SetDesktopColor(color);
    else
        theme->SetPaperColor(color);
}

void CMainWindowServices::SetBackgroundImageDrawMode(Background which, int mode)
{
    CMQuickDrawImage* theme = CMQuickDrawImage::GetInstance();
    if (which == kDesktop)
        theme->SetDesktopImageDrawMode(mode);
    else
        theme->SetPaperImageDrawMode(mode);
}

// The program can run without a player. The volume and the synth mode then read as 0 and their
// setters do nothing, so this is the call that tells a missing player from a volume that really is
// 0.
bool CMainWindowServices::HasMidiPlayer() const
{
    return CMidiPlayer::GetMusicPlayer() != nullptr;
}

int CMainWindowServices::GetMasterVolume() const
{
    const CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer();
    return pPlayer ? pPlayer->GetMasterVolume() : 0;
}

void CMainWindowServices::SetMasterVolume(int volume)
{
    if (CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer())
        pPlayer->SetMasterVolume(volume);
}

// As with the volume, 0 is also the answer when there is no player.
int CMainWindowServices::GetSynthMode() const
{
    const CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer();
    return pPlayer ? pPlayer->GetSynthMode() : 0;
}

void CMainWindowServices::CheckSynthMode(int mode)
{
    if (CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer())
        pPlayer->CheckSynthMode(mode);
}

void CMainWindowServices::OnCmd_LanguageKind(int kind, bool record)
{
    m_pWindow->OnCmd_LanguageKind(kind, record);
}

// The shape is the number of a Qt::CursorShape, for example 3 for Qt::WaitCursor. 0 would be the
// arrow, but here it removes the window's own cursor, so the window falls back to the inherited
// one.
void CMainWindowServices::SetBusyCursor(int shape)
{
    if (shape == 0)
        m_pWindow->unsetCursor();
    else
        m_pWindow->setCursor(QCursor(Qt::CursorShape(shape)));
}

void CMainWindowServices::ShowWarning(const QString& message)
{
    QMessageBox::warning(m_pWindow, QString(), message);
}

void CMainWindowServices::ShowTitledWarning(const QString& title, const QString& message)
{
    QMessageBox::warning(m_pWindow, title, message);
}

void CMainWindowServices::ShowInformation(const QString& message)
{
    ShowInformationMessage(CMString(message));
}

// This and the other preference getters below keep no copy: each call asks the preference page's
// static state again, so the editor and the preferences cannot drift apart through this class.
int WindowEditorHost::GetState_PageViewMode() const
{
    return CDlgPreference_General::GetState_PageViewMode();
}

void WindowEditorHost::SetState_PageViewMode(int mode)
{
    CDlgPreference_General::SetState_PageViewMode(mode);
}

int WindowEditorHost::GetState_Edit_ScreenZoom() const
{
    return CDlgPreference_General::GetState_Edit_ScreenZoom();
}

bool WindowEditorHost::GetState_RepeatPlay() const
{
    return CDlgPreference_General::GetState_RepeatPlay();
}

bool WindowEditorHost::GetState_TracePlayPosition() const
{
    return CDlgPreference_General::GetState_TracePlayPosition();
}

bool WindowEditorHost::GetState_PageNumVisible() const
{
    return CDlgPreference_General::GetState_PageNumVisible();
}

bool WindowEditorHost::GetState_MeasNumVisible() const
{
    return CDlgPreference_General::GetState_MeasNumVisible();
}

// The name is completed in three steps: ask, return at once if it is empty or already has a
// suffix, else take the suffix from the filter. With the filter "MusicXML (*.xml *.musicxml)" the
// name "song" becomes "song.xml". A name such as "Op.9" counts as having the suffix "9" and stays
// as typed.
QString WindowEditorHost::AskExportSaveName(const QString& proposed, const QString& filter,
                                           const QString& selected)
{
    // Goes in as the filter to preselect and comes back as the one the user picked.
    QString chosenFilter = selected;
    QString path = QFileDialog::getSaveFileName(VorlisWindow::GetMainWindow(), QObject::tr("Save"), proposed,
                                                filter, &chosenFilter);
    // An empty path means the dialog was cancelled. It must leave here unchanged, or a suffix
    // alone would look like a file name to the caller.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // If no chosen filter is reported, the whole filter list is searched and its first pattern
    // decides.
    const QString pattern = chosenFilter.isEmpty() ? filter : chosenFilter;
    // Captures the dot and the word characters after the first matching star. "*.*" has no word
    // character there and does not match, so the path then stays without a suffix.
    const QRegularExpressionMatch suffix = QRegularExpression(QStringLiteral("\\*(\\.\\w+)")).match(pattern);
    return suffix.hasMatch() ? path + suffix.captured(1) : path;
}

void WindowEditorHost::ShowExportInformation(const QString& title, const QString& text)
{
    QMessageBox::information(VorlisWindow::GetMainWindow(), title, text);
}

void WindowEditorHost::ShowExportWarning(const QString& text)
{
    QMessageBox::warning(VorlisWindow::GetMainWindow(), QObject::tr("Warning"), text);
}

// Counts the list's entries, whereas RebuildPageImageSizes goes by its pieces. Before there is a
// main window the answer is 0.
int WindowEditorHost::GetFileListCount() const
{
    VorlisWindow* pWindow = VorlisWindow::GetMainWindow();
    return pWindow ? pWindow->GetFilesList()->count() : 0;
}

// The count is tested before entry 0 is fetched, so a missing window and an empty list both give
// an empty string.
QString WindowEditorHost::GetFirstFileLabel() const
{
    VorlisWindow* pWindow = VorlisWindow::GetMainWindow();
    return pWindow && pWindow->GetFilesList()->count() > 0 ? pWindow->GetFilesList()->GetItemWidget(0)->GetText()
                                                          : QString();
}

void CMainWindowServices::ReplaceScore(CScObject* book, CScObject* score)
{
    m_pWindow->ReplaceScore(book, score);
}

void CMainWindowServices::UpdateFeelBox()
{
    m_pWindow->UpdateFeelBox();
}

void CMainWindowServices::SetProjectChanged()
{
    VorlisWindow::setChanged();
}

// The window is told separately to drop its checked symbol, accidental and hairpin, so each needs
// its own call. The placement tool goes last; without that step the buttons would be cleared while
// the tool was still held.
void CMainWindowServices::ReleaseInputTools()
{
    m_pWindow->SetCheckedSymbolAction(nullptr);
    m_pWindow->SetCheckedAccidentalAction(nullptr);
    m_pWindow->SetCheckedHairpinAction(nullptr);
    editcommands::ReleasePlacementTool();
}

void CMainWindowServices::ResetPropertyWindow()
{
    if (CPropertyFloatWindow* pProperties = VorlisWindow::GetPropertyWindow())
        pProperties->Reset();
}

bool CMainWindowServices::IsSelectMode() const
{
    return VorlisWindow::IsSelectMode();
}

// Sets the arrow explicitly, unlike SetBusyCursor(0), which leaves the window without a cursor of
// its own.
void CMainWindowServices::RestoreCursor()
{
    m_pWindow->setCursor(QCursor(Qt::ArrowCursor));
}

void CMainWindowServices::OpenTupletDialog(CScObject* tuplet)
{
    m_pWindow->EditTuplet(tuplet);
}

void CMainWindowServices::InitNoteMarkOffsets()
{
    DefaultTieSlurWidths::Reset();
}

int CMainWindowServices::GetChordDefCount() const
{
    return CScChordSymbolDefInfo::GetDefChordCount();
}

CMString CMainWindowServices::GetChordDefName(int index) const
{
    return CScChordSymbolDefInfo::GetDefChordName(index);
}

int CMainWindowServices::GetChordDefKeyNum(int index) const
{
    return CScChordSymbolDefInfo::GetDefChordKeyNum(index);
}

// The mode has no variable here: the checked state of the drag action is the mode, and without a
// window it is off.
bool WindowEditorHost::IsDragMode() const
{
    VorlisWindow* pWindow = VorlisWindow::GetMainWindow();
    return pWindow && pWindow->GetUI().actionDrag->isChecked();
}

// Returns true to go on correcting and false to proceed, which is the reverse of the Yes button's
// usual sense. The text heads the box, the bars fill the scrolling list and the hint stands below
// it.
bool WindowEditorHost::AskContinueCorrection(const QString& text, const QString& bars, const QString& hint)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Yes | QMessageBox::No,
                    VorlisWindow::GetMainWindow());
    box.setObjectName(QStringLiteral("incompleteMeasuresMessageBox"));
    // Only the captions change. The buttons keep their standard roles, so No stands for correcting
    // and Yes for proceeding in the rest of this function.
    box.button(QMessageBox::No)->setText(QStringLiteral(" %1 ").arg(QObject::tr("Continue correction")));
    box.button(QMessageBox::Yes)->setText(QStringLiteral(" %1 ").arg(QObject::tr("Proceed without correction")));
    // Enter thus picks further correction, and proceeding takes a deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    // A long recognition can list hundreds of bars: the list scrolls, the hint and the buttons stay in view.
    if (auto* pGrid = qobject_cast<QGridLayout*>(box.layout())) {
        // This rearranges the grid QMessageBox builds for itself, hence the checked cast around
        // it. With another kind of layout the question would still be asked, but without the list
        // and the hint. The button box is taken out first because its row is needed; it remains a
        // child of the box and is put back at the end.
        auto* pButtons = box.findChild<QDialogButtonBox*>();
        if (pButtons)
            pGrid->removeWidget(pButtons);
        auto* pScroll = new QScrollArea(&box);
        pScroll->setFrameShape(QFrame::NoFrame);
        // The small minimum height lets the area shrink and scroll instead of stretching the box
        // to the length of the list.
        pScroll->setMinimumSize(400, 30);
        auto* pList = new QLabel(bars, pScroll);
        pList->setObjectName(QStringLiteral("incompleteMeasuresList"));
        pList->setWordWrap(true);
        // The fixed width makes long lists wrap and grow downwards only. 370 is 30 less than the
        // area's minimum of 400, which leaves room for the vertical scroll bar, and the margin of
        // 10 on both sides leaves 350 for the text.
        pList->setFixedWidth(370);
        pList->setMargin(10);
        pList->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        // Takes the flags the style prescribes for message box text, so the list can be selected
        // and copied just as the box's own text can.
        pList->setTextInteractionFlags(Qt::TextInteractionFlags(
            box.style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, &box)));
        pList->setOpenExternalLinks(true);
        pScroll->setWidget(pList);
        // The list reads as part of the box, on the box's own background.
        pScroll->viewport()->setAutoFillBackground(false);
        // Has to come after setWidget, because QScrollArea turns background filling on for the
        // widget it is given.
        pList->setAutoFillBackground(false);
        pScroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea QLabel { background: transparent; }"));
        auto* pHint = new QLabel(hint, &box);
        pHint->setWordWrap(true);
        pHint->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        pHint->setTextInteractionFlags(pList->textInteractionFlags());
        pHint->setOpenExternalLinks(true);
        // The new rows are 1 for the list, 2 for a gap of 7 pixels, 3 for the hint, 4 for another
        // gap and 5 for the buttons. Row 0 keeps the question, and column 0 stays free beside the
        // widgets, which span columns 1 and 2.
        pGrid->addWidget(pScroll, 1, 1, 1, 2);
        pGrid->addItem(new QSpacerItem(1, 7, QSizePolicy::Fixed, QSizePolicy::Fixed), 2, 0);
        pGrid->addWidget(pHint, 3, 1, 1, 2);
        pGrid->addItem(new QSpacerItem(1, 7, QSizePolicy::Fixed, QSizePolicy::Fixed), 4, 0);
        if (pButtons)
            pGrid->addWidget(pButtons, 5, 1, 1, 2);
    }
    box.exec();
    // Only the proceed button lets the command go on; the other button and closing the box keep correcting.
    return box.clickedButton() != box.button(QMessageBox::Yes);
}

// Translates the message helper's answers into the editor's own constants, so the editor need not
// know the helper.
int WindowEditorHost::AskSaveQuestion(const QString& text)
{
    // The question's "@@" becomes a line break there.
    switch (AskYesNoCancelMessage(CMString(text))) {
    case kAnswerYes:
        return kSaveYes;
    case kAnswerNo:
        return kSaveNo;
    // Whatever is neither yes nor no counts as cancel, so an unclear answer is never taken as
    // leave to discard the changes.
    default:
        return kSaveCancel;
    }
}

// The title is passed as the proposed file name, while the caption is the translated "Save". No
// filter is given and no suffix is added, unlike in AskExportSaveName; cancelling gives an empty
// string.
QString WindowEditorHost::AskSaveFileName(const QString& title)
{
    return QFileDialog::getSaveFileName(VorlisWindow::GetMainWindow(), QObject::tr("Save"), title);
}

// The dialog's result code is not looked at: the tempo is read from the dialog after it closes,
// whichever way that happens.
int WindowEditorHost::AskFirstTempo(int)
{
    CDlgAskTempo dialog(VorlisWindow::GetMainWindow());
    dialog.exec();
    return dialog.GetTempo();
}

// An empty string means that the user chose no file.
QString WindowEditorHost::AskOpenName(const QString& filter)
{
    return QFileDialog::getOpenFileName(VorlisWindow::GetMainWindow(), QObject::tr("Open"), QString(), filter);
}

bool WindowEditorHost::AskCombineDocuments()
{
    QMessageBox box(QMessageBox::Warning, QObject::tr("Combine documents?"),
                    QObject::tr("You have imported multiple pages into Cantivo. The images will be combined during "
                                "the export. If you did not mean to combine these pages, then close the pages you "
                                "don\u2019t want to export."),
                    QMessageBox::Save | QMessageBox::Cancel, nullptr);
    box.setObjectName(QStringLiteral("multipleExportMessageBox"));
    // The new captions do not affect the result: exec still returns the standard button, so the
    // test for Save below means "Export" was pressed.
    box.button(QMessageBox::Save)->setText(QObject::tr("Export"));
    box.button(QMessageBox::Cancel)->setText(QObject::tr("Cancel"));
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // The box has no parent to inherit a style sheet from, so the window's is set on it directly.
    box.setStyleSheet(VorlisWindow::GetStyleSheet());
    return box.exec() == QMessageBox::Save;
}

bool WindowEditorHost::AskMidiExportWarning()
{
    QMessageBox box(QMessageBox::Warning, QString(),
                    QObject::tr("During MIDI export all information about layout and text is lost."),
                    QMessageBox::Ok | QMessageBox::Cancel, VorlisWindow::GetMainWindow());
    box.setObjectName(QStringLiteral("midiExportWarning"));
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Escape and the close button count as Cancel, so only OK lets the export go on.
    return box.exec() == QMessageBox::Ok;
}

int WindowEditorHost::AskMusicXmlExportOptions(int current)
{
    // Cancel or Escape backs out of the export: nothing is written and the stored target stays.
    CExportXMLDialog::SetCurrentTarget(current);
    // The target travels through the dialog class's static state and not through the constructor.
    // It is set before the dialog is built, so that the dialog can start from it, and read back
    // only after acceptance.
    CExportXMLDialog dialog(VorlisWindow::GetMainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return CExportXMLDialog::GetCurrentTarget();
}

QVector<QSize> WindowEditorHost::RebuildPageImageSizes()
{
    // One entry per page image in the list's order, which is the score's page order. Only the image's header
    // is read; an image that cannot be read gives 0 x 0, and its page's boxes stay in model units.
    QVector<QSize> sizes;
    VorlisWindow* pWindow = VorlisWindow::GetMainWindow();
    CFilesList* pFiles = pWindow ? pWindow->GetFilesList() : nullptr;
    for (int n = 0; pFiles && n < pFiles->GetPieceCount(); ++n) {
        // QImageReader gives an invalid size for a file it cannot read. Such a page is entered as
        // 0 x 0 and not skipped, since entry n must stay page n: if the second of three images
        // fails, the result still has three entries and the third keeps index 2.
        const QSize size = QImageReader(pFiles->GetPiecePath(n)).size();
        sizes.append(size.isValid() ? size : QSize(0, 0));
    }
    // Empty when there is no window or no file list.
    return sizes;
}

// The text doubles as the switch: some text begins the progress display and an empty one ends it,
// so a caller that began it has to call again with an empty string.
void WindowEditorHost::ShowLoadingProgress(const QString& text)
{
    if (text.isEmpty())
        ScLoadingProgress::Get()->End();
    else
        ScLoadingProgress::Get()->Begin(text);
}

QWidget* WindowDialogsHost::GetMainWindow() const
{
    return m_pWindow;
}

QString WindowDialogsHost::GetActiveProjectPath() const
{
    return m_pWindow->GetProjectPath();
}

// Callers get a path that ends in a slash and can append a file name directly: "dir/templates"
// becomes "dir/templates/", and a path that already ends in one is left alone.
QString WindowDialogsHost::GetTemplatesPath() const
{
    QString path = VorlisWindow::GetTemplatesPath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Without an editor frame there is nothing to stop, and the call does nothing.
void WindowDialogsHost::StopPlayback()
{
    if (CFrameView* pFrame = m_pWindow->GetFrameView())
        pFrame->OnCmd_Stop();
}

QString WindowDialogsHost::GetSoundFontPath() const
{
    return VorlisWindow::GetSoundFontPath();
}

void WindowDialogsHost::SelectSoundFontFile()
{
    VorlisWindow::SelectSoundFont();
}

QString CMainWindowServices::AskImageFileName()
{
    // The caption and the filter both come from the string table, so they follow its texts.
    CMString title = LoadTableString(7, 366);
    CMString filter = LoadTableString(7, 368);
    // An empty filter would offer files of all kinds, so a missing table entry is replaced by a
    // fixed list of picture types.
    if (QString(filter).isEmpty())
        filter = CMString(QStringLiteral("Images (*.jpg *.bmp *.png *.tif *.tiff *.gif)"));
    return QFileDialog::getOpenFileName(m_pWindow, title, QString(), filter);
}

// Returns false on cancel and leaves the caller's list untouched. After OK the text is split at
// line breaks, so "La\nSi" gives two lines. The list pointer may be null when only the answer
// matters.
bool CMainWindowServices::AskRotatedTextLines(QStringList* lines)
{
    bool ok = false;
    const QString words = QInputDialog::getMultiLineText(m_pWindow, QStringLiteral("Rotated Text"),
                                                         QStringLiteral("Text:"), QString(), &ok);
    if (!ok)
        return false;
    // Splitting an empty string would give a list with one empty line, so empty input is turned
    // into an empty list. The function still returns true for it, which keeps it distinct from a
    // cancel.
    if (lines)
        *lines = words.isEmpty() ? QStringList() : words.split(QLatin1Char('\n'));
    return true;
}

bool CMainWindowServices::AskOkCancel(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok | QMessageBox::Cancel, m_pWindow,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Closing the box or pressing Escape returns Cancel, so both read as a refusal.
    return box.exec() == QMessageBox::Ok;
}
