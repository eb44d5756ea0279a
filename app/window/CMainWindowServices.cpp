#include "app/window/CMainWindowServices.h"

#include "app/window/VorlisWindow.h"
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "editor/CFrameView.h"
#include "settings/env/EnvFolders.h"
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
      m_frameCommandHost([pWindow]() -> QWidget* { return pWindow; }, [] { VorlisWindow::setChanged(); })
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
}

void CMainWindowServices::UnregisterAll()
{
    // Only our own registrations go: a test may have put services of its own in place meanwhile.
    if (CMAppServices::Get() == this)
        CMAppServices::Register(nullptr);
    if (CEnvServices::Get() == this)
        CEnvServices::Register(nullptr);
    if (ScEditorHost::Get() == this)
        ScEditorHost::Register(nullptr);
    if (ScPreferenceStates::Get() == &m_preferenceStates)
        ScPreferenceStates::Register(nullptr);
    if (ScHeaderFooterHost::Get() == &m_headerFooterHost)
        ScHeaderFooterHost::Register(nullptr);
    if (EditorHost::Get() == &m_editorHost)
        EditorHost::Register(nullptr);
    if (ScClefQuestion::Get() == &m_clefQuestion)
        ScClefQuestion::Register(nullptr);
    if (ScSymbolDialogs::Get() == &m_symbolDialogs)
        ScSymbolDialogs::Register(nullptr);
    if (ScLoadingProgress::Get() == &m_loadingProgress)
        ScLoadingProgress::Register(nullptr);
    if (ScorePlayerLink::Get() == &m_playerLink)
        ScorePlayerLink::Register(nullptr);
    if (FrameCommandHost::Get() == &m_frameCommandHost)
        FrameCommandHost::Register(nullptr);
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

bool CMainWindowServices::AskOkCancel(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok | QMessageBox::Cancel, m_pWindow,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    return box.exec() == QMessageBox::Ok;
}
