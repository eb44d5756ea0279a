#include "score/texts/CScTextMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMOffscreenDraw.h"
#include "foundation/draw/CMPen.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CMTextEditor.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The text's share of the mouse. In normal mode a press selects it; a drag of its body or of a corner handle
// moves or resizes the selection's drag copy, drawn in the text's stead, and the release gives the text the
// copy's place or frame, the whole gesture one "MgMv" step. While a text tool
// is active the tool's text takes the mouse: a press starts a frame, the drag draws it as a rubber band and
// the release opens the in-place editor over it; what is typed there becomes the new text when it closes.

namespace {

constexpr int kEditActionNames = 4;
constexpr int kMoveTextName = 125;
constexpr int kMoveColumnTextName = 286;
constexpr int kPlaceExpressionName = 191;
// Shift alone or Ctrl alone, without Alt: square frames, kept proportions.
constexpr int kProportionalModifier = 13;
// Points of a drag stay this far inside their page.
constexpr int kPageMargin = 12;
// Handles are hit within three device pixels of their corner.
constexpr int kHandleTolerancePixels = 3;
// A frame smaller than this in a direction (model units) takes the tool's default there.
constexpr int kSmallestFrame = 20;
constexpr int kDefaultFrameHeight = 80;
// The rubber band of a new frame: the selection colour, four units wide.
constexpr int kRubberBandWidth = 4;
// Qt's cursor shapes over the parts of a text.
constexpr int kCursorDiagonalUp = 7;
constexpr int kCursorDiagonalDown = 8;
constexpr int kCursorSizeAll = 9;
constexpr short kLimit = 32767;

int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

short ClampFrame(int value)
{
    return static_cast<short>(std::clamp(value, -int(kLimit), int(kLimit)));
}

// The frame from the origin to a corner (either side of it), right and bottom exclusive: its width and
// height are the extent's size.
CMRect FrameOfExtent(int w, int h)
{
    return CMRect(std::min(0, w), std::min(0, h), std::max(0, w), std::max(0, h));
}

bool IsToolText(CScTextMsg* text, CScScore* score)
{
    return score && score->IsEditStatus() && score->GetEdit()->GetEditObject() == text;
}

} // namespace

int CScTextMsg::DefaultFrameWidth(unsigned char kind)
{
    switch (kind) {
    case kKindExpression:
        return 40;
    case kKindLyricText:
        return 160;
    default:
        return 240;
    }
}

short CScTextMsg::HitPart(CMDC* dc, QPoint* point)
{
    if (!point || !IsDrawable())
        return -1;
    const int w = m_nWidth * GetSizePercent() / 100;
    const int h = m_nHeight * GetSizePercent() / 100;
    const int x = point->x();
    const int y = point->y();
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    // Only a single selected text in the current layout shows its handles (an old-layout one is resized once
    // it is converted); the bottom-right corner wins where corners lie close together.
    if (!IsOlded() && IsSelected() && select && !select->IsMultiSelected() &&
        ScPreferenceStates::Get()->GetState_CtrlPointVisible()) {
        const int t = dc ? dc->DPtoLP(kHandleTolerancePixels) : kHandleTolerancePixels * 4;
        const struct
        {
            short part;
            int cx;
            int cy;
        } corners[] = {{2, w, h}, {4, w, 0}, {3, 0, h}, {1, 0, 0}};
        for (const auto& corner : corners) {
            if (std::abs(x - corner.cx) <= t && std::abs(y - corner.cy) <= t)
                return corner.part;
        }
    }
    // A highlighted comment is grabbed anywhere on its background.
    if (m_nKind == kKindHilite) {
        CMRect frame(0, 0, w, h);
        frame.InflateRect(16, 16);
        return frame.PtInRect(CMPoint(x, y)) ? 0 : -1;
    }
    // Any other text is grabbed on the area its lines cover, gaps between words included, not only on ink.
    CMRect lines = GetTextAreaRect();
    // A made text is taken where its selection frame shows it, not in the caret's room beside its letters.
    if (IsOlded() && !lines.IsRectEmpty()) {
        if (const CMRect outline = GetSelectionOutline(); !outline.IsRectEmpty())
            lines = lines.intersected(outline);
    }
    if (!lines.IsRectEmpty())
        return lines.PtInRect(CMPoint(x, y)) ? 0 : -1;
    return CScObject::HitPart(dc, point);
}

CMRect CScTextMsg::GetTextAreaRect()
{
    const QByteArray block = GetDrawBlock();
    // Laid out again only when the block or the size changed since the last question.
    if (block.constData() != m_hitAreaBlock.constData() || block.size() != m_hitAreaBlock.size() ||
        m_nHitAreaPercent != GetSizePercent()) {
        m_hitAreaBlock = block;
        m_nHitAreaPercent = GetSizePercent();
        m_hitArea = CMRect();
        CMDC measuring;
        if (!block.isEmpty() && measuring.BeginPaint(nullptr, CMRect())) {
            const CMRect extent = CMTextEditor::GetDataExtent(&measuring, block, nullptr, nullptr, 100);
            measuring.EndPaint();
            if (!extent.IsRectEmpty())
                m_hitArea = CMRect(0, 0, extent.Width() * m_nHitAreaPercent / 100,
                                   extent.Height() * m_nHitAreaPercent / 100);
        }
    }
    // Never beyond the frame the text stands in.
    CMRect area = m_hitArea;
    const int w = m_nWidth * GetSizePercent() / 100;
    const int h = m_nHeight * GetSizePercent() / 100;
    if (!area.IsRectEmpty() && w > 0 && h > 0)
        area = area.intersected(CMRect(0, 0, w, h));
    return area;
}

bool CScTextMsg::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return CScObject::SetMouseCursor(dc, point, modifiers);
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    if (part < 0)
        return false;
    const int shape = part == 0 ? kCursorSizeAll : (part == 1 || part == 2 ? kCursorDiagonalDown : kCursorDiagonalUp);
    ScEditorHost::Get()->SetBusyCursor(shape);
    return true;
}

bool CScTextMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!IsToolText(this, score))
        return CScObject::MouseDown(dc, point, modifiers);
    if (!point)
        return false;
    // The edit controller has put the tool's text on the page under the press; the point is on that page. A
    // press on a text there opens that text again instead of a new frame, unless the text is a member of a
    // grouped symbol: the group is edited as one, not through its members.
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    if (m_nKind == kKindExpression && !m_buffer.isEmpty() && page)
        return PlaceExpressionCopy(page, CMPoint(point->x(), point->y()));
    QPoint onPage = *point;
    auto* hit = page ? qobject_cast<CScTextMsg*>(page->HitTestKind(dc, &onPage, ScKind::kText)) : nullptr;
    if (hit && hit != this && !hit->IsDeleted() && !hit->GetSuperObjectOfKind(ScKind::kCustomSymbol) &&
        hit->OpenEditorOverFrame(GetPositionOnPages(hit)))
        return true;
    SetEditStarted(true);
    SetOffsetPoint(point->x(), point->y());
    if (CScSelect* select = score->GetSelect())
        select->ClearSelection(true);
    SetWidth(0);
    SetHeight(0);
    return true;
}

bool CScTextMsg::PlaceExpressionCopy(CScPage* page, CMPoint onPage)
{
    CScScore* score = GetScore();
    // In the bar under the press, at the press; off the staves on the page's own holder bar.
    CMPoint at = onPage;
    CMPoint inBar;
    CScObjectList* holder = page->FindBarAtPoint(&at, &inBar, false, false);
    if (!holder) {
        holder = page->GetAuxiSystemFirstBar();
        inBar = onPage - (holder ? CScPage::GetBarOriginOnPage(static_cast<CScBar*>(holder)) : CMPoint());
    }
    if (!holder || !score)
        return true;
    SetSuperObject(holder);
    SetOffsetPoint(inBar);
    CMString name = LoadTableString(kEditActionNames, kPlaceExpressionName);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MgCr"), score, &name, true);
    auto* copy = qobject_cast<CScTextMsg*>(CreateScObject(&CScTextMsg::staticMetaObject, holder));
    if (copy) {
        copy->CopyTextData(this);
        copy->SetEditStarted(false);
        copy->SetOffsetPoint(inBar);
        copy->ApplyPlayingTechnique();
        holder->AddSubObject(copy);
    }
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    if (copy)
        copy->Invalidate();
    return true;
}

bool CScTextMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !point)
        return false;
    const bool proportional = CShortKeyPress::CheckModifierKind(modifiers, kProportionalModifier);
    if (score->IsEditStatus()) {
        if (!IsToolText(this, score))
            return false;
        // Before its press the tool's text shows nothing at the pointer.
        if (!IsEditStarted())
            return true;
        // The point is on the drawing plane; the frame grows from the press.
        auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
        CMPoint p(point->x(), point->y());
        ClampPointToPage(page, &p, kPageMargin);
        const CMPoint pageOrigin = page ? page->GetAbsolutePos() : CMPoint();
        int width = p.x() - pageOrigin.x() - GetPosX();
        int height = p.y() - pageOrigin.y() - GetPosY();
        if (proportional) {
            if (std::abs(width) >= std::abs(height))
                width = Sign(width) * std::abs(height);
            else
                height = Sign(height) * std::abs(width);
        }
        SetWidth(width);
        SetHeight(height);
        if (dc && dc->isActive()) {
            CMDCState state(dc);
            const CMPoint origin = dc->GetWindowOrg();
            dc->SetWindowOrg(origin + pageOrigin + GetOffsetPoint());
            const CMRect band = FrameOfExtent(m_nWidth, m_nHeight);
            CMPen pen(0, kRubberBandWidth, gColorSelection);
            dc->SelectPen(&pen);
            const QBrush hollow(Qt::NoBrush);
            dc->SelectBrush(&hollow);
            dc->FrameRect(band);
            dc->SetWindowOrg(origin);
        }
        return true;
    }
    // A placed text: the gesture moves or resizes the selection's drag copy, and the text stays as it was
    // until the release.
    CScSelect* select = score->GetSelect();
    if (GetHitPartID() < 0 || CScObject::GetCurrentEditObject() != this || !select)
        return false;
    // The point is relative to the text's origin, which does not move during the gesture.
    const CMPoint mouse = GetPositionOnPages(this) + CMPoint(point->x(), point->y());
    if (select->GetDragSource() != this || !IsEditStarted()) {
        score->SelectObject(this);
        CScTextMsg* copy = DragCopy(score);
        if (!copy) {
            // Without a copy the text is not hidden for a drag that cannot show it.
            select->DeletePrototype();
            SetEditStarted(false);
            return false;
        }
        if (auto* bar = qobject_cast<CScBar*>(copy->GetSuperObject())) {
            if (auto* page = qobject_cast<CScPage*>(copy->GetSuperObjectOfKind(ScKind::kPage)))
                page->SetTempSystemStaff(bar->GetSuperSystemStaff());
        }
        // A column's text takes its x from the page (centred, or at the right margin) by its width: the copy
        // keeps the x the text stands at, or a resized copy would run away from the pointer.
        if (copy->IsColumnText())
            copy->SetPosX(GetPosX());
        if (GetHitPartID() > 0)
            copy->BeginResize();
    }
    CScTextMsg* copy = DragCopy(score);
    if (!copy)
        return false;
    if (GetHitPartID() == 0 && copy->IsColumnText())
        copy->MoveInColumn(mouse - select->GetMouseDownPos());
    else if (GetHitPartID() == 0)
        copy->MoveToPoint(score, mouse - select->GetMouseDownPos(), modifiers, 0);
    else
        copy->ResizeTo(mouse, proportional);
    copy->ResetCachedRect();
    DrawDragCopy(dc, score, copy);
    return true;
}

bool CScTextMsg::IsColumnText()
{
    return qobject_cast<CScGuideBar*>(GetSuperObject()) != nullptr;
}

CMPoint CScTextMsg::GetDragOriginOnPages()
{
    if (!IsColumnText())
        return GetPositionOnPages(this);
    const CMPoint origin = GetOriginOnPages();
    return CMPoint(origin.x() - GetPosX() + CScObject::GetPosX(), origin.y());
}

void CScTextMsg::MoveInColumn(CMPoint to)
{
    // Up or down only: the column gives the x.
    ClampPointToPage(GetSuperObjectOfKind(ScKind::kPage), &to, kPageMargin);
    SetPosY(to.y() - (GetOriginOnPages().y() - GetPosY()));
}

CScTextMsg* CScTextMsg::DragCopy(CScScore* score)
{
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select || select->GetDragSource() != this)
        return nullptr;
    return qobject_cast<CScTextMsg*>(select->GetPrototype());
}

void CScTextMsg::DrawDragCopy(CMDC* dc, CScScore* score, CScTextMsg* copy)
{
    if (!dc || !dc->isActive() || !copy)
        return;
    CMOffscreenDraw buffer(dc, dc->GetGCRect());
    CMDCState state(dc);
    const CMPoint at = copy->GetDragOriginOnPages();
    const CMPoint origin = dc->GetWindowOrg();
    dc->SetWindowOrg(origin + at);
    copy->DrawTextMsg(dc, score);
    dc->SetWindowOrg(origin);
    // Where the text would hang if it were released here: the corner of its frame nearest the page's
    // origin.
    const int percent = copy->GetSizePercent();
    const CMRect frame = FrameOfExtent(copy->m_nWidth * percent / 100, copy->m_nHeight * percent / 100);
    copy->DrawAnchorArrowAtPoint(dc, score, at + frame.TopLeft());
}

void CScTextMsg::ResizeTo(CMPoint mouse, bool proportional)
{
    const CMPoint origin = GetDragOriginOnPages();
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    CMPoint p = mouse;
    ClampPointToPage(page, &p, kPageMargin);
    // The pointer gives the frame as drawn; the frame is kept at size percent 100.
    const int percent = std::max(1, GetSizePercent());
    int width = (p.x() - origin.x()) * 100 / percent;
    int height = (p.y() - origin.y()) * 100 / percent;
    if (proportional) {
        if (width == 0 || height == 0 || m_fDragAspectRatio == 0.0f) {
            width = 0;
            height = 0;
        } else {
            width = static_cast<int>(m_fDragAspectRatio * static_cast<float>(std::abs(height))) * Sign(width);
            CMPoint corner(origin.x() + width * percent / 100, p.y());
            ClampPointToPage(page, &corner, kPageMargin);
            width = (corner.x() - origin.x()) * 100 / percent;
            height = static_cast<int>(static_cast<float>(std::abs(width)) / m_fDragAspectRatio) * Sign(height);
        }
    }
    SetWidth(ClampFrame(width));
    SetHeight(ClampFrame(height));
}

void CScTextMsg::ShiftFrameOrigin(int dx, int dy)
{
    // A part score's comment belongs to the main score's bar and time: it only shifts beside its time.
    CScScore* score = GetScore();
    if (m_nKind == kKindHilite && !IsPageAnchored() && score && score->IsPartScore()) {
        SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + dx));
        SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() + dy));
        return;
    }
    // A column's copy stands at the x it was given, not at the one its column would derive.
    const int x = IsColumnText() ? CScObject::GetPosX() : GetPosX();
    SetOffsetPoint(x + dx, GetPosY() + dy);
}

void CScTextMsg::BeginResize()
{
    const int w = m_nWidth;
    const int h = m_nHeight;
    const int percent = GetSizePercent();
    // The grabbed corner becomes the bottom-right one, so that the opposite corner stays where it is.
    switch (GetHitPartID()) {
    case 1:
        ShiftFrameOrigin(w * percent / 100, h * percent / 100);
        SetWidth(-w);
        SetHeight(-h);
        break;
    case 3:
        ShiftFrameOrigin(w * percent / 100, 0);
        SetWidth(-w);
        break;
    case 4:
        ShiftFrameOrigin(0, h * percent / 100);
        SetHeight(-h);
        break;
    default:
        break;
    }
    SetHitPartID(2);
    m_fDragAspectRatio = h == 0 ? 0.0f : static_cast<float>(std::abs(w)) / static_cast<float>(std::abs(h));
}

void CScTextMsg::EndResize()
{
    // A corner dragged past the opposite one leaves a frame of positive size where the drag put it.
    const int w = m_nWidth;
    const int h = m_nHeight;
    if (w < 0 || h < 0) {
        const int percent = GetSizePercent();
        ShiftFrameOrigin(std::min(w, 0) * percent / 100, std::min(h, 0) * percent / 100);
        SetWidth(std::abs(w));
        SetHeight(std::abs(h));
    }
    ResetCachedRect();
}

bool CScTextMsg::CommitResize(CScScore* score)
{
    CScSelect* select = score->GetSelect();
    CScTextMsg* copy = DragCopy(score);
    SetEditStarted(false);
    if (!copy) {
        select->DeletePrototype();
        return true;
    }
    CMString name = LoadTableString(kEditActionNames, kMoveTextName);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MgMv"), score, &name, true);
    Invalidate();
    // The copy's frame, from the same corner as the copy turned it.
    BeginResize();
    SetWidth(copy->m_nWidth);
    SetHeight(copy->m_nHeight);
    EndResize();
    Invalidate();
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, true);
    select->DeletePrototype();
    ScEditorHost::Get()->SetProjectChanged();
    return true;
}

bool CScTextMsg::CommitColumnDrag(CScScore* score)
{
    CScSelect* select = score->GetSelect();
    CScTextMsg* copy = DragCopy(score);
    SetEditStarted(false);
    if (!copy) {
        select->DeletePrototype();
        return true;
    }
    CMString name = LoadTableString(kEditActionNames, GetHitPartID() == 0 ? kMoveColumnTextName : kMoveTextName);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("TxMv"), score, &name, true);
    Invalidate();
    // The copy's frame from its top: the column puts the x again by the new width.
    const int percent = copy->GetSizePercent();
    const CMRect frame = FrameOfExtent(copy->m_nWidth * percent / 100, copy->m_nHeight * percent / 100);
    SetWidth(std::abs(copy->m_nWidth));
    SetHeight(std::abs(copy->m_nHeight));
    SetPosY(copy->GetPosY() + frame.top());
    ResetCachedRect();
    Invalidate();
    // The same text in the other scores of the book takes the new frame.
    if (opened)
        CScActionProcess::EndProcess(true, this, this, true);
    select->DeletePrototype();
    ScEditorHost::Get()->SetProjectChanged();
    return true;
}

bool CScTextMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score)
        return false;
    if (!score->IsEditStatus()) {
        CScSelect* select = score->GetSelect();
        // A press and release without a move leave the text as it was; a moved one is put where its copy
        // stands by the selection, which makes it again in the bar it lands in.
        if (!IsEditStarted() || !select || select->GetDragSource() != this)
            return CScObject::MouseUp(dc, point, modifiers);
        // A column's text stays in its column: a drag gives it a new height or frame, never another bar.
        if (IsColumnText())
            return CommitColumnDrag(score);
        if (GetHitPartID() == 0)
            return CScObject::MouseUp(dc, point, modifiers);
        return CommitResize(score);
    }
    if (!IsToolText(this, score) || !IsEditStarted())
        return false;
    SetEditStarted(false);
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    CScEdit* edit = score->GetEdit();
    CMDC* viewDC = edit->GetEditViewDC();
    if (!page || !viewDC)
        return true;
    // A click without a drag (or a frame too thin to type in) takes the tool's default box.
    int width = m_nWidth;
    int height = m_nHeight;
    if (std::abs(width) < kSmallestFrame)
        width = DefaultFrameWidth(m_nKind);
    if (std::abs(height) < kSmallestFrame)
        height = kDefaultFrameHeight;
    const CMPoint pageOrigin = page->GetAbsolutePos();
    CMRect frame = FrameOfExtent(width, height);
    frame.OffsetRect(pageOrigin + GetOffsetPoint());
    SetOffsetPoint(frame.TopLeft() - pageOrigin);
    SetWidth(frame.Width());
    SetHeight(frame.Height());
    const QRect device =
        QRect(QPoint(viewDC->LPtoDP(frame.TopLeft())), QPoint(viewDC->LPtoDP(frame.BottomRight()))).normalized();
    edit->OpenTextEdit(device, nullptr, viewDC->GetZoom());
    return true;
}
