/*
 * Passes the scan layout's requests on to the main window and keeps no state but the window
 * pointer, which must stay valid as long as this host is used. Most calls are forwarded unchanged;
 * the splitter query and the clearing of the document add a step of their own.
 */
#include "app/window/WindowScanLayoutHost.h"

#include "app/window/VorlisWindow.h"

#include <QSplitter>

COCRMusic& WindowScanLayoutHost::GetScanProject()
{
    return m_pWindow->GetScanProject();
}

bool WindowScanLayoutHost::IsRecognitionRunning() const
{
    return m_pWindow->IsRecognitionRunning();
}

CFrameView* WindowScanLayoutHost::GetFrameView() const
{
    return m_pWindow->GetFrameView();
}

bool WindowScanLayoutHost::IsSourceBesideScore() const
{
    const QSplitter* pSplitter = m_pWindow->GetUI().splitter_scoreview;
    // A horizontal splitter sets its panes side by side; a vertical one, or none at all, gives
    // false.
    return pSplitter && pSplitter->orientation() == Qt::Horizontal;
}

void WindowScanLayoutHost::ShowSourcePage(int nIndex, const QString& path, int nResolution,
                                          bool bShowScorePage, bool bQuiet)
{
    m_pWindow->ShowSourcePage(nIndex, path, nResolution, bShowScorePage, bQuiet);
}

int WindowScanLayoutHost::AskSaveProject(bool bClosing)
{
    return m_pWindow->AskSaveProject(bClosing);
}

void WindowScanLayoutHost::RemoveScanPage(int nIndex)
{
    m_pWindow->RemoveScanPage(nIndex);
}

void WindowScanLayoutHost::MarkProjectChanged()
{
    VorlisWindow::setChanged();
}

void WindowScanLayoutHost::ClearDocument()
{
    // The last file's X empties the window as closing the project does.
    m_pWindow->ClearDocument();
    m_pWindow->SettleEmptiedWindow();
}
