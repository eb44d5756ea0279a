/*
 * Moves whole-document snapshots between two stacks. SetData has to run before an edit, while the
 * view still holds the old text; Undo and Redo capture the present state onto the opposite stack
 * and return the popped one. Loading that state into the view is left to the caller.
 */
#include "score/texts/CTextUndoManager.h"

#include "score/texts/CTextEditView.h"

#include <QDebug>

namespace {

QString PlainTextOf(const QByteArray& document)
{
    CTextEditView view;
    view.LoadRichText(document);
    QString text = view.GetText();
    return text.remove(QChar(CTextEditView::kEndMarker));
}

} // namespace

void CTextUndoManager::GetCurrentData(UndoRedoData* data) const
{
    if (!m_pView || !data)
        return;
    m_pView->SaveRichText(&data->document);
    data->insertStyle = m_pView->GetInsertStyle();
    data->nAnchor = m_pView->GetSelAnchor();
    data->nSelEnd = m_pView->GetSelEnd();
    data->nCaret = m_pView->GetCaretPos();
}

void CTextUndoManager::SetData()
{
    UndoRedoData current;
    GetCurrentData(&current);
    // Leaving before the clear keeps the redo states when there is no view or nothing was written.
    if (current.document.isEmpty())
        return;
    m_redo.clear();
    qDebug() << "--------------->>> SetData:" << PlainTextOf(current.document);
    m_undo.push_back(std::move(current));
}

UndoRedoData CTextUndoManager::Undo()
{
    UndoRedoData current;
    GetCurrentData(&current);
    if (m_undo.empty())
        return current;
    // With 3 undo and 0 redo states, this leaves 2 and 1.
    m_redo.push_back(std::move(current));
    UndoRedoData state = std::move(m_undo.back());
    m_undo.pop_back();
    // The snapshot was moved from current, so it is read from the stack.
    qDebug() << "--------------->>> Moved to Redo:" << PlainTextOf(m_redo.back().document);
    return state;
}

UndoRedoData CTextUndoManager::Redo()
{
    UndoRedoData current;
    GetCurrentData(&current);
    if (m_redo.empty())
        return current;
    m_undo.push_back(std::move(current));
    UndoRedoData state = std::move(m_redo.back());
    m_redo.pop_back();
    qDebug() << "--------------->>> Moved to Undo:" << PlainTextOf(m_undo.back().document);
    return state;
}
