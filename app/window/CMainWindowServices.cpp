#include "app/window/CMainWindowServices.h"

#include "app/window/VorlisWindow.h"
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "editor/CFrameView.h"
#include "settings/env/EnvFolders.h"
#include "settings/prefs/DefaultTieSlurWidths.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CMidiPlayer.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CFilesListItem.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

CMainWindowServices::CMainWindowServices(VorlisWindow* pWindow)
    : m_pWindow(pWindow),
      m_headerFooterHost([pWindow]() -> QWidget* { return pWindow; },
                         // The frame redraws the score laid out again once it holds the score view.
                         [pWindow](CScScore*) { pWindow->GetFrameView()->update(); }),
      m_symbolDialogs([pWindow]() -> QWidget* { return pWindow; }),
      m_frameCommandHost([pWindow]() -> QWidget* { return pWindow; }, [] { VorlisWindow::setChanged(); }),
      m_dialogsHost(pWindow)
{
}

void CMainWindowServices::RegisterAll()
{
    CMAppServices::Register(this);
    CEnvServices::Register(this);
    ScEditorHost::Register(this);
    ScPreferenceStates::Register(&m_preferenceStates);
    ScHeaderFooterHost::Register(&m_headerFooterHost);
    EditorHost::Register(&m_editorHost);
    ScClefQuestion::Register(&m_clefQuestion);
    ScSymbolDialogs::Register(&m_symbolDialogs);
    ScLoadingProgress::Register(&m_loadingProgress);
    ScorePlayerLink::Register(&m_playerLink);
    FrameCommandHost::Register(&m_frameCommandHost);
    DialogsHost::Register(&m_dialogsHost);
    ScTextsCorrector::Register(&m_textsCorrector);
    InstrumentCatalogue::Register(&m_instrumentCatalogue);
    ScEditWidgets::Register(&m_editorFactory);
}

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
    if (ScorePlayerLink::Get() == &m_playerLink)
        ScorePlayerLink::Register(nullptr);
    FrameCommandHost::Unregister(&m_frameCommandHost);
    DialogsHost::Unregister(&m_dialogsHost);
    ScTextsCorrector::Unregister(&m_textsCorrector);
    InstrumentCatalogue::Unregister(&m_instrumentCatalogue);
    ScEditWidgets::Unregister(&m_editorFactory);
}

QWidget* CMainWindowServices::GetMainWindow() const
{
    return m_pWindow;
}

CMString CMainWindowServices::GetThemeFolder() const
{
    return EnvFolders::GetThemeFolder();
}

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

QString WindowEditorHost::AskExportSaveName(const QString& proposed, const QString& filter,
                                           const QString& selected)
{
    QString chosenFilter = selected;
    QString path = QFileDialog::getSaveFileName(VorlisWindow::GetMainWindow(), QObject::tr("Save"), proposed,
                                                filter, &chosenFilter);
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    const QString pattern = chosenFilter.isEmpty() ? filter : chosenFilter;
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

int WindowEditorHost::GetFileListCount() const
{
    VorlisWindow* pWindow = VorlisWindow::GetMainWindow();
    return pWindow ? pWindow->GetFilesList()->count() : 0;
}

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

void CMainWindowServices::ReleaseInputTools()
{
    m_pWindow->SetCheckedSymbolAction(nullptr);
    m_pWindow->SetCheckedAccidentalAction(nullptr);
    m_pWindow->SetCheckedHairpinAction(nullptr);
}

void CMainWindowServices::ResetPropertyWindow()
{
    if (CPropertyFloatWindow* pProperties = VorlisWindow::GetPropertyWindow())
        pProperties->Reset();
}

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

bool WindowEditorHost::IsDragMode() const
{
    VorlisWindow* pWindow = VorlisWindow::GetMainWindow();
    return pWindow && pWindow->GetUI().actionDrag->isChecked();
}

bool WindowEditorHost::AskContinueCorrection(const QString&, const QString&, const QString&)
{
    return true;
}

int WindowEditorHost::AskSaveQuestion(const QString&)
{
    return kSaveYes;
}

QString WindowEditorHost::AskSaveFileName(const QString&)
{
    return QString();
}

int WindowEditorHost::AskFirstTempo(int proposed)
{
    return proposed;
}

QString WindowEditorHost::AskOpenName(const QString&)
{
    return QString();
}

bool WindowEditorHost::AskCombineDocuments()
{
    return true;
}

bool WindowEditorHost::AskMidiExportWarning()
{
    return true;
}

int WindowEditorHost::AskMusicXmlExportOptions(int current)
{
    return current;
}

QVector<QSize> WindowEditorHost::RebuildPageImageSizes()
{
    return {};
}

void WindowEditorHost::ShowLoadingProgress(const QString&)
{
}

QWidget* WindowDialogsHost::GetMainWindow() const
{
    return m_pWindow;
}

QString WindowDialogsHost::GetActiveProjectPath() const
{
    return m_pWindow->GetProjectPath();
}

QString WindowDialogsHost::GetTemplatesPath() const
{
    QString path = VorlisWindow::GetTemplatesPath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

bool CMainWindowServices::AskOkCancel(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok | QMessageBox::Cancel, m_pWindow,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    return box.exec() == QMessageBox::Ok;
}
