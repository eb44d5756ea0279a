#include "score/barsymbols/CScGraphicLongRest.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

#include <QBrush>
#include <QIODevice>
#include <QPen>

namespace {

constexpr int kCursorPointingHand = 13;

} // namespace

CScGraphicLongRest::CScGraphicLongRest(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kGraphicLongRest);
}

void CScGraphicLongRest::SetBarCount(short count)
{
    if (count != m_nBarCount)
        ChangeMember<short>(this, kPropBarCount, m_nBarCount, count);
}

void CScGraphicLongRest::SetBarWidthPercent(short percent)
{
    if (percent != m_nBarWidthPercent)
        ChangeMember<short>(this, kPropBarWidthPercent, m_nBarWidthPercent, percent);
}

void CScGraphicLongRest::CopyData(CScObject* other)
{
    CopyGraphicLongRest(other);
}

void CScGraphicLongRest::CopyFrom(CScObject* other)
{
    CopyGraphicLongRest(other);
}

void CScGraphicLongRest::CopyGraphicLongRest(CScObject* other)
{
    CopyBaseData(other);
    if (auto* source = qobject_cast<CScGraphicLongRest*>(other)) {
        m_nBarCount = source->m_nBarCount;
        m_nBarWidthPercent = source->m_nBarWidthPercent;
    }
}

CScObject* CScGraphicLongRest::Clone(CScObject*)
{
    return nullptr;
}

void CScGraphicLongRest::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropBarCount:
        m_nBarCount = *static_cast<const short*>(value);
        return;
    case kPropBarWidthPercent:
        m_nBarWidthPercent = *static_cast<const short*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScGraphicLongRest::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropBarCount:
        return ScStreamReadValue<qint16>(device, &m_nBarCount);
    case kPropBarWidthPercent:
        return ScStreamReadValue<qint16>(device, &m_nBarWidthPercent);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScGraphicLongRest::WriteProperties(QIODevice* device, void* context)
{
    return ScTagged::Write<qint16>(device, kPropBarCount, m_nBarCount) &&
           ScTagged::Write<qint16>(device, kPropBarWidthPercent, m_nBarWidthPercent) &&
           CScObject::WriteProperties(device, context);
}

CMRect CScGraphicLongRest::GetBoundRect()
{
    if (GetCachedRect().IsRectEmpty())
        BarSymbolDrawing::MeasureByDrawing([this](CMDC* dc) { Draw(dc, GetScore()); });
    return GetCachedRect();
}

void CScGraphicLongRest::Draw(CMDC* dc, CScScore* score)
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!dc || !score || !column || !staff)
        return;
    const int h = staff->GetStaffHeightPt(-1);
    const int percent = staff->GetSizePercent();
    // The bar stands in the middle of the bar's note area, wherever the object's own x lies.
    const int shift = -GetOffsetPoint().x();
    int x1 = 0;
    int x2 = 0;
    CScLongRest::BarExtent(column->GetPosNoteStart(), column->GetPakWidth(), m_nBarWidthPercent, &x1, &x2);
    x1 += shift;
    x2 += shift;
    const int yc = -2 * h;
    const int t = h / 2;
    const int y0 = yc + h;
    const CMColorRef color = IsSelected() && !dc->IsPrinting() ? gColorSelection : GetColor();

    CMDCState state(dc);
    const QBrush brush(color);
    const QPen noPen(Qt::NoPen);
    dc->SelectPen(&noPen);
    dc->SelectBrush(&brush);
    const CMPoint body[4] = {CMPoint(x1, yc - t), CMPoint(x2, yc - t), CMPoint(x2, yc + t), CMPoint(x1, yc + t)};
    dc->FillPolygon(body, 4, 1);
    QPen stroke(color);
    stroke.setWidthF(dc->GetPenWidthF(2));
    dc->SelectPen(&stroke);
    dc->MoveTo(x1, y0);
    dc->LineTo(x1, y0 - 2 * h);
    dc->MoveTo(x2, y0);
    dc->LineTo(x2, y0 - 2 * h);
    CMRect rect;
    rect.SetRect(x1, y0 - 2 * h, x2, y0);
    rect.NormalizeRect();

    const CMFont* font = score->GetHeadFont() ? score->GetHeadFont()->GetFontLongRest() : nullptr;
    const CMString family = font && !font->GetFaceName().IsEmpty() ? font->GetFaceName() : CMString(QStringLiteral("Verdana"));
    const int points = font && font->GetSize() > 0 ? font->GetSize() : CScLongRest::kDefaultFontSize;
    const int style = font ? font->GetStyle() : 1;
    const QFont old = BarSymbolDrawing::SelectTextFont(dc, family, points, style, percent);
    const int oldAlign = dc->SetTextAlign(68);
    const CMColorRef oldColor = dc->SetTextColor(color);
    const CMString text = CMString::number(m_nBarCount);
    const int cx = (x1 + x2) / 2;
    const int yn = y0 - 3 * h;
    const CMFontSize extent = dc->GetTextExtent(text);
    dc->TextOut(cx, yn, text);
    CMRect textRect;
    textRect.SetRect(cx - extent.GetWidth() / 2, yn - extent.GetAscent(), cx + extent.GetWidth() / 2, yn);
    CMRect united;
    united.UnionRect(&rect, &textRect, false);
    dc->SetTextColor(oldColor);
    dc->SetTextAlign(oldAlign);
    dc->SelectFont(&old);
    united.InflateRect(4, 4);
    SetCachedRect(united);
}

bool CScGraphicLongRest::SetMouseCursor(CMDC* dc, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (!point || (score && score->IsEditStatus()))
        return false;
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    if (part != 0)
        return false;
    ScEditorHost::Get()->SetBusyCursor(kCursorPointingHand);
    return true;
}

bool CScGraphicLongRest::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || score->IsEditStatus() || !CScObject::MouseDown(dc, point, modifiers))
        return false;
    if (CScSelect* select = score->GetSelect())
        select->SelectObject(this, modifiers, true);
    return true;
}

bool CScGraphicLongRest::MouseMove(CMDC*, QPoint*, int)
{
    return false;
}
