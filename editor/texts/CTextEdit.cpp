#include "editor/texts/CTextEdit.h"

#include "editor/texts/CInPlaceEditorFactory.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextEditView.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// A text is blank when nothing of it would show.
bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

CTextEdit::CTextEdit(const ScEditorRequest& request)
    : m_pScore(request.pScore), m_pText(qobject_cast<CScTextMsg*>(request.pObject))
{
    InitEdit();
    SetEditStyle(36);
    CScTextMsg* text = m_pText.data();
    if (!text)
        return;
    // The block as drawn: an old-layout text is converted, and that conversion is written back on closing
    // even when nothing is typed, so that the text is in the layout its editor shows.
    m_bConverted = text->IsOlded();
    m_original = text->GetDrawBlock();
    if (m_original.isEmpty() || !SetData(m_original)) {
        m_original.clear();
        InitEdit();
    }
    CTextEditView* view = GetTextEditView();
    view->SetCaretPos(std::max(0, view->GetUnitCount() - 1));
    view->SetUndoEnable(true);
    SetChanged(false);
    // The text stays hidden under its editor until it closes.
    text->SetUnDrawed(true);
    text->Invalidate();
}

CTextEdit::~CTextEdit()
{
    ShowTextAgain();
}

ScInPlaceEditor* CTextEdit::Make(const ScEditorRequest& request)
{
    auto* edit = new CTextEdit(request);
    // A text opened without a frame (a new one) gets a box for a line of common text.
    CInPlaceEditorFactory::PlaceOverView(edit, request, 240, 80);
    return edit;
}

void CTextEdit::ShowTextAgain()
{
    if (CScTextMsg* text = m_pText.data(); text && text->IsUnDrawed()) {
        text->SetUnDrawed(false);
        text->Invalidate();
    }
}

bool CTextEdit::OnKeyDown(int key, int modifiers)
{
    if (key != Qt::Key_Escape || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // The edit controller destroys the editor as it closes it: not inside the editor's own key handling.
    QPointer<CScScore> score = m_pScore;
    QTimer::singleShot(0, [score]() {
        if (score && score->GetEdit())
            score->GetEdit()->CloseEditWidgets();
    });
    return true;
}

void CTextEdit::CloseEdit()
{
    hide();
    if (m_bClosed)
        return;
    m_bClosed = true;
    ShowTextAgain();
    CScScore* score = m_pScore.data();
    CScTextMsg* text = m_pText.data();
    if (!score || !text || text->IsDeleted())
        return;
    if (IsBlank(QString(GetText()))) {
        CMString name(QCoreApplication::translate("CTextEdit", "Delete Text"));
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("TxDl"), score, &name, true);
        text->Invalidate();
        if (CScSelect* selection = score->GetSelect())
            selection->RemoveSelectObject(text, false);
        text->Delete(true);
        if (opened)
            CScActionProcess::EndProcess(true, score, nullptr, true);
        return;
    }
    QByteArray block;
    if (!GetData(&block))
        return;
    if (!m_bConverted && block == m_original)
        return;
    CMString name(QCoreApplication::translate("CTextEdit", "Change Text"));
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MOFS"), score, &name, true);
    text->Invalidate();
    if (text->SetBuffer(block)) {
        text->SetOlded(false);
        // The frame grows to what was typed; it never shrinks under a box the user laid out wider.
        CMDC measuring;
        if (measuring.BeginPaint(nullptr, CMRect())) {
            const CMRect extent = CMTextEditor::GetDataExtent(&measuring, block, nullptr, nullptr, 100);
            measuring.EndPaint();
            text->SetWidth(std::max(text->GetWidth(), extent.Width() + 16));
            text->SetHeight(std::max(text->GetHeight(), extent.Height() + 16));
        }
        if (text->GetKind() == CScTextMsg::kKindCommon || text->GetKind() == CScTextMsg::kKindExpression)
            text->ApplyPlayingTechnique();
    }
    text->ResetCachedRect();
    text->Invalidate();
    // The same text in the other scores of the book takes the new block.
    if (opened)
        CScActionProcess::EndProcess(true, text, text, true);
}
