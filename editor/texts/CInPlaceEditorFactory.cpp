/*
 * Keeps one maker function per kind of in-place editor and lays the editors over the score view.
 * OpenEditor only looks up the maker and calls it; a maker such as CExpressionEdit::Make builds
 * its box and calls PlaceOverView itself.
 */
#include "editor/texts/CInPlaceEditorFactory.h"

#include "editor/CScoreView.h"
#include "editor/texts/CMTextEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "score/texts/CTextEditView.h"

void CInPlaceEditorFactory::SetMaker(ScEditorRequest::Kind kind, Maker maker)
{
    if (kind >= 0 && kind < kKindCount)
        m_makers[kind] = std::move(maker);
}

bool CInPlaceEditorFactory::HasMaker(ScEditorRequest::Kind kind) const
{
    return kind >= 0 && kind < kKindCount && static_cast<bool>(m_makers[kind]);
}

ScInPlaceEditor* CInPlaceEditorFactory::OpenEditor(const ScEditorRequest& request)
{
    // Calling an empty std::function would throw, so a free slot answers null here.
    if (!HasMaker(request.nKind))
        return nullptr;
    return m_makers[request.nKind](request);
}

void CInPlaceEditorFactory::HideCaretAndRefreshViews()
{
    // The view shows no caret while an in-place editor is open; drawing it again takes it away.
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->RefreshScoreViews(false);
}

void CInPlaceEditorFactory::PlaceOverView(CMTextEdit* edit, const ScEditorRequest& request, int width, int height)
{
    ScEditorRequest placed = request;
    if (placed.rect.isEmpty()) {
        // The box stands on the point with its bottom edge: 36 high at 200 %, it starts 72 pixels
        // above it. Zooms under 10 count as 10.
        const int zoom = request.pViewDC ? std::max(10, request.pViewDC->GetZoom()) : 100;
        placed.rect = QRect(request.ptDevice.x(), request.ptDevice.y() - height * zoom / 100, width * zoom / 100,
                            height * zoom / 100);
    }
    PlaceOverView(edit, placed);
}

void CInPlaceEditorFactory::PlaceOverView(CMTextEdit* edit, const ScEditorRequest& request)
{
    if (!edit)
        return;
    // A command opens its editor with no gesture going on: the working view is the one it lies over.
    CScoreView* working = CScoreView::GetWorkingScoreView();
    QWidget* parent = request.pView ? request.pView : working;
    // The working view's context is borrowed only when the request names no view, since its zoom
    // belongs to that view.
    CMDC* viewDC = request.pViewDC ? request.pViewDC : (!request.pView && working ? working->GetMDC() : nullptr);
    if (parent)
        edit->setParent(parent);
    CTextEditView* view = edit->GetTextEditView();
    if (viewDC) {
        view->SetDeviceResolution(viewDC->GetDeviceResolution());
        // The qualified call runs the base version even for an editor with its own SetZoom, such
        // as CLyricEdit, whose version would load and place the box again.
        edit->CMTextEditor::SetZoom(viewDC->GetZoom());
    }
    edit->move(request.rect.topLeft());
    edit->GetTextWidget()->resize(std::max(1, request.rect.width()), std::max(1, request.rect.height()));
    edit->FitToView();
    if (request.bLoadOnly)
        return;
    edit->show();
    edit->raise();
    edit->SetEditFocus();
}
