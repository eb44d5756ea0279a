#pragma once

#include "app/widgets/ScanLayoutHost.h"

class VorlisWindow;

// The scan layout's widgets served by the main window: its scan project, its editor frame, the source pane's
// splitter and the window's page operations.
class WindowScanLayoutHost : public ScanLayoutHost
{
public:
    explicit WindowScanLayoutHost(VorlisWindow* pWindow) : m_pWindow(pWindow) {}

    COCRMusic& GetScanProject() override;
    bool IsRecognitionRunning() const override;
    CFrameView* GetFrameView() const override;
    bool IsSourceBesideScore() const override;
    void ShowSourcePage(int nIndex, const QString& path, int nResolution, bool bShowScorePage,
                        bool bQuiet) override;
    int AskSaveProject(bool bClosing) override;
    void RemoveScanPage(int nIndex) override;
    void MarkProjectChanged() override;
    void ClearDocument() override;

private:
    VorlisWindow* m_pWindow;
};
