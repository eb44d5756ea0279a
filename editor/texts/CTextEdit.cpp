#include "editor/texts/CTextEdit.h"

#include "editor/CScoreView.h"
#include "editor/texts/CInPlaceEditorFactory.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextEditView.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr int kEditActionNames = 4;
constexpr int kDeleteTextName = 123;
constexpr int kChangeTextName = 124;
constexpr int kMoveTextName = 125;
constexpr int kPlaceTextName = 126;
// Room around the laid-out text inside its frame (model units).
constexpr int kFrameRoom = 16;

// The laid-out size of a block at size percent 100 (model units), empty where fonts cannot be measured.
CMRect MeasureBlock(const QByteArray& block)
{
    CMDC measuring;
    if (!measuring.BeginPaint(nullptr, CMRect()))
        return CMRect();
    const CMRect extent = CMTextEditor::GetDataExtent(&measuring, block, nullptr, nullptr, 100);
    measuring.EndPaint();
    return extent;
}

} // namespace

CTextEdit::CTextEdit(const ScEditorRequest& request)
    : m_pScore(request.pScore), m_pText(qobject_cast<CScTextMsg*>(request.pObject)),
      m_bLoadOnly(request.bLoadOnly)
{
    InitEdit();
    // The handles let the user move the box, and the text with it, or give the text a larger frame.
    SetEditStyle(36 | kStyleHandles);
    CScTextMsg* text = m_pText.data();
    if (!text) {
        // A text tool's box: empty, in the score's font for the kind being placed.
        auto* placed = m_pScore && m_pScore->GetEdit()
                           ? qobject_cast<CScTextMsg*>(m_pScore->GetEdit()->GetEditObject())
                           : nullptr;
        m_pTool = placed;
        m_bNewText = placed != nullptr;
        m_nNewKind = placed ? placed->GetKind() : 0;
        CMTE_FontInfo font;
        GetDefaultFontInfo(&font);
        SetFontInfo(font, 255);
        GetTextEditView()->SetUndoEnable(true);
        SetChanged(false);
        return;
    }
    // The block as drawn: an old-layout text is converted, and that conversion is written back on closing
    // even when nothing is typed, so that the text is in the layout its editor shows.
    m_bConverted = text->IsOlded();
    m_original = text->GetDrawBlock();
    // Should the text go while its box is open (an undo, a command), what was typed becomes a new text of its
    // kind in its frame.
    m_nNewKind = text->GetKind();
    m_openedFrame = QSize(std::abs(text->GetWidth()), std::abs(text->GetHeight()));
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
    CInPlaceEditorFactory::PlaceOverView(edit, request, CScTextMsg::DefaultFrameWidth(0), 80);
    // The handles stand in a margin around the typing field: the frame reaches out into it so that the words
    // stay where the page shows them.
    edit->move(edit->pos() - (edit->GetTextRect().topLeft() - edit->pos() - QPoint(1, 1)));
    edit->m_bHasOpenedAt = edit->GetBoxOrigin(&edit->m_ptOpenedAt);
    // A box for a new text leaves nothing selected: what was selected before is not what is typed now. No
    // step of its own, so that one undo takes the new text away.
    if (!request.bLoadOnly && !request.pObject && request.pScore)
        if (CScSelect* select = request.pScore->GetSelect())
            select->ClearSelection(false);
    return edit;
}

int CTextEdit::GetEditTextKind() const
{
    if (m_pText)
        return m_pText->GetKind();
    return m_bNewText ? m_nNewKind : 0;
}

void CTextEdit::GetDefaultFontInfo(CMTE_FontInfo* info) const
{
    CScScoreHeadFont* fonts = m_pScore ? m_pScore->GetHeadFont() : nullptr;
    if (!info || !fonts)
        return;
    CMFont* font = nullptr;
    CMColorRef colour;
    switch (GetEditTextKind()) {
    case CScTextMsg::kKindCommon:
        font = fonts->GetFontText();
        colour = fonts->GetColorText();
        break;
    case CScTextMsg::kKindExpression:
        font = fonts->GetFontExpression();
        colour = fonts->GetColorExpression();
        break;
    case CScTextMsg::kKindHilite:
        font = fonts->GetFontComment();
        colour = fonts->GetColorComment();
        break;
    case CScTextMsg::kKindTitle:
        font = fonts->GetFontTitle();
        colour = fonts->GetColorTitle();
        break;
    case CScTextMsg::kKindSubTitle:
        font = fonts->GetFontSubTitle();
        colour = fonts->GetColorSubTitle();
        break;
    case CScTextMsg::kKindCoverTitle:
        font = fonts->GetFontCoverPageTitle();
        colour = fonts->GetColorCoverPageTitle();
        break;
    case CScTextMsg::kKindCoverSubTitle:
        font = fonts->GetFontCoverPageSubTitle();
        colour = fonts->GetColorCoverPageSubTitle();
        break;
    case CScTextMsg::kKindComposer:
        font = fonts->GetFontComposer();
        colour = fonts->GetColorComposer();
        break;
    case CScTextMsg::kKindCoverComposer:
        font = fonts->GetFontCoverPageComposer();
        colour = fonts->GetColorCoverPageComposer();
        break;
    case CScTextMsg::kKindLyricText:
        font = fonts->GetFontLyricText();
        colour = fonts->GetColorLyricText();
        break;
    default:
        return;
    }
    info->faceName = font->GetFaceName();
    info->nSize = static_cast<short>(font->GetSize());
    info->nStyle = static_cast<unsigned char>(font->GetStyle());
    info->color = colour;
}

CMDC* CTextEdit::ViewDC() const
{
    // The score view's own context maps its pixels at every moment; the edit controller's is set only while
    // a gesture of the view goes on (a box closed by a command comes after it).
    auto* scoreView = qobject_cast<CScoreView*>(parentWidget());
    CScEdit* edit = m_pScore ? m_pScore->GetEdit() : nullptr;
    return scoreView ? scoreView->GetMDC() : (edit ? edit->GetEditViewDC() : nullptr);
}

bool CTextEdit::GetBoxOrigin(CMPoint* origin) const
{
    CMDC* viewDC = ViewDC();
    if (!viewDC || !origin)
        return false;
    // The corner of the typing field less its one-pixel border, which stands over the text's frame.
    *origin = viewDC->DPtoLP(CMPoint(GetTextRect().topLeft() - QPoint(1, 1)));
    return true;
}

void CTextEdit::OnFrameMove(int dx, int dy, bool body)
{
    CMDC* viewDC = ViewDC();
    CScScore* score = m_pScore.data();
    const QRect inner = GetTextRect();
    const CMPoint innerLP = viewDC ? viewDC->DPtoLP(CMPoint(inner.topLeft())) : CMPoint();
    QPoint at(innerLP.x(), innerLP.y());
    CScPage* page = viewDC && score ? score->GetPageAtPoint(&at, nullptr) : nullptr;
    if (!page) {
        MoveBy(dx, dy);
        return;
    }
    const int maxWidth = viewDC->LPtoDP(page->GetWidth()) - 10;
    const int maxHeight = viewDC->LPtoDP(page->GetHeight()) - 10;
    // The corner goes where the drag puts it, kept inside the page nearest to it.
    const CMPoint wanted = viewDC->DPtoLP(CMPoint(inner.topLeft() + QPoint(dx, dy)));
    QPoint near(wanted.x(), wanted.y());
    CMPoint kept = wanted;
    if (CScPage* nearest = score->GetNearestPage(&near, nullptr))
        ClampPointToPage(nearest, &kept, viewDC->DPtoLP(5));
    const CMPoint keptDevice = viewDC->LPtoDP(kept);
    const int requestedX = dx;
    const int requestedY = dy;
    dx = keptDevice.x() - inner.left();
    dy = keptDevice.y() - inner.top();
    if (!body) {
        // A border or a corner is dragged: the far edges stay where the drag put them, within the page's
        // size.
        if (maxWidth < inner.width() - dx)
            dx = inner.width() - maxWidth;
        if (maxHeight < inner.height() - dy)
            dy = inner.height() - maxHeight;
        const QSize change(requestedX - dx, requestedY - dy);
        if (!change.isNull())
            ResizeBox(change);
    }
    MoveBy(dx, dy);
}

void CTextEdit::OnFrameResize(int dw, int dh)
{
    CMDC* viewDC = ViewDC();
    CScScore* score = m_pScore.data();
    if (!viewDC || !score || (dw == 0 && dh == 0))
        return;
    const QRect inner = GetTextRect();
    const CMPoint innerLP = viewDC->DPtoLP(CMPoint(inner.topLeft()));
    QPoint at(innerLP.x(), innerLP.y());
    CScPage* page = score->GetPageAtPoint(&at, nullptr);
    if (!page)
        return;
    // No larger than the page, and never so small that a line of the text has no room (the minimum wins on
    // a page shown smaller than that).
    constexpr int kMinWidth = 48;
    constexpr int kMinHeight = 28;
    const int newWidth =
        std::max(kMinWidth, std::min(inner.width() + dw, viewDC->LPtoDP(page->GetWidth()) - 10));
    const int newHeight =
        std::max(kMinHeight, std::min(inner.height() + dh, viewDC->LPtoDP(page->GetHeight()) - 10));
    const QSize change(newWidth - inner.width(), newHeight - inner.height());
    if (!change.isNull())
        ResizeBox(change);
}

void CTextEdit::ResizeBox(QSize change)
{
    resize(size() + change);
    GetTextWidget()->resize(GetTextWidget()->size() + change);
    // Typing fits the box to the words again, but never smaller than the user made it.
    SetTextFloor(GetTextWidget()->size());
    m_bResized = true;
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
        if (!score || !score->GetEdit())
            return;
        score->GetEdit()->CloseEditWidgets();
        // A box a text tool opened: Escape leaves the tool as well, as it does without a box, so that the
        // next click selects instead of opening a second, empty text.
        if (score->IsEditStatus())
            if (CScoreView* view = CScoreView::GetWorkingScoreView(); view && view->GetScore() == score)
                view->OnCmd_ESC();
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
    if (!score)
        return;
    CScTextMsg* text = m_pText.data();
    QByteArray block;
    const bool haveBlock = GetData(&block);
    if (!text || text->IsDeleted()) {
        // A text that went while its box was open comes back only with what the user typed into the box, so
        // that those words are not lost; an untouched box leaves the deletion as it is.
        const bool typedOverGoneText = !m_bNewText && !m_bLoadOnly && block != m_original;
        if ((m_bNewText || typedOverGoneText) && haveBlock)
            CreateText(score, block);
        return;
    }
    // A text that shows nothing goes, also when it is only laid out again after a change of its fonts.
    if (!IsVisibleText(QString(GetText()))) {
        DeleteText(score, text);
        return;
    }
    if (m_bLoadOnly) {
        RefitFrame(score, text);
        return;
    }
    if (!haveBlock)
        return;
    const FrameMove move = FindFrameMove(score, text);
    // A box moved off every page takes its text with it, unless a column holds the text: what was typed goes
    // too, so only the deletion is recorded.
    if (move.bMoved && !move.pPage && !qobject_cast<CScGuideBar*>(text->GetSuperObject())) {
        DeleteText(score, text);
        return;
    }
    const bool changed = m_bConverted || block != m_original;
    // One closing is one undo step: the words under "MOFS" and, inside it, the frame under its own code.
    bool opened = false;
    if (changed) {
        CMString name = LoadTableString(kEditActionNames, kChangeTextName);
        opened = CScActionProcess::StartProcess(MakeActionCode("MOFS"), score, &name, true);
        text->Invalidate();
        if (text->SetBuffer(block)) {
            text->SetOlded(false);
            // The technique the old words named goes with them; the new words name their own, or none.
            if (text->GetKind() == CScTextMsg::kKindCommon ||
                text->GetKind() == CScTextMsg::kKindExpression) {
                text->SetEffect(nullptr);
                text->ApplyPlayingTechnique();
            }
        }
        text->ResetCachedRect();
        text->Invalidate();
    }
    WriteFrame(score, text, changed, move);
    // The same text in the other scores of the book takes the new block.
    if (opened)
        CScActionProcess::EndProcess(true, text, text, true);
}

CTextEdit::FrameMove CTextEdit::FindFrameMove(CScScore* score, CScTextMsg* text) const
{
    FrameMove move;
    move.bMoved = m_bHasOpenedAt && GetBoxOrigin(&move.now) && move.now != m_ptOpenedAt;
    // A column's text keeps its place across the page: it needs no page under the box.
    if (move.bMoved && !qobject_cast<CScGuideBar*>(text->GetSuperObject())) {
        QPoint at(move.now.x(), move.now.y());
        move.pPage = score->GetPageAtPoint(&at, &move.inPage);
    }
    return move;
}

void CTextEdit::RefitFrame(CScScore* score, CScTextMsg* text)
{
    // After a change of its kind or fonts the frame takes the size of the text as it is laid out now, smaller
    // as well as larger; the text itself, each character in its own format, stays as it is.
    const CMRect extent = MeasureBlock(text->GetDrawBlock());
    if (extent.IsRectEmpty())
        return;
    const int width = extent.Width() + kFrameRoom;
    const int height = extent.Height() + kFrameRoom;
    if (width == text->GetWidth() && height == text->GetHeight())
        return;
    CMString name = LoadTableString(kEditActionNames, kMoveTextName);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MgMv"), score, &name, true);
    text->Invalidate();
    text->SetWidth(width);
    text->SetHeight(height);
    text->ResetCachedRect();
    text->Invalidate();
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
}

void CTextEdit::DeleteText(CScScore* score, CScTextMsg* text)
{
    CMString name = LoadTableString(kEditActionNames, kDeleteTextName);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("TxDl"), score, &name, true);
    text->Invalidate();
    if (CScSelect* selection = score->GetSelect())
        selection->RemoveSelectObject(text, false);
    text->Delete(true);
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, true);
}

void CTextEdit::WriteFrame(CScScore* score, CScTextMsg* text, bool typed, const FrameMove& move)
{
    // The frame grows to what was typed; it never shrinks under a box the user laid out wider. The block is
    // measured at size percent 100, as the frame is kept.
    const CMRect extent = typed ? MeasureBlock(text->GetDrawBlock()) : CMRect();
    int width = extent.IsRectEmpty() ? text->GetWidth()
                                     : std::max<int>(text->GetWidth(), extent.Width() + kFrameRoom);
    int height = extent.IsRectEmpty() ? text->GetHeight()
                                      : std::max<int>(text->GetHeight(), extent.Height() + kFrameRoom);
    // A box the user sized with its handles gives the frame its size, smaller as well as larger. The box
    // shows the frame at the view's zoom times the text's size percent.
    if (CMDC* viewDC = ViewDC(); viewDC && m_bResized) {
        const int percent = std::max(1, static_cast<int>(text->GetSizePercent()));
        const auto toFrame = [&](int devicePixels) { return viewDC->DPtoLP(devicePixels) * 100 / percent; };
        width = std::max(1, toFrame(GetTextWidget()->width()));
        height = std::max(1, toFrame(GetTextWidget()->height()));
    }
    const bool moved = move.bMoved;
    const bool resized = width != text->GetWidth() || height != text->GetHeight();
    if (!moved && !resized)
        return;
    auto* column = qobject_cast<CScGuideBar*>(text->GetSuperObject());
    CScPage* page = move.pPage;
    const QPoint inPage = move.inPage;
    if (moved && !page && !column)
        return;
    CMString name = LoadTableString(kEditActionNames, kMoveTextName);
    const int code = column ? MakeActionCode("TxMv") : MakeActionCode("MgMv");
    const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
    text->Invalidate();
    text->SetWidth(width);
    text->SetHeight(height);
    // A comment that went to another bar, one the other scores of the book show too.
    CScBar* relinkedTo = nullptr;
    if (moved) {
        const CMPoint delta = move.now - m_ptOpenedAt;
        auto* owner = qobject_cast<CScObjectList*>(text->GetSuperObject());
        if (column) {
            // A column's text keeps its place across the page; only its height follows the box.
            text->SetPosY(text->GetPosY() + delta.y());
        } else if (auto* bar = qobject_cast<CScBar*>(owner); bar && page && !text->IsPageAnchored()) {
            // A text of a bar goes with the box to the bar nearest to where it stands now, on this page or
            // another; on a page that shows no bar it goes to the page's own holder of loose marks. A text of
            // the page (held by that holder) stays the page's.
            CMPoint onPage(inPage.x(), inPage.y());
            CMPoint inBar;
            CScBar* target = page->FindBarAtPoint(&onPage, &inBar, true, false);
            if (!target) {
                target = page->GetAuxiSystemFirstBar();
                inBar = onPage;
            }
            if (target && target != bar) {
                bar->RemoveSubObject(text, false);
                target->AddSubObject(text);
                text->SetOffsetPoint(inBar);
                // The other scores find their copy through the shared selection and take every object
                // selected there out: only a comment selected alone has its copy alone selected there.
                CScSelect* selection = score->GetSelect();
                if (IsPartScoreLinkedKind(text) && text->IsSelected() && selection &&
                    !selection->IsMultiSelected() && FindSameObjectInScore(score, target) == target)
                    relinkedTo = target;
            } else {
                text->SetOffsetPoint(text->GetPosX() + delta.x(), text->GetPosY() + delta.y());
            }
        } else if (owner && text->IsPageAnchored() && text->GetSuperObjectOfKind(ScKind::kPage) != page) {
            // A text of the page moved onto another page becomes that page's.
            owner->RemoveSubObject(text, false);
            page->AddSubObject(text);
            text->SetOffsetPoint(CMPoint(inPage.x(), inPage.y()));
        } else {
            text->SetOffsetPoint(text->GetPosX() + delta.x(), text->GetPosY() + delta.y());
        }
    }
    text->ResetCachedRect();
    text->Invalidate();
    if (!opened)
        return;
    // A column's text is the same in the other scores of the book, its frame too. Inside the words' step the
    // frame is repeated there now, by its own code: that step's end repeats only the words.
    if (column && CScActionProcess::GetNestingDepth() > 0)
        CScActionProcess::CompleteInRelated(code, text, text, true);
    if (column) {
        CScActionProcess::EndProcess(true, text, text, true);
    } else if (relinkedTo) {
        // The other scores take their copy of the comment out of the old bar (the one they hold selected, as
        // the selection is shared) and make it again in their own new bar, as a dropped comment is.
        CScContainerActionData record{relinkedTo, text, 0};
        CScActionProcess::EndProcess(true, score, &record, true);
    } else {
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    }
}

void CTextEdit::CreateText(CScScore* score, const QByteArray& block)
{
    if (!IsVisibleText(QString(GetText())))
        return;
    CMPoint origin;
    if (!GetBoxOrigin(&origin))
        return;
    QPoint at(origin.x(), origin.y());
    QPoint inPage;
    CScPage* page = score->GetPageAtPoint(&at, &inPage);
    if (!page)
        return;
    const unsigned char kind = m_nNewKind;
    // Expressions, comments and lyric text belong to the bar they stand at; the other kinds to the page.
    CMPoint onPage(inPage.x(), inPage.y());
    CMPoint inBar;
    CScBar* bar = nullptr;
    if (kind == CScTextMsg::kKindLyricText || kind == CScTextMsg::kKindExpression ||
        kind == CScTextMsg::kKindHilite)
        bar = page->FindBarAtPoint(&onPage, &inBar, true, false);
    const CMPoint place = bar ? inBar : onPage;
    CScObjectList* container = bar ? static_cast<CScObjectList*>(bar) : static_cast<CScObjectList*>(page);
    CMString name = LoadTableString(kEditActionNames, kPlaceTextName);
    const int code = kind == CScTextMsg::kKindHilite ? MakeActionCode("MgCr") : MakeActionCode("GuTx");
    const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
    auto* text = qobject_cast<CScTextMsg*>(CreateScObject(&CScTextMsg::staticMetaObject, container));
    if (!text || !text->SetBuffer(block)) {
        delete text;
        if (opened)
            CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        return;
    }
    text->SetKind(kind);
    CMTE_Property property = text->GetTextProperty();
    if (property.GetFontSize() > 0)
        text->SetFontSize(property.GetFontSize());
    container->AddSubObject(text);
    text->SetOffsetPoint(place);
    if (kind == CScTextMsg::kKindCommon || kind == CScTextMsg::kKindExpression)
        text->ApplyPlayingTechnique();
    // The frame is the one the tool drew, grown to what was typed.
    const int boxWidth = m_pTool ? std::abs(m_pTool->GetWidth()) : m_openedFrame.width();
    const int boxHeight = m_pTool ? std::abs(m_pTool->GetHeight()) : m_openedFrame.height();
    const CMRect extent = MeasureBlock(block);
    text->SetWidth(std::max(boxWidth, extent.IsRectEmpty() ? 0 : extent.Width() + kFrameRoom));
    text->SetHeight(
        std::max(boxHeight, extent.IsRectEmpty() ? 0 : extent.Height() + text->GetFontSize() + 8));
    text->ResetCachedRect();
    text->Invalidate();
    if (!opened)
        return;
    if (kind == CScTextMsg::kKindHilite) {
        // Comments stand in every score of the book: the part scores make the same text in their bar.
        CScContainerActionData record;
        record.pContainer = container;
        record.pTemplate = text;
        CScActionProcess::EndProcess(true, score, &record, true);
    } else {
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    }
}
