/*
 * Draws a multi-bar rest as an object of its own inside one bar and handles its stored values,
 * cursor and selection. Draw works out the extent from the bar's column and the height from its
 * staff, then leaves the covered area in the cached rectangle. GetBoundRect relies on that and
 * runs a measuring draw while the rectangle is empty. Drawing needs a bar above the object that
 * has both a column and a staff.
 */
#include "score/barsymbols/CScGraphicLongRest.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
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

#include <QIODevice>

namespace {

constexpr int kCursorPointingHand = 13;

} // namespace

CScGraphicLongRest::CScGraphicLongRest(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kGraphicLongRest);
}

void CScGraphicLongRest::SetBarCount(short count)
{
    // An equal value is dropped here, so it leaves no undo record.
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
    // The base data is taken from an object of any kind; the two fields below follow only if it is
    // a graphic rest too.
    CopyBaseData(other);
    if (auto* source = qobject_cast<CScGraphicLongRest*>(other)) {
        m_nBarCount = source->m_nBarCount;
        m_nBarWidthPercent = source->m_nBarWidthPercent;
    }
}

CScObject* CScGraphicLongRest::Clone(CScObject*)
{
    // Callers must expect null here, whatever parent they pass.
    return nullptr;
}

// Writes the members directly, with no record of its own; value must point to a short for both ids
// handled here.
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
    // Own tags come first, then those of the base; a failed write ends the chain, so the base is
    // not asked any more.
    return ScTagged::Write<qint16>(device, kPropBarCount, m_nBarCount) &&
           ScTagged::Write<qint16>(device, kPropBarWidthPercent, m_nBarWidthPercent) &&
           CScObject::WriteProperties(device, context);
}

CMRect CScGraphicLongRest::GetBoundRect()
{
    // If Draw gives up for want of a score, column or staff, the rectangle stays empty and the
    // next call measures again.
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
    // The selection colour is for the screen only; a selected rest prints in its own colour.
    const CMColorRef color = IsSelected() && !dc->IsPrinting() ? gColorSelection : GetColor();
    const CMRect rect = CScLongRest::DrawRestBar(dc, x1, x2, h, h / 2, color);
    const CMFont* font = score->GetHeadFont() ? score->GetHeadFont()->GetFontLongRest() : nullptr;
    const CMString family =
        font && !font->GetFaceName().IsEmpty() ? font->GetFaceName() : CMString(QStringLiteral("Verdana"));
    // Family, size and style fall back one by one, so a head font with a name but no size keeps
    // its name and takes the default size.
    const int points = font && font->GetSize() > 0 ? font->GetSize() : CScLongRest::kDefaultFontSize;
    const int style = font ? font->GetStyle() : 1;
    // Centred over the rest: ends at 70 and 170 put the number at x 120, with y at four times h
    // above the origin.
    const CMRect textRect = CScLongRest::DrawRestNumber(dc, CMString::number(m_nBarCount), family, points, style,
                                                        percent, (x1 + x2) / 2, -h - 3 * h, color);
    CMRect united;
    united.UnionRect(&rect, &textRect, false);
    // The margin of 4 is part of the cached area, and so of what GetBoundRect returns.
    united.InflateRect(4, 4);
    SetCachedRect(united);
}

bool CScGraphicLongRest::SetMouseCursor(CMDC* dc, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (!point || (score && score->IsEditStatus()))
        return false;
    const short part = HitPart(dc, point);
    // Stored before the test, so a miss also replaces the part noted by an earlier move.
    SetHitPartID(part);
    if (part != 0)
        return false;
    ScEditorHost::Get()->SetBusyCursor(kCursorPointingHand);
    return true;
}

bool CScGraphicLongRest::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    // The order matters: the base sees the press only when there is a score and it is not in edit
    // status, and its refusal prevents the selection.
    if (!score || score->IsEditStatus() || !CScObject::MouseDown(dc, point, modifiers))
        return false;
    if (CScSelect* select = score->GetSelect())
        select->SelectObject(this, modifiers, true);
    return true;
}

// Refuses each move, which keeps a press on the rest from turning into a drag here.
bool CScGraphicLongRest::MouseMove(CMDC*, QPoint*, int)
{
    return false;
}
