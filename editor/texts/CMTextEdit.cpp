/*
 * Frames a text widget with a margin and turns mouse movement over that margin into requests.
 * Hovering records the part under the pointer, a left press keeps that part for the whole drag,
 * and each later move passes the pointer's travel to the virtual OnFrameMove and OnFrameResize,
 * whose bodies are empty here. A release drops the anchor and returns to hovering. The frame's
 * size derives from the text widget plus Margin(), so a new edit style has to be followed by
 * FitToView.
 */
#include "editor/texts/CMTextEdit.h"

#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kHandleColour(132, 74, 0);

Qt::CursorShape CursorOfPart(int part)
{
    // Indexed by hit part; opposite handles share a shape, such as 2 and 6 for the falling
    // diagonal.
    static const Qt::CursorShape kShapes[] = {Qt::ArrowCursor,    Qt::SizeAllCursor, Qt::SizeFDiagCursor,
                                              Qt::SizeVerCursor,  Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                              Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                              Qt::SizeHorCursor};
    return part >= 0 && part <= 9 ? kShapes[part] : Qt::ArrowCursor;
}

} // namespace

CMTextEdit::CMTextEdit(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and no part would be known when
    // a press begins.
    setMouseTracking(true);
    m_pTextWidget = new CTextEditWidget(GetTextEditView(), this);
    // A press on the frame (a drag of its border or a handle) keeps the keys in the typing field; without a
    // focus of its own the frame would hand the press's focus on to the score view, whose keys are commands.
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(m_pTextWidget);
    FitToView();
}

CMTextEdit::~CMTextEdit()
{
    update();
    // Left to QWidget's destructor, the child would outlive the CMTextEditor base, which is
    // destroyed before QWidget.
    delete m_pTextWidget;
}

int CMTextEdit::Margin() const
{
    // With handles the margin is 5 pixels, exactly the side of a handle box, so no handle covers
    // the text; without them 1 pixel remains.
    return ((m_nEditStyle & kStyleHandles) ? 4 : 0) + 1;
}

void CMTextEdit::SetEditStyle(int style)
{
    m_nEditStyle = style;
    FitToView();
    update();
}

QRect CMTextEdit::GetTextRect() const
{
    const int m = Margin();
    return geometry().adjusted(m, m, -m, -m);
}

CMRect CMTextEdit::GetOuterRect() const
{
    return CMRect(geometry());
}

CMRect CMTextEdit::GetTextRectLP() const
{
    CMRect rect(GetTextRect());
    GetTextEditView()->GetDC()->DPtoLP(&rect);
    return rect;
}

void CMTextEdit::SetLineSpace(bool automatic, int value)
{
    SetVSpaceMode(automatic);
    SetVSpaceValue(value);
    OnTextChanged();
}

void CMTextEdit::SetSel(int start, int end)
{
    // The range takes a length: 3 to 7 becomes start 3, length 4.
    GetTextEditView()->SetSelectionRange(CCodeRange(start, end - start));
}

QRect CMTextEdit::GetHandleRect(int part) const
{
    const int w = width();
    const int h = height();
    int left = 0;
    int top = 0;
    switch (part) {
    case 2: left = 0; top = 0; break;
    // Centres the 5-pixel box: a width of 101 gives left 48, covering 48 to 52 around pixel 50.
    case 3: left = (w - 1) / 2 - 2; top = 0; break;
    case 4: left = w - 5; top = 0; break;
    case 5: left = w - 5; top = (h - 1) / 2 - 2; break;
    case 6: left = w - 5; top = h - 5; break;
    case 7: left = (w - 1) / 2 - 2; top = h - 5; break;
    case 8: left = 0; top = h - 5; break;
    case 9: left = 0; top = (h - 1) / 2 - 2; break;
    default: return QRect();
    }
    return QRect(left, top, 5, 5);
}

void CMTextEdit::FitToView()
{
    if (!m_pTextWidget)
        return;
    const int m = Margin();
    m_pTextWidget->move(m, m);
    resize(m_pTextWidget->width() + 2 * m, m_pTextWidget->height() + 2 * m);
}

void CMTextEdit::OnLButtonDown()
{
    m_nMouseState = 1;
}

void CMTextEdit::OnMouseMove(CMPoint point)
{
    m_nHitPart = kHitNone;
    if (m_nEditStyle & kStyleHandles) {
        m_nHitPart = kHitBody;
        // Where handles overlap on a tiny frame, the lowest part number wins.
        for (int part = 2; part <= 9; ++part) {
            if (GetHandleRect(part).contains(point)) {
                m_nHitPart = part;
                break;
            }
        }
    }
    // The pointer is over the frame, so the frame's own cursor is the one shown.
    setCursor(CursorOfPart(m_nHitPart));
}

void CMTextEdit::OnTextChanged()
{
    // The hosts size their frames themselves; the frame follows only what its text widget asked for.
}

void CMTextEdit::OnFrameMove(int, int, bool)
{
}

void CMTextEdit::OnFrameResize(int, int)
{
}

void CMTextEdit::CloseEdit()
{
    hide();
}

void CMTextEdit::SetZoom(int percent)
{
    CMTextEditor::SetZoom(percent);
    GetTextEditView()->RefreshLayout();
}

void CMTextEdit::SetEditFocus()
{
    m_pTextWidget->setFocus(Qt::OtherFocusReason);
}

void CMTextEdit::MoveBy(int dx, int dy)
{
    move(pos() + QPoint(dx, dy));
}

void CMTextEdit::UpdatePosition()
{
}

void CMTextEdit::Repaint()
{
    update();
    m_pTextWidget->RequestRepaint();
}

void CMTextEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255));
    if (!(m_nEditStyle & kStyleHandles))
        return;
    painter.setPen(QPen(kHandleColour, 1));
    painter.setBrush(kHandleColour);
    // A 1-pixel pen adds one to the outline's extent, so a size of 4 fills the 5-pixel handle box.
    for (int part = 2; part <= 9; ++part)
        painter.drawEllipse(QRect(GetHandleRect(part).topLeft(), QSize(4, 4)));
}

void CMTextEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown();
}

void CMTextEdit::mouseReleaseEvent(QMouseEvent*)
{
    m_ptDragAnchor = CMPoint(0, 0);
    m_nMouseState = 2;
}

void CMTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (m_nMouseState != 1) {
        OnMouseMove(CMPoint(event->pos()));
        return;
    }
    // Global coordinates, because the frame itself may move under the pointer during the drag and
    // shift local ones.
    const CMPoint p(event->globalPos());
    if (m_ptDragAnchor == CMPoint(0, 0)) {
        // The first move of a drag only takes the anchor.
        m_ptDragAnchor = p;
        return;
    }
    const int dx = p.x() - m_ptDragAnchor.x();
    const int dy = p.y() - m_ptDragAnchor.y();
    struct Step
    {
        int mx, my, sw, sh;
    };
    // Rows follow the hit part: move x, move y, then change of width and height. Dragging the left
    // edge (9) by dx = -10 moves the frame by -10 and widens it by 10, so the right edge stays
    // put.
    const Step steps[] = {{0, 0, 0, 0},     {dx, dy, 0, 0},  {dx, dy, -dx, -dy}, {0, dy, 0, -dy}, {0, dy, dx, -dy},
                          {0, 0, dx, 0},    {0, 0, dx, dy},  {0, 0, 0, dy},      {dx, 0, -dx, dy}, {dx, 0, -dx, 0}};
    const Step& step = steps[m_nHitPart >= 0 && m_nHitPart <= 9 ? m_nHitPart : 0];
    // Re-anchoring makes every request the travel since the previous step, not since the press.
    m_ptDragAnchor = p;
    // The move goes first: CTextEdit may grant less than asked and correct the size for it. Asked
    // -10 but granted -4, it resizes by -6, and the +10 below leaves a net +4, matching the move.
    OnFrameMove(static_cast<qint16>(step.mx), static_cast<qint16>(step.my), m_nHitPart == kHitBody);
    OnFrameResize(static_cast<qint16>(step.sw), static_cast<qint16>(step.sh));
}

CScBar* CMTextEdit::BarForTypedMark(CScScore* score, const CMPoint& onPages, CMPoint* local, bool* inHolder)
{
    *inHolder = false;
    QPoint point(onPages.x(), onPages.y());
    QPoint inPage;
    CScPage* page = score ? score->GetPageAtPoint(&point, &inPage) : nullptr;
    // Off every page, or without a score, local stays unwritten.
    if (!page)
        return nullptr;
    CMPoint pagePoint(inPage.x(), inPage.y());
    if (CScBar* bar = page->FindBarAtPoint(&pagePoint, local, true, false))
        return bar;
    *local = pagePoint;
    *inHolder = true;
    return page->GetAuxiSystemFirstBar();
}
