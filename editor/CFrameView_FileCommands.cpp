// The frame's save commands: the document owns the file name and the writer; the frame ends the editing
// before a save and goes back to the selection tool after it.

#include "editor/CFrameView.h"

#include "editor/CScoreDoc.h"
#include "editor/services/EditorHost.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void CFrameView::SelectArrowTool()
{
    if (!m_pView)
        return;
    CScScore* score = GetCurrentScore();
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    if (edit && edit->IsEditStatus())
        edit->EndEdit(true);
}

bool CFrameView::OnCmd_Save()
{
    if (!m_pDoc)
        return false;
    m_pDoc->PrepareSave();
    // The document tells the user why a save failed.
    if (!m_pDoc->Save())
        return false;
    m_pDoc->SetSavedOnce(true);
    SelectArrowTool();
    return true;
}

bool CFrameView::OnCmd_SaveAs()
{
    if (!m_pDoc)
        return false;
    m_pDoc->PrepareSave();
    QString path = m_pDoc->GetFullPathFileName();
    if (!m_pDoc->AskSaveFileName(path) || !m_pDoc->SaveAs(path))
        return false;
    m_pDoc->SetSavedOnce(true);
    SelectArrowTool();
    return true;
}

void CFrameView::SaveOmcFile()
{
    CScScore* score = GetCurrentScore();
    if (!score || score->GetBarCount() <= 0)
        return;
    const QString filter = tr("Cantivo file (*.omc)");
    const QString path = EditorHost::Get()->AskExportSaveName(QDir::currentPath(), filter, filter);
    if (path.isEmpty())
        return;
    // The older format is neither read nor written: a new file is made empty, and an existing one is never
    // emptied, since its content could not be written back.
    if (QFileInfo::exists(path))
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.close();
}

void CFrameView::OpenOmcFile()
{
    const QString filter = tr("Cantivo file (*.omc)");
    const QString path = EditorHost::Get()->AskOpenName(filter);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        file.close();
    EditorHost::Get()->ShowLoadingProgress(tr("Loading the file."));
}
