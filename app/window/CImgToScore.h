#pragma once

#include "foundation/thread/CMThread.h"

class VorlisWindow;

// The recognition worker: its body runs the main window's recognition of the scan project's pages. It talks
// to the GUI only through the run's host (questions, turned pages, failures) and its thread's finished().
class CImgToScore : public CMThread
{
public:
    explicit CImgToScore(VorlisWindow* pWindow);
    ~CImgToScore() override;

    void ThreadProc() override;

private:
    VorlisWindow* m_pWindow;
};
