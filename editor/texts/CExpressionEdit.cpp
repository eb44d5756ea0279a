#include "editor/texts/CExpressionEdit.h"

#include "editor/texts/CInPlaceEditorFactory.h"
#include "foundation/draw/CMDC.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"

#include <QCoreApplication>

namespace {

constexpr int kBoxWidth = 220;
constexpr int kBoxHeight = 36;

} // namespace

CExpressionEdit::CExpressionEdit(const ScEditorRequest& request)
    : m_pScore(request.pScore), m_pExpression(request.pObject)
{
    InitEdit();
    SetEditStyle(0);
    if (auto* expression = qobject_cast<CScExpressionMsg*>(request.pObject)) {
        if (!QString(expression->GetFontName()).isEmpty())
            SetFontName(expression->GetFontName());
        if (expression->GetFontSize() > 0)
            SetFontSize(expression->GetFontSize());
        SetFontStyle(expression->GetFontStyle());
        m_strOriginal = expression->GetText();
        InsertText(m_strOriginal);
    }
    SetChanged(false);
}

ScInPlaceEditor* CExpressionEdit::Make(const ScEditorRequest& request)
{
    auto* edit = new CExpressionEdit(request);
    CInPlaceEditorFactory::PlaceOverView(edit, request, kBoxWidth, kBoxHeight);
    return edit;
}

void CExpressionEdit::CloseEdit()
{
    hide();
    if (m_bClosed)
        return;
    m_bClosed = true;
    CScScore* score = m_pScore.data();
    auto* expression = qobject_cast<CScExpressionMsg*>(m_pExpression.data());
    if (!score || !expression || expression->IsDeleted())
        return;
    const QString text = QString(GetText()).trimmed();
    if (text == m_strOriginal)
        return;
    CMString name(text.isEmpty() ? QCoreApplication::translate("CExpressionEdit", "Delete Text")
                                 : QCoreApplication::translate("CExpressionEdit", "Change Text"));
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MOFS"), score, &name, true);
    expression->Invalidate();
    if (text.isEmpty()) {
        // An emptied technique text is no mark any more.
        if (CScSelect* selection = score->GetSelect())
            selection->RemoveSelectObject(expression, false);
        expression->Delete(true);
    } else {
        expression->SetText(CMString(text));
        expression->ResetCachedRect();
        expression->Invalidate();
    }
    if (opened)
        CScActionProcess::EndProcess(false, score, nullptr, false);
}
