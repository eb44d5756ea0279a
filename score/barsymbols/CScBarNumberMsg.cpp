/*
 * Counts, draws, places and stores the number shown over a column of bars. GetShownNumber and
 * NumberOfColumn share one count and differ in the offset they pass to it. Drawing also measures:
 * DrawSymbol leaves its rectangle in the cache, GetAliasRect runs it on a scratch image while that
 * cache is empty, and PlaceAlias works out the position from the result. PlaceAlias takes off the
 * padding DrawSymbol adds, so the two must change together.
 */
#include "score/barsymbols/CScBarNumberMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <QBrush>
#include <QPen>
#include <algorithm>

#include <QIODevice>

CScBarNumberMsg::CScBarNumberMsg(CScObject* superObject) : CScGuideMsg(superObject)
{
    SetObjectKind(ScKind::kBarNumber);
}

void CScBarNumberMsg::SetOffsetNumber(short offset)
{
    // An unchanged offset returns early, so it leaves no entry in the recorded changes.
    if (offset != m_nOffsetNumber)
        ChangeMember<short>(this, kPropOffsetNumber, m_nOffsetNumber, offset);
}

namespace {

// Walks back to the first column, gathering corrections to the plain index on the way. For index 6
// with one divided bar passed, a pickup, base 1 and offset 0 the answer is 6 - 1 - 1 + 1 + 0 = 5.
int ShownNumberAt(CScGuideBar* column, CScScore* score, int offset)
{
    const int index = column ? column->GetBarIndex() : -1;
    if (index < 0)
        return 0;
    CScGuideBar* first = column;
    int merged = 0;
    // The column's bars in the first staff, walked along with the columns.
    CScPartList* partList = column->GetPartList();
    CScStaff* staff = partList ? partList->GetStaffAt(0) : nullptr;
    CScBar* bar = staff ? staff->GetBarAt(index) : nullptr;
    while (CScGuideBar* previous = first->GetPrevBar()) {
        // The second half of a divided bar is the bar its first half numbers.
        if (bar && bar->IsImplicitBar())
            --merged;
        // The bar steps back together with the column; if they came apart, the divided-bar test
        // would look at the wrong bar. Without a first staff the bar stays null and no divided
        // bars are counted.
        bar = bar ? bar->GetPrevBar() : nullptr;
        first = previous;
        // The scan layout shows a rest of several printed bars in one column; the numbers count them all.
        if (ApplicationMode::Get() == ApplicationMode::kScan && first->IsLongRestBar()) {
            // A rest standing for 4 bars already counts as one column, so it adds 3. Only columns
            // before the numbered one are looked at, because a rest raises the numbers after it
            // and not its own.
            if (CScLongRest* rest = first->GetLongRest())
                merged += std::max(0, rest->GetMergedBarCount() - 1);
        }
    }
    // The two view flags add up: with both set the base is -1.
    int base = 1;
    if (CScScoreHeadView* view = score ? score->GetHeadView() : nullptr) {
        if (view->IsViewFlag3())
            base = 0;
        if (view->IsViewFlag1())
            --base;
    }
    // The loop has left first at the very first column, the only one whose pickup state matters
    // here.
    const int pickup = first->IsUpbeatBar() ? 1 : 0;
    return index + merged - pickup + base + offset;
}

} // namespace

int CScBarNumberMsg::GetShownNumber()
{
    return ShownNumberAt(GetColumn(), GetScore(), m_nOffsetNumber);
}

int CScBarNumberMsg::NumberOfColumn(CScGuideBar* column)
{
    if (!column)
        return 0;
    int offset = 0;
    // The search starts at the column itself, so its own number's offset wins over earlier ones;
    // with none found the offset stays 0.
    for (CScGuideBar* at = column; at; at = at->GetPrevBar()) {
        if (auto* number = qobject_cast<CScBarNumberMsg*>(at->FindSubObject(ScKind::kBarNumber))) {
            offset = number->GetOffsetNumber();
            break;
        }
    }
    return ShownNumberAt(column, column->GetScore(), offset);
}

void CScBarNumberMsg::UpdateOffsetNumber()
{
    CScGuideBar* column = GetColumn();
    // Starts one column back, as this number must not find itself. The nearest number ends the
    // search even when its offset is 0.
    for (CScGuideBar* before = column ? column->GetPrevBar() : nullptr; before; before = before->GetPrevBar()) {
        if (auto* number = qobject_cast<CScBarNumberMsg*>(before->FindSubObject(ScKind::kBarNumber))) {
            SetOffsetNumber(number->GetOffsetNumber());
            return;
        }
    }
}

CMRect CScBarNumberMsg::GetAliasRect(CScObject* alias)
{
    // The rectangle comes from DrawSymbol's side effect. When that draws nothing, as with view
    // flag 0 off, the cache stays empty and the next call measures again.
    if (GetCachedRect().IsRectEmpty()) {
        BarSymbolDrawing::MeasureByDrawing([&](CMDC* dc) { DrawSymbol(dc, GetScore(), alias); });
    }
    return GetCachedRect();
}

void CScBarNumberMsg::PlaceAlias(CScObject* alias)
{
    auto* bar = alias ? qobject_cast<CScBar*>(alias->GetSuperObject()) : nullptr;
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!alias)
        return;
    const int h = systemStaff ? systemStaff->GetStaffHeightPt() : 0;
    CMRect r = GetAliasRect(alias);
    CScScore* score = GetScore();
    CScScoreHeadView* view = score ? score->GetHeadView() : nullptr;
    int x = 0;
    if (view && view->GetViewByte() != 0) {
        // Undoes the 8 units DrawSymbol adds around the frame, so the shift follows the frame's
        // true width: 90 units give x -40.
        r.DeflateRect(8, 8);
        x = -(4 * r.Width()) / 9;
    } else {
        // The top is minus the ascent, so this removes the ascent added to the plain text's width.
        // Text 60 wide with ascent 40 is cached with right edge 100, comes back to 60 and gives x
        // -20.
        if (view)
            r.setRight(r.right() + r.top());
        x = -r.Width() / 3;
    }
    alias->SetOffsetPoint(x, static_cast<int>(-6.5 * h));
    alias->SetTimePosition(-1);
    alias->SetTimeSliceOffsetX(static_cast<short>(x));
}

void CScBarNumberMsg::DrawSymbol(CMDC* dc, CScScore* score, CScObject* alias)
{
    CScScoreHeadView* view = score ? score->GetHeadView() : nullptr;
    if (!dc || !GetColumn() || !view || !view->IsViewFlag0())
        return;
    CScScoreHeadFont* fonts = score->GetHeadFont();
    const CMFont* source = fonts ? fonts->GetFontBarNumber() : nullptr;
    CMDCState state(dc);
    // Face, size and style fall back separately, so a font with a face but no size keeps its face
    // at 10 points. The previous font is kept to be selected back at the end.
    const QFont old = BarSymbolDrawing::SelectTextFont(
        dc, source && !source->GetFaceName().IsEmpty() ? source->GetFaceName() : CMString(QStringLiteral("Verdana")),
        source && source->GetSize() > 0 ? source->GetSize() : 10, source ? source->GetStyle() : 0);
    const CMColorRef color = GetColor();
    const CMColorRef oldColor = dc->SetTextColor(color);
    const int oldAlign = dc->SetTextAlign(1 | 0x40);
    const CMString text = CMString::number(GetShownNumber());
    const CMFontSize extent = dc->GetTextExtent(text);
    const int style = view->GetViewByte();
    CMRect cached;
    if (style < 1 || style > 4) {
        dc->TextOut(0, 0, text);
        cached.SetRect(0, -extent.GetAscent(), extent.GetWidth() + extent.GetAscent(), extent.GetDescent());
    } else {
        const int w = extent.GetWidth();
        const int a = extent.GetAscent();
        // The frame is never narrower than it is high, so a single narrow digit gets a square or a
        // circle. With width 60 and ascent 40 the frame is 100 by 80 and the text starts at 50 -
        // 30 = 20.
        const int b = std::max(w, a);
        const CMRect frame(0, -2 * a, a + b, 0);
        cached = frame;
        cached.InflateRect(8, 8);
        const CMPoint centre = frame.CenterPoint();
        QPen pen(color);
        pen.setWidthF(dc->GetPenWidthF(2));
        const QBrush noBrush(Qt::NoBrush);
        dc->SelectPen(&pen);
        dc->SelectBrush(&noBrush);
        // Half an ascent below the centre puts the digits in the middle of the frame; the triangle
        // replaces this below.
        int baseline = centre.y() + a / 2;
        if (style == 1) {
            dc->FrameRect(frame);
        } else if (style == 2) {
            dc->Ellipse(frame, false);
        } else if (style == 3) {
            dc->RoundRect(frame, CMPoint(80, 80), false);
        } else {
            // The fourth point repeats the first, because a polyline does not close itself.
            const CMPoint corners[4] = {CMPoint(frame.left(), frame.bottom()), CMPoint(frame.right(), frame.bottom()),
                                        CMPoint(frame.left() + frame.Width() / 2, frame.top()),
                                        CMPoint(frame.left(), frame.bottom())};
            dc->Polyline(corners, 4);
            // The number sits just above the base, where the triangle is widest.
            baseline = frame.bottom() - 3;
        }
        dc->TextOut(centre.x() - w / 2, baseline, text);
    }
    SetCachedRect(cached);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColor);
    dc->SelectFont(&old);
    (void)alias;
}

void CScBarNumberMsg::CopyData(CScObject* other)
{
    // The offset is assigned directly, so copying records no change; a source of another type
    // leaves it as it is.
    CScGuideMsg::CopyData(other);
    if (auto* source = qobject_cast<CScBarNumberMsg*>(other))
        m_nOffsetNumber = source->m_nOffsetNumber;
}

void CScBarNumberMsg::SetProperty(int id, const void* value)
{
    if (id == kPropOffsetNumber) {
        // The value must point to a short, the type SetOffsetNumber hands to ChangeMember. Writing
        // the member directly avoids recording the change a second time.
        m_nOffsetNumber = *static_cast<const short*>(value);
        return;
    }
    CScGuideMsg::SetProperty(id, value);
}

bool CScBarNumberMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropOffsetNumber)
        return ScStreamReadValue<qint16>(device, &m_nOffsetNumber);
    return CScGuideMsg::ReadProperty(device, tag, context);
}

bool CScBarNumberMsg::WriteProperties(QIODevice* device, void* context)
{
    // An offset of 0 is left out, since a new object already starts with it. A failed write stops
    // before the base tags.
    if (m_nOffsetNumber != 0 &&
        !(device->putChar(static_cast<char>(kPropOffsetNumber)) && ScStreamWriteValue<qint16>(device, m_nOffsetNumber)))
        return false;
    return CScGuideMsg::WriteProperties(device, context);
}
