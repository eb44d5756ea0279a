/*
 * Runs the window's image recognition on a worker thread and stops it at destruction.
 */
#include "app/window/CImgToScore.h"

#include "app/window/VorlisWindow.h"

CImgToScore::CImgToScore(VorlisWindow* pWindow) : m_pWindow(pWindow) {}

CImgToScore::~CImgToScore()
{
    Stop();
}

void CImgToScore::ThreadProc()
{
    m_pWindow->cmd_ImageConvert(this);
}
