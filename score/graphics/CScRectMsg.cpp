/*
 * Gives the user-drawn rectangle its recorded setters, drawing, copying and tagged stream form.
 * Setters pass new values to ChangeMember under the id from FieldId, and ApplyProperty stores a
 * value by that same id, so the two must agree on id and type. Reading and writing use these ids
 * as stream tags, so a subclass renumbers all of it by overriding one method. Drawing ends by
 * caching the bounding rectangle, and setters that affect its size drop that cache.
 */
#include "score/graphics/CScRectMsg.h"

#include "foundation/core/CMBrush.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>

CScRectMsg::CScRectMsg(CScObject* superObject) : CScBaseGraphicMsg(superObject)
{
    SetObjectKind(ScKind::kRect);
}

void CScRectMsg::SetWidth(short width)
{
    // An equal value returns early, so it neither records a change nor drops the cached rectangle.
    if (width == m_nWidth)
        return;
    ChangeMember<short>(this, FieldId(kFieldWidth), m_nWidth, width);
    ResetCachedRect();
}

void CScRectMsg::SetHeight(short height)
{
    if (height == m_nHeight)
        return;
    ChangeMember<short>(this, FieldId(kFieldHeight), m_nHeight, height);
    ResetCachedRect();
}

void CScRectMsg::SetLineWidth(unsigned char width)
{
    if (width == m_nLineWidth)
        return;
    ChangeMember<unsigned char>(this, FieldId(kFieldLineWidth), m_nLineWidth, width);
    ResetCachedRect();
}

void CScRectMsg::SetLineStyle(unsigned char style)
{
    // The cached rectangle stays valid here: GetBoundRect depends on the extent, the line width
    // and the handle margin, not on the pen style.
    ChangeMember<unsigned char>(this, FieldId(kFieldLineStyle), m_nLineStyle, style);
}

void CScRectMsg::SetFillColor(const CMColorRef& color)
{
    ChangeMember<CMColorRef>(this, FieldId(kFieldFillColor), m_fillColor, color);
}

void CScRectMsg::SetPatternIndex(short index)
{
    ChangeMember<short>(this, FieldId(kFieldPatternIndex), m_nPatternIndex, index);
}

CMColorRef CScRectMsg::FillInk() const
{
    return !IsVisible() && !IsSelected() ? gColorHidden : m_fillColor;
}

void CScRectMsg::SelectOutlinePen(CMDC* dc, CScScore* score)
{
    CMPen pen(m_nLineStyle, m_nLineWidth, OutlineColor(dc, score));
    dc->SelectPen(&pen);
    const QBrush hollow(Qt::NoBrush);
    dc->SelectBrush(&hollow);
}

void CScRectMsg::DrawShape(CMDC* dc, CScScore* score)
{
    CMRect shape(0, 0, m_nWidth, m_nHeight);
    // The extent is signed: width -40 and height 20 give the corners (0, 0) and (-40, 20), which
    // become the rectangle from (-40, 0) to (0, 20).
    shape.NormalizeRect();
    {
        CMDCState state(dc);
        // The fill goes first so that it cannot cover the part of the outline lying inside the
        // shape.
        if (IsFilled())
            dc->FillRect(shape, FillInk());
        SelectOutlinePen(dc, score);
        dc->FrameRect(shape);
    }
    // These use the signed extent, not the normalized rectangle, so the first handle stays at the
    // origin and the second at the dragged corner even while the shape is flipped.
    const CMPoint corners[] = {{0, 0}, {m_nWidth, m_nHeight}, {0, m_nHeight}, {m_nWidth, 0}};
    DrawHandles(dc, score, corners, 4);
    SetCachedRect(GetBoundRect());
}

CMRect CScRectMsg::GetBoundRect()
{
    CMRect rect = ExtentRect();
    // Outline and handles spread from the same edge, so the larger margin covers both: a line
    // width of 10 with a handle margin of 6 grows each side by 10.
    const int margin = std::max<int>(m_nLineWidth, GetHandleMargin());
    rect.InflateRect(margin, margin);
    return rect;
}

void CScRectMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScRectMsg*>(other)) {
        m_nWidth = source->m_nWidth;
        m_nHeight = source->m_nHeight;
        m_nLineWidth = source->m_nLineWidth;
        m_nLineStyle = source->m_nLineStyle;
        m_fillColor = source->m_fillColor;
        m_nPatternIndex = source->m_nPatternIndex;
    }
}

void CScRectMsg::ApplyProperty(int id, const void* value)
{
    // FieldId is virtual, so the ids are not compile-time constants and cannot be case labels.
    // Each cast must name the type its setter gave to ChangeMember, as the pointer carries none.
    if (id == FieldId(kFieldWidth))
        m_nWidth = *static_cast<const short*>(value);
    else if (id == FieldId(kFieldHeight))
        m_nHeight = *static_cast<const short*>(value);
    else if (id == FieldId(kFieldLineWidth))
        m_nLineWidth = *static_cast<const unsigned char*>(value);
    else if (id == FieldId(kFieldLineStyle))
        m_nLineStyle = *static_cast<const unsigned char*>(value);
    else if (id == FieldId(kFieldFillColor))
        m_fillColor = *static_cast<const CMColorRef*>(value);
    else if (id == FieldId(kFieldPatternIndex))
        m_nPatternIndex = *static_cast<const short*>(value);
    else
        CScBaseGraphicMsg::ApplyProperty(id, value);
}

bool CScRectMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // Where char is signed, a tag above 127 would turn negative and match no id without this
    // conversion.
    const int id = static_cast<unsigned char>(tag);
    if (id == FieldId(kFieldWidth))
        return ScStreamReadValue<qint16>(device, &m_nWidth);
    if (id == FieldId(kFieldHeight))
        return ScStreamReadValue<qint16>(device, &m_nHeight);
    if (id == FieldId(kFieldLineWidth))
        return ScStreamReadValue<quint8>(device, &m_nLineWidth);
    if (id == FieldId(kFieldLineStyle))
        return ScStreamReadValue<quint8>(device, &m_nLineStyle);
    if (id == FieldId(kFieldFillColor))
        return m_fillColor.ReadRaw(device);
    if (id == FieldId(kFieldPatternIndex))
        return ScStreamReadValue<qint16>(device, &m_nPatternIndex);
    return CScObject::ReadProperty(device, tag, context);
}

bool CScRectMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (m_nWidth != 0 && !Write<qint16>(device, FieldId(kFieldWidth), m_nWidth))
        return false;
    if (m_nHeight != 0 && !Write<qint16>(device, FieldId(kFieldHeight), m_nHeight))
        return false;
    if (!WriteAfterExtent(device))
        return false;
    if (m_nLineWidth != kDefaultLineWidth && !Write<quint8>(device, FieldId(kFieldLineWidth), m_nLineWidth))
        return false;
    if (m_nLineStyle != 0 && !Write<quint8>(device, FieldId(kFieldLineStyle), m_nLineStyle))
        return false;
    // The tag byte precedes the raw colour record, and a failed tag write stops before the record.
    if (m_fillColor != CMColorRef(0, 0, 0) &&
        !(device->putChar(static_cast<char>(FieldId(kFieldFillColor))) && m_fillColor.WriteRaw(device)))
        return false;
    if (m_nPatternIndex != kNoPattern && !Write<qint16>(device, FieldId(kFieldPatternIndex), m_nPatternIndex))
        return false;
    return CScObject::WriteProperties(device, context);
}

bool CScRectMsg::AreHandlesShown()
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    return IsSelected() && select && !select->IsMultiSelected() &&
           ScPreferenceStates::Get()->GetState_CtrlPointVisible();
}
